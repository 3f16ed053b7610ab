// The boxes of edit and combo-box controls in the default theme: an
// optional label, the box and, for a combo box, its drop button.
#include "cmdbars/bars/ThemeDefault.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/ControlComboBox.h"
#include "cmdbars/bars/ControlEdit.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/DrawUtil.h"

#include <algorithm>

namespace {

// What measuring reads and sets on either control.
struct BoxFields {
    int width;
    int& labelWidth;
    BOOL& delayReposition;
    int* buttonWidth;  // null for an edit
};

}  // namespace

// One routine for both: an edit is a combo box without the drop button.
static CSize DrawBoxControl(CTKPBarThemeDefault* theme, CDC* dc, CTKPControl* control, BOOL draw, BoxFields fields,
                            CTKPControlComboBox* combo)
{
    CTKPCommandBar* bar = control->GetParent();
    const BOOL popup = bar && bar->GetType() == TKPBARTYPE_POPUP;
    const BOOL showLabel = control->IsCaptionVisible();
    CSize iconSize = bar ? bar->GetIconSize() : CSize(16, 16);
    const int columnWidth = std::max<int>(theme->GetTextHeight(), iconSize.cx + 4);
    CString caption = control->GetCaption();
    CTKPDrawUtil::StripMnemonics(caption);
    if (!draw) {
        int h;
        {
            CTKPFontSelector select(dc, theme->GetIconFont());
            h = dc->GetTextExtent(L" ", 1).cy + 1;
            if (fields.buttonWidth) {
                TEXTMETRICW metrics{};
                dc->GetTextMetrics(&metrics);
                int button = std::max(15, 2 * static_cast<int>(metrics.tmAveCharWidth) + 4);
                if (button != *fields.buttonWidth) {
                    *fields.buttonWidth = button;
                    fields.delayReposition = TRUE;
                }
            }
        }
        CTKPFontSelector select(dc, theme->GetRegularFont());
        if (popup || showLabel)
            h = std::max(h, static_cast<int>(dc->GetTextExtent(L" ", 1).cy) + 1);
        const int captionWidth = dc->GetTextExtent(caption).cx;
        int label = popup ? captionWidth + columnWidth + 9 : showLabel ? captionWidth + 5 : 0;
        if (label != fields.labelWidth) {
            fields.labelWidth = label;
            fields.delayReposition = TRUE;
        }
        return popup ? CSize(fields.width + label, h + 7) : CSize(fields.width, h + 7);
    }
    CRect rect = control->GetRect();
    const BOOL enabled = control->GetEnabled();
    const int selected = control->GetSelected();
    dc->SetBkMode(TRANSPARENT);
    CRect box(rect);
    if (popup || showLabel) {
        CString label = control->GetCaption();
        if (!bar || !bar->IsKeyboardCuesVisible())
            CTKPDrawUtil::StripMnemonics(label);
        CRect labelRect(popup ? rect.left + columnWidth + 4 : rect.left + 2, rect.top, rect.left + fields.labelWidth,
                        rect.bottom);
        CTKPFontSelector select(dc, theme->GetRegularFont());
        dc->SetTextColor(theme->GetColor(enabled ? 18 : 17));
        theme->DrawCaptionText(dc, label, labelRect, DT_NOPREFIX, TRUE, selected, enabled);
        box.left = rect.left + fields.labelWidth;
    }
    if (enabled)
        dc->FillSolidRect(box, theme->GetColor(COLOR_WINDOW));
    if (combo) {
        const int dropLeft = rect.right - *fields.buttonWidth;
        {
            CTKPFontSelector select(dc, theme->GetIconFont());
            combo->DrawEditText(dc, CRect(box.left + 3, rect.top + 1, dropLeft + 1, rect.bottom - 1));
        }
        theme->DrawComboBoxButton(dc, CRect(dropLeft, rect.top, rect.right, rect.bottom), enabled, selected,
                                  combo->IsPopupOpen());
    }
    theme->DrawComboBoxFrame(dc, box, enabled, selected);
    return rect.Size();
}

CSize CTKPBarThemeDefault::DrawComboBoxControl(CDC* dc, CTKPControl* control, BOOL draw)
{
    auto* combo = DYNAMIC_DOWNCAST(CTKPControlComboBox, control);
    if (!combo)
        return CSize(0, 0);
    return DrawBoxControl(this, dc, control, draw,
                          BoxFields{combo->m_nWidth, combo->m_nLabelWidth, combo->m_bDelayReposition,
                                    &combo->m_nButtonWidth},
                          combo);
}

CSize CTKPBarThemeDefault::DrawEditControl(CDC* dc, CTKPControl* control, BOOL draw)
{
    auto* edit = DYNAMIC_DOWNCAST(CTKPControlEdit, control);
    if (!edit)
        return CSize(0, 0);
    return DrawBoxControl(this, dc, control, draw,
                          BoxFields{edit->m_nWidth, edit->m_nLabelWidth, edit->m_bDelayReposition, nullptr}, nullptr);
}
