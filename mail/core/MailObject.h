// Root of the mail library's value and model classes: every object takes a
// serial number in order of construction.
#pragma once
#include <cstdint>

class MailObject {
public:
    MailObject();
    virtual ~MailObject();

    uint64_t getSerial() const { return m_serial; }

private:
    uint64_t m_serial;
};
