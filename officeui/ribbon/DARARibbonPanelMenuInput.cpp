// The ribbon popup's timed input: menus of its elements that open and close
// after the menu delay as the pointer moves, elements that repeat while the
// button is held, and the scrolling of a gallery's icons by its scroll bar
// and the wheel.
#include "officeui/ribbon/DARARibbonPanelMenu.h"

#include "officeui/docking/DARATooltipManager.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonGallery.h"

#include <algorithm>
#include <cstdlib>

namespace {

CDARARibbonButton* AsButton(CDARABaseRibbonElement* pElement)
{
    return pElement ? DYNAMIC_DOWNCAST(CDARARibbonButton, pElement) : nullptr;
}

}  // namespace

int CDARARibbonPanelMenuBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARAPopupMenuBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The popup's own tooltip instead of the toolbar's.
    CDARATooltipManager::DeleteToolTip(m_pTipCtrl);
    CreateTipControl();
    // The gallery's scroll bar paints itself over the bar.
    ModifyStyle(0, WS_CLIPCHILDREN);
    if (m_pPanel && m_pPanel->m_pPaletteButton) {
        if (m_wndScrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, 1))
            m_pPanel->m_pScrollBar = &m_wndScrollBar;
    }
    // A popup that opens under the pointer leaves what lies there alone
    // until the pointer really moves.
    ::GetCursorPos(&m_ptStartCursor);
    return 0;
}

void CDARARibbonPanelMenuBar::OnDestroy()
{
    CDARATooltipManager::DeleteToolTip(m_pTipCtrl);
    CDARAPopupMenuBar::OnDestroy();
}

void CDARARibbonPanelMenuBar::OnSize(UINT nType, int cx, int cy)
{
    CDARAPopupMenuBar::OnSize(nType, cx, cy);
    UpdateTipTool();
}

LRESULT CDARARibbonPanelMenuBar::OnUpdateToolTips(WPARAM wParam, LPARAM)
{
    if (wParam & 0x200) {
        CDARATooltipManager::DeleteToolTip(m_pTipCtrl);
        CreateTipControl();
    }
    return 0;
}

CPoint CDARARibbonPanelMenuBar::CursorPoint() const
{
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    return cursor;
}

void CDARARibbonPanelMenuBar::OnChangeHighlighted(CDARABaseRibbonElement* pHot)
{
    if (!m_pPanel || !m_pPanel->m_bMenuMode || !GetSafeHwnd())
        return;
    CDARABaseRibbonElement* open = m_pPanel->GetDroppedDown();
    CDARARibbonPanelMenu* popup = GetPopup();
    CDARABaseRibbonElement* opener = popup ? popup->GetParentRibbonElement() : nullptr;
    if (open && !pHot)
        return;
    CDARARibbonButton* hotButton = AsButton(pHot);
    // On a split item whose menu is open, the command part counts as
    // leaving the menu.
    const BOOL counts = pHot != open ||
                        (hotButton && !hotButton->m_rectMenu.IsRectEmpty() && !hotButton->IsMenuAreaHighlighted());
    if (counts) {
        if (open) {
            // From the keyboard, or while a command is dragged, at once.
            if (CDARAToolBar::s_bCustomizing || m_bInKey) {
                KillTimer(kCloseMenuTimer);
                m_pDelayedCloseButton = nullptr;
                open->ClosePopupMenu();
                ActivateOwnPopup();
            } else {
                m_pDelayedCloseButton = open;
                if (CDARARibbonButton* button = AsButton(open))
                    button->m_bNoDroppedDownLook = TRUE;
                const UINT delay = GetSubMenuDelay();
                SetTimer(kCloseMenuTimer, delay > 1 ? delay - 1 : 1, nullptr);
                open->Redraw();
            }
        }
        if (pHot && pHot->HasMenu() && !pHot->IsDisabled()) {
            KillTimer(kShowMenuTimer);
            m_pDelayedButton = pHot;
            if (pHot == m_pDelayedCloseButton) {
                const BOOL onMenuArea = hotButton && hotButton->m_rectMenu.PtInRect(CursorPoint());
                if (!hotButton || hotButton->m_rectMenu.IsRectEmpty() || onMenuArea) {
                    RestoreDelayedSubMenu();
                    m_pDelayedButton = nullptr;
                }
            } else {
                SetTimer(kShowMenuTimer, GetSubMenuDelay(), nullptr);
            }
        } else {
            KillTimer(kShowMenuTimer);
            m_pDelayedButton = nullptr;
        }
        // The pointer reached this popup: the item that opened it stays open.
        if (popup && opener && opener->m_pParentMenu && opener->m_pParentMenu->m_pDelayedCloseButton == opener)
            opener->m_pParentMenu->RestoreDelayedSubMenu();
        // The element that opened the popup hears where the pointer went.
        if (popup && opener && pHot)
            opener->OnChangeMenuHighlight(this, pHot);
    } else if (pHot && pHot == m_pDelayedCloseButton) {
        if (CDARARibbonButton* button = AsButton(pHot))
            button->m_bNoDroppedDownLook = FALSE;
        m_pDelayedCloseButton = nullptr;
        KillTimer(kCloseMenuTimer);
    }
    if (!pHot && popup && opener)
        opener->OnChangeMenuHighlight(this, nullptr);
}

void CDARARibbonPanelMenuBar::CloseDelayedSubMenu()
{
    KillTimer(kCloseMenuTimer);
    CDARABaseRibbonElement* waiting = m_pDelayedCloseButton;
    m_pDelayedCloseButton = nullptr;
    if (!waiting)
        return;
    if (CDARARibbonButton* button = AsButton(waiting))
        button->m_bNoDroppedDownLook = FALSE;
    waiting->ClosePopupMenu();
}

void CDARARibbonPanelMenuBar::RestoreDelayedSubMenu()
{
    CDARABaseRibbonElement* waiting = m_pDelayedCloseButton;
    m_pDelayedCloseButton = nullptr;
    KillTimer(kCloseMenuTimer);
    if (!waiting || !m_pPanel)
        return;
    if (CDARARibbonButton* button = AsButton(waiting))
        button->m_bNoDroppedDownLook = FALSE;
    CDARABaseRibbonElement* previous = m_pPanel->GetHighlighted();
    m_pPanel->Highlight(TRUE, waiting->m_rect.TopLeft());
    if (previous && previous != waiting)
        InvalidateRect(&previous->m_rect);
    InvalidateRect(&waiting->m_rect);
    UpdateWindow();
}

void CDARARibbonPanelMenuBar::ActivateOwnPopup()
{
    // The keys go back to this popup once its sub-menu is gone.
    if (CDARARibbonPanelMenu* popup = GetPopup(); popup && popup->GetSafeHwnd())
        CDARAPopupMenu::ActivatePopupMenu(CDARAPopupMenu::GetMenuFrame(popup), popup);
}

void CDARARibbonPanelMenuBar::StopAutoRepeat()
{
    if (GetSafeHwnd())
        KillTimer(kAutoRepeatTimer);
    m_bAutoRepeat = FALSE;
    m_pPressed = nullptr;
    m_rectAutoRepeat.SetRectEmpty();
}

void CDARARibbonPanelMenuBar::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    case kShowMenuTimer: {
        KillTimer(kShowMenuTimer);
        PopTooltip();
        if (m_pDelayedCloseButton && m_pDelayedCloseButton->m_rect.PtInRect(CursorPoint()))
            return;
        CloseDelayedSubMenu();
        CDARABaseRibbonElement* item = m_pDelayedButton;
        m_pDelayedButton = nullptr;
        if (item && m_pPanel && item == m_pPanel->GetHighlighted() && !item->IsDroppedDown())
            item->OnShowPopupMenu();
        return;
    }
    case kCloseMenuTimer: {
        KillTimer(kCloseMenuTimer);
        // The pointer is back on the item: its menu stays (the next move
        // over it ends the wait).
        if (!m_pDelayedCloseButton || m_pDelayedCloseButton->m_rect.PtInRect(CursorPoint()))
            return;
        CloseDelayedSubMenu();
        ActivateOwnPopup();
        return;
    }
    case kAutoRepeatTimer: {
        if (!m_bAutoRepeat || !m_pPressed || (!m_pPanel && !m_pCategory)) {
            StopAutoRepeat();
            return;
        }
        // Off the element the repetition pauses until the pointer comes back.
        const CPoint cursor = CursorPoint();
        CDARABaseRibbonElement* under = m_pPanel ? m_pPanel->HitTest(cursor) : m_pCategory->HitTest(cursor);
        if (!m_rectAutoRepeat.PtInRect(cursor) || under != m_pPressed)
            return;
        const HWND self = m_hWnd;
        if (!m_pPressed->OnAutoRepeat() && ::IsWindow(self))
            StopAutoRepeat();
        return;
    }
    case kAccessibilityTimer:
        KillTimer(kAccessibilityTimer);
        AnnounceElementUnderCursor();
        return;
    default:
        CDARAPopupMenuBar::OnTimer(nIDEvent);
    }
}

void CDARARibbonPanelMenuBar::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (!pScrollBar || pScrollBar->GetSafeHwnd() != m_wndScrollBar.GetSafeHwnd() || !m_pPanel ||
        !m_pPanel->m_pPaletteButton) {
        CDARAPopupMenuBar::OnVScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    m_wndScrollBar.GetScrollInfo(&info);
    // The range is the icons' height and the page what shows of them: the
    // last row ends at the bottom of the area at max - page. A range that
    // hardly exceeds the page is not worth scrolling.
    const int limit = info.nMax - static_cast<int>(info.nPage);
    if (limit < 2)
        return;
    const int current = m_pPanel->m_nScrollOffset;
    // The 16-bit position of the message is too short for tall lists.
    const int thumb = nSBCode == SB_THUMBTRACK ? info.nTrackPos : static_cast<int>(nPos);
    int next = current;
    if (!CDARAPopupMenu::ScrollTarget(nSBCode, current, m_pPanel->m_pPaletteButton->GetRowHeight(),
                                      static_cast<int>(info.nPage), limit, thumb, next))
        return;
    if (next == current)
        return;
    m_pPanel->ScrollPalette(next);
    m_wndScrollBar.SetScrollPos(next, TRUE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL CDARARibbonPanelMenuBar::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // The popup scrolls, wherever the wheel's message lands.
    if (CDARARibbonPanelMenu* popup = GetPopup())
        return static_cast<BOOL>(
            popup->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(nFlags, zDelta), MAKELPARAM(pt.x, pt.y)));
    return TRUE;
}

BOOL CDARARibbonPanelMenu::OnMouseWheel(UINT, short zDelta, CPoint)
{
    CDARARibbonPanel* panel = m_wndRibbonBar.GetPanel();
    for (int step = 0; step < std::abs(static_cast<int>(zDelta)) / WHEEL_DELTA; ++step) {
        if (!CanScrollUp() && !CanScrollDown()) {
            // Nothing to scroll row by row: a gallery scrolls its icons.
            CScrollBar& scrollBar = m_wndRibbonBar.GetPaletteScrollBar();
            if (panel && panel->m_pPaletteButton && scrollBar.GetSafeHwnd())
                m_wndRibbonBar.SendMessage(WM_VSCROLL, zDelta > 0 ? SB_LINEUP : SB_LINEDOWN,
                                           reinterpret_cast<LPARAM>(scrollBar.GetSafeHwnd()));
        } else if (zDelta < 0 ? CanScrollDown() : CanScrollUp()) {
            // This popup's own bar moves a row and lays its panel out again.
            m_wndRibbonBar.SetOffset(m_wndRibbonBar.GetOffset() + (zDelta < 0 ? 1 : -1));
            m_wndRibbonBar.AdjustLocations();
            m_wndRibbonBar.Invalidate();
            PlaceMenuBar(TRUE);
        }
    }
    return TRUE;
}

BOOL CDARARibbonPanelMenuBar::ForwardMoveToParent(CPoint point)
{
    CDARARibbonPanelMenu* popup = GetPopup();
    CDARABaseRibbonElement* opener = popup ? popup->GetParentRibbonElement() : nullptr;
    CDARARibbonPanelMenuBar* parent = opener ? opener->m_pParentMenu : nullptr;
    if (!parent || !parent->GetSafeHwnd())
        return FALSE;
    CPoint screen = point;
    ClientToScreen(&screen);
    CRect parentRect;
    parent->GetWindowRect(&parentRect);
    if (!parentRect.PtInRect(screen))
        return FALSE;
    parent->ScreenToClient(&screen);
    parent->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(screen.x, screen.y));
    return TRUE;
}

BOOL CDARARibbonPanelMenuBar::TrackResizeAt(CPoint point)
{
    CDARARibbonPanelMenu* popup = GetPopup();
    if (!popup)
        return FALSE;
    CPoint screen = point;
    ClientToScreen(&screen);
    const LRESULT hit = popup->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    if (hit != HTBOTTOM && hit != HTBOTTOMRIGHT && hit != HTBOTTOMLEFT && hit != HTTOP && hit != HTTOPRIGHT &&
        hit != HTTOPLEFT)
        return FALSE;
    // The popup takes the mouse for the drag and gives it back after.
    const HWND self = m_hWnd;
    if (::GetCapture() == self)
        ::ReleaseCapture();
    popup->SendMessage(WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
    if (::IsWindow(self) && popup->CapturesMouse() && ::GetCapture() != self)
        ::SetCapture(self);
    return TRUE;
}
