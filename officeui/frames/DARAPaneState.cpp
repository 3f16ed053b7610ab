/*
 * Keeps a pane's own settings as one binary registry value. A caller builds the key from the
 * pane's name, index and optional id, then hands it to the write or read helper with a callback
 * that streams through a CArchive over a memory file. An archive exception is caught and deleted
 * here, and the caller gets FALSE.
 */
#include "officeui/frames/DARAPaneState.h"

#include "officeui/foundation/DARARegistry.h"
#include "officeui/toolbars/DARARegistryPath.h"

CString DARAPaneStateKey(LPCTSTR lpszSection, LPCTSTR lpszProfileName, LPCTSTR lpszName, int nIndex, UINT uiID,
                         LPCTSTR lpszIdPrefix)
{
    CString path;
    DARABuildRegistryPath(path, lpszSection, lpszProfileName);
    CString key;
    // Index and id follow each other without a separator: index 5 with id 0x1F ends the key in
    // -51f.
    if (uiID == (UINT)-1)
        key.Format(L"%s%s-%d", static_cast<LPCTSTR>(path), lpszName, nIndex);
    else
        key.Format(L"%s%s%s-%d%x", static_cast<LPCTSTR>(path), lpszIdPrefix, lpszName, nIndex, uiID);
    return key;
}

BOOL DARAWriteArchiveValue(const CString& strKey, LPCTSTR lpszValue, const std::function<void(CArchive&)>& writer)
{
    CMemFile file(1024);
    try {
        CArchive ar(&file, CArchive::store);
        writer(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    const UINT length = static_cast<UINT>(file.GetLength());
    if (length == 0)
        return FALSE;
    // Detach hands over the CMemFile buffer, which comes from malloc, so it is released with free.
    BYTE* data = file.Detach();
    CDARARegistryHolder holder;
    CDARARegistry* reg = holder.Create(FALSE, FALSE);
    const BOOL written = reg->CreateKey(strKey) && reg->Write(lpszValue, data, length);
    free(data);
    return written;
}

BOOL DARAReadArchiveValue(const CString& strKey, LPCTSTR lpszValue, const std::function<BOOL(CArchive&)>& reader)
{
    CDARARegistryHolder holder;
    CDARARegistry* reg = holder.Create(FALSE, TRUE);
    BYTE* data = nullptr;
    UINT length = 0;
    if (!reg->Open(strKey) || !reg->Read(lpszValue, data, length)) {
        delete[] data;
        return FALSE;
    }
    BOOL result = FALSE;
    try {
        CMemFile file(data, length);
        CArchive ar(&file, CArchive::load);
        result = reader(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        result = FALSE;
    }
    delete[] data;
    return result;
}
