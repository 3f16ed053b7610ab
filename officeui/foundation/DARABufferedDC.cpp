/*
 * Both classes set up an off-screen surface in their constructor and put it on the target DC in
 * their destructor, so the target must outlive them. CDARABufferedDC prefers the system's buffered
 * painting, falls back to a memory bitmap, and otherwise lets GetDrawDC return the target itself.
 * CDARAAlphaLayerDC is itself the DC to draw on and works out from the alpha bytes which pixels
 * were touched.
 */
#include "officeui/foundation/DARABufferedDC.h"

#include "officeui/foundation/DARADCPainter.h"
#include "officeui/foundation/DARAGlobals.h"

#include <cstdlib>

BOOL CDARABufferedDC::m_bUseMemoryBitmap = TRUE;

CDARABufferedDC::CDARABufferedDC(CDC* pDC, CWnd* pWnd, BYTE nAlpha) : m_pDC(pDC), m_nAlpha(nAlpha)
{
    pWnd->GetClientRect(&m_rect);
    // The area grows by the scroll position: a client area 200 wide, scrolled by 50, gives a right
    // edge of 250.
    m_rect.right += pWnd->GetScrollPos(SB_HORZ);
    m_rect.bottom += pWnd->GetScrollPos(SB_VERT);
    Begin();
}

CDARABufferedDC::CDARABufferedDC(CDC* pDC, const CRect& rect, BYTE nAlpha) : m_pDC(pDC), m_rect(rect), m_nAlpha(nAlpha)
{
    Begin();
}

void CDARABufferedDC::Begin()
{
    CDARAGlobals& globals = DARAGlobals();
    if (globals.m_pfnBeginBufferedPaint && globals.m_pfnEndBufferedPaint) {
        HDC buffer = nullptr;
        m_hBufferedPaint =
            globals.m_pfnBeginBufferedPaint(m_pDC->GetSafeHdc(), &m_rect, BPBF_TOPDOWNDIB, nullptr, &buffer);
        if (m_hBufferedPaint && buffer) {
            m_bMemDC = TRUE;
            m_dcMem.Attach(buffer);
            return;
        }
        // A paint handle without a buffer is ended without copying anything, and the memory bitmap
        // is tried instead.
        if (m_hBufferedPaint)
            globals.m_pfnEndBufferedPaint(m_hBufferedPaint, FALSE);
        m_hBufferedPaint = nullptr;
    }
    if (m_bUseMemoryBitmap) {
        const BOOL dcMade = m_dcMem.CreateCompatibleDC(m_pDC);
        const BOOL bmpMade = m_bmp.CreateCompatibleBitmap(m_pDC, m_rect.Width(), m_rect.Height());
        // Both are needed. If only one could be made, m_bMemDC stays FALSE and drawing goes
        // straight to the target; the destructor frees the other.
        if (dcMade && bmpMade) {
            m_bMemDC = TRUE;
            m_pOldBmp = m_dcMem.SelectObject(&m_bmp);
        }
    }
}

CDARABufferedDC::~CDARABufferedDC()
{
    CDARAGlobals& globals = DARAGlobals();
    if (m_hBufferedPaint) {
        // The buffer's DC belongs to the buffered paint, so it is let go before that ends and is
        // not deleted below.
        m_dcMem.Detach();
        // Alpha 0 means that no constant alpha was asked for, and the buffer is copied as drawn.
        if (m_nAlpha != 0 && globals.m_pfnBufferedPaintSetAlpha)
            globals.m_pfnBufferedPaintSetAlpha(m_hBufferedPaint, nullptr, m_nAlpha);
        globals.m_pfnEndBufferedPaint(m_hBufferedPaint, TRUE);
    } else if (m_bMemDC) {
        CRect clip;
        const int kind = m_pDC->GetClipBox(&clip);
        // With a plain rectangular clip only that box is copied; a complex or unknown clip copies
        // the whole rectangle, and an empty one nothing.
        if (kind == SIMPLEREGION)
            m_pDC->BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), &m_dcMem, clip.left, clip.top, SRCCOPY);
        else if (kind != NULLREGION)
            m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), &m_dcMem, m_rect.left, m_rect.top,
                          SRCCOPY);
        // A bitmap cannot be deleted while selected into a DC, so the old one goes back first.
        m_dcMem.SelectObject(m_pOldBmp);
    }
    m_bmp.DeleteObject();
    if (m_dcMem.GetSafeHdc())
        m_dcMem.DeleteDC();
}

// The opacity is expected in 0..1 and is truncated to a byte: 0.5 gives 127.
CDARAAlphaLayerDC::CDARAAlphaLayerDC(CDC& dc, const CRect& rect, double dblOpacity)
    : m_hTargetDC(dc.GetSafeHdc()), m_rect(rect), m_nOpacity(static_cast<BYTE>(dblOpacity * 255))
{
    Initialize();
}

void CDARAAlphaLayerDC::Initialize()
{
    if (!Attach(::CreateCompatibleDC(m_hTargetDC)))
        return;
    // The bitmap is sized in device pixels, so the logical rectangle is converted first; the
    // differences are made positive because a mapping mode may run an axis backwards.
    POINT corners[2] = {{m_rect.left, m_rect.top}, {m_rect.right, m_rect.bottom}};
    ::LPtoDP(m_hTargetDC, corners, 2);
    const CSize size(std::abs(corners[1].x - corners[0].x), std::abs(corners[1].y - corners[0].y));
    LPVOID bits = nullptr;
    m_hLayer = CDARADCPainter::Create32BitDib(size, &bits);
    if (!m_hLayer)
        return;
    m_pBits = static_cast<DWORD*>(bits);
    // Alpha 255 marks a pixel as untouched; the destructor relies on this to tell drawn pixels
    // from the rest.
    for (size_t i = 0, n = static_cast<size_t>(size.cx) * size.cy; i < n; ++i)
        m_pBits[i] = 0xFF000000;
    m_hOldBitmap = ::SelectObject(m_hDC, m_hLayer);
    ::SetMapMode(m_hDC, ::GetMapMode(m_hTargetDC));
    // The mapping mode is set before the extents, which the fixed modes ignore. The window origin
    // then places the rectangle's corner at the layer's first pixel.
    SIZE ext;
    ::GetWindowExtEx(m_hTargetDC, &ext);
    ::SetWindowExtEx(m_hDC, ext.cx, ext.cy, nullptr);
    ::GetViewportExtEx(m_hTargetDC, &ext);
    ::SetViewportExtEx(m_hDC, ext.cx, ext.cy, nullptr);
    ::SetWindowOrgEx(m_hDC, m_rect.left, m_rect.top, nullptr);
}

CDARAAlphaLayerDC::~CDARAAlphaLayerDC()
{
    if (m_hLayer && m_nOpacity != 0) {
        ::GdiFlush();
        BITMAP layer = {};
        if (DARAGlobals().m_bIsLayeredSupported && ::GetObject(m_hLayer, sizeof(layer), &layer)) {
            // GDI leaves the alpha byte of what it drew at 0: those pixels
            // become opaque and the untouched ones (255) transparent.
            for (size_t i = 0, n = static_cast<size_t>(layer.bmWidth) * layer.bmHeight; i < n; ++i) {
                // A drawn pixel with alpha 0 gets 255 - 0 = 255, an untouched one 255 - 255 = 0.
                const DWORD a = 255 - (m_pBits[i] >> 24);
                m_pBits[i] = (m_pBits[i] & 0x00FFFFFF) | (a << 24);
                // Colour of a transparent pixel must be 0 for a premultiplied blend.
                if (a == 0)
                    m_pBits[i] = 0;
            }
        }
        // From the rectangle to the rectangle: this DC maps the target's
        // logical coordinates onto the layer. The target is taken as a
        // temporary object, since the caller may hold it as a CDC.
        CDARADCPainter::AlphaBlendOrBlt(CDC::FromHandle(m_hTargetDC), m_rect, this, m_rect, m_nOpacity);
    }
    if (m_hOldBitmap)
        ::SelectObject(m_hDC, m_hOldBitmap);
    if (m_hLayer)
        ::DeleteObject(m_hLayer);
    // Detached before deletion, so the base class is not left holding a deleted handle.
    HDC dc = Detach();
    if (dc)
        ::DeleteDC(dc);
}
