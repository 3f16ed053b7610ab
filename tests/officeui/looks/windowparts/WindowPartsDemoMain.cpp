// A small program that shows window furniture in the base, XP and 2003
// looks, one column each: a caption bar with flat buttons (an idle and a
// hot command button, a pressed and an idle close glyph), the frame and
// caption of a floating application bar, and a popup (alert) window with its
// frame, a caption dragged by its gripper and three caption buttons (idle,
// hot, pressed). 480 x 240; the bar's caption is the only text.
#include "officeui/docking/DARACaptionBar.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARAPopupWindowParts.h"
#include "BufferedDemoProc.h"
#include "ColumnPerLook.h"
#include "DemoWindow.h"

namespace {

const COLORREF kBack = RGB(255, 255, 255);
const int kColumn = 160;

struct DemoPopup : CDARAPopupWindowInfo {
    BOOL HasCaptionGripper() const override { return TRUE; }
};

struct DemoCaptionButton : CDARAPopupWindowButtonInfo {
    BOOL hot = FALSE, pushed = FALSE;
    CRect window;
    BOOL IsHighlighted() const override { return hot; }
    BOOL IsPushed() const override { return pushed; }
    BOOL IsChecked() const override { return FALSE; }
    CRect GetWindowAreaInButton() const override { return window; }
};

// The caption bar strip, y 10 to 34.
void PaintCaptionBar(CDC* dc, CDARAVisualManager* look, int x0)
{
    CDARACaptionBar bar;
    bar.m_bFlatBorder = TRUE;
    dc->FillSolidRect(x0 + 8, 10, kColumn - 16, 24, DARAGlobals().m_clrBarFace);
    const struct {
        CRect rect;
        BOOL pressed, hot, system;
    } buttons[] = {
        {CRect(x0 + 12, 14, x0 + 52, 30), FALSE, FALSE, FALSE},
        {CRect(x0 + 56, 14, x0 + 96, 30), FALSE, TRUE, FALSE},
        {CRect(x0 + 102, 14, x0 + 120, 30), TRUE, TRUE, TRUE},
        {CRect(x0 + 126, 14, x0 + 144, 30), FALSE, FALSE, TRUE},
    };
    for (const auto& b : buttons) {
        look->OnFillCaptionBarButton(dc, &bar, b.rect, b.pressed, b.hot, FALSE, FALSE, b.system);
        if (b.system)
            CDARAMenuGlyphs::DrawGlyphCentred(dc, 5, b.rect, CDARAMenuGlyphs::kNormal, CSize(0, 0));
        look->OnDrawCaptionBarButtonBorder(dc, &bar, b.rect, b.pressed, b.hot, FALSE, FALSE, b.system);
    }
}

// The popup window, y 114 to 230.
void PaintPopupWindow(CDC* dc, CDARAVisualManager* look, int x0)
{
    const CRect window(x0 + 8, 114, x0 + kColumn - 8, 230);
    look->OnFillPopupWindowBackground(dc, window);
    look->OnDrawPopupWindowBorder(dc, window);
    DemoPopup popup;
    look->OnDrawPopupWindowCaption(dc, CRect(window.left + 2, 116, window.right - 2, 134), &popup);
    DemoCaptionButton idle, hot, pushed;
    hot.hot = TRUE;
    pushed.hot = pushed.pushed = TRUE;
    int x = window.right - 52;
    for (DemoCaptionButton* button : {&idle, &hot, &pushed}) {
        // The demo draws in the window's coordinates, so the window's area
        // needs no mapping.
        button->window = window;
        const CRect rect(x, 140, x + 14, 154);
        look->OnFillPopupWindowCaptionButton(dc, rect, button);
        look->OnDrawPopupWindowCaptionButtonBorder(dc, rect, button);
        x += 16;
    }
}

void PaintColumn(CDC* dc, CDARAVisualManager* look, int x0)
{
    PaintCaptionBar(dc, look, x0);
    look->OnDrawAppBarBorder(dc, nullptr, CRect(x0 + 8, 44, x0 + kColumn - 8, 104), CRect(4, 4, 4, 4));
    // The bar's caption strip, as high as the bar makes it.
    look->OnDrawAppBarCaption(dc, nullptr, CRect(x0 + 12, 48, x0 + kColumn - 12, 48 + DARAGlobals().m_nTextHeight + 4),
                              L"SideBar");
    PaintPopupWindow(dc, look, x0);
}

void Paint(CDC* dc, const CRect& client)
{
    dc->FillSolidRect(&client, kBack);
    PaintColumnPerLook(dc, kColumn, false, PaintColumn);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    HWND hwnd = uitest::MakeDemoWindow(instance, BufferedDemoProc<Paint>, L"GwOfficeUiWindowPartsDemo",
                                       L"office ui window parts", 480, 240);
    if (!hwnd)
        return 1;
    return uitest::RunDemoLoop();
}
