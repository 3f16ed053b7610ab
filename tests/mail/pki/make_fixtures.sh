#!/usr/bin/env bash
# Makes the certificates, keys and S/MIME messages the PKI tests read, with
# Debian's openssl as the independent tool. Run it from anywhere; it
# rewrites tests/mail/pki/data. The outputs are committed so that the
# tests (native and under Wine) need no openssl at run time.
set -euo pipefail
out=$(cd "$(dirname "$0")" && pwd)/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

cat > ca.cnf <<'CNF'
[req]
distinguished_name = dn
prompt = no
string_mask = utf8only
[dn]
CN = Test Mail CA
O = Migration Tests
C = DE
[v3_ca]
basicConstraints = critical,CA:true
keyUsage = keyCertSign,cRLSign
subjectKeyIdentifier = hash
[v3_user]
basicConstraints = CA:false
keyUsage = digitalSignature,keyEncipherment
extendedKeyUsage = emailProtection
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
CNF

days=7300
openssl req -x509 -new -newkey rsa:2048 -nodes -keyout ca.key -out ca.crt -days $days \
  -config ca.cnf -extensions v3_ca -set_serial 0x1001 2>/dev/null

# Alice: UTF8String names (a non-ASCII character in the CN).
openssl req -new -newkey rsa:2048 -nodes -keyout alice.key -out alice.csr -utf8 \
  -subj "/CN=Alice Müller/O=Migration Tests/emailAddress=alice@example.com" 2>/dev/null
openssl x509 -req -in alice.csr -CA ca.crt -CAkey ca.key -set_serial 0x00A1B2C3D4 -days $days \
  -extfile ca.cnf -extensions v3_user -out alice.crt 2>/dev/null

# Bob: BMPString names (the default string mask picks BMPString for Cyrillic).
cat > bmp.cnf <<'CNF'
[req]
distinguished_name = dn
prompt = no
string_mask = default
utf8 = yes
[dn]
CN = Борис Bob
O = Migration Tests
CNF
openssl req -new -newkey rsa:2048 -nodes -keyout bob.key -out bob.csr -config bmp.cnf 2>/dev/null
openssl x509 -req -in bob.csr -CA ca.crt -CAkey ca.key -set_serial 0x7B -days $days \
  -extfile ca.cnf -extensions v3_user -out bob.crt 2>/dev/null

# Keys in PKCS #12 files: the current default (PBES2, AES-256, PBKDF2) and
# the legacy one (3DES key bag, RC2-40 certificates).
openssl pkcs12 -export -in alice.crt -inkey alice.key -passout pass:secret -out alice.p12
openssl pkcs12 -export -legacy -in alice.crt -inkey alice.key -passout pass:secret -out alice-legacy.p12

printf 'Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\nThe signed quarterly figures.\r\nGrüße, Alice\r\n' > body.txt
hdr=(-from "Alice <alice@example.com>" -to "Bob <bob@example.com>")

openssl smime -sign -in body.txt -signer alice.crt -inkey alice.key -certfile ca.crt "${hdr[@]}" \
  -subject "Signed multipart" -out signed-multipart.eml
openssl smime -sign -nodetach -in body.txt -signer alice.crt -inkey alice.key "${hdr[@]}" \
  -subject "Signed opaque" -out signed-opaque.eml
openssl smime -sign -noattr -in body.txt -signer alice.crt -inkey alice.key "${hdr[@]}" \
  -subject "Signed without attributes" -out signed-noattr.eml
openssl smime -sign -md sha512 -nocerts -in body.txt -signer alice.crt -inkey alice.key "${hdr[@]}" \
  -subject "Signed SHA-512 without certificates" -out signed-nocerts.eml

legacy=(-provider legacy -provider default)
for c in aes128 aes256 des3 rc2-40 rc2-128; do
  openssl smime "${legacy[@]}" -encrypt -$c -in body.txt "${hdr[@]}" -subject "Encrypted $c" -out enc-$c.eml alice.crt
done
openssl smime -encrypt -aes256 -in body.txt "${hdr[@]}" -subject "For Bob only" -out enc-bob.eml bob.crt
openssl smime -encrypt -aes128 -in body.txt "${hdr[@]}" -subject "For both" -out enc-both.eml bob.crt alice.crt
# Recipient named by subject key identifier (CMS).
openssl cms -encrypt -keyid -aes128 -in body.txt "${hdr[@]}" -subject "Key id" -out enc-keyid.eml alice.crt

# Signed inside encrypted.
openssl smime -sign -in body.txt -signer alice.crt -inkey alice.key -out inner-signed.txt
openssl smime -encrypt -des3 -in inner-signed.txt "${hdr[@]}" -subject "Signed and encrypted" \
  -out signed-encrypted.eml alice.crt

# Raw RSA blocks for the PKCS #1 decodings.
printf 'sixteen byte key' > msg.bin
openssl pkeyutl -encrypt -pubin -inkey <(openssl rsa -in alice.key -pubout 2>/dev/null) -in msg.bin \
  -pkeyopt rsa_padding_mode:pkcs1 -out rsa-pkcs1.bin
openssl pkeyutl -encrypt -pubin -inkey <(openssl rsa -in alice.key -pubout 2>/dev/null) -in msg.bin \
  -pkeyopt rsa_padding_mode:oaep -out rsa-oaep.bin
openssl pkeyutl -encrypt -pubin -inkey <(openssl rsa -in alice.key -pubout 2>/dev/null) -in msg.bin \
  -pkeyopt rsa_padding_mode:oaep -pkeyopt rsa_oaep_md:sha256 -pkeyopt rsa_mgf1_md:sha256 \
  -pkeyopt rsa_oaep_label:6c6162656c -out rsa-oaep256-label.bin

openssl rsa -in alice.key -outform DER -traditional -out alice-key.der 2>/dev/null
openssl pkcs8 -topk8 -nocrypt -in alice.key -outform DER -out alice-key-pk8.der
openssl x509 -in alice.crt -outform DER -out alice.der
openssl x509 -in bob.crt -outform DER -out bob.der
openssl x509 -in ca.crt -outform DER -out ca.der

# Mail as it travels: every line ends in CRLF (openssl writes bare LF
# outside the signed content).
for f in *.eml; do perl -pi -e 's/(?<!\r)\n/\r\n/g' "$f"; done

mkdir -p "$out"
rm -f "$out"/*
cp ca.der alice.der bob.der alice-key.der alice-key-pk8.der alice.key alice.crt bob.key bob.crt \
   alice.p12 alice-legacy.p12 body.txt *.eml rsa-*.bin msg.bin "$out"/
echo "fixtures written to $out"
