#!/usr/bin/python3
"""Builds mail/charset/CharsetTableData.cpp, the code-page mapping tables.

Each table comes from one published mapping available on this machine:
Python's codecs, glibc's iconv converters (its charmaps), Perl's Encode
(for the three Macintosh mappings nothing else carries) or ICU's converters (for
IBM-Thai). Only one- and
two-byte sequences that map to one BMP code unit are taken, both ways, with
no best-fit extras. Output is deterministic: running it again gives the same
bytes.

Usage: /usr/bin/python3 tools/charset/gen_tables.py [output.cpp]
"""
import base64
import bz2
import os
import struct
import sys

from mapping_sources import make_source

# code page -> (kind, source name, single|double)
SOURCES = {
    # ISO 8859 (28591 shares the 1252 table)
    28592: ('py', 'iso8859_2'), 28593: ('py', 'iso8859_3'), 28594: ('py', 'iso8859_4'),
    28595: ('py', 'iso8859_5'), 28596: ('py', 'iso8859_6'), 28597: ('py', 'iso8859_7'),
    28598: ('py', 'iso8859_8'), 28599: ('py', 'iso8859_9'), 28603: ('py', 'iso8859_13'),
    28605: ('py', 'iso8859_15'),
    # Windows
    874: ('py', 'cp874'), 1250: ('py', 'cp1250'), 1251: ('py', 'cp1251'), 1252: ('py', 'cp1252'),
    1253: ('py', 'cp1253'), 1254: ('py', 'cp1254'), 1255: ('py', 'cp1255'), 1256: ('py', 'cp1256'),
    1257: ('py', 'cp1257'), 1258: ('py', 'cp1258'),
    # DOS
    437: ('py', 'cp437'), 708: ('iconv', 'ASMO-708'), 720: ('py', 'cp720'), 737: ('py', 'cp737'),
    775: ('py', 'cp775'), 850: ('py', 'cp850'), 852: ('py', 'cp852'), 855: ('py', 'cp855'),
    857: ('py', 'cp857'), 858: ('py', 'cp858'), 860: ('py', 'cp860'), 861: ('py', 'cp861'),
    862: ('py', 'cp862'), 863: ('py', 'cp863'), 864: ('py', 'cp864'), 865: ('py', 'cp865'),
    866: ('py', 'cp866'), 869: ('py', 'cp869'),
    # EBCDIC
    37: ('py', 'cp037'), 500: ('py', 'cp500'), 870: ('iconv', 'IBM870'), 875: ('py', 'cp875'),
    1026: ('py', 'cp1026'), 1047: ('iconv', 'IBM1047'), 1140: ('py', 'cp1140'),
    1141: ('iconv', 'IBM1141'), 1142: ('iconv', 'IBM1142'), 1143: ('iconv', 'IBM1143'),
    1144: ('iconv', 'IBM1144'), 1145: ('iconv', 'IBM1145'), 1146: ('iconv', 'IBM1146'),
    1147: ('iconv', 'IBM1147'), 1148: ('iconv', 'IBM1148'), 1149: ('iconv', 'IBM1149'),
    20273: ('iconv', 'IBM273'), 20277: ('iconv', 'IBM277'), 20278: ('iconv', 'IBM278'),
    20280: ('iconv', 'IBM280'), 20284: ('iconv', 'IBM284'), 20285: ('iconv', 'IBM285'),
    20290: ('iconv', 'IBM290'), 20297: ('iconv', 'IBM297'), 20420: ('iconv', 'IBM420'),
    20423: ('iconv', 'IBM423'), 20424: ('iconv', 'IBM424'), 20871: ('iconv', 'IBM871'),
    20880: ('iconv', 'IBM880'), 20905: ('iconv', 'IBM905'), 21025: ('iconv', 'IBM1025'),
    20924: ('latin9-of', 'IBM1047'), 20838: ('uconv', 'ibm-838'),
    # Macintosh
    10000: ('py', 'mac_roman'), 10004: ('py', 'mac_arabic'), 10005: ('perl', 'MacHebrew'),
    10006: ('py', 'mac_greek'), 10007: ('iconv', 'CP10007'), 10010: ('py', 'mac_romanian'),
    10017: ('iconv', 'MAC-UK'), 10021: ('perl', 'MacThai'), 10029: ('py', 'mac_latin2'),
    10079: ('py', 'mac_iceland'), 10081: ('py', 'mac_turkish'), 10082: ('py', 'mac_croatian'),
    # other single-byte
    20105: ('iconv', 'ISO_646.IRV:1991'), 20106: ('iconv', 'DIN_66003'),
    20107: ('iconv', 'SEN_850200_B'), 20108: ('iconv', 'NS_4551-1'), 20127: ('py', 'ascii'),
    20261: ('iconv', 'T.61-8BIT'), 20866: ('py', 'koi8_r'), 21866: ('py', 'koi8_u'),
    38598: ('py', 'iso8859_8'),
    # double-byte (51936 shares 936's table)
    932: ('py', 'cp932'), 936: ('iconv', 'CP936'), 949: ('py', 'cp949'), 950: ('py', 'cp950'),
    1361: ('py', 'johab'), 10001: ('perl', 'MacJapanese'), 51932: ('py', 'euc_jp'),
    51949: ('py', 'euc_kr'),
}
DOUBLE_BYTE = {932, 936, 949, 950, 1361, 10001, 51932, 51949}
# Code pages whose table is another's.
SHARED = {28591: 1252, 20269: 20261, 51936: 936}

BLOB_MAGIC = 0xB394A7E1


# ---------------------------------------------------------------- table build

def read_mapping(cp):
    src = make_source(*SOURCES[cp])
    singles, doubles = {}, {}
    for b in range(1, 256):
        u = src.decode(bytes([b]))
        if u is not None:
            singles[b] = u
    if cp in DOUBLE_BYTE:
        for lead in range(0x80, 0x100):
            if lead in singles:
                continue
            for trail in range(0x00, 0x100):
                u = src.decode(bytes([lead, trail]))
                if u is not None:
                    doubles[lead * 256 + trail] = u
    # From-Unicode: what the source's encoder writes for every unit that
    # some sequence decodes to (one-way extras are not taken).
    encoded = {}
    for u in sorted(set(singles.values()) | set(doubles.values())):
        e = src.encode(u)
        if e is not None and len(e) <= 2:
            encoded[u] = e
    return singles, doubles, encoded


def varint(n):
    out = bytearray()
    while True:
        b = n & 0x7F
        n >>= 7
        if n:
            out.append(b | 0x80)
        else:
            out.append(b)
            return bytes(out)


def zigzag16(delta):
    """A 16-bit step (mod 65536) as an unsigned number, small either way."""
    d = delta & 0xFFFF
    if d >= 0x8000:
        d -= 0x10000
    return (d << 1) if d >= 0 else ((-d << 1) - 1)


def encode_runs(pairs):
    """Sorted (sequence, unit) pairs as runs: a step of the sequence, a step of
    the unit, then how many more entries follow with both one higher."""
    runs = []
    i = 0
    while i < len(pairs):
        seq, unit = pairs[i]
        k = 0
        while (i + k + 1 < len(pairs) and pairs[i + k + 1][0] == seq + k + 1
               and pairs[i + k + 1][1] == (unit + k + 1) & 0xFFFF):
            k += 1
        runs.append((seq, unit, k))
        i += k + 1
    out = bytearray(varint(len(runs)))
    prev_s, prev_u = 0, 0
    for seq, unit, k in runs:
        out += varint(seq - prev_s) + varint(zigzag16(unit - prev_u)) + varint(k)
        prev_s, prev_u = seq + k, (unit + k) & 0xFFFF
    return bytes(out)


def build_payload(singles, doubles, encoded):
    ascii_identity = all(singles.get(b) == b and encoded.get(b) == bytes([b]) for b in range(1, 128))
    out = bytearray(b'a' if ascii_identity else b'-')
    out += b'w'
    out += encode_runs(sorted(singles.items()))
    out += encode_runs(sorted(doubles.items()))
    # Default from-Unicode entry of a unit: the first sequence (singles
    # ascending, then doubles ascending) that decodes to it. Overrides
    # record where the encoder differs.
    default = {}
    for b in sorted(singles):
        default.setdefault(singles[b], bytes([b]))
    for s in sorted(doubles):
        default.setdefault(doubles[s], bytes([s >> 8, s & 0xFF]))
    overrides = [(u, encoded.get(u, b'')) for u in sorted(default) if encoded.get(u, b'') != default[u]]
    out += varint(len(overrides))
    prev_u = 0
    for u, want in overrides:
        out += varint(u - prev_u) + bytes([len(want)]) + want
        prev_u = u
    return bytes(out)


def wrap_blob(payload):
    # 100k blocks: every payload fits one, and unpacking needs far less
    # memory (and time) than with the default 900k blocks.
    return struct.pack('<II', BLOB_MAGIC, len(payload)) + bz2.compress(payload, 1)


def ibm_extension_table():
    """Shift_JIS codes (0xFA40-0xFC4B) of the IBM extension characters for
    the NEC-selected JIS rows 0x79-0x7C."""
    def jis_to_sjis(r, c):
        s1 = ((r + 1) >> 1) + (0x70 if r < 0x5F else 0xB0)
        s2 = c + 0x7E if r % 2 == 0 else (c + 0x20 if c > 0x5F else c + 0x1F)
        return s1 & 0xFF, s2 & 0xFF

    ibm = {}
    for code in range(0xFA40, 0xFC4C):
        try:
            u = bytes([code >> 8, code & 0xFF]).decode('cp932')
        except UnicodeDecodeError:
            continue
        ibm.setdefault(u, code)
    out = bytearray()
    for r in range(0x79, 0x7D):
        for c in range(0x21, 0x7F):
            s1, s2 = jis_to_sjis(r, c)
            try:
                u = bytes([s1, s2]).decode('cp932')
                code = ibm.get(u, s1 * 256 + s2)
            except UnicodeDecodeError:
                code = s1 * 256 + s2     # empty cell: its plain arithmetic code
            out += bytes([code >> 8, code & 0xFF])
    assert len(out) == 752
    return bytes(out)


def gb18030_ranges():
    """Start of each run of the four-byte GB18030 codes of the BMP: (linear
    index of the code, its unit); units rise by one within a run."""
    ranges, prev = [], None
    for i in range(39420):
        seq = bytes([0x81 + i // 12600, 0x30 + (i // 1260) % 10, 0x81 + (i // 10) % 126, 0x30 + i % 10])
        u = ord(seq.decode('gb18030'))
        if prev is None or u != prev + 1:
            ranges.append((i, u))
        prev = u
    return ranges


def cpp_string(text, indent='    '):
    lines = [text[i:i + 96] for i in range(0, len(text), 96)]
    return '\n'.join(indent + '"' + line + '"' for line in lines)


def main():
    out_path = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), '..', '..', 'mail', 'charset', 'CharsetTableData.cpp')
    parts = ['// Generated by tools/charset/gen_tables.py from the mappings of Python codecs,\n'
             '// glibc iconv and Perl Encode. Do not edit; run the generator again.\n'
             '#include "charset/CharsetTables.h"\n\n'
             'namespace charset_tables {\n\n']
    entries = []
    for cp in sorted(SOURCES):
        payload = build_payload(*read_mapping(cp))
        text = 'c' + base64.b64encode(wrap_blob(payload)).decode()
        parts.append('static const char kTable%d[] =\n%s;\n\n' % (cp, cpp_string(text)))
        entries.append(cp)
        sys.stderr.write('%d: payload %d, text %d\n' % (cp, len(payload), len(text)))
    parts.append('const StoredTable kStoredTables[] = {\n')
    for cp in entries:
        parts.append('    {%d, kTable%d},\n' % (cp, cp))
    parts.append('};\nconst unsigned kStoredTableCount = %d;\n\n' % len(entries))
    parts.append('const SharedTable kSharedTables[] = {\n')
    for cp in sorted(SHARED):
        parts.append('    {%d, %d},\n' % (cp, SHARED[cp]))
    parts.append('};\nconst unsigned kSharedTableCount = %d;\n\n' % len(SHARED))
    ibm = base64.b64encode(ibm_extension_table()).decode()
    parts.append('const char kIbmExtensionText[] =\n%s;\n\n' % cpp_string(ibm))
    ranges = gb18030_ranges()
    parts.append('const unsigned short kGb18030Ranges[][2] = {\n')
    for k in range(0, len(ranges), 6):
        parts.append('    ' + ' '.join('{%d, 0x%04X},' % r for r in ranges[k:k + 6]) + '\n')
    parts.append('};\nconst unsigned kGb18030RangeCount = %d;\n\n' % len(ranges))
    parts.append('}  // namespace charset_tables\n')
    data = ''.join(parts).encode()
    with open(out_path, 'wb') as f:
        f.write(data)


if __name__ == '__main__':
    main()
