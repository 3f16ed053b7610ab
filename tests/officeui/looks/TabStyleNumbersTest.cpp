// The base look reads the tab window's shaped styles by the window's own
// numbering: style 4 (notebook tabs, IsVS2005Style) takes the active tab's
// colour as face, fills an active plain tab white and overlaps its
// neighbour; style 5 (IsOneNoteStyle) draws highlights in shadow.
#include "officeui/controls/DARATabWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"

#include "UiHarness.h"
#include "LookSkinColours.h"

#include <gtest/gtest.h>

using uitest::DibCanvas;

namespace {

class NumberedTabs : public CDARATabWnd {
public:
    NumberedTabs(BOOL style4, BOOL style5) : m_style4(style4), m_style5(style5) {}
    BOOL IsVS2005Style() const override { return m_style4; }
    BOOL IsOneNoteStyle() const override { return m_style5; }
    COLORREF GetTabBkColor(int) const override { return m_own; }
    BOOL IsTabsOnTop() const override { return TRUE; }
    void GetTabsRect(CRect& rect) const override { rect = m_area; }
    BOOL m_style4, m_style5;
    COLORREF m_own = (COLORREF)-1;
    CRect m_area{0, 0, 85, 24};
};

struct TabStyleNumbers : ::testing::Test {
    void SetUp() override { DARAGlobals().UpdateSysColors(); }
    void TearDown() override { DARAGlobals().UpdateSysColors(); }
};

TEST_F(TabStyleNumbers, FrameColoursFollowTheWindowsStyleNumbers)
{
    CDARAVisualManager look(TRUE);
    const CDARAGlobals& g = DARAGlobals();
    const COLORREF own = RGB(200, 60, 60);
    struct Case {
        const char* name;
        BOOL style4, style5;
        COLORREF face, highlight;
    } cases[] = {
        {"style 4", TRUE, FALSE, own, g.m_clrBarHighlight},
        {"style 5", FALSE, TRUE, g.m_clrBarFace, g.m_clrBarShadow},
        {"plain", FALSE, FALSE, g.m_clrBarFace, g.m_clrBarHighlight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NumberedTabs tabs(c.style4, c.style5);
        tabs.m_own = own;
        COLORREF dark = 0, black = 0, highlight = 0, face = 0, darkShadow = 0, light = 0;
        CBrush* faceBrush = nullptr;
        CBrush* blackBrush = nullptr;
        look.GetTabFrameColors(&tabs, dark, black, highlight, face, darkShadow, light, faceBrush, blackBrush);
        EXPECT_EQ(c.face, face);
        EXPECT_EQ(c.highlight, highlight);
    }
}

TEST_F(TabStyleNumbers, ActivePlainTabIsWhiteOnlyInStyle4)
{
    CDARAVisualManager look(TRUE);
    const CDARAGlobals& g = DARAGlobals();
    CBrush given(RGB(1, 2, 250));
    for (BOOL style4 : {TRUE, FALSE}) {
        SCOPED_TRACE(style4 ? "style 4" : "style 5");
        NumberedTabs tabs(style4, !style4);
        DibCanvas canvas(30, 20, kBack);
        CDC dc;
        dc.Attach(canvas.Dc());
        look.OnFillTab(&dc, CRect(0, 0, 30, 20), &given, 0, TRUE, &tabs);
        dc.Detach();
        EXPECT_EQ(style4 ? g.m_clrWindow : RGB(1, 2, 250), canvas.Pixel(15, 10));
    }
}

TEST_F(TabStyleNumbers, Style4TabsBehindOthersNeedTheirHeightMore)
{
    // A tab 25 pixels inside the area: a style-4 tab behind its neighbour
    // needs 10 pixels plus its height (20) and is left out; style 5 is drawn.
    CDARAVisualManager look(TRUE);
    for (BOOL style4 : {TRUE, FALSE}) {
        SCOPED_TRACE(style4 ? "style 4" : "style 5");
        NumberedTabs tabs(style4, !style4);
        DibCanvas canvas(120, 24, kBack);
        CDC dc;
        dc.Attach(canvas.Dc());
        look.OnDrawTab(&dc, CRect(60, 2, 110, 22), 1, FALSE, &tabs);
        dc.Detach();
        const int untouched = canvas.CountColor(CRect(0, 0, 120, 24), kBack);
        if (style4)
            EXPECT_EQ(120 * 24, untouched);
        else
            EXPECT_LT(untouched, 120 * 24);
    }
}

}  // namespace
