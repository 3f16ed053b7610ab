// Archives: the byte form of every value type, object graphs with shared
// references, class tags and schemas, and malformed input.
#include "ArchiveBytes.h"
#include "classlib/Afx.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The cause of the archive exception a load raises, or -1 when none.
int LoadFailure(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    try {
        LoadBytes(bytes, read);
    } catch (CArchiveException* e) {
        // The cause is copied first, because Delete frees the exception object. MFC exceptions are
        // thrown by pointer and belong to whoever catches them.
        int cause = e->m_cause;
        e->Delete();
        return cause;
    } catch (CException* e) {
        e->Delete();
        // Marks an exception of some other class, so a test that expects an archive cause fails
        // instead of mistaking one for the other. This handler must follow the one for the derived
        // class.
        return 100;
    }
    return -1;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Leaves out the terminating null: class names in an archive carry their length in front instead.
Bytes Ascii(const char* text)
{
    return Bytes(text, text + strlen(text));
}

struct ValueCase {
    const char* name;
    std::function<void(CArchive&)> write;
    Bytes expected;
};

TEST(Archive, ValuesHaveTheirByteForms)
{
    // Multi-byte values go low byte first, so WORD 0x3456 gives 56 34. A count up to 0xFFFE takes
    // two bytes. 0xFFFF there announces a 32-bit count, so the value 0xFFFF itself needs six
    // bytes. A string starts with FF FE FF, then its length in characters, then two bytes per
    // character.
    const ValueCase cases[] = {
        { "BYTE", [](CArchive& ar) { ar << BYTE(0x12); }, { 0x12 } },
        { "WORD", [](CArchive& ar) { ar << WORD(0x3456); }, { 0x56, 0x34 } },
        { "LONG", [](CArchive& ar) { ar << LONG(-2); }, { 0xFE, 0xFF, 0xFF, 0xFF } },
        { "DWORD", [](CArchive& ar) { ar << DWORD(0x89ABCDEF); }, { 0xEF, 0xCD, 0xAB, 0x89 } },
        { "int", [](CArchive& ar) { ar << 7; }, { 7, 0, 0, 0 } },
        { "double", [](CArchive& ar) { ar << 1.5; }, { 0, 0, 0, 0, 0, 0, 0xF8, 0x3F } },
        { "float", [](CArchive& ar) { ar << 2.0f; }, { 0, 0, 0, 0x40 } },
        { "bool", [](CArchive& ar) { ar << true; }, { 1 } },
        { "ULONGLONG", [](CArchive& ar) { ar << ULONGLONG(0x0102030405060708ull); }, { 8, 7, 6, 5, 4, 3, 2, 1 } },
        { "RECT", [](CArchive& ar) { ar << RECT{ 1, -1, 0x100, 2 }; },
          { 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 0, 0, 2, 0, 0, 0 } },
        { "POINT", [](CArchive& ar) { ar << POINT{ 3, 4 }; }, { 3, 0, 0, 0, 4, 0, 0, 0 } },
        { "count 0", [](CArchive& ar) { ar.WriteCount(0); }, { 0, 0 } },
        { "count 0xFFFE", [](CArchive& ar) { ar.WriteCount(0xFFFE); }, { 0xFE, 0xFF } },
        { "count 0xFFFF", [](CArchive& ar) { ar.WriteCount(0xFFFF); }, { 0xFF, 0xFF, 0xFF, 0xFF, 0, 0 } },
        { "count 0x12345", [](CArchive& ar) { ar.WriteCount(0x12345); }, { 0xFF, 0xFF, 0x45, 0x23, 1, 0 } },
        { "empty string", [](CArchive& ar) { ar << CString(); }, { 0xFF, 0xFE, 0xFF, 0 } },
        { "string", [](CArchive& ar) { ar << CString(L"a\x00e9"); }, { 0xFF, 0xFE, 0xFF, 2, 'a', 0, 0xE9, 0 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, StoreBytes(c.write)) << c.name;
}

TEST(Archive, StringLengthsUseTheLongerFormsWhenNeeded)
{
    struct LengthCase {
        int length;
        Bytes prefix;
    };
    // Each row sits at the edge of a length form. 254 fits in one byte; 255 is the mark for a
    // 16-bit length, so it is written as FF, FF 00. 0xFFFD is the last 16-bit length, because
    // 0xFFFE in that place belongs to the Unicode tag; 0xFFFE therefore goes behind FF, FF FF as
    // 32 bits.
    const LengthCase cases[] = {
        { 254, { 0xFF, 0xFE, 0xFF, 0xFE } },
        { 255, { 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00 } },
        { 0xFFFD, { 0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF } },
        { 0xFFFE, { 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00 } },
    };
    for (const auto& c : cases) {
        CString text(L'x', c.length);
        Bytes bytes = StoreBytes([&](CArchive& ar) { ar << text; });
        // Checked with ASSERT because the next line cuts the prefix out of bytes and needs them to
        // be there.
        ASSERT_EQ(c.prefix.size() + 2 * static_cast<size_t>(c.length), bytes.size()) << c.length;
        EXPECT_EQ(c.prefix, Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size()))) << c.length;
        CString back;
        LoadBytes(bytes, [&](CArchive& ar) { ar >> back; });
        EXPECT_EQ(text, back) << c.length;
    }
}

TEST(Archive, ReadsValuesBack)
{
    Bytes bytes = StoreBytes([](CArchive& ar) {
        ar << BYTE(1) << WORD(2) << LONG(-3) << DWORD(4) << 5.25 << CString(L"\x041f\x0440\x0438") << RECT{ 1, 2, 3, 4 };
        // 70000 is above 0xFFFE, so the long form of the count is read back too.
        ar.WriteCount(70000);
    });
    LoadBytes(bytes, [](CArchive& ar) {
        BYTE b;
        WORD w;
        LONG l;
        DWORD d;
        double f;
        CString s;
        RECT r;
        // The archive holds no type marks for these values, so they must be read in the order and
        // with the types they were written.
        ar >> b >> w >> l >> d >> f >> s >> r;
        EXPECT_EQ(1, b);
        EXPECT_EQ(2, w);
        EXPECT_EQ(-3, l);
        EXPECT_EQ(4u, d);
        EXPECT_EQ(5.25, f);
        EXPECT_EQ(CString(L"\x041f\x0440\x0438"), s);
        EXPECT_EQ(3, r.right);
        EXPECT_EQ(DWORD_PTR(70000), ar.ReadCount());
    });
}

TEST(Archive, ReadsStringsWrittenWithoutTheUnicodeTag)
{
    // Without FF FE FF in front, characters are single bytes. The first input has a one-byte
    // length of 3; the second has FF and then the 16-bit length 4. The second read also has to
    // replace the text left by the first.
    CString text;
    LoadBytes({ 3, 'a', 'b', 'c' }, [&](CArchive& ar) { ar >> text; });
    EXPECT_EQ(CString(L"abc"), text);
    LoadBytes({ 0xFF, 0x04, 0x00, 'w', 'x', 'y', 'z' }, [&](CArchive& ar) { ar >> text; });
    EXPECT_EQ(CString(L"wxyz"), text);
}

// A serial class with a value and a reference to another object.
class CItem : public CObject {
    DECLARE_SERIAL(CItem)
public:
    DWORD m_value = 0;
    // Not owned: there is no destructor, so tests delete loaded items themselves. That also allows
    // cycles.
    CItem* m_next = nullptr;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_value;
            // Storing a pointer writes the whole object in place the first time, calling its
            // Serialize, and only its index afterwards. This is what ends the recursion in a
            // cycle.
            ar << m_next;
        } else {
            ar >> m_value;
            ar >> m_next;
        }
    }
};
// Without VERSIONABLE_SCHEMA only schema 1 loads; the "wrong schema" case below relies on that.
IMPLEMENT_SERIAL(CItem, CObject, 1)

class CVersioned : public CObject {
    DECLARE_SERIAL(CVersioned)
public:
    UINT m_readSchema = 0;
    void Serialize(CArchive& ar) override
    {
        // The schema is that of the stored object, so it is asked for only while loading.
        if (ar.IsLoading())
            m_readSchema = ar.GetObjectSchema();
    }
};
// The flag lets older schemas reach Serialize. It is not part of the stored number: the archive
// holds 03 00.
IMPLEMENT_SERIAL(CVersioned, CObject, VERSIONABLE_SCHEMA | 3)

class CNotSerial : public CObject {
    DECLARE_DYNCREATE(CNotSerial)
};
// Can be created dynamically but has no schema, which makes storing it an error.
IMPLEMENT_DYNCREATE(CNotSerial, CObject)

TEST(Archive, ObjectGraphsWriteEachObjectAndClassOnce)
{
    CItem a;
    CItem b;
    a.m_value = 0x11;
    b.m_value = 0x22;
    a.m_next = &b;
    b.m_next = &a;  // a cycle
    CObArray list;
    list.Add(&a);
    list.Add(&b);
    list.Add(&a);
    Bytes bytes = StoreBytes([&](CArchive& ar) { ar << &list; });
    // Classes and objects share one run of indexes starting at 1. A new class is FFFF, its schema,
    // the length of its name and the name; the object after it takes the next index. A known class
    // is its index with the top bit set, so class 3 gives 03 80. A known object is just its index,
    // so a is 04 00.
    const Bytes expected = Concat({
        { 0xFF, 0xFF, 0x00, 0x00, 0x08, 0x00 }, Ascii("CObArray"),  // class 1, array object 2
        { 0x03, 0x00 },                                           // three elements
        { 0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00 }, Ascii("CItem"),     // class 3, object a 4
        { 0x11, 0x00, 0x00, 0x00 },                               // a's value
        { 0x03, 0x80 },                                           // class 3 again: object b 5
        { 0x22, 0x00, 0x00, 0x00 },                               // b's value
        { 0x04, 0x00 },                                           // b's next: a
        { 0x05, 0x00 },                                           // list[1]: b
        { 0x04, 0x00 },                                           // list[2]: a
    });
    EXPECT_EQ(expected, bytes);

    CObject* loaded = nullptr;
    LoadBytes(bytes, [&](CArchive& ar) { ar >> loaded; });
    // Frees the array alone: a CObArray does not delete its elements, so the two items are deleted
    // at the end, once each although la is listed twice.
    std::unique_ptr<CObArray> array(DYNAMIC_DOWNCAST(CObArray, loaded));
    ASSERT_NE(nullptr, array);
    ASSERT_EQ(3, array->GetSize());
    auto* la = DYNAMIC_DOWNCAST(CItem, array->GetAt(0));
    auto* lb = DYNAMIC_DOWNCAST(CItem, array->GetAt(1));
    ASSERT_NE(nullptr, la);
    ASSERT_NE(nullptr, lb);
    // Compares pointers, not values: the repeated entry and the cycle must lead back to the same
    // objects, not to copies.
    EXPECT_EQ(la, array->GetAt(2));
    EXPECT_EQ(lb, la->m_next);
    EXPECT_EQ(la, lb->m_next);
    EXPECT_EQ(0x11u, la->m_value);
    EXPECT_EQ(0x22u, lb->m_value);
    delete la;
    delete lb;
}

TEST(Archive, NullObjectsAndVersionableSchemas)
{
    CVersioned versioned;
    Bytes bytes = StoreBytes([&](CArchive& ar) {
        ar << static_cast<CObject*>(nullptr);
        ar << &versioned;
    });
    // The null pointer is the tag 00 00 and takes no index. Then comes the new class with schema 3
    // and a name of 10 characters. No body follows, because CVersioned stores nothing.
    const Bytes expected = Concat({ { 0x00, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0x0A, 0x00 }, Ascii("CVersioned") });
    EXPECT_EQ(expected, bytes);

    // The same class written at schema 1 loads and reports schema 1.
    Bytes older = Concat({ { 0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00 }, Ascii("CVersioned") });
    CObject* loaded = nullptr;
    LoadBytes(older, [&](CArchive& ar) { ar >> loaded; });
    std::unique_ptr<CVersioned> object(DYNAMIC_DOWNCAST(CVersioned, loaded));
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(1u, object->m_readSchema);
}

TEST(Archive, WritingAClassThatIsNotSerialFails)
{
    CNotSerial object;
    bool failed = false;
    try {
        StoreBytes([&](CArchive& ar) { ar << &object; });
    } catch (CNotSupportedException* e) {
        e->Delete();
        failed = true;
    }
    EXPECT_TRUE(failed);
}

struct BadCase {
    const char* name;
    Bytes bytes;
    int cause;
};

TEST(Archive, MalformedArchivesRaiseArchiveExceptions)
{
    // Reads through a CItem pointer, so the archive must also refuse a valid class of another
    // kind, such as CObArray.
    auto readItem = [](CArchive& ar) {
        CItem* item = nullptr;
        ar >> item;
        delete item;
    };
    // A well-formed start: the class takes index 1 and its object index 2. Cases append a body to
    // it. With four zero bytes as the value and then 01 00, m_next refers to index 1, a class and
    // not an object. With only two bytes the value itself is cut short.
    const Bytes itemClass = Concat({ { 0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00 }, Ascii("CItem") });
    const BadCase cases[] = {
        { "unknown class", Concat({ { 0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00 }, Ascii("CNope") }), CArchiveException::badClass },
        { "class of another kind", Concat({ { 0xFF, 0xFF, 0x00, 0x00, 0x08, 0x00 }, Ascii("CObArray"), { 0, 0 } }),
          CArchiveException::badClass },
        { "wrong schema", Concat({ { 0xFF, 0xFF, 0x02, 0x00, 0x05, 0x00 }, Ascii("CItem") }), CArchiveException::badSchema },
        { "class name too long", Concat({ { 0xFF, 0xFF, 0x01, 0x00, 0x50, 0x00 }, Bytes(80, 'A') }), CArchiveException::badClass },
        { "object index never written", { 0x07, 0x00 }, CArchiveException::badIndex },
        { "class index never written", { 0x05, 0x80 }, CArchiveException::badIndex },
        { "object index that is a class", Concat({ itemClass, { 0, 0, 0, 0, 0x01, 0x00 } }), CArchiveException::badIndex },
        { "truncated data", Concat({ itemClass, { 0x11, 0x00 } }), CArchiveException::endOfFile },
        { "empty", {}, CArchiveException::endOfFile },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.cause, LoadFailure(c.bytes, readItem)) << c.name;
}

TEST(Archive, BogusLengthsFailAtTheEndOfTheData)
{
    // A string claiming 0x7FFFFFFF characters, and an array claiming as many
    // elements, with a few bytes behind them.
    Bytes longString = { 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 0 };
    // The length passes through all its forms, FF and FF FF, to reach 0x7FFFFFFF. The cause must
    // be endOfFile: a failed allocation of that size would raise another exception class, which
    // LoadFailure reports as 100.
    EXPECT_EQ(CArchiveException::endOfFile, LoadFailure(longString, [](CArchive& ar) {
                  CString s;
                  ar >> s;
              }));
    // FF FF announces the 32-bit count 0x7FFFFFFF, but only one DWORD follows.
    Bytes longArray = { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4 };
    EXPECT_EQ(CArchiveException::endOfFile, LoadFailure(longArray, [](CArchive& ar) {
                  CDWordArray array;
                  array.Serialize(ar);
              }));
}

TEST(Archive, DeeplyNestedObjectsAreRefused)
{
    // Each item's next is a new item: 2000 levels.
    Bytes bytes = Concat({ { 0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00 }, Ascii("CItem"), { 1, 0, 0, 0 } });
    // Six bytes a level: 01 80 is class 1 again for a new object, then its value 1. Each object is
    // the m_next of the one before, so every step nests one call deeper.
    for (int i = 0; i < 2000; ++i)
        bytes.insert(bytes.end(), { 0x01, 0x80, 1, 0, 0, 0 });
    // The bytes stop before the last item's m_next, so reading to the end would give endOfFile.
    // badIndex shows that loading was refused earlier, because of the depth.
    EXPECT_EQ(CArchiveException::badIndex, LoadFailure(bytes, [](CArchive& ar) {
                  CObject* object = nullptr;
                  ar >> object;
              }));
}

TEST(Archive, ExceptionTextsNameTheArchive)
{
    CArchiveException named(CArchiveException::badClass, L"Buttons");
    wchar_t text[100];
    ASSERT_TRUE(named.GetErrorMessage(text, 100));
    EXPECT_STREQ(L"Buttons contained an unexpected object.", text);
    // Without a name the text falls back to "an unnamed file".
    CArchiveException unnamed(CArchiveException::endOfFile);
    ASSERT_TRUE(unnamed.GetErrorMessage(text, 100));
    EXPECT_STREQ(L"Tried to access an unnamed file past its end.", text);
    // A buffer of 10 takes nine characters and the terminating null, and cutting the text still
    // counts as success.
    ASSERT_TRUE(unnamed.GetErrorMessage(text, 10));
    EXPECT_STREQ(L"Tried to ", text);  // cut to the buffer
}

// Records message boxes instead of showing them.
class CRecordedBoxes : public GwMessageBoxSeam {
public:
    std::vector<std::wstring> m_texts;
    std::vector<UINT> m_types;
    int m_answer = IDOK;
    int Show(HWND, LPCWSTR text, LPCWSTR, UINT type) override
    {
        m_texts.push_back(text);
        m_types.push_back(type);
        // Stands in for the button a person would press.
        return m_answer;
    }
};

TEST(ExceptionReports, ShowTheErrorTextAndGiveTheAnswer)
{
    CRecordedBoxes boxes;
    boxes.m_answer = IDRETRY;
    GwMessageBoxSeam* previous = GwSetMessageBoxSeam(&boxes);
    CFileException full(CFileException::diskFull, ERROR_DISK_FULL, L"out.mbox");
    EXPECT_EQ(IDRETRY, full.ReportError(MB_RETRYCANCEL | MB_ICONSTOP));
    // Has no text of its own, so the report uses the general message.
    CException plain;
    EXPECT_EQ(IDRETRY, plain.ReportError());
    // Restored before the ASSERT below, which can leave the test early; the seam must not go on
    // pointing at the local boxes.
    GwSetMessageBoxSeam(previous);
    ASSERT_EQ(2u, boxes.m_texts.size());
    EXPECT_EQ(L"Disk full while accessing out.mbox.", boxes.m_texts[0]);
    // Compares the button and icon bits alone, so other flags in the type do not matter.
    EXPECT_EQ(UINT(MB_RETRYCANCEL | MB_ICONSTOP), boxes.m_types[0] & (MB_TYPEMASK | MB_ICONMASK));
    EXPECT_EQ(L"No error message is available.", boxes.m_texts[1]);
}

TEST(FileExceptionTexts, SayWhatHappenedToWhichFile)
{
    struct TextCase {
        int cause;
        LPCWSTR file;
        LPCWSTR text;
    };
    // The last row uses a cause outside the known ones, which gets the same wording as
    // genericException. A null file name becomes "an unnamed file".
    const TextCase cases[] = {
        { CFileException::diskFull, L"C:\\out\\a.mbox", L"Disk full while accessing C:\\out\\a.mbox." },
        { CFileException::genericException, nullptr, L"An unknown error occurred while accessing an unnamed file." },
        { CFileException::fileNotFound, L"x.txt", L"x.txt was not found." },
        { CFileException::accessDenied, L"x.txt", L"Access to x.txt was denied." },
        { CFileException::endOfFile, L"x.txt", L"An attempt was made to access x.txt past its end." },
        { 99, L"x.txt", L"An unknown error occurred while accessing x.txt." },
    };
    for (const auto& c : cases) {
        CFileException e(c.cause, -1, c.file);
        wchar_t text[200];
        ASSERT_TRUE(e.GetErrorMessage(text, 200));
        EXPECT_STREQ(c.text, text);
    }
}

TEST(Archive, LoadingFlushGivesBackWhatWasReadAhead)
{
    CMemFile file;
    DWORD values[] = { 1, 2, 3 };
    file.Write(values, sizeof(values));
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        DWORD first;
        ar >> first;
        // The archive fills its buffer beyond the 4 bytes asked for, up to all 12 in the file.
        // Close has to move the file back over the unused part, so the position ends at 4 and the
        // file's next reader finds the value 2.
        ar.Close();
    }
    EXPECT_EQ(4u, file.GetPosition());
}

}  // namespace
