// The drop-down list of an item's options: where it opens, how its keys and clicks apply or
// cancel it, and the mouse hook that closes it on a click anywhere else.
#include <gtest/gtest.h>

#include <algorithm>

#include "PropertyGridHost.h"
#include "cmdbars/common/ColorTable.h"

namespace {

// A grid whose "Kind" item has `options` choices named "Option 0", "Option 1", ...; the value is
// the second one.
struct ListHost : GridHost {
  explicit ListHost(int options = 2) {
    kind->RemoveAllConstraints();
    for (int i = 0; i < options; ++i) {
      CString text;
      text.Format(L"Option %d", i);
      kind->AddConstraint(text);
    }
    kind->SetValue(L"Option 1");
    category->Expand();
  }
  CTKPPropertyGridView* View() { return grid.GetGridView(); }
  CTKPPropertyGridInplaceList& List() { return View()->GetInplaceList(); }
  void Open() {
    View()->SetCurSel(RowOf(kind));
    kind->OnInplaceButtonDown();
    ASSERT_TRUE(List().GetSafeHwnd());
  }
  bool Closed() { return !List().GetSafeHwnd() && !CTKPPropertyGridInplaceList::IsListDropped(); }
};

TEST(TKPPropertyGridInplaceList, OpensUnderItsRowAsAPopupOfTheView) {
  ListHost h(12);
  h.Open();
  CTKPPropertyGridInplaceList& list = h.List();
  EXPECT_TRUE(CTKPPropertyGridInplaceList::IsListDropped());
  EXPECT_EQ(list.GetItem(), h.kind);
  EXPECT_EQ(::GetWindow(list.m_hWnd, GW_OWNER), h.View()->m_hWnd) << "owned by the view";
  EXPECT_TRUE(list.GetStyle() & WS_POPUP);
  EXPECT_FALSE(list.GetStyle() & WS_CHILD);
  EXPECT_TRUE(list.IsWindowVisible());
  EXPECT_EQ(::GetFocus(), list.m_hWnd);
  EXPECT_EQ(list.GetCount(), 12);
  EXPECT_EQ(list.GetCurSel(), 1) << "the value's option is selected";

  // Ten rows show (a scroll bar for the rest), starting right under the item's row.
  CRect client, window;
  list.GetClientRect(&client);
  list.GetWindowRect(&window);
  EXPECT_EQ(client.Height(), 10 * static_cast<int>(list.SendMessage(LB_GETITEMHEIGHT, 0, 0)));
  EXPECT_TRUE(list.GetStyle() & WS_VSCROLL);
  CPoint rowBottom(0, h.View()->GetRowTop(h.RowOf(h.kind)) + h.View()->GetRowHeight(h.RowOf(h.kind)));
  h.View()->ClientToScreen(&rowBottom);
  EXPECT_EQ(window.top, rowBottom.y);
  CRect view;
  h.View()->GetWindowRect(&view);
  EXPECT_LE(window.right, view.right);

  h.View()->EndEdit(FALSE);
  EXPECT_TRUE(h.Closed());
}

// The list shows its options in the view's font, also when the item's changed value is drawn
// bold.
TEST(TKPPropertyGridInplaceList, ShowsItsOptionsInTheViewsFont) {
  ListHost h(3);
  h.grid.HighlightChangedItems(TRUE);
  h.kind->SetDefaultValue(L"Option 0");  // the value differs: drawn in the bold font
  CFont* bold = h.grid.GetPainter()->GetItemFont(h.kind, TRUE);
  ASSERT_NE(bold->GetSafeHandle(), h.View()->GetFont()->GetSafeHandle());
  h.Open();
  EXPECT_EQ(reinterpret_cast<HFONT>(h.List().SendMessage(WM_GETFONT)),
            static_cast<HFONT>(h.View()->GetFont()->GetSafeHandle()));
  h.View()->EndEdit(FALSE);
}

// The rows are drawn by the grid's painter: the selected option in the highlight colour, the
// others on the window colour.
TEST(TKPPropertyGridInplaceList, ThePainterDrawsItsRows) {
  ListHost h(3);
  h.Open();
  CTKPPropertyGridInplaceList& list = h.List();
  CRect client;
  list.GetClientRect(&client);
  uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
  list.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
  const COLORREF highlight = CTKPColorTable::Get().GetColor(COLOR_HIGHLIGHT);
  const COLORREF window = CTKPColorTable::Get().GetColor(COLOR_WINDOW);
  for (int row = 0; row < 3; ++row) {
    CRect rect;
    list.SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
    // Right of the text, where only the row's background shows.
    COLORREF pixel = canvas.Pixel(rect.right - 3, rect.CenterPoint().y);
    EXPECT_TRUE(uitest::ColorNear(pixel, row == 1 ? highlight : window, 2))
        << "row " << row << ": " << uitest::DescribeColor(pixel);
  }
  h.View()->EndEdit(FALSE);
}

// An item of its own kind draws and sizes its list's entries: a green bar per entry, each 30
// pixels high.
class CEntryDrawingItem : public CTKPPropertyGridItem {
 public:
  using CTKPPropertyGridItem::CTKPPropertyGridItem;
  std::vector<CString> drawn;
  void OnDrawItemConstraint(CDC* dc, const CTKPPropertyGridOption* option, CRect rect, BOOL) override {
    if (option) drawn.push_back(option->m_strText);
    dc->FillSolidRect(&rect, RGB(0, 200, 0));
  }
  CSize OnMeasureItemConstraint(CDC*, const CTKPPropertyGridOption*) override { return CSize(40, 30); }
};

TEST(TKPPropertyGridInplaceList, ADerivedItemDrawsAndSizesItsEntries) {
  GridHost h;
  auto* swatch = static_cast<CEntryDrawingItem*>(h.category->AddChildItem(new CEntryDrawingItem(L"Colour", L"Red")));
  swatch->AddConstraint(L"Red");
  swatch->AddConstraint(L"Green");
  swatch->SetFlags(pgiHasEdit | pgiHasComboButton);
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  view->SetCurSel(h.RowOf(swatch));
  swatch->OnInplaceButtonDown();
  CTKPPropertyGridInplaceList& list = view->GetInplaceList();
  ASSERT_TRUE(list.GetSafeHwnd());
  EXPECT_EQ(list.GetItemHeight(0), 30);
  CRect client;
  list.GetClientRect(&client);
  uitest::DibCanvas canvas(client.Width(), client.Height(), RGB(1, 2, 3));
  swatch->drawn.clear();
  list.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
  // Each entry once (the focused one may be drawn again for its focus).
  for (const wchar_t* text : {L"Red", L"Green"})
    EXPECT_NE(std::find(swatch->drawn.begin(), swatch->drawn.end(), CString(text)), swatch->drawn.end()) << text;
  CRect second;
  list.SendMessage(LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  EXPECT_EQ(canvas.Pixel(second.CenterPoint().x, second.CenterPoint().y), RGB(0, 200, 0));
  view->EndEdit(FALSE);
}

// The option list: its texts by index, its search, and a sort that keeps each option's index.
TEST(TKPPropertyGridInplaceList, TheOptionListKeepsItsOptionsAndTheirOwner) {
  GridHost h;
  CTKPPropertyGridOptionList& options = h.kind->GetConstraints();
  options.AddConstraint(L"a");
  EXPECT_EQ(options.GetCount(), 3);
  EXPECT_EQ(options.GetOwner(), h.kind);
  EXPECT_EQ(options.GetAt(2), CString(L"a"));
  EXPECT_EQ(options.GetAt(3), CString(L"")) << "outside the list";
  EXPECT_EQ(options.GetAt(-1), CString(L""));
  EXPECT_EQ(options.FindConstraint(L"B"), 1);
  EXPECT_EQ(options.FindConstraint(L"b"), -1) << "texts match exactly";
  options.Sort();
  EXPECT_EQ(options.GetAt(0), CString(L"A"));
  EXPECT_EQ(options.GetAt(2), CString(L"a")) << "upper case first";
  EXPECT_EQ(options.GetOption(2)->m_nIndex, 2);
  EXPECT_EQ(options.GetOption(2)->m_pOwner, h.kind);
  EXPECT_EQ(h.category->GetChilds().GetAt(1), h.kind);
  EXPECT_EQ(h.category->GetChilds().GetAt(2), nullptr);
  options.RemoveAll();
  EXPECT_EQ(options.GetCount(), 0);
  EXPECT_EQ(options.GetCurrent(), -1);
}

TEST(TKPPropertyGridInplaceList, NearTheBottomOfTheScreenItOpensAboveItsRow) {
  ListHost h(12);
  CRect work;
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  ::SetWindowPos(h.host, nullptr, work.left + 10, work.bottom - 120, 400, 400, SWP_NOZORDER | SWP_NOACTIVATE);
  h.Open();
  CRect window;
  h.List().GetWindowRect(&window);
  CPoint rowTop(0, h.View()->GetRowTop(h.RowOf(h.kind)));
  h.View()->ClientToScreen(&rowTop);
  EXPECT_EQ(window.bottom, rowTop.y - 1);
  EXPECT_LE(window.bottom, work.bottom);
  h.View()->EndEdit(FALSE);
}

// Each key or click, what it leaves as the value, and the codes it sends.
TEST(TKPPropertyGridInplaceList, KeysAndClicksApplyOrCancel) {
  struct Case {
    const char* what;
    UINT message;
    WPARAM key;
    bool inside;  // for the button release: over the list's rows or not
    const wchar_t* value;
    int ended, changed, cancelled;
  } cases[] = {
      {"Enter", WM_KEYDOWN, VK_RETURN, false, L"Option 2", 1, 1, 0},
      {"F4", WM_KEYDOWN, VK_F4, false, L"Option 2", 1, 1, 0},
      {"Alt+Down", WM_SYSKEYDOWN, VK_DOWN, false, L"Option 2", 1, 1, 0},
      {"Alt+Up", WM_SYSKEYDOWN, VK_UP, false, L"Option 2", 1, 1, 0},
      {"Escape", WM_KEYDOWN, VK_ESCAPE, false, L"Option 1", 0, 0, 1},
      {"release inside", WM_LBUTTONUP, 0, true, L"Option 2", 1, 1, 0},
      {"release outside", WM_LBUTTONUP, 0, false, L"Option 1", 0, 0, 1},
  };
  for (const Case& c : cases) {
    ListHost h(4);
    h.Open();
    CTKPPropertyGridInplaceList& list = h.List();
    list.SetCurSel(2);
    if (c.message == WM_LBUTTONUP)
      list.SendMessage(WM_LBUTTONUP, 0, c.inside ? MAKELPARAM(4, 4) : MAKELPARAM(4, 2000));
    else
      list.SendMessage(c.message, c.key, 0);
    EXPECT_EQ(h.kind->GetValue(), CString(c.value)) << c.what;
    EXPECT_EQ(h.Count(PGN_ENDEDIT), c.ended) << c.what;
    EXPECT_EQ(h.Count(PGN_VALUECHANGED), c.changed) << c.what;
    EXPECT_EQ(h.Count(PGN_CANCELEDIT), c.cancelled) << c.what;
    EXPECT_TRUE(h.Closed()) << c.what;
    EXPECT_EQ(::GetFocus(), h.View()->m_hWnd) << c.what << ": the keyboard goes back to the rows";
    EXPECT_NE(h.View()->GetInplaceControl(), &h.List()) << c.what;
  }
}

TEST(TKPPropertyGridInplaceList, LosingTheFocusCancelsAndTheOwnerMayRefuse) {
  ListHost h(3);
  h.Open();
  h.View()->SetFocus();
  EXPECT_TRUE(h.Closed());
  EXPECT_EQ(h.Count(PGN_CANCELEDIT), 1);
  EXPECT_EQ(h.kind->GetValue(), CString(L"Option 1"));

  // The owner refuses the chosen text: the value stays, the list still closes.
  h.owner.refuseEnd = true;
  h.Open();
  h.List().SetCurSel(0);
  h.List().SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(h.kind->GetValue(), CString(L"Option 1"));
  EXPECT_EQ(h.Count(PGN_VALUECHANGED), 0);
  EXPECT_TRUE(h.Closed());
}

TEST(TKPPropertyGridInplaceList, GoesAwayWithItsGrid) {
  ListHost h(3);
  h.Open();
  HWND list = h.List().m_hWnd;
  h.grid.DestroyWindow();
  EXPECT_FALSE(::IsWindow(list));
  EXPECT_TRUE(h.Closed()) << "and the hook with it";
  EXPECT_EQ(h.Count(PGN_CANCELEDIT), 0) << "nothing is told to an owner whose grid is going";
  MOUSEHOOKSTRUCT info = {};
  EXPECT_EQ(CTKPPropertyGridInplaceList::MouseProc(HC_ACTION, WM_LBUTTONDOWN, reinterpret_cast<LPARAM>(&info)), 0);
}

// The hook sees the clicks of the thread: one outside the list closes it (code 13) and goes no
// further; one on the list, or any other mouse message, passes on.
TEST(TKPPropertyGridInplaceList, TheMouseHookSwallowsAClickOutside) {
  struct Case {
    const char* what;
    WPARAM message;
    bool inside;
    LRESULT result;
    bool closes;
  } cases[] = {
      {"left click outside", WM_LBUTTONDOWN, false, 1, true},
      {"right click outside", WM_RBUTTONDOWN, false, 1, true},
      {"middle click outside", WM_MBUTTONDOWN, false, 1, true},
      {"title bar click outside", WM_NCLBUTTONDOWN, false, 1, true},
      {"move outside", WM_MOUSEMOVE, false, 0, false},
      {"click on the list", WM_LBUTTONDOWN, true, 0, false},
  };
  for (const Case& c : cases) {
    ListHost h(3);
    h.Open();
    CRect window;
    h.List().GetWindowRect(&window);
    MOUSEHOOKSTRUCT info = {};
    info.pt = c.inside ? window.CenterPoint() : CPoint(window.left - 20, window.top - 40);
    LRESULT result = CTKPPropertyGridInplaceList::MouseProc(HC_ACTION, c.message, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(result, c.result) << c.what;
    EXPECT_EQ(h.Closed(), c.closes) << c.what;
    EXPECT_EQ(h.Count(PGN_CANCELEDIT), c.closes ? 1 : 0) << c.what;
    EXPECT_EQ(h.kind->GetValue(), CString(L"Option 1")) << c.what;
    h.View()->EndEdit(FALSE);
    EXPECT_TRUE(h.Closed()) << c.what;
  }
  // Without an open list the hook is gone and passes everything on.
  MOUSEHOOKSTRUCT info = {};
  EXPECT_EQ(CTKPPropertyGridInplaceList::MouseProc(HC_ACTION, WM_LBUTTONDOWN, reinterpret_cast<LPARAM>(&info)), 0);
}

TEST(TKPPropertyGridInplaceList, TheViewShowsNoTooltipWhileTheListIsOpen) {
  ListHost h(3);
  h.name->SetValue(L"a value much too long to fit in the narrow value column of this grid");
  CTKPPropertyGridView* view = h.View();
  auto move = [&] {
    CRect value = view->GetValueRect(h.RowOf(h.name));
    // The cursor is where the mouse message says it is.
    POINT at = {value.left + 10, value.CenterPoint().y};
    POINT screen = at;
    view->ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
  };
  auto shown = [&] { return view->GetTip().GetSafeHwnd() && (view->GetTip().GetStyle() & WS_VISIBLE); };
  h.Open();
  move();
  EXPECT_FALSE(shown());
  h.View()->EndEdit(FALSE);
  move();
  EXPECT_TRUE(shown()) << "the same move shows it once the list is closed";
}

}  // namespace
