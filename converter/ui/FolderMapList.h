// The operator's extra folder-name pairs as the main frame keeps them: a GroupWise folder
// written out under another name, with a description. The list owns its entries.
#pragma once
#include <memory>
#include <string>
#include <vector>

class CFolderMapEntry {
 public:
  CFolderMapEntry() = default;
  CFolderMapEntry(std::wstring description, std::wstring groupWiseFolder, std::wstring mboxFolder);
  virtual ~CFolderMapEntry() = default;

  const std::wstring& GetDescription() const { return m_strDescription; }
  const std::wstring& GetGroupWiseFolder() const { return m_strGroupWiseFolder; }
  const std::wstring& GetMboxFolder() const { return m_strMboxFolder; }
  void SetDescription(const std::wstring& text) { m_strDescription = text; }
  void SetGroupWiseFolder(const std::wstring& text) { m_strGroupWiseFolder = text; }
  void SetMboxFolder(const std::wstring& text) { m_strMboxFolder = text; }

 private:
  std::wstring m_strDescription, m_strGroupWiseFolder, m_strMboxFolder;
};

class CFolderMapList {
 public:
  CFolderMapList() = default;
  CFolderMapList(const CFolderMapList&) = delete;
  CFolderMapList& operator=(const CFolderMapList&) = delete;
  virtual ~CFolderMapList() { RemoveAll(); }

  // Takes the entry over; it is deleted when it leaves the list.
  void AddTail(CFolderMapEntry* entry);
  void RemoveAt(size_t index);
  void RemoveAll();
  size_t GetCount() const { return m_entries.size(); }
  const CFolderMapEntry* GetAt(size_t index) const { return m_entries[index].get(); }
  CFolderMapEntry* GetAt(size_t index) { return m_entries[index].get(); }

 private:
  std::vector<std::unique_ptr<CFolderMapEntry>> m_entries;
};
