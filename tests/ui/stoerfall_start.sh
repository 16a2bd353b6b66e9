#!/usr/bin/env bash
# The real program started on a database file it cannot use as it is:
# - a file that is no database: the German error dialog (and no main window), the reason on
#   stderr, exit status 1 once the dialog is closed from the keyboard, the file untouched;
# - a database it may only read: the main window as usual, no error dialog, the file untouched;
# - a damaged database with a backup in the backup folder: the dialog names the backup, the
#   keyboard chooses "Diese Sicherung wiederherstellen", the program starts on the backup's rows
#   and the damaged file stays beside it under a new name.
set -euo pipefail
bundle=$1
home=$(mktemp -d)
pid=
cleanup() {
  [[ -n $pid ]] && kill -9 "$pid" 2>/dev/null || true
  chmod -R u+w "$home" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config
mkdir -p "$home/Documents"
db=$home/Documents/orveldienste.db
head -c 8192 /dev/urandom >"$db"
cp "$db" "$home/original"

fail() { echo "FAIL: $*"; echo "stderr of the program:"; cat "$home/stderr" || true; exit 1; }

# A window counts only once it is mapped.
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true; }

"$bundle/orvel_dienst" 2>"$home/stderr" &
pid=$!

dialog=
for _ in $(seq 1 150); do
  dialog=$(visible '^Orvel Dienst$')
  [[ -n $dialog ]] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended without showing the error dialog"
  sleep 0.1
done
[[ -n $dialog ]] || fail "no error dialog titled 'Orvel Dienst' within 15 s"
[[ -z $(visible '^orvel_dienst$') ]] || fail "an empty main window is shown behind the dialog"
kill -0 "$pid" 2>/dev/null || fail "the program did not wait for the dialog to be closed"

grep -q 'Orvel Dienst kann nicht starten' "$home/stderr" || fail "no start-up message on stderr"
grep -q 'Die Datenbankdatei ist beschädigt oder keine Datenbank.' "$home/stderr" ||
  fail "stderr does not name the reason"

# Escape closes the dialog as a person would; without a window manager the dialog gets the
# keyboard focus explicitly first. Up to three tries, in case the first key came too early.
for _ in 1 2 3; do
  xdotool windowfocus "$dialog" 2>/dev/null || true
  sleep 0.2
  xdotool key Escape
  for _ in $(seq 1 30); do
    kill -0 "$pid" 2>/dev/null || break 2
    sleep 0.1
  done
done
kill -0 "$pid" 2>/dev/null && fail "the program still runs after Escape in its error dialog"
status=0
wait "$pid" || status=$?
pid=
[[ $status == 1 ]] || fail "exit status $status, expected 1"

cmp -s "$db" "$home/original" || fail "the file that is no database was changed"
left=$(ls -A "$home/Documents")
[[ $left == orveldienste.db ]] || fail "files left in Documents: $left"

# A real database with one user, which the program may only read. Root ignores permission
# bits, so for root the file gets a read-only mount of its own, in a mount namespace that
# ends with the program.
rm -f "$db"
/usr/bin/python3 - "$db" "$bundle/data/assets/orvel.sql" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
c.executescript(open(sys.argv[2], encoding="utf-8").read())
c.execute("INSERT INTO Benutzer (name, vorname, nachname, benutzer_default) VALUES ('Kantor', 'Anna', 'Adler', 1)")
c.commit()
PY
cp "$db" "$home/original"
: >"$home/stderr"
if [[ $(id -u) == 0 ]]; then
  unshare --mount --propagation private sh -c \
    'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && exec "$2"' \
    sh "$db" "$bundle/orvel_dienst" 2>"$home/stderr" &
else
  chmod 444 "$db"
  "$bundle/orvel_dienst" 2>"$home/stderr" &
fi
pid=$!
window=
for _ in $(seq 1 150); do
  window=$(visible '^orvel_dienst$')
  [[ -n $window ]] && break
  [[ -n $(visible '^Orvel Dienst$') ]] && fail "the read-only database stopped the start"
  kill -0 "$pid" 2>/dev/null || fail "the program ended on a read-only database"
  sleep 0.1
done
[[ -n $window ]] || fail "no main window within 15 s on a read-only database"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
cmp -s "$db" "$home/original" || fail "the read-only database was changed"

# A damaged database and a backup of 14 Dec 2026 with two entries in the default backup folder.
[[ $(id -u) == 0 ]] || chmod 644 "$db"
# The start on the read-only file above may have written today's daily copy there: only this
# backup is to be offered.
ordner="$home/Documents/Orvel Dienst Sicherungen"
rm -rf "$ordner"
mkdir -p "$ordner"
/usr/bin/python3 - "$ordner/orveldienste-2026-12-14.db" "$bundle/data/assets/orvel.sql" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
c.executescript(open(sys.argv[2], encoding="utf-8").read())
c.execute("INSERT INTO Benutzer (name, vorname, nachname, benutzer_default) VALUES ('Organistin', 'Berta', 'Busch', 1)")
c.execute("INSERT INTO Gemeinde (name, gemeindedefault) VALUES ('St. Marien', 1)")
c.execute("INSERT INTO EntgeltTabelle (gruppe, artDesDienstes, stundenFaktor, entgeltDefault) VALUES ('A', 'Hauptgottesdienst', 3.0, 1)")
for tag in (1, 2):
    von = 1796000000000 + tag * 86400000
    c.execute("INSERT INTO Dienste (benutzer_id, gemeinde_id, entgelt_id, datum_von, datum_bis, stundenGenau, km, bemerkung) VALUES (1, 1, 1, ?, ?, 3600000, '', '')", (von, von + 3600000))
c.commit()
PY
head -c 8192 /dev/urandom >"$db"
cp "$db" "$home/original"
: >"$home/stderr"
"$bundle/orvel_dienst" 2>"$home/stderr" &
pid=$!
dialog=
for _ in $(seq 1 150); do
  dialog=$(visible '^Orvel Dienst$')
  [[ -n $dialog ]] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended without offering the backup"
  sleep 0.1
done
[[ -n $dialog ]] || fail "no start dialog within 15 s"
grep -q 'Letzte Datensicherung vom 14. Dezember 2026: 2 Diensteinsätze' "$home/stderr" ||
  fail "the dialog does not name the backup"
window=
for _ in 1 2 3; do
  xdotool windowfocus "$dialog" 2>/dev/null || true
  sleep 0.2
  xdotool key alt+w
  for _ in $(seq 1 50); do
    window=$(visible '^orvel_dienst$')
    [[ -n $window ]] && break 2
    kill -0 "$pid" 2>/dev/null || fail "the program ended instead of restoring"
    sleep 0.1
  done
done
[[ -n $window ]] || fail "no main window after choosing the backup with Alt+W"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
kept=$(ls "$home/Documents" | grep '^orveldienste-beschaedigt-.*\.db$' || true)
[[ -n $kept ]] || fail "the damaged file was not kept: $(ls -A "$home/Documents")"
cmp -s "$home/Documents/$kept" "$home/original" || fail "the kept damaged file differs"
/usr/bin/python3 - "$db" <<'PY' || fail "the restored database does not hold the backup's rows"
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
assert c.execute("SELECT name FROM Benutzer").fetchall() == [("Organistin",)]
assert c.execute("SELECT count(*) FROM Dienste").fetchone() == (2,)
assert c.execute("PRAGMA journal_mode").fetchone() == ("delete",)
PY
echo "3 passed, 0 failed"
