// The Outlook bar's options: the pages in their order, each checked when
// shown; move up and move down reorder them, reset brings back the bar's
// first order with every page shown, OK applies the list.
#pragma once

#include "officeui/controls/DARADialog.h"
#include "officeui/controls/DARAToggleListBox.h"

#include <vector>

class CDARAOutlookWnd;

class CDARAOutlookOptionsDlg : public CDARADialog {
public:
    enum { IDD = 17004, kListId = 16923, kMoveUpId = 17025, kMoveDownId = 17026, kResetId = 16613 };

    explicit CDARAOutlookOptionsDlg(CDARAOutlookWnd& wndOutlook);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The pages in the bar's first order: the order the bar remembered, else
    // the order they were added in; a page that is gone ends the list.
    static std::vector<int> DefaultPageOrder(const CDARAOutlookWnd& wndOutlook);

    CDARAToggleListBox m_wndList;

protected:
    void Fill(const std::vector<int>& pages, BOOL bAllChecked);
    void UpdateButtons();
    void MoveSelection(int nStep);
    void OnSelChange() { UpdateButtons(); }
    void OnDblClk();
    void OnMoveUp() { MoveSelection(-1); }
    void OnMoveDown() { MoveSelection(+1); }
    void OnReset();
    DECLARE_MESSAGE_MAP()

    CDARAOutlookWnd& m_wndOutlook;
};
