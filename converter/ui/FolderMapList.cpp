/*
 * Construction, adding and removal for a vector that owns its entries: erasing a slot destroys its
 * unique_ptr, and that deletes the entry.
 */
#include "FolderMapList.h"

#include <utility>

CFolderMapEntry::CFolderMapEntry(std::wstring description, std::wstring groupWiseFolder, std::wstring mboxFolder)
    : m_strDescription(std::move(description)),
      m_strGroupWiseFolder(std::move(groupWiseFolder)),
      m_strMboxFolder(std::move(mboxFolder)) {}

void CFolderMapList::AddTail(CFolderMapEntry* entry) {
  // Null is ignored, so a stored slot is never created empty.
  if (entry) m_entries.emplace_back(entry);
}

void CFolderMapList::RemoveAt(size_t index) {
  if (index < m_entries.size()) m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
}

void CFolderMapList::RemoveAll() {
  // From the head on, each entry deleted as it goes.
  while (!m_entries.empty()) m_entries.erase(m_entries.begin());
}
