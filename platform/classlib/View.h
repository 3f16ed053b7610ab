// Views: the child windows that show a document inside a frame, and the
// printing protocol they take part in.
#pragma once

#include "classlib/FrameWnd.h"

class CDocument;
class CPrintDialog;

// One print job (or preview) as the view's printing functions see it.
class CPrintInfo {
public:
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(UINT page);
    void SetMaxPage(UINT page);
    UINT GetMinPage() const;
    UINT GetMaxPage() const;
    UINT GetFromPage() const;
    UINT GetToPage() const;
    UINT GetOffsetPage() const;

    CPrintDialog* m_pPD = nullptr;  // the dialog that chose the printer and pages
    BOOL m_bDocObject = FALSE;
    DWORD m_dwFlags = 0;
    UINT m_nOffsetPage = 0;
    BOOL m_bDirect = FALSE;           // print without asking
    BOOL m_bPreview = FALSE;          // drawing for print preview
    BOOL m_bContinuePrinting = TRUE;  // cleared to stop after this page
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 0;      // 1 or 2 (0: as the application says)
    CString m_strPageDesc;            // "Page %u\nPages %u-%u\n"
    LPVOID m_lpUserData = nullptr;
    CRect m_rectDraw;                 // the printable area of the page
    UINT m_nJobNumber = 0;
};

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;

    // Drawing: OnPrepareDC sets up the DC (screen or printer), OnDraw draws.
    virtual void OnDraw(CDC* dc) = 0;
    virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView);
    virtual void OnActivateFrame(UINT state, CFrameWnd* frame);
    virtual BOOL IsSelected(const CObject* document) const;

    // Printing.
    virtual BOOL OnPreparePrinting(CPrintInfo* info);
    BOOL DoPreparePrinting(CPrintInfo* info);
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    virtual void OnPrint(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT point, class CPreviewView* view);
    // Prints the pages the info asks for to dc (a printer's, or any DC the
    // caller made); FALSE when the job could not start or was cancelled.
    BOOL PrintPages(CDC* dc, CPrintInfo* info);

    CDocument* m_pDocument = nullptr;

protected:
    // Views made from templates get their context here (no create params).
    CCreateContext* m_pCreateContext = nullptr;
    int OnCreate(LPCREATESTRUCT create);
    void OnDestroy();
    void OnPaint();
    void PostNcDestroy() override;
    LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);
    LRESULT OnMouseActivateMessage(WPARAM, LPARAM);
    void OnFilePrint();
    void OnFilePrintPreview();
    DECLARE_MESSAGE_MAP()

    friend class CDocument;
};

// A view made from a dialog template: its controls fill the view and
// exchange data with its members (UpdateData) at the first update.
class CFormView : public CView {
    DECLARE_DYNAMIC(CFormView)
public:
    explicit CFormView(UINT templateId);
    explicit CFormView(LPCWSTR templateName);
    BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                CCreateContext* context = nullptr) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    BOOL PreTranslateMessage(MSG* msg) override;

    LPCWSTR m_lpszTemplateName;
    CSize m_sizeTemplate;

protected:
    HWND m_hWndFocus = nullptr;
    void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView) override;
};
