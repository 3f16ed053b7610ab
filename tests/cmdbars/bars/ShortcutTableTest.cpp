// Accelerators: shortcut texts with the built-in key names, the shortcut a
// command shows, allowed keys, translation and the saved table.
#include "BarsTestApp.h"
#include "TestWindows.h"
#include "cmdbars/bars/CommandBars.h"

#include <gtest/gtest.h>

namespace {

// Checks how a shortcut table names keys, picks the shortcut a command shows, translates key
// messages and keeps its records in the profile. Most tests build records with this helper, hand
// them to a table of their own and read the result back as text, as a count or as stored bytes.
// Two of them need a frame window, one for its own accelerator table and one as the target of
// translated keys. The round trip uses the program's profile, so it is cleared before and after.
ACCEL Accel(BYTE flags, WORD key, WORD cmd = 100)
{
    ACCEL accel{};
    accel.fVirt = flags;
    accel.key = key;
    accel.cmd = cmd;
    return accel;
}

TEST(ShortcutTable, BuiltInKeyNames)
{
    CTKPShortcutTable table;
    struct Case {
        UINT key;
        const wchar_t* name;
    } cases[] = {{'0', L"0"},          {'9', L"9"},           {'A', L"A"},          {'Z', L"Z"},
                 {3, L"Ctrl+Break"},   {VK_BACK, L"Backspace"}, {VK_ESCAPE, L"Esc"}, {VK_PRIOR, L"Page Up"},
                 {VK_INSERT, L"Ins"},  {VK_DELETE, L"Del"},   {VK_F1, L"F1"},       {VK_F12, L"F12"},
                 {VK_NUMPAD0, L"Num 0"}, {VK_NUMPAD9, L"Num 9"}, {VK_MULTIPLY, L"Num *"}, {VK_SCROLL, L"Scrl Lock"},
                 {VK_LWIN, L"Left Windows"}, {254, L"Oem Clear"}, {0x07, L""}};
    for (const Case& c : cases)
        EXPECT_EQ(table.GetBuiltInKeyName(c.key), CString(c.name)) << c.key;
    int count = 0;
    // Goes through all 256 key codes, so a name added or lost outside the listed samples changes
    // the count as well.
    for (UINT key = 0; key < 256; ++key)
        count += table.GetBuiltInKeyName(key).IsEmpty() ? 0 : 1;
    EXPECT_EQ(count, 108);
    // Without system names preferred the built-in one wins.
    EXPECT_EQ(table.GetKeyName(VK_F5), CString(L"F5"));
    // Code 3 has a built-in name but no system one, so the two sources can differ for the same
    // key.
    EXPECT_EQ(CTKPShortcutTable::GetSystemKeyName(3), CString());
}

TEST(ShortcutTable, FormatShortcutAndPriority)
{
    CTKPShortcutTable table;
    // A key alone ranks 4, any combination with Ctrl 3, Alt 2 and Shift 1. Without FVIRTKEY the
    // key is a character: 'a' keeps its case, while 27 and 9 add nothing after the plus. Code 3
    // already carries Ctrl in its name, so the prefix is not doubled, and key 0 leaves the
    // modifier without a plus.
    struct Case {
        ACCEL accel;
        const wchar_t* text;
        int priority;
    } cases[] = {
        {Accel(FVIRTKEY | FCONTROL | FSHIFT, VK_F5), L"Ctrl+Shift+F5", 3},
        {Accel(FALT, 'a'), L"Alt+a", 2},
        {Accel(FVIRTKEY | FCONTROL, 3), L"Ctrl+Break", 3},
        {Accel(FVIRTKEY, VK_F12), L"F12", 4},
        {Accel(FVIRTKEY | FSHIFT, VK_DELETE), L"Shift+Del", 1},
        {Accel(FVIRTKEY | FCONTROL | FALT, 'S'), L"Ctrl+Alt+S", 3},
        {Accel(FCONTROL, 27), L"Ctrl+", 3},
        {Accel(FSHIFT, 9), L"Shift+", 1},
        {Accel(FVIRTKEY | FCONTROL, 0), L"Ctrl", 3},
    };
    for (const Case& c : cases) {
        // No case expects 0, so a priority that was never written shows up.
        int priority = 0;
        EXPECT_EQ(table.FormatShortcut(c.accel, &priority), CString(c.text)) << static_cast<LPCWSTR>(c.text);
        EXPECT_EQ(priority, c.priority) << static_cast<LPCWSTR>(c.text);
    }
}

TEST(ShortcutTable, DefaultAcceleratorPrefersHigherPriorityUnlessTheTextMatches)
{
    CTKPShortcutTable table;
    // Command 57603 has two shortcuts: Ctrl+S with priority 3 and F12 with priority 4.
    const ACCEL records[] = {Accel(FVIRTKEY | FCONTROL, 'S', 57603), Accel(FVIRTKEY, VK_F12, 57603),
                             Accel(FVIRTKEY | FCONTROL, 'O', 57601)};
    table.SetAccelerators(records, 3);
    CString text;
    EXPECT_TRUE(table.FindDefaultAccelerator(57603, text));
    EXPECT_EQ(text, CString(L"F12"));
    // The text is read as well as written: one that names an existing shortcut of the command is
    // kept, although F12 ranks higher.
    text = L"Ctrl+S";
    EXPECT_TRUE(table.FindDefaultAccelerator(57603, text));
    EXPECT_EQ(text, CString(L"Ctrl+S"));
    text = L"stale";
    // On failure the old text is cleared, so a caller does not go on showing a stale shortcut.
    EXPECT_FALSE(table.FindDefaultAccelerator(4711, text));
    EXPECT_EQ(text, CString());
}

TEST(ShortcutTable, WithoutATableTheFramesOwnTableIsAsked)
{
    CTestFrame frame;
    CTKPCommandBars* bars = static_cast<CTKPCommandBars*>(RUNTIME_CLASS(CTKPCommandBars)->CreateObject());
    // The frame's table is reached through this site; the collection has no records of its own
    // yet.
    bars->SetSite(&frame);
    ACCEL record = Accel(FVIRTKEY | FCONTROL, 'N', 57600);
    frame.m_hAccelTable = ::CreateAcceleratorTableW(&record, 1);
    CString text;
    EXPECT_TRUE(bars->shortcuts->FindDefaultAccelerator(57600, text));
    EXPECT_EQ(text, CString(L"Ctrl+N"));
    // A default table of the collection's own hides the frame's.
    bars->shortcuts->defaultTable = ::CreateAcceleratorTableW(&record, 1);
    text.Empty();
    // The default table holds the very same record, yet nothing is found: its presence stops the
    // question to the frame, and it is not searched itself.
    EXPECT_FALSE(bars->shortcuts->FindDefaultAccelerator(57600, text));
    ::DestroyAcceleratorTable(frame.m_hAccelTable);
    // The handle is dead now, so the frame must not keep it.
    frame.m_hAccelTable = nullptr;
    bars->InternalRelease();
}

TEST(ShortcutTable, PlainEscapeOnlyWhenAllowed)
{
    CTKPShortcutTable table;
    // Only the bare virtual key is refused. With Shift, or as a character without FVIRTKEY, Escape
    // is allowed even while allowEscape is off.
    EXPECT_FALSE(table.IsShortcutAllowed(Accel(FVIRTKEY, VK_ESCAPE)));
    EXPECT_TRUE(table.IsShortcutAllowed(Accel(FVIRTKEY | FSHIFT, VK_ESCAPE)));
    EXPECT_TRUE(table.IsShortcutAllowed(Accel(0, VK_ESCAPE)));
    EXPECT_TRUE(table.IsShortcutAllowed(Accel(FVIRTKEY, VK_F2)));
    table.allowEscape = TRUE;
    EXPECT_TRUE(table.IsShortcutAllowed(Accel(FVIRTKEY, VK_ESCAPE)));
}

TEST(ShortcutTable, TranslationStopsWhileSuspended)
{
    CTestFrame frame;
    CTKPShortcutTable table;
    const ACCEL record = Accel(FVIRTKEY | FCONTROL, VK_F7, 4242);
    table.SetAccelerators(&record, 1);
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    BYTE saved = state[VK_CONTROL];
    // The system takes Ctrl from the thread's key state and not from the message, and the high bit
    // means that the key is down. The old value is put back at the end so that later tests do not
    // run with Ctrl held.
    state[VK_CONTROL] = 0x80;
    ::SetKeyboardState(state);
    MSG msg{frame.GetSafeHwnd(), WM_KEYDOWN, VK_F7, 1};
    EXPECT_TRUE(table.TranslateAccelerator(frame.GetSafeHwnd(), &msg));
    table.Suspend(TRUE);  // print preview
    EXPECT_FALSE(table.TranslateAccelerator(frame.GetSafeHwnd(), &msg));
    table.Suspend(FALSE);
    EXPECT_TRUE(table.TranslateAccelerator(frame.GetSafeHwnd(), &msg));
    state[VK_CONTROL] = saved;
    ::SetKeyboardState(state);
    MSG pending;
    // Takes any command still queued for the frame off the queue before the frame goes.
    while (::PeekMessageW(&pending, frame.GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    }
}

TEST(ShortcutTable, SavedTableRoundTripOnlyWithADefaultTable)
{
    BarsApp();
    ClearProfile();
    CTKPShortcutTable table;
    const ACCEL records[] = {Accel(FVIRTKEY | FCONTROL, 'K', 1001), Accel(FVIRTKEY | FALT, VK_F3, 1002)};
    table.SetAccelerators(records, 2);
    table.SaveAccelerators(L"CommandBars");
    // Without a default table there is nothing to differ from, and saving writes no value.
    EXPECT_FALSE(ProfileValueExists(L"CommandBars", L"Accelerators"));

    table.SetDefaultAccelerators(table.GetAccelTable());
    // The current table now has one record while the default keeps two, so the counts below tell
    // which of them is in use.
    table.SetAccelerators(records, 1);
    table.SaveAccelerators(L"CommandBars");
    std::vector<BYTE> stored;
    ASSERT_TRUE(ReadProfileBinary(L"CommandBars", L"Accelerators", stored));
    // One record takes 6 bytes: the flags in byte 0, the key in bytes 2 and 3, the command in 4
    // and 5, low byte first. Byte 1 is padding and is not checked.
    ASSERT_EQ(stored.size(), 6u);
    EXPECT_EQ(stored[0], FVIRTKEY | FCONTROL);
    EXPECT_EQ(stored[2] | (stored[3] << 8), 'K');
    EXPECT_EQ(stored[4] | (stored[5] << 8), 1001);

    CTKPShortcutTable other;
    other.LoadAccelerators(L"CommandBars");
    EXPECT_EQ(other.GetAccelTable(), nullptr);  // no default table: nothing loaded
    other.SetDefaultAccelerators(table.defaultTable);
    // Setting the default also fills a current table that was missing. Called without a buffer,
    // CopyAcceleratorTableW returns the number of records.
    EXPECT_EQ(::CopyAcceleratorTableW(other.GetAccelTable(), nullptr, 0), 2);
    other.LoadAccelerators(L"CommandBars");
    EXPECT_EQ(::CopyAcceleratorTableW(other.GetAccelTable(), nullptr, 0), 1);
    // Goes back from the one loaded record to the default's two.
    other.Reset();
    EXPECT_EQ(::CopyAcceleratorTableW(other.GetAccelTable(), nullptr, 0), 2);

    // A user who took every shortcut away saves an empty value; loading it
    // leaves no table rather than the one the program started with.
    table.SetAccelerators(records, 0);
    table.SaveAccelerators(L"CommandBars");
    // The value must exist and be empty; a missing value would mean that nothing was ever saved.
    ASSERT_TRUE(ReadProfileBinary(L"CommandBars", L"Accelerators", stored));
    EXPECT_TRUE(stored.empty());
    other.LoadAccelerators(L"CommandBars");
    EXPECT_EQ(other.GetAccelTable(), nullptr);
    ClearProfile();
}

TEST(ShortcutTable, KeyForCharacter)
{
    CTKPShortcutTable table;
    // Virtual key codes of letters equal their capitals, so both cases of the character must match
    // 'A'.
    EXPECT_TRUE(table.IsKeyForChar(L'a', 'A'));
    EXPECT_TRUE(table.IsKeyForChar(L'A', 'A'));
    EXPECT_TRUE(table.IsKeyForChar(L'5', '5'));
    EXPECT_FALSE(table.IsKeyForChar(L'b', 'A'));
    EXPECT_FALSE(table.IsKeyForChar(L'a', VK_SHIFT));  // produces no character
}

}  // namespace
