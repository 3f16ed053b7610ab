#!/usr/bin/env python3
"""Compares what the ADO layer read from each fixture (the JSON dump that the
Windows test wrote) with what Debian's xlrd reads from the same files.

    check_against_xlrd.py FIXTURE_DIR DUMP.json

The table rules being checked: the used range of cells that hold values;
its first row gives the field names ("F<n>" for a missing one); each value
keeps the type of its cell (blank and error cells are NULL); a field's type
is that of its values, adVariant (12) when they differ, text when it has none.
"""
import datetime
import json
import os
import sys

import xlrd

AD_DOUBLE, AD_DATE, AD_BOOLEAN, AD_VARIANT, AD_VARWCHAR, AD_LONGVARWCHAR = 5, 7, 11, 12, 202, 203


def number_text(value):
    for digits in range(1, 18):
        text = "%.*g" % (digits, value)
        if float(text) == value:
            return text
    return text


def cell_value(cell, datemode):
    if cell.ctype == xlrd.XL_CELL_TEXT:
        return ["BSTR", cell.value]
    if cell.ctype == xlrd.XL_CELL_NUMBER:
        return ["R8", cell.value]
    if cell.ctype == xlrd.XL_CELL_BOOLEAN:
        return ["BOOL", bool(cell.value)]
    if cell.ctype == xlrd.XL_CELL_DATE:
        y, mo, d, h, mi, s = xlrd.xldate_as_tuple(cell.value, datemode)
        if y == 0:  # a time of day alone: day 0 of OLE dates
            y, mo, d = 1899, 12, 30
        return ["DATE", datetime.datetime(y, mo, d, h, mi, s).strftime("%Y-%m-%dT%H:%M:%S")]
    return None  # empty, blank, error


def expected_table(sheet, datemode):
    values = {}
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            v = cell_value(sheet.cell(r, c), datemode)
            if v is not None:
                values[(r, c)] = v
    if not values:
        return [], []
    rows = [r for r, _ in values]
    cols = [c for _, c in values]
    top, bottom, left, right = min(rows), max(rows), min(cols), max(cols)
    fields = []
    for i, c in enumerate(range(left, right + 1)):
        v = values.get((top, c))
        if v and v[0] == "BSTR" and v[1] != "":
            name = v[1]
        elif v and v[0] == "R8":
            name = number_text(v[1])
        elif v and v[0] == "BOOL":
            name = "TRUE" if v[1] else "FALSE"
        elif v and v[0] == "DATE":
            raise ValueError("a date as a heading is not covered by this checker")
        else:
            name = "F%d" % (i + 1)
        kinds = {values[(r, c)][0] for r in range(top + 1, bottom + 1) if (r, c) in values}
        longest = max([len(values[(r, c)][1]) for r in range(top + 1, bottom + 1)
                       if (r, c) in values and values[(r, c)][0] == "BSTR"] or [0])
        if len(kinds) > 1:
            kind = AD_VARIANT
        elif kinds == {"R8"}:
            kind = AD_DOUBLE
        elif kinds == {"DATE"}:
            kind = AD_DATE
        elif kinds == {"BOOL"}:
            kind = AD_BOOLEAN
        else:
            kind = AD_LONGVARWCHAR if longest > 255 else AD_VARWCHAR
        fields.append([name, kind])
    table = []
    for r in range(top + 1, bottom + 1):
        table.append([values.get((r, c), ["NULL"]) for c in range(left, right + 1)])
    return fields, table


def main():
    fixtures, dump_path = sys.argv[1], sys.argv[2]
    with open(dump_path, encoding="utf-8") as f:
        dump = json.load(f)
    got = {(entry["file"], entry["sheet"]): entry for entry in dump}
    passed = failed = 0
    for name in sorted(os.listdir(fixtures)):
        if not name.endswith(".xls"):
            continue
        book = xlrd.open_workbook(os.path.join(fixtures, name))
        for sheet in book.sheets():
            key = (name, sheet.name)
            fields, table = expected_table(sheet, book.datemode)
            entry = got.get(key)
            problems = []
            if entry is None:
                problems.append("not read by the ADO layer")
            elif "error" in entry:
                problems.append("the ADO layer failed: %s" % entry["error"])
            else:
                if entry["fields"] != fields:
                    problems.append("fields %r, xlrd reads %r" % (entry["fields"], fields))
                if len(entry["rows"]) != len(table):
                    problems.append("%d rows, xlrd reads %d" % (len(entry["rows"]), len(table)))
                for i, (mine, theirs) in enumerate(zip(entry["rows"], table)):
                    if mine != theirs:
                        problems.append("row %d: %r, xlrd reads %r" % (i + 1, mine, theirs))
                        if len(problems) > 5:
                            break
            if problems:
                failed += 1
                print("FAIL %s [%s]" % key)
                for p in problems[:6]:
                    print("   ", p[:400])
            else:
                passed += 1
    if passed == 0:
        print("no sheet was compared")
        failed += 1
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
