// The item text file that gwengine writes for every exported item, and its reader.
#pragma once
#include <string>
#include <vector>

#include "ItemDate.h"

namespace pipeline {

enum ExportedItemType : int { ITEM_UNKNOWN = -1, ITEM_EMAIL = 0, ITEM_CALENDAR = 1, ITEM_TASK = 2, ITEM_CONTACT = 3 };

// One recipient as the detail lines give it.
struct CItemRecipient {
  std::wstring m_strTarget;  // "To", "CC" or "Bcc"
  bool m_bInternal = false;  // a GroupWise address rather than an internet one
  std::wstring m_strName, m_strAddress;
};

// One member of an address-book group.
struct CGroupMember {
  std::wstring m_strName, m_strAddress;
  bool m_bGroup = false;  // the member is itself a group
};

struct CExportedItem {
  int m_nType = ITEM_UNKNOWN;
  CItemDate m_dtCreated;
  std::wstring m_strCreatedText;  // the creation line's text, for the log when it names no date
  bool m_bRead = true;
  std::wstring m_strFrom, m_strTo, m_strCc, m_strBcc, m_strSubject;
  std::wstring m_strBody;  // line breaks kept as in the file (CR LF); a contact's field elements
  std::wstring m_strLocation;
  CItemDate m_dtStart, m_dtEnd, m_dtDue;
  std::wstring m_strAddressBook, m_strGroup;

  // Detail lines (empty, invalid or false when the engine did not give them).
  std::wstring m_strClassName;  // "GW.MESSAGE.PHONE", possibly with parts appended
  std::wstring m_strItemId;     // the GroupWise message id
  CItemDate m_dtDelivered;
  std::wstring m_strSenderName, m_strSenderAddress;
  bool m_bSenderInternal = false;
  std::vector<CItemRecipient> m_recipients;
  std::wstring m_strCaller, m_strCompany, m_strPhone;

  // Contacts: the entry's own name and address; for the item that stands for a
  // group, the group's name (m_strGroup is then the group holding it) and members.
  std::wstring m_strDisplayName, m_strEmailAddress;
  bool m_bEmailInternal = false;
  std::wstring m_strChildGroup;
  std::vector<CGroupMember> m_members;
};

// The reading of the item text file: CItemConverter (ItemConverter.h).

// True when the class name is the kind or the kind with parts appended after a dot.
bool IsItemClass(const std::wstring& className, const std::wstring& kind);

// The engine's report of the item it has just exported ("ItemExportReport.txt" beside the
// item text file): its GroupWise id and what of it could not be exported.
struct CItemReport {
  std::wstring id;
  std::vector<std::wstring> missing;
};
CItemReport ParseItemReport(const std::wstring& text);
// A missing file gives an empty report.
CItemReport ReadItemReportFile(const std::wstring& path);

}  // namespace pipeline
