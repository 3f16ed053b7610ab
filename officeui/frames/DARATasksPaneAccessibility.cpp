// What the tasks pane tells accessibility clients: the page, a group's
// caption or a task under a point, and the task that takes the focus.
#include "officeui/frames/DARATasksPane.h"

#include "officeui/controls/DARAWnd.h"
#include "officeui/foundation/DARAGlobals.h"

namespace {
// The rectangle is passed by value, so the item's own m_rect stays in client coordinates. Without
// a pane or its window there is nothing to convert by, and the rectangle comes back unchanged.
CRect ToScreen(CWnd* pPane, CRect rect)
{
    if (pPane && pPane->GetSafeHwnd())
        pPane->ClientToScreen(&rect);
    return rect;
}
}  // namespace

void CDARATaskPageItem::FillAccessibilityData(CDARAAccessibilityData& data)
{
    data.m_strAccName = m_strName;
    data.m_nAccRole = ROLE_SYSTEM_PAGETAB;
    data.m_bAccState = STATE_SYSTEM_DEFAULT;
    data.m_nAccHit = 1;
}

void CDARATaskGroupItem::FillAccessibilityData(CWnd* pPane, CDARAAccessibilityData& data) const
{
    data.m_strAccName = m_strName;
    data.m_nAccRole = ROLE_SYSTEM_OUTLINEBUTTON;
    data.m_bAccState = STATE_SYSTEM_FOCUSABLE | (m_bIsCollapsed ? STATE_SYSTEM_COLLAPSED : STATE_SYSTEM_EXPANDED);
    data.m_strAccDefAction = m_bIsCollapsed ? L"Expand" : L"Collapse";
    data.m_nAccHit = 1;
    data.m_rectAccLocation = ToScreen(pPane, m_rect);
}

void CDARATaskItem::FillAccessibilityData(CWnd* pPane, CDARAAccessibilityData& data) const
{
    data.m_strAccName = m_strName;
    data.m_nAccRole = ROLE_SYSTEM_LINK;
    data.m_bAccState = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_LINKED | (m_bEnabled ? 0 : STATE_SYSTEM_UNAVAILABLE);
    data.m_strAccDefAction = L"Click";
    data.m_nAccHit = 1;
    data.m_rectAccLocation = ToScreen(pPane, m_rect);
}

// Unpacks lVal into a screen point and fills m_AccData with what lies there. A task or caption
// wins over the page, and FALSE comes back just when neither is hit and the pane has no page.
BOOL CDARATasksPane::OnSetAccData(long lVal)
{
    CPoint point = CDARAWnd::UnpackAccChild(lVal);
    ScreenToClient(&point);
    // Always from a clean record: what the last element said must not stay.
    m_AccData.Clear();
    CDARATaskGroupItem* caption = HitTestGroupCaption(point);
    CDARATaskItem* task = HitTestTask(point);
    if (!caption && !task) {
        if (GetPageCount() == 0)
            return FALSE;
        m_lstPages[static_cast<size_t>(GetActivePage())]->FillAccessibilityData(m_AccData);
        // The page item sets no location itself, so the record gets the tasks area here, converted
        // to screen coordinates like the other locations.
        m_AccData.m_rectAccLocation = m_rectTasks;
        ClientToScreen(&m_AccData.m_rectAccLocation);
        return TRUE;
    }
    if (caption) {
        caption->FillAccessibilityData(this, m_AccData);
        if (caption == m_pClickedGroupCaption)
            m_AccData.m_bAccState |= STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSED;
    }
    // This runs after the caption branch, so if both were hit the task's name, role and location
    // would replace the caption's.
    if (task) {
        task->FillAccessibilityData(this, m_AccData);
        if (task == m_pClickedTask)
            m_AccData.m_bAccState |= STATE_SYSTEM_FOCUSED;
    }
    return TRUE;
}

// The event names the pane itself through CHILDID_SELF; the indexes serve just to check that the
// task exists before anything is announced.
void CDARATasksPane::NotifyTaskFocus(int nGroup, int nTask)
{
    CDARAGlobals& globals = DARAGlobals();
    if (globals.m_bAccessibilitySupport && GetSafeHwnd() && GetTask(nGroup, nTask))
        globals.NotifyAccessibilityEvent(EVENT_OBJECT_FOCUS, m_hWnd, OBJID_CLIENT, CHILDID_SELF);
}

// Relies on OnLButtonDown having set m_pClickedTask first. The packed corner is what OnSetAccData
// later unpacks and hit-tests; PtInRect counts the top and left edges as inside, so the corner
// belongs to the task's rectangle.
void CDARATasksPane::NotifyPressedTaskFocus()
{
    CDARAGlobals& globals = DARAGlobals();
    if (!m_pClickedTask || !globals.m_bAccessibilitySupport)
        return;
    // The element is named by its top-left corner on the screen.
    CPoint corner = m_pClickedTask->m_rect.TopLeft();
    ClientToScreen(&corner);
    globals.NotifyAccessibilityEvent(EVENT_OBJECT_FOCUS, m_hWnd, OBJID_CLIENT,
                                     CDARAWnd::PackAccChild(corner.x, corner.y));
}
