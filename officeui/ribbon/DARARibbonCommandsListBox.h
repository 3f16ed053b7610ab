// An owner-drawn list of ribbon commands: each entry is a ribbon element
// (not owned), drawn with its small image and its text. It lists the
// commands of a category or of a list of command IDs and is the editing
// surface of the quick access toolbar's command list.
#pragma once

#include "officeui/ribbon/DARARibbonBaseElement.h"

class CDARARibbonBar;
class CDARARibbonCategory;

class CDARARibbonCommandsListBox : public CListBox {
public:
    // With bIncludeSeparator, the ID 0 stands for a separator the list owns.
    CDARARibbonCommandsListBox(CDARARibbonBar* pRibbonBar, BOOL bIncludeSeparator = TRUE,
                               BOOL bDrawDefaultIcon = FALSE);
    ~CDARARibbonCommandsListBox() override;
    CDARARibbonCommandsListBox(const CDARARibbonCommandsListBox&) = delete;
    CDARARibbonCommandsListBox& operator=(const CDARARibbonCommandsListBox&) = delete;

    // Every command of the category's panels (menus included), then the
    // separator entry when the list has one.
    void FillFromCategory(CDARARibbonCategory* pCategory);
    void FillFromArray(const CDARARibbonElementArray& arElements, BOOL bDeep, BOOL bIgnoreSeparators);
    // 0 is the separator; IDs with no element in the ribbon are left out.
    void FillFromIDs(const CList<UINT, UINT>& lstCommands, BOOL bDeep);
    // FALSE for a command (not a separator) that is listed already.
    BOOL AddCommand(CDARABaseRibbonElement* pCmd, BOOL bSelect = TRUE, BOOL bDeep = TRUE);
    CDARABaseRibbonElement* GetSelected() const;
    CDARABaseRibbonElement* GetCommand(int nIndex) const;
    int GetCommandIndex(UINT uiID) const;
    int GetTextOffset() const { return m_nTextOffset; }
    CDARARibbonSeparator* GetSeparator() const { return m_pSeparator; }

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;

protected:
    // Adds the element (and with bDeep its menu items); the index, or -1.
    int AddElement(CDARABaseRibbonElement* pElement, BOOL bDeep);
    void RaiseTextOffset(CDARABaseRibbonElement* pElement);
    // The parent's WM_DRAWITEM and WM_MEASUREITEM, reflected to the list.
    LRESULT OnReflectDrawItem(WPARAM wParam, LPARAM lParam);
    LRESULT OnReflectMeasureItem(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CDARARibbonBar* m_pRibbonBar;
    int m_nTextOffset = 0;
    CDARARibbonSeparator* m_pSeparator = nullptr;
    BOOL m_bDrawDefaultIcon;
};
