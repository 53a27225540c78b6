#!/usr/bin/env bash
# Loading a 600 MB table file in a fresh process, where every byte of the texts lands in memory
# the process has never touched, with and without the allocator's huge pages, beside `cat` of
# the same file (warm cache). Runs the three alternately and prints the best and the median of
# each. Usage: bench/fresh_memory.sh [BUILD_DIR] [RUNS]   (BUILD_DIR: build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
runs=${2:-5}
bench="$build/bin/zv_archive_bench"
[[ -x $bench ]] || { echo "no $bench: run scripts/bench.sh first" >&2; exit 1; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
file="$dir/large.bin"
"$bench" --write-large "$file"
cat "$file" > /dev/null

milliseconds() { # command...
  local start end
  start=$(date +%s%N)
  "$@" > /dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

declare -a cat_ms huge_ms small_ms
for ((i = 0; i < runs; i++)); do
  cat_ms+=("$(milliseconds cat "$file")")
  huge_ms+=("$(ZV_NO_LARGE_PAGES=0 milliseconds "$bench" --load-peak "$file")")
  small_ms+=("$(ZV_NO_LARGE_PAGES=1 milliseconds "$bench" --load-peak "$file")")
done

summary() { # name values...
  local name=$1
  shift
  local sorted
  sorted=$(printf '%s\n' "$@" | sort -n)
  printf '  %-34s best %6d ms   median %6d ms\n' "$name" "$(head -1 <<< "$sorted")" \
    "$(sed -n "$((($# + 1) / 2))p" <<< "$sorted")"
}
echo "Fresh process, $(du -m "$file" | cut -f1) MB table file, $runs runs each"
summary "cat" "${cat_ms[@]}"
summary "load, huge pages" "${huge_ms[@]}"
summary "load, ZV_NO_LARGE_PAGES=1" "${small_ms[@]}"
echo "  load average: $(cut -d' ' -f1-3 /proc/loadavg)"
