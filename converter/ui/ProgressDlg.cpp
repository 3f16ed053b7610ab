/*
 * Runs a modeless wait box with a label, a progress bar and a Stop button, whose painting is
 * forced at once because its thread may not return to the message loop for a while. Show and Hide
 * set m_bShown, and a timer uses that flag to hide a box that became visible in some other way.
 * Stop either raises m_bStopRequested, in a batch run, or sends WM_PROGRESS_STOP to the owner.
 */
#include "ProgressDlg.h"

#include <commctrl.h>

#include "BufferedPaint.h"
#include "DialogKeys.h"
#include "DialogTemplateBuffer.h"
#include "cmdbars/common/DrawUtil.h"
#include "cmdbars/common/GlobalData.h"

namespace {
const UINT_PTR kShownCheckTimer = 1;

// The template is a static, built on the first call, so the pointer handed to CreateIndirect
// refers to a buffer that stays alive.
const CDialogTemplateBuffer& ProgressTemplate() {
  static const CDialogTemplateBuffer buffer(
      L"Please wait while current process finish....", 295, 84,
      {
          {L"msctls_progress32", L"", IDC_PROGRESS_BAR, WS_BORDER, 7, 44, 281, 12},
          {L"BUTTON", L"Stop", IDC_PROGRESS_STOP, BS_PUSHBUTTON | WS_TABSTOP, 113, 62, 75, 15},
          {L"STATIC", L"", IDC_PROGRESS_LABEL, SS_LEFT, 7, 7, 281, 33},
      },
      WS_POPUP | WS_CAPTION | DS_CENTER);
  return buffer;
}

}  // namespace

// --- the label ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CProgressLabel, CStatic)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CProgressLabel::Paint(CDC& dc, const CRect& rect, const CString& text) {
  dc.FillSolidRect(&rect, RGB(255, 254, 239));
  dc.SetBkMode(TRANSPARENT);
  CFont* old = dc.SelectObject(&CTKGlobalData::Get().fontStatus);
  CRect area = rect;
  dc.DrawText(text, &area, DT_WORDBREAK | DT_NOPREFIX | DT_LEFT | DT_TOP);
  // The status font is shared through the global data, so the old font goes back into the DC
  // before it is released.
  dc.SelectObject(old);
}

void CProgressLabel::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  CString text;
  GetWindowText(text);
  PaintBuffered(dc, client, [&](CDC& memory, const CRect& r) { Paint(memory, r, text); });
}

// --- the dialog -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CProgressDlg, CDialog)
  ON_BN_CLICKED(IDC_PROGRESS_STOP, OnStop)
  ON_WM_TIMER()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CProgressDlg::CProgressDlg() = default;

BOOL CProgressDlg::CreateHidden(CWnd* owner) {
  // OnInitDialog runs inside this call, when m_pOwner is still null. The template lacks
  // WS_VISIBLE, so the box starts hidden.
  if (!CreateIndirect(ProgressTemplate().Get(), owner)) return FALSE;
  m_pOwner = owner;
  return TRUE;
}

BOOL CProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_label.SubclassDlgItem(IDC_PROGRESS_LABEL, this);
  m_bar.SubclassDlgItem(IDC_PROGRESS_BAR, this);
  m_bar.SetRange(0, 100);
  SetTimer(kShownCheckTimer, 500, nullptr);
  return TRUE;
}

namespace {
// The box shows while the thread waits on the engine, which takes no paint messages: what it
// shows is drawn here and now, frame and children, else it stays a black rectangle.
void PaintNow(CWnd& box, UINT extra = 0) {
  box.RedrawWindow(nullptr, nullptr, extra | RDW_ALLCHILDREN | RDW_UPDATENOW);
}
}  // namespace

void CProgressDlg::Show() {
  m_bar.SetPos(0);
  // Set before the window appears, so that the shown check never finds a visible box without the
  // flag.
  m_bShown = TRUE;
  ShowWindow(SW_SHOWNORMAL);
  PaintNow(*this, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

void CProgressDlg::Hide() {
  m_bar.SetPos(100);
  ShowWindow(SW_HIDE);
  m_bShown = FALSE;
}

void CProgressDlg::SetProgress(int percent) {
  m_bar.SetPos(percent);
  // What another window uncovered meanwhile is drawn with the bar.
  if (IsWindowVisible()) PaintNow(*this);
}

void CProgressDlg::OnTimer(UINT_PTR id) {
  // Whatever else showed it, only the frame's Show keeps it up.
  if (id == kShownCheckTimer && IsWindowVisible() && !m_bShown) ShowWindow(SW_HIDE);
}

void CProgressDlg::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  m_label.SetWindowText(L"Please wait...");
  m_label.Invalidate(TRUE);
}

void CProgressDlg::OnStop() {
  // In a batch run the flag is only left for the run to see; otherwise SendMessage returns after
  // the owner has handled the stop.
  if (m_bBatchRun == 1) {
    m_bStopRequested = 1;
    return;
  }
  if (m_pOwner) m_pOwner->SendMessage(WM_PROGRESS_STOP, 0, 0);
}

BOOL CProgressDlg::PreTranslateMessage(MSG* msg) {
  if (IsDialogKey(GetSafeHwnd(), msg, VK_RETURN) || IsDialogKey(GetSafeHwnd(), msg, VK_ESCAPE)) {
    // Never the dialog's OK or Cancel: outside a batch run nothing happens, in one it asks to stop.
    if (m_bBatchRun != 1) return TRUE;
    m_bStopRequested = 1;
    return FALSE;
  }
  return CDialog::PreTranslateMessage(msg);
}

// Each fill covers all but a one-pixel edge of the one before: for a client 100 wide, black spans
// 0 to 100, yellow 1 to 99 and the gradient 2 to 98. Equal start and end colours give the solid
// frames.
void CProgressDlg::PaintBackground(CDC& dc, const CRect& client) {
  CRect r = client;
  CTKPDrawUtil::GradientFill(&dc, &r, RGB(0, 0, 0), RGB(0, 0, 0), FALSE);
  r.DeflateRect(1, 1);
  CTKPDrawUtil::GradientFill(&dc, &r, RGB(255, 255, 0), RGB(255, 255, 0), FALSE);
  r.DeflateRect(1, 1);
  CTKPDrawUtil::GradientFill(&dc, &r, RGB(255, 255, 255), RGB(255, 254, 239), FALSE);
}

void CProgressDlg::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  PaintBuffered(dc, client, [](CDC& memory, const CRect& r) { PaintBackground(memory, r); });
}
