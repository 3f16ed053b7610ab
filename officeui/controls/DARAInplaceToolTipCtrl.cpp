/*
 * Measures a text, places a popup over a given screen rectangle and paints the text there. Create
 * makes the window hidden and without size; Track sizes, shows and paints it at once, and OnPaint
 * works from the text and rectangle that Track stored. Those two values also serve as a cache that
 * turns repeated calls into no-ops. Mouse messages are taken before dispatch and sent on to the
 * parent in its own coordinates.
 */
#include "officeui/controls/DARAInplaceToolTipCtrl.h"

#include "officeui/controls/DARAToolTipParams.h"
#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAVisualManager.h"

CString CDARAInplaceToolTipCtrl::s_strClassName;

namespace {

CRect InplaceToolTipCtrlWorkAreaNear(const CPoint& pt)
{
    // The size field must be set before GetMonitorInfoW, which fails without it. The system work
    // area below is the fallback, that of the primary monitor.
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    HMONITOR monitor = ::MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST);
    if (monitor && ::GetMonitorInfoW(monitor, &mi))
        return CRect(mi.rcWork);
    CRect work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

// Fits one axis of the tooltip (from, to) into the work area's (lo, hi):
// cut to it when longer, else moved inside keeping the measured length.
void FitSpan(LONG& from, LONG& to, int length, LONG lo, LONG hi)
{
    if (to - from > hi - lo) {
        from = lo;
        to = hi;
    } else if (to > hi) {
        // Example: a span of 1800 to 2100 with length 300 in a work area of 0 to 1920 becomes 1620
        // to 1920.
        to = hi;
        from = hi - length;
    } else if (from < lo) {
        from = lo;
        to = lo + length;
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CDARAInplaceToolTipCtrl, CWnd)
    ON_WM_PAINT()
    ON_MESSAGE(WM_SETFONT, OnSetFont)
END_MESSAGE_MAP()

BOOL CDARAInplaceToolTipCtrl::Create(CWnd* pWndParent)
{
    // Kept for later: Track reads its layout direction and PreTranslateMessage sends mouse input
    // to it. The pointer is not owned and must outlive its use here.
    m_pWndParent = pWndParent;
    if (s_strClassName.IsEmpty())
        s_strClassName = AfxRegisterWndClass(CS_SAVEBITS, ::LoadCursor(nullptr, IDC_ARROW),
                                             reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr);
    return CreateEx(0, s_strClassName, L"", WS_POPUP, 0, 0, 0, 0, pWndParent ? pWndParent->GetSafeHwnd() : nullptr,
                    nullptr, nullptr);
}

HFONT CDARAInplaceToolTipCtrl::GetFont() const
{
    // Track measures and DoPaint draws with this font; if the two used different ones, the text
    // would not fit the window.
    return m_hFont ? m_hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

LRESULT CDARAInplaceToolTipCtrl::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    m_hFont = reinterpret_cast<HFONT>(wParam);
    if (LOWORD(lParam) && m_hWnd) {
        Invalidate(TRUE);
        UpdateWindow();
    }
    return 0;
}

void CDARAInplaceToolTipCtrl::Track(CRect rect, const CString& strText)
{
    if (!::IsWindow(m_hWnd))
        return;
    // Hide keeps both values, so a tooltip hidden by a click stays hidden while the caller repeats
    // the same item. Deactivate clears them, and the next call for that item shows it again.
    if (rect == m_rectLast && strText == m_strText)
        return;
    m_rectLast = rect;
    m_strText = strText;

    CClientDC dc(this);
    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), GetFont());
    int width = 0, height = 0;
    const bool multiLine = m_strText.Find(L'\n') >= 0;
    if (!multiLine) {
        SIZE extent{};
        ::GetTextExtentPoint32W(dc.GetSafeHdc(), m_strText, m_strText.GetLength(), &extent);
        // A single line keeps the item's height and gets the margin only at its sides: a text 120
        // wide with margin 10 gives a width of 140.
        width = extent.cx + 2 * m_nTextMargin;
        height = rect.Height();
    } else {
        TEXTMETRICW tm{};
        ::GetTextMetricsW(dc.GetSafeHdc(), &tm);
        // 200 is the wrapping width to start from; DT_CALCRECT narrows it to the longest line or
        // widens it for a word that does not fit, and sets the height.
        CRect calc(0, 0, 200, tm.tmHeight);
        ::DrawTextW(dc.GetSafeHdc(), m_strText, m_strText.GetLength(), &calc, DT_CALCRECT | DT_WORDBREAK);
        width = calc.Width() + 2 * m_nTextMargin;
        height = calc.Height() + 2 * m_nTextMargin;
    }
    ::SelectObject(dc.GetSafeHdc(), oldFont);

    CRect tip;
    // With a right-to-left parent the right edges coincide and the tooltip grows to the left.
    if (m_pWndParent && (m_pWndParent->GetExStyle() & WS_EX_LAYOUTRTL)) {
        tip.right = rect.right;
        tip.left = rect.right - width;
    } else {
        tip.left = rect.left;
        tip.right = rect.left + width;
    }
    tip.top = rect.top;
    tip.bottom = rect.top + height;
    // A text lower than the item still covers the item's full height.
    if (height < m_rectLast.Height()) {
        tip.top = m_rectLast.top;
        tip.bottom = m_rectLast.bottom;
    }

    const CRect work = InplaceToolTipCtrlWorkAreaNear(tip.TopLeft());
    FitSpan(tip.left, tip.right, width, work.left, work.right);
    FitSpan(tip.top, tip.bottom, height, work.top, work.bottom);

    // Shown without activation, so the focus stays where it was. UpdateWindow then paints at once
    // instead of waiting for the message queue.
    SetWindowPos(&CWnd::wndTop, tip.left, tip.top, tip.Width(), tip.Height(), SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    ShowWindow(SW_SHOWNOACTIVATE);
    Invalidate(TRUE);
    UpdateWindow();
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

void CDARAInplaceToolTipCtrl::Hide()
{
    if (::IsWindow(m_hWnd))
        ShowWindow(SW_HIDE);
}

void CDARAInplaceToolTipCtrl::Deactivate()
{
    m_strText.Empty();
    m_rectLast.SetRectEmpty();
    Hide();
}

void CDARAInplaceToolTipCtrl::OnPaint()
{
    CPaintDC dc(this);
    DoPaint(&dc);
}

void CDARAInplaceToolTipCtrl::DoPaint(CDC* pDC)
{
    CDC& dc = *pDC;
    CDARAToolTipParams params;
    params.LoadFromVisualManager((UINT)-1);
    const COLORREF fill = params.m_clrFill, gradient = params.m_clrFillGradient;

    CRect client;
    GetClientRect(&client);
    // A fill of -1 means that no colour is set and the system tooltip brush is used; a gradient of
    // -1 means a plain fill.
    if (fill == (COLORREF)-1) {
        ::FillRect(dc.GetSafeHdc(), &client, ::GetSysColorBrush(COLOR_INFOBK));
    } else if (gradient == (COLORREF)-1) {
        CBrush brush;
        brush.CreateSolidBrush(fill);
        dc.FillRect(&client, &brush);
    } else {
        CDARADCPainter(dc).FillGradientEx(client, gradient, fill, params.GetGradientAngle());
    }
    dc.Draw3dRect(&client, params.GetBorderColor(), params.GetBorderColor());

    dc.SetTextColor(params.GetTextColor());
    dc.SetBkMode(TRANSPARENT);
    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), GetFont());
    CRect rectText = client;
    // The same newline test as in Track, so that drawing follows the layout that was measured.
    // DT_NOPREFIX draws an ampersand as a character, as the measuring counted it.
    if (m_strText.Find(L'\n') < 0) {
        rectText.DeflateRect(m_nTextMargin, 0);
        ::DrawTextW(dc.GetSafeHdc(), m_strText, m_strText.GetLength(), &rectText,
                    DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    } else {
        rectText.DeflateRect(m_nTextMargin, m_nTextMargin);
        if (rectText.Height() < m_rectLast.Height())
            rectText.top += (m_rectLast.Height() - rectText.Height()) / 2;
        ::DrawTextW(dc.GetSafeHdc(), m_strText, m_strText.GetLength(), &rectText, DT_WORDBREAK);
    }
    ::SelectObject(dc.GetSafeHdc(), oldFont);
}

BOOL CDARAInplaceToolTipCtrl::PreTranslateMessage(MSG* pMsg)
{
    // The range holds moves and the left, right and middle button messages; the wheel lies beyond
    // it and takes the normal route. Anything but a move hides the tooltip first.
    if (pMsg->message >= WM_MOUSEMOVE && pMsg->message <= WM_MBUTTONDBLCLK) {
        if (pMsg->message != WM_MOUSEMOVE)
            Hide();
        CPoint pt(LOWORD(pMsg->lParam), HIWORD(pMsg->lParam));
        if (m_pWndParent && m_pWndParent->GetSafeHwnd()) {
            // The point arrives in the tooltip's client coordinates, and the parent expects its
            // own.
            MapWindowPoints(m_pWndParent, &pt, 1);
            m_pWndParent->SendMessage(pMsg->message, pMsg->wParam, MAKELPARAM(pt.x, pt.y));
        }
        // Reported as handled even without a parent, so these messages are never dispatched to the
        // tooltip.
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}
