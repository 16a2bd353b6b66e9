#!/usr/bin/python3
"""Runs the measurements of bench/run and prints its one table.

Start-up and memory: our program (ORVEL_BENCH_EXIT_AFTER_FIRST_FRAME=1) and the bare GTK window
(--exit-after-first-frame) start in turn, one warm-up round first; each start is timed from
outside (monotonic clock from spawn to the line "first-frame-ms") and reports its own figure and
VmHWM. Every other row comes from "name<TAB>median_ms" lines: those of the micro-benchmark programs
build-release/bin/orvel_*_bench and of the XlsxWriter peer.
"""

import argparse
import glob
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import threading
import time

# key, label, unit, peer key, peer label, target. A key nobody measured is shown as not measured
# yet; a micro-benchmark that prints a key not listed here gets a row of its own at the end.
# The target is the largest ratio to the peer that meets it; a row whose target is an absolute
# figure compares with that figure as its peer ("Ziel").
ZEILEN = [
    # The bare window loads the OpenGL driver, as every GTK program does by default; the program
    # tells GDK not to. These rows show the distance to that window; the targets are set against
    # the bare window without OpenGL below, the same configuration on both sides.
    ("start_1000", "Start bis erstes Bild, 1.000 Dienste", "ms", "bare_start", "bare GTK", None),
    ("start_20000", "Start bis erstes Bild, 20.000 Dienste", "ms", "bare_start", "bare GTK", None),
    ("start_500000", "Start bis erstes Bild, 500.000 Dienste", "ms", "bare_start", "bare GTK",
     None),
    ("start_100000", "Start bis erstes Bild, 100.000 Dienste", "ms", "bare_start", "bare GTK",
     None),
    ("start_20000_intern", "  dasselbe laut Programm (/proc, 10-ms-Takt)", "ms",
     "bare_start_intern", "bare GTK", None),
    ("start_20000_cpu", "  CPU-Zeit des Prozesses bis dahin, 20.000 Dienste", "ms",
     "bare_start_cpu", "bare GTK", None),
    ("speicher_100000", "Spitzenspeicher VmHWM, 100.000 Dienste", "MiB", "bare_speicher",
     "bare GTK", None),
    ("start_20000_ohne_gl", "  Start, 20.000 Dienste, gegen bare GTK ohne OpenGL", "ms",
     "bare_ohne_gl_start", "bare ohne GL", None),
    ("start_100000_ohne_gl", "  Start, 100.000 Dienste, gegen bare GTK ohne OpenGL", "ms",
     "bare_ohne_gl_start", "bare ohne GL", None),
    ("start_20000_cpu_ohne_gl", "  CPU-Zeit, 20.000 Dienste, gegen bare GTK ohne OpenGL", "ms",
     "bare_ohne_gl_cpu", "bare ohne GL", None),
    ("speicher_20000_ohne_gl", "  Spitzenspeicher, 20.000 Dienste, gegen bare GTK ohne OpenGL",
     "MiB", "bare_ohne_gl_speicher", "bare ohne GL", None),
    ("speicher_100000_ohne_gl", "  Spitzenspeicher, 100.000 Dienste, gegen bare GTK ohne OpenGL",
     "MiB", "bare_ohne_gl_speicher", "bare ohne GL", None),
    # The floor that the start's targets are set against: a gtkmm window with exactly the main
    # screen's widgets that opens the same file and fills its lists with the same queries
    # (bench/hauptseite_peer.cc). The rows against the bare window above stay as information.
    ("start_1000_peer", "Start bis erstes Bild, 1.000 Dienste, gegen gleiche Fensterwidgets", "ms",
     "peer_start_1000", "Widgets+SQLite", 1.05),
    ("start_20000_peer", "Start bis erstes Bild, 20.000 Dienste, gegen gleiche Fensterwidgets",
     "ms", "peer_start_20000", "Widgets+SQLite", 1.05),
    ("start_100000_peer", "Start bis erstes Bild, 100.000 Dienste, gegen gleiche Fensterwidgets",
     "ms", "peer_start_100000", "Widgets+SQLite", 1.05),
    ("start_500000_peer", "Start bis erstes Bild, 500.000 Dienste, gegen gleiche Fensterwidgets",
     "ms", "peer_start_500000", "Widgets+SQLite", 1.05),
    ("cpu_1000_peer", "  CPU-Zeit, 1.000 Dienste, gegen gleiche Fensterwidgets", "ms",
     "peer_cpu_1000", "Widgets+SQLite", 1.10),
    ("cpu_20000_peer", "  CPU-Zeit, 20.000 Dienste, gegen gleiche Fensterwidgets", "ms",
     "peer_cpu_20000", "Widgets+SQLite", 1.10),
    ("cpu_100000_peer", "  CPU-Zeit, 100.000 Dienste, gegen gleiche Fensterwidgets", "ms",
     "peer_cpu_100000", "Widgets+SQLite", 1.10),
    ("cpu_500000_peer", "  CPU-Zeit, 500.000 Dienste, gegen gleiche Fensterwidgets", "ms",
     "peer_cpu_500000", "Widgets+SQLite", 1.10),
    ("speicher_1000_peer", "  Spitzenspeicher, 1.000 Dienste, gegen gleiche Fensterwidgets",
     "MiB", "peer_speicher_1000", "Widgets+SQLite", 1.05),
    ("speicher_20000_peer", "  Spitzenspeicher, 20.000 Dienste, gegen gleiche Fensterwidgets",
     "MiB", "peer_speicher_20000", "Widgets+SQLite", 1.05),
    ("speicher_100000_peer", "  Spitzenspeicher, 100.000 Dienste, gegen gleiche Fensterwidgets",
     "MiB", "peer_speicher_100000", "Widgets+SQLite", 1.05),
    ("speicher_500000_peer", "  Spitzenspeicher, 500.000 Dienste, gegen gleiche Fensterwidgets",
     "MiB", "peer_speicher_500000", "Widgets+SQLite", 1.05),
    # The start does not grow with the data: 500,000 services against 1,000.
    ("start_500000_wachstum", "  Start 500.000 gegen 1.000 Dienste", "ms", "start_1000",
     "1.000 Dienste", 1.03),
    ("cpu_500000_wachstum", "  CPU-Zeit 500.000 gegen 1.000 Dienste", "ms", "cpu_1000_peer",
     "1.000 Dienste", 1.03),
    ("speicher_500000_wachstum", "  Spitzenspeicher 500.000 gegen 1.000 Dienste", "MiB",
     "speicher_1000_peer", "1.000 Dienste", 1.03),
    ("hauptseite_reset_20000", "Hauptseite bereit nach Zurücksetzen, 20.000 Dienste", "ms", None,
     None, None),
    ("hauptseite_laden_20000", "  Hauptseite neu aufgebaut (alle Listen geladen)", "ms", None,
     None, None),
    # Every interaction, from the action to its result on screen: ≤ 100 ms at up to 100,000
    # services, ≤ 150 ms at 500,000.
    ("dienstliste_filter_20000", "Dienstliste öffnen + 1 Filterzeichen, 20.000 Dienste", "ms",
     "ziel_100", "Ziel", 1.0),
    ("dienstliste_filter_100000", "Dienstliste öffnen + 1 Filterzeichen, 100.000 Dienste", "ms",
     "ziel_100", "Ziel", 1.0),
    ("dienstliste_filter_500000", "Dienstliste öffnen + 1 Filterzeichen, 500.000 Dienste", "ms",
     "ziel_150", "Ziel", 1.0),
    ("dienstliste_bild_20000", "  erstes Bild der Dienstliste, 20.000 Dienste", "ms",
     "ziel_100", "Ziel", 1.0),
    ("dienstliste_bild_100000", "  erstes Bild der Dienstliste, 100.000 Dienste", "ms",
     "ziel_100", "Ziel", 1.0),
    ("dienstliste_bild_500000", "  erstes Bild der Dienstliste, 500.000 Dienste", "ms",
     "ziel_150", "Ziel", 1.0),
    ("dienstliste_zeilen_20000", "  Zeilen der Dienstliste gezeichnet, 20.000 Dienste", "ms",
     "ziel_100", "Ziel", 1.0),
    ("dienstliste_zeilen_100000", "  Zeilen der Dienstliste gezeichnet, 100.000 Dienste", "ms",
     "ziel_100", "Ziel", 1.0),
    ("dienstliste_zeilen_500000", "  Zeilen der Dienstliste gezeichnet, 500.000 Dienste", "ms",
     "ziel_150", "Ziel", 1.0),
    ("dienstliste_zustand_100000", "    davon die erste Seite lesen (ohne Widgets), 100.000", "ms",
     None, None, None),
    ("dienstliste_zustand_500000", "    davon die erste Seite lesen (ohne Widgets), 500.000", "ms",
     None, None, None),
    ("dienstliste_taste_20000", "  1 Filterzeichen in der offenen Liste, 20.000 Dienste", "ms",
     "ziel_16", "Ziel", 1.0),
    ("dienstliste_taste_100000", "  1 Filterzeichen in der offenen Liste, 100.000 Dienste", "ms",
     "ziel_16", "Ziel", 1.0),
    ("dienstliste_taste_500000", "  1 Filterzeichen in der offenen Liste, 500.000 Dienste", "ms",
     "ziel_150", "Ziel", 1.0),
    ("dienstliste_blaettern_20000", "  nächste Seite beim Blättern ans Ende, 20.000 Dienste",
     "ms", "ziel_100", "Ziel", 1.0),
    ("dienstliste_blaettern_100000", "  nächste Seite beim Blättern ans Ende, 100.000 Dienste",
     "ms", "ziel_100", "Ziel", 1.0),
    ("dienstliste_blaettern_500000", "  nächste Seite beim Blättern ans Ende, 500.000 Dienste",
     "ms", "ziel_150", "Ziel", 1.0),
    ("dienstliste_nichts_20000",
     "  Suche ohne Treffer bis „nicht gefunden“ (in Schritten), 20.000 Dienste", "ms",
     None, None, None),
    ("dienstliste_nichts_100000",
     "  Suche ohne Treffer bis „nicht gefunden“ (in Schritten), 100.000 Dienste", "ms",
     None, None, None),
    ("dienstliste_nichts_500000",
     "  Suche ohne Treffer bis „nicht gefunden“ (in Schritten), 500.000 Dienste", "ms",
     None, None, None),
    ("exportseite_oeffnen_100000", "Exportseite öffnen, 100.000 Dienste", "ms", "ziel_20", "Ziel",
     1.0),
    ("xlsx_export_10000", "Tabellenexport 1 Dienstgeber, 10.000 Dienste", "ms",
     "xlsxwriter_10000", "XlsxWriter (Py)", 0.5),
    ("xlsx_kern_10000", "  davon Mappe bauen + Datei schreiben", "ms", "xlsxwriter_10000",
     "XlsxWriter (Py)", None),
    # The statement of every employer of the default user as the export screen makes it, one
    # process a run, against libxlsxwriter alone (constant_memory) writing the same cells from
    # the same file (bench/abrechnung_boden.c); both started in turn.
    ("abrechnung_100000", "Abrechnung 12 Dienstgeber, alle Dienste, 100.000 Dienste", "ms",
     "boden_abrechnung_100000", "libxlsxwriter", 1.10),
    ("abrechnung_speicher_100000", "  Spitzenspeicher dabei, 100.000 Dienste", "MiB",
     "boden_speicher_100000", "libxlsxwriter", 1.5),
    ("abrechnung_vorher_100000", "    davon vor dem Klick (Programm und Bibliotheken)", "MiB",
     "boden_vorher_100000", "vor der Datenbank", None),
    ("abrechnung_500000", "Abrechnung 12 Dienstgeber, alle Dienste, 500.000 Dienste", "ms",
     "boden_abrechnung_500000", "libxlsxwriter", 1.10),
    ("abrechnung_speicher_500000", "  Spitzenspeicher dabei, 500.000 Dienste", "MiB",
     "boden_speicher_500000", "libxlsxwriter", 1.5),
    ("abrechnung_vorher_500000", "    davon vor dem Klick (Programm und Bibliotheken)", "MiB",
     "boden_vorher_500000", "vor der Datenbank", None),
    ("pdf_export_12", "PDF-Export (Meldebogen), 12 Dienstgeber, 20.000 Dienste", "ms",
     "ziel_100", "Ziel", 1.0),
    ("pdf_export_12_100000", "PDF-Export (Meldebogen), 12 Dienstgeber, 100.000 Dienste", "ms",
     "ziel_100", "Ziel", 1.0),
    ("pdf_export_12_500000", "PDF-Export (Meldebogen), 12 Dienstgeber, 500.000 Dienste", "ms",
     "ziel_150", "Ziel", 1.0),
    ("jahresuebersicht_20000", "Jahresübersicht eines Jahres bis zum ersten Bild, 20.000 Dienste",
     "ms", "ziel_100", "Ziel", 1.0),
    ("jahresuebersicht_100000", "Jahresübersicht eines Jahres bis zum ersten Bild, 100.000 Dienste",
     "ms", "ziel_100", "Ziel", 1.0),
    ("jahresuebersicht_500000", "Jahresübersicht eines Jahres bis zum ersten Bild, 500.000 Dienste",
     "ms", "ziel_150", "Ziel", 1.0),
    ("jahresuebersicht_vorjahr_20000", "  Vorjahr gewählt bis gezeichnet, 20.000 Dienste", "ms", "ziel_100",
     "Ziel", 1.0),
    ("jahresuebersicht_vorjahr_100000", "  Vorjahr gewählt bis gezeichnet, 100.000 Dienste", "ms", "ziel_100",
     "Ziel", 1.0),
    ("jahresuebersicht_vorjahr_500000", "  Vorjahr gewählt bis gezeichnet, 500.000 Dienste", "ms", "ziel_150",
     "Ziel", 1.0),
    ("jahresuebersicht_gesamt_20000", "  gesamter Zeitraum gewählt bis gezeichnet, 20.000 Dienste", "ms", "ziel_100",
     "Ziel", 1.0),
    ("jahresuebersicht_gesamt_100000", "  gesamter Zeitraum gewählt bis gezeichnet, 100.000 Dienste", "ms", "ziel_100",
     "Ziel", 1.0),
    ("jahresuebersicht_gesamt_500000", "  gesamter Zeitraum gewählt bis gezeichnet, 500.000 Dienste", "ms", "ziel_150",
     "Ziel", 1.0),
    ("jahresuebersicht_freibetrag_100000",
     "  davon Zustand mit Übungsleiterfreibetrag (ohne Fenster)", "ms", None, None, None),
    ("kalender_vorschau_2000", "Kalender-Import: Vorschau, 2.000 Termine mit Wiederholungen", "ms",
     "ziel_200", "Ziel", 1.0),
    ("kalender_export_20000", "Kalender-Export, 20.000 Dienste", "ms", "ziel_300", "Ziel", 1.0),
    ("sicherung_automatisch_100000", "Automatische Datensicherung, 100.000 Dienste", "ms", None,
     None, None),
]
# The absolute targets, as peers of their rows.
ZIELE = {"ziel_16": 16.0, "ziel_20": 20.0, "ziel_100": 100.0, "ziel_150": 150.0, "ziel_200": 200.0,
         "ziel_300": 300.0}
NICHT_GEMESSEN = "noch nicht gemessen"
ZEILE_MUSTER = re.compile(r"^(\S+)\t([0-9.]+)$")


def programm_starten(befehl, umgebung, zeitlimit=60):
    """One start to the first frame: (outside ms, inside ms, CPU ms, VmHWM kB)."""
    beginn = time.monotonic_ns()
    p = subprocess.Popen(befehl, env=umgebung, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         text=True)
    wache = threading.Timer(zeitlimit, p.kill)
    wache.start()
    aussen = innen = cpu = kb = None
    try:
        for zeile in p.stdout:
            if zeile.startswith("first-frame-ms "):
                aussen = (time.monotonic_ns() - beginn) / 1e6
                innen = float(zeile.split()[1])
            elif zeile.startswith("cpu-ms "):
                cpu = float(zeile.split()[1])
            elif zeile.startswith("vmhwm-kb "):
                kb = int(zeile.split()[1])
        fehler = p.stderr.read()
        p.wait()
    finally:
        wache.cancel()
    if aussen is None or cpu is None or kb is None or p.returncode != 0:
        sys.exit("%s: kein erstes Bild (Rückgabe %s)\n%s" % (befehl[0], p.returncode, fehler))
    return aussen, innen, cpu, kb


def zeilen_lesen(text):
    werte = {}
    for zeile in text.splitlines():
        treffer = ZEILE_MUSTER.match(zeile)
        if treffer:
            werte[treffer.group(1)] = float(treffer.group(2))
    return werte


def start_messen(args, umgebung_fuer, werte):
    programm = os.path.join(args.build, "bundle", "orvel_dienst")
    bare = os.path.join(args.build, "bin", "bare_gtk_window")
    laeufe = [("start_%d" % n, [programm], umgebung_fuer(n, True)) for n in args.groessen]
    laeufe.append(("bare", [bare, "--exit-after-first-frame"], umgebung_fuer(args.groessen[0],
                                                                               False)))
    ohne_gl = dict(umgebung_fuer(args.groessen[0], False), GDK_GL="disable")
    laeufe.append(("bare_ohne_gl", [bare, "--exit-after-first-frame"], ohne_gl))
    peer = os.path.join(args.build, "bin", "hauptseite_peer")
    if os.path.exists(peer):
        for n in args.groessen:
            laeufe.append(("peer_%d" % n, [peer, "--exit-after-first-frame"],
                           umgebung_fuer(n, False)))
    ergebnisse = {name: [] for name, _, _ in laeufe}
    # Taking turns in a new order each round spreads drift and any effect of the position over
    # all of them; round 0 warms the caches. The order is fixed by a seed, so reruns compare.
    reihenfolge = random.Random(1)
    for runde in range(args.laeufe + 1):
        reihenfolge.shuffle(laeufe)
        for name, befehl, umgebung in laeufe:
            messung = programm_starten(befehl, umgebung)
            if runde > 0:
                ergebnisse[name].append(messung)

    def median(name, i):
        return statistics.median(m[i] for m in ergebnisse[name])

    for n in args.groessen:
        werte["start_%d" % n] = median("start_%d" % n, 0)
    werte["start_20000_intern"] = median("start_20000", 1)
    werte["start_20000_cpu"] = median("start_20000", 2)
    werte["speicher_100000"] = median("start_100000", 3) / 1024
    werte["bare_start"] = median("bare", 0)
    werte["bare_start_intern"] = median("bare", 1)
    werte["bare_start_cpu"] = median("bare", 2)
    werte["bare_speicher"] = median("bare", 3) / 1024
    werte["start_20000_ohne_gl"] = werte["start_20000"]
    werte["start_100000_ohne_gl"] = werte["start_100000"]
    werte["start_20000_cpu_ohne_gl"] = werte["start_20000_cpu"]
    werte["speicher_20000_ohne_gl"] = median("start_20000", 3) / 1024
    werte["speicher_100000_ohne_gl"] = werte["speicher_100000"]
    for n in args.groessen:
        if ergebnisse.get("peer_%d" % n):
            werte["start_%d_peer" % n] = werte["start_%d" % n]
            werte["peer_start_%d" % n] = median("peer_%d" % n, 0)
            werte["cpu_%d_peer" % n] = median("start_%d" % n, 2)
            werte["peer_cpu_%d" % n] = median("peer_%d" % n, 2)
            werte["speicher_%d_peer" % n] = median("start_%d" % n, 3) / 1024
            werte["peer_speicher_%d" % n] = median("peer_%d" % n, 3) / 1024
    if 500000 in args.groessen:
        werte["start_500000_wachstum"] = werte["start_500000"]
        werte["cpu_500000_wachstum"] = median("start_500000", 2)
        werte["speicher_500000_wachstum"] = median("start_500000", 3) / 1024
    werte["bare_ohne_gl_start"] = median("bare_ohne_gl", 0)
    werte["bare_ohne_gl_cpu"] = median("bare_ohne_gl", 2)
    werte["bare_ohne_gl_speicher"] = median("bare_ohne_gl", 3) / 1024


def mikro_messen(args, umgebung, werte):
    for programm in sorted(glob.glob(os.path.join(args.build, "bin", "orvel_*_bench"))):
        name = os.path.basename(programm)
        with open(os.path.join(args.protokolle, name + ".log"), "w") as protokoll:
            lauf = subprocess.run([programm], env=umgebung, stdout=subprocess.PIPE,
                                  stderr=protokoll, text=True, check=False)
        if lauf.returncode != 0:
            print("Warnung: %s endete mit %d, siehe %s" % (name, lauf.returncode,
                                                         args.protokolle), file=sys.stderr)
        werte.update(zeilen_lesen(lauf.stdout))


def peer_messen(args, werte):
    skript = os.path.join(args.src, "bench", "xlsxwriter_peer.py")
    zeiten = {}
    for _ in range(args.laeufe):
        lauf = subprocess.run(["/usr/bin/python3", skript, "--db", args.db[100000], "--ziel",
                               os.path.join(args.homes, "xlsxwriter_peer.xlsx")],
                              stdout=subprocess.PIPE, text=True, check=True)
        for name, ms in zeilen_lesen(lauf.stdout).items():
            zeiten.setdefault(name, []).append(ms)
    for name, liste in zeiten.items():
        werte[name] = statistics.median(liste)


def lauf_lesen(befehl, umgebung):
    """One run of a statement program: its own figures by name."""
    lauf = subprocess.run(befehl, env=umgebung, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          text=True, check=False)
    if lauf.returncode != 0:
        sys.exit("%s endete mit %d\n%s" % (befehl[0], lauf.returncode, lauf.stderr))
    return {z.split()[0]: float(z.split()[1]) for z in lauf.stdout.splitlines() if " " in z}


def datei_zuruecksetzen(datenbank, unberuehrt):
    for rest in (datenbank + "-wal", datenbank + "-shm", datenbank + "-journal"):
        if os.path.exists(rest):
            os.remove(rest)
    shutil.copyfile(unberuehrt, datenbank)


def abrechnung_messen(args, umgebung_fuer, werte, groessen=(100000, 500000)):
    programm = os.path.join(args.build, "bin", "orvel_abrechnung_lauf")
    boden = os.path.join(args.build, "bin", "abrechnung_boden")
    reihenfolge = random.Random(2)
    for n in groessen:
        umgebung = umgebung_fuer(n, False)
        ziel = os.path.join(args.homes, "abrechnung_%d.xlsx" % n)
        laeufe = [("programm", [programm, ziel], umgebung),
                  ("boden", [boden, args.db[n], ziel], umgebung)]
        ergebnisse = {"programm": [], "boden": []}
        unberuehrt = args.db[n] + ".unberuehrt"
        shutil.copyfile(args.db[n], unberuehrt)
        # One warm-up round, then both in turn in a new order each round.
        for runde in range(args.laeufe + 1):
            reihenfolge.shuffle(laeufe)
            for name, befehl, env in laeufe:
                if name == "programm":
                    # Each run makes the period's first statement: the records a run before
                    # kept would ask whether to bill the services again.
                    datei_zuruecksetzen(args.db[n], unberuehrt)
                messung = lauf_lesen(befehl, env)
                if runde > 0:
                    ergebnisse[name].append(messung)
        datei_zuruecksetzen(args.db[n], unberuehrt)
        os.remove(unberuehrt)
        if os.path.exists(ziel):
            os.remove(ziel)

        def median(name, feld):
            return statistics.median(m[feld] for m in ergebnisse[name])

        werte["abrechnung_%d" % n] = median("programm", "abrechnung-ms")
        werte["abrechnung_speicher_%d" % n] = median("programm", "vmhwm-kb") / 1024
        werte["abrechnung_vorher_%d" % n] = median("programm", "vorher-kb") / 1024
        werte["boden_abrechnung_%d" % n] = median("boden", "abrechnung-ms")
        werte["boden_speicher_%d" % n] = median("boden", "vmhwm-kb") / 1024
        werte["boden_vorher_%d" % n] = median("boden", "vorher-kb") / 1024


def zahl(wert, einheit):
    return "%.1f %s" % (wert, einheit)


def tabelle(werte, laeufe, nur=None):
    werte = dict(ZIELE, **werte)
    bekannt = {z[0] for z in ZEILEN} | {z[3] for z in ZEILEN if z[3]}
    zeilen = [z for z in ZEILEN if nur is None or z[0] in nur]
    for name in sorted(set(werte) - bekannt):
        zeilen.append((name, name, "ms", None, None, None))

    kopf = ("Messung", "Orvel", "Vergleich", "", "Verhältnis", "Ziel", "")
    ausgabe = []
    for name, text, einheit, peer, peer_text, ziel in zeilen:
        eigen = zahl(werte[name], einheit) if name in werte else NICHT_GEMESSEN
        vergleich = zahl(werte[peer], einheit) if peer and peer in werte else ""
        verhaeltnis = ziel_text = erreicht = ""
        if ziel is not None:
            ziel_text = "≤ %.2f" % ziel
        if name in werte and peer in werte and werte[peer] > 0:
            verhaeltnis = "%.2f" % (werte[name] / werte[peer])
            if ziel is not None:
                erreicht = "erreicht" if werte[name] / werte[peer] <= ziel else "verfehlt"
        ausgabe.append((text, eigen, peer_text or "", vergleich, verhaeltnis, ziel_text,
                        erreicht))
    breiten = [max(len(z[i]) for z in ausgabe + [kopf]) for i in range(len(kopf))]
    rechts = (False, True, False, True, True, False, False)
    print("Median aus %d Läufen; Verhältnis = Orvel / Vergleich (kleiner ist besser); "
          "Ziel = größtes Verhältnis, das das Ziel erreicht" % laeufe)
    for i, z in enumerate([kopf] + ausgabe):
        print("  ".join(f.rjust(b) if r else f.ljust(b)
                        for f, b, r in zip(z, breiten, rechts)).rstrip())
        if i == 0:
            print("-" * (sum(breiten) + 2 * (len(kopf) - 1)))


def main():
    teile = argparse.ArgumentParser(description="Messungen von bench/run")
    teile.add_argument("--src", required=True)
    teile.add_argument("--build", required=True)
    teile.add_argument("--homes", required=True, help="Ordner mit home-<n> je Datenbankgröße")
    teile.add_argument("--protokolle", required=True)
    teile.add_argument("--laeufe", type=int, default=7)
    teile.add_argument("--nur", choices=["abrechnung"],
                       help="nur diese Zeilen messen (die Datenbanken müssen in --homes liegen)")
    args = teile.parse_args()
    args.groessen = [1000, 20000, 100000, 500000]
    args.db = {n: os.path.join(args.homes, "home-%d" % n, "Documents", "orveldienste.db")
               for n in args.groessen}
    cache = os.path.join(args.homes, "cache")

    def umgebung_fuer(n, orvel):
        home = os.path.join(args.homes, "home-%s" % n)
        os.makedirs(os.path.join(home, ".config"), exist_ok=True)
        umgebung = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                        XDG_CACHE_HOME=cache, NO_AT_BRIDGE="1", GDK_BACKEND="x11")
        if orvel:
            umgebung["ORVEL_BENCH_EXIT_AFTER_FIRST_FRAME"] = "1"
        return umgebung

    werte = {}
    if args.nur == "abrechnung":
        abrechnung_messen(args, umgebung_fuer, werte)
        zeilen = {z[0] for z in ZEILEN if z[0].startswith("abrechnung_")}
        zeilen |= {z[3] for z in ZEILEN if z[0] in zeilen and z[3]}
        tabelle({k: v for k, v in werte.items() if k in zeilen}, args.laeufe, nur=zeilen)
        return
    start_messen(args, umgebung_fuer, werte)
    # A home of their own: a benchmark that writes finds the generated databases unchanged.
    mikro = umgebung_fuer("mikro", False)
    mikro.update({"ORVEL_BENCH_DB_%d" % n: p for n, p in args.db.items()})
    mikro.update(ORVEL_BENCH_DATA_DIR=args.src, ORVEL_BENCH_RUNS=str(args.laeufe),
                 TMPDIR=args.homes)
    mikro_messen(args, mikro, werte)
    peer_messen(args, werte)
    abrechnung_messen(args, umgebung_fuer, werte)
    tabelle(werte, args.laeufe)


if __name__ == "__main__":
    main()
