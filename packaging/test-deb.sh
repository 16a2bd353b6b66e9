#!/usr/bin/env bash
# Builds the .deb, installs it with apt, starts the installed program under Xvfb, checks that its
# window appears, and removes the package again. It installs into the system, so it needs root,
# and it refuses to touch an orvel-dienst that was installed before it ran.
# Usage: packaging/test-deb.sh   (build directory: $BUILD_DIR, default build-deb)
#        ORVEL_DEB_OHNE_BAU=1 BUILD_DIR=build packaging/test-deb.sh   packs a build that exists
#        already (the test command does so after its own build)
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $(id -u) -ne 0 ]]; then
  echo "SKIPPED: packaging/test-deb.sh installs a package system-wide and must run as root."
  exit 0
fi
if dpkg-query -W -f='${Status}' orvel-dienst 2>/dev/null | grep -q 'install ok installed'; then
  echo "orvel-dienst is already installed; this test would remove it, so it does not run." >&2
  exit 1
fi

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

home=$(mktemp -d)
installed=0
cleanup() {
  if ((installed)); then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq orvel-dienst >/dev/null
  fi
  rm -rf "$home"
}
trap cleanup EXIT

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
  /usr/lib/orvel-dienst/data/assets/orvel.sql; do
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

DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq orvel-dienst >/dev/null
installed=0
[[ ! -e /usr/bin/orvel_dienst && ! -e /usr/lib/orvel-dienst ]] || fail "files left after removal"
echo "PASSED: the .deb installs, starts and removes cleanly"
