// Property sheets from in-memory page templates: a wizard walked with Next,
// Back and Finish, a page that refuses to be left, and a modeless sheet.
#include "PoisonedObject.h"
#include "UiHarness.h"
#include "UiTestApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

namespace {

// A page template in memory: an edit box on an empty page.
std::vector<WORD> PageTemplate(LPCWSTR title)
{
    std::vector<WORD> t;
    auto dword = [&](DWORD v) {
        t.push_back(LOWORD(v));
        t.push_back(HIWORD(v));
    };
    dword(WS_CHILD | WS_CAPTION | DS_CONTROL);
    dword(0);
    t.push_back(1);  // one control
    t.push_back(0);
    t.push_back(0);
    t.push_back(160);
    t.push_back(80);
    t.push_back(0);  // no menu
    t.push_back(0);  // the dialog class
    for (const wchar_t* p = title; *p; ++p)
        t.push_back(*p);
    t.push_back(0);
    if (t.size() % 2)
        t.push_back(0);  // items start on a DWORD
    dword(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL);
    dword(0);
    t.push_back(10);
    t.push_back(10);
    t.push_back(100);
    t.push_back(12);
    t.push_back(1000);  // control id
    t.push_back(0xFFFF);
    t.push_back(0x0081);  // edit
    t.push_back(0);       // no text
    t.push_back(0);       // no creation data
    return t;
}

std::vector<std::string> g_steps;
std::deque<int> g_script;  // buttons to press, one per activation

class CStepPage : public CPropertyPage {
public:
    explicit CStepPage(int number) : m_number(number), m_template(PageTemplate((L"Step " + std::to_wstring(number)).c_str()))
    {
        SetTemplateIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(m_template.data()));
    }
    BOOL OnSetActive() override
    {
        g_steps.push_back("set " + std::to_string(m_number));
        CPropertySheet* sheet = GetSheet();
        sheet->SetWizardButtons(m_number == 1 ? PSWIZB_NEXT : m_number == 3 ? (PSWIZB_BACK | PSWIZB_FINISH)
                                                                          : (PSWIZB_BACK | PSWIZB_NEXT));
        if (!g_script.empty()) {
            // The click comes after the sheet has settled on this page.
            sheet->PostMessage(PSM_PRESSBUTTON, static_cast<WPARAM>(g_script.front()));
            g_script.pop_front();
        }
        return CPropertyPage::OnSetActive();
    }
    LRESULT OnWizardNext() override
    {
        g_steps.push_back("next " + std::to_string(m_number));
        if (m_refuseNextOnce) {
            m_refuseNextOnce = false;
            // Stay; and try again.
            GetSheet()->PostMessage(PSM_PRESSBUTTON, PSBTN_NEXT);
            return -1;
        }
        return CPropertyPage::OnWizardNext();
    }
    LRESULT OnWizardBack() override
    {
        g_steps.push_back("back " + std::to_string(m_number));
        return CPropertyPage::OnWizardBack();
    }
    BOOL OnWizardFinish() override
    {
        g_steps.push_back("finish " + std::to_string(m_number));
        return CPropertyPage::OnWizardFinish();
    }
    BOOL OnApply() override
    {
        g_steps.push_back("apply " + std::to_string(m_number));
        return CPropertyPage::OnApply();
    }
    int m_number;
    bool m_refuseNextOnce = false;
    std::vector<WORD> m_template;
};

}  // namespace

TEST(PropertySheet, WizardWalkedNextBackAndFinish)
{
    CUiTestApp::EnsureStarted();
    g_steps.clear();
    g_script = { PSBTN_NEXT, PSBTN_NEXT, PSBTN_BACK, PSBTN_NEXT, PSBTN_FINISH };
    CStepPage one(1), two(2), three(3);
    two.m_refuseNextOnce = true;
    CPropertySheet sheet(L"Wizard");
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    sheet.AddPage(&three);
    sheet.SetWizardMode();
    EXPECT_EQ(3, sheet.GetPageCount());
    INT_PTR result;
    {
        ModalWatchdog watchdog(&sheet);
        result = sheet.DoModal();
    }
    EXPECT_EQ(ID_WIZFINISH, result);
    std::vector<std::string> expected = {
        "set 1", "next 1", "set 2", "next 2", "next 2", "set 3", "back 3", "set 2", "next 2", "set 3", "finish 3",
    };
    EXPECT_EQ(expected, g_steps);
    EXPECT_EQ(nullptr, sheet.m_hWnd);
}

TEST(PropertySheet, CancelEndsTheModalSheetWithCancel)
{
    CUiTestApp::EnsureStarted();
    g_steps.clear();
    g_script = { PSBTN_CANCEL };
    CStepPage one(1);
    CPropertySheet sheet(L"Cancelled");
    sheet.AddPage(&one);
    ModalWatchdog watchdog(&sheet);
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
}

TEST(PropertySheet, ModelessSheetSwitchesPagesAndAppliesOnOk)
{
    CUiTestApp::EnsureStarted();
    g_steps.clear();
    g_script.clear();
    CStepPage one(1), two(2);
    CPropertySheet sheet(L"Options", nullptr, 1);
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    ASSERT_TRUE(sheet.Create());
    EXPECT_EQ(1, sheet.GetActiveIndex()) << "the page asked for at construction";
    EXPECT_EQ(&two, sheet.GetActivePage());
    CTabCtrl* tabs = sheet.GetTabControl();
    ASSERT_NE(nullptr, tabs);
    EXPECT_EQ(2, tabs->GetItemCount());
    HWND apply = ::GetDlgItem(sheet.m_hWnd, ID_APPLY_NOW);
    EXPECT_TRUE(!apply || !(::GetWindowLongPtrW(apply, GWL_STYLE) & WS_VISIBLE)) << "no Apply button asked for";
    ASSERT_TRUE(sheet.SetActivePage(0));
    EXPECT_EQ(&one, sheet.GetActivePage());
    // The page's edit box is the one from the memory template.
    EXPECT_NE(nullptr, ::GetDlgItem(one.m_hWnd, 1000));

    sheet.PressButton(PSBTN_OK);
    uitest::PumpPending();
    EXPECT_NE(g_steps.end(), std::find(g_steps.begin(), g_steps.end(), "apply 1"));
    EXPECT_EQ(nullptr, sheet.m_hWnd) << "a modeless sheet goes away after OK";
}

namespace {

// A modeless sheet that closes itself on Cancel and is deleted with its
// window.
class SelfClosingSheet : public CPropertySheet {
public:
    SelfClosingSheet() : CPropertySheet(L"Closes itself") {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == IDCANCEL) {
            DestroyWindow();
            return TRUE;
        }
        return CPropertySheet::OnCommand(wParam, lParam);
    }
    void PostNcDestroy() override
    {
        s_deleted = true;
        delete this;
    }
    static bool s_deleted;
};

bool SelfClosingSheet::s_deleted = false;

}  // namespace

TEST(PropertySheet, AModelessSheetThatClosesItselfOnAButtonIsNotTouchedAfterwards)
{
    CUiTestApp::EnsureStarted();
    g_steps.clear();
    g_script.clear();
    CStepPage one(1);
    SelfClosingSheet::s_deleted = false;
    // Poisoned when deleted: the sheet must not be touched once it is gone.
    auto* sheet = new uitest::Poisoned<SelfClosingSheet>;  // deletes itself with its window
    sheet->AddPage(&one);
    ASSERT_TRUE(sheet->Create());
    const HWND hwnd = sheet->m_hWnd;
    ::SendMessageW(hwnd, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(SelfClosingSheet::s_deleted);
    EXPECT_FALSE(::IsWindow(hwnd));
}

namespace {

TEST(PropertySheet, ChildSheetInsideAWindow)
{
    CUiTestApp::EnsureStarted();
    uitest::ScopedWindow host(RECT{0, 0, 400, 300}, WS_POPUP | WS_VISIBLE);
    CStepPage one(1);
    CPropertySheet sheet(L"", nullptr, 0);
    sheet.AddPage(&one);
    // A child style given to Create keeps the sheet template's font flag,
    // so its font fields are not read as controls.
    ASSERT_TRUE(sheet.Create(CWnd::FromHandle(host.Get()), WS_CHILD | WS_VISIBLE, 0));
    EXPECT_EQ(host.Get(), ::GetParent(sheet.m_hWnd));
    EXPECT_TRUE((sheet.GetStyle() & WS_CHILD) != 0);
    EXPECT_NE(nullptr, ::GetDlgItem(one.m_hWnd, 1000));
    sheet.DestroyWindow();
}

}  // namespace
