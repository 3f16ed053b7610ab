// The printing base: the printed range and its appointments, printer-scaled
// fonts, the page header and footer, the caption painter and the generic
// appointment painter of the week and month pages.
#include "officeui/planner/DARAPlannerPrint.h"
#include "classlib/CommonDialogs.h"
#include "classlib/View.h"
#include "officeui/planner/DARAPlannerHelpers.h"
#include "officeui/planner/DARAPlannerManagerCtrl.h"

#include <algorithm>
#include <vector>

CDARAPlannerPrint::CDARAPlannerPrint()
{
    m_brGray.CreateSolidBrush(kGray);
    m_brDarkGray.CreateSolidBrush(kDarkGray);
    // Width 0 gives a pen one device pixel wide under any mapping mode.
    m_penBlack.CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
}

CDARAPlannerPrint::~CDARAPlannerPrint()
{
    ClearAppointments();
}

// The array owns its recurrence clones and deletes them. Other appointments are merely borrowed:
// they lose their print layout and stay alive. The array is emptied last, so no deleted clone
// remains in it.
void CDARAPlannerPrint::ClearAppointments()
{
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i) {
        CDARAAppointment* app = m_arQueryApps[i];
        if (app->IsRecurrenceClone())
            delete app;
        else
            app->ResetPrint();
    }
    m_arQueryApps.RemoveAll();
}

// Gives the number of printer pixels that stand for one screen pixel. At 600 and 96 dots per inch,
// 6.25 becomes 6; at 72 and 96, 0.75 still gives 1.
int CDARAPlannerPrint::CalcScale(int printerPixelsPerInch, int screenPixelsPerInch)
{
    if (screenPixelsPerInch <= 0)
        return 1;
    // Below the screen's resolution every inset would round to nothing.
    return std::max(1, Round(static_cast<double>(printerPixelsPerInch) / screenPixelsPerInch));
}

BOOL CDARAPlannerPrint::IsLong(const CDARAAppointment& app)
{
    // Times are fractions of a day held in doubles, so a midnight to midnight span may come out a
    // hair under 1.0. The tolerance of 1e-9 days, under a tenth of a millisecond, still counts it
    // as long.
    return app.IsAllDay() || (app.GetFinish() - app.GetStart()).GetTotalDays() >= 1.0 - 1e-9;
}

void CDARAPlannerPrint::OnPreparePrinting(CPrintInfo* pInfo)
{
    if (!pInfo)
        return;
    // One page is the base's answer. With a single page and no selection to print, the flags below
    // disable those two choices in the dialog.
    pInfo->SetMinPage(1);
    pInfo->SetMaxPage(1);
    if (pInfo->m_pPD)
        pInfo->m_pPD->m_pd.Flags |= PD_NOPAGENUMS | PD_NOSELECTION;
}

void CDARAPlannerPrint::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo, CDARAPlannerManagerCtrl* pPlanner)
{
    // When something is missing the call leaves all members as they were, including the
    // appointments of an earlier job.
    if (!pPlanner || !pPlanner->GetSafeHwnd() || !pInfo || !pDC || !pDC->GetSafeHdc() || !pPlanner->GetCurrentView())
        return;
    m_pPlanner = pPlanner;
    m_dwDrawFlags = pPlanner->GetDrawFlags();
    // The layout waits for the first OnPrint, because it needs pInfo->m_rectDraw, which the
    // framework fills in after this call.
    m_bNeedLayout = TRUE;
    const CDARAPlannerView* view = pPlanner->GetCurrentView();
    m_Date = view->GetDate();
    m_DateStart = view->GetDateStart();
    m_DateEnd = view->GetDateEnd();
    // The weekend first: the month's printed weeks depend on it.
    SetCompressWeekend(view->IsCompressWeekend());
    SetDates(m_Date);

    // Frees the clones of an earlier job before the array is filled again. The query must follow
    // SetDates, since it uses the date range that holds at that point.
    ClearAppointments();
    pPlanner->QueryAppointments(m_arQueryApps, m_DateStart, m_DateEnd);

    LOGFONT lf = {};
    // WM_GETFONT answers null when the window uses the system font; the stock GUI font then serves
    // as the model.
    HFONT font = reinterpret_cast<HFONT>(pPlanner->SendMessage(WM_GETFONT));
    ::GetObjectW(font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    HDC screen = ::GetDC(nullptr);
    const int screenX = ::GetDeviceCaps(screen, LOGPIXELSX), screenY = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    const int printerX = pDC->GetDeviceCaps(LOGPIXELSX), printerY = pDC->GetDeviceCaps(LOGPIXELSY);
    // The font keeps its physical size on paper: a height of -11 at 96 dots per inch becomes -69
    // at 600. The sign survives, and so does a width of 0, which leaves the width to the font
    // mapper. The lower bound of 1 avoids a zero divisor.
    lf.lfHeight = ::MulDiv(lf.lfHeight, printerY, std::max(1, screenY));
    lf.lfWidth = ::MulDiv(lf.lfWidth, printerX, std::max(1, screenX));
    m_szScale = CSize(CalcScale(printerX, screenX), CalcScale(printerY, screenY));

    // The same object may serve several jobs, so the old font is released before a new one is
    // attached.
    m_Font.DeleteObject();
    m_Font.CreateFontIndirect(&lf);
    DARAMakeFontForms(lf, m_FontBold, m_FontVert);

    // The painters skip an empty rectangle, so a header or footer that is switched off stays
    // unprinted without another flag test.
    m_rectApps.SetRectEmpty();
    m_rectPageHeader.SetRectEmpty();
    m_rectPageFooter.SetRectEmpty();
    // Taken once per job, so the footers of all its pages show the same time.
    m_dtPrint = COleDateTime::GetCurrentTime();
    m_nCurrentPage = 0;
}

void CDARAPlannerPrint::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    if (!pDC || !pDC->GetSafeHdc() || !pInfo)
        return;
    // Runs once per job, on the first page printed, and later pages reuse the result.
    // OnBeginPrinting sets the flag again for the next job.
    if (m_bNeedLayout) {
        CalcLayout(pDC, pInfo);
        m_bNeedLayout = FALSE;
    }
    m_nCurrentPage = static_cast<int>(pInfo->m_nCurPage);
    OnDrawPageHeader(pDC);
    OnDrawPageFooter(pDC);
}

void CDARAPlannerPrint::CalcLayout(CDC* pDC, CPrintInfo* pInfo)
{
    const int sx = m_szScale.cx, sy = m_szScale.cy;
    // Starts with the whole printable area. The header and footer take their strips from
    // m_rectApps, so it must be set before either is measured, and what remains is for the
    // appointments.
    m_rectApps = pInfo->m_rectDraw;
    if (m_bDrawPageHeader) {
        CalcPageHeaderRect(pDC);
        if (!m_rectPageHeader.IsRectEmpty())
            m_rectApps.top = m_rectPageHeader.bottom + 6 * sy;
    }
    if (m_bDrawPageFooter) {
        CalcPageFooterRect(pDC);
        if (!m_rectPageFooter.IsRectEmpty())
            m_rectApps.bottom = m_rectPageFooter.top - 6 * sy;
    }
    // The bold font stays selected to the end of the method, so both the row height and the
    // caption widths in CalcCaptionFormat are measured with it.
    CFont* old = pDC->SelectObject(m_FontBold.GetSafeHandle() ? &m_FontBold : nullptr);
    TEXTMETRIC tm = {};
    pDC->GetTextMetrics(&tm);
    // With a text height of 80 and a vertical scale of 6, a row is 80 + 24 = 104 high.
    m_nRowHeight = tm.tmHeight + 4 * sy;
    m_rectApps.DeflateRect(sx, sy);
    // The order matters from here on: the day rectangles depend on the adjusted area, the caption
    // format on the widths of those rectangles, and the appointments on all of it.
    AdjustLayout(pDC, m_rectApps);
    m_arDayRects.RemoveAll();
    CalcDayRects();
    CalcCaptionFormat(pDC);
    AdjustAppointments();
    if (old)
        pDC->SelectObject(old);
}

namespace {

// Makes the font from the printer font's description as changed, and
// answers its text height on the DC.
template <class Change>
int MakeFont(CDC* pDC, const CFont& base, CFont& font, Change change)
{
    LOGFONT lf = {};
    if (base.GetSafeHandle())
        base.GetLogFont(&lf);
    else
        ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    change(lf);
    // The caller's font may still hold the one from an earlier layout, which has to go before
    // CreateFontIndirect.
    font.DeleteObject();
    font.CreateFontIndirect(&lf);
    CFont* old = pDC->SelectObject(&font);
    TEXTMETRIC tm = {};
    pDC->GetTextMetrics(&tm);
    // Puts the former font back, so that the new one is not left selected and can be deleted
    // later.
    pDC->SelectObject(old);
    return tm.tmHeight;
}

}  // namespace

void CDARAPlannerPrint::CalcPageHeaderRect(CDC* pDC)
{
    const int height = MakeFont(pDC, m_Font, m_FontHeader, [](LOGFONT& lf) {
        lf.lfWeight = FW_BOLD;
        lf.lfHeight *= 3;
    });
    m_rectPageHeader = m_rectApps;
    // Room for two lines of the tripled font, each with two scaled units to spare: a text height
    // of 240 at scale 6 gives 2 * (240 + 12) = 504.
    m_rectPageHeader.bottom = m_rectPageHeader.top + 2 * (height + 2 * m_szScale.cy);
}

void CDARAPlannerPrint::CalcPageFooterRect(CDC* pDC)
{
    const int height = MakeFont(pDC, m_Font, m_FontFooter, [](LOGFONT&) {});
    m_rectPageFooter = m_rectApps;
    // Measured upwards from the bottom: a text height of 80 at scale 6 takes 80 + 24 = 104.
    m_rectPageFooter.top = m_rectPageFooter.bottom - height - 4 * m_szScale.cy;
}

void CDARAPlannerPrint::CalcCaptionFormat(CDC* pDC)
{
    CArray<CString, const CString&> pictures;
    GetCaptionFormatStrings(pictures);
    m_strCaptionFormat.Empty();
    for (INT_PTR p = 0; p < pictures.GetSize(); ++p) {
        // Pictures are tried in the order given, and the first whose text fits the width of each
        // day wins, so longer ones belong in front. If none fits, the last one tried remains.
        m_strCaptionFormat = pictures[p];
        BOOL fits = TRUE;
        for (INT_PTR d = 0; d < m_arDayRects.GetSize() && fits; ++d) {
            // Entry d of m_arDayRects must belong to the day d days after m_DateStart, or a
            // caption is measured against the wrong width.
            const COleDateTime day = DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(d));
            fits = pDC->GetTextExtent(DARAFormatDate(day, m_strCaptionFormat)).cx <= m_arDayRects[d].Width();
        }
        if (fits)
            return;
    }
}

void CDARAPlannerPrint::CheckVisibleAppointments(const COleDateTime& date, const CRect& rect, BOOL bFullVisible)
{
    // A date of 0 means that no day was given, and then all appointments are checked.
    const BOOL given = date.m_dt != 0.0;
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i) {
        CDARAAppointment* app = m_arQueryApps[i];
        if (given && !IsAppointmentInDate(*app, date))
            continue;
        const CRect r = app->GetRectPrint(date);
        CRect cut;
        cut.IntersectRect(&r, &rect);
        // For full visibility the bar must be uncut and end strictly above the bottom: in an area
        // ending at 1000, a bar ending at 999 counts and one ending at 1000 does not. Otherwise
        // more than one unit of visible height is enough.
        const BOOL visible = bFullVisible ? cut.Height() == r.Height() && r.bottom < rect.bottom : cut.Height() > 1;
        app->SetVisiblePrint(visible, date);
    }
}

void CDARAPlannerPrint::Line(CDC* pDC, int x1, int y1, int x2, int y2)
{
    CPen* old = pDC->SelectObject(&m_penBlack);
    pDC->MoveTo(x1, y1);
    pDC->LineTo(x2, y2);
    pDC->SelectObject(old);
}

void CDARAPlannerPrint::DrawGrayBox(CDC* pDC, const CRect& rect)
{
    CBrush* oldBrush = pDC->SelectObject(&m_brGray);
    CPen* oldPen = pDC->SelectObject(&m_penBlack);
    pDC->Rectangle(&rect);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

void CDARAPlannerPrint::DrawFrame(CDC* pDC, CRect rect)
{
    // rect is a copy, so growing it leaves the caller's alone. The frame falls one scaled unit
    // outside the given area, and the hollow brush leaves what is inside untouched.
    rect.InflateRect(m_szScale.cx, m_szScale.cy);
    CBrush* oldBrush = static_cast<CBrush*>(pDC->SelectStockObject(HOLLOW_BRUSH));
    CPen* oldPen = pDC->SelectObject(&m_penBlack);
    pDC->Rectangle(&rect);
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

void CDARAPlannerPrint::OnDrawPageHeader(CDC* pDC)
{
    if (m_rectPageHeader.IsRectEmpty())
        return;
    DrawGrayBox(pDC, m_rectPageHeader);
    const CString text = GetPageHeaderText();
    if (!text.IsEmpty()) {
        CRect inner = m_rectPageHeader;
        inner.DeflateRect(4 * m_szScale.cx, m_szScale.cy);
        const int mode = pDC->SetBkMode(TRANSPARENT);
        const COLORREF colour = pDC->SetTextColor(m_clrText);
        CFont* old = pDC->SelectObject(&m_FontHeader);
        // Format 0 lets DrawText break the text at newlines, which the two-line height from
        // CalcPageHeaderRect allows for.
        pDC->DrawText(text, &inner, 0);
        pDC->SelectObject(old);
        pDC->SetTextColor(colour);
        pDC->SetBkMode(mode);
    }
    CBrush frame(m_clrPen);
    pDC->FrameRect(&m_rectPageHeader, &frame);
}

void CDARAPlannerPrint::OnDrawPageFooter(CDC* pDC)
{
    if (m_rectPageFooter.IsRectEmpty())
        return;
    CRect inner = m_rectPageFooter;
    inner.DeflateRect(0, m_szScale.cy);
    SYSTEMTIME st = {};
    m_dtPrint.GetAsSystemTime(st);
    wchar_t date[100] = {}, time[100] = {};
    ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, 100);
    ::GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &st, nullptr, time, 100);
    CString page;
    page.Format(L"%d", m_nCurrentPage);
    const int mode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF colour = pDC->SetTextColor(m_clrText);
    CFont* old = pDC->SelectObject(&m_FontFooter);
    // The date with time and the page number share one rectangle: the first is set to the right
    // and the second to the centre.
    pDC->DrawText(CString(date) + L" " + time, &inner, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    pDC->DrawText(page, &inner, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    pDC->SelectObject(old);
    pDC->SetTextColor(colour);
    pDC->SetBkMode(mode);
}

BYTE CDARAPlannerPrint::OnDrawAppointments(CDC* pDC, const CRect& rect, const COleDateTime& date)
{
    const BOOL given = date.m_dt != 0.0;
    BYTE hidden = 0;
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i) {
        CDARAAppointment* app = m_arQueryApps[i];
        if (given) {
            if (!IsAppointmentInDate(*app, date))
                continue;
            if (!app->IsVisiblePrint(date)) {
                // Hidden appointments are reported by side: 0x01 for a bar that ends at or above
                // the top of rect, 0x02 for the others. With a top of 500, a bar ending at 480
                // sets 0x01; hidden bars on both sides give 0x03. A null rect yields 0x01 in each
                // case.
                hidden |= rect.IsRectNull() || app->GetRectPrint(date).bottom <= rect.top ? 0x01 : 0x02;
                continue;
            }
        }
        // The appointment knows its printer just for the length of the call, so it keeps no
        // pointer to this object afterwards.
        app->SetPrinter(this);
        app->OnPrint(pDC, m_clrPen, m_clrText, m_szScale, 0);
        app->SetPrinter(nullptr);
    }
    return hidden;
}

void CDARAPlannerPrint::OnDrawCaptionBackground(CDC* pDC, const CRect& rect, int)
{
    pDC->FillRect(&rect, &m_brGray);
}

void CDARAPlannerPrint::OnDrawCaption(CDC* pDC, const CRect& rect, const COleDateTime& date, BOOL bCentre,
                                      BOOL bBottomLine, CBrush* pBrush)
{
    // Uses the picture chosen by CalcCaptionFormat, so the layout must have run before.
    OnDrawCaptionText(pDC, rect, DARAFormatDate(date, m_strCaptionFormat), bCentre, bBottomLine, pBrush);
}

void CDARAPlannerPrint::OnDrawCaptionText(CDC* pDC, const CRect& rect, const CString& text, BOOL bCentre,
                                          BOOL bBottomLine, CBrush* pBrush)
{
    if (pBrush)
        pDC->FillRect(&rect, pBrush);
    CRect inner = rect;
    inner.DeflateRect(2 * m_szScale.cx, 0);
    const COLORREF colour = pDC->SetTextColor(m_clrText);
    const int mode = pDC->SetBkMode(TRANSPARENT);
    const int lineBreak = text.Find(L'\n');
    // Without this flag bCentre picks centre or right. With it bCentre is ignored: plain text goes
    // left, and text with a newline is split, so "5\nMonday" puts 5 at the left and Monday in the
    // centre.
    if (!(m_dwDrawFlags & 0x800)) {
        pDC->DrawText(text, &inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (bCentre ? DT_CENTER : DT_RIGHT));
    } else if (lineBreak < 0) {
        pDC->DrawText(text, &inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    } else {
        pDC->DrawText(text.Left(lineBreak), &inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
        pDC->DrawText(text.Mid(lineBreak + 1), &inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_CENTER);
    }
    pDC->SetBkMode(mode);
    pDC->SetTextColor(colour);
    if (bBottomLine)
        Line(pDC, rect.left, rect.bottom, rect.right, rect.bottom);
}

void CDARAPlannerPrint::StackAppointments(BOOL bKeepLongLines)
{
    // There must be one rectangle per day, both ends included: from the 1st to the 7th the
    // difference is 6, and 6 + 1.5 cut to a whole number is 7. The extra half absorbs rounding in
    // the doubles.
    if (m_arQueryApps.GetSize() == 0 || m_arDayRects.GetSize() != static_cast<INT_PTR>(
                                                                        (DARADayOf(m_DateEnd) - DARADayOf(m_DateStart)).GetTotalDays() + 1.5))
        return;
    for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i)
        m_arQueryApps[i]->ResetPrint();
    const int pitch = Pitch();
    std::vector<int> taken;
    for (INT_PTR d = 0; d < m_arDayRects.GetSize(); ++d) {
        const COleDateTime date = DARADayOf(m_DateStart) + COleDateTimeSpan(static_cast<double>(d));
        CRect r = m_arDayRects[d];
        // The top pitch of each day is kept free of bars.
        r.top += pitch;
        r.DeflateRect(m_szScale.cx, 0);
        // Equal tops mean that the two days lie side by side. Testing d == 0 first keeps the index
        // d - 1 in range.
        const BOOL sameRow = d == 0 || m_arDayRects[d].top == m_arDayRects[d - 1].top;
        taken.clear();
        for (INT_PTR i = 0; i < m_arQueryApps.GetSize(); ++i) {
            CDARAAppointment* app = m_arQueryApps[i];
            if (!IsAppointmentInDate(*app, date))
                continue;
            // Finds the lowest free row: with rows 0 and 2 taken, k becomes 1.
            int k = 0;
            while (std::find(taken.begin(), taken.end(), k) != taken.end())
                ++k;
            CRect bar(r.left, r.top + k * pitch, r.right, r.top + k * pitch + m_nRowHeight);
            // A long appointment continuing from the day beside it takes that day's top and
            // bottom, so its parts join into one straight line. When the day starts a new row of
            // the page, it gets the lowest free row instead.
            if (bKeepLongLines && d > 0 && sameRow && IsLong(*app) && !app->GetPrintParts().IsEmpty()) {
                const CRect prev = app->GetRectPrint(date - COleDateTimeSpan(1.0));
                if (!prev.IsRectEmpty() && prev.top != bar.top) {
                    bar.top = prev.top;
                    bar.bottom = prev.bottom;
                }
            }
            app->SetRectPrint(bar, date);
            // The row is worked out from the final position, since the bar may have been moved off
            // row k: a top of 190 in a day starting at 100 with a pitch of 30 marks row 3.
            taken.push_back((bar.top - r.top) / pitch);
        }
        // Marks bars that do not end above the bottom of the day as hidden, which
        // OnDrawAppointments later reads.
        CheckVisibleAppointments(date, r, TRUE);
    }
}

void CDARAPlannerPrint::DrawAppointment(CDC* pDC, CDARAAppointment* pApp, CDARAAppointmentDrawPart* pPart)
{
    if (!pDC || !pDC->GetSafeHdc() || !pApp || !pPart)
        return;
    const int sx = m_szScale.cx, sy = m_szScale.cy;
    const BOOL isLong = IsLong(*pApp);
    // Bit 1 says this part has the left end of the appointment and bit 2 the right end. 3 is a
    // whole bar, 0 a middle piece.
    const int edges = pPart->m_Edges;
    CRect rect = pPart->m_Rect;
    CString start = pApp->GetStartTimeText(), finish = pApp->GetFinishTimeText();
    // A short appointment from 22:00 to 02:00 is printed in two parts: the first shows 22:00 to
    // midnight, the second midnight to 02:00.
    if (!isLong && !IsOneDay(pApp->GetStart(), pApp->GetFinish())) {
        // Cut at the midnight where the finish's day begins.
        CString midnight = DARAFormatTime(DARADayOf(pApp->GetFinish()), DARA_TIME_NOSECONDS, FALSE);
        midnight.MakeLower();
        if (edges == 1)
            finish = midnight;
        else if (edges == 2)
            start = midnight;
    }
    rect.DeflateRect(isLong ? 3 * sx : 5 * sx, 0);

    // With no colour of its own a long appointment is filled white, while a short one gets no fill
    // at all.
    COLORREF back = pApp->GetBackgroundColor();
    if (back == CDARAAppointment::kNoColor && isLong)
        back = RGB(255, 255, 255);
    if (back != CDARAAppointment::kNoColor)
        pDC->FillSolidRect(&rect, back);
    COLORREF text = pApp->GetForegroundColor();
    if (text == CDARAAppointment::kNoColor)
        text = m_clrText;
    const COLORREF oldText = pDC->SetTextColor(text);
    const int mode = pDC->SetBkMode(TRANSPARENT);

    if (isLong) {
        CPen pen(PS_SOLID, 0, m_clrPen);
        CPen* oldPen = pDC->SelectObject(&pen);
        if (edges == 3) {
            CBrush* oldBrush = static_cast<CBrush*>(pDC->SelectStockObject(HOLLOW_BRUSH));
            pDC->Rectangle(&rect);
            pDC->SelectObject(oldBrush);
        } else {
            // An incomplete part gets its top and bottom lines and is closed just at the ends it
            // really has, so the bar looks open where it goes on.
            pDC->MoveTo(rect.left, rect.top);
            pDC->LineTo(rect.right, rect.top);
            pDC->MoveTo(rect.left, rect.bottom - sy);
            pDC->LineTo(rect.right, rect.bottom - sy);
            if (edges & 1) {
                pDC->MoveTo(rect.left, rect.top);
                pDC->LineTo(rect.left, rect.bottom);
            }
            if (edges & 2) {
                pDC->MoveTo(rect.right - sx, rect.top);
                pDC->LineTo(rect.right - sx, rect.bottom);
            }
        }
        pDC->SelectObject(oldPen);
    } else if (!start.IsEmpty()) {
        // The width of one sample time serves for all appointments, so that their time columns
        // line up.
        CString sample = COleDateTime(2005, 1, 1, 23, 59, 0).Format(IsTimeFormat24Hours() ? L"%H:%M" : L"%H:%M%p");
        sample.MakeLower();
        const int w = pDC->GetTextExtent(sample).cx;
        // Times give way to the description when space is short. With w 50 and a space of 10, a
        // width of 250 shows both times, as 190 remains after the start; 200 leaves 140, under
        // 150, and shows the start alone; 90 shows neither.
        if (rect.Width() >= 2 * w) {
            CRect box(rect.left, rect.top + sy, rect.left + w - sx, rect.bottom);
            pDC->DrawText(start, &box, DT_RIGHT | DT_NOPREFIX);
            rect.left += w + pDC->GetTextExtent(CString(L" ")).cx;
            if (rect.Width() >= 3 * w && pApp->GetStart() != pApp->GetFinish()) {
                box = CRect(rect.left, rect.top + sy, rect.left + w - sx, rect.bottom);
                pDC->DrawText(finish, &box, DT_RIGHT | DT_NOPREFIX);
                rect.left += w + pDC->GetTextExtent(CString(L" ")).cx;
            }
        }
    }
    CRect inner = rect;
    inner.DeflateRect(4 * sx, sy, sx, 0);
    const CString description = pApp->GetDescription();
    UINT format = DT_NOPREFIX;
    // Centring is kept for text that fits; longer text stays left-aligned so that its beginning
    // can be read.
    if (isLong && pDC->GetTextExtent(description).cx <= inner.Width())
        format |= DT_CENTER;
    pDC->DrawText(description, &inner, format);
    pDC->SetBkMode(mode);
    pDC->SetTextColor(oldText);
}
