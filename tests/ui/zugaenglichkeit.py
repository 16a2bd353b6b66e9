#!/usr/bin/python3
"""Opens every screen of the running program the way a person does (keys, and the actions a
screen reader offers) and walks its accessibility tree. Fails with a list of every control a
screen reader could not name: an interactive control without a name, or a focusable object
whose role says nothing.

Runs inside its own D-Bus session and X display (see zugaenglichkeit.sh)."""

import os
import sqlite3
import sys
import time

import pyatspi

from programm_steuerung import Programm, fehler, sichtbare, warte, zustand

BUNDLE = sys.argv[1]
DB_DIR = os.path.join(os.environ["HOME"], "Documents")

# Roles a person acts on; each needs a name a screen reader can say.
INTERAKTIV = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM, pyatspi.ROLE_LINK,
    pyatspi.ROLE_CALENDAR, pyatspi.ROLE_SLIDER, pyatspi.ROLE_TOGGLE_BUTTON,
}
# Roles that tell nothing: a focusable object with one of them is a control nobody can identify.
NICHTSSAGEND = {pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_FILLER, pyatspi.ROLE_INVALID,
                pyatspi.ROLE_REDUNDANT_OBJECT}

def zeile(c, tabelle, **werte):
    """A complete row: text columns not given are empty, as the program's forms store them."""
    for name, typ in [(r[1], r[2]) for r in c.execute("pragma table_info(%s)" % tabelle)]:
        if typ == "TEXT":
            werte.setdefault(name, "")
    spalten = ", ".join(werte)
    c.execute("insert into %s (%s) values (%s)" % (tabelle, spalten, ", ".join("?" * len(werte))),
              list(werte.values()))


def datenbank_vorbereiten():
    """A small database: two users, two employers, three pay-rate items, a few services."""
    os.makedirs(DB_DIR, exist_ok=True)
    with open(os.path.join(BUNDLE, "data", "assets", "orvel.sql"), encoding="utf-8") as f:
        schema = f.read()
    c = sqlite3.connect(os.path.join(DB_DIR, "orveldienste.db"))
    c.executescript(schema)
    zeile(c, "Benutzer", benutzer_id=1, name="Kantor", vorname="Karl", nachname="Kantor",
          strasse="Kirchweg 1", ort="12345 Orgelstadt", organist=1, chorleiter=0,
          benutzer_default=1)
    zeile(c, "Benutzer", benutzer_id=2, name="Aushilfe", organist=1, chorleiter=0)
    zeile(c, "Gemeinde", gemeinde_id=1, name="St. Marien", ort="Orgelstadt", km="12",
          gemeindedefault=1)
    zeile(c, "Gemeinde", gemeinde_id=2, name="St. Petri", km="30")
    for nr, gruppe, art, faktor, default in [(1, "A", "Gottesdienst", 1.5, 1),
                                             (2, "B", "Trauung", 1.0, 0),
                                             (3, "C", "Chorprobe", 2.0, 0)]:
        zeile(c, "EntgeltTabelle", entgelt_id=nr, gruppe=gruppe, artDesDienstes=art,
              stundenFaktor=faktor, entgeltDefault=default)
    beginn = 1_700_000_000_000
    for i in range(4):
        von = beginn + i * 7 * 86_400_000
        zeile(c, "Dienste", benutzer_id=1, gemeinde_id=1 + i % 2, entgelt_id=1 + i % 3,
              datum_von=von, datum_bis=von + 5_400_000, stundenGenau=5_400_000, km="12",
              bemerkung="Probe")
    c.commit()
    c.close()


PROBLEME = []
BESUCHT = []


def pruefe(p, seite):
    """Walks what is on screen and notes every control without a usable name."""
    time.sleep(0.4)  # the last redraw of the screen has reached the bus
    BESUCHT.append(seite)
    anzahl = 0
    for acc, pfad in sichtbare(p.app):
        try:
            rolle = acc.getRole()
            name = (acc.name or "").strip()
        except Exception:
            continue
        interaktiv = rolle in INTERAKTIV or (
            rolle == pyatspi.ROLE_TEXT and zustand(acc, pyatspi.STATE_EDITABLE)) or (
            rolle == pyatspi.ROLE_LIST_ITEM and zustand(acc, pyatspi.STATE_FOCUSABLE))
        if interaktiv:
            anzahl += 1
            if not name:
                PROBLEME.append("%s: %s ohne Namen (%s)" % (seite, acc.getRoleName(), pfad))
        elif rolle in NICHTSSAGEND and zustand(acc, pyatspi.STATE_FOCUSABLE):
            PROBLEME.append("%s: fokussierbares Objekt mit Rolle %s (%s, Name %r)"
                            % (seite, acc.getRoleName(), pfad, name))
    if anzahl == 0:
        PROBLEME.append("%s: keine einzige Bedienung gefunden" % seite)
    print("%-40s %3d Bedienelemente" % (seite, anzahl), flush=True)


def stammdaten(p, drawer_eintrag, liste_titel, erster, mit_hilfe=None):
    p.waehle_im_drawer("F9", drawer_eintrag)
    warte(lambda: p.suche(name="Bearbeiten: " + erster), liste_titel)
    pruefe(p, liste_titel)
    if p.suche(name="Information", rolle=pyatspi.ROLE_PUSH_BUTTON):
        p.klicke("Information")
        pruefe(p, liste_titel + " / Information")
        p.taste("Escape")

    p.klicke("Hinzufügen")
    warte(lambda: p.suche(name="Zurücksetzen"), "Formular zum Hinzufügen")
    pruefe(p, liste_titel + " / hinzufügen")
    if mit_hilfe:
        p.klicke(mit_hilfe)
        warte(lambda: p.suche(rolle=pyatspi.ROLE_LINK) or p.suche(name=mit_hilfe), mit_hilfe)
        pruefe(p, liste_titel + " / " + mit_hilfe)
        p.taste("Escape")
    p.zurueck("Bearbeiten: " + erster)

    p.klicke("Bearbeiten: " + erster)
    warte(lambda: p.suche(name="Aktualisieren"), "Formular zum Bearbeiten")
    pruefe(p, liste_titel + " / bearbeiten")
    p.zurueck("Bearbeiten: " + erster)

    p.klicke("Löschen: " + erster)
    warte(lambda: p.suche(name="Abbruch"), "Rückfrage vor dem Löschen")
    pruefe(p, liste_titel + " / Rückfrage")
    p.klicke("Abbruch")
    p.zurueck("Orvel - Dienste")


def main():
    datenbank_vorbereiten()
    pyatspi.setTimeout(2000, 15000)
    p = Programm(BUNDLE)
    try:
        pruefe(p, "Startseite")

        p.klicke("Dienstbeginn im Kalender wählen")
        warte(lambda: p.suche(rolle=pyatspi.ROLE_CALENDAR), "Datumsauswahl")
        pruefe(p, "Startseite / Datum wählen")
        p.klicke("OK")
        warte(lambda: p.suche(name="Stunde"), "Uhrzeitauswahl")
        pruefe(p, "Startseite / Uhrzeit wählen")
        p.klicke("Abbrechen")

        p.taste("F9")
        warte(lambda: p.suche(name="Persönliche Daten", rolle=pyatspi.ROLE_LIST_ITEM), "Navigation")
        pruefe(p, "Startseite / Navigation")
        p.taste("Escape")
        p.taste("shift+F9")
        warte(lambda: p.suche(name="Export nach Excel", rolle=pyatspi.ROLE_LIST_ITEM), "Export")
        pruefe(p, "Startseite / Export-Menü")
        p.taste("Escape")

        stammdaten(p, "Persönliche Daten", "Benutzer", "1 - Kantor", mit_hilfe="Hilfe zur Prüfung")
        stammdaten(p, "Dienststelle(n) verwalten", "Dienstgeber", "1 - St. Marien")
        stammdaten(p, "Vergütungstabelle festlegen", "Entgelt", "Gruppe: A")

        p.waehle_im_drawer("F9", "Info")
        warte(lambda: p.suche(name="Lizenzen"), "Über-Seite")
        pruefe(p, "Über")
        p.klicke("Lizenzen")
        pruefe(p, "Über / Lizenzen")
        p.taste("Escape")
        p.zurueck("Orvel - Dienste")

        for eintrag, titel in [("Export nach Excel", "Export nach Excel"),
                               ("Drucken (Wendholm)...", "Export als PDF")]:
            p.waehle_im_drawer("shift+F9", eintrag)
            warte(lambda: p.suche(name="St. Marien", rolle=pyatspi.ROLE_CHECK_BOX), titel)
            pruefe(p, titel)
            p.zurueck("Orvel - Dienste")

        p.klicke(anfang="4 Diensteinsätze")
        warte(lambda: p.suche(anfang="Menü: "), "Liste der Diensteinsätze")
        pruefe(p, "Diensteinsätze")
        p.klicke(anfang="Menü: ")
        warte(lambda: p.suche(name="Diensteinsatz bearbeiten", rolle=pyatspi.ROLE_PUSH_BUTTON),
              "Menü einer Karte")
        pruefe(p, "Diensteinsätze / Menü")
        p.klicke("Diensteinsatz bearbeiten")
        warte(lambda: p.suche(anfang="Änderungen"), "Diensteinsatz bearbeiten")
        pruefe(p, "Diensteinsatz bearbeiten")
        p.zurueck("Suche nach Dienststelle")
        p.klicke(anfang="Menü: ")
        p.klicke("Diensteinsatz löschen ...")
        warte(lambda: p.suche(name="Abbruch"), "Rückfrage vor dem Löschen")
        pruefe(p, "Diensteinsätze / Rückfrage")
        p.klicke("Abbruch")
        p.zurueck("Orvel - Dienste")
    except SystemExit:
        print("Programm läuft noch: %s (Rückgabe %s)" % (p.proc.poll() is None, p.proc.returncode))
        print("Auf dem Bildschirm:\n" + p.baum())
        raise
    finally:
        p.beenden()

    print("%d Ansichten geprüft" % len(BESUCHT))
    if PROBLEME:
        print("Bedienelemente ohne Namen:")
        for text in PROBLEME:
            print("  " + text)
        return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
