/*
 * Turns keys and loss of focus in the in-place edit into EndEdit on its appointment, with TRUE to
 * discard the text and FALSE to keep it.
 */
#include "officeui/planner/DARAPlannerEdit.h"

#include "officeui/planner/DARAAppointment.h"

BEGIN_MESSAGE_MAP(CDARAPlannerEdit, CEdit)
    ON_CONTROL_REFLECT(EN_KILLFOCUS, OnKillFocusReflect)
END_MESSAGE_MAP()

BOOL CDARAPlannerEdit::PreTranslateMessage(MSG* msg)
{
    if (CEdit::PreTranslateMessage(msg))
        return TRUE;
    if (!msg || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST || !m_pAppointment)
        return FALSE;
    // Ending the edit destroys this window: nothing of it is touched after.
    if (msg->wParam == VK_TAB || msg->wParam == VK_RETURN) {
        m_pAppointment->EndEdit(FALSE);
        // TRUE stops the message here; otherwise it would be dispatched to a window that EndEdit
        // has just destroyed.
        return TRUE;
    }
    if (msg->wParam == VK_ESCAPE) {
        m_pAppointment->EndEdit(TRUE);
        return TRUE;
    }
    return FALSE;
}

void CDARAPlannerEdit::OnKillFocusReflect()
{
    if (m_pAppointment)
        m_pAppointment->EndEdit(FALSE);
}

void CDARAPlannerEdit::PostNcDestroy()
{
    // Requires an object made with new.
    delete this;
}
