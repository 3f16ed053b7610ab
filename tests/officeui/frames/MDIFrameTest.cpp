// The MDI frame: listed while its window exists, and its MDI client takes
// what the docked bars leave.
#include "FrameBars.h"

#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/toolbars/DARAMenuBar.h"

#include <gtest/gtest.h>

#include <memory>

// Drives live MDI frames through docking and menu changes, then reads the outcome back from window
// rectangles and menu bar buttons. The layout test compares the MDI client's rectangle with the
// room left by a docked bar. The menu tests share a helper that builds a frame with a menu bar,
// then send the MDI client the standard menu messages and check that the bar changes while the
// window itself keeps no menu.
TEST(MDIFrame, ClientTakesWhatTheDockedBarsLeave)
{
    // Taken as a baseline, so the checks hold even if other frames are already listed.
    const INT_PTR listed = CDARAFrameImpl::GetFrameList().GetCount();
    auto* frame = new CDARAMDIFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame->Create(nullptr, L"mdi", WS_POPUP | WS_CLIPCHILDREN, CRect(50, 50, 550, 350)));
    ASSERT_NE(nullptr, frame->m_hWndMDIClient);
    EXPECT_EQ(listed + 1, CDARAFrameImpl::GetFrameList().GetCount());
    frame->ShowWindow(SW_SHOWNOACTIVATE);

    CDARADockManager* manager = frame->GetDockManager();
    ASSERT_TRUE(manager->EnableDocking(CBRS_ALIGN_ANY));
    auto* bar = new docktest::SizedBar(CSize(200, 26));
    ASSERT_TRUE(bar->Create(nullptr, WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect(0, 0, 200, 26), frame, 101,
                            DARA_CBRS_FULL));
    bar->EnableDocking(CBRS_ALIGN_ANY);
    manager->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
    frame->RecalcLayout();

    CRect client;
    ::GetWindowRect(frame->m_hWndMDIClient, &client);
    frame->ScreenToClient(&client);
    // The borderless 500 by 300 frame loses 26 pixels at the top to the bar, so the client runs
    // from 26 to 300.
    EXPECT_EQ(CRect(0, 26, 500, 300), client);

    // The end of a size or move lays the frame out again: a bar grown
    // meanwhile gets its room.
    bar->m_size = CSize(200, 40);
    frame->SendMessage(WM_EXITSIZEMOVE);
    ::GetWindowRect(frame->m_hWndMDIClient, &client);
    frame->ScreenToClient(&client);
    // With the bar now 40 high, only the top edge moves; the other three stay.
    EXPECT_EQ(CRect(0, 40, 500, 300), client);

    frame->DestroyWindow();
    EXPECT_EQ(listed, CDARAFrameImpl::GetFrameList().GetCount());
    // The bar object outlives its window and belongs to the test, so it is deleted once the frame
    // has destroyed the windows.
    delete bar;
}

namespace {

// An MDI frame whose menu ("&File") shows on a menu bar.
struct MenuBarMDIFrame {
    // The frame frees itself, but the menu bar object is owned here: a test destroys the frame's
    // window first, and the bar object goes when this struct leaves scope.
    CDARAMDIFrameWnd* frame = new CDARAMDIFrameWnd;  // deletes itself with its window
    HMENU frameMenu = ::CreateMenu();
    std::unique_ptr<CDARAMenuBar> menuBar = std::make_unique<CDARAMenuBar>();

    // Kept apart from construction because fatal assertions need a function returning void. They
    // leave only this function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop the
    // test as well.
    void Create()
    {
        HMENU frameFile = ::CreatePopupMenu();
        ::AppendMenuW(frameFile, MF_STRING, 0x8E00, L"&Open");
        ::AppendMenuW(frameMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(frameFile), L"&File");
        ASSERT_TRUE(frame->Create(nullptr, L"mdi", WS_POPUP | WS_CLIPCHILDREN, CRect(50, 50, 550, 350)));
        // Set before the menu bar is created, since its one button for "File" is expected straight
        // after creation.
        frame->m_hMenuDefault = frameMenu;
        ASSERT_TRUE(menuBar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE81A));
        ASSERT_EQ(1, menuBar->GetCount());
    }
};

}  // namespace

TEST(MDIFrame, AChildsMenuGoesToTheMenuBarNotTheWindow)
{
    MenuBarMDIFrame mdi;
    ASSERT_NO_FATAL_FAILURE(mdi.Create());
    CDARAMDIFrameWnd* frame = mdi.frame;
    CDARAMenuBar* menuBar = mdi.menuBar.get();

    HMENU childMenu = ::CreateMenu();
    HMENU childEdit = ::CreatePopupMenu();
    ::AppendMenuW(childEdit, MF_STRING, 0x8E01, L"&Copy");
    // This popup is also passed as the message's second parameter, which names the menu where the
    // MDI client lists its open children.
    HMENU childWindow = ::CreatePopupMenu();
    ::AppendMenuW(childWindow, MF_STRING, ID_WINDOW_NEW, L"&New Window");
    ::AppendMenuW(childMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(::CreatePopupMenu()), L"&File");
    ::AppendMenuW(childMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(childEdit), L"&Edit");
    ::AppendMenuW(childMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(childWindow), L"&Window");
    ::SendMessageW(frame->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(childMenu),
                   reinterpret_cast<LPARAM>(childWindow));
    EXPECT_EQ(nullptr, ::GetMenu(frame->GetSafeHwnd())) << "the window shows a menu over the menu bar";
    ASSERT_EQ(3, menuBar->GetCount());
    CString edit = menuBar->GetButton(1)->m_strText;
    // Removing the mnemonic mark lets the comparison hold whether or not the bar keeps it in the
    // button text.
    edit.Remove(L'&');
    EXPECT_EQ(CString(L"Edit"), edit);

    // No child menu: the frame's own comes back on the bar.
    ::SendMessageW(frame->m_hWndMDIClient, WM_MDISETMENU, 0, 0);
    EXPECT_EQ(nullptr, ::GetMenu(frame->GetSafeHwnd()));
    // Down from the child's three menus to the frame's single "File".
    EXPECT_EQ(1, menuBar->GetCount());

    frame->DestroyWindow();
    ::DestroyMenu(childMenu);
}

TEST(MDIFrame, RefreshingTheMenuShowsTheMenusChangesOnTheMenuBar)
{
    MenuBarMDIFrame mdi;
    ASSERT_NO_FATAL_FAILURE(mdi.Create());
    CDARAMDIFrameWnd* frame = mdi.frame;
    // The same handle the frame holds as its default menu, so the append below changes that menu
    // in place and the refresh message needs no handle.
    HMENU frameMenu = mdi.frameMenu;
    CDARAMenuBar* menuBar = mdi.menuBar.get();

    // The program adds a menu to the frame's menu and asks for a refresh.
    HMENU help = ::CreatePopupMenu();
    ::AppendMenuW(help, MF_STRING, 0x8E02, L"&About");
    ::AppendMenuW(frameMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"&Help");
    ::SendMessageW(frame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);

    EXPECT_EQ(nullptr, ::GetMenu(frame->GetSafeHwnd()));
    // "File" from the helper plus the appended "Help", which therefore sits at index 1.
    ASSERT_EQ(2, menuBar->GetCount());
    CString text = menuBar->GetButton(1)->m_strText;
    text.Remove(L'&');
    EXPECT_EQ(CString(L"Help"), text);

    frame->DestroyWindow();
}
