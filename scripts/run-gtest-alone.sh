#!/usr/bin/env bash
# Runs a GoogleTest program whose tests may report that they cannot run here, and tells CTest so:
# the exit status is 77 (the entries' SKIP_RETURN_CODE) when the program passed but skipped a test,
# so a skip never counts as a pass; a failure stays a failure.
#
#   run-gtest-alone.sh [--unprivileged] program [arguments...]
#
# --unprivileged: tests of refused permissions. The superuser reads and writes any file, so under
# root the program runs as the user nobody (setpriv), with a home and temporary folder of its own.
set -uo pipefail
unprivileged=
if [ "${1:-}" = "--unprivileged" ]; then
  unprivileged=1
  shift
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command=("$@")
if [ -n "$unprivileged" ] && [ "$(id -u)" = 0 ]; then
  user=$(id -u nobody 2>/dev/null || true)
  group=$(id -g nobody 2>/dev/null || true)
  if [ -z "$user" ] || ! command -v setpriv >/dev/null; then
    echo "[  SKIPPED ] running as root with no user nobody or no setpriv: refused permissions" \
         "cannot be tested"
    exit 77
  fi
  mkdir -p "$work/home"
  chown "$user:$group" "$work/home"
  chmod 711 "$work"
  export HOME="$work/home" TMPDIR="$work/home"
  unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR
  command=(setpriv --reuid="$user" --regid="$group" --clear-groups -- "$@")
fi
"${command[@]}" 2>&1 | tee "$work/output"
status=${PIPESTATUS[0]}
if [ "$status" = 0 ] && grep -q '^\[  SKIPPED \]' "$work/output"; then
  exit 77
fi
exit "$status"
