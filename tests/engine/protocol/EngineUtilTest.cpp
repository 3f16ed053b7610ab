// The engine's small services: GUID names, its temporary folder, and the
// creation and removal of folder trees.
#include "engine/EngineProtocol.h"
#include "engine/EngineUtil.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cwctype>
#include <io.h>
#include <string>

namespace {

// Appends the name to one shared base path, so the tests here get distinct paths: one ends in
// "-tree", another in "-stderr.txt".
std::wstring Scratch(const wchar_t* name)
{
    return TempFilePath(L"engine-util") + L"-" + name;
}

// Closes the handle at once, because a file still open without sharing could not be deleted later.
// A failed assertion leaves only this helper, and the calling test runs on.
void Touch(const std::wstring& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    CloseHandle(file);
}

}  // namespace

TEST(EngineUtil, GuidStringsAreRegistryFormAndNew)
{
    CString first = MakeGuidString();
    CString second = MakeGuidString();
    // 38 characters are two braces, 32 hex digits and four hyphens.
    ASSERT_EQ(38, first.GetLength());
    EXPECT_EQ(L'{', first[0]);
    EXPECT_EQ(L'}', first[37]);
    for (int i = 1; i < 37; ++i) {
        // The digit groups are 8-4-4-4-12. With the brace at 0, the first group fills 1 to 8 and
        // the hyphens fall at 9, 14, 19 and 24.
        if (i == 9 || i == 14 || i == 19 || i == 24)
            EXPECT_EQ(L'-', first[i]) << i;
        else
            EXPECT_TRUE(iswxdigit(first[i]) && !iswlower(first[i])) << i;
    }
    EXPECT_NE(first, second);
}

TEST(EngineUtil, TempFolderIsBesideTheProgramAndMadeOnEveryCall)
{
    wchar_t module[MAX_PATH];
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring expected(module);
    // Cuts the program's own file name: C:\x\t.exe gives C:\x\Temp\, with the trailing backslash
    // that the returned folder must have too.
    expected = expected.substr(0, expected.rfind(L'\\')) + L"\\Temp\\";

    CString folder = GetEngineTempFolder();
    EXPECT_EQ(expected, std::wstring(folder.GetString()));
    EXPECT_TRUE(FileExists(expected));
    // Removing the folder between two calls shows that the second call makes it again and does not
    // rely on the first.
    EXPECT_TRUE(DeleteFolderTree(folder));
    EXPECT_FALSE(FileExists(expected));
    GetEngineTempFolder();
    EXPECT_TRUE(FileExists(expected));
    DeleteFolderTree(folder);
}

TEST(EngineUtil, WorkFolderIsNamedAfterTheTitleAsAFileNameCanHoldIt)
{
    const std::wstring guid = L"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";
    // The "<GUID>" prefix is dropped in each row. Colon, slash, question mark, tab and backslash
    // each become one underscore, trailing dots and spaces go, 100 characters are cut to 64, and a
    // title with nothing after the prefix yields "engine".
    const struct {
        std::wstring title, name;
    } cases[] = {
        { L"<GUID>" + guid, guid },
        { L"<GUID>" + guid + L" more:text/here?", guid + L" more_text_here_" },
        { L"<GUID>", L"engine" },
        { L"<GUID>trailing. . ", L"trailing" },
        { L"<GUID>" + std::wstring(100, L'x'), std::wstring(64, L'x') },
        { L"<GUID>a\tb\\c", L"a_b_c" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.name, EngineWorkFolderName(c.title)) << std::string(c.title.begin(), c.title.end());
}

TEST(EngineUtil, FolderTreesAreMadeAndRemovedWhole)
{
    EXPECT_FALSE(CreateFolderPath(L"no-backslash"));

    const std::wstring root = Scratch(L"tree");
    ASSERT_TRUE(CreateFolderPath((root + L"\\a\\b\\c\\").c_str()));
    EXPECT_TRUE(FileExists(root + L"\\a\\b\\c"));
    EXPECT_TRUE(CreateFolderPath((root + L"\\a\\b").c_str()));  // existing folders are passed over

    Touch(root + L"\\top.txt");
    Touch(root + L"\\a\\b\\c\\deep.eml");
    // Windows refuses to delete a file while it is read-only, so the removal below succeeds only
    // if that attribute is dealt with first.
    Touch(root + L"\\a\\locked.dat", FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(DeleteFolderTree((root + L"\\").c_str()));  // a trailing backslash is fine
    EXPECT_FALSE(FileExists(root));
    EXPECT_FALSE(DeleteFolderTree(root.c_str()));  // nothing left to remove
}

// The diagnostic sink keeps no log and shows nothing: a text handed to it outside an item's
// export goes nowhere, not even to the standard error stream; during an export it is kept for
// the item's report only.
TEST(EngineUtil, DiagnosticTextsAreDroppedOutsideAnItem)
{
    const std::wstring path = Scratch(L"stderr.txt");
    std::fflush(stderr);
    // Keeps the real standard error stream, to be put back at the end. The flush before it stops
    // older buffered text from landing in the capture file.
    const int saved = _dup(2);
    ASSERT_GE(saved, 0);
    FILE* capture = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(nullptr, capture);
    ASSERT_EQ(0, _dup2(_fileno(capture), 2));

    // Handed over before the item begins, so it must be missing from the kept text, which holds
    // only the second message and its line end.
    ReportDiagnostic(L"Could not login");
    BeginItemDiagnostics();
    ReportDiagnostic(L"QueryInterface Failed on IID_IGWMessages");
    CString kept = TakeItemDiagnostics();

    // Flushes while descriptor 2 still leads to the capture file. Any text left in the buffer
    // would otherwise reach the restored stream and escape the check.
    std::fflush(stderr);
    _dup2(saved, 2);
    _close(saved);
    std::fclose(capture);
    EXPECT_EQ(std::string(), ReadBytes(path));
    EXPECT_EQ(std::wstring(L"QueryInterface Failed on IID_IGWMessages\r\n"), std::wstring(kept.GetString()));
    DeleteFileW(path.c_str());
}
