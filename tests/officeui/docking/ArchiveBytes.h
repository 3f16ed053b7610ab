// Archives as bytes for the tests of saved state: what a writer stores, and
// reading bytes back (FALSE when the reader throws or answers FALSE).
#pragma once

#include "classlib/Afx.h"

#include <functional>
#include <vector>

namespace docktest {

inline std::vector<BYTE> ArchiveBytes(const std::function<void(CArchive&)>& writer)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        writer(ar);
        ar.Close();
    }
    const UINT length = static_cast<UINT>(file.GetLength());
    BYTE* data = file.Detach();
    std::vector<BYTE> bytes(data, data + length);
    free(data);
    return bytes;
}

inline BOOL ReadArchiveBytes(std::vector<BYTE> bytes, const std::function<BOOL(CArchive&)>& reader)
{
    try {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        const BOOL result = reader(ar);
        ar.Close();
        return result;
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
}

}  // namespace docktest
