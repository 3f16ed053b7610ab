// How a window's messages reach its message map: commands and notifications
// routed through OnCmdMsg, reflection to the control a message is about,
// window messages through the map's crackers.
#include "classlib/Wnd.h"

#include "classlib/CmdUI.h"
#include "classlib/ModuleState.h"

namespace {

// The control a parent's message is about, when the message is one that a
// control may handle itself; null otherwise.
HWND ReflectedChild(HWND parent, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Each message carries the control's handle in a different place, so each case digs it out in
    // its own way. A null result means the message has no control to be offered to, and the
    // callers then skip reflection.
    switch (message) {
    case WM_DRAWITEM: {
        auto* draw = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
        return draw && draw->CtlType != ODT_MENU ? draw->hwndItem : nullptr;
    }
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
        // This structure has no window handle, only an id, so the control is looked up among the
        // parent's children. Menu items are left out because their CtlID names no control.
        return measure && measure->CtlType != ODT_MENU ? ::GetDlgItem(parent, static_cast<int>(measure->CtlID))
                                                       : nullptr;
    }
    case WM_COMPAREITEM: {
        auto* compare = reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam);
        return compare ? compare->hwndItem : nullptr;
    }
    case WM_DELETEITEM: {
        auto* item = reinterpret_cast<LPDELETEITEMSTRUCT>(lParam);
        return item ? item->hwndItem : nullptr;
    }
    case WM_CHARTOITEM:
    case WM_VKEYTOITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
        // For the scroll messages lParam is null when the window's own scroll bar sent them, so
        // those are not reflected.
        return reinterpret_cast<HWND>(lParam);
    case WM_PARENTNOTIFY:
        // Only for these two events is lParam a child's handle; for mouse events it holds
        // coordinates and must not be cast.
        return LOWORD(wParam) == WM_CREATE || LOWORD(wParam) == WM_DESTROY ? reinterpret_cast<HWND>(lParam) : nullptr;
    default:
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
            return reinterpret_cast<HWND>(lParam);
        return nullptr;
    }
}

const AFX_MSGMAP_ENTRY* FindRegisteredEntry(const AFX_MSGMAP* map, UINT message)
{
    // The walk goes from the most derived map to its bases, so the first match lets a derived
    // class override its base.
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
            // A registered message gets its number at run time, so the entry holds the address of
            // the variable with that number in nSig. The first two tests must come before the
            // dereference, since in other entries nSig is a plain signature code.
            if (e->nMessage == 0xC000 && e->pfnCrack == &GwCrack::lwl &&
                *reinterpret_cast<const UINT*>(e->nSig) == message)
                return e;
        }
    }
    return nullptr;
}

}  // namespace

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT r = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *result = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // OnNotify reads the header without a check of its own, so null must be stopped here.
        if (!header || !header->hwndFrom || !OnNotify(wParam, lParam, &r))
            return FALSE;
        *result = r;
        return TRUE;
    }

    // Every WM_CTLCOLORxxx reaches ON_WM_CTLCOLOR with its kind.
    AFX_CTLCOLOR ctlColor{};
    UINT lookup = message;
    LPARAM crackedLParam = lParam;
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        // The kind is the distance from the first message of the range: WM_CTLCOLORSTATIC, 0x138 -
        // 0x132, gives 6, which is CTLCOLOR_STATIC.
        ctlColor = { reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam), message - WM_CTLCOLORMSGBOX };
        lookup = WM_CTLCOLOR;
        // The cracker receives a pointer to ctlColor, so that variable is declared outside this
        // block to be still alive when the cracker runs.
        crackedLParam = reinterpret_cast<LPARAM>(&ctlColor);
    }

    const AFX_MSGMAP_ENTRY* entry = nullptr;
    if (message >= 0xC000 && message <= 0xFFFF)
        entry = FindRegisteredEntry(GetMessageMap(), message);
    else
        entry = FindMessageEntry(GetMessageMap(), lookup, 0, 0);
    // A registered entry has an address in nSig and can never be recognised by AfxSig_wm, hence
    // the second test.
    if (entry && entry->pfnCrack && (entry->nSig == AfxSig_wm || entry->nMessage == 0xC000)) {
        r = entry->pfnCrack(this, entry->pfn, wParam, crackedLParam);
        // A control's reflected WM_CTLCOLOR that gives no brush leaves the
        // colours to its parent.
        if (lookup == WM_REFLECT_BASE + WM_CTLCOLOR && r == 0)
            return FALSE;
        *result = r;
        return TRUE;
    }

    // Not handled here: a control may handle what its parent was told.
    HWND child = ReflectedChild(m_hWnd, message, wParam, lParam);
    // This point is reached only when the map has no entry for the message. A window that does
    // have a handler reflects by calling the base handler, which goes through ReflectOrDefault.
    if (child && ReflectLastMsg(child, &r)) {
        *result = r;
        return TRUE;
    }
    return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    if (!control) {
        // Menu or accelerator: not when the command has been disabled since
        // the menu was shown.
        if (id == 0)
            return FALSE;
        CTestCmdUI state;
        state.m_nID = id;
        // This runs the command's update handler against a test object, so the enabled state is
        // computed now rather than taken from what the menu last showed.
        OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
        // A disabled command counts as handled, which keeps it from going any further.
        if (!state.m_bEnabled)
            return TRUE;
        code = CN_COMMAND;
    } else {
        if (AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd)
            return TRUE;  // notifications held back while data is exchanged
        // Reflection replays m_lastSentMsg from the thread state, not the arguments of this call,
        // so the two must describe the same message.
        if (ReflectLastMsg(control))
            return TRUE;  // the control handled it
        // Tested after reflection, so that a control without an id can still handle its own
        // notification.
        if (id == 0)
            return FALSE;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    HWND control = header->hwndFrom;
    // The id comes from the control itself, not from the notification.
    UINT id = static_cast<UINT>(::GetDlgCtrlID(control));
    if (AfxGetThreadState()->m_hLockoutNotifyWindow == m_hWnd)
        return TRUE;
    if (ReflectLastMsg(control, result))
        return TRUE;
    AFX_NOTIFY notify = { result, header };
    // The low word carries the notification code and the high word the message. NM_CLICK, which is
    // -2, becomes 0x004EFFFE. The handler's result travels back through the pointer in notify.
    return OnCmdMsg(id, MAKELONG(header->code, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    return ReflectChildNotify(message, wParam, lParam, result);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT ignored = 0;
    // Callers that want no result may pass null; the code below writes through the pointer without
    // testing it.
    if (!result)
        result = &ignored;
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        // Adding WM_REFLECT_BASE makes the lookup find the control's entries for its own messages,
        // apart from those for the same messages sent by its children.
        return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, result);
    case WM_COMMAND:
        // The id is 0 because the control is handling its own notification and needs no id to tell
        // senders apart. Naming CCmdTarget keeps overrides of OnCmdMsg in derived classes out of
        // the routing.
        if (CCmdTarget::OnCmdMsg(0, MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr)) {
            *result = 1;
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        AFX_NOTIFY notify = { result, header };
        return CCmdTarget::OnCmdMsg(0, MAKELONG(header->code, WM_REFLECT_BASE + WM_NOTIFY), &notify, nullptr);
    }
    default:
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
            AFX_CTLCOLOR ctl = { reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam),
                                 message - WM_CTLCOLORMSGBOX };
            // wParam is 0 because the device context and the kind already travel in ctl.
            return CWnd::OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(&ctl), result);
        }
        return FALSE;
    }
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* result)
{
    const MSG& last = AfxGetThreadState()->m_lastSentMsg;
    return OnChildNotify(last.message, last.wParam, last.lParam, result);
}

BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result)
{
    // A control without a permanent CWnd has no map to search, so FALSE sends the caller on to its
    // own handling.
    CWnd* wnd = FromHandlePermanent(child);
    return wnd ? wnd->SendChildNotifyLastMsg(result) : FALSE;
}

LRESULT CWnd::Default()
{
    const MSG& last = AfxGetThreadState()->m_lastSentMsg;
    return DefWindowProc(last.message, last.wParam, last.lParam);
}

namespace {

// The default of handlers whose message a control may handle itself: offer
// it to the control, else to the default procedure.
LRESULT ReflectOrDefault(CWnd* wnd)
{
    const MSG& last = AfxGetThreadState()->m_lastSentMsg;
    LRESULT result = 0;
    HWND child = ReflectedChild(wnd->m_hWnd, last.message, last.wParam, last.lParam);
    // Once the control has handled the message its result stands, even when it is 0, and the
    // default procedure is not called.
    if (child && CWnd::ReflectLastMsg(child, &result))
        return result;
    return wnd->Default();
}

}  // namespace

// These base handlers ignore their parameters and work from the last sent message, so an override
// that passes changed arguments to its base does not alter what the control or the default
// procedure sees.
int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT) { return static_cast<int>(ReflectOrDefault(this)); }
void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT) { ReflectOrDefault(this); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) { ReflectOrDefault(this); }
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) { ReflectOrDefault(this); }
void CWnd::OnParentNotify(UINT, LPARAM) { ReflectOrDefault(this); }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(ReflectOrDefault(this)); }
int CWnd::OnCharToItem(UINT, CListBox*, UINT) { return static_cast<int>(ReflectOrDefault(this)); }
int CWnd::OnVKeyToItem(UINT, CListBox*, UINT) { return static_cast<int>(ReflectOrDefault(this)); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { ReflectOrDefault(this); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { ReflectOrDefault(this); }
