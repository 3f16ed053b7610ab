// The entries of the customization sheet's command list: an icon column,
// the caption and, for popups, boxes and drop-downs, a hint of their kind.
#include "cmdbars/bars/PaintManager.h"
#include "cmdbars/bars/ThemeDefault.h"

#include "cmdbars/bars/CommandBars.h"
#include "cmdbars/bars/CommandBarsOptions.h"
#include "cmdbars/bars/Control.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/DrawUtil.h"
#include "cmdbars/common/ImageIcon.h"

#include <algorithm>

// Measuring returns the icon column's width and the row height, not the caption's width. A null
// control gets the background alone.
CSize CTKPBarThemeDefault::DrawListItemControl(CDC* dc, CTKPControl* control, CRect rect, BOOL selected, BOOL draw,
                                               CTKPCommandBars* commandBars)
{
    CSize iconSize = commandBars ? CSize(commandBars->GetCommandBarsOptions()->popupIconsSize) : CSize(16, 16);
    // An icon of 16 needs 20 with its margins, so a text height of 17 gives a column of 20, and a
    // text height of 24 gives 24.
    const int columnWidth = std::max<int>(m_nTextHeight, iconSize.cx + 4);
    const int height = std::max<int>(m_nTextHeight, iconSize.cy + 4);
    const CSize size(columnWidth, height);
    if (!draw)
        return size;
    dc->FillSolidRect(rect, GetColor(COLOR_BTNFACE));
    if (!control)
        return size;
    // Without an icon the highlight covers the row from its left edge; with one it starts beyond
    // the column, so as not to paint over the button face there.
    int highlightLeft = rect.left + 1;
    CTKPImageIcon* icon = WantsIcon(control) && control->GetIconIdInUse() ? control->GetImage(iconSize.cx) : nullptr;
    if (icon) {
        CRect column(rect.left, rect.top, rect.left + columnWidth, rect.bottom);
        DrawButtonFace(dc, column, selected ? 1 : 0, 0, TRUE, FALSE, FALSE, TRUE, TKPBAR_POPUP);
        CPoint at(column.left + (column.Width() - iconSize.cx) / 2, column.top + (column.Height() - iconSize.cy) / 2);
        DrawImage(dc, at, iconSize, icon, selected ? 1 : 0, 0, TRUE, FALSE, FALSE, FALSE);
        highlightLeft = column.right + 1;
    }
    if (selected)
        DrawRectangle(dc, CRect(highlightLeft, rect.top, rect.right - 1, rect.bottom), COLOR_HIGHLIGHT,
                      COLOR_HIGHLIGHT);
    // The entries are system colour indexes, not colours; DrawListItemCaption looks them up when
    // it draws.
    const ListItemLook look = {selected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT,
                               selected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT, selected ? COLOR_HIGHLIGHT : COLOR_BTNFACE,
                               COLOR_BTNTEXT, FALSE};
    // The text starts after the icon column even when there is no icon, which keeps the captions
    // of the list in line.
    DrawListItemCaption(dc, control, rect, rect.left + columnWidth + 4, selected, look, commandBars);
    return size;
}

// Holds what the themes' list entries share; a theme varies it through the look and textLeft. The
// text colour and the transparent background mode stay set in the dc afterwards.
void CTKPBarPaintManager::DrawListItemCaption(CDC* dc, CTKPControl* control, const CRect& rect, int textLeft,
                                              BOOL selected, const ListItemLook& look, CTKPCommandBars* commandBars)
{
    const COLORREF textColor = GetColor(look.textColor);
    dc->SetTextColor(textColor);
    dc->SetBkMode(TRANSPARENT);
    CString caption = control->GetDisplayCaption();
    CTKPDrawUtil::StripMnemonics(caption);
    // Mnemonics have to be gone before this step, since the prepared caption is what gets measured
    // and drawn.
    if (commandBars && commandBars->IsLayoutRTL())
        PrepareCaption(caption);
    CTKPFontSelector select(dc, GetRegularFont());
    CRect text(textLeft, rect.top, rect.right, rect.bottom);
    dc->DrawText(caption, text, DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    const int mid = (rect.top + rect.bottom) / 2;
    const int type = control->GetType();
    // Relies on the order of the type constants: a type placed between these two gets the arrow as
    // well.
    if (type >= TKPCONTROL_POPUP && type <= TKPCONTROL_SPLITBUTTONPOPUP) {
        DrawTriangle(dc, CPoint(rect.right - 7, mid), CPoint(rect.right - 12, mid - 5), CPoint(rect.right - 12, mid + 5),
                     textColor);
        if (type == TKPCONTROL_SPLITBUTTONPOPUP)
            DrawLine(dc, rect.right - 20, rect.top + 1, rect.right - 20, rect.bottom - 1, look.splitColor);
    } else if (type == TKPCONTROL_COMBOBOX || type == TKPCONTROL_EDIT) {
        // DT_CALCRECT draws nothing and shrinks the rectangle to the caption. In a row ending at
        // 100, a caption ending at 70 starts the box at 75; one ending at 98 would start it at
        // 103, and the limit makes the box empty instead.
        CRect measured(text);
        dc->DrawText(caption, measured, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
        const CRect box(std::min<int>(measured.right + 5, rect.right), rect.top + 1, rect.right, rect.bottom - 1);
        DrawRectangle(dc, box, look.boxColor, COLOR_WINDOW);
        if (type == TKPCONTROL_COMBOBOX) {
            const int lineHeight = dc->GetTextExtent(L" ", 1).cy + 2;
            // The drop-down part is as wide as a text line plus 2 pixels, so it grows with the
            // font and not with the row.
            CRect drop(box.right - lineHeight, box.top, box.right, box.bottom);
            // A selected entry gets a raised button or a flat highlighted frame, as the look says.
            // An unselected one gets a plain fill, inset by 2 so that the box's border stays.
            if (selected && look.raisedDrop) {
                DrawButtonFace(dc, drop, 1, 0, TRUE, FALSE, FALSE, TRUE, TKPBAR_POPUP);
            } else if (selected) {
                DrawRectangle(dc, drop, COLOR_HIGHLIGHT, COLOR_BTNFACE);
            } else {
                CRect fill(drop);
                fill.DeflateRect(2, 2);
                dc->FillSolidRect(fill, GetColor(COLOR_BTNFACE));
            }
            drop.DeflateRect(1, 1);
            DrawDropDownArrow(dc, drop.left, drop.top, drop.right, drop.bottom, GetColor(look.arrowColor));
        }
    }
}
