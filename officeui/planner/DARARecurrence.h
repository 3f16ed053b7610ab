// A recurring series: one pattern appointment and one rule make the
// occurrences of a date range; per date of the series it remembers how an
// occurrence differs from the pattern, or that it was deleted.
#pragma once

#include "classlib/Afx.h"
#include "classlib/OleDateTime.h"
#include "officeui/planner/DARAAppointment.h"
#include "officeui/planner/DARAAppointmentProperty.h"

class CDARARecurrenceBaseRule;

// Dates hash by their whole day number (a map keyed by the dates of a series).
template <>
inline UINT HashKey<const COleDateTime&>(const COleDateTime& key)
{
    return static_cast<UINT>(static_cast<long long>(key.m_dt)) >> 4;
}

struct CDARARecurrenceException {
    BOOL m_bDeleted = FALSE;
    COleDateTime m_dtStart;
    COleDateTime m_dtFinish;
    CDARAAppointmentPropertyList m_Properties;
};

class CDARARecurrence : public CObject {
    DECLARE_SERIAL(CDARARecurrence)
public:
    CDARARecurrence();
    ~CDARARecurrence() override;
    CDARARecurrence(const CDARARecurrence&) = delete;
    CDARARecurrence& operator=(const CDARARecurrence&) = delete;

    void Serialize(CArchive& ar) override;
    // New occurrences between the dates (changed ones first); the caller owns them.
    virtual void QueryOccurrences(CDARAAppointmentArray& result, const COleDateTime& from, const COleDateTime& to) const;
    virtual CDARAAppointment* GetOccurrence(const COleDateTime& date) const;

    void SetPattern(CDARAAppointment* pattern) { m_pPattern = pattern; }
    CDARAAppointment* GetPattern() const { return m_pPattern; }
    // Keeps a copy of the rule and drops every exception; null changes nothing.
    void SetRule(const CDARARecurrenceBaseRule* rule);
    CDARARecurrenceBaseRule* GetRule() const { return m_pRule; }
    void SetException(const COleDateTime& date, const CDARAAppointmentPropertyList& props, BOOL deleted);
    CDARARecurrenceException* GetException(const COleDateTime& date) const;
    BOOL HasException(const COleDateTime& date) const { return GetException(date) != nullptr; }
    INT_PTR GetExceptionCount() const { return m_Exceptions.GetCount(); }
    void RemoveExceptions();

protected:
    CDARAAppointment* m_pPattern = nullptr;
    CDARARecurrenceBaseRule* m_pRule = nullptr;
    CMap<COleDateTime, const COleDateTime&, CDARARecurrenceException*, CDARARecurrenceException*> m_Exceptions;
};
