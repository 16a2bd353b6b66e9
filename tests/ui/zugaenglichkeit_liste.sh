#!/usr/bin/env bash
# The entry list's cards built anew again and again (save, delete, undo, scroll, back) while a
# client on the accessibility bus holds their objects and asks about them as a screen reader
# does (zugaenglichkeit_liste.py). Fails when the program ends or the toolkit warns.
set -euo pipefail
bundle=$(cd "$1" && pwd)
hier=$(cd "$(dirname "$0")" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config" "$home/run"
chmod 700 "$home/run"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
  XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run
# The toolkit's bridge to the accessibility bus must be on, as on a screen reader's desktop.
unset NO_AT_BRIDGE GTK_MODULES GTK_A11Y
exec timeout -k 5 280 xvfb-run -a -s "-screen 0 1400x900x24" \
  dbus-run-session -- /usr/bin/python3 "$hier/zugaenglichkeit_liste.py" "$bundle"
