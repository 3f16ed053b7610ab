// The two buttons every panel embeds: the dialog launcher in its caption and
// the default button that stands for the whole panel when it is collapsed.
#pragma once

#include "officeui/ribbon/DARARibbonButton.h"

class CDARARibbonPanelMenu;

class CDARARibbonLaunchButton : public CDARARibbonButton {
    DECLARE_DYNCREATE(CDARARibbonLaunchButton)
public:
    CDARARibbonLaunchButton() = default;
    CSize GetRegularSize(CDC* pDC) override;
    CDARARibbonPanel* GetParentPanel() const override { return m_pParentPanel; }
    void OnDraw(CDC* pDC) override;
    CRect GetKeyTipRect(CDC* pDC, BOOL bIsMenu) override;
    // A button that opens a dialog.
    BOOL SetACCData(CWnd* pParent, CDARAAccessibilityData& data) override;
    void OnClick(CPoint pt) override;

    CDARARibbonPanel* m_pParentPanel = nullptr;
};

class CDARARibbonDefaultPanelButton : public CDARARibbonButton {
    DECLARE_DYNCREATE(CDARARibbonDefaultPanelButton)
public:
    explicit CDARARibbonDefaultPanelButton(CDARARibbonPanel* pPanel = nullptr) : m_pPanel(pPanel) {}
    ~CDARARibbonDefaultPanelButton() override;
    CString GetToolTipText() const override;
    CSize GetImageSize(int nType) const override;
    void DrawImage(CDC* pDC, int nType, CRect rectImage) override;
    CDARARibbonPanel* GetParentPanel() const override { return m_pPanel; }
    void OnShowPopupMenu() override;
    BOOL CanBeAddedToQuickAccessToolBar() const override { return TRUE; }
    void CopyFrom(const CDARABaseRibbonElement& src) override;
    void OnDraw(CDC* pDC) override;
    // Not listed for the application menu's panel; else as a button.
    int AddToListBox(CListBox* pWndListBox, BOOL bDeep) override;
    // Its row where commands are listed: the label, then the look's drop-down mark.
    void OnDrawOnList(CDC* pDC, CString strText, int nTextOffset, CRect rect, BOOL bIsSelected,
                      BOOL bHighlighted) override;
    BOOL OnKey(BOOL bIsMenuKey) override;
    void OnLButtonDown(CPoint pt) override;
    BOOL IsDefaultPanelButton() const override { return TRUE; }
    void OnClick(CPoint pt) override;
    void ClosePopupMenu() override;
    // The panel as a group while it is laid out, a drop-down while collapsed.
    BOOL SetACCData(CWnd* pParent, CDARAAccessibilityData& data) override;

    HICON m_hPanelIcon = nullptr;
    // The popup that shows the panel while it is open.
    CDARARibbonPanelMenu* m_pPopup = nullptr;
    CDARARibbonPanel* m_pPanel = nullptr;
};
