/*
 * Extends the platform's splitter with theme colours, its own drag tracker, live resizing,
 * exchange of panes, and hiding of one row and one column at a time. The base class finds a pane
 * by its child-window id, so panes are exchanged, hidden and shown by renumbering ids and then
 * calling RecalcLayout. A hidden line is parked just past the visible ones, in the ids and in the
 * row or column sizes alike, and ShowLine depends on finding it there. Dragging goes from
 * WindowProc through the base class, which moves the tracker, to ApplyTrackerNow when full
 * dragging is on.
 */
#include "cmdbars/additions/SplitterWnd.h"

#include "classlib/View.h"
#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/GlobalData.h"

IMPLEMENT_DYNAMIC(CTKSplitterWnd, CSplitterWnd)
IMPLEMENT_DYNCREATE(CTKSplitterWndThemeFactory, CTKThemeManagerStyleFactory)

namespace {
int CurrentScheme() { return CTKPColorTable::Get().GetSystemTheme(); }
}  // namespace

// A replaceable function pointer, so the source of the colour scheme can be exchanged without
// touching RefreshMetrics.
int (*CTKSplitterWndTheme::s_pfnScheme)() = CurrentScheme;

// Kinds other than 1 and 2 become 0. Each call allocates a new theme, which passes to the caller.
CTKSplitterWndTheme* CTKSplitterWndThemeFactory::CreateTheme(int kind) {
  return new CTKSplitterWndTheme(kind == 1 || kind == 2 ? kind : 0);
}

// The colours from the table are set first and stay in place for kinds other than 2, when theme
// colours are disabled, or when the scheme is none of the three below.
void CTKSplitterWndTheme::RefreshMetrics() {
  m_clrFace = CTKPColorTable::Get().GetColor(COLOR_BTNFACE);
  m_clrShadow = CTKPColorTable::Get().GetColor(COLOR_BTNSHADOW);
  if (m_nKind != 2 || CTKPColorTable::Get().IsThemeColorsDisabled()) return;
  switch (s_pfnScheme()) {
    case TKPTHEME_BLUE: m_clrFace = RGB(216, 231, 252); m_clrShadow = RGB(158, 190, 245); break;
    case TKPTHEME_OLIVE: m_clrFace = RGB(226, 231, 191); m_clrShadow = RGB(171, 192, 138); break;
    case TKPTHEME_SILVER: m_clrFace = RGB(223, 223, 234); m_clrShadow = RGB(177, 176, 195); break;
    default: break;
  }
}

CTKSplitterWnd::CTKSplitterWnd() : CTKThemeStyleHost(RUNTIME_CLASS(CTKSplitterWndThemeFactory)) {
  m_cxSplitter = m_cySplitter = 6;
  m_cxSplitterGap = m_cySplitterGap = 6;
  m_bFullDrag = SystemFullDrag();
}

CTKSplitterWnd::~CTKSplitterWnd() = default;

// Gives a usable theme in every case. Splitters whose host has no theme, or one of another type,
// share the single static fallback, so a change to it shows in all of them.
CTKSplitterWndTheme& CTKSplitterWnd::GetTheme() {
  static CTKSplitterWndTheme fallback;
  auto* theme = dynamic_cast<CTKSplitterWndTheme*>(CTKThemeStyleHost::GetTheme());
  return theme ? *theme : fallback;
}

BOOL CTKSplitterWnd::SystemFullDrag() {
  // Stays FALSE if the query fails, which selects the tracker instead of live resizing.
  BOOL full = FALSE;
  SystemParametersInfoW(SPI_GETDRAGFULLWINDOWS, 0, &full, 0);
  return full;
}

// A null device context is a request to repaint the area later, not to draw now. Edges are drawn
// as nested one-pixel frames, with r shrunk between them.
void CTKSplitterWnd::OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect) {
  if (!dc) {
    RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
    return;
  }
  CTKSplitterWndTheme& theme = GetTheme();
  COLORREF face = theme.m_clrFace, shadow = theme.m_clrShadow;
  COLORREF light = CTKPColorTable::Get().GetColor(COLOR_BTNHIGHLIGHT);
  COLORREF frame = CTKPColorTable::Get().GetColor(COLOR_WINDOWFRAME);
  CRect r(rect);
  switch (type) {
    case splitBox:
      dc->Draw3dRect(&r, face, m_bFlatSplit ? face : frame);
      r.DeflateRect(1, 1);
      dc->Draw3dRect(&r, light, shadow);
      r.DeflateRect(1, 1);
      dc->FillSolidRect(&r, face);
      break;
    case splitBar:
    case splitIntersection: dc->FillSolidRect(&r, face); break;
    case splitBorder:
      if (!m_bFlatSplit) {
        dc->Draw3dRect(&r, shadow, light);
        r.DeflateRect(1, 1);
        dc->Draw3dRect(&r, frame, face);
      } else if (m_dwxStyle & TKSPLIT_FLATBORDER) {
        dc->Draw3dRect(&r, face, face);
        r.DeflateRect(1, 1);
        dc->Draw3dRect(&r, face, face);
      } else {
        dc->Draw3dRect(&r, face, face);
        r.DeflateRect(1, 1);
        dc->Draw3dRect(&r, shadow, light);
      }
      break;
  }
}

// Drawing inverts the pixels, so a second call with the same rectangle removes the tracker. The
// brush must therefore be the same for both calls.
void CTKSplitterWnd::OnInvertTracker(const CRect& rect) {
  if (m_bFlatSplit) {
    CBrush white;
    white.Attach(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawTracker(rect, &white);
    // The stock brush is only borrowed; detaching it keeps the CBrush destructor from deleting it.
    white.Detach();
  } else {
    DrawTracker(rect, CDC::GetHalftoneBrush());
  }
}

// Does nothing with full dragging, where the panes move instead. The focus rectangle and PATINVERT
// both undo themselves when repeated, so nothing may change the style or rectangle between drawing
// and erasing.
void CTKSplitterWnd::DrawTracker(const CRect& rect, CBrush* brush) {
  if (m_bFullDrag) return;
  CWindowDC dc(this);
  if (m_dwxStyle & TKSPLIT_DOTTRACKER) {
    CRect inside;
    GetInsideRect(inside);
    bool vertical = rect.Height() > rect.Width();
    if (vertical)
      inside.right = rect.right;
    else
      inside.bottom = rect.top;
    dc.DrawFocusRect(&inside);
    return;
  }
  // Narrows the tracker to 4 pixels: an upright bar keeps its right edge, so 100 to 107 becomes
  // 103 to 107, and a level bar keeps its top edge.
  CRect bar(rect);
  if (bar.Height() > bar.Width())
    bar.left = bar.right - 4;
  else
    bar.bottom = bar.top + 4;
  CBrush* old = dc.SelectObject(brush);
  dc.PatBlt(bar.left, bar.top, bar.Width(), bar.Height(), PATINVERT);
  dc.SelectObject(old);
}

void CTKSplitterWnd::StartTracking(int hit) {
  // An inverted tracker must draw over the panes; with full dragging there is none.
  if (!m_bFullDrag && (GetStyle() & WS_CLIPCHILDREN)) {
    // Must precede the base call, which draws the first tracker. The flag records that the styles
    // were taken away, so StopTracking puts them back only then.
    ModifyStyle(WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0);
    m_bRestoreClip = TRUE;
  }
  CSplitterWnd::StartTracking(hit);
}

void CTKSplitterWnd::StopTracking(BOOL accept) {
  // The base class erases the tracker here, so clipping may return only afterwards.
  CSplitterWnd::StopTracking(accept);
  if (m_bRestoreClip) {
    ModifyStyle(0, WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    m_bRestoreClip = FALSE;
  }
}

// Applies the tracker's position as if the bar had been released there. A position equal to the
// last one applied returns early, which spares a layout and full repaint for mouse moves that
// leave the bar in place.
void CTKSplitterWnd::ApplyTrackerNow() {
  CPoint at(m_rectTracker.left, m_rectTracker2.top);
  // Row bars move only vertically, so the other coordinate is fixed at -1 and cannot make the
  // position look new.
  if (m_htTrack >= vSplitterBar1 && m_htTrack <= vSplitterBar15) at = CPoint(-1, m_rectTracker.top);
  if (at == m_ptLastLive) return;
  m_ptLastLive = at;
  if (m_htTrack >= vSplitterBar1 && m_htTrack <= vSplitterBar15) {
    TrackRowSize(m_rectTracker.top, m_htTrack - vSplitterBar1);
  } else if (m_htTrack >= hSplitterBar1 && m_htTrack <= hSplitterBar15) {
    TrackColumnSize(m_rectTracker.left, m_htTrack - hSplitterBar1);
  } else if (m_htTrack >= splitterIntersection1 && m_htTrack <= splitterIntersection225) {
    // Intersections are numbered row by row, 15 to a row: hit 17 is column 2 and row 1.
    int hit = m_htTrack - splitterIntersection1;
    TrackColumnSize(m_rectTracker.left, hit % 15);
    TrackRowSize(m_rectTracker2.top, hit / 15);
  } else {
    return;
  }
  RecalcLayout();
  // Repaints at once, so that the panes keep up with the pointer instead of waiting for the next
  // paint message.
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// Swaps the ids of two existing child windows. The hidden pane keeps the id the new one had, so
// calling again with it swaps them back. Returns FALSE and changes nothing if either is missing or
// both are the same.
BOOL CTKSplitterWnd::SwitchView(int row, int col, CWnd* view) {
  CWnd* old = GetPane(row, col);
  if (!old || !view || old == view) return FALSE;
  int oldId = old->GetDlgCtrlID();
  old->SetDlgCtrlID(view->GetDlgCtrlID());
  view->SetDlgCtrlID(oldId);
  old->ShowWindow(SW_HIDE);
  view->ShowWindow(SW_SHOW);
  RecalcLayout();
  return TRUE;
}

// The view must already be a child of the splitter. The old pane is hidden but not destroyed and
// is returned to the caller; with id 0 it no longer counts as a pane, and clearing that first
// keeps two children from sharing an id.
CWnd* CTKSplitterWnd::ReplaceView(int row, int col, CWnd* view) {
  CWnd* old = GetPane(row, col);
  if (!old || !view || old == view) return nullptr;
  int id = old->GetDlgCtrlID();
  old->SetDlgCtrlID(0);
  old->ShowWindow(SW_HIDE);
  view->SetDlgCtrlID(id);
  view->ShowWindow(SW_SHOW);
  RecalcLayout();
  return old;
}

// Creates the pane from its class. Null is returned on failure but also when the present pane is
// already of that class, so null does not by itself mean an error.
CWnd* CTKSplitterWnd::ReplaceView(int row, int col, CRuntimeClass* viewClass) {
  CWnd* old = GetPane(row, col);
  if (!old || !viewClass || old->IsKindOf(viewClass)) return nullptr;
  auto* pane = dynamic_cast<CWnd*>(viewClass->CreateObject());
  if (!pane) return nullptr;
  CCreateContext context;
  if (auto* oldView = dynamic_cast<CView*>(old)) {
    // Passing on the old view's document and frame lets the new view attach to the same document.
    context.m_pCurrentDoc = oldView->GetDocument();
    context.m_pCurrentFrame = oldView->GetParentFrame();
  }
  int id = old->GetDlgCtrlID();
  CRect rect;
  old->GetWindowRect(&rect);
  // Create expects a child's rectangle in the parent's client coordinates.
  ScreenToClient(&rect);
  // Views delete themselves when their creation fails.
  if (!pane->Create(nullptr, nullptr, WS_CHILD, rect, this, 0, &context)) return nullptr;
  // The ids change only once the new window exists, so a failed creation leaves the old pane in
  // place and visible.
  old->ShowWindow(SW_HIDE);
  old->SetDlgCtrlID(0);
  pane->SetDlgCtrlID(id);
  pane->ShowWindow(SW_SHOW);
  RecalcLayout();
  // Creating a view does not call this by itself. It comes after the layout, so the view starts
  // with its final size.
  if (auto* view = dynamic_cast<CView*>(pane)) view->OnInitialUpdate();
  return old;
}

void CTKSplitterWnd::SetActivePane(int row, int col, CWnd* wnd) {
  // A view becomes the frame's active view; any other window takes the focus.
  CWnd* pane = wnd ? wnd : GetPane(row, col);
  if (!pane) return;
  CFrameWnd* frame = GetParentFrame();
  auto* view = dynamic_cast<CView*>(pane);
  if (frame && view)
    frame->SetActiveView(view);
  else
    pane->SetFocus();
}

// A toolkit cursor that is null falls through to the base class, as do hits outside the boxes and
// bars, such as intersections.
void CTKSplitterWnd::SetSplitCursor(int hit) {
  // The toolkit's own cursors over the bars; the platform's elsewhere.
  CTKGlobalData& global = CTKGlobalData::Get();
  HCURSOR cursor = nullptr;
  if (hit == vSplitterBox || (hit >= vSplitterBar1 && hit <= vSplitterBar15)) cursor = global.hcurSplitV;
  if (hit == hSplitterBox || (hit >= hSplitterBar1 && hit <= hSplitterBar15)) cursor = global.hcurSplitH;
  if (cursor)
    ::SetCursor(cursor);
  else
    CSplitterWnd::SetSplitCursor(hit);
}

// TKSPLIT_NOFULLDRAG beats the system setting; without it the setting is read again. WindowProc
// applies the same rule when settings change.
void CTKSplitterWnd::SetSplitterStyle(DWORD style) {
  m_dwxStyle = style;
  m_bFullDrag = (style & TKSPLIT_NOFULLDRAG) ? FALSE : SystemFullDrag();
}

void CTKSplitterWnd::SetFlatSplitter(BOOL flat) {
  m_bFlatSplit = flat;
  m_cxSplitter = m_cySplitter = m_cxSplitterGap = m_cySplitterGap = flat ? 6 : 7;
  // The sizes take part in the pane layout, so an existing window is laid out again; before
  // creation they are only stored.
  if (GetSafeHwnd()) RecalcLayout();
}

void CTKSplitterWnd::HideColumn(int column) { HideLine(true, column); }
void CTKSplitterWnd::ShowColumn() { ShowLine(true); }
void CTKSplitterWnd::HideRow(int row) { HideLine(false, row); }
void CTKSplitterWnd::ShowRow() { ShowLine(false); }

// With three columns, hiding column 1 gives its panes the ids of column 3, moves column 2 down to
// 1 and sets the count to 2. A line already hidden in the same direction is shown first, and the
// last visible line cannot be hidden.
void CTKSplitterWnd::HideLine(bool columns, int line) {
  int& hidden = columns ? m_nHiddenCol : m_nHiddenRow;
  int& count = columns ? m_nCols : m_nRows;
  int others = columns ? m_nRows : m_nCols;
  if (line < 0 || line >= count || count < 2) return;
  if (hidden == line) return;
  if (hidden >= 0) ShowLine(columns);
  hidden = line;
  int activeRow = -1, activeCol = -1;
  // The activation moves on before the pane disappears, while ids and count still describe the
  // full layout. After the last line it wraps round to the first.
  if (GetActivePane(&activeRow, &activeCol) && (columns ? activeCol : activeRow) == line) {
    int next = line + 1 < count ? line + 1 : 0;
    if (columns)
      SetActivePane(activeRow, next);
    else
      SetActivePane(next, activeCol);
  }
  for (int other = 0; other < others; ++other) {
    int row = columns ? other : line, col = columns ? line : other;
    CWnd* pane = GetPane(row, col);
    pane->ShowWindow(SW_HIDE);
    // Parking the hidden pane on an unused id comes first, so that the following panes can each
    // move down into a free one.
    pane->SetDlgCtrlID(columns ? IdFromRowCol(other, count) : IdFromRowCol(count, other));
    for (int after = line + 1; after < count; ++after) {
      CWnd* moved = columns ? GetPane(other, after) : GetPane(after, other);
      moved->SetDlgCtrlID(columns ? IdFromRowCol(other, after - 1) : IdFromRowCol(after - 1, other));
    }
  }
  CRowColInfo* info = columns ? m_pColInfo : m_pRowInfo;
  CRowColInfo kept = info[line];
  for (int i = line; i + 1 < count; ++i) info[i] = info[i + 1];
  --count;
  info[count] = kept;  // with its ideal size, which the line gets back when it is shown
  RecalcLayout();
}

// Undoes HideLine step by step. The count is raised first, so that it again gives the id under
// which the hidden panes were parked.
void CTKSplitterWnd::ShowLine(bool columns) {
  int& hidden = columns ? m_nHiddenCol : m_nHiddenRow;
  int& count = columns ? m_nCols : m_nRows;
  int others = columns ? m_nRows : m_nCols;
  // Nothing hidden: nothing to show.
  if (hidden < 0) return;
  int oldCount = count++;
  for (int other = 0; other < others; ++other) {
    // Hiding gave it the id just past the last line of the full count.
    CWnd* shown = GetDlgItem(columns ? IdFromRowCol(other, count) : IdFromRowCol(count, other));
    for (int at = oldCount - 1; at >= hidden; --at) {
      CWnd* moved = columns ? GetPane(other, at) : GetPane(at, other);
      moved->SetDlgCtrlID(columns ? IdFromRowCol(other, at + 1) : IdFromRowCol(at + 1, other));
    }
    if (shown) {
      shown->SetDlgCtrlID(columns ? IdFromRowCol(other, hidden) : IdFromRowCol(hidden, other));
      // Shows the pane without activating it, so the active pane stays as it is.
      shown->ShowWindow(SW_SHOWNA);
    }
  }
  CRowColInfo* info = columns ? m_pColInfo : m_pRowInfo;
  CRowColInfo kept = info[oldCount];
  for (int i = oldCount; i > hidden; --i) {
    info[i] = info[i - 1];
    // Lines that move up take their present size as the ideal one, so the layout keeps what is on
    // screen; the returning line keeps the ideal size it was hidden with.
    info[i].nIdealSize = info[i - 1].nCurSize;
  }
  info[hidden] = kept;
  hidden = -1;
  RecalcLayout();
}

// Colours and settings are refreshed before the base class acts, while live resizing comes after
// it, because the base class first has to move the tracker to the new mouse position.
LRESULT CTKSplitterWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE:
      GetTheme().RefreshMetrics();
      // Locked settings keep the present drag mode, but the theme colours are refreshed all the
      // same.
      if (message == WM_SETTINGCHANGE && !m_bLockSettings)
        m_bFullDrag = (m_dwxStyle & TKSPLIT_NOFULLDRAG) ? FALSE : SystemFullDrag();
      break;
    case WM_NCHITTEST:
      // Reporting a border keeps the mouse from producing client-area messages, so no drag can
      // begin.
      if (m_dwxStyle & TKSPLIT_NOSIZE) return HTBORDER;
      break;
    default: break;
  }
  LRESULT result = CSplitterWnd::WindowProc(message, wParam, lParam);
  if (message == WM_LBUTTONUP) Invalidate(TRUE);
  // Live resizing: the panes follow the bar while it is dragged.
  if (message == WM_MOUSEMOVE && m_bTracking && m_bFullDrag) ApplyTrackerNow();
  return result;
}
