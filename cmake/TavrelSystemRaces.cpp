// ThreadSanitizer's suppressions, linked into every program of a build with
// TAVREL_SANITIZE_THREAD: only reports that arise inside system libraries that are not built
// with the sanitizer, each named by that library, with the reason. A race with a frame of ours
// on top of both of its sides is never listed here: it is ours to fix. Our own hand-overs
// through Qt's queue are not listed either: they tell the sanitizer their order themselves
// (Tavrel3D_Shared/RVLThreadCalls.h).

extern "C" __attribute__((visibility("default"))) const char *__tsan_default_suppressions() {
  return
      // Qt is not built with the sanitizer: its mutexes and wait conditions are futex words
      // and atomics the sanitizer does not see, so memory that Qt hands from one thread to
      // another under them (posted events, the thread pool's tasks, implicitly shared data)
      // looks unguarded where Qt itself allocates, frees, copies or compares it.
      "called_from_lib:libQt6Core.so.6\n"
      "called_from_lib:libQt6Gui.so.6\n"
      "called_from_lib:libQt6Widgets.so.6\n"
      "called_from_lib:libQt6OpenGL.so.6\n"
      "called_from_lib:libQt6XcbQpa.so.6\n"
      "race_top:libQt6Core.so.6\n"
      "race_top:libQt6Gui.so.6\n"
      "race_top:libQt6Widgets.so.6\n"
      "mutex:libQt6Core.so.6\n"
      // Mesa's drivers and GLib (Qt's event dispatcher) run or serve threads of their own,
      // synchronised the same unseen way.
      "called_from_lib:swrast_dri.so\n"
      "race_top:swrast_dri.so\n"
      "called_from_lib:libglib-2.0.so.0\n"
      // An X event that libxcb writes on Qt's thread that reads the X connection, and Qt hands
      // to the window's thread through its event queue: the one side of such a race is libxcb's
      // own copy of the event (its frames end there, so only the library can be named).
      "race:libxcb.so.1\n";
}

// The locks that Qt takes and gives back inside itself are not all seen once its interceptors
// are left out above: the lock-order checker would count locks never released until its table
// overflows. Lock-order inversions are not what this build looks for.
extern "C" __attribute__((visibility("default"))) const char *__tsan_default_options() {
  return "detect_deadlocks=0";
}
