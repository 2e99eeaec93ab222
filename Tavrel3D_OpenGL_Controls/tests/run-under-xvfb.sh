#!/usr/bin/env bash
# Runs a command on an X server of its own: Xvfb picks a free display and reports it, so several
# runs may start at once; the server is stopped when the command ends, and a command that hangs
# is stopped after four minutes.
set -uo pipefail
dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/display" \
  >"$dir/xvfb.log" 2>&1 &
server=$!
cleanup() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
for _ in $(seq 1 200); do
  if grep -q '^[0-9]' "$dir/display" 2>/dev/null && [ "$(wc -l <"$dir/display")" -ge 1 ]; then
    break
  fi
  if ! kill -0 "$server" 2>/dev/null; then
    cat "$dir/xvfb.log" >&2
    echo "Xvfb did not start" >&2
    exit 1
  fi
  sleep 0.1
done
display=$(head -n 1 "$dir/display")
if [ -z "$display" ]; then
  echo "Xvfb reported no display" >&2
  exit 1
fi
DISPLAY=":$display" timeout 240 "$@"
