// The popup menu's input: Esc, Left and Right between menus, scrolling a
// too-tall menu (buttons, list scroll bar, wheel), point classes for the
// frame, resizing by the user, and tearing the menu off.
#include "officeui/toolbars/DARAPopupMenu.h"

#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAOleFrames.h"
#include "officeui/toolbars/DARAMenuBar.h"
#include "officeui/toolbars/DARAMenuItemText.h"
#include "officeui/toolbars/DARAShadowWnd.h"
#include "officeui/toolbars/DARATearOffMenuManager.h"
#include "officeui/toolbars/DARAUserTools.h"

#include "classlib/MouseParams.h"

#include <algorithm>

namespace {

// Id of the timer that repeats scrolling while the pointer rests on a scroll button.
// UpdateScrollButtonsHot starts it; OnScrollTimer and PlaceMenuBar stop it, so all three have to
// use this id.
constexpr UINT_PTR kPopupMenuInputScrollTimer = 2;
// In milliseconds. OnScrollTimer moves one row a tick, so a held scroll button gives at most about
// 12 rows a second.
constexpr UINT kScrollPeriod = 80;

}  // namespace

// ---- keys ----

void CDARAPopupMenu::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // In a right-to-left menu the arrows trade places once, here, so below this point VK_LEFT
    // means back to the parent and VK_RIGHT means into the sub-menu, whatever the reading
    // direction.
    if (m_bRTL) {
        if (nChar == VK_LEFT)
            nChar = VK_RIGHT;
        else if (nChar == VK_RIGHT)
            nChar = VK_LEFT;
    }
    switch (nChar) {
    case VK_ESCAPE:
        m_bEscClose = TRUE;
        CloseMenu(TRUE);
        return;
    case VK_LEFT: {
        CDARAToolBar* toolbar = GetParentToolBar();
        if (auto* parentBar = DYNAMIC_DOWNCAST(CDARAPopupMenuBar, toolbar)) {
            // Back to the parent menu, its highlight on the nearest enabled
            // item above this one's opener (wrapping round to the bottom).
            CDARAPopupMenu* parent = GetParentPopupMenu();
            // The opener's index is read before CloseMenu, while this popup's members can still be
            // relied on. After the close the code works from the locals parent, parentBar and
            // from.
            const int from = parentBar->ButtonToIndex(m_pParentBtn);
            CloseMenu(FALSE);
            if (parent && parent->GetSafeHwnd() && from >= 0) {
                const int count = parentBar->GetCount();
                for (int step = 1; step <= count; ++step) {
                    // The second "+ count" is needed because C++ gives a negative remainder for a
                    // negative number. With 5 items and from 0, step 1 gives (-1 + 5) % 5 = 4, the
                    // bottom item; step 5 comes back to the opener itself.
                    const int index = ((from - step) % count + count) % count;
                    auto* item = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, parentBar->GetButton(index));
                    // An empty rectangle marks an item that has no place in the bar at present, so
                    // it is passed over like separators and disabled items.
                    if (item && !item->IsSeparator() && !(item->m_nStyle & DARA_TBBS_DISABLED) &&
                        !item->m_rect.IsRectEmpty()) {
                        parentBar->HighlightItem(index);
                        break;
                    }
                }
            }
        } else if (toolbar && toolbar->GetSafeHwnd()) {
            toolbar->OpenPreviousMenu();
        } else if (m_pParentBtn && m_pParentBtn->IsPopupOpen()) {
            CloseMenu(FALSE);
        }
        return;
    }
    case VK_RIGHT: {
        // s_animationType is shared by all popups. It is set to none so that a sub-menu opened by
        // key appears without animation, and it must be put back at the end of this case; a return
        // added in between would leave animation off everywhere.
        const int saved = s_animationType;
        s_animationType = GetEffectiveAnimationType();
        const int effective = s_animationType;
        s_animationType = DARA_ANIMATION_NONE;
        CDARAToolbarMenuButton* item = GetSelItem();
        BOOL opened = FALSE;
        if (item && (item->m_nID == DARA_MENU_SUBMENU_ID || item->m_nID == 0 || item->IsEmptyMenuAllowed())) {
            // A sub-menu that is already open counts as opened, so the key moves into it rather
            // than on to the next menu.
            if (item->IsPopupOpen()) {
                opened = TRUE;
            } else {
                m_wndMenuBar.StartPopupMenuTimer(nullptr);
                opened = item->OpenPopupMenu(&m_wndMenuBar);
            }
            // The selection is checked again because opening the sub-menu may have changed it.
            // VK_HOME then runs through the sub-menu's own OnKeyDown, which hands it to that
            // menu's bar.
            if (opened && item == GetSelItem()) {
                if (CDARAPopupMenu* popup = item->GetPopupMenu())
                    popup->SendMessage(WM_KEYDOWN, VK_HOME);
            }
        }
        if (!opened) {
            CDARAToolBar* toolbar = GetParentToolBar();
            // With nothing to open, a popup that hangs from an ordinary toolbar moves on to that
            // toolbar's next menu, while a sub-menu passes the key to its parent popup.
            if (toolbar && !DYNAMIC_DOWNCAST(CDARAPopupMenuBar, toolbar)) {
                toolbar->OpenNextMenu();
            } else if (CDARAPopupMenu* parent = GetParentPopupMenu()) {
                // The parent swaps the arrows again in its own OnKeyDown, so a right-to-left menu
                // has to send VK_LEFT for the parent to end up with VK_RIGHT.
                parent->SendMessage(WM_KEYDOWN, m_bRTL ? VK_LEFT : VK_RIGHT);
            }
        }
        // The setting this resolved to is kept: a system setting stays the
        // system setting rather than the type it stood for just now.
        s_animationType = saved == DARA_ANIMATION_SYSTEM ? DARA_ANIMATION_SYSTEM : effective;
        return;
    }
    case VK_DOWN:
        // Ctrl+Down expands a menu that still hides commands. Once all are shown it falls through
        // and acts as a plain Down. GetKeyState is negative while the key is held.
        if (::GetKeyState(VK_CONTROL) < 0 && !m_wndMenuBar.AreAllCommandsShown()) {
            ShowAllCommands();
            return;
        }
        [[fallthrough]];
    case VK_UP:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
        // Page keys belong to list mode. In an ordinary menu they leave the switch and are offered
        // to the bar at the end of the method, then to the base class.
        if ((nChar == VK_PRIOR || nChar == VK_NEXT) && !m_bListMode)
            break;
        if (!CDARAToolBar::s_bCustomizing)
            m_wndMenuBar.OnKey(nChar);
        // The key may have put the highlight on a row outside the visible part, so this must run
        // after the bar has handled the key.
        EnsureHighlightVisible();
        if (m_bListMode)
            OnHighlightChanged(m_wndMenuBar.GetHotIndex());
        return;
    case VK_RETURN:
        if (!CDARAToolBar::s_bCustomizing)
            m_wndMenuBar.OnKey(nChar);
        return;
    default:
        break;
    }
    // The bar has first call on a key not dealt with above; the frame sees it just when the bar
    // returns FALSE.
    if (!m_wndMenuBar.OnKey(nChar))
        CMiniFrameWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

// Catches mouse moves over the scroll buttons before they are dispatched, because the message may
// be addressed to another window although the buttons belong to this frame.
BOOL CDARAPopupMenu::PreTranslateMessage(MSG* pMsg)
{
    if (m_wndToolTip.GetSafeHwnd())
        m_wndToolTip.RelayEvent(pMsg);
    // The sum of the two negated tests is non-zero when at least one scroll button has a
    // rectangle, so it works as an "or" and binds tighter than the && before it.
    if (pMsg->message == WM_MOUSEMOVE && m_bScrollable && !m_rectScrollUp.IsRectEmpty() + !m_rectScrollDn.IsRectEmpty()) {
        CPoint point(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
        ::MapWindowPoints(pMsg->hwnd, m_hWnd, &point, 1);
        if (m_rectScrollUp.PtInRect(point) || m_rectScrollDn.PtInRect(point)) {
            // The point has been mapped from the receiving window's client area to this one's, as
            // OnMouseMove expects. Returning TRUE keeps the message from being dispatched a second
            // time.
            OnMouseMove(static_cast<UINT>(pMsg->wParam), point);
            return TRUE;
        }
    }
    return CMiniFrameWnd::PreTranslateMessage(pMsg);
}

BOOL CDARAPopupMenu::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && m_wndToolTip.GetSafeHwnd() && header->hwndFrom == m_wndToolTip.GetSafeHwnd()) {
        // The tooltip drives the look of the tear-off caption: it is drawn active when the tip
        // shows and normal when the tip goes. The notification still continues to the base class.
        if (header->code == TTN_SHOW || header->code == TTN_POP) {
            m_bIsTearOffCaptionActive = header->code == TTN_SHOW;
            InvalidateRect(&m_rectTearOffCaption);
            UpdateWindow();
        }
    }
    return CMiniFrameWnd::OnNotify(wParam, lParam, pResult);
}

// ---- scrolling ----

BOOL CDARAPopupMenu::CanScrollUp()
{
    // The offset counts the rows scrolled off the top, so 0 means that the first row is in view.
    return m_wndMenuBar.GetOffset() > 0;
}

BOOL CDARAPopupMenu::CanScrollDown()
{
    const int count = m_wndMenuBar.GetCount();
    if (count == 0)
        return FALSE;
    // The last item reaches below the visible part of the bar.
    CDARAToolbarButton* last = m_wndMenuBar.GetButton(count - 1);
    // Item rectangles already include the scroll offset, so AdjustLocations has to run after
    // SetOffset before this is asked. With the last item ending at 220 and a visible height of 200
    // there is more to scroll; ending at exactly 200 there is not.
    return last->m_rect.bottom > m_nMenuBarHeight;
}

// Gives the bar what is left of the client area after shadow, border, logo, tear-off caption,
// resize bar and scroll controls are taken off. It returns TRUE when a scroll button appeared,
// went or moved. Without bForce and without such a change the bar keeps its rectangle and just
// lays out its items again.
BOOL CDARAPopupMenu::PlaceMenuBar(BOOL bForce)
{
    CDARAPopupMenuBar& bar = *GetMenuBar();
    if (!bar.GetSafeHwnd())
        return FALSE;
    CRect area;
    GetClientRect(&area);
    // The shadow strip is part of the window except while customizing, the same condition under
    // which RecalcLayout adds it to the window size. The two must agree or the bar is misplaced by
    // the shadow's depth.
    if (!CDARAToolBar::s_bCustomizing) {
        area.right -= m_iShadowSize;
        area.bottom -= m_iShadowSize;
    }
    const int b = GetBorderSize();
    area.DeflateRect(b, b);
    // The logo strip is at the left for location 0, the right for 1, the top for 2 and the bottom
    // for anything else. HitTest uses the same coding.
    if (m_iLogoWidth > 0) {
        switch (m_nLogoLocation) {
        case 0:
            area.left += m_iLogoWidth;
            break;
        case 1:
            area.right -= m_iLogoWidth;
            break;
        case 2:
            area.top += m_iLogoWidth;
            break;
        default:
            area.bottom -= m_iLogoWidth;
            break;
        }
    }
    area.top += m_rectTearOffCaption.Height();
    if (m_bIsResizeBarOnTop)
        area.top += m_rectResize.Height();
    else
        area.bottom -= m_rectResize.Height();

    const CRect oldUp = m_rectScrollUp, oldDown = m_rectScrollDn;
    m_rectScrollUp.SetRectEmpty();
    m_rectScrollDn.SetRectEmpty();
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    // A menu that now fits loses both buttons, so the repeat timer and the scroll mode are cleared
    // with them. While an animation is still running the bar is placed without being redrawn.
    if (!m_bScrollable) {
        if (m_bAnimates && !m_bAnimationIsDone)
            flags |= SWP_NOREDRAW;
        KillTimer(kPopupMenuInputScrollTimer);
        m_iScrollMode = 0;
    } else if (m_bListMode) {
        area.right -= ::GetSystemMetrics(SM_CXVSCROLL);
    } else {
        // The up button is taken off first, since it shortens the space against which
        // CanScrollDown then measures the last item.
        if (CanScrollUp()) {
            m_rectScrollUp = CRect(area.left, area.top, area.right, area.top + m_iScrollBtnHeight);
            area.top = m_rectScrollUp.bottom;
        }
        // Whether the items reach below what is left for them.
        m_nMenuBarHeight = area.Height();
        // The bar ends one border width above the down button. With the area from 10 to 210, a
        // button 12 high and a border of 2, the button covers 198 to 210 and the bar stops at 196.
        if (CanScrollDown()) {
            m_rectScrollDn = CRect(area.left, area.bottom - m_iScrollBtnHeight, area.right, area.bottom);
            area.bottom -= m_iScrollBtnHeight + b;
        }
    }
    const BOOL changed = oldUp != m_rectScrollUp || oldDown != m_rectScrollDn;
    if (!bForce && !changed) {
        bar.AdjustLocations();
        bar.Invalidate();
    } else {
        bar.SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(), flags);
        m_nMenuBarHeight = area.Height();
    }
    // Both the old and the new rectangle are invalidated, so that a button that went is wiped and
    // one that came is drawn.
    if (oldUp != m_rectScrollUp) {
        InvalidateRect(&oldUp);
        InvalidateRect(&m_rectScrollUp);
    }
    if (oldDown != m_rectScrollDn) {
        InvalidateRect(&oldDown);
        InvalidateRect(&m_rectScrollDn);
    }
    if (changed)
        UpdateWindow();
    return changed;
}

// Positive counts scroll down, negative ones up. It stops early at either end and returns TRUE if
// at least one row moved: ScrollBy(-3) at offset 2 moves two rows and returns TRUE.
BOOL CDARAPopupMenu::ScrollBy(int nRows)
{
    // One row at a time: each step may bring a scroll button and change
    // how much of the bar is visible.
    BOOL moved = FALSE;
    for (int step = 0; step < std::abs(nRows); ++step) {
        const int offset = m_wndMenuBar.GetOffset();
        if (nRows > 0 ? !CanScrollDown() : offset == 0)
            break;
        m_wndMenuBar.SetOffset(offset + (nRows > 0 ? 1 : -1));
        m_wndMenuBar.AdjustLocations();
        m_wndMenuBar.Invalidate();
        // When a button comes or goes, the first call just resizes the bar. The second normally
        // finds nothing more to change and so takes the branch that lays the items out in the new
        // space.
        if (PlaceMenuBar(FALSE))
            PlaceMenuBar(FALSE);
        moved = TRUE;
    }
    if (moved && m_bListMode && m_wndScrollBarVert.GetSafeHwnd())
        m_wndScrollBarVert.SetScrollPos(m_wndMenuBar.GetOffset(), TRUE);
    return moved;
}

// Scrolls as far as needed to bring the highlighted item into view, then refreshes the scroll
// buttons or the scroll bar. It does nothing when the menu fits or no item is highlighted.
void CDARAPopupMenu::EnsureHighlightVisible()
{
    if (!m_bScrollable)
        return;
    CDARAToolbarButton* item = m_wndMenuBar.GetButton(m_wndMenuBar.GetHotIndex());
    if (!item)
        return;
    CRect client;
    m_wndMenuBar.GetClientRect(&client);
    // At least 1, because the row height is a divisor below.
    const int row = (std::max)(1, m_wndMenuBar.GetRowHeight());
    int offset = m_wndMenuBar.GetOffset();
    // Division drops the part row, so one extra row is added in the direction of travel. With rows
    // of 20 and an item top at -30, the change is -1 - 1 = -2 rows; an item that ends 30 below the
    // edge gives 1 + 1 = 2.
    if (item->m_rect.top < client.top)
        offset += (item->m_rect.top - client.top) / row - 1;
    else if (item->m_rect.bottom > client.bottom)
        offset += (item->m_rect.bottom - client.bottom) / row + 1;
    // The highest offset worth having. With 30 items, a menu 200 high and rows of 20 it is 30 - 10
    // + 1 = 21. For 5 items it comes to -4, which the clamp below turns into 0.
    const int maximum = m_wndMenuBar.GetCount() - m_FinalSize.cy / row + 1;
    offset = (std::max)(0, (std::min)(offset, (std::max)(0, maximum)));
    if (offset != m_wndMenuBar.GetOffset()) {
        m_wndMenuBar.SetOffset(offset);
        m_wndMenuBar.AdjustLocations();
        m_wndMenuBar.Invalidate();
    }
    const BOOL changed = PlaceMenuBar(FALSE);
    if (m_bListMode && m_wndScrollBarVert.GetSafeHwnd())
        m_wndScrollBarVert.SetScrollPos(offset, TRUE);
    else if (changed)
        PlaceMenuBar(FALSE);
}

// Creates the list's scroll bar on the first call and moves it on later ones, then sets its range
// in rows, the unit of the bar's offset. The strip it takes at the right is the width that
// PlaceMenuBar leaves free in list mode.
void CDARAPopupMenu::UpdateScrollBar()
{
    if (!m_bListMode || !m_bScrollable)
        return;
    CRect area;
    GetClientRect(&area);
    if (!CDARAToolBar::s_bCustomizing) {
        area.right -= m_iShadowSize;
        area.bottom -= m_iShadowSize;
    }
    area.DeflateRect(GetBorderSize(), GetBorderSize());
    area.top += m_rectTearOffCaption.Height();
    if (m_bIsResizeBarOnTop)
        area.top += m_rectResize.Height();
    else
        area.bottom -= m_rectResize.Height();
    area.left = area.right - ::GetSystemMetrics(SM_CXVSCROLL);
    if (m_wndScrollBarVert.GetSafeHwnd())
        m_wndScrollBarVert.SetWindowPos(nullptr, area.left, area.top, area.Width(), area.Height(),
                                        SWP_NOZORDER | SWP_NOACTIVATE);
    else
        m_wndScrollBarVert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, area, this, 1);
    const int row = m_wndMenuBar.GetRowHeight();
    const int count = m_wndMenuBar.GetCount();
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE;
    if (count > 0 && row > 0) {
        // With a page of 1 the thumb can reach nMax itself; a larger page would lower the highest
        // position that Windows allows.
        info.nPage = 1;
        info.nMin = 0;
        // Rows that do not fit, plus one. With 30 rows of 20 and 200 visible this is (600 - 200) /
        // 20 + 1 = 21. The rows per page set next become the page step in OnVScroll.
        info.nMax = (row * count - m_nMenuBarHeight) / row + 1;
        m_wndMenuBar.m_nRowsPerPage = m_nMenuBarHeight / row;
    } else {
        m_wndMenuBar.m_nRowsPerPage = 0;
    }
    m_wndScrollBarVert.SetScrollInfo(&info, TRUE);
    // With no items the range stays 0 from the zeroed structure, and with few items nMax can be
    // negative. Both cases disable the arrows.
    m_wndScrollBarVert.EnableScrollBar(info.nMax < 1 ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
    m_wndScrollBarVert.EnableWindow(TRUE);
}

void CDARAPopupMenu::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // A null pointer means the message came from the window's own scroll bar, not from the list's
    // control, so it goes to the base class.
    if (!pScrollBar || pScrollBar->GetSafeHwnd() != m_wndScrollBarVert.GetSafeHwnd()) {
        CMiniFrameWnd::OnVScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    m_wndScrollBarVert.GetScrollInfo(&info);
    int offset = m_wndMenuBar.GetOffset();
    const int page = (std::max)(1, m_wndMenuBar.m_nRowsPerPage);
    // FALSE means a code that asks for no movement, such as SB_ENDSCROLL. The page step is held to
    // at least 1 so that a page click still moves a bar with no full row visible.
    if (!ScrollTarget(nSBCode, offset, 1, page, info.nMax, static_cast<int>(nPos), offset))
        return;
    if (offset == m_wndMenuBar.GetOffset())
        return;
    m_wndMenuBar.SetOffset(offset);
    m_wndMenuBar.AdjustLocations();
    m_wndMenuBar.Invalidate();
    m_wndScrollBarVert.SetScrollPos(offset, TRUE);
    PlaceMenuBar(FALSE);
}

// Turns a scroll code into a position, in whatever unit the caller uses for all the numbers. A
// code it does not handle returns FALSE and leaves nTarget untouched. From position 5 with a page
// of 10, SB_PAGEUP gives -5, which is clamped to 0.
BOOL CDARAPopupMenu::ScrollTarget(UINT nSBCode, int nCurrent, int nLine, int nPage, int nMax, int nThumb,
                                  int& nTarget)
{
    switch (nSBCode) {
    case SB_LINEUP:
        nTarget = nCurrent - nLine;
        break;
    case SB_LINEDOWN:
        nTarget = nCurrent + nLine;
        break;
    case SB_PAGEUP:
        nTarget = nCurrent - nPage;
        break;
    case SB_PAGEDOWN:
        nTarget = nCurrent + nPage;
        break;
    case SB_TOP:
        nTarget = 0;
        break;
    case SB_BOTTOM:
        nTarget = nMax;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        nTarget = nThumb;
        break;
    default:
        return FALSE;
    }
    // The lower bound is applied last, so a negative nMax gives 0 and not a negative position.
    nTarget = (std::max)(0, (std::min)(nTarget, nMax));
    return TRUE;
}

BOOL CDARAPopupMenu::OnMouseWheel(UINT /*nFlags*/, short zDelta, CPoint /*pt*/)
{
    // Every too-tall popup scrolls with the wheel, tracked or not.
    if (!m_bScrollable)
        return TRUE;
    // A delta below one notch still counts as one step, so fine-grained wheels scroll too: 40
    // gives 1 step and 240 gives 2.
    const int steps = (std::max)(1, std::abs(zDelta) / WHEEL_DELTA);
    for (int i = 0; i < steps; ++i) {
        // List mode goes through OnVScroll by message, which keeps thumb and offset together;
        // otherwise ScrollBy moves the rows directly.
        if (m_bListMode && m_wndScrollBarVert.GetSafeHwnd())
            SendMessage(WM_VSCROLL, zDelta < 0 ? SB_LINEDOWN : SB_LINEUP,
                        reinterpret_cast<LPARAM>(m_wndScrollBarVert.GetSafeHwnd()));
        else
            ScrollBy(zDelta < 0 ? 1 : -1);
    }
    return TRUE;
}

// Starts the repeated scrolling when the pointer reaches a button that still has rows to bring in.
// The mode is -1 for up, 1 for down and 0 for none.
void CDARAPopupMenu::UpdateScrollButtonsHot(CPoint point)
{
    int mode = 0;
    if (m_rectScrollUp.PtInRect(point) && CanScrollUp())
        mode = -1;
    else if (m_rectScrollDn.PtInRect(point) && CanScrollDown())
        mode = 1;
    // Setting the timer again would restart its period, so an unchanged mode leaves it alone.
    if (mode == m_iScrollMode)
        return;
    m_iScrollMode = mode;
    InvalidateRect(mode < 0 ? &m_rectScrollUp : &m_rectScrollDn);
    if (mode != 0)
        SetTimer(kPopupMenuInputScrollTimer, kScrollPeriod, nullptr);
}

// Moves one row a tick while the pointer stays on the active button and rows remain. Otherwise it
// falls through to the end, stops the timer and resets the mode, which lets OnMouseMove start
// scrolling again.
void CDARAPopupMenu::OnScrollTimer()
{
    // An open sub-menu is cancelled first, since its opener is about to move away from under it.
    if (CDARAToolbarMenuButton* item = GetSelItem(); item && item->IsPopupOpen())
        item->OnCancelMode();
    // The real cursor position is read because the pointer can leave the button without this
    // window getting a mouse move.
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    if (m_iScrollMode < 0 && m_rectScrollUp.PtInRect(cursor)) {
        ScrollBy(-1);
        if (CanScrollUp())
            return;
    } else if (m_iScrollMode > 0 && m_rectScrollDn.PtInRect(cursor)) {
        ScrollBy(1);
        if (CanScrollDown())
            return;
    }
    KillTimer(kPopupMenuInputScrollTimer);
    m_iScrollMode = 0;
    InvalidateRect(&m_rectScrollUp);
    InvalidateRect(&m_rectScrollDn);
}

void CDARAPopupMenu::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bTearOffTracking) {
        if (m_rectTearOffCaption.PtInRect(point))
            return;
        // Capture and flag are cleared before TearOff, which starts its own mouse tracking. With
        // the flag still set, a mouse move arriving meanwhile would tear the menu off a second
        // time.
        ReleaseCapture();
        m_bTearOffTracking = FALSE;
        TearOff(point);
        return;
    }
    CMiniFrameWnd::OnMouseMove(nFlags, point);
    // Once scrolling runs, OnScrollTimer decides when it ends, so moves are ignored until the mode
    // is back to 0.
    if (m_bScrollable && m_iScrollMode == 0)
        UpdateScrollButtonsHot(point);
}

void CDARAPopupMenu::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A press on the caption just arms the tear-off; OnMouseMove carries it out when the pointer
    // leaves the caption. Capture is needed to hear of that move outside the window.
    if (m_rectTearOffCaption.PtInRect(point) && !CDARAToolBar::s_bCustomizing) {
        m_bIsTearOffCaptionActive = TRUE;
        InvalidateRect(&m_rectTearOffCaption);
        m_bTearOffTracking = TRUE;
        SetCapture();
        return;
    }
    CMiniFrameWnd::OnLButtonDown(nFlags, point);
}

void CDARAPopupMenu::OnLButtonUp(UINT nFlags, CPoint point)
{
    // The button came up before the pointer left the caption, so the tear-off is called off and
    // the caption returns to its normal look.
    if (m_bTearOffTracking) {
        m_bTearOffTracking = FALSE;
        ReleaseCapture();
        m_bIsTearOffCaptionActive = FALSE;
        InvalidateRect(&m_rectTearOffCaption);
    }
    CMiniFrameWnd::OnLButtonUp(nFlags, point);
}

BOOL CDARAPopupMenu::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    // A menu without a tear-off caption has an empty rectangle here, which contains no point, so
    // it falls to the base class.
    if (m_rectTearOffCaption.PtInRect(cursor)) {
        CDARAGlobals& g = DARAGlobals();
        if (!g.m_hcurSizeAll)
            g.m_hcurSizeAll = ::LoadCursorW(nullptr, IDC_SIZEALL);
        ::SetCursor(g.m_hcurSizeAll);
        return TRUE;
    }
    return CMiniFrameWnd::OnSetCursor(pWnd, nHitTest, message);
}

// The order of the tests settles overlaps: the logo is tested before the shadow beside it, and the
// right shadow wins the corner it shares with the bottom one.
int CDARAPopupMenu::HitTest(CPoint ptScreen) const
{
    CPoint point = ptScreen;
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point))
        return DARA_POPUP_HIT_OUTSIDE;
    if (m_iLogoWidth > 0) {
        CRect logo = client;
        switch (m_nLogoLocation) {
        case 0:
            logo.right = logo.left + m_iLogoWidth + GetBorderSize();
            break;
        case 1:
            // The logo strip takes in its border and, on this side, the shadow. In a client area
            // 200 wide with shadow 4, logo 20 and border 2 it starts at 174.
            logo.left = logo.right - m_iShadowSize - m_iLogoWidth - GetBorderSize();
            break;
        case 2:
            logo.bottom = logo.top + m_iLogoWidth + GetBorderSize();
            break;
        default:
            logo.top = logo.bottom - m_iShadowSize - m_iLogoWidth - GetBorderSize();
            break;
        }
        if (logo.PtInRect(point))
            return DARA_POPUP_HIT_LOGO;
    }
    if (point.x > client.right - m_iShadowSize)
        return DARA_POPUP_HIT_SHADOW_RIGHT;
    if (point.y > client.bottom - m_iShadowSize)
        return DARA_POPUP_HIT_SHADOW_BOTTOM;
    if (m_rectTearOffCaption.PtInRect(point))
        return DARA_POPUP_HIT_TEAROFF;
    return DARA_POPUP_HIT_CLIENT;
}

// ---- resizing ----

void CDARAPopupMenu::EnableResize(CSize sizeMinResize)
{
    m_bResizable = sizeMinResize.cx != 0 || sizeMinResize.cy != 0;
    m_sizeMinResize = sizeMinResize;
    // The least height includes the resize bar, 12 high when the width can change too and 9 when
    // it cannot. RecalcLayout uses the same two numbers, so they must change together. A minimum
    // of 100 by 50 is stored as 100 by 62.
    if (m_bResizable)
        m_sizeMinResize.cy += sizeMinResize.cx > 0 ? 12 : 9;
    else
        m_sizeMinResize.cy = 0;
}

// A least width of 0 marks a menu that resizes in height alone: OnNcHitTest then offers the whole
// bar as an edge and TrackResize keeps the width. A minimum of 0 or less turns resizing off.
void CDARAPopupMenu::EnableVertResize(int nMinResize)
{
    m_bResizable = nMinResize > 0;
    m_sizeMinResize = CSize(0, nMinResize);
}

LRESULT CDARAPopupMenu::OnNcHitTest(CPoint point)
{
    if (m_bResizable && !m_rectResize.IsRectEmpty()) {
        CPoint client = point;
        ScreenToClient(&client);
        if (m_rectResize.PtInRect(client)) {
            // With a variable width just the square at the bar's right end is a grip; the rest of
            // the bar goes on to the base class.
            if (m_sizeMinResize.cx > 0) {
                const int side = m_rectResize.Height();
                CRect corner(m_rectResize.right - side, m_rectResize.top, m_rectResize.right, m_rectResize.bottom);
                if (corner.PtInRect(client)) {
                    if (m_bIsResizeBarOnTop)
                        return m_bRTL ? HTTOPLEFT : HTTOPRIGHT;
                    return m_bRTL ? HTBOTTOMLEFT : HTBOTTOMRIGHT;
                }
            } else {
                return m_bIsResizeBarOnTop ? HTTOP : HTBOTTOM;
            }
        }
    }
    return CMiniFrameWnd::OnNcHitTest(point);
}

void CDARAPopupMenu::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    const BOOL top = nHitTest == HTTOP || nHitTest == HTTOPLEFT || nHitTest == HTTOPRIGHT;
    const BOOL bottom = nHitTest == HTBOTTOM || nHitTest == HTBOTTOMLEFT || nHitTest == HTBOTTOMRIGHT;
    // The hit edge has to be the one that carries the resize bar. It is then dragged by the loop
    // in TrackResize instead of the system's own sizing.
    if ((top && m_bIsResizeBarOnTop) || (bottom && !m_bIsResizeBarOnTop)) {
        TrackResize();
        return;
    }
    CMiniFrameWnd::OnNcLButtonDown(nHitTest, point);
}

// Runs its own message loop until the button comes up or capture is lost. It returns TRUE just for
// a release of the button; WM_QUIT, lost capture or capture held by another window give FALSE.
BOOL CDARAPopupMenu::TrackResize()
{
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
        ::DispatchMessageW(&msg);
    if (::GetCapture() && ::GetCapture() != m_hWnd)
        return FALSE;
    SetCapture();
    CRect window;
    GetWindowRect(&window);
    // The bar this popup shows (a derived popup may show its own).
    CDARAPopupMenuBar& bar = *GetMenuBar();
    // RecalcLayout reads this flag to take m_sizeCurrent as the size in place of the one the bar
    // asks for.
    m_bResizeTracking = TRUE;
    bar.m_bResizeTracking = TRUE;
    // The shadow is laid out as 0 deep during the drag and its depth restored afterwards, so the
    // layouts in the loop leave no strip for it.
    const int shadow = m_iShadowSize;
    m_iShadowSize = 0;
    const BOOL shadowWindow = m_pWndShadow && m_pWndShadow->GetSafeHwnd() && m_pWndShadow->IsWindowVisible();
    if (shadowWindow)
        m_pWndShadow->ShowWindow(SW_HIDE);
    const int b = GetBorderSize();
    // A dispatched message can destroy the popup, so the loop and the check after it use this copy
    // of the handle and not the member.
    const HWND self = m_hWnd;
    BOOL changed = FALSE;
    BOOL done = FALSE;
    while (!done && ::GetCapture() == self) {
        // WM_QUIT is posted again so that the outer message loop also sees it and ends.
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        switch (msg.message) {
        case WM_MOUSEMOVE: {
            CPoint cursor;
            ::GetCursorPos(&cursor);
            // Measured from the edge that stays put, as it was when the drag began. With the left
            // edge at 100, the cursor at 300, border 2 and shadow 4 the width is 200 + 4 + 4 =
            // 208.
            const long dragged = (m_bRTL ? window.right - cursor.x : cursor.x - window.left) + 2 * b + shadow;
            const long minWidth = m_sizeMinResize.cx;
            const long width = minWidth > 0 ? (dragged > minWidth ? dragged : minWidth) : window.Width() - shadow;
            long height = m_bIsResizeBarOnTop ? window.bottom - cursor.y : cursor.y - window.top;
            if (height < m_sizeMinResize.cy)
                height = m_sizeMinResize.cy;
            if (CSize(width, height) == m_sizeCurrent)
                break;
            m_sizeCurrent = CSize(width, height);
            // Dragged by its top bar the popup grows upwards: its top goes to the
            // cursor less the bar, so the bottom edge stays where it was.
            if (m_bIsResizeBarOnTop && height > m_sizeMinResize.cy)
                m_ptLocation.y = m_rectResize.top + cursor.y - m_rectResize.bottom - b - 1;
            RecalcLayout();
            bar.AdjustLocations();
            if (m_bListMode && m_wndScrollBarVert.GetSafeHwnd())
                m_wndScrollBarVert.SetScrollPos(m_wndMenuBar.GetOffset());
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
            FitShadowToParent();
            // Makes later layouts keep the user's size after the tracking flag is cleared.
            m_bWasResized = TRUE;
            changed = TRUE;
            break;
        }
        case WM_LBUTTONUP:
            done = TRUE;
            break;
        default:
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
            break;
        }
    }
    // Members may be touched again just if the window outlived the loop. The shadow bitmaps were
    // made for the old size, so they are dropped before the last layout, which runs with the
    // shadow's depth restored.
    if (::IsWindow(self)) {
        m_iShadowSize = shadow;
        if (changed) {
            m_bmpShadowRight.DeleteObject();
            m_bmpShadowBottom.DeleteObject();
            RecalcLayout();
            FitShadowToParent();
            SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        }
        if (shadowWindow && m_pWndShadow && m_pWndShadow->GetSafeHwnd()) {
            m_pWndShadow->Reposition();  // shows it again at the new size
        }
        if (::GetCapture() == self)
            ::ReleaseCapture();
        m_bResizeTracking = FALSE;
        bar.m_bResizeTracking = FALSE;
    }
    return done;
}

void CDARAPopupMenu::RefreshLayout()
{
    CDARAPopupMenuBar& bar = *GetMenuBar();
    const BOOL tracking = m_bResizeTracking;
    const BOOL barTracking = bar.m_bResizeTracking;
    m_bResizeTracking = TRUE;
    bar.m_bResizeTracking = TRUE;
    bar.AdjustLocations();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    FitShadowToParent();
    // The earlier values are put back, not simply FALSE, so a call made during a drag does not end
    // the tracking state.
    m_bResizeTracking = tracking;
    bar.m_bResizeTracking = barTracking;
}

// ---- tearing off ----

CDARAToolBar* CDARAPopupMenu::CreateTearOffBar(CFrameWnd* pWndMain, UINT uiID, LPCTSTR lpszName)
{
    // On success the new bar belongs to the caller; on failure nothing is left behind and nullptr
    // is returned.
    if (!m_hMenu || !pWndMain)
        return nullptr;
    auto* bar = new CDARAToolBar;
    if (!bar->Create(pWndMain, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_HIDE_INPLACE |
                                   CBRS_GRIPPER,
                     uiID)) {
        delete bar;
        return nullptr;
    }
    bar->SetWindowText(lpszName);
    const int count = ::GetMenuItemCount(m_hMenu);
    for (int i = 0; i < count; ++i) {
        CString text = DARAGetMenuItemText(m_hMenu, i);
        // Windows gives 0 for a separator and (UINT)-1 for an item with a sub-menu. The sub-menu
        // branch must therefore come before the "id > 0xFEFF" test, which would otherwise drop
        // such items.
        const UINT id = ::GetMenuItemID(m_hMenu, i);
        if (id == 0) {
            // A separator at the very end would divide nothing, so it is left out.
            if (i != count - 1)
                bar->InsertSeparator();
            continue;
        }
        if ((id >= 57616 && id <= 57631) || (id >= 0xF000 && id < 0xF1F0))
            continue;
        if (HMENU sub = ::GetSubMenu(m_hMenu, i)) {
            UINT tearOff = 0;
            if (DARAGetTearOffMenuManager())
                tearOff = CDARATearOffMenuManager::ParseTearOffId(text);
            // The shortcut after the tab is cut off for the button: "Open\tCtrl+O" becomes "Open".
            // This comes after ParseTearOffId, which gets the uncut text.
            const int tab = text.Find(L'\t');
            if (tab >= 0)
                text = text.Left(tab);
            auto* button = new CDARAToolbarMenuButton(DARA_MENU_SUBMENU_ID, sub, -1, text);
            button->SetTearOffId(tearOff);
            button->m_bText = TRUE;
            bar->InsertButton(button);
            continue;
        }
        CDARAUserToolsManager* tools = DARAGetUserToolsManager();
        if (id > 0xFEFF || (id >= 57872 && id <= 57887) || (tools && tools->m_uiPlaceholderID == id))
            continue;
        auto* button = new CDARAToolbarButton(id, CDARAToolBar::GetDefaultImage(id), text);
        // A command with an image shows as image alone; one without, for which the index is
        // negative, shows its text.
        button->m_bText = button->GetImage() < 0;
        bar->InsertButton(button);
    }
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    // A palette comes off as the grid it showed, and floats as one.
    if (m_pParentBtn && m_pParentBtn->IsMenuPaletteMode()) {
        const int rows = m_pParentBtn->GetPaletteRows() > 0 ? m_pParentBtn->GetPaletteRows() : 1;
        // One column more than the whole-number division gives makes room for a part-filled one.
        // With 12 buttons in 3 rows and columns 23 wide the length is 23 * (4 + 1) = 115.
        const int length = bar->GetColumnWidth() * (bar->GetCount() / rows + 1);
        bar->SizeToolBar(length);
        bar->SetFloatingLength(length);
    }
    return bar;
}

// Reuses the toolbar already torn off under this id or builds one, floats it at the pointer and
// hands it the mouse. The point comes in client coordinates. TRUE means that StartTearOff returned
// 1.
BOOL CDARAPopupMenu::TearOff(CPoint point)
{
    if (!m_pParentBtn || !m_pParentBtn->IsTearOffMenu())
        return FALSE;
    // The active in-place frame, else the top-level one.
    CFrameWnd* frame = CDARAPopupMenu::GetOwnerFrame(this);
    auto* sdi = DYNAMIC_DOWNCAST(CDARAFrameWnd, frame);
    auto* mdi = DYNAMIC_DOWNCAST(CDARAMDIFrameWnd, frame);
    auto* inPlace = DYNAMIC_DOWNCAST(CDARAOleIPFrameWnd, frame);
    auto* docInPlace = DYNAMIC_DOWNCAST(CDARAOleDocIPFrameWnd, frame);
    CDARAFrameImpl* impl = sdi          ? &sdi->GetFrameImpl()
                           : mdi        ? &mdi->GetFrameImpl()
                           : inPlace    ? &inPlace->GetFrameImpl()
                           : docInPlace ? &docInPlace->GetFrameImpl()
                                        : nullptr;
    // The frame has to be one of the four kinds tried above. This is settled before a bar is
    // created, so there is nothing to undo.
    if (!impl)
        return FALSE;
    ClientToScreen(&point);
    const UINT id = m_pParentBtn->GetTearOffId();
    CDARAToolBar* bar = nullptr;
    BOOL created = FALSE;
    for (POSITION pos = impl->GetTearOffToolbars().GetHeadPosition(); pos && !bar;) {
        auto* candidate = static_cast<CDARAToolBar*>(impl->GetTearOffToolbars().GetNext(pos));
        if (candidate->GetSafeHwnd() && static_cast<UINT>(candidate->GetDlgCtrlID()) == id)
            bar = candidate;
    }
    if (!bar) {
        // The name becomes the bar's title, where a mnemonic mark would show: "&File" becomes
        // "File".
        CString name = m_pParentBtn->m_strText;
        name.Remove(L'&');
        bar = CreateTearOffBar(frame, id, name);
        if (!bar)
            return FALSE;
        // The bar is registered before the frame is asked, so a refusal has to take it off the
        // list again before it is destroyed and deleted, or the list would keep a dangling
        // pointer.
        impl->AddTearOffToolbar(bar);
        const BOOL accepted = sdi       ? sdi->OnTearOffMenu(this, bar)
                              : mdi     ? mdi->OnTearOffMenu(this, bar)
                              : inPlace ? inPlace->OnTearOffMenu(this, bar)
                                        : docInPlace->OnTearOffMenu(this, bar);
        if (!accepted) {
            impl->RemoveTearOffToolbar(bar);
            bar->DestroyWindow();
            delete bar;
            return FALSE;
        }
        bar->OnUpdateCmdUI(frame, TRUE);
        bar->EnableDocking(CBRS_ALIGN_ANY);
        created = TRUE;
    }
    // The bar floats in its own mini frame at the pointer; a bar torn off
    // before is shown and moved there.
    const CSize size = bar->CalcSize(FALSE);
    CDARAMiniFrameWnd* mini = bar->GetParentMiniFrame(TRUE);
    if (mini) {
        mini->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        mini->ShowWindow(SW_SHOWNA);
        bar->ShowWindow(SW_SHOWNA);
    } else {
        // Without a mini frame the bar is floated, and the frame it then has is looked up afresh
        // for the tracking below.
        bar->FloatControlBar(CRect(point, size), DM_SHOW);
        mini = bar->GetParentMiniFrame(TRUE);
    }
    if (created)
        bar->AdjustLayout();
    frame->RecalcLayout();
    if (!mini)
        return FALSE;
    // The torn-off bar follows the mouse until the button comes up.
    return mini->StartTearOff(this) == 1;
}
