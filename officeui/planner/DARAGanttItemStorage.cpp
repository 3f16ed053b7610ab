/*
 * Keeps the tasks and links of a plan in two arrays, tells the owner window about changes, and
 * saves and loads the whole plan. The base class builds removal, searching and archiving on
 * virtual access methods, which CDARAGanttItemStorage implements over its arrays. A task's change
 * arrives at OnItemChanged and leaves as a message through NotifyItem and Send. Adding, inserting,
 * swapping and detaching tasks send nothing themselves, so callers announce those changes.
 */
#include "officeui/planner/DARAGanttItemStorage.h"

#include "classlib/Archive.h"
#include "classlib/Wnd.h"

#include <vector>

// The numbers are assigned at run time; registering the same string again gives the same number.
const UINT VUZU_NM_GANTT_STORAGECHANGED = ::RegisterWindowMessageW(L"VUZU_NM_GANTT_STORAGECHANGED");
const UINT VUZU_NM_GANTT_LINKADDED = ::RegisterWindowMessageW(L"VUZU_NM_GANTT_LINKADDED");
const UINT VUZU_NM_GANTT_LINKREMOVED = ::RegisterWindowMessageW(L"VUZU_NM_GANTT_LINKREMOVED");

IMPLEMENT_SERIAL(CDARAGanttItemStorageBase, CObject, 1)

namespace {

// A position is the index plus one, so that index 0 does not become the null that ends a walk.
// Null converts back to -1.
POSITION ToPosition(int index) { return reinterpret_cast<POSITION>(static_cast<INT_PTR>(index) + 1); }
int FromPosition(POSITION pos) { return static_cast<int>(reinterpret_cast<INT_PTR>(pos) - 1); }

bool OwnerHasWindow(CWnd* owner) { return owner && ::IsWindow(owner->GetSafeHwnd()); }

}  // namespace

// The records live on this thread's stack, so they are sent, never posted:
// the owner belongs to this thread and handles them before Send returns.
void CDARAGanttItemStorageBase::Send(const CDARAGanttStorageUpdateInfo& info)
{
    // The owner is not tested here: both callers check first that it has a window.
    m_pOwnerWnd->SendMessage(VUZU_NM_GANTT_STORAGECHANGED, 0, reinterpret_cast<LPARAM>(&info));
}

void CDARAGanttItemStorageBase::NotifyItem(int action, CDARAGanttItem* item, int index, DWORD mask)
{
    if (!OwnerHasWindow(m_pOwnerWnd))
        return;
    // A single task is sent as a range whose first and last index are equal.
    Send({action, index, index, item, mask, 0});
}

void CDARAGanttItemStorageBase::NotifyRange(int action, int first, int last, DWORD mask)
{
    if (!OwnerHasWindow(m_pOwnerWnd))
        return;
    Send({action, first, last, nullptr, mask, 0});
}

// With duplicate IDs the first task in storage order is returned.
CDARAGanttItem* CDARAGanttItemStorageBase::FindItemByID(DWORD id) const
{
    for (POSITION pos = GetFirstItemPosition(); pos;) {
        CDARAGanttItem* item = GetNextItem(pos);
        if (item && item->m_dwID == id)
            return item;
    }
    return nullptr;
}

void CDARAGanttItemStorageBase::OnItemChanged(CDARAGanttItem* item, DWORD mask)
{
    // A task that is not in the array is still reported, with index -1.
    NotifyItem(DARA_GANTT_ITEMS_CHANGED, item, IndexOf(item), mask);
}

void CDARAGanttItemStorageBase::OnAllItemsChanged(DWORD mask)
{
    // An empty storage would give the range 0 to -1, so it sends nothing.
    if (GetCount() > 0)
        NotifyRange(DARA_GANTT_ITEMS_CHANGED, 0, GetCount() - 1, mask);
}

void CDARAGanttItemStorageBase::RemoveItems(int first, int last)
{
    // The range is checked as a whole: one bad end leaves all tasks in place.
    if (first < 0 || last < first || last >= GetCount())
        return;
    int linksRemoved = 0;
    if (first == last) {
        CDARAGanttItem* item = GetItem(first);
        // The order matters to handlers: the first message finds the task still stored, the second
        // finds it detached but not yet deleted, so its pointer can still be read.
        NotifyItem(DARA_GANTT_ITEMS_REMOVING, item, first, 0);
        linksRemoved += RemoveItemLinks(item);
        DetachItem(item);
        NotifyItem(DARA_GANTT_ITEMS_REMOVED, item, first, 0);
        delete item;
    } else {
        NotifyRange(DARA_GANTT_ITEMS_REMOVING, first, last, 0);
        std::vector<CDARAGanttItem*> removed;
        // Running backwards keeps the remaining indexes right: for 2 to 4, tasks 4, 3 and 2 are
        // detached in turn.
        for (int i = last; i >= first; --i) {
            CDARAGanttItem* item = GetItem(i);
            removed.push_back(item);
            linksRemoved += RemoveItemLinks(item);
            DetachItemAt(i);
        }
        NotifyRange(DARA_GANTT_ITEMS_REMOVED, first, last, 0);
        // Deleting waits until the removal message has been handled.
        for (CDARAGanttItem* item : removed)
            delete item;
    }
    // Lost links can affect tasks outside the range, so all the remaining ones are reported, with
    // an empty mask.
    if (linksRemoved > 0)
        OnAllItemsChanged(0);
}

void CDARAGanttItemStorageBase::RemoveAll()
{
    if (GetCount() > 0)
        RemoveItems(0, GetCount() - 1);
}

CDARAGanttItem* CDARAGanttItemStorageBase::FindParentGroup(CDARAGanttItem* item) const
{
    if (!item)
        return nullptr;
    // Walks back from the task itself, which cannot match because its level is not below its own.
    // For a task of level 2 the nearest earlier group of level 1 or 0 is returned.
    for (POSITION pos = GetItemPosition(item); pos;) {
        CDARAGanttItem* candidate = GetPrevItem(pos);
        if (candidate && candidate->m_bGroup && candidate->m_nLevel < item->m_nLevel)
            return candidate;
    }
    return nullptr;
}

void CDARAGanttItemStorageBase::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const int count = GetCount();
        ar << count;
        // The count is already in the archive, so no more than that many tasks may follow it.
        int written = 0;
        for (POSITION pos = GetFirstItemPosition(); pos && written < count; ++written)
            ar.WriteObject(GetNextItem(pos));
        // A link to a task that was detached gets the index -1, which the
        // reader skips.
        CDARAGanttLinkPtrArray links;
        GetAllLinks(links);
        ar << static_cast<int>(links.GetSize());
        // Each link takes four numbers; the last is a filler that the reader has to consume too.
        for (INT_PTR i = 0; i < links.GetSize(); ++i)
            ar << IndexOf(links[i]->pSourceItem) << IndexOf(links[i]->pTargetItem) << links[i]->nType << 0;
        return;
    }

    // Loading replaces the present plan, and the owner is told of the removal.
    RemoveAll();
    int count = 0;
    ar >> count;
    // A negative count reads nothing; a count beyond the data ends in the
    // archive's end-of-file exception, with the tasks read so far kept.
    for (int i = 0; i < count; ++i) {
        auto* item = static_cast<CDARAGanttItem*>(ar.ReadObject(RUNTIME_CLASS(CDARAGanttItem)));
        if (!item)
            continue;
        // AddItem does not set the storage pointer; without it the task's later changes would go
        // unreported.
        item->m_pStorage = this;
        AddItem(item);
    }
    // Links are stored as task indexes, so they can be resolved only once the tasks are in place.
    const int tasks = GetCount();
    int links = 0;
    ar >> links;
    for (int i = 0; i < links; ++i) {
        int source = 0, target = 0, type = 0, unused = 0;
        ar >> source >> target >> type >> unused;
        // Indexes out of range and links from a task to itself are skipped, and reading goes on
        // with the next link.
        if (source >= 0 && source < tasks && target >= 0 && target < tasks && source != target)
            AddLink(GetItem(source), GetItem(target), type);
    }
    OnAllItemsChanged(DARA_GANTT_CHANGED_ALL);
}

CDARAGanttItemStorage::~CDARAGanttItemStorage()
{
    // This must happen here and not in the base destructor, where the virtual calls would reach
    // the base versions, which see an empty storage.
    RemoveAll();
    m_arrLinks.RemoveAll();
    m_arrItems.RemoveAll();
}

POSITION CDARAGanttItemStorage::GetFirstItemPosition() const
{
    return GetCount() > 0 ? ToPosition(0) : nullptr;
}

POSITION CDARAGanttItemStorage::GetItemPosition(CDARAGanttItem* item) const
{
    const int index = IndexOf(item);
    return index >= 0 ? ToPosition(index) : nullptr;
}

CDARAGanttItem* CDARAGanttItemStorage::GetNextItem(POSITION& pos) const
{
    const int index = FromPosition(pos);
    if (index < 0 || index >= GetCount()) {
        pos = nullptr;
        return nullptr;
    }
    // The position moves on before the task is returned, and becomes null after the last one.
    pos = index + 1 < GetCount() ? ToPosition(index + 1) : nullptr;
    return m_arrItems[index];
}

CDARAGanttItem* CDARAGanttItemStorage::GetPrevItem(POSITION& pos) const
{
    const int index = FromPosition(pos);
    if (index < 0 || index >= GetCount()) {
        pos = nullptr;
        return nullptr;
    }
    pos = index > 0 ? ToPosition(index - 1) : nullptr;
    return m_arrItems[index];
}

int CDARAGanttItemStorage::IndexOf(CDARAGanttItem* item) const
{
    if (!item)
        return -1;
    // A linear search, run for each single-task notification and twice for each link saved.
    for (int i = 0; i < GetCount(); ++i)
        if (m_arrItems[i] == item)
            return i;
    return -1;
}

CDARAGanttItem* CDARAGanttItemStorage::GetItem(int index) const
{
    return index >= 0 && index < GetCount() ? m_arrItems[index] : nullptr;
}

void CDARAGanttItemStorage::GetLinksTo(CDARAGanttItem* item, CDARAGanttLinkPtrArray& arr) const
{
    // The results point into m_arrLinks and are not copies, so adding or removing links can make
    // them invalid.
    arr.RemoveAll();
    for (INT_PTR i = 0; i < m_arrLinks.GetSize(); ++i)
        if (m_arrLinks[i].pTargetItem == item)
            arr.Add(const_cast<CDARAGanttLink*>(&m_arrLinks[i]));
}

void CDARAGanttItemStorage::GetLinksFrom(CDARAGanttItem* item, CDARAGanttLinkPtrArray& arr) const
{
    arr.RemoveAll();
    for (INT_PTR i = 0; i < m_arrLinks.GetSize(); ++i)
        if (m_arrLinks[i].pSourceItem == item)
            arr.Add(const_cast<CDARAGanttLink*>(&m_arrLinks[i]));
}

void CDARAGanttItemStorage::GetAllLinks(CDARAGanttLinkPtrArray& arr) const
{
    for (INT_PTR i = 0; i < m_arrLinks.GetSize(); ++i)
        arr.Add(const_cast<CDARAGanttLink*>(&m_arrLinks[i]));
}

int CDARAGanttItemStorage::RemoveItemLinks(CDARAGanttItem* item)
{
    if (!item)
        return 0;
    int removed = 0;
    // Backwards, because RemoveAt moves the later links down and a forward loop would skip one.
    for (INT_PTR i = m_arrLinks.GetSize() - 1; i >= 0; --i) {
        if (m_arrLinks[i].pSourceItem == item || m_arrLinks[i].pTargetItem == item) {
            m_arrLinks.RemoveAt(i);
            ++removed;
        }
    }
    return removed;
}

CDARAGanttLink* CDARAGanttItemStorage::Find(CDARAGanttItem* source, CDARAGanttItem* target) const
{
    for (INT_PTR i = 0; i < m_arrLinks.GetSize(); ++i)
        if (m_arrLinks[i].pSourceItem == source && m_arrLinks[i].pTargetItem == target)
            return const_cast<CDARAGanttLink*>(&m_arrLinks[i]);
    return nullptr;
}

CDARAGanttLink* CDARAGanttItemStorage::AddLink(CDARAGanttItem* source, CDARAGanttItem* target, int type)
{
    // A link needs two tasks: one without an end, or from a task to itself,
    // could be neither routed nor read back from a saved plan.
    if (!source || !target || source == target)
        return nullptr;
    // Two tasks can share one link, whatever its direction or type: once A leads to B, a link from
    // B to A is refused.
    if (Find(source, target) || Find(target, source))
        return nullptr;
    CDARAGanttLink link;
    link.pSourceItem = source;
    link.pTargetItem = target;
    link.nType = type;
    m_arrLinks.Add(link);
    // The array holds a copy, so the address is taken from the array and not from the local link.
    CDARAGanttLink* stored = &m_arrLinks[m_arrLinks.GetSize() - 1];
    if (OwnerHasWindow(m_pOwnerWnd))
        m_pOwnerWnd->SendMessage(VUZU_NM_GANTT_LINKADDED, 0, reinterpret_cast<LPARAM>(stored));
    return stored;
}

CDARAGanttLink* CDARAGanttItemStorage::FindLink(CDARAGanttItem* source, CDARAGanttItem* target) const
{
    return Find(source, target);
}

BOOL CDARAGanttItemStorage::RemoveLink(CDARAGanttItem* source, CDARAGanttItem* target)
{
    CDARAGanttLink* link = Find(source, target);
    if (!link)
        return FALSE;
    // Sent while the link is still stored, so that the handler can read it.
    if (OwnerHasWindow(m_pOwnerWnd))
        m_pOwnerWnd->SendMessage(VUZU_NM_GANTT_LINKREMOVED, 0, reinterpret_cast<LPARAM>(link));
    // The handler may have changed the links: look again before removing.
    for (INT_PTR i = 0; i < m_arrLinks.GetSize(); ++i) {
        if (m_arrLinks[i].pSourceItem == source && m_arrLinks[i].pTargetItem == target) {
            m_arrLinks.RemoveAt(i);
            return TRUE;
        }
    }
    // The handler has already removed the link: the aim is met, so this counts as success.
    return TRUE;
}

void CDARAGanttItemStorage::AddItem(CDARAGanttItem* item)
{
    m_arrItems.Add(item);
}

// An index past the end appends: a gap of null tasks would be read by every
// walk of the tasks.
void CDARAGanttItemStorage::InsertItem(int index, CDARAGanttItem* item)
{
    // A negative index inserts at the front.
    if (index < 0)
        index = 0;
    if (index >= GetCount())
        m_arrItems.Add(item);
    else
        m_arrItems.InsertAt(index, item);
}

void CDARAGanttItemStorage::SwapItems(int i, int j)
{
    // Links name their tasks by pointer, so they stay right after a swap.
    if (i == j || i < 0 || j < 0 || i >= GetCount() || j >= GetCount())
        return;
    CDARAGanttItem* item = m_arrItems[i];
    m_arrItems[i] = m_arrItems[j];
    m_arrItems[j] = item;
}

// Returns the number of tasks left, not the old index, or -1 when the task is not found. The task
// is not deleted and its links stay, so the caller must deal with both.
int CDARAGanttItemStorage::DetachItem(CDARAGanttItem* item)
{
    const int index = IndexOf(item);
    if (index < 0)
        return -1;
    m_arrItems.RemoveAt(index);
    return GetCount();
}

int CDARAGanttItemStorage::DetachItemAt(int index)
{
    if (index < 0 || index >= GetCount())
        return -1;
    m_arrItems.RemoveAt(index);
    return GetCount();
}

// Unlike RemoveAll, this neither deletes the tasks nor sends a message; someone else must still
// hold them.
void CDARAGanttItemStorage::ClearContents()
{
    m_arrItems.RemoveAll();
    m_arrLinks.RemoveAll();
}
