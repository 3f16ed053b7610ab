/*
 * Implements two ribbon elements that show a position within a range: a progress bar, and a slider
 * the user can move. The slider's OnAfterChangeRect divides its rectangle into label, zoom buttons
 * and channel, and SetThumbRect places the thumb from the position; hit testing and drawing use
 * these stored rectangles. Mouse, auto-repeat and keyboard input end in ChangeByUser, which sets
 * the position and then sends the command to the ribbon bar's parent window. SetPos also passes
 * the position on to other sliders with the same ID. Painting of bars, channels and thumbs is left
 * to the visual manager.
 */
#include "officeui/ribbon/DARARibbonSlider.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/toolbars/DARAPopupMenu.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CDARARibbonProgressBar, CDARABaseRibbonElement)
IMPLEMENT_DYNCREATE(CDARARibbonSlider, CDARABaseRibbonElement)

namespace {

// The thumb's size across the track, before scaling; ThumbLength gives its size along the track.
const int kThumbSize = 18;

bool RibbonSliderScaledDisplay()
{
    const CDARAGlobals& g = DARAGlobals();
    return g.m_bScaleImages && g.m_dblScale != 1.0;
}

}  // namespace

// ---- progress bar -----------------------------------------------------------

CDARARibbonProgressBar::CDARARibbonProgressBar(UINT nID, int nWidth, int nHeight) : m_nWidth(nWidth), m_nHeight(nHeight)
{
    m_nID = nID;
}

CSize CDARARibbonProgressBar::GetRegularSize(CDC*)
{
    int height = m_nHeight;
    if (RibbonSliderScaledDisplay()) {
        // The bar grows by half of the display's increase only.
        const int scaled = (int)std::lround(m_nHeight * DARAGlobals().m_dblScale);
        // A height of 20 at scale 1.5 gives 30 when scaled, then 30 - 5 = 25. The width is not
        // scaled.
        height = scaled - (scaled - m_nHeight) / 2;
    }
    return CSize(m_nWidth, height);
}

void CDARARibbonProgressBar::CopyFrom(const CDARABaseRibbonElement& src)
{
    CDARABaseRibbonElement::CopyFrom(src);
    if (const auto* bar = dynamic_cast<const CDARARibbonProgressBar*>(&src)) {
        m_nMin = bar->m_nMin;
        m_nMax = bar->m_nMax;
        m_nPos = bar->m_nPos;
        m_nWidth = bar->m_nWidth;
        m_nHeight = bar->m_nHeight;
        m_bInfiniteMode = bar->m_bInfiniteMode;
    }
}

void CDARARibbonProgressBar::SetPos(int nPos, BOOL bRedraw)
{
    m_nPos = Clamp(nPos);
    if (!bRedraw)
        return;
    Redraw();
    // While a popup is tracked, the repainted bar may lie under its shadow, so the shadows over
    // the bar's screen area are renewed.
    CDARAPopupMenu* popup = CDARAPopupMenu::GetActiveTrackedPopup();
    CWnd* parent = GetParentWnd();
    if (popup && ::IsWindow(popup->GetSafeHwnd()) && parent && parent->GetSafeHwnd()) {
        CRect screen = m_rect;
        parent->ClientToScreen(&screen);
        CDARAPopupMenu::UpdateAllShadows(&screen);
    }
}

BOOL CDARARibbonProgressBar::GetBarRects(CRect& rectBar, CRect& rectChunk) const
{
    // A range below 1 would divide by zero further down, so there is nothing to draw.
    if (m_rect.IsRectEmpty() || m_nMax - m_nMin < 1)
        return FALSE;
    rectBar = m_rect;
    rectBar.DeflateRect(5, 5);
    rectChunk = rectBar;
    // The product is formed in 64 bits because position times width can exceed an int. With range
    // 0 to 100, position 25 and a bar 200 wide, the chunk is 50 wide, then 48 after the one-pixel
    // inset.
    rectChunk.right = rectBar.left + (int)((long long)(m_nPos - m_nMin) * rectBar.Width() / (m_nMax - m_nMin));
    rectChunk.DeflateRect(1, 1);
    return TRUE;
}

void CDARARibbonProgressBar::OnDraw(CDC* pDC)
{
    CRect bar, chunk;
    if (GetBarRects(bar, chunk))
        CDARAVisualManager::GetInstance()->OnDrawProgressBar(pDC, this, bar, chunk, m_bInfiniteMode);
}

void CDARARibbonProgressBar::OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL, BOOL)
{
    const BOOL disabled = m_bIsDisabled;
    // The sample in a list is drawn as enabled. The flag, like the position below, is changed only
    // for the drawing and must be put back before returning.
    m_bIsDisabled = FALSE;
    // In a row 20 high the sample takes 40 pixels at the right, and the bar inside it is 38 by 10.
    const int sample = 2 * rect.Height();
    DrawListRowText(pDC, strText, nTextOffset, CRect(rect.left, rect.top, rect.right - sample, rect.bottom));
    CRect bar(rect.right - sample, rect.top, rect.right, rect.bottom);
    bar.DeflateRect(1, rect.Height() / 4);
    CRect chunk = bar;
    chunk.right = chunk.left;
    // The look sees an empty bar, whatever this one shows on the ribbon.
    const int pos = m_nPos;
    // Set directly, since SetPos would ask for a redraw by default or clamp the value.
    m_nPos = m_nMin;
    CDARAVisualManager::GetInstance()->OnDrawProgressBar(pDC, this, bar, chunk, FALSE);
    m_nPos = pos;
    m_bIsDisabled = disabled;
}

// ---- slider -----------------------------------------------------------------

CDARARibbonSlider::CDARARibbonSlider(UINT nID, int nWidth, DWORD dwStyle) : m_nWidth(nWidth), m_dwStyle(dwStyle)
{
    m_nID = nID;
}

double CDARARibbonSlider::HalfScale()
{
    const double scale = DARAGlobals().m_dblScale;
    // Half of the enlargement counts: scale 1.5 gives 1.25 and scale 2 gives 1.5. Scales of 1 or
    // less give 1, so the slider never shrinks.
    return DARAGlobals().m_bScaleImages && scale > 1.0 ? (scale - 1.0) * 0.5 + 1.0 : 1.0;
}

int CDARARibbonSlider::ThumbLength()
{
    const double s = HalfScale();
    // At scale 1.5 this is 12.5, which rounds to 13.
    return s > 1.0 ? (int)std::lround(10 * s) : 10;
}

CSize CDARARibbonSlider::GetRegularSize(CDC* pDC)
{
    const double s = HalfScale();
    const int thumb = (int)std::lround(kThumbSize * s);
    if (!IsVert()) {
        // A slider with the vertical style can still be laid out horizontally; it then gets a
        // fixed 50 for its track.
        int width = (m_dwStyle & TBS_VERT) ? 50 : m_nWidth;
        const int height = thumb;
        // One square button at each end: a track of 100 at scale 1 gives 136 by 18.
        if (m_bZoomButtons)
            width += 2 * height;
        return CSize(width, height);
    }
    int width = std::max(m_nWidth, kThumbSize);
    // A label wider than the slider widens it, but can be measured only with a device context.
    if (!m_strText.IsEmpty() && pDC)
        width = std::max(width, (int)pDC->GetTextExtent(m_strText).cx);
    width = (int)std::lround(width * s);
    int height = m_nWidth;
    if (m_bZoomButtons)
        height += 2 * thumb;
    return CSize(width, height);
}

void CDARARibbonSlider::OnAfterChangeRect(CDC* pDC)
{
    CDARABaseRibbonElement::OnAfterChangeRect(pDC);
    // Parts that are absent must stay empty, or hit testing would find them where an earlier
    // layout had put them.
    m_rectZoomOut.SetRectEmpty();
    m_rectZoomIn.SetRectEmpty();
    m_rectThumb.SetRectEmpty();
    m_rectLabel.SetRectEmpty();
    m_rectChannel = m_rect;
    if (m_rect.IsRectEmpty())
        return;
    const BOOL vert = IsVert();
    if (vert && !m_strText.IsEmpty()) {
        m_rectLabel = m_rect;
        // The label takes its strip off the bottom first, so that zoom buttons and channel share
        // only what is left.
        m_rectLabel.top = m_rect.bottom - DARAGlobals().m_nTextHeight;
        m_rectChannel.bottom = m_rectLabel.top;
    }
    if (m_bZoomButtons) {
        if (!vert) {
            // Square buttons, as high as the channel.
            const int side = m_rectChannel.Height();
            m_rectZoomOut = CRect(m_rectChannel.left, m_rectChannel.top, m_rectChannel.left + side, m_rectChannel.bottom);
            m_rectZoomIn = CRect(m_rectChannel.right - side, m_rectChannel.top, m_rectChannel.right, m_rectChannel.bottom);
            m_rectChannel.left = m_rectZoomOut.right;
            m_rectChannel.right = m_rectZoomIn.left;
        } else {
            m_rectZoomOut = CRect(m_rectChannel.left, m_rectChannel.top, m_rectChannel.right,
                                  m_rectChannel.top + kThumbSize);
            m_rectZoomIn = CRect(m_rectChannel.left, m_rectChannel.bottom - kThumbSize, m_rectChannel.right,
                                 m_rectChannel.bottom);
            m_rectChannel.top = m_rectZoomOut.bottom;
            m_rectChannel.bottom = m_rectZoomIn.top;
        }
    }
    // Half a thumb is kept free at both ends, so the thumb's centre can reach the channel's ends
    // without the thumb covering a zoom button. A channel of 100 with a thumb of 10 leaves 90 for
    // travel.
    const int half = ThumbLength() / 2;
    if (!vert)
        m_rectChannel.DeflateRect(half, 0);
    else
        m_rectChannel.DeflateRect(0, half);
    // Comes last, because the thumb is placed relative to the finished channel.
    SetThumbRect();
}

void CDARARibbonSlider::SetThumbRect()
{
    m_rectThumb.SetRectEmpty();
    // An empty range would divide by zero; the thumb then stays empty, so it cannot be hit.
    if (m_nMin >= m_nMax || m_rect.IsRectEmpty())
        return;
    const int length = ThumbLength();
    const BOOL scaled = HalfScale() > 1.0;
    // Subtracted as doubles, since the difference of two ints can overflow an int.
    const double range = (double)m_nMax - (double)m_nMin;
    if (!IsVert()) {
        // With a channel 90 wide, range 0 to 100 and position 50, the offset is 45, and a thumb of
        // 10 starts 40 pixels from the channel's left.
        const int offset = (int)std::lround((double)m_rectChannel.Width() / range * ((double)m_nPos - m_nMin));
        m_rectThumb.left = m_rectChannel.left + offset - length / 2;
        m_rectThumb.right = m_rectThumb.left + length;
        m_rectThumb.top = m_rectChannel.top;
        m_rectThumb.bottom = m_rectChannel.bottom;
        if (scaled)
            m_rectThumb.DeflateRect(0, 4);
    } else {
        const int offset = (int)std::lround((double)m_rectChannel.Height() / range * ((double)m_nPos - m_nMin));
        // The minimum lies at the bottom: a growing offset lifts the thumb, and at the maximum its
        // centre is on the channel's top edge.
        m_rectThumb.bottom = m_rectChannel.bottom + length / 2 - offset;
        m_rectThumb.top = m_rectThumb.bottom - length;
        m_rectThumb.left = m_rectChannel.left;
        m_rectThumb.right = m_rectChannel.right;
        // In a wide channel, such as one widened by its label, the thumb keeps its normal size and
        // is centred.
        if (m_rectChannel.Width() > kThumbSize) {
            const int centre = m_rectChannel.CenterPoint().x;
            m_rectThumb.left = centre - kThumbSize / 2;
            m_rectThumb.right = centre + kThumbSize / 2;
        }
        if (scaled)
            m_rectThumb.DeflateRect(4, 0);
    }
}

int CDARARibbonSlider::HitTestPart(CPoint point) const
{
    // The thumb overlaps the channel, so it has to be tested first.
    if (m_rectThumb.PtInRect(point))
        return PartThumb;
    if (m_rectChannel.PtInRect(point))
        return PartChannel;
    if (m_rectZoomIn.PtInRect(point))
        return PartZoomIn;
    if (m_rectZoomOut.PtInRect(point))
        return PartZoomOut;
    return PartNone;
}

int CDARARibbonSlider::GetPosFromPoint(CPoint point) const
{
    if (m_nMin >= m_nMax || m_rect.IsRectEmpty())
        return m_nMin;
    const double range = (double)m_nMax - (double)m_nMin;
    const double length = IsVert() ? m_rectChannel.Height() : m_rectChannel.Width();
    if (length <= 0)
        return m_nMin;
    // Pixels per unit. A channel of 200 for 0 to 100 gives 2, so a point 51 pixels along yields
    // 25.5, cut to 25.
    const double step = length / range;
    const double along = IsVert() ? (double)m_rectChannel.bottom - point.y : (double)point.x - m_rectChannel.left;
    const double value = (double)m_nMin + std::trunc(along / step);
    // Points outside the channel give values outside the range; this only keeps the conversion to
    // int defined. SetPos does the clamping.
    return (int)std::max((double)INT_MIN, std::min((double)INT_MAX, value));
}

void CDARARibbonSlider::SetPos(int nPos, BOOL bRedraw)
{
    m_nPos = Clamp(nPos);
    // The thumb must move before the redraw below.
    SetThumbRect();
    if (!m_bMirroring) {
        CDARARibbonBar* bar = GetTopLevelRibbonBar();
        // These two IDs name no command, so sliders carrying them are not treated as one.
        if (bar && m_nID != 0 && m_nID != (UINT)-1) {
            CDARARibbonElementArray same;
            bar->GetElementsByID(m_nID, same);
            for (INT_PTR i = 0; i < same.GetSize(); ++i) {
                auto* other = dynamic_cast<CDARARibbonSlider*>(same[i]);
                if (!other || other == this)
                    continue;
                // The flag stops the other slider from passing the position back, which would
                // recurse without end. It is redrawn even if this one is not.
                other->m_bMirroring = TRUE;
                other->SetPos(m_nPos, TRUE);
                other->m_bMirroring = FALSE;
            }
        }
    }
    if (bRedraw)
        Redraw();
}

BOOL CDARARibbonSlider::NotifyCommand()
{
    if (m_nID == 0 || m_nID == (UINT)-1)
        return FALSE;
    CDARARibbonBar* bar = GetTopLevelRibbonBar();
    CWnd* parent = bar && bar->GetSafeHwnd() ? bar->GetParent() : nullptr;
    if (!parent || !parent->GetSafeHwnd())
        return FALSE;
    // SendMessage returns only after the handler has run, so the handler acts on the position as
    // it stands now.
    parent->SendMessage(WM_COMMAND, m_nID, 0);
    return TRUE;
}

void CDARARibbonSlider::ChangeByUser(int nPos)
{
    // Set first, so that a handler asking for the position gets the new one. SetPos alone sends
    // nothing, which lets program code move the slider without raising a command.
    SetPos(nPos, TRUE);
    NotifyCommand();
}

void CDARARibbonSlider::OnLButtonDown(CPoint point)
{
    CDARABaseRibbonElement::OnLButtonDown(point);
    if (IsDisabled())
        return;
    // A press only records the part; the position changes on dragging, auto-repeat or release.
    m_nPressed = HitTestPart(point);
    Redraw();
}

void CDARARibbonSlider::OnMouseMove(CPoint point)
{
    if (IsDisabled())
        return;
    const int part = HitTestPart(point);
    if (part != m_nHighlighted) {
        m_nHighlighted = part;
        Redraw();
    }
    // A drag goes by the part first pressed, so it continues when the pointer slips off the thumb.
    if (IsPressed() && m_nPressed == PartThumb) {
        const int pos = GetPosFromPoint(point);
        if (pos != m_nPos)
            ChangeByUser(pos);
    }
}

void CDARARibbonSlider::OnLButtonUp(CPoint point)
{
    // Releasing over another part than the one pressed cancels the click; OnMouseMove keeps the
    // highlighted part current.
    if (m_nPressed != m_nHighlighted || IsDisabled())
        return;
    int pos;
    if (m_nPressed == PartZoomIn)
        pos = m_nPos + m_nPageSize;
    else if (m_nPressed == PartZoomOut)
        pos = m_nPos - m_nPageSize;
    else
        pos = GetPosFromPoint(point);
    ChangeByUser(pos);
}

BOOL CDARARibbonSlider::IsAutoRepeatMode(int&) const
{
    // Only the zoom buttons repeat while held. The int argument is left as the caller set it.
    return m_nPressed == PartZoomIn || m_nPressed == PartZoomOut;
}

BOOL CDARARibbonSlider::OnAutoRepeat()
{
    if (IsDisabled())
        return FALSE;
    if (m_nPressed == PartZoomIn)
        ChangeByUser(m_nPos + m_nPageSize);
    else if (m_nPressed == PartZoomOut)
        ChangeByUser(m_nPos - m_nPageSize);
    return TRUE;
}

BOOL CDARARibbonSlider::OnProcessKey(UINT nChar)
{
    const BOOL vert = IsVert();
    // Held in 64 bits so that a step beyond INT_MAX or INT_MIN cannot overflow before Clamp.
    long long pos = m_nPos;
    switch (nChar) {
    case VK_PRIOR: pos -= m_nPageSize; break;
    case VK_NEXT: pos += m_nPageSize; break;
    case VK_HOME: pos = m_nMin; break;
    case VK_END: pos = m_nMax; break;
    case VK_LEFT:
        // Arrows across the slider's direction are reported as not handled.
        if (vert)
            return FALSE;
        --pos;
        break;
    case VK_RIGHT:
        if (vert)
            return FALSE;
        ++pos;
        break;
    case VK_UP:
        if (!vert)
            return FALSE;
        --pos;
        break;
    case VK_DOWN:
        if (!vert)
            return FALSE;
        ++pos;
        break;
    default: return FALSE;
    }
    const int value = Clamp(pos);
    // At the end of the range the key still counts as handled, but no command is sent.
    if (value != m_nPos)
        ChangeByUser(value);
    return TRUE;
}

void CDARARibbonSlider::CopyFrom(const CDARABaseRibbonElement& src)
{
    CDARABaseRibbonElement::CopyFrom(src);
    // Pressed and highlighted parts and the rectangles are not copied here; the copy gets its
    // rectangles from its own layout.
    if (const auto* slider = dynamic_cast<const CDARARibbonSlider*>(&src)) {
        m_nMin = slider->m_nMin;
        m_nMax = slider->m_nMax;
        m_nPos = slider->m_nPos;
        m_bZoomButtons = slider->m_bZoomButtons;
        m_nWidth = slider->m_nWidth;
        m_dwStyle = slider->m_dwStyle;
    }
}

void CDARARibbonSlider::OnDraw(CDC* pDC)
{
    if (m_rect.IsRectEmpty())
        return;
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    const BOOL disabled = IsDisabled();
    if (m_bZoomButtons) {
        vm->OnDrawRibbonSliderZoomButton(pDC, this, m_rectZoomOut, TRUE,
                                         IsHighlighted() && m_nHighlighted == PartZoomOut,
                                         IsPressed() && m_nPressed == PartZoomOut, disabled);
        vm->OnDrawRibbonSliderZoomButton(pDC, this, m_rectZoomIn, FALSE,
                                         IsHighlighted() && m_nHighlighted == PartZoomIn,
                                         IsPressed() && m_nPressed == PartZoomIn, disabled);
    }
    CRect channel = m_rectChannel;
    const CPoint centre = channel.CenterPoint();
    if (IsVert()) {
        channel.left = centre.x - 1;
        channel.right = centre.x + 1;
    } else {
        channel.top = centre.y - 1;
        channel.bottom = centre.y + 1;
    }
    vm->OnDrawRibbonSliderChannel(pDC, this, channel);
    const BOOL hot = (IsHighlighted() && (m_nHighlighted == PartThumb || m_nHighlighted == PartChannel)) || IsFocused();
    vm->OnDrawRibbonSliderThumb(pDC, this, m_rectThumb, hot, IsPressed() && m_nPressed == PartThumb, disabled);
    if (!m_rectLabel.IsRectEmpty() && !m_strText.IsEmpty())
        DrawRibbonText(pDC, m_strText, m_rectLabel, DT_SINGLELINE | DT_CENTER);
}

void CDARARibbonSlider::OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL, BOOL)
{
    const BOOL disabled = m_bIsDisabled;
    m_bIsDisabled = FALSE;
    // The sample follows the style rather than IsVert, which can differ from it on the ribbon.
    const BOOL vert = (m_dwStyle & TBS_VERT) != 0;
    const int sample = vert ? 20 : 2 * rect.Height();
    DrawListRowText(pDC, strText, nTextOffset, CRect(rect.left, rect.top, rect.right - sample, rect.bottom));
    CRect area(rect.right - sample, rect.top, rect.right, rect.bottom);
    CDARAVisualManager* vm = CDARAVisualManager::GetInstance();
    const CPoint centre = area.CenterPoint();
    CRect channel = area, thumb = area;
    if (vert) {
        channel.left = centre.x - 1;
        channel.right = centre.x + 1;
        // For an area from 0 to 22 this gives 9, and the thumb reaches (9 + 22) / 2 + 3 = 18.
        const int y1 = (area.top + area.bottom) / 2 - 2;
        thumb = CRect(area.left, y1, area.right, (y1 + area.bottom) / 2 + 3);
        thumb.DeflateRect(1, 0);
    } else {
        channel.top = centre.y - 1;
        channel.bottom = centre.y + 1;
        // For an area from 100 to 144 this gives 120, and the thumb ends at (120 + 144) / 2 + 2 =
        // 134.
        const int x1 = (area.left + area.right) / 2 - 2;
        thumb = CRect(x1, area.top, (x1 + area.right) / 2 + 2, area.bottom);
        thumb.DeflateRect(0, 1);
    }
    vm->OnDrawRibbonSliderChannel(pDC, this, channel);
    vm->OnDrawRibbonSliderThumb(pDC, this, thumb, FALSE, FALSE, FALSE);
    m_bIsDisabled = disabled;
}
