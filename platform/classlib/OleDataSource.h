// The providing side of data transfer: a data source offers formats, either
// cached now or rendered when asked, to the clipboard or to a drag.
#pragma once

#include "classlib/CmdTarget.h"
#include "classlib/OleDataObject.h"

#include <vector>

class COleDropSource;

class COleDataSource : public CCmdTarget {
    DECLARE_DYNAMIC(COleDataSource)
public:
    COleDataSource();
    ~COleDataSource() override;

    // The source takes over the memory or medium.
    void CacheGlobalData(CLIPFORMAT format, HGLOBAL memory, LPFORMATETC formatEtc = nullptr);
    void CacheData(CLIPFORMAT format, LPSTGMEDIUM medium, LPFORMATETC formatEtc = nullptr);
    // Offers a format whose data OnRenderData makes when it is asked for.
    void DelayRenderData(CLIPFORMAT format, LPFORMATETC formatEtc = nullptr);
    void DelayRenderFileData(CLIPFORMAT format, LPFORMATETC formatEtc = nullptr);
    void Empty();

    // Puts the source on the clipboard, which then owns it (do not delete
    // it; it goes when the clipboard is emptied or flushed).
    void SetClipboard();
    // Renders what this program's source on the clipboard offers and lets go
    // of it, so the data outlives the program.
    static void FlushClipboard();
    static COleDataSource* GetClipboardOwner();

    // Runs a drag of this source; returns the effect the drop had.
    // startRect: the drag starts once the mouse leaves it (screen
    // coordinates); an empty rect starts at once.
    DROPEFFECT DoDragDrop(DWORD effects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                          LPCRECT startRect = nullptr, COleDropSource* dropSource = nullptr);

protected:
    // Delayed rendering: fill the medium (or the global memory or file) for
    // the format asked; FALSE when it cannot be given.
    virtual BOOL OnRenderData(LPFORMATETC formatEtc, LPSTGMEDIUM medium);
    virtual BOOL OnRenderGlobalData(LPFORMATETC formatEtc, HGLOBAL* memory);
    virtual BOOL OnRenderFileData(LPFORMATETC formatEtc, CFile* file);
    virtual BOOL OnSetData(LPFORMATETC formatEtc, LPSTGMEDIUM medium, BOOL release);

    BEGIN_INTERFACE_PART(DataObject, IDataObject)
        STDMETHOD(GetData)(LPFORMATETC formatEtc, LPSTGMEDIUM medium) override;
        STDMETHOD(GetDataHere)(LPFORMATETC formatEtc, LPSTGMEDIUM medium) override;
        STDMETHOD(QueryGetData)(LPFORMATETC formatEtc) override;
        STDMETHOD(GetCanonicalFormatEtc)(LPFORMATETC in, LPFORMATETC out) override;
        STDMETHOD(SetData)(LPFORMATETC formatEtc, LPSTGMEDIUM medium, BOOL release) override;
        STDMETHOD(EnumFormatEtc)(DWORD direction, LPENUMFORMATETC* enumerator) override;
        STDMETHOD(DAdvise)(LPFORMATETC, DWORD, LPADVISESINK, LPDWORD) override;
        STDMETHOD(DUnadvise)(DWORD) override;
        STDMETHOD(EnumDAdvise)(LPENUMSTATDATA*) override;
    END_INTERFACE_PART(DataObject)
    DECLARE_INTERFACE_MAP()

private:
    struct Entry {
        FORMATETC m_format;
        STGMEDIUM m_medium;  // TYMED_NULL while rendering is delayed
    };
    Entry* Find(const FORMATETC* wanted, bool checkTymed);
    void Add(CLIPFORMAT format, LPFORMATETC formatEtc, DWORD defaultTymed, const STGMEDIUM* medium);
    std::vector<Entry> m_entries;
};
