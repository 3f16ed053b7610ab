// A small program that shows the foundation's drawing in its main states,
// for a person to look at and for the screenshot test: gradients, a soft
// drop shadow, the anti-aliased ellipse, the standard glyphs in their
// colour variants, and the base look's gripper, buttons, check boxes,
// radio buttons, spin buttons, expand boxes and progress bar, painted
// through a buffered DC in a 480 x 300 popup window. No text: nothing here
// depends on a font.
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "BufferedDemoProc.h"
#include "DemoWindow.h"

namespace {

const COLORREF kBack = RGB(255, 255, 255);

void Paint(CDC* dc, const CRect& client)
{
    CDARAGlobals& g = DARAGlobals();
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    dc->FillSolidRect(&client, kBack);
    CDARADCPainter painter(*dc);

    // Row 1: gradients.
    painter.FillLinearGradient(CRect(10, 10, 170, 50), RGB(0, 0, 160), RGB(160, 220, 255), FALSE);
    painter.FillGradientEx(CRect(180, 10, 300, 50), RGB(255, 200, 0), RGB(200, 0, 0), 45);
    painter.FillSplitGradient(CRect(310, 10, 470, 50), RGB(250, 250, 250), RGB(200, 200, 220), RGB(180, 180, 210),
                              RGB(230, 230, 250), TRUE, 40);

    // Row 2: a panel with its drop shadow, an ellipse, a pixel frame.
    CRect panel(10, 70, 130, 140);
    dc->FillSolidRect(&panel, RGB(255, 230, 160));
    painter.DrawDropShadow(panel, 6, 100, 60, nullptr, nullptr, (COLORREF)-1, TRUE);
    painter.DrawEllipse(CRect(160, 70, 230, 140), RGB(120, 200, 90), RGB(40, 100, 30));
    painter.DrawPixelRect(CRect(250, 70, 320, 140), RGB(220, 230, 255), RGB(60, 80, 160));
    painter.HighlightArea(CRect(265, 85, 305, 125), 120, (COLORREF)-1, 0, RGB(255, 255, 255));

    // Row 2, right: the glyphs 0 to 9 in the normal and the grey variant.
    for (int i = 0; i < 10; ++i) {
        CDARAMenuGlyphs::DrawGlyphCentred(dc, i, CRect(340 + (i % 5) * 26, 70 + (i / 5) * 26, 360 + (i % 5) * 26,
                                                       90 + (i / 5) * 26), 0, CSize(0, 0));
        CDARAMenuGlyphs::DrawGlyphCentred(dc, i, CRect(340 + (i % 5) * 26, 122 + (i / 5) * 10,
                                                       360 + (i % 5) * 26, 132 + (i / 5) * 10),
                                          CDARAMenuGlyphs::kGray, CSize(0, 0));
    }

    // Row 3: the base look's parts.
    CDARAControlBar bar;
    dc->FillSolidRect(CRect(10, 160, 470, 200), g.m_clrBarFace);
    vm->OnDrawBarGripper(dc, CRect(12, 162, 22, 198), TRUE, &bar);
    CDARAToolbarButton button;
    vm->OnDrawButtonBorder(dc, &button, CRect(30, 164, 60, 196), 2);
    button.m_nStyle = DARA_TBBS_CHECKED;
    vm->OnFillCheckedButton(dc, &button, CRect(66, 164, 96, 196), 0);
    vm->OnDrawButtonBorder(dc, &button, CRect(66, 164, 96, 196), 1);
    vm->OnDrawSeparator(dc, &bar, CRect(100, 162, 108, 198), TRUE);
    vm->OnDrawComboDropButton(dc, CRect(112, 168, 130, 192), FALSE, FALSE, TRUE, nullptr);
    vm->OnDrawCheckBoxEx(dc, CRect(140, 171, 158, 189), 1, FALSE, FALSE, TRUE);
    vm->OnDrawCheckBoxEx(dc, CRect(164, 171, 182, 189), 2, FALSE, FALSE, TRUE);
    vm->OnDrawRadioButtonEx(dc, CRect(190, 171, 208, 189), TRUE, FALSE, FALSE, TRUE);
    vm->OnDrawSpinButtons(dc, CRect(216, 164, 234, 196), 1, FALSE, nullptr);
    vm->OnDrawExpandBox(dc, CRect(244, 175, 253, 184), FALSE, g.m_clrBarShadow);
    vm->OnDrawExpandBox(dc, CRect(260, 175, 269, 184), TRUE, g.m_clrBarShadow);
    vm->OnDrawStatusBarProgress(dc, nullptr, CRect(280, 172, 460, 188), 100, 60, RGB(0, 160, 60), (COLORREF)-1,
                                (COLORREF)-1, FALSE);

    // Row 4: an image strip drawn normal, disabled and stretched.
    CDARAImageStrip& glyphs = CDARAMenuGlyphs::Strip(0);
    CDARAImageDrawInfo info;
    if (glyphs.PrepareDrawing(info, CSize(0, 0), FALSE)) {
        glyphs.DrawImage(dc, 20, 230, 5, FALSE, FALSE, FALSE, FALSE, FALSE);
        glyphs.DrawImage(dc, 40, 230, 5, FALSE, TRUE, FALSE, FALSE, FALSE);
        glyphs.EndDrawing(info);
    }
    if (glyphs.PrepareDrawing(info, CSize(36, 36), FALSE)) {
        glyphs.DrawImage(dc, 70, 220, 2, FALSE, FALSE, FALSE, FALSE, FALSE);
        glyphs.EndDrawing(info);
    }
    vm->OnDrawMenuBorder(dc, nullptr, CRect(130, 215, 260, 285));
    vm->OnDrawTasksPaneToolBar(dc, CRect(280, 215, 460, 245));
    vm->OnFillPlannerTodayCaption(dc, nullptr, CRect(280, 255, 460, 285));
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    HWND hwnd = uitest::MakeDemoWindow(instance, BufferedDemoProc<Paint>,
                                       L"GwOfficeUiGallery", L"office ui foundation", 480, 300);
    if (!hwnd)
        return 1;
    return uitest::RunDemoLoop();
}
