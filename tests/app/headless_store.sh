#!/usr/bin/env bash
# The binary's store end to end: a damaged file is set aside and a fresh store keeps what
# is written; a data folder that refuses writes answers writes with errors but still reads
# and opens its builds; on a full disk every acknowledged write survives the restart; a
# second game on the same folder saves nothing and is told; a FIFO in the store's place is
# set aside; what the game makes is private.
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
# 5. Two games on one data folder, each saving 200 times: the first holds the folder, the
# second is told and saves nothing; no acknowledged save is lost.
d="$dir/two"; mkdir -p "$d"
saves="$(printf 'frames 1\ncall GameManager.CreateBricks 8\nframes 2\n'; for i in $(seq 1 200); do echo 'call GameManager.SaveScene'; done; echo log)"
(sleep 1; echo "$saves") | run_in MainScene "$d" >"$dir/first.out" 2>"$dir/first.err" &
first=$!
sleep 0.3
echo "$saves" | run_in MainScene "$d" >"$dir/second.out" 2>"$dir/second.err"
wait "$first"
grep -q 'another game is using' "$dir/second.err" || { echo "two: the second was not told"; exit 1; }
if grep -q 'Save scene error' "$dir/first.out"; then echo "two: the first could not save"; exit 1; fi
grep -q 'Save scene error' "$dir/second.out" || { echo "two: the second saved"; exit 1; }
expect "two: counter" '{"value":200}' "$(echo 'setting get BuildNo int' | run "$d")"
listed="$(echo 'setting get SavedScenes text' | run "$d" | grep -o 'Build [0-9]*' | sort -u | wc -l)"
expect "two: listed" 200 "$listed"
passed=$((passed + 1))

# 6. A FIFO named settings.db is set aside unopened (opening it would wait forever).
d="$dir/fifo"; mkdir -p "$d"; mkfifo "$d/settings.db"
out="$(printf 'setting set BuildNo int 2\nlog\n' | timeout 20 "$bin" --headless --scene Demo --data-dir "$d")" ||
  { echo "fifo: no start: $out"; exit 1; }
grep -q 'a FIFO is in the way' <<<"$out" || { echo "fifo: $out"; exit 1; }
[ -p "$d"/settings.db.damaged-* ] || { echo "fifo: not set aside"; exit 1; }
expect "fifo: kept" '{"value":2}' "$(echo 'setting get BuildNo int' | run "$d")"
passed=$((passed + 1))

# 7. A data folder the game makes is private, and so are the files in it.
d="$dir/new/data"
echo 'setting set BuildNo int 1' | run "$d" >/dev/null
expect "private: folder" 700 "$(stat -c %a "$d")"
for f in "$d"/*; do expect "private: $f" 600 "$(stat -c %a "$f")"; done
passed=$((passed + 1))
echo "$passed passed, 0 failed, $skipped skipped"
