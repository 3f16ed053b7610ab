// Print preview in the library's look: a toolbar of the library in the
// preview bar instead of the platform's buttons, the pages button showing
// one or two pages, and the page numbers in the library's status bar.
#pragma once

#include "officeui/toolbars/DARAToolBar.h"

#include <classlib/PreviewView.h>

class CDARAStatusBar;
class CDARARibbonBar;
class CDARARibbonButton;

// The preview's toolbar: no bar menu, and it leaves its frame's dock
// manager when it goes.
class CDARAPrintPreviewToolBar : public CDARAToolBar {
    DECLARE_DYNAMIC(CDARAPrintPreviewToolBar)
public:
    CDARAPrintPreviewToolBar() = default;

    // The toolbar's hit test, with the library's resources for the texts.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* pTI) const override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CDARAPrintPreviewView : public CPreviewView {
    DECLARE_DYNCREATE(CDARAPrintPreviewView)
public:
    CDARAPrintPreviewView() = default;

    // The library's toolbar resource and the command that only lends the
    // pages button its one-page picture.
    static constexpr UINT kToolBarResource = 16960;
    static constexpr UINT kToolBarHotResource = 16957;
    static constexpr UINT kOnePageCommand = 16959;

    // Makes the toolbar inside the preview bar (the platform makes that bar
    // once the view exists); FALSE: the preview runs without it.
    BOOL CreatePreviewToolBar();
    // The toolbar spans the frame's client width at the top of the bar.
    void PlaceToolBar();
    void OnDisplayPageNumber(UINT nPage, UINT nPagesDisplayed) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    // After the pages command and its update the pages button shows what
    // the next press gives.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CDARAPrintPreviewToolBar m_wndToolBar;
    int m_iTwoPageImage = -1;
    int m_iOnePageImage = -1;
    int m_iPagesButton = -1;
    CDARAStatusBar* m_pStatusBar = nullptr;
    CSize m_sizeLastToolBar = CSize(-1, -1);
    // A frame with a ribbon shows the ribbon's preview commands instead of
    // the toolbar; its pages button is looked up once.
    CDARARibbonBar* m_pRibbonBar = nullptr;
    CDARARibbonButton* m_pRibbonPagesButton = nullptr;
    // The ribbon's pages button: its large image and key tip by the pages
    // shown (the picture and key of what the next press gives).
    static constexpr int kRibbonOnePageImage = 5;
    static constexpr int kRibbonTwoPageImage = 4;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    CFrameWnd* GetPreviewFrame() const;
    // The pages button follows the number of pages shown.
    void UpdatePagesButton();
};
