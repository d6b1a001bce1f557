#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and builds.
# Usage: scripts/setup.sh [BUILD_DIR] [extra cmake options...]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${1:-$root/build}"
shift || true

packages=(
  build-essential cmake ninja-build pkg-config git unzip ccache
  liblua5.4-dev lua-cjson-dev lua-lpeg-dev lua-socket-dev
  libbox2d-dev libglm-dev nlohmann-json3-dev libcurl4-openssl-dev libssl-dev libzip-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev libvorbis-dev fonts-wqy-microhei
  libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libsqlite3-dev libpq-dev postgresql python3
  libprotobuf-dev
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  echo "Installing missing packages: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$root" -B "$build_dir" -G Ninja "$@" >/dev/null
# One compile job per core, but no more than memory holds: a unity unit of the sanitizer build
# takes about 1.5 GB.
jobs=$(nproc)
available_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
by_memory=$((available_kb / 1572864))
if ((by_memory >= 1 && by_memory < jobs)); then jobs=$by_memory; fi
cmake --build "$build_dir" -j "$jobs"
