// The user's arrangement of the columns, kept in the registry: visibility,
// widths, display order, grouping and sorting, and the chooser's place.
#include "officeui/grid/DARAGridCtrl.h"

#include "classlib/MemFile.h"
#include "officeui/foundation/DARARegistry.h"
#include "officeui/grid/DARAGridColumnChooser.h"

#include <set>

namespace {

// The inner scope ends the archive, which flushes its buffer, before the length is read. Detach
// hands over the file's memory block, which must then be released with free.
template <class T>
std::vector<BYTE> Archived(T& collection)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        collection.Serialize(ar);
    }
    const auto size = static_cast<size_t>(file.GetLength());
    BYTE* data = file.Detach();
    std::vector<BYTE> bytes(data, data + size);
    free(data);
    return bytes;
}

// Reads a collection back; FALSE when the bytes are not a whole archive of
// it (the collection may then be partly filled).
template <class T>
BOOL Unarchived(const std::vector<BYTE>& bytes, T& collection)
{
    if (bytes.empty())
        return FALSE;
    // CMemFile wants a writable buffer, so it works on a copy of the const bytes.
    std::vector<BYTE> copy(bytes);
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    try {
        CArchive ar(&file, CArchive::load);
        collection.Serialize(ar);
        // Closing inside the try block lets an error raised by the close count as a failed read
        // too.
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    // Leftover bytes mean that the data was not written from this kind of collection, so they
    // count as failure.
    return file.GetPosition() == file.GetLength();
}

// The key of a grid's state; empty when the application keeps no settings
// in the registry (or registers no workspace state).
CString GridStateStateKey(LPCTSTR lpszProfileName, int nIndex)
{
    CDARAWorkspaceState* state = DARAGetWorkspaceState();
    if (!state || state->GetRegSectionPath(nullptr).IsEmpty())
        return CString();
    CString key;
    // No separator is put after the profile name: "Main" with index 2 ends the key in
    // "MainDARAGrid-2", and a null name in "DARAGrid-2".
    key.Format(L"%sDARAGrid-%d",
               static_cast<LPCWSTR>(state->GetRegSectionPath(L"DARAGrids") + (lpszProfileName ? lpszProfileName : L"")),
               nIndex);
    return key;
}

// The registry object on the grid's state key (created when writing); null
// when the state is not kept or the key cannot be had.
CDARARegistry* StateRegistry(CDARARegistryHolder& holder, LPCTSTR lpszProfileName, int nIndex, BOOL bReadOnly)
{
    const CString key = GridStateStateKey(lpszProfileName, nIndex);
    if (key.IsEmpty())
        return nullptr;
    CDARARegistry* registry = holder.Create(FALSE, bReadOnly);
    // Reading only opens the key, so a load with nothing saved ends in null and leaves no empty
    // key behind.
    if (!registry || !(bReadOnly ? registry->Open(key) : registry->CreateKey(key)))
        return nullptr;
    return registry;
}

// The buffer from Read is an array this function must delete, so it is copied into the vector
// first. On failure the vector is left as it was.
BOOL ReadBytes(CDARARegistry* registry, LPCTSTR lpszValue, std::vector<BYTE>& bytes)
{
    BYTE* data = nullptr;
    UINT size = 0;
    if (!registry->Read(lpszValue, data, size) || !data)
        return FALSE;
    bytes.assign(data, data + size);
    delete[] data;
    return TRUE;
}

}  // namespace

// Visibility and width are stored for every column by index, hidden ones included, because
// ApplyStateBlobs matches them by position and count.
void CDARAGridCtrl::GetStateBlobs(StateBlobs& blobs)
{
    CArray<int, int> visible, widths;
    for (int column = 0; column < m_columns.GetColumnCount(); ++column) {
        visible.Add(m_columns.IsColumnVisible(column) ? 1 : 0);
        widths.Add(m_columns.GetStoredWidth(column));
    }
    blobs.columns = Archived(visible);
    blobs.widths = Archived(widths);
    blobs.order = Archived(m_columns.m_displayOrder);
    blobs.grouping = Archived(m_columns.m_groupColumns);
    blobs.sorting = Archived(m_columns.m_sortColumns);
    // A live chooser window updates the remembered rectangle; without one the last known place is
    // kept.
    if (m_pColumnChooser && m_pColumnChooser->GetSafeHwnd())
        m_pColumnChooser->GetWindowRect(m_rectChooser);
    blobs.rectChooser = m_rectChooser;
    // Once a chooser object exists, only its real visibility counts. Before that, the remembered
    // m_chooserVisible stands in, so a loaded setting survives a save made before the chooser is
    // created.
    blobs.dwChooserVisible = IsColumnsChooserVisible() || (m_chooserVisible && !m_pColumnChooser) ? 1 : 0;
}

// Works in two phases: everything is unpacked into locals and checked, and only then are the
// columns changed. Each FALSE is therefore returned before the grid is touched. Visibility and
// widths are required and must have one entry per column, so a state for five columns is refused
// by a grid of four.
BOOL CDARAGridCtrl::ApplyStateBlobs(const StateBlobs& blobs)
{
    const int count = m_columns.GetColumnCount();
    CArray<int, int> visible, widths, order;
    CList<int, int> grouping;
    CMap<int, int, int, int> sorting;
    if (!Unarchived(blobs.columns, visible) || !Unarchived(blobs.widths, widths) || visible.GetSize() != count ||
        widths.GetSize() != count)
        return FALSE;
    // A damaged or foreign state is refused as a whole, never half applied:
    // every index must name a column, once.
    if (!blobs.order.empty() && !Unarchived(blobs.order, order))
        return FALSE;
    if (!blobs.grouping.empty() && !Unarchived(blobs.grouping, grouping))
        return FALSE;
    if (!blobs.sorting.empty() && !Unarchived(blobs.sorting, sorting))
        return FALSE;
    for (INT_PTR i = 0; i < widths.GetSize(); ++i)
        if (widths[i] < 0 || (visible[i] != 0 && visible[i] != 1))
            return FALSE;
    std::set<int> seen;
    // Together with the count check below, this makes a non-empty order a permutation of the
    // visible columns. With visibility 1, 0, 1 the order 2, 0 passes; 2, 1 fails because column 1
    // is hidden, and 2 alone fails because two columns are shown.
    for (INT_PTR i = 0; i < order.GetSize(); ++i)
        if (order[i] < 0 || order[i] >= count || visible[order[i]] == 0 || !seen.insert(order[i]).second)
            return FALSE;
    if (order.GetSize() > 0) {
        int shown = 0;
        for (INT_PTR i = 0; i < visible.GetSize(); ++i)
            shown += visible[i];
        if (shown != order.GetSize())
            return FALSE;
    }
    seen.clear();
    for (POSITION pos = grouping.GetHeadPosition(); pos;) {
        const int column = grouping.GetNext(pos);
        if (column < 0 || column >= count || !seen.insert(column).second)
            return FALSE;
    }
    // Map keys are unique, so no duplicate check is needed here. State 0 is refused, as only
    // ascending (1) and descending (-1) are valid entries.
    for (POSITION pos = sorting.GetStartPosition(); pos;) {
        int column = 0, state = 0;
        sorting.GetNextAssoc(pos, column, state);
        if (column < 0 || column >= count || (state != 1 && state != -1))
            return FALSE;
    }

    for (int column = 0; column < count; ++column)
        m_columns.SetColumnVisible(column, visible[column]);
    // The records are walked in step with the index, so their list must be in column order and
    // hold one record per column.
    int index = 0;
    for (POSITION pos = m_columns.m_columnRecords.GetHeadPosition(); pos; ++index)
        m_columns.m_columnRecords.GetNext(pos)->m_width = widths[index];
    // Copied after the visibility calls, so the saved order has the last word.
    m_columns.m_displayOrder.Copy(order);
    m_columns.m_groupColumns.RemoveAll();
    for (POSITION pos = grouping.GetHeadPosition(); pos;)
        m_columns.m_groupColumns.AddTail(grouping.GetNext(pos));
    m_columns.m_sortColumns.RemoveAll();
    for (POSITION pos = sorting.GetStartPosition(); pos;) {
        int column = 0, state = 0;
        sorting.GetNextAssoc(pos, column, state);
        m_columns.m_sortColumns.SetAt(column, state);
    }
    m_rectChooser = blobs.rectChooser;
    m_chooserVisible = blobs.dwChooserVisible != 0;
    m_rebuildDisplay = TRUE;
    if (GetSafeHwnd()) {
        RecalcRowRects();
        RecalcLayout();
    }
    return TRUE;
}

BOOL CDARAGridCtrl::SaveState(LPCTSTR lpszProfileName, int nIndex)
{
    CDARARegistryHolder holder;
    CDARARegistry* registry = StateRegistry(holder, lpszProfileName, nIndex, FALSE);
    if (!registry)
        return FALSE;
    StateBlobs blobs;
    GetStateBlobs(blobs);
    auto write = [&](LPCTSTR name, std::vector<BYTE>& bytes) {
        registry->Write(name, bytes.data(), static_cast<UINT>(bytes.size()));
    };
    // LoadState reads these same value names, so the spellings, "Groupping" included, must stay
    // for saved states to be found.
    write(L"Columns", blobs.columns);
    write(L"ColumnWidth", blobs.widths);
    write(L"ColumnOrder", blobs.order);
    write(L"Groupping", blobs.grouping);
    // Stored as a raw RECT, whose exact size LoadState checks before using it.
    RECT rect = blobs.rectChooser;
    registry->Write(L"LastFieldChooserPos", reinterpret_cast<LPBYTE>(&rect), static_cast<UINT>(sizeof(rect)));
    registry->Write(L"IsFieldChooserVisible", blobs.dwChooserVisible);
    write(L"SortColumns", blobs.sorting);
    return TRUE;
}

// Without both column values there is no state to apply. The other values may be missing: their
// blobs stay empty, and the chooser keeps its present place and visibility.
BOOL CDARAGridCtrl::LoadState(LPCTSTR lpszProfileName, int nIndex)
{
    CDARARegistryHolder holder;
    CDARARegistry* registry = StateRegistry(holder, lpszProfileName, nIndex, TRUE);
    if (!registry)
        return FALSE;
    StateBlobs blobs;
    if (!ReadBytes(registry, L"Columns", blobs.columns) || !ReadBytes(registry, L"ColumnWidth", blobs.widths))
        return FALSE;
    ReadBytes(registry, L"ColumnOrder", blobs.order);
    ReadBytes(registry, L"Groupping", blobs.grouping);
    ReadBytes(registry, L"SortColumns", blobs.sorting);
    std::vector<BYTE> rect;
    blobs.rectChooser = m_rectChooser;
    // The size is checked before the cast, so a value of another length is ignored and the present
    // rectangle stays.
    if (ReadBytes(registry, L"LastFieldChooserPos", rect) && rect.size() == sizeof(RECT))
        blobs.rectChooser = *reinterpret_cast<const RECT*>(rect.data());
    DWORD visible = m_chooserVisible ? 1 : 0;
    if (registry->Read(L"IsFieldChooserVisible", visible))
        blobs.dwChooserVisible = visible;
    else
        blobs.dwChooserVisible = m_chooserVisible ? 1 : 0;
    return ApplyStateBlobs(blobs);
}
