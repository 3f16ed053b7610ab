#include "core/MailCritSec.h"

#include "core/SystemCalls.h"

MailCritSec::MailCritSec() : m_section(sys::createCriticalSection()) {}

MailCritSec::~MailCritSec() {
    // Wait for a thread that still holds the section before it goes away.
    sys::enterCriticalSection(m_section);
    sys::leaveCriticalSection(m_section);
    sys::deleteCriticalSection(m_section);
    m_section = nullptr;
}

void MailCritSec::enterCriticalSection() { sys::enterCriticalSection(m_section); }

void MailCritSec::leaveCriticalSection() { sys::leaveCriticalSection(m_section); }
