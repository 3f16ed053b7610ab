// The toolbar's saved state: its buttons and settings as an archive in the
// current user's registry, read back exactly as written; a reset to the
// toolbar resource.
#include "officeui/foundation/DARARegistry.h"
#include "officeui/docking/DARAMiniFrameWnd.h"
#include "officeui/frames/DARADockBar.h"
#include "officeui/frames/DARADockBarRow.h"
#include "officeui/toolbars/DARARegistryPath.h"
#include "officeui/toolbars/DARAToolBar.h"

#include <algorithm>

namespace {

constexpr LPCWSTR kToolBarStateSection = L"VIVOvadOdes";
constexpr int kMRUVersion = 0x60200;

// Serialize asks this both when storing and when loading, so the length is written and expected
// under one test. Without a workspace state the answer is FALSE and the archive ends at the window
// name.
BOOL StoresMRULength()
{
    CDARAWorkspaceState* state = DARAGetWorkspaceState();
    return state && state->GetDataVersion() >= kMRUVersion;
}

}  // namespace

// On FALSE or an exception the buttons read so far stay in the list, and the caller must delete
// them. An object of another class makes ReadObject throw; a null entry doesn't throw and is
// turned into FALSE here.
BOOL CDARAToolBar::ReadButtonList(CArchive& ar, CObList& list)
{
    const DWORD_PTR count = ar.ReadCount();
    for (DWORD_PTR i = 0; i < count; ++i) {
        // Only toolbar buttons may join the list: the archive came from the
        // registry, which anyone can write.
        CObject* object = ar.ReadObject(RUNTIME_CLASS(CDARAToolbarButton));
        if (!object)
            return FALSE;
        list.AddTail(object);
    }
    return TRUE;
}

// An archive has no field names, so both branches must keep one order: base class data, button
// count, buttons, text label flag, window name, then the MRU length if the data version calls for
// it. A field added to one branch needs its twin at the same place in the other.
void CDARAToolBar::Serialize(CArchive& ar)
{
    CDARABaseToolBar::Serialize(ar);
    if (ar.IsLoading())
        m_bStateUnreadable = FALSE;
    // A private bar's buttons are the program's, never the user's.
    if (m_bPrivate)
        return;
    try {
        if (ar.IsStoring()) {
            // The count goes in front of the buttons, so the ones that can be saved are gathered
            // first. Writing GetCount() instead would make the reader expect more buttons than
            // follow.
            std::vector<CDARAToolbarButton*> storable;
            for (int i = 0; i < GetCount(); ++i) {
                if (GetButton(i)->CanBeSaved())
                    storable.push_back(GetButton(i));
            }
            ar.WriteCount(storable.size());
            for (CDARAToolbarButton* button : storable)
                ar.WriteObject(button);
            ar << static_cast<LONG>(m_bTextUnderImages);
            CString name;
            if (GetSafeHwnd())
                GetWindowText(name);
            ar << name;
            // Written under the rule it is read by, so the archive reads back.
            if (StoresMRULength())
                ar << static_cast<LONG>(m_nMRULength);
            return;
        }
        // The chevron is copied before RemoveAllButtons clears the bar. Until it joins m_buttons
        // the copy belongs to this function, so both failure paths below delete it.
        CDARACustomizeButton* chevron = nullptr;
        if (m_pChevron) {
            chevron = new CDARACustomizeButton;
            chevron->CopyFrom(*m_pChevron);
        }
        RemoveAllButtons();
        // Buttons are read into a list of their own and join the bar only once all have arrived.
        // CObList does not delete its objects, hence the DeleteList on each failure path.
        CObList loaded;
        BOOL complete = FALSE;
        try {
            complete = ReadButtonList(ar, loaded);
        } catch (CException*) {
            DeleteList(loaded);
            delete chevron;
            // An archive exception lands in the outer handler, which falls back to the resource;
            // other kinds, such as out of memory, go on to the caller.
            throw;
        }
        if (!complete) {
            // A null entry raises no exception, so the fallback is done here, and
            // m_bStateUnreadable is how LoadState learns of it.
            DeleteList(loaded);
            delete chevron;
            m_bStateUnreadable = TRUE;
            if (m_nResourceId)
                ResetToResource();
            AdjustLocations();
            return;
        }
        while (!loaded.IsEmpty()) {
            auto* button = static_cast<CDARAToolbarButton*>(loaded.RemoveHead());
            // Checked and pressed are passing states; a button saved while pressed must not come
            // back pressed.
            button->m_nStyle &= ~DARA_TBBS_CHECKED_OR_PRESSED;
            m_buttons.AddTail(button);
            button->OnChangeParentWnd(this);
        }
        LONG textLabels = 0;
        // The value is read even if the bar can't toggle its labels; skipping it would shift every
        // field after it.
        ar >> textLabels;
        if (CanToggleTextLabels())
            m_bTextUnderImages = textLabels;
        // The chevron goes in after the loaded buttons, so it stays last. MergeResourceChanges
        // counts on that when it limits its insert position.
        if (chevron) {
            m_buttons.AddTail(chevron);
            chevron->OnChangeParentWnd(this);
            m_pChevron = chevron;
        }
        AdjustLocations();
        CString name;
        ar >> name;
        if (GetSafeHwnd())
            SetWindowText(name);
        // A command may have been barred after the state was saved, so the loaded list is filtered
        // again.
        for (UINT barred : s_barredCommands) {
            const int index = CommandToIndex(barred);
            if (index >= 0)
                RemoveButton(index);
        }
        if (StoresMRULength()) {
            LONG mru = 0;
            ar >> mru;
            m_nMRULength = mru;
        }
        // This comes after the barred buttons are gone, so the map is built from the final list.
        RebuildMnemonicMap();
    } catch (CArchiveException* e) {
        // A store that failed must not pass for a saved state.
        if (ar.IsStoring())
            throw;
        // While loading, the exception ends here and the caller sees a normal return. Only
        // m_bStateUnreadable tells it that the archive was bad.
        e->Delete();
        {
            // Half a list is no state: the bar goes back to its resource.
            m_bStateUnreadable = TRUE;
            RemoveAllButtons();
            if (m_nResourceId)
                ResetToResource();
        }
    }
}

LPCTSTR CDARAToolBar::GetStateSection() const
{
    return kToolBarStateSection;
}

// An nIndex of -1 stands for the window's control ID, or 0 without a window; a uiID of -1 adds no
// suffix. For example, nIndex 5 and uiID 255 end the key in "VIVOvadOde-5ff", as the second number
// is in hex. Saving, loading and deleting must pass the same values to reach the same key.
CString CDARAToolBar::GetStateKey(LPCTSTR lpszProfileName, int nIndex, UINT uiID) const
{
    CString path;
    DARABuildRegistryPath(path, GetStateSection(), lpszProfileName);
    if (nIndex == -1)
        nIndex = GetSafeHwnd() ? GetDlgCtrlID() : 0;
    CString key;
    if (uiID == static_cast<UINT>(-1))
        key.Format(L"%sVIVOvadOde-%d", static_cast<LPCWSTR>(path), nIndex);
    else
        key.Format(L"%sVIVOvadOde-%d%x", static_cast<LPCWSTR>(path), nIndex, uiID);
    return key;
}

BOOL CDARAToolBar::SaveState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    const CString key = GetStateKey(lpszProfileName, nIndex, uiID);
    CMemFile file(1024);
    BOOL archived = TRUE;
    try {
        CArchive ar(&file, CArchive::store, 4096);
        Serialize(ar);
        // Close flushes the archive's buffer into the memory file; before that the file length may
        // be short.
        ar.Close();
    } catch (CException* e) {
        // Out of memory: the bar's own values stay as they were.
        e->Delete();
        archived = FALSE;
    }
    // The length must be taken before Detach, which empties the file object. The detached block is
    // then ours, and as CMemFile allocates with malloc it is released with free.
    const UINT bytes = static_cast<UINT>(file.GetLength());
    BYTE* data = file.Detach();
    CDARARegistryHolder registryHolder;
    CDARARegistry& registry = *registryHolder.Create(FALSE, FALSE);
    if (archived && registry.CreateKey(key)) {
        if (GetSafeHwnd()) {
            CString name;
            GetWindowText(name);
            registry.Write(L"Name", static_cast<LPCTSTR>(name));
        }
        // The resource's buttons are stored only once the bar's own list is written, since the
        // later merge compares the two as a pair.
        if (registry.Write(L"Buttons", data, bytes) && MergesResourceChanges())
            StoreResourceButtons(registry);
        StoreResetStateButtons(registry);
    }
    free(data);
    // The docking values are the base bar's, under its own key.
    return CDARABaseToolBar::SaveState(lpszProfileName, nIndex, uiID);
}

// If the key or its "Buttons" value can't be read, this returns FALSE before the bar or its base
// state is touched. A damaged archive is different: the bar falls back to its resource and the
// base state is still loaded.
BOOL CDARAToolBar::LoadState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    const CString key = GetStateKey(lpszProfileName, nIndex, uiID);
    CDARARegistryHolder registryHolder;
    CDARARegistry& registry = *registryHolder.Create(FALSE, TRUE);
    if (!registry.Open(key))
        return FALSE;
    BYTE* data = nullptr;
    UINT bytes = 0;
    if (!registry.Read(L"Buttons", data, bytes) || !data)
        return FALSE;
    BOOL read = TRUE;
    try {
        // CMemFile only borrows this block and won't free it, so it must outlive both the file and
        // the archive, and is deleted after the try block.
        CMemFile file(data, bytes);
        CArchive ar(&file, CArchive::load, 4096);
        Serialize(ar);
        ar.Close();
        // Serialize handles archive exceptions itself when loading, so reaching this line doesn't
        // prove success; the flag does.
        read = !m_bStateUnreadable;
    } catch (CException* e) {
        e->Delete();
        read = FALSE;
        RemoveAllButtons();
        if (m_nResourceId)
            ResetToResource();
    }
    delete[] data;
    // The reset buttons are read before the merge because the merge adds to and removes from that
    // same list. In the other order the stored list would replace those changes.
    ReadResetStateButtons(registry);
    if (read && MergesResourceChanges())
        ReadResourceButtons(registry);
    const BOOL result = CDARABaseToolBar::LoadState(lpszProfileName, nIndex, uiID);
    AdjustLayout();
    // Docked, its row takes the restored bar's thickness at once.
    CDARADockBar* dock = GetParentDockBar();
    if (CDARADockBarRow* row = GetDockBarRow(); row && dock && GetSafeHwnd()) {
        const BOOL horz = IsHorizontal();
        const CSize size = CalcFixedLayout(TRUE, horz);
        // A row's thickness is the bar's height when horizontal and its width when vertical.
        dock->ResizeRow(row, horz ? size.cy : size.cx, TRUE);
    }
    return result;
}

BOOL CDARAToolBar::DeleteSavedState(LPCTSTR lpszProfileName, int nIndex, UINT uiID)
{
    CDARARegistryHolder registryHolder;
    CDARARegistry& registry = *registryHolder.Create(FALSE, FALSE);
    return registry.DeleteKey(GetStateKey(lpszProfileName, nIndex, uiID), FALSE);
}

BOOL CDARAToolBar::MergesResourceChanges()
{
    CDARAWorkspaceState* state = DARAGetWorkspaceState();
    return state && state->m_bMergeResourceChanges;
}

namespace {

// One match is enough, so duplicates are not counted. If one list has two matching buttons and the
// other has one, this finds no difference; the ordered comparison in MergeResourceChanges does.
BOOL HasEqual(const CObList& list, const CDARAToolbarButton& button)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        if (static_cast<const CDARAToolbarButton*>(list.GetNext(pos))->Matches(button))
            return TRUE;
    }
    return FALSE;
}

}  // namespace

// Compares the resource as it was when saved with the resource now, and applies just the
// differences, so the user's own arrangement survives. Say the saved list was A B C, the resource
// is now A C D and the user's bar is C B A: B is removed, D goes in at position 2, and the bar
// ends as C A D.
BOOL CDARAToolBar::MergeResourceChanges(const CObList& savedResourceButtons)
{
    m_bResourceDiffers = FALSE;
    for (POSITION pos = savedResourceButtons.GetHeadPosition(); pos;) {
        const auto* saved = static_cast<const CDARAToolbarButton*>(savedResourceButtons.GetNext(pos));
        if (HasEqual(m_resourceButtons, *saved))
            continue;
        m_bResourceDiffers = TRUE;  // the resource lost it
        // Buttons with ID 0 can't be found by command, so a lost one is only noted as a
        // difference. The index is also -1 if the user had already removed the button.
        const int index = saved->m_nID ? CommandToIndex(saved->m_nID) : -1;
        if (index >= 0)
            RemoveButton(index);
        if (m_bChevronAddRemove && saved->m_nID)
            RemoveResetStateButton(saved->m_nID);
    }
    int position = 0;
    for (POSITION pos = m_resourceButtons.GetHeadPosition(); pos; ++position) {
        const auto* current = static_cast<const CDARAToolbarButton*>(m_resourceButtons.GetNext(pos));
        if (HasEqual(savedResourceButtons, *current))
            continue;
        m_bResourceDiffers = TRUE;  // the resource gained it
        // The position in the resource may lie past the end of a bar the user has shortened, so it
        // is capped, and kept in front of the chevron if there is one. With 4 buttons including
        // the chevron, position 6 becomes 3.
        const int at = (std::min)(position, GetCount() - (m_pChevron ? 1 : 0));
        if (current->m_nID == 0) {
            InsertSeparator(at);
        } else {
            CDARAToolbarButton added(current->m_nID, GetDefaultImage(current->m_nID), nullptr, FALSE, FALSE);
            added.m_bLocked = m_bPrivate;
            InsertButton(added, at);
            if (m_bChevronAddRemove)
                AddResetStateButton(added, position);
        }
    }
    // Same buttons in the same order: only then is the resource unchanged.
    BOOL same = savedResourceButtons.GetCount() == m_resourceButtons.GetCount();
    // Both lists are walked in step, which also catches a mere change of order that the two loops
    // above can't see.
    for (POSITION a = savedResourceButtons.GetHeadPosition(), b = m_resourceButtons.GetHeadPosition(); same && a && b;)
        same = static_cast<const CDARAToolbarButton*>(savedResourceButtons.GetNext(a))
                   ->Matches(*static_cast<const CDARAToolbarButton*>(m_resourceButtons.GetNext(b)));
    if (!same)
        m_bResourceDiffers = TRUE;
    AdjustLocations();
    return m_bResourceDiffers;
}

BOOL CDARAToolBar::StoreResourceButtons(CDARARegistry& registry)
{
    if (m_resourceButtons.IsEmpty())
        return FALSE;
    return registry.Write(L"OriginalItems", m_resourceButtons);
}

namespace {

// A list of buttons saved under the bar's key; FALSE (and nothing kept)
// unless every entry is a toolbar button: the registry is anyone's to write.
BOOL ReadToolbarButtonsValue(CDARARegistry& registry, LPCTSTR lpszValue, CObList& list)
{
    if (!registry.Read(lpszValue, list))
        return FALSE;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        CObject* object = list.GetNext(pos);
        if (!object || !object->IsKindOf(RUNTIME_CLASS(CDARAToolbarButton))) {
            // The list owns what was read, so the entries are deleted along with the wrong one,
            // leaving the caller an empty list.
            while (!list.IsEmpty())
                delete list.RemoveHead();
            return FALSE;
        }
    }
    return TRUE;
}

}  // namespace

BOOL CDARAToolBar::ReadResourceButtons(CDARARegistry& registry)
{
    CObList saved;
    const BOOL changed = ReadToolbarButtonsValue(registry, L"OriginalItems", saved) && MergeResourceChanges(saved);
    // The saved buttons serve only for comparison; the merge builds what it inserts from the
    // current resource list.
    DeleteList(saved);
    return changed;
}

BOOL CDARAToolBar::StoreResetStateButtons(CDARARegistry& registry)
{
    if (m_resetStateButtons.IsEmpty())
        return FALSE;
    return registry.Write(L"OrigResetItems", m_resetStateButtons);
}

BOOL CDARAToolBar::ReadResetStateButtons(CDARARegistry& registry)
{
    // Read into a separate list, so that a missing, bad or empty value leaves the present reset
    // buttons alone.
    CObList read;
    if (ReadToolbarButtonsValue(registry, L"OrigResetItems", read) && !read.IsEmpty()) {
        DeleteList(m_resetStateButtons);
        m_resetStateButtons.AddTail(&read);
        // AddTail copied only the pointers, so this drops them without deleting; the member list
        // now owns the buttons.
        read.RemoveAll();
    }
    return TRUE;
}

BOOL CDARAToolBar::RemoveResetStateButton(UINT uiCmdId)
{
    for (POSITION pos = m_resetStateButtons.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the entry's own position is kept for RemoveAt. Only the first
        // button with this ID is removed.
        const POSITION at = pos;
        auto* button = static_cast<CDARAToolbarButton*>(m_resetStateButtons.GetNext(pos));
        if (button->m_nID == uiCmdId) {
            m_resetStateButtons.RemoveAt(at);
            delete button;
            return TRUE;
        }
    }
    return FALSE;
}

// Stores a copy that the list owns and returns its index. With 3 entries, index 1 inserts before
// the second, -1 or 3 appends and returns 3, and 4 is refused with -1.
int CDARAToolBar::AddResetStateButton(const CDARAToolbarButton& button, int iIndex)
{
    const int count = static_cast<int>(m_resetStateButtons.GetCount());
    if (iIndex > count)
        return -1;
    CDARAToolbarButton* copy = CopyButton(button);
    if (!copy)
        return -1;
    if (iIndex < 0 || iIndex == count) {
        m_resetStateButtons.AddTail(copy);
        return count;
    }
    m_resetStateButtons.InsertBefore(m_resetStateButtons.FindIndex(iIndex), copy);
    return iIndex;
}

// Returns FALSE at once for a bar without a resource. Without a window only the buttons and layout
// are renewed; the placing and redrawing below need a handle.
BOOL CDARAToolBar::ResetToResource()
{
    if (m_nResourceId == 0)
        return FALSE;
    // A private bar reloads as private: its image indexes are its own and
    // must not overwrite the shared command images.
    const BOOL loaded = LoadToolBar(m_nResourceId, 0, 0, m_bPrivate);
    AdjustLayout();
    if (!GetSafeHwnd())
        return loaded;
    // The bar's size changed with its buttons: its place follows, so that
    // neither a floating frame nor a dock row keeps the old size.
    if (IsFloating()) {
        UpdatePositionRecord();
        if (CDARAMiniFrameWnd* mini = GetParentMiniFrame(TRUE))
            mini->SizeToContent();
    } else if (CDARADockBarRow* row = GetDockBarRow()) {
        // The window takes its new size first, so that the row and then the frame are laid out
        // around the size it really has.
        const CSize size = CalcFixedLayout(FALSE, IsHorizontal());
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        UpdateVirtualRect();
        row->RelayoutBars();
        if (CFrameWnd* site = GetDockSite())
            site->RecalcLayout();
    }
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME | RDW_ALLCHILDREN);
    return loaded;
}

// The key holds no bar index, so one value serves the whole profile. If it can't be read,
// s_bLargeIcons keeps its present value.
BOOL CDARAToolBar::ReadToolbarParameters(LPCTSTR lpszProfileName)
{
    CString path;
    DARABuildRegistryPath(path, kToolBarStateSection, lpszProfileName);
    CString key;
    key.Format(L"%sVIVOvadodeParameters", static_cast<LPCWSTR>(path));
    CDARARegistryHolder registryHolder;
    CDARARegistry& registry = *registryHolder.Create(FALSE, TRUE);
    int large = 0;
    if (!registry.Open(key) || !registry.Read(L"LargeIcons", large))
        return FALSE;
    s_bLargeIcons = large != 0;
    return TRUE;
}
