/*
 * Reads and writes typed values under one registry key, m_hKey, which starts as a root and moves
 * to a sub-key when Open or CreateKey succeeds. Numbers, strings and points are stored directly;
 * objects, lists, arrays and rectangles pass through an archive over a memory file, with
 * StoredBytes on the way out and LoadFrom on the way in. Many calls leave their outcome in
 * m_lResult, m_dwType and m_dwSize. CDARARegistryHolder creates and owns one such object for a
 * scope. The last part keeps the single registered workspace state and works out its section path
 * and data version.
 */
#include "officeui/foundation/DARARegistry.h"

#include <vector>

IMPLEMENT_DYNCREATE(CDARARegistry, CObject)

CRuntimeClass* CDARARegistryHolder::m_pRegistryClass = nullptr;

namespace {

// Removes one backslash at most, and turns a null path into an empty one: "Software\App\" becomes
// "Software\App". GetRegSectionPath ends a path with a backslash when it adds a subsection, and
// such a path can be passed in as it is.
CString WithoutTrailingBackslash(LPCTSTR path)
{
    CString s = path ? path : L"";
    if (!s.IsEmpty() && s[s.GetLength() - 1] == L'\\')
        s = s.Left(s.GetLength() - 1);
    return s;
}

// Collects what an archive writes into a memory file.
struct StoredBytes {
    std::vector<BYTE> bytes;
    template <typename Fn> bool Build(Fn write)
    {
        try {
            CMemFile file(1024);
            {
                // The archive buffers its output, so it is closed, and its scope ended, before the
                // file's length is taken; otherwise the last part could be missing from bytes.
                CArchive ar(&file, CArchive::store, 4096);
                write(ar);
                ar.Close();
            }
            const UINT size = static_cast<UINT>(file.GetLength());
            bytes.resize(size);
            file.SeekToBegin();
            if (size)
                file.Read(bytes.data(), size);
            return true;
        } catch (CException* e) {
            e->Delete();
            return false;
        }
    }
};

}  // namespace

CDARARegistry::CDARARegistry() = default;

CDARARegistry::~CDARARegistry()
{
    Close();
}

// ---- keys ----

BOOL CDARARegistry::VerifyKey(LPCTSTR pszPath)
{
    // The probe uses a handle of its own, so m_hKey stays on the key it had. A key that exists but
    // refuses the access of AccessMask answers FALSE too.
    HKEY key = nullptr;
    m_lResult = ::RegOpenKeyExW(m_hKey, WithoutTrailingBackslash(pszPath), 0, AccessMask(), &key);
    m_dwType = m_dwSize = 0;
    if (m_lResult != ERROR_SUCCESS)
        return FALSE;
    ::RegCloseKey(key);
    return TRUE;
}

BOOL CDARARegistry::VerifyValue(LPCTSTR pszValue)
{
    m_lResult = ::RegQueryValueExW(m_hKey, pszValue, nullptr, nullptr, nullptr, nullptr);
    m_dwType = m_dwSize = 0;
    return m_lResult == ERROR_SUCCESS;
}

BOOL CDARARegistry::CreateKey(LPCTSTR pszPath)
{
    if (m_bReadOnly)
        return FALSE;
    HKEY key = nullptr;
    DWORD disposition = 0;
    m_lResult = ::RegCreateKeyExW(m_hKey, WithoutTrailingBackslash(pszPath), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &key, &disposition);
    m_dwType = m_dwSize = 0;
    if (m_lResult != ERROR_SUCCESS)
        return FALSE;
    m_hKey = key;
    return TRUE;
}

BOOL CDARARegistry::Open(LPCTSTR pszPath)
{
    // The path is recorded before the attempt, so m_strPath holds it even when opening fails;
    // m_hKey changes only on success.
    m_strPath = pszPath ? pszPath : L"";
    HKEY key = nullptr;
    m_lResult = ::RegOpenKeyExW(m_hKey, WithoutTrailingBackslash(pszPath), 0, AccessMask(), &key);
    m_dwType = m_dwSize = 0;
    if (m_lResult != ERROR_SUCCESS)
        return FALSE;
    m_hKey = key;
    return TRUE;
}

void CDARARegistry::Close()
{
    if (m_hKey)
        ::RegCloseKey(m_hKey);
    // With the key null a second Close, such as the destructor's, does nothing. Open and CreateKey
    // work relative to m_hKey, so it needs a root again before they can be used.
    m_hKey = nullptr;
}

BOOL CDARARegistry::DeleteValue(LPCTSTR pszValue)
{
    m_lResult = ::RegDeleteValueW(m_hKey, pszValue);
    m_dwType = m_dwSize = 0;
    return m_lResult == ERROR_SUCCESS;
}

BOOL CDARARegistry::DeleteKey(LPCTSTR pszPath, BOOL bAdmin)
{
    if (m_bReadOnly)
        return FALSE;
    // The path counts from the root that bAdmin picks, not from m_hKey.
    const HKEY root = bAdmin ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    const CString path = WithoutTrailingBackslash(pszPath);
    HKEY key = nullptr;
    if (::RegOpenKeyExW(root, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return FALSE;
    // RegDeleteKeyW refuses a key that has sub-keys, so these go first, by recursion. Each round
    // asks again how many are left and takes index 0, since a deletion moves the rest up: for A
    // with B and C it deletes A\B, A\C and then A. A failure ends the work, but what was deleted
    // before it stays deleted.
    for (;;) {
        DWORD subKeys = 0, longest = 0;
        if (::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, &longest, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr) != ERROR_SUCCESS) {
            ::RegCloseKey(key);
            return FALSE;
        }
        if (subKeys == 0) {
            ::RegCloseKey(key);
            m_lResult = ::RegDeleteKeyW(root, path);
            m_dwType = m_dwSize = 0;
            return m_lResult == ERROR_SUCCESS;
        }
        // The reported length leaves out the terminating null, hence one character more.
        std::vector<wchar_t> name(longest + 1);
        if (::RegEnumKeyW(key, 0, name.data(), static_cast<DWORD>(name.size())) != ERROR_SUCCESS) {
            ::RegCloseKey(key);
            return FALSE;
        }
        if (!DeleteKey(path + L"\\" + name.data(), bAdmin)) {
            ::RegCloseKey(key);
            return FALSE;
        }
    }
}

BOOL CDARARegistry::EnumNames(CStringArray& names, bool subKeys)
{
    wchar_t buffer[1024];
    for (DWORD index = 0;; ++index) {
        // The call overwrites length with the size of the name it found, so each round must set it
        // back to the full buffer.
        DWORD length = 1024;
        const LONG result = subKeys ? ::RegEnumKeyExW(m_hKey, index, buffer, &length, nullptr, nullptr, nullptr, nullptr)
                                    : ::RegEnumValueW(m_hKey, index, buffer, &length, nullptr, nullptr, nullptr, nullptr);
        if (result != ERROR_SUCCESS)
            // A failure is a failure even for the first sub-key; an empty key
            // answers FALSE as well.
            return index != 0;
        names.Add(CString(buffer, static_cast<int>(length)));
    }
}

BOOL CDARARegistry::ReadSubKeyNames(CStringArray& names) { return EnumNames(names, true); }

BOOL CDARARegistry::ReadValueNames(CStringArray& names) { return EnumNames(names, false); }

// ---- writing ----

BOOL CDARARegistry::Write(LPCTSTR pszKey, int iVal)
{
    if (m_bReadOnly)
        return FALSE;
    const DWORD value = static_cast<DWORD>(iVal);
    m_lResult = ::RegSetValueExW(m_hKey, pszKey, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
    m_dwType = REG_DWORD;
    m_dwSize = 4;
    return m_lResult == ERROR_SUCCESS;
}

BOOL CDARARegistry::Write(LPCTSTR pszKey, DWORD dwVal)
{
    if (m_bReadOnly)
        return FALSE;
    return ::RegSetValueExW(m_hKey, pszKey, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwVal), 4) == ERROR_SUCCESS;
}

BOOL CDARARegistry::Write(LPCTSTR pszKey, double dVal)
{
    if (m_bReadOnly)
        return FALSE;
    return ::RegSetValueExW(m_hKey, pszKey, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&dVal), 8) == ERROR_SUCCESS;
}

BOOL CDARARegistry::Write(LPCTSTR pszKey, LPCTSTR pszValue)
{
    if (m_bReadOnly)
        return FALSE;
    // Counts the terminating null, while the call below takes bytes, two per character: "abc"
    // gives 4 characters and 8 bytes. m_dwSize records the 4 here, whereas reading a string
    // records bytes.
    const DWORD chars = static_cast<DWORD>(lstrlenW(pszValue ? pszValue : L"") + 1);
    m_lResult = ::RegSetValueExW(m_hKey, pszKey, 0, REG_SZ, reinterpret_cast<const BYTE*>(pszValue ? pszValue : L""),
                                 chars * 2);
    m_dwType = REG_SZ;
    m_dwSize = chars;
    return m_lResult == ERROR_SUCCESS;
}

BOOL CDARARegistry::Write(LPCTSTR pszKey, LPBYTE pData, UINT nBytes)
{
    if (m_bReadOnly)
        return FALSE;
    m_lResult = ::RegSetValueExW(m_hKey, pszKey, 0, REG_BINARY, pData, nBytes);
    m_dwType = REG_BINARY;
    m_dwSize = nBytes;
    return m_lResult == ERROR_SUCCESS;
}

BOOL CDARARegistry::Write(LPCTSTR pszKey, LPPOINT& pPoint)
{
    if (m_bReadOnly || !pPoint)
        return FALSE;
    // The 22 bytes hold the word 5, x at offset 2, y at offset 6 and zeros from 10 on. The reader
    // takes x and y from the same offsets, so both sides must change together.
    BYTE* buffer = new BYTE[22];
    ZeroMemory(buffer, 22);
    const WORD count = 5;
    memcpy(buffer, &count, 2);
    const LONG x = pPoint->x, y = pPoint->y;
    memcpy(buffer + 2, &x, 4);
    memcpy(buffer + 6, &y, 4);
    m_lResult = ::RegSetValueExW(m_hKey, pszKey, 0, REG_BINARY, buffer, 22);
    m_dwSize = 22;
    delete[] buffer;
    return m_lResult == ERROR_SUCCESS;
}

BOOL CDARARegistry::WriteArchived(LPCTSTR pszKey, CObject* pObj, CObject* pSerialize)
{
    if (m_bReadOnly)
        return FALSE;
    // With pSerialize the object writes just its contents, and the reader must supply an object of
    // the same kind. With pObj, WriteObject stores the class as well, so the reader can create the
    // object. A value must be read back in the form it was written.
    StoredBytes data;
    // An object written by pointer may be null: the archive has a form for it.
    if (!data.Build([&](CArchive& ar) {
            if (pSerialize)
                pSerialize->Serialize(ar);
            else
                ar.WriteObject(pObj);
        }))
        return FALSE;
    return Write(pszKey, data.bytes.empty() ? nullptr : data.bytes.data(), static_cast<UINT>(data.bytes.size()));
}

BOOL CDARARegistry::Write(LPCTSTR pszKey, CObject* pObj) { return WriteArchived(pszKey, pObj, nullptr); }
BOOL CDARARegistry::Write(LPCTSTR pszKey, CObject& obj) { return WriteArchived(pszKey, nullptr, &obj); }
BOOL CDARARegistry::Write(LPCTSTR pszKey, CObList& list) { return WriteArchived(pszKey, nullptr, &list); }
BOOL CDARARegistry::Write(LPCTSTR pszKey, CByteArray& array) { return WriteArchived(pszKey, nullptr, &array); }
BOOL CDARARegistry::Write(LPCTSTR pszKey, CDWordArray& array) { return WriteArchived(pszKey, nullptr, &array); }
BOOL CDARARegistry::Write(LPCTSTR pszKey, CStringArray& array) { return WriteArchived(pszKey, nullptr, &array); }
BOOL CDARARegistry::Write(LPCTSTR pszKey, CStringList& list) { return WriteArchived(pszKey, nullptr, &list); }

BOOL CDARARegistry::Write(LPCTSTR pszKey, const CRect& rect)
{
    if (m_bReadOnly)
        return FALSE;
    StoredBytes data;
    if (!data.Build([&](CArchive& ar) { ar << static_cast<const RECT&>(rect); }))
        return FALSE;
    return Write(pszKey, data.bytes.data(), static_cast<UINT>(data.bytes.size()));
}

BOOL CDARARegistry::Write(LPCTSTR pszKey, CWordArray& array)
{
    if (m_bReadOnly)
        return FALSE;
    StoredBytes data;
    if (!data.Build([&](CArchive& ar) {
            // The count takes four bytes and each entry two, so three words make 10 bytes. The
            // reader checks the count against this layout.
            ar << static_cast<DWORD>(array.GetSize());
            for (INT_PTR i = 0; i < array.GetSize(); ++i)
                ar << array[i];
        }))
        return FALSE;
    return Write(pszKey, data.bytes.data(), static_cast<UINT>(data.bytes.size()));
}

// ---- reading ----

BOOL CDARARegistry::Read(LPCTSTR pszKey, int& iVal)
{
    // A value longer than four bytes fails, and a shorter one leaves the upper bytes zero. iVal is
    // assigned only on success, so a default put there beforehand survives.
    DWORD value = 0, type = 0, size = 4;
    m_lResult = ::RegQueryValueExW(m_hKey, pszKey, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    m_dwType = type;
    m_dwSize = size;
    if (m_lResult != ERROR_SUCCESS)
        return FALSE;
    iVal = static_cast<int>(value);
    return TRUE;
}

BOOL CDARARegistry::Read(LPCTSTR pszKey, DWORD& dwVal)
{
    int value = 0;
    if (!Read(pszKey, value))
        return FALSE;
    // The bits pass through int unchanged: 0xFFFFFFFF is read as -1 and comes back as 0xFFFFFFFF.
    dwVal = static_cast<DWORD>(value);
    return TRUE;
}

BOOL CDARARegistry::Read(LPCTSTR pszKey, double& dVal)
{
    double value = 0;
    DWORD type = 0, size = 8;
    m_lResult = ::RegQueryValueExW(m_hKey, pszKey, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    m_dwType = type;
    m_dwSize = size;
    if (m_lResult != ERROR_SUCCESS)
        return FALSE;
    dVal = value;
    return TRUE;
}

BOOL CDARARegistry::Read(LPCTSTR pszKey, CString& str)
{
    DWORD type = 0, size = 0;
    // Without a buffer the query reports only type and size; the second one fetches the data. If
    // the value has grown in between, that one fails and the string is left empty.
    m_lResult = ::RegQueryValueExW(m_hKey, pszKey, nullptr, &type, nullptr, &size);
    m_dwType = type;
    m_dwSize = size;
    if (m_lResult != ERROR_SUCCESS) {
        str.Empty();
        return FALSE;
    }
    if (size == 0) {
        str.Empty();
        return TRUE;
    }
    std::vector<BYTE> data(size + 2, 0);
    DWORD got = size;
    m_lResult = ::RegQueryValueExW(m_hKey, pszKey, nullptr, &type, data.data(), &got);
    if (m_lResult != ERROR_SUCCESS) {
        str.Empty();
        return FALSE;
    }
    const wchar_t* text = reinterpret_cast<const wchar_t*>(data.data());
    // A registry string need not end with a null, so the scan stops at the first null or at the
    // end of the data: "abc" stored in 8 bytes gives a limit of 4 and a count of 3.
    int chars = 0;
    while (chars < static_cast<int>(got / 2) && text[chars])
        ++chars;
    str = CString(text, chars);
    return TRUE;
}

BOOL CDARARegistry::Read(LPCTSTR pszKey, BYTE*& pData, UINT& nBytes)
{
    // After a failure the caller finds null and 0. After a success it owns the array and must free
    // it with delete[]; the archive readers below leave that to LoadFrom.
    pData = nullptr;
    nBytes = 0;
    DWORD type = 0, size = 0;
    m_lResult = ::RegQueryValueExW(m_hKey, pszKey, nullptr, &type, nullptr, &size);
    if (m_lResult == ERROR_SUCCESS && size > 0) {
        pData = new BYTE[size];
        m_lResult = ::RegQueryValueExW(m_hKey, pszKey, nullptr, &type, pData, &size);
        if (m_lResult != ERROR_SUCCESS) {
            delete[] pData;
            pData = nullptr;
        } else {
            nBytes = size;
        }
    }
    m_dwType = REG_BINARY;
    m_dwSize = nBytes;
    // A value of no bytes is read as well: nothing to hand out.
    return m_lResult == ERROR_SUCCESS;
}

BOOL CDARARegistry::Read(LPCTSTR pszKey, LPPOINT& pPoint)
{
    if (!pPoint)
        return FALSE;
    BYTE data[22] = {};
    DWORD type = 0, size = sizeof(data);
    m_lResult = ::RegQueryValueExW(m_hKey, pszKey, nullptr, &type, data, &size);
    m_dwType = type;
    m_dwSize = size;
    // Ten bytes are the least that hold both numbers, as y starts at offset 6 and takes four. A
    // value refused here leaves the caller's point unchanged.
    if (m_lResult != ERROR_SUCCESS || type != REG_BINARY || size < 10)
        return FALSE;
    LONG x, y;
    memcpy(&x, data + 2, 4);
    memcpy(&y, data + 6, 4);
    pPoint->x = x;
    pPoint->y = y;
    return TRUE;
}

namespace {

// Runs a loading archive over registry bytes; archive and memory failures
// answer FALSE.
template <typename Fn> BOOL LoadFrom(BYTE* data, UINT size, Fn read)
{
    // Takes over data and frees it after success and after an archive exception alike. The memory
    // file only borrows the buffer, so the delete waits until file and archive are out of scope.
    // The answer turns TRUE only when both the reading and Close have succeeded.
    BOOL ok = FALSE;
    try {
        CMemFile file(data, size);
        CArchive ar(&file, CArchive::load, 4096);
        read(ar, size);
        ar.Close();
        ok = TRUE;
    } catch (CException* e) {
        e->Delete();
    }
    delete[] data;
    return ok;
}

}  // namespace

BOOL CDARARegistry::Read(LPCTSTR pszKey, CRect& rect)
{
    BYTE* data = nullptr;
    UINT size = 0;
    if (!Read(pszKey, data, size))
        return FALSE;
    // A local takes the reading, so rect keeps its old value on failure.
    CRect value;
    if (!LoadFrom(data, size, [&](CArchive& ar, UINT) { ar >> static_cast<RECT&>(value); }))
        return FALSE;
    rect = value;
    return TRUE;
}

BOOL CDARARegistry::Read(LPCTSTR pszKey, CWordArray& array)
{
    array.RemoveAll();
    BYTE* data = nullptr;
    UINT size = 0;
    if (!Read(pszKey, data, size))
        return FALSE;
    return LoadFrom(data, size, [&](CArchive& ar, UINT bytes) {
        // For a value of 10 bytes the largest count accepted is (10 - 4) / 2 = 3. A larger one
        // throws into LoadFrom's handler, which answers FALSE, and the array stays empty. The test
        // for fewer than 4 bytes comes first so that the unsigned subtraction cannot wrap.
        DWORD count = 0;
        ar >> count;
        // The count comes from the registry: it must fit the value.
        if (bytes < 4 || count > (bytes - 4) / 2)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        array.SetSize(static_cast<INT_PTR>(count));
        for (DWORD i = 0; i < count; ++i) {
            WORD w = 0;
            ar >> w;
            array[static_cast<INT_PTR>(i)] = w;
        }
    });
}

BOOL CDARARegistry::ReadArchived(LPCTSTR pszKey, CObject* pSerialize, CObject** ppObj)
{
    BYTE* data = nullptr;
    UINT size = 0;
    if (!Read(pszKey, data, size))
        return FALSE;
    // Declared outside the lambda so that an object already created can be deleted if closing the
    // archive then fails. On success the caller owns it; it may be null, since a null pointer can
    // be stored.
    CObject* created = nullptr;
    const BOOL ok = LoadFrom(data, size, [&](CArchive& ar, UINT) {
        if (ppObj)
            created = ar.ReadObject(nullptr);
        else
            pSerialize->Serialize(ar);
    });
    if (ppObj) {
        if (!ok) {
            delete created;
            return FALSE;
        }
        *ppObj = created;
    }
    return ok;
}

BOOL CDARARegistry::Read(LPCTSTR pszKey, CObject*& pObj) { return ReadArchived(pszKey, nullptr, &pObj); }

BOOL CDARARegistry::Read(LPCTSTR pszKey, CObject& obj) { return ReadArchived(pszKey, &obj, nullptr); }

BOOL CDARARegistry::Read(LPCTSTR pszKey, CObList& list)
{
    // Loading a CObList appends to it, so the old entries must go first. The list is treated as
    // the owner of its objects, which are deleted even if the read then fails.
    while (!list.IsEmpty())
        delete list.RemoveHead();
    return ReadArchived(pszKey, &list, nullptr);
}

BOOL CDARARegistry::Read(LPCTSTR pszKey, CByteArray& array)
{
    array.RemoveAll();
    return ReadArchived(pszKey, &array, nullptr);
}

BOOL CDARARegistry::Read(LPCTSTR pszKey, CDWordArray& array)
{
    array.RemoveAll();
    return ReadArchived(pszKey, &array, nullptr);
}

BOOL CDARARegistry::Read(LPCTSTR pszKey, CStringArray& array)
{
    array.RemoveAll();
    return ReadArchived(pszKey, &array, nullptr);
}

BOOL CDARARegistry::Read(LPCTSTR pszKey, CStringList& list)
{
    list.RemoveAll();
    return ReadArchived(pszKey, &list, nullptr);
}

// ---- holder ----

CDARARegistryHolder::~CDARARegistryHolder()
{
    // The registry object's destructor closes its key, so the pointer Create returned must not
    // outlive the holder.
    delete m_pRegistry;
}

CDARARegistry* CDARARegistryHolder::Create(BOOL bAdmin, BOOL bReadOnly)
{
    // A second call returns the object already made and ignores its arguments, so one holder
    // serves one root and one access mode.
    if (m_pRegistry)
        return m_pRegistry;
    // The class test guards the cast, and CreateObject can return null; both cases end in a plain
    // CDARARegistry.
    if (m_pRegistryClass && m_pRegistryClass->IsDerivedFrom(RUNTIME_CLASS(CDARARegistry)))
        m_pRegistry = static_cast<CDARARegistry*>(m_pRegistryClass->CreateObject());
    if (!m_pRegistry)
        m_pRegistry = new CDARARegistry;
    m_pRegistry->m_bReadOnly = bReadOnly;
    m_pRegistry->m_hKey = bAdmin ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    m_pRegistry->m_bAdmin = bAdmin;
    m_pRegistry->m_bHolderFlag = m_bFlag;
    return m_pRegistry;
}

// ---- workspace state ----

namespace {

struct WorkspaceStateSlot {
    CDARAWorkspaceState* state = nullptr;
    BOOL owned = FALSE;
    ~WorkspaceStateSlot()
    {
        if (state && owned)
            delete state;
        state = nullptr;
        owned = FALSE;
    }
};

WorkspaceStateSlot& StateSlot()
{
    // Made at first use; its destructor runs at exit and deletes a state that was registered as
    // owned.
    static WorkspaceStateSlot slot;
    return slot;
}

}  // namespace

CDARAWorkspaceState* DARAGetWorkspaceState() { return StateSlot().state; }

void DARASetWorkspaceState(CDARAWorkspaceState* pState, BOOL bOwned)
{
    WorkspaceStateSlot& slot = StateSlot();
    // Registering the same object again must not delete it, so only a different, owned state goes.
    // Null is never marked as owned.
    if (slot.state && slot.owned && slot.state != pState)
        delete slot.state;
    slot.state = pState;
    slot.owned = pState ? bOwned : FALSE;
}

CString CDARAWorkspaceState::GetRegSectionPath(LPCTSTR pszSubSection) const
{
    CString path;
    DARABuildRegistryPath(path, m_strRegSection, nullptr);
    // The subsection is appended with a backslash of its own; a null or empty one leaves the
    // section's path as built.
    if (pszSubSection && *pszSubSection) {
        path += pszSubSection;
        path += L"\\";
    }
    return path;
}

BOOL CDARAWorkspaceState::OnWorkspaceContextHelp(CWnd* pWnd, const DWORD* pHelpIds)
{
    CWinApp* app = AfxGetApp();
    if (!pWnd || !pHelpIds || !app || !app->m_pszHelpFilePath)
        return FALSE;
    return ::WinHelpW(pWnd->GetSafeHwnd(), app->m_pszHelpFilePath, HELP_CONTEXTMENU,
                      reinterpret_cast<ULONG_PTR>(pHelpIds));
}

int CDARAWorkspaceState::GetDataVersion() const
{
    if (m_nVerMajor == -1 || m_nVerMinor == -1)
        return -1;
    // The minor number counts as digits after a decimal point: 3 and 5 give 0x30500, while 3 and
    // 12 give 0x30120, which is smaller, as 3.12 is less than 3.5. Minor 50 gives the same result
    // as minor 5.
    if (m_nVerMinor < 10)
        return (m_nVerMajor << 16) + m_nVerMinor * 256;
    return (m_nVerMajor << 16) + (m_nVerMinor / 10) * 256 + (m_nVerMinor % 10) * 16;
}
