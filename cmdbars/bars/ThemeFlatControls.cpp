// The flat theme's drawing of controls: menu items with the shaded icon
// column, separators and control rectangles.
#include "cmdbars/bars/ThemeFlat.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/CommandBarsOptions.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/DrawUtil.h"
#include "cmdbars/common/ImageIcon.h"

#include <algorithm>

// Measures or draws one popup item with the same layout code, so both passes agree on columns and
// gaps. When measuring, the item's rectangle is not read; an empty one of the item's height stands
// in, and only the returned size matters. The order of painting is background, check box, icon,
// arrow, then the texts on top.
CSize CTKPBarThemeFlat::DrawControlInPopup(CDC* dc, CTKPControl* control, BOOL draw)
{
    CTKPCommandBar* bar = control->GetParent();
    CSize iconSize = bar ? bar->GetIconSize() : CSize(16, 16);
    // With 16-pixel icons the item is at least 22 high and its column at least 20 wide; a taller
    // text height raises both. DrawListItemControl repeats these formulas, so change them
    // together.
    const int itemHeight = std::max<int>(m_nTextHeight, iconSize.cy + 6);
    const int columnWidth = std::max<int>(m_nTextHeight + 4, iconSize.cx + 4);
    const BOOL checkColumn = HasCheckColumn(bar);
    const int columnArea = checkColumn ? 2 * columnWidth : columnWidth;
    CTKPCommandBars* commandBars = bar ? bar->GetCommandBars() : nullptr;
    const BOOL rtl = commandBars && commandBars->IsLayoutRTL();
    CString caption = control->GetDisplayCaption();
    if (rtl)
        PrepareCaption(caption);
    const BOOL cues = bar ? bar->IsKeyboardCuesVisible() : TRUE;
    // The caption is a local copy, so dropping the mnemonic marks leaves the control's own text
    // alone. DT_NOPREFIX goes with it below, so that DrawText does not read a remaining ampersand
    // as a prefix.
    if (!cues)
        CTKPDrawUtil::StripMnemonics(caption);
    const int type = control->GetType();
    const BOOL enabled = control->GetEnabled(), checked = control->GetChecked();
    const int selected = control->GetSelected();
    CFont* font = GetControlFont(bar, control->DefaultItem);
    CTKPFontSelector fontSelect(dc, font && font->GetSafeHandle() ? font : nullptr);
    CRect rect = draw ? control->GetRect() : CRect(0, 0, 0, itemHeight);
    CString shortcut = type == TKPCONTROL_BUTTON ? control->GetShortcutText() : CString();
    CRect shortcutExtent(0, 0, 0, 0);
    if (!shortcut.IsEmpty())
        dc->DrawText(shortcut, shortcutExtent, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER);

    if (draw) {
        if (control->m_bRarelyUsed)
            FillIconColumn(dc, 1, rect.top, columnArea + 1, rect.Height(), TRUE);
        // A label gets a solid band that begins right of the icon column; other items get a button
        // face over their whole rectangle.
        if (control->IsLabel())
            dc->FillSolidRect(CRect(columnArea + 3, rect.top, rect.right, rect.bottom), GetColor(56));
        else
            DrawButtonFace(dc, rect, selected, 0, enabled, FALSE, FALSE, FALSE, TKPBAR_POPUP);
        CRect column(rect.left, rect.top, rect.left + columnWidth, rect.bottom);
        CPoint c = column.CenterPoint();
        // The check box is the icon size plus 4 each way, centred in the first column: 16-pixel
        // icons give a box of 20 by 20. It is computed before the column moves, so it stays in the
        // first column when the icon goes to the second.
        int half = (iconSize.cx + 4) / 2, halfHeight = (iconSize.cy + 4) / 2;
        CRect checkBox(c.x - half, c.y - halfHeight, c.x - half + iconSize.cx + 4, c.y - halfHeight + iconSize.cy + 4);
        if (checkColumn)
            column.OffsetRect(columnWidth, 0);
        if (checked)
            DrawButtonFace(dc, checkBox, selected, 0, enabled, TRUE, FALSE, FALSE, TKPBAR_POPUP);
        CTKPImageIcon* icon = WantsIcon(control) && control->GetIconIdInUse() ? control->GetImage(iconSize.cx) : nullptr;
        if (icon) {
            CSize extent = icon->GetExtent();
            // Scales the height to the width in use: a 32 by 16 image shown 16 wide becomes 8
            // high. An image with no width is taken as square, which also avoids dividing by zero.
            int height = extent.cx ? extent.cy * iconSize.cx / extent.cx : iconSize.cx;
            CPoint at(column.CenterPoint().x - iconSize.cx / 2, column.CenterPoint().y - height / 2);
            DrawImage(dc, at, CSize(iconSize.cx, height), icon, selected, 0, enabled, checked, FALSE, FALSE);
        }
        // When check and icon share one column, a checked item with an icon shows just the framed
        // box behind the icon, as a mark would cover the picture.
        if (checked && (!icon || checkColumn))
            DrawCheckMark(dc, checkBox, enabled ? RGB(0, 0, 0) : GetColor(40), rtl);
        COLORREF text = !enabled ? GetColor(35) : selected ? GetColor(45) : GetColor(44);
        dc->SetTextColor(text);
        dc->SetBkMode(TRANSPARENT);
        if (type == TKPCONTROL_POPUP || type == TKPCONTROL_BUTTONPOPUP || type == TKPCONTROL_SPLITBUTTONPOPUP) {
            int mid = (rect.top + rect.bottom) / 2;
            COLORREF arrow = text;
            // The last 20 pixels of a split item are its popup half. While its popup is open and
            // the item is hot, that half becomes a box of its own with its own arrow colour;
            // otherwise a line divides the halves.
            if (type == TKPCONTROL_SPLITBUTTONPOPUP && enabled) {
                int split = rect.right - 20;
                if (control->IsPopupOpen() && selected) {
                    DrawRectangle(dc, CRect(split, rect.top, rect.right, rect.bottom), 32, 33);
                    arrow = GetColor(47);
                } else {
                    DrawLine(dc, split, rect.top + 1, split, rect.bottom - 1, selected ? 32 : COLOR_BTNSHADOW);
                }
            }
            DrawTriangle(dc, CPoint(rect.right - 11, mid - 3), CPoint(rect.right - 8, mid), CPoint(rect.right - 11, mid + 3),
                         arrow);
        }
    }

    CRect captionRect(rect.left + columnArea + 8, rect.top, rect.right, rect.bottom);
    // The shortcut ends 19 pixels before the right edge and the caption stops where the shortcut
    // starts. In an item ending at 200 with a shortcut 40 wide, the caption ends at 141 and the
    // shortcut runs from 141 to 181.
    CRect shortcutRect(rect.left + columnArea + 8, rect.top, rect.right - 19, rect.bottom);
    if (!shortcut.IsEmpty() && draw)
        captionRect.right -= shortcutExtent.Width() + 19;
    UINT prefix = cues ? 0 : DT_NOPREFIX;
    // DT_CALCRECT overwrites the rectangle it is given, so it works on a copy and captionRect
    // keeps the space for the real drawing.
    CRect measured = captionRect;
    dc->DrawText(caption, measured, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER | prefix);
    if (draw) {
        dc->DrawText(caption, captionRect, DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER | prefix);
        if (!shortcut.IsEmpty())
            dc->DrawText(shortcut, shortcutRect, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    }
    // The 40 covers the 8 before the caption, the 19 after the shortcut and some slack. A column
    // of 20, a caption of 60 and a shortcut of 40 give a width of 160.
    return CSize(measured.Width() + shortcutExtent.Width() + columnArea + 40, itemHeight);
}

// Measuring answers the gap to reserve and does not touch the control. Drawing puts the line into
// that gap, just before the control's rectangle or beside its row, and answers an empty size.
CSize CTKPBarThemeFlat::DrawSeparator(CDC* dc, CTKPCommandBar* bar, CTKPControl* control, BOOL draw)
{
    bool popup = bar && bar->GetType() == TKPBARTYPE_POPUP;
    if (!draw)
        return popup ? CSize(3, 3) : CSize(6, 6);
    CRect r = control->GetRect(), row = SeparatorRow(bar, control);
    CTKPPenSelector pen(dc->GetSafeHdc(), GetColor(39));
    int position = bar ? bar->GetPosition() : TKPBAR_TOP;
    if (popup) {
        CRect client;
        bar->GetClientRect(&client);
        // On a vertical bar an ordinary separator lies across the bar above the control, while a
        // wrapping control gets a line along the side of its row. Horizontal bars below do the
        // reverse.
        Line(dc, GetIconColumnWidth(bar) + 9, r.top - 2, client.right - 1, r.top - 2);
    } else if (position == TKPBAR_LEFT || position == TKPBAR_RIGHT) {
        if (control->GetWrap())
            Line(dc, row.right + 2, row.top + 4, row.right + 2, row.bottom);
        else
            Line(dc, row.left, r.top - 4, row.right, r.top - 4);
    } else if (control->GetWrap()) {
        Line(dc, row.left + 4, row.top - 4, row.right, row.top - 4);
    } else {
        Line(dc, r.left - 4, row.top, r.left - 4, row.bottom);
    }
    return CSize(0, 0);
}

// The popup test comes first, so a combo box in a popup is widened by a pixel on each side like
// other items, while one on a toolbar keeps its rectangle. Remaining controls lose a pixel at both
// ends of the bar's cross direction.
void CTKPBarThemeFlat::AdjustControlRect(CRect& rect, CTKPControl* control, BOOL vertical)
{
    CTKPCommandBar* bar = control->GetParent();
    if (bar && bar->GetType() == TKPBARTYPE_POPUP)
        rect.InflateRect(1, 0);
    else if (control->GetType() == TKPCONTROL_COMBOBOX)
        return;
    else if (vertical)
        rect.DeflateRect(1, 0);
    else
        rect.DeflateRect(0, 1);
}

// Draws a list row in the look of a popup item, with a single column and no check box. The size
// answered is the column width and row height, not the caption's width. Without command bars the
// icons count as 16 by 16.
CSize CTKPBarThemeFlat::DrawListItemControl(CDC* dc, CTKPControl* control, CRect rect, BOOL selected, BOOL draw,
                                            CTKPCommandBars* commandBars)
{
    const CSize iconSize =
        commandBars ? CSize(commandBars->GetCommandBarsOptions()->popupIconsSize) : CSize(16, 16);
    const int columnWidth = std::max<int>(m_nTextHeight + 4, iconSize.cx + 4);
    const int height = std::max<int>(m_nTextHeight, iconSize.cy + 6);
    const CSize size(columnWidth, height);
    if (!draw)
        return size;
    dc->FillSolidRect(rect, GetColor(41));
    FillIconColumn(dc, 0, rect.top, columnWidth + 1, height, FALSE);
    // A row without a control still gets its background and icon column, so this test has to stay
    // behind the two fills.
    if (!control)
        return size;
    const int state = selected ? 1 : 0;
    if (selected)
        DrawButtonFace(dc, rect, state, 0, TRUE, FALSE, FALSE, TRUE, TKPBAR_POPUP);
    if (CTKPImageIcon* icon =
            WantsIcon(control) && control->GetIconIdInUse() ? control->GetImage(iconSize.cx) : nullptr) {
        const CRect column(rect.left, rect.top, rect.left + columnWidth, rect.bottom);
        // Unlike DrawControlInPopup, the icon is drawn at the full icon size without keeping its
        // proportions.
        const CPoint at(column.left + (column.Width() - iconSize.cx) / 2, column.top + (column.Height() - iconSize.cy) / 2);
        DrawImage(dc, at, iconSize, icon, state, 0, TRUE, FALSE, FALSE, FALSE);
    }
    const ListItemLook look = {selected ? 45 : 44, selected ? 32 : COLOR_BTNSHADOW, selected ? 32 : COLOR_BTNFACE,
                               selected ? 45 : 46, TRUE};
    DrawListItemCaption(dc, control, rect, rect.left + columnWidth + 8, selected, look, commandBars);
    return size;
}
