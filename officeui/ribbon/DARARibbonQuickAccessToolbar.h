// The quick access toolbar: copies of ribbon commands and separators, always
// followed by its customise button; and the registry form of its command list.
#pragma once

#include "officeui/ribbon/DARARibbonButton.h"
#include "officeui/ribbon/DARARibbonButtonsGroup.h"

#include <vector>

class CDARARibbonQATDefaultState {
public:
    void AddCommand(UINT uiCmd, BOOL bIsVisible = TRUE)
    {
        m_arCommands.Add(uiCmd);
        m_arVisibleState.Add(bIsVisible);
    }
    void RemoveAll()
    {
        m_arCommands.RemoveAll();
        m_arVisibleState.RemoveAll();
    }
    void CopyFrom(const CDARARibbonQATDefaultState& src);

    CArray<UINT, UINT> m_arCommands;
    CArray<BOOL, BOOL> m_arVisibleState;
};

class CDARARibbonQuickAccessCustomizeButton : public CDARARibbonButton {
    DECLARE_DYNCREATE(CDARARibbonQuickAccessCustomizeButton)
public:
    CDARARibbonQuickAccessCustomizeButton();
    CSize GetImageSize(int nType) const override;
    CSize GetCompactSize(CDC* pDC) override;
    BOOL HasMenu() const override { return TRUE; }
    void OnDraw(CDC* pDC) override;
    void CopyFrom(const CDARABaseRibbonElement& src) override;
    CString GetToolTipText() const override;
    CRect GetKeyTipRect(CDC* pDC, BOOL bIsMenu) override;
    void OnLButtonDown(CPoint pt) override;
    void OnShowPopupMenu() override { OnLButtonDown(m_rect.TopLeft()); }
    // Its key tip presses it.
    BOOL OnKey(BOOL bIsMenuKey) override;

    CDARARibbonElementArray m_lstInvisibleButtons;
    CString m_strMoreCommandsTip;
};

class CDARARibbonQuickAccessToolbar : public CDARARibbonButtonsGroup {
    DECLARE_DYNCREATE(CDARARibbonQuickAccessToolbar)
public:
    CDARARibbonQuickAccessToolbar() = default;

    BOOL IsQAT() const override { return TRUE; }
    CSize GetRegularSize(CDC* pDC) override;
    void OnAfterChangeRect(CDC* pDC) override;

    void SetCommands(CDARARibbonBar* pRibbonBar, const CList<UINT, UINT>& lstCommands, LPCTSTR lpszToolTip);
    void SetCommands(const CList<UINT, UINT>& lstCommands);
    void ReplaceCommands(CDARARibbonBar* pRibbonBar, const CList<UINT, UINT>& lstCommands,
                         CDARARibbonQuickAccessCustomizeButton* pCustButton);
    void GetCommands(CList<UINT, UINT>& lstCommands) const;
    void GetDefaultCommands(CList<UINT, UINT>& lstCommands) const;
    void Add(CDARABaseRibbonElement* pElem);
    void Remove(CDARABaseRibbonElement* pElem);
    int GetActualWidth() const;
    void RebuildKeys();
    void RebuildHiddenList();
    CDARARibbonQuickAccessCustomizeButton* GetCustomizeButton() const;

    // The key tip of the n-th command (0-based): 1..9, 09..01, 0a..0z, then none.
    static CString KeyOfPosition(int nIndex);

    CDARARibbonQATDefaultState m_DefaultState;
    CRect m_rectCommands;
};

// The stored command list: a count in the archive encoding (16 bits, or
// 0xFFFF and 32 bits), then each ID as 32 bits, little-endian.
std::vector<BYTE> DARAEncodeRibbonCommands(const CList<UINT, UINT>& lstCommands);
// FALSE, with the list empty, for data that does not hold such a list.
BOOL DARADecodeRibbonCommands(const BYTE* pData, UINT nBytes, CList<UINT, UINT>& lstCommands);
