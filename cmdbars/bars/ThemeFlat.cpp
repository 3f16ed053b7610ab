/*
 * Paints bars and controls as flat rectangles, with a border and a fill chosen by state from the
 * theme's colour indexes. FlatFaceColors makes that choice for DrawButtonFace; DrawControlFrame
 * calls DrawButtonFace and then leaves the matching text colour in the device context for the
 * caption. FillCommandBar paints the background by bar position, and for popups adds the icon
 * column and opens the border towards the control that owns the popup. The gripper methods return
 * the same size whether they draw or measure.
 */
#include "cmdbars/bars/ThemeFlat.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/bars/PopupBar.h"
#include "cmdbars/common/ImageIcon.h"
#include "cmdbars/common/DrawScopes.h"

#include <algorithm>

CTKPBarThemeFlat::CTKPBarThemeFlat()
{
    // These options steer DrawImage: faded images at rest, disabled images instead of embossing,
    // and a shadow under the hot icon. The tint flag lets it make a disabled image for icons that
    // have none.
    m_iconOptions.bUseFadedIcons = TRUE;
    m_iconOptions.bUseDisabledIcons = TRUE;
    m_iconOptions.bIconsWithShadow = TRUE;
    m_bTintedDisabledIcons = TRUE;
}

// Gives colour indexes, with -1 meaning none; both stay -1 for an enabled button at rest. The
// order of tests matters: popped hides the other states, and a checked button that is selected but
// not pressed gets 37 and 33 before the plain selected case could give it 32 and 31.
void CTKPBarThemeFlat::FlatFaceColors(int selected, int pressed, BOOL enabled, BOOL checked, BOOL popped,
                                      int barPosition, int& border, int& fill)
{
    border = fill = -1;
    bool popup = barPosition == TKPBAR_POPUP;
    if (!enabled) {
        if (selected == 2) {
            border = 32;
            fill = popup ? 41 : checked ? 33 : 31;
        } else if (checked) {
            border = 58;
            // In a popup a checked, disabled item has a border index but no fill index.
            fill = popup ? -1 : 36;
        }
        return;
    }
    if (popped) {
        border = 43;
        fill = 30;
    } else if (checked && !selected && !pressed) {
        border = 50;
        fill = 36;
    } else if (checked && selected && !pressed) {
        border = 37;
        fill = 33;
    } else if (pressed == 2 || (selected && pressed)) {
        border = 50;
        fill = 33;
    } else if ((selected && !pressed && !checked) || (!selected && pressed == 1)) {
        border = 32;
        fill = 31;
    }
}

void CTKPBarThemeFlat::DrawButtonFace(CDC* dc, const CRect& rect, int selected, int pressed, BOOL enabled,
                                      BOOL checked, BOOL popped, BOOL, int barPosition)
{
    int border, fill;
    FlatFaceColors(selected, pressed, enabled, checked, popped, barPosition, border, fill);
    // With both indexes at -1 nothing is drawn, so the background already painted shows through.
    if (border != -1 || fill != -1)
        DrawRectangle(dc, rect, border, fill);
}

void CTKPBarThemeFlat::DrawControlFrame(CDC* dc, const CRect& rect, BOOL enabled, int selected, int pressed,
                                        BOOL checked, BOOL popped, int barPosition)
{
    DrawButtonFace(dc, rect, selected, pressed, enabled, checked, popped, TRUE, barPosition);
    // Follows the states of FlatFaceColors, so text and fill must be changed together. Selection
    // alone gives 45, but selection with checked or pressed gives 47, which is why that test comes
    // first.
    int text;
    if (!enabled)
        text = 60;
    else if (popped)
        text = 46;
    else if (checked && !selected && !pressed)
        text = 45;
    else if (pressed == 2 || (selected && (pressed || checked)))
        text = 47;
    else if (selected || pressed)
        text = 45;
    else if (barPosition == TKPBAR_POPUP)
        text = 44;
    else
        text = 46;
    dc->SetTextColor(GetColor(text));
    dc->SetBkMode(TRANSPARENT);
}

void CTKPBarThemeFlat::FillIconColumn(CDC* dc, int x, int y, int width, int height, BOOL rarelyUsed)
{
    dc->FillSolidRect(x, y, width, height, GetColor(rarelyUsed ? 42 : 30));
}

// A text height of 13 and 16-pixel icons give 21, or 41 with a separate check column. The extra
// pixel is added once, not per column.
int CTKPBarThemeFlat::GetIconColumnWidth(CTKPCommandBar* bar) const
{
    int icon = bar ? bar->GetIconSize().cx : 16;
    int column = std::max(m_nTextHeight, icon) + 4;
    return (HasCheckColumn(bar) ? 2 * column : column) + 1;
}

// Paints over the stretch of border where an open popup meets the control it belongs to, so the
// two look joined. Does nothing unless the popup, its control and the owning bar exist and both
// bars have windows.
void CTKPBarThemeFlat::FillPopupGap(CDC* dc, CTKPCommandBar* bar, COLORREF color)
{
    auto* popup = DYNAMIC_DOWNCAST(CTKPPopupBar, bar);
    CTKPControlPopup* control = popup ? popup->m_pControlPopup : nullptr;
    CTKPCommandBar* owner = control ? control->GetParent() : nullptr;
    if (!owner || !owner->GetSafeHwnd() || !popup->GetSafeHwnd())
        return;
    CRect item = control->GetRect();
    // The control's rectangle is in its own bar's coordinates, so both rectangles are brought to
    // screen coordinates to be intersected; the result is then converted to the popup's
    // coordinates for drawing.
    owner->ClientToScreen(&item);
    CRect window;
    popup->GetWindowRect(&window);
    CRect gap;
    if (!gap.IntersectRect(item, window))
        return;
    popup->ScreenToClient(&gap);
    // The frame's corners stay.
    if (gap.Width() > 1)
        gap.DeflateRect(1, 0);
    // An overlap one pixel thick keeps its thickness, as deflating would empty it: 24 by 1 becomes
    // 22 by 1.
    if (gap.Height() > 1)
        gap.DeflateRect(0, 1);
    dc->FillSolidRect(gap, color);
}

void CTKPBarThemeFlat::FillCommandBar(CDC* dc, CTKPCommandBar* bar)
{
    CRect client;
    bar->GetClientRect(&client);
    int position = bar->GetPosition();
    // Tested before the bar type, so a floating menu bar gets this frame too, with its own fill.
    if (position == TKPBAR_FLOATING) {
        COLORREF pen = GetColor(43);
        CTKPPenSelector penSelect(dc->GetSafeHdc(), pen);
        CTKPBrushSelector brush(dc->GetSafeHdc(), GetColor(bar->GetType() == TKPBARTYPE_MENUBAR ? 15 : 30));
        dc->Rectangle(client);
        // A second rectangle one pixel inside makes the frame two pixels thick. The four pixels
        // set afterwards lie just within its corners and round them off.
        CRect inner = client;
        inner.DeflateRect(1, 1);
        dc->Rectangle(inner);
        dc->SetPixel(2, 2, pen);
        dc->SetPixel(client.right - 3, 2, pen);
        dc->SetPixel(2, client.bottom - 3, pen);
        dc->SetPixel(client.right - 3, client.bottom - 3, pen);
    } else if (bar->GetType() == TKPBARTYPE_MENUBAR && position != TKPBAR_POPUP) {
        dc->FillSolidRect(client, GetColor(COLOR_BTNFACE));
    } else if (position == TKPBAR_POPUP) {
        DrawRectangle(dc, client, 43, 41);
        // The column starts inside the frame, at x 1 and y 2, and stops two pixels short of the
        // bottom.
        if (bar->GetType() == TKPBARTYPE_POPUP)
            FillIconColumn(dc, 1, 2, GetIconColumnWidth(bar), client.Height() - 4, FALSE);
        // Must come after the frame, because it paints over part of it.
        FillPopupGap(dc, bar, GetColor(30));
    } else {
        dc->FillSolidRect(client, GetColor(30));
        Draw3dRect(dc, client, COLOR_BTNFACE, COLOR_BTNFACE);
        COLORREF face = GetColor(COLOR_BTNFACE);
        // One pixel inside each corner is set to the colour of the edge, which makes the bar's
        // corners look rounded.
        dc->SetPixel(1, 1, face);
        dc->SetPixel(client.right - 2, 1, face);
        dc->SetPixel(1, client.bottom - 2, face);
        dc->SetPixel(client.right - 2, client.bottom - 2, face);
    }
}

CSize CTKPBarThemeFlat::DrawGripper(CDC* dc, CTKPCommandBar* bar, BOOL draw)
{
    if (bar->IsDialogBar())
        return DrawDialogBarGripper(dc, bar, draw);
    CRect client;
    bar->GetClientRect(&client);
    switch (bar->GetPosition()) {
    case TKPBAR_TOP:
    case TKPBAR_BOTTOM:
        if (draw) {
            CTKPPenSelector pen(dc->GetSafeHdc(), GetColor(38));
            // Every second row gets a short line, five pixels clear of both ends: a bar 26 high
            // has lines at 5, 7 and so on up to 19.
            for (int y = 5; y < client.Height() - 5; y += 2)
                Line(dc, 3, y, 6, y);
        }
        return CSize(6, 0);
    case TKPBAR_LEFT:
    case TKPBAR_RIGHT:
        if (draw) {
            // The same pattern turned by a right angle for vertical bars.
            CTKPPenSelector pen(dc->GetSafeHdc(), GetColor(38));
            for (int x = 5; x < client.Width() - 5; x += 2)
                Line(dc, x, 3, x, 6);
        }
        return CSize(0, 8);
    case TKPBAR_FLOATING:
        return DrawFloatingCaption(dc, bar, draw, GetColor(COLOR_BTNSHADOW), GetColor(COLOR_BTNHIGHLIGHT));
    default:
        return CSize(0, 0);
    }
}

CSize CTKPBarThemeFlat::DrawDialogBarGripper(CDC* dc, CTKPCommandBar*, BOOL draw)
{
    int h = std::max(22, m_nTextHeight + 4);
    if (draw) {
        CTKPPenSelector pen(dc->GetSafeHdc(), GetColor(38));
        // At the minimum height of 22 this gives seven lines, from 6 to 18.
        for (int y = 6; y < h - 2; y += 2)
            Line(dc, 3, y, 6, y);
    }
    return CSize(6, h);
}

void CTKPBarThemeFlat::DrawStatusPaneBorder(CDC* dc, const CRect& rect, BOOL)
{
    Draw3dRect(dc, rect, COLOR_BTNSHADOW, COLOR_BTNSHADOW);
}

CSize CTKPBarThemeFlat::DrawTearOffGripper(CDC* dc, const CRect& rect, BOOL selected, BOOL draw)
{
    if (!draw)
        return CSize(0, 9);
    // Built from a fixed origin of (1, 1) with rect's right edge and height, so the gripper is
    // expected at the top left of the popup; rect.left plays no part here.
    CRect strip(1, 1, rect.right + 1, rect.bottom - rect.top + 1);
    dc->FillSolidRect(strip, GetColor(41));
    strip.DeflateRect(1, 1);
    int half = rect.Width() / 2;
    // Half the length of the grip lines, capped at 16. A width of 100 gives 16 and a width of 40
    // gives 10; at 20 it is 0, and the x1 < x2 tests below then skip the lines.
    half = half > 26 ? 16 : half - 10;
    int mid = strip.CenterPoint().x;
    int x1 = mid - half, x2 = mid + half;
    if (selected) {
        DrawRectangle(dc, strip, 32, 31);
        if (x1 < x2) {
            DrawLine(dc, x1, 4, x2, 4, 45);
            DrawLine(dc, x1, 6, x2, 6, 45);
        }
    } else {
        dc->FillSolidRect(strip, GetColor(30));
        // At rest there are three lines, at 3, 5 and 7; the selected strip has two, at 4 and 6.
        if (x1 < x2)
            for (int y = 3; y <= 7; y += 2)
                DrawLine(dc, x1, y, x2, y, 38);
    }
    return CSize(0, 9);
}

// Tests popped before checked, and both before the selected and pressed states, so an open or
// checked button keeps one image while the mouse moves over it.
void CTKPBarThemeFlat::DrawImage(CDC* dc, CPoint point, CSize size, CTKPImageIcon* icon, int selected, int pressed,
                                 BOOL enabled, BOOL checked, BOOL popped, BOOL)
{
    if (!icon)
        return;
    auto draw = [&](CTKPIconHandle& handle, CPoint at) { icon->Draw(dc, at, handle, size.cx, size.cy); };
    if (!enabled) {
        // Embossing is the fallback for icons without alpha when disabled images are switched off.
        // It is a single pass in one colour.
        if (!m_iconOptions.bUseDisabledIcons && !icon->IsAlpha()) {
            icon->DrawDisabledEmbossed(dc, point, icon->GetIcon(), GetColor(40));
            return;
        }
        if (m_bTintedDisabledIcons && !icon->HasDisabledIcon())
            icon->CreateDisabledIcon(m_grcDisabledIcon.m_clrFirst.GetEffective(),
                                     m_grcDisabledIcon.m_clrSecond.GetEffective());
        draw(icon->GetDisabledIcon(TRUE), point);
    } else if (popped) {
        draw(checked ? icon->GetCheckedIcon() : icon->GetIcon(), point);
    } else if (checked) {
        draw(icon->GetCheckedIcon(), point);
    } else if (!selected && !pressed) {
        draw(m_iconOptions.bUseFadedIcons ? icon->GetFadedIcon() : icon->GetIcon(), point);
    } else if ((!selected && pressed == 2) || (selected && pressed)) {
        // A pressed icon stays at point; next to the lifted hot icon below, it looks pushed back
        // down.
        draw(icon->GetHotIcon(), point);
    } else if ((selected && !pressed) || (!selected && pressed == 1)) {
        // The hot icon moves one pixel up and left and its shadow one pixel down and right.
        // Without a shadow image the icon stays in place.
        if (m_iconOptions.bIconsWithShadow && !icon->GetShadowIcon().IsEmpty()) {
            draw(icon->GetShadowIcon(), point + CPoint(1, 1));
            draw(icon->GetHotIcon(), point - CPoint(1, 1));
        } else {
            draw(icon->GetHotIcon(), point);
        }
    }
}
