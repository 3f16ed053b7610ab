/*
 * Saves and restores a toolbar's buttons per menu handle by serializing them into temporary files
 * that live as long as their handles stay open. Storing writes a new file first and puts it in the
 * map only once the write succeeded; restoring rewinds the kept handle and reads it back through
 * the same bar serialization. Closing a handle deletes its file, so discarding a state means
 * closing the handle and erasing the entry.
 */
#include "officeui/toolbars/DARAMenuStateStore.h"

#include "officeui/toolbars/DARAToolBar.h"

BOOL CDARAMenuStateStore::s_bSerializing = FALSE;

namespace {

// A file object over a handle it does not own.
class CBorrowedFile : public CFile {
public:
    explicit CBorrowedFile(HANDLE hFile) { m_hFile = hFile; }
    // Clearing the handle keeps the CFile destructor from closing a file that the store must still
    // read later.
    ~CBorrowedFile() override { m_hFile = INVALID_HANDLE_VALUE; }
};

// Clears the serializing flag however the archive work ends.
struct SerializingScope {
    SerializingScope() { CDARAMenuStateStore::s_bSerializing = TRUE; }
    ~SerializingScope() { CDARAMenuStateStore::s_bSerializing = FALSE; }
};

}  // namespace

CDARAMenuStateStore& DARAGetMenuStateStore()
{
    static CDARAMenuStateStore store;
    return store;
}

CString CDARAMenuStateStore::GetFileName(HMENU hMenu) const
{
    auto it = m_files.find(hMenu);
    return it == m_files.end() ? CString() : it->second.name;
}

BOOL CDARAMenuStateStore::StoreMenuState(HMENU hMenu, CDARAToolBar& bar)
{
    if (bar.GetCount() == 0)
        return FALSE;
    wchar_t folder[MAX_PATH + 1] = {};
    wchar_t name[MAX_PATH + 1] = {};
    if (!::GetTempPathW(MAX_PATH, folder) || !::GetTempFileNameW(folder, L"VAV", 0, name))
        return FALSE;
    // The handle has to stay open from here on, since closing it deletes the file; share mode 0
    // keeps others from opening it meanwhile.
    const HANDLE file = ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        ::DeleteFileW(name);  // the empty file GetTempFileName made
        return FALSE;
    }
    BOOL written = FALSE;
    try {
        SerializingScope scope;
        CBorrowedFile borrowed(file);
        // Without the no-flush flag, an exception out of Serialize would let the archive's
        // destructor write again during unwinding.
        CArchive ar(&borrowed, CArchive::store | CArchive::bNoFlushOnDelete, 4096);
        bar.Serialize(ar);
        ar.Flush();
        ar.Close();
        written = TRUE;
    } catch (CException* e) {
        e->Delete();
    }
    if (!written) {
        ::CloseHandle(file);
        return FALSE;
    }
    // Only now is the earlier state given up.
    DiscardMenuState(hMenu);
    m_files[hMenu] = Entry{file, name};
    return TRUE;
}

BOOL CDARAMenuStateStore::RestoreMenuState(HMENU hMenu, CDARAToolBar& bar)
{
    auto it = m_files.find(hMenu);
    if (it == m_files.end())
        return FALSE;
    // Writing, or an earlier restore, leaves the file position behind the data, so reading starts
    // with a rewind.
    LARGE_INTEGER zero{};
    if (!::SetFilePointerEx(it->second.hFile, zero, nullptr, FILE_BEGIN))
        return FALSE;
    try {
        SerializingScope scope;
        CBorrowedFile borrowed(it->second.hFile);
        CArchive ar(&borrowed, CArchive::load, 4096);
        bar.Serialize(ar);
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

BOOL CDARAMenuStateStore::DiscardMenuState(HMENU hMenu)
{
    auto it = m_files.find(hMenu);
    if (it == m_files.end())
        return FALSE;
    ::CloseHandle(it->second.hFile);
    m_files.erase(it);
    return TRUE;
}

void CDARAMenuStateStore::DiscardAll()
{
    for (auto& entry : m_files)
        ::CloseHandle(entry.second.hFile);
    m_files.clear();
}
