// Rows and workbooks the batch file creator's tests share.
#pragma once
#include <windows.h>

#include <initializer_list>
#include <string>

#include "BatchMigrationFile.h"

// A row from its values, column 0 first; the columns not given stay empty.
inline CBatchRow Row(std::initializer_list<const wchar_t*> values) {
  CBatchRow row;
  int i = 0;
  for (const wchar_t* v : values) row[i++] = v;
  return row;
}

// A workbook written by make_import_fixtures.py, in the folder GWBATCH_FIXTURES names.
inline std::wstring Fixture(const wchar_t* name) {
  wchar_t dir[MAX_PATH] = {};
  GetEnvironmentVariableW(L"GWBATCH_FIXTURES", dir, MAX_PATH);
  return std::wstring(dir) + L"\\" + name;
}
