/*
 * Runs the step in which the engine lists a mailbox's folders, a selected folder's items and a
 * selected item's preview, and from which the export is started. Activation starts the engine; its
 * records then come back through OnFolderStepData, which fills the panes and ends each phase. The
 * flags m_bEnumerating and m_bListing mark a phase in progress: they block conflicting selections
 * and turn a second end call into a no-op. Previews follow a separate wanted/asked pair, because
 * an answer does not say which item it belongs to. A one-second timer watches for the engine's
 * window and releases whatever still waits once that window is gone.
 */
#include "FolderTreeStepView.h"

#include "FilterDialogs.h"
#include "FolderPaths.h"
#include "MainFrame.h"
#include "PipelineText.h"

using namespace pipeline;

namespace {
const UINT_PTR kEngineTimer = 1;
const UINT kStepIcon = 134;
}  // namespace

const wchar_t C2MorvaFolderTreeView::kHeading[] = L"  Click any folder to view converted emails";

IMPLEMENT_DYNCREATE(C2MorvaFolderTreeView, CMorvaCommonBaseView)

BEGIN_MESSAGE_MAP(C2MorvaFolderTreeView, CMorvaCommonBaseView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_MESSAGE(WM_FOLDER_STEP_DATA, OnFolderStepData)
  ON_MESSAGE(WM_FOLDER_SELECTED, OnFolderSelectedMessage)
  ON_MESSAGE(WM_ITEM_SELECTED, OnItemSelectedMessage)
  ON_MESSAGE(WM_STOP_FOLDER_SCAN, OnStopFolderScan)
  ON_MESSAGE(WM_MAILBOX_ROOT_SELECTED, OnRootSelected)
  ON_MESSAGE(WM_CMD_EXPORT, OnCmdExport)
  ON_MESSAGE(WM_FOCUS_FOLDER_TREE, OnFocusFolderTree)
END_MESSAGE_MAP()

C2MorvaFolderTreeView::C2MorvaFolderTreeView() = default;

C2MorvaFolderTreeView::~C2MorvaFolderTreeView() = default;

int C2MorvaFolderTreeView::OnCreate(LPCREATESTRUCT create) {
  // Returning -1 from WM_CREATE makes the window's creation fail, so the panes are made after the
  // base class has succeeded.
  if (CMorvaCommonBaseView::OnCreate(create) == -1) return -1;
  CreatePanes();
  m_iconStatic.Create(L"", WS_CHILD | WS_VISIBLE | SS_ICON, CRect(250, 5, 282, 37), this);
  // The static control has no picture of its own; when the icon cannot be loaded it stays empty
  // and the step works without it.
  if (HICON icon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kStepIcon)))
    m_iconStatic.SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  return 0;
}

void C2MorvaFolderTreeView::OnInitialUpdate() {
  CMorvaCommonBaseView::OnInitialUpdate();
  // Counted from zero: this view is the third of the host's pages, so its index is 2.
  m_nActiveStep = 2;
  HideExitButton();
}

void C2MorvaFolderTreeView::OnSize(UINT type, int cx, int cy) {
  CMorvaCommonBaseView::OnSize(type, cx, cy);
  // WM_SIZE can arrive while the window is still being created, before CreatePanes has run; there
  // is nothing to move then.
  if (!m_splitTreeRight.GetSafeHwnd()) return;
  // The panes keep a 3 pixel margin inside the band that DrawStep paints. With a client area of
  // 1000 by 600 they span x 203 to 997 and y 53 to 537, while the band spans 200 to 1000 and 50 to
  // 540. Change both places together. The floor of 20 keeps a very small window from giving a zero
  // or negative size.
  m_splitTreeRight.MoveWindow(203, 53, cx - 206 > 20 ? cx - 206 : 20, cy - 116 > 20 ? cy - 116 : 20);
  m_iconStatic.MoveWindow(250, 5, 32, 32);
}

void C2MorvaFolderTreeView::DrawStep(CDC* dc, const CRect& client) {
  dc->SetTextColor(RGB(0, 0, 0));
  dc->SelectObject(BoldFont());
  dc->TextOut(286, 20, kHeading, static_cast<int>(wcslen(kHeading)));
  // The 60 pixels left below the band lie outside the area given to the panes in OnSize.
  dc->FillSolidRect(CRect(200, 50, client.right, client.bottom - 60), RGB(172, 192, 205));
}

BOOL C2MorvaFolderTreeView::PreTranslateMessage(MSG* msg) {
  // Enter and Escape never press a button here.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) return TRUE;
  return CMorvaCommonBaseView::PreTranslateMessage(msg);
}

void C2MorvaFolderTreeView::ShowButtons(bool show) {
  if (show) {
    ShowNextButton();
    ShowBackButton();
  } else {
    HideNextButton();
    HideBackButton();
  }
  // Stop stays hidden in both cases, since a running enumeration or listing is stopped from the
  // wait window.
  HideStopButton();
}

// Starts the step afresh each time its page is chosen. Records, panes and flags left by an earlier
// run are cleared before StartFolderListing, so that what the new engine reports lands in an empty
// tree.
LRESULT C2MorvaFolderTreeView::OnStepActivate(WPARAM, LPARAM) {
  CMainFrame* frame = MainFrame();
  if (!frame) return 1;
  ShowButtons(false);
  m_btnNext.SetWindowText(L"Export");
  m_bStopListing = 0;
  m_bLoginFailed = false;
  frame->m_bSavingActive = false;
  // Folders() hands out a reference to this very list, so its callers see it become empty here.
  frame->Driver().m_folderRecords.clear();
  ResetPanes();
  SetPreviewState(kPreviewEnumerating);
  m_bFolderTreeDone = m_bEngineGone = m_bPreviewShown = false;
  // A new engine owes nothing that an earlier one was asked.
  m_bPreviewAsked = false;
  ForgetWantedPreview();
  // Setting a timer with an id already in use on this window replaces it, so entering the step
  // again does not add a second one.
  SetTimer(kEngineTimer, 1000, nullptr);
  if (!frame->StartFolderListing()) {
    // The listing did not start: m_bEnumerating is not raised and no wait window appears, but the
    // buttons come back so that the operator can go Back.
    AfxMessageBox(frame->Driver().m_engine.Error().c_str());
    SetPreviewState(kPreviewNoFolder);
    RefreshPanes();
    ShowButtons(true);
    return 1;
  }
  // Until the engine has listed the tree the operator waits: the wait window's Stop ends it.
  m_bEnumerating = 1;
  frame->m_waitPopup.m_bBatchRun = 0;
  frame->m_waitPopup.m_bStopRequested = 0;
  frame->ShowWaitPopup(L"Please wait while enumerating folders");
  SetPanesReady(false);
  frame->m_waitPopup.SetProgress(1);
  return 1;
}

// Ends the wait for the folder tree, whether the login failed, the tree is complete or the
// engine's window vanished. Whichever of these comes first does the work; a later call finds
// m_bEnumerating down and returns, so it cannot replace the preview state already set.
void C2MorvaFolderTreeView::EndEnumeration(int previewState) {
  if (!m_bEnumerating) return;
  SetPreviewState(previewState);
  ExpandTreeRoot();
  ShowButtons(true);
  if (CMainFrame* frame = MainFrame()) frame->HideWaitPopup();
  SetPanesReady(true);
  RefreshPanes();
  m_bEnumerating = 0;
  // Posted, not sent, so the focus moves after the current message has been handled and the wait
  // window is hidden.
  PostMessage(WM_FOCUS_FOLDER_TREE);
}

const std::list<CFolderRecord>& C2MorvaFolderTreeView::Folders() const {
  // Gives the function something to refer to when there is no main frame; returning a temporary
  // list would leave the caller with a dangling reference.
  static const std::list<CFolderRecord> none;
  CMainFrame* frame = MainFrame();
  return frame ? frame->Driver().m_folderRecords : none;
}

std::wstring C2MorvaFolderTreeView::GetFolderKey(const std::wstring& path) const {
  CMainFrame* frame = MainFrame();
  return frame ? frame->GetFolderKey(path) : std::wstring();
}

// Takes one engine record, with the code deciding which type data points to; a wrong pairing would
// be read as the wrong structure. The result goes back to the sender: 0 refuses an item or contact
// record once a stop was asked for, and 1 lets the engine go on.
LRESULT C2MorvaFolderTreeView::OnFolderStepData(WPARAM wParam, LPARAM) {
  const auto* pair = reinterpret_cast<const CStepData*>(wParam);
  if (!pair) return 1;
  CMainFrame* frame = MainFrame();
  switch (pair->code) {
    case ENG_REP_LOGIN_FAILED:
      m_bLoginFailed = true;
      // Set here as well because EndEnumeration returns without touching the state when no
      // enumeration is running.
      SetPreviewState(kPreviewLoginFailed);
      EndEnumeration(kPreviewLoginFailed);
      break;
    case ENG_REP_FOLDER: {
      // The main frame keeps the record (once, however often the engine reports it).
      const auto& record = *static_cast<const CFolderRecord*>(pair->data);
      AddFolderToTree(record);
      // The bar was started at 1, so reports of 1 or 2 percent are skipped, as is 100; 3 to 99
      // move it.
      if (frame && record.percent > 2 && record.percent < 100) frame->m_waitPopup.SetProgress(record.percent);
      return 1;
    }
    case ENG_REP_FOLDERS_DONE:
      m_bFolderTreeDone = true;
      EndEnumeration(kPreviewSelectItem);
      break;
    case ENG_REP_ITEM_SUMMARY: {
      const auto& record = *static_cast<const CItemSummaryRecord*>(pair->data);
      AddItemRow(record);
      ShowListingProgress(record.percent);
      return m_bStopListing ? 0 : 1;
    }
    case ENG_REP_ITEM_TEXT:
      OnItemText(*static_cast<const CItemPreviewRecord*>(pair->data));
      break;
    case ENG_REP_FOLDER_DONE:
      // EndListing sets this flag too, but returns early when no listing is running.
      m_bFolderItemsDone = true;
      EndListing();
      break;
    case ENG_REP_CONTACT_TEXT: {
      const auto& record = *static_cast<const CContactTextRecord*>(pair->data);
      AddContactRow(record);
      ShowListingProgress(record.percent);
      return m_bStopListing ? 0 : 1;
    }
    default:
      break;
  }
  return 1;
}

void C2MorvaFolderTreeView::ShowListingProgress(int percent) {
  // The wait window is drawn again only when its bar moves: thousands of rows each redrawing it
  // would take the time the list and the operator need.
  CMainFrame* frame = MainFrame();
  if (frame && frame->m_waitPopup.m_bar.GetSafeHwnd() && frame->m_waitPopup.m_bar.GetPos() != percent)
    frame->m_waitPopup.SetProgress(percent);
}

// The path is copied into a string for the length of the call, so the sender's buffer must stay
// valid until the message returns; a posted message with a temporary buffer would break this.
LRESULT C2MorvaFolderTreeView::OnFolderSelectedMessage(WPARAM wParam, LPARAM) {
  if (wParam) OnFolderSelected(reinterpret_cast<const wchar_t*>(wParam));
  return 0;
}

LRESULT C2MorvaFolderTreeView::OnItemSelectedMessage(WPARAM wParam, LPARAM lParam) {
  if (wParam) OnItemSelected(reinterpret_cast<const wchar_t*>(wParam), static_cast<int>(lParam));
  return 0;
}

// Starts listing a folder's items. A selection made during an enumeration or another listing is
// ignored. From here the buttons, tree and list stay locked until EndListing, which the engine's
// completion record or the timer calls.
void C2MorvaFolderTreeView::OnFolderSelected(const std::wstring& path) {
  CMainFrame* frame = MainFrame();
  if (!frame || m_bEnumerating || m_bListing) return;
  m_strCurrentFolderPath = path;
  m_strCurrentFolderKey = GetFolderKey(path);
  ForgetWantedPreview();
  m_bPreviewShown = false;
  ShowButtons(false);
  // Tree and list wait for the listing: the operator cannot start a second one.
  m_folderTree.m_bReady = 0;
  ClearPreviewHeader();
  SetPreviewState(kPreviewFillingList);
  ClearItems();
  m_itemList.m_bReady = 0;
  m_bFolderItemsDone = false;
  m_bStopListing = 0;
  // Raised before the request goes out, because EndListing ignores a completion that finds it
  // down.
  m_bListing = 1;
  ShowPreviewHalf(true);
  frame->m_waitPopup.m_bBatchRun = 0;
  frame->m_waitPopup.m_bStopRequested = 0;
  frame->ShowWaitPopup(L"");
  frame->Driver().m_engine.RequestFolderItems(m_strCurrentFolderKey);
}

// Closes a listing, complete, stopped or cut off. Rows already received stay usable: an engine
// that vanished after sending 40 rows still leads to the "select item" state, and the error path
// is taken for an empty list alone.
void C2MorvaFolderTreeView::EndListing() {
  if (!m_bListing) return;
  ShowItemCount();
  int result = 1;
  ClearPreviewHeader();
  if (ItemCount() > 0) {
    SetPreviewState(kPreviewSelectItem);
  } else {
    SetPreviewState(kPreviewEmptyFolder);
    // An empty list means -2 when the timer found the engine gone, otherwise -1 for a folder
    // without items.
    result = m_bEngineGone ? -2 : -1;
  }
  // Address books have no preview (the folder listed is the one selected in the tree).
  ShowPreviewHalf(!m_folderTree.IsAddressBookSelected());
  SetPanesReady(true);
  ShowButtons(true);
  if (CMainFrame* frame = MainFrame()) frame->HideWaitPopup();
  // Lowered before ShowEngineError, whose message box keeps handling messages: a timer tick
  // arriving meanwhile must not enter EndListing again.
  m_bListing = 0;
  m_bFolderItemsDone = true;
  if (result != 1) ShowEngineError(result);
  PostMessage(WM_FOCUS_FOLDER_TREE);
  if (CMainFrame* frame = MainFrame()) frame->RefreshFolderStep();
}

void C2MorvaFolderTreeView::ShowEngineError(int result) {
  if (result == -2) {
    ClearPreviewHeader();
    SetPreviewState(kPreviewNoService);
    AfxMessageBox(L"Can not communicate with service.");
  } else if (result == -1) {
    // An empty folder is no error to report. The preview half is shown even for an address book,
    // so that its empty-folder state can be seen.
    ShowPreviewHalf(true);
  } else {
    AfxMessageBox(L"Error.");
  }
}

void C2MorvaFolderTreeView::OnItemSelected(const std::wstring& itemId, int row) {
  if (!MainFrame() || m_bEnumerating) return;
  // The row numbered 1 by the list is index 0 here; ItemText below needs the same shift.
  ShowPreviewHeader(row - 1);  // the list's rows count from its header
  SetPreviewState(kPreviewGenerating);
  m_bPreviewShown = false;
  const std::wstring key = GetFolderKey(SelectedFolderPath());
  // When the tree's selection yields no key, the folder whose items were listed last is used.
  m_strWantedKey = key.empty() ? m_strCurrentFolderKey : key;
  m_strWantedId = itemId;
  m_bPreviewWanted = true;
  m_strWantedAttachments = ItemText(row - 1, CItemListHost::COL_ATTACHMENT);
  // Tree and list wait for the preview: the operator cannot move on before it is shown.
  SetPanesReady(false);
  RequestWantedPreview();
}

// Sends the wanted item to the engine if no answer is outstanding. Say A was asked and B is wanted
// before A is answered: this call returns at once, A's answer is then dropped by OnItemText, which
// calls here again, and now B is asked.
void C2MorvaFolderTreeView::RequestWantedPreview() {
  CMainFrame* frame = MainFrame();
  if (!frame || m_bPreviewAsked || !m_bPreviewWanted) return;
  m_bPreviewAsked = true;
  m_strAskedKey = m_strWantedKey;
  m_strAskedId = m_strWantedId;
  // The result -2 means the engine could not be reached, so no answer is due. Any other result
  // leaves m_bPreviewAsked up until OnItemText or the timer lowers it.
  if (frame->Driver().m_engine.RequestItemText(m_strAskedKey, m_strAskedId) != -2) return;
  m_bPreviewAsked = false;
  ForgetWantedPreview();
  ClearPreviewHeader();
  SetPreviewState(kPreviewNoService);
  SetPanesReady(true);
  AfxMessageBox(frame->Driver().m_engine.Error().c_str());
}

void C2MorvaFolderTreeView::OnItemText(const CItemPreviewRecord& record) {
  // An answer nobody waits for any more (another folder or item was chosen meanwhile) is
  // dropped: the preview never shows one item under another's header.
  if (!m_bPreviewAsked) return;
  m_bPreviewAsked = false;
  // The key is compared along with the id, so equal ids in two folders do not match. When nothing
  // is wanted any more, the call below does nothing.
  if (!m_bPreviewWanted || m_strAskedId != m_strWantedId || m_strAskedKey != m_strWantedKey) {
    RequestWantedPreview();
    return;
  }
  ShowItemPreview(record, m_strWantedAttachments);
  ForgetWantedPreview();
  SetPanesReady(true);
  RefreshPanes();
  m_bPreviewShown = true;
}

// Leaves m_bPreviewAsked alone on purpose: an answer still due has to arrive and be dropped before
// the next request may go out.
void C2MorvaFolderTreeView::ForgetWantedPreview() {
  m_bPreviewWanted = false;
  m_strWantedKey.clear();
  m_strWantedId.clear();
  m_strWantedAttachments.clear();
}

// The root is shown without a listing request; the item list is just emptied.
LRESULT C2MorvaFolderTreeView::OnRootSelected(WPARAM, LPARAM) {
  ForgetWantedPreview();
  ClearPreviewHeader();
  ClearItems();
  SetPreviewState(kPreviewSelectItem);
  ShowPreviewHalf(true);
  return 0;
}

LRESULT C2MorvaFolderTreeView::OnStopFolderScan(WPARAM, LPARAM) {
  if (m_bEnumerating) {
    // Nothing comes of a login that hangs: the engine is ended and the operator is back at
    // the connection step.
    CMainFrame* frame = MainFrame();
    // Lowered before the engine is ended, so that the timer, on finding the engine gone, does not
    // finish an enumeration already abandoned.
    m_bEnumerating = 0;
    if (frame) {
      frame->HideWaitPopup();
      frame->Driver().m_engine.TerminateEngine();
      frame->GoToPreviousStep(STEP_FOLDERS);
    }
    return 1;
  }
  OnStop();
  return 1;
}

void C2MorvaFolderTreeView::OnStop() {
  // The next item record is refused, which ends the engine's listing.
  m_bStopListing = 1;
}

LRESULT C2MorvaFolderTreeView::OnCmdExport(WPARAM, LPARAM) {
  // The button's visibility serves as the ready flag: ShowButtons hides it while folders or items
  // are being listed, so a command from elsewhere is ignored then.
  if (m_btnNext.IsWindowVisible()) OnNext();
  return 0;
}

LRESULT C2MorvaFolderTreeView::OnFocusFolderTree(WPARAM, LPARAM) {
  // The message is posted, so by the time it arrives the wizard may show another step, whose focus
  // must not be taken.
  if (m_folderTree.GetSafeHwnd() && IsWindowVisible()) m_folderTree.SetFocus();
  return 0;
}

void C2MorvaFolderTreeView::OnTimer(UINT_PTR id) {
  if (id != kEngineTimer) {
    CMorvaCommonBaseView::OnTimer(id);
    return;
  }
  CMainFrame* frame = MainFrame();
  const std::wstring& title = frame ? frame->Driver().m_engine.Title() : std::wstring();
  // The engine counts as running while a top-level window with its title exists. This must be
  // settled before EndListing below, which reads the flag to choose between -1 and -2.
  m_bEngineGone = title.empty() || !::FindWindowW(nullptr, title.c_str());
  if (!m_bEngineGone) return;
  if (m_bEnumerating) EndEnumeration(kPreviewSelectItem);
  if (m_bListing) EndListing();
  if (m_bPreviewAsked) {
    // No answer will come from an engine that is gone: tree and list wait no longer.
    m_bPreviewAsked = false;
    ForgetWantedPreview();
    ClearPreviewHeader();
    SetPreviewState(kPreviewNoService);
    SetPanesReady(true);
  }
}

void C2MorvaFolderTreeView::OnBack() {
  if (CMainFrame* frame = MainFrame()) {
    frame->Driver().DisarmEngineWatch();
    frame->Driver().m_engine.ShutdownEngine();
    frame->GoToPreviousStep(STEP_FOLDERS);
  }
}

// Gathers the export's choices and moves on to saving. The settings are held in a local object and
// reach the driver after the dialog was confirmed, so cancelling changes nothing there. The step
// changes last, when destination, filter and folder list are all in place.
void C2MorvaFolderTreeView::OnNext() {
  CMainFrame* frame = MainFrame();
  if (!frame || m_bEnumerating || m_bListing) return;
  std::vector<std::wstring> ticked;
  CollectTickedFolders(ticked);
  if (ticked.empty()) {
    AfxMessageBox(L"Please select folder");
    return;
  }
  ::CFilterSettings filter;
  CExportOptionsDlg options(frame);
  options.m_pSettings = &filter;
  if (options.DoModal() != RESULT_EXPORT) return;  // tree, ticks and engine stay as they are
  CMigrationDriver& d = frame->Driver();
  d.m_strDestination = filter.GetDestination();
  d.m_bAskFolderSelection = true;
  d.m_bShowFilterDialog = true;
  frame->SetFilterSettings(filter);
  // The ticked folders in the tree's order: each folder before its own sub-folders, siblings
  // as the tree shows them.
  d.m_arrFolderPaths = ticked;
  frame->GoToNextStep(STEP_FOLDERS);
}
