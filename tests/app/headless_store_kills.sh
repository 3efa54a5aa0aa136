#!/usr/bin/env bash
# Kills the headless game with SIGKILL at random moments while it writes settings, again and
# again. After each kill the store opens as it is (nothing set aside) and every write the
# game acknowledged before it died is there with its value.
set -euo pipefail
bin="$1"
kills="${2:-12}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
RANDOM=7  # reproducible kill times
counts=()
text="$(head -c 8000 /dev/zero | tr '\0' 'k')"
for run in $(seq 1 "$kills"); do
  script="$dir/script.txt"
  : >"$script"
  for i in $(seq 1 1500); do echo "setting set \"K$run-$i\" text \"$i$text\"" >>"$script"; done
  "$bin" --headless --scene Demo --data-dir "$dir/data" --script "$script" >"$dir/answers" 2>/dev/null &
  pid=$!
  sleep "0.$((RANDOM % 5))$((RANDOM % 10))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  acked="$(grep -c '^{"ok":true}$' "$dir/answers" || true)"
  counts+=("$acked")
  if [ "$acked" -gt 0 ]; then
    check="$dir/check.txt"
    : >"$check"
    for i in $(seq 1 "$acked"); do echo "setting get \"K$run-$i\" text" >>"$check"; done
    got="$("$bin" --headless --scene Demo --data-dir "$dir/data" --script "$check" 2>/dev/null)"
    i=0
    while IFS= read -r line; do
      i=$((i + 1))
      [ "$line" = "{\"value\":\"$i$text\"}" ] || { echo "run $run: acknowledged K$run-$i lost"; exit 1; }
    done <<<"$got"
    [ "$i" -eq "$acked" ] || { echo "run $run: $i answers for $acked writes"; exit 1; }
  fi
  if ls "$dir/data" | grep -q damaged; then echo "run $run: the store was set aside"; exit 1; fi
done
echo "$kills kills (acknowledged writes per run: ${counts[*]}), 0 acknowledged writes lost"
