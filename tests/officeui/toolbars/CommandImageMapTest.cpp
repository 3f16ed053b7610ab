// How menus show a command: the text-only list keeps each command once, a
// menu user image replaces an earlier one and goes with the text-only
// choice, and RemoveAll forgets both.
#include "officeui/toolbars/DARACommandImageMap.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandImageMapMenus, TextOnlyListAndMenuUserImages)
{
    CDARACommandImageMap map;
    map.SetMenuImageMode(10, FALSE, -1);
    map.SetMenuImageMode(10, FALSE, -1);
    map.SetMenuImageMode(11, FALSE, 4);
    ASSERT_EQ(2u, map.GetMenuTextOnly().size()) << "each command once, in order";
    EXPECT_EQ(10u, map.GetMenuTextOnly()[0]);
    EXPECT_TRUE(map.IsMenuTextOnly(11));
    EXPECT_EQ(-1, map.GetMenuUserImage(11)) << "a text-only command has no menu image";

    map.SetMenuImageMode(10, TRUE, 3);
    EXPECT_FALSE(map.IsMenuTextOnly(10));
    EXPECT_EQ(3, map.GetMenuUserImage(10));
    map.SetMenuImageMode(10, TRUE, 5);
    EXPECT_EQ(5, map.GetMenuUserImage(10));
    map.SetMenuImageMode(10, TRUE, -1);
    EXPECT_EQ(-1, map.GetMenuUserImage(10));

    map.SetMenuImageMode(12, TRUE, 7);
    map.RemoveAll();
    EXPECT_TRUE(map.GetMenuTextOnly().empty());
    EXPECT_EQ(-1, map.GetMenuUserImage(12));
}

}  // namespace
