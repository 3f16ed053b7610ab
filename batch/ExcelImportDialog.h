// The Excel import: the sheet's rows with their status, the validation report below them,
// and OK, which copies the rows without errors to the top of the batch list. The sheet is read
// while the dialog opens; a sheet that cannot be read closes it before it shows.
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
  const CImportReport& GetReport() const { return m_report; }
  CListCtrl& GetImportList() { return m_listImport; }
  // Why the dialog closed without showing anything (a loading failure), for the caller.
  std::wstring GetFailure() const { return m_strFailure; }

  // Applies the report's bold colour runs to a rich-edit control.
  static void ShowReport(CWnd& richEdit, const CImportReport& report);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnGetDispInfo(NMHDR* header, LRESULT* result);
  void OnSize(UINT type, int cx, int cy);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  void OnDestroy();
  void OnCustomDraw(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void Place(int id, int x, int y, int cx, int cy);
  void Layout(int cx, int cy);
  // Reads the sheet into m_rows; false when it failed (the message is shown).
  bool ReadSheet();
  // The rows read, checked and reported.
  void ShowRowsAndReport();

  CListCtrl m_listImport;
  CWnd m_editReport;
  CExcelBatchReader m_reader;
  std::wstring m_strPath;
  CImageList m_images;
  CRecordListCtrl* m_pTargetList = nullptr;
  int m_nTransferred = 0;
  std::vector<CBatchRow> m_rows;
  CImportReport m_report;
  std::wstring m_strFailure;
};
