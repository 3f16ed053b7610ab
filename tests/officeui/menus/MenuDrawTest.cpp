// Menu items drawn into memory: the check mark of a checked item without
// image, the image of one with, the highlight of the hot item, and the
// sub-menu arrow, probed by pixels.
#include "MenuFixture.h"

#include "officeui/foundation/DARAGlobals.h"
#include "tests/uisupport/UiHarness.h"

#include <gtest/gtest.h>

using namespace menutest;

namespace {

using MenuDrawTest = MenuTest;

// Pixels of exactly this colour inside the rectangle.
int Count(const uitest::DibCanvas& canvas, const CRect& rect, COLORREF colour)
{
    return canvas.CountColor(rect, colour);
}

TEST_F(MenuDrawTest, CheckMarksHighlightAndArrow)
{
    HMENU menu = MakeMenu({{L"&Plain", ID_FIRST},
                           {L"&Checked", ID_FIRST + 1, MF_CHECKED},
                           {L"&More", kSub},
                           {L"x", ID_FIRST + 2},
                           {nullptr, kEnd}});
    CDARAPopupMenu* popup = Open(menu, 100, 100);
    ASSERT_NE(popup, nullptr);
    CDARAPopupMenuBar* bar = popup->GetMenuBar();
    ASSERT_EQ(bar->GetCount(), 3);
    EXPECT_TRUE(bar->GetButton(1)->m_nStyle & DARA_TBBS_CHECKED);
    popup->SendMessage(WM_KEYDOWN, VK_HOME);  // Plain is hot

    CRect client;
    bar->GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
    bar->DoPaint(CDC::FromHandle(canvas.Dc()));
    auto* checked = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bar->GetButton(1));
    const CRect image = checked->GetImageRect(checked->m_rect);
    const COLORREF black = RGB(0, 0, 0);
    // The check glyph in the image column of the checked row, none in the plain row's.
    EXPECT_GT(Count(canvas, image, black), 5);
    auto* plain = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bar->GetButton(0));
    EXPECT_EQ(Count(canvas, plain->GetImageRect(plain->m_rect), black), 0);
    // The hot row is filled with the selection colour to the right of its image column.
    const COLORREF selection = DARAGlobals().m_clrSelection;
    CRect hotText = plain->m_rect;
    hotText.left = plain->GetImageRect(plain->m_rect).right + 4;
    EXPECT_GT(Count(canvas, hotText, selection), hotText.Width() * hotText.Height() / 2);
    EXPECT_EQ(Count(canvas, checked->m_rect, selection), 0);
    // The sub-menu's arrow at the right end of its row.
    auto* more = DYNAMIC_DOWNCAST(CDARAToolbarMenuButton, bar->GetButton(2));
    CRect arrow = more->m_rect;
    arrow.left = arrow.right - 16;
    EXPECT_GT(Count(canvas, arrow, black), 3);
    uitest::DibCanvas copy(1, 1);
    canvas.SavePng(L"menu_items");
    popup->DestroyWindow();
}

}  // namespace
