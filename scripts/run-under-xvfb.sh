#!/usr/bin/env bash
# Runs a test program on an X server of its own with Mesa's software renderer. Xvfb picks a free
# display itself and reports it, so parallel runs do not race for one; the server is stopped when
# the program ends, and every wait is bounded (a program that hangs is stopped after 1100 seconds,
# or after TAVREL_XVFB_TIMEOUT seconds: a limit that only a hang reaches, since a machine loaded
# to four times its cores took over four minutes for tests that take one on a quiet one; CTest's
# own limit for these tests lies above it, so the server is still stopped here).
# TAVREL_XVFB_SCREEN sets the screen (1280x1024x24).
# TAVREL_XVFB_WM=openbox runs that window manager on the server first, for tests of what a window
# manager decides (stacking, focus, placement, decorations); the program starts once it manages.
# TAVREL_XVFB_WM_CONFIG names a configuration file the window manager reads instead of its own.
set -euo pipefail
if [ -n "${TAVREL_SCREENSHOT_DIR:-}" ]; then mkdir -p "$TAVREL_SCREENSHOT_DIR"; fi
work=$(mktemp -d)
xvfb_pid=
wm_pid=
cleanup() {
  if [ -n "$wm_pid" ]; then
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
  fi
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
# A server starts in well under a second on a quiet machine; with many tests and renders at once
# on two cores it has been seen to take over ten.
for _ in $(seq 1200); do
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
if [ -n "${TAVREL_XVFB_WM:-}" ]; then
  command -v "$TAVREL_XVFB_WM" >/dev/null || { echo "no window manager $TAVREL_XVFB_WM (scripts/deps.sh installs openbox)" >&2; exit 1; }
  # A home of its own: the manager's settings and session files stay out of the test's.
  mkdir -p "$work/wm-home"
  HOME="$work/wm-home" XDG_CONFIG_HOME="$work/wm-home/.config" XDG_CACHE_HOME="$work/wm-home/.cache" \
    "$TAVREL_XVFB_WM" --sm-disable ${TAVREL_XVFB_WM_CONFIG:+--config-file "$TAVREL_XVFB_WM_CONFIG"} \
    >"$work/wm.log" 2>&1 &
  wm_pid=$!
  # A manager announces itself on the root window once it manages.
  managing=
  for _ in $(seq 200); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then managing=1; break; fi
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ -z "$managing" ]; then
    cat "$work/wm.log" >&2
    echo "the window manager $TAVREL_XVFB_WM did not start" >&2
    exit 1
  fi
fi
# Mesa unloads its software driver when the X connection closes, before the leak checker runs at
# exit: what the driver's globals still hold then looks lost, in a module with no name. Loaded
# up front, the driver stays to the end and its memory is seen as the driver's. A sanitizer
# runtime linked dynamically (gcc's) must stay first among the preloaded libraries.
driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
if [ -n "$driver" ]; then
  runtime=$(ldd "$1" 2>/dev/null | awk '/libasan\.so/ { print $3; exit }' || true)
  export LD_PRELOAD="${runtime:+$runtime:}$driver${LD_PRELOAD:+:$LD_PRELOAD}"
fi
timeout -k 10 "${TAVREL_XVFB_TIMEOUT:-1100}" "$@"
