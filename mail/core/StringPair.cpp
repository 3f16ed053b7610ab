/*
 * Stores key and value in separate StringBuffers that the pair owns and deletes. Null or empty
 * input allocates nothing, and the getters then return "".
 */
#include "core/StringPair.h"

#include <new>

#include "core/StringBuffer.h"

StringPair::StringPair(const char* key, const char* value) : m_key(nullptr), m_value(nullptr) {
    if (key && *key) m_key = new (std::nothrow) StringBuffer(key);
    if (value && *value) m_value = new (std::nothrow) StringBuffer(value);
}

StringPair::~StringPair() {
    delete m_key;
    delete m_value;
}

const char* StringPair::getKey() const { return m_key ? m_key->getString() : ""; }

const char* StringPair::getValue() const { return m_value ? m_value->getString() : ""; }
