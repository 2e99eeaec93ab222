/*
 * Pins down how a light behaves from outside: the script text it exports, the bytes it saves and
 * reads back, its setters' limits, its links to photons, scenes and other shapes, and the lines it
 * draws. Tests start from a light with default values, change a few settings and compare the
 * result with literal text, bytes or counts. Small helpers supply that light, its exported script
 * and the framing of a saved body, and two shared strings hold the default script lines. The tests
 * share no mutable light, but the byte tests depend on the same field order in the saved body.
 */
#include "Tavrel_Kernel/Tavrel_Lights/RVLLight.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLCustomShapeTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLFactories.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLObjectPropertyFactory.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLCustomShape.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSolidTransform.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLFog.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLModelCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using namespace AnimationTest;
using TestDoubles::TestCustomShape;
using TestDoubles::TestModel;
using TestDoubles::TestScene;
using Testing::POffscreenContext;

// The record is built on the first call and lives until the program ends, so lights made in
// different tests can refer to the same one.
const PObjectInterfaceInfo &LightInfo() {
  static const PObjectInterfaceInfo Info([] {
    PObjectInterfaceInfoInitStruct Init;
    Init.ImageIndex = 24;
    Init.DefaultName = "Light_Source";
    Init.Caption = "Light Source";
    return Init;
  }());
  return Info;
}

const PObjectPropertyInterfaceInfo &PhotonsInfo() {
  static const PObjectPropertyInterfaceInfo Info(
      PObjectPropertyInterfaceInfoInitStruct{26, "photons", nullptr});
  return Info;
}

// The name is set at construction because brace comments, the #declare line and the scene's lookup
// by name use it.
struct NamedLight {
  NamedLight() : Light(LightInfo()) { Light.SetName("Light1"); }
  PLight Light;
};

// Exports through a fresh stream, so no state carries over between calls. Brace comments are off
// unless asked for, which keeps the light's name out of most expected texts. The frame matters
// only for settings that carry a track.
std::string LightScript(const PLight &light, bool comments = false, int frame = 0) {
  PPovStream stream;
  stream.SetCommentOpeningBrace(comments);
  stream.SetCommentClosingBrace(comments);
  stream.Frame = frame;
  light.ExportPov(stream);
  return stream.Text();
}

// Has no closing newline because a multiplier follows directly on the same line, as in "rgb
// <1.000,1.000,1.000>*0.999".
const std::string FirstLine = "  < 0.000000, 3.000000, 0.000000 >, color rgb <1.000,1.000,1.000>";
// Fade and media lines are written even at their defaults. Optional lines for type, target and
// area light go between the first line and this block.
const std::string Tail = "  fade_power 0.000\n"
                         "  fade_distance 100.000\n"
                         "  media_attenuation off\n"
                         "  media_interaction on\n";

TEST(LightTest, NewLightScript) {
  NamedLight l;
  EXPECT_EQ(l.Light.Identifier(), 0x30070000u);
  EXPECT_EQ(LightScript(l.Light), "light_source {\n" + FirstLine + "\n" + Tail + "}\n\n");
  EXPECT_EQ(LightScript(l.Light, true),
            "light_source {  // Light1\n" + FirstLine + "\n" + Tail + "}  // end Light1\n\n");

  // Only the closing brace comment is switched off here. The expected text shows that a
  // declaration carries no name comment after its opening brace either, since the #declare line
  // already gives the name.
  PPovStream declared;
  declared.Declaring = true;
  declared.SetCommentClosingBrace(false);
  l.Light.ExportPov(declared);
  EXPECT_EQ(declared.Text(),
            "#declare Light1 =\nlight_source {\n" + FirstLine + "\n" + Tail + "}\n\n");
  // Once declaration is forced, an ordinary export writes just a reference by name. The full block
  // then comes only from a stream that is declaring.
  l.Light.SetForceDeclaration(true);
  EXPECT_EQ(LightScript(l.Light), "object { Light1 }\n");
}

TEST(LightTest, ScriptSettings) {
  struct Case {
    const char *Name;
    std::function<void(PLight &)> Set;
    std::string Text; // the block between its opening line and "}"
  };
  // These four lines appear for both spotlights and cylinders. A plain point light leaves them
  // out, whatever the values are.
  const std::string spotLines = "  point_at < 1.000000, 0.000000, 0.000000 >\n"
                                "  radius 30.000\n"
                                "  falloff 45.000\n"
                                "  tightness 10\n";
  // Sets the values without choosing a type, so each case picks its own. The target moves only
  // along x, which is why the expected point_at is < 1, 0, 0 >.
  const auto spot = [](PLight &l) {
    l.PointAt().X().SetValue(1.0, -1);
    l.Radius().SetValue(30.0, -1);
    l.Falloff().SetValue(45.0, -1);
    l.SetTightness(10);
  };
  // The multiplier is left out when it is very close to 1: 1.0005 writes nothing, while 0.999 and
  // 1.001 are both written. Zero is written too, because leaving it out would mean full
  // brightness.
  const Case cases[] = {
      {"multiplier 1.0005", [](PLight &l) { l.Multiplier().SetValue(1.0005, -1); },
       FirstLine + "\n" + Tail},
      {"multiplier 0.999", [](PLight &l) { l.Multiplier().SetValue(0.999, -1); },
       FirstLine + "*0.999\n" + Tail},
      {"multiplier 1.001", [](PLight &l) { l.Multiplier().SetValue(1.001, -1); },
       FirstLine + "*1.001\n" + Tail},
      {"multiplier 0", [](PLight &l) { l.Multiplier().SetValue(0.0, -1); },
       FirstLine + "*0.000\n" + Tail},
      // Any finite multiplier is kept: bright and negative lights are the renderer's own.
      {"multiplier 25", [](PLight &l) { l.Multiplier().SetValue(25.0, -1); },
       FirstLine + "*25.000\n" + Tail},
      {"multiplier -2", [](PLight &l) { l.Multiplier().SetValue(-2.0, -1); },
       FirstLine + "*-2.000\n" + Tail},
      {"parallel point light",
       [](PLight &l) {
         // A parallel point light needs a direction, so point_at is written here although a plain
         // point light omits it. The spotlight-only lines still stay out.
         l.SetParallel(true);
         l.PointAt().Y().SetValue(-1.0, -1);
       },
       FirstLine + "\n  parallel\n  point_at < 0.000000, -1.000000, 0.000000 >\n" + Tail},
      // A parallel spotlight's rays are parallel: the renderer lights the scene otherwise.
      {"spotlight, parallel",
       [&](PLight &l) {
         spot(l);
         l.SetLightType(PLight::ltSpotlight);
         l.SetParallel(true);
       },
       FirstLine + "\n  spotlight\n  parallel\n" + spotLines + Tail},
      {"cylinder",
       [&](PLight &l) {
         spot(l);
         l.SetLightType(PLight::ltCylinder);
       },
       FirstLine + "\n  cylinder\n" + spotLines + Tail},
      {"point area light, circular and orient",
       [](PLight &l) {
         l.SetAreaLight(true);
         l.SetRowCount(3);
         l.SetColumnCount(3);
         l.SetCircular(true);
         l.SetOrient(true);
         l.SetJitter(true);
         l.SetAdaptive(2);
       },
       FirstLine +
           "\n  area_light <1.000000,0.000000,0.000000>, <0.000000,1.000000,0.000000>, 3, 3\n"
           "  circular\n  orient\n  jitter\n  adaptive 2\n" +
           Tail},
      {"circular with one row, orient without circular",
       [](PLight &l) {
         // The column count is left at its default of 2, hence "1, 2". With a single row circular
         // is not written, and orient goes with it because it depends on circular.
         l.SetAreaLight(true);
         l.SetRowCount(1);
         l.SetCircular(true);
         l.SetOrient(true);
       },
       FirstLine +
           "\n  area_light <1.000000,0.000000,0.000000>, <0.000000,1.000000,0.000000>, 1, 2\n" +
           Tail},
      {"orient with unequal counts",
       [](PLight &l) {
         // Both counts exceed one, so circular stays, but 3 and 4 differ, so orient is dropped
         // even though it is set.
         l.SetAreaLight(true);
         l.SetRowCount(3);
         l.SetColumnCount(4);
         l.SetCircular(true);
         l.SetOrient(true);
       },
       FirstLine +
           "\n  area_light <1.000000,0.000000,0.000000>, <0.000000,1.000000,0.000000>, 3, 4\n"
           "  circular\n" +
           Tail},
      {"flags, colour and transform",
       [](PLight &l) {
         // The whole text is spelled out because both the colour and the fade lines change. Media
         // flags are written as on or off, while shadowless appears only when set, and the
         // transform comes last.
         l.SetShadowless(true);
         l.SetMediaAttenuation(true);
         l.SetMediaInteraction(false);
         l.LightColor().Green().SetValue(0.5, -1);
         l.FadePower().SetValue(2.0, -1);
         l.FadeDistance().SetValue(7.0, -1);
         l.Transform().Translation().X()->SetValue(1.5, -1);
       },
       "  < 0.000000, 3.000000, 0.000000 >, color rgb <1.000,0.500,1.000>\n"
       "  fade_power 2.000\n  fade_distance 7.000\n  media_attenuation on\n"
       "  media_interaction off\n  shadowless\n  translate <1.500000,0.000000,0.000000>\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    NamedLight l;
    c.Set(l.Light);
    EXPECT_EQ(LightScript(l.Light), "light_source {\n" + c.Text + "}\n\n");
  }
}

TEST(LightTest, PhotonsBlockAndChecks) {
  NamedLight l;
  // Allocated with new because the light takes ownership on insertion.
  auto *photons = new PLightPhotons(PhotonsInfo());
  photons->SetRefraction(true);
  EXPECT_EQ(l.Light.Interface().CanInsertLightPhotons(*photons), irOk);
  // The verb is available while the light has no photons and becomes unavailable once they are
  // inserted, matching what the insertion check answers.
  EXPECT_TRUE(l.Light.Interface().GetVerbStatus("photons"));
  photons->Interface().InsertTo(l.Light.Interface());
  EXPECT_EQ(l.Light.Photons(), photons);
  EXPECT_EQ(photons->Parent(), &l.Light);
  EXPECT_EQ(LightScript(l.Light), "light_source {\n" + FirstLine + "\n" + Tail +
                                      "  photons {\n"
                                      "    reflection off\n"
                                      "    refraction on\n"
                                      "  }\n"
                                      "}\n\n");
  // The saved order differs from the script's: refraction is stored first, while the script writes
  // reflection first. Swapping the two would still load without complaint but exchange their
  // meanings.
  EXPECT_EQ(SaveBody(*photons), LeBool(true) + LeBool(false) + LeBool(false));

  // A local is enough here: the insertion is refused, so the light never takes ownership of it.
  PLightPhotons second(PhotonsInfo());
  second.SetReflection(true);
  second.SetAreaLight(true);
  EXPECT_EQ(l.Light.Interface().CanInsertLightPhotons(second), irOccupied);
  EXPECT_FALSE(l.Light.Interface().GetVerbStatus("photons"));
  EXPECT_EQ(FailureText([&] { l.Light.Interface().InsertLightPhotons(second); }),
            ExceptionText("property overwrite attempt", "RVLLight", 1157));
  PPovStream stream;
  second.ExportPov(stream);
  // Reflection and refraction are written in both states, but area_light only when set. Exported
  // alone, the block loses the two-space indent it has inside a light.
  EXPECT_EQ(stream.Text(), "photons {\n  reflection on\n  refraction off\n  area_light\n}\n");

  std::vector<PObjectProperty *> properties;
  l.Light.Interface().GetProperties(properties);
  ASSERT_FALSE(properties.empty());
  EXPECT_EQ(properties.front(), photons);

  // A copy carries its own photons.
  std::unique_ptr<PModel> copy(l.Light.Clone());
  PLightPhotons *copied = static_cast<PLight &>(*copy).Photons();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, photons);
  EXPECT_TRUE(copied->Refraction());
  EXPECT_EQ(copied->Parent(), copy.get());

  // Taken away, the photons belong to the caller.
  l.Light.RemoveProperty(photons);
  // Both ends of the link must be cleared, or the delete below would leave the light pointing at
  // freed memory.
  EXPECT_EQ(l.Light.Photons(), nullptr);
  EXPECT_EQ(photons->Parent(), nullptr);
  delete photons;
}

TEST(LightTest, SettersAndInterface) {
  NamedLight l;
  PLight &light = l.Light;
  // Counts below the minimum are raised without an error: rows and columns to 1, adaptive to 0.
  // Tightness is held between 0 and 100.
  light.SetRowCount(0);
  EXPECT_EQ(light.RowCount(), 1);
  light.SetColumnCount(-2);
  EXPECT_EQ(light.ColumnCount(), 1);
  light.SetAdaptive(-3);
  EXPECT_EQ(light.Adaptive(), 0);
  light.SetTightness(150);
  EXPECT_EQ(light.Tightness(), 100.0);
  light.SetTightness(-5);
  EXPECT_EQ(light.Tightness(), 0.0);
  // An unknown light type fails a check instead of being adjusted, and the previous type survives
  // the failed call.
  EXPECT_EQ(FailureText([&] { light.SetLightType(PLight::Light_Type(3)); }),
            CheckText("rhs >= ltPoint && rhs <= ltCylinder", "RVLLight", 472));
  EXPECT_EQ(light.LightType(), PLight::ltPoint);

  PLight::PInterface &i = light.Interface();
  EXPECT_TRUE(i.IsLightSource());
  EXPECT_EQ(i.Owner(), &light);
  EXPECT_EQ(i.Transform(), &light.Transform());
  std::vector<PParameter *> parameters;
  i.GetParameters(parameters);
  // An assertion that stops the test, because the lines below index into the list. The 26 are 14
  // parameters of the light itself followed by 12 of its transform, from rotate_scale_axis.x to
  // translate.z.
  ASSERT_EQ(parameters.size(), 26u);
  const std::vector<std::string> first = {
      "position.x",    "position.y", "position.z",  "look_at.x",  "look_at.y",
      "look_at.z",     "color.red",  "color.green", "color.blue", "multiplier",
      "fade_distance", "fade_power", "radius",      "falloff",    "rotate_scale_axis.x"};
  for (std::size_t k = 0; k < first.size(); ++k)
    EXPECT_EQ(parameters[k]->Interface().Caption(), first[k]) << k;
  EXPECT_EQ(parameters[25]->Interface().Caption(), "translate.z");

  PObjectVerbs verbs;
  i.LoadVerbs(verbs);
  ASSERT_FALSE(verbs.PropertyVerbs.empty());
  EXPECT_EQ(verbs.PropertyVerbs.front().Name, "photons");
  EXPECT_EQ(verbs.GetPropertyId("photons"), 0x30160000u);

  unsigned int lights = 0, objects = 0;
  i.CountSceneElements(lights, objects, 0);
  EXPECT_EQ(lights, 1u);
  EXPECT_EQ(objects, 0u);
  EXPECT_EQ(FailureText([&] { i.IsActorOf(nullptr); }), CheckText("rhs != NULL", "RVLLight", 1185));
  EXPECT_FALSE(i.IsActorOf(&light));
}

TEST(LightTest, ScriptReport) {
  struct Case {
    int Rows, Columns;
    double SecondLength;
    bool Circular, Orient;
    int Entries;
  };
  // The warning appears only when orient would really be written: circular and orient set, equal
  // counts above one, and axes of unequal length. The first axis keeps its default length of 1, so
  // 2.0 triggers the entry in a 3x3 grid and 1.0 does not.
  const Case cases[] = {
      {3, 3, 2.0, true, true, 1},  {3, 4, 2.0, true, true, 0},  {3, 3, 1.0, true, true, 0},
      {3, 3, 2.0, false, true, 0}, {3, 3, 2.0, true, false, 0}, {1, 1, 2.0, true, true, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.Rows) + "x" + std::to_string(c.Columns));
    NamedLight l;
    l.Light.SetAreaLight(true);
    l.Light.SetRowCount(c.Rows);
    l.Light.SetColumnCount(c.Columns);
    l.Light.SetCircular(c.Circular);
    l.Light.SetOrient(c.Orient);
    l.Light.SetAreaAxis2(Vector3D(0.0, c.SecondLength, 0.0));
    PScriptSanityCheckReport report;
    l.Light.Interface().LoadScriptReport(report, true);
    // Stops on a wrong count, since the entry at index 0 is read next.
    ASSERT_EQ(report.Count(), c.Entries);
    if (c.Entries == 1) {
      const PScriptSanityCheckReportEntry &e = report.Entries()[0];
      EXPECT_EQ(e.Item, &l.Light);
      EXPECT_EQ(e.Model, &l.Light);
      EXPECT_EQ(e.Attribute, nullptr);
      EXPECT_FALSE(e.IsError);
      EXPECT_EQ(e.Message, "When using orient, the two axes of the area light must be of equal "
                           "length. Only the length of the first axis will be used.");
    }
  }
}

TEST(LightTest, ChunkBytesAndRoundTrip) {
  NamedLight l;
  PLight &light = l.Light;
  light.SetLightType(PLight::ltSpotlight);
  light.SetShadowless(true);
  light.SetTightness(20);
  light.SetAreaLight(true);
  light.SetRowCount(4);
  light.SetJitter(true);
  light.SetAdaptive(1);
  light.SetAreaAxis1(Vector3D(2.0, 0.0, 0.0));
  light.Radius().SetValue(25.0, -1);
  auto *photons = new PLightPhotons(PhotonsInfo());
  photons->SetReflection(true);
  light.SetPhotons(photons);

  std::string axes;
  // The two axes are stored as single-precision floats: the first was set to <2,0,0>, the second
  // is the default <0,1,0>.
  for (float v : {2.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f})
    axes += Le<float>(v);
  // The light's own fields in saved order. After the radius come type 1 for the spotlight, the
  // area light flag, 4 rows and the default 2 columns; the true among the next three flags is
  // jitter, followed by adaptive 1. The two zero words are empty names for the looks_like and
  // projected_through shapes. Reordering anything here would make existing files unreadable.
  const std::string own =
      LeBool(false) + LeBool(true) + LeBool(true) + LeBool(false) +
      SaveChunk(light.FadeDistance()) + SaveChunk(light.FadePower()) +
      SaveChunk(light.LightColor()) + SaveChunk(light.Falloff()) + SaveChunk(light.Multiplier()) +
      Le<int>(20) + SaveChunk(light.Transform()) + SaveChunk(light.PointAt()) +
      SaveChunk(light.Position()) + SaveChunk(light.Radius()) + Le<int>(1) + LeBool(true) +
      Le<int>(4) + Le<int>(2) + LeBool(false) + LeBool(true) + LeBool(false) + Le<int>(1) + axes +
      Le<std::uint32_t>(0) + Le<std::uint32_t>(0) + SaveChunk(*photons);
  const std::string body = SaveBody(light);
  // Guards the subtraction below: sizes are unsigned, so a body shorter than the expected tail
  // would wrap around to a huge offset.
  ASSERT_GT(body.size(), own.size());
  EXPECT_EQ(body.substr(body.size() - own.size()), own);

  PLight loaded(LightInfo());
  LoadChunk(SaveChunk(light), loaded, 10400);
  EXPECT_EQ(loaded.Name(), "Light1");
  EXPECT_EQ(loaded.LightType(), PLight::ltSpotlight);
  EXPECT_EQ(loaded.Tightness(), 20.0);
  EXPECT_DOUBLE_EQ(loaded.Radius().Value(-1), 25.0);
  ASSERT_NE(loaded.Photons(), nullptr);
  EXPECT_TRUE(loaded.Photons()->Reflection());
  EXPECT_EQ(loaded.Photons()->Parent(), &loaded);
  // Saving the loaded light must give identical bytes, which also covers fields not compared one
  // by one.
  EXPECT_EQ(SaveBody(loaded), body);
  EXPECT_EQ(LightScript(loaded), LightScript(light));

  // Values beyond the setters' limits are kept as read.
  std::string raw = body;
  // Finds the integer tightness inside the body. The light's own fields start at body.size() -
  // own.size(); the 8 skips four flags of two bytes each, and the five parameter chunks ahead of
  // the tightness are skipped by their saved sizes.
  const std::size_t tightnessAt =
      body.size() - own.size() + 8 + SaveChunk(light.FadeDistance()).size() +
      SaveChunk(light.FadePower()).size() + SaveChunk(light.LightColor()).size() +
      SaveChunk(light.Falloff()).size() + SaveChunk(light.Multiplier()).size();
  // Four bytes replace four bytes, so later fields keep their places. The setter would have cut
  // 150 down to 100.
  raw.replace(tightnessAt, 4, Le<int>(150));
  PLight wide(LightInfo());
  LoadChunk(Le<std::uint32_t>(0x30070000) + Le<std::uint32_t>(std::uint32_t(raw.size() + 4)) + raw +
                Le<std::uint32_t>(0xFFFFFFFF),
            wide, 10400);
  EXPECT_EQ(wide.Tightness(), 150.0);
}

// A tightness with a fraction is written as given and stored as a double at the end of the
// chunk, after the photons; a whole tightness writes and stores what older files hold.
TEST(LightTest, ATightnessWithAFractionIsWrittenAndStoredLast) {
  NamedLight l;
  PLight &light = l.Light;
  light.SetLightType(PLight::ltCylinder);
  light.SetTightness(2);
  const std::string Whole = SaveBody(light);
  light.SetTightness(2.25);
  EXPECT_EQ(light.Tightness(), 2.25);
  EXPECT_NE(LightScript(light).find("\n  tightness 2.250\n"), std::string::npos)
      << LightScript(light);
  // The integer field still holds 2, so the body equals the one saved with tightness 2 plus eight
  // bytes for the double. A reader takes the fraction from that trailing value.
  EXPECT_EQ(SaveBody(light), Whole + Le<double>(2.25));
  PLight loaded(LightInfo());
  LoadChunk(SaveChunk(light), loaded, 10400);
  EXPECT_EQ(loaded.Tightness(), 2.25);

  // After the photons.
  auto *photons = new PLightPhotons(PhotonsInfo());
  photons->SetRefraction(true);
  light.SetPhotons(photons);
  const std::string Body = SaveBody(light);
  EXPECT_EQ(Body.substr(Body.size() - 8), Le<double>(2.25));
  PLight withPhotons(LightInfo());
  LoadChunk(SaveChunk(light), withPhotons, 10400);
  EXPECT_EQ(withPhotons.Tightness(), 2.25);
  ASSERT_NE(withPhotons.Photons(), nullptr);
  EXPECT_TRUE(withPhotons.Photons()->Refraction());

  // A whole tightness set later drops the fraction.
  light.SetTightness(7);
  EXPECT_EQ(light.Tightness(), 7.0);
  EXPECT_NE(LightScript(light).find("\n  tightness 7\n"), std::string::npos);
  // NaN compares false with any bound, so a plain range test could let it through; it must become
  // 0. The last pair shows that a fraction inside the range is kept.
  const std::pair<double, double> Clamps[] = {
      {-1.5, 0.0}, {150.5, 100.0}, {std::numeric_limits<double>::quiet_NaN(), 0.0}, {0.5, 0.5}};
  for (const auto &[Given, Kept] : Clamps) {
    light.SetTightness(Given);
    EXPECT_EQ(light.Tightness(), Kept);
  }
}

// Frames a body as a chunk: identifier, length, body, end marker. The length includes the marker's
// four bytes, hence the + 4; it is computed here so that bodies with inserted bytes still get a
// correct length.
std::string LightChunk(const std::string &body) {
  return Le<std::uint32_t>(0x30070000) + Le<std::uint32_t>(std::uint32_t(body.size() + 4)) + body +
         Le<std::uint32_t>(0xFFFFFFFF);
}

TEST(LightTest, OlderFilesAndBadType) {
  NamedLight l;
  l.Light.Radius().SetValue(33.0, -1);
  const std::string body = SaveBody(l.Light);
  const std::string colour = SaveChunk(l.Light.LightColor());
  // The extra chunk belongs directly after the colour. Searching for the colour's saved bytes
  // finds that place without counting the fields before it.
  const std::size_t afterColour = body.find(colour) + colour.size();

  // The extra chunk of older files, animated: its track must not survive.
  RegisterTrackFactories();
  // Its values, 12 and then 5 at frame 0, both differ from the light's 33, so a leak into the real
  // radius would show up.
  PFloatParameter extra("radius", 12.0, PParameter::PInterface::pkShape);
  auto *track = new PFloatTrack(TrackInfo());
  extra.SetTrack(track);
  track->SetSequence(new PFloatSequence());
  extra.SetValue(5.0, 0);
  const std::string older =
      body.substr(0, afterColour) + SaveChunk(extra) + body.substr(afterColour);
  PLight loaded(LightInfo());
  // The lower version number tells the reader to expect the extra chunk; the bodies without it are
  // loaded as 10400.
  LoadChunk(LightChunk(older), loaded, 10330);
  EXPECT_DOUBLE_EQ(loaded.Radius().Value(-1), 33.0);
  EXPECT_EQ(loaded.Radius().Track(), nullptr);

  // A light type of 3.
  const std::string typeBytes = Le<int>(0) + LeBool(false) + Le<int>(2) + Le<int>(2);
  const std::size_t typeAt = body.rfind(typeBytes);
  ASSERT_NE(typeAt, std::string::npos);
  std::string bad = body;
  bad.replace(typeAt, 4, Le<int>(3));
  PLight rejected(LightInfo());
  // The reader has its own range check, so a bad type in a file is refused on load just as the
  // setter refuses it.
  EXPECT_EQ(FailureText([&] { LoadChunk(LightChunk(bad), rejected, 10400); }),
            CheckText("i >= ltPoint && i <= ltCylinder", "RVLLight", 251));
}

TEST(LightTest, FadeTracksDoNotReachTheScript) {
  RegisterTrackFactories();
  NamedLight l;
  // Taken at frame 5 before any track exists, so the later comparison differs only by the tracks.
  const std::string plain = LightScript(l.Light, false, 5);
  for (PFloatParameter *p : {&l.Light.FadeDistance(), &l.Light.FadePower()}) {
    auto *track = new PFloatTrack(TrackInfo());
    p->SetTrack(track);
    track->SetSequence(new PFloatSequence());
    p->SetValue(1.0, 0);
    p->SetValue(50.0, 10);
  }
  // Between the keys 1 at frame 0 and 50 at frame 10, a linear reading at frame 5 would give 25.5.
  // The script must keep the plain fade values instead.
  EXPECT_EQ(LightScript(l.Light, false, 5), plain);
  // The radius is written only for spotlights and cylinders. It serves as the contrast: keys 10
  // and 20 at frames 0 and 10 give 15.000 at frame 5, so tracks do reach the script for other
  // settings.
  l.Light.SetLightType(PLight::ltSpotlight);
  auto *track = new PFloatTrack(TrackInfo());
  l.Light.Radius().SetTrack(track);
  track->SetSequence(new PFloatSequence());
  l.Light.Radius().SetValue(10.0, 0);
  l.Light.Radius().SetValue(20.0, 10);
  EXPECT_NE(LightScript(l.Light, false, 5).find("  radius 15.000\n"), std::string::npos);
}

TEST(LightTest, SceneMembershipAndNameConflict) {
  // The scenes are declared before the models, so they are destroyed after them.
  TestScene scene;
  TestScene other;
  NamedLight l;
  l.Light.SetScene(&scene);
  EXPECT_EQ(scene.Lights()["Light1"], &l.Light);
  // An ordinary model holds the name, which shows that names are unique across the scene's models
  // and not just among its lights.
  TestModel taken("Light1");
  taken.SetScene(&other);
  // The refused move must change nothing: the light stays registered in its first scene and does
  // not appear in the second.
  EXPECT_EQ(ExceptionMessage([&] { l.Light.SetScene(&other); }), "identifier conflict: Light1");
  EXPECT_EQ(l.Light.Scene(), &scene);
  EXPECT_EQ(scene.Lights().Count(), 1);
  EXPECT_EQ(other.Lights().Count(), 0);
  l.Light.SetScene(nullptr);
  EXPECT_EQ(scene.Lights().Count(), 0);
  EXPECT_FALSE(scene.IdentifiersList().IsIdentifierInUse("Light1"));
}

TEST(LightTest, ShapesItLooksLikeAndProjectsThrough) {
  // On the heap because it is deleted while the light still refers to it. The screen is a local
  // declared before the light and so outlives it.
  auto *bulb = new TestCustomShape("Bulb");
  TestCustomShape screen("Screen");
  NamedLight l;
  l.Light.SetLooksLike(bulb);
  l.Light.SetProjectedThrough(&screen);
  // The light registers itself as an observer of the shape, which is how it can learn later that
  // the shape is gone.
  EXPECT_FALSE(bulb->IsObserversRecordEmpty());
  const std::string text = LightScript(l.Light);
  EXPECT_NE(text.find("  media_interaction on\n"
                      "  looks_like {Bulb}\n"
                      "  projected_through {Screen}\n}"),
            std::string::npos);
  const std::string body = SaveBody(l.Light);
  // Each name is stored as a four-byte length and its characters: 4 + 4 + 4 + 6 = 18 bytes. They
  // end the body here because there are no photons and the tightness is whole.
  EXPECT_EQ(body.substr(body.size() - 18),
            Le<std::uint32_t>(4) + "Bulb" + Le<std::uint32_t>(6) + "Screen");

  // Read back, the names resolve among the models read before.
  {
    std::istringstream in(SaveChunk(l.Light), std::ios::binary);
    PFiler filer;
    filer.SetFileVersion(10400);
    filer.SetInputStream(&in);
    filer.PushModel(bulb);
    filer.PushModel(&screen);
    PLight loaded(LightInfo());
    filer >> loaded;
    filer.SetInputStream(nullptr);
    EXPECT_EQ(loaded.LooksLike(), bulb);
    EXPECT_EQ(loaded.ProjectedThrough(), &screen);
  }

  // Cloned together, the light refers to the clones.
  std::map<const PModel *, PModel *> map;
  std::unique_ptr<PModel> bulbCopy(bulb->CloneAndAddClonedModelsToMap(map));
  std::unique_ptr<PModel> lightCopy(l.Light.CloneAndAddClonedModelsToMap(map));
  // Must follow both clone calls, since it looks up each referenced shape in the finished map. The
  // screen was not cloned, so it has no entry and the copied light keeps the original.
  lightCopy->Interface().UpdateReferences(map);
  EXPECT_EQ(static_cast<PLight &>(*lightCopy).LooksLike(), bulbCopy.get());
  EXPECT_EQ(static_cast<PLight &>(*lightCopy).ProjectedThrough(), &screen);
  lightCopy.reset();

  // The shape goes: the light forgets it.
  delete bulb;
  EXPECT_EQ(l.Light.LooksLike(), nullptr);
  EXPECT_EQ(LightScript(l.Light).find("looks_like"), std::string::npos);
  // Clearing the reference must also end the observation, or the screen would still hold a record
  // of this light.
  l.Light.SetProjectedThrough(nullptr);
  EXPECT_TRUE(screen.IsObserversRecordEmpty());
}

TEST(LightTest, InsertedAmongTheTopLevelModels) {
  TestScene scene;
  PFog fog(TestDoubles::ModelInfo());
  fog.SetName("Fog1");
  fog.Interface().InsertTo(0, scene.Interface());
  auto *light = new PLight(LightInfo());
  light->SetName("Light1");
  // A negative index is moved to 0, so the light lands in front of the fog, which shifts to index
  // 1.
  const InsertResult answer = light->Interface().CanInsertTo(-4, scene.Interface());
  EXPECT_EQ(answer.Result, irOk);
  EXPECT_EQ(answer.Index, 0);
  light->Interface().InsertTo(-4, scene.Interface());
  EXPECT_EQ(scene.Children(0), light);
  EXPECT_EQ(scene.Children(1), &fog);
  EXPECT_EQ(scene.Lights()["Light1"], light);
  EXPECT_EQ(scene.Fogs()["Fog1"], &fog);
  // Another object's interface refuses lights.
  TestModel group("Group");
  EXPECT_EQ(light->Interface().CanInsertTo(0, group.Interface()).Result, irNotAccepted);
  // The fog is a local declared after the scene and is destroyed first. Without these two steps
  // the scene would be left with a pointer to a dead object.
  scene.RemoveChild(&fog);
  fog.SetScene(nullptr);
}

TEST(LightTest, DrawingCountsLines) {
  POffscreenContext context;
  glMatrixMode(GL_PROJECTION);
  // Feedback returns only what survives clipping, so the view volume must hold the whole drawing
  // or the counts would fall short.
  glOrtho(-50, 50, -50, 50, -50, 50);
  glMatrixMode(GL_MODELVIEW);
  struct Case {
    const char *Name;
    std::function<void(PLight &)> Set;
    std::size_t Lines;
  };
  // The sums show the parts: 13 lines for the star, 1 to the target, 20 for a circle and 4 for an
  // area light. With equal radius and falloff one circle is drawn, 42 lines in total; a falloff of
  // 50 adds a second circle and makes 62.
  const Case cases[] = {
      {"point light: the star", [](PLight &) {}, 13},
      {"parallel point light: star and target line", [](PLight &l) { l.SetParallel(true); }, 14},
      {"spotlight, radius equals falloff", [](PLight &l) { l.SetLightType(PLight::ltSpotlight); },
       13 + 1 + 20 + 4 + 4},
      {"cylinder with its fall-off circle",
       [](PLight &l) {
         l.SetLightType(PLight::ltCylinder);
         l.Falloff().SetValue(50.0, -1);
       },
       13 + 1 + 20 + 4 + 4 + 20},
      {"target on the position, area light",
       [](PLight &l) {
         l.SetLightType(PLight::ltSpotlight);
         // The default position is <0,3,0>, so the target now coincides with it and the direction
         // has zero length. The drawing must still produce its full set of lines.
         l.PointAt().Y().SetValue(3.0, -1);
         l.SetAreaLight(true);
       },
       13 + 1 + 20 + 4 + 4 + 4},
      {"point area light", [](PLight &l) { l.SetAreaLight(true); }, 13 + 4},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    NamedLight l;
    c.Set(l.Light);
    PRenderInfo info;
    info.Lighting = true;
    // Lighting is switched on before drawing so that the check afterwards can show that the light
    // leaves that state as it found it.
    glEnable(GL_LIGHTING);
    glLoadIdentity();
    int name = 3;
    const auto primitives = POffscreenContext::Feedback([&] { l.Light.Draw(info, nullptr, name); });
    std::size_t lines = 0;
    // OpenGL reports a segment that restarts the stipple pattern, such as the first of a strip,
    // with the reset token. Both tokens stand for one line each, so both are counted.
    for (const auto &p : primitives)
      if (p.Token == GL_LINE_TOKEN || p.Token == GL_LINE_RESET_TOKEN)
        ++lines;
    EXPECT_EQ(lines, c.Lines);
    EXPECT_TRUE(POffscreenContext::IsEnabled(GL_LIGHTING));
    EXPECT_EQ(POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
  }
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
