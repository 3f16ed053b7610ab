// The drawing the paint manager base does itself: captions on bars, status
// panes and the status bar's size grip.
#include "cmdbars/bars/PaintManager.h"

#include "cmdbars/bars/StatusBar.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/DrawUtil.h"
#include "cmdbars/common/ImageIcon.h"

#include <algorithm>

namespace {

// An empty text is measured as one space, so that it still has the height of a line. Callers that
// need a width of zero test for the empty text themselves.
CSize TextExtent(CDC* dc, const CString& text)
{
    SIZE size{};
    // The reference keeps the temporary string alive until the function returns.
    const CString& measured = text.IsEmpty() ? CString(L" ") : text;
    ::GetTextExtentPoint32W(dc->GetSafeHdc(), measured, measured.GetLength(), &size);
    return CSize(size.cx, size.cy);
}

}  // namespace

// With draw FALSE returns the room needed, with draw TRUE paints and returns an empty size, so a
// caller that needs both has to measure first. The rectangle is a copy, and shifting it doesn't
// reach the caller.
CSize CTKPBarPaintManager::DrawControlText(CDC* dc, const CString& text, CRect rect, BOOL draw, BOOL vertical,
                                           BOOL centre, BOOL arrow, BOOL emboss, BOOL cues)
{
    CString plain = text;
    CTKPDrawUtil::StripMnemonics(plain);
    // A forced value of 0 or 1 overrides the caller; any other value leaves the choice to it.
    if (m_nForcedKeyboardCues == 0 || m_nForcedKeyboardCues == 1)
        cues = m_nForcedKeyboardCues;
    CSize extent = TextExtent(dc, plain);
    if (!draw) {
        if (arrow)
            extent.cx += 10;
        // Turned text swaps its sides: a caption of 60 by 13 with an arrow becomes 70 by 13,
        // returned as 13 by 70.
        return vertical ? CSize(extent.cy, extent.cx) : extent;
    }
    // Drawing lays out the caption by its own width (none when it is empty).
    int d = (plain.IsEmpty() ? 0 : extent.cx) + (arrow ? 5 : 0);
    // Draws a highlight copy one pixel down and right. It reads rect by reference, so it has to be
    // called after the rectangle is shifted and before the text that goes on top.
    auto embossed = [&](UINT format) {
        if (!emboss)
            return;
        COLORREF old = dc->SetTextColor(GetColor(COLOR_BTNHIGHLIGHT));
        CRect shadow = rect;
        shadow.OffsetRect(1, 1);
        dc->DrawText(plain, shadow, format);
        dc->SetTextColor(old);
    };
    if (!vertical) {
        // Caption and arrow are centred as one. In a width of 100, a caption of 60 plus 5 for the
        // arrow moves the left edge by 17.
        if (centre)
            rect.left += (rect.Width() - d) / 2;
        embossed(DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        // The original text keeps its mnemonic marks and DrawText underlines the letter; the
        // stripped text is drawn with DT_NOPREFIX, so that an ampersand left in it appears as
        // itself.
        if (cues)
            dc->DrawText(text, rect, DT_SINGLELINE | DT_VCENTER);
        else
            dc->DrawText(plain, rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (arrow) {
            int left = rect.left;
            int y = (rect.top + rect.bottom) / 2 - 1;
            DrawTriangle(dc, CPoint(left + d - 2, y), CPoint(left + d + 2, y), CPoint(left + d, y + 2),
                         dc->GetTextColor());
        }
    } else {
        // Taken before rect.left moves, because the arrow is centred on the whole width.
        int x = (rect.left + rect.right) / 2 + 2;
        // Finds the right edge of a centred strip as wide as the text is high, where text turned
        // clockwise has its origin. From 0 to 24 with height 13 this gives 18, for a strip from 5
        // to 18. The text leaves the rectangle that way, hence DT_NOCLIP.
        rect.left = rect.right - (rect.right - extent.cy - rect.left + 1) / 2;
        if (centre)
            rect.top += (rect.Height() - d + 1) / 2;
        embossed(DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
        dc->DrawText(plain, rect, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
        if (arrow) {
            int y = rect.top + d - 1;
            DrawTriangle(dc, CPoint(x, y - 2), CPoint(x, y + 2), CPoint(x - 2, y), dc->GetTextColor());
        }
    }
    return CSize(0, 0);
}

CSize CTKPBarPaintManager::DrawCaptionBesideIcon(CDC* dc, const CString& text, CRect rect, BOOL vertical, BOOL draw,
                                                 BOOL emboss, BOOL arrow, int buttonWidth, int buttonHeight,
                                                 BOOL hasIcon, BOOL cues)
{
    if (m_nForcedKeyboardCues == 0 || m_nForcedKeyboardCues == 1)
        cues = m_nForcedKeyboardCues;
    // Measured in both modes, since the drawing call returns an empty size and the result must not
    // depend on the mode.
    CSize measured = DrawControlText(dc, text, rect, FALSE, vertical, FALSE, arrow, emboss, cues);
    if (!vertical) {
        rect.left += hasIcon ? buttonWidth - 1 : 4;
        if (draw)
            DrawControlText(dc, text, rect, TRUE, FALSE, FALSE, arrow, emboss, cues);
        // With an icon, a button width of 23 and a caption of 50 make 76; without an icon the
        // caption starts 4 pixels in and the total is 57.
        return CSize((hasIcon ? buttonWidth + 3 : 7) + measured.cx, std::max<int>(buttonHeight, measured.cy + 6));
    }
    rect.top += hasIcon ? buttonHeight : 4;
    if (draw)
        DrawControlText(dc, text, rect, TRUE, TRUE, FALSE, arrow, emboss, cues);
    return CSize(std::max<int>(buttonWidth, measured.cx + 6), (hasIcon ? buttonHeight + 3 : 7) + measured.cy);
}

void CTKPBarPaintManager::DrawStatusPane(CDC* dc, CRect rect, CTKPStatusBarPane* pane)
{
    BOOL disabled = (pane->paneStyle & SBPS_DISABLED) != 0;
    BOOL drawText = !disabled || (pane->statusBar && pane->statusBar->drawDisabledText);
    // A colour of -1 means the pane has none of its own. The fill leaves a one-pixel border free
    // unless the pane has no borders.
    if (pane->backColor != static_cast<COLORREF>(-1)) {
        CRect fill = rect;
        if (!(pane->paneStyle & SBPS_NOBORDERS))
            fill.DeflateRect(1, 1);
        dc->FillSolidRect(fill, pane->backColor);
    }
    CFont* font = pane->GetTextFont();
    CTKPFontSelector select(dc, font && font->GetSafeHandle() ? font : nullptr);
    rect.DeflateRect(2, 1);
    CTKPImageIcon* icon = pane->GetImage();
    int iconWidth = icon ? icon->GetWidth() : 0;
    int textWidth = pane->text.IsEmpty() ? 0 : TextExtent(dc, pane->text).cx;
    int total = textWidth + iconWidth + (textWidth ? 2 : 0);
    // Alignment applies only while the content fits; otherwise it starts at the left. From 2 to 98
    // with a total of 40, right alignment starts at 58 and centring at 30.
    if (pane->alignment != 0 && total <= rect.Width()) {
        if (pane->alignment == 2)
            rect.left = rect.right - total;
        else
            rect.left = (rect.left + rect.right - total) / 2;
    }
    // An icon that doesn't fit is left out, and the text then starts in its place.
    if (icon && rect.Width() >= iconWidth) {
        CSize extent = icon->GetExtent();
        int height = extent.cx ? extent.cy * iconWidth / extent.cx : iconWidth;
        CPoint at(rect.left, (rect.top + rect.bottom - height) / 2);
        icon->Draw(dc, at, disabled ? icon->GetDisabledIcon(TRUE) : icon->GetIcon(), iconWidth, height);
        rect.left += iconWidth + 2;
    }
    if (!drawText || pane->text.IsEmpty())
        return;
    int oldMode = dc->SetBkMode(TRANSPARENT);
    COLORREF color = pane->textColor != static_cast<COLORREF>(-1) ? pane->textColor : m_clrStatusText;
    // The grey of a disabled pane overrides the pane's own text colour.
    if (disabled)
        color = GetColor(COLOR_GRAYTEXT);
    COLORREF oldColor = dc->SetTextColor(color);
    dc->DrawText(pane->text, rect, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX);
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
}

void CTKPBarPaintManager::DrawStatusBarGripper(CDC* dc, const CRect& rect)
{
    // Coordinates from the size alone: the status bar passes its client
    // rectangle, whose corner is the origin.
    int w = rect.Width(), h = rect.Height();
    // Each round draws two shadow lines and a highlight line side by side, 4 pixels further from
    // the corner. The first shadow line starts at w - 3 in round 0, w - 7 in round 1 and w - 11 in
    // round 2.
    for (int k = 0; k < 3; ++k) {
        {
            // The inner scope ends the shadow pen before the highlight pen is selected.
            CTKPPenSelector pen(dc->GetSafeHdc(), GetColor(COLOR_BTNSHADOW));
            Line(dc, w - 3 - 4 * k, h - 2, w - 1, h - 4 - 4 * k);
            Line(dc, w - 4 - 4 * k, h - 2, w - 1, h - 5 - 4 * k);
        }
        CTKPPenSelector pen(dc->GetSafeHdc(), GetColor(COLOR_BTNHIGHLIGHT));
        Line(dc, w - 5 - 4 * k, h - 2, w - 1, h - 6 - 4 * k);
    }
}

void CTKPBarPaintManager::FillStatusBar(CDC* dc, CTKPStatusBar* statusBar)
{
    CRect client;
    statusBar->GetClientRect(&client);
    dc->FillSolidRect(client, GetColor(COLOR_BTNFACE));
}
