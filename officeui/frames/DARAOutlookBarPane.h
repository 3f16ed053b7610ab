// The usual page of an Outlook bar: a toolbar showing one column of large
// buttons (an image above a wrapped label) on a colour or a tiled picture,
// with small scroll buttons at the right corners when the buttons do not
// fit. All panes share one image strip for their button images.
#pragma once

#include "officeui/controls/DARAButton.h"
#include "officeui/toolbars/DARAToolBar.h"

class CDARAOutlookBar;
class CDARAOutlookBarPane;

class CDARAOutlookButton : public CDARAToolbarButton {
    DECLARE_SERIAL(CDARAOutlookButton)
public:
    CDARAOutlookButton() = default;

    BOOL CanDropOnBar(CDARAToolBar* pToolbar) const override;
    void OnChangeParentWnd(CWnd* pWndParent) override;
    CSize CalculateSize(CDC* pDC, const CSize& sizeDefault, BOOL bHorz) override;
    void OnDraw(CDC* pDC, const CRect& rect, CDARAImageStrip* pImages, BOOL bHorz = TRUE,
                BOOL bCustomizeMode = FALSE, BOOL bHighlight = FALSE, BOOL bDrawBorder = TRUE,
                BOOL bGrayDisabledButtons = TRUE) override;

    CDARAOutlookBarPane* m_pWndParentBar = nullptr;
    CSize m_sizeImage = CSize(0, 0);  // set by the pane before sizing
    BOOL m_bIsWholeText = TRUE;       // the label fits the button's width
};

class CDARAOutlookBarPane : public CDARAToolBar {
    DECLARE_SERIAL(CDARAOutlookBarPane)
public:
    CDARAOutlookBarPane();
    ~CDARAOutlookBarPane() override;

    using CDARAToolBar::Create;
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT uiID, DWORD dwControlBarStyle);

    // An icon (with its alpha channel, or drawn on the transparent colour)
    // or a bitmap becomes the image of a new button at the position (-1 the end).
    BOOL AddButton(HICON hIcon, LPCTSTR lpszLabel, UINT iIdCommand, int iInsertAt = -1, BOOL bAlphaBlend = FALSE);
    BOOL AddButton(HBITMAP hBmp, LPCTSTR lpszLabel, UINT iIdCommand, int iInsertAt = -1);
    void SetBackgroundPicture(UINT uiImageID);
    void RemoveAllButtons() override;

    // ---- its default buttons ----
    // The buttons the pane holds now become the set it goes back to (the
    // customization sheet's Reset); the application calls it once it has
    // added them.
    void SetDefaultButtons();
    // Only a pane that holds a default set can go back to it.
    BOOL HasResourceToReset() const override { return !m_resourceButtons.IsEmpty(); }
    // Copies of the default buttons take the place of the current ones.
    BOOL ResetToResource() override;

    BOOL CanFloat() const override { return FALSE; }
    BOOL CanBeAttached() const override { return TRUE; }
    DWORD GetCurrentAlignment() const { return m_dwStyle & 0x5000; }
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void AdjustLocations() override;
    // The pane keeps the size its owner gives it: only the buttons move.
    void AdjustLayout() override;
    void DoPaint(CDC* pDC) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The pane's background: the picture tiled from the top left, or the colour.
    virtual void FillBackground(CDC* pDC, CRect rect);

    // ---- customising by drag and drop ----
    // Only large buttons are taken; one dragged over a scroll button scrolls
    // the column a step.
    DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
    static BOOL IsLargeButtonData(COleDataObject* pDataObject);
    // Its large buttons keep their picture and their look: the image, style
    // and grouping items of the customization menu are greyed.
    BOOL EnableContextMenuItems(CDARAToolbarButton* pButton, CMenu* pPopup) override;

    // ---- moving to another Outlook bar ----
    // While the pane is dragged out of its Outlook bar: the window under the
    // cursor, remembered once the cursor has left that bar (forgotten while
    // it is back over it).
    void TrackDrag(CPoint ptScreen);
    void ForgetDropTarget() { m_hDropTarget = nullptr; }
    BOOL HasDropTarget() const { return m_hDropTarget && ::IsWindow(m_hDropTarget); }
    // The Outlook bar holding the window, or null.
    static CDARAOutlookBar* OutlookBarOf(CWnd* pWnd);
    CDARAOutlookBar* GetOutlookBar() const { return OutlookBarOf(GetParent()); }
    // TRUE while the cursor is over another Outlook bar, which is the target.
    BOOL IsChangeState(int nOffset, CDARABaseControlBar** ppTargetBar) const override;
    // Only an Outlook bar takes the pane: the target bar by mouse, the
    // remembered window's bar by double click. The pane leaves its mini
    // frame and its old bar, and becomes the active page of the new one;
    // refused, it stays where it was.
    BOOL Dock(CDARABaseControlBar* pDockBar, LPCRECT lpRect, DARA_DOCK_METHOD dockMethod) override;

    // Scrolls one step (a client height of buttons with the page-scroll
    // flag); FALSE when no step was possible.
    BOOL ScrollUp();
    BOOL ScrollDown();
    BOOL IsScrollUpShown() const;
    BOOL IsScrollDownShown() const;
    CDARAButton& ScrollUpButton() { return m_btnUp; }
    CDARAButton& ScrollDownButton() { return m_btnDown; }
    int GetScrollOffset() const { return m_nScrollOffset; }
    int GetFirstVisibleButton() const { return m_iFirstVisibleButton; }
    BOOL HasBackgroundPicture() const { return m_bmpBack.GetCount() > 0; }

    static CDARAImageStrip& GetSharedImages() { return s_images; }
    static CSize s_csImage;  // the shared strip's image size, as drawn

    // Set by the owner.
    COLORREF m_clrRegText = static_cast<COLORREF>(-1);
    COLORREF m_clrTransparentColor = RGB(255, 0, 255);
    COLORREF m_clrBackColor;
    int m_nPageWidth = -1;
    int m_nExtraSpace = 0;  // the gap between buttons and above the first
    BOOL m_bDontAdjustLayout = FALSE;  // the Outlook window moves the pane
    BOOL m_bPageScrollMode = FALSE;
    // Made locked: customization neither moves nor marks its buttons.
    BOOL m_bLocked = TRUE;
    BOOL m_bDrawShadedHighlight = FALSE;  // the picture was loaded at more than 8 bits per pixel

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnSysColorChange();
    void OnTimer(UINT_PTR nIDEvent);
    void OnLButtonUp(UINT nFlags, CPoint point);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSetFocus(CWnd* pOldWnd);
    DECLARE_MESSAGE_MAP()

    CSize ScrollButtonSize() const;
    // Buttons one scroll step passes: one, or a client height of them.
    int ScrollStepCount() const;
    void StopScrollTimers();
    // The button under the pointer is the hot one, as after a mouse move.
    void RefreshHotButton();
    int AddToSharedImages(HBITMAP hbmp);
    BOOL InsertOutlookButton(int iImage, LPCTSTR lpszLabel, UINT iIdCommand, int iInsertAt);

    static CDARAImageStrip s_images;

    CDARAImageStrip m_bmpBack;
    UINT m_uiBackImageId = 0;
    CDARAButton m_btnUp;
    CDARAButton m_btnDown;
    int m_nScrollOffset = 0;
    int m_iFirstVisibleButton = 0;
    BOOL m_bScrollDown = FALSE;  // buttons extend below the client area
    HWND m_hDropTarget = nullptr;  // the window under the cursor after the pane left its bar

    BOOL MoveToOutlookBar(CDARAOutlookBar* pTarget);
};
