#!/usr/bin/env bash
# Makes the mailbox "cweber" of the sample store: a signed message, one
# encrypted for her and one encrypted for somebody else, made with Debian's
# openssl, and her key as keys/cweber.p12 (password "cweber"), which the
# end-to-end test puts into the machine's certificate store. The outputs
# are committed; run this again only to remake them.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
days=7300
cat > ext.cnf <<'CNF'
[ca]
basicConstraints = critical,CA:true
keyUsage = keyCertSign
[user]
basicConstraints = CA:false
keyUsage = digitalSignature,keyEncipherment
extendedKeyUsage = emailProtection
subjectKeyIdentifier = hash
CNF
openssl req -x509 -new -newkey rsa:2048 -nodes -keyout ca.key -out ca.crt -days $days \
  -subj "/CN=Example Test Mail CA/O=Example" -addext "basicConstraints=critical,CA:true" 2>/dev/null
for who in "cweber:Carol Weber:0x3C01" "dkern:Dieter Kern:0x3C02" "other:Olga Other:0x3C03"; do
  IFS=: read -r id name serial <<<"$who"
  openssl req -new -newkey rsa:2048 -nodes -keyout $id.key -out $id.csr -utf8 \
    -subj "/CN=$name/emailAddress=$id@example.test" 2>/dev/null
  openssl x509 -req -in $id.csr -CA ca.crt -CAkey ca.key -set_serial $serial -days $days \
    -extfile ext.cnf -extensions user -out $id.crt 2>/dev/null
done
openssl pkcs12 -export -legacy -in cweber.crt -inkey cweber.key -passout pass:cweber -out cweber.p12

# Each message carries an attachment that exists only inside its S/MIME layer.
inner() {  # subject-free MIME entity: text plus one attachment
  printf 'Content-Type: multipart/mixed; boundary="inner"\r\n\r\n--inner\r\n'
  printf 'Content-Type: text/plain; charset=utf-8\r\n\r\n%s\r\n--inner\r\n' "$1"
  printf 'Content-Type: text/plain; name="%s"\r\nContent-Disposition: attachment; filename="%s"\r\n\r\n%s\r\n--inner--\r\n' \
    "$2" "$2" "$3"
}
inner "Signed budget note." "signed-note.txt" "Figures signed by Dieter." > signed.txt
inner "The plan is attached." "secret-plan.txt" "Meet at the old mill." > secret.txt
inner "Not for Carol." "olga.txt" "Only Olga reads this." > foreign.txt
hdr=(-from "Dieter Kern <dkern@example.test>" -to "Carol Weber <cweber@example.test>")
openssl smime -sign -in signed.txt -signer dkern.crt -inkey dkern.key "${hdr[@]}" -subject "Signed budget" \
  -out 0001.eml
openssl smime -encrypt -aes256 -in secret.txt "${hdr[@]}" -subject "Encrypted plan" -out 0002.eml cweber.crt
openssl smime -encrypt -aes128 -in foreign.txt "${hdr[@]}" -subject "Sealed for Olga" -out 0003.eml other.crt
for f in 0001.eml 0002.eml 0003.eml; do perl -pi -e 's/(?<!\r)\n/\r\n/g' "$f"; done

box=$here/mailboxes/cweber
rm -rf "$box"
mkdir -p "$box/root/Mailbox/files"
printf 'owner=Carol Weber\nemail=cweber@example.test\n' > "$box/mailbox.ini"
printf 'name=Carol Weber\nid=C-ROOT\ntype=2\n' > "$box/root/folder.ini"
printf 'folder Mailbox\n' > "$box/root/index.txt"
printf 'name=Mailbox\nid=C-MAILBOX\ntype=1\n' > "$box/root/Mailbox/folder.ini"
: > "$box/root/Mailbox/index.txt"
item() {  # n, subject, body
  cp $1.eml "$box/root/Mailbox/files/$1.eml"
  cat > "$box/root/Mailbox/$1.item" <<ITEM
class=GW.MESSAGE.MAIL
id=C-$1
created=2013-05-0${1: -1} 10:00:00
box=1
read=1
subject=$2
from=Dieter Kern
sender=Dieter Kern <dkern@example.test>
to=Carol Weber <cweber@example.test>
attach-hidden=Mime.822|files/$1.eml
attach-type=message/rfc822
body:
$3
ITEM
  echo "item $1.item" >> "$box/root/Mailbox/index.txt"
}
item 0001 "Signed budget" "Signed budget note."
item 0002 "Encrypted plan" "The plan is attached."
item 0003 "Sealed for Olga" "This message is encrypted."
cp cweber.p12 "$here/keys/cweber.p12"
echo "mailbox written to $box"
