// Unicode string with value semantics, and an array of such strings.
#pragma once

#include "classlib/AfxCore.h"

#include <oleauto.h>
#include <cstdarg>
#include <string>
#include <vector>

class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(LPCWSTR text);                // null gives an empty string
    CString(LPCWSTR text, int length);    // exactly length characters
    CString(wchar_t ch, int repeat = 1);
    explicit CString(const char* ansiText);  // converted through the ANSI code page
    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(LPCWSTR text);
    CString& operator=(wchar_t ch);

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    LPCWSTR GetString() const { return m_text.c_str(); }
    operator LPCWSTR() const { return m_text.c_str(); }
    wchar_t GetAt(int index) const;
    wchar_t operator[](int index) const { return GetAt(index); }
    void SetAt(int index, wchar_t ch);

    CString& operator+=(const CString& text);
    CString& operator+=(LPCWSTR text);
    CString& operator+=(wchar_t ch);
    void Append(LPCWSTR text, int length);
    void AppendChar(wchar_t ch) { m_text.push_back(ch); }

    int Compare(LPCWSTR text) const;
    int CompareNoCase(LPCWSTR text) const;

    // Searches return the index, or -1.
    int Find(wchar_t ch, int start = 0) const;
    int Find(LPCWSTR sub, int start = 0) const;
    int ReverseFind(wchar_t ch) const;
    int FindOneOf(LPCWSTR chars) const;

    // Out-of-range arguments are clamped.
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& Trim();
    CString& Trim(LPCWSTR chars);
    CString& TrimLeft(LPCWSTR chars = nullptr);
    CString& TrimRight(LPCWSTR chars = nullptr);
    int Replace(wchar_t from, wchar_t to);
    int Replace(LPCWSTR from, LPCWSTR to);
    int Remove(wchar_t ch);
    int Insert(int index, LPCWSTR text);
    int Delete(int index, int count = 1);

    void Format(LPCWSTR format, ...);
    void AppendFormat(LPCWSTR format, ...);
    void FormatV(LPCWSTR format, va_list args);

    // Direct access to a buffer of at least minLength characters plus a NUL.
    // ReleaseBuffer(-1) takes the length up to the first NUL.
    LPWSTR GetBuffer(int minLength = 0);
    LPWSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    // A new BSTR with the text; the caller frees it.
    BSTR AllocSysString() const;

    const std::wstring& Str() const { return m_text; }

private:
    std::wstring m_text;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, LPCWSTR b);
CString operator+(LPCWSTR a, const CString& b);
CString operator+(const CString& a, wchar_t b);
CString operator+(wchar_t a, const CString& b);
bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, LPCWSTR b);
bool operator==(LPCWSTR a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, LPCWSTR b);
bool operator!=(LPCWSTR a, const CString& b);
bool operator<(const CString& a, const CString& b);

