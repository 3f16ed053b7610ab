#!/usr/bin/env bash
# Makes a certificate whose issuer holds BMPString values and an
# organization with a comma, and a short serial number with a leading zero
# digit, and one whose issuer holds every part a caller may ask for, with
# Debian's openssl as the independent tool. The output is committed beside
# the others.
set -euo pipefail
data=$(cd "$(dirname "$0")" && pwd)/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '[req]\ndistinguished_name=dn\nstring_mask=MASK:0x0800\n[dn]\n' > bmp.cnf
openssl req -x509 -newkey rsa:1024 -nodes -keyout bmp.key -config bmp.cnf \
  -subj '/C=US/O=Example, Inc./CN=Test BMP CA' -set_serial 0x0A1B -days 3650 -outform DER -out bmp-names.der 2>/dev/null
# Every issuer part a caller may ask for by its short name, the state or province among them.
printf '[req]\ndistinguished_name=dn\n[dn]\n' > parts.cnf
openssl req -x509 -newkey rsa:1024 -nodes -keyout parts.key -config parts.cnf \
  -subj '/C=DE/ST=Bayern/L=Regensburg/O=Example Mail/OU=Migration/CN=Parts CA/emailAddress=ca@example.org' \
  -set_serial 0x2C -days 3650 -outform DER -out issuer-parts.der 2>/dev/null
cp bmp-names.der issuer-parts.der "$data"/
echo "name fixtures written to $data"
