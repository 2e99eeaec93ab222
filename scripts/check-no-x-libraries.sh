#!/usr/bin/env bash
# Checks that none of the given libraries and programs loads an X library or Qt, directly or
# through another library: the layers that show no window (the math and the kernel, the importer,
# the render link and the platform's OS part) must run where no X library is installed, and a
# library that pulls one in by the way (as a platform unit that once bundled xcb with /proc did)
# fails here, named with what it needs directly.
#
#   check-no-x-libraries.sh file...
set -uo pipefail
forbidden='^lib(X[A-Za-z0-9]*|xcb[-a-z0-9]*|GLX[A-Za-z_]*|Qt6[A-Za-z]*)\.so'
status=0
for file in "$@"; do
  if [ ! -e "$file" ]; then
    echo "missing: $file" >&2
    status=1
    continue
  fi
  direct=$(readelf -d "$file" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  bad=
  # What it names itself, then everything the loader would map for it.
  for library in $direct $(ldd "$file" | awk '{print $1}'); do
    library=${library##*/}
    if [[ $library =~ $forbidden ]] && [[ " $bad " != *" $library "* ]]; then
      bad="$bad $library"
    fi
  done
  if [ -n "$bad" ]; then
    echo "$file loads:$bad (it needs: $(echo $direct))" >&2
    status=1
  fi
done
[ "$status" = 0 ] && echo "no X library and no Qt in: $*"
exit "$status"
