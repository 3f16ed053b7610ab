// A scroll button of the Outlook window: a button whose background and
// border are drawn as the page buttons beside it are.
#pragma once

#include "officeui/controls/DARAButton.h"

class CDARAOutlookScrollButton : public CDARAButton {
protected:
    void OnFillBackground(CDC* pDC, const CRect& rectClient) override;
    void OnDrawBorder(CDC* pDC, CRect& rectClient, UINT uiState) override;
};
