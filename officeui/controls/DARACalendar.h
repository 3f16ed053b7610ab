// A month calendar window: month grids side by side and below each other,
// each with a caption, one-letter day names, six rows of day cells and
// optional week numbers, arrows on the first row of months, and an optional
// "Today" button. It keeps a set of selected dates and a set of marked
// (bold) dates; it serves as a child control and as the drop-down of the
// date and time field.
#pragma once

#include "classlib/Afx.h"
#include "officeui/planner/DARADropTarget.h"


class CDARADateTimeCtrl;
class CDARAPlannerManagerCtrl;

extern const UINT VUZU_CALENDAR_ON_SELCHANGED;

class CDARACalendar : public CWnd {
    DECLARE_DYNAMIC(CDARACalendar)
public:
    enum { kTodayButtonId = 101, kWeekCursorId = 17066, kTodayCaptionId = 17104 };
    CDARACalendar();
    ~CDARACalendar() override;

    // Drops of planner data (the drop target's calls); points in client
    // coordinates. A drop answers whether anything landed.
    virtual BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    virtual DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual void OnDragLeave();
    virtual DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

protected:
    virtual void DrawMonth(CDC* pDC, CRect rect, int nMonthIndex);

public:
    virtual void NotifySelectionChanged();

    void SetShowTodayButton(BOOL bShow = TRUE);
    void SetShowWeekNumbers(BOOL bShow = TRUE);
    void SetFirstDayOfWeek(int nDay);
    void SetSelectionMode(BOOL bMultiple, int nMaxDays = 0, BOOL bWholeWeeks = FALSE);
    void SetMarkedDates(const CArray<DATE, DATE>& dates, BOOL bRedraw = TRUE);
    BOOL IsDateSelected(DATE date) const;
    BOOL IsDateMarked(int nYear, int nMonth, int nDay) const;

    void SelectDate(const COleDateTime& date, BOOL bAdd = FALSE, BOOL bNotify = TRUE, BOOL bRedraw = TRUE);
    void UnselectDate(const COleDateTime& date, BOOL bNotify = TRUE, BOOL bRedraw = TRUE);
    BOOL ClearSelection(BOOL bNotify = TRUE, BOOL bRedraw = TRUE);
    void SetDate(const COleDateTime& date) { SelectDate(date, FALSE, TRUE, TRUE); }
    COleDateTime GetDate() const;
    // Dates are kept at midnight: cells look them up by day.
    void SetSelectedDates(const CList<DATE, DATE&>& lstDates, BOOL bNotify = TRUE, BOOL bRedraw = TRUE);
    void GetSelectedDates(CList<DATE, DATE&>& lstDates) const;
    void ShiftSelection(COleDateTimeSpan span);
    static BOOL GetSelectionRange(const CList<DATE, DATE&>& lstDates, COleDateTime& first, COleDateTime& last);

    COleDateTime GetMonthDate(int i) const;
    int GetMonthIndex(int nYear, int nMonth) const;
    BOOL GetMonthRect(int i, LPRECT rect) const;
    BOOL GetMonthRectByDate(int nYear, int nMonth, LPRECT rect) const;
    BOOL GetDayCellRect(int nYear, int nMonth, int nDay, LPRECT rect) const;
    void RecalcLayout(BOOL bRedraw = TRUE);

    // The date of the day cell under a point (00:00); pnOutside gets -1 for
    // a grey day of the month before, +1 after, 0 inside; null when none.
    COleDateTime HitTestDate(CPoint point, int* pnOutside = nullptr, LPRECT pCell = nullptr) const;
    COleDateTime HitTestDateInMonth(CPoint point) const;
    COleDateTime HitTestWeekNumber(CPoint point, BOOL bWeekColumnOnly) const;
    int HitTestHeader(CPoint point, LPRECT pRect = nullptr) const;

    void GoPrevMonth();
    void GoNextMonth();
    void SetFirstMonth(int nYear, int nMonth, BOOL bRedraw = TRUE);
    // Shows the month first with the selection following the view.
    void NavigateTo(int nYear, int nMonth);
    // The week number of the first row of a month (53 and 54 as computed;
    // 54 is shown as 1).
    int GetWeekNumber(int i) const { return i >= 0 && i < m_arWeekNumbers.GetSize() ? m_arWeekNumbers[i] : 0; }
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Height of the "Today" button (its caption plus margins).
    int GetTodayButtonHeight();

    // The day cell framed while appointments are dragged over it; empty
    // when none.
    const CRect& GetDropCellRect() const { return m_rectDragFeedback; }

protected:
    void PostNcDestroy() override;
    // Column of a date in its week row.
    int ColumnOf(const COleDateTime& date) const;
    COleDateTime WeekStart(const COleDateTime& date) const;
    // The range a drag in progress selects (whole weeks when asked).
    BOOL GetDragRange(COleDateTime& first, COleDateTime& last) const;
    BOOL IsDrawnSelected(const COleDateTime& day) const;
    void FollowSelection();
    void RedrawDateCell(const COleDateTime& date);
    void PlacePopup();
    void OnToday();

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnNcPaint();
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    void OnCancelMode();
    void OnKillFocus(CWnd* pNewWnd);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    DECLARE_MESSAGE_MAP()

    void SetDropCell(const CRect& cell);
    void DrawDropFeedback(CDC* pDC) const;
    // A key pressed here goes to the linked planner unless a menu is open.
    BOOL ForwardKeyToPlanner(const MSG* pMsg);

    CMap<DATE, DATE, BOOL, BOOL> m_SelectedDates;
    CMap<DATE, DATE, BOOL, BOOL> m_MarkedDates;

public:
    BOOL m_bFitSingleMonth = FALSE;
    BOOL m_bShowWeekNumbers = FALSE;
    int m_nMonthWidth = 0;
    int m_nMonthHeight = 0;
    int m_nMonthCount = 0;
    int m_nMonthColumns = 0;
    int m_nColumnWidth = 0;
    int m_nRowHeight = 0;
    int m_nFirstMonth = 0;
    int m_nFirstYear = 0;
    int m_nFirstDayOfWeek = 0;
    CString m_arDayNames[7];
    CRect m_rectPrevButton;
    CRect m_rectNextButton;

protected:
    BOOL m_bRepeatFirstPhase = FALSE;
    int m_nRepeatCount = 0;
    BOOL m_bRepeatForward = FALSE;
    CRect m_rectRepeatButton;

public:
    BOOL m_bShowTodayButton = FALSE;

protected:
    CButton m_wndTodayButton;

public:
    COleDateTime m_FirstVisibleDate;
    COleDateTime m_LastVisibleDate;
    BOOL m_bMultipleSelection = FALSE;
    BOOL m_bSelectWholeWeeks = FALSE;
    // A planner that uses this calendar as its navigator: it gets the keys
    // pressed here and the appointments dropped on a day. Set by the
    // planner's SetCalendar.
    CDARAPlannerManagerCtrl* m_pPlanner = nullptr;
    CDARADropTarget m_DropTarget;

protected:
    CRect m_rectDragFeedback;

public:
    COLORREF m_Colors[5] = {};

protected:
    COleDateTime m_dateDragCurrent;
    COleDateTime m_dateDragAnchor;
    BOOL m_bWeekDrag = FALSE;
    BOOL m_bSelectionChanged = FALSE;

public:
    int m_nMarginY = 2;
    int m_nMarginX = 2;
    int m_nLeftIndent = 0;
    int m_nRightIndent = 0;

protected:
    CArray<int, int> m_arWeekNumbers;

public:
    CDARADateTimeCtrl* m_pOwnerDateTimeCtrl = nullptr;
    CRect m_rectMonths;
    BOOL m_bMonthPopupOpen = FALSE;

protected:
    BOOL m_bNavigating = FALSE;

public:
    BOOL m_bAutoDelete = FALSE;
};
