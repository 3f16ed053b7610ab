// Property exchange through an archive and through the registry: one
// exchange routine saves and loads the same state with either store.
#include "cmdbars/common/PropExchange.h"
#include "UiHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// A small state with one property of each kind the stores keep.
struct Settings {
    // The scalar members start at values other than the defaults in Exchange, so a property that
    // was skipped on loading shows up.
    short small = 0;
    int number = 0;
    BOOL flag = FALSE;
    BYTE byte = 0;
    float ratio = 0;
    double precise = 0;
    CString text;
    CSize size;
    CRect rect;

    // The same calls save and load, and px knows the direction. An archive is read back by
    // position, so the order of these calls is part of its format; the registry finds values by
    // name.
    void Exchange(CTKPPropExchange* px)
    {
        // ExchangeProp takes its default by untyped address, so each local must have exactly the
        // type its TKPVT code names, such as a short for TKPVT_I2.
        const short smallDefault = 5;
        const float ratioDefault = 1.5f;
        const double preciseDefault = 2.25;
        const BYTE byteDefault = 7;
        px->ExchangeProp(L"Small", TKPVT_I2, &small, &smallDefault);
        PropExchangeInt(px, L"Number", &number, 10);
        PropExchangeBool(px, L"Flag", &flag, TRUE);
        px->ExchangeProp(L"Byte", TKPVT_UI1, &byte, &byteDefault);
        px->ExchangeProp(L"Ratio", TKPVT_R4, &ratio, &ratioDefault);
        px->ExchangeProp(L"Precise", TKPVT_R8, &precise, &preciseDefault);
        PropExchangeString(px, L"Text", &text, L"default text");
        PropExchangeSize(px, L"Size", &size, CSize(16, 16));
        PropExchangeRect(px, L"Rect", &rect, CRect(0, 0, 0, 0));
    }
    // No value here equals its default in Exchange. All nine are therefore really written to the
    // registry, and a load cannot pass by falling back on defaults.
    static Settings Sample()
    {
        Settings s;
        s.small = -1;
        s.number = -123456;
        s.flag = FALSE;
        s.byte = 200;
        s.ratio = 0.75f;
        // A third has no finite binary or decimal form, so a store that kept too few digits would
        // fail the exact comparison.
        s.precise = 1.0 / 3;
        s.text = L"Gr\u00fc\u00dfe, Mailbox";
        s.size = CSize(24, 24);
        s.rect = CRect(-5, 10, 300, 400);
        return s;
    }
    // Floating-point members are compared exactly on purpose: a round trip must not change a
    // single bit.
    bool operator==(const Settings& o) const
    {
        return small == o.small && number == o.number && flag == o.flag && byte == o.byte && ratio == o.ratio &&
               precise == o.precise && text == o.text && size == o.size && rect == o.rect;
    }
};

// A registry key of its own below HKCU, deleted with the object.
class TestKey {
public:
    // Deletes what an interrupted run may have left before creating the key, so each test starts
    // empty.
    TestKey()
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str());
        ::RegCreateKeyExW(HKEY_CURRENT_USER, m_path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key, nullptr);
    }
    // The handle is closed first, because a deleted key lingers until its last handle is closed.
    ~TestKey()
    {
        ::RegCloseKey(m_key);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str());
    }
    HKEY Get() const { return m_key; }
    // Asks for neither type nor data, so a value of whatever type counts as present.
    bool Exists(LPCWSTR subKey, LPCWSTR value) const
    {
        return ::RegGetValueW(m_key, subKey, value, RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    }
    CString String(LPCWSTR subKey, LPCWSTR value) const
    {
        WCHAR text[256] = {};
        DWORD bytes = sizeof(text);
        ::RegGetValueW(m_key, subKey, value, RRF_RT_REG_SZ, nullptr, text, &bytes);
        return text;
    }
    // A missing value reads as 0, just like a stored zero; use Exists where the two must be told
    // apart.
    DWORD Dword(LPCWSTR subKey, LPCWSTR value) const
    {
        DWORD data = 0, bytes = sizeof(data);
        ::RegGetValueW(m_key, subKey, value, RRF_RT_REG_DWORD, nullptr, &data, &bytes);
        return data;
    }

private:
    const std::wstring m_path = uitest::ProcessKey(L"Software\\gwmigrate-tests\\PropExchange");
    HKEY m_key = nullptr;
};

// Runs the exchange against a storing archive in memory and returns the bytes it produced.
std::vector<BYTE> StoreInArchive(const std::function<void(CTKPPropExchange*)>& exchange)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CTKPPropExchangeArchive px(ar);
        exchange(&px);
        // Close flushes the archive's buffer into the file. Without it the length taken below
        // could miss the last values.
        ar.Close();
    }
    // The length has to be read before Detach, which resets the file to empty.
    const auto length = static_cast<UINT>(file.GetLength());
    BYTE* data = file.Detach();
    std::vector<BYTE> bytes(data, data + length);
    // CMemFile allocates its buffer with malloc, and Detach passes it to the caller, so it is
    // freed here once copied.
    std::free(data);
    return bytes;
}

// Takes the bytes by value because CMemFile works directly on the memory it is given; the copy
// stays alive for the whole load.
void LoadFromArchive(std::vector<BYTE> bytes, const std::function<void(CTKPPropExchange*)>& exchange)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    CTKPPropExchangeArchive px(ar);
    exchange(&px);
    file.Detach();
}

TEST(PropExchange, ArchiveRoundTripKeepsEveryValueInCallOrder)
{
    Settings stored = Settings::Sample();
    const auto bytes = StoreInArchive([&](CTKPPropExchange* px) { stored.Exchange(px); });
    Settings loaded;
    LoadFromArchive(bytes, [&](CTKPPropExchange* px) {
        EXPECT_TRUE(px->IsLoading());
        // An archive has no names by which to notice a missing value, so values equal to their
        // defaults are written too.
        EXPECT_FALSE(px->IsAllowDefaultValues());
        loaded.Exchange(px);
    });
    EXPECT_TRUE(loaded == stored);
}

TEST(PropExchange, ArchiveBlobsCountsAndRawBytes)
{
    const BYTE blob[5] = {1, 2, 3, 4, 5};
    const BYTE raw[3] = {9, 8, 7};
    const auto bytes = StoreInArchive([&](CTKPPropExchange* px) {
        // The call takes the same BYTE** for saving and loading, so the constant array needs a
        // cast.
        BYTE* data = const_cast<BYTE*>(blob);
        DWORD count = sizeof(blob);
        EXPECT_TRUE(PropExchangeBlob(px, L"Blob", &data, &count));
        px->WriteCount(70000);  // beyond the 16-bit count form
        px->Write(L"Raw", raw, sizeof(raw));
    });
    LoadFromArchive(bytes, [&](CTKPPropExchange* px) {
        // A null pointer with a zero count asks the load to allocate the buffer, which the caller
        // then frees.
        BYTE* data = nullptr;
        DWORD count = 0;
        ASSERT_TRUE(PropExchangeBlob(px, L"Blob", &data, &count));
        // This must stop the lambda on failure, since the next line reads count bytes from data.
        ASSERT_EQ(count, 5u);
        EXPECT_EQ(std::vector<BYTE>(data, data + count), std::vector<BYTE>(blob, blob + 5));
        std::free(data);
        EXPECT_EQ(px->ReadCount(), 70000u);
        BYTE back[3] = {};
        EXPECT_EQ(px->Read(L"Raw", back, 3), 3u);
        EXPECT_EQ(back[2], 7);
    });
}

TEST(PropExchange, ShortOrTooLargeArchiveDataFailsWithoutThrowing)
{
    // A blob announced as 5 bytes with only 2 present.
    const std::vector<BYTE> truncated = {5, 0, 1, 2};
    // The bytes 5, 0 are the count as a little-endian 16-bit word. The read then finds only 1 and
    // 2 before the end, which has to come back as FALSE.
    LoadFromArchive(truncated, [&](CTKPPropExchange* px) {
        BYTE* data = nullptr;
        DWORD count = 0;
        EXPECT_FALSE(PropExchangeBlob(px, L"Blob", &data, &count));
        // free accepts null, so this holds whether or not the failed load left a buffer.
        std::free(data);
    });
    // A given buffer smaller than the stored blob is refused.
    const std::vector<BYTE> four = {4, 0, 1, 2, 3, 4};
    LoadFromArchive(four, [&](CTKPPropExchange* px) {
        BYTE buffer[2] = {};
        BYTE* data = buffer;
        // On entry count gives the room in the caller's buffer: 2 bytes here against 4 stored.
        DWORD count = sizeof(buffer);
        EXPECT_FALSE(PropExchangeBlob(px, L"Blob", &data, &count));
    });
    // Reading a string past the end reports failure instead of throwing.
    LoadFromArchive({}, [&](CTKPPropExchange* px) {
        CString text;
        EXPECT_FALSE(PropExchangeString(px, L"Text", &text));
        int value = 0;
        // Read returns the number of bytes it got, which is 0 on an empty archive.
        EXPECT_EQ(px->Read(L"Raw", reinterpret_cast<BYTE*>(&value), 4), 0u);
    });
}

TEST(PropExchange, RegistryRoundTripAndDefaultsLeftOut)
{
    TestKey key;
    Settings stored = Settings::Sample();
    {
        CTKPPropExchangeRegistry px(FALSE, key.Get(), L"Options");
        stored.Exchange(&px);
    }
    // Sizes and rectangles are kept as text, with the numbers separated by a comma and a space.
    EXPECT_EQ(key.String(L"Options", L"Size"), CString(L"24, 24"));
    EXPECT_EQ(key.String(L"Options", L"Rect"), CString(L"-5, 10, 300, 400"));
    // The short -1 is widened without its sign, giving 0x0000FFFF and not 0xFFFFFFFF. Loading cuts
    // it back to 16 bits, which is -1 again.
    EXPECT_EQ(key.Dword(L"Options", L"Small"), 0x0000FFFFu);
    EXPECT_EQ(key.Dword(L"Options", L"Flag"), 0u);
    Settings loaded;
    {
        CTKPPropExchangeRegistry px(TRUE, key.Get(), L"Options");
        loaded.Exchange(&px);
    }
    EXPECT_TRUE(loaded == stored);
    EXPECT_EQ(loaded.small, -1);

    // Values equal to their defaults are deleted rather than written.
    Settings defaults;
    {
        // Nothing was ever written to this section, so each property takes its default from
        // Exchange.
        CTKPPropExchangeRegistry px(TRUE, key.Get(), L"Missing");
        defaults.Exchange(&px);
    }
    EXPECT_EQ(defaults.size, CSize(16, 16));
    EXPECT_EQ(defaults.text, CString(L"default text"));
    EXPECT_EQ(defaults.ratio, 1.5f);
    EXPECT_EQ(defaults.precise, 2.25);
    {
        // Options still holds the nine sample values. Merely skipping the write would leave them
        // there, and a later load would return them in place of the defaults.
        CTKPPropExchangeRegistry px(FALSE, key.Get(), L"Options");
        defaults.Exchange(&px);
    }
    for (LPCWSTR name : {L"Small", L"Number", L"Flag", L"Byte", L"Ratio", L"Precise", L"Text", L"Size", L"Rect"})
        EXPECT_FALSE(key.Exists(L"Options", name)) << static_cast<const void*>(name);
}

TEST(PropExchange, RegistryTextsThatDoNotParseGiveTheDefault)
{
    TestKey key;
    HKEY section = nullptr;
    ::RegCreateKeyExW(key.Get(), L"Bad", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &section, nullptr);
    // A rectangle needs four numbers, so these three do not parse; the size text below holds no
    // number at all.
    const WCHAR three[] = L"1, 2, 3";
    ::RegSetValueExW(section, L"Rect", 0, REG_SZ, reinterpret_cast<const BYTE*>(three), sizeof(three));
    ::RegSetValueExW(section, L"Size", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"x"), 4);
    ::RegCloseKey(section);
    CTKPPropExchangeRegistry px(TRUE, key.Get(), L"Bad");
    // The starting value differs from both the stored text and the default, so the result can only
    // come from the default.
    CRect rect(9, 9, 9, 9);
    // Falling back on a default counts as success. The call fails only further down, where no
    // default is given.
    EXPECT_TRUE(PropExchangeRect(&px, L"Rect", &rect, CRect(1, 1, 2, 2)));
    EXPECT_EQ(rect, CRect(1, 1, 2, 2));
    CSize size;
    EXPECT_TRUE(PropExchangeSize(&px, L"Size", &size, CSize(3, 4)));
    EXPECT_EQ(size, CSize(3, 4));
    int untouched = 42;
    EXPECT_FALSE(PropExchangeInt(&px, L"Absent", &untouched)) << "no default to fall back on";
    EXPECT_EQ(untouched, 42);
    VARIANT_BOOL unsupported = 0;
    EXPECT_FALSE(px.ExchangeProp(L"Other", VT_ERROR, &unsupported, nullptr));
}

TEST(PropExchange, SectionsEnumeratorAndEmptySection)
{
    TestKey key;
    {
        CTKPPropExchangeRegistry px(FALSE, key.Get(), L"Bars");
        // The enumerator, and each section it hands out, belongs to the caller.
        std::unique_ptr<CTKPPropExchangeEnumerator> items(px.GetEnumerator(L"Item"));
        // Positions count from 1, and 0 means the end. When saving, the number passed here is also
        // stored as the section's Count.
        DWORD position = items->GetPosition(3, TRUE);
        EXPECT_EQ(position, 1u);
        std::vector<DWORD> positions;
        int index = 0;
        while (position) {
            // GetNext returns the section for the current position and then advances it. For three
            // items the position goes 1, 2, 3, 0, while the sections are Item0 to Item2.
            std::unique_ptr<CTKPPropExchange> section(items->GetNext(position));
            // The ids run from 1 to 3, so none equals the default 0 and each one is written.
            PropExchangeInt(section.get(), L"Id", &(++index), 0);
            positions.push_back(position);
        }
        EXPECT_EQ(positions, (std::vector<DWORD>{2, 3, 0}));
    }
    EXPECT_EQ(key.Dword(L"Bars", L"Count"), 3u);
    EXPECT_EQ(key.Dword(L"Bars\\Item0", L"Id"), 1u);
    EXPECT_EQ(key.Dword(L"Bars\\Item2", L"Id"), 3u);
    {
        CTKPPropExchangeRegistry px(TRUE, key.Get(), L"Bars");
        std::unique_ptr<CTKPPropExchangeEnumerator> items(px.GetEnumerator(L"Item"));
        // When loading, the number of items comes from the stored Count, so the 0 passed here does
        // not matter.
        DWORD position = items->GetPosition(0, TRUE);
        std::vector<int> ids;
        while (position) {
            std::unique_ptr<CTKPPropExchange> section(items->GetNext(position));
            int id = 0;
            PropExchangeInt(section.get(), L"Id", &id, 0);
            ids.push_back(id);
        }
        EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    }
    {
        // Emptying drops the old items; values equal to defaults are then
        // simply not written.
        CTKPPropExchangeRegistry px(FALSE, key.Get(), L"Bars");
        px.EmptySection();
        int count = 0;
        PropExchangeInt(&px, L"Count", &count, 0);
        int width = 80;
        PropExchangeInt(&px, L"Width", &width, 0);
    }
    // This check proves the emptying, as nothing else in the block touches Item0. Count would
    // vanish by the default rule alone.
    EXPECT_FALSE(key.Exists(L"Bars\\Item0", L"Id"));
    EXPECT_FALSE(key.Exists(L"Bars", L"Count"));
    EXPECT_EQ(key.Dword(L"Bars", L"Width"), 80u);
}

// A serialisable object for the section and class exchanges.
class CLayoutRecord : public CObject {
    // Pairs with IMPLEMENT_SERIAL below; together they give the class a runtime record by which it
    // can be found by name and created.
    DECLARE_SERIAL(CLayoutRecord)
public:
    int m_nWidth = 0;
    // Both branches must handle the same members in the same order, as the data carries no names.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_nWidth;
        else
            ar >> m_nWidth;
    }
};
IMPLEMENT_SERIAL(CLayoutRecord, CObject, 1)

TEST(PropExchange, ObjectsTravelAsBlobsThroughTheRegistry)
{
    TestKey key;
    CLayoutRecord stored;
    stored.m_nWidth = 321;
    {
        CTKPPropExchangeRegistry px(FALSE, key.Get(), L"Layout");
        EXPECT_TRUE(px.ExchangeSection(L"Data", &stored));
        CRuntimeClass* runtimeClass = RUNTIME_CLASS(CLayoutRecord);
        EXPECT_TRUE(PropExchangeRuntimeClass(&px, L"Class", &runtimeClass, RUNTIME_CLASS(CObject)));
        CString empty;
        // With no default to compare against, even an empty string is written. The loading half
        // needs it as a stored class name of no length.
        EXPECT_TRUE(PropExchangeString(&px, L"Empty", &empty));
    }
    CLayoutRecord loaded;
    CTKPPropExchangeRegistry px(TRUE, key.Get(), L"Layout");
    EXPECT_TRUE(px.ExchangeSection(L"Data", &loaded));
    EXPECT_EQ(loaded.m_nWidth, 321);
    EXPECT_FALSE(px.ExchangeSection(L"NoData", &loaded));
    CRuntimeClass* runtimeClass = nullptr;
    EXPECT_TRUE(PropExchangeRuntimeClass(&px, L"Class", &runtimeClass, nullptr));
    EXPECT_EQ(runtimeClass, RUNTIME_CLASS(CLayoutRecord));
    // Only a missing name falls back on the default class; a stored empty
    // name names no class.
    CRuntimeClass* absent = nullptr;
    EXPECT_TRUE(PropExchangeRuntimeClass(&px, L"Missing", &absent, RUNTIME_CLASS(CObject)));
    EXPECT_EQ(absent, RUNTIME_CLASS(CObject));
    CRuntimeClass* unnamed = nullptr;
    EXPECT_FALSE(PropExchangeRuntimeClass(&px, L"Empty", &unnamed, RUNTIME_CLASS(CObject)));
    EXPECT_EQ(unnamed, nullptr);
    CObject* made = nullptr;
    // When loading, this creates an object of the given class and hands it to the caller, who
    // deletes it.
    EXPECT_TRUE(px.ExchangeObjectInstance(&made, RUNTIME_CLASS(CLayoutRecord)));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CLayoutRecord)));
    delete made;
}

}  // namespace
