// Edit boxes: the box window made at the first layout, spin buttons that
// send the text before the step, Enter that sends once, Escape that restores
// the text which leaving the box then sends, and copies of the command that
// show the same text.
#include "RibbonFixtures.h"

#include "UiHarness.h"
#include "officeui/controls/DARAWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonPanelMenu.h"
#include "officeui/toolbars/DARAContextMenuManager.h"
#include "tests/officeui/LookRestorer.h"

#include <cstdlib>
#include <map>
#include <oleacc.h>

using ribbontest::RibbonFrameTest;

namespace {

// The fixture makes one edit, command 3001, with a box 60 pixels wide and spin buttons from 1 to
// 72, and puts the command on the quick access toolbar as well. Tests change the text through edit
// or its window and read copy to see whether it was passed on. Commands reach frame->m_commands
// through posted messages, so Settle has to run before they are counted.
class EditTest : public RibbonFrameTest {
protected:
    void SetUp() override
    {
        RibbonFrameTest::SetUp();
        CDARARibbonCategory* home = bar->AddCategory(L"Home", 0, 0);
        edit = new CDARARibbonEdit(3001, 60, L"Size");
        edit->EnableSpinButtons(1, 72);
        edit->SetEditText(L"10");
        home->AddPanel(L"Font")->Add(edit);
        CList<UINT, UINT> qat;
        qat.AddTail(3001u);
        bar->SetQuickAccessCommands(qat, FALSE);
        // SW_SHOW also activates the frame, which the tests that move the real input focus need.
        frame->ShowWindow(SW_SHOW);
        frame->RecalcLayout();
        // The cast gives null if the toolbar's first button is not an edit, so a test has to check
        // copy before relying on it.
        copy = DYNAMIC_DOWNCAST(CDARARibbonEdit, bar->GetQuickAccessToolbar().GetButton(0));
    }
    // Sends pending posted messages; the commands arrive through them.
    void Settle() { uitest::PumpUntil([] { return false; }, 50); }
    // A message taken from the queue, as the application's loop handles it:
    // offered to the windows from its own up to its top-level window, then
    // dispatched unless one of them took it.
    static void Deliver(CWnd* target, UINT message, WPARAM wParam, CPoint client = CPoint(0, 0))
    {
        // A mouse message carries client coordinates in its parameter, but the MSG structure holds
        // the point in screen coordinates, so the two are filled separately.
        MSG msg{target->GetSafeHwnd(), message, wParam, MAKELPARAM(client.x, client.y)};
        msg.pt = client;
        target->ClientToScreen(&msg.pt);
        if (!CWnd::WalkPreTranslateTree(::GetAncestor(msg.hwnd, GA_ROOT), &msg))
            ::DispatchMessageW(&msg);
    }
    // Offers the key to the box's PreTranslateMessage alone and never dispatches it, so whatever
    // follows comes from that handler.
    void Key(UINT vk)
    {
        MSG msg{edit->GetEditCtrl()->GetSafeHwnd(), WM_KEYDOWN, vk, 0};
        edit->GetEditCtrl()->PreTranslateMessage(&msg);
    }
    CDARARibbonEdit* edit = nullptr;
    CDARARibbonEdit* copy = nullptr;
};

CString TextOf(CWnd* wnd)
{
    CString text;
    wnd->GetWindowText(text);
    return text;
}

}  // namespace

TEST_F(EditTest, TheBoxWindowSitsInTheElementsRectangle)
{
    ASSERT_NE(nullptr, edit->GetEditCtrl());
    ASSERT_NE(nullptr, copy);
    CDARARibbonEditCtrl* box = edit->GetEditCtrl();
    EXPECT_EQ(bar->GetSafeHwnd(), ::GetParent(box->GetSafeHwnd()));
    CRect rect;
    box->GetWindowRect(&rect);
    // m_rect is in the bar's client coordinates, so the window's screen rectangle is converted
    // before they are compared.
    bar->ScreenToClient(&rect);
    EXPECT_TRUE(edit->m_rect.PtInRect(rect.CenterPoint()));
    // The box takes the rightmost 60 pixels, the width given to the constructor: with a right edge
    // at 200 it would start at 140. The label has what lies left of it.
    EXPECT_EQ(edit->m_rect.right - 60, edit->GetEditRect().left);
    EXPECT_STREQ(L"10", (LPCTSTR)TextOf(box));
    // The text was set before the toolbar was given the command, so the copy must have taken it
    // over when it was made.
    EXPECT_STREQ(L"10", (LPCTSTR)copy->GetEditText());
}

TEST_F(EditTest, ASpinStepSendsTheTextTheBoxHeldBeforeTheStep)
{
    CDARARibbonSpinButtonCtrl* spin = edit->GetSpinCtrl();
    ASSERT_NE(nullptr, spin);
    CDARARibbonEditCtrl* box = edit->GetEditCtrl();
    box->SetWindowText(L"12");
    // The notification is built by hand as the spin control would send it: position 12 and a step
    // of 1, which would lead to 13. The expected text is still 12.
    NMUPDOWN change{};
    change.hdr.hwndFrom = spin->GetSafeHwnd();
    change.hdr.idFrom = 3001;
    change.hdr.code = UDN_DELTAPOS;
    change.iPos = 12;
    change.iDelta = 1;
    bar->SendMessage(WM_NOTIFY, 3001, reinterpret_cast<LPARAM>(&change));
    // The text of the box goes out, not the value the step goes to.
    EXPECT_STREQ(L"12", (LPCTSTR)edit->GetEditText());
    EXPECT_STREQ(L"12", (LPCTSTR)copy->GetEditText());
    Settle();
    // A vector with a single 3001 proves that the command went out exactly once.
    EXPECT_EQ(std::vector<UINT>{3001}, frame->m_commands);
}

TEST_F(EditTest, EnterSendsOnceAndEscapeRestoresTheTextThatLeavingThenSends)
{
    CDARARibbonEditCtrl* box = edit->GetEditCtrl();
    box->SetFocus();
    ASSERT_TRUE(edit->HasFocus());
    box->SetWindowText(L"14");
    Key(VK_RETURN);
    Settle();
    EXPECT_FALSE(edit->HasFocus());
    EXPECT_STREQ(L"14", (LPCTSTR)copy->GetEditText());
    // Enter both commits the text and makes the box lose the focus, and losing the focus commits
    // as well. One 3001 shows that the two do not send twice.
    EXPECT_EQ(std::vector<UINT>{3001}, frame->m_commands);

    // Escape puts back the text editing began with; the focus leaves and
    // that text goes out.
    frame->m_commands.clear();
    // Editing begins again here with 14 in the box, so 14 and not the first 10 is the text Escape
    // returns to.
    box->SetFocus();
    box->SetWindowText(L"99");
    Key(VK_ESCAPE);
    Settle();
    EXPECT_FALSE(edit->HasFocus());
    EXPECT_STREQ(L"14", (LPCTSTR)TextOf(box));
    EXPECT_STREQ(L"14", (LPCTSTR)edit->GetEditText());
    EXPECT_EQ(std::vector<UINT>{3001}, frame->m_commands);

    // Leaving the box after typing commits and sends.
    frame->m_commands.clear();
    box->SetFocus();
    box->SetWindowText(L"16");
    // No key is involved this time: the loss of the focus alone commits 16.
    frame->SetFocus();
    Settle();
    EXPECT_STREQ(L"16", (LPCTSTR)copy->GetEditText());
    EXPECT_EQ(std::vector<UINT>{3001}, frame->m_commands);
}

namespace {

// Records the edit menu's items and their states, and chooses one.
class EditMenuManager : public CDARAContextMenuManager {
public:
    UINT TrackContextMenu(HMENU hMenu, int, int, CWnd*, BOOL) override
    {
        // The map is rebuilt at each showing, so a test reads the states of the latest menu only.
        m_grayed.clear();
        for (int i = 0; i < ::GetMenuItemCount(hMenu); ++i) {
            const UINT state = ::GetMenuState(hMenu, i, MF_BYPOSITION);
            // GetMenuItemID returns an unsigned value, so the cast restores the negative IDs:
            // 4294957294 becomes -10002. Separators are left out, which is why the test counts
            // four entries.
            if (!(state & MF_SEPARATOR))
                m_grayed[static_cast<int>(::GetMenuItemID(hMenu, i))] = (state & MF_GRAYED) != 0;
        }
        // Read while the menu is up, because the setting may be changed for that time only and put
        // back before the test sees it again.
        m_rtlWhileShown = DARAGlobals().m_bIsRTL;
        return static_cast<UINT>(m_choice);
    }
    std::map<int, bool> m_grayed;
    int m_choice = 0;
    BOOL m_rtlWhileShown = FALSE;
};

}  // namespace

TEST_F(EditTest, TheEditMenuOffersWhatTheTextAllowsAndDoesIt)
{
    EditMenuManager manager;
    CWnd* box = edit->GetEditCtrl();
    ASSERT_NE(nullptr, box);
    box->SetWindowText(L"");
    box->SendMessage(WM_CONTEXTMENU, (WPARAM)box->GetSafeHwnd(), MAKELPARAM(-1, -1));
    // Cut, Copy, Paste, Select All.
    ASSERT_EQ(4u, manager.m_grayed.size());
    // With no text there is nothing to cut, copy or select. Paste is counted but its state is not
    // checked, as it depends on the clipboard.
    EXPECT_TRUE(manager.m_grayed[-10002]);
    EXPECT_TRUE(manager.m_grayed[-10003]);
    EXPECT_TRUE(manager.m_grayed[-10005]);

    box->SetWindowText(L"12");
    // -10005 is Select All: choosing it leads to the selection from 0 that is read back below.
    manager.m_choice = -10005;
    box->SendMessage(WM_CONTEXTMENU, (WPARAM)box->GetSafeHwnd(), MAKELPARAM(-1, -1));
    EXPECT_FALSE(manager.m_grayed[-10005]);
    EXPECT_TRUE(manager.m_grayed[-10003]);  // nothing was selected yet
    CHARRANGE range{};
    box->SendMessage(EM_EXGETSEL, 0, (LPARAM)&range);
    EXPECT_EQ(0, range.cpMin);
    EXPECT_GE(range.cpMax, 2);  // rich edit counts its closing paragraph mark too
    manager.m_choice = 0;
    // The third menu opens on the selection that Select All made, and this is what enables -10002
    // and -10003.
    box->SendMessage(WM_CONTEXTMENU, (WPARAM)box->GetSafeHwnd(), MAKELPARAM(-1, -1));
    EXPECT_FALSE(manager.m_grayed[-10002]);
    EXPECT_FALSE(manager.m_grayed[-10003]);
}

TEST_F(EditTest, TheEditMenuIsRightToLeftOnARightToLeftBarAndOtherwiseAsTheLibraryIs)
{
    EditMenuManager manager;
    CWnd* box = edit->GetEditCtrl();
    ASSERT_NE(nullptr, box);
    CDARAGlobals& globals = DARAGlobals();
    const BOOL saved = globals.m_bIsRTL;
    const struct {
        BOOL library;
        BOOL barRTL;
        BOOL expected;
    } cases[] = {{FALSE, FALSE, FALSE}, {TRUE, FALSE, TRUE}, {FALSE, TRUE, TRUE}};
    for (const auto& c : cases) {
        // The first argument removes the style and the second adds it, so each case sets the bar's
        // direction whatever the case before left.
        bar->ModifyStyleEx(c.barRTL ? 0 : WS_EX_LAYOUTRTL, c.barRTL ? WS_EX_LAYOUTRTL : 0);
        globals.m_bIsRTL = c.library;
        // Preset to the opposite of what is expected, so the check fails if no menu is shown at
        // all.
        manager.m_rtlWhileShown = !c.expected;
        box->SendMessage(WM_CONTEXTMENU, (WPARAM)box->GetSafeHwnd(), MAKELPARAM(-1, -1));
        EXPECT_EQ(c.expected, manager.m_rtlWhileShown) << c.library << c.barRTL;
        EXPECT_EQ(c.library, globals.m_bIsRTL) << c.library << c.barRTL;  // put back afterwards
    }
    bar->ModifyStyleEx(WS_EX_LAYOUTRTL, 0);
    globals.m_bIsRTL = saved;
}

namespace {

// Records what the box window asks of the look and names its own text colour.
class BoxPaintLook : public CDARAVisualManager {
    // The look is named by its runtime class and not constructed by the test, so it needs dynamic
    // creation, and its records are static so that they can be read without the object.
    DECLARE_DYNCREATE(BoxPaintLook)
public:
    void OnFillRibbonEdit(CDC*, CDARARibbonEditCtrl* pEdit, CRect rect, BOOL bIsHighlighted, BOOL,
                          BOOL bIsDisabled, COLORREF& clrText, COLORREF&, COLORREF&) override
    {
        s_edit = pEdit;
        s_rect = rect;
        s_highlighted = bIsHighlighted;
        s_disabled = bIsDisabled;
        // The colour leaves through a reference. Two different values let the test tell which
        // state the box was painted in.
        clrText = bIsDisabled ? RGB(128, 0, 128) : RGB(200, 0, 0);
    }
    COLORREF GetRibbonEditBackgroundColor(CDARARibbonEditCtrl* pEdit, BOOL bHighlighted, BOOL bPaneHighlighted,
                                          BOOL bDisabled) override
    {
        // Only records the window and leaves the colour to the base class.
        s_backgroundEdit = pEdit;
        return CDARAVisualManager::GetRibbonEditBackgroundColor(pEdit, bHighlighted, bPaneHighlighted, bDisabled);
    }
    static CDARARibbonEditCtrl* s_edit;
    static CDARARibbonEditCtrl* s_backgroundEdit;
    static CRect s_rect;
    static BOOL s_highlighted, s_disabled;
};
IMPLEMENT_DYNCREATE(BoxPaintLook, CDARAVisualManager)
CDARARibbonEditCtrl* BoxPaintLook::s_edit = nullptr;
CDARARibbonEditCtrl* BoxPaintLook::s_backgroundEdit = nullptr;
CRect BoxPaintLook::s_rect;
BOOL BoxPaintLook::s_highlighted = FALSE, BoxPaintLook::s_disabled = FALSE;

// Asks the rich edit for its default character format, which shows whether the look's colour
// reached the control itself and was not merely handed back to the caller.
COLORREF BoxTextColour(CWnd* box)
{
    CHARFORMAT2W format = {};
    format.cbSize = sizeof(format);
    box->SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, (LPARAM)&format);
    return format.crTextColor;
}

}  // namespace

TEST_F(EditTest, TheBoxPaintsThroughTheLookInItsTextColour)
{
    const LookRestorer restoreLook(RUNTIME_CLASS(BoxPaintLook));
    CDARARibbonEditCtrl* box = edit->GetEditCtrl();
    ASSERT_NE(nullptr, box);
    CRect client;
    box->GetClientRect(&client);
    const struct {
        const char* name;
        BOOL hot, disabled;
        COLORREF text;
    } cases[] = {
        {"idle", FALSE, FALSE, RGB(200, 0, 0)},
        {"hot", TRUE, FALSE, RGB(200, 0, 0)},
        {"disabled", FALSE, TRUE, RGB(128, 0, 128)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The highlight is set on the box window but the disabled state on the ribbon element,
        // since the paint takes each from its own place.
        box->m_bHighlighted = c.hot;
        edit->m_bIsDisabled = c.disabled;
        // Cleared for each case, so a pointer recorded by an earlier paint cannot satisfy the
        // checks.
        BoxPaintLook::s_edit = BoxPaintLook::s_backgroundEdit = nullptr;
        // RDW_UPDATENOW makes the window paint before the call returns, so the records are ready
        // on the next line.
        box->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_EQ(box, BoxPaintLook::s_edit);
        // The box's background colour is asked for the box window.
        EXPECT_EQ(box, BoxPaintLook::s_backgroundEdit);
        EXPECT_EQ(client, BoxPaintLook::s_rect);
        EXPECT_EQ(c.hot, BoxPaintLook::s_highlighted);
        EXPECT_EQ(c.disabled, BoxPaintLook::s_disabled);
        EXPECT_EQ(c.text, BoxTextColour(box));
    }
    edit->m_bIsDisabled = FALSE;
}

TEST_F(EditTest, TheBoxIsOneSmallRowHighWithItsTextInTheMiddle)
{
    // The category's large images are 32 pixels high: the box stays below that.
    const CRect box = edit->m_rect;
    ASSERT_FALSE(box.IsRectEmpty());
    EXPECT_LT(box.Height(), 32);
    CRect window;
    edit->GetEditCtrl()->GetWindowRect(&window);
    bar->ScreenToClient(&window);
    // Compares the gap above the box window with the gap below it. An odd remainder cannot be
    // halved: a window 17 high in an element 22 high leaves 2 and 3, a difference of 1 that is
    // allowed.
    EXPECT_LE(std::abs((window.top - box.top) - (box.bottom - window.bottom)), 1)
        << window.top << " " << box.top << " " << window.bottom << " " << box.bottom;
}

namespace {

// Names selection colours of its own, as the 2007 look does from its style.
class SelectionLook : public CDARAVisualManager {
    DECLARE_DYNCREATE(SelectionLook)
public:
    void OnFillRibbonEdit(CDC*, CDARARibbonEditCtrl*, CRect, BOOL, BOOL, BOOL, COLORREF& clrText,
                          COLORREF& clrSelBack, COLORREF& clrSelText) override
    {
        clrText = RGB(0, 0, 0);
        clrSelBack = kBack;
        clrSelText = kText;
    }
    // Neither colour equals the white paper or the black text, so counting exact pixels tells what
    // the selection drew.
    static constexpr COLORREF kBack = RGB(20, 160, 60), kText = RGB(250, 250, 0);
};
IMPLEMENT_DYNCREATE(SelectionLook, CDARAVisualManager)

}  // namespace

TEST_F(EditTest, TheSelectionIsDrawnInTheLooksColours)
{
    const LookRestorer restoreLook(RUNTIME_CLASS(SelectionLook));
    CDARARibbonEditCtrl* box = edit->GetEditCtrl();
    ASSERT_NE(nullptr, box);
    // Six equal letters leave unselected characters on both sides of the selection, so drawing too
    // far to either side shows up.
    box->SetWindowText(L"WWWWWW");
    box->SetFocus();
    // The end is exclusive: 2 to 4 selects the characters with the indexes 2 and 3.
    box->SetSel(2, 4);
    box->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The paint takes the colours the look names.
    EXPECT_EQ(SelectionLook::kBack, box->m_clrSelBack);
    EXPECT_EQ(SelectionLook::kText, box->m_clrSelText);

    CRect client;
    box->GetClientRect(&client);
    const COLORREF paper = RGB(255, 255, 255);
    uitest::DibCanvas canvas(client.Width(), client.Height(), paper);
    CDC dc;
    dc.Attach(canvas.Dc());
    const BOOL drawn = box->DrawSelection(&dc, SelectionLook::kBack, SelectionLook::kText);
    // The canvas keeps its device context, so dc has to let go of it or its destructor would
    // delete it. The result is asserted only afterwards, because a failed assertion leaves the
    // test at once.
    dc.Detach();
    ASSERT_TRUE(drawn);
    // The selection covers the third and fourth characters only.
    const int left = box->GetCharPos(2).x, right = box->GetCharPos(4).x;
    ASSERT_LT(left, right);
    // The part after the selection starts one pixel to the right of its edge, so a pixel on the
    // boundary itself counts for neither side.
    const CRect before(0, 0, left, client.Height()), inside(left, 0, right, client.Height()),
        after(right + 1, 0, client.Width(), client.Height());
    EXPECT_EQ(0, canvas.CountColor(before, SelectionLook::kBack));
    EXPECT_EQ(0, canvas.CountColor(after, SelectionLook::kBack));
    const int back = canvas.CountColor(inside, SelectionLook::kBack);
    const int text = canvas.CountColor(inside, SelectionLook::kText);
    EXPECT_GT(back, 0);
    EXPECT_GT(text, 0) << "the selected characters are drawn in the selection's text colour";
    // Text of the selection lies inside it and nowhere else.
    EXPECT_EQ(0, canvas.CountColor(before, SelectionLook::kText));
    EXPECT_EQ(0, canvas.CountColor(after, SelectionLook::kText));

    // Nothing selected: nothing drawn.
    box->SetSel(3, 3);
    canvas.Fill(paper);
    dc.Attach(canvas.Dc());
    EXPECT_FALSE(box->DrawSelection(&dc, SelectionLook::kBack, SelectionLook::kText));
    dc.Detach();
    EXPECT_EQ(0, canvas.CountColor(CRect(0, 0, client.Width(), client.Height()), SelectionLook::kBack));
}

TEST_F(EditTest, WithoutTheSecondRichEditLibraryTheFirstVersionsBoxIsMade)
{
    wchar_t cls[32] = {};
    ::GetClassNameW(edit->GetEditCtrl()->GetSafeHwnd(), cls, 32);
    EXPECT_STREQ(L"RichEdit20W", cls);
    // No library of this name can be loaded, which forces the fallback. The name is static and so
    // applies to boxes made from now on; the box of edit exists already and is not affected.
    CDARARibbonEdit::SetRichEditLibraryName("NO_SUCH_RICHEDIT.DLL");
    auto* other = new CDARARibbonEdit(3002, 40, L"Other");
    bar->GetCategory(0)->GetPanel(0)->Add(other);
    // The layout is what makes the box window, so the library's name must stay replaced until it
    // has run and can be reset right after it.
    bar->ForceRecalcLayout();
    CDARARibbonEdit::SetRichEditLibraryName(nullptr);
    ASSERT_NE(nullptr, other->GetEditCtrl());
    ASSERT_TRUE(::IsWindow(other->GetEditCtrl()->GetSafeHwnd()));
    ::GetClassNameW(other->GetEditCtrl()->GetSafeHwnd(), cls, 32);
    // Window class names do not depend on case, hence the comparison that ignores it.
    EXPECT_EQ(0, _wcsicmp(L"RICHEDIT", cls)) << cls;
    other->SetEditText(L"7");
    EXPECT_STREQ(L"7", (LPCTSTR)TextOf(other->GetEditCtrl()));
}

TEST_F(EditTest, TheLabelTakesTheBoxAlignmentLeftOfTheBox)
{
    // Stretched wider than it needs: the label sits at the start of its
    // part, or at its end when the element aligns right.
    const CRect rect(0, 0, edit->m_rect.Width() + 60, edit->m_rect.Height());
    // Everything left of the box belongs to the label, and it is split into two halves. With a
    // rectangle 160 wide and a box of 60, labelEnd is 100 and the halves are 0 to 50 and 50 to
    // 100.
    const int labelEnd = rect.right - edit->GetBoxWidth();
    const CRect start(0, 0, labelEnd / 2, rect.bottom), end(labelEnd / 2, 0, labelEnd, rect.bottom);
    for (const int align : {0, 2}) {
        edit->m_nAlign = align;
        // Magenta serves as the background, so each pixel of another colour counts as ink of the
        // label.
        uitest::DibCanvas canvas(rect.right, rect.bottom, RGB(255, 0, 255));
        CDC* dc = CDC::FromHandle(canvas.Dc());
        CFont* old = dc->SelectObject(&DARAGlobals().m_fontRegular);
        const CRect saved = edit->m_rect;
        // The wider rectangle is in place only during the drawing call. The real one comes back at
        // once, since the box window was laid out for it.
        edit->m_rect = rect;
        edit->OnDrawLabelAndImage(dc);
        edit->m_rect = saved;
        dc->SelectObject(old);
        // Ink is the area of the half minus its untouched pixels. A label that crossed the middle
        // would leave ink in both halves and fail.
        const int inkStart = start.Width() * start.Height() - canvas.CountColor(start, RGB(255, 0, 255));
        const int inkEnd = end.Width() * end.Height() - canvas.CountColor(end, RGB(255, 0, 255));
        if (align == 0) {
            EXPECT_GT(inkStart, 0);
            EXPECT_EQ(0, inkEnd);
        } else {
            EXPECT_EQ(0, inkStart);
            EXPECT_GT(inkEnd, 0);
        }
    }
    edit->m_nAlign = 0;
}

TEST_F(EditTest, ThePointerOverTheBoxHighlightsTheElementAndAClickElsewhereEndsEditing)
{
    CDARARibbonEditCtrl* box = edit->GetEditCtrl();
    CRect boxRect;
    box->GetWindowRect(&boxRect);
    ::SetCursorPos(boxRect.CenterPoint().x, boxRect.CenterPoint().y);
    // The real cursor has been moved to the same spot, so the message and the cursor's position
    // agree.
    box->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(boxRect.Width() / 2, boxRect.Height() / 2));
    EXPECT_TRUE(box->m_bHighlighted);
    EXPECT_TRUE(edit->m_bIsHighlighted);

    box->SetFocus();
    ASSERT_TRUE(edit->HasFocus());
    // The press belongs to the frame, not to the box. The box sees it only because its
    // PreTranslateMessage is given messages meant for other windows.
    MSG click{frame->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, 0};
    box->PreTranslateMessage(&click);
    EXPECT_FALSE(edit->HasFocus());
    EXPECT_EQ(bar->GetSafeHwnd(), ::GetFocus());
}

TEST_F(EditTest, APressOnTheRibbonOutsideTheBoxEndsEditingOneInsideItDoesNot)
{
    edit->GetEditCtrl()->SetFocus();
    ASSERT_TRUE(edit->HasFocus());
    // The element's label, left of the box, is the bar's own window.
    CRect box;
    edit->GetEditCtrl()->GetWindowRect(&box);
    bar->ScreenToClient(&box);
    // Makes sure there is label to the left of the box; otherwise the press one pixel inside the
    // element would hit the box window.
    ASSERT_GT(box.left, edit->m_rect.left + 2);
    // The label is part of the element, so this press leaves the editing alone even though it goes
    // to the bar's window.
    Deliver(bar, WM_LBUTTONDOWN, MK_LBUTTON, CPoint(edit->m_rect.left + 1, edit->m_rect.CenterPoint().y));
    Deliver(bar, WM_LBUTTONUP, 0, CPoint(edit->m_rect.left + 1, edit->m_rect.CenterPoint().y));
    EXPECT_TRUE(edit->HasFocus());

    // Thirty pixels to the right of the element is outside it, and such a press does end the
    // editing.
    Deliver(bar, WM_LBUTTONDOWN, MK_LBUTTON, CPoint(edit->m_rect.right + 30, edit->m_rect.CenterPoint().y));
    Deliver(bar, WM_LBUTTONUP, 0, CPoint(edit->m_rect.right + 30, edit->m_rect.CenterPoint().y));
    EXPECT_FALSE(edit->HasFocus());
    EXPECT_EQ(bar->GetSafeHwnd(), ::GetFocus());
    EXPECT_EQ(-1, bar->GetKeyboardNavLevel()) << "no key tips come with the focus";

    // Escape then gives the focus back to the frame.
    Deliver(bar, WM_KEYDOWN, VK_ESCAPE);
    // The focus goes back in two steps: the press moved it from the box to the bar, and Escape
    // moves it from the bar to the frame.
    EXPECT_EQ(frame->GetSafeHwnd(), ::GetFocus());
}

TEST_F(EditTest, TabFromTheBoxTheRibbonsKeysReachedMovesToTheNextElement)
{
    auto* next = new CDARARibbonButton(3002, L"Bold");
    // Added to the same panel after the edit, which makes it the next element for Tab.
    bar->GetCategory(0)->GetPanel(0)->Add(next);
    frame->RecalcLayout();
    bar->ForceRecalcLayout();
    edit->GetEditCtrl()->SetFocus();
    ASSERT_TRUE(edit->HasFocus());
    edit->m_bIsFocused = TRUE;  // the ribbon's keys put the focus mark on it
    // Delivered through the whole chain of windows, because the ribbon above the box has to get
    // the chance to move the focus mark.
    Deliver(edit->GetEditCtrl(), WM_KEYDOWN, VK_TAB);
    EXPECT_FALSE(edit->m_bIsFocused);
    EXPECT_TRUE(next->m_bIsFocused);
}

TEST_F(EditTest, AccessibilitySeesATextWithItsValue)
{
    CDARAAccessibilityData data;
    ASSERT_TRUE(edit->SetACCData(bar, data));
    EXPECT_EQ(ROLE_SYSTEM_TEXT, data.m_nAccRole);
    EXPECT_STREQ(L"10", (LPCTSTR)data.m_strAccValue);
    EXPECT_EQ(0, data.m_bAccState & (STATE_SYSTEM_FOCUSED | STATE_SYSTEM_PRESSED));
    // The accessible state follows the element's focus mark; the box window is not given the input
    // focus here.
    edit->m_bIsFocused = TRUE;
    ASSERT_TRUE(edit->SetACCData(bar, data));
    EXPECT_NE(0, data.m_bAccState & STATE_SYSTEM_FOCUSED);
    EXPECT_EQ(0, data.m_bAccState & STATE_SYSTEM_PRESSED);
    edit->m_bIsFocused = FALSE;
}

TEST_F(EditTest, EditingEndedInAPopupGivesTheFocusToThePopup)
{
    // Narrow enough for the panel to collapse: the box shows in its popup.
    for (int i = 0; i < 6; ++i)
        bar->GetCategory(0)->AddPanel(L"More")->Add(new CDARARibbonButton(3100 + i, L"A wide command name"));
    // Seven panels cannot fit into a width of 120, so the first one collapses to a button that
    // opens it as a popup.
    SetLayoutWidth(120);
    CDARARibbonPanel* font = bar->GetCategory(0)->GetPanel(0);
    ASSERT_TRUE(font->IsCollapsed());
    CDARARibbonDefaultPanelButton& button = font->GetDefaultButton();
    button.OnClick(button.m_rect.CenterPoint());
    CDARARibbonPanelMenu* popup = CDARARibbonPanelMenu::GetActive();
    ASSERT_NE(nullptr, popup);
    // The popup holds a copy of the edit with a box window of its own, found through the element
    // it was copied from.
    auto* inPopup = DYNAMIC_DOWNCAST(CDARARibbonEdit, popup->GetRibbonMenuBar()->FindByOrigin(edit));
    ASSERT_NE(nullptr, inPopup);
    ASSERT_NE(nullptr, inPopup->GetEditCtrl());
    inPopup->OnSetFocus(TRUE);
    ASSERT_TRUE(inPopup->HasFocus());
    inPopup->OnSetFocus(FALSE);
    EXPECT_FALSE(inPopup->HasFocus());
    // The focus goes to the popup's window, where on the ribbon it would go to the bar.
    EXPECT_EQ(popup->GetSafeHwnd(), ::GetFocus());

    // A press elsewhere in the popup ends the editing too.
    inPopup->OnSetFocus(TRUE);
    ASSERT_TRUE(inPopup->HasFocus());
    CDARARibbonPanelMenuBar* menuBar = popup->GetRibbonMenuBar();
    CRect client;
    menuBar->GetClientRect(&client);
    CPoint elsewhere(client.right - 2, client.bottom - 2);
    // The press must miss the element, as one inside it would not end the editing.
    ASSERT_FALSE(inPopup->m_rect.PtInRect(elsewhere));
    Deliver(menuBar, WM_LBUTTONDOWN, MK_LBUTTON, elsewhere);
    EXPECT_FALSE(inPopup->HasFocus());
    // The press may already have closed the popup, so it is closed only if one is still active.
    if (CDARARibbonPanelMenu::GetActive())
        popup->CloseMenu();
}

TEST_F(EditTest, APressOnTheBoxOpensNoMenuEvenWithItems)
{
    // With a sub-item the element has something to drop down, so the absence of a popup is not
    // just for lack of items.
    edit->AddSubItem(new CDARARibbonButton(3002, L"Other"));
    ASSERT_FALSE(edit->m_rect.IsRectEmpty());
    edit->OnLButtonDown(edit->m_rect.CenterPoint());
    EXPECT_EQ(nullptr, CDARARibbonPanelMenu::GetActive());
    EXPECT_FALSE(edit->IsDroppedDown());
    // Repeats until no popup is active, so that a failed check leaves no open menu behind, not
    // even a nested one.
    while (CDARARibbonPanelMenu* open = CDARARibbonPanelMenu::GetActive())
        open->CloseMenu();
}
