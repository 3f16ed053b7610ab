// The certificate that an API object hands out, e.g. the one whose key
// opened the last message the crypt object decrypted.
#pragma once
#include "mime/ClsBase.h"

class Certificate;
class ExtPtrArray;

class ClsCert : public ClsBase {
public:
    // copy: clone the certificate and copy the list; otherwise take both over.
    ClsCert(Certificate* cert, ExtPtrArray* certList, bool copy);
    ~ClsCert() override;
    ClsCert(const ClsCert&) = delete;
    ClsCert& operator=(const ClsCert&) = delete;

    Certificate* certificate() const { return m_cert; }

private:
    unsigned char m_flags[2];
    Certificate* m_cert;
    ExtPtrArray* m_certList;
};
