#!/usr/bin/env bash
# Runs every test of a build folder's GoogleTest programs alone, in a process of its own, with the
# command, environment and working folder of the CTest entry that runs it, and lists those that
# fail: a test that passes only after another left something behind fails here. Entries that are
# no GoogleTest program (scripts, the journey, the benchmarks' smoke runs, the format check) are
# named and left out.
#
#   run-each-test-alone.sh [-j N] [-o FOLDER] [-R REGEX] [BUILD]
#
# BUILD: the build folder (build/test). -j: tests at once (the cores this process may use).
# -o: the folder for each test's output, <entry>/<Suite.Test>.log, and the lists failed.txt and
# skipped.txt (BUILD/alone). -R: only the entries whose names match.
# The entries that share a lock (RESOURCE_LOCK: a desktop, full-size drawing) run their tests one
# at a time beside the others, as under CTest. A test whose program exits 77 or reports a skip
# counts as skipped.
set -uo pipefail
shopt -u patsub_replacement 2>/dev/null
jobs=$(nproc)
out=
only=.
while getopts 'j:o:R:' option; do
  case $option in
    j) jobs=$OPTARG ;;
    o) out=$OPTARG ;;
    R) only=$OPTARG ;;
    *) sed -n '9,16s/^# \{0,1\}//p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
build=$(realpath "${1:-build/test}")
out=$(realpath -m "${out:-$build/alone}")
rm -rf "$out"
mkdir -p "$out"
mkdir -p "$out/lists"
: >"$out/failed.txt"
: >"$out/skipped.txt"
: >"$out/passed.txt"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
unset GTEST_FILTER GTEST_TOTAL_SHARDS GTEST_SHARD_INDEX
ctest --test-dir "$build" --show-only=json-v1 >"$out/entries.json" || exit 1

# What the entries need set up first (a locale built into the build folder, a copy of a program).
setups=$(jq -r '[.tests[] | select(any(.properties[]?; .name == "FIXTURES_SETUP")) | .name
                 | gsub("\\."; "\\.")] | join("|")' "$out/entries.json")
if [ -n "$setups" ]; then
  ctest --test-dir "$build" -R "^($setups)\$" >"$out/setup.log" 2>&1 ||
    { cat "$out/setup.log"; exit 1; }
fi

# One line per entry, its fields apart by a unit separator: name, working folder, time limit, lock, its own filter, then its environment
# without the shard's variables and its command with @FILTER@ where a test's filter goes, quoted.
jq -r --arg only "$only" '
  .tests[] | select(.name | test($only)) | select(any(.properties[]?; .name == "FIXTURES_SETUP") | not)
  | (reduce .properties[]? as $p ({}; .[$p.name] = $p.value)) as $p
  | if .command == null or (any(.command[]; startswith("--gtest_")) | not) then
      "-\u001f\(.name)"
    else
      [.name, $p.WORKING_DIRECTORY, ($p.TIMEOUT // 1500 | tostring),
       (($p.RESOURCE_LOCK // [])[0] // "-"),
       (first(.command[] | select(startswith("--gtest_filter=")) | ltrimstr("--gtest_filter=")) // "*"),
       ([($p.ENVIRONMENT // [])[] | select(test("^GTEST_(TOTAL_SHARDS|SHARD_INDEX)=") | not)] | @sh),
       ((if any(.command[]; startswith("--gtest_filter=")) then
           [.command[] | if startswith("--gtest_filter=") then "@FILTER@" else . end]
         else .command + ["@FILTER@"] end) | @sh)]
      | join("\u001f")
    end' "$out/entries.json" >"$out/entries.txt" || exit 1

names=() dirs=() limits=() commands=() environments=()
declare -A listed seen
: >"$out/queue"
i=0
while IFS=$'\x1f' read -r name dir limit lock filter environment command; do
  if [ "$name" = - ]; then
    echo "Left out, no GoogleTest program: $dir"
    continue
  fi
  names[i]=${name%.shard[0-9]*}
  dirs[i]=$dir limits[i]=$limit commands[i]=$command environments[i]=$environment
  # The shards of a program list the same tests (listing ignores sharding): each runs once.
  key="$dir $environment $command"
  if [ -z "${listed[$key $filter]:-}" ]; then
    listed[$key $filter]=1
    eval "run=($command)" "variables=($environment)"
    tests=$(cd "$dir" && env "${variables[@]}" timeout -k 10 600 \
              "${run[@]/#@FILTER@/--gtest_filter=$filter}" --gtest_list_tests 2>"$out/lists/$name.log" |
            awk '/^[A-Za-z_][^ ]*\.( *#.*)?$/ { suite = $1; next }
                 /^  [A-Za-z_]/ && suite != "" { print suite $1 }') ||
      { echo "$name: its tests cannot be listed ($out/lists/$name.log)"; echo "$name (listing)" >>"$out/failed.txt"; }
    for test in $tests; do
      [ -n "${seen[$key $test]:-}" ] && continue
      seen[$key $test]=1
      printf '%s\t%s\t%s\n' "$lock" "$i" "$test" >>"$out/queue"
    done
  fi
  i=$((i + 1))
done <"$out/entries.txt"

# run_alone INDEX TEST: runs TEST alone through entry INDEX and records how it ended.
run_alone() {
  local i=$1 test=$2 status verdict
  local log="$out/${names[i]}/${test//\//_}.log"
  mkdir -p "${log%/*}"
  eval "local run=(${commands[i]}) variables=(${environments[i]})"
  (cd "${dirs[i]}" && env "${variables[@]}" timeout -k 10 "${limits[i]}" \
     "${run[@]/#@FILTER@/--gtest_filter=$test}") >"$log" 2>&1
  status=$?
  if [ "$status" = 77 ] || { [ "$status" = 0 ] && grep -q '^\[  SKIPPED \]' "$log"; }; then
    verdict=skipped
  elif [ "$status" = 0 ] && grep -q '^\[  PASSED  \] 1 test\.' "$log"; then
    verdict=passed
  else
    verdict=failed
    [ "$status" = 124 ] && echo "(timed out after ${limits[i]} s)" >>"$log"
  fi
  echo "${names[i]} $test" >>"$out/$verdict.txt"
  [ "$verdict" = failed ] && echo "FAILED alone: ${names[i]} $test ($log)"
  return 0
}

# run_lane LOCK: the queue's tests that hold LOCK, one after another; those with none (-), JOBS at
# once.
run_lane() {
  local lock lane=$1 i test
  while IFS=$'\t' read -r lock i test; do
    [ "$lock" = "$lane" ] || continue
    if [ "$lane" = - ]; then
      while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
      run_alone "$i" "$test" &
    else
      run_alone "$i" "$test"
    fi
  done <"$out/queue"
  wait
}

echo "$(wc -l <"$out/queue") tests, $jobs at once; their output goes to $out."
for lane in $(cut -f1 "$out/queue" | sort -u | grep -vx -- -); do run_lane "$lane" & done
run_lane -
wait
sort -o "$out/failed.txt" "$out/failed.txt"
sort -o "$out/skipped.txt" "$out/skipped.txt"
echo "$(wc -l <"$out/passed.txt") passed, $(wc -l <"$out/skipped.txt") skipped ($out/skipped.txt)," \
     "$(wc -l <"$out/failed.txt") failed alone:"
sed 's/^/  /' "$out/failed.txt"
[ ! -s "$out/failed.txt" ]
