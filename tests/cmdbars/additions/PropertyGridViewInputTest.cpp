// The property grid's view is a list box of its rows: the real mouse and keyboard select rows
// through it, expand and collapse items, and reach the selected item.
#include <gtest/gtest.h>

#include "PropertyGridHost.h"

namespace {

// Drives the property grid's list box with real mouse and keyboard input, and checks that the list
// box selection, the view's selected item, the expanded state and the notifications to the owner
// agree. Each test builds its own host, which comes to the front and forgets what the owner heard
// during setup. A test usually clicks a row first, which gives the view the keyboard and a known
// starting row. Input arrives asynchronously, so results are awaited by pumping messages up to a
// time limit instead of being read right after sending.
struct ViewHost : GridHost {
  CTKPPropertyGridItem* other = nullptr;  // a second category, collapsed
  ViewHost() {
    other = View()->AddCategory(L"Other");
    other->AddChildItem(new CTKPPropertyGridItem(L"Size", L"10"));
    category->Expand();
    ::SetWindowPos(host, HWND_TOPMOST, 100, 100, 400, 400, SWP_SHOWWINDOW);
    ::SetForegroundWindow(host);
    // Keyboard input goes to the foreground window, and activation may take a moment, so messages
    // are pumped for up to 2 seconds before a test sends any.
    uitest::PumpUntil([&] { return ::GetForegroundWindow() == host.Get(); }, 2000);
    // Tests count notifications from zero, for example exactly one PGN_SELCHANGED after the first
    // click, so whatever the setup caused is dropped.
    owner.heard.clear();
  }
  CTKPPropertyGridView* View() { return grid.GetGridView(); }
  HWND ViewWnd() { return View()->GetSafeHwnd(); }
  int ListSelection() { return static_cast<int>(::SendMessageW(ViewWnd(), LB_GETCURSEL, 0, 0)); }
  int ListCount() { return static_cast<int>(::SendMessageW(ViewWnd(), LB_GETCOUNT, 0, 0)); }
  // The screen point in a row's caption cell, or at x (client) in the row.
  CPoint RowPoint(int row, int x = 60) {
    CRect rect;
    ::SendMessageW(ViewWnd(), LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
    // The row's rectangle is in client coordinates: a row from y 20 to 40 is hit at y 30. The
    // default x of 60 lies in the caption, while x 6 lands on the expand box.
    CPoint point(x, rect.top + rect.Height() / 2);
    View()->ClientToScreen(&point);
    return point;
  }
  bool Click(int row, int x = 60) {
    uitest::SendMouseClick(RowPoint(row, x));
    // Waits for the list box's own selection only; a test that needs the owner's notification has
    // to wait for that separately.
    return uitest::PumpUntil([&] { return ListSelection() == row; }, 3000);
  }
};

TEST(TKPPropertyGridViewInput, AClickSelectsTheRowInTheListBoxAndTellsTheOwner) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: real input needs Xvfb";
  ViewHost h;
  const int row = h.RowOf(h.kind);
  ASSERT_TRUE(h.Click(row));
  EXPECT_EQ(h.View()->GetSelectedItem(), h.kind);
  EXPECT_EQ(::GetFocus(), h.ViewWnd());
  ASSERT_TRUE(uitest::PumpUntil([&] { return h.Count(PGN_SELCHANGED) == 1; }, 3000));
  EXPECT_EQ(h.owner.heard.back().second, reinterpret_cast<LPARAM>(h.kind));
}

TEST(TKPPropertyGridViewInput, NavigationKeysMoveTheListBoxSelection) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: real input needs Xvfb";
  ViewHost h;
  // This count fixes the row numbers used below: General 0, Name 1, Kind 2, Other 3.
  ASSERT_EQ(h.ListCount(), 4);  // General, Name, Kind and Other (collapsed)
  ASSERT_TRUE(h.Click(h.RowOf(h.name)));
  // The cases run in order on one host, each from the row the last one left: starting at Name (1),
  // Down gives 2, Down 3, Up 2, Home 0 and End 3.
  struct Case {
    UINT key;
    int row;
  } cases[] = {{VK_DOWN, 2}, {VK_DOWN, 3}, {VK_UP, 2}, {VK_HOME, 0}, {VK_END, 3}};
  for (const Case& c : cases) {
    // The latest notification alone proves nothing, as the previous key left one with the same
    // code; the list has to grow past this size.
    const size_t heard = h.owner.heard.size();
    uitest::SendKeyPress(c.key);
    ASSERT_TRUE(uitest::PumpUntil([&] { return h.ListSelection() == c.row; }, 3000)) << "key " << c.key;
    EXPECT_EQ(h.View()->GetSelectedItem(), h.View()->GetItem(c.row));
    ASSERT_TRUE(uitest::PumpUntil([&] { return h.owner.heard.size() > heard; }, 3000)) << "key " << c.key;
    EXPECT_EQ(h.owner.heard.back().first, static_cast<WPARAM>(PGN_SELCHANGED));
  }
}

TEST(TKPPropertyGridViewInput, KeysAndTheExpandBoxExpandAndCollapseTheSelectedRow) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: real input needs Xvfb";
  ViewHost h;
  // Four rows while Other is collapsed; its single child Size makes five when it is expanded.
  const int rows = h.ListCount();
  ASSERT_TRUE(h.Click(h.RowOf(h.other)));
  // Each case reverses the state the previous one left, so a key without effect shows up in the
  // row count: 5, 4, 5, 4, 5.
  struct Case {
    UINT key;
    wchar_t typed;
    bool expanded;
  } cases[] = {{VK_RIGHT, 0, true}, {VK_LEFT, 0, false}, {0, L'+', true}, {0, L'-', false}, {VK_RETURN, 0, true}};
  for (const Case& c : cases) {
    // A zero key marks a case that is typed as a character instead.
    if (c.key)
      uitest::SendKeyPress(c.key);
    else
      uitest::SendText(std::wstring(1, c.typed));
    ASSERT_TRUE(uitest::PumpUntil([&] { return h.ListCount() == rows + (c.expanded ? 1 : 0); }, 3000))
        << "key " << c.key << " char " << static_cast<int>(c.typed);
    EXPECT_EQ(h.other->IsExpanded(), c.expanded ? TRUE : FALSE);
    EXPECT_EQ(h.View()->GetSelectedItem(), h.other) << "the row stays selected";
  }
  // The expand box of the first category, left of its caption, collapses it.
  uitest::SendMouseClick(h.RowPoint(0, 6));
  ASSERT_TRUE(uitest::PumpUntil([&] { return !h.category->IsExpanded(); }, 3000));
  // The last case left Other expanded with five rows, and collapsing General takes Name and Kind
  // away.
  EXPECT_EQ(h.ListCount(), 3);  // General, Other, Size
  EXPECT_EQ(h.View()->GetItem(1), h.other);
}

TEST(TKPPropertyGridViewInput, KeysTypedOnAClickedRowReachItsItem) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: real input needs Xvfb";
  ViewHost h;
  auto* item = new CKeyTakingItem(L"Typed", L"");
  h.category->AddChildItem(item);
  // The host has already expanded the category, so the new item has a row to click without further
  // steps.
  ASSERT_TRUE(h.Click(h.RowOf(item)));
  uitest::SendText(L"xy");
  EXPECT_TRUE(uitest::PumpUntil([&] { return item->typed == L"xy"; }, 3000));
  EXPECT_EQ(::GetFocus(), h.ViewWnd()) << "the keys stayed with the rows";
}

// Pressing the mouse on a value selects its row, which shows the edit there; the press is given
// again so that it lands in that edit, which takes the keyboard (the owner hears code 11).
TEST(TKPPropertyGridViewInput, APressOnAValueLandsInTheEditItsSelectionShows) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: real input needs Xvfb";
  ViewHost h;
  CTKPPropertyGridView* view = h.View();
  const int row = h.RowOf(h.name);
  CRect value = view->GetValueRect(row);
  CPoint at(value.left + 10, value.CenterPoint().y);
  view->ClientToScreen(&at);
  ::SetCursorPos(at.x, at.y);
  // Press and release are sent separately, so the focus can be checked while the button is still
  // down.
  INPUT press = {};
  press.type = INPUT_MOUSE;
  press.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  ::SendInput(1, &press, sizeof(INPUT));
  auto editHasKeyboard = [&] {
    HWND focus = ::GetFocus();
    // Focus merely leaving the list box is not enough: it must be on a child of the view that is
    // also the view's current in-place control.
    return focus && focus != h.ViewWnd() && ::GetParent(focus) == h.ViewWnd() && view->GetInplaceControl() &&
           view->GetInplaceControl()->GetSafeHwnd() == focus;
  };
  const bool landed = uitest::PumpUntil(editHasKeyboard, 3000);
  // The button is released before the result is asserted. A failed ASSERT_TRUE leaves the test at
  // once, and the button would stay down for the tests that follow.
  press.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  ::SendInput(1, &press, sizeof(INPUT));
  uitest::PumpUntil([] { return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; }, 2000);
  ASSERT_TRUE(landed) << "the keyboard is in the in-place edit";
  EXPECT_EQ(view->GetSelectedItem(), h.name);
  EXPECT_EQ(h.Count(PGN_BEGINEDIT), 1);
  // End puts the caret behind the text, so the typed 2 is appended to "first" and does not replace
  // it.
  uitest::SendKeyPress(VK_END);
  uitest::SendText(L"2");
  uitest::SendKeyPress(VK_RETURN);
  ASSERT_TRUE(uitest::PumpUntil([&] { return h.Count(PGN_VALUECHANGED) == 1; }, 3000));
  EXPECT_EQ(std::wstring(h.name->GetValue()), L"first2");
  EXPECT_EQ(::GetFocus(), h.ViewWnd());
}

TEST(TKPPropertyGridViewInput, EndScrollsTheListBoxToTheLastRow) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: real input needs Xvfb";
  ViewHost h;
  for (int i = 0; i < 30; ++i) h.category->AddChildItem(new CTKPPropertyGridItem(L"Item", L"value"));
  ASSERT_TRUE(h.Click(0));
  uitest::SendKeyPress(VK_END);
  // The 30 added items and the four original rows make 34, so the last row is 33, the collapsed
  // Other.
  const int last = h.ListCount() - 1;
  ASSERT_TRUE(uitest::PumpUntil([&] { return h.ListSelection() == last; }, 3000));
  // The top index is 0 as long as nothing has scrolled.
  EXPECT_GT(::SendMessageW(h.ViewWnd(), LB_GETTOPINDEX, 0, 0), 0);
  EXPECT_EQ(h.View()->GetSelectedItem(), h.other);
}

}  // namespace

namespace {

// The screen's colour at a point, read from the display (the window must be on top).
COLORREF ScreenPixel(CPoint point) {
  // A null window gives the DC of the whole screen, so the pixels read include the view's border
  // outside its client area.
  HDC screen = ::GetDC(nullptr);
  const COLORREF colour = ::GetPixel(screen, point.x, point.y);
  ::ReleaseDC(nullptr, screen);
  return colour;
}

}  // namespace

TEST(TKPPropertyGridViewInput, TheViewsBorderIsThePaintersFrame) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: the frame is read from the screen";
  ViewHost h;
  const COLORREF frame = RGB(200, 0, 150);
  h.grid.GetPainter()->m_clrFrame = frame;
  ::RedrawWindow(h.ViewWnd(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  CRect window;
  ::GetWindowRect(h.ViewWnd(), &window);
  // A window rectangle's right and bottom lie one past the last pixel, hence the - 1 on those two
  // edges.
  const CPoint edge[] = {window.TopLeft(), {window.right - 1, window.top + 20}, {window.left + 30, window.bottom - 1}};
  for (const CPoint& p : edge) {
    EXPECT_TRUE(uitest::PumpUntil([&] { return ScreenPixel(p) == frame; }, 2000))
        << p.x - window.left << "," << p.y - window.top << " is " << std::hex << ScreenPixel(p);
  }
}
