#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerPrint.h"
#include "officeui/docking/DARATooltipManager.h"
#include "officeui/foundation/DARAVisualManager.h"

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

IMPLEMENT_DYNCREATE(CDARAPlannerManagerCtrl, CWnd)

const UINT CDARAPlannerManagerCtrl::DARA_PLANNER_DAYCAPTION_CLICK =
    ::RegisterWindowMessageW(L"DARA_PLANNER_DAYCAPTION_CLICK");
const UINT CDARAPlannerManagerCtrl::DARA_PLANNER_WEEKCAPTION_CLICK =
    ::RegisterWindowMessageW(L"DARA_PLANNER_WEEKCAPTION_CLICK");
const UINT CDARAPlannerManagerCtrl::DARA_PLANNER_ICONUPDOWN_CLICK =
    ::RegisterWindowMessageW(L"DARA_PLANNER_ICONUPDOWN_CLICK");

namespace {

int s_nFirstDayOfWeek = -1;

}  // namespace

int CDARAPlannerManagerCtrl::GetFirstDayOfWeek()
{
    if (s_nFirstDayOfWeek >= 0)
        return s_nFirstDayOfWeek;
    // The views know only weeks from Sunday or from Monday.
    return GetLocaleFirstDayOfWeek() == 0 ? 0 : 1;
}

void CDARAPlannerManagerCtrl::SetFirstDayOfWeek(int day)
{
    s_nFirstDayOfWeek = day < 0 ? -1 : (day == 0 ? 0 : 1);
}

BEGIN_MESSAGE_MAP(CDARAPlannerManagerCtrl, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CANCELMODE()
    ON_WM_CAPTURECHANGED()
    ON_WM_SETCURSOR()
    ON_WM_TIMER()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_DESTROY()
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
    ON_REGISTERED_MESSAGE(VUZU_UPDATETOOLTIPS, OnUpdateToolTips)
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
END_MESSAGE_MAP()

CDARAPlannerManagerCtrl::CDARAPlannerManagerCtrl()
{
    m_pAppsStorage = new CDARAAppointmentStorage;
    m_pClockIcons = new CDARAPlannerClockIcons;
    InitUpDownIcons();
    m_pViews[VIEW_DAY] = new CDARAPlannerViewDay;
    m_pCurrentView = m_pViews[VIEW_DAY];
    m_pCurrentView->SetDate(DARADayOf(COleDateTime::GetCurrentTime()));
    m_pCurrentView->Attach(this, nullptr);
}

CDARAPlannerManagerCtrl::~CDARAPlannerManagerCtrl()
{
    SetCalendar(nullptr);
    CDARATooltipManager::DeleteToolTip(m_pToolTip);
    delete m_pPrinter;
    if (m_pCurrentView)
        m_pCurrentView->Detach();
    ClearQuery();
    for (CDARAPlannerView*& view : m_pViews) {
        delete view;
        view = nullptr;
    }
    delete m_pAppsStorage;
    delete m_pClockIcons;
}

BOOL CDARAPlannerManagerCtrl::Create(DWORD style, const RECT& rect, CWnd* pParent, UINT id)
{
    if (!CreateViews())
        return FALSE;
    const CString cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    // The scroll bar is a child of ours, which the paint must leave alone.
    return CWnd::Create(cls, L"", (style & ~WS_VSCROLL) | WS_CLIPCHILDREN, rect, pParent, id);
}

CScrollBar* CDARAPlannerManagerCtrl::GetScrollBarCtrl(int bar) const
{
    return bar == SB_VERT && m_wndScrollVert.GetSafeHwnd() ? const_cast<CDARAScrollBar*>(&m_wndScrollVert)
                                                           : nullptr;
}

void CDARAPlannerManagerCtrl::ClearQuery()
{
    // Occurrences of recurrences are copies that the query array owns.
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i)
        if (m_arQueryApps[i]->IsRecurrenceClone())
            delete m_arQueryApps[i];
    m_arQueryApps.RemoveAll();
}

BOOL CDARAPlannerManagerCtrl::QueryAppointments(CDARAAppointmentArray& apps, const COleDateTime& from,
                                                const COleDateTime& to) const
{
    if (!m_pAppsStorage)
        return FALSE;
    m_pAppsStorage->Query(apps, from, to);
    return TRUE;
}

void CDARAPlannerManagerCtrl::UpdateAppointments()
{
    ClearQuery();
    if (m_pCurrentView) {
        // Resources side by side: the appointments of all of them.
        auto* multi = m_Type == VIEW_MULTI && m_bMultiResource
                          ? static_cast<CDARAAppointmentBaseMultiStorage*>(m_pAppsStorage)
                          : nullptr;
        const UINT current = multi ? multi->GetCurrentResourceID() : 0;
        if (multi)
            multi->SetCurrentResourceID(0);
        QueryAppointments(m_arQueryApps, m_pCurrentView->GetDateStart(), m_pCurrentView->GetDateEnd());
        if (multi)
            multi->SetCurrentResourceID(current);
    }
    AdjustLayout();
    // Whatever changed the appointments queried them again: the navigator's
    // bold days follow.
    UpdateCalendarsState();
}

void CDARAPlannerManagerCtrl::SetShowScrollBar(BOOL bShow, BOOL bRedraw)
{
    m_bShowScrollBar = bShow;
    if (!GetSafeHwnd())
        return;
    AdjustLayout(bRedraw);
}

void CDARAPlannerManagerCtrl::AdjustLayout(BOOL bRedraw)
{
    if (!GetSafeHwnd() || !m_pCurrentView)
        return;
    m_pCurrentView->AdjustLayout(bRedraw);
}

BOOL CDARAPlannerManagerCtrl::AddAppointment(CDARAAppointment* pApp, BOOL bRedraw)
{
    if (!pApp || NotifyParent(DARA_PLANNER_ADD_APPOINTMENT, 0, reinterpret_cast<LPARAM>(pApp)) == -1)
        return FALSE;
    if (!m_pAppsStorage->Add(pApp))
        return FALSE;
    UpdateAppointments();
    if (!bRedraw)
        return TRUE;
    return TRUE;
}

CDARAAppointmentBaseStorage* CDARAPlannerManagerCtrl::TakeStorage(CDARAAppointmentBaseStorage* pStorage)
{
    ClearQuery();
    const BOOL multiResource = dynamic_cast<CDARAAppointmentBaseMultiStorage*>(pStorage) != nullptr;
    // The multi-resource view cannot go on without resources.
    if (m_Type == VIEW_MULTI && !multiResource)
        SetType(VIEW_DAY, FALSE);
    CDARAAppointmentBaseStorage* old = m_pAppsStorage;
    m_pAppsStorage = pStorage;
    m_bMultiResource = multiResource;
    if (m_pViews[VIEW_MULTI] && m_pViews[VIEW_MULTI]->IsActive())
        m_pViews[VIEW_MULTI]->OnUpdate();
    UpdateAppointments();
    return old;
}

BOOL CDARAPlannerManagerCtrl::SetStorage(CDARAAppointmentBaseStorage* pStorage)
{
    if (!pStorage || pStorage == m_pAppsStorage)
        return FALSE;
    delete TakeStorage(pStorage);
    return TRUE;
}

CDARAAppointmentBaseStorage* CDARAPlannerManagerCtrl::SetStorage(CRuntimeClass* pClass, BOOL bDelete)
{
    auto* storage = static_cast<CDARAAppointmentBaseStorage*>(
        DARACreateObjectOf(pClass, RUNTIME_CLASS(CDARAAppointmentBaseStorage)));
    if (!storage)
        storage = m_bDefaultMultiStorage ? static_cast<CDARAAppointmentBaseStorage*>(new CDARAAppointmentMultiStorage)
                                         : new CDARAAppointmentStorage;
    CDARAAppointmentBaseStorage* old = TakeStorage(storage);
    if (bDelete) {
        delete old;
        old = nullptr;
    }
    return old;
}

BOOL CDARAPlannerManagerCtrl::RemoveAllAppointments(BOOL bRedraw)
{
    ClearQuery();
    const BOOL wasEmpty = m_pAppsStorage->IsEmpty();
    const BOOL done = m_pAppsStorage->RemoveAll();
    if (done && !wasEmpty)
        NotifyParent(DARA_PLANNER_REMOVE_ALL_APPOINTMENTS);
    if (bRedraw)
        UpdateAppointments();
    return done;
}

BOOL CDARAPlannerManagerCtrl::SetType(ViewType type, BOOL bRedraw)
{
    if (type == m_Type)
        return TRUE;
    if (type < VIEW_DAY || type > VIEW_MULTI)
        return FALSE;
    // Resources side by side need a storage that has them.
    if (type == VIEW_MULTI && !m_bMultiResource)
        return FALSE;
    if (!m_pViews[type]) {
        CDARAPlannerView* view = CreateView(type);
        if (!IsViewOfType(view, type)) {
            delete view;
            return FALSE;
        }
        m_pViews[type] = view;
    }
    CDARAPlannerView* previous = m_pCurrentView;
    const ViewType oldType = m_Type;
    // The stored appointments selected now stay so in the new view's query
    // (occurrence copies go with the old query).
    CDARAAppointmentList selected;
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i)
        if (m_arQueryApps[i]->IsSelected() && !m_arQueryApps[i]->IsRecurrenceClone())
            selected.AddTail(m_arQueryApps[i]);
    previous->Detach();
    m_Type = type;
    m_pCurrentView = m_pViews[type];
    m_pCurrentView->Attach(this, previous);
    // A view shown takes the window's font, or none when the window was
    // given back to the system font while another view showed.
    m_pCurrentView->SetFont(m_hFont);
    UpdateAppointments();
    RestoreAppointmentSelection(selected, FALSE);
    if (bRedraw && GetSafeHwnd())
        Invalidate();
    FollowShownDaysInCalendar();
    NotifyParent(DARA_PLANNER_TYPE_CHANGED, static_cast<WPARAM>(oldType), static_cast<LPARAM>(type));
    return TRUE;
}

CDARAPlannerView* CDARAPlannerManagerCtrl::CreateView(ViewType type) const
{
    switch (type) {
    case VIEW_DAY: return new CDARAPlannerViewDay;
    case VIEW_WORK_WEEK: return new CDARAPlannerViewWorkWeek;
    case VIEW_WEEK: return new CDARAPlannerViewWeek;
    case VIEW_MONTH: return new CDARAPlannerViewMonth;
    case VIEW_MULTI: return new CDARAPlannerViewMulti;
    default: return nullptr;
    }
}

BOOL CDARAPlannerManagerCtrl::IsViewOfType(const CDARAPlannerView* pView, ViewType type)
{
    static CRuntimeClass* const kExpected[5] = {
        RUNTIME_CLASS(CDARAPlannerViewDay), RUNTIME_CLASS(CDARAPlannerViewWorkWeek),
        RUNTIME_CLASS(CDARAPlannerViewWeek), RUNTIME_CLASS(CDARAPlannerViewMonth),
        RUNTIME_CLASS(CDARAPlannerViewMulti)};
    return pView && type >= VIEW_DAY && type <= VIEW_MULTI && pView->IsKindOf(kExpected[type]);
}

BOOL CDARAPlannerManagerCtrl::CreateViews()
{
    CDARAPlannerView* made[5] = {};
    BOOL ok = TRUE;
    for (int type = VIEW_DAY; type <= VIEW_MULTI && ok; ++type) {
        made[type] = CreateView(static_cast<ViewType>(type));
        ok = IsViewOfType(made[type], static_cast<ViewType>(type));
    }
    if (!ok) {
        for (CDARAPlannerView* view : made)
            delete view;
        return FALSE;
    }
    for (int type = VIEW_DAY; type <= VIEW_MULTI; ++type) {
        CDARAPlannerView*& slot = m_pViews[type];
        // A view of the same class made before keeps its settings; the
        // others are made when first shown.
        if (!slot || typeid(*slot) == typeid(*made[type])) {
            delete made[type];
            continue;
        }
        CDARAPlannerView* old = slot;
        slot = made[type];
        if (old && old == m_pCurrentView) {
            const COleDateTime start = old->GetSelectionStart(), end = old->GetSelectionEnd();
            old->Detach();
            m_pCurrentView = slot;
            m_pCurrentView->SetDate(old->GetDate());
            m_pCurrentView->Attach(this, old);
            m_pCurrentView->SetSelection(start, end, FALSE);
        }
        delete old;
    }
    return TRUE;
}

void CDARAPlannerManagerCtrl::SetDate(const COleDateTime& date, BOOL bRedraw)
{
    if (!m_pCurrentView)
        return;
    COleDateTime start = m_pCurrentView->GetSelectionStart(), end = m_pCurrentView->GetSelectionEnd();
    m_pCurrentView->SetDate(date);
    if (m_Type == VIEW_DAY || m_Type == VIEW_WORK_WEEK) {
        // The time selection goes along to the new date, its times of day kept.
        const COleDateTime from = DARADayOf(std::min(start, end));
        const int days = Round((DARADayOf(m_pCurrentView->GetDate()) - from).GetTotalDays());
        auto moved = [days](const COleDateTime& t) {
            const COleDateTime day = DARADayOf(t) + COleDateTimeSpan(static_cast<double>(days));
            return COleDateTime(day.GetYear(), day.GetMonth(), day.GetDay(), t.GetHour(), t.GetMinute(), t.GetSecond());
        };
        if (days != 0) {
            start = moved(start);
            end = moved(end);
        }
        m_pCurrentView->SetSelection(start, end, FALSE);
    }
    UpdateAppointments();
    if (bRedraw && GetSafeHwnd())
        Invalidate();
    OnDateChanged();
}

void CDARAPlannerManagerCtrl::SetDateInterval(const COleDateTime& start, const COleDateTime& end, BOOL bRedraw)
{
    if (!m_pCurrentView || end < start)
        return;
    const int days = static_cast<int>((DARADayOf(end) - DARADayOf(start)).GetTotalDays() + 0.5);
    // The calendar follows once, at the end, not each step on the way.
    CDARACalendarBar* const calendar = m_pCalendar;
    m_pCalendar = nullptr;
    // A week from the first day of the week, or from a Monday as the month
    // view's rows with a compressed weekend begin, unless asked for days.
    if (days == 6 && !m_bUseDayViewForWeek &&
        (start.GetDayOfWeek() == 2 || start.GetDayOfWeek() == GetFirstDayOfWeek() + 1)) {
        SetType(VIEW_WEEK, FALSE);
        COleDateTime monday = DARADayOf(start);
        while (monday.GetDayOfWeek() != 2)
            monday = monday + COleDateTimeSpan(1.0);
        m_pCurrentView->SetDate(monday);
    } else if ((end - start).GetTotalDays() > 6) {
        SetType(VIEW_MONTH, FALSE);
        m_pCurrentView->SetDateInterval(start, end);
    } else {
        if (m_Type == VIEW_WEEK || m_Type == VIEW_MONTH)
            SetType(VIEW_DAY, FALSE);
        m_pCurrentView->SetDateInterval(DARADayOf(start), DARADayOf(end) + COleDateTimeSpan(0, 23, 59, 59));
    }
    UpdateAppointments();
    if (bRedraw && GetSafeHwnd())
        Invalidate();
    m_pCalendar = calendar;
    UpdateCalendarsState();
    OnDateChanged();
}

void CDARAPlannerManagerCtrl::SetTimeDelta(int delta, BOOL bRedraw)
{
    if (delta < 0 || delta > 10)
        return;
    m_TimeDelta = delta;
    AdjustLayout(bRedraw);
}

DWORD CDARAPlannerManagerCtrl::GetDrawFlags() const
{
    return m_bUseVisualManagerDrawFlags ? CDARAVisualManager::GetInstance()->GetPlannerDrawFlags() : m_dwDrawFlags;
}

void CDARAPlannerManagerCtrl::SetDrawFlags(DWORD flags, BOOL bRedraw)
{
    m_dwDrawFlags = flags;
    m_bUseVisualManagerDrawFlags = FALSE;
    AdjustLayout(bRedraw);
}

void CDARAPlannerManagerCtrl::OnPaint()
{
    CPaintDC dc(this);
    PaintTo(&dc);
}

LRESULT CDARAPlannerManagerCtrl::OnPrintClient(WPARAM wParam, LPARAM)
{
    // Asked to draw itself into a DC (PrintWindow, WM_PRINT): as on screen.
    if (HDC hdc = reinterpret_cast<HDC>(wParam))
        PaintTo(CDC::FromHandle(hdc));
    return 0;
}

void CDARAPlannerManagerCtrl::PaintTo(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    // Painted off screen so that the rows do not flicker.
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(pDC, std::max<int>(1, client.Width()), std::max<int>(1, client.Height()));
    CBitmap* old = mem.SelectObject(&bitmap);
    mem.FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
    CFont* oldFont = mem.SelectObject(CFont::FromHandle(GetPaintFont()));
    if (m_pCurrentView) {
        m_pCurrentView->OnPaint(&mem, client);
        m_pCurrentView->UpdateToolTipsIfNeeded();
    }
    mem.SelectObject(oldFont);
    pDC->BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
}

BOOL CDARAPlannerManagerCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDARAPlannerManagerCtrl::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    AdjustLayout(FALSE);
}

void CDARAPlannerManagerCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    SetFocus();
    if (!m_pCurrentView)
        return;
    const int code = m_pCurrentView->HitTest(point);
    if (OnCaptionClick(code, point))
        return;
    // A press on an appointment selects it; moving on past the drag
    // threshold drags the selection.
    const ViewDates before = GetViewDates();
    m_pCurrentView->OnLButtonDown(flags, point);
    NotifyIfDatesChanged(before);
    BeginMouseTracking(point);
}

void CDARAPlannerManagerCtrl::BeginMouseTracking(CPoint point)
{
    // A press whose release never came is dropped for the new one.
    EndMouseTracking(TRUE);
    if (!m_pCurrentView)
        return;
    m_ptCaptureStart = m_ptCaptureCurrent = point;
    // A press on a resizable edge resizes the appointment instead.
    m_bPressOnSelected = m_pCurrentView->CanStartDragDrop(point);
    m_pCurrentView->BeginTracking(point);
    // A window of this thread that held the mouse gets it back at the release.
    const HWND previous = ::SetCapture(GetSafeHwnd());
    m_hWndPrevCapture = previous != GetSafeHwnd() ? previous : nullptr;
    m_bCaptured = TRUE;
}

BOOL CDARAPlannerManagerCtrl::OnCaptionClick(int code, CPoint point)
{
    if (code < CDARAPlannerView::HT_DayCaption || code > CDARAPlannerView::HT_DownIcon)
        return FALSE;
    if (m_Type != VIEW_WEEK && m_Type != VIEW_MONTH)
        return FALSE;
    const UINT message = code == CDARAPlannerView::HT_DayCaption    ? DARA_PLANNER_DAYCAPTION_CLICK
                         : code == CDARAPlannerView::HT_WeekBar ? DARA_PLANNER_WEEKCAPTION_CLICK
                                                                 : DARA_PLANNER_ICONUPDOWN_CLICK;
    if (CWnd* parent = GetParent())
        if (parent->SendMessage(message, static_cast<WPARAM>(code), 0) != 0)
            return TRUE;
    if (code == CDARAPlannerView::HT_WeekBar) {
        // The week under the point, shown on its own.
        const int week = m_pCurrentView->GetWeekFromPoint(point);
        if (week < 0)
            return TRUE;
        const COleDateTime first = DARADayOf(m_pCurrentView->GetDateStart()) + COleDateTimeSpan(7.0 * week);
        SetDateInterval(first, first + COleDateTimeSpan(6.0), TRUE);
        return TRUE;
    }
    // A day caption or a more indicator opens that day in the day view.
    const COleDateTime day = m_pCurrentView->GetDateFromPoint(point);
    if (day.m_dt == 0.0)
        return TRUE;
    SetType(VIEW_DAY, FALSE);
    SetDate(day, TRUE);
    return TRUE;
}

void CDARAPlannerManagerCtrl::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_bCaptured || !(flags & MK_LBUTTON) || !m_pCurrentView)
        return;
    m_ptCaptureCurrent = point;
    if (m_bPressOnSelected) {
        if (IsDragThresholdPassed(point))
            StartDragDrop();
        return;
    }
    m_pCurrentView->OnMouseMove(flags, point);
    // A selection or an edge dragged to the rows' edge scrolls them on.
    if (m_bCaptured && m_pCurrentView)
        UpdateDragScroll(point, TRUE);
}

void CDARAPlannerManagerCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    const BOOL captured = m_bCaptured;
    // A release that ends a resize opens no edit.
    const BOOL resized = m_pCurrentView && m_pCurrentView->GetCapturedAppointment();
    COleDateTime from, to;
    if (m_pCurrentView) {
        from = m_pCurrentView->GetCaptureStart();
        to = m_pCurrentView->GetCaptureCurrent();
    }
    EndMouseTracking(FALSE);
    if (!m_pCurrentView)
        return;
    if (!resized)
        m_pCurrentView->OnLButtonUp(flags, point);
    if (captured && !resized && from.m_dt != 0.0 && to.m_dt != 0.0 && from != to &&
        GetSelectedAppointmentsCount() == 0) {
        if (to < from)
            std::swap(from, to);
        if (m_pCurrentView->HasTimeScale())
            to = to + m_pCurrentView->GetMinimumSpan();
        OnSelectTimeInterval(from, to);
    }
}

void CDARAPlannerManagerCtrl::OnCancelMode()
{
    EndMouseTracking(TRUE);
}

void CDARAPlannerManagerCtrl::OnCaptureChanged(CWnd* pWnd)
{
    // Another window took the mouse: what the press began is undone.
    if (m_bCaptured && pWnd != this)
        EndMouseTracking(TRUE);
}

void CDARAPlannerManagerCtrl::EndMouseTracking(BOOL bCancel)
{
    m_bPressOnSelected = FALSE;
    if (!m_bCaptured)
        return;
    m_bCaptured = FALSE;
    StopDragScroll();
    if (::GetCapture() == GetSafeHwnd())
        ::ReleaseCapture();
    const HWND previous = m_hWndPrevCapture;
    m_hWndPrevCapture = nullptr;
    if (previous && ::IsWindow(previous) && !::GetCapture())
        ::SetCapture(previous);
    m_ptCaptureStart = m_ptCaptureCurrent = CPoint(0, 0);
    if (!m_pCurrentView)
        return;
    if (bCancel)
        m_pCurrentView->CancelTracking();
    m_pCurrentView->EndTracking();
}

BOOL CDARAPlannerManagerCtrl::OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message)
{
    if (hitTest == HTCLIENT && m_pCurrentView) {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        if (m_pCurrentView->OnSetCursor(point))
            return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, hitTest, message);
}

void CDARAPlannerManagerCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_bCaptured && (nChar == VK_ESCAPE || nChar == VK_CANCEL)) {
        OnCancelMode();
        return;
    }
    // Any other key ends a resize as well, putting the times back.
    if (m_pCurrentView && m_pCurrentView->GetCapturedAppointment()) {
        SendMessage(WM_CANCELMODE);
        return;
    }
    const ViewDates before = GetViewDates();
    if (!m_pCurrentView || !m_pCurrentView->OnKeyDown(nChar, nRepCnt, nFlags)) {
        if (nChar == VK_TAB && m_arQueryApps.GetSize() > 0)
            SelectNextAppointment(::GetKeyState(VK_SHIFT) < 0);
        else
            CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    }
    NotifyIfDatesChanged(before);
    NotifyParent(DARA_PLANNER_KEYDOWN, static_cast<WPARAM>(nChar),
                 static_cast<LPARAM>((static_cast<DWORD>(nFlags) << 16) | (nRepCnt & 0xFFFF)));
}

void CDARAPlannerManagerCtrl::OnLButtonDblClk(UINT flags, CPoint point)
{
    // A double click ends whatever the first press began.
    OnCancelMode();
    if (m_pCurrentView)
        m_pCurrentView->OnLButtonDblClk(flags, point);
    NotifyParent(DARA_PLANNER_LBUTTONDBLCLK, static_cast<WPARAM>(flags),
                 MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

void CDARAPlannerManagerCtrl::OnRButtonDown(UINT flags, CPoint point)
{
    SetFocus();
    const ViewDates before = GetViewDates();
    if (!m_pCurrentView || !m_pCurrentView->OnRButtonDown(flags, point))
        CWnd::OnRButtonDown(flags, point);
    NotifyIfDatesChanged(before);
}

CDARAPlannerManagerCtrl::ViewDates CDARAPlannerManagerCtrl::GetViewDates() const
{
    if (!m_pCurrentView)
        return {};
    return {m_pCurrentView->GetDate(), m_pCurrentView->GetDateStart(), m_pCurrentView->GetDateEnd()};
}

void CDARAPlannerManagerCtrl::NotifyIfDatesChanged(const ViewDates& before)
{
    const ViewDates after = GetViewDates();
    if (after.date != before.date || after.start != before.start || after.end != before.end)
        OnDateChanged();
}

UINT CDARAPlannerManagerCtrl::OnGetDlgCode()
{
    // Tab walks the appointments while there are any to walk.
    return DLGC_WANTARROWS | (m_arQueryApps.GetSize() > 0 ? DLGC_WANTTAB : 0);
}

BOOL CDARAPlannerManagerCtrl::SelectNextAppointment(BOOL bBackward)
{
    const INT_PTR count = m_arQueryApps.GetSize();
    if (count == 0)
        return FALSE;
    // The query array is in time order.
    INT_PTR first = -1, last = -1;
    int selected = 0;
    for (INT_PTR i = 0; i < count; ++i)
        if (m_arQueryApps[i]->IsSelected()) {
            if (first < 0)
                first = i;
            last = i;
            ++selected;
        }
    INT_PTR target = -1;
    if (selected == 0)
        target = bBackward ? count - 1 : 0;
    else if (selected > 1)
        target = bBackward ? first : last;  // the walk goes on from the selection's end
    else if (bBackward)
        target = first - 1;
    else
        target = first + 1 < count ? first + 1 : -1;
    CDARAAppointment* app = target >= 0 ? m_arQueryApps[target] : nullptr;
    ClearAppointmentSelection(app == nullptr);
    if (!app)
        return selected > 0;
    if (m_pCurrentView)
        m_pCurrentView->EnsureVisible(app, FALSE);
    SelectAppointment(app, TRUE, TRUE);
    return TRUE;
}

void CDARAPlannerManagerCtrl::OnVScroll(UINT code, UINT pos, CScrollBar*)
{
    if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) {
        // The 16-bit position of the message is not enough for long ranges.
        SCROLLINFO si = {sizeof(si), SIF_TRACKPOS};
        if (GetScrollInfo(SB_VERT, &si, SIF_TRACKPOS))
            pos = static_cast<UINT>(si.nTrackPos);
    }
    const ViewDates before = GetViewDates();
    if (m_pCurrentView)
        m_pCurrentView->OnVScroll(code, pos);
    NotifyIfDatesChanged(before);
}

BOOL CDARAPlannerManagerCtrl::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    if (!m_pCurrentView)
        return FALSE;
    const ViewDates before = GetViewDates();
    const BOOL handled = m_pCurrentView->OnMouseWheel(flags, delta, point);
    NotifyIfDatesChanged(before);
    return handled;
}

void CDARAPlannerManagerCtrl::OnTimer(UINT_PTR id)
{
    if (id == DragScrollTimerID) {
        // A row a tick; the preview follows the rows that moved under the pointer.
        const UINT code = m_nDragScrollCode;
        if (code == kNoDragScroll || !m_pCurrentView || !m_pCurrentView->CanScroll(code)) {
            StopDragScroll();
            return;
        }
        OnScroll(MAKEWORD(0xFF, code), 0, TRUE);
        if (m_bCaptured) {
            // What is held follows the rows, to the last one shown when
            // the mouse has left them.
            const CRect rows = m_pCurrentView->GetRect();
            const CPoint at(m_ptCaptureCurrent.x, std::max<int>(rows.top, std::min<int>(rows.bottom - 1, m_ptCaptureCurrent.y)));
            m_pCurrentView->OnMouseMove(MK_LBUTTON, at);
        }
        return;
    }
    if (!m_pCurrentView || !m_pCurrentView->OnTimer(id))
        CWnd::OnTimer(id);
}

HFONT CDARAPlannerManagerCtrl::GetPaintFont() const
{
    return m_hFont ? m_hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

LRESULT CDARAPlannerManagerCtrl::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    m_hFont = reinterpret_cast<HFONT>(wParam);
    if (m_pCurrentView)
        m_pCurrentView->SetFont(m_hFont);
    AdjustLayout(LOWORD(lParam) != 0);
    return 0;
}

LRESULT CDARAPlannerManagerCtrl::OnGetFont(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(GetPaintFont());
}
