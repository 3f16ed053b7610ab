/*
 * Measures and paints the frame of a control bar: its borders, background and gripper. CalcNcSize
 * reserves the space, and DoNcPaint later fills it through the visual manager, with GetGripperRect
 * finding the gripper's strip between the window and client edges. Nothing is stored between
 * calls; positions are read from the bar each time.
 */
#include "officeui/frames/DARABarNcPainter.h"

#include "officeui/docking/DARAControlBar.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"

#include <algorithm>

namespace {

constexpr DWORD kGripperShown = CBRS_GRIPPER | CBRS_FLOATING;

BOOL IsRTL(const CWnd* pWnd)
{
    return (pWnd->GetExStyle() & WS_EX_LAYOUTRTL) != 0;
}

}  // namespace

void CDARABarNcPainter::CalcNcSize(RECT& rect) const
{
    if (!m_pBar)
        return;
    // The borders and the gripper, as offsets of an empty rectangle; the
    // bar puts a right-to-left gripper on the right itself.
    CRect offsets(0, 0, 0, 0);
    // The offsets are added on all four sides, so an inset on the right or bottom has to come back
    // negative: -2 moves the right edge 2 pixels inward.
    m_pBar->CalcInsideRect(offsets, m_pBar->IsHorizontal());
    rect.left += offsets.left;
    rect.top += offsets.top;
    rect.right += offsets.right;
    rect.bottom += offsets.bottom;
}

// The strip ends one pixel short of the client area. It stays empty without a window or a parent
// dock bar.
void CDARABarNcPainter::GetGripperRect(CRect& rect, BOOL bClientCoords) const
{
    rect.SetRectEmpty();
    if (!m_pBar || !m_pBar->GetSafeHwnd() || !m_pBar->GetParentDockBar())
        return;
    CRect window, client;
    m_pBar->GetWindowRect(&window);
    m_pBar->GetClientRect(&client);
    m_pBar->ClientToScreen(&client);
    rect = window;
    if (m_pBar->IsHorizontal()) {
        if (IsRTL(m_pBar))
            rect.left = client.right - 1;
        else
            rect.right = std::min(rect.right, client.left - 1);
    } else {
        rect.bottom = std::min(rect.bottom, client.top - 1);
    }
    if (bClientCoords)
        m_pBar->ScreenToClient(&rect);
    else
        rect.OffsetRect(-window.left, -window.top);
}

BOOL CDARABarNcPainter::PaintParentBackground(CDC* pDC) const
{
    return m_pBar && DARAGlobals().PaintParentBackground(m_pBar, pDC);
}

void CDARABarNcPainter::DoNcPaint(HRGN hrgnUpdate) const
{
    if (!m_pBar || !m_pBar->GetSafeHwnd())
        return;
    CWindowDC dc(m_pBar);
    CRect window, client;
    m_pBar->GetWindowRect(&window);
    m_pBar->GetClientRect(&client);
    m_pBar->ClientToScreen(&client);
    client.OffsetRect(-window.left, -window.top);
    dc.ExcludeClipRect(&client);

    // Only the part the system asked for.
    if (hrgnUpdate && hrgnUpdate != reinterpret_cast<HRGN>(1)) {
        if (IsRTL(m_pBar)) {
            CRect box;
            ::GetRgnBox(hrgnUpdate, &box);
            box.OffsetRect(-window.left, -window.top);
            const int width = window.Width();
            // The region counts from the left, while a mirrored DC counts from the right. In a
            // window 200 wide, a box from 10 to 50 becomes 150 to 190.
            CRect mirrored(width - box.right, box.top, width - box.left, box.bottom);
            dc.IntersectClipRect(&mirrored);
        } else {
            // Works on a copy, as the system's region must stay unchanged. CombineRgn needs an
            // existing region to write to.
            HRGN local = ::CreateRectRgn(0, 0, 0, 0);
            ::CombineRgn(local, hrgnUpdate, nullptr, RGN_COPY);
            ::OffsetRgn(local, -window.left, -window.top);
            ::ExtSelectClipRgn(dc.GetSafeHdc(), local, RGN_AND);
            ::DeleteObject(local);
        }
    }

    CDARAVisualManager* look = CDARAVisualManager::GetInstance();
    CRect whole(0, 0, window.Width(), window.Height());
    look->OnDrawBarBorder(&dc, m_pBar, whole);
    dc.IntersectClipRect(&whole);
    look->OnFillBarBackground(&dc, m_pBar, whole, CRect(0, 0, 0, 0), TRUE);

    // True only with the gripper bit set and the floating bit clear.
    if ((m_pBar->GetBarStyle() & kGripperShown) == CBRS_GRIPPER) {
        CRect gripper;
        GetGripperRect(gripper, FALSE);
        // A bar outside a dock bar has no gripper: the looks would still
        // put their dots at the corner of an empty strip.
        if (!gripper.IsRectEmpty())
            look->OnDrawBarGripper(&dc, gripper,
                                   (m_pBar->GetBarStyle() & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0, m_pBar);
    }
    ::SelectClipRgn(dc.GetSafeHdc(), nullptr);
}
