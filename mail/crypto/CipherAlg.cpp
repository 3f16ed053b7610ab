/*
 * Translates between cipher names and the ids of CipherAlgId. idFromName() normalises a name and
 * accepts variant spellings, while nameFromId() returns one fixed spelling per known id, which
 * leads back to the same id.
 */
#include "crypto/CipherAlg.h"

#include "core/StringBuffer.h"

int CipherAlg::idFromName(const char* name)
{
    StringBuffer n(name ? name : "");
    // Hyphens are dropped, so "AES-128" becomes "aes128". The key size in a name is not passed on:
    // the AES names all give the same id.
    n.removeCharOccurances('-');
    n.trim2();
    n.toLowerCase();
    if (n.equals("aes") || n.beginsWith("rijn") || n.beginsWith("rjin") || n.equals("aes128") ||
        n.equals("aes192") || n.equals("aes256"))
        return kCipherAes;
    static const struct {
        const char* name;
        int id;
    } kExact[] = {
        {"blowfish2", kCipherBlowfish2}, {"blowfish", kCipherBlowfishOld}, {"pbes1", kCipherPbes1},
        {"pbes2", kCipherPbes2},         {"twofish", kCipherTwofish},      {"des", kCipherDes},
        {"3des", kCipherDes},            {"tripledes", kCipherDes},        {"tdes", kCipherDes},
        {"rc2", kCipherRc2},             {"pki", kCipherPki},              {"none", kCipherNone},
    };
    for (const auto& e : kExact)
        if (n.equals(e.name))
            return e.id;
    // Tested last because a substring is the loosest match; longer names such as "arcfour128" also
    // get here.
    if (n.containsSubstring("rc4") || n.containsSubstring("arcfour") || n.equals("arc4"))
        return kCipherArc4;
    return kCipherUnknown;
}

const char* CipherAlg::nameFromId(int id)
{
    switch (id) {
    case kCipherPki: return "pki";
    case kCipherAes: return "aes";
    case kCipherBlowfishOld: return "blowfish";
    case kCipherTwofish: return "twofish";
    case kCipherNone: return "none";
    case kCipherBlowfish2: return "blowfish2";
    case kCipherDes: return "des";
    case kCipherRc2: return "rc2";
    case kCipherArc4: return "arc4";
    case kCipherPbes1: return "pbes1";
    case kCipherPbes2: return "pbes2";
    default: return "";
    }
}
