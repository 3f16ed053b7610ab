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
};
