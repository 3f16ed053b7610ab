// The wizard's main frame: it hosts the four steps (source, connection, folder tree with item
// list and preview, saving with the log), owns the migration driver of the pipeline and
// receives the engine's replies.
#pragma once
#include "classlib/Afx.h"
#include "cmdbars/bars/TKPFrameWnd.h"

#include <memory>
#include <string>
#include <vector>

#include "BatchRecord.h"
#include "ConverterSettings.h"
#include "MigrationDriver.h"
#include "OptionButton.h"
#include "PathBrowseEdit.h"
#include "PercentProgressCtrl.h"
#include "PreviewPane.h"
#include "ProgressDlg.h"
#include "ReportGrid.h"
#include "SplitterBar.h"
#include "SavingLog.h"
#include "WizardIds.h"

// One step of the wizard: a plain child window whose controls report to the main frame.
class CStepPage : public CWnd {
 public:
  BOOL CreatePage(CWnd* parent, UINT id, const wchar_t* title);
  // The buttons every step has, laid out along the bottom edge.
  void LayoutButtons(int cx, int cy);
  CButton m_next, m_back, m_exit;
  CListBox m_steps;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT OnOptionClicked(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

// An option button of a step was clicked: LOWORD(wParam) as WM_OPTION_CLICKED's wParam, HIWORD the
// step, lParam the option number.
const UINT WM_STEP_OPTION_CLICKED = WM_APP + 61;

class CMainFrame : public CTKPFrameWnd, public pipeline::IPipelineHost {
  DECLARE_DYNCREATE(CMainFrame)

 public:
  CMainFrame();
  ~CMainFrame() override;
  // Creates the frame and its steps (not yet shown).
  BOOL CreateWizard();

  // The engine program to start (tests run one from a folder of their own).
  void SetEngineProgram(const std::wstring& path);
  // The longest the wizard waits for an engine's answer before it takes the engine as hung.
  void SetReplyTimeout(DWORD ms);
  // Shows step 0 to 3.
  void ShowStep(int step);
  int CurrentStep() const { return m_nStep; }
  int SourceMode() const { return m_nSourceMode; }
  const CConverterSettings& Settings() const { return m_settings; }

  // pipeline::IPipelineHost
  HWND LogWindow() override { return GetSafeHwnd(); }
  int PostToFolderStep(int code, const void* data) override;
  int PostToSavingStep(int code, const void* data) override;
  void ShowError(const std::wstring& text) override;
  bool AskFolderSelection(const std::vector<std::wstring>& candidates, std::vector<std::wstring>& chosen,
                          bool& neverAskAgain) override;
  bool AskIncludeExclude(bool addressBooks, bool& include, std::vector<std::wstring>& names) override;
  std::wstring ConnectionSummary(const pipeline::CBatchMailbox& mailbox, int number) override;
  bool GridHasSelection(const std::wstring& key) override;
  void GridCopySelection(const std::wstring& key, std::list<CFolderRecord>& records,
                         std::vector<std::wstring>& paths) override;

  // What the steps show, for the status and the tests.
  pipeline::CMigrationDriver& Driver() { return *m_driver; }
  const std::vector<CBatchRecord>& BatchRecords() const { return m_batchRecords; }
  const std::vector<CFolderRecord>& Folders() const { return m_folders; }
  // The batch list: opens a mailbox's row (lists its folders under it); false while another lists.
  bool OpenBatchMailbox(int number);
  bool BatchListing() const { return m_nListingRecord != 0; }
  // The status text of a mailbox's row.
  std::wstring BatchRowStatus(int number);
  // The label the folder step shows before a control, for the layout checks.
  HWND FolderFieldLabel(const CWnd& control) const;
  bool FoldersListed() const { return m_bFoldersListed; }
  bool ItemsListed() const { return m_bItemsListed; }
  bool PreviewShown() const { return m_bPreviewShown; }
  bool RunFinished() const { return m_bRunFinished; }
  bool LoginFailed() const { return m_bLoginFailedShown; }
  const std::wstring& LogPath() const { return m_log.Path(); }
  std::wstring ScreenLog() const { return m_screenLog; }
  // Time spent handling the engine's replies so far (the rest of a wait is the engine's).
  double ReplySeconds() const;
  // Time spent bringing the saving step's screen up to date.
  double ScreenSeconds() const;

  // The steps' windows.
  CStepPage m_pages[4];
  COptionButton m_sourceSingle, m_sourceBatch;
  COptionButton m_modes[5], m_showArchive, m_defaultArchive, m_specifyArchive;
  CButton m_selectFile;
  CEdit m_userId, m_password, m_address, m_port, m_cachingPath, m_remotePath, m_commandLine, m_archivePath,
      m_batchFile;
  CReportGrid m_batchList;
  CTreeCtrl m_tree;
  CImageList m_folderImages;  // the folder icons, one picture per folder kind
  CListCtrl m_items;
  CPreviewPane m_preview;
  CSplitterBar m_folderSplit, m_itemSplit;
  CPathBrowseEdit m_destination;
  CEdit m_dateFrom, m_dateTo, m_renameFrom, m_renameTo;
  CComboBox m_period;
  CStatic m_folderStatus;
  CPercentProgressCtrl m_progress;
  CStatic m_saveStatus;
  CEdit m_logView;
  CButton m_stop;
  // Shown while the engine lists a mailbox's folders.
  CProgressDlg m_waitPopup;

 protected:
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  int OnCreate(LPCREATESTRUCT create);
  void OnSize(UINT type, int cx, int cy);
  void OnClose();
  void OnDestroy();
  void OnTimer(UINT_PTR id);
  BOOL OnCopyData(CWnd* sender, COPYDATASTRUCT* copy);
  LRESULT OnMigrateNextFolder(WPARAM, LPARAM);
  LRESULT OnEngineWindowGone(WPARAM, LPARAM);
  LRESULT OnSavingLogLine(WPARAM, LPARAM);
  LRESULT OnSavingStop(WPARAM, LPARAM);
  LRESULT OnBatchLinkDone(WPARAM, LPARAM);
  LRESULT OnProgressStop(WPARAM, LPARAM);
  void OnNext();
  void OnBack();
  void OnExit();
  void OnStop();
  void OnAdvanceOptions();
  void OnHelpContents();
  void OnFileExport();
  void OnAppAbout();
  void OnUpdateAdvanceOptions(CCmdUI* cmdUI);
  LRESULT OnStepOptionClicked(WPARAM wParam, LPARAM lParam);
  void OnSelectFile();
  void OnSourceSingle();
  void OnSourceBatch();
  void OnTreeSelChanged(NMHDR* header, LRESULT* result);
  void OnItemChanged(NMHDR* header, LRESULT* result);
  void OnItemDisplay(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void CreateSteps();
  void CreateSourceStep();
  void CreateConnectionStep();
  void CreateFolderStep();
  void CreateSavingStep();
  void LayoutSteps();
  void SetMode(int mode);
  void UpdateArchiveControls();
  void EnableArchiveControls(bool show, bool specify);
  void ShowConnectionLayout();
  bool NextFromConnection();
  // The folder step's save: the filter from Export Options, or (null) from the step's own fields.
  bool NextFromFolders(const pipeline::CFilterSettings* chosen = nullptr);
  void StartRun();
  void LoadBatchFile(const std::wstring& path);
  void OnBatchFolder(const CFolderRecord& record);
  void EndBatchListing(const wchar_t* status);
  int RecordOfSummary(const std::wstring& summary) const;
  void AddFolderToTree(const CFolderRecord& record);
  void ClearItemRows();
  // Tells the item list how many rows there are now.
  void ShowItemCount();
  void CollectCheckedFolders(HTREEITEM item, std::vector<std::wstring>& paths);
  void AppendLogLine(const std::wstring& line);
  void ScheduleScreenUpdate();
  // Shows the log's tail, the status and the progress of the saving step now.
  void UpdateSavingScreen();
  void LoadSettings();
  // The options Advance Options edits, into the frame and the pipeline.
  void LoadOptions();
  void SaveSettings();
  std::wstring Text(CWnd& window) const;

  // The folder step's labelled fields: rows laid out by their labels' widths.
  struct CLabelledField {
    HWND label;
    CWnd* control;
    int row, width;
  };
  std::vector<CLabelledField> m_folderFields;
  // The host view the steps live in.
  CView* m_pView = nullptr;
  std::unique_ptr<pipeline::CMigrationDriver> m_driver;
  int m_nStep = 0;
  int m_nSourceMode = 1;
  int m_nLoginMode = 1;
  // How long a run's engine may stay silent; while the operator browses the folders it may wait without end.
  DWORD m_nRunReplyTimeoutMs = 120000;
  std::vector<CBatchRecord> m_batchRecords;
  // Batch list: the folders listed per record number (1-based), and the mailbox listing now (0: none).
  std::vector<std::vector<CFolderRecord>> m_batchFolders;
  std::vector<bool> m_batchOpened;
  int m_nListingRecord = 0;
  pipeline::CGroupWiseEngineLink m_batchLink;
  // Folder records by tree item, in the order listed.
  std::vector<CFolderRecord> m_folders;
  std::wstring m_currentFolderKey;
  // The item list's rows: From, Subject, Date, Type, and the id the engine knows the item by.
  struct CItemRow {
    std::wstring columns[4];
    std::wstring itemId;
  };
  std::vector<CItemRow> m_itemRows;
  bool m_bItemCountPending = false;
  bool m_bFoldersListed = false, m_bItemsListed = false, m_bPreviewShown = false, m_bRunFinished = false;
  bool m_bLoginFailedShown = false;
  CConverterSettings m_settings;
  CSavingLog m_log;
  long long m_replyTicks = 0, m_screenTicks = 0;
  // Log lines not yet in the log view.
  std::wstring m_screenAppend;
  std::wstring m_screenLog;
  std::wstring m_pendingStatus;
  int m_nPendingPercent = 0;
  bool m_bScreenUpdatePending = false;
};
