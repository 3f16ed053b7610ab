/*
 * Runs the window that shows a storage's appointments through one of five views. Mouse, keyboard,
 * timer and scroll messages go to the current view; handlers that can move its dates compare them
 * before and after and call OnDateChanged on a difference. A new storage or resource goes through
 * UpdateAppointments, which refills the query array, and then through the layout. That array owns
 * the copies made for recurrences but not the stored appointments, so it must be cleared while the
 * storage still lives. Storage, clock icons and a day view exist from the constructor on, so much
 * of this also runs without a window.
 */
#include "officeui/planner/DARAPlannerManagerCtrl.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerPrint.h"
#include "officeui/planner/DARARecurrenceRule.h"
#include "officeui/docking/DARATooltipManager.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

IMPLEMENT_DYNCREATE(CDARAPlannerManagerCtrl, CWnd)

const UINT CDARAPlannerManagerCtrl::DARA_PLANNER_DAYCAPTION_CLICK =
    ::RegisterWindowMessageW(L"DARA_PLANNER_DAYCAPTION_CLICK");
// Registered by name, so a parent in another module gets the same number by registering the same
// string.
const UINT CDARAPlannerManagerCtrl::DARA_PLANNER_WEEKCAPTION_CLICK =
    ::RegisterWindowMessageW(L"DARA_PLANNER_WEEKCAPTION_CLICK");
const UINT CDARAPlannerManagerCtrl::DARA_PLANNER_ICONUPDOWN_CLICK =
    ::RegisterWindowMessageW(L"DARA_PLANNER_ICONUPDOWN_CLICK");

namespace {

// One value for all planner windows: -1 follows the locale, 0 is Sunday, 1 is Monday.
int s_nFirstDayOfWeek = -1;

}  // namespace

// A day that was set wins. Otherwise the locale is asked at each call, and a first day other than
// Sunday counts as Monday: Saturday (6) gives 1.
int CDARAPlannerManagerCtrl::GetFirstDayOfWeek()
{
    if (s_nFirstDayOfWeek >= 0)
        return s_nFirstDayOfWeek;
    // The views know only weeks from Sunday or from Monday.
    return GetLocaleFirstDayOfWeek() == 0 ? 0 : 1;
}

// A negative day goes back to the locale, and a day above 0 is stored as Monday, so 3 becomes 1.
// Windows already open are not laid out again here.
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
    ON_WM_TIMECHANGE()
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

CDARAPlannerManagerCtrl::CDARAPlannerManagerCtrl(CRuntimeClass* pStorageClass, CRuntimeClass* pClockIconsClass)
{
    GetClipboardFormat();
    // There is no view and no window yet, so TakeStorage just takes the storage in:
    // UpdateAppointments has no dates to query and AdjustLayout returns at once.
    SetStorage(pStorageClass, TRUE);
    SetClockIcons(pClockIconsClass, TRUE);
    // Archives and the clipboard name the rule classes: they must be known
    // before the first appointment with a recurrence is read.
    CDARARecurrenceRuleRegistrator::Register(RUNTIME_CLASS(CDARARecurrenceRuleDaily));
    CDARARecurrenceRuleRegistrator::Register(RUNTIME_CLASS(CDARARecurrenceRuleWeekly));
    CDARARecurrenceRuleRegistrator::Register(RUNTIME_CLASS(CDARARecurrenceRuleMonthly));
    CDARARecurrenceRuleRegistrator::Register(RUNTIME_CLASS(CDARARecurrenceRuleYearly));
    InitUpDownIcons();
    // Just the day view is made here. CreateViews makes the others before the window is created,
    // and SetType makes one that is still missing.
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
    // The array also points to stored appointments, and ClearQuery asks each entry whether it is a
    // copy. It therefore has to run before the storage is deleted below.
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
    const CString cls = DARAGlobals().RegisterWindowClass(L"DARAPlannerManagerCtrl");
    // The scroll bar is a child of ours, which the paint must leave alone.
    return CWnd::Create(cls, L"", (style & ~WS_VSCROLL) | WS_CLIPCHILDREN, rect, pParent, id);
}

BOOL CDARAPlannerManagerCtrl::PreCreateWindow(CREATESTRUCT& cs)
{
    // A view that is missing or of the wrong class stops the creation of the window.
    if (!CreateViews())
        return FALSE;
    // The window opens on today, the time selected at the start of the
    // working day.
    if (m_pCurrentView) {
        const COleDateTime today = DARADayOf(COleDateTime::GetCurrentTime());
        m_pCurrentView->SetDate(today);
        const COleDateTime start = GetWorkingStart(today);
        m_pCurrentView->SetSelection(start, start, TRUE);
    }
    return CWnd::PreCreateWindow(cs);
}

// The working start rounded down to a row of the time scale: 8:50 gives 8:30 with rows of 30
// minutes and 8:00 with rows of an hour. The step is never 0, as GetTimeDeltaInMinutes gives 60
// for an unknown value.
COleDateTime CDARAPlannerManagerCtrl::GetWorkingStart(const COleDateTime& day) const
{
    const int step = GetTimeDeltaInMinutes(m_TimeDelta);
    int minute = GetFirstWorkingMinute();
    minute -= minute % step;
    return DARADayOf(day) + COleDateTimeSpan(0, GetFirstWorkingHour(), minute, 0);
}

// Null for the horizontal bar, and for the vertical one until its child window exists.
CScrollBar* CDARAPlannerManagerCtrl::GetScrollBarCtrl(int bar) const
{
    return bar == SB_VERT && m_wndScrollVert.GetSafeHwnd() ? const_cast<CDARAScrollBar*>(&m_wndScrollVert)
                                                           : nullptr;
}

void CDARAPlannerManagerCtrl::ClearQuery()
{
    // Occurrences of recurrences are copies that the query array owns.
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i) {
        // Stored appointments are just dropped from the array; they belong to the storage.
        CDARAAppointment* app = m_arQueryApps[i];
        if (!app || !app->IsRecurrenceClone())
            continue;
        // A copy leaves the selection list before it is deleted, or the list would keep a dangling
        // pointer.
        if (POSITION pos = m_lsSelectedApps.Find(app))
            m_lsSelectedApps.RemoveAt(pos);
        delete app;
    }
    m_arQueryApps.RemoveAll();
}

// FALSE means that there is no storage, not that nothing was found in the days asked for.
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
    // The queried appointments go: so does their selection (each told).
    ClearAppointmentSelection(FALSE);
    // After the selection is cleared, since that still needs the copies that are deleted here.
    ClearQuery();
    if (m_pCurrentView) {
        // Resources side by side: the appointments of all of them.
        auto* multi = m_Type == VIEW_MULTI && m_bMultiResource
                          ? static_cast<CDARAAppointmentBaseMultiStorage*>(m_pAppsStorage)
                          : nullptr;
        const UINT current = multi ? multi->GetCurrentResourceID() : 0;
        // Resource 0 makes the storage give the appointments of all resources. It is set for this
        // query alone, and the resource that was current is put back afterwards.
        if (multi)
            multi->SetCurrentResourceID(0);
        QueryAppointments(m_arQueryApps, m_pCurrentView->GetDateStart(), m_pCurrentView->GetDateEnd());
        if (multi)
            multi->SetCurrentResourceID(current);
    }
}

void CDARAPlannerManagerCtrl::SetShowScrollBar(BOOL bShow, BOOL bRedraw)
{
    m_bShowScrollBar = bShow;
    if (!GetSafeHwnd())
        return;
    AdjustLayout(bRedraw);
}

// Does nothing before there is a window, so the setters can call it at any time; what they stored
// is used by the first layout.
void CDARAPlannerManagerCtrl::AdjustLayout(BOOL bRedraw)
{
    if (!GetSafeHwnd() || !m_pCurrentView)
        return;
    m_pCurrentView->AdjustLayout(bRedraw);
}

// The parent is asked first, and its answer of -1 refuses the appointment before anything has
// changed. The message therefore arrives while the appointment is not yet in the storage and may
// still have no resource.
BOOL CDARAPlannerManagerCtrl::AddAppointment(CDARAAppointment* pApp, BOOL bQuery, BOOL bRedraw)
{
    if (!pApp || !m_pAppsStorage || NotifyParent(DARA_PLANNER_ADD_APPOINTMENT, 0, reinterpret_cast<LPARAM>(pApp)) == -1)
        return FALSE;
    // 0 means that no resource was given. With a storage that has no resources the current one is
    // 0 too, and nothing changes.
    if (pApp->GetResourceID() == 0)
        pApp->SetResourceID(GetCurrentResourceID());
    // A long appointment may change the all-day area of the day views. (An
    // occurrence the storage takes as an exception is gone after the add.)
    const BOOL fullLayout = m_pCurrentView && m_pCurrentView->HasTimeScale() && CDARAPlannerView::IsLong(*pApp);
    if (!m_pAppsStorage->Add(pApp))
        return FALSE;
    RefreshAfterChange(bQuery, bRedraw, fullLayout);
    return TRUE;
}

// The query comes before the layout, which places the appointments it finds. With bQuery FALSE a
// caller can make several changes and refresh once at the last one.
void CDARAPlannerManagerCtrl::RefreshAfterChange(BOOL bQuery, BOOL bRedraw, BOOL bFullLayout)
{
    if (bQuery)
        UpdateAppointments();
    if (bRedraw && GetSafeHwnd() && m_pCurrentView) {
        if (bFullLayout)
            m_pCurrentView->AdjustLayout(FALSE);
        else
            m_pCurrentView->AdjustAppointments();
        RedrawWindow();
    }
    if (bQuery)
        UpdateCalendarsState();
}

// Moves an old selection to the view's current date. With the view on the 12th, a selection from
// 14:00 to 15:30 on the 10th becomes 14:00 to 15:30 on the 12th.
void CDARAPlannerManagerCtrl::KeepSelectionOnViewDate(CDARAPlannerView* view, const COleDateTime& oldStart,
                                                      const COleDateTime& oldEnd)
{
    // The selection keeps its length and times of day on the view's date;
    // an end outside the days shown puts it on the working start.
    const BOOL reversed = oldStart > oldEnd;
    // A selection dragged backwards is put in order, and the new one always runs forwards.
    const COleDateTime lo = reversed ? oldEnd : oldStart, hi = reversed ? oldStart : oldEnd;
    COleDateTime start = DARADayOf(view->GetDate()) + (lo - DARADayOf(lo));
    COleDateTime end = start + (hi - lo);
    // A selection of three days does not fit a view of one: its end lies past the last day, so
    // both ends fall on the working start of its first day.
    if (start < view->GetDateStart() || start > view->GetDateEnd() || end < view->GetDateStart() ||
        end > view->GetDateEnd())
        start = end = GetWorkingStart(start);
    view->SetSelection(start, end, FALSE);
}

// Puts a new storage in place and returns the old one, which the caller has to delete or keep. The
// old storage stays alive throughout, as the query and the change of type still use it.
CDARAAppointmentBaseStorage* CDARAPlannerManagerCtrl::TakeStorage(CDARAAppointmentBaseStorage* pStorage)
{
    // The entries are read here for the last time while their storage exists.
    ClearQuery();
    const BOOL multiResource = dynamic_cast<CDARAAppointmentBaseMultiStorage*>(pStorage) != nullptr;
    // The multi-resource view cannot go on without resources.
    if (m_Type == VIEW_MULTI && !multiResource)
        SetType(VIEW_DAY, FALSE);
    // The switch to the day view above came first, so it still ran with the old storage and its
    // resources.
    CDARAAppointmentBaseStorage* old = m_pAppsStorage;
    m_pAppsStorage = pStorage;
    // Has to change together with the storage: the static casts to the multi-resource storage
    // elsewhere rely on this flag alone.
    m_bMultiResource = multiResource;
    if (m_pViews[VIEW_MULTI] && m_pViews[VIEW_MULTI]->IsActive())
        m_pViews[VIEW_MULTI]->OnUpdate();
    // The appointments shown and the navigator's bold days are the new storage's.
    UpdateAppointments();
    AdjustLayout(TRUE);
    UpdateCalendarsState();
    return old;
}

// On TRUE the control owns the storage and the old one is deleted. On FALSE nothing was taken; the
// storage already in use is refused, since it would otherwise be deleted as the old one.
BOOL CDARAPlannerManagerCtrl::SetStorage(CDARAAppointmentBaseStorage* pStorage)
{
    if (!pStorage || pStorage == m_pAppsStorage)
        return FALSE;
    delete TakeStorage(pStorage);
    return TRUE;
}

// Makes the storage from its class. With bDelete FALSE the old storage is returned and belongs to
// the caller; otherwise the result is null.
CDARAAppointmentBaseStorage* CDARAPlannerManagerCtrl::SetStorage(CRuntimeClass* pClass, BOOL bDelete)
{
    auto* storage = static_cast<CDARAAppointmentBaseStorage*>(
        DARACreateObjectOf(pClass, RUNTIME_CLASS(CDARAAppointmentBaseStorage)));
    // A null class or one of another base falls back to a default storage, with resources when
    // m_bDefaultMultiStorage asks for them.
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
    if (!m_pAppsStorage)
        return FALSE;
    // Read before the removal, as the storage is empty afterwards in either case and the parent is
    // told only when something went.
    const BOOL wasEmpty = m_pAppsStorage->IsEmpty();
    // Copies are told from stored appointments by reading them, so this must come before the
    // storage deletes its own.
    ClearQuery();
    if (!m_pAppsStorage->RemoveAll())
        return FALSE;
    // The selected ones are gone with the storage.
    m_lsSelectedApps.RemoveAll();
    if (m_pCurrentView && GetSafeHwnd())
        m_pCurrentView->AdjustAppointments();
    if (bRedraw && GetSafeHwnd())
        RedrawWindow();
    if (!wasEmpty)
        NotifyParent(DARA_PLANNER_REMOVE_ALL_APPOINTMENTS);
    UpdateCalendarsState();
    return TRUE;
}

// Switches to another view and carries over the selected appointments, the time selection, the
// resource and the font. The type already shown gives TRUE without a notification; FALSE means
// that nothing was changed.
BOOL CDARAPlannerManagerCtrl::SetType(ViewType type, BOOL bRedraw)
{
    if (type == m_Type)
        return TRUE;
    // Also guards the index into m_pViews below.
    if (type < VIEW_DAY || type > VIEW_MULTI)
        return FALSE;
    // Resources side by side need a storage that has them.
    if (type == VIEW_MULTI && !m_bMultiResource)
        return FALSE;
    // A view once made is kept for the next switch. Its class is checked, as the rest of the
    // control relies on each slot holding its own kind of view.
    if (!m_pViews[type]) {
        CDARAPlannerView* view = CreateView(type);
        if (!IsViewOfType(view, type)) {
            delete view;
            return FALSE;
        }
        m_pViews[type] = view;
    }
    const BOOL window = GetSafeHwnd() != nullptr;
    if (window)
        SetRedraw(FALSE);
    CDARAPlannerView* previous = m_pCurrentView;
    const ViewType oldType = m_Type;
    // The stored appointments selected now stay so in the new view's query
    // (occurrence copies go with the old query).
    CDARAAppointmentList selected;
    for (POSITION pos = m_lsSelectedApps.GetHeadPosition(); pos;) {
        CDARAAppointment* app = m_lsSelectedApps.GetNext(pos);
        // A copy is deleted with the old query, so its pointer must not be carried over.
        if (!app->IsRecurrenceClone())
            selected.AddTail(app);
    }
    // Selection and resource are read while the old view is still current and attached.
    COleDateTime selStart = previous->GetSelectionStart(), selEnd = previous->GetSelectionEnd();
    const UINT resource = GetCurrentResourceID();
    previous->Detach();
    m_Type = type;
    m_pCurrentView = m_pViews[type];
    // Done with the new view already current. A view of resources side by side keeps the resource
    // and the storage goes to 0; on the way back the storage, which stood at 0, gets the resource
    // again.
    if (resource != 0)
        SetCurrentResourceID(resource, FALSE);
    // The old view is detached but not deleted, as it stays in its slot; the new one can still
    // read from it.
    m_pCurrentView->Attach(this, previous);
    // A view shown takes the window's font, or none when the window was
    // given back to the system font while another view showed.
    m_pCurrentView->SetFont(m_hFont);
    if (type == VIEW_DAY || type == VIEW_WORK_WEEK || type == VIEW_MULTI) {
        // One day shown alone or per resource: the same days either way.
        if ((oldType == VIEW_DAY && type == VIEW_MULTI) || (oldType == VIEW_MULTI && type == VIEW_DAY))
            m_pCurrentView->SetDateInterval(previous->GetDateStart(), previous->GetDateEnd());
        const COleDateTime first = m_pCurrentView->GetDateStart(), last = m_pCurrentView->GetDateEnd();
        auto outside = [&](const COleDateTime& t) { return t < first || t > last; };
        // Times that the new days do not cover would select nothing visible. A selection from the
        // week view is replaced even when it lies inside.
        if (oldType == VIEW_WEEK || outside(selStart) || outside(selEnd))
            selStart = selEnd = GetWorkingStart(first);
        m_pCurrentView->SetSelection(selStart, selEnd, FALSE);
    }
    // After the new view is attached and its interval set, so that the selection is looked up in
    // the appointments it now shows.
    RestoreAppointmentSelection(selected, FALSE);
    if (window) {
        SetRedraw(TRUE);
        if (bRedraw)
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    UpdateCalendarsSelection();
    UpdateCalendarsState();
    // Sent last, when the view, selection and calendars agree: the old type in wParam, the new one
    // in lParam.
    NotifyParent(DARA_PLANNER_TYPE_CHANGED, static_cast<WPARAM>(oldType), static_cast<LPARAM>(type));
    return TRUE;
}

// The caller owns the view; an unknown type gives null, which IsViewOfType refuses.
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
    // Indexed by the type, so the order has to follow the values of ViewType. The range is checked
    // before the index is used.
    static CRuntimeClass* const kExpected[5] = {
        RUNTIME_CLASS(CDARAPlannerViewDay), RUNTIME_CLASS(CDARAPlannerViewWorkWeek),
        RUNTIME_CLASS(CDARAPlannerViewWeek), RUNTIME_CLASS(CDARAPlannerViewMonth),
        RUNTIME_CLASS(CDARAPlannerViewMulti)};
    return pView && type >= VIEW_DAY && type <= VIEW_MULTI && pView->IsKindOf(kExpected[type]);
}

// All or nothing: the five views are made and checked before the first slot changes, so a failure
// leaves the present views as they were.
BOOL CDARAPlannerManagerCtrl::CreateViews()
{
    // Starts out null, so the clean-up can delete entries that were never reached.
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
        // A view of the same class made before keeps its settings.
        if (slot && typeid(*slot) == typeid(*made[type])) {
            delete made[type];
            continue;
        }
        // Reached for an empty slot or for a view of another class; typeid compares the exact
        // class, so a derived view replaces its base.
        CDARAPlannerView* old = slot;
        slot = made[type];
        // The view on show is replaced in place: the new one takes its date and selection, and the
        // old one is deleted only after it has been handed to Attach.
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
    // Covers a control without a current view: the one for the present type is attached, with no
    // view before it.
    if (!m_pCurrentView) {
        m_pCurrentView = m_pViews[m_Type];
        m_pCurrentView->Attach(this, nullptr);
    }
    return TRUE;
}

// Moves the current day and, where needed, the days shown. A date on the current day does nothing
// at all, so neither a repaint nor OnDateChanged follows.
void CDARAPlannerManagerCtrl::SetDate(const COleDateTime& date, BOOL bRedraw)
{
    if (!m_pCurrentView)
        return;
    const COleDateTime day = DARADayOf(date);
    if (day == DARADayOf(m_pCurrentView->GetDate()))
        return;
    CDARAPlannerView* view = m_pCurrentView;
    if (m_Type == VIEW_WEEK || m_Type == VIEW_MONTH) {
        // A day can be visible and still belong to another start of the view. Only when the start
        // is the same do the days stay.
        const COleDateTime first = view->CalculateDateStart(day);
        if (day >= DARADayOf(view->GetDateStart()) && day <= view->GetDateEnd() &&
            first == DARADayOf(view->GetDateStart())) {
            // The same days stay: only the current day moves.
            ClearAppointmentSelection(FALSE);
            // Written directly, so the interval and the query stay as they are.
            view->m_Date = day;
            view->SetSelection(day, day, TRUE);
        } else {
            view->SetDate(day);
            if (bRedraw && GetSafeHwnd())
                RedrawWindow();
        }
        OnDateChanged();
        return;
    }
    const BOOL window = GetSafeHwnd() != nullptr;
    if (window)
        SetRedraw(FALSE);
    // Read before the date moves, as KeepSelectionOnViewDate needs the old times.
    const COleDateTime oldStart = view->GetSelectionStart(), oldEnd = view->GetSelectionEnd();
    const BOOL inRange = day >= DARADayOf(view->GetDateStart()) && day <= view->GetDateEnd();
    // A day among several shown just becomes the current one. With a single day shown, another day
    // always needs a new interval.
    if (view->GetViewDays() > 1 && inRange) {
        view->m_Date = day;
    } else if (m_Type == VIEW_WORK_WEEK &&
               day >= DARADayOf(view->GetDateStart()) &&
               day <= DARADayOf(view->GetDateStart()) + COleDateTimeSpan(6, 23, 59, 59)) {
        // The weekend of the week shown: the week stays as it is.
        if (window)
            SetRedraw(TRUE);
        OnDateChanged();
        return;
    } else {
        // Taken before SetDate, which moves the end it is compared with.
        const BOOL after = day > view->GetDateEnd();
        view->SetDate(day);
        // Going forward makes the first day of the new work week current; going back keeps the day
        // that SetDate chose.
        if (m_Type == VIEW_WORK_WEEK && after)
            view->m_Date = DARADayOf(view->GetDateStart());
    }
    KeepSelectionOnViewDate(view, oldStart, oldEnd);
    if (window) {
        SetRedraw(TRUE);
        if (bRedraw)
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    OnDateChanged();
}

// Picks the view from the length, which is the last day less the first. Exactly 6 days from the
// first day of the week gives the week view, more than 6 the month view, anything else the day
// view or the multi-resource view if that is shown. Wednesday to the next Tuesday is 6 as well but
// starts elsewhere, so it gets seven days in the day view.
void CDARAPlannerManagerCtrl::SetDateInterval(const COleDateTime& start, const COleDateTime& end, BOOL bRedraw)
{
    if (!m_pCurrentView || end < start)
        return;
    const BOOL window = GetSafeHwnd() != nullptr;
    if (window)
        SetRedraw(FALSE);
    // The calendar follows once, at the end, not each step on the way.
    CDARACalendarBar* const calendar = m_pCalendar;
    // SetType and the view's changes below find no calendar to update until the pointer is put
    // back; there is no return in between.
    m_pCalendar = nullptr;
    const double days = (end - start).GetTotalDays();
    // The planner counts Sunday as 0 and COleDateTime as 1, hence the 1: Monday is 1 here and 2
    // there.
    const BOOL weekFromFirstDay = start.GetDayOfWeek() == GetFirstDayOfWeek() + 1;
    // The difference is a floating-point number of days, so it is compared with a tolerance.
    if (std::fabs(days - 6.0) < 1e-9 && weekFromFirstDay && !m_bUseDayViewForWeek) {
        SetType(VIEW_WEEK, FALSE);
        COleDateTime monday = DARADayOf(start);
        // 2 is Monday. A week from Sunday the 5th moves on to Monday the 6th and ends on Sunday
        // the 12th at 23:59:59; a week from Monday stays.
        while (monday.GetDayOfWeek() != 2)
            monday = monday + COleDateTimeSpan(1.0);
        m_pCurrentView->m_DateStart = monday;
        m_pCurrentView->m_DateEnd = monday + COleDateTimeSpan(6, 23, 59, 59);
        m_pCurrentView->SetDate(monday);
    } else if (days > 6.0) {
        SetType(VIEW_MONTH, FALSE);
        m_pCurrentView->SetDateInterval(start, end);
    } else {
        // Read before SetType, which may replace the selection by the working start.
        const COleDateTime oldStart = m_pCurrentView->GetSelectionStart(), oldEnd = m_pCurrentView->GetSelectionEnd();
        const ViewType oldType = m_Type;
        SetType(m_Type == VIEW_MULTI ? VIEW_MULTI : VIEW_DAY, FALSE);
        CDARAPlannerView* view = m_pCurrentView;
        view->SetDateInterval(start, end);
        // From the week and month views there are no times of day to carry over.
        if (oldType == VIEW_DAY || oldType == VIEW_WORK_WEEK || oldType == VIEW_MULTI)
            KeepSelectionOnViewDate(view, oldStart, oldEnd);
    }
    if (window) {
        SetRedraw(TRUE);
        if (bRedraw)
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    // Back before OnDateChanged, so that the calendar follows this one change.
    m_pCalendar = calendar;
    OnDateChanged();
}

// Takes the steps 0 to 10 that GetTimeDeltaInMinutes knows; other values are ignored and the old
// step stays.
void CDARAPlannerManagerCtrl::SetTimeDelta(int delta, BOOL bRedraw)
{
    if (delta < 0 || delta > 10)
        return;
    m_TimeDelta = static_cast<TimeDelta>(delta);
    AdjustLayout(bRedraw);
}

DWORD CDARAPlannerManagerCtrl::GetDrawFlags() const
{
    return m_bUseVisualManagerDrawFlags ? CDARAVisualManager::GetInstance()->GetPlannerDrawFlags() : m_dwDrawFlags;
}

// From the first call on the flags set here count, and GetDrawFlags no longer asks the visual
// manager.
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

// A null DC draws nothing, and the message still counts as handled.
LRESULT CDARAPlannerManagerCtrl::OnPrintClient(WPARAM wParam, LPARAM)
{
    // Asked to draw itself into a DC (PrintWindow, WM_PRINT): as on screen.
    if (HDC hdc = reinterpret_cast<HDC>(wParam))
        PaintTo(CDC::FromHandle(hdc));
    return 0;
}

void CDARAPlannerManagerCtrl::OnDraw(CDC* pDC)
{
    if (!m_pCurrentView)
        return;
    CRect client;
    GetClientRect(&client);
    client.right = std::min<LONG>(client.right, m_pCurrentView->GetRect().right);
    m_pCurrentView->OnPaint(pDC, client);
    m_pCurrentView->UpdateToolTipsIfNeeded();
}

void CDARAPlannerManagerCtrl::PaintTo(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    // The view paints up to its right edge; the scroll bar is a child.
    if (m_pCurrentView && !m_pCurrentView->GetRect().IsRectEmpty())
        client.right = std::min<LONG>(client.right, m_pCurrentView->GetRect().right);
    // Painted off screen so that the rows do not flicker; straight onto
    // the screen when no buffer can be had.
    CDC mem;
    // Declared after the memory DC and so destroyed before it, which is why it is selected out at
    // the end.
    CBitmap bitmap;
    CDC* target = pDC;
    CBitmap* old = nullptr;
    // An empty client area gets no buffer. The bitmap is made compatible with the target DC,
    // because one made from the new memory DC would be monochrome.
    if (client.Width() > 0 && client.Height() > 0 && mem.CreateCompatibleDC(pDC) &&
        bitmap.CreateCompatibleBitmap(pDC, client.Width(), client.Height())) {
        old = mem.SelectObject(&bitmap);
        target = &mem;
    }
    target->SetBkMode(TRANSPARENT);
    CFont* oldFont = target->SelectObject(CFont::FromHandle(GetPaintFont()));
    OnDraw(target);
    // The font is put back before the DC is released; the window does not own the one it painted
    // with.
    target->SelectObject(oldFont);
    if (target == &mem) {
        pDC->BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
        mem.SelectObject(old);
    }
}

// Says that the background is done: the view paints the area itself, and erasing first would
// flicker.
BOOL CDARAPlannerManagerCtrl::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDARAPlannerManagerCtrl::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    AdjustLayout(TRUE);
}

// A caption or arrow is tried before the view sees the press. The mouse is captured only when the
// view takes the press, and the dates are compared since a press can move the current day.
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
    if (m_pCurrentView->OnLButtonDown(flags, point))
        BeginMouseTracking(point);
    else
        CWnd::OnLButtonDown(flags, point);
    NotifyIfDatesChanged(before);
}

void CDARAPlannerManagerCtrl::BeginMouseTracking(CPoint point)
{
    // A press whose release never came is dropped for the new one.
    EndMouseTracking(TRUE);
    if (!m_pCurrentView)
        return;
    // After EndMouseTracking, which sets both points back to (0, 0).
    m_ptCaptureStart = m_ptCaptureCurrent = point;
    // A press on a resizable edge resizes the appointment instead.
    m_bPressOnSelected = m_pCurrentView->CanStartDragDrop(point);
    m_pCurrentView->BeginTracking(point);
    // A window of this thread that held the mouse gets it back at the release.
    const HWND previous = ::SetCapture(GetSafeHwnd());
    // SetCapture returns this window when it already had the mouse; that is not kept, as there is
    // nothing to give back.
    m_hWndPrevCapture = previous != GetSafeHwnd() ? previous : nullptr;
    // Set after SetCapture, so that a WM_CAPTURECHANGED it causes here finds the flag clear and
    // cancels nothing.
    m_bCaptured = TRUE;
}

// TRUE means that the press is used up: either the parent answered other than 0 or the week or
// month view was left for the days clicked. FALSE lets OnLButtonDown go on to the view.
BOOL CDARAPlannerManagerCtrl::OnCaptionClick(int code, CPoint point)
{
    if (code < CDARAPlannerView::HT_DayCaption || code > CDARAPlannerView::HT_DownIcon)
        return FALSE;
    // Codes in the range that are neither the day caption nor the week bar are sent as the up and
    // down icons; wParam tells which one.
    const UINT message = code == CDARAPlannerView::HT_DayCaption    ? DARA_PLANNER_DAYCAPTION_CLICK
                         : code == CDARAPlannerView::HT_WeekBar ? DARA_PLANNER_WEEKCAPTION_CLICK
                                                                 : DARA_PLANNER_ICONUPDOWN_CLICK;
    if (NotifyParent(message, static_cast<WPARAM>(code), 0) != 0)
        return TRUE;
    // The day views handle their captions and arrows themselves.
    if (m_Type != VIEW_WEEK && m_Type != VIEW_MONTH)
        return FALSE;
    // The switch shows once, when it is complete.
    const BOOL window = GetSafeHwnd() != nullptr;
    if (window)
        SetRedraw(FALSE);
    if (code == CDARAPlannerView::HT_WeekBar) {
        // The week under the point, shown on its own.
        const int week = m_pCurrentView->GetWeekFromPoint(point);
        if (week >= 0) {
            // Weeks count from 0: with days shown from the 1st, week 2 starts on the 15th.
            const COleDateTime first = DARADayOf(m_pCurrentView->GetDateStart()) + COleDateTimeSpan(7.0 * week);
            // A difference of 6 days is what SetDateInterval takes for a whole week.
            SetDateInterval(first, first + COleDateTimeSpan(6.0), TRUE);
        }
    } else {
        // A day caption or a more indicator opens that day in the day view:
        // the type change repaints when the day stays, the date change when
        // it does not.
        const COleDateTime day = m_pCurrentView->GetDateFromPoint(point);
        // The zero date means that no day lies under the point.
        if (day.m_dt != 0.0) {
            const BOOL sameDay = day == DARADayOf(m_pCurrentView->GetDate());
            SetType(VIEW_DAY, sameDay);
            if (!sameDay)
                SetDate(day, TRUE);
        }
    }
    if (window) {
        SetRedraw(TRUE);
        UpdateWindow();
    }
    return TRUE;
}

void CDARAPlannerManagerCtrl::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_bCaptured || !(flags & MK_LBUTTON) || !m_pCurrentView)
        return;
    m_ptCaptureCurrent = point;
    // Until the pointer has moved far enough the press may still be a plain click, so the view is
    // not told of the move.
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
    // This and the values below are read first, as EndMouseTracking clears the capture and ends
    // the view's tracking.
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
    // A drag over free time counts as an interval only when both ends were on a date, they differ
    // and no appointment is selected.
    if (captured && !resized && from.m_dt != 0.0 && to.m_dt != 0.0 && from != to &&
        GetSelectedAppointmentsCount() == 0) {
        if (to < from)
            std::swap(from, to);
        // The later end is the start of the last row, so one row is added: 9:00 to 10:00 with a
        // span of 30 minutes is reported as 9:00 to 10:30.
        if (m_pCurrentView->HasTimeScale())
            to = to + m_pCurrentView->GetMinimumSpan();
        OnSelectTimeInterval(from, to);
    }
}

// WindowProc and the double click come here as well, so a drag, a resize and a selection all end
// in the same way.
void CDARAPlannerManagerCtrl::OnCancelMode()
{
    StopDragDrop();
    EndMouseTracking(TRUE);
    CWnd::OnCancelMode();
}

void CDARAPlannerManagerCtrl::OnCaptureChanged(CWnd* pWnd)
{
    // Another window took the mouse: what the press began is undone.
    if (m_bCaptured && pWnd != this)
        EndMouseTracking(TRUE);
}

// Ends what BeginMouseTracking started and may be called at any time, as without a capture it only
// clears the press. With bCancel the view first undoes the change; its tracking ends either way.
void CDARAPlannerManagerCtrl::EndMouseTracking(BOOL bCancel)
{
    m_bPressOnSelected = FALSE;
    if (!m_bCaptured)
        return;
    // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED at once, and
    // OnCaptureChanged would otherwise cancel a press that ended normally.
    m_bCaptured = FALSE;
    StopDragScroll();
    if (::GetCapture() == GetSafeHwnd())
        ::ReleaseCapture();
    const HWND previous = m_hWndPrevCapture;
    m_hWndPrevCapture = nullptr;
    // The earlier window gets the mouse back only if it still exists and nobody else has taken the
    // capture meanwhile.
    if (previous && ::IsWindow(previous) && !::GetCapture())
        ::SetCapture(previous);
    m_ptCaptureStart = m_ptCaptureCurrent = CPoint(0, 0);
    if (!m_pCurrentView)
        return;
    if (bCancel)
        m_pCurrentView->CancelTracking();
    m_pCurrentView->EndTracking();
}

// TRUE from the view means that it has set the cursor, and the default must not replace it.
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

// While the mouse is held, Escape, Ctrl+Break or a double click cancels first. The message is
// still dispatched afterwards, so OnKeyDown and the parent see the key.
LRESULT CDARAPlannerManagerCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_bCaptured) {
        const BOOL escape = message == WM_KEYDOWN && (wParam == VK_ESCAPE || wParam == VK_CANCEL);
        const BOOL doubleClick = message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK ||
                                 message == WM_MBUTTONDBLCLK;
        if (escape || doubleClick)
            OnCancelMode();
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CDARAPlannerManagerCtrl::OnTimeChange()
{
    // The time marker of the day views is redrawn at the new time.
    if (m_pCurrentView && m_pCurrentView->HasTimeScale())
        m_pCurrentView->OnTimer(1974);
    CWnd::OnTimeChange();
}

void CDARAPlannerManagerCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The view goes first: a key while an edge is held ends the resize there,
    // putting the times back; the parent hears of the key all the same.
    const ViewDates before = GetViewDates();
    if (!m_pCurrentView || !m_pCurrentView->OnKeyDown(nChar, nRepCnt, nFlags)) {
        // Tab walks the appointments only when the view has not used the key itself.
        if (nChar == VK_TAB && m_arQueryApps.GetSize() > 0)
            SelectNextAppointment();
        else
            CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    }
    NotifyIfDatesChanged(before);
    // lParam has the key flags in its high word and the repeat count in its low word: flags 4 and
    // count 1 give 0x00040001.
    NotifyParent(DARA_PLANNER_KEYDOWN, static_cast<WPARAM>(nChar),
                 static_cast<LPARAM>((static_cast<DWORD>(nFlags) << 16) | (nRepCnt & 0xFFFF)));
}

void CDARAPlannerManagerCtrl::OnLButtonDblClk(UINT flags, CPoint point)
{
    // A double click ends whatever the first press began.
    OnCancelMode();
    if (m_pCurrentView)
        m_pCurrentView->OnLButtonDblClk(flags, point);
    // Sent even when there is no view; the point is in client coordinates, 16 bits each.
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

// A copy to compare later. Without a view all three dates are defaults, so two such copies are
// equal.
CDARAPlannerManagerCtrl::ViewDates CDARAPlannerManagerCtrl::GetViewDates() const
{
    if (!m_pCurrentView)
        return {};
    return {m_pCurrentView->GetDate(), m_pCurrentView->GetDateStart(), m_pCurrentView->GetDateEnd()};
}

void CDARAPlannerManagerCtrl::NotifyIfDatesChanged(const ViewDates& before)
{
    const ViewDates after = GetViewDates();
    // All three are compared, as scrolling can move the days shown while the current day stays.
    if (after.date != before.date || after.start != before.start || after.end != before.end)
        OnDateChanged();
}

UINT CDARAPlannerManagerCtrl::OnGetDlgCode()
{
    // Tab walks the appointments while there are any to walk.
    return DLGC_WANTARROWS | (m_arQueryApps.GetSize() > 0 ? DLGC_WANTTAB : 0);
}

// One step of the Tab walk. With A, B and C in the query, none selected gives A, A gives B, and C
// gives an empty selection from which the next Tab starts again at A. FALSE means that there was
// nothing to select or clear.
BOOL CDARAPlannerManagerCtrl::SelectNextAppointment()
{
    const INT_PTR count = m_arQueryApps.GetSize();
    if (count == 0)
        return FALSE;
    // The query array is in time order.
    INT_PTR first = -1;
    int selected = 0;
    for (INT_PTR i = 0; i < count; ++i)
        if (m_arQueryApps[i]->IsSelected()) {
            if (first < 0)
                first = i;
            ++selected;
        }
    // -1 ends with nothing selected: past the last appointment, or when the last one selected is
    // not in the query.
    INT_PTR target = -1;
    if (selected == 0) {
        target = 0;
    } else if (selected > 1) {
        // The last one selected stays, alone.
        CDARAAppointment* lastSelected = m_lsSelectedApps.IsEmpty() ? nullptr : m_lsSelectedApps.GetTail();
        for (INT_PTR i = 0; i < count; ++i)
            if (m_arQueryApps[i] == lastSelected)
                target = i;
    } else {
        target = first + 1 < count ? first + 1 : -1;
    }
    CDARAAppointment* app = target >= 0 ? m_arQueryApps[target] : nullptr;
    ClearAppointmentSelection(app == nullptr);
    if (!app)
        return selected > 0;
    SelectAppointment(app, TRUE, TRUE);
    return TRUE;
}

void CDARAPlannerManagerCtrl::OnVScroll(UINT code, UINT pos, CScrollBar*)
{
    if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) {
        // The 16-bit position of the message is not enough for long ranges.
        SCROLLINFO si = {sizeof(si), SIF_TRACKPOS};
        // When the bar cannot be asked, the position from the message is used.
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
    // Taken before the edit is applied, so that a move of the dates there is noticed too.
    const ViewDates before = GetViewDates();
    // An open edit is applied before its rows move.
    m_pCurrentView->StopEditing();
    const BOOL handled = m_pCurrentView->OnMouseWheel(flags, delta, point);
    NotifyIfDatesChanged(before);
    return handled;
}

void CDARAPlannerManagerCtrl::OnTimer(UINT_PTR id)
{
    if (id == DragScrollTimerID) {
        // A row a tick; the preview follows the rows that moved under the pointer.
        const UINT code = m_nDragScrollCode;
        // The timer ends itself when no direction is set or the view has no further rows that way.
        if (code == kNoDragScroll || !m_pCurrentView || !m_pCurrentView->CanScroll(code)) {
            StopDragScroll();
            return;
        }
        // The high byte holds the vertical code; 0xFF in the low byte stands for no horizontal
        // one.
        OnScroll(MAKEWORD(0xFF, code), 0, TRUE);
        if (m_bCaptured) {
            // What is held follows the rows, to the last one shown when
            // the mouse has left them.
            const CRect rows = m_pCurrentView->GetRect();
            // Keeps the point inside the view: with a bottom of 400 a pointer at 450 counts as
            // 399, and one above the top counts as the top.
            const CPoint at(m_ptCaptureCurrent.x, std::max<int>(rows.top, std::min<int>(rows.bottom - 1, m_ptCaptureCurrent.y)));
            // Called on the view directly, as a mouse held still sends no move of its own while
            // the rows pass under it.
            m_pCurrentView->OnMouseMove(MK_LBUTTON, at);
        }
        return;
    }
    if (!m_pCurrentView || !m_pCurrentView->OnTimer(id))
        CWnd::OnTimer(id);
}

// The stock font is the fallback and must not be deleted by a caller.
HFONT CDARAPlannerManagerCtrl::GetPaintFont() const
{
    return m_hFont ? m_hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

LRESULT CDARAPlannerManagerCtrl::OnSetFont(WPARAM wParam, LPARAM)
{
    // The sender of WM_SETFONT keeps the font; null goes back to the default. New text heights
    // need a new layout, so that always follows.
    m_hFont = reinterpret_cast<HFONT>(wParam);
    if (m_pCurrentView)
        m_pCurrentView->SetFont(m_hFont);
    AdjustLayout(TRUE);
    return 0;
}

LRESULT CDARAPlannerManagerCtrl::OnGetFont(WPARAM, LPARAM)
{
    // The view's regular font, the library's when there is no view.
    if (m_pCurrentView)
        if (CFont* font = m_pCurrentView->GetFont())
            return reinterpret_cast<LRESULT>(font->GetSafeHandle());
    return reinterpret_cast<LRESULT>(DARAGlobals().m_fontRegular.GetSafeHandle());
}

// The view is asked first: while resources stand side by side the storage is at 0 and the view
// knows the current one. Without resources the result is 0.
UINT CDARAPlannerManagerCtrl::GetCurrentResourceID() const
{
    auto* multi = m_bMultiResource ? static_cast<CDARAAppointmentBaseMultiStorage*>(m_pAppsStorage) : nullptr;
    if (!multi)
        return 0;
    const UINT viewResource = m_pCurrentView ? m_pCurrentView->GetCurrentResourceID() : 0;
    return viewResource != 0 ? viewResource : multi->GetCurrentResourceID();
}

// 0 is refused, as it stands for all resources and is set on the storage only from inside. FALSE
// also when the storage does not accept the number.
BOOL CDARAPlannerManagerCtrl::SetCurrentResourceID(UINT nResourceID, BOOL bRedraw)
{
    auto* multi = m_bMultiResource ? static_cast<CDARAAppointmentBaseMultiStorage*>(m_pAppsStorage) : nullptr;
    if (!multi || nResourceID == 0)
        return FALSE;
    const UINT before = multi->GetCurrentResourceID();
    // Set on the storage even for a view that keeps the resource itself, since this call checks
    // the number.
    if (!multi->SetCurrentResourceID(nResourceID))
        return FALSE;
    BOOL changed = multi->GetCurrentResourceID() != before;
    // A view that shows the resources side by side keeps the resource
    // itself; its storage then gives all of them.
    if (m_pCurrentView && m_pCurrentView->SetCurrentResourceID(nResourceID, FALSE, FALSE)) {
        multi->SetCurrentResourceID(0);
        changed = TRUE;
    }
    // Other appointments need a new query and layout; the same resource again needs at most a
    // repaint.
    if (changed) {
        UpdateAppointments();
        AdjustLayout(bRedraw);
    } else if (bRedraw && GetSafeHwnd()) {
        RedrawWindow();
    }
    return TRUE;
}
