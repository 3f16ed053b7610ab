// The OLE document classes, as far as programs name them: documents that
// may hold embedded items, the items' states, and the frames an OLE server
// edits in place with. This library embeds no OLE items and is no OLE
// server, so a document's item list stays empty and no in-place session
// starts; the classes exist so that code asking "is this an OLE document,
// is an item active in place" gets the true answer, no.
#pragma once

#include "classlib/Document.h"
#include "classlib/FrameWnd.h"

#include <vector>

class COleDocument;
class COleFrameHook;
class CView;

// An item of a document (embedded or linked object).
class CDocItem : public CCmdTarget {
    DECLARE_DYNAMIC(CDocItem)
public:
    CDocItem() = default;
    ~CDocItem() override;
    CDocument* GetDocument() const { return m_pDocument; }
    virtual BOOL IsBlank() const { return FALSE; }

protected:
    CDocument* m_pDocument = nullptr;
    friend class COleDocument;
};

class COleClientItem : public CDocItem {
    DECLARE_DYNAMIC(COleClientItem)
public:
    enum ItemState { emptyState, loadedState, openState, activeState, activeUIState };

    explicit COleClientItem(COleDocument* container = nullptr);
    ItemState GetItemState() const { return m_nItemState; }
    BOOL IsInPlaceActive() const { return m_nItemState == activeState || m_nItemState == activeUIState; }
    CView* GetActiveView() const { return m_pView; }
    // Ends in-place activation: the item is loaded again.
    virtual void Deactivate();
    void DeactivateUI();
    COleDocument* GetDocument() const;
    // The hook on the document window's frame while active in place.
    COleFrameHook* m_pInPlaceFrame = nullptr;

protected:
    ItemState m_nItemState = emptyState;
    CView* m_pView = nullptr;  // the view it is active in, if it is
};

class COleDocument : public CDocument {
    DECLARE_DYNAMIC(COleDocument)
public:
    COleDocument() = default;
    ~COleDocument() override;

    void AddItem(CDocItem* item);
    void RemoveItem(CDocItem* item);
    POSITION GetStartPosition() const;
    CDocItem* GetNextItem(POSITION& position) const;
    COleClientItem* GetNextClientItem(POSITION& position) const;
    // The item active in place in the view, or null.
    virtual COleClientItem* GetInPlaceActiveItem(CWnd* view);
    void DeleteContents() override;

protected:
    std::vector<CDocItem*> m_docItemList;
};

// The document of an OLE server; it negotiates border space with the
// container's frame while edited in place.
class COleServerDoc : public COleDocument {
    DECLARE_DYNAMIC(COleServerDoc)
public:
    COleServerDoc() = default;
    BOOL IsInPlaceActive() const { return m_pInPlaceFrame != nullptr; }
    // Asks the container's window for the border space the server's bars
    // take in the container's frame (bFrame) or document window, within the
    // given border rectangle or else the window's own, and sets it; when the
    // container refuses, no space is set (SetBorderSpace with none) and
    // FALSE is the answer.
    virtual BOOL OnResizeBorder(LPCRECT lpRectBorder, LPOLEINPLACEUIWINDOW lpUIWindow, BOOL bFrame);
    class COleIPFrameWnd* m_pInPlaceFrame = nullptr;
};

// Hooks a container's frame or document window for an in-place session.
class COleFrameHook : public CCmdTarget {
    DECLARE_DYNAMIC(COleFrameHook)
public:
    COleFrameHook(CFrameWnd* frame, COleClientItem* item);
    // The hooked frame laid itself out again: the server's bars get their
    // border space anew. No server runs in place here, so nothing moves.
    virtual void OnRecalcLayout() {}
    CFrameWnd* m_pFrameWnd;
    COleClientItem* m_pActiveItem;
};

// The frame a server shows inside its container while edited in place.
class COleIPFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(COleIPFrameWnd)
public:
    COleIPFrameWnd() = default;
    // The bars go on the container's frame; the base makes none.
    virtual BOOL OnCreateControlBars(CFrameWnd* frame, CFrameWnd* document);
    virtual void RepositionFrame(LPCRECT position, LPCRECT clip);
    // The container's frame, wrapped for the server's bars.
    class COleCntrFrameWnd* m_pMainFrame = nullptr;
    class COleCntrFrameWnd* m_pDocFrame = nullptr;
    // The container's frame and document window interfaces while the
    // server is active in place (not owned).
    LPOLEINPLACEFRAME m_lpFrame = nullptr;
    LPOLEINPLACEUIWINDOW m_lpDocFrame = nullptr;
};

// The in-place frame of a document object (Office-style binder).
class COleDocIPFrameWnd : public COleIPFrameWnd {
    DECLARE_DYNCREATE(COleDocIPFrameWnd)
public:
    COleDocIPFrameWnd() = default;
};

// A container's frame window as the server's in-place frame sees it: the
// server's bars are laid out in the border space it negotiates.
class COleCntrFrameWnd : public CFrameWnd {
    DECLARE_DYNAMIC(COleCntrFrameWnd)
public:
    explicit COleCntrFrameWnd(COleIPFrameWnd* inPlaceFrame = nullptr) : m_pInPlaceFrame(inPlaceFrame) {}
    // The widths of the border the server's bars take inside the border
    // rectangle (client coordinates); the platform's frame has none.
    virtual CRect GetBarBorderWidths(const CRect& /*border*/) { return CRect(0, 0, 0, 0); }
    COleIPFrameWnd* m_pInPlaceFrame;
    // The border widths the container granted last (empty: none).
    CRect m_rectGrantedBorder = CRect(0, 0, 0, 0);
};

// Fills an Edit menu's object-verb item for the selected item; with no item
// the entry reads as disabled.
void AfxOleSetEditMenu(COleClientItem* item, CMenu* menu, UINT verbIndex, UINT firstVerbId, UINT lastVerbId,
                       UINT convertId = 0);
