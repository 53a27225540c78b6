#!/usr/bin/env bash
# Builds and runs the benchmarks (by hand; they are not part of the test command).
# Arguments go to every benchmark program (for example --benchmark_filter=Load).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --bench
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DZV_BUILD_BENCH=ON -DZV_BUILD_TESTS=OFF -DZV_BUILD_GUI=OFF
ninja -C build-bench
for bench in build-bench/bin/zv_*_bench; do
  echo "=== $(basename "$bench")"
  "$bench" "$@"
done
# The organic readers beside lxml (Debian's python3-lxml) on the same real pages: both CPU times
# per page and their ratio.
if [ -d ../shared/fixtures/real ] || [ -n "${ZV_SHARED_FIXTURES:-}" ]; then
  echo "=== result-page readers beside lxml"
  /usr/bin/python3 bench/reader_peers.py build-bench
fi
