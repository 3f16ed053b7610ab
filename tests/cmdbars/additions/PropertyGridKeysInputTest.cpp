// The property grid's rows worked by the real keyboard and mouse: a letter typed on a row that
// can only take its options picks one, and a double click on a category's caption toggles it
// (its first click only selects it).
#include <gtest/gtest.h>

#include "PropertyGridHost.h"

namespace {

struct RealRowsHost : GridHost {
  CTKPPropertyGridItem* answer = nullptr;
  RealRowsHost() {
    answer = AddConstraintItem({L"Yes", L"No"});
    ::SetWindowPos(host, HWND_TOPMOST, 100, 100, 400, 400, SWP_SHOWWINDOW);
    ::SetForegroundWindow(host);
    uitest::PumpUntil([&] { return ::GetForegroundWindow() == host.Get(); }, 2000);
    owner.heard.clear();
  }
  CTKPPropertyGridView* View() { return grid.GetGridView(); }
  // Adds an item to the category, selects its row and gives the view the keyboard.
  template <class Item>
  Item* AddSelected(Item* item) {
    category->AddChildItem(item);
    View()->SetCurSel(RowOf(item));
    View()->SetFocus();
    focused = uitest::PumpUntil([&] { return ::GetFocus() == View()->GetSafeHwnd(); }, 2000);
    return item;
  }
  bool focused = false;
};

TEST(TKPPropertyGridRowsInput, ALetterTypedOnAConstraintRowPicksItsOption) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: real input needs Xvfb";
  RealRowsHost h;
  h.View()->SetCurSel(h.RowOf(h.answer));
  h.View()->SetFocus();
  ASSERT_TRUE(uitest::PumpUntil([&] { return ::GetFocus() == h.View()->GetSafeHwnd(); }, 2000));
  uitest::SendText(L"y");
  ASSERT_TRUE(uitest::PumpUntil([&] { return h.View()->GetInplaceControl() != nullptr; }, 3000));
  CWnd* edit = h.View()->GetInplaceControl();
  CString text;
  ASSERT_TRUE(uitest::PumpUntil([&] {
    edit->GetWindowTextW(text);
    return text == L"Yes";
  }, 3000)) << "the option beginning with y";
  uitest::SendText(L"q");  // no option begins with it, and it does not go in
  uitest::SendKeyPress(VK_RETURN);
  ASSERT_TRUE(uitest::PumpUntil([&] { return h.Count(PGN_VALUECHANGED) == 1; }, 3000));
  EXPECT_EQ(h.answer->GetValue(), CString(L"Yes"));
}

// An item that hears the end of each edit of its value before it is committed.
class CValidatingItem : public CTKPPropertyGridItem {
 public:
  using CTKPPropertyGridItem::CTKPPropertyGridItem;
  int validations = 0;
  void OnValidateEdit() override {
    ++validations;
    CTKPPropertyGridItem::OnValidateEdit();
  }
};

TEST(TKPPropertyGridRowsInput, ADerivedItemTakesTheKeysTypedOnItsRow) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: real input needs Xvfb";
  RealRowsHost h;
  auto* item = h.AddSelected(new CKeyTakingItem(L"Keys", L""));
  ASSERT_TRUE(h.focused);
  uitest::SendText(L"ab1");
  EXPECT_TRUE(uitest::PumpUntil([&] { return item->typed == L"ab1"; }, 3000));
  EXPECT_EQ(::GetFocus(), h.View()->GetSafeHwnd()) << "the item kept the keys";
  EXPECT_EQ(item->GetValue(), CString(L""));
}

TEST(TKPPropertyGridRowsInput, TheEditOfAValueEndsThroughItsItem) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: real input needs Xvfb";
  RealRowsHost h;
  auto* item = h.AddSelected(new CValidatingItem(L"Text", L"old"));
  ASSERT_TRUE(h.focused);
  uitest::SendText(L"new");  // the first key opens the edit and replaces the text
  ASSERT_TRUE(uitest::PumpUntil([&] { return h.View()->GetInplaceControl() != nullptr; }, 3000));
  uitest::SendKeyPress(VK_RETURN);
  ASSERT_TRUE(uitest::PumpUntil([&] { return h.Count(PGN_VALUECHANGED) == 1; }, 3000));
  EXPECT_EQ(item->GetValue(), CString(L"new"));
  EXPECT_EQ(item->validations, 1);
  // Escape ends the next one through the item too, and keeps the value.
  uitest::SendText(L"x");
  ASSERT_TRUE(uitest::PumpUntil([&] { return h.View()->GetInplaceControl() != nullptr; }, 3000));
  uitest::SendKeyPress(VK_ESCAPE);
  ASSERT_TRUE(uitest::PumpUntil([&] { return h.Count(PGN_CANCELEDIT) == 1; }, 3000));
  EXPECT_EQ(item->validations, 2);
  EXPECT_EQ(item->GetValue(), CString(L"new"));
}

TEST(TKPPropertyGridRowsInput, ADoubleClickOnACategoryCaptionTogglesItOnce) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: real input needs Xvfb";
  RealRowsHost h;
  ASSERT_EQ(h.View()->GetCount(), 4);
  CPoint caption(40, h.View()->GetRowTop(0) + h.View()->GetRowHeight(0) / 2);
  h.View()->ClientToScreen(&caption);
  uitest::SendMouseClick(caption);
  uitest::SendMouseClick(caption);
  ASSERT_TRUE(uitest::PumpUntil([&] { return h.Count(PGN_DBLCLK) == 1; }, 3000));
  uitest::PumpPending();
  EXPECT_FALSE(h.category->IsExpanded());
  EXPECT_EQ(h.View()->GetCount(), 1);
  EXPECT_EQ(h.Count(PGN_EXPANDCHANGED), 1) << "the first click only selected it";
}

}  // namespace
