#!/usr/bin/env bash
# Installs what is missing, builds the modeler and starts it, handing it the file given, if any.
set -euo pipefail
cd "$(dirname "$0")"
# The modeler is a windowed program: without a display (nor a Qt platform asked for) Qt would end
# it after the build with a message about reinstalling.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display: Tavrel3D needs an X or Wayland display (DISPLAY or WAYLAND_DISPLAY is unset)." >&2
  exit 1
fi
source scripts/deps.sh
tavrel_install_packages "${TAVREL_PACKAGES[@]}"
tavrel_ccache_env

# Optimised, and compiled in batches as the test build is: a first start then compiles about a
# tenth as many units (the README gives the time it takes).
build=build/run
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVREL_BUILD_TESTS=OFF \
  -DTAVREL_UNITY_BUILD=ON
cmake --build "$build"
if [ ! -x "$build/bin/tavrel3d" ]; then
  echo "The modeler program was not built." >&2
  exit 1
fi
exec "$build/bin/tavrel3d" "$@"
