// What a migration takes from the chosen folders: the item types, the dates and, for a
// single mailbox, where the output goes. The main frame keeps one for the run; a dialog
// fills a fresh one, which the frame copies when the dialog is accepted.
#pragma once
#include "classlib/Afx.h"
#include "classlib/AfxColl.h"

#include <string>

#include "MigrationDriver.h"

class CFilterSettings {
 public:
  // Date filter kinds; any other value filters no dates.
  enum { FILTER_BY_PERIOD = 0, FILTER_BY_RANGES = 1 };

  CFilterSettings();
  CFilterSettings(const CFilterSettings&) = delete;
  CFilterSettings& operator=(const CFilterSettings&) = delete;
  virtual ~CFilterSettings();

  // Empties the range list; the list itself stays.
  void ClearDateRanges();
  // Appends a copy of "mm/dd/yyyy$mm/dd/yyyy" at the tail.
  void AddDateRange(const std::wstring& range);
  void SetDestination(const std::wstring& folder) { m_strDestination = folder; }
  std::wstring GetDestination() const { return m_strDestination; }
  // Takes over everything of 'other' as copies of its own: the two share nothing afterwards.
  void CopyFrom(const CFilterSettings& other);
  // The fields a save request carries, by meaning (the request orders tasks before contacts).
  pipeline::CFilterSettings ToSaveRequestFilter() const;

  BYTE m_bMail = 1;
  BYTE m_bCalendar = 1;
  BYTE m_bContacts = 1;
  BYTE m_bTasks = 1;
  int m_nDateFilter = FILTER_BY_PERIOD;
  // Index into the period list; 0 "All time" filters nothing.
  int m_nPeriod = 0;
  // The ranges in the order they were entered; the list and each of its strings are the
  // object's own.
  CList<CString*, CString*>* m_pDateRanges;
  std::wstring m_strDestination;
};
