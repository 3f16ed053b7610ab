// Rows per second of an import through ADO: a workbook of N rows of the
// batch layout (14 text fields) is written to a temporary compound file,
// opened with the Jet connection string, and every row's 14 values are read
// by field name as the batch creator reads them (Fields, Item by name, Value).
#include <windows.h>
#include <ole2.h>
#include <adoint.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BiffBuilder.h"

namespace {

// The index in this table is the column number in the sheet. Workbook writes the names as the
// heading row and main looks the fields up by the same names, so both sides follow a change here;
// the count of 14 is repeated in their loops.
const char16_t* const kLayout[] = {u"Mode", u"User ID", u"Password", u"Address", u"Port",
                                   u"Caching Mailbox Path", u"Remote Mailbox Path", u"Command Line",
                                   u"User Name", u"User Password", u"Computer Name/IP", u"Destination Path",
                                   u"Save Archive", u"Archive Path"};

// Gives each text cell its own value, such as "value 3.2" for row 3, column 2. The text is plain
// ASCII, so widening it char by char is enough.
std::u16string Cell(int row, int column) {
  std::string text = column == 4 ? std::to_string(1677 + row % 10) : "value " + std::to_string(row) + "." + std::to_string(column);
  return std::u16string(text.begin(), text.end());
}

// Row 0 holds the headings and the data rows run from 1 to `rows`, so the sheet has one row more
// than asked for.
std::vector<uint8_t> Workbook(int rows) {
  BiffBuilder b;
  b.StandardGlobals({u"HalborExcelSheet"});
  b.Eof();
  b.BeginSheet();
  for (int r = 0; r <= rows; ++r) {
    for (int c = 0; c < 14; ++c) {
      if (r > 0 && c == 4) {
        auto cell = BiffBuilder::Cell(static_cast<uint16_t>(r), static_cast<uint16_t>(c), 0);
        // An RK value keeps an integer in its upper 30 bits, and bit 1 marks it as an integer: row
        // 12 gives 1679, stored as 1679 * 4 + 2 = 6718.
        BiffBuilder::U32(cell, static_cast<uint32_t>(1677 + r % 10) << 2 | 2);
        b.Record(0x027E, cell);  // RK
        continue;
      }
      auto cell = BiffBuilder::Cell(static_cast<uint16_t>(r), static_cast<uint16_t>(c), 0);
      auto text = BiffBuilder::Text(r == 0 ? kLayout[c] : Cell(r, c));
      cell.insert(cell.end(), text.begin(), text.end());
      b.Record(0x0204, cell);  // LABEL
    }
  }
  b.Eof();
  return b.Stream();
}

// STGM_CREATE replaces a file left by an earlier run. The stream is released before its storage,
// and both are released before returning, because the exclusive share mode would keep the provider
// from opening the file.
bool WriteFile(const std::wstring& path, const std::vector<uint8_t>& stream) {
  IStorage* storage = nullptr;
  if (FAILED(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage))) return false;
  IStream* data = nullptr;
  bool ok = SUCCEEDED(storage->CreateStream(L"Workbook", STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &data));
  ULONG written = 0;
  ok = ok && SUCCEEDED(data->Write(stream.data(), static_cast<ULONG>(stream.size()), &written));
  if (data) data->Release();
  storage->Release();
  return ok;
}

double Seconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

}  // namespace

int main(int argc, char** argv) {
  int rows = argc > 1 ? std::atoi(argv[1]) : 10000;
  // Row numbers are written as 16-bit values, so 65535 is the last one that fits. An argument that
  // is not a number gives 0 and falls back to the default too.
  if (rows < 1 || rows > 65535) rows = 10000;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  std::wstring path = std::wstring(temp) + L"jet-import-bench.xls";
  if (!WriteFile(path, Workbook(rows))) {
    std::fprintf(stderr, "cannot write the workbook\n");
    return 1;
  }

  // The clock starts once the file is written, so the opening time covers creating the ADO
  // objects, connecting and opening the sheet.
  auto start = std::chrono::steady_clock::now();
  _ADOConnection* connection = nullptr;
  _ADORecordset* recordset = nullptr;
  if (FAILED(CoCreateInstance(CLSID_Connection, nullptr, CLSCTX_INPROC_SERVER, IID__Connection, reinterpret_cast<void**>(&connection))) ||
      FAILED(CoCreateInstance(CLSID_Recordset, nullptr, CLSCTX_INPROC_SERVER, IID__Recordset, reinterpret_cast<void**>(&recordset)))) {
    std::fprintf(stderr, "ADO objects cannot be created (is gwjet registered?)\n");
    return 1;
  }
  BSTR cs = SysAllocString((L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path + L";Extended Properties=Excel 8.0").c_str());
  HRESULT hr = connection->Open(cs, nullptr, nullptr, 0);
  SysFreeString(cs);
  VARIANT source, active;
  VariantInit(&source);
  source.vt = VT_BSTR;
  // Jet addresses a worksheet as a table by its name followed by $, and the brackets let that
  // character stand in the name.
  source.bstrVal = SysAllocString(L"[HalborExcelSheet$]");
  VariantInit(&active);
  // The variant borrows the connection pointer without AddRef. It must not be cleared like
  // `source`, since VariantClear would release a reference that main still uses.
  active.vt = VT_DISPATCH;
  active.pdispVal = connection;
  if (SUCCEEDED(hr)) hr = recordset->Open(source, active, adOpenKeyset, adLockOptimistic, adCmdTable);
  VariantClear(&source);
  if (FAILED(hr)) {
    std::fprintf(stderr, "the workbook cannot be opened: 0x%08lx\n", static_cast<unsigned long>(hr));
    return 1;
  }
  double opened = Seconds(start);

  BSTR names[14];
  // The names are allocated before the walk is timed and shared by all rows. The cast holds
  // because wchar_t is 16 bits wide on Windows.
  for (int c = 0; c < 14; ++c) names[c] = SysAllocString(reinterpret_cast<const wchar_t*>(kLayout[c]));
  auto walk = std::chrono::steady_clock::now();
  long read = 0, characters = 0;
  VARIANT_BOOL eof = VARIANT_TRUE;
  while (SUCCEEDED(recordset->get_EOF(&eof)) && eof == VARIANT_FALSE) {
    for (int c = 0; c < 14; ++c) {
      ADOFields* fields = nullptr;
      ADOField* field = nullptr;
      VARIANT key, value;
      VariantInit(&key);
      VariantInit(&value);
      key.vt = VT_BSTR;
      // The key borrows the name too: clearing it would free a string the next row needs.
      key.bstrVal = names[c];
      // A failing call ends the chain and leaves the later pointers null, which the releases below
      // test for. A value that is not a string adds no characters.
      if (SUCCEEDED(recordset->get_Fields(&fields)) && SUCCEEDED(fields->get_Item(key, &field)) &&
          SUCCEEDED(field->get_Value(&value)) && value.vt == VT_BSTR)
        characters += static_cast<long>(SysStringLen(value.bstrVal));
      VariantClear(&value);
      if (field) field->Release();
      if (fields) fields->Release();
    }
    ++read;
    recordset->MoveNext();
  }
  double walked = Seconds(walk);
  for (BSTR name : names) SysFreeString(name);
  recordset->Close();
  connection->Close();
  recordset->Release();
  connection->Release();
  // The file goes last, after the recordset and the connection have let go of it.
  DeleteFileW(path.c_str());
  std::printf("rows %ld (%ld characters)\nopen (connection and sheet): %.1f ms\nread 14 fields by name: %.1f ms, %.0f rows/s\n",
              read, characters, opened * 1000, walked * 1000, read / walked);
  CoUninitialize();
  // The run succeeds when the data rows alone were counted: the heading row must have been taken
  // as field names, and no row may be lost.
  return read == rows ? 0 : 1;
}
