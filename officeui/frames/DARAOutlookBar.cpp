// The Outlook bar: a tabbed docking bar around the Outlook window, which
// bars it accepts, and its custom pages kept in the registry.
#include "officeui/frames/DARAOutlookWnd.h"

#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/frames/DARAPaneState.h"
#include "officeui/foundation/DARAVisualManager.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <vector>

// Runs a tabbed bar around one inner Outlook window, decides which bars and pointer positions it
// takes as new tabs, and keeps its custom pages in the registry. OnCreate makes the inner window,
// and later methods fetch it through OutlookWindow() and cope with getting none. The list
// m_lstCustomPages owns the custom pages: CreateCustomPage and ReadCustomPages fill it, SaveState
// and LoadState write and rebuild it, and the destructor empties it. CanFloat() chooses between
// two behaviours when bars are accepted, docking areas measured and single tabs hidden. The small
// wrapper class deletes itself after its window has gone.
IMPLEMENT_SERIAL(CDARAOutlookBar, CDARABaseTabbedBar, 1)
IMPLEMENT_SERIAL(CDARAOutlookBarDockingPane, CDARADockingCBWrapper, VERSIONABLE_SCHEMA | 2)

BEGIN_MESSAGE_MAP(CDARAOutlookBarDockingPane, CDARADockingCBWrapper)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CDARAOutlookBarDockingPane::CDARAOutlookBarDockingPane()
{
    m_pTabbedControlBarRTC = RUNTIME_CLASS(CDARAOutlookBar);
}

int CDARAOutlookBarDockingPane::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARADockingCBWrapper::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Set only once the base creation has succeeded. If creation fails, PostNcDestroy still runs
    // but does not delete the object, so the code that made the wrapper can still use and free its
    // pointer.
    m_bMade = TRUE;
    return 0;
}

void CDARAOutlookBarDockingPane::PostNcDestroy()
{
    CDARADockingCBWrapper::PostNcDestroy();
    if (m_bMade)
        delete this;
}

BEGIN_MESSAGE_MAP(CDARAOutlookBar, CDARABaseTabbedBar)
    ON_WM_CREATE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
const wchar_t kRegSection[] = L"DARAOutlookBars";
const wchar_t kOutlookBarValueName[] = L"DARAOutlookCustomPages";
// Data versions that carry the number of page buttons shown.
const int kShownButtonsVersion = 0x6070F;
}  // namespace

CDARAOutlookBar::CDARAOutlookBar() = default;

CDARAOutlookBar::~CDARAOutlookBar()
{
    // RemoveHead takes the page off the list before it is deleted, so the list never holds a dead
    // pointer while the loop runs.
    while (!m_lstCustomPages.IsEmpty())
        delete m_lstCustomPages.RemoveHead();
}

BOOL CDARAOutlookBar::Create(LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect, UINT nID, DWORD dwStyle,
                             DWORD dwControlBarStyle, CCreateContext* pContext)
{
    m_pTabbedControlBarRTC = RUNTIME_CLASS(CDARAOutlookBar);
    if (!CDARADockingControlBar::Create(lpszCaption, pParentWnd, rect, FALSE, nID, dwStyle, 0x40, dwControlBarStyle,
                                        pContext))
        return FALSE;
    m_pTabbedControlBarRTC = RUNTIME_CLASS(CDARAOutlookBar);
    if (lpszCaption)
        m_strBarName = lpszCaption;
    CDARADockManager* manager = GetDockManager();
    // Without a dock manager the bar is still created, but is neither registered nor docked. A
    // resizable bar is registered before it docks, on the left if it has no alignment yet; other
    // bars are only registered.
    if (manager) {
        if (dwControlBarStyle & DARA_CBRS_RESIZE) {
            EnableDocking(CBRS_ALIGN_ANY);
            const DWORD side = GetCurrentAlignment() ? GetCurrentAlignment() : CBRS_ALIGN_LEFT;
            manager->AddControlBar(this);
            DockToFrameWindow(side);
        } else {
            manager->AddControlBar(this);
        }
    }
    return TRUE;
}

int CDARAOutlookBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDARABaseTabbedBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    auto* window = new CDARAOutlookWnd;
    window->m_bWrapDetachable = TRUE;
    // m_pTabs is set after this succeeds, so a failed creation leaves no pointer to the deleted
    // window. Returning -1 makes the creation of the whole bar fail.
    if (!window->Create(CRect(0, 0, lpCreateStruct->cx, lpCreateStruct->cy), this, 101)) {
        delete window;
        return -1;
    }
    m_pTabs = window;
    window->m_pWrapperRTC = RUNTIME_CLASS(CDARAOutlookBarDockingPane);
    if (CanFloat())
        window->m_bHideSingleTab = TRUE;
    return 0;
}

void CDARAOutlookBar::OnPaint()
{
    // The paint DC must be created even though the whole client area is filled: it validates the
    // update region, without which WM_PAINT would keep coming.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CDARAVisualManager::GetInstance()->OnFillBarBackground(&dc, this, client, client, FALSE);
}

BOOL CDARAOutlookBar::CanAcceptBar(const CDARABaseControlBar* pBar) const
{
    // A null bar, or the 2003 mode, refuses everything. A floatable bar takes docking control
    // bars, but only while it is itself docked or in a floating multi-pane frame. A fixed bar
    // takes only the wrapper pane, button pages and other Outlook bars.
    if (!pBar || m_bMode2003)
        return FALSE;
    if (CanFloat())
        return pBar->IsKindOf(RUNTIME_CLASS(CDARADockingControlBar)) && (IsDocked() || IsInFloatingMultiPaneFrameWnd());
    return pBar->IsKindOf(RUNTIME_CLASS(CDARAOutlookBarDockingPane)) ||
           pBar->IsKindOf(RUNTIME_CLASS(CDARAOutlookBarPane)) || pBar->IsKindOf(RUNTIME_CLASS(CDARAOutlookBar));
}

void CDARAOutlookBar::GetResizeRects(CRect& rectTop, CRect& rectBottom) const
{
    // Both results are in screen coordinates. A floatable bar reports its two tab rows, or two
    // empty rectangles without an Outlook window; a fixed bar reports its whole client area as the
    // top one and leaves the bottom one empty.
    rectTop.SetRectEmpty();
    rectBottom.SetRectEmpty();
    if (CanFloat()) {
        if (CDARAOutlookWnd* window = OutlookWindow()) {
            window->GetTabRowRects(rectTop, rectBottom);
            window->ClientToScreen(&rectTop);
            window->ClientToScreen(&rectBottom);
        }
        return;
    }
    GetClientRect(&rectTop);
    ClientToScreen(&rectTop);
}

DARA_DOCK_STATUS CDARAOutlookBar::GetDockingStatus(CPoint pt, int nSensitivity)
{
    CDARAOutlookWnd* window = OutlookWindow();
    if (!window)
        return DS_NONE;
    // With no tabs, or none visible, there are no tab rows to aim at, so the answer is to attach
    // whatever the point is.
    if (window->GetTabCount() == 0 || window->GetVisibleTabCount() == 0 || HitTest(pt, TRUE) == HTCAPTION)
        return DS_ATTACH_TAB;
    CRect top, bottom;
    GetResizeRects(top, bottom);
    // The strips grow towards the middle of the bar. With a sensitivity of 10, a top strip ending
    // at 120 accepts y up to 129. An empty bottom rectangle keeps zero width after this, so it
    // still contains no point.
    top.bottom += nSensitivity;
    bottom.top -= nSensitivity;
    if (top.PtInRect(pt) || bottom.PtInRect(pt))
        return DS_ATTACH_TAB;
    const DARA_DOCK_STATUS status = CDARADockingControlBar::GetDockingStatus(pt, nSensitivity);
    return status == DS_DOCK_BESIDE && !CanFloat() ? DS_NONE : status;
}

BOOL CDARAOutlookBar::FloatTabBar(CWnd* pBar, int nTabNum, int nDockMethod, BOOL bHide)
{
    // Refusing below two tabs means that floating can never take the last page away.
    if (TabCount() < 2)
        return FALSE;
    return CDARABaseTabbedBar::FloatTabBar(pBar, nTabNum, nDockMethod, bHide);
}

CWnd* CDARAOutlookBar::CreateCustomPage(LPCTSTR lpszPageName)
{
    CDARAOutlookWnd* window = OutlookWindow();
    if (!window)
        return nullptr;
    // Takes the lowest id that no listed page with a live window uses. When all kMaxCustomPages
    // ids are taken, the loop runs out and the result is null; a failed creation also gives null,
    // without trying the next id.
    for (UINT id = kFirstCustomPageId; id < kFirstCustomPageId + kMaxCustomPages; ++id) {
        BOOL used = FALSE;
        for (POSITION pos = m_lstCustomPages.GetHeadPosition(); pos && !used;) {
            auto* page = static_cast<CWnd*>(m_lstCustomPages.GetNext(pos));
            used = page->GetSafeHwnd() && static_cast<UINT>(page->GetDlgCtrlID()) == id;
        }
        if (used)
            continue;
        auto* page = new CDARAOutlookBarPane;
        if (!page->Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_HIDE_INPLACE, id)) {
            delete page;
            return nullptr;
        }
        page->SetWindowText(lpszPageName ? lpszPageName : L"");
        m_lstCustomPages.AddTail(page);
        InsertBarAsTab(page, TRUE, FALSE, TRUE);
        return page;
    }
    return nullptr;
}

// ---- custom pages in the registry ----

CString CDARAOutlookBar::StateKey(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    // The form with an id keeps the letter s that older versions wrote.
    return DARAPaneStateKey(kRegSection, lpszProfileName, L"DARAOutlookBar", nIndex, uiID, L"s");
}

BOOL CDARAOutlookBar::WriteCustomPages(CArchive& ar) const
{
    // The order is the format: page count, then id and caption for each page, then the number of
    // visible page buttons, or -1 without an Outlook window. ReadCustomPages must change together
    // with it.
    ar << static_cast<int>(m_lstCustomPages.GetCount());
    for (POSITION pos = m_lstCustomPages.GetHeadPosition(); pos;) {
        auto* page = static_cast<CDARAControlBar*>(m_lstCustomPages.GetNext(pos));
        CString caption;
        // A page that is not tabbed takes its caption from its parent window instead of from
        // itself.
        if (page->IsTabbed())
            page->GetWindowText(caption);
        else if (CWnd* parent = page->GetParent())
            parent->GetWindowText(caption);
        ar << page->GetDlgCtrlID();
        ar << caption;
    }
    CDARAOutlookWnd* window = OutlookWindow();
    ar << (window ? window->GetVisiblePageButtons() : -1);
    return TRUE;
}

BOOL CDARAOutlookBar::ReadCustomPages(CArchive& ar, BOOL bPageStates, LPCTSTR lpszProfileName)
{
    // Read whole and checked first: a damaged value creates no page.
    int count = 0;
    ar >> count;
    // Checked before the loop, so a wrong count cannot drive it.
    if (count < 0 || count > kMaxCustomPages)
        return FALSE;
    struct Entry {
        UINT id;
        CString caption;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) {
        Entry entry;
        int id = 0;
        ar >> id;
        ar >> entry.caption;
        entry.id = static_cast<UINT>(id);
        // The id was converted to unsigned, so a negative one such as -1 becomes a huge number and
        // fails the upper bound. The loops below also refuse an id repeated in the data or already
        // used by a page of this bar.
        if (entry.id < kFirstCustomPageId || entry.id >= kFirstCustomPageId + kMaxCustomPages)
            return FALSE;
        for (const Entry& other : entries)
            if (other.id == entry.id)
                return FALSE;
        for (POSITION pos = m_lstCustomPages.GetHeadPosition(); pos;)
            if (static_cast<UINT>(static_cast<CWnd*>(m_lstCustomPages.GetNext(pos))->GetDlgCtrlID()) == entry.id)
                return FALSE;
        entries.push_back(entry);
    }
    int shown = -1;
    CDARAWorkspaceState* workspace = DARAGetWorkspaceState();
    const int version = workspace ? workspace->GetDataVersion() : kShownButtonsVersion + 1;
    // Decides whether the button count is in the data: version 0x6070F has none, 0x60710 has one,
    // and 0x70000 is an exception without one. With no workspace the version counts as newer, so
    // the count is read.
    if (version > kShownButtonsVersion && version != 0x70000)
        ar >> shown;

    CDARAOutlookWnd* window = OutlookWindow();
    for (const Entry& entry : entries) {
        auto* page = new CDARAOutlookBarPane;
        // From here on nothing more is read from the archive, so a page whose window fails can be
        // dropped while the others are still made.
        if (!page->Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_HIDE_INPLACE, entry.id)) {
            delete page;
            continue;
        }
        CWnd* owner = GetOwner() ? GetOwner() : GetParent();
        page->SetOwner(owner);
        page->SetWindowText(entry.caption);
        // The page's control id serves as both index and id, exactly as SaveState writes it;
        // changing one side alone would lose the page's buttons.
        if (bPageStates)
            page->LoadState(lpszProfileName, static_cast<int>(entry.id), entry.id);
        m_lstCustomPages.AddTail(page);
        // Inside the Outlook window, so that the page keeps its own caption.
        InsertBarAsTab(page, TRUE, FALSE, TRUE);
    }
    if (window && shown >= -1)
        window->SetVisiblePageButtons(shown);
    return TRUE;
}

BOOL CDARAOutlookBar::SaveState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    CDARABaseTabbedBar::SaveState(lpszProfileName, nIndex, uiID);
    // Each custom page keeps the buttons the user gave it.
    for (POSITION pos = m_lstCustomPages.GetHeadPosition(); pos;) {
        auto* page = static_cast<CDARAOutlookBarPane*>(m_lstCustomPages.GetNext(pos));
        if (page->GetSafeHwnd())
            page->SaveState(lpszProfileName, page->GetDlgCtrlID(), static_cast<UINT>(page->GetDlgCtrlID()));
    }
    // The base class gets the index as passed. Only this bar's own key replaces -1 with the
    // control id, and LoadState does the same so that both arrive at one key.
    if (nIndex == -1)
        nIndex = GetDlgCtrlID();
    DARAWriteArchiveValue(StateKey(lpszProfileName, nIndex, uiID), kOutlookBarValueName,
                          [this](CArchive& ar) { WriteCustomPages(ar); });
    return TRUE;
}

BOOL CDARAOutlookBar::LoadState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    CDARABaseTabbedBar::LoadState(lpszProfileName, nIndex, uiID);
    if (nIndex == -1)
        nIndex = GetDlgCtrlID();
    return DARAReadArchiveValue(StateKey(lpszProfileName, nIndex, uiID), kOutlookBarValueName,
                                [this, lpszProfileName](CArchive& ar) { return ReadCustomPages(ar, TRUE, lpszProfileName); });
}
