#include "core/MailObject.h"

namespace {
// Unsynchronised on purpose: objects of one API call live on one thread.
uint64_t g_nextSerial = 0;
}

MailObject::MailObject() : m_serial(g_nextSerial++) {}

MailObject::~MailObject() {}
