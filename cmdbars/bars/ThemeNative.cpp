/*
 * Paints bars, docks, status bars, grippers, buttons and combo boxes with the system's visual
 * styles. The constructor opens none of the four style handles, so RefreshMetrics has to run
 * before the native look can appear; it also reads the style colours that later painting uses. The
 * drawing methods test the handle they need through IsOpen at each call and go to a base class, or
 * to a plain colour fill, when that fails. Top docks and the bars in them share one rebar
 * background through FillRebarBackground, so the pattern runs on from one window to the next.
 */
#include "cmdbars/bars/ThemeNative.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/DockBar.h"
#include "cmdbars/bars/StatusBar.h"

#include <algorithm>

namespace {

// Published visual-style parts, states and colour properties.
constexpr int TP_BUTTON = 1, TP_SPLITBUTTON = 3, TP_SPLITBUTTONDROPDOWN = 4;
constexpr int RP_GRIPPER = 1, RP_GRIPPERVERT = 2;
constexpr int CP_DROPDOWNBUTTON = 1;
constexpr int SP_PANE = 1, SP_GRIPPERPANE = 2, SP_GRIPPER = 3;
constexpr int TMT_BORDERCOLOR = 3801, TMT_TEXTCOLOR = 3803, TMT_EDGESHADOWCOLOR = 3806, TMT_FILLCOLORHINT = 3821;

}  // namespace

CTKPBarThemeNative::CTKPBarThemeNative()
{
    m_iconOptions.bUseFadedIcons = TRUE;
    m_iconOptions.bIconsWithShadow = FALSE;
    // Takes a system colour index, not a COLORREF.
    m_nPopupTextColor = COLOR_MENUTEXT;
    m_bFlatMenus = TRUE;
}

CTKPBarThemeNative::~CTKPBarThemeNative()
{
    m_themeRebar.CloseThemeData();
    m_themeToolbar.CloseThemeData();
    m_themeCombo.CloseThemeData();
    m_themeStatus.CloseThemeData();
}

// A handle alone is not enough: the themed state is asked again at each call, so painting can
// change to the fallback without another RefreshMetrics.
BOOL CTKPBarThemeNative::IsOpen(const CTKPVisualStyles& style)
{
    return style.GetHandle() && style.IsAppThemed();
}

void CTKPBarThemeNative::RefreshMetrics()
{
    // The base refresh runs first so that the style colours stored below are laid over its values
    // and not overwritten by them.
    CTKPBarPaintManager::RefreshMetrics();
    CWnd* main = AfxGetMainWnd();
    HWND hwnd = main ? main->GetSafeHwnd() : nullptr;
    m_themeToolbar.OpenThemeData(hwnd, L"TOOLBAR");
    m_themeRebar.OpenThemeData(hwnd, L"REBAR");
    m_themeCombo.OpenThemeData(hwnd, L"COMBOBOX");
    m_themeStatus.OpenThemeData(hwnd, L"STATUS");

    BOOL flat = TRUE;
    // If the query fails, menus count as not flat and FillCommandBar gives popups the raised
    // double edge.
    if (!::SystemParametersInfoW(SPI_GETFLATMENU, 0, &flat, 0))
        flat = FALSE;
    m_bFlatMenus = flat;

    COLORREF color = 0;
    // The system shadow colour stands unless the rebar style supplies an edge colour. In the
    // queries below, a failure likewise leaves the earlier value in place.
    m_clrRebarEdge = GetColor(COLOR_BTNSHADOW);
    if (IsOpen(m_themeRebar) && SUCCEEDED(m_themeRebar.GetThemeColor(3, 0, TMT_EDGESHADOWCOLOR, &color)))
        m_clrRebarEdge = color;
    if (IsOpen(m_themeToolbar) && SUCCEEDED(m_themeToolbar.GetThemeColor(0, 0, TMT_TEXTCOLOR, &color)))
        m_colors[COLOR_BTNTEXT].m_clrStandard = color;
    if (IsOpen(m_themeRebar) && SUCCEEDED(m_themeRebar.GetThemeColor(0, 0, TMT_FILLCOLORHINT, &color)))
        m_colors[COLOR_BTNFACE].m_clrStandard = color;
    if (IsOpen(m_themeStatus) && SUCCEEDED(m_themeStatus.GetThemeColor(SP_PANE, 0, TMT_TEXTCOLOR, &color)))
        m_clrStatusText = color;
}

// Gives the toolbar states 1 normal, 2 hot, 3 pressed, 4 disabled, 5 checked and 6 hot and
// checked. The order of the tests decides: a checked button with selected 1 and pressed 1 passes
// over the checked test and yields 3, but with pressed 0 it yields 6.
int CTKPBarThemeNative::ButtonState(int selected, int pressed, BOOL enabled, BOOL checked, BOOL popped)
{
    // A disabled button that is checked borrows the pressed look, so that its check still shows.
    if (!enabled)
        return checked ? 3 : 4;
    if (popped)
        return 3;
    if (checked && !pressed)
        return selected ? 6 : 5;
    // A pressed value of 2 shows as pressed by itself; other non-zero values also need the button
    // to be selected.
    if (pressed == 2 || (selected && pressed))
        return 3;
    return selected ? 2 : 1;
}

void CTKPBarThemeNative::DrawButtonFace(CDC* dc, const CRect& rect, int selected, int pressed, BOOL enabled,
                                        BOOL checked, BOOL popped, BOOL draw, int barPosition)
{
    if (!IsOpen(m_themeToolbar)) {
        CTKPBarThemeDefault::DrawButtonFace(dc, rect, selected, pressed, enabled, checked, popped, draw, barPosition);
        return;
    }
    m_themeToolbar.DrawThemeBackground(dc->GetSafeHdc(), TP_BUTTON,
                                       ButtonState(selected, pressed, enabled, checked, popped), rect, nullptr);
}

void CTKPBarThemeNative::FillRebarBackground(CDC* dc, CWnd* wnd, CWnd* reference)
{
    CRect client;
    wnd->GetClientRect(&client);
    // The reference may be null, as when a bar has no parent; the plain face colour is used then.
    if (!IsOpen(m_themeRebar) || !reference) {
        dc->FillSolidRect(client, GetColor(COLOR_BTNFACE));
        return;
    }
    CRect area;
    reference->GetWindowRect(&area);
    // The reference's rectangle is moved into this window's coordinates and the client area serves
    // as the clip. A window whose client area begins 40 pixels right of the reference gets an area
    // starting at -40, and so paints just its own slice of the pattern.
    wnd->ScreenToClient(&area);
    m_themeRebar.DrawThemeBackground(dc->GetSafeHdc(), 0, 0, area, client);
}

void CTKPBarThemeNative::FillCommandBar(CDC* dc, CTKPCommandBar* bar)
{
    if (!IsOpen(m_themeRebar)) {
        CTKPBarThemeDefault::FillCommandBar(dc, bar);
        return;
    }
    CRect client;
    bar->GetClientRect(&client);
    int position = bar->GetPosition();
    if (position == TKPBAR_POPUP || position == TKPBAR_FLOATING) {
        if (position == TKPBAR_POPUP && m_bFlatMenus) {
            DrawRectangle(dc, client, COLOR_BTNSHADOW, COLOR_MENU);
            return;
        }
        dc->FillSolidRect(client, GetColor(position == TKPBAR_POPUP ? COLOR_MENU : COLOR_BTNFACE));
        Draw3dRect(dc, client, COLOR_BTNFACE, COLOR_3DDKSHADOW);
        // The second edge goes one pixel inside the first, making a border two pixels thick.
        client.DeflateRect(1, 1);
        Draw3dRect(dc, client, TKP_RAISED_TL, TKP_RAISED_BR);
        return;
    }
    // Matches FillDockBar, which also keeps the rebar pattern for top docks and fills other sides
    // plainly.
    if (position == TKPBAR_TOP)
        FillRebarBackground(dc, bar, bar->GetParent());
    else
        dc->FillSolidRect(client, GetColor(COLOR_BTNFACE));
    // Drawn last, since the fill would cover it.
    dc->Draw3dRect(client, GetColor(COLOR_BTNHIGHLIGHT), m_clrRebarEdge);
}

void CTKPBarThemeNative::FillDockBar(CDC* dc, CTKPDockBar* dockBar)
{
    if (dockBar->style & CBRS_ALIGN_TOP) {
        // The dock is its own reference. No IsOpen test is needed here because the helper makes
        // it.
        FillRebarBackground(dc, dockBar, dockBar);
        return;
    }
    CRect client;
    dockBar->GetClientRect(&client);
    dc->FillSolidRect(client, GetColor(COLOR_BTNFACE));
}

void CTKPBarThemeNative::FillStatusBar(CDC* dc, CTKPStatusBar* statusBar)
{
    if (!IsOpen(m_themeStatus)) {
        CTKPBarPaintManager::FillStatusBar(dc, statusBar);
        return;
    }
    CRect client;
    statusBar->GetClientRect(&client);
    m_themeStatus.DrawThemeBackground(dc->GetSafeHdc(), 0, 0, client, nullptr);
}

void CTKPBarThemeNative::DrawStatusPaneBorder(CDC* dc, const CRect& rect, BOOL lastPane)
{
    if (!IsOpen(m_themeStatus)) {
        CTKPBarThemeDefault::DrawStatusPaneBorder(dc, rect, lastPane);
        return;
    }
    m_themeStatus.DrawThemeBackground(dc->GetSafeHdc(), lastPane ? SP_GRIPPERPANE : SP_PANE, 0, rect, nullptr);
}

void CTKPBarThemeNative::DrawStatusBarGripper(CDC* dc, const CRect& rect)
{
    if (!IsOpen(m_themeStatus)) {
        CTKPBarThemeDefault::DrawStatusBarGripper(dc, rect);
        return;
    }
    // The grip takes the last 18 pixels at full height: a right edge of 400 gives 382 to 400.
    CRect grip(rect.right - 18, rect.top, rect.right, rect.bottom);
    m_themeStatus.DrawThemeBackground(dc->GetSafeHdc(), SP_GRIPPER, 0, grip, nullptr);
}

// The returned size does not depend on draw, so a caller can measure with draw FALSE and get the
// space that painting will take.
CSize CTKPBarThemeNative::DrawGripper(CDC* dc, CTKPCommandBar* bar, BOOL draw)
{
    if (!IsOpen(m_themeRebar))
        return CTKPBarThemeDefault::DrawGripper(dc, bar, draw);
    // Tested before the position, so a dialog bar gets its own gripper wherever it is placed.
    if (bar->IsDialogBar())
        return DrawDialogBarGripper(dc, bar, draw);
    CRect client;
    bar->GetClientRect(&client);
    switch (bar->GetPosition()) {
    case TKPBAR_TOP:
    case TKPBAR_BOTTOM:
        if (draw)
            m_themeRebar.DrawThemeBackground(dc->GetSafeHdc(), RP_GRIPPER, 1,
                                             CRect(client.left + 2, client.top, client.left + 8, client.bottom),
                                             nullptr);
        // Two pixels of gap plus a grip six pixels wide.
        return CSize(8, 0);
    case TKPBAR_LEFT:
    case TKPBAR_RIGHT:
        if (draw)
            m_themeRebar.DrawThemeBackground(dc->GetSafeHdc(), RP_GRIPPERVERT, 1,
                                             CRect(client.left, client.top + 2, client.right, client.top + 8),
                                             nullptr);
        return CSize(0, 8);
    case TKPBAR_FLOATING:
        return CTKPBarThemeDefault::DrawGripper(dc, bar, draw);
    default:
        return CSize(0, 0);
    }
}

CSize CTKPBarThemeNative::DrawDialogBarGripper(CDC* dc, CTKPCommandBar* bar, BOOL draw)
{
    if (!IsOpen(m_themeRebar))
        return CTKPBarThemeDefault::DrawDialogBarGripper(dc, bar, draw);
    // At least 22 pixels high: a text height of 13 gives 22, one of 20 gives 24.
    int h = std::max(22, m_nTextHeight + 4);
    if (draw)
        m_themeRebar.DrawThemeBackground(dc->GetSafeHdc(), RP_GRIPPER, 1, CRect(2, 3, 8, h), nullptr);
    return CSize(8, h);
}

void CTKPBarThemeNative::DrawComboBoxFrame(CDC* dc, const CRect& rect, BOOL enabled, int selected)
{
    if (!IsOpen(m_themeCombo)) {
        CTKPBarThemeDefault::DrawComboBoxFrame(dc, rect, enabled, selected);
        return;
    }
    COLORREF color = 0;
    if (FAILED(m_themeCombo.GetThemeColor(CP_DROPDOWNBUTTON, enabled ? 1 : 4, TMT_BORDERCOLOR, &color)))
        color = GetColor(COLOR_BTNSHADOW);
    // The same colour on all sides makes a flat frame; selected plays no part in the themed look.
    dc->Draw3dRect(rect, color, color);
}

void CTKPBarThemeNative::DrawComboBoxButton(CDC* dc, CRect rect, BOOL enabled, int selected, BOOL dropped)
{
    if (!IsOpen(m_themeCombo)) {
        CTKPBarThemeDefault::DrawComboBoxButton(dc, rect, enabled, selected, dropped);
        return;
    }
    // The rectangle is a copy, so the caller's stays as it was. (80, 0, 100, 20) becomes (78, 1,
    // 99, 19).
    rect.left -= 2;
    rect.top += 1;
    rect.right -= 1;
    rect.bottom -= 1;
    // Disabled outranks dropped, and dropped outranks selected.
    int state = !enabled ? 4 : dropped ? 3 : selected ? 2 : 1;
    m_themeCombo.DrawThemeBackground(dc->GetSafeHdc(), CP_DROPDOWNBUTTON, state, rect, nullptr);
}

void CTKPBarThemeNative::DrawSplitButton(CDC* dc, CTKPControl* control, const CRect& rect)
{
    if (!IsOpen(m_themeToolbar)) {
        CTKPBarThemeDefault::DrawSplitButton(dc, control, rect);
        return;
    }
    BOOL enabled = control->GetEnabled(), popped = control->IsPopupOpen();
    int selected = control->GetSelected(), pressed = control->GetPressed();
    // Unlike ButtonState, a checked button stays at 5 when selected.
    int state = !enabled ? 4 : (pressed && selected) ? 3 : control->GetChecked() ? 5 : (popped || selected) ? 2 : 1;
    HDC hdc = dc->GetSafeHdc();
    m_themeToolbar.DrawThemeBackground(hdc, TP_SPLITBUTTON, state, CRect(rect.left, rect.top, rect.right - 12, rect.bottom),
                                       nullptr);
    // The arrow part, 12 pixels wide, looks pressed while the popup is open: an unchecked, enabled
    // button that is not pressed then has state 2 on its face and 3 here.
    m_themeToolbar.DrawThemeBackground(hdc, TP_SPLITBUTTONDROPDOWN, popped ? 3 : state,
                                       CRect(rect.right - 12, rect.top, rect.right, rect.bottom), nullptr);
    // Text colour and background mode stay set on the device context for text drawn afterwards.
    dc->SetTextColor(GetColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    dc->SetBkMode(TRANSPARENT);
}

void CTKPBarThemeNative::AdjustControlRect(CRect& rect, CTKPControl* control, BOOL vertical)
{
    if (!IsOpen(m_themeRebar)) {
        CTKPBarThemeDefault::AdjustControlRect(rect, control, vertical);
        return;
    }
    if (control->GetType() == TKPCONTROL_COMBOBOX)
        return;
    CTKPCommandBar* bar = control->GetParent();
    if (bar && bar->GetType() == TKPBARTYPE_POPUP) {
        // In popups the rectangle loses three pixels at each side and gains three above and below:
        // (0, 0, 100, 20) becomes (3, -3, 97, 23). Controls in other bars keep theirs.
        rect.DeflateRect(3, 0);
        rect.InflateRect(0, 3);
    }
}
