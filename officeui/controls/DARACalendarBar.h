// A popup menu bar whose whole content is one month calendar: the body of
// the calendar menu button's popup, the bar made when that popup is torn
// off, or a control in a dialog. A date picked in it is reported for its
// command.
#pragma once

#include "officeui/controls/DARACalendar.h"
#include "officeui/toolbars/DARAToolBar.h"

class CDARACalendarMenuButton;

class CDARACalendarBar : public CDARAPopupMenuBar {
    DECLARE_SERIAL(CDARACalendarBar)
protected:
    CDARACalendar m_wndCalendar;

public:
    enum { CBR_WEEKNUMBER = 0x02, CBR_MULTISELECTION = 0x04 };

    CDARACalendarBar();
    CDARACalendarBar(const COleDateTime& date, UINT nCommandID);
    CDARACalendarBar(const CDARACalendarBar& src, UINT nCommandID, BOOL bMultiple);

    void SetCalendarStyle(DWORD dwStyle, DWORD dwMask);
    DWORD GetCalendarStyle() const { return m_dwCalendarStyle; }
    CDARACalendar& GetCalendar() { return m_wndCalendar; }
    COleDateTime GetDate() const { return m_wndCalendar.GetDate(); }

    // What a planner reads and sets through the bar.
    void GetSelectedDays(CList<DATE, DATE&>& lstDates) const { m_wndCalendar.GetSelectedDates(lstDates); }
    void SetSelectedDays(const CList<DATE, DATE&>& lstDates, CWnd* pWndNotify = nullptr, BOOL bRedraw = TRUE);
    void SetMarkedDays(const CArray<DATE, DATE>& dates, BOOL bRedraw = TRUE) { m_wndCalendar.SetMarkedDates(dates, bRedraw); }

    virtual BOOL CreateCalendarBar(CWnd* pParentWnd, DWORD dwStyle, UINT nID, BOOL bMultiple);
    virtual BOOL CreateControl(CWnd* pParentWnd, const CRect& rect, UINT nID, BOOL bMultiple = FALSE,
                               DWORD dwStyle = WS_CHILD | WS_VISIBLE);
    virtual void NotifySelectionChanged();
    virtual BOOL OnDateSelected(COleDateTime date);
    CSize CalcSize();
    CSize CalcSize(BOOL bVertDock) override;
    void ShowCommandMessageString(UINT uiCmdId);
    // The toolbar's message-line prompt is the bar's own.
    void ShowCommandPrompt(UINT uiCmd) override { ShowCommandMessageString(uiCmd); }
    void Serialize(CArchive& ar) override;

    // The last date picked for each command, for the whole process.
    static BOOL GetLastDate(UINT nCommandID, COleDateTime& date);
    static void SetLastDate(UINT nCommandID, const COleDateTime& date);

    UINT m_nCommandID = 0;
    BOOL m_bNotifyOwner = TRUE;
    DWORD m_dwCalendarStyle = 0x1B;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

    void CommonInit();
    // The calendar menu button whose popup holds the bar, or null.
    CDARACalendarMenuButton* GetPopupButton() const;
};
