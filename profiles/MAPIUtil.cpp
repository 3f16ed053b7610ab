#include "MAPIUtil.h"

#include <vector>

#include "vcl/Registry.h"

namespace tessmor {

PFN_MAPIInitialize pMAPIInitialize;
PFN_MAPIUninitialize pMAPIUninitialize;
PFN_MAPIAdminProfiles pMAPIAdminProfiles;
PFN_MAPIAllocateBuffer pMAPIAllocateBuffer;
PFN_MAPIAllocateMore pMAPIAllocateMore;
PFN_MAPIFreeBuffer pMAPIFreeBuffer;
PFN_HrQueryAllRows pHrQueryAllRows;
PFN_FreeProws pFreeProws;
PFN_HrGetOneProp pHrGetOneProp;
PFN_HrSetOneProp pHrSetOneProp;

namespace {

// The exports bound, in binding order ("HrSzFromEntryID@12" twice, into one slot).
const char* const kExportNames[] = {
    "HrQueryAllRows@24", "OpenStreamOnFile@24", "FreeProws@4", "FreePadrlist@4", "HrSzFromEntryID@12",
    "HrEntryIDFromSz@12", "HrSzFromEntryID@12", "HrGetOneProp@12", "HrSetOneProp@8", "WrapCompressedRTFStream",
    "WrapCompressedRTFStreamEx", "RTFSync", "CreateTable@36", "BuildDisplayTable@40", "OpenIMsgSession@12",
    "CloseIMsgSession@4", "OpenIMsgOnIStg@44", "GetAttribIMsgOnIStg@12", "SetAttribIMsgOnIStg@16",
    "MapStorageSCode@4", "MAPIInitialize", "MAPIUninitialize", "MAPILogonEx", "MAPIAllocateBuffer",
    "MAPIAllocateMore", "MAPIFreeBuffer", "MAPIAdminProfiles", "MAPIGetDefaultMalloc@0", "OpenTnefStreamEx",
    "MAPIInitIdle@4", "MAPIDeinitIdle@0", "FtgRegisterIdleRoutine@20", "DeregisterIdleRoutine@4",
    "HrIStorageFromStream@16", "WrapStoreEntryID@24", "ScCopyProps@16", "PropCopyMore@16", "ScDupPropset@16",
    "HrTextFromCompressedRTFStreamEx@24", "ScCreateConversationIndex@16", "HrCreateNewWrappedObject@28",
    "MAPIOpenFormMgr", "MAPIOpenLocalFormContainer", "HrValidateIPMSubtree@20", "HrDispatchNotifications@4"};
constexpr size_t kExportCount = sizeof(kExportNames) / sizeof(kExportNames[0]);

INIT_ONCE g_once = INIT_ONCE_STATIC_INIT;
HMODULE g_module = nullptr;
std::string g_path;
FARPROC g_entryPoints[kExportCount] = {};
const char kOutlookComponent[] = "{FF1D0740-D227-11D1-A4B0-006008AF820E}";
// The installer qualifiers of the mail client's MAPI component: formats until
// the component search fills in the client's version.
const char kOutlookQualifierFormat[] = "Microsoft\\Office\\%s\\Outlook";
const char kLanguageQualifierFormat[] = "Microsoft\\Office\\%s\\Common\\LanguageResources";
std::string g_qualifier1 = kOutlookQualifierFormat;
std::string g_qualifier2 = kLanguageQualifierFormat;

bool FileExists(const std::string& path) {
  DWORD attr = GetFileAttributesA(path.c_str());
  return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

// Loads a library by its full path, resolving its own dependencies from its
// folder, without touching the process's current directory.
HMODULE LoadFromOwnFolder(const std::string& path) {
  return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

// A module already in the process, loaded once more so that we hold a reference of our own.
HMODULE TakeLoadedModule(const char* name) {
  HMODULE loaded = GetModuleHandleA(name);
  if (!loaded) return nullptr;
  char path[MAX_PATH + 1] = {};
  DWORD n = GetModuleFileNameA(loaded, path, MAX_PATH + 1);
  if (n == 0 || n > MAX_PATH) return nullptr;
  return LoadLibraryA(path);
}

// A string value as ANSI text; empty when the key or value is missing or of
// another type. Only REG_SZ counts for `type` REG_SZ; REG_NONE takes either
// string type (an expandable string unexpanded), as the registry object's
// string read does.
std::string RegistryText(HKEY root, const wchar_t* key, const wchar_t* name, DWORD type) {
  vcl::TRegistry reg(KEY_READ);
  reg.RootKey = root;
  std::wstring text;
  if (reg.OpenKeyReadOnly(key)) {
    if (type == REG_NONE) {
      text = reg.ReadString(name);
    } else {
      vcl::ReadTerminatedString(reg.CurrentKey(), name, type, text);
    }
  }
  int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? static_cast<size_t>(n - 1) : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, &out[0], n, nullptr, nullptr);
  return out;
}

// The executable of a command line: its first token, without quotes or arguments.
std::string ExecutableOfCommand(const std::string& command) {
  size_t start = command.find_first_not_of(" \t");
  if (start == std::string::npos) return std::string();
  if (command[start] == '"') {
    size_t end = command.find('"', start + 1);
    return command.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
  }
  // An unquoted path with blanks: the longest prefix up to a blank that names a file.
  for (size_t pos = command.find(' ', start); pos != std::string::npos; pos = command.find(' ', pos + 1)) {
    std::string candidate = command.substr(start, pos - start);
    if (FileExists(candidate)) return candidate;
  }
  size_t end = command.find_first_of(" \t", start);
  return command.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

BOOL CALLBACK BindOnce(PINIT_ONCE, PVOID, PVOID*) {
  HMODULE module = TakeLoadedModule("msmapi32.dll");
  if (!module) module = TakeLoadedModule("mapi32.dll");
  if (!module && !IsOutlookInternetMailOnly()) {
    std::string path = GetMAPIComponentPath();
    if (!path.empty()) module = LoadFromOwnFolder(path);
  }
  if (!module) {
    std::string path = RegistryText(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Clients\\Mail\\Microsoft Outlook", L"DllPathEx",
                                    REG_SZ);
    if (!path.empty()) module = LoadFromOwnFolder(path);
  }
  if (!module) module = LoadLibraryA("MAPI32.DLL");
  if (!module) return TRUE;
  g_module = module;
  char path[MAX_PATH + 1] = {};
  DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
  g_path.assign(path, n < MAX_PATH ? n : MAX_PATH);
  for (size_t i = 0; i < kExportCount; ++i) g_entryPoints[i] = GetProcAddress(module, kExportNames[i]);
  pHrQueryAllRows = reinterpret_cast<PFN_HrQueryAllRows>(MAPIEntryPoint("HrQueryAllRows@24"));
  pFreeProws = reinterpret_cast<PFN_FreeProws>(MAPIEntryPoint("FreeProws@4"));
  pHrGetOneProp = reinterpret_cast<PFN_HrGetOneProp>(MAPIEntryPoint("HrGetOneProp@12"));
  pHrSetOneProp = reinterpret_cast<PFN_HrSetOneProp>(MAPIEntryPoint("HrSetOneProp@8"));
  pMAPIInitialize = reinterpret_cast<PFN_MAPIInitialize>(MAPIEntryPoint("MAPIInitialize"));
  pMAPIUninitialize = reinterpret_cast<PFN_MAPIUninitialize>(MAPIEntryPoint("MAPIUninitialize"));
  pMAPIAllocateBuffer = reinterpret_cast<PFN_MAPIAllocateBuffer>(MAPIEntryPoint("MAPIAllocateBuffer"));
  pMAPIAllocateMore = reinterpret_cast<PFN_MAPIAllocateMore>(MAPIEntryPoint("MAPIAllocateMore"));
  pMAPIFreeBuffer = reinterpret_cast<PFN_MAPIFreeBuffer>(MAPIEntryPoint("MAPIFreeBuffer"));
  pMAPIAdminProfiles = reinterpret_cast<PFN_MAPIAdminProfiles>(MAPIEntryPoint("MAPIAdminProfiles"));
  return TRUE;
}

}  // namespace

void LoadMAPILibrary() { InitOnceExecuteOnce(&g_once, BindOnce, nullptr, nullptr); }

void UnloadMAPILibrary() {
  // Called at process detach only; the module goes with the process's reference.
  if (g_module) FreeLibrary(g_module);
  g_module = nullptr;
  g_qualifier1.clear();
  g_qualifier2.clear();
}

HMODULE MAPIModule() { return g_module; }
std::string MAPIPath() { return g_path; }

FARPROC MAPIEntryPoint(const char* exportName) {
  for (size_t i = 0; i < kExportCount; ++i) {
    if (lstrcmpA(kExportNames[i], exportName) == 0) return g_entryPoints[i];
  }
  return nullptr;
}

void GetFileVersionNumbers(const std::string& path, DWORD& major, DWORD& minor, DWORD& release, DWORD& build) {
  major = minor = release = build = 0;
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
  if (size == 0) return;
  std::vector<BYTE> data(size);
  if (!GetFileVersionInfoA(path.c_str(), 0, size, data.data())) return;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT len = 0;
  if (!VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&info), &len) || !info || len < sizeof(*info)) {
    return;
  }
  major = HIWORD(info->dwFileVersionMS);
  minor = LOWORD(info->dwFileVersionMS);
  release = HIWORD(info->dwFileVersionLS);
  build = LOWORD(info->dwFileVersionLS);
}

bool GetOutlookVersion(DWORD& major, DWORD& minor, DWORD& release, DWORD& build) {
  major = minor = release = build = 0;
  std::string exe = RegistryText(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\OUTLOOK.EXE",
                                 L"", REG_NONE);
  if (exe.empty()) {
    // No App Paths entry: the executable of the client's automation server.
    CLSID clsid;
    if (SUCCEEDED(CLSIDFromProgID(L"Outlook.Application", &clsid))) {
      wchar_t guid[64] = {};
      StringFromGUID2(clsid, guid, 64);
      std::wstring key = std::wstring(L"CLSID\\") + guid + L"\\LocalServer32";
      exe = ExecutableOfCommand(RegistryText(HKEY_CLASSES_ROOT, key.c_str(), L"", REG_NONE));
    }
  }
  if (exe.empty() || !FileExists(exe)) return false;
  GetFileVersionNumbers(exe, major, minor, release, build);
  return true;
}

bool IsOutlookInternetMailOnly() {
  DWORD major, minor, release, build;
  if (!GetOutlookVersion(major, minor, release, build)) return false;
  if (!(major == 9 || (major == 8 && minor == 5))) return false;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Office\\9.0\\Outlook\\Setup", 0, KEY_READ, &key) !=
          ERROR_SUCCESS &&
      RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Office\\8.0\\Outlook\\Setup", 0, KEY_READ, &key) !=
          ERROR_SUCCESS) {
    return false;
  }
  DWORD type = 0, value = 1, size = sizeof(value);
  bool internetOnly = RegQueryValueExA(key, "MailSupport", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
                          ERROR_SUCCESS &&
                      type == REG_DWORD && value == 0;
  RegCloseKey(key);
  return internetOnly;
}

std::string GetMAPIComponentPath() {
  using PFN_FGetComponentPath = BOOL(WINAPI*)(LPSTR, LPSTR, LPSTR, DWORD, BOOL);
  // Only a mail client of version 9 or later installs its MAPI as a
  // component, so without one the stub is not loaded at all: a stub can pull
  // the system's MAPI into the process for good (Wine's imports mapi32.dll,
  // which never unloads), and the next binding in this process (the server
  // freed and loaded again) would then take that MAPI, which has no profile
  // administration.
  DWORD major, minor, release, build;
  if (!GetOutlookVersion(major, minor, release, build) || major < 9) return std::string();
  HMODULE stub = LoadLibraryA("mapistub.dll");
  if (!stub) stub = LoadLibraryA("mapi32.dll");
  if (!stub) return std::string();
  std::string result;
  auto getPath = reinterpret_cast<PFN_FGetComponentPath>(GetProcAddress(stub, "FGetComponentPath"));
  if (getPath) {
    char version[32];
    wsprintfA(version, "%lu.%lu", major, minor);
    char formatted[MAX_PATH + 64];
    wsprintfA(formatted, kOutlookQualifierFormat, version);
    g_qualifier1 = formatted;
    wsprintfA(formatted, kLanguageQualifierFormat, version);
    g_qualifier2 = formatted;
    char* qualifiers[] = {&g_qualifier1[0], &g_qualifier2[0], nullptr};
    for (char* qualifier : qualifiers) {
      char path[MAX_PATH + 1] = {};
      if (getPath(const_cast<char*>(kOutlookComponent), qualifier, path, MAX_PATH, TRUE)) {
        path[MAX_PATH] = '\0';
        result = path;
        break;
      }
    }
  }
  FreeLibrary(stub);
  return result;
}

}  // namespace tessmor
