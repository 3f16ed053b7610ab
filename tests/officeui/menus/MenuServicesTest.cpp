// Usage statistics and their "recently used" rule, tear-off ids, menu sounds.
#include "officeui/toolbars/DARACommandUsage.h"
#include "officeui/toolbars/DARAMenuSounds.h"
#include "officeui/toolbars/DARATearOffMenuManager.h"
#include "officeui/toolbars/DARAToolBar.h"
#include "officeui/toolbars/DARAUserTools.h"

#include "tests/uisupport/UiHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

void UseCommand(CDARACommandUsageStatistics& usage, UINT id, int times)
{
    for (int i = 0; i < times; ++i)
        usage.AddCommand(id);
}

// Each case fills the statistics up to exactly 100 uses, so a command's count is also its
// percentage: 5 of 100 is not yet frequent, 6 of 100 is.
TEST(CommandUsage, FrequentMeansMoreThanTheThreshold)
{
    struct Case {
        int uses;  // of 100
        BOOL frequent;
    };
    const Case cases[] = {{5, FALSE}, {6, TRUE}, {0, FALSE}, {100, TRUE}};
    for (const Case& c : cases) {
        CDARACommandUsageStatistics usage;
        UseCommand(usage, 100, c.uses);
        UseCommand(usage, 200, 100 - c.uses);
        ASSERT_EQ(usage.GetTotal(), 100u);
        EXPECT_EQ(usage.IsFrequentlyUsed(100), c.frequent) << c.uses;
    }
    // With a threshold of 0 a single use is enough, however small its share: 1 of 1001 is about
    // 0.1 percent, which must not be rounded down to 0. A command that was never used still does
    // not qualify. The threshold is static, so it is set back to 5 at the end.
    CDARACommandUsageStatistics::s_nFrequencyPercent = 0;
    CDARACommandUsageStatistics once;
    UseCommand(once, 300, 1);
    UseCommand(once, 200, 1000);
    EXPECT_TRUE(once.IsFrequentlyUsed(300));
    EXPECT_FALSE(once.IsFrequentlyUsed(400));
    CDARACommandUsageStatistics::s_nFrequencyPercent = 5;
}

TEST(CommandUsage, CommandsThatSayNothingAreNotCounted)
{
    CDARAToolBar::SetBasicCommands({0x8001});
    // Holds both ends of the ignored ranges 0xE110 to 0xE11F and 0xE210 to 0xE21F, samples from
    // 0xF000 to 0xF1EF, the start of the range at 0xFF00, the two "no command" values 0 and -1,
    // and the basic command set above.
    const UINT ignored[] = {0, static_cast<UINT>(-1), 0xE110, 0xE11F, 0xE210, 0xE21F, 0xF000, 0xF060, 0xF1EF, 0xFF00, 0x8001};
    CDARACommandUsageStatistics usage;
    for (UINT id : ignored)
        usage.AddCommand(id);
    EXPECT_EQ(usage.GetTotal(), 0u);
    // 0x8002 is in none of the ignored ranges, so only the customizing flag can keep it out of the
    // total. The flag is global and has to be cleared before the ids below are added.
    CDARAToolBar::s_bCustomizing = TRUE;
    usage.AddCommand(0x8002);
    CDARAToolBar::s_bCustomizing = FALSE;
    EXPECT_EQ(usage.GetTotal(), 0u);
    // Just outside the ranges counts.
    for (UINT id : {0xE120u, 0xF1F0u, 0xFEFFu})
        usage.AddCommand(id);
    EXPECT_EQ(usage.GetTotal(), 3u);
    usage.Reset();
    EXPECT_EQ(usage.GetTotal(), 0u);
    EXPECT_FALSE(usage.IsFrequentlyUsed(0xE120));
    CDARAToolBar::SetBasicCommands({});
}

TEST(CommandUsage, ArchiveIsTotalThenTheMap)
{
    CDARACommandUsageStatistics usage;
    UseCommand(usage, 100, 2);
    UseCommand(usage, 200, 1);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        usage.Serialize(ar);
        // Closing flushes the archive's buffer into the file, so the length checked below is
        // complete.
        ar.Close();
    }
    // Little-endian layout: a 4-byte total (3), a 2-byte number of pairs (2), then a 4-byte id and
    // a 4-byte count for each pair: 100 used twice, 200 used once. That makes 4 + 2 + 2 * 8 = 22
    // bytes.
    const BYTE golden[] = {3, 0, 0, 0, 2, 0, 100, 0, 0, 0, 2, 0, 0, 0, 200, 0, 0, 0, 1, 0, 0, 0};
    ASSERT_EQ(file.GetLength(), sizeof(golden));
    std::vector<BYTE> bytes(sizeof(golden));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    EXPECT_EQ(0, memcmp(bytes.data(), golden, sizeof(golden)));

    // Loading replaces what was counted.
    CDARACommandUsageStatistics loaded;
    UseCommand(loaded, 300, 7);
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
    }
    EXPECT_EQ(loaded.GetTotal(), 3u);
    EXPECT_EQ(loaded.GetCount(100), 2u);
    EXPECT_EQ(loaded.GetCount(200), 1u);
    EXPECT_EQ(loaded.GetCount(300), 0u);
}

TEST(CommandUsage, TruncatedArchiveKeepsTheCounts)
{
    CDARACommandUsageStatistics usage;
    UseCommand(usage, 100, 4);
    // The data announces a total of 9 and two pairs, but ends right after the first id, before its
    // count.
    const BYTE cut[] = {9, 0, 0, 0, 2, 0, 100, 0, 0, 0};  // the second pair is missing
    CMemFile file;
    file.Write(cut, sizeof(cut));
    file.SeekToBegin();
    try {
        CArchive ar(&file, CArchive::load);
        usage.Serialize(ar);
        ADD_FAILURE() << "a short archive must raise";
    } catch (CException* e) {
        // MFC throws its exceptions by pointer, and the handler that ends one has to release it
        // with Delete.
        e->Delete();
    }
    // The total is still 4 although a 9 could already be read from the archive, so loading must
    // not touch the object until the whole map has arrived.
    EXPECT_EQ(usage.GetTotal(), 4u);
    EXPECT_EQ(usage.GetCount(100), 4u);
}

TEST(CommandUsage, RecentlyUsedRule)
{
    // These are the toolbar's shared statistics, not a local object, so the test empties them
    // before and after its work.
    CDARACommandUsageStatistics& usage = CDARAToolBar::GetCommandUsage();
    usage.Reset();
    // Without basic commands personalised menus hide nothing.
    CDARAToolBar::SetBasicCommands({});
    EXPECT_FALSE(CDARAToolBar::IsCommandRarelyUsed(0x8100));
    CDARAToolBar::SetBasicCommands({0x8001});
    // Ten uses of one command give it the whole share, far above the threshold. The total of 10
    // also matters for the minimum checked further down.
    for (int i = 0; i < 10; ++i)
        CDARAToolBar::AddCommandUsage(0x8200);
    struct Case {
        UINT id;
        BOOL rare;
    };
    const Case cases[] = {
        {0x8100, TRUE},   // never used
        {0x8200, FALSE},  // used often
        {0x8001, FALSE},  // basic
        {0xE112, FALSE},  // recent file
        {0xF060, FALSE},  // system
        {static_cast<UINT>(-1), FALSE},
        {0, FALSE},       // no command
        {0xFF05, FALSE},  // a window of the window list
        {0xE215, FALSE},  // an object verb
        {17020, FALSE},   // the task pane's Back
        {17021, FALSE},   // and Forward
        {17024, FALSE},   // and its pages menu
        {0x8300, FALSE},  // the user tools' placeholder
        {0x8301, TRUE},   // a tool itself is counted as any command
    };
    // 0x8300 is the placeholder and 0x8301 to 0x8305 are the tools. The manager lives on the
    // stack, so the global pointer to it is cleared right after the loop.
    CDARAUserToolsManager tools(0x8300, 0x8301, 0x8305);
    DARASetUserToolsManager(&tools);
    for (const Case& c : cases)
        EXPECT_EQ(CDARAToolBar::IsCommandRarelyUsed(c.id), c.rare) << std::hex << c.id;
    DARASetUserToolsManager(nullptr);
    // Not enough recorded yet: nothing is rare.
    CDARACommandUsageStatistics::s_nMinUsageTotal = 11;
    EXPECT_FALSE(CDARAToolBar::IsCommandRarelyUsed(0x8100));
    CDARACommandUsageStatistics::s_nMinUsageTotal = 0;
    // The minimum is back at 0 here, so it is the customizing flag alone that stops 0x8100 from
    // being rare.
    CDARAToolBar::s_bCustomizing = TRUE;
    EXPECT_FALSE(CDARAToolBar::IsCommandRarelyUsed(0x8100));
    CDARAToolBar::s_bCustomizing = FALSE;
    CDARAToolBar::SetBasicCommands({});
    usage.Reset();
}

// ---- tear-off ids ----

HMENU MarkedMenu(int marked)
{
    // Gives a menu of popups named &Menu0, &Menu1 and so on, each with one item and each marked
    // with MF_MENUBARBREAK. Destroying the returned menu destroys its popups too.
    HMENU menu = ::CreateMenu();
    for (int i = 0; i < marked; ++i) {
        HMENU sub = ::CreatePopupMenu();
        ::AppendMenuW(sub, MF_STRING, 100 + i, L"item");
        CString text;
        text.Format(L"&Menu%d", i);
        ::AppendMenuW(menu, MF_POPUP | MF_MENUBARBREAK, reinterpret_cast<UINT_PTR>(sub), text);
    }
    return menu;
}

CString ItemText(HMENU menu, int position)
{
    wchar_t text[257] = {};
    ::GetMenuStringW(menu, position, text, 256, MF_BYPOSITION);
    return text;
}

TEST(TearOffIds, MarkedPopupsTakeIdsWhileTheRangeLasts)
{
    // The range 500 to 502 holds three ids for four marked popups: the first three get one each,
    // the fourth keeps its plain text, and no id is left free.
    CDARATearOffMenuManager manager(500, 502);
    HMENU menu = MarkedMenu(4);
    manager.SetupTearOffMenus(menu);
    for (int i = 0; i < 3; ++i) {
        CString text = ItemText(menu, i);
        // ParseTearOffId also strips the tag from the string passed in, which is why the same
        // variable is compared with the plain name afterwards.
        EXPECT_EQ(CDARATearOffMenuManager::ParseTearOffId(text), 500u + i);
        CString expected;
        expected.Format(L"&Menu%d", i);
        EXPECT_EQ(text, expected);
        EXPECT_NE(::GetSubMenu(menu, i), nullptr);  // still a popup
    }
    EXPECT_EQ(ItemText(menu, 3), L"&Menu3");
    EXPECT_EQ(manager.GetFreeTearOffId(), 0u);

    // A second setup takes nothing new.
    manager.ReleaseIds(nullptr);
    // With every id in use the second setup has none to give to the fourth popup, so its text
    // still parses to 0.
    for (UINT id = 500; id <= 502; ++id)
        manager.SetInUse(id, TRUE);
    manager.SetupTearOffMenus(menu);
    CString text = ItemText(menu, 3);
    EXPECT_EQ(CDARATearOffMenuManager::ParseTearOffId(text), 0u);

    // Releasing the menu's ids frees them for others.
    manager.ReleaseIds(menu);
    EXPECT_EQ(manager.GetFreeTearOffId(), 500u);
    ::DestroyMenu(menu);
}

TEST(TearOffIds, ParsingTheTag)
{
    struct Case {
        const wchar_t* text;
        UINT id;
        const wchar_t* rest;
    };
    // A tag is the id in decimal between two \x01 characters, placed before the item's text. Text
    // without a tag gives 0 and stays as it is. The literals are split after \x01 because a hex
    // escape would otherwise swallow the digits that follow.
    const Case cases[] = {
        {L"\x01" L"1234\x01&Edit", 1234, L"&Edit"},
        {L"&Edit", 0, L"&Edit"},
        {L"", 0, L""},
        {L"\x01" L"7\x01", 7, L""},
    };
    for (const Case& c : cases) {
        CString text = c.text;
        EXPECT_EQ(CDARATearOffMenuManager::ParseTearOffId(text), c.id);
        EXPECT_EQ(text, c.rest);
    }
    // Building is the reverse of parsing: 42 and &View give the same form as the tagged cases
    // above.
    CString built = L"&View";
    CDARATearOffMenuManager::BuildTearOffText(42, built);
    EXPECT_EQ(built, L"\x01" L"42\x01&View");
}

TEST(TearOffIds, UseCountsNeverGoBelowZero)
{
    CDARATearOffMenuManager manager(10, 11);
    // Uses are counted, not just flagged: two claims and one release leave 1, the second release
    // gives 0, and the third leaves it at 0.
    manager.SetInUse(10, TRUE);
    manager.SetInUse(10, TRUE);
    manager.SetInUse(10, FALSE);
    EXPECT_EQ(manager.GetUseCount(10), 1);
    manager.SetInUse(10, FALSE);
    manager.SetInUse(10, FALSE);
    EXPECT_EQ(manager.GetUseCount(10), 0);
    manager.SetInUse(99, TRUE);  // outside: ignored
    EXPECT_EQ(manager.GetUseCount(99), 0);
    // A range that starts at 0 offers no id, since 0 is the answer for "none free". A range whose
    // end lies before its start offers none either.
    CDARATearOffMenuManager empty(0, 5);
    EXPECT_EQ(empty.GetFreeTearOffId(), 0u);
    CDARATearOffMenuManager reversed(9, 3);
    EXPECT_EQ(reversed.GetFreeTearOffId(), 0u);
}

// ---- menu sounds ----

std::atomic<int> g_played{0};
// 1 after the MenuCommand alias, 2 after any other, 0 when nothing has played. Like its neighbours
// it is atomic because the worker thread writes it while the test thread reads it.
std::atomic<int> g_lastSound{0};
std::atomic<int> g_starts{0};
// Starts as the value GetThreadPriority returns on failure, so a real priority shows that the
// worker recorded one.
std::atomic<int> g_workerPriority{THREAD_PRIORITY_ERROR_RETURN};

std::atomic<int> g_purges{0};
// While set, a sound "plays" until it is cleared.
std::atomic<bool> g_holdSound{false};
// Tells the test that the worker is inside a sound, so that a further request is sure to arrive
// while it is busy.
std::atomic<bool> g_soundPlaying{false};

// Takes the place of the function that plays a sound and runs on the worker thread. A null alias
// is counted as a purge, not as a sound.
BOOL RecordSound(LPCWSTR alias, DWORD)
{
    if (!alias) {
        ++g_purges;
        return TRUE;
    }
    g_soundPlaying = true;
    const DWORD start = ::GetTickCount();
    // The wait has a limit so that a test which fails before clearing g_holdSound cannot hold the
    // worker for good.
    while (g_holdSound && ::GetTickCount() - start < uitest::ScaledWait(5000))
        ::Sleep(1);
    g_soundPlaying = false;
    // Priority and kind are stored before g_played goes up. The tests wait for g_played and then
    // read the other two, so the count has to change last.
    g_workerPriority = ::GetThreadPriority(::GetCurrentThread());
    g_lastSound = wcscmp(alias, L"MenuCommand") == 0 ? 1 : 2;
    ++g_played;
    return TRUE;
}

// Reports a failed start with 0 and counts the attempt.
uintptr_t FailStart(void (*)(void*))
{
    ++g_starts;
    return 0;
}

// Has to be set before StartGivingAnotherHandle or CountingStart is installed, as both call
// through it.
uintptr_t (*g_realStart)(void (*)(void*)) = nullptr;
HANDLE g_otherThread = nullptr;

// Starts the worker as the library does but hands back another thread's
// handle: _beginthread's own may be closed, and its value taken by another
// object, before the caller gets to use it.
uintptr_t StartGivingAnotherHandle(void (*pfnWorker)(void*))
{
    const uintptr_t thread = g_realStart(pfnWorker);
    // Only a successful start has its handle replaced; the failure values 0 and -1 are passed on
    // unchanged.
    return thread != 0 && thread != static_cast<uintptr_t>(-1) ? reinterpret_cast<uintptr_t>(g_otherThread) : thread;
}

// Wraps each sound test. The constructor stops any worker before it zeroes the counters, so a late
// sound cannot add to them, and then installs RecordSound. The destructor stops the test's own
// worker before it puts the start function back.
struct SoundSeams {
    SoundSeams()
    {
        CDARAMenuSounds::StopAndWait(uitest::ScaledWait(5000));
        g_played = 0;
        g_lastSound = 0;
        g_starts = 0;
        g_purges = 0;
        g_holdSound = false;
        CDARAMenuSounds::s_pfnPlaySound = RecordSound;
    }
    ~SoundSeams()
    {
        CDARAMenuSounds::StopAndWait(uitest::ScaledWait(5000));
        CDARAMenuSounds::s_pfnStartThread = s_start;
    }
    // This initializer runs before the constructor's body, so it holds the start function as it
    // was before the test replaced it.
    uintptr_t (*s_start)(void (*)(void*)) = CDARAMenuSounds::s_pfnStartThread;
};

TEST(MenuSounds, FirstRequestStartsTheWorkerAndPlays)
{
    SoundSeams seams;
    CDARAMenuSounds::PlayMenuSound(CDARAMenuSounds::kPopup);
    EXPECT_TRUE(CDARAMenuSounds::HasWorker());
    ASSERT_TRUE(uitest::PumpUntil([] { return g_played.load() == 1; }, 5000));
    EXPECT_EQ(g_lastSound.load(), 2);
    CDARAMenuSounds::PlayMenuSound(CDARAMenuSounds::kCommand);
    ASSERT_TRUE(uitest::PumpUntil([] { return g_played.load() == 2; }, 5000));
    EXPECT_EQ(g_lastSound.load(), 1);
    ASSERT_TRUE(uitest::PumpUntil([] { return CDARAMenuSounds::GetRequest() == 0; }, 5000));
}

TEST(MenuSounds, WorkerLowersItsOwnPriorityAndLeavesTheStartedHandleAlone)
{
    SoundSeams seams;
    // A suspended thread stays alive at normal priority, so its handle remains valid and any
    // priority change made through it would show.
    HANDLE other = ::CreateThread(nullptr, 0, [](LPVOID) -> DWORD { return 0; }, nullptr, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(other, nullptr);
    g_otherThread = other;
    g_realStart = seams.s_start;
    g_workerPriority = THREAD_PRIORITY_ERROR_RETURN;
    CDARAMenuSounds::s_pfnStartThread = StartGivingAnotherHandle;
    CDARAMenuSounds::PlayMenuSound(CDARAMenuSounds::kPopup);
    // A check that does not end the test, so that the suspended thread is still resumed and its
    // handle closed after a failure.
    EXPECT_TRUE(uitest::PumpUntil([] { return g_played.load() == 1; }, 5000));
    // The worker runs below normal while the thread behind the returned handle keeps its priority,
    // so the worker has to lower its own from inside.
    EXPECT_EQ(g_workerPriority.load(), THREAD_PRIORITY_BELOW_NORMAL);
    EXPECT_EQ(::GetThreadPriority(other), THREAD_PRIORITY_NORMAL);
    ::ResumeThread(other);
    EXPECT_EQ(::WaitForSingleObject(other, uitest::ScaledWait(5000)), WAIT_OBJECT_0);
    ::CloseHandle(other);
}

uintptr_t CountingStart(void (*pfnWorker)(void*))
{
    ++g_starts;
    return g_realStart(pfnWorker);
}

TEST(MenuSounds, ARequestMadeWhileASoundPlaysIsDropped)
{
    SoundSeams seams;
    // Set before the first request; otherwise that sound could end before the second request is
    // made.
    g_holdSound = true;
    CDARAMenuSounds::PlayMenuSound(CDARAMenuSounds::kPopup);
    ASSERT_TRUE(uitest::PumpUntil([] { return g_soundPlaying.load(); }, 5000));
    CDARAMenuSounds::PlayMenuSound(CDARAMenuSounds::kCommand);
    g_holdSound = false;
    // Once the request is back at 0 the worker has nothing left to do. One sound played, of kind
    // 2, shows that the popup sound ran and the command request was dropped.
    ASSERT_TRUE(uitest::PumpUntil([] { return CDARAMenuSounds::GetRequest() == 0; }, 5000));
    EXPECT_EQ(g_played.load(), 1);
    EXPECT_EQ(g_lastSound.load(), 2);
}

TEST(MenuSounds, AfterAStopTheWorkerIsGoneForGood)
{
    SoundSeams seams;
    g_realStart = seams.s_start;
    CDARAMenuSounds::s_pfnStartThread = CountingStart;
    CDARAMenuSounds::PlayMenuSound(CDARAMenuSounds::kPopup);
    ASSERT_TRUE(uitest::PumpUntil([] { return g_played.load() == 1; }, 5000));
    // HasWorker turns false at once, while the purge comes later from the worker, so the test has
    // to wait for it.
    CDARAMenuSounds::PlayMenuSound(CDARAMenuSounds::kStop);
    EXPECT_FALSE(CDARAMenuSounds::HasWorker());
    ASSERT_TRUE(uitest::PumpUntil([] { return g_purges.load() == 1; }, 5000));
    // The request is kept but no worker starts to play it.
    CDARAMenuSounds::PlayMenuSound(CDARAMenuSounds::kCommand);
    // Still the one start from the first request. The command request stays at 1 and g_played does
    // not move.
    EXPECT_EQ(g_starts.load(), 1);
    EXPECT_EQ(CDARAMenuSounds::GetRequest(), 1);
    EXPECT_EQ(g_played.load(), 1);
}

TEST(MenuSounds, StopBeforeAnySoundStartsNothing)
{
    SoundSeams seams;
    CDARAMenuSounds::s_pfnStartThread = FailStart;
    // With no worker running, a stop must not start one just to end it: FailStart would have
    // counted the attempt.
    CDARAMenuSounds::PlayMenuSound(CDARAMenuSounds::kStop);
    EXPECT_EQ(g_starts.load(), 0);
    EXPECT_EQ(CDARAMenuSounds::GetRequest(), -2);
}

TEST(MenuSounds, FailedStartIsRetriedByTheNextRequest)
{
    SoundSeams seams;
    CDARAMenuSounds::s_pfnStartThread = FailStart;
    CDARAMenuSounds::PlayMenuSound(CDARAMenuSounds::kPopup);
    EXPECT_FALSE(CDARAMenuSounds::HasWorker());
    EXPECT_EQ(CDARAMenuSounds::GetRequest(), -2);
    CDARAMenuSounds::PlayMenuSound(CDARAMenuSounds::kCommand);
    // One attempt for each request: a failed start leaves no worker behind, so the next request
    // tries again.
    EXPECT_EQ(g_starts.load(), 2);
    EXPECT_EQ(g_played.load(), 0);
}

}  // namespace

// ---- command images in menus ----

#include "officeui/toolbars/DARACommandImageMap.h"

namespace {

TEST(CommandImageMap, MenuImageModes)
{
    CDARACommandImageMap map;
    // Set twice on purpose: the list below must hold 70 only once.
    map.SetMenuImageMode(70, FALSE, -1);
    map.SetMenuImageMode(70, FALSE, -1);
    EXPECT_EQ(map.GetMenuTextOnly(), std::vector<UINT>{70});
    // An image again: off the text-only list, with the menu's user image.
    map.SetMenuImageMode(70, TRUE, 3);
    EXPECT_FALSE(map.IsMenuTextOnly(70));
    EXPECT_EQ(map.GetMenuUserImage(70), 3);
    // An image index of -1 removes the user image, yet 70 stays off the text-only list because the
    // mode is still TRUE.
    map.SetMenuImageMode(70, TRUE, -1);
    EXPECT_EQ(map.GetMenuUserImage(70), -1);
    // Text only drops the menu's user image.
    map.SetMenuImageMode(71, TRUE, 5);
    map.SetMenuImageMode(71, FALSE, -1);
    EXPECT_EQ(map.GetMenuUserImage(71), -1);
    EXPECT_TRUE(map.IsMenuTextOnly(71));
    // Gives the map an ordinary image besides the text-only entry for 71, so RemoveAll has both
    // kinds to clear. GetImage answers -1 when there is none.
    map.SetImage(72, 4, FALSE);
    map.RemoveAll();
    EXPECT_TRUE(map.GetMenuTextOnly().empty());
    EXPECT_EQ(map.GetImage(72, FALSE), -1);
}

}  // namespace
