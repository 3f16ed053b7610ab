// Shows a ribbon in its main states: the Home category with large, stacked
// and small buttons, button groups and an edit box with spin buttons, a
// gallery and a panel with a dialog launcher; two more
// categories and a shown context category; the quick access toolbar below
// the ribbon; and a ribbon status bar. Images are solid squares, so that a
// screenshot can be checked by colour. The first argument sets the window
// width (narrow windows collapse panels into their buttons); "menu" after it
// opens the palette of the Font panel's colour button, "gallery" the Quick
// Styles gallery's resizable popup with its grip and scroll bar, "styles" a
// click on the collapsed Styles panel's button.
#include "DemoWindow.h"
#include "RibbonDemoFrame.h"
#include "RibbonImages.h"
#include "StyleModuleArgument.h"
#include "officeui/docking/DARADockManager.h"
#include "officeui/frames/DARAFrameWnd.h"

#include <cwchar>
#include <cwctype>

namespace {

// Large images: Paste blue, Styles violet; small images: Cut red, Copy
// green, Bold orange, Italic teal, Save yellow.
const COLORREF kBlue = RGB(30, 60, 200), kViolet = RGB(140, 40, 170), kRed = RGB(210, 30, 30),
               kGreen = RGB(30, 160, 60), kOrange = RGB(240, 140, 20), kTeal = RGB(20, 160, 160),
               kYellow = RGB(230, 210, 20);

// An owner-drawn gallery: each icon a square of one of four greys-free
// colours, the first pink. Dynamically creatable, so that the copy a
// collapsed panel's popup shows draws its icons too.
class DemoGallery : public CDARARibbonPaletteButton {
    DECLARE_DYNCREATE(DemoGallery)

public:
    DemoGallery() : CDARARibbonPaletteButton(1020, L"Quick Styles", -1, 1, CSize(32, 32), 12) {}
    void OnDrawPaletteIcon(CDC* pDC, CRect rect, int nIndex, CDARARibbonPaletteIcon*, COLORREF) override
    {
        static const COLORREF colours[] = {RGB(250, 120, 180), RGB(120, 200, 250), RGB(180, 230, 120),
                                           RGB(250, 200, 120)};
        rect.DeflateRect(4, 4);
        pDC->FillSolidRect(&rect, colours[nIndex % 4]);
    }
};

IMPLEMENT_DYNCREATE(DemoGallery, CDARARibbonPaletteButton)

CDARARibbonColorButton* g_pFontColour = nullptr;
CDARARibbonPanel* g_pStyles = nullptr;
CDARARibbonPaletteButton* g_pGallery = nullptr;

void BuildHome(CDARARibbonCategory* home)
{
    ribbontest::FillStrip(home->m_SmallImages, 16, {kRed, kGreen, kOrange, kTeal, kYellow});
    ribbontest::FillStrip(home->m_LargeImages, 32, {kBlue, kViolet});
    CDARARibbonPanel* clipboard = home->AddPanel(L"Clipboard");
    clipboard->Add(new CDARARibbonButton(1001, L"Paste", -1, 0));
    clipboard->Add(new CDARARibbonButton(1002, L"Cut", 0));
    clipboard->Add(new CDARARibbonButton(1003, L"Copy", 1));
    clipboard->Add(new CDARARibbonButton(1004, L"Format Painter", 4));
    clipboard->GetLaunchButton().SetID(1005);

    CDARARibbonPanel* font = home->AddPanel(L"Font");
    auto* group = new CDARARibbonButtonsGroup;
    group->AddButton(new CDARARibbonButton(1011, L"Bold", 2));
    group->AddButton(new CDARARibbonButton(1012, L"Italic", 3));
    font->Add(group);
    auto* second = new CDARARibbonButtonsGroup;
    second->AddButton(new CDARARibbonButton(1013, L"Save", 4));
    second->AddButton(new CDARARibbonButton(1014, L"Copy", 1));
    font->Add(second);
    auto* size = new CDARARibbonEdit(1015, 44, L"Size");
    size->EnableSpinButtons(1, 72);
    size->SetEditText(L"11");
    font->Add(size);
    // The font colour: a purple bar under the Italic image, a palette with an
    // automatic entry above it and a dialog entry below.
    g_pFontColour = new CDARARibbonColorButton(1016, L"Font Colour", FALSE, 3, -1, RGB(128, 0, 128));
    g_pFontColour->EnableAutomaticButton(L"Automatic", RGB(0, 0, 0));
    g_pFontColour->EnableOtherButton(L"More Colours...");

    CDARARibbonPanel* styles = home->AddPanel(L"Styles");
    g_pStyles = styles;
    auto* gallery = new DemoGallery;
    gallery->EnableMenuResize();
    g_pGallery = gallery;
    styles->Add(gallery);
    styles->Add(new CDARARibbonButton(1021, L"Change Styles", -1, 1));
    styles->Add(g_pFontColour);
}

void BuildOthers(CDARARibbonBar* bar)
{
    CDARARibbonCategory* insert = bar->AddCategory(L"Insert", 0, 0);
    ribbontest::FillStrip(insert->m_LargeImages, 32, {kBlue});
    insert->AddPanel(L"Pages")->Add(new CDARARibbonButton(1101, L"Cover Page", -1, 0));
    CDARARibbonCategory* view = bar->AddCategory(L"View", 0, 0);
    view->AddPanel(L"Show")->Add(new CDARARibbonButton(1201, L"Ruler"));
    CDARARibbonCategory* table =
        bar->AddContextCategory(L"Design", L"Table Tools", 7, 4, 0, 0);
    table->AddPanel(L"Table Styles")->Add(new CDARARibbonButton(1301, L"Shading"));
    bar->ShowCategory(bar->GetCategoryIndex(table), TRUE);
}

// "--styles MODULE --style N": the 2007 look in style N of the style module.
void ChooseStyleFromArguments()
{
    int style = 0;
    const HINSTANCE module = StyleModuleFromCommandLine(&style);
    if (module && SelectStyleFromModule(module, style))
        CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CDARAVisualManager2007));
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int)
{
    ChooseStyleFromArguments();
    CDARAFrameWnd* frame = CreateRibbonDemoFrame(L"ribbon demo", commandLine, 330);
    if (!frame)
        return 1;

    auto* bar = new CDARARibbonBar(FALSE);
    bar->Create(frame);
    BuildHome(bar->AddCategory(L"Home", 0, 0));
    BuildOthers(bar);
    bar->SetQuickAccessToolbarOnTop(FALSE);
    CList<UINT, UINT> qat;
    qat.AddTail(1002u);
    qat.AddTail(1003u);
    qat.AddTail(0u);
    qat.AddTail(1013u);
    bar->SetQuickAccessCommands(qat, FALSE);

    auto* status = new CDARARibbonStatusBar;
    status->Create(frame);
    auto* ready = new CDARARibbonButton(2001, L"Ready");
    status->AddElement(ready, L"Status");
    status->AddSeparator();
    status->AddElement(new CDARARibbonButton(2002, L"12 mailboxes"), L"Count");
    status->AddExtendedElement(new CDARARibbonButton(2003, L"100%"), L"Zoom");

    frame->ShowWindow(SW_SHOW);
    frame->RecalcLayout();
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    if (commandLine && std::wcsstr(commandLine, L"menu") && g_pFontColour)
        g_pFontColour->OnShowPopupMenu();
    if (commandLine && std::wcsstr(commandLine, L"gallery") && g_pGallery)
        g_pGallery->OnShowPopupMenu();
    // A click of the pointer on the collapsed Styles panel opens its popup.
    if (commandLine && std::wcsstr(commandLine, L"styles") && g_pStyles && g_pStyles->IsRectVisible()) {
        CPoint at = g_pStyles->GetDefaultButton().m_rect.CenterPoint();
        bar->ClientToScreen(&at);
        ::SetCursorPos(at.x, at.y);
        INPUT click[2] = {};
        click[0].type = click[1].type = INPUT_MOUSE;
        click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        ::SendInput(2, click, sizeof(INPUT));
    }
    // The print preview's own category in place of the others.
    if (commandLine && std::wcsstr(commandLine, L"preview")) {
        bar->SetPrintPreviewMode(TRUE);
        frame->RecalcLayout();
        frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    return uitest::RunDemoLoop(frame->GetSafeHwnd());
}
