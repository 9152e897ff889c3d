#!/bin/sh
# Runs the game on the X display xvfb-run gave us and, once the scenario says it is ready, clicks in
# the middle of its window (the right half: where the look pad would be) with a real pointer.
#   click_in_view.sh READY_FILE GAME ARGS...
ready=$1
shift
"$@" &
game=$!
tries=0
while [ ! -f "$ready" ] && [ $tries -lt 600 ]; do sleep 0.1; tries=$((tries + 1)); done
# The window fills the X screen (no window manager places it elsewhere): its pixels are the screen's.
xdotool mousemove 900 300
sleep 0.2
xdotool click 1
wait $game
