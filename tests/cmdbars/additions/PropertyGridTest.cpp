// The property grid: categories and items, expanding, read-only items, and what the owner
// hears (selection, value changes, expanding) through PGWM_NOTIFY.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "UiHarness.h"
#include "classlib/Afx.h"
#include "cmdbars/additions/PropertyGrid.h"
#include "PropertyGridHost.h"

namespace {

TEST(TKPPropertyGrid, CategoriesExpandAndTellTheOwner) {
  GridHost h;
  CTKPPropertyGridView* view = h.grid.GetGridView();
  EXPECT_EQ(view->GetCount(), 1) << "a collapsed category shows alone";
  h.category->Expand();
  EXPECT_EQ(view->GetCount(), 3);
  EXPECT_EQ(h.Count(PGN_EXPANDCHANGED), 1);
  // A click on the category's caption only selects it; a click on its expand box collapses it.
  uitest::PostClick(view->GetSafeHwnd(), CPoint(30, view->GetRowHeight() / 2));
  uitest::PumpUntil([&] { return h.Count(PGN_SELCHANGED) == 1; }, 2000);
  EXPECT_EQ(view->GetSelectedItem(), h.category);
  EXPECT_EQ(view->GetCount(), 3);
  uitest::PostClick(view->GetSafeHwnd(), CPoint(7, view->GetRowHeight() / 2));
  uitest::PumpUntil([&] { return view->GetCount() == 1; }, 2000);
  EXPECT_EQ(view->GetCount(), 1);
  EXPECT_EQ(h.Count(PGN_EXPANDCHANGED), 2);
  // A double click on the caption toggles it.
  view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(30, view->GetRowHeight() / 2));
  EXPECT_EQ(view->GetCount(), 3);
  EXPECT_EQ(h.Count(PGN_DBLCLK), 1);
}

// An item knows its row: the view marks it shown and tells it when its row index changes,
// also when it loses its row.
class CRowWatchingItem : public CTKPPropertyGridItem {
 public:
  using CTKPPropertyGridItem::CTKPPropertyGridItem;
  std::vector<int> rows;
  void OnIndexChanged() override { rows.push_back(GetIndex()); }
};

TEST(TKPPropertyGrid, ItemsKnowTheirRowsAndHearWhenTheyMove) {
  GridHost h;
  auto* watched = static_cast<CRowWatchingItem*>(h.category->AddChildItem(new CRowWatchingItem(L"Watched", L"")));
  EXPECT_FALSE(watched->IsShown());
  EXPECT_EQ(watched->GetIndex(), -1);
  h.category->Expand();
  EXPECT_TRUE(watched->IsShown());
  EXPECT_EQ(watched->GetIndex(), 3);
  EXPECT_EQ(h.name->GetIndex(), 1);
  CTKPPropertyGridItem* first = h.category->InsertChildItem(0, new CTKPPropertyGridItem(L"First", L""));
  EXPECT_EQ(first->GetIndex(), 1);
  EXPECT_EQ(watched->GetIndex(), 4);
  h.category->Collapse();
  EXPECT_FALSE(watched->IsShown());
  EXPECT_EQ(watched->rows, (std::vector<int>{3, 4, -1}));
  EXPECT_EQ(h.category->GetIndex(), 0) << "the category kept its row";
}

// Expanding inserts the rows of the children, with their own expanded children, under the
// item; collapsing deletes the rows of every descendant; the other rows stay.
TEST(TKPPropertyGrid, ExpandingInsertsAndCollapsingRemovesTheDescendantsRows) {
  GridHost h;
  CTKPPropertyGridItem* second = h.grid.GetGridView()->AddCategory(L"Second");
  CTKPPropertyGridItem* child = second->AddChildItem(new CTKPPropertyGridItem(L"Child"));
  CTKPPropertyGridItem* grandChild = child->AddChildItem(new CTKPPropertyGridItem(L"Grandchild"));
  child->Expand();
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  auto rows = [&] {
    std::vector<CTKPPropertyGridItem*> shown;
    for (int r = 0; r < view->GetCount(); ++r) shown.push_back(view->GetItem(r));
    return shown;
  };
  EXPECT_EQ(rows(), (std::vector<CTKPPropertyGridItem*>{h.category, h.name, h.kind, second}));
  second->Expand();
  EXPECT_EQ(rows(), (std::vector<CTKPPropertyGridItem*>{h.category, h.name, h.kind, second, child, grandChild}));
  EXPECT_EQ(grandChild->GetIndex(), 5);
  view->SetCurSel(1);
  h.category->Collapse();
  EXPECT_EQ(rows(), (std::vector<CTKPPropertyGridItem*>{h.category, second, child, grandChild}));
  EXPECT_EQ(view->GetSelectedItem(), nullptr) << "the selected row went with its parent's";
  EXPECT_EQ(second->GetIndex(), 1);
  EXPECT_FALSE(h.name->IsShown());
  second->Collapse();
  EXPECT_EQ(rows(), (std::vector<CTKPPropertyGridItem*>{h.category, second}));
  EXPECT_TRUE(child->IsExpanded()) << "a descendant keeps its state";
  view->ResetContent();
  EXPECT_EQ(view->GetCount(), 0);
  EXPECT_FALSE(second->IsShown());
}

// While the update lock is held nothing is built and a sort order is only kept; the last
// unlock builds the rows in it.
TEST(TKPPropertyGrid, TheUpdateLockHoldsTheRowsUntilItIsReleased) {
  GridHost h;
  CTKPPropertyGridView* view = h.grid.GetGridView();
  view->LockUpdate();
  view->LockUpdate();
  CTKPPropertyGridItem* other = view->AddCategory(L"Other");
  other->AddChildItem(new CTKPPropertyGridItem(L"Alpha"));
  other->Expand();
  view->SetPropertySort(1);
  EXPECT_EQ(view->GetCount(), 1) << "the rows as they were";
  EXPECT_EQ(view->GetPropertySort(), 1);
  view->UnlockUpdate();
  EXPECT_EQ(view->GetCount(), 1);
  view->UnlockUpdate();
  ASSERT_EQ(view->GetCount(), 3) << "Alpha, Kind and Name, sorted, without categories";
  EXPECT_EQ(view->GetItem(0)->GetCaption(), CString(L"Alpha"));
  EXPECT_EQ(view->GetItem(2), h.name);
}

// A divider at a pixel position stays there whatever the width, from 1 to the width.
// An item that counts its end.
class CCountedItem : public CTKPPropertyGridItem {
 public:
  CCountedItem(LPCWSTR caption, int& gone) : CTKPPropertyGridItem(caption, L"x"), m_gone(gone) {}
  ~CCountedItem() override { ++m_gone; }

 private:
  int& m_gone;
};

// Removing all children of an item takes their rows, the in-place edit that showed for one of
// them, and lets each child go; a child (or an option) the caller still holds lives on out of
// the view until the caller lets it go too.
TEST(TKPPropertyGrid, RemovingAllChildrenTakesTheirRowsAndLetsThemGo) {
  GridHost h;
  int gone = 0;
  CTKPPropertyGridView* view = h.grid.GetGridView();
  h.category->Expand();
  CTKPPropertyGridItem* group = h.category->AddChildItem(new CTKPPropertyGridItem(L"Group"));
  CTKPPropertyGridItem* first = group->AddChildItem(new CCountedItem(L"First", gone));
  CTKPPropertyGridItem* second = group->AddChildItem(new CCountedItem(L"Second", gone));
  second->AddConstraint(L"One");
  group->Expand();
  ASSERT_EQ(view->GetCount(), 6) << "General, Name, Kind, Group, First, Second";
  first->Select();
  CTKPPropertyGridInplaceEdit* edit = first->GetInplaceEdit();
  ASSERT_EQ(edit->GetItem(), first);
  ASSERT_TRUE(edit->GetStyle() & WS_VISIBLE);
  second->InternalAddRef();
  auto* option = const_cast<CTKPPropertyGridOption*>(second->GetConstraints().GetOption(0));
  ASSERT_NE(option, nullptr);
  option->InternalAddRef();
  h.owner.heard.clear();

  group->GetChilds().RemoveAll();

  EXPECT_EQ(group->GetChilds().GetCount(), 0);
  ASSERT_EQ(view->GetCount(), 4);
  EXPECT_EQ(view->GetItem(3), group);
  EXPECT_FALSE(edit->GetStyle() & WS_VISIBLE);
  EXPECT_EQ(edit->GetItem(), nullptr);
  for (const auto& heard : h.owner.heard) EXPECT_NE(heard.first, WPARAM(PGN_VALUECHANGED));
  EXPECT_EQ(gone, 1) << "the child still held lives on";
  EXPECT_FALSE(second->IsShown());
  EXPECT_EQ(second->GetIndex(), -1);
  EXPECT_NE(second->GetInplaceEdit(), edit) << "out of the view it has the spare edit";
  EXPECT_EQ(second->GetConstraints().GetCount(), 0);
  EXPECT_EQ(option->m_strText, CString(L"One"));
  option->InternalRelease();
  second->InternalRelease();
  EXPECT_EQ(gone, 2);
}

// The grid's view lets its items go as it goes: an item its caller still holds outlives it, out
// of any view.
TEST(TKPPropertyGrid, AnItemStillHeldOutlivesTheGrid) {
  int gone = 0;
  CTKPPropertyGridItem* held = nullptr;
  {
    GridHost h;
    h.category->Expand();
    held = h.category->AddChildItem(new CCountedItem(L"Held", gone));
    h.category->AddChildItem(new CCountedItem(L"Other", gone));
    held->Select();
    ASSERT_EQ(held->GetInplaceEdit()->GetItem(), held);
    held->InternalAddRef();
  }
  ASSERT_EQ(gone, 1) << "only the item nobody held went with the grid";
  EXPECT_FALSE(held->IsSelected());
  EXPECT_EQ(held->GetInplaceEdit()->GetItem(), nullptr) << "the spare edit";
  held->InternalRelease();
  EXPECT_EQ(gone, 2);
}

TEST(TKPPropertyGrid, ADividerInPixelsKeepsItsPosition) {
  GridHost h;
  CTKPPropertyGridView* view = h.grid.GetGridView();
  CRect client;
  view->GetWindowRect(&client);
  view->SetDividerPos(100);
  const int before = view->GetDividerPos();
  view->SetProportionalDivider(FALSE);
  EXPECT_EQ(view->GetDividerPos(), before) << "switching keeps where it stands";
  view->SetDividerPos(0);
  EXPECT_EQ(view->GetDividerPos(), 1);
  view->SetDividerPos(5000);
  EXPECT_EQ(view->GetDividerPos(), client.Width());
  view->SetDividerPos(12);
  EXPECT_EQ(view->GetDividerPos(), 12) << "below the proportional 10 %";
  ::SetWindowPos(view->GetSafeHwnd(), nullptr, 0, 0, client.Width() / 2, client.Height(), SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(view->GetDividerPos(), 12);
  view->SetProportionalDivider(TRUE);
  view->SetDividerPos(0);
  EXPECT_GT(view->GetDividerPos(), 1) << "a share again, at least 10 %";
}

// A bound string changed by its owner is read back as the row is built; the edit of an item in
// no view is a spare one, never none.
TEST(TKPPropertyGrid, ABoundStringIsReadBackBeforeTheRowIsBuilt) {
  GridHost h;
  CString bound;
  CTKPPropertyGridItem* item = h.category->AddChildItem(new CTKPPropertyGridItem(L"Bound", L"start", &bound));
  EXPECT_EQ(bound, CString(L"start"));
  bound = L"changed by the owner";
  h.category->Expand();
  EXPECT_EQ(item->GetValue(), CString(L"changed by the owner"));
  CTKPPropertyGridItem loose(L"Loose");
  EXPECT_NE(loose.GetInplaceEdit(), nullptr);
  EXPECT_NE(loose.GetInplaceEdit(), item->GetInplaceEdit());
  loose.SetFocusToInplaceControl();  // no edit of its own: nothing happens
  // The edit of an item in a view takes the keyboard with its text selected.
  CTKPPropertyGridView* view = h.grid.GetGridView();
  view->SetCurSel(h.RowOf(h.name));
  ASSERT_TRUE(view->EditItem(h.RowOf(h.name)));
  CTKPPropertyGridInplaceEdit* edit = h.name->GetInplaceEdit();
  edit->SetSel(2, 2);
  h.name->SetFocusToInplaceControl();
  EXPECT_EQ(edit->GetSel(), static_cast<DWORD>(MAKELONG(0, 5))) << "the whole text selected";
  view->EndEdit(FALSE);
}

// An item without children still takes the expanded state and tells the owner, so that its
// children show as soon as they are added; its expand box toggles it too.
TEST(TKPPropertyGrid, AnItemWithoutChildrenExpandsAndTellsTheOwner) {
  GridHost h;
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  h.owner.heard.clear();
  h.name->Expand();
  EXPECT_TRUE(h.name->IsExpanded());
  ASSERT_EQ(h.Count(PGN_EXPANDCHANGED), 1);
  EXPECT_EQ(h.owner.heard.back().second, reinterpret_cast<LPARAM>(h.name));
  h.name->AddChildItem(new CTKPPropertyGridItem(L"Part", L"x"));
  EXPECT_EQ(view->GetCount(), 4) << "the child of an expanded item shows at once";
  // The box of an item under a category stands in the first margin step.
  const int row = h.RowOf(h.name);
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(14, view->GetRowTop(row) + 2));
  EXPECT_FALSE(h.name->IsExpanded());
  EXPECT_EQ(view->GetCount(), 3);
  EXPECT_EQ(h.Count(PGN_EXPANDCHANGED), 2);
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(15, view->GetRowTop(row) + 2));
  EXPECT_FALSE(h.name->IsExpanded()) << "right of the box";
  h.kind->Collapse();
  EXPECT_EQ(h.Count(PGN_EXPANDCHANGED), 2) << "collapsing what is not expanded does nothing";
}

// A view of its own kind: counts the double clicks on its rows before the grid handles them.
class CCountingView : public CTKPPropertyGridView {
 public:
  int doubleClicks = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LBUTTONDBLCLK) ++doubleClicks;
    return CTKPPropertyGridView::WindowProc(message, wParam, lParam);
  }
};

class CCountingGrid : public CTKPPropertyGrid {
 public:
  int made = 0;

 protected:
  CTKPPropertyGridView* CreateGridView() override {
    ++made;
    return new CCountingView;
  }
};

TEST(TKPPropertyGrid, AGridMayShowItsRowsInAViewOfItsOwn) {
  uitest::ScopedWindow host{CRect(0, 0, 400, 400)};
  CCountingGrid grid;
  ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 300), CWnd::FromHandle(host), 7));
  auto* view = dynamic_cast<CCountingView*>(grid.GetGridView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(grid.GetGridView(), view) << "made once";
  EXPECT_EQ(grid.made, 1);
  ASSERT_TRUE(view->GetSafeHwnd());
  EXPECT_EQ(::GetParent(view->m_hWnd), grid.m_hWnd);
  CTKPPropertyGridItem* category = view->AddCategory(L"General");
  category->AddChildItem(new CTKPPropertyGridItem(L"Name", L"first"));
  EXPECT_EQ(view->GetCount(), 1);
  // The grid's own behaviour runs through it: a double click on the category expands it.
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, view->GetRowHeight() / 2));
  view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(30, view->GetRowHeight() / 2));
  EXPECT_EQ(view->doubleClicks, 1);
  EXPECT_EQ(view->GetCount(), 2);
  EXPECT_EQ(grid.GetSelectedItem(), category);
  grid.DestroyWindow();
}

TEST(TKPPropertyGrid, CategoriesGoWhereTheyAreInsertedAndBringBackTheirOrder) {
  GridHost h;
  CTKPPropertyGridView* view = h.grid.GetGridView();
  view->SetPropertySort(1);
  EXPECT_EQ(h.Count(PGN_SORTCHANGED), 1);
  CTKPPropertyGridItem* first = view->InsertCategory(0, L"First");
  EXPECT_EQ(view->GetPropertySort(), 0) << "a new category shows in the categorized order";
  EXPECT_EQ(h.Count(PGN_SORTCHANGED), 2);
  ASSERT_EQ(view->GetCount(), 2);
  EXPECT_EQ(view->GetItem(0), first);
  EXPECT_EQ(view->GetItem(1), h.category);
  // A category made by the caller, with an item already in it, is taken over as it is.
  auto* mine = new CTKPPropertyGridItem(L"Mine");
  CTKPPropertyGridItem* inside = mine->AddChildItem(new CTKPPropertyGridItem(L"Inside", L"v"));
  EXPECT_EQ(view->InsertCategory(1, nullptr, mine), mine);
  EXPECT_TRUE(mine->IsCategory());
  EXPECT_EQ(view->GetItem(1), mine);
  mine->Expand();
  EXPECT_EQ(view->GetItem(2), inside);
  EXPECT_EQ(h.RowOf(h.category), 3);
  CTKPPropertyGridItem* last = view->InsertCategory(99, L"Last");
  EXPECT_EQ(view->GetItem(view->GetCount() - 1), last) << "an index past the end appends";
  EXPECT_EQ(h.category->AddChildItem(inside), nullptr) << "an item has one owner";
  EXPECT_EQ(inside->AddChildItem(mine), nullptr) << "nor holds one of its parents";
  EXPECT_EQ(inside->AddChildItem(inside), nullptr);
  EXPECT_EQ(mine->AddChildItem(first), nullptr) << "nor a category of the view";
  // Nothing is owned twice: a category inserted again stays put, an item of another is refused.
  const int rows = view->GetCount();
  EXPECT_EQ(view->InsertCategory(0, nullptr, mine), mine);
  EXPECT_EQ(view->GetCount(), rows);
  EXPECT_EQ(view->InsertCategory(0, nullptr, inside), nullptr);
  EXPECT_EQ(view->GetCount(), rows);
  EXPECT_EQ(h.Count(PGN_SORTCHANGED), 2);
}

// A grid of its own kind may lay its panes out itself: the grid asks it with its client size.
class CRepositionGrid : public CTKPPropertyGrid {
 public:
  CSize asked;
  void Reposition(int cx, int cy) override {
    asked = CSize(cx, cy);
    CTKPPropertyGrid::Reposition(cx, cy);
  }
};

TEST(TKPPropertyGrid, TheLayoutGoesThroughReposition) {
  uitest::ScopedWindow host{CRect(0, 0, 400, 400)};
  CRepositionGrid grid;
  ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 300), CWnd::FromHandle(host), 7));
  grid.SetWindowPos(nullptr, 0, 0, 250, 200, SWP_NOZORDER | SWP_NOMOVE);
  CRect client;
  grid.GetClientRect(&client);
  EXPECT_EQ(grid.asked, client.Size());
  CRect view;
  grid.GetGridView()->GetWindowRect(&view);
  EXPECT_EQ(view.Height(), client.Height() - 61) << "the help pane and its splitter";
  grid.ShowToolBar(TRUE);
  grid.GetGridView()->GetWindowRect(&view);
  EXPECT_EQ(view.Height(), client.Height() - 86) << "and the toolbar row";
  grid.DestroyWindow();
}

TEST(TKPPropertyGrid, EditsCommitCancelAndRespectReadOnly) {
  GridHost h;
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  int nameRow = h.RowOf(h.name);
  ASSERT_TRUE(view->EditItem(nameRow));
  CWnd* edit = view->GetInplaceControl();
  ASSERT_NE(edit, nullptr);
  edit->SetWindowTextW(L"second");
  Press(edit, VK_ESCAPE);
  EXPECT_EQ(std::wstring(h.name->GetValue()), L"first") << "Escape keeps the value";
  EXPECT_EQ(h.Count(PGN_VALUECHANGED), 0);

  ASSERT_TRUE(view->EditItem(nameRow));
  view->GetInplaceControl()->SetWindowTextW(L"second");
  Press(view->GetInplaceControl(), VK_RETURN);
  EXPECT_EQ(std::wstring(h.name->GetValue()), L"second");
  ASSERT_EQ(h.Count(PGN_VALUECHANGED), 1);
  EXPECT_EQ(h.owner.heard.back().second, reinterpret_cast<LPARAM>(h.name));

  // Setting a value from the program tells nobody.
  h.name->SetValue(L"third");
  EXPECT_EQ(h.Count(PGN_VALUECHANGED), 1);

  h.name->SetReadOnly(TRUE);
  ASSERT_TRUE(view->EditItem(nameRow)) << "a read-only value goes into a read-only edit";
  EXPECT_TRUE(view->GetInplaceControl()->GetStyle() & ES_READONLY);
}

// The keys of the in-place edit are pre-translated as a dialog's: the owner's accelerators (here a
// window that takes every key it is offered) never see them, and the edit gets them.
TEST(TKPPropertyGrid, KeysTypedIntoTheEditNeverReachTheAccelerators) {
  GridHost h;
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  ASSERT_TRUE(view->EditItem(h.RowOf(h.name)));
  CWnd* edit = view->GetInplaceControl();
  ASSERT_NE(edit, nullptr);
  edit->SetWindowTextW(L"");
  h.owner.swallowKeys = true;
  MSG msg = {};
  msg.hwnd = edit->GetSafeHwnd();
  msg.message = WM_KEYDOWN;
  msg.wParam = 'Q';
  msg.lParam = 0x00100001;
  EXPECT_TRUE(CWnd::WalkPreTranslateTree(nullptr, &msg));
  EXPECT_EQ(h.owner.keysSwallowed, 0);
  CString text;
  uitest::PumpUntil([&] {
    edit->GetWindowTextW(text);
    return text == L"q";
  }, 2000);
  EXPECT_EQ(std::wstring(text), L"q") << "the key went to the edit";
  // Keys of the rows themselves still pass the owner on their way.
  msg.hwnd = view->GetSafeHwnd();
  EXPECT_TRUE(CWnd::WalkPreTranslateTree(nullptr, &msg));
  EXPECT_EQ(h.owner.keysSwallowed, 1);
}

// The in-place edit stands in the value's cell in the cell's colours.
TEST(TKPPropertyGrid, TheEditTakesTheColoursOfItsCell) {
  GridHost h;
  h.category->Expand();
  CTKPPropertyGridItemStyle* value = h.name->GetValueStyle(TRUE);
  value->m_clrText.m_clrOverride = RGB(1, 2, 3);
  value->m_clrBack.m_clrOverride = RGB(40, 50, 60);
  CTKPPropertyGridView* view = h.grid.GetGridView();
  ASSERT_TRUE(view->EditItem(h.RowOf(h.name)));
  CWnd* edit = view->GetInplaceControl();
  ASSERT_NE(edit, nullptr);
  uitest::DibCanvas probe(4, 4);
  auto brush = reinterpret_cast<HBRUSH>(
      view->SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(probe.Dc()), reinterpret_cast<LPARAM>(edit->GetSafeHwnd())));
  ASSERT_NE(brush, nullptr);
  LOGBRUSH info = {};
  ASSERT_TRUE(::GetObjectW(brush, sizeof(info), &info));
  EXPECT_EQ(info.lbColor, RGB(40, 50, 60));
  EXPECT_EQ(::GetBkColor(probe.Dc()), RGB(40, 50, 60));
  EXPECT_EQ(::GetTextColor(probe.Dc()), RGB(1, 2, 3));
  // Drawn: the edit's empty end in the cell's colour.
  CRect box;
  edit->GetClientRect(&box);
  uitest::DibCanvas canvas(box.Width(), box.Height());
  ASSERT_TRUE(uitest::CaptureWindow(edit->GetSafeHwnd(), canvas, true));
  EXPECT_EQ(canvas.Pixel(box.Width() - 3, box.Height() / 2), RGB(40, 50, 60));
  // Another window's colours are none of the grid's business.
  EXPECT_EQ(view->SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(probe.Dc()),
                              reinterpret_cast<LPARAM>(h.grid.GetSafeHwnd())) == reinterpret_cast<LRESULT>(brush),
            false);
}

// A read-only value is shown in a read-only edit as soon as its row is selected, so that it can
// be selected and copied; it has no button, and nothing typed changes it.
TEST(TKPPropertyGrid, AReadOnlyValueShowsInAReadOnlyEdit) {
  GridHost h;
  h.category->Expand();
  h.name->SetReadOnly(TRUE);
  h.name->SetFlags(pgiHasEdit | pgiHasExpandButton);
  CTKPPropertyGridView* view = h.grid.GetGridView();
  const int row = h.RowOf(h.name);
  view->SetCurSel(row);
  CWnd* edit = view->GetInplaceControl();
  ASSERT_NE(edit, nullptr) << "selecting the row shows the edit";
  EXPECT_TRUE(edit->GetStyle() & ES_READONLY);
  EXPECT_EQ(view->GetInplaceButton(), nullptr);
  EXPECT_EQ(h.Count(PGN_BEGINEDIT), 0) << "shown, not yet edited";
  CString text;
  edit->GetWindowTextW(text);
  EXPECT_EQ(std::wstring(text), L"first");
  ASSERT_TRUE(view->EditItem(row));
  EXPECT_EQ(h.Count(PGN_BEGINEDIT), 1);
  edit->SendMessage(WM_CHAR, L'x', 0);
  Press(edit, VK_RETURN);
  EXPECT_EQ(::GetFocus(), view->GetSafeHwnd());
  EXPECT_EQ(view->GetInplaceControl(), nullptr) << "the edit ended";
  EXPECT_EQ(std::wstring(h.name->GetValue()), L"first");
  EXPECT_EQ(h.Count(PGN_VALUECHANGED), 0);
  // Made read-only while it is edited, the edit ends keeping what was typed and shows again,
  // read-only.
  h.name->SetReadOnly(FALSE);
  ASSERT_TRUE(view->EditItem(row));
  EXPECT_FALSE(edit->GetStyle() & ES_READONLY);
  edit->SetWindowTextW(L"typed");
  h.name->SetReadOnly(TRUE);
  EXPECT_EQ(std::wstring(h.name->GetValue()), L"typed");
  EXPECT_EQ(h.Count(PGN_VALUECHANGED), 1);
  ASSERT_EQ(view->GetInplaceControl(), edit);
  EXPECT_TRUE(edit->GetStyle() & ES_READONLY);
}

// Selecting a row shows its edit over the value cell, filled with the value, without the
// keyboard; leaving the row before the edit ever had the keyboard commits nothing, not even text
// put into it. The owner hears code 11 when the edit takes the keyboard, and a refusal sends the
// keyboard back to the rows. Dragging the divider carries the edit along.
TEST(TKPPropertyGrid, SelectingARowShowsItsEditWithoutTheKeyboard) {
  GridHost h;
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  view->SetFocus();
  view->SetCurSel(h.RowOf(h.name));
  CWnd* edit = view->GetInplaceControl();
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->GetStyle() & WS_VISIBLE);
  EXPECT_FALSE(edit->GetStyle() & ES_READONLY);
  CString text;
  edit->GetWindowTextW(text);
  EXPECT_EQ(std::wstring(text), L"first");
  auto editRect = [&] {
    CRect rect;
    edit->GetWindowRect(&rect);
    view->ScreenToClient(&rect);
    return rect;
  };
  EXPECT_EQ(editRect(), h.name->GetValueRect());
  EXPECT_EQ(::GetFocus(), view->GetSafeHwnd());
  EXPECT_EQ(h.Count(PGN_BEGINEDIT), 0);

  const int divider = view->GetDividerPos();
  const int y = view->GetRowTop(h.RowOf(h.name)) + 3;
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(divider, y));
  view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(divider + 30, y));
  view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(divider + 30, y));
  ASSERT_GE(view->GetDividerPos(), divider + 29);
  EXPECT_EQ(editRect().left, view->GetDividerPos() + 1) << "the edit follows the divider";

  edit->SetWindowTextW(L"never typed");
  view->SetCurSel(h.RowOf(h.kind));
  EXPECT_EQ(std::wstring(h.name->GetValue()), L"first");
  EXPECT_EQ(h.Count(PGN_ENDEDIT), 0);
  EXPECT_EQ(h.Count(PGN_VALUECHANGED), 0);
  // A constraint-edit item: a read-only edit beside its drop-down button.
  EXPECT_EQ(view->GetInplaceControl(), edit);
  EXPECT_TRUE(edit->GetStyle() & ES_READONLY);
  EXPECT_NE(view->GetInplaceButton(), nullptr);
  edit->GetWindowTextW(text);
  EXPECT_EQ(std::wstring(text), L"A");

  h.owner.refuseBegin = true;
  edit->SetFocus();
  EXPECT_EQ(h.Count(PGN_BEGINEDIT), 1);
  EXPECT_EQ(::GetFocus(), view->GetSafeHwnd()) << "a refused edit gives the keyboard back";
  EXPECT_EQ(h.Count(PGN_ENDEDIT), 0);
  EXPECT_EQ(h.Count(PGN_VALUECHANGED), 0);
}

TEST(TKPPropertyGrid, AMaskedItemTakesOnlyWhatItsMaskAccepts) {
  GridHost h;
  h.category->Expand();
  h.name->SetMask(L"0000", L"____");
  h.name->SetUseMask(TRUE);
  h.name->SetValue(L"12");
  CTKPPropertyGridView* view = h.grid.GetGridView();
  ASSERT_TRUE(view->EditItem(h.RowOf(h.name)));
  CWnd* edit = view->GetInplaceControl();
  edit->SendMessage(EM_SETSEL, 2, 2);
  for (wchar_t c : std::wstring(L"a3x4")) edit->SendMessage(WM_CHAR, c, 0);
  Press(edit, VK_RETURN);
  EXPECT_EQ(std::wstring(h.name->GetValue()), L"1234");
}

// Putting the value and its mask into the edit as it opens is no change the owner hears of;
// typing is.
TEST(TKPPropertyGrid, OpeningAMaskedEditTellsTheOwnerOfNoChange) {
  GridHost h;
  h.category->Expand();
  h.name->SetMask(L"0000", L"____");
  h.name->SetUseMask(TRUE);
  h.name->SetValue(L"12");
  CTKPPropertyGridView* view = h.grid.GetGridView();
  ASSERT_TRUE(view->EditItem(h.RowOf(h.name)));
  EXPECT_EQ(h.Count(PGN_EDITCHANGED), 0);
  CWnd* edit = view->GetInplaceControl();
  edit->SendMessage(EM_SETSEL, 2, 2);
  edit->SendMessage(WM_CHAR, L'3', 0);
  EXPECT_EQ(h.Count(PGN_EDITCHANGED), 1);
  view->EndEdit(FALSE);
}

// The mask goes into the edit only while the item's use-mask switch is on, and then the places
// for input show the item's password character, whichever masked item was edited before.
TEST(TKPPropertyGrid, AnItemsMaskIsUsedOnlyWhenSwitchedOnAndShowsItsPasswordCharacter) {
  GridHost h;
  CTKPPropertyGridItem* code = h.category->AddChildItem(new CTKPPropertyGridItem(L"Code", L"12"));
  h.category->Expand();
  h.name->SetValue(L"12");
  for (CTKPPropertyGridItem* item : {h.name, code}) item->SetMask(L"0000", L"____");
  CTKPPropertyGridView* view = h.grid.GetGridView();
  auto typeInto = [&](CTKPPropertyGridItem* item, const wchar_t* typed) {
    EXPECT_TRUE(view->EditItem(h.RowOf(item)));
    CWnd* edit = view->GetInplaceControl();
    CString shown;
    if (!edit) return shown;
    edit->SendMessage(EM_SETSEL, 2, 2);
    for (const wchar_t* c = typed; *c; ++c) edit->SendMessage(WM_CHAR, *c, 0);
    edit->GetWindowTextW(shown);
    view->EndEdit(FALSE);
    return shown;
  };
  EXPECT_EQ(std::wstring(typeInto(h.name, L"a")), L"12a") << "mask set, switch off: free text";
  h.name->SetUseMask(TRUE);
  h.name->SetPasswordChar(L'#');
  EXPECT_EQ(std::wstring(typeInto(h.name, L"a3")), L"123#") << "switch on: digits only, '#' where input goes";
  code->SetUseMask(TRUE);
  EXPECT_EQ(std::wstring(typeInto(code, L"3")), L"123*") << "the next item's places show its own '*'";
}

TEST(TKPPropertyGrid, TheOwnerMayRefuseOrRewriteAnEdit) {
  GridHost h;
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  int row = h.RowOf(h.name);
  h.owner.refuseBegin = true;
  EXPECT_FALSE(view->EditItem(row));
  EXPECT_EQ(h.Count(PGN_BEGINEDIT), 1);
  h.owner.refuseBegin = false;

  struct Case {
    bool refuse;
    const wchar_t* replace;
    const wchar_t* typed;
    const wchar_t* result;
  } cases[] = {{true, L"", L"typed", L"first"}, {false, L"REWRITTEN", L"typed", L"REWRITTEN"}, {false, L"", L"plain", L"plain"}};
  for (const Case& c : cases) {
    h.name->SetValue(L"first");
    h.owner.refuseEnd = c.refuse;
    h.owner.replaceWith = c.replace;
    ASSERT_TRUE(view->EditItem(row));
    view->GetInplaceControl()->SetWindowTextW(c.typed);
    view->EndEdit(TRUE);
    EXPECT_EQ(std::wstring(h.name->GetValue()), c.result);
  }
  EXPECT_EQ(h.Count(PGN_ENDEDIT), 3);
  EXPECT_EQ(h.Count(PGN_VALUECHANGED), 2);
  h.owner.refuseEnd = false;
  h.owner.replaceWith.Empty();
  ASSERT_TRUE(view->EditItem(row));
  Press(view->GetInplaceControl(), VK_ESCAPE);
  EXPECT_EQ(h.Count(PGN_CANCELEDIT), 1);
}

// A click on the in-place button: pressed over it and released over it.
void ClickButton(CWnd* button, bool releaseOutside = false) {
  CRect client;
  button->GetClientRect(&client);
  const CPoint in = client.CenterPoint();
  button->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(in.x, in.y));
  if (releaseOutside) {
    button->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(client.right + 5, in.y));
    button->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(client.right + 5, in.y));
  } else {
    button->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(in.x, in.y));
  }
}

TEST(TKPPropertyGrid, TheInPlaceButtonTellsTheOwnerAndOpensTheList) {
  GridHost h;
  h.category->Expand();
  h.name->SetFlags(pgiHasEdit | pgiHasExpandButton);
  CTKPPropertyGridView* view = h.grid.GetGridView();
  view->SetCurSel(h.RowOf(h.name));
  CTKPPropertyGridInplaceButton* button = view->GetInplaceButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetDlgCtrlID(), 0xFFFF);
  CRect client, value = view->GetValueRect(h.RowOf(h.name));
  view->GetClientRect(&client);
  EXPECT_EQ(value.right, client.right - GetSystemMetrics(SM_CXHTHUMB)) << "the value leaves room for the button";
  ClickButton(button);
  EXPECT_EQ(h.Count(PGN_BUTTONDOWN), 1);
  EXPECT_EQ(h.owner.heard.back().second, reinterpret_cast<LPARAM>(h.name));
  // Released after the mouse left it, the button is not pressed.
  ClickButton(button, true);
  EXPECT_EQ(h.Count(PGN_BUTTONDOWN), 1);
  EXPECT_FALSE(button->m_bPressed);

  h.name->SetReadOnly(TRUE);
  EXPECT_EQ(view->GetInplaceButton(), nullptr) << "a read-only item has no button";
  h.name->OnInplaceButtonDown();
  EXPECT_EQ(h.Count(PGN_BUTTONDOWN), 1);

  view->SetCurSel(h.RowOf(h.kind));
  ASSERT_NE(view->GetInplaceButton(), nullptr);
  ClickButton(view->GetInplaceButton());
  EXPECT_NE(dynamic_cast<CTKPPropertyGridInplaceList*>(view->GetInplaceControl()), nullptr) << "the list of choices drops down";
  EXPECT_EQ(view->GetInplaceControl()->GetDlgCtrlID(), 0);
  view->EndEdit(FALSE);
}

// The button is hot while the mouse is over it, and says so when it comes or goes.
TEST(TKPPropertyGrid, TheInPlaceButtonIsHotWhileTheMouseIsOverIt) {
  GridHost h;
  h.category->Expand();
  h.name->SetFlags(pgiHasEdit | pgiHasExpandButton);
  CTKPPropertyGridView* view = h.grid.GetGridView();
  view->SetCurSel(h.RowOf(h.name));
  CTKPPropertyGridInplaceButton* button = view->GetInplaceButton();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->m_bHot);
  button->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
  EXPECT_TRUE(button->m_bHot);
  button->SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(button->m_bHot);
  EXPECT_EQ(button->SendMessage(WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
}

// The in-place edit has id 0 and still tells the owner of its changes.
TEST(TKPPropertyGrid, TheInPlaceEditHasIdZero) {
  GridHost h;
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  ASSERT_TRUE(view->EditItem(h.RowOf(h.name)));
  CWnd* edit = view->GetInplaceControl();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->GetDlgCtrlID(), 0);
  const int before = h.Count(PGN_EDITCHANGED);
  edit->SetWindowTextW(L"typed");
  EXPECT_EQ(h.Count(PGN_EDITCHANGED), before + 1);
  view->EndEdit(FALSE);
}

TEST(TKPPropertyGrid, ChoicesComeFromTheList) {
  GridHost h;
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  h.kind->Select();
  h.kind->OnInplaceButtonDown();
  auto* list = dynamic_cast<CTKPPropertyGridInplaceList*>(view->GetInplaceControl());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 2);
  list->SetCurSel(1);
  list->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(std::wstring(h.kind->GetValue()), L"B");
  EXPECT_EQ(h.Count(PGN_VALUECHANGED), 1);
  // Choosing the value it already has changes nothing.
  h.kind->OnInplaceButtonDown();
  ASSERT_NE(dynamic_cast<CTKPPropertyGridInplaceList*>(view->GetInplaceControl()), nullptr);
  view->EndEdit(TRUE);
  EXPECT_EQ(h.Count(PGN_VALUECHANGED), 1);
}

// Each row of the drop-down list carries its option as its data.
TEST(TKPPropertyGrid, EachRowOfTheListCarriesItsOption) {
  GridHost h;
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  h.kind->Select();
  h.kind->OnInplaceButtonDown();
  auto* list = dynamic_cast<CTKPPropertyGridInplaceList*>(view->GetInplaceControl());
  ASSERT_NE(list, nullptr);
  const CTKPPropertyGridOptionList& options = h.kind->GetConstraints();
  ASSERT_EQ(list->GetCount(), options.GetCount());
  for (int row = 0; row < list->GetCount(); ++row)
    EXPECT_EQ(list->GetItemData(row), reinterpret_cast<DWORD_PTR>(options.GetOption(row))) << "row " << row;
  view->EndEdit(FALSE);
}

// In a right-to-left layout any change of the edit's extended style hides it, to be made again
// for its row.
TEST(TKPPropertyGrid, ARightToLeftEditHidesWhenItsExtendedStyleChanges) {
  GridHost h;
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  ASSERT_TRUE(view->EditItem(h.RowOf(h.name)));
  CWnd* edit = view->GetInplaceControl();
  ASSERT_NE(edit, nullptr);
  const HWND first = edit->GetSafeHwnd();
  edit->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  EXPECT_EQ(edit->GetStyle() & WS_VISIBLE, 0u) << "turned right-to-left";
  edit->ShowWindow(SW_SHOWNA);
  edit->ModifyStyleEx(0, WS_EX_STATICEDGE);
  EXPECT_EQ(edit->GetStyle() & WS_VISIBLE, 0u) << "another bit changed while right-to-left";
  ASSERT_TRUE(view->EditItem(h.RowOf(h.name)));
  ASSERT_NE(view->GetInplaceControl(), nullptr);
  EXPECT_NE(view->GetInplaceControl()->GetSafeHwnd(), first) << "the edit is made again";
  view->EndEdit(FALSE);
}

TEST(TKPPropertyGrid, ADoubleClickStepsThroughTheChoices) {
  GridHost h;
  CTKPPropertyGridItem* plain = h.category->AddChildItem(new CTKPPropertyGridItem(L"Plain", L"none"));
  plain->SetFlags(0);  // no edit box: the value is only ever one of its options
  plain->AddConstraint(L"Yes");
  plain->AddConstraint(L"No");
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  // With an edit box the value steps round its options only when it is one of them; without one
  // a value that is none of them gives the first option.
  struct Step {
    CTKPPropertyGridItem* item;
    const wchar_t* before;
    const wchar_t* after;
    bool changes;
  } steps[] = {{h.kind, L"A", L"B", true},       {h.kind, L"B", L"A", true},      {h.kind, L"neither", L"neither", false},
               {plain, L"none", L"Yes", true},   {plain, L"Yes", L"No", true},    {plain, L"No", L"Yes", true}};
  int changes = 0, doubleClicks = 0;
  for (const Step& s : steps) {
    s.item->SetValue(s.before);
    CRect value = view->GetValueRect(h.RowOf(s.item));
    view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(value.left + 5, value.CenterPoint().y));
    EXPECT_EQ(std::wstring(s.item->GetValue()), s.after) << "from " << std::string(s.before, s.before + wcslen(s.before));
    changes += s.changes;
    EXPECT_EQ(h.Count(PGN_VALUECHANGED), changes);
    EXPECT_EQ(h.Count(PGN_DBLCLK), ++doubleClicks);
  }
  EXPECT_EQ(plain->GetCurrentConstraint(), 0);
  h.kind->SetValue(L"A");
  h.kind->SetReadOnly(TRUE);
  CRect value = view->GetValueRect(h.RowOf(h.kind));
  view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(value.left + 5, value.CenterPoint().y));
  EXPECT_EQ(std::wstring(h.kind->GetValue()), L"A") << "a read-only item does not cycle";
}

// A plain item whose value is none of its options opens its edit on a double click, the text
// selected, and changes nothing.
TEST(TKPPropertyGrid, ADoubleClickOnAValueThatIsNoOptionOnlySelectsItsText) {
  GridHost h;
  h.name->AddConstraint(L"Yes");
  h.name->AddConstraint(L"No");
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  CRect value = view->GetValueRect(h.RowOf(h.name));
  view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(value.left + 5, value.CenterPoint().y));
  CWnd* edit = view->GetInplaceControl();
  ASSERT_NE(edit, nullptr);
  DWORD start = 1, end = 0;
  edit->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 5u) << "\"first\" all selected";
  EXPECT_EQ(std::wstring(h.name->GetValue()), L"first");
  EXPECT_EQ(h.Count(PGN_VALUECHANGED), 0);
}

// An item that can only take its options: its edit is read-only, a typed letter picks the next
// option that begins with it, Up and Down step without going round, a double click goes round and
// commits.
struct ConstraintHost : GridHost {
  CTKPPropertyGridItem* answer = nullptr;
  ConstraintHost() {
    answer = AddConstraintItem({L"Yes", L"No", L"never"});
  }
  CWnd* Edit() {
    CTKPPropertyGridView* view = grid.GetGridView();
    return view->GetInplaceControl() ? view->GetInplaceControl() : (view->EditItem(RowOf(answer)), view->GetInplaceControl());
  }
  std::wstring Text() {
    CString text;
    Edit()->GetWindowTextW(text);
    return std::wstring(text);
  }
};

TEST(TKPPropertyGridConstraint, TypedLettersPickOptionsAndNothingElseGoesIn) {
  ConstraintHost h;
  CWnd* edit = h.Edit();
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->GetStyle() & ES_READONLY);
  struct Key {
    wchar_t ch;
    const wchar_t* text;
  } keys[] = {{L'y', L"Yes"}, {L'x', L"Yes"}, {L'N', L"No"}, {L'n', L"never"}, {L'n', L"No"}, {L'1', L"No"}};
  for (const Key& k : keys) {
    edit->SendMessage(WM_CHAR, k.ch, 0);
    EXPECT_EQ(h.Text(), k.text) << "after " << static_cast<char>(k.ch);
  }
  edit->SendMessage(WM_CHAR, L'y', 0);
  EXPECT_EQ(h.answer->GetCurrentConstraint(), 0);
  Press(edit, VK_RETURN);
  EXPECT_EQ(std::wstring(h.answer->GetValue()), L"Yes");
  EXPECT_EQ(h.Count(PGN_ENDEDIT), 1);
  EXPECT_EQ(h.Count(PGN_VALUECHANGED), 1);
}

TEST(TKPPropertyGridConstraint, UpAndDownStepAndStopAtTheEnds) {
  ConstraintHost h;
  CWnd* edit = h.Edit();
  ASSERT_NE(edit, nullptr);
  struct Key {
    UINT vk;
    const wchar_t* text;
  } keys[] = {{VK_DOWN, L"never"}, {VK_DOWN, L"never"}, {VK_UP, L"No"}, {VK_UP, L"Yes"}, {VK_UP, L"Yes"}};
  for (const Key& k : keys) {
    edit->SendMessage(WM_KEYDOWN, k.vk, 0);
    EXPECT_EQ(h.Text(), k.text);
  }
  DWORD start = 1, end = 0;
  edit->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 3u) << "the option is selected";
  Press(edit, VK_ESCAPE);
  EXPECT_EQ(std::wstring(h.answer->GetValue()), L"No") << "Escape keeps the value";
  EXPECT_EQ(h.Count(PGN_CANCELEDIT), 1);
  EXPECT_EQ(h.Count(PGN_VALUECHANGED), 0);
}

TEST(TKPPropertyGridConstraint, ADoubleClickInTheEditGoesRoundAndCommits) {
  ConstraintHost h;
  h.answer->SetValue(L"never");
  CWnd* edit = h.Edit();
  ASSERT_NE(edit, nullptr);
  edit->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 3));
  EXPECT_EQ(std::wstring(h.answer->GetValue()), L"Yes") << "from the last option to the first";
  EXPECT_EQ(h.Count(PGN_ENDEDIT), 1);
  EXPECT_EQ(h.Count(PGN_VALUECHANGED), 1);
  EXPECT_EQ(h.grid.GetGridView()->GetInplaceControl(), nullptr) << "the edit ended";
  // A free item's edit takes a double click as word selection.
  CTKPPropertyGridView* view = h.grid.GetGridView();
  ASSERT_TRUE(view->EditItem(h.RowOf(h.name)));
  view->GetInplaceControl()->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 3));
  EXPECT_EQ(std::wstring(h.name->GetValue()), L"first");
  EXPECT_NE(view->GetInplaceControl(), nullptr);
  EXPECT_FALSE(view->GetInplaceControl()->GetStyle() & ES_READONLY);
}

TEST(TKPPropertyGrid, SelectionAndClicksReachTheOwner) {
  GridHost h;
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  int y = h.RowOf(h.name) * view->GetRowHeight() + view->GetRowHeight() / 2;
  uitest::PostClick(view->GetSafeHwnd(), CPoint(30, y), true);
  uitest::PumpUntil([&] { return h.Count(PGN_RCLICK) == 1; }, 2000);
  EXPECT_EQ(h.Count(PGN_RCLICK), 1);
  EXPECT_EQ(h.owner.heard.back().second, reinterpret_cast<LPARAM>(h.name));
  EXPECT_EQ(h.Count(PGN_SELCHANGED), 0) << "a right click selects nothing of its own";
  EXPECT_EQ(view->GetSelectedItem(), nullptr);
}

TEST(TKPPropertyGrid, ReadOnlyValuesAreDrawnGrey) {
  GridHost h;
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  h.name->SetValue(L"MMMMMMMM");
  CRect value = view->GetValueRect(h.RowOf(h.name));
  auto darkest = [&] {
    CRect client;
    view->GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height());
    view->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
    int best = 255 * 3;
    for (int y = value.top; y < value.bottom; ++y)
      for (int x = value.left; x < value.right; ++x) {
        COLORREF c = canvas.Pixel(x, y);
        best = std::min(best, GetRValue(c) + GetGValue(c) + GetBValue(c));
      }
    return best;
  };
  int writable = darkest();
  h.name->SetReadOnly(TRUE);
  int readOnly = darkest();
  EXPECT_LT(writable, readOnly) << "the read-only value is lighter";
}

TEST(TKPPropertyGrid, SortOrdersShowCategoriesOrSortedItems) {
  GridHost h;
  CTKPPropertyGridItem* second = h.grid.GetGridView()->AddCategory(L"More");
  CTKPPropertyGridItem* alpha = second->AddChildItem(new CTKPPropertyGridItem(L"alpha"));
  CTKPPropertyGridItem* zeta = second->AddChildItem(new CTKPPropertyGridItem(L"Zeta"));
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  auto rows = [&] {
    std::vector<CTKPPropertyGridItem*> items;
    for (int r = 0; r < view->GetCount(); ++r) items.push_back(view->GetItem(r));
    return items;
  };
  EXPECT_EQ(rows(), (std::vector<CTKPPropertyGridItem*>{h.category, h.name, h.kind, second}));
  view->SetPropertySort(1);
  // Ordinal: upper-case letters before lower-case ones.
  EXPECT_EQ(rows(), (std::vector<CTKPPropertyGridItem*>{h.kind, h.name, zeta, alpha}));
  EXPECT_EQ(h.Count(PGN_SORTCHANGED), 1);
  EXPECT_EQ(h.owner.heard.back().second, 7);
  view->SetPropertySort(2);
  EXPECT_EQ(rows(), (std::vector<CTKPPropertyGridItem*>{h.name, h.kind, alpha, zeta}));
  view->SetPropertySort(0);
  EXPECT_EQ(rows(), (std::vector<CTKPPropertyGridItem*>{h.category, h.name, h.kind, second}))
      << "the expanded state is kept";
  view->SetPropertySort(0);
  EXPECT_EQ(h.Count(PGN_SORTCHANGED), 3) << "the same order again tells nobody";

  // Hidden: an item has no row; a category hides its items in every order.
  h.name->SetHidden(TRUE);
  EXPECT_EQ(rows(), (std::vector<CTKPPropertyGridItem*>{h.category, h.kind, second}));
  second->SetHidden(TRUE);
  view->SetPropertySort(1);
  EXPECT_EQ(rows(), (std::vector<CTKPPropertyGridItem*>{h.kind}));
  h.name->SetHidden(FALSE);
  second->SetHidden(FALSE);
  EXPECT_EQ(rows(), (std::vector<CTKPPropertyGridItem*>{h.kind, h.name, zeta, alpha}));
}

TEST(TKPPropertyGrid, TheDividerStaysBetweenTenAndEightyFivePercent) {
  GridHost h;
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  // Shares of the view's window width (its border included).
  CRect window;
  view->GetWindowRect(&window);
  int width = window.Width();
  EXPECT_EQ(view->GetDividerPos(), width / 2);
  view->SetDividerPos(0);
  EXPECT_EQ(view->GetDividerPos(), static_cast<int>(0.1 * width));
  view->SetDividerPos(width);
  EXPECT_EQ(view->GetDividerPos(), static_cast<int>(0.85 * width));
  int before = view->GetDividerPos();
  EXPECT_TRUE(view->HitTestDivider(before - 3));
  EXPECT_TRUE(view->HitTestDivider(before + 2));
  EXPECT_FALSE(view->HitTestDivider(before + 3));
  view->SetDividerPos(width / 2);
  before = view->GetDividerPos();
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  view->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_NEAR(view->GetDividerPos(), before + 3, 1);
  view->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_NEAR(view->GetDividerPos(), before, 1);
  // Right to left the arrows point the other way.
  view->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  view->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_NEAR(view->GetDividerPos(), before - 3, 1);
  view->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_NEAR(view->GetDividerPos(), before, 1);
  view->ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
}

TEST(TKPPropertyGrid, KeysMoveTheSelectionAndExpand) {
  GridHost h;
  CTKPPropertyGridView* view = h.grid.GetGridView();
  view->SetCurSel(0);
  view->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_TRUE(h.category->IsExpanded());
  view->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(view->GetSelectedItem(), h.name);
  view->SendMessage(WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(view->GetSelectedItem(), h.kind);
  view->SendMessage(WM_KEYDOWN, VK_HOME, 0);
  view->SendMessage(WM_CHAR, L'-', 0);
  EXPECT_FALSE(h.category->IsExpanded());
  view->SendMessage(WM_CHAR, L'+', 0);
  EXPECT_TRUE(h.category->IsExpanded());
  // Enter opens and closes the selected item; on an item with a value it starts no edit.
  Press(view, VK_RETURN);
  EXPECT_FALSE(h.category->IsExpanded());
  Press(view, VK_RETURN);
  EXPECT_TRUE(h.category->IsExpanded());
  view->SetCurSel(h.RowOf(h.name));
  Press(view, VK_RETURN);
  EXPECT_EQ(view->GetInplaceControl(), nullptr);
}

TEST(TKPPropertyGrid, PasswordsShowAsAsterisksAndEditHidden) {
  GridHost h;
  h.category->Expand();
  h.name->SetPasswordMask(TRUE);
  h.name->SetValue(L"pwd");
  EXPECT_EQ(std::wstring(h.name->GetViewValue()), L"***") << "one password character for each character";
  EXPECT_EQ(std::wstring(h.name->GetValue()), L"pwd");
  h.name->SetPasswordChar(L'#');
  EXPECT_EQ(std::wstring(h.name->GetViewValue()), L"###");
  {
    CTKPPropertyGridView* view = h.grid.GetGridView();
    ASSERT_TRUE(view->EditItem(h.RowOf(h.name)));
    EXPECT_EQ(view->GetInplaceControl()->SendMessage(EM_GETPASSWORDCHAR), L'#') << "the edit shows the same character";
    view->EndEdit(FALSE);
  }
  h.name->SetPasswordChar(L'*');
  h.name->SetValue(L"");
  EXPECT_EQ(std::wstring(h.name->GetViewValue()), L"");
  CTKPPropertyGridView* view = h.grid.GetGridView();
  ASSERT_TRUE(view->EditItem(h.RowOf(h.name)));
  EXPECT_EQ(view->GetInplaceControl()->SendMessage(EM_GETPASSWORDCHAR), L'*');
  view->EndEdit(FALSE);
  h.name->SetPasswordMask(FALSE);
  ASSERT_TRUE(view->EditItem(h.RowOf(h.name)));
  EXPECT_EQ(view->GetInplaceControl()->SendMessage(EM_GETPASSWORDCHAR), 0);
}

TEST(TKPPropertyGrid, RowsBelowTheViewScrollIntoSight) {
  GridHost h;
  for (int i = 0; i < 40; ++i) h.category->AddChildItem(new CTKPPropertyGridItem(L"extra"));
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  view->SetCurSel(0);
  view->SendMessage(WM_KEYDOWN, VK_END, 0);
  int last = view->GetCount() - 1;
  EXPECT_EQ(view->GetSelectedItem(), view->GetItem(last));
  CRect client, value = view->GetValueRect(last);
  view->GetClientRect(&client);
  EXPECT_LE(value.bottom, client.bottom) << "the last row is in sight";
  EXPECT_GE(value.top, 0);
  SCROLLINFO info = {sizeof info, SIF_ALL};
  ASSERT_TRUE(GetScrollInfo(view->GetSafeHwnd(), SB_VERT, &info));
  EXPECT_EQ(info.nMax, last);
  EXPECT_GT(info.nPos, 0);
  view->SendMessage(WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(view->GetValueRect(0).top, 1) << "the first row at the top; its value a pixel inside";
}

TEST(TKPPropertyGrid, ACutTextShowsInFullInATip) {
  GridHost h;
  h.category->Expand();
  h.name->SetValue(L"short");
  CTKPPropertyGridItem* longOne =
      h.category->AddChildItem(new CTKPPropertyGridItem(L"A caption far too long for its narrow cell"));
  CTKPPropertyGridView* view = h.grid.GetGridView();
  auto move = [&](CTKPPropertyGridItem* item, bool caption) {
    int row = h.RowOf(item);
    CRect value = view->GetValueRect(row);
    int x = caption ? 20 : value.left + 10;
    // The cursor is where the mouse message says it is.
    POINT screen = {x, value.CenterPoint().y};
    view->ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
    view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, value.CenterPoint().y));
  };
  auto shown = [&] { return view->GetTip().GetSafeHwnd() && (view->GetTip().GetStyle() & WS_VISIBLE); };
  move(h.name, false);
  EXPECT_FALSE(shown()) << "a value that fits shows no tip";
  move(longOne, true);
  ASSERT_TRUE(shown());
  EXPECT_EQ(std::wstring(view->GetTip().GetText()), L"A caption far too long for its narrow cell");
  // It stands over the caption's text: its own text, 4 pixels in, starts where the row's does
  // (level 1: 14 + 3), its top a pixel above the row.
  CRect tip;
  view->GetTip().GetWindowRect(&tip);
  view->ScreenToClient(&tip);
  EXPECT_EQ(tip.left + 4, 14 + 3);
  EXPECT_EQ(tip.top, view->GetRowTop(h.RowOf(longOne)) - 1);
  view->SendMessage(WM_KEYDOWN, VK_SHIFT, 0);
  EXPECT_FALSE(shown()) << "a key hides it";
  move(longOne, true);
  EXPECT_FALSE(shown()) << "the same text again shows no new tip";
  move(h.name, true);
  move(longOne, true);
  EXPECT_TRUE(shown()) << "after another cell it shows again";
  view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 1000));
  EXPECT_FALSE(shown()) << "leaving the cell hides it";
}

// Right to left a tip ends where the row's text begins: at the caption's
// indent from the cell's right edge, or at the value box's right edge.
TEST(TKPPropertyGrid, ARightToLeftTipEndsWhereTheRowsTextBegins) {
  GridHost h;
  h.category->Expand();
  CTKPPropertyGridItem* longOne =
      h.category->AddChildItem(new CTKPPropertyGridItem(L"A caption far too long for its narrow cell"));
  longOne->SetValue(L"a value far too long to be shown whole in its narrow value cell of the grid");
  // Away from the screen's left edge, where a tip is moved back onto the screen.
  ::SetWindowPos(h.host, nullptr, 500, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  CTKPPropertyGridView* view = h.grid.GetGridView();
  view->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  const int row = h.RowOf(longOne);
  const CRect value = view->GetValueRect(row);
  auto tipRect = [&](int x) {
    POINT screen = {x, value.CenterPoint().y};
    view->ClientToScreen(&screen);
    SetCursorPos(screen.x, screen.y);
    view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, value.CenterPoint().y));
    CRect tip;
    if (view->GetTip().GetSafeHwnd() && (view->GetTip().GetStyle() & WS_VISIBLE))
      view->GetTip().GetWindowRect(&tip);
    return tip;
  };
  CRect caption(0, value.top, view->GetDividerPos(), value.bottom);
  view->ClientToScreen(&caption);
  caption.NormalizeRect();
  const CRect onCaption = tipRect(20);
  ASSERT_FALSE(onCaption.IsRectEmpty());
  EXPECT_EQ(onCaption.right, caption.right - 14 * longOne->GetIndent() + 1);
  CRect box = value;
  box.InflateRect(1, 2, 0, 1);
  view->ClientToScreen(&box);
  box.NormalizeRect();
  const CRect onValue = tipRect(value.left + 10);
  ASSERT_FALSE(onValue.IsRectEmpty());
  EXPECT_EQ(onValue.right, box.right);
  view->ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
}

TEST(TKPPropertyGridPainter, ColoursAndFontsByKindStateAndStyle) {
  GridHost h;
  h.category->Expand();
  CTKPPropertyGridPainter* painter = h.grid.GetPainter();
  CTKPPropertyGridItemStyle& defaults = painter->GetDefaultStyle();
  EXPECT_EQ(painter->GetItemTextColor(h.category, FALSE), static_cast<COLORREF>(defaults.m_clrCategoryText));
  EXPECT_EQ(painter->GetItemTextColor(h.name, TRUE), static_cast<COLORREF>(defaults.m_clrText));
  EXPECT_EQ(painter->GetItemFont(h.category, FALSE), &defaults.m_fontBold);
  EXPECT_EQ(painter->GetItemFont(h.name, TRUE), &defaults.m_fontNormal);
  h.name->SetReadOnly(TRUE);
  EXPECT_EQ(painter->GetItemTextColor(h.name, TRUE), static_cast<COLORREF>(defaults.m_clrReadOnlyText));
  EXPECT_NE(static_cast<COLORREF>(defaults.m_clrReadOnlyText), static_cast<COLORREF>(defaults.m_clrText));

  // An item's own style wins for its side only.
  CTKPPropertyGridItemStyle* value = h.name->GetValueStyle(TRUE);
  value->m_clrText.m_clrOverride = RGB(1, 2, 3);
  value->m_clrBack.m_clrOverride = RGB(4, 5, 6);
  EXPECT_EQ(painter->GetItemTextColor(h.name, TRUE), RGB(1, 2, 3));
  EXPECT_EQ(painter->GetItemBackColor(h.name, TRUE), RGB(4, 5, 6));
  EXPECT_EQ(painter->GetItemBackColor(h.name, FALSE), static_cast<COLORREF>(defaults.m_clrBack));
  EXPECT_EQ(h.name->GetCaptionStyle(FALSE), nullptr);
  value->ResetColors();
  EXPECT_EQ(painter->GetItemBackColor(h.name, TRUE), static_cast<COLORREF>(defaults.m_clrBack));

  // Changed values in bold, when the grid highlights them.
  h.kind->SetDefaultValue(L"A");
  h.kind->SetValue(L"B");
  EXPECT_EQ(painter->GetItemFont(h.kind, TRUE), &defaults.m_fontNormal);
  h.grid.HighlightChangedItems(TRUE);
  EXPECT_EQ(painter->GetItemFont(h.kind, TRUE), &defaults.m_fontBold);
  EXPECT_EQ(painter->GetItemFont(h.kind, FALSE), &defaults.m_fontNormal) << "the caption stays";
  h.kind->SetValue(L"A");
  EXPECT_EQ(painter->GetItemFont(h.kind, TRUE), &defaults.m_fontNormal);

  // Drawn: the value cell in the style's back colour.
  value->m_clrBack.m_clrOverride = RGB(4, 5, 6);
  CTKPPropertyGridView* view = h.grid.GetGridView();
  CRect client;
  view->GetClientRect(&client);
  uitest::DibCanvas canvas(client.Width(), client.Height());
  view->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
  CRect cell = view->GetValueRect(h.RowOf(h.name));
  EXPECT_EQ(canvas.Pixel(cell.right - 2, cell.top + 1), RGB(4, 5, 6));
  CRect caption(0, cell.top, view->GetDividerPos(), cell.bottom);
  EXPECT_EQ(canvas.CountColor(caption, RGB(4, 5, 6)), 0);
}

TEST(TKPPropertyGrid, TabGoesIntoTheValueAndBack) {
  GridHost h;
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  view->SetCurSel(h.RowOf(h.name));
  Press(view, VK_TAB);
  CWnd* edit = view->GetInplaceControl();
  ASSERT_NE(edit, nullptr);
  edit->SetWindowTextW(L"tabbed");
  Press(edit, VK_TAB);
  EXPECT_EQ(view->GetInplaceControl(), nullptr);
  EXPECT_EQ(std::wstring(h.name->GetValue()), L"tabbed") << "Tab commits";
}

TEST(TKPPropertyGrid, TheHelpPaneShowsTheSelectedItem) {
  GridHost h;
  h.category->Expand();
  h.name->SetDescription(L"The name of the thing");
  CRect help = h.grid.GetHelpRect();
  EXPECT_EQ(help.Height(), 58);
  CRect viewRect;
  h.grid.GetGridView()->GetWindowRect(&viewRect);
  h.grid.ScreenToClient(&viewRect);
  EXPECT_LE(viewRect.bottom, help.top);
  CRect client;
  h.grid.GetClientRect(&client);
  auto inkInHelp = [&] {
    uitest::DibCanvas canvas(client.Width(), client.Height());
    h.grid.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
    CRect inside(help.left + 2, help.top + 2, help.right - 2, help.bottom - 2);
    COLORREF back = h.grid.GetPainter()->GetDefaultStyle().m_clrHelpBack;
    return inside.Width() * inside.Height() - canvas.CountColor(inside, back);
  };
  EXPECT_EQ(inkInHelp(), 0) << "nothing selected, nothing written";
  h.grid.GetGridView()->SetCurSel(1);
  EXPECT_GT(inkInHelp(), 0);
  // Dragging the splitter above the pane changes its height.
  EXPECT_EQ(h.grid.HitTest(CPoint(10, help.top - 2)), 1);
  EXPECT_EQ(h.grid.HitTest(CPoint(10, help.top + 5)), -1);
  h.grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, help.top - 2));
  h.grid.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, help.top - 42));
  h.grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, help.top - 42));
  EXPECT_EQ(h.grid.GetHelpHeight(), 58 + 40);
  h.grid.GetGridView()->GetWindowRect(&viewRect);
  h.grid.ScreenToClient(&viewRect);
  EXPECT_LE(viewRect.bottom, h.grid.GetHelpRect().top);
  h.grid.ShowHelp(FALSE);
  h.grid.GetGridView()->GetWindowRect(&viewRect);
  h.grid.ScreenToClient(&viewRect);
  EXPECT_EQ(viewRect.bottom, client.bottom);
}

// An item of its own kind that takes the mouse and keys of its row: what the view hands it, in
// order, and whether it takes the click and the keys (the view then does nothing of its own).
class CClickTakingItem : public CTKPPropertyGridItem {
 public:
  using CTKPPropertyGridItem::CTKPPropertyGridItem;
  std::vector<std::wstring> heard;
  bool takeClick = true;
  UINT takenKey = VK_DOWN;
  int valueInset = 0;  // the value's cell starts this much further right
  BOOL OnLButtonDown(UINT, CPoint point) override {
    heard.push_back(L"down " + std::to_wstring(point.x));
    return takeClick ? TRUE : FALSE;
  }
  void OnLButtonUp() override { heard.push_back(L"up"); }
  void OnLButtonDblClk() override { heard.push_back(L"double"); }
  void OnRButtonDown() override { heard.push_back(L"right"); }
  BOOL OnKeyDown(UINT key) override {
    heard.push_back(L"key " + std::to_wstring(key));
    return key == takenKey;
  }
  CRect GetValueRect() override {
    CRect rect = CTKPPropertyGridItem::GetValueRect();
    rect.left += valueInset;
    return rect;
  }
};

// A derived item takes the clicks and keys of its row from the view's own messages: a click it
// takes selects nothing and opens no edit, a key it takes moves no selection; what it leaves
// gets the view's handling. Double and right clicks reach it before the owner hears of them.
TEST(TKPPropertyGridItems, ADerivedItemTakesTheClicksAndKeysOfItsRow) {
  GridHost h;
  auto* own = static_cast<CClickTakingItem*>(h.category->AddChildItem(new CClickTakingItem(L"Own", L"value")));
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  const int row = h.RowOf(own);
  ASSERT_GE(row, 0);
  auto at = [&](int r, int x) { return MAKELPARAM(x, view->GetRowTop(r) + view->GetRowHeight(r) / 2); };
  const int valueX = view->GetDividerPos() + 20;
  view->SetCurSel(h.RowOf(h.name));
  h.owner.heard.clear();

  // Taken: the row stays unselected, no edit opens, the owner hears nothing.
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(row, valueX));
  view->SendMessage(WM_LBUTTONUP, 0, at(row, valueX));
  EXPECT_EQ(own->heard, (std::vector<std::wstring>{L"down " + std::to_wstring(valueX), L"up"}));
  EXPECT_EQ(view->GetSelectedItem(), h.name);
  EXPECT_EQ(view->GetEditedItem(), h.name) << "the selected row keeps its edit";
  EXPECT_EQ(h.Count(PGN_SELCHANGED), 0);
  EXPECT_EQ(h.Count(PGN_BEGINEDIT), 0);

  // Left to the view: the row is selected and shows its edit, which gets no keyboard (the base
  // item's click would press again into it).
  own->takeClick = false;
  own->heard.clear();
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(row, valueX));
  EXPECT_EQ(own->heard, std::vector<std::wstring>{L"down " + std::to_wstring(valueX)});
  EXPECT_EQ(view->GetSelectedItem(), own);
  EXPECT_EQ(view->GetEditedItem(), own);
  EXPECT_EQ(::GetFocus(), view->GetSafeHwnd());
  EXPECT_EQ(h.Count(PGN_BEGINEDIT), 0);
  EXPECT_EQ(h.Count(PGN_SELCHANGED), 1);

  // Keys on the row: the one it takes moves nothing; another moves the selection as always.
  own->heard.clear();
  view->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(own->heard, std::vector<std::wstring>{L"key " + std::to_wstring(VK_DOWN)});
  EXPECT_EQ(view->GetSelectedItem(), own);
  view->SendMessage(WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(own->heard.back(), L"key " + std::to_wstring(VK_UP));
  EXPECT_EQ(view->GetSelectedItem(), view->GetItem(row - 1));

  // Double and right clicks reach the item under them, then the owner.
  own->heard.clear();
  view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at(row, 30));
  view->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, at(row, 30));
  EXPECT_EQ(own->heard, (std::vector<std::wstring>{L"double", L"right"}));
  EXPECT_EQ(h.Count(PGN_DBLCLK), 1);
  EXPECT_EQ(h.Count(PGN_RCLICK), 1);
  EXPECT_EQ(h.owner.heard.back(), (std::pair<WPARAM, LPARAM>(PGN_RCLICK, reinterpret_cast<LPARAM>(own))));

  // A plain item beside it is untouched by all this: a key on its row goes to the view.
  view->SetCurSel(h.RowOf(h.name));
  own->heard.clear();
  view->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_TRUE(own->heard.empty());
  EXPECT_EQ(view->GetSelectedItem(), h.kind);
}

// The value's cell is the item's to say: a derived item that moves it has its edit there. A value
// set while its edit is open shows in the edit. Without a view the item still answers with an
// in-place edit, button and list.
TEST(TKPPropertyGridItems, TheItemPlacesItsEditAndFillsIt) {
  GridHost h;
  auto* own = static_cast<CClickTakingItem*>(h.category->AddChildItem(new CClickTakingItem(L"Own", L"value")));
  own->takeClick = false;
  own->valueInset = 40;
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  const int row = h.RowOf(own);
  const CRect plain = h.name->GetValueRect();
  const CRect moved = own->GetValueRect();
  ASSERT_FALSE(plain.IsRectEmpty());
  EXPECT_EQ(moved.left, plain.left + 40);
  EXPECT_EQ(view->GetValueRect(row), moved);
  ASSERT_TRUE(view->EditItem(row));
  CWnd* edit = view->GetInplaceControl();
  ASSERT_NE(edit, nullptr);
  CRect editRect;
  edit->GetWindowRect(&editRect);
  view->ScreenToClient(&editRect);
  EXPECT_GE(editRect.left, moved.left);
  EXPECT_LE(editRect.right, moved.right);
  EXPECT_GE(editRect.top, moved.top);
  EXPECT_LE(editRect.bottom, moved.bottom + 1);
  // The value changes from code while the edit shows: the edit shows the new one.
  own->SetValue(L"from code");
  CString shown;
  edit->GetWindowTextW(shown);
  EXPECT_EQ(std::wstring(shown), L"from code");
  // Another item's value leaves the edit alone.
  h.name->SetValue(L"other");
  edit->GetWindowTextW(shown);
  EXPECT_EQ(std::wstring(shown), L"from code");
  view->EndEdit(TRUE);
  EXPECT_EQ(std::wstring(own->GetValue()), L"from code");

  CTKPPropertyGridItem loose(L"Loose", L"x");
  EXPECT_TRUE(loose.GetValueRect().IsRectEmpty());
  EXPECT_NE(loose.GetInplaceEdit(), nullptr);
  EXPECT_NE(loose.GetInplaceButton(), nullptr);
  EXPECT_NE(loose.GetInplaceList(), nullptr);
  EXPECT_EQ(own->GetInplaceList(), &view->GetInplaceList());
}

}  // namespace
