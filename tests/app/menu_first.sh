#!/usr/bin/env bash
# The binary as a new user meets it: the menu first, with the consent panel; agreed once, the
# panel stays away at the next launch, and Play leads to the build scene.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# Line N of a text; no pipe, so a reader that stops early cannot fail the writer (pipefail).
line() { sed -n "$2p" <<<"$1"; }
first="$(printf 'scene\nframes 1\nfind panelPolicy\npress btnAgree\nframes 1\n' |
  "$bin" --headless --data-dir "$dir")"
[ "$(line "$first" 1)" = '{"scene":"LoginScene"}' ] || fail "does not open on the menu: $first"
[[ "$(line "$first" 3)" == *'"name":"panelPolicy"'* ]] || fail "no consent panel at first launch"
second="$(printf 'frames 1\nfind panelPolicy\nsetting get Age int\npress btnStart\nadvance 1.1\nscene\n' |
  "$bin" --headless --data-dir "$dir")"
[ "$(line "$second" 2)" = '{"objects":[]}' ] || fail "consent asked again: $second"
[ "$(line "$second" 3)" = '{"value":18}' ] || fail "age not stored: $second"
[ "$(tail -n 1 <<<"$second")" = '{"scene":"MainScene"}' ] || fail "Play did not reach the build scene"
echo "menu flow in order"
