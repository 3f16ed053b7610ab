/*
 * Starts the tests' application object on first request and reads, writes and clears the registry
 * keys that hold its profile. ProfileKeyPath starts the application before it builds a path, and
 * the registry helpers get their paths from it or start the application themselves, so none of
 * them needs an earlier call. They use the Win32 registry functions directly, which keeps their
 * answers independent of the application's own profile code.
 */
#include "BarsTestApp.h"

#include "UiHarness.h"

namespace {

CBarsTestApp theApp;

// Copies of a test program running at the same time keep their profiles
// apart. Made on first use, as the application may be started early.
const std::wstring& Company()
{
    static const std::wstring company = uitest::ProcessKey(L"GwBarsTests");
    return company;
}
const wchar_t kAppName[] = L"GwBarsTests";

// Answers null when the section's key cannot be opened, for example because nothing was stored
// there yet. The caller closes the key.
HKEY OpenSection(const std::wstring& section, REGSAM access)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, ProfileKeyPath(section).c_str(), 0, access, &key) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

}  // namespace

CBarsTestApp::CBarsTestApp() : CWinApp(kAppName) {}

CBarsTestApp& BarsApp()
{
    static bool started = false;
    if (!started) {
        // Set before the start-up calls, so that a call coming back here during them gets the
        // object instead of starting it again.
        started = true;
        AfxWinInit(::GetModuleHandleW(nullptr), nullptr, const_cast<LPWSTR>(L""), SW_SHOWNORMAL);
        theApp.InitApplication();
        theApp.SetRegistryKey(Company().c_str());
    }
    return theApp;
}

std::wstring ProfileKeyPath(const std::wstring& section)
{
    // Section "Bars" gives Software\<company>\<profile name>\Bars; an empty section gives the
    // profile key itself, without a trailing backslash.
    std::wstring path = L"Software\\" + Company() + L"\\" + BarsApp().m_pszProfileName;
    if (!section.empty())
        path += L"\\" + section;
    return path;
}

void ClearProfile()
{
    BarsApp();
    ::RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\" + Company()).c_str());
}

bool ReadProfileDword(const std::wstring& section, const std::wstring& name, DWORD& value)
{
    DWORD size = sizeof(value), type = 0;
    // The type filter makes the call fail for a value stored as another type, so that also answers
    // false.
    return ::RegGetValueW(HKEY_CURRENT_USER, ProfileKeyPath(section).c_str(), name.c_str(), RRF_RT_REG_DWORD, &type,
                          &value, &size) == ERROR_SUCCESS;
}

bool ProfileValueExists(const std::wstring& section, const std::wstring& name)
{
    return ::RegGetValueW(HKEY_CURRENT_USER, ProfileKeyPath(section).c_str(), name.c_str(), RRF_RT_ANY, nullptr,
                          nullptr, nullptr) == ERROR_SUCCESS;
}

bool ReadProfileBinary(const std::wstring& section, const std::wstring& name, std::vector<BYTE>& data)
{
    DWORD size = 0;
    if (::RegGetValueW(HKEY_CURRENT_USER, ProfileKeyPath(section).c_str(), name.c_str(), RRF_RT_REG_BINARY, nullptr,
                       nullptr, &size) != ERROR_SUCCESS)
        return false;
    // The first call only asked for the size; this buffer then receives the data in the second.
    data.resize(size);
    return ::RegGetValueW(HKEY_CURRENT_USER, ProfileKeyPath(section).c_str(), name.c_str(), RRF_RT_REG_BINARY,
                          nullptr, data.data(), &size) == ERROR_SUCCESS;
}

bool WriteProfileDword(const std::wstring& section, const std::wstring& name, DWORD value)
{
    HKEY key = nullptr;
    // Opens the key or creates it, so the section need not exist before.
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, ProfileKeyPath(section).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                          nullptr) != ERROR_SUCCESS)
        return false;
    bool ok = ::RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                               sizeof(value)) == ERROR_SUCCESS;
    ::RegCloseKey(key);
    return ok;
}

std::vector<std::wstring> ProfileValueNames(const std::wstring& section)
{
    std::vector<std::wstring> names;
    HKEY key = OpenSection(section, KEY_READ);
    if (!key)
        return names;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        // Set again in each round, because the call replaces the buffer size with the length of
        // the name it found.
        DWORD length = 256;
        if (::RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    ::RegCloseKey(key);
    return names;
}
