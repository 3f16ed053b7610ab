#!/usr/bin/env bash
# Makes the certificate chains the signer-trust tests read (data/chain), with
# Debian's openssl as the independent tool: a root, an intermediate and
# signers below them, a self-signed signer, a signer whose issuer is no CA,
# one whose certificate had expired when it signed, and an impostor of the
# intermediate (same name, another key). The outputs are committed.
set -euo pipefail
out=$(cd "$(dirname "$0")" && pwd)/data/chain
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cat > ext.cnf <<'CNF'
[ca]
basicConstraints = critical,CA:true
keyUsage = keyCertSign,cRLSign
subjectKeyIdentifier = hash
[user]
basicConstraints = CA:false
keyUsage = digitalSignature,keyEncipherment
extendedKeyUsage = emailProtection
subjectKeyIdentifier = hash
CNF
days=7300
key() { openssl genrsa -out "$1.key" 2048 2>/dev/null; }
csr() { openssl req -new -key "$1.key" -subj "$2" -out "$1.csr" 2>/dev/null; }
sign() {  # name issuer extensions serial
  openssl x509 -req -in "$1.csr" -CA "$2.crt" -CAkey "$2.key" -set_serial "$4" -days $days \
    -extfile ext.cnf -extensions "$3" -out "$1.crt" 2>/dev/null
}
key root
openssl req -x509 -new -key root.key -subj "/CN=Chain Root CA/O=Trust Tests" -days $days \
  -addext "basicConstraints=critical,CA:true" -addext "keyUsage=keyCertSign,cRLSign" -out root.crt 2>/dev/null
key inter; csr inter "/CN=Chain Intermediate CA/O=Trust Tests"; sign inter root ca 0x2001
key signer; csr signer "/CN=Sally Signer/O=Trust Tests/emailAddress=sally@example.com"; sign signer inter user 0x2002
# A signer certificate used as if it were an issuer.
key notca; csr notca "/CN=Nora Not-a-CA/O=Trust Tests"; sign notca root user 0x2003
key underling; csr underling "/CN=Uwe Underling/O=Trust Tests"; sign underling notca user 0x2004
# Self-signed.
key lone
openssl req -x509 -new -key lone.key -subj "/CN=Lone Signer/O=Nowhere" -days $days -out lone.crt 2>/dev/null
# Valid in 2000 only, issued by the intermediate.
key old; csr old "/CN=Olaf Old/O=Trust Tests"
mkdir -p db/new; : > db/index.txt; echo 3001 > db/serial
cat > ca.cnf <<'CNF'
[ca]
default_ca = c
[c]
database = db/index.txt
new_certs_dir = db/new
serial = db/serial
default_md = sha256
policy = anything
unique_subject = no
[anything]
commonName = supplied
organizationName = optional
CNF
openssl ca -batch -config ca.cnf -cert inter.crt -keyfile inter.key -in old.csr -out old.crt -notext \
  -startdate 20000101000000Z -enddate 20001231235959Z -extfile ext.cnf -extensions user 2>/dev/null
# The impostor: the intermediate's name with a key of its own.
key impostor
openssl req -x509 -new -key impostor.key -subj "/CN=Chain Intermediate CA/O=Trust Tests" -days $days \
  -addext "basicConstraints=critical,CA:true" -out impostor.crt 2>/dev/null

printf 'Content-Type: text/plain; charset=us-ascii\r\n\r\nSigned for the trust tests.\r\n' > body.txt
s() {  # output signer extra-args...
  local o=$1 who=$2; shift 2
  openssl smime -sign -in body.txt -signer $who.crt -inkey $who.key -from "$who@example.com" \
    -to "bob@example.com" -subject "Trust $o" "$@" -out $o.eml
}
s with-inter signer -certfile inter.crt
s without-inter signer
s self-signed lone
s not-a-ca underling -certfile notca.crt
s expired old -certfile inter.crt
for f in *.eml; do perl -pi -e 's/(?<!\r)\n/\r\n/g' "$f"; done
for c in root inter impostor; do openssl x509 -in $c.crt -outform DER -out $c.der; done
mkdir -p "$out"
rm -f "$out"/*
cp root.der inter.der impostor.der *.eml "$out"/
echo "fixtures written to $out"
