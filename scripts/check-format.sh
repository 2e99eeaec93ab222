#!/usr/bin/env bash
# Fails when clang-format would change a tracked C++ source (.clang-format at the root; the
# version Debian 12 ships, which scripts/deps.sh installs), naming each such file and the command
# that formats them all. Skipped (status 77) outside a git checkout, where no list of tracked
# files exists.
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout: the formatting of tracked sources is not checked" >&2
  exit 77
fi
if ! command -v clang-format >/dev/null; then
  echo "clang-format is missing: it is among the packages in scripts/deps.sh" >&2
  exit 1
fi
# In batches, as many at once as there are processors, each telling into a file of its own;
# clang-format names each place it would change, and goes on to the next file.
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
git ls-files -z -- '*.cpp' '*.h' |
  xargs -0 -r -P "$(nproc)" -n 64 sh -c \
    'clang-format --dry-run -Werror "$@" 2>"$(mktemp -p "$0")" || :' "$reports"
mapfile -t changed < <(cat "$reports"/* 2>/dev/null |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#changed[@]} -gt 0 ]; then
  printf 'not formatted as .clang-format says: %s\n' "${changed[@]}" >&2
  echo "$(clang-format --version) formats them all with:" >&2
  echo "  git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format -i" >&2
  exit 1
fi
echo "$(git ls-files -- '*.cpp' '*.h' | wc -l) sources formatted as .clang-format says."
