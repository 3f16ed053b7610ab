// The Excel import: the sheet's rows with their status, the validation report below them,
// and OK, which copies the rows without errors to the top of the batch list. The dialog shows
// at once and reads the sheet with its progress in view; Cancel stops the reading.
#pragma once
#include <string>
#include <vector>

#include "classlib/Afx.h"
#include "classlib/Dialog.h"
#include "classlib/ImageList.h"
#include "ExcelBatchReader.h"
#include "ImportValidation.h"
#include "RecordRows.h"

class CExcelImportDialog : public CDialog {
 public:
  CExcelImportDialog();
  ~CExcelImportDialog() override;

  void SetWorkbookPath(const std::wstring& path) { m_strPath = path; }
  void SetTargetList(CRecordListCtrl* list) { m_pTargetList = list; }
  int GetTransferredRows() const { return m_nTransferred; }
  // How far the transfer's progress bar went: rows in the batch list when it last moved.
  int GetProgressShown() const { return m_nProgressShown; }
  const CImportReport& GetReport() const { return m_report; }
  CListCtrl& GetImportList() { return m_listImport; }
  // Why the dialog closed without showing anything (a loading failure), for the caller.
  std::wstring GetFailure() const { return m_strFailure; }
  bool Reading() const { return m_bReading; }

  // Applies the report's bold colour runs to a rich-edit control.
  static void ShowReport(CWnd& richEdit, const CImportReport& report);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  LRESULT OnStartReading(WPARAM, LPARAM);
  void OnGetDispInfo(NMHDR* header, LRESULT* result);
  void OnDoubleClick(NMHDR* header, LRESULT* result);
  void OnSize(UINT type, int cx, int cy);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  void OnDestroy();
  void OnCustomDraw(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void Place(int id, int x, int y, int cx, int cy);
  void Layout(int cx, int cy);
  // Puts the rows at the top of the batch list, in order, with a progress bar meanwhile.
  void TransferRows(std::vector<CBatchRow> rows);
  // Reads the sheet into m_rows, its progress shown; false when it failed (said) or was cancelled.
  bool ReadSheet();
  // Shows how far the reading is and takes what the operator does meanwhile; false to stop.
  bool ShowReadingProgress(size_t done, size_t total);
  void ShowReading(bool reading);
  // The rows read, checked and reported.
  void ShowRowsAndReport();

  CListCtrl m_listImport;
  CWnd m_editReport;
  CExcelBatchReader m_reader;
  std::wstring m_strPath;
  CImageList m_images;
  CRecordListCtrl* m_pTargetList = nullptr;
  int m_nTransferred = 0;
  int m_nProgressShown = 0;
  std::vector<CBatchRow> m_rows;
  CImportReport m_report;
  std::wstring m_strFailure;
  bool m_bReading = false, m_bCancelRequested = false;
};
