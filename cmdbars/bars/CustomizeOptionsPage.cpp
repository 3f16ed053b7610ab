/*
 * Shows the command-bar options as check boxes and an animation list, and writes them back as soon
 * as one is changed. OnInitDialog copies the options into the controls; after that each click or
 * new selection runs ApplyOptions, which reads all the controls again, so no separate apply step
 * is needed. The group headings are static controls that paint their own text followed by a rule,
 * themed when visual styles are active. Resetting the usage data is a separate command that asks
 * first.
 */
#include "cmdbars/bars/CustomizePages.h"

#include "classlib/WinApp.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/CommandBarsOptions.h"
#include "cmdbars/bars/CustomizeSheet.h"
#include "cmdbars/bars/res/TkBarsRes.h"
#include "cmdbars/common/ResourceLoader.h"
#include "cmdbars/common/VisualStyles.h"

#include <vssym32.h>

IMPLEMENT_DYNAMIC(CTKPCustomizeOptionsPage, CPropertyPage)

LRESULT CTKPCustomizeGroupLabel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The old handle belongs to the previous theme. Closing it makes the next paint open a new
    // one; the message still goes on to CStatic.
    if (message == WM_THEMECHANGED)
        m_themeButton.CloseThemeData();
    if (message != WM_PAINT)
        return CStatic::WindowProc(message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    CRect client;
    GetClientRect(&client);
    CString text;
    GetWindowText(text);
    // The style's handle is opened once, and again after a theme change.
    if (!m_themeButton.GetHandle() && CTKPVisualStyles::IsThemingActive())
        m_themeButton.OpenThemeData(m_hWnd, L"BUTTON");
    CTKPVisualStyles& theme = m_themeButton;
    // The system colour is set first and serves when no theme is open.
    COLORREF textColor = ::GetSysColor(COLOR_BTNTEXT);
    COLORREF line = 0;
    const BOOL themed = theme.GetHandle() != nullptr;
    if (themed) {
        theme.GetThemeColor(BP_GROUPBOX, GBS_NORMAL, TMT_TEXTCOLOR, &textColor);
        // A theme may define no such border colour; the rule then uses the system shadow colour.
        if (FAILED(theme.GetThemeColor(BP_GROUPBOX, GBS_NORMAL, TMT_BORDERCOLORHINT, &line)))
            line = ::GetSysColor(COLOR_BTNSHADOW);
    }
    HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, textColor);
    const BOOL rtl = (GetExStyle() & WS_EX_RTLREADING) != 0;
    UINT format = DT_VCENTER | DT_SINGLELINE | (rtl ? DT_RIGHT | DT_RTLREADING : 0);
    ::DrawTextW(dc, text, -1, &client, format);
    // DT_CALCRECT draws nothing and only shrinks the rectangle to the text, whose width places the
    // rule.
    CRect measured(client);
    ::DrawTextW(dc, text, -1, &measured, format | DT_CALCRECT);
    const int middle = (client.top + client.bottom) / 2;
    // The rule starts 6 pixels after the text and runs to the far edge at half height. With a
    // client 200 wide and 14 high and a text of 50, it covers x 56 to 200 and y 7 to 8; right to
    // left it covers x 0 to 144.
    CRect rule = rtl ? CRect(client.left, middle, client.right - measured.Width() - 6, middle + 1)
                     : CRect(client.left + measured.Width() + 6, middle, client.right, middle + 1);
    // ETO_OPAQUE with no text fills the rectangle with the background colour, so no brush has to
    // be created or freed.
    auto fill = [dc](const CRect& r, COLORREF color) {
        ::SetBkColor(dc, color);
        ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    };
    // A text that nearly fills the client leaves no room: with width 100 and text 96 the left edge
    // would be 102, so the rule is empty and is skipped.
    if (!rule.IsRectEmpty()) {
        if (themed) {
            fill(rule, line);
        } else {
            // Without a theme two lines, a shadow with a highlight one pixel below, give the
            // etched look.
            fill(rule, ::GetSysColor(COLOR_BTNSHADOW));
            rule.OffsetRect(0, 1);
            fill(rule, ::GetSysColor(COLOR_BTNHIGHLIGHT));
        }
    }
    ::SelectObject(dc, oldFont);
    ::EndPaint(m_hWnd, &paint);
    // BeginPaint and EndPaint have handled the update region, so CStatic must not paint as well.
    return 0;
}

CTKPCustomizeOptionsPage::CTKPCustomizeOptionsPage(CTKPCustomizeSheet* sheet)
    : CPropertyPage(IDD_TKP_CUSTOMIZE_OPTIONS), m_pSheet(sheet)
{
}

BOOL CTKPCustomizeOptionsPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The two headings may be absent from the dialog template; the other controls are used without
    // such a check.
    if (GetDlgItem(IDC_TKP_GROUP_PERSONALIZED))
        m_groupPersonalized.SubclassDlgItem(IDC_TKP_GROUP_PERSONALIZED, this);
    if (GetDlgItem(IDC_TKP_GROUP_OTHER))
        m_groupOther.SubclassDlgItem(IDC_TKP_GROUP_OTHER, this);
    m_animationCombo.SubclassDlgItem(IDC_TKP_ANIMATION, this);
    // Six consecutive string ids fill the list in order. The list index is itself the value of
    // options->animation, so the combo box must not sort and the strings must keep their order.
    for (UINT id = IDS_TKP_ANIMATION_FIRST; id < IDS_TKP_ANIMATION_FIRST + 6; ++id) {
        CString text;
        CTKPResourceLoader::Get()->LoadString(text, id);
        m_animationCombo.AddString(text);
    }
    const CTKPCommandBarsOptions* options = m_pSheet->GetCommandBars()->GetCommandBarsOptions();
    CheckDlgButton(IDC_TKP_FULL_MENUS, options->alwaysShowFullMenus);
    CheckDlgButton(IDC_TKP_FULL_AFTER_DELAY, options->showFullAfterDelay);
    CheckDlgButton(IDC_TKP_LARGE_ICONS, options->largeIcons);
    CheckDlgButton(IDC_TKP_SCREENTIPS, options->toolBarScreenTips);
    CheckDlgButton(IDC_TKP_SCREENTIP_KEYS, options->toolBarAccelTips);
    m_animationCombo.SetCurSel(options->animation);
    // The delay matters only while full menus are not always shown, and the shortcut keys in tips
    // only while tips are shown. ApplyOptions repeats both rules after each change.
    GetDlgItem(IDC_TKP_FULL_AFTER_DELAY)->EnableWindow(!options->alwaysShowFullMenus);
    GetDlgItem(IDC_TKP_SCREENTIP_KEYS)->EnableWindow(options->toolBarScreenTips);
    return TRUE;
}

// Reads every control, whichever one was changed, so the options always match the page as a whole.
void CTKPCustomizeOptionsPage::ApplyOptions()
{
    CTKPCommandBars* commandBars = m_pSheet->GetCommandBars();
    CTKPCommandBarsOptions* options = commandBars->GetCommandBarsOptions();
    // Saved before the option is overwritten, so that the costly new layout of the bars runs only
    // when the icon size really changed.
    const BOOL largeIcons = options->largeIcons;
    options->alwaysShowFullMenus = IsDlgButtonChecked(IDC_TKP_FULL_MENUS) != 0;
    options->showFullAfterDelay = IsDlgButtonChecked(IDC_TKP_FULL_AFTER_DELAY) != 0;
    options->largeIcons = IsDlgButtonChecked(IDC_TKP_LARGE_ICONS) != 0;
    options->toolBarScreenTips = IsDlgButtonChecked(IDC_TKP_SCREENTIPS) != 0;
    options->toolBarAccelTips = IsDlgButtonChecked(IDC_TKP_SCREENTIP_KEYS) != 0;
    // With no selection GetCurSel returns -1, and the previous animation is kept.
    if (m_animationCombo.GetCurSel() >= 0)
        options->animation = m_animationCombo.GetCurSel();
    GetDlgItem(IDC_TKP_FULL_AFTER_DELAY)->EnableWindow(!options->alwaysShowFullMenus);
    GetDlgItem(IDC_TKP_SCREENTIP_KEYS)->EnableWindow(options->toolBarScreenTips);
    if (largeIcons != options->largeIcons)
        commandBars->RecalcBarsLayout();
}

// No is the default button, so pressing Enter keeps the usage data.
BOOL CTKPCustomizeOptionsPage::ConfirmResetUsage()
{
    CString text;
    CTKPResourceLoader::Get()->LoadString(text, IDS_TKP_CONFIRM_RESET_USAGE);
    return AfxMessageBox(text, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

BOOL CTKPCustomizeOptionsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    switch (id) {
    case IDC_TKP_FULL_MENUS:
    case IDC_TKP_FULL_AFTER_DELAY:
    case IDC_TKP_LARGE_ICONS:
    case IDC_TKP_SCREENTIPS:
    case IDC_TKP_SCREENTIP_KEYS:
        // Only real clicks count; the page's own ids are consumed in either case and do not reach
        // the base class.
        if (code == BN_CLICKED)
            ApplyOptions();
        return TRUE;
    case IDC_TKP_ANIMATION:
        if (code == CBN_SELCHANGE)
            ApplyOptions();
        return TRUE;
    case IDC_TKP_RESET_USAGE:
        if (code == BN_CLICKED && ConfirmResetUsage())
            m_pSheet->GetCommandBars()->ResetUsageData();
        return TRUE;
    default:
        return CPropertyPage::OnCommand(wParam, lParam);
    }
}
