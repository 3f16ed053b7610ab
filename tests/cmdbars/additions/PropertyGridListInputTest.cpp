// The drop-down list of an item's options worked by the real mouse: a click on an option takes
// it, and a click anywhere else closes the list without reaching what lies under it.
#include <gtest/gtest.h>

#include "PropertyGridHost.h"

namespace {

struct RealListHost : GridHost {
  RealListHost() {
    kind->AddConstraint(L"C");
    category->Expand();
    ::SetWindowPos(host, HWND_TOPMOST, 100, 100, 400, 400, SWP_SHOWWINDOW);
    ::SetForegroundWindow(host);
    uitest::PumpUntil([&] { return ::GetForegroundWindow() == host.Get(); }, 2000);
    grid.GetGridView()->SetCurSel(RowOf(kind));
  }
  CTKPPropertyGridView* View() { return grid.GetGridView(); }
  CTKPPropertyGridInplaceList& List() { return View()->GetInplaceList(); }
  bool Closed() { return !List().GetSafeHwnd() && !CTKPPropertyGridInplaceList::IsListDropped(); }
};

TEST(TKPPropertyGridInplaceListInput, AClickElsewhereClosesTheListAndGoesNoFurther) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: real input needs Xvfb";
  RealListHost h;
  h.kind->OnInplaceButtonDown();
  ASSERT_TRUE(uitest::PumpUntil([&] { return h.List().IsWindowVisible() != FALSE; }, 2000));
  h.owner.heard.clear();
  // On the caption of the "Name" row: without the hook this click would select that row.
  const int nameRow = h.RowOf(h.name);
  CPoint caption(10, h.View()->GetRowTop(nameRow) + h.View()->GetRowHeight(nameRow) / 2);
  h.View()->ClientToScreen(&caption);
  uitest::SendMouseClick(caption);
  EXPECT_TRUE(uitest::PumpUntil([&] { return h.Closed(); }, 3000));
  uitest::PumpPending();
  EXPECT_EQ(h.Count(PGN_CANCELEDIT), 1);
  EXPECT_EQ(h.View()->GetSelectedItem(), h.kind) << "the click was swallowed";
  EXPECT_EQ(h.Count(PGN_SELCHANGED), 0);
  EXPECT_EQ(h.kind->GetValue(), CString(L"A"));
}

TEST(TKPPropertyGridInplaceListInput, AClickOnAnOptionTakesIt) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: real input needs Xvfb";
  RealListHost h;
  h.kind->OnInplaceButtonDown();
  ASSERT_TRUE(uitest::PumpUntil([&] { return h.List().IsWindowVisible() != FALSE; }, 2000));
  CRect option;
  h.List().SendMessage(LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&option));
  h.List().ClientToScreen(&option);
  uitest::SendMouseClick(option.CenterPoint());
  EXPECT_TRUE(uitest::PumpUntil([&] { return h.Closed(); }, 3000));
  EXPECT_EQ(h.kind->GetValue(), CString(L"C"));
  EXPECT_EQ(h.Count(PGN_VALUECHANGED), 1);
  EXPECT_EQ(h.Count(PGN_CANCELEDIT), 0);
}

// A click on a choice item's drop-down button opens its list; the release of that same click must
// not count as a click outside it.
TEST(TKPPropertyGridInplaceListInput, AClickOnTheButtonOpensTheListAndItStaysOpen) {
  if (!uitest::RealInputAvailable()) GTEST_SKIP() << "no display: real input needs Xvfb";
  RealListHost h;
  ASSERT_NE(h.View()->GetInplaceButton(), nullptr);
  CRect button;
  h.View()->GetInplaceButton()->GetWindowRect(&button);
  CPoint at = button.CenterPoint();
  uitest::SendMouseClick(at);
  ASSERT_TRUE(uitest::PumpUntil([&] { return h.List().GetSafeHwnd() && h.List().IsWindowVisible(); }, 3000));
  uitest::PumpPending();
  EXPECT_TRUE(CTKPPropertyGridInplaceList::IsListDropped());
  EXPECT_TRUE(h.List().GetSafeHwnd() && h.List().IsWindowVisible()) << "the list stays open after the release";
  EXPECT_EQ(h.Count(PGN_CANCELEDIT), 0);
  // Its option then takes a click of its own.
  CRect option;
  h.List().SendMessage(LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&option));
  h.List().ClientToScreen(&option);
  uitest::SendMouseClick(option.CenterPoint());
  EXPECT_TRUE(uitest::PumpUntil([&] { return h.Closed(); }, 3000));
  EXPECT_EQ(h.kind->GetValue(), CString(L"B"));
}

}  // namespace
