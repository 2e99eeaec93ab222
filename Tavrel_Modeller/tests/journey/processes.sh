# Looks at and signals to processes by number, for the journeys (sourced).
#
# A process number names another program once its process ended and was reaped (by this shell,
# which reaps its background children as they end, or by a host): a signal or a look goes to the
# process only while the number still names the one of the same start (clock ticks since boot,
# the 22nd field of its stat), and not a zombie.
# process_start PID VAR: sets VAR to the process's start, empty when it is gone.
process_start() {
  local stat fields
  printf -v "$2" ''
  read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
  stat=${stat##*) }
  read -r -a fields <<<"$stat"
  [ "${fields[0]}" != Z ] && printf -v "$2" '%s' "${fields[19]}"
}
# same_process PID START: whether PID still names the live process that started at START.
same_process() {
  local now
  [ -n "$1" ] && [ -n "$2" ] && process_start "$1" now && [ "$now" = "$2" ]
}
# signal_same SIGNAL PID START: the signal, to that process alone.
signal_same() { same_process "$2" "$3" && kill -"$1" "$2" 2>/dev/null; }
