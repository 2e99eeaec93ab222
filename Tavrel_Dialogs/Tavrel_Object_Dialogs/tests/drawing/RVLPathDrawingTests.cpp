// The animation path of the point transform dialog in an off-screen Mesa context: one strip
// vertex and one grey dot per frame up to the last translation key, a handle per key under its
// frame as pick name, and no handles on a locked object.

#include "RVLSolidTransformDialog.h"
#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <memory>
#include <set>

namespace RVL {
namespace {

using Testing::POffscreenContext;

TEST(PathDrawing, StripDotsAndAPickableHandlePerTranslationKey) {
  POffscreenContext Context(64, 64);
  SceneFileTest::InstallFactories();
  auto Session = std::make_unique<PSession>();
  Session->Scene()->SetFrameCount(30);
  auto *Ball = SceneFileTest::AddTopLevel(*Session->Scene(),
                                          SceneFileTest::CreateModel<PSphere>(idSphere, "Ball"));
  auto &T = static_cast<PSolidTransform &>(Ball->Transform());
  auto Animate = [](PFloatParameter &P) {
    auto *Track = new PFloatTrack(AnimationTest::TrackInfo());
    Track->SetSequence(new PFloatSequence());
    P.SetTrack(Track);
  };
  TRVLSolidTransformDialog Dialog;
  Dialog.SetEditionTarget(Ball);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-5, 5, -5, 5, -5, 5);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  // One key draws no path.
  Animate(*T.Translation().X());
  T.Translation().X()->SetValue(0.5, 0);
  EXPECT_TRUE(POffscreenContext::Feedback([&] { Dialog.DrawPathSpline(0, -1); }).empty());

  // Keys at 0, 4 and 8 of X, one at 6 of Y; a rotation key at 12 does not count.
  T.Translation().X()->SetValue(1, 4);
  T.Translation().X()->SetValue(2, 8);
  Animate(*T.Translation().Y());
  T.Translation().Y()->SetValue(1, 6);
  Animate(*T.Rotation().Z());
  T.Rotation().Z()->SetValue(1, 0);
  T.Rotation().Z()->SetValue(2, 12);
  // The strip and the dots go without a name; each handle under its frame.
  auto PickNames = [&](int Selected) {
    std::set<GLuint> Names;
    for (const auto &Hit : POffscreenContext::Select([&] { Dialog.DrawPathSpline(0, Selected); })) {
      EXPECT_LE(Hit.Names.size(), 1u);
      Names.insert(Hit.Names.begin(), Hit.Names.end());
    }
    return Names;
  };
  const std::set<GLuint> Picked = PickNames(4);
  EXPECT_EQ(Picked, (std::set<GLuint>{0, 4, 6, 8}));
  auto Count = [](const std::vector<Testing::PFeedbackPrimitive> &Drawn, GLenum A, GLenum B) {
    int N = 0;
    for (const auto &P : Drawn)
      N += P.Token == A || P.Token == B ? 1 : 0;
    return N;
  };
  const auto Drawn = POffscreenContext::Feedback([&] { Dialog.DrawPathSpline(0, 4); });
  EXPECT_EQ(Count(Drawn, GL_LINE_TOKEN, GL_LINE_RESET_TOKEN), 8); // frames 0 .. 8
  // Nine grey dots, then per key a selected point or a white one with a black one on top.
  EXPECT_EQ(Count(Drawn, GL_POINT_TOKEN, GL_POINT_TOKEN), 9 + 1 + 3 * 2);
  EXPECT_EQ(POffscreenContext::NameStackDepth(), 0);

  // A locked object shows its path without handles.
  PLayer Layer;
  Layer.SetLocked(true);
  Ball->SetLayer(&Layer);
  EXPECT_TRUE(PickNames(-1).empty());
  EXPECT_EQ(Count(POffscreenContext::Feedback([&] { Dialog.DrawPathSpline(0, -1); }),
                  GL_POINT_TOKEN, GL_POINT_TOKEN),
            9);
  Ball->SetLayer(nullptr);
  Dialog.SetEditionTarget(nullptr);
}

} // namespace
} // namespace RVL
