// Whole-buffer raw DEFLATE decompression (no zlib or gzip wrapper).
#pragma once

class DataBuffer;
class LogBase;

class MailDeflate {
public:
    MailDeflate() {}
    virtual ~MailDeflate() {}

    // Decodes all of in and appends the result to out. False on damaged or
    // truncated input (the reason is logged); what was decoded before the
    // failure stays in out.
    bool inflateBuffer(const DataBuffer& in, DataBuffer& out, LogBase& log);
};
