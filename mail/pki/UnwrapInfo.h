// S/MIME settings and the outcome record of unwrapping one message.
#pragma once
#include "core/ExtPtrArray.h"
#include "core/StringBuffer.h"

class CryptoSettings2 {
public:
    CryptoSettings2() {}
    virtual ~CryptoSettings2() {}
    void copyFrom(const CryptoSettings2& other)
    {
        m_cspName.setSb(other.m_cspName);
        m_keyContainer.setSb(other.m_keyContainer);
    }

    StringBuffer m_cspName;
    StringBuffer m_keyContainer;
};

class UnwrapInfo {
public:
    UnwrapInfo()
        : m_securityWrapped(false), m_allSigsValid(true), m_allDecrypted(true), m_numSigned(0), m_numEncrypted(0),
          m_allSignersTrusted(true)
    {
        m_signerCerts.setOwnsObjects(true);
        m_decryptCerts.setOwnsObjects(true);
    }
    virtual ~UnwrapInfo() {}
    UnwrapInfo(const UnwrapInfo&) = delete;
    UnwrapInfo& operator=(const UnwrapInfo&) = delete;

    CryptoSettings2 m_settings;
    bool m_securityWrapped;
    bool m_allSigsValid;
    bool m_allDecrypted;
    int m_numSigned;
    int m_numEncrypted;
    ExtPtrArray m_signerCerts;  // Certificate
    ExtPtrArray m_decryptCerts; // Certificate
    // Whether every signer whose signature held has a certificate that chains
    // to a trusted root; the first reason found when not.
    bool m_allSignersTrusted;
    StringBuffer m_trustProblem;

    void noteTrust(bool trusted, const StringBuffer& problem)
    {
        if (trusted)
            return;
        m_allSignersTrusted = false;
        if (m_trustProblem.isEmpty())
            m_trustProblem.setSb(problem);
    }
};
