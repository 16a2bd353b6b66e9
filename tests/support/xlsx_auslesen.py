"""Prints what a real reader (openpyxl) finds in an .xlsx file, one record a line.

Fields are separated by tabs; backslash, tab and line break inside a field are
written as \\\\, \\t and \\n.

  B <sheet name>
  Z <cell> <type> <value> <cached result> <numFmtId> <number format> <fill> <alignment>
    <wrap: 1 or 0> <vertical alignment>
  M <merged range>
  W <column letter> <width>
  P <paper size> <orientation> <fit to page: 1 or 0> <pages wide> <pages tall>
    <rows repeated on every page> <manual page breaks: first rows of new pages, counted from 1>
"""
import datetime
import sys

import openpyxl


def feld(wert):
    if wert is None:
        return ""
    if isinstance(wert, datetime.datetime):
        wert = wert.date().isoformat() if wert.time() == datetime.time() else wert.isoformat()
    elif isinstance(wert, float) and wert.is_integer():
        wert = int(wert)
    return str(wert).replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def zeile(*felder):
    print("\t".join(feld(f) for f in felder))


def main(pfad):
    mappe = openpyxl.load_workbook(pfad)
    ergebnisse = openpyxl.load_workbook(pfad, data_only=True)
    for blatt in mappe.worksheets:
        zeile("B", blatt.title)
        gerechnet = ergebnisse[blatt.title]
        for reihe in blatt.iter_rows():
            for zelle in reihe:
                if zelle.value is None and not zelle.has_style:
                    continue
                fuellung = ""
                if zelle.fill is not None and zelle.fill.patternType:
                    fuellung = "%s:%s" % (zelle.fill.patternType, zelle.fill.fgColor.rgb)
                zeile("Z", zelle.coordinate, zelle.data_type, zelle.value,
                      gerechnet[zelle.coordinate].value, zelle._style.numFmtId,
                      zelle.number_format, fuellung, zelle.alignment.horizontal or "",
                      1 if zelle.alignment.wrap_text else 0, zelle.alignment.vertical or "")
        for bereich in blatt.merged_cells.ranges:
            zeile("M", str(bereich))
        for buchstabe, spalte in sorted(blatt.column_dimensions.items()):
            if spalte.customWidth:
                zeile("W", buchstabe, spalte.width)
        seite = blatt.page_setup
        umbrueche = ",".join(str(b.id + 1) for b in blatt.row_breaks.brk)
        zeile("P", seite.paperSize or "", seite.orientation or "",
              1 if blatt.sheet_properties.pageSetUpPr is not None
              and blatt.sheet_properties.pageSetUpPr.fitToPage else 0,
              # Absent, both count 1 (ECMA-376); writers leave the default out.
              seite.fitToWidth if seite.fitToWidth is not None else 1,
              seite.fitToHeight if seite.fitToHeight is not None else 1,
              blatt.print_title_rows or "", umbrueche)


if __name__ == "__main__":
    main(sys.argv[1])
