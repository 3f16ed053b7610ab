// The masked edit: the value setter and group lookup on a telephone
// template, and typing, deleting, moving, pasting and reading the text in a
// real edit window.
#include "officeui/controls/DARAMaskEdit.h"

#include "ControlsTestSupport.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

using controls_test::RecordingHost;

namespace {

// "(___) ___-____": groups [1,4), [6,9) and [10,14), digits only, a space
// as placeholder.
const wchar_t kTemplate[] = L"(___) ___-____";
const wchar_t kMask[] = L" DDD  DDD DDDD";
// The template with a placeholder in each input position. Index 5 is a space too, but it belongs
// to the template as a delimiter and is not an input character.
const wchar_t kEmpty[] = L"(   )    -    ";

void Phone(CDARAMaskEdit& edit, LPCWSTR valid = nullptr)
{
    edit.EnableMask(kMask, kTemplate, L' ', valid);
}

// A refused text must leave the value exactly as it was, so each case starts from the empty
// telephone text, and a failure is expected to show that text again.
TEST(MaskModel, SetValueTable)
{
    // With delimiters the text is matched index by index, so "(55" fills indexes 1 and 2 and the
    // rest becomes placeholders. Without them the characters are poured into the input positions:
    // "5551234567" lands at 1-3, 6-8 and 10-13. There are ten such positions, so eleven characters
    // are refused, as are 15 characters with delimiters.
    struct Case {
        const char* name;
        LPCWSTR text;
        BOOL withDelimiters;
        LPCWSTR valid;
        BOOL ok;
        LPCWSTR value;  // after a success
    } const cases[] = {
        {"complete", L"(555) 123-4567", TRUE, nullptr, TRUE, L"(555) 123-4567"},
        {"input characters only", L"5551234567", FALSE, nullptr, TRUE, L"(555) 123-4567"},
        {"partial", L"(55", TRUE, nullptr, TRUE, L"(55 )    -    "},
        {"placeholders", L"(5 5)    -   7", TRUE, nullptr, TRUE, L"(5 5)    -   7"},
        {"longer than the template", L"(555) 123-45678", TRUE, nullptr, FALSE, nullptr},
        {"more inputs than positions", L"55512345678", FALSE, nullptr, FALSE, nullptr},
        {"a wrong delimiter", L"[555) 123-4567", TRUE, nullptr, FALSE, nullptr},
        {"a letter", L"(5a5) 123-4567", TRUE, nullptr, FALSE, nullptr},
        {"outside the valid set", L"(555) 123-4567", TRUE, L"01234", FALSE, nullptr},
        {"inside the valid set", L"(444) 123-4012", TRUE, L"01234", TRUE, L"(444) 123-4012"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDARAMaskEdit edit;
        Phone(edit, c.valid);
        ASSERT_TRUE(edit.SetValue(kEmpty, TRUE));
        EXPECT_EQ(c.ok, edit.SetValue(c.text, c.withDelimiters));
        EXPECT_EQ(CString(c.ok ? c.value : kEmpty), edit.GetValue());
    }
}

TEST(MaskModel, InputCharsAndMaskCharacters)
{
    CDARAMaskEdit edit;
    Phone(edit);
    // Indexes 1 and 2 hold a 5, index 3 a placeholder and index 6 the 1. The ten input positions
    // therefore read "55 ", "1  " and four spaces; with FALSE the placeholders drop out and 551 is
    // left.
    ASSERT_TRUE(edit.SetValue(L"(55 ) 1", TRUE));
    EXPECT_EQ(CString(L"55 1      "), edit.GetInputChars(TRUE));
    EXPECT_EQ(CString(L"551"), edit.GetInputChars(FALSE));

    // The lower-case forms a, c and d take a space where A, C and D refuse it. A character with no
    // meaning as a mask, here x, refuses even itself.
    struct Case {
        WCHAR mask;
        LPCWSTR accepted, refused;
    } const cases[] = {
        {L'*', L"a1 ?", L"\x01\x1f"}, {L'+', L"+- ", L"a1"}, {L'A', L"aZ9", L" -"}, {L'a', L"a9 ", L"-?"},
        {L'C', L"aZ", L"1 "},   {L'c', L"a ", L"1-"},   {L'D', L"09", L"a "},  {L'd', L"9 ", L"a-"},
        {L'x', L"", L"ax1 "},
    };
    for (const Case& c : cases) {
        for (const wchar_t* p = c.accepted; *p; ++p)
            EXPECT_TRUE(edit.IsMaskedChar(*p, c.mask)) << (char)c.mask << " takes " << (int)*p;
        for (const wchar_t* p = c.refused; *p; ++p)
            EXPECT_FALSE(edit.IsMaskedChar(*p, c.mask)) << (char)c.mask << " refuses " << (int)*p;

    }
}

// A position is a caret place between characters, so the end of a group still belongs to it: 4
// gives [1,4) both ways. Position 5 lies between two groups; forward finds [6,9), backward [1,4).
// At 0 there is no group further back, hence the -1 row.
TEST(MaskModel, GroupLookupTable)
{
    CDARAMaskEdit edit;
    Phone(edit);
    struct Case {
        int pos;
        BOOL forward;
        int start, end;  // -1 for none
    } const cases[] = {
        {0, TRUE, 1, 4},  {2, TRUE, 1, 4},  {4, TRUE, 1, 4},   {5, TRUE, 6, 9},  {9, TRUE, 6, 9},
        {10, TRUE, 10, 14}, {14, TRUE, 10, 14}, {0, FALSE, -1, -1}, {1, FALSE, 1, 4}, {4, FALSE, 1, 4},
        {5, FALSE, 1, 4}, {6, FALSE, 6, 9}, {9, FALSE, 6, 9}, {14, FALSE, 10, 14},
    };
    for (const Case& c : cases) {
        int start = -1, end = -1;
        const BOOL found = edit.GetGroupBounds(c.pos, start, end, c.forward);
        EXPECT_EQ(c.start >= 0, found) << c.pos << (c.forward ? " forward" : " backward");
        if (found) {
            EXPECT_EQ(c.start, start) << c.pos;
            EXPECT_EQ(c.end, end) << c.pos;
        }
    }
    // Without a template the whole text is one group.
    CDARAMaskEdit plain;
    // The text is empty, so the one group is [0,0), and it is found although position 3 lies past
    // its end.
    int start = -1, end = -1;
    EXPECT_TRUE(plain.GetGroupBounds(3, start, end, TRUE));
    EXPECT_EQ(0, start);
    EXPECT_EQ(0, end);
}

class MaskEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        Phone(m_edit);
        ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 210, 34), m_host.Wnd(), 31));
        ASSERT_TRUE(SetText(kEmpty));
    }
    // The keyboard state belongs to the thread, so a test that stops with Ctrl down would pass it
    // on to the next one.
    void TearDown() override { SetCtrl(false); }
    BOOL SetText(LPCWSTR text)
    {
        return static_cast<BOOL>(m_edit.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
    }
    void Type(LPCWSTR text)
    {
        for (const wchar_t* p = text; *p; ++p)
            m_edit.SendMessage(WM_CHAR, *p, 1);
    }
    // A bare key-down message: no character message follows it, so Backspace is tested through its
    // key code.
    void Key(UINT vk) { m_edit.SendMessage(WM_KEYDOWN, vk, 1); }
    CString Shown()
    {
        // The control's own text, as the user sees it.
        wchar_t buffer[64] = {};
        // EM_GETLINE takes the buffer size from the first word of the buffer and adds no
        // terminator. 63 leaves room for the null written after the n characters. WM_GETTEXT would
        // not do here, as it gives the input characters without the delimiters.
        buffer[0] = 63;
        const LRESULT n = m_edit.SendMessage(EM_GETLINE, 0, reinterpret_cast<LPARAM>(buffer));
        buffer[n] = 0;
        return buffer;
    }
    std::pair<int, int> Sel()
    {
        int s = 0, e = 0;
        m_edit.GetSel(s, e);
        return {s, e};
    }
    static void SetCtrl(bool down)
    {
        // The whole 256-byte table is read first, so that writing it back changes the Ctrl entry
        // alone; 0x80 is the bit that marks a key as down.
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[VK_CONTROL] = down ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }
    RecordingHost m_host;
    CDARAMaskEdit m_edit;
};

TEST_F(MaskEdit, TypingTenDigitsFillsTheGroupsJumpingOverDelimiters)
{
    m_edit.SetSel(1, 1);
    Type(L"555");
    EXPECT_EQ(std::make_pair(6, 6), Sel());  // over ") "
    Type(L"1234567");
    EXPECT_EQ(CString(L"(555) 123-4567"), m_edit.GetValue());
    EXPECT_EQ(CString(L"(555) 123-4567"), Shown());
    // A letter changes nothing.
    m_edit.SetSel(2, 2);
    Type(L"x");
    EXPECT_EQ(CString(L"(555) 123-4567"), m_edit.GetValue());
    EXPECT_EQ(std::make_pair(2, 2), Sel());
}

TEST_F(MaskEdit, BackspaceAndDeleteWorkInsideRuns)
{
    ASSERT_TRUE(SetText(L"(555) 123-4567"));
    // Backspace at the start of the second group only moves the caret.
    m_edit.SetSel(6, 6);
    Key(VK_BACK);
    EXPECT_EQ(std::make_pair(4, 4), Sel());
    EXPECT_EQ(CString(L"(555) 123-4567"), m_edit.GetValue());
    // Delete at the end of a group changes nothing.
    Key(VK_DELETE);
    EXPECT_EQ(CString(L"(555) 123-4567"), m_edit.GetValue());
    // Backspace inside a run pulls the rest of the run left.
    m_edit.SetSel(12, 12);
    // The caret at 12 stands behind the 5 of 4567. Taking it out leaves 467 and a placeholder at
    // the end.
    Key(VK_BACK);
    EXPECT_EQ(CString(L"(555) 123-467 "), m_edit.GetValue());
    EXPECT_EQ(std::make_pair(11, 11), Sel());
    // Delete at the caret likewise, the caret staying.
    m_edit.SetSel(6, 6);
    // 123 becomes 23 and a placeholder: the hyphen stays at index 9 and nothing moves over from
    // the third group.
    Key(VK_DELETE);
    EXPECT_EQ(CString(L"(555) 23 -467 "), m_edit.GetValue());
    EXPECT_EQ(std::make_pair(6, 6), Sel());
    EXPECT_EQ(m_edit.GetValue(), Shown());
}

TEST_F(MaskEdit, TypingOverASelectionRefillsTheRun)
{
    ASSERT_TRUE(SetText(L"(555) 123-4567"));
    // Selects 45 of 4567. The 9 takes index 10, 67 closes up behind it and index 13 becomes a
    // placeholder.
    m_edit.SetSel(10, 12);
    Type(L"9");
    EXPECT_EQ(CString(L"(555) 123-967 "), m_edit.GetValue());
    EXPECT_EQ(std::make_pair(11, 11), Sel());
    // A selection over two groups is refused and the group selected.
    m_edit.SetSel(2, 7);
    Type(L"1");
    EXPECT_EQ(CString(L"(555) 123-967 "), m_edit.GetValue());
    EXPECT_EQ(std::make_pair(1, 4), Sel());
}

TEST_F(MaskEdit, PasteOverwritesOrIsUndone)
{
    ASSERT_TRUE(SetText(L"(555) 987-4567"));
    // SetClipboardData needs an owner, so the clipboard is opened with the host's window, which
    // EmptyClipboard then makes the owner.
    ASSERT_TRUE(::OpenClipboard(m_host.Get()));
    ::EmptyClipboard();
    auto put = [](LPCWSTR text) {
        const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
        // Clipboard memory has to be movable, and once SetClipboardData has taken it the system
        // owns it, so it is not freed here.
        HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
        memcpy(::GlobalLock(mem), text, bytes);
        ::GlobalUnlock(mem);
        ::SetClipboardData(CF_UNICODETEXT, mem);
    };
    put(L"12");
    ::CloseClipboard();
    m_edit.SetSel(6, 6);
    // The clipboard is closed by now, since the edit has to open it itself. 12 overwrites the 98
    // of 987 instead of pushing it right.
    m_edit.SendMessage(WM_PASTE);
    EXPECT_EQ(CString(L"(555) 127-4567"), m_edit.GetValue());
    EXPECT_EQ(m_edit.GetValue(), Shown());

    ASSERT_TRUE(::OpenClipboard(m_host.Get()));
    ::EmptyClipboard();
    put(L"ab");
    ::CloseClipboard();
    m_edit.SetSel(6, 6);
    m_edit.SendMessage(WM_PASTE);
    EXPECT_EQ(CString(L"(555) 127-4567"), m_edit.GetValue());
    EXPECT_EQ(CString(L"(555) 127-4567"), Shown());
}

TEST_F(MaskEdit, GetTextGivesInputCharactersAndTruncates)
{
    ASSERT_TRUE(SetText(L"(555) 12 -4567"));
    wchar_t buffer[32];
    EXPECT_EQ(10, m_edit.SendMessage(WM_GETTEXT, 32, reinterpret_cast<LPARAM>(buffer)));
    EXPECT_STREQ(L"55512 4567", buffer);
    EXPECT_EQ(10, m_edit.SendMessage(WM_GETTEXTLENGTH));
    // A size of 5 counts the terminator, so four characters fit. The # filling would show in the
    // comparison if the null were not written.
    wmemset(buffer, L'#', 32);
    EXPECT_EQ(4, m_edit.SendMessage(WM_GETTEXT, 5, reinterpret_cast<LPARAM>(buffer)));
    EXPECT_STREQ(L"5551", buffer);
    EXPECT_EQ(0, m_edit.SendMessage(WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)));
    m_edit.m_bGetInputCharsOnly = FALSE;
    EXPECT_EQ(14, m_edit.SendMessage(WM_GETTEXT, 32, reinterpret_cast<LPARAM>(buffer)));
    EXPECT_STREQ(L"(555) 12 -4567", buffer);
    // A refused text is answered FALSE and changes nothing.
    EXPECT_FALSE(SetText(L"(555) 12x-4567"));
    EXPECT_EQ(CString(L"(555) 12 -4567"), m_edit.GetValue());
}

TEST_F(MaskEdit, FocusSelectsTheFirstGroupAndCtrlArrowsStepByGroup)
{
    ASSERT_TRUE(SetText(L"(555) 123-4567"));
    m_edit.SetFocus();
    EXPECT_EQ(std::make_pair(1, 4), Sel());
    SetCtrl(true);
    Key(VK_RIGHT);
    EXPECT_EQ(std::make_pair(6, 9), Sel());
    Key(VK_RIGHT);
    EXPECT_EQ(std::make_pair(10, 14), Sel());
    Key(VK_RIGHT);  // the last group: it stays
    EXPECT_EQ(std::make_pair(10, 14), Sel());
    Key(VK_LEFT);
    EXPECT_EQ(std::make_pair(6, 9), Sel());
    SetCtrl(false);
    // Home and End go to the ends of the group.
    m_edit.SetSel(7, 7);
    Key(VK_HOME);
    EXPECT_EQ(std::make_pair(6, 6), Sel());
    Key(VK_END);
    EXPECT_EQ(std::make_pair(9, 9), Sel());
    // Right at a group's end jumps to the next group's start.
    Key(VK_RIGHT);
    EXPECT_EQ(std::make_pair(10, 10), Sel());
    Key(VK_LEFT);
    EXPECT_EQ(std::make_pair(9, 9), Sel());
}

TEST(MaskEditPlain, ValidCharactersWithoutATemplateInsertOnlyDigits)
{
    RecordingHost host;
    CDARAMaskEdit edit;
    // Here the valid set alone decides: of 4, a, 2 and - the two digits go in, one after the other
    // and without placeholders.
    edit.EnableMask(L"", L"", L' ', L"0123456789");
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 210, 34), host.Wnd(), 32));
    edit.SetSel(0, 0);
    for (wchar_t ch : {L'4', L'a', L'2', L'-'})
        edit.SendMessage(WM_CHAR, ch, 1);
    EXPECT_EQ(CString(L"42"), edit.GetValue());
    wchar_t buffer[16];
    edit.SendMessage(WM_GETTEXT, 16, reinterpret_cast<LPARAM>(buffer));
    EXPECT_STREQ(L"42", buffer);
}

}  // namespace
