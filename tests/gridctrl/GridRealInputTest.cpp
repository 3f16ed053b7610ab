// The grid worked with the real mouse and keyboard (SendInput under Xvfb), as a person copies,
// cuts and pastes blocks of cells and edits one: every key goes through the thread's real input
// path, the dialog-code questions and the editor's own window.
#include "GridTestSupport.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace gridtest;

namespace {

struct RealGrid : ::testing::Test {
    RealGrid() : grid(20, 6, 1, 1)
    {
        CreateGrid(grid, host, 60, 20, 400, 260);
        FillTexts(grid);
        TakeFocus(grid);
        uitest::PumpUntil([&] { return ::GetFocus() == grid.GetSafeHwnd(); }, 3000);
        host.Clear();
    }
    CPoint OnScreen(int row, int col)
    {
        CPoint point = CellCentre(grid, row, col);
        grid.ClientToScreen(&point);
        return point;
    }
    // A click on one cell, then one with Shift on the other: the block between them selected.
    bool SelectBlock(int row1, int col1, int row2, int col2)
    {
        uitest::SendMouseClick(OnScreen(row1, col1));
        if (!uitest::PumpUntil([&] { return grid.GetFocusCell() == CCellGridCellPos(row1, col1); }, 3000))
            return false;
        INPUT shift[2] = {};
        shift[0].type = shift[1].type = INPUT_KEYBOARD;
        shift[0].ki.wVk = shift[1].ki.wVk = VK_SHIFT;
        shift[1].ki.dwFlags = KEYEVENTF_KEYUP;
        ::SendInput(1, &shift[0], sizeof(INPUT));
        uitest::PumpUntil([] { return (::GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0; }, 3000);
        uitest::SendMouseClick(OnScreen(row2, col2));
        const bool selected = uitest::PumpUntil(
            [&] { return grid.GetSelectedCount() == (row2 - row1 + 1) * (col2 - col1 + 1); }, 3000);
        ::SendInput(1, &shift[1], sizeof(INPUT));
        uitest::PumpUntil([] { return (::GetAsyncKeyState(VK_SHIFT) & 0x8000) == 0; }, 3000);
        uitest::PumpPending();
        return selected;
    }
    std::wstring Text(int row, int col) { return std::wstring(grid.GetItemText(row, col)); }
    std::wstring Block(int row1, int col1, int row2, int col2)
    {
        std::wstring all;
        for (int r = row1; r <= row2; ++r)
            for (int c = col1; c <= col2; ++c)
                all += Text(r, c) + (c == col2 ? L"\n" : L"|");
        return all;
    }
    GridHost host;
    ProbeGrid grid;
};

TEST_F(RealGrid, ABlockCopiedCutAndPastedWithTheKeysArrivesWholeAndTheSourceOnlyGoesWithACut)
{
    if (!uitest::RealInputAvailable())
        GTEST_SKIP() << "no display: real input needs Xvfb";
    uitest::ClipboardTurn turn;
    ASSERT_TRUE(turn.Held());
    const std::wstring source = Block(2, 1, 3, 2);
    ASSERT_TRUE(SelectBlock(2, 1, 3, 2));
    uitest::SendKeyPress('C', true);
    ASSERT_TRUE(uitest::PumpUntil([] { return ::IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE; }, 3000));
    uitest::PumpUntil([] { return (::GetAsyncKeyState(VK_CONTROL) & 0x8000) == 0; }, 3000);
    uitest::PumpPending();
    EXPECT_EQ(Block(2, 1, 3, 2), source) << "a copy leaves the cells";
    EXPECT_FALSE(grid.IsItemEditing(2, 1));

    // Pasted at a clicked cell: the block from there.
    uitest::SendMouseClick(OnScreen(8, 3));
    ASSERT_TRUE(uitest::PumpUntil([&] { return grid.GetFocusCell() == CCellGridCellPos(8, 3); }, 3000));
    uitest::SendKeyPress('V', true);
    EXPECT_TRUE(uitest::PumpUntil([&] { return Block(8, 3, 9, 4) == source; }, 3000));
    EXPECT_EQ(Text(8, 5), L"r8c5") << "nothing past the block";

    // Cut: the cells go, their texts are on the clipboard for the next paste.
    ASSERT_TRUE(SelectBlock(8, 3, 9, 4));
    uitest::SendKeyPress('X', true);
    EXPECT_TRUE(uitest::PumpUntil([&] { return Block(8, 3, 9, 4) == L"|\n|\n"; }, 3000));
    uitest::SendMouseClick(OnScreen(12, 1));
    ASSERT_TRUE(uitest::PumpUntil([&] { return grid.GetFocusCell() == CCellGridCellPos(12, 1); }, 3000));
    uitest::SendKeyPress('V', true);
    EXPECT_TRUE(uitest::PumpUntil([&] { return Block(12, 1, 13, 2) == source; }, 3000));
}

TEST_F(RealGrid, TypingEditsACellEscapeGivesItsTextBackAndEnterKeepsTheNewOne)
{
    if (!uitest::RealInputAvailable())
        GTEST_SKIP() << "no display: real input needs Xvfb";
    uitest::SendMouseClick(OnScreen(4, 2));
    ASSERT_TRUE(uitest::PumpUntil([&] { return grid.GetFocusCell() == CCellGridCellPos(4, 2); }, 3000));
    uitest::SendText(L"abc");
    ASSERT_TRUE(uitest::PumpUntil([&] { return grid.IsItemEditing(4, 2); }, 3000));
    uitest::SendKeyPress(VK_ESCAPE);
    EXPECT_TRUE(uitest::PumpUntil([&] { return !grid.IsItemEditing(4, 2); }, 3000));
    EXPECT_EQ(Text(4, 2), L"r4c2");

    uitest::SendText(L"new");
    ASSERT_TRUE(uitest::PumpUntil([&] { return grid.IsItemEditing(4, 2); }, 3000));
    uitest::SendKeyPress(VK_RETURN);
    EXPECT_TRUE(uitest::PumpUntil([&] { return !grid.IsItemEditing(4, 2); }, 3000));
    EXPECT_EQ(Text(4, 2), L"new");
    // Tab from an edit: committed, and the next cell's own text is kept.
    uitest::SendText(L"z");
    ASSERT_TRUE(uitest::PumpUntil([&] { return grid.IsItemEditing(4, 2); }, 3000));
    uitest::SendKeyPress(VK_TAB);
    EXPECT_TRUE(uitest::PumpUntil([&] { return Text(4, 2) == L"z"; }, 3000));
    uitest::SendKeyPress(VK_ESCAPE);
    EXPECT_TRUE(uitest::PumpUntil([&] { return !grid.IsItemEditing(4, 3); }, 3000));
    EXPECT_EQ(Text(4, 3), L"r4c3");
}

}  // namespace
