// The floating list of hidden columns: a column dragged onto it is hidden,
// one dragged from it onto the header is shown again.
#pragma once

#include "classlib/Afx.h"

class CDARAGridCtrl;
class CDARAGridColumnList;

// The chooser's list: one owner-drawn entry per hidden column (its index as
// the item data); a press on an entry starts dragging that column.
class CDARAGridColumnChooserList : public CListBox {
public:
    CDARAGridColumnChooserList(CDARAGridColumnList& columns, CDARAGridCtrl* pGrid)
        : m_columns(columns), m_pGrid(pGrid)
    {
    }
    // Refills the entries; an empty list hides itself.
    void Fill();
    BOOL m_bEmpty = TRUE;

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    int TextHeight();
    DECLARE_MESSAGE_MAP()

    CDARAGridColumnList& m_columns;
    CDARAGridCtrl* m_pGrid;
};

class CDARAGridColumnChooser : public CMiniFrameWnd {
public:
    explicit CDARAGridColumnChooser(CDARAGridCtrl* pGrid);

    BOOL Create(const CRect& rect, CWnd* pParent);
    // Refills the list with the hidden columns (caption, column index).
    void UpdateList();
    CDARAGridColumnChooserList& GetList() { return m_list; }
    // Column of a list entry under a screen point, -1 when none.
    int ColumnAt(CPoint ptScreen);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void PostNcDestroy() override;
    void OnSize(UINT nType, int cx, int cy);
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    void OnClose();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()

    CDARAGridCtrl* m_pGrid;
    CDARAGridColumnChooserList m_list;
    friend class CDARAGridCtrl;
};
