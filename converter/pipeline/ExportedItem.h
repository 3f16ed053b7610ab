// The item text file that gwengine writes for every exported item, and its reader.
#pragma once
#include <string>

#include "ItemDate.h"

namespace pipeline {

enum ExportedItemType : int { ITEM_UNKNOWN = -1, ITEM_EMAIL = 0, ITEM_CALENDAR = 1, ITEM_TASK = 2, ITEM_CONTACT = 3 };

struct CExportedItem {
  int m_nType = ITEM_UNKNOWN;
  CItemDate m_dtCreated;
  bool m_bRead = true;
  std::wstring m_strFrom, m_strTo, m_strCc, m_strBcc, m_strSubject;
  std::wstring m_strBody;  // line breaks kept as in the file (CR LF)
  std::wstring m_strLocation;
  CItemDate m_dtStart, m_dtEnd, m_dtDue;
  std::wstring m_strAddressBook, m_strGroup;
};

ExportedItemType ParseItemType(const std::wstring& line);
bool ParseReadStatus(const std::wstring& line);
// Removes the label when the line starts with it; text elsewhere in the line stays.
std::wstring StripLabel(const std::wstring& line, const std::wstring& label);
// Splits at the first " : "; false (both empty) when there is none.
bool SplitKeyValue(const std::wstring& text, std::wstring& key, std::wstring& value);

// Parses the UTF-16LE text of an item text file.
CExportedItem ParseItemText(const std::wstring& text);
// Reads the file; a missing file gives an item of type ITEM_UNKNOWN.
CExportedItem ReadItemTextFile(const std::wstring& path);

}  // namespace pipeline
