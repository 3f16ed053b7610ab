// Transfer encodings of mail: base64 and quoted-printable for bodies, the
// encoded words of header text (B and Q forms), URL form encoding for
// parameter values, and header unfolding. Everything works on 8-bit data and
// nothing logs; arrays returned by the free functions are freed with delete[].
#pragma once

class StringBuffer;
class DataBuffer;
class Output;
class ProgressMonitor;
class LogBase;

class ContentCoding {
public:
    ContentCoding() : m_lineLength(76), m_commaFlag(false) {}
    virtual ~ContentCoding() {}

    // Line length of base64 lines and quoted-printable soft breaks (at least 10).
    void setLineLength(int n) { m_lineLength = n <= 10 ? 10 : n; }
    int getLineLength() const { return m_lineLength; }
    // With the flag set, Q words also escape ',' (for address lists).
    void setCommaFlag(bool on) { m_commaFlag = on; }
    bool getCommaFlag() const { return m_commaFlag; }

    // Base64 in lines of the line length, always ending with CR LF.
    void encodeBase64(const void* bytes, unsigned n, StringBuffer& out) const;
    // The same text through an output stream, in chunks; false when the stream refuses one.
    bool encodeBase64Opts(const void* bytes, unsigned n, Output& out, ProgressMonitor* monitor, LogBase& log) const;
    // Decoded bytes replace out's content; empty text gives an empty out.
    static bool decodeBase64ToDb(const char* text, unsigned length, DataBuffer& out);

    // Quoted-printable with soft breaks at the line length.
    void encodeQuotedPrintable(const void* bytes, unsigned n, StringBuffer& out) const;
    // Decoded bytes replace out's content; false (out unchanged) for empty text.
    static bool decodeQuotedPrintableToDb(const char* text, unsigned length, DataBuffer& out);

    // Header text as encoded words. codePage is the text's code page (0 = UTF-8),
    // charsetName the name written into the words. No word exceeds 75 characters.
    void encodeRfc2047(const void* bytes, unsigned n, int codePage, const char* charsetName, StringBuffer& out) const;
    void encodeRfc2047Q(const void* bytes, unsigned n, int codePage, const char* charsetName, StringBuffer& out) const;
    // One B or Q word chosen by the charset; text already holding words is kept as it is.
    void encodeRfc2047Cjk(const void* bytes, unsigned n, const char* charsetName, StringBuffer& out) const;
    void writeBWord(const void* bytes, unsigned n, const char* charsetName, StringBuffer& out) const;
    void writeQWord(const void* bytes, unsigned n, const char* charsetName, StringBuffer& out) const;
    static char* qEncode(const void* bytes, unsigned n, unsigned& outLength);
    static char* qEncodeCommas(const void* bytes, unsigned n, unsigned& outLength);

    // Decoding encoded words in header text. A malformed word is kept as it stands.
    static void decodeRfc2047ToUtf8(StringBuffer& text);
    static void decodeRfc2047(const StringBuffer& text, DataBuffer& out);
    // As decodeRfc2047ToUtf8, with commas inside decoded words written as "_COMMA_".
    static void decodeRfc2047Addresses(StringBuffer& text, bool& commaReplaced);

private:
    int m_lineLength;
    bool m_commaFlag;
};

// Base64 without line breaks.
void encodeBase64NoCrlf(const void* bytes, unsigned n, StringBuffer& out);
void encodeBase64WithAlphabet(const void* bytes, unsigned n, const char* alphabet, StringBuffer& out);
// A new null-terminated array with the encoding; null (length 0) for n = 0.
char* encodeBase64Raw(const void* bytes, unsigned n, unsigned& outLength);
// A new array with the decoded bytes; null (count 0) for empty text.
unsigned char* decodeBase64(const char* text, unsigned length, unsigned& outCount);

// A new array with the decoded bytes; null for empty text.
unsigned char* decodeQuotedPrintableRaw(const char* text, unsigned length, unsigned& outLength);

// Q-form decoding; a length below 1 means the text is null-terminated. A new
// null-terminated array, or null for null or empty text.
char* qDecodeRaw(const char* text, int length, unsigned& outLength);

// URL form encoding ('+' for blanks, %XX escapes).
void urlEncode(const void* bytes, unsigned n, StringBuffer& out);
void urlDecodeToDb(const StringBuffer& text, DataBuffer& out);
void urlDecodeSb(StringBuffer& text);

// Copies header text without CR and LF; a TAB right after a LF becomes a blank.
void unfoldLineBreaks(const StringBuffer& in, StringBuffer& out);
