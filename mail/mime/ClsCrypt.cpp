/*
 * Decrypts data with the cipher, key, IV and mode set on the object. decryptBytes is where a
 * decryption starts: with both chunk flags set it goes to decryptWithEngine, which makes a new
 * engine for the call, otherwise to decryptChunk, which keeps its engine in m_engines from one
 * call to the next. Both paths set the engine up in configure and run it through runEngine. PKCS7
 * input goes to decryptPkcs7 instead, which leaves the certificate it used in m_lastDecryptCert.
 */
#include "mime/ClsCrypt.h"

#include <memory>

#include "core/LogBase.h"
#include "core/MailObject.h"
#include "core/SystemCalls.h"
#include "core/XString.h"
#include "crypto/Blowfish.h"
#include "crypto/CipherAlg.h"
#include "crypto/DigestAlg.h"
#include "crypto/MailArc4.h"
#include "crypto/MailDes.h"
#include "crypto/MailRc2.h"
#include "crypto/PasswordDecrypt.h"
#include "crypto/Rijndael.h"
#include "crypto/TwoFish.h"
#include "pki/AlgorithmIdentifier.h"
#include "mime/ClsCert.h"
#include "pki/Certificate.h"
#include "pki/MsCryptoRoutes.h"
#include "pki/Pkcs7.h"
#include "pki/SystemCerts.h"

// The defaults are AES with a 128-bit key in CBC mode. Both chunk flags start as true, which makes
// a call a complete message rather than part of a run.
ClsCrypt::ClsCrypt()
    : m_algName("aes"), m_algId(kCipherAes), m_keyLength(128), m_rc2EffectiveKeyLength(128), m_cipherMode(kModeCbc),
      m_paddingScheme(0), m_hashId(1), m_byteSwap(false), m_dropKeystream(false), m_ivSet(false), m_iterations(1024), m_systemCerts(nullptr), m_decryptCert(nullptr),
      m_lastDecryptCert(nullptr), m_firstChunk(true), m_lastChunk(true),
      m_chunkInProgress(false), m_ownedObjects(), m_verboseLogging(false), m_flag(true), m_numbers{0, 3, 0}
{
    m_charset.setByCodePage(sys::ansiCodePage());
    m_pbesAlgorithm.appendUtf8("des");
}

ClsCrypt::~ClsCrypt()
{
    delete m_decryptCert;
    delete m_lastDecryptCert;
    delete m_systemCerts;
    for (MailObject* object : m_ownedObjects)
        delete object;
    m_prespecifiedKey.secureClear();
    m_iv.secureClear();
    for (ExtPtrArray& list : m_objectLists)
        list.removeAllObjects();
}

// ClsCert is told to copy, so the caller's certificate is cloned and remains the caller's; the
// const_cast only satisfies the constructor's parameter type. The separate private key is dropped
// because it belonged to the certificate being replaced.
void ClsCrypt::setDecryptCert(const Certificate& cert)
{
    delete m_decryptCert;
    m_decryptCert = new (std::nothrow) ClsCert(const_cast<Certificate*>(&cert), nullptr, true);
    m_prespecifiedKey.secureClear();
}

void ClsCrypt::setDecryptCertWithKey(const Certificate& cert, const DataBuffer& privateKeyDer)
{
    setDecryptCert(cert);
    // This has to follow setDecryptCert, which empties m_prespecifiedKey and would otherwise throw
    // the new key away.
    m_prespecifiedKey.appendBuffer(privateKeyDer);
}

// Created on first use and kept until the destructor, so callers get a reference they must not
// delete.
SystemCerts& ClsCrypt::systemCerts()
{
    if (!m_systemCerts)
        m_systemCerts = new SystemCerts;
    return *m_systemCerts;
}

// Returns a new buffer that the caller owns, or null on failure. With a chosen certificate the key
// comes from m_prespecifiedKey, from the certificate, or stays in the platform's store; without
// one, systemCerts() is searched for a match.
DataBuffer* ClsCrypt::decryptPkcs7(const DataBuffer& in, LogBase& log)
{
    log.LogData("algorithm", "pki");
    Certificate* decryptCert = nullptr;
    StringBuffer serial, issuerCn;
    DataBuffer key;
    bool keyInStore = false;
    if (m_decryptCert) {
        log.LogInfo("Using specific decrypt certificate.");
        decryptCert = m_decryptCert->certificate();
        if (!decryptCert) {
            log.LogError("Decrypt certificate is null");
            return nullptr;
        }
        XString serialText, cnText;
        decryptCert->getSerial(serialText);
        decryptCert->getIssuerPart("CN", cnText, log);
        // Serial number and issuer name together are how unEnvelope2 is told which recipient of
        // the message to decrypt for.
        serial.append(serialText.getUtf8());
        issuerCn.append(cnText.getUtf8());
        log.LogData("certSerialNumber", serial.getString());
        log.LogData("certIssuerCN", issuerCn.getString());
        // A key given together with the certificate takes precedence, and the certificate is then
        // not asked for its own.
        if (m_prespecifiedKey.getSize()) {
            log.LogInfo("Using pre-specified private key.");
            key.appendBuffer(m_prespecifiedKey);
        } else {
            log.LogInfo("Getting pre-installed private key.");
            // Separates two reasons for getting no key: one that exists but may not leave the
            // store sends the message to CryptoAPI, while one that is not there ends the call.
            bool notExportable = false;
            if (!decryptCert->getPrivateKeyDer(key, notExportable, log)) {
                // A key the platform keeps to itself still decrypts there.
                if (!notExportable) {
                    log.LogError("Certificate does not have a private key installed.");
                    return nullptr;
                }
                keyInStore = true;
            }
        }
    }
    Pkcs7 p7;
    bool useMsCrypto = false;
    // The message is not parsed when the key stays in the store, since msDecrypt1 takes the raw
    // bytes and p7 is not used on that route.
    if (!keyInStore && !p7.loadPkcs7Der(in, nullptr, useMsCrypto, log, false)) {
        log.LogError("Not PKCS7 DER");
        return nullptr;
    }
    std::unique_ptr<DataBuffer> out(new (std::nothrow) DataBuffer);
    if (!out)
        return nullptr;
    Certificate* decrypting = nullptr;
    bool ok;
    if (decryptCert) {
        log.LogInfo("Using pre-specified certificate for PKCS7 unenvelope.");
        if (keyInStore) {
            log.LogInfo("Decrypting using CryptoAPI to avoid private key export");
            ok = msDecrypt1(in, *out, &decrypting, log);
        } else {
            ok = p7.unEnvelope2(serial, issuerCn, key, *out, log, false);
            // A clone is needed because m_decryptCert keeps its own certificate, while the pointer
            // in decrypting is handed over to m_lastDecryptCert below.
            if (ok)
                decrypting = decryptCert->clone();
        }
    } else {
        log.LogInfo("Will search for matching PFX and pre-installed certificates for PKCS7 unenvelope.");
        bool wasSigned = false, keyNotExportable = false;
        ok = p7.unEnvelope3(systemCerts(), *out, &decrypting, wasSigned, log, false, &keyNotExportable);
        // The search may find the right certificate and still fail because its key cannot be
        // exported. Only that case is tried again through CryptoAPI; other failures are final.
        if (!ok && keyNotExportable) {
            log.LogInfo("Decrypting using CryptoAPI to avoid private key export");
            // Whatever the failed search returned is released first, since msDecrypt1 writes its
            // own certificate to the same pointer.
            delete decrypting;
            decrypting = nullptr;
            ok = msDecrypt1(in, *out, &decrypting, log);
        }
    }
    key.secureClear();
    if (!ok) {
        log.LogError("Failed to unenvelope PKCS7 message");
        delete decrypting;
        return nullptr;
    }
    if (decrypting) {
        delete m_lastDecryptCert;
        // With copy set to false the new object takes the certificate over. If it could not be
        // allocated, nobody else owns the certificate and it is deleted here.
        m_lastDecryptCert = new (std::nothrow) ClsCert(decrypting, nullptr, false);
        if (!m_lastDecryptCert)
            delete decrypting;
    }
    return out.release();
}

// Hyphens, outer spaces and case do not matter: " Two-Fish " is stored as "twofish" before its
// identifier is looked up. A null name is treated as an empty one.
void ClsCrypt::put_CryptAlgorithm(const char* name)
{
    MailCritSecLock lock(*this);
    m_algName.setString(name ? name : "");
    m_algName.removeCharOccurances('-');
    m_algName.trim2();
    m_algName.toLowerCase();
    m_algId = CipherAlg::idFromName(m_algName.getString());
}

void ClsCrypt::setSecretKey(const DataBuffer& key)
{
    MailCritSecLock lock(*this);
    // The old key is wiped, not just emptied, before the new one is copied in.
    m_secretKey.secureClear();
    m_secretKey.appendBuffer(key);
}

void ClsCrypt::setIV(const DataBuffer& iv)
{
    MailCritSecLock lock(*this);
    m_iv.clear();
    // At most 16 bytes are kept, the largest block size in getBlockSize; a shorter IV is stored as
    // it is, without padding.
    m_iv.append(iv.getData(), iv.getSize() < 16 ? iv.getSize() : 16);
    // Set even for an empty IV, so configure passes that one on too instead of leaving the engine
    // with its own.
    m_ivSet = true;
}

void ClsCrypt::setSalt(const DataBuffer& salt)
{
    m_salt.clear();
    m_salt.appendBuffer(salt);
}

// ARC4 is a stream cipher and reports 1. The identifiers that are not a single cipher, such as PKI
// and the password schemes, report 0, so isBlockCipher is false for both groups.
int ClsCrypt::getBlockSize() const
{
    switch (m_algId) {
    case kCipherAes: case kCipherTwofish: return 16;
    case kCipherBlowfishOld: case kCipherBlowfish2: case kCipherDes: case kCipherRc2: return 8;
    case kCipherArc4: return 1;
    default: return 0;
    }
}

bool ClsCrypt::isBlockCipher() const { return getBlockSize() > 1; }

// Takes cipher, key length and IV from the algorithm identifier of a message. An unknown OID
// returns false before any setting of the object has changed.
bool ClsCrypt::setAlgorithmFromOid(const AlgorithmIdentifier& alg, LogBase& log)
{
    const StringBuffer& oid = alg.m_oid;
    const char* name = nullptr;
    int bits = 0;
    bool iv = true;
    if (oid.equals("1.2.840.113549.3.2")) {
        name = "rc2";
        bits = alg.m_keyLengthBits;
        // The identifier's one length serves both as the key size and as RC2's effective key
        // length, which the cipher treats as separate parameters.
        m_rc2EffectiveKeyLength = alg.m_keyLengthBits;
    } else if (oid.equals("2.16.840.1.101.3.4.1.2")) {
        name = "aes";
        bits = 128;
    } else if (oid.equals("2.16.840.1.101.3.4.1.22")) {
        name = "aes";
        bits = 192;
    } else if (oid.equals("2.16.840.1.101.3.4.1.42")) {
        name = "aes";
        bits = 256;
    } else if (oid.equals("1.2.840.113549.3.7")) {
        name = "des";
        // This OID is triple DES, whose three 8-byte keys make 192 bits with the parity bits
        // counted.
        bits = 192;
    } else if (oid.equals("1.3.14.3.2.7")) {
        name = "des";
        bits = 40;
    } else if (oid.equals("1.2.840.113549.3.4")) {
        name = "arc4";
        bits = alg.m_keyLengthBits;
        iv = false;
    } else {
        log.LogError("Unrecognized OID for symmetric encryption algorithm.");
        log.LogData("oid", oid.getString());
        return false;
    }
    // The block cipher OIDs above all stand for CBC, so a mode set earlier on the object must not
    // survive; ARC4 takes no mode.
    m_cipherMode = kModeCbc;
    put_CryptAlgorithm(name);
    m_keyLength = bits;
    // ARC4 uses no IV, so the one already on the object is left alone.
    if (iv)
        setIV(alg.m_iv);
    return true;
}

// Decrypts a complete message and returns a new buffer that the caller owns, or null. The block
// ciphers only create their engine in the switch and go on to the shared steps at the end; the
// other algorithms finish inside their own case.
DataBuffer* ClsCrypt::decryptWithEngine(const DataBuffer& in, LogBase& log)
{
    std::unique_ptr<CipherEngine> e;
    switch (m_algId) {
    case kCipherAes: e.reset(new (std::nothrow) Rijndael); break;
    case kCipherTwofish: e.reset(new (std::nothrow) TwoFish); break;
    case kCipherBlowfishOld: e.reset(new (std::nothrow) Blowfish); break;
    case kCipherBlowfish2: e.reset(new (std::nothrow) Blowfish2); break;
    case kCipherDes: e.reset(new (std::nothrow) MailDes); break;
    case kCipherRc2: e.reset(new (std::nothrow) MailRc2); break;
    case kCipherArc4: {
        log.LogData("algorithm", "arc4");
        log.LogDataLong("keyLength", m_keyLength);
        MailArc4 arc4;
        // Key lengths are held in bits and ARC4 wants bytes: 128 becomes 16.
        arc4.SetKey(m_secretKey, (unsigned)m_keyLength / 8);
        if (m_dropKeystream)
            arc4.DropInitialKeystream();
        return arc4.cryptBytes(in);
    }
    case kCipherNone: {
        log.LogData("algorithm", "none");
        DataBuffer* copy = new (std::nothrow) DataBuffer;
        if (copy)
            copy->appendBuffer(in);
        return copy;
    }
    case kCipherPki:
        return decryptPkcs7(in, log);
    case kCipherPbes1:
    case kCipherPbes2: {
        log.LogData("algorithm", m_algId == kCipherPbes1 ? "pbes1" : "pbes2");
        log.LogData("pbesAlgorithm", m_pbesAlgorithm.getUtf8());
        StringBuffer hash;
        DigestAlg::nameFromId(m_hashId, hash);
        std::unique_ptr<DataBuffer> out(new (std::nothrow) DataBuffer);
        if (!out)
            return nullptr;
        // The derivation takes the password's bytes in the object's charset; a character the
        // charset does not have is dropped, as every conversion does.
        DataBuffer password;
        m_pbesPassword.getConverted(m_charset, password);
        // The password goes on as a plain char pointer, so the converted bytes need a terminating
        // zero.
        password.appendChar(0);
        const char* pw = reinterpret_cast<const char*>(password.getData());
        // PBES1 derives its IV from the password together with the key and so gets none; PBES2
        // takes the IV as a parameter of its own.
        bool ok = m_algId == kCipherPbes1
                      ? Pkcs5::Pbes1Decrypt(pw, hash.getString(), m_pbesAlgorithm.getUtf8(), m_keyLength, m_salt,
                                            m_iterations, in, *out, log)
                      : Pkcs5::Pbes2Decrypt(pw, hash.getString(), m_pbesAlgorithm.getUtf8(), m_keyLength,
                                            m_rc2EffectiveKeyLength, m_salt, m_iterations, m_iv, in, *out, log);
        password.secureClear();
        return ok ? out.release() : nullptr;
    }
    default:
        log.LogError("Algorithm ID is unrecognized");
        return nullptr;
    }
    // The engines are allocated with nothrow, so lack of memory shows up as a null pointer here.
    if (!e)
        return nullptr;
    logEngine(log);
    // The key, mode and IV must be in the engine before runEngine starts on the data.
    configure(*e, true, log);
    return runEngine(*e, kWhole, in, log);
}

void ClsCrypt::logEngine(LogBase& log) const
{
    // The engine's name as the log gives it: the older Blowfish is "blowfishOld", Blowfish2 "blowfish".
    const char* name = CipherAlg::nameFromId(m_algId);
    if (m_algId == kCipherBlowfishOld)
        name = "blowfishOld";
    else if (m_algId == kCipherBlowfish2)
        name = "blowfish";
    log.LogData("algorithm", name);
    log.LogDataLong("keyLength", m_keyLength);
}

// Copies the object's settings into an engine. The casts rely on e being the engine that belongs
// to m_algId, which holds because both callers choose it by the same identifier. withIv is false
// for the later chunks of a run, where a fresh IV would replace the chaining value.
void ClsCrypt::configure(CipherEngine& e, bool withIv, LogBase& log)
{
    // Each engine takes the crypt object's mode (0 CBC, 1 ECB, 2 CFB) as far as it has it.
    switch (m_algId) {
    case kCipherDes: {
        MailDes& des = static_cast<MailDes&>(e);
        des.SetKey(m_secretKey, m_keyLength, log);
        des.SetPaddingScheme(m_paddingScheme);
        // Modes 1 and 2 are passed on as they are, and any other value falls back to 0, which is
        // CBC.
        des.SetCipherMode(m_cipherMode == 1 || m_cipherMode == 2 ? m_cipherMode : 0);
        if (withIv) {
            // The DES engine is told explicitly that there is no IV. The other engines that take
            // one are left with the IV they were built with.
            if (m_ivSet)
                des.SetIv(m_iv);
            else
                des.ClearIv();
        }
        return;
    }
    case kCipherRc2: {
        MailRc2& rc2 = static_cast<MailRc2&>(e);
        // A zero or negative length becomes 0 here, as converting a negative number to unsigned
        // would give a huge one.
        rc2.SetKey(m_secretKey, m_keyLength > 0 ? (unsigned)m_keyLength / 8 : 0u, (unsigned)m_rc2EffectiveKeyLength);
        rc2.SetPaddingScheme(m_paddingScheme);
        // Mode 2 decrypts as CBC: RC2 has no CFB.
        rc2.SetEcb(m_cipherMode == kModeEcb);
        if (withIv && m_ivSet)
            rc2.SetIv(m_iv);
        return;
    }
    case kCipherBlowfish2: {
        Blowfish2& bf = static_cast<Blowfish2&>(e);
        bf.setKeyLength(m_keyLength);
        bf.setSecretKey(m_secretKey);
        bf.setPaddingScheme(m_paddingScheme);
        // This is the one engine besides DES that is given CFB; any mode other than ECB and CFB
        // means CBC.
        if (m_cipherMode == kModeEcb)
            bf.setEcbMode();
        else if (m_cipherMode == kModeCfb)
            bf.setCfbMode();
        else
            bf.setCbcMode();
        if (withIv && m_ivSet)
            bf.SetIv(m_iv);
        return;
    }
    case kCipherBlowfishOld: {
        // The older Blowfish has ECB alone, and no IV.
        Blowfish& bf = static_cast<Blowfish&>(e);
        bf.setKeyLength(m_keyLength);
        bf.setSecretKey(m_secretKey);
        bf.setPaddingScheme(m_paddingScheme);
        bf.setByteSwap(m_byteSwap);
        return;
    }
    default:
        break;
    }
    e.setKeyLength(m_keyLength);
    e.setSecretKey(m_secretKey);
    e.setPaddingScheme(m_paddingScheme);
    switch (m_algId) {
    case kCipherAes:
    case kCipherTwofish:
        e.setByteSwap(m_byteSwap);
        // AES and Twofish are given ECB or CBC only, so CFB, like an unknown mode, decrypts as
        // CBC.
        e.setMode(m_cipherMode == kModeEcb ? kModeEcb : kModeCbc);
        break;
    default:
        e.setMode(m_cipherMode);
        break;
    }
    // Without an IV of the caller's the engine keeps the one from its constructor; for Twofish
    // that is the preset of four fixed words.
    if (withIv && m_ivSet)
        e.setIV(m_iv);
}

// DES and RC2 are called by their own method names and the rest through the CipherEngine
// interface. The result, null on failure, passes to the caller.
DataBuffer* ClsCrypt::runEngine(CipherEngine& e, EnginePart part, const DataBuffer& in, LogBase& log)
{
    if (m_algId == kCipherDes) {
        MailDes& des = static_cast<MailDes&>(e);
        switch (part) {
        case kWhole: return des.DecryptAll(in, log);
        case kFirstChunk: return des.DecryptFirstChunk(in, log);
        case kMiddleChunk: return des.DecryptMiddleChunk(in, log);
        default: return des.DecryptLastChunk(in, log);
        }
    }
    if (m_algId == kCipherRc2) {
        MailRc2& rc2 = static_cast<MailRc2&>(e);
        switch (part) {
        case kWhole: return rc2.DecryptAll(in, log);
        case kFirstChunk: return rc2.DecryptFirstChunk(in, log);
        case kMiddleChunk: return rc2.DecryptMiddleChunk(in, log);
        default: return rc2.DecryptLastChunk(in, log);
        }
    }
    switch (part) {
    case kWhole: return e.decryptAll(in, log);
    case kFirstChunk: return e.decryptFirstChunk(in, log);
    case kMiddleChunk: return e.decryptMiddleChunk(in, log);
    default: return e.decryptLastChunk(in, log);
    }
}

// Decrypts one piece of a longer message. A run starts with m_firstChunk set, continues with both
// flags clear and ends with m_lastChunk set, and m_chunkInProgress remembers between calls that it
// is open. The settings must name the same algorithm throughout, since m_algId picks the engine
// again for every piece.
DataBuffer* ClsCrypt::decryptChunk(const DataBuffer& in, LogBase& log)
{
    if (m_firstChunk) {
        // A run that was abandoned halfway may have left an engine with its chaining value, which
        // must not leak into the new message.
        m_engines.releaseAll();
        m_chunkInProgress = false;
    } else if (!m_chunkInProgress) {
        // Without a successful first chunk there is no engine with a key and a chaining value to
        // continue from.
        log.LogError("No chunked decryption is in progress.");
        return nullptr;
    }
    CipherEngine* e = nullptr;
    MailArc4* arc4 = nullptr;
    switch (m_algId) {
    case kCipherAes: e = m_engines.getRijndael(); break;
    case kCipherTwofish: e = m_engines.getTwoFish(); break;
    case kCipherBlowfishOld: e = m_engines.getBlowfish(); break;
    case kCipherBlowfish2: e = m_engines.getBlowfish2(); break;
    case kCipherDes: e = m_engines.getDes(); break;
    case kCipherRc2: e = m_engines.getRc2(); break;
    case kCipherArc4: arc4 = m_engines.getArc4(); break;
    default:
        log.LogError("Chunked decryption needs a block cipher or ARC4.");
        log.LogDataLong("algorithmId", m_algId);
        // The algorithm may have been changed in the middle of a run, so that run is closed as
        // well and its later chunks are refused.
        m_engines.releaseAll();
        m_chunkInProgress = false;
        return nullptr;
    }
    DataBuffer* out = nullptr;
    if (arc4) {
        // The key is set for the first chunk only. Setting it again would restart the keystream,
        // while the later chunks need it to go on where the last one stopped.
        if (m_firstChunk) {
            log.LogData("algorithm", "arc4");
            log.LogDataLong("keyLength", m_keyLength);
            arc4->SetKey(m_secretKey, (unsigned)m_keyLength / 8);
            if (m_dropKeystream)
                arc4->DropInitialKeystream();
        }
        out = arc4->cryptBytes(in);
    } else if (e) {
        if (m_firstChunk) {
            logEngine(log);
            configure(*e, true, log);
            // A first chunk is not also the last here, because decryptBytes sends that combination
            // to decryptWithEngine.
            out = runEngine(*e, kFirstChunk, in, log);
        } else {
            // DES and RC2 keep what the first chunk gave them; the other
            // engines take the settings again (all but the IV) before every chunk.
            if (m_algId != kCipherDes && m_algId != kCipherRc2)
                configure(*e, false, log);
            out = runEngine(*e, m_lastChunk ? kLastChunk : kMiddleChunk, in, log);
        }
    }
    // The run ends with its last chunk, and with a chunk that fails: its
    // chaining value no longer follows the data.
    m_chunkInProgress = out && !m_lastChunk;
    // After a run of first, middle and last chunk the flag has been true, true and false, so
    // another middle chunk is turned away above. Releasing the engines ends the run for good; the
    // next one has to begin with a first chunk.
    if (!m_chunkInProgress)
        m_engines.releaseAll();
    return out;
}

// Decrypts in and replaces the content of out, which stays as it was on failure. The two checks on
// IV and key size only write to the log, and decryption goes on after them.
bool ClsCrypt::decryptBytes(const DataBuffer& in, DataBuffer& out, LogBase& log)
{
    int bs = getBlockSize();
    // For AES a 12-byte IV is reported, and so is one that was not set at all, as its size is 0
    // and not 16. ECB and CFB are not checked.
    if (isBlockCipher() && m_cipherMode == kModeCbc && m_iv.getSize() != (unsigned)bs) {
        log.LogError("Warning: IV length is not equal to the algorithm's block size");
        log.LogDataLong("blockSize", bs);
        log.LogDataLong("IV_len", (int)m_iv.getSize());
    }
    // Compares bits with bits: a 16-byte key with a key length of 256 is reported because 256
    // exceeds 128. A key longer than needed passes without a message.
    if ((isBlockCipher() || m_algId == kCipherArc4) && (unsigned)m_keyLength > 8 * m_secretKey.getSize()) {
        log.LogError("Warning: Secret key size not equal to specified key length");
        log.LogDataLong("keyLengthInBits", m_keyLength);
        log.LogDataLong("secretKeyLengthInBytes", (int)m_secretKey.getSize());
    }
    // Only a call that is both first and last chunk holds the whole message; any other combination
    // belongs to a run.
    bool chunked = !(m_firstChunk && m_lastChunk);
    std::unique_ptr<DataBuffer> result(chunked ? decryptChunk(in, log) : decryptWithEngine(in, log));
    if (!result) {
        log.LogError("Failed to decrypt.");
        log.LogError("Failed to decrypt data");
        return false;
    }
    log.LogDataLong("outputSize", (int)result->getSize());
    out.clear();
    // Takes over the result's storage, so the plaintext is handed on rather than appended to a
    // second buffer.
    out.takeOwnership(*result);
    return true;
}
