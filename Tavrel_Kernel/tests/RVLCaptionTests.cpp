/*
 * Checks that equal caption texts are kept once and shared, so the address of Text() stands for
 * the text itself. The tests build captions directly, through Join, in bulk and from several
 * threads, then compare addresses as well as characters. Later tests go up a level and read
 * captions through parameters and transforms, where a change to one holder must not show in
 * another. Several tests keep only the address from a temporary caption, so they also rely on a
 * text outliving the caption that introduced it.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLCaption.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSolidTransform.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLTransform.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace RVL {
namespace {

TEST(CaptionTest, EqualTextsShareOneKeptText) {
  // Texts of the lengths the quick comparison treats apart, and texts that agree at both ends
  // and differ only inside.
  const std::vector<std::string> texts = {"",
                                          "x",
                                          "radius",
                                          "look_at",
                                          "look_at.x",
                                          "translate.x",
                                          "rotate_scale_axis.z",
                                          "abcdefgh-1-ijklmnop",
                                          "abcdefgh-2-ijklmnop",
                                          "abcdefghXijklmnop",
                                          "abcdefghYijklmnop",
                                          std::string(200, 'w'),
                                          std::string("nul\0inside", 10)};
  // Collects addresses, not characters: if two different texts were merged, the set would end up
  // smaller than the list.
  std::set<const std::string *> kept;
  for (const std::string &text : texts) {
    SCOPED_TRACE(text);
    const PCaption first(text);
    // Built from a separate temporary string, so a match cannot come from sharing the caller's
    // buffer. Passing data and size keeps the embedded null, which a plain C string would cut at
    // three characters.
    const PCaption again(std::string(text.data(), text.size()));
    EXPECT_EQ(first.Text(), text);
    EXPECT_EQ(&first.Text(), &again.Text());
    kept.insert(&first.Text());
  }
  EXPECT_EQ(kept.size(), texts.size());
}

TEST(CaptionTest, JoinMakesTheConcatenation) {
  // The long heads give joined lengths of 128, 129 and 600, and the empty parts cover a join that
  // adds nothing on one or both sides.
  const struct {
    std::string Head;
    std::string Tail;
  } cases[] = {{"", ""},
               {"", ".x"},
               {"look_at", ""},
               {"look_at", ".x"},
               {"color", ".red"},
               {std::string(127, 'h'), "t"},
               {std::string(128, 'h'), "t"},
               {std::string(300, 'h'), std::string(300, 't')}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Head.size());
    const PCaption joined = PCaption::Join(c.Head, c.Tail);
    EXPECT_EQ(joined.Text(), c.Head + c.Tail);
    // A joined caption must find the same kept text as one built from the whole string, not a
    // second copy with equal characters.
    EXPECT_EQ(&joined.Text(), &PCaption(c.Head + c.Tail).Text());
  }
}

TEST(CaptionTest, ManyTextsStayApartAndFindable) {
  // Far more texts than the table of recent ones holds: entries are replaced, never confused.
  std::vector<const std::string *> first;
  for (int i = 0; i < 5000; ++i)
    first.push_back(&PCaption("caption number " + std::to_string(i)).Text());
  // Walks backwards, so the newest texts are looked up first and the oldest last, after many
  // others have passed through.
  for (int i = 4999; i >= 0; --i) {
    const std::string text = "caption number " + std::to_string(i);
    ASSERT_EQ(&PCaption(text).Text(), first[static_cast<std::size_t>(i)]);
    ASSERT_EQ(*first[static_cast<std::size_t>(i)], text);
  }
}

TEST(CaptionTest, ThreadsKeepingTheSameTextsGetTheSameOnes) {
  constexpr int ThreadCount = 4;
  constexpr int TextCount = 300;
  // Sized before any thread starts: each thread appends only to its own inner vector, so the outer
  // one never moves and the test needs no lock.
  std::vector<std::vector<const std::string *>> seen(ThreadCount);
  std::vector<std::thread> threads;
  for (int t = 0; t < ThreadCount; ++t)
    threads.emplace_back([t, &seen] {
      for (int i = 0; i < TextCount; ++i)
        seen[static_cast<std::size_t>(t)].push_back(
            &PCaption::Join("shared by threads ", std::to_string(i)).Text());
    });
  // Joining first is what makes the reads of seen below free of races.
  for (std::thread &thread : threads)
    thread.join();
  // These vectors hold pointers, so equality means the threads got identical addresses, not just
  // equal texts.
  for (int t = 1; t < ThreadCount; ++t)
    EXPECT_EQ(seen[static_cast<std::size_t>(t)], seen[0]);
  for (int i = 0; i < TextCount; ++i)
    EXPECT_EQ(*seen[0][static_cast<std::size_t>(i)], "shared by threads " + std::to_string(i));
}

TEST(CaptionTest, ParametersReadTheirOwnCaptionAfterAChange) {
  PFloatParameter a("radius", PParameter::PInterface::pkShape);
  PFloatParameter b("radius", PParameter::PInterface::pkShape);
  a.Interface().SetCaption("falloff");
  EXPECT_EQ(a.Interface().Caption(), "falloff");
  EXPECT_EQ(b.Interface().Caption(), "radius");
  // Copied between the two changes: the copy must keep "falloff" while its source moves on to the
  // long caption.
  PFloatParameter copy(a);
  a.Interface().SetCaption(std::string(40, 'c'));
  EXPECT_EQ(copy.Interface().Caption(), "falloff");
  EXPECT_EQ(a.Interface().Caption(), std::string(40, 'c'));
}

// Reads the three captions in x, y, z order, so one vector comparison checks both names and order.
std::vector<std::string> Captions(PTransform::PCustomParameters &triple) {
  return {triple.X()->Interface().Caption(), triple.Y()->Interface().Caption(),
          triple.Z()->Interface().Caption()};
}

TEST(CaptionTest, TransformsNameTheirTriplesWithAndWithoutAPrefix) {
  constexpr auto Kind = PParameter::PInterface::pkGeometric;
  // The prefix is put in front with no separator of its own: "p" gives "ptranslate.x", while
  // "texture_axis." brings its own dot.
  for (const std::string prefix : {"", "texture_axis.", "p"}) {
    SCOPED_TRACE(prefix);
    const auto names = [&prefix](const std::string &name) {
      return std::vector<std::string>{prefix + name + ".x", prefix + name + ".y",
                                      prefix + name + ".z"};
    };
    PSolidTransform solid(prefix, Kind);
    EXPECT_EQ(Captions(solid.Translation()), names("translate"));
    EXPECT_EQ(Captions(solid.Rotation()), names("rotate"));
    EXPECT_EQ(Captions(solid.RotateAxis()), names("rotate_scale_axis"));
    EXPECT_EQ(Captions(solid.Scaling()), names("scale"));
    POrbitTransform orbit(prefix, Kind);
    EXPECT_EQ(Captions(orbit.Orbit()), names("orbit"));
    // Here the caller joins prefix and name beforehand, and the triple adds only the axis suffix,
    // as in "texture_axis.group.x".
    PTransform::PParameters group(prefix + "group", Kind);
    EXPECT_EQ(Captions(group), names("group"));
  }
}

} // namespace
} // namespace RVL
