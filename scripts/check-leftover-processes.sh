#!/usr/bin/env bash
# Fails, naming them, when processes that a test run started are still running after it: every
# process whose environment holds TAVREL_TEST_RUN=<mark> (the value test.sh gave CTest, which
# every process the tests start inherits, however far it went from them: a renderer host started
# detached, povray, an X server). Those told to end as their test ended are given a while to get
# there; what is left then is named and killed, so that nothing holds a later run's output.
#
#   check-leftover-processes.sh MARK
set -uo pipefail
mark=${1:?usage: check-leftover-processes.sh MARK}
entry="TAVREL_TEST_RUN=$mark"

# Prints "pid command line" for each live process of ours that carries the mark (environment
# entries are separated by NUL bytes).
marked() {
  local file pid
  grep -l -z -x -F -- "$entry" /proc/[0-9]*/environ 2>/dev/null | while read -r file; do
    pid=${file#/proc/}
    pid=${pid%/environ}
    # A zombie is ended, waiting only for its parent to hear of it.
    grep -q '^State:[[:space:]]*Z' "/proc/$pid/status" 2>/dev/null && continue
    [ -e "/proc/$pid" ] || continue
    echo "$pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | cut -c1-200)"
  done
}

left=
deadline=$((SECONDS + 10))
while :; do
  left=$(marked)
  [ -z "$left" ] && exit 0
  [ "$SECONDS" -ge "$deadline" ] && break
  sleep 0.5
done
echo "The tests left these processes running:" >&2
echo "$left" | sed 's/^/  /' >&2
# Asked once more at the kill: one that ended since it was listed may have left its number to
# another program.
echo "$left" | while read -r pid _; do
  grep -q -z -x -F -- "$entry" "/proc/$pid/environ" 2>/dev/null && kill -KILL "$pid" 2>/dev/null
done
exit 1
