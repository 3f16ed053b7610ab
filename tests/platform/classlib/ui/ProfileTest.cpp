// Settings in the registry and in a profile file, the recent-file list and
// the command line.
#include "UiTestApp.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

namespace {

// Reads a value straight from the registry (an independent reader).
bool RegistryValue(LPCWSTR subKey, LPCWSTR name, DWORD& type, std::vector<BYTE>& data)
{
    HKEY key;
    // When the key can't be opened, type and data keep what they held before, so callers must
    // check the result first.
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD size = 0;
    // The first query passes no buffer and only learns the size; the second fetches the bytes into
    // a vector of that size.
    bool ok = ::RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
    if (ok) {
        data.resize(size);
        ok = ::RegQueryValueExW(key, name, nullptr, &type, data.data(), &size) == ERROR_SUCCESS;
    }
    ::RegCloseKey(key);
    return ok;
}

// Tells a deleted section from one that is merely empty. Any failure to open the key, not just its
// absence, counts as false.
bool KeyExists(LPCWSTR subKey)
{
    HKEY key;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    ::RegCloseKey(key);
    return true;
}

// Must spell the same path as the application's registry key and profile name, which the first
// test checks. It is defined before kAppKey because that pointer refers to this string's buffer.
const std::wstring g_appKey = L"Software\\" + uitest::ProcessKey(L"GwClasslibTests") + L"\\GwClasslibUiTests";
const wchar_t* const kAppKey = g_appKey.c_str();

}  // namespace

TEST(Profile, RegistryValuesRoundTripWhereTheRegistryShowsThem)
{
    CUiTestApp::EnsureStarted();
    CWinApp& app = TestApp();
    EXPECT_STREQ(uitest::ProcessKey(L"GwClasslibTests").c_str(), app.m_pszRegistryKey);
    EXPECT_STREQ(L"GwClasslibUiTests", app.m_pszProfileName);

    ASSERT_TRUE(app.WriteProfileInt(L"Settings", L"Count", -7));
    ASSERT_TRUE(app.WriteProfileString(L"Settings", L"Name", L"Jos\u00e9"));
    BYTE blob[] = { 0, 1, 0xFE, 0xFF };
    ASSERT_TRUE(app.WriteProfileBinary(L"Settings", L"Blob", blob, sizeof blob));
    // The backslash in the section name makes init_v61191 a key nested under splt, which the
    // deletion at the end of the test relies on.
    ASSERT_TRUE(app.WriteProfileString(L"splt\\init_v61191", L"Pane", L"120"));

    // The value is stored as a 32-bit DWORD, so -7 comes back as the unsigned 4294967289 and the
    // comparison needs the cast.
    EXPECT_EQ(static_cast<UINT>(-7), app.GetProfileInt(L"Settings", L"Count", 3));
    EXPECT_EQ(CString(L"Jos\u00e9"), app.GetProfileString(L"Settings", L"Name"));
    LPBYTE read = nullptr;
    UINT bytes = 0;
    ASSERT_TRUE(app.GetProfileBinary(L"Settings", L"Blob", &read, &bytes));
    ASSERT_EQ(sizeof blob, bytes);
    EXPECT_EQ(0, memcmp(blob, read, bytes));
    // The buffer comes from GetProfileBinary, but the caller owns it and frees it with delete[].
    delete[] read;

    // What the registry itself holds.
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_TRUE(RegistryValue((std::wstring(kAppKey) + L"\\Settings").c_str(), L"Count", type, data));
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
    ASSERT_TRUE(RegistryValue((std::wstring(kAppKey) + L"\\splt\\init_v61191").c_str(), L"Pane", type, data));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);

    // Defaults for what is not there, or of the wrong type.
    EXPECT_EQ(9u, app.GetProfileInt(L"Settings", L"Missing", 9));
    // Name exists but holds text, so the integer reader gives the default 4.
    EXPECT_EQ(4u, app.GetProfileInt(L"Settings", L"Name", 4));
    EXPECT_EQ(CString(L"fallback"), app.GetProfileString(L"Nowhere", L"Name", L"fallback"));

    // A null value deletes the entry; a null entry the whole section.
    ASSERT_TRUE(app.WriteProfileString(L"Settings", L"Name", nullptr));
    EXPECT_EQ(CString(L"gone"), app.GetProfileString(L"Settings", L"Name", L"gone"));
    // Here splt holds no value of its own, just a subkey, so removing the section has to take
    // nested keys along while leaving Settings alone.
    ASSERT_TRUE(app.WriteProfileString(L"splt", nullptr, nullptr));
    EXPECT_FALSE(KeyExists((std::wstring(kAppKey) + L"\\splt").c_str()));
    EXPECT_TRUE(KeyExists((std::wstring(kAppKey) + L"\\Settings").c_str()));
    app.WriteProfileString(L"Settings", nullptr, nullptr);
}

TEST(Profile, ProfileFileKeepsBinaryAsLetters)
{
    CUiTestApp::EnsureStarted();
    CWinApp& app = TestApp();
    // The application object is shared by the tests, so both pointers are kept and put back at the
    // end.
    LPCWSTR registryKey = app.m_pszRegistryKey, profile = app.m_pszProfileName;
    wchar_t folder[MAX_PATH], file[MAX_PATH];
    ::GetTempPathW(MAX_PATH, folder);
    ::GetTempFileNameW(folder, L"gwp", 0, file);
    // With no registry key set, the profile functions use the file named by m_pszProfileName
    // instead.
    app.m_pszRegistryKey = nullptr;
    app.m_pszProfileName = file;

    BYTE blob[] = { 0x12, 0xAB };
    EXPECT_TRUE(app.WriteProfileBinary(L"Data", L"Blob", blob, 2));
    EXPECT_TRUE(app.WriteProfileInt(L"Data", L"Number", 42));
    // Read with the Win32 call to see the stored letters themselves. 0x12 gives 2 then 1, so "CB";
    // 0xAB gives 11 then 10, so "LK".
    wchar_t raw[64] = {};
    ::GetPrivateProfileStringW(L"Data", L"Blob", L"", raw, 64, file);
    EXPECT_STREQ(L"CBLK", raw) << "low nibble first, 'A' + nibble";
    EXPECT_EQ(42u, app.GetProfileInt(L"Data", L"Number", 0));
    LPBYTE read = nullptr;
    UINT bytes = 0;
    ASSERT_TRUE(app.GetProfileBinary(L"Data", L"Blob", &read, &bytes));
    EXPECT_EQ(2u, bytes);
    EXPECT_EQ(0xAB, read[1]);
    delete[] read;
    // A damaged value reads as absent, not as garbage.
    ::WritePrivateProfileStringW(L"Data", L"Bad", L"ABZ", file);
    // "ABZ" cannot be valid: a byte takes two letters, and nibbles reach only from 'A' to 'P'.
    EXPECT_FALSE(app.GetProfileBinary(L"Data", L"Bad", &read, &bytes));

    // Needed before returning, as the profile name still points at the local file buffer.
    app.m_pszRegistryKey = registryKey;
    app.m_pszProfileName = profile;
    ::DeleteFileW(file);
}

TEST(RecentFiles, MostRecentFirstKeptInTheRegistry)
{
    CUiTestApp::EnsureStarted();
    CWinApp& app = TestApp();
    // Clears entries an earlier run may have saved, which would otherwise be loaded into the list.
    app.WriteProfileString(L"Recent File List", nullptr, nullptr);
    app.LoadStdProfileSettings(4);
    ASSERT_NE(nullptr, app.m_pRecentFileList);
    CRecentFileList& list = *app.m_pRecentFileList;
    EXPECT_EQ(4, list.GetSize());

    // Five names in a list of four leave e, d, c, b. The sixth matches c regardless of case, so
    // the order becomes C, e, d, b with the new spelling kept.
    for (LPCWSTR name : { L"C:\\docs\\a.tst", L"C:\\docs\\b.tst", L"C:\\docs\\c.tst", L"C:\\docs\\d.tst",
                          L"C:\\docs\\e.tst", L"c:\\DOCS\\C.TST" })
        app.AddToRecentFileList(name);
    // "a" fell off; the second "c" (other case) moved it to the front.
    EXPECT_EQ(CString(L"c:\\DOCS\\C.TST"), list[0]);
    EXPECT_EQ(CString(L"C:\\docs\\e.tst"), list[1]);
    EXPECT_EQ(CString(L"C:\\docs\\d.tst"), list[2]);
    EXPECT_EQ(CString(L"C:\\docs\\b.tst"), list[3]);

    app.SaveStdProfileSettings();
    DWORD type = 0;
    std::vector<BYTE> data;
    // Entry names count from 1 while the list counts from 0, so File2 is list[1].
    ASSERT_TRUE(RegistryValue((std::wstring(kAppKey) + L"\\Recent File List").c_str(), L"File2", type, data));
    EXPECT_STREQ(L"C:\\docs\\e.tst", reinterpret_cast<const wchar_t*>(data.data()));

    // A separate list object with the same section and entry format shows that the saved values
    // alone are enough to rebuild the order.
    CRecentFileList again(0, L"Recent File List", L"File%d", 4);
    again.ReadList();
    EXPECT_EQ(CString(L"C:\\docs\\b.tst"), again[3]);

    // Names in the current folder show alone; others are shortened.
    CString name;
    // The last argument is the length of the folder text: 7 characters for C:\docs, 8 for C:\other
    // below.
    ASSERT_TRUE(list.GetDisplayName(name, 1, L"C:\\docs", 7));
    EXPECT_EQ(CString(L"e.tst"), name);
    // The list is full, so this pushes b out and leaves report, C, e, d.
    list.Add(L"C:\\a very long folder name\\and another one\\report.tst");
    ASSERT_TRUE(list.GetDisplayName(name, 0, L"C:\\other", 8));
    EXPECT_EQ(CString(L"C:\\...\\report.tst"), name);
    EXPECT_FALSE(list.GetDisplayName(name, 9, nullptr, 0));

    // The rest move up to C, e, d, and the freed last slot becomes empty.
    list.Remove(0);
    EXPECT_EQ(CString(L"c:\\DOCS\\C.TST"), list[0]);
    EXPECT_TRUE(list[3].IsEmpty());
    app.WriteProfileString(L"Recent File List", nullptr, nullptr);
}

TEST(CommandLine, ArgumentsBecomeShellCommands)
{
    // Each text is given as it looks after its switch character is removed; the flag says whether
    // there was one.
    struct Case {
        std::vector<std::pair<LPCWSTR, BOOL>> params;  // text, flag
        int command;
        LPCWSTR file;
        LPCWSTR printer;
        BOOL embedded;
    } cases[] = {
        { {}, CCommandLineInfo::FileNew, L"", L"", FALSE },
        { { { L"report.tst", FALSE } }, CCommandLineInfo::FileOpen, L"report.tst", L"", FALSE },
        { { { L"p", TRUE }, { L"report.tst", FALSE } }, CCommandLineInfo::FilePrint, L"report.tst", L"", FALSE },
        { { { L"pt", TRUE }, { L"r.tst", FALSE }, { L"Laser", FALSE }, { L"drv", FALSE }, { L"LPT1:", FALSE } },
          CCommandLineInfo::FilePrintTo, L"r.tst", L"Laser", FALSE },
        { { { L"Embedding", TRUE } }, CCommandLineInfo::FileNew, L"", L"", TRUE },
        { { { L"unregserver", TRUE } }, CCommandLineInfo::AppUnregister, L"", L"", FALSE },
    };
    for (const Case& c : cases) {
        CCommandLineInfo info;
        // Only the final argument is marked as last. For "pt" that is the fourth, the port, after
        // file, printer and driver.
        for (size_t i = 0; i < c.params.size(); ++i)
            info.ParseParam(c.params[i].first, c.params[i].second, i + 1 == c.params.size());
        // With no arguments the loop never runs, so one empty call marked as last stands for the
        // end of the command line.
        if (c.params.empty())
            info.ParseParam(L"", TRUE, TRUE);
        EXPECT_EQ(c.command, info.m_nShellCommand);
        EXPECT_EQ(CString(c.file), info.m_strFileName);
        EXPECT_EQ(CString(c.printer), info.m_strPrinterName);
        EXPECT_EQ(c.embedded, info.m_bRunEmbedded);
        // The splash screen is expected in each case but the embedded one.
        EXPECT_EQ(!c.embedded, info.m_bShowSplash);
    }
}
