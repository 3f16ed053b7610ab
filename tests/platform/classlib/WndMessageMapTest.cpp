// Window messages through message maps: cracking into handler arguments,
// registered messages, command and notify routing from controls, and
// reflection of notifications to the control they are about.
#include "TestWindows.h"
#include "classlib/Afx.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests send messages to a parent window and check which handlers ran, from a shared text log,
// and which result came back to the sender. Click and notify messages about a control are offered
// to the control's own reflect entries first, and its answer decides whether the parent's entries
// are searched. Owner draw goes the other way round: a parent with a draw entry keeps the message,
// otherwise the control gets it. The Windows struct builds the parent, a child with an object and
// a bare control, then clears the log, so each test starts from the same state.
const UINT ID_CHILD = 41;
const UINT ID_OTHER = 42;
const UINT ID_MENU_CMD = 900;
const UINT ID_MENU_DISABLED = 901;

std::vector<std::string> g_log;
// The system hands out this number at run time, so the map entry has to name the variable and not
// a constant.
UINT g_registered = RegisterWindowMessageW(L"GwClasslibTestRegistered");

HWND MakeWindow(CWnd* wnd, HWND parent, UINT id)
{
    return GwTestWindow(wnd, parent, id);
}

class CChild : public CWnd {
public:
    // TRUE ends the click at the child, while FALSE lets the parent's handler run after it.
    BOOL m_eatClick = TRUE;
    BOOL m_eatNotify = TRUE;
    BOOL OnClickedReflect()
    {
        g_log.push_back("child clicked");
        return m_eatClick;
    }
    // Writes its result even when it declines. A parent handler that runs afterwards overwrites
    // the 11 with its 22, so the final result tells who had the last word.
    BOOL OnNotifyReflect(NMHDR* header, LRESULT* result)
    {
        // Notification codes are negative numbers kept in an unsigned field. The cast makes
        // NM_CLICK print as -2.
        g_log.push_back("child notify " + std::to_string(static_cast<int>(header->code)));
        *result = 11;
        return m_eatNotify;
    }
    void DrawItem(LPDRAWITEMSTRUCT draw) { g_log.push_back("child draw " + std::to_string(draw->itemID)); }
    // Never returns 0: equal items count as "after". The test's 1 and 2 give -1.
    int CompareItem(LPCOMPAREITEMSTRUCT compare)
    {
        return compare->itemData1 < compare->itemData2 ? -1 : 1;
    }
    void HScroll(UINT code, UINT pos) { g_log.push_back("child hscroll " + std::to_string(code) + "," + std::to_string(pos)); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CChild, CWnd)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClickedReflect)
    ON_NOTIFY_REFLECT_EX(NM_CLICK, OnNotifyReflect)
    ON_WM_DRAWITEM_REFLECT()
    ON_WM_COMPAREITEM_REFLECT()
    ON_WM_HSCROLL_REFLECT()
END_MESSAGE_MAP()

class CParent : public CWnd {
public:
    bool m_handleDrawItem = false;
    void OnClicked() { g_log.push_back("parent clicked"); }
    // Serves both control ids of the range, so the id argument is the only way to tell the
    // controls apart.
    void OnClickRange(UINT id, NMHDR* header, LRESULT* result)
    {
        g_log.push_back("parent notify " + std::to_string(id) + " " + std::to_string(static_cast<int>(header->code)));
        *result = 22;
    }
    // Returns FALSE to decline. The test uses this to see whether the search goes on to
    // OnDblClkFallback.
    BOOL OnDblClk(UINT id, NMHDR*, LRESULT*)
    {
        g_log.push_back("parent dblclk ex " + std::to_string(id));
        return FALSE;
    }
    void OnDblClkFallback(NMHDR*, LRESULT*) { g_log.push_back("parent dblclk fallback"); }
    void OnMenuCommand() { g_log.push_back("parent menu"); }
    void OnMenuDisabled() { g_log.push_back("parent disabled command ran"); }
    // Runs before a menu command of this id is carried out. Disabling it here keeps OnMenuDisabled
    // from running.
    void OnUpdateMenuDisabled(CCmdUI* ui) { ui->Enable(FALSE); }
    // Mixes both parameters into one number, so a lost or swapped one changes the result: 3 and 4
    // give 304.
    LRESULT OnRegistered(WPARAM w, LPARAM l) { return static_cast<LRESULT>(w * 100 + l); }
    LRESULT OnPlain(WPARAM w, LPARAM) { return static_cast<LRESULT>(w + 1); }
    void OnSize(UINT type, int cx, int cy)
    {
        g_log.push_back("size " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    void OnMove(int x, int y) { g_log.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
    void OnKeyDown(UINT ch, UINT repeat, UINT flags)
    {
        g_log.push_back("key " + std::to_string(ch) + " " + std::to_string(repeat) + " " + std::to_string(flags));
    }
    void OnMenuSelect(UINT item, UINT flags, HMENU) { g_log.push_back("menusel " + std::to_string(item) + " " + std::to_string(flags)); }
    UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
    // CParent's own map has no entry for this handler. Only the map of CDrawingParent connects it,
    // and that is the whole difference between the two parents.
    void OnDrawItem(int id, LPDRAWITEMSTRUCT) { g_log.push_back("parent draw " + std::to_string(id)); }
    DECLARE_MESSAGE_MAP()
};

// The same as CParent but handling owner draw itself.
class CDrawingParent : public CParent {
public:
    DECLARE_MESSAGE_MAP()
};

// Order matters for NM_DBLCLK: two entries match the same code and id, and the declining one
// stands first.
BEGIN_MESSAGE_MAP(CParent, CWnd)
    ON_BN_CLICKED(ID_CHILD, OnClicked)
    ON_NOTIFY_RANGE(NM_CLICK, ID_CHILD, ID_OTHER, OnClickRange)
    ON_NOTIFY_EX(NM_DBLCLK, ID_CHILD, OnDblClk)
    ON_NOTIFY(NM_DBLCLK, ID_CHILD, OnDblClkFallback)
    ON_COMMAND(ID_MENU_CMD, OnMenuCommand)
    ON_COMMAND(ID_MENU_DISABLED, OnMenuDisabled)
    ON_UPDATE_COMMAND_UI(ID_MENU_DISABLED, OnUpdateMenuDisabled)
    ON_REGISTERED_MESSAGE(g_registered, OnRegistered)
    ON_MESSAGE(WM_APP + 3, OnPlain)
    ON_WM_SIZE()
    ON_WM_MOVE()
    ON_WM_KEYDOWN()
    ON_WM_MENUSELECT()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDrawingParent, CParent)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

template <class ParentClass>
struct Windows {
    ParentClass parent;
    CChild child;
    HWND other = nullptr;
    // The parent comes first because the other two windows need its handle. The log is cleared
    // last, since creating windows can send size and move messages that CParent logs.
    Windows()
    {
        MakeWindow(&parent, nullptr, 0);
        MakeWindow(&child, parent.m_hWnd, ID_CHILD);
        other = MakeWindow(nullptr, parent.m_hWnd, ID_OTHER);  // a control with no object
        g_log.clear();
    }
    // Takes the child and the bare control down with the parent. The members are still alive while
    // this body runs, so their handlers can be called safely during it.
    ~Windows() { parent.DestroyWindow(); }
    // Sends 0 both as wParam and as idFrom, so the ids 41 and 42 seen in the log must have been
    // looked up from the window handle.
    LRESULT Notify(HWND from, int code)
    {
        NMHDR header{ from, 0, static_cast<UINT>(code) };  // idFrom is not what counts
        return parent.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
    }
};

TEST(WndMessageMap, CracksWindowMessagesIntoHandlerArguments)
{
    Windows<CParent> w;
    w.parent.SendMessage(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(640, 480));
    w.parent.SendMessage(WM_MOVE, 0, MAKELPARAM(-5, 7));
    // The low word 3 is the repeat count and the high word 0x1E the flags, logged as 30. The key
    // 'A' is 65.
    w.parent.SendMessage(WM_KEYDOWN, 'A', MAKELPARAM(3, 0x1E));
    w.parent.SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_MENU_CMD, MF_HILITE), 0);
    std::vector<std::string> expected = { "size 2 640x480", "move -5,7", "key 65 3 30",
                                          "menusel 900 " + std::to_string(MF_HILITE) };
    EXPECT_EQ(expected, g_log);
    EXPECT_EQ(DLGC_WANTALLKEYS, w.parent.SendMessage(WM_GETDLGCODE));
    EXPECT_EQ(304, w.parent.SendMessage(g_registered, 3, 4));
    EXPECT_EQ(9, w.parent.SendMessage(WM_APP + 3, 8));
    EXPECT_EQ(0, w.parent.SendMessage(WM_APP + 4, 8));  // unmapped: default procedure
}

struct ClickCase {
    BOOL childEats;
    std::vector<std::string> log;
};

TEST(WndMessageMap, ControlNotificationsAreReflectedBeforeTheParentHandlesThem)
{
    const ClickCase cases[] = {
        { TRUE, { "child clicked" } },
        { FALSE, { "child clicked", "parent clicked" } },
    };
    for (const auto& c : cases) {
        Windows<CParent> w;
        w.child.m_eatClick = c.childEats;
        // The window handle in lParam marks this as coming from a control. With 0 there it would
        // count as a menu command.
        w.parent.SendMessage(WM_COMMAND, MAKEWPARAM(ID_CHILD, BN_CLICKED), reinterpret_cast<LPARAM>(w.child.m_hWnd));
        EXPECT_EQ(c.log, g_log);
    }
}

TEST(WndMessageMap, NotificationsGoByTheControlsOwnId)
{
    Windows<CParent> w;
    w.child.m_eatNotify = FALSE;
    // The child logs first and sets 11, then declines, and the parent's range handler replaces the
    // result with 22.
    EXPECT_EQ(22, w.Notify(w.child.m_hWnd, NM_CLICK));
    // This control has no object to reflect to, so the log shows the parent's line alone.
    EXPECT_EQ(22, w.Notify(w.other, NM_CLICK));
    std::vector<std::string> expected = { "child notify -2", "parent notify 41 -2", "parent notify 42 -2" };
    EXPECT_EQ(expected, g_log);

    g_log.clear();
    w.child.m_eatNotify = TRUE;
    EXPECT_EQ(11, w.Notify(w.child.m_hWnd, NM_CLICK));
    EXPECT_EQ(std::vector<std::string>{ "child notify -2" }, g_log);

    // An _EX handler that declines ends the search: the later entry for the
    // same notification does not run either.
    g_log.clear();
    // The child has no entry for a double click, so the parent's map is searched at once.
    w.Notify(w.child.m_hWnd, NM_DBLCLK);
    EXPECT_EQ(std::vector<std::string>{ "parent dblclk ex 41" }, g_log);
}

TEST(WndMessageMap, NotificationsAreHeldBackWhileLockedOut)
{
    Windows<CParent> w;
    w.child.m_eatClick = FALSE;
    // While the parent is named here, neither the reflection to the child nor the parent's own
    // handlers may run.
    AfxGetThreadState()->m_hLockoutNotifyWindow = w.parent.m_hWnd;
    w.parent.SendMessage(WM_COMMAND, MAKEWPARAM(ID_CHILD, BN_CLICKED), reinterpret_cast<LPARAM>(w.child.m_hWnd));
    w.Notify(w.other, NM_CLICK);
    // The thread state outlives this test, so a handle left here would still be set for later
    // ones.
    AfxGetThreadState()->m_hLockoutNotifyWindow = nullptr;
    EXPECT_TRUE(g_log.empty());
}

TEST(WndMessageMap, MenuCommandsAreCheckedAgainstTheirUpdateHandler)
{
    Windows<CParent> w;
    w.parent.SendMessage(WM_COMMAND, MAKEWPARAM(ID_MENU_CMD, 0), 0);
    // A handler for this command exists and would log a line. That the line is absent shows that
    // the update handler was asked first.
    w.parent.SendMessage(WM_COMMAND, MAKEWPARAM(ID_MENU_DISABLED, 0), 0);
    EXPECT_EQ(std::vector<std::string>{ "parent menu" }, g_log);
}

TEST(WndMessageMap, OwnerDrawGoesToTheControlUnlessTheParentDrawsIt)
{
    {
        Windows<CParent> w;
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_BUTTON;
        draw.CtlID = ID_CHILD;
        draw.itemID = 5;
        draw.hwndItem = w.child.m_hWnd;
        // CParent has no entry for owner draw, so the message goes on to the control named in
        // hwndItem.
        w.parent.SendMessage(WM_DRAWITEM, ID_CHILD, reinterpret_cast<LPARAM>(&draw));
        EXPECT_EQ(std::vector<std::string>{ "child draw 5" }, g_log);

        COMPAREITEMSTRUCT compare{};
        compare.CtlType = ODT_LISTBOX;
        compare.hwndItem = w.child.m_hWnd;
        compare.itemData1 = 1;
        compare.itemData2 = 2;
        // The child's return value must reach the sender of the message unchanged.
        EXPECT_EQ(-1, w.parent.SendMessage(WM_COMPAREITEM, ID_CHILD, reinterpret_cast<LPARAM>(&compare)));

        g_log.clear();
        // SB_THUMBTRACK is 5, so code and position are logged as "5,33".
        w.parent.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 33), reinterpret_cast<LPARAM>(w.child.m_hWnd));
        EXPECT_EQ(std::vector<std::string>{ "child hscroll 5,33" }, g_log);
    }
    {
        Windows<CDrawingParent> w;
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_BUTTON;
        draw.hwndItem = w.child.m_hWnd;
        // The child could draw too, but the parent's entry wins. The logged 41 comes from wParam,
        // as CtlID is left at zero here.
        w.parent.SendMessage(WM_DRAWITEM, ID_CHILD, reinterpret_cast<LPARAM>(&draw));
        EXPECT_EQ(std::vector<std::string>{ "parent draw 41" }, g_log);
    }
}

}  // namespace
