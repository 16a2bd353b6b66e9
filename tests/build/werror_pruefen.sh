#!/usr/bin/env bash
# Warnings are errors only where the project's own test command asks for it: a plain
# configure leaves them warnings (a newer compiler's new warning must not stop someone's
# build), every build of scripts/test.sh turns them into errors, the Debian package does not.
set -euo pipefail
quelle=$1
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
cmake -S "$quelle" -B "$arbeit" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVEL_TESTS=OFF \
  -DORVEL_UI=OFF -DORVEL_BENCH=OFF >/dev/null
grep -qx 'ORVEL_WERROR:BOOL=OFF' "$arbeit/CMakeCache.txt" || {
  echo "ORVEL_WERROR ist ohne Angabe nicht OFF" >&2
  exit 1
}
if grep -q -- '-Werror' "$arbeit/build.ninja"; then
  echo "ein einfacher Build übersetzt mit -Werror" >&2
  exit 1
fi
aufrufe=$(grep -E '(^|[[:space:]])scripts/build\.sh' "$quelle/scripts/test.sh")
[[ -n $aufrufe ]] || { echo "scripts/test.sh ruft scripts/build.sh nicht auf" >&2; exit 1; }
# A call may continue on the next line.
ohne=$(grep -A2 -E '(^|[[:space:]])scripts/build\.sh' "$quelle/scripts/test.sh" |
  awk '/scripts\/build\.sh/ { if (zeile != "" && zeile !~ /-DORVEL_WERROR=ON/) print zeile; zeile = $0; weiter = /\\$/; next }
       weiter { zeile = zeile " " $0; weiter = /\\$/; next }
       END { if (zeile != "" && zeile !~ /-DORVEL_WERROR=ON/) print zeile }')
if [[ -n $ohne ]]; then
  echo "Aufruf ohne -DORVEL_WERROR=ON in scripts/test.sh: $ohne" >&2
  exit 1
fi
grep -q -- '-DORVEL_WERROR=OFF' "$quelle/debian/rules" || {
  echo "debian/rules baut nicht ausdrücklich ohne -Werror" >&2
  exit 1
}
echo ok
