// Accelerator tables: key texts for menus, key lookups, installing a
// changed table without ever leaving a destroyed one in place.
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAOleFrames.h"
#include "officeui/toolbars/DARAKeyHelper.h"
#include "officeui/toolbars/DARAKeyboardManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs accelerator lookups and table changes against real accelerator tables held by frames or a
// document template. Each test builds a table, hands it to an owner, then asks the keyboard
// manager's static lookups or lets a manager object replace it. The lookups work from cached
// copies that outlast a single test, so tests that look keys up in an installed table finish by
// destroying what remains of it, clearing the handle and freeing the caches.
class Frame : public CFrameWnd {
public:
    Frame() { Create(nullptr, L"keys", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)); }
    // The window must go while the object is still a Frame, so that the empty PostNcDestroy below
    // is the one called.
    ~Frame() override
    {
        if (GetSafeHwnd())
            DestroyWindow();
    }

protected:
    // CFrameWnd's version deletes the object, which would be fatal for these frames on the stack.
    void PostNcDestroy() override {}
};

// The caller owns the returned handle. Entry order is kept, which matters where a command has
// several keys.
HACCEL Table(std::initializer_list<ACCEL> entries)
{
    // The API takes a non-const pointer, while an initializer list gives only const entries.
    std::vector<ACCEL> list(entries);
    return ::CreateAcceleratorTableW(list.data(), static_cast<int>(list.size()));
}

BOOL IsLiveTable(HACCEL table)
{
    // With no buffer the call returns the number of entries; a destroyed handle gives 0.
    return table && ::CopyAcceleratorTableW(table, nullptr, 0) > 0;
}

// Expected texts come from the same formatter, so the tests check which entry was picked and not
// how a key is spelled.
CString KeyText(BYTE flags, WORD key)
{
    ACCEL accel{flags, key, 0};
    CString text;
    CDARAKeyHelper(&accel).Format(text);
    return text;
}

TEST(KeyboardManager, FirstEntryOfACommandGivesTheText)
{
    Frame frame;
    // Command 10 has two keys, and Ctrl+S must win over F2 because it stands first. The later
    // lookup of 0x1000A finds it too, since its low 16 bits are 0x000A, which is 10.
    frame.m_hAccelTable = Table({{FVIRTKEY | FCONTROL, 'S', 10}, {FVIRTKEY, VK_F2, 10}, {FVIRTKEY, VK_F3, 11}});
    CString text = L"stale";
    EXPECT_TRUE(CDARAKeyboardManager::FindDefaultAccelerator(10, text, &frame, TRUE));
    EXPECT_EQ(text, KeyText(FVIRTKEY | FCONTROL, 'S'));
    EXPECT_TRUE(CDARAKeyboardManager::FindDefaultAccelerator(11, text, &frame, TRUE));
    EXPECT_EQ(text, KeyText(FVIRTKEY, VK_F3));
    // The text still holds the F3 answer here, so a miss has to empty it.
    EXPECT_FALSE(CDARAKeyboardManager::FindDefaultAccelerator(12, text, &frame, TRUE));
    EXPECT_TRUE(text.IsEmpty());
    // Command ids compare as 16 bits.
    EXPECT_TRUE(CDARAKeyboardManager::FindDefaultAccelerator(0x1000A, text, &frame, TRUE));
    ::DestroyAcceleratorTable(frame.m_hAccelTable);
    frame.m_hAccelTable = nullptr;
    CDARAKeyboardManager::FreeAcceleratorCaches();
}

TEST(KeyboardManager, NoTableNoAnswer)
{
    Frame frame;
    CString text = L"stale";
    EXPECT_FALSE(CDARAKeyboardManager::FindDefaultAccelerator(10, text, &frame, TRUE));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_FALSE(CDARAKeyboardManager::IsKeyInAccelerators('S', FVIRTKEY, &frame, TRUE));
    // A null frame counts as having no table.
    EXPECT_FALSE(CDARAKeyboardManager::FindDefaultAccelerator(10, text, nullptr, TRUE));
}

TEST(KeyboardManager, KeyLookupComparesTheWholeFlagByte)
{
    Frame frame;
    frame.m_hAccelTable = Table({{FVIRTKEY | FCONTROL, 'S', 10}});
    EXPECT_TRUE(CDARAKeyboardManager::IsKeyInAccelerators('S', FVIRTKEY | FCONTROL, &frame, FALSE));
    // Ctrl with a virtual key is 0x09; FNOINVERT makes it 0x0B. That flag has no part in which key
    // is pressed, yet the lookup must fail.
    EXPECT_FALSE(CDARAKeyboardManager::IsKeyInAccelerators('S', FVIRTKEY | FCONTROL | FNOINVERT, &frame, FALSE));
    EXPECT_FALSE(CDARAKeyboardManager::IsKeyInAccelerators('T', FVIRTKEY | FCONTROL, &frame, FALSE));
    ::DestroyAcceleratorTable(frame.m_hAccelTable);
    frame.m_hAccelTable = nullptr;
    CDARAKeyboardManager::FreeAcceleratorCaches();
}

TEST(KeyboardManager, EachCacheCopiesItsTableOnce)
{
    Frame one, two;
    one.m_hAccelTable = Table({{FVIRTKEY, VK_F5, 1}});
    two.m_hAccelTable = Table({{FVIRTKEY, VK_F6, 2}});
    // Empty caches make the first lookup in each frame copy its table.
    CDARAKeyboardManager::FreeAcceleratorCaches();
    const int before = CDARAKeyboardManager::GetCacheRefreshCount();
    CString text;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(CDARAKeyboardManager::FindDefaultAccelerator(1, text, &one, TRUE));
        // The differing last argument sends the two frames to separate caches. Six alternating
        // lookups then cost two copies; a single cache holding one table would be refilled at
        // every turn.
        EXPECT_TRUE(CDARAKeyboardManager::FindDefaultAccelerator(2, text, &two, FALSE));
    }
    EXPECT_EQ(CDARAKeyboardManager::GetCacheRefreshCount() - before, 2);
    ::DestroyAcceleratorTable(one.m_hAccelTable);
    ::DestroyAcceleratorTable(two.m_hAccelTable);
    one.m_hAccelTable = two.m_hAccelTable = nullptr;
    CDARAKeyboardManager::FreeAcceleratorCaches();
}

TEST(KeyboardManager, FrameWithoutTableKeepsTheNewOne)
{
    CDARAKeyboardManager manager;
    Frame frame;
    ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'N', 20}};
    ASSERT_TRUE(manager.UpdateAcceleratorTable(nullptr, entries, 1, &frame));
    // Installed, and alive: no destroyed table stays in place.
    EXPECT_TRUE(IsLiveTable(frame.m_hAccelTable));
    CString text;
    // This also fills the cache, so the later miss for command 20 shows that the replacement
    // dropped the cached copy.
    EXPECT_TRUE(CDARAKeyboardManager::FindDefaultAccelerator(20, text, &frame, TRUE));

    // Replacing it destroys the old one and the cache forgets it.
    const HACCEL old = frame.m_hAccelTable;
    ACCEL other[] = {{FVIRTKEY, VK_F9, 21}};
    ASSERT_TRUE(manager.UpdateAcceleratorTable(nullptr, other, 1, &frame));
    EXPECT_FALSE(IsLiveTable(old));
    EXPECT_TRUE(IsLiveTable(frame.m_hAccelTable));
    EXPECT_FALSE(CDARAKeyboardManager::FindDefaultAccelerator(20, text, &frame, TRUE));
    EXPECT_TRUE(CDARAKeyboardManager::FindDefaultAccelerator(21, text, &frame, TRUE));

    // Its last key removed, the frame has no table left: the old one is
    // destroyed and the cache forgets it.
    const HACCEL last = frame.m_hAccelTable;
    ASSERT_TRUE(manager.UpdateAcceleratorTable(nullptr, nullptr, 0, &frame));
    EXPECT_EQ(frame.m_hAccelTable, nullptr);
    EXPECT_FALSE(IsLiveTable(last));
    EXPECT_FALSE(CDARAKeyboardManager::FindDefaultAccelerator(21, text, &frame, TRUE));
    // No table is left to destroy, as the manager destroyed both of those it had installed.
    CDARAKeyboardManager::FreeAcceleratorCaches();
}

TEST(KeyboardManager, NoTargetInstallsNothing)
{
    CDARAKeyboardManager manager;
    EXPECT_EQ(CDARAKeyboardManager::GetInstance(), &manager);
    ACCEL entries[] = {{FVIRTKEY, VK_F9, 21}};
    // The test program has no main window.
    EXPECT_FALSE(manager.UpdateAcceleratorTable(nullptr, entries, 1, nullptr));
    // An empty list succeeds when a frame is given, but without a target it fails as well.
    EXPECT_FALSE(manager.UpdateAcceleratorTable(nullptr, entries, 0, nullptr));
}

TEST(KeyboardManager, TemplateFramesFollowUnlessTheyHaveTheirOwn)
{
    CDARAKeyboardManager manager;
    CMultiDocTemplate docTemplate(1, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CView));
    // The template is on the stack, so MFC must not delete it.
    docTemplate.m_bAutoDelete = FALSE;
    docTemplate.m_hAccelTable = Table({{FVIRTKEY, VK_F1, 1}});
    const HACCEL old = docTemplate.m_hAccelTable;
    ACCEL entries[] = {{FVIRTKEY, VK_F4, 4}};
    ASSERT_TRUE(manager.UpdateAcceleratorTable(&docTemplate, entries, 1, nullptr));
    EXPECT_NE(docTemplate.m_hAccelTable, old);
    EXPECT_TRUE(IsLiveTable(docTemplate.m_hAccelTable));
    EXPECT_FALSE(IsLiveTable(old));
    ::DestroyAcceleratorTable(docTemplate.m_hAccelTable);
    docTemplate.m_hAccelTable = nullptr;
}

TEST(KeyboardManager, ResetReloadsTheMainFramesOwnKeys)
{
    constexpr UINT kFrameResource = 0x7A10, kCommand = 0x7A11;
    CDARAKeyboardManager manager;
    // Neither frame gets a window; the reset and the lookups need only the objects.
    auto inPlace = std::make_unique<CDARAOleIPFrameWnd>();
    auto sdi = std::make_unique<CDARAFrameWnd>();
    CFrameWnd* const mains[] = {sdi.get(), inPlace.get()};
    // The main window is the application's.
    std::unique_ptr<CWinApp> app;
    // MFC allows one application object, so one is made only if the program has none. It has to
    // exist before AfxGetThread is asked.
    if (!AfxGetApp())
        app = std::make_unique<CWinApp>(L"keys");
    CWinThread* thread = AfxGetThread();
    ASSERT_NE(thread, nullptr);
    CWnd* const savedMain = thread->m_pMainWnd;
    for (CFrameWnd* main : mains) {
        SCOPED_TRACE(main->GetRuntimeClass()->m_lpszClassName);
        if (auto* frame = DYNAMIC_DOWNCAST(CDARAFrameWnd, main))
            frame->GetFrameImpl().m_nIDDefaultResource = kFrameResource;
        else
            static_cast<CDARAOleIPFrameWnd*>(main)->GetFrameImpl().m_nIDDefaultResource = kFrameResource;
        main->m_hAccelTable = Table({{FVIRTKEY, VK_F9, 21}});  // the user's keys
        // The reset finds its frame through the thread's main window, which is swapped in for this
        // one call and put back before the checks.
        thread->m_pMainWnd = main;
        EXPECT_TRUE(manager.RestoreDefaultAccelerators());
        thread->m_pMainWnd = savedMain;
        CString text;
        EXPECT_TRUE(CDARAKeyboardManager::FindDefaultAccelerator(kCommand, text, main, TRUE));
        // Ctrl+F7 must come from the frame's default resource, as the table set above held only
        // F9.
        EXPECT_EQ(text, KeyText(FVIRTKEY | FCONTROL, VK_F7));
        EXPECT_FALSE(CDARAKeyboardManager::FindDefaultAccelerator(21, text, main, TRUE));
        ::DestroyAcceleratorTable(main->m_hAccelTable);
        main->m_hAccelTable = nullptr;
        CDARAKeyboardManager::FreeAcceleratorCaches();
    }
}

TEST(KeyboardManager, MnemonicCharacters)
{
    struct Case {
        UINT key;
        UINT upper;
    };
    // VK_NUMPAD5 is 0x65, also the character code of 'e', so taking the key for a character would
    // give 'E' instead of '5'.
    const Case cases[] = {
        {'Q', 'Q'},
        {VK_NUMPAD5, L'5'},  // through the layout, not 0x65
        {VK_NUMPAD0, L'0'},
        {L'1', L'1'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDARAKeyboardManager::TranslateCharToUpper(c.key), c.upper) << c.key;
    EXPECT_TRUE(CDARAKeyboardManager::IsKeyPrintable('A'));
    // VK_F5 is 0x74, the code of 't', so this fails if key codes are judged as characters.
    EXPECT_FALSE(CDARAKeyboardManager::IsKeyPrintable(VK_F5));
}

}  // namespace
