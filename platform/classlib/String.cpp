/*
 * Wraps a std::wstring as a Win32-style string whose lengths and indexes are int and whose LPCWSTR
 * arguments may mostly be null. Text from a raw pointer is usually copied into a temporary before
 * the member string changes, since the pointer may lie inside that same string. Cutting goes
 * through Mid, which clamps its arguments, and printf-style formatting goes through FormatV, which
 * measures first and then writes. GetBuffer hands out the live storage, so the length is only
 * right again after ReleaseBuffer.
 */
#include "classlib/String.h"

#include <algorithm>
#include <cwchar>

namespace {

int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

bool IsDefaultBlank(wchar_t ch)
{
    return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n' || ch == L'\v' || ch == L'\f';
}

bool InSet(wchar_t ch, LPCWSTR chars)
{
    // A null set means the default blanks. The NUL test is needed because wcschr also finds the
    // terminator, so a NUL character would otherwise belong to every set.
    if (!chars)
        return IsDefaultBlank(ch);
    return ch != 0 && wcschr(chars, ch) != nullptr;
}

}  // namespace

CString::CString(LPCWSTR text)
{
    if (text)
        m_text = text;
}

CString::CString(LPCWSTR text, int length)
{
    if (text && length > 0)
        m_text.assign(text, static_cast<size_t>(length));
}

CString::CString(wchar_t ch, int repeat)
{
    if (repeat > 0)
        m_text.assign(static_cast<size_t>(repeat), ch);
}

CString::CString(const char* ansiText)
{
    if (!ansiText || !*ansiText)
        return;
    // The count includes the terminator, so "ab" gives 3: the string grows to 3, is filled, and is
    // cut back to 2. A result of 1 or less means no text or a failed conversion, and the string
    // stays empty.
    int n = MultiByteToWideChar(CP_ACP, 0, ansiText, -1, nullptr, 0);
    if (n <= 1)
        return;
    m_text.resize(static_cast<size_t>(n));
    MultiByteToWideChar(CP_ACP, 0, ansiText, -1, &m_text[0], n);
    m_text.resize(static_cast<size_t>(n - 1));
}

CString& CString::operator=(LPCWSTR text)
{
    if (!text)
        m_text.clear();
    else
        m_text = std::wstring(text);  // text may point into m_text
    return *this;
}

CString& CString::operator=(wchar_t ch)
{
    m_text.assign(1, ch);
    return *this;
}

wchar_t CString::GetAt(int index) const
{
    // An index equal to the length also gives 0, so a scan can stop at the NUL as with a plain C
    // string.
    if (index < 0 || index >= GetLength())
        return 0;
    return m_text[static_cast<size_t>(index)];
}

void CString::SetAt(int index, wchar_t ch)
{
    if (index >= 0 && index < GetLength())
        m_text[static_cast<size_t>(index)] = ch;
}

CString& CString::operator+=(const CString& text)
{
    m_text += text.m_text;
    return *this;
}

CString& CString::operator+=(LPCWSTR text)
{
    if (text)
        m_text += std::wstring(text);
    return *this;
}

CString& CString::operator+=(wchar_t ch)
{
    m_text.push_back(ch);
    return *this;
}

void CString::Append(LPCWSTR text, int length)
{
    // Exactly length characters are taken, embedded NULs included; the caller vouches that they
    // are readable.
    if (text && length > 0)
        m_text.append(std::wstring(text, static_cast<size_t>(length)));
}

int CString::Compare(LPCWSTR text) const
{
    // Stops at the first NUL on either side; null compares as empty text.
    return wcscmp(m_text.c_str(), text ? text : L"");
}

int CString::CompareNoCase(LPCWSTR text) const
{
    // The invariant locale keeps the result independent of the user's regional settings.
    int r = CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, m_text.c_str(), -1, text ? text : L"", -1);
    return r == CSTR_LESS_THAN ? -1 : (r == CSTR_GREATER_THAN ? 1 : 0);
}

int CString::Find(wchar_t ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    size_t at = m_text.find(ch, static_cast<size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCWSTR sub, int start) const
{
    // Unlike the character search, start may equal the length: an empty sub is then found at the
    // very end.
    if (!sub || start < 0 || start > GetLength())
        return -1;
    size_t at = m_text.find(sub, static_cast<size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(wchar_t ch) const
{
    size_t at = m_text.rfind(ch);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(LPCWSTR chars) const
{
    if (!chars || !*chars)
        return -1;
    size_t at = m_text.find_first_of(chars);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    first = Clamp(first, 0, GetLength());
    // Depends on first being clamped already. On "abcde", Mid(3, 9) leaves room for 2 characters
    // and gives "de".
    count = Clamp(count, 0, GetLength() - first);
    return CString(m_text.c_str() + first, count);
}

CString CString::Left(int count) const
{
    return Mid(0, count);
}

CString CString::Right(int count) const
{
    count = Clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

CString& CString::MakeUpper()
{
    if (!m_text.empty())
        CharUpperBuffW(&m_text[0], static_cast<DWORD>(m_text.size()));
    return *this;
}

CString& CString::MakeLower()
{
    if (!m_text.empty())
        CharLowerBuffW(&m_text[0], static_cast<DWORD>(m_text.size()));
    return *this;
}

CString& CString::Trim()
{
    // The right end goes first, so the erase at the front has fewer characters to move.
    return TrimRight().TrimLeft();
}

CString& CString::Trim(LPCWSTR chars)
{
    return TrimRight(chars).TrimLeft(chars);
}

CString& CString::TrimLeft(LPCWSTR chars)
{
    size_t n = 0;
    while (n < m_text.size() && InSet(m_text[n], chars))
        ++n;
    m_text.erase(0, n);
    return *this;
}

CString& CString::TrimRight(LPCWSTR chars)
{
    size_t n = m_text.size();
    while (n > 0 && InSet(m_text[n - 1], chars))
        --n;
    m_text.resize(n);
    return *this;
}

int CString::Replace(wchar_t from, wchar_t to)
{
    int count = 0;
    for (wchar_t& ch : m_text) {
        if (ch == from) {
            ch = to;
            ++count;
        }
    }
    return count;
}

int CString::Replace(LPCWSTR from, LPCWSTR to)
{
    if (!from || !*from)
        return 0;
    // The text is built anew in result while m_text stays intact, so both arguments may point into
    // this string.
    const std::wstring pattern(from);
    const std::wstring replacement(to ? to : L"");
    std::wstring result;
    int count = 0;
    size_t pos = 0;
    for (;;) {
        size_t at = m_text.find(pattern, pos);
        if (at == std::wstring::npos)
            break;
        result.append(m_text, pos, at - pos);
        result += replacement;
        // The search resumes behind the match in the old text and never looks at the replacement.
        // Replacing "a" by "aa" therefore ends, and "aaa" with "aa" replaced by "b" becomes "ba"
        // with a count of 1.
        pos = at + pattern.size();
        ++count;
    }
    if (count) {
        result.append(m_text, pos, std::wstring::npos);
        m_text.swap(result);
    }
    return count;
}

int CString::Remove(wchar_t ch)
{
    size_t before = m_text.size();
    m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
    return static_cast<int>(before - m_text.size());
}

int CString::Insert(int index, LPCWSTR text)
{
    // A negative index inserts at the front, one past the end appends.
    index = Clamp(index, 0, GetLength());
    if (text)
        m_text.insert(static_cast<size_t>(index), std::wstring(text));
    return GetLength();
}

int CString::Delete(int index, int count)
{
    index = Clamp(index, 0, GetLength());
    count = Clamp(count, 0, GetLength() - index);
    m_text.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

void CString::Format(LPCWSTR format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormat(LPCWSTR format, ...)
{
    // Formatting into a separate string lets the arguments point at this string's own text.
    CString tail;
    va_list args;
    va_start(args, format);
    tail.FormatV(format, args);
    va_end(args);
    m_text += tail.m_text;
}

void CString::FormatV(LPCWSTR format, va_list args)
{
    m_text.clear();
    if (!format)
        return;
    va_list probe;
    // Measuring uses up a va_list, so it runs on a copy and args stays fresh for the real
    // formatting.
    va_copy(probe, args);
    int length = _vscwprintf(format, probe);
    va_end(probe);
    if (length <= 0)
        return;
    // One extra character holds the terminator, which the resize below cuts off again.
    std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
    int written = _vsnwprintf(&buffer[0], buffer.size(), format, args);
    if (written < 0)
        written = length;
    buffer.resize(static_cast<size_t>(std::min(written, length)));
    m_text.swap(buffer);
}

LPWSTR CString::GetBuffer(int minLength)
{
    // The string really grows, padded with NULs: GetBuffer(10) on "abc" reports length 10 until
    // ReleaseBuffer. The padding lets ReleaseBuffer(-1) find the end of a shorter text. A smaller
    // minLength never shrinks it.
    if (minLength > GetLength())
        m_text.resize(static_cast<size_t>(minLength));
    return &m_text[0];
}

LPWSTR CString::GetBufferSetLength(int length)
{
    m_text.resize(static_cast<size_t>(length < 0 ? 0 : length));
    return &m_text[0];
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        newLength = static_cast<int>(wcsnlen(m_text.c_str(), m_text.size()));
    // The length can only go down here; a value above the current length is cut to it.
    m_text.resize(static_cast<size_t>(Clamp(newLength, 0, GetLength())));
}

BSTR CString::AllocSysString() const
{
    // The explicit length carries embedded NULs over into the BSTR.
    BSTR result = SysAllocStringLen(m_text.c_str(), static_cast<UINT>(m_text.size()));
    if (!result)
        AfxThrowMemoryException();
    return result;
}

CString operator+(const CString& a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, LPCWSTR b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(LPCWSTR a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, wchar_t b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(wchar_t a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

// Compares full lengths, embedded NULs included, whereas the overloads taking a pointer go through
// Compare and stop at the first NUL.
bool operator==(const CString& a, const CString& b) { return a.Str() == b.Str(); }
bool operator==(const CString& a, LPCWSTR b) { return a.Compare(b) == 0; }
bool operator==(LPCWSTR a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return !(a == b); }
bool operator!=(const CString& a, LPCWSTR b) { return !(a == b); }
bool operator!=(LPCWSTR a, const CString& b) { return !(a == b); }
bool operator<(const CString& a, const CString& b) { return a.Str() < b.Str(); }
