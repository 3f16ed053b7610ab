// The property grid's view is an owner-drawn list box: one row per visible item, each row's
// item data the item, fixed or variable row heights as the grid has them.
#include <gtest/gtest.h>

#include "PropertyGridHost.h"

namespace {

struct ListBoxHost : GridHost {
  HWND View() { return grid.GetGridView()->GetSafeHwnd(); }
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return ::SendMessageW(View(), message, wParam, lParam); }
  // Every row's item data against the view's own rows.
  void ExpectRowsCarryTheirItems() {
    CTKPPropertyGridView* view = grid.GetGridView();
    ASSERT_EQ(Send(LB_GETCOUNT), view->GetCount());
    for (int r = 0; r < view->GetCount(); ++r) {
      EXPECT_EQ(Send(LB_GETITEMDATA, static_cast<WPARAM>(r)), reinterpret_cast<LRESULT>(view->GetItem(r))) << r;
      EXPECT_EQ(view->GetItem(r)->GetIndex(), r);
    }
  }
};

TEST(TKPPropertyGridView, TheRowsAreTheItemsOfAnOwnerDrawnListBox) {
  ListBoxHost h;
  wchar_t name[32] = {};
  ::GetClassNameW(h.View(), name, 32);
  EXPECT_EQ(_wcsicmp(name, L"ListBox"), 0) << name;
  const LONG style = ::GetWindowLongW(h.View(), GWL_STYLE);
  EXPECT_TRUE(style & LBS_OWNERDRAWFIXED);
  EXPECT_FALSE(style & LBS_HASSTRINGS) << "the rows hold item pointers, not strings";
  h.category->Expand();
  ASSERT_EQ(h.grid.GetGridView()->GetCount(), 3);
  h.ExpectRowsCarryTheirItems();
  h.category->Collapse();
  EXPECT_EQ(h.Send(LB_GETCOUNT), 1);
  h.ExpectRowsCarryTheirItems();
}

// Emptied, the view measures its rows again in the painter's normal font: a space of it and
// 4 pixels, however small the font.
TEST(TKPPropertyGridView, RowsAreASpaceOfTheNormalFontAndFourPixelsHigh) {
  ListBoxHost h;
  CFont& normal = h.grid.GetPainter()->GetDefaultStyle().m_fontNormal;
  LOGFONTW small = {};
  normal.GetLogFont(&small);
  small.lfHeight = -7;
  normal.DeleteObject();
  ASSERT_TRUE(normal.CreateFontIndirect(&small));
  h.grid.GetGridView()->Refresh();
  HDC dc = ::GetWindowDC(h.View());
  HGDIOBJ old = ::SelectObject(dc, normal.GetSafeHandle());
  SIZE space = {};
  ::GetTextExtentPoint32W(dc, L" ", 1, &space);
  ::SelectObject(dc, old);
  ::ReleaseDC(h.View(), dc);
  ASSERT_LT(space.cy + 4, 16);
  EXPECT_EQ(h.grid.GetGridView()->GetRowHeight(), space.cy + 4);
  EXPECT_EQ(h.Send(LB_GETITEMHEIGHT, 0), space.cy + 4);
}

TEST(TKPPropertyGridView, SelectingARowSetsTheListBoxSelection) {
  ListBoxHost h;
  h.category->Expand();
  h.grid.GetGridView()->SetCurSel(h.RowOf(h.kind));
  EXPECT_EQ(h.Send(LB_GETCURSEL), h.RowOf(h.kind));
  EXPECT_EQ(h.grid.GetGridView()->GetSelectedItem(), h.kind);
  // Collapsing the category takes the selected row away: nothing is selected.
  h.category->Collapse();
  EXPECT_EQ(h.Send(LB_GETCURSEL), LB_ERR);
  EXPECT_EQ(h.grid.GetGridView()->GetSelectedItem(), nullptr);
}

TEST(TKPPropertyGridView, VariableRowHeightsRemakeTheListBoxWithItsRows) {
  ListBoxHost h;
  h.category->Expand();
  h.kind->SetMultiLinesCount(3);
  h.grid.SetVariableItemsHeight(TRUE);
  const LONG style = ::GetWindowLongW(h.View(), GWL_STYLE);
  EXPECT_TRUE(style & LBS_OWNERDRAWVARIABLE);
  h.ExpectRowsCarryTheirItems();
  const LRESULT plain = h.Send(LB_GETITEMHEIGHT, static_cast<WPARAM>(h.RowOf(h.name)));
  EXPECT_GT(h.Send(LB_GETITEMHEIGHT, static_cast<WPARAM>(h.RowOf(h.kind))), plain) << "the item's own height";
}

}  // namespace

namespace {

// Twelve items in a view that shows a few rows: rows can scroll.
struct TallHost : ListBoxHost {
  std::vector<CTKPPropertyGridItem*> extra;
  TallHost() {
    for (int i = 0; i < 12; ++i) {
      CString caption;
      caption.Format(L"Item %02d", i);
      extra.push_back(category->AddChildItem(new CTKPPropertyGridItem(caption, L"v")));
    }
    category->Expand();
    grid.MoveWindow(0, 0, 300, 160);
  }
};

TEST(TKPPropertyGridView, ABuildInTheSameOrderKeepsTheTopRowsItemAtTheTop) {
  TallHost h;
  CTKPPropertyGridView* view = h.grid.GetGridView();
  view->SetTopIndex(h.RowOf(h.extra[6]));
  ASSERT_EQ(view->GetItem(view->GetTopIndex()), h.extra[6]);
  // Two rows above it go: the rows are built again and the same item stays at the top.
  h.extra[1]->SetHidden(TRUE);
  h.extra[2]->SetHidden(TRUE);
  EXPECT_EQ(view->GetItem(view->GetTopIndex()), h.extra[6]);
  // Another order starts at the top.
  view->SetPropertySort(1);
  EXPECT_EQ(view->GetTopIndex(), 0);
}

// Counts what the view tells an item of its selection.
class CSelectCountingItem : public CTKPPropertyGridItem {
 public:
  using CTKPPropertyGridItem::CTKPPropertyGridItem;
  int selects = 0, deselects = 0;
  void OnSelect() override {
    ++selects;
    CTKPPropertyGridItem::OnSelect();
  }
  void OnDeselect() override {
    ++deselects;
    CTKPPropertyGridItem::OnDeselect();
  }
};

TEST(TKPPropertyGridView, TheSameRowReportedAgainIsLeftAndTakenAgain) {
  ListBoxHost h;
  auto* item = static_cast<CSelectCountingItem*>(h.category->AddChildItem(new CSelectCountingItem(L"Counted", L"1")));
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  view->SetCurSel(h.RowOf(item));
  ASSERT_EQ(item->selects, 1);
  // The list box reports its selection again (a key at the last row does): the item is told
  // it was left and taken again, so its controls are placed anew.
  h.grid.SendMessage(WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(h.View()), LBN_SELCHANGE), reinterpret_cast<LPARAM>(h.View()));
  EXPECT_EQ(item->deselects, 1);
  EXPECT_EQ(item->selects, 2);
  EXPECT_EQ(view->GetSelectedItem(), item);
}

}  // namespace
