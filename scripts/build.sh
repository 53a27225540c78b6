#!/usr/bin/env bash
# Builds ZENTRAVOX (release) into DIR (default: build); the programs land in DIR/bin/.
# Extra arguments after DIR go to CMake (for example -DZV_BUILD_GUI=OFF).
set -euo pipefail
cd "$(dirname "$0")/.."

dir=${1:-build}
shift || true

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
ninja -C "$dir"
