// A palette of commands that drops out of a toolbar button held down: the
// palette's content (a locked toolbar the application creates hidden), the
// temporary frame that shows a copy of it next to the button, and the
// button itself, which takes the picked command as its own.
#pragma once

#include "officeui/toolbars/DARAToolBar.h"

class CDARADropDownToolbarButton;

class CDARADropDownToolBar : public CDARAToolBar {
    DECLARE_SERIAL(CDARADropDownToolBar)
public:
    // Always locked: its images and sizes are its own, and loading cannot
    // unlock it.
    CDARADropDownToolBar() { m_bPrivate = TRUE; }

    BOOL LoadToolBar(UINT uiResID, UINT uiColdResID = 0, UINT uiMenuResID = 0, BOOL bPrivate = TRUE,
                     UINT uiDisabledResID = 0, UINT uiMenuDisabledResID = 0, UINT uiHotResID = 0) override;
    BOOL LoadToolBarFromIds(UINT uiResID, const CDARAToolBarImageIds& ids, BOOL bPrivate = TRUE) override;
    // A palette is no bar the user hides or shows.
    BOOL IsShownInBarsMenu() const override { return FALSE; }
    // Its buttons take their state from its own command target (the
    // application's frame), whatever window asks: the frame that shows a
    // copy of it handles none of its commands.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // The images and sizes of another palette, for a copy that shows its buttons.
    void CopyLockedLook(CDARADropDownToolBar& source);
    // A picked command becomes the holding button's and goes to the owner;
    // the palette closes.
    BOOL OnSendCommand(const CDARAToolbarButton* pButton) override;
    // The buttons of another palette, shared (never deleted here).
    void ShareButtons(const CDARAToolBar& source);
    // Forgets the shared buttons without deleting them (nor leaving them marked hot).
    void ForgetSharedButtons();


protected:
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseLeave();
    DECLARE_MESSAGE_MAP()
    // The hot button of a palette shows pressed: the mark moves from the old one to the new one.
    void MarkHot(int iOld, int iNew);

    CPoint m_ptLastMouse = CPoint(-1, -1);
};

class CDARADropDownFrame : public CMiniFrameWnd {
    DECLARE_SERIAL(CDARADropDownFrame)
public:
    CDARADropDownFrame() = default;
    ~CDARADropDownFrame() override;

    BOOL Create(CWnd* pParent, int x, int y, CDARADropDownToolBar* pSource);
    void RecalcLayout(BOOL bNotify = TRUE) override;
    CDARADropDownToolBar& GetToolBar() { return m_wndToolBar; }
    // The orientation of the bar that holds the button (horizontal when none).
    BOOL IsHolderHorizontal() const;

    BOOL m_bActive = TRUE;
    CDARADropDownToolbarButton* m_pParentBtn = nullptr;
    CDARADropDownToolBar m_wndToolBar;
    CDARADropDownToolBar* m_pSource = nullptr;
    CPoint m_ptPosition;
    BOOL m_bDestroyToolBar = TRUE;
    CString m_strTitle;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    void OnDestroy();
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()
};

class CDARADropDownToolbarButton : public CDARAToolbarButton {
    DECLARE_SERIAL(CDARADropDownToolbarButton)
public:
    CDARADropDownToolbarButton();
    CDARADropDownToolbarButton(LPCTSTR lpszName, CDARADropDownToolBar* pToolBar);
    ~CDARADropDownToolbarButton() override;

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CDARAToolbarButton& src) override;
    void OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz = TRUE, BOOL bCustomizeMode = FALSE,
                BOOL bHighlight = FALSE, BOOL bDrawBorder = TRUE, BOOL bGrayDisabledButtons = TRUE) override;
    CSize CalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz) override;
    BOOL OnClick(CWnd* pWnd, BOOL bDelay = TRUE) override;
    BOOL OnClickFinished() override;
    void OnChangeParentWnd(CWnd* pWndParent) override;
    BOOL ExportToMenuItem(CDARAToolbarMenuButton& menuItem) const override;
    void OnCancelMode() override;
    BOOL OnHelpHitTest(CWnd* pWnd) override { return OnClick(pWnd, FALSE); }
    BOOL PrepareCustomizeMenu(CMenu* pMenu) override;
    int DrawInCommandList(CDC* pDC, const CRect& rect, BOOL bSelected) override;
    BOOL UsesExtraMargin() const override { return m_bDrawingPaletteImage ? FALSE : CDARAToolbarButton::UsesExtraMargin(); }

    void SetDefaultCommand(UINT uiCmd);
    BOOL DropDownToolbar(CWnd* pWnd);
    BOOL IsDropDownOpen() const { return m_pPopupFrame != nullptr; }
    BOOL IsTimerRunning() const { return m_uiTimer != 0; }
    // The frame is gone (its WM_DESTROY).
    void OnFrameDestroyed() { m_pPopupFrame = nullptr; }
    // The marker's size in pixels.
    static int GetMarkerSize();
    void CloseDropDown();

    CDARADropDownToolBar* m_pToolBar = nullptr;
    CString m_strName;
    CDARADropDownFrame* m_pPopupFrame = nullptr;
    UINT_PTR m_uiTimer = 0;
    int m_iSelectedImage = 0;
    BOOL m_bDrawingPaletteImage = FALSE;

    static UINT s_uiDropDownDelay;
    static CDARADropDownToolbarButton* s_pTimerButton;

private:
    void KillDelayTimer();
    static void CALLBACK TimerProc(HWND hwnd, UINT uMsg, UINT_PTR idEvent, DWORD dwTime);
};
