#!/usr/bin/python3
"""Checks every code-page table of the charset engine against the published
mappings: Python's codecs, glibc's iconv (called in-process through ctypes)
and, where neither carries a page, Perl's Encode (three Macintosh pages)
and ICU's converters (IBM-Thai).

Runs the dump program given as argument, then compares, for every table code
page, every single byte, every pair after a byte that does not stand alone,
and the encoding of every unit that the reference decodes to plus a dense
sample of the others; all of it both through UTF-16 and through the direct
paths between the code page and UTF-8. Exits 1 with a list of differences.
"""
import os
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools', 'charset'))
from mapping_sources import make_source  # noqa: E402  (the same published mappings the generator reads)

REFERENCE = {
    28591: ('py', 'cp1252'),   # the library reads ISO-8859-1 as its Windows superset
    28592: ('py', 'iso8859_2'), 28593: ('py', 'iso8859_3'), 28594: ('py', 'iso8859_4'),
    28595: ('py', 'iso8859_5'), 28596: ('py', 'iso8859_6'), 28597: ('py', 'iso8859_7'),
    28598: ('py', 'iso8859_8'), 28599: ('py', 'iso8859_9'), 28603: ('py', 'iso8859_13'),
    28605: ('py', 'iso8859_15'),
    874: ('py', 'cp874'), 1250: ('py', 'cp1250'), 1251: ('py', 'cp1251'), 1252: ('py', 'cp1252'),
    1253: ('py', 'cp1253'), 1254: ('py', 'cp1254'), 1255: ('py', 'cp1255'), 1256: ('py', 'cp1256'),
    1257: ('py', 'cp1257'), 1258: ('py', 'cp1258'),
    437: ('py', 'cp437'), 708: ('iconv', 'ISO-8859-6'), 720: ('py', 'cp720'), 737: ('py', 'cp737'),
    775: ('py', 'cp775'), 850: ('py', 'cp850'), 852: ('py', 'cp852'), 855: ('py', 'cp855'),
    857: ('py', 'cp857'), 858: ('py', 'cp858'), 860: ('py', 'cp860'), 861: ('py', 'cp861'),
    862: ('py', 'cp862'), 863: ('py', 'cp863'), 864: ('py', 'cp864'), 865: ('py', 'cp865'),
    866: ('py', 'cp866'), 869: ('py', 'cp869'),
    37: ('iconv', 'IBM037'), 500: ('iconv', 'IBM500'), 870: ('iconv', 'IBM870'), 875: ('py', 'cp875'),
    # Windows' 1026 (glibc follows IBM's later 0x9D and 0xBC).
    1026: ('py', 'cp1026'), 1047: ('iconv', 'IBM1047'), 1140: ('iconv', 'IBM1140'),
    1141: ('iconv', 'IBM1141'), 1142: ('iconv', 'IBM1142'), 1143: ('iconv', 'IBM1143'),
    1144: ('iconv', 'IBM1144'), 1145: ('iconv', 'IBM1145'), 1146: ('iconv', 'IBM1146'),
    1147: ('iconv', 'IBM1147'), 1148: ('iconv', 'IBM1148'), 1149: ('iconv', 'IBM1149'),
    20273: ('iconv', 'IBM273'), 20277: ('iconv', 'IBM277'), 20278: ('iconv', 'IBM278'),
    20280: ('iconv', 'IBM280'), 20284: ('iconv', 'IBM284'), 20285: ('iconv', 'IBM285'),
    20290: ('iconv', 'IBM290'), 20297: ('iconv', 'IBM297'), 20420: ('iconv', 'IBM420'),
    20423: ('iconv', 'IBM423'), 20424: ('iconv', 'IBM424'), 20871: ('iconv', 'IBM871'),
    20880: ('iconv', 'IBM880'), 20905: ('iconv', 'IBM905'), 21025: ('iconv', 'IBM1025'),
    20924: ('latin9-of', 'IBM1047'), 20838: ('uconv', 'ibm-838'),
    10000: ('py', 'mac_roman'), 10004: ('py', 'mac_arabic'), 10005: ('perl', 'MacHebrew'),
    10006: ('py', 'mac_greek'), 10007: ('iconv', 'CP10007'), 10010: ('py', 'mac_romanian'),
    10017: ('iconv', 'MACUKRAINIAN'), 10021: ('perl', 'MacThai'), 10029: ('py', 'mac_latin2'),
    10079: ('py', 'mac_iceland'), 10081: ('py', 'mac_turkish'), 10082: ('py', 'mac_croatian'),
    20105: ('iconv', 'ISO646-US'), 20106: ('iconv', 'ISO646-DE'), 20107: ('iconv', 'ISO646-SE'),
    20108: ('iconv', 'ISO646-NO'), 20127: ('py', 'ascii'), 20261: ('iconv', 'T.61'),
    20269: ('iconv', 'T.61'), 20866: ('py', 'koi8_r'), 21866: ('py', 'koi8_u'), 38598: ('py', 'iso8859_8'),
    932: ('py', 'cp932'), 936: ('iconv', 'GBK'), 949: ('py', 'cp949'), 950: ('py', 'cp950'),
    1361: ('py', 'johab'), 10001: ('perl', 'MacJapanese'), 51932: ('py', 'euc_jp'),
    51936: ('iconv', 'GBK'), 51949: ('py', 'euc_kr'),
}
NO_TABLE = set()
DOUBLE_BYTE = {932, 936, 949, 950, 1361, 10001, 51932, 51936, 51949}
MAC_ARABIC_ASCII = set(range(0xA0, 0xBB)) - {0xA5, 0xAC} | {0xBC, 0xBD, 0xBE} | set(range(0xDB, 0xE0)) | {0xFB, 0xFC, 0xFD}


def reference(cp):
    return make_source(*REFERENCE[cp])


class Dump:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def take(self, n):
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def u8(self):
        return self.take(1)[0]

    def record(self):
        ok = self.u8()
        count = self.u8()
        return bool(ok), list(struct.unpack('<%dH' % count, self.take(2 * count)))

    def utf8_record(self):
        ok = self.u8()
        return bool(ok), self.take(self.u8())


def check_gb18030(d, errors):
    """Four-byte GB18030 codes, which the engine reads in text labelled with 936."""
    bad = 0
    for _ in range(struct.unpack('<I', d.take(4))[0]):
        seq = d.take(4)
        ok, units = d.record()
        text = seq.decode('gb18030')
        want = list(struct.unpack('<%dH' % (len(text.encode('utf-16le')) // 2), text.encode('utf-16le')))
        if not ok or units != want:
            bad += 1
            if bad <= 8:
                errors.append('gb18030 %s: got %s %s, reference %s' % (seq.hex(), ok, units, want))


def utf8(unit):
    # The engine writes no zero byte into UTF-8: U+0000 is left out there, whichever way it comes.
    return chr(unit).encode('utf-8', 'surrogatepass') if unit else b''


def read_encoded(d):
    """The units the engine encodes, each with its bytes, up to a zero unit."""
    encoded = {}
    while True:
        u = struct.unpack('<H', d.take(2))[0]
        if u == 0:
            return encoded
        n = d.u8()
        encoded[u] = d.take(n)


def check_encoded(cp, ref, decoded_units, encoded, err, path, skip=()):
    """Every unit the reference decodes to, and a dense sample of the others, encoded as the reference does."""
    probe = sorted(decoded_units | set(encoded) | set(range(1, 0x10000, 61)))
    for u in probe:
        if 0xD800 <= u <= 0xDFFF or u in skip:
            continue
        want = ref.encode(u) if u in decoded_units else None
        if want is not None and len(want) > 2:
            want = None
        if cp in (1256, 28596) and (0x660 <= u <= 0x669 or 0x6F0 <= u <= 0x6F9):
            want = bytes([0x30 + (u & 0xF)])
        got = encoded.get(u)
        if got != want:
            err(cp, '%sunit %04X: got %s, reference %s' % (path, u, got.hex() if got else None,
                                                             want.hex() if want else None))


def check(dump_path):
    data = open(dump_path, 'rb').read()
    d = Dump(data)
    errors = []
    seen = set()

    def err(cp, text):
        if len([e for e in errors if e.startswith('%d:' % cp)]) < 8:
            errors.append('%d: %s' % (cp, text))

    while d.pos < len(data):
        if data[d.pos:d.pos + 1] == b'G':
            d.take(1)
            check_gb18030(d, errors)
            continue
        assert d.take(1) == b'C'
        cp = struct.unpack('<I', d.take(4))[0]
        has_table = d.u8()
        seen.add(cp)
        if cp in NO_TABLE:
            if has_table:
                err(cp, 'expected no table')
            ref = None
        else:
            if not has_table:
                err(cp, 'engine has no table')
            ref = reference(cp)
        singles = {}
        pairs = {}  # (lead, trail) -> (expected units, expected success)
        for b in range(256):
            ok, units = d.record()
            if ref is None:
                continue
            src = b
            if cp == 10004 and b in MAC_ARABIC_ASCII:
                src = b - 0x80
            elif cp == 10004 and b == 0x81:
                src = 0xA0
            want = 0 if src == 0 else ref.decode(bytes([src]))
            singles[b] = want
            if want is None:
                if ok or units:
                    err(cp, 'byte %02X: got %s, reference has none' % (b, units))
            elif not ok or units != [want]:
                err(cp, 'byte %02X: got %s %s, reference %04X' % (b, ok, units, want))
        leads = []
        for _ in range(d.u8()):
            lead = d.u8()
            leads.append(lead)
            for t in range(256):
                ok, units = d.record()
                if ref is None:
                    continue
                want = ref.decode(bytes([lead, t])) if cp in DOUBLE_BYTE else None
                if want is not None:
                    pairs[lead, t] = ([want], True)
                    if not ok or units != [want]:
                        err(cp, 'pair %02X%02X: got %s %s, reference %04X' % (lead, t, ok, units, want))
                    continue
                # No pair: the lead byte is dropped, the trail read alone.
                alone = singles.get(t)
                expect = [] if alone is None else [alone]
                pairs[lead, t] = (expect, False)
                if ok or units != expect:
                    err(cp, 'pair %02X%02X: got %s %s, expected %s and failure' % (lead, t, ok, units, expect))
        encoded = read_encoded(d)
        if ref is None:
            if encoded:
                err(cp, 'encodes without a table')
        else:
            decoded_units = {ref.decode(bytes([b])) for b in range(1, 256)} - {None}
            if cp in DOUBLE_BYTE:
                for lead in range(0x80, 0x100):
                    if singles.get(lead) is not None:
                        continue
                    for t in range(256):
                        v = ref.decode(bytes([lead, t]))
                        if v is not None:
                            decoded_units.add(v)
            check_encoded(cp, ref, decoded_units, encoded, err, '')

        # Conversions between the code page and UTF-8 must agree with the reference too.
        for b in range(256):
            ok, got = d.utf8_record()
            if ref is None:
                continue
            want = singles[b]
            if want is None:
                if ok or got:
                    err(cp, 'UTF-8: byte %02X: got %s, reference has none' % (b, got.hex()))
            elif not ok or got != utf8(want):
                err(cp, 'UTF-8: byte %02X: got %s %s, reference %04X' % (b, ok, got.hex(), want))
        for lead in leads:
            for t in range(256):
                ok, got = d.utf8_record()
                if ref is None:
                    continue
                units, success = pairs[lead, t]
                want = b''.join(utf8(u) for u in units)
                if ok != success or got != want:
                    err(cp, 'UTF-8: pair %02X%02X: got %s %s, expected %s %s' % (lead, t, ok, got.hex(), success,
                                                                                  want.hex()))
        encoded8 = read_encoded(d)
        if ref is None:
            if encoded8:
                err(cp, 'UTF-8: encodes without a table')
        else:
            check_encoded(cp, ref, decoded_units, encoded8, err, 'UTF-8: ', skip={0xFEFF})
    missing = set(REFERENCE) - seen
    if missing:
        errors.append('not dumped: %s' % sorted(missing))
    return errors


def main():
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, 'tables.bin')
        runner = sys.argv[1:-1] if len(sys.argv) > 2 else []
        subprocess.run(runner + [sys.argv[-1], path], check=True)
        errors = check(path)
    for e in errors:
        print(e)
    print('%d differences' % len(errors))
    return 1 if errors else 0


if __name__ == '__main__':
    sys.exit(main())
