#include "GwSteering.h"

#include <windows.h>

#include <memory>
#include <mutex>
#include <stdexcept>

#include "GwStore.h"

extern HMODULE g_gwModule;

namespace gwsteer {

namespace {

// When the value does not fit, the API returns the size it needs, which is not below 4096, so such
// a value is dropped whole rather than cut. Unset, empty and too long all come back as an empty
// string.
std::wstring Env(const wchar_t* name) {
  wchar_t buf[4096];
  DWORD n = GetEnvironmentVariableW(name, buf, 4096);
  return n > 0 && n < 4096 ? std::wstring(buf, n) : std::wstring();
}

// The switches asked at every call of every object (a look-up walks the whole environment block,
// a hundred walks an item), read once and kept until StandInSwitchesChanged.
struct CallSwitches {
  std::wstring failQi, hide, failItem, thrown;
};

std::mutex g_switchesLock;
// Resetting this pointer drops only one reference: a caller still matching against an older
// snapshot keeps it alive through its own copy.
std::shared_ptr<const CallSwitches> g_switches;

std::shared_ptr<const CallSwitches> Switches() {
  std::lock_guard<std::mutex> hold(g_switchesLock);
  if (!g_switches) {
    auto read = std::make_shared<CallSwitches>();
    read->failQi = Env(L"GW_STANDIN_FAIL_QI");
    read->hide = Env(L"GW_STANDIN_HIDE");
    read->failItem = Env(L"GW_STANDIN_FAIL_ITEM");
    read->thrown = Env(L"GW_STANDIN_THROW");
    g_switches = read;
  }
  return g_switches;
}

// Splits "a;b;c" and calls f on each non-empty part until it returns true.
template <class F>
bool AnyPart(const std::wstring& list, F f) {
  size_t start = 0;
  // For "a;b" start goes 0, 2, 4 and the loop ends. An empty list gets one pass, whose empty part
  // is skipped.
  while (start <= list.size()) {
    size_t end = list.find(L';', start);
    if (end == std::wstring::npos) end = list.size();
    std::wstring part = gwstore::Trim(list.substr(start, end - start));
    if (!part.empty() && f(part)) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::wstring StoreRoot() {
  std::wstring root = Env(L"GW_STANDIN_STORE");
  if (!root.empty()) return root;
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(g_gwModule, path, MAX_PATH);
  std::wstring dir = path;
  size_t slash = dir.find_last_of(L'\\');
  return (slash == std::wstring::npos ? std::wstring() : dir.substr(0, slash + 1)) + L"mailstore";
}

void Log(const std::wstring& line) {
  std::wstring path = Env(L"GW_STANDIN_LOG");
  if (path.empty()) return;
  HANDLE h = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_ALWAYS, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  std::string bytes = gwstore::WideToUtf8(line) + "\n";
  DWORD written = 0;
  // Line and newline go out in one write, and append access puts them at the end of the file even
  // when another process logs there too.
  WriteFile(h, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
  CloseHandle(h);
}

bool ConsumeLoginFailure() {
  // The count restarts whenever the setting changes, so one process can run several cases.
  static long s_failed = 0;
  static std::wstring s_setting;
  std::wstring n = Env(L"GW_STANDIN_FAIL_LOGINS");
  if (n != s_setting) {
    s_setting = n;
    s_failed = 0;
  }
  if (n.empty()) return false;
  long limit = wcstol(n.c_str(), nullptr, 10);
  // With "2" the first two calls fail and the third passes, as s_failed is 2 by then. Text that is
  // no number reads as 0 and fails none.
  if (limit < 0 || s_failed < limit) {  // negative: every login fails
    ++s_failed;
    return true;
  }
  return false;
}

bool FailQueryInterface(const wchar_t* kind, const std::wstring& key) {
  auto switches = Switches();
  const std::wstring& spec = switches->failQi;
  if (spec.empty()) return false;
  return AnyPart(spec, [&](const std::wstring& part) {
    size_t colon = part.find(L':');
    std::wstring k = colon == std::wstring::npos ? part : part.substr(0, colon);
    if (k != kind) return false;
    return colon == std::wstring::npos || part.substr(colon + 1) == key;
  });
}

bool HideMember(const wchar_t* kind, const std::wstring& member) {
  auto switches = Switches();
  const std::wstring& spec = switches->hide;
  if (spec.empty()) return false;
  std::wstring name = std::wstring(kind) + L"." + member;
  return AnyPart(spec, [&](const std::wstring& part) { return lstrcmpiW(part.c_str(), name.c_str()) == 0; });
}

// Whether a part of the list "Kind:key:what;…" names this object (the key may hold ':');
// f decides on the text after the last ':'.
template <class F>
bool NamesObject(const std::wstring& spec, const wchar_t* kind, const std::wstring& key, F f) {
  if (spec.empty()) return false;
  return AnyPart(spec, [&](const std::wstring& part) {
    // "Folder:a:b:3" gives kind "Folder", key "a:b" and "3" for f; a part with fewer than two
    // colons names nothing.
    size_t first = part.find(L':');
    size_t last = part.rfind(L':');
    if (first == std::wstring::npos || last == first) return false;
    return part.substr(0, first) == kind && part.substr(first + 1, last - first - 1) == key &&
           f(part.substr(last + 1));
  });
}

bool FailItem(const wchar_t* kind, const std::wstring& key, long index) {
  return NamesObject(Switches()->failItem, kind, key,
                     [&](const std::wstring& what) { return wcstol(what.c_str(), nullptr, 10) == index; });
}

void ThrowIfAsked(const wchar_t* kind, const std::wstring& key, const std::wstring& member, long index) {
  bool asked = NamesObject(Switches()->thrown, kind, key, [&](const std::wstring& what) {
    if (lstrcmpiW(what.c_str(), member.c_str()) == 0) return true;
    // "Item#3": that one call of Item alone.
    std::wstring indexed = member + L"#";
    // Calls without an index pass 0, so they can match only the plain member name.
    return index > 0 && what.size() > indexed.size() &&
           lstrcmpiW(what.substr(0, indexed.size()).c_str(), indexed.c_str()) == 0 &&
           wcstol(what.c_str() + indexed.size(), nullptr, 10) == index;
  });
  if (asked)
    throw std::runtime_error("GroupWise stand-in: injected error in " +
                             gwstore::WideToUtf8(std::wstring(kind) + L"." + member));
}

void ForgetSwitches() {
  std::lock_guard<std::mutex> hold(g_switchesLock);
  g_switches.reset();
}

}  // namespace gwsteer

extern "C" void WINAPI StandInSwitchesChanged() {
  gwsteer::ForgetSwitches();
}
