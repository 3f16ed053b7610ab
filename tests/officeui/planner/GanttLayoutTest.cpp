// Geometry of the Gantt task area: bar rectangles by row height and the
// routes of link arrows.
#include "officeui/planner/DARAGanttLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies the link's MFC list into a vector, so that one EXPECT_EQ checks both the number and the
// order of a route's points.
std::vector<CPoint> Points(const CDARAGanttLink& link)
{
    std::vector<CPoint> points;
    for (POSITION pos = link.points.GetHeadPosition(); pos;)
        points.push_back(link.points.GetNext(pos));
    return points;
}

}  // namespace

TEST(GanttLayout, BarsByRowHeight)
{
    const struct { int row; CRect bar; } cases[] = {
        {23, CRect(30, 105, 90, 117)},  // 12 pixels, (23 - 12) / 2 below the top
        {40, CRect(30, 106, 90, 134)},  // 28
        {14, CRect(30, 102, 90, 112)},  // 12 limited to 14 - 4
    };
    for (const auto& c : cases)
        EXPECT_EQ(DARAGanttBarRect(100, c.row, DARAGanttBarHeight(c.row), 30, 90, FALSE), c.bar) << c.row;
    // A milestone: a square of side 13 around its time.
    EXPECT_EQ(DARAGanttBarRect(100, 23, 12, 50, 50, TRUE), CRect(43, 105, 56, 118));
}

TEST(GanttLayout, LinkRoutes)
{
    CDARAGanttItem a, b, milestone;
    // Equal start and finish make a milestone. Its arrow is expected at the middle of the diamond,
    // x = 10 + 66 = 76 within 70 to 83.
    milestone.m_dtFinish = milestone.m_dtStart;
    // The rectangles are in chart coordinates, but the points count from the source bar's top left
    // corner. In the first case the route starts at (50 - 1 - 10, 12 / 2) = (39, 6), comes down 5
    // pixels inside the target, 60 + 5 - 10 = 55, and stops a row above it, 33 - 1 - 10 = 22.
    const struct {
        const char* name;
        int type;
        CRect source, target;
        CDARAGanttItem* targetItem;
        std::vector<CPoint> points;
    } cases[] = {
        {"finish-to-start, direct down", 3, {10, 10, 50, 22}, {60, 33, 100, 45}, &b, {{39, 6}, {55, 6}, {55, 22}}},
        {"finish-to-start, turning back", 3, {10, 10, 50, 22}, {20, 33, 60, 45}, &b,
         {{39, 6}, {44, 6}, {44, 15}, {15, 15}, {15, 22}}},
        {"finish-to-start, slight overlap", 3, {10, 10, 50, 22}, {45, 33, 85, 45}, &b,
         {{39, 6}, {50, 6}, {50, 15}, {40, 15}, {40, 22}}},
        {"start-to-start, direct", 1, {30, 10, 60, 22}, {10, 33, 50, 45}, &b, {{0, 6}, {-15, 6}, {-15, 22}}},
        {"finish-to-start, direct up", 3, {10, 40, 50, 52}, {60, 10, 100, 22}, &b, {{39, 6}, {55, 6}, {55, -18}}},
        {"finish-to-finish, to a milestone", 0, {10, 10, 50, 22}, {70, 33, 83, 46}, &milestone,
         {{39, 6}, {66, 6}, {66, 22}}},
    };
    for (const auto& c : cases) {
        CDARAGanttLink link;
        link.pSourceItem = &a;
        link.pTargetItem = c.targetItem;
        link.nType = c.type;
        link.points.AddTail(CPoint(1, 1));  // old points go
        DARAGanttRouteLink(link, c.source, c.target, 23);
        EXPECT_EQ(Points(link), c.points) << c.name;
    }
    // With no target item set there is nothing to route to, and the stale point must still be
    // removed.
    CDARAGanttLink orphan;
    orphan.pSourceItem = &a;
    orphan.points.AddTail(CPoint(1, 1));
    DARAGanttRouteLink(orphan, CRect(0, 0, 10, 10), CRect(0, 20, 10, 30), 23);
    EXPECT_TRUE(Points(orphan).empty());
}

// The area a routed arrow covers, head and start mark included: what the
// chart paints a link for.
TEST(GanttLayout, LinkBounds)
{
    CDARAGanttItem a, b;
    CDARAGanttLink link;
    link.pSourceItem = &a;
    link.pTargetItem = &b;
    EXPECT_TRUE(DARAGanttLinkBounds(link, CPoint(10, 10)).IsRectEmpty());
    DARAGanttRouteLink(link, CRect(10, 10, 50, 22), CRect(60, 33, 100, 45), 23);  // (49, 16) (65, 16) (65, 32)
    // The bounds reach 5 pixels beyond the outermost points, with right and bottom exclusive: 49 -
    // 5 = 44 and 65 + 5 + 1 = 71.
    EXPECT_EQ(DARAGanttLinkBounds(link, CPoint(10, 10)), CRect(44, 11, 71, 38));
    // Turning back upwards: (49, 46) (54, 46) (54, 37) (25, 37) (25, 22).
    DARAGanttRouteLink(link, CRect(10, 40, 50, 52), CRect(20, 10, 60, 22), 23);
    // The same link is routed again, so points kept from the first route, such as x = 65, would
    // push the right edge past 54 + 5 + 1 = 60.
    EXPECT_EQ(DARAGanttLinkBounds(link, CPoint(10, 40)), CRect(20, 17, 60, 52));
}
