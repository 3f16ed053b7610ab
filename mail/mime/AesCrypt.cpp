/*
 * Decrypts a buffer with AES through a Rijndael engine created for each call. setPassword stores
 * the derived key in m_key, and decrypt hands that key, the IV and the settings to the engine.
 */
#include "mime/AesCrypt.h"

#include "core/LogBase.h"
#include "crypto/Rijndael.h"

AesCrypt::AesCrypt() : m_keyLength(128), m_paddingScheme(0), m_ecb(0)
{
    static const unsigned char zeros[16] = {0};
    m_key.append(zeros, sizeof zeros);
    m_iv.append(zeros, sizeof zeros);
}

AesCrypt::~AesCrypt()
{
    m_key.secureClear();
    m_password.clear();
}

void AesCrypt::setPassword(const char* password)
{
    m_password.setString(password ? password : "");
    if (m_password.isEmpty())
        return;
    // The password's key as the AES engine makes it.
    Rijndael maker;
    // If no key can be made, the method returns before m_key is touched and the earlier key stays
    // in force.
    if (!maker.setKeyFromPassword(m_password.getString()))
        return;
    DataBuffer key;
    maker.getSecretKey(key);
    m_key.secureClear();
    m_key.appendBuffer(key);
    key.secureClear();
}

bool AesCrypt::decrypt(const DataBuffer& in, DataBuffer& out)
{
    Rijndael aes;
    aes.setKeyLength(m_keyLength);
    if (m_ecb)
        aes.setEcbMode();
    else
        aes.setCbcMode();
    aes.setPaddingScheme(m_paddingScheme);
    aes.setSecretKey(m_key);
    aes.setIV(m_iv);
    LogNull quiet;
    // The engine writes to a separate buffer, so that out is replaced only once decryption has
    // succeeded.
    DataBuffer plain;
    if (!aes.decryptInto(in, plain, quiet))
        return false;
    out.clear();
    out.takeOwnership(plain);
    return true;
}
