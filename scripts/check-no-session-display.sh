#!/usr/bin/env bash
# Fails when a display of the session the tests were started from reaches them (DISPLAY,
# WAYLAND_DISPLAY), or a Qt platform that session chose (QT_QPA_PLATFORM): the programs that
# choose Qt's offscreen platform then reach that X server through it as well (GLX), load Mesa's
# driver and lose it when they disconnect (the leak checker fails them), or crash in the offscreen
# platform's flush; and a test that draws on a display when there is one draws on the user's
# screen. test.sh unsets them; the entries that need a display start an X server of their own
# (scripts/run-under-xvfb.sh).
set -uo pipefail
status=0
for variable in DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM; do
  if [ -n "${!variable+set}" ]; then
    echo "$variable=${!variable} reaches the tests: run them through ./test.sh, which unsets it" >&2
    status=1
  fi
done
exit "$status"
