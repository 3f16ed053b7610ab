// The task panel window: creation, themes, notifications to the owner, the
// scroll bar, hit testing, expanding groups and painting.
#include "cmdbars/taskpanel/TaskPanel.h"
#include "cmdbars/taskpanel/TaskPanelEditItem.h"

#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/ResourceLoader.h"
#include "cmdbars/common/res/TkCommonRes.h"

#include <algorithm>

// Runs the panel window: it creates it, swaps themes, tells the owner about clicks, expansion and
// renaming, scrolls, finds what lies under a point, and paints. Group and item rectangles are kept
// in content coordinates, so hit testing adds the scroll offset to a point and painting shifts the
// DC by it. Changes to theme, size or expansion end in Reposition, which lays the panel out again.
// The hot, focused and active pointers hold counted references, while the pressed, dragged and
// drop target ones do not; OnItemRemoved clears both kinds.
IMPLEMENT_DYNAMIC(CTKPTaskPanel, CWnd)

BEGIN_MESSAGE_MAP(CTKPTaskPanel, CWnd)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_CAPTURECHANGED()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_SETTINGCHANGE()
    ON_MESSAGE(WM_PRINT, OnPrint)
    ON_MESSAGE(WM_GETOBJECT, OnGetObject)
END_MESSAGE_MAP()

BOOL CTKPTaskPanelScrollButton::IsVisible() const
{
    // A button that has no rectangle or no group to scroll is not shown, whatever its other state.
    if (rcButton.IsRectEmpty() || !pScrollGroup)
        return FALSE;
    // The group it scrolls belongs to the panel whose paint manager decides.
    const CTKPTaskPanelPaintManager* paint = pScrollGroup->GetPaintManager();
    // A disabled button still shows if the theme keeps its caption scroll buttons.
    return bEnabled || (paint && paint->m_bCaptionScrollButtons);
}

namespace {

// The system's hand, else the toolkit's own.
HCURSOR HandCursor()
{
    HCURSOR cursor = ::LoadCursorW(nullptr, IDC_HAND);
    return cursor ? cursor : CTKPResourceLoader::Get()->LoadCursor(IDC_TK_HAND);
}

}  // namespace

// The groups collection exists before SetTheme runs, because that call already lays the panel out.
// Every object created here belongs to the panel and is deleted or released in the destructor.
CTKPTaskPanel::CTKPTaskPanel()
    : m_pGroups(new CTKPTaskPanelGroups(this)),
      m_rcMargins(TKP_TP_DEFAULT, TKP_TP_DEFAULT, TKP_TP_DEFAULT, TKP_TP_DEFAULT),
      m_hHandCursor(HandCursor()),
      m_pImageManager(new CTKPImageManager),
      m_pDropTargetObject(new CTKPTaskPanelDropTarget),
      m_pScrollDown(new CTKPTaskPanelScrollButton(FALSE)),
      m_pScrollUp(new CTKPTaskPanelScrollButton(TRUE)),
      m_pToolTipContext(new CTKPToolTipController)
{
    EnableAutomation();
    m_pGroups->m_pOwner = this;
    // Registering a drop target needs OLE on this thread. The result is kept so that the
    // destructor balances only a successful call.
    m_bOleInitialized = SUCCEEDED(::OleInitialize(nullptr));
    SetTheme(2);
    SetAnimation(0);
}

CTKPTaskPanel::~CTKPTaskPanel()
{
    if (m_pEditItem)
        m_pEditItem->DestroyWindow();  // its item reference goes with it
    // The panel gives up its own references before the groups are cleared, so none of these fields
    // still points to an item while the groups go.
    ReplaceReference(m_pHotItem, nullptr);
    ReplaceReference(m_pFocusedItem, nullptr);
    // ReplaceReference takes an item pointer by reference, which a group pointer can't bind to, so
    // the release goes through a local copy.
    CTKPTaskPanelItem* active = m_pActiveGroup;
    ReplaceReference(active, nullptr);
    m_pActiveGroup = nullptr;
    m_pGroups->Clear(FALSE);
    m_pGroups->InternalRelease();
    m_pGroups = nullptr;
    if (m_pImageManager)
        m_pImageManager->InternalRelease();
    m_pImageManager = nullptr;
    if (m_pToolTipContext)
        m_pToolTipContext->InternalRelease();
    m_pToolTipContext = nullptr;
    delete m_pPaintManager;
    m_pPaintManager = nullptr;
    delete m_pDropTargetObject;
    m_pDropTargetObject = nullptr;
    delete m_pScrollDown;
    delete m_pScrollUp;
    m_pScrollDown = m_pScrollUp = nullptr;
    if (m_hWnd)
        DestroyWindow();
    if (m_pAccessible) {
        // Others may still hold the accessible object after the panel is gone, so it is cut off
        // from the panel before the panel's reference is released.
        m_pAccessible->Disconnect();
        m_pAccessible->Release();
    }
    if (m_bOleInitialized)
        ::OleUninitialize();
}

// After SetImageManager(nullptr) the panel falls back on the shared manager.
CTKPImageManager* CTKPTaskPanel::GetImageManager() const
{
    return m_pImageManager ? m_pImageManager : CTKPImageManager::Get();
}

// Takes over the caller's reference: none is added here, yet the panel releases the manager when
// it is replaced or the panel is destroyed. Passing the current manager again changes nothing.
void CTKPTaskPanel::SetImageManager(CTKPImageManager* manager)
{
    if (manager == m_pImageManager)
        return;
    if (m_pImageManager)
        m_pImageManager->InternalRelease();
    m_pImageManager = manager;
    Reposition(FALSE);
}

BOOL CTKPTaskPanel::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // Without CS_DBLCLKS the window would get no double-click messages. There is no background
    // brush, so the background comes from OnDraw.
    LPCWSTR className = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr);
    if (!CWnd::CreateEx(0, className, nullptr, style, rect, parent, id))
        return FALSE;
    // Registration needs the window handle, so it can't happen in the constructor.
    m_pDropTargetObject->Register(this);
    // No WM_SIZE reaches the panel while it is being created, so groups added
    // before Create would otherwise wait unplaced for the owner's first resize.
    Reposition(FALSE);
    return TRUE;
}

// Child windows and registered tools are tried first through the base class. After that the hot
// item supplies the tip, provided it has tooltip text and no mouse tracking is going on; -1 means
// there is no tip here.
INT_PTR CTKPTaskPanel::OnToolHitTest(CPoint point, TOOLINFOW* ti) const
{
    INT_PTR hit = CWnd::OnToolHitTest(point, ti);
    if (hit != -1)
        return hit;
    if (IsMouseTrackerBusy() || !m_pHotItem || m_pHotItem->GetTooltip().IsEmpty())
        return -1;
    const CString tooltip = m_pHotItem->GetTooltip();
    CTKPToolTipController::FillToolInfo(ti, m_hWnd, m_pHotItem->GetItemRect(), static_cast<UINT_PTR>(m_pHotItem->GetID()),
                                        tooltip, m_pHotItem->GetCaption(), tooltip);
    return m_pHotItem->GetID();
}

BOOL CTKPTaskPanel::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The tooltip controller sees every message first.
    if (m_pToolTipContext)
        m_pToolTipContext->RelayHover(this, message, wParam, lParam);
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

// The returned pointer carries no extra reference for the caller.
CTKPTaskPanelGroup* CTKPTaskPanel::AddGroup(int id, int iconIndex)
{
    CTKPTaskPanelGroup* group = new CTKPTaskPanelGroup(this);
    m_pGroups->Add(group, id);
    group->SetIconIndex(iconIndex);
    return group;
}

CTKPTaskPanelGroup* CTKPTaskPanel::GetGroup(int index) const
{
    return static_cast<CTKPTaskPanelGroup*>(m_pGroups->GetAt(index));
}

// Deletes the old paint manager and creates the new one. Metrics are refreshed before Reposition
// because the layout depends on them.
void CTKPTaskPanel::SetTheme(int code)
{
    delete m_pPaintManager;
    m_pPaintManager = CreateTaskPanelTheme(code);
    m_nTheme = code;
    m_pPaintManager->RefreshMetrics();
    Reposition(TRUE);
}

// Mode 0 turns animation on, mode 1 turns it off, and any other value follows the system's menu
// animation setting. If that query fails, animation stays off.
void CTKPTaskPanel::SetAnimation(int mode)
{
    m_nAnimationMode = mode;
    if (mode == 0) {
        m_bAnimation = TRUE;
    } else if (mode == 1) {
        m_bAnimation = FALSE;
    } else {
        BOOL animate = FALSE;
        ::SystemParametersInfoW(SPI_GETMENUANIMATION, 0, &animate, 0);
        m_bAnimation = animate;
    }
}

// An explicit style wins. A stored 0 means that the behaviour decides, so behaviour 0 gives style
// 1 and behaviour 2 gives style 3.
int CTKPTaskPanel::GetHotTrackStyle() const
{
    if (m_nHotTrackStyle != 0)
        return m_nHotTrackStyle;
    switch (m_nBehaviour) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    default: return 2;
    }
}

// As with the hot-track style, 0 stands for a choice by behaviour: 3 for behaviour 1 and 2 for the
// others.
int CTKPTaskPanel::GetDefaultLayout() const
{
    if (m_nDefaultLayout != 0)
        return m_nDefaultLayout;
    return m_nBehaviour == 1 ? 3 : 2;
}

// Locks nest: after two locks the first unlock does nothing visible and the second lays the panel
// out. Each lock needs exactly one matching unlock.
void CTKPTaskPanel::LockRedraw(BOOL lock)
{
    m_nLockCount += lock ? 1 : -1;
    if (!lock && m_nLockCount == 0)
        Reposition(TRUE);
}

// --- Notifications ------------------------------------------------------------------------

LRESULT CTKPTaskPanel::NotifyOwner(WPARAM code, LPARAM lParam)
{
    // Without a window or an owner the answer is 0, which the callers take as no objection:
    // ExpandGroup goes ahead and OnEndLabelEdit sets the caption.
    if (!::IsWindow(m_hWnd))
        return 0;
    CWnd* receiver = GetOwner();
    if (!receiver || !::IsWindow(receiver->GetSafeHwnd()))
        return 0;
    // SendMessage returns only after the owner has handled the notification, so lParam may point
    // to a local variable of the caller.
    return receiver->SendMessage(WM_TASKPANEL_NOTIFY, code, lParam);
}

void CTKPTaskPanel::OnClick(CTKPTaskPanelItem* item)
{
    NotifyOwner(TPN_ITEMCLICK, reinterpret_cast<LPARAM>(item));
}

void CTKPTaskPanel::SetToolTipStyle(int kind, BOOL titles)
{
    if (!m_pToolTipContext)
        return;
    m_pToolTipContext->SetToolTipKind(kind);
    m_pToolTipContext->EnableTitleMode(titles);
}

// Opens an edit box over the item's caption and returns it, or returns null if the item is null,
// belongs to another panel or has no usable rectangle.
CTKPTaskPanelEditItem* CTKPTaskPanel::RenameItem(CTKPTaskPanelItem* item)
{
    // Only one edit box is open at a time, so an earlier one is closed first.
    if (m_pEditItem)
        m_pEditItem->DestroyWindow();
    if (!item || item->GetTaskPanel() != this || !::IsWindow(m_hWnd))
        return nullptr;
    // Scrolls before any rectangle is read, since the position in the window depends on the scroll
    // offset.
    EnsureVisible(item);
    // The caption's rectangle as last drawn (content coordinates), reaching
    // to the right end of the item's row so that a longer name has room;
    // the whole item before it was ever drawn.
    CRect whole = item->GetItemRect();
    if (!item->IsGroup()) {
        if (auto* group = static_cast<CTKPTaskPanelGroupItem*>(item)->GetGroup())
            whole.right = group->GetItemRect().right - m_pPaintManager->GetGroupInnerMargins(group).right;
    }
    CRect rect = item->GetTextRect();
    if (rect.IsRectEmpty()) {
        rect = whole;
    } else {
        // Turns content coordinates into window coordinates: a caption at 250 with an offset of
        // 100 gets its box at 150.
        rect.OffsetRect(0, -GetScrollOffset());
        rect.right = (std::max)(rect.right, whole.right);
    }
    rect.InflateRect(2, 2);
    if (rect.IsRectEmpty())
        return nullptr;
    m_pEditItem = CTKPTaskPanelEditItem::Open(this, item, rect);
    return m_pEditItem;
}

// The comparison keeps a box that closes late from clearing the pointer to a newer one.
void CTKPTaskPanel::OnEditItemGone(CTKPTaskPanelEditItem* edit)
{
    if (m_pEditItem == edit)
        m_pEditItem = nullptr;
}

// The owner is asked first. With an answer of 0 the panel sets the new text; with any other answer
// it leaves the caption to the owner.
void CTKPTaskPanel::OnEndLabelEdit(CTKPTaskPanelItem* item, LPCWSTR text)
{
    if (NotifyOwner(TPN_RENAMEITEM, reinterpret_cast<LPARAM>(item)) == 0)
        item->SetCaption(text);
}

// Moves a counted reference from one item to another. The new item is referenced and stored before
// the old one is released, so the field is already valid if that release destroys the old item.
void CTKPTaskPanel::ReplaceReference(CTKPTaskPanelItem*& field, CTKPTaskPanelItem* item)
{
    if (field == item)
        return;
    if (item)
        item->InternalAddRef();
    CTKPTaskPanelItem* old = field;
    field = item;
    if (old)
        old->InternalRelease();
}

void CTKPTaskPanel::OnItemRemoved(CTKPTaskPanelItem* item)
{
    // Every pointer to the item goes, including those that hold no
    // reference (pressed, dragged, drop target), and those of the items of a
    // removed group.
    auto concerns = [item](CTKPTaskPanelItem* p) {
        // True for the item itself and, if a group is removed, for the items inside it.
        if (!p)
            return false;
        if (p == item)
            return true;
        return item->IsGroup() && p->GetItemGroup() == item;
    };
    // The pointer is cleared before the release for the same reason as in ReplaceReference.
    if (m_pActiveGroup && concerns(m_pActiveGroup)) {
        CTKPTaskPanelItem* active = m_pActiveGroup;
        m_pActiveGroup = nullptr;
        active->InternalRelease();
    }
    if (concerns(m_pHotItem))
        ReplaceReference(m_pHotItem, nullptr);
    if (concerns(m_pFocusedItem))
        ReplaceReference(m_pFocusedItem, nullptr);
    if (concerns(m_pPressedItem))
        m_pPressedItem = nullptr;
    if (concerns(m_pDragItem))
        m_pDragItem = nullptr;
    if (concerns(m_pDropTarget))
        m_pDropTarget = nullptr;
    // The buttons point to groups only, so comparing with the removed item itself is enough.
    for (CTKPTaskPanelScrollButton* button : {m_pScrollUp, m_pScrollDown}) {
        if (button->pScrollGroup == item)
            button->pScrollGroup = nullptr;
        if (button->pCaptionGroup == item)
            button->pCaptionGroup = nullptr;
    }
}

// --- Expanding ------------------------------------------------------------------------------

BOOL CTKPTaskPanel::IsGroupExpanded(const CTKPTaskPanelGroup* group) const
{
    // With behaviour 0 every group keeps its own state. Otherwise the active group is the open
    // one, along with groups that are marked expanded and can't be collapsed.
    if (m_nBehaviour == 0)
        return group->m_bExpanded;
    return group == m_pActiveGroup || (group->m_bExpanded && !group->IsExpandable());
}

// Opens or closes a group once the owner has been asked, and then lays the panel out. With
// behaviour 0 groups are independent; otherwise opening one makes it the active group and closes
// the previous one.
void CTKPTaskPanel::ExpandGroup(CTKPTaskPanelGroup* group, BOOL expanded)
{
    if (!group)
        return;
    // Outside behaviour 0 a group closes only when another opens, so a request to close it merely
    // refreshes the layout and the owner isn't asked.
    if (m_nBehaviour != 0 && !expanded) {
        Reposition(TRUE);
        return;
    }
    // info lives on the stack, so the owner may use it only during the notification. An answer of
    // -1 stops the change before any state is touched.
    TPN_EXPANDINGINFO info = {group, expanded};
    if (NotifyOwner(TPN_GROUPEXPANDING, reinterpret_cast<LPARAM>(&info)) == -1)
        return;
    if (m_nBehaviour == 0) {
        group->m_bExpanded = expanded;
        group->m_bExpandPending = TRUE;
    } else {
        // A previous group that can't be collapsed stays open next to the new one.
        if (m_pActiveGroup && m_pActiveGroup != group && m_pActiveGroup->IsExpandable()) {
            m_pActiveGroup->m_bExpanded = FALSE;
            m_pActiveGroup->m_bExpandPending = TRUE;
        }
        CTKPTaskPanelItem* active = m_pActiveGroup;
        // The count moves from the old group to the new one through the local copy. If both are
        // the same, the count doesn't change.
        ReplaceReference(active, group);
        m_pActiveGroup = group;
        group->m_bExpandPending = TRUE;
        group->m_bExpanded = TRUE;
    }
    Reposition(TRUE);
}

// --- Scrolling -------------------------------------------------------------------------------

void CTKPTaskPanel::UpdateScrollBar()
{
    // Showing or hiding the bar changes the client area and can lead back here through a size
    // message; the flag stops that second run.
    if (m_bInUpdateScrollBar || !::IsWindow(m_hWnd))
        return;
    m_bInUpdateScrollBar = TRUE;
    CRect client;
    GetClientRect(client);
    m_bScrollBarVisible = client.Height() < m_nContentHeight;
    ShowScrollBar(SB_VERT, m_bScrollBarVisible);
    if (m_bScrollBarVisible) {
        // The bar has just become visible, so the client area is read again.
        GetClientRect(client);
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_ALL;
        ::GetScrollInfo(m_hWnd, SB_VERT, &si);
        // The range is written only if it differs, which also spares the groups an update. With
        // content 500 high and a client of 300, nMax is 499 and nPage 300, so the furthest
        // position is 200.
        if (si.nPage != static_cast<UINT>(client.Height()) || si.nMax != m_nContentHeight - 1 || si.nMin != 0) {
            si.fMask = SIF_RANGE | SIF_PAGE;
            si.nMin = 0;
            si.nMax = m_nContentHeight - 1;
            si.nPage = static_cast<UINT>(client.Height());
            ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
            AnimateGroups(FALSE);
        }
        ::EnableScrollBar(m_hWnd, SB_VERT, ESB_ENABLE_BOTH);
    }
    m_bInUpdateScrollBar = FALSE;
}

// Without a visible bar the content is unscrolled, whatever position the window may still have
// stored.
int CTKPTaskPanel::GetScrollOffset() const
{
    if (!m_bScrollBarVisible || !::IsWindow(m_hWnd))
        return 0;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_POS;
    ::GetScrollInfo(m_hWnd, SB_VERT, &si);
    return si.nPos;
}

// Only the position is set; Windows keeps it within the current range. Groups are then updated and
// the panel is repainted, since the contents have moved.
void CTKPTaskPanel::SetScrollOffset(int pos)
{
    if (!::IsWindow(m_hWnd))
        return;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_POS;
    si.nPos = pos;
    ::SetScrollInfo(m_hWnd, SB_VERT, &si, TRUE);
    AnimateGroups(FALSE);
    Invalidate(FALSE);
}

void CTKPTaskPanel::OnVScroll(UINT code, UINT pos, CScrollBar*)
{
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    ::GetScrollInfo(m_hWnd, SB_VERT, &si);
    // The last useful position shows the end of the content at the bottom: 499 - 300 + 1 = 200.
    // Content shorter than a page gives 0.
    const int limit = (std::max)(0, si.nMax - static_cast<int>(si.nPage) + 1);
    CRect client;
    GetClientRect(client);
    int position = si.nPos;
    switch (code) {
    case SB_LINEUP: position = (std::max)(0, position - 6); break;
    case SB_LINEDOWN: position = (std::min)(limit, position + 6); break;
    case SB_PAGEUP: position = position - client.Height() > 0 ? position - client.Height() : 0; break;
    case SB_PAGEDOWN: position = position + client.Height() < limit ? position + client.Height() : limit; break;
    case SB_TOP: position = 0; break;
    case SB_BOTTOM: position = limit; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = static_cast<int>(pos); break;
    default: break;
    }
    SetScrollOffset(position);
    Default();
}

// Takes content coordinates. With a client of 300 and no offset, a rectangle from 400 to 450
// scrolls to 150, which shows it at the bottom. One from 400 to 900 is taller than the client, so
// the smaller value, 400, shows its top instead.
void CTKPTaskPanel::EnsureRectVisible(CRect rect)
{
    if (!::IsWindow(m_hWnd))
        return;
    CRect client;
    GetClientRect(client);
    const int offset = GetScrollOffset();
    if (rect.bottom > offset + client.bottom)
        SetScrollOffset((std::min)(static_cast<int>(rect.top), static_cast<int>(rect.bottom - client.Height())));
    else if (rect.top < offset)
        SetScrollOffset(rect.top);
}

void CTKPTaskPanel::EnsureVisible(CTKPTaskPanelItem* item)
{
    if (!item || !item->IsVisible())
        return;
    if (item->IsGroup()) {
        EnsureRectVisible(static_cast<CTKPTaskPanelGroup*>(item)->GetCaptionRect());
        return;
    }
    CTKPTaskPanelGroupItem* groupItem = static_cast<CTKPTaskPanelGroupItem*>(item);
    CTKPTaskPanelGroup* group = groupItem->GetGroup();
    if (!group)
        return;
    // An item in a collapsed group can't be seen, so the group is opened first. The owner may
    // refuse this through ExpandGroup.
    if (!group->IsExpanded())
        group->SetExpanded(TRUE);
    if (m_nBehaviour == 0) {
        // With behaviour 0 the panel itself scrolls, so the item's rectangle is moved from group
        // to content coordinates: a group top of 100, a caption of 25 and an item at 40 give 165.
        CRect rect = groupItem->GetItemRectInGroup();
        rect.OffsetRect(0, group->GetTargetRect().top + group->GetCaptionHeight());
        EnsureRectVisible(rect);
    } else {
        // In the other behaviours the panel brings the group into view and the group then brings
        // the item into view.
        EnsureRectVisible(group->GetTargetRect());
        group->EnsureItemVisible(groupItem, TRUE);
    }
}

// --- Hit testing --------------------------------------------------------------------------------

CTKPTaskPanelScrollButton* CTKPTaskPanel::HitTestScrollButton(CPoint point) const
{
    // Mouse points are relative to the window while the button rectangles are in content
    // coordinates, hence the offset.
    point.y += GetScrollOffset();
    for (CTKPTaskPanelScrollButton* button : {m_pScrollDown, m_pScrollUp})
        if (button->IsVisible() && button->rcButton.PtInRect(point))
            return button;
    return nullptr;
}

CTKPTaskPanelGroup* CTKPTaskPanel::HitTestGroup(CPoint point, BOOL* onCaption) const
{
    // Scroll buttons are painted over the groups, so a point on one of them belongs to no group.
    if (HitTestScrollButton(point))
        return nullptr;
    CPoint content(point.x, point.y + GetScrollOffset());
    // Groups are tested in order and the first hit wins, with the client area before the caption.
    // onCaption may be null and is left untouched if nothing is hit, so callers should initialise
    // it.
    for (int i = 0; i < GetGroupCount(); i++) {
        CTKPTaskPanelGroup* group = GetGroup(i);
        if (!group->IsVisible())
            continue;
        if (group->GetClientRect().PtInRect(content)) {
            if (onCaption)
                *onCaption = FALSE;
            return group;
        }
        if (group->IsCaptionVisible() && group->GetCaptionRect().PtInRect(content)) {
            if (onCaption)
                *onCaption = TRUE;
            return group;
        }
    }
    return nullptr;
}

CTKPTaskPanelItem* CTKPTaskPanel::HitTestItem(CPoint point, BOOL groupIfNoItem) const
{
    BOOL onCaption = FALSE;
    CTKPTaskPanelGroup* group = HitTestGroup(point, &onCaption);
    if (!group)
        return nullptr;
    if (onCaption)
        return group;
    // The group gets the original window point, not the one shifted by the scroll offset.
    CTKPTaskPanelGroupItem* item = group->HitTestItem(point, nullptr);
    if (item)
        return item;
    return groupIfNoItem ? group : nullptr;
}

// --- Painting ----------------------------------------------------------------------------------------

void CTKPTaskPanel::OnDraw(CDC* dc)
{
    // Back to front: background, then each visible group's caption and client area, and finally
    // the scroll buttons, so that they lie on top.
    m_pPaintManager->FillTaskPanel(dc, this);
    for (int i = 0; i < GetGroupCount(); i++) {
        CTKPTaskPanelGroup* group = GetGroup(i);
        if (!group->IsVisible())
            continue;
        m_pPaintManager->DrawGroupCaption(dc, group, TRUE);
        m_pPaintManager->DrawGroupClient(dc, group);
    }
    m_pPaintManager->DrawScrollButton(dc, m_pScrollUp);
    m_pPaintManager->DrawScrollButton(dc, m_pScrollDown);
}

void CTKPTaskPanel::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(client);
    // Declared after the paint DC, so the buffer is destroyed while that DC is still open.
    CTKPOffscreenDC memory(paint.GetSafeHdc(), client);
    // Moves the origin so that OnDraw can use content coordinates: with an offset of 100, content
    // at y 100 lands at the top of the window. It is put back before the buffer goes out of scope.
    memory.SetWindowOrg(0, GetScrollOffset());
    OnDraw(&memory);
    memory.SetWindowOrg(0, 0);
}

LRESULT CTKPTaskPanel::OnPrint(WPARAM wParam, LPARAM lParam)
{
    HDC hdc = reinterpret_cast<HDC>(wParam);
    if (!hdc)
        return 1;
    if (lParam & PRF_NONCLIENT)
        Default();
    CDC* dc = CDC::FromHandle(hdc);
    // The viewport shift does here what the window origin does in OnPaint. The old origin is kept
    // because the DC belongs to the caller.
    POINT old{};
    ::OffsetViewportOrgEx(hdc, 0, -GetScrollOffset(), &old);
    OnDraw(dc);
    ::SetViewportOrgEx(hdc, old.x, old.y, nullptr);
    if (lParam & PRF_CHILDREN) {
        for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (!::IsWindowVisible(child))
                continue;
            CRect rect;
            ::GetWindowRect(child, &rect);
            ScreenToClient(rect);
            // A child draws from its own top left corner, so the origin moves there for its
            // WM_PRINT and goes back before the next child.
            POINT saved{};
            ::SetViewportOrgEx(hdc, rect.left, rect.top, &saved);
            ::SendMessageW(child, WM_PRINT, wParam, lParam);
            ::SetViewportOrgEx(hdc, saved.x, saved.y, nullptr);
        }
    }
    return 1;
}

// --- System changes ----------------------------------------------------------------------------------

void CTKPTaskPanel::OnSysColorChange()
{
    // Metrics come first, since the new layout and painting read them.
    m_pPaintManager->RefreshMetrics();
    Reposition(TRUE);
    CWnd::OnSysColorChange();
}

void CTKPTaskPanel::OnSettingChange(UINT flags, LPCWSTR section)
{
    CWnd::OnSettingChange(flags, section);
    // Only mode 2 follows the system, so only then is the setting read again; a fixed on or off
    // choice survives.
    if (m_nAnimationMode == 2)
        SetAnimation(m_nAnimationMode);
    m_pPaintManager->RefreshMetrics();
    Reposition(TRUE);
}

// The layout is renewed for the new size before the base class handles the message.
void CTKPTaskPanel::OnSize(UINT type, int cx, int cy)
{
    Reposition(m_nBehaviour == 0);
    CWnd::OnSize(type, cx, cy);
}
