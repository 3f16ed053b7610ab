// The small list that opens on a month caption of the calendar: seven
// consecutive months, the pressed one in the middle; releasing the mouse on
// a line shows that month where the pressed caption was. Moving above or
// below the list scrolls it, faster the farther away.
#pragma once

#include "classlib/Afx.h"

class CDARACalendar;

class CDARACalendarMonthPopup : public CMiniFrameWnd {
    DECLARE_DYNAMIC(CDARACalendarMonthPopup)
public:
    CDARACalendarMonthPopup(CDARACalendar* pCalendar, int nMonthIndex);
    ~CDARACalendarMonthPopup() override;

    virtual BOOL Create(int x, int y);
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Auto-scroll period for a cursor this far outside the list.
    static int ScrollPeriod(int nRowHeight, int nDistance);
    // The month of a line (0-6), January = 1.
    void GetLineMonth(int nLine, int& nYear, int& nMonth) const;
    void SetHighlighted(int nLine) { m_nHighlighted = nLine; }
    int GetHighlighted() const { return m_nHighlighted; }
    int GetRowHeight() const { return m_nRowHeight; }

protected:
    // Applies the highlighted line to the calendar and closes the list.
    void Choose();
    void Scroll(int nDelta);
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    void OnCancelMode();
    DECLARE_MESSAGE_MAP()

    CDARACalendar* m_pCalendar;
    int m_nFirstMonth = 1;
    int m_nFirstYear = 2000;
    int m_nRowHeight = 0;
    int m_nHighlighted = 3;
    int m_nMonthIndex = 0;
    CString m_arMonthNames[12];
    int m_nScrollPeriod = 200;
    int m_nTimerID = 1;

private:
    // Stops the scroll timer and lets the mouse go.
    void StopTracking();
    void Close();
};
