#!/usr/bin/env bash
# Sets up, builds and runs the game player on the packed sample content.
# With no arguments it runs headless; any arguments are passed to tovrin instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" "$root/build"
if (($# == 0)); then set -- --headless; fi
exec "$root/build/bin/tovrin" --app-data "$root/build/game" "$@"
