#!/usr/bin/env bash
# The binary as a new user meets it: the menu first, with the consent panel; agreed once, the
# panel stays away at the next launch, and Play leads to the build scene.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
first="$(printf 'scene\nframes 1\nfind panelPolicy\npress btnAgree\nframes 1\n' |
  "$bin" --headless --data-dir "$dir")"
echo "$first" | head -1 | grep -qx '{"scene":"LoginScene"}' || fail "does not open on the menu: $first"
echo "$first" | sed -n 3p | grep -q '"name":"panelPolicy"' || fail "no consent panel at first launch"
second="$(printf 'frames 1\nfind panelPolicy\nsetting get Age int\npress btnStart\nadvance 1.1\nscene\n' |
  "$bin" --headless --data-dir "$dir")"
echo "$second" | sed -n 2p | grep -qx '{"objects":\[\]}' || fail "consent asked again: $second"
echo "$second" | sed -n 3p | grep -qx '{"value":18}' || fail "age not stored: $second"
echo "$second" | tail -1 | grep -qx '{"scene":"MainScene"}' || fail "Play did not reach the build scene"
echo "menu flow in order"
