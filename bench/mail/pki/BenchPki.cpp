// The certificate and S/MIME code beside OpenSSL in the same run, in calls
// per second and the ratio ours / OpenSSL (above 1 is faster):
//  - DER decode and re-encode of a PFX (Asn1 / d2i_PKCS12 + i2d_PKCS12);
//  - the XML form of a two-signer signature (AsnItem::derToXml / ASN1_parse_dump
//    into a memory BIO, OpenSSL's own text form of DER);
//  - verifying an opaque S/MIME signature (Pkcs7 / PKCS7_verify, no chain check);
//  - decrypting a PBES2 key, AES-256 with 2048 PBKDF2-SHA256 iterations
//    (Pkcs5::Pbes2Decrypt / PKCS8_decrypt).
#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/pkcs12.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "../BenchTiming.h"
#include "core/ContentCoding.h"
#include "core/DataBuffer.h"
#include "core/ExtPtrArray.h"
#include "core/LogBase.h"
#include "core/StringBuffer.h"
#include "crypto/PasswordDecrypt.h"
#include "pki/Asn1.h"
#include "pki/AsnItem.h"
#include "pki/Pkcs7.h"

namespace {

bool load(const char* name, DataBuffer& b)
{
    LogNull log;
    return b.loadFileUtf8((std::string(GW_PKI_DATA) + name).c_str(), &log);
}

void row(const char* what, double oursSec, double theirsSec)
{
    printf("%-34s %10.0f /s   OpenSSL %10.0f /s   ratio %.2f\n", what, 1 / oursSec, 1 / theirsSec,
           theirsSec / oursSec);
}

double seconds(const std::function<void()>& fn) { return bestSecondsPerCall(fn, 0.3); }

} // namespace

int main()
{
    LogNull log;
    DataBuffer pfx, sig, eml, p8;
    if (!load("alice.p12", pfx) || !load("two-signers.p7s", sig) || !load("signed-opaque.eml", eml) ||
        !load("key-pbes2-aes256.p8", p8)) {
        fprintf(stderr, "fixtures missing\n");
        return 1;
    }

    double ours = seconds([&] {
        std::unique_ptr<Asn1> t(Asn1::decodeDb(pfx, log));
        DataBuffer out;
        t->encode(out, false, log);
    });
    double theirs = seconds([&] {
        const unsigned char* p = pfx.getData();
        PKCS12* p12 = d2i_PKCS12(nullptr, &p, (long)pfx.getSize());
        unsigned char* out = nullptr;
        int n = i2d_PKCS12(p12, &out);
        (void)n;
        OPENSSL_free(out);
        PKCS12_free(p12);
    });
    row("DER decode + encode (PFX)", ours, theirs);

    ours = seconds([&] {
        StringBuffer xml;
        ExtPtrArray ext;
        ext.setOwnsObjects(true);
        AsnItem::derToXml(sig, true, xml, &ext, log, false);
    });
    theirs = seconds([&] {
        BIO* b = BIO_new(BIO_s_mem());
        ASN1_parse_dump(b, sig.getData(), (long)sig.getSize(), 2, 0);
        BIO_free(b);
    });
    row("DER to text form (signature)", ours, theirs);

    std::string text((const char*)eml.getData(), eml.getSize());
    std::string b64 = text.substr(text.find("\r\n\r\n") + 4);
    DataBuffer der;
    ContentCoding::decodeBase64ToDb(b64.c_str(), (unsigned)b64.size(), der);
    ours = seconds([&] {
        Pkcs7 p7;
        bool ms = false;
        p7.loadPkcs7Der(der, nullptr, ms, log, false);
        DataBuffer content;
        p7.verifyOpaqueSignature(content, nullptr, log, false);
    });
    theirs = seconds([&] {
        const unsigned char* p = der.getData();
        PKCS7* p7 = d2i_PKCS7(nullptr, &p, (long)der.getSize());
        BIO* out = BIO_new(BIO_s_mem());
        PKCS7_verify(p7, nullptr, nullptr, nullptr, out, PKCS7_NOVERIFY);
        BIO_free(out);
        PKCS7_free(p7);
    });
    row("opaque signature verify", ours, theirs);

    std::unique_ptr<Asn1> k(Asn1::decodeDb(p8, log));
    const Asn1* params = k->child(0)->child(1);
    const Asn1* kdf = params->child(0)->child(1);
    DataBuffer salt, iv, enc;
    long iterations = 0;
    kdf->child(0)->getOctets(salt);
    kdf->child(1)->getSmallInteger(iterations);
    params->child(1)->child(1)->getOctets(iv);
    k->child(1)->getOctets(enc);
    ours = seconds([&] {
        DataBuffer out;
        Pkcs5::Pbes2Decrypt("secret", "sha256", "aes", 256, 0, salt, (int)iterations, iv, enc, out, log);
    });
    theirs = seconds([&] {
        const unsigned char* p = p8.getData();
        X509_SIG* s = d2i_X509_SIG(nullptr, &p, (long)p8.getSize());
        PKCS8_PRIV_KEY_INFO* info = PKCS8_decrypt(s, "secret", 6);
        PKCS8_PRIV_KEY_INFO_free(info);
        X509_SIG_free(s);
    });
    row("PBES2 key decrypt (2048 iter.)", ours, theirs);
    return 0;
}
