// Reads the import sheet "[HalborExcelSheet$]" of an Excel 97-2003 workbook through ADO:
// the fourteen fields in order, every row as text. Each failing step leaves its message.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "AdoDataBase.h"
#include "BatchMigrationFile.h"
#include "ImportValidation.h"


// The message for a workbook of Excel 2007 or later, which the Excel 97-2003 reader cannot open.

class CExcelBatchReader {
 public:
  CExcelBatchReader() = default;
  virtual ~CExcelBatchReader();

  void SetPath(const std::wstring& path) { m_strPath = path; }
  bool OpenWorkbook();
  bool OpenSheet();
  bool CheckFields();
  // Rows whose mode is one of the four, in sheet order; the others are kept as skipped.
  bool LoadRows(std::vector<CBatchRow>& rows);
  void CloseSheet();
  void CloseWorkbook();
  // Opens, checks, loads and closes: the whole reading of one workbook.
  bool Load(std::vector<CBatchRow>& rows);

  std::wstring GetLastMessage() const { return m_strMessage; }
  // The sheet rows left out (mode empty or not known), and the sheet row of each loaded row.
  const std::vector<CSkippedRow>& GetSkippedRows() const { return m_skipped; }
  const std::vector<int>& GetSheetRows() const { return m_sheetRows; }

 private:
  bool Fail(const std::wstring& message);
  bool FailCom(const _com_error& e);

  std::wstring m_strPath;
  std::wstring m_strMessage;
  std::unique_ptr<CADODataBase> m_pDatabase;
  std::unique_ptr<CADORecordset> m_pRecordset;
  std::vector<CSkippedRow> m_skipped;
  std::vector<int> m_sheetRows;
};
