#!/usr/bin/python3
"""Starts the installed program in a non-German environment and reads, through the
accessibility tree, the month heading of the date picker: it has to be the German name of the
month shown (the toolkit draws it from the C library's de_DE.UTF-8 locale). Runs in its own
D-Bus session and X display (see test-deb.sh)."""

import datetime
import os
import sqlite3
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "ui"))
from programm_steuerung import Programm, fehler, warte  # noqa: E402

MONATE = ["Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September",
          "Oktober", "November", "Dezember"]


def datenbank_vorbereiten():
    """A user, an employer and a pay-rate item: then the main screen shows its date fields."""
    ordner = os.path.join(os.environ["HOME"], "Documents")
    os.makedirs(ordner, exist_ok=True)
    with open("/usr/lib/orvel-dienst/data/assets/orvel.sql", encoding="utf-8") as f:
        schema = f.read()
    c = sqlite3.connect(os.path.join(ordner, "orveldienste.db"))
    c.executescript(schema)
    for tabelle, werte in [
            ("Benutzer", dict(name="Kantor", organist=1, chorleiter=0, benutzer_default=1)),
            ("Gemeinde", dict(name="St. Marien", km="12", gemeindedefault=1)),
            ("EntgeltTabelle", dict(gruppe="A", artDesDienstes="Gottesdienst", stundenFaktor=1.5,
                                    entgeltDefault=1))]:
        # Text columns not given are empty, as the program's forms store them.
        for name, typ in [(r[1], r[2]) for r in c.execute("pragma table_info(%s)" % tabelle)]:
            if typ == "TEXT":
                werte.setdefault(name, "")
        c.execute("insert into %s (%s) values (%s)" % (tabelle, ", ".join(werte),
                                                      ", ".join("?" * len(werte))),
                  list(werte.values()))
    c.commit()
    c.close()


def main():
    datenbank_vorbereiten()
    pyatspi.setTimeout(2000, 15000)
    p = Programm("/usr/bin")
    try:
        p.klicke("Dienstbeginn im Kalender wählen")
        kalender = warte(lambda: p.suche(name="Datum", rolle=pyatspi.ROLE_CALENDAR),
                         "der Kalender")
        heute = datetime.date.today()
        erwartet = "%s %d" % (MONATE[heute.month - 1], heute.year)
        gelesen = kalender.description
        if gelesen != erwartet:
            fehler("Monat im Kalender: %r, erwartet %r" % (gelesen, erwartet))
        print("Kalender zeigt %s" % gelesen)
    finally:
        p.beenden()


main()
