#!/usr/bin/env bash
# Fails, naming them, when CTest entries have no time limit (the TIMEOUT property): without one a
# test that hangs holds its slot until the whole run's limit instead of failing.
#
#   check-test-time-limits.sh CTEST BUILD_DIR
set -euo pipefail
ctest=$1 build=$2
listing=$("$ctest" --test-dir "$build" --show-only=json-v1)
unlimited=$(jq -r '.tests[] | select([.properties[]? | select(.name == "TIMEOUT")] | length == 0)
                   | .name' <<<"$listing")
total=$(jq '.tests | length' <<<"$listing")
if [ -n "$unlimited" ]; then
  echo "CTest entries without a TIMEOUT (set one where the entry is added):"
  echo "$unlimited"
  exit 1
fi
echo "All $total CTest entries have a TIMEOUT."
