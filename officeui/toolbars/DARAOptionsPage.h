// The customization sheet's options page: tooltips, personalised menus and
// large icons, process-wide and at once.
#pragma once

#include "officeui/controls/DARAPropertyPage.h"

// Works on copies taken once in the constructor, so a setting changed elsewhere while the page
// exists does not show in its boxes.
class CDARAOptionsPage : public CDARAPropertyPage {
public:
    enum {
        kTemplate = 16137,
        kUnused = 17001,
        kResetUsageData = 16657,
        kShowTooltips = 16651,
        kShowShortcutKeys = 16652,
        kLargeIcons = 16653,
        kMenuLook = 16654,
        kShowAllCommands = 16655,
        kShowAfterDelay = 16656,
        kMenusLabel = 16538,
        kMenusLine = 16539,
    };
    // The id of a string resource, not of a control; OnResetUsageData loads it as its question.
    enum { kConfirmResetUsage = 16244 };

    // With the default FALSE, OnInitDialog hides the controls for personalised menus.
    explicit CDARAOptionsPage(BOOL bIsMenuBarExist = FALSE);
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnShowTooltips();
    void OnShowShortcutKeys();
    void OnLargeIcons();
    void OnShowAllCommands();
    void OnShowAfterDelay();
    void OnResetUsageData();
    void OnMenuLook();
    void OnUnused();
    void HideAndDisable(int nID);
    DECLARE_MESSAGE_MAP()

    BOOL m_bShowTooltips = TRUE;
    BOOL m_bShowShortcutKeys = TRUE;
    BOOL m_bShowAllCommands = TRUE;
    BOOL m_bShowAllMenusDelay = FALSE;
    BOOL m_bLargeIcons = FALSE;
    // Starts as a copy of the visual manager's m_bPlainLook.
    BOOL m_bMenuLook = FALSE;
    BOOL m_bIsMenuBarExist = FALSE;
};
