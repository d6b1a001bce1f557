#!/usr/bin/env bash
# Builds the whole fuzz build with clang (targets, tests and tools, so that all of it keeps
# compiling there) and runs every fuzz target for a fixed time from its committed seeds.
# A crash, a leak or a timeout ends the script with the fuzzer's failure; the input is kept as
# BUILD_DIR/fuzz-findings/<target>/crash-*.
# Usage: scripts/fuzz.sh [BUILD_DIR] [SECONDS_PER_TARGET] [extra cmake options...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-$root/build-fuzz}"
seconds="${2:-60}"
shift 2 || shift $# || true
targets=(bundle_reader file_list scene_file settings skeleton_data)

CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build_dir" -G Ninja -DTOVRIN_FUZZ=ON \
  -DTOVRIN_BENCH=OFF -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"

# One fuzzer per core at a time, so the pass takes SECONDS per round of cores.
fuzz_one() {
  local target="$1"
  # The corpus grows in a scratch folder; the committed seeds are only read.
  local corpus="$build_dir/fuzz-corpus/$target" findings="$build_dir/fuzz-findings/$target"
  rm -rf "$corpus" "$findings"
  mkdir -p "$corpus" "$findings"
  "$build_dir/bin/fuzz_$target" "$corpus" "$root/tests/fuzz/seeds/$target" \
    -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 >"$build_dir/fuzz-$target.log" 2>&1
}

failed=()
running=()
finish_round() {
  local target
  for target in "${running[@]}"; do
    if wait "${pids[$target]}"; then
      echo "fuzz_$target: $(grep -E '^Done' "$build_dir/fuzz-$target.log")"
    else
      tail -n 60 "$build_dir/fuzz-$target.log"
      failed+=("$target")
    fi
  done
  running=()
}
declare -A pids
at_once="$(nproc)"
echo "fuzzing ${targets[*]} for ${seconds}s each, $at_once at a time"
for target in "${targets[@]}"; do
  fuzz_one "$target" &
  pids[$target]=$!
  running+=("$target")
  if ((${#running[@]} >= at_once)); then finish_round; fi
done
finish_round
if ((${#failed[@]})); then
  for target in "${failed[@]}"; do
    echo "fuzz_$target failed; its input is in $build_dir/fuzz-findings/$target" >&2
  done
  exit 1
fi
