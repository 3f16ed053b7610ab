/*
 * Holds the grid's rows in one vector and answers each operator action with a message, where an
 * empty string means the action may go on. Load or SetDefaults fills the rows; the Check methods
 * only read them, and CheckApply also hands out the names to be stored. The fixed folders must
 * stay at positions 0 to 3, because CheckRemove and CheckApply tell extra rows by their index.
 */
#include "FolderMapTable.h"

#include "FolderPaths.h"

const wchar_t kAskRemoveFolder[] = L"Are you sure , You want to remove this item ?";

namespace {
const wchar_t kBlankName[] = L"Provided folder name cannot be blank, please provide proper folder name";
}  // namespace

void CFolderMapTable::Load(const CConverterSettings& settings, const CFolderMapList& extraPairs) {
  m_rows.clear();
  for (int i = 0; i < kFixedRows; ++i)
    m_rows.push_back({kFixedFolders[i], settings.groupWiseNames[i], settings.mboxNames[i]});
  for (size_t i = 0; i < extraPairs.GetCount(); ++i) {
    const CFolderMapEntry& entry = *extraPairs.GetAt(i);
    m_rows.push_back({entry.GetDescription(), entry.GetGroupWiseFolder(), entry.GetMboxFolder()});
  }
}

void CFolderMapTable::SetDefaults() {
  m_rows.clear();
  for (int i = 0; i < kFixedRows; ++i) m_rows.push_back({kFixedFolders[i], kFixedFolders[i], kFixedMboxNames[i]});
}

std::wstring CFolderMapTable::CheckNewPair(const CFolderNamePair& pair) const {
  if (pair.description.empty()) return L"Please provide the description.";
  if (pair.groupWiseFolder.empty()) return L"Please provide the Groupwise folder.";
  if (pair.mboxFolder.empty()) return L"Please provide the Outlook folder.";
  // Folding covers a-z only: "INBOX" clashes with "Inbox", while names differing in the case of an
  // accented letter count as different.
  for (const CFolderNamePair& row : m_rows) {
    if (AsciiUpper(row.groupWiseFolder) == AsciiUpper(pair.groupWiseFolder))
      return L"Provided Groupwise folder name exist, please provide different folder name.";
    if (AsciiUpper(row.mboxFolder) == AsciiUpper(pair.mboxFolder))
      return L"Provided Outlook folder name exist, please provide different folder name.";
  }
  return std::wstring();
}

std::wstring CFolderMapTable::CheckRemove(int row) const {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return L"Select a row.";
  if (row < kFixedRows) return L"Cannot delete the selected row.";
  return std::wstring();
}

std::wstring CFolderMapTable::CheckCellText(const std::wstring& text) {
  // The limit itself is allowed: 129 characters pass, 130 are refused.
  return text.size() > kMaxCellText ? L"Folder name exceeds the maximum limit" : std::wstring();
}

std::wstring CFolderMapTable::CheckApply(std::wstring (&groupWiseNames)[4], std::wstring (&mboxNames)[4],
                                         CFolderNamePairs& extra) const {
  // Each row is compared with those above it, so the message names the first row that repeats an
  // earlier one. Two blank names also count as a repetition and are reported here, before the
  // blank check.
  for (size_t i = 0; i < m_rows.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (AsciiUpper(m_rows[i].groupWiseFolder) == AsciiUpper(m_rows[j].groupWiseFolder))
        return L"Check the repetition of Groupwise folder " + AsciiUpper(m_rows[i].groupWiseFolder) + L".";
      if (AsciiUpper(m_rows[i].mboxFolder) == AsciiUpper(m_rows[j].mboxFolder))
        return L"Check the repetition of Outlook folder " + AsciiUpper(m_rows[i].mboxFolder) + L".";
    }
  }
  for (size_t i = kFixedRows; i < m_rows.size(); ++i)
    if (m_rows[i].groupWiseFolder.empty() || m_rows[i].mboxFolder.empty()) return kBlankName;
  // Fixed names are found by description. A refusal can leave the arrays partly filled, so callers
  // may use them only when the result is empty.
  for (int f = 0; f < kFixedRows; ++f) {
    groupWiseNames[f].clear();
    mboxNames[f].clear();
    for (int i = 0; i < kFixedRows && i < static_cast<int>(m_rows.size()); ++i)
      if (m_rows[i].description == kFixedFolders[f]) {
        groupWiseNames[f] = m_rows[i].groupWiseFolder;
        mboxNames[f] = m_rows[i].mboxFolder;
        break;
      }
    if (groupWiseNames[f].empty() || mboxNames[f].empty()) return kBlankName;
  }
  // With four rows the range is empty and extra is cleared; with six, rows 4 and 5 are copied.
  extra.assign(m_rows.begin() + (m_rows.size() > kFixedRows ? kFixedRows : m_rows.size()), m_rows.end());
  return std::wstring();
}
