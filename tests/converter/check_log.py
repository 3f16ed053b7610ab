#!/usr/bin/python3
"""check_log.py LOG [--absent TEXT]... LINE...: the lines appear in the log in this order
(each matches one whole log line; a LINE ending in '*' matches a line's beginning), and no
log line contains an --absent text."""
import sys


def main():
    raw = open(sys.argv[1], "rb").read()
    if not raw.startswith(b"\xef\xbb\xbf"):
        print("FAIL: the log is not marked as UTF-8")
        return 1
    lines = raw[3:].decode("utf-8").split("\r\n")
    args = sys.argv[2:]
    absent, wanted = [], []
    while args:
        if args[0] == "--absent":
            absent.append(args[1])
            args = args[2:]
        else:
            wanted.append(args.pop(0))
    problems = 0
    pos = 0
    for want in wanted:
        match = (lambda line: line.startswith(want[:-1])) if want.endswith("*") else (lambda line: line == want)
        while pos < len(lines) and not match(lines[pos]):
            pos += 1
        if pos == len(lines):
            print("FAIL: log line %r not found in order" % want)
            problems += 1
            pos = 0
        else:
            pos += 1
    for text in absent:
        for line in lines:
            if text in line:
                print("FAIL: log line %r contains %r" % (line, text))
                problems += 1
    if problems:
        print("---- log ----")
        print("\n".join(lines))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
