// Unicode-aware text kept lazily in up to three forms: UTF-16LE, ANSI (the
// system code page) and UTF-8. A stale form is rebuilt only when asked for.
#pragma once
#include "core/MailObject.h"
#include "core/StringBuffer.h"
#include "core/DataBuffer.h"

class _mkCharset;

class XString : public MailObject {
public:
    enum AnsiVerdict { AnsiUnknown = 0, AnsiYes = 1, AnsiNo = 2 };

    XString();
    ~XString() override;

    XString(const XString&) = delete;
    XString& operator=(const XString&) = delete;

    // Construction and setting.
    void clear();
    void copyFrom(const XString& other);
    void setFromUtf8(const char* s);
    void setFromUtf8N(const char* s, int n);
    void setFromAnsi(const char* s);
    void setFromUtf8OrAnsi(const char* s, bool utf8);
    void setFromUtf16(const wchar_t* s);
    void setFromUtf16N(const wchar_t* s, int n);

    // Appending and editing.
    void appendUtf8(const char* s);
    void appendUtf8N(const char* s, int n);
    void prependUtf8(const char* s);
    void appendAnsi(const char* s);
    void appendAnsiN(const char* s, int n);
    void appendUtf16(const wchar_t* s);
    void appendUtf16N(const wchar_t* s, int n);
    void appendX(const XString& other);
    void padToEvenLength();
    void shortenBy(int n);
    void toLowerCase();
    void replaceChar(char a, char b);

    // Getting forms; pointers stay valid until the next change of the object.
    const wchar_t* getUtf16();
    const wchar_t* getUtf16Ptr() { return getUtf16(); }
    const char* getAnsi();
    const char* getUtf8();
    StringBuffer& getUtf8Sb();
    DataBuffer& getUtf16Db() { return m_utf16; }
    bool getConverted(const _mkCharset& cs, DataBuffer& out);
    bool isAnsiRepresentable();
    int getNumChars();
    bool isEmpty();

    // Comparing and searching (arguments are UTF-8).
    bool equalsUtf8(const char* s);
    bool equalsIgnoreCaseUtf8(const char* s);
    bool beginsWithUtf8(const char* s);
    bool endsWithUtf8(const char* s);
    bool containsSubstringUtf8(const char* s);
    int indexOfUtf8(const char* s);

    // State, for tests and callers that want to avoid conversions.
    int getAnsiVerdict() const { return m_ansiVerdict; }
    bool isUtf16Current() const { return m_utf16Valid; }
    bool isAnsiCurrent() const { return m_ansiValid; }
    bool isUtf8Current() const { return m_utf8Valid; }

private:
    void makeUtf16Current();
    void makeAnsiCurrent();
    void makeUtf8Current();
    void onlyCurrent(bool utf16, bool ansi, bool utf8);
    void terminateUtf16();
    unsigned utf16Units() const;

    int m_ansiVerdict;
    bool m_utf16Valid;
    bool m_ansiValid;
    bool m_utf8Valid;
    DataBuffer m_utf16;
    StringBuffer m_ansi;
    StringBuffer m_utf8;
};
