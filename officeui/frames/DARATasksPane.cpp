// The tasks pane's pages and history, groups and tasks, captions, commands
// and the settings it keeps in the registry.
#include "officeui/frames/DARATasksPane.h"

#include "officeui/docking/DARACaptionButton.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARATaskPaneMiniFrameWnd.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARAMenuGlyphs.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/frames/DARABaseTabWnd.h"
#include "officeui/frames/DARAFrameImpl.h"
#include "officeui/frames/DARAPaneState.h"
#include "officeui/frames/DARATasksPaneToolBar.h"
#include "officeui/toolbars/DARAUserTools.h"

#include "classlib/RecentFileList.h"

#include <commdlg.h>

#include <algorithm>

IMPLEMENT_SERIAL(CDARATasksPane, CDARADockingControlBar, VERSIONABLE_SCHEMA | 1)

namespace {
const wchar_t kTasksPaneRegSection[] = L"DARATasksPanes";
const wchar_t kTasksPaneValueName[] = L"Settings";
// Data versions that carry the metrics and pages, and the caption.
const int kPagesVersion = 0x6020F;
// Both limits are exclusive: 0x60210 is the first version whose metrics and pages are read,
// 0x60500 the first with a caption. Version 0x70000 lies above both, yet Serialize leaves its
// metrics, pages and caption unread.
const int kCaptionVersion = 0x604FF;
const int kForeignVersion = 0x70000;
}  // namespace

CDARATasksPane::CDARATasksPane()
{
    m_iScrollBtnHeight = CDARAMenuGlyphs::GetGlyphSize().cy + 2;
    m_bAnimate = !DARAGlobals().m_bNoAnimation;
}

CDARATasksPane::~CDARATasksPane()
{
    if (m_pNavToolBar && m_pNavToolBar->GetSafeHwnd())
        m_pNavToolBar->DestroyWindow();
    delete m_pNavToolBar;
    // The pane owns its groups, their tasks and its pages. They go from the inside out, because a
    // task points to its group and a group to its page.
    for (CDARATaskGroupItem* group : m_lstGroups) {
        for (CDARATaskItem* task : group->m_lstTasks)
            delete task;
        delete group;
    }
    for (CDARATaskPageItem* page : m_lstPages)
        delete page;
}

// ---- pages and history ----

int CDARATasksPane::AppendPage(LPCTSTR lpszName)
{
    m_lstPages.push_back(new CDARATaskPageItem(lpszName ? lpszName : L"", this));
    RefreshNavigation();
    return GetPageCount() - 1;
}

CString CDARATasksPane::GetPageName(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_lstPages[static_cast<size_t>(nPage)]->m_strName : CString();
}

void CDARATasksPane::SetPageName(int nPage, LPCTSTR lpszName)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    m_lstPages[static_cast<size_t>(nPage)]->m_strName = lpszName ? lpszName : L"";
    UpdatePaneCaption();
}

// Records a page the way a browser does: entries after the current position are cut off and the
// new page goes to the end. With history 0, 2, 1 at position 1, pushing 3 leaves 0, 2, 3. The
// history must not be empty, and the caller moves the position to the new entry afterwards through
// SwitchToHistoryEntry.
void CDARATasksPane::PushHistory(int nPage)
{
    if (m_arrHistory[static_cast<size_t>(m_nHistoryPos)] == nPage)
        return;
    m_arrHistory.resize(static_cast<size_t>(m_nHistoryPos) + 1);
    // At the limit the oldest entry makes room and the position shifts with it. With a limit of 10
    // and ten entries at position 9, the erase leaves nine at position 8, and the push makes ten
    // again.
    if (static_cast<int>(m_arrHistory.size()) >= m_nMaxHistory) {
        m_arrHistory.erase(m_arrHistory.begin());
        m_nHistoryPos = (std::max)(0, m_nHistoryPos - 1);
    }
    m_arrHistory.push_back(nPage);
}

void CDARATasksPane::ActivatePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount() || GetActivePage() == nPage)
        return;
    PushHistory(nPage);
    // The old entry may have been dropped with the oldest: the page differs, which is all that matters.
    SwitchToHistoryEntry(static_cast<int>(m_arrHistory.size()) - 1, -1);
}

// Carries out the switch for all ways of navigating. The new position is stored before
// GetActivePage is asked for the new page. An nOldPos of -1 skips the comparison with the old
// page, for a caller that already knows the pages differ.
void CDARATasksPane::SwitchToHistoryEntry(int nNewPos, int nOldPos)
{
    const int oldPage = nOldPos >= 0 ? m_arrHistory[static_cast<size_t>(nOldPos)] : -1;
    m_nHistoryPos = nNewPos;
    const int newPage = GetActivePage();
    // A page can stand in the history more than once. With 0, 1, 0, a jump from position 2 to 0
    // lands on the page already shown, so the position moves and there is nothing to lay out.
    if (oldPage == newPage)
        return;
    if (!GetSafeHwnd()) {
        OnPageActivated(newPage);
        RefreshNavigation();
        return;
    }
    // The hosted windows of every other page go out of sight.
    for (CDARATaskGroupItem* group : m_lstGroups)
        if (group->m_pPage != m_lstPages[static_cast<size_t>(newPage)])
            for (CDARATaskItem* task : group->m_lstTasks)
                if (task->m_hwndTask && ::IsWindow(task->m_hwndTask))
                    ::ShowWindow(task->m_hwndTask, SW_HIDE);
    UpdatePaneCaption();
    // The application's handler may close the pane for good: nothing more
    // is done to a window that is gone.
    const HWND self = m_hWnd;
    OnPageActivated(newPage);
    if (!::IsWindow(self))
        return;
    RefreshNavigation();
    // The old page's scroll offset means nothing on the new one, so it is reset before the two
    // layout calls work out positions.
    m_nVertScrollOffset = 0;
    RecalcPaneLayout();
    LayoutTasks(FALSE);
    Invalidate();
    UpdateWindow();
}

void CDARATasksPane::NavigateBack()
{
    if (m_nHistoryPos > 0) {
        const int old = m_nHistoryPos;
        SwitchToHistoryEntry(m_nHistoryPos - 1, old);
    }
}

void CDARATasksPane::NavigateForward()
{
    if (m_nHistoryPos < static_cast<int>(m_arrHistory.size()) - 1) {
        const int old = m_nHistoryPos;
        SwitchToHistoryEntry(m_nHistoryPos + 1, old);
    }
}

// Negative steps go back, positive ones forward, and the target stops at either end: with four
// entries at position 1, 5 steps lead to 3 and -5 to 0.
void CDARATasksPane::NavigateHistory(int nSteps)
{
    const int last = static_cast<int>(m_arrHistory.size()) - 1;
    const int target = std::clamp(m_nHistoryPos + nSteps, 0, last);
    if (target != m_nHistoryPos) {
        const int old = m_nHistoryPos;
        SwitchToHistoryEntry(target, old);
    }
}

void CDARATasksPane::NavigateHome()
{
    // Home is a visit, not a step in the history: ActivatePage adds an entry for page 0 and drops
    // the forward entries.
    if (GetActivePage() != 0)
        ActivatePage(0);
}

void CDARATasksPane::GetBackHistoryNames(CStringList& lst) const
{
    // The nearest entry comes first, so item n of the list is reached with NavigateHistory(-(n +
    // 1)).
    lst.RemoveAll();
    for (int i = m_nHistoryPos - 1; i >= 0; --i)
        lst.AddTail(GetPageName(m_arrHistory[static_cast<size_t>(i)]));
}

void CDARATasksPane::GetForwardHistoryNames(CStringList& lst) const
{
    // Nearest first again: item n lies n + 1 steps forward.
    lst.RemoveAll();
    for (int i = m_nHistoryPos + 1; i < static_cast<int>(m_arrHistory.size()); ++i)
        lst.AddTail(GetPageName(m_arrHistory[static_cast<size_t>(i)]));
}

HMENU CDARATasksPane::BuildPagesMenu() const
{
    // The items share one command id, so the command alone does not tell which page was picked,
    // and the check mark has to go by position. The caller gets the menu handle and must destroy
    // it.
    HMENU menu = ::CreatePopupMenu();
    for (int i = 0; i < GetPageCount(); ++i)
        ::AppendMenuW(menu, MF_STRING, kPagesMenuId, GetPageName(i));
    ::CheckMenuItem(menu, static_cast<UINT>(GetActivePage()), MF_BYPOSITION | MF_CHECKED);
    return menu;
}

void CDARATasksPane::ShowPagesMenu(CDARADropCaptionButton* pButton, CWnd* pOwner)
{
    if (!pButton || !pOwner)
        return;
    // Each page its own command, so that the choice names the page.
    HMENU menu = ::CreatePopupMenu();
    // Page 0 is command 1, which leaves 0 free for no choice. The result is tested against the
    // page count read after the menu has closed.
    for (int i = 0; i < GetPageCount(); ++i)
        ::AppendMenuW(menu, MF_STRING | (i == GetActivePage() ? MF_CHECKED : 0), static_cast<UINT_PTR>(i + 1),
                      GetPageName(i));
    const HWND self = GetSafeHwnd();
    const UINT chosen = pButton->RunMenu(menu, pOwner);
    ::DestroyMenu(menu);
    // The menu's loop may have destroyed the pane.
    if (self && !::IsWindow(self))
        return;
    if (chosen >= 1 && static_cast<int>(chosen) <= GetPageCount())
        ActivatePage(static_cast<int>(chosen) - 1);
}

CDARAMiniFrameWnd* CDARATasksPane::CreateDefaultMiniframe(CRect rectInitial)
{
    // The class must be set before the base makes the frame. UpdatePaneCaption later tests for
    // this same class to decide which text the caption shows.
    if (!(GetStyle() & CBRS_FLOAT_MULTI))
        m_pMiniFrameRTC = RUNTIME_CLASS(CDARATaskPaneMiniFrameWnd);
    return CDARADockingControlBar::CreateDefaultMiniframe(rectInitial);
}

void CDARATasksPane::RefreshNavigation()
{
    // Brings both forms of navigation up to date, the toolbar and the caption buttons. Without a
    // window there is nothing to refresh; SetCaptionButtons sets the buttons' state when it makes
    // them.
    if (!GetSafeHwnd())
        return;
    if (m_pNavToolBar && m_pNavToolBar->GetSafeHwnd()) {
        m_pNavToolBar->RefreshHistory();
        m_pNavToolBar->SetPagesText(GetPageName(GetActivePage()));
        // A second page brings the toolbar in.
        if (IsNavigationBarShown() != m_pNavToolBar->IsWindowVisible())
            RecalcPaneLayout();
    }
    UpdateCaptionNavigation();
}

void CDARATasksPane::SetCaptionButtons()
{
    CDARADockingControlBar::SetCaptionButtons();
    // The navigation buttons are appended after the base's own. They know nothing of the history
    // yet, so UpdateCaptionNavigation sets their hidden and enabled state at the end.
    auto* back = new CDARACaptionButton(kBackHit, TRUE);
    back->m_nGlyph = 21;
    auto* forward = new CDARACaptionButton(kForwardHit, TRUE);
    forward->m_nGlyph = 20;
    m_arrButtons.Add(back);
    m_arrButtons.Add(forward);
    m_arrButtons.Add(new CDARADropCaptionButton(kPagesMenuHit, FALSE));
    UpdateCaptionNavigation();
}

void CDARATasksPane::UpdateCaptionNavigation()
{
    // Shown again as soon as a second page exists.
    const BOOL hide = GetPageCount() < 2 || m_bNavToolbar;
    for (UINT hit : {static_cast<UINT>(kBackHit), static_cast<UINT>(kForwardHit), static_cast<UINT>(kPagesMenuHit)})
        if (CDARACaptionButton* button = FindButtonByHit(hit))
            button->m_bHidden = hide;
    EnableCaptionButton(kBackHit, m_nHistoryPos > 0);
    // With three entries, Forward is enabled at positions 0 and 1 and disabled at 2.
    EnableCaptionButton(kForwardHit, m_nHistoryPos < static_cast<int>(m_arrHistory.size()) - 1);
}

void CDARATasksPane::DrawCaption(CDC* pDC, CRect rectCaption)
{
    // The states are set again right before drawing, because the position can move without
    // RefreshNavigation, as when SwitchToHistoryEntry lands on the same page.
    UpdateCaptionNavigation();
    CDARADockingControlBar::DrawCaption(pDC, rectCaption);
}

void CDARATasksPane::OnPressButtons(UINT nHit)
{
    if (nHit == kBackHit)
        NavigateBack();
    else if (nHit == kForwardHit)
        NavigateForward();
    else if (nHit == kPagesMenuHit) {
        // The page chosen may close the pane: touch nothing once it is gone.
        const HWND self = GetSafeHwnd();
        // The menu runs its own message loop, so mouse tracking can still arrive. While the flag
        // is set, OnTrackCaptionButtons and StopCaptionButtonsTracking do nothing and the caption
        // buttons keep their state.
        m_bPagesMenuShown = TRUE;
        ShowPagesMenu(dynamic_cast<CDARADropCaptionButton*>(FindButtonByHit(kPagesMenuHit)), this);
        // A pane that had no window to begin with cannot have lost it here, so the flag is cleared
        // in that case too.
        if (!self || ::IsWindow(self))
            m_bPagesMenuShown = FALSE;
    }
}

void CDARATasksPane::OnTrackCaptionButtons(CPoint point)
{
    if (!m_bPagesMenuShown)
        CDARADockingControlBar::OnTrackCaptionButtons(point);
}

void CDARATasksPane::StopCaptionButtonsTracking()
{
    if (!m_bPagesMenuShown)
        CDARADockingControlBar::StopCaptionButtonsTracking();
}

CString CDARATasksPane::CaptionButtonTipText(UINT nTool, BOOL bAllBars) const
{
    // Tool numbers count from 1, so tool 1 is caption button 0. Buttons other than the three
    // navigation ones get the base's text.
    const int index = static_cast<int>(nTool) - 1;
    if (index >= 0 && index < GetCaptionButtonCount()) {
        struct {
            UINT hit;
            UINT id;
            LPCWSTR fallback;
        } const tips[] = {{kBackHit, 17020, L"Back"},
                          {kForwardHit, 17021, L"Forward"},
                          {kPagesMenuHit, 17024, L"Other Task Panes"}};
        const UINT hit = GetCaptionButton(index)->m_nHit;
        for (const auto& tip : tips) {
            if (tip.hit != hit)
                continue;
            wchar_t buffer[128] = {};
            return ::LoadStringW(AfxGetResourceHandle(), tip.id, buffer, 128) > 0 ? CString(buffer)
                                                                                  : CString(tip.fallback);
        }
    }
    return CDARADockingControlBar::CaptionButtonTipText(nTool, bAllBars);
}

// ---- groups and tasks ----

CDARATaskGroupItem* CDARATasksPane::GetGroup(int nGroup) const
{
    return nGroup >= 0 && nGroup < GetGroupCount() ? m_lstGroups[static_cast<size_t>(nGroup)] : nullptr;
}

CDARATaskItem* CDARATasksPane::GetTask(int nGroup, int nTask) const
{
    CDARATaskGroupItem* group = GetGroup(nGroup);
    if (!group || nTask < 0 || nTask >= static_cast<int>(group->m_lstTasks.size()))
        return nullptr;
    return group->m_lstTasks[static_cast<size_t>(nTask)];
}

// Returns the new group's index, or -1 when the page does not exist. The group keeps a pointer to
// its page, not the page's number.
int CDARATasksPane::AddGroup(int nPage, LPCTSTR lpszName, BOOL bBottomLocation, BOOL bSpecial, HICON hIcon)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return -1;
    auto* group = new CDARATaskGroupItem;
    group->m_strName = lpszName ? lpszName : L"";
    group->m_bIsBottom = bBottomLocation;
    group->m_bIsSpecial = bSpecial;
    group->m_pPane = this;
    group->m_pPage = m_lstPages[static_cast<size_t>(nPage)];
    if (hIcon) {
        group->m_hIcon = hIcon;
        ICONINFO info = {};
        // GetIconInfo creates copies of the icon's bitmaps, which belong to the caller, so both
        // are deleted below once the size is known.
        if (::GetIconInfo(hIcon, &info)) {
            BITMAP bm = {};
            ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bm), &bm);
            // An icon without a colour bitmap keeps its two masks stacked in one bitmap of double
            // height: a bitmap of 16 x 32 means an icon of 16 x 16.
            group->m_sizeIcon = CSize(bm.bmWidth, info.hbmColor ? bm.bmHeight : bm.bmHeight / 2);
            if (info.hbmColor)
                ::DeleteObject(info.hbmColor);
            if (info.hbmMask)
                ::DeleteObject(info.hbmMask);
        }
    }
    m_lstGroups.push_back(group);
    RelayoutAndRedraw(FALSE);
    return GetGroupCount() - 1;
}

namespace {
// Makes a task and appends it to its group; the Add methods then set what makes it a label, a
// separator or a window. Those three pass command 0, which OnTaskClicked and OnUpdateCmdUI skip.
CDARATaskItem* NewTask(CDARATaskGroupItem* group, LPCTSTR lpszName, int nIcon, UINT uiCommandID)
{
    auto* task = new CDARATaskItem;
    task->m_pGroup = group;
    task->m_strName = lpszName ? lpszName : L"";
    task->m_nIcon = nIcon;
    task->m_uiCommandID = uiCommandID;
    group->m_lstTasks.push_back(task);
    return task;
}
}  // namespace

int CDARATasksPane::AddTask(int nGroup, LPCTSTR lpszName, int nIcon, UINT uiCommandID, DWORD_PTR dwUserData)
{
    CDARATaskGroupItem* group = GetGroup(nGroup);
    if (!group)
        return -1;
    NewTask(group, lpszName, nIcon, uiCommandID)->m_dwUserData = dwUserData;
    RelayoutAndRedraw(FALSE);
    return static_cast<int>(group->m_lstTasks.size()) - 1;
}

int CDARATasksPane::AddLabel(int nGroup, LPCTSTR lpszName, int nIcon, BOOL bIsBold)
{
    CDARATaskGroupItem* group = GetGroup(nGroup);
    if (!group)
        return -1;
    NewTask(group, lpszName, nIcon, 0)->m_bIsBold = bIsBold;
    RelayoutAndRedraw(FALSE);
    return static_cast<int>(group->m_lstTasks.size()) - 1;
}

int CDARATasksPane::AddSeparator(int nGroup)
{
    CDARATaskGroupItem* group = GetGroup(nGroup);
    if (!group)
        return -1;
    NewTask(group, L"", -1, 0)->m_bIsSeparator = TRUE;
    RelayoutAndRedraw(FALSE);
    return static_cast<int>(group->m_lstTasks.size()) - 1;
}

int CDARATasksPane::AddWindow(int nGroup, HWND hwndTask, int nWindowHeight)
{
    CDARATaskGroupItem* group = GetGroup(nGroup);
    if (!group || !::IsWindow(hwndTask))
        return -1;
    CDARATaskItem* task = NewTask(group, L"", -1, 0);
    // Only the handle is kept, and the window can be destroyed elsewhere, so SwitchToHistoryEntry
    // tests it with IsWindow before hiding it.
    task->m_hwndTask = hwndTask;
    task->m_nWindowHeight = nWindowHeight;
    RelayoutAndRedraw(FALSE);
    return static_cast<int>(group->m_lstTasks.size()) - 1;
}

BOOL CDARATasksPane::ShowTask(int nGroup, int nTask, BOOL bShow, BOOL bRedraw)
{
    CDARATaskItem* task = GetTask(nGroup, nTask);
    if (!task)
        return FALSE;
    // A BOOL can hold any non-zero value for true. Comparing both sides with FALSE keeps 1 and 2
    // from counting as a change and causing a needless layout.
    if ((task->m_bVisible != FALSE) != (bShow != FALSE)) {
        task->m_bVisible = bShow;
        // The mouse state must not go on pointing to a task that is just being hidden or shown.
        if (m_pHotTask == task || m_pClickedTask == task)
            ClearHot();
        RelayoutAndRedraw(bRedraw);
    }
    return TRUE;
}

BOOL CDARATasksPane::CollapseGroup(int nGroup, BOOL bCollapse)
{
    CDARATaskGroupItem* group = GetGroup(nGroup);
    if (!group)
        return FALSE;
    if ((group->m_bIsCollapsed != FALSE) != (bCollapse != FALSE)) {
        group->m_bIsCollapsed = bCollapse;
        RelayoutAndRedraw(TRUE);
    }
    return TRUE;
}

void CDARATasksPane::SetIconsList(HIMAGELIST hImageList)
{
    // The old list must be deleted before Create can fill the same object again. A null list
    // leaves no icons and an icon size of 0 x 0.
    m_lstIcons.DeleteImageList();
    m_sizeIcon = CSize(0, 0);
    if (hImageList) {
        m_lstIcons.Create(CImageList::FromHandle(hImageList));
        int cx = 0, cy = 0;
        ImageList_GetIconSize(hImageList, &cx, &cy);
        m_sizeIcon = CSize(cx, cy);
    }
    RelayoutAndRedraw(TRUE);
}

// ---- captions ----

void CDARATasksPane::SetPaneCaption(LPCTSTR lpszCaption)
{
    m_strPaneCaption = lpszCaption ? lpszCaption : L"";
    // SetWindowText sends WM_SETTEXT, which reaches OnSetTextMessage and stores the same caption
    // once more. UpdatePaneCaption then decides whether this text or the page's name is displayed.
    if (GetSafeHwnd())
        SetWindowText(m_strPaneCaption);
    UpdatePaneCaption();
}

void CDARATasksPane::UpdatePaneCaption()
{
    if (!GetSafeHwnd())
        return;
    CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE);
    // A tasks-pane mini frame shows the page's name, any other the pane's caption.
    const BOOL foreignFrame = mini && !mini->IsKindOf(RUNTIME_CLASS(CDARATaskPaneMiniFrameWnd));
    // The page's name is displayed only when the pane has no second page, no navigation toolbar,
    // is not tabbed and does not float in another kind of frame. A docked pane that meets these
    // conditions shows it as well, since mini is then null.
    const BOOL ownCaption = m_bNavToolbar || IsTabbed() || foreignFrame || GetPageCount() > 1;
    const CString text = ownCaption ? m_strPaneCaption : GetPageName(GetActivePage());
    if (m_pNavToolBar && m_pNavToolBar->GetSafeHwnd())
        m_pNavToolBar->SetPagesText(GetPageName(GetActivePage()));
    // Through the default handler: the stored caption stays what it is.
    DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(text)));
    CWnd* frame = mini ? static_cast<CWnd*>(mini) : this;
    // SWP_FRAMECHANGED makes Windows work out the non-client area again, which brings the new text
    // into the caption; the other flags leave position, size and order alone.
    frame->SetWindowPos(nullptr, 0, 0, 0, 0,
                        SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CDARATasksPane::OnSetTextMessage(WPARAM, LPARAM lParam)
{
    // A page name displayed by UpdatePaneCaption goes straight to the default procedure and does
    // not pass here, so this handler stores just the texts set from outside.
    const LRESULT result = Default();
    m_strPaneCaption = reinterpret_cast<LPCTSTR>(lParam);
    return result;
}

// ---- commands ----

BEGIN_MESSAGE_MAP(CDARATasksPane, CDARADockingControlBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_SETTINGCHANGE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_TIMER()
    ON_MESSAGE(WM_SETTEXT, OnSetTextMessage)
    ON_MESSAGE(WM_SETFONT, OnSetFontMessage)
    ON_MESSAGE(WM_GETFONT, OnGetFontMessage)
    ON_COMMAND(IDOK, OnOkCommand)
    ON_COMMAND(IDCANCEL, OnCancelCommand)
    ON_COMMAND(kBackId, OnBack)
    ON_COMMAND(kForwardId, OnForward)
    ON_COMMAND(kHomeId, OnHome)
    ON_COMMAND(kCloseId, OnClosePane)
    ON_UPDATE_COMMAND_UI(kBackId, OnUpdateBack)
    ON_UPDATE_COMMAND_UI(kForwardId, OnUpdateForward)
    ON_UPDATE_COMMAND_UI(kCloseId, OnUpdateClose)
END_MESSAGE_MAP()

LRESULT CDARATasksPane::OnSetFontMessage(WPARAM wParam, LPARAM)
{
    // As usual for WM_SETFONT the handle stays the sender's, so the font must live as long as the
    // pane uses it. Null goes back to the stock GUI font. The derived fonts are rebuilt before the
    // layout, which depends on text sizes.
    m_hFont = reinterpret_cast<HFONT>(wParam);
    RebuildFonts();
    RecalcPaneLayout();
    LayoutTasks(FALSE);
    return 0;
}

LRESULT CDARATasksPane::OnGetFontMessage(WPARAM, LPARAM)
{
    // Answers with the same stock font that RebuildFonts falls back to, so a caller sees the font
    // really in use.
    return reinterpret_cast<LRESULT>(m_hFont ? m_hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
}

void CDARATasksPane::RebuildFonts()
{
    LOGFONTW lf = {};
    ::GetObjectW(m_hFont ? m_hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)), sizeof(lf), &lf);
    // The three fonts share face and height with the base font. The plain underlined one is set to
    // normal weight even when the base font is bold.
    const struct {
        CFont* font;
        LONG weight;
        BYTE underline;
    } derived[] = {{&m_fontBold, FW_BOLD, FALSE}, {&m_fontBoldUnderline, FW_BOLD, TRUE},
                   {&m_fontUnderline, FW_NORMAL, TRUE}};
    for (const auto& d : derived) {
        // This runs again with each new font, and a CFont must let go of its old handle before it
        // can take another.
        d.font->DeleteObject();
        LOGFONTW copy = lf;
        copy.lfWeight = d.weight;
        copy.lfUnderline = d.underline;
        d.font->CreateFontIndirect(&copy);
    }
}

// Passes OK or Cancel on to the hosted window that has the focus. If the focus is in an edit box
// inside a hosted dialog, the loop climbs from the edit box to the dialog, which gets the command.
// IsChild is false for the pane itself, so nothing is sent when the pane has the focus.
void CDARATasksPane::ForwardToFocusedChild(UINT uiCommand)
{
    HWND focus = ::GetFocus();
    if (!focus || !::IsChild(m_hWnd, focus))
        return;
    // The pane's direct child that contains the focus.
    HWND child = focus;
    while (::GetParent(child) && ::GetParent(child) != m_hWnd)
        child = ::GetParent(child);
    ::SendMessageW(child, WM_COMMAND, uiCommand, 0);
}

void CDARATasksPane::OnOkCommand()
{
    if (!IsToolBoxMode())
        ForwardToFocusedChild(IDOK);
}

void CDARATasksPane::OnCancelCommand()
{
    // In toolbox mode neither OK nor Cancel is forwarded, and the focus stays where it is.
    if (IsToolBoxMode())
        return;
    ForwardToFocusedChild(IDCANCEL);
    // Escape leaves the pane for the frame in front: an in-place frame
    // while one is active, else the pane's own.
    CFrameWnd* frame = CDARAFrameImpl::GetTopLevelFrameOverride();
    if (!frame)
        frame = DARAGlobals().GetTopLevelFrame(this);
    if (frame && ::IsWindow(frame->GetSafeHwnd()))
        frame->SetFocus();
}

void CDARATasksPane::OnBack()
{
    NavigateBack();
}

void CDARATasksPane::OnForward()
{
    NavigateForward();
}

void CDARATasksPane::OnHome()
{
    NavigateHome();
}

void CDARATasksPane::OnClosePane()
{
    // The command takes the same path as the caption's close button.
    OnPressCloseButton();
}

void CDARATasksPane::OnUpdateBack(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nHistoryPos > 0);
}

void CDARATasksPane::OnUpdateForward(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_nHistoryPos < static_cast<int>(m_arrHistory.size()) - 1);
}

void CDARATasksPane::OnUpdateClose(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanBeClosed());
}

namespace {
// Updates every task of one group that shows the command.
class CDARATaskCmdUI : public CCmdUI {
public:
    CDARATaskCmdUI(CDARATasksPane& pane, CDARATaskGroupItem& group) : m_pane(pane), m_group(group) {}
    void Enable(BOOL bOn) override
    {
        // Tells CCmdUI::DoUpdate that an update handler has set the state. Without it, DoUpdate
        // could overrule that choice by whether a command handler exists.
        m_bEnableChanged = TRUE;
        for (CDARATaskItem* task : m_group.m_lstTasks) {
            // Updates come again and again at idle time, so a task whose state already fits is
            // passed over and not repainted.
            if (task->m_uiCommandID != m_nID || (task->m_bEnabled != FALSE) == (bOn != FALSE))
                continue;
            task->m_bEnabled = bOn;
            if (m_pane.GetSafeHwnd())
                m_pane.InvalidateRect(&task->m_rect);
            // A hosted window takes input by itself, so greying the task alone would not stop it.
            if (task->m_hwndTask)
                ::EnableWindow(task->m_hwndTask, bOn);
        }
    }
    void SetText(LPCWSTR lpszText) override
    {
        // Up to the first tab: what follows is an accelerator.
        CString text = lpszText ? lpszText : L"";
        const int tab = text.Find(L'\t');
        if (tab >= 0)
            text = text.Left(tab);
        for (CDARATaskItem* task : m_group.m_lstTasks)
            if (task->m_uiCommandID == m_nID && task->m_strName != text) {
                task->m_strName = text;
                if (m_pane.GetSafeHwnd())
                    m_pane.InvalidateRect(&task->m_rect);
            }
    }

private:
    CDARATasksPane& m_pane;
    CDARATaskGroupItem& m_group;
};
}  // namespace

// The window's scroll functions ask this method which control to work on, so vertical scrolling
// acts on the pane's own scroll bar. Null means the bar is not created yet or the horizontal one
// was asked for.
CScrollBar* CDARATasksPane::GetScrollBarCtrl(int nBar) const
{
    if (nBar != SB_VERT || !m_wndScrollVert.GetSafeHwnd())
        return nullptr;
    return const_cast<CScrollBar*>(&m_wndScrollVert);
}

void CDARATasksPane::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    const CDARAUserToolsManager* tools = DARAGetUserToolsManager();
    for (CDARATaskGroupItem* group : m_lstGroups) {
        // One state object serves the whole group. DoUpdate runs the handlers for m_nID, and their
        // Enable and SetText reach each task of the group with that command.
        CDARATaskCmdUI state(*this, *group);
        for (CDARATaskItem* task : group->m_lstTasks) {
            // By these bounds 0xF000 to 0xF1EF and everything from 0xFF00 up are left out, while
            // 0xF1F0 is still updated.
            const UINT id = task->m_uiCommandID;
            // Labels, the framework's own ranges and system commands are not the owner's to update.
            if (id == 0 || (id >= 0xF000 && id < 0xF1F0) || id > 0xFEFF)
                continue;
            state.m_nID = id;
            // User tools run through their manager, not a handler: never
            // disabled for want of one. Only that task is spared, not the ones after it.
            const BOOL userTool = tools && tools->IsUserToolCmd(id);
            state.DoUpdate(pTarget, bDisableIfNoHndler && !userTool);
        }
    }
    CDARADockingControlBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
}

void CDARATasksPane::OnTaskClicked(int /*nGroup*/, int /*nTask*/, UINT uiCommandID, DWORD_PTR /*dwUserData*/)
{
    if (uiCommandID == 0)
        return;
    // Commands go to the owner, or to the parent when no owner is set. The command is posted, so
    // the click is finished before a handler runs that might close the pane.
    CWnd* owner = GetOwner() ? GetOwner() : GetParent();
    if (owner)
        owner->PostMessage(WM_COMMAND, uiCommandID, 0);
}

void CDARATasksPane::ShowCommandPrompt(UINT uiCommandID)
{
    CWnd* owner = GetOwner() ? GetOwner() : GetParent();
    // An id of -1 stands for no command, and message 57345 is shown in its place.
    if (owner)
        owner->SendMessage(WM_SETMESSAGESTRING, uiCommandID == (UINT)-1 ? 57345 : uiCommandID);
}

BOOL CDARATasksPane::GetRecentFileTitle(CRecentFileList& list, int nIndex, CString& strName)
{
    if (nIndex < 0 || nIndex >= list.GetSize() || list[nIndex].IsEmpty())
        return FALSE;
    wchar_t title[512] = {};
    // GetFileTitle returns 0 for success, a positive number when the buffer is too small and a
    // negative one for an invalid name. On failure strName keeps its old value.
    if (::GetFileTitleW(list[nIndex], title, 512) != 0)
        return FALSE;
    strName = title;
    return TRUE;
}

BOOL CDARATasksPane::PreTranslateMessage(MSG* pMsg)
{
    // A double click in the tasks area neither floats nor docks the pane;
    // hosted windows still get theirs.
    if (pMsg->message == WM_LBUTTONDBLCLK && pMsg->hwnd == m_hWnd) {
        CRect client;
        GetClientRect(&client);
        // In toolbox mode the outermost pixel is left out, so a double click there still goes to
        // the base.
        if (IsToolBoxMode())
            client.DeflateRect(1, 1);
        // The casts to short keep the sign of the coordinates: 0xFFFF must become -1, not 65535.
        if (client.PtInRect(CPoint(static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam)))))
            return TRUE;
    }
    return CDARADockingControlBar::PreTranslateMessage(pMsg);
}

// ---- state ----

CString CDARATasksPane::StateKey(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    return DARAPaneStateKey(kTasksPaneRegSection, lpszProfileName, L"DARATasksPane", nIndex, uiID);
}

void CDARATasksPane::Serialize(CArchive& ar)
{
    CDARADockingControlBar::Serialize(ar);
    // The order here is the order in the stored value, and the loading part below counts on
    // exactly nine entries. A change to the list has to be made in both places and needs a new
    // data version, or old values would be read out of step.
    int* metrics[] = {&m_nVertMargin,           &m_nHorzMargin,        &m_nGroupVertOffset,
                      &m_nGroupCaptionHeight,   &m_nGroupCaptionHorzOffset, &m_nGroupCaptionVertOffset,
                      &m_nTasksHorzOffset,      &m_nTasksIconHorzOffset, &m_nTasksIconVertOffset};
    if (ar.IsStoring()) {
        for (int* metric : metrics)
            ar << *metric;
        ar << GetActivePage();
        ar << GetPageCount();
        for (int i = 0; i < GetPageCount(); ++i)
            ar << GetPageName(i);
        ar << m_strPaneCaption;
        return;
    }
    // The data version comes from the workspace state. Without it the layout of the stored data is
    // unknown, so nothing beyond the base's part is read.
    CDARAWorkspaceState* workspace = DARAGetWorkspaceState();
    if (!workspace)
        return;
    const int version = workspace->GetDataVersion();
    if (version > kPagesVersion && version != kForeignVersion) {
        // Read whole before anything changes.
        int read[9];
        for (int& value : read)
            ar >> value;
        int page = 0, count = 0;
        ar >> page;
        ar >> count;
        // The count is tested before the vector is sized by it, so a damaged value cannot ask for
        // a huge allocation. When LoadState started the reading, the exception is caught in
        // DARAReadArchiveValue.
        if (count < 0 || count > kMaxSavedPages)
            AfxThrowArchiveException(CArchiveException::badIndex);
        std::vector<CString> names(static_cast<size_t>(count));
        for (CString& name : names)
            ar >> name;
        CString caption;
        const BOOL withCaption = version > kCaptionVersion;
        if (withCaption)
            ar >> caption;
        for (int i = 0; i < 9; ++i)
            *metrics[i] = read[i];
        // Names are matched by position alone, so they are taken over only when the number of
        // pages agrees: three saved names for a pane with two pages are dropped.
        if (count == GetPageCount())
            for (int i = 0; i < count; ++i)
                m_lstPages[static_cast<size_t>(i)]->m_strName = names[static_cast<size_t>(i)];
        const HWND self = GetSafeHwnd();
        // A saved page that no longer exists becomes page 0. ActivatePage returns at once when the
        // page is already active, so the scroll reset and layout are repeated below for the newly
        // read metrics.
        ActivatePage(page < 0 || page >= GetPageCount() ? 0 : page);
        if (self && !::IsWindow(self))
            return;  // the page's handler closed the pane
        m_nVertScrollOffset = 0;
        RecalcPaneLayout();
        if (withCaption) {
            m_strPaneCaption = caption;
            UpdatePaneCaption();
        }
    }
}

BOOL CDARATasksPane::SaveState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    // The index is part of the key, so LoadState must replace -1 by the control's id in the same
    // way to find the value again. The result returned is that of the base's docking state.
    if (nIndex == -1)
        nIndex = GetDlgCtrlID();
    DARAWriteArchiveValue(StateKey(lpszProfileName, nIndex, uiID), kTasksPaneValueName,
                          [this](CArchive& ar) { Serialize(ar); });
    return CDARADockingControlBar::SaveState(lpszProfileName, nIndex, uiID);
}

BOOL CDARATasksPane::LoadState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    if (nIndex == -1)
        nIndex = GetDlgCtrlID();
    // A missing value loads nothing, not even the docking state; a damaged
    // one is read as far as it goes (Serialize changes nothing until it has read all).
    BOOL found = FALSE;
    DARAReadArchiveValue(StateKey(lpszProfileName, nIndex, uiID), kTasksPaneValueName, [&](CArchive& ar) {
        // Set before Serialize can throw, so a damaged value still counts as found and the docking
        // state is loaded. It stays FALSE when the reader was not called because the key or value
        // could not be read.
        found = TRUE;
        Serialize(ar);
        return TRUE;
    });
    if (!found)
        return FALSE;
    return CDARADockingControlBar::LoadState(lpszProfileName, nIndex, uiID);
}
