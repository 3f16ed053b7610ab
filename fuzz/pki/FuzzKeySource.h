// The fuzzers' key source: the test recipient's certificate and key, loaded once.
#pragma once
#include <string>

#include "core/DataBuffer.h"
#include "core/LogBase.h"
#include "pki/SystemCerts.h"

inline SystemCerts& fuzzKeySource()
{
    static SystemCerts* certs = [] {
        SystemCerts* c = new SystemCerts;
        c->setUseSystemStores(false);
        DataBuffer cert, key;
        LogNull log;
        std::string dir = GW_PKI_DATA;
        if (cert.loadFileUtf8((dir + "alice.der").c_str(), &log) && key.loadFileUtf8((dir + "alice-key.der").c_str(), &log))
            c->addCertificate(cert, &key, log);
        return c;
    }();
    return *certs;
}

// The same recipient's private key (PKCS #1 DER), for decryption by a named recipient.
inline const DataBuffer& fuzzRecipientKey()
{
    static DataBuffer* key = [] {
        DataBuffer* k = new DataBuffer;
        LogNull log;
        k->loadFileUtf8((std::string(GW_PKI_DATA) + "alice-key.der").c_str(), &log);
        return k;
    }();
    return *key;
}
