#!/usr/bin/env bash
# A build made with the keyboard alone, through the real window: real key presses (xdotool)
# reach the game between the frames its script runs, and the scene answers what they did.
# Each key goes in while the game waits for its next command, and the frames after it run
# before the next key, so every press lands in a frame of its own.
set -euo pipefail
bin="$1"
[ -n "${DISPLAY:-}" ] || { echo "no display (scripts/test runs this under Xvfb)"; exit 0; }
command -v xdotool > /dev/null || { echo "FAIL: xdotool is missing (scripts/setup installs it)"; exit 1; }
dir="$(mktemp -d)"
pid=""
cleanup() {
  exec 3>&- 2> /dev/null || true
  [ -n "$pid" ] && kill "$pid" 2> /dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; cat "$dir/out" 2> /dev/null | cut -c1-400; exit 1; }

mkfifo "$dir/commands"
"$bin" --scene MainScene --data-dir "$dir/data" --script "$dir/commands" > "$dir/out" 2> "$dir/err" &
pid=$!
exec 3> "$dir/commands"
answers=0
# Sends one command and waits for its answer.
command_() {
  echo "$1" >&3
  answers=$((answers + 1))
  for _ in $(seq 1 600); do
    [ "$(wc -l < "$dir/out")" -ge "$answers" ] && return 0
    sleep 0.05
  done
  fail "no answer to: $1"
}
command_ "frames 5"
window="$(xdotool search --sync --onlyvisible --pid "$pid" | head -1)"
press() {
  xdotool key --window "$window" "$1"  # to this window, whichever has the focus
  command_ "frames ${2:-4}"
}
press 1 20        # kind 1, the last spawned before any spawn
press w
press w
press d
press space 90    # a copy stacked on top, given time to land
press e 80        # a quarter turn, 0.8 s
press ctrl+z 10   # undoes the turn
press ctrl+z 10   # undoes the copy
press F1
command_ "tagged selected"
command_ "find PanelHelp"
command_ "call UndoHistory.Redo"
command_ "frames 2"
command_ "tagged selected"
exec 3>&-
wait "$pid" || fail "the game ended with an error"
pid=""

selected="$(sed -n "$((answers - 4))p" "$dir/out")"
help="$(sed -n "$((answers - 3))p" "$dir/out")"
redone="$(sed -n "${answers}p" "$dir/out")"
# Two steps forward and one right from kind 1's spawn point (-0.2, 0, -12.81693).
echo "$selected" | grep -q '"name":"Round Brick 1x3(Clone)","tag":"selected"' ||
  fail "the spawned brick is not the selection again after undoing the copy: $selected"
echo "$selected" | grep -q '"position":\[0.444,[^,]*,-11.52893\]' || fail "stepped wrong: $selected"
echo "$selected" | grep -q '"euler":\[0,0,0\]' || fail "the turn was not undone: $selected"
echo "$help" | grep -q '"name":"PanelHelp","tag":"Untagged","active":true' || fail "F1 showed no help"
echo "$redone" | grep -q '"name":"Round Brick 1x3-0","tag":"selected"' || fail "redo brought no copy back"
echo "built with the keyboard alone"
