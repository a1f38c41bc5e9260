#!/usr/bin/env bash
# A stored journal played through the window's pipeline (offscreen, drawn every display frame,
# at speed 3) to its end, where every state hash agreed and the game waits, paused.
#   ReplayInWindow.sh REFRACT JOURNAL WORK_DIR
set -euo pipefail
refract="$1"
journal="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"
# 40 s of game time at speed 3 in frames of 1/60 s, and a few more.
"$refract" --replay "$journal" --speed 3 --screenshot "$work/end.png" --frames 820 --size 320x240 --verbose \
  --data-dir "$work" 2>"$work/log" || { cat "$work/log"; exit 1; }
if grep -q 'differs\|changed nothing' "$work/log" || ! grep -q 'The replay ended at step 2001; 42 state hashes agree' "$work/log"; then
  cat "$work/log"
  exit 1
fi
[[ -s "$work/end.png" ]]
