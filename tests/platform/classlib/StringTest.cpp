/*
 * Pins down the edge behaviour of the string class and its array: clamping of positions and
 * counts, searching, in-place editing, formatting, raw buffer access and conversion to BSTR. Each
 * test builds its own values, and the editing tests run as a sequence in which each check depends
 * on the edits before it. Results go through W, so they are compared as std::wstring by content
 * and length.
 */
#include "classlib/AfxColl.h"
#include "classlib/String.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Copies by length and not up to the first null, so a wrong length or an embedded null shows in
// the comparison.
std::wstring W(const CString& s) { return std::wstring(s.GetString(), s.GetLength()); }
}  // namespace

TEST(CString, SlicingClampsOutOfRangeArguments)
{
    const CString s(L"abcdef");
    struct Case {
        CString actual;
        const wchar_t* expected;
    } cases[] = {
        { s.Mid(2), L"cdef" },     { s.Mid(2, 2), L"cd" },  { s.Mid(-3, 2), L"ab" }, { s.Mid(4, 100), L"ef" },
        { s.Mid(10), L"" },        { s.Mid(1, -1), L"" },   { s.Left(3), L"abc" },   { s.Left(99), L"abcdef" },
        { s.Left(-1), L"" },       { s.Right(2), L"ef" },   { s.Right(99), L"abcdef" }, { s.Right(0), L"" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::wstring(c.expected), W(c.actual));
}

TEST(CString, SearchingAndEditing)
{
    CString s(L"a.b.c");
    EXPECT_EQ(1, s.Find(L'.'));
    EXPECT_EQ(3, s.Find(L'.', 2));
    EXPECT_EQ(-1, s.Find(L'.', 5));
    // Unlike Mid, Find does not clamp a negative start: it finds nothing.
    EXPECT_EQ(-1, s.Find(L'.', -1));
    EXPECT_EQ(2, s.Find(L"b.c"));
    EXPECT_EQ(-1, s.Find(L"x"));
    EXPECT_EQ(3, s.ReverseFind(L'.'));
    EXPECT_EQ(-1, s.ReverseFind(L'x'));
    EXPECT_EQ(1, s.FindOneOf(L"x."));

    CString r(L"aaaa");
    EXPECT_EQ(2, r.Replace(L"aa", L"b"));  // left to right, without overlap
    EXPECT_EQ(L"bb", W(r));
    CString path(L"a/b/c");
    EXPECT_EQ(2, path.Replace(L'/', L'\\'));
    EXPECT_EQ(L"a\\b\\c", W(path));
    EXPECT_EQ(0, path.Replace(L"", L"x"));
    // A null replacement deletes the match: a\b\c loses \b and becomes a\c.
    EXPECT_EQ(1, path.Replace(L"\\b", nullptr));
    EXPECT_EQ(L"a\\c", W(path));

    CString e(L"hello");
    e.Insert(0, L">> ");
    // A position past the end appends: ">> hello" becomes ">> hello!", and deleting one character
    // at 0 leaves "> hello!".
    e.Insert(99, L"!");
    e.Delete(0, 1);
    EXPECT_EQ(L"> hello!", W(e));
    EXPECT_EQ(1, e.Remove(L'!'));
    e.SetAt(0, L'<');
    e.SetAt(99, L'x');  // ignored
    EXPECT_EQ(L"< hello", W(e));
    EXPECT_EQ(0, e.GetAt(99));
}

TEST(CString, TrimCaseAndCompare)
{
    CString s(L" \t text \r\n");
    // Trimming edits the string in place, so each check works on a fresh copy of the const s.
    EXPECT_EQ(L"text", W(CString(s).Trim()));
    EXPECT_EQ(L"text \r\n", W(CString(s).TrimLeft()));
    EXPECT_EQ(L"xx", W(CString(L"--xx--").Trim(L"-")));
    EXPECT_EQ(L"ÄBC", W(CString(L"äbc").MakeUpper()));
    EXPECT_EQ(L"äbc", W(CString(L"ÄBC").MakeLower()));
    EXPECT_EQ(0, CString(L"TRASH_folder").CompareNoCase(L"trash_FOLDER"));
    EXPECT_LT(CString(L"abc").Compare(L"abd"), 0);
    EXPECT_TRUE(CString(L"x") == L"x");
    EXPECT_TRUE(L"x" != CString(L"y"));
    EXPECT_EQ(L"ab!", W(CString(L"a") + L"b" + L'!'));
    EXPECT_EQ(L"", W(CString(static_cast<LPCWSTR>(nullptr))));
    EXPECT_EQ(L"abc", W(CString("abc")));
}

TEST(CString, FormatTakesAnyLength)
{
    CString s;
    s.Format(L"%s=%d;%ls", L"n", 42, L"w");
    EXPECT_EQ(L"n=42;w", W(s));
    std::wstring longText(5000, L'x');
    s.Format(L"[%s]", longText.c_str());
    EXPECT_EQ(L"[" + longText + L"]", W(s));
    s.AppendFormat(L"%04X", 0xBEEF);
    EXPECT_EQ(L"BEEF", W(s.Right(4)));
    s.Format(L"");
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, BufferAccessAndSysString)
{
    CString s(L"abc");
    wchar_t* buffer = s.GetBuffer(10);
    wcscpy(buffer, L"0123456789");
    // Without an argument the length is taken from the terminator, so the buffer must hold one:
    // here wcscpy wrote it, below buffer[3] = 0 cuts the text to "012".
    s.ReleaseBuffer();
    EXPECT_EQ(L"0123456789", W(s));
    buffer = s.GetBuffer();
    buffer[3] = 0;
    s.ReleaseBuffer();
    EXPECT_EQ(L"012", W(s));
    s.GetBufferSetLength(5);
    // An explicit length is used as given, without a search for a terminator.
    s.ReleaseBuffer(2);
    EXPECT_EQ(2, s.GetLength());

    // The explicit length keeps the embedded null, which the BSTR must carry over too.
    CString withNul(L"a\0b", 3);
    BSTR b = withNul.AllocSysString();
    EXPECT_EQ(3u, SysStringLen(b));
    EXPECT_EQ(L'b', b[2]);
    SysFreeString(b);
}

TEST(CStringArray, GrowsInsertsAndRemoves)
{
    CStringArray a;
    EXPECT_EQ(0, a.Add(L"b"));
    a.InsertAt(0, L"a");
    a.InsertAt(5, L"z");  // past the end: the gap is filled with empty strings
    ASSERT_EQ(6, a.GetSize());
    EXPECT_EQ(L"a", W(a[0]));
    EXPECT_EQ(L"", W(a[3]));
    // Only four elements follow index 2, so the count of 10 is cut to what is there.
    a.RemoveAt(2, 10);
    EXPECT_EQ(2, a.GetCount());
    a.SetAtGrow(3, L"d");
    EXPECT_EQ(4, a.GetSize());
    CStringArray b;
    b.Add(L"x");
    // Append returns the index of the first element added, which is the old size.
    EXPECT_EQ(1, b.Append(a));
    EXPECT_EQ(5, b.GetSize());
    EXPECT_EQ(L"d", W(b[4]));
    a.RemoveAll();
    EXPECT_TRUE(a.IsEmpty());
}
