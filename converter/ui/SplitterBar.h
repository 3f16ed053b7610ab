// A bar that holds two panes side by side (vertical split) or one over the other (horizontal
// split) and lets the operator drag the boundary; the left pane keeps its width and the bottom
// pane its height as the bar is resized, and both are kept in the profile for the next start.
#pragma once
#include "classlib/Afx.h"

enum SplitterStyle : DWORD { SPLIT_VERTICAL = 0x1, SPLIT_HORIZONTAL = 0x2 };

class CSplitterBar : public CStatic {
 public:
  CSplitterBar();
  ~CSplitterBar() override;
  // Makes the bar (an empty static) and the parent of both panes; style carries the split.
  BOOL Create(DWORD style, CWnd* parent, CWnd* first, CWnd* second, UINT id, const RECT& rect, int firstMin,
              int secondMin);
  void ShowSecondPane();
  void HideSecondPane();
  BOOL PreTranslateMessage(MSG* msg) override;

  // Where things are, for the operator tests.
  const CRect& LeftRect() const { return m_rcLeft; }
  const CRect& RightRect() const { return m_rcRight; }
  const CRect& TopRect() const { return m_rcTop; }
  const CRect& BottomRect() const { return m_rcBottom; }
  const CRect& VertBar() const { return m_rcVertBar; }
  const CRect& HorzBar() const { return m_rcHorzBar; }
  bool Dragging() const { return m_bVertDragging || m_bHorzDragging; }

  static const int kBarWidth = 5;

 protected:
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  void OnSize(UINT type, int cx, int cy);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnDestroy();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  // What the panes report goes on to the window they were made for.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  DECLARE_MESSAGE_MAP()

 private:
  void AttachVertical(CWnd* left, CWnd* right, int minLeft, int minRight);
  void AttachHorizontal(CWnd* top, CWnd* bottom, int minTop, int minBottom);
  void LayoutVertical(int x);
  void LayoutHorizontal(int y);
  // The left pane's width or the bottom pane's height kept in the profile (200 at first, and
  // instead of a size that would collapse the pane).
  int SavedPaneSize(bool vertical) const;
  int CollapsedBelow(bool vertical) const;
  // Notes that the panes show, at their remembered sizes, on the screen.
  void NoteShownSizes();
  int ClampX(int x) const;
  int ClampY(int y) const;
  void DrawBand(bool vertical);
  void EndDrag(bool vertical);

  CWnd *m_pPaneLeft = nullptr, *m_pPaneRight = nullptr, *m_pPaneTop = nullptr, *m_pPaneBottom = nullptr;
  int m_nMinLeft = 0, m_nMinRight = 0, m_nMinTop = 0, m_nMinBottom = 0;
  int m_nBarWidth = kBarWidth;
  int m_nId = 0;
  int m_nLeftWidth = 0, m_nBottomHeight = 0;
  CRect m_rcLeft, m_rcRight, m_rcTop, m_rcBottom;
  CRect m_rcVertBar, m_rcHorzBar;
  CRect m_rcVertTracker, m_rcHorzTracker;
  BOOL m_bHorizontal = FALSE, m_bVertical = FALSE;
  BOOL m_bVertPressed = FALSE, m_bVertDragging = FALSE, m_bHorzPressed = FALSE, m_bHorzDragging = FALSE;
  BOOL m_bBottomHidden = FALSE;
  // Whether the remembered sizes were ever shown: only those are written to the profile.
  BOOL m_bLeftWidthShown = FALSE, m_bBottomHeightShown = FALSE;
  CPoint m_ptVertLast, m_ptHorzLast;
  HWND m_hWndVertFocus = nullptr, m_hWndHorzFocus = nullptr;
  HBRUSH m_brBar = nullptr;
};

// The profile sections the positions are kept in ("splt\init_v" or "splt\init_h", then the id).
std::wstring SplitterSection(bool vertical, int id);
