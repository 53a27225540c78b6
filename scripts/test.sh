#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests; then the core and widget tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer, then a short run of every fuzz
# target.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

FUZZ_SECONDS=${ZV_FUZZ_SECONDS:-20}
jobs=$(nproc 2>/dev/null || echo 2)

step() { printf '\n=== %s ===\n' "$*"; }

step "set-up"
scripts/setup.sh

step "layer order and format"
scripts/check-layers.sh
scripts/check-format.sh

step "release build and all tests"
scripts/build.sh build
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$jobs"

# The sanitizer build uses clang when it is there, so that it can carry the fuzz targets too.
sanitize_args=(-DZV_SANITIZE=ON -DZV_BUILD_GUI=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo)
have_clang=0
if command -v clang++ >/dev/null 2>&1 && command -v clang >/dev/null 2>&1; then
  have_clang=1
  sanitize_args+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZV_BUILD_FUZZ=ON)
fi

step "core and widget tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja "${sanitize_args[@]}"
ninja -C build-asan
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}
# The widget tests run offscreen; the browser engine's tests (the page-capture helper's, and the
# live page view) are left out: the engine is not built for the sanitizers.
ZV_TESTS_WITHOUT_BROWSER_ENGINE=1 QT_QPA_PLATFORM=offscreen \
  ctest --test-dir build-asan --output-on-failure -L 'unit|gui' -j "$jobs"

if [ "$have_clang" -eq 1 ]; then
  step "fuzz targets, ${FUZZ_SECONDS} s each"
  shopt -s nullglob
  for target in build-asan/bin/zv_*_fuzz; do
    name=$(basename "$target")
    corpus=$(mktemp -d)
    seeds="fuzz/corpus/${name#zv_}"
    [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
    echo "--- $name"
    "$target" -max_total_time="$FUZZ_SECONDS" -print_final_stats=1 -rss_limit_mb=2048 \
      -timeout=10 "$corpus" 2>&1 | tail -n 12
    rc=${PIPESTATUS[0]}
    rm -rf "$corpus"
    if [ "$rc" -ne 0 ]; then
      echo "fuzz target $name failed"
      exit 1
    fi
  done
else
  echo "clang is not installed: fuzz targets skipped"
fi

step "all tests passed"
