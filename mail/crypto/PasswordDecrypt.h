// PKCS #5 (RFC 2898) password-based decryption: Pkcs5::Pbes1Decrypt and
// Pkcs5::Pbes2Decrypt (declared with the key derivations in DigestAlg.h).
#pragma once
#include "crypto/DigestAlg.h"
