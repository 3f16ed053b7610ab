// The boxes of edit and combo-box controls in the flat looks (the gradient
// looks draw them so too): a flat box framed in the highlight colours when
// hot, the label in the bar's text colours.
#include "cmdbars/bars/ThemeFlat.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/ControlComboBox.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/DrawUtil.h"

namespace {

// A one-pixel frame in a colour of the theme.
void Frame(CTKPBarPaintManager* theme, CDC* dc, const CRect& rect, int index)
{
    // The same colour for the light and the dark sides turns the 3D rectangle into a flat frame.
    dc->Draw3dRect(rect, theme->GetColor(index), theme->GetColor(index));
}

}  // namespace

// Both box controls call this before painting the box, since the returned rectangle is the area
// left for it. A control from 0 to 150 with a label width of 50 leaves 50 to 150.
CRect CTKPBarThemeFlat::DrawBoxLabel(CDC* dc, const TKPBOXCONTROL& box)
{
    CTKPControl* control = box.control;
    CTKPCommandBar* bar = control->GetParent();
    const BOOL popup = bar && bar->GetType() == TKPBARTYPE_POPUP;
    const BOOL enabled = control->GetEnabled();
    const int selected = control->GetSelected();
    CRect rect = control->GetRect();
    // On a toolbar a hidden caption gives the whole rectangle to the box. In a popup the label is
    // drawn without asking for caption visibility, as it is the item's text.
    if (!popup && !control->IsCaptionVisible())
        return rect;
    int color;
    if (popup) {
        if (selected)
            DrawButtonFace(dc, rect, selected, 0, enabled, FALSE, FALSE, TRUE, TKPBAR_POPUP);
        color = !enabled ? 35 : selected ? 45 : 44;
    } else {
        color = enabled ? 46 : 60;
    }
    CString label = control->GetCaption();
    UINT format = DT_SINGLELINE | DT_VCENTER;
    // Without a bar the keyboard cues count as hidden, whereas DrawControlInPopup takes them as
    // shown.
    if (!bar || !bar->IsKeyboardCuesVisible()) {
        CTKPDrawUtil::StripMnemonics(label);
        format |= DT_NOPREFIX;
    }
    CRect labelRect(popup ? rect.left + GetIconColumnWidth(bar) + 7 : rect.left + 2, rect.top,
                    rect.left + *box.labelWidth, rect.bottom);
    // The callers have the icon font selected; this selection is for the label alone.
    CTKPFontSelector select(dc, GetRegularFont());
    dc->SetTextColor(GetColor(color));
    dc->DrawText(label, labelRect, format);
    rect.left += *box.labelWidth;
    return rect;
}

// Answers an empty size for a control that is no box or is a combo box. Measuring leaves the work
// to MeasureBoxControl, with the icon column and 12 more passed as the label's extra room. Drawing
// answers the size of the whole control, label included.
CSize CTKPBarThemeFlat::DrawEditControl(CDC* dc, CTKPControl* control, BOOL draw)
{
    TKPBOXCONTROL box;
    if (!TKPGetBoxControl(control, box) || box.combo)
        return CSize(0, 0);
    CTKPCommandBar* bar = control->GetParent();
    if (!draw)
        return MeasureBoxControl(dc, box, GetIconColumnWidth(bar) + 12);
    CTKPFontSelector select(dc, GetIconFont());
    dc->SetBkMode(TRANSPARENT);
    const CRect area = DrawBoxLabel(dc, box);
    const BOOL popup = bar && bar->GetType() == TKPBARTYPE_POPUP;
    const int selected = control->GetSelected();
    if (control->GetEnabled()) {
        CRect inside(area);
        // The fill stays one pixel inside the area. On a toolbar an edit box that is not hot gets
        // no frame, so that outer pixel keeps showing the bar.
        inside.DeflateRect(1, 1);
        dc->FillSolidRect(inside, GetColor(COLOR_WINDOW));
        if (selected)
            DrawRectangle(dc, area, 32, COLOR_WINDOW);
        else if (popup)
            Frame(this, dc, area, 53);
    } else {
        // A disabled box starts one pixel further right than an enabled one, and its frame takes
        // the highlight colour just for selected state 2.
        DrawRectangle(dc, CRect(area.left + 1, area.top, area.right, area.bottom), selected == 2 ? 32 : 40, 15);
    }
    return control->GetRect().Size();
}

// Paints in layers: label, window background, frames, drop button, then text and arrow. The text
// and arrow must come last, or the fills would cover them.
CSize CTKPBarThemeFlat::DrawComboBoxControl(CDC* dc, CTKPControl* control, BOOL draw)
{
    TKPBOXCONTROL box;
    if (!TKPGetBoxControl(control, box) || !box.combo)
        return CSize(0, 0);
    CTKPCommandBar* bar = control->GetParent();
    if (!draw)
        return MeasureBoxControl(dc, box, GetIconColumnWidth(bar) + 12);
    CTKPFontSelector select(dc, GetIconFont());
    dc->SetBkMode(TRANSPARENT);
    const CRect area = DrawBoxLabel(dc, box);
    const BOOL popup = bar && bar->GetType() == TKPBARTYPE_POPUP;
    const BOOL enabled = control->GetEnabled();
    const int selected = control->GetSelected();
    const BOOL dropped = box.combo->IsPopupOpen();
    const CRect rect = control->GetRect();
    const int dropLeft = rect.right - *box.buttonWidth;
    CRect drop(dropLeft, rect.top, rect.right, rect.bottom);
    if (enabled) {
        dc->FillSolidRect(CRect(area.left + 1, area.top + 1, dropLeft + 1, area.bottom - 1), GetColor(COLOR_WINDOW));
        if (!selected) {
            // Each path shrinks the drop button by one pixel before the arrow is placed, so the
            // arrow sits in the same spot in all states. The hot path does it after drawing,
            // because its button box uses the full rectangle.
            drop.DeflateRect(1, 1);
            if (popup) {
                Frame(this, dc, area, 53);
                DrawRectangle(dc, drop, COLOR_WINDOW, 53);
            } else {
                Frame(this, dc, drop, COLOR_WINDOW);
            }
        } else {
            DrawRectangle(dc, area, 32, COLOR_WINDOW);
            // Drawn after the box so that the button's frame and face cover the right end of the
            // box. An open list changes the face from colour 31 to 33.
            DrawRectangle(dc, drop, 32, dropped ? 33 : 31);
            drop.DeflateRect(1, 1);
        }
    } else {
        DrawRectangle(dc, CRect(area.left + 1, area.top, area.right, area.bottom), selected == 2 ? 32 : 40, 15);
        drop.DeflateRect(1, 1);
    }
    box.combo->DrawEditText(dc, CRect(area.left + 3, rect.top + 1, dropLeft, rect.bottom - 1));
    // The order of the tests matters: disabled wins over open, and open wins over hot.
    const int arrow = !enabled ? 40 : dropped ? 47 : selected ? 45 : 46;
    DrawDropDownArrow(dc, drop.left, drop.top, drop.right, drop.bottom, GetColor(arrow));
    return rect.Size();
}
