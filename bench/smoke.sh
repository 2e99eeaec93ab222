#!/usr/bin/env bash
# Runs one benchmark program once on the cases FILTER selects (one iteration each), so that a crash,
# a failure at exit or a case that stops with an error fails at once: passes only when the program
# exits 0, ran at least one case and no case reported an error. TAVREL_BENCH_SMOKE tells the
# program that its figures do not count, so that a slow fixture may be made smaller
# (bench/RVLBenchSmoke.h).
# Usage: bench/smoke.sh PROGRAM FILTER [BENCHMARK OPTION...]
set -euo pipefail
program=$1
filter=$2
shift 2
out=$(mktemp)
trap 'rm -f "$out"' EXIT
TAVREL_BENCH_SMOKE=1 "$program" --benchmark_filter="$filter" --benchmark_min_time=0 \
  --benchmark_out="$out" --benchmark_out_format=json "$@"
# A filter that matches nothing leaves the output empty: that counts as no case run, not as a pass.
runs=$(jq '.benchmarks | length' "$out" 2>/dev/null || true)
if [ "${runs:-0}" -eq 0 ]; then
  echo "$(basename "$program"): no case matches $filter" >&2
  exit 1
fi
errors=$(jq -r '.benchmarks[] | select(.error_occurred) | "\(.name): \(.error_message)"' "$out")
if [ -n "$errors" ]; then
  echo "$errors" >&2
  exit 1
fi
