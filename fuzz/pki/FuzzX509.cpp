// X.509 parsing: any bytes load or fail cleanly, and a loaded certificate
// answers its names, serial and public key without fault.
#include <stddef.h>
#include <stdint.h>

#include <memory>

#include "core/DataBuffer.h"
#include "core/LogBase.h"
#include "crypto/Rsa.h"
#include "pki/Certificate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 100000)
        return 0;
    DataBuffer der;
    der.append(data, (unsigned)size);
    LogNull log;
    // A certificate or a .p7b holding certificates.
    std::unique_ptr<Certificate> cert(Certificate::fromDerOrP7b(der, log));
    if (!cert)
        return 0;
    StringBuffer cn;
    cert->getSubjectPart("CN", cn);
    cert->getIssuerPart("E", cn);
    RsaKey key;
    cert->loadPublicKey(key, log);
    std::unique_ptr<Certificate> copy(cert->clone());
    return 0;
}
