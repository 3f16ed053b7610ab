#!/usr/bin/env python3
"""Writes the workbooks of gwbatch's import tests with Debian's xlwt, and a copy
of the main one re-written by Gnumeric's ssconvert (another BIFF8 writer).

    make_import_fixtures.py OUT_DIR [ROWS]

With ROWS, writes only bench.xls: that many valid rows for the benchmark.
"""
import os
import subprocess
import sys
import tempfile

import xlwt

LAYOUT = ["Mode", "User ID", "Password", "Address", "Port", "Caching Mailbox Path",
          "Remote Mailbox Path", "Command Line", "User Name", "User Password",
          "Computer Name/IP", "Destination Path", "Save Archive", "Archive Path"]

# Row by row: what the import list and the report must make of it (see ImportTest.cpp).
ROWS = [
    ["online", "jdoe", "secret", "gw.example.org", 1677, "", "", "", "dom\\jdoe", "pw", "srv", "C:\\out\\jdoe", "no", ""],
    ["Unknown mode", "x", "", "", "", "", "", "", "", "", "", "", "", ""],
    ["CACHING MAILBOX PATH", "asmith", "", "", "", "C:\\cache\\asmith", "", "", "", "", "", "C:\\out\\a", "Yes",
     "C:\\archive\\asmith"],
    ["Remote Mailbox Path", "ruser", "", "", "", "", "\\\\server\\mail", "", "u", "p", "c", "C:\\out\\r", "", ""],
    ["Command Line (for advance migration)", "y", "", "", "", "", "", "", "", "", "", "", "", ""],
    ["Command Line", "", "", "", "", "C:\\cache", "", "/ph-x /@u-cl", "u", "p", "c", "C:\\out\\cl", "NO", ""],
    ["Online", "bob", 1234.5, "gw2", "", "", "", "", "u", "p", "c", "C:\\out\\bob", "NO", "C:\\arch"],
    ["", "", "", "", "", "", "", "", "", "", "", "", "", ""],
    ["Online", "eve", "pw", "gw3", 1677, "", "", "", "u", "p", "c", "C:\\out\\eve", "maybe", ""],
]


def sheet_with(book, headings, rows, name="HalborExcelSheet"):
    sheet = book.add_sheet(name)
    for c, heading in enumerate(headings):
        sheet.write(0, c, heading)
    for r, row in enumerate(rows, start=1):
        for c, value in enumerate(row):
            if value != "":
                sheet.write(r, c, value)
    return sheet


def save(path, headings, rows, name="HalborExcelSheet"):
    book = xlwt.Workbook(encoding="utf-8")
    sheet_with(book, headings, rows, name)
    book.save(path)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    if len(sys.argv) > 2:
        count = int(sys.argv[2])
        # Every second row lacks the share password: a warning each, so the report is long.
        rows = [["Online", "user%d" % i, "pw%d" % i, "gw.example.org", 1677, "", "", "", "dom\\u%d" % i,
                 "p" if i % 2 else "", "srv", "C:\\out\\u%d" % i, "NO", ""] for i in range(count)]
        save(os.path.join(out, "bench.xls"), LAYOUT, rows)
        return
    cased = [name.upper() if i == 0 else name.lower() if i == 1 else name for i, name in enumerate(LAYOUT)]
    save(os.path.join(out, "import.xls"), cased, ROWS)
    save(os.path.join(out, "fields15.xls"), LAYOUT + ["Extra"], [r + ["x"] for r in ROWS[:1]])
    swapped = LAYOUT[:]
    swapped[1], swapped[2] = swapped[2], swapped[1]
    save(os.path.join(out, "order.xls"), swapped, ROWS[:1])
    long_name = LAYOUT[:]
    long_name[13] = "Archive Path" + " (folder of the archive, optional)"
    save(os.path.join(out, "longname.xls"), long_name, ROWS[:1])
    save(os.path.join(out, "othersheet.xls"), LAYOUT, ROWS[:1], name="Sheet1")
    save(os.path.join(out, "nomodes.xls"), LAYOUT, [ROWS[1], ROWS[4]])
    with open(os.path.join(out, "notexcel.xls"), "w") as f:
        f.write("Mode,User ID\nOnline,jdoe\n")
    with tempfile.TemporaryDirectory() as home:  # Gnumeric keeps settings under HOME
        subprocess.run(["ssconvert", "--export-type=Gnumeric_Excel:excel_biff8",
                        os.path.join(out, "import.xls"), os.path.join(out, "import-gnumeric.xls")],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       env=dict(os.environ, HOME=home))


if __name__ == "__main__":
    main()
