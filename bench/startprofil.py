#!/usr/bin/python3
"""Where the instructions of a start go, up to the first frame, counted by callgrind.

    bench/startprofil.py [--bare | --peer] [--ausgabe <ordner>] -- <program> [<arguments>]

Runs the program under valgrind's callgrind until the after-paint of its first frame (the
moment the bench hook and the bare window report), then prints two tables: the instructions by
area (the library or the kind of work each instruction ran in) and by phase of the start (the
inclusive cost of the functions that make it up). Instruction counts do not depend on the load
of the machine, unlike the wall clock. The program needs ORVEL_BENCH_EXIT_AFTER_FIRST_FRAME=1
(or the bare window --exit-after-first-frame) and a display.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

# Areas by the object an instruction ran in; the first pattern that matches wins. GTK's own
# functions carry no names without its debug symbols, so its style machinery (CSS) shows among
# the phases, through the exported functions that lead into it.
BEREICHE = [
    ("Laden und Relokationen (ld.so)", re.compile(r"/ld-linux[^/]*$")),
    ("Datenbank (SQLite)", re.compile(r"libsqlite3")),
    ("ICU", re.compile(r"libicu")),
    ("Schriften und Text (fontconfig, FreeType, HarfBuzz, Pango)",
     re.compile(r"libfontconfig|libfreetype|libharfbuzz|libpango|libfribidi|libthai|libgraphite")),
    ("Bilder (gdk-pixbuf, PNG, JPEG, SVG)",
     re.compile(r"libgdk_pixbuf|libpng|libjpeg|librsvg|pixbufloader|libtiff|libwebp")),
    ("Zeichnen (cairo, pixman)", re.compile(r"libcairo|libpixman")),
    ("gtkmm-Bindung (gtkmm, glibmm, sigc++, …)",
     re.compile(r"libgtkmm|libgdkmm|libglibmm|libgiomm|libatkmm|libpangomm|libcairomm|libsigc")),
    ("GTK, GDK, GLib, ATK", re.compile(r"libgtk-3|libgdk-3|libglib|libgobject|libgio|libatk|libgmodule")),
    ("X11 und xcb", re.compile(r"libX|libxcb|libxkb")),
    ("Eigener Code (Programm, liborvel_app)", re.compile(r"orvel|bare_gtk_window")),
    ("C- und C++-Laufzeit (malloc, Zeichenketten)", re.compile(r"libc\.so|libstdc\+\+|libm\.so|libgcc")),
]

# Phases: inclusive cost of the first function whose name contains the text.
PHASEN = [
    ("Dynamisches Laden vor main", ["_dl_start"]),
    ("GTK-Start (gtk_init: Anzeige öffnen)", ["gtk_init_check", "gtk_init"]),
    ("Einstellungen und Thema (CSS des Themas lesen)", ["gtk_settings_get_default"]),
    ("App-Bibliothek laden (dlopen)", ["dlopen@@", "dlopen"]),
    ("App-Einstieg orvel_app_main", ["orvel_app_main"]),
    ("  Datenbank vorbereiten", ["orvel::datenbankVorbereiten"]),
    ("  Schrift-Aliase", ["orvel::registriereSchriften"]),
    ("  Stylesheet der App", ["orvel::installiereStil"]),
    ("  Hauptseite bauen", ["orvel::AlleDiensteSeite::AlleDiensteSeite"]),
    ("    davon ihr Zustand (Abfragen)", ["orvel::AlleDiensteSeiteState::AlleDiensteSeiteState"]),
    ("Fenster anlegen (realize)", ["gtk_widget_realize"]),
    ("Erstes Layout: Größen messen", ["gtk_widget_get_preferred_size"]),
    ("Erstes Layout: Größen verteilen", ["gtk_widget_size_allocate"]),
    ("Erstes Zeichnen", ["gtk_main_do_event"]),
]

SUMME = re.compile(r"^\s*([\d,]+)\s+(?:\([^)]*\)\s+)?PROGRAM TOTALS")
ZEILE = re.compile(r"^\s*([\d,]+)\s+(?:\([^)]*\)\s+)?(.*?)\s+\[(.*)\]\s*$")


def annotieren(datei, inklusiv):
    lauf = subprocess.run(["callgrind_annotate", "--threshold=100",
                           "--inclusive=" + ("yes" if inklusiv else "no"), datei],
                          stdout=subprocess.PIPE, text=True, check=True)
    for zeile in lauf.stdout.splitlines():
        summe = SUMME.match(zeile)
        if summe:
            yield int(summe.group(1).replace(",", "")), None, None
            continue
        treffer = ZEILE.match(zeile)
        if treffer:
            yield int(treffer.group(1).replace(",", "")), treffer.group(2), treffer.group(3)


def main():
    teile = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    teile.add_argument("--bare", action="store_true", help="das bare Fenster (after_paint)")
    teile.add_argument("--peer", action="store_true",
                       help="das Fenster mit den Widgets der Hauptseite (hauptseite_peer)")
    teile.add_argument("--ausgabe", help="Ordner für die callgrind-Datei")
    teile.add_argument("befehl", nargs=argparse.REMAINDER)
    args = teile.parse_args()
    befehl = [b for b in args.befehl if b != "--"]
    if not befehl:
        teile.error("kein Programm")
    ordner = args.ausgabe or tempfile.mkdtemp(prefix="startprofil.")
    os.makedirs(ordner, exist_ok=True)
    basis = os.path.join(ordner, "callgrind.out")
    # Counting stops where the first frame is reported: what follows is the shutdown.
    ende = "after_paint" if args.bare else "*_nachDemMalen*" if args.peer else "*afterPaint*"
    subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + basis + ".%p",
                    "--dump-before=" + ende, "--collect-systime=no"] + befehl,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    dateien = sorted(f for f in os.listdir(ordner) if f.startswith("callgrind.out.") and
                     f.endswith(".1"))
    if not dateien:
        sys.exit("kein Profil bis zum ersten Bild in " + ordner)
    datei = os.path.join(ordner, dateien[-1])

    gesamt = 0
    bereiche = {name: 0 for name, _ in BEREICHE}
    bereiche["Sonstiges"] = 0
    for kosten, funktion, objekt in annotieren(datei, False):
        if funktion is None:
            gesamt = kosten
            continue
        for name, muster in BEREICHE:
            if muster.search(objekt):
                bereiche[name] += kosten
                break
        else:
            bereiche["Sonstiges"] += kosten
    # Below the threshold of callgrind_annotate: the rest of the total.
    bereiche["Sonstiges"] += gesamt - sum(bereiche.values())
    inklusiv = [z for z in annotieren(datei, True) if z[1] is not None]

    print("Profil: %s" % datei)
    print("Instruktionen bis zum ersten Bild: %.1f Mio." % (gesamt / 1e6))
    print()
    print("| Bereich | Mio. Instruktionen | Anteil |")
    print("|---|---:|---:|")
    for name, kosten in sorted(bereiche.items(), key=lambda e: -e[1]):
        print("| %s | %.1f | %.1f %% |" % (name, kosten / 1e6, 100.0 * kosten / gesamt))
    print()
    print("| Abschnitt (inklusiv) | Mio. Instruktionen | Anteil |")
    print("|---|---:|---:|")
    for name, namen in PHASEN:
        kosten = None
        for gesucht in namen:
            for k, funktion, _ in inklusiv:
                if funktion.split(":", 1)[-1].startswith(gesucht):
                    kosten = k
                    break
            if kosten is not None:
                break
        if kosten is not None:
            print("| %s | %.1f | %.1f %% |" % (name, kosten / 1e6, 100.0 * kosten / gesamt))


if __name__ == "__main__":
    main()
