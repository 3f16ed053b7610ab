// Step 4: the run itself. It starts the run when it becomes current, shows what the pipeline
// reports (login, folder and item progress, completion, errors, a stop) in its task panel,
// its two progress bars and the screen log, lets the operator stop the run or hide the
// progress, and writes every log line of the run into the run's own log file.
#pragma once
#include <string>

#include "PercentProgressCtrl.h"
#include "SavingLog.h"
#include "StepBaseView.h"
#include "cmdbars/taskpanel/TaskPanel.h"

namespace pipeline {
class CMigrationDriver;
}

// The screen log: a read-only edit that repaints itself whole when it scrolls, so the white
// background its parent gives it is drawn again.
class CAutoRefreshEdit : public CEdit {
 protected:
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  DECLARE_MESSAGE_MAP()
};

class C3MorvaSaveNsfToPst : public CMorvaCommonBaseView {
  DECLARE_DYNCREATE(C3MorvaSaveNsfToPst)

 public:
  static const wchar_t kHint[];
  static const wchar_t kAborted[];
  static const wchar_t kStopQuestion[];
  static const wchar_t kComplete[];
  static const wchar_t kIncomplete[];
  static const wchar_t kSomeError[];

  void OnInitialUpdate() override;
  void OnNext() override;
  void OnBack() override;
  void OnExit() override;
  void OnStop() override;
  LRESULT OnStepActivate(WPARAM, LPARAM) override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // Writes a line to the run's log file and, while the progress shows, to the screen log.
  void AppendLogLine(const std::wstring& line);
  const std::wstring& LogPath() const { return m_log.Path(); }
  // The tail of the log lines as the screen log shows it (kept while the progress is hidden).
  const std::wstring& ScreenLog() const { return m_screenText; }
  std::wstring StatusText() const;
  std::wstring FolderText() const;
  std::wstring ItemText() const;
  bool RunFinished() const { return m_bRunFinished; }
  bool AbortRequested() const { return m_bAbortRequested != 0; }
  bool ShowsProgress() const { return m_bShowProgress != 0; }
  // Time spent bringing the screen up to date: in all, and of it the screen log's.
  double ScreenSeconds() const;
  double ScreenLogSeconds() const;

  CPercentProgressCtrl m_progressEmail, m_progressFolder;
  CTKPTaskPanel m_taskPanel;
  CAutoRefreshEdit m_screenLog;
  CTKButton m_btnToggleProgress;
  CTKPTaskPanelGroupItem* m_pStatusItem = nullptr;
  CTKPTaskPanelGroupItem* m_pFolderItem = nullptr;
  CTKPTaskPanelGroupItem* m_pItemItem = nullptr;
  CTKPTaskPanelGroupItem* m_pLogFileLink = nullptr;

 protected:
  void DrawStep(CDC* dc, const CRect& client) override;
  int OnCreate(LPCREATESTRUCT create);
  void OnSize(UINT type, int cx, int cy);
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);
  void OnToggleProgress();
  LRESULT OnSavingStepData(WPARAM wParam, LPARAM);
  LRESULT OnSavingLogLine(WPARAM wParam, LPARAM);
  LRESULT OnSavingStepFlag(WPARAM, LPARAM);
  LRESULT OnFinishAbort(WPARAM, LPARAM);
  LRESULT OnTaskPanelNotify(WPARAM wParam, LPARAM lParam);
  // The log-file link: the run's log in the system's viewer for text files.
  void OpenLogFile();
  DECLARE_MESSAGE_MAP()

 private:
  void SetItemText(CTKPTaskPanelGroupItem* item, const std::wstring& text);
  void ShowBars(bool show);
  // The run is over (done, refused or stopped): Stop goes, Next and Exit come.
  void ShowFinished();
  void ShowEndOfRunButtons();
  // Ends the run at the operator's request; the saving step says so once.
  void FinishAbort();

  BYTE m_bShowProgress = 1;
  int m_bAbortRequested = 0;
  bool m_bAbortNoticePending = false;
  // The operator's Stop is ending the engine: what it still sends is not taken.
  bool m_bStopping = false;
  bool m_bRunFinished = false;
  // The destination was refused: nothing was written, the run did not complete.
  bool m_bTargetRefused = false;
  std::wstring m_strLogFilePath;
  CSavingLog m_log;
  CBrush m_brWhite;
  std::wstring m_screenText;
  long long m_screenTicks = 0, m_screenLogTicks = 0;
};
