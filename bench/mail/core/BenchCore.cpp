// Times StringBuffer and DataBuffer appends and the digests; prints MB/s and,
// where a reference implementation is linked (OpenSSL, natively), its figure
// and our share of it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/DataBuffer.h"
#include "core/StringBuffer.h"
#include "crypto/Md5.h"
#include "crypto/Sha1.h"
#include "crypto/Sha2.h"
#include "crypto/ShaHardware.h"

#ifdef GW_BENCH_OPENSSL
#include <openssl/evp.h>
#endif

namespace {
using Clock = std::chrono::steady_clock;

// Takes the earlier point first. The clock is steady, so a change of the system time during a run
// can't bend the figure.
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Runs fn until at least minSeconds have passed; returns MB/s for bytesPerRun.
template <class Fn>
double throughput(size_t bytesPerRun, Fn fn, double minSeconds = 0.5) {
    // Counts whole runs only. The last one may end well past minSeconds, so the rate divides by
    // the time really elapsed and not by minSeconds.
    int runs = 0;
    auto start = Clock::now();
    double elapsed = 0;
    // The test comes after the run, so fn runs at least once even when a single run takes longer
    // than minSeconds.
    do {
        fn();
        ++runs;
        elapsed = seconds(start, Clock::now());
    } while (elapsed < minSeconds);
    // MB here means 1e6 bytes. Three runs of 33554432 bytes in 0.6 s give 167.8 MB/s. The cast
    // comes first so that the product is formed in double.
    return static_cast<double>(bytesPerRun) * runs / elapsed / 1e6;
}

// Each timed function adds something from its result to this. Being volatile, the additions must
// be carried out, which keeps the compiler from dropping the measured work as unused. Unsigned
// overflow wraps, so the sum may run over harmlessly.
volatile unsigned g_sink = 0;

// Both rates are in MB/s, so a ratio above 1 means ours is faster. A reference of 0 stands for
// none, and that branch also keeps the division away from zero.
void row(const char* name, double ours, double reference) {
    if (reference > 0)
        printf("%-34s %10.1f MB/s   reference %10.1f MB/s   ratio %.2f\n", name, ours, reference, ours / reference);
    else
        printf("%-34s %10.1f MB/s\n", name, ours);
}

#ifdef GW_BENCH_OPENSSL
// Goes through the same throughput() as our digests, so both sides share the minimum time and the
// MB unit. The output array has room for the longest digest EVP knows, whichever md is passed.
double opensslDigest(const EVP_MD* md, const std::vector<unsigned char>& data) {
    return throughput(data.size(), [&] {
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned len = 0;
        EVP_Digest(data.data(), data.size(), out, &len, md, nullptr);
        g_sink += out[0];
    });
}
#endif
}  // namespace

int main() {
    // 2^25 bytes, a multiple of both 32 and 4096. The append loops therefore end exactly on
    // kTotal, after 1048576 pieces of 32 bytes or 8192 chunks of 4 KB, and the byte count given to
    // throughput() is exact.
    const size_t kTotal = 32u * 1024 * 1024;
    printf("mail core benchmark (%zu MB per run)\n", kTotal >> 20);

    const char piece[] = "Subject: a header line of text\r\n";  // 32 bytes
    // strlen leaves out the terminating zero, so this is 32 where sizeof would give 33.
    const size_t pieceLen = strlen(piece);
    // The buffer is created inside the timed function, so its growth from empty and its release
    // are part of this figure.
    row("StringBuffer::append (32 B)", throughput(kTotal, [&] {
            StringBuffer sb;
            // This append gets no length and has to find the end of the piece itself, while the
            // 32-byte DataBuffer rows below are handed the length.
            for (size_t n = 0; n < kTotal; n += pieceLen) sb.append(piece);
            g_sink += static_cast<unsigned>(sb.getSize());
        }), 0);
    {
        // The same appends into a text that keeps its memory: the cost without growth.
        StringBuffer reused;
        // Asks for the room of a whole run before the clock starts, so that the timed appends
        // don't pay for it.
        reused.expectNumBytes(static_cast<int>(kTotal) + 64);
        row("StringBuffer::append (32 B, warm)", throughput(kTotal, [&] {
                // Without this the text would grow by another 32 MB with each repetition.
                reused.clear();
                for (size_t n = 0; n < kTotal; n += pieceLen) reused.append(piece);
                g_sink += static_cast<unsigned>(reused.getSize());
            }), 0);
    }
    // One call per byte, so a quarter of the volume is enough. The size passed to throughput() and
    // the loop limit must stay the same expression, or the rate would be wrong.
    row("StringBuffer::appendChar", throughput(kTotal / 4, [&] {
            StringBuffer sb;
            // The low four bits of n walk through the letters a to p.
            for (size_t n = 0; n < kTotal / 4; ++n) sb.appendChar(static_cast<char>('a' + (n & 15)));
            g_sink += static_cast<unsigned>(sb.getSize());
        }), 0);

    std::vector<unsigned char> chunk(4096, 0x5A);
    row("DataBuffer::append (4 KB)", throughput(kTotal, [&] {
            DataBuffer db;
            for (size_t n = 0; n < kTotal; n += chunk.size()) db.append(chunk.data(), static_cast<unsigned>(chunk.size()));
            g_sink += db.getSize();
        }), 0);
    {
        DataBuffer reused;
        // As with the StringBuffer above, the capacity is set up outside the timed function and
        // clear() starts each run from empty.
        reused.ensureCapacity(static_cast<unsigned>(kTotal) + 64);
        row("DataBuffer::append (32 B, warm)", throughput(kTotal, [&] {
                reused.clear();
                for (size_t n = 0; n < kTotal; n += pieceLen) reused.append(piece, static_cast<unsigned>(pieceLen));
                g_sink += reused.getSize();
            }), 0);
    }
    row("DataBuffer::append (32 B)", throughput(kTotal, [&] {
            DataBuffer db;
            for (size_t n = 0; n < kTotal; n += pieceLen) db.append(piece, static_cast<unsigned>(pieceLen));
            g_sink += db.getSize();
        }), 0);
    row("DataBuffer::appendChar", throughput(kTotal / 4, [&] {
            DataBuffer db;
            // The cast keeps the low byte, so the values cycle through 0 to 255.
            for (size_t n = 0; n < kTotal / 4; ++n) db.appendChar(static_cast<unsigned char>(n));
            g_sink += db.getSize();
        }), 0);

    std::vector<unsigned char> data(kTotal);
    // The low byte of i * 131 repeats every 256 bytes; adding i >> 9 shifts the pattern by one
    // every 512. Byte 0 is 0 and byte 512 is 1.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 131 + (i >> 9));
    const uint32_t n = static_cast<uint32_t>(data.size());

    double md5 = throughput(data.size(), [&] {
        unsigned char d[16];
        Md5::digestBytes(data.data(), n, d);
        g_sink += d[0];
    });
    // A lambda and not a value, because the same measurement is taken twice, with the processor
    // instructions allowed and then forbidden.
    auto sha1Rate = [&] {
        return throughput(data.size(), [&] {
            // A new object for each run, so no digest state carries over from the run before.
            Sha1 s;
            s.init();
            s.update(data.data(), n);
            unsigned char d[20];
            s.finalRaw(d);
            g_sink += d[0];
        });
    };
    auto sha256Rate = [&] {
        return throughput(data.size(), [&] {
            Sha2 s(Sha2::kSha256);
            s.update(data.data(), n);
            unsigned char d[32];
            s.final(d);
            g_sink += d[0];
        });
    };
    // As the library runs them (the SHA instructions where present), then the portable rounds.
    const bool hardware = ShaHardware::available();
    double sha1 = sha1Rate(), sha256 = sha256Rate();
    // The switch is global to the digests, so the order matters: the normal figures are taken
    // before it, the portable ones after it, and it is set back once both are done.
    ShaHardware::setAllowed(false);
    double sha1Portable = sha1Rate(), sha256Portable = sha256Rate();
    ShaHardware::setAllowed(true);
    // These stay 0 in a build without OpenSSL, which makes row() leave out the reference and the
    // ratio.
    double refMd5 = 0, refSha1 = 0, refSha256 = 0;
#ifdef GW_BENCH_OPENSSL
    refMd5 = opensslDigest(EVP_md5(), data);
    refSha1 = opensslDigest(EVP_sha1(), data);
    refSha256 = opensslDigest(EVP_sha256(), data);
    printf("(reference: %s)\n", OpenSSL_version(OPENSSL_VERSION));
#else
    printf("(no reference implementation linked in this build)\n");
#endif
    row("MD5", md5, refMd5);
    printf("(processor SHA instructions: %s)\n", hardware ? "present, used" : "absent");
    row(hardware ? "SHA-1 (SHA instructions)" : "SHA-1", sha1, refSha1);
    // Compared with the same OpenSSL figure as the row above; the reference is measured only once
    // per digest.
    row("SHA-1 (portable)", sha1Portable, refSha1);
    row(hardware ? "SHA-256 (SHA instructions)" : "SHA-256", sha256, refSha256);
    row("SHA-256 (portable)", sha256Portable, refSha256);
    // Reads the sink once more so that its value counts as used. The status is 0 unless the sum
    // happens to be exactly 0xFFFFFFFF.
    return g_sink == 0xFFFFFFFFu ? 1 : 0;
}
