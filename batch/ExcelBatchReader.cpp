/*
 * Reads the rows of one fixed sheet of an Excel workbook through ADO into batch rows. Load runs
 * the steps in their required order: connect to the workbook, open the sheet, check the headings,
 * read the rows, close. Each step needs the one before it to have succeeded, and a failing step
 * returns false and leaves its text in m_strMessage. The lists of skipped rows and sheet row
 * numbers outlive the connection, so they can be asked for after Load returns.
 */
#include "ExcelBatchReader.h"

#include "ImportValidation.h"

namespace {
// Jet addresses a worksheet as a table whose name ends in a dollar sign, and such a name needs the
// brackets.
const wchar_t kSheet[] = L"[HalborExcelSheet$]";
}  // namespace

CExcelBatchReader::~CExcelBatchReader() {
  CloseSheet();
  CloseWorkbook();
}

bool CExcelBatchReader::Fail(const std::wstring& message) {
  m_strMessage = message;
  return false;
}

// The code is written as eight hex digits, so E_FAIL appears as "error 0x80004005". The provider's
// description follows only when there is one.
bool CExcelBatchReader::FailCom(const _com_error& e) {
  _bstr_t description = e.Description();
  wchar_t code[16];
  swprintf(code, 16, L"%08lx", static_cast<unsigned long>(e.Error()));
  std::wstring text = L"The excel sheet could not be read (error 0x" + std::wstring(code) + L")";
  if (description.length()) text += std::wstring(L": ") + static_cast<const wchar_t*>(description);
  return Fail(text);
}

bool CExcelBatchReader::OpenWorkbook() {
  if (m_strPath.empty()) return Fail(L"The excel database path is empty. Please provide a valid path");
  m_pDatabase = std::make_unique<CADODataBase>();
  // The Jet 4.0 provider exists for 32-bit processes only. "Excel 8.0" selects its driver for the
  // Excel 97-2003 format.
  std::wstring connection =
      L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + m_strPath + L";Extended Properties=Excel 8.0";
  if (!m_pDatabase->Connect(connection, L"", L"")) {
    m_pDatabase.reset();
    return Fail(L"\tPlease select a valid file");
  }
  return true;
}

bool CExcelBatchReader::OpenSheet() {
  m_pRecordset = std::make_unique<CADORecordset>(m_pDatabase.get());
  if (!m_pRecordset->OpenSource(kSheet, CADORecordset::openTable)) {
    m_pRecordset.reset();
    return Fail(L"The selected excel file does not contain the sheet named HalborExcelSheet");
  }
  return true;
}

bool CExcelBatchReader::CheckFields() {
  try {
    ADOFields* fields = nullptr;
    HRESULT hr = m_pRecordset->GetRecordset()->get_Fields(&fields);
    long count = 0;
    if (SUCCEEDED(hr)) {
      hr = fields->get_Count(&count);
      // get_Fields hands over a reference that must be released here; only the count is needed
      // from it.
      fields->Release();
    }
    // This throws a _com_error, so a failed call ends in the handler below and becomes a message.
    if (FAILED(hr)) _com_issue_errorex(hr, m_pRecordset->GetRecordset(), IID__Recordset);
    // The count is checked first, which also keeps the index into kImportFieldNames within range
    // in the loop below. Headings must stand in the same order, but case does not matter: "mode"
    // passes for "Mode".
    if (count != kBatchFieldCount) return Fail(L"Invalid Database");
    for (long i = 0; i < count; ++i) {
      CADOFieldDescription description;
      if (!m_pRecordset->ReadFieldDescription(i, description) ||
          _wcsicmp(description.name, kImportFieldNames[i]) != 0)
        return Fail(L"Invalid Database");
    }
    return true;
  } catch (const _com_error& e) {
    return FailCom(e);
  }
}

// Rows are appended, so the vector must come in empty for m_sheetRows[i] to be the sheet row of
// rows[i]. If sheet row 3 has an unknown mode and rows 2 and 4 are good, rows gets two entries,
// m_sheetRows holds 2 and 4, and m_skipped holds row 3.
bool CExcelBatchReader::LoadRows(std::vector<CBatchRow>& rows) {
  m_skipped.clear();
  m_sheetRows.clear();
  try {
    _ADORecordset* recordset = m_pRecordset->GetRecordset();
    for (int sheetRow = 2;; ++sheetRow) {  // the headings are the sheet's first row
      VARIANT_BOOL atEnd = VARIANT_TRUE;
      HRESULT hr = recordset->get_EOF(&atEnd);
      if (FAILED(hr)) _com_issue_errorex(hr, recordset, IID__Recordset);
      if (atEnd != VARIANT_FALSE) break;
      CBatchRow row;
      for (int c = 0; c < kBatchFieldCount; ++c) {
        // An unreadable cell reads as empty text, as an empty one does.
        if (!m_pRecordset->ReadFieldText(kImportFieldNames[c], row[c])) row[c].clear();
      }
      if (!IsSheetMode(row[0])) {
        m_skipped.push_back({sheetRow, row[0]});
      } else {
        rows.push_back(row);
        m_sheetRows.push_back(sheetRow);
      }
      hr = recordset->MoveNext();
      if (FAILED(hr)) _com_issue_errorex(hr, recordset, IID__Recordset);
    }
    CloseSheet();
    return true;
  } catch (const _com_error& e) {
    return FailCom(e);
  }
}

void CExcelBatchReader::CloseSheet() {
  if (!m_pRecordset) return;
  // Errors on closing are dropped: the destructor comes through here, and an exception leaving it
  // would end the program. The recordset is released either way, and a second call does nothing.
  try {
    m_pRecordset->CloseSource();
  } catch (const _com_error&) {
  }
  m_pRecordset.reset();
}

void CExcelBatchReader::CloseWorkbook() {
  CloseSheet();  // the recordset goes before the database
  m_pDatabase.reset();
}

bool CExcelBatchReader::Load(std::vector<CBatchRow>& rows) {
  // The chain stops at the first failing step, so the message kept is that step's. The workbook is
  // closed on success and failure alike, and a sheet that breaks off halfway leaves no rows.
  bool ok = OpenWorkbook() && OpenSheet() && CheckFields() && LoadRows(rows);
  CloseWorkbook();
  if (!ok) rows.clear();
  return ok;
}
