// CWnd: relations between windows, styles, geometry, painting and state.
#include "classlib/Wnd.h"

#include "classlib/AfxRes.h"

#include "classlib/FrameWnd.h"
#include "classlib/Gdi.h"
#include "classlib/Menu.h"
#include "classlib/WinApp.h"

// Never destroyed: their pseudo handles are no windows.
const CWnd& CWnd::wndTop = *new CWnd(HWND_TOP);
const CWnd& CWnd::wndBottom = *new CWnd(HWND_BOTTOM);
const CWnd& CWnd::wndTopMost = *new CWnd(HWND_TOPMOST);
const CWnd& CWnd::wndNoTopMost = *new CWnd(HWND_NOTOPMOST);

CWnd* CWnd::GetParent() const
{
    return CWnd::FromHandle(::GetParent(m_hWnd));
}

// Returns the previous parent, not the new one. With no argument the desktop becomes the parent.
CWnd* CWnd::SetParent(CWnd* parent)
{
    return CWnd::FromHandle(::SetParent(m_hWnd, parent ? parent->m_hWnd : nullptr));
}

// Prefers the owner noted by SetOwner and falls back to the parent, which for an owned popup is
// already the owner Windows knows.
CWnd* CWnd::GetOwner() const
{
    return m_hWndOwner ? CWnd::FromHandle(m_hWndOwner) : GetParent();
}

// Only notes a handle for GetOwner to return. The owner Windows keeps (GW_OWNER) is unchanged, so
// GetTopLevelOwner, which asks Windows, does not see this one.
void CWnd::SetOwner(CWnd* owner)
{
    m_hWndOwner = owner ? owner->m_hWnd : nullptr;
}

CWnd* CWnd::GetTopLevelParent() const
{
    if (!m_hWnd)
        return nullptr;
    HWND top = m_hWnd;
    // Climbs only while the window is a child. For a popup ::GetParent returns the owner, and
    // following it would lead out of the popup into another window's tree.
    for (HWND parent; (::GetWindowLongPtrW(top, GWL_STYLE) & WS_CHILD) && (parent = ::GetParent(top));)
        top = parent;
    return CWnd::FromHandle(top);
}

CWnd* CWnd::GetTopLevelOwner() const
{
    if (!m_hWnd)
        return nullptr;
    HWND top = m_hWnd;
    // Unlike GetTopLevelParent this also crosses from owned to owner. For a button in a dialog
    // owned by a main frame it goes button, dialog, frame, where the other stops at the dialog.
    for (HWND owner; (owner = ::GetWindow(top, GW_OWNER)) || ((::GetWindowLongPtrW(top, GWL_STYLE) & WS_CHILD) &&
                                                                (owner = ::GetParent(top)));)
        top = owner;
    return CWnd::FromHandle(top);
}

CWnd* CWnd::GetParentOwner() const
{
    if (!m_hWnd)
        return nullptr;
    HWND wnd = m_hWnd;
    for (HWND parent; (::GetWindowLongPtrW(wnd, GWL_STYLE) & WS_CHILD) && (parent = ::GetParent(wnd));)
        wnd = parent;
    return CWnd::FromHandle(wnd);
}

CFrameWnd* CWnd::GetParentFrame() const
{
    if (!m_hWnd)
        return nullptr;
    // The search starts at the parent, so a frame never finds itself. GetParent leads from a popup
    // to its owner, which lets a dialog find the frame that owns it. The cast relies on IsFrameWnd
    // being true for CFrameWnd objects alone.
    for (CWnd* parent = GetParent(); parent; parent = parent->GetParent())
        if (parent->IsFrameWnd())
            return static_cast<CFrameWnd*>(parent);
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    if (!m_hWnd)
        return nullptr;
    // A frame counts as its own starting point; another window starts at its nearest frame. From
    // there the loop moves outwards until no further frame encloses the last one. Without any
    // frame the result is null.
    CWnd* frame = const_cast<CWnd*>(this);
    if (!IsFrameWnd())
        frame = GetParentFrame();
    if (frame)
        for (CFrameWnd* next; (next = frame->GetParentFrame()) != nullptr;)
            frame = next;
    return static_cast<CFrameWnd*>(frame);
}

CWnd* CWnd::GetWindow(UINT command) const
{
    return CWnd::FromHandle(::GetWindow(m_hWnd, command));
}

CWnd* CWnd::GetDlgItem(int id) const
{
    return CWnd::FromHandle(::GetDlgItem(m_hWnd, id));
}

// Searches depth first: the direct children by id, then the subtree of each child in Z order
// through the same method. If the id occurs more than once, the first one met wins. With
// onlyPermanent, windows that have no permanent CWnd object are passed over.
CWnd* CWnd::GetDescendantWindow(int id, BOOL onlyPermanent) const
{
    // Direct children first (the usual case), then deeper.
    HWND child = ::GetDlgItem(m_hWnd, id);
    if (child) {
        if (::GetTopWindow(child) == nullptr || !onlyPermanent || FromHandlePermanent(child)) {
            CWnd* wnd = onlyPermanent ? FromHandlePermanent(child) : FromHandle(child);
            // A match without a permanent object does not end the search when onlyPermanent is
            // set; a deeper window with the same id may still qualify.
            if (wnd)
                return wnd;
        }
    }
    for (HWND c = ::GetTopWindow(m_hWnd); c; c = ::GetNextWindow(c, GW_HWNDNEXT)) {
        CWnd temporary;
        // The handle is only lent to the temporary so that the method can recurse. It is taken
        // back before the temporary goes out of scope, so that the destructor finds no window to
        // act on.
        temporary.m_hWnd = c;
        CWnd* found = temporary.GetDescendantWindow(id, onlyPermanent);
        temporary.m_hWnd = nullptr;
        if (found)
            return found;
    }
    return nullptr;
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const
{
    return CWnd::FromHandle(::GetNextDlgTabItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* control, BOOL previous) const
{
    return CWnd::FromHandle(::GetNextDlgGroupItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}

// The point is in this window's client coordinates and only immediate children are considered.
// WindowFromPoint, by contrast, takes screen coordinates.
CWnd* CWnd::ChildWindowFromPoint(POINT point, UINT flags) const
{
    return CWnd::FromHandle(::ChildWindowFromPointEx(m_hWnd, point, flags));
}

// True for descendants at any depth, but not for the window itself.
BOOL CWnd::IsChild(const CWnd* wnd) const
{
    return wnd && ::IsChild(m_hWnd, wnd->m_hWnd);
}

CWnd* CWnd::WindowFromPoint(POINT point)
{
    return CWnd::FromHandle(::WindowFromPoint(point));
}

CWnd* CWnd::FindWindow(LPCWSTR className, LPCWSTR windowName)
{
    return CWnd::FromHandle(::FindWindowW(className, windowName));
}

CWnd* CWnd::GetDesktopWindow()
{
    return CWnd::FromHandle(::GetDesktopWindow());
}

CWnd* CWnd::GetFocus()
{
    return CWnd::FromHandle(::GetFocus());
}

// Returns the window that had the focus before, or null if there was none.
CWnd* CWnd::SetFocus()
{
    return CWnd::FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::GetCapture()
{
    return CWnd::FromHandle(::GetCapture());
}

CWnd* CWnd::SetCapture()
{
    return CWnd::FromHandle(::SetCapture(m_hWnd));
}

CWnd* CWnd::GetActiveWindow()
{
    return CWnd::FromHandle(::GetActiveWindow());
}

CWnd* CWnd::SetActiveWindow()
{
    return CWnd::FromHandle(::SetActiveWindow(m_hWnd));
}

CWnd* CWnd::GetForegroundWindow()
{
    return CWnd::FromHandle(::GetForegroundWindow());
}

// Chooses the owner for a modal box: the given parent, else the main window, else the active
// window of this thread. The result may be null if none of these exists. When topLevel is given it
// is always written, with null if there is nothing for the caller to disable.
CWnd* CWnd::GetSafeOwner(CWnd* parent, HWND* topLevel)
{
    HWND owner = parent ? parent->m_hWnd : nullptr;
    if (!owner) {
        CWnd* main = AfxGetMainWnd();
        owner = main ? main->m_hWnd : ::GetActiveWindow();
    }
    // The owner of a dialog is a top-level window, never a child.
    while (owner && (::GetWindowLongPtrW(owner, GWL_STYLE) & WS_CHILD))
        owner = ::GetParent(owner);
    // Without a parent the box goes over the main window's open dialog: owned by the main window
    // itself, it would enable that window again when it closed, under the dialog still open.
    if (!parent && owner) {
        HWND popup = ::GetLastActivePopup(owner);
        if (popup && popup != owner && ::IsWindowVisible(popup) && ::IsWindowEnabled(popup))
            owner = popup;
    }
    // Follows the owner chain to its end. If the owner is a dialog over the main window, top is
    // the main window and is reported separately; if the owner is itself the end of the chain, or
    // top is disabled already, topLevel gets null.
    HWND top = owner;
    while (top && ::GetWindow(top, GW_OWNER))
        top = ::GetWindow(top, GW_OWNER);
    if (topLevel) {
        // The caller disables the top-level window while it is modal.
        *topLevel = top && ::IsWindowEnabled(top) && top != owner ? top : nullptr;
    }
    return CWnd::FromHandle(owner);
}

namespace {

// Shared by the plain and the extended style, chosen by index. Returns FALSE if nothing changed,
// and in that case leaves the window alone.
BOOL ModifyStyleOf(HWND hwnd, int index, DWORD remove, DWORD add, UINT swpFlags)
{
    DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(hwnd, index));
    // Removal comes first, so a bit in both masks ends up set. Style 5 with remove 4 and add 2
    // becomes 1, then 3.
    DWORD newStyle = (style & ~remove) | add;
    if (style == newStyle)
        return FALSE;
    ::SetWindowLongPtrW(hwnd, index, static_cast<LONG_PTR>(newStyle));
    // Windows caches frame data, so a changed border shows only after SetWindowPos with
    // SWP_FRAMECHANGED among swpFlags. The fixed flags keep size, place, Z order and activation as
    // they are.
    if (swpFlags)
        ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(HWND hwnd, DWORD remove, DWORD add, UINT swpFlags)
{
    return ModifyStyleOf(hwnd, GWL_STYLE, remove, add, swpFlags);
}

BOOL CWnd::ModifyStyleEx(HWND hwnd, DWORD remove, DWORD add, UINT swpFlags)
{
    return ModifyStyleOf(hwnd, GWL_EXSTYLE, remove, add, swpFlags);
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags)
{
    return ModifyStyle(m_hWnd, remove, add, swpFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags)
{
    return ModifyStyleEx(m_hWnd, remove, add, swpFlags);
}

// HWND_TOP is the null handle, so a null insertAfter means the same as wndTop. Pass SWP_NOZORDER
// to leave the order alone.
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint)
{
    MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

// A RECT is passed as its two corner points. Given exactly two points, MapWindowPoints keeps left
// and right in order even if one of the windows is mirrored.
void CWnd::ClientToScreen(LPRECT rect) const
{
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}

void CWnd::ScreenToClient(LPRECT rect) const
{
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(rect), 2);
}

void CWnd::MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const
{
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, points, count);
}

void CWnd::MapWindowPoints(CWnd* to, LPRECT rect) const
{
    ::MapWindowPoints(m_hWnd, to ? to->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(rect), 2);
}

// Turns a client rectangle into the window rectangle around it, in place. No menu height is added,
// since the menu argument is FALSE.
void CWnd::CalcWindowRect(LPRECT clientRect, UINT adjustType)
{
    DWORD exStyle = GetExStyle();
    if (adjustType == adjustBorder)
        exStyle &= ~WS_EX_CLIENTEDGE;
    ::AdjustWindowRectEx(clientRect, GetStyle(), FALSE, exStyle);
}

// A child is centred in its parent's client area, whatever alternateOwner says. Another window is
// centred over alternateOwner or its owner, and on the work area if that one is absent, hidden or
// minimized.
void CWnd::CenterWindow(CWnd* alternateOwner)
{
    RECT area;
    HWND center = alternateOwner ? alternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
    if (GetStyle() & WS_CHILD)
        center = ::GetParent(m_hWnd);
    // SetWindowPos takes a child's position in the parent's client coordinates, hence the client
    // rectangle here and screen rectangles in the other two cases.
    if (center && (GetStyle() & WS_CHILD))
        ::GetClientRect(center, &area);
    else if (center && ::IsWindowVisible(center) && !::IsIconic(center))
        ::GetWindowRect(center, &area);
    else
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    RECT self;
    ::GetWindowRect(m_hWnd, &self);
    int w = self.right - self.left, h = self.bottom - self.top;
    // The middle of the area less half the window: in an area from 0 to 800 a window 200 wide gets
    // x = (0 + 800 - 200) / 2 = 300.
    int x = (area.left + area.right - w) / 2, y = (area.top + area.bottom - h) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const
{
    // Windows rejects the structure unless its length is filled in.
    placement->length = sizeof(WINDOWPLACEMENT);
    return ::GetWindowPlacement(m_hWnd, placement);
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement)
{
    // The caller's structure is const, so the length is set in a copy.
    WINDOWPLACEMENT copy = *placement;
    copy.length = sizeof copy;
    return ::SetWindowPlacement(m_hWnd, &copy);
}

// Lays out the control bars, the children with ids from first to last, by sending them
// WM_SIZEPARENT with one shared layout, then gives what remains to the child whose id is leftOver.
// In query mode nothing is moved and the result goes to param, which must not be null then.
void CWnd::RepositionBars(UINT first, UINT last, UINT leftOver, UINT flags, LPRECT param, LPCRECT clientRect,
                          BOOL stretch)
{
    AFX_SIZEPARENTPARAMS layout{};
    layout.bStretch = stretch;
    if (clientRect)
        layout.rect = *clientRect;
    else
        ::GetClientRect(m_hWnd, &layout.rect);
    // A null hDWP goes with the query, where windows must stay put. Otherwise the moves are
    // collected and carried out together; 8 is only the initial room and the list grows as needed.
    layout.hDWP = (flags & ~reposNoPosLeftOver) == reposQuery ? nullptr : ::BeginDeferWindowPos(8);

    HWND leftOverWnd = nullptr;
    // Bars are asked in Z order, each seeing the layout as the one before left it, so changing the
    // Z order changes the arrangement. The leftOver window is only noted, as its space is unknown
    // until the loop ends.
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        UINT id = static_cast<UINT>(::GetDlgCtrlID(child));
        if (id == leftOver)
            leftOverWnd = child;
        else if (id >= first && id <= last && FromHandlePermanent(child))
            ::SendMessageW(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }

    UINT mode = flags & ~reposNoPosLeftOver;
    if (mode == reposQuery) {
        // The area the bars leave; with stretch, the size they need.
        if (stretch)
            *param = layout.rect;
        else {
            param->left = param->top = 0;
            param->right = layout.sizeTotal.cx;
            param->bottom = layout.sizeTotal.cy;
        }
        return;
    }
    if (mode == reposExtra && param) {
        // Border space asked for (in-place frames): taken from the rest.
        layout.rect.left += param->left;
        layout.rect.top += param->top;
        layout.rect.right -= param->right;
        layout.rect.bottom -= param->bottom;
    }
    if (leftOverWnd && !(flags & reposNoPosLeftOver))
        AfxRepositionWindow(&layout, leftOverWnd, &layout.rect);
    if (layout.hDWP)
        ::EndDeferWindowPos(layout.hDWP);
}

void AfxRepositionWindow(AFX_SIZEPARENTPARAMS* layout, HWND hwnd, LPCRECT rect)
{
    if (!hwnd)
        return;
    // The rectangle is in the parent's client coordinates already; skip
    // windows that would not move or change size.
    RECT old;
    ::GetWindowRect(hwnd, &old);
    HWND parent = ::GetParent(hwnd);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&old), 2);
    if (::EqualRect(&old, rect))
        return;
    int cx = rect->right - rect->left, cy = rect->bottom - rect->top;
    if (cx < 0) cx = 0;
    if (cy < 0) cy = 0;
    if (layout && layout->hDWP) {
        // DeferWindowPos may return a different handle, which must replace the old one. If it
        // fails, null is stored: later windows are then moved at once, and RepositionBars skips
        // EndDeferWindowPos.
        layout->hDWP = ::DeferWindowPos(layout->hDWP, hwnd, nullptr, rect->left, rect->top, cx, cy,
                                        SWP_NOACTIVATE | SWP_NOZORDER);
    } else {
        ::SetWindowPos(hwnd, nullptr, rect->left, rect->top, cx, cy, SWP_NOACTIVATE | SWP_NOZORDER);
    }
}

// A null region stands for the whole client area, here and in ValidateRgn.
void CWnd::InvalidateRgn(CRgn* region, BOOL erase)
{
    ::InvalidateRgn(m_hWnd, region ? static_cast<HRGN>(*region) : nullptr, erase);
}

void CWnd::ValidateRgn(CRgn* region)
{
    ::ValidateRgn(m_hWnd, region ? static_cast<HRGN>(*region) : nullptr);
}

BOOL CWnd::RedrawWindow(LPCRECT update, CRgn* region, UINT flags)
{
    return ::RedrawWindow(m_hWnd, update, region ? static_cast<HRGN>(*region) : nullptr, flags);
}

// The device context is on loan: give it back with ReleaseDC on the same window, as also after
// GetWindowDC.
CDC* CWnd::GetDC()
{
    return CDC::FromHandle(::GetDC(m_hWnd));
}

CDC* CWnd::GetWindowDC()
{
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* dc)
{
    return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0;
}

// Needs a matching EndPaint with the same structure. It validates the update region, without which
// WM_PAINT would keep coming.
CDC* CWnd::BeginPaint(LPPAINTSTRUCT paint)
{
    return CDC::FromHandle(::BeginPaint(m_hWnd, paint));
}

void CWnd::EndPaint(LPPAINTSTRUCT paint)
{
    ::EndPaint(m_hWnd, paint);
}

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

CFont* CWnd::GetFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)));
}

// Does nothing without an application object or help file; a failed launch is reported to the
// user.
void CWnd::WinHelp(DWORD_PTR data, UINT command)
{
    CWinApp* app = AfxGetApp();
    if (!app || !app->m_pszHelpFilePath)
        return;
    if (!::WinHelpW(m_hWnd, app->m_pszHelpFilePath, command, data))
        AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP);
}

int CWnd::GetDlgItemText(int id, CString& text) const
{
    HWND item = ::GetDlgItem(m_hWnd, id);
    text.Empty();
    if (!item)
        return 0;
    int length = ::GetWindowTextLengthW(item);
    if (length > 0) {
        ::GetWindowTextW(item, text.GetBuffer(length), length + 1);
        // Sets the length from the terminator, because GetWindowTextLengthW may report more
        // characters than are then copied.
        text.ReleaseBuffer();
    }
    return text.GetLength();
}

// Both ends of the id range are included; 0 means that no button in it is checked.
int CWnd::GetCheckedRadioButton(int first, int last) const
{
    for (int id = first; id <= last; ++id)
        if (::IsDlgButtonChecked(m_hWnd, id))
            return id;
    return 0;
}

CMenu* CWnd::GetMenu() const
{
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* menu)
{
    return ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr);
}

CMenu* CWnd::GetSystemMenu(BOOL revert) const
{
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert));
}
