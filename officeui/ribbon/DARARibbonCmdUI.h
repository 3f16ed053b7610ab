// Command-UI updates through ribbon elements: the frame's update handlers
// enable and check the element (and every copy the command is shown as).
#pragma once

#include "classlib/Afx.h"

class CDARABaseRibbonElement;

class CDARARibbonCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetRadio(BOOL bOn = TRUE) override;
    void SetText(LPCWSTR lpszText) override;

    CDARABaseRibbonElement* m_pUpdated = nullptr;

private:
    // Marks the updated element's rectangle for painting in the window that
    // shows it; it is painted with the window's next WM_PAINT.
    void InvalidateUpdated() const;
};
