// Gantt tasks and their storage: change notifications to the owner window,
// positions, links, removal and the archived plan.
#include "officeui/planner/DARAGanttItemStorage.h"
#include "PlannerTestSupport.h"

#include "classlib/Wnd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Records the notifications a Gantt storage sends to its owner window and compares them, in order,
// with expected lists. The fixture creates a real window whose procedure appends storage and link
// messages to g_notes, and builds the storage on top of that window. Destroyed test tasks are
// counted in g_deleted, which shows who owns a task after a removal, a load or the storage's end.
// The archive tests write the expected bytes by hand, then either compare them with a stored plan
// or load them, damaged ones included.
struct Note {
    UINT message;
    int action;
    int first;
    int last;
    CDARAGanttItem* item;
    DWORD flags;
    // Tasks are compared by address only and never dereferenced, so a note about a task that has
    // since been deleted can still be checked.
    bool operator==(const Note& o) const
    {
        return message == o.message && action == o.action && first == o.first && last == o.last && item == o.item &&
               flags == o.flags;
    }
};

// Global because the window procedure is a plain callback with no access to the fixture.
std::vector<Note> g_notes;

// Copies the fields out while the message is being handled, so that no note depends on how long
// the structure behind lParam lives.
LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == VUZU_NM_GANTT_STORAGECHANGED) {
        const auto* info = reinterpret_cast<const CDARAGanttStorageUpdateInfo*>(lp);
        g_notes.push_back({msg, info->nAction, info->nFirst, info->nLast, info->pItem, info->dwFlags});
        return 0;
    }
    if (msg == VUZU_NM_GANTT_LINKADDED || msg == VUZU_NM_GANTT_LINKREMOVED) {
        // The source as item, the target's address as flags: enough to tell links apart.
        const auto* link = reinterpret_cast<const CDARAGanttLink*>(lp);
        // On a 64-bit build the cast keeps just the low 32 bits of the target's address. LinkNote
        // has to shorten it in the same way, or equal links would compare as different.
        g_notes.push_back({msg, 0, 0, 0, link->pSourceItem, static_cast<DWORD>(reinterpret_cast<INT_PTR>(link->pTargetItem))});
        return 0;
    }
    return ::DefWindowProcW(hwnd, msg, wp, lp);
}

// In the expected lists a removal shows up as action 2 followed by action 3, and a change of
// existing tasks as action 4.
Note Changed(int action, int first, int last, CDARAGanttItem* item, DWORD flags)
{
    return {VUZU_NM_GANTT_STORAGECHANGED, action, first, last, item, flags};
}

Note LinkNote(UINT message, CDARAGanttItem* source, CDARAGanttItem* target)
{
    return {message, 0, 0, 0, source, static_cast<DWORD>(reinterpret_cast<INT_PTR>(target))};
}

int g_deleted = 0;

// Storage code deletes tasks through the base type, so the count relies on the base destructor
// being virtual, which the override confirms at compile time.
struct CountedItem : CDARAGanttItem {
    ~CountedItem() override { ++g_deleted; }
};

// A storage owned by a real window of this thread, with n tasks "T0" ...
class GanttStorage : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        // The class stays registered after a test. When several tests run in one process, later
        // registrations fail, the result is ignored and the window is created from the class
        // already there.
        wc.lpszClassName = L"GanttStorageOwner";
        ::RegisterClassW(&wc);
        m_hwnd = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
        // A fatal failure here skips the test body, but TearDown still runs. m_storage is then
        // still null, which delete accepts.
        ASSERT_TRUE(m_hwnd);
        m_owner.Attach(m_hwnd);
        m_storage = new CDARAGanttItemStorage(&m_owner);
        // The previous test's TearDown deletes its storage, which adds removal notes and raises
        // the counter after that test has ended. Both therefore start afresh here.
        g_notes.clear();
        g_deleted = 0;
    }
    // The storage goes first because its destructor still notifies the owner window. The handle is
    // detached before the window is destroyed, so that m_owner's destructor does not try to
    // destroy it a second time.
    void TearDown() override
    {
        delete m_storage;
        m_owner.Detach();
        ::DestroyWindow(m_hwnd);
    }
    // Fields are written directly instead of through the setters, so filling a task sends no note.
    // The storage owns the task from AddItem on, and callers use the returned pointer only while
    // the task lives.
    CDARAGanttItem* Add(const wchar_t* name, int level = 0, BOOL group = FALSE)
    {
        auto* item = new CountedItem;
        item->m_strName = name;
        item->m_nLevel = level;
        item->m_bGroup = group;
        item->m_pStorage = m_storage;
        m_storage->AddItem(item);
        return item;
    }
    void AddTasks(int n)
    {
        for (int i = 0; i < n; ++i)
            Add(CString(L"T") + CString(std::to_wstring(i).c_str()));
    }

    HWND m_hwnd = nullptr;
    CWnd m_owner;
    // A raw pointer, since one test deletes the storage itself and sets this to null to keep
    // TearDown from deleting it again.
    CDARAGanttItemStorage* m_storage = nullptr;
};

}  // namespace

TEST_F(GanttStorage, SettersNotifyOnlyRealChangesWithTheirMask)
{
    AddTasks(2);
    CDARAGanttItem* t = m_storage->GetItem(1);
    const COleDateTime s = D(2024, 3, 4, 8), f = D(2024, 3, 6, 17);
    t->SetName(L"T1");  // unchanged
    t->SetName(L"t1");  // case counts
    t->SetInterval(s, f);
    t->SetInterval(s, f);
    t->SetProgress(0.5);
    t->SetProgress(0.5);
    t->SetSelected(TRUE);
    t->SetSelected(TRUE);
    t->SetVisible(FALSE);
    t->SetVisible(FALSE);
    t->Refresh();
    // Eleven calls give six notes: the second call of each setter pair changes nothing and stays
    // silent, while Refresh reports with an empty mask. SetInterval reports start and finish
    // together as 0x6. First and last are both 1, the index of the task.
    const std::vector<Note> expected = {
        Changed(4, 1, 1, t, 0x1), Changed(4, 1, 1, t, 0x6), Changed(4, 1, 1, t, 0x8),
        Changed(4, 1, 1, t, 0x20), Changed(4, 1, 1, t, 0x200), Changed(4, 1, 1, t, 0),
    };
    EXPECT_EQ(g_notes, expected);
}

TEST_F(GanttStorage, ProgressIsClamped)
{
    CDARAGanttItem* t = Add(L"A");
    // NaN fails every ordered comparison, so a clamp built from < and > alone could let it
    // through. It has its own row and must become 0.0.
    const struct { double in, out; } cases[] = {
        {1.5, 1.0}, {-0.2, 0.0}, {0.25, 0.25}, {std::numeric_limits<double>::quiet_NaN(), 0.0},
        {std::numeric_limits<double>::infinity(), 1.0},
    };
    for (const auto& c : cases) {
        // Sets a value that none of the rows expects, so a call that ignored its input could not
        // pass on a leftover result.
        t->SetProgress(0.75);
        t->SetProgress(c.in);
        EXPECT_EQ(t->m_dProgress, c.out) << c.in;
    }
}

TEST_F(GanttStorage, FinishBeforeStartGivesMilestoneAtStart)
{
    CDARAGanttItem* t = Add(L"A");
    // The finish lies more than three days before the start. It is pulled up to the start, and the
    // two are not swapped.
    t->SetInterval(D(2024, 3, 4, 8), D(2024, 3, 1));
    EXPECT_EQ(t->m_dtStart, D(2024, 3, 4, 8));
    EXPECT_EQ(t->m_dtFinish, D(2024, 3, 4, 8));
    EXPECT_TRUE(t->IsMilestone());
    // A new task lasts one day by default, so it does not count as a milestone before its dates
    // are set.
    CDARAGanttItem fresh;
    EXPECT_EQ(fresh.m_dtFinish - fresh.m_dtStart, COleDateTimeSpan(1, 0, 0, 0));
    EXPECT_FALSE(fresh.IsMilestone());
}

TEST_F(GanttStorage, PositionsWalkBothWays)
{
    AddTasks(3);
    // GetNextItem takes the position by reference, returns the task there and then moves on. After
    // the last task the position becomes null, which ends the loop.
    POSITION pos = m_storage->GetFirstItemPosition();
    std::vector<CString> names;
    while (pos)
        names.push_back(m_storage->GetNextItem(pos)->m_strName);
    EXPECT_EQ(names, (std::vector<CString>{L"T0", L"T1", L"T2"}));

    // Stepping back from the first task still returns that task and only then clears the position,
    // mirroring the step forward from the last one below.
    pos = m_storage->GetItemPosition(m_storage->GetItem(0));
    EXPECT_EQ(m_storage->GetPrevItem(pos), m_storage->GetItem(0));
    EXPECT_EQ(pos, nullptr);

    pos = m_storage->GetItemPosition(m_storage->GetItem(2));
    EXPECT_EQ(m_storage->GetNextItem(pos), m_storage->GetItem(2));
    EXPECT_EQ(pos, nullptr);

    // With three tasks, 7 is nobody's position. The call has to return null and clear the position
    // instead of following the value as a pointer.
    POSITION bad = reinterpret_cast<POSITION>(static_cast<INT_PTR>(7));
    EXPECT_EQ(m_storage->GetNextItem(bad), nullptr);
    EXPECT_EQ(bad, nullptr);

    CDARAGanttItem stranger;
    EXPECT_EQ(m_storage->GetItemPosition(&stranger), nullptr);
    EXPECT_EQ(m_storage->IndexOf(nullptr), -1);
    EXPECT_FALSE(m_storage->Contains(&stranger));
    EXPECT_EQ(m_storage->GetItem(3), nullptr);
    EXPECT_EQ(m_storage->GetItem(-1), nullptr);
    CDARAGanttItemStorage empty(nullptr);
    EXPECT_EQ(empty.GetFirstItemPosition(), nullptr);
}

TEST_F(GanttStorage, InsertSwapAndDetach)
{
    AddTasks(2);
    CDARAGanttItem* a = m_storage->GetItem(0);
    CDARAGanttItem* b = m_storage->GetItem(1);
    auto* past = new CDARAGanttItem;
    // The index 10 is far beyond the two tasks present, so the new one lands at index 2.
    m_storage->InsertItem(10, past);  // appends, leaving no gap of null tasks
    EXPECT_EQ(m_storage->GetCount(), 3);
    EXPECT_EQ(m_storage->GetItem(2), past);
    auto* first = new CDARAGanttItem;
    m_storage->InsertItem(0, first);
    EXPECT_EQ(m_storage->IndexOf(a), 1);
    // The order is first, a, b, past before the swap and first, b, a, past after it.
    m_storage->SwapItems(1, 2);
    EXPECT_EQ(m_storage->GetItem(1), b);
    EXPECT_EQ(m_storage->GetItem(2), a);
    EXPECT_EQ(m_storage->DetachItem(past), 3);
    EXPECT_EQ(m_storage->DetachItem(past), -1);
    // The result is the number of tasks left, not the index removed: taking index 0 out of three
    // leaves b and a, hence 2. A task that is not in the list gives -1, as above.
    EXPECT_EQ(m_storage->DetachItemAt(0), 2);
    // Adding, inserting, swapping and detaching are silent; a caller that needs the owner to know
    // has to notify it separately.
    EXPECT_TRUE(g_notes.empty());
    // Detaching hands ownership back to the caller, so these two must be deleted here.
    delete past;
    delete first;
    // A parent lookup walks over every slot: it must not meet a null task.
    EXPECT_EQ(m_storage->FindParentGroup(a), nullptr);
}

TEST_F(GanttStorage, LinksAreUniqueBetweenTwoTasksAndNotified)
{
    AddTasks(3);
    CDARAGanttItem* a = m_storage->GetItem(0);
    CDARAGanttItem* b = m_storage->GetItem(1);
    CDARAGanttItem* c = m_storage->GetItem(2);
    CDARAGanttLink* ab = m_storage->AddLink(a, b, DARA_GANTT_LINK_START_START);
    ASSERT_NE(ab, nullptr);
    EXPECT_EQ(ab->nType, DARA_GANTT_LINK_START_START);
    // A pair of tasks holds at most one link, whatever its direction or type, so both a to b again
    // and b to a are refused.
    EXPECT_EQ(m_storage->AddLink(a, b), nullptr);
    EXPECT_EQ(m_storage->AddLink(b, a), nullptr);
    ASSERT_NE(m_storage->AddLink(c, b), nullptr);
    EXPECT_EQ(m_storage->AddLink(b, c), nullptr);  // refused: c -> b exists
    EXPECT_EQ(m_storage->AddLink(a, a), nullptr);  // to itself
    EXPECT_EQ(m_storage->AddLink(nullptr, a), nullptr);
    EXPECT_EQ(m_storage->AddLink(a, nullptr), nullptr);
    EXPECT_EQ(m_storage->m_arrLinks.GetSize(), 2);

    CDARAGanttLinkPtrArray arr;
    // The null entry shows that GetLinksTo empties the array first: the size becomes 2, for a to b
    // and c to b, and not 3. GetLinksFrom clears it as well, whereas GetAllLinks adds to what is
    // there.
    arr.Add(nullptr);
    m_storage->GetLinksTo(b, arr);
    EXPECT_EQ(arr.GetSize(), 2);
    m_storage->GetLinksFrom(b, arr);
    EXPECT_EQ(arr.GetSize(), 0);
    m_storage->GetAllLinks(arr);
    EXPECT_EQ(arr.GetSize(), 2);
    m_storage->GetAllLinks(arr);  // appends
    EXPECT_EQ(arr.GetSize(), 4);

    // Removal respects direction, unlike AddLink's check for duplicates: the link a to b is not
    // found as b to a.
    EXPECT_FALSE(m_storage->RemoveLink(b, a));
    EXPECT_TRUE(m_storage->RemoveLink(a, b));
    EXPECT_EQ(m_storage->FindLink(a, b), nullptr);
    EXPECT_NE(m_storage->FindLink(c, b), nullptr);
    // Refused links and the failed removal leave no note, so just two additions and one removal
    // appear.
    const std::vector<Note> expected = {
        LinkNote(VUZU_NM_GANTT_LINKADDED, a, b), LinkNote(VUZU_NM_GANTT_LINKADDED, c, b),
        LinkNote(VUZU_NM_GANTT_LINKREMOVED, a, b),
    };
    EXPECT_EQ(g_notes, expected);
}

TEST_F(GanttStorage, LinkCopiesCarryTheirPoints)
{
    AddTasks(2);
    CDARAGanttLink* link = m_storage->AddLink(m_storage->GetItem(0), m_storage->GetItem(1));
    // This pointer refers into the storage's link array and is used only before the next AddLink,
    // which may move the elements. Afterwards the link is looked up again with FindLink.
    link->points.AddTail(CPoint(1, 2));
    link->points.AddTail(CPoint(3, 4));
    // Growing the array moves the stored links.
    for (int i = 0; i < 40; ++i) {
        auto* extra = Add(L"x");
        m_storage->AddLink(extra, m_storage->GetItem(0));
    }
    CDARAGanttLink copy(*m_storage->FindLink(m_storage->GetItem(0), m_storage->GetItem(1)));
    ASSERT_EQ(copy.points.GetCount(), 2);
    EXPECT_EQ(copy.points.GetTail(), CPoint(3, 4));
    EXPECT_EQ(copy.nType, DARA_GANTT_LINK_FINISH_START);
}

TEST_F(GanttStorage, RemovingALinkedTaskReportsRemovalThenOneChangeOfAll)
{
    AddTasks(3);
    CDARAGanttItem* a = m_storage->GetItem(0);
    CDARAGanttItem* b = m_storage->GetItem(1);
    m_storage->AddLink(a, b);
    m_storage->AddLink(b, m_storage->GetItem(2));
    // Drops the notes of the two AddLink calls, so the list below covers the removal alone.
    g_notes.clear();
    m_storage->RemoveItems(1, 1);
    // Both links of b vanish without link notes of their own. One change over indices 0 to 1, the
    // two tasks left, stands for them. b is already deleted when the lists are compared, so only
    // its address counts.
    const std::vector<Note> expected = {
        Changed(2, 1, 1, b, 0), Changed(3, 1, 1, b, 0), Changed(4, 0, 1, nullptr, 0),
    };
    EXPECT_EQ(g_notes, expected);
    EXPECT_EQ(g_deleted, 1);
    EXPECT_EQ(m_storage->m_arrLinks.GetSize(), 0);
}

TEST_F(GanttStorage, RemovingARangeDeletesItsTasks)
{
    AddTasks(5);
    m_storage->RemoveItems(1, 3);
    // A range of several tasks is reported without an item, whereas a single removal names it. No
    // change note follows, since these tasks had no links.
    const std::vector<Note> expected = {Changed(2, 1, 3, nullptr, 0), Changed(3, 1, 3, nullptr, 0)};
    EXPECT_EQ(g_notes, expected);
    EXPECT_EQ(g_deleted, 3);
    ASSERT_EQ(m_storage->GetCount(), 2);
    EXPECT_EQ(m_storage->GetItem(1)->m_strName, L"T4");
    // Indices outside the tasks remove nothing.
    g_notes.clear();
    // T0 and T4 remain, so valid indices are 0 and 1. A range partly outside is refused whole and
    // not clipped: 0 to 2 would otherwise remove both tasks.
    const struct { int first, last; } bad[] = {{-1, 0}, {0, 2}, {1, 0}, {5, 5}};
    for (const auto& r : bad)
        m_storage->RemoveItems(r.first, r.last);
    EXPECT_EQ(m_storage->GetCount(), 2);
    EXPECT_TRUE(g_notes.empty());
}

TEST_F(GanttStorage, DestroyingTheStorageDeletesItsTasks)
{
    AddTasks(4);
    delete m_storage;
    m_storage = nullptr;
    EXPECT_EQ(g_deleted, 4);
    ASSERT_FALSE(g_notes.empty());
    // The window outlives the storage, so the closing note for indices 0 to 3 still arrives.
    EXPECT_EQ(g_notes.back(), Changed(3, 0, 3, nullptr, 0));
}

TEST_F(GanttStorage, ParentGroupAndID)
{
    CDARAGanttItem* g0 = Add(L"G0", 0, TRUE);
    CDARAGanttItem* g1 = Add(L"G1", 1, TRUE);
    Add(L"L2", 2);
    CDARAGanttItem* g2 = Add(L"G2", 2, TRUE);  // same level: not a parent of a level-2 task
    CDARAGanttItem* deep = Add(L"L2b", 2);
    CDARAGanttItem* top = Add(L"L0", 0);
    // Going up from L2b, G2 is on the same level and L2 is no group, so G1 at level 1 is the
    // nearest group above. G0 also has a lower level but lies further away.
    EXPECT_EQ(m_storage->FindParentGroup(deep), g1);
    EXPECT_EQ(m_storage->FindParentGroup(g1), g0);
    EXPECT_EQ(m_storage->FindParentGroup(g2), g1);
    EXPECT_EQ(m_storage->FindParentGroup(top), nullptr);
    EXPECT_EQ(m_storage->FindParentGroup(nullptr), nullptr);
    deep->m_dwID = 42;
    top->m_dwID = 42;
    // IDs need not be unique: of the two tasks with 42, the one earlier in the list is returned.
    EXPECT_EQ(m_storage->FindItemByID(42), deep);
    EXPECT_EQ(m_storage->FindItemByID(7), nullptr);
}

// The plan's archive.

namespace {

std::vector<BYTE> StorePlan(CDARAGanttItemStorageBase& storage)
{
    return Store([&storage](CArchive& ar) { storage.Serialize(ar); });
}

// Loads the bytes; false when the archive raised an exception.
bool LoadPlan(CDARAGanttItemStorageBase& storage, const std::vector<BYTE>& bytes)
{
    return LoadWith(bytes, [&storage](CArchive& ar) { storage.Serialize(ar); });
}

// Appends one task's fields in archive order, with the values FilledTask sets or leaves at their
// defaults. The last three numbers are the group flag, the level and the ID. Change both functions
// together, or PlanBytes fails.
Bytes& TaskBody(Bytes& b, const wchar_t* name, const COleDateTime& s, const COleDateTime& f)
{
    return b.str(name).date(s).date(f).f64(0.5).u32(7).u32(1).u32(0).u32(9).str(L"d").u32(0x0000FF).u32(0xFF000000)
        .u32(1).u32(2).u32(33);
}

CDARAGanttItem* FilledTask(const wchar_t* name, const COleDateTime& s, const COleDateTime& f)
{
    auto* t = new CDARAGanttItem;
    t->m_strName = name;
    t->m_dtStart = s;
    t->m_dtFinish = f;
    t->m_dProgress = 0.5;
    t->m_nValue2 = 7;
    t->m_bFlag2 = FALSE;
    t->m_nValue1 = 9;
    t->m_strDescription = L"d";
    t->m_clrPrimary = 0x0000FF;
    t->m_bGroup = TRUE;
    t->m_nLevel = 2;
    t->m_dwID = 33;
    t->m_bSelected = TRUE;  // not archived
    return t;
}

// Two tasks "A" and "B" followed by the given link records.
std::vector<BYTE> PlanWithLinks(const std::vector<std::vector<int>>& links)
{
    Bytes b;
    b.u32(2).newClass(1, "CDARAGanttItem");
    TaskBody(b, L"A", D(2024, 1, 1), D(2024, 1, 2));
    // MFC writes a class's name only with its first object. Later objects carry the tag 0x8000
    // combined with the class's index in the archive, here 1.
    b.u16(0x8001);
    TaskBody(b, L"B", D(2024, 1, 3), D(2024, 1, 4));
    // Each record holds four numbers, beginning with source index, target index and link type. A
    // -1 in a record becomes 0xFFFFFFFF in the bytes.
    b.u32(static_cast<DWORD>(links.size()));
    for (const auto& r : links)
        for (int v : r)
            b.u32(static_cast<DWORD>(v));
    return b.v;
}

}  // namespace

TEST_F(GanttStorage, EmptyPlanIsTwoZeros)
{
    // One zero is the task count and the other the link count; with no task written, no class name
    // appears either.
    EXPECT_EQ(StorePlan(*m_storage), Bytes().u32(0).u32(0).v);
}

TEST_F(GanttStorage, PlanBytes)
{
    auto* a = FilledTask(L"A", D(2024, 1, 1), D(2024, 1, 2));
    auto* b = FilledTask(L"B", D(2024, 1, 3), D(2024, 1, 4));
    m_storage->AddItem(a);
    m_storage->AddItem(b);
    m_storage->AddLink(b, a, DARA_GANTT_LINK_START_FINISH);
    Bytes expected;
    expected.u32(2).newClass(1, "CDARAGanttItem");
    TaskBody(expected, L"A", D(2024, 1, 1), D(2024, 1, 2));
    expected.u16(0x8001);
    TaskBody(expected, L"B", D(2024, 1, 3), D(2024, 1, 4));
    // One link: source index 1 (B), target index 0 (A), type 2 and a closing 0. Linking backwards
    // makes the two indices differ from list order, so exchanged ends would show.
    expected.u32(1).u32(1).u32(0).u32(2).u32(0);
    EXPECT_EQ(StorePlan(*m_storage), expected.v);
}

TEST_F(GanttStorage, LoadingReplacesThePlanAndNotifiesOnce)
{
    AddTasks(3);
    g_notes.clear();
    ASSERT_TRUE(LoadPlan(*m_storage, PlanWithLinks({{0, 1, 1, 0}})));
    // Only the old tasks are CountedItem objects. The archive creates plain CDARAGanttItem
    // objects, so the loaded ones never change this count.
    EXPECT_EQ(g_deleted, 3);
    ASSERT_EQ(m_storage->GetCount(), 2);
    CDARAGanttItem* a = m_storage->GetItem(0);
    EXPECT_EQ(a->m_strName, L"A");
    EXPECT_EQ(a->m_pStorage, m_storage);
    EXPECT_EQ(a->m_dtFinish, D(2024, 1, 2));
    EXPECT_EQ(a->m_nLevel, 2);
    EXPECT_EQ(a->m_dwID, 33u);
    EXPECT_EQ(a->m_clrComplete, DARA_GANTT_DEFAULT_COLOR);
    EXPECT_FALSE(a->m_bSelected);
    ASSERT_NE(m_storage->FindLink(a, m_storage->GetItem(1)), nullptr);
    EXPECT_EQ(m_storage->FindLink(a, m_storage->GetItem(1))->nType, 1);
    ASSERT_FALSE(g_notes.empty());
    // The closing change covers all loaded tasks with every mask bit set, and it comes after the
    // link notes, so the owner hears it once the links are in place.
    EXPECT_EQ(g_notes.back(), Changed(4, 0, 1, nullptr, 0xFFFFFFFF));
    EXPECT_EQ(g_notes[g_notes.size() - 2], LinkNote(VUZU_NM_GANTT_LINKADDED, a, m_storage->GetItem(1)));
}

TEST_F(GanttStorage, InvalidLinkRecordsAreSkipped)
{
    const struct {
        std::vector<std::vector<int>> records;
        // In order: a link to itself, a source of -1, indices beyond the two tasks, a reversed
        // duplicate, and a repeated pair with another type. A bad record costs only itself; valid
        // ones before or after it are kept.
        int links;
    } cases[] = {
        {{{0, 0, 3, 0}, {0, 1, 3, 0}}, 1},
        {{{-1, 1, 3, 0}, {1, 0, 3, 0}}, 1},
        {{{0, 2, 3, 0}, {2, 0, 3, 0}}, 0},
        {{{0, 1, 3, 5}, {1, 0, 3, 5}}, 1},
        {{{0, 1, 3, 0}, {0, 1, 0, 0}}, 1},
    };
    for (const auto& c : cases) {
        // The same storage is loaded again for each case, so the counts also show that earlier
        // tasks and links are replaced and not added to.
        ASSERT_TRUE(LoadPlan(*m_storage, PlanWithLinks(c.records)));
        EXPECT_EQ(m_storage->GetCount(), 2);
        EXPECT_EQ(m_storage->m_arrLinks.GetSize(), c.links) << c.records.size();
    }
}

TEST_F(GanttStorage, DamagedPlansLoadWhatIsThere)
{
    // Negative counts read nothing.
    EXPECT_TRUE(LoadPlan(*m_storage, Bytes().u32(0xFFFFFFFF).u32(0x80000000).v));
    EXPECT_EQ(m_storage->GetCount(), 0);
    // A count beyond the data stops at the end of the file, keeping the tasks read.
    std::vector<BYTE> bytes = PlanWithLinks({});
    // The task count comes first in little-endian order, so this turns 2 into 200.
    bytes[0] = 200;
    // Cuts off the link count. Left in place, its zero bytes could be read as null objects before
    // the data ran out.
    bytes.resize(bytes.size() - 4);
    EXPECT_FALSE(LoadPlan(*m_storage, bytes));
    EXPECT_EQ(m_storage->GetCount(), 2);
    // A task ending before it starts, or with a progress out of range, is mended.
    Bytes b;
    b.u32(1).newClass(1, "CDARAGanttItem");
    // The finish is a day before the start and the progress is 7.0, so loading has to apply the
    // same limits as the setters. The very last zero is the link count.
    b.str(L"X").date(D(2024, 2, 2)).date(D(2024, 2, 1)).f64(7.0).u32(0).u32(1).u32(1).u32(0).str(L"").u32(0).u32(0)
        .u32(0).u32(0).u32(0).u32(0);
    ASSERT_TRUE(LoadPlan(*m_storage, b.v));
    ASSERT_EQ(m_storage->GetCount(), 1);
    EXPECT_TRUE(m_storage->GetItem(0)->IsMilestone());
    EXPECT_EQ(m_storage->GetItem(0)->m_dProgress, 1.0);
}

TEST_F(GanttStorage, LinksOfDetachedTasksAreWrittenAndSkippedOnLoad)
{
    AddTasks(3);
    CDARAGanttItem* a = m_storage->GetItem(0);
    CDARAGanttItem* c = m_storage->GetItem(2);
    m_storage->AddLink(a, m_storage->GetItem(1));
    m_storage->AddLink(m_storage->GetItem(1), c);
    // Detaching leaves the link from the second task to c in the storage, so two links are written
    // but only one can be restored.
    m_storage->DetachItem(c);
    CDARAGanttItemStorage copy(nullptr);
    ASSERT_TRUE(LoadPlan(copy, StorePlan(*m_storage)));
    EXPECT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.m_arrLinks.GetSize(), 1);
    // Must come before the delete, or the storage would keep a link to a freed task.
    m_storage->RemoveItemLinks(c);
    delete c;

    // Every link is written, a detached end by the index -1 (skipped on loading).
    CDARAGanttItemStorage plan(nullptr);
    auto* x = FilledTask(L"A", D(2024, 1, 1), D(2024, 1, 2));
    auto* y = FilledTask(L"B", D(2024, 1, 3), D(2024, 1, 4));
    plan.AddItem(x);
    plan.AddItem(y);
    plan.AddLink(x, y, DARA_GANTT_LINK_START_FINISH);
    plan.DetachItem(y);
    Bytes expected;
    expected.u32(1).newClass(1, "CDARAGanttItem");
    TaskBody(expected, L"A", D(2024, 1, 1), D(2024, 1, 2));
    // The one link reads source 0, target -1 as 0xFFFFFFFF, type 2 and a closing 0.
    expected.u32(1).u32(0).u32(0xFFFFFFFF).u32(2).u32(0);
    EXPECT_EQ(StorePlan(plan), expected.v);
    plan.RemoveItemLinks(y);
    delete y;
}
