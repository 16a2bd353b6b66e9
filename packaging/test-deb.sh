#!/usr/bin/env bash
# Builds the Debian packages with dpkg-buildpackage from a copy of the source tree, checks them
# with lintian, checks the hardening, stripping and debug symbols of the three binaries, then
# (as root) installs the package with apt, runs its autopkgtest (the program starts under Xvfb),
# reads the German calendar of the installed program, and removes the package again. Without
# root only the build and the checks of the files run. It refuses to touch an orvel-dienst that
# was installed before it ran.
# Usage: packaging/test-deb.sh
#        ORVEL_DEB_ORDNER=dir packaging/test-deb.sh   builds in dir and keeps the packages there;
#        with ORVEL_DEB_NUR_PRUEFEN=1 as well it checks the packages already built in dir.
set -euo pipefail
cd "$(dirname "$0")/.."
quelle=$PWD

scripts/install-deps.sh test
fail() { echo "FAILED: $*" >&2; exit 1; }

version=$(dpkg-parsechangelog -S Version)
arch=$(dpkg --print-architecture)
if [[ -n ${ORVEL_DEB_ORDNER:-} ]]; then
  mkdir -p "$ORVEL_DEB_ORDNER"
  arbeit=$(realpath "$ORVEL_DEB_ORDNER")
  aufraeumen_arbeit() { :; }
else
  arbeit=$(mktemp -d)
  aufraeumen_arbeit() { rm -rf "$arbeit"; }
fi
trap aufraeumen_arbeit EXIT
baum=$arbeit/orvel-dienst-$version
changes=$arbeit/orvel-dienst_${version}_${arch}.changes
deb=$arbeit/orvel-dienst_${version}_${arch}.deb
dbgsym=$arbeit/orvel-dienst-dbgsym_${version}_${arch}.deb

if [[ ${ORVEL_DEB_NUR_PRUEFEN:-0} != 1 ]]; then
  # dpkg-buildpackage writes the packages beside the tree it builds: a copy in a folder of our
  # own keeps them out of the clone's parent, which may be read-only or shared. The copy holds
  # what git tracks or would track (no build folders), as the files are now.
  rm -rf "$baum" "$arbeit"/orvel-dienst*_"$version"_*
  mkdir -p "$baum"
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' f; do
      [[ -e $f || -L $f ]] && printf '%s\0' "$f"
    done | tar --null -T - -cf - | tar -C "$baum" -xf -
  else
    tar --exclude='./build*' -cf - . | tar -C "$baum" -xf -
  fi
  # The package's compile lines differ from the test build's, so only earlier package builds
  # can hit the cache; paths below the changing build folder are made relative for that.
  if command -v ccache >/dev/null; then
    export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR=$arbeit
  fi
  start=$SECONDS
  if ! (cd "$baum" && dpkg-buildpackage -us -uc -b -j"$(nproc)" --post-clean) >"$arbeit/bau.log" 2>&1; then
    tail -n 60 "$arbeit/bau.log" >&2
    fail "dpkg-buildpackage (whole log: $arbeit/bau.log)"
  fi
  echo "dpkg-buildpackage: $((SECONDS - start)) s"
fi
for f in "$changes" "$deb" "$dbgsym"; do
  [[ -f $f ]] || fail "dpkg-buildpackage made no $(basename "$f")"
done
echo "Package: $deb"
dpkg-deb -f "$deb" Depends

# Debian's own checks: an error or a warning fails; the informational tags are printed (-I) so
# that each stays a decision: the README names every one that is not overridden in debian/.
lintian_log=$arbeit/lintian.log
lintian -I --fail-on error,warning "$changes" 2> >(grep -v 'running with root privileges' >&2) |
  tee "$lintian_log" || fail "lintian reports errors or warnings"
if grep -E ' (hardening-[a-z-]+|binary-has-unneeded-section) ' "$lintian_log"; then
  fail "lintian finds binaries that are not hardened or not stripped"
fi
abschnitt=$(awk '/^## Install and .deb/{a=1; next} /^## /{a=0} a' README.md)
while read -r tag; do
  grep -qE "\`${tag}[\` ]" <<<"$abschnitt" || fail "lintian's $tag is explained neither in README.md nor in debian/"
done < <(awk '/^[IP]: /{print $3}' "$lintian_log" | sort -u)

# The program and both private libraries: every hardening feature of dpkg-buildflags, stripped,
# and their debug information in the -dbgsym package under their build ids.
inhalt=$arbeit/inhalt
dbg_inhalt=$arbeit/dbg-inhalt
rm -rf "$inhalt" "$dbg_inhalt"
dpkg-deb -x "$deb" "$inhalt"
dpkg-deb -x "$dbgsym" "$dbg_inhalt"
for bin in usr/lib/orvel-dienst/orvel_dienst usr/lib/orvel-dienst/lib/liborvel_app.so \
  usr/lib/orvel-dienst/lib/liborvel_export.so usr/lib/orvel-dienst/lib/liborvel_kalender.so \
  usr/lib/orvel-dienst/lib/liborvel_deutsch.so; do
  datei=$inhalt/$bin
  [[ -f $datei ]] || fail "$bin is not in the package"
  echo "== $bin"
  bericht=$(hardening-check "$datei" || true)
  sed 1d <<<"$bericht"
  # (Debian 12's dpkg-buildflags adds no stack clash or control flow protection: not asked here.)
  for zeile in 'Stack protected: yes' 'Read-only relocations: yes' 'Immediate binding: yes'; do
    grep -qF "$zeile" <<<"$bericht" || fail "$bin: hardening-check does not say \"$zeile\""
  done
  # A library whose only fortifiable calls are the string copies of libstdc++ (memcpy and
  # memmove of a length known at run time alone) has nothing _FORTIFY_SOURCE could check, and
  # hardening-check reports "no" for it; any other unprotected call still fails.
  nur_kopien=0
  if ! grep -qF 'Fortify Source functions: yes' <<<"$bericht"; then
    # (hardening-check fails for the very line asked about here: its status says nothing new.)
    ungeschuetzt=$({ hardening-check -v "$datei" 2>/dev/null || true; } |
      awk '/unprotected:/{print $2}' | sort -u | tr '\n' ' ')
    [[ -n $ungeschuetzt && -z $(tr ' ' '\n' <<<"$ungeschuetzt" | grep -vxE 'memcpy|memmove|') ]] ||
      fail "$bin: hardening-check does not say \"Fortify Source functions: yes\" ($ungeschuetzt)"
    echo " (unprotected only: $ungeschuetzt— string copies of run-time length)"
    nur_kopien=1
  fi
  dynamisch=$(readelf -dW "$datei")
  grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*\bNOW\b' <<<"$dynamisch" ||
    fail "$bin is not linked with -z now (no BIND_NOW)"
  # _FORTIFY_SOURCE turns checked calls into the C library's __*_chk functions.
  # (A library with string copies alone has no call that could become one: see above.)
  ((nur_kopien)) || grep -Eq ' __[a-z_]+_chk(@|$)' <<<"$(readelf --dyn-syms -W "$datei")" ||
    fail "$bin calls no __*_chk function: built without _FORTIFY_SOURCE"
  abschnitte=$(readelf -SW "$datei")
  if grep -Eq ' \.(comment|symtab|debug_[a-z]+) ' <<<"$abschnitte"; then
    fail "$bin is not stripped: $(grep -Eo ' \.(comment|symtab|debug_[a-z]+) ' <<<"$abschnitte" | tr -d '\n')"
  fi
  id=$(readelf -n "$datei" | sed -n 's/.*Build ID: *\([0-9a-f]*\).*/\1/p')
  [[ -n $id ]] || fail "$bin has no build id"
  debug=$dbg_inhalt/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
  [[ -f $debug ]] || fail "the -dbgsym package has no debug information for $bin ($id)"
  grep -q ' \.debug_info ' <<<"$(readelf -SW "$debug")" || fail "$debug holds no .debug_info"
done

if [[ $(id -u) -ne 0 ]]; then
  echo "SKIPPED: installing the package system-wide needs root; the package checks passed."
  exit 0
fi
if dpkg-query -W -f='${Status}' orvel-dienst 2>/dev/null | grep -q 'install ok installed'; then
  fail "orvel-dienst is already installed; this test would remove it, so it does not run."
fi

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
  aufraeumen_arbeit
}
trap cleanup EXIT

((hatte_locales_all)) && apt_q remove locales-all
((hatte_de_archiv)) && localedef --delete-from-archive de_DE.utf8
# (grep -q on a pipe would end "locale -a" early, and pipefail would count that as a failure)
if grep -qi '^de_DE' <<<"$(locale -a 2>/dev/null)"; then
  fail "de_DE could not be taken away before the install: $(locale -a | tr '\n' ' ')"
fi

# Marked before the install, so that a half-done install is cleaned up as well.
installed=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null

[[ $(command -v orvel_dienst) == /usr/bin/orvel_dienst ]] || fail "orvel_dienst is not /usr/bin/orvel_dienst"
for f in /usr/share/applications/com.example.orvel_dienst.desktop \
  /usr/share/metainfo/com.example.orvel_dienst.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/com.example.orvel_dienst.svg \
  /usr/share/icons/hicolor/256x256/apps/com.example.orvel_dienst.png \
  /usr/lib/orvel-dienst/lib/liborvel_app.so /usr/lib/orvel-dienst/lib/liborvel_export.so \
  /usr/lib/orvel-dienst/lib/liborvel_kalender.so /usr/lib/orvel-dienst/lib/liborvel_deutsch.so \
  /usr/lib/orvel-dienst/data/assets/orvel.sql \
  /usr/share/doc/orvel-dienst/copyright /usr/share/doc/orvel-dienst/changelog.gz \
  /usr/share/man/man1/orvel_dienst.1.gz /usr/share/man/de/man1/orvel_dienst.1.gz \
  /usr/share/help/de/orvel-dienst/index.page; do
  [[ -f $f ]] || fail "$f is not installed"
done
# The export and calendar modules are opened only at the first export and calendar: the package
# must still bring their libraries, and the installed modules must load with them and offer
# their entries.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libxlsxwriter libhpdf libical libsoup-3; do
  grep -q "$lib" <<<"$depends" || fail "Depends does not name $lib: $depends"
done
python3 -c 'import ctypes, sys; ctypes.CDLL(sys.argv[1]).orvel_export_modul' \
  /usr/lib/orvel-dienst/lib/liborvel_export.so || fail "the installed export module does not load"
python3 -c 'import ctypes, sys; ctypes.CDLL(sys.argv[1]).orvel_kalender_modul' \
  /usr/lib/orvel-dienst/lib/liborvel_kalender.so || fail "the installed calendar module does not load"
python3 -c 'import ctypes, sys; ctypes.CDLL(sys.argv[1]).orvel_deutsch_modul' \
  /usr/lib/orvel-dienst/lib/liborvel_deutsch.so || fail "the installed German module does not load"

# The package's own test of the installed program (debian/tests), through autopkgtest on this
# machine where it is installed, else the same script directly.
if command -v autopkgtest >/dev/null; then
  autopkgtest --no-built-binaries "$deb" "$baum/" -- null || fail "autopkgtest"
else
  "$baum/debian/tests/programmstart" || fail "debian/tests/programmstart"
fi

# German month names in the installed program, with only the locales the package brought.
grep -qi '^de_DE\.utf-\?8$' <<<"$(locale -a 2>/dev/null)" || fail "the package brought no de_DE.UTF-8"
kalender_home=$(mktemp -d)
mkdir -p "$kalender_home/run" && chmod 700 "$kalender_home/run"
if ! env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LC_TIME -u NO_AT_BRIDGE -u GTK_MODULES \
  -u XDG_DOCUMENTS_DIR LANG=C.UTF-8 GTK_A11Y=atk HOME="$kalender_home" \
  XDG_CONFIG_HOME="$kalender_home/.config" XDG_DATA_HOME="$kalender_home/.local/share" \
  XDG_RUNTIME_DIR="$kalender_home/run" timeout -k 5 120 xvfb-run -a -s "-screen 0 1280x720x24" \
  dbus-run-session -- /usr/bin/python3 "$quelle/packaging/deutscher_kalender.py"; then
  rm -rf "$kalender_home"
  fail "the installed program shows no German month names"
fi
rm -rf "$kalender_home"

apt_q remove orvel-dienst
installed=0
[[ ! -e /usr/bin/orvel_dienst && ! -e /usr/lib/orvel-dienst ]] || fail "files left after removal"
echo "PASSED: the packages build hardened and stripped, install, start and remove cleanly"
