// Copy, paste, drop and sort: the clipboard text read back by the system's
// own clipboard calls, drops fed with a data object made in this process,
// and sorts of large row sets.
#include "GridTestSupport.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

using namespace gridtest;

namespace {

// The bytes of one format of a data source, as a reader would get them.
std::string FormatBytes(COleDataSource* source, CLIPFORMAT format)
{
    LPDATAOBJECT object = static_cast<LPDATAOBJECT>(source->GetInterface(&IID_IDataObject));
    FORMATETC fe = {format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (!object || FAILED(object->GetData(&fe, &medium)))
        return "<none>";
    SIZE_T size = ::GlobalSize(medium.hGlobal);
    const char* bytes = static_cast<const char*>(::GlobalLock(medium.hGlobal));
    std::string result(bytes, size);
    ::GlobalUnlock(medium.hGlobal);
    ::ReleaseStgMedium(&medium);
    return result;
}

std::wstring UnicodeText(COleDataSource* source)
{
    std::string bytes = FormatBytes(source, CF_UNICODETEXT);
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()));
}

// The formats a data source offers its text in.
enum class Offers { AnsiOnly, Both, UnicodeOnly };

// A data source offering a text, as another program's drag would.
COleDataSource* TextSource(const wchar_t* text, Offers offers = Offers::Both)
{
    COleDataSource* source = new COleDataSource;
    if (offers != Offers::AnsiOnly) {
        SIZE_T size = (wcslen(text) + 1) * sizeof(wchar_t);
        HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
        memcpy(::GlobalLock(memory), text, size);
        ::GlobalUnlock(memory);
        source->CacheGlobalData(CF_UNICODETEXT, memory);
    }
    if (offers != Offers::UnicodeOnly) {
        std::string ansi;
        for (const wchar_t* p = text; *p; ++p)
            ansi += static_cast<char>(*p);
        HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, ansi.size() + 1);
        memcpy(::GlobalLock(memory), ansi.c_str(), ansi.size() + 1);
        ::GlobalUnlock(memory);
        source->CacheGlobalData(CF_TEXT, memory);
    }
    return source;
}

struct DataObject {
    explicit DataObject(COleDataSource* s) : source(s)
    {
        object.Attach(static_cast<LPDATAOBJECT>(source->GetInterface(&IID_IDataObject)), FALSE);
    }
    ~DataObject()
    {
        object.Release();
        source->InternalRelease();
    }
    COleDataSource* source;
    COleDataObject object;
};

// Tests of other programs may have the clipboard open for a moment.
bool OpenClipboardPatiently()
{
    const ULONGLONG deadline = ::GetTickCount64() + uitest::ScaledWait(1000);
    for (;;) {
        if (::OpenClipboard(nullptr))
            return true;
        if (::GetTickCount64() >= deadline)
            return false;
        ::Sleep(10);
    }
}

std::wstring ClipboardText()
{
    if (!OpenClipboardPatiently())
        return L"<closed>";
    std::wstring text = L"<none>";
    if (HANDLE wide = ::GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(::GlobalLock(wide));
        ::GlobalUnlock(wide);
    }
    ::CloseClipboard();
    return text;
}

// Another thread of the program holding the clipboard open for a while.
class ClipboardHolder {
public:
    // Lets go after `milliseconds`, or when released, whichever comes first.
    explicit ClipboardHolder(DWORD milliseconds) : m_hold(milliseconds)
    {
        m_opened = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        m_release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        m_thread = ::CreateThread(nullptr, 0, &ClipboardHolder::Run, this, 0, nullptr);
        ::WaitForSingleObject(m_opened, uitest::ScaledWait(5000));
    }
    ~ClipboardHolder() { Release(); }
    void Release()
    {
        if (m_release)
            ::SetEvent(m_release);
        if (m_thread) {
            ::WaitForSingleObject(m_thread, uitest::ScaledWait(10000));
            ::CloseHandle(m_thread);
            m_thread = nullptr;
        }
        if (m_opened) {
            ::CloseHandle(m_opened);
            m_opened = nullptr;
        }
        if (m_release) {
            ::CloseHandle(m_release);
            m_release = nullptr;
        }
    }
    bool Held() const { return m_held; }

private:
    static DWORD WINAPI Run(LPVOID parameter)
    {
        auto* self = static_cast<ClipboardHolder*>(parameter);
        self->m_held = OpenClipboardPatiently();
        ::SetEvent(self->m_opened);
        ::WaitForSingleObject(self->m_release, self->m_hold);
        if (self->m_held)
            ::CloseClipboard();
        return 0;
    }
    DWORD m_hold;
    HANDLE m_opened = nullptr;
    HANDLE m_release = nullptr;
    HANDLE m_thread = nullptr;
    volatile bool m_held = false;
};

struct TransferFixture : ::testing::Test {
    TransferFixture() : grid(6, 5, 1, 1)
    {
        CreateGrid(grid, host, 60, 20, 400, 260);
        FillTexts(grid);
    }
    void SetUp() override { ASSERT_TRUE(clipboard.Held()); }
    uitest::ClipboardTurn clipboard;
    GridHost host;
    ProbeGrid grid;
};

// The clipboard turn is one for all test programs: another holder (here a
// thread, as a copy of the program would be) gets it only once it is given up.
TEST(ClipboardTurn, AnotherHolderWaitsUntilTheTurnIsGivenUp)
{
    auto takenElsewhere = [](DWORD timeoutMs) {
        bool held = false;
        std::thread other([&held, timeoutMs] { held = uitest::ClipboardTurn(timeoutMs).Held(); });
        other.join();
        return held;
    };
    {
        uitest::ClipboardTurn turn;
        ASSERT_TRUE(turn.Held());
        EXPECT_FALSE(takenElsewhere(0));
    }
    EXPECT_TRUE(takenElsewhere(60000));  // other programs may hold it a while
}

TEST_F(TransferFixture, CopiedBlockHasFieldsForEveryCellOfItsBounds)
{
    grid.SetItemState(1, 1, CGST_SELECTED);
    grid.SetItemState(1, 3, CGST_SELECTED);
    COleDataSource* source = grid.CopyTextFromGrid();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(FormatBytes(source, CF_TEXT), std::string("r1c1\t\tr1c3", 11));
    EXPECT_EQ(UnicodeText(source), L"r1c1\t\tr1c3");
    source->InternalRelease();

    grid.ResetSelectedRange();
    EXPECT_EQ(grid.CopyTextFromGrid(), nullptr);  // nothing selected
}

TEST_F(TransferFixture, HiddenRowsAndColumnsAreLeftOut)
{
    // A hidden row or column inside the block, and at its end (no trailing
    // separator or line break).
    const struct {
        int hiddenRow, hiddenCol;
        const wchar_t* text;
    } cases[] = {
        {2, 2, L"r1c1\tr1c3\r\nr3c1\tr3c3"},
        {3, 3, L"r1c1\tr1c2\r\nr2c1\tr2c2"},
    };
    for (const auto& c : cases) {
        grid.SetSelectedRange(1, 1, 3, 3, FALSE, TRUE);
        grid.SetRowHeight(c.hiddenRow, 0);
        grid.SetColumnWidth(c.hiddenCol, 0);
        COleDataSource* source = grid.CopyTextFromGrid();
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(UnicodeText(source), c.text) << c.hiddenRow;
        std::string ansi;  // the same text, ASCII, with its terminator
        for (const wchar_t* p = c.text; *p; p++)
            ansi += static_cast<char>(*p);
        EXPECT_EQ(FormatBytes(source, CF_TEXT), ansi + '\0') << c.hiddenRow;
        source->InternalRelease();
        grid.SetRowHeight(c.hiddenRow, grid.GetRowHeight(1));
        grid.SetColumnWidth(c.hiddenCol, grid.GetColumnWidth(1));
    }
}

TEST_F(TransferFixture, AnsiTextHoldsEveryConvertedByte)
{
    const wchar_t* text = L"Stra\x00DF" L"e \x00E9t\x00E9";  // Straße été
    grid.SetItemText(1, 1, text);
    grid.SetSelectedRange(1, 1, 1, 1, FALSE, TRUE);
    COleDataSource* source = grid.CopyTextFromGrid();
    ASSERT_NE(source, nullptr);
    int bytes = ::WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string ansi = FormatBytes(source, CF_TEXT);
    EXPECT_EQ(static_cast<int>(ansi.size()), bytes);  // with the terminator
    EXPECT_EQ(ansi.back(), '\0');
    source->InternalRelease();
}

TEST_F(TransferFixture, PasteSplitsAtTabsOnlyAndTrims)
{
    DataObject data(TextSource(L"a, b\tc\r\n d \te"));
    ASSERT_TRUE(grid.PasteTextToGrid(CCellGridCellPos(1, 1), &data.object, TRUE));
    EXPECT_EQ(grid.GetItemText(1, 1), L"a, b");
    EXPECT_EQ(grid.GetItemText(1, 2), L"c");
    EXPECT_EQ(grid.GetItemText(2, 1), L"d");
    EXPECT_EQ(grid.GetItemText(2, 2), L"e");
    EXPECT_EQ(grid.GetItemText(1, 3), L"r1c3");
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellGridCellRange(1, 1, 2, 2));
}

TEST_F(TransferFixture, PasteDropsWhatFallsOutsideAndKeepsReadOnlyCells)
{
    grid.SetItemState(5, 3, CGST_READONLY);
    DataObject data(TextSource(L"p\tq\tr\ts\r\nu\tv\r\nw\r\n", Offers::AnsiOnly));
    ASSERT_TRUE(grid.PasteTextToGrid(CCellGridCellPos(4, 3), &data.object, FALSE));
    EXPECT_EQ(grid.GetItemText(4, 3), L"p");
    EXPECT_EQ(grid.GetItemText(4, 4), L"q");
    EXPECT_EQ(grid.GetItemText(5, 3), L"r5c3");  // read-only
    EXPECT_EQ(grid.GetItemText(5, 4), L"v");
    EXPECT_EQ(grid.GetSelectedCount(), 0);
    // A read-only start refuses the whole paste.
    EXPECT_FALSE(grid.PasteTextToGrid(CCellGridCellPos(5, 3), &data.object, FALSE));
}

TEST_F(TransferFixture, ALineBreakAtTheEndStartsNoEmptyLine)
{
    DataObject data(TextSource(L"x\r\n"));
    ASSERT_TRUE(grid.PasteTextToGrid(CCellGridCellPos(1, 1), &data.object, FALSE));
    EXPECT_EQ(grid.GetItemText(1, 1), L"x");
    EXPECT_EQ(grid.GetItemText(2, 1), L"r2c1");  // not emptied by a line that is not there
}

TEST_F(TransferFixture, PasteStopsAtTheTerminatorWithinTheBlock)
{
    COleDataSource* source = new COleDataSource;
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, 32);
    char* bytes = static_cast<char*>(::GlobalLock(memory));
    memset(bytes, 'Z', 32);
    memcpy(bytes, "ok\0", 3);
    ::GlobalUnlock(memory);
    source->CacheGlobalData(CF_TEXT, memory);
    DataObject data(source);
    ASSERT_TRUE(grid.PasteTextToGrid(CCellGridCellPos(2, 2), &data.object, FALSE));
    EXPECT_EQ(grid.GetItemText(2, 2), L"ok");
}

TEST_F(TransferFixture, ClipboardRoundTripKeepsCommasTabsAndAnyScript)
{
    const wchar_t* texts[] = {L"one, two", L"\x041F\x0440\x0438\x0432\x0435\x0442", L"\x65E5\x672C\x8A9E", L"x"};
    grid.SetItemText(1, 1, texts[0]);
    grid.SetItemText(1, 2, texts[1]);
    grid.SetItemText(2, 1, texts[2]);
    grid.SetItemText(2, 2, texts[3]);
    grid.SetSelectedRange(1, 1, 2, 2, FALSE, TRUE);
    grid.OnEditCopy();

    // The system's clipboard holds the text as the grid copied it.
    EXPECT_EQ(ClipboardText(), std::wstring(texts[0]) + L"\t" + texts[1] + L"\r\n" + texts[2] + L"\t" + texts[3]);

    grid.ResetSelectedRange();
    grid.SetFocusCell(3, 2);
    grid.OnEditPaste();
    EXPECT_EQ(grid.GetItemText(3, 2), texts[0]);
    EXPECT_EQ(grid.GetItemText(3, 3), texts[1]);
    EXPECT_EQ(grid.GetItemText(4, 2), texts[2]);
    EXPECT_EQ(grid.GetItemText(4, 3), texts[3]);
}

TEST_F(TransferFixture, PasteWithAnOpenEditorGoesIntoTheEditor)
{
    grid.SetSelectedRange(1, 1, 1, 1, FALSE, TRUE);
    grid.OnEditCopy();
    grid.ResetSelectedRange();
    grid.SetFocusCell(3, 3);
    grid.SendMessage(WM_KEYDOWN, VK_F2, 0);
    CWnd* editor = grid.GetCell(3, 3)->GetEditWnd();
    ASSERT_NE(editor, nullptr);
    editor->SetWindowText(L"");
    grid.OnEditPaste();
    EXPECT_EQ(editor->GetWindowText(), L"r1c1");
    EXPECT_EQ(grid.GetItemText(3, 3), L"r3c3");  // not yet committed
    editor->SendMessage(WM_CHAR, VK_ESCAPE, 0);
}

TEST_F(TransferFixture, ACopyWaitsForAClipboardHeldOpenForAMoment)
{
    grid.SetSelectedRange(1, 1, 1, 1, FALSE, TRUE);
    {
        ClipboardHolder holder(40);
        if (!holder.Held())
            GTEST_SKIP() << "another program keeps the clipboard";
        grid.OnEditCopy();  // tries again until the other thread lets go
    }
    EXPECT_EQ(ClipboardText(), L"r1c1");
}

TEST_F(TransferFixture, ACutThatCannotReachTheClipboardKeepsTheCells)
{
    grid.SetSelectedRange(2, 2, 2, 2, FALSE, TRUE);
    grid.OnEditCopy();
    EXPECT_EQ(ClipboardText(), L"r2c2");
    grid.SetSelectedRange(1, 1, 1, 1, FALSE, TRUE);
    {
        // Held until the grid has given up, however long its tries take on a busy machine.
        ClipboardHolder holder(uitest::ScaledWait(60000));
        if (!holder.Held())
            GTEST_SKIP() << "another program keeps the clipboard";
        grid.OnEditCut();  // no exception leaves the grid
        grid.OnEditCopy();
    }
    EXPECT_EQ(grid.GetItemText(1, 1), L"r1c1");
    EXPECT_EQ(ClipboardText(), L"r2c2");  // the clipboard kept what it had
}

// --- Dropping --------------------------------------------------------------------

TEST_F(TransferFixture, DropPastesIntoTheCellUnderThePoint)
{
    grid.EnableDragAndDrop(TRUE);
    CCellGridDropTarget& target = GridState::DropTarget(grid);
    EXPECT_FALSE(target.Register(&grid));  // registered on the first WM_SIZE

    DataObject data(TextSource(L"dropped\tsecond"));
    CPoint at = CellCentre(grid, 2, 2);
    EXPECT_EQ(target.OnDragEnter(&grid, &data.object, 0, at), static_cast<DROPEFFECT>(DROPEFFECT_MOVE));
    EXPECT_TRUE(grid.GetItemState(2, 2) & CGST_DROPHILITE);
    CPoint next = CellCentre(grid, 3, 2);
    EXPECT_EQ(target.OnDragOver(&grid, &data.object, MK_CONTROL, next), static_cast<DROPEFFECT>(DROPEFFECT_COPY));
    EXPECT_FALSE(grid.GetItemState(2, 2) & CGST_DROPHILITE);
    EXPECT_TRUE(grid.GetItemState(3, 2) & CGST_DROPHILITE);
    EXPECT_TRUE(target.OnDrop(&grid, &data.object, DROPEFFECT_COPY, next));
    EXPECT_EQ(grid.GetItemText(3, 2), L"dropped");
    EXPECT_EQ(grid.GetItemText(3, 3), L"second");
    EXPECT_FALSE(grid.GetItemState(3, 2) & CGST_DROPHILITE);

    EXPECT_EQ(target.OnDragScroll(&grid, MK_CONTROL, next), static_cast<DROPEFFECT>(DROPEFFECT_COPY));
    EXPECT_EQ(target.OnDragScroll(&grid, 0, next), static_cast<DROPEFFECT>(DROPEFFECT_MOVE));
    EXPECT_EQ(target.OnDragScroll(host.Wnd(), 0, next), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    EXPECT_EQ(target.OnDragEnter(host.Wnd(), &data.object, 0, next), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
}

TEST_F(TransferFixture, DropsOnReadOnlyCellsOrWithoutDragAndDropAreRefused)
{
    DataObject data(TextSource(L"no"));
    CCellGridDropTarget& target = GridState::DropTarget(grid);
    CPoint at = CellCentre(grid, 2, 2);
    EXPECT_EQ(target.OnDragEnter(&grid, &data.object, 0, at), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    grid.EnableDragAndDrop(TRUE);
    grid.SetItemState(2, 2, CGST_READONLY);
    EXPECT_EQ(target.OnDragEnter(&grid, &data.object, 0, at), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    EXPECT_EQ(target.OnDragOver(&grid, &data.object, 0, at), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    EXPECT_FALSE(target.OnDrop(&grid, &data.object, DROPEFFECT_MOVE, at));
    EXPECT_EQ(grid.GetItemText(2, 2), L"r2c2");
    // Text offered without the ANSI format is not taken.
    grid.SetItemState(2, 2, 0);
    DataObject unicodeOnly(TextSource(L"wide", Offers::UnicodeOnly));
    EXPECT_EQ(target.OnDragEnter(&grid, &unicodeOnly.object, 0, at), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    EXPECT_EQ(target.OnDragOver(&grid, &unicodeOnly.object, 0, at), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    EXPECT_FALSE(grid.PasteTextToGrid(CCellGridCellPos(2, 2), &unicodeOnly.object, FALSE));
    EXPECT_EQ(grid.GetItemText(2, 2), L"r2c2");
    // Outside the cells: nothing is highlighted.
    EXPECT_EQ(target.OnDragOver(&grid, &data.object, 0, CPoint(390, 250)), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    EXPECT_FALSE(GridState::DragOverCell(grid).IsValid());
}

// Events go to the grid when the window's handle is the grid's, also once
// the grid's window is gone and the window given has none either.
TEST_F(TransferFixture, TheDropTargetMatchesWindowsByHandleAlone)
{
    CCellGridDropTarget& target = GridState::DropTarget(grid);
    ASSERT_FALSE(target.Register(&grid));  // registered on the first WM_SIZE
    CWnd unattached;
    EXPECT_EQ(target.OnDragScroll(&unattached, MK_CONTROL, CPoint(5, 5)), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    grid.DestroyWindow();
    EXPECT_EQ(target.OnDragScroll(&unattached, MK_CONTROL, CPoint(5, 5)), static_cast<DROPEFFECT>(DROPEFFECT_COPY));
    EXPECT_EQ(target.OnDragScroll(&unattached, 0, CPoint(5, 5)), static_cast<DROPEFFECT>(DROPEFFECT_MOVE));
    EXPECT_EQ(target.OnDragScroll(host.Wnd(), 0, CPoint(5, 5)), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
}

// A refused registration leaves the target free to register a grid later;
// a second registration is refused until the first is revoked.
TEST_F(TransferFixture, ADropTargetRegistersOneGridOnce)
{
    GridState::DropTarget(grid).Revoke();
    CCellGridDropTarget target;
    EXPECT_FALSE(target.Register(nullptr));
    EXPECT_TRUE(target.Register(&grid));
    EXPECT_FALSE(target.Register(&grid));
    target.Revoke();
    EXPECT_TRUE(target.Register(&grid));
    target.Revoke();
}

// --- Sorting ---------------------------------------------------------------------

TEST_F(TransferFixture, SortPutsUpperCaseFirstAndClearsSelectionAndFocus)
{
    const wchar_t* texts[] = {L"b", L"a", L"B", L"10", L"9"};
    for (int row = 1; row <= 5; row++)
        grid.SetItemText(row, 2, texts[row - 1]);
    grid.SetSelectedRange(1, 1, 2, 2, FALSE, TRUE);
    grid.SetFocusCell(2, 2);
    ASSERT_TRUE(grid.SortTextItems(2, TRUE, 0));
    const wchar_t* expected[] = {L"10", L"9", L"B", L"a", L"b"};
    for (int row = 1; row <= 5; row++)
        EXPECT_EQ(grid.GetItemText(row, 2), expected[row - 1]) << row;
    // Whole rows moved.
    EXPECT_EQ(grid.GetItemText(3, 1), L"r3c1");  // "B" was row 3
    EXPECT_EQ(grid.GetItemText(4, 1), L"r2c1");
    EXPECT_EQ(grid.GetItemText(0, 2), L"r0c2");  // the header stays
    EXPECT_EQ(grid.GetSelectedCount(), 0);
    EXPECT_FALSE(grid.GetFocusCell().IsValid());
    EXPECT_EQ(grid.GetSortColumn(), 2);
    EXPECT_FALSE(grid.SortTextItems(9, TRUE, 0));
}

// A column the grid does not have still clears the selection and the focus
// and takes the sort mark; only a column past the last fails the sort.
TEST_F(TransferFixture, SortPreparesBeforeItLooksAtTheColumn)
{
    struct Case {
        int col;
        BOOL sorted;
    };
    for (const Case& c : {Case{9, FALSE}, Case{5, FALSE}, Case{-1, TRUE}}) {
        grid.SetSortColumn(2);
        grid.SetSelectedRange(1, 1, 2, 2, FALSE, TRUE);
        grid.SetFocusCell(2, 2);
        EXPECT_EQ(grid.SortTextItems(c.col, FALSE, 0), c.sorted) << c.col;
        EXPECT_EQ(grid.GetSelectedCount(), 0) << c.col;
        EXPECT_FALSE(grid.GetFocusCell().IsValid()) << c.col;
        EXPECT_EQ(grid.GetSortColumn(), c.col) << c.col;
        EXPECT_FALSE(grid.GetSortAscending()) << c.col;
        EXPECT_EQ(grid.GetItemText(1, 1), L"r1c1") << c.col;  // no row moved
    }
}

TEST(GridSort, HundredThousandRowsSortInEitherDirection)
{
    const int rows = 100000;
    ProbeGrid grid(rows + 1, 2, 1, 0);
    // Keys with many duplicates, in an order that is sorted already in
    // long stretches (the cases that make a naive quicksort go deep).
    for (int row = 1; row <= rows; row++) {
        wchar_t key[16];
        swprintf(key, 16, L"%05d", (row < rows / 2) ? row / 3 : (rows - row) % 977);
        grid.SetItemText(row, 0, key);
        grid.GetCell(row, 1)->SetData(row);
    }
    for (BOOL ascending : {TRUE, FALSE}) {
        ASSERT_TRUE(grid.SortTextItems(0, ascending, 0));
        for (int row = 2; row <= rows; row++) {
            int order = wcscmp(grid.GetCell(row - 1, 0)->GetText(), grid.GetCell(row, 0)->GetText());
            ASSERT_TRUE(ascending ? order <= 0 : order >= 0) << row;
        }
    }
    // Every row is still there once.
    std::vector<bool> seen(rows + 1, false);
    for (int row = 1; row <= rows; row++)
        seen[static_cast<size_t>(grid.GetCell(row, 1)->GetData())] = true;
    for (int row = 1; row <= rows; row++)
        ASSERT_TRUE(seen[static_cast<size_t>(row)]) << row;

    // All keys equal.
    for (int row = 1; row <= rows; row++)
        grid.SetItemText(row, 0, L"same");
    EXPECT_TRUE(grid.SortTextItems(0, TRUE, 0));
}

// A virtual grid's rows stay where its owner put them, but the sort is
// prepared as for any grid: the header shows the column and direction, the
// selection and the focus are gone.
TEST(GridSort, VirtualGridsAreNotReorderedButShowTheSortAskedFor)
{
    ProbeGrid grid;
    grid.SetVirtualMode(TRUE);
    grid.SetRowCount(10);
    grid.SetColumnCount(2);
    grid.SetRowHeight(3, 40);
    grid.SetFocusCell(2, 1);
    grid.SetSelectedRange(1, 0, 2, 1, FALSE, TRUE);
    ASSERT_GT(grid.GetSelectedCount(), 0);
    EXPECT_FALSE(grid.SortTextItems(1, FALSE, 0));
    EXPECT_EQ(grid.GetSortColumn(), 1);
    EXPECT_FALSE(grid.GetSortAscending());
    EXPECT_EQ(grid.GetSelectedCount(), 0);
    EXPECT_FALSE(grid.GetFocusCell().IsValid());
    EXPECT_EQ(grid.GetRowHeight(3), 40);
}

// --- Title tip -------------------------------------------------------------------

TEST_F(TransferFixture, TitleTipShowsClippedAndMultiLineTexts)
{
    grid.EnableTitleTips(TRUE);
    grid.SetFocus();
    CCellTitleTip& tip = grid.GetTitleTip();
    CPoint fits = CellCentre(grid, 2, 2);
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(fits.x, fits.y));
    EXPECT_FALSE(tip.GetSafeHwnd() && tip.IsWindowVisible());

    grid.SetItemText(3, 2, L"a;b;c");
    CPoint lines = CellCentre(grid, 3, 2);
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(lines.x, lines.y));
    ASSERT_TRUE(tip.GetSafeHwnd());
    EXPECT_TRUE(tip.IsWindowVisible());
    // Measured as drawn: three lines of the cell's font.
    CClientDC dc(&grid);
    CFont* font = grid.GetCell(3, 2)->GetFontObject();
    CFont* old = dc.SelectObject(font);
    TEXTMETRICW tm{};
    dc.GetTextMetrics(&tm);
    CSize widest = dc.GetTextExtent(L" a", 2);
    dc.SelectObject(old);
    CRect shown;
    tip.GetWindowRect(shown);
    EXPECT_EQ(shown.Height(), 3 * tm.tmHeight);
    EXPECT_GE(shown.Width(), widest.cx);
    tip.Hide();
    EXPECT_FALSE(tip.IsWindowVisible());

    grid.SetItemText(4, 2, L"a text far too long for a sixty pixel cell");
    CPoint clipped = CellCentre(grid, 4, 2);
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(clipped.x, clipped.y));
    EXPECT_TRUE(tip.IsWindowVisible());
    tip.Hide();

    // A short text with a line break of its own shows as lines too.
    grid.SetItemText(5, 2, L"a\r\nb");
    CPoint broken = CellCentre(grid, 5, 2);
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(broken.x, broken.y));
    EXPECT_TRUE(tip.IsWindowVisible()) << "a text holding a line break showed no tip";
    tip.GetWindowRect(shown);
    EXPECT_EQ(shown.Height(), 2 * tm.tmHeight);
    tip.Hide();
}

// The tip holds the mouse while it shows: the wheel turned over it scrolls its grid, as the
// message loop hands it on (pre-translation, then dispatch).
TEST_F(TransferFixture, TheWheelOverATitleTipScrollsTheGrid)
{
    grid.SetRowCount(200);
    grid.EnableTitleTips(TRUE);
    grid.SetFocus();
    CCellTitleTip& tip = grid.GetTitleTip();
    grid.SetItemText(2, 2, L"a text far too long for a sixty pixel cell");
    CPoint clipped = CellCentre(grid, 2, 2);
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(clipped.x, clipped.y));
    ASSERT_TRUE(tip.GetSafeHwnd() && tip.IsWindowVisible());
    ASSERT_EQ(grid.GetScrollPos32(SB_VERT, FALSE), 0);
    CPoint screen = clipped;
    grid.ClientToScreen(&screen);
    MSG wheel{tip.GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-3 * WHEEL_DELTA)),
              MAKELPARAM(screen.x, screen.y)};
    if (!AfxPreTranslateMessage(&wheel))
        ::DispatchMessageW(&wheel);
    uitest::PumpPending();
    EXPECT_GT(grid.GetScrollPos32(SB_VERT, FALSE), 0) << "the wheel over the title tip did not scroll the grid";
    EXPECT_FALSE(tip.IsWindowVisible());
}

}  // namespace
