// Whole messages through the e-mail load with S/MIME unwrapping: any bytes
// load without fault, whatever layers of signing and enveloping they claim.
#include <stddef.h>
#include <stdint.h>

#include <memory>

#include "core/DataBuffer.h"
#include "core/LogBase.h"
#include "mime/Email2.h"
#include "pki/SystemCerts.h"
#include "pki/UnwrapInfo.h"
#include "FuzzKeySource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 200000)
        return 0;
    CryptoSettings2 settings;
    LoadSecurity sec = {&fuzzKeySource(), &settings, true};
    DataBuffer bytes;
    bytes.append(data, (unsigned)size);
    LogNull log;
    std::unique_ptr<Email2> e(Email2::createFromMimeBytes(bytes, true, log, &sec));
    return 0;
}
