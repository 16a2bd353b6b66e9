#!/usr/bin/env bash
# Builds the .deb, checks it with lintian, installs it with apt, starts the installed program
# under Xvfb, checks that its window appears, and removes the package again. Installing needs
# root (without it only lintian runs), and it refuses to touch an orvel-dienst that was
# installed before it ran.
# Usage: packaging/test-deb.sh   (build directory: $BUILD_DIR, default build-deb)
#        ORVEL_DEB_OHNE_BAU=1 BUILD_DIR=build packaging/test-deb.sh   packs a build that exists
#        already (the test command does so after its own build)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test
build_dir=${BUILD_DIR:-build-deb}
if [[ ${ORVEL_DEB_OHNE_BAU:-0} == 1 ]]; then
  [[ -f $build_dir/CPackConfig.cmake ]] || { echo "no build in $build_dir to pack" >&2; exit 1; }
else
  # -O2 as Debian builds its packages; GCC 12 reports false -Wrestrict faults at -O3.
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DORVEL_TESTS=OFF >/dev/null
  cmake --build "$build_dir" -j"$(nproc)"
fi
rm -f "$build_dir"/orvel-dienst_*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
deb=$(realpath "$build_dir"/orvel-dienst_*.deb)
echo "Package: $deb"
dpkg-deb -f "$deb" Depends

# Debian's own checks: an error or a warning fails; the informational tags are printed (-I) so
# that each stays a decision (the README lists them with the reason).
lintian -I --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges' >&2) ||
  { echo "FAILED: lintian reports errors or warnings" >&2; exit 1; }

if [[ $(id -u) -ne 0 ]]; then
  echo "SKIPPED: installing the package system-wide needs root; lintian passed."
  exit 0
fi
if dpkg-query -W -f='${Status}' orvel-dienst 2>/dev/null | grep -q 'install ok installed'; then
  echo "orvel-dienst is already installed; this test would remove it, so it does not run." >&2
  exit 1
fi

home=$(mktemp -d)
installed=0
apt_q() { DEBIAN_FRONTEND=noninteractive apt-get -y -qq "$@" >/dev/null; }
ist_installiert() { [[ $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) == 'install ok installed' ]]; }
de_im_archiv() { grep -qix 'de_DE.utf8' <<<"$(localedef --list-archive)"; }

# The package has to bring German itself: before it is installed, this machine gets no
# de_DE.UTF-8 (out of the locale archive, and locales-all away); afterwards it gets back
# exactly the locales it had, whatever happens in between.
hatte_locales_all=0
hatte_de_archiv=0
ist_installiert locales-all && hatte_locales_all=1
de_im_archiv && hatte_de_archiv=1
locales_zurueck() {
  if ((hatte_locales_all)); then
    ist_installiert locales-all || apt_q install locales-all
  else
    ist_installiert locales-all && apt_q remove locales-all
  fi
  if ((hatte_de_archiv)) && ! de_im_archiv; then
    localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
  fi
}
cleanup() {
  if ((installed)); then
    apt_q remove orvel-dienst
  fi
  locales_zurueck
  rm -rf "$home"
}
trap cleanup EXIT

((hatte_locales_all)) && apt_q remove locales-all
((hatte_de_archiv)) && localedef --delete-from-archive de_DE.utf8
# (grep -q on a pipe would end "locale -a" early, and pipefail would count that as a failure)
if grep -qi '^de_DE' <<<"$(locale -a 2>/dev/null)"; then
  echo "FAILED: de_DE could not be taken away before the install: $(locale -a | tr '\n' ' ')" >&2
  exit 1
fi

# Marked before the install, so that a half-done install is cleaned up as well.
installed=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null

fail() { echo "FAILED: $*" >&2; exit 1; }
[[ $(command -v orvel_dienst) == /usr/bin/orvel_dienst ]] || fail "orvel_dienst is not /usr/bin/orvel_dienst"
for f in /usr/share/applications/com.example.orvel_dienst.desktop \
  /usr/share/metainfo/com.example.orvel_dienst.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/com.example.orvel_dienst.svg \
  /usr/share/icons/hicolor/256x256/apps/com.example.orvel_dienst.png \
  /usr/lib/orvel-dienst/lib/liborvel_app.so /usr/lib/orvel-dienst/lib/liborvel_export.so \
  /usr/lib/orvel-dienst/data/assets/orvel.sql \
  /usr/share/doc/orvel-dienst/copyright /usr/share/doc/orvel-dienst/changelog.gz \
  /usr/share/man/man1/orvel_dienst.1.gz /usr/share/man/de/man1/orvel_dienst.1.gz \
  /usr/share/help/de/orvel-dienst/index.page; do
  [[ -f $f ]] || fail "$f is not installed"
done
# The export module is opened only at the first export: the package must still bring its
# libraries, and the installed module must load with them and offer its entry.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libxlsxwriter libhpdf; do
  grep -q "$lib" <<<"$depends" || fail "Depends does not name $lib: $depends"
done
python3 -c 'import ctypes, sys; ctypes.CDLL(sys.argv[1]).orvel_export_modul' \
  /usr/lib/orvel-dienst/lib/liborvel_export.so || fail "the installed export module does not load"

# The window is shown only after the app library has drawn its first screen, so a window proves
# that the installed program found its library and data. The private HOME keeps the database
# it creates out of the real documents folder.
# shellcheck disable=SC2016  # the inner script expands its own variables
env -u XDG_DOCUMENTS_DIR HOME="$home" XDG_CONFIG_HOME="$home/.config" xvfb-run -a -s "-screen 0 1600x1000x24" bash -c '
  viewable() { xwininfo -name orvel_dienst 2>/dev/null | grep -q IsViewable; }
  orvel_dienst & pid=$!
  for _ in $(seq 1 150); do
    viewable && break
    sleep 0.2
  done
  shown=0
  viewable && shown=1
  xwininfo -root -tree | grep orvel_dienst || true
  kill $pid
  wait $pid 2>/dev/null || true
  ((shown)) || { echo "FAILED: the installed orvel_dienst showed no window" >&2; exit 1; }
'
[[ -f $home/Documents/orveldienste.db ]] || fail "the installed program created no database"

# German month names in the installed program, with only the locales the package brought.
grep -qi '^de_DE\.utf-\?8$' <<<"$(locale -a 2>/dev/null)" || fail "the package brought no de_DE.UTF-8"
kalender_home=$(mktemp -d)
mkdir -p "$kalender_home/run" && chmod 700 "$kalender_home/run"
if ! env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LC_TIME -u NO_AT_BRIDGE -u GTK_MODULES \
  -u XDG_DOCUMENTS_DIR LANG=C.UTF-8 GTK_A11Y=atk HOME="$kalender_home" \
  XDG_CONFIG_HOME="$kalender_home/.config" XDG_DATA_HOME="$kalender_home/.local/share" \
  XDG_RUNTIME_DIR="$kalender_home/run" timeout -k 5 120 xvfb-run -a -s "-screen 0 1280x720x24" \
  dbus-run-session -- /usr/bin/python3 packaging/deutscher_kalender.py; then
  rm -rf "$kalender_home"
  fail "the installed program shows no German month names"
fi
rm -rf "$kalender_home"

apt_q remove orvel-dienst
installed=0
[[ ! -e /usr/bin/orvel_dienst && ! -e /usr/lib/orvel-dienst ]] || fail "files left after removal"
echo "PASSED: the .deb installs, starts and removes cleanly"
