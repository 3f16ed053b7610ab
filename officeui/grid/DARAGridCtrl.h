// The library's grid control. The grid code fills in its behaviour; the
// foundation needs its run-time class and the values the looks read.
#pragma once

#include "officeui/controls/DARAWnd.h"

class CDARAGridItem;

class CDARAGridCtrl : public CDARAWnd {
    DECLARE_DYNCREATE(CDARAGridCtrl)
public:
    CDARAGridCtrl() = default;

    // Draws in bar colours (else button colours).
    virtual BOOL IsBarColors() const { return m_bBarColors; }
    virtual BOOL IsGrayGroups() const { return m_bGrayGroups; }
    virtual BOOL IsFocused() const { return m_bFocused; }
    virtual COLORREF GetEvenRowColor() const { return m_clrEvenRow; }
    virtual COLORREF GetSelectionColor() const { return m_clrSelection; }

    // An item's value was changed by an edit.
    virtual void OnItemChanged(CDARAGridItem* /*pItem*/, int /*nRow*/, int /*nColumn*/) {}
    // Whether items may store edited values (withdrawn while an edit ends
    // without keeping its text).
    BOOL m_bCanUpdateItems = TRUE;

    BOOL m_bBarColors = FALSE;
    BOOL m_bGrayGroups = FALSE;
    BOOL m_bFocused = FALSE;
    COLORREF m_clrEvenRow = (COLORREF)-1;
    COLORREF m_clrSelection = RGB(255, 255, 255);
};
