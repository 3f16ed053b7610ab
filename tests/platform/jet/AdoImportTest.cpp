// ADO as the batch creator's import calls it, through the interfaces of the
// platform's header: a Jet connection string, the sheet opened as a table
// with the cursor and lock types the import uses, fields by index and by
// name in any letter case, values as VARIANTs, and the end of the table.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>
#include <adoint.h>

#include "JetTestSupport.h"

using namespace jettest;

namespace {

// Holds one COM reference and releases it at the end of the scope, including when an ASSERT
// returns early. It is handed around by reference, since a copy would release the same pointer
// twice.
template <class T>
struct Ptr {
  T* p = nullptr;
  ~Ptr() {
    if (p) p->Release();
  }
  T* operator->() const { return p; }
  // Overwrites the pointer without releasing what it held, so it is meant for a Ptr that is still
  // empty.
  void** out() { return reinterpret_cast<void**>(&p); }
};

// The parameter is the name of a fixture workbook, so the same checks run against files from
// different writers. The Ptr and Var locals of a test end with its body, before TearDown closes
// the apartment.
class AdoImport : public ::testing::TestWithParam<const wchar_t*> {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
  void TearDown() override { CoUninitialize(); }

  // Created the way the batch creator creates its ADO objects.
  template <class T>
  void CreateObject(REFCLSID clsid, REFIID iid, Ptr<T>& out) {
    // Asks for IUnknown first, runs the object, and only then queries the wanted interface. A
    // failed ASSERT leaves this helper but not the test, and out then stays null, which is why a
    // caller can check p afterwards.
    Ptr<IUnknown> unknown;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                               IID_IUnknown, unknown.out()),
              S_OK);
    ASSERT_TRUE(SUCCEEDED(OleRun(unknown.p)));
    ASSERT_EQ(unknown->QueryInterface(iid, out.out()), S_OK);
  }

  // The caller owns the returned string and must free it with VariantClear.
  static VARIANT Text(const wchar_t* text) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(text);
    return v;
  }

  static Var Value(ADOFields* fields, VARIANT index) {
    Ptr<ADOField> field;
    Var value;
    // A failed lookup is recorded as a test failure, and the caller then gets the Var as it was
    // constructed; the null check below keeps that from becoming a crash.
    EXPECT_EQ(fields->get_Item(index, &field.p), S_OK);
    if (field.p) {
      EXPECT_EQ(field->get_Value(&value.v), S_OK);
    }
    return value;
  }
  static Var Value(ADOFields* fields, const wchar_t* name) {
    // The key must outlive the call it is passed to, hence the named local.
    Var key(name);
    return Value(fields, key.v);
  }
};

// The position is the field index. The test compares names without regard to letter case and
// asserts a count of 14 before using the index here.
const wchar_t* const kLayout[] = {L"Mode", L"User ID", L"Password", L"Address", L"Port",
                                  L"Caching Mailbox Path", L"Remote Mailbox Path", L"Command Line",
                                  L"User Name", L"User Password", L"Computer Name/IP", L"Destination Path",
                                  L"Save Archive", L"Archive Path"};

}  // namespace

// Follows the registration as COM does: from the ProgID to the CLSID, then to the server path
// under InprocServer32.
TEST(AdoRegistration, TheThreeClassesAreOursAndNothingElse) {
  struct Case {
    const wchar_t* progId;
    const CLSID* clsid;
  } cases[] = {{L"ADODB.Connection", &CLSID_Connection}, {L"ADODB.Recordset", &CLSID_Recordset},
               {L"ADODB.Command", &CLSID_Command}};
  for (const Case& c : cases) {
    CLSID found;
    ASSERT_EQ(CLSIDFromProgID(c.progId, &found), S_OK) << Narrow(c.progId);
    EXPECT_TRUE(IsEqualCLSID(found, *c.clsid)) << Narrow(c.progId);
    // A GUID in braces takes 38 characters and a terminator, so 40 is enough.
    wchar_t guid[40];
    StringFromGUID2(*c.clsid, guid, 40);
    wchar_t server[MAX_PATH] = {};
    // RegGetValueW takes the size in bytes and overwrites it with the length it found, so it is
    // set afresh for each class.
    DWORD size = sizeof server;
    std::wstring key = std::wstring(L"CLSID\\") + guid + L"\\InprocServer32";
    ASSERT_EQ(RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, server, &size), ERROR_SUCCESS);
    std::wstring path(server);
    EXPECT_NE(path.find(L"gwjet.dll"), std::wstring::npos) << Narrow(path);
  }
  // Other ADO classes stay with their servers.
  wchar_t server[MAX_PATH] = {};
  DWORD size = sizeof server;
  // The class may be missing on a machine, and then there is nothing to check.
  if (RegGetValueW(HKEY_CLASSES_ROOT, L"CLSID\\{00000566-0000-0010-8000-00AA006D2EA4}\\InprocServer32", nullptr,
                   RRF_RT_REG_SZ, nullptr, server, &size) == ERROR_SUCCESS) {
    EXPECT_EQ(std::wstring(server).find(L"gwjet"), std::wstring::npos);
  }
}

TEST_P(AdoImport, ReadsTheSheetAsTheImportDoes) {
  Ptr<_ADOConnection> connection;
  CreateObject(CLSID_Connection, IID__Connection, connection);
  ASSERT_TRUE(connection.p);
  std::wstring cs = L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + Fixture(GetParam()) + L";Extended Properties=Excel 8.0";
  BSTR text = SysAllocString(cs.c_str()), empty = SysAllocString(L"");
  HRESULT hr = connection->Open(text, empty, empty, 0);
  // Freed before the ASSERT, which would return from the test on failure.
  SysFreeString(text);
  // The streamed part is evaluated only when the check fails, so the error object is left alone on
  // success.
  ASSERT_EQ(hr, S_OK) << Narrow(TakeErrorInfo().description);
  LONG state = -1;
  ASSERT_EQ(connection->get_State(&state), S_OK);
  EXPECT_EQ(state, adStateOpen);
  EXPECT_EQ(connection->put_CursorLocation(adUseClient), S_OK);

  Ptr<_ADORecordset> recordset;
  Ptr<_ADOCommand> command;  // made with every recordset, unused for tables
  CreateObject(CLSID_Recordset, IID__Recordset, recordset);
  CreateObject(CLSID_Command, IID__Command, command);
  // The property asks for a static cursor while Open below asks for a keyset one; the import does
  // both, so both must be accepted.
  ASSERT_EQ(recordset->put_CursorType(adOpenStatic), S_OK);
  ASSERT_EQ(recordset->put_CursorLocation(adUseClient), S_OK);
  VARIANT source = Text(L"[HalborExcelSheet$]");
  VARIANT active;
  VariantInit(&active);
  active.vt = VT_DISPATCH;
  // The pointer is borrowed without AddRef, so this VARIANT must not be passed to VariantClear.
  active.pdispVal = connection.p;
  hr = recordset->Open(source, active, adOpenKeyset, adLockOptimistic, adCmdTable);
  VariantClear(&source);
  ASSERT_EQ(hr, S_OK) << Narrow(TakeErrorInfo().description);
  ASSERT_EQ(recordset->get_State(&state), S_OK);
  EXPECT_EQ(state, adStateOpen);

  Ptr<ADOFields> fields;
  ASSERT_EQ(recordset->get_Fields(&fields.p), S_OK);
  long count = 0;
  ASSERT_EQ(fields->get_Count(&count), S_OK);
  // Has to be an ASSERT: the loop uses the index in kLayout, which has 14 entries.
  ASSERT_EQ(count, 14);
  for (long i = 0; i < count; ++i) {
    VARIANT index;
    VariantInit(&index);
    index.vt = VT_I4;
    index.lVal = i;
    Ptr<ADOField> field;
    ASSERT_EQ(fields->get_Item(index, &field.p), S_OK);
    BSTR name = nullptr;
    ASSERT_EQ(field->get_Name(&name), S_OK);
    EXPECT_EQ(CompareStringOrdinal(name, -1, kLayout[i], -1, TRUE), CSTR_EQUAL) << i;
    SysFreeString(name);
    DataTypeEnum type;
    ADO_LONGPTR defined = 0, actual = 0;
    long attributes = 0;
    EXPECT_EQ(field->get_Type(&type), S_OK);
    EXPECT_EQ(field->get_DefinedSize(&defined), S_OK);
    EXPECT_EQ(field->get_Attributes(&attributes), S_OK);
    EXPECT_EQ(field->get_ActualSize(&actual), S_OK);
    EXPECT_TRUE(attributes & adFldMayBeNull);
    // The field type follows the cells of the whole column: numbers alone give adDouble, texts
    // alone adVarWChar, and a mixture adVariant.
    if (i == 4) {
      EXPECT_EQ(type, adDouble) << "Port holds only numbers";
    }
    if (i == 2) {
      EXPECT_EQ(type, adVariant) << "Password holds texts and a number";
    }
    if (i == 0) {
      EXPECT_EQ(type, adVarWChar);
      EXPECT_EQ(defined, 255);
      // ActualSize belongs to the value in the current row, here the first: six characters of two
      // bytes make 12.
      EXPECT_EQ(actual, 12) << "\"Online\" in bytes";
    }
  }

  // The first row, read by names in other letter cases.
  Var mode = Value(fields.p, L"mode");
  ASSERT_EQ(mode.v.vt, VT_BSTR);
  EXPECT_EQ(mode.Text(), L"Online");
  Var user = Value(fields.p, L"User ID");
  EXPECT_EQ(user.Text(), L"jdoe");
  Var port = Value(fields.p, L"PORT");
  ASSERT_EQ(port.v.vt, VT_R8);
  EXPECT_EQ(port.v.dblVal, 1677.0);
  // An empty cell arrives as VT_NULL, not as an empty string.
  EXPECT_EQ(Value(fields.p, L"Caching Mailbox Path").v.vt, VT_NULL);

  // Walk to the end as the import does.
  std::vector<std::wstring> modes;
  VARIANT_BOOL eof = VARIANT_TRUE;
  int rows = 0;
  // The limit of 100 ends the loop if the end is never reported; eof is then still false and the
  // check after the loop fails.
  while (recordset->get_EOF(&eof) == S_OK && eof == VARIANT_FALSE && rows < 100) {
    ++rows;
    Var m = Value(fields.p, L"Mode");
    modes.push_back(m.Text());
    if (rows == 2) {
      Var password = Value(fields.p, L"Password");
      // The second row holds a number in the column whose type is adVariant, and it must not be
      // turned into text.
      ASSERT_EQ(password.v.vt, VT_R8) << "each value keeps the type of its cell";
      EXPECT_EQ(password.v.dblVal, 1234.0);
    }
    if (rows == 3) {
      // Cyrillic text, written as escapes so that the comparison does not depend on the encoding
      // of the source file.
      EXPECT_EQ(Value(fields.p, L"Password").Text(), L"\u043f\u0430\u0440\u043e\u043b\u044c");
    }
    ASSERT_EQ(recordset->MoveNext(), S_OK);
  }
  EXPECT_EQ(eof, VARIANT_TRUE);
  // Values keep the letter case of their cells, unlike field names, which are matched without it.
  const std::vector<std::wstring> expected = {L"Online", L"caching mailbox path", L"REMOTE MAILBOX PATH",
                                              L"Command Line", L"Unknown mode"};
  EXPECT_EQ(modes, expected);

  // At the end: no row to read or move from, each said through the error object.
  Var key(L"Mode");
  Ptr<ADOField> field;
  // Looking up a field works at the end of the table; it is reading its value that fails. The
  // field is kept for the check after Close.
  ASSERT_EQ(fields->get_Item(key.v, &field.p), S_OK);
  Var none;
  EXPECT_EQ(field->get_Value(&none.v), static_cast<HRESULT>(0x800A0BCD));
  EXPECT_TRUE(TakeErrorInfo().present);
  ADO_LONGPTR actual = 0;
  EXPECT_EQ(field->get_ActualSize(&actual), static_cast<HRESULT>(0x800A0BCD));
  EXPECT_EQ(recordset->MoveNext(), static_cast<HRESULT>(0x800A0BCD));
  EXPECT_TRUE(TakeErrorInfo().present);

  // Closing as the wrapper does.
  EXPECT_EQ(recordset->CancelUpdate(), S_OK);
  BSTR noSort = SysAllocString(L"");
  EXPECT_EQ(recordset->put_Sort(noSort), S_OK);
  SysFreeString(noSort);
  EXPECT_EQ(recordset->Close(), S_OK);
  EXPECT_EQ(recordset->get_State(&state), S_OK);
  EXPECT_EQ(state, adStateClosed);
  // The field's own reference keeps it alive after Close, so it must notice that its recordset is
  // closed and say so. A second Close gives the same code.
  EXPECT_EQ(field->get_Value(&none.v), static_cast<HRESULT>(0x800A0E78)) << "a field of a closed recordset";
  EXPECT_EQ(recordset->Close(), static_cast<HRESULT>(0x800A0E78));
  ErrorObject closed = TakeErrorInfo();
  EXPECT_TRUE(closed.present);
  EXPECT_EQ(closed.source, L"ADODB.Recordset");
  EXPECT_EQ(connection->Close(), S_OK);
  EXPECT_EQ(connection->get_State(&state), S_OK);
  EXPECT_EQ(state, adStateClosed);
}

// Covers the ways of opening that the import test leaves out: a source of unknown kind, a second
// Open, and a Command.
TEST_P(AdoImport, OtherOpenModesOfTheWrapper) {
  Ptr<_ADOConnection> connection;
  CreateObject(CLSID_Connection, IID__Connection, connection);
  BSTR text = SysAllocString(JetConnectionString(Fixture(GetParam())).c_str());
  ASSERT_EQ(connection->Open(text, nullptr, nullptr, adOptionUnspecified), S_OK);
  SysFreeString(text);
  VARIANT active;
  VariantInit(&active);
  active.vt = VT_DISPATCH;
  active.pdispVal = connection.p;

  // Any source (adCmdUnknown), as a sheet or as a query, with a static cursor.
  for (const wchar_t* sourceText : {L"[HalborExcelSheet$]", L"  SELECT * FROM [halborexcelsheet$]"}) {
    // Declared inside the loop, so each source gets a new recordset, released without an explicit
    // Close.
    Ptr<_ADORecordset> recordset;
    CreateObject(CLSID_Recordset, IID__Recordset, recordset);
    // The second text has leading spaces and a sheet name in lower case, and must still be
    // recognized as a query on the same sheet.
    VARIANT source = Text(sourceText);
    ASSERT_EQ(recordset->Open(source, active, adOpenStatic, adLockOptimistic, adCmdUnknown), S_OK)
        << Narrow(TakeErrorInfo().description);
    VariantClear(&source);
    ADO_LONGPTR records = 0;
    EXPECT_EQ(recordset->get_RecordCount(&records), S_OK);
    // The five data rows; the headings became field names and are not counted.
    EXPECT_EQ(records, 5);
    // Opening an open recordset is refused.
    source = Text(sourceText);
    EXPECT_EQ(recordset->Open(source, active, adOpenStatic, adLockOptimistic, adCmdUnknown),
              static_cast<HRESULT>(0x800A0E79));
    VariantClear(&source);
  }

  // A stored procedure through the Command: a workbook has none, and says so.
  Ptr<_ADOCommand> command;
  CreateObject(CLSID_Command, IID__Command, command);
  ASSERT_EQ(command->putref_ActiveConnection(connection.p), S_OK);
  BSTR name = SysAllocString(L"[HalborExcelSheet$]");
  ASSERT_EQ(command->put_CommandText(name), S_OK);
  SysFreeString(name);
  ASSERT_EQ(command->put_CommandType(adCmdStoredProc), S_OK);
  Ptr<_ADORecordset> result;
  // The options say text but the command's type says stored procedure, and the failure must come
  // from the type.
  EXPECT_TRUE(FAILED(command->Execute(nullptr, nullptr, adCmdText, &result.p)));
  // The out pointer must stay null after the failure; the next Execute writes to the same Ptr
  // without releasing anything.
  EXPECT_EQ(result.p, nullptr);
  ErrorObject error = TakeErrorInfo();
  EXPECT_TRUE(error.present);
  EXPECT_NE(error.description.find(L"stored procedure"), std::wstring::npos);
  // The same command as a table runs.
  ASSERT_EQ(command->put_CommandType(adCmdTable), S_OK);
  // With no type given in the options, the command's own type decides, so the text is now taken as
  // a sheet name.
  ASSERT_EQ(command->Execute(nullptr, nullptr, adCmdUnspecified, &result.p), S_OK);
  VARIANT_BOOL eof = VARIANT_TRUE;
  EXPECT_EQ(result->get_EOF(&eof), S_OK);
  EXPECT_EQ(eof, VARIANT_FALSE);
}

// Runs both parameterized tests for both files, four runs in all. The expected values are shared,
// so the two workbooks must hold the same sheet.
INSTANTIATE_TEST_SUITE_P(Writers, AdoImport, ::testing::Values(L"halbor.xls", L"halbor-gnumeric.xls"));
