// Archive forms of the OLE value types.
#include "classlib/Archive.h"
#include "classlib/OleVariant.h"

#include <algorithm>
#include <vector>

// Writes the type tag as a WORD, then only the union member the tag selects, so the reader knows
// from the tag what follows: a VT_I4 takes two bytes of tag and four of lVal. Both switches must
// keep the same types, widths and order.
CArchive& operator<<(CArchive& ar, const COleVariant& value)
{
    ar << static_cast<WORD>(value.vt);
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL:
        return ar;
    case VT_BOOL:
        return ar << static_cast<WORD>(value.boolVal);
    // Signed and unsigned types of one width share a member; the bits go out unchanged and the tag
    // keeps the sign.
    case VT_UI1:
    case VT_I1:
        return ar << value.bVal;
    case VT_I2:
    case VT_UI2:
        return ar << static_cast<WORD>(value.iVal);
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
        return ar << value.lVal;
    case VT_I8:
    case VT_UI8:
        return ar << value.llVal;
    case VT_CY:
        ar << value.cyVal.Lo;
        return ar << value.cyVal.Hi;
    case VT_R4:
        return ar << value.fltVal;
    case VT_R8:
        return ar << value.dblVal;
    case VT_DATE:
        return ar << value.date;
    case VT_ERROR:
        return ar << value.scode;
    case VT_BSTR: {
        // The length counts bytes, not characters, so embedded nulls and odd lengths survive. A
        // null BSTR gives 0 and is read back as an allocated empty string.
        DWORD bytes = ::SysStringByteLen(value.bstrVal);
        ar << bytes;
        if (bytes)
            ar.Write(value.bstrVal, bytes);
        return ar;
    }
    default:
        // Objects, arrays and references have no archive form here.
        AfxThrowNotSupportedException();
    }
}

CArchive& operator>>(CArchive& ar, COleVariant& value)
{
    // Releases the old contents before the reads below overwrite the union. The new tag is set
    // last, so a read that throws midway never leaves it on a half-read payload.
    value.Clear();
    WORD type;
    ar >> type;
    VARIANT& v = value;
    switch (type) {
    case VT_EMPTY:
    case VT_NULL:
        break;
    case VT_BOOL: {
        WORD b;
        ar >> b;
        v.boolVal = static_cast<VARIANT_BOOL>(b);
        break;
    }
    case VT_UI1:
    case VT_I1:
        ar >> v.bVal;
        break;
    case VT_I2:
    case VT_UI2: {
        WORD w;
        ar >> w;
        v.iVal = static_cast<SHORT>(w);
        break;
    }
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
        ar >> v.lVal;
        break;
    case VT_I8:
    case VT_UI8:
        ar >> v.llVal;
        break;
    case VT_CY:
        ar >> v.cyVal.Lo;
        ar >> v.cyVal.Hi;
        break;
    case VT_R4:
        ar >> v.fltVal;
        break;
    case VT_R8:
        ar >> v.dblVal;
        break;
    case VT_DATE:
        ar >> v.date;
        break;
    case VT_ERROR:
        ar >> v.scode;
        break;
    case VT_BSTR: {
        DWORD bytes;
        ar >> bytes;
        // In pieces: the length is untrusted.
        std::vector<BYTE> data;
        BYTE piece[4096];
        // A length of 10000 arrives as 4096, 4096 and 1808 bytes. The vector grows only by bytes
        // really read, so a huge length in a short archive ends in endOfFile, not in one huge
        // allocation.
        for (DWORD left = bytes; left > 0;) {
            UINT want = static_cast<UINT>(std::min<DWORD>(left, sizeof(piece)));
            if (ar.Read(piece, want) != want)
                AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
            data.insert(data.end(), piece, piece + want);
            left -= want;
        }
        v.bstrVal = ::SysAllocStringByteLen(data.empty() ? nullptr : reinterpret_cast<LPCSTR>(data.data()), bytes);
        if (!v.bstrVal)
            AfxThrowMemoryException();
        // Only a length of 0 gets here; the null source copied nothing, so the terminator is set
        // by hand.
        if (data.empty())
            v.bstrVal[0] = 0;
        break;
    }
    default:
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
    }
    v.vt = type;
    return ar;
}

CArchive& operator<<(CArchive& ar, const COleDateTime& value)
{
    ar << static_cast<LONG>(value.m_status);
    return ar << value.m_dt;
}

// The status travels as a LONG, ahead of the value, and is stored only once both reads have
// succeeded.
CArchive& operator>>(CArchive& ar, COleDateTime& value)
{
    LONG status;
    ar >> status;
    ar >> value.m_dt;
    value.m_status = static_cast<COleDateTime::DateTimeStatus>(status);
    return ar;
}

CArchive& operator<<(CArchive& ar, const COleDateTimeSpan& value)
{
    ar << static_cast<LONG>(value.m_status);
    return ar << value.m_span;
}

CArchive& operator>>(CArchive& ar, COleDateTimeSpan& value)
{
    LONG status;
    ar >> status;
    ar >> value.m_span;
    value.m_status = static_cast<COleDateTimeSpan::DateTimeSpanStatus>(status);
    return ar;
}

// Hi goes before Lo, while the VT_CY case above writes Lo first, so the two forms are not
// interchangeable.
CArchive& operator<<(CArchive& ar, const COleCurrency& value)
{
    ar << static_cast<LONG>(value.m_status);
    ar << value.m_cur.Hi;
    return ar << value.m_cur.Lo;
}

CArchive& operator>>(CArchive& ar, COleCurrency& value)
{
    LONG status;
    ar >> status;
    ar >> value.m_cur.Hi;
    ar >> value.m_cur.Lo;
    value.m_status = static_cast<COleCurrency::CurrencyStatus>(status);
    return ar;
}
