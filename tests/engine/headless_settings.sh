#!/usr/bin/env bash
# Writes a setting in one headless run and reads it back in the next.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
echo 'setting set "Build 1" text "kept across runs"' | "$bin" --headless --data-dir "$dir" >/dev/null
out="$(echo 'setting get "Build 1" text' | "$bin" --headless --data-dir "$dir")"
[ "$out" = '{"value":"kept across runs"}' ] || { echo "got: $out"; exit 1; }
"$bin" --help | grep -q -- '--headless'
echo "1 passed, 0 failed"
