// Output folders and file names under the destination folder. Names that come from
// mailbox data are made safe here, so nothing can leave the destination.
#pragma once
#include <map>
#include <string>

namespace pipeline {

// Creates every missing directory level of the path. Drive roots, "\\server\share" and
// "\\?\" prefixes are kept as they are. False when the path holds no backslash or the
// final directory does not exist afterwards.
bool CreateFolderTree(const std::wstring& path);

bool FileExists(const std::wstring& path);
bool DirectoryExists(const std::wstring& path);

// One path component from mailbox data: invalid characters become '_', trailing dots and
// blanks go, "." / ".." and reserved device names are changed, and the length is bounded.
std::wstring SafeFileComponent(const std::wstring& text, size_t maxUnits = 120);

// The output folder and output name of the GroupWise folder being saved.
struct COutputLocation {
  std::wstring folder;  // ends with a backslash
  std::wstring name;    // file name without extension
};

// Works out the output location for a mapped folder path below the destination.
// The first component (the mailbox's root) is left out unless 'rootAlreadyDropped';
// a path of one component keeps that component, so the root's own items and the
// trash never share a folder.
COutputLocation MakeOutputLocation(const std::wstring& destination, const std::wstring& folderPath,
                                   bool rootAlreadyDropped);

// Picks folder + base + ext, or folder + base + "(n)" + ext with the smallest free n
// (probing on from the last number used for that base). Never returns an existing file.
class CNumberedNames {
 public:
  std::wstring Pick(const std::wstring& folder, const std::wstring& base, const std::wstring& extension);

 private:
  std::map<std::wstring, unsigned> m_lastNumber;
};

}  // namespace pipeline
