/*
 * Fills rectangles, writes text and brackets window painting: the BeginPaint in CPaintDC's
 * constructor is matched by EndPaint in its destructor, which then clears m_hDC.
 */
#include "classlib/Gdi.h"

void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    COLORREF old = ::SetBkColor(m_hDC, color);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

BOOL CDC::TextOut(int x, int y, LPCWSTR text, int length)
{
    return ::TextOutW(m_hDC, x, y, text, length);
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd->m_hWnd)
{
    m_hDC = ::BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    m_hDC = nullptr;
}
