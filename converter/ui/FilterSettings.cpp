#include "FilterSettings.h"

CFilterSettings::CFilterSettings() : m_pDateRanges(std::make_unique<std::list<std::wstring>>()) {}

CFilterSettings::~CFilterSettings() { ClearDateRanges(); }

void CFilterSettings::ClearDateRanges() {
  while (!m_pDateRanges->empty()) m_pDateRanges->pop_front();
}

void CFilterSettings::AddDateRange(const std::wstring& range) { m_pDateRanges->push_back(range); }

void CFilterSettings::CopyFrom(const CFilterSettings& other) {
  if (&other == this) return;
  m_bMail = other.m_bMail;
  m_bCalendar = other.m_bCalendar;
  m_bContacts = other.m_bContacts;
  m_bTasks = other.m_bTasks;
  m_nDateFilter = other.m_nDateFilter;
  m_nPeriod = other.m_nPeriod;
  ClearDateRanges();
  for (const std::wstring& range : *other.m_pDateRanges) AddDateRange(range);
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
  request.dateRanges.assign(m_pDateRanges->begin(), m_pDateRanges->end());
  return request;
}
