// A ribbon and a status bar built from a description resource: buttons
// with images (Start's large image blue, Pause's small image red), a
// checked check box, a radio button and a hyperlink, a combo box with its
// second item chosen, a slider with zoom buttons and a progress bar, and
// status panes; a colour button and the TrueType font box, its list open
// with each name in its own face. The first argument sets the window width;
// "keyboard" shows the keyboard dialog instead, with Start's key listed;
// "fontbox" the dialog font box, its list shown, on its own.
#include "DemoWindow.h"
#include "RibbonDemoFrame.h"
#include "RibbonImages.h"

#include "officeui/controls/DARAFontListComboBox.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/ribbon/DARARibbonCheckBox.h"
#include "officeui/ribbon/DARARibbonComboBox.h"
#include "officeui/ribbon/DARARibbonElements.h"
#include "officeui/ribbon/DARARibbonKeyboardCustomizeDialog.h"
#include "officeui/toolbars/DARAKeyboardManager.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace {

// The dialog font box with its list always shown, names in their own faces.
int ShowFontBox()
{
    auto* host = new CWnd;
    if (!host->CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)),
                        L"dialog font box demo", WS_POPUP | WS_BORDER, CRect(40, 30, 340, 270), nullptr, 0))
        return 4;
    auto* fonts = new CDARAFontListComboBox;
    if (!fonts->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_SIMPLE | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                       CRect(10, 10, 290, 230), host, 100))
        return 5;
    CDARAFontListComboBox::m_bDrawUsingFont = TRUE;
    fonts->SetFont(&DARAGlobals().m_fontRegular);
    fonts->Setup(TRUETYPE_FONTTYPE);
    fonts->SetCurSel(std::max(0, fonts->FindStringExact(-1, L"DejaVu Serif")));
    host->ShowWindow(SW_SHOW);
    host->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return uitest::RunDemoLoop(host->GetSafeHwnd());
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int)
{
    if (commandLine && std::wcsncmp(commandLine, L"fontbox", 7) == 0)
        return ShowFontBox();
    CDARAFrameWnd* frame = CreateRibbonDemoFrame(L"ribbon description demo", commandLine, 260);
    if (!frame)
        return 1;

    auto* bar = new CDARARibbonBar(FALSE);
    bar->Create(frame);
    if (!bar->LoadFromResource(L"RIBBON_ELEMENTS"))
        return 2;
    CDARARibbonCategory* migrate = bar->GetCategory(0);
    ribbontest::FillStrip(migrate->m_SmallImages, 16, {RGB(210, 30, 30), RGB(160, 160, 160)});
    ribbontest::FillStrip(migrate->m_LargeImages, 32, {RGB(30, 60, 200)});
    CDARARibbonPanel* options = migrate->GetPanel(1);
    options->GetElement(0)->m_bIsChecked = TRUE;
    static_cast<CDARARibbonComboBox*>(migrate->GetPanel(2)->GetElement(0))->SelectItem(1);

    auto* status = new CDARARibbonStatusBar;
    status->Create(frame);
    status->LoadFromResource(L"RIBBON_ELEMENTS");

    if (commandLine && std::wcsncmp(commandLine, L"keyboard", 8) == 0) {
        static CDARAKeyboardManager manager;
        // Ctrl+S for the first command of the first category.
        ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'S', static_cast<WORD>(migrate->GetPanel(0)->GetElement(0)->m_nID)}};
        frame->m_hAccelTable = ::CreateAcceleratorTableW(keys, 1);
        auto* dialog = new CDARARibbonKeyboardCustomizeDialog(bar);
        if (!dialog->Create(CDARARibbonKeyboardCustomizeDialog::IDD, CWnd::GetDesktopWindow()))
            return 3;
        dialog->m_wndCategoryList.SetCurSel(bar->GetMainCategory() ? 1 : 0);
        dialog->OnSelchangeCategory();
        dialog->ShowWindow(SW_SHOW);
        dialog->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return uitest::RunDemoLoop(dialog->GetSafeHwnd());
    }
    frame->ShowWindow(SW_SHOW);
    frame->RecalcLayout();
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    if (auto* fonts = dynamic_cast<CDARARibbonFontComboBox*>(migrate->GetPanel(3)->GetElement(0))) {
        CDARARibbonFontComboBox::m_bDrawUsingFont = TRUE;
        CDARAPopupMenu::SetAnimationType(DARA_ANIMATION_NONE);
        fonts->Setup(fonts->m_nFontType, fonts->m_nCharSet, fonts->m_nPitchAndFamily);
        fonts->SelectItem(std::max(0, fonts->FindItem(L"DejaVu Serif")));
        fonts->DropDownList();
    }
    return uitest::RunDemoLoop(frame->GetSafeHwnd());
}
