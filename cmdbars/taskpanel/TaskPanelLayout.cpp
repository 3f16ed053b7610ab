// Task panel layout: placing groups and their items, the active group of
// the single-active-group behaviour with its scroll buttons, and the
// animation that moves groups to their places in steps.
#include "cmdbars/taskpanel/TaskPanel.h"
#include "cmdbars/taskpanel/TaskPanelEditItem.h"

#include <algorithm>

namespace {
// Id of the window timer that Reposition starts when a visible group is away from its target.
// OnTimer moves the groups one step per tick and stops the timer on the first tick that finds
// nothing left to move.
const UINT_PTR kAnimationTimer = 200;
}

// Works in two passes: RepositionItems first measures the visible groups, then PlaceGroup stacks
// them. The passes can't be merged, because a group that fills the spare height needs the caption
// and client heights of the groups below it too (GetAvailableClientHeight). While m_nLockCount is
// above 0 nothing is laid out.
void CTKPTaskPanel::Reposition(BOOL animate)
{
    if (!::IsWindow(m_hWnd) || m_nLockCount > 0)
        return;
    CRect rc;
    GetClientRect(rc);
    const CRect margins = m_pPaintManager->GetControlMargins(this);
    const int spacing = m_pPaintManager->GetGroupSpacing(this);
    rc.left += margins.left;
    rc.right -= margins.right;
    {
        CClientDC dc(this);
        for (int i = 0; i < GetGroupCount(); i++)
            if (GetGroup(i)->IsVisible())
                GetGroup(i)->RepositionItems(&dc, rc);
    }
    int y = margins.top;
    BOOL first = TRUE;
    for (int i = 0; i < GetGroupCount(); i++) {
        CTKPTaskPanelGroup* group = GetGroup(i);
        if (!group->IsVisible()) {
            // A hidden group takes no space, but its step still has to run: it ends a pending
            // expansion and lets OnAnimate hide the control windows of its items.
            group->AnimateStep(0);
            continue;
        }
        if (!first)
            y += spacing;
        first = FALSE;
        // The rectangle goes in with no height; PlaceGroup sets the bottom. It also applies the
        // outer top margin, while the outer bottom margin is not part of the result and is added
        // on the next line.
        CRect target = group->PlaceGroup(CRect(rc.left, y, rc.right, y), animate);
        y = target.bottom + m_pPaintManager->GetGroupOuterMargins(group).bottom;
    }
    // Must be set before the scroll buttons are placed, since the lower button may be positioned
    // from the content height.
    m_nContentHeight = y + margins.bottom;
    RepositionScrollButtons();
    // A layout during a running animation starts the count again, so the groups take up to ten
    // steps from wherever they are now.
    m_nAnimationSteps = 10;
    const BOOL animating = IsAnimating();
    if (!m_nAnimationTimer && animating)
        m_nAnimationTimer = static_cast<UINT>(SetTimer(kAnimationTimer, 30));
    else if (m_nAnimationTimer && !animating) {
        KillTimer(m_nAnimationTimer);
        m_nAnimationTimer = 0;
    }
    UpdateScrollBar();
    // PlaceGroup has already snapped the visible groups when animation is off. This pass runs
    // OnAnimate for the items again, now that all groups are placed, and refreshes the scroll
    // buttons.
    if (!m_bAnimation)
        AnimateGroups(FALSE);
    Invalidate(FALSE);
}

BOOL CTKPTaskPanel::IsAnimating() const
{
    for (int i = 0; i < GetGroupCount(); i++)
        if (GetGroup(i)->IsVisible() && GetGroup(i)->IsAnimating())
            return TRUE;
    return FALSE;
}

// Gives each group one step, or just the moving ones, and returns whether any group was stepped.
// OnTimer takes FALSE as the sign that the animation is over.
BOOL CTKPTaskPanel::AnimateGroups(BOOL onlyMoving)
{
    BOOL stepped = FALSE;
    for (int i = 0; i < GetGroupCount(); i++) {
        CTKPTaskPanelGroup* group = GetGroup(i);
        if (onlyMoving && !group->IsAnimating())
            continue;
        group->AnimateStep(m_nAnimationSteps);
        stepped = TRUE;
    }
    // The buttons sit in captions or client areas, so they have to follow the groups at each step.
    RepositionScrollButtons();
    return stepped;
}

void CTKPTaskPanel::OnTimer(UINT_PTR id)
{
    if (id == 203) {
        // A drag rested on a collapsed group: open it.
        KillTimer(203);
        // The drop target is looked up when the timer fires, not when it was set, so the group
        // that opens is the one under the drag now.
        if (m_bHoverExpandTimer && m_pDropTarget && m_pDropTarget->IsGroup())
            static_cast<CTKPTaskPanelGroup*>(m_pDropTarget)->SetExpanded(TRUE);
        m_bHoverExpandTimer = FALSE;
        return;
    }
    if (id != kAnimationTimer) {
        CWnd::OnTimer(id);
        return;
    }
    BOOL stepped = AnimateGroups(TRUE);
    if (stepped && m_pEditItem && ::GetFocus() == m_pEditItem->GetSafeHwnd()) {
        // Moving groups end an edit: the caption moves away from the editor.
        m_bFocusGuard = TRUE;
        SetFocus();
        m_bFocusGuard = FALSE;
    }
    Invalidate(FALSE);
    // Lowered after the step, so the ticks use 10, 9, 8 and so on. Should the count reach 0 with a
    // group still moving, AnimateStep puts it straight on its target.
    m_nAnimationSteps--;
    if (!stepped) {
        KillTimer(m_nAnimationTimer);
        m_nAnimationTimer = 0;
    }
}

void CTKPTaskPanel::RepositionScrollButtons()
{
    // Both rectangles are emptied first, so a button that is not placed below keeps no old
    // position.
    for (CTKPTaskPanelScrollButton* button : {m_pScrollUp, m_pScrollDown}) {
        button->rcButton.SetRectEmpty();
        button->pCaptionGroup = nullptr;
    }
    // The buttons are placed only in the single-active-group behaviour with a
    // visible active group; their enabled state is brought up to date always.
    if (m_nBehaviour != 0 && m_pActiveGroup && m_pActiveGroup->IsVisible()) {
        m_pScrollUp->pScrollGroup = m_pScrollDown->pScrollGroup = m_pActiveGroup;
        if (m_pPaintManager->m_bCaptionScrollButtons) {
            CRect client;
            GetClientRect(client);
            const CRect margins = m_pPaintManager->GetControlMargins(this);
            // Each caption's button ends at that group's own right margin.
            auto rightOf = [&](const CTKPTaskPanelGroup* group) {
                return client.right - m_pPaintManager->GetGroupOuterMargins(group).right - margins.right;
            };
            const int right = rightOf(m_pActiveGroup);
            CRect caption = m_pActiveGroup->GetCaptionRect();
            // The caption height is used as the width too, which makes the button square.
            const int size = caption.Height();
            m_pScrollUp->rcButton.SetRect(right - size, caption.top, right, caption.bottom);
            m_pScrollUp->pCaptionGroup = m_pActiveGroup;
            // The upper button sits in the active group's own caption, the lower one in the
            // caption of the next visible group, so the two enclose the items they scroll.
            CTKPTaskPanelGroup* next = static_cast<CTKPTaskPanelGroup*>(
                m_pGroups->GetAt(m_pGroups->GetNextVisibleIndex(m_pActiveGroup->GetIndex(), 1)));
            if (next) {
                CRect nextCaption = next->GetCaptionRect();
                const int nextRight = rightOf(next);
                m_pScrollDown->rcButton.SetRect(nextRight - nextCaption.Height(), nextCaption.top, nextRight,
                                                nextCaption.bottom);
                m_pScrollDown->pCaptionGroup = next;
            } else {
                // With no visible group below, the lower button goes to the end of the content or
                // of the window, whichever is lower. Client bottom 400, content height 600 and
                // margin 10 give a button bottom of 590.
                const int bottom = (std::max)(static_cast<int>(client.bottom), m_nContentHeight) - margins.bottom;
                m_pScrollDown->rcButton.SetRect(right - size, bottom - size, right, bottom);
            }
        } else {
            CRect area = m_pActiveGroup->GetClientRect();
            // Without caption buttons, two 16 by 16 buttons lie inside the right corners of the
            // client area, 4 pixels from its edges. A 200 by 100 area at 0,0 puts the upper one at
            // 180..196 by 4..20 and the lower one at 80..96 vertically.
            area.DeflateRect(4, 4);
            m_pScrollUp->rcButton.SetRect(area.right - 16, area.top, area.right, area.top + 16);
            m_pScrollDown->rcButton.SetRect(area.right - 16, area.bottom - 16, area.right, area.bottom);
        }
    }
    UpdateScrollButtons();
}

// Must be called again after a change of the first shown item or of the layout, as both decide
// what CanScroll answers. A button with no group to scroll is disabled.
void CTKPTaskPanel::UpdateScrollButtons()
{
    for (CTKPTaskPanelScrollButton* button : {m_pScrollUp, m_pScrollDown})
        button->bEnabled = button->pScrollGroup && button->pScrollGroup->CanScroll(button->bScrollUp);
}

// --- Groups ------------------------------------------------------------------------------

void CTKPTaskPanelGroup::RepositionItems(CDC* dc, CRect rc)
{
    CTKPTaskPanelPaintManager* pm = GetPaintManager();
    const CRect outer = pm->GetGroupOuterMargins(this), inner = pm->GetGroupInnerMargins(this);
    // Only the sides: the outer top and bottom margins are space around the
    // group (PlaceGroup), not inside its client area, so the items and the
    // client height count the same margins and the last item is not clipped.
    rc.DeflateRect(outer.left, 0, outer.right, 0);
    CRect area = rc;
    area.DeflateRect(inner.left, inner.top, inner.right, inner.bottom);
    m_nColumns = 1;
    int bottom;
    const int layout = GetLayout();
    if (layout == 1) {
        const CSize icon = GetItemIconSize();
        const CRect pad = pm->m_rcImageLayoutMargins;
        const int cellWidth = pad.left + pad.right + icon.cx, cellHeight = pad.top + pad.bottom + icon.cy;
        // At least one column, even if the area is narrower than a cell. A width of 100 with cells
        // of 30 gives 3 columns.
        const int columns = cellWidth > 0 && area.Width() / cellWidth >= 1 ? area.Width() / cellWidth : 1;
        int rows = 0, k = 0;
        for (int i = 0; i < GetItemCount(); i++) {
            CTKPTaskPanelGroupItem* item = GetAt(i);
            if (!item->IsVisible())
                continue;
            // Wrapping is checked before an item is placed, so a full last row does not open an
            // empty one: with 3 columns, 6 items end with rows at 1, which is two rows. A group
            // with no visible items still gets the height of one row.
            if (k == columns) {
                k = 0;
                rows++;
            }
            const int x = area.left + k * cellWidth, y = area.top + rows * cellHeight;
            item->PlaceItem(CRect(x, y, x + cellWidth, y + cellHeight));
            k++;
        }
        bottom = area.top + (rows + 1) * cellHeight + inner.bottom;
        m_nColumns = columns;
        // The column count may have changed, so the first shown item is moved back to the start of
        // its row; m_nColumns has to be set before. Index 5 becomes 3 with 3 columns.
        SetFirstVisibleIndex(m_nFirstVisible, TRUE);
    } else if (!m_pPanel || !m_pPanel->m_bMultiColumn) {
        int top = area.top;
        for (int i = 0; i < GetItemCount(); i++) {
            CTKPTaskPanelGroupItem* item = GetAt(i);
            if (!item->IsVisible())
                continue;
            // The item is offered all the space that is left and returns what it took. PlaceItem
            // has already applied its top margin, so just the bottom margin is added.
            CRect placed = item->PlaceItem(CRect(area.left, top, area.right, area.bottom));
            top = placed.bottom + pm->GetItemOuterMargins(item).bottom;
        }
        bottom = top + inner.bottom;
    } else {
        const int w = m_pPanel->m_nColumnWidth;
        // A width of 0 makes one column rather than a division by zero.
        const int columns = w != 0 && area.Width() / w >= 1 ? area.Width() / w : 1;
        int top = area.top, rowHeight = 0, k = 0;
        for (int i = 0; i < GetItemCount(); i++) {
            CTKPTaskPanelGroupItem* item = GetAt(i);
            if (!item->IsVisible())
                continue;
            if (k == columns) {
                top += rowHeight;
                rowHeight = 0;
                k = 0;
            }
            CRect placed = item->PlaceItem(CRect(area.left + k * w, top, area.left + (k + 1) * w, area.bottom));
            rowHeight = (std::max)(rowHeight, static_cast<int>(placed.Height() + pm->GetItemOuterMargins(item).bottom));
            k++;
        }
        // The loop adds a row's height when the next row begins, so the last row is still to be
        // counted here.
        top += rowHeight;
        m_nColumns = columns;
        bottom = top + inner.bottom;
    }
    // This is the natural height; PlaceGroup replaces it for a group that has to fill the panel.
    m_nClientHeight = bottom - rc.top;
    m_nCaptionHeight = pm->DrawGroupCaption(dc, this, FALSE);
}

// Sets m_rcItem and returns it without the outer margins. In layout 1 the cell is taken as it
// stands, since RepositionItems has already included the image margins.
CRect CTKPTaskPanelGroupItem::PlaceItem(CRect rect)
{
    CTKPTaskPanelGroup* group = GetGroup();
    if (group && group->GetLayout() == 1) {
        m_rcItem = rect;
        return m_rcItem;
    }
    CTKPTaskPanelPaintManager* pm = GetPaintManager();
    const CRect margins = pm->GetItemOuterMargins(this);
    rect.DeflateRect(margins.left, margins.top, margins.right, margins.bottom);
    // One non-zero dimension is enough for the fixed size to be used, and both values are then
    // taken as they are. A control with cx 0 therefore gets an item rectangle without width;
    // OnAnimate works out the window's width from the group instead.
    if (m_szItemSize.cx != 0 || m_szItemSize.cy != 0 || m_nType == TKP_TPITEM_CONTROL) {
        m_rcItem = CRect(rect.left, rect.top, rect.left + m_szItemSize.cx, rect.top + m_szItemSize.cy);
    } else {
        CClientDC dc(m_pPanel);
        m_rcItem = pm->DrawGroupItem(&dc, this, rect, FALSE);
    }
    return m_rcItem;
}

void CTKPTaskPanelGroupItem::DrawItem(CDC* dc, CRect rect)
{
    CTKPTaskPanelGroup* group = GetGroup();
    CTKPTaskPanelPaintManager* pm = GetPaintManager();
    if (!pm)
        return;
    // In layout 1 a control item is painted like the others, because OnAnimate keeps its window
    // hidden there.
    if (m_nType != TKP_TPITEM_CONTROL || (group && group->GetLayout() == 1)) {
        pm->DrawGroupItem(dc, this, rect, TRUE);
        return;
    }
    // A visible control window shows itself; a hidden one its picture.
    if (m_hWnd && ::IsWindowVisible(m_hWnd))
        return;
    if (m_bmpSnapshot.GetSafeHandle())
        dc->DrawState(rect.TopLeft(), m_szSnapshot, &m_bmpSnapshot, DST_BITMAP);
}

// Has the control print itself into m_bmpSnapshot, which DrawItem shows while the window is
// hidden. The frame and the client area are printed separately, as each needs its own origin. The
// window, group and paint manager must exist; OnAnimate checks them before it calls.
void CTKPTaskPanelGroupItem::TakeSnapshot()
{
    CTKPTaskPanelPaintManager* pm = GetPaintManager();
    CTKPTaskPanelGroup* group = GetGroup();
    CRect window;
    ::GetWindowRect(m_hWnd, &window);
    const int width = window.Width(), height = window.Height();
    HDC windowDC = ::GetDC(m_hWnd);
    CDC* reference = CDC::FromHandle(windowDC);
    CDC first, second;
    first.CreateCompatibleDC(reference);
    second.CreateCompatibleDC(reference);
    CBitmap frame;
    // The bitmaps are made from the window's DC, because a new memory DC holds a monochrome bitmap
    // and would give monochrome copies.
    frame.CreateCompatibleBitmap(reference, width, height);
    // The old bitmap has to go first: a CBitmap can't take a new handle while it still holds one.
    m_bmpSnapshot.DeleteObject();
    m_bmpSnapshot.CreateCompatibleBitmap(reference, width, height);
    CBitmap* oldFirst = first.SelectObject(&frame);
    CBitmap* oldSecond = second.SelectObject(&m_bmpSnapshot);
    const COLORREF back = pm->GetGroupColors(group)->grcClient.m_clrSecond;
    first.FillSolidRect(0, 0, width, height, back);
    ::SendMessageW(m_hWnd, WM_PRINT, reinterpret_cast<WPARAM>(first.GetSafeHdc()), PRF_NONCLIENT);
    second.BitBlt(0, 0, width, height, &first, 0, 0, SRCCOPY);
    CPoint client(0, 0);
    ::ClientToScreen(m_hWnd, &client);
    // Client painting starts at 0,0, so the origin is moved by the width of the frame. With a 2
    // pixel border the client area is printed at 2,2.
    second.SetViewportOrg(client.x - window.left, client.y - window.top);
    ::SendMessageW(m_hWnd, WM_PRINT, reinterpret_cast<WPARAM>(second.GetSafeHdc()),
                   PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
    second.SetViewportOrg(0, 0);
    // The bitmaps are taken out of the memory DCs before these are destroyed, which leaves
    // m_bmpSnapshot free to be drawn elsewhere.
    first.SelectObject(oldFirst);
    second.SelectObject(oldSecond);
    ::ReleaseDC(m_hWnd, windowDC);
}

// Brings a control's window in line with its group after each step. The window is hidden if item
// or group is not shown, placed live if the group has its final height, and otherwise hidden with
// a snapshot in its place. Other item types need nothing here.
void CTKPTaskPanelGroupItem::OnAnimate(int)
{
    CTKPTaskPanelGroup* group = GetGroup();
    CTKPTaskPanelPaintManager* pm = GetPaintManager();
    if (m_nType != TKP_TPITEM_CONTROL || !m_hWnd || !::IsWindow(m_hWnd) || !group || !m_pPanel || !pm)
        return;
    CRect rect = GetItemRect();
    const CRect outer = pm->GetItemOuterMargins(this), inner = pm->GetGroupInnerMargins(group);
    int width = group->GetClientRect().Width() - outer.left - outer.right - inner.left - inner.right;
    // A fixed width is an upper limit: the window never gets wider than the group's inner width.
    if (m_szItemSize.cx != 0)
        width = (std::min)(width, static_cast<int>(m_szItemSize.cx));
    const int height = m_rcItem.Height();
    if (!IsVisible() || !group->IsVisible() || group->GetLayout() == 1) {
        m_bmpSnapshot.DeleteObject();
        ::ShowWindow(m_hWnd, SW_HIDE);
        return;
    }
    // Height is compared, not position. A group that merely slides because one above it opens
    // counts as at rest, and its live windows move along with it.
    const BOOL atRest = group->IsExpanded() && !group->IsExpandPending() &&
                        group->GetClientRect().Height() == group->GetTargetRect().Height() - group->GetCaptionHeight();
    if (atRest) {
        // FALSE asks for the whole item: a control cut off at the lower edge is hidden rather than
        // shown in part.
        if (group->IsItemInView(this, FALSE))
            ::SetWindowPos(m_hWnd, nullptr, rect.left, rect.top, width, height,
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        else
            ::ShowWindow(m_hWnd, SW_HIDE);
        m_bmpSnapshot.DeleteObject();
        return;
    }
    // One picture serves for the whole animation. It is taken again only if the size differs or
    // the window has been shown since.
    if (!::IsWindowVisible(m_hWnd) && m_bmpSnapshot.GetSafeHandle() && m_szSnapshot == CSize(width, height))
        return;
    m_bmpSnapshot.DeleteObject();
    if (height > 0) {
        // Shown above the client area for a moment, to take its picture.
        ::SetWindowPos(m_hWnd, nullptr, rect.left, -height, width, height,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        TakeSnapshot();
        m_szSnapshot = CSize(width, height);
    }
    ::ShowWindow(m_hWnd, SW_HIDE);
}

// Sets the target rectangle from the left, top and right of rect and returns it, without the outer
// bottom margin. RepositionItems must have run before, as the heights come from there.
CRect CTKPTaskPanelGroup::PlaceGroup(CRect rect, BOOL animate)
{
    CTKPTaskPanelPaintManager* pm = GetPaintManager();
    // Behaviour 0 shows the items unscrolled, so a scroll position left from another behaviour is
    // dropped.
    if (m_pPanel && m_pPanel->GetBehaviour() == 0)
        m_nFirstVisible = 0;
    const CRect outer = pm->GetGroupOuterMargins(this);
    rect.DeflateRect(outer.left, outer.top, outer.right, 0);
    m_rcTarget = rect;
    // The active group, or one whose expansion is still pending, takes the height the others leave
    // over, not its natural one.
    if (m_pPanel && m_pPanel->GetBehaviour() != 0 && (m_pPanel->GetActiveGroup() == this || m_bExpandPending)) {
        const CRect inner = pm->GetGroupInnerMargins(this);
        const CSize icon = GetItemIconSize();
        int h = GetAvailableClientHeight();
        // Keeps room for at least an icon, or 32 pixels, however small the panel. With inner
        // margins of 8 and an icon 16 high this is 8 + 32 + 2 = 42.
        const int minimum = inner.top + (std::max)(32, static_cast<int>(icon.cy + inner.bottom)) + 2;
        h = (std::max)(h, minimum);
        // The order matters: the items are stretched against the natural height, then the new
        // height is stored, and FitFirstVisibleItem relies on both results.
        if (h > m_nClientHeight)
            DistributeExtraHeight(h - m_nClientHeight);
        m_nClientHeight = h;
        FitFirstVisibleItem();
    }
    m_rcTarget.bottom = m_rcTarget.top + m_nCaptionHeight + (IsExpanded() ? m_nClientHeight : 0);
    // Only top and bottom are animated; a change of width takes effect at once.
    m_rcCurrent.left = m_rcTarget.left;
    m_rcCurrent.right = m_rcTarget.right;
    // A group that is already in place gets the step as well, because it is what updates the
    // control windows and reports a finished expansion.
    if (!animate || !m_pPanel || !m_pPanel->m_bAnimation || !IsAnimating())
        AnimateStep(0);
    return m_rcTarget;
}

// Client height minus the control margins, the spacing, all visible captions with their outer
// margins, and the open client areas of groups other than the active one. A height of 500 with
// three captions of 24, spacing 10 and control margins of 10 leaves 388. The result can be
// negative; PlaceGroup applies its minimum.
int CTKPTaskPanelGroup::GetAvailableClientHeight() const
{
    CTKPTaskPanelPaintManager* pm = GetPaintManager();
    CRect client;
    m_pPanel->GetClientRect(client);
    int h = client.Height();
    int visible = 0;
    for (int i = 0; i < m_pPanel->GetGroupCount(); i++) {
        CTKPTaskPanelGroup* group = m_pPanel->GetGroup(i);
        if (!group->IsVisible())
            continue;
        visible++;
        const CRect outer = pm->GetGroupOuterMargins(group);
        h -= group->m_nCaptionHeight + outer.top + outer.bottom;
        if (group->IsExpanded() && group != m_pPanel->GetActiveGroup())
            h -= group->m_nClientHeight;
    }
    if (visible > 0)
        h -= (visible - 1) * pm->GetGroupSpacing(m_pPanel);
    const CRect margins = pm->GetControlMargins(m_pPanel);
    return h - margins.top - margins.bottom;
}

// Shares extra pixels among the visible auto-height items in proportion to their fixed height,
// with 1 standing in for none. Each share is taken from what remains, so rounding loses nothing:
// 10 pixels over three equal items give 3, 3 and 4.
void CTKPTaskPanelGroup::DistributeExtraHeight(int extra)
{
    if (GetLayout() == 1)
        return;
    int n = 0, sum = 0;
    for (int i = 0; i < GetItemCount(); i++) {
        CTKPTaskPanelGroupItem* item = GetAt(i);
        if (item->IsVisible() && item->m_bAutoHeight) {
            n++;
            sum += item->m_szItemSize.cy > 0 ? item->m_szItemSize.cy : 1;
        }
    }
    if (n == 0)
        return;
    int shift = 0;
    for (int i = 0; i < GetItemCount(); i++) {
        CTKPTaskPanelGroupItem* item = GetAt(i);
        // An item moves down by the growth of those before it, so the shift is applied before its
        // own growth is added.
        item->m_rcItem.OffsetRect(0, shift);
        if (!item->IsVisible() || !item->m_bAutoHeight)
            continue;
        const int weight = item->m_szItemSize.cy > 0 ? item->m_szItemSize.cy : 1;
        const int d = n < 2 ? extra : extra * weight / sum;
        item->m_rcItem.bottom += d;
        n--;
        extra -= d;
        sum -= weight;
        shift += d;
    }
}

// Moves the first shown item back as long as the rest still fits, so that a taller view leaves no
// needless gap at the end. Without visible items, last is -1 and SetFirstVisibleIndex turns that
// into 0.
void CTKPTaskPanelGroup::FitFirstVisibleItem()
{
    const int last = m_pItems->GetNextVisibleIndex(GetItemCount(), -1);
    const CRect inner = GetPaintManager()->GetGroupInnerMargins(this);
    int b = (std::min)(GetFirstVisibleIndex(), last);
    while (b > 0) {
        const int p = b - 1;
        CTKPTaskPanelGroupItem* item = GetAt(p);
        // With items 20 high from top 8 (last bottom 108), inner top 8 and a client height of 70,
        // index 2 needs 108 - 48 + 8 = 68 and fits; index 1 needs 88 and ends the loop. Hidden
        // items are stepped over.
        if (item->IsVisible() && GetAt(last)->m_rcItem.bottom - item->m_rcItem.top + inner.top >= m_nClientHeight)
            break;
        b = p;
    }
    SetFirstVisibleIndex(b, FALSE);
    for (int i = 0; i < GetItemCount(); i++) {
        CTKPTaskPanelGroupItem* item = GetAt(i);
        if (item->IsFocused() || (m_pPanel && m_pPanel->m_bSelectOnFocus && item->IsSelected())) {
            // FALSE, because PlaceGroup is still at work and decides itself whether to snap or
            // animate.
            EnsureItemVisible(item, FALSE);
            break;
        }
    }
}

// m_nFirstVisible may point at an item since hidden or past the end of the list. This resolves it
// to the next visible item, then the previous one, then 0, without changing the stored value.
int CTKPTaskPanelGroup::GetFirstVisibleIndex() const
{
    if (m_nFirstVisible == 0 || m_nFirstVisible >= GetItemCount())
        return 0;
    if (GetAt(m_nFirstVisible)->IsVisible())
        return m_nFirstVisible;
    int next = m_pItems->GetNextVisibleIndex(m_nFirstVisible, 1);
    if (next >= 0)
        return next;
    int previous = m_pItems->GetNextVisibleIndex(m_nFirstVisible, -1);
    return previous >= 0 ? previous : 0;
}

// How far the items are scrolled up so that the first shown one sits at the inner top margin: an
// item top of 48 and a margin of 8 give 40.
int CTKPTaskPanelGroup::GetFirstVisibleOffset() const
{
    const int index = GetFirstVisibleIndex();
    if (index < 1)
        return 0;
    return GetAt(index)->m_rcItem.top - GetPaintManager()->GetGroupInnerMargins(this).top;
}

void CTKPTaskPanelGroup::SetFirstVisibleIndex(int index, BOOL apply)
{
    if (m_nColumns > 1)
        index -= index % m_nColumns;
    // The lower limit is applied last, so an empty group, whose upper limit is -1, ends at 0.
    index = (std::max)(0, (std::min)(index, GetItemCount() - 1));
    if (index == m_nFirstVisible)
        return;
    m_nFirstVisible = index;
    if (apply) {
        // The step with 0 makes the items run OnAnimate, which moves or hides the control windows
        // for the new position.
        AnimateStep(0);
        if (m_pPanel)
            m_pPanel->UpdateScrollButtons();
    }
}

void CTKPTaskPanelGroup::ScrollItems(int delta)
{
    const int next = m_pItems->GetNextVisibleIndex(GetFirstVisibleIndex(), delta);
    // Nothing visible further down keeps the view; nothing visible further
    // up is the top (index -1 is limited to 0).
    if (next < 0 && delta > 0)
        return;
    SetFirstVisibleIndex(next, TRUE);
}

BOOL CTKPTaskPanelGroup::CanScroll(BOOL up) const
{
    if (up)
        return m_pItems->GetFirstVisibleItem() && m_nFirstVisible != 0;
    const int last = m_pItems->GetNextVisibleIndex(GetItemCount(), -1);
    if (last < 0)
        return FALSE;
    // Uses the target height, so the answer does not change while the group is still moving. With
    // 70 pixels and a last bottom of 108, an offset of 20 leaves 88 and can scroll; an offset of
    // 40 leaves 68 and can't.
    return m_rcTarget.Height() - m_nCaptionHeight < GetAt(last)->m_rcItem.bottom - GetFirstVisibleOffset();
}

BOOL CTKPTaskPanelGroup::IsItemInView(const CTKPTaskPanelGroupItem* item, BOOL partial) const
{
    if (!IsExpanded() || item->GetGroup() != this || !item->IsVisible())
        return FALSE;
    if (!m_pPanel || m_pPanel->GetBehaviour() == 0)
        return TRUE;
    if (m_pItems->IndexOf(item) < GetFirstVisibleIndex())
        return FALSE;
    // For a partial view the item's top has to be inside, for a full one its bottom. In a height
    // of 70, an unscrolled item at 68..88 is partly in view but not fully.
    const int edge = partial ? item->m_rcItem.top : item->m_rcItem.bottom;
    return m_nClientHeight >= edge - GetFirstVisibleOffset();
}

// Scrolls no further than needed: an item above the view becomes the first one, an item below is
// brought up until its bottom fits.
void CTKPTaskPanelGroup::EnsureItemVisible(CTKPTaskPanelGroupItem* item, BOOL apply)
{
    if (!m_pPanel || m_pPanel->GetBehaviour() == 0 || !item || !item->IsVisible() || item->GetGroup() != this ||
        GetItemCount() == 0 || !IsExpanded())
        return;
    const int idx = m_pItems->IndexOf(item);
    if (m_nFirstVisible > idx) {
        SetFirstVisibleIndex(idx, apply);
        return;
    }
    const int off = GetFirstVisibleOffset();
    const CRect inner = GetPaintManager()->GetGroupInnerMargins(this);
    // The second test covers an item taller than the view: once its top is at the margin, more
    // scrolling would not show more of it.
    if (item->m_rcItem.bottom - off <= m_nClientHeight || item->m_rcItem.top - off <= inner.top)
        return;
    int i = m_nFirstVisible + 1;
    for (; i < idx; i++) {
        if (!GetAt(i)->IsVisible())
            continue;
        const int offI = GetAt(i)->m_rcItem.top - inner.top;
        // Takes the first start that lets the bottom fit, or one in the same row, which already
        // puts the item at the top. If none does, the loop ends at idx and the item itself comes
        // first.
        if (item->m_rcItem.bottom - offI <= m_nClientHeight || item->m_rcItem.top <= GetAt(i)->m_rcItem.top)
            break;
    }
    SetFirstVisibleIndex(i, apply);
}

// Moves the current rectangle one step towards the target, where steps is the number still to go,
// this one included; 0 or less jumps there.
void CTKPTaskPanelGroup::AnimateStep(int steps)
{
    auto move = [steps](LONG& current, LONG target) {
        if (steps <= 0) {
            current = target;
            return;
        }
        const LONG distance = target - current;
        if (distance == 0)
            return;
        // Dividing by the steps left keeps the pace even: 100 pixels go as 100/10, 90/9 and so on.
        // The minimum of 1 keeps short distances moving, as 3/10 would round to 0.
        LONG step = (std::max)(1L, (distance < 0 ? -distance : distance) / steps);
        current += distance < 0 ? -step : step;
    };
    move(m_rcCurrent.top, m_rcTarget.top);
    move(m_rcCurrent.bottom, m_rcTarget.bottom);
    if (steps <= 0) {
        m_rcCurrent.left = m_rcTarget.left;
        m_rcCurrent.right = m_rcTarget.right;
    }
    if (m_rcCurrent == m_rcTarget && m_bExpandPending) {
        // Cleared before the owner is told, so a layout started from the notification does not
        // report the same expansion again.
        m_bExpandPending = FALSE;
        if (m_pPanel)
            m_pPanel->NotifyOwner(TPN_EXPANDDONE, reinterpret_cast<LPARAM>(this));
    }
    // Comes last, because OnAnimate reads the rectangle and the pending state that were just
    // updated to choose between live window and snapshot.
    for (int i = 0; i < GetItemCount(); i++)
        GetAt(i)->OnAnimate(steps);
}
