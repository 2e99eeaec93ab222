#!/usr/bin/env bash
# Checks that every folder and file the README's "Where to look" table names exists, so the map
# cannot send a reader to a file that was moved or renamed. A bare file name counts when some file
# of that name exists under the table row's folders. Every link from the README into doc/ must
# lead to a file too.
set -euo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root"
table=$(sed -n '/^## Where to look$/,/^## /p' README.md | grep '^| ' | tail -n +2 | grep -v '^|---')
[ -n "$table" ] || { echo "README.md has no \"Where to look\" table" >&2; exit 1; }
missing=0
while IFS= read -r row; do
  folders=$(awk -F'|' '{print $3}' <<<"$row" | grep -o '`[^`]*/`' | tr -d '`' || true)
  files=$(awk -F'|' '{print $4}' <<<"$row" | grep -o '`[^`]*\.\(cpp\|h\|sh\)`' | tr -d '`' || true)
  for folder in $folders; do
    [ -d "$folder" ] || { echo "missing folder: $folder" >&2; missing=1; }
  done
  for file in $files; do
    if [[ $file == */* ]]; then
      [ -f "$file" ] || { echo "missing file: $file" >&2; missing=1; }
    elif [ -z "$(find $folders -name "$file" -print -quit 2>/dev/null)" ]; then
      echo "missing file: $file (under $(echo $folders))" >&2
      missing=1
    fi
  done
done <<<"$table"
for link in $(grep -o '](doc/[^)#]*' README.md | cut -c3- || true); do
  [ -f "$link" ] || { echo "missing linked file: $link" >&2; missing=1; }
done
exit $missing
