// The library's global data: derived rules, colours, window classes and
// the optional entry points' fallbacks.
#include "officeui/foundation/DARAGlobals.h"

#include <gtest/gtest.h>

// Checks the rules the library derives from system settings and how its shared data behaves when
// optional system functions are absent. The tests work on the one object DARAGlobals() hands out,
// so a value changed in one test would be seen by the next. They therefore save colours and
// function pointers, change them, and put them back once the checks that need them are done.
TEST(Globals, DpiAndFontRules)
{
    // A resolution close to 96 counts as unscaled, so 100 still gives 1.0; beyond that the scale
    // is the value over 96, as in 120 / 96 = 1.25.
    EXPECT_DOUBLE_EQ(1.0, DARAScaleFromLogPixels(96));
    EXPECT_DOUBLE_EQ(1.0, DARAScaleFromLogPixels(100));
    EXPECT_NEAR(1.25, DARAScaleFromLogPixels(120), 1e-6);
    EXPECT_NEAR(1.5, DARAScaleFromLogPixels(144), 1e-6);
    // The sign is kept and the size drops by one, but not below 11: -16 becomes -15, while -8 is
    // raised to -11.
    struct {
        LONG in, out;
    } heights[] = {{-12, -11}, {-16, -15}, {12, 11}, {-8, -11}, {20, 19}};
    for (const auto& h : heights)
        EXPECT_EQ(h.out, DARAUiFontHeight(h.in)) << h.in;
    EXPECT_EQ(-10, DARASmallFontHeight(-15));
    EXPECT_EQ(8, DARASmallFontHeight(11));
}

TEST(Globals, ColoursAndBrushes)
{
    CDARAGlobals& g = DARAGlobals();
    g.UpdateSysColors();
    EXPECT_EQ(::GetSysColor(COLOR_3DFACE), g.m_clrFace);
    // The bar face gets a colour unlike the face, so the next check shows that COLOR_3DFACE is
    // answered from m_clrFace.
    const COLORREF saved = g.m_clrBarFace;
    g.m_clrBarFace = RGB(1, 2, 3);
    EXPECT_EQ(g.m_clrFace, g.GetColor(COLOR_3DFACE));
    EXPECT_EQ(::GetSysColor(COLOR_INFOBK), g.GetColor(COLOR_INFOBK));
    g.m_clrBarFace = saved;
    EXPECT_TRUE(g_bBarColorsChanged);
    ASSERT_NE(nullptr, g.m_brLight.GetSafeHandle());
    if (g.m_nBitsPerPixel > 8) {
        LOGBRUSH lb = {};
        g.m_brLight.GetLogBrush(&lb);
        // Halves the distance in whole numbers, so 240 and 255 meet at 247; the brush must match
        // exactly.
        auto mid = [](int f, int h) { return f + (h - f) / 2; };
        EXPECT_EQ(RGB(mid(GetRValue(g.m_clrFace), GetRValue(g.m_clrHighlight)),
                      mid(GetGValue(g.m_clrFace), GetGValue(g.m_clrHighlight)),
                      mid(GetBValue(g.m_clrFace), GetBValue(g.m_clrHighlight))),
                  lb.lbColor);
    }
    EXPECT_NE(nullptr, g.m_fontRegular.GetSafeHandle());
    EXPECT_GT(g.m_nTextHeight, 0);
    EXPECT_FALSE(g.m_rectWorkArea.IsRectEmpty());
}

TEST(Globals, DitherBitmapIsACheckerboard)
{
    CDARAGlobals& g = DARAGlobals();
    HDC screen = ::GetDC(nullptr);
    HBITMAP dither = g.CreateDitherBitmap(screen);
    ::ReleaseDC(nullptr, screen);
    ASSERT_NE(nullptr, dither);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, dither);
    // A pixel differs from its right neighbour, and the pixels to the right and below are alike:
    // the corner of a checkerboard.
    const COLORREF a = ::GetPixel(dc, 0, 0), b = ::GetPixel(dc, 1, 0), c = ::GetPixel(dc, 0, 1);
    EXPECT_NE(a, b);
    EXPECT_EQ(b, c);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(dither);
}

TEST(Globals, WindowClassRegisteredOnce)
{
    CDARAGlobals& g = DARAGlobals();
    const CString a = g.RegisterWindowClass(L"DARATest");
    const CString b = g.RegisterWindowClass(L"DARATest");
    EXPECT_STREQ(a, b);
    // Position 0 means that the generated name starts with the given prefix and a colon.
    EXPECT_EQ(0, a.Find(L"DARATest:"));
    WNDCLASSW wc = {};
    ASSERT_TRUE(::GetClassInfoW(AfxGetInstanceHandle(), a, &wc));
    EXPECT_EQ(static_cast<UINT>(CS_DBLCLKS), wc.style);
}

TEST(Globals, MissingEntryPointsFallBack)
{
    CDARAGlobals& g = DARAGlobals();
    // The pointers are kept so that the real functions can be put back after the fallbacks are
    // checked.
    auto dwmProc = g.m_pfnDwmDefWindowProc;
    auto comp = g.m_pfnDwmIsCompositionEnabled;
    auto extend = g.m_pfnDwmExtendFrameIntoClientArea;
    auto layered = g.m_pfnSetLayeredWindowAttributes;
    g.m_pfnDwmDefWindowProc = nullptr;
    g.m_pfnDwmIsCompositionEnabled = nullptr;
    g.m_pfnDwmExtendFrameIntoClientArea = nullptr;
    g.m_pfnSetLayeredWindowAttributes = nullptr;
    EXPECT_EQ(-1, g.DwmDefaultWindowProc(nullptr, WM_NCHITTEST, 0, 0));
    EXPECT_FALSE(g.IsDwmCompositionEnabled());
    MARGINS m = {1, 1, 1, 1};
    EXPECT_FALSE(g.ExtendFrameIntoClientArea(nullptr, &m));
    EXPECT_FALSE(g.SetLayeredAttributes(nullptr, 0, 255, LWA_ALPHA));
    g.m_pfnDwmDefWindowProc = dwmProc;
    g.m_pfnDwmIsCompositionEnabled = comp;
    g.m_pfnDwmExtendFrameIntoClientArea = extend;
    g.m_pfnSetLayeredWindowAttributes = layered;
    // The real pointers are back by now, so the switch alone must be enough to report composition
    // as off.
    g.m_bDisableDwm = TRUE;
    EXPECT_FALSE(g.IsDwmCompositionEnabled());
    g.m_bDisableDwm = FALSE;
    EXPECT_EQ(static_cast<int>(REBARBANDINFOW_V6_SIZE), g.GetConstant80());
    EXPECT_GE(g.GetComCtlVersion(), 0x40000);
    EXPECT_NE(nullptr, g.GetHandCursor());
    EXPECT_EQ(nullptr, g.GetTopLevelFrame(nullptr));
}

TEST(Globals, ResumeBindsTheEntryPointsAgain)
{
    CDARAGlobals& g = DARAGlobals();
    // These functions may be absent on a system, so the test compares their presence before and
    // after instead of demanding them.
    const bool hadBufferedPaint = g.m_pfnBeginBufferedPaint != nullptr;
    const bool hadLayered = g.m_pfnSetLayeredWindowAttributes != nullptr;
    EXPECT_TRUE(g.Resume());
    EXPECT_EQ(hadBufferedPaint, g.m_pfnBeginBufferedPaint != nullptr);
    EXPECT_EQ(hadLayered, g.m_pfnSetLayeredWindowAttributes != nullptr);
    EXPECT_NE(nullptr, g.m_hUxTheme);
    EXPECT_NE(nullptr, g.m_hUser32);
}
