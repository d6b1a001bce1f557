#!/usr/bin/env bash
# Sets up, builds and runs the game player on the packed sample content.
# With no arguments it plays the scripted game headless (content/input/game.txt) on a fresh
# data folder, build/run-data, with a fixed seed, so every run is the same; it ends by itself
# with a short summary ("Game: summary: ..."). Any arguments are passed to tovrin instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" "$root/build"
if (($# == 0)); then
    data="$root/build/run-data"
    rm -rf "$data"
    set -- --headless --seed 1 --data-dir "$data" --input "$root/content/input/game.txt"
fi
exec "$root/build/bin/tovrin" --app-data "$root/build/game" "$@"
