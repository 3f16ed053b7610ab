// Measuring the boxes of edit and combo-box controls, which every theme does
// alike (each draws them its own way).
#include "cmdbars/bars/PaintManager.h"

#include "cmdbars/bars/CommandBar.h"
#include "cmdbars/bars/ControlComboBox.h"
#include "cmdbars/bars/ControlEdit.h"
#include "cmdbars/common/DrawScopes.h"
#include "cmdbars/common/DrawUtil.h"

#include <algorithm>

// Points the box at the control's own label and button fields, so MeasureBoxControl writes its
// results straight into the control. An edit leaves combo and buttonWidth as they were, and a null
// buttonWidth is what marks a box without a drop-down button.
BOOL TKPGetBoxControl(CTKPControl* control, TKPBOXCONTROL& box)
{
    box.control = control;
    if (auto* combo = DYNAMIC_DOWNCAST(CTKPControlComboBox, control)) {
        box.combo = combo;
        box.width = combo->m_nWidth;
        box.labelWidth = &combo->m_nLabelWidth;
        box.delayReposition = &combo->m_bDelayReposition;
        box.buttonWidth = &combo->m_nButtonWidth;
        return TRUE;
    }
    if (auto* edit = DYNAMIC_DOWNCAST(CTKPControlEdit, control)) {
        box.width = edit->m_nWidth;
        box.labelWidth = &edit->m_nLabelWidth;
        box.delayReposition = &edit->m_bDelayReposition;
        return TRUE;
    }
    return FALSE;
}

CSize CTKPBarPaintManager::MeasureBoxControl(CDC* dc, const TKPBOXCONTROL& box, int popupLabelExtra)
{
    CTKPCommandBar* bar = box.control->GetParent();
    const BOOL popup = bar && bar->GetType() == TKPBARTYPE_POPUP;
    const BOOL showLabel = box.control->IsCaptionVisible();
    CString caption = box.control->GetCaption();
    CTKPDrawUtil::StripMnemonics(caption);
    int h;
    {
        CTKPFontSelector select(dc, GetIconFont());
        h = dc->GetTextExtent(L" ", 1).cy + 1;
        if (box.buttonWidth) {
            TEXTMETRICW metrics{};
            dc->GetTextMetrics(&metrics);
            // An average character 6 pixels wide gives 2 * 6 + 4 = 16; one of 5 gives 14, which
            // the lower bound raises to 15.
            const int button = std::max(15, 2 * static_cast<int>(metrics.tmAveCharWidth) + 4);
            // Written only on a change, so that measuring the same box again doesn't ask for
            // another reposition.
            if (button != *box.buttonWidth) {
                *box.buttonWidth = button;
                *box.delayReposition = TRUE;
            }
        }
    }
    CTKPFontSelector select(dc, GetRegularFont());
    if (popup || showLabel)
        h = std::max(h, static_cast<int>(dc->GetTextExtent(L" ", 1).cy) + 1);
    const int captionWidth = dc->GetTextExtent(caption).cx;
    const int label = popup ? captionWidth + popupLabelExtra : showLabel ? captionWidth + 5 : 0;
    if (label != *box.labelWidth) {
        *box.labelWidth = label;
        *box.delayReposition = TRUE;
    }
    // In a popup the label adds to the box, on a bar it takes its room from inside it. With width
    // 100, caption 40 and extra 10, a popup gets 150; a bar stays at 100, of which 45 is label.
    return popup ? CSize(box.width + label, h + 7) : CSize(box.width, h + 7);
}
