// The receiving side of data transfer: a data object from the clipboard or
// from a drop, asked for formats and read as global memory or as a file.
#pragma once

#include "classlib/MemFile.h"

#include <ole2.h>

typedef DWORD DROPEFFECT;

class COleDataObject {
public:
    COleDataObject() = default;
    ~COleDataObject() { Release(); }
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    // Works on a data object; with autoRelease it releases it when done.
    void Attach(LPDATAOBJECT dataObject, BOOL autoRelease = TRUE);
    LPDATAOBJECT Detach();
    void Release();
    // Works on what the clipboard holds now.
    BOOL AttachClipboard();
    LPDATAOBJECT GetIDataObject(BOOL addRef);

    void BeginEnumFormats();
    BOOL GetNextFormat(LPFORMATETC format);

    BOOL IsDataAvailable(CLIPFORMAT format, LPFORMATETC formatEtc = nullptr);
    // The data as a medium the caller releases (ReleaseStgMedium).
    BOOL GetData(CLIPFORMAT format, LPSTGMEDIUM medium, LPFORMATETC formatEtc = nullptr);
    // A copy of the data in global memory the caller frees; null if none.
    HGLOBAL GetGlobalData(CLIPFORMAT format, LPFORMATETC formatEtc = nullptr);
    // The data as a file the caller deletes; null if none.
    CFile* GetFileData(CLIPFORMAT format, LPFORMATETC formatEtc = nullptr);

private:
    LPDATAOBJECT m_lpDataObject = nullptr;
    LPENUMFORMATETC m_lpEnumerator = nullptr;
    BOOL m_bAutoRelease = TRUE;
    BOOL m_bClipboard = FALSE;
};

// Fills a FORMATETC; with source given, its fields win.
void AfxFillFormatEtc(LPFORMATETC formatEtc, CLIPFORMAT format, LPFORMATETC source, DWORD defaultTymed);
