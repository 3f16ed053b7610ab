// What the connection step checks before it hands a single mailbox's login on: the first
// failing check's message, or an empty text when the entries are good.
#pragma once
#include <functional>
#include <string>

struct CConnectionEntry {
  int mode = 1;  // 1 default, 2 online, 3 caching, 4 remote, 5 command line
  bool showArchive = false;
  bool defaultArchive = true;
  std::wstring archivePath, userId, password, address, port, commandLine, cachingPath, remotePath;
};

// 'exists' tells whether a path is on disk (a seam for the tests). The archive path is checked
// before anything is handed on, the mode's fields after: the whole check is the two in turn.
std::wstring CheckArchiveEntry(const CConnectionEntry& entry, const std::function<bool(const std::wstring&)>& exists);
std::wstring CheckModeEntry(const CConnectionEntry& entry, const std::function<bool(const std::wstring&)>& exists);
std::wstring CheckConnectionEntry(const CConnectionEntry& entry,
                                  const std::function<bool(const std::wstring&)>& exists);
bool PathExistsOnDisk(const std::wstring& path);
