/*
 * Keeps one migration's filter, with its date ranges as heap strings in an owned list, and
 * converts it to the form a save request carries.
 */
#include "FilterSettings.h"

// The 10 is the number of nodes the list allocates at a time, not a limit on ranges.
CFilterSettings::CFilterSettings() : m_pDateRanges(new CList<CString*, CString*>(10)) {}

CFilterSettings::~CFilterSettings() {
  // The list frees only its nodes, so the strings must be deleted first.
  ClearDateRanges();
  delete m_pDateRanges;
}

void CFilterSettings::ClearDateRanges() {
  while (!m_pDateRanges->IsEmpty()) delete m_pDateRanges->RemoveHead();
}

void CFilterSettings::AddDateRange(const std::wstring& range) { m_pDateRanges->AddTail(new CString(range.c_str())); }

void CFilterSettings::CopyFrom(const CFilterSettings& other) {
  // Copying onto itself would otherwise clear the ranges before they could be read.
  if (&other == this) return;
  m_bMail = other.m_bMail;
  m_bCalendar = other.m_bCalendar;
  m_bContacts = other.m_bContacts;
  m_bTasks = other.m_bTasks;
  m_nDateFilter = other.m_nDateFilter;
  m_nPeriod = other.m_nPeriod;
  ClearDateRanges();
  for (POSITION at = other.m_pDateRanges->GetHeadPosition(); at;)
    AddDateRange(other.m_pDateRanges->GetNext(at)->GetString());
  m_strDestination = other.m_strDestination;
}

pipeline::CFilterSettings CFilterSettings::ToSaveRequestFilter() const {
  pipeline::CFilterSettings request;
  request.mail = m_bMail != 0;
  request.calendar = m_bCalendar != 0;
  request.tasks = m_bTasks != 0;
  request.contacts = m_bContacts != 0;
  request.dateFilterMode = m_nDateFilter;
  request.period = m_nPeriod;
  for (POSITION at = m_pDateRanges->GetHeadPosition(); at;)
    request.dateRanges.emplace_back(m_pDateRanges->GetNext(at)->GetString());
  return request;
}
