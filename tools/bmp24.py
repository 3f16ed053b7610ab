"""Writes 24- and 32-bit BMP files for the build's image generators."""
import struct


def _bmp_file(width, height, bits, pixels):
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 2835, 2835, 0, 0)
    filehdr = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(pixels), 0, 0, 14 + len(header))
    return filehdr + header + pixels


def bmp24(width, rows):
    """The bytes of a BMP file; rows are top row first, each a list of (r, g, b)."""
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):  # BMP rows run bottom-up
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        pixels += line + b"\0" * (stride - len(line))
    return _bmp_file(width, len(rows), 24, pixels)


def bmp32(width, rows):
    """A 32-bit BMP with straight alpha; rows top first, (r, g, b) or None for a clear pixel."""
    pixels = bytearray()
    for row in reversed(rows):
        for c in row:
            pixels += bytes((0, 0, 0, 0)) if c is None else bytes((c[2], c[1], c[0], 255))
    return _bmp_file(width, len(rows), 32, pixels)
