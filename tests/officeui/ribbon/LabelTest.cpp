// Labels on panels and the undo button's list of actions.
#include "RibbonFixtures.h"

#include "UiHarness.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"
#include "tests/officeui/LookRestorer.h"

using ribbontest::MeasureDC;
using ribbontest::RibbonFrameTest;

TEST(RibbonLabel, AMultiLineLabelWrapsToACompactBlock)
{
    CDARARibbonCategory category(nullptr, L"Home", 0, 0, CSize(16, 16), CSize(32, 32));
    MeasureDC dc;
    // TRUE asks for the multi-line form; the one-line label further down leaves the argument out.
    auto* label = new CDARARibbonLabel(L"Mailboxes waiting for their first migration run", TRUE);
    category.AddPanel(L"Status")->Add(label);
    label->OnCalcTextSize(dc.Get());
    const CSize block = label->m_sizeTextRight;
    // These are the two conditions that end the search for a width: at most 64 high and at least
    // as wide as high.
    EXPECT_LE(block.cy, 64);
    EXPECT_GE(block.cx, block.cy);
    // It is the narrowest such width among 10, 20, ... 190.
    const int tried = ((block.cx + 9) / 10) * 10;
    // The measured block can be narrower than the width tried, so it is rounded up to a ten: 93
    // gives 100, and the next narrower try is 90. The height of 10000 is only room, since
    // DT_CALCRECT draws nothing and writes the measured size back.
    CRect narrower(0, 0, tried - 10, 10000);
    dc->DrawText(label->m_strText, &narrower, DT_CALCRECT | DT_WORDBREAK);
    // At the narrower width at least one of the two conditions must fail, or the label should have
    // stopped there.
    EXPECT_TRUE(narrower.Height() > 64 || narrower.Width() < narrower.Height());
    // One-line labels keep their text on one line.
    auto* single = new CDARARibbonLabel(L"Ready");
    category.GetPanel(0)->Add(single);
    const CSize size = single->GetIntermediateSize(dc.Get());
    // A one-line label is its text plus 4 pixels, measured in the same DC.
    EXPECT_EQ(dc->GetTextExtent(L"Ready").cx + 4, size.cx);
    EXPECT_FALSE(single->IsTabStop());
    EXPECT_FALSE(single->CanBeAddedToQuickAccessToolBar());
}

TEST(RibbonUndoButton, TheListAndItsLabelFollowThePointer)
{
    CDARARibbonUndoButton undo(5001, L"Undo");
    // The texts are set by hand so that the widths and strings compared below are known.
    undo.m_strCancel = L"Cancel";
    undo.m_strUndoOne = L"Undo 1 action";
    undo.m_strUndoFmt = L"Undo %d actions";
    EXPECT_FALSE(undo.HasMenu());
    undo.AddUndoAction(L"Typing");
    undo.AddUndoAction(L"Delete folder");
    undo.AddUndoAction(L"Rename");
    EXPECT_EQ(3, undo.GetActionCount());
    // The gallery's icon count follows the action list, one icon for each action.
    EXPECT_EQ(3, undo.m_nIcons);
    EXPECT_TRUE(undo.HasMenu());
    ASSERT_NE(nullptr, undo.GetUndoLabel());
    MeasureDC dc;
    undo.MeasureItems(dc.Get());
    // The format text, measured with its %d still in place, is wider than the actions here and so
    // sets the width, plus 10 pixels.
    EXPECT_EQ(dc->GetTextExtent(L"Undo %d actions").cx + 10, undo.GetIconSize().cx);
    undo.CleanUpUndoList();
    EXPECT_EQ(0, undo.GetActionCount());
    // Clearing the list also drops the measured size, so a list filled again has to be measured
    // again.
    EXPECT_EQ(CSize(0, 0), undo.GetIconSize());
    EXPECT_FALSE(undo.HasMenu());
}

TEST_F(RibbonFrameTest, TheUndoListCountsTheActionsAboveThePointerAndItsLastLineCancels)
{
    auto* undo = new CDARARibbonUndoButton(5001, L"Undo");
    undo->m_strCancel = L"Cancel";
    undo->m_strUndoOne = L"Undo 1 action";
    undo->m_strUndoFmt = L"Undo %d actions";
    for (LPCTSTR action : {L"Typing", L"Delete folder", L"Rename", L"Move"})
        undo->AddUndoAction(action);
    bar->AddCategory(L"Home", 0, 0)->AddPanel(L"Edit")->Add(undo);
    frame->ShowWindow(SW_SHOWNA);
    frame->RecalcLayout();
    undo->OnShowPopupMenu();
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    CDARARibbonPanelMenuBar* menuBar = popup->GetRibbonMenuBar();
    CDARARibbonPanel* panel = menuBar->GetPanel();
    CDARABaseRibbonElement* line = nullptr;
    // The bottom line is found by its class in the panel of the popup, the element the user would
    // click.
    for (int i = 0; i < panel->GetCount(); ++i)
        if (DYNAMIC_DOWNCAST(CDARARibbonUndoLabel, panel->GetElement(i)))
            line = panel->GetElement(i);
    ASSERT_NE(nullptr, line);
    // The keys walk down the list: each step covers one more action.
    struct Step {
        UINT key;
        int covered;
        LPCTSTR text;
    } steps[] = {{VK_HOME, 1, L"Undo 1 action"}, {VK_DOWN, 2, L"Undo 2 actions"}, {VK_DOWN, 3, L"Undo 3 actions"}};
    for (const Step& s : steps) {
        // SendMessage returns after the key has been handled, so the count and the text can be
        // read without pumping.
        popup->SendMessage(WM_KEYDOWN, s.key);
        EXPECT_EQ(s.covered, undo->GetActionNumber()) << s.covered;
        EXPECT_STREQ(s.text, (LPCTSTR)line->m_strText) << s.covered;
    }
    // The last line closes the list and undoes nothing.
    auto* lineButton = DYNAMIC_DOWNCAST(CDARARibbonButton, line);
    ASSERT_NE(nullptr, lineButton);
    menuBar->OnClickButton(lineButton, line->m_rect.CenterPoint());
    EXPECT_TRUE(uitest::PumpUntil([] { return CDARARibbonPanelMenu::GetActive() == nullptr; }, 2000));
    // Draining the queue lets a late command arrive before the list of commands is found empty.
    uitest::PumpPending();
    EXPECT_TRUE(frame->m_commands.empty());
}

namespace {

// Fills ribbon buttons with a plain colour and names a text colour apart.
class FillTextLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(FillTextLook)
public:
    static constexpr COLORREF kFill = RGB(200, 200, 200);
    static constexpr COLORREF kFillText = RGB(0, 160, 0);
    // The returned colour is the one the look proposes for text; the test checks that an action
    // line does not pick it up.
    COLORREF OnFillRibbonButton(CDC* pDC, CDARABaseRibbonElement* pButton) override
    {
        pDC->FillSolidRect(pButton->m_rect, kFill);
        return kFillText;
    }
};
IMPLEMENT_DYNCREATE(FillTextLook, CDARAVisualManager)

}  // namespace

TEST(RibbonUndoButton, AnActionLineKeepsTheTextColourItIsGivenOrTheDCs)
{
    LookRestorer look(RUNTIME_CLASS(FillTextLook));
    CDARARibbonUndoButton undo(5001, L"Undo");
    undo.AddUndoAction(L"Delete folder");
    CDARARibbonPaletteIcon icon(&undo, 0);
    icon.m_rect = CRect(0, 0, 150, 20);
    const COLORREF dcText = RGB(255, 0, 255), given = RGB(0, 0, 255);
    // (COLORREF)-1 means that no colour is given, and the text colour already set in the DC has to
    // survive.
    struct Case {
        COLORREF passed, expected;
    } cases[] = {{(COLORREF)-1, dcText}, {given, given}};
    for (const Case& c : cases) {
        uitest::DibCanvas canvas(150, 20);
        CDC dc;
        // The CDC only borrows the canvas's handle. Detach below gives it back, since the CDC
        // destructor would otherwise delete a DC it does not own.
        dc.Attach(canvas.Dc());
        CFont* old = dc.SelectObject(&DARAGlobals().m_fontRegular);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(dcText);
        undo.OnDrawPaletteIcon(&dc, icon.m_rect, 0, &icon, c.passed);
        // The old font goes back before the detach, so the shared font is not left selected in the
        // canvas's DC.
        dc.SelectObject(old);
        dc.Detach();
        // One pixel of the exact colour is enough, because smoothed glyph edges can mix with the
        // background.
        EXPECT_GT(canvas.CountColor(icon.m_rect, c.expected), 0) << c.passed;
        EXPECT_EQ(0, canvas.CountColor(icon.m_rect, FillTextLook::kFillText)) << c.passed;
    }
}
