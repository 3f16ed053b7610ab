// A check list box whose items can have their check box locked: the user
// cannot toggle a locked item (mouse or space bar) and hears a beep instead.
#pragma once

#include "classlib/Afx.h"

class CDARAToggleListBox : public CCheckListBox {
    DECLARE_DYNAMIC(CDARAToggleListBox)
public:
    CDARAToggleListBox() = default;
    ~CDARAToggleListBox() override;

    // An index outside the list changes nothing.
    void EnableCheck(int nIndex, BOOL bEnable);
    // FALSE for an index outside the list.
    BOOL IsCheckEnabled(int nIndex) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Whether the point lies on the check box of a locked item.
    BOOL OnLockedCheckBox(CPoint point);
    void InsertFlag(int nIndex);

    // One flag per item, parallel to the items: 1 may be toggled, 0 locked.
    CDWordArray m_arCheckData;
};
