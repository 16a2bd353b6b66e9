"""Lets LibreOffice recalculate a statement workbook and prints what it computed per sheet.

  xlsx_nachrechnen.py <workbook>... <scratch folder>

For every sheet, the entry rows run from row 12 to the row above "Summe:" in column D. A few
helper formulas are added beside the statement (count of dates, sum of column F rounded to
cents, sum of column G); openpyxl saves formulas without results, and the private LibreOffice
profile asks for a recalculation on load, so every number printed is LibreOffice's own.
Output, one line per sheet, tab-separated: sheet, services, hours (the sum cell), pay, km, the
statement's own value total (the sum row's cell in column F, nan where there is none), the
kilometre rate (G6), the sum of the kilometre values (column H) and the statement's own kilometre
money (the sum row's cell in column H; nan for an empty cell); with
several workbooks the sheet is named "<number of the workbook>/<sheet>", counted from 0.
"""
import os
import subprocess
import sys

import openpyxl

PROFIL = """<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry"
           xmlns:xs="http://www.w3.org/2001/XMLSchema"
           xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load">
  <prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop>
</item>
<item oor:path="/org.openoffice.Office.Calc/Formula/Load">
  <prop oor:name="ODFRecalcMode" oor:op="fuse"><value>0</value></prop>
</item>
</oor:items>
"""


def summenZeile(blatt):
    for zeile in range(12, blatt.max_row + 1):
        if blatt.cell(zeile, 4).value == "Summe:":
            return zeile
    raise SystemExit("keine Summenzeile in " + blatt.title)


def main(mappen_pfade, ordner):
    # Every workbook in one run of LibreOffice: starting it is what takes the time.
    eingaben, zeilen = [], []
    for nummer, mappe_pfad in enumerate(mappen_pfade):
        mappe = openpyxl.load_workbook(mappe_pfad)
        summen = {}
        for blatt in mappe.worksheets:
            s = summenZeile(blatt)
            summen[blatt.title] = s
            bereich = lambda spalte: "%s12:%s%d" % (spalte, spalte, s - 1)
            blatt["K1"] = "=COUNT(%s)" % bereich("A")
            blatt["K2"] = "=ROUND(SUM(%s),2)" % bereich("F")
            blatt["K3"] = "=SUM(%s)" % bereich("G")
            blatt["K4"] = "=SUM(%s)" % bereich("H")
        eingabe = os.path.join(ordner, "ohne_ergebnisse_%d.xlsx" % nummer)
        mappe.save(eingabe)
        eingaben.append(eingabe)
        zeilen.append(summen)

    profil = os.path.join(ordner, "profil")
    os.makedirs(os.path.join(profil, "user"), exist_ok=True)
    with open(os.path.join(profil, "user", "registrymodifications.xcu"), "w") as f:
        f.write(PROFIL)
    aus = os.path.join(ordner, "aus")
    umgebung = dict(os.environ, HOME=ordner)
    subprocess.run(["soffice", "-env:UserInstallation=file://" + profil, "--headless",
                    "--norestore", "--convert-to", "xlsx", "--outdir", aus] + eingaben,
                   check=True, env=umgebung, stdout=subprocess.DEVNULL, timeout=240)

    for nummer, eingabe in enumerate(eingaben):
        gerechnet = openpyxl.load_workbook(os.path.join(aus, os.path.basename(eingabe)),
                                           data_only=True)
        for blatt in gerechnet.worksheets:
            s = zeilen[nummer][blatt.title]
            werte = [blatt["K1"].value, blatt["E%d" % s].value, blatt["K2"].value,
                     blatt["K3"].value]
            if any(w is None for w in werte):
                raise SystemExit("LibreOffice hat %s nicht berechnet: %r" % (blatt.title, werte))
            name = blatt.title if len(eingaben) == 1 else "%d/%s" % (nummer, blatt.title)
            for zelle in ("F%d" % s, "G6"):
                wert = blatt[zelle].value
                werte.append(float("nan") if wert is None else wert)
            werte.append(blatt["K4"].value)
            kmGeld = blatt["H%d" % s].value
            werte.append(float("nan") if kmGeld is None else kmGeld)
            print("\t".join([name] + [repr(float(w)) for w in werte]))


if __name__ == "__main__":
    main(sys.argv[1:-1], sys.argv[-1])
