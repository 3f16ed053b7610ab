// The library's push button. The controls code fills in its behaviour; the
// theme binding reads its marks and lets it draw its parent's background.
#pragma once

#include "classlib/Afx.h"

class CDARAButton : public CButton {
    DECLARE_DYNCREATE(CDARAButton)
public:
    CDARAButton() = default;

    // Draws the parent's background under the button, so that a themed
    // button with transparent edges sits on it.
    virtual void OnDrawParentBackground(CDC* /*pDC*/, CRect /*rect*/) {}

    BOOL m_bPushed = FALSE;
    BOOL m_bHighlighted = FALSE;
    BOOL m_bDefaultButton = FALSE;
};
