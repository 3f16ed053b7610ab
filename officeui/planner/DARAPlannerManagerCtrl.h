// The planner window: owns the appointment storage and the views, queries
// the appointments of the shown range and passes its messages to the
// attached view.
#pragma once

#include "classlib/Afx.h"
#include "classlib/Wnd.h"
#include "officeui/planner/DARAAppointment.h"
#include "officeui/planner/DARAAppointmentStorage.h"
#include "officeui/planner/DARAPlannerView.h"

class CDARAPlannerManagerCtrl : public CWnd {
    DECLARE_DYNCREATE(CDARAPlannerManagerCtrl)
public:
    enum ViewType { VIEW_DAY = 0, VIEW_WORK_WEEK = 1, VIEW_WEEK = 2, VIEW_MONTH = 3, VIEW_MULTI = 4 };

    CDARAPlannerManagerCtrl();
    ~CDARAPlannerManagerCtrl() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* pParent, UINT id);

    // Appointments. The storage owns what it is given.
    BOOL AddAppointment(CDARAAppointment* pApp, BOOL bRedraw = TRUE);
    BOOL RemoveAllAppointments(BOOL bRedraw = TRUE);
    CDARAAppointmentBaseStorage* GetStorage() const { return m_pAppsStorage; }
    const CDARAAppointmentArray& GetQueryedAppointments() const { return m_arQueryApps; }
    // Queries the current view's range again and lays it out.
    void QueryAppointments();
    void AdjustLayout(BOOL bRedraw = TRUE);

    CDARAPlannerView* GetCurrentView() const { return m_pCurrentView; }
    ViewType GetType() const { return m_Type; }
    // Switches the shown view; the new one keeps the current date. FALSE for
    // a view type this window does not have.
    BOOL SetType(ViewType type, BOOL bRedraw = TRUE);
    void SetDate(const COleDateTime& date, BOOL bRedraw = TRUE);
    void SetDateInterval(const COleDateTime& start, const COleDateTime& end, BOOL bRedraw = TRUE);
    int GetTimeDelta() const { return m_TimeDelta; }
    void SetTimeDelta(int delta, BOOL bRedraw = TRUE);
    DWORD GetDrawFlags() const { return m_dwDrawFlags; }
    void SetDrawFlags(DWORD flags, BOOL bRedraw = TRUE);
    // Minimum height of a time row; the views stretch rows to fill the window.
    int GetRowHeight() const { return m_nRowHeight; }
    void SetRowHeight(int height) { m_nRowHeight = height > 0 ? height : 1; }

    BOOL m_bReadOnly = FALSE;
    COLORREF m_clrBackground = 0xFF000000;
    double m_dFirstWorkingHour = 9.0;
    double m_dLastWorkingHour = 18.0;
    CDARAAppointmentArray m_arQueryApps;
    BOOL m_bDragDrop = FALSE;
    DWORD m_dwDragDropEffect = 0;
    CSize m_sizeUpDown{16, 16};

protected:
    void ClearQuery();

    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnCancelMode();
    void OnTimer(UINT_PTR id);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    UINT OnGetDlgCode();
    void OnVScroll(UINT code, UINT pos, CScrollBar* pScrollBar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    DECLARE_MESSAGE_MAP()

    ViewType m_Type = VIEW_DAY;
    int m_TimeDelta = 0;
    DWORD m_dwDrawFlags = 0;
    int m_nRowHeight = 16;
    BOOL m_bCaptured = FALSE;
    CDARAPlannerView* m_pViews[5] = {};
    CDARAPlannerView* m_pCurrentView = nullptr;
    CDARAAppointmentBaseStorage* m_pAppsStorage = nullptr;
};
