#!/usr/bin/env bash
# Runs a build folder's CTest entries again and again, each time with every test program's tests
# shuffled under another seed, and lists each entry that failed with the seeds it failed under: a
# test that passes only in some orders leaves something to, or takes something from, the test
# before it. Not part of ./test.sh (each seed is a whole run).
#
#   run-shuffled-seeds.sh [-n SEEDS] [-s FIRST] [-j N] [-o FOLDER] [-R REGEX] [BUILD]
#
# BUILD: the build folder (build/test). -n: how many seeds (20), -s: the first (1; the others
# follow it). -j: entries at once (as ./test.sh: half again the cores). -o: the folder for each
# seed's CTest output, seed-<seed>.log, and failed.txt (BUILD/seeds). -R: only the entries whose
# names match. GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=<seed> ctest --test-dir BUILD -R <entry> repeats
# a failure's order.
set -uo pipefail
seeds=20
first=1
jobs=$(( $(nproc) * 3 / 2 ))
out=
only=.
while getopts 'n:s:j:o:R:' option; do
  case $option in
    n) seeds=$OPTARG ;;
    s) first=$OPTARG ;;
    j) jobs=$OPTARG ;;
    o) out=$OPTARG ;;
    R) only=$OPTARG ;;
    *) sed -n '7,13s/^# \{0,1\}//p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
build=$(realpath "${1:-build/test}")
out=$(realpath -m "${out:-$build/seeds}")
rm -rf "$out"
mkdir -p "$out"
: >"$out/failed.txt"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export GTEST_SHUFFLE=1
for ((seed = first; seed < first + seeds; ++seed)); do
  log="$out/seed-$seed.log"
  GTEST_RANDOM_SEED=$seed ctest --test-dir "$build" -R "$only" -j"$jobs" --output-on-failure \
    >"$log" 2>&1
  # CTest's closing list: "<number> - <entry> (Failed)".
  failed=$(sed -n '/^The following tests FAILED:/,$s/^[[:space:]]*[0-9]* - \(.*\) (.*)$/\1/p' "$log")
  for entry in $failed; do echo "$entry $seed" >>"$out/failed.txt"; done
  echo "seed $seed: $(grep -o '[0-9]*% tests passed.*' "$log" || echo 'no summary')"
done
echo "Entries that failed, with their seeds ($out/failed.txt):"
sort "$out/failed.txt" | awk '{ seeds[$1] = seeds[$1] " " $2 } END { for (e in seeds) print "  " e ":" seeds[e] }'
[ ! -s "$out/failed.txt" ]
