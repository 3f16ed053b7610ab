// X.509 parsing, by the certificate object and by the reader over the XML
// form: any bytes load or fail cleanly, and a loaded certificate answers its
// names, serial and public key without fault.
#include <stddef.h>
#include <stdint.h>

#include <memory>

#include "core/DataBuffer.h"
#include "core/LogBase.h"
#include "crypto/Rsa.h"
#include "core/XString.h"
#include "pki/Certificate.h"
#include "pki/MailX509.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 100000)
        return 0;
    DataBuffer der;
    der.append(data, (unsigned)size);
    LogNull log;
    // The reader over the XML form answers whatever the bytes hold.
    {
        MailX509 x;
        if (x.loadDerOrP7b(data, (unsigned)size, log, false)) {
            XString text;
            x.getSerial(text);
            x.matchesSerialAndIssuerCn("0A1B", "Test CA", log);
            x.getIssuerPart("2.5.4.3", text, log);
            x.getDistinguishedName(true, true, text, log);
            x.getDistinguishedName(false, false, text, log);
            DataBuffer pub;
            x.getPublicKey(pub);
        }
        MailX509 strict;
        strict.loadDer(der, log, false);
    }
    // A certificate or a .p7b holding certificates.
    std::unique_ptr<Certificate> cert(Certificate::fromDer(der, log));
    if (!cert)
        return 0;
    StringBuffer cn;
    cert->getSubjectPart("CN", cn);
    XString part;
    cert->getIssuerPart("E", part, log);
    cert->getSerial(part);
    RsaKey key;
    cert->loadPublicKey(key, log);
    std::unique_ptr<Certificate> copy(cert->clone());
    return 0;
}
