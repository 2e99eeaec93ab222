// The leak checker's suppressions, linked into every program of a sanitized build (the test
// programs, the modeler, the renderer host and the test peers): only memory that a system
// library allocates and keeps for itself, each entry named by that library, with the reason.
// Leaks with a frame of ours that the library does not own are never listed here: they are ours
// to fix.

extern "C" __attribute__((visibility("default"))) const char *__lsan_default_suppressions() {
  return
      // Without a session bus (CI machines and containers have none), Qt's D-Bus thread asks
      // libdbus to autolaunch one; dbus-launch is missing, and libdbus loses the buffer it read
      // the failed launcher's output into (1032 bytes). Nothing of ours calls libdbus, and with
      // a session bus the block is not lost.
      "leak:libdbus-1.so\n"
      // Mesa's software driver (22.3) does not free the drawing stages it makes for a
      // context's first GL_SELECT or GL_FEEDBACK render mode when the context is destroyed: a
      // few blocks, about half a MiB, per context that picked or read back lines (only the
      // tests that pick or use feedback leave them; the contexts themselves are freed). The driver
      // is loaded up front under Xvfb (scripts/run-under-xvfb.sh) so that its blocks carry its
      // name.
      "leak:swrast_dri.so\n"
      // fontconfig (2.14) now and then loses a block of its own (192 bytes, with no frame but
      // its own on the stack) in a program started as another user on a loaded machine; the
      // program's scripted runs under Xvfb list the library for its kept caches too. The block
      // is the library's own, lost inside it.
      "leak:libfontconfig.so\n"
      // glibc's newlocale splits LOCPATH into a list that it never frees (57 bytes for the
      // locale folder in the build tree); only the tests under a locale built into the build
      // folder set LOCPATH. Nothing of ours calls the C library's argz functions.
      "leak:argz_add_sep\n"
      // OSMesa keeps its driver screen and the state of contexts made current until the
      // process ends, after every context of ours is destroyed.
      "leak:libOSMesa.so\n";
}
