# Sourced by the scripts that run the program under Xvfb: sanitizer_environment PROGRAM exports
# what the program needs to run as its tests run it.
sanitizer_environment() {
  local here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  # handle_abort: a program that does not end is aborted, and the sanitizer then prints where it
  # stood.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:handle_abort=1"
  export LSAN_OPTIONS="suppressions=$here/journey-leaks.supp:print_suppressions=0"
  # Mesa's software driver is unloaded when the display closes, before the leak check at the
  # exit, which then could not name it: loaded from the start, it stays, and its own leaks meet
  # their suppression.
  # A sanitizer runtime linked dynamically (gcc's) must stay first among the preloaded
  # libraries.
  local driver runtime
  driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1)
  runtime=$(ldd "$1" 2>/dev/null | awk '/libasan\.so/ { print $3; exit }')
  [ -n "$driver" ] && export LD_PRELOAD="${runtime:+$runtime:}$driver"
}
