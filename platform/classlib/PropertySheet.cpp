/*
 * Wraps the Windows property sheet control in page and sheet classes. Each page carries a
 * PROPSHEETPAGE record pointing back to itself; BuildAndCreate copies the records into one array
 * and calls PropertySheetW. The control is created modeless even for DoModal, which disables the
 * owner and runs its own message loop until the sheet has no current page or EndDialog is called.
 * GwPropertyPageProc ties each page object to its window, after which OnNotify turns the sheet's
 * notifications into virtual calls and their results into the answers the control expects.
 */
#include "classlib/PropertySheet.h"

#include "classlib/AfxRes.h"
#include "classlib/Controls.h"
#include "classlib/LayerResources.h"
#include "classlib/WinApp.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace {
// The sheet callback receives no pointer to its object, so BuildAndCreate leaves the sheet here
// while PropertySheetW runs. One per thread keeps sheets made on different threads apart.
thread_local CPropertySheet* t_sheetBeingMade = nullptr;
}  // namespace

// --- Pages ------------------------------------------------------------------

INT_PTR CALLBACK GwPropertyPageProc(HWND hwnd, UINT message, WPARAM, LPARAM lParam)
{
    // FALSE leaves the message to the default dialog handling.
    if (message != WM_INITDIALOG)
        return FALSE;
    // The page object comes with the page record; it takes over the window
    // here (its map sees everything after WM_INITDIALOG).
    auto* record = reinterpret_cast<PROPSHEETPAGEW*>(lParam);
    // CommonConstruct stored the object's address in the record, so a page must stay at that
    // address while a sheet uses it.
    auto* page = record ? reinterpret_cast<CPropertyPage*>(record->lParam) : nullptr;
    if (!page)
        return TRUE;
    if (!page->m_hWnd)
        page->SubclassWindow(hwnd);
    // Null when the parent window is not attached to a CPropertySheet object.
    page->m_pSheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(::GetParent(hwnd)));
    page->PreInitDialog();
    return page->OnInitDialog();
}

CPropertyPage::CPropertyPage()
{
    CommonConstruct(nullptr, 0);
}

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId)
{
    CommonConstruct(MAKEINTRESOURCEW(templateId), captionId);
}

CPropertyPage::CPropertyPage(LPCWSTR templateName, UINT captionId) : CDialog(templateName)
{
    CommonConstruct(templateName, captionId);
}

void CPropertyPage::CommonConstruct(LPCWSTR templateName, UINT captionId)
{
    m_psp.dwSize = sizeof m_psp;
    m_psp.dwFlags = 0;
    // The module is looked up by the template, so the dialog may come from another module than the
    // default one.
    m_psp.hInstance = templateName ? AfxFindResourceHandle(templateName, MAKEINTRESOURCEW(5)) : AfxGetResourceHandle();
    m_psp.pszTemplate = templateName;
    m_psp.pfnDlgProc = GwPropertyPageProc;
    m_psp.lParam = reinterpret_cast<LPARAM>(this);
    // Without a caption ID the flag stays off, and the tab takes the title of the dialog template.
    if (captionId) {
        m_strCaption = AfxLoadFrameworkString(captionId);
        m_psp.pszTitle = m_strCaption;
        m_psp.dwFlags |= PSP_USETITLE;
    }
}

// Only the pointer is kept, so the template must outlive the page's window. Call it before the
// record is handed over, in BuildAndCreate or in AddPage on an open sheet, because a copy made
// earlier does not see the change.
void CPropertyPage::SetTemplateIndirect(LPCDLGTEMPLATEW dialogTemplate)
{
    // pResource and pszTemplate share storage in the record; this flag tells the control which one
    // is meant.
    m_psp.dwFlags |= PSP_DLGINDIRECT;
    m_psp.pResource = dialogTemplate;
    m_lpDialogTemplate = dialogTemplate;
    m_lpszTemplateName = nullptr;
}

BOOL CPropertyPage::OnSetActive()
{
    // The first time the controls were filled by OnInitDialog.
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    // FALSE, when a control's value is rejected, becomes a refusal in OnNotify and the page stays
    // active.
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

LRESULT CPropertyPage::OnWizardBack()
{
    // Zero lets the wizard move to the neighbouring page, -1 keeps it here, and another value
    // names the page to go to.
    return 0;
}

LRESULT CPropertyPage::OnWizardNext()
{
    return 0;
}

BOOL CPropertyPage::OnWizardFinish()
{
    // Finishing takes what the page shows: it must be valid.
    return UpdateData(TRUE);
}

// The sheet ends itself: a page does not end any loop.
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}

void CPropertyPage::SetModified(BOOL changed)
{
    // The sheet keeps the changed state by page window and enables Apply while some page is
    // changed.
    HWND sheet = ::GetParent(m_hWnd);
    if (sheet)
        ::SendMessageW(sheet, changed ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CPropertyPage::CancelToClose()
{
    // The control turns OK into Close and disables Cancel, for changes that can no longer be taken
    // back.
    if (HWND sheet = ::GetParent(m_hWnd))
        ::SendMessageW(sheet, PSM_CANCELTOCLOSE, 0, 0);
}

LRESULT CPropertyPage::QuerySiblings(WPARAM wParam, LPARAM lParam)
{
    // The sheet passes the two values to its pages in turn until one answers with something other
    // than zero.
    HWND sheet = ::GetParent(m_hWnd);
    return sheet ? ::SendMessageW(sheet, PSM_QUERYSIBLINGS, wParam, lParam) : 0;
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // Only the sheet's notifications; the controls' go to the map.
    if (header->hwndFrom != ::GetParent(m_hWnd))
        return CDialog::OnNotify(wParam, lParam, result);
    // The control's answers mostly mean refusal when not zero, while the virtuals return TRUE for
    // consent, hence the negations. An OnKillActive that returns FALSE gives 1, which keeps the
    // page.
    LRESULT answer = 0;
    switch (header->code) {
    case PSN_SETACTIVE:
        answer = OnSetActive() ? 0 : -1;
        break;
    case PSN_KILLACTIVE:
        answer = !OnKillActive();
        break;
    case PSN_APPLY:
        // A refused Apply keeps the sheet open with this page showing.
        answer = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        break;
    case PSN_RESET:
        OnReset();
        break;
    case PSN_QUERYCANCEL:
        answer = !OnQueryCancel();
        break;
    case PSN_WIZBACK:
        answer = OnWizardBack();
        break;
    case PSN_WIZNEXT:
        answer = OnWizardNext();
        break;
    case PSN_WIZFINISH:
        answer = !OnWizardFinish();
        break;
    case PSN_HELP:
        // Help becomes an ordinary command to the page, so its message map can handle ID_HELP.
        SendMessage(WM_COMMAND, ID_HELP);
        break;
    default:
        return CDialog::OnNotify(wParam, lParam, result);
    }
    // A dialog's answer goes through DWLP_MSGRESULT as well.
    ::SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, answer);
    *result = answer;
    return TRUE;
}

BOOL CPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A page has no OK or Cancel of its own; the map only.
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CPropertyPage::PreTranslateMessage(MSG* msg)
{
    // The sheet does the dialog keys for all its pages.
    return CWnd::PreTranslateMessage(msg);
}

// --- Sheets -----------------------------------------------------------------

int CALLBACK GwPropertySheetCallback(HWND, UINT message, LPARAM lParam)
{
    // PSCB_PRECREATE comes before the window exists, with the dialog template in lParam, so the
    // styles can still be changed in memory. A style of -1, which DoModal sets, leaves the
    // template as it is.
    CPropertySheet* sheet = t_sheetBeingMade;
    if (message == PSCB_PRECREATE && sheet && sheet->m_dwCreateStyle != static_cast<DWORD>(-1) && lParam) {
        // The window's style and extended style, in either template form.
        auto* words = reinterpret_cast<WORD*>(lParam);
        // The extended form begins with the words 1 and 0xFFFF, then a help ID, the extended style
        // and the style, which makes them DWORDs 2 and 3. The older form begins with the style and
        // then the extended style.
        bool extended = words[0] == 1 && words[1] == 0xFFFF;
        auto* styles = reinterpret_cast<DWORD*>(lParam);
        DWORD* style = extended ? &styles[3] : &styles[0];
        DWORD* exStyle = extended ? &styles[2] : &styles[1];
        // The template's font flag stays: the font fields that follow it
        // would otherwise be read as controls.
        *style = sheet->m_dwCreateStyle | (*style & DS_SETFONT);
        *exStyle = sheet->m_dwCreateExStyle;
    }
    return 0;
}

CPropertySheet::CPropertySheet()
{
    CommonConstruct(nullptr, 0);
}

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
{
    m_strCaption = AfxLoadFrameworkString(captionId);
    CommonConstruct(parent, selectPage);
}

CPropertySheet::CPropertySheet(LPCWSTR caption, CWnd* parent, UINT selectPage) : m_strCaption(caption)
{
    CommonConstruct(parent, selectPage);
}

CPropertySheet::~CPropertySheet() = default;

// m_strCaption must be set before this call, since the header points to its text.
// PSH_PROPSHEETPAGE says that the pages are given as records, not as handles.
void CPropertySheet::CommonConstruct(CWnd* parent, UINT selectPage)
{
    m_psh.dwSize = sizeof m_psh;
    m_psh.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK;
    m_psh.hInstance = AfxGetResourceHandle();
    m_psh.pszCaption = m_strCaption;
    m_psh.nStartPage = selectPage;
    m_psh.pfnCallback = GwPropertySheetCallback;
    m_pParentWnd = parent;
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    m_pages.push_back(page);
    page->m_pSheet = this;
    // Before the window exists the page is only listed, and BuildAndCreate makes its record; an
    // open sheet needs a page handle at once.
    if (m_hWnd) {
        HPROPSHEETPAGE handle = ::CreatePropertySheetPageW(&page->m_psp);
        if (handle)
            ::SendMessageW(m_hWnd, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(handle));
    }
}

void CPropertySheet::RemovePage(CPropertyPage* page)
{
    RemovePage(GetPageIndex(page));
}

void CPropertySheet::RemovePage(int index)
{
    // Also catches the -1 that GetPageIndex gives for a page not in this sheet.
    if (index < 0 || index >= GetPageCount())
        return;
    if (m_hWnd)
        ::SendMessageW(m_hWnd, PSM_REMOVEPAGE, static_cast<WPARAM>(index), 0);
    // The page object is not deleted. The control was told first, and the list must keep the same
    // order so that indexes agree.
    m_pages.erase(m_pages.begin() + index);
}

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i] == page)
            return static_cast<int>(i);
    return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    // Until there is a window, the start page counts as the active one.
    if (!m_hWnd)
        return GetPage(static_cast<int>(m_psh.nStartPage));
    HWND current = reinterpret_cast<HWND>(::SendMessageW(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0));
    return dynamic_cast<CPropertyPage*>(CWnd::FromHandlePermanent(current));
}

int CPropertySheet::GetActiveIndex() const
{
    if (!m_hWnd)
        return static_cast<int>(m_psh.nStartPage);
    return GetPageIndex(GetActivePage());
}

BOOL CPropertySheet::SetActivePage(int index)
{
    if (!m_hWnd) {
        // Stored without a range check; BuildAndCreate replaces an index past the last page with
        // 0.
        m_psh.nStartPage = static_cast<UINT>(index);
        return TRUE;
    }
    return static_cast<BOOL>(::SendMessageW(m_hWnd, PSM_SETCURSEL, static_cast<WPARAM>(index), 0));
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page)
{
    int index = GetPageIndex(page);
    return index >= 0 && SetActivePage(index);
}

void CPropertySheet::SetTitle(LPCWSTR title, UINT style)
{
    m_strCaption = title ? title : L"";
    // Assigning the caption may move its text, so the header's pointer is set again. Only the
    // PSH_PROPTITLE bit is taken from style.
    m_psh.pszCaption = m_strCaption;
    m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | (style & PSH_PROPTITLE);
    if (m_hWnd)
        ::SendMessageW(m_hWnd, PSM_SETTITLEW, style, reinterpret_cast<LPARAM>(m_strCaption.GetString()));
}

CTabCtrl* CPropertySheet::GetTabControl() const
{
    return static_cast<CTabCtrl*>(
        CWnd::FromHandle(reinterpret_cast<HWND>(::SendMessageW(m_hWnd, PSM_GETTABCONTROL, 0, 0))));
}

// The message is posted and not sent, so a page can call this from OnSetActive: the buttons change
// after the switch of pages has finished.
void CPropertySheet::SetWizardButtons(DWORD flags)
{
    ::PostMessageW(m_hWnd, PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(flags));
}

void CPropertySheet::SetFinishText(LPCWSTR text)
{
    m_strFinishText = text ? text : L"";
    ::SendMessageW(m_hWnd, PSM_SETFINISHTEXTW, 0, reinterpret_cast<LPARAM>(m_strFinishText.GetString()));
}

BOOL CPropertySheet::PressButton(int button)
{
    return static_cast<BOOL>(::SendMessageW(m_hWnd, PSM_PRESSBUTTON, static_cast<WPARAM>(button), 0));
}

void CPropertySheet::EndDialog(int result)
{
    // As the Cancel button would, without asking the pages.
    m_nModalResult = result;
    // Tells RunSheetLoop to keep this result and not ask the control for one.
    m_bEndedByCall = TRUE;
    // A modal sheet only leaves its loop here and DoModal destroys the window; a modeless one is
    // destroyed below.
    if (m_nFlags & WF_CONTINUEMODAL)
        EndModalLoop(result);
    if (m_bModeless && m_hWnd)
        DestroyWindow();
}

HWND CPropertySheet::BuildAndCreate(HWND owner)
{
    // The control wants one contiguous array, while each record lives in its page object. It is
    // rebuilt on every call, so a sheet can be shown again with other pages.
    m_pageRecords.clear();
    for (CPropertyPage* page : m_pages) {
        page->m_pSheet = this;
        m_pageRecords.push_back(page->m_psp);
    }
    // PSH_MODELESS makes PropertySheetW return the window at once and not run a loop of its own.
    m_psh.dwFlags |= PSH_PROPSHEETPAGE | PSH_MODELESS | PSH_USECALLBACK;
    m_psh.pfnCallback = GwPropertySheetCallback;
    m_psh.nPages = static_cast<UINT>(m_pageRecords.size());
    m_psh.ppsp = m_pageRecords.empty() ? nullptr : m_pageRecords.data();
    m_psh.hwndParent = owner;
    m_psh.pszCaption = m_strCaption;
    if (m_psh.nStartPage >= m_psh.nPages)
        m_psh.nStartPage = 0;

    // The callback's sheet and the creation hook must both be in place during PropertySheetW and
    // be removed straight after it, before any return.
    t_sheetBeingMade = this;
    GwHookWindowCreate(this);
    HWND hwnd = reinterpret_cast<HWND>(::PropertySheetW(&m_psh));
    bool attached = GwUnhookWindowCreate();
    t_sheetBeingMade = nullptr;
    // PropertySheetW reports failure as -1, or as 0.
    if (!hwnd || hwnd == reinterpret_cast<HWND>(-1))
        return nullptr;
    // A window that did not become this object's own is of no use, since its messages would not
    // reach WindowProc.
    if (!attached || m_hWnd != hwnd) {
        ::DestroyWindow(hwnd);
        return nullptr;
    }
    // Called directly, once m_hWnd is set, because OnInitDialog sends messages to the sheet.
    OnInitDialog();
    return hwnd;
}

BOOL CPropertySheet::OnInitDialog()
{
    // Tabs in one scrolling row unless stacked tabs are wanted.
    if (!m_bStacked) {
        if (CTabCtrl* tabs = GetTabControl())
            if (tabs->m_hWnd)
                tabs->ModifyStyle(TCS_MULTILINE, TCS_SINGLELINE);
    }
    return TRUE;
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD style, DWORD exStyle)
{
    // -1 asks for the usual styles. Replacing it also means the callback does write the style, as
    // it skips -1.
    if (style == static_cast<DWORD>(-1))
        style = DS_MODALFRAME | DS_3DLOOK | DS_CONTEXTHELP | DS_SETFONT | WS_POPUP | WS_VISIBLE | WS_CAPTION;
    m_dwCreateStyle = style;
    m_dwCreateExStyle = exStyle;
    m_bModeless = TRUE;
    // Without a parent the one given to the constructor stays.
    if (parent)
        m_pParentWnd = parent;
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    return BuildAndCreate(owner) != nullptr;
}

BOOL CPropertySheet::ContinueModal()
{
    if (!CWnd::ContinueModal())
        return FALSE;
    // OK, Cancel or Finish leave the sheet without a current page.
    return m_hWnd && ::SendMessageW(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0) != 0;
}

int CPropertySheet::RunSheetLoop()
{
    m_nFlags |= WF_CONTINUEMODAL;
    int result = -1;
    // Tested once before the loop, as a sheet already without a current page has nothing to wait
    // for.
    if (ContinueModal()) {
        DWORD flags = MLF_SHOWONIDLE;
        if (GetStyle() & DS_NOIDLEMSG)
            flags |= MLF_NOIDLEMSG;
        result = RunModalLoop(flags);
    }
    // The sheet's own answer (OK and Finish give IDOK, Cancel IDCANCEL),
    // unless EndDialog gave one.
    if (!m_bEndedByCall && m_hWnd) {
        // The window must still exist for this question, so DoModal destroys it only afterwards.
        // Zero or a negative answer counts as Cancel.
        LRESULT sheetResult = ::SendMessageW(m_hWnd, PSM_GETRESULT, 0, 0);
        result = sheetResult > 0 ? static_cast<int>(sheetResult) : IDCANCEL;
    }
    // The control reports Finish as IDOK; callers of a wizard get ID_WIZFINISH, also when
    // EndDialog was given IDOK.
    if (IsWizard() && result == IDOK)
        result = ID_WIZFINISH;
    m_nFlags &= ~WF_CONTINUEMODAL;
    return result;
}

INT_PTR CPropertySheet::DoModal()
{
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    // With no parent window, the main window is the owner, but only if it is visible.
    if (!owner) {
        CWnd* main = AfxGetMainWnd();
        if (main && main->m_hWnd && ::IsWindowVisible(main->m_hWnd))
            owner = main->m_hWnd;
    }
    // A child window cannot own the sheet, so a view, for example, leads up to its frame.
    while (owner && (::GetWindowLongPtrW(owner, GWL_STYLE) & WS_CHILD))
        owner = ::GetParent(owner);
    // Remembered so that an owner that was disabled beforehand is not enabled at the end.
    bool ownerEnabled = owner && ::IsWindowEnabled(owner);

    m_bModeless = FALSE;
    m_dwCreateStyle = static_cast<DWORD>(-1);
    m_nModalResult = -1;
    m_bEndedByCall = FALSE;
    // The owner has not been disabled yet, so a failure has nothing to undo.
    if (!BuildAndCreate(owner))
        return -1;
    // A modeless sheet does not disable its owner, so this is what makes it modal.
    if (ownerEnabled)
        ::EnableWindow(owner, FALSE);

    int result = RunSheetLoop();

    // The owner is enabled before the sheet is destroyed; otherwise Windows would pass activation
    // to some other window. It may itself have been destroyed during the loop.
    if (ownerEnabled && ::IsWindow(owner)) {
        ::EnableWindow(owner, TRUE);
        ::SetActiveWindow(owner);
    }
    if (m_hWnd)
        ::DestroyWindow(m_hWnd);
    return result;
}

BOOL CPropertySheet::PreTranslateMessage(MSG* msg)
{
    // The base class goes first; only key messages it leaves alone are offered to the control, and
    // TRUE means they must not be dispatched again.
    if (CWnd::PreTranslateMessage(msg))
        return TRUE;
    // Tab, arrows, Enter and Escape for the sheet and its pages.
    if (m_hWnd && (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)) &&
        ((msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)))
        return static_cast<BOOL>(::SendMessageW(m_hWnd, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(msg)));
    return FALSE;
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Kept in a local because handling the message may delete this object; the first test
    // afterwards reads no member.
    const HWND hwnd = m_hWnd;
    LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    // A derived sheet may have closed itself on a button, and gone with its
    // window: nothing of it may be touched then.
    if (!::IsWindow(hwnd) || CWnd::FromHandlePermanent(hwnd) != this)
        return result;
    // A modeless sheet closed by its buttons (clicked, or pressed by
    // PSM_PRESSBUTTON) goes away; a modal one is ended by its loop.
    if ((message == WM_COMMAND || message == PSM_PRESSBUTTON || message == WM_SYSCOMMAND) && m_bModeless && m_hWnd &&
        !::SendMessageW(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0))
        DestroyWindow();
    return result;
}
