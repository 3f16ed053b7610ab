/*
 * Files appointments by year and day of year, keeps recurrence patterns apart by ID, and answers
 * date range queries from both. Add, Update and Remove first offer a recurring appointment to
 * their recurrence counterparts, where a changed or deleted occurrence becomes an exception in its
 * pattern. Appointments that span days also sit in one sorted array, so that Query finds those
 * begun before its range. Lookup by day uses the appointment's current start, so a moved
 * appointment has to go through Update with its old date. The multi storage keeps one storage per
 * resource and forwards calls by resource ID.
 */
#include "officeui/planner/DARAAppointmentStorage.h"

#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerMaps.h"
#include "officeui/planner/DARARecurrence.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNAMIC(CDARAAppointmentBaseStorage, CObject)
IMPLEMENT_DYNCREATE(CDARAAppointmentStorage, CDARAAppointmentBaseStorage)
IMPLEMENT_DYNAMIC(CDARAAppointmentBaseResourceInfo, CObject)
IMPLEMENT_DYNAMIC(CDARAAppointmentBaseMultiStorage, CDARAAppointmentBaseStorage)
IMPLEMENT_DYNCREATE(CDARAAppointmentMultiStorage, CDARAAppointmentBaseMultiStorage)

static BOOL AppointmentStorageIsNullDate(const COleDateTime& date)
{
    // A valid date of exactly 0.0 is how a caller of Update says that there is no old date.
    return date.GetStatus() == COleDateTime::valid && date.m_dt == 0.0;
}

static int HourMinute(const COleDateTime& date)
{
    // Minutes since midnight, so 09:30 gives 570. Seconds are dropped, and times within the same
    // minute count as the same when Add places an appointment.
    return date.GetHour() * 60 + date.GetMinute();
}

CDARAAppointmentStorage::CDARAAppointmentStorage() : m_Years(10), m_Recurrences(10)
{
    m_Years.InitHashTable(17);
    m_Recurrences.InitHashTable(17);
}

CDARAAppointmentStorage::~CDARAAppointmentStorage()
{
    RemoveAll();
}

CDARAAppointmentList* CDARAAppointmentStorage::FindList(const COleDateTime& date, CDayMap** pDays) const
{
    CDayMap* days = nullptr;
    CDARAAppointmentList* list = nullptr;
    // Two levels: the year selects a day map, the day of the year selects the list. The day map is
    // handed back even when the day has no list; it is null when the year has none.
    if (m_Years.Lookup(date.GetYear(), days) && days)
        days->Lookup(date.GetDayOfYear(), list);
    if (pDays)
        *pDays = days;
    return list;
}

BOOL CDARAAppointmentStorage::Add(CDARAAppointment* app)
{
    if (!app)
        return FALSE;
    // On success here the appointment is not filed by day. An occurrence has then been recorded in
    // its pattern and deleted, so the caller must not use the pointer after Add returns TRUE.
    if (app->IsRecurrence() && AddRecurrence(app))
        return TRUE;
    const COleDateTime& start = app->GetStart();
    CDayMap* days = nullptr;
    if (!m_Years.Lookup(start.GetYear(), days) || !days) {
        days = new CDayMap(10);
        days->InitHashTable(17);
        // Year maps and day lists are made on first use; Remove deletes them again when they
        // become empty.
        m_Years[start.GetYear()] = days;
    }
    CDARAAppointmentList* list = nullptr;
    if (!days->Lookup(start.GetDayOfYear(), list) || !list) {
        list = new CDARAAppointmentList(10);
        (*days)[start.GetDayOfYear()] = list;
    }
    // Beside an appointment of the same times, else in order of start time.
    const int s = HourMinute(start), f = HourMinute(app->GetFinish());
    POSITION placed = nullptr;
    // Walking from the tail puts the new appointment behind the last one with the same start and
    // finish.
    for (POSITION pos = list->GetTailPosition(); pos && !placed;) {
        POSITION at = pos;
        CDARAAppointment* other = list->GetPrev(pos);
        if (HourMinute(other->GetStart()) == s && HourMinute(other->GetFinish()) == f)
            placed = list->InsertAfter(at, app);
    }
    // Without such a twin it goes before the first later start. Beside 09:00-10:00 and
    // 11:00-12:00, a 10:00 start lands between them, and a 09:00-11:00 one goes there too, since
    // 09:00 is not later than itself.
    for (POSITION pos = list->GetHeadPosition(); pos && !placed;) {
        POSITION at = pos;
        CDARAAppointment* other = list->GetNext(pos);
        if (HourMinute(other->GetStart()) > s)
            placed = list->InsertBefore(at, app);
    }
    if (!placed)
        list->AddTail(app);
    if (!IsOneDay(start, app->GetFinish())) {
        m_MultiDay.Add(app);
        // Sorted again at each addition, because Query stops at the first entry that does not
        // start before its range.
        DARASortAppointments(m_MultiDay.GetData(), m_MultiDay.GetSize());
    }
    return TRUE;
}

BOOL CDARAAppointmentStorage::AddRecurrence(CDARAAppointment* app)
{
    if (!app)
        return FALSE;
    if (app->IsRecurrenceClone()) {
        if (!RecordException(app, FALSE))
            return FALSE;
        // The pattern now holds the values as an exception, so the occurrence object is used up.
        // When recording fails it is not deleted, and Add goes on to file it by day.
        delete app;
        return TRUE;
    }
    CDARAAppointment* existing = GetRecurrence(app->GetRecurrenceID());
    // Adding a pattern that is already stored changes nothing, and above all does not give it a
    // new ID.
    if (existing == app)
        return TRUE;
    // A pattern whose ID is taken by another series gets a fresh one:
    // replacing the stored one would orphan it.
    if (app->GetRecurrenceID() == 0 || existing)
        app->SetRecurrenceID(++m_NextRecurrenceID);
    else if (app->GetRecurrenceID() > m_NextRecurrenceID)
        m_NextRecurrenceID = app->GetRecurrenceID();
    // The counter stays at or above the IDs stored here, so a fresh one is free. With the counter
    // at 5, a pattern with the unused ID 9 keeps it and raises the counter to 9; the next pattern
    // without an ID gets 10.
    m_Recurrences[app->GetRecurrenceID()] = app;
    return TRUE;
}

BOOL CDARAAppointmentStorage::IsFiled(const CDARAAppointment* app) const
{
    // Looks for the pointer in the day lists whatever the appointment's start says, so it also
    // finds one filed under a day that no longer matches.
    return ForEachList([app](CDARAAppointmentList* list) {
        return list->Find(const_cast<CDARAAppointment*>(app)) != nullptr;
    });
}

BOOL CDARAAppointmentStorage::Update(CDARAAppointment* app, const COleDateTime& oldDate, BOOL forceAdd)
{
    if (!app)
        return FALSE;
    if (app->IsRecurrence() && UpdateRecurrence(app, oldDate))
        return TRUE;
    const BOOL autoDelete = m_bAutoDelete;
    // Remove would otherwise delete the appointment that is about to be added again. The flag is
    // put back on both ways out.
    m_bAutoDelete = FALSE;
    const COleDateTime start = app->GetStart(), finish = app->GetFinish();
    // Remove finds the day list by the current start, so the appointment is moved back to its old
    // date for the call and given its real times again afterwards.
    if (!AppointmentStorageIsNullDate(oldDate))
        app->SetInterval(oldDate, oldDate);
    const BOOL removed = Remove(app);
    app->SetInterval(start, finish);
    // Forcing an add must not file an appointment that is still filed
    // elsewhere: a later RemoveAll would free it twice.
    if (!removed && (!forceAdd || IsFiled(app))) {
        m_bAutoDelete = autoDelete;
        return FALSE;
    }
    // Filing again from scratch brings the day list, the order within the day and the multi-day
    // array into line with the new times.
    Add(app);
    m_bAutoDelete = autoDelete;
    return TRUE;
}

BOOL CDARAAppointmentStorage::UpdateRecurrence(CDARAAppointment* app, const COleDateTime&)
{
    if (!app)
        return FALSE;
    // Patterns are kept by ID and not by day, so new times need no refiling. Only an occurrence
    // has something to record, and unlike in Add it is not deleted afterwards.
    if (!app->IsRecurrenceClone())
        return TRUE;
    return RecordException(app, FALSE);
}

BOOL CDARAAppointmentStorage::RecordException(const CDARAAppointment* occurrence, BOOL deleted)
{
    CDARAAppointment* pattern = GetRecurrence(occurrence->GetRecurrenceID());
    if (!pattern || !pattern->GetRecurrence())
        return FALSE;
    // The occurrence's values are gathered as properties and handed to the pattern under its
    // recurrence date. The local list deletes its own properties on return.
    CDARAAppointmentPropertyList props;
    occurrence->GetProperties(props);
    pattern->GetRecurrence()->SetException(occurrence->GetRecurrenceDate(), props, deleted);
    return TRUE;
}

BOOL CDARAAppointmentStorage::Remove(CDARAAppointment* app)
{
    if (!app)
        return FALSE;
    if (app->IsRecurrence() && RemoveRecurrence(app))
        return TRUE;
    CDayMap* days = nullptr;
    // The start must still lie on the day the appointment was filed under, otherwise the search
    // looks in the wrong list and answers FALSE.
    CDARAAppointmentList* list = FindList(app->GetStart(), &days);
    if (!list)
        return FALSE;
    POSITION pos = list->Find(app);
    if (!pos)
        return FALSE;
    list->RemoveAt(pos);
    // Empty lists and year maps are dropped at once. The keys come from the appointment's start,
    // so this has to happen before the appointment may be deleted below.
    if (list->IsEmpty()) {
        delete list;
        days->RemoveKey(app->GetStart().GetDayOfYear());
        if (days->IsEmpty()) {
            delete days;
            m_Years.RemoveKey(app->GetStart().GetYear());
        }
    }
    for (INT_PTR i = 0; i < m_MultiDay.GetSize(); ++i)
        if (m_MultiDay[i] == app) {
            m_MultiDay.RemoveAt(i);
            break;
        }
    // With automatic deletion off, the appointment lives on and belongs to the caller; Update
    // depends on this.
    if (m_bAutoDelete)
        delete app;
    return TRUE;
}

BOOL CDARAAppointmentStorage::RemoveRecurrence(CDARAAppointment* app)
{
    if (!app)
        return FALSE;
    if (app->IsRecurrenceClone()) {
        // The deletion is kept as an exception in the pattern, so the occurrence itself can go.
        RecordException(app, TRUE);  // without its series it is simply dropped
        delete app;
        return TRUE;
    }
    CDARAAppointment* stored = nullptr;
    if (m_Recurrences.Lookup(app->GetRecurrenceID(), stored)) {
        if (m_bAutoDelete)
            delete stored;
        m_Recurrences.RemoveKey(app->GetRecurrenceID());
    }
    return TRUE;
}

BOOL CDARAAppointmentStorage::RemoveAllRecurrences()
{
    if (m_bAutoDelete)
        DARADeleteMapValues(m_Recurrences);
    m_Recurrences.RemoveAll();
    return TRUE;
}

BOOL CDARAAppointmentStorage::RemoveAll()
{
    RemoveAllRecurrences();
    const BOOL owns = m_bAutoDelete;
    // The lists are deleted here and the year maps only afterwards, since the maps are what leads
    // to the lists. The lists go even when the appointments are not owned.
    ForEachList([owns](CDARAAppointmentList* list) {
        if (owns)
            for (POSITION pos = list->GetHeadPosition(); pos;)
                delete list->GetNext(pos);
        delete list;
        return FALSE;
    });
    DARADeleteMapValues(m_Years);
    // This array only repeats pointers from the day lists, so it is emptied without deleting
    // anything.
    m_MultiDay.RemoveAll();
    return TRUE;
}

CDARAAppointment* CDARAAppointmentStorage::GetRecurrence(UINT id) const
{
    CDARAAppointment* pattern = nullptr;
    m_Recurrences.Lookup(id, pattern);
    return pattern;
}

void CDARAAppointmentStorage::Query(CDARAAppointmentArray& result, const COleDateTime& from, const COleDateTime& to)
{
    result.RemoveAll();
    CDARAAppointmentArray occurrences;
    for (POSITION pos = m_Recurrences.GetStartPosition(); pos;) {
        UINT id;
        CDARAAppointment* pattern;
        m_Recurrences.GetNextAssoc(pos, id, pattern);
        if (!pattern || !pattern->GetRecurrence())
            continue;
        // Patterns themselves are not put into the result; their occurrences within the range are.
        pattern->GetRecurrence()->QueryOccurrences(occurrences, from, to);
        result.Append(occurrences);
    }
    const double span = (to - from).GetTotalDays();
    // A range from Monday 00:00 to Tuesday 23:59 spans about 1.99 days, which is cut to 1 and
    // gives n = 2, so both days are visited. A range of zero length still visits one day.
    const long long n = static_cast<long long>(span) + 1;  // truncated towards zero
    COleDateTime day = DARADayOf(from);
    for (long long i = 0; i < n; ++i, day = day + COleDateTimeSpan(1, 0, 0, 0)) {
        if (const CDARAAppointmentList* list = FindList(day))
            for (POSITION pos = list->GetHeadPosition(); pos;)
                result.Add(list->GetNext(pos));
    }
    const COleDateTime fromDay = DARADayOf(from);
    for (INT_PTR i = 0; i < m_MultiDay.GetSize(); ++i) {
        // This adds multi-day appointments that began before the range and reach into it; their
        // start day may lie outside the days walked above.
        CDARAAppointment* app = m_MultiDay[i];
        if (!(app->GetStart() < from))
            break;
        // An appointment that ends exactly at midnight of the first day does not touch that day
        // and is left out. An all-day one with that finish stays in.
        if (app->GetFinish() >= from && !(app->GetFinish() == fromDay && !app->IsAllDay()))
            result.Add(app);
    }
    if (result.GetSize() > 0)
        DARASortAppointments(result.GetData(), result.GetSize());
}

void CDARAAppointmentStorage::QueryAll(CDARAAppointmentArray& result)
{
    // Unlike Query, this appends to the result without clearing it and adds the patterns
    // themselves in place of their occurrences. Each appointment is in one day list, so the
    // multi-day array is not needed.
    ForEachList([&result](CDARAAppointmentList* list) {
        for (POSITION pos = list->GetHeadPosition(); pos;)
            result.Add(list->GetNext(pos));
        return FALSE;
    });
    for (POSITION pos = m_Recurrences.GetStartPosition(); pos;) {
        UINT id;
        CDARAAppointment* pattern;
        m_Recurrences.GetNextAssoc(pos, id, pattern);
        result.Add(pattern);
    }
}

// The multi storage.

CDARAAppointmentMultiStorage::CDARAAppointmentMultiStorage() : m_Storages(10) { m_Storages.InitHashTable(17); }

CDARAAppointmentMultiStorage::~CDARAAppointmentMultiStorage()
{
    CArray<UINT, UINT> ids;
    // The IDs are collected first because RemoveStorage takes entries out of the map, which must
    // not happen during a walk over it.
    GetResourceIDs(ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        RemoveStorage(ids[i]);
}

CDARAAppointmentBaseStorage* CDARAAppointmentMultiStorage::StorageFor(const CDARAAppointment* app) const
{
    if (!app)
        return nullptr;
    // The appointment's own resource ID wins; the current resource serves only those without one.
    // With both 0 there is no storage, and Add, Update and Remove answer FALSE.
    const UINT id = app->GetResourceID() != 0 ? app->GetResourceID() : m_CurrentResourceID;
    return id != 0 ? GetStorage(id) : nullptr;
}

BOOL CDARAAppointmentMultiStorage::Add(CDARAAppointment* app)
{
    CDARAAppointmentBaseStorage* storage = StorageFor(app);
    if (!storage)
        return FALSE;
    // The ID is written into the appointment so that later calls still reach this storage after
    // the current resource has changed. It has to come before the inner Add, which may delete the
    // appointment.
    if (app->GetResourceID() == 0)
        app->SetResourceID(m_CurrentResourceID);
    return storage->Add(app);
}

BOOL CDARAAppointmentMultiStorage::Update(CDARAAppointment* app, const COleDateTime& oldDate, BOOL forceAdd)
{
    CDARAAppointmentBaseStorage* storage = StorageFor(app);
    return storage ? storage->Update(app, oldDate, forceAdd) : FALSE;
}

BOOL CDARAAppointmentMultiStorage::Remove(CDARAAppointment* app)
{
    CDARAAppointmentBaseStorage* storage = StorageFor(app);
    return storage ? storage->Remove(app) : FALSE;
}

BOOL CDARAAppointmentMultiStorage::RemoveAll()
{
    // A current resource limits this to its own storage; 0 means all of them. The storages are
    // emptied but stay registered.
    if (m_CurrentResourceID != 0) {
        CDARAAppointmentBaseStorage* storage = GetStorage(m_CurrentResourceID);
        return storage ? storage->RemoveAll() : FALSE;
    }
    for (POSITION pos = m_Storages.GetStartPosition(); pos;) {
        UINT id;
        Entry* entry;
        m_Storages.GetNextAssoc(pos, id, entry);
        entry->storage->RemoveAll();
    }
    return TRUE;
}

void CDARAAppointmentMultiStorage::Query(CDARAAppointmentArray& result, const COleDateTime& from, const COleDateTime& to)
{
    Collect(result, [&](CDARAAppointmentBaseStorage* storage, CDARAAppointmentArray& into) {
        storage->Query(into, from, to);
    });
}

void CDARAAppointmentMultiStorage::QueryAll(CDARAAppointmentArray& result)
{
    Collect(result, [](CDARAAppointmentBaseStorage* storage, CDARAAppointmentArray& into) { storage->QueryAll(into); });
}

BOOL CDARAAppointmentMultiStorage::IsEmpty() const
{
    if (m_CurrentResourceID != 0) {
        CDARAAppointmentBaseStorage* storage = GetStorage(m_CurrentResourceID);
        return storage ? storage->IsEmpty() : FALSE;
    }
    return m_Storages.GetCount() == 0;
}

CDARAAppointment* CDARAAppointmentMultiStorage::GetRecurrence(UINT id) const
{
    // IDs are given out by each storage separately, so a bare ID means something only within the
    // current resource. With none current, the lookup of 0 finds nothing, as AddStorage refuses
    // that ID.
    CDARAAppointmentBaseStorage* storage = GetStorage(m_CurrentResourceID);
    return storage ? storage->GetRecurrence(id) : nullptr;
}

CDARAAppointment* CDARAAppointmentMultiStorage::GetRecurrenceOf(const CDARAAppointment* app) const
{
    CDARAAppointmentBaseStorage* storage = StorageFor(app);
    return storage ? storage->GetRecurrenceOf(app) : nullptr;
}

BOOL CDARAAppointmentMultiStorage::AddStorage(UINT id, CDARAAppointmentBaseStorage* storage,
                                              CDARAAppointmentBaseResourceInfo* info, BOOL autoDelete)
{
    // On FALSE nothing is taken over, and storage and info stay with the caller. The ID 0 is
    // reserved for having no current resource.
    if (id == 0 || !storage || GetStorage(id))
        return FALSE;
    m_Storages[id] = new Entry{storage, info, autoDelete};
    // A storage that is the only one becomes current, so appointments without a resource ID have
    // somewhere to go.
    if (m_Storages.GetCount() == 1)
        m_CurrentResourceID = id;
    return TRUE;
}

BOOL CDARAAppointmentMultiStorage::RemoveStorage(UINT id)
{
    Entry* entry = nullptr;
    if (!m_Storages.Lookup(id, entry))
        return FALSE;
    // The entry leaves the map before its contents are deleted, so no lookup can return a storage
    // that is already gone.
    m_Storages.RemoveKey(id);
    if (entry->autoDelete) {
        delete entry->storage;
        delete entry->info;
    }
    delete entry;
    // Keeping the ID of a removed storage would make calls that go by the current resource fail; 0
    // widens RemoveAll to the remaining ones instead.
    if (m_CurrentResourceID == id)
        m_CurrentResourceID = 0;
    return TRUE;
}

CDARAAppointmentBaseStorage* CDARAAppointmentMultiStorage::GetStorage(UINT id) const
{
    Entry* entry = nullptr;
    return m_Storages.Lookup(id, entry) ? entry->storage : nullptr;
}

CDARAAppointmentBaseResourceInfo* CDARAAppointmentMultiStorage::GetResourceInfo(UINT id) const
{
    Entry* entry = nullptr;
    return m_Storages.Lookup(id, entry) ? entry->info : nullptr;
}

void CDARAAppointmentMultiStorage::GetResourceIDs(CArray<UINT, UINT>& ids) const
{
    ids.RemoveAll();
    for (POSITION pos = m_Storages.GetStartPosition(); pos;) {
        UINT id;
        Entry* entry;
        m_Storages.GetNextAssoc(pos, id, entry);
        ids.Add(id);
    }
    // The map yields its keys in hash order, so sorting gives callers a stable sequence.
    std::sort(ids.GetData(), ids.GetData() + ids.GetSize());
}

BOOL CDARAAppointmentMultiStorage::SetCurrentResourceID(UINT id)
{
    // 0 is accepted and clears the choice. An unknown ID is refused and the current one kept, so
    // the current resource is either 0 or registered.
    if (id != 0 && !GetStorage(id))
        return FALSE;
    m_CurrentResourceID = id;
    return TRUE;
}
