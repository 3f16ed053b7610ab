// The menu bar while toolbars are customized: the buttons a maximised MDI
// child lends the bar keep their places at both ends, and the help box
// stays the last of the bar's own buttons.
#include "officeui/toolbars/DARAMenuBar.h"

#include "officeui/toolbars/DARAHelpComboBoxButton.h"
#include "officeui/toolbars/DARAMenuSystemButtons.h"

#include <algorithm>

int CDARAMenuBar::AdjustDropIndex(int iIndex, CRect& rectDrag) const
{
    iIndex = AdjustDropIndexForChild(iIndex, rectDrag);
    CDARAHelpComboBoxButton* help = FindHelpComboButton();
    const int helpIndex = help ? ButtonToIndex(help) : -1;
    if (iIndex < 0 || helpIndex < 0 || iIndex <= helpIndex)
        return iIndex;
    // After the help box: just before it, the mark at its left edge.
    const int half = (std::max)(rectDrag.Width() / 2, 1);
    rectDrag = CRect(help->m_rect.left - half, help->m_rect.top, help->m_rect.left + half, help->m_rect.bottom);
    return helpIndex;
}

int CDARAMenuBar::AdjustDropIndexForChild(int iIndex, CRect& rectDrag) const
{
    if (iIndex < 0 || !m_bMaximizeMode)
        return iIndex;
    if (iIndex == 0 && DYNAMIC_DOWNCAST(CDARAToolbarSystemMenuButton, GetButton(0)))
        return -1;
    int firstCaption = -1;
    for (int i = 0; i < GetCount() && firstCaption < 0; ++i)
        if (DYNAMIC_DOWNCAST(CDARAToolbarMenuButtonsButton, GetButton(i)))
            firstCaption = i;
    if (firstCaption <= 0 || iIndex <= firstCaption)
        return iIndex;
    // Among or after the caption buttons: just after the last ordinary one,
    // the mark at its right edge.
    const CRect last = GetButton(firstCaption - 1)->m_rect;
    const int half = (std::max)(rectDrag.Width() / 2, 1);
    rectDrag = CRect(last.right - half, last.top, last.right + half, last.bottom);
    return firstCaption;
}
