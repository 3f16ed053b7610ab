/*
 * Puts a command-bar collection in front of a frame window's normal message handling. Window
 * messages are offered to the collection first and reach CFrameWnd only if it declines, while key
 * translation asks CFrameWnd first and the collection second. The frame holds a reference to the
 * collection and releases it in its destructor; without a collection it behaves largely as a plain
 * frame.
 */
#include "cmdbars/bars/TKPFrameWnd.h"

#include "cmdbars/bars/CommandBars.h"

IMPLEMENT_DYNCREATE(CTKPFrameWnd, CFrameWnd)

CTKPFrameWnd::~CTKPFrameWnd()
{
    if (m_pCommandBars) {
        m_pCommandBars->InternalRelease();
        m_pCommandBars = nullptr;
    }
}

BOOL CTKPFrameWnd::LoadFrame(UINT id, DWORD style, CWnd* parent, CCreateContext* context)
{
    if (!CFrameWnd::LoadFrame(id, style, parent, context))
        return FALSE;
    // With a default table of its own the collection alone translates keys.
    if (m_pCommandBars && m_pCommandBars->shortcuts->defaultTable)
        m_hAccelTable = nullptr;
    return TRUE;
}

// While an edit field in a bar has the focus, returning FALSE lets keys reach it instead of being
// taken as accelerators. Tab, Return and Escape still go through translation.
BOOL CTKPFrameWnd::PreTranslateMessage(MSG* msg)
{
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && CTKPCommandBars::GetFocusedBarEdit() &&
        msg->wParam != VK_TAB && msg->wParam != VK_RETURN && msg->wParam != VK_ESCAPE)
        return FALSE;
    if (CFrameWnd::PreTranslateMessage(msg))
        return TRUE;
    return m_pCommandBars && m_pCommandBars->PreTranslateFrameMessage(msg);
}

BOOL CTKPFrameWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (m_pCommandBars && m_pCommandBars->OnFrameWndMsg(message, wParam, lParam, result))
        return TRUE;
    if (message == TKPM_EXECUTE && lParam) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        LRESULT handlerResult = 0;
        AFX_NOTIFY notify = {&handlerResult, header};
        // The command travels the normal routing as a WM_NOTIFY, with idFrom as its id. Without a
        // handler, the result passed back is 0.
        BOOL handled = OnCmdMsg(static_cast<UINT>(header->idFrom), MAKELONG(header->code, WM_NOTIFY), &notify, nullptr);
        if (result)
            *result = handlerResult;
        return handled;
    }
    return CFrameWnd::OnWndMsg(message, wParam, lParam, result);
}

void CTKPFrameWnd::OnSetPreviewMode(BOOL preview, CPrintPreviewState* state)
{
    if (m_pCommandBars)
        m_pCommandBars->OnSetPreviewMode(preview);
    CFrameWnd::OnSetPreviewMode(preview, state);
}
