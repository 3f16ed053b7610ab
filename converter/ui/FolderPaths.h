// Folder paths as the engine lists them ("Owner\Mailbox\Inbox\") split into the folder
// tree's levels.
#pragma once
#include <string>
#include <vector>

// The components of a path; only a leading "GroupWise Mailbox\" is dropped, so a folder of
// that name further down keeps its place.
std::vector<std::wstring> SplitFolderPath(const std::wstring& path);
// The tree's label for a component: a folder or address book whose name is blank (the engine
// sends a blank for a book without a name) still gets a label the operator can see and click.
std::wstring FolderLabel(const std::wstring& component);
extern const wchar_t kUnnamedFolderLabel[];
// Folder names compared as the wizard's lists compare them: letters a-z in upper case.
std::wstring AsciiUpper(std::wstring text);
// "mm/dd/yyyy$mm/dd/yyyy" for the engine's date filter; false when a date is not m/d/yyyy.
bool MakeDateRange(const std::wstring& from, const std::wstring& to, std::wstring& range);
