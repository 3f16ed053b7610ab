// The tab window that stands for a property sheet's tab row in the
// overlapping-tabs look (and the tab look in the visual manager's style):
// a tab per page; activating a tab activates its page on the tab window's
// page area.
#pragma once

#include "officeui/controls/DARATabWnd.h"

class CPropertySheet;

class CDARAPropSheetTab : public CDARATabWnd {
    DECLARE_DYNAMIC(CDARAPropSheetTab)
public:
    explicit CDARAPropSheetTab(CPropertySheet* pSheet) : m_pParent(pSheet)
    {
        // The sheet shows and places its pages; the tabs only follow.
        m_bResizeWindows = FALSE;
    }

    // The looks draw it as a control of a dialog.
    BOOL IsDialogControl() const override { return TRUE; }
    // FALSE when the page refuses to be left for the tab's page.
    BOOL SetActiveTab(int iTab) override;
    // The sheet activated a page: its tab follows, without asking the sheet again.
    void ShowPageTab(int iTab);
    // The active page lies on the tab window's page area.
    void PlaceActivePage();

    CPropertySheet* m_pParent;
};
