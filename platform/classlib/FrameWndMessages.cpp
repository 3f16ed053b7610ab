// CFrameWnd: prompts in the status bar, idle-time updates, menus' command
// UI, tool-tip texts, bar and key-indicator commands, help mode and the
// print-preview state.
#include "classlib/FrameWnd.h"

#include "classlib/CmdUI.h"
#include "classlib/ControlBar.h"
#include "classlib/LayerResources.h"
#include "classlib/Menu.h"
#include "classlib/View.h"
#include "classlib/WinApp.h"

#include <commctrl.h>

// Prompt changes travel as WM_SETMESSAGESTRING to one handler, which writes the bar's text and
// records the id in m_nIDLastMessage and m_nIDTracking; menu selection, idling in a menu and F1
// help then read those fields. Pending frame updates are bits in m_nIdleFlags, carried out in one
// idle pass. Context help runs its own message loop while the frame holds the capture, and leaves
// through ExitHelpMode. Print preview is a pair of calls sharing one CPrintPreviewState, filled on
// entry and read back on exit.
void CFrameWnd::GetMessageString(UINT id, CString& message) const
{
    // The prompt is the string's first line.
    CString full = AfxLoadFrameworkString(id);
    // A resource string "Open a file\nOpen" yields "Open a file" here; OnToolTipText takes the
    // part after the newline.
    int end = full.Find(L'\n');
    message = end < 0 ? full : full.Left(end);
}

CWnd* CFrameWnd::GetMessageBar()
{
    return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE);
}

// The message is sent, not posted, so the text only has to live until this call returns. The id
// recorded for literal text is 0.
void CFrameWnd::SetMessageText(LPCWSTR text)
{
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(text));
}

void CFrameWnd::SetMessageText(UINT id)
{
    SendMessage(WM_SETMESSAGESTRING, id, 0);
}

// Text in lParam wins over a string id in wParam; with both zero the bar is blanked. Returns the
// id of the previous prompt, so a sender can put it back later.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    UINT last = m_nIDLastMessage;
    // A new prompt lifts the hold that makes OnPopMessageString ignore requests.
    m_nFlags &= ~WF_NOPOPMSG;
    if (CWnd* bar = GetMessageBar()) {
        CString text;
        if (lParam)
            text = reinterpret_cast<LPCWSTR>(lParam);
        else if (wParam)
            GetMessageString(static_cast<UINT>(wParam), text);
        bar->SetWindowText(text);
        // The frame that owns the bar follows too (MDI child prompts).
        if (CFrameWnd* owner = bar->GetParentFrame()) {
            owner->m_nIDLastMessage = static_cast<UINT>(wParam);
            owner->m_nIDTracking = static_cast<UINT>(wParam);
        }
    }
    // Recorded even when there is no bar, so the comparisons in OnMenuSelect and
    // OnEnterIdleMessage stay valid.
    m_nIDLastMessage = static_cast<UINT>(wParam);
    m_nIDTracking = static_cast<UINT>(wParam);
    return last;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam)
{
    if (m_nFlags & WF_NOPOPMSG)
        return 0;
    return SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
}

// Turns the highlighted item into a prompt id and keeps it in step on this frame and the top-level
// one, which shows it.
void CFrameWnd::OnMenuSelect(UINT itemId, UINT flags, HMENU sysMenu)
{
    CFrameWnd* top = GetTopLevelFrame();
    if (!top)
        top = this;
    if (flags == 0xFFFF && !sysMenu) {
        // The menu closed.
        m_nIDTracking = AFX_IDS_IDLEMESSAGE;
        top->SetMessageText(AFX_IDS_IDLEMESSAGE);
    } else if (itemId == 0 || (flags & (MF_SEPARATOR | MF_POPUP))) {
        // Zero sends no prompt from here; the old text stays until OnEnterIdleMessage sees the
        // difference and blanks the bar.
        m_nIDTracking = 0;
    } else if (itemId >= 0xF000 && itemId < 0xF1F0) {
        // System command ids are 16 apart, so SC_CLOSE (0xF060) gives 0x60 / 16 = 6 and the prompt
        // AFX_IDS_SCFIRST + 6.
        m_nIDTracking = AFX_IDS_SCFIRST + (itemId - 0xF000) / 16;
    } else if (itemId >= AFX_IDM_FIRST_MDICHILD) {
        m_nIDTracking = AFX_IDS_MDICHILD;
    } else {
        m_nIDTracking = itemId;
    }
    top->m_nIDTracking = m_nIDTracking;
    if (m_nIDTracking != top->m_nIDLastMessage && m_nIDTracking)
        top->SetMessageText(m_nIDTracking);
}

LRESULT CFrameWnd::OnEnterIdleMessage(WPARAM wParam, LPARAM lParam)
{
    LRESULT result = DefWindowProc(WM_ENTERIDLE, wParam, lParam);
    // Setting the prompt makes the two ids equal, so further idle messages for the same item do
    // nothing.
    if (wParam == MSGF_MENU && m_nIDTracking != m_nIDLastMessage) {
        SetMessageText(m_nIDTracking);
    }
    return result;
}

LRESULT CFrameWnd::OnInitMenuPopupMessage(WPARAM wParam, LPARAM lParam)
{
    LRESULT result = DefWindowProc(WM_INITMENUPOPUP, wParam, lParam);
    if (HIWORD(lParam))
        return result;  // the system menu
    CMenu* menu = CMenu::FromHandle(reinterpret_cast<HMENU>(wParam));
    CCmdUI state;
    state.m_pMenu = menu;
    state.m_nIndexMax = static_cast<UINT>(::GetMenuItemCount(menu->m_hMenu));
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = ::GetMenuItemID(menu->m_hMenu, static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0)
            continue;  // separator
        if (state.m_nID == static_cast<UINT>(-1)) {
            // A popup item follows the command of its first item, but is
            // never disabled for want of a handler.
            HMENU sub = ::GetSubMenu(menu->m_hMenu, static_cast<int>(state.m_nIndex));
            state.m_pSubMenu = CMenu::FromHandle(sub);
            // Skips a submenu whose first item is a separator (0) or itself a popup (-1); an empty
            // submenu also reports -1.
            if (!sub || (state.m_nID = ::GetMenuItemID(sub, 0)) == 0 || state.m_nID == static_cast<UINT>(-1))
                continue;
            state.DoUpdate(this, FALSE);
        } else {
            state.m_pSubMenu = nullptr;
            // Items from 0xF000 up are never greyed for lack of a handler, whatever
            // m_bAutoMenuEnable says.
            state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        }
        // Handlers may have added or removed items.
        UINT count = static_cast<UINT>(::GetMenuItemCount(menu->m_hMenu));
        if (count < state.m_nIndexMax) {
            // If the handler at index 4 of 10 deletes its own item, the count is 9 and the index
            // drops to 3, so the loop's step lands on 4 again, where the next item has moved in.
            // Items still carrying the id just handled are stepped over.
            state.m_nIndex -= state.m_nIndexMax - count;
            while (state.m_nIndex < count &&
                   ::GetMenuItemID(menu->m_hMenu, static_cast<int>(state.m_nIndex)) == state.m_nID)
                state.m_nIndex++;
        }
        state.m_nIndexMax = count;
    }
    return result;
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    if (m_nIdleFlags & idleMenu)
        OnUpdateFrameMenu(m_hMenuAlt);
    if (m_nIdleFlags & idleTitle)
        OnUpdateFrameTitle(TRUE);
    // Layout comes after the menu update because a changed menu bar can alter the client area.
    // idleNotify has an effect only together with idleLayout.
    if (m_nIdleFlags & idleLayout)
        RecalcLayout((m_nIdleFlags & idleNotify) != 0);
    // Cleared last, so bits set during the calls above are dropped too.
    m_nIdleFlags = 0;
    return 0;
}

BOOL CFrameWnd::OnToolTipText(UINT, NMHDR* header, LRESULT* result)
{
    auto* tip = reinterpret_cast<NMTTDISPINFOW*>(header);
    UINT_PTR id = header->idFrom;
    // With this flag idFrom holds a window handle instead of a command id.
    if (tip->uFlags & TTF_IDISHWND)
        id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
    if (id == 0)
        return FALSE;
    // The tip is the string's second line ("prompt\ntip"); the whole
    // string when it has one line only.
    CString full = AfxLoadFrameworkString(static_cast<UINT>(id));
    int newline = full.Find(L'\n');
    CString text = newline < 0 ? full : full.Mid(newline + 1);
    // Copied into the tip's own buffer because the local string is gone on return; longer text is
    // cut to fit, terminator included.
    lstrcpynW(tip->szText, text, sizeof(tip->szText) / sizeof(tip->szText[0]));
    tip->lpszText = tip->szText;
    *result = 0;
    ::SetWindowPos(header->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE | SWP_NOOWNERZORDER);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* cmdUI)
{
    CControlBar* bar = GetControlBar(cmdUI->m_nID);
    if (bar) {
        cmdUI->SetCheck((bar->GetStyle() & WS_VISIBLE) != 0);
        return;
    }
    // No bar has this id, so another handler gets the chance to answer.
    cmdUI->ContinueRouting();
}

// Toggles the bar from its own WS_VISIBLE bit. FALSE means the id names no bar here and the
// command remains unhandled.
BOOL CFrameWnd::OnBarCheck(UINT id)
{
    CControlBar* bar = GetControlBar(id);
    if (!bar)
        return FALSE;
    ShowControlBar(bar, (bar->GetStyle() & WS_VISIBLE) == 0, FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* cmdUI)
{
    int key = cmdUI->m_nID == ID_INDICATOR_CAPS ? VK_CAPITAL : cmdUI->m_nID == ID_INDICATOR_NUM ? VK_NUMLOCK : VK_SCROLL;
    // The low bit of GetKeyState is the toggle state, not whether the key is held down.
    cmdUI->Enable(::GetKeyState(key) & 1);
}

// A zero lParam asks for a context to be chosen: the tracked prompt if its id is above the idle
// message, else the frame's own help id. FALSE, when neither exists, makes OnHelp fall back to
// ID_DEFAULT_HELP.
LRESULT CFrameWnd::OnCommandHelp(WPARAM, LPARAM lParam)
{
    if (lParam == 0) {
        if (m_nIDTracking > AFX_IDS_IDLEMESSAGE)
            lParam = HID_BASE_PROMPT + m_nIDTracking;
        else if (m_nIDHelp)
            lParam = HID_BASE_RESOURCE + m_nIDHelp;
    }
    if (lParam == 0)
        return FALSE;
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(static_cast<DWORD_PTR>(lParam));
    return TRUE;
}

LRESULT CFrameWnd::OnHelpHitTest(WPARAM, LPARAM)
{
    return m_nIDHelp ? HID_BASE_RESOURCE + m_nIDHelp : 0;
}

BOOL CFrameWnd::CanEnterHelpMode()
{
    CWinApp* app = AfxGetApp();
    return app && app->m_pszHelpFilePath && !m_bHelpMode && !InModalState();
}

void CFrameWnd::ExitHelpMode()
{
    if (!m_bHelpMode)
        return;
    // Cleared before the capture is released, so a nested call during the release returns at once.
    m_bHelpMode = FALSE;
    // Another window may have taken the capture, and it must keep it.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    SetMessageText(AFX_IDS_IDLEMESSAGE);
}

LRESULT CFrameWnd::OnSetCursorMessage(WPARAM wParam, LPARAM lParam)
{
    if (m_bHelpMode) {
        ::SetCursor(AfxLoadFrameworkCursor(AFX_IDC_CONTEXTHELP));
        return TRUE;
    }
    return DefWindowProc(WM_SETCURSOR, wParam, lParam);
}

namespace {

// The help context of the window under a screen point: each window from
// there up to the frame is asked (WM_HELPHITTEST) until one answers; a
// control without an answer gives its id.
DWORD_PTR HelpContextAt(HWND frame, POINT screen)
{
    for (HWND hwnd = ::WindowFromPoint(screen); hwnd; hwnd = ::GetParent(hwnd)) {
        // Converted afresh for each window, since ScreenToClient overwrites the point.
        POINT client = screen;
        ::ScreenToClient(hwnd, &client);
        LRESULT context = ::SendMessageW(hwnd, WM_HELPHITTEST, 0, MAKELPARAM(client.x, client.y));
        if (context)
            return static_cast<DWORD_PTR>(context);
        int id = ::GetDlgCtrlID(hwnd);
        // Only child ids 1 to 0xE7FF count as controls; a child with id 0xE800 or above passes the
        // question to its parent.
        if ((::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD) && id > 0 && id < 0xE800)
            return HID_BASE_CONTROL + id;
        if (hwnd == frame)
            break;
    }
    return 0;
}

}  // namespace

void CFrameWnd::OnContextHelp()
{
    if (!CanEnterHelpMode())
        return;
    m_bHelpMode = TRUE;
    SetCapture();
    ::SetCursor(AfxLoadFrameworkCursor(AFX_IDC_CONTEXTHELP));
    SetMessageText(AFX_IDS_HELPMODEMESSAGE);

    // Until a click picks something, Escape cancels or capture is lost.
    DWORD_PTR context = 0;
    MSG msg;
    // The capture doubles as the exit signal: losing it to another window ends the mode.
    while (m_bHelpMode && ::GetCapture() == m_hWnd) {
        // WM_QUIT is posted again so that the outer message loop also sees it and ends with the
        // same exit code.
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // The click is not dispatched, so it picks a window without pressing it. msg.pt is in
        // screen coordinates, as HelpContextAt expects.
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN) {
            context = HelpContextAt(m_hWnd, msg.pt);
            break;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
            break;
        if (msg.message == WM_RBUTTONDOWN)
            break;
        // Other keyboard and mouse input is swallowed, while paints, timers and the like still
        // reach their windows.
        if ((msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
            (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST))
            continue;
        ::DispatchMessageW(&msg);
    }
    // Flag, capture and prompt are restored before help opens; after a cancel, context is 0 and no
    // help is shown.
    ExitHelpMode();
    if (context) {
        if (CWinApp* app = AfxGetApp())
            app->WinHelp(context);
    }
}

void CFrameWnd::OnHelp()
{
    // F1: the help of what the prompt shows, else of the frame.
    if (!SendMessage(WM_COMMANDHELP, 0, 0))
        SendMessage(WM_COMMAND, ID_DEFAULT_HELP);
}

// Call with TRUE, then with FALSE and the same state object.
void CFrameWnd::OnSetPreviewMode(BOOL preview, CPrintPreviewState* state)
{
    if (preview) {
        // Hide the bars, the menu and the main pane; the preview view takes
        // the pane's id.
        state->dwStates = 0;
        for (size_t i = 0; i < m_listControlBars.size() && i < 32; ++i) {
            CControlBar* bar = m_listControlBars[i];
            if (bar->m_hWnd && (bar->GetStyle() & WS_VISIBLE)) {
                // Bit i stands for bar i: bars 0 and 2 visible give 5. The list's order must not
                // change until preview ends, and bars past the 32nd are left alone.
                state->dwStates |= 1u << i;
                bar->ShowWindow(SW_HIDE);
            }
        }
        state->hMenu = ::GetMenu(m_hWnd);
        ::SetMenu(m_hWnd, nullptr);
        // A menu update still pending would otherwise run at idle time during preview.
        m_nIdleFlags &= ~idleMenu;
        state->hAccelTable = m_hAccelTable;
        m_hAccelTable = nullptr;
        HWND pane = ::GetDlgItem(m_hWnd, static_cast<int>(state->nIDMainPane));
        if (pane) {
            ::ShowWindow(pane, SW_HIDE);
            ::SetWindowLongPtrW(pane, GWLP_ID, AFX_IDW_PANE_SAVE);
        }
        // The exit branch does not read this, so reactivating the old view is left to the caller.
        state->pViewActiveOld = m_pViewActive;
    } else {
        HWND preview = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
        HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_SAVE);
        if (pane) {
            // The preview window gives up its id before the saved pane takes its own back, so that
            // two children do not share one.
            if (preview && preview != pane)
                ::SetWindowLongPtrW(preview, GWLP_ID, 0);
            ::SetWindowLongPtrW(pane, GWLP_ID, static_cast<LONG_PTR>(state->nIDMainPane));
            ::ShowWindow(pane, SW_SHOW);
        }
        for (size_t i = 0; i < m_listControlBars.size() && i < 32; ++i) {
            CControlBar* bar = m_listControlBars[i];
            if (bar->m_hWnd && (state->dwStates & (1u << i)))
                bar->ShowWindow(SW_SHOWNA);
        }
        ::SetMenu(m_hWnd, state->hMenu);
        m_hAccelTable = state->hAccelTable;
        m_lpfnCloseProc = nullptr;
    }
    RecalcLayout();
}
