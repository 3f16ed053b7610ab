// The ribbon's remembered state: where the quick access toolbar sits, its
// commands and whether the ribbon is minimised.
#include "officeui/ribbon/DARARibbonBar.h"

#include "officeui/foundation/DARAGlobals.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/toolbars/DARARegistryPath.h"

#include <memory>

namespace {

const wchar_t kRibbonBarStateSection[] = L"DARARibbons";
const wchar_t kOnTop[] = L"QuickAccessToolbarOnTop";
const wchar_t kQuickAccessCommandsValue[] = L"QuickAccessToolbarCommands";
const wchar_t kMinimized[] = L"IsMinimized";

}  // namespace

// An index of -1 stands for the bar's own control ID, or 0 while it has no window. The ID is
// appended in hex unless it is -1: index 2 alone ends in "VAVRibbonBar-2", index 2 with ID 31 in
// "VAVRibbonBar-21f". SaveState and LoadState must get the same arguments to meet at one key.
CString CDARARibbonBar::GetStateKey(LPCTSTR lpszProfileName, int nIndex, UINT uiID) const
{
    CString section;
    DARABuildRegistryPath(section, kRibbonBarStateSection, lpszProfileName);
    if (nIndex == -1)
        nIndex = GetSafeHwnd() ? GetDlgCtrlID() : 0;
    CString key;
    if (uiID == (UINT)-1)
        key.Format(L"%sVAVRibbonBar-%d", (LPCTSTR)section, nIndex);
    else
        key.Format(L"%sVAVRibbonBar-%d%x", (LPCTSTR)section, nIndex, uiID);
    return key;
}

// The toolbar keeps the whole state, hidden commands included, but only the visible ones are
// shown. m_arVisibleState is read at the index of m_arCommands, so it needs at least as many
// entries. No layout is done here; that is left to the caller.
void CDARARibbonBar::SetQuickAccessDefaultState(const CDARARibbonQATDefaultState& state)
{
    m_QAToolbar.m_DefaultState.CopyFrom(state);
    CList<UINT, UINT> commands;
    for (INT_PTR i = 0; i < state.m_arCommands.GetSize(); ++i)
        if (state.m_arVisibleState[i])
            commands.AddTail(state.m_arCommands[i]);
    SetQuickAccessCommands(commands, FALSE);
}

void CDARARibbonBar::SetQuickAccessCommands(const CList<UINT, UINT>& lstCommands, BOOL bRecalcLayout)
{
    OnCancelMode();
    CString label;
    CDARABaseRibbonElement::LoadRibbonString(17096, label);
    m_QAToolbar.SetCommands(this, lstCommands, label);
    if (bRecalcLayout) {
        m_bForceRedraw = TRUE;
        UpdatePositionRecord();
    }
}

BOOL CDARARibbonBar::SaveState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    const CString key = GetStateKey(lpszProfileName, nIndex, uiID);
    CDARARegistryHolder registryHolder;
    CDARARegistry& registry = *registryHolder.Create(FALSE, FALSE);
    BOOL written = FALSE;
    if (registry.CreateKey(key)) {
        CList<UINT, UINT> commands;
        m_QAToolbar.GetCommands(commands);
        std::vector<BYTE> data = DARAEncodeRibbonCommands(commands);
        // Each value is written even when one before it failed.
        written = registry.Write(kOnTop, (DWORD)(m_bQuickAccessToolbarOnTop ? 1 : 0));
        // Write stands left of && so that it runs even when written is already FALSE.
        written = registry.Write(kQuickAccessCommandsValue, data.data(), (UINT)data.size()) && written;
        // Only bit 0 of the hide flags is kept: flags of 5 store 1, flags of 4 store 0.
        written = registry.Write(kMinimized, (DWORD)(m_dwHideFlags & 1)) && written;
    }
    const BOOL base = CDARAControlBar::SaveState(lpszProfileName, nIndex, uiID);
    // A value that could not be saved is reported, whatever the bar's own
    // state did.
    return written && base;
}

// A missing key returns FALSE before anything changes, and the control bar's own state is then not
// loaded either.
BOOL CDARARibbonBar::LoadState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    const CString key = GetStateKey(lpszProfileName, nIndex, uiID);
    CDARARegistryHolder registryHolder;
    CDARARegistry& registry = *registryHolder.Create(FALSE, TRUE);
    if (!registry.Open(key))
        return FALSE;
    DWORD onTop = 0;
    if (registry.Read(kOnTop, onTop))
        m_bQuickAccessToolbarOnTop = onTop != 0;
    // Below the ribbon, the toolbar no longer makes the caption grow.
    if (!m_bQuickAccessToolbarOnTop && m_bReplaceFrameCaption) {
        // The height is worked out afresh, not added to the old one: a caption metric of 23 gives
        // 24, and a sizing frame of 4 makes that 28 under composition.
        m_nCaptionHeight = ::GetSystemMetrics(SM_CYCAPTION) + 1;
        if (DARAGlobals().IsDwmCompositionEnabled())
            m_nCaptionHeight += ::GetSystemMetrics(SM_CYSIZEFRAME);
    }
    BYTE* raw = nullptr;
    UINT size = 0;
    CList<UINT, UINT> commands;
    if (registry.Read(kQuickAccessCommandsValue, raw, size)) {
        // Takes over the array that Read handed back, so it is freed on each way out of this
        // block.
        std::unique_ptr<BYTE[]> owned(raw);
        // Malformed data (a count that does not match its bytes) is ignored
        // and the toolbar keeps what it shows.
        if (DARADecodeRibbonCommands(owned.get(), size, commands))
            m_QAToolbar.ReplaceCommands(this, commands, nullptr);
    } else {
        // The list is still empty here: a key without this value hands the toolbar no commands,
        // unlike malformed data, which changes nothing.
        m_QAToolbar.ReplaceCommands(this, commands, nullptr);
    }
    DWORD minimized = 0;
    if (registry.Read(kMinimized, minimized) && minimized != 0) {
        m_dwHideFlags |= 1;
        if (m_pActiveCategory)
            m_pActiveCategory->ShowElements(FALSE);
    }
    // Runs once the toolbar's place, its commands and the minimised bit are all set, so that one
    // pass takes in all three.
    UpdatePositionRecord();
    return CDARAControlBar::LoadState(lpszProfileName, nIndex, uiID);
}
