// Shared set-up of the stand-in tests: COM on the test thread, the sample
// store and a call log of the test's own.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ComDispatch.h"
#include "StandInSwitches.h"
#include "../../TestEnvironment.h"

// Wine maps the Linux file system to drive Z:.
inline std::wstring WinePath(const char* unixPath) {
  std::wstring out = L"Z:";
  for (const char* p = unixPath; *p; ++p) out += *p == '/' ? L'\\' : (wchar_t)(unsigned char)*p;
  return out;
}

inline std::wstring SampleStore() {
  return WinePath(RequiredTestEnv("GW_SOURCE_DIR")) + L"\\tests\\data\\mailstore";
}

inline std::string ReadUtf8File(const std::wstring& path) {
  std::string out;
  HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return out;
  char buf[4096];
  DWORD got = 0;
  while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got) out.append(buf, got);
  CloseHandle(h);
  return out;
}

inline std::string Utf8(const std::wstring& w) {
  if (w.empty()) return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), (int)w.size(), nullptr, 0, nullptr, nullptr);
  std::string s(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), (int)w.size(), &s[0], n, nullptr, nullptr);
  return s;
}

inline std::wstring TempDir() {
  wchar_t buf[MAX_PATH];
  GetTempPathW(MAX_PATH, buf);
  return buf;
}

class StandInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CoInitialize(nullptr);
    SetEnvironmentVariableW(L"GW_STANDIN_STORE", SampleStore().c_str());
    m_log = TempDir() + L"gwstandin-test-" + std::to_wstring(GetCurrentProcessId()) + L".log";
    DeleteFileW(m_log.c_str());
    SetEnvironmentVariableW(L"GW_STANDIN_LOG", m_log.c_str());
    SetEnvironmentVariableW(L"GW_STANDIN_FAIL_LOGINS", nullptr);
    SetStandInSwitch(L"GW_STANDIN_FAIL_QI", nullptr);
    SetStandInSwitch(L"GW_STANDIN_HIDE", nullptr);
    SetStandInSwitch(L"GW_STANDIN_FAIL_ITEM", nullptr);
  }
  void TearDown() override {
    for (IDispatch* d : m_held) d->Release();
    m_held.clear();
    DeleteFileW(m_log.c_str());
    CoUninitialize();
  }
  // Keeps an object until the end of the test.
  IDispatch* Hold(IDispatch* d) {
    if (d) m_held.push_back(d);
    return d;
  }
  IDispatch* NewSession();
  // Login with optional string arguments (null = not passed) and a VT_I2 prompt flag.
  IDispatch* Login(const wchar_t* user, const wchar_t* cmd, const wchar_t* password, short prompt = 1);
  IDispatch* LoginJdoe() { return Login(nullptr, L"/@u-?", nullptr, 0); }
  std::string Log() { return ReadUtf8File(m_log); }

  std::wstring m_log;
  std::vector<IDispatch*> m_held;
};
