// A key/value pair of 8-bit texts.
#pragma once
#include "core/MailObject.h"

class StringBuffer;

class StringPair : public MailObject {
public:
    StringPair(const char* key, const char* value);
    ~StringPair() override;

    StringPair(const StringPair&) = delete;
    StringPair& operator=(const StringPair&) = delete;

    const char* getKey() const;
    const char* getValue() const;

private:
    StringBuffer* m_key;    // null when the key given was null or empty
    StringBuffer* m_value;  // null when the value given was null or empty
};
