// The exported entry points of the profile store, named as MAPI exports them
// (msmapi32.def adds the decorated names), and its self-registration as the
// MAPI library of the machine's mail client.
#include <cstring>

#include "MapiMemory.h"
#include "MapiObjects.h"

// Supplied by the linker at the start of this module. Its address serves as the module handle, so
// ModulePath names this library and not the program that loaded it.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

// Balance of MAPIInitialize and MAPIUninitialize calls; MAPIAdminProfiles refuses to work while it
// is not above zero.
volatile long g_initCount = 0;

const char kMailClientKey[] = "SOFTWARE\\Clients\\Mail\\Microsoft Outlook";

std::string ModulePath() {
  char path[MAX_PATH + 1] = {};
  DWORD n = GetModuleFileNameA(reinterpret_cast<HMODULE>(&__ImageBase), path, MAX_PATH);
  return std::string(path, n < MAX_PATH ? n : MAX_PATH);
}

}  // namespace

extern "C" {

HRESULT WINAPI MAPIInitialize(LPVOID) {
  InterlockedIncrement(&g_initCount);
  return S_OK;
}

void WINAPI MAPIUninitialize() {
  // An unmatched call is taken back, so that it does not cancel out a later MAPIInitialize.
  if (InterlockedDecrement(&g_initCount) < 0) InterlockedIncrement(&g_initCount);
}

HRESULT WINAPI MAPIAdminProfiles(ULONG flags, LPPROFADMIN* out) {
  if (!out) return MAPI_E_INVALID_PARAMETER;
  *out = nullptr;
  // MAPI_UNICODE is accepted but changes nothing here, because each method of the returned object
  // reads the flag from its own arguments.
  if (flags & ~MAPI_UNICODE) return MAPI_E_UNKNOWN_FLAGS;
  if (g_initCount <= 0) return MAPI_E_NOT_INITIALIZED;
  *out = mapi::NewProfAdmin();
  return S_OK;
}

SCODE WINAPI MAPIAllocateBuffer(ULONG size, LPVOID* out) { return mapi::AllocateBuffer(size, out); }
SCODE WINAPI MAPIAllocateMore(ULONG size, LPVOID parent, LPVOID* out) { return mapi::AllocateMore(size, parent, out); }
ULONG WINAPI MAPIFreeBuffer(LPVOID buffer) { return mapi::FreeBuffer(buffer); }

// How many MAPIInitialize calls are not yet matched (for tests of balance).
LONG WINAPI MAPIInitCount() { return g_initCount; }

// Applies the optional columns, restriction and sort order, and then reads the rows from the
// beginning in one call. The first step that does not return S_OK ends the sequence and gives the
// result.
HRESULT WINAPI HrQueryAllRows(LPMAPITABLE table, LPSPropTagArray tags, LPSRestriction restriction,
                              LPSSortOrderSet sort, LONG maxRows, LPSRowSet* out) {
  if (!table || !out) return MAPI_E_INVALID_PARAMETER;
  *out = nullptr;
  HRESULT hr = S_OK;
  if (tags) hr = table->SetColumns(tags, TBL_BATCH);
  if (hr == S_OK && restriction) hr = table->Restrict(restriction, TBL_BATCH);
  if (hr == S_OK && sort) hr = table->SortTable(sort, TBL_BATCH);
  if (hr == S_OK) hr = table->SeekRow(BOOKMARK_BEGINNING, 0, nullptr);
  ULONG count = 0;
  if (hr == S_OK) hr = table->GetRowCount(0, &count);
  // Counts what is left after the restriction. With maxRows 10, ten rows pass and eleven give an
  // error without any rows; a maxRows of 0 or less sets no limit.
  if (hr == S_OK && maxRows > 0 && count > static_cast<ULONG>(maxRows)) return MAPI_E_TABLE_TOO_BIG;
  if (hr == S_OK) hr = table->QueryRows(static_cast<LONG>(count), 0, out);
  return hr;
}

void WINAPI FreeProws(LPSRowSet rows) {
  if (!rows) return;
  // Each row's properties are a buffer of their own, and the pointers to them lie in the row set,
  // so the set is freed last.
  for (ULONG i = 0; i < rows->cRows; ++i) mapi::FreeBuffer(rows->aRow[i].lpProps);
  mapi::FreeBuffer(rows);
}

HRESULT WINAPI HrGetOneProp(LPMAPIPROP prop, ULONG tag, LPSPropValue* out) {
  if (!prop || !out) return MAPI_E_INVALID_PARAMETER;
  *out = nullptr;
  SizedSPropTagArray(1, tags) = {1, {tag}};
  ULONG count = 0;
  LPSPropValue values = nullptr;
  HRESULT hr = prop->GetProps(reinterpret_cast<LPSPropTagArray>(&tags), 0, &count, &values);
  // A missing property arrives as a success code with a PT_ERROR value. A profile section, for
  // one, returns MAPI_W_ERRORS_RETURNED with MAPI_E_NOT_FOUND in the value, and that inner code
  // becomes the result here.
  if (SUCCEEDED(hr) && values && count == 1 && PROP_TYPE(values->ulPropTag) == PT_ERROR) {
    hr = values->Value.err;
  } else if (hr == S_OK && (!values || count != 1)) {
    hr = MAPI_E_NOT_FOUND;
  }
  if (hr != S_OK) {
    // The caller gets no buffer on failure, so it is freed here; FreeBuffer accepts null.
    mapi::FreeBuffer(values);
    return hr;
  }
  *out = values;
  return S_OK;
}

HRESULT WINAPI HrSetOneProp(LPMAPIPROP prop, LPSPropValue value) {
  if (!prop || !value) return MAPI_E_INVALID_PARAMETER;
  LPSPropProblemArray problems = nullptr;
  HRESULT hr = prop->SetProps(1, value, &problems);
  // SetProps can return S_OK and still report that the property was not set, so the problem array
  // has to be looked at. It belongs to this function and is freed here.
  if (hr == S_OK && problems) {
    if (problems->cProblem > 0) hr = problems->aProblem[0].scode;
    mapi::FreeBuffer(problems);
  }
  return hr;
}

// Registers this library the way a mail client's MAPI is found: the
// "DllPathEx" value of the mail client's key.
HRESULT WINAPI DllRegisterServer() {
  HKEY key = nullptr;
  // Writing under HKEY_LOCAL_MACHINE normally needs administrator rights; without them this ends
  // in E_FAIL.
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kMailClientKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return E_FAIL;
  }
  std::string path = ModulePath();
  // The size given for a REG_SZ value includes the terminator, hence the + 1.
  LONG rc = RegSetValueExA(key, "DllPathEx", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                           static_cast<DWORD>(path.size() + 1));
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? S_OK : E_FAIL;
}

HRESULT WINAPI DllUnregisterServer() {
  HKEY key = nullptr;
  // No key means nothing to take away, which counts as success.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kMailClientKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return S_OK;
  char text[MAX_PATH + 1] = {};
  // One byte less than the buffer holds, so the text stays terminated even if the stored value has
  // no NUL. A longer value makes the query fail and is left in place.
  DWORD size = MAX_PATH, type = 0;
  // Only our own registration is taken away.
  if (RegQueryValueExA(key, "DllPathEx", nullptr, &type, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS &&
      type == REG_SZ && lstrcmpiA(text, ModulePath().c_str()) == 0) {
    RegDeleteValueA(key, "DllPathEx");
  }
  RegCloseKey(key);
  return S_OK;
}

}  // extern "C"
