/*
 * Runs the saving step: it starts a run, shows its progress and brings it to an end.
 * OnStepActivate resets what the last run left, names a new log and starts the run through the
 * main frame. The engine's reports then arrive as window messages, which OnSavingStepData turns
 * into panel texts, bar positions and log lines. A run ends either with the completion report,
 * through ShowFinished, or by an abort, through FinishAbort. The flags m_bStopping and
 * m_bRunFinished are shared by these paths: once either is set, later reports are dropped.
 */
#include "SavingStepView.h"

#include <shellapi.h>

#include "EngineRecords.h"
#include "MainFrame.h"
#include "PipelineText.h"

using namespace pipeline;

namespace {
const int kLogLinkIcon = 5;
// The hint's place: right of the toggle button, above the task panel.
const int kHintLeft = 360, kHintTop = 10, kPanelTop = 30;
}  // namespace

const wchar_t C3MorvaSaveNsfToPst::kHint[] =
    L"<-You can speed up the saving process by hiding the progress - View software help for more details.";
const wchar_t C3MorvaSaveNsfToPst::kAborted[] =
    L"Process aborted by user, click next button to convert another Mailbox or click exit to close the software.";
const wchar_t C3MorvaSaveNsfToPst::kStopQuestion[] = L"Are you sure you want to stop the saving process ?";
const wchar_t C3MorvaSaveNsfToPst::kComplete[] =
    L"Saving Complete , Click Next button to convert another file or click Exit to close the software";
const wchar_t C3MorvaSaveNsfToPst::kIncomplete[] =
    L"Saving Incomplete , Click Next button to convert another file or click Exit to close the software";
const wchar_t C3MorvaSaveNsfToPst::kSomeError[] =
    L"Some error occurred while saving the converted GroupWise mailboxes, please see the log file for details";

BEGIN_MESSAGE_MAP(CAutoRefreshEdit, CEdit)
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

void CAutoRefreshEdit::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  // The base class scrolls first, so that the repaint asked for next shows the new position.
  CEdit::OnVScroll(code, pos, bar);
  Invalidate();
}

BOOL CAutoRefreshEdit::OnMouseWheel(UINT flags, short delta, CPoint point) {
  BOOL done = CEdit::OnMouseWheel(flags, delta, point);
  Invalidate();
  return done;
}

IMPLEMENT_DYNCREATE(C3MorvaSaveNsfToPst, CMorvaCommonBaseView)

BEGIN_MESSAGE_MAP(C3MorvaSaveNsfToPst, CMorvaCommonBaseView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_CTLCOLOR()
  ON_BN_CLICKED(IDC_TOGGLE_PROGRESS, OnToggleProgress)
  ON_MESSAGE(WM_SAVING_STEP_DATA, OnSavingStepData)
  ON_MESSAGE(pipeline::WM_SAVING_LOG_LINE, OnSavingLogLine)
  ON_MESSAGE(WM_SAVING_STEP_FLAG, OnSavingStepFlag)
  ON_MESSAGE(WM_SAVING_FINISH_ABORT, OnFinishAbort)
  ON_MESSAGE(WM_TASKPANEL_NOTIFY, OnTaskPanelNotify)
END_MESSAGE_MAP()

int C3MorvaSaveNsfToPst::OnCreate(LPCREATESTRUCT create) {
  // Returning -1 from WM_CREATE makes Windows give up the window.
  if (CMorvaCommonBaseView::OnCreate(create) == -1) return -1;
  m_brWhite.CreateSolidBrush(RGB(255, 255, 255));
  m_btnToggleProgress.Create(L"Hide Progress", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 40), this,
                             IDC_TOGGLE_PROGRESS);
  m_btnToggleProgress.SetXButtonStyle(TKBS_OFFICEXP, FALSE);
  m_btnToggleProgress.SetFaceColor(RGB(193, 210, 238));
  m_btnToggleProgress.SetButtonFont(BoldFont());
  m_progressEmail.Create(WS_CHILD | WS_VISIBLE | PBS_SMOOTH, CRect(0, 0, 0, 0), this, IDC_PROGRESS_EMAIL);
  m_progressFolder.Create(WS_CHILD | WS_VISIBLE | PBS_SMOOTH, CRect(0, 0, 0, 0), this, IDC_PROGRESS_FOLDER);
  for (CPercentProgressCtrl* bar : {&m_progressEmail, &m_progressFolder}) {
    // With this range SetPos takes plain percentages.
    bar->SetRange(0, 100);
    bar->SetWindowText(L"");
  }
  if (!m_taskPanel.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP,
                          CRect(0, 0, 0, 0), this, IDC_SAVING_PANEL))
    return 0;
  m_taskPanel.SetOwner(this);
  m_taskPanel.SetTheme(4);
  m_taskPanel.SetGroupsExpandable(FALSE);  // the details group stays open
  m_taskPanel.SetAnimation(0);
  CTKPTaskPanelGroup* group = m_taskPanel.AddGroup(ID_LOG_FILE_LINK, -1);
  if (group) {
    group->m_rcMarginsOuter = CRect(0, 10, 0, 0);  // room above the group
    group->SetCaption(L"Migration process details");
    // The item pointers are kept because every later text changes these lines in place;
    // StatusText, FolderText and ItemText read the captions back.
    m_pStatusItem = group->AddTextItem(L"");
    m_pFolderItem = group->AddTextItem(L"Saving Folder:");
    m_pItemItem = group->AddTextItem(L"Saving Item:");
    m_pLogFileLink = group->AddLinkItem(ID_LOG_FILE_LINK, kLogLinkIcon);
    if (m_pLogFileLink) m_pLogFileLink->SetCaption(L"Log File");
  }
  m_screenLog.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                         ES_AUTOHSCROLL | ES_WANTRETURN | ES_NOHIDESEL,
                     CRect(0, 0, 0, 0), this, IDC_SAVE_LOG);
  m_screenLog.SetFont(StandardFont());
  return 0;
}

void C3MorvaSaveNsfToPst::OnInitialUpdate() {
  CMorvaCommonBaseView::OnInitialUpdate();
  m_nActiveStep = 3;
}

void C3MorvaSaveNsfToPst::OnSize(UINT type, int cx, int cy) {
  CMorvaCommonBaseView::OnSize(type, cx, cy);
  // WM_SIZE can arrive while OnCreate is still at work. The log window is made last, so its handle
  // shows that creation got to the end.
  if (!m_screenLog.GetSafeHwnd()) return;
  // 250 pixels stay free on the left and 50 on the right: a client width of 1000 gives controls
  // from 250 to 950.
  const int width = cx - 300;
  m_btnToggleProgress.MoveWindow(250, 5, 100, 25);
  m_progressEmail.MoveWindow(250, cy - 130, width, 20);
  m_progressFolder.MoveWindow(250, cy - 90, width, 20);
  if (m_taskPanel.GetSafeHwnd()) m_taskPanel.MoveWindow(250, kPanelTop, width, 140);
  // The log starts where the panel ends (30 + 140 = 170) and stops 20 pixels above the first bar:
  // at a client height of 700 it is 380 high and ends at 550, with the bars at 570 and 610.
  m_screenLog.MoveWindow(250, 170, width, cy - 320);
}

void C3MorvaSaveNsfToPst::DrawStep(CDC* dc, const CRect& /*client*/) {
  dc->SetTextColor(RGB(255, 0, 0));
  dc->SelectObject(BoldFont());
  dc->TextOut(kHintLeft, kHintTop, kHint, static_cast<int>(wcslen(kHint)));
}

HBRUSH C3MorvaSaveNsfToPst::OnCtlColor(CDC* dc, CWnd* wnd, UINT type) {
  // A read-only edit asks for its colours as a static control, hence CTLCOLOR_STATIC for the log.
  // Windows paints with the returned brush after this call, so it is a member made once in
  // OnCreate and not a local.
  if ((type == CTLCOLOR_STATIC || type == CTLCOLOR_MSGBOX) && wnd && wnd->GetDlgCtrlID() == IDC_SAVE_LOG) {
    dc->SetBkMode(TRANSPARENT);
    dc->SetBkColor(RGB(255, 255, 255));
    return static_cast<HBRUSH>(m_brWhite.GetSafeHandle());
  }
  return CMorvaCommonBaseView::OnCtlColor(dc, wnd, type);
}

// Sets one panel line and shows it at once. A null item is passed over. While the caller holds the
// panel's redraw lock no layout is done here, and the caller must call Reposition itself after
// unlocking.
void C3MorvaSaveNsfToPst::SetItemText(CTKPTaskPanelGroupItem* item, const std::wstring& text) {
  if (!item) return;
  item->SetCaption(text.c_str());
  // The lines change in place. A line that grows the group (the status line, empty at first)
  // would otherwise start the group's slide, which shows the lines below it in its place until
  // the slide ends: the abort notice would not be seen.
  if (m_taskPanel.GetSafeHwnd() && m_taskPanel.GetLockCount() == 0) m_taskPanel.Reposition(FALSE);
  item->RedrawPanel();
}

std::wstring C3MorvaSaveNsfToPst::StatusText() const {
  return m_pStatusItem ? m_pStatusItem->GetCaption().GetString() : std::wstring();
}

std::wstring C3MorvaSaveNsfToPst::FolderText() const {
  return m_pFolderItem ? m_pFolderItem->GetCaption().GetString() : std::wstring();
}

std::wstring C3MorvaSaveNsfToPst::ItemText() const {
  return m_pItemItem ? m_pItemItem->GetCaption().GetString() : std::wstring();
}

void C3MorvaSaveNsfToPst::ShowBars(bool show) {
  for (CPercentProgressCtrl* bar : {&m_progressEmail, &m_progressFolder}) bar->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

LRESULT C3MorvaSaveNsfToPst::OnStepActivate(WPARAM, LPARAM) {
  CMainFrame* frame = MainFrame();
  if (!frame) return 1;
  // Rearmed for each run: FinishAbort shows its message box once per run.
  m_bAbortNoticePending = true;
  m_bShowProgress = 1;
  m_btnToggleProgress.SetWindowText(L"Hide Progress");
  m_progressEmail.m_bGradient = m_progressFolder.m_bGradient = TRUE;
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  // Beside the program, whatever the working folder; the file comes with the first line.
  m_log.Begin(GetModuleFolder(), now);
  m_strLogFilePath = m_log.Path();
  SetItemText(m_pLogFileLink, L"Log File : " + m_strLogFilePath);
  SetItemText(m_pStatusItem, L"");
  m_screenText.clear();
  m_screenLog.SetWindowText(L"");
  m_bAbortRequested = 0;
  m_bStopping = false;
  m_bRunFinished = false;
  m_bTargetRefused = false;
  // The bars stay hidden until the target reports that it is ready.
  ShowBars(false);
  for (CPercentProgressCtrl* bar : {&m_progressEmail, &m_progressFolder}) {
    bar->m_strPrefix.Empty();
    bar->SetPos(0);
  }
  ShowStopButton();
  HideNextButton();
  HideBackButton();
  HideExitButton();
  m_taskPanel.ShowWindow(SW_HIDE);
  m_taskPanel.ShowWindow(SW_SHOW);
  SetItemText(m_pFolderItem, L"Saving Folder:");
  SetItemText(m_pItemItem, L"Saving Item:");
  SetItemText(m_pStatusItem, L"Initializing  saving please wait....");
  // This comes last: a report handled while m_bRunFinished or m_bStopping was still set from the
  // previous run would be dropped.
  frame->StartRun();
  return 1;
}

void C3MorvaSaveNsfToPst::AppendLogLine(const std::wstring& line) {
  // The file is written before the clock starts, so the tick counts below hold screen work only.
  m_log.Append(line);
  // While the progress is hidden the file still gets every line; the screen keeps its text.
  if (!m_bShowProgress) return;
  LARGE_INTEGER start, end;
  ::QueryPerformanceCounter(&start);
  CSavingLog::AddToScreen(m_screenText, line);
  // The whole text is set again for each line, so the limit kept by AddToScreen also bounds the
  // cost of a line.
  m_screenLog.SetWindowText(m_screenText.c_str());
  // Setting the text puts the edit back at its top. The scroll to the end is posted, so it happens
  // once the message queue is served.
  m_screenLog.PostMessage(WM_VSCROLL, SB_BOTTOM, 0);
  ::QueryPerformanceCounter(&end);
  // The same span goes into both counts: m_screenTicks gathers all timed screen work,
  // m_screenLogTicks just the log's share. After 10 ms on the panel and 4 ms on the log they stand
  // for 14 ms and 4 ms.
  m_screenTicks += end.QuadPart - start.QuadPart;
  m_screenLogTicks += end.QuadPart - start.QuadPart;
}

namespace {
double TicksToSeconds(long long ticks) {
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);
  // With a frequency of 10,000,000 ticks a second, 25,000,000 ticks give 2.5 seconds.
  return static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}
}  // namespace

double C3MorvaSaveNsfToPst::ScreenSeconds() const { return TicksToSeconds(m_screenTicks); }

double C3MorvaSaveNsfToPst::ScreenLogSeconds() const { return TicksToSeconds(m_screenLogTicks); }

void C3MorvaSaveNsfToPst::ShowEndOfRunButtons() {
  // Next shows before Stop goes: the keyboard that Stop had passes to Next, not to the panel.
  ShowNextButton();
  ShowExitButton();
  HideStopButton();
}

void C3MorvaSaveNsfToPst::ShowFinished() {
  ShowEndOfRunButtons();
  // Set before EndRun, so that a report handled while the run is being closed is already ignored.
  // It also lets OnNext and OnBack through.
  m_bRunFinished = true;
  if (CMainFrame* frame = MainFrame()) frame->EndRun();
}

// Handles one report of the engine. The answer is 1 to carry on and 0 once the run is finished,
// stopping or asked to abort. The type behind pair->data depends on the code: a text for a refused
// target, a CItemSavedRecord for a saved item.
LRESULT C3MorvaSaveNsfToPst::OnSavingStepData(WPARAM wParam, LPARAM) {
  const auto* pair = reinterpret_cast<const CStepData*>(wParam);
  if (!pair) return 1;
  CMainFrame* frame = MainFrame();
  if (!frame) return 1;
  CMigrationDriver& d = frame->Driver();
  // A stopped run takes nothing more: the engine may still be sending the item it had in hand
  // while it is being closed, and that item is neither logged nor waited on.
  if (m_bRunFinished || m_bStopping) return 0;
  switch (pair->code) {
    case ENG_REP_TARGET_READY:
      SetItemText(m_pStatusItem, L"Login successfull ....");
      AppendLogLine(L"Login successfull ....");
      ShowBars(true);
      break;
    case ENG_REP_TARGET_FAILED: {
      ShowBars(false);
      SetItemText(m_pStatusItem, L"Login fail....");
      AppendLogLine(L"Login fail....");
      const wchar_t* why = static_cast<const wchar_t*>(pair->data);
      if (why && *why) {
        // The destination was refused: nothing was written, the run did not complete.
        m_bTargetRefused = true;
        AppendLogLine(why);
      }
      // Just the buttons change here. m_bRunFinished stays false, so a completion report that
      // follows is still handled and ends the run; until then OnNext and OnBack do nothing while
      // the frame counts saving as active.
      ShowEndOfRunButtons();
      break;
    }
    case ENG_REP_ITEM_SAVED: {
      const auto& r = *static_cast<const CItemSavedRecord*>(pair->data);
      const int n = static_cast<int>(d.m_arrFolderPaths.size());
      const int i = d.m_nFolderIndex;
      // An index outside the list gives an empty folder name instead of a read past the end.
      const std::wstring folder = i >= 0 && i < n ? d.m_arrFolderPaths[static_cast<size_t>(i)] : std::wstring();
      wchar_t status[160], item[64];
      swprintf(status, 160,
               L"Current Progress - (Saving Folder %d of %d)  - (Saving Email %d  ) - Current folder Name : - ", i + 1,
               n, r.itemNumber);
      swprintf(item, 64, L"   Saving Email %d ", r.itemNumber);
      LARGE_INTEGER start, end;
      ::QueryPerformanceCounter(&start);
      // Hidden progress skips the panel, but the log file and the bars below are still brought up
      // to date.
      if (m_bShowProgress) {
        // One layout of the panel for the three lines.
        m_taskPanel.LockRedraw(TRUE);
        SetItemText(m_pStatusItem, status + folder);
        SetItemText(m_pFolderItem, L"Saving Folder:" + folder);
        SetItemText(m_pItemItem, item);
        m_taskPanel.LockRedraw(FALSE);
        // SetItemText left the layout out while the panel was locked, so it is made up for here,
        // after the unlock.
        m_taskPanel.Reposition(FALSE);
        m_taskPanel.Invalidate(FALSE);
      }
      ::QueryPerformanceCounter(&end);
      m_screenTicks += end.QuadPart - start.QuadPart;
      // AppendLogLine times its own screen work. The clock is therefore stopped before it and
      // restarted after it, or that time would be counted twice.
      AppendLogLine(item);
      ::QueryPerformanceCounter(&start);
      // The folder in hand counts as done: index 2 of 8 folders gives (2 + 1) * 100 / 8 = 37, and
      // the last folder shows 100 from its first item. An empty list gives 0 and avoids a division
      // by zero.
      m_progressFolder.SetPos(n > 0 ? (i + 1) * 100 / n : 0);
      m_progressFolder.m_strPrefix = (L"Saving Folder : " + folder + L" Total Progress : ").c_str();
      m_progressEmail.SetPos(r.percent);
      m_progressEmail.m_strPrefix = (std::wstring(item) + L" Total Progress : ").c_str();
      m_progressEmail.Invalidate(FALSE);
      m_progressFolder.Invalidate(FALSE);
      ::QueryPerformanceCounter(&end);
      m_screenTicks += end.QuadPart - start.QuadPart;
      break;
    }
    case SAVE_STATUS_COMPLETE: {
      ShowBars(false);
      // In source mode 2 a refused target does not settle the outcome; what the run left unsaved
      // decides, as for a run without a refusal.
      if (m_bTargetRefused && d.m_nSourceMode != 2) {
        // Nothing was written: the refusal stays on screen, and the log says the run did not complete.
        AppendLogLine(L"Saving Incomplete: nothing was written");
      } else {
        const std::wstring missing = d.WhatTheRunLeftUnsaved();
        // A run that left anything unsaved never says it completed, on screen or in the log.
        SetItemText(m_pStatusItem, missing.empty() ? kComplete : kIncomplete);
        // Three outcomes are possible: nothing missing and no failures leaves this line blank;
        // nothing missing but some failures shows kComplete above with the error notice here;
        // anything missing shows kIncomplete with the notice.
        SetItemText(m_pFolderItem, missing.empty() && !d.RunHadFailures() ? L"" : kSomeError);
        SetItemText(m_pItemItem, L"");
        AppendLogLine(missing.empty() ? L"Saving Complete" : L"Saving Incomplete: " + missing);
      }
      ShowFinished();
      break;
    }
    case SAVE_STATUS_ERROR:
      // An error report does not end the run: the buttons stay as they are and later reports are
      // still taken.
      ShowBars(false);
      SetItemText(m_pStatusItem, L"Some error occoured while saving  ");
      AppendLogLine(L"Some error occoured while saving");
      break;
    default:
      break;
  }
  // Tested after the switch, so the report that meets the request is still shown and logged before
  // the run ends.
  if (m_bAbortRequested) {
    // The engine waits for this answer: the run is ended and the notice shown once it has it.
    PostMessage(WM_SAVING_FINISH_ABORT);
    return 0;
  }
  return 1;
}

LRESULT C3MorvaSaveNsfToPst::OnFinishAbort(WPARAM, LPARAM) {
  // The message was posted and may be served late. If a new run has started meanwhile,
  // OnStepActivate has cleared the request and nothing is aborted.
  if (m_bAbortRequested) FinishAbort();
  return 0;
}

// Can run twice for one abort, straight from OnStop and again from a posted
// WM_SAVING_FINISH_ABORT. m_bRunFinished keeps the run from being ended twice, and
// m_bAbortNoticePending keeps the notice from showing twice.
void C3MorvaSaveNsfToPst::FinishAbort() {
  ShowBars(false);
  SetItemText(m_pStatusItem, kAborted);
  if (!m_bRunFinished) {
    ShowFinished();
  }
  if (m_bAbortNoticePending) {
    // Cleared before the box opens: the box serves messages, and a posted abort handled meanwhile
    // would open a second one.
    m_bAbortNoticePending = false;
    AfxMessageBox(kAborted, MB_OK);
  }
  // The Stop button that had the keyboard is gone.
  const HWND focus = ::GetFocus();
  // The keyboard is moved only when nothing, the view itself or the Stop button has it; a control
  // the operator has gone to keeps it.
  if (IsWindowVisible() && (!focus || focus == m_hWnd || focus == m_btnStop.GetSafeHwnd())) PassKeyboardToAControl();
}

LRESULT C3MorvaSaveNsfToPst::OnSavingLogLine(WPARAM wParam, LPARAM) {
  // The call copies the text into a string of its own, so the sender's buffer need last only until
  // the answer. Unlike reports, log lines are still taken after a stop.
  if (wParam) AppendLogLine(reinterpret_cast<const wchar_t*>(wParam));
  return 1;
}

LRESULT C3MorvaSaveNsfToPst::OnSavingStepFlag(WPARAM, LPARAM) {
  // Just notes the request. The next report that OnSavingStepData handles is answered with 0 and
  // posts the message that ends the run.
  m_bAbortRequested = 1;
  return 1;
}

void C3MorvaSaveNsfToPst::OnStop() {
  CMainFrame* frame = MainFrame();
  // Only a run in progress can be stopped: a finished run's log is left as it is.
  if (!frame || !frame->IsSavingActive() || m_bRunFinished) return;
  if (AfxMessageBox(kStopQuestion, MB_YESNO) != IDYES) return;
  m_bAbortRequested = 1;
  SetItemText(m_pStatusItem, kAborted);
  // Prevents a second press while the run is being stopped; OnNext enables the button again.
  m_btnStop.EnableWindow(FALSE);
  // The engine is stopped now, not at its next report: one that is busy or silent would
  // otherwise keep the run going.
  m_bStopping = true;
  frame->StopRun();
  FinishAbort();
}

void C3MorvaSaveNsfToPst::OnToggleProgress() {
  // Lines logged while the progress is hidden are not added to the screen when it is shown again;
  // they are in the file alone.
  m_bShowProgress = m_bShowProgress ? 0 : 1;
  m_btnToggleProgress.SetWindowText(m_bShowProgress ? L"Hide Progress" : L"Show Progress");
  m_progressEmail.m_bGradient = m_progressFolder.m_bGradient = m_bShowProgress ? TRUE : FALSE;
  m_progressEmail.Invalidate(FALSE);
  m_progressFolder.Invalidate(FALSE);
}

LRESULT C3MorvaSaveNsfToPst::OnTaskPanelNotify(WPARAM wParam, LPARAM lParam) {
  auto* item = reinterpret_cast<CTKPTaskPanelItem*>(lParam);
  if (wParam == TPN_ITEMCLICK && item && item->GetID() == ID_LOG_FILE_LINK) OpenLogFile();
  return 0;
}

// The path is set by OnStepActivate, but the file exists only after the first logged line.
void C3MorvaSaveNsfToPst::OpenLogFile() {
  ::ShellExecuteW(GetSafeHwnd(), L"open", m_strLogFilePath.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

BOOL C3MorvaSaveNsfToPst::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
    CMainFrame* frame = MainFrame();
    if (frame && frame->IsSavingActive()) {
      PressStop();
      // TRUE ends the handling of the key, so while saving is active Enter acts as Stop whichever
      // control has the keyboard, and that control does not receive it.
      return TRUE;
    }
  }
  return CMorvaCommonBaseView::PreTranslateMessage(msg);
}

void C3MorvaSaveNsfToPst::OnNext() {
  CMainFrame* frame = MainFrame();
  // A finished run may be left even if the frame still counts saving as active; a running one must
  // be stopped first.
  if (!frame || (frame->IsSavingActive() && !m_bRunFinished)) return;
  frame->FinishStoppedEngine();
  CMigrationDriver& d = frame->Driver();
  // The watch is disarmed first, so it is no longer on when the engine is shut down on purpose.
  d.DisarmEngineWatch();
  d.m_engine.ShutdownEngine();
  // The writer's own window, when it has one, goes with the run.
  d.m_exporter.CloseEngineWindowByTitle();
  frame->GoToNextStep(-1);
  d.m_bFilterCancelled = false;
  d.m_bShowFilterDialog = true;
  // Undoes the disabling in OnStop, so that the next run can be stopped too.
  m_btnStop.EnableWindow(TRUE);
}

void C3MorvaSaveNsfToPst::OnBack() {
  CMainFrame* frame = MainFrame();
  if (!frame || (frame->IsSavingActive() && !m_bRunFinished)) return;
  // Kind 2 names its target step outright; for the others the frame works out which step comes
  // before saving.
  if (frame->m_nRunKind == 2)
    frame->GoToNextStep(STEP_SOURCE);
  else
    frame->GoToPreviousStep(STEP_SAVING);
}

void C3MorvaSaveNsfToPst::OnExit() {
  // WM_CLOSE is sent to the frame instead of destroying it, so the frame's own close handling runs
  // as it does for its close box.
  if (CMainFrame* frame = MainFrame()) frame->SendMessage(WM_CLOSE);
}
