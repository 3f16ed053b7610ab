// The library's one lock type: a re-entrant critical section.
#pragma once

class MailCritSec {
public:
    MailCritSec();
    virtual ~MailCritSec();

    MailCritSec(const MailCritSec&) = delete;
    MailCritSec& operator=(const MailCritSec&) = delete;

    void enterCriticalSection();
    void leaveCriticalSection();

private:
    void* m_section;  // platform lock object, see SystemCalls
};

// Holds a MailCritSec for the life of a scope.
class MailCritSecLock {
public:
    explicit MailCritSecLock(MailCritSec& cs) : m_cs(cs) { m_cs.enterCriticalSection(); }
    ~MailCritSecLock() { m_cs.leaveCriticalSection(); }
    MailCritSecLock(const MailCritSecLock&) = delete;
    MailCritSecLock& operator=(const MailCritSecLock&) = delete;

private:
    MailCritSec& m_cs;
};
