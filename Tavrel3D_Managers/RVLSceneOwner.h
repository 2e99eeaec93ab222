#pragma once

// Who may read and change the open scenes and all they share (thumbnails, opticals, names, the
// undo history, shared meshes, the kernel's registries): the window's thread, but for the time a
// file operation lends them to the thread that reads or writes a file. Whatever the window's
// thread would otherwise do to them meanwhile (a render that ends, a message from another
// program, a timer's step, the release of a closed scene) goes through Run, which holds it until
// the scenes are back and then runs it, in the order asked, between the window's events.

#include <functional>

class QObject;
class QTimer;

namespace RVL {

class TRVLSceneOwner {
public:
  // Lends the scenes to another thread from its making to its end, both on the window's thread.
  // Loans may overlap: the scenes are back once the last has ended.
  class TLoan {
  public:
    TLoan();
    ~TLoan();
    TLoan(const TLoan &) = delete;
    TLoan &operator=(const TLoan &) = delete;
  };

  // Whether the scenes are lent now; any thread may ask.
  static bool Lent();

  // On the window's thread: runs Work now, or, while the scenes are lent, once they are back
  // (between the window's events that follow, oldest first).
  // Work held is dropped when Context (if given) is destroyed first. A call with a Key while a
  // call of the same Key and Context is held is dropped: a notification that only says "look
  // again" runs once.
  static void Run(QObject *Context, std::function<void()> Work, const void *Key = nullptr);

  // For a timer's handler, on the window's thread: while the scenes are lent, stops Timer, starts
  // it again once they are back and returns true (the handler then returns at once); a timer of
  // no interval would otherwise take the window's thread whole.
  static bool HoldTimer(QTimer *Timer);

  // How many calls are held now (for tests).
  static int HeldCount();
};

} // namespace RVL
