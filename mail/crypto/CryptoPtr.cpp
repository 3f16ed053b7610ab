/*
 * Keeps one cipher engine alive between calls, in typed slots of which at most one is non-null.
 * The getters share one path that returns the engine already in the slot or empties the whole set
 * before allocating. The object owns the engine, so callers must not delete it.
 */
#include "crypto/CryptoPtr.h"

#include <new>

#include "crypto/Blowfish.h"
#include "crypto/MailArc4.h"
#include "crypto/MailDes.h"
#include "crypto/MailRc2.h"
#include "crypto/Rijndael.h"
#include "crypto/TwoFish.h"

CryptoPtr::CryptoPtr()
    : m_aes(nullptr), m_blowfish(nullptr), m_blowfish2(nullptr), m_twofish(nullptr), m_rc2(nullptr), m_arc4(nullptr),
      m_des(nullptr)
{
}

CryptoPtr::~CryptoPtr() { releaseAll(); }

// Nulling each pointer after its delete lets the destructor run this again after an explicit call
// without a double delete.
void CryptoPtr::releaseAll()
{
    delete m_blowfish;
    m_blowfish = nullptr;
    delete m_blowfish2;
    m_blowfish2 = nullptr;
    delete m_aes;
    m_aes = nullptr;
    delete m_twofish;
    m_twofish = nullptr;
    delete m_des;
    m_des = nullptr;
    delete m_rc2;
    m_rc2 = nullptr;
    delete m_arc4;
    m_arc4 = nullptr;
}

bool CryptoPtr::holdsAny() const
{
    return m_aes || m_blowfish || m_blowfish2 || m_twofish || m_rc2 || m_arc4 || m_des;
}

template <class T> T* CryptoPtr::get(T*& slot)
{
    if (slot)
        return slot;
    releaseAll();
    // A failed allocation leaves the slot null, so the next request tries again.
    slot = new (std::nothrow) T;
    return slot;
}

Rijndael* CryptoPtr::getRijndael() { return get(m_aes); }
Blowfish* CryptoPtr::getBlowfish() { return get(m_blowfish); }
Blowfish2* CryptoPtr::getBlowfish2() { return get(m_blowfish2); }
TwoFish* CryptoPtr::getTwoFish() { return get(m_twofish); }
MailRc2* CryptoPtr::getRc2() { return get(m_rc2); }
MailArc4* CryptoPtr::getArc4() { return get(m_arc4); }
MailDes* CryptoPtr::getDes() { return get(m_des); }
