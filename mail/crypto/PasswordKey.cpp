// The 32-byte key of password-protected content.
#include <cstring>

#include "core/ContentCoding.h"
#include "core/DataBuffer.h"
#include "core/StringBuffer.h"
#include "crypto/DigestAlg.h"
#include "crypto/Md5.h"

// Joins two 16-byte MD5 digests, the first of the password bytes and the second of their Base64
// text without line breaks.
bool passwordToAesKey(const DataBuffer& password, DataBuffer& key) {
    key.clear();
    unsigned char d[16];
    Md5::digestBytes(password.getData(), password.getSize(), d);
    if (!key.append(d, 16)) return false;
    StringBuffer b64;
    encodeBase64NoCrlf(password.getData(), password.getSize(), b64);
    Md5::digestBytes(b64.getString(), static_cast<uint32_t>(b64.getSize()), d);
    return key.append(d, 16);
}

bool passwordToAesKey(const char* password, DataBuffer& key) {
    DataBuffer p;
    // A null password goes on as an empty one instead of failing here.
    if (password) p.append(password, static_cast<unsigned>(strlen(password)));
    bool ok = passwordToAesKey(p, key);
    // The copy of the password is wiped whether or not the key was made.
    p.secureClear();
    return ok;
}
