// A small program that shows the library's controls in their main states,
// for a person to look at and for the screenshot test: push, check, 3-state
// and radio buttons (one disabled), a group box with a static text, a
// progress bar at half, a slider in the visual manager's style, a check list
// with a locked item, a date and time field, a month calendar on the
// current month with a selected range, and the calculator; below them an
// edit whose calculator popup is open, and a property sheet whose pages are
// reached by overlapping tabs.
#include "officeui/controls/DARAButton.h"
#include "officeui/controls/DARACalculator.h"
#include "officeui/controls/DARACalculatorPopup.h"
#include "officeui/controls/DARACalendar.h"
#include "officeui/controls/DARADateTimeCtrl.h"
#include "officeui/controls/DARAGroup.h"
#include "officeui/controls/DARAEdit.h"
#include "officeui/controls/DARAProgressCtrl.h"
#include "officeui/controls/DARAPropertyPage.h"
#include "officeui/controls/DARAPropertySheet.h"
#include "officeui/controls/DARASliderCtrl.h"
#include "officeui/controls/DARAStatic.h"
#include "officeui/controls/DARAToggleListBox.h"
#include "officeui/controls/DARAWnd.h"

#include <commctrl.h>

#include "DemoWindow.h"
#include "DialogTemplates.h"

namespace {

class DemoWindow : public CWnd {
public:
    BOOL OnEraseBkgnd(CDC* dc)
    {
        CRect client;
        GetClientRect(&client);
        dc->FillSolidRect(&client, RGB(255, 255, 255));
        return TRUE;
    }
    HBRUSH OnCtlColor(CDC* dc, CWnd*, UINT)
    {
        dc->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    }
    void PostNcDestroy() override { ::PostQuitMessage(0); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DemoWindow, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

HFONT Font()
{
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

template <class Control>
void UseFont(Control& control)
{
    control.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(Font()), TRUE);
}

// A page of the demo sheet: one line of text.
class DemoPage : public CDARAPropertyPage {
public:
    DemoPage(const wchar_t* title, const wchar_t* text)
        : m_template(BuildTemplate(WS_CHILD | WS_CAPTION | DS_CONTROL, 170, 90,
                                   {{L"Static", SS_LEFT, 8, 8, 150, 20, 0xFFFF, text}}, title))
    {
        SetTemplateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(m_template.data()));
    }

private:
    std::vector<WORD> m_template;
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    // The classic look, so that the faces show the colours set here.
    CDARAButton::EnableWinXPTheme(FALSE);

    DemoWindow host;
    if (!host.CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW)), L"office ui controls",
                       WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(40, 30, 680, 730), nullptr, 0))
        return 1;

    CDARAButton push, check, threeState, disabled, radioA, radioB;
    push.Create(L"Push", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 34), &host, 101);
    push.m_clrFace = RGB(200, 230, 255);
    check.Create(L"Checked", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(120, 10, 220, 34), &host, 102);
    threeState.Create(L"Indeterminate", WS_CHILD | WS_VISIBLE | BS_AUTO3STATE, CRect(230, 10, 330, 34), &host, 103);
    disabled.Create(L"Disabled", WS_CHILD | WS_VISIBLE | WS_DISABLED | BS_PUSHBUTTON, CRect(340, 10, 440, 34), &host,
                    104);
    radioA.Create(L"Radio one", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, CRect(10, 40, 110, 60), &host,
                  105);
    radioB.Create(L"Radio two", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(120, 40, 220, 60), &host, 106);
    for (CDARAButton* b : {&push, &check, &threeState, &disabled, &radioA, &radioB})
        UseFont(*b);
    check.SendMessage(BM_SETCHECK, BST_CHECKED);
    threeState.SendMessage(BM_SETCHECK, BST_INDETERMINATE);
    radioB.SendMessage(BM_SETCHECK, BST_CHECKED);

    CDARAGroup group;
    group.Create(L"Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, CRect(10, 66, 220, 150), &host, 107);
    UseFont(group);
    CDARAStatic label;
    label.Create(L"A static text inside the group box.", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(20, 90, 210, 140),
                 &host, 108);
    UseFont(label);

    CDARAProgressCtrl progress;
    progress.Create(WS_CHILD | WS_VISIBLE, CRect(230, 50, 430, 66), &host, 109);
    progress.SetRange32(20, 40);
    progress.SetPos(30);
    CDARASliderCtrl slider;
    slider.Create(WS_CHILD | WS_VISIBLE | TBS_HORZ | TBS_BOTH, CRect(230, 76, 430, 112), &host, 110);
    slider.SetRange(0, 100);
    slider.SetPos(70);
    slider.SendMessage(VUZU_ONSETCONTROLVMMODE, TRUE);

    CDARAToggleListBox list;
    list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY,
                CRect(450, 10, 630, 112), &host, 111);
    UseFont(list);
    for (const wchar_t* item : {L"Inbox", L"Sent items (locked)", L"Trash"})
        list.AddString(item);
    list.SetCheck(0, 1);
    list.SetCheck(1, 1);
    list.EnableCheck(1, FALSE);

    CDARADateTimeCtrl field;
    field.Create(L"", WS_CHILD | WS_VISIBLE, CRect(10, 160, 230, 184), &host, 112);
    UseFont(field);
    field.SetDate(COleDateTime(2024, 4, 10, 14, 35, 0));
    field.AdjustControl();

    CDARACalendar calendar;
    calendar.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 200, 230, 420), &host, 113);
    calendar.SetShowTodayButton(TRUE);
    calendar.SetSelectionMode(TRUE);
    const COleDateTime now = COleDateTime::GetCurrentTime();
    calendar.SetFirstMonth(now.GetYear(), now.GetMonth());
    for (int day = 3; day <= 5; ++day)
        calendar.SelectDate(COleDateTime(now.GetYear(), now.GetMonth(), day, 0, 0, 0), TRUE, FALSE, FALSE);

    CDARACalculator calculator(1234.5, 114, nullptr);
    calculator.CreateControl(&host, CRect(250, 130, 470, 360), 114);
    calculator.m_dblMemValue = 7;
    calculator.UpdateDisplay();

    // The property sheet with overlapping tabs, its second page active.
    DemoPage general(L"General", L"Mailbox and user name."), folders(L"Folders", L"Folders to migrate."),
        output(L"Output", L"Where the mail files go.");
    CDARAPropertySheet sheet(L"Options");
    sheet.SetLook(CDARAPropertySheet::LookOverlappingTabs);
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    for (CPropertyPage* page : {&general, &folders, &output})
        sheet.AddPage(page);
    if (sheet.Create(&host, WS_CHILD | WS_VISIBLE | DS_CONTROL))
        sheet.SetWindowPos(nullptr, 250, 450, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    sheet.SetActivePage(1);

    // An edit in calculator mode with its popup open below it.
    CDARAEdit number;
    number.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 450, 230, 474), &host, 115);
    UseFont(number);
    number.ShowCalculatorButton();
    number.SetWindowText(L"12.5");
    number.DoBrowse();
    if (auto* popup = DYNAMIC_DOWNCAST(CDARACalculatorPopup, number.GetCalculatorPopup())) {
        CDARACalculator& calc = popup->GetCalculator();
        // "+ 3" typed: the sum waits for "=".
        calc.OnSendCommand(calc.FindCommand(CDARACalculator::idCommandAdd));
        calc.OnSendCommand(calc.FindCommand(CDARACalculator::idCommandNone, 3));
    }

    return uitest::RunDemoLoop(host.GetSafeHwnd());
}
