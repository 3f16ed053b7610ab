#!/usr/bin/env python3
"""Writes the Excel 97-2003 fixtures of the ADO/Jet tests with two independent
writers: Debian's xlwt, and Gnumeric's ssconvert re-writing each xlwt file
with its own BIFF8 writer (which also computes the formulas' cached results).

    make_fixtures.py OUT_DIR
"""
import datetime
import os
import subprocess
import sys
import tempfile

import xlwt

LAYOUT = ["Mode", "User ID", "Password", "Address", "Port", "Caching Mailbox Path",
          "Remote Mailbox Path", "Command Line", "User Name", "User Password",
          "Computer Name/IP", "Destination Path", "Save Archive", "Archive Path"]

DATE = xlwt.easyxf(num_format_str="YYYY-MM-DD HH:MM:SS")
SHORT_DATE = xlwt.easyxf(num_format_str="M/D/YY")  # a built-in format number
TIME = xlwt.easyxf(num_format_str="h:mm")
GREY = xlwt.easyxf("pattern: pattern solid, fore_colour gray25")
PLAIN = xlwt.easyxf("")


def halbor(path):
    book = xlwt.Workbook(encoding="utf-8")
    first = book.add_sheet("Other")
    first.write(0, 0, "Not the sheet")
    sheet = book.add_sheet("HalborExcelSheet")
    # Headings in other letter cases: field names are found without regard to case.
    for column, name in enumerate(LAYOUT):
        sheet.write(0, column, name.upper() if column == 0 else name.lower() if column == 1 else name)
    rows = [
        ["Online", "jdoe", "secret", "gw.example.org", 1677, "", "", "", "", "", "", "C:\\out\\jdoe", "NO", ""],
        ["caching mailbox path", "asmith", 1234, "", "", "C:\\cache\\asmith", "", "", "", "", "", "C:\\out\\asmith",
         "YES", "C:\\archive\\asmith"],
        ["REMOTE MAILBOX PATH", "Jürgen", "пароль", "", "", "", "\\\\server\\mail", "", "net", "pw", "server",
         "C:\\out\\j", "No", ""],
        ["Command Line", "cl", "", "", "", "", "", "/ph-x /@u-cl", "", "", "", "C:\\out\\cl", "", ""],
        ["Unknown mode", "x", "", "", "", "", "", "", "", "", "", "", "", ""],
    ]
    for r, row in enumerate(rows, start=1):
        for c, value in enumerate(row):
            if value != "":
                sheet.write(r, c, value)
    book.save(path)


def types(path, dates_1904=False):
    book = xlwt.Workbook(encoding="utf-8")
    book.dates_1904 = dates_1904
    sheet = book.add_sheet("Types")
    headings = ["Text", "Number", "Date", "Bool", "Blank", "Rich", "Long", "Mixed", "Formula"]
    for c, name in enumerate(headings):
        sheet.write(0, c, name)
    texts = ["plain", "Grüße", "Привет, мир", "日本語のテキスト", "Ελληνικά", "tab\there", "x"]
    numbers = [1677, -42, 3.25, 1e15, 0.1, 123456789.125, 0]
    dates = [
        (datetime.datetime(2023, 7, 14, 9, 30, 15), DATE),
        (datetime.datetime(1999, 12, 31, 23, 59, 59), DATE),
        (datetime.date(2004, 2, 29), SHORT_DATE),
        (datetime.datetime(1970, 1, 1, 0, 0, 0), DATE),
        (datetime.time(13, 45), TIME),
        (datetime.datetime(2100, 3, 1, 12, 0, 0), DATE),
        (datetime.datetime(1904, 1, 2), DATE),
    ]
    bools = [True, False, True, False, True, False, True]
    for i in range(7):
        r = i + 1
        sheet.write(r, 0, texts[i])
        sheet.write(r, 1, numbers[i])
        sheet.write(r, 2, dates[i][0], dates[i][1])
        sheet.write(r, 3, bools[i])
        # A formatted cell without a value (BLANK, and MULBLANK for runs).
        sheet.write(r, 4, None, GREY)
    # Rich strings: runs of different fonts over one text.
    bold = xlwt.Font()
    bold.bold = True
    italic = xlwt.Font()
    italic.italic = True
    sheet.write_rich_text(1, 5, [("bold ", bold), ("and ", italic), "plain"])
    sheet.write_rich_text(2, 5, [("Жирный", bold), " текст"])
    # Long texts: the shared strings run on over several CONTINUE records,
    # with narrow and wide characters.
    sheet.write(1, 6, "".join(chr(0x41 + i % 26) for i in range(9000)))
    sheet.write(2, 6, "".join(chr(0x410 + i % 32) for i in range(6000)))
    sheet.write(3, 6, "mix " + "é" * 3000 + "ж" * 3000)
    # A column of several kinds.
    sheet.write(1, 7, 12)
    sheet.write(2, 7, "twelve")
    sheet.write(3, 7, True)
    sheet.write(4, 7, datetime.datetime(2020, 5, 6, 7, 8, 9), DATE)
    sheet.write(5, 7, 12.5)
    # Formulas (their cached results are what a reader sees).
    sheet.write(1, 8, xlwt.Formula('B2*2'))
    sheet.write(2, 8, xlwt.Formula('A2&"!"'))
    sheet.write(3, 8, xlwt.Formula('1=1'))
    sheet.write(4, 8, xlwt.Formula('1/0'))
    sheet.write(5, 8, xlwt.Formula('C2+1'), DATE)
    # Many shared strings, so that string boundaries fall anywhere in the CONTINUE records.
    many = book.add_sheet("Many")
    many.write(0, 0, "Key")
    many.write(0, 1, "Value")
    for i in range(1, 1500):
        many.write(i, 0, "key %04d %s" % (i, "ъ" * (i % 7)))
        many.write(i, 1, i * 3)
    # A sheet whose second heading is missing, and one with headings only.
    holes = book.add_sheet("Holes")
    holes.write(2, 1, "First")
    holes.write(2, 3, "Third")
    holes.write(3, 1, "a")
    holes.write(5, 2, 7)
    holes.write(5, 3, "z")
    heads = book.add_sheet("HeadingsOnly")
    heads.write(0, 0, "Alone")
    book.add_sheet("Empty")
    book.save(path)


def gnumeric_copy(source, target, home):
    subprocess.run(["ssconvert", "--recalc", "--export-type=Gnumeric_Excel:excel_biff8", source, target],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env=dict(os.environ, HOME=home))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    halbor(os.path.join(out, "halbor.xls"))
    types(os.path.join(out, "types.xls"))
    types(os.path.join(out, "types1904.xls"), dates_1904=True)
    with tempfile.TemporaryDirectory() as home:  # Gnumeric keeps settings under HOME
        for name in ("halbor", "types", "types1904"):
            gnumeric_copy(os.path.join(out, name + ".xls"), os.path.join(out, name + "-gnumeric.xls"), home)


if __name__ == "__main__":
    main()
