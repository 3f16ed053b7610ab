/*
 * Keeps attribute names and values packed back to back in one text buffer, with an integer array
 * holding their lengths alternately. Pair i has its name length at index 2i and its value length
 * at 2i + 1, and its text starts at the sum of all earlier lengths. Every change must therefore
 * update both stores together, or later pairs are read from the wrong place. Lookups walk the
 * lengths from the start, and serialization writes the pairs in stored order as escaped markup
 * attributes.
 */
#include "core/ExtPtrArray.h"
#include "core/StringBuffer.h"
#include "core/TreeNode.h"

#include <new>
#include <string.h>

// Allocation doesn't throw, so either pointer may stay null; methods check this before using the
// stores.
AttributeSet::AttributeSet()
    : m_lengths(new (std::nothrow) ExtIntArray(6, 15)), m_text(new (std::nothrow) StringBuffer(50))
{
}

AttributeSet::~AttributeSet()
{
    delete m_lengths;
    delete m_text;
}

int AttributeSet::getCount() const
{
    return m_lengths ? m_lengths->getSize() / 2 : 0;
}

// Callers must have checked i and the stores. With id=7 and class=ab the lengths are 2, 1, 5, 2,
// so pair 1 starts at 3.
int AttributeSet::offsetOf(int i) const
{
    int offset = 0;
    for (int k = 0; k < 2 * i; ++k)
        offset += m_lengths->elementAt(k);
    return offset;
}

// Adds the whole pair or nothing. A null value is stored as empty, and an existing pair of the
// same name is neither searched for nor replaced.
bool AttributeSet::add(const char* name, int nameLength, const char* value, int valueLength)
{
    if (!isValid() || !name || nameLength <= 0)
        return false;
    if (!value)
        valueLength = 0;
    int oldSize = m_text->getSize();
    if (!m_text->appendN(name, nameLength) || (valueLength > 0 && !m_text->appendN(value, valueLength))) {
        // Cuts the text back to its old size, since a name may already have been appended when the
        // value fails.
        m_text->shortenBy(m_text->getSize() - oldSize);
        return false;
    }
    if (!m_lengths->append(nameLength)) {
        m_text->shortenBy(m_text->getSize() - oldSize);
        return false;
    }
    if (!m_lengths->append(valueLength)) {
        // The name length is already in the array and must go too; an odd number of entries would
        // shift every later pair.
        m_lengths->removeAt(m_lengths->getSize() - 1);
        m_text->shortenBy(m_text->getSize() - oldSize);
        return false;
    }
    return true;
}

// Either output may be null when the caller needs only the other; a bad index leaves both
// untouched.
bool AttributeSet::getAt(int i, StringBuffer* name, StringBuffer* value) const
{
    if (!isValid() || i < 0 || i >= getCount())
        return false;
    int offset = offsetOf(i);
    int nameLength = m_lengths->elementAt(2 * i);
    int valueLength = m_lengths->elementAt(2 * i + 1);
    if (name) {
        name->clear();
        name->appendN(m_text->getString() + offset, nameLength);
    }
    if (value) {
        value->clear();
        value->appendN(m_text->getString() + offset + nameLength, valueLength);
    }
    return true;
}

// Returns the first pair whose name matches exactly, including case, or -1. Lengths are compared
// first because stored names have no terminator.
int AttributeSet::find(const char* name) const
{
    if (!isValid() || !name)
        return -1;
    int want = (int)strlen(name);
    const char* text = m_text->getString();
    int offset = 0;
    int count = getCount();
    for (int i = 0; i < count; ++i) {
        int nameLength = m_lengths->elementAt(2 * i);
        if (nameLength == want && memcmp(text + offset, name, (size_t)want) == 0)
            return i;
        // Advancing the offset here keeps the search to one pass, where calling offsetOf for each
        // pair would sum the lengths again.
        offset += nameLength + m_lengths->elementAt(2 * i + 1);
    }
    return -1;
}

// Goes on past pairs with the same name but another value, so it can succeed where the pair given
// by find doesn't match. A null value matches an empty one.
bool AttributeSet::hasNameValue(const char* name, const char* value) const
{
    if (!isValid() || !name)
        return false;
    if (!value)
        value = "";
    int nameWant = (int)strlen(name);
    int valueWant = (int)strlen(value);
    const char* text = m_text->getString();
    int offset = 0;
    int count = getCount();
    for (int i = 0; i < count; ++i) {
        int nameLength = m_lengths->elementAt(2 * i);
        int valueLength = m_lengths->elementAt(2 * i + 1);
        if (nameLength == nameWant && valueLength == valueWant && memcmp(text + offset, name, (size_t)nameWant) == 0 &&
            memcmp(text + offset + nameLength, value, (size_t)valueWant) == 0)
            return true;
        offset += nameLength + valueLength;
    }
    return false;
}

void AttributeSet::removeAt(int i)
{
    if (!isValid() || i < 0 || i >= getCount())
        return;
    // Position and size must be read before the lengths are removed.
    int offset = offsetOf(i);
    int total = m_lengths->elementAt(2 * i) + m_lengths->elementAt(2 * i + 1);
    m_text->removeChunk(offset, total);
    // The higher index goes first; removing 2i first would move the value length down to that
    // place.
    m_lengths->removeAt(2 * i + 1);
    m_lengths->removeAt(2 * i);
}

// Stops at n or at the first zero byte, whichever comes first, and stages the output in a local
// chunk to append it in larger pieces.
void AttributeSet::appendEscapedValue(const char* value, int n, StringBuffer& out)
{
    char chunk[512];
    int used = 0;
    for (int i = 0; i < n && value[i]; ++i) {
        // Flushing above 504 leaves at least eight free bytes, enough for the longest escape,
        // which has six.
        if (used > (int)sizeof(chunk) - 8) {
            out.appendN(chunk, used);
            used = 0;
        }
        const char* esc = nullptr;
        switch (value[i]) {
        case '"': esc = "&quot;"; break;
        case '\'': esc = "&apos;"; break;
        case '<': esc = "&lt;"; break;
        case '>': esc = "&gt;"; break;
        // Every ampersand is escaped: values hold text, not references, so a
        // literal "&#233;" must come back as those six characters.
        case '&': esc = "&amp;"; break;
        // The continue belongs to the for loop and skips the escape copy below.
        default: chunk[used++] = value[i]; continue;
        }
        size_t len = strlen(esc);
        memcpy(chunk + used, esc, len);
        used += (int)len;
    }
    if (used)
        out.appendN(chunk, used);
}

void AttributeSet::serialize(StringBuffer& out) const
{
    if (!isValid())
        return;
    const char* text = m_text->getString();
    int offset = 0;
    int count = getCount();
    for (int i = 0; i < count; ++i) {
        int nameLength = m_lengths->elementAt(2 * i);
        int valueLength = m_lengths->elementAt(2 * i + 1);
        // The leading space lets the result follow a tag name directly. The name id with value a<b
        // gives id="a&lt;b" after that space.
        out.appendChar(' ');
        out.appendN(text + offset, nameLength);
        out.appendN("=\"", 2);
        appendEscapedValue(text + offset + nameLength, valueLength, out);
        out.appendChar('"');
        offset += nameLength + valueLength;
    }
}
