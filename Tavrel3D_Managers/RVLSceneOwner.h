#pragma once

// Who may read and change the open scenes and all they share (thumbnails, opticals, names, the
// undo history, shared meshes, the kernel's registries): the window's thread, but for the time a
// file operation lends them to the thread that reads or writes a file. Whatever the window's
// thread would otherwise do to them meanwhile (a render that ends, a message from another
// program, a timer's step, the release of a closed scene) goes through Run, the one place that
// asks whether they are lent: it holds the work until the scenes are back and then runs it, in
// the order asked, between the window's events, or leaves it undone where its caller would
// rather do without.

#include <functional>

class QObject;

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

  // What Run does with work that finds the scenes lent.
  enum class TWhileLent {
    // Holds it until they are back, then runs it between the window's events, oldest first.
    Hold,
    // Leaves it undone: the caller does without (refuses, or takes another way).
    Skip,
    // For the handler of a timer's timeout, Context being the timer: stops the timer and starts
    // it again once the scenes are back, whose next timeout runs the work. A timer of no
    // interval would otherwise take the window's thread whole.
    PauseTimer,
  };

  // Whether the scenes are lent now; any thread may ask. For one that only asks (whether input
  // is held meanwhile): work that reaches the scenes goes through Run.
  static bool Lent();

  // On the window's thread: runs Work now when the scenes are not lent, else as WhileLent says;
  // answers whether Work ran now.
  // Work held is dropped when Context (if given) is destroyed first. A call with a Key while a
  // call of the same Key and Context is held is dropped: a notification that only says "look
  // again" runs once.
  static bool Run(QObject *Context, std::function<void()> Work,
                  TWhileLent WhileLent = TWhileLent::Hold, const void *Key = nullptr);

  // How many calls are held now (for tests).
  static int HeldCount();
};

} // namespace RVL
