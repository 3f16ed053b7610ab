// The process-wide record of the system facts the toolkit's controls and the
// programs' windows share: the user-interface fonts (from the system menu and
// status fonts), the button face colour, the small-icon size and the two
// splitter cursors. Built once, on first use.
#pragma once

#include "classlib/Afx.h"

// Cursor resources of the column and row splitters.
constexpr UINT TKP_IDC_SPLITH = 9970;
constexpr UINT TKP_IDC_SPLITV = 9971;

class CTKGlobalData {
public:
    virtual ~CTKGlobalData() = default;
    static CTKGlobalData& Get();

    COLORREF clrFace = 0;
    HCURSOR hcurSplitH = nullptr;
    HCURSOR hcurSplitV = nullptr;
    int cxSmIcon = 0;
    int cySmIcon = 0;
    CFont font;
    CFont fontBold;
    CFont fontStatus;
    // The bold font under the name other parts of the system use.
    CFont& m_fontBold = fontBold;

protected:
    CTKGlobalData();
    void CreateFonts();
};
