// A progress bar that writes its percentage (and its own text) over a white-to-green fill.
#pragma once
#include "classlib/Afx.h"

class CPercentProgressCtrl : public CProgressCtrl {
 public:
  CString m_strPrefix;    // drawn before the percentage
  BOOL m_bGradient = TRUE;  // white to green; FALSE: solid green

  // pos * 100 / upper, 0 when upper is below 1.
  static int Percent(int pos, int upper);
  // The fill's right edge (exclusive) for a client right edge: (right - 1) * percent * 0.01f,
  // truncated, so a full bar ends a pixel short of the white area.
  static int FillRight(int right, int percent);
  // The whole face: black frame, white inside, the fill, and prefix + percent + "% " + text.
  static void Paint(CDC& dc, const CRect& client, int percent, BOOL gradient, const CString& text);

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()
};
