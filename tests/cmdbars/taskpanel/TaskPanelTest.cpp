// The task panel through its window: the item model, layout and animation
// steps as geometry, notifications to the owner from real mouse and key
// messages, themes probed by pixel, scrolling.
#include "cmdbars/common/ColorTable.h"
#include "cmdbars/common/MouseTracker.h"
#include "cmdbars/taskpanel/TaskPanel.h"
#include "cmdbars/taskpanel/TaskPanelEditItem.h"

#include "UiHarness.h"
#include "taskpanel_tests_res.h"

#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

namespace {

using uitest::DibCanvas;

// Drives a live task panel window with real messages and reads back its geometry, its
// notifications and its pixels. PanelHost is the parent window: its procedure records the panel's
// notifications and answers expanding and renaming requests with values that a test sets.
// SavingPanel and GroupsPanel are fixtures that build a panel inside such a host and lay it out,
// so that item rectangles are valid before a test aims a click at them. The remaining tests build
// their own objects to check creation, themes, collections, drag flags and colour arithmetic.
// State shared by the whole process, such as the resource handle and the mouse tracker's loop
// count, is put back by the tests that change it.
struct Notice {
    WPARAM code;
    LPARAM item;
};

// A top-level window that receives the panel's notifications.
class PanelHost {
public:
    PanelHost()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &PanelHost::Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        // Each later host registers the same name again. That call fails, which does no harm: the
        // class from the first host stays registered with the same procedure.
        wc.lpszClassName = L"TaskPanelTestHost";
        ::RegisterClassW(&wc);
        // The this pointer travels through the creation parameters to Proc. The window is shown
        // afterwards because IsWindowVisible reports a child as visible only while its parents are
        // visible too.
        m_hwnd = ::CreateWindowExW(0, wc.lpszClassName, L"host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 400,
                                   500, nullptr, nullptr, wc.hInstance, this);
        ::ShowWindow(m_hwnd, SW_SHOW);
        ::SetForegroundWindow(m_hwnd);
    }
    ~PanelHost() { ::DestroyWindow(m_hwnd); }
    CWnd* Wnd() const { return CWnd::FromHandle(m_hwnd); }
    int Count(WPARAM code) const
    {
        int n = 0;
        for (const Notice& notice : notices)
            n += notice.code == code;
        return n;
    }
    std::vector<Notice> notices;
    // 0 lets a group expand or collapse; the veto test answers -1 to stop it.
    LRESULT expandingAnswer = 0;
    // 0 accepts the new caption; 1 refuses it and the old one stays.
    LRESULT renameAnswer = 0;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The object pointer is stored at WM_NCCREATE. Windows sends some messages earlier, such
        // as WM_GETMINMAXINFO, and for those the user data is still null, hence the test of self
        // below.
        if (message == WM_NCCREATE)
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                                reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        auto* self = reinterpret_cast<PanelHost*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && message == WM_TASKPANEL_NOTIFY) {
            // The item arrives as a bare pointer in lParam. A test may follow it only while that
            // item is still alive.
            self->notices.push_back({wParam, lParam});
            return wParam == TPN_GROUPEXPANDING ? self->expandingAnswer
                   : wParam == TPN_RENAMEITEM   ? self->renameAnswer
                                                : 0;
        }
        // WM_NCCREATE also ends up here: the default handler has to return TRUE for it, or the
        // window would not be created.
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    // Set when CreateWindowExW returns, which is after Proc has already handled the creation
    // messages. Proc therefore works with its own hwnd argument.
    HWND m_hwnd;
};

// The converter's saving page: theme 4, no user expanding, one group with
// outer margins (0, 10, 0, 0), three status lines and a link.
struct SavingPanel : ::testing::Test {
    SavingPanel()
    {
        panel.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP, CRect(0, 0, 300, 400),
                     host.Wnd(), 1);
        panel.SetTheme(4);
        panel.SetGroupsExpandable(FALSE);
        panel.SetAnimation(0);
        // The first argument names a string resource for the caption; -1 stands for no icon.
        group = panel.AddGroup(IDS_GROUP, -1);
        group->m_rcMarginsOuter.SetRect(0, 10, 0, 0);
        for (const wchar_t* text : {L"Saving folder 1 of 3", L"Inbox", L"12 items"})
            lines.push_back(group->AddTextItem(text));
        link = group->AddLinkItem(IDS_OPEN_LOG, 5);
        // Lays the panel out with the margins set directly above, which are a plain field and move
        // nothing by themselves.
        panel.Reposition(FALSE);
    }
    CPoint Centre(CTKPTaskPanelItem* item) { return item->GetItemRect().CenterPoint(); }
    void Click(CPoint point)
    {
        // The move comes first because it makes the item under the pointer hot. SendMessage
        // returns after the panel has handled the message, so results can be checked straight
        // after a click.
        panel.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
        panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
        panel.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    }
    // Declared before the panel: members are destroyed in reverse order, so the panel goes while
    // its parent window still exists.
    PanelHost host;
    CTKPTaskPanel panel;
    CTKPTaskPanelGroup* group = nullptr;
    // The fixture does not release these items. A test that removes one must not use its pointer
    // afterwards unless something else, such as the caption editor, still holds a reference.
    std::vector<CTKPTaskPanelGroupItem*> lines;
    CTKPTaskPanelGroupItem* link = nullptr;
};

TEST_F(SavingPanel, ItemsTakeTheirTextsFromResourcesAndCallers)
{
    EXPECT_EQ(group->GetCaption(), L"Saving");
    EXPECT_EQ(link->GetID(), IDS_OPEN_LOG);
    // One string resource supplies both texts: the part before the newline becomes the caption,
    // the part after it the tooltip.
    EXPECT_EQ(link->GetCaption(), L"Open the log");
    EXPECT_EQ(link->GetTooltip(), L"Shows the migration log");
    EXPECT_EQ(link->GetType(), TKP_TPITEM_LINK);
    EXPECT_EQ(link->GetIconIndex(), 5);
    EXPECT_EQ(lines[1]->GetType(), TKP_TPITEM_TEXT);
    EXPECT_EQ(lines[1]->GetCaption(), L"Inbox");
    // A resource without a newline sets the caption and keeps the tooltip.
    lines[0]->SetTooltip(L"kept");
    lines[0]->SetID(IDS_CAPTION_ONLY);
    EXPECT_EQ(lines[0]->GetCaption(), L"Only a caption");
    EXPECT_EQ(lines[0]->GetTooltip(), L"kept");
    // A missing resource changes nothing.
    lines[0]->SetID(4321);
    EXPECT_EQ(lines[0]->GetCaption(), L"Only a caption");
    EXPECT_EQ(panel.GetGroup(0), group);
    // An index past the last group gives null rather than failing.
    EXPECT_EQ(panel.GetGroup(1), nullptr);
    EXPECT_EQ(group->GetItemCount(), 4);
    EXPECT_EQ(static_cast<CTKPTaskPanelGroup*>(link->GetItemGroup()), group);
}

TEST(TaskPanelItem, IdZeroTakesStringZeroOfTheResources)
{
    wchar_t exe[MAX_PATH];
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path = exe;
    // The strings come from a DLL beside the test program, so the program's file name is replaced
    // by the DLL's.
    path = path.substr(0, path.find_last_of(L"\\/") + 1) + L"strings_fixture.dll";
    HMODULE strings = ::LoadLibraryW(path.c_str());
    ASSERT_NE(strings, nullptr);
    // The resource handle is shared state, so it points at the fixture only around each SetID call
    // and is put back before the results are checked.
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(strings);
    // The item belongs to no group or panel, which shows that SetID loads its texts without
    // either.
    CTKPTaskPanelGroupItem* item = new CTKPTaskPanelGroupItem;
    item->SetID(0);
    AfxSetResourceHandle(previous);
    EXPECT_EQ(item->GetCaption(), L"Untitled");
    EXPECT_EQ(item->GetTooltip(), L"No name given");
    // A string longer than 1024 characters loads whole, tooltip included.
    AfxSetResourceHandle(strings);
    item->SetID(1);
    AfxSetResourceHandle(previous);
    std::wstring caption;
    // 120 rounds of ten digits give 1200 characters, beyond the 1024 mentioned above.
    for (int i = 0; i < 120; i++)
        caption += L"0123456789";
    EXPECT_EQ(std::wstring(item->GetCaption()), caption);
    EXPECT_EQ(item->GetTooltip(), L"Tooltip after the long caption");
    // The item was never added to a collection, so this gives up the reference that came with new
    // and the item is deleted.
    item->InternalRelease();
    ::FreeLibrary(strings);
}

TEST_F(SavingPanel, GroupAndItemsArePlacedBelowTheMargins)
{
    CTKPTaskPanelPaintManager* pm = panel.GetPaintManager();
    const CRect control = pm->GetControlMargins(&panel);
    const CRect inner = pm->GetGroupInnerMargins(group);
    // The 10 is the top outer margin that the fixture gave the group.
    EXPECT_EQ(group->GetTargetRect().top, control.top + 10);
    // With no animation running, the rectangle being shown and the one aimed at are the same.
    EXPECT_EQ(group->GetCurrentRect(), group->GetTargetRect());
    // GetMember84 gives the full height of the content: here the bottom of the only group plus the
    // panel's bottom margin.
    EXPECT_EQ(panel.GetMember84(), group->GetTargetRect().bottom + control.bottom);
    // Items lie inside the client area, the last one included.
    CRect client = group->GetClientRect();
    EXPECT_EQ(lines[0]->GetItemRect().top - client.top, inner.top);
    CRect last = link->GetItemRect();
    EXPECT_LE(last.bottom + inner.bottom, client.bottom);
    EXPECT_GT(last.Height(), 0);
    // Starts at 1 so that each line is compared with the one before it: items may touch but not
    // overlap.
    for (size_t i = 1; i < lines.size(); i++)
        EXPECT_GE(lines[i]->GetItemRect().top, lines[i - 1]->GetItemRect().bottom);
}

TEST_F(SavingPanel, ClickingTheLinkNotifiesTheOwner)
{
    Click(Centre(link));
    ASSERT_EQ(host.Count(TPN_ITEMCLICK), 1);
    for (const Notice& notice : host.notices) {
        if (notice.code == TPN_ITEMCLICK) {
            EXPECT_EQ(reinterpret_cast<CTKPTaskPanelItem*>(notice.item)->GetID(), IDS_OPEN_LOG);
        }
    }
    // Text lines cannot be pressed; the group caption only takes the focus.
    Click(Centre(lines[1]));
    // The fixture made groups not expandable, so this click neither collapses the group nor counts
    // as an item click.
    Click(group->GetItemRect().CenterPoint());
    EXPECT_EQ(host.Count(TPN_ITEMCLICK), 1);
    EXPECT_TRUE(group->IsExpanded());
}

TEST_F(SavingPanel, TheHotLinkShowsItsTooltip)
{
    CPoint on = Centre(link);
    TOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    // The answer depends on the hot item and not on the point alone: until a mouse move has made
    // the link hot, even a point on it gives -1.
    EXPECT_EQ(panel.OnToolHitTest(on, &ti), -1);  // nothing hot yet
    panel.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(on.x, on.y));
    ASSERT_EQ(panel.GetHotItem(), link);
    EXPECT_EQ(panel.OnToolHitTest(on, &ti), IDS_OPEN_LOG);
    EXPECT_STREQ(ti.lpszText, L"Shows the migration log");
    EXPECT_EQ(CRect(ti.rect), link->GetItemRect());
    // OnToolHitTest allocates the text with malloc and hands it over, as MFC expects, so the
    // caller has to free it.
    free(ti.lpszText);
}

TEST_F(SavingPanel, TheTooltipControllerRegistersTheHotLink)
{
    CPoint on = Centre(link);
    // Two moves are needed. The controller looks at a message before the panel handles it, so
    // during the first one no item is hot yet.
    panel.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(on.x, on.y));
    ASSERT_EQ(panel.GetHotItem(), link);
    panel.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(on.x, on.y));  // the controller sees it first
    ASSERT_NE(panel.GetToolTipContext(), nullptr);
    EXPECT_NE(panel.GetToolTipContext()->GetToolTipWnd(), nullptr);
    EXPECT_EQ(panel.GetToolTipContext()->GetLastInfo().uId, static_cast<UINT_PTR>(IDS_OPEN_LOG));
    EXPECT_EQ(CRect(panel.GetToolTipContext()->GetLastInfo().rect), link->GetItemRect());
}

TEST_F(SavingPanel, TheChosenTooltipKindShowsTheCaptionAsTitle)
{
    struct Case {
        int kind;
        // Null for the two toolkit windows, which are told apart by dynamic_cast; only the
        // standard kind is checked through MFC's runtime class.
        const CRuntimeClass* windowClass;
    };
    const Case cases[] = {
        {TKPTIP_OFFICE, nullptr},
        {TKPTIP_PLAIN, nullptr},
        {TKPTIP_STANDARD, RUNTIME_CLASS(CToolTipCtrl)},
    };
    CPoint on = Centre(link);
    for (const Case& c : cases) {
        panel.SetToolTipStyle(c.kind, TRUE);
        ASSERT_EQ(panel.GetToolTipContext()->GetToolTipKind(), c.kind);
        // The first move makes the link hot and the second, one pixel away, lets the controller
        // find it.
        panel.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(on.x + 1, on.y));
        panel.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(on.x, on.y));
        CWnd* tip = panel.GetToolTipContext()->GetToolTipWnd();
        ASSERT_NE(tip, nullptr) << c.kind;
        if (c.kind == TKPTIP_OFFICE) {
            EXPECT_NE(dynamic_cast<CTKPToolTipOfficeWnd*>(tip), nullptr);
        } else if (c.kind == TKPTIP_PLAIN) {
            auto* own = dynamic_cast<CTKPToolTipWnd*>(tip);
            ASSERT_NE(own, nullptr);
            // Rules out an office tooltip window, which the cast above might accept as well.
            EXPECT_EQ(dynamic_cast<CTKPToolTipOfficeWnd*>(tip), nullptr);
            EXPECT_EQ(own->GetTitle(), L"Open the log");
        } else {
            EXPECT_TRUE(tip->IsKindOf(c.windowClass));
            EXPECT_EQ(dynamic_cast<CTKPToolTipWnd*>(tip), nullptr);
        }
        EXPECT_EQ(panel.GetToolTipContext()->GetLastInfo().uId, static_cast<UINT_PTR>(IDS_OPEN_LOG));
        // Leaves the link without a hot item, so that the next tooltip kind starts from the same
        // state.
        panel.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));  // off the link
    }
}

// Renaming through the caption editor: what each way of ending it does.
TEST_F(SavingPanel, TheCaptionEditorEndsAsItsKeysSay)
{
    struct Case {
        const wchar_t* typed;
        UINT key;  // 0: the editor loses the focus
        LRESULT answer;
        const wchar_t* caption;
        int notices;
    };
    // Return and loss of focus both ask the owner and then take the text. Escape and an empty text
    // drop it without asking, hence 0 notices. With an answer of 1 the owner is asked once and the
    // old caption stays.
    const Case cases[] = {
        {L"Open the report", VK_RETURN, 0, L"Open the report", 1},
        {L"Dropped", VK_ESCAPE, 0, L"Open the log", 0},
        {L"", VK_RETURN, 0, L"Open the log", 0},
        {L"Vetoed", VK_RETURN, 1, L"Open the log", 1},
        {L"Left behind", 0, 0, L"Left behind", 1},
    };
    for (const Case& c : cases) {
        // Earlier cases change the caption and add notices, so both are reset before each one.
        link->SetCaption(L"Open the log");
        host.notices.clear();
        host.renameAnswer = c.answer;
        CTKPTaskPanelEditItem* edit = panel.RenameItem(link);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(panel.GetEditItem(), edit);
        // The window handle is kept because the editor object may be gone once the edit ends; from
        // then on only the handle is tested.
        HWND hwnd = edit->GetSafeHwnd();
        CRect box;
        edit->GetWindowRect(&box);
        // GetWindowRect answers in screen coordinates, while item rectangles are in the panel's
        // client coordinates.
        panel.ScreenToClient(&box);
        CRect item = link->GetItemRect();
        EXPECT_TRUE(box.top < item.bottom && box.bottom > item.top) << "over the link";
        ASSERT_EQ(::GetFocus(), hwnd);
        CString text;
        edit->GetWindowText(text);
        EXPECT_EQ(text, L"Open the log");
        edit->SetWindowText(c.typed);
        if (c.key)
            edit->SendMessage(WM_KEYDOWN, c.key, 0);
        else
            panel.SetFocus();
        // The editor need not be gone when the key or focus message returns, so messages are
        // pumped until its window is destroyed.
        ASSERT_TRUE(uitest::PumpUntil([&] { return !::IsWindow(hwnd); }));
        EXPECT_EQ(panel.GetEditItem(), nullptr);
        EXPECT_EQ(link->GetCaption(), c.caption) << c.typed;
        EXPECT_EQ(host.Count(TPN_RENAMEITEM), c.notices) << c.typed;
    }
    host.renameAnswer = 0;
}

TEST_F(SavingPanel, TheCaptionEditorHoldsItsItemAndRefusesOthers)
{
    // This panel never gets a window. Its group is a valid item but belongs to another panel, so
    // the rename is refused just like a null item.
    CTKPTaskPanel other;
    CTKPTaskPanelGroup* foreign = other.AddGroup(IDS_GROUP, -1);
    EXPECT_EQ(panel.RenameItem(foreign), nullptr);
    EXPECT_EQ(panel.RenameItem(nullptr), nullptr);

    CTKPTaskPanelEditItem* first = panel.RenameItem(group);
    ASSERT_NE(first, nullptr);
    HWND firstHwnd = first->GetSafeHwnd();
    // A second rename closes the first editor at once.
    CTKPTaskPanelEditItem* second = panel.RenameItem(lines[0]);
    ASSERT_NE(second, nullptr);
    // Checked without pumping messages: unlike an ordinary end of editing, a second rename has to
    // close the first editor before it returns.
    EXPECT_FALSE(::IsWindow(firstHwnd));
    EXPECT_EQ(second->GetItem(), lines[0]);
    // The item leaves its group while it is edited: the editor's reference
    // keeps it alive until the edit ends.
    group->GetItems()->Remove(lines[0]);
    second->SetWindowText(L"Renamed after removal");
    second->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(uitest::PumpUntil([&] { return panel.GetEditItem() == nullptr; }));
    // Three of the four items remain: ending the edit does not put the removed line back into its
    // group.
    EXPECT_EQ(group->GetItemCount(), 3);
}

TEST_F(SavingPanel, NoHotTrackingOrTooltipsWhileTheMouseTrackerIsBusy)
{
    CPoint on = Centre(link);
    // The tracker is one object shared by the whole process, so the count has to be back at 0
    // before the test ends or later tests would get no hot items.
    CTKPMouseTracker::Get()->m_nCaptureLoop = 1;  // a bar runs a mouse loop
    panel.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(on.x, on.y));
    EXPECT_EQ(panel.GetHotItem(), nullptr);
    CTKPMouseTracker::Get()->m_nCaptureLoop = 0;
    // The same move as before, now with the tracker idle, shows that the count alone had held hot
    // tracking back.
    panel.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(on.x, on.y));
    ASSERT_EQ(panel.GetHotItem(), link);
    CTKPMouseTracker::Get()->m_nCaptureLoop = 1;
    TOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    // The link is still hot, yet no tooltip is offered while a mouse loop runs.
    EXPECT_EQ(panel.OnToolHitTest(on, &ti), -1);
    CTKPMouseTracker::Get()->m_nCaptureLoop = 0;
}

TEST_F(SavingPanel, APanelThatTakesNoFocusStillClicksButLeavesTheFocus)
{
    for (BOOL accept : {TRUE, FALSE}) {
        SCOPED_TRACE(accept ? "takes the focus" : "takes no focus");
        panel.SetAcceptFocus(accept);
        ::SetFocus(host.Wnd()->GetSafeHwnd());
        ASSERT_EQ(::GetFocus(), host.Wnd()->GetSafeHwnd());
        host.notices.clear();
        Click(Centre(link));
        EXPECT_EQ(host.Count(TPN_ITEMCLICK), 1);
        // Accepting the focus decides only where it ends up; the click is reported either way.
        EXPECT_EQ(::GetFocus() == panel.GetSafeHwnd(), accept != FALSE);
    }
}

TEST_F(SavingPanel, ReleasingOutsideThePressedItemClicksNothing)
{
    CPoint on = Centre(link);
    panel.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(on.x, on.y));
    panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(on.x, on.y));
    EXPECT_EQ(panel.GetPressedItem(), link);
    // The pointer leaves the link with the button held down; 395 is still inside the panel, which
    // is 400 high.
    panel.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(on.x, 395));
    panel.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(on.x, 395));
    EXPECT_EQ(host.Count(TPN_ITEMCLICK), 0);
    // The release clears the pressed item even though it clicked nothing.
    EXPECT_EQ(panel.GetPressedItem(), nullptr);
}

TEST_F(SavingPanel, KeyboardWalksToTheLinkAndClicksIt)
{
    panel.SetFocus();
    panel.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(panel.GetFocusedItem(), link);  // text lines are passed over
    panel.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(host.Count(TPN_ITEMCLICK), 1);
    // At least one, because the number of focus changes on the way to the link is not fixed here.
    EXPECT_GE(host.Count(TPN_FOCUSCHANGED), 1);
}

TEST_F(SavingPanel, RewritingCaptionsKeepsTheLayoutInStep)
{
    const int before = link->GetItemRect().top;
    lines[0]->SetCaption(L"Saving folder 2 of 3");
    EXPECT_EQ(lines[0]->GetCaption(), L"Saving folder 2 of 3");
    // The new text is as long as the old one and takes no extra line, so nothing below it moves.
    EXPECT_EQ(link->GetItemRect().top, before);
    lines[0]->SetCaption(L"A status line long enough to wrap onto a second line of the narrow panel, and more");
    // The longer text wraps and makes its item taller, which pushes the link down. No Reposition
    // is called here: SetCaption brings the layout up to date itself.
    EXPECT_GT(link->GetItemRect().top, before);
    lines[0]->RedrawPanel();
}

TEST_F(SavingPanel, RemovedItemsLeaveNoPointerBehind)
{
    CPoint on = Centre(link);
    panel.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(on.x, on.y));
    // The move sets the hot item and the press sets the focused and pressed ones, so the panel
    // holds three pointers to the link when it is removed.
    panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(on.x, on.y));
    ASSERT_EQ(panel.GetHotItem(), link);
    ASSERT_EQ(panel.GetFocusedItem(), link);
    ASSERT_EQ(panel.GetPressedItem(), link);
    link->Remove();
    EXPECT_EQ(panel.GetHotItem(), nullptr);
    EXPECT_EQ(panel.GetFocusedItem(), nullptr);
    EXPECT_EQ(panel.GetPressedItem(), nullptr);
    // The release arrives where the link used to be and must not report a click for an item that
    // no longer exists.
    panel.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(on.x, on.y));
    EXPECT_EQ(host.Count(TPN_ITEMCLICK), 0);
    EXPECT_EQ(group->GetItemCount(), 3);
    // A whole group goes with its items.
    panel.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    // Whatever item the Down key has just given the focus goes with its group, so the panel may
    // not keep pointing at it.
    panel.GetGroups()->Clear(TRUE);
    EXPECT_EQ(panel.GetFocusedItem(), nullptr);
    EXPECT_EQ(panel.GetGroupCount(), 0);
}

// The panel paints its whole client itself and leaves erasing to the
// window's default, which has no background brush to erase with.
TEST_F(SavingPanel, ErasingTheBackgroundIsLeftToTheDefault)
{
    DibCanvas canvas(300, 400, RGB(1, 2, 3));
    // A result of 0 tells Windows that the background has not been erased.
    EXPECT_EQ(panel.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.Dc()), 0), 0);
    // Every pixel still has the fill colour, so the message drew nothing on the canvas.
    EXPECT_EQ(canvas.CountColor(CRect(0, 0, 300, 400), RGB(1, 2, 3)), 300 * 400);
}

TEST_F(SavingPanel, ListThemeDrawsUnderlinedCaptionsAndBlueLinks)
{
    EXPECT_EQ(typeid(*panel.GetPaintManager()), typeid(CTKPTaskPanelListTheme));
    CTKPTaskPanelPaintManager* pm = panel.GetPaintManager();
    // A width of 0 reserves no room for a button, although 200 pixels would be wide enough for one
    // in the default look.
    EXPECT_EQ(pm->GetCaptionButtonWidth(group, CRect(0, 0, 200, 20)), 0);
    DibCanvas canvas(300, 400, RGB(1, 2, 3));
    CDC dc;
    // The canvas owns this DC. Without the Detach below, the CDC destructor would delete it.
    dc.Attach(canvas.Dc());
    panel.OnDraw(&dc);
    dc.Detach();
    canvas.SavePng(L"taskpanel-saving-page");
    const COLORREF background = CTKPColorTable::Get().GetColor(41);
    // Two pixels from the left and bottom edges, away from the group, so that the panel's own
    // background is probed.
    EXPECT_EQ(canvas.Pixel(2, 398), background);
    CRect caption = group->GetCaptionRect();
    // A rectangle's bottom is exclusive, so bottom - 1 is the caption's last row, where the line
    // is drawn.
    EXPECT_EQ(canvas.Pixel(caption.left + 2, caption.bottom - 1), CTKPColorTable::Get().GetColor(COLOR_BTNSHADOW));
    // The link's text is blue, inside the link's rectangle.
    RECT blue = canvas.BoundsOfColor(RGB(0, 0, 255));
    CRect linkRect = link->GetItemRect();
    // Bounds with some width mean that blue pixels were found; without them the two checks below
    // would say nothing.
    ASSERT_LT(blue.left, blue.right);
    EXPECT_GE(blue.top, linkRect.top);
    EXPECT_LE(blue.bottom, linkRect.bottom + 1);
}

// --- A panel of expandable groups -------------------------------------------------------

struct GroupsPanel : ::testing::Test {
    GroupsPanel()
    {
        panel.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), host.Wnd(), 1);
        panel.SetTheme(0);
        // Mode 1 switches animation off, so rectangles reach their targets at once. Tests that
        // need the steps in between switch to mode 0.
        panel.SetAnimation(1);
        for (int i = 0; i < 3; i++) {
            CTKPTaskPanelGroup* group = panel.AddGroup(0, -1);
            group->SetCaption(L"Group");
            groups.push_back(group);
        }
        // A client of exactly 95 pixels: inner margins 8 + 79 + 8.
        CTKPTaskPanelGroupItem* item = groups[0]->AddTextItem(L"");
        // The size is set by hand because the empty text would not give a known height.
        item->m_szItemSize = CSize(40, 79);
        panel.Reposition(FALSE);
    }
    // One group at a time, the first one open with more lines than fit, so
    // that its items scroll.
    void OpenLongFirstGroup()
    {
        // Behaviour 1 keeps one group open at a time and gives it the scroll buttons that the
        // tests below press.
        panel.SetBehaviour(1);
        for (int i = 0; i < 40; i++)
            groups[0]->AddTextItem(L"line");
        groups[0]->SetExpanded(TRUE);
        // Tests set theme and margins before they call this helper, so that this last layout
        // already takes them into account.
        panel.Reposition(FALSE);
    }
    PanelHost host;
    CTKPTaskPanel panel;
    std::vector<CTKPTaskPanelGroup*> groups;
};

// Groups added before the window exists are placed as soon as it is created,
// so the panel shows them before its owner first resizes it.
TEST(TaskPanelCreate, GroupsAddedBeforeTheWindowArePlacedByCreate)
{
    PanelHost host;
    CTKPTaskPanel panel;
    panel.SetTheme(0);
    CTKPTaskPanelGroup* group = panel.AddGroup(0, -1);
    group->SetCaption(L"Group");
    CTKPTaskPanelGroupItem* line = group->AddTextItem(L"line");
    // Nothing could be placed before there was a window with a client area, so Create has to do
    // the layout that the earlier calls could not.
    ASSERT_TRUE(panel.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), host.Wnd(), 1));
    EXPECT_FALSE(group->GetItemRect().IsRectEmpty());
    EXPECT_FALSE(line->GetItemRect().IsRectEmpty());
    // Hit testing goes by the placed rectangles, so finding the line shows that the layout is
    // complete, not merely not empty.
    EXPECT_EQ(panel.HitTestItem(line->GetItemRect().CenterPoint(), FALSE), line);
}

TEST_F(GroupsPanel, SpacingCountsOnlyVisibleGroups)
{
    CTKPTaskPanelPaintManager* pm = panel.GetPaintManager();
    const int spacing = pm->GetGroupSpacing(&panel);
    EXPECT_EQ(groups[1]->GetTargetRect().top, groups[0]->GetTargetRect().bottom + spacing);
    groups[1]->SetVisible(FALSE);
    // The hidden group takes up neither its height nor a second gap: one spacing separates its two
    // neighbours.
    EXPECT_EQ(groups[2]->GetTargetRect().top, groups[0]->GetTargetRect().bottom + spacing);
    panel.GetGroups()->Clear(TRUE);
    const CRect margins = pm->GetControlMargins(&panel);
    // With no groups left, the content is just the panel's top and bottom margins.
    EXPECT_EQ(panel.GetMember84(), margins.top + margins.bottom);
    EXPECT_FALSE(panel.IsScrollBarVisible());
}

TEST_F(GroupsPanel, CollapsingAnimatesInTenSteps)
{
    panel.SetAnimation(0);
    ASSERT_EQ(groups[0]->GetClientHeight(), 95);
    const int startBottom = groups[0]->GetCurrentRect().bottom;
    groups[0]->SetExpanded(FALSE);
    EXPECT_EQ(host.Count(TPN_GROUPEXPANDING), 1);
    // The target jumps by the whole client height of 95 at once; the current rectangle follows
    // with each timer tick.
    EXPECT_EQ(groups[0]->GetTargetRect().bottom, startBottom - 95);
    ASSERT_NE(panel.GetAnimationTimer(), 0u);
    std::vector<int> steps;
    int previous = startBottom;
    for (int tick = 0; tick < 10; tick++) {
        // The timer message is sent directly, so the test controls the pace and does not wait for
        // the clock.
        panel.SendMessage(WM_TIMER, 200, 0);
        steps.push_back(previous - groups[0]->GetCurrentRect().bottom);
        previous = groups[0]->GetCurrentRect().bottom;
    }
    // The steps match dividing what is left by the ticks that are left: 95 / 10 is 9, 86 / 9 is 9,
    // and so on to 59 / 6, then 50 / 5 is 10. They add up to 45 + 50 = 95, so no remainder is left
    // over at the end.
    EXPECT_EQ(steps, std::vector<int>({9, 9, 9, 9, 9, 10, 10, 10, 10, 10}));
    EXPECT_EQ(host.Count(TPN_EXPANDDONE), 1);
    // The tenth tick reports the end; it takes one more to stop the timer.
    panel.SendMessage(WM_TIMER, 200, 0);
    EXPECT_EQ(panel.GetAnimationTimer(), 0u);
}

TEST_F(GroupsPanel, ControlItemsShowTheirWindowAtRestAndAPictureWhileMoving)
{
    // Created as a hidden 10 x 10 child of the panel. The layout has to show it and give it its
    // place and size.
    HWND edit = ::CreateWindowExW(0, L"EDIT", L"text", WS_CHILD, 0, 0, 10, 10, panel.GetSafeHwnd(), nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
    CTKPTaskPanelGroupItem* item = groups[1]->AddTextItem(L"");
    item->m_hWnd = edit;
    // Handle and size are set before the type, so that the item is complete once it counts as a
    // control and the next layout places it.
    item->m_szItemSize = CSize(100, 30);
    item->SetType(TKP_TPITEM_CONTROL);
    panel.Reposition(FALSE);
    ASSERT_TRUE(::IsWindowVisible(edit));
    CRect placed;
    ::GetWindowRect(edit, &placed);
    panel.ScreenToClient(placed);
    // The window takes the item's top-left corner and the stated size, compared in client
    // coordinates.
    EXPECT_EQ(placed, CRect(item->GetItemRect().TopLeft(), CSize(100, 30)));
    // While the group moves, its window hides and a picture stands in.
    panel.SetAnimation(0);
    groups[1]->SetExpanded(FALSE);
    panel.SendMessage(WM_TIMER, 200, 0);  // one animation step
    EXPECT_FALSE(::IsWindowVisible(edit));
    EXPECT_NE(item->m_bmpSnapshot.GetSafeHandle(), nullptr);
    EXPECT_EQ(item->m_szSnapshot, CSize(100, 30));
    ::DestroyWindow(edit);
}

TEST_F(GroupsPanel, WithoutAnimationGroupsSnapAndReportAtOnce)
{
    groups[1]->SetExpanded(FALSE);
    // The fixture's mode 1 has no steps in between, so the end is reported without a timer tick.
    EXPECT_EQ(groups[1]->GetCurrentRect(), groups[1]->GetTargetRect());
    EXPECT_EQ(host.Count(TPN_EXPANDDONE), 1);
    EXPECT_FALSE(groups[1]->IsExpanded());
}

// Mode 2 reads the system's menu animation again on a settings change; the
// other system modes keep what they read when they were set.
TEST_F(GroupsPanel, OnlyModeTwoFollowsTheSystemAnimationSetting)
{
    // The using declaration makes the member public in the derived struct. The pointer formed from
    // it still has the base class's type, so it can be applied to the plain panel below.
    struct Panel : CTKPTaskPanel {
        using CTKPTaskPanel::m_bAnimation;
    };
    BOOL system = FALSE;
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETMENUANIMATION, 0, &system, 0));
    // Reduced to TRUE or FALSE so that !system is its exact opposite.
    system = system != FALSE;
    for (int mode : {2, 3}) {
        panel.SetAnimation(mode);
        // As if the system's setting had changed since the panel read it.
        panel.*(&Panel::m_bAnimation) = !system;
        panel.SendMessage(WM_SETTINGCHANGE, 0, 0);
        // Mode 2 reads the system again and replaces the planted value; mode 3 keeps it and so
        // behaves in the opposite way.
        const BOOL animated = mode == 2 ? system : !system;
        host.notices.clear();
        // Each mode toggles a group of its own, so an animation still running from the first round
        // does not disturb the second.
        CTKPTaskPanelGroup* group = groups[mode - 2];
        group->SetExpanded(!group->IsExpanded());
        // Without animation the group snaps and reports at once.
        EXPECT_EQ(host.Count(TPN_EXPANDDONE), animated ? 0 : 1) << mode;
        EXPECT_EQ(group->GetCurrentRect() == group->GetTargetRect(), !animated) << mode;
    }
}

TEST_F(GroupsPanel, OwnerCanVetoExpanding)
{
    // The owner is asked before anything changes, so a veto leaves the state and the target
    // rectangle as they were and no end is reported.
    host.expandingAnswer = -1;
    const CRect before = groups[0]->GetTargetRect();
    groups[0]->SetExpanded(FALSE);
    EXPECT_TRUE(groups[0]->IsExpanded());
    EXPECT_EQ(groups[0]->GetTargetRect(), before);
    EXPECT_EQ(host.Count(TPN_EXPANDDONE), 0);
}

TEST_F(GroupsPanel, ClickingACaptionTogglesTheGroup)
{
    CPoint caption = groups[0]->GetItemRect().CenterPoint();
    panel.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(caption.x, caption.y));
    panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(caption.x, caption.y));
    panel.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(caption.x, caption.y));
    EXPECT_FALSE(groups[0]->IsExpanded());
    // A click on a caption toggles the group and is not reported as an item click.
    EXPECT_EQ(host.Count(TPN_ITEMCLICK), 0);
}

// Groups may not be dragged by default: a press that wobbles a few pixels
// stays a click and gives the mouse back on release.
TEST_F(GroupsPanel, AWobblingPressOnACaptionThatMayNotBeDraggedStillToggles)
{
    ASSERT_EQ(groups[0]->GetAllowDrag(), 0);
    CPoint caption = groups[0]->GetItemRect().CenterPoint();
    panel.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(caption.x, caption.y));
    panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(caption.x, caption.y));
    // Six pixels is more than the usual Windows drag distance of 4, yet the caption stays the
    // pressed item because no drag is allowed.
    panel.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(caption.x + 6, caption.y));
    EXPECT_EQ(panel.GetPressedItem(), groups[0]);
    panel.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(caption.x, caption.y));
    panel.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(caption.x, caption.y));
    EXPECT_FALSE(groups[0]->IsExpanded());
    // Had a drag begun, the panel could still hold the mouse here.
    EXPECT_NE(::GetCapture(), panel.GetSafeHwnd());
}

TEST_F(GroupsPanel, LockingCollapsesABatchIntoOneLayout)
{
    const int height = panel.GetMember84();
    panel.LockRedraw(TRUE);
    // Locks are counted: two of them need two unlocks, and the first unlock below changes nothing
    // yet.
    panel.LockRedraw(TRUE);
    panel.AddGroup(0, -1)->SetCaption(L"late");
    panel.LockRedraw(FALSE);
    EXPECT_EQ(panel.GetMember84(), height);
    panel.LockRedraw(FALSE);
    // The last unlock brings the count to 0 and lays out once for everything added in between.
    EXPECT_GT(panel.GetMember84(), height);
    // An unlock without a lock only counts down: the count goes below 0 and
    // nothing is laid out, so a spacing set meanwhile has not moved anything.
    const int laidOut = panel.GetMember84();
    panel.SetGroupSpacing(40);
    panel.LockRedraw(FALSE);
    EXPECT_EQ(panel.GetLockCount(), -1);
    EXPECT_EQ(panel.GetMember84(), laidOut);
    // Brings the count from -1 back to 0, so that it is balanced again before the explicit layout.
    panel.LockRedraw(TRUE);
    EXPECT_EQ(panel.GetLockCount(), 0);
    panel.Reposition(FALSE);
    EXPECT_GT(panel.GetMember84(), laidOut);
}

TEST_F(GroupsPanel, ScrollingKeepsToTheContent)
{
    for (int i = 0; i < 60; i++)
        groups[2]->AddTextItem(L"line");
    // Adding the lines updates the layout, so the scroll bar is there without a call to
    // Reposition.
    ASSERT_TRUE(panel.IsScrollBarVisible());
    panel.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    // One line step is 6 pixels.
    EXPECT_EQ(panel.GetScrollOffset(), 6);
    // From 4, a step up of 6 would lead to -2; the offset stops at 0.
    panel.SetScrollOffset(4);
    panel.SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(panel.GetScrollOffset(), 0);
    CRect client;
    panel.GetClientRect(client);
    // The rectangle is 50 pixels taller than the client and cannot fit whole, so its top edge is
    // brought to the top of the view, at 300.
    panel.EnsureRectVisible(CRect(0, 300, 10, 300 + client.Height() + 50));
    EXPECT_EQ(panel.GetScrollOffset(), 300);
    panel.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(240)), 0);
    EXPECT_EQ(panel.GetScrollOffset(), 290);  // 10 pixels per message whatever the delta
}

TEST_F(GroupsPanel, AScrollButtonScrollsAtOnceAndStopsWhenReleased)
{
    // The panel shows one group at a time; its items scroll by the buttons.
    panel.SetAnimation(0);
    // Fills the open group with more lines than the panel can show, which is what enables the down
    // button.
    OpenLongFirstGroup();
    ASSERT_EQ(panel.GetActiveGroup(), groups[0]);
    CTKPTaskPanelScrollButton* down = panel.GetScrollButton(FALSE);
    ASSERT_TRUE(down->bEnabled);
    EXPECT_FALSE(panel.GetScrollButton(TRUE)->bEnabled) << "at the top";
    const int first = groups[0]->GetFirstVisibleIndex();
    // The press runs a message loop of its own that ends on the release. Posting the release
    // beforehand puts it in the queue, or the SendMessage below would not return.
    const CPoint at = down->rcButton.CenterPoint();
    // The release is already waiting when the button goes down: one step, then the loop ends.
    panel.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    EXPECT_GT(groups[0]->GetFirstVisibleIndex(), first);
    EXPECT_FALSE(down->bPressed);
    EXPECT_NE(::GetCapture(), panel.GetSafeHwnd());
    // Escape ends a held button too; the up button brings the items back.
    panel.UpdateScrollButtons();
    // The view has moved down one step, so there is now something above it to scroll back to.
    CTKPTaskPanelScrollButton* up = panel.GetScrollButton(TRUE);
    ASSERT_TRUE(up->bEnabled);
    const CPoint upAt = up->rcButton.CenterPoint();
    panel.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    panel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(upAt.x, upAt.y));
    // One step up undoes the one step down; Escape ends the loop but does not take the step back.
    EXPECT_EQ(groups[0]->GetFirstVisibleIndex(), first);
    EXPECT_FALSE(up->bPressed);
    EXPECT_NE(::GetCapture(), panel.GetSafeHwnd());
}

TEST_F(GroupsPanel, ScrollingUpPastAHiddenFirstItemReachesTheTop)
{
    groups[0]->GetAt(0)->SetVisible(FALSE);
    OpenLongFirstGroup();
    CTKPTaskPanelScrollButton* up = panel.GetScrollButton(TRUE);
    // Moves down one step first, so that there is a way back up to test.
    groups[0]->ScrollItems(1);
    ASSERT_TRUE(up->bEnabled);
    // Back up: the only item above is hidden, so the view is at the top and
    // the up button gives up; further down, the last item keeps its place.
    groups[0]->ScrollItems(-1);
    // Index 0 is the hidden item itself: the view goes right to the top instead of stopping at the
    // first item that can be seen.
    EXPECT_EQ(groups[0]->GetFirstVisibleIndex(), 0);
    EXPECT_FALSE(up->bEnabled);
    const int last = groups[0]->GetItemCount() - 1;
    // Starts at the last item, where a further step down has nothing to move to.
    groups[0]->SetFirstVisibleIndex(last, TRUE);
    groups[0]->ScrollItems(1);
    EXPECT_EQ(groups[0]->GetFirstVisibleIndex(), last);
}

TEST_F(GroupsPanel, ScrollButtonsOnCaptionsShortenThoseCaptions)
{
    // The toolbox look puts the scroll buttons on the captions: the caption
    // ends a group spacing before its button, and the gap shows the panel.
    panel.SetTheme(7);
    OpenLongFirstGroup();
    CTKPTaskPanelPaintManager* pm = panel.GetPaintManager();
    ASSERT_TRUE(pm->m_bCaptionScrollButtons);
    const int spacing = pm->GetGroupSpacing(&panel);
    // The two buttons sit on different groups: the one that scrolls up on the open group, the one
    // that scrolls down on the group after it.
    struct Case {
        const char* name;
        CTKPTaskPanelScrollButton* button;
        CTKPTaskPanelGroup* group;
    } cases[] = {{"up on the active group", panel.GetScrollButton(TRUE), groups[0]},
                 {"down on the next group", panel.GetScrollButton(FALSE), groups[1]}};
    DibCanvas canvas(300, 400, RGB(1, 2, 3));
    CDC dc;
    dc.Attach(canvas.Dc());
    panel.OnDraw(&dc);
    dc.Detach();
    // The background colour is taken from the painter, so a matching pixel means that neither the
    // caption nor the button covers it.
    const COLORREF background = pm->m_grcBackground.m_clrFirst;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.button->pCaptionGroup, c.group);
        const CRect button = c.button->rcButton;
        const CRect caption = c.group->GetItemRect();
        // The right edge is exclusive: caption.right - 1 is the caption's last pixel and
        // caption.right the first one of the gap.
        EXPECT_EQ(caption.right, button.left - spacing - 1);
        const int y = (caption.top + caption.bottom) / 2;
        EXPECT_NE(canvas.Pixel(caption.right - 1, y), background) << "the caption is drawn up to its end";
        EXPECT_EQ(canvas.Pixel(caption.right, y), background) << "the gap before the button";
    }
}

TEST_F(GroupsPanel, CaptionScrollButtonsEndAtTheirOwnGroupsRightMargin)
{
    // The up button sits on the active group's caption and the down button on
    // the next group's; each ends where its own group's right margin begins.
    panel.SetTheme(7);
    CTKPTaskPanelPaintManager* pm = panel.GetPaintManager();
    // Starts from the painter's own margins and changes just the right side, so the rest of the
    // layout stays as it was.
    CRect first = pm->GetGroupOuterMargins(groups[0]), second = pm->GetGroupOuterMargins(groups[1]);
    // The two margins differ, so a button placed by the other group's margin would be 18 pixels
    // off.
    first.right = 3;
    second.right = 21;
    groups[0]->m_rcMarginsOuter = first;
    groups[1]->m_rcMarginsOuter = second;
    OpenLongFirstGroup();
    ASSERT_TRUE(pm->m_bCaptionScrollButtons);
    CRect client;
    panel.GetClientRect(client);
    const int panelRight = client.right - pm->GetControlMargins(&panel).right;
    struct Case {
        const char* name;
        CTKPTaskPanelScrollButton* button;
        CTKPTaskPanelGroup* group;
        int marginRight;
    } cases[] = {{"up on the active group", panel.GetScrollButton(TRUE), groups[0], 3},
                 {"down on the next group", panel.GetScrollButton(FALSE), groups[1], 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.button->pCaptionGroup, c.group);
        const CRect caption = c.group->GetCaptionRect();
        const int right = panelRight - c.marginRight;
        // The button is a square: as wide as the caption is high, with the same top and bottom.
        EXPECT_EQ(c.button->rcButton, CRect(right - caption.Height(), caption.top, right, caption.bottom));
    }
}

TEST_F(GroupsPanel, MultiColumnGroupsFillRowsOfTheColumnWidth)
{
    // As many columns of the stated width as fit, row after row; a width of
    // 0 leaves one column, each item below the one before.
    std::vector<CTKPTaskPanelGroupItem*> items;
    for (int i = 0; i < 3; i++) {
        items.push_back(groups[2]->AddTextItem(L""));
        items.back()->m_szItemSize = CSize(30, 20);
    }
    CTKPTaskPanelPaintManager* pm = panel.GetPaintManager();
    // The two origins are built differently: x counts the panel's left margin as well as the
    // group's inner one, y just the group's inner margin.
    const int x = pm->GetControlMargins(&panel).left + pm->GetGroupInnerMargins(groups[2]).left;
    const int y = pm->GetGroupInnerMargins(groups[2]).top;
    struct Case {
        // At width 100 two columns fit into the 300-pixel panel, so the third item starts a new
        // row 20 lower. Columns are 100 apart, though the items keep their own width of 30.
        int width;
        std::vector<CPoint> corners;
    } cases[] = {{100, {{x, y}, {x + 100, y}, {x, y + 20}}}, {0, {{x, y}, {x, y + 20}, {x, y + 40}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        panel.SetMultiColumn(TRUE, c.width);
        panel.Reposition(FALSE);
        for (size_t i = 0; i < items.size(); i++)
            EXPECT_EQ(items[i]->GetItemRectInGroup(), CRect(c.corners[i], CSize(30, 20))) << "item " << i;
    }
}

TEST_F(GroupsPanel, TabIntoThePanelFocusesItsFirstGroup)
{
    // A button before the panel in the host's tab order, and one after it.
    CButton before, after;
    before.Create(L"before", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(310, 0, 390, 20), host.Wnd(), 2);
    after.Create(L"after", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(310, 30, 390, 50), host.Wnd(), 3);
    // The fixture creates its panel without a tab stop. Tab order follows the z-order of siblings,
    // so raising the first button to the top puts it ahead of the panel.
    panel.ModifyStyle(0, WS_TABSTOP);
    ::SetWindowPos(before.GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // From a window that is not the stop before it, the focus brings no item.
    after.SetFocus();
    panel.SetFocus();
    ASSERT_EQ(::GetFocus(), panel.GetSafeHwnd());
    EXPECT_EQ(panel.GetFocusedItem(), nullptr);
    // No Tab key is sent: the panel judges by the window that gives up the focus, here the tab
    // stop right before it.
    before.SetFocus();
    panel.SetFocus();
    EXPECT_EQ(panel.GetFocusedItem(), groups[0]) << "Tab from the stop before it";
    EXPECT_TRUE(panel.IsDrawFocusRect());
}

TEST(TaskPanelThemes, CodesSelectTheirLooks)
{
    PanelHost host;
    CTKPTaskPanel panel;
    struct Case {
        int code;
        const std::type_info& type;
    } cases[] = {
        {0, typeid(CTKPTaskPanelPaintManager)}, {1, typeid(CTKPTaskPanelTaskPaneTheme)},
        {2, typeid(CTKPTaskPanelExplorerTheme)}, {3, typeid(CTKPTaskPanelFramedTheme)},
        {4, typeid(CTKPTaskPanelListTheme)},     {5, typeid(CTKPTaskPanelListXPTheme)},
        {99, typeid(CTKPTaskPanelExplorerTheme)},
    };
    for (const Case& c : cases) {
        // One panel goes through the codes in turn, so each SetTheme also has to replace the
        // painter left by the one before.
        panel.SetTheme(c.code);
        EXPECT_EQ(typeid(*panel.GetPaintManager()), c.type) << c.code;
        // The stated code is kept even when it is unknown: 99 gets the Explorer look but is still
        // reported as 99.
        EXPECT_EQ(panel.GetCurrentTheme(), c.code);
    }
}

TEST(TaskPanelItems, CollectionsMoveAndFindVisibleItems)
{
    // The group stands alone without a panel, so the collection's work is tested free of layout
    // and window.
    CTKPTaskPanelGroup* group = new CTKPTaskPanelGroup;
    CTKPTaskPanelGroupItem* items[3];
    for (auto& item : items) {
        item = new CTKPTaskPanelGroupItem;
        group->GetItems()->Add(item, 0);
    }
    // The target is the place after the move: 0, 1, 2 becomes 1, 2, 0.
    group->GetItems()->Move(items[0], 2);
    EXPECT_EQ(group->GetAt(0), items[1]);
    EXPECT_EQ(group->GetAt(1), items[2]);
    EXPECT_EQ(group->GetAt(2), items[0]);
    // Moving an item to the place it already has changes nothing.
    group->GetItems()->Move(items[0], 2);
    EXPECT_EQ(group->GetAt(2), items[0]);
    for (auto& item : items)
        item->SetVisible(FALSE);
    // The walk starts at 3, one past the end, and goes backwards; -1 means that no visible item
    // was found.
    EXPECT_EQ(group->GetItems()->GetNextVisibleIndex(3, -1), -1);
    items[1]->SetVisible(TRUE);
    // items[1] stands at index 0 since the move above, so the backward walk passes 2 and 1 and
    // ends there.
    EXPECT_EQ(group->GetItems()->GetNextVisibleIndex(3, -1), 0);
    EXPECT_EQ(items[1]->GetIndex(), 0);
    // A step of 0 stays where it is: a visible item there is the answer, a
    // place outside the collection none, and an invisible item ends the walk
    // with none as well rather than never.
    EXPECT_EQ(group->GetItems()->GetNextVisibleIndex(0, 0), 0);
    EXPECT_EQ(group->GetItems()->GetNextVisibleIndex(-1, 0), -1);
    EXPECT_EQ(group->GetItems()->GetNextVisibleIndex(3, 0), -1);
    EXPECT_EQ(group->GetItems()->GetNextVisibleIndex(1, 0), -1);
    group->GetItems()->RemoveAt(7);  // out of range: nothing
    EXPECT_EQ(group->GetItemCount(), 3);
    // Only the group is released: it took over the items' references when they were added.
    group->InternalRelease();
}

TEST(TaskPanelItems, DragFlagsAreInherited)
{
    PanelHost host;
    CTKPTaskPanel panel;
    CTKPTaskPanelGroup* group = panel.AddGroup(0, -1);
    CTKPTaskPanelGroupItem* item = group->AddTextItem(L"x");
    EXPECT_EQ(item->GetAllowDrag(), 0);  // the panel's default 0
    panel.AllowDrag(1);
    // The item has no flags of its own, so it asks its group and then the panel, whose setting of
    // 1 reads back as 0xCC.
    EXPECT_EQ(item->GetAllowDrag(), 0xCC);
    group->SetAllowDrag(0x22);
    // The group's own value is nearer to the item than the panel's and comes first.
    EXPECT_EQ(item->GetAllowDrag(), 0x22);
    item->SetAllowDrag(0);
    // A 0 set on the item itself counts as a value, so the group's flags no longer reach it.
    EXPECT_EQ(item->GetAllowDrag(), 0);
}

TEST(TaskPanelPaintManager, MarginsColoursAndArithmetic)
{
    PanelHost host;
    CTKPTaskPanel panel;
    panel.SetTheme(0);
    CTKPTaskPanelGroup* group = panel.AddGroup(0, -1);
    group->m_rcMarginsInner.left = 4;
    // Only the left side was set; the other three still come from the painter's defaults.
    EXPECT_EQ(panel.GetPaintManager()->GetGroupInnerMargins(group), CRect(4, 8, 11, 8));
    // The last argument weighs the first colour: 255 gives it pure, 0 gives the second one pure.
    EXPECT_EQ(CTKPTaskPanelPaintManager::MixColors(RGB(255, 0, 0), RGB(0, 0, 255), 255), RGB(255, 0, 0));
    EXPECT_EQ(CTKPTaskPanelPaintManager::MixColors(RGB(255, 0, 0), RGB(0, 0, 255), 0), RGB(0, 0, 255));
    double h, s, l;
    // Black and white have no hue or saturation, so they test the edge of the conversion there and
    // back.
    for (COLORREF c : {RGB(10, 200, 30), RGB(255, 128, 0), RGB(90, 90, 200), RGB(0, 0, 0), RGB(255, 255, 255)}) {
        CTKPTaskPanelPaintManager::RGBtoHSL(c, h, s, l);
        COLORREF back = CTKPTaskPanelPaintManager::HSLtoRGB(h, s, l);
        EXPECT_TRUE(uitest::ColorNear(back, c, 1)) << uitest::DescribeColor(c) << " " << uitest::DescribeColor(back);
    }
    // The caption button needs 26 pixels.
    EXPECT_EQ(panel.GetPaintManager()->GetCaptionButtonWidth(group, CRect(0, 0, 25, 20)), 0);
    // The button gets its full 23 pixels or none; one pixel below the limit the caption keeps its
    // whole width.
    EXPECT_EQ(panel.GetPaintManager()->GetCaptionButtonWidth(group, CRect(0, 0, 26, 20)), 23);
}

}  // namespace
