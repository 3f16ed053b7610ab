// The frame of a desktop application bar in the base and XP looks: the
// base frames it as a bar container (face bands, light bands inside), the
// XP look with the floating toolbars' border colour outside and the light
// colour inside. Only the bands of the given widths are painted.
#include "officeui/frames/DARAAppBarWnd.h"

#include "XPLookFixture.h"

using namespace xplook;

namespace {

struct AppBarBorder : XPDrawing {
    void SetUp() override
    {
        XPDrawing::SetUp();
        CDARAGlobals& g = injected.g;
        g.m_clrLight = RGB(240, 230, 220);
        g.m_brLight.DeleteObject();
        g.m_brLight.CreateSolidBrush(g.m_clrLight);
    }
};

TEST_F(AppBarBorder, EachLookPaintsTwoBandsOfTheGivenWidths)
{
    CDARAGlobals& g = injected.g;
    CDARAVisualManager base(TRUE);
    struct Case {
        const char* name;
        CDARAVisualManager* look;
        COLORREF outer, inner;
    } cases[] = {
        {"base", &base, g.m_clrFace, g.m_clrLight},
        {"XP", &look, BrushColor(look.m_brFloatingToolbarBorder), g.m_clrLight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(40, 40);
        c.look->OnDrawAppBarBorder(&canvas.dc, nullptr, CRect(0, 0, 40, 40), CRect(4, 4, 4, 4));
        for (const CPoint& at : {CPoint(0, 20), CPoint(1, 20), CPoint(20, 0), CPoint(39, 20), CPoint(20, 39)})
            EXPECT_EQ(c.outer, canvas.At(at.x, at.y)) << at.x << "," << at.y;
        for (const CPoint& at : {CPoint(2, 20), CPoint(3, 20), CPoint(20, 2), CPoint(20, 3)})
            EXPECT_EQ(c.inner, canvas.At(at.x, at.y)) << at.x << "," << at.y;
        // The inner side bands stop a pixel short of the inner corners.
        EXPECT_EQ(c.outer, canvas.At(2, 1));
        EXPECT_EQ(kBack, canvas.At(20, 20));
    }
}

TEST_F(AppBarBorder, ADockedBarIsFramedOnItsInnerEdgeOnly)
{
    // Docked on the left: a border on the right edge alone.
    Canvas canvas(40, 40);
    look.OnDrawAppBarBorder(&canvas.dc, nullptr, CRect(0, 0, 40, 40), CRect(0, 0, 4, 0));
    EXPECT_EQ(BrushColor(look.m_brFloatingToolbarBorder), canvas.At(39, 20));
    EXPECT_EQ(BrushColor(look.m_brFloatingToolbarBorder), canvas.At(38, 20));
    EXPECT_EQ(injected.g.m_clrLight, canvas.At(37, 20));
    EXPECT_EQ(kBack, canvas.At(20, 39));
    EXPECT_EQ(kBack, canvas.At(0, 20));
    EXPECT_EQ(kBack, canvas.At(20, 0));
}

}  // namespace
