// CWinApp settings: the registry (HKCU\Software\<key>\<profile>) or the
// profile file, and the standard settings (recent files).
#include "classlib/WinApp.h"

#include "classlib/AfxRes.h"
#include "classlib/RecentFileList.h"

#include <vector>

namespace {

// Binary values in a profile file: two letters per byte, low nibble first.
CString EncodeBinary(const BYTE* data, UINT bytes)
{
    CString text;
    for (UINT i = 0; i < bytes; ++i) {
        text += static_cast<wchar_t>(L'A' + (data[i] & 0x0F));
        text += static_cast<wchar_t>(L'A' + ((data[i] >> 4) & 0x0F));
    }
    return text;
}

bool DecodeBinary(const CString& text, std::vector<BYTE>& data)
{
    if (text.GetLength() % 2)
        return false;
    data.resize(static_cast<size_t>(text.GetLength() / 2));
    for (size_t i = 0; i < data.size(); ++i) {
        int low = text[static_cast<int>(2 * i)] - L'A', high = text[static_cast<int>(2 * i + 1)] - L'A';
        if (low < 0 || low > 15 || high < 0 || high > 15)
            return false;
        data[i] = static_cast<BYTE>(low | (high << 4));
    }
    return true;
}

}  // namespace

void CWinApp::SetRegistryKey(LPCWSTR key)
{
    m_registryKey = key ? key : L"";
    m_pszRegistryKey = m_registryKey;
    // The profile is then the application's name under the key.
    m_profileName = m_pszAppName ? m_pszAppName : L"";
    m_pszProfileName = m_profileName;
}

void CWinApp::SetRegistryKey(UINT id)
{
    wchar_t key[256] = {};
    ::LoadStringW(AfxGetResourceHandle(), id, key, 256);
    SetRegistryKey(key);
}

HKEY CWinApp::GetAppRegistryKey()
{
    if (!m_pszRegistryKey || !*m_pszRegistryKey || !m_pszProfileName)
        return nullptr;
    HKEY software = nullptr, company = nullptr, app = nullptr;
    DWORD disposition;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_WRITE | KEY_READ, &software) == ERROR_SUCCESS) {
        if (::RegCreateKeyExW(software, m_pszRegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                              nullptr, &company, &disposition) == ERROR_SUCCESS) {
            ::RegCreateKeyExW(company, m_pszProfileName, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                              nullptr, &app, &disposition);
        }
    }
    if (software)
        ::RegCloseKey(software);
    if (company)
        ::RegCloseKey(company);
    return app;
}

HKEY CWinApp::GetSectionKey(LPCWSTR section)
{
    if (!section)
        return nullptr;
    HKEY app = GetAppRegistryKey();
    if (!app)
        return nullptr;
    HKEY key = nullptr;
    DWORD disposition;
    ::RegCreateKeyExW(app, section, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, nullptr, &key,
                      &disposition);
    ::RegCloseKey(app);
    return key;
}

UINT CWinApp::GetProfileInt(LPCWSTR section, LPCWSTR entry, int defaultValue)
{
    if (m_pszRegistryKey) {
        HKEY key = GetSectionKey(section);
        if (!key)
            return static_cast<UINT>(defaultValue);
        DWORD value = 0, type = 0, size = sizeof value;
        LONG result = ::RegQueryValueExW(key, entry, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
        ::RegCloseKey(key);
        if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value)
            return static_cast<UINT>(defaultValue);
        return value;
    }
    return ::GetPrivateProfileIntW(section, entry, defaultValue, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(LPCWSTR section, LPCWSTR entry, int value)
{
    if (m_pszRegistryKey) {
        HKEY key = GetSectionKey(section);
        if (!key)
            return FALSE;
        DWORD data = static_cast<DWORD>(value);
        LONG result = ::RegSetValueExW(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
        ::RegCloseKey(key);
        return result == ERROR_SUCCESS;
    }
    wchar_t text[16];
    swprintf(text, 16, L"%d", value);
    return ::WritePrivateProfileStringW(section, entry, text, m_pszProfileName);
}

CString CWinApp::GetProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR defaultValue)
{
    if (m_pszRegistryKey) {
        HKEY key = GetSectionKey(section);
        if (!key)
            return defaultValue;
        DWORD type = 0, size = 0;
        CString value = defaultValue;
        if (::RegQueryValueExW(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
            (type == REG_SZ || type == REG_EXPAND_SZ)) {
            std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1);
            DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
            if (::RegQueryValueExW(key, entry, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &bytes) ==
                ERROR_SUCCESS) {
                buffer[buffer.size() - 1] = 0;
                value = buffer.data();
            }
        }
        ::RegCloseKey(key);
        return value;
    }
    std::vector<wchar_t> buffer(4096);
    for (;;) {
        DWORD got = ::GetPrivateProfileStringW(section, entry, defaultValue ? defaultValue : L"", buffer.data(),
                                               static_cast<DWORD>(buffer.size()), m_pszProfileName);
        if (got < buffer.size() - 2)
            return CString(buffer.data(), static_cast<int>(got));
        buffer.resize(buffer.size() * 2);
    }
}

BOOL CWinApp::WriteProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR value)
{
    if (m_pszRegistryKey) {
        if (!entry) {
            // No entry: the whole section goes (with its subsections).
            HKEY app = GetAppRegistryKey();
            if (!app)
                return FALSE;
            LONG result = ::RegDeleteTreeW(app, section);
            if (result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND)
                ::RegDeleteKeyW(app, section);
            ::RegCloseKey(app);
            return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
        }
        HKEY key = GetSectionKey(section);
        if (!key)
            return FALSE;
        LONG result;
        if (!value) {
            result = ::RegDeleteValueW(key, entry);
            if (result == ERROR_FILE_NOT_FOUND)
                result = ERROR_SUCCESS;
        } else {
            result = ::RegSetValueExW(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                      static_cast<DWORD>((lstrlenW(value) + 1) * sizeof(wchar_t)));
        }
        ::RegCloseKey(key);
        return result == ERROR_SUCCESS;
    }
    return ::WritePrivateProfileStringW(section, entry, value, m_pszProfileName);
}

BOOL CWinApp::GetProfileBinary(LPCWSTR section, LPCWSTR entry, LPBYTE* data, UINT* bytes)
{
    *data = nullptr;
    *bytes = 0;
    if (m_pszRegistryKey) {
        HKEY key = GetSectionKey(section);
        if (!key)
            return FALSE;
        DWORD type = 0, size = 0;
        BOOL ok = FALSE;
        if (::RegQueryValueExW(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_BINARY) {
            *data = new BYTE[size ? size : 1];
            if (::RegQueryValueExW(key, entry, nullptr, &type, *data, &size) == ERROR_SUCCESS) {
                *bytes = size;
                ok = TRUE;
            } else {
                delete[] *data;
                *data = nullptr;
            }
        }
        ::RegCloseKey(key);
        return ok;
    }
    std::vector<BYTE> decoded;
    CString text = GetProfileString(section, entry, L"");
    if (text.IsEmpty() || !DecodeBinary(text, decoded))
        return FALSE;
    *data = new BYTE[decoded.size() ? decoded.size() : 1];
    memcpy(*data, decoded.data(), decoded.size());
    *bytes = static_cast<UINT>(decoded.size());
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCWSTR section, LPCWSTR entry, LPBYTE data, UINT bytes)
{
    if (m_pszRegistryKey) {
        HKEY key = GetSectionKey(section);
        if (!key)
            return FALSE;
        LONG result = ::RegSetValueExW(key, entry, 0, REG_BINARY, data, bytes);
        ::RegCloseKey(key);
        return result == ERROR_SUCCESS;
    }
    return WriteProfileString(section, entry, EncodeBinary(data, bytes));
}

void CWinApp::LoadStdProfileSettings(UINT maxMRU)
{
    if (maxMRU > 16)
        maxMRU = 16;
    if (maxMRU > 0) {
        delete m_pRecentFileList;
        m_pRecentFileList = new CRecentFileList(0, L"Recent File List", L"File%d", static_cast<int>(maxMRU));
        m_pRecentFileList->ReadList();
    }
    m_nNumPreviewPages = GetProfileInt(L"Settings", L"PreviewPages", 0);
}

void CWinApp::SaveStdProfileSettings()
{
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
    if (m_nNumPreviewPages != 0)
        WriteProfileInt(L"Settings", L"PreviewPages", static_cast<int>(m_nNumPreviewPages));
}

void CWinApp::AddToRecentFileList(LPCWSTR path)
{
    if (m_pRecentFileList)
        m_pRecentFileList->Add(path);
}
