#!/usr/bin/env python3
"""Writes the workbooks of gwbatch's import tests with Debian's xlwt, and a copy
of the main one re-written by Gnumeric's ssconvert (another BIFF8 writer).

    make_import_fixtures.py OUT_DIR [ROWS]

With ROWS, writes only bench.xls: that many valid rows for the benchmark.
"""
import datetime
import os
import shutil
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


# What a migration would fail on, one fault a row (see ImportTest.cpp and BatchUiTest.cpp); the
# sheet row of each is its index + 2.
CHECKS = [
    ["Online", "jdoe", "pw", "gw.example.org", 1677, "", "", "", "u", "p", "c", "C:\\out\\jdoe", "NO", ""],
    ["ONLINE", "JDoe", "pw2", "GW.example.org", 1678, "", "", "", "u", "p", "c", "C:\\out\\jdoe2", "NO", ""],
    ["Online", "dated", "pw", "gw", datetime.datetime(2023, 7, 14), "", "", "", "u", "p", "c", "C:\\o", "NO", ""],
    ["Online", "big", "pw", "gw", 99999999, "", "", "", "u", "p", "c", "C:\\o", "NO", ""],
    ["Online", "negative", "pw", "gw", -5, "", "", "", "u", "p", "c", "C:\\o", "NO", ""],
    ["Online", "x" * 300, "pw", "gw", 1677, "", "", "", "u", "p", "c", "C:\\o", "NO", ""],
    ["Online", "far", "pw", "gw", 1677, "", "", "", "u", "p", "c", "C:\\" + "d" * 5004, "NO", ""],
    ["Online", " spaced ", "pw", "gw", 1677, "", "", "", "u", "p", "c", "C:\\o", "NO", ""],
    ["Online", "archived", "pw", "gw", 1677, "", "", "", "u", "p", "c", "C:\\o", "", "D:\\arch"],
    ["Online", "broken", "pw", "gw\nline", 1677, "", "", "", "u", "p", "c", "C:\\o", "NO", ""],
    ["Command Line (for advance migration)", "cl", "pw", "", "", "", "", "/@u-cl", "u", "p", "c", "C:\\o", "NO", ""],
    ["Bogus", "b", "", "", "", "", "", "", "", "", "", "", "", ""],
]


def sheet_with(book, headings, rows, name="HalborExcelSheet"):
    sheet = book.add_sheet(name)
    dated = xlwt.easyxf(num_format_str="YYYY-MM-DD")
    for c, heading in enumerate(headings):
        sheet.write(0, c, heading)
    for r, row in enumerate(rows, start=1):
        for c, value in enumerate(row):
            if isinstance(value, datetime.datetime):
                sheet.write(r, c, value, dated)
            elif value != "":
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
    # Ten thousand sound rows: the import must take them all, and quickly.
    save(os.path.join(out, "big.xls"), LAYOUT,
         [["Online", "user%d" % i, "pw", "gw.example.org", 1677, "", "", "", "dom\\u%d" % i, "p", "srv",
           "C:\\out\\u%d" % i, "NO", ""] for i in range(10000)])
    # More faulty records than the report describes: each lacks the share password (a warning).
    save(os.path.join(out, "warned.xls"), LAYOUT,
         [["Online", "warned%d" % i, "pw", "gw.example.org", 1677, "", "", "", "dom\\w%d" % i, "", "srv",
           "C:\\out\\w%d" % i, "NO", ""] for i in range(1200)])
    save(os.path.join(out, "noport.xls"), [name for name in LAYOUT if name != "Port"],
         [r[:4] + r[5:] for r in ROWS[:1]])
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
    save(os.path.join(out, "nomodes.xls"), LAYOUT, [ROWS[1], ["Cached"] + ROWS[1][1:]])
    with open(os.path.join(out, "notexcel.xls"), "w") as f:
        f.write("Mode,User ID\nOnline,jdoe\n")
    save(os.path.join(out, "checks.xls"), LAYOUT, CHECKS)
    with tempfile.TemporaryDirectory() as home:  # Gnumeric keeps settings under HOME
        def convert(kind, source, target):
            subprocess.run(["ssconvert", "--export-type=Gnumeric_Excel:" + kind, os.path.join(out, source),
                            os.path.join(out, target)],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           env=dict(os.environ, HOME=home))
        convert("excel_biff8", "import.xls", "import-gnumeric.xls")
        # The same sheet as an Excel 2007 workbook, under its own name and renamed to .xls.
        convert("xlsx2", "import.xls", "import.xlsx")
        shutil.copyfile(os.path.join(out, "import.xlsx"), os.path.join(out, "xlsx-renamed.xls"))


if __name__ == "__main__":
    main()
