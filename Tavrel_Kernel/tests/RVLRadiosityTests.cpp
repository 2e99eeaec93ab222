/*
 * Checks the radiosity settings as script text, as chunk bytes and through their setters. Block
 * and Body build the expected script and chunk body independently of the export and save code, and
 * the tests compare against them. Two ways of setting values matter throughout: the setters clamp,
 * while loading a chunk keeps what the file holds. Tests that need out-of-range values therefore
 * write a chunk by hand and load it.
 */
#include "Tavrel_Kernel/Tavrel_Scene/RVLRadiosity.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "RVLSettingsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace RVL {
namespace {

using namespace AnimationTest;
using SettingsTest::Script;

// The static is built on first use and lives until the program ends, so it outlasts every object
// the tests create with it.
const PObjectPropertyInterfaceInfo &RadiosityInfo() {
  static const PObjectPropertyInterfaceInfo RadiosityInfo(
      PObjectPropertyInterfaceInfoInitStruct{33, "radiosity"});
  return RadiosityInfo;
}

std::string RadiosityLine(const std::string &Keyword, const std::string &Value) {
  return SettingsTest::Line(1, Keyword, Value, 17);
}

// The default values in script order. MaxSample and Files take whole lines, already formatted, and
// are empty by default because a new object writes neither a max_sample nor a file line.
std::string Block(const std::string &MaxSample = "", const std::string &Files = "") {
  return "radiosity {\n" + RadiosityLine("count", "35") + RadiosityLine("recursion_limit", "3") +
         RadiosityLine("nearest_count", "5") + RadiosityLine("adc_bailout", "0.010") +
         RadiosityLine("brightness", "1.000") + RadiosityLine("error_bound", "1.800") +
         RadiosityLine("gray_threshold", "0.000") + RadiosityLine("low_error_factor", "0.500") +
         MaxSample + RadiosityLine("minimum_reuse", "0.015") + RadiosityLine("always_sample", "1") +
         RadiosityLine("pretrace_end", "0.040") + RadiosityLine("pretrace_start", "0.080") +
         RadiosityLine("normal", "0") + RadiosityLine("media", "0") + Files + "}\n";
}

// The body as the current layout holds it; Retired adds the flag of old files.
std::string Body(const PRadiosity &r, bool Retired = false) {
  std::string body = Le<std::int32_t>(r.Count()) + Le<std::int32_t>(r.RecursionLimit()) +
                     Le<std::int32_t>(r.NearestCount());
  // The chunk has its own order: all floats stand together, and max sample is always stored, even
  // when the script leaves it out.
  for (float value :
       {r.AdcBailout(), r.Brightness(), r.ErrorBound(), r.GrayThreshold(), r.LowErrorFactor(),
        r.MaxSample(), r.MinimumReuse(), r.PretraceEnd(), r.PretraceStart()})
    body += Le<float>(value);
  // A name is stored as its length and its bytes, padded to an even size: "a.rad" has 5 bytes and
  // gets a zero byte, "bb.rad" has 6 and gets none. The length does not count the padding.
  for (const std::string &name : {r.SaveFileName(), r.LoadFileName()})
    body += Le<std::uint32_t>(name.size()) + name + (name.size() % 2 ? std::string(1, '\0') : "");
  // The position of the retired flag matters: it sits between the always-sample flag and the two
  // file flags, so a reader that does not expect it takes it for the save flag.
  body += LeBool(r.NormalFlag()) + LeBool(r.MediaFlag()) + LeBool(r.AlwaysSampleFlag());
  if (Retired)
    body += LeBool(true);
  return body + LeBool(r.SaveToFileFlag()) + LeBool(r.LoadFromFileFlag());
}

TEST(RadiosityTest, NewObjectExportsTheDefaultBlock) {
  PRadiosity radiosity(RadiosityInfo());
  EXPECT_EQ(radiosity.Identifier(), 0xD0010000u);
  EXPECT_EQ(radiosity.Interface().Owner(), &radiosity);
  EXPECT_EQ(radiosity.Interface().ImageIndex(), 33);
  EXPECT_EQ(Script(radiosity), Block());
}

TEST(RadiosityTest, MaxSampleAndFileLines) {
  PRadiosity radiosity(RadiosityInfo());
  radiosity.SetMaxSample(2.5f);
  radiosity.SetSaveFileName("scene.rad");
  radiosity.SetLoadFileName("old \"x\".rad");
  radiosity.SetSaveToFileFlag(true);
  // The load file name is set as well, but its flag is still off, so no load_file line may appear.
  EXPECT_EQ(Script(radiosity), Block(RadiosityLine("max_sample", "2.500"),
                                     RadiosityLine("save_file", "\"scene.rad\"")));
  // The flags are independent: both lines, save first; a quote in a name is escaped.
  radiosity.SetLoadFromFileFlag(true);
  EXPECT_TRUE(radiosity.SaveToFileFlag());
  EXPECT_EQ(Script(radiosity), Block(RadiosityLine("max_sample", "2.500"),
                                     RadiosityLine("save_file", "\"scene.rad\"") +
                                         RadiosityLine("load_file", "\"old \\\"x\\\".rad\"")));

  // Values a file holds: the absolute value of max sample decides.
  struct Case {
    float MaxSample;
    std::string Line;
  };
  // The limit of 0.001 is inclusive: 0.0009 writes no line and 0.001 does. The value -0.5 is
  // written because only its size counts.
  const Case cases[] = {{-0.5f, RadiosityLine("max_sample", "-0.500")},
                        {0.0009f, ""},
                        {0.001f, RadiosityLine("max_sample", "0.001")}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.MaxSample);
    // SetMaxSample would turn -0.5 into 0, so the values have to come in through a chunk.
    const std::string chunk = MakeChunk(0xD0010000, [&](PFiler &f) {
      // The literal types fix the layout: whole numbers and floats take four bytes each, and
      // without the f suffix a value would be a double.
      f << 35 << 3 << 5 << 0.01f << 1.0f << 1.8f << 0.0f << 0.5f << c.MaxSample << 0.015f << 0.04f
        << 0.08f << std::string() << std::string() << false << false << true << false << false;
    });
    PRadiosity loaded(RadiosityInfo());
    LoadChunk(chunk, loaded, 10400);
    EXPECT_EQ(Script(loaded), Block(c.Line));
  }
}

TEST(RadiosityTest, SettersClamp) {
  using R = PRadiosity;
  struct Case {
    const char *Name;
    std::function<void(R &)> Set;
    // Every value is widened to double and compared exactly. That is why the limits below are
    // written as 0.001f: the double 0.001 is a slightly different number.
    std::function<double(const R &)> Get;
    double Expected;
  };
  // The rows step over a limit and expect the limit itself, for example count 0 gives 1 and 5000
  // gives 1600. NaN compares false with everything, so a plain range test could let it pass; here
  // it has to end at the lower limit.
  const Case cases[] = {
      {"count 0", [](R &r) { r.SetCount(0); }, [](const R &r) { return r.Count(); }, 1},
      {"count 5000", [](R &r) { r.SetCount(5000); }, [](const R &r) { return r.Count(); }, 1600},
      {"recursion 0", [](R &r) { r.SetRecursionLimit(0); },
       [](const R &r) { return r.RecursionLimit(); }, 1},
      {"recursion 21", [](R &r) { r.SetRecursionLimit(21); },
       [](const R &r) { return r.RecursionLimit(); }, 20},
      {"nearest 0", [](R &r) { r.SetNearestCount(0); }, [](const R &r) { return r.NearestCount(); },
       1},
      {"nearest 30", [](R &r) { r.SetNearestCount(30); },
       [](const R &r) { return r.NearestCount(); }, 20},
      {"adc -1", [](R &r) { r.SetAdcBailout(-1); }, [](const R &r) { return r.AdcBailout(); }, 0},
      {"brightness 200", [](R &r) { r.SetBrightness(200); },
       [](const R &r) { return r.Brightness(); }, 100},
      {"error bound 0", [](R &r) { r.SetErrorBound(0); }, [](const R &r) { return r.ErrorBound(); },
       0.001f},
      {"error bound 11", [](R &r) { r.SetErrorBound(11); },
       [](const R &r) { return r.ErrorBound(); }, 10},
      {"gray 2", [](R &r) { r.SetGrayThreshold(2); }, [](const R &r) { return r.GrayThreshold(); },
       1},
      {"low error NaN", [](R &r) { r.SetLowErrorFactor(std::nanf("")); },
       [](const R &r) { return r.LowErrorFactor(); }, 0.001f},
      {"low error 3", [](R &r) { r.SetLowErrorFactor(3); },
       [](const R &r) { return r.LowErrorFactor(); }, 1},
      {"max sample -0.5", [](R &r) { r.SetMaxSample(-0.5f); },
       [](const R &r) { return r.MaxSample(); }, 0},
      {"max sample 11", [](R &r) { r.SetMaxSample(11); }, [](const R &r) { return r.MaxSample(); },
       10},
      {"minimum reuse 2", [](R &r) { r.SetMinimumReuse(2); },
       [](const R &r) { return r.MinimumReuse(); }, 1},
      {"pretrace end -1", [](R &r) { r.SetPretraceEnd(-1); },
       [](const R &r) { return r.PretraceEnd(); }, 0},
      {"pretrace start 1.5", [](R &r) { r.SetPretraceStart(1.5f); },
       [](const R &r) { return r.PretraceStart(); }, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    R radiosity(RadiosityInfo());
    c.Set(radiosity);
    EXPECT_EQ(c.Get(radiosity), c.Expected);
  }
}

TEST(RadiosityTest, ChunkBytesOldLayoutAndLoadAsRead) {
  PRadiosity radiosity(RadiosityInfo());
  EXPECT_EQ(SaveBody(radiosity), Body(radiosity));
  // Three integers, nine floats, two empty names of four length bytes each and five flags of two
  // bytes: 12 + 36 + 8 + 10 = 66.
  EXPECT_EQ(SaveBody(radiosity).size(), 3 * 4 + 9 * 4 + 2 * 4 + 5 * 2u);

  radiosity.SetCount(100);
  radiosity.SetBrightness(2.0f);
  radiosity.SetSaveFileName("a.rad");
  radiosity.SetLoadFileName("bb.rad");
  radiosity.SetNormalFlag(true);
  radiosity.SetAlwaysSampleFlag(false);
  radiosity.SetLoadFromFileFlag(true);
  EXPECT_EQ(SaveBody(radiosity), Body(radiosity));

  PRadiosity loaded(RadiosityInfo());
  // Version 10102 reads the current layout, without the retired flag.
  LoadChunk(SaveChunk(radiosity), loaded, 10102);
  EXPECT_EQ(SaveBody(loaded), SaveBody(radiosity));

  // Version 10101 carries the retired flag after the always-sample flag.
  const std::string old = MakeChunk(0xD0010000, [&](PFiler &f) {
    const std::string body = Body(radiosity, true);
    f.Write(body.data(), body.size());
  });
  PRadiosity fromOld(RadiosityInfo());
  LoadChunk(old, fromOld, 10101);
  // Saving again writes the current layout, so the retired flag is read and dropped.
  EXPECT_EQ(SaveBody(fromOld), SaveBody(radiosity));
  PRadiosity misread(RadiosityInfo());
  // Read as version 10102, the old body is one flag, two bytes, too long. The load must report
  // this instead of quietly shifting the file flags.
  EXPECT_THROW(LoadChunk(old, misread, 10102), PFilerException);

  // Load keeps out-of-range values.
  const std::string wild = MakeChunk(0xD0010000, [](PFiler &f) {
    // Nearly all of these numbers lie outside the setters' ranges; a load that went through the
    // setters would turn the count of 5000 into 1600.
    f << 5000 << 0 << 99 << -1.0f << 500.0f << 0.0f << 7.0f << 9.0f << 20.0f << 3.0f << -2.0f
      << 4.0f << std::string() << std::string() << false << false << true << false << false;
  });
  PRadiosity kept(RadiosityInfo());
  LoadChunk(wild, kept, 10400);
  EXPECT_EQ(kept.Count(), 5000);
  EXPECT_EQ(kept.RecursionLimit(), 0);
  EXPECT_EQ(kept.NearestCount(), 99);
  EXPECT_EQ(kept.AdcBailout(), -1.0f);
  EXPECT_EQ(kept.ErrorBound(), 0.0f);
  EXPECT_EQ(kept.MaxSample(), 20.0f);
  EXPECT_EQ(kept.PretraceStart(), 4.0f);
}

TEST(RadiosityTest, CloneAndInsertion) {
  PRadiosity radiosity(RadiosityInfo());
  radiosity.SetCount(12);
  radiosity.SetSaveFileName("x");
  radiosity.SetSaveToFileFlag(true);
  std::unique_ptr<PObjectProperty> clone(radiosity.Clone());
  // Clone returns the base type, so the cast also shows that the copy is a full radiosity object.
  auto *copy = dynamic_cast<PRadiosity *>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(SaveBody(*copy), SaveBody(radiosity));
  EXPECT_EQ(copy->Interface().Owner(), copy);
  // A copy belongs to no parent until it is inserted somewhere.
  EXPECT_EQ(copy->Parent(), nullptr);

  SettingsTest::RecordingParent parent;
  parent.Answer = irOk;
  // The property passes the question on to the parent method for its own kind, handing over
  // itself, and returns the parent's answer. The recording parent notes the method name and the
  // argument, which shows that both calls reach the right one.
  EXPECT_EQ(radiosity.Interface().CanInsertTo(parent.Interface()), irOk);
  EXPECT_EQ(parent.Called, "CanInsertRadiosity");
  EXPECT_EQ(parent.Argument, &radiosity);
  radiosity.Interface().InsertTo(parent.Interface());
  EXPECT_EQ(parent.Called, "InsertRadiosity");
}

} // namespace
} // namespace RVL
