// The popup that shows a copy of a collapsed panel: a top-level window
// holding the bar that lays out and draws the copy and takes its mouse and
// keyboard input. A click on a command runs it and closes the popup, as do
// Escape and a click elsewhere.
#pragma once

#include "officeui/ribbon/DARARibbonPanel.h"

#include <memory>

class CDARARibbonPanelMenu;

class CDARARibbonPanelMenuBar : public CWnd {
public:
    CDARARibbonPanelMenuBar() = default;
    ~CDARARibbonPanelMenuBar() override;

    // Makes the copy of the panel the bar shows.
    void SetPanel(CDARARibbonPanel& source);
    // A floaty's panel: copies of the elements, compact, in rows.
    void SetElements(const CDARARibbonElementArray& arElements);
    CDARARibbonPanel* GetPanel() const { return m_pPanel.get(); }
    // The copy's size at its widest stage, in the ribbon's font.
    CSize CalcSize();
    // A button of the copy was clicked: runs its command and closes.
    void OnClickButton(CDARARibbonButton* pButton, CPoint point);
    CDARARibbonBar* GetRibbonBar() const;
    CDARARibbonPanelMenu* GetPopup() const;
    // The copy of a source element, null when there is none.
    CDARABaseRibbonElement* FindByOrigin(CDARABaseRibbonElement* pOriginal) const;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnCaptureChanged(CWnd* pWnd);
    DECLARE_MESSAGE_MAP()

    std::unique_ptr<CDARARibbonPanel> m_pPanel;
public:
    // The width a row of copied elements wraps at.
    int m_nRowWidth = 400;

protected:
    CDARARibbonPanel* m_pSource = nullptr;
};

class CDARARibbonPanelMenu : public CWnd {
public:
    explicit CDARARibbonPanelMenu(CDARARibbonPanel& panel) { m_wndMenuBar.SetPanel(panel); }
    CDARARibbonPanelMenu() = default;

    // Whether a command clicked in the popup closes it, and whether the
    // popup holds the mouse while open (a floaty does neither).
    virtual BOOL ClosesOnCommand() const { return TRUE; }
    virtual BOOL CapturesMouse() const { return TRUE; }
    // A command of the popup was clicked.
    virtual void OnCommandClicked() {}

    // Opens at a screen point below the button that stands for the panel;
    // FALSE when the windows cannot be made.
    BOOL Create(CWnd* pOwner, CPoint ptScreen, CDARARibbonButton* pButton);
    // Opens a row of copies of the elements (the commands that did not fit
    // on the quick access toolbar) below the button that asked for them.
    static CDARARibbonPanelMenu* ShowElements(CWnd* pOwner, CPoint ptScreen, const CDARARibbonElementArray& arElements,
                                              CDARARibbonButton* pButton, int nRowWidth = 400);
    void CloseMenu();
    CDARARibbonPanelMenuBar& GetMenuBar() { return m_wndMenuBar; }
    // The popup that is open now, null when none.
    static CDARARibbonPanelMenu* GetActive() { return s_pActive; }

protected:
    void OnDestroy();
    void PostNcDestroy() override
    {
        if (m_bAutoDelete)
            delete this;
    }
    DECLARE_MESSAGE_MAP()

    CDARARibbonPanelMenuBar m_wndMenuBar;
    CDARARibbonButton* m_pButton = nullptr;
    // Set once both windows exist: from then on the popup deletes itself.
    BOOL m_bAutoDelete = FALSE;
    static CDARARibbonPanelMenu* s_pActive;
    DWORD m_dwExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
};
