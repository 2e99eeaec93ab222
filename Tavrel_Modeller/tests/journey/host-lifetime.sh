#!/usr/bin/env bash
# The renderer host that the program starts ends with the program, however the program ends:
# File > Exit, SIGTERM, SIGKILL. Each time the real tavrel3d starts in a home of its own, F9 starts
# pvengine (which renders with povray), the program is ended, and then the host and its window
# must go by themselves, and no povray state file (.pov-state) is left anywhere.
#
# host-lifetime.sh BIN_DIR      (on an X server: run under scripts/run-under-xvfb.sh)
set -uo pipefail
# Only the program gets the preloaded Mesa driver (see journey.sh).
unset LD_PRELOAD

bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
program="$bin/tavrel3d"
# shellcheck source=program-environment.sh
. "$here/program-environment.sh"
. "$here/processes.sh"
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }
[ -x "$bin/pvengine" ] || { echo "no renderer host at $bin/pvengine" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool is missing (scripts/deps.sh installs it)" >&2; exit 1; }
command -v povray >/dev/null || { echo "povray is not installed: skipped"; exit 77; }
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: run under scripts/run-under-xvfb.sh" >&2; exit 1; }

work=$(mktemp -d)
pid=
failures=()

exec {nap_fd}<> <(:)
nap() { read -rt "$1" -u "$nap_fd" _ || :; }
log() { echo "[$(date +%T)] $*"; }
fail() {
  log "FAILED ($ending): $*"
  failures+=("$ending: $*")
}

# The processes of this run: those whose environment names its folder.
own_processes() {
  grep -lsF "TAVREL_LIFETIME_RUN=$work" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3
}
# The renderer hosts of this run.
own_hosts() {
  local p
  for p in $(own_processes); do
    [ "$(readlink "/proc/$p/exe" 2>/dev/null)" = "$bin/pvengine" ] && echo "$p"
  done
}
cleanup() {
  local left
  left=$(own_processes)
  # shellcheck disable=SC2086
  [ -n "$left" ] && kill -9 $left 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

window_id() { xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1; }
# Waits until the program has taken the input sent so far: it answers a question for its widget
# map (SIGUSR1, the answer a file) from its event loop, twice (in one turn the question may be
# answered before the window system's events are taken; by the second they are). False when it
# ended or did not answer within a minute.
settle() {
  local map="$work/$ending.map" round
  for round in 1 2; do
    rm -f "$map"
    signal_same USR1 "$pid" "$pid_start" || return 1
    for _ in $(seq 600); do
      [ -f "$map" ] && continue 2
      same_process "$pid" "$pid_start" || return 1
      nap 0.1
    done
    return 1
  done
  return 0
}
# Gives the keyboard to a window (there is no window manager to do it).
focus() {
  local id=
  # A start on a loaded machine takes a while.
  for _ in $(seq 240); do
    id=$(window_id "$1")
    [ -n "$id" ] && break
    same_process "$pid" "$pid_start" || return 1
    nap 0.25
  done
  [ -n "$id" ] || return 1
  xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
  settle
}

start_program() {
  (
    home="$work/$ending"
    mkdir -p "$home" "$work/runtime" "$work/tmp" && chmod 700 "$work/runtime"
    cd "$home" || exit 1
    export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
    export XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state"
    export XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work/tmp" TAVREL_LIFETIME_RUN="$work"
    # The one question, whether to let the program talk to POV-Ray: Yes; every prompt is logged.
    export TAVREL_PROMPT_LOG="$work/$ending.prompts" TAVREL_PROMPT_ANSWERS=6
    export TAVREL_WIDGET_MAP="$work/$ending.map"
    sanitizer_environment "$program"
    exec "$program"
  ) >>"$work/$ending.out" 2>>"$work/$ending.err" &
  pid=$!
  process_start "$pid" pid_start
  log "tavrel3d started (pid $pid)"
}

# Waits up to $1 seconds for the program to end.
wait_program() {
  for ((i = 0; i < $1 * 10; i++)); do
    # (quietly: the shell would report a killed program)
    same_process "$pid" "$pid_start" || { wait "$pid" 2>/dev/null; return $?; }
    nap 0.1
  done
  return 124
}

for ending in exit term kill; do
  log "ending: $ending"
  start_program
  if ! focus '^Tavrel3D [0-9.]+ - '; then
    fail "no main window"
    signal_same KILL "$pid" "$pid_start"
    continue
  fi
  xdotool key F9
  # The host the program started, and its window.
  host=
  for _ in $(seq 240); do
    host=$(own_hosts | head -n 1)
    [ -n "$host" ] && [ -n "$(window_id '^POV-Ray$')" ] && break
    same_process "$pid" "$pid_start" || break
    nap 0.25
  done
  if [ -z "$host" ] || [ -z "$(window_id '^POV-Ray$')" ]; then
    fail "F9 started no renderer host with a window (prompts: $(tr '\n' ' ' <"$work/$ending.prompts" 2>/dev/null))"
    signal_same KILL "$pid" "$pid_start"
    continue
  fi
  process_start "$host" host_start
  log "pvengine $host runs"
  # The user ends the program a while into the render, as one who changed their mind does: what
  # the checks below ask holds whatever the render has got to by then.
  nap 2
  case $ending in
  exit)
    if focus '^Tavrel3D [0-9.]+ - '; then
      xdotool key alt+f
      settle
      xdotool key x
    fi
    wait_program 60
    status=$?
    [ "$status" = 0 ] || fail "the program ended with $status"
    ;;
  term)
    signal_same TERM "$pid" "$pid_start"
    wait_program 60
    status=$?
    [ "$status" = 0 ] || fail "the program ended with $status"
    ;;
  kill)
    signal_same KILL "$pid" "$pid_start"
    # A killed process still frees its memory before it is gone: for a sanitized program on a
    # loaded machine that has taken longer than ten seconds.
    wait_program 60
    ;;
  esac
  same_process "$pid" "$pid_start" && { fail "the program did not end"; signal_same KILL "$pid" "$pid_start"; }
  # A host ends once it has stopped its render: bounded by a minute, as the program's end is.
  gone=
  for _ in $(seq 600); do
    if ! same_process "$host" "$host_start" && [ -z "$(window_id '^POV-Ray$')" ]; then
      gone=1
      break
    fi
    nap 0.1
  done
  [ -n "$gone" ] || fail "pvengine $host or its window is still there after the program ended"
  # The host stopped its render on the way; neither it nor its povray is left.
  for _ in $(seq 600); do
    [ -z "$(own_processes)" ] && break
    nap 0.1
  done
  [ -z "$(own_processes)" ] || fail "still running: $(for p in $(own_processes); do tr '\0' ' ' <"/proc/$p/cmdline"; echo -n '; '; done)"
  left=$(find "$work" -name '*.pov-state')
  [ -z "$left" ] || fail "povray's state files are left: $left"
  if grep -q "LeakSanitizer" "$work/$ending.err"; then
    fail "leak report"
    grep -A20 "LeakSanitizer" "$work/$ending.err" | head -40
  fi
done

if [ ${#failures[@]} -gt 0 ]; then
  for ending in exit term kill; do
    echo "--- standard error of the $ending run ---"
    tail -n 40 "$work/$ending.err" 2>/dev/null
  done
  echo "--- ${#failures[@]} failure(s) ---"
  printf '%s\n' "${failures[@]}"
  exit 1
fi
echo "the host ended with the program each time"
