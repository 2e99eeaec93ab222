#pragma once

#include <vector>

namespace RVL {

// Runs Step on Item and on every item that a step, calling this again with the same Pending,
// hands on in turn: the items wait in a list and are taken in a loop on this thread, not called
// one inside the other, so that a walk along a chain of thousands of links takes no stack frame
// per link. Pending is the thread's own list, null while no walk runs.
template <class T, class F> void RunQueuedOnThread(std::vector<T *> *&Pending, T *Item, F Step) {
  if (Pending != nullptr) {
    Pending->push_back(Item);
    return;
  }
  std::vector<T *> Queue{Item};
  Pending = &Queue;
  struct PEndWalk {
    std::vector<T *> *&Pending;
    ~PEndWalk() { Pending = nullptr; }
  } EndWalk{Pending};
  while (!Queue.empty()) {
    T *Next = Queue.back();
    Queue.pop_back();
    Step(*Next);
  }
}

} // namespace RVL
