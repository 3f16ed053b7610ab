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
  // A click on the category row collapses it again.
  uitest::PostClick(view->GetSafeHwnd(), CPoint(30, view->GetRowHeight() / 2));
  uitest::PumpUntil([&] { return view->GetCount() == 1; }, 2000);
  EXPECT_EQ(view->GetCount(), 1);
  EXPECT_EQ(h.Count(PGN_EXPANDCHANGED), 2);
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
  view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(30, view->GetRowHeight() / 2));
  EXPECT_EQ(view->doubleClicks, 1);
  EXPECT_EQ(view->GetCount(), 2);
  EXPECT_EQ(grid.GetSelectedItem(), category);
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
  edit->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(std::wstring(h.name->GetValue()), L"first") << "Escape keeps the value";
  EXPECT_EQ(h.Count(PGN_VALUECHANGED), 0);

  ASSERT_TRUE(view->EditItem(nameRow));
  view->GetInplaceControl()->SetWindowTextW(L"second");
  view->GetInplaceControl()->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(std::wstring(h.name->GetValue()), L"second");
  ASSERT_EQ(h.Count(PGN_VALUECHANGED), 1);
  EXPECT_EQ(h.owner.heard.back().second, reinterpret_cast<LPARAM>(h.name));

  // Setting a value from the program tells nobody.
  h.name->SetValue(L"third");
  EXPECT_EQ(h.Count(PGN_VALUECHANGED), 1);

  h.name->SetReadOnly(TRUE);
  EXPECT_FALSE(view->EditItem(nameRow));
  h.grid.EnableWindow(FALSE);
  h.name->SetReadOnly(FALSE);
  EXPECT_FALSE(view->EditItem(nameRow)) << "a disabled grid does not edit";
}

TEST(TKPPropertyGrid, AMaskedItemTakesOnlyWhatItsMaskAccepts) {
  GridHost h;
  h.category->Expand();
  h.name->SetMask(L"0000", L"____");
  h.name->SetValue(L"12");
  CTKPPropertyGridView* view = h.grid.GetGridView();
  ASSERT_TRUE(view->EditItem(h.RowOf(h.name)));
  CWnd* edit = view->GetInplaceControl();
  edit->SendMessage(EM_SETSEL, 2, 2);
  for (wchar_t c : std::wstring(L"a3x4")) edit->SendMessage(WM_CHAR, c, 0);
  edit->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(std::wstring(h.name->GetValue()), L"1234");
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
  view->GetInplaceControl()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(h.Count(PGN_CANCELEDIT), 1);
}

TEST(TKPPropertyGrid, TheInPlaceButtonTellsTheOwnerAndOpensTheList) {
  GridHost h;
  h.category->Expand();
  h.name->SetFlags(pgiHasEdit | pgiHasExpandButton);
  CTKPPropertyGridView* view = h.grid.GetGridView();
  view->SetCurSel(h.RowOf(h.name));
  CButton* button = view->GetInplaceButton();
  ASSERT_NE(button, nullptr);
  CRect client, value = view->GetValueRect(h.RowOf(h.name));
  view->GetClientRect(&client);
  EXPECT_EQ(value.right, client.right - GetSystemMetrics(SM_CXHTHUMB)) << "the value leaves room for the button";
  button->SendMessage(BM_CLICK);
  EXPECT_EQ(h.Count(PGN_BUTTONDOWN), 1);
  EXPECT_EQ(h.owner.heard.back().second, reinterpret_cast<LPARAM>(h.name));

  h.name->SetReadOnly(TRUE);
  EXPECT_EQ(view->GetInplaceButton(), nullptr) << "a read-only item has no button";
  h.name->OnInplaceButtonDown();
  EXPECT_EQ(h.Count(PGN_BUTTONDOWN), 1);

  view->SetCurSel(h.RowOf(h.kind));
  ASSERT_NE(view->GetInplaceButton(), nullptr);
  view->GetInplaceButton()->SendMessage(BM_CLICK);
  EXPECT_NE(dynamic_cast<CTKPPropertyGridInplaceList*>(view->GetInplaceControl()), nullptr) << "the list of choices drops down";
  view->EndEdit(FALSE);
}

TEST(TKPPropertyGrid, ChoicesComeFromTheList) {
  GridHost h;
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  ASSERT_TRUE(view->EditItem(h.RowOf(h.kind)));
  auto* list = dynamic_cast<CTKPPropertyGridInplaceList*>(view->GetInplaceControl());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 2);
  list->SetCurSel(1);
  list->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(std::wstring(h.kind->GetValue()), L"B");
  EXPECT_EQ(h.Count(PGN_VALUECHANGED), 1);
  // Choosing the value it already has changes nothing.
  ASSERT_TRUE(view->EditItem(h.RowOf(h.kind)));
  view->EndEdit(TRUE);
  EXPECT_EQ(h.Count(PGN_VALUECHANGED), 1);
}

TEST(TKPPropertyGrid, ADoubleClickStepsThroughTheChoices) {
  GridHost h;
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  CRect value = view->GetValueRect(h.RowOf(h.kind));
  CPoint at(value.left + 5, value.CenterPoint().y);
  struct Step {
    const wchar_t* before;
    const wchar_t* after;
  } steps[] = {{L"A", L"B"}, {L"B", L"A"}, {L"neither", L"A"}};
  for (const Step& s : steps) {
    h.kind->SetValue(s.before);
    view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(std::wstring(h.kind->GetValue()), s.after) << "from " << std::string(s.before, s.before + wcslen(s.before));
  }
  EXPECT_EQ(h.Count(PGN_VALUECHANGED), 3);
  EXPECT_EQ(h.Count(PGN_DBLCLK), 3);
  h.kind->SetReadOnly(TRUE);
  view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  EXPECT_EQ(std::wstring(h.kind->GetValue()), L"A") << "a read-only item does not cycle";
}

TEST(TKPPropertyGrid, SelectionAndClicksReachTheOwner) {
  GridHost h;
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  int y = h.RowOf(h.name) * view->GetRowHeight() + view->GetRowHeight() / 2;
  uitest::PostClick(view->GetSafeHwnd(), CPoint(30, y), true);
  uitest::PumpUntil([&] { return h.Count(PGN_RCLICK) == 1; }, 2000);
  EXPECT_EQ(h.Count(PGN_SELCHANGED), 1);
  EXPECT_EQ(h.Count(PGN_RCLICK), 1);
  EXPECT_EQ(view->GetSelectedItem(), h.name);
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
  CRect client;
  view->GetClientRect(&client);
  int width = client.Width();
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
}

TEST(TKPPropertyGrid, PasswordsShowAsAsterisksAndEditHidden) {
  GridHost h;
  h.category->Expand();
  h.name->SetPasswordMask(TRUE);
  h.name->SetValue(L"pw");
  EXPECT_EQ(std::wstring(h.name->GetViewValue()), L"********");
  EXPECT_EQ(std::wstring(h.name->GetValue()), L"pw");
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
  EXPECT_EQ(view->GetValueRect(0).top, 0);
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
  view->SendMessage(WM_KEYDOWN, VK_TAB, 0);
  CWnd* edit = view->GetInplaceControl();
  ASSERT_NE(edit, nullptr);
  edit->SetWindowTextW(L"tabbed");
  edit->SendMessage(WM_KEYDOWN, VK_TAB, 0);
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

}  // namespace
