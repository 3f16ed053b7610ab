/*
 * Maps mailbox folder paths to output folders and file names that Windows accepts, and creates and
 * searches those folders. A path is split into components, each made safe by SafeFileComponent,
 * then joined again below the destination. COutputFolderNames remembers its choices so that
 * different folders do not share an output folder by accident, while CNumberedNames does the same
 * for files inside one folder. Both compare names in upper case, since Windows ignores case, and
 * both keep their state until Clear.
 */
#include "OutputPaths.h"

#include <windows.h>

#include <vector>

#include "PipelineText.h"

namespace pipeline {

// True for a directory as well, since only the presence of attributes is tested.
bool FileExists(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::wstring> FindMigratedFiles(const std::wstring& folder) {
  std::vector<std::wstring> found;
  // Folders still to be searched; the list replaces recursion, so deep trees do not use up the
  // stack.
  std::vector<std::wstring> pending{folder};
  while (!pending.empty()) {
    std::wstring dir = pending.back();
    pending.pop_back();
    if (dir.empty() || dir.back() != L'\\') dir += L'\\';
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((dir + L"*").c_str(), &entry);
    // A folder that cannot be listed is passed over, so the result covers only what could be read.
    if (search == INVALID_HANDLE_VALUE) continue;
    do {
      std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        // Links are not followed: they may lead out of the destination.
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) pending.push_back(dir + name);
        continue;
      }
      size_t dot = name.rfind(L'.');
      // Only the text from the last dot counts, in any case: "a.b.Ics" matches, "ics" without a
      // dot does not.
      std::wstring ext = dot == std::wstring::npos ? std::wstring() : ToUpper(name.substr(dot));
      if (ext == L".MBOX" || ext == L".ICS" || ext == L".VCF") found.push_back(dir + name);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
  }
  return found;
}

bool DirectoryExists(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring FileErrorText(unsigned long error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return L"the disk is full";
    case ERROR_ACCESS_DENIED:
      return L"access is denied";
    case ERROR_WRITE_PROTECT:
      return L"the disk is read-only";
    case ERROR_PATH_NOT_FOUND:
      return L"the folder does not exist";
    default:
      // For example, a sharing violation gives "error 32".
      return L"error " + std::to_wstring(error);
  }
}

// Creates each missing level from the top down. Failures of single levels are not reported as they
// happen; the check at the end decides the result. A path without any backslash is refused.
bool CreateFolderTree(const std::wstring& path) {
  if (path.find(L'\\') == std::wstring::npos) return false;
  // Length of the prefix that is never created: "\\?\", "\\server\share\" or "C:\".
  size_t start = 0;
  // For "\\?\C:\Out\Mail\" start becomes 4, then 6 after the drive and 7 after its backslash, so
  // the first level created is "\\?\C:\Out". For a share, start moves past the server and share
  // names, which cannot be made as directories.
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
      // Skips the empty level that a doubled or trailing backslash would give.
      if (pos == 0 || path[pos - 1] == L'\\') continue;
      std::wstring level = path.substr(0, pos);
      if (!DirectoryExists(level)) CreateDirectoryW(level.c_str(), nullptr);
    }
  }
  // Trailing backslashes are removed for the check, except the one after a drive colon: "C:" alone
  // would mean the drive's current directory.
  std::wstring last = path;
  while (last.size() > 1 && last.back() == L'\\' && last[last.size() - 2] != L':') last.pop_back();
  return DirectoryExists(last);
}

// Makes one path component valid: "a:b?" becomes "a_b_". The result is never empty, and it can be
// one unit longer than maxUnits when a reserved name gets its underscore.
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
    // A cut right after a high surrogate would leave half a character, so that unit goes too.
    // Trimming comes after the cut because the cut can expose a dot or space at the end, which
    // Windows would drop from the name.
    if (last >= 0xD800 && last < 0xDC00) --n;
    out.resize(n);
  }
  while (!out.empty() && (out.back() == L'.' || out.back() == L' ')) out.pop_back();
  size_t lead = 0;
  while (lead < out.size() && out[lead] == L' ') ++lead;
  out.erase(0, lead);
  // Text made up only of dots and spaces ends here.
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

namespace {

// The folder path's components below the output root: the mailbox's root left out unless
// 'rootAlreadyDropped', one component kept as it is, none becoming "Trash".
std::vector<std::wstring> OutputComponents(const std::wstring& folderPath, bool rootAlreadyDropped) {
  std::vector<std::wstring> components;
  size_t start = 0;
  for (size_t pos = 0; pos <= folderPath.size(); ++pos) {
    if (pos == folderPath.size() || folderPath[pos] == L'\\') {
      // Empty pieces from leading, doubled or trailing backslashes are dropped.
      if (pos > start) components.push_back(folderPath.substr(start, pos - start));
      start = pos + 1;
    }
  }
  // "Box\Inbox\Sub" gives Inbox and Sub, while "Box" alone is kept so that the root's own items
  // have a folder.
  if (!rootAlreadyDropped && components.size() > 1) components.erase(components.begin());
  if (components.empty()) components.push_back(L"Trash");
  return components;
}

std::wstring WithTrailingBackslash(std::wstring folder) {
  if (folder.empty() || folder.back() != L'\\') folder += L'\\';
  return folder;
}

// The output name: the folder's safe components joined, bounded.
std::wstring OutputName(const std::wstring& relativeFolder) {
  // "Inbox\Sub\" gives "InboxSub". A name over 150 units goes through SafeFileComponent again so
  // that the cut leaves a valid ending.
  std::wstring name = RemoveAll(relativeFolder, L"\\");
  if (name.size() > 150) name = SafeFileComponent(name, 150);
  return name;
}

}  // namespace

// Keeps no record of its results: two paths that become equal once made safe get the same
// location. COutputFolderNames::Assign tells them apart.
COutputLocation MakeOutputLocation(const std::wstring& destination, const std::wstring& folderPath,
                                   bool rootAlreadyDropped) {
  std::wstring relative;
  for (const auto& component : OutputComponents(folderPath, rootAlreadyDropped))
    relative += SafeFileComponent(component) + L"\\";
  return COutputLocation{WithTrailingBackslash(destination) + relative, OutputName(relative)};
}

// m_assigned holds three kinds of entry: "key:" and "path:" lead to an output folder, and "owner:"
// tells which folder key has claimed one. With keys A and B both at "Inbox", A gets "Inbox\" and B
// finds that owned, so it gets "Inbox (2)\". Asking again with the same key returns the same
// folder.
COutputLocation COutputFolderNames::Assign(const std::wstring& destination, const std::wstring& folderPath,
                                           bool rootAlreadyDropped, const std::wstring& folderKey) {
  std::vector<std::wstring> components = OutputComponents(folderPath, rootAlreadyDropped);
  std::wstring path, relative;
  for (size_t i = 0; i < components.size(); ++i) {
    path += components[i] + L"\\";
    // The folder itself is known by its key where it has one: two folders of one name stay two.
    std::wstring id = i + 1 == components.size() && !folderKey.empty() ? L"key:" + folderKey : L"path:" + path;
    auto known = m_assigned.find(id);
    if (known == m_assigned.end() && id != L"path:" + path) {
      // A parent reached by path before may be this very folder.
      auto byPath = m_assigned.find(L"path:" + path);
      // Only an output folder without an owner may be taken over; otherwise a second folder of the
      // same path would be merged into the first.
      if (byPath != m_assigned.end() && m_assigned.count(L"owner:" + byPath->second) == 0) known = byPath;
    }
    if (known != m_assigned.end()) {
      relative = known->second;
      // Records the claim, so that a later folder with another key cannot take this one over.
      if (id.compare(0, 4, L"key:") == 0) m_assigned[L"owner:" + relative] = folderKey;
      m_assigned[id] = relative;
      continue;
    }
    std::wstring safe = SafeFileComponent(components[i]);
    std::wstring candidate = relative + safe + L"\\";
    // Numbering starts at 2 and compares with names given out since the last Clear, not with the
    // disk.
    for (unsigned n = 2; m_taken.count(ToUpper(candidate)); ++n)
      candidate = relative + safe + L" (" + std::to_wstring(n) + L")\\";
    m_taken.insert(ToUpper(candidate));
    m_assigned[id] = candidate;
    if (id != L"path:" + path) {
      // emplace leaves an existing path entry alone, so subfolders found by path stay under the
      // first folder of that name.
      m_assigned.emplace(L"path:" + path, candidate);
      m_assigned[L"owner:" + candidate] = folderKey;
    }
    relative = candidate;
  }
  return COutputLocation{WithTrailingBackslash(destination) + relative, OutputName(relative)};
}

void COutputFolderNames::Clear() {
  // Both go together: if m_taken were kept, a folder assigned afresh would become "Inbox (2)".
  m_assigned.clear();
  m_taken.clear();
}

// Lists the folder on first use only and then works from the stored set, which also holds the
// names Pick has given out. The folder must end with a backslash, as the search pattern is
// appended directly. One that cannot be listed counts as empty.
std::set<std::wstring>& CNumberedNames::NamesIn(const std::wstring& folder) {
  std::wstring key = ToUpper(folder);
  auto known = m_taken.find(key);
  if (known != m_taken.end()) return known->second;
  std::set<std::wstring>& names = m_taken[key];
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW((folder + L"*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      names.insert(ToUpper(entry.cFileName));
    } while (FindNextFileW(search, &entry));
    FindClose(search);
  }
  return names;
}

// Reserves the name without creating the file, so it stays taken even if the caller fails to
// create it. With Note.ics present, successive calls give Note(1).ics and Note(2).ics.
std::wstring CNumberedNames::Pick(const std::wstring& folder, const std::wstring& base,
                                  const std::wstring& extension) {
  std::set<std::wstring>& taken = NamesIn(folder);
  if (taken.insert(ToUpper(base + extension)).second) return folder + base + extension;
  // Starts at 0 for a new name and remembers the last number used, so many items of one name do
  // not search from 1 each time.
  unsigned& last = m_lastNumber[ToUpper(folder + base + extension)];
  for (unsigned n = last + 1;; ++n) {
    std::wstring name = base + L"(" + std::to_wstring(n) + L")" + extension;
    if (taken.insert(ToUpper(name)).second) {
      last = n;
      return folder + name;
    }
  }
}

void CNumberedNames::Clear() {
  // Numbers left from an earlier listing would make Pick skip names that are free now.
  m_lastNumber.clear();
  m_taken.clear();
}

}  // namespace pipeline
