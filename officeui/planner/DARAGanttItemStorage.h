// Where a Gantt chart's tasks and the links between them live. Every change
// is reported to the owner window (the chart) with registered messages; the
// storage also reads and writes a whole plan.
#pragma once

#include "classlib/Afx.h"
#include "officeui/planner/DARAGanttItem.h"

// These are variables filled at run time, so they cannot serve as case labels in a switch.
extern const UINT VUZU_NM_GANTT_STORAGECHANGED;
extern const UINT VUZU_NM_GANTT_LINKADDED;
extern const UINT VUZU_NM_GANTT_LINKREMOVED;

// nAction of a storage notification.
enum {
    // The storage's own AddItem and InsertItem do not send this; the code that adds a task does so
    // through NotifyItem or NotifyRange.
    DARA_GANTT_ITEM_ADDED = 1,
    DARA_GANTT_ITEMS_REMOVING = 2,
    // The indexes are those the tasks had before they were removed.
    DARA_GANTT_ITEMS_REMOVED = 3,
    DARA_GANTT_ITEMS_CHANGED = 4,
};

// lParam of VUZU_NM_GANTT_STORAGECHANGED; valid only while it is handled.
struct CDARAGanttStorageUpdateInfo {
    int nAction;
    // Both ends are inclusive and equal for a single task; -1 stands for a task that is not in the
    // storage.
    int nFirst;
    int nLast;
    // Null when a range is reported. In a removal message the task is deleted once the handlers
    // have returned, so the pointer must not be kept.
    CDARAGanttItem* pItem;
    // The mask of changed fields; RemoveItems passes 0 with its removal messages.
    DWORD dwFlags;
    int reserved;
};

// Holds borrowed pointers to links inside the storage; the array does not own them.
typedef CArray<CDARAGanttLink*, CDARAGanttLink*> CDARAGanttLinkPtrArray;

// By itself this class behaves as an empty storage: lookups find nothing and additions are
// ignored. A derived class supplies the container by overriding the virtual methods, and the
// shared methods for removing, searching and archiving then work on it unchanged.
class CDARAGanttItemStorageBase : public CObject {
    DECLARE_SERIAL(CDARAGanttItemStorageBase)
public:
    // Needed by DECLARE_SERIAL to create an object; it has no owner, so nothing is sent until one
    // is set.
    CDARAGanttItemStorageBase() = default;
    explicit CDARAGanttItemStorageBase(CWnd* owner) : m_pOwnerWnd(owner) {}

    void Serialize(CArchive& ar) override;

    // A walk starts here and passes the position to GetNextItem until it becomes null.
    virtual POSITION GetFirstItemPosition() const { return nullptr; }
    virtual POSITION GetItemPosition(CDARAGanttItem*) const { return nullptr; }
    virtual CDARAGanttItem* GetNextItem(POSITION&) const { return nullptr; }
    virtual CDARAGanttItem* GetPrevItem(POSITION&) const { return nullptr; }
    virtual BOOL Contains(CDARAGanttItem*) const { return FALSE; }
    virtual int IndexOf(CDARAGanttItem*) const { return -1; }
    virtual CDARAGanttItem* GetItem(int) const { return nullptr; }
    virtual int GetCount() const { return 0; }
    virtual void GetLinksTo(CDARAGanttItem*, CDARAGanttLinkPtrArray& arr) const { arr.RemoveAll(); }
    virtual void GetLinksFrom(CDARAGanttItem*, CDARAGanttLinkPtrArray& arr) const { arr.RemoveAll(); }
    virtual void GetAllLinks(CDARAGanttLinkPtrArray& arr) const { arr.RemoveAll(); }
    // Returns how many links were removed; RemoveItems adds these up to decide whether the other
    // tasks need a notification.
    virtual int RemoveItemLinks(CDARAGanttItem*) { return 0; }
    // Null means that no link was made.
    virtual CDARAGanttLink* AddLink(CDARAGanttItem*, CDARAGanttItem*, int = DARA_GANTT_LINK_FINISH_START) { return nullptr; }
    virtual CDARAGanttLink* FindLink(CDARAGanttItem*, CDARAGanttItem*) const { return nullptr; }
    virtual BOOL RemoveLink(CDARAGanttItem*, CDARAGanttItem*) { return FALSE; }
    virtual CDARAGanttItem* FindItemByID(DWORD id) const;
    virtual void OnItemChanged(CDARAGanttItem* item, DWORD mask);
    virtual void OnAllItemsChanged(DWORD mask);
    virtual void AddItem(CDARAGanttItem*) {}
    virtual void InsertItem(int, CDARAGanttItem*) {}
    virtual void SwapItems(int, int) {}
    // Detaching takes a task out without deleting it, which lets RemoveItems send its message in
    // between.
    virtual int DetachItem(CDARAGanttItem*) { return -1; }
    virtual int DetachItemAt(int) { return -1; }
    virtual void ClearContents() {}

    void NotifyItem(int action, CDARAGanttItem* item, int index, DWORD mask);
    void NotifyRange(int action, int first, int last, DWORD mask);
    // Deletes the tasks first .. last and their links; an out-of-range
    // index removes nothing.
    void RemoveItems(int first, int last);
    void RemoveAll();
    CDARAGanttItem* FindParentGroup(CDARAGanttItem* item) const;

    // Not owned. While it is null or has no window, changes are made without messages.
    CWnd* m_pOwnerWnd = nullptr;

protected:
    void Send(const CDARAGanttStorageUpdateInfo& info);
};

// Keeps tasks by pointer and links by value. Tasks still in the array are deleted with the
// storage, so a task that is to live on must be detached first.
class CDARAGanttItemStorage : public CDARAGanttItemStorageBase {
public:
    explicit CDARAGanttItemStorage(CWnd* owner) : CDARAGanttItemStorageBase(owner) {}
    ~CDARAGanttItemStorage() override;
    // This class declares no runtime class of its own, so run-time type checks and archives see
    // the base class.
    CRuntimeClass* GetRuntimeClass() const override { return RUNTIME_CLASS(CDARAGanttItemStorageBase); }

    POSITION GetFirstItemPosition() const override;
    POSITION GetItemPosition(CDARAGanttItem* item) const override;
    CDARAGanttItem* GetNextItem(POSITION& pos) const override;
    CDARAGanttItem* GetPrevItem(POSITION& pos) const override;
    BOOL Contains(CDARAGanttItem* item) const override { return IndexOf(item) >= 0; }
    int IndexOf(CDARAGanttItem* item) const override;
    CDARAGanttItem* GetItem(int index) const override;
    int GetCount() const override { return static_cast<int>(m_arrItems.GetSize()); }
    void GetLinksTo(CDARAGanttItem* item, CDARAGanttLinkPtrArray& arr) const override;
    void GetLinksFrom(CDARAGanttItem* item, CDARAGanttLinkPtrArray& arr) const override;
    void GetAllLinks(CDARAGanttLinkPtrArray& arr) const override;
    int RemoveItemLinks(CDARAGanttItem* item) override;
    CDARAGanttLink* AddLink(CDARAGanttItem* source, CDARAGanttItem* target, int type = DARA_GANTT_LINK_FINISH_START) override;
    CDARAGanttLink* FindLink(CDARAGanttItem* source, CDARAGanttItem* target) const override;
    BOOL RemoveLink(CDARAGanttItem* source, CDARAGanttItem* target) override;
    void AddItem(CDARAGanttItem* item) override;
    void InsertItem(int index, CDARAGanttItem* item) override;
    void SwapItems(int i, int j) override;
    int DetachItem(CDARAGanttItem* item) override;
    int DetachItemAt(int index) override;
    void ClearContents() override;

    // The order here gives the task indexes used in messages and in saved links.
    CArray<CDARAGanttItem*, CDARAGanttItem*> m_arrItems;
    // Link pointers handed out point into this array, and a change to the array can move or remove
    // what they refer to.
    CArray<CDARAGanttLink, const CDARAGanttLink&> m_arrLinks;

private:
    CDARAGanttLink* Find(CDARAGanttItem* source, CDARAGanttItem* target) const;
};
