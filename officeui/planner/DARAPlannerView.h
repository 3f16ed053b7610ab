// The planner's views. A view lays out the days it shows inside the
// planner window's client area and keeps the screen rectangles on the
// appointments; the window passes its messages to the attached view.
#pragma once

#include "classlib/Afx.h"
#include "classlib/OleDateTime.h"
#include "officeui/planner/DARAAppointment.h"

class CDARAPlannerManagerCtrl;

class CDARAPlannerView : public CObject {
    DECLARE_DYNAMIC(CDARAPlannerView)
public:
    // Areas a point can hit.
    enum HitTestCode {
        HT_Nothing = 0, HT_TimeBar = 1, HT_Header = 3, HT_AllDay = 4, HT_HeaderResource = 5, HT_Client = 6,
        HT_UpIcon = 9, HT_DownIcon = 10, HT_AppointmentFirst = 11, HT_AppointmentLast = 16
    };

    CDARAPlannerView() = default;
    ~CDARAPlannerView() override = default;
    // The colour kept for the view's status bar (-1: none) and its style.
    virtual COLORREF GetStatusBarColor() const { return m_clrStatusBar; }
    virtual int GetStatusBarStyle() const { return m_nStatusBarStyle; }
    // Draws one piece of an appointment; the view leaves the piece's edit
    // and text rectangles and draw flags on it.
    virtual void DrawAppointment(CDC*, CDARAAppointment*, CDARAAppointmentDrawPartEx*) {}

    // Attachment to a planner window (one view is attached at a time).
    virtual void Attach(CDARAPlannerManagerCtrl* pPlanner, CDARAPlannerView* pPrevious);
    virtual void Detach();
    BOOL IsActive() const { return m_bActive; }
    CDARAPlannerManagerCtrl* GetPlanner() const { return m_pPlanner; }

    // Layout of the given client rectangle: rows, days, appointments.
    virtual void AdjustLayout(const CRect& client);
    virtual void AdjustRects(const CRect&) {}
    virtual void AdjustDayRects() {}
    virtual void AdjustAppointments() {}
    virtual void OnPaint(CDC*, const CRect&) {}

    // Dates and selection.
    virtual void SetDate(const COleDateTime& date);
    virtual void SetDateInterval(const COleDateTime& start, const COleDateTime& end);
    virtual void SetSelection(const COleDateTime& start, const COleDateTime& end, BOOL bRedraw = TRUE);
    const COleDateTime& GetDate() const { return m_Date; }
    const COleDateTime& GetDateStart() const { return m_DateStart; }
    const COleDateTime& GetDateEnd() const { return m_DateEnd; }
    const COleDateTime& GetSelectionStart() const { return m_SelectionStart; }
    const COleDateTime& GetSelectionEnd() const { return m_SelectionEnd; }
    // Whole days from the first shown day to the last.
    int GetViewDays() const;

    // Points.
    virtual int HitTestArea(CPoint) const { return HT_Nothing; }
    virtual int HitTest(CPoint point) const { return HitTestArea(point); }
    // The appointment code (11..16) of the appointment under the point, else 0.
    int HitTestAppointment(CPoint point) const;
    CDARAAppointment* GetAppointmentFromPoint(CPoint point) const;
    virtual COleDateTime GetDateFromPoint(CPoint) const { return COleDateTime(); }
    virtual CRect GetRect() const { return m_rectView; }
    virtual BOOL HasTimeScale() const { return FALSE; }

    // Input, from the window; TRUE when the view changed.
    virtual BOOL OnLButtonDown(UINT flags, CPoint point);
    virtual BOOL OnKeyDown(UINT, UINT, UINT) { return FALSE; }
    // While the left button is held: the time selection follows the mouse.
    virtual BOOL OnMouseMove(UINT flags, CPoint point);
    // Scroll-bar codes (SB_LINEUP .. SB_BOTTOM); TRUE when the view scrolled.
    virtual BOOL OnVScroll(UINT, UINT) { return FALSE; }
    virtual BOOL OnTimer(UINT_PTR) { return FALSE; }

    const CArray<CRect, const CRect&>& GetViewRects() const { return m_ViewRects; }
    const CArray<CRect, const CRect&>& GetUpRects() const { return m_UpRects; }
    const CArray<CRect, const CRect&>& GetDownRects() const { return m_DownRects; }
    int GetRowHeight() const { return m_nRowHeight; }
    int GetScrollOffset() const { return m_nScrollOffset; }

    COLORREF m_clrStatusBar = (COLORREF)-1;
    int m_nStatusBarStyle = 0;

protected:
    // The planner window's query array (empty without a window).
    const CDARAAppointmentArray* GetQueryApps() const;
    void ClearUpDownIcons();
    // Takes a new first row, places the appointments again and repaints.
    BOOL ScrollTo(int offset);
    // Passes the scroll values to the window's vertical scroll bar.
    void UpdateScrollBar() const;
    void Redraw() const;

    CDARAPlannerManagerCtrl* m_pPlanner = nullptr;
    BOOL m_bActive = FALSE;
    CRect m_rectView;
    int m_nRowHeight = 0;
    int m_nScrollOffset = 0;
    int m_nScrollTotal = 0;
    int m_nScrollPage = 0;
    COleDateTime m_Date;
    COleDateTime m_DateStart;
    COleDateTime m_DateEnd;
    COleDateTime m_SelectionStart;
    COleDateTime m_SelectionEnd;
    CArray<CRect, const CRect&> m_ViewRects;
    CArray<CRect, const CRect&> m_UpRects;
    CArray<CRect, const CRect&> m_DownRects;
    BOOL m_bUpdateToolTipInfo = FALSE;
};

class CDARAPlannerViewDay : public CDARAPlannerView {
    DECLARE_DYNCREATE(CDARAPlannerViewDay)
public:
    CDARAPlannerViewDay();
    ~CDARAPlannerViewDay() override;

    enum { TimeMarkerTimerID = 1974, TimeMarkerPeriod = 60000 };
    // The clock of the current-time marker; tests set their own.
    static COleDateTime (*s_pfnNow)();
    BOOL IsTodayShown() const;
    void StartTimeMarkerTimer(BOOL bRedraw);
    void StopTimeMarkerTimer(BOOL bRedraw);
    BOOL IsTimeMarkerRunning() const { return m_nTimeMarkerTimer != 0; }
    BOOL OnTimer(UINT_PTR id) override;
    void Detach() override;

    void Attach(CDARAPlannerManagerCtrl* pPlanner, CDARAPlannerView* pPrevious) override;
    void AdjustRects(const CRect& client) override;
    void AdjustDayRects() override;
    void AdjustAppointments() override;
    void SetDate(const COleDateTime& date) override;
    void SetSelection(const COleDateTime& start, const COleDateTime& end, BOOL bRedraw = TRUE) override;
    BOOL HasTimeScale() const override { return TRUE; }

    int HitTestArea(CPoint point) const override;
    int HitTest(CPoint point) const override;
    COleDateTime GetDateFromPoint(CPoint point) const override;
    CRect GetRect() const override;
    BOOL OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    BOOL OnLButtonDown(UINT flags, CPoint point) override;
    BOOL OnMouseMove(UINT flags, CPoint point) override;
    BOOL OnVScroll(UINT code, UINT pos) override;
    // Scrolls an appointment into view; TRUE when it is in view or the view scrolled.
    BOOL EnsureVisible(const CDARAAppointment* pApp, BOOL bPartial);

    void OnPaint(CDC* pDC, const CRect& client) override;
    void DrawAppointment(CDC* pDC, CDARAAppointment* pApp, CDARAAppointmentDrawPartEx* pPart) override;

    // Caption date pictures, most detailed first.
    virtual void GetCaptionFormatStrings(CArray<CString, const CString&>& pictures) const;
    // The part of a short piece's 6-pixel band that its exact times cover;
    // bZero for a point in time (no strip, a marker instead).
    CRect GetDurationStrip(const CDARAAppointment& app, const CDARAAppointmentDrawPart& part, BOOL& bZero) const;

    // The first shown day for the current date, and the next and previous
    // ones; the keys step the shown range with them.
    virtual COleDateTime CalculateDateStart(const COleDateTime& date) const;
    virtual COleDateTime GetNextDateStart() const;
    virtual COleDateTime GetPrevDateStart() const;

    // One row of the time scale, as a span.
    COleDateTimeSpan GetMinimumSpan() const;
    const CRect& GetTimeScaleRect() const { return m_rectTimeScale; }
    int GetHeaderHeight() const { return m_nHeaderHeight; }
    int GetAllDayHeight() const { return m_nAllDayHeight; }
    BOOL IsWholeDaySelected(int day) const
    {
        return day >= 0 && day < m_arWholeDaySelected.GetSize() && m_arWholeDaySelected[day] != 0;
    }

protected:
    int GetMinutesPerRow() const;
    // Minutes since the date's midnight, seconds dropped.
    static int MinuteOfDay(const COleDateTime& t);
    // The day's date at a minute (0..1439) and second.
    static COleDateTime AtMinute(const COleDateTime& day, int minute, int second = 0);
    // Attaches with the selection on the first working row of the first shown day.
    void AttachAtFirstWorkingRow(CDARAPlannerManagerCtrl* pPlanner);
    // An all-day appointment or one of 24 hours and longer.
    static BOOL IsLong(const CDARAAppointment& app);
    void PlaceShortAppointments(const COleDateTime& day, const CRect& col);
    void StackLongAppointments(CArray<CDARAAppointment*, CDARAAppointment*>& longApps);
    void CheckVisibleAppointments(const COleDateTime& date, const CRect& rect);
    void AddUpDownRect(int bits);
    void OnDrawUpDownIcons(CDC* pDC);
    CString ChooseCaptionFormat(CDC* pDC, const CArray<CString, const CString&>& pictures) const;

    CRect m_rectTimeScale;
    int m_nHeaderHeight = 0;
    int m_nAllDayHeight = 0;
    CArray<int, int> m_arWholeDaySelected;
    COleDateTime m_dtTimeMarker;
    UINT_PTR m_nTimeMarkerTimer = 0;
};

// Monday to Friday of one week.
class CDARAPlannerViewWorkWeek : public CDARAPlannerViewDay {
    DECLARE_DYNCREATE(CDARAPlannerViewWorkWeek)
public:
    CDARAPlannerViewWorkWeek();

    void Attach(CDARAPlannerManagerCtrl* pPlanner, CDARAPlannerView* pPrevious) override;
    void SetDate(const COleDateTime& date) override;
    COleDateTime CalculateDateStart(const COleDateTime& date) const override;
    COleDateTime GetNextDateStart() const override;
    COleDateTime GetPrevDateStart() const override;
};

class CDARAPlannerViewMonth : public CDARAPlannerView {
    DECLARE_DYNCREATE(CDARAPlannerViewMonth)
public:
    CDARAPlannerViewMonth() = default;
};
