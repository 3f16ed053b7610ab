// Turns a GroupWise folder path (components ending with a backslash) into the relative
// path of its output folder: address books gathered under "Contacts", well-known folder
// names and the operator's renames applied.
#pragma once
#include <string>
#include <vector>

namespace pipeline {

struct CFolderRename {
  std::wstring description;
  std::wstring groupWiseName;
  std::wstring mboxName;
};

struct CFolderMappingOptions {
  bool dropRootFolder = false;
  bool applyFolderRename = false;
  // Fixed pairs, tried in this order: Trash, Mailbox, Work In Progress, Checklist.
  std::wstring fixedFrom[4] = {L"Trash", L"Mailbox", L"Work In Progress", L"Checklist"};
  std::wstring fixedTo[4] = {L"Deleted Items", L"Inbox", L"Drafts", L"Tasks"};
  std::vector<CFolderRename> renameList;
};

bool IsContactsPath(const std::wstring& path);

// Replaces every component 'from' (any case) of the path by 'to'. Searching goes on after
// the inserted name, so a name that contains its own source cannot loop.
bool RenameComponent(const std::wstring& path, const std::wstring& from, const std::wstring& to,
                     std::wstring& result);

// Applies every entry of the list in order; later entries see earlier renames.
bool ApplyFolderRenameList(const std::wstring& path, const std::vector<CFolderRename>& list,
                           std::wstring& result);

std::wstring MapFolderPath(const std::wstring& path, const CFolderMappingOptions& options);

}  // namespace pipeline
