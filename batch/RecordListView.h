// The right-hand pane: a caption bar over the batch list, one row per mailbox. The rows are the
// records; the file commands save and open them as batch migration files.
#pragma once
#include <string>

#include "classlib/Afx.h"
#include "classlib/View.h"
#include "cmdbars/common/Caption.h"
#include "BatchMigrationFile.h"
#include "RecordRows.h"
#include "RecordWizard.h"

class CMainFrame;

class CMorvaExchangeProfileExplorerView : public CView {
  DECLARE_DYNCREATE(CMorvaExchangeProfileExplorerView)

 public:
  CMorvaExchangeProfileExplorerView();
  ~CMorvaExchangeProfileExplorerView() override;

  CRecordListCtrl& GetRecordList() { return m_listRecords; }
  // True when every row went into the file; the caller then records the path and clears the
  // modified flag. A failure has shown its message and left the old file as it was.
  bool WriteBatchFile(const std::wstring& path);
  // True when the whole file was read; the list and the frame's path then change. On failure
  // the list and the path stay as they were.
  bool ReadBatchFile(const std::wstring& path);
  // Adds the wizard's record as the top row (nothing unless the wizard finished).
  void InsertRecordRow(const CBatchRow& record);
  // The row the wizard's record makes.
  static CBatchRow RowFromWizard(const CRecordWizardSheet& sheet);

  void OnDraw(CDC* dc) override;

 protected:
  int OnCreate(LPCREATESTRUCT create);
  void OnSize(UINT type, int cx, int cy);
  void OnDestroy();
  LRESULT OnSaveModified(WPARAM, LPARAM);
  LRESULT OnAddRecord(WPARAM, LPARAM);
  LRESULT OnSaveFileAs(WPARAM, LPARAM);
  LRESULT OnOpenFile(WPARAM, LPARAM);
  LRESULT OnSaveFile(WPARAM, LPARAM);
  LRESULT OnClearRecords(WPARAM, LPARAM);
  void OnRemoveRecord();
  void OnRecordClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  CMainFrame* Frame() const;
  bool SaveToPath(const std::wstring& path);
  bool SaveWithDialog();
  bool SaveCurrentOrAsk();
  void OpenWithDialog();

  CTKCaption m_wndCaption;
  CRecordListCtrl m_listRecords;
  CMorvaSourceWizard m_pageSource;
  CMorvaSourceWizardSaveOptions m_pageDestination;
};
