#!/usr/bin/env bash
# Builds an optimised configuration and runs every benchmark under bench/.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
tavrel_install_packages "${TAVREL_PACKAGES[@]}"
tavrel_ccache_env

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVREL_SANITIZE=OFF \
  -DTAVREL_BUILD_TESTS=OFF -DTAVREL_BUILD_BENCH=ON
cmake --build "$build"
for bench in bench/*.cpp; do
  name=$(basename "$bench" .cpp)
  echo "== $name"
  "$build/bin/$name" "$@"
done
