#!/usr/bin/env bash
# Installs what is missing, builds with sanitizers (line tables only: -g1 keeps stack traces
# readable and the compile lean; no optimisation but in the fuzzed libraries: on two cores that
# takes about a third off the compile, far more than the tests then lose) and runs every test
# through CTest, then runs each fuzz target for its share of about two minutes.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
tavrel_install_packages "${TAVREL_PACKAGES[@]}"
tavrel_ccache_env

# clang, and each target's sources compiled in batches: on two cores a cold build then takes a
# fraction of what gcc takes on one source at a time. A build folder configured for another
# compiler is started afresh.
build=build/test
tavrel_fresh_for_clang() {
  if [ -f "$1/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$1/CMakeCache.txt"; then
    rm -rf "$1"
  fi
}
tavrel_fresh_for_clang "$build"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O0" -DTAVREL_SANITIZE=ON -DTAVREL_BUILD_TESTS=ON -DTAVREL_UNITY_BUILD=ON \
  -DTAVREL_BUILD_FUZZ=ON
cmake --build "$build"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# Temporary files and the runtime folder of the tests and the processes they start go in the
# build folder, emptied before each run: what a test leaves (a killed process's, a crashed one's)
# then neither stays in /tmp nor gathers there run after run, and no test meets the files of the
# user's own session. Sockets stay short of their 108 bytes: the X servers keep theirs in
# /tmp/.X11-unix, and the tests check the length of those they make.
export TMPDIR="$PWD/$build/tmp"
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR/runtime"
chmod 700 "$TMPDIR/runtime"
export XDG_RUNTIME_DIR="$TMPDIR/runtime"
# Nor does any test meet the user's display: a program on Qt's offscreen platform would reach that
# X server through it (and lose Mesa's driver there, or crash in the platform's flush), and a test
# that draws when a display is set would draw on the user's screen. The entries that need one
# start an X server of their own (scripts/run-under-xvfb.sh).
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
# The scene-file tests leave every file they write here: the fuzzer starts from them.
export TAVREL_SCENE_SEED_DIR="$PWD/$build/scene-seeds"
rm -rf "$TAVREL_SCENE_SEED_DIR"
mkdir -p "$TAVREL_SCENE_SEED_DIR"
# The expression tests leave every text they evaluate here: the expression fuzzer starts from them.
export TAVREL_EXPRESSION_SEED_DIR="$PWD/$build/expression-seeds"
rm -rf "$TAVREL_EXPRESSION_SEED_DIR"
mkdir -p "$TAVREL_EXPRESSION_SEED_DIR"
# The clipboard tests leave every content they write here: the clipboard fuzzer starts from them.
export TAVREL_CLIPBOARD_SEED_DIR="$PWD/$build/clipboard-seeds"
rm -rf "$TAVREL_CLIPBOARD_SEED_DIR"
mkdir -p "$TAVREL_CLIPBOARD_SEED_DIR"
# The compressor tests leave every thumbnail they write here: the thumbnail fuzzer starts from them.
export TAVREL_THUMBNAIL_SEED_DIR="$PWD/$build/thumbnail-seeds"
rm -rf "$TAVREL_THUMBNAIL_SEED_DIR"
mkdir -p "$TAVREL_THUMBNAIL_SEED_DIR"
# The importer tests leave every script they read here: the script fuzzer starts from them.
export TAVREL_SCRIPT_SEED_DIR="$PWD/$build/script-seeds"
rm -rf "$TAVREL_SCRIPT_SEED_DIR"
mkdir -p "$TAVREL_SCRIPT_SEED_DIR"
# Half again as many tests as cores: many of them spend most of their time waiting for povray's
# start and end, an X server or another process, and on two cores a core would otherwise idle a
# third of the time.
# Every process the tests start carries the run's mark in its environment: one still running
# after them fails the run, named (scripts/check-leftover-processes.sh), even when a test failed.
run="$$-$(date +%s%N)"
# Each test program runs its tests in a random order, another each run, so that a test that passes
# only after another does fails (the shards split the tests first, then shuffle their own). The
# seed is said before and after the tests: GTEST_RANDOM_SEED=<seed> ./test.sh repeats the order.
export GTEST_SHUFFLE=1
export GTEST_RANDOM_SEED="${GTEST_RANDOM_SEED:-$(( RANDOM % 99999 + 1 ))}"
echo "The tests run shuffled with the seed $GTEST_RANDOM_SEED."
# The entries that skip note each skipped test and why here (scripts/run-gtest-alone.sh): CTest
# itself shows only "Skipped".
export TAVREL_SKIP_REASONS="$PWD/$build/skipped-tests.txt"
rm -f "$TAVREL_SKIP_REASONS"
status=0
TAVREL_TEST_RUN="$run" ctest --test-dir "$build" --output-on-failure -j"$(( $(nproc) * 3 / 2 ))" \
  || status=$?
if [ -s "$TAVREL_SKIP_REASONS" ]; then
  echo "Skipped here, and why (entry: test: reason):"
  sort "$TAVREL_SKIP_REASONS" | sed 's/^/  /'
fi
[ "$status" = 0 ] ||
  echo "The tests ran shuffled with the seed $GTEST_RANDOM_SEED: GTEST_RANDOM_SEED=$GTEST_RANDOM_SEED ./test.sh repeats their order."
scripts/check-leftover-processes.sh "$run" || status=1
[ "$status" = 0 ] || exit "$status"

# The fuzz targets came with the build above, under the same sanitizers, with libFuzzer's coverage
# in the libraries they link. Each runs for a set time from its corpus on one core (libFuzzer keeps
# to one), as many at once as there are cores, so each gets as many inputs as when they ran one
# after another. A crash, a leak or a sanitizer report fails the run and leaves the input in
# build/fuzz/ (<target>-crash-*, ...).
fuzz=build/fuzz
mkdir -p "$fuzz"

# tavrel_fuzz TARGET SECONDS CORPUS MAX_LEN [OPTION...]: runs one fuzz target and reports its
# number of runs; further libFuzzer options (a dictionary) follow the four.
tavrel_fuzz() {
  local target=$1 seconds=$2 corpus=$3 max_len=$4
  shift 4
  local log="$fuzz/$target.log"
  if ! "$build/bin/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -max_len="$max_len" -artifact_prefix="$fuzz/$target-" -print_final_stats=1 "$@" "$corpus" \
    >"$log" 2>&1; then
    tail -n 80 "$log"
    echo "$target found a fault; the input is in $fuzz/ ($target-crash-*, ...)." >&2
    return 1
  fi
  local runs
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "$target: ${runs:-?} runs in $seconds s from $(find "$corpus" -type f | wc -l) inputs, no fault."
}

# tavrel_corpus NAME [SEED_DIR]: a fresh corpus folder, filled from the seeds the tests left.
tavrel_corpus() {
  local corpus="$fuzz/$1-corpus"
  rm -rf "$corpus"
  mkdir -p "$corpus"
  if [ -n "${2:-}" ]; then cp -r "$2/." "$corpus/"; fi
  echo "$corpus"
}

# tavrel_fuzz_started ARGUMENTS...: tavrel_fuzz in the background once a core is free; its report
# goes to a file of its own, printed in the order started when all have ended.
fuzz_pids=()
fuzz_reports=()
tavrel_fuzz_started() {
  while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
  local report="$fuzz/$1.report"
  tavrel_fuzz "$@" >"$report" 2>&1 &
  fuzz_pids+=($!)
  fuzz_reports+=("$report")
}

# The longest first, so that the cores end together.
# Thirty-five seconds of scene-language imports of arbitrary text, from the scripts the tests read, with the
# language's words as a dictionary. One input may run three budgets of a second each, and libFuzzer
# may run it again to look for a leak; each report of the budget can come late when every token
# copies a megabyte string: a longer time-out than the others (the last -timeout counts).
tavrel_fuzz_started RVLScriptFuzzer 35 "$(tavrel_corpus script "$TAVREL_SCRIPT_SEED_DIR")" 16384 \
  -dict=fuzz/RVLScript.dict -timeout=30

# Thirty seconds of the scene-file reader, from the files the tests wrote and those of the seed writer.
corpus=$(tavrel_corpus scene "$TAVREL_SCENE_SEED_DIR")
"$build/bin/RVLSceneSeedWriter" "$corpus"
largest=$(find "$corpus" -type f -printf '%s\n' | sort -n | tail -n 1)
tavrel_fuzz_started RVLSceneFileFuzzer 30 "$corpus" $(( ${largest:-0} > 4096 ? ${largest:-0} : 4096 ))

# Fifteen seconds of another instance's clipboard content, from the contents the tests wrote (among
# them objects nested as deep as content may nest them, and one level deeper).
corpus=$(tavrel_corpus clipboard "$TAVREL_CLIPBOARD_SEED_DIR")
largest=$(find "$corpus" -type f -printf '%s\n' | sort -n | tail -n 1)
tavrel_fuzz_started RVLClipboardFuzzer 15 "$corpus" $(( ${largest:-0} > 8192 ? ${largest:-0} : 8192 ))

# Fifteen seconds of typed expressions, from the texts the tests evaluated.
tavrel_fuzz_started RVLExpressionFuzzer 15 "$(tavrel_corpus expression "$TAVREL_EXPRESSION_SEED_DIR")" 4096

# Fifteen seconds of arbitrary client directories and data messages at the render link's modeler
# end, which must stay inside the shared records and the preview image and end every request.
tavrel_fuzz_started RVLLinkMessageFuzzer 15 "$(tavrel_corpus link)" 12000

# Ten seconds of arbitrary lines through the script editor's scanners, from the scripts the
# importer tests read, with the language's words as a dictionary.
tavrel_fuzz_started RVLHighlighterFuzzer 10 "$(tavrel_corpus highlighter "$TAVREL_SCRIPT_SEED_DIR")" 4096 \
  -dict=fuzz/RVLScript.dict

# Eight seconds of arbitrary stored thumbnails, from the buffers the compressor tests wrote.
tavrel_fuzz_started RVLThumbnailFuzzer 8 "$(tavrel_corpus thumbnail "$TAVREL_THUMBNAIL_SEED_DIR")" 65536

for i in "${!fuzz_pids[@]}"; do
  wait "${fuzz_pids[$i]}" || status=1
  cat "${fuzz_reports[$i]}"
done
exit "$status"
