// charset_bench [megabytes]: converts a few MB of text with the engine and,
// in native builds, with iconv, in Windows builds (under Wine) with
// MultiByteToWideChar/WideCharToMultiByte, printing MB/s and the ratio; then
// the cost of the first use of several code-page tables.
#include "charset/EncodingConvert.h"
#include "charset/CharsetInternal.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#ifdef CHARSET_BENCH_ICONV
#include <iconv.h>
#endif
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<unsigned char>;

// Measures charset conversion in two parts. First it converts three bytes twice per code page, to
// separate the cost of a first use from later ones. Then it generates UTF-8 text, has the engine
// turn it into the other encodings, and passes those buffers to report(), which times the engine
// and, where the build has one, a system or library converter on the same bytes. The first part
// must stay ahead of the corpus generation, which itself uses code pages 1252 and 932.
double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Converts with a new engine object and returns the bytes. It serves both as the timed probe for
// table loading and as the producer of the encoded corpora.
Bytes convertOnce(int from, int to, const Bytes& in) {
    EncodingConvert engine;
    VectorSink out;
    charsetConvertToSink(engine, from, to, in.data(), (unsigned)in.size(), out);
    return out.m_bytes;
}

// Mail-like text: mostly Latin with accents, some Japanese, now and then an emoji.
Bytes makeUtf8(size_t size, bool japaneseOnly, bool latinOnly) {
    // The literal is split after \x9F and \xAC because a hex escape takes in all hex digits that
    // follow; the "e" and "12" would otherwise become part of the escape.
    const char* latin = "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln, caf\xC3\xA9 \xE2\x82\xAC" "12, na\xC3\xAFve text. ";
    const char* japanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\xA1\xE3\x83\xBC\xE3\x83\xAB"
                           "\xE3\x81\xA7\xE3\x81\x99\xE3\x80\x82 abc ";
    const char* emoji = "\xF0\x9F\x98\x80 ";
    std::string text;
    // Whole phrases are appended until size is reached, so the text may run a little past it but
    // never ends inside a character.
    for (int line = 0; text.size() < size; ++line) {
        if (!japaneseOnly) text += latin;
        if (!latinOnly) text += japanese;
        if (!latinOnly && !japaneseOnly && line % 7 == 0) text += emoji;
        if (line % 3 == 2) text += "\r\n";
    }
    return Bytes(text.begin(), text.end());
}

struct Result {
    double engineMBs;
    double iconvMBs;
};

double runEngine(int from, int to, const Bytes& in, int rounds, size_t& outSize) {
    VectorSink out;      // reused, as iconv's output block is
    Clock::time_point start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        // A new engine for each round keeps state from passing between rounds; its construction is
        // part of the measured time.
        EncodingConvert engine;
        out.m_bytes.clear();
        charsetConvertToSink(engine, from, to, in.data(), (unsigned)in.size(), out);
        outSize = out.size();
    }
    // The rate is of input bytes, in millions: 4 MB over 3 rounds in 0.06 s gives 200 MB/s.
    return in.size() * (double)rounds / secondsSince(start) / 1e6;
}

#ifdef CHARSET_BENCH_ICONV
double runIconv(const char* from, const char* to, const Bytes& in, int rounds, size_t& outSize) {
    iconv_t cd = iconv_open(to, from);
    // No such conversion in this iconv: the 0 makes report() print a ratio of 0 instead of
    // dividing by it.
    if (cd == (iconv_t)-1) return 0;
    // Four output bytes per input byte is more than the conversions used here need, so a call does
    // not stop for lack of room.
    std::vector<char> out(in.size() * 4 + 16);
    Clock::time_point start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        // Puts the descriptor back into its initial shift state, as ISO-2022-JP input changes
        // state along the way and each round starts from the beginning of the text.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* src = (char*)in.data();
        size_t srcLeft = in.size();
        char* dst = out.data();
        size_t dstLeft = out.size();
        while (srcLeft) {
            // On an error iconv leaves src at the sequence it could not convert, so stepping over
            // one byte and calling again resumes from there, and the loop always moves forward.
            if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == (size_t)-1) {
                ++src;        // skip what iconv cannot take, as the engine drops it
                --srcLeft;
            }
        }
        // A null input asks iconv to write whatever a stateful target needs to return to its
        // initial state; those bytes count in outSize.
        iconv(cd, nullptr, nullptr, &dst, &dstLeft);
        outSize = out.size() - dstLeft;
    }
    iconv_close(cd);
    return in.size() * (double)rounds / secondsSince(start) / 1e6;
}
#endif

#ifdef _WIN32
// The system's conversion: into UTF-16 with MultiByteToWideChar, out of it with
// WideCharToMultiByte (code page 1200 stands for UTF-16LE itself). 0 when the
// system has no such code page.
double runWindows(int from, int to, const Bytes& in, int rounds, size_t& outSize) {
    std::vector<wchar_t> wide(in.size() + 16);
    std::vector<char> out(in.size() * 4 + 16);
    Clock::time_point start = Clock::now();
    for (int i = 0; i < rounds; ++i) {
        const wchar_t* units = reinterpret_cast<const wchar_t*>(in.data());
        // UTF-16 input has two bytes per unit and is used in place, without the first conversion.
        int count = (int)(in.size() / 2);
        if (from != 1200) {
            count = MultiByteToWideChar((UINT)from, 0, (const char*)in.data(), (int)in.size(), wide.data(),
                                        (int)wide.size());
            if (count <= 0) return 0;
            units = wide.data();
        }
        // With UTF-16 as the target the first step is already the whole job; units are turned into
        // bytes so that the size compares with the engine's.
        if (to == 1200) {
            outSize = (size_t)count * 2;
            continue;
        }
        int n = WideCharToMultiByte((UINT)to, 0, units, count, out.data(), (int)out.size(), nullptr, nullptr);
        if (n <= 0) return 0;
        outSize = (size_t)n;
    }
    return in.size() * (double)rounds / secondsSince(start) / 1e6;
}
#endif

void report(const char* name, int from, int to, const char* iconvFrom, const char* iconvTo, const Bytes& in,
            int rounds) {
    size_t ours = 0;
    double engine = runEngine(from, to, in, rounds, ours);
#ifdef _WIN32
    (void)iconvFrom;
    (void)iconvTo;
    size_t theirs = 0;
    double win = runWindows(from, to, in, rounds, theirs);
    // A result of 0 means a system call failed, so there is no rate to form a ratio from.
    if (win > 0)
        std::printf("%-22s %7.2f MB in  engine %8.1f MB/s  Win32 %8.1f MB/s  ratio %5.2f  (out %zu / %zu bytes)\n",
                    name, in.size() / 1e6, engine, win, engine / win, ours, theirs);
    else
        std::printf("%-22s %7.2f MB in  engine %8.1f MB/s  (the system cannot convert code page %d)\n", name,
                    in.size() / 1e6, engine, from);
    // Ends the Windows variant here; going on would print a second line for the same conversion.
    return;
#endif
#ifdef CHARSET_BENCH_ICONV
    size_t theirs = 0;
    double lib = runIconv(iconvFrom, iconvTo, in, rounds, theirs);
    std::printf("%-22s %7.2f MB in  engine %8.1f MB/s  iconv %8.1f MB/s  ratio %5.2f  (out %zu / %zu bytes)\n",
                name, in.size() / 1e6, engine, lib, lib > 0 ? engine / lib : 0.0, ours, theirs);
#else
    (void)iconvFrom;
    (void)iconvTo;
    std::printf("%-22s %7.2f MB in  engine %8.1f MB/s  (out %zu bytes)\n", name, in.size() / 1e6, engine, ours);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    double megabytes = argc > 1 ? std::atof(argv[1]) : 4.0;
    size_t size = (size_t)(megabytes * 1e6);
    const int rounds = 3;

    // First use of tables, before anything else has loaded them.
    std::printf("first use of a table (decode + first conversion):\n");
    const Bytes probe = {'a', 'b', 'c'};
    for (int cp : {1252, 437, 37, 10000, 932, 936, 949, 950, 1361, 51932, 51949, 10001}) {
        Clock::time_point start = Clock::now();
        convertOnce(cp, 1200, probe);
        double first = secondsSince(start) * 1e3;
        // The second call builds another engine, so it can gain only from what outlives an engine
        // object, such as tables already loaded.
        start = Clock::now();
        convertOnce(cp, 1200, probe);
        double second = secondsSince(start) * 1e3;
        std::printf("  %5d  first %7.3f ms  afterwards %7.4f ms\n", cp, first, second);
    }

    const Bytes mixed = makeUtf8(size, false, false);
    const Bytes utf16 = convertOnce(65001, 1200, mixed);
    // Code page 1252 has no Japanese, hence the Latin-only text. It shrinks in the conversion,
    // since ü goes from two bytes to one and the euro sign from three to one, and report() shows
    // the real input size.
    const Bytes latin = convertOnce(65001, 1252, makeUtf8(size, false, true));
    // Japanese phrases without the accented words or emoji, to suit Shift_JIS. The next line makes
    // the ISO-2022-JP text from this result, so both hold the same content.
    const Bytes sjis = convertOnce(65001, 932, makeUtf8(size, true, false));
    const Bytes jis = convertOnce(932, 50220, sjis);

    std::printf("throughput (%d rounds each):\n", rounds);
    report("UTF-8 -> UTF-16", 65001, 1200, "UTF-8", "UTF-16LE", mixed, rounds);
    report("UTF-16 -> UTF-8", 1200, 65001, "UTF-16LE", "UTF-8", utf16, rounds);
    report("windows-1252 -> UTF-8", 1252, 65001, "CP1252", "UTF-8", latin, rounds);
    report("Shift_JIS -> UTF-8", 932, 65001, "CP932", "UTF-8", sjis, rounds);
    report("ISO-2022-JP -> UTF-8", 50220, 65001, "ISO-2022-JP", "UTF-8", jis, rounds);
    return 0;
}
