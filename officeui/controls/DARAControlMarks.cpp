/*
 * Window helpers that repaint the parent's area under a control, pick the window to notify, mirror
 * a dialog like the main window and draw a border in the current look. Each accepts a null window
 * and then does nothing.
 */
#include "officeui/controls/DARAControlMarks.h"

#include "officeui/foundation/DARAVisualManager.h"

void DARARedrawInParent(CWnd* control)
{
    CWnd* parent = control ? control->GetParent() : nullptr;
    if (!parent)
        return;
    CRect rect;
    control->GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    parent->RedrawWindow(&rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

CWnd* DARANotifyTarget(CWnd* control)
{
    if (!control || !control->GetSafeHwnd())
        return nullptr;
    CWnd* target = control->GetOwner();
    return target ? target : control->GetParent();
}

void DARAFollowMainWindowLayout(CWnd* dialog)
{
    CWnd* main = AfxGetMainWnd();
    if (dialog && main && main->GetSafeHwnd() && (main->GetExStyle() & WS_EX_LAYOUTRTL))
        dialog->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
}

BOOL DARADrawLookBorder(CWnd* control)
{
    if (!control || !control->GetSafeHwnd() || !(control->GetStyle() & WS_BORDER))
        return FALSE;
    CWindowDC dc(control);
    CRect window;
    control->GetWindowRect(&window);
    // A window DC starts at the window's own corner, so a control at (300, 200) sized 80 by 24
    // becomes (0, 0, 80, 24).
    window.OffsetRect(-window.left, -window.top);
    CDARAVisualManager::GetInstance()->OnDrawControlBorder(&dc, window, control, FALSE);
    return TRUE;
}
