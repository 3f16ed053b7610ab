// The wait window shown while the engine works (folders being listed, a batch list's mailbox
// being opened): a painted label, a progress bar and Stop. Only the main frame's Show makes it
// visible; Return and Escape never close it.
#pragma once
#include "classlib/Afx.h"

#include "PercentProgressCtrl.h"

// Sent to the owner by Stop outside a batch run: stop what is running.
const UINT WM_PROGRESS_STOP = WM_USER + 104;

enum ProgressDialogId : unsigned {
  IDC_PROGRESS_BAR = 1002,
  IDC_PROGRESS_STOP = 1003,
  IDC_PROGRESS_LABEL = 1004,
};

class CProgressLabel : public CStatic {
 public:
  // Its face: a warm white fill and the window text, word-wrapped, in the status font.
  static void Paint(CDC& dc, const CRect& rect, const CString& text);

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()
};

class CProgressDlg : public CDialog {
 public:
  CProgressDlg();
  // Modeless and hidden, owned by the frame.
  BOOL CreateHidden(CWnd* owner);
  void Show();
  void Hide();
  void SetProgress(int percent);
  // The dialog's face: a black frame, a yellow one inside it and a white-to-cream gradient.
  static void PaintBackground(CDC& dc, const CRect& client);

  BYTE m_bBatchRun = 0;
  BYTE m_bStopRequested = 0;
  CProgressLabel m_label;
  CPercentProgressCtrl m_bar;
  CWnd* m_pOwner = nullptr;
  BOOL m_bShown = FALSE;

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnOK() override {}
  void OnCancel() override {}
  void OnStop();
  void OnTimer(UINT_PTR id);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void OnShowWindow(BOOL show, UINT status);
  DECLARE_MESSAGE_MAP()
};
