#include "OutputPaths.h"

#include <windows.h>

#include <vector>

#include "PipelineText.h"

namespace pipeline {

bool FileExists(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES;
}

bool DirectoryExists(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateFolderTree(const std::wstring& path) {
  if (path.find(L'\\') == std::wstring::npos) return false;
  // Length of the prefix that is never created: "\\?\", "\\server\share\" or "C:\".
  size_t start = 0;
  if (path.compare(0, 4, L"\\\\?\\") == 0) start = 4;
  if (path.compare(start, 2, L"\\\\") == 0 || (start == 4 && path.compare(4, 4, L"UNC\\") == 0)) {
    size_t server = path.compare(start, 2, L"\\\\") == 0 ? start + 2 : start + 4;
    size_t shareEnd = path.find(L'\\', server);
    if (shareEnd != std::wstring::npos) shareEnd = path.find(L'\\', shareEnd + 1);
    start = shareEnd == std::wstring::npos ? path.size() : shareEnd + 1;
  } else if (path.size() >= start + 2 && path[start + 1] == L':') {
    start += 2;
    if (path.size() > start && path[start] == L'\\') ++start;
  } else if (start < path.size() && path[start] == L'\\') {
    ++start;
  }
  for (size_t pos = start; pos <= path.size(); ++pos) {
    if (pos == path.size() || path[pos] == L'\\') {
      if (pos == 0 || path[pos - 1] == L'\\') continue;
      std::wstring level = path.substr(0, pos);
      if (!DirectoryExists(level)) CreateDirectoryW(level.c_str(), nullptr);
    }
  }
  std::wstring last = path;
  while (last.size() > 1 && last.back() == L'\\' && last[last.size() - 2] != L':') last.pop_back();
  return DirectoryExists(last);
}

std::wstring SafeFileComponent(const std::wstring& text, size_t maxUnits) {
  std::wstring out;
  out.reserve(text.size());
  for (wchar_t c : text) {
    bool bad = c < 0x20 || c == 0x7F || c == L'<' || c == L'>' || c == L':' || c == L'"' || c == L'/' ||
               c == L'\\' || c == L'|' || c == L'?' || c == L'*';
    out += bad ? L'_' : c;
  }
  if (out.size() > maxUnits) {
    size_t n = maxUnits;
    unsigned last = static_cast<unsigned short>(out[n - 1]);
    if (last >= 0xD800 && last < 0xDC00) --n;
    out.resize(n);
  }
  while (!out.empty() && (out.back() == L'.' || out.back() == L' ')) out.pop_back();
  size_t lead = 0;
  while (lead < out.size() && out[lead] == L' ') ++lead;
  out.erase(0, lead);
  if (out.empty()) return L"_";
  // Device names are reserved with any extension: "CON", "con.txt", "LPT1.x".
  std::wstring stem = ToUpper(out.substr(0, out.find(L'.')));
  static const wchar_t* const kReserved[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
  bool reserved = false;
  for (auto* name : kReserved) reserved = reserved || stem == name;
  if (stem.size() == 4 && (stem.compare(0, 3, L"COM") == 0 || stem.compare(0, 3, L"LPT") == 0) &&
      stem[3] >= L'0' && stem[3] <= L'9')
    reserved = true;
  if (reserved) out = L"_" + out;
  return out;
}

COutputLocation MakeOutputLocation(const std::wstring& destination, const std::wstring& folderPath,
                                   bool rootAlreadyDropped) {
  std::vector<std::wstring> components;
  size_t start = 0;
  for (size_t pos = 0; pos <= folderPath.size(); ++pos) {
    if (pos == folderPath.size() || folderPath[pos] == L'\\') {
      if (pos > start) components.push_back(folderPath.substr(start, pos - start));
      start = pos + 1;
    }
  }
  if (!rootAlreadyDropped && components.size() > 1) components.erase(components.begin());
  if (components.empty()) components.push_back(L"Trash");
  COutputLocation location;
  location.folder = destination;
  if (location.folder.empty() || location.folder.back() != L'\\') location.folder += L'\\';
  for (const auto& component : components) {
    std::wstring safe = SafeFileComponent(component);
    location.folder += safe + L"\\";
    location.name += safe;
  }
  if (location.name.size() > 150) location.name = SafeFileComponent(location.name, 150);
  return location;
}

std::wstring CNumberedNames::Pick(const std::wstring& folder, const std::wstring& base,
                                  const std::wstring& extension) {
  std::wstring plain = folder + base + extension;
  if (!FileExists(plain)) return plain;
  unsigned& last = m_lastNumber[ToUpper(folder + base + extension)];
  for (unsigned n = last + 1;; ++n) {
    std::wstring candidate = folder + base + L"(" + std::to_wstring(n) + L")" + extension;
    if (!FileExists(candidate)) {
      last = n;
      return candidate;
    }
  }
}

}  // namespace pipeline
