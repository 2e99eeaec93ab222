/*
 * Writes sessions to memory through PFiler, checks the bytes field by field and reads them back
 * into other sessions. A stored session is a chunk that holds the viewports if they are to be
 * saved, then a count, the scene's own chunk and an end marker. Loading sets LoadedViewPorts
 * according to what the chunk contained. Other tests cover refused operations, a scene factory
 * that yields nothing, truncated input and the Windows version helpers.
 */
#include "Tavrel_Kernel/Tavrel_Session/RVLSession.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"

#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLSceneFactory.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

namespace RVL {
namespace {

using AnimationTest::FailsCheck;
using AnimationTest::FailureText;

using SceneFileTest::SwitchableSceneFactory;

class RVLSessionTests : public ::testing::Test {};

// Assembles a little-endian word, starting with the highest byte at offset 3: the bytes 00 00 00
// 10 give 0x10000000. The cast to unsigned char keeps bytes from 0x80 up from being sign-extended
// into the higher bits. Reading past the end throws, since at() checks the range.
std::uint32_t SessionWordAt(const std::string &bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = (v << 8) | static_cast<unsigned char>(bytes.at(at + i));
  return v;
}

// The caller supplies the writer so that it can look at its Reporter afterwards.
std::string Written(const PPersistent &item, PFiler &writer) {
  std::ostringstream out(std::ios::binary);
  writer.SetOutputStream(&out);
  writer << item;
  // The writer outlives the local stream, so it is detached before the stream is destroyed.
  writer.SetOutputStream(nullptr);
  return out.str();
}

std::string Written(const PPersistent &item) {
  PFiler writer;
  return Written(item, writer);
}

TEST_F(RVLSessionTests, NewSessionHoldsASceneAndFourDefaultViewPorts) {
  PSession session;
  EXPECT_EQ(session.Identifier(), 0x10000000u);
  ASSERT_NE(session.Scene(), nullptr);
  EXPECT_EQ(session.Scene()->Identifier(), 0x30110000u);
  EXPECT_FALSE(session.LoadedViewPorts());
  // Viewports are compared by their written bytes, which covers the stored fields without naming
  // them.
  const std::string defaults = Written(PViewPort());
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Written(session.ViewPort(i)), defaults);
  session.ViewPort(1).SetCaption("Front");
  EXPECT_EQ(session.ViewPort(1).Caption(), "Front");
  session.SetSaveViewPorts(false);
  EXPECT_FALSE(session.SaveViewPorts());
  session.SetSaveViewPorts(true);
  EXPECT_TRUE(session.SaveViewPorts());
}

TEST_F(RVLSessionTests, Refusals) {
  PSession session;
  const PSession &constSession = session;
  // Valid indexes run from 0 to 3, so these are the nearest wrong ones on both sides. The const
  // and non-const accessors must both refuse them.
  for (int index : {4, -1}) {
    SCOPED_TRACE(index);
    // A result of 0 from rfind with position 0 means that the text starts with this prefix. The
    // line number that follows is left open.
    EXPECT_EQ(FailureText([&] {
                session.ViewPort(index);
              }).rfind("PException: 'index out of bounds'. File: RVLSession. Line: ", 0),
              0u);
    EXPECT_EQ(FailureText([&] {
                constSession.ViewPort(index);
              }).rfind("PException: 'index out of bounds'. File: RVLSession. Line: ", 0),
              0u);
  }
  // Copy construction and assignment compile, but both end in a failed check at run time.
  EXPECT_TRUE(FailsCheck([&] { PSession copy(session); }, "false", "RVLSession"));
  PSession other;
  EXPECT_TRUE(FailsCheck([&] { other = session; }, "false", "RVLSession"));
}

TEST_F(RVLSessionTests, AFactoryThatMakesNoSceneFailsCheck) {
  ASSERT_NE(dynamic_cast<SwitchableSceneFactory *>(PFactories::Factories().SceneFactory()), nullptr)
      << "the kernel's tests install the switchable scene factory before the first test";
  // The flag is static and shared with the other tests. The outcome is kept in a variable so that
  // the flag is reset before anything is reported; left on, it would deprive later sessions of
  // their scene.
  SwitchableSceneFactory::MakeNothing = true;
  const bool failed = FailsCheck([] { PSession session; }, "FScene != NULL", "RVLSession");
  SwitchableSceneFactory::MakeNothing = false;
  EXPECT_TRUE(failed);
}

TEST_F(RVLSessionTests, RoundTripWithViewPorts) {
  PSession session;
  session.SetSaveViewPorts(true);
  session.ViewPort(2).SetCaption("Left");
  session.ViewPort(2).SetShadeModel(PViewPort::smFlat);
  session.ViewPort(3).SetEyeX(9);

  PFiler writer;
  const std::string bytes = Written(session, writer);
  const int count =
      session.Scene()->DescendantCount() + session.Scene()->Attributes.DescendantCount();
  // The reporter counts at least one step, so a scene without descendants still gives 1 although
  // the stored count is 0.
  EXPECT_EQ(writer.Reporter().Count(), count < 1 ? 1 : count);

  // Session chunk: the four viewports, the count, the scene chunk, the end marker.
  std::string viewPorts;
  for (int i = 0; i < 4; ++i)
    viewPorts += Written(session.ViewPort(i));
  EXPECT_EQ(SessionWordAt(bytes, 0), 0x10000000u);
  // The size field leaves out the identifier and itself, 4 bytes each, hence the 8.
  EXPECT_EQ(SessionWordAt(bytes, 4), bytes.size() - 8);
  EXPECT_EQ(bytes.substr(8, viewPorts.size()), viewPorts);
  EXPECT_EQ(SessionWordAt(bytes, 8 + viewPorts.size()), static_cast<std::uint32_t>(count));
  const std::string scene = Written(*session.Scene());
  // The scene follows the 8 header bytes, the viewports and the 4 bytes of the count, which makes
  // 12 plus the viewports.
  EXPECT_EQ(bytes.substr(12 + viewPorts.size(), scene.size()), scene);
  EXPECT_EQ(SessionWordAt(scene, 0), 0x30110000u);
  // The fixed part is 16 bytes: identifier, size, count and end marker at 4 bytes each.
  EXPECT_EQ(bytes.size(), 16 + viewPorts.size() + scene.size());
  EXPECT_EQ(SessionWordAt(bytes, bytes.size() - 4), 0xFFFFFFFFu);

  PSession loaded;
  std::istringstream in(bytes, std::ios::binary);
  PFiler reader;
  reader.SetFileVersion(10480);
  reader.SetInputStream(&in);
  reader >> loaded;
  EXPECT_TRUE(loaded.LoadedViewPorts());
  EXPECT_EQ(reader.Reporter().Count(), count < 1 ? 1 : count);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(Written(loaded.ViewPort(i)), Written(session.ViewPort(i)));
  EXPECT_EQ(loaded.ViewPort(2).Caption(), "Left");
  // Writing the loaded scene again must reproduce the same bytes, so nothing stored was lost or
  // changed on the way.
  EXPECT_EQ(Written(*loaded.Scene()), scene);
}

TEST_F(RVLSessionTests, WithoutViewPortsTheLoadedOnesStay) {
  PSession session;
  session.SetSaveViewPorts(false);
  session.ViewPort(0).SetCaption("not written");
  const std::string bytes = Written(session);
  const std::string scene = Written(*session.Scene());
  EXPECT_EQ(bytes.size(), 16 + scene.size());
  // Without viewports the scene's identifier moves up to offset 12, directly behind the header and
  // the count.
  EXPECT_EQ(SessionWordAt(bytes, 12), 0x30110000u);

  PSession loaded;
  loaded.ViewPort(0).SetCaption("kept");
  // A previous load with viewports does not leave the flag set.
  {
    PSession withViewPorts;
    withViewPorts.SetSaveViewPorts(true);
    std::istringstream in(Written(withViewPorts), std::ios::binary);
    PFiler reader;
    reader.SetFileVersion(10480);
    reader.SetInputStream(&in);
    reader >> loaded;
    ASSERT_TRUE(loaded.LoadedViewPorts());
    // The load has just replaced the viewports, so the caption is set again before the load that
    // must leave it alone.
    loaded.ViewPort(0).SetCaption("kept");
  }
  std::istringstream in(bytes, std::ios::binary);
  PFiler reader;
  reader.SetFileVersion(10480);
  reader.SetInputStream(&in);
  reader >> loaded;
  EXPECT_FALSE(loaded.LoadedViewPorts());
  EXPECT_EQ(loaded.ViewPort(0).Caption(), "kept");
}

TEST_F(RVLSessionTests, TruncatedSessionRaisesFilerException) {
  PSession session;
  session.SetSaveViewPorts(true);
  std::string bytes = Written(session);
  // The header still announces the full size while half of the data is gone, so the reader runs
  // out of input inside the chunk.
  bytes.resize(bytes.size() / 2);
  PSession loaded;
  std::istringstream in(bytes, std::ios::binary);
  PFiler reader;
  reader.SetFileVersion(10480);
  reader.SetInputStream(&in);
  EXPECT_THROW(reader >> loaded, PFilerException);
}

TEST(RVLWindowsVersionTests, AnswersAsAnNTFamilySystem) {
  // Neither starting value is a valid answer, so the checks below also prove that both arguments
  // are written.
  std::string name = "x";
  int code = -1;
  EXPECT_TRUE(GetWindowsVersion(name, code));
  EXPECT_EQ(name, "Windows Vista");
  EXPECT_EQ(code, 105);
  EXPECT_TRUE(IsWindowsNT(code));
}

// Both limits are excluded: 100 and 200 are refused, while 101 and 199 are accepted.
TEST(RVLWindowsVersionTests, NTCodesLieStrictlyBetween100And200) {
  const struct {
    int Code;
    bool NT;
  } cases[] = {{0, false},  {7, false},  {100, false}, {101, true},
               {105, true}, {199, true}, {200, false}, {201, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Code);
    EXPECT_EQ(IsWindowsNT(c.Code), c.NT);
  }
}

} // namespace
} // namespace RVL
