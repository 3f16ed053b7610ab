// ADO's Connection, Recordset, Command, Fields and Field over Excel 97-2003
// workbooks: what the Jet provider gives for "Extended Properties=Excel 8.0".
// The interfaces are the platform's own (adoint.h), so that a program built
// against ADO calls these objects exactly as it would call ADO.
#pragma once

#include <windows.h>
#include <ole2.h>
// With Windows 7 as the target this is the ADO 2.x interface set (adoint_backcompat.h).
#include <adoint.h>

#include <memory>
#include <string>

#include "JetObject.h"
#include "biff/BiffWorkbook.h"
#include "biff/SheetTable.h"

namespace jet {

// Private interface identities, to find our own objects behind the pointers
// that callers hand back (a connection given to a recordset, a command as a source).
extern const IID IID_JetConnectionObject;
extern const IID IID_JetCommandObject;

// An open workbook: its globals, read once when the connection opens.
struct WorkbookData {
  std::wstring path;
  // Matches Jet's HDR setting, which defaults to Yes: the first row supplies the column names
  // instead of data.
  bool firstRowHasNames = true;
  BiffWorkbook biff;
};

// What a recordset's Fields and Field objects look at: the table it has
// open and the current row. `generation` changes at each close, so that
// fields taken before answer "closed" instead of reading another table.
struct RecordsetState {
  // May be empty; Rows() then reports 0, so callers of HasCurrentRow() need no separate null
  // check.
  std::shared_ptr<const SheetTable> table;
  // Counted from 0 and allowed to leave the table's range. With three rows, 0 to 2 are rows, while
  // -1 and 3 mean that there is no current row.
  long position = 0;
  bool open = false;
  unsigned generation = 0;
  long Rows() const { return table ? static_cast<long>(table->RowCount()) : 0; }
  // The open flag is tested as well, so a closed recordset has no current row even if its table
  // and position are still set.
  bool HasCurrentRow() const { return open && position >= 0 && position < Rows(); }
};

// Defines a member that only returns NotSupported(), which keeps the class concrete although the
// ADO interface has many more pure virtual methods. Because of the override, a signature that
// differs from the header's fails to compile. Parameters are given as types without names, so out
// parameters are left unwritten. Commas are allowed, since they stand inside the signature's own
// parentheses.
#define JET_UNSUPPORTED(signature) \
  HRESULT STDMETHODCALLTYPE signature override { return NotSupported(); }

// The connection holds the open workbook, and recordsets and commands refer back to it. It and
// JetCommand have a private identity above, and they are the two classes here that override
// QueryInterface.
class JetConnection : public JetObject<_ADOConnection> {
 public:
  // The pointer is borrowed: a caller that stores it must add its own reference, or it is left
  // dangling when the last owner releases the connection.
  static JetConnection* FromUnknown(IUnknown* unknown);  // adds no reference
  // Returns a share of its own, so the workbook data stays alive for the receiver even if the
  // connection drops its hold. Empty as long as no workbook has been opened, so test it before
  // use.
  std::shared_ptr<WorkbookData> Workbook() const { return m_workbook; }

  HRESULT STDMETHODCALLTYPE get_Properties(ADOProperties** out) override;
  HRESULT STDMETHODCALLTYPE get_ConnectionString(BSTR* out) override;
  HRESULT STDMETHODCALLTYPE put_ConnectionString(BSTR value) override;
  HRESULT STDMETHODCALLTYPE get_CommandTimeout(LONG* out) override;
  HRESULT STDMETHODCALLTYPE put_CommandTimeout(LONG value) override;
  HRESULT STDMETHODCALLTYPE get_ConnectionTimeout(LONG* out) override;
  HRESULT STDMETHODCALLTYPE put_ConnectionTimeout(LONG value) override;
  HRESULT STDMETHODCALLTYPE get_Version(BSTR* out) override;
  HRESULT STDMETHODCALLTYPE Close() override;
  HRESULT STDMETHODCALLTYPE Execute(BSTR text, VARIANT* affected, long options, _ADORecordset** out) override;
  // Transactions are refused, so a program that begins one around its reads gets an error at that
  // call.
  JET_UNSUPPORTED(BeginTrans(long*))
  JET_UNSUPPORTED(CommitTrans())
  JET_UNSUPPORTED(RollbackTrans())
  HRESULT STDMETHODCALLTYPE Open(BSTR connectionString, BSTR user, BSTR password, long options) override;
  JET_UNSUPPORTED(get_Errors(ADOErrors**))
  JET_UNSUPPORTED(get_DefaultDatabase(BSTR*))
  JET_UNSUPPORTED(put_DefaultDatabase(BSTR))
  JET_UNSUPPORTED(get_IsolationLevel(IsolationLevelEnum*))
  JET_UNSUPPORTED(put_IsolationLevel(IsolationLevelEnum))
  HRESULT STDMETHODCALLTYPE get_Attributes(long* out) override;
  HRESULT STDMETHODCALLTYPE put_Attributes(long value) override;
  HRESULT STDMETHODCALLTYPE get_CursorLocation(CursorLocationEnum* out) override;
  HRESULT STDMETHODCALLTYPE put_CursorLocation(CursorLocationEnum value) override;
  HRESULT STDMETHODCALLTYPE get_Mode(ConnectModeEnum* out) override;
  HRESULT STDMETHODCALLTYPE put_Mode(ConnectModeEnum value) override;
  HRESULT STDMETHODCALLTYPE get_Provider(BSTR* out) override;
  HRESULT STDMETHODCALLTYPE put_Provider(BSTR value) override;
  HRESULT STDMETHODCALLTYPE get_State(LONG* out) override;
  // With this refused, a caller cannot list the sheets through the connection and has to know the
  // sheet's name.
  JET_UNSUPPORTED(OpenSchema(SchemaEnum, VARIANT, VARIANT, _ADORecordset**))
  HRESULT STDMETHODCALLTYPE Cancel() override { return S_OK; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;

 protected:
  bool Answers(REFIID iid) const override;
  const DispatchName* Names() const override;
  // The late-bound path: scripts and other IDispatch callers arrive here with a DISPID and
  // invocation flags, while programs built against adoint.h call the methods above directly. A
  // member that is to work both ways also needs an entry in Names().
  HRESULT CallMember(DISPID id, WORD flags, const DispArgs& args, VARIANT* result) override;
  HRESULT Fail(HRESULT hr, const std::wstring& description) override;

 private:
  std::wstring m_connectionString;
  // ADO's own default provider name, which a program sees if it reads Provider before setting one.
  // The two timeouts below are ADO's defaults too, in seconds.
  std::wstring m_provider = L"MSDASQL";
  long m_connectionTimeout = 15;
  long m_commandTimeout = 30;
  long m_attributes = 0;
  CursorLocationEnum m_cursorLocation = adUseServer;
  ConnectModeEnum m_mode = adModeUnknown;
  // Empty at first. It is shared through Workbook(), so resetting it here does not destroy the
  // data while someone else still holds a share.
  std::shared_ptr<WorkbookData> m_workbook;
};

// A cursor over one sheet. The table, position and open flag live in a RecordsetState that is
// shared with the Fields and Field objects, so moving the cursor here changes the row that they
// see without their being told.
class JetRecordset : public JetObject<_ADORecordset> {
 public:
  // Opens `source` (a sheet, or SELECT * FROM a sheet) of an open connection.
  HRESULT OpenSource(JetConnection* connection, const std::wstring& source, long options);

  HRESULT STDMETHODCALLTYPE get_Properties(ADOProperties** out) override;
  // ADO counts this position from 1, whereas RecordsetState::position counts from 0: ADO's row 1
  // is position 0. ADO also uses negative values here for the places before the first and after
  // the last row, so a conversion must not treat these as row numbers.
  HRESULT STDMETHODCALLTYPE get_AbsolutePosition(PositionEnum_Param* out) override;
  HRESULT STDMETHODCALLTYPE put_AbsolutePosition(PositionEnum_Param value) override;
  HRESULT STDMETHODCALLTYPE putref_ActiveConnection(IDispatch* connection) override;
  // In ADO the variant may hold a connection object or a connection string, unlike the putref form
  // above, which takes an object only.
  HRESULT STDMETHODCALLTYPE put_ActiveConnection(VARIANT connection) override;
  HRESULT STDMETHODCALLTYPE get_ActiveConnection(VARIANT* out) override;
  HRESULT STDMETHODCALLTYPE get_BOF(VARIANT_BOOL* out) override;
  // Bookmarks are refused, so a caller cannot obtain one to pass as the start argument of Move.
  JET_UNSUPPORTED(get_Bookmark(VARIANT*))
  JET_UNSUPPORTED(put_Bookmark(VARIANT))
  HRESULT STDMETHODCALLTYPE get_CacheSize(long* out) override;
  HRESULT STDMETHODCALLTYPE put_CacheSize(long value) override;
  HRESULT STDMETHODCALLTYPE get_CursorType(CursorTypeEnum* out) override;
  HRESULT STDMETHODCALLTYPE put_CursorType(CursorTypeEnum value) override;
  HRESULT STDMETHODCALLTYPE get_EOF(VARIANT_BOOL* out) override;
  HRESULT STDMETHODCALLTYPE get_Fields(ADOFields** out) override;
  HRESULT STDMETHODCALLTYPE get_LockType(LockTypeEnum* out) override;
  // Setting another lock type does not make the rows writable: AddNew, Delete, Update, UpdateBatch
  // and put_Collect are refused whatever the lock type is.
  HRESULT STDMETHODCALLTYPE put_LockType(LockTypeEnum value) override;
  HRESULT STDMETHODCALLTYPE get_MaxRecords(ADO_LONGPTR* out) override;
  HRESULT STDMETHODCALLTYPE put_MaxRecords(ADO_LONGPTR value) override;
  HRESULT STDMETHODCALLTYPE get_RecordCount(ADO_LONGPTR* out) override;
  HRESULT STDMETHODCALLTYPE putref_Source(IDispatch* command) override;
  HRESULT STDMETHODCALLTYPE put_Source(BSTR value) override;
  HRESULT STDMETHODCALLTYPE get_Source(VARIANT* out) override;
  JET_UNSUPPORTED(AddNew(VARIANT, VARIANT))
  HRESULT STDMETHODCALLTYPE CancelUpdate() override;
  HRESULT STDMETHODCALLTYPE Close() override;
  JET_UNSUPPORTED(Delete(AffectEnum))
  JET_UNSUPPORTED(GetRows(long, VARIANT, VARIANT, VARIANT*))
  HRESULT STDMETHODCALLTYPE Move(ADO_LONGPTR count, VARIANT start) override;
  HRESULT STDMETHODCALLTYPE MoveNext() override;
  HRESULT STDMETHODCALLTYPE MovePrevious() override;
  HRESULT STDMETHODCALLTYPE MoveFirst() override;
  HRESULT STDMETHODCALLTYPE MoveLast() override;
  HRESULT STDMETHODCALLTYPE Open(VARIANT source, VARIANT connection, CursorTypeEnum cursorType, LockTypeEnum lockType,
                                 LONG options) override;
  // Requery and both forms of Resync are refused, so the rows of an open recordset cannot be
  // reloaded in place.
  JET_UNSUPPORTED(Requery(LONG))
  JET_UNSUPPORTED(_xResync(AffectEnum))
  JET_UNSUPPORTED(Update(VARIANT, VARIANT))
  JET_UNSUPPORTED(get_AbsolutePage(PositionEnum_Param*))
  JET_UNSUPPORTED(put_AbsolutePage(PositionEnum_Param))
  HRESULT STDMETHODCALLTYPE get_EditMode(EditModeEnum* out) override;
  // Filtering is refused, while Sort further down has real accessors; a caller that wants only
  // some of the rows has to skip the others itself.
  JET_UNSUPPORTED(get_Filter(VARIANT*))
  JET_UNSUPPORTED(put_Filter(VARIANT))
  JET_UNSUPPORTED(get_PageCount(ADO_LONGPTR*))
  JET_UNSUPPORTED(get_PageSize(long*))
  JET_UNSUPPORTED(put_PageSize(long))
  HRESULT STDMETHODCALLTYPE get_Sort(BSTR* out) override;
  HRESULT STDMETHODCALLTYPE put_Sort(BSTR value) override;
  HRESULT STDMETHODCALLTYPE get_Status(long* out) override;
  HRESULT STDMETHODCALLTYPE get_State(LONG* out) override;
  JET_UNSUPPORTED(_xClone(_ADORecordset**))
  JET_UNSUPPORTED(UpdateBatch(AffectEnum))
  JET_UNSUPPORTED(CancelBatch(AffectEnum))
  HRESULT STDMETHODCALLTYPE get_CursorLocation(CursorLocationEnum* out) override;
  HRESULT STDMETHODCALLTYPE put_CursorLocation(CursorLocationEnum value) override;
  JET_UNSUPPORTED(NextRecordset(VARIANT*, _ADORecordset**))
  HRESULT STDMETHODCALLTYPE Supports(CursorOptionEnum options, VARIANT_BOOL* out) override;
  // Gives a field's value in the current row directly, without a Fields or Field object in
  // between. The matching setter is refused.
  HRESULT STDMETHODCALLTYPE get_Collect(VARIANT index, VARIANT* out) override;
  JET_UNSUPPORTED(put_Collect(VARIANT, VARIANT))
  JET_UNSUPPORTED(get_MarshalOptions(MarshalOptionsEnum*))
  JET_UNSUPPORTED(put_MarshalOptions(MarshalOptionsEnum))
  JET_UNSUPPORTED(Find(BSTR, ADO_LONGPTR, SearchDirectionEnum, VARIANT))
  HRESULT STDMETHODCALLTYPE Cancel() override { return S_OK; }
  JET_UNSUPPORTED(get_DataSource(IUnknown**))
  JET_UNSUPPORTED(putref_DataSource(IUnknown*))
  JET_UNSUPPORTED(_xSave(BSTR, PersistFormatEnum))
  JET_UNSUPPORTED(get_ActiveCommand(IDispatch**))
  JET_UNSUPPORTED(put_StayInSync(VARIANT_BOOL))
  JET_UNSUPPORTED(get_StayInSync(VARIANT_BOOL*))
  JET_UNSUPPORTED(GetString(StringFormatEnum, long, BSTR, BSTR, BSTR, BSTR*))
  JET_UNSUPPORTED(get_DataMember(BSTR*))
  JET_UNSUPPORTED(put_DataMember(BSTR))
  JET_UNSUPPORTED(CompareBookmarks(VARIANT, VARIANT, CompareEnum*))
  JET_UNSUPPORTED(Clone(LockTypeEnum, _ADORecordset**))
  JET_UNSUPPORTED(Resync(AffectEnum, ResyncEnum))
  JET_UNSUPPORTED(Seek(VARIANT, SeekEnum))
  JET_UNSUPPORTED(put_Index(BSTR))
  JET_UNSUPPORTED(get_Index(BSTR*))
  JET_UNSUPPORTED(Save(VARIANT, PersistFormatEnum))

  ~JetRecordset() override;

 protected:
  bool Answers(REFIID iid) const override;
  const DispatchName* Names() const override;
  HRESULT CallMember(DISPID id, WORD flags, const DispArgs& args, VARIANT* result) override;
  HRESULT Fail(HRESULT hr, const std::wstring& description) override;

 private:
  // The two guards return an HRESULT that has to be checked before the table is used. An open
  // recordset may still have no current row, for example on an empty sheet, so code that reads
  // values needs the second guard.
  HRESULT RequireOpen();
  HRESULT RequireCurrentRow();
  // The pointer is counted by hand, so a change must add a reference to the new connection before
  // it releases the old one. If both are the same object, releasing first could destroy it.
  void SetConnection(JetConnection* connection);

  // Created with the recordset, so it exists before the first Open. Fields and Field objects hold
  // shares of it, which lets them outlive the recordset and still find out that it was closed.
  std::shared_ptr<RecordsetState> m_state = std::make_shared<RecordsetState>();
  ADOFields* m_fields = nullptr;  // handed out while the table is the same (holds a reference)
  // The state's generation for which m_fields was made. Fields cached at generation 0 no longer
  // match once a close has changed the state's number. Both numbers start at 0, so equality means
  // something only when m_fields is not null.
  unsigned m_fieldsGeneration = 0;
  JetConnection* m_connection = nullptr;  // holds a reference
  std::wstring m_source;
  std::wstring m_sort;
  CursorTypeEnum m_cursorType = adOpenForwardOnly;
  LockTypeEnum m_lockType = adLockReadOnly;
  CursorLocationEnum m_cursorLocation = adUseServer;
  // In ADO, 0 means no limit, so it must not be taken as a request for zero rows.
  ADO_LONGPTR m_maxRecords = 0;
  long m_cacheSize = 1;
};

// The columns of the table that was open when this object was made. It shares the recordset's
// state instead of pointing to the recordset, so there is no reference cycle between the two.
class JetFields : public JetObject<ADOFields> {
 public:
  explicit JetFields(std::shared_ptr<RecordsetState> state);

  HRESULT STDMETHODCALLTYPE get_Count(long* out) override;
  // Without an enumerator, For Each loops fail; callers walk the columns with get_Count and
  // get_Item.
  JET_UNSUPPORTED(_NewEnum(IUnknown**))
  HRESULT STDMETHODCALLTYPE Refresh() override { return S_OK; }
  // ADO accepts a number counted from 0 or a column name here, so with three columns the valid
  // numbers are 0 to 2.
  HRESULT STDMETHODCALLTYPE get_Item(VARIANT index, ADOField** out) override;
  JET_UNSUPPORTED(_Append(BSTR, DataTypeEnum, ADO_LONGPTR, FieldAttributeEnum))
  JET_UNSUPPORTED(Delete(VARIANT))
  JET_UNSUPPORTED(Append(BSTR, DataTypeEnum, ADO_LONGPTR, FieldAttributeEnum, VARIANT))
  JET_UNSUPPORTED(Update())
  JET_UNSUPPORTED(Resync(ResyncEnum))
  JET_UNSUPPORTED(CancelUpdate())

 protected:
  bool Answers(REFIID iid) const override;
  const DispatchName* Names() const override;
  HRESULT CallMember(DISPID id, WORD flags, const DispArgs& args, VARIANT* result) override;
  HRESULT Fail(HRESULT hr, const std::wstring& description) override;

 private:
  std::shared_ptr<RecordsetState> m_state;
  // The state's generation when this object was made. It has no default value, so the constructor
  // must set it. A difference from the state's current number means that the table has been closed
  // since, even if another one is open now.
  unsigned m_generation;
};

// One column, not one value: it keeps just the shared state and a column index. A program can
// therefore fetch the field once and read get_Value again after each move to get the new row's
// value.
class JetField : public JetObject<ADOField> {
 public:
  JetField(std::shared_ptr<RecordsetState> state, size_t index);

  HRESULT STDMETHODCALLTYPE get_Properties(ADOProperties** out) override;
  HRESULT STDMETHODCALLTYPE get_ActualSize(ADO_LONGPTR* out) override;
  HRESULT STDMETHODCALLTYPE get_Attributes(long* out) override;
  HRESULT STDMETHODCALLTYPE get_DefinedSize(ADO_LONGPTR* out) override;
  HRESULT STDMETHODCALLTYPE get_Name(BSTR* out) override;
  HRESULT STDMETHODCALLTYPE get_Type(DataTypeEnum* out) override;
  HRESULT STDMETHODCALLTYPE get_Value(VARIANT* out) override;
  JET_UNSUPPORTED(put_Value(VARIANT))
  HRESULT STDMETHODCALLTYPE get_Precision(BYTE* out) override;
  HRESULT STDMETHODCALLTYPE get_NumericScale(BYTE* out) override;
  JET_UNSUPPORTED(AppendChunk(VARIANT))
  JET_UNSUPPORTED(GetChunk(long, VARIANT*))
  HRESULT STDMETHODCALLTYPE get_OriginalValue(VARIANT* out) override { return get_Value(out); }
  // Values cannot be edited, as put_Value is refused, so the original, underlying and current
  // values are the same and one getter serves them.
  HRESULT STDMETHODCALLTYPE get_UnderlyingValue(VARIANT* out) override { return get_Value(out); }
  JET_UNSUPPORTED(get_DataFormat(IUnknown**))
  JET_UNSUPPORTED(putref_DataFormat(IUnknown*))
  JET_UNSUPPORTED(put_Precision(BYTE))
  JET_UNSUPPORTED(put_NumericScale(BYTE))
  JET_UNSUPPORTED(put_Type(DataTypeEnum))
  JET_UNSUPPORTED(put_DefinedSize(ADO_LONGPTR))
  JET_UNSUPPORTED(put_Attributes(long))
  HRESULT STDMETHODCALLTYPE get_Status(long* out) override;

 protected:
  bool Answers(REFIID iid) const override;
  const DispatchName* Names() const override;
  HRESULT CallMember(DISPID id, WORD flags, const DispArgs& args, VARIANT* result) override;
  HRESULT Fail(HRESULT hr, const std::wstring& description) override;

 private:
  // The open flag alone is not enough: after a close and a reopen it is true again, and only the
  // generation shows that m_index belongs to the earlier table.
  HRESULT RequireOpen();

  std::shared_ptr<RecordsetState> m_state;
  unsigned m_generation;
  size_t m_index;
};

// Holds a query text, its type and a connection. A recordset can take a command as its source and
// reads these through the plain accessors below instead of the COM getters.
class JetCommand : public JetObject<_ADOCommand> {
 public:
  static JetCommand* FromUnknown(IUnknown* unknown);  // adds no reference
  // Borrowed, and null until a connection is set; callers must check it and add a reference if
  // they keep it.
  JetConnection* Connection() const { return m_connection; }
  // A reference to the member itself, valid while the command lives; setting a new command text
  // changes what it shows, so copy it if it must last.
  const std::wstring& Text() const { return m_text; }
  // The command type as a plain long, the form in which OpenSource takes its options.
  long Options() const { return m_type; }
  // Needed because m_connection is a raw pointer whose reference is not released by itself.
  ~JetCommand() override;

  HRESULT STDMETHODCALLTYPE get_Properties(ADOProperties** out) override;
  HRESULT STDMETHODCALLTYPE get_ActiveConnection(_ADOConnection** out) override;
  HRESULT STDMETHODCALLTYPE putref_ActiveConnection(_ADOConnection* connection) override;
  HRESULT STDMETHODCALLTYPE put_ActiveConnection(VARIANT connection) override;
  HRESULT STDMETHODCALLTYPE get_CommandText(BSTR* out) override;
  HRESULT STDMETHODCALLTYPE put_CommandText(BSTR value) override;
  HRESULT STDMETHODCALLTYPE get_CommandTimeout(LONG* out) override;
  HRESULT STDMETHODCALLTYPE put_CommandTimeout(LONG value) override;
  HRESULT STDMETHODCALLTYPE get_Prepared(VARIANT_BOOL* out) override;
  HRESULT STDMETHODCALLTYPE put_Prepared(VARIANT_BOOL value) override;
  HRESULT STDMETHODCALLTYPE Execute(VARIANT* affected, VARIANT* parameters, long options, _ADORecordset** out) override;
  // Parameters can be neither created nor listed, so the command text has to be complete before
  // Execute is called.
  JET_UNSUPPORTED(CreateParameter(BSTR, DataTypeEnum, ParameterDirectionEnum, ADO_LONGPTR, VARIANT, _ADOParameter**))
  JET_UNSUPPORTED(get_Parameters(ADOParameters**))
  HRESULT STDMETHODCALLTYPE put_CommandType(CommandTypeEnum value) override;
  HRESULT STDMETHODCALLTYPE get_CommandType(CommandTypeEnum* out) override;
  HRESULT STDMETHODCALLTYPE get_Name(BSTR* out) override;
  HRESULT STDMETHODCALLTYPE put_Name(BSTR value) override;
  HRESULT STDMETHODCALLTYPE get_State(LONG* out) override;
  HRESULT STDMETHODCALLTYPE Cancel() override { return S_OK; }
  JET_UNSUPPORTED(putref_CommandStream(IUnknown*))
  JET_UNSUPPORTED(get_CommandStream(VARIANT*))
  JET_UNSUPPORTED(put_Dialect(BSTR))
  JET_UNSUPPORTED(get_Dialect(BSTR*))
  JET_UNSUPPORTED(put_NamedParameters(VARIANT_BOOL))
  JET_UNSUPPORTED(get_NamedParameters(VARIANT_BOOL*))

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;

 protected:
  bool Answers(REFIID iid) const override;
  const DispatchName* Names() const override;
  HRESULT CallMember(DISPID id, WORD flags, const DispArgs& args, VARIANT* result) override;
  HRESULT Fail(HRESULT hr, const std::wstring& description) override;

 private:
  JetConnection* m_connection = nullptr;  // holds a reference
  std::wstring m_text;
  std::wstring m_name;
  // Stays unknown until the caller sets a type, so code that reads Options() must cope with a text
  // whose kind was not stated.
  CommandTypeEnum m_type = adCmdUnknown;
  long m_timeout = 30;
  bool m_prepared = false;
};

// A BSTR copy of `text`, or E_OUTOFMEMORY.
HRESULT CopyBstr(const std::wstring& text, BSTR* out);

}  // namespace jet
