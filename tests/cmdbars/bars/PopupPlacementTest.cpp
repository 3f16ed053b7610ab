// Where popups open: a pure function of the work area, the popup's size, its
// point, the rectangle it must not cover and its direction flags.
#include "cmdbars/bars/PopupBar.h"

#include <gtest/gtest.h>

namespace {

// Checks the rectangle CalcPopupRect gives a popup, without making a window. Each row of the table
// holds the arguments of one call and the three results it must give: the rectangle, the direction
// flags, which go in and come back through the same variable, and whether the popup was cut to
// fit. The single test walks the table and prints the row's name when a result differs. Positions
// are screen coordinates, so the monitor to the left has negative ones.
struct PlacementCase {
    const char* name;
    CRect work;
    CSize size;
    CPoint point;
    // A popup that does not fit on one side of it goes to the other: 1000 + 150 passes 1024, so
    // the submenu ends at the item's left edge, 900, and starts at 750.
    CRect exclude;
    DWORD flags;
    CRect expected;
    // Differs from the flags passed in when the popup had to turn round. A submenu's own submenu
    // is given the turned flag and so keeps the direction.
    DWORD expectedFlags;
    BOOL clipped;
};

// Popups end at 763 at the lowest, 5 short of this bottom, but may reach the right edge itself. A
// submenu 200 high at y = 700 is therefore moved to 563..763.
const CRect kPrimary(0, 0, 1024, 768);
// A monitor left of the primary one, and one below it.
const CRect kLeftMonitor(-1280, 0, 0, 1024);
// Its middle is y = 1620, so a menu at 1200 counts as in the upper half and one at 2000 as in the
// lower.
const CRect kLowerMonitor(0, 1080, 1920, 2160);
// With no control to keep clear of, an upward menu ends at the point itself: 748 - 200 = 548.
const CRect kNone(0, 0, 0, 0);

TEST(PopupPlacement, FollowsTheWorkArea)
{
    const PlacementCase cases[] = {
        {"context menu fits", kPrimary, {100, 200}, {100, 100}, kNone, 0, {100, 100, 200, 300}, 0, FALSE},
        {"context menu 20 px above the bottom opens upwards", kPrimary, {100, 200}, {100, 748}, kNone, 0,
         {100, 548, 200, 748}, 0, FALSE},
        {"tall context menu in the upper half is pinned to the bottom", kPrimary, {100, 700}, {100, 100}, kNone, 0,
         {100, 63, 200, 763}, 0, FALSE},
        {"context menu taller than the work area is cut", kPrimary, {100, 900}, {100, 100}, kNone, 0,
         {100, 0, 200, 763}, 0, TRUE},
        {"context menu at the right edge moves left", kPrimary, {100, 50}, {1000, 100}, kNone, 0,
         {924, 100, 1024, 150}, 0, FALSE},
        {"context menu opened to the left", kPrimary, {100, 50}, {500, 100}, kNone, TKPPOPUP_LEFT,
         {400, 100, 500, 150}, TKPPOPUP_LEFT, FALSE},
        {"drop-down below its control", kPrimary, {120, 200}, {100, 30}, {100, 10, 160, 30}, TKPPOPUP_BELOW,
         {100, 30, 220, 230}, TKPPOPUP_BELOW, FALSE},
        {"drop-down right-aligned to its control", kPrimary, {100, 50}, {500, 30}, {500, 10, 560, 30},
         TKPPOPUP_LEFT | TKPPOPUP_BELOW, {460, 30, 560, 80}, TKPPOPUP_LEFT | TKPPOPUP_BELOW, FALSE},
        {"drop-down near the bottom opens above its control", kPrimary, {120, 200}, {100, 760},
         {100, 740, 160, 760}, TKPPOPUP_BELOW, {100, 540, 220, 740}, TKPPOPUP_BELOW, FALSE},
        {"no room either side: the larger side below, cut", kPrimary, {120, 700}, {100, 320},
         {100, 300, 160, 320}, TKPPOPUP_BELOW, {100, 320, 220, 763}, TKPPOPUP_BELOW, TRUE},
        {"no room either side: the larger side above, cut", kPrimary, {120, 700}, {100, 520},
         {100, 500, 160, 520}, TKPPOPUP_BELOW, {100, 0, 220, 500}, TKPPOPUP_BELOW, TRUE},
        {"drop-down at the right edge keeps to the work area", kPrimary, {200, 50}, {950, 30},
         {950, 10, 1000, 30}, TKPPOPUP_BELOW, {824, 30, 1024, 80}, TKPPOPUP_BELOW | TKPPOPUP_LEFT, FALSE},
        {"submenu without room on the right opens on the left", kPrimary, {150, 80}, {1000, 100},
         {900, 100, 1000, 120}, 0, {750, 100, 900, 180}, TKPPOPUP_LEFT, FALSE},
        {"its own submenu keeps opening to the left", kPrimary, {150, 80}, {750, 130}, {750, 130, 900, 150},
         TKPPOPUP_LEFT, {600, 130, 750, 210}, TKPPOPUP_LEFT, FALSE},
        {"submenu opened left without room goes right again", kPrimary, {150, 80}, {20, 100},
         {20, 100, 120, 120}, TKPPOPUP_LEFT, {120, 100, 270, 180}, 0, FALSE},
        {"submenu near the bottom moves up beside its item", kPrimary, {150, 200}, {300, 700},
         {200, 700, 300, 720}, 0, {300, 563, 450, 763}, 0, FALSE},
        // A point opened to the left stays on its own monitor: the work
        // area's left edge, not screen coordinate 0.
        {"left of the primary monitor, opened to the left", kLeftMonitor, {100, 100}, {-1250, 100}, kNone,
         TKPPOPUP_LEFT, {-1280, 100, -1180, 200}, 0, FALSE},
        {"primary monitor, opened to the left at its edge", kPrimary, {100, 100}, {30, 100}, kNone, TKPPOPUP_LEFT,
         {0, 100, 100, 200}, 0, FALSE},
        {"left monitor, submenu on the left edge", kLeftMonitor, {150, 80}, {-1200, 100}, {-1270, 100, -1200, 120},
         TKPPOPUP_LEFT, {-1200, 100, -1050, 180}, 0, FALSE},
        // The halves are those of the monitor's own work area.
        {"lower monitor, tall context menu in its upper half", kLowerMonitor, {100, 1000}, {100, 1200}, kNone, 0,
         {100, 1155, 200, 2155}, 0, FALSE},
        {"lower monitor, context menu in its lower half", kLowerMonitor, {100, 300}, {100, 2000}, kNone, 0,
         {100, 1700, 200, 2000}, 0, FALSE},
    };
    for (const PlacementCase& c : cases) {
        // The call overwrites the flags, so it gets a copy and the row stays as written.
        DWORD flags = c.flags;
        // Starts as the opposite of the expected value, so a call that leaves it unset fails the
        // check.
        BOOL clipped = !c.clipped;
        CRect rect = CTKPPopupBar::CalcPopupRect(c.work, c.size, c.point, c.exclude, flags, clipped);
        EXPECT_EQ(rect, c.expected) << c.name << ": got (" << rect.left << ", " << rect.top << ", " << rect.right
                                    << ", " << rect.bottom << ")";
        EXPECT_EQ(flags, c.expectedFlags) << c.name;
        EXPECT_EQ(clipped, c.clipped) << c.name;
    }
}

}  // namespace
