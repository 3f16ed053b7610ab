// The engine of a decryption that arrives in chunks: the crypt object keeps
// it here between chunks, with its key schedule, chaining value and (ARC4)
// keystream position. At most one engine is held; asking for another kind
// releases the one held first.
#pragma once

class Blowfish;
class Blowfish2;
class MailArc4;
class MailDes;
class MailRc2;
class Rijndael;
class TwoFish;

class CryptoPtr {
public:
    CryptoPtr();
    virtual ~CryptoPtr();
    CryptoPtr(const CryptoPtr&) = delete;
    CryptoPtr& operator=(const CryptoPtr&) = delete;

    void releaseAll();
    // The held engine of that kind, or a new one with its defaults (null
    // when memory runs out).
    Rijndael* getRijndael();
    Blowfish* getBlowfish();
    Blowfish2* getBlowfish2();
    TwoFish* getTwoFish();
    MailRc2* getRc2();
    MailArc4* getArc4();
    MailDes* getDes();
    bool holdsAny() const;

private:
    template <class T> T* get(T*& slot);

    Rijndael* m_aes;
    Blowfish* m_blowfish;
    Blowfish2* m_blowfish2;
    TwoFish* m_twofish;
    MailRc2* m_rc2;
    MailArc4* m_arc4;
    MailDes* m_des;
};
