// Registry value formats as golden bytes, round trips and key operations,
// under a test key of the current user.
#include "officeui/foundation/DARARegistry.h"
#include "officeui/frames/DARAFrameWnd.h"
#include "officeui/frames/DARAMDIFrameWnd.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const std::wstring g_root = uitest::ProcessKey(L"Software\\gwmigrate-tests\\officeui");
// Points into g_root's buffer, so g_root has to be declared first (objects of one file are
// initialized in order of declaration) and must not be changed afterwards.
const wchar_t* const kRoot = g_root.c_str();

// Reads a value of the test key with the plain registry functions, past the class under test, so
// that the tests compare what is really stored. The result is empty both for a missing value and
// for a key that cannot be opened; in the second case *type is not written.
std::vector<BYTE> RawValue(LPCWSTR name, DWORD* type = nullptr)
{
    HKEY key;
    std::vector<BYTE> data;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kRoot, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return data;
    DWORD size = 0, t = 0;
    // The first call passes no buffer and learns the size in bytes; the second fills a vector of
    // that size.
    if (::RegQueryValueExW(key, name, nullptr, &t, nullptr, &size) == ERROR_SUCCESS) {
        data.resize(size);
        ::RegQueryValueExW(key, name, nullptr, &t, data.data(), &size);
    }
    if (type)
        *type = t;
    ::RegCloseKey(key);
    return data;
}

class RegistryTest : public ::testing::Test {
protected:
    // The key is deleted before a test as well as after it, so that values left by an aborted run
    // cannot reach this one. The result is ignored because the key is normally absent here.
    void SetUp() override
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kRoot);
        // The second argument of Create makes the object read-only: FALSE here, TRUE in Reader.
        writer = holder.Create(FALSE, FALSE);
        ASSERT_TRUE(writer->CreateKey(kRoot));
    }
    void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, kRoot); }
    // Opens the test key through a second, read-only object, so that values are not read back from
    // the state of the object that wrote them. It reports with EXPECT because the ASSERT macros
    // need a function returning void.
    CDARARegistry* Reader()
    {
        CDARARegistry* r = readHolder.Create(FALSE, TRUE);
        EXPECT_TRUE(r->Open(kRoot));
        return r;
    }
    CDARARegistryHolder holder;
    CDARARegistryHolder readHolder;
    CDARARegistry* writer = nullptr;
};

}  // namespace

// A round trip would still pass if writing and reading changed together; the literal bytes pin the
// layout itself. Numbers are stored with the low byte first.
TEST_F(RegistryTest, ValueFormatsAreFixed)
{
    // A rectangle is left, top, right and bottom as four 32-bit numbers, 16 bytes with no header.
    ASSERT_TRUE(writer->Write(L"rect", CRect(1, 2, 3, 4)));
    EXPECT_EQ((std::vector<BYTE>{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}), RawValue(L"rect"));

    CWordArray words;
    words.Add(1);
    words.Add(2);
    // An array of words starts with a 32-bit element count, followed by the 16-bit elements: 4 + 2
    // x 2 = 8 bytes.
    ASSERT_TRUE(writer->Write(L"words", words));
    EXPECT_EQ((std::vector<BYTE>{2, 0, 0, 0, 1, 0, 2, 0}), RawValue(L"words"));

    POINT pt = {7, 9};
    LPPOINT ppt = &pt;
    ASSERT_TRUE(writer->Write(L"point", ppt));
    // A WORD of 5, then x at offset 2 and y at offset 6, both 32 bits wide. These 10 bytes are
    // followed by 12 zero bytes, which make up the fixed size of 22.
    std::vector<BYTE> expected = {5, 0, 7, 0, 0, 0, 9, 0, 0, 0};
    expected.resize(22, 0);
    EXPECT_EQ(expected, RawValue(L"point"));

    DWORD type = 0;
    // -2 is 0xFFFFFFFE as a 32-bit number. The writer also records the type and size of what it
    // wrote, here 4 bytes.
    ASSERT_TRUE(writer->Write(L"int", -2));
    EXPECT_EQ((std::vector<BYTE>{0xFE, 0xFF, 0xFF, 0xFF}), RawValue(L"int", &type));
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), writer->m_dwType);
    EXPECT_EQ(4u, writer->m_dwSize);
    // The point form records its result and size but leaves the type alone.
    ASSERT_TRUE(writer->Write(L"point", ppt));
    EXPECT_EQ(22u, writer->m_dwSize);
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), writer->m_dwType);

    ASSERT_TRUE(writer->Write(L"text", L"ab"));
    EXPECT_EQ((std::vector<BYTE>{'a', 0, 'b', 0, 0, 0}), RawValue(L"text", &type));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    // For text the recorded size counts characters with the terminator, 3, although the value
    // takes 6 bytes.
    EXPECT_EQ(3u, writer->m_dwSize);

    ASSERT_TRUE(writer->Write(L"double", 1.5));
    // 1.5 is 0x3FF8000000000000 as an IEEE double. The registry has no floating-point type, so the
    // eight bytes go in as REG_BINARY.
    EXPECT_EQ((std::vector<BYTE>{0, 0, 0, 0, 0, 0, 0xF8, 0x3F}), RawValue(L"double", &type));
    EXPECT_EQ(static_cast<DWORD>(REG_BINARY), type);

    CStringArray strings;
    strings.Add(L"x");
    ASSERT_TRUE(writer->Write(L"strings", strings));
    // The class library's archive form: WORD count 1, then the string.
    const std::vector<BYTE> raw = RawValue(L"strings");
    // The size is asserted first because the next two checks index into the vector.
    ASSERT_GE(raw.size(), 2u);
    EXPECT_EQ(1, raw[0]);
    EXPECT_EQ(0, raw[1]);
}

// The results of the writes are not checked here: a failed write shows up as a failed read below.
// The variables read into start with other values than the stored ones, so a read that did nothing
// is noticed.
TEST_F(RegistryTest, ValuesReadBack)
{
    POINT pt = {7, 9};
    LPPOINT ppt = &pt;
    writer->Write(L"point", ppt);
    writer->Write(L"rect", CRect(-5, 6, 70, 80));
    writer->Write(L"int", 42);
    writer->Write(L"double", 2.25);
    writer->Write(L"text", L"hello");
    writer->Write(L"empty", L"");
    CDWordArray dwords;
    dwords.Add(0xDEADBEEF);
    dwords.Add(3);
    writer->Write(L"dwords", dwords);
    CStringList list;
    list.AddTail(L"one");
    list.AddTail(L"two");
    writer->Write(L"list", list);

    CDARARegistry* r = Reader();
    POINT back = {0, 0};
    LPPOINT pback = &back;
    ASSERT_TRUE(r->Read(L"point", pback));
    EXPECT_EQ(7, back.x);
    EXPECT_EQ(9, back.y);
    CRect rect;
    ASSERT_TRUE(r->Read(L"rect", rect));
    EXPECT_EQ(CRect(-5, 6, 70, 80), rect);
    int i = 0;
    ASSERT_TRUE(r->Read(L"int", i));
    EXPECT_EQ(42, i);
    double d = 0;
    ASSERT_TRUE(r->Read(L"double", d));
    EXPECT_EQ(2.25, d);
    CString s;
    ASSERT_TRUE(r->Read(L"text", s));
    EXPECT_STREQ(L"hello", s);
    // The old text shows that reading an empty string replaces the target.
    s = L"old";
    ASSERT_TRUE(r->Read(L"empty", s));
    EXPECT_TRUE(s.IsEmpty());
    CDWordArray dback;
    ASSERT_TRUE(r->Read(L"dwords", dback));
    ASSERT_EQ(2, dback.GetSize());
    EXPECT_EQ(0xDEADBEEFu, dback[0]);
    CStringList lback;
    // A list read replaces the contents instead of appending: with the stale entry kept, the count
    // would be 3.
    lback.AddTail(L"stale");
    ASSERT_TRUE(r->Read(L"list", lback));
    ASSERT_EQ(2, lback.GetCount());
    EXPECT_STREQ(L"one", lback.GetHead());

    EXPECT_FALSE(r->Read(L"missing", i));
    EXPECT_FALSE(r->Read(L"missing", rect));
    // A failed read empties the string, whereas a failed rectangle read keeps the old rectangle,
    // as the tests below show.
    s = L"kept";
    EXPECT_FALSE(r->Read(L"missing", s));
    EXPECT_TRUE(s.IsEmpty());
}

// A value of length zero is a successful read that yields a null pointer, so a caller has to judge
// by the return value and not by the pointer.
TEST_F(RegistryTest, AnEmptyBinaryValueIsRead)
{
    ASSERT_TRUE(writer->Write(L"none", static_cast<LPBYTE>(nullptr), 0));
    CDARARegistry* r = Reader();
    BYTE sentinel = 0;
    // The pointer and the size start out non-zero to prove that both are overwritten.
    BYTE* data = &sentinel;
    UINT size = 7;
    EXPECT_TRUE(r->Read(L"none", data, size));
    EXPECT_EQ(nullptr, data);
    EXPECT_EQ(0u, size);
    EXPECT_EQ(static_cast<LONG>(ERROR_SUCCESS), r->m_lResult);
    EXPECT_EQ(static_cast<DWORD>(REG_BINARY), r->m_dwType);
    // No bytes are no rectangle: that read still fails and leaves it alone.
    CRect rect(1, 1, 1, 1);
    EXPECT_FALSE(r->Read(L"none", rect));
    EXPECT_EQ(CRect(1, 1, 1, 1), rect);
}

TEST_F(RegistryTest, DamagedValuesAreRefused)
{
    // A word-array count larger than the value holds.
    BYTE lying[] = {0xFF, 0xFF, 0xFF, 0x0F, 1, 0};
    // The count reads as 0x0FFFFFFF elements, but a single word of data follows it.
    writer->Write(L"words", lying, sizeof(lying));
    // A rectangle value that is too short.
    BYTE shortRect[] = {1, 0, 0, 0};
    // Four bytes, where a rectangle takes 16.
    writer->Write(L"rect", shortRect, sizeof(shortRect));
    // A point that is not binary.
    writer->Write(L"point", 5);

    CDARARegistry* r = Reader();
    CWordArray words;
    // The refused read leaves the array empty and drops this element, while the rectangle and the
    // point below keep their old values.
    words.Add(9);
    EXPECT_FALSE(r->Read(L"words", words));
    EXPECT_EQ(0, words.GetSize());
    CRect rect(1, 1, 1, 1);
    EXPECT_FALSE(r->Read(L"rect", rect));
    EXPECT_EQ(CRect(1, 1, 1, 1), rect);
    POINT pt = {3, 3};
    LPPOINT ppt = &pt;
    EXPECT_FALSE(r->Read(L"point", ppt));
    EXPECT_EQ(3, pt.x);
}

// A null pointer is stored as a WORD of 0. That makes it different from a missing value: the read
// succeeds and hands back null.
TEST_F(RegistryTest, ANullObjectIsStoredInItsArchiveForm)
{
    ASSERT_TRUE(writer->Write(L"obj", static_cast<CObject*>(nullptr)));
    EXPECT_EQ((std::vector<BYTE>{0, 0}), RawValue(L"obj"));
    CDARARegistry* r = Reader();
    CWordArray stale;
    CObject* read = &stale;
    EXPECT_TRUE(r->Read(L"obj", read));
    EXPECT_EQ(nullptr, read);
}

// The archive form names the object's class, so Read can create an object of the right type by
// itself and the caller passes in just a null pointer.
TEST_F(RegistryTest, AnObjectIsReadBackThroughItsArchiveForm)
{
    CWordArray words;
    words.Add(4);
    words.Add(9);
    ASSERT_TRUE(writer->Write(L"obj", static_cast<CObject*>(&words)));
    CDARARegistry* r = Reader();
    CObject* read = nullptr;
    ASSERT_TRUE(r->Read(L"obj", read));
    ASSERT_NE(nullptr, read);
    auto* back = DYNAMIC_DOWNCAST(CWordArray, read);
    ASSERT_NE(nullptr, back);
    ASSERT_EQ(2, back->GetSize());
    EXPECT_EQ(9, back->GetAt(1));
    // The object that Read creates belongs to the caller.
    delete read;
}

TEST_F(RegistryTest, ReadOnlyObjectsRefuseWrites)
{
    CDARARegistry* r = Reader();
    // A marker that the calls below must leave in place: a refused operation does not record a
    // result.
    r->m_lResult = 12345;
    EXPECT_FALSE(r->Write(L"x", 1));
    EXPECT_FALSE(r->CreateKey(L"sub"));
    EXPECT_FALSE(r->DeleteKey(kRoot, FALSE));
    EXPECT_EQ(12345, r->m_lResult);
    EXPECT_TRUE(RawValue(L"x").empty());
}

TEST_F(RegistryTest, KeysAndNames)
{
    CDARARegistryHolder h;
    CDARARegistry* reg = h.Create(FALSE, FALSE);
    const CString base = CString(kRoot) + L"\\tree";
    // CreateKey also makes the missing parents, so this one call creates tree, a, b and c.
    ASSERT_TRUE(reg->CreateKey(base + L"\\a\\b\\c"));
    CDARARegistryHolder h2;
    CDARARegistry* reg2 = h2.Create(FALSE, FALSE);
    ASSERT_TRUE(reg2->CreateKey(base + L"\\d"));
    reg2->Write(L"v", 1);

    CDARARegistryHolder h3;
    CDARARegistry* reader = h3.Create(FALSE, TRUE);
    // Open accepts a trailing backslash, and m_strPath keeps it.
    ASSERT_TRUE(reader->Open(base + L"\\"));
    EXPECT_STREQ(base + L"\\", reader->m_strPath);
    CStringArray names;
    ASSERT_TRUE(reader->ReadSubKeyNames(names));
    // Direct children alone are listed: a and d, not b or c further down.
    ASSERT_EQ(2, names.GetSize());
    EXPECT_STREQ(L"a", names[0]);
    EXPECT_STREQ(L"d", names[1]);
    CStringArray values;
    EXPECT_FALSE(reader->ReadValueNames(values));  // no values directly under it
    reader->Close();

    // The key goes together with its subkeys. The second attempt at the end fails because nothing
    // is left to delete.
    EXPECT_TRUE(reg->DeleteKey(base, FALSE));
    HKEY key;
    EXPECT_NE(ERROR_SUCCESS, ::RegOpenKeyExW(HKEY_CURRENT_USER, base, 0, KEY_READ, &key));
    EXPECT_FALSE(reg->DeleteKey(base, FALSE));
}

TEST_F(RegistryTest, ClosedKeyEnumerationIsAFailure)
{
    CDARARegistry* r = Reader();
    r->Close();
    CStringArray names;
    EXPECT_FALSE(r->ReadSubKeyNames(names));
    EXPECT_FALSE(r->ReadValueNames(names));
}

TEST(WorkspaceState, DataVersionAndPath)
{
    CDARAWorkspaceState state;
    // The major number is shifted up by 16 bits, and the two decimal digits of the minor number
    // become hex digits above a zero digit: 32 gives 0x320. A single digit counts as tenths, so 5
    // and 50 both give 0x500. A negative part makes the whole version -1.
    struct {
        int major, minor, version;
    } cases[] = {{9, 5, 0x90500}, {9, 50, 0x90500}, {9, 32, 0x90320}, {9, -1, -1}, {-1, 3, -1}, {1, 0, 0x10000}};
    for (const auto& c : cases) {
        state.m_nVerMajor = c.major;
        state.m_nVerMinor = c.minor;
        EXPECT_EQ(c.version, state.GetDataVersion()) << c.major << "." << c.minor;
    }
    EXPECT_EQ(nullptr, DARAGetWorkspaceState());
    CString path;
    EXPECT_STREQ(L"Explicit\\", DARABuildRegistryPath(path, L"Section", L"Explicit\\"));
}

TEST(WorkspaceState, RoundTripThroughRegistryObject)
{
    // A workspace state with its section: a grid's values written under its
    // path and read back the way the grid does it.
    auto* state = new CDARAWorkspaceState;
    state->m_strRegSection = L"Workspace";
    DARASetWorkspaceState(state, TRUE);
    ASSERT_EQ(state, DARAGetWorkspaceState());
    const CString key = CString(kRoot) + L"\\" + L"DARAGrids\\grid1";
    {
        // Writer and reader live in blocks of their own, so that the first is destroyed before the
        // second opens the key.
        CDARARegistryHolder h;
        CDARARegistry* reg = h.Create(FALSE, FALSE);
        ASSERT_TRUE(reg->CreateKey(key));
        CDWordArray widths;
        widths.Add(100);
        widths.Add(250);
        ASSERT_TRUE(reg->Write(L"ColumnWidths", widths));
        ASSERT_TRUE(reg->Write(L"SortColumn", 3));
    }
    {
        CDARARegistryHolder h;
        CDARARegistry* reg = h.Create(FALSE, TRUE);
        ASSERT_TRUE(reg->Open(key));
        CDWordArray widths;
        ASSERT_TRUE(reg->Read(L"ColumnWidths", widths));
        ASSERT_EQ(2, widths.GetSize());
        EXPECT_EQ(250u, widths[1]);
        int sort = 0;
        ASSERT_TRUE(reg->Read(L"SortColumn", sort));
        EXPECT_EQ(3, sort);
    }
    // Unregisters the state, so that later tests in this process find none, as DataVersionAndPath
    // expects.
    DARASetWorkspaceState(nullptr, FALSE);
    EXPECT_EQ(nullptr, DARAGetWorkspaceState());
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kRoot);
}

namespace {

// A workspace state that answers the frame loads and remembers what it was given.
class RecordingState : public CDARAWorkspaceState {
public:
    // Returns TRUE without calling the base class, so that just the arguments are noted and no
    // stored state is applied to the frame.
    BOOL LoadState(LPCTSTR pszSection, CDARAFrameImpl* pFrameImpl) override
    {
        section = pszSection ? pszSection : L"(none)";
        impl = pFrameImpl;
        return TRUE;
    }
    CString section;
    CDARAFrameImpl* impl = nullptr;
};

}  // namespace

// LoadFrameState and LoadMDIFrameState both arrive at the virtual LoadState. Comparing addresses
// proves that it gets the implementation object inside this very frame.
TEST(WorkspaceState, FrameLoadsReachTheStateWithTheFramesImplementation)
{
    RecordingState state;
    CDARAFrameWnd frame;
    EXPECT_TRUE(state.LoadFrameState(L"Frame", &frame));
    EXPECT_EQ(L"Frame", state.section);
    EXPECT_EQ(&frame.GetFrameImpl(), state.impl);
    CDARAMDIFrameWnd mdiFrame;
    EXPECT_TRUE(state.LoadMDIFrameState(L"MDI", &mdiFrame));
    EXPECT_EQ(L"MDI", state.section);
    EXPECT_EQ(&mdiFrame.GetFrameImpl(), state.impl);
}
