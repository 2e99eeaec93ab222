/*
 * Checks how a photon map is written as script text, limits its settings, is stored and read in
 * three chunk layouts, and is copied and inserted. Each case builds its own PPhotonMap from one
 * shared property description, changes it through setters or LoadChunk, and compares text, bytes
 * or getters. Setters force values into range and keep the two file flags apart, while loading
 * stores what the chunk holds. The cases share no changeable state, so their order does not
 * matter.
 */
#include "Tavrel_Kernel/Tavrel_Scene/RVLPhotonMap.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "RVLSettingsTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using namespace AnimationTest;
using SettingsTest::Script;

const PObjectPropertyInterfaceInfo &PhotonMapInfo() {
  // The static is built on the first call and lives until the program ends, so the returned
  // reference outlives the photon maps created from it.
  static const PObjectPropertyInterfaceInfo PhotonMapInfo(
      PObjectPropertyInterfaceInfoInitStruct{30, "photon_map"});
  return PhotonMapInfo;
}

std::string L(const std::string &Keyword, const std::string &Value) {
  return SettingsTest::Line(1, Keyword, Value, 18);
}

std::string FilerString(const std::string &text) {
  // The length is 32 bits, little endian, and leaves out the zero byte that pads odd text. "s"
  // takes 4 + 1 + 1 = 6 bytes and "ld" takes 4 + 2 = 6.
  return Le<std::uint32_t>(static_cast<std::uint32_t>(text.size())) + text +
         (text.size() % 2 ? std::string(1, '\0') : "");
}

TEST(PhotonMapTest, ExportedBlocks) {
  PPhotonMap photons(PhotonMapInfo());
  EXPECT_EQ(photons.Identifier(), 0xD0020000u);
  EXPECT_EQ(photons.Interface().Owner(), &photons);
  EXPECT_EQ(photons.Interface().Caption(), "photon_map");

  // These lines are common to the first two cases. The third spells them out because its optional
  // lines fall between them.
  const std::string tail = L("jitter", "0.400") + L("expand_thresholds", "0.200,40.000") +
                           L("autostop", "0.500") + L("radius", "0.000,1.000,0.000,1.000");
  struct Case {
    const char *Name;
    std::function<void(PPhotonMap &)> Change;
    std::string Expected;
  };
  const Case cases[] = {
      {"new", [](PPhotonMap &) {},
       "photons {\n" + L("count", "100") + L("gather", "20,100") + L("media", "0,1.000") + tail +
           "}\n"},
      {"by spacing, gather below min",
       [](PPhotonMap &p) {
         // Switching the count flag off replaces the count line with a spacing line. A maximum of
         // 10 below the minimum of 50 is written as "50,50".
         p.SetUseCountFlag(false);
         p.SetMinGather(50);
         p.SetMaxGather(10);
       },
       "photons {\n" + L("spacing", "0.100") + L("gather", "50,50") + L("media", "0,1.000") + tail +
           "}\n"},
      {"every optional line",
       [](PPhotonMap &p) {
         // Steps and factor share the media line, giving "30,2.000". The radius line takes radius,
         // its multiplier, media radius and its multiplier in that order. The bailout value was
         // not set, so its line shows the initial 0.003.
         p.SetUseMaxTraceLevelFlag(true);
         p.SetUseADCBailoutFlag(true);
         p.SetMaxTraceLevel(8);
         p.SetMaxSteps(30);
         p.SetFactor(2.0f);
         p.SetRadius(0.5f);
         p.SetRadiusMultiplier(2.0f);
         p.SetMediaRadius(0.25f);
         p.SetMediaRadiusMultiplier(3.0f);
         p.SetSaveFileName("a.ph");
         p.SetSaveToFileFlag(true);
       },
       "photons {\n" + L("count", "100") + L("gather", "20,100") + L("media", "30,2.000") +
           L("jitter", "0.400") + L("max_trace_level", "8") + L("adc_bailout", "0.003") +
           L("expand_thresholds", "0.200,40.000") + L("autostop", "0.500") +
           L("radius", "0.500,2.000,0.250,3.000") + L("save_file", "\"a.ph\"") + "}\n"},
      {"loaded from a file",
       [](PPhotonMap &p) {
         // Loading from a file leaves nothing but the load_file line, even with the trace level
         // switched on. The last setter also clears the save flag set before it.
         p.SetUseMaxTraceLevelFlag(true);
         p.SetSaveFileName("a.ph");
         p.SetSaveToFileFlag(true);
         p.SetLoadFileName("b.ph");
         p.SetLoadFromFileFlag(true);
       },
       "photons {\n  load_file \"b.ph\"\n}\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    PPhotonMap map(PhotonMapInfo());
    c.Change(map);
    EXPECT_EQ(Script(map), c.Expected);
  }
}

TEST(PhotonMapTest, FileFlagsExcludeEachOther) {
  PPhotonMap photons(PhotonMapInfo());
  photons.SetLoadFromFileFlag(true);
  photons.SetSaveToFileFlag(true);
  EXPECT_TRUE(photons.SaveToFileFlag());
  EXPECT_FALSE(photons.LoadFromFileFlag());
  photons.SetLoadFromFileFlag(true);
  EXPECT_FALSE(photons.SaveToFileFlag());
  EXPECT_TRUE(photons.LoadFromFileFlag());
  // Switching one flag off must not switch the other on. Both may be off, but the setters do not
  // let both be on.
  photons.SetSaveToFileFlag(false);
  EXPECT_TRUE(photons.LoadFromFileFlag());
  photons.SetLoadFromFileFlag(false);
  EXPECT_FALSE(photons.LoadFromFileFlag());
  EXPECT_FALSE(photons.SaveToFileFlag());
}

TEST(PhotonMapTest, SettersClamp) {
  using P = PPhotonMap;
  struct Case {
    const char *Name;
    std::function<void(P &)> Set;
    // The getter widens to double, which represents these ints and floats exactly. The lower
    // limits are therefore written as 0.001f: a double 0.001 is a different number and would fail
    // the exact comparison.
    std::function<double(const P &)> Get;
    double Expected;
  };
  // The lower limits differ by setting: count stops at 1, spacing, factor and the multipliers at
  // 0.001, and gather values, steps and radii at 0.
  const Case cases[] = {
      {"count 0", [](P &p) { p.SetCount(0); }, [](const P &p) { return p.Count(); }, 1},
      {"count 2000000", [](P &p) { p.SetCount(2000000); }, [](const P &p) { return p.Count(); },
       1000000},
      {"max trace 300", [](P &p) { p.SetMaxTraceLevel(300); },
       [](const P &p) { return p.MaxTraceLevel(); }, 256},
      {"spacing 0", [](P &p) { p.SetSpacing(0); }, [](const P &p) { return p.Spacing(); }, 0.001f},
      {"min gather -1", [](P &p) { p.SetMinGather(-1); }, [](const P &p) { return p.MinGather(); },
       0},
      {"max gather 2000000", [](P &p) { p.SetMaxGather(2000000); },
       [](const P &p) { return p.MaxGather(); }, 1000000},
      {"max steps -4", [](P &p) { p.SetMaxSteps(-4); }, [](const P &p) { return p.MaxSteps(); }, 0},
      {"factor 0", [](P &p) { p.SetFactor(0); }, [](const P &p) { return p.Factor(); }, 0.001f},
      {"jitter 11", [](P &p) { p.SetJitter(11); }, [](const P &p) { return p.Jitter(); }, 10},
      {"adc 2", [](P &p) { p.SetAdcBailout(2); }, [](const P &p) { return p.AdcBailout(); }, 1},
      {"autostop -1", [](P &p) { p.SetAutoStop(-1); }, [](const P &p) { return p.AutoStop(); }, 0},
      {"percent 5", [](P &p) { p.SetPercentIncrease(5); },
       [](const P &p) { return p.PercentIncrease(); }, 1},
      {"expand min 2000", [](P &p) { p.SetExpandMin(2000); },
       [](const P &p) { return p.ExpandMin(); }, 1000},
      {"radius -1", [](P &p) { p.SetRadius(-1); }, [](const P &p) { return p.Radius(); }, 0},
      {"radius multiplier 500", [](P &p) { p.SetRadiusMultiplier(500); },
       [](const P &p) { return p.RadiusMultiplier(); }, 100},
      {"media radius 2e6", [](P &p) { p.SetMediaRadius(2e6f); },
       [](const P &p) { return p.MediaRadius(); }, 1000000},
      {"media multiplier 0", [](P &p) { p.SetMediaRadiusMultiplier(0); },
       [](const P &p) { return p.MediaRadiusMultiplier(); }, 0.001f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    P photons(PhotonMapInfo());
    c.Set(photons);
    EXPECT_EQ(c.Get(photons), c.Expected);
  }
}

TEST(PhotonMapTest, ChunkBytesAndRoundTrip) {
  PPhotonMap photons(PhotonMapInfo());
  photons.SetSaveFileName("s");
  photons.SetLoadFileName("ld");
  photons.SetSaveToFileFlag(true);
  photons.SetUseADCBailoutFlag(true);
  photons.SetMaxSteps(7);
  // The three flags before the names are use count, save and load; the two after them are the
  // trace level and bailout switches. With 16 numbers in front, swapping any fields of different
  // value changes the bytes.
  const std::string body =
      Le<std::int32_t>(100) + Le<std::int32_t>(5) + Le<float>(0.1f) + Le<std::int32_t>(20) +
      Le<std::int32_t>(100) + Le<std::int32_t>(7) + Le<float>(1.0f) + Le<float>(0.4f) +
      Le<float>(0.003f) + Le<float>(0.5f) + Le<float>(0.2f) + Le<float>(40.0f) + Le<float>(0.0f) +
      Le<float>(1.0f) + Le<float>(0.0f) + Le<float>(1.0f) + LeBool(true) + LeBool(true) +
      LeBool(false) + FilerString("s") + FilerString("ld") + LeBool(false) + LeBool(true);
  EXPECT_EQ(SaveBody(photons), body);

  PPhotonMap loaded(PhotonMapInfo());
  LoadChunk(SaveChunk(photons), loaded, 10400);
  EXPECT_EQ(SaveBody(loaded), body);

  // Load stores out-of-range values and both file flags as read.
  const std::string wild = MakeChunk(0xD0020000, [](PFiler &f) {
    f << 0 << 999 << 0.0f << -5 << 2000000 << 3 << 0.0f << 20.0f << 5.0f << 2.0f << 3.0f << 0.0f
      << -1.0f << 500.0f << 0.0f << 0.0f << false << true << true << std::string() << std::string()
      << true << false;
  });
  PPhotonMap kept(PhotonMapInfo());
  LoadChunk(wild, kept, 10400);
  // The setters would have turned these into 1, 256, 0, 10 and 100. Code that reads a loaded map
  // cannot rely on the setters' ranges, nor on the file flags excluding each other.
  EXPECT_EQ(kept.Count(), 0);
  EXPECT_EQ(kept.MaxTraceLevel(), 999);
  EXPECT_EQ(kept.MinGather(), -5);
  EXPECT_EQ(kept.Jitter(), 20.0f);
  EXPECT_EQ(kept.RadiusMultiplier(), 500.0f);
  EXPECT_TRUE(kept.SaveToFileFlag());
  EXPECT_TRUE(kept.LoadFromFileFlag());
}

TEST(PhotonMapTest, OlderLayouts) {
  // Version 10110: no last radius values and no use flags; both flags become true.
  const std::string v10110 = MakeChunk(0xD0020000, [](PFiler &f) {
    f << 50 << 6 << 0.2f << 10 << 90 << 4 << 1.5f << 0.3f << 0.01f << 0.6f << 0.1f << 20.0f << 0.7f
      << false << false << false << std::string() << std::string();
  });
  PPhotonMap fromV10110(PhotonMapInfo());
  // This value is set before loading to show that fields absent from the older layout keep what
  // the object had: the multiplier stays 3.0, and the media multiplier keeps its initial 1.0.
  fromV10110.SetRadiusMultiplier(3.0f);
  LoadChunk(v10110, fromV10110, 10110);
  EXPECT_TRUE(fromV10110.UseMaxTraceLevelFlag());
  EXPECT_TRUE(fromV10110.UseADCBailoutFlag());
  EXPECT_FALSE(fromV10110.UseCountFlag());
  EXPECT_EQ(fromV10110.RadiusMultiplier(), 3.0f);
  EXPECT_EQ(fromV10110.MediaRadiusMultiplier(), 1.0f);
  EXPECT_EQ(fromV10110.Radius(), 0.7f);
  const std::string script = Script(fromV10110);
  // The trace level and bailout lines appear because both use flags became true. A new map has
  // them off, so without that step these stored values would drop out of the script.
  EXPECT_NE(script.find(L("max_trace_level", "6")), std::string::npos);
  EXPECT_NE(script.find(L("adc_bailout", "0.010")), std::string::npos);
  EXPECT_NE(script.find(L("spacing", "0.200")), std::string::npos);

  // Version 10101: gather and media counts as floats, truncated toward zero.
  const std::string v10101 = MakeChunk(0xD0020000, [](PFiler &f) {
    f << 100 << 5 << 0.1f << 20.7f << 100.2f << -3.9f << 1.0f << 0.4f << 0.003f << 0.5f << 0.2f
      << 40.0f << 0.0f << true << false << false << std::string() << std::string();
  });
  PPhotonMap fromV10101(PhotonMapInfo());
  LoadChunk(v10101, fromV10101, 10101);
  // 20.7 becomes 20, 100.2 becomes 100 and -3.9 becomes -3, where rounding down would give -4. The
  // negative step count is kept, although the setter would raise it to 0.
  EXPECT_EQ(fromV10101.MinGather(), 20);
  EXPECT_EQ(fromV10101.MaxGather(), 100);
  EXPECT_EQ(fromV10101.MaxSteps(), -3);
  EXPECT_TRUE(fromV10101.UseMaxTraceLevelFlag());

  // A float count far beyond the int range of a damaged file still loads.
  const std::string huge = MakeChunk(0xD0020000, [](PFiler &f) {
    f << 100 << 5 << 0.1f << 1e30f << -1e30f << std::nanf("") << 1.0f << 0.4f << 0.003f << 0.5f
      << 0.2f << 40.0f << 0.0f << true << false << false << std::string() << std::string();
  });
  PPhotonMap fromHuge(PhotonMapInfo());
  LoadChunk(huge, fromHuge, 10101);
  // Converting a float outside the int range, or NaN, to int is undefined in C++, so the load has
  // to treat these values first. 1e30 ends at INT_MAX, -1e30 at INT_MIN and NaN at 0.
  EXPECT_EQ(fromHuge.MinGather(), INT_MAX);
  EXPECT_EQ(fromHuge.MaxGather(), INT_MIN);
  EXPECT_EQ(fromHuge.MaxSteps(), 0);
}

TEST(PhotonMapTest, CloneAndInsertion) {
  PPhotonMap photons(PhotonMapInfo());
  photons.SetCount(7);
  photons.SetLoadFileName("f");
  photons.SetLoadFromFileFlag(true);
  std::unique_ptr<PObjectProperty> clone(photons.Clone());
  // Clone returns the base type, so the cast also proves that the copy is a photon map. The ASSERT
  // guards the dereferences that follow.
  auto *copy = dynamic_cast<PPhotonMap *>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(SaveBody(*copy), SaveBody(photons));
  // The copy needs an interface that refers to itself; one still pointing at the original would
  // make edits reach the wrong object. The copy also starts without a parent.
  EXPECT_EQ(copy->Interface().Owner(), copy);
  EXPECT_EQ(copy->Parent(), nullptr);

  SettingsTest::RecordingParent parent;
  // The photon map selects the parent's method for its own kind and passes itself along. The
  // parent double records the method name and the argument, so a call routed to the wrong method
  // would show.
  EXPECT_EQ(photons.Interface().CanInsertTo(parent.Interface()), irOccupied);
  EXPECT_EQ(parent.Called, "CanInsertPhotonMap");
  EXPECT_EQ(parent.Argument, &photons);
  photons.Interface().InsertTo(parent.Interface());
  EXPECT_EQ(parent.Called, "InsertPhotonMap");
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
