// The calculator shown in a popup below an edit in calculator mode: "="
// writes the result into the edit and closes the popup; the popup can be
// torn off into a floating calculator.
#pragma once

#include "officeui/controls/DARACalculator.h"
#include "officeui/controls/DARAControlPopup.h"

class CDARACalculatorPopup : public CDARAControlPopup {
    DECLARE_DYNAMIC(CDARACalculatorPopup)
public:
    CDARACalculatorPopup(double dblValue, UINT uiID, CDARAEdit* pParentEdit);
    ~CDARACalculatorPopup() override;

    CDARAPopupMenuBar* GetMenuBar() override { return &m_wndCalculator; }
    CDARACalculator& GetCalculator() { return m_wndCalculator; }
    CDARAToolBar* CreateTearOffBar(CFrameWnd* pWndMain, UINT uiID, LPCTSTR lpszName) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

    CDARACalculator m_wndCalculator;
};
