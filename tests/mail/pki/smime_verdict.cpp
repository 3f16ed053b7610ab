// Prints this library's verdict on each file given: "NAME ROUTE 1|0" per
// line. A .eml is unwrapped as a message loads (all signatures valid or
// not), once with the default settings and, where CryptoAPI exists, once
// with settings that name a GOST provider (the CryptoAPI route); a .der is
// rendered as the ASN.1 tree the PKCS #7 loader reads. A checker compares
// the verdicts with openssl's.
#include <stdio.h>
#include <string.h>

#include <memory>
#include <string>

#include "core/DataBuffer.h"
#include "core/ExtPtrArray.h"
#include "core/LogBase.h"
#include "core/StringBuffer.h"
#include "mime/Email2.h"
#include "mime/EmailSecurity.h"
#include "pki/AsnItem.h"
#include "pki/SystemCerts.h"
#include "pki/UnwrapInfo.h"

namespace {

std::string caseName(const std::string& path)
{
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool endsWith(const std::string& s, const char* tail)
{
    size_t n = strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

bool unwrapVerdict(const DataBuffer& eml, const char* csp)
{
    DataBuffer bytes;
    bytes.appendBuffer(eml);
    SystemCerts certs;
    CryptoSettings2 settings;
    settings.m_cspName.setString(csp);
    LoadSecurity sec = {&certs, &settings, false};
    LogNull log;
    std::unique_ptr<Email2> email(Email2::createFromMimeBytes(bytes, false, log, &sec));
    return email && email->m_security.m_numSigned > 0 && email->m_security.m_allSigsValid;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        std::string path = argv[i];
        DataBuffer data;
        LogNull quiet;
        if (!data.loadFileUtf8(path.c_str(), &quiet)) {
            fprintf(stderr, "cannot read %s\n", path.c_str());
            return 2;
        }
        std::string name = caseName(path);
        if (endsWith(path, ".der")) {
            StringBuffer xml;
            ExtPtrArray blobs;
            blobs.setOwnsObjects(true);
            printf("%s der %d\n", name.c_str(), AsnItem::derToXml(data, true, xml, &blobs, quiet, false) ? 1 : 0);
            continue;
        }
        printf("%s unwrap %d\n", name.c_str(), unwrapVerdict(data, "") ? 1 : 0);
#ifdef _WIN32
        printf("%s unwrap-gost-csp %d\n", name.c_str(),
               unwrapVerdict(data, "Crypto-Pro GOST R 34.10-2001 Cryptographic Service Provider") ? 1 : 0);
#endif
    }
    return 0;
}
