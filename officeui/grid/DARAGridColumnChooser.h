// The floating list of hidden columns: a column dragged onto it is hidden,
// one dragged from it onto the header is shown again.
#pragma once

#include "classlib/Afx.h"

class CDARAGridCtrl;

class CDARAGridColumnChooser : public CWnd {
public:
    explicit CDARAGridColumnChooser(CDARAGridCtrl* pGrid) : m_pGrid(pGrid) {}

    BOOL Create(const CRect& rect, CWnd* pParent);
    // Refills the list with the hidden columns (caption, column index).
    void UpdateList();
    CListBox& GetList() { return m_list; }
    // Column of a list entry under a screen point, -1 when none.
    int ColumnAt(CPoint ptScreen);

protected:
    void PostNcDestroy() override;
    void OnSize(UINT nType, int cx, int cy);
    void OnClose();
    void OnParentNotify(UINT message, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CDARAGridCtrl* m_pGrid;
    CListBox m_list;
    friend class CDARAGridCtrl;
};
