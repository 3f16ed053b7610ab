// The 2007 look's style module: a program selects each of its four styles
// from it and the look reads that style whole, with its own colours and
// skins; a style the module lacks is refused.
#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/visualmanagers/DARABitmapCache.h"
#include "officeui/visualmanagers/DARAVisualManager2007.h"

#include "CanvasDraw.h"
#include "Look2007WithStyle.h"
#include "StyleModuleArgument.h"
#include "UiHarness.h"
#include "office2007_style_colours.h"

#include "tests/officeui/ContrastProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

using uitest::DibCanvas;

namespace {

// GoogleTest makes a new fixture for each test, but the chosen style and its resources belong to
// the look's class and outlast it. SetUp and TearDown therefore both clean them, and a test
// selects what it needs itself instead of relying on the one before.
struct StyleModule : ::testing::Test {
    void SetUp() override
    {
        CDARAVisualManager::GetInstance();
        CDARAVisualManager2007::CleanUpResources();
        CDARAGlobals& g = DARAGlobals();
        g.UpdateSysColors();
        // Set after UpdateSysColors, so that these values stand whatever display or contrast
        // setting the test machine has.
        g.m_nBitsPerPixel = 32;
        g.m_bIsBlackHighContrast = g.m_bIsWhiteHighContrast = FALSE;
        module = ::LoadLibraryW(GW_STYLE_MODULE);
        // A fatal failure in SetUp skips the test's body but not TearDown, which is why TearDown
        // asks for a null module.
        ASSERT_NE(nullptr, module) << "the style module is built beside the library";
    }
    void TearDown() override
    {
        // The look's class still refers to the module after a selection, as GetResourceModule
        // shows, so its resources go before the library is unloaded.
        CDARAVisualManager2007::CleanUpResources();
        DARAGlobals().UpdateSysColors();
        if (module)
            ::FreeLibrary(module);
    }
    // As a program does: the module is the resource module while it selects.
    BOOL Select(int style) { return SelectStyleFromModule(module, style); }
    HINSTANCE module = nullptr;
};

}  // namespace

TEST_F(StyleModule, EveryStyleIsReadWholeInItsOwnColours)
{
    // One sampled pixel per style goes into each set, so the size after the loop counts the
    // different colours: 4 when no two styles agree, 1 when all of them do.
    std::set<COLORREF> categoryBacks, captionButtons;
    for (const Office2007StyleColours& style : kOffice2007StyleColours) {
        SCOPED_TRACE(style.style);
        // Fatal, because the look made below reads whichever style is selected at that moment;
        // after a refusal the comparisons would be against another style.
        ASSERT_TRUE(Select(style.style));
        EXPECT_EQ(module, CDARAVisualManager2007::GetResourceModule());
        Look2007WithStyle look;
        ASSERT_TRUE(look.m_bStyleLoaded);
        EXPECT_EQ(20, look.m_nStyleType);
        // The prefix picks the style's own resources out of the shared module, such as AQUA_ for
        // Aqua.
        EXPECT_STREQ(style.prefix, CDARAVisualManager2007::MakeResourceName(L"").GetString());
        EXPECT_EQ(style.mainClientArea, look.m_clrMainClientArea);
        EXPECT_EQ(style.menuBarText, look.m_clrMenuBarBtnText);
        EXPECT_EQ(style.panelText, look.m_clrRibbonPanelText);

        // Every skin the description names loaded, in whole frames.
        const struct {
            const char* name;
            // A reference, not a copy: the checks look at the renderers inside this pass's look,
            // and the table must not outlive it.
            CDARAControlRenderer& renderer;
        } skins[] = {
            {"main border", look.m_ctrlMainBorder},
            {"caption border", look.m_ctrlMainBorderCaption},
            {"caption button", look.m_ctrlSysBtnBack[0]},
            {"menu item", look.m_ctrlMenuHighlighted[0]},
            {"popup border", look.m_ctrlPopupBorder},
            {"toolbar button", look.m_ctrlToolBarBtn},
            {"toolbar border", look.m_ctrlToolBarBorder},
            {"status bar", look.m_ctrlStatusBarBack},
            {"combo button", look.m_ctrlComboBoxBtn},
            {"flat tab", look.m_ctrlTabFlat[0]},
            {"scroll bar thumb", look.m_ctrlScrollBarThumbBack[1][0]},
            {"task pane scroll", look.m_ctrlTaskScrollBtn},
            {"category back", look.m_ctrlRibbonCategoryBack},
            {"category tab", look.m_ctrlRibbonCategoryTab},
            {"panel top", look.m_ctrlRibbonPanelBack_T},
            {"panel caption", look.m_ctrlRibbonPanelBack_B},
            {"small ribbon button", look.m_ctrlRibbonBtn[0]},
            {"large ribbon button", look.m_ctrlRibbonBtn[1]},
            {"group button", look.m_ctrlRibbonBtnGroup_M},
            {"split command", look.m_ctrlRibbonBtnMenuV[0]},
            {"collapsed panel", look.m_ctrlRibbonBtnDefault},
            {"application button", look.m_ctrlRibbonMainBtn},
            {"application menu", look.m_ctrlRibbonMainPanel},
            {"quick access toolbar", look.m_ctrlRibbonCaptionQA},
            {"key tip", look.m_ctrlRibbonKeyTip},
            {"floaty border", look.m_ctrlRibbonBorder_Floaty},
            {"progress", look.m_ctrlRibbonProgressBack},
            {"slider thumb", look.m_ctrlSliderThumb[1]},
            {"Outlook page", look.m_ctrlOutlookWndPageBtn},
            {"context separator", look.m_ctrlRibbonContextSeparator},
        };
        for (const auto& skin : skins) {
            SCOPED_TRACE(skin.name);
            EXPECT_TRUE(skin.renderer.IsValid());
            EXPECT_GE(CDARABitmapCacheItem::FrameCount(skin.renderer), 1);
        }
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(look.m_ContextStyles[i].m_ctrlBack.IsValid());
            EXPECT_TRUE(look.m_ContextStyles[i].m_ctrlTab.IsValid());
            EXPECT_TRUE(look.m_ContextStyles[i].m_ctrlCaption.IsValid());
        }
        for (CDARAImageStrip* strip : {&look.m_imgSysBtnClose[0], &look.m_imgSysBtnMinimize[1],
                                       &look.m_imgMenuItemMarkerC, &look.m_imgRibbonBtnLaunchIcon,
                                       &look.m_imgStatusBarSizeBox, &look.m_imgToolBarGripper})
            EXPECT_GE(strip->GetCount(), 1);

        // Drawn: the category background's middle shows the style's own fill,
        // and an idle caption button shows nothing but the caption under it.
        DibCanvas canvas(60, 100, RGB(255, 0, 255));
        DrawOn(canvas, [&](CDC* dc) { look.m_ctrlRibbonCategoryBack.Draw(dc, CRect(0, 0, 60, 100), 0); });
        const COLORREF middle = canvas.Pixel(30, 50);
        // The canvas starts out magenta, so a skin that draws nothing fails here instead of
        // passing for a fill.
        EXPECT_NE(RGB(255, 0, 255), middle);
        categoryBacks.insert(middle);
        DibCanvas button(30, 20, RGB(0, 0, 0));
        DrawOn(button, [&](CDC* dc) { look.m_ctrlSysBtnBack[0].Draw(dc, CRect(0, 0, 30, 20), 0); });
        // The colour is not compared with a fixed value; it has to be the same for the four
        // styles, which the single entry after the loop shows.
        captionButtons.insert(button.Pixel(15, 10));
    }
    // The four styles are four different looks; the hot state is shared.
    EXPECT_EQ(4u, categoryBacks.size());
    EXPECT_EQ(1u, captionButtons.size());
}

TEST_F(StyleModule, AStyleTheModuleLacksIsRefusedAndChangesNothing)
{
    // A valid choice first, so that there is something for the refused one to leave alone.
    ASSERT_TRUE(Select(CDARAVisualManager2007::Aqua));
    // No unprefixed description is in the module.
    EXPECT_FALSE(Select(7));
    EXPECT_EQ(module, CDARAVisualManager2007::GetResourceModule());
    // A new look loads from the class-wide selection, so it succeeds only if a style is still
    // chosen and its resources can still be found.
    Look2007WithStyle look;
    ASSERT_TRUE(look.m_bStyleLoaded);
    EXPECT_STREQ(L"AQUA_", CDARAVisualManager2007::MakeResourceName(L"").GetString());
}

TEST_F(StyleModule, SwitchingStylesReloadsTheCurrentLook)
{
    CDARAVisualManager::ChangeVisualManager(RUNTIME_CLASS(CDARAVisualManager2007));
    // The pointer is fetched once and used after both selections: SetStyle has to reload this very
    // object, since a replacement would leave the pointer dangling.
    auto* current = DYNAMIC_DOWNCAST(CDARAVisualManager2007, CDARAVisualManager::GetInstance());
    ASSERT_NE(nullptr, current);
    for (int style : {CDARAVisualManager2007::Black, CDARAVisualManager2007::Silver}) {
        SCOPED_TRACE(style);
        ASSERT_TRUE(Select(style));
        EXPECT_TRUE(current->m_bStyleLoaded);
        // The table is indexed by the style number, so its rows must stay in the order of those
        // numbers.
        EXPECT_EQ(kOffice2007StyleColours[style].mainClientArea, current->m_clrMainClientArea);
    }
    // Takes the 2007 look out of use before TearDown cleans its resources and unloads the module.
    CDARAVisualManager::ChangeVisualManager(nullptr);
    CDARAVisualManager::GetInstance();
}

TEST_F(StyleModule, CaptionAndTimeScaleTextsReadOnTheirFacesInEveryStyle)
{
    for (const Office2007StyleColours& style : kOffice2007StyleColours) {
        SCOPED_TRACE(style.style);
        ASSERT_TRUE(Select(style.style));
        Look2007WithStyle look;
        ASSERT_TRUE(look.m_bStyleLoaded);
        CDARADockingControlBar pane;
        const struct {
            const char* what;
            // Gives the three fill methods, which take different arguments, one shape: paint the
            // face and return the colour for text on it. The lambdas hold look and pane by
            // reference and run within the same pass.
            std::function<COLORREF(CDC*)> fill;
        } cases[] = {
            {"active docking caption",
             [&](CDC* dc) { return look.OnFillDockingBarCaption(dc, &pane, TRUE, CRect(0, 0, 40, 20), CRect()); }},
            {"active floating caption",
             [&](CDC* dc) { return look.OnFillMiniFrameCaption(dc, CRect(0, 0, 40, 20), nullptr, TRUE); }},
            {"time scale", [&](CDC* dc) { return look.OnFillPlannerTimeBar(dc, nullptr, CRect(0, 0, 40, 20), nullptr); }},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            DibCanvas canvas(40, 20, RGB(255, 0, 255));
            COLORREF text = 0;
            DrawOn(canvas, [&](CDC* dc) { text = c.fill(dc); });
            // Sampled once the fill is done, in the middle of the 40 x 20 face, so a graded face
            // is judged by its middle colour.
            const COLORREF face = canvas.Pixel(20, 10);
            EXPECT_GE(uitest::ContrastRatio(text, face), 4.5)
                << uitest::DescribeColor(text) << " on " << uitest::DescribeColor(face);
        }
    }
}
