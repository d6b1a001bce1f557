#!/usr/bin/env bash
# Manual check of the windowed player with a real mouse: runs tovrin in a window on a virtual X
# server and drives the pointer with xdotool. It clicks "Play" in a resized window, aims by
# dragging, releases outside the window, takes the focus away and hides the window under a held
# button, and checks in the log that aiming starts and stops with the press. Screen grabs go to
# the output folder for a look. Not part of CI: it runs on the wall clock.
#   scripts/window-check.sh [OUTPUT-FOLDER]     (default build/window-check)
# Needs Xvfb, xdotool, xwd and xclock (x11-apps) and convert (imagemagick).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/build/window-check}"
display="${WINDOW_CHECK_DISPLAY:-:97}"
player="${WINDOW_CHECK_PLAYER:-$root/build/bin/tovrin}"

for tool in Xvfb xdotool xwd xwininfo xclock convert; do
    command -v "$tool" >/dev/null || {
        echo "window-check: $tool is missing (apt-get install xvfb xdotool x11-apps imagemagick)"
        exit 2
    }
done
[[ -x "$player" ]] || { echo "window-check: build the player first ($player)"; exit 2; }

rm -rf "$out"
mkdir -p "$out"
log="$out/player.log"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x2000x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY="$display"
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done

SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$player" --app-data "$root/build/game" \
    --data-dir "$out/data" --log-level debug >"$log" 2>&1 &
pids+=($!)
window="$(timeout 20 xdotool search --sync --name '^Tovrin$' | head -1)"
sleep 2

failures=0
check() {  # check WHAT CONDITION...
    local what="$1"
    shift
    if "$@"; then echo "ok    $what"; else echo "FAIL  $what"; failures=$((failures + 1)); fi
}
grab() { xwd -root | convert xwd:- -resize 50% "png:$out/$1.png"; }
mark() { wc -l <"$log"; }
# Aiming events (every 0.2 s while a press is on the aim surface) logged after line $1.
aiming_since() { tail -n +$(($1 + 1)) "$log" | grep -c 'interval event 2' || true; }
at_least() { (($1 >= $2)); }
none() { (($1 == 0)); }
logged_since() { tail -n +$(($1 + 1)) "$log" | grep -q "$2"; }

# Design point (1080 x 1920, origin bottom left) to a root-window point, through the fit the
# window shows the screen with (centred, bars beside or above).
to_root() {
    local info x0 y0 w h
    info="$(xwininfo -id "$window")"
    x0="$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")"
    y0="$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")"
    w="$(awk '/Width:/ {print $2}' <<<"$info")"
    h="$(awk '/Height:/ {print $2}' <<<"$info")"
    awk -v x0="$x0" -v y0="$y0" -v w="$w" -v h="$h" -v dx="$1" -v dy="$2" 'BEGIN {
        s = w / 1080; if (h / 1920 < s) s = h / 1920
        printf "%d %d\n", x0 + (w - 1080 * s) / 2 + dx * s, y0 + (h - 1920 * s) / 2 + (1920 - dy) * s }'
}
move() { xdotool mousemove $(to_root "$1" "$2"); }

grab 01-main
# A resized window, not of the screen's shape: the point just below "Play" misses it.
xdotool windowsize "$window" 720 1000
sleep 1
start=$(mark)
move 540 560
xdotool click 1
sleep 1
check "a click below Play in a 720x1000 window opens nothing" \
    eval '! logged_since '"$start"' "closing MainPanel to play"'
move 540 660
xdotool click 1
sleep 2
check "a click on Play in a 720x1000 window plays" logged_since "$start" "closing MainPanel to play"
grab 02-resized-stage
xdotool windowsize "$window" 1080 1920
sleep 1

# Aim by dragging over the blocks, then let go.
start=$(mark)
move 710 1650
xdotool mousedown 1
for point in "720 1620" "380 1620" "370 1590" "890 1620" "880 1590" "210 1620" "540 1500"; do
    sleep 0.3
    move $point
done
sleep 0.5
grab 03-aiming
held=$(mark)
xdotool mouseup 1
sleep 0.5
released=$(mark)
sleep 1.5
check "dragging aims ($(aiming_since "$start") aiming events)" at_least "$(aiming_since "$start")" 8
check "releasing stops the aiming" none "$(aiming_since "$released")"
grab 04-released

# Pressed, out of the window, released outside.
start=$(mark)
move 540 1200
xdotool mousedown 1
sleep 0.8
xdotool mousemove_relative 1000 0
sleep 0.8
outside=$(mark)
xdotool mouseup 1
sleep 0.5
released=$(mark)
sleep 1.5
check "a press dragged outside the window keeps aiming" at_least "$(aiming_since "$start")" 4
check "releasing outside the window stops the aiming" none "$(aiming_since "$released")"
move 540 1200

# Held while another window takes the focus.
xclock -geometry 120x120+0+0 >/dev/null 2>&1 &
pids+=($!)
clock="$(timeout 10 xdotool search --sync --class xclock | head -1)"
xdotool windowfocus "$window"
sleep 0.5
start=$(mark)
xdotool mousedown 1
sleep 0.8
xdotool windowfocus "$clock"
sleep 0.5
unfocused=$(mark)
sleep 1.5
check "losing the focus stops the aiming" none "$(aiming_since "$unfocused")"
xdotool mouseup 1
sleep 0.5

# Hidden under a held button (the release never reaches the window); the next press still aims.
xdotool windowfocus "$window"
sleep 0.5
start=$(mark)
xdotool mousedown 1
sleep 0.8
xdotool windowunmap "$window"
sleep 0.5
xdotool mouseup 1
xdotool windowmap "$window"
sleep 1
xdotool windowfocus "$window"
sleep 0.5
check "hiding the window stops the aiming" none "$(aiming_since "$(mark)")"
start=$(mark)
move 540 1200
xdotool mousedown 1
sleep 1.5
grab 05-after-hiding
xdotool mouseup 1
sleep 0.5
released=$(mark)
sleep 1
check "after the window came back a press aims again" at_least "$(aiming_since "$start")" 4
check "and its release stops it" none "$(aiming_since "$released")"
check "blocks were hit" grep -q "destroyed by" "$log"
check "no error line" eval '! grep -qi "error" "$log"'

echo "window-check: log and screen grabs in $out"
((failures == 0))
