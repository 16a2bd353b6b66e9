#!/usr/bin/env bash
# Installs the Debian packages that building, running or testing needs.
# Usage: scripts/install-deps.sh [build|test|bench]
# Idempotent: it asks dpkg first and calls apt-get only for what is missing.
set -euo pipefail

# What compiling needs: debian/control's Build-Depends are the same list (a unit test compares
# them, build-essential aside, which Debian assumes).
build_pkgs=(
  build-essential cmake ninja-build pkg-config
  libgtkmm-3.0-dev libsqlite3-dev libxlsxwriter-dev libhpdf-dev libicu-dev libfontconfig-dev
  libical-dev libsoup-3.0-dev
)
# What the program opens at run time from a build folder.
run_pkgs=(
  fonts-noto-color-emoji fonts-dejavu-core fonts-lobster fonts-comfortaa locales
)
test_pkgs=(
  ccache
  googletest libgtest-dev libgmock-dev
  xvfb xauth x11-utils xdotool imagemagick
  dbus at-spi2-core python3-pyatspi
  poppler-utils python3 python3-openpyxl libreoffice-calc-nogui
  desktop-file-utils appstream lintian yelp-tools
  debhelper dpkg-dev devscripts autopkgtest
  cups printer-driver-cups-pdf
  clang libclang-rt-14-dev
  khal
  syncthing rsync
)
bench_pkgs=(
  libbenchmark-dev python3-xlsxwriter xvfb xauth
)

wanted=("${build_pkgs[@]}" "${run_pkgs[@]}")
if [[ "${1:-build}" == "test" ]]; then
  wanted+=("${test_pkgs[@]}")
elif [[ "${1:-build}" == "bench" ]]; then
  wanted+=("${bench_pkgs[@]}")
fi

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# German month and day names in the toolkit's own widgets need the locale to exist.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi
