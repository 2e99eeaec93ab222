#!/usr/bin/env bash
# A new user's first session with the program, driven from outside: the real tavrel3d (and, for
# the render, pvengine and povray) as processes on the X server that run-under-xvfb.sh started,
# in a home and XDG folders that hold nothing beforehand, worked with the X server's keyboard and
# mouse (xdotool). The program tells where its widgets are and pictures the screen on request
# (SIGUSR1, SIGUSR2: the test hooks of test builds); everything else is seen from outside: window
# titles, files on disk, the program's exit and its leak report.
#
# journey.sh BIN_DIR SCREENSHOT_DIR
# Every step runs even when one before it failed (a step needs what the earlier ones made, so
# later failures may follow from an earlier one); the run fails when any step failed.
set -uo pipefail
# run-under-xvfb.sh preloads Mesa's software driver for the program it runs, here this script:
# every helper it starts (thousands of awk, grep, sleep and xdotool runs) would load the driver
# and the libraries under it, half a second each. Only the program gets it (start_program).
unset LD_PRELOAD

bin=$(cd "$1" && pwd)
mkdir -p "$2"
shots=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
program="$bin/tavrel3d"
# shellcheck source=program-environment.sh
. "$here/program-environment.sh"
. "$here/processes.sh"
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }
command -v xdotool >/dev/null || { echo "xdotool is missing (scripts/deps.sh installs it)" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: run under scripts/run-under-xvfb.sh" >&2; exit 1; }

rm -rf "$shots"
mkdir -p "$shots"
work=$(mktemp -d)
home="$work/home"
mkdir -p "$home"
# povray as the renderer host starts it (found on the PATH), through a gate: while the gate file
# exists, each povray stops itself (SIGSTOP) as it starts, before it is povray, and goes on only
# when the steps let it go. A render looked at mid-render is so held from its first instant, also
# when the host starts it once more, on a machine of any speed or load.
real_povray=$(command -v povray) || { echo "no povray on the PATH" >&2; exit 1; }
gate_bin="$work/gate-bin"
povray_gate="$work/povray-gate"
mkdir -p "$gate_bin"
printf '#!/bin/sh\n[ -e "%s" ] && kill -STOP $$\nexec "%s" "$@"\n' "$povray_gate" "$real_povray" \
  >"$gate_bin/povray"
chmod +x "$gate_bin/povray"
map="$work/map"
pid= pid_start=
# The main window's caption: "Tavrel3D <version> - <scene file>".
main_re='^Tavrel3D [0-9.]+ - '
# The trees, as the map names them: window/view.
scene_tree=Form_Main/VirtualDrawTree_Main
material_tree=Form_MaterialEditor/VirtualDrawTree_Main
step_name=
shot_number=0

# The processes this run started (the program, the renderer host it started, povray): the ones
# whose environment names this run's widget map.
own_processes() {
  grep -lsF "TAVREL_WIDGET_MAP=$map" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3
}

# A pause that starts no process: a read that times out on a pipe no one writes. The waits poll
# often, and a process started under load may take longer than the pause itself.
exec {nap_fd}<> <(:)
nap() { read -rt "$1" -u "$nap_fd" _ || :; }

# The waits below end as soon as what they wait for is there; the seconds a step names are what
# the program takes on an idle machine, and a wait gives up only after that many times as long, a
# time a machine loaded to several times its cores does not reach.
patience=${TAVREL_JOURNEY_PATIENCE:-6}
# tries SECONDS: the number of quarter-second rounds a wait of SECONDS is given.
tries() { seq $(($1 * 4 * patience)); }

# povray runs in the renderer host's session, and the kernel shares the processors between
# sessions before it shares them between their processes (autogroups): a povray let go by this
# script took nearly all of two busy cores, and this script, in the tests' session, got to hold
# it again only 25 s later, its render done. A pacer in a session of its own, a group of its own
# beside povray's, lets it go and holds it again in time. It answers each request once the process
# is held, and ends with this script.
pace_loop() {
  local what p start tasks nap_fd
  exec {nap_fd}<> <(:)
  exec 3<>"$1" 4<>"$2"
  echo "$$" >&4
  while :; do
    if ! read -r -t 5 what p start <&3; then
      same_process "$3" "$4" || break
      continue
    fi
    # povray may end within its slice, and its number go to any program once its host reaped it.
    case $what in
    slice)
      signal_same CONT "$p" "$start"
      read -rt 0.1 -u "$nap_fd" _ || :
      signal_same STOP "$p" "$start"
      ;;
    start)
      # povray is held only once it has started its threads: held while it starts them, it gives
      # up when let go ("Timed out waiting for worker thread startup", then a crash), as its wait
      # for them is timed by the clock; the host then starts it once more, unheld. Its parser's
      # thread (a fifth) comes once they have started.
      signal_same CONT "$p" "$start"
      for _ in $(seq 500); do
        tasks=(/proc/"$p"/task/*)
        [ -e "${tasks[0]}" ] && [ "${#tasks[@]}" -lt 5 ] || break
        read -rt 0.02 -u "$nap_fd" _ || :
      done
      signal_same STOP "$p" "$start"
      ;;
    *) break ;;
    esac
    echo held >&4
  done
}
mkfifo "$work/pace-in" "$work/pace-out"
process_start $$ journey_start
setsid bash -c "$(declare -f process_start same_process signal_same pace_loop); pace_loop \"\$@\"" \
  pace "$work/pace-in" "$work/pace-out" $$ "$journey_start" </dev/null >/dev/null 2>&1 &
exec {pace_in}<>"$work/pace-in" {pace_out}<>"$work/pace-out"
read -r -t 60 -u "$pace_out" pacer || { echo "the pacer did not start" >&2; exit 1; }
process_start "$pacer" pacer_start
# pace slice PID: lets the process run a tenth of a second; pace start PID: until it is past its
# start. Held (SIGSTOP) after either; false when the pacer did not answer. A pacer that ended
# (killed from outside) ends the journey at once: every later step waits on it.
pace() {
  local start=${povray_started[$2]:-}
  [ -n "$start" ] || return 1
  echo "$1 $2 $start" >&"$pace_in"
  local i
  for ((i = 0; i < 60 * patience; i++)); do
    read -r -t 1 -u "$pace_out" _ && return 0
    if ! same_process "$pacer" "$pacer_start"; then
      log "FAILED ($step_name): the pacer (pid $pacer) ended; the journey cannot hold povray"
      echo "$step_name: the pacer ended" >>"$work/failures"
      exit 1
    fi
  done
  return 1
}

cleanup() {
  local left
  [ -n "${pacer:-}" ] && signal_same TERM "$pacer" "$pacer_start"
  left=$(own_processes)
  if [ -n "$left" ]; then
    # shellcheck disable=SC2086
    kill $left 2>/dev/null
    nap 1
    # Listed again: one that ended meanwhile may have left its number to another program.
    left=$(own_processes)
    # shellcheck disable=SC2086
    [ -n "$left" ] && kill -9 $left 2>/dev/null
  fi
  if [ -n "${TAVREL_JOURNEY_KEEP:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

log() { echo "[$(date +%T)] $*"; }
fail() {
  log "FAILED ($step_name): $*"
  # Kept in a file: steps also fail in subshells (a picture taken while a box is answered).
  echo "$step_name: $*" >>"$work/failures"
  # What stood on the screen when the program last answered: a window left open by a step (a
  # popup, a message box) is what makes the steps after it fail.
  if [ -f "$map" ]; then
    log "windows shown: $(awk -F'\t' '$1 == "window" { printf "[%s %s] ", $2, $3 }' "$map")"
  elif [ -n "$pid" ] && program_runs; then
    log "the program gave no answer to the last question"
  fi
}
# Whether the program this run started last still runs.
program_runs() { same_process "$pid" "$pid_start"; }
step() {
  step_name=$1
  log "step: $step_name"
}

# --- the program as a process -----------------------------------------------------------------

start_program() {
  local i
  rm -f "$map" "$map.png"
  (
    cd "$home" || exit 1
    export HOME="$home"
    export XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
    export XDG_CACHE_HOME="$home/.cache" XDG_STATE_HOME="$home/.local/state"
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    export TAVREL_WIDGET_MAP="$map"
    export PATH="$gate_bin:$PATH"
    # (a program that does not end is aborted by end_hung)
    sanitizer_environment "$program"
    # Ignored until the program handles them: a request that comes too early is lost, not fatal.
    trap '' USR1 USR2
    exec "$program" "$@"
  ) >>"$work/tavrel3d.out" 2>>"$work/tavrel3d.err" &
  pid=$!
  process_start "$pid" pid_start
  log "tavrel3d started (pid $pid)"
  # The program writes its first map as soon as it can answer (30 s, given patience).
  local until=$((SECONDS + 30 * patience))
  while ((SECONDS <= until)); do
    [ -f "$map" ] && return 0
    program_runs || return 1
    nap 0.02
  done
  return 1
}

# Waits up to $1 seconds, given patience, for the program to end; its exit status goes to
# $exit_status ("timeout" when it did not end).
exit_status=
wait_exit() {
  local until=$((SECONDS + $1 * patience))
  exit_status=timeout
  while ((SECONDS <= until)); do
    if ! program_runs; then
      wait "$pid"
      exit_status=$?
      pid=
      return 0
    fi
    nap 0.05
  done
}

# wait_exit_or_abort SECONDS: wait_exit, and a program that has not ended by then is aborted, so
# that its standard error (printed when the run fails) shows where it stood; the steps after then
# meet a program of their own, not the one that hangs.
wait_exit_or_abort() {
  wait_exit "$1"
  [ "$exit_status" = timeout ] || return 0
  log "the program did not end: aborted to see where it stands"
  signal_same ABRT "$pid" "$pid_start"
  local hung=$pid
  wait_exit 30
  [ "$exit_status" = timeout ] && signal_same KILL "$hung" "$pid_start" && wait_exit 5
  exit_status=timeout
}

# The libraries behind the addresses a leak report could not name.
unknown_modules() {
  local address maps start end path a
  grep -o '0x[0-9a-f]*  (<unknown module>)' "$work/tavrel3d.err" | cut -d' ' -f1 | sort -u |
    while read -r address; do
      a=$((address))
      for maps in "$work"/maps.*; do
        [ -f "$maps" ] || continue
        while read -r range _ _ _ _ path; do
          start=$((16#${range%-*}))
          end=$((16#${range#*-}))
          if [ "$a" -ge "$start" ] && [ "$a" -lt "$end" ]; then echo "${path:-anonymous}"; fi
        done < <(sort -u "$maps")
      done
    done | sort | uniq -c
}

# Asks the program where its windows and widgets are; the answer is in $map. False when it does
# not answer within 10 s, given patience (it hangs), or ends meanwhile: a time, not a count of
# looks, which a loaded machine spaces out. The program answers from its event loop, so an answer
# also tells that it has taken the input sent before the question.
refresh_map() {
  local until=$((SECONDS + 10 * patience)) old=
  # The libraries mapped meanwhile: a leak report names code of a library unloaded before the
  # exit only by its address.
  grep -F '.so' "/proc/$pid/maps" >>"$work/maps.$pid" 2>/dev/null
  # The answer takes the place of the last map (written aside, then renamed): it is another file
  # than the one held open here.
  [ -f "$map" ] && exec {old}<"$map"
  if signal_same USR1 "$pid" "$pid_start"; then
    while ((SECONDS <= until)); do
      if [ -f "$map" ] && { [ -z "$old" ] || ! [ "$map" -ef "/dev/fd/$old" ]; }; then
        [ -z "$old" ] || exec {old}<&-
        return 0
      fi
      program_runs || break
      nap 0.02
    done
  fi
  [ -z "$old" ] || exec {old}<&-
  rm -f "$map"
  return 1
}

# Waits until the program has taken the input sent so far: two answers in a row (in one turn of
# its event loop the question may be answered before the window system's events are taken; by the
# second answer they are). A program that does not answer gets a fixed pause.
settle() {
  refresh_map && refresh_map || nap 0.3
}

# Every window the window manager frames lies on the screen, title bar and borders included.
frames_on_screen() {
  local w fx fy fw fh
  for w in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*'); do
    read -r fx fy fw fh < <(frame_of "$w") || continue
    if [ "$fx" -lt 0 ] || [ "$fy" -lt 0 ] || [ $((fx + fw)) -gt "$screen_w" ] ||
      [ $((fy + fh)) -gt "$screen_h" ]; then
      fail "$1: the frame of $(xprop -id "$w" _NET_WM_NAME 2>/dev/null | cut -d= -f2-) is at $fx,$fy ${fw}x$fh, off the ${screen_w}x$screen_h screen"
    fi
  done
}

# shot NAME: a picture of the whole screen, numbered in the order taken; the windows on it are
# checked to lie on the screen.
shot() {
  local until=$((SECONDS + 10 * patience))
  frames_on_screen "$1"
  rm -f "$map.png"
  if signal_same USR2 "$pid" "$pid_start"; then
    while ((SECONDS <= until)); do
      if [ -f "$map.png" ]; then
        # Counted in a file: pictures are also taken in subshells.
        shot_number=$(($(cat "$work/shots" 2>/dev/null || echo 0) + 1))
        echo "$shot_number" >"$work/shots"
        mv "$map.png" "$shots/$(printf %02d "$shot_number")-$1.png"
        return 0
      fi
      program_runs || break
      nap 0.02
    done
  fi
  log "no picture for $1"
}

# Lines of the map, by kind and first field (an extended regular expression matched whole).
map_lines() { awk -F'\t' -v kind="$1" -v name="^($2)\$" '$1 == kind && $2 ~ name' "$map"; }
# The centre of a map line's rectangle (its first line): fields 4..7 of a widget, 3..6 of an
# item or action. Read in the shell: the tabs become a separator that is not white space, so
# that empty fields count.
centre() {
  local f o=0
  IFS=$'\x1f' read -r -a f <<<"${1//$'\t'/$'\x1f'}"
  if [ "${f[0]}" = widget ] || [ "${f[0]}" = window ]; then o=1; fi
  echo "$((f[2 + o] + f[4 + o] / 2)) $((f[3 + o] + f[5 + o] / 2))"
}
# widget_in WINDOW NAME: the widget lines of one window (by the window's objectName).
widget_in() { awk -F'\t' -v w="$1" -v name="^($2)\$" '$1 == "widget" && $9 == w && $2 ~ name' "$map"; }
item_lines() { awk -F'\t' -v view="^($1)\$" -v text="^($2)\$" '$1 == "item" && $2 ~ view && $7 ~ text' "$map"; }
action_line() { awk -F'\t' -v text="^($1)\$" '$1 == "action" && $7 ~ text' "$map" | head -n 1; }

# wait_for SECONDS KIND NAME: waits until the map holds such a line; prints it.
wait_for() {
  local seconds=$1 kind=$2 name=$3 line
  for _ in $(tries "$seconds"); do
    if refresh_map; then
      line=$(map_lines "$kind" "$name" | head -n 1)
      if [ -n "$line" ]; then
        echo "$line"
        return 0
      fi
    fi
    nap 0.25
  done
  return 1
}

# wait_class SECONDS CLASS: waits until a shown window is of that class (a regular expression
# matched whole); prints its line.
wait_class() {
  local seconds=$1 line
  for _ in $(tries "$seconds"); do
    if refresh_map; then
      line=$(awk -F'\t' -v class="^($2)\$" '$1 == "window" && $3 ~ class' "$map" | tail -n 1)
      if [ -n "$line" ]; then
        echo "$line"
        return 0
      fi
    fi
    nap 0.25
  done
  return 1
}

# wait_class_gone SECONDS CLASS: waits until no shown window is of that class.
wait_class_gone() {
  local seconds=$1
  for _ in $(tries "$seconds"); do
    refresh_map || return 1
    awk -F'\t' -v class="^($2)\$" '$1 == "window" && $3 ~ class' "$map" | grep -q . || return 0
    nap 0.25
  done
  return 1
}

# The message boxes shown: each one's caption and text are logged and kept in $boxes_seen, and
# the box is answered: Yes where it asks, OK where it tells. Prints how many there were.
boxes_seen=
answer_boxes() {
  local count=0 box title text
  for _ in 1 2 3 4 5; do
    refresh_map || break
    box=$(awk -F'\t' '$1 == "window" && $3 == "QMessageBox"' "$map" | head -n 1)
    [ -z "$box" ] && break
    count=$((count + 1))
    title=$(echo "$box" | cut -f2)
    text=$(map_lines widget qt_msgbox_label | cut -f8 | head -n 1)
    boxes_seen+="[$title: $text] "
    echo "[$title: $text]" >>"$work/boxes"
    log "message box '$title': $text" >&2
    shot "message-box" >&2
    focus_title "$title" >&2
    # A question takes Yes (its key needs no Alt in a message box), a notice OK.
    xdotool key y
    # Looked at again once the program has taken the key.
    refresh_map && refresh_map || break
    if awk -F'\t' '$1 == "window" && $3 == "QMessageBox"' "$map" | grep -q .; then
      xdotool key Return
      settle
    fi
  done
  echo "$count"
}

# Starts the program and waits for its main window; message boxes on the way are answered and
# count as a failure of the step (a new user should meet none).
start_and_wait() {
  start_program
  boxes_seen=
  for _ in $(seq 240); do
    if ! program_runs; then
      fail "the program ended while starting"
      return 1
    fi
    if refresh_map; then
      if map_lines window "Tavrel3D [0-9.]+ - [^\t]*" | awk -F'\t' '$3 ~ /TForm_Main$/' | grep -q .; then
        [ -z "$boxes_seen" ] || fail "message boxes while starting: $boxes_seen"
        place "$main_re" 0 0 1280 1000
        # The first activation loads the new-scene template, if any: let it settle.
        wait_item 10 "$scene_tree" '.+' >/dev/null
        return 0
      fi
      answer_boxes >/dev/null
    fi
    nap 0.25
  done
  fail "the main window did not appear"
  return 1
}

# wait_gone SECONDS KIND NAME
wait_gone() {
  local seconds=$1 kind=$2 name=$3
  for _ in $(tries "$seconds"); do
    refresh_map || return 1
    [ -z "$(map_lines "$kind" "$name")" ] && return 0
    nap 0.25
  done
  return 1
}

# wait_item SECONDS VIEW TEXT: waits until a visible row of the view shows the text; prints it.
wait_item() {
  local seconds=$1 line
  for _ in $(tries "$seconds"); do
    if refresh_map; then
      line=$(item_lines "$2" "$3" | head -n 1)
      if [ -n "$line" ]; then
        echo "$line"
        return 0
      fi
    fi
    nap 0.25
  done
  return 1
}

# wait_action SECONDS TEXT: waits until an open menu shows the item; prints it.
wait_action() {
  local seconds=$1 line
  for _ in $(tries "$seconds"); do
    if refresh_map; then
      line=$(action_line "$2")
      if [ -n "$line" ]; then
        echo "$line"
        return 0
      fi
    fi
    nap 0.25
  done
  return 1
}

# The X window of a top-level window whose title matches (the newest one).
window_id() { xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1; }

# The X windows' order from the bottom up, and the active one, as the window manager keeps them.
stacking() { xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | grep -o '0x[0-9a-f]*'; }
active_window() { xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | grep -o '0x[0-9a-f]*' | head -n 1; }
# stacked_above UPPER LOWER: whether the window manager has the X window UPPER above LOWER (ids
# as window_id gives them).
stacked_above() {
  [ -n "$1" ] && [ -n "$2" ] || return 1
  local order upper lower
  order=$(for w in $(stacking); do echo $((w)); done)
  upper=$(echo "$order" | grep -nx "$1" | cut -d: -f1)
  lower=$(echo "$order" | grep -nx "$2" | cut -d: -f1)
  [ -n "$upper" ] && [ -n "$lower" ] && [ "$upper" -gt "$lower" ]
}

# focus TITLE_REGEX: raises that window and gives it the keyboard, as a click on it would.
focus() {
  local id
  for _ in $(tries 10); do
    id=$(window_id "$1")
    [ -n "$id" ] && break
    nap 0.25
  done
  if [ -z "$id" ]; then
    log "no window titled $1"
    return 1
  fi
  xdotool windowraise "$id" 2>/dev/null
  xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
  settle
}

# The screen's size, and an X window's frame as the window manager put it around the window
# ("X Y W H", title bar and borders included).
read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
frame_extents() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | awk -F' = ' 'NF == 2 { gsub(",", "", $2); print $2 }'; }
frame_of() {
  local x y w h l r t b
  read -r x y w h < <(xwininfo -id "$1" 2>/dev/null | awk '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ +Width:/ { w = $NF } /^ +Height:/ { h = $NF } END { print x, y, w, h }')
  [ -n "$h" ] || return 1
  read -r l r t b < <(frame_extents "$1")
  echo "$((x - ${l:-0})) $((y - ${t:-0})) $((w + ${l:-0} + ${r:-0})) $((h + ${t:-0} + ${b:-0}))"
}

# place TITLE_REGEX X Y W H: puts a window where a user would drag it: its frame's corner (the
# title bar's) at X Y, its own area W by H, or as much of it as the screen holds beside the
# frame. A request to move a window of the program names the place of its own area (the
# toolkit's windows keep it where asked, as static gravity), so the move goes by the frame.
place() {
  local id l r t b
  for _ in $(tries 10); do
    id=$(window_id "$1")
    [ -n "$id" ] && break
    nap 0.25
  done
  [ -n "$id" ] || return 1
  read -r l r t b < <(frame_extents "$id")
  l=${l:-0} r=${r:-0} t=${t:-0} b=${b:-0}
  local w=$(($4 < screen_w - l - r ? $4 : screen_w - l - r))
  local h=$(($5 < screen_h - t - b ? $5 : screen_h - t - b))
  xdotool windowsize --sync "$id" "$w" "$h" 2>/dev/null || xdotool windowsize "$id" "$w" "$h"
  xdotool windowmove --sync "$id" $(($2 + l)) $(($3 + t)) 2>/dev/null ||
    xdotool windowmove "$id" $(($2 + l)) $(($3 + t))
  settle
}

# focus_title TITLE: the same for a window whose whole title is known.
focus_title() { focus "^$(printf '%s' "$1" | sed 's/[][\.*^$()+?{}|]/\\&/g')\$"; }

click_at() { # X Y [BUTTON]
  # The pointer's place, as shell assignments of all four.
  # shellcheck disable=SC2034
  local X Y SCREEN WINDOW
  eval "$(xdotool getmouselocation --shell)"
  # A synchronous move to where the pointer already is waits for a motion that never comes.
  if [ "$X $Y" != "$1 $2" ]; then
    xdotool mousemove --sync "$1" "$2"
  fi
  # The program has taken the motion (the pointer is over the widget) before the click comes.
  settle
  xdotool click "${3:-1}"
  settle
}

# click_line LINE [BUTTON]: clicks the centre of a map line's rectangle.
click_line() {
  local x y
  read -r x y < <(centre "$1")
  click_at "$x" "$y" "${2:-1}"
}

# menu_item MENU_KEY ITEM_TEXT...: opens a menu of the focused window with its Alt key and
# clicks the items in turn (submenus open on the click).
menu_item() {
  local key=$1 line
  shift
  xdotool key "$key"
  for text in "$@"; do
    if ! line=$(wait_action 5 "$text"); then
      xdotool key Escape Escape Escape
      return 1
    fi
    click_line "$line"
  done
}

# The answer of a file dialog: the full path typed into its name field.
answer_file_dialog() {
  local path=$1 line
  if ! line=$(wait_class 15 "QFileDialog"); then
    log "no file dialog"
    return 1
  fi
  local title
  title=$(echo "$line" | cut -f2)
  focus_title "$title" || return 1
  if line=$(map_lines widget fileNameEdit | head -n 1) && [ -n "$line" ]; then
    click_line "$line"
  fi
  xdotool key ctrl+a
  xdotool type --delay 5 "$path"
  settle
  xdotool key Return
  settle
}

# The import's progress window waits for its OK once the import is done.
confirm_import() {
  local line
  if wait_class 30 "(RVL::)?TForm_ParserProgress" >/dev/null; then
    for _ in $(seq 120); do
      refresh_map || break
      line=$(widget_in Form_ParserProgress BitBtn1 | head -n 1)
      [ -z "$line" ] && return 0
      if [ "$(echo "$line" | cut -f8)" = "Ok" ]; then
        shot "$1"
        click_line "$line"
        return 0
      fi
      nap 0.25
    done
  fi
  return 1
}

# open_script PATH: File > Open of the main window opens the script in the script editor; prints
# the editor's title (the log goes to standard error meanwhile).
open_script() {
  local name=${1##*/}
  {
    focus "$main_re"
    menu_item alt+f "&Open..." || { log "no Open item"; return 1; }
    answer_file_dialog "$1" || { log "no open dialog for $name"; return 1; }
    wait_for 20 window "[^\t]*$name[^\t]*" >/dev/null || { log "no script editor for $name"; return 1; }
  } >&2
  map_lines window "[^\t]*$name[^\t]*" | cut -f2 | head -n 1
}

# merge_script EDITOR SHOT: Merge With Current Scene in that script editor, its progress window
# pictured (SHOT) and confirmed. What went wrong is logged.
merge_script() {
  local line
  focus_title "$1"
  # The editor's Import menu has no key of its own: open Search, then go right.
  xdotool key alt+s Right
  line=$(wait_action 5 "Merge With Current Scene") || { log "no Merge With Current Scene"; return 1; }
  click_line "$line"
  confirm_import "$2" || { log "no end of the import"; return 1; }
}

# close_editor TITLE: the script editor is modal: File > Exit gives the main window back.
close_editor() {
  focus_title "$1"
  menu_item alt+f "Exit" || fail "no Exit in the script editor"
  answer_boxes >/dev/null
  wait_class_gone 5 "(RVL::)?TForm_TextEditor" || fail "the script editor stays open"
}

# click_tool WINDOW NAME: clicks a tool button of a window; one that its tool bar has no room
# for is reached through the bar's extension button.
click_tool() {
  local line ext exts
  refresh_map
  line=$(widget_in "$1" "$2" | head -n 1)
  if [ -z "$line" ]; then
    mapfile -t exts < <(widget_in "$1" qt_toolbar_ext_button)
    for ext in "${exts[@]}"; do
      click_line "$ext"
      for _ in 1 2 3 4; do
        settle
        refresh_map
        line=$(widget_in "$1" "$2" | head -n 1)
        [ -n "$line" ] && break
      done
      [ -n "$line" ] && break
      log "extension $(echo "$ext" | cut -f4,5): $(widget_in "$1" 'ToolButton.*' | cut -f2 | tr '\n' ' ')"
      xdotool key Escape
    done
  fi
  if [ -z "$line" ]; then
    log "no tool button $2 in $1"
    return 1
  fi
  click_line "$line"
}

# open_rollup WINDOW CAPTION: expands that roll-up dialog of the window's dialogs pane.
open_rollup() {
  local line
  if line=$(wait_item 5 "$1/RVLDialogsManager_[A-Za-z]*" "$2"); then
    click_line "$line"
    return 0
  fi
  log "no roll-up $2 in $1 (bars: $(item_lines "$1/RVLDialogsManager_[A-Za-z]*" '.*' | cut -f7 | tr '\n' '|'))"
  return 1
}

# material_verb ROW ITEM: the material tree's popup on the last row of that caption (on the
# caption, where the popup offers what the row can hold), and the item clicked.
material_verb() {
  local row line x y
  wait_item 5 "$material_tree" "$1" >/dev/null || return 1
  row=$(item_lines "$material_tree" "$1" | tail -n 1)
  read -r x y < <(echo "$row" | awk -F'\t' '{ printf "%d %d\n", $3 + 12, $4 + $6 / 2 }')
  click_at "$x" "$y"
  click_at "$x" "$y" 3
  if ! line=$(wait_action 5 "$2"); then
    xdotool key Escape
    return 1
  fi
  click_line "$line"
}

# choose_in_combo WINDOW COMBO TEXT: opens the combo box's list with a click and clicks the item
# of that text in it. The list is a window of its own; the click that opens it may come while the
# dialog still lays itself out, so the list is looked for before anything is chosen, and a list
# left open is closed (it would take every key and click meant for the steps after).
choose_in_combo() {
  local combo popup item
  for _ in 1 2 3; do
    combo=$(widget_in "$1" "$2" | head -n 1)
    [ -n "$combo" ] || return 1
    click_line "$combo"
    for _ in $(tries 5); do
      popup=$(awk -F'\t' '$1 == "window" && $3 == "QComboBoxPrivateContainer"' "$map")
      [ -n "$popup" ] && break
      nap 0.25
      refresh_map
    done
    if [ -n "$popup" ]; then
      item=$(awk -F'\t' -v text="^($3)\$" '$1 == "item" && $2 !~ /^Form_/ && $7 ~ text' "$map" | head -n 1)
      if [ -n "$item" ]; then
        click_line "$item"
      else
        log "the list shows: $(awk -F'\t' '$1 == "item" && $2 !~ /^Form_/' "$map" | cut -f7 | tr '\n' ',')"
        xdotool key Escape
      fi
      wait_class_gone 10 QComboBoxPrivateContainer || xdotool key Escape
      refresh_map
      [ -n "$item" ] && [ "$(widget_in "$1" "$2" | cut -f8)" = "$3" ] && return 0
    else
      log "no list opened with a click on $2"
    fi
  done
  return 1
}

main_title() { map_lines window '[^\t]*' | awk -F'\t' '$3 ~ /TForm_Main$/ { print $2; exit }'; }
scene_items() { item_lines "$scene_tree" '.*' | cut -f7; }
# Every row of the scene tree, also those scrolled out of sight.
scene_rows() { awk -F'\t' -v view="^($scene_tree)\$" '$1 == "row" && $2 ~ view' "$map" | cut -f3; }

# wait_rows TEST COUNT: waits (10 s, given patience) until the count of the scene tree's rows
# passes the test (-eq, -ge) against COUNT.
wait_rows() {
  for _ in $(tries 10); do
    refresh_map
    [ "$(scene_rows | wc -l)" "$1" "$2" ] && return 0
    nap 0.25
  done
  return 1
}

# --- the journey ------------------------------------------------------------------------------

scene="$home/Journey/journey.rvl"
mkdir -p "$home/Journey"
# The user's own povray.ini, as povray 3.7 reads it for this account: the system's library paths
# and a folder of the user's include files.
own_includes="$home/POV-Ray/include"
mkdir -p "$home/.povray/3.7" "$own_includes"
{ cat /etc/povray/3.7/povray.ini; echo "Library_Path=\"$own_includes\""; } >"$home/.povray/3.7/povray.ini"
printf '#declare JourneyOwnColour = rgb <0.8, 0.4, 0.1>;\n' >"$own_includes/journey-own.inc"

step "start"
if ! start_and_wait; then
  cat "$work/tavrel3d.err" >&2
  exit 1
fi
shot start
log "main window: $(main_title)"

step "create a sphere, a box and a light"
focus "$main_re" || fail "cannot focus the main window"
before=$(scene_items | wc -l)
menu_item alt+c "Light Source" || fail "no Light Source item"
menu_item alt+c "Box" || fail "no Box item"
menu_item alt+c "Sphere" || fail "no Sphere item"
refresh_map
sphere=$(scene_items | grep -E '^Sphere' | tail -n 1)
box=$(scene_items | grep -E '^Box' | tail -n 1)
light=$(scene_items | grep -Ei '^Light' | tail -n 1)
log "scene rows: $(scene_items | tr '\n' ',')"
[ -n "$sphere" ] && [ -n "$box" ] && [ -n "$light" ] ||
  fail "the scene tree does not show a new sphere, box and light (rows: $(scene_items | tr '\n' ','))"
[ "$(scene_items | wc -l)" -ge $((before + 3)) ] || fail "fewer than three new rows"
shot created

step "move the sphere with a view drag"
if [ -n "$sphere" ] && line=$(wait_item 5 "$scene_tree" "$sphere"); then
  click_line "$line"
fi
refresh_map
click_tool Form_Main ToolButton_Translate || fail "no translation tool button"
open_rollup Form_Main Transform || fail "no Transform roll-up"
settle
refresh_map
# The views: the GL widgets of the viewer, the largest first.
views=$(awk -F'\t' '$1 == "widget" && $3 ~ /OpenGL|TavrelView/ && $6 > 100 && $7 > 100' "$map")
log "views: $(echo "$views" | cut -f2,3 | tr '\n' ' ')"
transform_before=$(awk -F'\t' '$1 == "widget" && $3 ~ /LineEdit|Edit/' "$map" | cut -f2,8 | tr '\n' ' ')
view=$(echo "$views" | head -n 1)
if [ -n "$view" ]; then
  read -r vx vy vw vh < <(echo "$view" | cut -f4-7 | tr '\t' ' ')
  cx=$((vx + vw / 2))
  cy=$((vy + vh / 2))
  shot before-drag
  xdotool mousemove --sync "$cx" "$cy"
  settle
  xdotool mousedown 1
  for d in 10 20 30 40 50 60; do
    xdotool mousemove --sync $((cx + d)) "$cy"
    nap 0.05
  done
  xdotool mouseup 1
  # The program follows the drag at its own pace: the fields show the move once it has caught up.
  for _ in $(tries 10); do
    refresh_map
    transform_after=$(awk -F'\t' '$1 == "widget" && $3 ~ /LineEdit|Edit/' "$map" | cut -f2,8 | tr '\n' ' ')
    [ "$transform_before" != "$transform_after" ] && break
    nap 0.25
  done
  [ "$transform_before" != "$transform_after" ] ||
    fail "no edit field changed with the drag (fields: $transform_after)"
  shot dragged
else
  fail "no view found"
fi

step "rename the sphere"
focus "$main_re"
if [ -n "$sphere" ] && line=$(wait_item 5 "$scene_tree" "$sphere"); then
  click_line "$line"
fi
xdotool key F2
if line=$(wait_class 10 "(RVL::)?TForm_Rename"); then
  focus_title "$(echo "$line" | cut -f2)"
  xdotool key ctrl+a
  xdotool type --delay 5 "JourneyBall"
  shot rename-dialog
  xdotool key Return
  wait_item 10 "$scene_tree" JourneyBall >/dev/null || fail "the tree does not show JourneyBall"
else
  fail "no rename window"
fi
shot renamed

step "undo and redo"
focus "$main_re"
xdotool key ctrl+z
if wait_item 10 "$scene_tree" "$sphere" >/dev/null; then
  shot undone
else
  fail "undo did not bring back the name $sphere"
fi
xdotool key ctrl+y
wait_item 10 "$scene_tree" JourneyBall >/dev/null || fail "redo did not bring back JourneyBall"
shot redone

step "material editor: a new texture offered in the sphere's open roll-up, and worn"
# The sphere's Texture roll-up is open while the texture is made: its list follows the editor,
# without the sphere being selected again.
focus "$main_re"
if line=$(wait_item 5 "$scene_tree" JourneyBall); then click_line "$line"; fi
open_rollup Form_Main Texture || fail "no Texture roll-up"
settle
focus "$main_re"
xdotool key F12
if wait_for 15 window "Material Editor" >/dev/null; then
  # Below the main window's menu bar, wide enough for every tool button.
  place "^Material Editor\$" 0 50 1280 700
  focus "^Material Editor\$"
  for button in ToolButton_NewPigment ToolButton_NewNonPatternedTexture; do
    click_tool Form_MaterialEditor "$button" || fail "no button $button"
  done
  refresh_map
  log "material rows: $(item_lines "$material_tree" '.*' | cut -f7 | tr '\n' ',')"
  item_lines "$material_tree" 'Pigment[0-9]*' | grep -q . || fail "no new pigment in the material tree"
  if line=$(wait_item 5 "$material_tree" "Non_Patterned_Texture.*"); then click_line "$line"; fi
  # The texture's body, and in the body a pigment of one solid colour: each made from the popup
  # of the row it goes in, where the new row becomes the current one.
  texture=$(item_lines "$material_tree" "Non_Patterned_Texture.*" | tail -n 1 | cut -f7)
  material_verb "$texture" "plain texture" || fail "no plain texture item for $texture"
  material_verb "Plain_Texture_Body.*" "pigment" || fail "no pigment item for the texture's body"
  material_verb "Pigment.*" "solid color pigment" || fail "no solid color item for the body's pigment"
  refresh_map
  log "material rows: $(item_lines "$material_tree" '.*' | cut -f7 | tr '\n' ',')"
  shot material-editor
  # The sphere wears the texture: the open roll-up's texture list in the main window.
  focus "$main_re"
  refresh_map
  if widget_in Form_Main RVLComboBox_Texture | grep -q .; then
    choose_in_combo Form_Main RVLComboBox_Texture "$texture" || fail "no $texture in the texture list"
    worn=$(widget_in Form_Main RVLComboBox_Texture | cut -f8)
    log "texture worn: $worn"
    [ -n "$worn" ] && [ "$worn" != "<<none>>" ] || fail "the sphere wears no texture"
  else
    fail "no texture list for the sphere"
  fi
  shot textured
else
  fail "no material editor window"
fi

step "save"
focus "$main_re"
xdotool key ctrl+s
answer_file_dialog "$scene" || fail "no save dialog"
for _ in $(tries 10); do [ -s "$scene" ] && break; nap 0.25; done
[ -s "$scene" ] || fail "no scene file at $scene"
grep -qa JourneyBall "$scene" || fail "the saved scene does not hold JourneyBall"
# The file is written off the window's thread: the caption follows once the writing has ended.
for _ in $(tries 10); do
  refresh_map
  [[ "$(main_title)" == *journey.rvl* ]] && break
  nap 0.25
done
[[ "$(main_title)" == *journey.rvl* ]] || fail "the caption does not name journey.rvl: $(main_title)"
shot saved

step "quit"
focus "$main_re"
menu_item alt+f "E&xit" || fail "no Exit item"
wait_exit_or_abort 30
[ "$exit_status" = 0 ] || fail "the program ended with $exit_status"
grep -q "LeakSanitizer" "$work/tavrel3d.err" && fail "leak report at the first quit"

step "start again and reopen"
start_and_wait
focus "$main_re"
menu_item alt+f "&Reopen" ".*journey.rvl" || fail "no Reopen item naming journey.rvl"
wait_item 15 "$scene_tree" JourneyBall >/dev/null || fail "the reopened scene has no JourneyBall"
refresh_map
[[ "$(main_title)" == *journey.rvl* ]] || fail "the caption does not name journey.rvl: $(main_title)"
rows_saved=$(scene_rows | wc -l)
shot reopened

step "merge a script"
script="$home/Journey/spheres.pov"
cp "$here/spheres.pov" "$script"
if editor=$(open_script "$script"); then
  merge_script "$editor" merge-progress || fail "the merge did not run to its end"
  shot merged-editor
  focus "$main_re"
  wait_rows -ge $((rows_saved + 10)) || fail "the merge did not add 10 spheres"
  log "rows after merge: $(scene_rows | wc -l) (before $rows_saved)"
  shot merged
  close_editor "$editor"
else
  fail "no script editor for spheres.pov"
fi

# Debian's include files from a fresh account: the first start took povray's library paths into
# the importer's search paths (nobody set any), and the files' own older #version keeps their
# old syntax from being warned of, as povray keeps it. The merge is undone at the end: the
# scene goes on as it was.
step "merge a script of Debian's colours and textures"
includes_script="$home/Journey/debian-includes.pov"
cp "$here/debian-includes.pov" "$includes_script"
# The store keeps names and values as hexadecimal digits.
include_hex=$(printf '%s' /usr/share/povray-3.7/include | od -An -tx1 | tr -d ' \n')
grep -qF "$include_hex" "$home/.config/Tavrel3D/registry" ||
  fail "the settings store holds no search path to Debian's include folder"
refresh_map
rows_before=$(scene_rows | wc -l)
if editor=$(open_script "$includes_script"); then
  merge_script "$editor" includes-progress || fail "the merge did not run to its end"
  refresh_map
  shot includes-merged-editor
  messages=$(item_lines '.*/ListBox_MessageView' '.*' | cut -f7)
  [ -z "$messages" ] || fail "the merge left messages: $(echo "$messages" | head -n 5 | tr '\n' '|')"
  focus "$main_re"
  wait_rows -ge $((rows_before + 2)) ||
    fail "the merge did not add the sphere and the box: $rows_before rows before, $(scene_rows | wc -l) after"
  shot includes-merged
  close_editor "$editor"
  focus "$main_re"
  xdotool key ctrl+z
  wait_rows -eq "$rows_before" || fail "undo did not take the merge back"
else
  fail "no script editor for debian-includes.pov"
fi

# An include file found through the user's own povray.ini, as povray finds it. The merge is
# undone at the end.
step "merge a script that includes a file of the user's own povray.ini"
own_script="$home/Journey/own-include.pov"
printf '#version 3.7;\n#include "journey-own.inc"\nsphere { <0, 2, 0>, 0.5 pigment { color JourneyOwnColour } }\n' >"$own_script"
refresh_map
rows_before=$(scene_rows | wc -l)
if editor=$(open_script "$own_script"); then
  merge_script "$editor" own-include-progress || fail "the merge did not run to its end"
  refresh_map
  messages=$(item_lines '.*/ListBox_MessageView' '.*' | cut -f7)
  [ -z "$messages" ] || fail "the merge left messages: $(echo "$messages" | head -n 5 | tr '\n' '|')"
  focus "$main_re"
  wait_rows -ge $((rows_before + 1)) ||
    fail "the merge did not add the sphere: $rows_before rows before, $(scene_rows | wc -l) after"
  close_editor "$editor"
  focus "$main_re"
  xdotool key ctrl+z
  wait_rows -eq "$rows_before" || fail "undo did not take the merge back"
else
  fail "no script editor for own-include.pov"
fi

step "replace with an error at line 50"
broken="$home/Journey/broken.pov"
cp "$here/broken.pov" "$broken"
refresh_map
rows_before=$(scene_rows | wc -l)
title_before=$(main_title)
focus "$main_re"
menu_item alt+f "&Open..." || fail "no Open item"
answer_file_dialog "$broken" || fail "no open dialog for the broken script"
if wait_for 20 window "[^\t]*broken.pov[^\t]*" >/dev/null; then
  editor=$(map_lines window "[^\t]*broken.pov[^\t]*" | cut -f2 | head -n 1)
  focus_title "$editor"
  xdotool key alt+s Right
  if line=$(wait_action 5 "Replace Current Scene"); then
    click_line "$line"
    # A modified scene asks first whether to save it: No, the Replace is to take its place.
    if box=$(wait_class 5 QMessageBox); then
      log "question: $(map_lines widget qt_msgbox_label | cut -f8 | head -n 1)"
      focus_title "$(echo "$box" | cut -f2)"
      xdotool key n
    fi
    confirm_import replace-progress || log "no progress window to confirm"
  else
    fail "no Replace Current Scene"
  fi
  # The parser's message names the line; the program may also tell it in a message box.
  refresh_map
  shot replace-error
  if ! item_lines '.*/ListBox_MessageView' '.*' | cut -f7 | grep -qw 50; then
    fail "the message list does not name line 50: $(item_lines '.*/ListBox_MessageView' '.*' | cut -f7 | tr '\n' '|')"
  fi
  # Close any message box the failure showed.
  for _ in 1 2 3; do
    box=$(awk -F'\t' '$1 == "window" && $3 ~ /MessageBox|TForm_Exception|TForm_FileCorrupted/' "$map" | head -n 1)
    [ -z "$box" ] && break
    focus_title "$(echo "$box" | cut -f2)" && xdotool key Return
    settle
    refresh_map
  done
  focus "$main_re"
  refresh_map
  [ "$(scene_rows | wc -l)" -eq "$rows_before" ] ||
    fail "the failed Replace changed the scene: $rows_before rows before, $(scene_rows | wc -l) after"
  [ "$(main_title)" = "$title_before" ] ||
    fail "the failed Replace changed the caption: '$title_before' became '$(main_title)'"
  item_lines "$scene_tree" JourneyBall | grep -q . || fail "JourneyBall is gone after the failed Replace"
  shot replace-kept
  close_editor "$editor"
else
  fail "no script editor for broken.pov"
fi

step "render"
focus "$main_re"
marker="$work/before-render"
touch "$marker"
xdotool key F9
# The first render asks whether to enable the link with POV-Ray: Yes. The picture is written
# beside the scene and shown in the render window.
rendered=
boxes_seen=
rm -f "$work/boxes"
for _ in $(seq 100); do
  program_runs || break
  if [ "$(answer_boxes)" -gt 0 ]; then
    # A notice that the render cannot go on ends the wait.
    grep -qE 'Could not|Unable|rror' "$work/boxes" 2>/dev/null && break
    continue
  fi
  picture=$(find "$home/Journey" -maxdepth 1 -newer "$marker" -type f \
    \( -iname '*.png' -o -iname '*.bmp' -o -iname '*.tga' -o -iname '*.ppm' \) -size +0 | head -n 1)
  # The render window: the renderer host's own ("POV-Ray", another process) or the program's.
  if [ -n "$picture" ] && { [ -n "$(window_id '^POV-Ray$')" ] ||
    awk -F'\t' '$1 == "window" && $3 ~ /TForm_RenderPreview$/' "$map" | grep -q .; }; then
    rendered=$picture
    break
  fi
  nap 0.25
done
boxes_seen=$(tr '\n' ' ' <"$work/boxes" 2>/dev/null)
log "messages on the way: ${boxes_seen:-none}"
if [ -n "$rendered" ]; then
  log "picture: $rendered ($(stat -c %s "$rendered") bytes)"
  # The program has shown what it was told of the render's end.
  settle
  shot rendered
else
  fail "no picture beside the scene and a Render window after F9 (messages: ${boxes_seen:-none})"
  log "files written since F9: $(find "$home" -newer "$marker" -type f | tr '\n' ' ')"
  shot render-failed
fi
answer_boxes >/dev/null

# --- F9 brings POV-Ray's window to the front; a second F9 is refused; Stop ends the render ---
step "F9: POV-Ray's window comes to the front, a second F9 meets a busy renderer, Stop ends it"
# The render window of another process stands over the maximised main window while the render
# runs.
pov_on_top() { stacked_above "$(window_id '^POV-Ray$')" "$(window_id "$main_re")"; }
# The keys go where the keyboard is: the main window has it, for the window manager and for the
# program (which routes its shortcuts by its own active window), before they are pressed.
main_has_keys() {
  [ "$(($(active_window)))" = "$(window_id "$main_re")" ] &&
    refresh_map && [ "$(awk -F'\t' '$1 == "window" && $8 == 1 { print $2 }' "$map")" = "$(main_title)" ]
}
# Undo in the main window once it has the keyboard, as a user presses it there; waits until the
# scene tree has COUNT rows again.
undo_to_rows() {
  local round=0
  focus "$main_re"
  # A window manager may pass over a focus asked while another window was being mapped: asked
  # again every two seconds, as a user clicks again; the keys go nowhere else.
  until main_has_keys; do
    round=$((round + 1))
    if [ "$round" -gt "$(tries 15 | wc -l)" ]; then
      log "the main window never got the keyboard for Undo"
      return 1
    fi
    [ $((round % 8)) = 0 ] && focus "$main_re"
    nap 0.25
  done
  xdotool key ctrl+z
  wait_rows -eq "$1"
}
# The povray that this run's renderer host runs, if any.
own_povray() {
  local p
  for p in $(own_processes); do
    [ "$(cat "/proc/$p/comm" 2>/dev/null)" = povray ] && echo "$p"
  done | head -n 1
}
# The scene gets a light of many samples: seconds of rendering on many cores. Its povray waits at
# the gate as it starts, is let go until it is past its start and held (SIGSTOP) then, and let go
# in slices of a tenth of a second (less than a block of the picture takes) until POV-Ray's window
# shows part of the picture: then held until Stop, so that the render outlasts the step on any
# machine and build.
slow="$home/Journey/steadylight.pov"
cp "$here/steadylight.pov" "$slow"
refresh_map
rows_before_slow=$(scene_rows | wc -l)
if editor=$(open_script "$slow"); then
  merge_script "$editor" slow-merge-progress || fail "steadylight.pov was not merged"
  close_editor "$editor"
else
  fail "steadylight.pov did not open in the script editor"
fi
# The main window fills the screen, as a user's does; the render window stands behind it.
focus "$main_re"
main_id=$(window_id "$main_re")
xdotool windowstate --add MAXIMIZED_VERT,MAXIMIZED_HORZ "$main_id" 2>/dev/null ||
  xdotool windowsize "$main_id" 100% 100%
settle
pov_on_top && fail "POV-Ray's window is on top before F9"
# The renderer hosts that run since the first render, looked up once (a look at every process
# is slow on a loaded machine): their povray is found with a cheap look, often.
step_hosts=$(for p in $(own_processes); do
  [ "$(cat "/proc/$p/comm" 2>/dev/null)" = pvengine ] && echo "$p"
done | paste -sd, -)
log "renderer hosts before F9: ${step_hosts:-none}"
# The povray of this F9: a child of a host that is not one from before (the last render's may
# still be ending) and has not ended (an ended one stays a zombie until its host reaps it).
povrays_before=" $(pgrep -P "${step_hosts:-0}" -x povray 2>/dev/null | tr '\n' ' ')"
# Sets found to a povray of the given hosts (comma-separated) that runs and is not one of
# $povrays_before. With the shell's own reads only, from the hosts' lists of children: on two
# cores that the program, its X server and povray keep busy, a look that starts processes
# (pgrep reads five files of every process) took seconds, and povray drew the whole picture
# before it was seen.
find_povray() {
  local host list child children
  found=
  for host in ${1//,/ }; do
    for list in /proc/"$host"/task/*/children; do
      children=()
      read -r -a children 2>/dev/null <"$list"
      for child in "${children[@]}"; do
        if new_live_povray "$child"; then
          found=$child
          return 0
        fi
      done
    done
  done
  return 1
}
# Whether the process is a povray that runs and is not one of $povrays_before; an ended one
# stays a zombie until its host reaps it.
# Its start is noted (povray_started), so that the povray is signalled later and no program that
# got its number after it ended.
declare -A povray_started
new_live_povray() {
  local comm start
  [[ "$povrays_before" == *" $1 "* ]] && return 1
  read -r comm 2>/dev/null <"/proc/$1/comm" && [ "$comm" = povray ] || return 1
  process_start "$1" start || return 1
  povray_started[$1]=$start
}
# povray_runs PID, signal_povray SIGNAL PID: for a povray new_live_povray took.
povray_runs() { same_process "$1" "${povray_started[$1]:-}"; }
signal_povray() { signal_same "$1" "$2" "${povray_started[$2]:-}"; }
# How long ago the process started, in seconds: told where a render is held, so that a late
# hold shows in the log.
process_age() {
  local stat uptime
  read -r stat 2>/dev/null <"/proc/$1/stat" || return
  read -r uptime _ </proc/uptime
  stat=${stat##*) }
  read -r -a stat <<<"$stat"
  awk -v up="$uptime" -v start="${stat[19]}" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { printf "%.1f s", up - start / hz }'
}
# The state of a process (R, S, T for stopped, Z), empty when it is gone.
process_state() {
  local stat
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  stat=${stat##*) }
  echo "${stat%% *}"
}
# Holds the povray of the render just asked for, which comes to the gate stopped: let go there,
# it is held (SIGSTOP) once past its start. Sets held to it, or to nothing when none came within
# a minute. A povray that gives up on its own start (its wait for its threads is timed by the
# clock, which a loaded machine can outlast) is started once more by the host, and comes to the
# gate again: it is held the same way, so that no run of the render goes on unheld.
hold_gated_povray() {
  local i p
  held=
  for i in $(seq 1200); do
    find_povray "$step_hosts"
    if [ -z "$found" ] && ((i % 100 == 0)); then
      for p in $(own_povray); do new_live_povray "$p" && found=$p; done
    fi
    if [ -n "$found" ] && [ "$(process_state "$found")" = T ] && pace start "$found" &&
      new_live_povray "$found"; then
      held=$found
      return 0
    fi
    nap 0.05
  done
  return 1
}
touch "$povray_gate"
xdotool key F9
hold_gated_povray
povray=$held
log "povray of the F9 held: ${povray:-none}${povray:+, started $(process_age "$povray") before}"
for _ in $(tries 15); do
  pov_on_top && break
  nap 0.25
done
# For the picture alone (the host's window paints in its own time; no check waits on it).
nap 0.5
shot f9-front
[ -n "$povray" ] || fail "no povray runs after F9"
pov_on_top || fail "POV-Ray's window did not come to the front over the maximised main window"
# The window tells the render's progress.
log "POV-Ray's window: $(xdotool getwindowname "$(window_id '^POV-Ray$')" 2>/dev/null)"
# A second F9 while it renders: the render goes on, and the user is told that POV-Ray is busy.
focus "$main_re"
rm -f "$work/boxes"
xdotool key F9
answer_boxes >/dev/null
busy=$(cat "$work/boxes" 2>/dev/null)
log "messages of the second F9: ${busy:-none}"
[[ "$busy" == *"POV-Ray is busy rendering by Tavrel3D request"* ]] ||
  fail "a second F9 during the render did not say that POV-Ray is busy"
[ -n "$povray" ] && ! povray_runs "$povray" && fail "the second F9 ended the running render"
[ "$(own_povray)" = "$povray" ] || fail "the second F9 started another povray ($(own_povray), was $povray)"
# Stop in POV-Ray's window (Escape) ends the render; the modeler says it was cancelled there.
focus '^POV-Ray$'
# Its status bar tells how far povray has come.
shot rendering-progress
[ -n "$(own_povray)" ] ||
  fail "the render ended before Stop was pressed"
# POV-Ray's window shows the picture as povray draws it, block by block, while it renders. Its
# picture is taken from the X server, as a user sees it.
pov_id=$(window_id '^POV-Ray$')
drawn=
for _ in $(seq 600); do
  # A povray that gave up on its start in a slice: the host's next one is held at the gate.
  if [ -n "$povray" ] && ! povray_runs "$povray"; then
    povrays_before="$povrays_before$povray "
    hold_gated_povray
    log "povray of the F9 ended in a slice; the host's next one held: ${held:-none}"
    povray=$held
  fi
  [ -n "$povray" ] || break
  pace slice "$povray"
  # The host reads what povray drew every tenth of a second, and the window shows it a moment
  # later.
  nap 0.3
  if [ -n "$pov_id" ] && xwd -silent -id "$pov_id" -out "$work/pov.xwd" 2>/dev/null; then
    drawn=$("$here/window-picture.py" "$work/pov.xwd" "$shots/pov-window-mid-render.png" 2>&1)
    read -r _ count _ all <<<"$drawn"
    # A hundredth of the picture: a few of povray's blocks.
    [[ "$count" =~ ^[0-9]+$ && "$all" =~ ^[0-9]+$ ]] && [ "$all" -gt 0 ] &&
      [ "$count" -gt $((all / 100)) ] && break
  fi
  drawn=
done
# Later renders start unheld; one that came to the gate meanwhile goes on.
rm -f "$povray_gate"
if find_povray "$step_hosts" && [ "$found" != "$povray" ] && [ "$(process_state "$found")" = T ]; then
  signal_povray CONT "$found"
fi
log "POV-Ray's window mid-render: ${drawn:-nothing drawn}"
[ -n "$(own_povray)" ] || fail "the render ended before POV-Ray's window was looked at mid-render"
[ -n "$drawn" ] || fail "POV-Ray's window showed no part of the picture while povray rendered"
# Held in its first second and let go in tenths of a second, povray has drawn a few blocks when
# they show: most of the picture means that it was held only as it ended, and the look above saw
# no render in progress.
[ -n "$drawn" ] && [ "$count" -gt $((all * 9 / 10)) ] &&
  fail "POV-Ray's window showed most of the picture ($drawn) at the first look: povray was held late"
# Stop goes to a povray that runs.
[ -n "$povray" ] && signal_povray CONT "$povray"
rm -f "$work/boxes"
xdotool key Escape
for _ in $(tries 10); do
  [ -z "$(own_povray)" ] && break
  nap 0.25
done
[ -z "$(own_povray)" ] || fail "povray still runs after Stop"
# For the picture alone (the host's window paints in its own time; no check waits on it).
nap 0.5
shot stopped
# The modeler hears of the stop through the renderer host's link, which a loaded machine may
# deliver a few seconds late: its notice is waited for as a user waits for it.
for _ in $(tries 10); do
  answer_boxes >/dev/null
  grep -q "Render Canceled By User Outside Tavrel3D" "$work/boxes" 2>/dev/null && break
  nap 0.25
done
stopped_boxes=$(cat "$work/boxes" 2>/dev/null)
log "messages after Stop: ${stopped_boxes:-none}"
[[ "$stopped_boxes" == *"Render Canceled By User Outside Tavrel3D"* ]] ||
  fail "the modeler did not hear that the render was stopped"
# The slow light goes again: later renders take their usual time.
undo_to_rows "$rows_before_slow" ||
  fail "undoing the merge of steadylight.pov left $(scene_rows | wc -l) rows (before $rows_before_slow)"
place "$main_re" 0 0 1280 1000
# --- end of the F9 and Stop step ---

# --- POV-Ray's window and the modeler's: previews, the POV-Ray button, a busy box ---
step "POV-Ray's window: a preview leaves it behind, the POV-Ray button brings it forward, a busy box stays above it"
# The renderer hosts of this run (a look at every process's environment: slow on a loaded
# machine, so taken once), and the povray one of them runs (a cheap look, taken often).
own_hosts() {
  local p
  for p in $(own_processes); do
    [ "$(cat "/proc/$p/comm" 2>/dev/null)" = pvengine ] && echo "$p"
  done
}
hosts_before=$(own_hosts)
[ "$(echo "$hosts_before" | grep -c .)" -eq 1 ] || log "renderer hosts running before: $hosts_before"
hosts_povray() {
  local h
  for h in $hosts_before; do pgrep -P "$h" -x povray; done 2>/dev/null | head -n 1
}
# A preview of the texture made in the material editor: POV-Ray's window stays behind the editor.
focus "$main_re"
xdotool key F12
if wait_for 15 window "Material Editor" >/dev/null; then
  place "^Material Editor\$" 0 50 1280 700
  focus "^Material Editor\$"
  # The texture made before, under its collection (shut since the program was started again).
  if ! line=$(wait_item 2 "$material_tree" "${texture:-Non_Patterned_Texture.*}") &&
    line=$(wait_item 5 "$material_tree" Textures); then
    click_line "$line"
    xdotool key Right
    settle
  fi
  if line=$(wait_item 5 "$material_tree" "${texture:-Non_Patterned_Texture.*}"); then
    click_line "$line"
  else
    fail "no row of the texture in the material editor"
  fi
  stacked_above "$(window_id '^Material Editor$')" "$(window_id '^POV-Ray$')" ||
    fail "the material editor is not over POV-Ray's window before the preview"
  xdotool key F9
  # The preview's povray comes and goes; a small one may come and go between two looks.
  seen=
  for _ in $(seq 60); do
    if [ -n "$(hosts_povray)" ]; then seen=1; elif [ -n "$seen" ]; then break; fi
    nap 0.2
  done
  [ -n "$seen" ] || log "no povray seen for the preview (it may have been quick)"
  nap 1
  shot preview-behind
  stacked_above "$(window_id '^POV-Ray$')" "$(window_id '^Material Editor$')" &&
    fail "the material preview brought POV-Ray's window over the material editor"
  answer_boxes >/dev/null
else
  fail "no material editor window"
fi

# The POV-Ray tool button with POV-Ray running behind the main window: its window comes forward,
# no second host starts, also when the button is clicked twice.
focus "$main_re"
stacked_above "$(window_id "$main_re")" "$(window_id '^POV-Ray$')" ||
  fail "the main window is not over POV-Ray's window before the POV-Ray button"
click_tool Form_Main ToolButton_POV || fail "no POV-Ray tool button"
click_tool Form_Main ToolButton_POV || fail "no POV-Ray tool button"
for _ in $(tries 10); do
  pov_on_top && break
  nap 0.25
done
# A host that the clicks started runs once the program has taken them: a start returns once the
# host runs, and a host that does not run opens no window.
settle
shot pov-button
pov_on_top || fail "the POV-Ray button did not bring POV-Ray's window to the front"
[ "$(own_hosts)" = "$hosts_before" ] ||
  fail "the POV-Ray button started another renderer host ($(own_hosts | tr '\n' ' '), were $hosts_before)"
[ "$(xdotool search --onlyvisible --name '^POV-Ray$' 2>/dev/null | wc -l)" -eq 1 ] ||
  fail "more than one POV-Ray window after the POV-Ray button"

# F9 and at once F9 again, as an impatient user does: the second meets the busy box, which is
# left open until the render ends and POV-Ray's window comes to the front; the box stays above
# it, and once answered the main window takes its menus. The render must outlast the second F9
# on any machine and build: the scene gets a light of many samples (seconds on many cores), and
# its povray is held (SIGSTOP) from the moment it is seen until the busy box has come.
steady="$home/Journey/steadylight.pov"
cp "$here/steadylight.pov" "$steady"
refresh_map
rows_before_steady=$(scene_rows | wc -l)
if editor=$(open_script "$steady"); then
  merge_script "$editor" steady-merge-progress || fail "steadylight.pov was not merged"
  close_editor "$editor"
else
  fail "steadylight.pov did not open in the script editor"
fi
focus "$main_re"
for _ in $(tries 15); do
  main_has_keys && break
  nap 0.25
done
main_has_keys || fail "the main window does not have the keyboard before F9 F9 (X: $(xdotool getactivewindow getwindowname 2>/dev/null), program: $(awk -F'\t' '$1 == "window" && $8 == 1 { print $2 }' "$map"))"
step_hosts=$(echo $hosts_before | tr ' ' ',')
povrays_before=" $(pgrep -P "${step_hosts:-0}" -x povray 2>/dev/null | tr '\n' ' ')"
# Held from its start, as the first F9's render was: a povray that outran the second key would
# leave no render for the busy box to stand for.
touch "$povray_gate"
xdotool key F9 F9
hold_gated_povray
rm -f "$povray_gate"
[ -n "$held" ] && log "povray of the first F9 held: $held, started $(process_age "$held") before" ||
  log "no povray of the first F9 seen to hold"
# Lets the held povray finish its render.
release_povray() { [ -n "$held" ] && signal_povray CONT "$held"; held=; }
# Two renders' files and a box shown under the sanitizers on two loaded cores: the box may take
# longer than a look at the screen, as the other waits of the renders here.
wait_busy_box() {
  busy_id=
  for _ in $(seq "$1"); do
    busy_id=$(window_id '^POV-Ray is Busy$')
    [ -n "$busy_id" ] && return 0
    nap 0.25
  done
  return 1
}
pressed=$SECONDS
if ! wait_busy_box 40 && [ -n "$(hosts_povray)" ] &&
  [ "$(($(active_window)))" = "$(window_id '^POV-Ray$')" ]; then
  # The first F9's render took POV-Ray's window to the front with the keyboard (Escape stops the
  # render there) before the second key came: on two loaded cores a key typed at once can come
  # later than that, and POV-Ray's window has no use for F9. The user presses it again where the
  # modeler has the keyboard.
  log "the second F9 went to POV-Ray's window: F9 once more in the main window"
  focus "$main_re"
  xdotool key F9
fi
[ -n "$busy_id" ] || wait_busy_box 240
release_povray
if [ -n "$busy_id" ]; then
  log "the busy box came $((SECONDS - pressed)) s after F9 F9"
  shot busy-box
  # The steady light's render: seconds on many cores, under a minute on two.
  for _ in $(tries 30); do
    [ -z "$(hosts_povray)" ] && break
    nap 0.2
  done
  [ -z "$(hosts_povray)" ] || fail "the render did not end"
  for _ in $(tries 5); do
    stacked_above "$(window_id '^POV-Ray$')" "$(window_id "$main_re")" && break
    nap 0.25
  done
  nap 1
  shot busy-box-after-render
  stacked_above "$(window_id '^POV-Ray$')" "$(window_id "$main_re")" ||
    fail "POV-Ray's window did not come to the front at the render's end"
  stacked_above "$busy_id" "$(window_id '^POV-Ray$')" ||
    fail "the busy box went under POV-Ray's window at the render's end"
  answer_boxes >/dev/null
  # The main window's menu bar answers a click at once.
  refresh_map
  bar=$(widget_in Form_Main MainMenu1 | head -n 1)
  if [ -n "$bar" ]; then
    IFS=$'\x1f' read -r -a f <<<"${bar//$'\t'/$'\x1f'}"
    click_at $((f[3] + 20)) $((f[4] + f[6] / 2))
    if wait_action 5 "&Open..." >/dev/null; then
      shot menus-after-busy
    else
      fail "the main window's File menu did not open after the busy box"
    fi
    xdotool key Escape Escape
    # The menu is gone before the next keys: an open menu takes them.
    for _ in $(tries 10); do
      refresh_map && [ -z "$(action_line "&Open...")" ] && break
      nap 0.25
    done
  else
    fail "no menu bar in the main window"
  fi
else
  # Where the keys went: the window with the keyboard now, and whether the first F9's render runs.
  refresh_map
  log "no busy box: the keyboard is with $(xdotool getactivewindow getwindowname 2>/dev/null); povray of the first F9: $(hosts_povray | grep . || echo none)"
  shot no-busy-box
  fail "a second F9 during the render showed no busy box"
fi
answer_boxes >/dev/null
# The steady light goes again: later renders take their usual time.
undo_to_rows "$rows_before_steady" ||
  fail "undoing the merge of steadylight.pov left $(scene_rows | wc -l) rows (before $rows_before_steady)"
place "$main_re" 0 0 1280 1000
# --- end of the step of POV-Ray's window and the modeler's ---

step "objects time line: keys at frames 0 and 20 on the sphere's translation, playback"
focus "$main_re"
menu_item alt+w "Time Line" || fail "no Window > Time Line item"
tree=Form_ObjectsTimeLine/VirtualDrawTree_TimeLine_Objects
if wait_for 15 window "Time Line" >/dev/null; then
  # Clear of the main window's playback buttons at its bottom: the time line stays on top.
  place "^Time Line\$" 0 430 1280 440
  focus "^Time Line\$"
  if row=$(wait_item 5 "$tree" JourneyBall); then
    click_line "$row"
    # New Track > translate > x (the submenu groups the parameters by their dotted captions):
    # the track starts with a key at the frame on edition, 0.
    click_line "$row" 3
    if line=$(wait_action 5 "New Track"); then
      click_line "$line"
      if line=$(wait_action 5 "&?translate"); then
        click_line "$line"
        if line=$(wait_action 5 "&?x"); then
          click_line "$line"
        else
          fail "no x under New Track > translate"
        fi
      else
        fail "no translate under New Track"
      fi
    else
      fail "no New Track item"
    fi
    # A failure shows a window of its own, modal, from the click on the item: once the program
    # answers after the click, it is there. Its text goes to the log.
    answer_boxes >/dev/null
    settle
    if failure=$(awk -F'\t' '$1 == "window" && $3 ~ /^(RVL::)?TForm_Exception$/' "$map" | grep .); then
      fail "New Track failed: $(awk -F'\t' '$1 == "widget" && $9 ~ /Exception/' "$map" | cut -f8 | tr '\n' ' ')"
      shot new-track-failure
      focus_title "$(echo "$failure" | cut -f2)" && xdotool key Return
    fi
    xdotool key Escape Escape Escape
    shot track
    # Frame 20 on the track's row: the frame-on-edition marker stands at frame 0, frames are
    # 7 pixels apart. An object's first track is drawn on the object's own row (its caption in
    # the Tracks column); only the New Key item below tells that the track is there.
    if track=$(item_lines "$tree" "[^\t]*translate.x[^\t]*|x" | head -n 1) && [ -n "$track" ] ||
      track=$(wait_item 5 "$tree" JourneyBall); then
      refresh_map
      marker=$(map_lines widget RVLTimeLineScanner_FrameOnEdition | head -n 1)
      read -r tx ty tw th < <(echo "$track" | cut -f3-6 | tr '\t' ' ')
      read -r mx _ mw _ < <(echo "$marker" | cut -f4-7 | tr '\t' ' ')
      key_x=$((mx + mw / 2 + 20 * 7))
      key_y=$((ty + th / 2))
      click_at "$key_x" "$key_y"
      click_at "$key_x" "$key_y" 3
      if line=$(wait_action 5 "New Key"); then click_line "$line"; else fail "no New Key item"; fi
      xdotool key Escape
      click_at "$key_x" "$key_y"
      click_at "$key_x" "$key_y" 3
      if line=$(wait_action 5 "Edit Key"); then
        click_line "$line"
        if edit=$(wait_for 10 widget RVLEdit_Value); then
          click_line "$edit"
          xdotool key ctrl+a
          xdotool type "3"
          xdotool key Return
          settle
          shot key-20
          # The key dialog, when it is a window of its own, closes with Escape.
          xdotool key Escape
        else
          fail "no value field for the key"
        fi
      else
        fail "no Edit Key item"
        xdotool key Escape
      fi
    else
      fail "no translate.x track row under JourneyBall"
    fi
    shot keys
  else
    fail "the time line does not list JourneyBall"
  fi
  # Playback from the main window: the sphere's translation changes while it plays.
  focus "$main_re"
  if line=$(wait_item 5 "$scene_tree" JourneyBall); then click_line "$line"; fi
  refresh_map
  fields_before=$(awk -F'\t' '$1 == "widget" && $3 ~ /Edit/' "$map" | cut -f2,8 | md5sum)
  play=$(map_lines widget ToolButton_Play | head -n 1)
  if [ -n "$play" ]; then
    click_line "$play"
    moved=
    for _ in $(tries 4); do
      refresh_map
      fields_now=$(awk -F'\t' '$1 == "widget" && $3 ~ /Edit/' "$map" | cut -f2,8 | md5sum)
      if [ "$fields_now" != "$fields_before" ]; then
        moved=1
        break
      fi
      nap 0.1
    done
    shot playing
    [ -n "$moved" ] || fail "nothing changed while playing"
    # Stop: the fields keep still from then on (a second Play would play on, into the quit).
    refresh_map
    stop=$(map_lines widget ToolButton_Stop | head -n 1)
    if [ -n "$stop" ]; then
      click_line "$stop"
      still=
      fields_before=
      for _ in $(seq 20); do
        refresh_map
        fields_now=$(awk -F'\t' '$1 == "widget" && $3 ~ /Edit/' "$map" | cut -f2,8 | md5sum)
        if [ "$fields_now" = "$fields_before" ]; then
          still=1
          break
        fi
        fields_before=$fields_now
        nap 0.5
      done
      [ -n "$still" ] || fail "the fields still change after Stop"
    else
      fail "no stop button"
    fi
  else
    fail "no play button"
  fi
else
  fail "no Time Line window"
fi

step "an Edit Key that lands in front"
# The time line stays on top of the other windows; the key dialog it opens (modal) must come above
# it, active, and take what is typed without a click on it: under the time line it would leave
# the program looking frozen. The key is the one at frame 20 of JourneyBall's track.
tree=Form_ObjectsTimeLine/VirtualDrawTree_TimeLine_Objects
# edit_key_dialog X Y: Edit Key from the popup of the key at X Y; prints the dialog's map line.
edit_key_dialog() {
  click_at "$1" "$2"
  click_at "$1" "$2" 3
  local line
  line=$(wait_action 5 "Edit Key") || { xdotool key Escape; return 1; }
  click_line "$line"
  wait_class 10 "(RVL::)?TRVLFloatKeyDialogForm"
}
focus "$main_re"
# Frame 0 on edition, where the time line's marker then stands.
if line=$(wait_for 5 widget ToolButton_FirstFrame); then click_line "$line"; fi
if [ -z "$(window_id '^Time Line$')" ]; then
  focus "$main_re"
  xdotool key F11
fi
if wait_for 15 window "Time Line" >/dev/null && focus "^Time Line\$" &&
  row=$(wait_item 5 "$tree" JourneyBall); then
  refresh_map
  read -r _ ty _ th < <(echo "$row" | cut -f3-6 | tr '\t' ' ')
  read -r mx _ mw _ < <(map_lines widget RVLTimeLineScanner_FrameOnEdition | head -n 1 | cut -f4-7 | tr '\t' ' ')
  key_x=$((mx + mw / 2 + 20 * 7))
  key_y=$((ty + th / 2))
  if dialog=$(edit_key_dialog "$key_x" "$key_y"); then
    settle
    shot edit-key-in-front
    dialog_id=$(window_id "^$(echo "$dialog" | cut -f2)\$")
    line_id=$(window_id '^Time Line$')
    log "stacking: $(stacking | tr '\n' ' '); key dialog $dialog_id, time line $line_id, active $(active_window)"
    stacked_above "$dialog_id" "$line_id" || fail "the key dialog is not above the time line"
    [ -n "$dialog_id" ] && [ $(($(active_window))) = "$dialog_id" ] ||
      fail "the key dialog is not the active window"
    # Keys only: the value field has the keyboard from the start.
    xdotool key ctrl+a
    xdotool type "5"
    xdotool key Return
    wait_class_gone 10 "(RVL::)?TRVLFloatKeyDialogForm" || {
      fail "the key dialog did not take Return"
      xdotool key Escape
    }
    # Opened again, it shows the value typed.
    if dialog=$(edit_key_dialog "$key_x" "$key_y"); then
      value=$(widget_in RVLFloatKeyDialogForm RVLEdit_Value | head -n 1 | cut -f8)
      log "the key's value: $value"
      awk -v v="$value" 'BEGIN { exit !(v + 0 == 5) }' || fail "the key holds '$value', not 5"
      xdotool key Escape
      wait_class_gone 10 "(RVL::)?TRVLFloatKeyDialogForm" || fail "the key dialog did not close"
    else
      fail "no key dialog the second time"
    fi
  else
    fail "no key dialog from Edit Key"
    shot edit-key-missing
  fi
else
  fail "no time line listing JourneyBall"
fi

step "quit at the end"
focus "$main_re"
menu_item alt+f "E&xit" || fail "no Exit item"
# A modified scene asks whether to save: No.
for _ in $(seq 20); do
  program_runs || break
  refresh_map || break
  box=$(awk -F'\t' '$1 == "window" && $3 ~ /MessageBox/' "$map" | head -n 1)
  if [ -n "$box" ]; then
    shot quit-question
    focus_title "$(echo "$box" | cut -f2)" && xdotool key n
    # The next look is at a program that has taken the answer (or has ended).
    settle
  else
    nap 0.5
  fi
done
wait_exit_or_abort 30
[ "$exit_status" = 0 ] || fail "the program ended with $exit_status"
if grep -q "LeakSanitizer" "$work/tavrel3d.err"; then
  fail "leak report at the end"
fi

step "nothing left running"
# The renderer host the program started ends with it, and its window goes.
for _ in $(tries 15); do
  [ -z "$(own_processes)" ] && [ -z "$(window_id '^POV-Ray$')" ] && break
  nap 0.2
done
[ -z "$(window_id '^POV-Ray$')" ] || fail "the renderer host's window is still there after the quit"
left=$(own_processes)
if [ -n "$left" ]; then
  fail "processes still running after the quit: $(for p in $left; do tr '\0' ' ' <"/proc/$p/cmdline"; echo -n '; '; done)"
fi

echo
if [ -s "$work/failures" ]; then
  echo "--- libraries of the addresses a leak report could not name ---"
  unknown_modules
  echo "--- tavrel3d's standard error ---"
  tail -n 120 "$work/tavrel3d.err"
  echo "--- $(wc -l <"$work/failures") step(s) failed ---"
  cat "$work/failures"
  exit 1
fi
echo "the journey passed; pictures in $shots"
