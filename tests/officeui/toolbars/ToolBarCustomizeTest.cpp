// Customizing a toolbar through its messages: resizing a combo button by
// dragging its right edge, starting and ending a group by pushing a button
// onto its neighbour, the buttons as they stood after the last reset saved
// ("OrigResetItems") and read back, a private bar saving nothing of its
// own, and the hover timer's accessibility event.
#include "ToolbarFixtures.h"
#include "toolbar_tests_res.h"

#include "officeui/docking/DARADockingMessages.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/toolbars/DARACommandImageMap.h"
#include "officeui/toolbars/DARAToolbarComboBoxButton.h"

#include "UiHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const std::wstring g_resetProfile = uitest::ProcessKey(L"Software\\GwMigrateTests\\ToolbarReset\\");
// Points into the string above and so must be defined after it; within one source file, globals
// are initialised in the order of their definition.
const LPCWSTR kResetProfile = g_resetProfile.c_str();

// Turns a list of buttons into ids that can be compared in one step, with 0 standing for a
// separator. The cast is unchecked, so the list must hold toolbar buttons.
std::vector<UINT> ListIds(const CObList& list)
{
    std::vector<UINT> ids;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // GetNext returns the current element and moves pos on to the following one, which is why
        // the loop header has no step.
        auto* button = static_cast<CDARAToolbarButton*>(list.GetNext(pos));
        ids.push_back(button->IsSeparator() ? 0 : button->m_nID);
    }
    return ids;
}

class ToolBarCustomize : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The images and the command map are static and shared between bars. They are emptied
        // before and after each test so that one test's images do not show up in the next.
        CDARAToolBar::s_commandImages.clear();
        GetCommandImageMap().RemoveAll();
        ASSERT_TRUE(bar.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 100));
        ASSERT_TRUE(bar.LoadToolBar(IDR_TEST_TOOLBAR));
        Place(bar, 360);
    }
    void TearDown() override
    {
        // The customizing mode and the selected bar are static too. They are reset here so that a
        // test that stopped early does not leave the next one in customizing mode.
        CDARAToolBar::s_bCustomizing = FALSE;
        CDARAToolBar::s_pCustomizeSelBar = nullptr;
        bar.DestroyWindow();
        CDARAToolBar::s_images.Clear();
        CDARAToolBar::s_commandImages.clear();
        GetCommandImageMap().RemoveAll();
        CDARARegistryHolder registryHolder;
        CDARARegistry& registry = *registryHolder.Create(FALSE, FALSE);
        // Removes the state saved under index 100. A test that saves under another index has to
        // delete that key itself.
        registry.DeleteKey(bar.GetStateKey(kResetProfile, 100, (UINT)-1), FALSE);
    }
    // Gives the bar its fixed layout's height and the wanted width plus the borders, then computes
    // the button rectangles anew. Tests call it before they read ItemRect, since a changed button
    // makes the old rectangles stale.
    static void Place(CDARAToolBar& target, int width)
    {
        const CSize size = target.CalcFixedLayout(FALSE, TRUE);
        target.SetWindowPos(nullptr, 0, 0, width + target.BorderSize(TRUE).cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        target.AdjustLocations();
    }
    // Declared before the bar, so the bar, whose window is a child of this frame, is destroyed
    // first.
    CTestFrame frame;
    CDARAToolBar bar;
};

TEST_F(ToolBarCustomize, ComboButtonIsResizedByDraggingItsRightEdge)
{
    // The last argument is the starting width of 100, which the drags below change.
    auto* combo = new CDARAToolbarComboBoxButton(ID_TEST_NOTEXT, -1, CBS_DROPDOWNLIST, 100);
    ASSERT_EQ(bar.InsertButton(combo, 0), 0);
    CDARAToolBar::s_bCustomizing = TRUE;
    struct Case {
        int dx;  // from two pixels inside the right edge
        bool changes;
    };
    // Released within 6 pixels of the old edge: the width stays.
    const Case cases[] = {{40, true}, {5, false}, {-4, false}, {-50, true}};
    for (const Case& c : cases) {
        Place(bar, 400);
        const CRect before = ItemRect(bar, 0);
        // The width carries over from one case to the next, so it is read anew each time instead
        // of being compared with the initial 100.
        const int width = combo->m_iWidth;
        const CPoint grab(before.right - 2, before.CenterPoint().y);
        // The press on the edge both selects the combo and captures the mouse, so the moves that
        // follow reach the bar even outside its window.
        bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grab.x, grab.y));
        EXPECT_EQ(::GetCapture(), bar.GetSafeHwnd()) << c.dx;
        EXPECT_EQ(bar.GetCustomizeSelIndex(), 0);
        const CPoint release(grab.x + c.dx, grab.y);
        bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(release.x, release.y));
        bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(release.x, release.y));
        EXPECT_NE(::GetCapture(), bar.GetSafeHwnd()) << c.dx;
        // The new width is the distance from the button's left edge to the release point. With a
        // left edge at 0 and a right edge at 100, a dx of 40 releases at 98 + 40 = 138.
        const int expected = c.changes ? release.x - before.left : width;
        EXPECT_EQ(combo->m_iWidth, expected) << c.dx;
        EXPECT_EQ(ItemRect(bar, 0).Width() - before.Width(), expected - width) << "laid out anew";
    }
    // Escape while resizing puts everything back.
    Place(bar, 400);
    const int width = combo->m_iWidth;
    const CRect rect = ItemRect(bar, 0);
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rect.right - 1, rect.CenterPoint().y));
    bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(rect.right + 30, rect.CenterPoint().y));
    // Escape is recognised in PreTranslateMessage, ahead of normal dispatch, so the message is
    // handed over there rather than sent to the window.
    MSG escape{bar.GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    EXPECT_TRUE(bar.PreTranslateMessage(&escape));
    // The button is still down when Escape ends the resizing. The later release must neither
    // change the width nor leave the capture in place.
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rect.right + 30, rect.CenterPoint().y));
    EXPECT_EQ(combo->m_iWidth, width);
    EXPECT_NE(::GetCapture(), bar.GetSafeHwnd());

    // Over the selected combo's right edge the pointer is the library's left-right stretch
    // cursor (resource 30980), which the bar loaded when it was made.
    const HCURSOR stretch = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(30980));
    ASSERT_NE(stretch, nullptr);
    EXPECT_EQ(DARAGlobals().m_hcurStretch, stretch);
    CPoint edge(ItemRect(bar, 0).right - 2, ItemRect(bar, 0).CenterPoint().y);
    bar.ClientToScreen(&edge);
    ::SetCursorPos(edge.x, edge.y);
    ::SetCursor(nullptr);
    // The pointer was moved to the edge and the cursor cleared just before, so the stretch cursor
    // found afterwards must have been set by this message.
    bar.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(bar.GetSafeHwnd()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), stretch);
}

TEST_F(ToolBarCustomize, ChangingTheToolbarTooltipTypeGivesTheBarANewTooltipWithEveryTool)
{
    CToolTipCtrl* before = bar.GetToolTip();
    ASSERT_NE(before, nullptr);
    // The window handle is remembered rather than the object, because the control is replaced
    // below and `before` must not be used after that.
    const HWND oldTip = before->GetSafeHwnd();
    ASSERT_NE(oldTip, nullptr);
    // The number of registered tools, against which the replacement is measured at the end.
    const LRESULT tools = before->SendMessage(TTM_GETTOOLCOUNT);
    ASSERT_GT(tools, 0);

    // Another tooltip type changing leaves the bar's control alone.
    bar.SendMessage(DARAMessages().m_uiUpdateToolTips, 0x80, 0);
    EXPECT_TRUE(bar.GetToolTip() && bar.GetToolTip()->GetSafeHwnd() == oldTip);

    // The toolbars' type changing puts a new control in place, holding every button again.
    bar.SendMessage(DARAMessages().m_uiUpdateToolTips, 2, 0);
    ASSERT_NE(bar.GetToolTip(), nullptr);
    EXPECT_TRUE(::IsWindow(bar.GetToolTip()->GetSafeHwnd()));
    EXPECT_NE(bar.GetToolTip()->GetSafeHwnd(), oldTip);
    // The old control is destroyed, not just left unused.
    EXPECT_FALSE(::IsWindow(oldTip));
    EXPECT_EQ(bar.GetToolTip()->SendMessage(TTM_GETTOOLCOUNT), tools);
}

TEST_F(ToolBarCustomize, PushingAButtonOntoItsNeighbourStartsOrEndsAGroup)
{
    struct Case {
        const char* what;
        int index;     // the dragged button
        int dropOn;    // the button under the drop point
        int offset;    // from the dragged button's centre (0: the drop button's right edge - 1)
        std::vector<UINT> expected;
    };
    // Each case starts from New, Open, separator, Save, Bold. Moving Open forward by 7 puts a
    // separator before it, and 3 is too short to count. Pushing Save back onto the separator at
    // index 2 removes it. The first button has no neighbour before it, so even 8 pixels start no
    // group.
    const Case cases[] = {
        {"forward 7 on itself", 1, 1, 7, {ID_TEST_NEW, 0, ID_TEST_OPEN, 0, ID_TEST_SAVE, ID_TEST_BOLD}},
        {"forward 3", 1, 1, 3, {ID_TEST_NEW, ID_TEST_OPEN, 0, ID_TEST_SAVE, ID_TEST_BOLD}},
        {"back onto the separator", 3, 2, 0, {ID_TEST_NEW, ID_TEST_OPEN, ID_TEST_SAVE, ID_TEST_BOLD}},
        {"the first button", 0, 0, 8, {ID_TEST_NEW, ID_TEST_OPEN, 0, ID_TEST_SAVE, ID_TEST_BOLD}},
    };
    CDARAToolBar::s_bCustomizing = TRUE;
    for (const Case& c : cases) {
        // Every case begins with the resource's layout again; otherwise the separators added or
        // removed by the previous one would shift the indexes.
        ASSERT_TRUE(bar.ResetToResource());
        Place(bar, 360);
        const CPoint origin = ItemRect(bar, c.index).CenterPoint();
        const CRect on = ItemRect(bar, c.dropOn);
        // An offset of 0 means the drop point is the last pixel column inside the target button.
        const CPoint drop = c.offset ? CPoint(origin.x + c.offset, origin.y) : CPoint(on.right - 1, origin.y);
        DataObject data;
        ASSERT_TRUE(bar.BeginButtonDrag(c.index, *data.source)) << c.what;
        // No mouse press started this drag, so the origin is set by hand. It is the point the
        // offsets in the table are measured from.
        bar.m_ptDragOrigin = origin;
        EXPECT_TRUE(bar.OnDrop(&data.object, DROPEFFECT_MOVE, drop)) << c.what;
        // A finished move normally takes the button away from its old place. Here the drop only
        // changed the grouping, so the dragged button must still be there, as the expected lists
        // show.
        bar.OnDragFinished(c.index, DROPEFFECT_MOVE, FALSE);
        // Puts the origin back so that the next case does not start with this one's point.
        bar.m_ptDragOrigin = CPoint(-1, -1);
        EXPECT_EQ(ButtonIds(bar), c.expected) << c.what;
    }
}

TEST_F(ToolBarCustomize, ButtonsAfterTheLastResetAreSavedAndReadBack)
{
    EXPECT_EQ(ListIds(bar.GetResetStateButtons()),
              (std::vector<UINT>{ID_TEST_NEW, ID_TEST_OPEN, 0, ID_TEST_SAVE, ID_TEST_BOLD}));
    // The user's changes are the bar's, not the reset state's.
    ASSERT_TRUE(bar.RemoveButton(0));
    // Removing a button from the bar leaves the reset list at four buttons and one separator.
    EXPECT_EQ(bar.GetResetStateButtons().GetCount(), 5);
    ASSERT_TRUE(bar.SaveState(kResetProfile, 100));
    {
        // Reads the saved value directly, to prove that it is in the registry and not just in the
        // bar's memory. The inner block ends the registry object before the state is loaded.
        CDARARegistryHolder registryHolder;
        CDARARegistry& registry = *registryHolder.Create(FALSE, TRUE);
        ASSERT_TRUE(registry.Open(bar.GetStateKey(kResetProfile, 100, (UINT)-1)));
        CObList saved;
        ASSERT_TRUE(registry.Read(L"OrigResetItems", saved));
        EXPECT_EQ(ListIds(saved), (std::vector<UINT>{ID_TEST_NEW, ID_TEST_OPEN, 0, ID_TEST_SAVE, ID_TEST_BOLD}));
        // Reading creates new button objects that the caller owns. The list holds plain pointers
        // and would not delete them.
        while (!saved.IsEmpty())
            delete saved.RemoveHead();
    }
    // A bar built without a resource reads the list with its layout.
    CDARAToolBar restored;
    ASSERT_TRUE(restored.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 101));
    // The bar has the control id 101 but loads the state saved under index 100, so both lists must
    // come from the registry.
    ASSERT_TRUE(restored.LoadState(kResetProfile, 100));
    // The layout comes back without New, as the user left it, while the reset list below still
    // includes it.
    EXPECT_EQ(ButtonIds(restored), (std::vector<UINT>{ID_TEST_OPEN, 0, ID_TEST_SAVE, ID_TEST_BOLD}));
    EXPECT_EQ(ListIds(restored.GetResetStateButtons()),
              (std::vector<UINT>{ID_TEST_NEW, ID_TEST_OPEN, 0, ID_TEST_SAVE, ID_TEST_BOLD}));
    // Editing the list.
    EXPECT_EQ(restored.AddResetStateButton(CDARAToolbarButton(ID_TEST_NOTEXT, -1), 6), -1) << "beyond the list";
    // The accepted insert returns its index. With the removal of Open further down, the new button
    // ends up in second place, right after New.
    EXPECT_EQ(restored.AddResetStateButton(CDARAToolbarButton(ID_TEST_NOTEXT, -1), 1), 1);
    // An id that is not in the list removes nothing.
    EXPECT_FALSE(restored.RemoveResetStateButton(4711));
    EXPECT_TRUE(restored.RemoveResetStateButton(ID_TEST_OPEN));
    EXPECT_EQ(ListIds(restored.GetResetStateButtons()),
              (std::vector<UINT>{ID_TEST_NEW, ID_TEST_NOTEXT, 0, ID_TEST_SAVE, ID_TEST_BOLD}));
}

TEST_F(ToolBarCustomize, PrivateBarSavesNothingOfItsOwn)
{
    CDARAToolBar own;
    ASSERT_TRUE(own.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 102));
    // The last argument makes the bar private: its buttons belong to the program and are not part
    // of the saved state.
    ASSERT_TRUE(own.LoadToolBar(IDR_TEST_TOOLBAR, 0, 0, TRUE));
    ASSERT_TRUE(own.SaveState(kResetProfile, 102));
    ASSERT_TRUE(bar.SaveState(kResetProfile, 100));
    // Returns the size in bytes of the saved "Buttons" value, or 0 if the key or the value cannot
    // be read. The buffer comes from Read and is released here, as only its size matters.
    auto bytes = [](const CDARAToolBar& which, int index) {
        CDARARegistryHolder registryHolder;
        CDARARegistry& registry = *registryHolder.Create(FALSE, TRUE);
        BYTE* data = nullptr;
        UINT size = 0;
        if (!registry.Open(which.GetStateKey(kResetProfile, index, (UINT)-1)) || !registry.Read(L"Buttons", data, size))
            return 0u;
        delete[] data;
        return size;
    };
    EXPECT_LT(bytes(own, 102), bytes(bar, 100)) << "only the base bar's fields";
    // Reading the saved state back leaves the program's buttons alone.
    ASSERT_TRUE(own.RemoveButton(0));
    own.LoadState(kResetProfile, 102);
    EXPECT_EQ(ButtonIds(own), (std::vector<UINT>{ID_TEST_OPEN, 0, ID_TEST_SAVE, ID_TEST_BOLD}));
    CDARARegistryHolder registryHolder;
    CDARARegistry& registry = *registryHolder.Create(FALSE, FALSE);
    // TearDown deletes the key of index 100 only.
    registry.DeleteKey(own.GetStateKey(kResetProfile, 102, (UINT)-1), FALSE);
}

// A global because the event hook is a plain function pointer and cannot carry an object along.
std::vector<std::pair<HWND, LONG>> g_focusEvents;

// Stands in for the system's notification function and keeps only focus events for a window's
// client area, with the window and the child id.
void WINAPI RecordFocus(DWORD event, HWND hwnd, LONG idObject, LONG idChild)
{
    if (event == EVENT_OBJECT_FOCUS && idObject == OBJID_CLIENT)
        g_focusEvents.emplace_back(hwnd, idChild);
}

// A bar that keeps its hot button when the pointer leaves: the pointer of
// the test desktop is nowhere near it.
class CKeepHotBar : public CDARAToolBar {
public:
    // Without this the hot button could be dropped before the timer fires, and no event would be
    // sent.
    BOOL KeepsHotOnLeave() const override { return TRUE; }
};

TEST_F(ToolBarCustomize, HoverTimerAnnouncesTheButtonUnderThePointer)
{
    CKeepHotBar hover;
    ASSERT_TRUE(hover.Create(&frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 103));
    ASSERT_TRUE(hover.LoadToolBar(IDR_TEST_TOOLBAR));
    Place(hover, 360);
    CDARAGlobals& g = DARAGlobals();
    // Both settings belong to the library's globals and are put back at the end, so that later
    // tests see the real function again.
    const auto savedNotify = g.m_pfnNotifyWinEvent;
    const BOOL savedSupport = g.m_bAccessibilitySupport;
    g.m_pfnNotifyWinEvent = RecordFocus;
    g.m_bAccessibilitySupport = TRUE;
    g_focusEvents.clear();
    const CPoint p = ItemRect(hover, 3).CenterPoint();
    // The move makes the button hot and starts the timer; the event follows when the timer message
    // is handled in PumpUntil.
    hover.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
    EXPECT_TRUE(g_focusEvents.empty()) << "not at once";
    EXPECT_TRUE(uitest::PumpUntil([] { return !g_focusEvents.empty(); }, 5000));
    ASSERT_EQ(g_focusEvents.size(), 1u);
    EXPECT_EQ(g_focusEvents[0].first, hover.GetSafeHwnd());
    // Child ids count from 1 because 0 stands for the object itself, so index 3 is announced as 4.
    EXPECT_EQ(g_focusEvents[0].second, 4) << "child id = index + 1";
    // Without accessibility no timer starts.
    g.m_bAccessibilitySupport = FALSE;
    g_focusEvents.clear();
    const CPoint q = ItemRect(hover, 0).CenterPoint();
    hover.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(q.x, q.y));
    // The hot button changes at once even though accessibility is off.
    EXPECT_EQ(hover.GetHotIndex(), 0);
    // The index is still that of the earlier announcement: a new timer would have stored 0 here.
    EXPECT_EQ(hover.m_nHoverTimerIndex, 3) << "no timer started for the new button";
    EXPECT_TRUE(g_focusEvents.empty());
    g.m_pfnNotifyWinEvent = savedNotify;
    g.m_bAccessibilitySupport = savedSupport;
    hover.DestroyWindow();
}

}  // namespace

namespace {

// Answers the message boxes shown and keeps what they said.
class PromptAnswers : public GwMessageBoxSeam {
public:
    // Installs itself and remembers the seam that was there, which the destructor puts back. The
    // prompts are answered for as long as the object lives.
    explicit PromptAnswers(int answer) : m_answer(answer) { m_old = GwSetMessageBoxSeam(this); }
    ~PromptAnswers() override { GwSetMessageBoxSeam(m_old); }
    // Returns the prepared answer without showing a window, so the caller goes on as if the user
    // had pressed that button. A null text is kept as an empty string.
    int Show(HWND, LPCWSTR text, LPCWSTR, UINT type) override
    {
        m_texts.push_back(text ? text : L"");
        m_types.push_back(type);
        return m_answer;
    }
    int m_answer;
    std::vector<std::wstring> m_texts;
    std::vector<UINT> m_types;
    GwMessageBoxSeam* m_old;
};

}  // namespace

TEST_F(ToolBarCustomize, ResetPromptNamesTheBarAndResetsOnOk)
{
    struct Case {
        const wchar_t* name;
        int answer;
        const wchar_t* question;
        bool reset;
    };
    // Blanks and tabs around the name are trimmed. A name that is empty, or empty after trimming,
    // is replaced by 'Custom' in the question.
    const Case cases[] = {
        {L"  Formatting \t", IDOK, L"Undo the changes made to the 'Formatting' toolbar?", true},
        {L"", IDOK, L"Undo the changes made to the 'Custom' toolbar?", true},
        {L"   ", IDCANCEL, L"Undo the changes made to the 'Custom' toolbar?", false},
    };
    const std::vector<UINT> original{ID_TEST_NEW, ID_TEST_OPEN, 0, ID_TEST_SAVE, ID_TEST_BOLD};
    for (const Case& c : cases) {
        ASSERT_TRUE(bar.ResetToResource());
        // One button is removed first, so that a reset is visible as its return and a cancel as
        // its absence.
        ASSERT_TRUE(bar.RemoveButton(0));
        bar.SetWindowText(c.name);
        // Created inside the loop so that each case counts its own prompts.
        PromptAnswers answers(c.answer);
        EXPECT_EQ(bar.SendMessage(CDARAToolBar::GetResetPromptMessage()), 0);
        ASSERT_EQ(answers.m_texts.size(), 1u);
        EXPECT_EQ(answers.m_texts[0], c.question);
        // The type may carry other flags; only the button and icon bits are compared.
        EXPECT_EQ(answers.m_types[0] & (MB_TYPEMASK | MB_ICONMASK), static_cast<UINT>(MB_OKCANCEL | MB_ICONEXCLAMATION));
        // After Cancel the expected list is the original without its first entry, the one removed
        // above.
        EXPECT_EQ(ButtonIds(bar), c.reset ? original : std::vector<UINT>(original.begin() + 1, original.end()));
    }
}

TEST_F(ToolBarCustomize, RightClickSelectsTheButtonItsMenuActsOn)
{
    // The bar must be visible for its painted client area to be captured; the frame is shown
    // without being activated.
    frame.ShowWindow(SW_SHOWNOACTIVATE);
    CDARAToolBar::s_bCustomizing = TRUE;
    Place(bar, 360);
    const COLORREF frameColor = DARAGlobals().m_clrButtonText;
    // Whether the button wears the selection's 2-pixel frame (its left edge).
    auto framed = [&](int index) {
        CRect client;
        bar.GetClientRect(&client);
        uitest::DibCanvas canvas(client.Width(), client.Height());
        EXPECT_TRUE(uitest::CapturePaintedClient(bar.GetSafeHwnd(), canvas));
        const CRect rect = ItemRect(bar, index);
        return canvas.CountColor(CRect(rect.left, rect.top, rect.left + 2, rect.bottom), frameColor) ==
               2 * rect.Height();
    };
    // The customization menu is ended by a timer.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) { ::EndMenu(); });
    const struct {
        int index;
        int other;
    } clicks[] = {{0, 3}, {3, 0}};
    // The second click moves the selection from index 0 to 3, so the frame must leave the first
    // button. Index 3 stays selected for the command at the end.
    for (const auto& click : clicks) {
        CPoint at = ItemRect(bar, click.index).CenterPoint();
        // WM_CONTEXTMENU carries screen coordinates.
        bar.ClientToScreen(&at);
        bar.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(bar.GetSafeHwnd()), MAKELPARAM(at.x, at.y));
        EXPECT_TRUE(framed(click.index)) << click.index;
        EXPECT_FALSE(framed(click.other)) << click.index;
    }
    ::KillTimer(nullptr, timer);
    // The menu's commands act on the selected button.
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(CDARAToolBar::kMenuDeleteButton, 0), 0);
    EXPECT_EQ(ButtonIds(bar), (std::vector<UINT>{ID_TEST_NEW, ID_TEST_OPEN, 0, ID_TEST_BOLD}));
}

TEST_F(ToolBarCustomize, ABarGrabbedByItsEmptySpaceIsLetGoOnRelease)
{
    CDARAToolBar::s_bCustomizing = TRUE;
    // The bar was laid out 360 wide, so x = 340 is still on it; the assertion below confirms that
    // no button reaches that far.
    const CPoint empty(340, ItemRect(bar, 0).CenterPoint().y);
    ASSERT_LT(bar.HitTest(empty), 0);
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(empty.x, empty.y));
    // A press on the empty space takes the capture as a press on a button does, so the release has
    // to give it back even though nothing was moved.
    ASSERT_EQ(::GetCapture(), bar.GetSafeHwnd());
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(empty.x, empty.y));
    EXPECT_NE(::GetCapture(), bar.GetSafeHwnd());
}
