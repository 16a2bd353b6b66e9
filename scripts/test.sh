#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: unit tests, UI tests under Xvfb, the
# Debian package built, installed and started, then the unit tests and fuzz targets again in a
# clang build with ASan and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

# Warnings are errors here (and only in the project's own builds; a plain build warns).
scripts/build.sh -DORVEL_TESTS=ON -DORVEL_WERROR=ON
(cd build && ctest --output-on-failure -j"$(nproc)" -L unit)
# UI tests share one display and its keyboard focus: one at a time.
(cd build && xvfb-run -a -s "-screen 0 1600x1000x24" ctest --output-on-failure -L ui)
# The Debian packages built by dpkg-buildpackage (a second build, with Debian's flags), checked
# by lintian and for hardening, then installed with apt, started, removed (the last as root).
packaging/test-deb.sh

if [[ "${ORVEL_SKIP_SANITIZERS:-0}" != 1 ]]; then
  BUILD_DIR=build-san CC=clang CXX=clang++ scripts/build.sh \
    -DORVEL_WERROR=ON -DORVEL_TESTS=ON -DORVEL_UI=OFF -DORVEL_SANITIZE=ON -DORVEL_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug
  (cd build-san && ctest --output-on-failure -j"$(nproc)" -L 'unit|fuzz')
fi
