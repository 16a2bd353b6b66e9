#!/usr/bin/python3
"""Lists that live in two places have to agree: debian/control's Build-Depends and Depends with
the package lists of scripts/install-deps.sh, and the releases of the AppStream metadata with
the entries of debian/changelog.
Usage: debian_abgleich.py SOURCE_DIR"""

import email.utils
import os
import re
import sys
import xml.etree.ElementTree as ET

wurzel = sys.argv[1]


def lies(pfad):
    with open(os.path.join(wurzel, pfad), encoding="utf-8") as f:
        return f.read()


def skript_liste(text, name):
    treffer = re.search(r"^%s=\((.*?)^\)" % name, text, re.S | re.M)
    zeilen = [z.split("#")[0] for z in treffer.group(1).splitlines()]
    return set(" ".join(zeilen).split())


def control_feld(text, feld):
    """The packages of a relation field, each with the build profile it is limited to."""
    treffer = re.search(r"^%s:(.*?)(?=^\S)" % feld, text + "\nEnde:", re.S | re.M)
    werte = " ".join(z for z in treffer.group(1).splitlines() if not z.startswith("#"))
    pakete = {}
    for eintrag in filter(None, (e.strip() for e in werte.split(","))):
        name = eintrag.split()[0]
        profil = re.search(r"<(.*)>", eintrag)
        pakete[name] = profil.group(1) if profil else ""
    return pakete


def changelog_eintraege(text):
    versionen = re.findall(r"^orvel-dienst \(([^)]+)\)", text, re.M)
    daten = [email.utils.parsedate_to_datetime(d).date().isoformat()
             for d in re.findall(r"^ -- .*?>  (.*)$", text, re.M)]
    return list(zip(versionen, daten))


def main():
    skript = lies("scripts/install-deps.sh")
    control = lies("debian/control")
    build = skript_liste(skript, "build_pkgs")
    run = skript_liste(skript, "run_pkgs")
    test = skript_liste(skript, "test_pkgs")
    build_depends = control_feld(control, "Build-Depends")
    depends = control_feld(control, "Depends")

    ohne_profil = {p for p, profil in build_depends.items() if profil == ""}
    nur_mit_tests = {p for p, profil in build_depends.items() if profil == "!nocheck"}
    metainfo = ET.parse(os.path.join(wurzel, "packaging/com.example.orvel_dienst.metainfo.xml"))
    releases = [(r.get("version"), r.get("date")) for r in metainfo.getroot().iter("release")]

    # what, found, expected; an equality whose expected side is empty would prove nothing
    gleich = [
        ("Build-Depends without a profile = build_pkgs (debhelper-compat and build-essential "
         "aside)", ohne_profil - {"debhelper-compat"}, build - {"build-essential"}),
        ("fonts in Depends = fonts in run_pkgs",
         {p for p in depends if p.startswith("fonts-")}, {p for p in run if p.startswith("fonts-")}),
        ("<releases> = debian/changelog, newest first", releases,
         changelog_eintraege(lies("debian/changelog"))),
    ]
    fehlend = [
        ("Build-Depends <!nocheck> missing from test_pkgs", nur_mit_tests - test),
        ("package helpers missing from test_pkgs", {"debhelper", "dpkg-dev"} - test),
    ]
    fehler = 0
    for was, gefunden, erwartet in gleich:
        if gefunden != erwartet or not erwartet:
            print("FAILED: %s\n  found:    %s\n  expected: %s" % (
                was, sorted(gefunden) if isinstance(gefunden, set) else gefunden,
                sorted(erwartet) if isinstance(erwartet, set) else erwartet))
            fehler += 1
    for was, rest in fehlend:
        if rest:
            print("FAILED: %s: %s" % (was, " ".join(sorted(rest))))
            fehler += 1
    print("%d passed, %d failed" % (len(gleich) + len(fehlend) - fehler, fehler))
    return 1 if fehler else 0


sys.exit(main())
