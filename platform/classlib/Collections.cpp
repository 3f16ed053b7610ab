/*
 * Defines the run-time class data of the ready-made collections, the string and object forms of
 * the template helpers, and the block allocator behind lists and maps. All three string hashes go
 * through the LPCWSTR one, so a CString and a plain string with the same characters land in the
 * same bucket.
 */
#include "classlib/AfxColl.h"

#include <cstdlib>

IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_SERIAL(CStringList, CObject, 0)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToWord, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_SERIAL(CMapWordToOb, CObject, 0)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)

template <>
UINT HashKey<LPCWSTR>(LPCWSTR key)
{
    // Each step is hash * 33 + character, wrapping on overflow. L"ab" gives 97 * 33 + 98 = 3299,
    // which is bucket 1 of 17. Null hashes like an empty string.
    UINT hash = 0;
    if (key) {
        while (*key)
            hash = (hash << 5) + hash + static_cast<UINT>(*key++);
    }
    return hash;
}

template <>
UINT HashKey<const CString&>(const CString& key)
{
    return HashKey<LPCWSTR>(key.GetString());
}

template <>
UINT HashKey<CString>(CString key)
{
    return HashKey<LPCWSTR>(key.GetString());
}

template <>
void SerializeElements<CString>(CArchive& ar, CString* elements, INT_PTR count)
{
    for (INT_PTR i = 0; i < count; ++i) {
        if (ar.IsStoring())
            ar << elements[i];
        else
            ar >> elements[i];
    }
}

template <>
void SerializeElements<CObject*>(CArchive& ar, CObject** elements, INT_PTR count)
{
    for (INT_PTR i = 0; i < count; ++i) {
        if (ar.IsStoring())
            ar << elements[i];
        else
            ar >> elements[i];
    }
}

CPlex* CPlex::Create(CPlex*& head, size_t count, size_t elementSize)
{
    // The division checks that header plus nodes fit in a size_t before they are multiplied below.
    if (count == 0 || elementSize == 0 || count > (static_cast<size_t>(-1) - sizeof(CPlex)) / elementSize)
        AfxThrowMemoryException();
    auto* block = static_cast<CPlex*>(std::malloc(sizeof(CPlex) + count * elementSize));
    if (!block)
        AfxThrowMemoryException();
    block->pNext = head;
    head = block;
    return block;
}

void CPlex::FreeDataChain()
{
    CPlex* block = this;
    while (block) {
        // Read before the free, as the link lies in the block itself.
        CPlex* next = block->pNext;
        std::free(block);
        block = next;
    }
}
