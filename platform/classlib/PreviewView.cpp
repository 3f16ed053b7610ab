/*
 * Shows a printing view's pages on screen inside the view's own frame. AfxDoPrintPreview creates
 * the preview view, has SetPrintView start a print job measured by the printer's DC, then switches
 * the frame to preview mode and adds a command bar. OnDraw replays the printing view's OnPrepareDC
 * and OnPrint for each shown page, scaled into the paper rectangle PageRect gives. The commands
 * change page, page count or zoom and repaint. OnPreviewClose restores the frame before it
 * destroys the window, which deletes the view, and the destructor then ends the print job.
 */
#include "classlib/PreviewView.h"

#include "classlib/CmdUI.h"
#include "classlib/CommonDialogs.h"
#include "classlib/Document.h"
#include "classlib/LayerResources.h"
#include "classlib/WinApp.h"

IMPLEMENT_DYNCREATE(CPreviewView, CView)

BEGIN_MESSAGE_MAP(CPreviewView, CView)
    ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnPreviewClose)
    ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, OnNumPageChange)
    ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnNextPage)
    ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPrevPage)
    ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPreviewPrint)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, OnZoomIn)
    ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, OnZoomOut)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, OnUpdateNumPageChange)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, OnUpdateNextPage)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, OnUpdatePrevPage)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMIN, OnUpdateZoomIn)
    ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMOUT, OnUpdateZoomOut)
END_MESSAGE_MAP()

namespace {

// The preview bar: buttons of the preview commands, made in memory.
std::vector<WORD> PreviewBarTemplate()
{
    // The array order is the order on the bar from left to right, because each button's x position
    // comes from its index.
    struct Button {
        UINT id;
        LPCWSTR text;
    } const buttons[] = {
        { AFX_ID_PREVIEW_PRINT, L"&Print..." },  { AFX_ID_PREVIEW_NEXT, L"&Next Page" },
        { AFX_ID_PREVIEW_PREV, L"Pre&v Page" },  { AFX_ID_PREVIEW_NUMPAGE, L"&Two Page" },
        { AFX_ID_PREVIEW_ZOOMIN, L"Zoom &In" }, { AFX_ID_PREVIEW_ZOOMOUT, L"Zoom &Out" },
        { AFX_ID_PREVIEW_CLOSE, L"&Close" },
    };
    std::vector<WORD> t;
    // A dialog template is a run of 16-bit words, so a 32-bit value goes in low word first.
    auto dword = [&](DWORD v) {
        t.push_back(LOWORD(v));
        t.push_back(HIWORD(v));
    };
    auto text = [&](LPCWSTR s) {
        for (; *s; ++s)
            t.push_back(*s);
        t.push_back(0);
    };
    const int count = sizeof buttons / sizeof buttons[0];
    // The fields follow DLGTEMPLATE: style, extended style, item count, position and size.
    // DS_SETFONT is not set, so no font fields may follow the title.
    dword(WS_CHILD | DS_CONTROL);
    dword(0);
    t.push_back(count);
    t.push_back(0);
    t.push_back(0);
    // Each button takes 46 dialog units, 44 for itself and 2 for the gap; seven buttons give 4 + 7
    // * 46 = 326.
    t.push_back(static_cast<WORD>(4 + count * 46));
    t.push_back(16);
    // Three zero words stand for no menu, the default dialog class and an empty title.
    t.push_back(0);
    t.push_back(0);
    t.push_back(0);
    for (int i = 0; i < count; ++i) {
        // Each item must start on a DWORD boundary. The header is 12 words, so the first button
        // needs no padding; a later one gets a zero word when the texts before it leave an odd
        // count.
        if (t.size() % 2)
            t.push_back(0);
        dword(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON);
        dword(0);
        t.push_back(static_cast<WORD>(4 + i * 46));
        t.push_back(2);
        t.push_back(44);
        t.push_back(12);
        t.push_back(static_cast<WORD>(buttons[i].id));
        // 0xFFFF says that the next word is a predefined class number and not the start of a class
        // name.
        t.push_back(0xFFFF);
        t.push_back(0x0080);  // button
        text(buttons[i].text);
        // No creation data follows the button.
        t.push_back(0);
    }
    return t;
}

// Installed by AfxDoPrintPreview as the frame's close procedure. It finds the preview through the
// active view, so it closes nothing when another view is active, and returns TRUE either way.
BOOL CALLBACK ClosePreview(CFrameWnd* frame)
{
    CView* view = frame->GetActiveView();
    if (auto* preview = dynamic_cast<CPreviewView*>(view))
        preview->OnPreviewClose();
    return TRUE;
}

}  // namespace

CPreviewView::CPreviewView()
{
    m_pPreviewInfo = nullptr;
}

CPreviewView::~CPreviewView()
{
    // OnEndPrinting is paired with the OnBeginPrinting in SetPrintView, which runs right after the
    // preview DC is made. It must come before the deletes, since it is handed both objects.
    if (m_pPrintView && m_pPreviewInfo && m_pPreviewDC)
        m_pPrintView->OnEndPrinting(m_pPreviewDC, m_pPreviewInfo);
    delete m_pPreviewInfo;
    if (m_pPreviewDC) {
        m_pPreviewDC->m_hAttribDC = nullptr;  // the printer DC's, freed below
        delete m_pPreviewDC;
    }
    delete m_pPrinterDC;
}

// On FALSE the members made so far stay set; the caller deletes the view and the destructor frees
// them.
BOOL CPreviewView::SetPrintView(CView* printView)
{
    m_pPrintView = printView;
    m_pPreviewInfo = new CPrintInfo;
    m_pPreviewInfo->m_bPreview = TRUE;
    m_pPreviewInfo->m_pPD->m_pd.Flags |= PD_NOPAGENUMS;
    // The printer measures the pages; without one the screen does.
    if (!printView->OnPreparePrinting(m_pPreviewInfo))
        return FALSE;
    m_pPrinterDC = new CDC;
    HDC printer = m_pPreviewInfo->m_pPD->m_pd.hDC;
    // The printer DC moves from the print dialog's data to m_pPrinterDC; clearing the handle
    // leaves one holder.
    m_pPreviewInfo->m_pPD->m_pd.hDC = nullptr;
    if (!printer || !m_pPrinterDC->Attach(printer))
        return FALSE;
    m_pPrinterDC->m_bPrinting = TRUE;
    m_sizePrinterPPI = CSize(m_pPrinterDC->GetDeviceCaps(LOGPIXELSX), m_pPrinterDC->GetDeviceCaps(LOGPIXELSY));
    m_pPreviewDC = new CDC;
    m_pPreviewDC->m_bPrinting = TRUE;
    // The output handle stays null except while OnDraw lends the screen DC to it for one page.
    m_pPreviewDC->m_hAttribDC = m_pPrinterDC->m_hDC;
    m_pPrintView->OnBeginPrinting(m_pPreviewDC, m_pPreviewInfo);
    CWinApp* app = AfxGetApp();
    // Read after OnBeginPrinting, so the printing view can still choose the count there. Zero
    // falls back to the count the application remembers, then to 1, and the result is capped at
    // m_nMaxPages.
    m_nPages = m_pPreviewInfo->m_nNumPreviewPages;
    if (m_nPages == 0)
        m_nPages = app && app->m_nNumPreviewPages ? app->m_nNumPreviewPages : 1;
    if (m_nPages > m_nMaxPages)
        m_nPages = m_nMaxPages;
    SetCurrentPage(m_pPreviewInfo->GetFromPage(), TRUE);
    return TRUE;
}

// Clamps the page to 1 and the last page, so 9 of 5 becomes 5. A maximum of 0xFFFF means the
// length is not known, and then there is no upper limit.
void CPreviewView::SetCurrentPage(UINT page, BOOL)
{
    UINT last = m_pPreviewInfo ? m_pPreviewInfo->GetMaxPage() : 1;
    if (page < 1)
        page = 1;
    if (last != 0xFFFF && page > last)
        page = last;
    m_nCurrentPage = page;
    if (m_pPreviewInfo)
        m_pPreviewInfo->m_nCurPage = page;
    OnDisplayPageNumber(page, m_nPages);
    if (m_hWnd)
        Invalidate();
}

void CPreviewView::OnDisplayPageNumber(UINT page, UINT pagesDisplayed)
{
    // "Page %u\nPages %u-%u\n": the first line for one page, the second
    // for a spread.
    CString format = m_pPreviewInfo ? m_pPreviewInfo->m_strPageDesc : AfxLoadFrameworkString(AFX_IDS_PREVIEWPAGEDESC);
    CString line;
    int newline = format.Find(L'\n');
    UINT last = m_pPreviewInfo ? m_pPreviewInfo->GetMaxPage() : page;
    wchar_t text[128];
    // With two pages shown and 5 the last, page 3 reads as 3-4, while page 5 has no neighbour and
    // takes the single form.
    if (pagesDisplayed > 1 && page < last) {
        // A description without a newline serves both forms.
        CString rest = newline < 0 ? format : format.Mid(newline + 1);
        int end = rest.Find(L'\n');
        line = end < 0 ? rest : rest.Left(end);
        swprintf(text, 128, line.GetString(), page, page + pagesDisplayed - 1);
    } else {
        line = newline < 0 ? format : format.Left(newline);
        swprintf(text, 128, line.GetString(), page);
    }
    if (CFrameWnd* frame = GetParentFrame())
        frame->SetMessageText(text);
}

CRect CPreviewView::PageRect(UINT index) const
{
    // Pages side by side with a margin, keeping the paper's shape.
    CRect client;
    ::GetClientRect(m_hWnd, &client);
    const int margin = 8;
    // Margins stand before, between and after the pages: a client width of 1016 with two pages
    // leaves (1016 - 24) / 2 = 496 for each.
    int slotWidth = (client.Width() - margin * static_cast<int>(m_nPages + 1)) / static_cast<int>(m_nPages);
    int slotHeight = client.Height() - 2 * margin;
    int paperWidth = m_pPrinterDC ? m_pPrinterDC->GetDeviceCaps(HORZRES) : 850;
    int paperHeight = m_pPrinterDC ? m_pPrinterDC->GetDeviceCaps(VERTRES) : 1100;
    // The paper is fitted to the slot's width first, then to its height if it came out too tall. A
    // slot 496 wide gives 850 x 1100 paper a height of 642, which is kept if the slot is at least
    // that high.
    int width = slotWidth, height = ::MulDiv(slotWidth, paperHeight, paperWidth);
    if (height > slotHeight) {
        height = slotHeight;
        width = ::MulDiv(slotHeight, paperWidth, paperHeight);
    }
    // Zoom doubles or quadruples the fitted size, so the rectangle may reach beyond the window.
    if (m_nZoomState != ZOOM_OUT) {
        width = width * (m_nZoomState == ZOOM_IN ? 4 : 2);
        height = height * (m_nZoomState == ZOOM_IN ? 4 : 2);
    }
    // The page is centred on its slot, so a zoomed one can start left of it: 496 doubled to 992
    // moves the edge 248 to the left.
    int left = margin + static_cast<int>(index) * (slotWidth + margin) + (slotWidth - width) / 2;
    return CRect(left, margin, left + (width > 0 ? width : 0), margin + (height > 0 ? height : 0));
}

void CPreviewView::OnDraw(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, ::GetSysColor(COLOR_APPWORKSPACE));
    if (!m_pPrintView || !m_pPreviewInfo || !m_pPrinterDC)
        return;
    for (UINT i = 0; i < m_nPages; ++i) {
        UINT page = m_nCurrentPage + i;
        if (m_pPreviewInfo->GetMaxPage() != 0xFFFF && page > m_pPreviewInfo->GetMaxPage())
            break;
        CRect paper = PageRect(i);
        dc->FillSolidRect(&paper, RGB(255, 255, 255));
        dc->Draw3dRect(&paper, RGB(0, 0, 0), RGB(0, 0, 0));
        // The page drawn as printed, scaled to the paper on the screen.
        int saved = dc->SaveDC();
        // The screen DC is lent for this page only. The handle is taken back before RestoreDC
        // undoes the clipping and mapping, so the next page starts from a clean state.
        m_pPreviewDC->m_hDC = dc->m_hDC;
        m_pPreviewInfo->m_nCurPage = page;
        m_pPrintView->OnPrepareDC(m_pPreviewDC, m_pPreviewInfo);
        dc->IntersectClipRect(&paper);
        ::SetMapMode(dc->m_hDC, MM_ANISOTROPIC);
        ::SetWindowExtEx(dc->m_hDC, m_pPrinterDC->GetDeviceCaps(HORZRES), m_pPrinterDC->GetDeviceCaps(VERTRES), nullptr);
        ::SetViewportExtEx(dc->m_hDC, paper.Width(), paper.Height(), nullptr);
        ::SetViewportOrgEx(dc->m_hDC, paper.left, paper.top, nullptr);
        // The drawing area is in printer pixels, like the window extent above. With 4800 across
        // the page and paper 480 wide on screen, ten units make one screen pixel.
        m_pPreviewInfo->m_rectDraw.SetRect(0, 0, m_pPrinterDC->GetDeviceCaps(HORZRES), m_pPrinterDC->GetDeviceCaps(VERTRES));
        m_pPrintView->OnPrint(m_pPreviewDC, m_pPreviewInfo);
        m_pPreviewDC->m_hDC = nullptr;
        dc->RestoreDC(saved);
        // A printing view that does not know its length in advance can end the spread here by
        // clearing the flag.
        if (!m_pPreviewInfo->m_bContinuePrinting)
            break;
    }
    // The loop left the number of the last page it reached; the record goes back to the first
    // shown page.
    m_pPreviewInfo->m_nCurPage = m_nCurrentPage;
}

void CPreviewView::OnActivateView(BOOL activate, CView*, CView*)
{
    if (activate)
        OnDisplayPageNumber(m_nCurrentPage, m_nPages);
}

void CPreviewView::OnNumPageChange()
{
    // The choice is stored in the application, where the next SetPrintView can find it, and the
    // button's text names the layout a click would switch to.
    m_nPages = m_nPages == 1 ? 2 : 1;
    if (CWinApp* app = AfxGetApp())
        app->m_nNumPreviewPages = m_nPages;
    if (m_pToolBar)
        m_pToolBar->SetDlgItemText(AFX_ID_PREVIEW_NUMPAGE,
                                   AfxLoadFrameworkString(m_nPages == 1 ? AFX_IDS_TWOPAGE : AFX_IDS_ONEPAGE));
    SetCurrentPage(m_nCurrentPage, TRUE);
}

void CPreviewView::OnNextPage()
{
    // Moves by one page even when two are shown, so 3-4 becomes 4-5; SetCurrentPage stops it at
    // the end.
    SetCurrentPage(m_nCurrentPage + 1, TRUE);
}

void CPreviewView::OnPrevPage()
{
    if (m_nCurrentPage > 1)
        SetCurrentPage(m_nCurrentPage - 1, TRUE);
}

void CPreviewView::OnZoomIn()
{
    // The states run 0, 1, 2 and PageRect turns them into factors 1, 2 and 4.
    if (m_nZoomState < ZOOM_IN)
        m_nZoomState++;
    Invalidate();
}

void CPreviewView::OnZoomOut()
{
    if (m_nZoomState > ZOOM_OUT)
        m_nZoomState--;
    Invalidate();
}

void CPreviewView::OnUpdateNumPageChange(CCmdUI* cmdUI)
{
    // The second test keeps the button usable while two pages are shown, so the user can go back
    // to one. These update handlers need the m_pPreviewInfo made by SetPrintView.
    cmdUI->Enable(m_nMaxPages > 1 && (m_pPreviewInfo->GetMaxPage() > 1 || m_nPages > 1));
}

void CPreviewView::OnUpdateNextPage(CCmdUI* cmdUI)
{
    UINT last = m_pPreviewInfo->GetMaxPage();
    // When the length is known, the last page shown must lie before the end: pages 4-5 of 5 give 4
    // + 2 - 1 < 5, which is false.
    cmdUI->Enable(last == 0xFFFF ? m_pPreviewInfo->m_bContinuePrinting : m_nCurrentPage + m_nPages - 1 < last);
}

void CPreviewView::OnUpdatePrevPage(CCmdUI* cmdUI)
{
    cmdUI->Enable(m_nCurrentPage > m_pPreviewInfo->GetMinPage());
}

void CPreviewView::OnUpdateZoomIn(CCmdUI* cmdUI)
{
    cmdUI->Enable(m_nZoomState != ZOOM_IN);
}

void CPreviewView::OnUpdateZoomOut(CCmdUI* cmdUI)
{
    cmdUI->Enable(m_nZoomState != ZOOM_OUT);
}

void CPreviewView::OnPreviewClose()
{
    // Copied to locals because DestroyWindow below deletes this object; after it only the locals
    // may be used.
    CFrameWnd* frame = GetParentFrame();
    CView* original = m_pOrigView;
    CPrintPreviewState* state = m_pPreviewState;
    if (m_pToolBar) {
        // The bar was made with m_bAutoDelete, so it is destroyed but not deleted here.
        m_pToolBar->DestroyWindow();
        m_pToolBar = nullptr;
    }
    if (frame && state) {
        // The frame needs the state to restore itself, so this comes before the state is deleted.
        frame->OnSetPreviewMode(FALSE, state);
        frame->SetActiveView(original);
    }
    delete state;
    m_pPreviewState = nullptr;
    DestroyWindow();  // deletes this
    if (frame)
        frame->RecalcLayout();
}

void CPreviewView::OnPreviewPrint()
{
    // Closing deletes this view, so the pointer is read first. The print command is sent only
    // afterwards, when the original view is active again.
    CView* printView = m_pPrintView;
    OnPreviewClose();
    if (printView) {
        CWnd* main = AfxGetMainWnd();
        if (main)
            main->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    }
}

void CPreviewView::PostNcDestroy()
{
    // The view must have been made with new.
    delete this;
}

// Every failure path frees the state, as the caller has given it up.
BOOL AfxDoPrintPreview(CView* printView, CPrintPreviewState* state, CRuntimeClass* previewViewClass)
{
    CFrameWnd* frame = printView ? printView->GetParentFrame() : nullptr;
    if (!previewViewClass)
        previewViewClass = RUNTIME_CLASS(CPreviewView);
    auto* preview = frame ? dynamic_cast<CPreviewView*>(previewViewClass->CreateObject()) : nullptr;
    if (!preview) {
        delete state;
        return FALSE;
    }
    preview->m_pOrigView = printView;
    preview->m_pPreviewState = state;
    // Without a printer there is no page to show: the preview does not start.
    if (!state || !preview->SetPrintView(printView)) {
        // No window exists yet, so PostNcDestroy will not run and the view is deleted directly.
        delete preview;
        delete state;
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
        return FALSE;
    }
    // The frame gives up its main pane before the preview is created with that pane's ID.
    frame->OnSetPreviewMode(TRUE, state);
    frame->m_lpfnCloseProc = ClosePreview;
    CCreateContext context;
    context.m_pCurrentDoc = printView->GetDocument();
    context.m_pCurrentFrame = frame;
    if (!preview->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), frame, AFX_IDW_PANE_FIRST,
                         &context)) {
        frame->OnSetPreviewMode(FALSE, state);
        delete state;
        return FALSE;
    }
    // The preview shows the document but is not one of its views.
    if (CDocument* doc = printView->GetDocument())
        doc->RemoveView(preview);
    // Set again after RemoveView, so the preview still reaches the document although it is not in
    // its list.
    preview->m_pDocument = printView->GetDocument();

    // Built at the first preview and reused by later ones.
    static std::vector<WORD> barTemplate = PreviewBarTemplate();
    preview->m_pToolBar = new CDialogBar;
    preview->m_pToolBar->m_bAutoDelete = TRUE;
    if (!preview->m_pToolBar->CreateDlgIndirect(reinterpret_cast<LPCDLGTEMPLATEW>(barTemplate.data()), frame)) {
        // Without its bar the preview still runs; code that uses m_pToolBar tests it for null.
        delete preview->m_pToolBar;
        preview->m_pToolBar = nullptr;
    } else {
        CDialogBar* bar = preview->m_pToolBar;
        bar->m_dwStyle = CBRS_TOP;
        bar->SetDlgCtrlID(AFX_IDW_PREVIEW_BAR);
        CRect rect;
        bar->GetWindowRect(&rect);
        // The template is in dialog units, so the size in pixels is measured from the finished
        // window.
        bar->m_sizeDefault = rect.Size();
        bar->ShowWindow(SW_SHOWNA);
        // The buttons' commands go to the preview, whose message map handles them.
        bar->SetOwner(preview);
    }
    // ClosePreview relies on the preview being the active view.
    frame->SetActiveView(preview);
    frame->RecalcLayout();
    return TRUE;
}
