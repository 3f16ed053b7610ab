/*
 * Exercises the pointer and integer arrays, the serial numbers of MailObject and the free
 * text-search functions. The array tests watch size, capacity and returned pointers, and settle
 * who deletes an item by counting destructor calls through Tracked. Arrays that hold stack objects
 * are emptied with removeAllNoDelete before they go out of scope, so that the array gives those
 * objects up without deleting them. The search tests are mostly small tables of edge cases.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/ExtPtrArray.h"
#include "core/StringBuffer.h"
#include "core/TextSearch.h"

namespace {
// Counts destructions so ownership rules can be checked.
struct Tracked : MailObject {
    // The counter belongs to the test and must outlive the object, because the destructor writes
    // through this pointer.
    explicit Tracked(int* deaths) : m_deaths(deaths) {}
    ~Tracked() override { ++*m_deaths; }
    int* m_deaths;
};
}  // namespace

TEST(MailObject, SerialNumbersGrowInConstructionOrder) {
    MailObject a, b, c;
    // Declarators in one statement are constructed left to right, so the numbers are consecutive
    // as long as no other MailObject is made in between.
    EXPECT_EQ(b.getSerial(), a.getSerial() + 1);
    EXPECT_EQ(c.getSerial(), b.getSerial() + 1);
}

TEST(ExtPtrArray, DefaultArrayAllocatesOnFirstAppendAndDoublesItsStep) {
    ExtPtrArray a;
    EXPECT_EQ(a.getCapacity(), 0);
    int deaths = 0;
    Tracked items[6] = {Tracked(&deaths), Tracked(&deaths), Tracked(&deaths),
                        Tracked(&deaths), Tracked(&deaths), Tracked(&deaths)};
    ASSERT_TRUE(a.appendPtr(&items[0]));
    EXPECT_EQ(a.getCapacity(), 5);
    for (int i = 1; i < 6; ++i) ASSERT_TRUE(a.appendPtr(&items[i]));
    // Five slots come with the first append; the sixth item finds them full and takes the capacity
    // from 5 to 10.
    EXPECT_EQ(a.getCapacity(), 10);
    EXPECT_EQ(a.getGrowthStep(), 10);
    EXPECT_EQ(a.getSize(), 6);
    EXPECT_EQ(a.elementAt(5), &items[5]);
    EXPECT_EQ(a.lastElement(), &items[5]);
    a.removeAllNoDelete();
}

TEST(ExtPtrArray, IndexingEdgesGiveNull) {
    ExtPtrArray a;
    EXPECT_EQ(a.elementAt(0), nullptr);
    EXPECT_EQ(a.lastElement(), nullptr);
    EXPECT_EQ(a.removeAt(0), nullptr);
    EXPECT_EQ(a.removeLast(), nullptr);
    MailObject x;
    a.appendPtr(&x);
    EXPECT_EQ(a.elementAt(-1), nullptr);
    EXPECT_EQ(a.elementAt(1), nullptr);
    a.removeAllNoDelete();
}

TEST(ExtPtrArray, InsertClampsTheIndex) {
    MailObject a, b, c;
    ExtPtrArray arr;
    arr.appendPtr(&a);
    arr.insertAt(-3, &b);  // front
    arr.insertAt(99, &c);  // end
    ASSERT_EQ(arr.getSize(), 3);
    EXPECT_EQ(arr.elementAt(0), &b);
    EXPECT_EQ(arr.elementAt(1), &a);
    EXPECT_EQ(arr.elementAt(2), &c);
    arr.removeAllNoDelete();
}

TEST(ExtPtrArray, SetAtPadsWithNullsAndRemoveAtShiftsDown) {
    MailObject a, b, c;
    ExtPtrArray arr;
    // Setting index 4 of an empty array makes its size 5, with slots 0 to 3 filled with null.
    arr.setAt(4, &a);
    ASSERT_EQ(arr.getSize(), 5);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(arr.elementAt(i), nullptr);
    EXPECT_EQ(arr.elementAt(4), &a);
    arr.removeAllNoDelete();

    arr.appendPtr(&a);
    arr.appendPtr(&b);
    arr.appendPtr(&c);
    EXPECT_EQ(arr.removeAt(0), &a);
    EXPECT_EQ(arr.elementAt(0), &b);
    EXPECT_EQ(arr.removeAt(1), &c);  // last index only shrinks
    EXPECT_EQ(arr.getSize(), 1);
    arr.removeAllNoDelete();
}

TEST(ExtPtrArray, OwnershipRules) {
    int deaths = 0;
    {
        ExtPtrArray notOwning;
        Tracked* t = new Tracked(&deaths);
        notOwning.appendPtr(t);
        notOwning.removeAllNoDelete();  // items survive
        EXPECT_EQ(deaths, 0);
        delete t;
    }
    // The one death so far comes from the explicit delete, not from the array.
    EXPECT_EQ(deaths, 1);
    {
        ExtPtrArray arr;
        arr.appendPtr(new Tracked(&deaths));
        arr.appendPtr(nullptr);
        arr.appendPtr(new Tracked(&deaths));
        int capacity = arr.getCapacity();
        arr.removeAllObjects();  // skips the null slot
        // One earlier death plus the two real items makes 3; the slots themselves stay allocated
        // for reuse.
        EXPECT_EQ(deaths, 3);
        EXPECT_EQ(arr.getSize(), 0);
        EXPECT_EQ(arr.getCapacity(), capacity);
    }
    {
        ExtPtrArray owning;
        owning.setOwnsObjects(true);
        owning.appendPtr(new Tracked(&deaths));
        owning.appendPtr(new Tracked(&deaths));
    }
    // The owning array deletes its two items as it goes out of scope, which takes the count from 3
    // to 5.
    EXPECT_EQ(deaths, 5);
}

TEST(ExtIntArray, GrowsRemovesAndGuardsIndexes) {
    ExtIntArray a(0, 1);
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(a.append(i * 3));
    EXPECT_EQ(a.getSize(), 100);
    EXPECT_EQ(a.elementAt(99), 297);
    // An index out of range reads as 0, the same value as the real element 0 here, so a caller has
    // to check the size to tell them apart.
    EXPECT_EQ(a.elementAt(-1), 0);
    EXPECT_EQ(a.elementAt(100), 0);
    a.removeAt(0);
    // There is no element 500, so this call changes nothing and the size drops by one in total,
    // from 100 to 99.
    a.removeAt(500);
    EXPECT_EQ(a.getSize(), 99);
    EXPECT_EQ(a.elementAt(0), 3);
}

TEST(TextSearch, Stristr) {
    const char* h = "Content-Type";
    EXPECT_EQ(stristr(h, "content-TYPE"), h);
    // "Content-" is 8 characters long, so the match starts at offset 8.
    EXPECT_EQ(stristr(h, "TYPE"), h + 8);
    EXPECT_EQ(stristr(h, ""), nullptr);
    EXPECT_EQ(stristr("", "a"), nullptr);
    EXPECT_EQ(stristr(nullptr, "a"), nullptr);
    EXPECT_EQ(stristr("\xE9t\xE9", "\xC9"), nullptr);  // bytes above 0x7F are not folded
}

TEST(TextSearch, FindSubstringInRange) {
    const char text[] = "abcdef";
    EXPECT_EQ(findSubstringInRange(text, 6, "cd"), text + 2);
    EXPECT_EQ(findSubstringInRange(text, 3, "cd"), nullptr);  // starts inside, ends outside
    // An empty needle matches at the start here, whereas stristr returns null for one.
    EXPECT_EQ(findSubstringInRange(text, 6, ""), text);
    EXPECT_EQ(findSubstringInRange(text, 0, "a"), nullptr);
    // With no terminating zero, the search has to stop at the given length.
    const char noTerminator[3] = {'x', 'y', 'z'};
    EXPECT_EQ(findSubstringInRange(noTerminator, 3, "yz"), noTerminator + 1);
}

TEST(TextSearch, WildcardMatchTable) {
    // "abcbc" against "a*bc" needs a retry: matching the first "bc" leaves text over, so the star
    // must widen to take in "bc" and let the second one match. The "a?c" rows show that ? is an
    // ordinary character, not a wildcard.
    struct Case {
        const char* text;
        const char* pattern;
        bool caseSensitive;
        bool expected;
    } cases[] = {
        {"report.txt", "*.TXT", false, true}, {"report.txt", "*.TXT", true, false}, {"", "**", true, true},
        {"", "", true, true},                 {"a", "", true, false},               {"abcbc", "a*bc", true, true},
        {"a?c", "a?c", true, true},           {"abc", "a?c", true, false},          {"abXcd", "ab*cd*", true, true},
        {"abcd", "ab*cd*x", true, false},     {"abc", "abc", true, true},           {"abc", "ab", true, false},
        {"xabc", "a*", true, false},          {"ab", "a*bc", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wildcardMatch(c.text, c.pattern, c.caseSensitive), c.expected) << c.text << " ~ " << c.pattern;
    EXPECT_FALSE(wildcardMatch(nullptr, "*", true));
    EXPECT_FALSE(wildcardMatch("a", nullptr, true));
}

TEST(TextSearch, IntToStaticString) {
    // The smallest int has no positive counterpart in int, so a conversion that simply negates the
    // value would overflow.
    EXPECT_STREQ(intToStaticString(-2147483647 - 1), "-2147483648");
    EXPECT_STREQ(intToStaticString(42), "42");
}
