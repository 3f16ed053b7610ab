// The server's MAPI binding and value conversions, driven directly: the
// mail client's version from its executable, the internet-only check, the
// search that finds the MAPI library, and MAPI values as VARIANTs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "MAPIItem.h"
#include "MAPIUtil.h"
#include "TessmorTestSupport.h"

namespace {

using namespace tessmor;

// The tests write the executable's path to this key's default value, under HKEY_LOCAL_MACHINE.
const wchar_t kAppPaths[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\OUTLOOK.EXE";
const wchar_t kSetup9[] = L"Software\\Microsoft\\Office\\9.0\\Outlook\\Setup";

// Creates the key if needed; a null name sets its default value. The size is in bytes and includes
// the terminator: L"ab" is stored as 6 bytes. A failed ASSERT leaves this helper but not the test
// that called it.
void SetText(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& value) {
  HKEY h = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr));
  RegSetValueExW(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(h);
}

// This test program, which carries the version 9.0.0.2711 (MapiBindingTest.rc).
std::string ClientExe() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}

// Takes the type and the raw bytes separately, so a test can also store a value of the wrong type.
void SetMailSupport(DWORD type, const void* data, DWORD size) {
  HKEY h = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, kSetup9, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr));
  RegSetValueExW(h, L"MailSupport", 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(h);
}

// Each test builds the registry state it needs, and TearDown removes all the keys that any of them
// may have written. The keys are machine-wide, so the tests need the right to write them and must
// not run beside another run on the same registry.
class MailClientVersion : public ::testing::Test {
 protected:
  void TearDown() override {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kAppPaths);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kSetup9);
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"Outlook.Application");
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"CLSID\\{0006F03A-0000-0000-C000-000000000046}");
  }
};

TEST_F(MailClientVersion, ReadFromTheExecutableNamedInAppPaths) {
  // The array is left unset on purpose: the next check holds just when the failed call has set all
  // four parts to zero, since a bit set in any of them would survive the OR.
  DWORD v[4];
  EXPECT_FALSE(GetOutlookVersion(v[0], v[1], v[2], v[3])) << "no mail client";
  EXPECT_EQ(0u, v[0] | v[1] | v[2] | v[3]);

  SetText(HKEY_LOCAL_MACHINE, kAppPaths, nullptr, vcl::AnsiToWide(ClientExe()));
  ASSERT_TRUE(GetOutlookVersion(v[0], v[1], v[2], v[3]));
  // The four parts come in the order they are written: 9.0.0.2711 gives 9, 0, 0 and 2711.
  EXPECT_EQ(9u, v[0]);
  EXPECT_EQ(0u, v[1]);
  EXPECT_EQ(0u, v[2]);
  EXPECT_EQ(2711u, v[3]);

  // A folder is not an executable.
  char folder[MAX_PATH] = {};
  // The system directory is a path that surely exists, so the failure below comes from what it is
  // and not from a missing file.
  GetSystemDirectoryA(folder, MAX_PATH);
  SetText(HKEY_LOCAL_MACHINE, kAppPaths, nullptr, vcl::AnsiToWide(folder));
  EXPECT_FALSE(GetOutlookVersion(v[0], v[1], v[2], v[3]));
}

// The executable's path is read as the registry's string values are read:
// plain or expandable text (taken as it stands), nothing else.
TEST_F(MailClientVersion, AppPathsOfEitherStringTypeGivesTheVersion) {
  struct Case {
    const char* what;
    DWORD type;
    bool found;
  };
  const Case cases[] = {
      {"text", REG_SZ, true},
      {"expandable text", REG_EXPAND_SZ, true},
      {"binary data", REG_BINARY, false},
  };
  // The same path is stored under each type, so the type alone decides the outcome.
  const std::wstring exe = vcl::AnsiToWide(ClientExe());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HKEY h = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExW(HKEY_LOCAL_MACHINE, kAppPaths, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr));
    RegSetValueExW(h, nullptr, 0, c.type, reinterpret_cast<const BYTE*>(exe.c_str()),
                   static_cast<DWORD>((exe.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(h);
    // Starts at 1 so that the zeros expected for binary data prove that the call cleared its
    // outputs.
    DWORD v[4] = {1, 1, 1, 1};
    EXPECT_EQ(c.found, GetOutlookVersion(v[0], v[1], v[2], v[3]));
    EXPECT_EQ(c.found ? 9u : 0u, v[0]);
    EXPECT_EQ(c.found ? 2711u : 0u, v[3]);
  }
}

// Without an App Paths entry the executable of the client's automation
// server is taken from its command: the first token, without quotes and arguments.
TEST_F(MailClientVersion, FallsBackToTheAutomationServersCommand) {
  const std::wstring clsid = L"{0006F03A-0000-0000-C000-000000000046}";
  // The lookup takes two steps: the ProgID's CLSID subkey gives the class, and that class's
  // LocalServer32 key gives the command.
  SetText(HKEY_CLASSES_ROOT, L"Outlook.Application\\CLSID", nullptr, clsid);
  const std::wstring exe = vcl::AnsiToWide(ClientExe());
  // Quoted with an argument, bare with an argument, and the path alone. All three must come down
  // to the same executable.
  const std::wstring commands[] = {L"\"" + exe + L"\" /automation", exe + L" /automation", exe};
  for (const std::wstring& command : commands) {
    // Replaces the command of the previous pass, so nothing has to be removed between passes.
    SetText(HKEY_CLASSES_ROOT, L"CLSID\\" + clsid + L"\\LocalServer32", nullptr, command);
    DWORD v[4];
    EXPECT_TRUE(GetOutlookVersion(v[0], v[1], v[2], v[3])) << vcl::WideToAnsi(command);
    EXPECT_EQ(9u, v[0]);
  }
  // A command kept as expandable text counts as well.
  HKEY h = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CLASSES_ROOT, (L"CLSID\\" + clsid + L"\\LocalServer32").c_str(), 0,
                                           nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr));
  const std::wstring command = L"\"" + exe + L"\" /automation";
  RegSetValueExW(h, nullptr, 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                 static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(h);
  DWORD v[4];
  EXPECT_TRUE(GetOutlookVersion(v[0], v[1], v[2], v[3])) << "expandable text";
  EXPECT_EQ(9u, v[0]);
}

// Changes one condition at a time: no client, then a client with the value at 0, at 1, of the
// wrong type, and finally without the key.
TEST_F(MailClientVersion, InternetOnlyNeedsVersion9AndMailSupportZero) {
  const DWORD zero = 0, one = 1;
  const wchar_t text[] = L"0";
  SetMailSupport(REG_DWORD, &zero, sizeof(zero));
  EXPECT_FALSE(IsOutlookInternetMailOnly()) << "no mail client";
  SetText(HKEY_LOCAL_MACHINE, kAppPaths, nullptr, vcl::AnsiToWide(ClientExe()));
  EXPECT_TRUE(IsOutlookInternetMailOnly());
  SetMailSupport(REG_DWORD, &one, sizeof(one));
  EXPECT_FALSE(IsOutlookInternetMailOnly());
  // L"0" with its terminator takes 4 bytes, as many as a DWORD, so the size does not give it away
  // and the type has to be checked.
  SetMailSupport(REG_SZ, text, sizeof(text));
  EXPECT_FALSE(IsOutlookInternetMailOnly()) << "a value of another type";
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, kSetup9);
  EXPECT_FALSE(IsOutlookInternetMailOnly()) << "no Setup key";
}

// A version 9 client without an installer component for MAPI: no path.
TEST_F(MailClientVersion, ComponentSearchWithoutAnInstalledComponentGivesNoPath) {
  SetText(HKEY_LOCAL_MACHINE, kAppPaths, nullptr, vcl::AnsiToWide(ClientExe()));
  EXPECT_EQ(std::string(), GetMAPIComponentPath());
}

// ---- the search: a MAPI already in the process wins

TEST(MapiSearch, AMapiAlreadyLoadedIsBound) {
  // Loaded first so that the search has a MAPI to find in the process. The module handle compared
  // below shows that this very library was bound.
  HMODULE preloaded = LoadLibraryW(tessmor_test::WindowsPath(MSMAPI32_DLL).c_str());
  ASSERT_NE(nullptr, preloaded);
  wchar_t cwdBefore[MAX_PATH] = {}, cwdAfter[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, cwdBefore);
  LoadMAPILibrary();
  GetCurrentDirectoryW(MAX_PATH, cwdAfter);
  EXPECT_STREQ(cwdBefore, cwdAfter) << "binding leaves the current directory alone";
  EXPECT_EQ(preloaded, MAPIModule());
  for (const char* name : {"MAPIInitialize", "MAPIUninitialize", "MAPIAdminProfiles", "MAPIAllocateBuffer",
                           "MAPIAllocateMore", "MAPIFreeBuffer", "HrQueryAllRows@24", "FreeProws@4",
                           "HrGetOneProp@12", "HrSetOneProp@8"}) {
    EXPECT_NE(nullptr, MAPIEntryPoint(name)) << name;
  }
  EXPECT_EQ(nullptr, MAPIEntryPoint("MAPILogonEx")) << "exports the library lacks stay unbound";
  EXPECT_NE(nullptr, reinterpret_cast<void*>(pMAPIAdminProfiles));
  // Gives back just the reference that this test took.
  FreeLibrary(preloaded);
}

// ---- the search, each state in a fresh process (binding happens once per process)

// Wine's settings for the probe program alone: with the system's MAPI
// switched off, the machine has no MAPI at all.
const wchar_t kProbeOverrides[] = L"Software\\Wine\\AppDefaults\\tessmor_bind_probe.exe\\DllOverrides";

// The setting is stored under the probe's file name, so this test program keeps its own mapi32. It
// counts for a probe started afterwards, which is why it has to be set before RunProbe.
void SetSystemMapi(bool present) {
  if (present) {
    // Removes the probe's whole key, the parent of kProbeOverrides, so that no part of the setting
    // stays behind.
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Wine\\AppDefaults\\tessmor_bind_probe.exe");
    return;
  }
  HKEY h = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, kProbeOverrides, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                           &h, nullptr));
  RegSetValueExW(h, L"mapi32", 0, REG_SZ, reinterpret_cast<const BYTE*>(L""), sizeof(wchar_t));
  RegCloseKey(h);
}

// Runs the probe; its two lines of output.
bool RunProbe(std::string& path, bool& adminBound) {
  // TRUE makes both pipe handles inheritable, which the probe needs to write into the pipe. The
  // next step takes that back for the read end, which the probe has no use for.
  SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &sa, 0)) return false;
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW si = {};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = writeEnd;
  si.hStdError = writeEnd;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION pi = {};
  // The quotes keep a path with spaces together. The string is a local because CreateProcessW may
  // write into its command line buffer.
  std::wstring command = L"\"" + tessmor_test::WindowsPath(BIND_PROBE_EXE) + L"\"";
  BOOL started = CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
  // Must happen before the reading loop. As long as this process holds a write end, ReadFile would
  // keep waiting after the probe has exited, and the loop would not end.
  CloseHandle(writeEnd);
  std::string output;
  if (started) {
    char buffer[512];
    DWORD n = 0;
    while (ReadFile(readEnd, buffer, sizeof(buffer), &n, nullptr) && n > 0) output.append(buffer, n);
    // Waiting comes after the pipe is drained; the other way round, a probe blocked on a full pipe
    // could not finish. The wait is limited to 60 seconds.
    WaitForSingleObject(pi.hProcess, 60000);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  }
  CloseHandle(readEnd);
  // The path ends at the first CR or LF, so it comes out the same whether the probe's line ends
  // are translated or not. Output without a line end counts as a failed run.
  size_t eol = output.find_first_of("\r\n");
  if (!started || eol == std::string::npos) return false;
  path = output.substr(0, eol);
  // The second line starts right after a line feed: "C:\x\mapi32.dll", CR, LF, "1" contains "\n1"
  // and means bound.
  adminBound = output.find("\n1") != std::string::npos;
  return true;
}

// Lower-cases the last part of a path for comparison: "C:\Windows\MAPI32.DLL" gives "mapi32.dll".
std::string FileName(const std::string& path) {
  // Without a separator find_last_of returns npos, and npos + 1 wraps to 0, so the whole text is
  // kept.
  std::string name = path.substr(path.find_last_of("\\/") + 1);
  // tolower is defined for unsigned char values and EOF, so a negative char has to be cast first.
  for (char& c : name) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return name;
}

// Drives the search through two settings, the mail client's DllPathEx and the probe's access to
// mapi32. TearDown writes the working registration back instead of deleting it.
class MapiSearchOrder : public ::testing::Test {
 protected:
  static constexpr const wchar_t* kMailClient = L"SOFTWARE\\Clients\\Mail\\Microsoft Outlook";
  void SetDllPathEx(DWORD type, const std::wstring& path) {
    HKEY h = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, kMailClient, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                             &h, nullptr));
    RegSetValueExW(h, L"DllPathEx", 0, type, reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(h);
  }
  // The registration the other tests rely on comes back whatever happened.
  void TearDown() override {
    SetDllPathEx(REG_SZ, tessmor_test::WindowsPath(MSMAPI32_DLL));
    SetSystemMapi(true);
  }
};

TEST_F(MapiSearchOrder, TheMailClientsRegistrationThenTheSystemsMapi) {
  struct Case {
    const char* what;
    DWORD type;
    std::wstring dllPathEx;
    bool systemMapi;
    // The library's file name in lower case, or the word the probe prints when it found none.
    std::string expected;
    bool adminBound;
  };
  const std::wstring ours = tessmor_test::WindowsPath(MSMAPI32_DLL);
  const Case cases[] = {
      {"registered as text", REG_SZ, ours, true, "msmapi32.dll", true},
      {"expandable text is not used", REG_EXPAND_SZ, ours, true, "mapi32.dll", true},
      {"a path that names no file", REG_SZ, L"C:\\nowhere\\msmapi32.dll", true, "mapi32.dll", true},
      {"no MAPI anywhere", REG_SZ, L"", false, "none", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both settings are written anew for each row, so a row does not depend on the one before.
    // They must be in place before the probe starts, because it binds as soon as it runs.
    SetDllPathEx(c.type, c.dllPathEx);
    SetSystemMapi(c.systemMapi);
    std::string path;
    bool adminBound = false;
    ASSERT_TRUE(RunProbe(path, adminBound));
    // The directory of a library differs between machines, so just the file name is compared.
    // "none" is not a path and is compared as printed.
    EXPECT_EQ(c.expected, c.expected == "none" ? path : FileName(path));
    EXPECT_EQ(c.adminBound, adminBound);
  }
}

// ---- MAPI values as VARIANTs

TEST(PropValueToVariant, ScalarTypesTable) {
  struct Case {
    ULONG tag;
    SPropValue value;
    VARTYPE vt;
    double number;
  };
  // Zeroes the whole value first, so the parts of the union that a case does not set are known to
  // be zero.
  auto make = [](ULONG tag) {
    SPropValue v = {};
    v.ulPropTag = tag;
    return v;
  };
  SPropValue i2 = make(PROP_TAG(PT_I2, 1)); i2.Value.i = -3;
  SPropValue l = make(PROP_TAG(PT_LONG, 1)); l.Value.l = 70000;
  SPropValue r4 = make(PROP_TAG(PT_R4, 1)); r4.Value.flt = 1.5f;
  SPropValue r8 = make(PROP_TAG(PT_DOUBLE, 1)); r8.Value.dbl = 2.25;
  SPropValue at = make(PROP_TAG(PT_APPTIME, 1)); at.Value.at = 3.5;
  SPropValue b0 = make(PROP_TAG(PT_BOOLEAN, 1)); b0.Value.b = 0;
  SPropValue b1 = make(PROP_TAG(PT_BOOLEAN, 1)); b1.Value.b = 1;
  // True, but with a zero low byte: a conversion that looked at one byte would take it for false.
  // It must become VARIANT_TRUE, which is -1, just like b1.
  SPropValue b256 = make(PROP_TAG(PT_BOOLEAN, 1)); b256.Value.b = 0x0100;
  SPropValue err = make(PROP_TAG(PT_ERROR, 1)); err.Value.err = MAPI_E_NOT_FOUND;
  // 2 to the power of 40 is 1099511627776, beyond 32 bits yet exact as a double, so the comparison
  // through double loses nothing.
  SPropValue i8 = make(PROP_TAG(PT_I8, 1)); i8.Value.li.QuadPart = 1LL << 40;
  SPropValue obj = make(PROP_TAG(PT_OBJECT, 1));
  SPropValue null = make(PROP_TAG(PT_NULL, 1));
  // Small types are widened: PT_I2 becomes VT_I4 and PT_R4 becomes VT_R8. Objects and nulls give
  // VT_EMPTY. The fractions are exact in binary, so they can be compared without a tolerance.
  const Case cases[] = {
      {0, i2, VT_I4, -3},     {0, l, VT_I4, 70000},  {0, r4, VT_R8, 1.5},    {0, r8, VT_R8, 2.25},
      {0, at, VT_DATE, 3.5},  {0, b0, VT_BOOL, 0},   {0, b1, VT_BOOL, -1},   {0, b256, VT_BOOL, -1},
      {0, err, VT_ERROR, static_cast<double>(MAPI_E_NOT_FOUND)}, {0, i8, VT_I8, 1099511627776.0},
      {0, obj, VT_EMPTY, 0},  {0, null, VT_EMPTY, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(PROP_TYPE(c.value.ulPropTag)));
    VARIANT v;
    VariantInit(&v);
    PropValueToVariant(c.value, v);
    ASSERT_EQ(c.vt, V_VT(&v));
    double got = 0;
    switch (V_VT(&v)) {
      case VT_I4: got = V_I4(&v); break;
      case VT_R8: got = V_R8(&v); break;
      case VT_DATE: got = V_DATE(&v); break;
      case VT_BOOL: got = V_BOOL(&v); break;
      case VT_ERROR: got = V_ERROR(&v); break;
      case VT_I8: got = static_cast<double>(V_I8(&v)); break;
      // VT_EMPTY carries no number; got stays 0, which is what the table gives for those rows.
      default: break;
    }
    EXPECT_EQ(c.number, got);
    VariantClear(&v);
  }
}

TEST(PropValueToVariant, TextsGuidsAndArrays) {
  SPropValue guid = {};
  guid.ulPropTag = PROP_TAG(PT_CLSID, 1);
  GUID g = {0xC8B0DB13, 0x05AA, 0x1A10, {0x9B, 0xB0, 0x00, 0xAA, 0x00, 0x2F, 0xC4, 0x5A}};
  guid.Value.lpguid = &g;
  VARIANT v;
  VariantInit(&v);
  PropValueToVariant(guid, v);
  ASSERT_EQ(VT_BSTR, V_VT(&v));
  // The text form is upper case in braces, and the last eight bytes are split into groups of two
  // and six.
  EXPECT_STREQ(L"{C8B0DB13-05AA-1A10-9BB0-00AA002FC45A}", V_BSTR(&v));
  VariantClear(&v);

  short shorts[] = {1, -2};
  SPropValue mvi2 = {};
  mvi2.ulPropTag = PROP_TAG(PT_MV_I2, 1);
  mvi2.Value.MVi.cValues = 2;
  mvi2.Value.MVi.lpi = shorts;
  PropValueToVariant(mvi2, v);
  ASSERT_EQ(VT_ARRAY | VT_VARIANT, V_VT(&v));
  VARIANT e;
  VariantInit(&e);
  // The array counts from 0, so index 1 is the second value, -2.
  LONG i = 1;
  ASSERT_EQ(S_OK, SafeArrayGetElement(V_ARRAY(&v), &i, &e));
  // Differs from a single PT_I2, which the table above expects as VT_I4.
  EXPECT_EQ(VT_I2, V_VT(&e)) << "elements of a multi-valued short stay VT_I2";
  EXPECT_EQ(-2, V_I2(&e));
  VariantClear(&v);

  SPropValue empty = {};
  empty.ulPropTag = PROP_TAG(PT_MV_STRING8, 1);
  PropValueToVariant(empty, v);
  ASSERT_EQ(VT_ARRAY | VT_VARIANT, V_VT(&v));
  // Starts at 0 so that a failed bound query could not pass for the expected -1. A lower bound of
  // 0 and an upper bound of -1 mean an array with no elements, which is not the same as VT_EMPTY.
  LONG upper = 0;
  SafeArrayGetUBound(V_ARRAY(&v), 1, &upper);
  EXPECT_EQ(-1, upper) << "no values, no elements";
  VariantClear(&v);
}

TEST(PropValueToVariant, DatesKeepMillisecondsOnBothSidesOf1899) {
  struct Case {
    SYSTEMTIME time;
    double date;
  };
  // A time lists year, month, day of week and day, so {1899, 12, 6, 30} is 30 December 1899, day
  // 0. Before that day the whole days are negative but the time of day still counts upwards in the
  // fraction: 29 December at 6:00 is day -1 with 0.25, written -1.25 and not -0.75.
  const Case cases[] = {
      {{1899, 12, 6, 30, 0, 0, 0, 0}, 0.0},
      {{1900, 1, 1, 1, 12, 0, 0, 0}, 2.5},
      {{1899, 12, 5, 29, 6, 0, 0, 0}, -1.25},
      {{1601, 1, 1, 1, 0, 0, 0, 0}, -109205.0},
      {{2000, 1, 6, 1, 0, 0, 0, 500}, 36526.0 + 0.5 / 86400.0},
  };
  for (const Case& c : cases) {
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&c.time, &ft));
    // The tolerance of 1e-9 days is about 0.09 milliseconds, so losing the half second of the last
    // row, or even one millisecond, would fail.
    EXPECT_NEAR(c.date, FileTimeToDate(ft), 1e-9) << c.time.wYear;
  }
}

TEST(HexText, BytesAndBack) {
  // Includes a zero byte, which must not end the output, and bytes above 0x7F, which must not be
  // sign-extended.
  const BYTE bytes[] = {0x01, 0xAB, 0x00, 0xFF};
  EXPECT_EQ(L"01AB00FF", BinToHexStr(bytes, 4));
  EXPECT_EQ(L"", BinToHexStr(bytes, 0));
  // The length is given because the result holds bytes and not text. Digits of either case are
  // accepted.
  EXPECT_EQ(std::string("\x0a\x0b", 2), HexStrToBin(L"0A0b"));
  // A digit without a partner is dropped: "0A0" gives the single byte 0x0A. A character that is
  // not a hex digit throws instead, as the last check shows.
  EXPECT_EQ(std::string("\x0a", 1), HexStrToBin(L"0A0"));
  EXPECT_EQ(std::string(), HexStrToBin(L""));
  EXPECT_THROW(HexStrToBin(L"0G"), vcl::EOleError);
}

}  // namespace
