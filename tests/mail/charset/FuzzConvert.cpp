// libFuzzer target: any bytes between any two code pages, with any error
// action, must neither crash nor read or write out of bounds.
#include "charset/CharsetInternal.h"
#include "charset/EncodingConvert.h"
#include "charset/Iso2022.h"
#include "charset/UtfForms.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
const int kCodePages[] = {0,     1200,  1201,  65000, 65001, 65005, 65006, 50220, 50221, 50222, 50225,
                          1252,  28591, 1256,  28596, 10004, 37,    20838, 932,   936,   949,   950,
                          1361,  10001, 51932, 51936, 51949, 20932, 54936, -5,    20127, 20261};
const unsigned kCount = sizeof(kCodePages) / sizeof(kCodePages[0]);
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    EncodingConvert engine;
    int from = kCodePages[data[0] % kCount];
    int to = kCodePages[data[1] % kCount];
    engine.m_errorAction = data[2] % 10;
    engine.m_alternateCodePage = kCodePages[data[3] % kCount];
    engine.m_substitutionLength = data[3] % 8;
    std::memset(engine.m_substitution, '?', sizeof(engine.m_substitution));
    VectorSink out;
    charsetConvertToSink(engine, from, to, data + 4, (unsigned)(size - 4), out);
    // The bad-sequence measure never reaches past what remains.
    for (size_t i = 4; i < size; ++i) {
        int n = utf8SequenceLength(data + i, (int)(size - i));
        if (n < 1 || (size_t)n > size - i) __builtin_trap();
    }
    return 0;
}
