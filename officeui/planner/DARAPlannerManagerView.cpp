/*
 * Holds one planner child window and relays between it and the framework. Going down, sizing,
 * focus, printing and Edit handlers fetch the window through GetPlanner() and act when it has a
 * handle. Coming up, the planner sends registered messages to its parent; the message map leads
 * each to a small handler that unpacks the parameters and calls a virtual hook. Where a notice
 * asks a question, the hook's answer travels back as the message result. OnCreate chooses the
 * planner, and GetPlanner() gives that same window from then on.
 */
#include "officeui/planner/DARAPlannerManagerView.h"
#include "classlib/AfxRes.h"
#include "classlib/CmdUI.h"

IMPLEMENT_DYNCREATE(CDARAPlannerManagerView, CView)

namespace {

// The planner's notices to its parent, registered once.
#define DARA_PLANNER_MESSAGE(var, name) const UINT var = ::RegisterWindowMessageW(name);
// RegisterWindowMessageW gives the same number for the same string throughout a session, so these
// match the planner's own constants as long as both sides spell the string alike.
DARA_PLANNER_MESSAGE(s_msgAdd, L"DARA_PLANNER_ADD_APPOINTMENT")
DARA_PLANNER_MESSAGE(s_msgUpdate, L"DARA_PLANNER_UPDATE_APPOINTMENT")
DARA_PLANNER_MESSAGE(s_msgBeforeUpdate, L"DARA_PLANNER_BEFORE_UPDATE_APPOINTMENT")
DARA_PLANNER_MESSAGE(s_msgRemove, L"DARA_PLANNER_REMOVE_APPOINTMENT")
DARA_PLANNER_MESSAGE(s_msgRemoveAll, L"DARA_PLANNER_REMOVE_ALL_APPOINTMENTS")
DARA_PLANNER_MESSAGE(s_msgBeforeSelect, L"DARA_PLANNER_BEFORE_SELECT_APPOINTMENT")
DARA_PLANNER_MESSAGE(s_msgSelect, L"DARA_PLANNER_SELECT_APPOINTMENT")
DARA_PLANNER_MESSAGE(s_msgDrop, L"DARA_PLANNER_DROP_APPOINTMENTS")
DARA_PLANNER_MESSAGE(s_msgDrag, L"DARA_PLANNER_DRAG_APPOINTMENTS")
DARA_PLANNER_MESSAGE(s_msgBeginChange, L"DARA_PLANNER_BEGIN_CHANGE_OPERATION")
DARA_PLANNER_MESSAGE(s_msgEndChange, L"DARA_PLANNER_END_CHANGE_OPERATION")
DARA_PLANNER_MESSAGE(s_msgDblClk, L"DARA_PLANNER_LBUTTONDBLCLK")
DARA_PLANNER_MESSAGE(s_msgKeyDown, L"DARA_PLANNER_KEYDOWN")
DARA_PLANNER_MESSAGE(s_msgIconUpDown, L"DARA_PLANNER_ICONUPDOWN_CLICK")
DARA_PLANNER_MESSAGE(s_msgDayCaption, L"DARA_PLANNER_DAYCAPTION_CLICK")
DARA_PLANNER_MESSAGE(s_msgWeekCaption, L"DARA_PLANNER_WEEKCAPTION_CLICK")
DARA_PLANNER_MESSAGE(s_msgTypeChanged, L"DARA_PLANNER_TYPE_CHANGED")
DARA_PLANNER_MESSAGE(s_msgDateChanged, L"DARA_PLANNER_DATE_CHANGED")
DARA_PLANNER_MESSAGE(s_msgResourceChanged, L"DARA_PLANNER_RESOURCEID_CHANGED")
#undef DARA_PLANNER_MESSAGE

CDARAAppointment* App(LPARAM lParam)
{
    // The pointer crosses inside LPARAM unchecked, so sender and receiver must share a process. It
    // can be null: UpdateAppointment sends 0 after updating a recurrence clone with a new query.
    return reinterpret_cast<CDARAAppointment*>(lParam);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDARAPlannerManagerView, CView)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
    ON_WM_TIMECHANGE()
    ON_REGISTERED_MESSAGE(s_msgAdd, OnAddMessage)
    ON_REGISTERED_MESSAGE(s_msgUpdate, OnUpdateMessage)
    ON_REGISTERED_MESSAGE(s_msgBeforeUpdate, OnBeforeUpdateMessage)
    ON_REGISTERED_MESSAGE(s_msgRemove, OnRemoveMessage)
    ON_REGISTERED_MESSAGE(s_msgRemoveAll, OnRemoveAllMessage)
    ON_REGISTERED_MESSAGE(s_msgBeforeSelect, OnBeforeSelectMessage)
    ON_REGISTERED_MESSAGE(s_msgSelect, OnSelectMessage)
    ON_REGISTERED_MESSAGE(s_msgDrop, OnDropMessage)
    ON_REGISTERED_MESSAGE(s_msgDrag, OnDragMessage)
    ON_REGISTERED_MESSAGE(s_msgBeginChange, OnBeginChangeMessage)
    ON_REGISTERED_MESSAGE(s_msgEndChange, OnEndChangeMessage)
    ON_REGISTERED_MESSAGE(s_msgDblClk, OnDblClkMessage)
    ON_REGISTERED_MESSAGE(s_msgKeyDown, OnKeyDownMessage)
    ON_REGISTERED_MESSAGE(s_msgIconUpDown, OnIconUpDownMessage)
    ON_REGISTERED_MESSAGE(s_msgDayCaption, OnDayCaptionMessage)
    ON_REGISTERED_MESSAGE(s_msgWeekCaption, OnWeekCaptionMessage)
    ON_REGISTERED_MESSAGE(s_msgTypeChanged, OnTypeChangedMessage)
    ON_REGISTERED_MESSAGE(s_msgDateChanged, OnDateChangedMessage)
    ON_REGISTERED_MESSAGE(s_msgResourceChanged, OnResourceChangedMessage)
END_MESSAGE_MAP()

CDARAPlannerManagerView::~CDARAPlannerManagerView()
{
    // A planner made by OnCreate lives on the heap and is owned here; m_wndPlanner is a member and
    // goes by itself. With no heap planner this deletes null, which does nothing.
    delete m_pPlanner;
    m_pPlanner = nullptr;
}

int CDARAPlannerManagerView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The class test must precede the cast, which checks nothing itself. With no class set, an
    // unrelated class or a null from CreateObject, m_pPlanner stays null and GetPlanner() yields
    // the embedded window.
    if (m_pPlannerClass && m_pPlannerClass->IsDerivedFrom(RUNTIME_CLASS(CDARAPlannerManagerCtrl)))
        m_pPlanner = static_cast<CDARAPlannerManagerCtrl*>(m_pPlannerClass->CreateObject());
    // The window starts with an empty rectangle and gets its real size from OnSize. Returning -1
    // makes the creation of the view fail too.
    return GetPlanner()->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 0) ? 0 : -1;
}

BOOL CDARAPlannerManagerView::OnEraseBkgnd(CDC*)
{
    return TRUE;  // the planner covers the client area
}

void CDARAPlannerManagerView::OnSize(UINT type, int cx, int cy)
{
    CView::OnSize(type, cx, cy);
    if (GetPlanner()->GetSafeHwnd())
        GetPlanner()->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDARAPlannerManagerView::OnSetFocus(CWnd* pOldWnd)
{
    CView::OnSetFocus(pOldWnd);
    // Focus given to the view moves on to the planner, so that keystrokes reach it rather than
    // this window.
    if (GetPlanner()->GetSafeHwnd())
        GetPlanner()->SetFocus();
}

// The system broadcasts WM_TIMECHANGE to top-level windows, not to children, so the planner has to
// be told of a clock change by hand.
void CDARAPlannerManagerView::OnTimeChange()
{
    if (GetPlanner()->GetSafeHwnd())
        GetPlanner()->SendMessage(WM_TIMECHANGE, 0, 0);
}

int CDARAPlannerManagerView::HitTest(CPoint point)
{
    // The control's own answer (a derived control may override it); it
    // answers 0 while it has no view.
    return GetPlanner()->HitTest(point);
}

BOOL CDARAPlannerManagerView::OnPreparePrinting(CPrintInfo* pInfo)
{
    // The planner goes first so that whatever it sets in pInfo is in place when DoPreparePrinting
    // opens the print dialog.
    if (GetPlanner()->GetSafeHwnd())
        GetPlanner()->PreparePrinting(pInfo);
    return DoPreparePrinting(pInfo);
}

void CDARAPlannerManagerView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (GetPlanner()->GetSafeHwnd())
        GetPlanner()->BeginPrinting(pDC, pInfo);
}

void CDARAPlannerManagerView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (GetPlanner()->GetSafeHwnd())
        GetPlanner()->Print(pDC, pInfo);
}

void CDARAPlannerManagerView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    if (GetPlanner()->GetSafeHwnd())
        GetPlanner()->EndPrinting(pDC, pInfo);
}

void CDARAPlannerManagerView::OnEditCopy()
{
    // Repeats the test of OnUpdateEditCopy, so a command that arrives without a refreshed menu
    // still does nothing when the planner refuses. Cut and Paste follow the same pattern.
    if (GetPlanner()->GetSafeHwnd() && GetPlanner()->CanCopy())
        GetPlanner()->Copy();
}

void CDARAPlannerManagerView::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetPlanner()->GetSafeHwnd() && GetPlanner()->CanCopy());
}

void CDARAPlannerManagerView::OnEditCut()
{
    if (GetPlanner()->GetSafeHwnd() && GetPlanner()->CanCut())
        GetPlanner()->Cut();
}

void CDARAPlannerManagerView::OnUpdateEditCut(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetPlanner()->GetSafeHwnd() && GetPlanner()->CanCut());
}

void CDARAPlannerManagerView::OnEditPaste()
{
    if (GetPlanner()->GetSafeHwnd() && GetPlanner()->CanPaste())
        GetPlanner()->Paste(COleDateTime());
}

void CDARAPlannerManagerView::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetPlanner()->GetSafeHwnd() && GetPlanner()->CanPaste());
}

LRESULT CDARAPlannerManagerView::OnAddMessage(WPARAM, LPARAM lParam)
{
    OnAppointmentAdded(App(lParam));
    return 0;
}

LRESULT CDARAPlannerManagerView::OnUpdateMessage(WPARAM, LPARAM lParam)
{
    OnAppointmentUpdated(App(lParam));
    return 0;
}

LRESULT CDARAPlannerManagerView::OnBeforeUpdateMessage(WPARAM, LPARAM lParam)
{
    // The hook's value goes back untouched. UpdateAppointment gives up on exactly -1, so an
    // override that returns FALSE or 1 does not stop the update.
    return OnBeforeUpdateAppointment(App(lParam));
}

LRESULT CDARAPlannerManagerView::OnRemoveMessage(WPARAM, LPARAM lParam)
{
    return OnRemoveAppointment(App(lParam));
}

LRESULT CDARAPlannerManagerView::OnRemoveAllMessage(WPARAM, LPARAM)
{
    OnAllAppointmentsRemoved();
    return 0;
}

LRESULT CDARAPlannerManagerView::OnBeforeSelectMessage(WPARAM wParam, LPARAM lParam)
{
    // Turns the hook's yes or no into the planner's convention: TRUE becomes 0, which lets the
    // selection go on, and FALSE becomes -1, which SelectAppointment takes as a refusal.
    return OnBeforeSelectAppointment(App(lParam), static_cast<BOOL>(wParam)) ? 0 : -1;
}

LRESULT CDARAPlannerManagerView::OnSelectMessage(WPARAM wParam, LPARAM lParam)
{
    // wParam is 1 after selecting and 0 after deselecting. ClearAppointmentSelection sends the 0
    // form without asking first, so no OnBeforeSelectAppointment call need have come before.
    OnAppointmentSelected(App(lParam), static_cast<BOOL>(wParam));
    return 0;
}

LRESULT CDARAPlannerManagerView::OnDropMessage(WPARAM, LPARAM)
{
    OnDropAppointments();
    return 0;
}

LRESULT CDARAPlannerManagerView::OnDragMessage(WPARAM wParam, LPARAM)
{
    OnDragAppointments(static_cast<DROPEFFECT>(wParam));
    return 0;
}

LRESULT CDARAPlannerManagerView::OnBeginChangeMessage(WPARAM wParam, LPARAM)
{
    return OnBeginChangeOperation(static_cast<int>(wParam)) ? 0 : -1;
}

LRESULT CDARAPlannerManagerView::OnEndChangeMessage(WPARAM wParam, LPARAM lParam)
{
    OnEndChangeOperation(static_cast<int>(wParam), static_cast<BOOL>(lParam));
    return 0;
}

LRESULT CDARAPlannerManagerView::OnDblClkMessage(WPARAM wParam, LPARAM lParam)
{
    OnPlannerDblClk(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
    return 0;
}

LRESULT CDARAPlannerManagerView::OnKeyDownMessage(WPARAM wParam, LPARAM lParam)
{
    OnPlannerKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
    return 0;
}

LRESULT CDARAPlannerManagerView::OnIconUpDownMessage(WPARAM wParam, LPARAM)
{
    // Any wParam other than HT_UpIcon reaches the hook as FALSE. The result is 1 when the hook
    // returns TRUE, the reverse of the 0 that means yes for selection.
    return OnIconUpDownClick(wParam == CDARAPlannerView::HT_UpIcon) ? 1 : 0;
}

LRESULT CDARAPlannerManagerView::OnDayCaptionMessage(WPARAM, LPARAM)
{
    return OnDayCaptionClick() ? 1 : 0;
}

LRESULT CDARAPlannerManagerView::OnWeekCaptionMessage(WPARAM, LPARAM)
{
    return OnWeekCaptionClick() ? 1 : 0;
}

LRESULT CDARAPlannerManagerView::OnTypeChangedMessage(WPARAM wParam, LPARAM lParam)
{
    OnTypeChanged(static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
}

LRESULT CDARAPlannerManagerView::OnDateChangedMessage(WPARAM, LPARAM)
{
    OnDateChanged();
    return 0;
}

LRESULT CDARAPlannerManagerView::OnResourceChangedMessage(WPARAM, LPARAM)
{
    OnResourceIDChanged();
    return 0;
}
