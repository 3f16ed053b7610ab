// The boxes of edit and combo-box controls in the default theme: an
// optional label, the box and, for a combo box, its drop button.
#include "cmdbars/bars/ThemeDefault.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/ControlComboBox.h"
#include "cmdbars/bars/ControlEdit.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/DrawUtil.h"

#include <algorithm>

// One routine for both: an edit is a combo box without the drop button.
static CSize DrawBoxControl(CTKPBarThemeDefault* theme, CDC* dc, const TKPBOXCONTROL& fields, BOOL draw)
{
    // The widths behind fields.labelWidth and fields.buttonWidth are read while drawing, so they
    // must hold their values before the first paint.
    CTKPControl* control = fields.control;
    CTKPControlComboBox* combo = fields.combo;
    CTKPCommandBar* bar = control->GetParent();
    const BOOL popup = bar && bar->GetType() == TKPBARTYPE_POPUP;
    CSize iconSize = bar ? bar->GetIconSize() : CSize(16, 16);
    // The column formula of popup items, so that a label in a popup lines up with the captions of
    // items that have no separate check column.
    const int columnWidth = std::max<int>(theme->GetTextHeight(), iconSize.cx + 4);
    if (!draw)
        return theme->MeasureBoxControl(dc, fields, columnWidth + 9);
    CRect rect = control->GetRect();
    const BOOL enabled = control->GetEnabled();
    const int selected = control->GetSelected();
    dc->SetBkMode(TRANSPARENT);
    // Starts as the whole control and gives up the label's width on the left when a label is
    // shown.
    CRect box(rect);
    if (popup || control->IsCaptionVisible()) {
        CString label = control->GetCaption();
        if (!bar || !bar->IsKeyboardCuesVisible())
            CTKPDrawUtil::StripMnemonics(label);
        CRect labelRect(popup ? rect.left + columnWidth + 4 : rect.left + 2, rect.top, rect.left + *fields.labelWidth,
                        rect.bottom);
        // Ends with this block, so the label's font does not reach the text inside the box.
        CTKPFontSelector select(dc, theme->GetRegularFont());
        dc->SetTextColor(theme->GetColor(enabled ? 18 : 17));
        theme->DrawCaptionText(dc, label, labelRect, DT_NOPREFIX, TRUE, selected, enabled);
        box.left = rect.left + *fields.labelWidth;
    }
    // A disabled box is not filled, and the bar's own background stays visible in it.
    if (enabled)
        dc->FillSolidRect(box, theme->GetColor(COLOR_WINDOW));
    if (combo) {
        // The drop button is measured from the right edge, so the text area takes up any change in
        // the control's width.
        const int dropLeft = rect.right - *fields.buttonWidth;
        {
            CTKPFontSelector select(dc, theme->GetIconFont());
            combo->DrawEditText(dc, CRect(box.left + 3, rect.top + 1, dropLeft + 1, rect.bottom - 1));
        }
        theme->DrawComboBoxButton(dc, CRect(dropLeft, rect.top, rect.right, rect.bottom), enabled, selected,
                                  combo->IsPopupOpen());
    }
    // Drawn last, so that neither the window-colour fill nor the drop button paints over the
    // frame.
    theme->DrawComboBoxFrame(dc, box, enabled, selected);
    return rect.Size();
}

CSize CTKPBarThemeDefault::DrawComboBoxControl(CDC* dc, CTKPControl* control, BOOL draw)
{
    TKPBOXCONTROL box;
    // A control that is not a box, or is a box without a combo part, yields an empty size and
    // draws nothing.
    if (!TKPGetBoxControl(control, box) || !box.combo)
        return CSize(0, 0);
    return DrawBoxControl(this, dc, box, draw);
}

CSize CTKPBarThemeDefault::DrawEditControl(CDC* dc, CTKPControl* control, BOOL draw)
{
    TKPBOXCONTROL box;
    // The reverse test: a box that has a combo part is refused here.
    if (!TKPGetBoxControl(control, box) || box.combo)
        return CSize(0, 0);
    return DrawBoxControl(this, dc, box, draw);
}
