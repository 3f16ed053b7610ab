// Output folders and file names under the destination folder. Names that come from
// mailbox data are made safe here, so nothing can leave the destination.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

namespace pipeline {

// Creates every missing directory level of the path. Drive roots, "\\server\share" and
// "\\?\" prefixes are kept as they are. False when the path holds no backslash or the
// final directory does not exist afterwards.
bool CreateFolderTree(const std::wstring& path);

bool FileExists(const std::wstring& path);
// The migrated files (.mbox, .ics, .vcf, any case) in the folder and below it.
std::vector<std::wstring> FindMigratedFiles(const std::wstring& folder);
bool DirectoryExists(const std::wstring& path);
// "the disk is full", "access is denied", "the disk is read-only" or "error N", for messages.
std::wstring FileErrorText(unsigned long error);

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

// The output locations of one destination. Different GroupWise folders never share an
// output folder: names that become equal once made safe ("A:B" and "A_B", "." and ".."),
// that differ only in case, or two folders of one name get " (2)", " (3)" ... on their
// own component. The same folder path (and folder key) always gets the same location.
class COutputFolderNames {
 public:
  COutputLocation Assign(const std::wstring& destination, const std::wstring& folderPath, bool rootAlreadyDropped,
                         const std::wstring& folderKey = std::wstring());
  void Clear();

 private:
  std::map<std::wstring, std::wstring> m_assigned;  // folder path (or key) -> output folder below the destination
  std::set<std::wstring> m_taken;                   // output folders in use, upper-cased
};

// Picks folder + base + ext, or folder + base + "(n)" + ext with the smallest free n
// (counting on from the last number used for that base). What is free is known from one
// listing of the folder, taken at its first pick, and from the names picked since: a large
// folder costs no file system probe per candidate.
class CNumberedNames {
 public:
  std::wstring Pick(const std::wstring& folder, const std::wstring& base, const std::wstring& extension);
  // Forgets the listings (the folders may have changed between runs).
  void Clear();

 private:
  std::set<std::wstring>& NamesIn(const std::wstring& folder);

  std::map<std::wstring, unsigned> m_lastNumber;
  std::map<std::wstring, std::set<std::wstring>> m_taken;  // folder -> its file names, all upper-cased
};

}  // namespace pipeline
