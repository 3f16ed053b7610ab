/*
 * Runs the dragging, copying, removing and resizing of controls while bars are customized.
 * TKPCustomizeStartDrag is the entry for a control on a bar: it resizes at an edge, or else runs
 * the drag context's modal loop. That loop finds the bar under the cursor among the registered
 * targets and sends it enter, over, leave and drop calls; the bar works out the position and sets
 * the mark. A drop inserts a clone, so the entry function finishes a move by removing the
 * original, as the result code tells it.
 */
#include "cmdbars/bars/CustomizeDrag.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/Controls.h"
#include "cmdbars/common/ResourceLoader.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include "classlib/MouseParams.h"

namespace {

// Controls with this flag are left out when a drop position is looked for, so nothing is placed
// relative to them.
constexpr DWORD kFixed = 0x10;

HCURSOR DragCursor(UINT id)
{
    return TKPCustomizeCursor(id);
}

// Whether the point (bar client coordinates) is on the control's left or
// right edge, within 2 pixels.
BOOL OnResizeEdge(const CRect& rect, CPoint point, BOOL& rightEdge)
{
    const BOOL onLeft = std::abs(point.x - rect.left) <= 2;
    const BOOL onRight = std::abs(point.x - rect.right) <= 2;
    rightEdge = onRight;
    return (onLeft || onRight) && point.y >= rect.top && point.y < rect.bottom;
}

void ClosePopupAndSelection(CTKPCommandBar* bar)
{
    if (!bar)
        return;
    bar->SetPopuped(-1);
    bar->SetSelected(-1);
}

void Repaint(CTKPCommandBar* bar)
{
    if (bar && bar->GetSafeHwnd())
        bar->Invalidate(FALSE);
}

void SetInsertMark(CTKPCommandBar* bar, const CRect& mark)
{
    bar->m_rcInsertMark = mark;
    Repaint(bar);
}

}  // namespace

// Picks the control nearest to the point, then the side of it on which to insert. The index is the
// candidate's own place in the list, not the insertion place; when after is set, the caller has to
// add one.
void CTKPCommandBar::FindInsertPosition(CTKPControl* dragged, CPoint point, CRect& mark, int& index, BOOL& after)
{
    const int position = GetPosition();
    m_bColumnMark = position == TKPBAR_LEFT || position == TKPBAR_RIGHT || GetType() == TKPBARTYPE_POPUP;
    CTKPControls* controls = GetControls();
    CTKPControl* candidate = nullptr;
    int best = INT_MAX;
    std::vector<CTKPControl*> walk;
    for (int i = 0; i < controls->GetCount(); ++i) {
        CTKPControl* control = controls->GetAt(i);
        if (control->IsVisible() && !(control->GetHideFlags() & TKPHIDE_WRAP) && !(control->Flags & kFixed))
            walk.push_back(control);
    }
    for (CTKPControl* control : walk) {
        CRect rect = control->GetRect();
        if (!m_bColumnMark) {
            // A wrapped control starts a row. If the point is above that row, the best of the rows
            // before stands; otherwise the row's first control replaces it at any distance, since
            // a nearer centre in an upper row must not win.
            if (control->GetWrap()) {
                if (point.y < rect.top)
                    break;
                candidate = control;
                best = std::abs(rect.CenterPoint().x - point.x);
                continue;
            }
            int distance = std::abs(rect.CenterPoint().x - point.x);
            if (distance < best) {
                best = distance;
                candidate = control;
            }
        } else {
            if (control->GetWrap()) {
                if (rect.right < point.x)
                    break;
                // Makes the first control of the new column win over the former candidate at any
                // distance.
                best = INT_MAX;
            }
            int distance = std::abs(rect.CenterPoint().y - point.y);
            if (distance < best) {
                best = distance;
                candidate = control;
            }
        }
    }
    // No candidate, as on an empty bar: index -1 makes the drop insert at the front, and a strip 6
    // wide near the left end serves as the mark.
    if (!candidate) {
        CRect client;
        if (GetSafeHwnd())
            GetClientRect(&client);
        index = -1;
        after = TRUE;
        mark = CRect(client.left + 2, client.top + 2, client.left + 8, client.bottom - 2);
        m_bColumnMark = FALSE;
        return;
    }
    CRect rect = candidate->GetRect();
    CTKPControl* next = controls->GetAt(candidate->m_nIndex + 1);
    if (!m_bColumnMark) {
        // With a control from 100 to 140 the centre is 120: x 121 means after it, 120 or less
        // before it.
        after = rect.CenterPoint().x < point.x;
        if (!after) {
            mark = CRect(rect.left, rect.top, rect.left + 6, rect.bottom);
        } else {
            // When the next control follows directly, the mark starts at this one's right edge;
            // before a group start, a new row or the end it stays inside. With a right edge of 140
            // that is 140 to 146 or 134 to 140.
            const bool joined = next && !next->GetBeginGroup() && !next->GetWrap();
            int right = joined ? rect.right : rect.right - 6;
            mark = CRect(right, rect.top, right + 6, rect.bottom);
        }
    } else {
        after = rect.CenterPoint().y < point.y;
        if (!after) {
            mark = CRect(rect.left, rect.top, rect.right, rect.top + 6);
        } else {
            const bool joined = next && !next->GetBeginGroup();
            int bottom = joined ? rect.bottom : rect.bottom - 6;
            mark = CRect(rect.left, bottom, rect.right, bottom + 6);
        }
    }
    index = candidate->m_nIndex;
    // Over the dragged control itself no mark is shown, but the index stays valid so the drop can
    // recognise the case.
    if (candidate == dragged)
        mark.SetRectEmpty();
}

CTKPCustomizeDragContext::CTKPCustomizeDragContext(CTKPCommandBars* commandBars)
    : m_pCommandBars(commandBars), m_hCursorNoDrop(TKPCustomizeCursor(TKPCUR_DRAGNONE)),
      m_hCursorMove(TKPCustomizeCursor(TKPCUR_DRAGMOVE)), m_hCursorCopy(TKPCustomizeCursor(TKPCUR_DRAGCOPY))
{
}

void CTKPCustomizeDragContext::AddDropTarget(CTKPCommandBar* bar)
{
    if (!bar || bar->GetPosition() == TKPBAR_LIST)
        return;
    if (std::find(m_arrTargets.begin(), m_arrTargets.end(), bar) == m_arrTargets.end())
        m_arrTargets.push_back(bar);
}

void CTKPCustomizeDragContext::RemoveDropTarget(CTKPCommandBar* bar)
{
    m_arrTargets.erase(std::remove(m_arrTargets.begin(), m_arrTargets.end(), bar), m_arrTargets.end());
    // A bar may go away in the middle of a drag, while messages are dispatched; the loop must not
    // call it afterwards.
    if (m_pTarget == bar)
        m_pTarget = nullptr;
}

CTKPCommandBar* CTKPCustomizeDragContext::FindTarget(CPoint screen) const
{
    // Searched from the end, so that where windows overlap the bar registered last is found first.
    for (auto it = m_arrTargets.rbegin(); it != m_arrTargets.rend(); ++it) {
        CTKPCommandBar* bar = *it;
        if (!bar->GetSafeHwnd() || !bar->IsWindowVisible())
            continue;
        CRect rect;
        bar->GetWindowRect(&rect);
        if (rect.PtInRect(screen))
            return bar;
    }
    return nullptr;
}

// Clears an old mark and then counts as the first drag-over. The bar becomes the target unless
// that gives DROPEFFECT_NONE.
BOOL CTKPCommandBar::OnCustomizeDragEnter(CTKPControl* control, CPoint point)
{
    SetInsertMark(this, CRect(0, 0, 0, 0));
    return OnCustomizeDragOver(control, point) != DROPEFFECT_NONE;
}

DWORD CTKPCommandBar::OnCustomizeDragOver(CTKPControl* control, CPoint point)
{
    DWORD effect = DROPEFFECT_NONE;
    if (!IsCustomizable() || !GetSafeHwnd() || !IsWindowVisible())
        return effect;
    CRect mark;
    int index = -1;
    BOOL after = TRUE;
    FindInsertPosition(control, point, mark, index, after);
    CTKPCommandBars* commandBars = GetCommandBars();
    if (CTKPControl* under = GetControls()->HitTest(point)) {
        // A menu another control of a top-level bar opened closes with all below it.
        if (GetType() != TKPBARTYPE_POPUP && m_nPopuped != -1 && m_nPopuped != under->m_nIndex && commandBars)
            commandBars->CloseTracking();
        under->OnCustomizeDragOver(control, point);
    }
    const CTKPCustomizeDragContext* context = commandBars ? commandBars->GetCustomizeContext() : nullptr;
    effect = context && context->m_bMove && !context->m_bCopyOnly ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
    if (!control->IsCustomizeDragOverAvail(this, point, effect))
        return effect;
    SetInsertMark(this, mark);
    return effect;
}

void CTKPCommandBar::OnCustomizeDragLeave()
{
    if (!m_rcInsertMark.IsRectEmpty())
        SetInsertMark(this, CRect(0, 0, 0, 0));
}

// Inserts a clone and leaves the dragged control in its list; TKPCustomizeStartDrag removes that
// one after a move. The result is changed here just for a drop on the control itself, which keeps
// it from being removed.
void CTKPCommandBar::OnCustomizeDrop(CTKPControl* control, int& result, CPoint drop, CPoint start)
{
    CRect mark;
    int index = -1;
    BOOL after = TRUE;
    FindInsertPosition(control, drop, mark, index, after);
    CTKPControls* controls = GetControls();
    CTKPControl* candidate = controls->GetAt(index);
    if (!candidate || candidate != control) {
        // Turns the candidate into an insertion place: after the control at 2 means 3. For an
        // empty bar -1 is kept here and becomes 0 in the AddClone call.
        if (after && index >= 0)
            ++index;
        ClosePopupAndSelection(this);
        BOOL beginGroup = FALSE;
        if (!after) {
            // In front of a group's first control the new one becomes the first, so the group
            // start passes over to it; if both kept it, the new control would stand in a group
            // alone.
            if (CTKPControl* before = controls->GetAt(index); before && before->GetBeginGroup()) {
                before->SetBeginGroup(FALSE);
                beginGroup = TRUE;
            }
        }
        // The copy keeps the group start it was cloned with, and takes the
        // one of the control it goes before.
        CTKPControl* copy = controls->AddClone(control, index < 0 ? 0 : index, FALSE);
        if (copy) {
            if (beginGroup)
                copy->BeginGroup = TRUE;
            if (CTKPCommandBars* commandBars = GetCommandBars())
                commandBars->SetDragControl(copy);
        }
    } else {
        // A drop on itself changes the group start instead: after more than 4 pixels of movement,
        // ending in the later half begins a group and in the earlier half removes the start.
        // Moving along x from 50, 54 changes nothing and 55 does. The control at index 0 gets no
        // group start.
        if (std::abs(drop.x - start.x) > 4 || std::abs(drop.y - start.y) > 4)
            control->SetBeginGroup(after && control->m_nIndex != 0);
        result = TKPDRAG_CANCELLED;
    }
    m_dwUpdateFlags |= 1;
    OnRecalcLayout();
    // A docked bar's new size is the frame's to lay out, which it leaves for its next idle
    // time: under the customization sheet's modal loop that would come only when the sheet
    // closes, and the bar would show the new control as a blank gap until then.
    if (CTKPCommandBars* commandBars = GetCommandBars())
        commandBars->FlushFrameLayout();
    SetInsertMark(this, CRect(0, 0, 0, 0));
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CTKPCustomizeDragContext::UpdateCursor() const
{
    ::SetCursor(!m_pTarget ? m_hCursorNoDrop : (!m_bMove || m_bCopyOnly) ? m_hCursorCopy : m_hCursorMove);
}

// The old target is left before the new bar is entered, which clears its mark. A bar that refuses
// the enter call leaves no target, so the next move over it tries to enter again.
void CTKPCustomizeDragContext::UpdateTarget(CPoint screen)
{
    CTKPCommandBar* bar = FindTarget(screen);
    CPoint client = screen;
    if (bar)
        bar->ScreenToClient(&client);
    if (bar && bar == m_pTarget) {
        bar->OnCustomizeDragOver(m_pControl, client);
    } else {
        if (m_pTarget)
            m_pTarget->OnCustomizeDragLeave();
        m_pTarget = nullptr;
        if (bar && bar->OnCustomizeDragEnter(m_pControl, client))
            m_pTarget = bar;
    }
    UpdateCursor();
}

// Blocks until the drop or a cancel, with the mouse captured by the customization window or else
// the site. The caller must keep the control alive meanwhile, as dispatched messages can run other
// code. A release before any mouse move gives TKPDRAG_CANCELLED; after one, a release over no
// target gives TKPDRAG_DELETED.
int CTKPCustomizeDragContext::DoDragDrop(CTKPControl* control, BOOL copyOnly)
{
    CWnd* owner = m_pCustomizeWindow ? m_pCustomizeWindow : m_pCommandBars ? m_pCommandBars->GetSite() : nullptr;
    HWND capture = owner ? owner->GetSafeHwnd() : nullptr;
    if (!capture || !control)
        return TKPDRAG_CANCELLED;
    m_pControl = control;
    m_bCopyOnly = copyOnly;
    m_bMove = FALSE;
    m_pTarget = nullptr;
    ::GetCursorPos(&m_ptStart);
    ::SetCapture(capture);
    int result = TKPDRAG_CANCELLED;
    bool dropped = false, firstMove = true;
    while (!dropped) {
        if (::GetCapture() != capture) {
            result = TKPDRAG_CANCELLED;
            break;
        }
        MSG msg;
        // Windows hands out paint messages when nothing else waits, so they are fetched first;
        // otherwise steady mouse movement would hold back the insert marks.
        while (::PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
            ::DispatchMessageW(&msg);
        // WM_QUIT is posted again for the outer loop, which would otherwise not see it.
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            result = TKPDRAG_CANCELLED;
            break;
        }
        bool cancel = false;
        switch (msg.message) {
        case WM_KEYDOWN:
            if (msg.wParam == VK_ESCAPE)
                cancel = true;
            else if (msg.wParam == VK_CONTROL)
                m_bMove = FALSE;
            UpdateCursor();
            break;
        case WM_KEYUP:
            if (msg.wParam == VK_CONTROL)
                m_bMove = TRUE;
            UpdateCursor();
            break;
        case WM_MOUSEMOVE: {
            if (firstMove && control->GetParent())
                control->OnCustomizeDragOver(control, CPoint(0, 0));
            firstMove = false;
            // GetKeyState is negative while the key is down: with Ctrl held the drag copies,
            // without it the drag moves.
            m_bMove = ::GetKeyState(VK_CONTROL) >= 0;
            CPoint screen(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
            if (msg.hwnd && ::IsWindow(msg.hwnd))
                ::ClientToScreen(msg.hwnd, &screen);
            UpdateTarget(screen);
            result = TKPDRAG_DELETED;
            if (!(msg.wParam & MK_LBUTTON))
                dropped = true;
            break;
        }
        case WM_LBUTTONUP:
            dropped = true;
            break;
        case WM_RBUTTONDOWN:
            cancel = true;
            break;
        default:
            ::DispatchMessageW(&msg);
            break;
        }
        if (cancel) {
            result = TKPDRAG_CANCELLED;
            break;
        }
        if (dropped && m_pTarget) {
            result = m_bMove && !m_bCopyOnly ? TKPDRAG_MOVED : TKPDRAG_COPIED;
            CPoint cursor = msg.pt, start = m_ptStart;
            if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
                cursor = CPoint(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
                if (msg.hwnd && ::IsWindow(msg.hwnd))
                    ::ClientToScreen(msg.hwnd, &cursor);
            }
            m_pTarget->ScreenToClient(&cursor);
            m_pTarget->ScreenToClient(&start);
            m_pTarget->OnCustomizeDrop(control, result, cursor, start);
        }
    }
    // Runs after a drop and a cancel alike, so that no insert mark stays on the bar.
    if (m_pTarget)
        m_pTarget->OnCustomizeDragLeave();
    m_pTarget = nullptr;
    m_pControl = nullptr;
    if (::GetCapture() == capture)
        ::ReleaseCapture();
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    return result;
}

void TKPCustomizeStartDrag(CTKPControl* control, CPoint point)
{
    CTKPCommandBar* bar = control->GetParent();
    CTKPCommandBars* commandBars = bar ? bar->GetCommandBars() : nullptr;
    if (!commandBars)
        return;
    // Resizing needs the control to be selected already, so a first press at its edge drags and a
    // later one resizes.
    if (commandBars->dragControl == control && control->IsCustomizeResizeAllow() && control->OnCustomizeResize(point))
        return;
    // The extra reference keeps the control usable after Remove below, until the release at the
    // end.
    control->InternalAddRef();
    commandBars->SetDragControl(control);
    int result = commandBars->GetCustomizeContext()->DoDragDrop(control, FALSE);
    // After a move the clone is already in place, and after a release outside the bars there is
    // none; the original goes in both cases.
    if ((result == TKPDRAG_DELETED || result == TKPDRAG_MOVED) && control->m_pControls) {
        ClosePopupAndSelection(bar);
        // After a move the drop has selected the clone, and that selection must stay.
        if (commandBars->dragControl == control)
            commandBars->SetDragControl(nullptr);
        CTKPControls* controls = control->m_pControls;
        // Read before Remove, while the index still leads to the neighbour. If the control began a
        // group, the next one takes that over.
        CTKPControl* next = controls->GetAt(control->m_nIndex + 1);
        if (control->GetBeginGroup() && next)
            next->SetBeginGroup(TRUE);
        // The new first control starts no group.
        if (control->m_nIndex == 0 && next)
            next->SetBeginGroup(FALSE);
        controls->Remove(control);
        bar->OnRecalcLayout();
        // As at a drop: the frame would size the docked bar only when the sheet closes, leaving
        // a blank gap of the removed control's width until then.
        commandBars->FlushFrameLayout();
    }
    // The selection is set again: its bar repaints and the customization
    // window (or the site) hears of it.
    commandBars->SetDragControl(commandBars->dragControl);
    Repaint(bar);
    control->InternalRelease();
}

void CTKPControl::CustomizeStartDrag(CPoint point)
{
    TKPCustomizeStartDrag(this, point);
}

BOOL CTKPControl::OnCustomizeResize(CPoint point)
{
    return TKPCustomizeResize(this, point);
}

HCURSOR TKPCustomizeCursor(UINT id)
{
    return ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
}

BOOL TKPCustomizeResizeCursor(CTKPControl* control, CPoint point)
{
    BOOL rightEdge = FALSE;
    if (!control || !control->IsCustomizeResizeAllow() || !control->IsVisible() ||
        !OnResizeEdge(control->GetRect(), point, rightEdge))
        return FALSE;
    ::SetCursor(TKPCustomizeCursor(TKPCUR_RESIZE));
    return TRUE;
}

// The opposite edge stays put. For a rectangle from 100 to 150 with a minimum of 20, a right edge
// pulled to 110 stops at 120, and a left edge pulled to 145 stops at 130.
CRect TKPResizedRect(const CRect& rect, BOOL rightEdge, int x, int minWidth)
{
    CRect resized(rect);
    if (rightEdge)
        resized.right = std::max<int>(x, rect.left + minWidth);
    else
        resized.left = std::min<int>(x, rect.right - minWidth);
    return resized;
}

// FALSE means the point is on no edge or the bar has no window, and the caller goes on to drag.
// Once the loop has run the answer is TRUE, even when Escape or a lost capture left the width
// unchanged.
BOOL TKPCustomizeResize(CTKPControl* control, CPoint point)
{
    CTKPCommandBar* bar = control->GetParent();
    CRect rect = control->GetRect();
    BOOL onRight = FALSE;
    if (!bar || !bar->GetSafeHwnd() || !OnResizeEdge(rect, point, onRight))
        return FALSE;
    CTKPCommandBars* commandBars = bar->GetCommandBars();
    if (commandBars)
        commandBars->SetDragControl(nullptr);
    // Pending paint is done before updates are locked, because the outline inverts the pixels on
    // the screen and is erased by inverting the same ones.
    bar->UpdateWindow();
    HWND hwnd = bar->GetSafeHwnd();
    ::SetCapture(hwnd);
    ::SetCursor(DragCursor(TKPCUR_RESIZE));
    ::LockWindowUpdate(::GetDesktopWindow());
    HDC desktop = ::GetDCEx(nullptr, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    CRect screen = rect;
    bar->ClientToScreen(&screen);
    // Inverting the inner rectangle a second time restores it, so a border 2 pixels wide remains.
    // A second call with the same rectangle removes the outline, so each call that draws one needs
    // a call that erases it.
    auto frame = [desktop](const CRect& r) {
        CRect inner(r);
        inner.DeflateRect(2, 2);
        ::InvertRect(desktop, &r);
        ::InvertRect(desktop, &inner);
    };
    frame(screen);
    const BOOL rightEdge = onRight;
    const int minWidth = control->GetCustomizeMinWidth();
    CRect resized = rect;
    bool accepted = false;
    while (::GetCapture() == hwnd) {
        MSG msg;
        if (!::GetMessageW(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
            break;
        if (msg.message == WM_LBUTTONUP) {
            accepted = true;
            break;
        }
        if (msg.message == WM_MOUSEMOVE) {
            CPoint at(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
            if (msg.hwnd != hwnd && msg.hwnd)
                ::MapWindowPoints(msg.hwnd, hwnd, &at, 1);
            frame(screen);
            resized = TKPResizedRect(rect, rightEdge, at.x, minWidth);
            screen = resized;
            bar->ClientToScreen(&screen);
            frame(screen);
            continue;
        }
        ::DispatchMessageW(&msg);
    }
    // The last outline is erased while the lock still holds; a window repainting first would leave
    // inverted pixels behind.
    frame(screen);
    if (::GetCapture() == hwnd)
        ::ReleaseCapture();
    ::LockWindowUpdate(nullptr);
    ::ReleaseDC(nullptr, desktop);
    if (commandBars)
        commandBars->SetDragControl(control);
    if (accepted && resized.Width() != rect.Width()) {
        control->SetWidth(resized.Width());
        bar->OnRecalcLayout();
    }
    return TRUE;
}
