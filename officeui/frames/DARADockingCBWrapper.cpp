/*
 * Hosts a foreign window as the whole content of a docking pane. SetWrappedWnd adopts the window
 * and sizes it to the client area, and OnSize then repeats that fit on every size change. Saving
 * and loading put the pane's title under a registry key of its own before handing the same
 * profile, index and id to the base class.
 */
#include "officeui/frames/DARADockingCBWrapper.h"

#include "officeui/foundation/DARARegistry.h"

IMPLEMENT_SERIAL(CDARADockingCBWrapper, CDARADockingControlBar, VERSIONABLE_SCHEMA | 2)

CString CDARADockingCBWrapper::s_strWrapperRegSection = L"VAVControlBars";

BEGIN_MESSAGE_MAP(CDARADockingCBWrapper, CDARADockingControlBar)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr DARAStateKeyFormats kWrapperKeys{L"%sDARADockingCBWrapper-%d", L"%sDARADockingCBWrapper-%d%x"};
const wchar_t kNameValue[] = L"BarName";

}  // namespace

BOOL CDARADockingCBWrapper::SetWrappedWnd(CWnd* pWnd)
{
    // The wrapper's own window must exist by now too: it becomes the parent and its client area is
    // measured below.
    if (!pWnd || !pWnd->GetSafeHwnd())
        return FALSE;
    pWnd->SetParent(this);
    m_pWrappedWnd = pWnd;
    if (auto* bar = DYNAMIC_DOWNCAST(CDARABaseControlBar, pWnd)) {
        EnableDocking(bar->GetEnabledAlignment());
        m_bRecentVisibleState = bar->GetRecentVisibleState();
        SetRestoredFromRegistry(bar->IsRestoredFromRegistry());
        if (auto* controlBar = DYNAMIC_DOWNCAST(CDARAControlBar, pWnd))
            m_rectSavedDockedRect = controlBar->m_rectSavedDockedRect;
    } else {
        EnableDocking(m_dwDefaultDockingAlignment);
    }
    CRect client;
    GetClientRect(&client);
    // Fitted here because adopting a child does not resize the wrapper, so no WM_SIZE would do it.
    pWnd->SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void CDARADockingCBWrapper::OnSize(UINT nType, int cx, int cy)
{
    CDARADockingControlBar::OnSize(nType, cx, cy);
    // WM_SIZE can arrive before a window has been adopted, or after the adopted one was destroyed.
    if (m_pWrappedWnd && m_pWrappedWnd->GetSafeHwnd()) {
        CRect client;
        GetClientRect(&client);
        m_pWrappedWnd->SetWindowPos(nullptr, 0, 0, client.Width(), client.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

BOOL CDARADockingCBWrapper::SaveState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    CDARARegistryHolder holder;
    CDARARegistry* reg = holder.Create(FALSE, FALSE);
    if (reg->CreateKey(StateKeyFor(s_strWrapperRegSection, kWrapperKeys, lpszProfileName, nIndex, uiID))) {
        CString name;
        if (GetSafeHwnd())
            GetWindowText(name);
        reg->Write(kNameValue, static_cast<LPCTSTR>(name));
    }
    // The result is the base class's alone; failing to create the title's key does not change it.
    return CDARADockingControlBar::SaveState(lpszProfileName, nIndex, uiID);
}

BOOL CDARADockingCBWrapper::LoadState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    {
        CDARARegistryHolder holder;
        CDARARegistry* reg = holder.Create(FALSE, FALSE);
        // Without its key the wrapper was never saved: nothing is loaded.
        if (!reg->Open(StateKeyFor(s_strWrapperRegSection, kWrapperKeys, lpszProfileName, nIndex, uiID)))
            return FALSE;
        CString name;
        // An empty stored name, as saved without a window, leaves the current title in place.
        if (reg->Read(kNameValue, name) && !name.IsEmpty() && GetSafeHwnd())
            SetWindowText(name);
    }
    return CDARADockingControlBar::LoadState(lpszProfileName, nIndex, uiID);
}
