/*
 * Decides from the text of a folder path alone whether a batch run's filter keeps it.
 */
#include "BatchFolderFilter.h"

#include "PipelineText.h"

namespace pipeline {

bool FilterRetains(const std::wstring& path, bool include, const std::vector<std::wstring>& names) {
  if (include) {
    std::wstring trimmed = path;
    // Paths are expected to end in a backslash; it goes first, or the last component would be
    // empty.
    if (!trimmed.empty()) trimmed.pop_back();
    size_t slash = trimmed.rfind(L'\\');
    std::wstring last = ToUpper(slash == std::wstring::npos ? trimmed : trimmed.substr(slash + 1));
    for (const auto& name : names)
      if (last == ToUpper(name)) return true;
    return false;
  }
  std::wstring upper = ToUpper(path);
  for (const auto& name : names) {
    if (name.empty()) continue;
    // Backslashes on both sides force whole components: "OLD" matches "ROOT\OLD\" but not
    // "ROOT\OLDER\".
    size_t at = upper.find(L"\\" + ToUpper(name) + L"\\");
    if (at != std::wstring::npos && at > 0) return false;
  }
  return true;
}

bool IsAddressBookPath(const std::wstring& path) { return path.compare(0, 25, L"All AddressBook Contacts\\") == 0; }

}  // namespace pipeline
