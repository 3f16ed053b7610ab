// Message-map handlers that take points, device contexts, windows and
// menus, and the reflection of WM_CTLCOLOR to the control it is about.
#include "TestWindows.h"
#include "classlib/Afx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test sends raw window messages to a window whose message map turns them into handler calls.
// The handlers append one line of text per call to this shared log, and the test compares the
// whole log at the end, so a lost, repeated, reordered or badly unpacked message shows up as a
// difference. The log outlives the single test, so it is cleared after the windows are made and
// before the first message that counts. The colour test adds a child control and also checks the
// brush that comes back to the sender.
std::vector<std::string> g_seen;

HWND PlainWindow(CWnd* wnd, HWND parent, UINT id)
{
    return GwTestWindow(wnd, parent, id);
}

// Prints signed decimals, so a coordinate that lost its sign on the way would show as 65533
// instead of -3.
std::string Point(CPoint p)
{
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

class CColoured : public CWnd {
public:
    // Null means the control declines to colour itself, and the default handling supplies the
    // brush.
    HBRUSH m_brush = nullptr;
    // Answers the reflected colour message. The text colour is set only together with a brush,
    // which lets the test recognise this handler's work on the very DC that the message carried.
    HBRUSH CtlColor(CDC* dc, UINT kind)
    {
        g_seen.push_back("child ctlcolor " + std::to_string(kind));
        if (m_brush)
            dc->SetTextColor(RGB(1, 2, 3));
        return m_brush;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CColoured, CWnd)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CArgs : public CWnd {
public:
    HBRUSH m_parentBrush = nullptr;
    // Chooses who answers WM_CTLCOLOR. When true, OnCtlColor returns without calling the base
    // class, so the control is never asked.
    bool m_colourItself = false;
    void OnLButtonDown(UINT flags, CPoint p) { g_seen.push_back("ldown " + std::to_string(flags) + " " + Point(p)); }
    void OnMouseMove(UINT, CPoint p) { g_seen.push_back("move " + Point(p)); }
    BOOL OnMouseWheel(UINT, short delta, CPoint p)
    {
        g_seen.push_back("wheel " + std::to_string(delta) + " " + Point(p));
        return TRUE;
    }
    // Compares window handles rather than object addresses, so the answer does not depend on which
    // CWnd object stands for the window. A null window is logged as "other" too.
    void OnContextMenu(CWnd* wnd, CPoint p)
    {
        g_seen.push_back(std::string("context ") + (wnd && wnd->m_hWnd == m_hWnd ? "self " : "other ") + Point(p));
    }
    void OnSetFocus(CWnd* old) { g_seen.push_back(std::string("focus from ") + (old ? "a window" : "none")); }
    BOOL OnEraseBkgnd(CDC* dc)
    {
        // A CDC object without a device context handle counts as "no dc", so the log proves that
        // the handle arrived and not just an object.
        g_seen.push_back(std::string("erase ") + (dc && dc->GetSafeHdc() ? "dc" : "no dc"));
        return TRUE;
    }
    LRESULT OnNcHitTest(CPoint p)
    {
        g_seen.push_back("hit " + Point(p));
        return HTCAPTION;
    }
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu)
    {
        // The index and the system-menu flag come from the low and high word of one lParam, and
        // logging both shows that they were not swapped.
        g_seen.push_back(std::string("popup ") + (popup && popup->m_hMenu ? "menu " : "none ") + std::to_string(index) +
                         (sysMenu ? " sys" : ""));
    }
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind)
    {
        if (m_colourItself) {
            g_seen.push_back("parent ctlcolor " + std::to_string(kind));
            return m_parentBrush;
        }
        return CWnd::OnCtlColor(dc, wnd, kind);  // offers it to the control
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CArgs, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEWHEEL()
    ON_WM_CONTEXTMENU()
    ON_WM_SETFOCUS()
    ON_WM_ERASEBKGND()
    ON_WM_NCHITTEST()
    ON_WM_INITMENUPOPUP()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST(WndMessageArgs, PointsWindowsDcsAndMenusReachTheHandlers)
{
    CArgs wnd;
    PlainWindow(&wnd, nullptr, 0);
    // Creating the window can already run mapped handlers, and their lines must not be counted.
    g_seen.clear();
    // The low word holds -3 as 0xFFFD and has to be sign-extended on the way out. The handler must
    // see -3,5.
    wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-3, 5));
    // The high word 0xFFFF must be read as -1, while 70 in the low word stays as it is.
    wnd.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(70, 0xFFFF));
    // The wheel delta travels in the high word of wParam, where -120 is stored as 0xFF88. Read
    // back as a short it is -120 again.
    wnd.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -120), MAKELPARAM(10, 20));
    wnd.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(wnd.m_hWnd), MAKELPARAM(-1, -1));
    HWND stranger = PlainWindow(nullptr, nullptr, 0);  // a window with no object of ours
    wnd.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(stranger), MAKELPARAM(4, 4));
    // The handler must get a CWnd even for a handle that has no object of its own, hence "focus
    // from a window". The zero handle sent next must arrive as a null pointer.
    wnd.SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(stranger), 0);
    wnd.SendMessage(WM_SETFOCUS, 0, 0);
    HDC screen = GetDC(nullptr);
    // The handler's own return value has to come back through SendMessage as the message result.
    EXPECT_EQ(TRUE, wnd.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(screen), 0));
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(HTCAPTION, wnd.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(200, 300)));
    HMENU popup = CreatePopupMenu();
    // Low word 2 is the popup's index and high word TRUE marks the system menu, which gives "popup
    // menu 2 sys".
    wnd.SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(2, TRUE));
    const std::vector<std::string> expected = {
        "ldown " + std::to_string(MK_LBUTTON | MK_SHIFT) + " -3,5",
        "move 70,-1",
        "wheel -120 10,20",
        "context self -1,-1",
        "context other 4,4",
        "focus from a window",
        "focus from none",
        "erase dc",
        "hit 200,300",
        "popup menu 2 sys",
    };
    EXPECT_EQ(expected, g_seen);
    // The menu stays the caller's.
    EXPECT_TRUE(IsMenu(popup));
    // The popup was never attached to a window, so no window will destroy it.
    DestroyMenu(popup);
    // This window has no parent whose destruction would take it along.
    DestroyWindow(stranger);
    wnd.DestroyWindow();
}

class CMoreArgs : public CWnd {
public:
    // The message carries the window losing activation in wParam and the one gaining it in lParam.
    // The flag is true when the receiver is the one gaining it.
    void OnMDIActivate(BOOL activate, CWnd* on, CWnd* off)
    {
        g_seen.push_back(std::string("mdi ") + (activate ? "on" : "off") + (on && on->m_hWnd == m_hWnd ? " self" : "") +
                         (off && off->m_hWnd == m_hWnd ? " was self" : ""));
    }
    void OnXButtonDown(UINT flags, UINT button, CPoint p)
    {
        g_seen.push_back("x " + std::to_string(flags) + " " + std::to_string(button) + " " + Point(p));
    }
    void OnUnInitMenuPopup(CMenu* menu, UINT) { g_seen.push_back(menu && menu->m_hMenu ? "uninit menu" : "uninit none"); }
    void OnUpdateUIState(UINT action, UINT elements)
    {
        g_seen.push_back("uistate " + std::to_string(action) + " " + std::to_string(elements));
    }
    LRESULT OnPrintClient(CDC* dc, UINT flags)
    {
        g_seen.push_back(std::string("printclient ") + (dc ? "dc " : "none ") + std::to_string(flags));
        return 7;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMoreArgs, CWnd)
    ON_WM_MDIACTIVATE()
    ON_WM_XBUTTONDOWN()
    ON_WM_UNINITMENUPOPUP()
    ON_WM_UPDATEUISTATE()
    ON_WM_PRINTCLIENT()
END_MESSAGE_MAP()

TEST(WndMessageArgs, ActivationExtraButtonsMenusAndUiStates)
{
    CMoreArgs wnd;
    PlainWindow(&wnd, nullptr, 0);
    HWND other = PlainWindow(nullptr, nullptr, 0);
    g_seen.clear();
    wnd.SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(other), reinterpret_cast<LPARAM>(wnd.m_hWnd));
    wnd.SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(wnd.m_hWnd), reinterpret_cast<LPARAM>(other));
    // The low word is the key state and the high word the button, so this logs "x 64 2 -4,9". The
    // handler returns nothing, so the TRUE that the sender expects has to come from the message
    // map.
    EXPECT_EQ(TRUE, wnd.SendMessage(WM_XBUTTONDOWN, MAKEWPARAM(MK_XBUTTON2, XBUTTON2), MAKELPARAM(-4, 9)));
    HMENU popup = CreatePopupMenu();
    wnd.SendMessage(WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    // The action is in the low word and the elements are in the high word: 2 and 1 here, logged as
    // "uistate 2 1".
    wnd.SendMessage(WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(7, wnd.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(screen), PRF_CLIENT));
    ReleaseDC(nullptr, screen);
    const std::vector<std::string> expected = {
        "mdi on self",
        "mdi off was self",
        "x " + std::to_string(MK_XBUTTON2) + " " + std::to_string(XBUTTON2) + " -4,9",
        "uninit menu",
        "uistate " + std::to_string(UIS_CLEAR) + " " + std::to_string(UISF_HIDEFOCUS),
        "printclient dc " + std::to_string(PRF_CLIENT),
    };
    EXPECT_EQ(expected, g_seen);
    EXPECT_TRUE(IsMenu(popup)) << "the menu stays the caller's";
    DestroyMenu(popup);
    DestroyWindow(other);
    wnd.DestroyWindow();
}

// One row of the colour test: the first two flags set up the windows, while the log and the brush
// are what must come of it.
struct ColourCase {
    const char* name;
    bool parentColours;
    bool childGivesBrush;
    std::vector<std::string> seen;
    int brush;  // 1 parent's, 2 child's, 0 the default's
};

TEST(WndMessageArgs, CtlColorGoesToTheControlUnlessTheParentColoursIt)
{
    HBRUSH parentBrush = CreateSolidBrush(RGB(10, 10, 10));
    HBRUSH childBrush = CreateSolidBrush(RGB(20, 20, 20));
    // The kind is the message's distance from the first of the colour messages: WM_CTLCOLORSTATIC
    // is 0x138 and WM_CTLCOLORMSGBOX 0x132, which leaves 6.
    const ColourCase cases[] = {
        { "control colours itself", false, true, { "child ctlcolor 6" }, 2 },
        { "control declines", false, false, { "child ctlcolor 6" }, 0 },
        { "parent colours", true, true, { "parent ctlcolor 6" }, 1 },
    };
    for (const auto& c : cases) {
        CArgs parent;
        PlainWindow(&parent, nullptr, 0);
        CColoured child;
        PlainWindow(&child, parent.m_hWnd, 5);
        parent.m_colourItself = c.parentColours;
        parent.m_parentBrush = parentBrush;
        child.m_brush = c.childGivesBrush ? childBrush : nullptr;
        g_seen.clear();
        HDC dc = GetDC(child.m_hWnd);
        // Starts from black, so the colour read back below can only have been set while the
        // message was handled.
        SetTextColor(dc, RGB(0, 0, 0));
        LRESULT result = parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                            reinterpret_cast<LPARAM>(child.m_hWnd));
        EXPECT_EQ(c.seen, g_seen) << c.name;
        // Brush 0 becomes null here and takes the second branch below, because the default's brush
        // is not known in advance. That branch only checks that the child's brush was not used.
        HBRUSH expected = c.brush == 1 ? parentBrush : c.brush == 2 ? childBrush : nullptr;
        if (expected) {
            EXPECT_EQ(reinterpret_cast<LRESULT>(expected), result) << c.name;
        } else {
            EXPECT_NE(reinterpret_cast<LRESULT>(childBrush), result) << c.name;
        }
        if (c.brush == 2) {
            EXPECT_EQ(RGB(1, 2, 3), GetTextColor(dc)) << c.name;  // the control's DC settings
        }
        ReleaseDC(child.m_hWnd, dc);
        // Destroys the child's window along with the parent's, while both C++ objects still exist.
        parent.DestroyWindow();
    }
    DeleteObject(parentBrush);
    DeleteObject(childBrush);
}

}  // namespace
