// Collections: growth, iteration (also after removal), hashing order and
// the archive forms of the classic collections.
#include "ArchiveBytes.h"
#include "classlib/Afx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Calls Serialize directly instead of writing the object through the archive, so no class
// information precedes the contents.
Bytes StoreObject(CObject& object)
{
    return StoreBytes([&](CArchive& ar) { object.Serialize(ar); });
}

// The bytes do not name their type, so the object must already exist and be of the type that was
// stored.
void LoadObject(CObject& object, const Bytes& bytes)
{
    LoadBytes(bytes, [&](CArchive& ar) { object.Serialize(ar); });
}

template <class ARRAY>
struct Capacity : ARRAY {
    // Deriving gives access to the array's inner capacity. The this-> is required because the base
    // depends on the template parameter.
    INT_PTR MaxSize() const { return this->m_nMaxSize; }
};

TEST(CArrayGrowth, StepIsAnEighthOfTheSizeBetween4And1024)
{
    Capacity<CDWordArray> array;
    std::vector<INT_PTR> capacities;
    for (DWORD i = 0; i < 10; ++i) {
        array.Add(i);
        capacities.push_back(array.MaxSize());
    }
    // The first Add allocates exactly one element. After that an eighth of the size is below 4, so
    // the minimum of 4 applies: 1, 5, 9, 13.
    EXPECT_EQ((std::vector<INT_PTR>{ 1, 5, 5, 5, 5, 9, 9, 9, 9, 13 }), capacities);

    Capacity<CArray<int, int>> big;
    // SetSize allocates exactly 100, so the next Add has to grow and shows the step.
    big.SetSize(100);
    big.Add(1);  // 100 / 8 = 12
    EXPECT_EQ(112, big.MaxSize());
    big.SetSize(20000);
    // An eighth of 20000 would be 2500.
    big.Add(1);  // capped at 1024
    EXPECT_EQ(20000 + 1024, big.MaxSize());

    Capacity<CArray<int, int>> stepped;
    // An explicit step replaces the computed one. One element allocates 50, and the 51st, added in
    // the loop, takes the capacity to 100.
    stepped.SetSize(0, 50);
    stepped.Add(1);
    EXPECT_EQ(50, stepped.MaxSize());
    for (int i = 0; i < 50; ++i)
        stepped.Add(i);
    EXPECT_EQ(100, stepped.MaxSize());
}

TEST(CArrayEdits, InsertRemoveAndGrowKeepTheElements)
{
    CStringArray array;
    array.Add(L"a");
    array.Add(L"d");
    array.InsertAt(1, L"b");
    // The array is now a, b, c, c, d. Setting index 7 leaves 5 and 6 empty, and removing index 3
    // drops the second c, leaving seven elements.
    array.InsertAt(2, CString(L"c"), 2);
    array.SetAtGrow(7, L"h");
    array.RemoveAt(3);
    std::vector<std::wstring> seen;
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        seen.push_back(array[i].GetString());
    EXPECT_EQ((std::vector<std::wstring>{ L"a", L"b", L"c", L"d", L"", L"", L"h" }), seen);
    // Adding an element of the array itself while it grows.
    array.Add(array[0]);
    EXPECT_EQ(CString(L"a"), array[array.GetUpperBound()]);

    bool threw = false;
    try {
        array.GetAt(100);
    } catch (CInvalidArgException* e) {
        // Class library exceptions are caught by pointer and released through Delete, which also
        // copes with ones that were not allocated on the heap.
        e->Delete();
        threw = true;
    }
    EXPECT_TRUE(threw);
}

TEST(CListBehaviour, IterationSurvivesRemovalOfOtherNodes)
{
    CList<int, int> list(3);  // small blocks: several are used
    for (int i = 1; i <= 8; ++i)
        list.AddTail(i);
    // Remove the even ones while walking.
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // GetNext moves pos on before the node is removed. Removing first would leave pos in a
        // node that is gone.
        POSITION current = pos;
        int value = list.GetNext(pos);
        if (value % 2 == 0)
            list.RemoveAt(current);
    }
    list.InsertBefore(list.GetHeadPosition(), 0);
    // The original 6 was removed with the even numbers, so this one is new and follows the node
    // found for 5.
    list.InsertAfter(list.Find(5), 6);
    list.AddHead(-1);
    std::vector<int> forward;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        forward.push_back(list.GetNext(pos));
    EXPECT_EQ((std::vector<int>{ -1, 0, 1, 3, 5, 6, 7 }), forward);
    std::vector<int> backward;
    for (POSITION pos = list.GetTailPosition(); pos;)
        backward.push_back(list.GetPrev(pos));
    // Walking backward checks the previous links, which a forward walk would not show to be
    // broken.
    EXPECT_EQ((std::vector<int>{ 7, 6, 5, 3, 1, 0, -1 }), backward);
    EXPECT_EQ(7, list.GetCount());
    EXPECT_EQ(3, list.GetAt(list.FindIndex(3)));
    // Seven nodes have indexes 0 to 6, so 7 is the first that yields null.
    EXPECT_EQ(nullptr, list.FindIndex(7));
    EXPECT_EQ(nullptr, list.Find(2));
    EXPECT_EQ(-1, list.RemoveHead());
    EXPECT_EQ(7, list.RemoveTail());
    while (!list.IsEmpty())
        list.RemoveHead();
    bool threw = false;
    try {
        list.RemoveHead();
    } catch (CInvalidArgException* e) {
        e->Delete();
        threw = true;
    }
    EXPECT_TRUE(threw);
    list.AddTail(42);  // usable again after emptying
    EXPECT_EQ(42, list.GetHead());
}

template <class MAP, class KEY, class VALUE>
std::vector<KEY> KeysInOrder(const MAP& map)
{
    std::vector<KEY> keys;
    KEY key;
    VALUE value;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        // Fills in the pair at pos and then advances, setting pos to null after the last pair,
        // which ends the loop.
        map.GetNextAssoc(pos, key, value);
        keys.push_back(key);
    }
    return keys;
}

TEST(CMapHashing, IteratesByBucketNewestFirst)
{
    // key >> 4 into 17 buckets: 0x000 and 0x110 share bucket 0.
    CMap<UINT, UINT, int, int> map;
    map[0x000] = 1;
    map[0x010] = 2;
    map[0x110] = 3;
    map[0x020] = 4;
    EXPECT_EQ(17u, map.GetHashTableSize());
    // 0x110 >> 4 is 17, and 17 % 17 is 0. It was added after 0x000 and so stands before it in the
    // bucket.
    EXPECT_EQ((std::vector<UINT>{ 0x110, 0x000, 0x010, 0x020 }), (KeysInOrder<decltype(map), UINT, int>(map)));
    int value = 0;
    EXPECT_TRUE(map.Lookup(0x110, value));
    EXPECT_EQ(3, value);
    // 0x111 falls into the same bucket as 0x110, so this fails only because the keys themselves
    // are compared.
    EXPECT_FALSE(map.Lookup(0x111, value));

    // Iteration after removal goes on from the next pair.
    EXPECT_TRUE(map.RemoveKey(0x000));
    EXPECT_FALSE(map.RemoveKey(0x000));
    EXPECT_EQ((std::vector<UINT>{ 0x110, 0x010, 0x020 }), (KeysInOrder<decltype(map), UINT, int>(map)));

    CMap<UINT, UINT, int, int> wide;
    // The table size is chosen before the first insertion, while there are no pairs to
    // redistribute. With 31 buckets the two keys that collided above are separated.
    wide.InitHashTable(31);
    wide[0x000] = 1;
    wide[0x110] = 3;  // bucket 17 of 31
    wide[0x010] = 2;
    EXPECT_EQ((std::vector<UINT>{ 0x000, 0x010, 0x110 }), (KeysInOrder<decltype(wide), UINT, int>(wide)));
}

TEST(CMapHashing, StringKeysHashByTheirCharacters)
{
    // hash = hash * 33 + ch: "a" 97 % 17 = 12, "b" = 13, "ab" = 3299 % 17 = 1.
    CMapStringToString map;
    map.SetAt(L"b", L"2");
    map.SetAt(L"a", L"1");
    map.SetAt(L"ab", L"12");
    // "ab" is 97 * 33 + 98 = 3299. The buckets 1, 12 and 13 give the order, not the insertion
    // order b, a, ab.
    EXPECT_EQ((std::vector<CString>{ L"ab", L"a", L"b" }), (KeysInOrder<CMapStringToString, CString, CString>(map)));
    CString value;
    EXPECT_TRUE(map.Lookup(L"ab", value));
    EXPECT_EQ(CString(L"12"), value);
    // "AB" hashes to 65 * 33 + 66 = 2211, and 2211 % 17 is 1, the bucket of "ab". Only the
    // case-sensitive comparison tells them apart.
    EXPECT_FALSE(map.Lookup(L"AB", value));
}

TEST(CMapHashing, PointerKeysHashByAddress)
{
    CMapPtrToPtr map;
    int a, b;
    map[&a] = &b;
    map[&b] = &a;
    void* found = nullptr;
    EXPECT_TRUE(map.Lookup(&a, found));
    EXPECT_EQ(&b, found);
    // The typed wrapper adds the casts over a map of void pointers, so Lookup can fill an int*
    // directly.
    CTypedPtrMap<CMapWordToPtr, WORD, int*> typed;
    typed[7] = &a;
    int* typedFound = nullptr;
    EXPECT_TRUE(typed.Lookup(7, typedFound));
    EXPECT_EQ(&a, typedFound);
}

struct FormCase {
    const char* name;
    // Borrowed: it points at a local collection of the test that uses the case.
    CObject* collection;
    Bytes expected;
};

TEST(CollectionArchives, ClassicCollectionsHaveTheirByteForms)
{
    CStringList strings;
    strings.AddTail(L"x");
    strings.AddTail(L"yz");
    CDWordArray dwords;
    dwords.Add(0x01020304);
    dwords.Add(5);
    CWordArray words;
    words.Add(0xABCD);
    CByteArray bytes;
    bytes.Add(9);
    bytes.Add(8);
    CStringArray array;
    array.Add(L"q");
    CMapStringToString map;
    map[L"k"] = L"v";
    CMap<int, int, int, int> ints;
    ints[0x20] = 7;
    ints[0x10] = 6;
    // Each form starts with a 16-bit count, low byte first, followed by the elements. A string is
    // FF FE FF, its length in characters, then two bytes per character, so "yz" has length 2 and
    // four bytes of text.
    const FormCase cases[] = {
        { "CStringList", &strings, { 2, 0, 0xFF, 0xFE, 0xFF, 1, 'x', 0, 0xFF, 0xFE, 0xFF, 2, 'y', 0, 'z', 0 } },
        { "CDWordArray", &dwords, { 2, 0, 4, 3, 2, 1, 5, 0, 0, 0 } },
        { "CWordArray", &words, { 1, 0, 0xCD, 0xAB } },
        { "CByteArray", &bytes, { 2, 0, 9, 8 } },
        { "CStringArray", &array, { 1, 0, 0xFF, 0xFE, 0xFF, 1, 'q', 0 } },
        { "CMapStringToString", &map, { 1, 0, 0xFF, 0xFE, 0xFF, 1, 'k', 0, 0xFF, 0xFE, 0xFF, 1, 'v', 0 } },
        // Pairs in iteration order: bucket 1 (0x10) before bucket 2 (0x20).
        { "CMap<int,int>", &ints, { 2, 0, 0x10, 0, 0, 0, 6, 0, 0, 0, 0x20, 0, 0, 0, 7, 0, 0, 0 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, StoreObject(*c.collection)) << c.name;
}

TEST(CollectionArchives, LoadBackWhatWasStored)
{
    CStringList strings;
    strings.AddTail(L"one");
    strings.AddTail(L"two");
    CStringList loadedStrings;
    LoadObject(loadedStrings, StoreObject(strings));
    ASSERT_EQ(2, loadedStrings.GetCount());
    EXPECT_EQ(CString(L"one"), loadedStrings.GetHead());
    EXPECT_EQ(CString(L"two"), loadedStrings.GetTail());

    CMap<int, int, int, int> ints;
    // The keys run from 0 to 117, which key >> 4 puts into buckets 0 to 7 only. Each of them holds
    // several pairs, so chains are reloaded too.
    for (int i = 0; i < 40; ++i)
        ints[i * 3] = i;
    CMap<int, int, int, int> loadedInts;
    LoadObject(loadedInts, StoreObject(ints));
    ASSERT_EQ(40, loadedInts.GetCount());
    for (int i = 0; i < 40; ++i) {
        int value = -1;
        EXPECT_TRUE(loadedInts.Lookup(i * 3, value));
        EXPECT_EQ(i, value);
    }

    CArray<int, int> values;
    for (int i = 0; i < 5000; ++i)
        values.Add(i * 7);
    CArray<int, int> loadedValues;
    LoadObject(loadedValues, StoreObject(values));
    ASSERT_EQ(5000, loadedValues.GetSize());
    EXPECT_EQ(4999 * 7, loadedValues[4999]);
}

TEST(CollectionArchives, ObjectListsKeepSharedObjectsShared)
{
    CObList list;
    CStringArray shared;
    shared.Add(L"s");
    list.AddTail(&shared);
    // The same object twice and a null: the archive must write the object once and refer back to
    // it the second time, or loading would create two.
    list.AddTail(&shared);
    list.AddTail(static_cast<CObject*>(nullptr));
    CObList loaded;
    LoadObject(loaded, StoreObject(list));
    ASSERT_EQ(3, loaded.GetCount());
    POSITION pos = loaded.GetHeadPosition();
    CObject* first = loaded.GetNext(pos);
    CObject* second = loaded.GetNext(pos);
    EXPECT_EQ(nullptr, loaded.GetNext(pos));
    EXPECT_EQ(first, second);
    ASSERT_TRUE(first->IsKindOf(RUNTIME_CLASS(CStringArray)));
    EXPECT_EQ(CString(L"s"), static_cast<CStringArray*>(first)->GetAt(0));
    // The list does not delete its elements. Both entries are the same object, so it is deleted
    // exactly once.
    delete first;
}

TEST(MemFiles, GrowInStepsAndWorkInCallersBuffers)
{
    CMemFile file;  // steps of 1024
    BYTE block[1500] = {};
    file.Write(block, 10);
    EXPECT_EQ(1024u, file.GetBufferSize());
    file.Write(block, 1500);
    // 1510 bytes need a second step, while the length still counts only the bytes written.
    EXPECT_EQ(2048u, file.GetBufferSize());
    EXPECT_EQ(1510u, file.GetLength());
    file.Seek(2000, CFile::begin);
    // Seeking past the end does not lengthen the file, but the write does, to 2000 + 1. The gap
    // covers offsets 1510 to 1999, and 1700 below is inside it.
    file.Write("z", 1);  // leaves zeros in the gap
    EXPECT_EQ(2001u, file.GetLength());
    // Starts nonzero, so a read that delivers nothing cannot pass for a zero.
    BYTE gap = 0xFF;
    file.Seek(1700, CFile::begin);
    file.Read(&gap, 1);
    EXPECT_EQ(0, gap);
    BYTE* owned = file.Detach();
    EXPECT_EQ(0u, file.GetLength());
    // Detach gives the buffer to the caller, who must release it with free.
    free(owned);

    BYTE fixed[4] = { 1, 2, 3, 4 };
    CMemFile attached(fixed, sizeof(fixed));
    EXPECT_EQ(4u, attached.GetLength());
    BYTE read[4] = {};
    // Asks for more than there is and gets the 4 bytes left, so the 4-byte target is not overrun.
    EXPECT_EQ(4u, attached.Read(read, 8));
    EXPECT_EQ(3, read[2]);
    attached.SeekToBegin();
    attached.Write("\x09", 1);
    // The write went straight into the caller's array, with no copy in between.
    EXPECT_EQ(9, fixed[0]);
    attached.SeekToEnd();
    bool threw = false;
    try {
        attached.Write("x", 1);  // a fixed buffer does not grow
    } catch (CMemoryException* e) {
        e->Delete();
        threw = true;
    }
    EXPECT_TRUE(threw);
}

TEST(MemFiles, SharedFilesHandOverTheirGlobalBlock)
{
    CSharedFile file(GMEM_MOVEABLE | GMEM_ZEROINIT, 4096);
    file.Write("abc", 3);
    HGLOBAL memory = file.Detach();
    ASSERT_NE(nullptr, memory);
    // The block has the size of a whole step, not of the 3 bytes written.
    EXPECT_EQ(4096u, GlobalSize(memory));
    auto* data = static_cast<const char*>(GlobalLock(memory));
    // Comparing 4 bytes also checks the zero after the text, which comes from GMEM_ZEROINIT. A
    // moveable block has to be locked to get at its address.
    EXPECT_EQ(0, memcmp(data, "abc\0", 4));
    GlobalUnlock(memory);

    CSharedFile reader;
    reader.SetHandle(memory);
    char back[3] = {};
    EXPECT_EQ(3u, reader.Read(back, 3));
    EXPECT_EQ(0, memcmp(back, "abc", 3));
}

}  // namespace
