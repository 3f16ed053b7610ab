// ADO behind texts and booleans: one Connection per opened workbook, one Recordset on it.
// Connect, OpenSource and ReadFieldText catch ADO's errors, record them and answer false; the
// other members let a failure through as _com_error for the caller's boundary to catch.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <adoint.h>
#include <comdef.h>

#include <string>

// A field as the recordset describes it; the caller's block, zeroed before it is filled.
struct CADOFieldDescription {
  wchar_t name[30];
  long type;
  long actualSize;  // only when the recordset is not at its end
  long definedSize;
  long attributes;
};

class CADODataBase {
 public:
  CADODataBase();
  virtual ~CADODataBase();
  CADODataBase(const CADODataBase&) = delete;
  CADODataBase& operator=(const CADODataBase&) = delete;

  // An empty connection string keeps the one stored before.
  bool Connect(const std::wstring& connectionString, const std::wstring& user, const std::wstring& password);
  bool IsConnected() const;
  void Disconnect();
  std::wstring GetConnectionString() const { return m_strConnection; }
  std::wstring GetLastErrorText() const { return m_strLastError; }
  std::wstring GetLastErrorDescription() const { return m_strErrorDescription; }
  HRESULT GetLastErrorCode() const { return m_hrLastError; }
  _ADOConnection* GetConnection() const { return m_pConnection; }

 private:
  void RecordComError(const _com_error& e);

  _ADOConnection* m_pConnection = nullptr;
  std::wstring m_strConnection;
  std::wstring m_strLastError;
  std::wstring m_strErrorDescription;
  HRESULT m_hrLastError = S_OK;
  long m_nConnectionTimeout = 0;  // 0: the provider's own
  bool m_bComInitialized = false;
};

class CADORecordset {
 public:
  enum OpenMode { openUnknown = 0, openQuery = 1, openTable = 2, openStoredProc = 3 };

  explicit CADORecordset(CADODataBase* database);
  virtual ~CADORecordset();
  CADORecordset(const CADORecordset&) = delete;
  CADORecordset& operator=(const CADORecordset&) = delete;

  bool OpenSource(_ADOConnection* connection, const std::wstring& source, int mode);
  bool OpenSource(const std::wstring& source, int mode) { return OpenSource(m_pConnection, source, mode); }
  bool IsActive() const;
  void CloseSource();
  void CancelPendingEdit();
  // False, with the name cut to fit, when the field's name is longer than the block holds.
  bool ReadFieldDescription(long index, CADOFieldDescription& description);
  // The named field of the current row as text; false (text unchanged) for a value that has no
  // text form or a failed read. An empty date format means "%Y-%m-%d %H:%M:%S".
  bool ReadFieldText(const std::wstring& name, std::wstring& text, const std::wstring& dateFormat = L"");
  std::wstring GetQueryText() const { return m_strQuery; }
  std::wstring GetLastErrorText() const { return m_strLastError; }
  HRESULT GetLastErrorCode() const { return m_hrLastError; }
  // For the end-of-table test, the move to the next row and the field count.
  _ADORecordset* GetRecordset() const { return m_pRecordset; }

  // Text of a value as ReadFieldText gives it; false for a type without one.
  static bool ValueToText(const VARIANT& value, std::wstring& text, const std::wstring& dateFormat);

 private:
  void RecordComError(const _com_error& e);

  _ADORecordset* m_pRecordset = nullptr;
  _ADOCommand* m_pCommand = nullptr;
  _ADOConnection* m_pConnection = nullptr;  // shared with the database
  std::wstring m_strQuery;
  std::wstring m_strLastError;
  HRESULT m_hrLastError = S_OK;
  int m_nEditPending = 0;
};
