#!/usr/bin/python3
"""Works through the entry list as a screen-reader user does, several times over: edit and
save a service, delete another, Ctrl+Z, scroll, Alt+Left back. Meanwhile it listens on the
accessibility bus like a screen reader (children, states, focus, names) and asks every object
an event names about itself, and it keeps the cards' objects of earlier rounds and asks them
again after the cards were rebuilt. The program must live through it without a warning of
the toolkit or its accessibility bridge.

Runs inside its own D-Bus session and X display (see zugaenglichkeit_liste.sh)."""

import os
import re
import sqlite3
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

import programm_steuerung
from programm_steuerung import Programm, fehler, sichtbare, warte

BUNDLE = sys.argv[1]
DB_DIR = os.path.join(os.environ["HOME"], "Documents")
RUNDEN = 6
DIENSTE = 60

_kontext = GLib.MainContext.default()


def pumpe(sekunden):
    """Waits while the bus's events are delivered to the listeners below."""
    ende = time.monotonic() + sekunden
    while True:
        while _kontext.pending():
            _kontext.iteration(False)
        if time.monotonic() >= ende:
            return
        time.sleep(0.01)


# Every wait of the shared driver delivers the events that came meanwhile.
programm_steuerung.time = type("Zeit", (), {"monotonic": staticmethod(time.monotonic),
                                            "sleep": staticmethod(pumpe)})


def zeile(c, tabelle, **werte):
    for name, typ in [(r[1], r[2]) for r in c.execute("pragma table_info(%s)" % tabelle)]:
        if typ == "TEXT":
            werte.setdefault(name, "")
    c.execute("insert into %s (%s) values (%s)" % (tabelle, ", ".join(werte),
                                                   ", ".join("?" * len(werte))),
              list(werte.values()))


def datenbank_vorbereiten():
    """More services than fit on a screen, at two employers, so that the list scrolls."""
    os.makedirs(DB_DIR, exist_ok=True)
    with open(os.path.join(BUNDLE, "data", "assets", "orvel.sql"), encoding="utf-8") as f:
        schema = f.read()
    c = sqlite3.connect(os.path.join(DB_DIR, "orveldienste.db"))
    c.executescript(schema)
    zeile(c, "Benutzer", benutzer_id=1, name="Kantor", vorname="Karl", nachname="Kantor",
          organist=1, chorleiter=0, benutzer_default=1)
    zeile(c, "Gemeinde", gemeinde_id=1, name="St. Marien", km="12", gemeindedefault=1)
    zeile(c, "Gemeinde", gemeinde_id=2, name="St. Petri", km="30")
    zeile(c, "EntgeltTabelle", entgelt_id=1, gruppe="A", artDesDienstes="Gottesdienst",
          stundenFaktor=1.5, entgeltDefault=1)
    beginn = 1_700_000_000_000
    for i in range(DIENSTE):
        von = beginn + i * 4 * 86_400_000
        zeile(c, "Dienste", benutzer_id=1, gemeinde_id=1 + i % 2, entgelt_id=1,
              datum_von=von, datum_bis=von + 5_400_000, stundenGenau=5_400_000, km="12",
              bemerkung="Probe %d" % i)
    c.commit()
    c.close()


def frage(acc, kinder=False):
    """What a screen reader asks about an object it is told of; an object that is gone may
    answer with an error, but the program must not suffer from the question."""
    try:
        acc.name
        acc.getRole()
        acc.getState()
        eltern = acc.parent
        if eltern is not None:
            eltern.name
            acc.getIndexInParent()
        acc.getRelationSet()
        if kinder:
            for i in range(min(acc.childCount, 20)):
                k = acc.getChildAtIndex(i)
                if k is not None:
                    k.name
                    k.getRole()
    except Exception:
        pass


EREIGNISSE = [0]


def horcher(ereignis):
    EREIGNISSE[0] += 1
    frage(ereignis.source, kinder=ereignis.type.startswith("object:children-changed"))
    if isinstance(ereignis.any_data, pyatspi.Accessible):
        frage(ereignis.any_data)


GEHALTEN = []


def halte_karten(p):
    """Keeps the objects of the cards in view, as a screen reader keeps what it has read."""
    for acc, _ in sichtbare(p.app):
        try:
            if (acc.name or "").startswith("Menü: ") or acc.getRole() == pyatspi.ROLE_LABEL:
                GEHALTEN.append(acc)
        except Exception:
            continue
    del GEHALTEN[:-400]


def frage_gehaltene():
    for acc in list(GEHALTEN):
        frage(acc)


def menue_knoepfe(p):
    return [acc for acc, _ in sichtbare(p.app)
            if (acc.name or "").startswith("Menü: ")
            and acc.getRole() == pyatspi.ROLE_PUSH_BUTTON]


def runde(p, nr):
    p.klicke(ende="Diensteinsätze verwalten.")
    warte(lambda: len(menue_knoepfe(p)) > 3, "die Karten der Liste", 30)
    halte_karten(p)

    # Edit the first card and save: the list hears of the change and binds its cards anew.
    p.klicke(anfang="Menü: ")
    p.klicke("Diensteinsatz bearbeiten")
    feld = warte(lambda: p.suche(name="Bemerkungen", rolle=pyatspi.ROLE_TEXT), "Bemerkungen")
    feld.queryEditableText().insertText(0, "%d " % nr, len("%d " % nr))
    p.klicke("Änderungen speichern")
    warte(lambda: len(menue_knoepfe(p)) > 3, "die Liste nach dem Speichern", 30)
    frage_gehaltene()
    halte_karten(p)

    # Delete another one and take it back with Ctrl+Z.
    menue_knoepfe(p)[2].queryAction().doAction(0)
    p.klicke("Diensteinsatz löschen ...")
    p.klicke("Löschen")
    warte(lambda: p.suche(name="Rückgängig", rolle=pyatspi.ROLE_PUSH_BUTTON), "Rückgängig", 30)
    frage_gehaltene()
    p.taste("ctrl+z")
    warte(lambda: p.suche(ende="wurde wiederhergestellt."), "die Meldung nach Ctrl+Z", 30)
    frage_gehaltene()
    halte_karten(p)

    # Scroll with the wheel away from the focused card and on with the keys: the cards are
    # recycled, and the keys still reach the list and the window.
    menue_knoepfe(p)[0].queryComponent().grabFocus()
    pumpe(0.2)
    subprocess.run(["xdotool", "mousemove", "--window", p.fenster, "640", "450"], check=False,
                   timeout=5)
    for _ in range(3):
        subprocess.run(["xdotool", "click", "--repeat", "6", "--delay", "20", "5"], check=False,
                       timeout=10)
        pumpe(0.2)
        halte_karten(p)
    p.taste("Page_Down", "End", "Page_Up", "Home")
    frage_gehaltene()

    # Back to the main screen: the list and all its cards are destroyed.
    p.taste("alt+Left")
    warte(lambda: p.suche(ende="Diensteinsätze verwalten."), "die Startseite nach Alt+Left", 30)
    pumpe(0.5)
    frage_gehaltene()
    print("Runde %d: %d Ereignisse gehört, %d Objekte gehalten"
          % (nr, EREIGNISSE[0], len(GEHALTEN)), flush=True)


# What the toolkit, GLib and the accessibility bridge write when something is wrong.
WARNUNG = re.compile(r"CRITICAL|WARNING \*\*|Gtk-WARNING|GLib-GObject|atk-bridge|"
                     r"Segmentation|AT-SPI:.*(invalid|unknown)", re.IGNORECASE)


def main():
    datenbank_vorbereiten()
    pyatspi.setTimeout(2000, 15000)
    for art in ["object:children-changed", "object:state-changed", "focus:",
                "object:property-change", "object:text-changed", "object:text-caret-moved",
                "object:selection-changed", "object:active-descendant-changed",
                "object:visible-data-changed", "window:"]:
        pyatspi.Registry.registerEventListener(horcher, art)
    protokoll = tempfile.TemporaryFile(mode="w+")
    p = Programm(BUNDLE, stderr=protokoll)
    try:
        for nr in range(1, RUNDEN + 1):
            runde(p, nr)
        if p.proc.poll() is not None:
            fehler("Das Programm ist beendet (Rückgabe %s)" % p.proc.returncode)
    except SystemExit:
        print("Programm läuft noch: %s (Rückgabe %s)" % (p.proc.poll() is None, p.proc.returncode))
        print("Auf dem Bildschirm:\n" + p.baum())
        raise
    finally:
        p.beenden()
        protokoll.seek(0)
        ausgabe = protokoll.read()
        sys.stderr.write(ausgabe)

    warnungen = [z for z in ausgabe.splitlines() if WARNUNG.search(z)]
    if warnungen:
        print("Warnungen des Programms:\n  " + "\n  ".join(warnungen[:40]))
        return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
