#!/usr/bin/env bash
# Makes, from the keys and certificates already in tests/mail/pki/data,
# enveloped data with recipients of other kinds and other key and content
# algorithms, with Debian's openssl as the independent tool. The outputs
# are committed beside the others.
set -euo pipefail
data=$(cd "$(dirname "$0")" && pwd)/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
legacy=(-provider legacy -provider default)

# A recipient with an EC key: openssl names it by key agreement.
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj "/CN=Carol EC" -days 3650 \
  -keyout carol.key -out carol.crt 2>/dev/null
openssl cms -encrypt -binary -aes128 -in "$data/body.txt" -outform DER -out env-kari-only.p7m carol.crt
openssl cms -encrypt -binary -aes128 -in "$data/body.txt" -outform DER -out env-kari-alice.p7m carol.crt \
  "$data/alice.crt"

# Alice's content key under RSAES-OAEP with its default parameters.
openssl cms -encrypt -binary -aes256 -in "$data/body.txt" -outform DER -out env-oaep.p7m \
  -recip "$data/alice.crt" -keyopt rsa_padding_mode:oaep

cp env-kari-only.p7m env-kari-alice.p7m env-oaep.p7m "$data"/
echo "envelope fixtures written to $data"
