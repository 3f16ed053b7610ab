#include "FolderMapping.h"

#include "PipelineText.h"

namespace pipeline {

namespace {
const wchar_t kAllBooks[] = L"ALL ADDRESSBOOK CONTACTS\\";
const wchar_t kFrequent[] = L"CONTACTS\\FREQUENT CONTACTS\\";

// Case-insensitive replacement of 'upperPattern' that keeps the case of the rest of the path.
std::wstring ReplaceIgnoringCase(const std::wstring& text, const std::wstring& upperPattern,
                                 const std::wstring& to) {
  std::wstring upper = ToUpper(text);
  std::wstring out;
  size_t from = 0;
  size_t hit;
  while ((hit = upper.find(upperPattern, from)) != std::wstring::npos) {
    out.append(text, from, hit - from);
    out += to;
    from = hit + upperPattern.size();
  }
  out.append(text, from, std::wstring::npos);
  return out;
}
}  // namespace

bool IsContactsPath(const std::wstring& path) {
  std::wstring upper = ToUpper(path);
  return Contains(upper, kFrequent) || Contains(upper, kAllBooks);
}

bool RenameComponent(const std::wstring& path, const std::wstring& from, const std::wstring& to,
                     std::wstring& result) {
  if (from.empty() || from.find(L'\\') != std::wstring::npos) return false;
  std::wstring work = L"\\" + path;
  const std::wstring pattern = L"\\" + ToUpper(from) + L"\\";
  const std::wstring replacement = L"\\" + to + L"\\";
  bool replaced = false;
  size_t pos = 0;
  for (;;) {
    size_t hit = ToUpper(work).find(pattern, pos);
    if (hit == std::wstring::npos) break;
    work.replace(hit, pattern.size(), replacement);
    replaced = true;
    // Go on at the backslash that closes the inserted name: the next component may match too.
    pos = hit + replacement.size() - 1;
  }
  if (replaced) result = work.substr(1);
  return replaced;
}

bool ApplyFolderRenameList(const std::wstring& path, const std::vector<CFolderRename>& list,
                           std::wstring& result) {
  std::wstring current = path;
  bool any = false;
  for (const auto& entry : list) {
    std::wstring next;
    if (RenameComponent(current, entry.groupWiseName, entry.mboxName, next)) {
      current = next;
      any = true;
    }
  }
  if (any) result = current;
  return any;
}

std::wstring MapFolderPath(const std::wstring& path, const CFolderMappingOptions& options) {
  // Address books and frequent contacts are filed under upper-cased names; only the
  // "Contacts" folder inserted for them keeps its own case.
  std::wstring upper = ToUpper(path);
  if (Contains(upper, kAllBooks)) {
    return ReplaceIgnoringCase(upper, kAllBooks,
                               options.dropRootFolder ? L"Contacts\\" : L"Contacts\\All AddressBook Contacts\\");
  }
  if (Contains(upper, kFrequent)) {
    return options.dropRootFolder ? ReplaceIgnoringCase(upper, kFrequent, L"Contacts\\") : upper;
  }
  if (!options.applyFolderRename) return path;
  // Every pair applies, each to the result of the ones before it.
  std::wstring current = path;
  for (int i = 0; i < 4; ++i) {
    std::wstring next;
    if (RenameComponent(current, options.fixedFrom[i], options.fixedTo[i], next)) current = next;
  }
  std::wstring renamed;
  if (ApplyFolderRenameList(current, options.renameList, renamed)) current = renamed;
  return current;
}

}  // namespace pipeline
