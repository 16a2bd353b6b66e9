#!/usr/bin/env bash
# Opens every screen of the real program and fails when a control has no accessible name
# (zugaenglichkeit.py). It brings its own display and D-Bus session with the accessibility
# bus, so that nothing of it reaches the display the other UI tests share.
set -euo pipefail
bundle=$(cd "$1" && pwd)
hier=$(cd "$(dirname "$0")" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config" "$home/run"
chmod 700 "$home/run"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
  XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run
# The toolkit's bridge to the accessibility bus must be on.
unset NO_AT_BRIDGE GTK_MODULES
export GTK_A11Y=atk
# Bounded whatever happens inside: the script's own waits time out first.
exec timeout -k 5 160 xvfb-run -a -s "-screen 0 1400x900x24" \
  dbus-run-session -- /usr/bin/python3 "$hier/zugaenglichkeit.py" "$bundle"
