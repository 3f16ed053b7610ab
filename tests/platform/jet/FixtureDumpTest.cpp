// Reads every sheet of every fixture late-bound and writes what it read as
// JSON (JET_OUTPUT\ado-dump.json), for check_against_xlrd.py to compare with
// what xlrd reads from the same files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "JetTestSupport.h"

using namespace jettest;

namespace {

std::string Json(const std::wstring& text) {
  std::string out = "\"";
  char buffer[8];
  for (wchar_t c : text) {
    if (c == L'"' || c == L'\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
      out += buffer;
    }
  }
  return out + "\"";
}

std::string DateText(double date) {
  double days = std::floor(date);
  long long seconds = std::llround((date - days) * 86400.0);
  // Rounding can reach a full day: a fraction of 0.999999 is 86399.9 seconds, which rounds to
  // 86400 and must become 00:00:00 of the next day, not hour 24.
  if (seconds >= 86400) {
    days += 1;
    seconds -= 86400;
  }
  SYSTEMTIME t = {};
  // Gets whole days only, so the system's own rounding of times plays no part.
  VariantTimeToSystemTime(days, &t);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04u-%02u-%02uT%02lld:%02lld:%02lld", t.wYear, t.wMonth, t.wDay, seconds / 3600,
                seconds / 60 % 60, seconds % 60);
  return buffer;
}

std::string ValueJson(const VARIANT& v) {
  char buffer[64];
  switch (v.vt) {
    case VT_NULL: return "[\"NULL\"]";
    case VT_R8:
      // Seventeen significant digits are enough to read back the same double.
      std::snprintf(buffer, sizeof buffer, "[\"R8\", %.17g]", v.dblVal);
      return buffer;
    case VT_BOOL: return v.boolVal ? "[\"BOOL\", true]" : "[\"BOOL\", false]";
    case VT_DATE: return "[\"DATE\", \"" + DateText(v.date) + "\"]";
    // The length comes from the BSTR itself, so a NUL inside the text does not cut it short.
    case VT_BSTR: return "[\"BSTR\", " + Json(std::wstring(v.bstrVal, SysStringLen(v.bstrVal))) + "]";
    default:
      // A type not handled above is written by its number, so it shows in the comparison instead
      // of being lost.
      std::snprintf(buffer, sizeof buffer, "[\"VT\", %d]", v.vt);
      return buffer;
  }
}

}  // namespace

TEST(FixtureDump, EverySheetOfEveryFixture) {
  // A plain TEST has no fixture class to do this, so COM is entered and left in the body.
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  std::wstring dir = Env(L"JET_FIXTURES");
  ASSERT_FALSE(dir.empty());
  std::string json = "[\n";
  int sheets = 0;
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((dir + L"\\*.xls").c_str(), &found);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  do {
    std::wstring file = found.cFileName;
    IDispatch* connection = Create(L"ADODB.Connection");
    ASSERT_NE(connection, nullptr);
    CallResult open = Method(connection, L"Open", {Var(JetConnectionString(dir + L"\\" + file))});
    ASSERT_EQ(open.hr, S_OK) << Narrow(file) << ": " << Narrow(open.description);
    for (const wchar_t* sheet : {L"Other", L"HalborExcelSheet", L"Types", L"Many", L"Holes", L"HeadingsOnly", L"Empty"}) {
      CallResult rs = Method(connection, L"Execute", {Var(std::wstring(L"[") + sheet + L"$]")});
      // The same names are tried on each file, and one that a file lacks is skipped. This is told
      // by the wording of the error: if that changes, missing sheets are written as errors
      // instead.
      if (rs.hr == DISP_E_EXCEPTION && rs.description.find(L"no sheet named") != std::wstring::npos) continue;
      std::string entry = "{\"file\": " + Json(file) + ", \"sheet\": " + Json(sheet);
      if (FAILED(rs.hr)) {
        json += entry + ", \"error\": " + Json(rs.description) + "},\n";
        continue;
      }
      IDispatch* recordset = rs.value.Dispatch();
      IDispatch* fields = Get(recordset, L"Fields").value.Dispatch();
      CallResult fieldsResult = Get(recordset, L"Fields");
      fields = fieldsResult.value.Dispatch();
      long count = Get(fields, L"Count").value.v.lVal;
      std::vector<Var> items;
      entry += ", \"fields\": [";
      for (long i = 0; i < count; ++i) {
        // The fields are fetched once per sheet, in order, and the row loop below reads through
        // the same objects.
        items.push_back(Get(fields, L"Item", {Var(i)}).value);
        entry += std::string(i ? ", " : "") + "[" + Json(Get(items.back().Dispatch(), L"Name").value.Text()) + ", " +
                 std::to_string(Get(items.back().Dispatch(), L"Type").value.v.lVal) + "]";
      }
      entry += "], \"rows\": [";
      bool firstRow = true;
      // Tested before the first row, so a sheet without rows gives an empty list.
      while (Get(recordset, L"EOF").value.v.boolVal == VARIANT_FALSE) {
        entry += firstRow ? "\n  [" : ",\n  [";
        firstRow = false;
        for (long i = 0; i < count; ++i) {
          CallResult value = Get(items[i].Dispatch(), L"Value");  // a field follows the current row
          EXPECT_EQ(value.hr, S_OK);
          entry += std::string(i ? ", " : "") + ValueJson(value.value.v);
        }
        entry += "]";
        // Must stop the test: if the row did not advance, the loop would never reach EOF.
        ASSERT_EQ(Method(recordset, L"MoveNext").hr, S_OK);
      }
      json += entry + "]},\n";
      ++sheets;
    }
    connection->Release();
  } while (FindNextFileW(find, &found));
  FindClose(find);
  // Each entry ends in a comma and a newline, so the comma is the last but one. With no entries
  // the text is just the two opening characters, which the check leaves whole.
  if (json.size() > 2) json.erase(json.size() - 2, 1);  // the last comma
  json += "]\n";
  // Counts only sheets that were read, not errors, so a run that skipped nearly all of them cannot
  // pass.
  EXPECT_GT(sheets, 20);
  // Binary mode keeps each newline a single byte.
  std::ofstream out((Env(L"JET_OUTPUT") + L"\\ado-dump.json").c_str(), std::ios::binary | std::ios::trunc);
  out << json;
  ASSERT_TRUE(out.good());
  CoUninitialize();
}
