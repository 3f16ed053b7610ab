// Decryption throughput of the mail library beside OpenSSL in the same run:
// AES-128-CBC and 3DES-CBC in MB/s of ciphertext, RSA-2048 private-key
// operations (CRT) per second, and the ratio ours / OpenSSL.
//   bench_mail_crypto [megabytes per cipher run, default 8]
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../BenchTiming.h"
#include "core/DataBuffer.h"
#include "core/LogBase.h"
#include "crypto/CipherAlg.h"
#include "crypto/MailDes.h"
#include "crypto/Rijndael.h"
#include "crypto/Rsa.h"

namespace {

double seconds(const std::function<void()>& fn)
{
    // Both libraries are timed through this one call, so the same settings apply to each. The
    // result is seconds per call, which the callers turn into rates.
    return bestSecondsPerCall(fn, 0.3);
}

// Expects rates, not times: only then does a ratio above 1 mean that ours is faster.
void row(const char* what, const char* unit, double ours, double theirs)
{
    printf("%-28s %10.1f %s   OpenSSL %10.1f %s   ratio %.2f\n", what, ours, unit, theirs, unit, ours / theirs);
}

// OpenSSL decrypts the same ciphertext (no padding check on either side: whole blocks).
double opensslCipher(const EVP_CIPHER* cipher, const std::vector<unsigned char>& key, const unsigned char* iv,
                     const DataBuffer& in)
{
    // EVP_DecryptUpdate may write up to a block more than it was given, hence the spare bytes.
    std::vector<unsigned char> out(in.getSize() + 32);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    double t = seconds([&] {
        int n = 0, m = 0;
        // Set up again for each run: CBC carries the last ciphertext block forward, so a second
        // run without a fresh IV would start from a different state.
        EVP_DecryptInit_ex(ctx, cipher, nullptr, key.data(), iv);
        // Must follow the init call. The input is random, so its last block would hardly ever end
        // in valid padding and the final step would fail.
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        EVP_DecryptUpdate(ctx, out.data(), &n, in.getData(), (int)in.getSize());
        EVP_DecryptFinal_ex(ctx, out.data() + n, &m);
    });
    EVP_CIPHER_CTX_free(ctx);
    return t;
}

double oursCipher(CipherEngine& e, const std::vector<unsigned char>& key, const unsigned char* iv, int bits,
                  const DataBuffer& in)
{
    LogNull log;
    // The engine is set up once, outside the timed function; only decryptInto() is measured. The
    // bits must agree with the key length, as 128 does with 16 bytes and 192 with 24.
    e.setKeyLength(bits);
    e.setSecretKey(key.data(), (unsigned)key.size());
    e.setIV(iv, 16);
    e.setMode(kModeCbc);
    e.setPaddingScheme(2);
    // One output buffer for every run, as the OpenSSL side keeps its own.
    DataBuffer out;
    return seconds([&] {
        // Ends the program on a failure, so a decryption that gave up early can't show up as a
        // fast one.
        if (!e.decryptInto(in, out, log))
            abort();
    });
}

} // namespace

int main(int argc, char** argv)
{
    unsigned mb = argc > 1 ? (unsigned)atoi(argv[1]) : 8;
    // atoi gives 0 for text that is no number, so such an argument falls back to 8 as well.
    if (mb == 0)
        mb = 8;
    DataBuffer data;
    // A fixed seed repeats the same bytes on the same C library. Nothing needs to be encrypted
    // first, since CBC decrypts any whole number of blocks, and a count of full megabytes divides
    // by both 16 and 8.
    srand(7);
    for (unsigned i = 0; i < mb * 1024 * 1024; ++i)
        data.appendChar((unsigned char)rand());
    // Long enough for the three 8-byte keys of 3DES; AES-128 takes the first 16 bytes.
    std::vector<unsigned char> key(24);
    for (auto& k : key)
        k = (unsigned char)rand();
    unsigned char iv[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // Binary megabytes, to match the size asked for. 8 MB decrypted in 0.04 s is reported as 200
    // MB/s.
    const double megabytes = data.getSize() / 1048576.0;
    printf("%u MB of ciphertext per run; best of three runs\n", mb);

    {
        std::vector<unsigned char> k16(key.begin(), key.begin() + 16);
        Rijndael aes;
        double ours = oursCipher(aes, k16, iv, 128, data);
        double theirs = opensslCipher(EVP_aes_128_cbc(), k16, iv, data);
        row("AES-128-CBC decryption", "MB/s", megabytes / ours, megabytes / theirs);
    }
    {
        MailDes des;
        double ours = oursCipher(des, key, iv, 192, data);
        double theirs = opensslCipher(EVP_des_ede3_cbc(), key, iv, data);
        row("3DES-CBC decryption", "MB/s", megabytes / ours, megabytes / theirs);
    }

    // RSA-2048 private-key operation on one block, with the test key.
    DataBuffer der, block;
    LogNull log;
    // The file names are appended directly, so the folder must end with a separator.
    std::string dir = GW_PKI_DATA;
    if (!der.loadFileUtf8((dir + "alice-key.der").c_str(), &log) ||
        !block.loadFileUtf8((dir + "rsa-pkcs1.bin").c_str(), &log)) {
        fprintf(stderr, "test key not found in %s\n", dir.c_str());
        return 1;
    }
    RsaKey key2048;
    if (!key2048.loadPrivateDer(der, log))
        return 1;
    double ours = seconds([&] {
        DataBuffer out;
        if (!Rsa::exptmod(block.getData(), block.getSize(), 1, key2048, true, out, log))
            abort();
    });
    // d2i_PrivateKey moves the pointer it is given past the key, so it works on a copy.
    const unsigned char* p = der.getData();
    EVP_PKEY* pkey = d2i_PrivateKey(EVP_PKEY_RSA, nullptr, &p, (long)der.getSize());
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(pkey, nullptr);
    EVP_PKEY_decrypt_init(ctx);
    // Without padding OpenSSL does the bare private-key operation and leaves the PKCS #1 block as
    // it is, to match the plain exponentiation on our side.
    EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_NO_PADDING);
    std::vector<unsigned char> out(512);
    double theirs = seconds([&] {
        // Holds the capacity on entry and the length written on return, so it has to be set again
        // before each call.
        size_t n = out.size();
        if (EVP_PKEY_decrypt(ctx, out.data(), &n, block.getData(), block.getSize()) <= 0)
            abort();
    });
    EVP_PKEY_CTX_free(ctx);
    EVP_PKEY_free(pkey);
    // Seconds per operation become operations per second, the form that row() expects.
    row("RSA-2048 private-key op", "ops/s", 1.0 / ours, 1.0 / theirs);
    return 0;
}
