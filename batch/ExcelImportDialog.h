// The Excel import: the sheet's rows with their status, the validation report below them,
// and OK, which copies the rows without errors to the top of the batch list.
#pragma once
#include <string>
#include <vector>

#include "classlib/Afx.h"
#include "classlib/Dialog.h"
#include "classlib/ImageList.h"
#include "ExcelBatchReader.h"
#include "ImportValidation.h"

class CExcelImportDialog : public CDialog {
 public:
  CExcelImportDialog();
  ~CExcelImportDialog() override;

  void SetWorkbookPath(const std::wstring& path) { m_strPath = path; }
  void SetTargetList(CListCtrl* list) { m_pTargetList = list; }
  int GetTransferredRows() const { return m_nTransferred; }
  // How far the transfer's progress bar went: rows in the batch list when it last moved.
  int GetProgressShown() const { return m_nProgressShown; }
  const CImportReport& GetReport() const { return m_report; }
  CListCtrl& GetImportList() { return m_listImport; }
  // Why the dialog closed without showing anything (a loading failure), for the caller.
  std::wstring GetFailure() const { return m_strFailure; }

  // Applies the report's bold colour runs to a rich-edit control.
  static void ShowReport(CWnd& richEdit, const CImportReport& report);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnSize(UINT type, int cx, int cy);
  void OnGetMinMaxInfo(MINMAXINFO* info);
  void OnDestroy();
  void OnCustomDraw(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void Place(int id, int x, int y, int cx, int cy);
  void Layout(int cx, int cy);
  // Puts the rows at the top of the batch list, in order, with a progress bar meanwhile.
  void TransferRows(const std::vector<CBatchRow>& rows);

  CListCtrl m_listImport;
  CWnd m_editReport;
  CExcelBatchReader m_reader;
  std::wstring m_strPath;
  CImageList m_images;
  CListCtrl* m_pTargetList = nullptr;
  int m_nTransferred = 0;
  int m_nProgressShown = 0;
  std::vector<CBatchRow> m_rows;
  CImportReport m_report;
  std::wstring m_strFailure;
};
