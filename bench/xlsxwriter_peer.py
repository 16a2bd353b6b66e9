#!/usr/bin/python3
"""Peer of the statement export: Python XlsxWriter writes the same workbook structure as the
program (heading rows, one row per entry with date, text, hours, the value formula "=E{r}*G5" in
the euro format and the kilometres, the sum row, widths, merges, signature rows).

Only the workbook is timed, not Python's start nor the reading of the rows. Prints
"xlsxwriter_10000<TAB><ms>".

    /usr/bin/python3 bench/xlsxwriter_peer.py --db <datenbank> [--zeilen 10000] [--ziel <datei>]

Without --db it makes up the rows (fixed seed).
"""

import argparse
import datetime
import os
import random
import sqlite3
import sys
import tempfile
import time

import xlsxwriter

EURO = "#,##0.00 [$€-407];[RED]-#,##0.00 [$€-407]"
GRAU = "#C0C0C0"


def zeilen_aus_datenbank(pfad, anzahl):
    con = sqlite3.connect(pfad)
    con.row_factory = sqlite3.Row
    b = con.execute("SELECT * FROM Benutzer WHERE benutzer_default = 1 LIMIT 1").fetchone()
    g = con.execute("SELECT * FROM Gemeinde WHERE gemeindedefault = 1 LIMIT 1").fetchone()
    rows = con.execute(
        "SELECT e.artDesDienstes, e.gruppe, e.stundenFaktor, d.datum_von, d.km "
        "FROM Dienste d JOIN EntgeltTabelle e ON d.entgelt_id = e.entgelt_id "
        "WHERE d.benutzer_id = ? AND d.gemeinde_id = ? ORDER BY d.datum_von LIMIT ?",
        (b["benutzer_id"], g["gemeinde_id"], anzahl)).fetchall()
    benutzer = (b["name"], b["strasse"], b["ort"], b["pruefung"] or "", b["stundenSatz"] or 0.0)
    gemeinde = (g["name"], g["vereinbarung"] or "")
    eintraege = [(datetime.date.fromtimestamp(r["datum_von"] / 1000),
                  r["gruppe"] + " | " + r["artDesDienstes"], r["stundenFaktor"] or 0.0,
                  float((r["km"] or "0").replace(",", ".") or 0)) for r in rows]
    return benutzer, gemeinde, eintraege


def erfundene_zeilen(anzahl):
    zufall = random.Random(7)
    start = datetime.date(2005, 1, 2)
    eintraege = [(start + datetime.timedelta(days=7 * i), "B | Hauptgottesdienst ohne Abendmahl",
                  zufall.choice([2.0, 2.5, 3.0]), 12.0) for i in range(anzahl)]
    return (("Johanna Weißgerber", "Lindenstraße 14", "21337 Lüneburg", "B-Prüfung", 24.85),
            ("Ev.-luth. Kirchengemeinde St. Johannis Lüneburg", ""), eintraege)


def blatt_name(gemeinde_name):
    # The program's rule: other characters than these become blanks, cut to 31.
    erlaubt = " .,!ßöäü"
    name = "".join(c if (c.isascii() and c.isalnum()) or c in erlaubt else " "
                   for c in gemeinde_name[:31])
    return name if name.strip() and name.lower() != "history" else "Dienstgeber"


def euro_breite(wert):
    # "1.234,56 €" as the program counts it: digits, separators, decimals, blank and sign.
    stellen = len("%.2f" % abs(wert)) - 3
    return stellen + (stellen - 1) // 3 + 5 + (1 if wert < 0 else 0)


def schreiben(ziel, benutzer, gemeinde, eintraege, jahr):
    name, strasse, ort, pruefung, satz = benutzer
    gemeinde_name, vereinbarung = gemeinde
    mappe = xlsxwriter.Workbook(ziel)
    blatt = mappe.add_worksheet(blatt_name(gemeinde_name))
    grau = mappe.add_format({"pattern": 1, "bg_color": GRAU})
    grau_mitte = mappe.add_format({"pattern": 1, "bg_color": GRAU, "align": "center"})
    ganz = mappe.add_format({"num_format": 1})
    zwei = mappe.add_format({"num_format": 2})
    datum = mappe.add_format({"num_format": 14})
    euro = mappe.add_format({"num_format": EURO})

    blatt.merge_range(0, 0, 2, 2, name + "\n" + strasse + "\n" + ort)
    blatt.merge_range(0, 4, 0, 6, "Organistenabrechnung für:", grau)
    texte_f = ["Jahr:", "Monat:", "Tarifgruppe:", "Stundensatz:", "Kilometersatz:"]
    for zeile, text in enumerate(texte_f, start=1):
        blatt.write_string(zeile, 5, text, grau)
    blatt.write_number(1, 6, jahr, ganz)
    blatt.write_string(3, 6, pruefung)
    blatt.write_string(4, 0, gemeinde_name)
    blatt.write_number(4, 6, satz, euro)
    blatt.write_string(7, 0, "Besondere Vereinbarungen:")
    blatt.write_string(8, 0, vereinbarung)
    for spalte, text in enumerate(["Datum", "Ort", "Art des Gottesdienstes", "Anmerkung",
                                   "Stunden", "Wert", "km", "Wert"]):
        blatt.write_string(10, spalte, text)

    erste = 12
    # Column F fits its longest content, as the program computes it.
    breite_f = max(len(t) for t in texte_f + ["Wert"]) + 1
    summe = 0.0
    for j, (tag, art, stunden, km) in enumerate(eintraege):
        r = erste + j
        blatt.write_datetime(r - 1, 0, tag, datum)
        blatt.write_string(r - 1, 2, art)
        blatt.write_number(r - 1, 4, stunden, zwei)
        wert = stunden * satz
        blatt.write_formula(r - 1, 5, "=E%d*G5" % r, euro, wert)
        blatt.write_number(r - 1, 6, km, zwei)
        breite_f = max(breite_f, euro_breite(wert) + 1)
        summe += stunden

    s = erste + len(eintraege)
    blatt.write_string(s - 1, 3, "Summe:", grau_mitte)
    blatt.write_formula(s - 1, 4, "=SUM(E%d:E%d)" % (erste, s - 1), zwei, summe)

    blatt.set_column(0, 0, 11.5)
    blatt.set_column(1, 1, 4.5)
    blatt.set_column(2, 2, 21.5)
    blatt.set_column(5, 5, max(8.43, breite_f))
    blatt.set_column(6, 6, 10)

    linie = "_" * 41
    blatt.write_string(s + 1, 0, "Für die Richtigkeit:")
    blatt.write_string(s + 1, 3, "Zur Zahlung angewiesen:")
    blatt.write_string(s + 4, 0, linie)
    blatt.write_string(s + 4, 3, linie)
    blatt.write_string(s + 5, 0, "Unterschrift Organist/Organistin")
    blatt.write_string(s + 5, 3, "Unterschrift Pfarrer/Pfarrerin")
    mappe.close()


def main():
    teile = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    teile.add_argument("--db")
    teile.add_argument("--zeilen", type=int, default=10000)
    teile.add_argument("--ziel")
    args = teile.parse_args()

    if args.db:
        benutzer, gemeinde, eintraege = zeilen_aus_datenbank(args.db, args.zeilen)
    else:
        benutzer, gemeinde, eintraege = erfundene_zeilen(args.zeilen)
    if len(eintraege) != args.zeilen:
        sys.exit("nur %d statt %d Dienste beim Vorgabe-Dienstgeber" % (len(eintraege), args.zeilen))

    ziel = args.ziel or os.path.join(tempfile.gettempdir(), "orvel_xlsxwriter_peer.xlsx")
    start = time.perf_counter()
    schreiben(ziel, benutzer, gemeinde, eintraege, 2025)
    ms = (time.perf_counter() - start) * 1e3
    if not args.ziel:
        os.remove(ziel)
    print("xlsxwriter_%d\t%.3f" % (args.zeilen, ms))


if __name__ == "__main__":
    main()
