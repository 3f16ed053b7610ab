// A single-line field that shows one date-time value as a row of parts
// (day, month, year, hour, minute, AM/PM) built from the user's locale,
// optionally after a check box and before a drop-down calendar button and a
// spin control. An owner-drawn button that paints itself and edits the
// value in place.
#pragma once

#include "officeui/controls/DARALocaleScope.h"
#include "officeui/controls/DARASpinButtonCtrl.h"

class CDARADateTimeCtrl : public CButton {
    DECLARE_DYNAMIC(CDARADateTimeCtrl)
public:
    enum PartType { PartNone = 0, PartCheckBox = 1, PartDay = 2, PartMonth = 3, PartYear = 4, PartHour = 5,
                    PartMinute = 6, PartAmPm = 7 };
    enum StateFlags { DTM_SPIN = 0x01, DTM_DATE = 0x02, DTM_TIME = 0x04, DTM_CHECKBOX = 0x08,
                      DTM_DROPCALENDAR = 0x10, DTM_TIME24H = 0x20, DTM_CHECKED = 0x40, DTM_TIME24HBYLOCALE = 0x80 };
    static constexpr int kMaxParts = 7;

    CDARADateTimeCtrl();
    ~CDARADateTimeCtrl() override;

    int m_nMonthFormat = 0;
    BOOL m_bTwoDigitYearEntry = TRUE;
    int m_nTwoDigitYearMax = 2090;

    void SetState(DWORD dwFlags, DWORD dwMask);
    void SetDate(DATE date);
    DATE GetDate() const;
    void SetAutoResize(BOOL bAutoResize = TRUE);
    void SetTextColor(COLORREF color, BOOL bRedraw = TRUE);
    void SetBackgroundColor(COLORREF color, BOOL bRedraw = TRUE);
    void SetMinDate(const COleDateTime& date) { m_MinDate = date; }
    void SetMaxDate(const COleDateTime& date) { m_MaxDate = date; }
    void AdjustControl(CRect rect);
    void AdjustControl();
    void CloseDropCalendar(COleDateTime date);

    virtual CString GetDisplayText();
    virtual void ReleaseDropButton();
    virtual void ToggleDropCalendar();
    virtual void OnDateChanged();

    // Editing (also reached through the keyboard and the mouse).
    void SelectNextPart();
    void SelectPrevPart();
    void ScrollPartValue(int iDelta);
    void SetPartValueToLimit(BOOL bFirst);
    void PushDigit(int nDigit);
    void ChangeMonthByLetter(UINT nChar);
    void ChangeAmPmByLetter(UINT nChar);
    void ToggleCheck();
    BOOL IsDateValid(const COleDateTime& date) const;
    BOOL IsDatePart(int iPart) const;
    BOOL IsTimePart(int iPart) const;

    // The parts from the locale; also without a window.
    void BuildPartsList();
    int GetPartCount() const { return m_nPartCount; }
    int GetPartType(int iPart) const { return iPart >= 0 && iPart < m_nPartCount ? m_arPartTypes[iPart] : PartNone; }
    CRect GetPartRect(int iPart) const { return iPart >= 0 && iPart < kMaxParts ? m_arPartRects[iPart] : CRect(); }
    int GetActivePart() const { return m_iActivePart; }
    void SetActivePart(int iPart);
    // The text of a part formatted from a value.
    CString FormatPart(int nType, const COleDateTime& date) const;
    CString SeparatorAfter(int iPart) const;
    const COleDateTime& GetValue() const { return m_Date; }
    BOOL IsChecked() const { return m_bChecked; }
    BOOL Is24HourTime() const { return m_b24HourTime; }
    CWnd* GetDropCalendar() const { return m_pCalendarPopup; }
    const CRect& GetDropButtonRect() const { return m_rectDropButton; }
    const CRect& GetTextRect() const { return m_rectText; }

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

protected:
    // The locale's answer (LOCALE_USER_DEFAULT); a seam for other locales.
    virtual CString GetLocaleString(LCTYPE type) const;
    // Makes the drop-down calendar at the screen point; null when none.
    virtual CWnd* CreateDropCalendar(CPoint ptScreen);
    void PreSubclassWindow() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Stores an acceptable candidate, redraws the parts and tells the owner.
    BOOL ApplyCandidate(int y, int m, int d, int h, int min, BOOL bOnlyWhenChanged, int nClamp = 0);
    void RedrawParts();
    void RedrawPart(int iPart, int nInflate = 1);
    void ComputeSizingDate(CDC* pDC);

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    void OnEnable(BOOL bEnable);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    void OnNcPaint();
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    LRESULT OnReflectDrawItem(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    BOOL m_bShowCheckBox = TRUE;
    BOOL m_bShowDropCalendar = TRUE;
    BOOL m_bShowDate = TRUE;
    BOOL m_bShowTime = TRUE;
    BOOL m_bShowSpin = TRUE;
    BOOL m_bAutoResize = TRUE;
    HFONT m_hFont = nullptr;
    CRect m_rectCheck;
    CRect m_rectDropButton;
    CRect m_rectText;
    COleDateTime m_Date;
    COleDateTime m_MinDate;
    COleDateTime m_MaxDate;
    int m_nActivePartType = PartNone;
    int m_iActivePart = 0;
    BOOL m_bHasCheckPart = FALSE;
    BOOL m_bChecked = TRUE;
    int m_arPartTypes[kMaxParts] = {};
    CRect m_arPartRects[kMaxParts];
    int m_nPartCount = 0;
    BOOL m_b24HourTime = FALSE;
    BOOL m_b24HourFromLocale = TRUE;
    BOOL m_bHasFocus = FALSE;
    CString m_strDateSeparator;
    CString m_strTimeSeparator;
    int m_nPendingDigit = -1;
    CDARASpinButtonCtrl m_wndSpin;
    CWnd* m_pCalendarPopup = nullptr;
    BOOL m_bDropButtonPressed = FALSE;
    int m_nWidth = 0;
    int m_nHeight = 0;
    CString m_strAM;
    CString m_strPM;
    COleDateTime m_SizingDate;
    int m_nSizingMonthFormat = -1;  // the month format m_SizingDate was chosen for
    int m_nYearDigitsTyped = 0;
    BOOL m_bCreatedByCreate = FALSE;
    COLORREF m_clrText = (COLORREF)-1;
    COLORREF m_clrBack = (COLORREF)-1;
};
