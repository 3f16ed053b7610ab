// The wizard's main frame: the menu bar, the "Standard" toolbar and the status bar, the host
// view with the four steps, the wait window, the converter's settings and the run state the
// steps leave for one another. It receives the engine's replies: the pipeline's migration
// driver runs inside it, and what the driver reports goes to the steps through the host view.
#pragma once
#include "classlib/Afx.h"
#include "cmdbars/bars/TKPFrameWnd.h"

#include <memory>
#include <string>
#include <vector>

#include "BatchRecord.h"
#include "ConverterSettings.h"
#include "FilterSettings.h"
#include "MigrationDriver.h"
#include "ProgressDlg.h"
#include "WizardIds.h"

class CTarvosEmlConverterGuiView;
class C0MorvaSorceFileTypeView;
class C1MorvaWelcomeView;
class C2MorvaFolderTreeView;
class C3MorvaSaveNsfToPst;

class CMainFrame : public CTKPFrameWnd, public pipeline::IPipelineHost {
  DECLARE_DYNCREATE(CMainFrame)

 public:
  static const wchar_t kHomePage[];
  static const wchar_t kCloseQuestion[];
  static const wchar_t kStopSavingFirst[];

  CMainFrame();
  ~CMainFrame() override;
  // Creates the frame with its host view and steps, as the document template would.
  BOOL CreateWizard();

  // The engine program to start (tests run one from a folder of their own).
  void SetEngineProgram(const std::wstring& path);
  const std::wstring& EngineProgram() const { return m_strEngineProgram; }
  // The longest the wizard waits for an engine's answer before it takes the engine as hung.
  void SetReplyTimeout(DWORD ms);
  DWORD ReplyTimeout() const { return m_nRunReplyTimeoutMs; }

  // Step changes: the step after (or before) 'index' becomes current.
  void GoToNextStep(int index);
  void GoToPreviousStep(int index);
  int CurrentStep() const { return m_nCurrentStep; }
  void ShowWaitPopup(const wchar_t* text);
  void HideWaitPopup();
  void EnableConnectionStep();
  void RefreshFolderStep();
  // The filters of the next run: a copy of the given settings.
  void SetFilterSettings(const ::CFilterSettings& settings);
  const ::CFilterSettings& FilterSettings() const { return *m_filter; }
  // "<Empty>" in a batch record stands for nothing.
  static std::wstring EmptyMarkerToBlank(const std::wstring& text);
  // <program folder>\Temp\ (the engine's export folder).
  static std::wstring GetTempFolder();
  // "{8-4-4-4-12}.MSG", new on every call.
  static std::wstring MakeUniqueMsgName();
  // A run is saving and has been neither stopped nor finished.
  bool IsSavingActive() const { return m_bSavingActive && !m_bRunStopped; }
  void OpenHelpFile();

  // The run, as the steps drive it.
  // Starts the engine with the connection step's login and asks for the folders.
  bool StartFolderListing();
  // The engine key of the first folder listed under exactly this path ("" when none).
  std::wstring GetFolderKey(const std::wstring& path) const;
  void StartRun();
  // Stops the run now, at the operator's request: nothing more is written. The engine is asked to
  // close while the window goes on painting; one that has not ended within a short bound is ended.
  void StopRun();
  // Ends a stopped run's engine now, if it is still going (before anything needs the link again).
  void FinishStoppedEngine();
  // A stopped run's engine has not been ended yet.
  bool EngineStopPending() const { return m_bEngineStopPending; }
  // The run is over (complete, refused or stopped).
  void EndRun();

  const CConverterSettings& Settings() const { return m_settings; }
  // The operator's extra folder-name pairs, as the registry held them when last read.
  CFolderMapList& GetFolderMappings() { return *m_pFolderMappings; }
  void AddFolderMapping(const std::wstring& description, const std::wstring& groupWiseFolder,
                        const std::wstring& mboxFolder);
  void ClearFolderMappings();
  // 16x16: the twelve folder icons, then the pictures of bitmap 135 (the attachment clip is 16).
  CImageList& FolderImages() { return m_folderImages; }

  // pipeline::IPipelineHost
  HWND LogWindow() override;
  int PostToFolderStep(int code, const void* data) override;
  int PostToSavingStep(int code, const void* data) override;
  void ShowError(const std::wstring& text) override;
  bool AskFolderSelection(const std::vector<std::wstring>& candidates, std::vector<std::wstring>& chosen,
                          bool& neverAskAgain) override;
  bool AskIncludeExclude(bool addressBooks, bool& include, std::vector<std::wstring>& names) override;
  std::wstring ConnectionSummary(const pipeline::CBatchMailbox& mailbox, int number) override;
  bool GridHasSelection(const std::wstring& key) override;
  void GridCopySelection(const std::wstring& key, CFolderRecordList& records,
                         std::vector<std::wstring>& paths) override;
  pipeline::ExistingOutput AskExistingOutput(const std::wstring& folder, size_t count) override;
  std::wstring ExistingOutputAdvice() const override;
  std::wstring AddToEarlierAdvice() const override;

  // The steps and what they show, for the tests.
  pipeline::CMigrationDriver& Driver() { return *m_driver; }
  CTarvosEmlConverterGuiView* HostView() const { return m_pHostView; }
  C0MorvaSorceFileTypeView* SourceStep() const;
  C1MorvaWelcomeView* ConnectionStep() const;
  C2MorvaFolderTreeView* FolderStep() const;
  C3MorvaSaveNsfToPst* SavingStep() const;
  // Time spent handling the engine's replies so far (the rest of a wait is the engine's).
  double ReplySeconds() const;

  // Set by the host view once it has made its pages.
  CTarvosEmlConverterGuiView* m_pHostView = nullptr;
  // The page shown, as far as the steps changed it.
  int m_nCurrentStep = 0;
  // 1 single mailbox, 2 batch file: the source step's choice, and the connection step's layout.
  int m_nSourceType = 1;
  // The kind of run being prepared or performed: 1 single mailbox, 2 batch.
  int m_nRunKind = 1;
  // While set, the engine's folder replies go to the batch list.
  bool m_bBatchListRouting = false;
  // A batch run: the folder option of Batch File Options (0 to 4); 3 migrates the folders
  // ticked in the batch list.
  int m_nFolderOption = 0;
  bool m_bUseBatchListSelection = false;
  // A batch run's mailboxes column by column: list k holds string k of every record, in file order.
  std::vector<std::wstring> m_arrBatchColumns[CBatchRecord::kFieldCount];
  // Hands the columns to the run as its mailboxes, from the first.
  void StartBatchFromColumns();
  // A save run is in progress; the run has been stopped or has ended.
  bool m_bSavingActive = false, m_bRunStopped = false;
  // A stopped run's engine is closing (ended at the latest by FinishStoppedEngine).
  bool m_bEngineStopPending = false;
  void WaitForStoppedEngine(ULONGLONG deadline);
  // The single mailbox's login, as the connection step left it.
  pipeline::CEngineLoginParams m_login;
  // Shown while the engine lists folders or items.
  CProgressDlg m_waitPopup;

 protected:
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  // The class library's help requests (F1, the application's help) open the program's help too.
  void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT) override;
  int OnCreate(LPCREATESTRUCT create);
  void OnSize(UINT type, int cx, int cy);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  LRESULT OnHoldMinimumSize(WPARAM, LPARAM);
  void OnClose();
  void OnDestroy();
  void OnTimer(UINT_PTR id);
  BOOL OnCopyData(CWnd* sender, COPYDATASTRUCT* copy);
  LRESULT OnHelpMessage(WPARAM, LPARAM);
  LRESULT OnMigrateNextFolder(WPARAM, LPARAM);
  LRESULT OnEngineWindowGone(WPARAM, LPARAM);
  LRESULT OnProgressStop(WPARAM, LPARAM);
  LRESULT OnCurrentStepNotify(WPARAM, LPARAM);
  void OnSourceSingle();
  void OnSourceBatch();
  void OnFileExport();
  void OnAdvanceOptions();
  void OnHelpContents();
  void OnSoftwareHomePage();
  void OnAppAbout();
  void OnUpdateAdvanceOptions(CCmdUI* cmdUI);
  void OnUpdateFileOpen(CCmdUI* cmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  // The frame's smallest size, where every step's control is whole; empty before the layout.
  CSize MinimumFrameSize();
  bool m_bMinimumSizePosted = false;
  CSize m_frameChrome;  // frame less host view, last measured
  // Whether the batch list is listing a mailbox's folders (the menu commands wait for it).
  bool BatchListBusy() const;
  // The options, the fixed and the extra folder pairs, from the registry into the frame and the run.
  void LoadSettings();

  std::unique_ptr<pipeline::CMigrationDriver> m_driver;
  std::wstring m_strEngineProgram;
  // How long a run's engine may stay silent; while the operator browses the folders it may wait without end.
  DWORD m_nRunReplyTimeoutMs = 120000;
  CConverterSettings m_settings;
  std::unique_ptr<::CFilterSettings> m_filter = std::make_unique<::CFilterSettings>();
  CImageList m_folderImages;
  std::unique_ptr<CFolderMapList> m_pFolderMappings = std::make_unique<CFolderMapList>();
  long long m_replyTicks = 0;
};
