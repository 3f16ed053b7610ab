// The plain answers each look gives to the callers' queries about menus,
// tab windows, tabbed bars and the customize button.
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One row of the table: how to make a look, and what that look must answer. Keeping a factory
// instead of a finished look means no look is constructed while the static table is initialised,
// before main runs.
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

// The rows fill LookAnswers by position, so a new field needs its value at the same place in each
// row. XP stands between the others: it answers like the base look on bar colour, customize button
// and button text, and like 2003 and 2007 on the rest.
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
    // Each look was destroyed at the end of its pass, so the global colours are refreshed with
    // none of them left to change them again.
    DARAGlobals().UpdateSysColors();
}

// A look whose WINDOW theme is taken as open, without the system's themes.
template <typename Look>
struct WindowThemed : Look {
    // The value is only a non-null marker, not a theme, so nothing may draw with it while the
    // object lives.
    WindowThemed() : Look(TRUE) { this->m_hThemeWindow = reinterpret_cast<HTHEME>(1); }
    // This body runs before Look's own destructor, which therefore finds null and cannot try to
    // close the marker as a theme.
    ~WindowThemed() override { this->m_hThemeWindow = nullptr; }
};

TEST(LookAnswers, TheOfficeLooksSayWhetherTheWindowThemeIsOpen)
{
    struct {
        const char* name;
        std::function<std::unique_ptr<CDARAVisualManager>()> themed, plain;
        BOOL answer;
    } cases[] = {
        {"base", [] { return std::unique_ptr<CDARAVisualManager>(new WindowThemed<CDARAVisualManager>); },
         Make<CDARAVisualManager>, FALSE},
        {"XP", [] { return std::unique_ptr<CDARAVisualManager>(new WindowThemed<CDARAVisualManagerXP>); },
         Make<CDARAVisualManagerXP>, FALSE},
        {"2003", [] { return std::unique_ptr<CDARAVisualManager>(new WindowThemed<CDARAVisualManager2003>); },
         Make<CDARAVisualManager2003>, TRUE},
        {"2007", [] { return std::unique_ptr<CDARAVisualManager>(new WindowThemed<CDARAVisualManager2007>); },
         Make<CDARAVisualManager2007>, TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.answer, c.themed()->IsThemeActive());
        std::unique_ptr<CDARAVisualManager> plain = c.plain();
        // A plain look may hold a real handle on a themed desktop. Closing it first makes FALSE
        // the right answer for all four looks on any machine.
        plain->CloseThemes();
        EXPECT_FALSE(plain->IsThemeActive());
    }
    DARAGlobals().UpdateSysColors();
}

TEST(LookAnswers, Only2007KeepsThePlannersPair)
{
    struct {
        const char* name;
        std::function<std::unique_ptr<CDARAVisualManager>()> make;
        CSize kept;
    } cases[] = {
        {"base", Make<CDARAVisualManager>, CSize(0, 0)},
        {"2003", Make<CDARAVisualManager2003>, CSize(0, 0)},
        {"2007", Make<CDARAVisualManager2007>, CSize(12, 34)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CDARAVisualManager> look = c.make();
        // The start value differs from both results, so a look that ignored the call would be
        // noticed: from (5, 6) the base and 2003 looks go to (0, 0), and 2007 goes to (12, 34).
        look->m_sizePlanner = CSize(5, 6);
        EXPECT_EQ(0, look->RememberPlannerValues(12, 34));
        EXPECT_EQ(c.kept, look->m_sizePlanner);
    }
    DARAGlobals().UpdateSysColors();
}

} // namespace
