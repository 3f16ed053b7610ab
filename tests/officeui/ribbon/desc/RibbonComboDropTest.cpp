// The combo box's drop-down list: opened under the box by a click, an entry
// chosen by the keys or the mouse and mirrored to the combos of the same
// command, closed without a choice; the font combo's entries drawn with
// their type picture and, when asked, in their own face.
#include "RibbonFixtures.h"

#include "UiHarness.h"
#include "officeui/controls/DARAFontList.h"
#include "officeui/controls/DARAFontListComboBox.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/ribbon/DARARibbonComboBox.h"
#include "officeui/toolbars/DARAToolbarMenuButton.h"

#include <gtest/gtest.h>

namespace combodroptest {

// Two combos share this command, which is what makes a choice in one show in the other. Tests that
// add a combo with an edit box use the next number, so that one stays out of the mirroring.
constexpr UINT kSizeCommand = 30;

// Puts two combos of one command into two panels of a bar in a real frame window. The tests open
// the list of the first and look at both.
class ComboDropTest : public ribbontest::RibbonFrameTest {
protected:
    void SetUp() override
    {
        RibbonFrameTest::SetUp();
        saved = CDARAPopupMenu::s_rectWorkAreaOverride;
        // A fixed work area keeps the list's position independent of the monitor. The setting is
        // static, so the old value is saved and put back in TearDown.
        CDARAPopupMenu::s_rectWorkAreaOverride = CRect(0, 0, 1024, 768);
        CDARARibbonCategory* home = bar->AddCategory(L"Home", 0, 0);
        // FALSE makes a combo without an edit box, where a click on the box itself opens the list.
        // The combos are handed to the panels with Add and are not deleted by the fixture.
        size = new CDARARibbonComboBox(kSizeCommand, FALSE, 60, L"Size");
        twin = new CDARARibbonComboBox(kSizeCommand, FALSE, 60, L"Size");
        for (CDARARibbonComboBox* combo : {size, twin})
            for (LPCWSTR item : {L"8", L"10", L"12", L"14"})
                combo->AddItem(item);
        // Done for this combo alone, before either is on the bar, so twin starts without a
        // selection. The Escape test depends on that when it expects -1 from twin.
        size->SelectItem(1);
        home->AddPanel(L"Font")->Add(size);
        home->AddPanel(L"Other")->Add(twin);
        // Shows the frame without activating it. The layout that follows is what gives the combos
        // their rectangles.
        frame->ShowWindow(SW_SHOWNA);
        frame->RecalcLayout();
        // Clicks are aimed at rectangles inside the element, so without a layout they would hit
        // nothing. A fatal failure in SetUp keeps the test body from running.
        ASSERT_FALSE(size->m_rect.IsRectEmpty());
    }
    void TearDown() override
    {
        // A test that stops early may leave the list open. It is closed before the base class
        // takes down the frame.
        if (CDARAPopupMenu* open = size->GetPopupMenu(); open && ::IsWindow(open->GetSafeHwnd()))
            open->DestroyWindow();
        CDARAPopupMenu::s_rectWorkAreaOverride = saved;
        RibbonFrameTest::TearDown();
    }
    // A click on the combo as the ribbon bar gets it.
    void Click(CPoint at)
    {
        // The point is in the bar's client coordinates, the same ones the elements' rectangles
        // use. SendMessage returns after the bar has handled the message, so the effect of the
        // click can be checked at once.
        bar->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
    // Gives null both when no popup is open and when the open one is not a drop-down list.
    CDARADropDownList* List() const { return DYNAMIC_DOWNCAST(CDARADropDownList, size->GetPopupMenu()); }
    // The list opened by a click on the box; its window.
    HWND Open()
    {
        Click(size->GetEditRect().CenterPoint());
        CDARADropDownList* list = List();
        // A handle is returned because it can still be passed to IsWindow once the list is closed,
        // when the pointer to the list may no longer be used.
        return list ? list->GetSafeHwnd() : nullptr;
    }
    // The state after a choice: both combos show the entry, the frame got one command, and the
    // first combo has let go of its list.
    void ExpectChosen(int index)
    {
        EXPECT_EQ(index, size->GetCurSel());
        EXPECT_EQ(index, twin->GetCurSel());
        EXPECT_STREQ(size->GetItem(index), (LPCTSTR)twin->GetEditText());
        // The command may arrive through the message queue, so messages are pumped until it does,
        // for up to 2000 milliseconds.
        EXPECT_TRUE(uitest::PumpUntil([&] { return !frame->m_commands.empty(); }, 2000));
        // The comparison covers the whole list of commands, so updating twin must not have sent
        // one of its own.
        EXPECT_EQ(std::vector<UINT>{kSizeCommand}, frame->m_commands);
        EXPECT_FALSE(size->IsDroppedDown());
        EXPECT_EQ(nullptr, size->GetPopupMenu());
    }

    // Plain pointers to elements that live in the panels.
    CDARARibbonComboBox* size = nullptr;
    CDARARibbonComboBox* twin = nullptr;
    CRect saved;
};

TEST_F(ComboDropTest, AClickOpensTheListUnderTheBoxOnTheSelection)
{
    // Wider than the 60-pixel box, so the width check below shows that the setting is used.
    size->SetDropDownWidth(180);
    const HWND hwnd = Open();
    ASSERT_TRUE(::IsWindow(hwnd));
    CDARADropDownList* list = List();
    EXPECT_TRUE(size->IsDroppedDown());
    ASSERT_EQ(4, list->GetCount());
    EXPECT_EQ(1, list->GetCurSel());
    // Buttons in the list's menu bar stand in the order of the combo's items, so index 2 is the
    // third item added.
    EXPECT_STREQ(L"12", (LPCTSTR)list->GetMenuBar()->GetButton(2)->m_strText);
    // The edit rectangle is in the bar's client coordinates and the window's in screen
    // coordinates, hence the conversion before they are compared.
    CRect box = size->GetEditRect(), window;
    bar->ClientToScreen(&box);
    list->GetWindowRect(&window);
    EXPECT_EQ(box.left, window.left);
    EXPECT_EQ(box.bottom, window.top);
    // At least the drop-down width, and at least as wide as the element.
    EXPECT_GE(window.Width(), 180);
    EXPECT_GE(window.Width(), size->m_rect.Width());
    // A second click while it is open does not open another.
    size->OnLButtonDown(size->GetDropDownRect().CenterPoint());
    // The same pointer means the first list is still the combo's popup and was not replaced.
    EXPECT_EQ(list, List());
}

TEST_F(ComboDropTest, TheKeysPickAnEntryForEveryComboOfTheCommand)
{
    // The quick access toolbar's copy follows as well.
    CList<UINT, UINT> commands;
    commands.AddTail(kSizeCommand);
    // The toolbar makes its own element for the command. It is looked up by ID below, because the
    // fixture holds no pointer to it.
    bar->SetQuickAccessCommands(commands);
    CDARARibbonElementArray onToolbar;
    bar->GetQuickAccessToolbar().GetElementsByID(kSizeCommand, onToolbar);
    // Fatal, because the element at index 0 is used next.
    ASSERT_EQ(1, onToolbar.GetSize());
    auto* copy = dynamic_cast<CDARARibbonComboBox*>(onToolbar[0]);
    ASSERT_NE(nullptr, copy);
    // The list opens on entry 1, so two presses of Down lead to entry 3, the last.
    const HWND hwnd = Open();
    ASSERT_TRUE(::IsWindow(hwnd));
    ::SendMessage(hwnd, WM_KEYDOWN, VK_DOWN, 1);
    ::SendMessage(hwnd, WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(1, size->GetCurSel());  // moving is not choosing
    ::SendMessage(hwnd, WM_KEYDOWN, VK_RETURN, 1);
    // Return closes the list before SendMessage comes back, so nothing is pumped here, unlike
    // after a mouse click.
    EXPECT_FALSE(::IsWindow(hwnd));
    ExpectChosen(3);
    EXPECT_EQ(3, copy->GetCurSel());
}

TEST_F(ComboDropTest, WithAnEditBoxOnlyTheButtonOpensAndTheTextIsSelected)
{
    // TRUE gives the combo an edit box. A click there must be left to text entry, so just the
    // drop-down button opens the list.
    auto* edit = new CDARARibbonComboBox(kSizeCommand + 1, TRUE, 80, L"Name");
    for (LPCWSTR item : {L"alpha", L"beta"})
        edit->AddItem(item);
    edit->SelectItem(0);
    bar->GetCategory(0)->GetPanel(1)->Add(edit);
    // The combo joins a bar that is already laid out. Another layout is needed before its edit
    // control and rectangles are used.
    bar->ForceRecalcLayout();
    ASSERT_NE(nullptr, edit->GetEditCtrl());
    ASSERT_TRUE(::IsWindow(edit->GetEditCtrl()->GetSafeHwnd()));
    edit->OnLButtonDown(edit->GetEditRect().CenterPoint());
    EXPECT_EQ(nullptr, edit->GetPopupMenu());
    edit->OnLButtonDown(edit->GetDropDownRect().CenterPoint());
    auto* list = DYNAMIC_DOWNCAST(CDARADropDownList, edit->GetPopupMenu());
    ASSERT_NE(nullptr, list);
    // Letters typed into the list go to the edit box, whose text is selected.
    EXPECT_EQ(edit->GetEditCtrl(), list->GetEditWnd());
    // Both start at a value the text cannot produce, so a message that fills in nothing is
    // noticed. The whole of "alpha" selected means from 0 to at least 5.
    DWORD start = 99, end = 99;
    edit->GetEditCtrl()->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(0u, start);
    EXPECT_GE(end, 5u);  // the rich edit may count its closing paragraph mark
    list->DestroyWindow();
    // Closing the list's window from outside must also clear the combo's dropped-down state.
    EXPECT_FALSE(edit->IsDroppedDown());
}

// With a list open, a key could be handled by the list's forwarding and again by the edit box. The
// expected results tell one handling from two: Delete on "alpha" leaves "lpha" and not "pha", and
// Right moves the caret to 1 and not 2.
TEST_F(ComboDropTest, WithTheListOpenKeysTypedIntoTheEditBoxEditItsTextOnce)
{
    auto* edit = new CDARARibbonComboBox(kSizeCommand + 1, TRUE, 80, L"Name");
    for (LPCWSTR item : {L"alpha", L"beta"})
        edit->AddItem(item);
    bar->GetCategory(0)->GetPanel(1)->Add(edit);
    bar->ForceRecalcLayout();
    ASSERT_NE(nullptr, edit->GetEditCtrl());
    // Serves two purposes: in a case it means that the selection made on opening is kept, and from
    // caret() it means that a range is selected.
    constexpr DWORD kAllSelected = static_cast<DWORD>(-1);
    const struct {
        const char* name;
        UINT key;
        DWORD caret;
        const wchar_t* text;
        DWORD caretAfter;
    } cases[] = {
        {"a letter replaces the selected text", 'X', kAllSelected, L"x", 1},
        {"Delete takes one character", VK_DELETE, 0, L"lpha", 0},
        {"Right moves over one character", VK_RIGHT, 0, L"alpha", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the text back to "alpha", which the case before may have edited.
        edit->SelectItem(0);
        edit->OnLButtonDown(edit->GetDropDownRect().CenterPoint());
        CDARADropDownList* list = DYNAMIC_DOWNCAST(CDARADropDownList, edit->GetPopupMenu());
        ASSERT_NE(nullptr, list);
        // The list has to be the active popup while the focus stays in the edit box, as checked
        // below. That is the situation in which the key could reach both.
        ASSERT_EQ(list, CDARAFrameImpl::GetActivePopupMenu());
        CWnd& box = *edit->GetEditCtrl();
        ASSERT_EQ(box.GetSafeHwnd(), ::GetFocus());
        // Equal start and end values place the caret without selecting. The letter case skips
        // this, since it needs the selected text to be replaced.
        if (c.caret != kAllSelected)
            box.SendMessage(EM_SETSEL, c.caret, c.caret);
        auto text = [&] {
            CString value;
            box.GetWindowText(value);
            return value;
        };
        // Returns the caret's position, or kAllSelected for a range, which equals none of the
        // expected positions.
        auto caret = [&] {
            DWORD from = 0, to = 0;
            box.SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
            return from == to ? from : kAllSelected;
        };
        // As the keyboard delivers it, through the application's loop.
        const LPARAM lParam = 1 | (static_cast<LPARAM>(::MapVirtualKeyW(c.key, MAPVK_VK_TO_VSC)) << 16);
        ::PostMessageW(box.GetSafeHwnd(), WM_KEYDOWN, c.key, lParam);
        // The key is posted and not sent, so that it passes through message pre-translation on its
        // way. The result of the wait is not used; after a timeout the two checks below report the
        // actual text and caret.
        ribbontest::PumpWithPreTranslate([&] { return text() == c.text && caret() == c.caretAfter; }, 2000);
        EXPECT_STREQ(c.text, (LPCTSTR)text());
        EXPECT_EQ(c.caretAfter, caret());
        // The next case clicks the drop-down button again and needs a closed list to get a new
        // one.
        if (::IsWindow(list->GetSafeHwnd()))
            list->DestroyWindow();
    }
}

TEST_F(ComboDropTest, AClickPicksTheEntryUnderTheMouse)
{
    const HWND hwnd = Open();
    ASSERT_TRUE(::IsWindow(hwnd));
    // The entries sit in the list's menu bar, a window of its own, so the mouse messages go there
    // with points in its coordinates.
    CDARAPopupMenuBar& entries = *List()->GetMenuBar();
    const CPoint at = entries.GetButton(0)->m_rect.CenterPoint();
    entries.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    entries.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    entries.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    // The list may close after the click has returned, so messages are pumped until its window is
    // gone.
    EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(hwnd); }, 2000));
    ExpectChosen(0);
}

TEST_F(ComboDropTest, EscapeClosesTheListAndKeepsTheSelection)
{
    const HWND hwnd = Open();
    ASSERT_TRUE(::IsWindow(hwnd));
    ::SendMessage(hwnd, WM_KEYDOWN, VK_DOWN, 1);
    ::SendMessage(hwnd, WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(hwnd); }, 2000));
    EXPECT_FALSE(size->IsDroppedDown());
    EXPECT_EQ(1, size->GetCurSel());
    // Still without a selection, as set up: moving through the list must not be mirrored either.
    EXPECT_EQ(-1, twin->GetCurSel());
    // Queued messages are handled first; otherwise a command still waiting in the queue would be
    // missed by the next check.
    uitest::PumpPending();
    EXPECT_TRUE(frame->m_commands.empty());
    // It opens again afterwards.
    EXPECT_TRUE(::IsWindow(Open()));
}

TEST_F(ComboDropTest, ADisabledComboOpensNothing)
{
    size->m_bIsDisabled = TRUE;
    // Called directly and not through a click, so it is the combo that must refuse and not the
    // bar's mouse handling.
    size->DropDownList();
    EXPECT_EQ(nullptr, size->GetPopupMenu());
    EXPECT_FALSE(size->IsDroppedDown());
}

TEST_F(ComboDropTest, AnotherOpenMenuIsClosedFirst)
{
    const HWND first = Open();
    ASSERT_TRUE(::IsWindow(first));
    // The open list is registered with the frame as the active popup, and that is what the other
    // combo comes upon.
    ASSERT_EQ(List(), CDARAFrameImpl::GetActivePopupMenu());
    // The other combo's click only closes the open list.
    twin->DropDownList();
    EXPECT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(first); }, 2000));
    EXPECT_EQ(nullptr, twin->GetPopupMenu());
    // With no menu open any more, the same call now opens the list.
    twin->DropDownList();
    ASSERT_NE(nullptr, twin->GetPopupMenu());
    EXPECT_TRUE(::IsWindow(twin->GetPopupMenu()->GetSafeHwnd()));
    // Closed here because TearDown looks just at the first combo's popup.
    twin->GetPopupMenu()->DestroyWindow();
    EXPECT_FALSE(twin->IsDroppedDown());
}

// ---- the font list's entries ------------------------------------------------

// The box around what differs from the background in the rectangle.
CRect InkBox(uitest::DibCanvas& canvas, const CRect& area)
{
    // Grows by one pixel rectangle at a time and stays empty if the area is all white. Right and
    // bottom lie one past the last pixel: ink at (3, 8) and (5, 9) gives (3, 8, 6, 10).
    CRect box;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (canvas.Pixel(x, y) != RGB(255, 255, 255))
                box.UnionRect(box.IsRectEmpty() ? CRect(x, y, x + 1, y + 1) : box, CRect(x, y, x + 1, y + 1));
    return box;
}

// Draws single font entries to an image and measures what was painted. The own-face setting is
// static, so it is saved and restored around each test.
class FontEntries : public ::testing::Test {
protected:
    void SetUp() override { saved = CDARARibbonFontComboBox::m_bDrawUsingFont; }
    void TearDown() override { CDARARibbonFontComboBox::m_bDrawUsingFont = saved; }
    // The entry drawn into a white 300 x 32 canvas.
    struct Drawn {
        CRect picture, text;
    };
    // Draws an entry through the combo's list hook and returns the extents of picture and name.
    // The static setting keeps the value of ownFace afterwards, until TearDown.
    Drawn Draw(CDARARibbonFontComboBox& fonts, int index, BOOL ownFace)
    {
        CDARARibbonFontComboBox::m_bDrawUsingFont = ownFace;
        uitest::DibCanvas canvas(300, 32);
        CDC* dc = CDC::FromHandle(canvas.Dc());
        // The list's regular font is selected first; an entry not shown in its own face is drawn
        // with it.
        CFont* old = dc->SelectObject(&DARAGlobals().m_fontRegular);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(RGB(0, 0, 0));
        CDARAToolbarMenuButton item;
        item.m_rect = CRect(0, 0, 300, 32);
        // TRUE means that the combo has drawn the entry itself and leaves nothing for the list to
        // do.
        EXPECT_TRUE(fonts.OnDrawDropListItem(dc, index, &item, FALSE));
        // The canvas font is put back before the canvas is destroyed at the end of the function.
        dc->SelectObject(old);
        // The picture is looked for in columns 0 to 17 and the name from column 22 on. The same 22
        // pixels appear in the measured size, where a width of 100 becomes 122.
        return {InkBox(canvas, CRect(0, 0, 18, 32)), InkBox(canvas, CRect(22, 0, 300, 32))};
    }
    // A text font other than the list's own.
    int Find(const CDARARibbonFontComboBox& fonts) const
    {
        const CString regular = [] {
            LOGFONT face = {};
            DARAGlobals().m_fontRegular.GetLogFont(&face);
            return CString(face.lfFaceName);
        }();
        for (int i = 0; i < fonts.GetCount(); ++i) {
            // Each item's data holds a pointer to its CDARAFontEntry.
            const auto* font = reinterpret_cast<const CDARAFontEntry*>(fonts.GetItemData(i));
            // Left out are symbol fonts, which are not drawn in their own face, the list's own
            // face, which would show no difference, and names starting with '@', which Windows
            // uses for vertical writing.
            if (font->m_nCharSet != SYMBOL_CHARSET && font->m_strName.CompareNoCase(regular) != 0 &&
                font->m_strName[0] != L'@')
                return i;
        }
        // Callers check for -1 before they use the index.
        return -1;
    }
    BOOL saved = FALSE;
};

TEST_F(FontEntries, ANameIsDrawnInItsOwnFaceOnlyWhenAskedAndNeverInASymbolFont)
{
    CDARARibbonFontComboBox fonts(60, TRUETYPE_FONTTYPE);
    const int text = Find(fonts);
    ASSERT_GE(text, 0) << "no TrueType font but the list's own";
    const Drawn plain = Draw(fonts, text, FALSE);
    const Drawn own = Draw(fonts, text, TRUE);
    ASSERT_FALSE(plain.text.IsRectEmpty());
    ASSERT_FALSE(own.text.IsRectEmpty());
    // Its own face, four points taller: another extent than the list's font.
    EXPECT_NE(plain.text.Size(), own.text.Size());
    // A strict comparison, possible because the own face is drawn at a larger size and not just in
    // another shape.
    EXPECT_GT(own.text.Height(), plain.text.Height());
    EXPECT_GE(plain.text.left, 22);
    // A TrueType font shows its picture left of the name.
    EXPECT_FALSE(plain.picture.IsRectEmpty());

    // The same face in the symbol character set keeps the list's font.
    const CDARAFontEntry& face = *reinterpret_cast<const CDARAFontEntry*>(fonts.GetItemData(text));
    // The face name is that of the entry just drawn, so the character set is what makes this one
    // keep the list's font.
    const int symbol = fonts.AddItem(L"Symbols", reinterpret_cast<DWORD_PTR>(new CDARAFontEntry(
                                                     face.m_strName, L"", SYMBOL_CHARSET, 0, TRUETYPE_FONTTYPE)));
    const CRect symbolPlain = Draw(fonts, symbol, FALSE).text;
    ASSERT_FALSE(symbolPlain.IsRectEmpty());
    EXPECT_EQ(symbolPlain, Draw(fonts, symbol, TRUE).text);
}

// Whether any pixel of the area has the colour.
bool HasColour(uitest::DibCanvas& canvas, const CRect& area, COLORREF colour)
{
    // Looks for an exact match, which suits the flat colours of the pictures; smoothed text edges
    // would rarely give one.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (canvas.Pixel(x, y) == colour)
                return true;
    return false;
}

// The dialog font box: its entries drawn through its parent's WM_DRAWITEM,
// with the font-type pictures and the setting the ribbon's combos share.
class DialogFontBox : public FontEntries {
protected:
    void SetUp() override
    {
        FontEntries::SetUp();
        // The host receives the WM_DRAWITEM messages of the box. It is created hidden, as the
        // entries are drawn into a canvas.
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP, CRect(0, 0, 300, 300), nullptr, 0));
        // With CBS_HASSTRINGS the control keeps the names itself, which leaves the item data free
        // for the font entry. Without it the value given to AddString would become the item data.
        ASSERT_TRUE(box.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                               CRect(0, 0, 200, 200), &host, kBox));
        ASSERT_TRUE(box.Setup(TRUETYPE_FONTTYPE));
    }
    void TearDown() override
    {
        // The child window goes before its parent, and the saved setting is put back last.
        box.DestroyWindow();
        host.DestroyWindow();
        FontEntries::TearDown();
    }
    // The entry drawn into a white 300 x 32 canvas.
    Drawn DrawEntry(uitest::DibCanvas& canvas, int index)
    {
        CDC* dc = CDC::FromHandle(canvas.Dc());
        CFont* old = dc->SelectObject(&DARAGlobals().m_fontRegular);
        // White text background does not count as ink, so it cannot enlarge the measured
        // rectangles.
        dc->SetBkColor(RGB(255, 255, 255));
        // Filled in as Windows does it for an owner-drawn combo box, but with the canvas as the DC
        // and a row 32 pixels high.
        DRAWITEMSTRUCT item = {};
        item.CtlType = ODT_COMBOBOX;
        item.CtlID = kBox;
        item.itemID = static_cast<UINT>(index);
        item.itemAction = ODA_DRAWENTIRE;
        item.hwndItem = box.GetSafeHwnd();
        item.hDC = canvas.Dc();
        item.rcItem = CRect(0, 0, 300, 32);
        item.itemData = box.GetItemData(index);
        // Sent to the parent, as Windows would do; MFC passes it on to the child control that the
        // message names.
        host.SendMessage(WM_DRAWITEM, kBox, reinterpret_cast<LPARAM>(&item));
        dc->SelectObject(old);
        return {InkBox(canvas, CRect(0, 0, 18, 32)), InkBox(canvas, CRect(22, 0, 300, 32))};
    }
    int AddEntry(LPCWSTR name, int type)
    {
        // The index returned by AddString is the one to attach the data to. The entry is allocated
        // here, and the fixture does not delete it.
        const int index = box.AddString(name);
        box.SetItemData(index, reinterpret_cast<DWORD_PTR>(new CDARAFontEntry(name, L"", ANSI_CHARSET, 0, type)));
        return index;
    }

    // The control's ID, used to create the box and again in the draw message, where it has to
    // match for the message to reach the box.
    static constexpr UINT kBox = 77;
    CWnd host;
    CDARAFontListComboBox box;
};

TEST_F(DialogFontBox, EachFontTypeShowsItsPictureNotALetter)
{
    // Colours of the library's pictures: the blue letter of TrueType, the
    // light body of the printer.
    const COLORREF trueTypeBlue = RGB(0, 64, 192), printerBody = RGB(200, 200, 200);
    // A font flagged as both printer and TrueType gets the printer's picture with no blue letter,
    // and a raster font gets none.
    struct Case {
        LPCWSTR name;
        int type;
        bool blue, printer, picture;
    } const cases[] = {
        {L"Zz TrueType", TRUETYPE_FONTTYPE, true, false, true},
        {L"Zz Printer", DEVICE_FONTTYPE, false, true, true},
        {L"Zz Printer TrueType", DEVICE_FONTTYPE | TRUETYPE_FONTTYPE, false, true, true},
        {L"Zz Raster", RASTER_FONTTYPE, false, false, false},
    };
    for (const Case& c : cases) {
        // A new white canvas for every case, since leftover pixels would count as ink.
        uitest::DibCanvas canvas(300, 32);
        const Drawn drawn = DrawEntry(canvas, AddEntry(c.name, c.type));
        EXPECT_EQ(c.blue, HasColour(canvas, CRect(0, 0, 16, 32), trueTypeBlue)) << c.name;
        EXPECT_EQ(c.printer, HasColour(canvas, CRect(0, 0, 16, 32), printerBody)) << c.name;
        EXPECT_EQ(c.picture, !drawn.picture.IsRectEmpty()) << c.name;
        // The 16-pixel picture centred in the 32-pixel row, the name right
        // of it.
        if (c.picture) {
            // (32 - 16) / 2 = 8 leaves the picture rows 8 to 23, so its bottom edge is at most 24.
            EXPECT_GE(drawn.picture.top, 8) << c.name;
            EXPECT_LE(drawn.picture.bottom, 24) << c.name;
        }
        // Checked for the raster font too: an entry without a picture still shows its name.
        EXPECT_FALSE(drawn.text.IsRectEmpty()) << c.name;
        EXPECT_GE(drawn.text.left, 22) << c.name;
    }
}

TEST_F(DialogFontBox, FollowsTheRibbonsOwnFaceSetting)
{
    // The same choice as Find makes, but over the dialog box's items. An item without font data is
    // passed over.
    const int index = [&] {
        for (int i = 0; i < box.GetCount(); ++i) {
            const auto* font = reinterpret_cast<const CDARAFontEntry*>(box.GetItemData(i));
            LOGFONT regular = {};
            DARAGlobals().m_fontRegular.GetLogFont(&regular);
            if (font && font->m_nCharSet != SYMBOL_CHARSET && font->m_strName.CompareNoCase(regular.lfFaceName) != 0 &&
                font->m_strName[0] != L'@')
                return i;
        }
        return -1;
    }();
    ASSERT_GE(index, 0) << "no TrueType font but the list's own";
    CDARARibbonFontComboBox::m_bDrawUsingFont = FALSE;
    uitest::DibCanvas plainCanvas(300, 32);
    const CRect plain = DrawEntry(plainCanvas, index).text;
    CDARARibbonFontComboBox::m_bDrawUsingFont = TRUE;
    // Set under the ribbon combo's name and read under the dialog box's: both must refer to one
    // setting and not to two copies.
    EXPECT_TRUE(CDARAFontListComboBox::m_bDrawUsingFont);
    uitest::DibCanvas ownCanvas(300, 32);
    const CRect own = DrawEntry(ownCanvas, index).text;
    ASSERT_FALSE(plain.IsRectEmpty());
    // Own-face drawing is taller here too, so the dialog box not only shares the setting but draws
    // by it.
    EXPECT_GT(own.Height(), plain.Height());
    // And back through the dialog box's own name.
    CDARAFontListComboBox::m_bDrawUsingFont = FALSE;
    EXPECT_FALSE(CDARARibbonFontComboBox::m_bDrawUsingFont);
}

TEST_F(FontEntries, AnEntryWithoutAFontIsLeftToTheList)
{
    CDARARibbonFontComboBox fonts(60, TRUETYPE_FONTTYPE);
    CDARAToolbarMenuButton item;
    item.m_rect = CRect(0, 0, 100, 20);
    uitest::DibCanvas canvas(100, 20);
    CDC* dc = CDC::FromHandle(canvas.Dc());
    // The count is one past the last index, and -1 below is the value for no selection. Neither
    // has a font entry, so FALSE hands the drawing back to the list.
    EXPECT_FALSE(fonts.OnDrawDropListItem(dc, fonts.GetCount(), &item, FALSE));
    EXPECT_FALSE(fonts.OnDrawDropListItem(dc, -1, &item, FALSE));
    // Room for the picture.
    EXPECT_EQ(CSize(122, 18), fonts.OnGetDropListItemSize(dc, 0, &item, CSize(100, 18)));
    // A plain combo leaves drawing and measuring to the list.
    CDARARibbonComboBox plain(61, FALSE);
    // An entry without font data; a return of FALSE and a size of 0 x 0 mean that the list uses
    // its own drawing and measuring.
    plain.AddItem(L"x");
    EXPECT_FALSE(plain.OnDrawDropListItem(dc, 0, &item, FALSE));
    EXPECT_EQ(CSize(0, 0), plain.OnGetDropListItemSize(dc, 0, &item, CSize(100, 18)));
}

}  // namespace combodroptest
