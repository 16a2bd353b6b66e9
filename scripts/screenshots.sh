#!/usr/bin/env bash
# Screenshots of every screen (main screen, both drawers, the entry list and its edit screen,
# the three master-data lists and forms, the delete question, both exports, the year overview,
# the statements' records, the about page) in the light and the dark theme at 1280x720 and
# 1024x600, and the main screen, a list and the year overview at twice the scale. The program
# runs on a generated database in a private HOME, on its own display, and is walked through
# with its own controls.
#
#   scripts/screenshots.sh [folder]      (default: build/screenshots; BUILD_DIR selects the build)
set -euo pipefail
cd "$(dirname "$0")/.."
wurzel=$PWD
ziel=$(realpath -m "${1:-build/screenshots}")
build=$(realpath -m "${BUILD_DIR:-build}")
scripts/install-deps.sh test
if [[ ! -x $build/bundle/orvel_dienst || ! -x $build/bin/orvel_datengenerator ]]; then
  BUILD_DIR=$build scripts/build.sh
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/run" && chmod 700 "$home/run"
export HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache \
  XDG_RUNTIME_DIR=$home/run PYTHONDONTWRITEBYTECODE=1
unset NO_AT_BRIDGE GTK_MODULES GDK_SCALE GDK_DPI_SCALE
"$build/bin/orvel_datengenerator" 400 >/dev/null

# theme (hell|dunkel), logical size, scale, which screens
lauf() {
  local thema=$1 groesse=$2 skala=$3 umfang=$4
  local ordner=$ziel/$thema-$groesse
  ((skala > 1)) && ordner+=-x$skala
  export XDG_CONFIG_HOME=$home/config-$thema
  mkdir -p "$XDG_CONFIG_HOME/gtk-3.0"
  if [[ $thema == dunkel ]]; then
    printf '[Settings]\ngtk-theme-name=Adwaita-dark\n' >"$XDG_CONFIG_HOME/gtk-3.0/settings.ini"
  else
    printf '[Settings]\ngtk-theme-name=Adwaita\n' >"$XDG_CONFIG_HOME/gtk-3.0/settings.ini"
  fi
  local w=${groesse%x*} h=${groesse#*x}
  echo "== $thema $groesse x$skala"
  GDK_SCALE=$skala timeout -k 5 300 xvfb-run -a -s "-screen 0 $((w * skala))x$((h * skala))x24" \
    dbus-run-session -- /usr/bin/python3 "$wurzel/scripts/bildschirmfotos.py" \
    "$build/bundle" "$ordner" "$groesse" "$skala" "$umfang"
}

for thema in hell dunkel; do
  for groesse in 1280x720 1024x600; do
    lauf "$thema" "$groesse" 1 alle
  done
done
lauf hell 1280x720 2 auswahl
echo "Bildschirmfotos in $ziel"
