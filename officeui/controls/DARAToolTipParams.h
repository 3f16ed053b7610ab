// How the library's tooltips look: thirteen 32-bit fields, filled by the
// visual manager's tooltip query in this order. A colour of -1 is "not set":
// the readers below give the default that stands for it.
#pragma once

#include "classlib/Afx.h"

class CDARAToolTipParams {
public:
    BOOL m_bBalloonTooltip = FALSE;
    BOOL m_bDrawIcon = TRUE;
    BOOL m_bDrawDescription = TRUE;
    int m_nMaxDescrWidth = 200;
    BOOL m_bRoundedCorners = FALSE;
    BOOL m_bBoldLabel = TRUE;
    COLORREF m_clrFill = (COLORREF)-1;
    COLORREF m_clrFillGradient = (COLORREF)-1;
    int m_nGradientAngle = -1;
    COLORREF m_clrText = (COLORREF)-1;
    COLORREF m_clrBorder = (COLORREF)-1;
    BOOL m_bDrawSeparator = FALSE;
    BOOL m_bFromVisualManager = FALSE;

    // Refills the record from the current visual manager; FALSE leaves it as it was.
    BOOL LoadFromVisualManager(UINT nType = (UINT)-1);

    int GetGradientAngle() const { return m_nGradientAngle == -1 ? 90 : m_nGradientAngle; }
    COLORREF GetTextColor() const { return m_clrText == (COLORREF)-1 ? ::GetSysColor(COLOR_INFOTEXT) : m_clrText; }
    COLORREF GetBorderColor() const
    {
        return m_clrBorder == (COLORREF)-1 ? ::GetSysColor(COLOR_INFOTEXT) : m_clrBorder;
    }
};

// The visual manager writes the record as an array of 32-bit values.
static_assert(sizeof(CDARAToolTipParams) == 13 * sizeof(DWORD), "tooltip record is thirteen 32-bit fields");
