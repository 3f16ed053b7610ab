// The tab records of the abstract tab window: adding, removing, showing and
// moving tabs, which tab becomes active, colours, images and archiving.
#include "officeui/frames/DARABaseTabWnd.h"

#include "officeui/docking/DARADockManager.h"
#include "officeui/docking/DARADockingControlBar.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/docking/DARATabbedBar.h"
#include "officeui/docking/DARATooltipManager.h"
#include "officeui/frames/DARADockingCBWrapper.h"
#include "officeui/foundation/DARAGlobals.h"

#include <algorithm>

// Keeps one heap-allocated record per tab in m_arTabs, with m_iTabsNum as its count and
// m_iActiveTab as an index into it, -1 when no tab is active. Changes to the set of tabs end in
// OnTabsChanged and RecalcLayout. Where the active tab may change as a consequence, control goes
// through ActivateAndNotify to SetActiveTab and on to the parent and the top-level frame. Loading
// an archive only fills a list of saved records; ApplySavedTabState must run later, once the tab
// windows exist, to match them by control ID and apply them.
IMPLEMENT_DYNAMIC(CDARABaseTabWnd, CDARAWnd)

CDARATabMessages::CDARATabMessages()
    : m_uiChangeActiveTab(::RegisterWindowMessageW(L"VUZU_ONCHANGE_ACTIVE_TAB")),
      m_uiChangingActiveTab(::RegisterWindowMessageW(L"VUZU_ON_CHANGING_ACTIVE_TAB")),
      m_uiMoveTab(::RegisterWindowMessageW(L"VUZU_ON_MOVE_TAB")),
      m_uiRenameTab(::RegisterWindowMessageW(L"VUZU_ON_RENAME_TAB")),
      m_uiGetTabToolTip(::RegisterWindowMessageW(L"VUZU_ON_GET_TAB_TOOLTIP"))
{
}

// RegisterWindowMessage gives the same number for the same string throughout a Windows session, so
// a receiver can register the string itself. The strings are therefore the contract, and changing
// one cuts off such receivers.
const CDARATabMessages& DARATabMessages()
{
    // A function-local static is built on the first call, so initialisers in other source files
    // may use the messages whatever order they run in.
    static const CDARATabMessages messages;
    return messages;
}

// Returns the resource string, or lpszDefault when nID has no string or an empty one. The buffer
// holds 255 characters and a terminator; LoadStringW cuts longer text to fit.
CString DARALoadTabString(UINT nID, LPCTSTR lpszDefault)
{
    wchar_t buffer[256] = {};
    if (::LoadStringW(AfxGetResourceHandle(), nID, buffer, 256) > 0)
        return CString(buffer);
    return CString(lpszDefault);
}

namespace {
// Registered at start-up, so that the first notification needs no registration.
const CDARATabMessages& g_tabMessagesAtStart = DARATabMessages();

BOOL IsListViewWindow(CWnd* pWnd)
{
    // A window not yet created has no class name to compare, so it counts as no list view.
    // CDARATabInfo asks once, in its constructor, and creating the window later does not change
    // the stored answer.
    if (!pWnd || !pWnd->GetSafeHwnd())
        return FALSE;
    wchar_t name[32] = {};
    ::GetClassNameW(pWnd->GetSafeHwnd(), name, 32);
    return wcscmp(name, L"SysListView32") == 0;
}
}  // namespace

CDARATabInfo::CDARATabInfo(const CString& strText, UINT uiIcon, CWnd* pWnd, int iTabID, BOOL bDetachable)
    : m_strText(strText), m_uiIcon(uiIcon), m_pWnd(pWnd), m_bIsListView(IsListViewWindow(pWnd)), m_iTabID(iTabID),
      m_bDetachable(bDetachable)
{
}

CDARATabInfo::~CDARATabInfo()
{
    // The record owns this icon: SetTabIconHandle stores a copy, never the caller's handle.
    if (m_hIcon)
        ::DestroyIcon(m_hIcon);
}

CDARABaseTabWnd::CDARABaseTabWnd()
{
    m_DropTarget.m_pOwner = this;
    m_mapIconIndex.InitHashTable(17);
    BuildAutoColors();
}

// Frees the records, the saved records and the edit control object. The windows the tabs point to
// are not touched here; RemoveTab, RemoveAllTabs and ReleaseTabs are where m_bAutoDestroyWindow is
// honoured.
CDARABaseTabWnd::~CDARABaseTabWnd()
{
    for (int i = 0; i < m_arTabs.GetSize(); ++i)
        delete m_arTabs[i];
    m_arTabs.RemoveAll();
    while (!m_lstSavedTabs.IsEmpty())
        delete static_cast<CObject*>(m_lstSavedTabs.RemoveHead());
    delete m_pInPlaceEdit;
}

// The range check that most index-taking methods rely on: an index of -1, such as m_iActiveTab
// without an active tab, gives null. Both the count and the array size are tested, so the access
// stays inside the array even while the two differ.
CDARATabInfo* CDARABaseTabWnd::GetTabInfo(int iTab) const
{
    if (iTab < 0 || iTab >= m_iTabsNum || iTab >= m_arTabs.GetSize())
        return nullptr;
    return m_arTabs[iTab];
}

// ---- notifications ----

LRESULT CDARABaseTabWnd::NotifyOwner(UINT message, WPARAM wParam, LPARAM lParam, BOOL bStopOnNonZero) const
{
    CWnd* parent = GetParent();
    LRESULT result = 0;
    if (parent)
        result = parent->SendMessage(message, wParam, lParam);
    // In stop mode a non-zero answer from the parent is final and the frame is not asked.
    // Otherwise both hear the message, and the frame's answer counts only in stop mode; without it
    // the parent's answer is returned.
    if (bStopOnNonZero && result)
        return result;
    CFrameWnd* frame = DARAGlobals().GetTopLevelFrame(const_cast<CDARABaseTabWnd*>(this));
    // When the top-level frame is itself the parent it has already had the message, so it is not
    // sent a second time.
    if (frame && frame != parent && ::IsWindow(frame->GetSafeHwnd())) {
        const LRESULT frameResult = frame->SendMessage(message, wParam, lParam);
        if (bStopOnNonZero)
            return frameResult;
    }
    return result;
}

void CDARABaseTabWnd::NotifyActiveTabChanged(int iTab)
{
    // Set before sending, so that ActivateAndNotify, which may be further up the call stack, knows
    // that the owner has been told.
    m_bActivateTabNotified = TRUE;
    NotifyOwner(DARATabMessages().m_uiChangeActiveTab, static_cast<WPARAM>(iTab), reinterpret_cast<LPARAM>(this),
                FALSE);
}

// Reports m_iActiveTab rather than iTab, so the owner hears the index that is active after
// SetActiveTab returns. A failed activation sends nothing from here.
BOOL CDARABaseTabWnd::ActivateAndNotify(int iTab)
{
    // Derived activations may notify themselves; the owner hears of a change once.
    m_bActivateTabNotified = FALSE;
    const BOOL activated = SetActiveTab(iTab);
    if (activated && !m_bActivateTabNotified)
        NotifyActiveTabChanged(m_iActiveTab);
    return activated;
}

// Asks before a change: a non-zero reply from the parent or the frame refuses it, and with neither
// present the change is allowed.
BOOL CDARABaseTabWnd::QueryActiveTabChanging(int iTab)
{
    return NotifyOwner(DARATabMessages().m_uiChangingActiveTab, static_cast<WPARAM>(iTab),
                       reinterpret_cast<LPARAM>(this), TRUE) == 0;
}

void CDARABaseTabWnd::CloseTabWindow(CWnd* pWnd)
{
    if (pWnd && pWnd->GetSafeHwnd())
        pWnd->SendMessage(WM_CLOSE);
}

// ---- tooltips of the tabs ----

void CDARABaseTabWnd::AddToolFor(const CDARATabInfo& info)
{
    if (!m_pToolTip || !m_pToolTip->GetSafeHwnd())
        return;
    // Tools are keyed by the tab's ID, not its index, so they stay with their tab when tabs are
    // moved or inserted. The rectangle starts empty because the layout has not placed the tab yet.
    // With custom tooltips the text is requested when the tip is shown.
    m_pToolTip->AddTool(this, m_bCustomToolTips ? LPSTR_TEXTCALLBACKW : static_cast<LPCTSTR>(info.m_strText),
                        CRect(0, 0, 0, 0), static_cast<UINT_PTR>(info.m_iTabID));
}

void CDARABaseTabWnd::DeleteToolFor(const CDARATabInfo& info)
{
    if (m_pToolTip && m_pToolTip->GetSafeHwnd())
        m_pToolTip->DelTool(this, static_cast<UINT_PTR>(info.m_iTabID));
}

// ---- adding and removing ----

namespace {

// The wrapper a tab window makes when it is given no wrapper class: nobody
// else holds it, so it goes with its window.
class CTabOwnedWrapper : public CDARADockingCBWrapper {
public:
    // Stays FALSE until Create has succeeded. If a failing Create reached PostNcDestroy with it
    // set, the wrapper would delete itself there and CreateDetachableWrapper would delete it
    // again.
    BOOL m_bDeleteWithWindow = FALSE;

protected:
    void PostNcDestroy() override
    {
        CDARADockingCBWrapper::PostNcDestroy();
        if (m_bDeleteWithWindow)
            delete this;
    }
};

}  // namespace

// Returns the window the tab should hold: a new wrapper round pWnd, or pWnd itself when no
// wrapping is needed or the wrapper can't be made. Callers must go on with the returned pointer,
// as InsertTab does.
CWnd* CDARABaseTabWnd::CreateDetachableWrapper(CWnd* pWnd, LPCTSTR lpszTabLabel, BOOL bDetachable)
{
    // Without the wrap flag, windows that are no docking bar stay as they
    // are: they can be shown as tabs but not torn off.
    if (!pWnd || !pWnd->GetSafeHwnd() || !bDetachable || !m_bWrapDetachable ||
        pWnd->IsKindOf(RUNTIME_CLASS(CDARADockingControlBar)))
        return pWnd;
    CTabOwnedWrapper* owned = nullptr;
    CDARADockingCBWrapper* wrapper = nullptr;
    if (m_pWrapperRTC) {
        CObject* object = m_pWrapperRTC->CreateObject();
        // CreateObject may give null or an object of an unrelated class. Both end here as a null
        // wrapper; the object is deleted and the tab keeps the bare window.
        wrapper = DYNAMIC_DOWNCAST(CDARADockingCBWrapper, object);
        if (!wrapper) {
            delete object;
            return pWnd;
        }
    } else {
        wrapper = owned = new CTabOwnedWrapper;
    }
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    DWORD controlBarStyle = DARA_CBRS_FULL;
    // A control bar passes its own styles on, so the wrapper behaves like the bar it stands in
    // for.
    if (auto* bar = DYNAMIC_DOWNCAST(CDARABaseControlBar, pWnd)) {
        style |= bar->GetBarStyle();
        controlBarStyle = bar->GetControlBarStyle();
    }
    // Creation resets these; the wrapper's own values hold.
    const CRect preset = wrapper->m_rectRestored;
    CRuntimeClass* tabbedClass = wrapper->m_pTabbedControlBarRTC;
    // The wrapper takes over the control ID of the wrapped window. FindTabByCtrlID looks at the
    // outer window, so the saved state of a wrapped tab is still found by the ID of its content.
    if (!wrapper->Create(lpszTabLabel, this, preset, TRUE, static_cast<UINT>(pWnd->GetDlgCtrlID()), style, 0x20,
                         controlBarStyle)) {
        delete wrapper;
        return pWnd;
    }
    if (owned)
        owned->m_bDeleteWithWindow = TRUE;
    wrapper->m_rectRestored = preset;
    wrapper->m_pTabbedControlBarRTC = tabbedClass;
    wrapper->EnableGripper(FALSE);
    wrapper->SetWrappedWnd(pWnd);
    return wrapper;
}

void CDARABaseTabWnd::AddTab(CWnd* pTabWnd, UINT uiResTabLabel, UINT uiImageId, BOOL bDetachable)
{
    // A created window whose control ID is -1 is refused, since -1 is what the archive stores for
    // a tab without a window and ReattachSavedBars skips it. A window without a handle yet is let
    // through.
    if (!pTabWnd || (pTabWnd->GetSafeHwnd() && pTabWnd->GetDlgCtrlID() == -1))
        return;
    InsertTab(pTabWnd, DARALoadTabString(uiResTabLabel), -1, uiImageId, bDetachable);
}

void CDARABaseTabWnd::AddTab(CWnd* pTabWnd, LPCTSTR lpszTabLabel, UINT uiImageId, BOOL bDetachable)
{
    if (!pTabWnd || (pTabWnd->GetSafeHwnd() && pTabWnd->GetDlgCtrlID() == -1))
        return;
    InsertTab(pTabWnd, lpszTabLabel, -1, uiImageId, bDetachable);
}

void CDARABaseTabWnd::InsertTab(CWnd* pTabWnd, UINT uiResTabLabel, int nInsertAt, UINT uiImageId,
                                BOOL bDetachable)
{
    if (!pTabWnd || (pTabWnd->GetSafeHwnd() && pTabWnd->GetDlgCtrlID() == -1))
        return;
    InsertTab(pTabWnd, DARALoadTabString(uiResTabLabel), nInsertAt, uiImageId, bDetachable);
}

// The one place where a record is made; the other AddTab and InsertTab overloads end here. A
// negative or too large nInsertAt appends. The first tab is activated, and a tab inserted at the
// active position becomes the active one.
void CDARABaseTabWnd::InsertTab(CWnd* pTabWnd, LPCTSTR lpszTabLabel, int nInsertAt, UINT uiImageId,
                                BOOL bDetachable)
{
    if (!pTabWnd)
        return;
    pTabWnd = CreateDetachableWrapper(pTabWnd, lpszTabLabel, bDetachable);
    if (GetSafeHwnd() && !(GetStyle() & WS_VISIBLE))
        ShowWindow(SW_SHOW);
    if (nInsertAt < 0 || nInsertAt > m_iTabsNum)
        nInsertAt = m_iTabsNum;

    // Fetched before the insertion, because afterwards m_iActiveTab may point to the new record
    // instead of the one that was active.
    CWnd* activeWnd = GetActiveWnd();
    // Tearing off needs a docking bar, so a window that is still none after the wrapping step
    // loses the flag whatever the caller asked for.
    if (!pTabWnd->IsKindOf(RUNTIME_CLASS(CDARADockingControlBar)))
        bDetachable = FALSE;
    auto* info = new CDARATabInfo(lpszTabLabel ? lpszTabLabel : L"", uiImageId, pTabWnd, m_nNextTabID, bDetachable);
    m_arTabs.InsertAt(nInsertAt, info);
    ++m_iTabsNum;
    // The tool is registered under the record's ID, and the counter moves on afterwards so that
    // the next tab gets a different one.
    AddToolFor(*info);
    ++m_nNextTabID;

    OnTabsChanged();
    RecalcLayout();

    if (m_iTabsNum == 1) {
        SetActiveTab(0);
    } else {
        m_iLastActiveTab = m_iActiveTab;
        // m_iActiveTab keeps its value but now means the new tab. With tab 2 active and an
        // insertion at 2, the old tab sits at 3 and that is remembered as the last active one.
        // Only the windows are swapped here; SetActiveTab is not called.
        if (nInsertAt == m_iActiveTab) {
            // The new tab takes the active position; the old one slid right.
            m_iLastActiveTab = m_iActiveTab + 1;
            if (m_bHideInactiveWnd && activeWnd && activeWnd->GetSafeHwnd())
                activeWnd->ShowWindow(SW_HIDE);
            if (pTabWnd->GetSafeHwnd())
                pTabWnd->ShowWindow(SW_SHOWNORMAL);
        } else {
            if (nInsertAt < m_iActiveTab)
                ++m_iActiveTab;  // the active record moved one place right
            if (m_bHideInactiveWnd && pTabWnd->GetSafeHwnd())
                pTabWnd->ShowWindow(SW_HIDE);
        }
    }
    // When inactive windows stay shown, the one that was active is put back on top of the new
    // window without moving, resizing or activating it.
    if (!m_bHideInactiveWnd && activeWnd && activeWnd->GetSafeHwnd())
        activeWnd->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Removes one record and chooses a successor. The last remaining tab goes through RemoveAllTabs,
// which reports -1 as the active tab. With bRecalcLayout FALSE neither layout nor activation
// happens, and if the removed tab was at or before the active one, m_iActiveTab is left at -1 for
// the caller to settle.
BOOL CDARABaseTabWnd::RemoveTab(int iTab, BOOL bRecalcLayout)
{
    if (!GetTabInfo(iTab))
        return FALSE;
    if (m_iTabsNum == 1) {
        RemoveAllTabs();
        return TRUE;
    }
    CDARATabInfo* info = m_arTabs[iTab];
    DeleteToolFor(*info);
    // The record leaves the array and the count drops before its window is destroyed, so code that
    // runs during DestroyWindow no longer finds the tab.
    m_arTabs.RemoveAt(iTab);
    --m_iTabsNum;
    if (m_bAutoDestroyWindow && info->m_pWnd && info->m_pWnd->GetSafeHwnd())
        info->m_pWnd->DestroyWindow();
    delete info;

    int candidate = m_iActiveTab;
    if (iTab <= m_iActiveTab) {
        const int oldActive = m_iActiveTab;
        // Every index from iTab on has shifted left, so the old active index no longer names the
        // same tab and is dropped until the activation below.
        m_iActiveTab = -1;
        candidate = -1;
        if (m_bActivateLastVisible) {
            GetLastVisibleTab(candidate);
        } else {
            // Counting down and overwriting leaves the lowest visible index at or after iTab, that
            // is, the nearest tab to the right, which slid into the gap. Removing 1 from tabs 0 to
            // 3 leaves 0 to 2, and the loop settles on 1 if it is visible.
            for (int i = m_iTabsNum - 1; i >= iTab; --i)
                if (m_arTabs[i]->m_bVisible)
                    candidate = i;
            if (candidate == -1) {
                if (oldActive < m_iTabsNum && m_arTabs[oldActive]->m_bVisible)
                    candidate = oldActive;
                else
                    for (int i = iTab - 1; i >= 0 && candidate == -1; --i)
                        if (m_arTabs[i]->m_bVisible)
                            candidate = i;
            }
        }
    }

    OnTabsChanged();
    if (!bRecalcLayout)
        return TRUE;
    RecalcLayout();
    if (candidate == -1)
        return TRUE;

    int start = candidate;
    // m_iLastActiveTab still counts the removed tab, so an index beyond iTab is lowered by one:
    // with iTab 1, a last active tab 3 is now found at 2.
    if (m_bActivateLastActive && m_iLastActiveTab != -1)
        start = m_iLastActiveTab > iTab ? m_iLastActiveTab - 1 : m_iLastActiveTab;
    int toActivate = -1;
    // The candidate may be hidden, so the search goes on to the right from there and then wraps to
    // the start. When no tab is visible, nothing is activated.
    GetFirstVisibleTab(start < 0 ? 0 : start, toActivate);
    if (toActivate == -1)
        return TRUE;
    ActivateAndNotify(toActivate);
    return TRUE;
}

void CDARABaseTabWnd::RemoveAllTabs()
{
    // Cleared first, so that GetActiveWnd gives null to code that runs while the windows below are
    // destroyed.
    m_iActiveTab = -1;
    m_nNextTabID = 1;
    for (int i = static_cast<int>(m_arTabs.GetSize()) - 1; i >= 0; --i) {
        CDARATabInfo* info = m_arTabs[i];
        DeleteToolFor(*info);
        if (m_bAutoDestroyWindow && info->m_pWnd && info->m_pWnd->GetSafeHwnd())
            info->m_pWnd->DestroyWindow();
        delete info;
    }
    m_arTabs.RemoveAll();
    m_iTabsNum = 0;
    OnTabsChanged();
    RecalcLayout();
    NotifyActiveTabChanged(-1);
}

// Drops the records and both tooltips without the OnTabsChanged, layout and notification that
// RemoveAllTabs performs. IsWindow is checked because a tab's window may already be gone while the
// record still points to it.
void CDARABaseTabWnd::ReleaseTabs()
{
    for (int i = 0; i < m_arTabs.GetSize(); ++i) {
        CDARATabInfo* info = m_arTabs[i];
        BOOL destroyedBar = FALSE;
        if (info->m_pWnd && ::IsWindow(info->m_pWnd->m_hWnd)) {
            if (m_bAutoDestroyWindow) {
                destroyedBar = info->m_pWnd->IsKindOf(RUNTIME_CLASS(CDARAControlBar));
                info->m_pWnd->DestroyWindow();
            }
        }
        // A destroyed control bar may have deleted its record's window with
        // itself; the record still goes.
        (void)destroyedBar;
        delete info;
    }
    CDARATooltipManager::DropTip(m_pToolTip);
    CDARATooltipManager::DropTip(m_pToolTipClose);
    m_arTabs.RemoveAll();
    m_iTabsNum = 0;
    m_iActiveTab = -1;
}

// ---- visibility ----

int CDARABaseTabWnd::GetVisibleTabCount() const
{
    int count = 0;
    for (int i = 0; i < m_iTabsNum; ++i)
        if (m_arTabs[i]->m_bVisible)
            ++count;
    return count;
}

BOOL CDARABaseTabWnd::IsTabVisible(int iTab) const
{
    const CDARATabInfo* info = GetTabInfo(iTab);
    return info && info->m_bVisible;
}

BOOL CDARABaseTabWnd::ShowTab(int iTab, BOOL bShow, BOOL bRecalcLayout, BOOL bActivate)
{
    CDARATabInfo* info = GetTabInfo(iTab);
    if (!info)
        return FALSE;
    // Both sides are reduced to true or false, since a BOOL may hold any non-zero value. A tab
    // already in the wanted state counts as success and changes nothing.
    if ((info->m_bVisible != FALSE) == (bShow != FALSE))
        return TRUE;
    const int visibleBefore = GetVisibleTabCount();
    int candidate = -1;
    BOOL lostActive = FALSE;
    info->m_bVisible = bShow;
    if (bShow) {
        // The first tab to appear among hidden ones becomes the candidate, and the condition
        // further down activates it even when bActivate is FALSE.
        candidate = visibleBefore == 0 ? iTab : m_iActiveTab;
    } else {
        if (m_bHideInactiveWnd && info->m_pWnd && info->m_pWnd->GetSafeHwnd())
            info->m_pWnd->ShowWindow(SW_HIDE);
        if (iTab == m_iActiveTab) {
            // Hiding the active tab looks right first, then left. With tab 2 of 0 to 4 hidden, the
            // order is 3, 4, 1, 0. If none is visible, m_iActiveTab stays -1 and no notification
            // is sent.
            for (int i = iTab + 1; i < m_iTabsNum && candidate == -1; ++i)
                if (m_arTabs[i]->m_bVisible)
                    candidate = i;
            for (int i = iTab - 1; i >= 0 && candidate == -1; --i)
                if (m_arTabs[i]->m_bVisible)
                    candidate = i;
            m_iActiveTab = -1;
            lostActive = TRUE;
        }
    }
    if (bRecalcLayout)
        RecalcLayout();
    if (candidate != -1 && (lostActive || bActivate || visibleBefore == 0)) {
        ActivateAndNotify(candidate);
    }
    return TRUE;
}

// Searches from iStartFrom to the end and then once more from 0, so a start beyond the last tab
// still finds one. The second call starts at 0 and can't recurse again. A null return may also
// mean a visible tab without a window; iTabNum is -1 only when none was found.
CWnd* CDARABaseTabWnd::GetFirstVisibleTab(int iStartFrom, int& iTabNum) const
{
    iTabNum = -1;
    for (int i = iStartFrom < 0 ? 0 : iStartFrom; i < m_iTabsNum; ++i)
        if (m_arTabs[i]->m_bVisible) {
            iTabNum = i;
            return m_arTabs[i]->m_pWnd;
        }
    if (iStartFrom > 0)
        return GetFirstVisibleTab(0, iTabNum);
    return nullptr;
}

CWnd* CDARABaseTabWnd::GetLastVisibleTab(int& iTabNum) const
{
    iTabNum = -1;
    for (int i = m_iTabsNum - 1; i >= 0; --i)
        if (m_arTabs[i]->m_bVisible) {
            iTabNum = i;
            return m_arTabs[i]->m_pWnd;
        }
    return nullptr;
}

void CDARABaseTabWnd::SetHideSingleTab(BOOL bHide)
{
    if (m_bHideSingleTab == bHide)
        return;
    m_bHideSingleTab = bHide;
    if (GetSafeHwnd())
        RecalcLayout();
}

// ---- lookups ----

CWnd* CDARABaseTabWnd::GetTabWnd(int iTab) const
{
    return TabField(iTab, &CDARATabInfo::m_pWnd, static_cast<CWnd*>(nullptr));
}

CWnd* CDARABaseTabWnd::GetUnwrappedTabWnd(int iTab) const
{
    CWnd* wnd = GetTabWnd(iTab);
    auto* wrapper = DYNAMIC_DOWNCAST(CDARADockingCBWrapper, wnd);
    return wrapper && wrapper->GetWrappedWnd() ? wrapper->GetWrappedWnd() : wnd;
}

CWnd* CDARABaseTabWnd::GetActiveWnd() const
{
    return GetTabWnd(m_iActiveTab);
}

// A hidden tab yields an empty rectangle and FALSE instead of whatever the last layout left in its
// record.
BOOL CDARABaseTabWnd::GetTabRect(int iTab, CRect& rect) const
{
    const CDARATabInfo* info = GetTabInfo(iTab);
    if (!info || !info->m_bVisible) {
        rect.SetRectEmpty();
        return FALSE;
    }
    rect = info->m_rect;
    return TRUE;
}

// Hidden tabs are skipped for the same reason as in GetTabRect: their stored rectangle may be out
// of date and lie under a visible tab.
int CDARABaseTabWnd::TabFromPoint(const CPoint& pt) const
{
    for (int i = 0; i < m_iTabsNum; ++i)
        if (m_arTabs[i]->m_bVisible && m_arTabs[i]->m_rect.PtInRect(pt))
            return i;
    return -1;
}

// Accepts the handle of either the wrapper or the window inside it, so callers need not know
// whether a tab was wrapped.
int CDARABaseTabWnd::TabFromWindow(HWND hWnd) const
{
    for (int i = 0; i < m_iTabsNum; ++i) {
        CWnd* wnd = m_arTabs[i]->m_pWnd;
        if (wnd && wnd->GetSafeHwnd() == hWnd)
            return i;
        CWnd* inner = GetUnwrappedTabWnd(i);
        if (inner && inner->GetSafeHwnd() == hWnd)
            return i;
    }
    return -1;
}

int CDARABaseTabWnd::TabFromId(int nTabID) const
{
    for (int i = 0; i < m_iTabsNum; ++i)
        if (m_arTabs[i]->m_iTabID == nTabID)
            return i;
    return -1;
}

BOOL CDARABaseTabWnd::FindTabByCtrlID(int nCtrlID, CDARATabInfo*& pInfo) const
{
    pInfo = nullptr;
    for (int i = 0; i < m_iTabsNum; ++i) {
        CWnd* wnd = m_arTabs[i]->m_pWnd;
        if (wnd && wnd->GetSafeHwnd() && wnd->GetDlgCtrlID() == nCtrlID) {
            pInfo = m_arTabs[i];
            return TRUE;
        }
    }
    return FALSE;
}

// Width and height are maximised separately, so the result may match no single window: 100 by 300
// and 200 by 50 give 200 by 300. Control bars are asked for their layout size; other windows count
// with their current size.
CSize CDARABaseTabWnd::GetLargestWindowSize() const
{
    CSize largest(0, 0);
    for (int i = 0; i < m_iTabsNum; ++i) {
        CWnd* wnd = m_arTabs[i]->m_pWnd;
        if (!wnd || !wnd->GetSafeHwnd())
            continue;
        CSize size;
        if (auto* bar = DYNAMIC_DOWNCAST(CDARABaseControlBar, wnd)) {
            size = bar->CalcFixedLayout(FALSE, TRUE);
        } else {
            CRect rect;
            wnd->GetWindowRect(&rect);
            size = rect.Size();
        }
        largest.cx = (std::max)(largest.cx, size.cx);
        largest.cy = (std::max)(largest.cy, size.cy);
    }
    return largest;
}

// ---- tab attributes ----

BOOL CDARABaseTabWnd::GetTabLabel(int iTab, CString& strLabel) const
{
    const CDARATabInfo* info = GetTabInfo(iTab);
    if (!info) {
        strLabel.Empty();
        return FALSE;
    }
    // An icon-only tab gives an empty label but still TRUE; FALSE means that there is no such tab.
    strLabel = info->m_bIconOnly ? CString() : info->m_strText;
    return TRUE;
}

UINT CDARABaseTabWnd::GetTabImage(int iTab) const
{
    return TabField(iTab, &CDARATabInfo::m_uiIcon, (UINT)-1);
}

BOOL CDARABaseTabWnd::SetTabImage(int iTab, UINT uiImage)
{
    CDARATabInfo* info = GetTabInfo(iTab);
    if (!info)
        return FALSE;
    // A tab shows either its own icon or an image list entry. Setting an index drops the icon, and
    // SetTabIconHandle in turn resets the index to -1.
    if (info->m_hIcon) {
        ::DestroyIcon(info->m_hIcon);
        info->m_hIcon = nullptr;
    }
    info->m_uiIcon = uiImage;
    return TRUE;
}

BOOL CDARABaseTabWnd::IsTabImageOnly(int iTab) const
{
    return TabField(iTab, &CDARATabInfo::m_bIconOnly, FALSE);
}

BOOL CDARABaseTabWnd::SetTabImageOnly(int iTab, BOOL bIconOnly, BOOL bAlwaysShowToolTip)
{
    CDARATabInfo* info = GetTabInfo(iTab);
    if (!info)
        return FALSE;
    info->m_bIconOnly = bIconOnly;
    info->m_bAlwaysShowToolTip = bAlwaysShowToolTip;
    RecalcLayout();
    return TRUE;
}

BOOL CDARABaseTabWnd::SetTabIconHandle(int iTab, HICON hIcon)
{
    CDARATabInfo* info = GetTabInfo(iTab);
    if (!info)
        return FALSE;
    if (info->m_hIcon)
        ::DestroyIcon(info->m_hIcon);
    // The record keeps a copy, so the caller's handle remains the caller's. A null hIcon leaves
    // the tab with neither icon nor image index.
    info->m_hIcon = hIcon ? ::CopyIcon(hIcon) : nullptr;
    info->m_uiIcon = (UINT)-1;
    // The image size only grows here, so larger images from a list keep their room while tabs with
    // an icon get at least the small icon size.
    m_sizeImage.cx = (std::max)(m_sizeImage.cx, static_cast<LONG>(::GetSystemMetrics(SM_CXSMICON)));
    m_sizeImage.cy = (std::max)(m_sizeImage.cy, static_cast<LONG>(::GetSystemMetrics(SM_CYSMICON)));
    RecalcTabRowHeight();
    return TRUE;
}

HICON CDARABaseTabWnd::GetTabIconHandle(int iTab) const
{
    return TabField(iTab, &CDARATabInfo::m_hIcon, static_cast<HICON>(nullptr));
}

BOOL CDARABaseTabWnd::TabHasImage(int iTab) const
{
    const CDARATabInfo* info = GetTabInfo(iTab);
    if (!info)
        return FALSE;
    return info->m_hIcon != nullptr || (GetImageList() != nullptr && info->m_uiIcon != (UINT)-1);
}

BOOL CDARABaseTabWnd::IsTabDetachable(int iTab) const
{
    return TabField(iTab, &CDARATabInfo::m_bDetachable, FALSE);
}

BOOL CDARABaseTabWnd::SetTabDetachable(int iTab, BOOL bEnable)
{
    return SetTabField(iTab, &CDARATabInfo::m_bDetachable, bEnable);
}

// ---- colours ----

COLORREF CDARABaseTabWnd::GetTabBackColour(int iTab) const
{
    CDARATabInfo* info = GetTabInfo(iTab);
    if (!info)
        return (COLORREF)-1;
    // An automatic colour is chosen on first request and written into the record, const method or
    // not. From then on it travels with the tab when tabs move, and Serialize stores it. Sixteen
    // colours wrap round, so tab 17 gets entry 1.
    if (info->m_clrBack == (COLORREF)-1 && m_bIsAutoColor && m_arAutoColors.GetSize() > 0)
        info->m_clrBack = m_arAutoColors[iTab % m_arAutoColors.GetSize()];
    return info->m_clrBack;
}

BOOL CDARABaseTabWnd::SetTabBackColour(int iTab, COLORREF color)
{
    return SetTabField(iTab, &CDARATabInfo::m_clrBack, color);
}

COLORREF CDARABaseTabWnd::GetTabTextColour(int iTab) const
{
    return TabField(iTab, &CDARATabInfo::m_clrText, (COLORREF)-1);
}

BOOL CDARABaseTabWnd::SetTabTextColour(int iTab, COLORREF color)
{
    return SetTabField(iTab, &CDARATabInfo::m_clrText, color);
}

// Goes through GetTabBackColour, so with automatic colours on it also assigns colours, up to the
// first tab that has one.
BOOL CDARABaseTabWnd::HasColouredTabs() const
{
    for (int i = 0; i < m_iTabsNum; ++i)
        if (GetTabBackColour(i) != (COLORREF)-1)
            return TRUE;
    return FALSE;
}

void CDARABaseTabWnd::SetActiveTabBackColour(COLORREF clr)
{
    m_clrActiveTabBk = clr;
    m_brActiveTab.DeleteObject();
    // The brush is made from the resolved colour. For -1 that is the system window colour of this
    // moment, and the brush keeps it until the next call here.
    m_brActiveTab.CreateSolidBrush(GetActiveTabBackColour());
}

void CDARABaseTabWnd::SetActiveTabTextColour(COLORREF clr)
{
    m_clrActiveTabFg = clr;
}

COLORREF CDARABaseTabWnd::GetActiveTabBackColour() const
{
    return m_clrActiveTabBk == (COLORREF)-1 ? ::GetSysColor(COLOR_WINDOW) : m_clrActiveTabBk;
}

COLORREF CDARABaseTabWnd::GetActiveTabTextColour() const
{
    return m_clrActiveTabFg == (COLORREF)-1 ? ::GetSysColor(COLOR_WINDOWTEXT) : m_clrActiveTabFg;
}

void CDARABaseTabWnd::BuildAutoColors()
{
    // A palette given to SetAutoColors is left alone.
    if (!m_bIsDefaultAutoColor)
        return;
    // A COLORREF is 0x00BBGGRR, blue first: 0xF2D4C5 is red C5, green D4, blue F2. In the short
    // list below, 0xFFFF00 is therefore cyan, not yellow.
    static const COLORREF kRich[] = {0xF2D4C5, 0x78DCFF, 0xA1CEBE, 0xA1A0F0, 0xE1A8BC, 0xB6C19C, 0x86B8F7, 0xC2ADD9,
                                     0xD7C2A5, 0xBEA6B3, 0xA3D6EA, 0x7DFAF6, 0x9DE9B5, 0xCFC35F, 0x8383C1, 0xD5CACA};
    static const COLORREF kPoor[] = {0x00FF00, 0xFFFF00, 0xFF00FF, 0xC0C0C0, 0x00FFFF};
    // Zero means that the depth has not been determined, so the screen is asked directly. Displays
    // of 8 bits or fewer get the five plain colours.
    int bits = DARAGlobals().m_nBitsPerPixel;
    if (bits == 0) {
        HDC screen = ::GetDC(nullptr);
        bits = ::GetDeviceCaps(screen, BITSPIXEL);
        ::ReleaseDC(nullptr, screen);
    }
    m_arAutoColors.RemoveAll();
    if (bits > 8)
        for (COLORREF c : kRich)
            m_arAutoColors.Add(c);
    else
        for (COLORREF c : kPoor)
            m_arAutoColors.Add(c);
}

void CDARABaseTabWnd::EnableAutoColor(BOOL bEnable)
{
    // Automatic colours live in the records like explicit ones and would outlast the switch, so
    // all are reset to -1. Colours set through SetTabBackColour go with them.
    if (m_bIsAutoColor && !bEnable)
        for (int i = 0; i < m_iTabsNum; ++i)
            m_arTabs[i]->m_clrBack = (COLORREF)-1;
    m_bIsAutoColor = bEnable;
    BuildAutoColors();
    if (GetSafeHwnd())
        Invalidate();
}

void CDARABaseTabWnd::SetAutoColors(const CArray<COLORREF, COLORREF>& arColors)
{
    // Records keep the colour they were given, so they must be cleared for GetTabBackColour to
    // pick from the new palette. An empty array brings back the built-in one.
    for (int i = 0; i < m_iTabsNum; ++i)
        m_arTabs[i]->m_clrBack = (COLORREF)-1;
    if (arColors.GetSize() > 0) {
        m_bIsDefaultAutoColor = FALSE;
        m_arAutoColors.RemoveAll();
        for (int i = 0; i < arColors.GetSize(); ++i)
            m_arAutoColors.Add(arColors[i]);
    } else {
        m_bIsDefaultAutoColor = TRUE;
        BuildAutoColors();
    }
    if (GetSafeHwnd())
        Invalidate();
}

// ---- images ----

BOOL CDARABaseTabWnd::SetImageList(HIMAGELIST hImageList)
{
    // The tab window's own list is deleted, because GetImageList prefers it and would hide the new
    // handle. The handle passed in is only stored, not destroyed here, so it must outlive its use
    // by the tabs.
    m_Images.DeleteImageList();
    m_hImageList = hImageList;
    m_sizeImage = CSize(0, 0);
    IMAGEINFO info = {};
    if (hImageList && ImageList_GetImageInfo(hImageList, 0, &info))
        m_sizeImage = CRect(info.rcImage).Size();
    RecalcTabRowHeight();
    return TRUE;
}

BOOL CDARABaseTabWnd::SetImageList(UINT uiID, int cx, COLORREF clrTransp)
{
    // A DIB section keeps the colour depth of the resource, which the switch below reads to create
    // a list of matching depth; depths it does not name fall back to 4 bits.
    HBITMAP bitmap = static_cast<HBITMAP>(
        ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(uiID), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap || cx <= 0) {
        if (bitmap)
            ::DeleteObject(bitmap);
        return FALSE;
    }
    BITMAP bm = {};
    ::GetObjectW(bitmap, sizeof(bm), &bm);
    UINT flags = ILC_COLOR4;
    switch (bm.bmBitsPixel) {
    case 8: flags = ILC_COLOR8; break;
    case 16: flags = ILC_COLOR16; break;
    case 24: flags = ILC_COLOR24; break;
    case 32: flags = ILC_COLOR32; break;
    default: break;
    }
    if (clrTransp != (COLORREF)-1)
        flags |= ILC_MASK;
    m_Images.DeleteImageList();
    m_hImageList = nullptr;
    m_Images.Create(cx, bm.bmHeight, flags, 0, 0);
    // The bitmap is a strip of images, each cx wide and as tall as the bitmap. ImageList_AddMasked
    // copies the pixels, so the bitmap can be deleted straight away.
    ImageList_AddMasked(m_Images.GetSafeHandle(), bitmap, clrTransp == (COLORREF)-1 ? CLR_NONE : clrTransp);
    ::DeleteObject(bitmap);
    m_sizeImage = CSize(cx, bm.bmHeight);
    RecalcTabRowHeight();
    return TRUE;
}

void CDARABaseTabWnd::ClearImageList()
{
    m_Images.DeleteImageList();
    m_hImageList = nullptr;
    m_sizeImage = CSize(0, 0);
    RecalcTabRowHeight();
}

void CDARABaseTabWnd::ClearImageListAndIconCache()
{
    ClearImageList();
    m_mapIconIndex.RemoveAll();
}

CImageList* CDARABaseTabWnd::GetImageList() const
{
    if (m_Images.GetSafeHandle())
        return const_cast<CImageList*>(&m_Images);
    if (m_hImageList)
        return CImageList::FromHandle(m_hImageList);
    return nullptr;
}

// The row fits the taller of image and text, each with 7 pixels added. An image 16 high gives 23,
// which wins over text 13 high with 20; without images the text alone decides.
void CDARABaseTabWnd::RecalcTabRowHeight()
{
    const int imageHeight = m_sizeImage.cy > 0 ? m_sizeImage.cy + 7 : 0;
    m_nTabsHeight = (std::max)(imageHeight, DARAGlobals().m_nTextHeight + 7);
}

void CDARABaseTabWnd::SetTabFrameSize(int nTabBorderSize, BOOL bRepaint)
{
    if (nTabBorderSize == -1)
        nTabBorderSize = 2;
    if (m_nTabBorderSize == nTabBorderSize)
        return;
    m_nTabBorderSize = nTabBorderSize;
    if (GetSafeHwnd()) {
        RecalcLayout();
        if (bRepaint)
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

int CDARABaseTabWnd::GetTabFrameSize() const
{
    // Without a tab row there is no frame either, so the stored border size is ignored until the
    // tabs have a height again.
    return GetTabsHeight() < 1 ? 0 : m_nTabBorderSize;
}

void CDARABaseTabWnd::SetFrameFlag(BOOL bFlag, BOOL bRepaint)
{
    m_bFrameFlag = bFlag;
    if (bRepaint && GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

void CDARABaseTabWnd::SetTabLocation(int nLocation)
{
    m_nTabLocation = nLocation;
    if (!GetSafeHwnd())
        return;
    RecalcLayout();
    if (CWnd* parent = GetParent())
        parent->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void CDARABaseTabWnd::InvalidateTab(int iTab)
{
    const CDARATabInfo* info = GetTabInfo(iTab);
    if (!info || !GetSafeHwnd())
        return;
    InvalidateRect(&info->m_rect, TRUE);
    UpdateWindow();
}

// ---- order ----

void CDARABaseTabWnd::FollowActiveRecord(CDARATabInfo* pActive)
{
    if (!pActive)
        return;
    for (int i = 0; i < m_iTabsNum; ++i)
        if (m_arTabs[i] == pActive && i != m_iActiveTab) {
            ActivateAndNotify(i);
            return;
        }
}

void CDARABaseTabWnd::SwapTabs(int nFirst, int nSecond)
{
    if (!GetTabInfo(nFirst) || !GetTabInfo(nSecond))
        return;
    CDARATabInfo* first = m_arTabs[nFirst];
    m_arTabs[nFirst] = m_arTabs[nSecond];
    m_arTabs[nSecond] = first;
}

// nDest is the position after the source has been taken out. With A B C D and B active, moving 0
// to 2 gives B C A D; B is now at 0 and is activated there, which notifies the owner. An nDest out
// of range moves the tab to the end.
void CDARABaseTabWnd::MoveTab(int nSource, int nDest)
{
    if (nSource == nDest || !GetTabInfo(nSource))
        return;
    CDARATabInfo* active = GetTabInfo(m_iActiveTab);
    CDARATabInfo* moving = m_arTabs[nSource];
    m_arTabs.RemoveAt(nSource);
    if (nDest < 0 || nDest >= m_iTabsNum)
        m_arTabs.Add(moving);
    else
        m_arTabs.InsertAt(nDest, moving);
    FollowActiveRecord(active);
    RecalcLayout();
}

BOOL CDARABaseTabWnd::SetTabsOrder(const CArray<int, int>& arOrder)
{
    if (arOrder.GetSize() != m_iTabsNum)
        return FALSE;
    CArray<CDARATabInfo*, CDARATabInfo*> reordered;
    CArray<BOOL, BOOL> used;
    used.SetSize(m_iTabsNum);
    for (int j = 0; j < m_iTabsNum; ++j) {
        // Each entry names the old index for that new place: 2, 0, 1 turns A B C into C A B.
        // Everything is checked before m_arTabs is touched, so a refused order leaves the tabs as
        // they were.
        const int from = arOrder[j];
        // A permutation only: a repeated or missing index would lose a record.
        if (from < 0 || from >= m_iTabsNum || used[from])
            return FALSE;
        used[from] = TRUE;
        reordered.Add(m_arTabs[from]);
    }
    CDARATabInfo* active = GetTabInfo(m_iActiveTab);
    // The active index is adjusted silently to follow its record. Nothing is notified or laid out
    // here.
    for (int j = 0; j < m_iTabsNum; ++j) {
        m_arTabs[j] = reordered[j];
        if (reordered[j] == active)
            m_iActiveTab = j;
    }
    return TRUE;
}

// ---- archive ----

void CDARABaseTabWnd::WriteTabRecord(CArchive& ar, const CString& strText, BOOL bVisible, int nControlID,
                                     BOOL bDetachable, COLORREF clrText, COLORREF clrBack)
{
    // Field order and widths are the archive format: the loading branch of Serialize reads the
    // same six values in the same order, so the two must change together.
    ar << strText;
    ar << static_cast<int>(bVisible);
    ar << nControlID;
    ar << static_cast<int>(bDetachable);
    ar << static_cast<DWORD>(clrText);
    ar << static_cast<DWORD>(clrBack);
}

void CDARABaseTabWnd::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_iTabsNum;
        for (int i = 0; i < m_iTabsNum; ++i) {
            const CDARATabInfo* info = m_arTabs[i];
            WriteTabRecord(ar, info->m_strText, info->m_bVisible,
                           info->m_pWnd && info->m_pWnd->GetSafeHwnd() ? info->m_pWnd->GetDlgCtrlID() : -1,
                           info->m_bDetachable, info->m_clrText, info->m_clrBack);
        }
        ar << m_iActiveTab;
        ar << m_nTabLocation;
        return;
    }
    int count = 0;
    ar >> count;
    // The count comes from the archive, so it is limited before it drives any allocation.
    if (count < 0 || count > kMaxArchivedTabs)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // Read whole before anything is replaced, so that a damaged archive
    // leaves the records from the last good one.
    CObList read;
    try {
        for (int i = 0; i < count; ++i) {
            auto* saved = new CDARATabSavedInfo;
            // Listed before its fields are read, so that the handler below also frees the record
            // on which reading failed.
            read.AddTail(saved);
            int visible = 0, detachable = 0;
            DWORD text = 0, back = 0;
            ar >> saved->m_strText;
            ar >> visible;
            ar >> saved->m_nControlID;
            ar >> detachable;
            ar >> text;
            ar >> back;
            saved->m_bVisible = visible != 0;
            saved->m_bDetachable = detachable != 0;
            saved->m_clrText = text;
            saved->m_clrBack = back;
        }
        int active = 0, location = 0;
        ar >> active;
        ar >> location;
        // Both values are read before either member is set, so a failure on the second leaves the
        // earlier pair in place.
        m_nSavedActiveTab = active;
        m_nSavedLocation = location;
    } catch (CException*) {
        while (!read.IsEmpty())
            delete static_cast<CDARATabSavedInfo*>(read.RemoveHead());
        throw;
    }
    while (!m_lstSavedTabs.IsEmpty())
        delete static_cast<CDARATabSavedInfo*>(m_lstSavedTabs.RemoveHead());
    // Only the pointers are added, so the records now belong to m_lstSavedTabs and the local list
    // goes away without deleting them.
    m_lstSavedTabs.AddTail(&read);
}

// Brings back bars that were tabs here when the state was saved but have since been docked
// elsewhere. It works only when the parent is a tabbed bar with a dock manager. Saved entries
// without an ID, already present here, or whose bar can't be found are passed over.
void CDARABaseTabWnd::ReattachSavedBars()
{
    auto* tabbed = DYNAMIC_DOWNCAST(CDARABaseTabbedBar, GetParent());
    CDARADockManager* manager = tabbed ? tabbed->GetDockManager() : nullptr;
    if (!manager)
        return;
    for (POSITION pos = m_lstSavedTabs.GetHeadPosition(); pos;) {
        auto* saved = static_cast<CDARATabSavedInfo*>(m_lstSavedTabs.GetNext(pos));
        CDARATabInfo* info = nullptr;
        if (saved->m_nControlID == -1 || FindTabByCtrlID(saved->m_nControlID, info))
            continue;
        auto* bar = DYNAMIC_DOWNCAST(CDARADockingControlBar,
                                     manager->FindBarWithId(static_cast<UINT>(saved->m_nControlID), TRUE));
        if (!bar || bar == tabbed || !bar->GetSafeHwnd() || bar->IsTabbedBar())
            continue;
        // Out of wherever it went since: another group, the side strip, its
        // own floating frame.
        if (CDARABaseTabbedBar* other = bar->GetParentTabbedBar()) {
            if (other == tabbed)
                continue;
            bar->SetParent(other->GetParent());
            other->DropTabBar(bar);
            bar->EnableGripper(TRUE);
            bar->ShowWindow(SW_SHOW);
        }
        if (bar->IsAutoHideMode())
            bar->SetAutoHideMode(FALSE, CBRS_ALIGN_ANY);
        if (CDARAMiniFrameWnd* mini = bar->GetParentMiniFrame(TRUE))
            mini->RemoveControlBar(bar);
        bar->SetParent(tabbed->GetParent());
        bar->AttachToTabWnd(tabbed, DM_SHOW, FALSE);
    }
}

void CDARABaseTabWnd::ApplySavedTabState(BOOL bKeepSavedOrder)
{
    // Done first, so that the returned bars have records which the loop below can match by ID.
    ReattachSavedBars();
    int position = 0;
    BOOL anyVisible = FALSE;
    for (POSITION pos = m_lstSavedTabs.GetHeadPosition(); pos; ++position) {
        auto* saved = static_cast<CDARATabSavedInfo*>(m_lstSavedTabs.GetNext(pos));
        CDARATabInfo* info = nullptr;
        if (!FindTabByCtrlID(saved->m_nControlID, info))
            continue;
        int index = -1;
        for (int i = 0; i < m_iTabsNum; ++i)
            if (m_arTabs[i] == info)
                index = i;
        info->m_strText = saved->m_strText;
        info->m_clrText = saved->m_clrText;
        info->m_clrBack = saved->m_clrBack;
        info->m_bDetachable = saved->m_bDetachable;
        // Layout is held back for each tab and done once at the end. Hiding the active tab can
        // still activate another one here.
        ShowTab(index, saved->m_bVisible, FALSE, FALSE);
        anyVisible = anyVisible || saved->m_bVisible;
        // Selection by swapping: for tabs A B C and saved order C A B, position 0 swaps C and A to
        // C B A, then position 1 swaps A and B to C A B. Saved entries without a matching tab
        // still use up a position.
        if (bKeepSavedOrder && position < m_iTabsNum && index != position) {
            SwapTabs(index, position);
            if (position == m_nSavedActiveTab)
                if (CWnd* wnd = m_arTabs[position]->m_pWnd)
                    if (wnd->GetSafeHwnd())
                        wnd->ShowWindow(SW_SHOW);
        }
    }
    if (anyVisible) {
        // The saved active index may lie beyond the present tabs, or SetActiveTab may refuse it;
        // tab 0 is tried instead.
        if (!GetTabInfo(m_nSavedActiveTab) || !SetActiveTab(m_nSavedActiveTab))
            SetActiveTab(0);
    } else if (CWnd* parent = GetParent()) {
        // With no matched tab saved as visible there is nothing to show, so the control bar
        // holding the tabs is hidden as well.
        if (auto* bar = DYNAMIC_DOWNCAST(CDARABaseControlBar, parent))
            bar->ShowControlBar(FALSE, TRUE, FALSE);
    }
    RecalcLayout();
}
