// A gallery whose icons are the undoable actions as lines of text; the line
// under the list says how many actions a click undoes.
#pragma once

#include "officeui/ribbon/DARARibbonGallery.h"

class CDARARibbonUndoLabel : public CDARARibbonButton {
    DECLARE_DYNCREATE(CDARARibbonUndoLabel)
public:
    explicit CDARARibbonUndoLabel(LPCTSTR lpszText = nullptr)
    {
        SetText(lpszText);
        m_szMargin = CSize(0, 0);
    }
    void OnDraw(CDC* pDC) override;
    BOOL IsTabStop() const override { return FALSE; }
};

class CDARARibbonUndoButton : public CDARARibbonPaletteButton {
    DECLARE_DYNCREATE(CDARARibbonUndoButton)
public:
    CDARARibbonUndoButton() : CDARARibbonUndoButton(0, nullptr) {}
    CDARARibbonUndoButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex = -1, int nLargeImageIndex = -1);

    // The action list: the newest action first.
    void AddUndoAction(LPCTSTR lpszLabel);
    void CleanUpUndoList();
    int GetActionCount() const { return (int)m_arActions.GetSize(); }
    // Actions the pointer covers (-1: none); what a click undoes.
    int GetActionNumber() const { return m_nActionNumber; }
    // The text of the line under the list for n covered actions.
    CString GetUndoLabelText(int nActions) const;
    CDARARibbonUndoLabel* GetUndoLabel() const;

    void CopyFrom(const CDARABaseRibbonElement& src) override;
    void OnClick(CPoint pt) override;
    void OnShowPopupMenu() override;
    CSize GetIconSize() const override { return m_sizeItem; }
    void OnDrawPaletteIcon(CDC* pDC, CRect rectIcon, int nIconIndex, CDARARibbonPaletteIcon* pIcon,
                           COLORREF clrText) override;
    // While the list is open, the pointer over action nIndex (-1: off the
    // list) covers nIndex + 1 and the line under the list says so.
    int NotifyHighlightListItem(int nIndex) override;
    // The line under the list cancels: it closes the popup.
    BOOL OnClickPaletteSubItem(CDARARibbonButton* pSubItem, CDARARibbonPanelMenuBar* pMenuBar) override;
    // Measures the lines in the bar's font when the list changed.
    void MeasureItems(CDC* pDC);

    CString m_strCancel;
    CString m_strUndoOne;
    CString m_strUndoFmt;
    int m_nActionNumber = -1;
    CStringArray m_arActions;
    CSize m_sizeItem = CSize(0, 0);
};
