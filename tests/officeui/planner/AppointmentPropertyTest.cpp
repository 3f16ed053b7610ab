// Property equality, copies and their archive form.
#include "officeui/planner/DARAAppointmentProperty.h"
#include "PlannerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

// Equality needs the same kind of value as well as the same value: the text "1" and the number 1
// differ, although the getters can convert one to the other. Text is compared with case, and two
// empty properties are equal.
TEST(AppointmentProperty, EqualityTable)
{
    using P = CDARAAppointmentProperty;
    struct {
        std::shared_ptr<CDARAAppointmentBaseProperty> a, b;
        BOOL equal;
    } cases[] = {
        {std::make_shared<P>(L"abc"), std::make_shared<P>(L"abc"), TRUE},
        {std::make_shared<P>(L"abc"), std::make_shared<P>(L"ABC"), FALSE},
        {std::make_shared<P>(L"abc"), std::make_shared<P>(L"abcd"), FALSE},
        {std::make_shared<P>(L"1"), std::make_shared<P>(1), FALSE},
        {std::make_shared<P>(5), std::make_shared<P>(5), TRUE},
        {std::make_shared<P>(5), std::make_shared<P>(6), FALSE},
        {std::make_shared<P>(true), std::make_shared<P>(true), TRUE},
        {std::make_shared<P>(D(2023, 5, 1)), std::make_shared<P>(D(2023, 5, 1)), TRUE},
        {std::make_shared<P>(D(2023, 5, 1)), std::make_shared<P>(D(2023, 5, 1).m_dt), FALSE},  // date vs double
        {std::make_shared<P>(), std::make_shared<P>(), TRUE},
        {std::make_shared<P>(1), std::make_shared<CDARAAppointmentPropertyImages>(), FALSE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.equal, c.a->IsEqual(*c.b));
        // IsNotEqual must be the exact opposite in every row, so both are checked from the one
        // expected value.
        EXPECT_EQ(!c.equal, c.a->IsNotEqual(*c.b));
    }
    // The base class has no value to compare, so an object equals itself but not another one.
    CDARAAppointmentBaseProperty base1, base2;
    EXPECT_TRUE(base1.IsEqual(base1));
    EXPECT_FALSE(base1.IsEqual(base2));
}

namespace {
// The caller owns the returned list; the tests put it into a unique_ptr at once.
CList<int, int>* ListOf(std::initializer_list<int> values)
{
    auto* list = new CList<int, int>;
    for (int v : values)
        list->AddTail(v);
    return list;
}
}  // namespace

TEST(AppointmentProperty, ImagesCompareByPosition)
{
    std::unique_ptr<CList<int, int>> a(ListOf({1, 2})), b(ListOf({2, 1})), c(ListOf({1, 2, 3}));
    // The first two are built from the same list but are separate objects, so their equality rests
    // on the contents. The others differ from them in order alone or in length.
    CDARAAppointmentPropertyImages p12(*a), p12b(*a), p21(*b), p123(*c);
    EXPECT_TRUE(p12.IsEqual(p12b));
    EXPECT_FALSE(p12.IsEqual(p21));
    EXPECT_FALSE(p12.IsEqual(p123));
    CDARAAppointmentPropertyImages copy;
    copy.CopyFrom(p123);
    EXPECT_TRUE(copy.IsEqual(p123));
}

// The flag changes between success and failure along the way, which shows that a getter writes it
// in both cases. A failed conversion also gives a zero value: 0 for the number, 0.0 for the date.
TEST(AppointmentProperty, GettersConvertOrReportFailure)
{
    BOOL ok = FALSE;
    // Any number but zero counts as true, not only 1.
    EXPECT_TRUE(CDARAAppointmentProperty(2).GetBool(&ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(42, CDARAAppointmentProperty(L"42").GetInt(&ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(0, CDARAAppointmentProperty(L"not a number").GetInt(&ok));
    EXPECT_FALSE(ok);
    const COleDateTime d = CDARAAppointmentProperty(L"gibberish").GetDate(&ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(0.0, d.m_dt);
    EXPECT_EQ(CString(L"7"), CDARAAppointmentProperty(7).GetString(&ok));
    EXPECT_TRUE(ok);
}

namespace {
// Fills the list with six properties of different kinds: date, text, integer, images, bool and
// double. The list takes over each property it accepts, so none is deleted here.
void Fill(CDARAAppointmentPropertyList& list)
{
    // This list is freed when Fill returns, while the property made from it lives on.
    std::unique_ptr<CList<int, int>> images(ListOf({3, 1}));
    list.Add(0, new CDARAAppointmentProperty(D(2023, 3, 6, 10)));
    list.Add(2, new CDARAAppointmentProperty(L"Review"));
    list.Add(3, new CDARAAppointmentProperty(0x00112233));
    list.Add(6, new CDARAAppointmentPropertyImages(*images));
    list.Add(7, new CDARAAppointmentProperty(true));
    // 10/24 has no finite binary form, so a round trip that lost precision would show up in the
    // comparison.
    list.Add(101, new CDARAAppointmentProperty(10.0 / 24));
}
}  // namespace

TEST(AppointmentProperty, ListCopyCompareAndAdd)
{
    CDARAAppointmentPropertyList list, copy;
    Fill(list);
    auto* taken = new CDARAAppointmentProperty(1);
    EXPECT_FALSE(list.Add(2, taken));  // the ID is taken: the caller keeps it
    delete taken;
    copy.CopyFrom(list);
    EXPECT_EQ(6, copy.GetCount());
    EXPECT_TRUE(list.IsEqual(copy));
    EXPECT_NE(list.Get(2), copy.Get(2));  // deep copies
    // With ID 3 gone the lists differ in count. Adding it back with a value one higher makes the
    // IDs match again, so the second comparison can fail only on the value.
    ASSERT_TRUE(copy.Remove(3));
    EXPECT_FALSE(list.IsEqual(copy));
    copy.Add(3, new CDARAAppointmentProperty(0x00112234));
    EXPECT_FALSE(list.IsEqual(copy));
}

// The loaded list is compared as a whole, then the date is read back separately to see that its
// status is valid too.
TEST(AppointmentProperty, ListArchiveRoundTrip)
{
    CDARAAppointmentPropertyList list;
    Fill(list);
    const std::vector<BYTE> bytes = StoreObject(&list);
    std::unique_ptr<CObject> read(LoadObject(bytes, RUNTIME_CLASS(CDARAAppointmentPropertyList)));
    ASSERT_TRUE(read);
    auto* loaded = DYNAMIC_DOWNCAST(CDARAAppointmentPropertyList, read.get());
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(list.IsEqual(*loaded));
    BOOL ok = FALSE;
    const COleDateTime start = loaded->GetValue(0)->GetDate(&ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(COleDateTime::valid, start.GetStatus());
    EXPECT_EQ(D(2023, 3, 6, 10), start);

    // Every shortened archive is refused cleanly.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        std::vector<BYTE> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        std::unique_ptr<CObject> none(LoadObject(part, RUNTIME_CLASS(CDARAAppointmentPropertyList)));
        EXPECT_FALSE(none) << cut;
    }
}

// The body is the 16-bit variant type followed by the value. Text stores its length in bytes, so
// "ab" gives 4, then the two characters with no terminating zero. The number -2 is stored as its
// 32-bit two's complement, 0xFFFFFFFE.
TEST(AppointmentProperty, ValueArchiveForm)
{
    CDARAAppointmentProperty text(L"ab");
    EXPECT_EQ((Bytes().u16(VT_BSTR).u32(4).u16(L'a').u16(L'b').v), StoreBody(text));
    CDARAAppointmentProperty number(-2);
    EXPECT_EQ((Bytes().u16(VT_I4).u32(0xFFFFFFFE).v), StoreBody(number));
}
