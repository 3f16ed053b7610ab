/*
 * Creates, places and paints the window of one key tip. Show asks the element for a rectangle,
 * turns it into screen coordinates, keeps it inside the monitor's work area and then creates or
 * moves the window; OnPaint hands the drawing back to the element. Hide leaves the window in
 * existence, so a later Show can reuse it.
 */
#include "officeui/ribbon/DARARibbonKeyTip.h"

#include "officeui/foundation/DARABufferedDC.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonBaseElement.h"
#include "officeui/toolbars/DARAPopupMenu.h"

BEGIN_MESSAGE_MAP(CDARARibbonKeyTip, CWnd)
    ON_WM_PAINT()
    ON_WM_DESTROY()
    ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

namespace {

LPCTSTR KeyTipClass()
{
    static CString name;
    // The name doubles as the flag that the class has been registered, so registration is tried
    // just once.
    if (name.IsEmpty()) {
        WNDCLASSW wc{};
        wc.style = CS_SAVEBITS;
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
        wc.lpszClassName = L"DARARibbonKeyTip";
        ::RegisterClassW(&wc);
        name = wc.lpszClassName;
    }
    return name;
}

}  // namespace

CDARARibbonKeyTip::~CDARARibbonKeyTip()
{
    // Destroyed here, while the object is still a CDARARibbonKeyTip, so that WM_DESTROY still
    // reaches this class's OnDestroy.
    if (GetSafeHwnd())
        DestroyWindow();
}

CRect CDARARibbonKeyTip::KeepInWorkArea(CRect rect, const CRect& rectWork)
{
    // Each axis is shifted at most once and the size is kept. With a work area from 0 to 1920, a
    // tip from 1900 to 1930 moves by -10 to 1890 to 1920.
    if (rect.right > rectWork.right)
        rect.OffsetRect(rectWork.right - rect.right, 0);
    else if (rect.left < rectWork.left)
        rect.OffsetRect(rectWork.left - rect.left, 0);
    if (rect.bottom > rectWork.bottom)
        rect.OffsetRect(0, rectWork.bottom - rect.bottom);
    else if (rect.top < rectWork.top)
        rect.OffsetRect(0, rectWork.top - rect.top);
    return rect;
}

BOOL CDARARibbonKeyTip::Show(BOOL bRepos)
{
    // Without a reposition request an existing window is shown where it is, and the element is not
    // asked again.
    if (GetSafeHwnd() && !bRepos) {
        ShowWindow(SW_SHOWNOACTIVATE);
        return TRUE;
    }
    CWnd* host = m_pElement ? m_pElement->GetParentWnd() : nullptr;
    if (!host || !host->GetSafeHwnd())
        return FALSE;
    // A screen DC, because the element has to measure its tip before the window exists. The font
    // matches the one OnPaint selects, so the measured size fits the drawn text.
    CClientDC dc(nullptr);
    CFont* old = dc.SelectObject(&DARAGlobals().m_fontRegular);
    CRect rect = m_pElement->GetKeyTipRect(&dc, m_bIsMenu);
    dc.SelectObject(old);
    if (rect.IsRectEmpty())
        return FALSE;
    host->ClientToScreen(&rect);
    CRect work;
    MONITORINFO info{sizeof(info)};
    HMONITOR monitor = ::MonitorFromPoint(rect.TopLeft(), MONITOR_DEFAULTTONEAREST);
    if (monitor && ::GetMonitorInfoW(monitor, &info))
        work = info.rcWork;
    else
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    rect = KeepInWorkArea(rect, work);
    if (m_pElement->IsScrolledOut()) {
        // Out of its popup's sight: no key tip.
        Hide();
        return TRUE;
    }
    if (GetSafeHwnd()) {
        // Only the position changes; the window keeps the size it was created with.
        SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
        // Decided once, at creation: the tip of a disabled element is drawn at alpha 128 of 255,
        // about half opaque, if the visual manager agrees.
        const BOOL layered =
            m_pElement->IsDisabled() && CDARAVisualManager::GetInstance()->IsLayeredRibbonKeyTip();
        const DWORD exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | (layered ? WS_EX_LAYERED : 0);
        if (!CreateEx(exStyle, KeyTipClass(), L"", WS_POPUP, rect, nullptr, 0))
            return FALSE;
        m_rectScreen = rect;
        if (layered)
            DARAGlobals().SetLayeredAttributes(GetSafeHwnd(), 0, 128, LWA_ALPHA);
    }
    ShowWindow(SW_SHOWNOACTIVATE);
    return TRUE;
}

void CDARARibbonKeyTip::Hide()
{
    if (GetSafeHwnd() && IsWindowVisible()) {
        ShowWindow(SW_HIDE);
        // Runs after the window is hidden, so that the shadows are repainted without the tip over
        // them.
        RefreshShadows();
    }
}

void CDARARibbonKeyTip::OnDestroy()
{
    Hide();
    CWnd::OnDestroy();
}

void CDARARibbonKeyTip::RefreshShadows()
{
    CDARAPopupMenu* popup = CDARAPopupMenu::GetActiveTrackedPopup();
    if (popup && ::IsWindow(popup->GetSafeHwnd()) && !m_rectScreen.IsRectEmpty())
        CDARAPopupMenu::UpdateAllShadows(&m_rectScreen);
}

void CDARARibbonKeyTip::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CDARABufferedDC buffered(&paint, client);
    CDC* pDC = buffered.GetDrawDC();
    CFont* old = pDC->SelectObject(&DARAGlobals().m_fontRegular);
    pDC->SetBkMode(TRANSPARENT);
    if (m_pElement)
        m_pElement->OnDrawKeyTip(pDC, client, m_bIsMenu);
    pDC->SelectObject(old);
}
