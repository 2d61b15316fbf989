#!/usr/bin/env bash
# Takes a screenshot of the game's window under Xvfb, after a deal; with "shapes", after a deal
# of 9 colours with shapes on the blocks; or, with "end", of the window in openbox's frame with
# the end message over it, after a game played to its end.
#   scripts/screenshot.sh <program> <output.png> [deal|shapes|end]
set -euo pipefail
program=$(readlink -f "$1")
out=$2
deal=${3:-}

game="" xvfb="" wm=""
work=$(mktemp -d)
trap 'kill $game $wm $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$program" "$(dirname "$program")"/*.wav "$work"/

mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
read -r display <"$work/display"
export DISPLAY=:$display
if [ "$deal" = end ]; then
  HOME=$work openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
    sleep 0.1
  done
fi
options=()
[ "$deal" = shapes ] && options=(--shapes)
(cd / && SDL_AUDIODRIVER=dummy "$work/$(basename "$program")" "${options[@]}") &
game=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^ Plinkar$' | head -n 1)
sleep 0.5
if [ "$deal" = end ]; then
  # Once the window manager has framed and centred the window: a deal, then every cell clicked
  # in turn, pass after pass, until the end message shows.
  # xdotool counts a frame twice; xwininfo tells where the window really is.
  sleep 1
  X=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
  Y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
  WIDTH=$(xwininfo -id "$window" | awk '/Width:/ {print $2}')
  HEIGHT=$(xwininfo -id "$window" | awk '/Height:/ {print $2}')
  xdotool mousemove $((X + 468 + 12 + 70)) $((Y + 61 + 68 + 12)) click 1
  sleep 0.5
  for _ in $(seq 8); do
    for c in $(seq 0 13); do
      for r in $(seq 0 9); do
        xdotool mousemove $((X + 10 + 32 * c + 16)) $((Y + 61 + 12 + 32 * r + 16)) click 1
        sleep 0.25
        if xdotool search --onlyvisible --name '^Plinkar$' >/dev/null 2>&1; then break 3; fi
      done
    done
  done
  xdotool mousemove 0 0
  sleep 0.7
  read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS | cut -d= -f2 | tr ',' ' ')
  import -window root -crop $((WIDTH + left + right))x$((HEIGHT + top + bottom))+$((X - left))+$((Y - top)) "$out"
  exit 0
fi
if [ -n "$deal" ]; then
  eval "$(xdotool getwindowgeometry --shell "$window")"
  if [ "$deal" = shapes ]; then
    # Three clicks select the colour count, which 9 replaces.
    xdotool mousemove $((X + 468 + 108 + 12)) $((Y + 61 + 40 + 12)) click --repeat 3 1
    xdotool type 9
  fi
  xdotool mousemove $((X + 468 + 12 + 70)) $((Y + 61 + 68 + 12)) click 1
  xdotool mousemove $((X + 300)) $((Y + 30))
  sleep 0.3
fi
import -window "$window" "$out"
