#pragma once

// A scene file's reading or writing on a thread of its own, while the window that asked goes on
// answering: it handles its events, paints and lays itself out at any size. Nothing the user does
// meanwhile acts, then or afterwards: every key, click, wheel turn and close request given during
// the operation is dropped, but for those that reach a modal window the operation itself opened
// (the question about missing plug-ins). The scenes are the operation's meanwhile
// (TRVLSceneOwner): what the window's thread would do to them waits until it has ended.

#include "Tavrel3D_Managers/RVLSceneOwner.h"

#include <QObject>

#include <functional>

class QWidget;

namespace RVL {

class TRVLFileOperation : public QObject {
public:
  // TakesInput, when given, is a window that works meanwhile as a modal window the operation
  // opened does (the window of a long export, whose Stop ends it after the step in progress).
  explicit TRVLFileOperation(QWidget *TakesInput = nullptr);
  ~TRVLFileOperation() override;
  TRVLFileOperation(const TRVLFileOperation &) = delete;
  TRVLFileOperation &operator=(const TRVLFileOperation &) = delete;

  // Runs Work on another thread and returns once it has ended, handling the window's events
  // meanwhile; Tick runs on the caller's thread about ten times a second while Work runs, and
  // never once it has ended (what it shows goes with the operation). Work must not throw.
  void Run(const std::function<void()> &Work, const std::function<void()> &Tick);

  // Runs Call on the window's thread, from the operation's thread, and waits for it (a question
  // to the user).
  static void OnWindowThread(QObject *Window, const std::function<void()> &Call);

  // For tests: runs on the next operation's thread before its work, once.
  static std::function<void()> BeforeWork;

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  TRVLSceneOwner::TLoan FLoan;
  // The modal window there was when the operation began: one the operation opens takes input.
  QWidget *FModalAtStart;
  QWidget *FTakesInput;
};

} // namespace RVL
