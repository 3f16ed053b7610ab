// The command list of the toolbar customization page: an owner-drawn list
// box whose rows are toolbar buttons (the page owns them; each row's item
// data points at one) drawn as command-list rows, from which the user drags
// a command onto a toolbar or menu.
#pragma once

#include "classlib/Afx.h"

class COleDropSource;

class CDARACommandDragList : public CListBox {
public:
    CDARACommandDragList() = default;
    ~CDARACommandDragList() override;

    int GetRowHeight() const { return m_iRowHeight; }
    // As tall as the library's text or the menu images with a margin.
    static int RowHeight();

    // Another drag source for the list's drags; null (the default) drags
    // with the toolbar layer's own source, as the toolbars themselves do.
    static COleDropSource* s_pDropSource;

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;

protected:
    void PreSubclassWindow() override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnLButtonDown(UINT nFlags, CPoint point);
    BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    void RaiseRowHeight();

    int m_iRowHeight = 0;
};
