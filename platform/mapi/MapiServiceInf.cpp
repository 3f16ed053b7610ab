/*
 * Answers questions about MAPI services and providers from an INF file read through the Windows
 * profile-string functions. Each public lookup finds the file afresh through ServiceCatalogPath
 * and caches nothing, so an edited file takes effect at the next call. FindService yields provider
 * section names, which a caller can pass on to FindProvider. Missing entries read as empty text or
 * zero.
 */
#include "MapiServiceInf.h"

#include <cstdlib>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace mapi {

namespace {

bool FileExists(const std::string& path) {
  DWORD attr = GetFileAttributesA(path.c_str());
  return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

// An absent key and an empty value both come back as "", and a value longer than 1023 characters
// is cut.
std::string ReadEntry(const std::string& file, const std::string& section, const char* key) {
  char text[1024] = {};
  GetPrivateProfileStringA(section.c_str(), key, "", text, sizeof(text), file.c_str());
  return text;
}

// Blank items are dropped and outer spaces and tabs trimmed: " a, ,b c" gives "a" and "b c".
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> items;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    size_t a = item.find_first_not_of(" \t"), b = item.find_last_not_of(" \t");
    if (a != std::string::npos) items.push_back(item.substr(a, b - a + 1));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return items;
}

LONG ReadNumber(const std::string& file, const std::string& section, const char* key) {
  std::string text = ReadEntry(file, section, key);
  // Base 0 accepts "0x10" as 16 and plain "16" alike, and text that is no number gives 0.
  return static_cast<LONG>(std::strtoul(text.c_str(), nullptr, 0));
}

bool SectionExists(const std::string& file, const std::string& section) {
  char names[4096] = {};
  // A null key asks for the section's key names, so a section without keys counts as missing.
  DWORD n = GetPrivateProfileStringA(section.c_str(), nullptr, "", names, sizeof(names), file.c_str());
  return n > 0;
}

}  // namespace

std::string ServiceCatalogPath() {
  char folder[MAX_PATH + 1] = {};
  UINT n = GetSystemDirectoryA(folder, MAX_PATH);
  // A result of MAX_PATH or more is the size needed, not a path.
  if (n > 0 && n < MAX_PATH) {
    std::string path = std::string(folder) + "\\MAPISVC.INF";
    if (FileExists(path)) return path;
  }
  char module[MAX_PATH + 1] = {};
  // The address of __ImageBase is this module's own handle; a null handle would give the folder of
  // the running program instead.
  DWORD m = GetModuleFileNameA(reinterpret_cast<HMODULE>(&__ImageBase), module, MAX_PATH);
  std::string path(module, m < MAX_PATH ? m : MAX_PATH);
  size_t slash = path.find_last_of("\\/");
  return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "MAPISVC.INF";
}

bool FindService(const std::string& name, ServiceDefinition& out) {
  std::string file = ServiceCatalogPath();
  // The service needs both a non-empty [Services] entry and its own section; otherwise `out` stays
  // unchanged.
  if (name.empty() || ReadEntry(file, "Services", name.c_str()).empty() || !SectionExists(file, name)) return false;
  out = ServiceDefinition();
  out.name = name;
  out.displayName = ReadEntry(file, name, "PR_DISPLAY_NAME");
  out.dllName = ReadEntry(file, name, "PR_SERVICE_DLL_NAME");
  out.entryName = ReadEntry(file, name, "PR_SERVICE_ENTRY_NAME");
  out.resourceFlags = ReadNumber(file, name, "PR_RESOURCE_FLAGS");
  out.supportFiles = SplitList(ReadEntry(file, name, "PR_SERVICE_SUPPORT_FILES"));
  out.providers = SplitList(ReadEntry(file, name, "Providers"));
  return true;
}

bool FindProvider(const std::string& section, ProviderDefinition& out) {
  std::string file = ServiceCatalogPath();
  if (section.empty() || !SectionExists(file, section)) return false;
  out = ProviderDefinition();
  out.section = section;
  out.displayName = ReadEntry(file, section, "PR_DISPLAY_NAME");
  out.providerDisplay = ReadEntry(file, section, "PR_PROVIDER_DISPLAY");
  out.dllName = ReadEntry(file, section, "PR_PROVIDER_DLL_NAME");
  out.resourceType = ReadNumber(file, section, "PR_RESOURCE_TYPE");
  out.resourceFlags = ReadNumber(file, section, "PR_RESOURCE_FLAGS");
  // By now `out` is already overwritten, even when false is returned.
  return !out.dllName.empty() || !out.displayName.empty();
}

std::vector<std::string> DefaultServices() {
  std::string file = ServiceCatalogPath();
  char names[4096] = {};
  DWORD n = GetPrivateProfileStringA("Default Services", nullptr, "", names, sizeof(names), file.c_str());
  std::vector<std::string> services;
  // Names lie end to end, each with its NUL: for "A" and "BC", i goes 0, 2, 5.
  for (DWORD i = 0; i < n;) {
    std::string name(names + i);
    if (name.empty()) break;
    services.push_back(name);
    i += static_cast<DWORD>(name.size() + 1);
  }
  return services;
}

}  // namespace mapi
