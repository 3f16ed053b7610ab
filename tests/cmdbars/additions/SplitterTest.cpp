// The toolkit's splitter: bars drawn flat in the theme's colours, the tracker 4 pixels thick,
// fixed bars, and a column or a row hidden and shown again in its place.
#include <gtest/gtest.h>

#include <memory>

#include "UiHarness.h"
#include "classlib/Afx.h"
#include "cmdbars/additions/SplitterWnd.h"
#include "cmdbars/common/ColorTable.h"

namespace {

// Creates real splitters in a host window and checks their pane windows, sizes, styles, hit tests
// and drawn pixels. The pane classes support dynamic creation, because the splitter makes its
// panes from a runtime class. SplitterHost fills every pane and lays the splitter out at 600 by
// 300; tests that set column sizes recalculate the layout before reading widths back. The default
// theme and the scheme callback are shared beyond a single splitter, so a test that changes them
// has to put them back.
class CPaneWnd : public CWnd {
  DECLARE_DYNCREATE(CPaneWnd)
};
IMPLEMENT_DYNCREATE(CPaneWnd, CWnd)

class COtherPaneWnd : public CWnd {
  // A class distinct from CPaneWnd lets the replace test tell a real change of class from a pane
  // that is already of the requested one.
  DECLARE_DYNCREATE(COtherPaneWnd)
};
IMPLEMENT_DYNCREATE(COtherPaneWnd, CWnd)

struct SplitterHost {
  uitest::ScopedWindow host{CRect(0, 0, 600, 300)};
  CWnd* parent = CWnd::FromHandle(host);
  CTKSplitterWnd splitter;
  explicit SplitterHost(int rows = 1, int cols = 3) {
    splitter.CreateStatic(parent, rows, cols);
    // Every pane gets its window before the layout is calculated, since the layout is what
    // positions those windows.
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) splitter.CreateView(r, c, RUNTIME_CLASS(CPaneWnd), CSize(150, 100), nullptr);
    splitter.MoveWindow(0, 0, 600, 300);
    splitter.RecalcLayout();
  }
  // The body of the destructor runs before the members are destroyed, so the splitter's window
  // goes while its host window still exists.
  ~SplitterHost() { splitter.DestroyWindow(); }
};

TEST(TKSplitter, HideAndShowAColumnKeepsItsPlaceAndWidth) {
  SplitterHost h;
  CWnd* middle = h.splitter.GetPane(0, 1);
  CWnd* right = h.splitter.GetPane(0, 2);
  int width = 0, minimum = 0;
  // An ideal width of 120 differs from the 150 the panes were created with, so getting 120 back
  // later cannot come from the creation size.
  h.splitter.SetColumnInfo(1, 120, 10);
  h.splitter.RecalcLayout();
  h.splitter.GetColumnInfo(1, width, minimum);
  ASSERT_EQ(width, 120);

  h.splitter.HideColumn(1);
  EXPECT_EQ(h.splitter.GetColumnCount(), 2);
  // Holds the index of the hidden column, and -1 when none is hidden.
  EXPECT_EQ(h.splitter.m_nHiddenCol, 1);
  EXPECT_FALSE(middle->GetStyle() & WS_VISIBLE);
  // The remaining columns close up, so the right pane answers at column 1 until the middle one is
  // shown again.
  EXPECT_EQ(h.splitter.GetPane(0, 1), right);
  h.splitter.HideColumn(1);  // the same column again: nothing changes
  EXPECT_EQ(h.splitter.GetColumnCount(), 2);

  h.splitter.ShowColumn();
  EXPECT_EQ(h.splitter.GetColumnCount(), 3);
  EXPECT_EQ(h.splitter.m_nHiddenCol, -1);
  EXPECT_EQ(h.splitter.GetPane(0, 1), middle);
  EXPECT_EQ(h.splitter.GetPane(0, 2), right);
  EXPECT_TRUE(middle->GetStyle() & WS_VISIBLE);
  h.splitter.GetColumnInfo(1, width, minimum);
  EXPECT_EQ(width, 120);

  // Nothing hidden: showing does nothing (it used to work with column -1).
  h.splitter.ShowColumn();
  EXPECT_EQ(h.splitter.GetColumnCount(), 3);
}

TEST(TKSplitter, AShownColumnGetsBackItsIdealWidthNotTheSqueezedOne) {
  SplitterHost h;
  h.splitter.SetColumnInfo(0, 400, 10);
  // Columns of 400 and 300 already exceed the 600 pixels of the splitter, so the layout must give
  // column 1 less than its ideal width.
  h.splitter.SetColumnInfo(1, 300, 10);
  h.splitter.RecalcLayout();
  int width = 0, minimum = 0;
  h.splitter.GetColumnInfo(1, width, minimum);
  ASSERT_LT(width, 300);  // the window is too narrow for it
  h.splitter.HideColumn(1);
  h.splitter.ShowColumn();
  // Room enough again: the column is as wide as it was meant to be.
  h.splitter.MoveWindow(0, 0, 1200, 300);
  // At 1200 pixels the ideal widths 400, 300 and 150 add up to 850 and fit beside the bars.
  h.splitter.RecalcLayout();
  h.splitter.GetColumnInfo(1, width, minimum);
  EXPECT_EQ(width, 300);
}

TEST(TKSplitter, HideAndShowARow) {
  SplitterHost h(2, 1);
  CWnd* top = h.splitter.GetPane(0, 0);
  CWnd* bottom = h.splitter.GetPane(1, 0);
  // Hiding the first row moves the bottom pane up to row 0; showing it must insert the top pane
  // before it again, not append it.
  h.splitter.HideRow(0);
  EXPECT_EQ(h.splitter.GetRowCount(), 1);
  EXPECT_EQ(h.splitter.GetPane(0, 0), bottom);
  h.splitter.ShowRow();
  EXPECT_EQ(h.splitter.GetPane(0, 0), top);
  EXPECT_EQ(h.splitter.GetPane(1, 0), bottom);
}

TEST(TKSplitter, PartsAreDrawnInTheThemeColours) {
  SplitterHost h(1, 2);
  // Taken by reference, so the colours set here are the ones OnDrawSplitter paints with.
  CTKSplitterWndTheme& theme = h.splitter.GetTheme();
  theme.m_clrFace = RGB(10, 200, 30);
  theme.m_clrShadow = RGB(200, 10, 30);
  uitest::DibCanvas canvas(40, 40, RGB(255, 255, 255));
  CDC* dc = CDC::FromHandle(canvas.Dc());
  // The outer colour is expected at x 0 and the inner one at x 1. A flat border is a single colour
  // only with TKSPLIT_FLATBORDER; without that style its second pixel is the shadow colour.
  struct Case {
    CSplitterWnd::ESplitType type;
    BOOL flat;
    DWORD style;
    COLORREF outer, inner;
  } cases[] = {
      {CSplitterWnd::splitBar, TRUE, 0, RGB(10, 200, 30), RGB(10, 200, 30)},
      {CSplitterWnd::splitBorder, TRUE, TKSPLIT_FLATBORDER, RGB(10, 200, 30), RGB(10, 200, 30)},
      {CSplitterWnd::splitBorder, TRUE, 0, RGB(10, 200, 30), RGB(200, 10, 30)},
      {CSplitterWnd::splitBorder, FALSE, 0, RGB(200, 10, 30), GetSysColor(COLOR_WINDOWFRAME)},
  };
  for (const Case& c : cases) {
    // Each case starts on white, otherwise pixels from the previous case could satisfy the checks.
    canvas.Fill(RGB(255, 255, 255));
    h.splitter.m_bFlatSplit = c.flat;
    h.splitter.m_dwxStyle = c.style;
    h.splitter.OnDrawSplitter(dc, c.type, CRect(0, 0, 20, 20));
    EXPECT_EQ(canvas.Pixel(0, 5), c.outer) << c.type << " " << c.flat << " " << c.style;
    EXPECT_EQ(canvas.Pixel(1, 5), c.inner) << c.type << " " << c.flat << " " << c.style;
    // The part is 20 pixels wide, so x 25 must still have the white fill.
    EXPECT_EQ(canvas.Pixel(25, 5), RGB(255, 255, 255)) << "nothing outside the part";
  }
  theme.RefreshMetrics();  // the theme is the splitters' shared one
}

TEST(TKSplitter, XPSchemesGiveTheirColours) {
  struct Case {
    int scheme;
    COLORREF face, shadow;
  } cases[] = {{TKPTHEME_BLUE, RGB(216, 231, 252), RGB(158, 190, 245)},
               {TKPTHEME_OLIVE, RGB(226, 231, 191), RGB(171, 192, 138)},
               {TKPTHEME_SILVER, RGB(223, 223, 234), RGB(177, 176, 195)},
               {TKPTHEME_NONE, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW)}};
  // Static, so the lambda can read it without a capture; only a lambda without captures converts
  // to the plain function pointer.
  static int scheme = 0;
  int (*saved)() = CTKSplitterWndTheme::s_pfnScheme;
  CTKSplitterWndTheme::s_pfnScheme = [] { return scheme; };
  for (const Case& c : cases) {
    scheme = c.scheme;
    // Both themes are made anew for each scheme after it is set. Kind 2 follows the scheme, while
    // kind 0 keeps the system colours whatever the scheme is.
    CTKSplitterWndTheme xp(2), plain(0);
    if (!CTKPColorTable::Get().IsThemeColorsDisabled()) {
      EXPECT_EQ(xp.m_clrFace, c.face) << c.scheme;
      EXPECT_EQ(xp.m_clrShadow, c.shadow) << c.scheme;
    }
    EXPECT_EQ(plain.m_clrFace, GetSysColor(COLOR_BTNFACE));
  }
  // The callback is a static member, so it would otherwise keep answering with the last test
  // scheme. The EXPECT checks above do not leave the test, so this line is reached even when they
  // fail.
  CTKSplitterWndTheme::s_pfnScheme = saved;
}

// The splitters' themes come from their factory by kind; a splitter given a theme of its own
// draws in that theme's colours, the others keep the shared one.
TEST(TKSplitter, ThemesComeFromTheFactoryByKind) {
  CTKSplitterWndThemeFactory factory;
  for (int kind : {0, 1, 2, 7}) {
    std::unique_ptr<CTKSplitterWndTheme> theme(factory.CreateTheme(kind));
    // A kind the factory does not know, here 7, yields a theme of kind 0.
    EXPECT_EQ(theme->m_nKind, kind == 7 ? 0 : kind);
  }
  SplitterHost a(1, 2), b(1, 2);
  auto* own = new CTKSplitterWndTheme(0);
  a.splitter.SetTheme(own);
  ASSERT_EQ(&a.splitter.GetTheme(), own);
  // Changed after SetTheme on purpose: the splitter uses this very object, so the new colour shows
  // in its drawing.
  own->m_clrFace = RGB(1, 99, 1);
  EXPECT_NE(b.splitter.GetTheme().m_clrFace, RGB(1, 99, 1));
  uitest::DibCanvas canvas(20, 20, RGB(255, 255, 255));
  a.splitter.OnDrawSplitter(CDC::FromHandle(canvas.Dc()), CSplitterWnd::splitBar, CRect(0, 0, 20, 20));
  EXPECT_EQ(canvas.Pixel(10, 10), RGB(1, 99, 1));
}

TEST(TKSplitter, WithFullDraggingThePanesFollowTheBar) {
  struct Case {
    BOOL fullDrag;
    bool followsBeforeRelease;
  } cases[] = {{TRUE, true}, {FALSE, false}};
  for (const Case& c : cases) {
    SplitterHost h(1, 2);
    h.splitter.m_bFullDrag = c.fullDrag;
    // Both clipping styles are set first, so that their removal during a drag and their return
    // afterwards can be seen.
    h.splitter.ModifyStyle(0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    int before = 0, minimum = 0;
    h.splitter.GetColumnInfo(0, before, minimum);
    h.splitter.StartTracking(CSplitterWnd::hSplitterBar1);
    // Only an inverted tracker needs to draw over the panes.
    EXPECT_EQ((h.splitter.GetStyle() & WS_CLIPCHILDREN) != 0, c.fullDrag == TRUE) << c.fullDrag;
    // Moves the bar 80 pixels to the right of the first column's current width, with the left
    // button held.
    h.splitter.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(before + 80, 50));
    int during = 0;
    h.splitter.GetColumnInfo(0, during, minimum);
    // With full dragging the column is resized during the move; without it the width stays as it
    // was until the drop.
    EXPECT_EQ(during != before, c.followsBeforeRelease) << c.fullDrag;
    h.splitter.StopTracking(TRUE);
    EXPECT_TRUE(h.splitter.GetStyle() & WS_CLIPCHILDREN) << "the clipping is back";
    int after = 0;
    h.splitter.GetColumnInfo(0, after, minimum);
    EXPECT_GT(after, before) << "the drop applies it in both modes";
  }
}

TEST(TKSplitter, PanesSwitchAndReplaceTheirWindows) {
  SplitterHost h(1, 2);
  CWnd* left = h.splitter.GetPane(0, 0);
  // A second window waiting in the splitter under an id of its own.
  CPaneWnd spare;
  // The id 1 matters: SwitchView exchanges the ids of the two windows, so the left pane is
  // expected to carry 1 afterwards.
  spare.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &h.splitter, 1);
  EXPECT_FALSE(h.splitter.SwitchView(0, 0, left)) << "the pane shows it already";
  ASSERT_TRUE(h.splitter.SwitchView(0, 0, &spare));
  EXPECT_EQ(h.splitter.GetPane(0, 0), &spare);
  EXPECT_TRUE(spare.GetStyle() & WS_VISIBLE);
  EXPECT_FALSE(left->GetStyle() & WS_VISIBLE);
  EXPECT_EQ(left->GetDlgCtrlID(), 1);

  // The result is the window that was replaced, or null when the pane already shows the requested
  // one.
  EXPECT_EQ(h.splitter.ReplaceView(0, 0, &spare), nullptr);
  EXPECT_EQ(h.splitter.ReplaceView(0, 0, left), &spare);
  EXPECT_EQ(h.splitter.GetPane(0, 0), left);
  // Unlike the switch, a replaced window does not take over the newcomer's id; it is left with 0.
  EXPECT_EQ(spare.GetDlgCtrlID(), 0);

  EXPECT_EQ(h.splitter.ReplaceView(0, 0, RUNTIME_CLASS(CPaneWnd)), nullptr) << "already of that class";
  CWnd* old = h.splitter.ReplaceView(0, 0, RUNTIME_CLASS(COtherPaneWnd));
  EXPECT_EQ(old, left);
  CWnd* made = h.splitter.GetPane(0, 0);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(COtherPaneWnd)));
  EXPECT_TRUE(made->GetStyle() & WS_VISIBLE);
  // The object is local to the test, so its window is taken down before the object goes out of
  // scope.
  spare.DestroyWindow();
}

TEST(TKSplitter, StylesFixTheBarsAndTurnLiveDraggingOff) {
  SplitterHost h(1, 2);
  h.splitter.SetSplitterStyle(TKSPLIT_NOFULLDRAG);
  EXPECT_FALSE(h.splitter.m_bFullDrag);
  EXPECT_EQ(h.splitter.GetSplitterStyle(), static_cast<DWORD>(TKSPLIT_NOFULLDRAG));
  CRect bar;
  h.splitter.GetPane(0, 0)->GetWindowRect(&bar);
  // The pane's right edge is already the first pixel beyond it, so 2 more lands inside the bar.
  // The point stays in screen coordinates, as WM_NCHITTEST expects.
  POINT onBar = {bar.right + 2, bar.top + 20};
  LRESULT hit = h.splitter.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(onBar.x, onBar.y));
  EXPECT_NE(hit, HTBORDER);
  h.splitter.SetSplitterStyle(TKSPLIT_NOSIZE | TKSPLIT_NOFULLDRAG);
  // The same point now counts as a border, which is how the bar is kept from being dragged.
  EXPECT_EQ(h.splitter.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(onBar.x, onBar.y)), HTBORDER);
  h.splitter.SetFlatSplitter(FALSE);
  EXPECT_EQ(h.splitter.m_cxSplitter, 7);
  h.splitter.SetFlatSplitter(TRUE);
  EXPECT_EQ(h.splitter.m_cxSplitter, 6);
}

}  // namespace
