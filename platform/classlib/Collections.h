// Collection templates: CArray (a growing array), CList (a doubly linked
// list whose nodes are allocated in blocks) and CMap (a hash table of
// key/value pairs in blocks), with the helpers a type may specialise:
// CompareElements, HashKey and SerializeElements.
//
// Behaviour that stored data and callers rely on: an array grows by a
// step of a eighth of its size, clamped to 4..1024, unless told otherwise;
// a map hashes a key by its value shifted right by 4 (strings by their
// characters) into 17 buckets unless InitHashTable says otherwise, and
// iterates bucket by bucket, newest first within a bucket.
#pragma once

#include "classlib/Archive.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

struct __POSITION {};
typedef __POSITION* POSITION;
// Tells a map's iteration to begin with the first filled bucket. It differs from null, which means
// the end.
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(-1))

// The two types may differ, so a stored key can be compared with a lookup argument of another type
// as long as == accepts the pair.
template <class TYPE, class ARG_TYPE>
BOOL CompareElements(const TYPE* element1, const ARG_TYPE* element2)
{
    return *element1 == *element2;
}

// The bits of a key: its value, or its address for pointers and handles.
template <class T>
DWORD_PTR GwKeyBits(T* key)
{
    return reinterpret_cast<DWORD_PTR>(key);
}
// Pointers take the overload above, the more specialised one. Signed keys are sign-extended, so -1
// becomes all ones.
template <class T>
DWORD_PTR GwKeyBits(T key)
{
    return static_cast<DWORD_PTR>(key);
}

// Neighbouring integers share a hash, because the low four bits are dropped: 0 to 15 give 0, 16 to
// 31 give 1. Key 300 gives 18, which is bucket 1 of 17.
template <class ARG_KEY>
UINT HashKey(ARG_KEY key)
{
    return static_cast<UINT>(GwKeyBits(key) >> 4);
}

// Declared here so that code using the header doesn't instantiate the general template, which
// would hash an LPCWSTR by its address and put equal strings into different buckets.
template <>
UINT HashKey<LPCWSTR>(LPCWSTR key);
template <>
UINT HashKey<const CString&>(const CString& key);
template <>
UINT HashKey<CString>(CString key);

// Elements as raw bytes; types with their own archive form specialise this.
template <class TYPE>
void SerializeElements(CArchive& ar, TYPE* elements, INT_PTR count)
{
    // For a type that owns memory, the raw bytes would store its pointers and not what they point
    // to.
    static_assert(std::is_trivially_copyable<TYPE>::value, "give this type its own SerializeElements");
    // In pieces that fit a UINT byte count.
    const INT_PTR piece = static_cast<INT_PTR>(0x10000000 / sizeof(TYPE));
    // With elements of 24 bytes a piece is 11184810 of them, or 268435440 bytes. A count of 0
    // writes or reads nothing.
    for (INT_PTR done = 0; done < count; done += piece) {
        UINT bytes = static_cast<UINT>(std::min(piece, count - done) * static_cast<INT_PTR>(sizeof(TYPE)));
        if (ar.IsStoring())
            ar.Write(elements + done, bytes);
        else if (ar.Read(elements + done, bytes) != bytes)
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    }
}

template <>
void SerializeElements<CString>(CArchive& ar, CString* elements, INT_PTR count);
template <>
void SerializeElements<CObject*>(CArchive& ar, CObject** elements, INT_PTR count);

// Blocks of nodes, freed together.
class CPlex {
public:
    // Puts the new block in front of head. The nodes are raw memory that the caller must
    // construct; on failure it throws and head keeps its value.
    static CPlex* Create(CPlex*& head, size_t count, size_t elementSize);
    void* data() { return this + 1; }
    // Frees this block and the ones after it without running destructors, so the elements must be
    // destroyed first.
    void FreeDataChain();
    CPlex* pNext;
#ifndef _WIN64
    DWORD m_padding;  // keeps the nodes 8-byte aligned
#endif
};

// --- CArray ---------------------------------------------------------------------

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() = default;
    ~CArray() override { RemoveAll(); }
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;

    INT_PTR GetSize() const { return m_nSize; }
    INT_PTR GetCount() const { return m_nSize; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    INT_PTR GetUpperBound() const { return m_nSize - 1; }

    // Sets the size; growBy (when not -1) becomes the step of later growth
    // (0: by the size).
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1);
    void FreeExtra();
    void RemoveAll() { SetSize(0, -1); }

    const TYPE& GetAt(INT_PTR index) const { return m_pData[Checked(index)]; }
    TYPE& GetAt(INT_PTR index) { return m_pData[Checked(index)]; }
    void SetAt(INT_PTR index, ARG_TYPE element) { m_pData[Checked(index)] = element; }
    TYPE& ElementAt(INT_PTR index) { return m_pData[Checked(index)]; }
    const TYPE& ElementAt(INT_PTR index) const { return m_pData[Checked(index)]; }
    // Good until the next call that resizes the array, which may move the block. Null before the
    // first growth and after RemoveAll.
    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }
    const TYPE& operator[](INT_PTR index) const { return GetAt(index); }
    TYPE& operator[](INT_PTR index) { return ElementAt(index); }

    void SetAtGrow(INT_PTR index, ARG_TYPE element);
    INT_PTR Add(ARG_TYPE element)
    {
        INT_PTR index = m_nSize;
        SetAtGrow(index, element);
        return index;
    }
    INT_PTR Append(const CArray& source);
    void Copy(const CArray& source);
    void InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count = 1);
    void InsertAt(INT_PTR startIndex, const CArray* source);
    void RemoveAt(INT_PTR index, INT_PTR count = 1);

    void Serialize(CArchive& ar) override;

protected:
    // Keeps element access within 0 to m_nSize - 1; the slots beyond hold no constructed objects
    // even when capacity is left.
    INT_PTR Checked(INT_PTR index) const
    {
        if (index < 0 || index >= m_nSize)
            AfxThrowInvalidArgException();
        return index;
    }
    // The array's step of growth for its present size: the step it was
    // given, or an eighth of its size, at least 4 and at most 1024.
    INT_PTR GrowStep() const
    {
        if (m_nGrowBy > 0)
            return m_nGrowBy;
        // Size 10 gives 4, size 100 gives 12, and size 10000 gives 1250, cut to 1024.
        return std::min<INT_PTR>(1024, std::max<INT_PTR>(4, m_nSize / 8));
    }

    // Slots 0 to m_nSize - 1 hold constructed elements; those from there up to m_nMaxSize are raw
    // memory. Code that changes m_nSize must construct or destroy the elements in between.
    TYPE* m_pData = nullptr;
    INT_PTR m_nSize = 0;
    INT_PTR m_nMaxSize = 0;
    INT_PTR m_nGrowBy = 0;  // 0: by the size

private:
    // Moves the elements into a block of newMax slots. newMax must be at least m_nSize, which is
    // not checked here.
    void Reallocate(INT_PTR newMax);
};


template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Reallocate(INT_PTR newMax)
{
    // Checked before the multiplication, so the byte count can't wrap round to a small block.
    if (newMax < 0 || static_cast<size_t>(newMax) > static_cast<size_t>(-1) / sizeof(TYPE) / 2)
        AfxThrowMemoryException();
    size_t bytes = static_cast<size_t>(newMax) * sizeof(TYPE);
    if constexpr (std::is_trivially_copyable<TYPE>::value) {
        // Plain values move with the block (often without a copy).
        TYPE* data = newMax ? static_cast<TYPE*>(std::realloc(m_pData, bytes)) : nullptr;
        // A failed realloc leaves the old block alone, so the array is still whole when the
        // exception is thrown.
        if (newMax && !data)
            AfxThrowMemoryException();
        if (!newMax)
            std::free(m_pData);
        m_pData = data;
    } else {
        TYPE* data = newMax ? static_cast<TYPE*>(std::malloc(bytes)) : nullptr;
        if (newMax && !data)
            AfxThrowMemoryException();
        for (INT_PTR i = 0; i < m_nSize; ++i) {
            // The target slot is raw memory, so the element is constructed there, not assigned.
            // The moved-from element still needs its destructor before the old block is freed.
            new (&data[i]) TYPE(std::move(m_pData[i]));
            m_pData[i].~TYPE();
        }
        std::free(m_pData);
        m_pData = data;
    }
    m_nMaxSize = newMax;
}

// Growing constructs new elements, shrinking destroys the surplus but keeps the block, and a size
// of 0 gives the block back. A throw from Reallocate leaves elements and size as they were.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(INT_PTR newSize, INT_PTR growBy)
{
    if (newSize < 0)
        AfxThrowInvalidArgException();
    // A negative growBy keeps the present step. The step also survives RemoveAll, which passes -1.
    if (growBy >= 0)
        m_nGrowBy = growBy;
    if (newSize == 0) {
        for (INT_PTR i = 0; i < m_nSize; ++i)
            m_pData[i].~TYPE();
        std::free(m_pData);
        m_pData = nullptr;
        m_nSize = m_nMaxSize = 0;
        return;
    }
    if (newSize > m_nMaxSize) {
        // The first block holds just newSize elements unless the given step is larger. Adding one
        // element at a time to a default array takes the capacity through 1, then max(2, 1 + 4) =
        // 5, then max(6, 5 + 4) = 9.
        INT_PTR newMax = m_pData ? std::max(newSize, m_nMaxSize + GrowStep()) : std::max(newSize, m_nGrowBy);
        Reallocate(newMax);
    }
    // TYPE() makes numbers 0 and pointers null. Of this loop and the next at most one runs,
    // depending on whether the array grows or shrinks.
    for (INT_PTR i = m_nSize; i < newSize; ++i)
        new (&m_pData[i]) TYPE();
    for (INT_PTR i = newSize; i < m_nSize; ++i)
        m_pData[i].~TYPE();
    m_nSize = newSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::FreeExtra()
{
    // Cuts the capacity down to the size; for an empty array that still has a block, Reallocate(0)
    // frees it.
    if (m_nSize != m_nMaxSize)
        Reallocate(m_nSize);
}

// An index past the end grows the array. Setting index 7 in an array of 3 also creates elements 3
// to 6 as TYPE().
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(INT_PTR index, ARG_TYPE element)
{
    if (index < 0)
        AfxThrowInvalidArgException();
    if (index >= m_nSize) {
        TYPE copy(element);  // the element may live in this array
        SetSize(index + 1, -1);
        m_pData[index] = std::move(copy);
        return;
    }
    m_pData[index] = element;
}

// Returns the index at which the appended elements begin, which is the old size.
template <class TYPE, class ARG_TYPE>
INT_PTR CArray<TYPE, ARG_TYPE>::Append(const CArray& source)
{
    INT_PTR oldSize = m_nSize;
    INT_PTR count = source.m_nSize;
    if (this == &source)
        AfxThrowInvalidArgException();
    SetSize(m_nSize + count, -1);
    for (INT_PTR i = 0; i < count; ++i)
        m_pData[oldSize + i] = source.m_pData[i];
    return oldSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Copy(const CArray& source)
{
    if (this == &source)
        return;
    // Elements that exist already are assigned over, and the block is reused if it is large
    // enough. The array's own growth step stays.
    SetSize(source.m_nSize, -1);
    for (INT_PTR i = 0; i < m_nSize; ++i)
        m_pData[i] = source.m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR index, ARG_TYPE element, INT_PTR count)
{
    if (index < 0 || count <= 0)
        AfxThrowInvalidArgException();
    // The element may live in this array, where SetSize could move it and the shift below could
    // overwrite it.
    TYPE copy(element);
    // Inserting past the end fills the gap with TYPE(): index 5 with count 2 in an array of 3
    // gives size 7, with 3 and 4 as gap.
    if (index >= m_nSize) {
        SetSize(index + count, -1);
    } else {
        INT_PTR oldSize = m_nSize;
        SetSize(m_nSize + count, -1);
        // Runs from the end so that no element is overwritten before it has moved. With size 4,
        // index 1 and count 2, element 3 goes to 5, 2 to 4 and 1 to 3.
        for (INT_PTR i = oldSize - 1; i >= index; --i)
            m_pData[i + count] = std::move(m_pData[i]);
    }
    for (INT_PTR i = 0; i < count; ++i)
        m_pData[index + i] = copy;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR startIndex, const CArray* source)
{
    if (!source || source == this || startIndex < 0)
        AfxThrowInvalidArgException();
    if (source->m_nSize == 0)
        return;
    // Opens the gap with copies of the first element; the loop below then puts the real values in.
    InsertAt(startIndex, source->GetAt(0), source->m_nSize);
    for (INT_PTR i = 0; i < source->m_nSize; ++i)
        m_pData[startIndex + i] = source->m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(INT_PTR index, INT_PTR count)
{
    if (index < 0 || count < 0 || index > m_nSize)
        AfxThrowInvalidArgException();
    // In an array of 5, RemoveAt(3, 9) removes 2 elements. An index equal to the size is allowed
    // and removes nothing.
    count = std::min(count, m_nSize - index);  // no further than the end
    for (INT_PTR i = index + count; i < m_nSize; ++i)
        m_pData[i - count] = std::move(m_pData[i]);
    // After the shift, the last count slots hold moved-from or removed elements, and these are the
    // ones to destroy. The capacity stays.
    for (INT_PTR i = m_nSize - count; i < m_nSize; ++i)
        m_pData[i].~TYPE();
    m_nSize -= count;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nSize));
        SerializeElements<TYPE>(ar, m_pData, m_nSize);
        return;
    }
    // Read in pieces: the count is untrusted, the data is what counts.
    INT_PTR count = static_cast<INT_PTR>(ar.ReadCount());
    // A stored count too large for INT_PTR turns negative in the cast.
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    // Loading replaces the contents. If the data ends early, the array keeps the size reached so
    // far.
    RemoveAll();
    const INT_PTR piece = 4096;
    for (INT_PTR done = 0; done < count;) {
        INT_PTR n = std::min(piece, count - done);
        // Grows with the data read and not with the stated count: 10000 elements take the size
        // through 4096, 8192 and 10000.
        SetSize(done + n, -1);
        SerializeElements<TYPE>(ar, m_pData + done, n);
        done += n;
    }
}

// --- CList ----------------------------------------------------------------------

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
protected:
    // Nodes don't move while they are in the list, so a POSITION stays good until its own element
    // is removed or the list is cleared.
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

public:
    // The number of nodes allocated at once; 0 or less falls back to 10.
    explicit CList(INT_PTR blockSize = 10) : m_nBlockSize(blockSize > 0 ? blockSize : 10) {}
    ~CList() override { RemoveAll(); }
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // Throws on an empty list, as do GetTail, RemoveHead and RemoveTail.
    TYPE& GetHead() { return Node(m_pNodeHead)->data; }
    const TYPE& GetHead() const { return Node(m_pNodeHead)->data; }
    TYPE& GetTail() { return Node(m_pNodeTail)->data; }
    const TYPE& GetTail() const { return Node(m_pNodeTail)->data; }

    TYPE RemoveHead();
    TYPE RemoveTail();
    POSITION AddHead(ARG_TYPE element);
    POSITION AddTail(ARG_TYPE element);
    void AddHead(CList* other);
    void AddTail(CList* other);
    void RemoveAll();

    POSITION GetHeadPosition() const { return reinterpret_cast<POSITION>(m_pNodeHead); }
    POSITION GetTailPosition() const { return reinterpret_cast<POSITION>(m_pNodeTail); }
    // Moves the position on before returning, so the caller may then remove the returned element,
    // using a copy of the old position. After the last element the position is null.
    TYPE& GetNext(POSITION& position)
    {
        CNode* node = Node(position);
        position = reinterpret_cast<POSITION>(node->pNext);
        return node->data;
    }
    const TYPE& GetNext(POSITION& position) const { return const_cast<CList*>(this)->GetNext(position); }
    TYPE& GetPrev(POSITION& position)
    {
        CNode* node = Node(position);
        position = reinterpret_cast<POSITION>(node->pPrev);
        return node->data;
    }
    const TYPE& GetPrev(POSITION& position) const { return const_cast<CList*>(this)->GetPrev(position); }
    TYPE& GetAt(POSITION position) { return Node(position)->data; }
    const TYPE& GetAt(POSITION position) const { return Node(position)->data; }
    void SetAt(POSITION position, ARG_TYPE element) { Node(position)->data = element; }
    void RemoveAt(POSITION position);
    POSITION InsertBefore(POSITION position, ARG_TYPE element);
    POSITION InsertAfter(POSITION position, ARG_TYPE element);
    POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const;
    POSITION FindIndex(INT_PTR index) const;

    void Serialize(CArchive& ar) override;

protected:
    // The position must be that of a node still in this list; just null and the map's start marker
    // are turned away.
    static CNode* Node(POSITION position)
    {
        if (!position || position == BEFORE_START_POSITION)
            AfxThrowInvalidArgException();
        return reinterpret_cast<CNode*>(position);
    }
    static CNode* Node(CNode* node)
    {
        if (!node)
            AfxThrowInvalidArgException();  // the list is empty
        return node;
    }
    CNode* NewNode(CNode* prev, CNode* next);
    void FreeNode(CNode* node);

    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    INT_PTR m_nCount = 0;
    // Unused nodes, chained through pNext. Their data is not constructed.
    CNode* m_pNodeFree = nullptr;
    CPlex* m_pBlocks = nullptr;
    INT_PTR m_nBlockSize;
};

// Takes a node from the free list and sets its own links, but not those of its neighbours or the
// head and tail; the caller does that. data starts as TYPE().
template <class TYPE, class ARG_TYPE>
typename CList<TYPE, ARG_TYPE>::CNode* CList<TYPE, ARG_TYPE>::NewNode(CNode* prev, CNode* next)
{
    if (!m_pNodeFree) {
        // A new block, its nodes chained into the free list in order.
        CPlex* block = CPlex::Create(m_pBlocks, static_cast<size_t>(m_nBlockSize), sizeof(CNode));
        auto* nodes = static_cast<CNode*>(block->data());
        for (INT_PTR i = m_nBlockSize - 1; i >= 0; --i) {
            nodes[i].pNext = m_pNodeFree;
            m_pNodeFree = &nodes[i];
        }
    }
    CNode* node = m_pNodeFree;
    m_pNodeFree = m_pNodeFree->pNext;
    node->pPrev = prev;
    node->pNext = next;
    new (&node->data) TYPE();
    ++m_nCount;
    return node;
}

// The node must be unlinked already. When the count reaches 0, RemoveAll walks from m_pNodeHead,
// and a node still hanging there would have its data destroyed twice.
template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::FreeNode(CNode* node)
{
    node->data.~TYPE();
    node->pNext = m_pNodeFree;
    m_pNodeFree = node;
    if (--m_nCount == 0)
        RemoveAll();  // gives the blocks back
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAll()
{
    // Just the data is destroyed here. The node's memory lasts until FreeDataChain, so pNext can
    // still be read.
    for (CNode* node = m_pNodeHead; node; node = node->pNext)
        node->data.~TYPE();
    m_nCount = 0;
    m_pNodeHead = m_pNodeTail = m_pNodeFree = nullptr;
    if (m_pBlocks)
        m_pBlocks->FreeDataChain();
    m_pBlocks = nullptr;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::AddHead(ARG_TYPE element)
{
    // Copied before a node is taken, so a copy constructor that throws leaves the list untouched.
    TYPE copy(element);
    CNode* node = NewNode(nullptr, m_pNodeHead);
    node->data = std::move(copy);
    if (m_pNodeHead)
        m_pNodeHead->pPrev = node;
    else
        m_pNodeTail = node;
    m_pNodeHead = node;
    return reinterpret_cast<POSITION>(node);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::AddTail(ARG_TYPE element)
{
    TYPE copy(element);
    CNode* node = NewNode(m_pNodeTail, nullptr);
    node->data = std::move(copy);
    if (m_pNodeTail)
        m_pNodeTail->pNext = node;
    else
        m_pNodeHead = node;
    m_pNodeTail = node;
    return reinterpret_cast<POSITION>(node);
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddHead(CList* other)
{
    if (!other || other == this)
        AfxThrowInvalidArgException();
    // Walks the other list from its tail so that its order is kept: {1, 2} added before {3} puts
    // in 2, then 1, and gives {1, 2, 3}. The other list is not changed.
    for (POSITION pos = other->GetTailPosition(); pos;)
        AddHead(other->GetPrev(pos));
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddTail(CList* other)
{
    if (!other || other == this)
        AfxThrowInvalidArgException();
    for (POSITION pos = other->GetHeadPosition(); pos;)
        AddTail(other->GetNext(pos));
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveHead()
{
    CNode* node = Node(m_pNodeHead);
    // The value must leave the node first, as FreeNode destroys the data and may free the whole
    // block.
    TYPE value(std::move(node->data));
    m_pNodeHead = node->pNext;
    if (m_pNodeHead)
        m_pNodeHead->pPrev = nullptr;
    else
        m_pNodeTail = nullptr;
    FreeNode(node);
    return value;
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveTail()
{
    CNode* node = Node(m_pNodeTail);
    TYPE value(std::move(node->data));
    m_pNodeTail = node->pPrev;
    if (m_pNodeTail)
        m_pNodeTail->pNext = nullptr;
    else
        m_pNodeHead = nullptr;
    FreeNode(node);
    return value;
}

// A null position adds at the head; InsertAfter, in turn, adds at the tail.
template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertBefore(POSITION position, ARG_TYPE element)
{
    if (!position)
        return AddHead(element);
    CNode* old = Node(position);
    TYPE copy(element);
    // The new node already points both ways. old->pPrev must be used to link the node before it,
    // and only then replaced.
    CNode* node = NewNode(old->pPrev, old);
    node->data = std::move(copy);
    if (old->pPrev)
        old->pPrev->pNext = node;
    else
        m_pNodeHead = node;
    old->pPrev = node;
    return reinterpret_cast<POSITION>(node);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertAfter(POSITION position, ARG_TYPE element)
{
    if (!position)
        return AddTail(element);
    CNode* old = Node(position);
    TYPE copy(element);
    CNode* node = NewNode(old, old->pNext);
    node->data = std::move(copy);
    if (old->pNext)
        old->pNext->pPrev = node;
    else
        m_pNodeTail = node;
    old->pNext = node;
    return reinterpret_cast<POSITION>(node);
}

// Mends both neighbours, or the head and tail at the ends, before the node is freed. The position
// is dead afterwards.
template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAt(POSITION position)
{
    CNode* node = Node(position);
    if (node->pPrev)
        node->pPrev->pNext = node->pNext;
    else
        m_pNodeHead = node->pNext;
    if (node->pNext)
        node->pNext->pPrev = node->pPrev;
    else
        m_pNodeTail = node->pPrev;
    FreeNode(node);
}

// The search starts after startAfter, so passing in the last result finds the next duplicate. Null
// starts at the head, and a null result means not found.
template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::Find(ARG_TYPE value, POSITION startAfter) const
{
    CNode* node = startAfter ? Node(startAfter)->pNext : m_pNodeHead;
    for (; node; node = node->pNext) {
        if (CompareElements<TYPE, TYPE>(&node->data, &value))
            return reinterpret_cast<POSITION>(node);
    }
    return nullptr;
}

// Walks from the head, so the cost grows with the index. An index out of range gives null, not an
// exception.
template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::FindIndex(INT_PTR index) const
{
    if (index < 0 || index >= m_nCount)
        return nullptr;
    CNode* node = m_pNodeHead;
    while (index--)
        node = node->pNext;
    return reinterpret_cast<POSITION>(node);
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
        for (CNode* node = m_pNodeHead; node; node = node->pNext)
            SerializeElements<TYPE>(ar, &node->data, 1);
        return;
    }
    // Loading adds to the tail of what the list already holds; a caller that wants a replacement
    // must call RemoveAll first.
    DWORD_PTR count = ar.ReadCount();
    while (count--) {
        TYPE value{};
        SerializeElements<TYPE>(ar, &value, 1);
        AddTail(value);
    }
}

// --- CMap -----------------------------------------------------------------------

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
protected:
    // nHashValue is the bucket number, already reduced by the table size, not the full hash.
    // GetNextAssoc relies on this to find the next bucket.
    struct CAssoc {
        CAssoc* pNext;
        UINT nHashValue;
        KEY key;
        VALUE value;
    };

public:
    typedef KEY BaseKey;
    typedef VALUE BaseValue;

    explicit CMap(INT_PTR blockSize = 10) : m_nBlockSize(blockSize > 0 ? blockSize : 10) {}
    ~CMap() override { RemoveAll(); }
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // A missing key returns FALSE, leaves value alone and adds nothing, unlike operator[].
    BOOL Lookup(ARG_KEY key, VALUE& value) const
    {
        UINT hash;
        CAssoc* assoc = GetAssocAt(key, hash);
        if (!assoc)
            return FALSE;
        value = assoc->value;
        return TRUE;
    }
    VALUE& operator[](ARG_KEY key);
    void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }
    BOOL RemoveKey(ARG_KEY key);
    void RemoveAll();

    // An empty map starts at null, so a loop on the position doesn't run at all.
    POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }
    void GetNextAssoc(POSITION& next, KEY& key, VALUE& value) const;

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    // Sets the number of buckets; only while the map is empty.
    void InitHashTable(UINT hashSize, BOOL allocNow = TRUE);

    void Serialize(CArchive& ar) override;

protected:
    CAssoc* GetAssocAt(ARG_KEY key, UINT& hash) const;
    CAssoc* NewAssoc(ARG_KEY key);
    void FreeAssoc(CAssoc* assoc);

    // Null until the first insertion or InitHashTable, and again once the map is emptied.
    CAssoc** m_pHashTable = nullptr;
    UINT m_nHashTableSize = 17;
    INT_PTR m_nCount = 0;
    CAssoc* m_pFreeList = nullptr;
    CPlex* m_pBlocks = nullptr;
    INT_PTR m_nBlockSize;
};

// Refused while entries exist, since their bucket numbers belong to the old size. With allocNow
// off, just the size is noted and the first insertion allocates the table.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::InitHashTable(UINT hashSize, BOOL allocNow)
{
    if (m_nCount != 0 || hashSize == 0)
        AfxThrowInvalidArgException();
    delete[] m_pHashTable;
    m_pHashTable = nullptr;
    if (allocNow) {
        // The trailing () sets the buckets to null, which marks them as empty.
        m_pHashTable = new (std::nothrow) CAssoc*[hashSize]();
        if (!m_pHashTable)
            AfxThrowMemoryException();
    }
    m_nHashTableSize = hashSize;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetAssocAt(
    ARG_KEY key, UINT& hash) const
{
    // Set even when there is no table yet: operator[] uses the bucket number after creating a
    // table of this same size.
    hash = HashKey<ARG_KEY>(key) % m_nHashTableSize;
    if (!m_pHashTable)
        return nullptr;
    for (CAssoc* assoc = m_pHashTable[hash]; assoc; assoc = assoc->pNext) {
        if (CompareElements(&assoc->key, &key))
            return assoc;
    }
    return nullptr;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::NewAssoc(ARG_KEY key)
{
    if (!m_pFreeList) {
        CPlex* block = CPlex::Create(m_pBlocks, static_cast<size_t>(m_nBlockSize), sizeof(CAssoc));
        auto* assocs = static_cast<CAssoc*>(block->data());
        for (INT_PTR i = m_nBlockSize - 1; i >= 0; --i) {
            assocs[i].pNext = m_pFreeList;
            m_pFreeList = &assocs[i];
        }
    }
    CAssoc* assoc = m_pFreeList;
    m_pFreeList = m_pFreeList->pNext;
    // The free entry holds raw memory, so key and value are constructed in place. The entry is not
    // in a bucket yet; operator[] links it.
    new (&assoc->key) KEY(key);
    new (&assoc->value) VALUE();
    ++m_nCount;
    return assoc;
}

// The entry must be out of its bucket already, or RemoveAll would destroy its key and value a
// second time when the count reaches 0.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::FreeAssoc(CAssoc* assoc)
{
    assoc->key.~KEY();
    assoc->value.~VALUE();
    assoc->pNext = m_pFreeList;
    m_pFreeList = assoc;
    if (--m_nCount == 0)
        RemoveAll();
}

// Adds a missing key with a VALUE() value, so even reading through it can grow the map. The
// reference is good until that key is removed or the map is cleared.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE& CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key)
{
    UINT hash;
    CAssoc* assoc = GetAssocAt(key, hash);
    if (assoc)
        return assoc->value;
    if (!m_pHashTable)
        InitHashTable(m_nHashTableSize);
    assoc = NewAssoc(key);
    assoc->nHashValue = hash;
    // Newest first within its bucket.
    assoc->pNext = m_pHashTable[hash];
    m_pHashTable[hash] = assoc;
    return assoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key)
{
    if (!m_pHashTable)
        return FALSE;
    UINT hash = HashKey<ARG_KEY>(key) % m_nHashTableSize;
    // link points at the pointer that leads to the entry, be it the bucket's or the previous
    // entry's, so unlinking needs no special case for the first one.
    for (CAssoc** link = &m_pHashTable[hash]; *link; link = &(*link)->pNext) {
        if (CompareElements(&(*link)->key, &key)) {
            CAssoc* assoc = *link;
            *link = assoc->pNext;
            FreeAssoc(assoc);
            // Must leave the loop here: removing the last entry frees the table and the entry that
            // link pointed into.
            return TRUE;
        }
    }
    return FALSE;
}

// Frees the table as well, but keeps m_nHashTableSize, so the next insertion builds one of the
// same size.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll()
{
    if (m_pHashTable) {
        for (UINT i = 0; i < m_nHashTableSize; ++i) {
            for (CAssoc* assoc = m_pHashTable[i]; assoc; assoc = assoc->pNext) {
                assoc->key.~KEY();
                assoc->value.~VALUE();
            }
        }
    }
    delete[] m_pHashTable;
    m_pHashTable = nullptr;
    m_nCount = 0;
    m_pFreeList = nullptr;
    if (m_pBlocks)
        m_pBlocks->FreeDataChain();
    m_pBlocks = nullptr;
}

// Returns the entry at next and moves next on, to null after the last. The following entry is
// found before returning, so the caller may remove the returned key and go on.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNextAssoc(POSITION& next, KEY& key, VALUE& value) const
{
    if (!m_pHashTable || !next)
        AfxThrowInvalidArgException();
    CAssoc* assoc = reinterpret_cast<CAssoc*>(next);
    if (next == BEFORE_START_POSITION) {
        assoc = nullptr;
        // With 17 buckets, key 0x10 is in bucket 1, 0x120 gives 18 and is in bucket 1 too, and
        // 0x50 is in bucket 5. Added in that order, they come out as 0x120, 0x10, 0x50.
        for (UINT bucket = 0; bucket < m_nHashTableSize && !assoc; ++bucket)
            assoc = m_pHashTable[bucket];
        if (!assoc)
            AfxThrowInvalidArgException();
    }
    CAssoc* following = assoc->pNext;
    for (UINT bucket = assoc->nHashValue + 1; !following && bucket < m_nHashTableSize; ++bucket)
        following = m_pHashTable[bucket];
    next = reinterpret_cast<POSITION>(following);
    key = assoc->key;
    value = assoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
        // An empty map may have no table; the count of 0 is then all that is stored.
        if (!m_pHashTable)
            return;
        for (UINT bucket = 0; bucket < m_nHashTableSize; ++bucket) {
            for (CAssoc* assoc = m_pHashTable[bucket]; assoc; assoc = assoc->pNext) {
                SerializeElements<KEY>(ar, &assoc->key, 1);
                SerializeElements<VALUE>(ar, &assoc->value, 1);
            }
        }
        return;
    }
    DWORD_PTR count = ar.ReadCount();
    while (count--) {
        KEY key{};
        VALUE value{};
        SerializeElements<KEY>(ar, &key, 1);
        SerializeElements<VALUE>(ar, &value, 1);
        // Loading merges into the present contents, and a key that exists gets the loaded value.
        // Entries of one bucket are stored newest first and added in that order, so loading them
        // into an empty map of the same table size reverses their order.
        SetAt(key, value);
    }
}

// --- Typed pointer collections ------------------------------------------------------

template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
public:
    // These methods hide the base's and aren't virtual, so a call through a base reference gets
    // the untyped ones.
    TYPE GetAt(INT_PTR index) const { return static_cast<TYPE>(BASE_CLASS::GetAt(index)); }
    // Views the base's slot as a TYPE without converting it, so TYPE must be a pointer with the
    // same size and bits as the base's element.
    TYPE& ElementAt(INT_PTR index) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(index)); }
    void SetAt(INT_PTR index, TYPE element) { BASE_CLASS::SetAt(index, element); }
    void SetAtGrow(INT_PTR index, TYPE element) { BASE_CLASS::SetAtGrow(index, element); }
    INT_PTR Add(TYPE element) { return BASE_CLASS::Add(element); }
    // Hides the base's InsertAt that takes a whole array; that one must be called with the base
    // class named.
    void InsertAt(INT_PTR index, TYPE element, INT_PTR count = 1) { BASE_CLASS::InsertAt(index, element, count); }
    TYPE operator[](INT_PTR index) const { return GetAt(index); }
    TYPE& operator[](INT_PTR index) { return ElementAt(index); }
};

template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
public:
    explicit CTypedPtrList(INT_PTR blockSize = 10) : BASE_CLASS(blockSize) {}
    // On a list that isn't const, the reference is the base's slot itself, so assigning to it
    // changes the list. The const form returns a converted copy.
    TYPE& GetHead() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetHead()); }
    TYPE GetHead() const { return static_cast<TYPE>(BASE_CLASS::GetHead()); }
    TYPE& GetTail() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetTail()); }
    TYPE GetTail() const { return static_cast<TYPE>(BASE_CLASS::GetTail()); }
    TYPE RemoveHead() { return static_cast<TYPE>(BASE_CLASS::RemoveHead()); }
    TYPE RemoveTail() { return static_cast<TYPE>(BASE_CLASS::RemoveTail()); }
    // Hides the base's AddHead that takes a whole list, as AddTail does with its own.
    POSITION AddHead(TYPE element) { return BASE_CLASS::AddHead(element); }
    POSITION AddTail(TYPE element) { return BASE_CLASS::AddTail(element); }
    TYPE& GetNext(POSITION& position) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetNext(position)); }
    TYPE GetNext(POSITION& position) const { return static_cast<TYPE>(BASE_CLASS::GetNext(position)); }
    TYPE& GetPrev(POSITION& position) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetPrev(position)); }
    TYPE GetPrev(POSITION& position) const { return static_cast<TYPE>(BASE_CLASS::GetPrev(position)); }
    TYPE& GetAt(POSITION position) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetAt(position)); }
    TYPE GetAt(POSITION position) const { return static_cast<TYPE>(BASE_CLASS::GetAt(position)); }
    void SetAt(POSITION position, TYPE element) { BASE_CLASS::SetAt(position, element); }
    POSITION InsertBefore(POSITION position, TYPE element) { return BASE_CLASS::InsertBefore(position, element); }
    POSITION InsertAfter(POSITION position, TYPE element) { return BASE_CLASS::InsertAfter(position, element); }
};

template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
public:
    explicit CTypedPtrMap(INT_PTR blockSize = 10) : BASE_CLASS(blockSize) {}
    BOOL Lookup(KEY key, VALUE& value) const
    {
        // Read just after a successful lookup, so the caller's value stays as it was when the key
        // is missing.
        typename BASE_CLASS::BaseValue raw;
        if (!BASE_CLASS::Lookup(key, raw))
            return FALSE;
        // A C-style cast, since the base's value may be a pointer or a number.
        value = (VALUE)raw;
        return TRUE;
    }
    // Views the base's value in place, so VALUE must have its size and form. As in the base, a
    // missing key is added.
    VALUE& operator[](KEY key) { return reinterpret_cast<VALUE&>(BASE_CLASS::operator[](key)); }
    void SetAt(KEY key, VALUE value) { BASE_CLASS::SetAt(key, value); }
    void GetNextAssoc(POSITION& position, KEY& key, VALUE& value) const
    {
        // The base writes through references of its own types, so key and value go through locals
        // and are then cast.
        typename BASE_CLASS::BaseKey rawKey;
        typename BASE_CLASS::BaseValue raw;
        BASE_CLASS::GetNextAssoc(position, rawKey, raw);
        key = (KEY)rawKey;
        value = (VALUE)raw;
    }
};
