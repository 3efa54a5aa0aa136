#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that it is a desktop citizen: the
# binary, a valid desktop entry, valid AppStream metainfo, and the icons at their sizes.
set -euo pipefail
cmake="$1" build="$2" id="$3"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "FAIL: $*"; exit 1; }
[ -x "$prefix/bin/tessellon" ] || [ -x "$prefix/games/tessellon" ] || fail "no binary"
desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
[ -f "$desktop" ] || fail "no desktop entry"
[ -f "$metainfo" ] || fail "no metainfo"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry names another icon"
grep -qx "Exec=tessellon" "$desktop" || fail "the desktop entry starts something else"
for size in 256 64 48; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$png" ] || fail "no ${size}px icon"
  # PNG signature, then the IHDR width and height as big-endian words.
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$png is no PNG"
  dims="$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')"
  [ "$dims" = "0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))" ] ||
    fail "$png is not ${size}x${size} ($dims)"
done
# The validators come with scripts/setup; without them only the files are checked.
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" >/dev/null || fail "appstreamcli validate"
fi
grep -q '<screenshot type="default">' "$metainfo" || fail "the metainfo shows no screenshot"
echo "installed files are in order"
