/*
 * Hosts one month calendar as the whole content of a toolbar and carries a picked date to the
 * command it belongs to. Mouse input lands in the calendar, which calls back into the bar:
 * selection changes go to NotifySelectionChanged, finished picks to OnDateSelected. A pick then
 * goes either through the popup's button or, outside a popup, to the command's buttons, the
 * last-date map and the owner. The style bits must be set before the window is made, because
 * OnCreate copies them into the calendar.
 */
#include "officeui/controls/DARACalendarBar.h"

#include "officeui/controls/DARACalendarMenuButton.h"
#include "officeui/controls/DARAControlMarks.h"
#include "officeui/toolbars/DARAPopupMenu.h"


IMPLEMENT_SERIAL(CDARACalendarBar, CDARAPopupMenuBar, VERSIONABLE_SCHEMA | 1)

#ifndef AFX_IDS_IDLEMESSAGE
#define AFX_IDS_IDLEMESSAGE 0xE001
#endif

namespace {

// Made at program start, gone at exit.
CMap<UINT, UINT, DATE, DATE> g_lastDates;

}  // namespace

BEGIN_MESSAGE_MAP(CDARACalendarBar, CDARAPopupMenuBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CDARACalendarBar::CDARACalendarBar()
{
    CommonInit();
}

void CDARACalendarBar::CommonInit()
{
    // The calendar's tips need the toolbars' tooltips on.
    CDARAToolBar::s_bShowTooltips = TRUE;
    m_bLocked = TRUE;
}

// This form keeps m_bNotifyOwner off, so selection changes stay silent and just a finished pick is
// reported.
CDARACalendarBar::CDARACalendarBar(const COleDateTime& date, UINT nCommandID)
    : m_nCommandID(nCommandID), m_bNotifyOwner(FALSE)
{
    CommonInit();
    m_wndCalendar.SetDate(date);
}

CDARACalendarBar::CDARACalendarBar(const CDARACalendarBar& src, UINT nCommandID, BOOL bMultiple)
    : m_nCommandID(nCommandID)
{
    CommonInit();
    m_wndCalendar.SetDate(src.m_wndCalendar.GetDate());
    // Only the date comes from src. The style starts from the default 0x1B, so bMultiple gives
    // 0x1F and otherwise it stays 0x1B.
    m_dwCalendarStyle = bMultiple ? (m_dwCalendarStyle | CBR_MULTISELECTION) : (m_dwCalendarStyle & ~CBR_MULTISELECTION);
}

// When nothing was stored for the command, date is left as the caller set it.
BOOL CDARACalendarBar::GetLastDate(UINT nCommandID, COleDateTime& date)
{
    DATE value = 0.0;
    if (!g_lastDates.Lookup(nCommandID, value))
        return FALSE;
    date = COleDateTime(value);
    return TRUE;
}

void CDARACalendarBar::SetLastDate(UINT nCommandID, const COleDateTime& date)
{
    g_lastDates.SetAt(nCommandID, date);
}

void CDARACalendarBar::SetCalendarStyle(DWORD dwStyle, DWORD dwMask)
{
    const BOOL wasMultiple = (m_dwCalendarStyle & CBR_MULTISELECTION) != 0;
    // Bits outside dwMask survive: 0x1B with style 0x04 and mask 0x06 becomes 0x1D, multiple
    // selection on and week numbers off.
    m_dwCalendarStyle = (m_dwCalendarStyle & ~dwMask) | (dwStyle & dwMask);
    const BOOL multiple = (m_dwCalendarStyle & CBR_MULTISELECTION) != 0;
    // Only leaving multiple selection drops the selection: a single date
    // (the date a calendar button's popup opens on) stays.
    if (wasMultiple && !multiple)
        m_wndCalendar.ClearSelection(TRUE, TRUE);
    // Must follow ClearSelection: SetSelectionMode drops two or more dates without a notice, and
    // ClearSelection would then find nothing to report.
    m_wndCalendar.SetSelectionMode(multiple, 0, FALSE);
    m_wndCalendar.m_bShowWeekNumbers = (m_dwCalendarStyle & CBR_WEEKNUMBER) != 0;
    m_wndCalendar.RecalcLayout(TRUE);
}

void CDARACalendarBar::SetSelectedDays(const CList<DATE, DATE&>& lstDates, CWnd*, BOOL bRedraw)
{
    m_wndCalendar.SetSelectedDates(lstDates, FALSE, bRedraw);
}

BOOL CDARACalendarBar::CreateCalendarBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID, BOOL bMultiple)
{
    m_dwCalendarStyle = bMultiple ? (m_dwCalendarStyle | CBR_MULTISELECTION) : (m_dwCalendarStyle & ~CBR_MULTISELECTION);
    // Made as a toolbar, so that the calendar buttons of its command find it among all bars.
    return Create(pParentWnd, dwStyle, nID);
}

BOOL CDARACalendarBar::CreateControl(CWnd* pParentWnd, const CRect& rect, UINT nID, BOOL bMultiple, DWORD dwStyle)
{
    m_wndCalendar.m_bFitSingleMonth = TRUE;
    // Set before creation, since OnCreate reads it to give the calendar its border.
    m_bIsDlgControl = TRUE;
    if (!CreateCalendarBar(pParentWnd, dwStyle | CBRS_ALIGN_TOP, nID, bMultiple))
        return FALSE;
    m_dwStyle &= ~(CBRS_GRIPPER | CBRS_BORDER_ANY);
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    SetOwner(pParentWnd);
    m_nCommandID = nID;
    m_bCommandsToFrame = FALSE;
    SetControlVisualMode(pParentWnd);
    return TRUE;
}

int CDARACalendarBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARAPopupMenuBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_wndCalendar.SetSelectionMode((m_dwCalendarStyle & CBR_MULTISELECTION) != 0, 0, FALSE);
    m_wndCalendar.m_bShowWeekNumbers = (m_dwCalendarStyle & CBR_WEEKNUMBER) != 0;
    if (!m_wndCalendar.Create(WS_CHILD | WS_VISIBLE | (m_bIsDlgControl ? WS_BORDER : 0), CRect(0, 0, 0, 0), this, 1))
        return -1;
    SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return 0;
}

void CDARACalendarBar::OnSize(UINT nType, int cx, int cy)
{
    CDARAPopupMenuBar::OnSize(nType, cx, cy);
    // The first size message can come while the base class is being created, before the calendar
    // has a window.
    if (m_wndCalendar.GetSafeHwnd())
        m_wndCalendar.SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CSize CDARACalendarBar::CalcSize()
{
    // A zero month width means that no layout has been done yet.
    if (m_wndCalendar.m_nMonthWidth == 0)
        m_wndCalendar.RecalcLayout(FALSE);
    int height = m_wndCalendar.m_nMonthHeight + 2 * m_wndCalendar.m_nMarginY;
    if (m_wndCalendar.m_bShowTodayButton)
        height += m_wndCalendar.GetTodayButtonHeight() + 10;
    return CSize(m_wndCalendar.m_nMonthWidth + 2 * m_wndCalendar.m_nMarginX, height);
}

void CDARACalendarBar::NotifySelectionChanged()
{
    if (!m_bNotifyOwner || !GetSafeHwnd())
        return;
    if (CWnd* target = DARANotifyTarget(this))
        target->SendMessage(VUZU_CALENDAR_ON_SELCHANGED, 0, reinterpret_cast<LPARAM>(m_hWnd));
}

CDARACalendarMenuButton* CDARACalendarBar::GetPopupButton() const
{
    CDARAPopupMenu* popup = GetParentPopupMenu();
    return popup ? DYNAMIC_DOWNCAST(CDARACalendarMenuButton, popup->GetParentButton()) : nullptr;
}

BOOL CDARACalendarBar::OnDateSelected(COleDateTime date)
{
    // Inside a popup the button takes the date and runs the command; the last-date map is not
    // written on this path.
    if (CDARACalendarMenuButton* button = GetPopupButton()) {
        button->SetDate(date, TRUE);
        // Closes the menus: this bar and its calendar go with them.
        InvokeCommand(button->m_nID, button);
        return TRUE;
    }
    CObList buttons;
    CDARAToolBar::GetCommandButtons(m_nCommandID, buttons);
    for (POSITION pos = buttons.GetHeadPosition(); pos;)
        if (auto* button = DYNAMIC_DOWNCAST(CDARACalendarMenuButton, buttons.GetNext(pos)))
            button->SetDate(date, FALSE);
    // Stored before the command is sent, so that its handler can already read the date with
    // GetLastDate.
    SetLastDate(m_nCommandID, date);
    if (CWnd* target = DARANotifyTarget(this))
        target->SendMessage(WM_COMMAND, m_nCommandID, 0);
    return TRUE;
}

int CDARACalendarBar::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    // Goes straight to CWnd, past the popup menu bar's own answer to mouse activation.
    return CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
}

CSize CDARACalendarBar::CalcSize(BOOL)
{
    return CalcSize();
}

void CDARACalendarBar::ShowCommandMessageString(UINT uiCmdId)
{
    // An id of -1 means no command and brings back the idle text.
    if (CWnd* target = DARANotifyTarget(this))
        target->SendMessage(WM_SETMESSAGESTRING, uiCmdId == (UINT)-1 ? AFX_IDS_IDLEMESSAGE : uiCmdId);
}

void CDARACalendarBar::Serialize(CArchive& ar)
{
    CDARAPopupMenuBar::Serialize(ar);
    if (ar.IsStoring()) {
        // The reading branch takes the values in this same order, so change both together.
        ar << static_cast<int>(m_bNotifyOwner) << static_cast<int>(m_nCommandID);
    } else {
        int notify = 0, command = 0;
        ar >> notify >> command;
        m_bNotifyOwner = notify;
        m_nCommandID = static_cast<UINT>(command);
        m_wndCalendar.RecalcLayout(TRUE);
    }
}
