#pragma once

#include <exception>
#include <functional>

namespace RVL {

// Writes the text of a failed check (the check form of the system) as one line to standard
// error. Commands report through it what their destructors find wrong, since a destructor that
// runs while the history is trimmed or cleared must not throw.
void ReportFailedCheck(const char *Condition, const char *File, int Line);
// Writes the text of an exception as one line to standard error.
void ReportException(const std::exception &Error);

// Deletes an item that a command owns. When Holds is false, the failed check is reported and
// the item is left alone (its memory is given up rather than freeing an item that something
// else still uses); an exception of the item's destructor is reported too. Never throws.
template <class T>
void ReleaseOwned(T *Item, bool Holds, const char *Condition, const char *File, int Line) noexcept {
  if (!Holds) {
    ReportFailedCheck(Condition, File, Line);
    return;
  }
  try {
    delete Item;
  } catch (const std::exception &Error) {
    ReportException(Error);
  } catch (...) {
  }
}

class PObject;

// How the object commands let go of a model they own (with its tree) once they leave the history:
// deleted at once, unless the program installs another way (a large tree deleted while the
// window goes on answering). The way takes the model over and must not throw; an empty one puts
// the default back.
void SetObjectRelease(std::function<void(PObject *)> Release);

// Deletes a model a command owns as ReleaseOwned does, through the installed way if there is one.
void ReleaseOwnedObject(PObject *Object, bool Holds, const char *Condition, const char *File,
                        int Line) noexcept;

} // namespace RVL
