// The plain answers each look gives to the callers' queries about menus,
// tab windows, tabbed bars and the customize button.
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct LookAnswers {
    const char* name;
    std::function<std::unique_ptr<CDARAVisualManager>()> make;
    BOOL menuFullHighlight;
    BOOL tabFlatFrame;
    BOOL tabbedBarAutoColor;
    int dropDownArrowState;
    BOOL menuImageAreaShown;
    int customizeButtonStyle;
    BOOL buttonTextClassic;
};

template <typename Look>
std::unique_ptr<CDARAVisualManager> Make()
{
    return std::make_unique<Look>(TRUE);
}

const LookAnswers kLooks[] = {
    {"base", Make<CDARAVisualManager>, FALSE, FALSE, TRUE, 2, TRUE, 2, TRUE},
    {"XP", Make<CDARAVisualManagerXP>, TRUE, TRUE, TRUE, 3, FALSE, 2, TRUE},
    {"2003", Make<CDARAVisualManager2003>, TRUE, TRUE, FALSE, 3, FALSE, 1, FALSE},
    {"2007", Make<CDARAVisualManager2007>, TRUE, TRUE, FALSE, 3, FALSE, 1, FALSE},
};

TEST(LookAnswers, EachLookAnswersTheCallersQueries)
{
    for (const LookAnswers& expected : kLooks) {
        SCOPED_TRACE(expected.name);
        std::unique_ptr<CDARAVisualManager> look = expected.make();
        EXPECT_EQ(expected.menuFullHighlight, look->IsMenuFullHighlight());
        EXPECT_EQ(expected.tabFlatFrame, look->IsTabFlatFrame());
        EXPECT_EQ(expected.tabbedBarAutoColor, look->IsTabbedBarAutoColor());
        EXPECT_EQ(expected.dropDownArrowState, look->GetDropDownArrowState());
        EXPECT_EQ(expected.menuImageAreaShown, look->IsMenuImageAreaShown());
        EXPECT_EQ(expected.customizeButtonStyle, look->GetCustomizeButtonStyle());
        EXPECT_EQ(expected.buttonTextClassic, look->IsButtonTextClassic());
    }
    DARAGlobals().UpdateSysColors();
}

} // namespace
