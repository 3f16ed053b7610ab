// CDARADateTimeCtrl: editing the parts with keys, digits, letters, the spin
// control and the mouse, keeping the value a valid date within the limits.
#include "officeui/controls/DARADateTimeCtrl.h"

namespace {

constexpr UINT kDateTimeEditRedraw = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

// A limit whose value is exactly 0.0, which OLE dates read as midnight on 30 December 1899, stands
// for no limit on that side.
BOOL IsLimitSet(const COleDateTime& limit)
{
    return !(limit.GetStatus() == COleDateTime::valid && static_cast<DATE>(limit) == 0.0);
}

}  // namespace

// Both limits are inclusive: a date equal to m_MinDate or m_MaxDate passes. The status is tested
// first because the comparisons mean something only for a valid value.
BOOL CDARADateTimeCtrl::IsDateValid(const COleDateTime& date) const
{
    if (date.GetStatus() != COleDateTime::valid)
        return FALSE;
    if (IsLimitSet(m_MinDate) && date < m_MinDate)
        return FALSE;
    if (IsLimitSet(m_MaxDate) && date > m_MaxDate)
        return FALSE;
    return TRUE;
}

void CDARADateTimeCtrl::RedrawParts()
{
    if (GetSafeHwnd())
        RedrawWindow(&m_rectText, nullptr, kDateTimeEditRedraw);
}

// Indices outside the array are ignored, so callers can hand over a previous part index unchecked.
// The bound is the array size kMaxParts, not the current m_nPartCount.
void CDARADateTimeCtrl::RedrawPart(int iPart, int nInflate)
{
    if (!GetSafeHwnd() || iPart < 0 || iPart >= kMaxParts)
        return;
    CRect rect = m_arPartRects[iPart];
    rect.InflateRect(nInflate, nInflate);
    RedrawWindow(&rect, nullptr, kDateTimeEditRedraw);
}

// The scrolling, limit, digit and letter methods all store their result through here. FALSE means
// the candidate does not exist or breaks a limit, and m_Date is untouched. TRUE means it was
// stored or, with bOnlyWhenChanged, that it equals the current value, in which case OnDateChanged
// is not called. Seconds are set to 0.
BOOL CDARADateTimeCtrl::ApplyCandidate(int y, int m, int d, int h, int min, BOOL bOnlyWhenChanged, int nClamp)
{
    COleDateTime candidate;
    if (candidate.SetDateTime(y, m, d, h, min, 0) != 0 || candidate.GetStatus() != COleDateTime::valid)
        return FALSE;
    // Clamping works only in the direction of the step. With a maximum of 15 June 10:00, stepping
    // the day up from 15 June 09:00 stores 15 June 10:00, so the time of day comes from the limit
    // too. With nClamp 0 the same candidate is refused.
    if (nClamp > 0 && IsLimitSet(m_MaxDate) && candidate > m_MaxDate)
        candidate = m_MaxDate;
    if (nClamp < 0 && IsLimitSet(m_MinDate) && candidate < m_MinDate)
        candidate = m_MinDate;
    if (!IsDateValid(candidate))
        return FALSE;
    if (bOnlyWhenChanged && candidate.GetStatus() == m_Date.GetStatus() &&
        static_cast<DATE>(candidate) == static_cast<DATE>(m_Date))
        return TRUE;
    // The redraw paints at once, so m_Date has to hold the new value before it and before the
    // notification.
    m_Date = candidate;
    RedrawParts();
    OnDateChanged();
    return TRUE;
}

void CDARADateTimeCtrl::SelectNextPart()
{
    if (m_nPartCount == 0 || !m_bChecked)
        return;
    const int old = m_iActivePart;
    SetActivePart((m_iActivePart + 1) % m_nPartCount);
    RedrawPart(old);
    RedrawPart(m_iActivePart);
}

void CDARADateTimeCtrl::SelectPrevPart()
{
    if (m_nPartCount == 0 || !m_bChecked)
        return;
    const int old = m_iActivePart;
    // Adding m_nPartCount - 1 steps back by one without going negative: with 5 parts, part 0 gives
    // (0 + 4) % 5 = 4, the last part.
    SetActivePart((m_iActivePart + m_nPartCount - 1) % m_nPartCount);
    RedrawPart(old);
    RedrawPart(m_iActivePart);
}

// A part that wraps carries nothing into its neighbours: minute 59 plus 1 gives 0 with the hour
// unchanged. The year has no wrap and is held back only by ApplyCandidate.
void CDARADateTimeCtrl::ScrollPartValue(int iDelta)
{
    int y = m_Date.GetYear(), m = m_Date.GetMonth(), d = m_Date.GetDay();
    int h = m_Date.GetHour(), min = m_Date.GetMinute();
    // Taken before the month changes, so that a date on the last day of its month stays on the
    // last day: 30 April steps up to 31 May, and 31 January to the end of February.
    const BOOL lastDay = d == DARADaysInMonth(m, y);
    switch (m_nActivePartType) {
    case PartDay:
        d += iDelta;
        if (d < 1)
            d = DARADaysInMonth(m, y);
        else if (d > DARADaysInMonth(m, y))
            d = 1;
        break;
    case PartMonth:
        m += iDelta;
        if (m < 1)
            m = 12;
        else if (m > 12)
            m = 1;
        if (lastDay || d > DARADaysInMonth(m, y))
            d = DARADaysInMonth(m, y);
        break;
    case PartYear:
        y += iDelta;
        // 29 February exists only in leap years: 2024 plus 1 becomes 28 February 2025 instead of
        // being refused.
        d = std::min(d, DARADaysInMonth(m, y));
        break;
    case PartHour:
        // The remainder of a negative number is negative in C++, hence the second round: hour 0
        // with -1 gives -1, then 23.
        h = ((h + iDelta) % 24 + 24) % 24;
        break;
    case PartMinute:
        min = ((min + iDelta) % 60 + 60) % 60;
        break;
    case PartAmPm:
        h = h < 12 ? h + 12 : h - 12;
        break;
    default:
        return;
    }
    // The sign of the step picks the limit to clamp to. A wrap jumps the other way, so hour 0
    // stepped down to 23 is refused, not clamped, when that lies past the maximum.
    ApplyCandidate(y, m, d, h, min, TRUE, iDelta > 0 ? 1 : (iDelta < 0 ? -1 : 0));
}

void CDARADateTimeCtrl::SetPartValueToLimit(BOOL bFirst)
{
    int y = m_Date.GetYear(), m = m_Date.GetMonth(), d = m_Date.GetDay();
    int h = m_Date.GetHour(), min = m_Date.GetMinute();
    switch (m_nActivePartType) {
    case PartDay:
        d = bFirst ? 1 : DARADaysInMonth(m, y);
        break;
    case PartMonth:
        // January and December both have 31 days, so the current day fits either one unadjusted.
        m = bFirst ? 1 : 12;
        break;
    case PartHour:
        h = bFirst ? 0 : 23;
        break;
    case PartMinute:
        min = bFirst ? 0 : 59;
        break;
    default:
        return;
    }
    ApplyCandidate(y, m, d, h, min, TRUE);
}

// m_nPendingDigit holds the digit typed before and is negative when an entry starts. The first
// digit is applied at once and the second builds on it: on the day part, 1 gives day 1, then 5
// gives 1 * 10 + 5 = 15 and the selection moves on.
void CDARADateTimeCtrl::PushDigit(int nDigit)
{
    int y = m_Date.GetYear(), m = m_Date.GetMonth(), d = m_Date.GetDay();
    int h = m_Date.GetHour(), min = m_Date.GetMinute();
    const int yearDigits = m_bTwoDigitYearEntry ? 2 : 4;
    const BOOL first = m_nPendingDigit < 0;
    if (first)
        m_nYearDigitsTyped = 0;
    const int v = first ? nDigit : m_nPendingDigit * 10 + nDigit;
    switch (m_nActivePartType) {
    case PartDay:
        d = v;
        break;
    case PartMonth:
        // Only a month number changes the month; other entries leave it
        // and count as typed.
        if (m_nMonthFormat == 2 && v >= 1 && v <= 12) {
            m = v;
            // No month begins with 2-9: the entry is complete, and the
            // pending 0 moves on below.
            if (first && nDigit > 1)
                m_nPendingDigit = 0;
        }
        break;
    case PartYear:
        if (m_bTwoDigitYearEntry) {
            // Places the two digits in the hundred years that end at m_nTwoDigitYearMax. With
            // 2029, low is 1930: typing 30 gives 1930 + 0, and typing 29 gives 1930 + 99 = 2029.
            const int low = m_nTwoDigitYearMax - 99;
            y = low + ((v % 100) - low % 100 + 100) % 100;
        } else {
            // Each digit overwrites one place of the year, from the thousands down: typing 1998
            // over 2024 passes through 1024, 1924 and 1994. Past the fourth digit the units are
            // overwritten again.
            static const int weights[] = {1000, 100, 10, 1};
            const int position = std::min(m_nYearDigitsTyped, 3);
            const int w = weights[position];
            y = y - ((y / w) % 10) * w + nDigit * w;
        }
        ++m_nYearDigitsTyped;
        break;
    case PartHour:
        if (m_b24HourTime) {
            h = v;
        } else {
            const BOOL afternoon = h >= 12;
            // A number above 12 falls back to its last digit: 1 then 5 in the afternoon makes 15,
            // is taken as 5 and stored as 17:00.
            int hour = v > 12 ? nDigit : v;
            // Typing 12 keeps the period: noon in the afternoon, midnight in the morning.
            if (hour == 12)
                hour = 0;
            h = hour + (afternoon ? 12 : 0);
            if (h == 24)
                h = 0;
        }
        break;
    case PartMinute:
        min = v;
        break;
    default:
        return;
    }
    // A leading 0 on the day part asks for day 0 and is refused, yet it is still kept as pending
    // below, so that 0 then 5 gives day 5.
    const BOOL accepted = ApplyCandidate(y, m, d, h, min, FALSE);
    if (m_nPendingDigit < 0) {
        // In 12-hour time only a 1 can begin a two-digit hour.
        if (m_nActivePartType != PartHour || m_b24HourTime || nDigit == 1)
            m_nPendingDigit = nDigit;
        return;
    }
    const BOOL yearDone = m_nActivePartType != PartYear || m_nYearDigitsTyped >= yearDigits;
    // SelectNextPart would wrap round to the first part, so a completed entry in the last part
    // stays where it is. A refused entry does not move on either.
    if (accepted && m_iActivePart < m_nPartCount - 1 && yearDone) {
        m_nPendingDigit = -1;
        SelectNextPart();
    }
}

void CDARADateTimeCtrl::ChangeMonthByLetter(UINT nChar)
{
    int y = m_Date.GetYear(), m = m_Date.GetMonth(), d = m_Date.GetDay();
    const BOOL lastDay = d == DARADaysInMonth(m, y);
    CDARALocaleScope scope;
    // The search starts at the following month and does not come back to the current one, so
    // repeating a letter cycles: with English names, J goes from January to June, July and January
    // again.
    for (int step = 1; step < 12; ++step) {
        const int candidate = (m - 1 + step) % 12 + 1;
        const COleDateTime sample(y, candidate, 1, 0, 0, 0);
        const CString name = sample.Format(m_nMonthFormat == 1 ? L"%B" : L"%b");
        if (name.GetLength() > 1 && static_cast<UINT>(name[0]) == nChar) {
            if (lastDay || d > DARADaysInMonth(candidate, y))
                d = DARADaysInMonth(candidate, y);
            ApplyCandidate(y, candidate, d, m_Date.GetHour(), m_Date.GetMinute(), TRUE);
            return;
        }
    }
}

void CDARADateTimeCtrl::ChangeAmPmByLetter(UINT nChar)
{
    // CharUpperW converts a single character when it is passed in place of the pointer, with the
    // high-order bits zero.
    const wchar_t key = static_cast<wchar_t>(reinterpret_cast<UINT_PTR>(
        ::CharUpperW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(static_cast<wchar_t>(nChar))))));
    int h = m_Date.GetHour();
    // The hour test decides when both marks begin with the same letter: the key then switches to
    // the other half of the day. With different letters, the key of the current half changes
    // nothing.
    if (!m_strPM.IsEmpty() && key == m_strPM[0] && h < 12)
        h += 12;
    else if (!m_strAM.IsEmpty() && key == m_strAM[0] && h >= 12)
        h -= 12;
    ApplyCandidate(m_Date.GetYear(), m_Date.GetMonth(), m_Date.GetDay(), h, m_Date.GetMinute(), TRUE);
}

void CDARADateTimeCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!IsWindowEnabled())
        return;
    if (nChar >= '0' && nChar <= '9') {
        PushDigit(static_cast<int>(nChar - '0'));
        return;
    }
    if (nChar >= VK_NUMPAD0 && nChar <= VK_NUMPAD9) {
        PushDigit(static_cast<int>(nChar - VK_NUMPAD0));
        return;
    }
    // Letters by their virtual-key range: the codes of F1-F12 and of the
    // keypad operators are lower-case letters as characters, not letter keys.
    if (nChar >= 'A' && nChar <= 'Z') {
        if (m_nActivePartType == PartMonth && m_nMonthFormat != 2)
            ChangeMonthByLetter(nChar);
        else if (m_nActivePartType == PartAmPm)
            ChangeAmPmByLetter(nChar);
        return;
    }
    // Keys other than digits and letters end a half-typed number, so a digit typed after an arrow
    // key starts a new entry.
    m_nPendingDigit = -1;
    switch (nChar) {
    case VK_SPACE:
        if (m_nActivePartType == PartCheckBox)
            ToggleCheck();
        else if (m_nActivePartType == PartAmPm)
            ScrollPartValue(1);
        break;
    case VK_END:
        SetPartValueToLimit(FALSE);
        break;
    case VK_HOME:
        SetPartValueToLimit(TRUE);
        break;
    case VK_LEFT:
        SelectPrevPart();
        break;
    case VK_RIGHT:
        SelectNextPart();
        break;
    case VK_UP:
        ScrollPartValue(1);
        break;
    case VK_DOWN:
        ScrollPartValue(-1);
        break;
    default:
        break;
    }
    CButton::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CDARADateTimeCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_nPendingDigit = -1;
    SetFocus();
    if (m_rectDropButton.PtInRect(point)) {
        if (m_bShowDropCalendar && m_bShowDate && m_bChecked) {
            // The flag and the capture are set before the calendar opens, so that OnLButtonUp
            // hears of the release even outside the control and can restore the button.
            m_bDropButtonPressed = TRUE;
            SetCapture();
            CRect button = m_rectDropButton;
            button.InflateRect(2, 2);
            RedrawWindow(&button, nullptr, kDateTimeEditRedraw);
            ToggleDropCalendar();
        }
        return;
    }
    int found = -1;
    for (int i = 0; i < m_nPartCount && found < 0; ++i)
        if (m_arPartRects[i].PtInRect(point))
            found = i;
    if (found < 0) {
        // With no part hit, the keys have nothing to edit until a part is selected again;
        // m_iActivePart keeps its old index.
        m_nActivePartType = PartNone;
        if (!m_rectText.PtInRect(point))
            return;
        // A click on a separator selects the part to its right.
        for (int x = point.x + 1; x < m_rectText.right && found < 0; ++x)
            for (int i = 0; i < m_nPartCount && found < 0; ++i)
                if (m_arPartRects[i].PtInRect(CPoint(x, point.y)))
                    found = i;
        if (found < 0)
            return;
    }
    // While the control is unchecked, only the check box part answers a click.
    if (!m_bChecked && m_arPartTypes[found] != PartCheckBox)
        return;
    const int old = m_iActivePart;
    SetActivePart(found);
    if (m_arPartTypes[found] == PartCheckBox)
        ToggleCheck();
    if (old != found) {
        RedrawPart(old);
        RedrawPart(found);
    }
    (void)nFlags;
}

void CDARADateTimeCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bDropButtonPressed) {
        ReleaseDropButton();
        // Another window may have taken the capture since the press, so it is released only if it
        // is still held here.
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        if (m_pCalendarPopup && m_pCalendarPopup->GetSafeHwnd())
            m_pCalendarPopup->SetFocus();
    }
    CButton::OnLButtonUp(nFlags, point);
}

BOOL CDARADateTimeCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header && header->idFrom == 1) {
        if (header->code == UDN_DELTAPOS) {
            const auto* updown = reinterpret_cast<NMUPDOWN*>(lParam);
            // The sign is reversed, since a negative iDelta counts as a step up, and the size is
            // dropped: an accelerated spin still moves one unit per notification.
            ScrollPartValue(updown->iDelta < 0 ? 1 : -1);
        }
        SetFocus();
    }
    return CButton::OnNotify(wParam, lParam, pResult);
}
