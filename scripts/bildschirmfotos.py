#!/usr/bin/python3
"""Takes the screenshots for scripts/screenshots.sh: starts the program, walks to every screen
through its own controls (keys and the actions on the accessibility bus) and saves the window.

  bildschirmfotos.py <bundle> <ordner> <breite>x<hoehe> <skala> [alle|auswahl]

The display, the D-Bus session, HOME with its database and the theme come from the caller."""

import os
import subprocess
import sys
import time

HIER = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HIER, "..", "tests", "ui"))

import pyatspi  # noqa: E402

from programm_steuerung import Programm, warte  # noqa: E402

BUNDLE, ORDNER, GROESSE, SKALA = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
UMFANG = sys.argv[5] if len(sys.argv) > 5 else "alle"
BREITE, HOEHE = (int(x) for x in GROESSE.split("x"))
# Enough for a stack cross-fade, a sliding drawer and the theme's colour change to finish.
RUHE = 0.8


def foto(p, name):
    time.sleep(RUHE)
    datei = os.path.join(ORDNER, name + ".png")
    subprocess.run(["import", "-window", p.fenster, datei], check=True, timeout=30)
    print(datei, flush=True)


def foto_bildschirm(name):
    """The whole display: for windows of their own (the shortcuts window)."""
    time.sleep(RUHE)
    datei = os.path.join(ORDNER, name + ".png")
    subprocess.run(["import", "-window", "root", datei], check=True, timeout=30)
    print(datei, flush=True)


def pdf_exportieren(p):
    """The first employer, "Daten exportieren", and the save dialog's suggestion taken as it is:
    the message with "Öffnen" and the "Drucken…" button then show."""
    # A run before this one left its file there: no question about replacing it.
    ordner = os.path.join(os.environ["HOME"], "Documents")
    for datei in os.listdir(ordner) if os.path.isdir(ordner) else []:
        if datei.endswith(".pdf"):
            os.remove(os.path.join(ordner, datei))
    p.klicke(rolle=pyatspi.ROLE_CHECK_BOX)
    p.klicke("Daten exportieren")
    warte(lambda: p.suche(name="Speichern"), "Speichern-Dialog")
    time.sleep(RUHE)
    # The dialog has the focus; Enter saves under the suggested name in the documents folder.
    subprocess.run(["xdotool", "key", "Return"], timeout=10, check=True)
    warte(lambda: p.suche(name="Drucken…"), "Drucken-Knopf")


def excel_exportieren(p):
    """The first employer's statement under the suggested name; a run before this one billed
    its services already, and they go again ("Alle erneut")."""
    ordner = os.path.join(os.environ["HOME"], "Documents")
    for datei in os.listdir(ordner) if os.path.isdir(ordner) else []:
        if datei.endswith(".xlsx"):
            os.remove(os.path.join(ordner, datei))
    p.klicke(rolle=pyatspi.ROLE_CHECK_BOX)
    p.klicke("Daten exportieren")
    warte(lambda: p.suche(name="Speichern") or p.suche(name="Alle erneut"),
          "Speichern-Dialog oder Rückfrage")
    if p.suche(name="Alle erneut"):
        p.klicke("Alle erneut")
        warte(lambda: p.suche(name="Speichern"), "Speichern-Dialog")
    time.sleep(RUHE)
    subprocess.run(["xdotool", "key", "Return"], timeout=10, check=True)
    warte(lambda: p.suche(name="Öffnen"), "Meldung mit Öffnen")


def kalenderdatei():
    """A calendar of this month, two services a week apart, in HOME."""
    heute = time.localtime()
    tag = "%04d%02d%02d" % (heute.tm_year, heute.tm_mon, min(heute.tm_mday, 20))
    datei = os.path.join(os.environ["HOME"], "dienstplan.ics")
    with open(datei, "w", encoding="utf-8", newline="") as f:
        f.write("\r\n".join([
            "BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Bildschirmfotos//DE",
            "BEGIN:VEVENT", "UID:fotos-1", "DTSTART:%sT100000" % tag, "DTEND:%sT113000" % tag,
            "RRULE:FREQ=WEEKLY;COUNT=2", "SUMMARY:Hauptgottesdienst mit Abendmahl",
            "LOCATION:St. Johannis", "END:VEVENT", "END:VCALENDAR", ""]))
    return datei


def main():
    os.makedirs(ORDNER, exist_ok=True)
    p = Programm(BUNDLE)
    try:
        subprocess.run(["xdotool", "windowsize", "--sync", p.fenster, str(BREITE * SKALA),
                        str(HOEHE * SKALA)], check=True, timeout=10)
        foto(p, "01-startseite")
        if UMFANG != "alle":
            p.waehle_im_drawer("F9", "Persönliche Daten")
            warte(lambda: p.suche(anfang="Bearbeiten: "), "Benutzerliste")
            foto(p, "04-benutzer-liste")
            p.zurueck("Orvel - Dienste")
            p.waehle_im_drawer("shift+F9", "Jahresübersicht")
            warte(lambda: p.suche(name="Als PDF speichern"), "Jahresübersicht")
            foto(p, "05-jahresuebersicht")
            return

        p.taste("F9")
        warte(lambda: p.suche(name="Persönliche Daten", rolle=pyatspi.ROLE_LIST_ITEM), "Navigation")
        foto(p, "02-navigation")
        p.taste("Escape")
        p.taste("shift+F9")
        warte(lambda: p.suche(name="Export nach Excel", rolle=pyatspi.ROLE_LIST_ITEM), "Export")
        foto(p, "03-export-menue")
        p.taste("Escape")

        listen = [("Persönliche Daten", "benutzer"), ("Dienststelle(n) verwalten", "dienstgeber"),
                  ("Vergütungstabelle festlegen", "verguetung")]
        nummer = 4
        for eintrag, name in listen:
            p.waehle_im_drawer("F9", eintrag)
            warte(lambda: p.suche(anfang="Bearbeiten: "), eintrag)
            foto(p, "%02d-%s-liste" % (nummer, name))
            p.klicke(anfang="Bearbeiten: ")
            warte(lambda: p.suche(name="Aktualisieren"), "Formular " + name)
            foto(p, "%02d-%s-formular" % (nummer + 1, name))
            p.zurueck("Hinzufügen")
            if name == "dienstgeber":
                p.klicke(anfang="Löschen: ")
                warte(lambda: p.suche(name="Abbruch"), "Rückfrage")
                foto(p, "%02d-loeschen-rueckfrage" % (nummer + 2))
                p.klicke("Abbruch")
            p.zurueck("Orvel - Dienste")
            nummer += 3 if name == "dienstgeber" else 2

        for eintrag, name in [("Export nach Excel", "excel-export"),
                              ("Drucken (Wendholm)...", "pdf-export")]:
            p.waehle_im_drawer("shift+F9", eintrag)
            warte(lambda: p.suche(rolle=pyatspi.ROLE_CHECK_BOX), eintrag)
            foto(p, "%02d-%s" % (nummer, name))
            nummer += 1
            if name == "excel-export":
                excel_exportieren(p)
            if name == "pdf-export":
                pdf_exportieren(p)
                foto(p, "%02d-pdf-export-gespeichert" % nummer)
                nummer += 1
            p.zurueck("Orvel - Dienste")

        p.waehle_im_drawer("shift+F9", "Jahresübersicht")
        warte(lambda: p.suche(name="Als PDF speichern"), "Jahresübersicht")
        foto(p, "%02d-jahresuebersicht" % nummer)
        nummer += 1
        p.zurueck("Orvel - Dienste")

        # The statement and the report form saved above left their records; the newest is
        # marked sent.
        p.waehle_im_drawer("shift+F9", "Abrechnungen")
        warte(lambda: p.suche(name="Per E-Mail senden…"), "Abrechnungen")
        p.klicke("Versendet")
        warte(lambda: p.suche(anfang="versendet am"), "versendet")
        foto(p, "%02d-abrechnungen" % nummer)
        nummer += 1
        p.zurueck("Orvel - Dienste")

        p.waehle_im_drawer("F9", "Info")
        warte(lambda: p.suche(name="Lizenzen"), "Über")
        foto(p, "%02d-ueber" % nummer)
        nummer += 1
        p.zurueck("Orvel - Dienste")

        # The daily backup of this start is in the list by now.
        p.waehle_im_drawer("F9", "Einstellungen")
        warte(lambda: p.suche(anfang="Wiederherstellen: "), "Einstellungen")
        foto(p, "%02d-einstellungen" % nummer)
        p.klicke(anfang="Wiederherstellen: ")
        warte(lambda: p.suche(name="Abbrechen"), "Rückfrage Wiederherstellen")
        foto(p, "%02d-wiederherstellen-rueckfrage" % (nummer + 1))
        p.klicke("Abbrechen")
        nummer += 2
        p.zurueck("Orvel - Dienste")

        p.taste("F1")
        warte(lambda: p.suche(name="Hilfe zu Orvel Dienst", rolle=pyatspi.ROLE_LABEL), "Hilfe")
        foto(p, "%02d-hilfe" % nummer)
        p.zurueck("Orvel - Dienste")
        p.taste("ctrl+question")
        warte(lambda: p.suche(name="Jahresübersicht öffnen"), "Tastenkürzel")
        foto_bildschirm("%02d-tastenkuerzel" % (nummer + 1))
        subprocess.run(["xdotool", "key", "Escape"], timeout=10, check=True)
        nummer += 2

        p.klicke(ende=" verwalten.")
        warte(lambda: p.suche(anfang="Menü: "), "Diensteinsätze")
        foto(p, "%02d-diensteinsaetze" % nummer)
        p.klicke(anfang="Menü: ")
        p.klicke("Diensteinsatz bearbeiten")
        warte(lambda: p.suche(anfang="Änderungen"), "Diensteinsatz bearbeiten")
        foto(p, "%02d-diensteinsatz-bearbeiten" % (nummer + 1))
        nummer += 2
        p.taste("Escape")
        time.sleep(RUHE)
        p.zurueck("Orvel - Dienste")

        # The calendar screens, the import with a file read through the calendar module.
        p.waehle_im_drawer("shift+F9", "Dienste als Kalender exportieren…")
        warte(lambda: p.suche(rolle=pyatspi.ROLE_CHECK_BOX), "Kalender-Export")
        foto(p, "%02d-kalender-export" % nummer)
        p.zurueck("Orvel - Dienste")
        p.waehle_im_drawer("shift+F9", "Dienste aus Kalender übernehmen…")
        p.klicke("Kalenderdatei öffnen…")
        warte(lambda: p.suche(name="Abbrechen"), "Dateiauswahl")
        time.sleep(RUHE)
        subprocess.run(["xdotool", "type", "--delay", "15", kalenderdatei()], timeout=30, check=True)
        time.sleep(RUHE)
        subprocess.run(["xdotool", "key", "Return"], timeout=10, check=True)
        warte(lambda: p.suche(anfang="Hauptgottesdienst mit Abendmahl"), "Vorschau des Kalenders")
        foto(p, "%02d-kalender-import" % (nummer + 1))
    finally:
        p.beenden()


if __name__ == "__main__":
    main()
