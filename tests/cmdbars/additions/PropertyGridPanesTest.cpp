// The property grid's panes and row kinds beyond the plain ones: command links, the sort
// toolbar, multi-line rows, options with data and images, and the expand boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "PropertyGridHost.h"
#include "cmdbars/common/ColorTable.h"

namespace {

CPoint Centre(const CRect& r) { return r.CenterPoint(); }

LPARAM At(CPoint p) { return MAKELPARAM(p.x, p.y); }

// Lays the links out by painting the grid into a canvas.
void PaintGrid(CTKPPropertyGrid& grid) {
  CRect client;
  grid.GetClientRect(&client);
  uitest::DibCanvas canvas(client.Width(), client.Height());
  grid.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
}

CRect ViewRectInGrid(CTKPPropertyGrid& grid) {
  CRect view;
  grid.GetGridView()->GetWindowRect(&view);
  grid.ScreenToClient(&view);
  return view;
}

TEST(TKPPropertyGridLinks, TheLinkPaneTakesItsRowsAndItsSplitter) {
  GridHost h;
  // 300 high: the help pane and its splitter take 61 pixels.
  EXPECT_EQ(ViewRectInGrid(h.grid).Height(), 239);
  h.grid.AddLink(L"Reset");
  EXPECT_EQ(ViewRectInGrid(h.grid).Height(), 239 - 28);
  CRect links = h.grid.GetLinkRect();
  EXPECT_EQ(links, CRect(0, 300 - 61 - 25, 300, 300 - 61));
  EXPECT_EQ(h.grid.HitTest(CPoint(50, links.top - 2)), 2);
  EXPECT_EQ(h.grid.HitTest(CPoint(50, 300 - 60)), 1);
  EXPECT_EQ(h.grid.HitTest(CPoint(290, links.top + 12)), -1) << "beside the link";

  // Dragging the links' splitter up grows the pane; it keeps 45 pixels above it.
  h.grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, links.top - 2));
  h.grid.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, 10));
  h.grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(50, 10));
  EXPECT_EQ(h.grid.GetLinkHeight(), 239 - 47);
  h.grid.RemoveAllLinks();
  EXPECT_EQ(ViewRectInGrid(h.grid).Height(), 239);
}

TEST(TKPPropertyGridLinks, AClickOrEnterOnALinkReachesTheOwner) {
  GridHost h;
  CButton next;
  next.Create(L"next", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 320, 60, 340), &h.owner, 99);
  CTKPPropertyGridLink* reset = h.grid.AddLink(L"Reset");
  CTKPPropertyGridLink* more = h.grid.AddLink(L"More options");
  PaintGrid(h.grid);
  ASSERT_FALSE(more->m_rcLink.IsRectEmpty());
  EXPECT_EQ(h.grid.HitTest(Centre(reset->m_rcLink)), 3);
  EXPECT_EQ(h.grid.HitTest(Centre(more->m_rcLink)), 4);

  // Down on one link, up on the other: nothing; down and up on the same: code 10.
  h.grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(Centre(more->m_rcLink)));
  EXPECT_EQ(h.grid.GetFocusedLink(), 1);
  EXPECT_EQ(::GetFocus(), h.grid.GetSafeHwnd()) << "the grid keeps the focus for its link";
  h.grid.SendMessage(WM_LBUTTONUP, 0, At(Centre(reset->m_rcLink)));
  EXPECT_EQ(h.Count(PGN_LINKCLICK), 0);
  h.grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(Centre(more->m_rcLink)));
  h.grid.SendMessage(WM_LBUTTONUP, 0, At(Centre(more->m_rcLink)));
  ASSERT_EQ(h.Count(PGN_LINKCLICK), 1);
  EXPECT_EQ(h.owner.heard.back().second, reinterpret_cast<LPARAM>(more));
  CPoint screen = Centre(more->m_rcLink);
  h.grid.ClientToScreen(&screen);
  EXPECT_EQ(more->m_ptClick, screen);

  // The keys: Right wraps from the last link to the first, Enter chooses it.
  h.grid.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(h.grid.GetFocusedLink(), 0);
  h.grid.SendMessage(WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(h.grid.GetFocusedLink(), 1);
  h.grid.SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
  h.grid.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_EQ(h.Count(PGN_LINKCLICK), 2);
  EXPECT_EQ(h.owner.heard.back().second, reinterpret_cast<LPARAM>(reset));

  // Tab goes on to the last link, then out of the grid to the next control.
  h.grid.SendMessage(WM_KEYDOWN, VK_TAB, 0);
  EXPECT_EQ(h.grid.GetFocusedLink(), 1);
  h.grid.SendMessage(WM_KEYDOWN, VK_TAB, 0);
  EXPECT_EQ(::GetFocus(), next.GetSafeHwnd());
  EXPECT_EQ(h.grid.GetFocusedLink(), -1) << "leaving the grid forgets the link";
  next.DestroyWindow();
}

TEST(TKPPropertyGridLinks, LongCaptionsBreakAfterASpaceOrWhereTheyFit) {
  // Words broken after a space, and one word longer than the line cut where it fits.
  const wchar_t* const captions[] = {L"Show the options of every record here", L"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"};
  for (const wchar_t* caption : captions) {
    GridHost h;
    h.grid.SetWindowPos(nullptr, 0, 0, 120, 300, SWP_NOMOVE | SWP_NOZORDER);
    CTKPPropertyGridLink* link = h.grid.AddLink(caption);
    PaintGrid(h.grid);
    CRect links = h.grid.GetLinkRect();
    // The last piece is drawn on a line below the first one, and still within the pane.
    EXPECT_GT(link->m_rcLink.top, links.top + 4) << caption[0];
    EXPECT_LE(link->m_rcLink.right, links.right - 6);
    EXPECT_EQ(h.grid.HitTest(Centre(link->m_rcLink)), 3);
    EXPECT_EQ(h.grid.HitTest(CPoint(links.left + 8, links.top + 8)), 3) << "the first line is the link too";
  }
}

// A caption fits its line only when it ends before the line's width counted from the pane's
// edge: one that would end in the last six pixels is broken after its space.
TEST(TKPPropertyGridLinks, ACaptionEndingInTheLinesLastPixelsIsBroken) {
  const CString caption = L"More options";
  LOGFONTW lf = {};
  SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof lf, &lf, 0);
  lf.lfWeight = FW_NORMAL;
  lf.lfItalic = FALSE;
  lf.lfUnderline = TRUE;
  CFont font;
  font.CreateFontIndirect(&lf);
  uitest::DibCanvas measure(10, 10);
  HGDIOBJ old = ::SelectObject(measure.Dc(), font.GetSafeHandle());
  SIZE size = {};
  ::GetTextExtentPoint32W(measure.Dc(), caption, caption.GetLength(), &size);
  ::SelectObject(measure.Dc(), old);
  ASSERT_GT(size.cx, 0);
  for (const int spare : {3, 9}) {  // pixels left on the line after the caption
    GridHost h;
    // The pane's text area is 6 pixels in from either side.
    h.grid.SetWindowPos(nullptr, 0, 0, size.cx + 12 + spare, 300, SWP_NOMOVE | SWP_NOZORDER);
    CTKPPropertyGridLink* link = h.grid.AddLink(caption);
    CRect links = h.grid.GetLinkRect();
    // A taller pane, so that a second line has room.
    h.grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, links.top - 2));
    h.grid.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, links.top - 60));
    h.grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, links.top - 60));
    links = h.grid.GetLinkRect();
    ASSERT_GE(links.Height(), 80);
    PaintGrid(h.grid);
    if (spare < 6) {
      EXPECT_GT(link->m_rcLink.top, links.top + 4) << "\"options\" goes to the second line";
      EXPECT_LT(link->m_rcLink.Width(), size.cx);
    } else {
      EXPECT_EQ(link->m_rcLink, CRect(links.left + 6, links.top + 4, links.left + 6 + size.cx,
                                      link->m_rcLink.bottom)) << "one line";
    }
  }
}

TEST(TKPPropertyGridToolBar, TheSortButtonsReorderAndFollowTheView) {
  GridHost h;
  h.category->Expand();
  h.grid.ShowToolBar(TRUE);
  CToolBarCtrl& bar = h.grid.GetToolBar();
  ASSERT_TRUE(bar.GetSafeHwnd());
  EXPECT_EQ(ViewRectInGrid(h.grid), CRect(0, 25, 300, 239)) << "a 25-pixel row above the rows";
  EXPECT_TRUE(bar.IsButtonChecked(ID_TKPPROPERTYGRID_CATEGORIZED));

  // A click on "Alphabetical": the rows lose their category, the owner hears code 1.
  CRect button;
  bar.GetItemRect(static_cast<int>(bar.CommandToIndex(ID_TKPPROPERTYGRID_ALPHABETICAL)), &button);
  bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(Centre(button)));
  bar.SendMessage(WM_LBUTTONUP, 0, At(Centre(button)));
  CTKPPropertyGridView* view = h.grid.GetGridView();
  EXPECT_EQ(view->GetPropertySort(), 1);
  EXPECT_EQ(view->GetItem(0), h.kind);
  EXPECT_EQ(h.Count(PGN_SORTCHANGED), 1);
  EXPECT_TRUE(bar.IsButtonChecked(ID_TKPPROPERTYGRID_ALPHABETICAL));
  EXPECT_FALSE(bar.IsButtonChecked(ID_TKPPROPERTYGRID_CATEGORIZED));

  // Sorted from code, the buttons follow.
  view->SetPropertySort(0);
  EXPECT_TRUE(bar.IsButtonChecked(ID_TKPPROPERTYGRID_CATEGORIZED));
  EXPECT_FALSE(bar.IsButtonChecked(ID_TKPPROPERTYGRID_ALPHABETICAL));
  EXPECT_EQ(view->GetItem(0), h.category);

  h.grid.ShowToolBar(FALSE);
  EXPECT_EQ(ViewRectInGrid(h.grid).top, 0);
}

// Before the grid exists, SetVariableItemsHeight only stores its choice, and Create with no
// style makes rows of that kind; a style given to Create decides by itself.
TEST(TKPPropertyGridRows, TheKindOfRowsIsChosenBeforeOrAtCreation) {
  struct Case {
    BOOL before;
    DWORD listStyle;
    BOOL variable;
  } cases[] = {{TRUE, 0, TRUE},
               {FALSE, 0, FALSE},
               {FALSE, LBS_OWNERDRAWVARIABLE | LBS_NOINTEGRALHEIGHT, TRUE},
               {TRUE, LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT, FALSE}};
  for (const Case& c : cases) {
    uitest::ScopedWindow host{CRect(0, 0, 400, 400)};
    CTKPPropertyGrid grid;
    grid.SetVariableItemsHeight(c.before);
    EXPECT_EQ(grid.IsVariableItemsHeight(), c.before);
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 300), CWnd::FromHandle(host), 7, c.listStyle));
    EXPECT_EQ(grid.IsVariableItemsHeight(), c.variable) << c.before << " " << c.listStyle;
    CTKPPropertyGridItem* category = grid.GetGridView()->AddCategory(L"General");
    CTKPPropertyGridItem* item = category->AddChildItem(new CTKPPropertyGridItem(L"Note", L"x"));
    item->SetMultiLinesCount(2);
    category->Expand();
    CTKPPropertyGridView* view = grid.GetGridView();
    const int plain = view->GetRowHeight();
    EXPECT_EQ(view->GetRowHeight(1), c.variable ? 2 * (plain - 4) + 4 : plain);
    grid.DestroyWindow();
  }
}

// The rows list shows its scroll bar only while its rows do not fit, in both kinds of rows.
TEST(TKPPropertyGridRows, RowsThatFitLeaveTheWholeWidthToTheRows) {
  for (BOOL variable : {FALSE, TRUE}) {
    uitest::ScopedWindow host{CRect(0, 0, 400, 400)};
    CTKPPropertyGrid grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 300), CWnd::FromHandle(host), 7, 0));
    grid.SetVariableItemsHeight(variable);
    CTKPPropertyGridView* view = grid.GetGridView();
    view->AddCategory(L"General")->AddChildItem(new CTKPPropertyGridItem(L"Note", L"x"));
    CRect window, client;
    view->GetWindowRect(&window);
    view->GetClientRect(&client);
    EXPECT_EQ(window.Width() - 2, client.Width()) << "variable " << variable;
    for (int i = 0; i < 60; ++i) view->AddCategory(L"More");
    view->GetClientRect(&client);
    EXPECT_EQ(window.Width() - 2 - ::GetSystemMetrics(SM_CXVSCROLL), client.Width()) << "variable " << variable;
    grid.DestroyWindow();
  }
}

TEST(TKPPropertyGridRows, AMultiLineRowTakesItsHeightInAVariableGrid) {
  GridHost h;
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  const int plain = view->GetRowHeight();
  h.name->SetMultiLinesCount(3);
  EXPECT_EQ(view->GetRowHeight(h.RowOf(h.name)), plain) << "fixed rows ignore the lines";
  h.grid.SetVariableItemsHeight(TRUE);
  const int tall = 3 * (plain - 4) + 4;
  EXPECT_EQ(view->GetRowHeight(h.RowOf(h.name)), tall);
  EXPECT_EQ(view->GetRowTop(h.RowOf(h.kind)), view->GetRowTop(h.RowOf(h.name)) + tall);
  // A point in the lower part of the tall row is still that row.
  CRect value = view->GetValueRect(h.RowOf(h.name));
  EXPECT_EQ(value.Height(), tall - 2);  // a pixel inside the row at the top and the bottom
  EXPECT_EQ(view->HitTestRow(CPoint(value.left + 5, value.bottom - 2)), h.RowOf(h.name));
  EXPECT_EQ(view->HitTestRow(CPoint(value.left + 5, value.bottom + 2)), h.RowOf(h.kind));

  // Its edit is a multi-line edit over the lines that scrolls sideways: a value without line
  // breaks stays on one line; a one-line item gets a one-line edit back.
  h.name->SetValue(L"one two three four five six seven eight nine ten eleven twelve thirteen fourteen");
  ASSERT_TRUE(view->EditItem(h.RowOf(h.name)));
  CWnd* edit = view->GetInplaceControl();
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->GetStyle() & ES_MULTILINE);
  EXPECT_EQ(edit->SendMessage(EM_GETLINECOUNT), 1);
  CRect editRect;
  edit->GetWindowRect(&editRect);
  EXPECT_GT(editRect.Height(), plain);
  view->EndEdit(FALSE);
  CTKPPropertyGridItem* other = h.category->AddChildItem(new CTKPPropertyGridItem(L"Other", L"x"));
  ASSERT_TRUE(view->EditItem(h.RowOf(other)));
  EXPECT_FALSE(view->GetInplaceControl()->GetStyle() & ES_MULTILINE);
  view->EndEdit(FALSE);

  // An extra edit style comes with the item's edit, and goes with it.
  other->SetExtraEditStyle(ES_UPPERCASE);
  ASSERT_TRUE(view->EditItem(h.RowOf(other)));
  view->GetInplaceControl()->SendMessage(WM_CHAR, L'q', 0);
  view->EndEdit(TRUE);
  EXPECT_EQ(other->GetValue(), CString(L"Q"));
  ASSERT_TRUE(view->EditItem(h.RowOf(h.name)));
  EXPECT_FALSE(view->GetInplaceControl()->GetStyle() & ES_UPPERCASE);
  view->EndEdit(FALSE);

  // A custom height wins over the lines.
  h.name->SetHeight(40);
  EXPECT_EQ(view->GetRowHeight(h.RowOf(h.name)), 40);
}

TEST(TKPPropertyGridOptions, TheChosenOptionsDataComesBack) {
  GridHost h;
  h.category->Expand();
  CTKPPropertyGridItem* level = h.category->AddChildItem(new CTKPPropertyGridItem(L"Level", L"Low"));
  level->SetFlags(pgiHasEdit | pgiHasComboButton);
  EXPECT_EQ(level->AddConstraint(L"Low", 10), 0);
  EXPECT_EQ(level->AddConstraint(L"High", 30), 1);
  EXPECT_EQ(level->AddConstraint(L"Medium", 20), 2);
  EXPECT_EQ(level->GetCurrentConstraint(), -1);
  EXPECT_EQ(level->FindConstraint(L"High"), 1);
  EXPECT_EQ(level->FindConstraint(L"high"), -1) << "exact text only";
  EXPECT_EQ(level->GetConstraintData(7), 0u);

  // Sorted, each option keeps its index and data; the list shows them by text.
  level->SortConstraints();
  EXPECT_EQ(level->GetConstraints()[0].m_strText, CString(L"High"));
  EXPECT_EQ(level->GetConstraints()[0].m_nIndex, 1);
  CTKPPropertyGridView* view = h.grid.GetGridView();
  level->Select();
  level->OnInplaceButtonDown();
  CTKPPropertyGridInplaceList& list = view->GetInplaceList();
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetCurSel(), level->FindConstraint(L"Low"));
  list.SetCurSel(level->FindConstraint(L"Medium"));
  list.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(level->GetValue(), CString(L"Medium"));
  EXPECT_EQ(level->GetConstraintData(level->GetCurrentConstraint()), 20u);

  // A double click steps to the next option (from the last, sorted, to the first), whose data
  // comes back the same way.
  CRect value = view->GetValueRect(h.RowOf(level));
  view->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, At(value.CenterPoint()));
  EXPECT_EQ(level->GetValue(), CString(L"High"));
  EXPECT_EQ(level->GetConstraintData(level->GetCurrentConstraint()), 30u);

  // The owner rewrites the choice to a text that is no option: the chosen row is still the
  // current option.
  h.owner.replaceWith = L"Custom";
  level->OnInplaceButtonDown();
  list.SetCurSel(level->FindConstraint(L"Low"));
  list.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(level->GetValue(), CString(L"Custom"));
  EXPECT_EQ(level->GetConstraintData(level->GetCurrentConstraint()), 10u);
}

// A 16 x 16 icon of one colour.
HICON SolidIcon(COLORREF color) {
  HDC screen = GetDC(nullptr);
  HBITMAP colour = CreateCompatibleBitmap(screen, 16, 16);
  HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, colour);
  RECT all = {0, 0, 16, 16};
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &all, brush);
  SelectObject(dc, mask);
  PatBlt(dc, 0, 0, 16, 16, BLACKNESS);
  SelectObject(dc, old);
  DeleteObject(brush);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  ICONINFO info = {TRUE, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(colour);
  DeleteObject(mask);
  return icon;
}

TEST(TKPPropertyGridOptions, AnOptionsImageIsDrawnBeforeItsText) {
  GridHost h;
  HICON red = SolidIcon(RGB(255, 0, 0));
  ASSERT_TRUE(h.grid.GetImageManager()->SetIcon(CTKPIconHandle(red), 5));
  CTKPPropertyGridOption withImage;
  withImage.m_strText = L"Red";
  withImage.m_nImage = 5;
  CTKPPropertyGridOption plain;
  plain.m_strText = L"Red";
  CTKPPropertyGridPainter* painter = h.grid.GetPainter();
  auto redAt = [&](const CTKPPropertyGridOption& option, int x) {
    uitest::DibCanvas canvas(100, 20);
    painter->DrawOption(CDC::FromHandle(canvas.Dc()), &option, CRect(0, 0, 100, 20), FALSE);
    return canvas.Pixel(x, 10) == RGB(255, 0, 0);
  };
  EXPECT_TRUE(redAt(withImage, 2 + 8));
  EXPECT_FALSE(redAt(plain, 2 + 8));
  DestroyIcon(red);
}

TEST(TKPPropertyGridPainter, ExpandBoxesShowPlusOrMinusAndTheThemeWhenOn) {
  GridHost h;
  CTKPPropertyGridPainter* painter = h.grid.GetPainter();
  const COLORREF text = painter->GetDefaultStyle().m_clrText;
  auto draw = [&](uitest::DibCanvas& canvas) {
    painter->DrawExpandButton(CDC::FromHandle(canvas.Dc()), h.category, CRect(0, 0, 14, 18));
  };
  // The box runs from x 2 to 11 and y 5 to 14, centred on (6, 9): a horizontal stroke always,
  // a vertical one while collapsed.
  uitest::DibCanvas collapsed(14, 18, RGB(1, 2, 3));
  draw(collapsed);
  EXPECT_EQ(collapsed.Pixel(5, 9), text);
  EXPECT_EQ(collapsed.Pixel(6, 7), text) << "plus";
  EXPECT_EQ(collapsed.Pixel(2, 9), text) << "the frame's left edge";
  EXPECT_EQ(collapsed.Pixel(1, 9), RGB(1, 2, 3));
  EXPECT_EQ(collapsed.Pixel(3, 5), text) << "the frame";
  EXPECT_EQ(collapsed.Pixel(5, 7), RGB(1, 2, 3)) << "a category's box is not filled";
  h.category->Expand();
  uitest::DibCanvas expanded(14, 18, RGB(1, 2, 3));
  draw(expanded);
  EXPECT_EQ(expanded.Pixel(5, 9), text);
  EXPECT_NE(expanded.Pixel(6, 7), text) << "minus";

  // With visual styles on, the tree view's theme draws the box where the system has one;
  // without a theme the classic box stays.
  painter->SetUseVisualStyles(TRUE);
  uitest::DibCanvas styled(14, 18, RGB(1, 2, 3));
  draw(styled);
  bool same = true;
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 14; ++x) same = same && styled.Pixel(x, y) == expanded.Pixel(x, y);
  EXPECT_EQ(same, !painter->IsThemedExpandButton());
  painter->SetUseVisualStyles(FALSE);
  EXPECT_FALSE(painter->IsThemedExpandButton());
}

}  // namespace

namespace {

TEST(TKPPropertyGridToolBar, TheSortButtonsTipsFitTheirBuffers) {
  GridHost h;
  h.grid.ShowToolBar(TRUE);
  NMTTDISPINFOW wide = {};
  wide.hdr.hwndFrom = h.grid.GetToolBar().GetSafeHwnd();
  wide.hdr.idFrom = ID_TKPPROPERTYGRID_ALPHABETICAL;
  wide.hdr.code = TTN_NEEDTEXTW;
  h.grid.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&wide));
  EXPECT_STREQ(wide.szText, L"Alphabetical");
  NMTTDISPINFOA narrow = {};
  narrow.hdr.hwndFrom = wide.hdr.hwndFrom;
  narrow.hdr.idFrom = ID_TKPPROPERTYGRID_CATEGORIZED;
  narrow.hdr.code = TTN_NEEDTEXTA;
  h.grid.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&narrow));
  EXPECT_STREQ(narrow.szText, "Categorized");
  EXPECT_TRUE(CTKPPropertyGrid::GetToolTipText(1234).IsEmpty()) << "an id without a string gets no tip";
  EXPECT_EQ(CTKPPropertyGrid::GetToolTipText(4321), CString(L"Sorted somehow")) << "the program's string of the id";
}

TEST(TKPPropertyGridRows, TypingTellsTheOwnerAndAnOwnerMayDrawTheRows) {
  GridHost h;
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  ASSERT_TRUE(view->EditItem(h.RowOf(h.name)));
  EXPECT_EQ(h.Count(PGN_EDITCHANGED), 0) << "filling the edit is no change";
  view->GetInplaceControl()->SendMessage(WM_CHAR, L'x', 0);
  ASSERT_EQ(h.Count(PGN_EDITCHANGED), 1);
  EXPECT_EQ(h.owner.heard.back().second, reinterpret_cast<LPARAM>(view->GetInplaceControl()));
  view->EndEdit(FALSE);

  auto rowColour = [&] {
    CRect client;
    view->GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height());
    view->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
    return canvas.Pixel(client.Width() - 5, view->GetRowTop(h.RowOf(h.name)) + 3);
  };
  h.owner.drawRows = RGB(0, 128, 0);
  EXPECT_NE(rowColour(), RGB(0, 128, 0)) << "without the style the grid draws";
  h.grid.ModifyStyle(0, PGS_OWNERDRAW);
  EXPECT_EQ(rowColour(), RGB(0, 128, 0));
  EXPECT_GT(h.Count(PGN_DRAWITEM), 0);
}

}  // namespace

namespace {

// An item of its own kind that draws its value as a swatch of its colour.
class CSwatchItem : public CTKPPropertyGridItem {
 public:
  CSwatchItem() : CTKPPropertyGridItem(L"Colour", L"red") {}
  CRect drawnIn;
  int added = 0, optionChanges = 0;
  BOOL OnDrawItemValue(CDC* dc, CRect rect) override {
    drawnIn = rect;
    dc->FillSolidRect(&rect, RGB(250, 0, 0));
    return TRUE;
  }
  void OnAdded() override { ++added; }
  int selected = 0, deselected = 0;
  void OnSelect() override {
    ++selected;
    CTKPPropertyGridItem::OnSelect();
  }
  void OnDeselect() override {
    ++deselected;
    CTKPPropertyGridItem::OnDeselect();
  }
  void OnConstraintsChanged() override { ++optionChanges; }
};

TEST(TKPPropertyGridRows, AnItemMayDrawItsValueItselfAndHearsOfItsChanges) {
  GridHost h;
  auto* swatch = new CSwatchItem;
  h.category->AddChildItem(swatch);
  EXPECT_EQ(swatch->added, 1);
  swatch->AddConstraint(L"red");
  swatch->AddConstraint(L"blue");
  swatch->RemoveAllConstraints();
  EXPECT_EQ(swatch->optionChanges, 3);
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  CRect client;
  view->GetClientRect(&client);
  uitest::DibCanvas canvas(client.Width(), client.Height());
  view->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
  const int row = h.RowOf(swatch), y = view->GetRowTop(row) + view->GetRowHeight(row) / 2;
  const int divider = view->GetDividerPos();
  // The value cell is filled, then the item draws from 4 pixels in.
  EXPECT_EQ(swatch->drawnIn.left, divider + 4);
  EXPECT_EQ(canvas.Pixel(divider + 5, y), RGB(250, 0, 0)) << "the value cell, from its text's left edge";
  EXPECT_EQ(canvas.Pixel(divider + 2, y), static_cast<COLORREF>(h.grid.GetPainter()->GetDefaultStyle().m_clrBack));
  EXPECT_EQ(canvas.Pixel(client.Width() - 2, y), RGB(250, 0, 0));
  EXPECT_NE(canvas.Pixel(divider, y), RGB(250, 0, 0)) << "the divider line stays";
  // Another row's value is the grid's text on its own background.
  EXPECT_NE(canvas.Pixel(divider + 2, view->GetRowTop(h.RowOf(h.name)) + 3), RGB(250, 0, 0));
}

// The selected row's caption cell is highlighted while the keyboard is in the rows, and takes
// the line colour when the grid loses it; a category's caption starts one expand box in.
TEST(TKPPropertyGridPainter, TheSelectedCaptionFollowsTheFocus) {
  GridHost h;
  h.category->Expand();
  CButton other;
  other.Create(L"other", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 320, 60, 340), &h.owner, 99);
  CTKPPropertyGridView* view = h.grid.GetGridView();
  view->SetCurSel(h.RowOf(h.name));
  const int row = h.RowOf(h.name);
  const CPoint inCaption(view->GetDividerPos() - 3, view->GetRowTop(row) + 2);
  auto pixel = [&](CPoint p) {
    CRect client;
    view->GetClientRect(&client);
    uitest::DibCanvas canvas(client.Width(), client.Height());
    view->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
    return canvas.Pixel(p.x, p.y);
  };
  view->SetFocus();
  EXPECT_EQ(pixel(inCaption), GetSysColor(COLOR_HIGHLIGHT));
  other.SetFocus();
  EXPECT_EQ(pixel(inCaption), static_cast<COLORREF>(h.grid.GetPainter()->GetDefaultStyle().m_clrLine));
  other.DestroyWindow();
}

// The in-place edit lies over the value cell with 3-pixel margins; F4 and Alt+Down in it drop a
// drop-down item's list; the button stands from a pixel above its row to the row's bottom.
TEST(TKPPropertyGridRows, TheInPlaceControlsStandWhereTheirRowIs) {
  GridHost h;
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  const int nameRow = h.RowOf(h.name);
  view->SetCurSel(nameRow);
  ASSERT_TRUE(view->EditItem(nameRow));
  CWnd* edit = view->GetInplaceControl();
  ASSERT_NE(edit, nullptr);
  CRect placed;
  edit->GetWindowRect(&placed);
  view->ScreenToClient(&placed);
  EXPECT_EQ(placed, view->GetValueRect(nameRow));
  EXPECT_EQ(edit->SendMessage(EM_GETMARGINS), MAKELRESULT(3, 3));
  view->EndEdit(TRUE);

  // A drop-down item whose value is typed (its options come from the owner): F4 in its edit
  // presses its button, as Alt+Down does, and the owner hears it.
  CTKPPropertyGridItem* pick = h.category->AddChildItem(new CTKPPropertyGridItem(L"Pick", L"x"));
  pick->SetFlags(pgiHasEdit | pgiHasComboButton);
  const int pickRow = h.RowOf(pick);
  view->SetCurSel(pickRow);
  CRect client;
  view->GetClientRect(&client);
  CTKPPropertyGridInplaceButton* button = view->GetInplaceButton();
  ASSERT_NE(button, nullptr);
  CRect at;
  button->GetWindowRect(&at);
  view->ScreenToClient(&at);
  const int top = view->GetRowTop(pickRow);
  EXPECT_EQ(at, CRect(client.right - GetSystemMetrics(SM_CXHTHUMB), top - 1, client.right, top + view->GetRowHeight(pickRow)));
  int pressed = 0;
  for (UINT message : {static_cast<UINT>(WM_KEYDOWN), static_cast<UINT>(WM_SYSKEYDOWN)}) {
    ASSERT_TRUE(view->EditItem(pickRow));
    CWnd* pickEdit = view->GetInplaceControl();
    ASSERT_NE(pickEdit, nullptr);
    pickEdit->SendMessage(message, message == WM_KEYDOWN ? VK_F4 : VK_DOWN, message == WM_SYSKEYDOWN ? (1 << 29) : 0);
    EXPECT_EQ(h.Count(PGN_BUTTONDOWN), ++pressed) << message;
    view->EndEdit(FALSE);
  }
}

TEST(TKPPropertyGridRows, AnItemHearsItsRowSelectedAndLeftAndLeavingEndsItsEdit) {
  GridHost h;
  auto* swatch = new CSwatchItem;
  h.category->AddChildItem(swatch);
  h.category->Expand();
  swatch->Select();
  EXPECT_EQ(swatch->selected, 1);
  swatch->Select();
  EXPECT_EQ(swatch->deselected, 1) << "the same row again is left";
  EXPECT_EQ(swatch->selected, 2) << "and taken again";
  h.name->Select();
  EXPECT_EQ(swatch->deselected, 2);
  // Another row chosen by the program while a value is edited: the edit ends, and counts.
  CTKPPropertyGridView* view = h.grid.GetGridView();
  ASSERT_TRUE(view->EditItem(h.RowOf(h.name)));
  view->GetInplaceControl()->SetWindowTextW(L"typed");
  swatch->Select();
  EXPECT_EQ(view->GetEditedItem(), swatch) << "the edit moved on to the new row";
  EXPECT_EQ(std::wstring(h.name->GetValue()), L"typed");
  EXPECT_EQ(h.Count(PGN_VALUECHANGED), 1);
  EXPECT_EQ(swatch->selected, 3);
}

// The in-place edit takes the item's style: a password item's has ES_PASSWORD.
TEST(TKPPropertyGridRows, ThePasswordEditHasThePasswordStyle) {
  GridHost h;
  h.category->Expand();
  h.name->SetPasswordMask(TRUE);
  EXPECT_TRUE(h.name->GetEditStyle() & ES_PASSWORD);
  CTKPPropertyGridView* view = h.grid.GetGridView();
  ASSERT_TRUE(view->EditItem(h.RowOf(h.name)));
  EXPECT_TRUE(view->GetInplaceControl()->GetStyle() & ES_PASSWORD);
  view->EndEdit(FALSE);
  h.name->SetPasswordMask(FALSE);
  ASSERT_TRUE(view->EditItem(h.RowOf(h.name)));
  EXPECT_FALSE(view->GetInplaceControl()->GetStyle() & ES_PASSWORD);
}

TEST(TKPPropertyGridLinks, TabFromTheValueReachesTheButtonThenTheLinks) {
  GridHost h;
  h.category->Expand();
  h.grid.AddLink(L"Reset");
  CTKPPropertyGridView* view = h.grid.GetGridView();
  // A plain item: from its value straight to the links.
  view->SetCurSel(h.RowOf(h.name));
  ASSERT_TRUE(view->EditItem(h.RowOf(h.name)));
  Press(view->GetInplaceControl(), VK_TAB);
  EXPECT_EQ(h.grid.GetFocusedLink(), 0);
  EXPECT_EQ(::GetFocus(), h.grid.GetSafeHwnd());
  // An item with a button: the button first.
  CTKPPropertyGridItem* path = h.category->AddChildItem(new CTKPPropertyGridItem(L"Path", L"C:\\"));
  path->SetFlags(pgiHasEdit | pgiHasExpandButton);
  view->SetCurSel(h.RowOf(path));
  ASSERT_TRUE(view->EditItem(h.RowOf(path)));
  Press(view->GetInplaceControl(), VK_TAB);
  CTKPPropertyGridInplaceButton* button = view->GetInplaceButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(::GetFocus(), button->GetSafeHwnd());
  // The button takes its own keys: Enter, Space and Down press it (code 5), Tab goes on.
  for (UINT key : {VK_RETURN, VK_SPACE, VK_DOWN}) button->SendMessage(WM_KEYDOWN, key, 0);
  EXPECT_EQ(h.Count(PGN_BUTTONDOWN), 3);
  EXPECT_EQ(h.owner.heard.back().second, reinterpret_cast<LPARAM>(path));
  button->SetFocus();
  button->SendMessage(WM_KEYDOWN, VK_TAB, 0);
  EXPECT_EQ(h.grid.GetFocusedLink(), 0);
  EXPECT_EQ(::GetFocus(), h.grid.GetSafeHwnd());
}

}  // namespace

namespace {

TEST(TKPPropertyGridPainter, AStyleImageStandsBeforeItsTextAndTheEdit) {
  GridHost h;
  h.category->Expand();
  HICON blue = SolidIcon(RGB(0, 0, 255));
  ASSERT_TRUE(h.grid.GetImageManager()->SetIcon(CTKPIconHandle(blue), 9));
  CTKPPropertyGridView* view = h.grid.GetGridView();
  const int row = h.RowOf(h.name);
  const CRect plain = view->GetValueRect(row);
  h.name->GetValueStyle(TRUE)->m_nImage = 9;
  h.name->GetCaptionStyle(TRUE)->m_nImage = 9;
  const CRect shifted = view->GetValueRect(row);
  EXPECT_EQ(shifted.left, plain.left + 16 + 5) << "the edit starts after the image";

  CRect client;
  view->GetClientRect(&client);
  uitest::DibCanvas canvas(client.Width(), client.Height());
  view->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
  const int y = view->GetRowTop(row) + view->GetRowHeight(row) / 2;
  // The value's image 2 pixels before where its text would start (divider + 1 + 4).
  EXPECT_EQ(canvas.Pixel(plain.left + 4 - 2 + 8, y), RGB(0, 0, 255));
  // The caption's after the margin band and 4 pixels in.
  EXPECT_EQ(canvas.Pixel(14 + 4 - 2 + 8, y), RGB(0, 0, 255));
  DestroyIcon(blue);
}

}  // namespace

namespace {

TEST(TKPPropertyGridPainter, TheInPlaceButtonShowsAnArrowOrDots) {
  GridHost h;
  CTKPPropertyGridPainter* painter = h.grid.GetPainter();
  const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
  struct Case {
    BOOL dropDown;
    bool arrowPixel;  // (cx, cy) is on the arrow
    bool dotPixel;    // (cx, cy + 3) is a dot
  } cases[] = {{TRUE, true, false}, {FALSE, false, true}};
  for (const Case& c : cases) {
    uitest::DibCanvas canvas(17, 18);
    painter->DrawInplaceButton(CDC::FromHandle(canvas.Dc()), CRect(0, 0, 17, 18), c.dropDown, FALSE, FALSE, FALSE);
    EXPECT_EQ(canvas.Pixel(8, 9) == ink, c.arrowPixel) << c.dropDown;
    EXPECT_EQ(canvas.Pixel(8, 12) == ink, c.dotPixel) << c.dropDown;
    EXPECT_EQ(canvas.Pixel(16, 17), GetSysColor(COLOR_3DDKSHADOW)) << "raised";
  }
  uitest::DibCanvas pressed(17, 18);
  painter->DrawInplaceButton(CDC::FromHandle(pressed.Dc()), CRect(0, 0, 17, 18), TRUE, TRUE, TRUE, FALSE);
  EXPECT_EQ(pressed.Pixel(16, 17), GetSysColor(COLOR_BTNSHADOW)) << "sunk";
  // Held down with the pointer moved off it: raised again.
  uitest::DibCanvas away(17, 18);
  painter->DrawInplaceButton(CDC::FromHandle(away.Dc()), CRect(0, 0, 17, 18), TRUE, TRUE, FALSE, FALSE);
  EXPECT_EQ(away.Pixel(16, 17), GetSysColor(COLOR_3DDKSHADOW)) << "raised";
}

}  // namespace

namespace {

// Shift held for the thread while in scope.
struct ShiftDown {
  BYTE saved[256] = {};
  ShiftDown() {
    GetKeyboardState(saved);
    BYTE keys[256];
    memcpy(keys, saved, sizeof keys);
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
  }
  ~ShiftDown() { SetKeyboardState(saved); }
};

TEST(TKPPropertyGridLinks, TabWalksTheRowsLinksAndTheNextControl) {
  GridHost h;
  h.category->Expand();
  CButton next;
  next.Create(L"next", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 320, 60, 340), &h.owner, 99);
  CTKPPropertyGridView* view = h.grid.GetGridView();
  auto tabFromValueOf = [&](CTKPPropertyGridItem* item) {
    view->SetCurSel(h.RowOf(item));
    ASSERT_TRUE(view->EditItem(h.RowOf(item)));
    Press(view->GetInplaceControl(), VK_TAB);
  };
  // No links, no row walk: out to the next control.
  tabFromValueOf(h.name);
  EXPECT_EQ(::GetFocus(), next.GetSafeHwnd());
  // Through the rows: the next row is selected and the rows keep the keyboard.
  h.grid.SetTabThroughRows(TRUE);
  tabFromValueOf(h.name);
  EXPECT_EQ(view->GetSelectedItem(), h.kind);
  EXPECT_EQ(::GetFocus(), view->GetSafeHwnd());
  // From the last row on to the links.
  CTKPPropertyGridItem* last = h.category->AddChildItem(new CTKPPropertyGridItem(L"Last", L"z"));
  h.grid.AddLink(L"Reset");
  h.grid.AddLink(L"More");
  tabFromValueOf(last);
  EXPECT_EQ(h.grid.GetFocusedLink(), 0);

  // Shift+Tab from the next control lands on the last link; without Shift, on the rows.
  next.SetFocus();
  {
    ShiftDown shift;
    h.grid.SetFocus();
  }
  EXPECT_EQ(h.grid.GetFocusedLink(), 1);
  EXPECT_EQ(::GetFocus(), h.grid.GetSafeHwnd());
  next.SetFocus();
  h.grid.SetFocus();
  EXPECT_EQ(::GetFocus(), view->GetSafeHwnd());
  next.DestroyWindow();
}

}  // namespace

namespace {

// Tab from rows with no row selected leaves the grid for the next control, and Tab into the
// grid from the control before it selects the first row when Tab walks the rows.
TEST(TKPPropertyGridFocus, TabWithoutARowLeavesAndTabThroughRowsEntersOnTheFirst) {
  GridHost h;
  h.category->Expand();
  CButton before, after;
  before.Create(L"before", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 320, 60, 340), &h.owner, 98);
  before.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // before the grid in the tab order
  after.Create(L"after", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(70, 320, 130, 340), &h.owner, 99);
  CTKPPropertyGridView* view = h.grid.GetGridView();
  view->SetCurSel(-1);
  view->SetFocus();
  Press(view, VK_TAB);
  EXPECT_EQ(::GetFocus(), after.GetSafeHwnd());

  h.grid.SetTabThroughRows(TRUE);
  before.SetFocus();
  h.grid.SetFocus();  // as Tab from the control before does
  EXPECT_EQ(::GetFocus(), view->GetSafeHwnd());
  EXPECT_EQ(view->GetCurSel(), 0);
  EXPECT_EQ(view->GetSelectedItem(), h.category);
  before.DestroyWindow();
  after.DestroyWindow();
}

// The pointer over a pane's splitter is the toolkit's split cursor, over a link the hand.
TEST(TKPPropertyGridSplitters, TheSplitterAndLinksShowTheirCursors) {
  GridHost h;
  h.grid.AddLink(L"Reset");
  PaintGrid(h.grid);
  auto cursorAt = [&](CPoint p) {
    POINT screen = p;
    h.grid.ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    ::SetCursor(nullptr);
    h.grid.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(h.grid.GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return ::GetCursor();
  };
  HCURSOR split = ::LoadCursorW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(9971));
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(cursorAt(CPoint(10, h.grid.GetHelpRect().top - 2)), split);
  EXPECT_EQ(cursorAt(CPoint(10, h.grid.GetLinkRect().top - 2)), split);
  CRect link = h.grid.GetLink(0)->m_rcLink;
  EXPECT_EQ(cursorAt(link.CenterPoint()), ::LoadCursorW(nullptr, IDC_HAND));
}

TEST(TKPPropertyGridLinks, TheHelpSplitterKeepsItsLimitsAndEscapeCancels) {
  GridHost h;
  auto drag = [&](int to, bool cancel) {
    CRect help = h.grid.GetHelpRect();
    h.grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, help.top - 2));
    h.grid.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, to));
    if (cancel)
      h.grid.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    else
      h.grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, to));
    EXPECT_EQ(::GetCapture(), nullptr);
    return h.grid.GetHelpHeight();
  };
  // 300 high: the bar's top stays between 45 and 300 - 20, the pane is 300 - (top + 2) high.
  EXPECT_EQ(drag(299, false), 18);
  EXPECT_EQ(drag(0, false), 300 - 47);
  EXPECT_EQ(drag(150, true), 300 - 47) << "Escape keeps the height from before the drag";
  EXPECT_EQ(drag(150, false), 148);
}

}  // namespace

namespace {

TEST(TKPPropertyGridRows, TypingOnARowStartsItsEditAndF4OpensTheList) {
  GridHost h;
  h.category->Expand();
  CTKPPropertyGridView* view = h.grid.GetGridView();
  view->SetCurSel(h.RowOf(h.name));
  view->SendMessage(WM_CHAR, L'Z', 0);
  CWnd* edit = view->GetInplaceControl();
  ASSERT_NE(edit, nullptr);
  CString text;
  edit->GetWindowTextW(text);
  EXPECT_EQ(text, CString(L"Z")) << "the typed character replaces the value";
  view->EndEdit(TRUE);
  EXPECT_EQ(h.name->GetValue(), CString(L"Z"));

  // A read-only row goes into its read-only edit, where the character changes nothing.
  h.name->SetReadOnly(TRUE);
  view->SetFocus();
  view->SendMessage(WM_CHAR, L'Q', 0);
  ASSERT_EQ(view->GetEditedItem(), h.name);
  edit->GetWindowTextW(text);
  EXPECT_EQ(text, CString(L"Z"));
  view->EndEdit(TRUE);
  EXPECT_EQ(h.name->GetValue(), CString(L"Z"));

  // F4 and Alt+Down open a drop-down item's list.
  struct Key {
    UINT message;
    UINT key;
  } keys[] = {{WM_KEYDOWN, VK_F4}, {WM_SYSKEYDOWN, VK_DOWN}};
  for (const Key& k : keys) {
    view->SetCurSel(h.RowOf(h.kind));
    view->SendMessage(k.message, k.key, 0);
    EXPECT_EQ(view->GetInplaceControl(), &view->GetInplaceList()) << k.key;
    EXPECT_EQ(h.Count(PGN_BUTTONDOWN), k.message == WM_KEYDOWN ? 1 : 2);
    view->EndEdit(FALSE);
  }
}

}  // namespace

namespace {

TEST(TKPPropertyGridItems, CaptionsDescriptionsBindingAndTheTree) {
  GridHost h;
  h.category->Expand();
  CString bound = L"ignored";
  auto* port = new CTKPPropertyGridItem(L"Port\nThe server's port.", L"1677", &bound);
  EXPECT_EQ(port->GetCaption(), CString(L"Port"));
  EXPECT_EQ(port->GetDescription(), CString(L"The server's port."));
  EXPECT_EQ(bound, CString(L"1677")) << "the bound string takes the value at once";
  EXPECT_TRUE(CTKPPropertyGridItem(L"Plain").GetDescription().IsEmpty());

  // Inserted first among the children; a child of a child knows its ancestors.
  h.category->InsertChildItem(0, port);
  EXPECT_EQ(h.RowOf(port), 1);
  h.category->InsertChildItem(99, new CTKPPropertyGridItem(L"End"));
  EXPECT_EQ(h.category->GetChilds().GetAt(h.category->GetChilds().GetCount() - 1)->GetCaption(), CString(L"End"));
  CTKPPropertyGridItem* deep = port->AddChildItem(new CTKPPropertyGridItem(L"Deep"));
  EXPECT_TRUE(deep->HasParent(h.category));
  EXPECT_FALSE(h.category->HasParent(deep));

  // The value goes out to the bound string and comes back from it when the rows are rebuilt.
  port->OnValueChanged(L"80");
  EXPECT_EQ(bound, CString(L"80"));
  bound = L"8080";
  h.grid.RefreshView();
  EXPECT_EQ(port->GetValue(), CString(L"8080"));

  // Select and reset.
  port->Select();
  EXPECT_TRUE(port->IsSelected());
  EXPECT_EQ(h.grid.GetSelectedItem(), port);
  const int before = h.Count(PGN_VALUECHANGED);
  port->ResetValue();
  EXPECT_EQ(port->GetValue(), CString(L"1677"));
  EXPECT_EQ(h.Count(PGN_VALUECHANGED), before + 1);
}

}  // namespace

namespace {

struct SplitterDrag {
  int splitter;  // 1 the help pane's, 2 the links'
  int to;        // where the mouse goes
  enum End { kRelease, kEscape, kCaptureLost } end;
  int height;  // the dragged pane's height afterwards
};

TEST(TKPPropertyGridSplitters, OnlyTheInvertedBarMovesUntilRelease) {
  // 300 high with one link: the help pane from 242, the links from 214 (their bottom limit 239).
  const SplitterDrag cases[] = {
      {1, 299, SplitterDrag::kRelease, 18},         {1, 100, SplitterDrag::kRelease, 300 - 102},
      {1, 100, SplitterDrag::kEscape, 58},          {1, 100, SplitterDrag::kCaptureLost, 58},
      {2, 299, SplitterDrag::kRelease, 18},         {2, 0, SplitterDrag::kRelease, 239 - 47},
      {2, 0, SplitterDrag::kEscape, 25},
  };
  for (const SplitterDrag& c : cases) {
    SCOPED_TRACE(testing::Message() << "splitter " << c.splitter << " to " << c.to << " end " << c.end);
    GridHost h;
    h.grid.AddLink(L"Reset");
    const CRect viewBefore = ViewRectInGrid(h.grid);
    const DWORD clip = WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    ASSERT_EQ(h.grid.GetStyle() & clip, clip);
    const int start = c.splitter == 1 ? h.grid.GetHelpRect().top - 2 : h.grid.GetLinkRect().top - 2;
    ASSERT_EQ(h.grid.HitTest(CPoint(10, start)), c.splitter);

    h.grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, start));
    EXPECT_EQ(h.grid.GetDraggedSplitter(), c.splitter);
    EXPECT_EQ(::GetCapture(), h.grid.GetSafeHwnd());
    EXPECT_EQ(h.grid.GetStyle() & clip, 0u) << "the bar is drawn over the rows";
    EXPECT_EQ(h.grid.GetTrackRect(), CRect(0, start, 300, start + 3));

    h.grid.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, c.to));
    const int limit = c.splitter == 1 ? 300 : 239;
    const int top = std::max(45, std::min(c.to, limit - 20));
    EXPECT_EQ(h.grid.GetTrackRect(), CRect(0, top, 300, top + 3));
    EXPECT_EQ(ViewRectInGrid(h.grid), viewBefore) << "nothing is laid out while dragging";
    EXPECT_EQ(h.grid.GetHelpHeight(), 58);
    EXPECT_EQ(h.grid.GetLinkHeight(), 25);

    if (c.end == SplitterDrag::kRelease) h.grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, c.to));
    if (c.end == SplitterDrag::kEscape) h.grid.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    if (c.end == SplitterDrag::kCaptureLost) ::ReleaseCapture();
    EXPECT_EQ(c.splitter == 1 ? h.grid.GetHelpHeight() : h.grid.GetLinkHeight(), c.height);
    EXPECT_EQ(c.splitter == 1 ? h.grid.GetLinkHeight() : h.grid.GetHelpHeight(), c.splitter == 1 ? 25 : 58);
    EXPECT_EQ(h.grid.GetDraggedSplitter(), 0);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_TRUE(h.grid.GetTrackRect().IsRectEmpty());
    EXPECT_EQ(h.grid.GetStyle() & clip, clip) << "the clip styles come back";
    // The rows end 3 pixels above the links, which end 3 above the help pane.
    EXPECT_EQ(ViewRectInGrid(h.grid).bottom, h.grid.GetLinkRect().top - 3);
    EXPECT_EQ(h.grid.GetLinkRect().bottom, h.grid.GetHelpRect().top - 3);
  }
}

TEST(TKPPropertyGridSplitters, TheBarInvertsWithTheButtonFaceAndTwiceRestores) {
  GridHost h;
  const int start = h.grid.GetHelpRect().top - 2;
  h.grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, start));
  h.grid.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 100));
  uitest::DibCanvas canvas(300, 300, RGB(0, 0, 0));
  h.grid.DrawTrackSplitter(CDC::FromHandle(canvas.Dc()));
  const COLORREF face = CTKPColorTable::Get().GetColor(COLOR_BTNFACE);
  for (int y : {100, 102}) EXPECT_EQ(canvas.Pixel(150, y), face) << y;
  EXPECT_EQ(canvas.Pixel(0, 101), face);
  EXPECT_EQ(canvas.Pixel(299, 101), face);
  for (int y : {99, 103, start}) EXPECT_EQ(canvas.Pixel(150, y), RGB(0, 0, 0)) << y;
  h.grid.DrawTrackSplitter(CDC::FromHandle(canvas.Dc()));
  EXPECT_EQ(canvas.Pixel(150, 101), RGB(0, 0, 0)) << "inverted back";
  h.grid.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
}

}  // namespace

namespace {

// Shift+Tab from one of the grid's stops, and where the keyboard lands.
TEST(TKPPropertyGridFocus, ShiftTabGoesBackTheWayTabCame) {
  enum From { kFirstLink, kEdit, kButton, kRows, kNextControl };
  enum Lands { kTheEdit, kTheButton, kTheRows, kTheLastLink, kTheOtherControl };
  struct Case {
    const char* name;
    From from;
    int selected;  // 0 the category, 1 Name (an edit), 2 Path (an edit and a button), 3 Last
    bool throughRows, links, otherControl;
    Lands lands;
    int selectedAfter;
  } cases[] = {
      {"link to the value's edit", kFirstLink, 1, false, true, false, kTheEdit, 1},
      {"link to the value's button", kFirstLink, 2, false, true, false, kTheButton, 2},
      {"link to the rows when the row has no value", kFirstLink, 0, false, true, false, kTheRows, 0},
      {"link to the last row's value", kFirstLink, 1, true, true, false, kTheEdit, 3},
      {"edit to the rows", kEdit, 1, true, true, true, kTheRows, 1},
      {"button to its edit", kButton, 2, true, true, true, kTheEdit, 2},
      {"rows to the row before's button", kRows, 3, true, false, false, kTheButton, 2},
      {"rows of the first row out of the grid", kRows, 0, true, false, true, kTheOtherControl, 0},
      {"rows out of the grid", kRows, 2, false, true, true, kTheOtherControl, 2},
      {"rows round to the last link", kRows, 1, false, true, false, kTheLastLink, 1},
      {"next control to the value's edit", kNextControl, 1, false, false, true, kTheEdit, 1},
      {"next control to the last link", kNextControl, 1, false, true, true, kTheLastLink, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridHost h;
    h.category->Expand();
    CTKPPropertyGridItem* path = h.category->AddChildItem(new CTKPPropertyGridItem(L"Path", L"C:\\"));
    path->SetFlags(pgiHasEdit | pgiHasExpandButton);
    h.category->AddChildItem(new CTKPPropertyGridItem(L"Last", L"z"));
    CTKPPropertyGridItem* const rows[] = {h.category, h.name, path, h.category->GetChilds().GetAt(h.category->GetChilds().GetCount() - 1)};
    CTKPPropertyGridView* view = h.grid.GetGridView();
    h.grid.SetTabThroughRows(c.throughRows);
    if (c.links) {
      h.grid.AddLink(L"Reset");
      h.grid.AddLink(L"More");
    }
    CButton other;
    if (c.otherControl)
      other.Create(L"other", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 320, 60, 340), &h.owner, 99);
    view->SetCurSel(h.RowOf(rows[c.selected]));

    {
      ShiftDown shift;
      switch (c.from) {
        case kFirstLink:
          h.grid.FocusLink(0);
          h.grid.SendMessage(WM_KEYDOWN, VK_TAB, 0);
          break;
        case kEdit:
          ASSERT_TRUE(view->EditItem(h.RowOf(rows[c.selected])));
          Press(view->GetInplaceControl(), VK_TAB);
          break;
        case kButton:
          ASSERT_NE(view->GetInplaceButton(), nullptr);
          view->GetInplaceButton()->SetFocus();
          view->GetInplaceButton()->SendMessage(WM_KEYDOWN, VK_TAB, 0);
          break;
        case kRows:
          view->SetFocus();
          Press(view, VK_TAB);
          break;
        case kNextControl:
          other.SetFocus();
          h.grid.SetFocus();
          break;
      }
    }

    HWND focus = ::GetFocus();
    EXPECT_EQ(view->GetSelectedItem(), rows[c.selectedAfter]);
    switch (c.lands) {
      case kTheEdit:
        ASSERT_NE(view->GetInplaceControl(), nullptr);
        EXPECT_EQ(focus, view->GetInplaceControl()->GetSafeHwnd());
        break;
      case kTheButton:
        ASSERT_NE(view->GetInplaceButton(), nullptr);
        EXPECT_EQ(focus, view->GetInplaceButton()->GetSafeHwnd());
        break;
      case kTheRows:
        EXPECT_EQ(focus, view->GetSafeHwnd());
        EXPECT_EQ(view->GetInplaceControl(), nullptr);
        break;
      case kTheLastLink:
        EXPECT_EQ(focus, h.grid.GetSafeHwnd());
        EXPECT_EQ(h.grid.GetFocusedLink(), 1);
        break;
      case kTheOtherControl: EXPECT_EQ(focus, other.GetSafeHwnd()); break;
    }
    if (other.GetSafeHwnd()) other.DestroyWindow();
  }
}

}  // namespace
