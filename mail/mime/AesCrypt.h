// Password-based AES decryption of the binary content of XML elements: the
// key is derived from the password, AES-128 in CBC with a zero IV.
#pragma once
#include "core/DataBuffer.h"
#include "core/StringBuffer.h"

class AesCrypt {
public:
    AesCrypt();
    virtual ~AesCrypt();
    AesCrypt(const AesCrypt&) = delete;
    AesCrypt& operator=(const AesCrypt&) = delete;

    // An empty password keeps the key as it is (zero bytes at construction).
    void setPassword(const char* password);
    // out receives the plaintext; false (out untouched) on failure.
    bool decrypt(const DataBuffer& in, DataBuffer& out);

private:
    StringBuffer m_password;
    DataBuffer m_key;
    DataBuffer m_iv;
    int m_keyLength;
    int m_paddingScheme;
    int m_ecb;
};
