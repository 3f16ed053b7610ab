// The planner window: owns the appointment storage and the views, queries
// the appointments of the shown range and passes its messages to the
// attached view.
#pragma once

#include "classlib/Afx.h"
#include "classlib/OleDataObject.h"
#include "classlib/OleDataSource.h"
#include "classlib/OleDragDrop.h"
#include "classlib/Wnd.h"
#include "officeui/controls/DARAScrollBar.h"
#include "officeui/planner/DARAAppointment.h"
#include "officeui/planner/DARAAppointmentStorage.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerView.h"
#include "officeui/planner/DARADropTarget.h"
#include "officeui/planner/DARAPlannerDropSource.h"
#include "officeui/planner/DARAPlannerEdit.h"

class CDARAPlannerManagerCtrl;
class CDARAPlannerPrint;
class CDARACalendarBar;
// Tells tooltip owners to make their tooltips again (wParam: the types).
extern const UINT VUZU_UPDATETOOLTIPS;
class CPrintInfo;

class CDARAPlannerManagerCtrl : public CWnd, public CDARAPlannerEditHost {
    DECLARE_DYNCREATE(CDARAPlannerManagerCtrl)
public:
    enum ViewType { VIEW_DAY = 0, VIEW_WORK_WEEK = 1, VIEW_WEEK = 2, VIEW_MONTH = 3, VIEW_MULTI = 4 };
    // The time-scale steps: 60, 30, 20, 15, 10, 6, 5, 4, 3, 2 and 1 minutes.
    enum TimeDelta {
        TIME_DELTA_60 = 0,
        TIME_DELTA_30,
        TIME_DELTA_20,
        TIME_DELTA_15,
        TIME_DELTA_10,
        TIME_DELTA_6,
        TIME_DELTA_5,
        TIME_DELTA_4,
        TIME_DELTA_3,
        TIME_DELTA_2,
        TIME_DELTA_1,
        TIME_DELTA_LAST = TIME_DELTA_1
    };

    // The storage and the clock faces are made from the classes (null, or a
    // class not derived from theirs, gives the library's own).
    explicit CDARAPlannerManagerCtrl(CRuntimeClass* pStorageClass = nullptr, CRuntimeClass* pClockIconsClass = nullptr);
    ~CDARAPlannerManagerCtrl() override;

    // The window, of the class registered as "DARAPlannerManagerCtrl"; its
    // creation fails when a view cannot be made (see PreCreateWindow).
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* pParent, UINT id);
    // A new view of the type: the library's own, or a class of the
    // application's derived from it; null for another type.
    virtual CDARAPlannerView* CreateView(ViewType type) const;

    // Appointments. The storage owns what it is given. bQuery queries the
    // shown range again (and marks the calendar's days); bRedraw lays the
    // view out and redraws it.
    BOOL AddAppointment(CDARAAppointment* pApp, BOOL bQuery = TRUE, BOOL bRedraw = TRUE);
    BOOL RemoveAllAppointments(BOOL bRedraw = TRUE);
    // Files a changed appointment again (dtOldStart: where it was filed) when
    // the parent does not refuse; the parent hears of it after (of 0 for an
    // occurrence, whose copy a new query replaces). FALSE when refused or
    // the storage does not know it.
    BOOL UpdateAppointment(CDARAAppointment* pApp, const COleDateTime& dtOldStart, BOOL bQuery = TRUE,
                           BOOL bRedraw = TRUE);
    CDARAAppointmentBaseStorage* GetStorage() const { return m_pAppsStorage; }
    // Takes over a storage (a multi storage offers the multi-resource view);
    // the one before goes with its appointments. FALSE for none.
    BOOL SetStorage(CDARAAppointmentBaseStorage* pStorage);
    // A new storage of the class; a class that is missing or no storage
    // gives the default one (a multi storage with m_bDefaultMultiStorage).
    // The old storage is deleted with bDelete, else handed to the caller.
    CDARAAppointmentBaseStorage* SetStorage(CRuntimeClass* pClass, BOOL bDelete = TRUE);
    // The default storage class is the multi-resource one.
    BOOL m_bDefaultMultiStorage = FALSE;
    // Whether the storage is a multi storage (and resources can be shown).
    BOOL IsMultiResource() const { return m_bMultiResource; }
    const CDARAAppointmentArray& GetQueryedAppointments() const { return m_arQueryApps; }
    // The storage's appointments of the interval (occurrences as copies the
    // caller owns); FALSE without a storage.
    virtual BOOL QueryAppointments(CDARAAppointmentArray& apps, const COleDateTime& from, const COleDateTime& to) const;
    // Queries the current view's range again, the appointment selection
    // cleared first, and lays it out.
    virtual void UpdateAppointments();
    virtual void AdjustLayout(BOOL bRedraw = TRUE);
    // The current view's answers (Part of the view): hit codes and areas.
    virtual int HitTest(CPoint point) const { return m_pCurrentView ? m_pCurrentView->HitTest(point) : 0; }
    virtual int HitTestArea(CPoint point) const { return m_pCurrentView ? m_pCurrentView->HitTestArea(point) : 0; }
    virtual int HitTestAppointment(CPoint point) const
    {
        return m_pCurrentView ? m_pCurrentView->HitTestAppointment(point) : 0;
    }
    // The current view's selected time.
    COleDateTime GetSelectionStart() const
    {
        return m_pCurrentView ? m_pCurrentView->GetSelectionStart() : COleDateTime();
    }
    COleDateTime GetSelectionEnd() const { return m_pCurrentView ? m_pCurrentView->GetSelectionEnd() : COleDateTime(); }
    // The resource the window shows: 0 without a multi storage; the view's,
    // else the storage's. Setting one is refused (FALSE) without a multi
    // storage, for 0 and by the storage.
    UINT GetCurrentResourceID() const;
    BOOL SetCurrentResourceID(UINT nResourceID, BOOL bRedraw = TRUE);

    CDARAPlannerView* GetCurrentView() const { return m_pCurrentView; }
    // A view of the type once it was shown; null before and for other types.
    CDARAPlannerView* GetView(ViewType type) const
    {
        return type >= VIEW_DAY && type <= VIEW_MULTI ? m_pViews[type] : nullptr;
    }
    // The current view's date, first and last shown instant and day count.
    COleDateTime GetDate() const { return m_pCurrentView ? m_pCurrentView->GetDate() : COleDateTime(); }
    COleDateTime GetDateStart() const { return m_pCurrentView ? m_pCurrentView->GetDateStart() : COleDateTime(); }
    COleDateTime GetDateEnd() const { return m_pCurrentView ? m_pCurrentView->GetDateEnd() : COleDateTime(); }
    int GetViewDuration() const { return m_pCurrentView ? m_pCurrentView->GetViewDays() : 0; }
    BOOL IsReadOnly() const { return m_bReadOnly; }
    // The start of the working day as whole hours and its minutes.
    int GetFirstWorkingHour() const { return static_cast<int>(m_dFirstWorkingHour); }
    int GetFirstWorkingMinute() const
    {
        return static_cast<int>((m_dFirstWorkingHour - GetFirstWorkingHour()) * 100 + 0.05);
    }
    ViewType GetType() const { return m_Type; }
    // Switches the shown view; the new one keeps the current date. FALSE for
    // a view type this window does not have.
    BOOL SetType(ViewType type, BOOL bRedraw = TRUE);
    void SetDate(const COleDateTime& date, BOOL bRedraw = TRUE);
    // Six days from the first day of the week show the week view, more the
    // month view, fewer a day view.
    void SetDateInterval(const COleDateTime& start, const COleDateTime& end, BOOL bRedraw = TRUE);
    // The planner's first day of the week (0 Sunday, 1 Monday), from the
    // locale unless set; -1 goes back to the locale's.
    static int GetFirstDayOfWeek();
    // The order of appointments in the views: -1, 0 or 1; and the first
    // count entries sorted into it.
    static int CompareAppointments(const CDARAAppointment* a, const CDARAAppointment* b)
    {
        return DARACompareAppointments(a, b);
    }
    static void SortAppointments(CDARAAppointment** items, INT_PTR count) { DARASortAppointments(items, count); }
    // A time in the locale's words (flags: DARA_TIME_*), or by its own
    // picture with bSystemFormat.
    static CString FormatTime(const COleDateTime& date, DWORD flags = 0, BOOL bSystemFormat = FALSE)
    {
        return DARAFormatTime(date, flags, bSystemFormat);
    }
    static void SetFirstDayOfWeek(int day);
    TimeDelta GetTimeDelta() const { return m_TimeDelta; }
    void SetTimeDelta(int delta, BOOL bRedraw = TRUE);
    // The look's draw flags until flags of the window's own are set.
    DWORD GetDrawFlags() const;
    BOOL m_bUseVisualManagerDrawFlags = TRUE;
    void SetDrawFlags(DWORD flags, BOOL bRedraw = TRUE);
    // Minimum height of a time row; the views stretch rows to fill the window.
    int GetRowHeight() const { return m_nRowHeight; }
    // The font the window paints with: its own, else the GUI font.
    HFONT GetPaintFont() const;
    void SetRowHeight(int height) { m_nRowHeight = height > 0 ? height : 1; }

    BOOL m_bReadOnly = FALSE;
    // The vertical scroll bar, a child (id 1) at the right edge, drawn by the
    // look; the window itself has none.
    CDARAScrollBar m_wndScrollVert;
    enum { ScrollBarID = 1 };
    CScrollBar* GetScrollBarCtrl(int bar) const override;
    // The vertical scroll bar is shown; hidden, its width goes to the view.
    BOOL m_bShowScrollBar = TRUE;
    void SetShowScrollBar(BOOL bShow, BOOL bRedraw = TRUE);
    // A week from the first day of the week is shown as seven days, not in
    // the week view.
    BOOL m_bUseDayViewForWeek = FALSE;
    COLORREF m_clrBackground = 0xFF000000;
    double m_dFirstWorkingHour = 9.0;
    double m_dLastWorkingHour = 18.0;
    CDARAAppointmentArray m_arQueryApps;
    BOOL m_bDragDrop = FALSE;
    DWORD m_dwDragDropEffect = 0;
    // The date under a drop while its appointments land (the parent may
    // read it as it hears of them); the zero date otherwise.
    COleDateTime m_dtDrop;
    // The parent refused a drop during this window's own drag.
    BOOL m_bDropVetoed = FALSE;
    // The more-appointments arrows: image 0 up, image 1 down, of this size.
    CImageList m_ImagesUpDown;
    CSize m_sizeUpDown{16, 16};
    // A new icon of the arrow (the caller destroys it); null for other indexes.
    HICON GetUpDownIcon(int index);
    // The clock faces the views draw times with, owned by the window.
    CDARAPlannerClockIcons* GetClockIcons() const { return m_pClockIcons; }
    // Replaces them with an object of the class (one not derived from
    // CDARAPlannerClockIcons gives the plain ones). The old object is deleted
    // with bDelete, else handed back to the caller.
    CDARAPlannerClockIcons* SetClockIcons(CRuntimeClass* pClass, BOOL bDelete = TRUE);

    // The appointment images every planner window shares: recurrence marks
    // (0 plain, 1 changed occurrence) and the images an appointment lists.
    // SetImages replaces them with a bitmap strip of images cxImage wide
    // (clrTransparent -1: no mask); InitImages loads the library's strip
    // once; DrawImage draws one when the index is valid.
    enum { IDB_DARA_PLANNER_APPOINTMENT_IMAGES = 17062 };
    static BOOL SetImages(UINT nResID, int cxImage = 16, COLORREF clrTransparent = RGB(255, 0, 255));
    static void InitImages();
    static BOOL DrawImage(CDC* pDC, CPoint point, int index);
    static CSize GetImageSize();
    static int GetImageCount();

    // Messages to the parent for clicks on a day caption, a week bar cell
    // and a more indicator (wParam: the hit code); a non-zero answer means
    // handled.
    static const UINT DARA_PLANNER_DAYCAPTION_CLICK;
    static const UINT DARA_PLANNER_WEEKCAPTION_CLICK;
    static const UINT DARA_PLANNER_ICONUPDOWN_CLICK;

    // Appointments on the clipboard and in drags: an archive of a count and
    // the appointment objects under one private format. 0: not registered.
    static CLIPFORMAT GetClipboardFormat();
    static CString GetClipboardFormatName() { return L"DARAPlannerManagerClpFmt"; }
    // Writes the appointments that can be copied; FALSE when there are none.
    static BOOL WriteAppointments(CArchive& ar, const CDARAAppointmentArray& apps);
    static BOOL SerializeAppointmentsToFile(CFile* pFile, const CDARAAppointmentArray& apps);
    BOOL SerializeSelection(CFile* pFile) const;
    // Reads the appointments (the caller owns them) and moves them so that the
    // earliest starts at the target: within its hour for the day views, at
    // its time of day for the week and month views; the zero date moves
    // nothing. FALSE, with nothing left behind, for data that cannot be read.
    static BOOL ReadAppointments(CArchive& ar, CDARAAppointmentArray& apps, int viewType,
                                 const COleDateTime& target);
    static BOOL ReadAppointmentsFromFile(CFile* pFile, CDARAAppointmentArray& apps, int viewType,
                                         const COleDateTime& target);
    static void MoveAppointments(CDARAAppointmentArray& apps, const COleDateTimeSpan& span, BOOL bForward);
    static BOOL IsAppointmentDataAvailable(COleDataObject* pDataObject);
    // The selected appointments of the shown range, in their order there.
    void GetSelectedAppointments(CDARAAppointmentArray& apps) const;
    INT_PTR GetSelectedAppointmentsCount() const { return m_lsSelectedApps.GetCount(); }
    // The selected appointments in the order they were selected.
    const CDARAAppointmentList& GetSelectedAppointmentList() const { return m_lsSelectedApps; }
    // Removes the selected appointments from the storage, each asked of the
    // parent (-1 keeps it; 1 on an occurrence removes its whole series, any
    // other answer only that occurrence); the count removed.
    int RemoveSelectedAppointments(BOOL bQuery = TRUE, BOOL bRedraw = TRUE);

    virtual BOOL CanCopy() const;
    virtual BOOL Copy();
    virtual BOOL CanCut() const;
    virtual BOOL Cut();
    virtual BOOL CanPaste() const;
    // Pastes at the date, or at the selection's start for the zero date.
    virtual BOOL Paste(const COleDateTime& date = COleDateTime());
    BOOL PasteFromFile(CFile* pFile, const COleDateTime& date);

    // Cut, paste, a drag from here and a drop here are change operations the
    // parent may refuse (a non-zero answer to the begin message).
    enum ChangeOperation { OPERATION_NONE = 0, OPERATION_CUT, OPERATION_PASTE, OPERATION_DRAG, OPERATION_DROP };
    BOOL SetChangeOperation(int operation, BOOL bResult = FALSE);
    int GetChangeOperation() const { return m_nChangeOperation; }

    // Drags: a press on a selected appointment and a move past the drag
    // threshold start one; the drop target calls the handlers below.
    BOOL StartDragDrop();
    // Ends the drag's state (the drop source reset); the effect it held, 0
    // when no drag ran.
    DROPEFFECT StopDragDrop();
    BOOL IsDragThresholdPassed(CPoint point) const;
    BOOL IsDragging() const { return m_bDragDrop; }
    virtual DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD keyState, CPoint point);
    virtual void OnDragLeave();
    // TRUE when appointments were added at the point: at its time in the
    // day views, as all-day ones over the all-day area, for the resource
    // of the column in the multi-resource view.
    virtual BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT effect, CPoint point);
    // A drop on a calendar's day: the appointments keep their times of day
    // and the window shows that day. TRUE when any was added.
    virtual BOOL DropAppointmentsAtDate(COleDataObject* pDataObject, DROPEFFECT effect, const COleDateTime& date);
    // The effect a drop at the point would have (the keys choose copy or move).
    DROPEFFECT GetDropEffect(DWORD keyState, CPoint point) const;
    // Dragged appointments moved from where the drag began to where it is.
    static void ShiftDragged(CDARAAppointmentArray& apps, const COleDateTime& from, const COleDateTime& to);
    // Dropped appointments fitted to the place: the all-day area of a day
    // view makes short ones all-day, its time rows make long ones timed,
    // a resource column gives them its resource.
    void FitDropped(CDARAAppointmentArray& apps, const COleDateTime& at, int area, UINT resource) const;
    // The current view's answers: whether it scrolls while a drag rests at
    // its edges (DROPEFFECT_SCROLL), and a scroll of it (codes as the drop
    // target's: low byte horizontal, high byte vertical, 0xFF none).
    virtual DROPEFFECT OnDragScroll(DWORD keyState, CPoint point);
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    // The current view's rectangle, whose edges scroll it under a drag.
    virtual CRect GetViewRect() const;
    // The window's drop target (registered when the window is made) and
    // the source of its drags (reset before each).
    CDARADropTarget& GetDropTarget() { return m_DropTarget; }
    CDARAPlannerDropSource& GetDropSource() { return m_DropSource; }
    // Edge scrolling while a selection or an appointment's edge is dragged
    // with the mouse to the top or bottom of the rows of a view that asks
    // for it: a timer scrolls a row a tick. (A drag of appointments scrolls
    // through the drop target.)
    enum { DragScrollTimerID = 1975, DragScrollInset = 11, DragScrollInterval = 50 };
    BOOL IsDragScrolling() const { return m_nDragScrollCode != kNoDragScroll; }
    UINT GetDragScrollCode() const { return m_nDragScrollCode; }

    // Printing, one page a job: the print object is made from the given class
    // (derived from CDARAPlannerPrint) or the current view's style, and
    // freed at the end.
    virtual CDARAPlannerPrint* PreparePrinting(CPrintInfo* pInfo, CRuntimeClass* pPrintClass = nullptr);
    virtual void BeginPrinting(CDC* pDC, CPrintInfo* pInfo, CRuntimeClass* pPrintClass = nullptr);
    virtual void Print(CDC* pDC, CPrintInfo* pInfo);
    virtual void EndPrinting(CDC* pDC, CPrintInfo* pInfo);
    CDARAPlannerPrint* GetPrinter() const { return m_pPrinter; }
    // The print style of the current view; null where there is none.
    CRuntimeClass* GetPrintClass() const;

    static const UINT DARA_PLANNER_RESOURCEID_CHANGED;
    static const UINT DARA_PLANNER_BEGIN_CHANGE_OPERATION;
    static const UINT DARA_PLANNER_END_CHANGE_OPERATION;
    static const UINT DARA_PLANNER_DROP_APPOINTMENTS;
    // After a drag from this window that dropped somewhere (wParam: the effect).
    static const UINT DARA_PLANNER_DRAG_APPOINTMENTS;
    // Before and after an appointment moves by a drag within the window
    // (lParam: the appointment); -1 before refuses the move.
    static const UINT DARA_PLANNER_BEFORE_UPDATE_APPOINTMENT;
    static const UINT DARA_PLANNER_UPDATE_APPOINTMENT;
    // Before an appointment is added (lParam); -1 refuses.
    static const UINT DARA_PLANNER_ADD_APPOINTMENT;
    // Before a selected appointment is removed (lParam); -1 skips it, 1 on an
    // occurrence removes its whole series.
    static const UINT DARA_PLANNER_REMOVE_APPOINTMENT;
    // After a storage that held appointments was emptied.
    static const UINT DARA_PLANNER_REMOVE_ALL_APPOINTMENTS;
    // Before and after a selection change (wParam: select, lParam: the
    // appointment); non-zero before refuses.
    static const UINT DARA_PLANNER_BEFORE_SELECT_APPOINTMENT;
    static const UINT DARA_PLANNER_SELECT_APPOINTMENT;
    // After the view type changed (wParam old, lParam new type).
    static const UINT DARA_PLANNER_TYPE_CHANGED;
    // After the shown date or range changed.
    static const UINT DARA_PLANNER_DATE_CHANGED;
    // After a double click (wParam: mouse flags, lParam: the point).
    static const UINT DARA_PLANNER_LBUTTONDBLCLK;
    // After every key press (wParam: key, lParam: flags << 16 | repeat count).
    static const UINT DARA_PLANNER_KEYDOWN;

    // Registered notices go to the parent only while this is set.
    BOOL m_bNotifyParent = TRUE;
    // Sends a notice to the parent; 0 without a parent, a window or with
    // notices off.
    LRESULT NotifyParent(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Selects or unselects one appointment when that changes anything and the
    // parent does not refuse; TRUE when it changed.
    BOOL SelectAppointment(CDARAAppointment* pApp, BOOL bSelect, BOOL bRedraw = TRUE);
    // Unselects every selected appointment of the shown range, telling the
    // parent of each.
    void ClearAppointmentSelection(BOOL bRedraw = TRUE);
    // After a re-query: the selection becomes the queried appointments that
    // are in the list, in query order, each asked of the parent (which may
    // refuse single ones).
    void RestoreAppointmentSelection(const CDARAAppointmentList& list, BOOL bRedraw = TRUE);
    // The linked calendar follows the shown days; the parent hears that the
    // shown date or range changed.
    virtual void OnDateChanged();
    // A time interval the user selected by dragging, passed on to a
    // planner view parent.
    virtual void OnSelectTimeInterval(const COleDateTime& start, const COleDateTime& end);
    // The in-place edit of a description: wrapped when the appointment is
    // taller than a row, its text filed through UpdateAppointment (the
    // parent may refuse it).
    int GetEditRowHeight() const override;
    BOOL AcceptEditedAppointment(CDARAAppointment* app, const COleDateTime& date) override;
    // Tab: the next appointment in time order becomes the only selected
    // one (of several selected, the last selected stays); past the last
    // none is. TRUE when the selection changed.
    BOOL SelectNextAppointment();

    // Tooltips: the whole text of an appointment drawn cut (of every one
    // with m_bToolTipsForAll) and what the view adds, such as resource
    // names that do not fit. Rebuilt after a paint that changed the layout.
    virtual void UpdateToolTips();
    virtual void AddToolTip(CDARAAppointment* pApp);
    virtual void AddToolTipRect(const CRect& rect);
    virtual void ClearToolTips();
    CToolTipCtrl* GetToolTip() const { return m_pToolTip; }
    int GetToolTipCount() const { return m_nToolTipCount; }
    BOOL m_bShowToolTips = TRUE;
    BOOL m_bToolTipsForAll = FALSE;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Escape or a double click while the mouse is held cancels what the
    // press began, before the window sees the message.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Paints the current view, cut at its right edge.
    virtual void OnDraw(CDC* pDC);

    // The navigator (not owned; its window must exist): it shows the
    // planner's days selected and the days with appointments bold, sends
    // its keys here and takes drops of appointments on its days. Null
    // unlinks.
    BOOL SetCalendar(CDARACalendarBar* pCalendar);
    CDARACalendarBar* GetCalendar() const { return m_pCalendar; }
    // A calendar going away unlinks itself.
    void ForgetCalendar(CDARACalendar* pCalendar);
    // The given calendar, or the linked one, selects the shown days, and
    // marks those on which an appointment (not all-day) starts or goes on.
    void UpdateCalendarsSelection(CDARACalendarBar* pCalendar = nullptr);
    void UpdateCalendarsState(CDARACalendarBar* pCalendar = nullptr);

protected:
    // The calendar selects the shown days, and marks days anew when it
    // came to show other months.
    void FollowShownDaysInCalendar();
    // The modal drag loop; tests play their moves and drops here.
    virtual DROPEFFECT DoDragDrop(COleDataSource& source, DROPEFFECT allowed);
    // Adds read appointments as plain ones of this window (an occurrence
    // keeps its series when asked); FALSE for each that the storage refused
    // (which is deleted).
    BOOL AddPasted(CDARAAppointment* pApp, BOOL bKeepResource = FALSE, BOOL bKeepSeries = FALSE);
    // The added ones of a drop; a move within the window takes each
    // original away once its copy is in. lastStart/lastFinish: the last added.
    int AddDropped(CDARAAppointmentArray& apps, BOOL bMove, BOOL bKeepResource, COleDateTime& lastStart,
                   COleDateTime& lastFinish);
    // Copy's work once the clipboard is open and empty; throws what the
    // writing throws.
    BOOL CopyToOpenClipboard();
    // Tells the user that the clipboard could not be written or read.
    static void ShowClipboardError();
    // The gate and the end of a drop's change operation.
    BOOL BeginDrop();
    void EndDrop(BOOL bResult);
    // Starts or stops the edge scrolling for a point: near the top or bottom
    // of the rows, and with bPastEdges (the mouse held) beyond them too.
    void UpdateDragScroll(CPoint point, BOOL bPastEdges = FALSE);
    void StopDragScroll();
    // The preview goes and the view is laid out without it.
    void ClearDragPreview();
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void CreateToolTip();
    BOOL OnToolTipText(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    LRESULT OnUpdateToolTips(WPARAM wParam, LPARAM lParam);
    // The font the window paints with; its in-place edit takes the same.
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    HFONT m_hFont = nullptr;
    virtual void ClearQuery();
    // The day at the start of the working day, its minute rounded down to
    // the time step.
    COleDateTime GetWorkingStart(const COleDateTime& day) const;
    // After appointments were added or removed: queried again when asked,
    // laid out (whole, or only the appointments) and redrawn when asked.
    void RefreshAfterChange(BOOL bQuery, BOOL bRedraw, BOOL bFullLayout);
    // The view's selection from the old ends: their length and times of day
    // on the view's date, or the working start when they leave its days.
    void KeepSelectionOnViewDate(CDARAPlannerView* view, const COleDateTime& oldStart, const COleDateTime& oldEnd);
    // The views of the application's classes take the places of the ones
    // made before the window; FALSE (nothing changed) when one is refused.
    BOOL CreateViews();
    // Whether a view is of the library's class for the type (or derived).
    static BOOL IsViewOfType(const CDARAPlannerView* pView, ViewType type);
    // A click on a caption or an indicator of the week and month views:
    // TRUE when it was taken.
    BOOL OnCaptionClick(int code, CPoint point);

    void OnPaint();
    LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    // The current view painted into a DC, through a buffer.
    void PaintTo(CDC* pDC);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnCancelMode();
    void OnCaptureChanged(CWnd* pWnd);
    BOOL OnSetCursor(CWnd* pWnd, UINT hitTest, UINT message);
    // A press captures the mouse: a drag of the selection, a resize of an
    // appointment or a selection of time follows it.
    void BeginMouseTracking(CPoint point);
    // Ends the tracking a press began; bCancel puts a resized appointment back.
    void EndMouseTracking(BOOL bCancel);
    void OnTimer(UINT_PTR id);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    // The clock changed: the day views move their time marker.
    void OnTimeChange();
    // The current view's date and shown range, to tell the parent when input
    // moved them.
    struct ViewDates {
        COleDateTime date, start, end;
    };
    ViewDates GetViewDates() const;
    void NotifyIfDatesChanged(const ViewDates& before);
    UINT OnGetDlgCode();
    void OnVScroll(UINT code, UINT pos, CScrollBar* pScrollBar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    DECLARE_MESSAGE_MAP()

    ViewType m_Type = VIEW_DAY;
    TimeDelta m_TimeDelta = TIME_DELTA_60;
    // The selected appointments in selection order (each also flagged).
    CDARAAppointmentList m_lsSelectedApps;
    DWORD m_dwDrawFlags = 0;
    int m_nRowHeight = 16;
    BOOL m_bCaptured = FALSE;
    int m_nChangeOperation = OPERATION_NONE;
    // The press and the latest mouse point while the mouse is tracked
    // (client coordinates), and the window that held the mouse before.
    CPoint m_ptCaptureStart;
    CPoint m_ptCaptureCurrent;
    HWND m_hWndPrevCapture = nullptr;
    BOOL m_bPressOnSelected = FALSE;
    // This window's drag loop runs: a drop onto the window is its own drag
    // coming back, also after a cancelled mode ended the drag's state.
    BOOL m_bDragLoop = FALSE;
    BOOL IsOwnDrag() const { return m_bDragDrop || m_bDragLoop; }
    static constexpr UINT kNoDragScroll = 0xFFFF;
    UINT m_nDragScrollCode = kNoDragScroll;
    CDARADropTarget m_DropTarget;
    CDARAPlannerDropSource m_DropSource;
    CDARACalendarBar* m_pCalendar = nullptr;
    COleDateTime m_dtCalendarFirst;
    COleDateTime m_dtCalendarLast;
    CDARAPlannerPrint* m_pPrinter = nullptr;
    CDARAPlannerView* m_pViews[5] = {};
    CDARAPlannerView* m_pCurrentView = nullptr;
    CDARAAppointmentBaseStorage* m_pAppsStorage = nullptr;
    BOOL m_bMultiResource = FALSE;
    // Puts the storage in place (the view and the query follow) and hands
    // the old one back.
    CDARAAppointmentBaseStorage* TakeStorage(CDARAAppointmentBaseStorage* pStorage);
    CDARAPlannerClockIcons* m_pClockIcons = nullptr;
    // Loads the arrows from the library's resources, or draws them when a
    // host has none.
    void InitUpDownIcons();
    CToolTipCtrl* m_pToolTip = nullptr;
    int m_nToolTipCount = 0;
};
