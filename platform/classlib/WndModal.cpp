// CWnd modal loops: RunModalLoop, ContinueModal and EndModalLoop.
#include "classlib/Wnd.h"

#include "classlib/ModuleState.h"
#include "classlib/WinThread.h"

int CWnd::RunModalLoop(DWORD flags)
{
    bool idle = true;
    LONG idleCount = 0;
    bool showIdle = (flags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND parent = ::GetParent(m_hWnd);
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    MSG& current = AfxGetThreadState()->m_msgCur;

    for (;;) {
        // Idle time: show the window once, tell the owner, let the window
        // update its controls (WM_KICKIDLE) as long as it asks for more.
        while (idle && !::PeekMessageW(&current, nullptr, 0, 0, PM_NOREMOVE)) {
            if (showIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                showIdle = false;
            }
            if (!(flags & MLF_NOIDLEMSG) && parent && idleCount == 0)
                ::SendMessageW(parent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(m_hWnd));
            if ((flags & MLF_NOKICKIDLE) || !::SendMessageW(m_hWnd, WM_KICKIDLE, MSGF_DIALOGBOX, idleCount++))
                idle = false;
            if (!ContinueModal())
                goto ExitModal;
        }
        do {
            if (!AfxPumpMessage()) {
                // WM_QUIT: end here and leave it for the outer loop.
                ::PostQuitMessage(static_cast<int>(current.wParam));
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return -1;
            }
            if (showIdle && (current.message == 0x118 || current.message == WM_SYSKEYDOWN)) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                showIdle = false;
            }
            if (!ContinueModal() || !::IsWindow(m_hWnd))
                goto ExitModal;
            if (AfxIsIdleMessage(&current)) {
                idle = true;
                idleCount = 0;
            }
        } while (::PeekMessageW(&current, nullptr, 0, 0, PM_NOREMOVE));
    }

ExitModal:
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

BOOL CWnd::ContinueModal()
{
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

void CWnd::EndModalLoop(int result)
{
    m_nModalResult = result;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // Wakes a loop that waits for messages.
        ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
    }
}
