#!/usr/bin/env bash
# The binary's store end to end: a damaged file is set aside and a fresh store keeps what
# is written; a data folder that refuses writes answers writes with errors but still reads
# and opens its builds; on a full disk every acknowledged write survives the restart.
set -euo pipefail
bin="$1"
dir="$(mktemp -d)"
locked=""
mnt=""
# Root ignores permission bits: a folder is locked with the immutable flag instead.
lock() { if [ "$(id -u)" -eq 0 ]; then chattr +i "$1" 2>/dev/null; else chmod a-w "$1"; fi; }
unlock() { if [ "$(id -u)" -eq 0 ]; then chattr -i "$1"; else chmod u+w "$1"; fi; }
cleanup() {
  [ -n "$locked" ] && unlock "$locked"
  [ -n "$mnt" ] && umount "$mnt" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
run() { "$bin" --headless --scene Demo --data-dir "$1"; }
run_in() { "$bin" --headless --scene "$1" --data-dir "$2"; }
expect() { [ "$2" = "$3" ] || { echo "$1: expected $2, got $3"; exit 1; }; }
passed=0 skipped=0

# 1. Garbage in place of the store.
d="$dir/damaged"; mkdir -p "$d"; head -c 5000 /dev/zero | tr '\0' 'Z' > "$d/settings.db"
out="$(printf 'log\nsetting set BuildNo int 4\n' | run "$d")"
grep -q 'moved to '"$d"'/settings.db.damaged-' <<<"$out" || { echo "no set-aside line: $out"; exit 1; }
expect "damaged: write" '{"ok":true}' "$(tail -n1 <<<"$out")"
expect "damaged: kept" '{"value":4}' "$(echo 'setting get BuildNo int' | run "$d")"
expect "damaged: file kept" 5000 "$(stat -c %s "$d"/settings.db.damaged-*)"
passed=$((passed + 1))

# 2. A data folder that refuses writes.
d="$dir/readonly"; mkdir -p "$d"
echo 'setting set "Build 1" text kept' | run "$d" >/dev/null
if lock "$d"; then
  locked="$d"
  out="$(printf 'setting set "Build 1" text lost\nsetting get "Build 1" text\n' | run "$d")"
  grep -q '^{"error":"the store refused' <<<"$(head -n1 <<<"$out")" || { echo "read-only: $out"; exit 1; }
  expect "read-only: value" '{"value":"kept"}' "$(tail -n1 <<<"$out")"
  unlock "$d"
  locked=""
  passed=$((passed + 1))
else
  skipped=$((skipped + 1))
fi

# 3. A full disk: a 512 KiB tmpfs (needs mount rights; skipped without them).
d="$dir/full"; mkdir -p "$d"
if mount -t tmpfs -o size=512k tmpfs "$d" 2>/dev/null; then
  mnt="$d"
  text="$(head -c 30000 /dev/zero | tr '\0' 'x')"
  script=""
  for i in $(seq 1 60); do script+="setting set \"Build $i\" text $text"$'\n'; done
  answers="$(printf "%s" "$script" | run "$d" 2>/dev/null)"
  okays="$(grep -c '{"ok":true}' <<<"$answers" || true)"
  [ "$okays" -gt 0 ] && [ "$okays" -lt 60 ] || { echo "full: $okays of 60 acknowledged"; exit 1; }
  reads=""
  for i in $(seq 1 60); do reads+="setting get \"Build $i\" text"$'\n'; done
  values="$(printf '%s' "$reads" | run "$d")"
  for i in $(seq 1 60); do
    answer="$(sed -n "${i}p" <<<"$answers")"; value="$(sed -n "${i}p" <<<"$values")"
    if [ "$answer" = '{"ok":true}' ]; then
      expect "full: Build $i" "{\"value\":\"$text\"}" "$value"
    else
      expect "full: Build $i refused" '{"value":""}' "$value"
    fi
  done
  passed=$((passed + 1))
else
  skipped=$((skipped + 1))
fi
# 4. A read-only store opens every build it holds, from --open-build and from the list.
d="$dir/readonly-builds"; mkdir -p "$d"
printf 'call GameManager.CreateBricks 3\nframes 5\ncall GameManager.SaveScene\n' |
  "$bin" --headless --scene MainScene --data-dir "$d" >/dev/null
if lock "$d"; then
  locked="$d"
  brick='"name":"Round Brick 3x1(Clone)"'
  out="$(printf 'frames 2\ntagged Untagged\n' |
    "$bin" --headless --open-build "Build 1" --data-dir "$d" 2>/dev/null)" ||
    { echo "read-only --open-build failed: $out"; exit 1; }
  grep -q "$brick" <<<"$out" || { echo "read-only --open-build: no brick: $out"; exit 1; }
  out="$(printf 'press btnSaveMenu\npress ButtonSceneLoad\nframes 3\ntagged Untagged\nlog\n' |
    run_in MainScene "$d" 2>/dev/null)"
  grep -q "$brick" <<<"$out" || { echo "read-only list open: no brick: $out"; exit 1; }
  if grep -q 'Load scene error' <<<"$out"; then echo "read-only list open: $out"; exit 1; fi
  unlock "$d"
  locked=""
  passed=$((passed + 1))
else
  skipped=$((skipped + 1))
fi
echo "$passed passed, 0 failed, $skipped skipped"
