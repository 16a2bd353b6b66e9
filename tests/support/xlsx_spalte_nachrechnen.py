"""Lets LibreOffice recalculate a workbook and prints, for every row of its first sheet whose
column A holds a text and column F a number, the text and the number, tab-separated.

  xlsx_spalte_nachrechnen.py <workbook> <scratch folder>

openpyxl saves the formulas without their results, and the private LibreOffice profile asks
for a recalculation on load, so every number printed is LibreOffice's own.
"""
import os
import subprocess
import sys

import openpyxl

from xlsx_nachrechnen import PROFIL


def main(pfad, ordner):
    eingabe = os.path.join(ordner, "ohne_ergebnisse.xlsx")
    openpyxl.load_workbook(pfad).save(eingabe)
    profil = os.path.join(ordner, "profil")
    os.makedirs(os.path.join(profil, "user"), exist_ok=True)
    with open(os.path.join(profil, "user", "registrymodifications.xcu"), "w") as f:
        f.write(PROFIL)
    aus = os.path.join(ordner, "aus")
    subprocess.run(["soffice", "-env:UserInstallation=file://" + profil, "--headless",
                    "--norestore", "--convert-to", "xlsx", "--outdir", aus, eingabe],
                   check=True, env=dict(os.environ, HOME=ordner), stdout=subprocess.DEVNULL,
                   timeout=240)
    blatt = openpyxl.load_workbook(os.path.join(aus, "ohne_ergebnisse.xlsx"),
                                   data_only=True).worksheets[0]
    for zeile in range(1, blatt.max_row + 1):
        text, wert = blatt.cell(zeile, 1).value, blatt.cell(zeile, 6).value
        if isinstance(text, str) and isinstance(wert, (int, float)):
            print("%s\t%r" % (text, float(wert)))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
