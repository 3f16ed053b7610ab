// Task panel items, groups and their collections.
#include "cmdbars/taskpanel/TaskPanel.h"

// Holds the panel's content as a two-level tree: a collection of groups, each owning a collection
// of items. The collections own their members by reference count and set the back pointers to
// parent and panel, through which a member finds its index, its group and its shared state. Hot,
// pressed, focused and expanded states live in the panel, so those queries ask it. Setters store a
// value and then ask the panel for a new layout, or just a repaint where no size can change. Item
// rectangles are kept unscrolled and converted on demand for drawing and hit testing.
IMPLEMENT_DYNCREATE(CTKPTaskPanelItem, CCmdTarget)
IMPLEMENT_DYNCREATE(CTKPTaskPanelItems, CCmdTarget)
IMPLEMENT_SERIAL(CTKPTaskPanelGroup, CTKPTaskPanelItem, VERSIONABLE_SCHEMA | 16)
IMPLEMENT_SERIAL(CTKPTaskPanelGroupItem, CTKPTaskPanelItem, VERSIONABLE_SCHEMA | 16)

// --- CTKPTaskPanelItem -------------------------------------------------------------

CTKPTaskPanelItem::CTKPTaskPanelItem() : m_rcIconPadding(CTKPTaskPanelPaintManager::rectDefault)
{
    // Items are handed to accessibility clients as IDispatch.
    EnableAutomation();
}

CTKPTaskPanelItem::~CTKPTaskPanelItem()
{
    ReleaseAccessible();
}

// Text items are left out by type. Groups narrow this further in their override, where they must
// also be expandable.
BOOL CTKPTaskPanelItem::IsAcceptFocus() const
{
    return (m_nType == TKP_TPITEM_GROUP || m_nType == TKP_TPITEM_LINK) && m_bEnabled && m_bVisible;
}

void CTKPTaskPanelItem::SetCaption(LPCWSTR caption)
{
    CString text(caption);
    if (text.Compare(m_strCaption) == 0)
        return;
    m_strCaption = text;
    RepositionPanel();
}

// Stores the id and, if a string resource with that number exists, takes caption and tooltip from
// it, split at line breaks: "Open\nOpens a file\nmore" gives the caption "Open" and the tooltip
// "Opens a file". Without a line break the tooltip stays as it was, and without a string both do.
// No layout is requested here; Add does that after calling this.
void CTKPTaskPanelItem::SetID(int id)
{
    m_nID = id;
    // String ids are 16 bits: a wider id would load the string of its low word.
    if (id < 0 || id > 0xFFFF)
        return;
    // A zero buffer length hands back the resource itself, so a string of any length loads whole.
    const wchar_t* resource = nullptr;
    int length = ::LoadStringW(AfxGetResourceHandle(), static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&resource), 0);
    if (length <= 0 || !resource)
        return;
    // The resource text carries no terminating null, so the length has to be passed along.
    CString text(resource, length);
    int newline = text.Find(L'\n');
    if (newline < 0) {
        m_strCaption = text;
        return;
    }
    m_strCaption = text.Left(newline);
    CString rest = text.Mid(newline + 1);
    int second = rest.Find(L'\n');
    m_strTooltip = second < 0 ? rest : rest.Left(second);
}

void CTKPTaskPanelItem::SetType(int type)
{
    m_nType = type;
    RepositionPanel();
}

void CTKPTaskPanelItem::SetIconIndex(int index)
{
    if (index == m_nIconIndex)
        return;
    m_nIconIndex = index;
    RepositionPanel();
}

CTKPImageIcon* CTKPTaskPanelItem::GetImage(int width) const
{
    if (m_nIconIndex == -1 || !m_pPanel)
        return nullptr;
    CTKPImageManager* manager = m_pPanel->GetImageManager();
    return manager ? manager->GetImage(static_cast<UINT>(m_nIconIndex), static_cast<UINT>(width)) : nullptr;
}

void CTKPTaskPanelItem::SetEnabled(BOOL enabled)
{
    if (m_bEnabled == enabled)
        return;
    m_bEnabled = enabled;
    // Enabling changes only the look, so a repaint is enough; SetVisible changes the space needed
    // and asks for a new layout.
    RedrawPanel();
}

void CTKPTaskPanelItem::SetVisible(BOOL visible)
{
    if (m_bVisible == visible)
        return;
    m_bVisible = visible;
    RepositionPanel();
}

// The value 1 means "not decided here" and passes the question on, from the item to its group,
// then to the panel's default and at last to 0xCC. An item at 1 in a group at 0 gives 0, whatever
// the panel says.
int CTKPTaskPanelItem::GetAllowDrag() const
{
    if (m_nAllowDrag != 1)
        return m_nAllowDrag;
    CTKPTaskPanelItem* group = GetItemGroup();
    if (group && group->m_nAllowDrag != 1)
        return group->m_nAllowDrag;
    if (m_pPanel && m_pPanel->GetDefaultAllowDrag() != 1)
        return m_pPanel->GetDefaultAllowDrag();
    return 0xCC;
}

BOOL CTKPTaskPanelItem::IsAllowDrop() const
{
    if (!m_pPanel)
        return FALSE;
    CTKPTaskPanelItem* group = GetItemGroup();
    // Unlike dragging, where the nearest setting wins, a drop needs the consent of item, group and
    // panel together.
    return m_bAllowDrop && (!group || group->m_bAllowDrop) && m_pPanel->IsAllowDrop();
}

void CTKPTaskPanelItem::RedrawPanel() const
{
    // While the panel is locked no repaint is requested, so a batch of changes does not flicker.
    if (m_pPanel && ::IsWindow(m_pPanel->GetSafeHwnd()) && m_pPanel->GetLockCount() == 0)
        ::InvalidateRect(m_pPanel->GetSafeHwnd(), nullptr, FALSE);
}

void CTKPTaskPanelItem::RepositionPanel() const
{
    if (m_pPanel)
        m_pPanel->Reposition(TRUE);
}

BOOL CTKPTaskPanelItem::IsHot() const
{
    return m_pPanel && m_bEnabled && m_pPanel->GetHotItem() == this;
}

BOOL CTKPTaskPanelItem::IsPressed() const
{
    return m_pPanel && m_pPanel->GetPressedItem() == this;
}

BOOL CTKPTaskPanelItem::IsFocused() const
{
    return m_pPanel && m_bEnabled && m_pPanel->GetFocusedItem() == this;
}

BOOL CTKPTaskPanelItem::IsDragged() const
{
    return m_pPanel && m_pPanel->GetDragItem() == this;
}

BOOL CTKPTaskPanelItem::IsDropHighlighted() const
{
    return m_pPanel && m_pPanel->GetDropTarget() == this;
}

void CTKPTaskPanelItem::Remove()
{
    if (m_pParentItems)
        m_pParentItems->Remove(this);
}

int CTKPTaskPanelItem::GetIndex() const
{
    return m_pParentItems ? m_pParentItems->IndexOf(this) : -1;
}

CTKPTaskPanelPaintManager* CTKPTaskPanelItem::GetPaintManager() const
{
    return m_pPanel ? m_pPanel->GetPaintManager() : nullptr;
}

// Shrinks the rectangle to the height of the text, keeps its width, and stores it with the format
// in the item. For a height of 20 and a text of 14 the spare 6 is split with DT_VCENTER, giving 3
// to 17; without it the text sits at 0 to 14. A text that is too tall makes the spare negative,
// and the rectangle grows instead.
void CTKPTaskPanelItem::CalcTextRect(CDC* dc, CRect& rect, UINT format)
{
    // A blank stands in for an empty caption, so the item still gets the height of one line.
    CString text = m_strCaption.IsEmpty() ? CString(L" ") : m_strCaption;
    CRect measured = rect;
    // Centring and the ellipsis are left out of the measuring only; the stored format keeps them.
    dc->DrawText(text, -1, measured, (format & ~(DT_VCENTER | DT_END_ELLIPSIS)) | DT_CALCRECT);
    const int spare = rect.Height() - measured.Height();
    const int top = (format & DT_VCENTER) ? spare / 2 : 0;
    rect.top += top;
    rect.bottom -= spare - top;
    m_rcText = rect;
    m_nTextFormat = format;
}

// --- Collections ------------------------------------------------------------------------

CTKPTaskPanelItems::CTKPTaskPanelItems(CTKPTaskPanel* panel) : m_pPanel(panel) {}

CTKPTaskPanelItems::~CTKPTaskPanelItems()
{
    Clear(FALSE);
}

CRuntimeClass* CTKPTaskPanelGroups::GetItemRuntimeClass() const
{
    return RUNTIME_CLASS(CTKPTaskPanelGroup);
}

CRuntimeClass* CTKPTaskPanelGroupItems::GetItemRuntimeClass() const
{
    return RUNTIME_CLASS(CTKPTaskPanelGroupItem);
}

// Takes over the caller's reference: none is added here, yet RemoveAt and Clear release one. SetID
// runs first and may replace the caption with a resource string, so a caption of one's own has to
// be set after this call.
CTKPTaskPanelItem* CTKPTaskPanelItems::Add(CTKPTaskPanelItem* item, int id)
{
    item->SetID(id);
    m_arrItems.push_back(item);
    item->m_pParentItems = this;
    item->m_pPanel = m_pPanel;
    if (m_pPanel)
        m_pPanel->Reposition(TRUE);
    return item;
}

// Takes over the caller's reference as Add does, but leaves id and caption alone. An index outside
// the list appends.
CTKPTaskPanelItem* CTKPTaskPanelItems::InsertAt(int index, CTKPTaskPanelItem* item)
{
    if (index < 0 || index > GetCount())
        index = GetCount();
    m_arrItems.insert(m_arrItems.begin() + index, item);
    item->m_pParentItems = this;
    item->m_pPanel = m_pPanel;
    if (m_pPanel)
        m_pPanel->Reposition(TRUE);
    return item;
}

int CTKPTaskPanelItems::IndexOf(const CTKPTaskPanelItem* item) const
{
    for (size_t i = 0; i < m_arrItems.size(); i++)
        if (m_arrItems[i] == item)
            return static_cast<int>(i);
    return -1;
}

// The new index counts in the list after the item has been taken out: moving A to 2 in A, B, C, D
// gives B, C, A, D. Values past either end are clamped. The item keeps its parent and its
// reference throughout.
void CTKPTaskPanelItems::Move(CTKPTaskPanelItem* item, int newIndex)
{
    const int index = IndexOf(item);
    if (index < 0 || index == newIndex)
        return;
    m_arrItems.erase(m_arrItems.begin() + index);
    if (newIndex < 0)
        newIndex = 0;
    if (newIndex > GetCount())
        newIndex = GetCount();
    m_arrItems.insert(m_arrItems.begin() + newIndex, item);
    if (m_pPanel)
        m_pPanel->Reposition(FALSE);
}

void CTKPTaskPanelItems::RemoveAt(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    CTKPTaskPanelItem* item = m_arrItems[static_cast<size_t>(index)];
    // The panel is told while the item is still in the list and alive, so it can drop its own
    // pointers to it; the release below may delete the item.
    if (m_pPanel)
        m_pPanel->OnItemRemoved(item);
    m_arrItems.erase(m_arrItems.begin() + index);
    item->m_pParentItems = nullptr;
    item->InternalRelease();
    if (m_pPanel)
        m_pPanel->Reposition(TRUE);
}

void CTKPTaskPanelItems::Clear(BOOL reposition)
{
    std::vector<CTKPTaskPanelItem*> items;
    // The list is emptied before the panel is told or anything is released, so code called from
    // the loop meets an empty collection and not one with half-released items.
    items.swap(m_arrItems);
    for (CTKPTaskPanelItem* item : items) {
        if (m_pPanel)
            m_pPanel->OnItemRemoved(item);
        item->m_pParentItems = nullptr;
        item->InternalRelease();
    }
    if (reposition && m_pPanel)
        m_pPanel->Reposition(TRUE);
}

int CTKPTaskPanelItems::GetNextVisibleIndex(int index, int step) const
{
    // A step of 0 meets the same item again and again: it is the answer
    // when it is visible, and an invisible one ends the walk with none.
    if (step == 0)
        return index >= 0 && index < GetCount() && m_arrItems[static_cast<size_t>(index)]->IsVisible() ? index : -1;
    // The start itself is not tested, so -1 and the item count are valid starts. With step 2 from
    // index 0 and a hidden item at 2, the next one tried is 4; index 3 is never looked at.
    for (index += step; index >= 0 && index < GetCount(); index += step)
        if (m_arrItems[static_cast<size_t>(index)]->IsVisible())
            return index;
    return -1;
}

// --- Group items --------------------------------------------------------------------------

CTKPTaskPanelGroupItem::CTKPTaskPanelGroupItem() : m_rcMargins(CTKPTaskPanelPaintManager::rectDefault)
{
    m_nType = TKP_TPITEM_TEXT;
}

CTKPTaskPanelGroupItem::~CTKPTaskPanelGroupItem()
{
    // The attached window is hidden, not destroyed, so its lifetime stays with whoever made it.
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::ShowWindow(m_hWnd, SW_HIDE);
    m_bmpSnapshot.DeleteObject();
}

CTKPTaskPanelItem* CTKPTaskPanelGroupItem::GetItemGroup() const
{
    return GetGroup();
}

CTKPTaskPanelGroup* CTKPTaskPanelGroupItem::GetGroup() const
{
    // The owner is set by the group's constructor; an item outside a group's collection gets null.
    return m_pParentItems ? dynamic_cast<CTKPTaskPanelGroup*>(m_pParentItems->m_pOwner) : nullptr;
}

CRect CTKPTaskPanelGroupItem::GetItemRect() const
{
    CTKPTaskPanelGroup* group = GetGroup();
    if (!group || !m_pPanel || !IsVisible())
        return CRect(0, 0, 0, 0);
    CRect rect = m_rcItem;
    // The stored rectangle counts from the top of the group's client area, before scrolling. An
    // item at 40 in a client area at 100, with the panel scrolled by 30 and the group by 20, shows
    // at 40 + 100 - 30 - 20 = 90.
    rect.OffsetRect(0, group->GetClientRect().top - m_pPanel->GetScrollOffset() - group->GetFirstVisibleOffset());
    return rect;
}

BOOL CTKPTaskPanelGroupItem::IsSelected() const
{
    if (m_pPanel && m_pPanel->IsSelectionFollowsFocus())
        return m_pPanel->GetFocusedItem() == this;
    return m_bSelected;
}

// When the selection follows the focus, selecting means focusing, and deselecting does nothing
// because only another focused item can take the selection away. Otherwise the item's own flag is
// set, and other items keep theirs; SetSelectedItem on the group is what makes the choice
// exclusive.
void CTKPTaskPanelGroupItem::SetSelected(BOOL selected)
{
    if (m_pPanel && m_pPanel->IsSelectionFollowsFocus()) {
        if (selected)
            m_pPanel->SetFocusedItem(this, FALSE);
        return;
    }
    if ((m_bSelected != FALSE) == (selected != FALSE))
        return;
    m_bSelected = selected;
    RedrawPanel();
}

// --- Groups ------------------------------------------------------------------------------

CTKPTaskPanelGroup::CTKPTaskPanelGroup(CTKPTaskPanel* panel)
    : m_rcMarginsOuter(CTKPTaskPanelPaintManager::rectDefault), m_rcMarginsInner(CTKPTaskPanelPaintManager::rectDefault), m_pItems(new CTKPTaskPanelGroupItems(panel))
{
    m_pPanel = panel;
    m_nType = TKP_TPITEM_GROUP;
    // GetGroup reads this pointer to get from an item back to its group.
    m_pItems->m_pOwner = this;
}

CTKPTaskPanelGroup::~CTKPTaskPanelGroup()
{
    // Emptied here because the collection may outlive the group if someone else holds a reference,
    // and its destructor would then run too late to release the items.
    m_pItems->Clear(FALSE);
    m_pItems->InternalRelease();
}

BOOL CTKPTaskPanelGroup::IsAcceptFocus() const
{
    return CTKPTaskPanelItem::IsAcceptFocus() && IsExpandable();
}

CRect CTKPTaskPanelGroup::GetItemRect() const
{
    // For focus and hit purposes a group is its caption alone, not the items below it.
    CRect rect = GetCaptionRect();
    if (m_pPanel)
        rect.OffsetRect(0, -m_pPanel->GetScrollOffset());
    return rect;
}

CTKPTaskPanelGroupItem* CTKPTaskPanelGroup::AddLinkItem(int id, int iconIndex)
{
    // Add, SetIconIndex and SetType can each ask for a layout; the lock spans all three, so the
    // half-built item is not redrawn in between.
    if (m_pPanel)
        m_pPanel->LockRedraw(TRUE);
    CTKPTaskPanelGroupItem* item = new CTKPTaskPanelGroupItem;
    m_pItems->Add(item, id);
    item->SetIconIndex(iconIndex);
    item->SetType(TKP_TPITEM_LINK);
    if (m_pPanel)
        m_pPanel->LockRedraw(FALSE);
    return item;
}

CTKPTaskPanelGroupItem* CTKPTaskPanelGroup::AddTextItem(LPCWSTR text)
{
    if (m_pPanel)
        m_pPanel->LockRedraw(TRUE);
    CTKPTaskPanelGroupItem* item = new CTKPTaskPanelGroupItem;
    m_pItems->Add(item, 0);
    // Set after Add, which assigns the id and could otherwise overwrite the text with a resource
    // string.
    item->SetCaption(text);
    if (m_pPanel)
        m_pPanel->LockRedraw(FALSE);
    return item;
}

CTKPTaskPanelGroupItem* CTKPTaskPanelGroup::GetAt(int index) const
{
    return static_cast<CTKPTaskPanelGroupItem*>(m_pItems->GetAt(index));
}

CTKPTaskPanelGroupItem* CTKPTaskPanelGroup::GetNextVisibleItem(int index, int step) const
{
    return GetAt(m_pItems->GetNextVisibleIndex(index, step));
}

BOOL CTKPTaskPanelGroup::IsExpanded() const
{
    return m_pPanel && m_pPanel->IsGroupExpanded(this);
}

void CTKPTaskPanelGroup::SetExpanded(BOOL expanded)
{
    if (m_pPanel)
        m_pPanel->ExpandGroup(this, expanded);
}

BOOL CTKPTaskPanelGroup::IsExpandable() const
{
    // The panel's switch overrides the group's own, and a group without a panel cannot expand at
    // all. IsAcceptFocus depends on this, so a fixed group is also skipped by keyboard and mouse.
    return m_bExpandable && m_pPanel && m_pPanel->IsGroupsExpandable() && m_bEnabled;
}

void CTKPTaskPanelGroup::ShowCaption(BOOL show)
{
    if (m_bCaptionVisible == show)
        return;
    m_bCaptionVisible = show;
    RepositionPanel();
}

int CTKPTaskPanelGroup::GetLayout() const
{
    // Zero stands for the panel's default; without a panel it is returned as it is.
    if (m_nLayout != 0 || !m_pPanel)
        return m_nLayout;
    return m_pPanel->GetDefaultLayout();
}

CSize CTKPTaskPanelGroup::GetItemIconSize() const
{
    // One nonzero side is enough to count as set, so a size of 24 by 0 is returned unchanged and
    // not filled in from the panel.
    if (m_szIconSize.cx != 0 || m_szIconSize.cy != 0)
        return m_szIconSize;
    return m_pPanel ? m_pPanel->GetSmallIconSize() : CSize(16, 16);
}

// Deselects all other items of the group; null clears the whole selection.
void CTKPTaskPanelGroup::SetSelectedItem(CTKPTaskPanelGroupItem* selected)
{
    for (int i = 0; i < GetItemCount(); i++)
        GetAt(i)->SetSelected(GetAt(i) == selected);
}

BOOL CTKPTaskPanelGroup::IsChildDropHighlighted() const
{
    if (!m_pPanel || !m_pPanel->GetDropTarget())
        return FALSE;
    return m_pItems->IndexOf(m_pPanel->GetDropTarget()) >= 0;
}

void CTKPTaskPanelGroup::DrawCaptionImage(CDC* dc, int x, int y)
{
    if (m_ilCaption.GetSafeHandle() && m_ilCaption.GetImageCount() == 1)
        m_ilCaption.Draw(dc, 0, CPoint(x - m_szCaptionImageOffset.cx, y - m_szCaptionImageOffset.cy), ILD_NORMAL);
}

CRect CTKPTaskPanelGroup::GetCaptionRect() const
{
    CRect caption(m_rcCurrent.left, m_rcCurrent.top, m_rcCurrent.right, m_rcCurrent.top + m_nCaptionHeight);
    // A scroll button sitting on the caption takes its right end, a group spacing apart.
    if (m_pPanel && m_pPanel->GetPaintManager()) {
        // The group spacing and one more pixel stay free beside the button: a button starting at
        // 180 with a spacing of 5 ends the caption at 174. An empty rectangle means the button is
        // not shown and takes no room.
        for (BOOL up : {TRUE, FALSE}) {
            const CTKPTaskPanelScrollButton* button = m_pPanel->GetScrollButton(up);
            if (button && button->pCaptionGroup == this && !button->rcButton.IsRectEmpty())
                caption.right = button->rcButton.left - m_pPanel->GetPaintManager()->GetGroupSpacing(m_pPanel) - 1;
        }
    }
    return caption;
}

CRect CTKPTaskPanelGroup::GetClientRect() const
{
    return CRect(m_rcCurrent.left, m_rcCurrent.top + m_nCaptionHeight, m_rcCurrent.right, m_rcCurrent.bottom);
}

CTKPTaskPanelGroupItem* CTKPTaskPanelGroup::HitTestItem(CPoint point, CRect* itemRect) const
{
    if (!IsExpanded() || !m_pPanel)
        return nullptr;
    // The reverse of the offset in GetItemRect: the point is moved into the items' unscrolled
    // coordinates once, instead of moving each rectangle. With scroll 30, group offset 20 and
    // client top 100 the shift is -50, so a click at 95 is tested at 45.
    const int shift = m_pPanel->GetScrollOffset() + GetFirstVisibleOffset() - (m_rcCurrent.top + m_nCaptionHeight);
    CPoint moved(point.x, point.y + shift);
    // Starting at the first visible index keeps items scrolled out above from being hit through
    // the caption.
    for (int i = GetFirstVisibleIndex(); i < GetItemCount(); i++) {
        CTKPTaskPanelGroupItem* item = GetAt(i);
        if (!item->IsVisible() || !item->m_rcItem.PtInRect(moved))
            continue;
        if (itemRect) {
            *itemRect = item->m_rcItem;
            // Undoes the shift, so the caller gets the rectangle in the same coordinates as the
            // point it passed.
            itemRect->OffsetRect(0, -shift);
        }
        return item;
    }
    return nullptr;
}
