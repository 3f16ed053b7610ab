// The toolkit's splitter: the platform splitter with flat bars in the theme's colours, a
// tracker drawn 4 pixels thick, style flags, and hiding and showing a column or a row.
#pragma once

#include "classlib/Afx.h"
#include "classlib/Splitter.h"
#include "cmdbars/common/ThemeFramework.h"

// Style flags of CTKSplitterWnd::SetSplitterStyle.
enum TKSplitStyle : DWORD {
  TKSPLIT_DOTTRACKER = 1,  // the tracker as a focus rectangle
  TKSPLIT_NOFULLDRAG = 2,  // never resize live
  TKSPLIT_FLATBORDER = 4,  // flat border without a visible edge
  TKSPLIT_NOSIZE = 8,      // the bars cannot be dragged
};

// Face and shadow colours of the splitter by theme kind (0 and 1 system colours, 2 the XP
// scheme's); read again on every refresh.
class CTKSplitterWndTheme : public CTKThemeStyle {
 public:
  explicit CTKSplitterWndTheme(int kind = 0) : m_nKind(kind) { RefreshMetrics(); }
  void RefreshMetrics() override;
  // The XP scheme in force (TKPTHEME_*): a seam for tests.
  static int (*s_pfnScheme)();

  int m_nKind;
  COLORREF m_clrFace = 0;
  COLORREF m_clrShadow = 0;
};

// Makes the splitters' themes: kind 0 (the default, and any unknown kind), 1 or 2.
class CTKSplitterWndThemeFactory : public CTKThemeManagerStyleFactory {
  DECLARE_DYNCREATE(CTKSplitterWndThemeFactory)
 public:
  CTKThemeStyle* CreateTheme() override { return CreateTheme(0); }
  virtual CTKSplitterWndTheme* CreateTheme(int kind);
};

class CTKSplitterWnd : public CSplitterWnd, public CTKThemeStyleHost {
  DECLARE_DYNAMIC(CTKSplitterWnd)
 public:
  CTKSplitterWnd();
  ~CTKSplitterWnd() override;

  void OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect) override;
  void OnInvertTracker(const CRect& rect) override;
  void SetActivePane(int row, int col, CWnd* wnd = nullptr) override;
  void StartTracking(int hit) override;
  void StopTracking(BOOL accept) override;
  void SetSplitCursor(int hit) override;

  virtual void ShowColumn();
  virtual void HideColumn(int column);
  virtual void ShowRow();
  virtual void HideRow(int row);
  // Puts `view` (another child of the splitter) in the pane; the pane's window is hidden and
  // takes the view's id. FALSE when the pane shows it already.
  virtual BOOL SwitchView(int row, int col, CWnd* view);
  // The pane shows a window made of the class, on the old view's document, instead; the old
  // window is hidden with id 0 and returned. Null when the pane holds that class already or
  // the window cannot be made.
  virtual CWnd* ReplaceView(int row, int col, CRuntimeClass* viewClass);
  // The same with a given view (null when the pane shows it already).
  virtual CWnd* ReplaceView(int row, int col, CWnd* view);
  virtual void SetSplitterStyle(DWORD style);
  virtual DWORD GetSplitterStyle() const { return m_dwxStyle; }
  virtual void SetFlatSplitter(BOOL flat);
  virtual void DrawTracker(const CRect& rect, CBrush* brush);

  // The theme the factory supplies (shared by the splitters unless one is given its own).
  CTKSplitterWndTheme& GetTheme();

  int m_nHiddenCol = -1;
  int m_nHiddenRow = -1;
  BOOL m_bFullDrag = FALSE;
  BOOL m_bLockSettings = FALSE;
  BOOL m_bFlatSplit = TRUE;
  DWORD m_dwxStyle = TKSPLIT_NOFULLDRAG;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  static BOOL SystemFullDrag();
  // Applies the tracker's place to the panes at once (full-window dragging).
  void ApplyTrackerNow();
  // Rows and columns are hidden the same way; `columns` picks which.
  void HideLine(bool columns, int line);
  void ShowLine(bool columns);

  BOOL m_bRestoreClip = FALSE;
  CPoint m_ptLastLive{-1, -1};
};
