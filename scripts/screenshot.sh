#!/usr/bin/env bash
# Takes a screenshot of the game's window under Xvfb, after a deal.
#   scripts/screenshot.sh <program> <output.png> [deal]
set -euo pipefail
program=$(readlink -f "$1")
out=$2
deal=${3:-}

game="" xvfb=""
work=$(mktemp -d)
trap 'kill $game $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$program" "$(dirname "$program")"/*.wav "$work"/

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
read -r display <"$work/display"
export DISPLAY=:$display
(cd / && SDL_AUDIODRIVER=dummy "$work/$(basename "$program")") &
game=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^ Plinkar$' | head -n 1)
sleep 0.5
if [ -n "$deal" ]; then
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + 468 + 12 + 70)) $((Y + 61 + 68 + 12)) click 1
  xdotool mousemove $((X + 300)) $((Y + 30))
  sleep 0.3
fi
import -window "$window" "$out"
