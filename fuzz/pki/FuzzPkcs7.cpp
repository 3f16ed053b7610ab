// PKCS #7 loading, signature verification and decryption over any bytes,
// with a key source that holds one certificate and private key.
#include <stddef.h>
#include <stdint.h>

#include <memory>

#include "core/DataBuffer.h"
#include "core/LogBase.h"
#include "pki/Certificate.h"
#include "pki/Pkcs7.h"
#include "pki/SystemCerts.h"
#include "FuzzKeySource.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 100000)
        return 0;
    DataBuffer der;
    der.append(data, (unsigned)size);
    LogNull log;
    Pkcs7 p7;
    bool msCrypto = false;
    // EncryptedData decrypts with this password; everything else ignores it.
    if (!p7.loadPkcs7Der(der, "secret", msCrypto, log, true))
        return 0;
    DataBuffer byKey;
    p7.unEnvelope2(StringBuffer("00A1B2C3D4"), StringBuffer("Test Mail CA"), fuzzRecipientKey(), byKey, log, false);
    DataBuffer out;
    Certificate* cert = nullptr;
    bool wasSigned = false;
    p7.unEnvelope3(fuzzKeySource(), out, &cert, wasSigned, log, true);
    delete cert;
    DataBuffer detached;
    detached.append(data, (unsigned)(size / 2));
    p7.verifyDetachedSignature(detached, &fuzzKeySource(), log, false);
    ExtPtrArray signers;
    signers.setOwnsObjects(true);
    p7.collectSignerCerts(signers);
    return 0;
}
