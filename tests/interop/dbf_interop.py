#!/usr/bin/python3
"""Reads or writes a table with python3-dbf, for the interoperability test.

  dbf_interop.py read TABLE    one line per record: deleted mark, then every
                               field, tab-separated (text trimmed, numbers
                               with their decimals, dates YYYYMMDD, logicals
                               T/F/?, memo line breaks as \\n)
  dbf_interop.py write TABLE   creates the table the test reads back
"""
import datetime
import sys

import dbf

WIDE = "".join(chr(ord("A") + i % 26) for i in range(300))


def text(value, field_info):
    if value is None:
        return "?" if field_info.field_type == dbf.FieldType.LOGICAL else ""
    if isinstance(value, bool):
        return "T" if value else "F"
    if isinstance(value, datetime.date):
        return value.strftime("%Y%m%d")
    if isinstance(value, (int, float)):
        return "%.*f" % (field_info.decimal, value)
    return str(value).rstrip().replace("\n", "\\n")


def read(path):
    table = dbf.Table(path, dbf_type="clp")
    table.open(dbf.READ_ONLY)
    names = dbf.field_names(table)
    for record in table:
        cells = ["*" if dbf.is_deleted(record) else ""]
        for name in names:
            cells.append(text(record[name], table.field_info(name)))
        print("\t".join(cells))
    table.close()


def write(path):
    table = dbf.Table(path, "KODE C(10); NAMA C(300); QTY N(9,2); TGL D; OK L; CATATAN M", dbf_type="clp")
    table.open(dbf.READ_WRITE)
    table.append(("P001", WIDE, 1234.5, datetime.date(2025, 12, 31), True, "dari python\nbaris dua"))
    table.append(("P002", "pendek", -0.75, None, False, ""))
    table.append(("P003", "dihapus", 0, datetime.date(2000, 2, 29), None, "x"))
    dbf.delete(table[2])
    table.close()


if __name__ == "__main__":
    {"read": read, "write": write}[sys.argv[1]](sys.argv[2])
