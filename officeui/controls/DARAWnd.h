// Base of the library's control windows: the look marks that the registered
// messages "VUZU_ONSETCONTROLVMMODE" and "VUZU_ONSETCONTROLAERO" set.
#pragma once

#include "classlib/Afx.h"

class CDARAWnd : public CWnd {
    DECLARE_DYNCREATE(CDARAWnd)
public:
    CDARAWnd() = default;

    BOOL m_bVisualManagerStyle = FALSE;
    BOOL m_bOnGlass = FALSE;
};
