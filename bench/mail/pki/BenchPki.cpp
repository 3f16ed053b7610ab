// The certificate and S/MIME code beside OpenSSL in the same run, in calls
// per second of processor time and the ratio ours / OpenSSL (above 1 is faster):
//  - DER decode and re-encode of a PFX (Asn1 / d2i_PKCS12 + i2d_PKCS12);
//  - the XML form of a two-signer signature (AsnItem::derToXml / ASN1_parse_dump
//    into a memory BIO, OpenSSL's own text form of DER);
//  - reading a certificate (Certificate::fromDer, MailX509::loadDer / d2i_X509);
//  - loading an opaque signed PKCS #7 (Pkcs7::loadPkcs7Der / d2i_PKCS7);
//  - verifying an opaque S/MIME signature (Pkcs7 / PKCS7_verify, no chain check);
//  - verifying a detached two-signer signature over the body it signs;
//  - decrypting an AES-128 enveloped message with the recipient's key, read
//    from its DER on every call on both sides (Pkcs7::unEnvelope2 / PKCS7_decrypt);
//  - decrypting a PBES2 key, AES-256 with 2048 PBKDF2-SHA256 iterations
//    (Pkcs5::Pbes2Decrypt / PKCS8_decrypt).
//   bench_mail_pki [word]   runs only the rows whose name holds the word
//                           (for a profiler: "verify", "load", "decrypt" ...)
//   bench_mail_pki word ours   the same, without the OpenSSL side
#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "core/ContentCoding.h"
#include "core/DataBuffer.h"
#include "core/ExtPtrArray.h"
#include "core/LogBase.h"
#include "core/StringBuffer.h"
#include "crypto/PasswordDecrypt.h"
#include "pki/Asn1.h"
#include "pki/AsnItem.h"
#include "pki/Certificate.h"
#include "pki/MailX509.h"
#include "pki/Pkcs7.h"

namespace {

const char* g_only = nullptr;
bool g_oursOnly = false; // for a profiler: the other side is not run

bool load(const char* name, DataBuffer& b)
{
    LogNull log;
    return b.loadFileUtf8((std::string(GW_PKI_DATA) + name).c_str(), &log);
}

// The DER inside an S/MIME message whose body is base64.
bool loadSmimeBody(const char* name, DataBuffer& der)
{
    DataBuffer eml;
    if (!load(name, eml))
        return false;
    std::string text((const char*)eml.getData(), eml.getSize());
    size_t at = text.find("\r\n\r\n");
    if (at == std::string::npos)
        return false;
    std::string b64 = text.substr(at + 4);
    return ContentCoding::decodeBase64ToDb(b64.c_str(), (unsigned)b64.size(), der) && der.getSize() > 0;
}

// Processor time of this thread, not the wall clock: on a shared machine
// the wall clock also counts the time other programs held the core.
double threadSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + t.tv_nsec * 1e-9;
}

// Best of three rounds, each repeating fn for at least 0.3 s.
double seconds(const std::function<void()>& fn)
{
    double best = 1e30;
    for (int round = 0; round < 3; ++round) {
        int reps = 0;
        double start = threadSeconds(), elapsed;
        do {
            fn();
            ++reps;
            elapsed = threadSeconds() - start;
        } while (elapsed < 0.3);
        if (elapsed / reps < best)
            best = elapsed / reps;
    }
    return best;
}

// Runs and prints one row unless a filter leaves it out.
void row(const char* what, const std::function<void()>& ours, const std::function<void()>& theirs)
{
    if (g_only && !strstr(what, g_only))
        return;
    double o = seconds(ours);
    if (g_oursOnly) {
        printf("%-34s %10.0f /s\n", what, 1 / o);
        return;
    }
    double t = seconds(theirs);
    printf("%-34s %10.0f /s   OpenSSL %10.0f /s   ratio %.2f\n", what, 1 / o, 1 / t, t / o);
    fflush(stdout);
}

[[noreturn]] void fail(const char* what)
{
    fprintf(stderr, "%s failed\n", what);
    exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
        g_only = argv[1];
    g_oursOnly = argc > 2 && !strcmp(argv[2], "ours");
    LogNull log;
    DataBuffer pfx, sig, p8, certDer, detached, body, keyDer, opaque, enveloped;
    if (!load("alice.p12", pfx) || !load("two-signers.p7s", sig) || !load("key-pbes2-aes256.p8", p8) ||
        !load("alice.der", certDer) || !load("alice-detached.p7s", detached) || !load("body.txt", body) ||
        !load("alice-key.der", keyDer) || !loadSmimeBody("signed-opaque.eml", opaque) ||
        !loadSmimeBody("enc-aes128.eml", enveloped)) {
        fprintf(stderr, "fixtures missing\n");
        return 1;
    }

    row(
        "DER decode + encode (PFX)",
        [&] {
            std::unique_ptr<Asn1> t(Asn1::decodeDb(pfx, log));
            DataBuffer out;
            t->encode(out, false, log);
        },
        [&] {
            const unsigned char* p = pfx.getData();
            PKCS12* p12 = d2i_PKCS12(nullptr, &p, (long)pfx.getSize());
            unsigned char* out = nullptr;
            int n = i2d_PKCS12(p12, &out);
            (void)n;
            OPENSSL_free(out);
            PKCS12_free(p12);
        });

    row(
        "DER to text form (signature)",
        [&] {
            StringBuffer xml;
            ExtPtrArray ext;
            ext.setOwnsObjects(true);
            AsnItem::derToXml(sig, true, xml, &ext, log, false);
        },
        [&] {
            BIO* b = BIO_new(BIO_s_mem());
            ASN1_parse_dump(b, sig.getData(), (long)sig.getSize(), 2, 0);
            BIO_free(b);
        });

    auto d2iX509 = [&] {
        const unsigned char* p = certDer.getData();
        X509* x = d2i_X509(nullptr, &p, (long)certDer.getSize());
        if (!x)
            fail("d2i_X509");
        X509_free(x);
    };
    row(
        "certificate parse (Certificate)",
        [&] {
            std::unique_ptr<Certificate> c(Certificate::fromDer(certDer, log));
            if (!c)
                fail("Certificate::fromDer");
        },
        d2iX509);
    row(
        "certificate parse (MailX509)",
        [&] {
            MailX509 c;
            if (!c.loadDer(certDer, log, false))
                fail("MailX509::loadDer");
        },
        d2iX509);

    row(
        "PKCS #7 load (opaque signed)",
        [&] {
            Pkcs7 p7;
            bool ms = false;
            if (!p7.loadPkcs7Der(opaque, nullptr, ms, log, false))
                fail("loadPkcs7Der");
        },
        [&] {
            const unsigned char* p = opaque.getData();
            PKCS7* p7 = d2i_PKCS7(nullptr, &p, (long)opaque.getSize());
            if (!p7)
                fail("d2i_PKCS7");
            PKCS7_free(p7);
        });

    row(
        "opaque signature verify",
        [&] {
            Pkcs7 p7;
            bool ms = false;
            p7.loadPkcs7Der(opaque, nullptr, ms, log, false);
            DataBuffer content;
            if (!p7.verifyOpaqueSignature(content, nullptr, log, false))
                fail("verifyOpaqueSignature");
        },
        [&] {
            const unsigned char* p = opaque.getData();
            PKCS7* p7 = d2i_PKCS7(nullptr, &p, (long)opaque.getSize());
            BIO* out = BIO_new(BIO_s_mem());
            if (PKCS7_verify(p7, nullptr, nullptr, nullptr, out, PKCS7_NOVERIFY) != 1)
                fail("PKCS7_verify");
            BIO_free(out);
            PKCS7_free(p7);
        });

    auto detachedRow = [&](const char* what, const DataBuffer& p7s) {
        row(
            what,
            [&] {
                Pkcs7 p7;
                bool ms = false;
                p7.loadPkcs7Der(p7s, nullptr, ms, log, false);
                if (!p7.verifyDetachedSignature(body, nullptr, log, false))
                    fail("verifyDetachedSignature");
            },
            [&] {
                const unsigned char* p = p7s.getData();
                PKCS7* p7 = d2i_PKCS7(nullptr, &p, (long)p7s.getSize());
                BIO* in = BIO_new_mem_buf(body.getData(), (int)body.getSize());
                if (PKCS7_verify(p7, nullptr, nullptr, in, nullptr, PKCS7_NOVERIFY | PKCS7_BINARY) != 1)
                    fail("PKCS7_verify detached");
                BIO_free(in);
                PKCS7_free(p7);
            });
    };
    detachedRow("detached verify (two signers)", sig);
    detachedRow("detached verify (one signer)", detached);

    row(
        "enveloped decrypt (AES-128)",
        [&] {
            Pkcs7 p7;
            bool ms = false;
            p7.loadPkcs7Der(enveloped, nullptr, ms, log, false);
            DataBuffer out;
            if (!p7.unEnvelope2(StringBuffer("00A1B2C3D4"), StringBuffer("Test Mail CA"), keyDer, out, log, false))
                fail("unEnvelope2");
        },
        [&] {
            const unsigned char* k = keyDer.getData();
            EVP_PKEY* pkey = d2i_AutoPrivateKey(nullptr, &k, (long)keyDer.getSize());
            const unsigned char* p = enveloped.getData();
            PKCS7* p7 = d2i_PKCS7(nullptr, &p, (long)enveloped.getSize());
            BIO* out = BIO_new(BIO_s_mem());
            if (!pkey || !p7 || PKCS7_decrypt(p7, pkey, nullptr, out, 0) != 1)
                fail("PKCS7_decrypt");
            BIO_free(out);
            PKCS7_free(p7);
            EVP_PKEY_free(pkey);
        });

    if (!g_only || strstr("PBES2 key decrypt (2048 iter.)", g_only)) {
        std::unique_ptr<Asn1> k(Asn1::decodeDb(p8, log));
        const Asn1* params = k->child(0)->child(1);
        const Asn1* kdf = params->child(0)->child(1);
        DataBuffer salt, iv, enc;
        long iterations = 0;
        kdf->child(0)->getOctets(salt);
        kdf->child(1)->getSmallInteger(iterations);
        params->child(1)->child(1)->getOctets(iv);
        k->child(1)->getOctets(enc);
        row(
            "PBES2 key decrypt (2048 iter.)",
            [&] {
                DataBuffer out;
                Pkcs5::Pbes2Decrypt("secret", "sha256", "aes", 256, 0, salt, (int)iterations, iv, enc, out, log);
            },
            [&] {
                const unsigned char* p = p8.getData();
                X509_SIG* s = d2i_X509_SIG(nullptr, &p, (long)p8.getSize());
                PKCS8_PRIV_KEY_INFO* info = PKCS8_decrypt(s, "secret", 6);
                PKCS8_PRIV_KEY_INFO_free(info);
                X509_SIG_free(s);
            });
    }
    return 0;
}
