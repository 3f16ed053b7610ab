// Print preview: the view that shows one or two pages as the printing view
// would print them, with a bar of preview commands, in place of the frame's
// main pane until it is closed.
#pragma once

#include "classlib/ControlBar.h"
#include "classlib/View.h"

class CPreviewView;

class CPreviewView : public CView {
    DECLARE_DYNCREATE(CPreviewView)
public:
    CPreviewView();
    ~CPreviewView() override;

    // Takes over from the printing view; FALSE when printing cannot start
    // (no printer and no device to measure pages with).
    virtual BOOL SetPrintView(CView* printView);
    // The page numbers shown ("Page 3" or "Pages 3-4") in the status bar.
    virtual void OnDisplayPageNumber(UINT page, UINT pagesDisplayed);
    void OnDraw(CDC* dc) override;
    void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;

    // Preview commands.
    void OnPreviewClose();
    void OnNumPageChange();
    void OnNextPage();
    void OnPrevPage();
    void OnPreviewPrint();
    void OnZoomIn();
    void OnZoomOut();
    void SetCurrentPage(UINT page, BOOL clearRatios);

    enum { ZOOM_OUT = 0, ZOOM_MIDDLE = 1, ZOOM_IN = 2 };
    UINT m_nZoomState = ZOOM_OUT;
    UINT m_nPages = 1;       // pages shown side by side (1 or 2)
    UINT m_nMaxPages = 2;
    UINT m_nCurrentPage = 1;
    CView* m_pPrintView = nullptr;
    CView* m_pOrigView = nullptr;
    CPrintInfo* m_pPreviewInfo = nullptr;
    CDC* m_pPreviewDC = nullptr;   // output to the screen, metrics from the printer
    CDC* m_pPrinterDC = nullptr;
    CSize m_sizePrinterPPI;
    CPrintPreviewState* m_pPreviewState = nullptr;
    CDialogBar* m_pToolBar = nullptr;

protected:
    void OnUpdateNumPageChange(CCmdUI* cmdUI);
    void OnUpdateNextPage(CCmdUI* cmdUI);
    void OnUpdatePrevPage(CCmdUI* cmdUI);
    void OnUpdateZoomIn(CCmdUI* cmdUI);
    void OnUpdateZoomOut(CCmdUI* cmdUI);
    void PostNcDestroy() override;
    // Where page i of the shown ones goes in the client area.
    CRect PageRect(UINT index) const;
    DECLARE_MESSAGE_MAP()

    friend class CView;
};

// Runs print preview for a view: hides the frame's bars and pane, shows the
// preview view and its bar. The state (made with new) is the preview's from
// then on; it is freed when the preview closes or cannot start.
BOOL AfxDoPrintPreview(CView* printView, CPrintPreviewState* state,
                       CRuntimeClass* previewViewClass = nullptr);
