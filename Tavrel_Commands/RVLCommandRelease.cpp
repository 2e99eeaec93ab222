/*
 * Turns failures met while commands free their items into lines on standard error, and keeps the
 * one replaceable release function for models that the whole program shares.
 */
#include "Tavrel_Commands/RVLCommandRelease.h"

#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <cstdio>
#include <utility>

namespace RVL {

void ReportFailedCheck(const char *Condition, const char *File, int Line) {
  try {
    FailCheck(Condition, File, Line);
  } catch (const EAssertionFailed &Error) {
    ReportException(Error);
  }
}

void ReportException(const std::exception &Error) { std::fprintf(stderr, "%s\n", Error.what()); }

namespace {

// The static is built on the first call, so a release can be installed even during static
// initialisation.
std::function<void(PObject *)> &ObjectRelease() {
  static std::function<void(PObject *)> Release;
  return Release;
}

} // namespace

void SetObjectRelease(std::function<void(PObject *)> Release) {
  ObjectRelease() = std::move(Release);
}

void ReleaseOwnedObject(PObject *Object, bool Holds, const char *Condition, const char *File,
                        int Line) noexcept {
  // A model that fails its check never reaches the installed release; ReleaseOwned reports it
  // instead.
  if (!Holds || !ObjectRelease()) {
    ReleaseOwned(Object, Holds, Condition, File, Line);
    return;
  }
  try {
    ObjectRelease()(Object);
  } catch (const std::exception &Error) {
    ReportException(Error);
  } catch (...) {
  }
}

} // namespace RVL
