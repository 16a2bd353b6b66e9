"""Drives the running program from outside as a person with a screen reader does: finds
controls by role and name on the accessibility bus, presses their actions and sends keys to
its window. Shared by the accessibility test and the screenshot script."""

import os
import subprocess
import time

import pyatspi

FRIST = 10.0  # seconds for any one thing to appear


def fehler(text):
    print("FEHLER: " + text, flush=True)
    raise SystemExit(1)


class Abgestuerzt(Exception):
    pass


def warte(bedingung, was, frist=FRIST):
    ende = time.monotonic() + frist
    while time.monotonic() < ende:
        try:
            ergebnis = bedingung()
        except Abgestuerzt as e:
            fehler("%s, beim Warten auf: %s" % (e, was))
        except Exception:  # the tree changes under our feet while a screen is built
            ergebnis = None
        if ergebnis:
            return ergebnis
        time.sleep(0.1)
    fehler("nach %.0f s nicht da: %s" % (frist, was))


def zustand(acc, s):
    try:
        return acc.getState().contains(s)
    except Exception:
        return False


def kinder(acc):
    try:
        n = acc.childCount
    except Exception:
        return []
    out = []
    for i in range(n):
        try:
            k = acc.getChildAtIndex(i)
        except Exception:
            k = None
        if k is not None:
            out.append(k)
    return out


def sichtbare(wurzel):
    """Every object of the open screen, also what is scrolled out of view (the toolkit calls
    that not "showing"): only the subtrees of hidden objects are skipped. A stack of screens
    shows only its top page, so the screens underneath do not count."""
    stapel = [(wurzel, "")]
    while stapel:
        acc, pfad = stapel.pop()
        for k in reversed(kinder(acc)):
            if not zustand(k, pyatspi.STATE_VISIBLE):
                continue
            try:
                rolle = k.getRoleName()
            except Exception:
                continue
            kpfad = pfad + "/" + rolle
            yield k, kpfad
            stapel.append((k, kpfad))


class Programm:
    def __init__(self, bundle, env=None, stderr=None):
        # ORVEL_TEST_WRAPPER="gdb -batch -ex run -ex bt --args" shows where the program crashes.
        self.huelle = os.environ.get("ORVEL_TEST_WRAPPER", "").split()
        self.proc = subprocess.Popen(self.huelle + [os.path.join(bundle, "orvel_dienst")],
                                     env=env, stderr=stderr)
        self.app = warte(self._finde_app, "das Programm auf dem Zugänglichkeitsbus", 30)
        warte(lambda: self.suche(name="Orvel - Dienste"), "die Startseite", 30)
        self.fenster = warte(self._fenster_id, "das Fenster")

    def _finde_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in kinder(desktop):
            try:
                # Inside a wrapper the program is a child of it: then the only one on the bus.
                if app.get_process_id() == self.proc.pid or self.huelle:
                    return app
            except Exception:
                continue
        return None

    def _fenster_id(self):
        pid = str(self.app.get_process_id())
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", pid],
                             capture_output=True, text=True, timeout=5).stdout.split()
        return out[0] if out else None

    def beenden(self):
        self.proc.terminate()
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()

    def suche(self, name=None, rolle=None, anfang=None, ende=None):
        if self.proc.poll() is not None:
            raise Abgestuerzt("Das Programm ist beendet (Rückgabe %s)" % self.proc.returncode)
        for acc, _ in sichtbare(self.app):
            try:
                if rolle is not None and acc.getRole() != rolle:
                    continue
                n = acc.name or ""
            except Exception:
                continue
            if name is not None and n != name:
                continue
            if anfang is not None and not n.startswith(anfang):
                continue
            if ende is not None and not n.endswith(ende):
                continue
            return acc
        return None

    def baum(self):
        """What is on screen, one line per object, for failure messages."""
        zeilen = []
        for acc, pfad in sichtbare(self.app):
            try:
                zeilen.append("%s %r" % (pfad, acc.name))
            except Exception:
                continue
        return "\n".join(zeilen)

    def taste(self, *tasten):
        subprocess.run(["xdotool", "windowfocus", "--sync", self.fenster], timeout=5, check=False)
        subprocess.run(["xdotool", "key", "--delay", "60", *tasten], timeout=10, check=True)
        time.sleep(0.3)

    def klicke(self, name=None, anfang=None, ende=None, rolle=pyatspi.ROLE_PUSH_BUTTON):
        """The click a screen reader offers: the control's first action."""
        was = name or (anfang or "") + "…" + (ende or "")
        acc = warte(lambda: self.suche(name=name, rolle=rolle, anfang=anfang, ende=ende),
                    "Knopf " + was)
        aktion = acc.queryAction()
        if aktion.nActions < 1:
            fehler("%s bietet keine Aktion an" % was)
        aktion.doAction(0)
        time.sleep(0.3)

    def waehle_im_drawer(self, taste, eintrag):
        """Opens a drawer with its key, puts the focus on the item and presses Enter."""
        self.taste(taste)
        zeile = warte(lambda: self.suche(name=eintrag, rolle=pyatspi.ROLE_LIST_ITEM),
                      "Eintrag " + eintrag)
        zeile.queryComponent().grabFocus()
        time.sleep(0.2)
        self.taste("Return")

    def zurueck(self, erwartet):
        self.taste("Escape")
        warte(lambda: self.suche(name=erwartet), "zurück auf " + erwartet)
