/*
 * Gives painting code a bitmap whose pixels it can change directly, filled from the target or
 * zeroed by the constructor and put back by CopyBack or BlendBack.
 */
#include "officeui/foundation/DARAPainterLayer.h"

#include "officeui/foundation/DARADCPainter.h"

CDARAPainterLayer::CDARAPainterLayer(CDC& target, const CRect& area, bool copyIn)
    : m_target(target), m_area(area), m_width(area.Width()), m_height(area.Height())
{
    if (m_width <= 0 || m_height <= 0)
        return;
    if (!m_dc.CreateCompatibleDC(&target))
        return;
    LPVOID bits = nullptr;
    m_layer = CDARADCPainter::Create32BitDib(CSize(m_width, m_height), &bits);
    if (!m_layer || !bits)
        return;
    m_oldBitmap = ::SelectObject(m_dc, m_layer);
    if (!m_oldBitmap)
        return;
    // Set only once the steps above have succeeded: IsValid tests this pointer, so after a failure
    // both write-backs do nothing.
    m_bits = static_cast<DWORD*>(bits);
    if (copyIn)
        m_dc.BitBlt(0, 0, m_width, m_height, &target, area.left, area.top, SRCCOPY);
    else
        ZeroMemory(m_bits, static_cast<size_t>(m_width) * m_height * 4);
    ::GdiFlush();
}

CDARAPainterLayer::~CDARAPainterLayer()
{
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    if (m_oldBitmap)
        ::SelectObject(m_dc, m_oldBitmap);
    if (m_layer)
        ::DeleteObject(m_layer);
}

void CDARAPainterLayer::CopyBack()
{
    if (IsValid())
        m_target.BitBlt(m_area.left, m_area.top, m_width, m_height, &m_dc, 0, 0, SRCCOPY);
}

void CDARAPainterLayer::BlendBack(BYTE opacity)
{
    if (IsValid())
        CDARADCPainter::AlphaBlendOrBlt(&m_target, m_area, &m_dc, CRect(0, 0, m_width, m_height), opacity);
}
