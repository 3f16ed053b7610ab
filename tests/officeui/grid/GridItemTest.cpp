// Grid items in a real grid: the value's type lock, in-place editing that
// commits, refuses or cancels, and the kinds (colour, date/time, check,
// hyperlink).
#include "GridTestSupport.h"
#include "UiHarness.h"
#include "officeui/controls/DARADateTimeCtrl.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/grid/DARAGridColorPopup.h"
#include "officeui/grid/DARAGridItemKinds.h"

#include <gtest/gtest.h>

#include <vector>

using namespace grid_test;

namespace {

// Returns an empty string both when no editor is open and when the open editor holds no text. The
// two can't be told apart from the result, so the callers assert that GetInPlaceWnd() is not null
// before they compare the text.
CString EditorText(CDARAGridItem* item)
{
    CString text;
    if (item->GetInPlaceWnd())
        item->GetInPlaceWnd()->GetWindowText(text);
    return text;
}

// A colour item with a button and a three-colour palette, being edited.
CDARAGridColorItem* EditThreeColourItem(GridFixture& f)
{
    // The item is made on the heap and handed to the row; the caller keeps a plain pointer and
    // does not delete it. A null result means the editor did not open, so callers assert on the
    // result before they use it.
    CDARAGridRow* row = f.Grid().CreateRow(0);
    auto* color = new CDARAGridColorItem;
    // The button flag is added to the flags the item was built with. SetFlags replaces the whole
    // set, so passing the button flag alone would drop the others.
    color->SetFlags(color->GetFlags() | DARAGRID_HAS_BUTTON);
    color->SetColorsPalette({RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)}, 3);
    row->AddItem(color);
    f.Grid().AddRow(row);
    f.Grid().SetCurSel(0, 0);
    // EditItem names only the row. The cell that opens is the current one, which is why SetCurSel
    // has to come first.
    return f.Grid().EditItem(row) ? color : nullptr;
}

}  // namespace

// Works on items that belong to no grid: the first value fixes the type, and a later value of
// another type is refused with FALSE and leaves the old one in place.
TEST(GridItem, KeepsTheTypeOfItsFirstValue)
{
    CDARAGridItem item;
    EXPECT_TRUE(item.SetValue(I4(5)));
    EXPECT_FALSE(item.SetValue(Str(L"text")));
    // The refused string must have changed neither the type nor the number, so both the variant's
    // type and the shown text are checked after it.
    EXPECT_EQ(VT_I4, item.GetValue().vt);
    EXPECT_EQ(CString(L"5"), item.GetFormattedText());
    // The lock is on the type, not on the value: another VT_I4 is still taken after the string was
    // refused.
    EXPECT_TRUE(item.SetValue(I4(6)));
    EXPECT_EQ(CString(L"6"), item.GetFormattedText());
    // A boolean item offers a list and is not edited as text.
    CDARAGridItem flag(COleVariant(static_cast<short>(VARIANT_TRUE), VT_BOOL));
    EXPECT_TRUE(flag.GetFlags() & DARAGRID_HAS_LIST);
    EXPECT_FALSE(flag.IsAllowEdit());
    // Its captions are the grid's: outside a grid it shows nothing.
    EXPECT_EQ(CString(), flag.GetFormattedText());
}

// The counterpart to the item outside a grid: the same kind of value shows text once the item has
// a grid to take its caption from.
TEST(GridItem, ABooleanShowsTheCaptionsOfItsGridOnly)
{
    GridFixture f(1, 120);
    CDARAGridRow* row = f.AddRow({COleVariant(static_cast<short>(VARIANT_TRUE), VT_BOOL)});
    f.Grid().m_trueText = L"Yes";
    CDARAGridItem* inGrid = row->GetItem(0);
    // The same value is set again after the caption has changed, and the text is read only after
    // that. The test therefore does not promise that changing m_trueText alone refreshes a cell
    // that already has its value.
    inGrid->SetValue(COleVariant(static_cast<short>(VARIANT_TRUE), VT_BOOL));
    EXPECT_EQ(CString(L"Yes"), inGrid->GetFormattedText());
    CDARAGridItem alone(COleVariant(static_cast<short>(VARIANT_FALSE), VT_BOOL));
    EXPECT_EQ(CString(), alone.GetFormattedText());
}

// Sends one typed digit to a cell of each type. A currency cell opens its editor with the digit; a
// decimal or date cell ends up with no editor and its old text. In neither case may the owner hear
// of a changed item.
TEST(GridItem, TypingOpensTheEditorOnlyInTheTextTypesCells)
{
    CURRENCY cy{};
    // CURRENCY counts in ten-thousandths, so 25000 is the amount 2.5.
    cy.int64 = 25000;
    COleVariant currency;
    currency.vt = VT_CY;
    currency.cyVal = cy;
    COleVariant decimal;
    DECIMAL dec{};
    dec.Lo32 = 7;
    // A DECIMAL overlays the whole VARIANT, its reserved first word lying on vt. The value has to
    // be stored before the type: the other way round, the zero in that word would overwrite
    // VT_DECIMAL and leave the variant empty.
    decimal.decVal = dec;
    decimal.vt = VT_DECIMAL;
    struct Case {
        const char* name;
        COleVariant value;
        // TRUE: the editor stays open holding the typed digit. FALSE: no editor is left after the
        // key and the cell shows what it did before.
        BOOL editorKeepsTheKey;
    } cases[] = {
        {"currency", currency, TRUE},
        {"decimal", decimal, FALSE},
        {"date", Date(46085.5), FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new grid for each case, so that an editor or a recorded message from one type can't
        // reach the checks of the next.
        GridFixture f(1, 160);
        CDARAGridRow* row = f.AddRow({c.value});
        CDARAGridItem* item = row->GetItem(0);
        // The text is taken from the cell before the key instead of being written out, since the
        // form of a date or a decimal depends on the user's locale.
        const CString shown = item->GetFormattedText();
        f.Grid().SetCurSel(0, 0);
        f.Grid().SendMessage(WM_CHAR, L'5', 0);
        if (c.editorKeepsTheKey) {
            ASSERT_NE(nullptr, item->GetInPlaceWnd());
            // The digit replaces the old text: a cell holding 2.5 must show "5" in the editor, not
            // "2.55" or "52.5".
            EXPECT_EQ(CString(L"5"), EditorText(item));
            // The edit is cancelled, not committed. A commit of 5 over 2.5 would be a real change
            // and would break the check below that nothing was reported.
            EXPECT_TRUE(f.Grid().EndEditItem(FALSE));
        } else {
            EXPECT_EQ(nullptr, item->GetInPlaceWnd()) << "the key ends the edit";
            EXPECT_EQ(shown, item->GetFormattedText());
        }
        EXPECT_TRUE(f.m_host.Of(DARAGridItemChangedMessage()).empty());
    }
}

// A grid with one row of three cells: a signed 1 in column 0, an unsigned 7 in column 1 and the
// text "abc" in column 2. The tests below count on these values and columns. The fixture is built
// anew for each test, so a test may change flags, colours or values without restoring them.
class GridEditing : public ::testing::Test {
protected:
    GridEditing()
    {
        m_row = m_f.AddRow({I4(1), UI4(7), Str(L"abc")});
        // The current cell starts in column 1, so a test that then goes to column 0 or 2 makes a
        // real change of selection.
        m_f.Grid().SetCurSel(0, 1);
    }
    CDARAGridItem* Item(int column) { return m_row->GetItem(column); }
    // Selects the cell first because EditItem takes only the row and opens its current cell. The
    // result is FALSE when no editor opens, as in a read-only grid, so tests that need the editor
    // wrap this in ASSERT_TRUE.
    BOOL Edit(int column)
    {
        m_f.Grid().SetCurSel(0, column);
        return m_f.Grid().EditItem(m_row);
    }
    GridFixture m_f;
    // Points at the row that m_f's grid holds; it is good for as long as m_f is.
    CDARAGridRow* m_row;
};

// Follows a commit from the editor's text through the value to the message that reports it.
TEST_F(GridEditing, AnEditedNumberCommitsAndIsReportedOnce)
{
    ASSERT_TRUE(Edit(1));
    ASSERT_NE(nullptr, Item(1)->GetInPlaceWnd());
    EXPECT_EQ(CString(L"7"), EditorText(Item(1)));
    // 4000000000 is above the signed limit 2147483647 but below the unsigned limit 4294967295, so
    // it is taken only if the text is read as the cell's own type, VT_UI4.
    Item(1)->GetInPlaceWnd()->SetWindowText(L"4000000000");
    // The record is cleared once the editor is open, so that what is counted below comes from the
    // commit alone and not from the selection or the opening.
    m_f.m_host.Clear();
    EXPECT_TRUE(m_f.Grid().EndEditItem(TRUE));
    EXPECT_EQ(4000000000UL, Item(1)->GetValue().ulVal);
    EXPECT_EQ(nullptr, Item(1)->GetInPlaceWnd());
    const auto changed = m_f.m_host.Of(DARAGridItemChangedMessage());
    // The size is asserted, not just expected, because the lines below read changed[0].
    ASSERT_EQ(1u, changed.size());
    EXPECT_EQ(Item(1), changed[0].changed.pItem);
    EXPECT_EQ(0, changed[0].changed.nRow);
    EXPECT_EQ(1, changed[0].changed.nColumn);
}

// Runs the same edit with an owner set and without one, and checks both possible receivers each
// time: the right one is told, and the other hears nothing.
TEST_F(GridEditing, ChangesGoToTheGridsOwnerWhenItHasOneElseToItsParent)
{
    GridHost owner;
    struct Case {
        CWnd* owner;
        const char* name;
    } cases[] = {{&owner, "owner set"}, {nullptr, "no owner"}};
    // Counts up before each use, giving 21 and then 22. Each text must differ from what the cell
    // holds (1, then 21), since committing an unchanged text sends no message.
    long value = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Passing null takes the owner away again, so in the second case the messages go to the
        // fixture's host.
        m_f.Grid().SetOwner(c.owner);
        GridHost& told = c.owner ? owner : m_f.m_host;
        GridHost& other = c.owner ? m_f.m_host : owner;
        // Moves the current cell to column 1 so that Edit(0) really changes the selection. After
        // the first case the current cell is column 0; without this step the second case could see
        // no selection message.
        m_f.Grid().SetCurSel(0, 1);
        // Both records are cleared only after the owner and the selection have been set, so that
        // messages from the preparation are not counted.
        told.Clear();
        other.Clear();
        ASSERT_TRUE(Edit(0));
        CString text;
        text.Format(L"%ld", ++value);
        Item(0)->GetInPlaceWnd()->SetWindowText(text);
        ASSERT_TRUE(m_f.Grid().EndEditItem(TRUE));
        const auto changed = told.Of(DARAGridItemChangedMessage());
        ASSERT_EQ(1u, changed.size());
        // The message's wParam is the grid's control ID, which lets a receiver tell several grids
        // apart.
        EXPECT_EQ(static_cast<WPARAM>(m_f.Grid().GetDlgCtrlID()), changed[0].wParam);
        EXPECT_EQ(Item(0), changed[0].changed.pItem);
        EXPECT_EQ(0, changed[0].changed.nRow);
        EXPECT_EQ(0, changed[0].changed.nColumn);
        // The selection message takes the same route as the change message; it stems from Edit(0)
        // leaving column 1.
        EXPECT_FALSE(told.Of(DARAGridSelChangedMessage()).empty());
        EXPECT_TRUE(other.Of(DARAGridItemChangedMessage()).empty());
        EXPECT_TRUE(other.Of(DARAGridSelChangedMessage()).empty());
    }
}

// A commit can fail. Then EndEditItem returns FALSE, the editor stays with the user's text, the
// value is the old one and nothing is reported, until the text is corrected or the edit is
// cancelled.
TEST_F(GridEditing, AnOutOfRangeNumberKeepsTheEditorOpenAndTheValue)
{
    ASSERT_TRUE(Edit(1));
    // 4294967296 is two to the 32nd, one more than a VT_UI4 can hold. If it wrapped around, the
    // cell would become 0 instead of staying 7.
    Item(1)->GetInPlaceWnd()->SetWindowText(L"4294967296");
    m_f.m_host.Clear();
    EXPECT_FALSE(m_f.Grid().EndEditItem(TRUE));
    EXPECT_EQ(7UL, Item(1)->GetValue().ulVal);
    EXPECT_NE(nullptr, Item(1)->GetInPlaceWnd());
    EXPECT_TRUE(m_f.m_host.Of(DARAGridItemChangedMessage()).empty());
    // Cancelling discards the text.
    EXPECT_TRUE(m_f.Grid().EndEditItem(FALSE));
    // The value is checked again after the cancel: the rejected text must not be stored on the way
    // out either.
    EXPECT_EQ(7UL, Item(1)->GetValue().ulVal);
    EXPECT_EQ(nullptr, Item(1)->GetInPlaceWnd());
}

// Ending an edit with TRUE succeeds when the text was not touched, but success alone is no reason
// for a message: the receiver is told of a change, not of each commit.
TEST_F(GridEditing, AnUnchangedTextIsNotReported)
{
    ASSERT_TRUE(Edit(2));
    m_f.m_host.Clear();
    EXPECT_TRUE(m_f.Grid().EndEditItem(TRUE));
    EXPECT_TRUE(m_f.m_host.Of(DARAGridItemChangedMessage()).empty());
}

TEST_F(GridEditing, AValueSetWhileEditingReopensTheEditorWithIt)
{
    ASSERT_TRUE(Edit(2));
    m_f.m_host.Clear();
    // The call comes from the program while the user's editor is open. The editor must follow, or
    // the commit at the end would write the old "abc" back over "new".
    EXPECT_TRUE(Item(2)->SetValue(Str(L"new")));
    ASSERT_NE(nullptr, Item(2)->GetInPlaceWnd());
    EXPECT_EQ(CString(L"new"), EditorText(Item(2)));
    EXPECT_TRUE(m_f.m_host.Of(DARAGridItemChangedMessage()).empty()) << "values set by program are not reported";
    // The editor already holds the new value, so the commit succeeds.
    EXPECT_TRUE(m_f.Grid().EndEditItem(TRUE));
}

TEST_F(GridEditing, TypingStartsAnEditWithTheCharacter)
{
    m_f.Grid().SetCurSel(0, 2);
    // The character goes to the grid, not to an editor, for none is open yet. The grid opens the
    // editor and the character replaces "abc" rather than being added to it.
    m_f.Grid().SendMessage(WM_CHAR, L'x', 0);
    ASSERT_NE(nullptr, Item(2)->GetInPlaceWnd());
    EXPECT_EQ(CString(L"x"), EditorText(Item(2)));
    // Enter in the editor commits through the grid.
    Item(2)->GetInPlaceWnd()->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    // Pending messages are run before the checks, so the edit may be ended by a posted message.
    // The next test demands more: there the edit must be over as soon as the loop has offered the
    // key.
    uitest::PumpPending();
    EXPECT_EQ(CString(L"x"), Item(2)->GetFormattedText());
    EXPECT_EQ(nullptr, Item(2)->GetInPlaceWnd());
}

// Enter and Escape in the editor are the grid's as the message loop offers
// them, before the editor sees them: Enter keeps the text, Escape drops it;
// both end the edit at once and give the grid the focus.
TEST_F(GridEditing, EnterKeepsAndEscapeDropsTheTextAsTheLoopOffersTheKey)
{
    struct Case {
        WPARAM key;
        LPCWSTR shown;
    } cases[] = {{VK_RETURN, L"typed"}, {VK_ESCAPE, L"abc"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The second pass starts from the same focus as the first: on the grid, with no editor
        // open.
        m_f.Grid().SetFocus();
        ASSERT_TRUE(Edit(2));
        CWnd* editor = Item(2)->GetInPlaceWnd();
        ASSERT_NE(nullptr, editor);
        editor->SetWindowText(L"typed");
        editor->SetFocus();
        // The message is built by hand and addressed to the editor, as a message loop would have
        // fetched it. It is never dispatched, so whatever happens below comes from the
        // pre-translation alone.
        MSG msg{editor->GetSafeHwnd(), WM_KEYDOWN, c.key, 0, 0, {0, 0}};
        // Offers the message to the editor and then to each parent in turn, up to the host. TRUE
        // means one of them took it and a real loop would not pass it on to the editor.
        EXPECT_TRUE(CWnd::WalkPreTranslateTree(m_f.m_host.GetSafeHwnd(), &msg));
        // Checked without pumping messages first: the edit must have ended inside the call.
        EXPECT_EQ(nullptr, Item(2)->GetInPlaceWnd());
        EXPECT_EQ(CString(c.shown), Item(2)->GetFormattedText());
        EXPECT_EQ(m_f.Grid().GetSafeHwnd(), ::GetFocus());
        // Enter has stored "typed". The cell is set back to "abc" because the Escape case expects
        // to find that text after its cancel.
        Item(2)->SetValue(Str(L"abc"));
    }
}

// Read-only means refused at the opening: EditItem returns FALSE, so there is no edit that a later
// commit would have to reject.
TEST_F(GridEditing, AReadOnlyGridOpensNoEditor)
{
    m_f.Grid().SetReadOnly();
    EXPECT_FALSE(Edit(2));
    EXPECT_EQ(nullptr, Item(2)->GetInPlaceWnd());
}

TEST_F(GridEditing, AnOptionListStepsOnDoubleClick)
{
    CDARAGridItem* item = Item(2);
    item->AddOption(L"abc");
    item->AddOption(L"def");
    // Options alone are not enough; the list flag makes the cell open a combo box beside its
    // editor. The flags are set before the edit starts.
    item->SetFlags(DARAGRID_HAS_LIST);
    ASSERT_TRUE(Edit(2));
    ASSERT_NE(nullptr, item->GetComboWnd());
    EXPECT_EQ(2, item->GetComboWnd()->GetCount());
    // Each double click takes the option after the current one, and the last is followed by the
    // first: "abc" to "def", then back to "abc".
    EXPECT_TRUE(item->OnDblClick(CPoint(-1, -1)));
    EXPECT_EQ(CString(L"def"), item->GetValue().bstrVal);
    EXPECT_TRUE(item->OnDblClick(CPoint(-1, -1)));
    EXPECT_EQ(CString(L"abc"), item->GetValue().bstrVal);
    // Both steps are reported although EndEditItem has not been called. The record was never
    // cleared, so the count also shows that opening the editor sent no such message.
    EXPECT_EQ(2u, m_f.m_host.Of(DARAGridItemChangedMessage()).size());
}

// Covers the way between a colour and its text: how a colour is shown, how typed text is scanned
// and when a commit counts as a change.
TEST(GridItemKinds, ColourShowsHexAndTakesTypedColours)
{
    GridFixture f(1, 120);
    CDARAGridRow* row = f.Grid().CreateRow(0);
    auto* color = new CDARAGridColorItem;
    row->AddItem(color);
    f.Grid().AddRow(row);
    EXPECT_EQ(CString(L"ffffff"), color->FormatItem());  // automatic
    color->SetColor(RGB(255, 0, 16));
    // The text runs red, green, blue, two digits each: 255, 0, 16 gives ff, 00, 10. A COLORREF
    // keeps red in its lowest byte, so printing it as one hex number would give the reverse order.
    EXPECT_EQ(CString(L"ff0010"), color->FormatItem());
    // SetColor is the program's change, and like SetValue it is not reported.
    EXPECT_TRUE(f.m_host.Of(DARAGridItemChangedMessage()).empty());
    f.Grid().SetCurSel(0, 0);
    ASSERT_TRUE(f.Grid().EditItem(row));
    // Capitals are accepted on input, while the cell writes its own text in small letters.
    color->GetInPlaceWnd()->SetWindowText(L"00FF00");
    EXPECT_TRUE(f.Grid().EndEditItem(TRUE));
    EXPECT_EQ(RGB(0, 255, 0), color->GetColor());
    EXPECT_EQ(1u, f.m_host.Of(DARAGridItemChangedMessage()).size());
    ASSERT_TRUE(f.Grid().EditItem(row));
    // The cell already shows 00ff00, so this commit changes nothing and the count below stays at
    // 1.
    color->GetInPlaceWnd()->SetWindowText(L"00ff00");
    EXPECT_TRUE(f.Grid().EndEditItem(TRUE));
    EXPECT_EQ(1u, f.m_host.Of(DARAGridItemChangedMessage()).size());
    // The text is scanned two hex digits a part; what the scan misses is 0,
    // and an emptied editor sets black.
    const struct {
        const wchar_t* text;
        // The expected colours trace the scan: "ff" fills red with 255 and leaves green and blue
        // at 0; "f f" reads a single digit for red and, past the blank, one for green, 15 each;
        // "zz" has no hex digit, so all three stay 0.
        COLORREF color;
    } scans[] = {{L"ff", RGB(255, 0, 0)}, {L"f f", RGB(15, 15, 0)}, {L"zz", RGB(0, 0, 0)}, {L"", RGB(0, 0, 0)}};
    for (const auto& c : scans)
        EXPECT_EQ(c.color, CDARAGridColorItem::ParseColor(c.text)) << c.text;
    ASSERT_TRUE(f.Grid().EditItem(row));
    color->GetInPlaceWnd()->SetWindowText(L"");
    EXPECT_TRUE(f.Grid().EndEditItem(TRUE));
    // The colour before was green, so black shows that the empty text was stored and not ignored.
    EXPECT_EQ(RGB(0, 0, 0), color->GetColor());
    EXPECT_EQ(nullptr, color->GetInPlaceWnd());
}

// Checks the text of the three modes and then an edit through the date/time field, with a commit,
// an unchanged commit and a cancel.
TEST(GridItemKinds, DateTimeModesAndAnEditThatCommits)
{
    GridFixture f(1, 200);
    CDARAGridRow* row = f.Grid().CreateRow(0);
    auto* item = new CDARAGridDateTimeItem;
    row->AddItem(item);
    f.Grid().AddRow(row);
    const COleVariant v = Date(46085.4375);  // 2026-03-04 10:30
    item->SetValue(v);
    SYSTEMTIME st{};
    ::VariantTimeToSystemTime(v.date, &st);
    // The expected texts come from the system for the current user, so the test holds under any
    // regional setting. The time is asked for without seconds, as the item shows it.
    wchar_t date[64], timeNoSeconds[64];
    ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, 64);
    ::GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &st, nullptr, timeNoSeconds, 64);
    item->SetMode(CDARAGridDateTimeItem::ModeDate);
    EXPECT_EQ(CString(date), item->FormatItem());
    item->SetMode(CDARAGridDateTimeItem::ModeTime);
    EXPECT_EQ(CString(timeNoSeconds), item->FormatItem());
    item->SetMode(CDARAGridDateTimeItem::ModeDateTime);
    // In the combined mode the date comes first and the time follows after one blank.
    EXPECT_EQ(CString(date) + L" " + timeNoSeconds, item->FormatItem());

    // The editor is the date/time field; its date commits and closes it.
    f.Grid().SetCurSel(0, 0);
    ASSERT_TRUE(f.Grid().EditItem(row));
    // The cast checks the editor's kind: it gives null if the cell opened an ordinary text editor.
    auto* field = dynamic_cast<CDARADateTimeCtrl*>(item->GetInPlaceWnd());
    ASSERT_NE(nullptr, field);
    // Compared as an exact double: the field starts from the value itself, not from the shown
    // text, which has lost the seconds.
    EXPECT_DOUBLE_EQ(46085.4375, field->GetDate());
    field->SetDate(46086.5);
    EXPECT_TRUE(f.Grid().EndEditItem(TRUE));
    // A day is 86400 seconds, so the stored date may be off by one second at most.
    EXPECT_NEAR(46086.5, item->GetValue().date, 1.0 / 86400);
    EXPECT_EQ(nullptr, item->GetInPlaceWnd());
    EXPECT_EQ(1u, f.m_host.Of(DARAGridItemChangedMessage()).size());
    // The same date again reports nothing; a cancelled edit keeps the value.
    ASSERT_TRUE(f.Grid().EditItem(row));
    // Nothing was altered in the field, so the commit succeeds and the count stays at 1.
    EXPECT_TRUE(f.Grid().EndEditItem(TRUE));
    ASSERT_TRUE(f.Grid().EditItem(row));
    // A clearly different date is put in before the cancel; if the cancel stored it, the value
    // could not pass for 46086.5.
    dynamic_cast<CDARADateTimeCtrl*>(item->GetInPlaceWnd())->SetDate(40000.0);
    EXPECT_TRUE(f.Grid().EndEditItem(FALSE));
    EXPECT_NEAR(46086.5, item->GetValue().date, 1.0 / 86400);
    EXPECT_EQ(1u, f.m_host.Of(DARAGridItemChangedMessage()).size());
}

// The date editor in its cell: every part's text fits its place and the parts end before the
// drop-down button (a full month name was cut to "larc" for March). The month is a name as the
// user's long date has it where the column has the room.
TEST(GridItemKinds, TheDateEditorShowsEveryPartWholeInItsCell)
{
    wchar_t longDate[260] = L"";
    ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SLONGDATE, longDate, 260);
    // Four M's in the long date pattern stand for the full month name. A user whose pattern lacks
    // them gets no full name in the wide column either, so the expectation below depends on this.
    const bool fullNames = wcsstr(longDate, L"MMMM") != nullptr;
    const struct {
        int width;
        // False for the 96 pixel column, where a full name has to give way to a shorter form; true
        // for the 300 pixel one.
        bool roomForNames;
    } cases[] = {{96, false}, {300, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        GridFixture f(1, c.width);
        CDARAGridRow* row = f.Grid().CreateRow(0);
        auto* item = new CDARAGridDateTimeItem;
        item->SetMode(CDARAGridDateTimeItem::ModeDate);
        row->AddItem(item);
        f.Grid().AddRow(row);
        item->SetValue(Date(46090.0));  // 9 March 2026
        f.Grid().SetCurSel(0, 0);
        ASSERT_TRUE(f.Grid().EditItem(row));
        auto* field = dynamic_cast<CDARADateTimeCtrl*>(item->GetInPlaceWnd());
        ASSERT_NE(nullptr, field);
        CRect client;
        field->GetClientRect(&client);
        // The button has to be there before its left edge can serve as the limit for the parts.
        ASSERT_FALSE(field->GetDropButtonRect().IsRectEmpty());
        CClientDC dc(field);
        // The text is measured in the font the field itself uses; the device context's default
        // font would give other widths and make the comparison worthless.
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), reinterpret_cast<HFONT>(field->SendMessage(WM_GETFONT)));
        CDARALocaleScope scope;
        int monthPart = -1;
        for (int i = 0; i < field->GetPartCount(); ++i) {
            // The text is formatted anew for each part and compared with the place the layout gave
            // it, so the check covers separators and numbers as well as the month.
            const CString text = field->FormatPart(field->GetPartType(i), field->GetValue());
            const CRect part = field->GetPartRect(i);
            EXPECT_LE(dc.GetTextExtent(text).cx, part.Width()) << "part " << i << " \"" << static_cast<LPCWSTR>(text) << "\" is cut off";
            EXPECT_GE(part.left, client.left);
            EXPECT_LE(part.right, field->GetDropButtonRect().left) << "part " << i << " runs under the button";
            if (field->GetPartType(i) == CDARADateTimeCtrl::PartMonth)
                monthPart = i;
        }
        // The index starts at -1, so this fails if no part was the month; the comparison of the
        // names would otherwise mean nothing.
        ASSERT_LE(0, monthPart);
        const CString month = field->FormatPart(CDARADateTimeCtrl::PartMonth, field->GetValue());
        const CString fullName = field->GetValue().Format(L"%B");
        // The full name is required only where both hold: the user's pattern asks for it and the
        // column is wide enough. In the other combinations the month must be shown in some other
        // form.
        if (fullNames && c.roomForNames)
            EXPECT_STREQ(static_cast<LPCWSTR>(fullName), static_cast<LPCWSTR>(month));
        else
            EXPECT_STRNE(static_cast<LPCWSTR>(fullName), static_cast<LPCWSTR>(month))
                << "the full name does not fit a column of " << c.width;
        ::SelectObject(dc.GetSafeHdc(), old);
        // The edit is cancelled because the test concerns the layout alone; the next width starts
        // with a grid of its own.
        f.Grid().EndEditItem(FALSE);
    }
}

// An ordinary item with a date value, not a CDARAGridDateTimeItem: its edit goes through text,
// which has to be read back into a date.
TEST(GridItemKinds, APlainDateCellCommitsItsEditedText)
{
    GridFixture f(1, 200);
    const COleVariant v = Date(46085.4375);
    CDARAGridRow* row = f.AddRow({v});
    CDARAGridItem* item = row->GetItem(0);
    f.Grid().SetCurSel(0, 0);
    ASSERT_TRUE(f.Grid().EditItem(row));
    ASSERT_NE(nullptr, item->GetInPlaceWnd());
    BSTR text = nullptr;
    ::VarBstrFromDate(46090.25, LOCALE_USER_DEFAULT, 0, &text);
    // The system has written 46090.25, six in the morning, in the user's own date form, so the
    // cell is given text that this locale can read back.
    item->GetInPlaceWnd()->SetWindowText(text);
    ::SysFreeString(text);
    EXPECT_TRUE(f.Grid().EndEditItem(TRUE));
    EXPECT_EQ(nullptr, item->GetInPlaceWnd());
    // The way through text keeps whole seconds at best, hence the tolerance of one second.
    EXPECT_NEAR(46090.25, item->GetValue().date, 1.0 / 86400);
    EXPECT_EQ(1u, f.m_host.Of(DARAGridItemChangedMessage()).size());
}

// Runs one check cell through single clicks, a double click and the space bar, and then compares
// the number of reports with the number of toggles.
TEST(GridItemKinds, ACheckBoxTogglesOncePerClickDoubleClickOrSpace)
{
    GridFixture f(2, 100);
    CDARAGridRow* row = f.Grid().CreateRow(0);
    row->AddItem(new CDARAGridItem(Str(L"name")));
    auto* check = new CDARAGridCheckItem(FALSE);
    row->AddItem(check);
    f.Grid().AddRow(row);
    // The box is drawn, not written: an unchecked item formats to no text.
    EXPECT_EQ(CString(), check->FormatItem());
    // Taken after the row is in the grid, since the cell's place comes from the grid's layout. The
    // point is in the grid's client coordinates, as the mouse messages want it.
    const CPoint centre = check->GetRect().CenterPoint();
    f.Grid().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    f.Grid().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    EXPECT_TRUE(check->IsChecked());
    // A double click is a press, a release, a double click and a release:
    // two clicks, so the box changes twice.
    f.Grid().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    f.Grid().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    EXPECT_FALSE(check->IsChecked());
    // Windows sends WM_LBUTTONDBLCLK in place of the second press. The cell must treat it as a
    // press of its own, or the second click would be lost.
    f.Grid().SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    f.Grid().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    EXPECT_TRUE(check->IsChecked());
    f.Grid().SendMessage(WM_CHAR, L' ', 0);
    EXPECT_FALSE(check->IsChecked());
    // The box went on, off, on and off again: one click, the two of the double click and the space
    // bar make four reports.
    EXPECT_EQ(4u, f.m_host.Of(DARAGridItemChangedMessage()).size());
    // A read-only grid does not toggle on a click.
    f.Grid().SetReadOnly();
    f.Grid().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    f.Grid().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    EXPECT_FALSE(check->IsChecked());
}

// The host gets the double click before the item does, and its answer decides whether the item
// still acts on it.
TEST(GridItemKinds, AnOwnerThatHandlesTheDoubleClickStopsTheItem)
{
    GridFixture f(1, 100);
    CDARAGridRow* row = f.Grid().CreateRow(0);
    auto* check = new CDARAGridCheckItem(FALSE);
    row->AddItem(check);
    f.Grid().AddRow(row);
    f.Grid().SetCurSel(0, 0);
    CDARAGridItem* reported = nullptr;
    // The handler returns TRUE only for the message it deals with; others get FALSE and go their
    // normal way. The nonzero result is what tells the row that the owner has handled the double
    // click.
    f.m_host.m_handler = [&](UINT msg, WPARAM, LPARAM lp, LRESULT* result) {
        if (msg != DARAGridItemDblClickMessage())
            return FALSE;
        // The message's lParam carries a pointer to the item that was hit.
        reported = reinterpret_cast<CDARAGridItem*>(lp);
        *result = 1;
        return TRUE;
    };
    // FALSE although the point lies on a check cell, which would otherwise have taken the double
    // click.
    EXPECT_FALSE(row->OnDblClick(check->GetRect().CenterPoint()));
    EXPECT_EQ(check, reported);
}

TEST(GridItemKinds, AHyperlinkWithoutAddressOpensHttpAndItsText)
{
    CDARAGridURLItem link(L"www.example.org", L"");
    EXPECT_EQ(CString(L"http://www.example.org"), link.GetLinkTarget());
    // An address that is set is used just as it stands: the text no longer matters and nothing is
    // put in front.
    link.SetLink(L"https://example.net/a");
    EXPECT_EQ(CString(L"https://example.net/a"), link.GetLinkTarget());
}

TEST(GridItemKinds, AnUnshowableDateNeitherThrowsNorShowsText)
{
    GridFixture f(1, 100);
    // An OLE date ends with the year 9999, a little below 3 million days, so 1e300 can't be turned
    // into a calendar date.
    const COleVariant v = Date(1e300);
    CDARAGridRow* row = f.AddRow({v});
    EXPECT_EQ(CString(), row->GetItem(0)->GetFormattedText());
    // RDW_UPDATENOW paints inside this call, so an exception from formatting the value while
    // drawing would show up here and not in some later message.
    f.Grid().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

namespace {

// A colour cell whose value says only whether it has a colour.
class BooleanColourItem : public CDARAGridColorItem {
public:
    // Writes the value member directly, so the item starts out as VT_BOOL. SetColor must then keep
    // that type and store a truth value where it would otherwise store the colour.
    BooleanColourItem() { m_varValue = COleVariant(static_cast<short>(VARIANT_FALSE), VT_BOOL); }
};

}  // namespace

TEST(GridItemKinds, AColourHeldAsABooleanSaysWhetherThereIsOne)
{
    BooleanColourItem item;
    // The value can only say yes or no, so the colour must live elsewhere in the item: 10, 20, 30
    // still formats as 0a, 14, 1e.
    item.SetColor(RGB(10, 20, 30));
    EXPECT_EQ(VT_BOOL, item.GetValue().vt);
    EXPECT_EQ(VARIANT_TRUE, item.GetValue().boolVal);
    EXPECT_EQ(CString(L"0a141e"), item.FormatItem());
    // Black is the COLORREF 0 and makes the value false; the type must survive this call too.
    item.SetColor(RGB(0, 0, 0));
    EXPECT_EQ(VT_BOOL, item.GetValue().vt);
    EXPECT_EQ(VARIANT_FALSE, item.GetValue().boolVal);
}

TEST(GridItemKinds, TheDateEditorShowsThePartsTheModesBitsAskFor)
{
    // Bit 2 of the mode shows the date, bit 4 the time, neither both.
    const struct {
        // The lowest bit has no effect: 0 and 1 act alike, as do 2 and 3, and 4 and 5. With 6 both
        // bits are set and both halves show, the same as with neither.
        int mode;
        bool date, time;
    } cases[] = {{0, true, true}, {1, true, true}, {2, true, false}, {3, true, false},
                 {4, false, true}, {5, false, true}, {6, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        GridFixture f(1, 300);
        CDARAGridRow* row = f.Grid().CreateRow(0);
        auto* item = new CDARAGridDateTimeItem;
        item->SetMode(c.mode);
        row->AddItem(item);
        f.Grid().AddRow(row);
        f.Grid().SetCurSel(0, 0);
        ASSERT_TRUE(f.Grid().EditItem(row));
        auto* field = dynamic_cast<CDARADateTimeCtrl*>(item->GetInPlaceWnd());
        ASSERT_NE(nullptr, field);
        bool date = false, time = false;
        for (int i = 0; i < field->GetPartCount(); ++i) {
            const int type = field->GetPartType(i);
            // One day, month or year part is enough to count as a date, and an hour or a minute as
            // a time. Which parts there are and in what order is left to the locale.
            date = date || type == CDARADateTimeCtrl::PartDay || type == CDARADateTimeCtrl::PartMonth ||
                   type == CDARADateTimeCtrl::PartYear;
            time = time || type == CDARADateTimeCtrl::PartHour || type == CDARADateTimeCtrl::PartMinute;
        }
        EXPECT_EQ(c.date, date);
        EXPECT_EQ(c.time, time);
        // The drop-down button belongs to the date: a field that shows the time alone has an empty
        // button rectangle.
        EXPECT_EQ(c.date, !field->GetDropButtonRect().IsRectEmpty());
        f.Grid().EndEditItem(FALSE);
    }
}

namespace {

// Date and link cells of derived kinds that hold a value of another type.
class ValueDateItem : public CDARAGridDateTimeItem {
public:
    // Puts the variant straight into the value member, past SetValue, so the item can hold a type
    // that its kind would not start with.
    explicit ValueDateItem(const VARIANT& value) { m_varValue = value; }
};

class ValueLinkItem : public CDARAGridURLItem {
public:
    // The text and address are left empty and the value is replaced afterwards, so what the link
    // shows can come only from the value.
    explicit ValueLinkItem(const VARIANT& value) : CDARAGridURLItem(L"", L"") { m_varValue = value; }
};

}  // namespace

TEST(GridItemKinds, TheDateEditorStartsFromTheValueAsANumber)
{
    GridFixture f(1, 300);
    CDARAGridRow* row = f.Grid().CreateRow(0);
    auto* item = new ValueDateItem(COleVariant(46085.4375));
    // Makes sure the item really holds a plain double; with a VT_DATE the test would show nothing
    // new.
    ASSERT_EQ(VT_R8, item->GetValue().vt);
    row->AddItem(item);
    f.Grid().AddRow(row);
    f.Grid().SetCurSel(0, 0);
    ASSERT_TRUE(f.Grid().EditItem(row));
    auto* field = dynamic_cast<CDARADateTimeCtrl*>(item->GetInPlaceWnd());
    ASSERT_NE(nullptr, field);
    // The number is read as a date without conversion through text, so it must arrive exactly.
    EXPECT_DOUBLE_EQ(46085.4375, field->GetDate());
    f.Grid().EndEditItem(FALSE);
}

TEST(GridItemKinds, AnEmptyDateCellShowsTheDateOfNought)
{
    // VariantInit leaves the type VT_EMPTY, a cell with no value at all.
    VARIANT nothing;
    ::VariantInit(&nothing);
    CDARAGridDateTimeItem zero;
    ValueDateItem empty(nothing);
    ASSERT_EQ(VT_EMPTY, empty.GetValue().vt);
    // Guards the comparison below: if both items formatted to nothing, it would hold without
    // proving anything.
    ASSERT_FALSE(zero.FormatItem().IsEmpty());
    EXPECT_EQ(zero.FormatItem(), empty.FormatItem());
}

TEST(GridItemKinds, AHyperlinkShowsAndOpensItsValueAsAString)
{
    GridFixture f(1, 200);
    // The grid has a caption for true, so that the test can show the link does not use it.
    f.Grid().m_trueText = L"Yes";
    CDARAGridRow* row = f.Grid().CreateRow(0);
    auto* link = new ValueLinkItem(COleVariant(static_cast<short>(VARIANT_TRUE), VT_BOOL));
    row->AddItem(link);
    f.Grid().AddRow(row);
    VARIANT text;
    ::VariantInit(&text);
    VARIANT value = link->GetValue();
    // The expected text is the system's own conversion. With flags 0 it gives a boolean as a
    // number, -1 for VARIANT_TRUE, and not as a word.
    ASSERT_EQ(S_OK, ::VariantChangeType(&text, &value, 0, VT_BSTR));
    // Copied into a CString before VariantClear frees the string it came from.
    const CString expected(text.bstrVal);
    ::VariantClear(&text);
    EXPECT_NE(CString(L"Yes"), expected);
    EXPECT_EQ(expected, link->GetLinkText());
    EXPECT_EQ(L"http://" + expected, link->GetLinkTarget());
}

// Gives the grid a very large font, draws it into a bitmap and measures the link's pixels by their
// colour to learn which font it was written in.
TEST(GridItemKinds, AHyperlinkIsUnderlinedInTheGuiFontWhateverTheGridsFont)
{
    GridFixture f(1, 300);
    CFont big;
    // A negative height asks for a character height of 40 without the internal leading, large
    // enough to stand well apart from the GUI font.
    big.CreateFontW(-40, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    f.Grid().SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(big.GetSafeHandle()), FALSE);
    CDARAGridRow* row = f.Grid().CreateRow(0);
    auto* link = new CDARAGridURLItem(L"WWWWWW", L"");
    // Pure blue marks the link's text and underline, so BoundsOfColor can find them among
    // everything else the grid draws.
    link->SetTextColor(RGB(0, 0, 255), FALSE);
    row->AddItem(link);
    f.Grid().AddRow(row);
    uitest::DibCanvas canvas(400, 300, RGB(1, 2, 3));
    CDC dc;
    dc.Attach(canvas.Dc());
    f.Grid().OnDraw(&dc);
    // The canvas owns the device context; without the detach, the CDC's destructor would delete it
    // too.
    dc.Detach();
    const CRect ink = canvas.BoundsOfColor(RGB(0, 0, 255));
    ASSERT_FALSE(ink.IsRectEmpty());
    // The underline runs under the whole text, in the GUI font's size, not the grid's.
    TEXTMETRICW tm{};
    CDC* screen = CDC::FromHandle(::GetDC(nullptr));
    CFont* old = screen->SelectObject(&DARAGlobals().m_fontDefaultGUIUnderline);
    screen->GetTextMetrics(&tm);
    screen->SelectObject(old);
    ::ReleaseDC(nullptr, screen->GetSafeHdc());
    // The ink's height covers text and underline together, so it fits one line of the GUI font
    // only if the link was not drawn in the grid's.
    EXPECT_LE(ink.Height(), tm.tmHeight);
    // Proves that the large font took effect on the rows; otherwise the link could pass simply
    // because the grid's font was small as well.
    EXPECT_GT(f.Grid().m_rowHeight, 2 * tm.tmHeight);
    // Takes the font away from the grid while it still exists: big is declared after f and so is
    // destroyed before it.
    f.Grid().SendMessage(WM_SETFONT, 0, FALSE);
}

TEST_F(GridEditing, MovingTheFocusAwayKeepsTheEditedText)
{
    ASSERT_TRUE(Edit(2));
    CWnd* editor = Item(2)->GetInPlaceWnd();
    ASSERT_NE(nullptr, editor);
    // Opening the editor gives it the focus. That is needed here, since the test is about losing
    // it.
    ASSERT_EQ(editor->GetSafeHwnd(), ::GetFocus());
    editor->SetWindowText(L"kept");
    // The host is a window outside the editor, so the edit ends inside this call. It ends as a
    // commit, not as a cancel.
    m_f.m_host.SetFocus();
    EXPECT_EQ(nullptr, Item(2)->GetInPlaceWnd());
    EXPECT_EQ(CString(L"kept"), Item(2)->GetFormattedText());
}

TEST_F(GridEditing, EscapeInTheEditorCancels)
{
    ASSERT_TRUE(Edit(2));
    Item(2)->GetInPlaceWnd()->SetWindowText(L"dropped");
    // The key goes straight to the editor, past the loop's pre-translation, so this is the
    // editor's own handling of Escape. The earlier test covers the other way.
    Item(2)->GetInPlaceWnd()->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    uitest::PumpPending();
    EXPECT_EQ(nullptr, Item(2)->GetInPlaceWnd());
    EXPECT_EQ(CString(L"abc"), Item(2)->GetFormattedText());
    EXPECT_EQ(m_f.Grid().GetSafeHwnd(), ::GetFocus());
}

TEST_F(GridEditing, F2EditsTheCurrentCellAndF4OpensItsList)
{
    m_f.Grid().SetCurSel(0, 0);
    m_f.Grid().SendMessage(WM_KEYDOWN, VK_F2, 0);
    ASSERT_NE(nullptr, Item(0)->GetInPlaceWnd());
    // F2 opens the editor with the cell's present text, unlike a typed character, which starts
    // afresh.
    EXPECT_EQ(CString(L"1"), EditorText(Item(0)));
    EXPECT_TRUE(m_f.Grid().EndEditItem(FALSE));
    CDARAGridItem* item = Item(2);
    item->AddOption(L"abc");
    item->AddOption(L"xyz");
    item->SetFlags(DARAGRID_HAS_LIST);
    m_f.Grid().SetCurSel(0, 2);
    m_f.Grid().SendMessage(WM_KEYDOWN, VK_F4, 0);
    ASSERT_NE(nullptr, item->GetComboWnd());
    // It is not enough that the combo box exists; F4 must also have dropped its list.
    EXPECT_TRUE(item->GetComboWnd()->GetDroppedState());
    EXPECT_EQ(0, item->GetComboWnd()->GetCurSel()) << "the list opens on the editor's text";
    // Taking the other option writes it back through the editor.
    item->GetComboWnd()->SetCurSel(1);
    // A combo box sends no selection message when its selection is set by program, so the item has
    // to be told by hand, as the user's choice would tell it.
    item->OnSelectCombo();
    // The value is new before the edit has ended: a choice from the list is stored at once.
    EXPECT_EQ(CString(L"xyz"), CString(item->GetValue().bstrVal));
    m_f.Grid().EndEditItem(TRUE);
}

// An item of its own that counts the presses of its button.
class PressCountingItem : public CDARAGridItem {
public:
    using CDARAGridItem::CDARAGridItem;
    // Counts the press and passes it on. Without the call to the base class the list would not
    // open, and the test checks that too.
    void DoClickButton(CPoint point) override
    {
        ++m_presses;
        CDARAGridItem::DoClickButton(point);
    }
    // Public so that the test can read it through its own pointer to the item.
    int m_presses = 0;
};

TEST(GridItemButtons, TheGridPressesAButtonThroughTheItemsOwnPress)
{
    GridFixture f(1);
    CDARAGridRow* row = f.Grid().CreateRow(0);
    auto* item = new PressCountingItem(Str(L"abc"));
    item->AddOption(L"abc");
    item->AddOption(L"xyz");
    item->SetFlags(DARAGRID_HAS_LIST);
    row->AddItem(item);
    f.Grid().AddRow(row);
    f.Grid().SetCurSel(0, 0);
    f.Grid().SendMessage(WM_KEYDOWN, VK_F4, 0);
    // The key must reach the overridden method, and just once. If the grid opened the list by a
    // way of its own, the count would be 0 and derived items could not change what their button
    // does.
    EXPECT_EQ(1, item->m_presses);
    ASSERT_NE(nullptr, item->GetComboWnd());
    EXPECT_TRUE(item->GetComboWnd()->GetDroppedState());
    f.Grid().EndEditItem(FALSE);
}

TEST_F(GridEditing, AltDownOrAltRightOpensTheCurrentCellsList)
{
    CDARAGridItem* item = Item(2);
    item->AddOption(L"abc");
    item->AddOption(L"xyz");
    item->SetFlags(DARAGRID_HAS_LIST);
    struct Case {
        const char* name;
        WPARAM key;
        int column;
        // Whether the list of the cell in column 2 is down after the key, whichever cell was
        // current.
        bool opens;
    } cases[] = {
        {"Alt+Down on a cell with a list", VK_DOWN, 2, true},
        {"Alt+Right on a cell with a list", VK_RIGHT, 2, true},
        {"Alt+Down on a plain cell", VK_DOWN, 0, false},
        {"Alt+Up", VK_UP, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_f.Grid().SetCurSel(0, c.column);
        // As the message loop hands the keystroke out: the grid first, then
        // the window's own handling.
        MSG msg{m_f.Grid().GetSafeHwnd(), WM_SYSKEYDOWN, c.key, 0x20000001, 0, {0, 0}};
        // A message taken in pre-translation is not dispatched, just as in a real loop; otherwise
        // one keystroke could be handled twice.
        if (!m_f.Grid().PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        uitest::PumpPending();
        CComboBox* combo = item->GetComboWnd();
        // The item in column 2 is looked at in all four cases. On the plain cell, and with Alt+Up,
        // it must have no combo box or one whose list is closed.
        EXPECT_EQ(c.opens, combo != nullptr && combo->GetDroppedState() != FALSE);
        // Closes whatever the case has opened, so the next one starts without an editor or a list.
        m_f.Grid().EndEditItem(FALSE);
    }
}

TEST(GridCellTips, AClippedTextShowsWholeUnderThePointer)
{
    GridFixture f(2, 40);
    CDARAGridRow* row = f.AddRow({Str(L"a text far wider than its narrow column"), Str(L"ok")});
    // The cells are painted at once, so the clipping is asked about only after they have been
    // drawn.
    f.Grid().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CDARAGridItem* clipped = row->GetItem(0);
    ASSERT_TRUE(clipped->IsTruncated());
    EXPECT_EQ(clipped->FormatItem(), clipped->GetValueTooltip());
    // A text that fits has an empty tooltip text, which is how the grid knows there is nothing to
    // show.
    EXPECT_EQ(CString(), row->GetItem(1)->GetValueTooltip());
    const CPoint over = clipped->GetRect().CenterPoint();
    f.Grid().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
    EXPECT_TRUE(f.Grid().m_cellTip.IsWindowVisible());
    EXPECT_EQ(clipped->FormatItem(), f.Grid().m_cellTip.GetText());
    const CPoint fits = row->GetItem(1)->GetRect().CenterPoint();
    // Moving to a cell without a tip must hide the one that is showing, not just leave out a new
    // one.
    f.Grid().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(fits.x, fits.y));
    EXPECT_FALSE(f.Grid().m_cellTip.IsWindowVisible());
    // No tip while the cell is edited.
    f.Grid().SetCurSel(0, 0);
    ASSERT_TRUE(f.Grid().EditItem(row));
    // The pointer is over the clipped cell again, which showed a tip before; the open editor is
    // the only difference.
    f.Grid().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
    EXPECT_FALSE(f.Grid().m_cellTip.IsWindowVisible());
}

TEST(GridCellTips, AKeyOrAButtonPutsTheTipAway)
{
    // A sample of kinds: an ordinary and a system key, a press, a release, and a press in the
    // non-client area.
    const UINT messages[] = {WM_KEYDOWN, WM_SYSKEYDOWN, WM_RBUTTONDOWN, WM_MBUTTONUP, WM_NCLBUTTONDOWN};
    for (UINT message : messages) {
        // A tip once put away stays away over the same text: a fresh grid each.
        GridFixture f(2, 40);
        CDARAGridRow* row = f.AddRow({Str(L"a text far wider than its narrow column"), Str(L"ok")});
        f.Grid().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const CPoint over = row->GetItem(0)->GetRect().CenterPoint();
        f.Grid().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
        // The tip must be up first, or the check after the message would pass without the message
        // having done anything.
        ASSERT_TRUE(f.Grid().m_cellTip.IsWindowVisible()) << message;
        // As the message loop offers it, before the grid's own handling.
        MSG msg{f.Grid().GetSafeHwnd(), message, message == WM_KEYDOWN ? static_cast<WPARAM>(VK_SHIFT) : 0, 0, 0, {0, 0}};
        // Its result is not looked at: the test asks only that the tip is gone, not whether the
        // message counts as taken.
        CWnd::WalkPreTranslateTree(f.m_host.GetSafeHwnd(), &msg);
        EXPECT_FALSE(f.Grid().m_cellTip.IsWindowVisible()) << message;
    }
}

// A key that puts a shown tip away does only that: Alt+Down opens the
// current cell's list the next time.
TEST(GridCellTips, AKeyThatPutsTheTipAwayDoesNothingElse)
{
    GridFixture f(2, 40);
    CDARAGridRow* row = f.AddRow({Str(L"a text far wider than its narrow column"), Str(L"ok")});
    f.Grid().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CDARAGridItem* list = row->GetItem(1);
    list->AddOption(L"ok");
    list->AddOption(L"no");
    list->SetFlags(DARAGRID_HAS_LIST);
    // The current cell is the one with the list, while the pointer goes to the other cell. Tip and
    // list therefore belong to different cells, and the key could act on either.
    f.Grid().SetCurSel(0, 1);
    const CPoint over = row->GetItem(0)->GetRect().CenterPoint();
    f.Grid().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
    ASSERT_TRUE(f.Grid().m_cellTip.IsWindowVisible());
    MSG msg{f.Grid().GetSafeHwnd(), WM_SYSKEYDOWN, VK_DOWN, 0x20000001, 0, {0, 0}};
    // FALSE means the key was not taken, and yet the tip is gone: putting it away does not use up
    // the message.
    EXPECT_FALSE(f.Grid().PreTranslateMessage(&msg));
    EXPECT_FALSE(f.Grid().m_cellTip.IsWindowVisible());
    EXPECT_EQ(nullptr, list->GetComboWnd());
    // The same message a second time. No tip is in the way now, so the grid takes the key and
    // opens the list.
    EXPECT_TRUE(f.Grid().PreTranslateMessage(&msg));
    ASSERT_NE(nullptr, list->GetComboWnd());
    EXPECT_TRUE(list->GetComboWnd()->GetDroppedState());
    f.Grid().EndEditItem(FALSE);
}

// The loop's mouse moves show tips at the pointer, also while another cell
// of the row is edited (the editor then holds the grid's mouse).
TEST(GridCellTips, TheLoopsMouseMoveShowsATipWhileAnotherCellIsEdited)
{
    GridFixture f(2, 40);
    CDARAGridRow* row = f.AddRow({Str(L"a text far wider than its narrow column"), Str(L"ok")});
    f.Grid().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    f.Grid().SetCurSel(0, 1);
    ASSERT_TRUE(f.Grid().EditItem(row));
    const CPoint over = row->GetItem(0)->GetRect().CenterPoint();
    CPoint screen = over;
    f.Grid().ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    POINT now{};
    ::GetCursorPos(&now);
    // The system may refuse to move the pointer, for example in a session without a desktop. The
    // tip depends on where the pointer really is, so the test can't run then.
    if (CPoint(now) != screen) {
        // The edit is ended first because GTEST_SKIP returns from the test at once.
        f.Grid().EndEditItem(FALSE);
        GTEST_SKIP() << "the pointer cannot be placed here";
    }
    // The two positions use different coordinates: lParam is relative to the grid, while the
    // message's point is on the screen.
    MSG msg{f.Grid().GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y), 0, now};
    f.Grid().PreTranslateMessage(&msg);
    EXPECT_TRUE(f.Grid().m_cellTip.IsWindowVisible());
    EXPECT_EQ(row->GetItem(0)->FormatItem(), f.Grid().m_cellTip.GetText());
    f.Grid().EndEditItem(FALSE);
}

TEST(GridCellTips, ACutShortGroupCaptionShowsWholeUnderThePointer)
{
    GridFixture f(2, 60);
    // The two rows differ in column 1, so grouping by it gives two groups, one with a caption far
    // too long and one with a single letter.
    f.AddRow({Str(L"a"), Str(L"a group value far wider than the narrow grid shows")});
    f.AddRow({Str(L"b"), Str(L"v")});
    f.Grid().InsertGroupColumn(0, 1);
    // 120 pixels for the whole grid cut the long caption but leave room for the short one. The
    // layout is worked out anew before anything is painted or measured.
    f.Grid().MoveWindow(0, 0, 120, 200);
    f.Grid().RecalcLayout();
    f.Grid().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CDARAGridRow* longGroup = nullptr;
    CDARAGridRow* shortGroup = nullptr;
    for (int i = 0; i < f.Grid().GetShownRowCount(FALSE); ++i) {
        CDARAGridRow* row = f.Grid().GetShownRow(i);
        // The shown rows hold the ordinary rows as well as the groups the grid has made; only the
        // latter have the captions looked for. More than 20 characters tells the long one from
        // "v".
        if (row->IsAutoGroup())
            (row->GetName().GetLength() > 20 ? longGroup : shortGroup) = row;
    }
    ASSERT_NE(longGroup, nullptr);
    ASSERT_NE(shortGroup, nullptr);
    EXPECT_EQ(longGroup->GetName(), longGroup->GetNameTooltip());
    EXPECT_EQ(CString(), shortGroup->GetNameTooltip()) << "a caption that fits needs no tip";
    // The tip for the group's value is a separate one, and it stays empty though the caption's is
    // not.
    EXPECT_EQ(CString(), longGroup->GetGroupValueTooltip());
    const CRect name = longGroup->GetNameRect();
    ASSERT_FALSE(name.IsRectEmpty());
    // The caption's own item takes the first column (a value area, with no
    // tip of its own); the caption shows its tip past it.
    const CPoint over(longGroup->GetItem(0)->GetRect().right + 5, name.CenterPoint().y);
    // Makes sure that the point past the first column still lies inside the rows; outside them no
    // tip could be expected.
    ASSERT_LT(over.x, f.Grid().m_rectRows.right);
    f.Grid().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
    EXPECT_TRUE(f.Grid().m_cellTip.IsWindowVisible());
    EXPECT_EQ(longGroup->GetName(), f.Grid().m_cellTip.GetText());
    const CRect other = shortGroup->GetNameRect();
    f.Grid().SendMessage(WM_MOUSEMOVE, 0,
                         MAKELPARAM(shortGroup->GetItem(0)->GetRect().right + 5, other.CenterPoint().y));
    EXPECT_FALSE(f.Grid().m_cellTip.IsWindowVisible());
}

namespace {

// A grid that refuses edits while told to.
class CCheckingGrid : public CDARAGridCtrl {
public:
    // Notes the row and then gives the answer set in m_accept, so a test can see both how often
    // the grid asked and what it did with the answer.
    BOOL ValidateItemData(CDARAGridRow* pRow) override
    {
        m_asked.push_back(pRow);
        return m_accept;
    }
    // Starts by refusing: a test has to set it to TRUE before a commit can go through.
    BOOL m_accept = FALSE;
    // The rows in the order they were asked about, one entry a call; the pointers are the grid's,
    // not owned here.
    std::vector<CDARAGridRow*> m_asked;
};

}  // namespace

TEST(GridEditCheck, ARefusedRowKeepsItsEditorAndItsValue)
{
    // The test keeps its own pointer to the derived class, because m_accept and m_asked can't be
    // reached through the CDARAGridCtrl that the fixture gives out.
    auto* grid = new CCheckingGrid;
    GridFixture f(grid, 2, 100);
    CDARAGridRow* row = f.AddRow({Str(L"alpha"), Str(L"beta")});
    f.Grid().SetCurSel(0, 0);
    ASSERT_TRUE(f.Grid().EditItem(row));
    row->GetItem(0)->GetInPlaceWnd()->SetWindowText(L"gamma");
    EXPECT_FALSE(f.Grid().EndEditItem(TRUE));
    // Asked once, about the edited row. The question comes before anything is stored: the value
    // below is still "alpha".
    EXPECT_EQ((std::vector<CDARAGridRow*>{row}), grid->m_asked);
    EXPECT_TRUE(row->IsEditing());
    EXPECT_EQ(CString(L"alpha"), CString(row->GetItem(0)->GetValue().bstrVal));
    grid->m_accept = TRUE;
    // The editor was left open with its text, so the same commit succeeds as soon as the grid
    // agrees, without typing "gamma" again.
    EXPECT_TRUE(f.Grid().EndEditItem(TRUE));
    EXPECT_FALSE(row->IsEditing());
    EXPECT_EQ(CString(L"gamma"), CString(row->GetItem(0)->GetValue().bstrVal));
    // A cancelled edit is not the grid's to check.
    grid->m_accept = FALSE;
    ASSERT_TRUE(f.Grid().EditItem(row));
    EXPECT_TRUE(f.Grid().EndEditItem(FALSE));
    // One question for the refused commit and one for the accepted one; the cancel has added none.
    EXPECT_EQ(2u, grid->m_asked.size());
}

TEST(GridClipboard, TheOpenEditorTakesItsClipboardKeysBeforeTheFrame)
{
    GridFixture f(2, 100);
    CDARAGridRow* row = f.AddRow({Str(L"alpha"), Str(L"beta")});
    f.Grid().SetCurSel(0, 0);
    ASSERT_TRUE(f.Grid().EditItem(row));
    CWnd* editor = row->GetInPlaceEditWnd();
    ASSERT_NE(nullptr, editor);
    editor->SetWindowText(L"alpha");
    // Selects the whole text, so that the cut below empties the editor.
    editor->SendMessage(EM_SETSEL, 0, -1);
    // A key as the message loop offers it: up the window chain, before any
    // accelerator of the frame.
    HWND target = editor->GetSafeHwnd();
    auto key = [&](UINT vk, int modifier) {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        // Shift and Ctrl are cleared first, so a key really held on the keyboard while the test
        // runs can't change the shortcut.
        keys[VK_SHIFT] = keys[VK_CONTROL] = 0;
        if (modifier)
            keys[modifier] = 0x80;
        ::SetKeyboardState(keys);
        MSG msg{target, WM_KEYDOWN, vk, 0, 0, {0, 0}};
        // Key handlers ask the thread's key state for Ctrl and Shift, not the message, which is
        // why the state is set around this call and cleared right after it.
        const BOOL taken = CWnd::WalkPreTranslateTree(f.m_host.GetSafeHwnd(), &msg);
        keys[VK_SHIFT] = keys[VK_CONTROL] = 0;
        ::SetKeyboardState(keys);
        return taken;
    };
    auto text = [&] {
        CString t;
        editor->GetWindowText(t);
        return t;
    };
    // TRUE matters as much as the cut itself: a key that is not taken here would go on to the
    // frame's accelerators.
    EXPECT_TRUE(key('X', VK_CONTROL));
    EXPECT_EQ(CString(), text()) << "cut";
    EXPECT_TRUE(key(VK_INSERT, VK_SHIFT));
    EXPECT_EQ(CString(L"alpha"), text()) << "pasted back";
    editor->SendMessage(EM_SETSEL, 0, 2);
    EXPECT_TRUE(key(VK_INSERT, VK_CONTROL));  // copies "al"
    editor->SendMessage(EM_SETSEL, 5, 5);
    EXPECT_TRUE(key('V', VK_CONTROL));
    // The two letters copied from the start are put in at position 5, the end: "alpha" and "al".
    EXPECT_EQ(CString(L"alphaal"), text());
    EXPECT_FALSE(key('C', 0)) << "a plain letter is the editor's own";
    // Delete without Shift is no clipboard key, so it is left to the editor's ordinary handling.
    EXPECT_FALSE(key(VK_DELETE, 0));
    f.Grid().EndEditItem(FALSE);
    // The key function holds target by reference, so it now sends to the grid. The editor's window
    // is not used after the edit has ended.
    target = f.Grid().GetSafeHwnd();
    EXPECT_FALSE(key('V', VK_CONTROL)) << "nothing edited, nothing taken";
}

// What a press on a check cell does, by the keys held, the grid's
// selection mode and the cell's state: a click that reaches the cell
// toggles it; a single-selection grid gives it the press at once.
TEST(GridClicks, ACheckCellTakesTheClickByKeysModeAndState)
{
    struct Case {
        const char* name;
        WPARAM keys;
        BOOL singleSel;
        BOOL enabled;
        // The state between press and release. It is true only with single selection, where the
        // press itself already toggles the box.
        bool checkedAtPress;
        // The state after the release. With single selection it must still be checked: the release
        // must not toggle it a second time.
        bool checkedAtRelease;
        // The number of selected cells at the end: 2 with Ctrl, where the cell in the first row
        // stays selected, and 1 elsewhere.
        int selections;
    } cases[] = {
        {"plain", 0, FALSE, TRUE, false, true, 1},
        {"ctrl adds and clicks", MK_CONTROL, FALSE, TRUE, false, true, 2},
        {"single selection", 0, TRUE, TRUE, true, true, 1},
        {"disabled cell", 0, FALSE, FALSE, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridFixture f(2, 100);
        CDARAGridRow* first = f.AddRow({Str(L"one"), Str(L"")});
        CDARAGridRow* row = f.Grid().CreateRow(0);
        row->AddItem(new CDARAGridItem(Str(L"two")));
        auto* check = new CDARAGridCheckItem(FALSE);
        row->AddItem(check);
        f.Grid().AddRow(row);
        check->Enable(c.enabled);
        f.Grid().m_singleSel = c.singleSel;
        f.Grid().SetCurSel(0, 0, 0x20 | 0x80);
        // A cell in another row is selected beforehand, so that the count at the end can tell
        // adding to a selection from replacing it.
        ASSERT_TRUE(first->GetItem(0)->IsSelected());
        const CPoint box = check->GetRect().CenterPoint();
        // Switched on before the press and off before the release, in step with the two messages.
        HeldLeftButton::Set(true);
        f.Grid().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | c.keys, MAKELPARAM(box.x, box.y));
        EXPECT_EQ(c.checkedAtPress, check->IsChecked() != FALSE);
        HeldLeftButton::Set(false);
        f.Grid().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(box.x, box.y));
        EXPECT_EQ(c.checkedAtRelease, check->IsChecked() != FALSE);
        EXPECT_EQ(c.selections, f.Grid().GetSelectionCount());
        // The pressed cell becomes the current one in all four cases, the disabled one included:
        // being disabled stops the toggle, not the selection.
        EXPECT_EQ(CDARAGridItemID(1, 1), f.Grid().GetCurSelItemID());
    }
}

// Without edit-on-select, a click that changes the selection opens no
// editor, also on the current cell when the selection reached further.
TEST(GridClicks, WithoutEditOnSelectAClickThatNarrowsTheSelectionOpensNoEditor)
{
    GridFixture f(3, 80);
    CDARAGridRow* row = f.AddRow({Str(L"a"), Str(L"b"), Str(L"c")});
    f.Grid().m_editOnSelect = FALSE;
    f.Grid().SetCurSel(0, 0, 0x20 | 0x80);
    f.Grid().SetCurSel(0, 2, 0x20 | 0x100);
    // The selection reaches from the first to the third cell while the first stays current. The
    // click below is on that current cell, so only the narrowing sets it apart from a click that
    // edits.
    ASSERT_EQ(CDARAGridItemID(0, 0), f.Grid().GetCurSelItemID());
    ASSERT_TRUE(row->GetItem(2)->IsSelected());
    const CPoint at = row->GetItem(0)->GetRect().CenterPoint();
    f.Grid().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    f.Grid().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    // The click has done its work by narrowing the selection, and so it opens nothing.
    EXPECT_FALSE(row->GetItem(2)->IsSelected());
    EXPECT_EQ(nullptr, row->GetItem(0)->GetInPlaceWnd());
    // The same click again changes nothing: it edits.
    f.Grid().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    f.Grid().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_NE(nullptr, row->GetItem(0)->GetInPlaceWnd());
    f.Grid().EndEditItem(FALSE);
}

TEST(GridClicks, AClickHeldTooLongOrDraggedIsDropped)
{
    GridFixture f(2, 100);
    CDARAGridRow* row = f.Grid().CreateRow(0);
    row->AddItem(new CDARAGridItem(Str(L"text")));
    auto* check = new CDARAGridCheckItem(FALSE);
    row->AddItem(check);
    f.Grid().AddRow(row);
    const CPoint box = check->GetRect().CenterPoint();
    // Held: timer 1 fires before the release.
    f.Grid().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(box.x, box.y));
    // The timer message is sent by hand, so the test need not wait for the real time to pass.
    f.Grid().SendMessage(WM_TIMER, 1, 0);
    f.Grid().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(box.x, box.y));
    EXPECT_FALSE(check->IsChecked());
    // Moved more than 5 pixels: a drag selection, no click.
    SendDrag(f.Grid(), box, CPoint(box.x - 20, box.y));
    // The 20 pixels are beyond the limit of 5, and the box stays as it was.
    EXPECT_FALSE(check->IsChecked());
    // Released 3 pixels away in time: delivered.
    SendDrag(f.Grid(), box, CPoint(box.x + 3, box.y));
    // 3 pixels are within the limit: a hand that shakes a little still clicks.
    EXPECT_TRUE(check->IsChecked());
    // A click on a text cell opens its editor at the release.
    const CPoint text = row->GetItem(0)->GetRect().CenterPoint();
    f.Grid().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(text.x, text.y));
    // Nothing opens at the press, since at that time it could still turn into a drag or a held
    // button.
    EXPECT_EQ(nullptr, row->GetItem(0)->GetInPlaceWnd());
    f.Grid().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(text.x, text.y));
    EXPECT_NE(nullptr, row->GetItem(0)->GetInPlaceWnd());
}

TEST_F(GridEditing, TheEditorTakesTheGridsColours)
{
    m_f.Grid().m_colors.background = RGB(10, 20, 30);
    m_f.Grid().m_colors.text = RGB(200, 210, 220);
    // Changing m_colors alone is not enough: the brush the grid hands out is made from the
    // colours, and this brings it up to date before the editor opens.
    m_f.Grid().UpdateColors();
    ASSERT_TRUE(Edit(2));
    CWnd* editor = Item(2)->GetInPlaceWnd();
    HDC dc = ::GetDC(editor->GetSafeHwnd());
    // An edit control asks its parent for its colours with this message. The answer has two
    // halves: the brush comes back as the result, and the text and background colours are set in
    // the device context.
    const LRESULT brush = m_f.Grid().SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                                 reinterpret_cast<LPARAM>(editor->GetSafeHwnd()));
    EXPECT_EQ(reinterpret_cast<LRESULT>(m_f.Grid().m_brBackground.GetSafeHandle()), brush);
    EXPECT_EQ(RGB(200, 210, 220), ::GetTextColor(dc));
    EXPECT_EQ(RGB(10, 20, 30), ::GetBkColor(dc));
    ::ReleaseDC(editor->GetSafeHwnd(), dc);
}

// Walks through a whole choice: open the pop-up, pick green with the mouse, see value, message and
// editor follow, and see the pop-up close while the edit goes on.
TEST(GridItemKinds, TheColourPopupChoosesAColourWithoutEndingTheEdit)
{
    GridFixture f(1, 120);
    CDARAGridRow* row = f.Grid().CreateRow(0);
    auto* color = new CDARAGridColorItem;
    color->SetFlags(color->GetFlags() | DARAGRID_HAS_BUTTON);
    color->SetColorsPalette({RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)}, 3);
    color->EnableAutomaticButton(L"Automatic", RGB(0, 0, 0));
    row->AddItem(color);
    f.Grid().AddRow(row);
    // The cell starts red, so that picking green is a change and has to be reported.
    color->SetColor(RGB(200, 0, 0));
    f.Grid().SetCurSel(0, 0);
    ASSERT_TRUE(f.Grid().EditItem(row));
    CWnd* editor = color->GetInPlaceWnd();
    ASSERT_NE(nullptr, editor);

    color->OnClickButton(CPoint(-1, -1));
    CDARAGridColorPopup* popup = color->GetPopup();
    ASSERT_NE(nullptr, popup);
    ASSERT_TRUE(popup->GetSafeHwnd());
    // The handle is kept because the pop-up object goes away when it closes; after the choice only
    // the handle can still be asked about.
    const HWND popupWnd = popup->GetSafeHwnd();
    CRect window;
    popup->GetWindowRect(window);
    // The expected place is one pixel in from the cell's left edge and one below the button,
    // turned into screen coordinates because GetWindowRect gives those.
    CPoint corner(color->GetRect().left + 1, color->GetButtonRect().bottom + 1);
    f.Grid().ClientToScreen(&corner);
    EXPECT_EQ(corner, window.TopLeft());
    EXPECT_TRUE(color->IsButtonPressed());
    // The focus went into the pop-up and the edit stayed open.
    EXPECT_TRUE(row->IsEditing());
    EXPECT_EQ(editor, color->GetInPlaceWnd());

    // Choosing the green box sets the colour, reports it once and shows it
    // in the editor.
    CDARAColorBar& bar = popup->GetColorBar();
    CDARAToolBarColorButton* green = nullptr;
    for (int i = 0; i < bar.GetCount(); ++i) {
        auto* button = DYNAMIC_DOWNCAST(CDARAToolBarColorButton, bar.GetButton(i));
        // The automatic and the other button are left out, so the button found is a box of the
        // palette and not one that merely has the same colour.
        if (button && !button->m_bIsAutomatic && !button->m_bIsOther && button->m_Color == RGB(0, 200, 0))
            green = button;
    }
    ASSERT_NE(nullptr, green);
    f.m_host.Clear();
    // The remembered colours are shared by all colour bars. An entry left by something else would
    // make the check for -1 below fail, so it is removed first.
    CDARAColorBar::LastColors().erase(CDARAGridCtrl::kColorPopupCommand);
    const CPoint at = green->m_rect.CenterPoint();
    // The move comes before the press, as with a real mouse, so the bar knows which box is under
    // the pointer.
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    // The press may already have chosen the colour and closed the pop-up, and with it the bar. The
    // release is sent only if the window still exists.
    if (::IsWindow(popupWnd))
        bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(RGB(0, 200, 0), color->GetColor());
    EXPECT_EQ(1u, f.m_host.Of(DARAGridItemChangedMessage()).size());
    // The grid takes the colour itself: no command's last colour is kept.
    EXPECT_EQ(static_cast<COLORREF>(-1), CDARAColorBar::GetLastColor(CDARAGridCtrl::kColorPopupCommand));
    CString text;
    editor->GetWindowText(text);
    // 200 is c8 in hex, so green alone gives 00c800. The open editor must show it, or the commit
    // below would write the old red back.
    EXPECT_EQ(CString(L"00c800"), text);

    // The choice closed the pop-up, which released the button and gave the
    // editor the focus back.
    uitest::PumpUntil([&] { return !::IsWindow(popupWnd); }, 2000);
    EXPECT_FALSE(::IsWindow(popupWnd));
    EXPECT_EQ(nullptr, color->GetPopup());
    EXPECT_FALSE(color->IsButtonPressed());
    EXPECT_EQ(editor->GetSafeHwnd(), ::GetFocus());
    EXPECT_TRUE(row->IsEditing());
    EXPECT_TRUE(f.Grid().EndEditItem(TRUE));
    EXPECT_EQ(RGB(0, 200, 0), color->GetColor());
    // Still one report: the editor's text agrees with the colour already stored, so the final
    // commit changes nothing.
    EXPECT_EQ(1u, f.m_host.Of(DARAGridItemChangedMessage()).size());
}

// A colour bar of the grid holds the mouse; a click on its document caption
// chooses nothing but lets the mouse go, as any choice does.
TEST(GridItemKinds, TheGridsColourBarLetsTheMouseGoOnItsDocumentCaption)
{
    GridFixture f(1, 120);
    CDARAColorBar bar({RGB(1, 2, 3)}, static_cast<COLORREF>(-1), nullptr, nullptr, L"Document", {RGB(4, 5, 6)}, 1, 0,
                      0, static_cast<COLORREF>(-1), 77);
    // The grid is set as the owner before the window is created, and the mouse is already held by
    // the bar once it exists.
    bar.m_pOwnerGrid = &f.Grid();
    ASSERT_TRUE(bar.CreateColorBar(&f.Grid(), WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 1));
    EXPECT_EQ(bar.GetSafeHwnd(), ::GetCapture());
    CDARAToolBarColorButton* caption = nullptr;
    for (int i = 0; i < bar.GetCount(); ++i)
        if (auto* button = DYNAMIC_DOWNCAST(CDARAToolBarColorButton, bar.GetButton(i)))
            if (button->m_bIsDocCaption)
                caption = button;
    ASSERT_NE(nullptr, caption);
    // FALSE, since a caption has no colour to choose. The capture must go all the same, or later
    // clicks would all land in the bar.
    EXPECT_FALSE(bar.OnSendCommand(caption));
    EXPECT_NE(bar.GetSafeHwnd(), ::GetCapture());
    bar.m_pOwnerGrid = nullptr;
    bar.DestroyWindow();
}

// Closing the grid in the middle of a choice must not leave a window on the screen whose item is
// gone.
TEST(GridItemKinds, AGridDestroyedWithItsColourPopupOpenClosesIt)
{
    // Declared outside the block, so the handle can still be checked after the fixture and its
    // grid have been destroyed.
    HWND popupWnd = nullptr;
    {
        GridFixture f(1, 120);
        CDARAGridRow* row = f.Grid().CreateRow(0);
        auto* color = new CDARAGridColorItem;
        row->AddItem(color);
        f.Grid().AddRow(row);
        f.Grid().SetCurSel(0, 0);
        ASSERT_TRUE(f.Grid().EditItem(row));
        color->OnClickButton(CPoint(-1, -1));
        ASSERT_NE(nullptr, color->GetPopup());
        popupWnd = color->GetPopup()->GetSafeHwnd();
        ASSERT_TRUE(::IsWindow(popupWnd));
    }
    EXPECT_FALSE(::IsWindow(popupWnd));
}

TEST_F(GridEditing, AClickOnTheEditorsSpinKeepsTheEditWhileScrollingEndsIt)
{
    // The flag is set before the edit begins, because the spin is created along with the editor.
    Item(1)->SetFlags(DARAGRID_HAS_SPIN);
    ASSERT_TRUE(Edit(1));
    CSpinButtonCtrl* spin = m_row->GetInPlaceSpinWnd();
    ASSERT_NE(nullptr, spin);
    EXPECT_EQ(nullptr, m_row->GetInPlaceComboWnd());
    // The row and the item must name the same editor window; the spin is an addition to it, not a
    // replacement.
    EXPECT_EQ(Item(1)->GetInPlaceWnd(), m_row->GetInPlaceEditWnd());
    CRect rect;
    spin->GetClientRect(rect);
    // The spin reports its clicks to the grid as WM_VSCROLL.
    const LPARAM lower = MAKELPARAM(rect.Width() / 2, rect.bottom - 2);
    spin->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lower);
    spin->SendMessage(WM_LBUTTONUP, 0, lower);
    // The click has reached the grid as a scroll message and the edit has survived it. The test
    // looks at the windows, not at the number, which the click may have changed.
    ASSERT_NE(nullptr, Item(1)->GetInPlaceWnd());
    EXPECT_EQ(spin, m_row->GetInPlaceSpinWnd());
    // The grid's own scrolling ends the edit.
    m_f.Grid().SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    // For a scroll message from a control, lParam holds the control's handle; the 0 sent here
    // stands for the grid's own scroll bar, and that one ends the edit.
    EXPECT_EQ(nullptr, Item(1)->GetInPlaceWnd());
    EXPECT_EQ(nullptr, m_row->GetInPlaceSpinWnd());
}

TEST_F(GridEditing, TheFocusLeavingTheOptionListForAnotherWindowStoresTheEdit)
{
    Item(2)->SetFlags(DARAGRID_HAS_LIST);
    Item(2)->AddOption(L"abc");
    Item(2)->AddOption(L"xyz");
    // Brings the host to the front, as the test depends on the focus really moving between its
    // windows.
    m_f.m_host.SetForegroundWindow();
    ASSERT_TRUE(Edit(2));
    CComboBox* combo = m_row->GetInPlaceComboWnd();
    ASSERT_NE(nullptr, combo);
    Item(2)->GetInPlaceWnd()->SetWindowText(L"typed");
    // From the editor to its list the edit goes on.
    combo->SetFocus();
    ASSERT_EQ(combo->GetSafeHwnd(), ::GetFocus());
    // The editor loses the focus here too, but to its own list, and that must not count as leaving
    // the cell.
    ASSERT_NE(nullptr, Item(2)->GetInPlaceWnd());
    // From the list to a window outside the grid it ends, storing the text.
    m_f.m_host.SetFocus();
    EXPECT_EQ(nullptr, Item(2)->GetInPlaceWnd());
    EXPECT_EQ(nullptr, m_row->GetInPlaceComboWnd());
    // The typed text is stored although it is none of the options: the list suggests, it does not
    // limit.
    EXPECT_EQ(CString(L"typed"), Item(2)->FormatItem());
}

// The bar holds the mouse while it is open, so no leave message reaches it:
// a move off the bar must still take the highlight off the box it left.
TEST(GridItemKinds, TheColourPopupsHighlightGoesWhenThePointerLeavesTheBar)
{
    GridFixture f(1, 120);
    CDARAGridColorItem* color = EditThreeColourItem(f);
    ASSERT_NE(nullptr, color);
    color->OnClickButton(CPoint(-1, -1));
    CDARAGridColorPopup* popup = color->GetPopup();
    ASSERT_NE(nullptr, popup);
    CDARAColorBar& bar = popup->GetColorBar();
    // The capture is the condition the test is about, so it is made sure of before the moves are
    // sent.
    ASSERT_EQ(bar.GetSafeHwnd(), ::GetCapture());
    CDARAToolBarColorButton* green = nullptr;
    for (int i = 0; i < bar.GetCount(); ++i) {
        auto* button = DYNAMIC_DOWNCAST(CDARAToolBarColorButton, bar.GetButton(i));
        if (button && button->IsColorBox() && button->m_Color == RGB(0, 200, 0))
            green = button;
    }
    ASSERT_NE(nullptr, green);
    const CRect box = green->m_rect;
    CRect client;
    bar.GetClientRect(&client);
    // The box's pixels as the user sees them, frame included.
    auto shot = [&](std::vector<COLORREF>& pixels) {
        uitest::DibCanvas canvas(client.Width(), client.Height());
        // The bar is painted into a bitmap of its own and not read from the screen, where other
        // windows could cover it.
        bar.DoPaint(CDC::FromHandle(canvas.Dc()));
        pixels.clear();
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                pixels.push_back(canvas.Pixel(x, y));
    };
    std::vector<COLORREF> idle, hot, left;
    shot(idle);
    const CPoint at = box.CenterPoint();
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    shot(hot);
    // If the highlight changed no pixel, the later comparison with the idle picture would prove
    // nothing.
    ASSERT_NE(idle, hot) << "the box under the pointer is highlighted";
    // Off the bar, as the captured mouse reports it: in the bar's own
    // coordinates, beyond its right and bottom edges.
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(client.right + 15, client.bottom + 15));
    shot(left);
    EXPECT_EQ(idle, left) << "the box looks as it did before the pointer came";
    EXPECT_EQ(bar.GetSafeHwnd(), ::GetCapture()) << "the bar still holds the mouse";
    // Back on the box, it lights up again.
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    std::vector<COLORREF> again;
    shot(again);
    // The highlight must look the same the second time, so leaving the bar has reset the box fully
    // and not just repainted it.
    EXPECT_EQ(hot, again);
    popup->SendMessage(WM_CLOSE);
    EXPECT_TRUE(f.Grid().EndEditItem(TRUE));
}

TEST(GridItemKinds, TheColourPopupClosesOnEscapeASystemKeyOrAPressOutside)
{
    GridFixture f(1, 120);
    CDARAGridColorItem* color = EditThreeColourItem(f);
    ASSERT_NE(nullptr, color);
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        bool inside;  // the press lies on the bar
        // Whether the message alone must close the pop-up. The last two cases must leave it open
        // and are closed by hand below.
        bool closes;
    } const cases[] = {
        {"Escape", WM_KEYDOWN, VK_ESCAPE, false, true},
        {"a system key", WM_SYSKEYDOWN, VK_MENU, false, true},
        {"a right press outside", WM_RBUTTONDOWN, MK_RBUTTON, false, true},
        {"a middle press outside", WM_MBUTTONDOWN, MK_MBUTTON, false, true},
        {"a left press outside", WM_LBUTTONDOWN, MK_LBUTTON, false, true},
        {"a right press on the bar", WM_RBUTTONDOWN, MK_RBUTTON, true, false},
        {"another key", WM_KEYDOWN, VK_DOWN, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pop-up is opened anew for each case on the same cell, whose edit stays open
        // throughout. This works only if the case before has left no pop-up behind.
        color->OnClickButton(CPoint(-1, -1));
        CDARAGridColorPopup* popup = color->GetPopup();
        ASSERT_NE(nullptr, popup);
        const HWND popupWnd = popup->GetSafeHwnd();
        CDARAColorBar& bar = popup->GetColorBar();
        // Both handles are taken now because the pop-up and its bar may be gone after the message;
        // from then on only the handles are used.
        const HWND barWnd = bar.GetSafeHwnd();
        EXPECT_EQ(barWnd, ::GetCapture()) << "the bar holds the mouse";
        CRect client;
        bar.GetClientRect(&client);
        // With the mouse held, a press outside still reaches the bar, in the bar's own coordinates
        // and beyond its edges.
        const CPoint at = c.inside ? client.CenterPoint() : CPoint(client.right + 20, client.bottom + 20);
        // As the message loop hands it on: through the bar's pre-translation.
        MSG msg{barWnd, c.message, c.wParam, MAKELPARAM(at.x, at.y), 0, {0, 0}};
        if (!CWnd::WalkPreTranslateTree(barWnd, &msg))
            ::DispatchMessageW(&msg);
        // The closing may take a posted message, so it is given time. Where the pop-up should
        // stay, the limit is 0.
        uitest::PumpUntil([&] { return !::IsWindow(popupWnd); }, c.closes ? 2000 : 0);
        EXPECT_EQ(c.closes, !::IsWindow(popupWnd));
        if (::IsWindow(popupWnd))
            ::SendMessageW(popupWnd, WM_CLOSE, 0, 0);
        EXPECT_EQ(nullptr, color->GetPopup());
        // The mouse must be let go however the pop-up was closed, or the next case could not tell
        // who holds it.
        EXPECT_NE(barWnd, ::GetCapture());
    }
    EXPECT_TRUE(f.Grid().EndEditItem(TRUE));
}

TEST(GridCellTips, TheTipShowsTheTextInTheGridsFontWithANarrowMargin)
{
    GridFixture f(2, 40);
    const CString text = L"a text far wider than its narrow column";
    CDARAGridRow* row = f.AddRow({Str(text), Str(L"ok")});
    f.Grid().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const CPoint over = row->GetItem(0)->GetRect().CenterPoint();
    f.Grid().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
    ASSERT_TRUE(f.Grid().m_cellTip.IsWindowVisible());
    CClientDC dc(&f.Grid());
    // Measured in the grid's own font, so the expected width holds only if the tip uses that font
    // too.
    HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), f.Grid().GetFont()->GetSafeHandle());
    SIZE extent{};
    ::GetTextExtentPoint32W(dc.GetSafeHdc(), text, text.GetLength(), &extent);
    ::SelectObject(dc.GetSafeHdc(), old);
    CRect tip;
    f.Grid().m_cellTip.GetWindowRect(&tip);
    // Three pixels on each side of the text.
    EXPECT_EQ(extent.cx + 2 * 3, tip.Width());
}

TEST_F(GridEditing, TheOptionListDropsFromJustBelowTheCell)
{
    CDARAGridItem* item = Item(2);
    item->AddOption(L"abc");
    item->AddOption(L"xyz");
    item->SetFlags(DARAGRID_HAS_LIST);
    // The combo box is made with the editor but its list is not dropped, so the rectangle read
    // below is that of the closed box.
    ASSERT_TRUE(Edit(2));
    ASSERT_NE(nullptr, item->GetComboWnd());
    CRect editor, closed;
    item->GetInPlaceWnd()->GetWindowRect(editor);
    item->GetComboWnd()->GetWindowRect(closed);
    m_f.Grid().ScreenToClient(editor);
    m_f.Grid().ScreenToClient(closed);
    // A combo box drops its list from its lower edge. With that edge one pixel under the cell, the
    // list begins just below and leaves the cell's text in view.
    EXPECT_EQ(item->GetRect().bottom + 1, closed.bottom);
    EXPECT_EQ(editor.left - 4, closed.left);
    m_f.Grid().EndEditItem(FALSE);
}

// The cell buttons are drawn by the look: a list button as the look's combo
// box button, a "..." button with no frame until it is pressed.
TEST(GridItemButtons, AListButtonIsTheLooksComboButtonAndAnEllipsisButtonHasNoFrameUntilPressed)
{
    GridFixture f(2, 90);
    CDARAGridRow* row = f.AddRow({Str(L""), Str(L"")});
    row->GetItem(0)->SetFlags(DARAGRID_HAS_LIST);
    row->GetItem(1)->SetFlags(DARAGRID_HAS_BUTTON);
    CDARAGridCtrl& g = f.Grid();
    g.SetCurSel(0, 0);
    // The second cell is selected as well, besides the current one, so that both have a button
    // rectangle at the same time.
    row->GetItem(1)->Select(TRUE);
    const CRect list = row->GetItem(0)->GetButtonRect(), dots = row->GetItem(1)->GetButtonRect();
    ASSERT_FALSE(list.IsRectEmpty());
    ASSERT_FALSE(dots.IsRectEmpty());
    CRect client;
    g.GetClientRect(client);
    uitest::DibCanvas shown(client.Width(), client.Height()), expected(client.Width(), client.Height());
    CDC dc;
    dc.Attach(shown.Dc());
    g.OnDraw(&dc);
    dc.Detach();
    dc.Attach(expected.Dc());
    CDARAGlobals& globals = DARAGlobals();
    // The ground under the button is filled first, with the brush that fits the grid's
    // surroundings. The look may leave parts of the rectangle unpainted, and those must match too.
    dc.FillRect(list, g.m_notInDialog ? &globals.m_brBarFace : &globals.m_brFace);
    CDARAVisualManager::GetInstance()->OnDrawComboDropButton(&dc, list, FALSE, FALSE, FALSE, nullptr);
    dc.Detach();
    int differing = 0;
    // Each pixel that differs adds 1, so the total must be 0 for the button to match the look's
    // drawing exactly.
    for (int y = list.top; y < list.bottom; ++y)
        for (int x = list.left; x < list.right; ++x)
            differing += shown.Pixel(x, y) != expected.Pixel(x, y);
    EXPECT_EQ(0, differing);
    // The face colour follows the same choice as the brush above. The three points lie in the
    // middle of the left, top and right edges, where a frame would show; right minus 1 is the last
    // column inside the rectangle.
    const COLORREF face = g.m_notInDialog ? globals.m_clrBarFace : globals.m_clrFace;
    for (const CPoint& pt : {CPoint(dots.left, dots.CenterPoint().y), CPoint(dots.CenterPoint().x, dots.top),
                             CPoint(dots.right - 1, dots.CenterPoint().y)})
        EXPECT_EQ(face, shown.Pixel(pt.x, pt.y)) << pt.x << "," << pt.y;
}

// A group row has a ground of its own, and an editor opened in it must blend with that and not
// with the grid's general background.
TEST(GridGroupRows, AnEditorInAGroupRowTakesTheGroupRowsColours)
{
    GridFixture f(2, 90);
    CDARAGridCtrl& g = f.Grid();
    g.m_colors.groupRows.background = RGB(40, 50, 60);
    g.m_colors.text = RGB(200, 210, 220);
    g.UpdateColors();
    auto* group = new CDARAGridRow(CString(L"Group"), 0, 10);
    group->AddItem(new CDARAGridItem(Str(L"a")));
    group->AddItem(new CDARAGridItem(Str(L"b")));
    g.AddRow(group);
    g.RecalcLayout();
    g.SetCurSel(0, 1);
    ASSERT_TRUE(g.EditItem(group));
    CWnd* editor = group->GetItem(1)->GetInPlaceWnd();
    ASSERT_NE(nullptr, editor);
    HDC dc = ::GetDC(editor->GetSafeHwnd());
    const LRESULT brush = g.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                        reinterpret_cast<LPARAM>(editor->GetSafeHwnd()));
    LOGBRUSH lb{};
    // The colour is read out of the returned brush, so the test does not depend on which brush
    // object the grid keeps for group rows.
    ASSERT_NE(0, ::GetObjectW(reinterpret_cast<HBRUSH>(brush), sizeof(lb), &lb));
    EXPECT_EQ(RGB(40, 50, 60), lb.lbColor);
    EXPECT_EQ(RGB(40, 50, 60), ::GetBkColor(dc));
    // The text colour has no setting for group rows here; it is the grid's general one.
    EXPECT_EQ(RGB(200, 210, 220), ::GetTextColor(dc));
    ::ReleaseDC(editor->GetSafeHwnd(), dc);
    g.EndEditItem(FALSE);
}

TEST_F(GridEditing, ARowThatTakesNoTypedTextGetsTheKeysItself)
{
    // Set before the edit: the editor still opens, but typed characters are not meant for it.
    m_row->m_bAllowTextInput = FALSE;
    ASSERT_TRUE(Edit(0));
    CWnd* editor = Item(0)->GetInPlaceWnd();
    ASSERT_NE(nullptr, editor);
    // Keys as the message loop hands them out: each one goes to the cell,
    // which starts its text afresh, rather than into the editor's text.
    for (const WPARAM key : {WPARAM('7'), WPARAM('8')}) {
        MSG msg{editor->GetSafeHwnd(), WM_KEYDOWN, key, 1, 0, {0, 0}};
        if (!m_f.Grid().PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        MSG pending;
        // TranslateMessage has posted the character that belongs to the key. It is fetched and
        // dispatched here, before the next key, and only messages for the editor are taken.
        while (::PeekMessageW(&pending, editor->GetSafeHwnd(), 0, 0, PM_REMOVE))
            ::DispatchMessageW(&pending);
    }
    // "8" and not "78": the second key has started the text afresh, just as the first one replaced
    // the 1.
    EXPECT_EQ(CString(L"8"), EditorText(Item(0)));
    m_f.Grid().EndEditItem(FALSE);
}

namespace {

// A row that refuses to end its edit while told to.
class RefusingEndRow : public CDARAGridRow {
public:
    RefusingEndRow() : CDARAGridRow(0) {}
    // Refuses without calling the base class, so nothing of the normal ending happens until
    // m_refuse is FALSE.
    BOOL OnEndEdit() override { return m_refuse ? FALSE : CDARAGridRow::OnEndEdit(); }
    // Starts by refusing, so a test has to clear it before the edit can end.
    BOOL m_refuse = TRUE;
};

}  // namespace

// An edit whose row refuses to end it does not end: the caller is told so
// and the row stays the one being edited.
TEST(GridEditEnd, ARowThatRefusesToEndItsEditKeepsIt)
{
    GridFixture f(1, 100);
    auto* row = new RefusingEndRow;
    row->AddItem(new CDARAGridItem(Str(L"abc")));
    f.Grid().AddRow(row);
    f.Grid().SetCurSel(0, 0);
    ASSERT_TRUE(f.Grid().EditItem(row));
    // Even a cancel needs the row's consent: FALSE here must come back from EndEditItem and not be
    // swallowed.
    EXPECT_FALSE(f.Grid().EndEditItem(FALSE));
    row->m_refuse = FALSE;
    // The second call can succeed only because the grid still knew the row as the one being edited
    // after the refusal.
    EXPECT_TRUE(f.Grid().EndEditItem(FALSE));
    EXPECT_FALSE(row->IsEditing());
}
