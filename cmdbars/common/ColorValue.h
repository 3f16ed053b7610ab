// A toolkit colour with an optional override, and the two-colour gradient
// the painters of bars, buttons, captions and panels draw with.
#pragma once

#include "classlib/Afx.h"

constexpr COLORREF TKP_COLOR_NONE = 0xFFFFFFFF;

class CTKPColorValue {
public:
    COLORREF m_clrStandard = TKP_COLOR_NONE;
    COLORREF m_clrOverride = TKP_COLOR_NONE;

    // The override when one is set, else the standard value.
    COLORREF GetEffective() const { return m_clrOverride != TKP_COLOR_NONE ? m_clrOverride : m_clrStandard; }
    operator COLORREF() const { return GetEffective(); }
};

class CTKPGradientColor {
public:
    CTKPColorValue m_clrFirst;
    CTKPColorValue m_clrSecond;
    // Where the two halves meet; anything but 0.5 is drawn as two halves.
    float m_fFactor = 0.5f;

    void SetStandardValue(COLORREF color)
    {
        SetStandardValue(color, color, 0.5f);
    }
    void SetStandardValue(COLORREF first, COLORREF second, float factor = 0.5f)
    {
        m_clrFirst.m_clrStandard = first;
        m_clrSecond.m_clrStandard = second;
        m_fFactor = factor;
    }
    // Takes the other gradient's effective colours and factor.
    void SetStandardValue(const CTKPGradientColor& other)
    {
        SetStandardValue(other.m_clrFirst.GetEffective(), other.m_clrSecond.GetEffective(), other.m_fFactor);
    }
};
