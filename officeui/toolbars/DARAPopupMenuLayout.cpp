// Where a popup menu goes: its size from its bar, then a place on the work
// area beside or below the item that opened it, flipping to the other side
// or scrolling when it does not fit.
#include "officeui/toolbars/DARAPopupMenu.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonBaseElement.h"
#include "officeui/toolbars/DARAMenuBar.h"

#include <algorithm>

namespace {

// Used both for the caption's rectangle and for the height added to the menu. PlaceMenuBar reads
// it back from the rectangle.
constexpr int kTearOffHeight = 10;
// The tear-off bar's tooltip text.
constexpr UINT kTearOffTip = 16028;

// Takes long so that rectangle and point members mix freely with int; std::min would need both
// arguments of one type.
int Min(long a, long b)
{
    return static_cast<int>(a < b ? a : b);
}

int Max(long a, long b)
{
    return static_cast<int>(a > b ? a : b);
}

}  // namespace

// A set override rectangle wins, then the monitor nearest the point, and last the primary
// monitor's work area if the monitor cannot be queried.
CRect CDARAPopupMenu::GetWorkAreaAt(CPoint pt)
{
    if (!s_rectWorkAreaOverride.IsRectEmpty())
        return s_rectWorkAreaOverride;
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (HMONITOR monitor = ::MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST); monitor && ::GetMonitorInfoW(monitor, &info))
        return info.rcWork;
    CRect work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

// Works out size and place in m_ptLocation and m_FinalSize, moves the window and then has
// PlaceMenuBar arrange the inside. In a right-to-left menu the location's x is the right edge, so
// the window's left edge is x - size.cx.
void CDARAPopupMenu::RecalcLayout(BOOL /*bNotify*/)
{
    CDARAPopupMenuBar& bar = *GetMenuBar();
    if (!GetSafeHwnd() || !bar.GetSafeHwnd() || m_bLayoutLocked)
        return;
    // One guard for all popups: moving the window below can lead back here. It has to be cleared
    // on the way out, so a return added before that point would stop all later layouts.
    static BOOL s_inLayout = FALSE;
    if (s_inLayout)
        return;
    s_inLayout = TRUE;
    const BOOL tearOff = m_pParentBtn && m_pParentBtn->IsTearOffMenu() && !CDARAToolBar::s_bCustomizing;
    const CRect work = GetWorkArea(m_ptLocation);
    const int b = GetBorderSize();
    const int resizeBar = m_bResizable ? (m_sizeMinResize.cx > 0 ? 12 : 9) : 0;
    // A dragged size is held to the space between the fixed corner and the edge of the work area.
    // With the corner at x 1800, the area ending at 1920 and a border of 2, the width is at most
    // 116.
    if (m_bResizeTracking) {
        m_sizeCurrent.cx = Min(m_sizeCurrent.cx,
                                      m_bRTL ? m_ptLocation.x - 2 * b - work.left : work.right - 2 * b - m_ptLocation.x);
        m_sizeCurrent.cy =
            Min(m_sizeCurrent.cy, work.bottom - m_ptLocation.y - 2 * b - resizeBar);
    }
    m_ptLocation.x = Max(work.left, Min(m_ptLocation.x, work.right));
    // A popup with an opener keeps its y here, since the vertical fit below needs it to choose a
    // side.
    if (!m_pParentBtn)
        m_ptLocation.y = Max(work.top, Min(m_ptLocation.y, work.bottom));

    CSize size;
    const BOOL custom = m_bResizeTracking || m_bWasResized;
    // A size set by the user already includes border and logo; the bar's own size needs them
    // added.
    if (custom) {
        size = m_sizeCurrent;
    } else {
        size = bar.CalcSize(TRUE);
        size.cx += 2 * b;
        size.cy += 2 * b;
        if (m_iLogoWidth > 0) {
            if (m_nLogoLocation <= 1)
                size.cx += m_iLogoWidth;
            else
                size.cy += m_iLogoWidth;
        }
    }
    m_rectTearOffCaption.SetRectEmpty();
    if (m_pMenuCustomizationPage) {
        size.cy += ::GetSystemMetrics(SM_CYSMCAPTION) + 2 * ::GetSystemMetrics(SM_CYBORDER) + 5;
    } else if (tearOff) {
        m_rectTearOffCaption = CRect(b, b, size.cx - b, b + kTearOffHeight);
        size.cy += kTearOffHeight;
        // The tooltip is created at the first layout with a caption; later layouts just move its
        // tool to the new rectangle.
        if (!m_wndToolTip.GetSafeHwnd() && m_wndToolTip.Create(this, 0)) {
            m_wndToolTip.Activate(TRUE);
            if (DARAGlobals().m_nMaxToolTipWidth != -1)
                m_wndToolTip.SetMaxTipWidth(DARAGlobals().m_nMaxToolTipWidth);
            m_wndToolTip.AddTool(this, kTearOffTip, &m_rectTearOffCaption, 1);
        } else if (m_wndToolTip.GetSafeHwnd()) {
            m_wndToolTip.SetToolRect(this, 1, &m_rectTearOffCaption);
        }
    }
    const int row = Max(1, bar.GetRowHeight());
    m_bScrollable = FALSE;
    if (m_nMaxHeight > 0 && size.cy > m_nMaxHeight) {
        // Cuts the height to about whole rows. With a limit of 200, border 2 and rows of 20, the
        // remainder of 196 is 16 and the height becomes 186. A size set by the user is not
        // rounded.
        if (!custom)
            size.cy = m_nMaxHeight + 2 - ((m_nMaxHeight - 2 * b) % row);
        m_bScrollable = TRUE;
    }
    if (m_bResizable) {
        // At the bottom the bar is placed before its height is added. With height 200, border 2
        // and a bar of 12 it covers 198 to 210, and the menu grows to 212.
        m_rectResize = m_bIsResizeBarOnTop ? CRect(b, b, size.cx - b, b + resizeBar)
                                           : CRect(b, size.cy - b, size.cx - b, size.cy - b + resizeBar);
        size.cy += resizeBar;
    }

    int x = m_ptLocation.x, y = m_ptLocation.y;
    auto* parentMenuBar = m_pParentBtn ? DYNAMIC_DOWNCAST(CDARAMenuBar, m_pParentBtn->GetParentWnd()) : nullptr;
    if (parentMenuBar && parentMenuBar->IsFloating()) {
        const int dir = parentMenuBar->GetFloatingPopupDirection(m_pParentBtn);
        const CRect& button = m_pParentBtn->m_rect;
        // Direction 2 opens above the button, 3 to its right and 4 to its left; other values keep
        // the place as it is. For a button 20 high, initial y 500 and a menu 200 high, opening
        // above gives -20 + 500 - 200 + 1 = 281.
        if (dir == 2) {
            y = button.top - button.bottom + m_ptLocationInitial.y - size.cy + 1;
            m_nDirection = DARA_POPUP_ABOVE;
        } else if (dir == 3 || dir == 4) {
            y = m_ptLocationInitial.y - button.Height() + 1;
            if (dir == 3) {
                x = m_ptLocationInitial.x + (m_bRTL ? -button.Width() : button.Width());
                m_nDirection = DARA_POPUP_RIGHT;
            } else {
                x = m_bRTL ? m_ptLocationInitial.x + size.cx : m_ptLocationInitial.x - size.cx;
                m_nDirection = DARA_POPUP_LEFT;
                // Pushed back onto the work area it no longer hangs beside the bar.
                if (m_bRTL ? x > work.right : x < work.left) {
                    x = m_bRTL ? work.right : work.left;
                    m_nDirection = DARA_POPUP_FREE;
                }
            }
        }
    }

    // A look that joins sub-menus to their items: the parent menu draws the
    // join, and a menu opened from a down-arrow item of a menu that shows
    // all its commands hangs beside that item.
    CDARAPopupMenu* parentPopup = GetParentPopupMenu();
    BOOL attached = FALSE;
    CRect parentItem;
    if (parentPopup && m_pParentBtn && m_pParentBtn->m_bMenuArrowDown && m_pParentBtn->GetParentWnd() &&
        CDARAVisualManager::GetInstance()->ConnectsMenusToParent()) {
        if (!m_bRTL)
            parentPopup->Invalidate();
        if (IsAttachedToParentItem()) {
            parentItem = m_pParentBtn->m_rect;
            m_pParentBtn->GetParentWnd()->ClientToScreen(&parentItem);
            y = parentItem.top;
            if (m_nDirection == DARA_POPUP_LEFT)
                x = m_bRTL ? parentItem.left : parentItem.left - size.cx;
            else
                x = m_bRTL ? parentItem.right + size.cx : parentItem.right;
            attached = TRUE;
        }
    }

    // Horizontal fit.
    const BOOL overflows = m_bRTL ? x - size.cx < work.left : (!m_bRightAlign && x + size.cx > work.right);
    if (overflows) {
        // A sub-menu flips to the far side of its parent and a menu from a vertical menu bar to
        // the far side of its button. Others slide back until they fit, one pixel short of the
        // edge.
        if (parentPopup) {
            CRect parentRect;
            parentPopup->GetWindowRect(&parentRect);
            x = m_bRTL ? parentRect.right + size.cx : parentRect.left - size.cx;
            // Beside a ribbon element of a panel not shown as a menu: at
            // the element's own edge.
            if (m_pParentRibbonElement && !m_pParentRibbonElement->IsMenuMode()) {
                CRect element = m_pParentRibbonElement->GetRect();
                parentPopup->ClientToScreen(&element);
                x = m_bRTL ? element.left + size.cx : element.right - size.cx;
            }
            m_nDirection = m_bRTL ? DARA_POPUP_RIGHT : DARA_POPUP_LEFT;
        } else if (parentMenuBar && !parentMenuBar->IsHorizontal()) {
            CRect button = m_pParentBtn->m_rect;
            parentMenuBar->ClientToScreen(&button);
            x = m_bRTL ? button.right + size.cx : button.left - size.cx;
            m_nDirection = DARA_POPUP_LEFT;
        } else {
            x = m_bRTL ? work.left + size.cx + 1 : work.right - size.cx - 1;
            m_nDirection = DARA_POPUP_FREE;
        }
        // The flipped place may not fit either. The menu is then pinned to the edge and no longer
        // counts as hanging beside its opener.
        if (m_bRTL ? x > work.right : x < work.left) {
            x = m_bRTL ? work.right : work.left;
            m_nDirection = DARA_POPUP_FREE;
        }
        if (!m_bRTL)
            m_bIsAnimRight = FALSE;
    }

    // Vertical fit.
    if (y + size.cy > work.bottom) {
        // A menu that opens upwards has its lower edge at the opener, so the resize bar moves to
        // the free upper edge.
        if (m_bResizable && !m_bIsResizeBarOnTop) {
            m_bIsResizeBarOnTop = TRUE;
            m_rectResize = CRect(b, b, size.cx - b, b + resizeBar);
        }
        m_bIsAnimDown = FALSE;
        CWnd* parentWnd = nullptr;
        CRect parentRect;
        if (GetParentArea(parentWnd, parentRect) && m_nDirection != DARA_POPUP_RIGHT &&
            m_nDirection != DARA_POPUP_LEFT) {
            const int top = parentRect.top - size.cy;
            if (top < work.top) {
                // It fits neither above nor below, so the roomier side wins and the menu scrolls.
                // In a work area from 0 to 1000 with the opener at 400 to 420, below has 600
                // against 400: the menu stays at 420, cut to 580. With the opener's top at 700 it
                // goes above, from 0 to 700.
                if (work.bottom - parentRect.top >= parentRect.top - work.top) {
                    size.cy = work.bottom - y;
                    m_bScrollable = TRUE;
                    m_bIsAnimDown = TRUE;
                    // The menu opens downwards after all, so the resize bar goes back to the
                    // bottom, placed by the cut height.
                    if (m_bResizable) {
                        m_bIsResizeBarOnTop = FALSE;
                        m_rectResize = CRect(b, size.cy - b - resizeBar, size.cx - b, size.cy - b);
                    }
                } else {
                    y = work.top;
                    size.cy = parentRect.top - work.top;
                    m_bScrollable = TRUE;
                    m_nDirection = DARA_POPUP_FREE;
                }
            } else {
                y = top;
                m_nDirection = parentMenuBar && parentMenuBar->IsHorizontal() ? DARA_POPUP_ABOVE : DARA_POPUP_FREE;
            }
        } else if (attached) {
            y = parentItem.bottom - size.cy - 1;
        } else {
            y -= size.cy;
            // A sub-menu drops by one row and its borders so that its last row is level with the
            // opener. From y 900 with height 200, rows of 20 and border 2 it starts at 724 and
            // ends at 924.
            if (parentPopup)
                y += row + 2 * b;
        }
        if (y < work.top) {
            y = work.top;
            m_nDirection = DARA_POPUP_FREE;
        }
        if (y + size.cy > work.bottom) {
            size.cy = work.bottom - y;
            m_bScrollable = TRUE;
        }
    }
    if (y < work.top) {
        // A top-level menu dropped from a button on a window goes just below
        // that button (a ribbon element's menu is not one).
        CWnd* host = m_pParentBtn ? m_pParentBtn->GetParentWnd() : nullptr;
        if (!parentPopup && host && host->GetSafeHwnd()) {
            CRect button = m_pParentBtn->m_rect;
            host->ClientToScreen(&button);
            y = button.bottom;
            m_nDirection = parentMenuBar && parentMenuBar->IsHorizontal() ? DARA_POPUP_BELOW : DARA_POPUP_FREE;
        } else {
            y = work.top;
        }
        if (y + size.cy > work.bottom) {
            y = work.top;
            // Too tall only when it has to be cut to the work area.
            if (size.cy > work.Height()) {
                size.cy = work.Height();
                m_bScrollable = TRUE;
            }
            m_nDirection = DARA_POPUP_FREE;
        }
    }
    // The scroll bar's width is added so that it does not narrow the items, and the resize bar is
    // widened with it to keep its grip at the right edge.
    if (m_bScrollable && m_bListMode && !custom) {
        size.cx += ::GetSystemMetrics(SM_CXVSCROLL);
        if (!m_rectResize.IsRectEmpty())
            m_rectResize.right += ::GetSystemMetrics(SM_CXVSCROLL);
    }
    m_ptLocation = CPoint(x, y);
    // Kept without the shadow, which is added to the window size just below;
    // EnsureHighlightVisible counts the visible rows from it.
    m_FinalSize = size;
    const BOOL shadowed = !CDARAToolBar::s_bCustomizing && m_iShadowSize > 0;
    const CSize windowSize(size.cx + (shadowed ? m_iShadowSize : 0), size.cy + (shadowed ? m_iShadowSize : 0));
    if (GetEffectiveAnimationType() != 0 || m_bAnimationIsDone) {
        UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
        if (m_pMenuCustomizationPage)
            flags |= SWP_NOMOVE;
        SetWindowPos(nullptr, m_bRTL ? x - size.cx : x, y, windowSize.cx, windowSize.cy, flags);
    }
    if (shadowed)
        RedrawButtonUnderShadow(CRect(CPoint(m_bRTL ? x - size.cx : x, y), windowSize));
    // The window has its new size and the guard is off before PlaceMenuBar runs, since that method
    // works from the client rectangle.
    s_inLayout = FALSE;
    PlaceMenuBar(TRUE);
    if (CDARAToolBar::s_bCustomizing)
        bar.AdjustLocations();
    if (m_bScrollable && m_bListMode && !custom)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

// True for a collapsed menu opened from a down-arrow item of a parent that shows all its commands,
// under a look that joins the two. RecalcLayout then lines the popup up with that item.
BOOL CDARAPopupMenu::IsAttachedToParentItem() const
{
    const CDARAPopupMenu* parent = GetParentPopupMenu();
    return parent && m_pParentBtn && m_pParentBtn->m_bMenuArrowDown && m_pParentBtn->GetParentWnd() &&
           parent->m_bShowAllCommands && !m_bShowAllCommands &&
           CDARAVisualManager::GetInstance()->ConnectsMenusToParent();
}

void CDARAPopupMenu::RedrawButtonUnderShadow(const CRect& rectWindow)
{
    CWnd* host = m_pParentBtn ? m_pParentBtn->GetParentWnd() : nullptr;
    if (!host || !host->GetSafeHwnd())
        return;
    const int depth = m_iShadowSize;
    // The side strip lies at the left in a right-to-left menu. If neither strip touches the
    // button, nothing needs redrawing.
    CRect side = m_bRTL ? CRect(rectWindow.left, rectWindow.top, rectWindow.left + depth, rectWindow.bottom)
                        : CRect(rectWindow.right - depth, rectWindow.top, rectWindow.right, rectWindow.bottom);
    CRect below(rectWindow.left, rectWindow.bottom - depth, rectWindow.right, rectWindow.bottom);
    host->ScreenToClient(&side);
    host->ScreenToClient(&below);
    CRect meet;
    if (!meet.IntersectRect(side, m_pParentBtn->m_rect) && !meet.IntersectRect(below, m_pParentBtn->m_rect))
        return;
    // The button draws its part of the shadow now, as for a popup that shows.
    const BOOL shown = m_bShown;
    // The flag is raised just while the button paints. UpdateWindow has to come before it is put
    // back, because a paint left pending would run with the old value.
    m_bShown = TRUE;
    host->InvalidateRect(&m_pParentBtn->m_rect);
    host->UpdateWindow();
    m_bShown = shown;
}
