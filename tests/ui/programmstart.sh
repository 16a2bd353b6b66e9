#!/usr/bin/env bash
# Starts the real program under the test display: the window appears titled "orvel_dienst" at
# 1280x720, the database file is created with its tables, a second start keeps the data, and
# two starts give two windows.
set -euo pipefail
bundle=$1
home=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config

# Only windows that are mapped count: the program creates its window hidden and shows it
# after the first frame.
window_lines() {
  xwininfo -root -tree | grep '"orvel_dienst"' | awk '{print $1}' | while read -r id; do
    info=$(xwininfo -id "$id")
    grep -q 'IsViewable' <<<"$info" && grep -E 'Width|Height' <<<"$info" | tr -d ' \n'; echo
  done | grep -v '^$' || true
}
wait_for_windows() {
  for _ in $(seq 1 100); do
    [[ $(window_lines | wc -l) -ge $1 ]] && return 0
    sleep 0.1
  done
  echo "expected $1 window(s), found: $(window_lines)"; return 1
}

"$bundle/orvel_dienst" & first=$!
wait_for_windows 1
window_lines | grep -q 'Width:1280Height:720' || { echo "window not 1280x720: $(window_lines)"; exit 1; }
db=$home/Documents/orveldienste.db
[[ -f $db ]] || { echo "no database at $db"; exit 1; }
tables=$(/usr/bin/python3 -c "import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); print(' '.join(sorted(r[0] for r in c.execute(\"select name from sqlite_master where type='table' and name not like 'sqlite_%'\"))))" "$db")
[[ $tables == "AbgleichAusgang AbgleichEigen AbgleichGelesen AbgleichKonflikt AbgleichZeile Abrechnungen AbrechnungsDienste Benutzer Dienste EntgeltTabelle FreibetragAufteilung FreibetragHinweise Gemeinde KalenderHerkunft KalenderRegel StundenSaetze" ]] || { echo "tables: $tables"; exit 1; }
/usr/bin/python3 -c "import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); c.execute(\"insert into Benutzer (name) values ('Kantor')\"); c.commit()" "$db"

"$bundle/orvel_dienst" & second=$!
wait_for_windows 2
kill $first $second
wait $first $second 2>/dev/null || true
count=$(/usr/bin/python3 -c "import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute('select count(*) from Benutzer').fetchone()[0])" "$db")
[[ $count == 1 ]] || { echo "rows after restart: $count"; exit 1; }
echo "1 passed, 0 failed"
