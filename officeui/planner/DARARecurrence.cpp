/*
 * Keeps a repeating appointment as a pattern, a rule that yields its days, and a map of exceptions
 * keyed by the occurrence's original day. Occurrences are not stored: they are made from the
 * pattern on request, with the recorded differences laid over them. A range query takes the
 * exceptions first and then walks the rule for the remaining days. The rule and the exception
 * records belong to this object, and replacing the rule discards the exceptions, so a rule has to
 * be set before exceptions are added.
 */
#include "officeui/planner/DARARecurrence.h"

#include "classlib/Archive.h"
#include "classlib/OleVariant.h"
#include "officeui/planner/DARAPlannerMaps.h"
#include "officeui/planner/DARARecurrenceRule.h"

#include <set>

IMPLEMENT_SERIAL(CDARARecurrence, CObject, VERSIONABLE_SCHEMA | 1)

static BOOL RecurrenceSameValue(const COleDateTime& a, const COleDateTime& b)
{
    // Compares status as well as value, so an invalid date does not equal a valid one with the
    // same number. QueryOccurrences uses it to recognise the default date that ends a series.
    return a.GetStatus() == b.GetStatus() && a.m_dt == b.m_dt;
}

CDARARecurrence::CDARARecurrence() : m_Exceptions(10) { m_Exceptions.InitHashTable(17); }

CDARARecurrence::~CDARARecurrence()
{
    RemoveExceptions();
    delete m_pRule;
}

void CDARARecurrence::RemoveExceptions()
{
    DARADeleteMapValues(m_Exceptions);
}

void CDARARecurrence::SetRule(const CDARARecurrenceBaseRule* rule)
{
    if (!rule)
        return;
    // Copied before the old rule is deleted, so a failed copy changes nothing and passing in the
    // current rule works. The caller keeps its own object.
    CDARARecurrenceBaseRule* copy = rule->CreateCopy();
    if (!copy)
        return;
    delete m_pRule;
    RemoveExceptions();
    m_pRule = copy;
}

// Returns null when the day has no record. The record stays owned by the map, and one marked
// deleted is returned too.
CDARARecurrenceException* CDARARecurrence::GetException(const COleDateTime& date) const
{
    CDARARecurrenceException* record = nullptr;
    m_Exceptions.Lookup(date, record);
    return record;
}

// The caller owns the result. Null means no pattern, a deleted day or a failed creation; whether
// the rule really falls on the date is not checked.
CDARAAppointment* CDARARecurrence::GetOccurrence(const COleDateTime& date) const
{
    if (!m_pPattern)
        return nullptr;
    CDARARecurrenceException* record = GetException(date);
    if (record && record->m_bDeleted)
        return nullptr;
    CDARAAppointment* occurrence = m_pPattern->CreateOccurrence(date);
    if (occurrence && record)
        occurrence->SetProperties(record->m_Properties);
    return occurrence;
}

// Records how one occurrence differs from the pattern, or that it is deleted. For a change, the
// list must hold valid start and finish dates, or nothing is recorded.
void CDARARecurrence::SetException(const COleDateTime& date, const CDARAAppointmentPropertyList& props, BOOL deleted)
{
    if (!m_pPattern)
        return;
    CDARAAppointmentPropertyList base;
    m_pPattern->GetProperties(base);
    CDARARecurrenceException* record = GetException(date);
    CDARAAppointmentPropertyList differences;
    COleDateTime newStart, newFinish;
    if (!deleted) {
        const CDARAAppointmentProperty* pStart = props.GetValue(DARA_PROP_START);
        const CDARAAppointmentProperty* pFinish = props.GetValue(DARA_PROP_FINISH);
        BOOL ok1 = FALSE, ok2 = FALSE;
        if (pStart)
            newStart = pStart->GetDate(&ok1);
        if (pFinish)
            newFinish = pFinish->GetDate(&ok2);
        if (!ok1 || !ok2)
            return;  // not an appointment's full property list
        BOOL timesChanged = FALSE;
        if (m_pRule) {
            // The usual times are the day plus the rule's times of day: day 5 March with 09:00
            // gives 5 March 09:00.
            const COleDateTime stdStart = date + m_pRule->GetTimeStart();
            const COleDateTime stdFinish = date + m_pRule->GetTimeFinish();
            timesChanged = !RecurrenceSameValue(newStart, stdStart) || !RecurrenceSameValue(newFinish, stdFinish);
        }
        if (record) {
            // Once times have been recorded they are collected again, so moving the occurrence
            // back to its usual time replaces the old record.
            if (record->m_Properties.PropertyExists(DARA_PROP_START) || record->m_Properties.PropertyExists(DARA_PROP_FINISH))
                timesChanged = TRUE;
            for (POSITION pos = record->m_Properties.GetStartPosition(); pos;) {
                UINT id;
                CDARAAppointmentBaseProperty* p;
                record->m_Properties.GetNextProperty(pos, id, p);
                if (id == DARA_PROP_START || id == DARA_PROP_FINISH || !p)
                    continue;
                // Lays earlier changes over the base, so the comparison is with the occurrence as
                // it stands. If the pattern says A, the record B and the edit A again, A differs
                // from B and is stored; compared with the pattern alone, it would be lost.
                if (CDARAAppointmentBaseProperty* b = base.Get(id))
                    b->CopyFrom(*p);
            }
        }
        CDARAAppointmentPropertyList collected;
        for (POSITION pos = base.GetStartPosition(); pos;) {
            UINT id;
            CDARAAppointmentBaseProperty* b;
            base.GetNextProperty(pos, id, b);
            const BOOL isTime = id == DARA_PROP_START || id == DARA_PROP_FINISH;
            if (isTime && !timesChanged)
                continue;
            CDARAAppointmentBaseProperty* n = props.Get(id);
            if (!n || !b)
                continue;
            // Times skip the comparison because the pattern's own times belong to its own day; if
            // either one moved, both are stored.
            if (isTime || n->IsNotEqual(*b))
                if (CDARAAppointmentBaseProperty* copy = n->CreateCopy())
                    collected.Add(id, copy);
        }
        // Nothing differs, so no empty record is made and an existing one stays as it was.
        if (collected.GetCount() == 0)
            return;
        differences.CopyFrom(collected);
    }
    const BOOL created = record == nullptr;
    if (created)
        record = new CDARARecurrenceException;
    if (deleted) {
        record->m_bDeleted = TRUE;
        record->m_Properties.RemoveAll();
    } else {
        // Stored even when only other properties changed, because QueryOccurrences tests these
        // times against its range.
        record->m_dtStart = newStart;
        record->m_dtFinish = newFinish;
        for (POSITION pos = differences.GetStartPosition(); pos;) {
            UINT id;
            CDARAAppointmentBaseProperty* d;
            differences.GetNextProperty(pos, id, d);
            // Differences are merged, so earlier changes to other properties survive.
            if (CDARAAppointmentBaseProperty* existing = record->m_Properties.Get(id))
                existing->CopyFrom(*d);
            else if (CDARAAppointmentBaseProperty* copy = d->CreateCopy())
                record->m_Properties.Add(id, copy);
        }
    }
    m_Exceptions[date] = record;
}

// Fills the array with newly made occurrences. Exceptions go first and by their own times: one
// moved from the 5th to the 20th must be found in a query for the 20th, though its rule day lies
// outside.
void CDARARecurrence::QueryOccurrences(CDARAAppointmentArray& result, const COleDateTime& from,
                                       const COleDateTime& to) const
{
    result.RemoveAll();
    std::set<double> done;
    for (POSITION pos = m_Exceptions.GetStartPosition(); pos;) {
        COleDateTime date;
        CDARARecurrenceException* r;
        m_Exceptions.GetNextAssoc(pos, date, r);
        if (r->m_bDeleted)
            continue;
        // Touches the range if it starts in it, ends in it or spans it entirely; both limits
        // count.
        const BOOL touches = (from <= r->m_dtStart && r->m_dtStart <= to) || (from <= r->m_dtFinish && r->m_dtFinish <= to) ||
                             (r->m_dtStart < from && r->m_dtFinish > to);
        if (!touches)
            continue;
        if (CDARAAppointment* occurrence = GetOccurrence(date)) {
            done.insert(date.m_dt);
            result.Add(occurrence);
        }
    }
    if (!m_pRule || !m_pPattern)
        return;
    COleDateTime d = m_pRule->GetDateStart();
    const COleDateTime& ps = m_pPattern->GetStart();
    const COleDateTime& pf = m_pPattern->GetFinish();
    // An occurrence over several days may begin before the range and reach into it, so the walk
    // starts earlier by the rounded length. Monday 09:00 to Wednesday 17:00 is 2.33 days, giving 2
    // days back.
    if (!(ps.GetYear() == pf.GetYear() && ps.GetDayOfYear() == pf.GetDayOfYear()) && d < from) {
        const int h = static_cast<int>((pf - ps).GetTotalDays() + 0.5);
        const COleDateTime from2 = from - COleDateTimeSpan(h, 0, 0, 0);
        if (from2 > d)
            d = m_pRule->GetSiblingEventDay(from2);
    } else if (d <= to && d <= from) {
        d = m_pRule->GetSiblingEventDay(from);
    }
    while (!RecurrenceSameValue(d, COleDateTime()) && d <= to) {
        // Days with an exception belong to the first pass, so a deleted or moved occurrence does
        // not come back at its usual time.
        if (done.count(d.m_dt) == 0 && !HasException(d)) {
            if (CDARAAppointment* occurrence = GetOccurrence(d)) {
                // Ending exactly where the range begins does not count: 23:00 to 00:00 is left out
                // of a query from that midnight. A zero-length one at that moment stays.
                const BOOL endsAtFrom = RecurrenceSameValue(occurrence->GetFinish(), from) && !RecurrenceSameValue(occurrence->GetStart(), from);
                if (endsAtFrom)
                    delete occurrence;
                else
                    result.Add(occurrence);
            }
        }
        const COleDateTime next = m_pRule->GetNextEventDay(d);
        if (!RecurrenceSameValue(next, COleDateTime()) && next <= d)
            break;  // never stand still
        d = next;
    }
}

// Writes the rule, the count, then for each exception its day, start, finish and deleted flag,
// with a property list only if not deleted. Reading must keep this order.
void CDARARecurrence::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteObject(m_pRule);
        ar << static_cast<DWORD>(m_Exceptions.GetCount());
        for (POSITION pos = m_Exceptions.GetStartPosition(); pos;) {
            COleDateTime date;
            CDARARecurrenceException* r;
            m_Exceptions.GetNextAssoc(pos, date, r);
            ar << date << r->m_dtStart << r->m_dtFinish << static_cast<int>(r->m_bDeleted);
            if (!r->m_bDeleted)
                ar.WriteObject(&r->m_Properties);
        }
        return;
    }
    RemoveExceptions();
    CObject* read = ar.ReadObject(RUNTIME_CLASS(CDARARecurrenceBaseRule));
    if (read) {
        // SetRule takes a copy, so the object read is deleted here. It also clears the exceptions,
        // which is why the rule is read before them.
        SetRule(static_cast<CDARARecurrenceBaseRule*>(read));
        delete read;
    }
    DWORD count = 0;
    ar >> count;
    for (DWORD i = 0; i < count; ++i) {
        COleDateTime date;
        auto* record = new CDARARecurrenceException;
        try {
            int deleted = 0;
            ar >> date >> record->m_dtStart >> record->m_dtFinish >> deleted;
            record->m_bDeleted = deleted != 0;
            if (!record->m_bDeleted) {
                CObject* props = ar.ReadObject(RUNTIME_CLASS(CDARAAppointmentPropertyList));
                if (props) {
                    record->m_Properties.CopyFrom(*static_cast<CDARAAppointmentPropertyList*>(props));
                    delete props;
                }
            }
        } catch (...) {
            // The record is not in the map yet, so nothing else would free it when reading fails.
            delete record;
            throw;
        }
        CDARARecurrenceException* old = nullptr;
        if (m_Exceptions.Lookup(date, old))
            delete old;  // a date read twice keeps the last record
        m_Exceptions[date] = record;
    }
}
