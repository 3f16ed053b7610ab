// The planner's print styles. A print object takes the current view's dates
// and the appointments of that range at the start of a job and draws one
// page into the printer's DC: a header, a footer with the page number and
// the time of printing, and a body each style lays out and draws. The
// appointments pass their print pieces back through DrawAppointment.
#pragma once

#include "classlib/Afx.h"
#include "classlib/Dc.h"
#include "classlib/GdiObject.h"
#include "classlib/OleDateTime.h"
#include "officeui/planner/DARAAppointment.h"

class CDARAPlannerManagerCtrl;
class CPrintInfo;

class CDARAPlannerPrint : public CObject {
    DECLARE_DYNCREATE(CDARAPlannerPrint)
public:
    CDARAPlannerPrint();
    ~CDARAPlannerPrint() override;
    CDARAPlannerPrint(const CDARAPlannerPrint&) = delete;
    CDARAPlannerPrint& operator=(const CDARAPlannerPrint&) = delete;

    // The steps, in their slot order.
    virtual void SetCompressWeekend(BOOL) {}
    virtual BOOL IsCompressWeekend() const { return FALSE; }
    // A flag the host may give the week and month styles (TRUE until set);
    // the printouts themselves do not read it.
    virtual void SetPrintFlag(BOOL) {}
    virtual BOOL GetPrintFlag() const { return TRUE; }
    // A planner printout is always one page.
    virtual void OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo, CDARAPlannerManagerCtrl* pPlanner);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void SetDrawPageHeader(BOOL bDraw) { m_bDrawPageHeader = bDraw; }
    virtual void SetDrawPageFooter(BOOL bDraw) { m_bDrawPageFooter = bDraw; }
    // The printed range for the view's date.
    virtual void SetDates(const COleDateTime&) {}
    virtual void GetCaptionFormatStrings(CArray<CString, const CString&>&) const {}
    virtual CString GetPageHeaderText() const { return CString(); }

protected:
    virtual void CalcLayout(CDC* pDC, CPrintInfo* pInfo);
    virtual void AdjustLayout(CDC*, const CRect&) {}
    virtual void CalcDayRects() {}

public:
    // Lays the appointments out again (the dual page's halves share them).
    virtual void AdjustAppointments() {}

protected:
    virtual void CalcPageHeaderRect(CDC* pDC);
    virtual void CalcPageFooterRect(CDC* pDC);
    virtual void CalcCaptionFormat(CDC* pDC);
    virtual void CheckVisibleAppointments(const COleDateTime& date, const CRect& rect, BOOL bFullVisible);
    virtual void OnDrawPageHeader(CDC* pDC);
    virtual void OnDrawPageFooter(CDC* pDC);
    virtual void OnDrawClient(CDC*) {}
    // Draws the appointments (of the date, when one is given); the bits of
    // the hidden ones: 1 above or anywhere, 2 below the rectangle's top.
    virtual BYTE OnDrawAppointments(CDC* pDC, const CRect& rect, const COleDateTime& date);
    virtual void OnDrawCaptionBackground(CDC* pDC, const CRect& rect, int nWidth);
    virtual void OnDrawCaption(CDC* pDC, const CRect& rect, const COleDateTime& date, BOOL bCentre,
                               BOOL bBottomLine, CBrush* pBrush);
    virtual void OnDrawCaptionText(CDC* pDC, const CRect& rect, const CString& text, BOOL bCentre,
                                   BOOL bBottomLine, CBrush* pBrush);

public:
    // Draws one piece of an appointment (the appointment's OnPrint calls it).
    virtual void DrawAppointment(CDC* pDC, CDARAAppointment* pApp, CDARAAppointmentDrawPart* pPart);

    // Printer units per screen pixel for the two resolutions, at least 1.
    static int CalcScale(int printerPixelsPerInch, int screenPixelsPerInch);

    const CRect& GetAppsRect() const { return m_rectApps; }
    const CRect& GetPageHeaderRect() const { return m_rectPageHeader; }
    const CRect& GetPageFooterRect() const { return m_rectPageFooter; }
    const CArray<CRect, const CRect&>& GetDayRects() const { return m_arDayRects; }
    const CSize& GetScale() const { return m_szScale; }
    int GetRowHeight() const { return m_nRowHeight; }
    const COleDateTime& GetDateStart() const { return m_DateStart; }
    const COleDateTime& GetDateEnd() const { return m_DateEnd; }
    const CString& GetCaptionFormat() const { return m_strCaptionFormat; }
    const CDARAAppointmentArray& GetAppointments() const { return m_arQueryApps; }

    static const COLORREF kGray = RGB(0xE4, 0xE4, 0xE4);
    static const COLORREF kDarkGray = RGB(0xC0, 0xC0, 0xC0);

protected:
    // The appointments' print state is cleared; the query's occurrences freed.
    void ClearAppointments();
    // The lines of appointments in a day's box: each on the first free line
    // (long ones continuing from the day before on the same row keep
    // theirs), shown only when wholly inside.
    void StackAppointments(BOOL bKeepLongLines);
    static BOOL IsLong(const CDARAAppointment& app);
    int Pitch() const { return m_nRowHeight + 2 * m_szScale.cy; }
    void Line(CDC* pDC, int x1, int y1, int x2, int y2);
    // A grey box outlined in black (the page headers).
    void DrawGrayBox(CDC* pDC, const CRect& rect);
    // The outline of the body drawn, one unit outside it.
    void DrawFrame(CDC* pDC, CRect rect);

    CDARAAppointmentArray m_arQueryApps;
    CRect m_rectApps;
    int m_nRowHeight = 0;
    COleDateTime m_Date;
    COleDateTime m_DateStart;
    COleDateTime m_DateEnd;
    CArray<CRect, const CRect&> m_arDayRects;
    CBrush m_brGray;
    CBrush m_brDarkGray;
    CPen m_penBlack;
    COLORREF m_clrPen = 0;
    COLORREF m_clrText = 0;
    CSize m_szScale{1, 1};
    CRect m_rectPageHeader;
    CRect m_rectPageFooter;
    BOOL m_bDrawPageHeader = TRUE;
    BOOL m_bDrawPageFooter = TRUE;
    CFont m_Font;
    CFont m_FontBold;
    CFont m_FontVert;
    CFont m_FontHeader;
    CFont m_FontFooter;
    COleDateTime m_dtPrint;
    int m_nCurrentPage = 0;
    CString m_strCaptionFormat;
    BOOL m_bNeedLayout = TRUE;
    DWORD m_dwDrawFlags = 0;
    CDARAPlannerManagerCtrl* m_pPlanner = nullptr;
};

// One week on a page: Monday to Wednesday on the left, Thursday, Friday and
// the weekend (Saturday over Sunday) on the right.
class CDARAPlannerPrintWeek : public CDARAPlannerPrint {
    DECLARE_DYNCREATE(CDARAPlannerPrintWeek)
public:
    void SetPrintFlag(BOOL bFlag) override { m_bPrintFlag = bFlag; }
    BOOL GetPrintFlag() const override { return m_bPrintFlag; }
    void AdjustAppointments() override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void SetDates(const COleDateTime& date) override;
    void GetCaptionFormatStrings(CArray<CString, const CString&>& pictures) const override;
    CString GetPageHeaderText() const override;

protected:
    void CalcDayRects() override;
    void OnDrawClient(CDC* pDC) override;

    BOOL m_bPrintFlag = TRUE;
};

// A month grid: weekday names, a row per week, optional week labels, and a
// weekend that may share one column.
class CDARAPlannerPrintMonth : public CDARAPlannerPrint {
    DECLARE_DYNCREATE(CDARAPlannerPrintMonth)
public:
    void SetCompressWeekend(BOOL bCompress) override { m_bCompressWeekend = bCompress; }
    BOOL IsCompressWeekend() const override { return m_bCompressWeekend; }
    void SetPrintFlag(BOOL bFlag) override { m_bPrintFlag = bFlag; }
    BOOL GetPrintFlag() const override { return m_bPrintFlag; }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void SetDates(const COleDateTime& date) override;
    void GetCaptionFormatStrings(CArray<CString, const CString&>& pictures) const override;
    CString GetPageHeaderText() const override;
    COleDateTime GetWeekStart(const COleDateTime& date, int nDayOfWeek) const;
    int GetWeekdaysHeight() const { return m_nWeekdaysHeight; }
    int GetWeekLabelsWidth() const { return m_nWeekLabelsWidth; }

protected:
    void AdjustLayout(CDC* pDC, const CRect& rectApps) override;
    void CalcDayRects() override;
    void AdjustAppointments() override;
    void OnDrawClient(CDC* pDC) override;
    virtual void OnDrawWeekdays(CDC* pDC, const CRect& rect);
    virtual void OnDrawWeekLabels(CDC* pDC, const CRect& rect);

    int m_nWeekdaysHeight = 0;
    int m_nWeekLabelsWidth = 0;
    BOOL m_bCompressWeekend = TRUE;
    BOOL m_bPrintFlag = TRUE;
};

// One day on a page: a time scale down the left, the time slots with the
// day's appointments side by side where they overlap, and an all-day band
// above them.
class CDARAPlannerPrintDay : public CDARAPlannerPrint {
    DECLARE_DYNCREATE(CDARAPlannerPrintDay)
public:
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void SetDates(const COleDateTime& date) override;
    void GetCaptionFormatStrings(CArray<CString, const CString&>& pictures) const override;
    void DrawAppointment(CDC* pDC, CDARAAppointment* pApp, CDARAAppointmentDrawPart* pPart) override;
    void AdjustAppointments() override;

    // The time step as the planner's step code (0: an hour); printing keeps
    // what a host sets here before the layout.
    void SetTimeDelta(int delta) { m_TimeDelta = delta; }
    int GetTimeDelta() const { return m_TimeDelta; }
    const CRect& GetTimeBarRect() const { return m_rectTimeBar; }
    int GetAllDayHeight() const { return m_nAllDayHeight; }
    int GetCaptionHeight() const { return m_nCaptionHeight; }

protected:
    void AdjustLayout(CDC* pDC, const CRect& rectApps) override;
    void CalcDayRects() override;
    void CheckVisibleAppointments(const COleDateTime& date, const CRect& rect, BOOL bFullVisible) override;
    void OnDrawPageHeader(CDC* pDC) override;
    void OnDrawClient(CDC* pDC) override;
    virtual void OnDrawDayCaptions(CDC* pDC, const CRect& rect);
    virtual void OnDrawAllDayArea(CDC* pDC, const CRect& rect);
    virtual void OnDrawTimeBar(CDC* pDC, const CRect& rect);
    // Timed appointments of a day and more: a bar in each printed day's
    // duration strip, from the start's time on its first day to the
    // finish's on its last.
    virtual void OnDrawDurationBars(CDC* pDC);
    int Step() const;

    CRect m_rectTimeBar;
    int m_nCaptionHeight = 0;
    int m_nAllDayHeight = 0;
    int m_TimeDelta = 0;
};

// A page of two halves: the day of the current date on the left, its week
// on the right.
class CDARAPlannerPrintDual : public CDARAPlannerPrint {
    DECLARE_DYNCREATE(CDARAPlannerPrintDual)
public:
    CDARAPlannerPrintDual();
    ~CDARAPlannerPrintDual() override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo, CDARAPlannerManagerCtrl* pPlanner) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    CDARAPlannerPrintDay* GetDayPrinter() const { return m_pPrintDay; }
    CDARAPlannerPrintWeek* GetWeekPrinter() const { return m_pPrintWeek; }
    // The flag is the week printer's.
    void SetPrintFlag(BOOL bFlag) override
    {
        if (m_pPrintWeek)
            m_pPrintWeek->SetPrintFlag(bFlag);
    }
    BOOL GetPrintFlag() const override { return m_pPrintWeek ? m_pPrintWeek->GetPrintFlag() : TRUE; }
    // Its own flag, and each half's.
    void SetDrawPageHeader(BOOL bDraw) override;

protected:
    void CalcPageHeaderRect(CDC*) override { m_rectPageHeader.SetRectEmpty(); }

    CDARAPlannerPrintDay* m_pPrintDay = nullptr;
    CDARAPlannerPrintWeek* m_pPrintWeek = nullptr;
};
