// What the XP look's tests share: system colours put into the globals for
// one test, a canvas with a class-library DC, and a look drawn over it.
#pragma once

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/visualmanagers/DARAVisualManagerXP.h"

#include "LookSkinColours.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

namespace xplook {

using uitest::DibCanvas;

using ::kBack;

struct SystemColors {
    COLORREF face, window, shadow, highlight;
};

// Puts chosen system colours into the globals for one test and reloads the
// real ones afterwards.
struct InjectedColors {
    CDARAGlobals& g = DARAGlobals();
    explicit InjectedColors(const SystemColors& c, int bitsPerPixel = 32, BOOL whiteHC = FALSE, BOOL blackHC = FALSE)
    {
        g.UpdateSysColors();
        g.m_clrBarFace = c.face;
        g.m_clrFace = RGB(190, 191, 192);
        g.m_clrWindow = c.window;
        g.m_clrBarShadow = c.shadow;
        g.m_clrShadow = RGB(111, 112, 113);
        g.m_clrDarkShadow = RGB(21, 22, 23);
        g.m_clrBarLight = RGB(231, 232, 233);
        g.m_clrBarHighlight = RGB(251, 252, 253);
        g.m_clrBarText = RGB(1, 2, 3);
        g.m_clrSelection = c.highlight;
        g.m_nBitsPerPixel = bitsPerPixel;
        g.m_bIsWhiteHighContrast = whiteHC;
        g.m_bIsBlackHighContrast = blackHC;
        g.m_brBarFace.DeleteObject();
        g.m_brBarFace.CreateSolidBrush(g.m_clrBarFace);
        g.m_brFace.DeleteObject();
        g.m_brFace.CreateSolidBrush(g.m_clrFace);
        g.m_penBarShadow.DeleteObject();
        g.m_penBarShadow.CreatePen(PS_SOLID, 1, g.m_clrBarShadow);
        g.m_penSelection.DeleteObject();
        g.m_penSelection.CreatePen(PS_SOLID, 1, g.m_clrSelection);
    }
    ~InjectedColors() { g.UpdateSysColors(); }
};

inline COLORREF BrushColor(CBrush& brush)
{
    LOGBRUSH info = {};
    ::GetObject(brush.GetSafeHandle(), sizeof(info), &info);
    return info.lbColor;
}

struct Canvas {
    DibCanvas canvas;
    CDC dc;
    Canvas(int w, int h) : canvas(w, h, kBack) { dc.Attach(canvas.Dc()); }
    ~Canvas() { dc.Detach(); }
    COLORREF At(int x, int y) const { return canvas.Pixel(x, y); }
};

struct XPDrawing : ::testing::Test {
    // The look first: making it reloads the system colours.
    CDARAVisualManagerXP look{TRUE};
    InjectedColors injected{{RGB(212, 208, 200), RGB(255, 255, 255), RGB(128, 128, 128), RGB(10, 36, 106)}};
    void SetUp() override { look.RefreshColors(); }
};

}  // namespace xplook
