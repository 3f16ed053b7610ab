// The default theme's drawing of controls: menu items of popup bars, split
// buttons, separators, control rectangles and the special buttons.
#include "cmdbars/bars/ThemeDefault.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/DrawUtil.h"
#include "cmdbars/common/ImageIcon.h"

#include <algorithm>

namespace {

// A null bar, or one without a collection, counts as left to right.
BOOL IsRightToLeft(CTKPCommandBar* bar)
{
    CTKPCommandBars* commandBars = bar ? bar->GetCommandBars() : nullptr;
    return commandBars && commandBars->IsLayoutRTL();
}

// The types that get a triangle at the right end of their popup item.
bool IsPopupType(int type)
{
    return type == TKPCONTROL_POPUP || type == TKPCONTROL_BUTTONPOPUP || type == TKPCONTROL_SPLITBUTTONPOPUP;
}

}  // namespace

// Lays out one popup item as icon column, optional check column, caption and shortcut. Measuring
// and drawing run through the same code, with painting guarded by draw, so both return the same
// size for the same texts, font and state.
CSize CTKPBarThemeDefault::DrawControlInPopup(CDC* dc, CTKPControl* control, BOOL draw)
{
    CTKPCommandBar* bar = control->GetParent();
    CSize iconSize = bar ? bar->GetIconSize() : CSize(16, 16);
    // With a text height of 13 and 16-pixel icons, the item is 20 high and a column 20 wide. A
    // larger font stretches both.
    const int itemHeight = std::max<int>(m_nTextHeight, iconSize.cy + 4);
    const int columnWidth = std::max<int>(m_nTextHeight, iconSize.cx + 4);
    const BOOL checkColumn = HasCheckColumn(bar);
    const int columnArea = checkColumn ? 2 * columnWidth : columnWidth;
    const BOOL rtl = IsRightToLeft(bar);
    CString caption = control->GetDisplayCaption();
    if (rtl)
        PrepareCaption(caption);
    // Without cues the mnemonic marks are stripped here and DT_NOPREFIX is added to the format
    // below. A control without a parent bar counts as showing cues.
    const BOOL cues = bar ? bar->IsKeyboardCuesVisible() : TRUE;
    if (!cues)
        CTKPDrawUtil::StripMnemonics(caption);
    const int type = control->GetType();
    const BOOL enabled = control->GetEnabled(), checked = control->GetChecked();
    const int selected = control->GetSelected();
    CFont* font = GetControlFont(bar, control->DefaultItem);
    // Stays selected until the method returns, so the shortcut and caption are measured in the
    // font they are drawn in.
    CTKPFontSelector fontSelect(dc, font && font->GetSafeHandle() ? font : nullptr);
    CRect rect = draw ? control->GetRect() : CRect(0, 0, 0, itemHeight);
    CString shortcut = type == TKPCONTROL_BUTTON ? control->GetShortcutText() : CString();
    // The shortcut is measured by the call that draws it.
    CRect shortcutExtent(0, 0, 0, 0);
    if (!shortcut.IsEmpty())
        DrawCaptionText(dc, shortcut, shortcutExtent, DT_RIGHT, FALSE, selected, enabled);

    if (draw) {
        CRect column(rect.left, rect.top, rect.left + columnWidth, rect.bottom);
        CPoint c = column.CenterPoint();
        // A 20 by 20 box centred on the first column. It is worked out before column moves right
        // for the icon, so the check mark stays in the first column.
        CRect checkBox(c.x - 10, c.y - 10, c.x + 10, c.y + 10);
        if (control->m_bRarelyUsed)
            dc->FillSolidRect(rect, GetColor(COLOR_3DLIGHT));
        COLORREF text = !enabled ? GetColor(COLOR_GRAYTEXT)
                                 : selected ? GetColor(COLOR_HIGHLIGHTTEXT) : GetColor(m_nPopupTextColor);
        // Set early because the check mark, triangle and captions further down take the current
        // text colour from dc.
        dc->SetTextColor(text);
        // Left edge of the selection band. It moves past the check face and the icon face as they
        // are drawn, so the band does not cover them.
        int highlightLeft = rect.left;
        // Reads highlightLeft by reference, so it must run after the check and icon steps. In flat
        // mode it does nothing, because the whole row has been filled already.
        auto band = [&](int right) {
            if (selected && !m_bFlatSelection)
                DrawRectangle(dc, CRect(highlightLeft, rect.top, right, rect.bottom), COLOR_HIGHLIGHT, COLOR_HIGHLIGHT);
        };
        if (m_bFlatSelection && selected)
            DrawRectangle(dc, rect, COLOR_HIGHLIGHT, COLOR_HIGHLIGHT);
        if (checked && !m_bFlatSelection) {
            DrawButtonFace(dc, column, selected, 0, enabled, TRUE, FALSE, FALSE, TKPBAR_POPUP);
            highlightLeft = column.right + 1;
        }
        // With a separate check column the icon goes into the second one: for columns of 20
        // starting at 0, it moves to 21 to 41.
        if (checkColumn)
            column.OffsetRect(columnWidth + 1, 0);
        CTKPImageIcon* icon = WantsIcon(control) && control->GetIconIdInUse() ? control->GetImage(iconSize.cx) : nullptr;
        if (icon) {
            CSize extent = icon->GetExtent();
            // Keeps the proportions of the image at the bar's icon width: a 32 by 24 image at
            // width 16 becomes 12 high. An extent with zero width falls back to a square, which
            // avoids dividing by zero.
            int height = extent.cx ? extent.cy * iconSize.cx / extent.cx : iconSize.cx;
            if (!m_bFlatSelection)
                DrawButtonFace(dc, column, selected, 0, enabled, checked && !checkColumn, FALSE, FALSE, TKPBAR_POPUP);
            CPoint at(column.CenterPoint().x - iconSize.cx / 2, column.CenterPoint().y - height / 2);
            DrawImage(dc, at, CSize(iconSize.cx, height), icon, selected, 0, enabled, checked, FALSE, FALSE);
            highlightLeft = column.right + 1;
        }
        // When icon and check share one column, the icon takes the place of the mark and its
        // checked face shows the state.
        if (checked && (!icon || checkColumn)) {
            COLORREF mark = m_bFlatSelection ? dc->GetTextColor()
                                             : enabled ? GetColor(m_nPopupTextColor) : GetColor(COLOR_GRAYTEXT);
            DrawCheckMark(dc, checkBox, mark, rtl);
        }
        dc->SetBkMode(TRANSPARENT);
        const int mid = (rect.top + rect.bottom) / 2;
        auto triangle = [&](COLORREF color) {
            DrawTriangle(dc, CPoint(rect.right - 11, mid - 3), CPoint(rect.right - 8, mid), CPoint(rect.right - 11, mid + 3),
                         color);
        };
        if (IsPopupType(type)) {
            // The last 20 pixels are the part that opens the popup. While it is open and selected,
            // that part is sunken and the band stops at its left edge; otherwise a line separates
            // the two. A disabled split item is drawn as a plain popup item.
            if (type == TKPCONTROL_SPLITBUTTONPOPUP && enabled) {
                BOOL open = control->IsPopupOpen();
                int split = rect.right - 20;
                if (open && selected) {
                    Draw3dRect(dc, CRect(split, rect.top, rect.right, rect.bottom), TKP_SUNKEN_TL, TKP_SUNKEN_BR);
                    band(split);
                    triangle(GetColor(m_nPopupTextColor));
                } else {
                    if (selected && !open)
                        band(rect.right);
                    int lineColor = (selected && !open) ? COLOR_BTNSHADOW : m_nPopupTextColor;
                    DrawLine(dc, split, rect.top + 1, split, rect.bottom - 1, lineColor);
                    triangle(dc->GetTextColor());
                }
            } else {
                band(rect.right);
                triangle(dc->GetTextColor());
            }
        } else {
            band(rect.right);
        }
    }

    CRect captionRect(rect.left + columnArea + 4, rect.top, rect.right, rect.bottom);
    // The shortcut ends 19 pixels before the right edge, and the caption gives up the same 19 plus
    // the shortcut's width. With a right edge of 200 and a shortcut 40 wide, the caption must end
    // at 141, where the shortcut begins.
    CRect shortcutRect(rect.left + columnArea + 8, rect.top, rect.right - 19, rect.bottom);
    if (!shortcut.IsEmpty() && draw)
        captionRect.right -= shortcutExtent.Width() + 19;
    UINT format = DT_END_ELLIPSIS | (cues ? 0 : DT_NOPREFIX);
    // Measured on a copy, since measuring overwrites the rectangle and captionRect is still needed
    // for drawing.
    CRect measured = captionRect;
    DrawCaptionText(dc, caption, measured, format, FALSE, selected, enabled);
    if (draw) {
        DrawCaptionText(dc, caption, captionRect, format, TRUE, selected, enabled);
        if (!shortcut.IsEmpty())
            DrawCaptionText(dc, shortcut, shortcutRect, DT_RIGHT, TRUE, selected, enabled);
    }
    // The 40 covers the gaps and the right-hand margin: a caption of 60, a shortcut of 40 and one
    // column of 20 give a width of 160.
    return CSize(measured.Width() + shortcutExtent.Width() + columnArea + 40, itemHeight);
}

// Draws the button as two frames, the last 12 pixels being the drop part. An open popup counts as
// at least selected 1 for the main part, so it stays raised while the drop part is sunken.
void CTKPBarThemeDefault::DrawSplitButton(CDC* dc, CTKPControl* control, const CRect& rect)
{
    CTKPCommandBar* bar = control->GetParent();
    int position = bar ? bar->GetPosition() : TKPBAR_TOP;
    BOOL popped = control->IsPopupOpen();
    int selected = control->GetSelected();
    DrawControlFrame(dc, CRect(rect.left, rect.top, rect.right - 12, rect.bottom), control->GetEnabled(),
                     selected || popped ? std::max(selected, 1) : 0, control->GetPressed(), control->GetChecked(),
                     FALSE, position);
    // The drop part has a frame of its own just while the button is active; at rest the arrow
    // stands on the bare bar.
    if (control->GetEnabled() && (selected || control->GetPressed() || popped))
        DrawControlFrame(dc, CRect(rect.right - 12, rect.top, rect.right, rect.bottom), TRUE, 1, 0, FALSE, popped,
                         position);
    // The arrow takes the text colour left in dc by the last DrawControlFrame call, so it must be
    // drawn after the frames.
    int y = (rect.top + rect.bottom) / 2;
    DrawTriangle(dc, CPoint(rect.right - 9, y - 1), CPoint(rect.right - 5, y - 1), CPoint(rect.right - 7, y + 1),
                 dc->GetTextColor());
}

// Measuring returns the gap to reserve and does not touch control; drawing puts a two-pixel sunken
// line into that gap, ahead of the control's rectangle, and returns an empty size.
CSize CTKPBarThemeDefault::DrawSeparator(CDC* dc, CTKPCommandBar* bar, CTKPControl* control, BOOL draw)
{
    bool popup = bar && bar->GetType() == TKPBARTYPE_POPUP;
    if (!draw)
        return popup ? CSize(8, 8) : CSize(6, 6);
    CRect r = control->GetRect(), row = SeparatorRow(bar, control);
    CRect line;
    int position = bar ? bar->GetPosition() : TKPBAR_TOP;
    if (popup) {
        CRect client;
        bar->GetClientRect(&client);
        // For an item whose top is 30, the line runs from 25 to 27, within the 8 pixels reserved
        // above it.
        line = CRect(14, r.top - 5, client.Width() - 14, r.top - 3);
    } else if (position == TKPBAR_LEFT || position == TKPBAR_RIGHT) {
        // On a vertical bar a wrapped control starts a new column, so its line stands upright
        // beside the row rectangle; otherwise it lies across the bar above the control.
        line = control->GetWrap() ? CRect(row.right + 2, row.top + 4, row.right + 4, row.bottom)
                                  : CRect(row.left, r.top - 4, row.right, r.top - 2);
    } else {
        // The mirror case for horizontal bars: a wrapped control gets a line across the top of its
        // row, others an upright one, from 46 to 48 for a control whose left edge is 50.
        line = control->GetWrap() ? CRect(row.left + 4, row.top - 4, row.right, row.top - 2)
                                  : CRect(r.left - 4, row.top, r.left - 2, row.bottom);
    }
    Draw3dRect(dc, line, TKP_SUNKEN_TL, TKP_SUNKEN_BR);
    return CSize(0, 0);
}

// Popup items lose one pixel at both sides, while controls on other bars grow by one pixel at both
// ends along the bar. Combo boxes keep their rectangle.
void CTKPBarThemeDefault::AdjustControlRect(CRect& rect, CTKPControl* control, BOOL vertical)
{
    if (control->GetType() == TKPCONTROL_COMBOBOX)
        return;
    CTKPCommandBar* bar = control->GetParent();
    if (bar && bar->GetType() == TKPBARTYPE_POPUP)
        rect.DeflateRect(1, 0);
    else if (vertical)
        rect.InflateRect(0, 1);
    else
        rect.InflateRect(1, 0);
}

CSize CTKPBarThemeDefault::DrawSpecialControl(CDC* dc, int kind, CTKPControl* control, CTKPCommandBar* bar, BOOL draw,
                                              int* pair)
{
    // The face is filled before the base class draws, so that its drawing lands on top. For kind 3
    // an open popup counts as active too.
    if (draw && (kind == 2 || kind == 3) &&
        (control->GetPressed() || control->GetSelected() || (kind == 3 && control->IsPopupOpen())))
        dc->FillSolidRect(control->GetRect(), GetColor(COLOR_BTNFACE));
    return CTKPBarPaintManager::DrawSpecialControl(dc, kind, control, bar, draw, pair);
}
