/*
 * Connects a document to a child window and runs its print jobs. On creation a view joins the
 * document named in its creation context; after that it offers that document the commands it does
 * not handle, and it paints through OnPrepareDC followed by OnDraw. Printing uses the same pair:
 * OnPreparePrinting settles printer and page range in a CPrintInfo, then PrintPages walks the
 * pages, with OnPrint falling back on OnDraw. Form views get their window from a dialog template
 * and add keyboard and focus handling. A view deletes itself once its window is gone, so it must
 * be allocated with new.
 */
#include "classlib/View.h"

#include "classlib/CommonDialogs.h"
#include "classlib/Document.h"
#include "classlib/LayerResources.h"
#include "classlib/PreviewView.h"
#include "classlib/WinApp.h"
#include "classlib/WndClasses.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
    ON_MESSAGE(WM_MOUSEACTIVATE, OnMouseActivateMessage)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

CPrintInfo::CPrintInfo()
{
    m_pPD = new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION);
    SetMinPage(1);
    // 0xFFFF doubles as "page count unknown": OnPrepareDC tests for this value, so a view that
    // knows its count must set a real maximum.
    SetMaxPage(0xFFFF);
    m_pPD->m_pd.nFromPage = 1;
    m_pPD->m_pd.nToPage = 0xFFFF;
    m_strPageDesc = AfxLoadFrameworkString(AFX_IDS_PREVIEWPAGEDESC);
}

// The dialog object belongs to this class. A printer DC still stored in it is deleted too, so code
// that hands the DC to another owner must clear hDC first, as OnFilePrint does.
CPrintInfo::~CPrintInfo()
{
    if (m_pPD) {
        if (m_pPD->m_pd.hDC)
            ::DeleteDC(m_pPD->m_pd.hDC);
        delete m_pPD;
    }
}

void CPrintInfo::SetMinPage(UINT page) { m_pPD->m_pd.nMinPage = static_cast<WORD>(page); }
void CPrintInfo::SetMaxPage(UINT page) { m_pPD->m_pd.nMaxPage = static_cast<WORD>(page); }
UINT CPrintInfo::GetMinPage() const { return m_pPD->m_pd.nMinPage; }
UINT CPrintInfo::GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
UINT CPrintInfo::GetOffsetPage() const { return m_nOffsetPage; }

// The dialog's page numbers count only when PD_PAGENUMS is set. With limits 1 to 10 and a chosen
// range of 3 to 5 this gives 3; without the flag it gives 1, whatever nFromPage holds.
UINT CPrintInfo::GetFromPage() const
{
    return (m_pPD->m_pd.Flags & PD_PAGENUMS) ? m_pPD->m_pd.nFromPage : GetMinPage();
}

UINT CPrintInfo::GetToPage() const
{
    return (m_pPD->m_pd.Flags & PD_PAGENUMS) ? m_pPD->m_pd.nToPage : GetMaxPage();
}

CView::CView() = default;

// Leaves the document's view list, so the document does not keep a pointer to a deleted view.
CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCTW& cs)
{
    if (!cs.lpszClass) {
        if (!AfxDeferRegisterClass(AFX_WNDFRAMEORVIEW_REG))
            return FALSE;
        cs.lpszClass = AFX_WNDFRAMEORVIEW;
    }
    // A sunken edge instead of a flat border.
    if (cs.style & WS_BORDER) {
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
        cs.style &= ~WS_BORDER;
    }
    return TRUE;
}

// Returning -1 makes window creation fail, so a view whose base creation failed is not added to a
// document.
int CView::OnCreate(LPCREATESTRUCT create)
{
    if (CWnd::OnCreate(create) == -1)
        return -1;
    // A window made from a dialog template brings no context in its create parameters;
    // CFormView::Create leaves it in m_pCreateContext instead. The member is cleared below because
    // the context matters only during creation.
    auto* context = static_cast<CCreateContext*>(create->lpCreateParams);
    if (!context)
        context = m_pCreateContext;
    if (context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    m_pCreateContext = nullptr;
    return 0;
}

void CView::OnDestroy()
{
    // Runs while the window still exists: the frame must drop its active view pointer before the
    // view goes away.
    CFrameWnd* frame = GetParentFrame();
    if (frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr, FALSE);
    CWnd::OnDestroy();
}

// Nothing may touch the object after this call, including derived overrides that call down to it.
void CView::PostNcDestroy()
{
    delete this;
}

BOOL CView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo)
{
    // The view, then its document.
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(id, code, extra, handlerInfo);
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

// With the maximum left at 0xFFFF, PrintPages gets TRUE for page 1 and prints it, then FALSE for
// page 2 and stops before StartPage, which leaves a one-page job. For screen painting info is null
// and nothing changes.
void CView::OnPrepareDC(CDC* dc, CPrintInfo* info)
{
    // Printing stops after the first page unless the view knows its count.
    if (info && info->GetMaxPage() == 0xFFFF)
        info->m_bContinuePrinting = info->m_nCurPage == 1;
    (void)dc;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

// The sender is taken to have redrawn itself already. OnInitialUpdate passes a null sender, so
// there the view does invalidate itself.
void CView::OnUpdate(CView* sender, LPARAM, CObject*)
{
    if (sender != this)
        Invalidate();
}

void CView::OnActivateView(BOOL activate, CView* activateView, CView*)
{
    if (activate && activateView == this) {
        // The frame shows it is active: focus goes to the view unless a
        // child of it has it already.
        CFrameWnd* frame = GetParentFrame();
        // Only when the frame is the active window, since setting focus into an inactive one would
        // activate it.
        if (frame && frame == CWnd::FromHandle(::GetActiveWindow())) {
            HWND focus = ::GetFocus();
            if (focus != m_hWnd && !::IsChild(m_hWnd, focus))
                SetFocus();
        }
    }
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

BOOL CView::IsSelected(const CObject*) const
{
    return FALSE;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}

LRESULT CView::OnMouseActivateMessage(WPARAM wParam, LPARAM lParam)
{
    // The default handling goes first, because a parent or the default procedure may refuse
    // activation; the active view then stays as it was.
    LRESULT result = DefWindowProc(WM_MOUSEACTIVATE, wParam, lParam);
    if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT)
        return result;
    // A click makes the view the frame's active one.
    CFrameWnd* frame = GetParentFrame();
    if (frame && frame->GetActiveView() != this)
        frame->SetActiveView(this);
    return result;
}

BOOL CView::OnPreparePrinting(CPrintInfo* info)
{
    return DoPreparePrinting(info);
}

// On success hDC holds a printer DC, which CPrintInfo deletes unless the caller takes it over.
// Preview and direct printing reuse a DC that is already set; otherwise the application's printer
// settings supply one. FALSE covers a cancelled dialog as well as a missing printer.
BOOL CView::DoPreparePrinting(CPrintInfo* info)
{
    CWinApp* app = AfxGetApp();
    if (info->m_bPreview || info->m_bDirect) {
        // No dialog: the default printer.
        if (!info->m_pPD->m_pd.hDC) {
            if (!app || !app->GetPrinterDeviceDefaults(&info->m_pPD->m_pd))
                return FALSE;
            info->m_pPD->m_pd.hDC = info->m_pPD->CreatePrinterDC();
        }
        return info->m_pPD->m_pd.hDC != nullptr;
    }
    if (!app || app->DoPrintDialog(info->m_pPD) != IDOK)
        return FALSE;
    return info->m_pPD->m_pd.hDC != nullptr;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* dc, CPrintInfo*)
{
    OnDraw(dc);
}

void CView::OnEndPrintPreview(CDC* dc, CPrintInfo* info, POINT, CPreviewView*)
{
    OnEndPrinting(dc, info);
}

BOOL CView::PrintPages(CDC* dc, CPrintInfo* info)
{
    CString title = m_pDocument ? m_pDocument->GetTitle() : CString(L"");
    dc->m_bPrinting = TRUE;
    // Comes before StartDoc and before the page range is read, so an override can still set the
    // last page. Both exits below call OnEndPrinting, which keeps the two calls paired.
    OnBeginPrinting(dc, info);
    if (dc->StartDoc(title) <= 0) {
        OnEndPrinting(dc, info);
        return FALSE;
    }
    BOOL ok = TRUE;
    UINT to = info->GetToPage();
    for (info->m_nCurPage = info->GetFromPage(); info->m_nCurPage <= to; info->m_nCurPage++) {
        OnPrepareDC(dc, info);
        // Stopping here is a normal end: ok stays TRUE and the job is completed with EndDoc. Only
        // a failed StartPage or EndPage aborts it.
        if (!info->m_bContinuePrinting)
            break;
        if (dc->StartPage() <= 0) {
            ok = FALSE;
            break;
        }
        // The printable area in logical units.
        info->m_rectDraw.SetRect(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
        // Must follow OnPrepareDC, whose mapping mode and origins decide the conversion from
        // device units.
        dc->DPtoLP(&info->m_rectDraw);
        OnPrint(dc, info);
        if (dc->EndPage() <= 0) {
            ok = FALSE;
            break;
        }
    }
    if (ok)
        dc->EndDoc();
    else
        dc->AbortDoc();
    OnEndPrinting(dc, info);
    return ok;
}

void CView::OnFilePrint()
{
    CPrintInfo info;
    const MSG& current = AfxGetThreadState()->m_msgCur;
    if (current.message == WM_COMMAND && LOWORD(current.wParam) == ID_FILE_PRINT_DIRECT)
        info.m_bDirect = TRUE;
    if (!OnPreparePrinting(&info))
        return;
    CDC printer;
    // From here the CDC owns the handle. Clearing the dialog's copy keeps the CPrintInfo
    // destructor from deleting the same DC again.
    printer.Attach(info.m_pPD->m_pd.hDC);
    info.m_pPD->m_pd.hDC = nullptr;  // the CDC deletes it
    if (!PrintPages(&printer, &info))
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
}

void CView::OnFilePrintPreview()
{
    AfxDoPrintPreview(this, new CPrintPreviewState);
}

// --- Form views -------------------------------------------------------------

IMPLEMENT_DYNAMIC(CFormView, CView)

CFormView::CFormView(UINT templateId) : m_lpszTemplateName(MAKEINTRESOURCEW(templateId)) {}

// Only the pointer is kept, so the name must stay valid until Create has used it.
CFormView::CFormView(LPCWSTR templateName) : m_lpszTemplateName(templateName) {}

BOOL CFormView::Create(LPCWSTR, LPCWSTR, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                       CCreateContext* context)
{
    // CreateDlg takes no context argument, so it travels through this member to OnCreate, which
    // runs inside the call.
    m_pCreateContext = context;
    if (!CreateDlg(m_lpszTemplateName, parent))
        return FALSE;
    m_pCreateContext = nullptr;
    CRect templateRect;
    GetWindowRect(&templateRect);
    // Measured before the window is moved to the caller's rectangle, so it records the size the
    // template produced.
    m_sizeTemplate = templateRect.Size();
    SetDlgCtrlID(static_cast<int>(id));
    // The border style asked for becomes a client edge, as for any view.
    if (style & WS_BORDER)
        ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (style & WS_VISIBLE)
        ShowWindow(SW_NORMAL);
    return TRUE;
}

void CFormView::OnInitialUpdate()
{
    // Fills the controls from the members before the base class calls OnUpdate, so an OnUpdate
    // override finds them loaded.
    UpdateData(FALSE);
    CView::OnInitialUpdate();
}

BOOL CFormView::PreTranslateMessage(MSG* msg)
{
    if (CView::PreTranslateMessage(msg))
        return TRUE;
    // Dialog keys (Tab, arrows, mnemonics) inside the form.
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd))) {
        // Accelerators of the frame come first.
        CFrameWnd* frame = GetParentFrame();
        if (frame && frame->PreTranslateMessage(msg))
            return TRUE;
        return ::IsDialogMessageW(m_hWnd, msg);
    }
    return FALSE;
}

void CFormView::OnActivateView(BOOL activate, CView* activateView, CView* deactiveView)
{
    // The focus goes back to the control that had it.
    if (!activate && ::IsChild(m_hWnd, ::GetFocus()))
        m_hWndFocus = ::GetFocus();
    // The base may put focus on the form itself, so the saved control gets it back afterwards. The
    // handle is checked again because the control may have been destroyed, or its handle reused,
    // in the meantime.
    CView::OnActivateView(activate, activateView, deactiveView);
    if (activate && activateView == this && m_hWndFocus && ::IsWindow(m_hWndFocus) && ::IsChild(m_hWnd, m_hWndFocus))
        ::SetFocus(m_hWndFocus);
}
