/*
 * Checks the rules the binding keeps when rendering contexts are activated, released and
 * destroyed. Each test makes its contexts through PBindingContext, breaks or follows a rule, and
 * reads the result from HasActiveContext, CurrentDC or the message that FailureOf returns.
 * Activations nest and are tracked per thread, so a test must balance its own calls before it
 * expects an idle state.
 */
#include "Tavrel3D_OpenGL_Controls/RVLOpenGLBinding.h"

#include "RVLTestViews.h"

#include <gtest/gtest.h>

#include <QOffscreenSurface>

#include <string>
#include <thread>

namespace RVL {
namespace {

using Testing::PCurrentContext;

// The text of a failure: the exception's message, or "none".
template <typename Action> std::string FailureOf(const Action &Act) {
  try {
    Act();
  } catch (const std::exception &Error) {
    return Error.what();
  }
  return "none";
}

// Gives the failure text only up to the line number, which the tests leave open. They compare with
// rfind(prefix, 0) == 0, which can match only at the start of the message.
std::string Check(const std::string &Condition) {
  return "Debug Assertion Failed: '" + Condition + "'. File: RVLOpenGLBinding. Line: ";
}

// A context of the binding on an off-screen surface, destroyed when the test ends.
struct PBindingContext {
  PBindingContext() {
    Surface.setFormat(TGLControl::DefaultFormat());
    Surface.create();
    RC = CreateRenderingContext(&Surface, opDoubleBuffered, 32, 0, 0, 0, 0, 0);
  }
  ~PBindingContext() {
    // Drains activations left by a test that stopped early, since destroying a context while one
    // is active on this thread is refused. With two fixtures, the one destroyed first also
    // releases what the other left active.
    while (HasActiveContext())
      DeactivateRenderingContext();
    DestroyRenderingContext(RC);
  }
  QOffscreenSurface Surface;
  HGLRC RC;
};

TEST(OpenGLBinding, NestedActivationsAreCounted) {
  PBindingContext A;
  EXPECT_FALSE(HasActiveContext());
  ActivateRenderingContext(&A.Surface, A.RC);
  ActivateRenderingContext(&A.Surface, A.RC);
  EXPECT_EQ(CurrentDC(), &A.Surface);
  EXPECT_TRUE(OpenGLProperties().Version_1_1);
  DeactivateRenderingContext();
  EXPECT_TRUE(HasActiveContext());
  EXPECT_EQ(CurrentDC(), &A.Surface);
  DeactivateRenderingContext();
  EXPECT_FALSE(HasActiveContext());
  EXPECT_EQ(CurrentDC(), nullptr);
  // Released: the context may now be destroyed (by the fixture) and activated again.
  ActivateRenderingContext(&A.Surface, A.RC);
  DeactivateRenderingContext();
}

TEST(OpenGLBinding, BrokenRulesFailWithTheirTexts) {
  PBindingContext A;
  PBindingContext B;
  EXPECT_EQ(
      FailureOf([] { DeactivateRenderingContext(); }).rfind(Check("Unbalanced deactivation."), 0),
      0u);
  EXPECT_FALSE(HasActiveContext());
  EXPECT_EQ(FailureOf([&] {
              ActivateRenderingContext(nullptr, A.RC);
            }).rfind(Check("DC must not be 0"), 0),
            0u);
  EXPECT_EQ(FailureOf([&] {
              ActivateRenderingContext(&A.Surface, nullptr);
            }).rfind(Check("RC must not be 0"), 0),
            0u);
  ActivateRenderingContext(&A.Surface, A.RC);
  EXPECT_EQ(FailureOf([&] {
              ActivateRenderingContext(&B.Surface, B.RC);
            }).rfind(Check("Incoherent DC/RC pair."), 0),
            0u);
  // B was never activated, yet its destruction is refused: an active A on this thread is enough.
  EXPECT_EQ(FailureOf([&] {
              DestroyRenderingContext(B.RC);
            }).rfind(Check("Active contexts cannot be deleted."), 0),
            0u);
  DeactivateRenderingContext();
  // One deactivation is enough here, so the refused activation of B added nothing to the count.
  EXPECT_FALSE(HasActiveContext());
}

TEST(OpenGLBinding, AContextActiveOnOneThreadIsRefusedOnAnother) {
  PBindingContext A;
  ActivateRenderingContext(&A.Surface, A.RC);
  std::string Activation;
  std::string Deletion;
  // Starts as true so that the false expected below can only come from the thread.
  bool OtherThreadActive = true;
  std::thread Other([&] {
    // FailureOf must catch inside the thread, as an exception leaving a thread's function ends the
    // process.
    Activation = FailureOf([&] { ActivateRenderingContext(&A.Surface, A.RC); });
    OtherThreadActive = HasActiveContext();
    Deletion = FailureOf([&] { DestroyRenderingContext(A.RC); });
  });
  Other.join();
  EXPECT_EQ(Activation, "Rendering context already active in another thread.");
  EXPECT_FALSE(OtherThreadActive);
  EXPECT_EQ(Deletion, "Cannot delete rendering context. It is still in use by another thread.");
  // The first thread's activation is untouched.
  EXPECT_TRUE(HasActiveContext());
  EXPECT_EQ(CurrentDC(), &A.Surface);
  DeactivateRenderingContext();
}

TEST(OpenGLBinding, ActivationReadsTheContextsVersion) {
  PBindingContext A;
  // Resets the shared properties first, so that flags left by an earlier activation cannot satisfy
  // the checks below.
  OpenGLProperties() = TOpenGLProperties();
  ClearExtensions();
  ActivateRenderingContext(&A.Surface, A.RC);
  const TOpenGLProperties &P = OpenGLProperties();
  EXPECT_TRUE(P.Version_1_0);
  EXPECT_TRUE(P.Version_1_1);
  EXPECT_TRUE(P.Version_1_5);
  EXPECT_TRUE(P.GLUVersion_1_1);
  EXPECT_TRUE(P.GLUVersion_1_3);
  EXPECT_EQ(P.Extensions.count("GL_ARB_multisample"), 1u);
  EXPECT_FALSE(P.HasExtension("WGL_ARB_pixel_format"));
  DeactivateRenderingContext();
}

} // namespace
} // namespace RVL
