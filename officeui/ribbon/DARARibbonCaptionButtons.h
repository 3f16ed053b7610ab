// The small elements the ribbon bar keeps for itself: the caption's system
// buttons (also those of a maximised MDI child in the tab row), the coloured
// caption over a context's tabs, and the application button.
#pragma once

#include "officeui/foundation/DARAImageStrip.h"
#include "officeui/ribbon/DARARibbonButton.h"

// A close button is disabled when the window's system menu lacks SC_CLOSE or
// has it greyed.
inline BOOL DARAIsSystemCloseDisabled(HMENU hSystemMenu)
{
    const UINT state = ::GetMenuState(hSystemMenu, SC_CLOSE, MF_BYCOMMAND);
    return state == (UINT)-1 || (state & (MF_GRAYED | MF_DISABLED)) != 0;
}

class CDARARibbonCaptionButton : public CDARARibbonButton {
    DECLARE_DYNCREATE(CDARARibbonCaptionButton)
public:
    explicit CDARARibbonCaptionButton(UINT uiCmdID = 0, HWND hwndMDIChild = nullptr);
    CSize GetRegularSize(CDC* pDC) override;
    CSize GetCompactSize(CDC* pDC) override { return GetRegularSize(pDC); }
    void OnDraw(CDC* pDC) override;
    void OnLButtonUp(CPoint pt) override;
    BOOL IsStandalone() const override { return FALSE; }
    // The frame's own buttons are no commands to place elsewhere.
    int AddToListBox(CListBox*, BOOL) override { return -1; }

    HWND m_hwndMDIChild;
};

class CDARARibbonContextCaption : public CDARARibbonButton {
    DECLARE_DYNCREATE(CDARARibbonContextCaption)
public:
    CDARARibbonContextCaption() = default;
    CDARARibbonContextCaption(LPCTSTR lpszName, UINT uiID, COLORREF clrContext);
    void OnDraw(CDC* pDC) override;
    void OnLButtonUp(CPoint pt) override;

    UINT m_uiID = 0;
    // The context colour index 1..7 the looks paint with.
    COLORREF m_Color = 0;
    int m_nRightTabX = -1;
};

class CDARARibbonMainButton : public CDARARibbonButton {
    DECLARE_DYNCREATE(CDARARibbonMainButton)
public:
    CDARARibbonMainButton() = default;
    CSize GetImageSize(int nType) const override;
    void DrawImage(CDC* pDC, int nType, CRect rectImage) override;
    BOOL CanBeAddedToQuickAccessToolBar() const override { return FALSE; }
    int AddToListBox(CListBox*, BOOL) override { return -1; }
    void OnLButtonDblClk(CPoint pt) override;
    BOOL IsMainButton() const override { return TRUE; }
    BOOL IsRegularButton() const override { return FALSE; }
    BOOL IsStandalone() const override { return FALSE; }
    void OnLButtonDown(CPoint pt) override;
    BOOL OnKey(BOOL bIsMenuKey) override;
    // Opens the main category's panel as the application menu; FALSE when
    // there is none to open.
    BOOL ShowMainMenu();

    // Replaces the image; a null handle only clears it.
    void SetImage(HBITMAP hBitmap);

    CDARAImageStrip m_Image;
    CDARAImageStrip m_ImageSecond;
};
