"""What the screenshot checks share: tools/screenshot.sh run on a test program of the build
tree, and the PNG it wrote read back (8-bit RGB, every filter type)."""
import os
import struct
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from loadscale import LOAD_SCALE  # noqa: E402


def read_png(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
    pos, idat, width = 8, b'', 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            assert (depth, colour) == (8, 2), 'expected 8-bit RGB'
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * 3, [], bytearray(width * 3)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b, c = prev[i], prev[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows


def near(a, b, tolerance=8):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def _run_retried(command, what):
    """Runs a capture command under Xvfb and Wine. Starting Xvfb and Wine on a machine busy
    with other tests now and then fails, or stalls, before the program runs; such a start is
    tried once more, and what the failed one said is shown. Each try has half the test's own
    time limit (300 s times the scale ctest passes on)."""
    for attempt in (1, 2):
        try:
            run = subprocess.run(command, timeout=150 * LOAD_SCALE, stdin=subprocess.DEVNULL, capture_output=True,
                                 text=True)
        except subprocess.TimeoutExpired as stalled:
            print('%s stalled (attempt %d): %s' % (what, attempt, stalled.stdout or ''), file=sys.stderr)
            if attempt == 2:
                raise
            continue
        sys.stdout.write(run.stdout)
        sys.stderr.write(run.stderr)
        if run.returncode == 0:
            return
        print('%s failed (exit status %d, attempt %d)' % (what, run.returncode, attempt), file=sys.stderr)
    raise subprocess.CalledProcessError(run.returncode, command)


def _pixels(path):
    width, height, rows = read_png(path)

    def pixel(x, y):
        return tuple(rows[y][x * 3:x * 3 + 3])
    return width, height, pixel


def _fresh(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        os.remove(path)
    return path


def shoot(program, name, args=()):
    """Screenshots the build tree's PROGRAM (run with ARGS) into ui-shots/NAME.png; returns
    width, height and pixel(x, y) as an (r, g, b) tuple."""
    source, build = os.environ['GW_SOURCE_DIR'], os.environ['GW_BUILD_DIR']
    out = _fresh(os.path.join(build, 'ui-shots', name + '.png'))
    command = ['bash', os.path.join(source, 'tools/screenshot.sh'), '-o', out, os.path.join(build, program)] + list(args)
    _run_retried(command, 'screenshot of %s' % program)
    return _pixels(out)


def _windows_path(path):
    return 'Z:' + path.replace('/', '\\')


def drag_shoot(program, name, start, end, args=()):
    """Runs the build tree's PROGRAM, drags the real mouse from START to END (points relative
    to its main window) from another process, and copies the whole screen as the drop left it
    and once the program's windows have repainted (ui-shots/NAME-dropped.png and
    NAME-repainted.png). Returns (width, height, pixel) for each of the two."""
    source, build = os.environ['GW_SOURCE_DIR'], os.environ['GW_BUILD_DIR']
    prefix = os.path.join(build, 'ui-shots', name)
    outs = [_fresh(prefix + '-dropped.png'), _fresh(prefix + '-repainted.png')]
    command = [os.path.join(source, 'tools/wine-run.sh'), '--x11',
               os.path.join(build, 'tests/uisupport/gwdragsnap.exe'), _windows_path(prefix),
               '%d,%d' % start, '%d,%d' % end, _windows_path(os.path.join(build, program))] + list(args)
    _run_retried(command, 'drag over %s' % program)
    return [_pixels(out) for out in outs]


def colour_box(width, height, pixel, colour, area=None):
    """Bounding box (x0, y0, x1, y1) of the pixels near COLOUR inside AREA (the whole picture when
    none), or None."""
    x0, y0, x1, y1 = area or (0, 0, width, height)
    found = [(x, y) for y in range(y0, y1) for x in range(x0, x1) if near(pixel(x, y), colour)]
    if not found:
        return None
    xs, ys = [p[0] for p in found], [p[1] for p in found]
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def check_near(pixel, checks, failures):
    """CHECKS maps a name to ((x, y), colour): each such pixel near() its colour, else a failure."""
    for name, ((x, y), colour) in checks.items():
        if not near(pixel(x, y), colour):
            failures.append(f'{name}: pixel ({x},{y}) is {pixel(x, y)}, expected {colour}')


def report(failures):
    """Prints each failure and the closing count; returns the exit code."""
    for f in failures:
        print('FAIL:', f)
    print(f'{len(failures)} failed')
    return 1 if failures else 0
