/*
 * Wraps GDI state in objects whose lifetime is a drawing scope: constructors select an object or
 * set up a memory DC, and destructors put the former object back and delete what the scope
 * created. The two buffering DCs also copy their picture to the target on destruction, so the
 * target must outlive them. Small rectangle and cursor helpers complete the set.
 */
#include "cmdbars/common/DrawScopes.h"

#include "cmdbars/common/ColorValue.h"
#include "cmdbars/common/DrawUtil.h"


// Gives screen coordinates, or an empty rectangle for a null or destroyed window.
CTKPRectOfWindow::CTKPRectOfWindow(HWND hwnd)
{
    SetRectEmpty();
    if (hwnd && ::IsWindow(hwnd))
        ::GetWindowRect(hwnd, this);
}

CTKPRectOfClient::CTKPRectOfClient(const CWnd* wnd)
{
    SetRectEmpty();
    HWND hwnd = wnd ? wnd->GetSafeHwnd() : nullptr;
    if (hwnd && ::IsWindow(hwnd))
        ::GetClientRect(hwnd, this);
}

// Without a window the position stays in screen coordinates.
CTKPClientCursorPos::CTKPClientCursorPos(const CWnd* wnd)
{
    x = y = 0;
    ::GetCursorPos(this);
    if (wnd && wnd->GetSafeHwnd())
        ::ScreenToClient(wnd->GetSafeHwnd(), this);
}

// The object must outlive the selector. Putting the old one back also frees a bitmap for other
// DCs, as GDI allows it in only one DC at a time.
CTKPBitmapSelector::CTKPBitmapSelector(CDC* dc, CGdiObject* object)
{
    m_hDC = dc ? dc->GetSafeHdc() : nullptr;
    if (m_hDC && object && object->GetSafeHandle())
        m_hOld = ::SelectObject(m_hDC, object->GetSafeHandle());
}

CTKPBitmapSelector::~CTKPBitmapSelector()
{
    if (m_hDC && m_hOld)
        ::SelectObject(m_hDC, m_hOld);
}

CTKPFontSelector::CTKPFontSelector(CDC* dc, CFont* font)
{
    m_hDC = dc ? dc->GetSafeHdc() : nullptr;
    if (m_hDC && font && font->GetSafeHandle())
        m_hOld = ::SelectObject(m_hDC, font->GetSafeHandle());
}

CTKPFontSelector::~CTKPFontSelector()
{
    if (m_hDC && m_hOld)
        ::SelectObject(m_hDC, m_hOld);
}

// Members are initialised in the order of their declaration, so m_hPen has to be declared before
// m_hOld.
CTKPPenSelector::CTKPPenSelector(HDC hdc, COLORREF color)
    : m_hDC(hdc), m_hPen(::CreatePen(PS_SOLID, 1, color)), m_hOld(::SelectObject(hdc, m_hPen))
{
}

// The pen leaves the DC before it is deleted, because GDI does not delete a pen that is still
// selected.
CTKPPenSelector::~CTKPPenSelector()
{
    if (m_hOld)
        ::SelectObject(m_hDC, m_hOld);
    ::DeleteObject(m_hPen);
}

COLORREF CTKPPenSelector::GetColor() const
{
    LOGPEN pen = {};
    return ::GetObjectW(m_hPen, sizeof(pen), &pen) ? pen.lopnColor : CLR_INVALID;
}

CTKPBrushSelector::CTKPBrushSelector(HDC hdc, COLORREF color) : m_hDC(hdc)
{
    m_hBrush = ::CreateSolidBrush(color);
    m_hOld = ::SelectObject(m_hDC, m_hBrush);
}

CTKPBrushSelector::~CTKPBrushSelector()
{
    Release();
}

// Clearing both handles makes a second call harmless, such as the destructor's.
void CTKPBrushSelector::Release()
{
    if (m_hOld)
        ::SelectObject(m_hDC, m_hOld);
    if (m_hBrush)
        ::DeleteObject(m_hBrush);
    m_hOld = nullptr;
    m_hBrush = nullptr;
}

void CTKPBrushSelector::SetColor(COLORREF color)
{
    // Restores the DC's original brush first, so that m_hOld below again receives that one and not
    // the brush being replaced.
    Release();
    m_hBrush = ::CreateSolidBrush(color);
    m_hOld = ::SelectObject(m_hDC, m_hBrush);
}

CTKPCompatibleDC::CTKPCompatibleDC(CDC* dc, CBitmap* bitmap)
{
    // A null dc yields a memory DC compatible with the screen.
    Attach(::CreateCompatibleDC(dc ? dc->GetSafeHdc() : nullptr));
    if (m_hDC && bitmap && bitmap->GetSafeHandle())
        m_hOldBitmap = ::SelectObject(m_hDC, bitmap->GetSafeHandle());
}

CTKPCompatibleDC::~CTKPCompatibleDC()
{
    // Detaching first leaves this destructor as the one place that deletes the handle.
    if (HDC hdc = Detach()) {
        if (m_hOldBitmap)
            ::SelectObject(hdc, m_hOldBitmap);
        ::DeleteDC(hdc);
    }
}

CTKPOffscreenDC::CTKPOffscreenDC(HDC target, const RECT& rect) : m_hTarget(target), m_rect(rect)
{
    Attach(::CreateCompatibleDC(target));
    if (!m_hDC)
        return;
    // The bitmap reaches from the origin to the rectangle's far corner, so callers draw with the
    // target's own coordinates. For (10, 20, 110, 70) it is 110 x 70, of which 100 x 50 is copied
    // back. It is made from the target because a new memory DC would give a monochrome one.
    m_hBitmap = ::CreateCompatibleBitmap(target, rect.right, rect.bottom);
    if (m_hBitmap)
        m_hOldBitmap = ::SelectObject(m_hDC, m_hBitmap);
}

CTKPOffscreenDC::~CTKPOffscreenDC()
{
    HDC hdc = Detach();
    if (!hdc)
        return;
    if (m_hBitmap) {
        ::BitBlt(m_hTarget, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), hdc, m_rect.left, m_rect.top,
                 SRCCOPY);
        ::SelectObject(hdc, m_hOldBitmap);
        ::DeleteObject(m_hBitmap);
    }
    ::DeleteDC(hdc);
}

CTKMemDC::CTKMemDC(CDC* target, const RECT& rect, const CTKPGradientColor& background, BOOL horizontal)
    : m_pTarget(target), m_rect(rect)
{
    HDC hTarget = target ? target->GetSafeHdc() : nullptr;
    if (!hTarget)
        return;
    // An empty rectangle means the target's current clip box.
    if (m_rect.IsRectEmpty())
        ::GetClipBox(hTarget, &m_rect);
    if (!Attach(::CreateCompatibleDC(hTarget)))
        return;
    ::SetMapMode(m_hDC, ::GetMapMode(hTarget));
    // Only as large as the rectangle: the point (0, 0) here lands at the rectangle's top left
    // corner on the target.
    m_hBitmap = ::CreateCompatibleBitmap(hTarget, m_rect.Width(), m_rect.Height());
    // Detaching leaves no handle, so the destructor returns early and copies nothing.
    if (!m_hBitmap) {
        ::DeleteDC(Detach());
        return;
    }
    m_hOldBitmap = ::SelectObject(m_hDC, m_hBitmap);
    // A gradient without a second colour means no background fill. The fill needs the bitmap
    // already selected.
    if (background.m_clrSecond.m_clrStandard != TKP_COLOR_NONE ||
        background.m_clrSecond.m_clrOverride != TKP_COLOR_NONE) {
        const CRect whole(0, 0, m_rect.Width(), m_rect.Height());
        CTKPDrawUtil::GradientFillColorSet(this, &whole, background, horizontal, nullptr);
    }
    m_bValid = TRUE;
}

CTKMemDC::~CTKMemDC()
{
    HDC hdc = Detach();
    if (!hdc)
        return;
    if (m_bValid)
        ::BitBlt(m_pTarget->GetSafeHdc(), m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), hdc, 0, 0, SRCCOPY);
    if (m_hBitmap) {
        ::SelectObject(hdc, m_hOldBitmap);
        ::DeleteObject(m_hBitmap);
    }
    ::DeleteDC(hdc);
}
