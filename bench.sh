#!/usr/bin/env bash
# Builds an optimised configuration and runs every benchmark under bench/, each to its end even
# when another fails, then lists every figure beside its target and the programs that failed.
# Options are handed to every benchmark program (e.g. --benchmark_repetitions=3: the summary then
# takes the medians). Each program's JSON output stays in build/bench/results/. Exits 1 when a
# program failed or a case reported an error.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
tavrel_install_packages "${TAVREL_PACKAGES[@]}"
tavrel_ccache_env

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVREL_SANITIZE=OFF \
  -DTAVREL_BUILD_TESTS=OFF -DTAVREL_BUILD_BENCH=ON
cmake --build "$build"
results=$build/results
rm -rf "$results"
mkdir -p "$results"
failed=()
for bench in bench/*.cpp; do
  name=$(basename "$bench" .cpp)
  echo "== $name"
  status=0
  "$build/bin/$name" --benchmark_format=console --benchmark_out="$results/$name.json" \
    --benchmark_out_format=json "$@" || status=$?
  if [ "$status" -ne 0 ]; then
    failed+=("$name (exit status $status)")
    echo "== $name failed with exit status $status"
  fi
done

echo
echo "== Figures against their targets"
outputs=()
for out in "$results"/*.json; do
  # A program that failed may have left no output, or an unfinished one.
  if jq -e '.benchmarks' "$out" >/dev/null 2>&1; then outputs+=("$out"); fi
done
status=0
if [ ${#outputs[@]} -gt 0 ]; then
  bench/summary.sh "${outputs[@]}" || status=1
fi
if [ ${#failed[@]} -gt 0 ]; then
  echo "== Failed: ${failed[*]}"
  exit 1
fi
exit "$status"
