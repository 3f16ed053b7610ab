/*
 * Draws a progress bar with its percentage and caption written across it. OnPaint turns the
 * control's position into a percentage and builds the text, then Paint draws frame, fill and text
 * in that order, each over the last. FillRight converts the percentage to the fill's right edge.
 */
#include "PercentProgressCtrl.h"

#include "cmdbars/common/ColorValue.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/DrawUtil.h"
#include "cmdbars/common/GlobalData.h"

BEGIN_MESSAGE_MAP(CPercentProgressCtrl, CProgressCtrl)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

int CPercentProgressCtrl::Percent(int pos, int upper) { return upper >= 1 ? pos * 100 / upper : 0; }

// Returns an exclusive right edge: for right 101, 50 percent gives 49 and 100 percent gives 99, so
// the last column inside the frame stays white.
int CPercentProgressCtrl::FillRight(int right, int percent) {
  if (percent < 1 || right - 1 < 1) return 0;
  // The single-precision 0.01 (0.0099999998) widened: the product falls just short of whole pixels.
  const double step = static_cast<double>(0.01f);
  return static_cast<int>(static_cast<double>((right - 1) * percent) * step);
}

void CPercentProgressCtrl::Paint(CDC& dc, const CRect& client, int percent, BOOL gradient, const CString& text) {
  dc.FillSolidRect(&client, RGB(0, 0, 0));
  HGDIOBJ pen = dc.SelectObject(::GetStockObject(BLACK_PEN));
  HGDIOBJ brush = dc.SelectObject(::GetStockObject(WHITE_BRUSH));
  dc.Rectangle(&client);
  dc.SelectObject(pen);
  dc.SelectObject(brush);
  CRect inside(1, 1, client.right - 1, client.bottom - 1);
  dc.FillSolidRect(&inside, RGB(255, 255, 255));
  int right = FillRight(client.right, percent);
  // The fill starts at 1, inside the frame, so an edge of 0 or 1 leaves nothing to draw.
  if (right > 1) {
    CRect fill(1, 1, right, client.bottom - 1);
    if (gradient)
      CTKPDrawUtil::GradientFill(&dc, &fill, RGB(255, 255, 255), RGB(0, 255, 0), TRUE);
    else
      dc.FillSolidRect(&fill, RGB(0, 255, 0));
  }
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  CFont* font = dc.SelectObject(&CTKGlobalData::Get().font);
  CRect area = client;
  dc.DrawText(text, &area, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
  dc.SelectObject(font);
}

void CPercentProgressCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  int lower = 0, upper = 0;
  GetRange(lower, upper);
  // Integer division drops the fraction: position 1 of 3 shows 33, and an upper limit below 1
  // shows 0.
  int percent = Percent(GetPos(), upper);
  CString text = m_strPrefix;
  text += std::to_wstring(percent).c_str();
  text += L"% ";
  text += GetWindowText();
  // Drawn off-screen over a black background and copied to the screen at the end.
  CTKPGradientColor black;
  black.SetStandardValue(RGB(0, 0, 0));
  CTKMemDC memory(&dc, client, black);
  // Paint's coordinates start at zero. The memory surface is declared after dc, so it is destroyed
  // first, while dc is still valid.
  if (memory.IsValid()) Paint(memory, CRect(0, 0, client.Width(), client.Height()), percent, m_bGradient, text);
}
