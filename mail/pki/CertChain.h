// Whether a signer's certificate can be trusted: a chain of certificates,
// each signed by the next, from it to one that a trusted root store holds.
// The certificates the message carried and those of the certificate source
// (supplied ones, then the platform's stores) are the candidates for each
// issuer.
#pragma once

class Certificate;
class ExtPtrArray;
class LogBase;
class StringBuffer;
class SystemCerts;

// carriedDers: DataBuffer certificates that came with the signature (may be
// null); source may be null (no root is then trusted). atTime: "YYYYMMDDHHMMSS"
// (UTC) at which every certificate of the chain must be valid, usually the
// signing time; null or empty checks no dates. On false, reason holds why, in
// words for the migration log ("issuer certificate not found", ...).
bool checkCertificateChain(const Certificate& leaf, const ExtPtrArray* carriedDers, SystemCerts* source,
                           const char* atTime, StringBuffer& reason, LogBase& log);

// True when issuer's RSA key verifies cert's signature (PKCS #1 v1.5 with
// MD2, MD5, SHA-1 or SHA-2).
bool certificateSignedBy(const Certificate& cert, const Certificate& issuer, LogBase& log);
