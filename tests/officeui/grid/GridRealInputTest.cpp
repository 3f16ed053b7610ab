// The grid driven by the real mouse and keyboard (SendInput under Xvfb), in
// a plain message loop and in an application's loop, which offers every
// message to the windows' PreTranslateMessage first: a click gives the grid
// the keyboard, Ctrl+C neither copies nor edits, no Ctrl chord
// opens an editor that would empty a cell, Ctrl+A in an editor takes its
// text, and a dragged column border shows its line when resizing is not
// live. The grid's scroll bars as the screen shows them.
#include "GridTestSupport.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/grid/DARAGridColorPopup.h"
#include "officeui/grid/DARAGridItemKinds.h"
#include "officeui/grid/DARAGridRow.h"
#include "tests/officeui/LookRestorer.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <string>

using namespace grid_test;

namespace {

// A loop as an application's: PreTranslateMessage first when asked.
bool Pump(bool frame, const std::function<bool()>& done, DWORD timeoutMs = 5000)
{
    const ULONGLONG deadline = ::GetTickCount64() + uitest::ScaledWait(timeoutMs);
    for (;;) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (frame && AfxPreTranslateMessage(&msg))
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (done())
            return true;
        if (::GetTickCount64() >= deadline)
            return done();
        ::MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

// Lets input already sent arrive and be handled: the keyboard state shows
// the key up again once its release has been read.
void Settle(bool frame)
{
    Pump(frame, [] { return (::GetKeyState(VK_CONTROL) & 0x8000) == 0 && (::GetKeyState(VK_LBUTTON) & 0x8000) == 0; },
         2000);
    Pump(frame, [] { return false; }, 60);
}

std::wstring ClipboardText()
{
    std::wstring text;
    if (!::OpenClipboard(nullptr))
        return L"<busy>";
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
            text = chars;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

void PutOnClipboard(const std::wstring& text)
{
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(::GlobalLock(memory), text.c_str(), bytes);
    ::GlobalUnlock(memory);
    ::SetClipboardData(CF_UNICODETEXT, memory);
    ::CloseClipboard();
}

class GridRealInput : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (!uitest::RealInputAvailable())
            GTEST_SKIP() << "no display: real input needs Xvfb";
        m_f.reset(new GridFixture(3, 110));
        m_f->AddRow({Str(L"Quarterly report"), I4(12), Str(L"north")}, FALSE);
        m_f->AddRow({Str(L"Budget"), I4(7), Str(L"south")}, FALSE);
        m_f->AddRow({Str(L"Minutes"), I4(3), Str(L"east")}, FALSE);
        G().RecalcLayout();
        m_f->m_host.SetForegroundWindow();
        Pump(Frame(), [&] { return ::GetForegroundWindow() == m_f->m_host.GetSafeHwnd(); }, 2000);
    }
    void TearDown() override
    {
        if (m_f && m_f->Grid().GetSafeHwnd())
            G().EndEditItem(FALSE);
        m_f.reset();
    }
    bool Frame() const { return GetParam(); }
    CDARAGridCtrl& G() { return m_f->Grid(); }
    CString Text(int row, int column) { return G().GetRow(row)->GetItem(column)->FormatItem(); }
    CPoint CellOnScreen(int row, int column)
    {
        CPoint at = G().GetRow(row)->GetItem(column)->GetRect().CenterPoint();
        G().ClientToScreen(&at);
        return at;
    }
    void Click(int row, int column, bool shift = false)
    {
        if (shift)
            Key(VK_SHIFT, false);
        uitest::SendMouseClick(CellOnScreen(row, column));
        Settle(Frame());
        if (shift)
            Key(VK_SHIFT, true);
        Settle(Frame());
    }
    static void Key(WORD vk, bool up)
    {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        ::SendInput(1, &in, sizeof(in));
    }
    void Press(UINT vk, bool ctrl = false, bool shift = false)
    {
        uitest::SendKeyPress(vk, ctrl, shift);
        Settle(Frame());
    }
    // A last row "Tint" | a colour cell of `colour` | "west".
    CDARAGridColorItem* AddColourRow(COLORREF value)
    {
        auto* colour = new CDARAGridColorItem;
        colour->SetColor(value);
        CDARAGridRow* row = G().CreateRow(0);
        row->AddItem(new CDARAGridItem(Str(L"Tint")));
        row->AddItem(colour);
        row->AddItem(new CDARAGridItem(Str(L"west")));
        G().AddRow(row, FALSE);
        G().RecalcLayout();
        return colour;
    }
    HWND Editor()
    {
        CDARAGridRow* row = G().FindEditingRow();
        CWnd* editor = row ? row->GetInPlaceEditWnd() : nullptr;
        return editor ? editor->GetSafeHwnd() : nullptr;
    }
    std::unique_ptr<GridFixture> m_f;
};

}  // namespace

// The grid has no clipboard keys of its own: Ctrl+C and Ctrl+Insert with no
// editor open get the default processing.
TEST_P(GridRealInput, CtrlCNeitherCopiesNorEditsAndEnterKeepsTheValue)
{
    uitest::ClipboardTurn turn;
    ASSERT_TRUE(turn.Held());
    PutOnClipboard(L"before");
    Click(0, 0);
    Click(1, 2, true);  // Shift: the range from the first cell
    ASSERT_EQ(nullptr, Editor());
    ASSERT_TRUE(G().IsItemSelected(1, 1));
    Press('C', true);
    EXPECT_EQ(nullptr, Editor()) << "Ctrl+C opened an editor";
    Press(VK_INSERT, true);
    EXPECT_EQ(nullptr, Editor()) << "Ctrl+Insert opened an editor";
    EXPECT_EQ(L"before", ClipboardText());
    Press(VK_RETURN);
    Press(VK_RETURN);
    EXPECT_EQ(CString(L"Quarterly report"), Text(0, 0));
    EXPECT_EQ(CString(L"south"), Text(1, 2));
}

TEST_P(GridRealInput, NoCtrlChordOpensAnEditorThatEmptiesTheCell)
{
    uitest::ClipboardTurn turn;
    ASSERT_TRUE(turn.Held());
    G().m_editOnSelect = FALSE;
    Click(0, 0);
    ASSERT_EQ(nullptr, Editor());
    PutOnClipboard(L"pasted");
    const UINT keys[] = {'C', 'X', 'V', 'Z', 'B', 'H', 'Q', VK_BACK};
    for (UINT key : keys) {
        Press(key, key != VK_BACK);
        EXPECT_EQ(nullptr, Editor()) << "key " << key;
        Press(VK_RETURN);
        EXPECT_EQ(CString(L"Quarterly report"), Text(0, 0)) << "key " << key;
    }
    // A plain letter still starts typing over the value.
    Press('W');
    EXPECT_NE(nullptr, Editor());
    Press(VK_ESCAPE);
    EXPECT_EQ(CString(L"Quarterly report"), Text(0, 0));
}

TEST_P(GridRealInput, AClickGivesTheGridTheKeyboard)
{
    G().m_editOnSelect = FALSE;
    // The keyboard starts elsewhere in the window.
    CEdit other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(0, 280, 60, 300), &m_f->m_host, 9));
    other.SetFocus();
    Click(0, 1);
    EXPECT_EQ(G().GetSafeHwnd(), ::GetFocus());
    EXPECT_EQ(nullptr, Editor()) << "a click that selects a cell opens no editor without edit-on-select";
    Press(VK_DOWN);
    EXPECT_EQ(CDARAGridItemID(1, 1), G().GetCurSelItemID());
    Press(VK_RIGHT);
    EXPECT_EQ(CDARAGridItemID(1, 2), G().GetCurSelItemID());
    // A second click on the current cell edits it.
    Click(1, 2);
    EXPECT_NE(nullptr, Editor());
    other.DestroyWindow();
}

TEST_P(GridRealInput, AClickWithEditOnSelectEditsAndEscapeGivesTheArrowsBack)
{
    Click(0, 0);
    ASSERT_NE(nullptr, Editor()) << "edit on select: the click opens the editor";
    EXPECT_EQ(Editor(), ::GetFocus());
    // The arrows move the caret in the open editor, the current cell stays.
    Press(VK_DOWN);
    Press(VK_LEFT);
    EXPECT_EQ(CDARAGridItemID(0, 0), G().GetCurSelItemID());
    // Ctrl+A takes all of the editor's text.
    Press('A', true);
    DWORD start = 1, end = 0;
    ::SendMessageW(Editor(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(0u, start);
    EXPECT_EQ(static_cast<DWORD>(wcslen(L"Quarterly report")), end);
    EXPECT_EQ(CDARAGridItemID(0, 0), G().GetCurSelItemID()) << "Ctrl+A selected the grid instead";
    Press(VK_ESCAPE);
    EXPECT_EQ(nullptr, Editor());
    EXPECT_EQ(G().GetSafeHwnd(), ::GetFocus());
    Press(VK_DOWN);
    EXPECT_EQ(CDARAGridItemID(1, 0), G().GetCurSelItemID());
    EXPECT_EQ(CString(L"Quarterly report"), Text(0, 0));
}

TEST_P(GridRealInput, TheOpenEditorTakesClicksInsideAndAClickOutsideEndsTheEdit)
{
    // Room beside the grid: a place of the window that takes no focus.
    G().MoveWindow(0, 0, 340, 300);
    G().RecalcLayout();
    Click(0, 0);
    ASSERT_NE(nullptr, Editor());
    EXPECT_EQ(G().GetSafeHwnd(), ::GetCapture()) << "the grid holds the mouse while the editor is open";
    ::SendMessageW(Editor(), EM_SETSEL, 0, -1);
    // A click at the editor's left end puts the caret before the text.
    CRect editor;
    ::GetWindowRect(Editor(), &editor);
    uitest::SendMouseClick(CPoint(editor.left + 2, editor.CenterPoint().y));
    Settle(Frame());
    ASSERT_NE(nullptr, Editor());
    DWORD start = 1, end = 0;
    ::SendMessageW(Editor(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, end) << "the click left the whole text selected";
    EXPECT_GE(1u, start);
    EXPECT_EQ(G().GetSafeHwnd(), ::GetCapture()) << "the editor's own hold ended and the grid's with it";
    Press('X');
    std::wstring typed = L"Quarterly report";
    typed.insert(start, L"x");
    // A click beside the grid stores the text and ends the edit.
    CPoint beside(370, 150);
    m_f->m_host.ClientToScreen(&beside);
    uitest::SendMouseClick(beside);
    Settle(Frame());
    EXPECT_EQ(nullptr, Editor());
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_STREQ(typed.c_str(), static_cast<LPCWSTR>(Text(0, 0)));
    // A click on another cell ends the edit of this one and selects it.
    Click(0, 0);
    ASSERT_NE(nullptr, Editor());
    ::SendMessageW(Editor(), EM_SETSEL, 0, -1);
    Press('Y');
    Click(1, 2);
    EXPECT_EQ(CDARAGridItemID(1, 2), G().GetCurSelItemID());
    EXPECT_STREQ(L"y", static_cast<LPCWSTR>(Text(0, 0)));
}

// The user's complaint in the grid showcase: a click on the "Due" date opened its editor, Down
// twice turned the year back by two, Escape did not restore it and a click on another cell saved
// it. Escape ends the edit of every kind of item with the value it had before, and a click
// elsewhere then stores nothing.
TEST_P(GridRealInput, EscapeRestoresTheValueOfEveryKindOfItem)
{
    auto* due = new CDARAGridDateTimeItem;
    due->SetMode(CDARAGridDateTimeItem::ModeDate);
    VARIANT date;
    ::VariantInit(&date);
    date.vt = VT_DATE;
    date.date = 46090.0;  // 9 March 2026
    due->SetValue(date, FALSE);
    auto* choice = new CDARAGridItem(Str(L"north"));
    for (LPCWSTR option : {L"north", L"south", L"east"})
        choice->AddOption(option);
    CDARAGridRow* row = G().CreateRow(0);
    row->AddItem(due);
    row->AddItem(new CDARAGridItem(I4(12)));
    row->AddItem(choice);
    G().AddRow(row, FALSE);
    G().RecalcLayout();
    const int r = G().GetRowCount() - 1;
    const struct {
        const char* name;
        int column;
        std::vector<UINT> keys;
    } cases[] = {
        {"date, Down twice", 0, {VK_DOWN, VK_DOWN}},
        {"date, a year typed", 0, {'2', '0', '2', '4'}},
        {"number, typed", 1, {VK_END, '9', '9'}},
        {"option list, Down", 2, {VK_DOWN}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CString before = Text(r, c.column);
        Click(r, c.column);
        if (!Editor())
            Click(r, c.column);  // a second click on the current cell edits it
        ASSERT_NE(nullptr, Editor());
        for (UINT key : c.keys)
            Press(key);
        Press(VK_ESCAPE);
        EXPECT_EQ(nullptr, Editor());
        EXPECT_EQ(before, Text(r, c.column)) << "Escape kept the edited value";
        // The arrows are the grid's again: Up moves to the cell above.
        Press(VK_UP);
        EXPECT_EQ(CDARAGridItemID(r - 1, c.column), G().GetCurSelItemID());
        EXPECT_EQ(before, Text(r, c.column));
        // Clicking another cell now stores nothing.
        Click(0, 0);
        Press(VK_ESCAPE);
        EXPECT_EQ(before, Text(r, c.column));
    }
}

// The colour cell's hex editor: Ctrl+A takes its whole text, and Escape ends the edit with the
// colour it had, so that a click on another row afterwards stores nothing (00a0a0 became 123456).
TEST_P(GridRealInput, TheColourEditorSelectsAllByCtrlAAndEscapeRestoresTheColour)
{
    CDARAGridColorItem* colour = AddColourRow(RGB(0x00, 0xa0, 0xa0));
    const int r = G().GetRowCount() - 1;
    Click(r, 1);
    if (!Editor())
        Click(r, 1);  // a second click on the current cell edits it
    ASSERT_NE(nullptr, Editor());
    Press(VK_HOME);
    Press('A', true);
    DWORD start = 1, end = 0;
    ::SendMessageW(Editor(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(0u, start);
    EXPECT_EQ(6u, end) << "Ctrl+A did not select the text";
    for (UINT key : {'1', '2', '3', '4', '5', '6'})
        Press(key);
    Press(VK_ESCAPE);
    EXPECT_EQ(nullptr, Editor()) << "Escape left the editor open";
    EXPECT_STREQ(L"00a0a0", static_cast<LPCWSTR>(Text(r, 1)));
    Click(0, 0);
    Press(VK_ESCAPE);
    EXPECT_STREQ(L"00a0a0", static_cast<LPCWSTR>(Text(r, 1)));
    EXPECT_EQ(RGB(0x00, 0xa0, 0xa0), colour->GetColor());
}

// The colour cell's drop-down: Escape closes it and leaves the colour as it was, and so does a
// press anywhere outside it (the pop-up used to stay open over the grid after both).
TEST_P(GridRealInput, TheColourDropDownClosesOnEscapeAndOnAClickElsewhere)
{
    CDARAGridColorItem* colour = AddColourRow(RGB(0x00, 0xa0, 0xa0));
    const int r = G().GetRowCount() - 1;
    // Room beside the grid: a place of the window that takes no focus.
    G().MoveWindow(0, 0, 340, 300);
    G().RecalcLayout();
    CPoint beside(370, 150);
    m_f->m_host.ClientToScreen(&beside);
    const struct {
        const char* name;
        std::function<void()> close;
    } cases[] = {
        {"Escape", [&] { Press(VK_ESCAPE); }},
        {"a click on another row", [&] { Click(0, 0); }},
        {"a click beside the grid", [&] {
             uitest::SendMouseClick(beside);
             Settle(Frame());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Click(r, 1);
        if (!Editor())
            Click(r, 1);  // a second click on the current cell edits it
        ASSERT_NE(nullptr, Editor());
        CPoint button = colour->GetButtonRect().CenterPoint();
        G().ClientToScreen(&button);
        uitest::SendMouseClick(button);
        Settle(Frame());
        ASSERT_NE(nullptr, colour->GetPopup()) << "the button opened no drop-down";
        const HWND popup = colour->GetPopup()->GetSafeHwnd();
        ASSERT_TRUE(::IsWindowVisible(popup));
        c.close();
        Pump(Frame(), [&] { return !::IsWindow(popup); }, 3000);
        EXPECT_FALSE(::IsWindow(popup) && ::IsWindowVisible(popup)) << "the drop-down stayed open";
        EXPECT_EQ(nullptr, colour->GetPopup());
        EXPECT_STREQ(L"00a0a0", static_cast<LPCWSTR>(Text(r, 1)));
        EXPECT_EQ(RGB(0x00, 0xa0, 0xa0), colour->GetColor());
        // Whatever is still open ends without a change.
        if (::IsWindow(popup))
            ::SendMessageW(popup, WM_CLOSE, 0, 0);
        if (Editor())
            Press(VK_ESCAPE);
        Click(0, 0);
        Press(VK_ESCAPE);
        EXPECT_EQ(RGB(0x00, 0xa0, 0xa0), colour->GetColor());
    }
}

INSTANTIATE_TEST_SUITE_P(Loops, GridRealInput, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ApplicationLoop" : "PlainLoop");
                         });

namespace {

class GridBorderDrag : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!uitest::RealInputAvailable())
            GTEST_SKIP() << "no display: real input needs Xvfb";
        m_f.reset(new GridFixture(3, 80));
        for (int i = 0; i < 6; ++i)
            m_f->AddRow({I4(i), I4(i), I4(i)}, FALSE);
        G().RecalcLayout();
        m_f->m_host.SetForegroundWindow();
        uitest::PumpUntil([&] { return ::GetForegroundWindow() == m_f->m_host.GetSafeHwnd(); }, 2000);
        G().UpdateWindow();
    }
    void TearDown() override
    {
        Mouse(MOUSEEVENTF_LEFTUP);
        m_f.reset();
    }
    CDARAGridCtrl& G() { return *m_f->m_grid; }
    static void Mouse(DWORD flags)
    {
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = flags;
        ::SendInput(1, &in, sizeof(in));
        uitest::PumpUntil([] { return false; }, 60);
    }
    bool MoveTo(CPoint client)
    {
        CPoint screen = client;
        G().ClientToScreen(&screen);
        ::SetCursorPos(screen.x, screen.y);
        INPUT in{};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = MOUSEEVENTF_MOVE;  // a real move message at the new place
        ::SendInput(1, &in, sizeof(in));
        return uitest::PumpUntil(
            [&] {
                POINT now;
                ::GetCursorPos(&now);
                return CPoint(now) == screen;
            },
            3000);
    }
    // The grid's pixel as the screen shows it.
    COLORREF ScreenPixel(CPoint client)
    {
        uitest::PumpPending();
        CPoint screen = client;
        G().ClientToScreen(&screen);
        HDC dc = ::GetDC(nullptr);
        const COLORREF color = ::GetPixel(dc, screen.x, screen.y);
        ::ReleaseDC(nullptr, dc);
        return color;
    }
    std::unique_ptr<GridFixture> m_f;
};

}  // namespace

TEST_F(GridBorderDrag, WithoutLiveResizingALineShowsWhereTheBorderGoes)
{
    G().m_liveColumnResize = FALSE;
    CRect column;
    G().GetColumnsInfo().GetColumnRect(1, column);
    const int y = G().m_rectRows.top + G().m_rowHeight * 4 + G().m_rowHeight / 2;  // over the rows
    const CPoint probe(column.right + 30, y);
    // Where lines go (the column's left edge, the pointer) and where they
    // must not stay (the border pressed, the halfway point).
    const CPoint places[] = {CPoint(column.left, y), probe, CPoint(column.right, y), CPoint(column.right + 15, y)};
    COLORREF before[4];
    for (int i = 0; i < 4; ++i)
        before[i] = ScreenPixel(places[i]);
    ASSERT_TRUE(MoveTo(CPoint(column.right, y)));
    Mouse(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(uitest::PumpUntil([&] { return G().m_resizingColumn != FALSE; }, 3000));
    ASSERT_TRUE(MoveTo(CPoint(column.right + 15, y)));
    ASSERT_TRUE(MoveTo(probe));
    // The line stands at the pointer over the rows; the width waits.
    EXPECT_EQ(CRect(probe.x, G().m_rectRows.top, probe.x + 1, G().m_rectRows.bottom), G().m_rectResizeLine);
    EXPECT_EQ(80, G().GetColumnsInfo().GetColumnWidth(1));
    for (int i = 0; i < 4; ++i) {
        const COLORREF now = ScreenPixel(places[i]);
        const COLORREF inverted = RGB(255 - GetRValue(before[i]), 255 - GetGValue(before[i]), 255 - GetBValue(before[i]));
        EXPECT_EQ(i < 2 ? inverted : before[i], now)
            << "place " << i << ": " << uitest::DescribeColor(before[i]) << " -> " << uitest::DescribeColor(now);
    }
    // For a person to look at: the grid with both lines over its rows.
    uitest::DibCanvas shot(400, 300);
    if (uitest::CaptureWindow(G().GetSafeHwnd(), shot, true))
        shot.SavePng(L"grid_resize_line");
    Mouse(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(uitest::PumpUntil([&] { return !G().m_resizingColumn; }, 3000));
    EXPECT_EQ(110, G().GetColumnsInfo().GetColumnWidth(1));
    EXPECT_TRUE(G().m_rectResizeLine.IsRectEmpty());
}

TEST_F(GridBorderDrag, OverABorderThePointerIsTheLibrarysStretchCursor)
{
    const HCURSOR stretch = DARAGlobals().m_hcurStretch;
    ASSERT_NE(nullptr, stretch) << "the stretch cursor is among the test's resources";
    CRect column;
    G().GetColumnsInfo().GetColumnRect(1, column);
    const int y = G().m_rectHeader.CenterPoint().y;
    ASSERT_TRUE(MoveTo(CPoint(column.right, y)));
    ASSERT_TRUE(uitest::PumpUntil([&] { return ::GetCursor() == stretch; }, 3000));
    ASSERT_TRUE(MoveTo(CPoint(column.CenterPoint().x, y)));
    EXPECT_TRUE(uitest::PumpUntil([&] { return ::GetCursor() != stretch; }, 3000));
}

TEST_F(GridBorderDrag, LiveResizingFollowsThePointerAndARightClickCancels)
{
    CRect column;
    G().GetColumnsInfo().GetColumnRect(0, column);
    const int y = G().m_rectHeader.CenterPoint().y;
    ASSERT_TRUE(MoveTo(CPoint(column.right, y)));
    Mouse(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(uitest::PumpUntil([&] { return G().m_resizingColumn != FALSE; }, 3000));
    ASSERT_TRUE(MoveTo(CPoint(column.right + 20, y)));
    EXPECT_EQ(100, G().GetColumnsInfo().GetColumnWidth(0) + 0) << "live: the width follows the pointer";
    Mouse(MOUSEEVENTF_RIGHTDOWN);
    Mouse(MOUSEEVENTF_RIGHTUP);
    ASSERT_TRUE(uitest::PumpUntil([&] { return !G().m_resizingColumn; }, 3000));
    EXPECT_EQ(nullptr, ::GetCapture());
    Mouse(MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(100, G().GetColumnsInfo().GetColumnWidth(0));
}

// A look that paints every part of the scroll bars it draws in one colour.
class MagentaScrollBarsLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(MagentaScrollBarsLook)
public:
    static constexpr COLORREF kMagenta = RGB(255, 0, 255);
    BOOL DrawsScrollBars() const override { return TRUE; }
    void OnDrawScrollBarThumb(CDC* pDC, CDARAScrollBar*, CRect rect, BOOL, BOOL, BOOL, BOOL) override
    {
        pDC->FillSolidRect(rect, kMagenta);
    }
    void OnDrawScrollBarArrow(CDC* pDC, CDARAScrollBar*, CRect rect, BOOL, BOOL, BOOL, BOOL, BOOL) override
    {
        pDC->FillSolidRect(rect, kMagenta);
    }
    void OnDrawScrollBarTrack(CDC* pDC, CDARAScrollBar*, CRect rect, BOOL, BOOL, BOOL, BOOL, BOOL) override
    {
        pDC->FillSolidRect(rect, kMagenta);
    }
};
IMPLEMENT_DYNCREATE(MagentaScrollBarsLook, CDARAVisualManager)

TEST(GridControl, ItsScrollBarsAreThePlainSystemBarsWhateverTheLook)
{
    LookRestorer look(RUNTIME_CLASS(MagentaScrollBarsLook));
    GridFixture f(6, 200);
    FillPastBothScrollEdges(f);
    CDARAGridCtrl& g = f.Grid();
    ASSERT_GT(g.m_vScrollMax, 0);
    ASSERT_GT(g.m_hScrollMax, 0);
    for (CScrollBar* bar : {g.GetScrollBarCtrl(SB_VERT), g.GetScrollBarCtrl(SB_HORZ)}) {
        ASSERT_NE(nullptr, bar);
        CRect rect;
        bar->GetWindowRect(rect);
        ASSERT_FALSE(rect.IsRectEmpty());
        bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        uitest::PumpPending();
        uitest::DibCanvas canvas(rect.Width(), rect.Height(), RGB(1, 2, 3));
        ASSERT_TRUE(uitest::CaptureWindow(bar->GetSafeHwnd(), canvas));
        const CRect whole(0, 0, rect.Width(), rect.Height());
        EXPECT_GT(whole.Width() * whole.Height(), canvas.CountColor(whole, RGB(1, 2, 3))) << "the bar drew nothing";
        EXPECT_EQ(0, canvas.CountColor(whole, MagentaScrollBarsLook::kMagenta));
    }
}
