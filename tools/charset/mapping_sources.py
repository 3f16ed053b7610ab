"""Published code-page mappings available on this machine, behind one
interface: decode(bytes) -> BMP code unit or None, encode(unit) -> bytes or
None. Python's codecs, glibc's iconv (through ctypes), Perl's Encode and ICU's
converters. Shared by the table generator and the table checker.
"""
import ctypes
import ctypes.util
import struct
import subprocess

class PySource:
    def __init__(self, name):
        self.name = name

    def decode(self, seq):
        try:
            s = seq.decode(self.name)
        except UnicodeDecodeError:
            return None
        if len(s) != 1 or ord(s) > 0xFFFF:
            return None
        return ord(s)

    def encode(self, unit):
        if 0xD800 <= unit <= 0xDFFF:
            return None
        try:
            return chr(unit).encode(self.name)
        except UnicodeEncodeError:
            return None


class IconvSource:
    _libc = None

    def __init__(self, name):
        if IconvSource._libc is None:
            libc = ctypes.CDLL(ctypes.util.find_library('c'), use_errno=True)
            libc.iconv_open.restype = ctypes.c_void_p
            libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
            libc.iconv.restype = ctypes.c_size_t
            libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p),
                                   ctypes.POINTER(ctypes.c_size_t), ctypes.POINTER(ctypes.c_char_p),
                                   ctypes.POINTER(ctypes.c_size_t)]
            IconvSource._libc = libc
        lib = IconvSource._libc
        self.dec = lib.iconv_open(b'UTF-16LE', name.encode())
        self.enc = lib.iconv_open(name.encode(), b'UTF-16LE')
        if self.dec in (None, ctypes.c_void_p(-1).value) or self.enc in (None, ctypes.c_void_p(-1).value):
            raise RuntimeError('iconv cannot open ' + name)

    def _run(self, cd, data):
        lib = IconvSource._libc
        lib.iconv(cd, None, None, None, None)
        inbuf = ctypes.create_string_buffer(data, len(data))
        outbuf = ctypes.create_string_buffer(64)
        inp = ctypes.cast(inbuf, ctypes.c_char_p)
        outp = ctypes.cast(outbuf, ctypes.c_char_p)
        inleft = ctypes.c_size_t(len(data))
        outleft = ctypes.c_size_t(64)
        r = lib.iconv(cd, ctypes.byref(inp), ctypes.byref(inleft), ctypes.byref(outp), ctypes.byref(outleft))
        if r == ctypes.c_size_t(-1).value or inleft.value != 0:
            return None
        r = lib.iconv(cd, None, None, ctypes.byref(outp), ctypes.byref(outleft))
        if r == ctypes.c_size_t(-1).value:
            return None
        return outbuf.raw[:64 - outleft.value]

    def decode(self, seq):
        out = self._run(self.dec, seq)
        if out is None or len(out) != 2:
            return None
        unit = out[0] | (out[1] << 8)
        return None if 0xD800 <= unit <= 0xDFFF else unit

    def encode(self, unit):
        if 0xD800 <= unit <= 0xDFFF:
            return None
        out = self._run(self.enc, struct.pack('<H', unit))
        return out if out else None


class PerlSource:
    """Perl's Encode, queried once for every one- and two-byte sequence."""

    SCRIPT = r'''
use Encode;
my $n = $ARGV[0];
binmode STDOUT;
sub dec { my $s = shift; my $u = eval { decode($n, $s, Encode::FB_CROAK) };
  return (defined $u && length($u) == 1 && ord($u) <= 0xFFFF) ? ord($u) : -1; }
for my $b (0..255) { print "1 $b ", dec(chr($b)), "\n"; }
for my $l (0x80..0xFF) { for my $t (0..255) { my $u = dec(chr($l).chr($t));
  print "2 ", $l * 256 + $t, " $u\n" if $u >= 0; } }
for my $u (0..0xFFFF) { next if $u >= 0xD800 && $u <= 0xDFFF;
  my $b = eval { encode($n, chr($u), Encode::FB_CROAK) };
  print "e $u ", unpack("H*", $b), "\n" if defined $b && length($b) > 0; }
'''

    def __init__(self, name):
        out = subprocess.run(['perl', '-e', self.SCRIPT, name], check=True, capture_output=True).stdout
        self.single, self.double, self.enc = {}, {}, {}
        for line in out.decode().splitlines():
            k, a, b = line.split()
            if k == '1':
                self.single[int(a)] = int(b)
            elif k == '2':
                self.double[int(a)] = int(b)
            else:
                self.enc[int(a)] = bytes.fromhex(b)

    def decode(self, seq):
        if len(seq) == 1:
            u = self.single.get(seq[0], -1)
        else:
            u = self.double.get(seq[0] * 256 + seq[1], -1)
        return None if u < 0 else u

    def encode(self, unit):
        return self.enc.get(unit)


class Latin9OfSource:
    """The Latin-9 form of a Latin-1 EBCDIC page: same positions, the eight
    ISO 8859-15 replacements in place of their ISO 8859-1 characters."""

    def __init__(self, base):
        self.base = IconvSource(base)
        self.swap = {}
        for b in range(0xA0, 0x100):
            a, c = ord(bytes([b]).decode('latin-1')), ord(bytes([b]).decode('iso8859_15'))
            if a != c:
                self.swap[a] = c
        self.back = {v: k for k, v in self.swap.items()}

    def decode(self, seq):
        u = self.base.decode(seq)
        return None if u is None else self.swap.get(u, u)

    def encode(self, unit):
        if unit in self.swap:       # a Latin-1 character that Latin-9 replaced
            return None
        return self.base.encode(self.back.get(unit, unit))


class UconvSource:
    """ICU's converters in-process (IBM-Thai is in neither Python nor glibc)."""

    def __init__(self, name):
        import glob
        path = sorted(glob.glob('/usr/lib/*/libicuuc.so.[0-9]*'))[0]
        self.suffix = '_' + path.rsplit('.so.', 1)[1].split('.')[0]
        self.lib = ctypes.CDLL(path)
        self.fn('ucnv_open').restype = ctypes.c_void_p
        err = ctypes.c_int(0)
        self.cnv = ctypes.c_void_p(self.fn('ucnv_open')(name.encode(), ctypes.byref(err)))
        if err.value > 0 or not self.cnv.value:
            raise RuntimeError('ICU has no ' + name)
        stop_to = ctypes.cast(self.fn('UCNV_TO_U_CALLBACK_STOP'), ctypes.c_void_p)
        stop_from = ctypes.cast(self.fn('UCNV_FROM_U_CALLBACK_STOP'), ctypes.c_void_p)
        self.fn('ucnv_setToUCallBack')(self.cnv, stop_to, None, None, None, ctypes.byref(err))
        self.fn('ucnv_setFromUCallBack')(self.cnv, stop_from, None, None, None, ctypes.byref(err))

    def fn(self, name):
        return getattr(self.lib, name + self.suffix)

    def decode(self, seq):
        err, out = ctypes.c_int(0), (ctypes.c_uint16 * 8)()
        self.fn('ucnv_reset')(self.cnv)
        n = self.fn('ucnv_toUChars')(self.cnv, out, 8, seq, len(seq), ctypes.byref(err))
        if err.value > 0 or n != 1 or 0xD800 <= out[0] <= 0xDFFF:
            return None
        return out[0]

    def encode(self, unit):
        err, out, src = ctypes.c_int(0), ctypes.create_string_buffer(8), (ctypes.c_uint16 * 1)(unit)
        self.fn('ucnv_reset')(self.cnv)
        n = self.fn('ucnv_fromUChars')(self.cnv, out, 8, src, 1, ctypes.byref(err))
        return out.raw[:n] if err.value <= 0 and n > 0 else None

def make_source(kind, name):
    return {'py': PySource, 'iconv': IconvSource, 'perl': PerlSource, 'latin9-of': Latin9OfSource,
            'uconv': UconvSource}[kind](name)
