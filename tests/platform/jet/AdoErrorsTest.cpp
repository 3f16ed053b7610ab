// Failures reach the caller as ADO reports them: an HRESULT, an error object
// with source and description (which the compiler's _com_error carries), and
// DISP_E_EXCEPTION with those texts for late-bound callers. Damaged files
// fail the same way, and never bring the process down.
#include <gtest/gtest.h>

#include <comdef.h>
#include <windows.h>
#include <ole2.h>
#include <adoint.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "JetTestSupport.h"

using namespace jettest;

namespace {

// The casts matter: these literals do not fit a signed long, and an HRESULT must be negative for
// FAILED to see it. The 0x800A codes carry the ADO error number in their low word, for example
// 0x0BCD is 3021.
constexpr HRESULT kNoCurrentRecord = static_cast<HRESULT>(0x800A0BCD);
constexpr HRESULT kItemNotFound = static_cast<HRESULT>(0x800A0CC1);
constexpr HRESULT kProviderNotFound = static_cast<HRESULT>(0x800A0E7A);
constexpr HRESULT kNoSuchTable = static_cast<HRESULT>(0x80040E37);
constexpr HRESULT kObjectOpen = static_cast<HRESULT>(0x800A0E79);

// Gives a test its own COM apartment and scratch directory. A typical test writes a damaged file
// with WriteFile or WriteStorage, opens it through ADO and checks the error; both writers record
// the path so that TearDown can delete it.
class AdoErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // GetTempPathW returns a path ending in a backslash, so the name is appended directly. The
    // process id keeps test processes running side by side out of each other's files.
    m_dir = std::wstring(temp) + L"gwjet-errors-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(m_dir.c_str(), nullptr);
  }
  void TearDown() override {
    // The files go first because RemoveDirectoryW removes only an empty directory. A name written
    // several times is listed several times; the later deletes find nothing and their result is
    // ignored.
    for (const std::wstring& f : m_files) DeleteFileW(f.c_str());
    RemoveDirectoryW(m_dir.c_str());
    CoUninitialize();
  }
  std::wstring WriteFile(const wchar_t* name, const std::vector<char>& bytes) {
    std::wstring path = m_dir + L"\\" + name;
    // Binary mode keeps line feed bytes from being expanded, and trunc lets a test reuse a name in
    // a loop. The stream closes when the function returns, so the caller can open the path at
    // once.
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    m_files.push_back(path);
    return path;
  }
  // A compound file with the given streams.
  std::wstring WriteStorage(const wchar_t* name, const std::vector<std::pair<std::wstring, std::vector<char>>>& streams) {
    std::wstring path = m_dir + L"\\" + name;
    IStorage* storage = nullptr;
    // STGM_CREATE replaces an earlier file of that name, which the loops depend on. The check is
    // an EXPECT because an ASSERT would need a function that returns void.
    EXPECT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage), S_OK);
    for (const auto& s : streams) {
      IStream* stream = nullptr;
      EXPECT_EQ(storage->CreateStream(s.first.c_str(), STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream), S_OK);
      ULONG written = 0;
      // An empty vector may have a null data pointer, so the write is skipped and the stream stays
      // at length zero. The first cut in DamagedFilesFailWithAReason takes this path.
      if (!s.second.empty()) stream->Write(s.second.data(), static_cast<ULONG>(s.second.size()), &written);
      stream->Release();
    }
    // The storage is opened in direct mode, so no Commit is needed. This release closes the file,
    // which was opened for exclusive use; until then nobody else could read it.
    storage->Release();
    m_files.push_back(path);
    return path;
  }
  static std::vector<char> ReadFile(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static std::vector<char> WorkbookStream(const std::wstring& path) {
    IStorage* storage = nullptr;
    std::vector<char> bytes;
    // Failure gives back an empty vector and no test failure here; callers catch it by asserting a
    // minimum size.
    if (FAILED(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &storage))) return bytes;
    IStream* stream = nullptr;
    if (SUCCEEDED(storage->OpenStream(L"Workbook", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
      char buffer[65536];
      // At the end of the stream Read still succeeds but reports zero bytes, so the loop needs
      // both conditions to stop.
      ULONG read = 0;
      while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &read)) && read > 0) bytes.insert(bytes.end(), buffer, buffer + read);
      stream->Release();
    }
    storage->Release();
    return bytes;
  }

  // Opens a connection and every sheet of a file and reads every value; any
  // failure must come with an error description. Returns the number of failures.
  int ReadEverything(const std::wstring& path) {
    // The result is -1 when the object cannot be created, 1 when the file does not open, and
    // otherwise how many of the five sheets failed. Callers therefore compare it with zero and do
    // not add it up.
    int failures = 0;
    IDispatch* connection = Create(L"ADODB.Connection");
    if (!connection) return -1;
    CallResult open = Method(connection, L"Open", {Var(JetConnectionString(path))});
    if (FAILED(open.hr)) {
      // A late-bound call reports the general exception code; the reason is found in the
      // description.
      EXPECT_EQ(open.hr, DISP_E_EXCEPTION);
      EXPECT_FALSE(open.description.empty());
      connection->Release();
      return 1;
    }
    for (const wchar_t* sheet : {L"[Types$]", L"[Many$]", L"[Holes$]", L"[HeadingsOnly$]", L"[Empty$]"}) {
      CallResult rs = Method(connection, L"Execute", {Var(sheet)});
      if (FAILED(rs.hr)) {
        EXPECT_FALSE(rs.description.empty());
        ++failures;
        // Damage may spoil one sheet and leave the others readable, so the remaining sheets are
        // still tried.
        continue;
      }
      // No reference is added here and so none is released, unlike in
      // RecordsetFailuresCarryTheirReason, which calls AddRef and later Release.
      IDispatch* recordset = rs.value.Dispatch();
      CallResult fields = Get(recordset, L"Fields");
      long count = Get(fields.value.Dispatch(), L"Count").value.v.lVal;
      // Values are read when the sheet opens: a few rows show that reading them is safe.
      for (int row = 0; row < 8 && Get(recordset, L"EOF").value.v.boolVal == VARIANT_FALSE; ++row) {
        for (long i = 0; i < count; ++i) {
          CallResult field = Get(fields.value.Dispatch(), L"Item", {Var(i)});
          CallResult value = Get(field.value.Dispatch(), L"Value");
          // Once a sheet has opened, reading its values must succeed even in a damaged file;
          // damage has to show up in Execute.
          EXPECT_TRUE(SUCCEEDED(value.hr));
        }
        Method(recordset, L"MoveNext");
      }
    }
    connection->Release();
    return failures;
  }

  // Has no trailing backslash, so the writers add one. One test also passes it as the data source
  // to see a folder refused.
  std::wstring m_dir;
  std::vector<std::wstring> m_files;
};

}  // namespace

// Opens a connection twice for each case, through the interface and late-bound, and expects the
// same source and phrase from both.
TEST_F(AdoErrors, ConnectionFailuresCarryTheirReason) {
  // The four bad files stop the reader at successive points: no compound file at all, one without
  // a workbook stream, one with the stream named Book, and one whose Workbook stream holds no
  // valid records.
  std::wstring text = WriteFile(L"plain.xls", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'o', 'r', 'k', 'b', 'o', 'o', 'k'});
  std::wstring noWorkbook = WriteStorage(L"nostream.xls", {{L"Other", {'x'}}});
  std::wstring excel95 = WriteStorage(L"book.xls", {{L"Book", {9, 8, 8, 0}}});
  std::wstring garbage = WriteStorage(L"garbage.xls", {{L"Workbook", std::vector<char>(300, 'Z')}});
  std::wstring good = Fixture(L"halbor.xls");
  // The hr column applies to the interface call; the late-bound call must give DISP_E_EXCEPTION
  // whatever stands there.
  struct Case {
    std::wstring connectionString;
    HRESULT hr;
    const wchar_t* source;
    const wchar_t* phrase;  // a part of the description
  } cases[] = {
      {JetConnectionString(m_dir + L"\\missing.xls"), E_FAIL, L"Excel workbook reader", L"cannot be found"},
      {JetConnectionString(m_dir), E_FAIL, L"Excel workbook reader", L"folder"},
      {JetConnectionString(text), E_FAIL, L"Excel workbook reader", L"not an Excel 97-2003 workbook"},
      {JetConnectionString(noWorkbook), E_FAIL, L"Excel workbook reader", L"holds no workbook"},
      {JetConnectionString(excel95), E_FAIL, L"Excel workbook reader", L"Excel 5.0/95"},
      {JetConnectionString(garbage), E_FAIL, L"Excel workbook reader", L"cannot be read"},
      {L"Provider=SQLOLEDB;Data Source=" + good, kProviderNotFound, L"ADODB.Connection", L"SQLOLEDB"},
      {L"Data Source=" + good, kProviderNotFound, L"ADODB.Connection", L"no provider"},
      {L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + good, E_FAIL, L"Excel workbook reader", L"Excel 8.0"},
      {L"Provider=Microsoft.Jet.OLEDB.4.0;Extended Properties=Excel 8.0", E_FAIL, L"Excel workbook reader",
       L"Data Source"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.connectionString));
    // Through the interface: the HRESULT and the error object, as _com_error gets them.
    _ADOConnection* connection = nullptr;
    // A new object for each case, so that the state check below cannot be influenced by the case
    // before.
    ASSERT_EQ(CoCreateInstance(CLSID_Connection, nullptr, CLSCTX_INPROC_SERVER, IID__Connection,
                               reinterpret_cast<void**>(&connection)),
              S_OK);
    _bstr_t cs(c.connectionString.c_str());
    HRESULT hr = connection->Open(cs, nullptr, nullptr, adOptionUnspecified);
    EXPECT_EQ(hr, c.hr);
    try {
      // Asks the connection whether it supports error information for this interface, takes the
      // thread's error object and throws. No other COM call may come between Open and this line,
      // or it could replace that error object.
      _com_issue_errorex(hr, connection, IID__Connection);
      ADD_FAILURE() << "no exception";
    } catch (const _com_error& e) {
      EXPECT_EQ(e.Error(), c.hr);
      EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(e.Source())), c.source);
      // Description returns a temporary _bstr_t, so the text is copied before the temporary ends
      // with the statement.
      std::wstring description = static_cast<const wchar_t*>(e.Description());
      EXPECT_NE(description.find(c.phrase), std::wstring::npos) << Narrow(description);
    }
    // Starts at a value that is not a valid state, so a get_State that wrote nothing would not
    // pass as closed.
    LONG state = -1;
    EXPECT_EQ(connection->get_State(&state), S_OK);
    EXPECT_EQ(state, adStateClosed);
    connection->Release();

    // Late-bound: an exception with the same texts.
    IDispatch* late = Create(L"ADODB.Connection");
    ASSERT_NE(late, nullptr);
    CallResult open = Method(late, L"Open", {Var(c.connectionString)});
    EXPECT_EQ(open.hr, DISP_E_EXCEPTION);
    EXPECT_EQ(open.source, c.source);
    EXPECT_NE(open.description.find(c.phrase), std::wstring::npos) << Narrow(open.description);
    late->Release();
  }
}

TEST_F(AdoErrors, RecordsetFailuresCarryTheirReason) {
  IDispatch* connection = Create(L"ADODB.Connection");
  ASSERT_NE(connection, nullptr);
  ASSERT_EQ(Method(connection, L"Open", {Var(JetConnectionString(Fixture(L"halbor.xls")))}).hr, S_OK);
  // The options are ADO command types: 1 is text, 2 a table, 4 a stored procedure. The same sheet
  // name therefore fails differently: as text it is not a SELECT, as a procedure there is none to
  // run.
  struct Case {
    const wchar_t* source;
    long options;
    HRESULT hr;
    const wchar_t* phrase;
  } cases[] = {
      {L"[NoSuchSheet$]", 2, kNoSuchTable, L"no sheet named 'NoSuchSheet'"},
      {L"[HalborExcelSheet]", 2, kNoSuchTable, L"$"},
      {L"SELECT Mode FROM [HalborExcelSheet$]", 1, E_FAIL, L"SELECT * FROM"},
      {L"[HalborExcelSheet$]", 1, E_FAIL, L"SELECT * FROM"},
      {L"HalborExcelSheet$", 4, kNoSuchTable, L"stored procedures"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.source));
    IDispatch* recordset = Create(L"ADODB.Recordset");
    // The two 3s are adOpenStatic and adLockOptimistic, passed as plain numbers as a script would.
    CallResult open = Method(recordset, L"Open", {Var(c.source), Var(connection), Var(3L), Var(3L), Var(c.options)});
    EXPECT_EQ(open.hr, DISP_E_EXCEPTION);
    EXPECT_NE(open.description.find(c.phrase), std::wstring::npos) << Narrow(open.description);
    // Zero is adStateClosed. The failed Open must leave the recordset closed, otherwise the second
    // Open below would report kObjectOpen and not the expected code.
    EXPECT_EQ(Get(recordset, L"State").value.v.lVal, 0);
    // The vtable call gives the HRESULT itself.
    _ADORecordset* raw = nullptr;
    ASSERT_EQ(recordset->QueryInterface(IID__Recordset, reinterpret_cast<void**>(&raw)), S_OK);
    Var source(c.source), active(connection);
    EXPECT_EQ(raw->Open(source.v, active.v, adOpenKeyset, adLockOptimistic, c.options), c.hr);
    // The interface caller gets a bare code, so the reason has to be waiting in the thread's error
    // object.
    EXPECT_TRUE(TakeErrorInfo().present);
    raw->Release();
    recordset->Release();
  }

  // Fields that do not exist, and the end of the table.
  CallResult executed = Method(connection, L"Execute", {Var(L"[HalborExcelSheet$]")});
  IDispatch* recordset = executed.value.Dispatch();
  ASSERT_NE(recordset, nullptr);
  // Adds the reference that the Release at the end of the test gives back; executed keeps its own.
  recordset->AddRef();
  CallResult fields = Get(recordset, L"Fields");
  // The sheet has 14 fields, numbered 0 to 13, so 14 is the first index past the end and -1 lies
  // just below the start.
  for (Var key : {Var(L"No such field"), Var(14L), Var(-1L)}) {
    CallResult item = Get(fields.value.Dispatch(), L"Item", {key});
    EXPECT_EQ(item.hr, DISP_E_EXCEPTION);
    EXPECT_EQ(item.source, L"ADODB.Fields");
    ADOFields* raw = nullptr;
    ASSERT_EQ(fields.value.Dispatch()->QueryInterface(IID_Fields, reinterpret_cast<void**>(&raw)), S_OK);
    ADOField* field = nullptr;
    // The interface call shows the specific code that the late-bound call hides behind
    // DISP_E_EXCEPTION, and the out pointer must stay null.
    EXPECT_EQ(raw->get_Item(key.v, &field), kItemNotFound);
    EXPECT_EQ(field, nullptr);
    raw->Release();
  }
  EXPECT_EQ(Method(recordset, L"MoveLast").hr, S_OK);
  // Stepping from the last row onto the end is a success; the error comes from reading a value
  // there.
  EXPECT_EQ(Method(recordset, L"MoveNext").hr, S_OK);
  CallResult past = Get(Get(fields.value.Dispatch(), L"Item", {Var(L"Mode")}).value.Dispatch(), L"Value");
  EXPECT_EQ(past.hr, DISP_E_EXCEPTION);
  EXPECT_FALSE(past.description.empty());
  // Going back from the end lands on the last row, whose Mode is "Unknown mode", so the failed
  // read did no harm to the position.
  EXPECT_EQ(Method(recordset, L"MovePrevious").hr, S_OK);
  EXPECT_EQ(Get(Get(fields.value.Dispatch(), L"Item", {Var(L"Mode")}).value.Dispatch(), L"Value").value.Text(),
            L"Unknown mode");
  _ADORecordset* raw = nullptr;
  ASSERT_EQ(recordset->QueryInterface(IID__Recordset, reinterpret_cast<void**>(&raw)), S_OK);
  Var source(L"[Other$]"), active(connection);
  // The recordset is still open, and that is reported whatever the source names. The moves that
  // follow show that the refused Open left the old rows in place.
  EXPECT_EQ(raw->Open(source.v, active.v, adOpenKeyset, adLockOptimistic, adCmdTable), kObjectOpen);
  EXPECT_EQ(raw->MoveLast(), S_OK);
  EXPECT_EQ(raw->MoveNext(), S_OK);
  // The first MoveNext reached the end and succeeded; this one has no current record to leave.
  EXPECT_EQ(raw->MoveNext(), kNoCurrentRecord);
  raw->Release();
  recordset->Release();
  connection->Release();
}

// Each case writes a sound compound file, reads its bytes back, redirects one link so that it
// forms a loop, and writes the result under the same name before opening it.
TEST_F(AdoErrors, ChainsThatLoopAreDamageNotAHang) {
  // Compound files whose chains come back on themselves: the platform's
  // storage would follow them for ever, so they must be refused before.
  std::vector<char> stream = WorkbookStream(Fixture(L"halbor.xls"));
  ASSERT_GT(stream.size(), 1000u);
  // The size decides how the stream is stored. Compound files keep streams under 4096 bytes in
  // 64-byte mini sectors with their own chain table, so 1000 bytes take 16 of those, while 9000 or
  // more use ordinary 512-byte sectors.
  std::vector<char> big = stream, small(stream.begin(), stream.begin() + 1000);
  while (big.size() < 9000) big.insert(big.end(), stream.begin(), stream.end());
  auto u32 = [](const std::vector<char>& b, size_t at) {
    // Going through uint8_t avoids sign extension: a char of 0xFF would otherwise become
    // 0xFFFFFFFF and swamp the other bytes.
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) | static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
  };
  auto put32 = [](std::vector<char>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
  };
  // The header fills the first 512 bytes, so sector 0 starts at 512 and sector 3 at 2048.
  auto sector = [](uint32_t n) { return (static_cast<size_t>(n) + 1) * 512; };
  // Finds the file offset of a sector's entry in the allocation table. The header lists the
  // table's sectors from 0x4C, and each holds 128 entries of four bytes: sector 130 is entry 2 of
  // the second listed sector, eight bytes in.
  auto fatEntry = [&](const std::vector<char>& b, uint32_t n) { return sector(u32(b, 0x4C + 4 * (n / 128))) + 4 * (n % 128); };
  auto workbookEntry = [&](const std::vector<char>& b) {
    // Header offset 0x30 gives the first directory sector, which holds four entries of 128 bytes.
    // Names are UTF-16, so the second letter is at byte 2. Searching one sector is enough for a
    // root and a single stream.
    size_t dir = sector(u32(b, 0x30));
    for (size_t e = dir; e < dir + 512; e += 128)
      if (b[e] == 'W' && b[e + 2] == 'o') return e;
    return dir;
  };
  struct Case {
    const wchar_t* what;
    bool large;
    std::function<void(std::vector<char>&)> patch;
  } cases[] = {
      {L"stream chain", true, [&](std::vector<char>& b) {
         uint32_t start = u32(b, workbookEntry(b) + 0x74);
         // Follows one link from the start and points the second sector back to it: a chain 3, 4,
         // 5 becomes 3, 4, 3 and so on.
         put32(b, fatEntry(b, u32(b, fatEntry(b, start))), start);
       }},
      {L"directory chain", true, [&](std::vector<char>& b) {
         uint32_t dir = u32(b, 0x30);
         put32(b, fatEntry(b, dir), dir);
       }},
      {L"directory tree", true, [&](std::vector<char>& b) {
         size_t entry = workbookEntry(b);
         // Sibling links hold entry numbers, not offsets: an entry 128 bytes into the directory is
         // number 1.
         size_t index = (entry - sector(u32(b, 0x30))) / 128;
         put32(b, entry + 0x48, static_cast<uint32_t>(index));  // its own right sibling
       }},
      {L"mini stream chain", false, [&](std::vector<char>& b) {
         uint32_t start = u32(b, workbookEntry(b) + 0x74);
         size_t miniFat = sector(u32(b, 0x3C));
         // The same loop as for the stream chain, but in mini sector numbers. Sixteen entries fit
         // in the first mini table sector, so its offset can be computed without following a
         // chain.
         put32(b, miniFat + 4 * u32(b, miniFat + 4 * start), start);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.what));
    std::wstring path = WriteStorage(L"loop.xls", {{L"Workbook", c.large ? big : small}});
    std::vector<char> bytes = ReadFile(path);
    c.patch(bytes);
    IDispatch* connection = Create(L"ADODB.Connection");
    CallResult open = Method(connection, L"Open", {Var(JetConnectionString(WriteFile(L"loop.xls", bytes)))});
    EXPECT_EQ(open.hr, DISP_E_EXCEPTION);
    EXPECT_NE(open.description.find(L"damaged"), std::wstring::npos) << Narrow(open.description);
    connection->Release();
  }
}

// Needs no fixture because nothing here creates a COM object. It covers the string conversions,
// vtMissing and the throwing helper that the other test relies on.
TEST(ComSupport, WhatMinGWLeavesUndefinedWorks) {
  _bstr_t narrow("plain text");
  EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(narrow)), L"plain text");
  _bstr_t wide(L"back to narrow");
  EXPECT_STREQ(static_cast<const char*>(wide), "back to narrow");
  _variant_t fromText("text");
  EXPECT_EQ(fromText.vt, VT_BSTR);
  // This is how Automation marks an optional argument that was left out.
  EXPECT_EQ(vtMissing.vt, VT_ERROR);
  EXPECT_EQ(vtMissing.scode, DISP_E_PARAMNOTFOUND);
  try {
    // Without an object there is no error information to ask for, so the exception carries the
    // code alone and its description converts to a null pointer.
    _com_issue_errorex(E_INVALIDARG, nullptr, IID_NULL);
    ADD_FAILURE() << "no exception";
  } catch (const _com_error& e) {
    EXPECT_EQ(e.Error(), E_INVALIDARG);
    EXPECT_EQ(static_cast<const wchar_t*>(e.Description()), nullptr);
  }
}

TEST_F(AdoErrors, DamagedFilesFailWithAReason) {
  const std::wstring original = Fixture(L"types.xls");
  std::vector<char> file = ReadFile(original);
  ASSERT_GT(file.size(), 4096u);
  std::vector<char> stream = WorkbookStream(original);
  // Guarantees that the random positions below 2048 used later lie inside the stream.
  ASSERT_GT(stream.size(), 4096u);
  // The undamaged file must read without failure, or the failures counted below would prove
  // nothing.
  EXPECT_EQ(ReadEverything(original), 0);

  int failedCuts = 0;
  // A fixed seed repeats the same damage on each run, so a failure can be reproduced. The shift
  // drops the low bits, which vary least in this kind of generator.
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  // The file cut short: the compound file's sectors go missing.
  for (int i = 1; i <= 24; ++i) {
    // Keeps between 1/25 and 24/25 of the file, so neither the empty nor the whole file occurs.
    std::vector<char> cut(file.begin(), file.begin() + file.size() * i / 25);
    ReadEverything(WriteFile(L"cut.xls", cut));
  }
  // The workbook stream cut short, inside an intact compound file.
  for (int i = 0; i < 40; ++i) {
    // The first twenty lengths are even steps from 0 to 95 percent, for example half at i = 10;
    // the others are random but shorter than the full stream.
    size_t size = i < 20 ? stream.size() * i / 20 : next() % stream.size();
    std::vector<char> cut(stream.begin(), stream.begin() + size);
    // Adds one per file however many sheets failed, so the total can be compared with the 40
    // files.
    failedCuts += ReadEverything(WriteStorage(L"short.xls", {{L"Workbook", cut}})) != 0;
  }
  // Bytes changed at random, in the file and in the workbook stream.
  for (int i = 0; i < 40; ++i) {
    std::vector<char> bad = file;
    // A changed byte may fall where it does no harm, so no failure count is expected. The checks
    // inside ReadEverything still apply, as does surviving the read.
    for (int k = 0; k < 8; ++k) bad[next() % bad.size()] = static_cast<char>(next());
    ReadEverything(WriteFile(L"bytes.xls", bad));
    std::vector<char> badStream = stream;
    for (int k = 0; k < 8; ++k) badStream[next() % 2048] = static_cast<char>(next());  // the globals and SST
    // The compound file around the bad stream is freshly built, so the damage reaches the code
    // that reads records and is not caught at the container.
    ReadEverything(WriteStorage(L"records.xls", {{L"Workbook", badStream}}));
  }
  EXPECT_EQ(failedCuts, 40) << "every workbook stream cut short fails";
}
