/*
 * Checks a single mailbox's entries and returns the message of the first check that fails. The
 * disk test is passed in as a function, so the rules themselves touch no files.
 */
#include "ConnectionCheck.h"

#include <windows.h>

bool PathExistsOnDisk(const std::wstring& path) {
  // A folder passes as well as a file; a path whose attributes cannot be read counts as missing.
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring CheckArchiveEntry(const CConnectionEntry& e, const std::function<bool(const std::wstring&)>& exists) {
  // The path matters only when the archive is wanted and the default one is not used.
  if (!e.defaultArchive && e.showArchive) {
    if (e.archivePath.empty()) return L"Please provide archive path";
    if (!exists(e.archivePath)) return L"Please enter valid archive path";
  }
  return std::wstring();
}

std::wstring CheckConnectionEntry(const CConnectionEntry& e, const std::function<bool(const std::wstring&)>& exists) {
  std::wstring problem = CheckArchiveEntry(e, exists);
  return problem.empty() ? CheckModeEntry(e, exists) : problem;
}

std::wstring CheckModeEntry(const CConnectionEntry& e, const std::function<bool(const std::wstring&)>& exists) {
  // Mode 1 and unknown modes pass unchecked. Password, address and port are not checked in any
  // mode.
  switch (e.mode) {
    case 2:
      if (e.userId.empty()) return L"Please provide user id";
      break;
    case 3:
      if (e.userId.empty()) return L"Please provide user id";
      if (e.cachingPath.empty()) return L"Please provide caching mailbox path";
      if (!exists(e.cachingPath)) return L"Please enter valid Caching mailbox path.";
      break;
    case 4:
      if (e.remotePath.empty()) return L"Please provide Remote Mailbox path";
      if (!exists(e.remotePath)) return L"Please enter valid Remote mailbox path.";
      break;
    case 5:
      if (e.commandLine.empty()) return L"Please provide Command Line switch to connect to GroupWise";
      break;
    default:
      break;
  }
  return std::wstring();
}
