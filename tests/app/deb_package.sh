#!/usr/bin/env bash
# Builds the Debian package as the README says (its own build folder, binary in /usr/games)
# and checks it as a distribution would: it depends on the libraries it links, and lintian
# finds nothing to warn about. Without dpkg-shlibdeps or lintian it cannot run: skipped
# (77), or failed under CI=true, where scripts/setup must have installed them.
set -euo pipefail
source="$1" cmake="$2"
fail() { echo "FAIL: $*"; exit 1; }
for tool in dpkg-shlibdeps lintian cpack; do
  if ! command -v "$tool" >/dev/null; then
    [ "${CI:-}" = "true" ] && fail "$tool is missing (scripts/setup installs it)"
    echo "SKIP: no $tool"; exit 77
  fi
done
build="$source/build/deb-check"
"$cmake" -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTESSELLON_TESTS=OFF \
  -DTESSELLON_INSTALL_BINDIR=games >/dev/null
"$cmake" --build "$build" -j"${TESSELLON_JOBS:-$(nproc)}" >/dev/null
rm -f "$build"/tessellon_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls "$build"/tessellon_*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libc6 libsdl2 libbullet libsqlite3 libepoxy fonts-dejavu-core; do
  grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib: $depends"
done
status=0
report="$(lintian --fail-on error,warning "$deb" 2>&1)" || status=$?
[ "$status" -eq 0 ] && ! grep -qE '^[EW]:' <<<"$report" || fail "lintian: $report"
echo "the package depends on its libraries and lintian is content"
