// Labels on panels and the undo button's list of actions.
#include "RibbonFixtures.h"

using ribbontest::MeasureDC;

TEST(RibbonLabel, AMultiLineLabelWrapsToACompactBlock)
{
    CDARARibbonCategory category(nullptr, L"Home", 0, 0, CSize(16, 16), CSize(32, 32));
    MeasureDC dc;
    auto* label = new CDARARibbonLabel(L"Mailboxes waiting for their first migration run", TRUE);
    category.AddPanel(L"Status")->Add(label);
    label->OnCalcTextSize(dc.Get());
    const CSize block = label->m_sizeTextRight;
    EXPECT_LE(block.cy, 64);
    EXPECT_GE(block.cx, block.cy);
    // It is the narrowest such width among 10, 20, ... 190.
    const int tried = ((block.cx + 9) / 10) * 10;
    CRect narrower(0, 0, tried - 10, 10000);
    dc->DrawText(label->m_strText, &narrower, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_TRUE(narrower.Height() > 64 || narrower.Width() < narrower.Height());
    // One-line labels keep their text on one line.
    auto* single = new CDARARibbonLabel(L"Ready");
    category.GetPanel(0)->Add(single);
    const CSize size = single->GetIntermediateSize(dc.Get());
    EXPECT_EQ(dc->GetTextExtent(L"Ready").cx + 4, size.cx);
    EXPECT_FALSE(single->IsTabStop());
    EXPECT_FALSE(single->CanBeAddedToQuickAccessToolBar());
}

TEST(RibbonUndoButton, TheListAndItsLabelFollowThePointer)
{
    CDARARibbonUndoButton undo(5001, L"Undo");
    undo.m_strCancel = L"Cancel";
    undo.m_strUndoOne = L"Undo 1 action";
    undo.m_strUndoFmt = L"Undo %d actions";
    EXPECT_FALSE(undo.HasMenu());
    undo.AddUndoAction(L"Typing");
    undo.AddUndoAction(L"Delete folder");
    undo.AddUndoAction(L"Rename");
    EXPECT_EQ(3, undo.GetActionCount());
    EXPECT_EQ(3, undo.m_nIcons);
    EXPECT_TRUE(undo.HasMenu());
    ASSERT_NE(nullptr, undo.GetUndoLabel());
    undo.OnHighlightAction(2);
    EXPECT_EQ(3, undo.GetActionNumber());
    EXPECT_STREQ(L"Undo 3 actions", (LPCTSTR)undo.GetUndoLabel()->m_strText);
    undo.OnHighlightAction(0);
    EXPECT_STREQ(L"Undo 1 action", (LPCTSTR)undo.GetUndoLabel()->m_strText);
    undo.OnHighlightAction(-1);
    EXPECT_STREQ(L"Cancel", (LPCTSTR)undo.GetUndoLabel()->m_strText);
    MeasureDC dc;
    undo.MeasureItems(dc.Get());
    EXPECT_EQ(dc->GetTextExtent(L"Undo %d actions").cx + 10, undo.GetIconSize().cx);
    undo.CleanUpUndoList();
    EXPECT_EQ(0, undo.GetActionCount());
    EXPECT_EQ(CSize(0, 0), undo.GetIconSize());
    EXPECT_FALSE(undo.HasMenu());
}
