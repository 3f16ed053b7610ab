// The panel that the application button's menu shows: a column of command
// buttons on the left, an element on the right (as a rule the recently used
// files) and a row of small buttons along the bottom.
#pragma once

#include "officeui/ribbon/DARARibbonButtonsGroup.h"
#include "officeui/ribbon/DARARibbonCaptionButtons.h"
#include "officeui/ribbon/DARARibbonPanel.h"

// A command of the main panel's left column, in the main-panel look.
class CDARARibbonMainPanelButton : public CDARARibbonButton {
    DECLARE_DYNCREATE(CDARARibbonMainPanelButton)
public:
    CDARARibbonMainPanelButton() = default;
    CDARARibbonMainPanelButton(UINT nID, LPCTSTR lpszText, int nSmallImageIndex = -1)
        : CDARARibbonButton(nID, lpszText, nSmallImageIndex, -1, FALSE)
    {
    }
    COLORREF OnFillBackground(CDC* pDC) override;
    void OnDrawBorder(CDC* pDC) override;
};

// The application's recently used files as numbered buttons under a caption.
class CDARARibbonRecentFilesList : public CDARARibbonButtonsGroup {
    DECLARE_DYNCREATE(CDARARibbonRecentFilesList)
public:
    explicit CDARARibbonRecentFilesList(LPCTSTR lpszLabel = nullptr) { SetText(lpszLabel); }

    CSize GetRegularSize(CDC* pDC) override;
    void OnAfterChangeRect(CDC* pDC) override;
    void OnDraw(CDC* pDC) override;
    BOOL OnMenuKey(UINT nUpperChar) override;

    // Rebuilds the buttons from the application's recent file list.
    void FillList();
    // The same from a given list (none: only the caption).
    void FillList(CRecentFileList* pList);
    // The label of the n-th shown entry (n from 1).
    static CString EntryLabel(int nShown, const CString& strName);
};

class CDARARibbonMainPanel : public CDARARibbonPanel {
    DECLARE_DYNCREATE(CDARARibbonMainPanel)
public:
    CDARARibbonMainPanel();

    void CopyFrom(CDARARibbonPanel& src) override;
    BOOL IsMainPanel() const override { return TRUE; }
    void RecalcWidths(CDC* pDC, int nHeight) override;
    // Inserted after the commands, before the right and bottom elements.
    BOOL Add(CDARABaseRibbonElement* pElem) override;
    void OnDraw(CDC* pDC) override;
    void Reposition(CDC* pDC, const CRect& rect) override;
    CDARABaseRibbonElement* MouseButtonUp(CPoint point) override;
    // In the menu, a key that no command takes goes to the recent files
    // list, so that the numbers open their files.
    BOOL OnKey(UINT nChar) override;
    // The application button over the popup's frame, where it overlaps it.
    void OnDrawMenuBorder(CDC* pDC, CDARARibbonPanelMenuBar* pMenuBar) override;
    // A popup showing the panel keeps the size the panel computes.
    BOOL IsMenuSizeFixed() const override { return TRUE; }
    // Where menus of the commands open: over the right element.
    BOOL GetMenuRect(CRect& rect) override;

    void AddToBottom(CDARABaseRibbonElement* pElem);
    // Replaces (and deletes) a right element added before.
    void AddToRight(CDARABaseRibbonElement* pElem, int nWidth);
    void AddRecentFilesList(LPCTSTR lpszLabel, int nWidth = 300);
    int GetCommandCount() const;
    // The main panel an element stands on: the popup's copy it is shown
    // in, else its panel; null on any other panel.
    static CDARARibbonMainPanel* FromElement(const CDARABaseRibbonElement* pElem);
    // Lays the panel out in rect and answers its width.
    int RepositionMain(CDC* pDC, const CRect& rect);
    // The space above the commands: the top offset when set; in a menu,
    // else, the part of the application button that hangs over it.
    int GetTopOffset() const;
    // The button whose menu shows the panel: its own, else the bar's.
    CDARARibbonMainButton* GetMainButton() const;
    // The button drawn over the menu: none when its bar opens the menu
    // below it.
    CDARARibbonMainButton* GetButtonOverMenu() const;
    // The button's rectangle in the window's client coordinates; empty
    // when either has no window or the button is not over the menu.
    CRect MainButtonRectIn(CWnd* pWnd) const;

    CDARABaseRibbonElement* GetRightElement() const { return m_pElemOnRight; }
    int GetBottomCount() const { return m_nBottomElementsNum; }
    CRect GetCommandsFrame() const { return m_rectMenuElements; }

    int m_nBottomElementsNum = 0;
    CRect m_rectMenuElements;
    int m_nTopMargin = 0;
    CDARARibbonMainButton* m_pMainButton = nullptr;
    CDARABaseRibbonElement* m_pElemOnRight = nullptr;
    int m_nRightPaneWidth = 0;

protected:
    // The application button drawn at the rectangle (nothing when empty).
    void DrawMainButton(CDC* pDC, const CRect& rect) const;
};
