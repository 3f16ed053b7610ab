// What an earlier run left in an output folder, read when a run adds to it: the items its
// .mbox file holds whole (by the GroupWise id each message carries) and its calendar and
// contact files (by their content), so that they are not written a second time. What the
// earlier run left cut short (it was killed, or the disk filled) does not count and is
// removed, so that readers see whole messages and files only.
#pragma once
#include <windows.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace pipeline {

// A count per key: the same key may stand for several items (two items of one content).
class CItemKeys {
 public:
  void Add(const std::string& key) {
    ++m_counts[key];
    ++m_total;
  }
  // True, and the key counted once less, when it is there.
  bool Take(const std::string& key);
  size_t Size() const { return m_total; }
  bool Empty() const { return m_counts.empty(); }

 private:
  std::unordered_map<std::string, int> m_counts;
  size_t m_total = 0;
};

struct CMboxContents {
  CItemKeys ids;              // GroupWise ids of the whole entries that carry one
  int entries = 0;            // whole entries, with an id or without
  LONGLONG cutOffset = -1;    // where an entry cut short began (and the file now ends); -1: none
  LONGLONG cutBytes = 0;      // the bytes removed with it
};

// Reads the .mbox file's entries (a missing file holds none). An entry of ours that a mail
// reader made longer (its status and length header lines) is whole and counts by its id. An
// entry this program began and did not finish (shorter than its length says, or ending inside
// its first lines) is cut off the end of the file, unless an earlier entry of ours shorter than
// its length shows the file was changed since it was written: then nothing is cut. False, with the reason in 'error', when the file cannot be read
// or cut.
bool ReadMboxContents(const std::wstring& path, CMboxContents& contents, std::wstring& error);

// The key of a calendar (.ics) or contact (.vcf) file's text: its content without the lines
// that differ from run to run for one item (DTSTAMP, the time of writing, and UID, which is new
// for an item without a GroupWise id).
std::string SideFileKey(const std::string& text);

struct CSideFiles {
  CItemKeys keys;                    // of the whole .ics and .vcf files of the folder
  std::vector<std::wstring> removed; // files cut short, removed
};

// Reads the .ics and .vcf files directly in the folder. A file this program began and did not
// finish (empty, or without the END line of what it begins) is removed.
void ReadSideFiles(const std::wstring& folder, CSideFiles& files);

}  // namespace pipeline
