/*
 * Divides its client area between two panes and lets the mouse drag the gap between them. Create
 * takes over the panes as children, and attaching reads the saved size and lays them out. A drag
 * only moves an inverted band; the panes move when the button is released. The remembered size is
 * kept apart from the rectangles laid out, so squeezing the window does not change it by itself.
 * It goes back to the profile on destruction, provided the pane was shown at that size.
 */
#include "SplitterBar.h"

#include "ForwardToWindow.h"

namespace {
const int kDefaultPaneSize = 200;
}

// Reading and writing both build the section name here, so they agree: a vertical bar with id 7
// uses "splt\init_v7".
std::wstring SplitterSection(bool vertical, int id) {
  return (vertical ? L"splt\\init_v" : L"splt\\init_h") + std::to_wstring(id);
}

BEGIN_MESSAGE_MAP(CSplitterBar, CStatic)
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_DESTROY()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSplitterBar::CSplitterBar() : m_brBar(::CreateSolidBrush(RGB(172, 192, 205))) {}

CSplitterBar::~CSplitterBar() {
  if (m_brBar) ::DeleteObject(m_brBar);
}

BOOL CSplitterBar::PreCreateWindow(CREATESTRUCTW& cs) {
  // Without SS_NOTIFY a static lets the mouse through to the window beneath, and no drag could
  // start.
  cs.style |= SS_NOTIFY;
  return CStatic::PreCreateWindow(cs);
}

BOOL CSplitterBar::Create(DWORD style, CWnd* parent, CWnd* first, CWnd* second, UINT id, const RECT& rect,
                          int firstMin, int secondMin) {
  // The id names the profile section, so it must be set before attaching reads the saved size.
  m_nId = static_cast<int>(id);
  if (!CStatic::Create(L"", style | SS_NOTIFY, rect, parent, id)) return FALSE;
  for (CWnd* pane : {first, second}) {
    if (!pane || !pane->GetSafeHwnd()) continue;
    // From here on the panes are positioned in the bar's client coordinates.
    pane->SetParent(this);
    // What a pane tells its owner still reaches the window it was made for.
    pane->SetOwner(parent);
  }
  m_nMinLeft = m_nMinTop = firstMin;
  m_nMinRight = m_nMinBottom = secondMin;
  // The split flags share the style bits of SS_CENTER and SS_RIGHT, which, given singly, only
  // align text, and the bar has none.
  if (style & SPLIT_VERTICAL) AttachVertical(first, second, firstMin, secondMin);
  if (style & SPLIT_HORIZONTAL) AttachHorizontal(first, second, firstMin, secondMin);
  return TRUE;
}

// x lies inside the gap. With a bar width of 5 and x = 202 the left pane ends at 200 and the right
// one starts at 205. The hit rectangle runs from 197 to 207, but the panes take the mouse over
// their own parts.
void CSplitterBar::LayoutVertical(int x) {
  CRect client;
  GetClientRect(&client);
  const int w = m_nBarWidth;
  m_rcVertBar.SetRect(x - w, client.top, x + w, client.bottom);
  if (m_pPaneLeft && m_pPaneLeft->GetSafeHwnd()) {
    m_rcLeft.SetRect(client.left, client.top, x - w / 2, client.bottom);
    m_pPaneLeft->MoveWindow(&m_rcLeft, TRUE);
  }
  if (m_pPaneRight && m_pPaneRight->GetSafeHwnd()) {
    m_rcRight.SetRect(m_rcLeft.right + w, client.top, client.right, client.bottom);
    m_pPaneRight->MoveWindow(&m_rcRight, TRUE);
  }
}

// The bottom pane is worked out first and the top one follows from it: y = 298 starts the bottom
// at 300 and ends the top at 295.
void CSplitterBar::LayoutHorizontal(int y) {
  CRect client;
  GetClientRect(&client);
  const int w = m_nBarWidth;
  m_rcHorzBar.SetRect(0, y - w, client.right, y + w);
  m_rcBottom.SetRect(client.left, y + w / 2, client.right, client.bottom);
  if (m_pPaneBottom && m_pPaneBottom->GetSafeHwnd()) m_pPaneBottom->MoveWindow(&m_rcBottom, TRUE);
  if (m_pPaneTop && m_pPaneTop->GetSafeHwnd()) {
    m_rcTop.SetRect(client.left, client.top, client.right, m_rcBottom.top - w);
    m_pPaneTop->MoveWindow(&m_rcTop, TRUE);
  }
}

namespace {
// The upper limit first, then the lower: the lower wins when the two cross.
int Clamp(int value, int low, int high) {
  if (value > high) value = high;
  if (value < low) value = low;
  return value;
}
}  // namespace

int CSplitterBar::ClampX(int x) const {
  CRect client;
  GetClientRect(&client);
  // In a bar 60 wide with both minimums 50 the limits cross (50 and 10), and the result is 50: the
  // left pane's minimum wins.
  return Clamp(x, client.left + m_nMinLeft, client.right - m_nMinRight);
}

int CSplitterBar::ClampY(int y) const {
  CRect client;
  GetClientRect(&client);
  return Clamp(y, client.top + m_nMinTop, client.bottom - m_nMinBottom);
}

int CSplitterBar::SavedPaneSize(bool vertical) const {
  CWinApp* app = AfxGetApp();
  int size = app ? static_cast<int>(app->GetProfileInt(SplitterSection(vertical, m_nId).c_str(),
                                                       vertical ? L"VertSplitPos" : L"HorizSplitPos",
                                                       kDefaultPaneSize))
                 : kDefaultPaneSize;
  // A size that leaves the pane a sliver (as a bar closed before it was ever shown once wrote)
  // would hide it until the operator found the bar: the pane starts at its usual size instead.
  return size < CollapsedBelow(vertical) ? kDefaultPaneSize : size;
}

// The left and bottom panes are the ones whose size is saved, so their minimums count. With a
// minimum of 50, a saved 99 is replaced by 200 and 100 is kept.
int CSplitterBar::CollapsedBelow(bool vertical) const { return 2 * (vertical ? m_nMinLeft : m_nMinBottom); }

void CSplitterBar::NoteShownSizes() {
  // Only a size the operator has seen the pane at is worth keeping: a bar laid out inside a
  // step that never showed (squeezed to its limits) must not write that squeeze.
  if (!IsWindowVisible()) return;
  // The widths are equal only when the layout did not have to clamp, so a squeezed pane does not
  // set the flag.
  if (m_bVertical && !m_rcLeft.IsRectEmpty() && m_rcLeft.Width() == m_nLeftWidth) m_bLeftWidthShown = TRUE;
  if (m_bHorizontal && !m_bBottomHidden && !m_rcBottom.IsRectEmpty() && m_rcBottom.Height() == m_nBottomHeight)
    m_bBottomHeightShown = TRUE;
}

void CSplitterBar::AttachVertical(CWnd* left, CWnd* right, int minLeft, int minRight) {
  m_pPaneLeft = left;
  m_pPaneRight = right;
  // The minimums must be in place before SavedPaneSize tests the saved size against them.
  m_nMinLeft = minLeft;
  m_nMinRight = minRight;
  m_bVertical = TRUE;
  m_bHorizontal = FALSE;
  // The width the operator left it at last time.
  int p = SavedPaneSize(true);
  CRect client;
  GetClientRect(&client);
  // LayoutVertical sets m_rcLeft only if the left pane has a window; otherwise this value still
  // tells the right pane where to start.
  m_rcLeft.SetRect(client.left, client.top, p, client.bottom);
  // Half the bar is added because LayoutVertical takes it off again: 200 becomes x = 202 and the
  // pane is 200 wide.
  LayoutVertical(p + m_nBarWidth / 2);
  m_nLeftWidth = m_rcLeft.Width();
}

void CSplitterBar::AttachHorizontal(CWnd* top, CWnd* bottom, int minTop, int minBottom) {
  m_pPaneTop = top;
  m_pPaneBottom = bottom;
  m_nMinTop = minTop;
  m_nMinBottom = minBottom;
  m_bHorizontal = TRUE;
  m_bVertical = FALSE;
  int h = SavedPaneSize(false);
  m_nBottomHeight = h;
  CRect client;
  GetClientRect(&client);
  if (!m_bBottomHidden)
    LayoutHorizontal(client.bottom - m_nBarWidth / 2 - h);
  else if (m_pPaneTop)
    m_pPaneTop->MoveWindow(&client, TRUE);
}

void CSplitterBar::ShowSecondPane() {
  if (!m_bHorizontal) return;
  m_bBottomHidden = FALSE;
  // Hiding leaves m_rcBottom alone, so the pane returns at the height it was last laid out with.
  if (!m_rcBottom.IsRectEmpty()) m_nBottomHeight = m_rcBottom.Height();
  CRect client;
  GetClientRect(&client);
  LayoutHorizontal(client.bottom - m_nBarWidth / 2 - m_nBottomHeight);
  if (m_pPaneBottom) m_pPaneBottom->ShowWindow(SW_SHOW);
  NoteShownSizes();
}

void CSplitterBar::HideSecondPane() {
  if (!m_bHorizontal || !m_pPaneBottom || m_bBottomHidden) return;
  m_bBottomHidden = TRUE;
  // With an empty rectangle no point hits the bar, so no drag can start while the top pane fills
  // the client area.
  m_rcHorzBar.SetRectEmpty();
  m_pPaneBottom->ShowWindow(SW_HIDE);
  CRect client;
  GetClientRect(&client);
  if (m_pPaneTop) m_pPaneTop->MoveWindow(&client, TRUE);
}

void CSplitterBar::OnSize(UINT type, int cx, int cy) {
  CStatic::OnSize(type, cx, cy);
  if (m_bHorizontal) {
    if (m_bBottomHidden) {
      if (m_pPaneTop) m_pPaneTop->MoveWindow(0, 0, cx, cy, TRUE);
      return;
    }
    // The remembered height comes back when the bar grows again: the clamped one is not kept.
    LayoutHorizontal(ClampY(cy - m_nBarWidth / 2 - m_nBottomHeight));
  }
  // With a remembered 200, a bar 200 wide and a right minimum of 50, x = 202 is clamped to 150 and
  // the pane gets 148. m_nLeftWidth stays 200, so widening the bar restores it.
  if (m_bVertical) LayoutVertical(ClampX(m_nLeftWidth + m_nBarWidth / 2));
  NoteShownSizes();
}

// The tracker is the bar's window rectangle in screen coordinates, shifted by the distance
// dragged. Adding the bar's position from the last layout gives the band, so that position must
// not change while a band is showing.
void CSplitterBar::DrawBand(bool vertical) {
  CWnd* parent = GetParent();
  if (!parent) return;
  CRect parentWindow;
  parent->GetWindowRect(&parentWindow);
  CRect band;
  const int w = m_nBarWidth;
  if (vertical) {
    const CRect& t = m_rcVertTracker;
    band.SetRect(t.left + m_rcVertBar.left + w, t.top, t.left + m_rcVertBar.left + 2 * w, t.bottom);
  } else {
    const CRect& t = m_rcHorzTracker;
    // For y = 298 the hit rectangle starts at 293, and the band covers 295 to 300, exactly the
    // gap.
    band.SetRect(t.left, t.top + m_rcHorzBar.top + w / 2, t.right, t.top + m_rcHorzBar.top + w / 2 + w);
  }
  // A window DC has its origin at the window's top left corner, so the screen coordinates are made
  // relative to it.
  band.OffsetRect(-parentWindow.left, -parentWindow.top);
  // Drawn twice it restores the screen.
  HDC dc = ::GetWindowDC(parent->GetSafeHwnd());
  HGDIOBJ old = ::SelectObject(dc, m_brBar);
  ::PatBlt(dc, band.left, band.top, band.Width(), band.Height(), PATINVERT);
  ::SelectObject(dc, old);
  ::ReleaseDC(parent->GetSafeHwnd(), dc);
}

void CSplitterBar::OnLButtonDown(UINT flags, CPoint point) {
  if (m_bVertical && m_rcVertBar.PtInRect(point)) {
    GetWindowRect(&m_rcVertTracker);
    m_ptVertLast = CPoint(point.x, 0);
    m_bVertDragging = TRUE;
    DrawBand(true);
    // Capture keeps the moves and the release coming here when the mouse leaves the bar.
    SetCapture();
    // The bar takes the focus so that Escape passes through its PreTranslateMessage; EndDrag hands
    // it back to the window saved here.
    m_hWndVertFocus = ::GetFocus();
    SetFocus();
    ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
    m_bVertPressed = TRUE;
  } else if (m_bHorizontal && m_rcHorzBar.PtInRect(point)) {
    GetWindowRect(&m_rcHorzTracker);
    m_ptHorzLast = CPoint(0, point.y);
    m_bHorzDragging = TRUE;
    DrawBand(false);
    SetCapture();
    m_hWndHorzFocus = ::GetFocus();
    SetFocus();
    ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENS));
    m_bHorzPressed = TRUE;
  }
  CStatic::OnLButtonDown(flags, point);
}

void CSplitterBar::OnMouseMove(UINT flags, CPoint point) {
  if (m_bVertical && m_rcVertBar.PtInRect(point)) ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
  if (m_bHorizontal && m_rcHorzBar.PtInRect(point)) ::SetCursor(::LoadCursorW(nullptr, IDC_SIZENS));
  if (m_bVertDragging) {
    // The first call wipes the band at its old place and the second draws it at the new one. Moves
    // are measured between clamped positions: from 202 with the mouse at 10 and a left minimum of
    // 50, the band shifts by -152.
    DrawBand(true);
    int x = ClampX(point.x);
    m_rcVertTracker.OffsetRect(x - m_ptVertLast.x, 0);
    DrawBand(true);
    m_ptVertLast.x = x;
  }
  if (m_bHorzDragging) {
    DrawBand(false);
    int y = ClampY(point.y);
    m_rcHorzTracker.OffsetRect(0, y - m_ptHorzLast.y);
    DrawBand(false);
    m_ptHorzLast.y = y;
  }
  CStatic::OnMouseMove(flags, point);
}

void CSplitterBar::OnLButtonUp(UINT flags, CPoint point) {
  if (m_bVertDragging && m_bVertPressed) {
    int x = ClampX(point.x);
    // The band must be wiped before the layout, which changes the m_rcVertBar that DrawBand uses;
    // the other way round, the second drawing would miss the first.
    DrawBand(true);
    LayoutVertical(x);
    // The pane's width is stored, not the drop position: a drop at 302 stores 300, and OnSize adds
    // the 2 again.
    m_nLeftWidth = m_rcLeft.Width();
    m_bLeftWidthShown = TRUE;  // where the operator put it
    m_bVertDragging = m_bVertPressed = FALSE;
    ::ReleaseCapture();
  }
  if (m_bHorzDragging && m_bHorzPressed) {
    int y = ClampY(point.y);
    DrawBand(false);
    LayoutHorizontal(y);
    m_nBottomHeight = m_rcBottom.Height();
    m_bBottomHeightShown = TRUE;
    m_bHorzDragging = m_bHorzPressed = FALSE;
    ::ReleaseCapture();
  }
  CStatic::OnLButtonUp(flags, point);
}

// Wipes the band without a new layout, so the panes and the remembered size stay as before the
// drag.
void CSplitterBar::EndDrag(bool vertical) {
  DrawBand(vertical);
  ::ReleaseCapture();
  HWND focus = vertical ? m_hWndVertFocus : m_hWndHorzFocus;
  // The window that had the focus may have been destroyed during the drag.
  if (focus && ::IsWindow(focus)) ::SetFocus(focus);
  (vertical ? m_bVertDragging : m_bHorzDragging) = FALSE;
  (vertical ? m_bVertPressed : m_bHorzPressed) = FALSE;
}

BOOL CSplitterBar::PreTranslateMessage(MSG* msg) {
  // Escape ends a drag where it began: the panes stay as they were.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
    if (m_bVertDragging) EndDrag(true);
    if (m_bHorzDragging) EndDrag(false);
  }
  // Escape is not swallowed: the base class still gets the key after the drag has ended.
  return CStatic::PreTranslateMessage(msg);
}

void CSplitterBar::OnDestroy() {
  CStatic::OnDestroy();
  CWinApp* app = AfxGetApp();
  if (!app) return;
  // The sizes the panes were last shown at (a window squeezed since then leaves them as they were).
  if (m_bLeftWidthShown)
    app->WriteProfileInt(SplitterSection(true, m_nId).c_str(), L"VertSplitPos", m_nLeftWidth);
  if (m_bBottomHeightShown)
    app->WriteProfileInt(SplitterSection(false, m_nId).c_str(), L"HorizSplitPos", m_nBottomHeight);
}

BOOL CSplitterBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Controls send their commands to their parent window, which is the bar since Create; the base
  // class handles only what ForwardCommand reports as not taken.
  return ForwardCommand(GetParent(), wParam, lParam) ? TRUE : CStatic::OnCommand(wParam, lParam);
}

BOOL CSplitterBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return ForwardNotify(GetParent(), wParam, lParam, result) ? TRUE : CStatic::OnNotify(wParam, lParam, result);
}
