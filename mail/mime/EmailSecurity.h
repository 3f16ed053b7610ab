// What S/MIME unwrapping found while an e-mail loaded, and what a load
// needs to unwrap: where certificates and keys come from.
#pragma once
#include "core/ExtPtrArray.h"
#include "core/StringBuffer.h"

class CryptoSettings2;
class SystemCerts;

struct LoadSecurity {
    SystemCerts* certs;
    const CryptoSettings2* settings;
    bool verbose;
};

class EmailSecurity {
public:
    EmailSecurity();
    EmailSecurity(const EmailSecurity&) = delete;
    EmailSecurity& operator=(const EmailSecurity&) = delete;
    // Copies the flags and counts and moves the certificates out of other.
    void takeFrom(EmailSecurity& other);
    // Adds what an attached message's unwrapping found (its certificates move here).
    void addNested(EmailSecurity& inner);

    bool m_wrapped;
    bool m_allSigsValid;
    bool m_allDecrypted;
    int m_numSigned;
    int m_numEncrypted;
    ExtPtrArray m_signerCerts;  // Certificate, owned
    ExtPtrArray m_decryptCerts; // Certificate, owned
    bool m_allSignersTrusted;
    StringBuffer m_trustProblem;
};
