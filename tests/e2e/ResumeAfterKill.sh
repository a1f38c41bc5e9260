#!/usr/bin/env bash
# A run killed with SIGKILL between two actions is continued from the main menu: the window
# fast-forwards its journal and hands the game back paused where the journal was last written,
# with the same state hash (the journal written when the continued game closes ends there too).
#   ResumeAfterKill.sh REFRACT WORK_DIR
set -euo pipefail
refract="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work/data"
journal="$work/data/Run.journal"
cat > "$work/run.txt" <<'SCRIPT'
0.5 build 3 5 4 Right
2   mana 100
3   build 19 7 5 Right
4   press InGameForm/SafeArea/Controls/Tog_Play3
SCRIPT
cat > "$work/continue.txt" <<'SCRIPT'
expect form MainMenuForm open
press MainMenuForm/SafeArea/Buttons/Btn_Continue
waitfor 60 speed = 0
expect level Config/Map/Map_1
SCRIPT

"$refract" --data-dir "$work/data" --level Config/Map/Map_1 --script "$work/run.txt" --seconds 600 --seed 4 \
  2>"$work/first.log" &
pid=$!
for _ in $(seq 300); do
  sleep 0.1
  if [[ -f "$journal" ]] && grep -q '^speed ' "$journal"; then break; fi
done
sleep 0.5
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
grep -q '^speed ' "$journal" || { echo "the first run wrote no journal with its actions"; cat "$work/first.log"; exit 1; }
before="$(grep '^end ' "$journal")"
grep -q '^left' "$journal" && { echo "a killed run must stay resumable"; exit 1; }

"$refract" --data-dir "$work/data" --script "$work/continue.txt" 2>"$work/second.log" ||
  { echo "the continued run failed"; cat "$work/second.log"; exit 1; }
after="$(grep '^end ' "$journal")"
if grep -q 'differs' "$work/second.log" || [[ "$before" != "$after" ]]; then
  echo "continued at: $after"
  echo "killed at:    $before"
  cat "$work/second.log"
  exit 1
fi
echo "continued at the killed run's state: $after"
