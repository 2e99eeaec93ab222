#!/usr/bin/env bash
# Runs a test program on an X server of its own with Mesa's software renderer. Xvfb picks a free
# display itself and reports it, so parallel runs do not race for one; the server is stopped when
# the program ends, and every wait is bounded (a program that hangs is stopped after four minutes,
# or after TAVREL_XVFB_TIMEOUT seconds). TAVREL_XVFB_SCREEN sets the screen (1280x1024x24).
set -euo pipefail
if [ -n "${TAVREL_SCREENSHOT_DIR:-}" ]; then mkdir -p "$TAVREL_SCREENSHOT_DIR"; fi
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 "${TAVREL_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset 3>"$work/display" \
  2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.05
done
display=$(head -n 1 "$work/display" 2>/dev/null || true)
if [ -z "$display" ]; then
  cat "$work/xvfb.log" >&2
  echo "Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb
export LIBGL_ALWAYS_SOFTWARE=1
# Mesa unloads its software driver when the X connection closes, before the leak checker runs at
# exit: what the driver's globals still hold then looks lost, in a module with no name. Loaded
# up front, the driver stays to the end and its memory is seen as the driver's. A sanitizer
# runtime linked dynamically (gcc's) must stay first among the preloaded libraries.
driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
if [ -n "$driver" ]; then
  runtime=$(ldd "$1" 2>/dev/null | awk '/libasan\.so/ { print $3; exit }' || true)
  export LD_PRELOAD="${runtime:+$runtime:}$driver${LD_PRELOAD:+:$LD_PRELOAD}"
fi
timeout -k 10 "${TAVREL_XVFB_TIMEOUT:-240}" "$@"
