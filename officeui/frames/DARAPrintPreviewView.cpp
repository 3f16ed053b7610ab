/*
 * Puts a library toolbar inside the preview bar and keeps it, the ribbon and the status bar in
 * step with the preview. WM_CREATE looks for the ribbon and status bar before it tries the
 * toolbar, because a frame with a ribbon gets no toolbar; activation tries again, since the
 * preview bar may not exist at creation. After that PlaceToolBar follows each resize,
 * UpdatePagesButton follows the pages command and OnDisplayPageNumber writes the page text.
 * WM_DESTROY clears the status text and takes the ribbon out of preview mode.
 */
#include "officeui/frames/DARAPrintPreviewView.h"
#include "officeui/foundation/DARAResourceScope.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/controls/DARAEdit.h"

#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARAGlobalUtils.h"
#include "officeui/docking/DARAStatusBar.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/frames/DARAMDIChildWnd.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/ribbon/DARARibbonBar.h"
#include "officeui/ribbon/DARARibbonButton.h"
#include "officeui/toolbars/DARAToolbarButton.h"

IMPLEMENT_DYNAMIC(CDARAPrintPreviewToolBar, CDARAToolBar)
IMPLEMENT_DYNCREATE(CDARAPrintPreviewView, CPreviewView)

namespace {

// The status bar's simple-mode pane.
constexpr int kSimplePane = 255;
constexpr UINT kSetMessageString = 0x0362;  // WM_SETMESSAGESTRING
constexpr UINT kRibbonBarId = 0xE806;

// Only this preview's toolbars take mnemonics while it shows.
const bool s_previewClassSet = [] {
    // Runs while the program's static objects are initialised, so the class is registered before a
    // preview opens; the bool is there to make the lambda run.
    CDARAFrameImpl::s_pPrintPreviewToolBarClass = RUNTIME_CLASS(CDARAPrintPreviewToolBar);
    return true;
}();

// A missing button gives -1, which UpdatePagesButton takes as no picture to change to.
int ImageOf(const CDARAToolbarButton* button)
{
    return button ? button->GetImage() : -1;
}

}  // namespace

INT_PTR CDARAPrintPreviewToolBar::OnToolHitTest(CPoint point, TOOLINFOW* pTI) const
{
    // The tooltip texts are the library's own.
    CDARAResourceScope scope;
    return CDARAToolBar::OnToolHitTest(point, pTI);
}

LRESULT CDARAPrintPreviewToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CONTEXTMENU)
        return 0;
    // Undoes the AddControlBar of CreatePreviewToolBar while the window still exists; otherwise
    // the manager would keep a pointer to a toolbar that goes with its view.
    if (message == WM_DESTROY)
        if (CDARADockManager* manager = CDARAGlobalUtils::GetDockManager(GetDockSite()))
            manager->RemoveControlBar(this);
    return CDARAToolBar::WindowProc(message, wParam, lParam);
}

CFrameWnd* CDARAPrintPreviewView::GetPreviewFrame() const
{
    CFrameWnd* frame = GetParentFrame();
    // In an MDI child the ribbon and status bar belong to the outer frame, so the lookup moves up
    // to it. Any other parent frame is used as it is, and the result can be null.
    if (frame && frame->IsKindOf(RUNTIME_CLASS(CDARAMDIChildWnd)))
        frame = frame->GetTopLevelFrame();
    return frame;
}

BOOL CDARAPrintPreviewView::CreatePreviewToolBar()
{
    // WM_CREATE and each activation come through here, so an existing toolbar ends the call at
    // once with TRUE.
    if (m_wndToolBar.GetSafeHwnd())
        return TRUE;
    if (m_pRibbonBar || !m_pToolBar || !m_pToolBar->GetSafeHwnd())
        return FALSE;
    const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_HIDE_INPLACE;
    if (!m_wndToolBar.Create(m_pToolBar, style, AFX_IDW_TOOLBAR))
        return FALSE;
    // Hot images only where 32-bit alpha images can be shown.
    const BOOL hot = DARAGlobals().m_bUse32BitImages && DARAAllowsHighColorImages();
    // A failed load destroys the window again, so that the test at the top does not take it for a
    // finished toolbar and a later activation can start over.
    if (!m_wndToolBar.LoadToolBar(kToolBarResource, 0, 0, TRUE, 0, 0, hot ? kToolBarHotResource : 0)) {
        m_wndToolBar.DestroyWindow();
        return FALSE;
    }
    m_wndToolBar.SetOwner(this);
    m_iPagesButton = m_wndToolBar.CommandToIndex(AFX_ID_PREVIEW_NUMPAGE);
    m_iTwoPageImage = ImageOf(m_wndToolBar.GetButton(m_iPagesButton));
    const int onePage = m_wndToolBar.CommandToIndex(kOnePageCommand);
    m_iOnePageImage = ImageOf(m_wndToolBar.GetButton(onePage));
    if (onePage >= 0) {
        // The one-page button has given its picture and goes. Removing it can shift the pages
        // button: with one-page at 1 and pages at 2, pages ends up at 1, so its index is looked up
        // again.
        m_wndToolBar.RemoveButton(onePage);
        m_iPagesButton = m_wndToolBar.CommandToIndex(AFX_ID_PREVIEW_NUMPAGE);
    }
    // Print shows its text and picture, Close its text only.
    const struct {
        UINT id;
        LPCWSTR text;
        BOOL image;
    } labelled[] = {{AFX_ID_PREVIEW_PRINT, L"&Print...", TRUE}, {AFX_ID_PREVIEW_CLOSE, L"&Close", FALSE}};
    for (const auto& item : labelled) {
        CDARAToolbarButton* button = m_wndToolBar.GetButton(m_wndToolBar.CommandToIndex(item.id));
        if (!button)
            continue;
        // Fills in a text only where the loaded button has none.
        if (button->m_strText.IsEmpty())
            button->m_strText = item.text;
        button->m_bText = TRUE;
        button->m_bImage = item.image;
    }
    if (CFrameWnd* parent = GetParentFrame())
        if (CDARADockManager* manager = CDARAGlobalUtils::GetDockManager(parent))
            manager->AddControlBar(&m_wndToolBar);
    PlaceToolBar();
    return TRUE;
}

void CDARAPrintPreviewView::PlaceToolBar()
{
    if (!m_wndToolBar.GetSafeHwnd() || !m_pToolBar || !m_pToolBar->GetSafeHwnd())
        return;
    CFrameWnd* frame = GetParentFrame();
    if (!frame)
        return;
    // The toolbar's own layout decides the height, and both the preview bar and the toolbar in it
    // are set to that height and the frame's client width.
    const CSize size = m_wndToolBar.CalcFixedLayout(TRUE, TRUE);
    CRect client, bar;
    frame->GetClientRect(&client);
    m_pToolBar->GetWindowRect(&bar);
    frame->ScreenToClient(&bar);
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW;
    m_pToolBar->SetWindowPos(nullptr, bar.left, bar.top, client.Width(), size.cy, flags);
    m_wndToolBar.SetWindowPos(nullptr, 0, 0, client.Width(), size.cy, flags);
    // A dialog bar reports m_sizeDefault when the frame lays out its bars; with the old height
    // left there, the next RecalcLayout would undo the resize.
    if (auto* dialogBar = DYNAMIC_DOWNCAST(CDialogBar, m_pToolBar))
        dialogBar->m_sizeDefault.cy = size.cy;
    // RecalcLayout can resize the view, whose WM_SIZE comes back to this method. The size is
    // stored first, so the nested call finds nothing changed and the recursion ends.
    if (m_sizeLastToolBar != CSize(client.Width(), size.cy)) {
        m_sizeLastToolBar = CSize(client.Width(), size.cy);
        frame->RecalcLayout();
        frame->UpdateWindow();
    }
}

void CDARAPrintPreviewView::UpdatePagesButton()
{
    if (m_pRibbonBar) {
        if (!m_pRibbonPagesButton)
            m_pRibbonPagesButton =
                dynamic_cast<CDARARibbonButton*>(m_pRibbonBar->FindByID(AFX_ID_PREVIEW_NUMPAGE, FALSE));
        if (!m_pRibbonPagesButton)
            return;
        // One page shown gives image 5 and key 2, any other number gives image 4 and key 1. The
        // image also serves as the record of the state: key and redraw follow only when it
        // differs.
        const int image = m_nPages == 1 ? kRibbonOnePageImage : kRibbonTwoPageImage;
        if (m_pRibbonPagesButton->m_nLargeImageIndex != image) {
            m_pRibbonPagesButton->m_nLargeImageIndex = image;
            m_pRibbonPagesButton->SetKeys(m_nPages == 1 ? L"2" : L"1");
            m_pRibbonPagesButton->Redraw();
        }
        return;
    }
    CDARAToolbarButton* button = m_wndToolBar.GetSafeHwnd() ? m_wndToolBar.GetButton(m_iPagesButton) : nullptr;
    if (!button)
        return;
    const int image = m_nPages == 1 ? m_iOnePageImage : m_iTwoPageImage;
    // OnCmdMsg calls this for command updates as well as presses, so an unchanged picture must not
    // cause a repaint.
    if (image < 0 || button->GetImage() == image)
        return;
    if (button->m_bUserButton)
        button->m_iUserImage = image;
    else
        button->m_iImage = image;
    CRect rect;
    m_wndToolBar.GetItemRect(m_iPagesButton, &rect);
    m_wndToolBar.InvalidateRect(&rect);
}

BOOL CDARAPrintPreviewView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    const BOOL handled = CPreviewView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    // A non-null pHandlerInfo means that a handler is only being looked up, not run. The base goes
    // first, so that m_nPages already holds the new count when the button is updated.
    if (nID == AFX_ID_PREVIEW_NUMPAGE && !pHandlerInfo)
        UpdatePagesButton();
    return handled;
}

void CDARAPrintPreviewView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (bActivate)
        CreatePreviewToolBar();
    CPreviewView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CDARAPrintPreviewView::OnDisplayPageNumber(UINT nPage, UINT nPagesDisplayed)
{
    // Two texts: one for a page, one for a spread; each takes only numbers.
    // Without a description nothing is shown.
    const CString format = m_pPreviewInfo ? m_pPreviewInfo->m_strPageDesc : CString();
    if (format.IsEmpty())
        return;
    CString single, spread;
    AfxExtractSubString(single, format, 0, L'\n');
    AfxExtractSubString(spread, format, 1, L'\n');
    const UINT last = m_pPreviewInfo ? m_pPreviewInfo->GetMaxPage() : nPage;
    // The text for what is shown; it must take exactly the numbers given.
    const BOOL spreadShown = nPagesDisplayed > 1 && nPage < last;
    CString chosen = spreadShown ? spread : single;
    CString check = chosen;
    CString text;
    // Replace returns how many %u it removed, and a % still left is some other conversion that
    // would read an argument not passed. "Page %u of %s" has the right count for a single page but
    // leaves a %, so nothing is shown.
    if (check.Replace(L"%u", L"") == (spreadShown ? 2 : 1) && check.Find(L'%') < 0) {
        if (spreadShown)
            text.Format(chosen, nPage, nPage + nPagesDisplayed - 1);
        else
            text.Format(chosen, nPage);
    }
    if (text.IsEmpty())
        return;
    CFrameWnd* frame = GetPreviewFrame();
    if (m_pStatusBar && m_pStatusBar->GetSafeHwnd())
        m_pStatusBar->SetPaneText(kSimplePane, text);
    else if (frame)
        frame->SendMessage(kSetMessageString, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(text)));
}

LRESULT CDARAPrintPreviewView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CPreviewView::WindowProc(message, wParam, lParam);
        // -1 tells Windows that creation failed, so the frame's bars are left untouched.
        if (result == -1)
            return -1;
        if (CFrameWnd* frame = GetPreviewFrame()) {
            m_pRibbonBar = DYNAMIC_DOWNCAST(CDARARibbonBar, frame->GetDlgItem(kRibbonBarId));
            if (m_pRibbonBar) {
                m_pRibbonBar->SetPrintPreviewMode(TRUE);
                UpdatePagesButton();
            }
            m_pStatusBar = DYNAMIC_DOWNCAST(CDARAStatusBar, frame->GetDlgItem(AFX_IDW_STATUS_BAR));
            if (m_pStatusBar)
                m_pStatusBar->SetPaneText(kSimplePane, L"");
        }
        CreatePreviewToolBar();
        return result;
    }
    case WM_SIZE: {
        const LRESULT result = CPreviewView::WindowProc(message, wParam, lParam);
        PlaceToolBar();
        return result;
    }
    case WM_ERASEBKGND: {
        CRect client;
        GetClientRect(&client);
        if (CDARAVisualManager::GetInstance()->OnEraseMDIClientArea(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                                                                     client))
            return TRUE;
        break;
    }
    case WM_DESTROY:
        // When the whole frame closes, its bars can lose their windows before the view does, hence
        // the handle tests.
        if (m_pStatusBar && m_pStatusBar->GetSafeHwnd())
            m_pStatusBar->SetPaneText(kSimplePane, L"");
        if (m_pRibbonBar && m_pRibbonBar->GetSafeHwnd())
            m_pRibbonBar->SetPrintPreviewMode(FALSE);
        // With the pointers cleared, a late UpdatePagesButton cannot reach the ribbon.
        m_pRibbonBar = nullptr;
        m_pRibbonPagesButton = nullptr;
        break;
    default:
        break;
    }
    return CPreviewView::WindowProc(message, wParam, lParam);
}
