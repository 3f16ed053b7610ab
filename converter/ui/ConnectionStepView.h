// Step 2: how the engine reaches GroupWise (a single mailbox's connection mode, login and
// archive) or, for a batch run, the batch file and its mailboxes in the batch list, whose
// folders can be listed mailbox by mailbox and ticked.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "BatchRecord.h"
#include "EngineLink.h"
#include "EngineRecords.h"
#include "OptionButton.h"
#include "PathBrowseEdit.h"
#include "ReportGrid.h"
#include "StepBaseView.h"

class C1MorvaWelcomeView : public CMorvaCommonBaseView {
  DECLARE_DYNCREATE(C1MorvaWelcomeView)

 public:
  static const wchar_t kHelpText[];
  // The window title and class of a running GroupWise client.
  static const wchar_t kClientClass[];
  static const wchar_t kClientTitle[];
  // Chooses a batch file: the chosen path, or "" when the operator cancels. Tests replace it.
  static std::function<std::wstring(CWnd* owner)> s_pickBatchFile;
  // Whether the single layout has gone back and been shown again since start or the last Back.
  static bool s_bSingleLayoutReentered;

  C1MorvaWelcomeView();
  ~C1MorvaWelcomeView() override;

  void OnInitialUpdate() override;
  void OnNext() override;
  void OnBack() override;
  LRESULT OnStepActivate(WPARAM, LPARAM) override;
  BOOL PreTranslateMessage(MSG* msg) override;

  // 1 single layout, 2 batch layout.
  int Layout() const { return m_nLayout; }
  int Mode() const { return m_nMode; }
  // The batch records in file order.
  int GetRecordCount() const { return static_cast<int>(m_records.size()); }
  const CBatchRecord* GetRecord(int number) const;
  const std::vector<CBatchRecord>& Records() const { return m_records; }
  // Reads a batch file: the picker's choice (or the path already in the edit).
  void ReadBatchFile();
  void LoadBatchFile(const std::wstring& path);
  CSize MinimumClientSize() const override;
  std::vector<CRect> DrawnFrames() const override;
  CRect HelpTextArea() const override;
  const wchar_t* HelpText() const override { return m_nLayout == 1 ? kHelpText : nullptr; }
  // The batch list: lists a mailbox's folders under its row; false while another lists.
  bool OpenBatchMailbox(int number);
  bool BatchListing() const { return m_batchList.IsEnumerating(); }
  // An engine reply while the batch list lists a mailbox's folders.
  int OnBatchListReply(int code, const void* data);
  // Ends the batch list's listing and its engine (Next, Back, a new file).
  void StopBatchListing(const wchar_t* status);

  COptionButton m_modes[5], m_showArchive, m_defaultArchive, m_specifyArchive;
  CEdit m_userId, m_password, m_address, m_port, m_commandLine;
  CPathBrowseEdit m_cachingPath, m_remotePath, m_archivePath;
  CEdit m_batchFile;
  CTKButton m_selectFile;
  CReportGrid m_batchList;
  // The shell's small icons, attached while the step lives (the shell keeps the list).
  CImageList m_systemImages;

 protected:
  void DrawStep(CDC* dc, const CRect& client) override;
  int OnCreate(LPCREATESTRUCT create);
  void OnDestroy();
  void OnSize(UINT type, int cx, int cy);
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);
  void OnSelectFile();
  LRESULT OnOptionClicked(WPARAM wParam, LPARAM lParam);
  LRESULT OnCmdSingleMailbox(WPARAM, LPARAM);
  LRESULT OnCmdBatchFile(WPARAM, LPARAM);
  LRESULT OnCmdExport(WPARAM, LPARAM);
  LRESULT OnEnableStep(WPARAM, LPARAM lParam);
  LRESULT OnBatchLinkDone(WPARAM, LPARAM);
  // Timer 3 of the batch list: ends a listing whose engine has gone; after Stop gives the step back.
  void WatchBatchListing();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowSingleLayout();
  // The single layout's options and fields.
  void ShowSingleControls(bool show);
  void ShowBatchLayout(bool pickFile);
  void LayoutControls(int cx, int cy);
  // Where the single layout's two groups end on the right, and where its help sign and text go.
  struct CSingleLayout {
    int groupsRight = 0;
    CPoint sign;
    CRect help;
  };
  CSingleLayout SingleLayout(int cx, int cy) const;
  void SelectMode(int mode);
  void EnableArchiveControls(bool show, bool specify);
  // A running GroupWise client is closed first, if the operator agrees; false to stay.
  bool CloseRunningClient();
  bool NextBatch();
  bool NextSingle();
  void EndBatchListing(const wchar_t* status);
  // Ends a listing the operator stopped or whose engine went: the mailbox starts again unopened.
  void EndStoppedListing(const wchar_t* status);
  // After Stop: the wait window goes, the step's buttons and the list come back while the
  // mailbox's folders go on arriving.
  void ReleaseStoppedListing();
  // Ends the list's engine; from then on the engine's replies are the run's again.
  void ShutDownBatchEngine();

  int m_nLayout = 1;
  int m_nMode = 1;
  std::vector<CBatchRecord> m_records;
  CBrush m_brWhite, m_brFace;
};
