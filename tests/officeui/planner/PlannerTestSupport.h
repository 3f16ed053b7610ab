// Small helpers of the planner model's tests: dates, archive bytes in and out.
#pragma once

#include "classlib/Afx.h"
#include "classlib/Archive.h"
#include "classlib/MemFile.h"
#include "classlib/OleDateTime.h"

#include <cstring>
#include <vector>

inline COleDateTime D(int y, int m, int d, int h = 0, int mi = 0) { return COleDateTime(y, m, d, h, mi, 0); }

// The bytes that a storing archive gets from the writer.
template <class Writer>
std::vector<BYTE> Store(Writer write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// An object written with WriteObject, as bytes.
inline std::vector<BYTE> StoreObject(const CObject* object)
{
    return Store([object](CArchive& ar) { ar.WriteObject(object); });
}

// The bytes of one Serialize call (no object tag).
template <class T>
std::vector<BYTE> StoreBody(T& object)
{
    return Store([&object](CArchive& ar) { object.Serialize(ar); });
}

// Runs the reader on a loading archive over the bytes; false when the
// archive raised an exception (caught and freed here).
template <class Reader>
bool LoadWith(const std::vector<BYTE>& bytes, Reader read)
{
    CMemFile file;
    if (!bytes.empty())
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    try {
        CArchive ar(&file, CArchive::load);
        read(ar);
        ar.Close();
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

// ReadObject over the bytes; null when the archive refuses them.
inline CObject* LoadObject(const std::vector<BYTE>& bytes, const CRuntimeClass* rtClass)
{
    CObject* object = nullptr;
    return LoadWith(bytes, [&](CArchive& ar) { object = ar.ReadObject(rtClass); }) ? object : nullptr;
}

// Builds expected archive bytes by hand, little-endian.
struct Bytes {
    std::vector<BYTE> v;
    Bytes& u8(BYTE b) { v.push_back(b); return *this; }
    Bytes& u16(WORD w) { return u8(static_cast<BYTE>(w)).u8(static_cast<BYTE>(w >> 8)); }
    Bytes& u32(DWORD d) { return u16(static_cast<WORD>(d)).u16(static_cast<WORD>(d >> 16)); }
    Bytes& f64(double x)
    {
        unsigned long long bits;
        std::memcpy(&bits, &x, 8);
        return u32(static_cast<DWORD>(bits)).u32(static_cast<DWORD>(bits >> 32));
    }
    Bytes& date(const COleDateTime& d) { return u32(0).f64(d.m_dt); }
    Bytes& str(const wchar_t* s)
    {
        u8(0xFF).u16(0xFFFE);
        const size_t n = wcslen(s);
        u8(static_cast<BYTE>(n));  // the tests' strings are short
        for (size_t i = 0; i < n; ++i)
            u16(static_cast<WORD>(s[i]));
        return *this;
    }
    Bytes& ascii(const char* s)
    {
        for (; *s; ++s)
            u8(static_cast<BYTE>(*s));
        return *this;
    }
    // The tag of a class written for the first time, then its name.
    Bytes& newClass(WORD schema, const char* name)
    {
        return u16(0xFFFF).u16(schema).u16(static_cast<WORD>(strlen(name))).ascii(name);
    }
};
