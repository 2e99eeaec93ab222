#!/usr/bin/env bash
# Runs a GoogleTest program whose tests may report that they cannot run here, and tells CTest so:
# the exit status is 77 (the entries' SKIP_RETURN_CODE) when the program passed but skipped a test,
# so a skip never counts as a pass; a failure stays a failure. Each skipped test is named with its
# reason in the output's last lines, and, when TAVREL_SKIP_REASONS names a file, added to it as
# "<entry>: <test>: <reason>" (CTest shows no output of a skipped entry; test.sh prints that file).
#
#   run-gtest-alone.sh [--entry=NAME] [--unprivileged] program [arguments...]
#
# --entry=NAME: the CTest entry's name, for the skips' file.
# --unprivileged: tests of refused permissions. The superuser reads and writes any file, so under
# root the program runs as the user nobody (setpriv), with a home and temporary folder of its own.
set -uo pipefail
entry=
if [ "${1:-}" != "${1#--entry=}" ]; then
  entry=${1#--entry=}
  shift
fi
unprivileged=
if [ "${1:-}" = "--unprivileged" ]; then
  unprivileged=1
  shift
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# skipped REASON...: says that the entry skips and why, and notes it in TAVREL_SKIP_REASONS.
skipped() {
  local reason
  for reason in "$@"; do
    echo "[  SKIPPED ] $reason"
    if [ -n "${TAVREL_SKIP_REASONS:-}" ]; then
      echo "${entry:-$(basename "$program")}: $reason" >>"$TAVREL_SKIP_REASONS"
    fi
  done
}
program=$1
results=$work/results
mkdir "$results"
command=("$@" "--gtest_output=xml:$results/")
if [ -n "$unprivileged" ] && [ "$(id -u)" = 0 ]; then
  user=$(id -u nobody 2>/dev/null || true)
  group=$(id -g nobody 2>/dev/null || true)
  if [ -z "$user" ] || ! command -v setpriv >/dev/null; then
    skipped "running as root with no user nobody or no setpriv: refused permissions cannot be tested"
    exit 77
  fi
  mkdir -p "$work/home"
  chown "$user:$group" "$work/home"
  chown "$user:$group" "$results"
  chmod 711 "$work"
  export HOME="$work/home" TMPDIR="$work/home"
  unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR
  command=(setpriv --reuid="$user" --regid="$group" --clear-groups -- "${command[@]}")
fi
"${command[@]}" 2>&1 | tee "$work/output"
status=${PIPESTATUS[0]}
if [ "$status" = 0 ] && grep -q '^\[  SKIPPED \]' "$work/output"; then
  # The tests' report names each skipped test and its message (the line of the skip, then why).
  mapfile -t reasons < <(python3 - "$results" <<'PYTHON'
import sys, glob, xml.etree.ElementTree as tree
for report in glob.glob(sys.argv[1] + "/*.xml"):
    for case in tree.parse(report).iter("testcase"):
        skip = case.find("skipped")
        if skip is not None:
            why = " ".join(skip.get("message", "").split("\n")[1:]).strip() or "no reason given"
            print(f"{case.get('classname')}.{case.get('name')}: {why}")
PYTHON
  )
  skipped "${reasons[@]}"
  exit 77
fi
exit "$status"
