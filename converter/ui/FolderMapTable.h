// The rows of Advance Options' folder-name grid and the checks its buttons make: rows 0..3
// are the fixed folders (column 0 their name, read-only), rows 4 on the extra pairs.
#pragma once
#include <string>

#include "ConverterSettings.h"

class CFolderMapTable {
 public:
  static const size_t kMaxCellText = 129;
  static const int kFixedRows = 4;

  // Each row: column 0 description, 1 GroupWise folder, 2 MBOX folder.
  CFolderNamePairs m_rows;

  void Load(const CConverterSettings& settings, const CFolderMapList& extraPairs);
  // "Use Default": the four fixed rows with their own names, the extra rows gone.
  void SetDefaults();
  // The message for a new pair ("Add Folder"), empty when it may be added.
  std::wstring CheckNewPair(const CFolderNamePair& pair) const;
  // The message for removing a row (-1: none selected), empty when the operator is asked.
  std::wstring CheckRemove(int row) const;
  // The message for a cell's new text, empty when it is taken.
  static std::wstring CheckCellText(const std::wstring& text);
  // Apply's checks in order; on success the fixed pairs' names and the extra pairs to write.
  std::wstring CheckApply(std::wstring (&groupWiseNames)[4], std::wstring (&mboxNames)[4],
                          CFolderNamePairs& extra) const;
};

extern const wchar_t kAskRemoveFolder[];
