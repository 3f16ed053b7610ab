// CDARADateTimeCtrl: parts from the locale, layout, painting, the check box
// and the drop-down calendar.
#include "officeui/controls/DARADateTimeCtrl.h"

#include "officeui/controls/DARACalendar.h"
#include "officeui/controls/DARAControlMarks.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAToolbarComboBoxButton.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDARADateTimeCtrl, CButton)

namespace {

// RDW_UPDATENOW paints before RedrawWindow returns, so the members that DrawItem reads must hold
// their new values before a redraw with these flags.
constexpr UINT kRedraw = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;
constexpr UINT kSpinId = 1;

}  // namespace

BEGIN_MESSAGE_MAP(CDARADateTimeCtrl, CButton)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_ENABLE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_REFLECT_BASE + WM_DRAWITEM, OnReflectDrawItem)
END_MESSAGE_MAP()

CDARADateTimeCtrl::CDARADateTimeCtrl()
{
    // The value is cut to whole minutes because no part shows seconds. The limits start at the
    // years 100 and 9999, the ends of the range COleDateTime can hold.
    m_Date = COleDateTime::GetCurrentTime();
    m_Date.SetDateTime(m_Date.GetYear(), m_Date.GetMonth(), m_Date.GetDay(), m_Date.GetHour(), m_Date.GetMinute(), 0);
    m_MinDate.SetDateTime(100, 1, 1, 0, 0, 0);
    m_MaxDate.SetDateTime(9999, 12, 31, 23, 59, 59);
    // Zero marks the sizing date as not chosen yet; ComputeSizingDate picks one at the first
    // layout.
    m_SizingDate = COleDateTime(0.0);
    m_rectCheck.SetRectEmpty();
    m_rectDropButton.SetRectEmpty();
    m_rectText.SetRectEmpty();
}

CDARADateTimeCtrl::~CDARADateTimeCtrl() = default;

// Fails softly: a locale item that can't be read, or doesn't fit in 100 characters, comes back as
// an empty string. BuildPartsList then falls back to month-day-year order and to the 12-hour
// clock.
CString CDARADateTimeCtrl::GetLocaleString(LCTYPE type) const
{
    wchar_t buffer[100] = {};
    if (!::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 100))
        return CString();
    return buffer;
}

// Fills m_arPartTypes from the show flags and the locale, in display order. The longest row is
// check box, three date parts, hour, minute and AM/PM: 7 entries, exactly kMaxParts, so a new kind
// of part needs a larger array.
void CDARADateTimeCtrl::BuildPartsList()
{
    m_nPartCount = 0;
    // Later code asks this copy, not m_bShowCheckBox, whether index 0 is the check box, so the
    // answer always matches the list as last built.
    m_bHasCheckPart = m_bShowCheckBox;
    if (m_bShowCheckBox)
        m_arPartTypes[m_nPartCount++] = PartCheckBox;
    m_strDateSeparator = GetLocaleString(LOCALE_SDATE);
    m_strTimeSeparator = GetLocaleString(LOCALE_STIME);
    if (m_bShowDate) {
        // LOCALE_IDATE begins with 0 for month-day-year, 1 for day-month-year and 2 for
        // year-month-day. Anything else, an empty answer included, is taken as month-day-year.
        const CString order = GetLocaleString(LOCALE_IDATE);
        const wchar_t first = order.IsEmpty() ? L'0' : order[0];
        const int dmy[] = {PartDay, PartMonth, PartYear};
        const int ymd[] = {PartYear, PartMonth, PartDay};
        const int mdy[] = {PartMonth, PartDay, PartYear};
        const int* parts = first == L'1' ? dmy : first == L'2' ? ymd : mdy;
        for (int i = 0; i < 3; ++i)
            m_arPartTypes[m_nPartCount++] = parts[i];
    }
    if (m_bShowTime) {
        m_arPartTypes[m_nPartCount++] = PartHour;
        m_arPartTypes[m_nPartCount++] = PartMinute;
        // While the locale decides, each build overwrites m_b24HourTime, so a DTM_TIME24H choice
        // lasts only with DTM_TIME24HBYLOCALE off.
        if (m_b24HourFromLocale) {
            const CString time = GetLocaleString(LOCALE_ITIME);
            m_b24HourTime = !time.IsEmpty() && time[0] == L'1';
        }
        if (!m_b24HourTime)
            m_arPartTypes[m_nPartCount++] = PartAmPm;
    }
    for (int i = m_nPartCount; i < kMaxParts; ++i)
        m_arPartTypes[i] = PartNone;
    m_strAM = GetLocaleString(LOCALE_S1159);
    m_strAM.MakeUpper();
    m_strPM = GetLocaleString(LOCALE_S2359);
    m_strPM.MakeUpper();
}

// An index outside the current list is ignored and the old selection stays. The type is stored
// beside the index, so both must be set together.
void CDARADateTimeCtrl::SetActivePart(int iPart)
{
    if (iPart < 0 || iPart >= m_nPartCount)
        return;
    m_iActivePart = iPart;
    m_nActivePartType = m_arPartTypes[iPart];
}

// Month format 1 gives the full name, 2 the number and any other value the short name. For 13:05
// the hour part reads 13 on the 24-hour clock and 01 on the 12-hour clock, where the AM/PM part
// completes it.
CString CDARADateTimeCtrl::FormatPart(int nType, const COleDateTime& date) const
{
    switch (nType) {
    case PartDay:
        return date.Format(L"%d");
    case PartMonth:
        return date.Format(m_nMonthFormat == 1 ? L"%B" : m_nMonthFormat == 2 ? L"%m" : L"%b");
    case PartYear:
        return date.Format(L"%Y");
    case PartHour:
        return date.Format(m_b24HourTime ? L"%H" : L"%I");
    case PartMinute:
        return date.Format(L"%M");
    case PartAmPm:
        return date.Format(L"%p");
    default:
        return CString();
    }
}

// The last part has no separator, which DrawItem relies on before it reads the next part's
// rectangle. AM/PM counts as neither date nor time, so a space precedes it: with "/" and ":" a
// full row reads 09/20/2000 01:30 PM.
CString CDARADateTimeCtrl::SeparatorAfter(int iPart) const
{
    if (iPart < 0 || iPart + 1 >= m_nPartCount)
        return CString();
    if (IsDatePart(iPart) && IsDatePart(iPart + 1))
        return m_strDateSeparator;
    if (IsTimePart(iPart) && IsTimePart(iPart + 1))
        return m_strTimeSeparator;
    return L" ";
}

CString CDARADateTimeCtrl::GetDisplayText()
{
    CString text;
    // The check box has no text, so the loop starts behind it.
    for (int i = m_bHasCheckPart ? 1 : 0; i < m_nPartCount; ++i)
        text += FormatPart(m_arPartTypes[i], m_Date) + SeparatorAfter(i);
    return text;
}

BOOL CDARADateTimeCtrl::IsDatePart(int iPart) const
{
    const int type = GetPartType(iPart);
    // This range test depends on PartDay, PartMonth and PartYear being consecutive in the enum (2
    // to 4).
    return type >= PartDay && type <= PartYear;
}

BOOL CDARADateTimeCtrl::IsTimePart(int iPart) const
{
    const int type = GetPartType(iPart);
    return type == PartHour || type == PartMinute;
}

// Changes just the flags named in dwMask, each to its value in dwFlags, and then lays the control
// out again. Without a window the flags are only stored, until the next layout or BuildPartsList
// call.
void CDARADateTimeCtrl::SetState(DWORD dwFlags, DWORD dwMask)
{
    // A field needs something to show: flags naming neither date nor time count as naming both.
    // SetState(DTM_SPIN, DTM_SPIN | DTM_DATE | DTM_TIME) thus shows the spin control, the date and
    // the time.
    if (!(dwFlags & (DTM_DATE | DTM_TIME)))
        dwFlags |= DTM_DATE | DTM_TIME;
    struct Bit {
        DWORD bit;
        BOOL CDARADateTimeCtrl::*member;
    };
    static const Bit bits[] = {{DTM_SPIN, &CDARADateTimeCtrl::m_bShowSpin},
                               {DTM_DATE, &CDARADateTimeCtrl::m_bShowDate},
                               {DTM_TIME, &CDARADateTimeCtrl::m_bShowTime},
                               {DTM_CHECKBOX, &CDARADateTimeCtrl::m_bShowCheckBox},
                               {DTM_DROPCALENDAR, &CDARADateTimeCtrl::m_bShowDropCalendar},
                               {DTM_TIME24H, &CDARADateTimeCtrl::m_b24HourTime},
                               {DTM_CHECKED, &CDARADateTimeCtrl::m_bChecked},
                               {DTM_TIME24HBYLOCALE, &CDARADateTimeCtrl::m_b24HourFromLocale}};
    for (const Bit& b : bits)
        if (dwMask & b.bit)
            this->*b.member = (dwFlags & b.bit) != 0;
    if (GetSafeHwnd())
        AdjustControl();
}

// Stores the value and repaints, without testing it against the limits and without telling the
// parent; a caller that wants the notification calls OnDateChanged itself, as CloseDropCalendar
// does.
void CDARADateTimeCtrl::SetDate(DATE date)
{
    m_Date = COleDateTime(date);
    m_Date.SetStatus(COleDateTime::valid);
    // With a check box, 0.0 means "no date" and clears the check, while any other value sets it.
    // Without one, the checked state stays as it was.
    if (m_bHasCheckPart) {
        m_bChecked = date != 0.0;
        if (m_bShowSpin && m_wndSpin.GetSafeHwnd())
            m_wndSpin.EnableWindow(m_bChecked);
    }
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, kRedraw);
}

// Returns 0.0 for an unchecked field, the counterpart of SetDate(0.0). A hidden date is replaced
// by today's date and a hidden time by midnight, so the result never carries values the user can't
// see.
DATE CDARADateTimeCtrl::GetDate() const
{
    if (!m_bChecked)
        return 0.0;
    const COleDateTime today = COleDateTime::GetCurrentTime();
    const COleDateTime& datePart = m_bShowDate ? m_Date : today;
    COleDateTime result;
    result.SetDateTime(datePart.GetYear(), datePart.GetMonth(), datePart.GetDay(), m_bShowTime ? m_Date.GetHour() : 0,
                       m_bShowTime ? m_Date.GetMinute() : 0, 0);
    return result;
}

void CDARADateTimeCtrl::SetAutoResize(BOOL bAutoResize)
{
    m_bAutoResize = bAutoResize;
    if (GetSafeHwnd()) {
        AdjustControl();
        RedrawWindow(nullptr, nullptr, kRedraw);
    }
}

// The value -1 stands for the system color, which DrawItem looks up at each painting.
void CDARADateTimeCtrl::SetTextColor(COLORREF color, BOOL bRedraw)
{
    m_clrText = color;
    if (bRedraw && GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, kRedraw);
}

void CDARADateTimeCtrl::SetBackgroundColor(COLORREF color, BOOL bRedraw)
{
    m_clrBack = color;
    if (bRedraw && GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, kRedraw);
}

// Picks the date whose text sets the part widths, so that the layout stays put while the value
// changes. It is chosen again only when the month format differs from the one it was chosen for.
void CDARADateTimeCtrl::ComputeSizingDate(CDC* pDC)
{
    // Owners set the month format after creation: the widest month of the format shown now.
    if (m_SizingDate.GetStatus() != COleDateTime::valid ||
        (static_cast<DATE>(m_SizingDate) != 0.0 && m_nSizingMonthFormat == m_nMonthFormat))
        return;
    m_nSizingMonthFormat = m_nMonthFormat;
    int month = 9;
    // Month names differ in width by language and font, so all twelve are measured with the font
    // selected in pDC; on a tie the earlier month wins. The numeric format skips this and keeps
    // month 9.
    if (m_nMonthFormat != 2) {
        CDARALocaleScope scope;
        int widest = -1;
        for (int m = 1; m <= 12; ++m) {
            const COleDateTime sample(1998, m, 1, 0, 0, 0);
            const int width = pDC->GetTextExtent(sample.Format(m_nMonthFormat == 1 ? L"%B" : L"%b")).cx;
            if (width > widest) {
                widest = width;
                month = m;
            }
        }
    }
    // Day 20 and year 2000 give the day and the year their full number of digits.
    m_SizingDate.SetDateTime(2000, month, 20, 0, 0, 0);
}

void CDARADateTimeCtrl::AdjustControl()
{
    if (!GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    AdjustControl(client);
}

// Does the whole layout: rebuilds the parts, measures them with the sizing date, places the check
// box, text, drop button and spin control, and resizes the window if asked to. The order matters,
// as each step uses the edges found by the one before.
void CDARADateTimeCtrl::AdjustControl(CRect rect)
{
    if (!GetSafeHwnd())
        return;
    CClientDC dc(this);
    HFONT font = m_hFont ? m_hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), font);
    ComputeSizingDate(&dc);
    BuildPartsList();
    // Each layout, one caused by a resize included, moves the selection back to the first part
    // behind the check box.
    SetActivePart(m_bHasCheckPart ? 1 : 0);

    TEXTMETRIC tm = {};
    dc.GetTextMetrics(&tm);
    // For a font 13 pixels high the automatic height is 19. The check box then spans 1 to 18 from
    // the left edge and the text starts at 20.
    m_nHeight = m_bAutoResize ? tm.tmHeight + 6 : rect.Height();
    if (m_bHasCheckPart) {
        m_rectCheck.SetRect(rect.left + 1, rect.top + 1, rect.left + m_nHeight - 1, rect.bottom - 1);
        m_rectText.left = m_rectCheck.right + 2;
    } else {
        m_rectCheck.SetRectEmpty();
        m_rectText.left = rect.left;
    }
    m_rectText.top = rect.top;
    m_rectText.bottom = rect.top + m_nHeight;
    {
        // The parts are measured under the same kind of locale scope that DrawItem paints them
        // under, so that measured and drawn month names agree.
        CDARALocaleScope scope;
        int x = m_rectText.left;
        for (int i = 0; i < kMaxParts; ++i) {
            if (i >= m_nPartCount) {
                m_arPartRects[i].SetRectEmpty();
                continue;
            }
            if (m_arPartTypes[i] == PartCheckBox) {
                m_arPartRects[i] = m_rectCheck;
                continue;
            }
            const int width = dc.GetTextExtent(FormatPart(m_arPartTypes[i], m_SizingDate)).cx;
            m_arPartRects[i].SetRect(x, m_rectText.top, x + width, m_rectText.bottom);
            x += width + dc.GetTextExtent(SeparatorAfter(i)).cx;
        }
    }
    m_rectText.right = (m_nPartCount > 0 ? m_arPartRects[m_nPartCount - 1].right : m_rectText.left) + 2;
    m_nWidth = m_rectText.right + 2 + (m_bShowSpin ? 15 : 0);
    // At a fixed size the window's own width and height replace the computed ones; the parts keep
    // their measured widths.
    if (!m_bAutoResize) {
        m_nWidth = rect.Width();
        m_nHeight = rect.Height();
    }
    // The button and the spin control are placed from the right edge. With automatic size and
    // parts ending at 100, the width is 102 + 2 + 15 + 17 = 136, so the button spans 102 to 119
    // and the spin control 119 to 134.
    if (m_bShowDropCalendar && m_bShowDate) {
        if (m_bAutoResize)
            m_nWidth += 17;
        int x = rect.left + m_nWidth - 18;
        if (m_bShowSpin)
            x -= 16;
        m_rectDropButton.SetRect(x, rect.top, x + 17, rect.top + m_nHeight - 2);
    } else {
        m_rectDropButton.SetRectEmpty();
    }
    ::SelectObject(dc.GetSafeHdc(), oldFont);

    // A changed size sends WM_SIZE, which runs this layout again from OnSize. That ends by itself:
    // the size comes from the font and the parts, not from the client area, so the nested pass
    // asks for the same size.
    if (m_bAutoResize)
        SetWindowPos(nullptr, 0, 0, m_nWidth + 2, m_nHeight + 2, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_bShowSpin) {
        // A control attached to an existing window gets no OnCreate, so its spin control is made
        // here, at the first layout that shows it.
        if (!m_wndSpin.GetSafeHwnd())
            m_wndSpin.Create(WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_AUTOBUDDY, CRect(0, 0, 1, 1), this, kSpinId);
        if (m_wndSpin.GetSafeHwnd()) {
            m_wndSpin.SetWindowPos(nullptr, rect.left + m_nWidth - 17, rect.top, 15, m_nHeight - 2,
                                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            m_wndSpin.EnableWindow(IsWindowEnabled() && m_bChecked);
        }
    } else if (m_wndSpin.GetSafeHwnd()) {
        // Hidden and shrunk rather than destroyed, so that it can be shown again without being
        // created anew.
        m_wndSpin.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    }
    COleDateTime lowest;
    lowest.SetDateTime(100, 1, 1, 0, 0, 0);
    if (m_MinDate < lowest)
        m_MinDate = lowest;
    COleDateTime highest;
    highest.SetDateTime(9999, 12, 31, 23, 59, 59);
    // A maximum of 0.0 means no upper limit and becomes the end of the year 9999, as does anything
    // later.
    if ((m_MaxDate.GetStatus() == COleDateTime::valid && static_cast<DATE>(m_MaxDate) == 0.0) || m_MaxDate > highest)
        m_MaxDate = highest;
}

// Paints the complete client area from the rectangles of the last layout; it measures nothing but
// the highlight. Gray text marks a disabled or unchecked field.
void CDARADateTimeCtrl::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    if (!lpDIS)
        return;
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CRect rect(lpDIS->rcItem);
    const BOOL enabled = !(lpDIS->itemState & ODS_DISABLED);
    COLORREF back = m_clrBack;
    if (back == (COLORREF)-1)
        back = ::GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE);
    pDC->FillSolidRect(&rect, back);
    pDC->SetBkMode(TRANSPARENT);
    HGDIOBJ oldFont =
        ::SelectObject(lpDIS->hDC, m_hFont ? m_hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    CDARALocaleScope scope;
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    if (m_bHasCheckPart)
        vm->OnDrawDateTimeCheckBox(pDC, m_rectCheck, m_bHasFocus && m_iActivePart == 0, m_bChecked, enabled);

    const COLORREF gray = ::GetSysColor(COLOR_GRAYTEXT);
    const COLORREF normal = m_clrText == (COLORREF)-1 ? ::GetSysColor(COLOR_WINDOWTEXT) : m_clrText;
    for (int i = m_bHasCheckPart ? 1 : 0; i < m_nPartCount; ++i) {
        const CString text = FormatPart(m_arPartTypes[i], m_Date);
        CRect part = m_arPartRects[i];
        COLORREF color = (!m_bChecked || !enabled) ? gray : normal;
        if (m_bHasFocus && i == m_iActivePart && m_bChecked) {
            // The highlight hugs the text instead of filling the part. In a part 20 wide starting
            // at 10, a text 12 wide is highlighted from 10 + (20 - 12) / 2 = 14 to 26, just where
            // DT_CENTER draws it.
            CRect extent = part;
            pDC->DrawText(text, &extent, DT_CALCRECT | DT_SINGLELINE);
            extent.OffsetRect(part.left + (part.Width() - extent.Width()) / 2 - extent.left,
                              m_rectText.top + (m_rectText.Height() - extent.Height()) / 2 - extent.top);
            pDC->FillSolidRect(&extent, ::GetSysColor(COLOR_HIGHLIGHT));
            color = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
        pDC->SetTextColor(color);
        pDC->DrawText(text, &part, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        const CString separator = SeparatorAfter(i);
        if (!separator.IsEmpty()) {
            // Reading the rectangle at i + 1 is valid because the last part has an empty separator
            // and never gets here.
            CRect gap(part.right, part.top, m_arPartRects[i + 1].left, part.bottom);
            pDC->SetTextColor((!m_bChecked || !enabled) ? gray : normal);
            pDC->DrawText(separator, &gap, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        }
    }
    if (m_bShowDropCalendar && m_bShowDate) {
        // The look learns the kind of button it draws from a temporary one.
        CDARAToolbarComboBoxButton button;
        vm->OnDrawComboDropButton(pDC, m_rectDropButton, !enabled || !m_bChecked, m_bDropButtonPressed, FALSE,
                                  &button);
    }
    ::SelectObject(lpDIS->hDC, oldFont);
    // The background fill above covers the whole item rectangle, the spin control's place
    // included, so the spin control is painted last.
    if (m_wndSpin.GetSafeHwnd())
        m_wndSpin.RedrawWindow();
}

// Windows sends WM_DRAWITEM to the parent; this handles it when it is reflected to the control.
// TRUE reports it as processed.
LRESULT CDARADateTimeCtrl::OnReflectDrawItem(WPARAM, LPARAM lParam)
{
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}

void CDARADateTimeCtrl::PreSubclassWindow()
{
    ModifyStyle(BS_DEFPUSHBUTTON, BS_OWNERDRAW);
    // A control made by Create has passed PreCreateWindow and keeps the border style its creator
    // chose. One attached to an existing window, such as a dialog item, is given a border here.
    if (!m_bCreatedByCreate)
        ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED);
    CButton::PreSubclassWindow();
}

BOOL CDARADateTimeCtrl::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style &= ~static_cast<DWORD>(BS_DEFPUSHBUTTON);
    cs.style |= BS_OWNERDRAW;
    m_bCreatedByCreate = TRUE;
    return CButton::PreCreateWindow(cs);
}

int CDARADateTimeCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CButton::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndSpin.Create(WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_AUTOBUDDY, CRect(0, 0, 1, 1), this, kSpinId))
        return -1;
    // Needs the window and the spin control to exist, so it comes after both; returning -1 before
    // this point makes the creation fail.
    AdjustControl();
    RedrawWindow(nullptr, nullptr, kRedraw);
    return 0;
}

void CDARADateTimeCtrl::OnSize(UINT nType, int cx, int cy)
{
    CButton::OnSize(nType, cx, cy);
    AdjustControl();
    RedrawWindow(nullptr, nullptr, kRedraw);
}

void CDARADateTimeCtrl::OnDestroy()
{
    // The calendar holds a pointer back to this field, so it is detached before the window goes.
    // The date 0.0 closes it without a choice.
    if (m_pCalendarPopup) {
        COleDateTime none(0.0);
        CloseDropCalendar(none);
    }
    CButton::OnDestroy();
}

void CDARADateTimeCtrl::OnEnable(BOOL bEnable)
{
    CButton::OnEnable(bEnable);
    if (m_wndSpin.GetSafeHwnd())
        m_wndSpin.EnableWindow(bEnable && !(m_bHasCheckPart && !m_bChecked));
    RedrawWindow(nullptr, nullptr, kRedraw);
}

void CDARADateTimeCtrl::OnSetFocus(CWnd* pOldWnd)
{
    CButton::OnSetFocus(pOldWnd);
    if (m_iActivePart >= 0 && m_iActivePart < m_nPartCount)
        m_nActivePartType = m_arPartTypes[m_iActivePart];
    m_bHasFocus = TRUE;
    RedrawWindow(nullptr, nullptr, kRedraw);
}

void CDARADateTimeCtrl::OnKillFocus(CWnd* pNewWnd)
{
    CButton::OnKillFocus(pNewWnd);
    m_bHasFocus = FALSE;
    // Drops a digit still waiting for its successor, so that it can't join one typed after the
    // focus returns.
    m_nPendingDigit = -1;
    RedrawWindow(nullptr, nullptr, kRedraw);
}

LRESULT CDARADateTimeCtrl::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    // Only the handle is kept, so the caller still owns the font and must keep it alive while the
    // control uses it. Null selects the default GUI font.
    m_hFont = reinterpret_cast<HFONT>(wParam);
    if (LOWORD(lParam)) {
        Invalidate();
        UpdateWindow();
    }
    return 0;
}

LRESULT CDARADateTimeCtrl::OnGetFont(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(m_hFont);
}

void CDARADateTimeCtrl::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    CButton::OnNcCalcSize(bCalcValidRects, lpncsp);
    // The first rectangle is the window's on entry and the client's on return, whatever
    // bCalcValidRects says. One pixel more on each side is left to the frame.
    if (GetStyle() & WS_BORDER)
        ::InflateRect(&lpncsp->rgrc[0], -1, -1);
}

void CDARADateTimeCtrl::OnNcPaint()
{
    DARADrawLookBorder(this);
}

BOOL CDARADateTimeCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    // At a fixed size the drop button can overlap the text rectangle, so it is excluded here and
    // keeps the usual cursor.
    if (m_bChecked && m_rectText.PtInRect(point) && !m_rectDropButton.PtInRect(point)) {
        ::SetCursor(::LoadCursor(nullptr, IDC_IBEAM));
        return TRUE;
    }
    return CButton::OnSetCursor(pWnd, nHitTest, message);
}

void CDARADateTimeCtrl::ReleaseDropButton()
{
    m_bDropButtonPressed = FALSE;
    if (GetSafeHwnd()) {
        CRect rect = m_rectDropButton;
        rect.InflateRect(2, 2);
        RedrawWindow(&rect, nullptr, kRedraw);
    }
}

void CDARADateTimeCtrl::OnDateChanged()
{
    if (!GetSafeHwnd())
        return;
    // Notification code 0 is BN_CLICKED, so the parent sees a change as an ordinary button click.
    // SendMessage waits for its handler, so the new value must be stored before this call.
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(m_hWnd));
}

void CDARADateTimeCtrl::ToggleCheck()
{
    m_bChecked = !m_bChecked;
    if (m_wndSpin.GetSafeHwnd())
        m_wndSpin.EnableWindow(m_bChecked);
    // A field set to 0.0 has no date to show once it is checked, so it takes the current minute.
    // Here the parent is told only in that case.
    if (m_bChecked && m_Date.GetStatus() == COleDateTime::valid && static_cast<DATE>(m_Date) == 0.0) {
        const COleDateTime now = COleDateTime::GetCurrentTime();
        m_Date.SetDateTime(now.GetYear(), now.GetMonth(), now.GetDay(), now.GetHour(), now.GetMinute(), 0);
        OnDateChanged();
    }
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, kRedraw);
}

// Opens at the stored value rather than at GetDate, so an unchecked field still shows its last
// date instead of the zero date.
CWnd* CDARADateTimeCtrl::CreateDropCalendar(CPoint ptScreen)
{
    auto* calendar = new CDARACalendar;
    calendar->SetFirstMonth(m_Date.GetYear(), m_Date.GetMonth(), FALSE);
    calendar->SelectDate(m_Date, FALSE, FALSE, FALSE);
    calendar->SetFirstDayOfWeek(0);
    calendar->SetShowTodayButton(TRUE);
    // The popup deletes itself when its window goes, a failed creation included.
    if (!calendar->Create(WS_POPUP | WS_VISIBLE, CRect(ptScreen, CSize(0, 0)), this, 0))
        return nullptr;
    return calendar;
}

void CDARADateTimeCtrl::ToggleDropCalendar()
{
    if (!m_bShowDropCalendar)
        return;
    // With the calendar open, a second call closes it and changes nothing in the value.
    if (m_pCalendarPopup) {
        COleDateTime none(0.0);
        CloseDropCalendar(none);
        return;
    }
    m_bDropButtonPressed = TRUE;
    if (GetSafeHwnd()) {
        CRect button = m_rectDropButton;
        button.InflateRect(2, 2);
        RedrawWindow(&button, nullptr, kRedraw);
    }
    CRect window;
    if (GetSafeHwnd())
        GetWindowRect(&window);
    // The calendar is placed at the field's lower left corner. If none could be made the pointer
    // stays null, and the field counts as closed.
    m_pCalendarPopup = CreateDropCalendar(CPoint(window.left, window.bottom));
}

// Takes the picked day, or 0.0 for closing without a choice, then detaches the calendar and takes
// the focus back. Does nothing when no calendar is open.
void CDARADateTimeCtrl::CloseDropCalendar(COleDateTime date)
{
    if (!m_pCalendarPopup)
        return;
    BOOL changed = FALSE;
    if (date.GetStatus() != COleDateTime::valid || static_cast<DATE>(date) != 0.0) {
        // Compared before SetDate overwrites the value, and by day only. An unchecked field yields
        // 0.0, which is 30 December 1899, so picking a present-day date counts as a change.
        const COleDateTime current(GetDate());
        changed = current.GetYear() != date.GetYear() || current.GetMonth() != date.GetMonth() ||
                  current.GetDay() != date.GetDay();
        // A day picked in a field that shows the time keeps the time it had.
        COleDateTime picked;
        if (m_bShowTime && m_bChecked)
            picked.SetDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), m_Date.GetHour(), m_Date.GetMinute(), 0);
        else
            picked.SetDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), date.GetHour(), date.GetMinute(), 0);
        SetDate(picked);
    }
    // Cleared before the focus moves: a calendar that reacts to losing the focus by calling back
    // here then finds null and returns at the top.
    CWnd* calendar = m_pCalendarPopup;
    m_pCalendarPopup = nullptr;
    // The popup has no owner to go with: from now on it reports to no
    // field, which may be gone before the popup's close is handled.
    if (auto* popup = DYNAMIC_DOWNCAST(CDARACalendar, calendar))
        popup->m_pOwnerDateTimeCtrl = nullptr;
    // Posted: the calendar asks for this from its own handlers (a click, a
    // key, losing the focus) and deletes itself when its window goes.
    if (::IsWindow(calendar->GetSafeHwnd()))
        calendar->PostMessage(WM_CLOSE);
    if (GetSafeHwnd()) {
        SetFocus();
        // Last, because the parent's handler runs inside this call and should find the new date
        // stored and the calendar detached.
        if (changed)
            OnDateChanged();
    }
}
