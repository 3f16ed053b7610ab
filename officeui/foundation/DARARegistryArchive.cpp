/*
 * Serializes an object through a memory file into one registry value, and hands such a value back
 * as raw bytes for the caller to unarchive.
 */
#include "officeui/foundation/DARARegistryArchive.h"

#include "officeui/foundation/DARARegistry.h"

BOOL DARAWriteArchiveValue(LPCTSTR lpszKey, LPCTSTR lpszValue, CObject& obj)
{
    CMemFile file(1024);
    try {
        CArchive ar(&file, CArchive::store, 4096);
        obj.Serialize(ar);
        // Close flushes the archive's buffer into the file; without it the length taken below
        // would miss bytes.
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        return FALSE;  // nothing half written reaches the registry
    }
    const UINT length = static_cast<UINT>(file.GetLength());
    BYTE* data = file.Detach();
    CDARARegistryHolder holder;
    CDARARegistry* reg = holder.Create(FALSE, FALSE);
    BOOL written = FALSE;
    if (reg->CreateKey(lpszKey))
        written = reg->Write(lpszValue, data, length);
    // Detach passed ownership of the file's block, which CMemFile takes from malloc, hence free
    // here but delete[] for the buffer from Read.
    free(data);
    return written;
}

BOOL DARAReadBinaryValue(LPCTSTR lpszKey, LPCTSTR lpszValue, std::vector<BYTE>& bytes)
{
    bytes.clear();
    CDARARegistryHolder holder;
    CDARARegistry* reg = holder.Create(FALSE, TRUE);
    BYTE* data = nullptr;
    UINT length = 0;
    if (!reg->Open(lpszKey) || !reg->Read(lpszValue, data, length)) {
        delete[] data;
        return FALSE;
    }
    bytes.assign(data, data + length);
    delete[] data;
    return TRUE;
}
