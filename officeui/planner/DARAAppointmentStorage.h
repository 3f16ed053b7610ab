// Storages: where a planner's appointments live, filed by the day of their
// start, with the patterns of recurring series by their ID; a query answers
// what is to be shown between two dates. The multi storage holds one
// storage per resource (person, room).
#pragma once

#include "classlib/Afx.h"
#include "classlib/OleDateTime.h"
#include "officeui/planner/DARAAppointment.h"

class CDARAAppointmentBaseStorage : public CObject {
    DECLARE_DYNAMIC(CDARAAppointmentBaseStorage)
public:
    virtual BOOL Add(CDARAAppointment* app) = 0;
    virtual BOOL Update(CDARAAppointment* app, const COleDateTime& oldDate, BOOL forceAdd = FALSE) = 0;
    virtual BOOL Remove(CDARAAppointment* app) = 0;
    virtual BOOL RemoveAll() = 0;
    virtual void Query(CDARAAppointmentArray& result, const COleDateTime& from, const COleDateTime& to) = 0;
    virtual void QueryAll(CDARAAppointmentArray& result) = 0;
    virtual BOOL IsEmpty() const = 0;
    virtual CDARAAppointment* GetRecurrence(UINT id) const = 0;
    // The pattern of an occurrence, looked up where the occurrence belongs
    // (its resource's storage in a multi storage).
    virtual CDARAAppointment* GetRecurrenceOf(const CDARAAppointment* app) const
    {
        return app ? GetRecurrence(app->GetRecurrenceID()) : nullptr;
    }

protected:
    CDARAAppointmentBaseStorage() = default;
};

class CDARAAppointmentStorage : public CDARAAppointmentBaseStorage {
    DECLARE_DYNCREATE(CDARAAppointmentStorage)
public:
    CDARAAppointmentStorage();
    ~CDARAAppointmentStorage() override;

    BOOL Add(CDARAAppointment* app) override;
    BOOL Update(CDARAAppointment* app, const COleDateTime& oldDate, BOOL forceAdd = FALSE) override;
    BOOL Remove(CDARAAppointment* app) override;
    BOOL RemoveAll() override;
    void Query(CDARAAppointmentArray& result, const COleDateTime& from, const COleDateTime& to) override;
    void QueryAll(CDARAAppointmentArray& result) override;
    BOOL IsEmpty() const override { return m_Years.GetCount() == 0; }
    CDARAAppointment* GetRecurrence(UINT id) const override;

    virtual BOOL AddRecurrence(CDARAAppointment* app);
    virtual BOOL UpdateRecurrence(CDARAAppointment* app, const COleDateTime& date);
    virtual BOOL RemoveRecurrence(CDARAAppointment* app);
    virtual BOOL RemoveAllRecurrences();

    void SetAutoDelete(BOOL autoDelete) { m_bAutoDelete = autoDelete; }
    BOOL IsAutoDelete() const { return m_bAutoDelete; }
    UINT GetNextRecurrenceID() const { return m_NextRecurrenceID; }
    INT_PTR GetRecurrenceCount() const { return m_Recurrences.GetCount(); }

protected:
    typedef CMap<int, int, CDARAAppointmentList*, CDARAAppointmentList*> CDayMap;
    CDARAAppointmentList* FindList(const COleDateTime& date, CDayMap** pDays = nullptr) const;
    BOOL IsFiled(const CDARAAppointment* app) const;
    // Calls visit(list) for every day list, in map order; a TRUE answer stops.
    template <class Visit>
    BOOL ForEachList(Visit visit) const
    {
        for (POSITION y = m_Years.GetStartPosition(); y;) {
            int year;
            CDayMap* days;
            m_Years.GetNextAssoc(y, year, days);
            for (POSITION d = days->GetStartPosition(); d;) {
                int day;
                CDARAAppointmentList* list;
                days->GetNextAssoc(d, day, list);
                if (visit(list))
                    return TRUE;
            }
        }
        return FALSE;
    }
    // Records an occurrence as changed (or deleted) in its pattern's series;
    // FALSE when the series is not here.
    BOOL RecordException(const CDARAAppointment* occurrence, BOOL deleted);

    BOOL m_bAutoDelete = TRUE;
    CMap<int, int, CDayMap*, CDayMap*> m_Years;
    CDARAAppointmentArray m_MultiDay;
    UINT m_NextRecurrenceID = 0;
    CMap<UINT, UINT, CDARAAppointment*, CDARAAppointment*> m_Recurrences;
};

// What an application says about a resource; the library only holds it.
class CDARAAppointmentBaseResourceInfo : public CObject {
    DECLARE_DYNAMIC(CDARAAppointmentBaseResourceInfo)
public:
    virtual CString GetDescription() const = 0;
    virtual COleDateTime GetWorkStart() const = 0;
    virtual COleDateTime GetWorkEnd() const = 0;

protected:
    CDARAAppointmentBaseResourceInfo() = default;
};

class CDARAAppointmentBaseMultiStorage : public CDARAAppointmentBaseStorage {
    DECLARE_DYNAMIC(CDARAAppointmentBaseMultiStorage)
public:
    virtual BOOL AddStorage(UINT id, CDARAAppointmentBaseStorage* storage, CDARAAppointmentBaseResourceInfo* info,
                            BOOL autoDelete = TRUE) = 0;
    virtual BOOL RemoveStorage(UINT id) = 0;
    virtual CDARAAppointmentBaseStorage* GetStorage(UINT id) const = 0;
    virtual int GetCount() const = 0;
    virtual void GetResourceIDs(CArray<UINT, UINT>& ids) const = 0;
    virtual CDARAAppointmentBaseResourceInfo* GetResourceInfo(UINT id) const = 0;
    virtual BOOL SetCurrentResourceID(UINT id) = 0;
    virtual UINT GetCurrentResourceID() const = 0;

protected:
    CDARAAppointmentBaseMultiStorage() = default;
};

class CDARAAppointmentMultiStorage : public CDARAAppointmentBaseMultiStorage {
    DECLARE_DYNCREATE(CDARAAppointmentMultiStorage)
public:
    CDARAAppointmentMultiStorage();
    ~CDARAAppointmentMultiStorage() override;

    BOOL Add(CDARAAppointment* app) override;
    BOOL Update(CDARAAppointment* app, const COleDateTime& oldDate, BOOL forceAdd = FALSE) override;
    BOOL Remove(CDARAAppointment* app) override;
    BOOL RemoveAll() override;
    void Query(CDARAAppointmentArray& result, const COleDateTime& from, const COleDateTime& to) override;
    void QueryAll(CDARAAppointmentArray& result) override;
    BOOL IsEmpty() const override;
    CDARAAppointment* GetRecurrence(UINT id) const override;
    CDARAAppointment* GetRecurrenceOf(const CDARAAppointment* app) const override;

    BOOL AddStorage(UINT id, CDARAAppointmentBaseStorage* storage, CDARAAppointmentBaseResourceInfo* info,
                    BOOL autoDelete = TRUE) override;
    BOOL RemoveStorage(UINT id) override;
    CDARAAppointmentBaseStorage* GetStorage(UINT id) const override;
    int GetCount() const override { return static_cast<int>(m_Storages.GetCount()); }
    void GetResourceIDs(CArray<UINT, UINT>& ids) const override;
    CDARAAppointmentBaseResourceInfo* GetResourceInfo(UINT id) const override;
    BOOL SetCurrentResourceID(UINT id) override;
    UINT GetCurrentResourceID() const override { return m_CurrentResourceID; }

protected:
    struct Entry {
        CDARAAppointmentBaseStorage* storage;
        CDARAAppointmentBaseResourceInfo* info;
        BOOL autoDelete;
    };
    // The storage that an appointment goes to: its own resource, else the current one.
    CDARAAppointmentBaseStorage* StorageFor(const CDARAAppointment* app) const;
    // ask(storage, array) on the current resource's storage into the result,
    // or, with all resources shown, on each storage in turn, appended.
    template <class Ask>
    void Collect(CDARAAppointmentArray& result, Ask ask) const
    {
        if (m_CurrentResourceID != 0) {
            if (CDARAAppointmentBaseStorage* storage = GetStorage(m_CurrentResourceID))
                ask(storage, result);
            return;
        }
        CDARAAppointmentArray part;
        for (POSITION pos = m_Storages.GetStartPosition(); pos;) {
            UINT id;
            Entry* entry;
            m_Storages.GetNextAssoc(pos, id, entry);
            part.RemoveAll();
            ask(entry->storage, part);
            result.Append(part);
        }
    }

    CMap<UINT, UINT, Entry*, Entry*> m_Storages;
    UINT m_CurrentResourceID = 0;
};
