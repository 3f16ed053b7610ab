// A document view whose client area is one grid: it makes the grid through
// a factory a derived view replaces, keeps it sized and focused, and hands
// the view's print steps to the grid.
#pragma once

#include "classlib/View.h"

class CDARAGridCtrl;

class CDARAGridView : public CView {
    DECLARE_DYNCREATE(CDARAGridView)
public:
    CDARAGridView() = default;
    ~CDARAGridView() override;

    CDARAGridCtrl* GetGridCtrl() const { return m_pGridCtrl; }
    virtual CDARAGridCtrl* CreateGrid();

    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CDARAGridCtrl* m_pGridCtrl = nullptr;
};
