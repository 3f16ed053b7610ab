#!/usr/bin/env bash
# Makes, from the keys and certificates already in tests/mail/pki/data, the
# fixtures of the CryptoAPI routes, the password-based schemes and .p7b
# input, with Debian's openssl as the independent tool. The outputs are
# committed beside the others.
set -euo pipefail
data=$(cd "$(dirname "$0")" && pwd)/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
legacy=(-provider legacy -provider default)
openssl x509 -inform DER -in "$data/ca.der" -out ca.crt

# A detached signature with two signers, over body.txt as it stands.
openssl cms -sign -binary -outform DER -in "$data/body.txt" -signer "$data/alice.crt" -inkey "$data/alice.key" \
  -signer "$data/bob.crt" -inkey "$data/bob.key" -out two-signers.p7s

# The same with Alice alone.
openssl smime -sign -binary -outform DER -in "$data/body.txt" -signer "$data/alice.crt" -inkey "$data/alice.key" \
  -out alice-detached.p7s

# A .p7b with two certificates, Alice's first.
openssl crl2pkcs7 -nocrl -certfile "$data/alice.crt" -certfile ca.crt -outform DER -out certs.p7b

# Alice's key as PKCS #8 EncryptedPrivateKeyInfo under PBES1 and PBES2.
openssl pkcs8 "${legacy[@]}" -topk8 -v1 PBE-MD5-DES -in "$data/alice.key" -passout pass:secret -outform DER \
  -out key-pbes1-md5-des.p8
openssl pkcs8 "${legacy[@]}" -topk8 -v1 PBE-SHA1-RC2-64 -in "$data/alice.key" -passout pass:secret -outform DER \
  -out key-pbes1-sha1-rc2.p8
openssl pkcs8 -topk8 -v2 aes256 -v2prf hmacWithSHA256 -iter 2048 -in "$data/alice.key" -passout pass:secret \
  -outform DER -out key-pbes2-aes256.p8
openssl pkcs8 -topk8 -v2 des3 -v2prf hmacWithSHA1 -in "$data/alice.key" -passout pass:secret -outform DER \
  -out key-pbes2-des3.p8

# A PFX whose certificates sit in PKCS #7 EncryptedData under SHA-1 and 3DES.
openssl pkcs12 "${legacy[@]}" -export -in "$data/alice.crt" -inkey "$data/alice.key" -certpbe PBE-SHA1-3DES \
  -keypbe PBE-SHA1-3DES -passout pass:secret -out alice-3des.p12

# Enveloped messages to Alice whose whole content fits in one cipher block (1 and 7 bytes),
# and one of a full block (8 bytes: a second block of padding), for the low-level route.
for cipher in des3 rc2-128; do
  for n in 1 7 8; do
    printf 'Shortest' | head -c "$n" > short.txt
    openssl cms "${legacy[@]}" -encrypt -binary -$cipher -in short.txt -outform DER \
      -out "env-short-$cipher-$n.p7m" "$data/alice.crt"
  done
done
# A stream cipher: no IV in its parameters.
printf 'Shortest' > short.txt
openssl cms "${legacy[@]}" -encrypt -binary -rc4 -in short.txt -outform DER -out env-short-rc4.p7m "$data/alice.crt"

cp two-signers.p7s alice-detached.p7s certs.p7b key-pbes*.p8 alice-3des.p12 env-short-*.p7m "$data"/
echo "route fixtures written to $data"

# Password-protected XML content: AES-128-CBC with the key MD5(password)
# (the first half of the password key) and a zero IV; and with the zero key
# that an empty password leaves.
key=$(printf 'secret' | openssl md5 -binary | xxd -p)
openssl enc -aes-128-cbc -K "$key" -iv 00000000000000000000000000000000 -in "$data/body.txt" -out "$data/aes-password.bin"
openssl enc -aes-128-cbc -K 00000000000000000000000000000000 -iv 00000000000000000000000000000000 \
  -in "$data/body.txt" -out "$data/aes-zero-key.bin"
