// UTF-8 sequence checks, UTF-32 and UTF-7 (RFC 2152) conversions. All
// conversions append to out.
#pragma once

class DataBuffer;

bool utf8IsLegalSequence(const unsigned char* bytes, int count);
// Bytes covered by the (possibly bad) sequence at bytes; see the engine's
// handling of invalid UTF-8.
int utf8SequenceLength(const unsigned char* bytes, int remaining);

bool utf8ToUtf32Le(const DataBuffer& in, DataBuffer& out);
bool utf8ToUtf32Be(const DataBuffer& in, DataBuffer& out);
bool utf32LeToUtf8(const DataBuffer& in, DataBuffer& out);
bool utf16ToUtf7(const DataBuffer& in, DataBuffer& out);
bool utf7ToUtf16(const DataBuffer& in, DataBuffer& out);
