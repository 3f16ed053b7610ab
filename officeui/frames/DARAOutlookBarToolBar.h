// The 2003 look's page toolbar of the Outlook window, and its customize
// button: the pages that do not fit, then show more or fewer page buttons
// and the options.
#pragma once

#include "officeui/toolbars/DARAToolBar.h"

class CDARAOutlookCustomizeButton : public CDARACustomizeButton {
    DECLARE_SERIAL(CDARAOutlookCustomizeButton)
public:
    CDARAOutlookCustomizeButton() = default;
    // The hidden pages (without a customize command of its own), then the
    // window's three commands.
    void BuildHiddenMenu(CObList& items) override;
};

class CDARAOutlookBarToolBar : public CDARAToolBar {
    DECLARE_SERIAL(CDARAOutlookBarToolBar)
public:
    CDARAOutlookBarToolBar() = default;
    CDARACustomizeButton* NewCustomizeButton(UINT uiCustomizeCmd, const CString& strText) override;
    // Laid out from the right edge: the customize button there, the page
    // buttons to its left in list order, each overlapping its neighbour by
    // 2 pixels; the first pages, as many as do not fit, go to its menu.
    void AdjustLocations() override;
    // (image width + 10, image height + 14), images 16 x 16 unless the bar has
    // images of its own.
    CSize GetPageButtonSize() const;
    // At least the customize glyph + 10 wide.
    int GetCustomizeWidth() const;
};
