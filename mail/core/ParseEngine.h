// A cursor over a text with skip, seek and capture operations; the text's
// terminating null ends every scan.
#pragma once
#include "core/StringBuffer.h"

// Forward declaration is enough here, as the constructor takes the buffer by reference.
class DataBuffer;

// The cursor is an index into m_text rather than a pointer, so it stays meaningful when the text's
// block moves. It has to lie between 0 and the text length, because the inline readers below index
// with it unchecked.
class ParseEngine {
public:
    ParseEngine();
    explicit ParseEngine(const DataBuffer& db);
    virtual ~ParseEngine();

    ParseEngine(const ParseEngine&) = delete;
    ParseEngine& operator=(const ParseEngine&) = delete;

    void setString(const char* s);
    void appendText(const char* s);
    bool atEnd() const;
    int getPosition() const { return m_pos; }
    void setPosition(int pos);
    // Points into m_text's own block, so fetch it again after anything that may reallocate the
    // text.
    const char* current() const { return m_text.getString() + m_pos; }
    char currentChar() const { return m_text.getString()[m_pos]; }
    // At the end this does nothing, so a loop on advance() can't step over the null.
    void advance() { if (!atEnd()) ++m_pos; }
    // Changes made through this reference leave m_pos as it is; after shortening the text, bring
    // the position back into range.
    StringBuffer& getText() { return m_text; }

    void skipChars(char a, char b, char c, char d);
    void skipCharsInSet(const char* set);
    void seekChar(char c);
    bool seekCharBefore(char c, char stop);
    bool skipPastSubstring(const char* s);
    bool seekSubstringNoCase(const char* s);
    void captureToNextChar(char c, StringBuffer& out);
    void captureToCharQuoted(char c, StringBuffer& out);
    int captureUntilInSet(const char* set, StringBuffer& out);
    void captureUntilInSetEscaped(const char* set, StringBuffer& out);
    void captureToAnyOf7(const char* chars, StringBuffer& out);
    void captureToAnyOf5(const char* chars, StringBuffer& out);
    void captureToAnyOf4(const char* chars, StringBuffer& out);
    void captureToAnyOf2(const char* chars, StringBuffer& out);
    bool captureToSubstringNoCase(const char* s, StringBuffer& out);
    bool captureBalanced(char open, char close, int depth, StringBuffer& out);
    void removeCharFromRest(char c);

private:
    void captureToAnyOfN(const char* chars, int n, StringBuffer& out);

    StringBuffer m_text;
    int m_pos;
};
