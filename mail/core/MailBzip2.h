// Reader of the compressed blobs that carry built-in tables: a small header
// (magic number and uncompressed length) followed by one bzip2 stream.
#pragma once

class DataBuffer;

class MailBzip2 {
public:
    MailBzip2() {}
    virtual ~MailBzip2() {}

    // Unpacks a blob into out. An empty in gives an empty out and true;
    // a wrong header, a damaged stream or more output than announced gives false.
    bool unwrapBzip2Blob(const DataBuffer& in, DataBuffer& out);
};
