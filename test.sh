#!/usr/bin/env bash
# Installs what is missing, builds with sanitizers and runs every test through CTest, then fuzzes
# the scene-file reader for a minute and the render link's message handling for half a minute.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
tavrel_install_packages "${TAVREL_PACKAGES[@]}"
tavrel_ccache_env

build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DTAVREL_SANITIZE=ON -DTAVREL_BUILD_TESTS=ON
cmake --build "$build"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# The scene-file tests leave every file they write here: the fuzzer starts from them.
export TAVREL_SCENE_SEED_DIR="$PWD/$build/scene-seeds"
rm -rf "$TAVREL_SCENE_SEED_DIR"
mkdir -p "$TAVREL_SCENE_SEED_DIR"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"

# A minute of fuzzing the scene-file reader with clang's libFuzzer, under the same sanitizers; a
# crash, a leak or a sanitizer report fails the run and leaves the input in build/fuzz/.
fuzz=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DTAVREL_SANITIZE=OFF -DTAVREL_BUILD_TESTS=OFF \
  -DTAVREL_BUILD_FUZZ=ON
cmake --build "$fuzz"
corpus="$fuzz/corpus"
rm -rf "$corpus"
mkdir -p "$corpus"
cp -r "$TAVREL_SCENE_SEED_DIR/." "$corpus/"
"$fuzz/bin/RVLSceneSeedWriter" "$corpus"
largest=$(find "$corpus" -type f -printf '%s\n' | sort -n | tail -n 1)
max_len=$(( ${largest:-0} > 4096 ? ${largest:-0} : 4096 ))
if ! "$fuzz/bin/RVLSceneFileFuzzer" -max_total_time=60 -rss_limit_mb=2048 -timeout=10 \
  -max_len="$max_len" -artifact_prefix="$fuzz/" -print_final_stats=1 "$corpus" \
  >"$fuzz/fuzz.log" 2>&1; then
  tail -n 80 "$fuzz/fuzz.log"
  echo "The scene-file fuzzer found a fault; the input is in $fuzz/ (crash-*, leak-*, ...)." >&2
  exit 1
fi
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$fuzz/fuzz.log")
echo "Scene-file fuzzer: ${runs:-?} runs in 60 s from $(find "$corpus" -type f | wc -l) inputs, no fault."

# Half a minute of arbitrary client directories and data messages at the render link's modeler
# end, which must stay inside the shared records and the preview image and end every request.
link_corpus="$fuzz/link-corpus"
rm -rf "$link_corpus"
mkdir -p "$link_corpus"
if ! "$fuzz/bin/RVLLinkMessageFuzzer" -max_total_time=30 -rss_limit_mb=2048 -timeout=10 \
  -max_len=12000 -artifact_prefix="$fuzz/link-" -print_final_stats=1 "$link_corpus" \
  >"$fuzz/link-fuzz.log" 2>&1; then
  tail -n 80 "$fuzz/link-fuzz.log"
  echo "The render-link fuzzer found a fault; the input is in $fuzz/ (link-crash-*, ...)." >&2
  exit 1
fi
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$fuzz/link-fuzz.log")
echo "Render-link fuzzer: ${runs:-?} runs in 30 s, no fault."
