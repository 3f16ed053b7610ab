/*
 * Exercises the file classes on real files in the temporary folder. A test writes through the
 * class under its mode flags, then compares the raw bytes on disk, which shows translation and
 * encoding that reading back through the same class could hide. Files have to be closed before
 * they are read back, so writers sit in their own blocks or are closed by hand. Failures are
 * checked both as a returned error and as a raised exception, which the handler must delete.
 */
#include "classlib/File.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The process id keeps test runs at the same time apart. GetTempPathW ends the folder with a
// backslash, so none is added.
std::wstring TempPath(const wchar_t* name)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + L"classlib-" + std::to_wstring(GetCurrentProcessId()) + L"-" + name;
}

std::string ReadBytes(const std::wstring& path)
{
    CFile file;
    // An unopened file gives a marker text, so it cannot be mistaken for an empty file, which
    // gives an empty string.
    if (!file.Open(path.c_str(), CFile::modeRead))
        return "<missing>";
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    if (!bytes.empty())
        file.Read(&bytes[0], static_cast<UINT>(bytes.size()));
    return bytes;
}

}  // namespace

TEST(CStdioFile, TextModeWritesOneBytePerCharacterAndCrLf)
{
    const std::wstring path = TempPath(L"text.txt");
    {
        CStdioFile file;
        ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText));
        file.WriteString(L"{GUID}.dat\n");
        file.WriteString(L"Caf\u00e9 \u00ff\n");
        file.Close();
    }
    // Each \n became CR LF, and the characters U+00E9 and U+00FF became the single bytes E9 and
    // FF.
    EXPECT_EQ(std::string("{GUID}.dat\r\nCaf\xe9 \xff\r\n"), ReadBytes(path));

    CStdioFile reader(path.c_str(), CFile::modeRead);
    CString line;
    ASSERT_TRUE(reader.ReadString(line));
    EXPECT_EQ(CString(L"{GUID}.dat"), line);
    // Ten characters plus CR LF make 12. The position counts bytes in the file, although
    // ReadString returned the line without its end.
    EXPECT_EQ(12u, reader.GetPosition());  // read-ahead does not show
    ASSERT_TRUE(reader.ReadString(line));
    EXPECT_EQ(CString(L"Caf\u00e9 \u00ff"), line);
    EXPECT_FALSE(reader.ReadString(line));
    reader.Close();
    DeleteFileW(path.c_str());
}

TEST(CStdioFile, CharacterWithoutSingleByteFormRaisesFileError)
{
    const std::wstring path = TempPath(L"wide.txt");
    CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    bool raised = false;
    try {
        file.WriteString(L"ab\u4e2dcd");
    } catch (CFileException* error) {
        raised = true;
        EXPECT_EQ(CFileException::genericException, error->m_cause);
        error->Delete();
    }
    EXPECT_TRUE(raised);
    file.Close();
    // The two characters before the failing one are kept, and nothing after it is written.
    EXPECT_EQ("ab", ReadBytes(path));  // what could be written stays
    DeleteFileW(path.c_str());
}

TEST(CStdioFile, BinaryModeKeepsUtf16UnitsAndMixedAccessStaysInPlace)
{
    const std::wstring path = TempPath(L"units.bin");
    {
        CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary);
        file.WriteString(L"one\r\ntwo\u4e2d\r\n");
        file.SeekToBegin();
        CString line;
        ASSERT_TRUE(file.ReadString(line));
        // The line took 5 units of 2 bytes, so the position is now 10; the two bytes written next
        // bring it to 12.
        EXPECT_EQ(CString(L"one\r"), line);  // binary: no line-end translation
        file.Write("!\0", 2);                 // lands right after the first line
        EXPECT_EQ(12u, file.GetPosition());
    }
    std::string bytes = ReadBytes(path);
    // The text has 11 UTF-16 units, hence 22 bytes; the write in the middle replaced the "t" at
    // offset 10 and left the size alone. U+4E2D is the ninth unit, at offset 16, low byte first.
    ASSERT_EQ(22u, bytes.size());
    EXPECT_EQ(std::string("!\0", 2), bytes.substr(10, 2));
    EXPECT_EQ(std::string("\x2d\x4e", 2), bytes.substr(16, 2));
    DeleteFileW(path.c_str());
}

TEST(CFile, FailuresAreReportedOrRaised)
{
    // Here the folder itself is missing, which gives badPath; a missing file in an existing folder
    // gives fileNotFound further down.
    const std::wstring missing = TempPath(L"no-such-folder\\file.txt");
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(missing.c_str(), CFile::modeRead, &error));
    EXPECT_EQ(CFileException::badPath, error.m_cause);
    EXPECT_FALSE(file.IsOpen());

    bool raised = false;
    try {
        CFile thrown(TempPath(L"absent.txt").c_str(), CFile::modeRead);
    } catch (CFileException* e) {
        raised = true;
        EXPECT_EQ(CFileException::fileNotFound, e->m_cause);
        wchar_t text[200];
        EXPECT_TRUE(e->GetErrorMessage(text, 200));
        EXPECT_NE(nullptr, wcsstr(text, L"absent.txt"));
        e->Delete();
    }
    EXPECT_TRUE(raised);

    // modeNoTruncate keeps what is there.
    const std::wstring path = TempPath(L"keep.txt");
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        f.Write("abc", 3);
    }
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        // Opening leaves the position at the start, so without this seek the "d" would overwrite
        // the "a".
        f.SeekToEnd();
        f.Write("d", 1);
    }
    EXPECT_EQ("abcd", ReadBytes(path));
    CFile::Remove(path.c_str());
    // Still true from the check above, so it has to be reset before it can prove anything about
    // Remove.
    raised = false;
    try {
        CFile::Remove(path.c_str());
    } catch (CFileException* e) {
        raised = true;
        e->Delete();
    }
    EXPECT_TRUE(raised);
}
