/*
 * Keeps the list of items a document owns, tracks their in-place state, and negotiates border
 * space for in-place editing. An item and its document point at each other, and AddItem and
 * RemoveItem change both sides together, so neither is left with a stale link. OnResizeBorder asks
 * the container for the widths the bars need and records what was granted in the frame wrapper.
 */
#include "classlib/OleDocument.h"

#include "classlib/Menu.h"
#include "classlib/View.h"

#include <algorithm>

// The second name is the base that IsKindOf climbs through; GetNextClientItem depends on this
// chain. The DYNCREATE classes can also be created from their runtime class.
IMPLEMENT_DYNAMIC(CDocItem, CCmdTarget)
IMPLEMENT_DYNAMIC(COleClientItem, CDocItem)
IMPLEMENT_DYNAMIC(COleDocument, CDocument)
IMPLEMENT_DYNAMIC(COleServerDoc, COleDocument)
IMPLEMENT_DYNAMIC(COleFrameHook, CCmdTarget)
IMPLEMENT_DYNCREATE(COleIPFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(COleDocIPFrameWnd, COleIPFrameWnd)
IMPLEMENT_DYNAMIC(COleCntrFrameWnd, CFrameWnd)

CDocItem::~CDocItem()
{
    // Takes the item off the list so that the document keeps no pointer to a destroyed object. The
    // cast gives null for an item without a document.
    if (auto* doc = dynamic_cast<COleDocument*>(m_pDocument))
        doc->RemoveItem(this);
}

COleClientItem::COleClientItem(COleDocument* container)
{
    if (container)
        container->AddItem(this);
}

COleDocument* COleClientItem::GetDocument() const
{
    // The unchecked cast relies on the pointer having been set by COleDocument::AddItem.
    return static_cast<COleDocument*>(m_pDocument);
}

void COleClientItem::Deactivate()
{
    // An item that is empty, loaded or merely open keeps its state. The hook is forgotten, not
    // deleted.
    if (IsInPlaceActive()) {
        m_nItemState = loadedState;
        m_pView = nullptr;
        m_pInPlaceFrame = nullptr;
    }
}

void COleClientItem::DeactivateUI()
{
    // Only the user interface ends: the item stays active in place and keeps its view and hook.
    if (m_nItemState == activeUIState)
        m_nItemState = activeState;
}

COleDocument::~COleDocument()
{
    COleDocument::DeleteContents();
}

void COleDocument::AddItem(CDocItem* item)
{
    // Adding an item twice is harmless, and one held by another document is moved, so it is never
    // on two lists.
    if (!item || item->m_pDocument == this)
        return;
    if (auto* old = dynamic_cast<COleDocument*>(item->m_pDocument))
        old->RemoveItem(item);
    item->m_pDocument = this;
    m_docItemList.push_back(item);
}

// Does not release the item; whoever removes it takes over the reference the list stood for.
void COleDocument::RemoveItem(CDocItem* item)
{
    auto it = std::find(m_docItemList.begin(), m_docItemList.end(), item);
    if (it == m_docItemList.end())
        return;
    m_docItemList.erase(it);
    item->m_pDocument = nullptr;
}

POSITION COleDocument::GetStartPosition() const
{
    return gw_position::First(m_docItemList.size());
}

CDocItem* COleDocument::GetNextItem(POSITION& position) const
{
    return gw_position::Next(m_docItemList, position);
}

// Skips items of other kinds. A position that is still set does not promise another client item,
// so callers must test the result for null.
COleClientItem* COleDocument::GetNextClientItem(POSITION& position) const
{
    while (position) {
        CDocItem* item = GetNextItem(position);
        if (item && item->IsKindOf(RUNTIME_CLASS(COleClientItem)))
            return static_cast<COleClientItem*>(item);
    }
    return nullptr;
}

COleClientItem* COleDocument::GetInPlaceActiveItem(CWnd* view)
{
    POSITION position = GetStartPosition();
    // A null view accepts an item active in any view; the first match in list order wins.
    while (COleClientItem* item = GetNextClientItem(position))
        if (item->IsInPlaceActive() && (!view || static_cast<CWnd*>(item->GetActiveView()) == view))
            return item;
    return nullptr;
}

void COleDocument::DeleteContents()
{
    // The items belong to the document.
    while (!m_docItemList.empty()) {
        // Unlinking comes before the release: if the release destroys the item, its destructor
        // finds no document and leaves the list alone.
        CDocItem* item = m_docItemList.back();
        RemoveItem(item);
        item->InternalRelease();
    }
    CDocument::DeleteContents();
}

COleFrameHook::COleFrameHook(CFrameWnd* frame, COleClientItem* item) : m_pFrameWnd(frame), m_pActiveItem(item) {}

BOOL COleServerDoc::OnResizeBorder(LPCRECT lpRectBorder, LPOLEINPLACEUIWINDOW lpUIWindow, BOOL bFrame)
{
    COleCntrFrameWnd* frame = nullptr;
    // Without an in-place frame, or without the wrapper chosen by bFrame, there is nothing to
    // negotiate and the answer is FALSE.
    if (m_pInPlaceFrame)
        frame = bFrame ? m_pInPlaceFrame->m_pMainFrame : m_pInPlaceFrame->m_pDocFrame;
    if (!frame || !lpUIWindow)
        return FALSE;
    RECT border = {};
    if (lpRectBorder) {
        border = *lpRectBorder;
    } else if (lpUIWindow->GetBorder(&border) != S_OK) {
        lpUIWindow->SetBorderSpace(nullptr);
        frame->m_rectGrantedBorder.SetRectEmpty();
        return FALSE;
    }
    const CRect widths = frame->GetBarBorderWidths(CRect(border));
    // Negative widths are raised to 0. The parentheses around std::max keep a max macro from the
    // Windows headers from expanding.
    BORDERWIDTHS asked = {(std::max)(0L, widths.left), (std::max)(0L, widths.top), (std::max)(0L, widths.right),
                          (std::max)(0L, widths.bottom)};
    if (lpUIWindow->RequestBorderSpace(&asked) != S_OK) {
        // Refused: the container keeps its own tools where they are.
        lpUIWindow->SetBorderSpace(nullptr);
        frame->m_rectGrantedBorder.SetRectEmpty();
        return FALSE;
    }
    if (lpUIWindow->SetBorderSpace(&asked) != S_OK) {
        frame->m_rectGrantedBorder.SetRectEmpty();
        return FALSE;
    }
    // Holds four widths, not corner coordinates: a 24 pixel bar at the top alone is stored as (0,
    // 24, 0, 0).
    frame->m_rectGrantedBorder = CRect(asked.left, asked.top, asked.right, asked.bottom);
    return TRUE;
}

BOOL COleIPFrameWnd::OnCreateControlBars(CFrameWnd*, CFrameWnd*)
{
    return TRUE;
}

void COleIPFrameWnd::RepositionFrame(LPCRECT position, LPCRECT clip)
{
    // The frame covers the item's place, cut to the container's visible part.
    CRect rect;
    // A position of (10, 10, 110, 60) with a clip of (0, 0, 80, 100) gives (10, 10, 80, 60). When
    // the two do not overlap, the whole position is used uncut.
    if (!rect.IntersectRect(position, clip))
        rect = *position;
    MoveWindow(&rect);
}

// verbIndex counts entries in the menu and is not a command id.
void AfxOleSetEditMenu(COleClientItem* item, CMenu* menu, UINT verbIndex, UINT, UINT, UINT)
{
    if (!menu || !menu->m_hMenu)
        return;
    // Without an item there are no verbs to offer.
    if (!item)
        menu->EnableMenuItem(verbIndex, MF_BYPOSITION | MF_GRAYED | MF_DISABLED);
}
