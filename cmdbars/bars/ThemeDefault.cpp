/*
 * Paints bar backgrounds, button faces, grippers, combo-box parts, captions and icons in system
 * colours, showing state by raised or sunken edges. DrawControlFrame draws the face through
 * DrawButtonFace and then leaves its text colour and transparent mode in the device context for
 * the caption that follows. DrawButtonFace and DrawImage test the same selected, pressed, checked
 * and popped values, so a change to the meaning of a state in one needs the same change in the
 * other. The gripper methods and DrawCaptionText take a draw flag: with FALSE they paint nothing
 * and just measure.
 */
#include "cmdbars/bars/ThemeDefault.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/common/ImageIcon.h"

#include <algorithm>

void CTKPBarThemeDefault::FillDithered(CDC* dc, const CRect& rect)
{
    // CreateBitmap wants monochrome rows padded to 16 bits, hence WORD entries whose low byte
    // holds the eight pixels. 0x55 and 0xAA are complements, so neighbouring rows are shifted by
    // one pixel and form a checker.
    static const WORD kRows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
    HBITMAP pattern = ::CreateBitmap(8, 8, 1, 1, kRows);
    HBRUSH brush = ::CreatePatternBrush(pattern);
    // A monochrome pattern brush has no colours of its own: its 1 bits take the background colour
    // and its 0 bits the text colour. Both are set here before PatBlt and put back afterwards,
    // since callers rely on the text colour staying in the context.
    COLORREF oldBack = dc->SetBkColor(GetColor(COLOR_BTNFACE));
    COLORREF oldText = dc->SetTextColor(GetColor(COLOR_BTNHIGHLIGHT));
    // The old brush must be selected back before the pattern brush is deleted, as GDI does not
    // delete an object that is still selected.
    HGDIOBJ oldBrush = ::SelectObject(dc->GetSafeHdc(), brush);
    dc->PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), PATCOPY);
    ::SelectObject(dc->GetSafeHdc(), oldBrush);
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBack);
    ::DeleteObject(brush);
    ::DeleteObject(pattern);
}

// Picks an edge from the state: selected 1 with pressed 0 is raised, selected 1 with pressed 1 is
// sunken, selected 0 with pressed 1 is raised and selected 0 with pressed 2 is sunken. With
// neither set and nothing checked or popped, no face is drawn and the bar shows through.
void CTKPBarThemeDefault::DrawButtonFace(CDC* dc, const CRect& rect, int selected, int pressed, BOOL enabled,
                                         BOOL checked, BOOL popped, BOOL, int)
{
    if (!enabled) {
        if (checked || selected == 2)
            Draw3dRect(dc, rect, TKP_SUNKEN_TL, TKP_SUNKEN_BR);
        return;
    }
    if (checked) {
        // The dither marks a checked button at rest. Once it is selected or pressed, the sunken
        // edge alone remains.
        if (!selected && !pressed)
            FillDithered(dc, rect);
        Draw3dRect(dc, rect, TKP_SUNKEN_TL, TKP_SUNKEN_BR);
        return;
    }
    if (popped || pressed == 2 || (selected && pressed))
        Draw3dRect(dc, rect, TKP_SUNKEN_TL, TKP_SUNKEN_BR);
    else if ((selected && !pressed) || (!selected && pressed == 1))
        Draw3dRect(dc, rect, TKP_RAISED_TL, TKP_RAISED_BR);
}

void CTKPBarThemeDefault::DrawControlFrame(CDC* dc, const CRect& rect, BOOL enabled, int selected, int pressed,
                                           BOOL checked, BOOL popped, int barPosition)
{
    DrawButtonFace(dc, rect, selected, pressed, enabled, checked, popped, TRUE, barPosition);
    // Disabled wins over the popup colour. These are colour indexes, turned into a COLORREF by
    // GetColor on the next line.
    int text = !enabled ? COLOR_GRAYTEXT : barPosition == TKPBAR_POPUP ? m_nPopupTextColor : COLOR_BTNTEXT;
    dc->SetTextColor(GetColor(text));
    dc->SetBkMode(TRANSPARENT);
}

void CTKPBarThemeDefault::FillCommandBar(CDC* dc, CTKPCommandBar* bar)
{
    CRect client;
    bar->GetClientRect(&client);
    dc->FillSolidRect(client, GetColor(COLOR_BTNFACE));
    int position = bar->GetPosition();
    // Floating and popup bars have an outer edge of their own, so the raised edge moves one pixel
    // inwards to sit inside it.
    if (position == TKPBAR_FLOATING || position == TKPBAR_POPUP) {
        Draw3dRect(dc, client, COLOR_BTNFACE, COLOR_3DDKSHADOW);
        client.DeflateRect(1, 1);
    }
    Draw3dRect(dc, client, TKP_RAISED_TL, TKP_RAISED_BR);
}

// Returns the room the gripper takes along the bar, the same whether it draws or measures: width
// on horizontal bars, height on vertical ones, and nothing for positions not listed.
CSize CTKPBarThemeDefault::DrawGripper(CDC* dc, CTKPCommandBar* bar, BOOL draw)
{
    if (bar->IsDialogBar())
        return DrawDialogBarGripper(dc, bar, draw);
    CRect client;
    bar->GetClientRect(&client);
    switch (bar->GetPosition()) {
    case TKPBAR_TOP:
    case TKPBAR_BOTTOM:
        if (draw)
            Draw3dRect(dc, CRect(3, 3, 6, client.Height() - 3), TKP_RAISED_TL, TKP_RAISED_BR);
        return CSize(6, 0);
    case TKPBAR_LEFT:
    case TKPBAR_RIGHT:
        if (draw)
            Draw3dRect(dc, CRect(3, 3, client.Width() - 3, 6), TKP_RAISED_TL, TKP_RAISED_BR);
        return CSize(0, 8);
    case TKPBAR_FLOATING:
        return DrawFloatingCaption(dc, bar, draw, GetColor(COLOR_ACTIVECAPTION), GetColor(COLOR_BTNHIGHLIGHT));
    default:
        return CSize(0, 0);
    }
}

CSize CTKPBarThemeDefault::DrawDialogBarGripper(CDC* dc, CTKPCommandBar*, BOOL draw)
{
    // The height follows the font but has a floor: a text height of 13 gives 22, one of 20 gives
    // 24.
    int h = std::max(22, m_nTextHeight + 4);
    if (draw)
        Draw3dRect(dc, CRect(3, 3, 6, h), TKP_RAISED_TL, TKP_RAISED_BR);
    return CSize(6, h);
}

CSize CTKPBarThemeDefault::DrawTearOffGripper(CDC* dc, const CRect& rect, BOOL selected, BOOL draw)
{
    if (draw) {
        CRect strip = rect;
        // The last pixel row is left unpainted. The height returned is 8 whatever rect measures.
        strip.bottom -= 1;
        dc->FillSolidRect(strip, GetColor(selected ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    }
    return CSize(0, 8);
}

CRect CTKPBarThemeDefault::GetBarBorders(CTKPCommandBar* bar)
{
    // A null bar gets the border of 2, like bars that are not popups.
    int border = bar && bar->GetType() == TKPBARTYPE_POPUP ? 3 : 2;
    return CRect(border, border, border, border);
}

// At rest the outer frame is drawn in the button-face colour, which leaves no visible edge on a
// bar of that colour; selection turns the same pixels into a sunken edge. A disabled box draws the
// inner frame alone.
void CTKPBarThemeDefault::DrawComboBoxFrame(CDC* dc, const CRect& rect, BOOL enabled, int selected)
{
    CRect inner = rect;
    inner.DeflateRect(1, 1);
    if (enabled) {
        if (selected)
            Draw3dRect(dc, rect, TKP_SUNKEN_TL, TKP_SUNKEN_BR);
        else
            Draw3dRect(dc, rect, COLOR_BTNFACE, COLOR_BTNFACE);
        Draw3dRect(dc, inner, COLOR_BTNFACE, COLOR_BTNFACE);
    } else {
        int color = selected == 2 ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT;
        Draw3dRect(dc, inner, color, color);
    }
}

void CTKPBarThemeDefault::DrawComboBoxButton(CDC* dc, CRect rect, BOOL enabled, int selected, BOOL dropped)
{
    // rect is a copy, so the caller keeps its own. A button from 100 to 114 across and 0 to 20
    // down shrinks to 101 to 112 and 2 to 18, which keeps it inside the box frame.
    rect.left += 1;
    rect.top += 2;
    rect.right -= 2;
    rect.bottom -= 2;
    CRect arrow = rect;
    if (enabled) {
        dc->FillSolidRect(rect, GetColor(COLOR_BTNFACE));
        if (dropped) {
            dc->FillSolidRect(rect.left - 1, rect.top, 1, rect.Height(), GetColor(COLOR_BTNFACE));
            Draw3dRect(dc, rect, TKP_SUNKEN_TL, TKP_SUNKEN_BR);
            // The arrow moves down and right by one pixel so that it appears to sink with the
            // button.
            arrow.OffsetRect(1, 1);
        } else if (selected) {
            dc->FillSolidRect(rect.left - 1, rect.top, 1, rect.Height(), GetColor(COLOR_BTNFACE));
            Draw3dRect(dc, rect, TKP_RAISED_TL, TKP_RAISED_BR);
        } else {
            Draw3dRect(dc, rect, COLOR_BTNHIGHLIGHT, COLOR_BTNHIGHLIGHT);
        }
    }
    DrawDropDownArrow(dc, arrow.left, arrow.top, arrow.right, arrow.bottom, GetColor(COLOR_BTNTEXT));
}

void CTKPBarThemeDefault::DrawCaptionText(CDC* dc, const CString& text, CRect& rect, UINT format, BOOL draw,
                                          int selected, BOOL enabled)
{
    // Measuring overwrites rect with the extent of the text and ignores format, so a caller that
    // still needs its layout rectangle must pass a copy.
    if (!draw) {
        dc->DrawText(text, rect, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);
        return;
    }
    // Disabled text is embossed: a highlight copy goes one pixel down and right, then the text
    // itself is drawn over it in the colour the caller had set, which is why that colour is
    // restored in between.
    if (!enabled && !selected) {
        COLORREF old = dc->SetTextColor(GetColor(COLOR_BTNHIGHLIGHT));
        CRect shadow = rect;
        shadow.OffsetRect(1, 1);
        dc->DrawText(text, shadow, format | DT_SINGLELINE | DT_VCENTER);
        dc->SetTextColor(old);
    }
    dc->DrawText(text, rect, format | DT_SINGLELINE | DT_VCENTER);
}

void CTKPBarThemeDefault::DrawImage(CDC* dc, CPoint point, CSize size, CTKPImageIcon* icon, int selected, int pressed,
                                    BOOL enabled, BOOL checked, BOOL popped, BOOL)
{
    if (!icon)
        return;
    auto draw = [&](CTKPIconHandle& handle, CPoint at) { icon->Draw(dc, at, handle, size.cx, size.cy); };
    if (!enabled) {
        if (m_iconOptions.bUseDisabledIcons || icon->IsAlpha()) {
            // A tinted image is made for an icon that has no disabled one, and this must happen
            // before GetDisabledIcon is asked for it.
            if (m_bTintedDisabledIcons && !icon->HasDisabledIcon())
                icon->CreateDisabledIcon(m_grcDisabledIcon.m_clrFirst.GetEffective(),
                                         m_grcDisabledIcon.m_clrSecond.GetEffective());
            draw(icon->GetDisabledIcon(TRUE), point);
        } else {
            // The highlight copy goes first, offset by one pixel, so that the shadow-coloured copy
            // lands on top and leaves a light rim.
            icon->DrawDisabledEmbossed(dc, point + CPoint(1, 1), icon->GetIcon(), GetColor(COLOR_BTNHIGHLIGHT));
            icon->DrawDisabledEmbossed(dc, point, icon->GetIcon(), GetColor(COLOR_BTNSHADOW));
        }
    } else if (popped || checked) {
        draw(checked ? icon->GetCheckedIcon() : icon->GetIcon(), point);
    } else if (selected && pressed) {
        // The icon shifts by one pixel together with the sunken face that DrawButtonFace draws for
        // this state.
        draw(icon->GetHotIcon(), point + CPoint(1, 1));
    } else if ((selected && !pressed) || (!selected && pressed == 1)) {
        // The icon lifts off its shadow: for point (10, 10) the shadow goes to (11, 11) and the
        // hot icon to (9, 9). The shadow is drawn first so the icon covers it.
        if (m_iconOptions.bIconsWithShadow && !icon->GetShadowIcon().IsEmpty()) {
            draw(icon->GetShadowIcon(), point + CPoint(1, 1));
            draw(icon->GetHotIcon(), point - CPoint(1, 1));
        } else {
            draw(icon->GetHotIcon(), point);
        }
    } else if (!selected && pressed == 2) {
        draw(icon->GetHotIcon(), point + CPoint(1, 1));
    } else if (!selected && !pressed) {
        draw(m_iconOptions.bUseFadedIcons ? icon->GetFadedIcon() : icon->GetIcon(), point);
    }
}
