#!/usr/bin/env bash
# Makes the README's pictures in docs/screenshots/: each one a headless run of the packed sample
# from an input file of content/input/, with a fixed seed and a fresh data folder, stopped at a
# chosen frame with --screenshot. Run it again after a change to what they show, and commit them.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" "$root/build"
out="$root/docs/screenshots"
mkdir -p "$out"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# shot NAME INPUT FRAMES: the frame FRAMES of a run fed by content/input/INPUT.
shot() {
    local data="$scratch/$1"
    "$root/build/bin/tovrin" --app-data "$root/build/game" --data-dir "$data" --headless \
        --seed 1 --input "$root/content/input/$2" --frames "$3" --screenshot "$out/$1.png" \
        >"$scratch/$1.log" 2>&1 || { cat "$scratch/$1.log" >&2; return 1; }
    echo "docs/screenshots/$1.png: frame $3 of $2"
}

shot menu game.txt 100        # the main panel, the title landed
shot stage game.txt 2000      # level 2 under way: blocks, fish, a big fish, coins flying
shot level-up game.txt 915    # level 1 won: the tip and the counter of level 2
shot result game.txt 3300     # the result panel after the doubled reward
shot race race.txt 400        # the ships mid-race, the hand pressing
