/*
 * Exercises colour maps and slope maps, two lists of entries placed at positions from 0 to 1.
 * Entries hold their position as whole thousandths, and the lists record whether they are sorted;
 * colour lookups sort on demand, while export and save write the order as it stands. The tests
 * follow entries from construction through sorting and interpolation to script text, saved chunks,
 * reloading and cloning. Expected chunks are built field by field with MakeChunk, so they fix the
 * order of the stored fields as well as their values.
 */
#include "Tavrel_Kernel/Tavrel_Opticals/RVLColorMap.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLOpticalTestDoubles.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

namespace RVL {
namespace {

using AnimationTest::FailureText;
using AnimationTest::Le;
using AnimationTest::LoadChunk;
using AnimationTest::MakeChunk;
using AnimationTest::SaveChunk;
using Entry = PColorMap::PColorMapEntry;
using TestDoubles::OpticalInfo;

// The arguments run red, green, blue, filter, transmit, the order of the rgbft output checked
// below.
const PColor Red(1, 0, 0, 0, 0);
const PColor Blue(0, 0, 1, 0, 0);

TEST(ColorMapTest, PositionsAreWholeThousandths) {
  // Positions outside 0 to 1 are clamped and NaN becomes 0. The halfway cases depend on the
  // nearest float: 0.0005f lies just above its decimal and gives 1, while 0.1235f lies just below
  // and gives 123. A product rounded to single precision would become exactly 123.5 and lose that
  // difference.
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  const std::pair<float, int> Cases[] = {{-0.3f, 0},     {7.0f, 1000},   {0.0004f, 0}, {0.0005f, 1},
                                         {0.2346f, 235}, {0.1235f, 123}, {1.0f, 1000}, {NaN, 0},
                                         {0.999f, 999},  {0.5f, 500}};
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.first);
    Entry E;
    E.SetPosition(C.first);
    EXPECT_EQ(E.Thousandths(), C.second);
    // Exact equality is intended: the position is the thousandths times 0.001f, not the float that
    // was passed in.
    EXPECT_EQ(E.Position(), C.second * 0.001f);
    EXPECT_EQ(Entry(C.first, Red).Thousandths(), C.second);
    EXPECT_EQ(PSlopeMap::PSlopeMapEntry(C.first, 0, 0).Thousandths(), C.second);
  }
}

TEST(ColorMapTest, TheListKeepsItsOrderAndFlag) {
  PColorMap::PColorMapEntries List;
  EXPECT_TRUE(List.Sorted());
  // Adding clears the flag even for a single entry, which is trivially in order: the flag tells
  // whether a sort has run since, not whether the entries happen to be in order.
  List.Add(Entry(0.8f, Blue));
  EXPECT_FALSE(List.Sorted());
  List.Sort();
  EXPECT_TRUE(List.Sorted());
  List.Insert(0, Entry(0.9f, Red));
  EXPECT_FALSE(List.Sorted());
  // An index equal to the count is valid for Insert and appends. The list is now 0.9, 0.8, 0.1, so
  // entry 2 is at 100 thousandths.
  List.Insert(List.Count(), Entry(0.1f, Red));
  EXPECT_EQ(List.Entry(2).Thousandths(), 100);
  List.Sort();
  // Removing an entry cannot disturb the order of the rest, so the flag survives: 0.8 and 0.9
  // remain.
  List.Remove(0);
  EXPECT_TRUE(List.Sorted());
  // Replacing an entry may change its position, so it clears the flag; the list stays 0.95, 0.9
  // until something sorts it.
  List.SetColorMapEntry(0, Entry(0.95f, Blue));
  EXPECT_FALSE(List.Sorted());
  ASSERT_EQ(List.Count(), 2);
  EXPECT_EQ(List.Entry(0).Thousandths(), 950);
  // With two entries, 2 is already out of range for reading, removing and replacing, but for
  // Insert the first bad index is 3.
  for (auto Action : {std::function<void()>([&] { List.Entry(2); }),
                      std::function<void()>([&] { List.Entry(-1); }),
                      std::function<void()>([&] { List.Remove(2); }),
                      std::function<void()>([&] { List.SetColorMapEntry(2, Entry()); }),
                      std::function<void()>([&] { List.Insert(3, Entry()); }),
                      std::function<void()>([&] { List.Insert(-1, Entry()); })}) {
    const std::string Text = FailureText(Action);
    EXPECT_NE(Text.find("index out of bounds"), std::string::npos) << Text;
    EXPECT_NE(Text.find("RVLColorMap"), std::string::npos) << Text;
  }
  // The refused calls must leave the list as it was.
  EXPECT_EQ(List.Count(), 2);
}

// Editors keep their current entry by index across sorts, so entries that share a position must
// keep their order, however many entries move around them.
TEST(ColorMapTest, EntriesOnOnePositionKeepTheirOrderWhenSorted) {
  PColorMap::PColorMapEntries Colours;
  PSlopeMap::PSlopeMapEntries Slopes;
  for (int i = 0; i < 40; ++i) {
    // Positions descend in pairs, so each pair shares one position: 0.9, 0.9, 0.85, 0.85, ...
    const float Position = 0.9f - 0.05f * static_cast<float>(i / 2) * 0.5f;
    // Red carries the insertion index, i / 100, and the slope entry carries it as height, so the
    // original order can still be read after sorting.
    Colours.Add(Entry(Position, PColor(i / 100.0f, 0, 0, 0, 0)));
    Slopes.Add(PSlopeMap::PSlopeMapEntry(Position, i / 100.0f, 0));
  }
  Colours.Sort();
  Slopes.Sort();
  for (int i = 1; i < 40; ++i) {
    SCOPED_TRACE(i);
    const Entry A = Colours.Entry(i - 1), B = Colours.Entry(i);
    ASSERT_LE(A.Thousandths(), B.Thousandths());
    // Within a shared position the index must rise strictly. A sort that swapped equal entries
    // would pass the position check above but fail here.
    if (A.Thousandths() == B.Thousandths()) {
      EXPECT_LT(A.Color.Red(), B.Color.Red());
      EXPECT_LT(Slopes.Entry(i - 1).Height(), Slopes.Entry(i).Height());
    }
  }
}

TEST(ColorMapTest, ColoursAreInterpolatedBetweenEntries) {
  PColorMap::PColorMapEntries List;
  PColor Result(0.5f);
  // An empty map must write zeros. Result starts at 0.5, so leaving it untouched would fail.
  List.GetColor(0.3f, Result);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Result.Component(i), 0.0f);

  // Added out of order: the lookup sorts first.
  List.Add(Entry(0.8f, PColor(0, 0, 1, 0.5f, 1)));
  List.Add(Entry(0.2f, Red));
  // Between entries each component is mixed linearly: at 0.35 the fraction is (0.35 - 0.2) / 0.6 =
  // 0.25, giving red 0.75, blue 0.25, filter 0.125 and transmit 0.25. Before the first entry and
  // after the last, the end colour holds.
  const struct {
    float Position;
    float Rgbft[5];
  } Cases[] = {{0.5f, {0.5f, 0, 0.5f, 0.25f, 0.5f}},
               {0.1f, {1, 0, 0, 0, 0}},
               {0.2f, {1, 0, 0, 0, 0}},
               {0.9f, {0, 0, 1, 0.5f, 1}},
               {0.8f, {0, 0, 1, 0.5f, 1}},
               {0.35f, {0.75f, 0, 0.25f, 0.125f, 0.25f}}};
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Position);
    List.GetColor(C.Position, Result);
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(Result.Component(i), C.Rgbft[i], 1e-5);
  }
  // The lookup sorts the list itself, not a copy, so indexes taken before it may point to other
  // entries afterwards.
  EXPECT_TRUE(List.Sorted());
  EXPECT_EQ(List.Entry(0).Thousandths(), 200);

  PColorMap::PColorMapEntries Single;
  Single.Add(Entry(0.4f, Blue));
  for (float Position : {0.0f, 0.4f, 1.0f}) {
    Single.GetColor(Position, Result);
    EXPECT_EQ(Result.Blue(), 1.0f);
    EXPECT_EQ(Result.Red(), 0.0f);
  }
}

TEST(ColorMapTest, ScriptChunkAndPreview) {
  TestDoubles::TestScene Scene;
  auto *Map = new PColorMap(OpticalInfo());
  Map->SetName("Fire");
  // Stored order is kept by export and save, two entries at one position included.
  Map->Entries.Add(Entry(0.5f, Red));
  Map->Entries.Add(Entry(0.25f, PColor(0.1f, 0.2f, 0.3f, 0.4f, 0.5f)));
  Map->Entries.Add(Entry(0.25f, Blue));
  Scene.Attributes.ColorMaps.Add(Map);
  PPovStream S;
  // With this set, ExportPov puts the declaration line in front of the block.
  S.Declaring = true;
  Map->ExportPov(S);
  EXPECT_EQ(S.Text(), "#declare Fire =\n"
                      "color_map {\n"
                      "  [0.500 rgbft <1.000,0.000,0.000,0.000,0.000>]\n"
                      "  [0.250 rgbft <0.100,0.200,0.300,0.400,0.500>]\n"
                      "  [0.250 rgbft <0.000,0.000,1.000,0.000,0.000>]\n"
                      "}\n"
                      "\n");
  PPovSDL::PovSDL().SetUseBritishSpelling(true);
  PPovStream British;
  Map->DoExportPov(British);
  // The spelling setting is reached through a shared accessor, not through the stream, so it is
  // put back at once; otherwise later exports would also write the British form.
  PPovSDL::PovSDL().SetUseBritishSpelling(false);
  EXPECT_EQ(British.Text().substr(0, 12), "colour_map {");

  const std::string Chunk = SaveChunk(*Map);
  // The payload is the name, the entry count, then position and colour for each entry. All
  // positions here are whole thousandths, so nothing follows the entries.
  const std::string Expected = MakeChunk(0x70030000, [](PFiler &F) {
    F << std::string("Fire") << 3 << 0.5f << PColor(1, 0, 0, 0, 0) << 0.25f
      << PColor(0.1f, 0.2f, 0.3f, 0.4f, 0.5f) << 0.25f << PColor(0, 0, 1, 0, 0);
  });
  EXPECT_EQ(Chunk, Expected);
  // Skips the 8 bytes ahead of the payload, then reads 12: a 4-byte name length, the 4 letters and
  // a 4-byte count, all little-endian.
  EXPECT_EQ(Chunk.substr(8, 12), Le<std::uint32_t>(4) + "Fire" + Le(3));

  // Loading rounds positions, appends and leaves the list unsorted.
  const std::string Stored = MakeChunk(0x70030000, [](PFiler &F) {
    F << std::string("Loaded") << 2 << 0.9f << PColor(0.5f) << 0.2346f << PColor(0.25f);
  });
  PColorMap Loaded(OpticalInfo());
  LoadChunk(Stored, Loaded, 10200);
  EXPECT_EQ(Loaded.Name(), "Loaded");
  ASSERT_EQ(Loaded.Entries.Count(), 2);
  EXPECT_FALSE(Loaded.Entries.Sorted());
  EXPECT_EQ(Loaded.Entries.Entry(1).Thousandths(), 235);
  EXPECT_EQ(Loaded.Entries.Entry(0).Color.Filter(), 0.5f);

  // The preview colour is the colour at position 0: the first entry's, wherever it lies.
  PModelColor Preview(0.0f);
  // The entries were loaded as 0.9 and 0.2346, so a colour of 0.25 shows that the lowest position
  // was used, not the first stored entry.
  EXPECT_TRUE(Loaded.Interface().GetColor(Preview));
  EXPECT_EQ(Preview.Red(), 0.25f);
  EXPECT_EQ(Preview.Blue(), 0.25f);
  // Asking for the preview has sorted the loaded map, so a later save would write its entries in
  // the new order.
  EXPECT_TRUE(Loaded.Entries.Sorted());

  std::unique_ptr<PColorMap> Clone(Map->Clone());
  EXPECT_EQ(Clone->Entries.Count(), 3);
  // Equal chunks show that the clone has the same name, entries and unsorted order.
  EXPECT_EQ(SaveChunk(*Clone), Chunk);
}

// A position that is no whole thousandth (the renderer's .map files step by 1/255) is written and
// saved as given beside its thousandths; maps on whole thousandths save as they always did.
TEST(ColorMapTest, ExactPositionsAreWrittenAndSavedAfterTheEntries) {
  TestDoubles::TestScene Scene;
  auto *Map = new PColorMap(OpticalInfo());
  Map->SetName("Ash");
  Map->Entries.Add(Entry(0.003922f, Red));
  Map->Entries.Add(Entry(0.5f, Blue));
  Scene.Attributes.ColorMaps.Add(Map);
  // 0.003922 is 3.922 thousandths and rounds to 4, so Position() gives 0.004 while ExactPosition()
  // keeps the original value.
  EXPECT_EQ(Map->Entries.Entry(0).Thousandths(), 4);
  EXPECT_EQ(Map->Entries.Entry(0).Position(), 4 * 0.001f);
  EXPECT_EQ(Map->Entries.Entry(0).ExactPosition(), 0.003922f);
  EXPECT_EQ(Map->Entries.Entry(1).ExactPosition(), Map->Entries.Entry(1).Position());
  PPovStream S;
  Map->DoExportPov(S);
  EXPECT_EQ(S.Text(), "color_map {\n"
                      "  [0.003922 rgbft <1.000,0.000,0.000,0.000,0.000>]\n"
                      "  [0.500 rgbft <0.000,0.000,1.000,0.000,0.000>]\n"
                      "}\n");
  const std::string Chunk = SaveChunk(*Map);
  // Once one position is inexact, a second count and an exact position for every entry follow the
  // entries, including the 0.5 that needs none. The entries themselves still store the rounded
  // 0.004.
  EXPECT_EQ(Chunk, MakeChunk(0x70030000, [](PFiler &F) {
              F << std::string("Ash") << 2 << 4 * 0.001f << Red << 0.5f << Blue << 2 << 0.003922f
                << 0.5f;
            }));
  PColorMap Loaded(OpticalInfo());
  LoadChunk(Chunk, Loaded, 10200);
  ASSERT_EQ(Loaded.Entries.Count(), 2);
  EXPECT_EQ(Loaded.Entries.Entry(0).ExactPosition(), 0.003922f);
  EXPECT_EQ(SaveChunk(Loaded), Chunk);

  // A position set again replaces the exact one.
  Entry Moved = Map->Entries.Entry(0);
  // Moved is a copy, so the entry in the map keeps its exact position.
  Moved.SetPosition(0.25f);
  EXPECT_EQ(Moved.ExactPosition(), Moved.Position());

  // An older file ends after the entries; an exact position that does not round to its entry's
  // thousandths is left out; a count that does not match the entries is refused.
  const auto Stored = [](bool Exact, int ExactCount, float First) {
    return MakeChunk(0x70030000, [=](PFiler &F) {
      F << std::string("Ash") << 2 << 4 * 0.001f << Red << 0.5f << Blue;
      // Without the tail, the file has the older form that ends after the entries.
      if (Exact)
        F << ExactCount << First << 0.5f;
    });
  };
  // Both files fall back to the rounded position: the first has no exact values, and in the second
  // 0.3 rounds to 300 thousandths, which does not match the stored 4.
  const std::pair<std::string, float> Files[] = {{Stored(false, 0, 0), 4 * 0.001f},
                                                 {Stored(true, 2, 0.3f), 4 * 0.001f}};
  for (const auto &[File, Position] : Files) {
    PColorMap Older(OpticalInfo());
    LoadChunk(File, Older, 10200);
    ASSERT_EQ(Older.Entries.Count(), 2);
    EXPECT_EQ(Older.Entries.Entry(0).ExactPosition(), Position);
  }
  PColorMap Damaged(OpticalInfo());
  // The count claims 3 positions for 2 entries, while the data holds only 2. The expected message
  // is about the count, so the mismatch must be reported before a third position is missed.
  EXPECT_NE(FailureText([&] {
              LoadChunk(Stored(true, 3, 0.003922f), Damaged, 10200);
            }).find("exact position count out of range"),
            std::string::npos);
}

using SlopeEntry = PSlopeMap::PSlopeMapEntry;

TEST(SlopeMapTest, HeightsAndSlopesAreClampedBySetters) {
  // The constructor takes height and slope unchanged; only the setters limit them to the range -3
  // to 3, with NaN ending at the lower limit.
  SlopeEntry E(0.5f, 5.0f, -4.0f);
  EXPECT_EQ(E.Height(), 5.0f);
  EXPECT_EQ(E.Slope(), -4.0f);
  E.SetHeight(5.0f);
  E.SetSlope(-4.0f);
  EXPECT_EQ(E.Height(), 3.0f);
  EXPECT_EQ(E.Slope(), -3.0f);
  E.SetHeight(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(E.Height(), -3.0f);

  PSlopeMap Map(OpticalInfo());
  Map.Entries.Add(SlopeEntry(0.5f, 5.0f, -4.0f));
  PSlopeMap Loaded(OpticalInfo());
  // Saving and loading brings values that the constructor let through back into range: 5 becomes 3
  // and -4 becomes -3.
  LoadChunk(SaveChunk(Map), Loaded, 10200);
  ASSERT_EQ(Loaded.Entries.Count(), 1);
  EXPECT_EQ(Loaded.Entries.Entry(0).Height(), 3.0f);
  EXPECT_EQ(Loaded.Entries.Entry(0).Slope(), -3.0f);
  EXPECT_FALSE(Loaded.Entries.Sorted());

  const std::string Text = FailureText([&] { Map.Entries.Entry(Map.Entries.Count()); });
  EXPECT_NE(Text.find("index out of bounds"), std::string::npos);
  EXPECT_NE(Text.find("RVLSlopeMap"), std::string::npos);
  Map.Entries.Insert(Map.Entries.Count(), SlopeEntry(0.9f, 0, 0));
  EXPECT_EQ(Map.Entries.Entry(1).Thousandths(), 900);
}

TEST(SlopeMapTest, TheCurveIsHermiteBetweenEntries) {
  PSlopeMap::PSlopeMapEntries Empty;
  EXPECT_EQ(Empty.GetHeight(0.5f), 0.0f);
  EXPECT_EQ(Empty.GetSlope(0.5f), 0.0f);

  PSlopeMap::PSlopeMapEntries One;
  One.Add(SlopeEntry(0.5f, 0.2f, 1.0f));
  // A single entry acts as a straight line through its point: 0.2 + (0.7 - 0.5) * 1 = 0.4, with
  // the same slope everywhere.
  EXPECT_NEAR(One.GetHeight(0.7f), 0.4f, 1e-6);
  EXPECT_EQ(One.GetSlope(0.0f), 1.0f);
  EXPECT_EQ(One.GetSlope(0.9f), 1.0f);

  PSlopeMap::PSlopeMapEntries Two;
  // Added with the higher position first, so the heights below come out right only if the entries
  // are put in order before the lookup. With flat ends the slope is 6t - 6t^2, which is 1.5 at the
  // middle.
  Two.Add(SlopeEntry(1.0f, 1.0f, 0.0f));
  Two.Add(SlopeEntry(0.0f, 0.0f, 0.0f));
  EXPECT_NEAR(Two.GetHeight(0.5f), 0.5f, 1e-6);
  EXPECT_NEAR(Two.GetSlope(0.5f), 1.5f, 1e-6);
  EXPECT_NEAR(Two.GetHeight(0.0f), 0.0f, 1e-6);
  EXPECT_NEAR(Two.GetHeight(1.0f), 1.0f, 1e-6);
  EXPECT_NEAR(Two.GetSlope(0.0f), 0.0f, 1e-6);
  // The end segment's cubic goes on beyond the end: h(t) = 3t^2 - 2t^3 at t = 1.5.
  EXPECT_NEAR(Two.GetHeight(1.5f), 3 * 2.25f - 2 * 3.375f, 1e-5);

  // Three entries: the segment that holds the position is taken, its slopes scaled by its
  // length.
  PSlopeMap::PSlopeMapEntries Three;
  Three.Add(SlopeEntry(0.0f, 0.0f, 1.0f));
  Three.Add(SlopeEntry(0.5f, 1.0f, 0.0f));
  Three.Add(SlopeEntry(1.0f, 0.0f, -1.0f));
  EXPECT_NEAR(Three.GetHeight(0.5f), 1.0f, 1e-6);
  EXPECT_NEAR(Three.GetSlope(0.5f), 0.0f, 1e-5);
  // Slopes scaled by the segment length for the cubic must be scaled back in the result, so the
  // ends return the 1 and -1 that were entered, although each segment is only 0.5 long.
  EXPECT_NEAR(Three.GetSlope(0.0f), 1.0f, 1e-5);
  EXPECT_NEAR(Three.GetSlope(1.0f), -1.0f, 1e-5);
  // On the first segment at t = 0.5: 0 + 0.25 + (3 - 1) * 0.25 + (0.5 - 2) * 0.125.
  EXPECT_NEAR(Three.GetHeight(0.25f), 0.25f + 0.5f - 0.1875f, 1e-5);

  PSlopeMap::PSlopeMapEntries Same;
  Same.Add(SlopeEntry(0.5f, 0.2f, 2.0f));
  Same.Add(SlopeEntry(0.5f, 0.6f, -1.0f));
  // Two entries at one position leave a segment of zero length, so there is nothing to divide by:
  // the height is the mean, (0.2 + 0.6) / 2 = 0.4, and the slope is 0.
  EXPECT_NEAR(Same.GetHeight(0.5f), 0.4f, 1e-6);
  EXPECT_EQ(Same.GetSlope(0.5f), 0.0f);
}

TEST(SlopeMapTest, NeighbouringThousandthsAreTwoPositions) {
  // 0.003 - 0.002 is a little below 0.001 in single precision; the entries still make a segment.
  PSlopeMap::PSlopeMapEntries List;
  List.Add(SlopeEntry(0.002f, 0.0f, 0.0f));
  List.Add(SlopeEntry(0.003f, 1.0f, 0.0f));
  EXPECT_NEAR(List.GetHeight(0.002f), 0.0f, 1e-4);
  EXPECT_NEAR(List.GetHeight(0.003f), 1.0f, 1e-4);
  // A rise of 1 over 0.001 has a middle slope of about 1.5 / 0.001 = 1500. Treating the two
  // entries as one position would give 0 instead.
  EXPECT_GT(List.GetSlope(0.0025f), 1000.0f);
}

TEST(SlopeMapTest, ScriptAndChunk) {
  PSlopeMap Map(OpticalInfo());
  Map.SetName("Bumpy");
  Map.Entries.Add(SlopeEntry(0.5f, 1.0f, 0.0f));
  Map.Entries.Add(SlopeEntry(0.0f, -0.5f, 2.0f));
  PPovStream S;
  // One level indents the block by two spaces and its entries by four. Declaring is not set, so
  // the name does not appear in the text.
  S.IndentLevel = 1;
  Map.ExportPov(S);
  EXPECT_EQ(S.Text(), "  slope_map {\n"
                      "    [ 0.500 < 1.000, 0.000 > ]\n"
                      "    [ 0.000 < -0.500, 2.000 > ]\n"
                      "  }\n"
                      "\n");
  // Each entry is stored as position, height, slope, in the order added: 0.5 comes before 0.0
  // because neither export nor save sorts.
  EXPECT_EQ(SaveChunk(Map), MakeChunk(0x70260000, [](PFiler &F) {
              F << std::string("Bumpy") << 2 << 0.5f << 1.0f << 0.0f << 0.0f << -0.5f << 2.0f;
            }));
  std::unique_ptr<PSlopeMap> Clone(Map.Clone());
  EXPECT_EQ(SaveChunk(*Clone), SaveChunk(Map));
}

} // namespace
} // namespace RVL
