/*
 * Checks the bytes of a saved scene chunk and what loading one does, for the current format and
 * for older file versions. A chunk comes from saving a filled scene or is composed by hand; it is
 * loaded into a fresh TestScene under a chosen version, and the state, the failure or a second
 * save is compared. A chunk is an id word, a size word, the body and an end mark of four 0xFF
 * bytes, so substr(8, size - 12) gives the body alone. The optional parts at the body's end have a
 * fixed order, and a part is written when it or a later one has content.
 */
#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using AnimationTest::CheckPrefix;
using AnimationTest::FailureText;
using AnimationTest::Le;
using AnimationTest::LoadChunk;
using AnimationTest::MakeChunk;
using SceneFileTest::Chunk;
using SceneFileTest::SceneChunk;
using SceneFileTest::SceneParts;
using TestDoubles::TestScene;

// The version passed to LoadChunk where a test wants the current layout. Tests about a version
// boundary pass a literal number instead, because the loader picks the layout from this argument
// and not from the chunk's bytes.
constexpr unsigned int ThisVersion = PVersionInfo::ThisVersion;

// Reads a little-endian 32-bit word by going from the highest byte down: bytes 01 02 00 00 give
// 0x00000201, which is 513. The cast to unsigned char keeps a byte of 0x80 or more from being
// sign-extended into the upper bits. At must leave four bytes to read, as at() throws
// std::out_of_range beyond the end.
std::uint32_t WordOf(const std::string &Bytes, std::size_t At) {
  std::uint32_t Word = 0;
  for (int i = 3; i >= 0; --i)
    Word = (Word << 8) | static_cast<unsigned char>(Bytes.at(At + i));
  return Word;
}

// A scene chunk in the layouts of the oldest files (before version 10121): no layers, a
// background of single-precision channels, model colours with filter and transmit, and a texture
// collection without order. Items writes the named items, which must use those layouts too.
std::string OldestSceneChunk(const std::function<void(PFiler &)> &Items) {
  // Copies finished chunks in byte for byte. Streaming a std::string with << would put a length
  // word before it and, for an odd length, a padding byte after it.
  auto Raw = [](PFiler &F, const std::string &Bytes) { F.Write(Bytes.data(), Bytes.size()); };
  const std::string Channel = MakeChunk(idFloatParameter, [](PFiler &F) { F << 0.0f; });
  TestScene Empty;
  // The attributes chunk is saved in today's layout and then patched back to the older one, so
  // only the place where the two differ is spelled out here.
  std::string Attributes = Chunk(Empty.Attributes);
  const std::string Ordered = Le<std::uint32_t>(0) + Le<std::uint32_t>(8) + Le<std::uint32_t>(0) +
                              Le<std::uint32_t>(0xFFFFFFFF);
  // The pattern is a word 0, a size of 8, one body word 0 and the end mark. If it ever stops
  // occurring, find returns npos and the replace below throws std::out_of_range, so a changed
  // layout shows up at once instead of yielding an unpatched chunk.
  const std::size_t At = Attributes.find(Ordered);
  // Dropping the one body word leaves the end mark alone, so the inner size falls from 8 to 4.
  Attributes.replace(At, Ordered.size(),
                     Le<std::uint32_t>(0) + Le<std::uint32_t>(4) + Le<std::uint32_t>(0xFFFFFFFF));
  // The enclosing chunk's size word, at offset 4 after the id, counts the inner bytes too and must
  // shrink by the same 4. Otherwise it would claim four bytes more than the chunk holds.
  Attributes.replace(4, 4, Le<std::uint32_t>(WordOf(Attributes, 4) - 4));
  return MakeChunk(idScene, [&](PFiler &F) {
    Raw(F, MakeChunk(idLayersManager, [](PFiler &L) { L << 0; }));
    // Name, handedness word and frame count, in the same order as in the current body.
    F << std::string("scene") << 0 << 100;
    // The background is three nested channel chunks, each holding one 4-byte float.
    Raw(F, MakeChunk(idLightColorParameter, [&](PFiler &C) {
          for (int i = 0; i < 3; ++i)
            Raw(C, Channel);
        }));
    Items(F);
    Raw(F, Attributes);
    // The closing references are all empty: no media, no render camera name, no default texture
    // name and no top-level models.
    F << 0 << std::string() << std::string() << 0;
  });
}

// The chunk of a model of the oldest layouts: the name, a colour of five floats, the switches
// and the layer position.
std::string OldestModelChunk(std::uint32_t Id, const std::string &Name) {
  // Id is a parameter because the model part is the same for different kinds of model. A caller
  // that needs only the fields inside a larger chunk cuts off the 8 header bytes and the 4-byte
  // end mark.
  return MakeChunk(Id, [&](PFiler &F) {
    F << Name;
    const std::string Color =
        MakeChunk(idColor, [](PFiler &C) { C << 0.5f << 0.5f << 0.5f << 0.0f << 0.0f; });
    F.Write(Color.data(), Color.size());
    F << true << true << false << false << false << -1;
  });
}

// Fixture of all tests here. SetUp runs before each test body, so the factories are in place
// whichever test runs first or alone.
class SceneChunkTest : public ::testing::Test {
protected:
  void SetUp() override { SceneFileTest::InstallFactories(); }
};

// Pins the smallest body byte for byte. A string is a length word, its bytes and a zero byte if
// the length is odd: "scene" takes 4 + 5 + 1 = 10 bytes, while an empty string is just its length
// word 0. After the attributes come the media count, the camera name, the texture name and the
// top-level count.
TEST_F(SceneChunkTest, BodyOfAnEmptyScene) {
  TestScene Scene;
  const std::string Body = Chunk(Scene.LayersManager()) + Le<std::uint32_t>(5) + "scene" +
                           std::string(1, '\0') + Le<std::int32_t>(0) + Le<std::int32_t>(100) +
                           Chunk(Scene.Background()) + Chunk(Scene.Attributes) +
                           Le<std::int32_t>(0) + Le<std::uint32_t>(0) + Le<std::uint32_t>(0) +
                           Le<std::int32_t>(0);
  // The size word counts the body and the 4-byte end mark, but not the id or the size word itself.
  EXPECT_EQ(Chunk(Scene), Le<std::uint32_t>(idScene) +
                              Le<std::uint32_t>(static_cast<std::uint32_t>(Body.size() + 4)) +
                              Body + Le<std::uint32_t>(0xFFFFFFFF));
  // The same bytes as written by hand read back into the same scene.
  EXPECT_EQ(SceneChunk(SceneParts()), Chunk(Scene));
}

// Rebuilds the body of a filled scene from the chunks of its parts and compares it with a real
// save. The optional parts that an empty scene omits appear here: the comment comes first, and
// radiosity, photon map, global settings and render settings follow the background in that order.
TEST_F(SceneChunkTest, BodyOrderOfAFullScene) {
  PSession Session;
  PScene &Scene = *Session.Scene();
  SceneFileTest::FillScene(Scene);
  // The padding makes the string's bytes even in number: "Test_Scene" has 10 and gets none,
  // "Smoke_Media" has 11 and gets one zero byte.
  auto NameOf = [](const std::string &Name) {
    return Le<std::uint32_t>(static_cast<std::uint32_t>(Name.size())) + Name +
           std::string(Name.size() % 2, '\0');
  };
  std::string Body = Chunk(*static_cast<PObjectProperty *>(Scene.Comment())) +
                     Chunk(Scene.LayersManager()) + NameOf("Test_Scene") + Le<std::int32_t>(1) +
                     Le<std::int32_t>(250) + Chunk(Scene.Background()) + Chunk(*Scene.Radiosity()) +
                     Chunk(*Scene.PhotonMap()) + Chunk(*Scene.GlobalSettings()) +
                     Chunk(*Scene.RenderSettings());
  // The expected item order is taken from the scene's own dependency sort, so the byte comparison
  // shows that saving follows that sort. The position checks further down test the sort itself.
  std::set<PItem *> InList;
  std::list<PItem *> Sorted;
  Scene.PushNamedItemsInSortedDependencyList(InList, Sorted);
  std::vector<std::string> Models;
  std::vector<std::string> Opticals;
  for (PItem *Item : Sorted) {
    Body += Chunk(*Item);
    if (auto *Model = dynamic_cast<PModel *>(Item))
      Models.push_back(Model->Name());
    else if (auto *Optical = dynamic_cast<POpticalAttribute *>(Item))
      Opticals.push_back(Optical->Name());
  }
  // The opticals of a kind in the collection's order, whatever their addresses.
  auto OpticalPosition = [&](const std::string &Name) {
    // A name that is not in the list gives the list's size, which is larger than any real
    // position, so a missing name on the left of EXPECT_LT fails the check.
    return std::find(Opticals.begin(), Opticals.end(), Name) - Opticals.begin();
  };
  EXPECT_LT(OpticalPosition("Zeta_Red"), OpticalPosition("Alpha_Blue"));
  EXPECT_LT(OpticalPosition("Mist_Media"), OpticalPosition("Smoke_Media"));
  // Two pigments, one normal, two media and two textures.
  EXPECT_EQ(Opticals.size(), 7u);
  // Whatever a model refers to or holds comes before it.
  auto Position = [&](const std::string &Name) {
    return std::find(Models.begin(), Models.end(), Name) - Models.begin();
  };
  EXPECT_LT(Position("Bulb"), Position("Sun"));
  EXPECT_LT(Position("Member_A"), Position("Group"));
  EXPECT_LT(Position("Member_B"), Position("Group"));
  // Two more than the 11 top-level names written below, because models held by other models are
  // items of the chunk as well.
  EXPECT_EQ(Models.size(), 13u);
  // The media are listed here by name in the scene's own order, Smoke_Media first, although the
  // items above hold Mist_Media first. The two orders are independent, and the file has to keep
  // both.
  Body += Chunk(Scene.Attributes) + Le<std::int32_t>(2) + NameOf("Smoke_Media") +
          NameOf("Mist_Media") + NameOf("Side_Camera") + NameOf("Plain_Texture") +
          Le<std::int32_t>(11);
  for (const std::string &Name : SceneFileTest::TopLevelNames(Scene))
    Body += NameOf(Name);
  const std::string Saved = Chunk(Scene);
  // Skips the id and size words (8 bytes) and leaves out the end mark: 8 + 4 = 12.
  EXPECT_EQ(Saved.substr(8, Saved.size() - 12), Body);
}

// The word is not treated as a plain flag: 1 and 2 both mean left-handed, but -1 means
// right-handed although it is not zero.
TEST_F(SceneChunkTest, HandednessWordsOfOlderFiles) {
  const struct {
    int Word;
    PScene::Scene_Handness Expected;
  } Cases[] = {{0, PScene::shRightHanded},
               {1, PScene::shLeftHanded},
               {2, PScene::shLeftHanded},
               {-1, PScene::shRightHanded}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Word);
    SceneParts Parts;
    Parts.Handness = Case.Word;
    Parts.FrameCount = 5; // clamped as the setter clamps
    TestScene Scene;
    // Start from the opposite handedness. A load that left the field alone would otherwise pass in
    // the cases where the expected value was already set.
    Scene.SetHandness(Case.Expected == PScene::shLeftHanded ? PScene::shRightHanded
                                                            : PScene::shLeftHanded);
    LoadChunk(SceneChunk(Parts), Scene, ThisVersion);
    EXPECT_EQ(Scene.Handness(), Case.Expected);
    // The stored 5 comes back as 10, so a load does not bring in a frame count below the setter's
    // lower limit.
    EXPECT_EQ(Scene.FrameCount(), 10);
  }
}

// Settings are optional chunks tried one after the other in a fixed order. One that is absent is
// skipped, and whether render settings are tried at all depends on the file version, with the
// boundary between 10250 and 10251.
TEST_F(SceneChunkTest, SettingsAreLookedForByVersion) {
  auto Settings = [](PFiler &F) {
    std::unique_ptr<PRadiosity> Radiosity(SceneFileTest::CreateProperty<PRadiosity>(idRadiosity));
    std::unique_ptr<PGlobalSettings> Global(
        SceneFileTest::CreateProperty<PGlobalSettings>(idGlobalSettings));
    std::unique_ptr<PRenderSettings> Render(
        SceneFileTest::CreateProperty<PRenderSettings>(idRenderSettings));
    Render->SetWidth(640);
    F << *Radiosity << *Global << *Render;
  };
  SceneParts Parts;
  Parts.Items = Settings;
  const std::string Stored = SceneChunk(Parts);

  TestScene Current;
  // The first version that looks for render settings. The stored chunk has no photon map, which
  // must be passed over without disturbing the two settings behind it.
  LoadChunk(Stored, Current, 10251);
  ASSERT_NE(Current.RenderSettings(), nullptr);
  EXPECT_EQ(Current.RenderSettings()->Width(), 640);
  EXPECT_NE(Current.Radiosity(), nullptr);
  EXPECT_NE(Current.GlobalSettings(), nullptr);
  EXPECT_EQ(Current.PhotonMap(), nullptr);

  // Before render settings were stored, such a chunk is not looked for: it is no named item
  // either, so the attributes collection is expected in its place.
  TestScene Older;
  // A try block instead of FailureText, because the ids carried by the exception are checked and
  // not just its text.
  try {
    LoadChunk(Stored, Older, 10250);
    ADD_FAILURE() << "a render settings chunk was read from a file of version 10250";
  } catch (const PFilerException &e) {
    EXPECT_EQ(e.Message, "mismatched Identifier/id chunk");
    EXPECT_EQ(e.ChunkRead, idRenderSettings);
    EXPECT_EQ(e.ChunkExpected, idAttributesCollection);
  }
  // The refused load does not undo what it had already read: the global settings, which come
  // before the render settings, stay in the scene.
  EXPECT_EQ(Older.RenderSettings(), nullptr);
  EXPECT_NE(Older.GlobalSettings(), nullptr);

  // Out of order, a setting is not looked for again.
  SceneParts Swapped;
  Swapped.Items = [](PFiler &F) {
    std::unique_ptr<PGlobalSettings> Global(
        SceneFileTest::CreateProperty<PGlobalSettings>(idGlobalSettings));
    std::unique_ptr<PRadiosity> Radiosity(SceneFileTest::CreateProperty<PRadiosity>(idRadiosity));
    F << *Global << *Radiosity;
  };
  TestScene Refused;
  // rfind with position 0 can match only at the start of the text, so a result of 0 means that the
  // message begins with this prefix. The same idiom serves the other prefix checks in these tests.
  EXPECT_EQ(FailureText([&] {
              LoadChunk(SceneChunk(Swapped), Refused, ThisVersion);
            }).rfind("PException: 'mismatched Identifier/id chunk'", 0),
            0u);
}

// Up to version 10191 the comment is read after the settings; from 10192 on it is not accepted
// there, since the current layout has it at the very start of the body. Both sides of that
// boundary load the same bytes.
TEST_F(SceneChunkTest, OlderFilesKeepTheCommentAfterTheSettings) {
  SceneParts Parts;
  Parts.Items = [](PFiler &F) {
    std::unique_ptr<PGlobalSettings> Global(
        SceneFileTest::CreateProperty<PGlobalSettings>(idGlobalSettings));
    std::unique_ptr<PComment> Note(SceneFileTest::CreateProperty<PComment>(idComment));
    Note->Strings() = {"an old note"};
    F << *Global << *static_cast<PObjectProperty *>(Note.get());
  };
  const std::string Stored = SceneChunk(Parts);
  for (unsigned int Version : {10141u, 10191u}) {
    SCOPED_TRACE(Version);
    TestScene Scene;
    LoadChunk(Stored, Scene, Version);
    ASSERT_NE(Scene.Comment(), nullptr);
    EXPECT_EQ(Scene.Comment()->Strings(), std::vector<std::string>{"an old note"});
    EXPECT_NE(Scene.GlobalSettings(), nullptr);
  }
  TestScene Newer;
  // With 10192 the note stands where no comment is expected, so the load fails and the scene is
  // left without one.
  EXPECT_NE(FailureText([&] { LoadChunk(Stored, Newer, 10192); }), "");
  EXPECT_EQ(Newer.Comment(), nullptr);
}

// Version 10080 alone accepts blob components as items of their own. They have to be read in full,
// so that the reader stands at the next chunk, and must then leave neither a model nor a name in
// the scene. Two are stored, so that reading also has to go on correctly after the first was
// dropped.
TEST_F(SceneChunkTest, BlobComponentsOfOneOldVersionAreReadAndDropped) {
  const std::string Stored = OldestSceneChunk([](PFiler &F) {
    for (const char *Name : {"Component", "Other"}) {
      // The model part as files of that version hold it, then the component's own fields.
      std::unique_ptr<PSphericalBlobComponent> Fields(
          SceneFileTest::CreateModel<PSphericalBlobComponent>(idSphericalBlobComponent, "Fields"));
      const std::string Component = MakeChunk(idSphericalBlobComponent, [&](PFiler &C) {
        const std::string Model = OldestModelChunk(idSphericalBlobComponent, Name);
        // Takes the fields out of the model chunk: 8 bytes of header skipped, and 8 + 4 = 12 fewer
        // bytes in all, so the end mark stays out too. With the header left in, the component
        // would hold a nested chunk instead of its model fields.
        C.Write(Model.data() + 8, Model.size() - 12);
        // Files of that version store parameter values as floats.
        const auto OldFloat = [](const PFloatParameter &P) {
          // Only the id, the first four bytes, is taken from today's save. The value is written
          // anew as a 4-byte float.
          const std::string Now = AnimationTest::SaveChunk(P);
          std::uint32_t Id = 0;
          std::memcpy(&Id, Now.data(), sizeof Id);
          return MakeChunk(Id, [&](PFiler &V) { V << static_cast<float>(P.Value(0)); });
        };
        const auto OldTransform = [&](const PSolidTransform &T) {
          const std::string Now = AnimationTest::SaveChunk(T);
          std::uint32_t Id = 0;
          std::memcpy(&Id, Now.data(), sizeof Id);
          return MakeChunk(Id, [&](PFiler &V) {
            // The cast is there only to reach the parameter groups through the non-const
            // accessors; nothing in the transform is changed.
            auto &W = const_cast<PSolidTransform &>(T);
            PTransform::PCustomParameters *Groups[] = {&W.Translation(), &W.Rotation(),
                                                       &W.Scaling(), &W.RotateAxis()};
            // Four groups of three parameters give twelve float chunks, in the order translation,
            // rotation, scaling, rotation axis and X, Y, Z within each.
            for (PTransform::PCustomParameters *G : Groups)
              for (PFloatParameter *P : {G->X(), G->Y(), G->Z()}) {
                const std::string Bytes = OldFloat(*P);
                V.Write(Bytes.data(), Bytes.size());
              }
          });
        };
        for (const std::string &Bytes :
             {OldTransform(Fields->Transform()), OldTransform(Fields->TextureAxisTransform()),
              OldFloat(Fields->Strength())})
          C.Write(Bytes.data(), Bytes.size());
        C << 0 << std::string();
        const std::string Radius = OldFloat(Fields->Radius());
        C.Write(Radius.data(), Radius.size());
      });
      F.Write(Component.data(), Component.size());
    }
  });

  TestScene Scene;
  LoadChunk(Stored, Scene, 10080);
  EXPECT_EQ(Scene.ChildCount(), 0);
  // Besides the two stored names, "autonamed" is checked, so that a dropped component does not
  // leave that name reserved either.
  for (const char *Name : {"Component", "Other", "autonamed"})
    EXPECT_FALSE(Scene.IdentifiersList().IsIdentifierInUse(Name)) << Name;

  // The versions directly on either side must refuse the same bytes, and with the version check
  // itself rather than some later read error.
  for (unsigned int Version : {10079u, 10081u}) {
    SCOPED_TRACE(Version);
    TestScene Other;
    EXPECT_EQ(FailureText([&] {
                LoadChunk(Stored, Other, Version);
              }).rfind(CheckPrefix("F.FileVersion() == 10080", "RVLScene"), 0),
              0u);
  }
}

// A medium, render camera or default texture named in the chunk must be among what it read.
TEST_F(SceneChunkTest, ReferencesByNameMustResolve) {
  auto Named = [](PFiler &F) {
    // The media are stored as Fume, then Haze, the reverse of the list in the first case. This
    // lets that case tell the two orders apart.
    for (const char *Name : {"Fume", "Haze"}) {
      std::unique_ptr<PMedia> Media(TestSupport::CreateOptical<PMedia>(idMedia, Name));
      F << *Media;
    }
    std::unique_ptr<PNonPatternedTexture> Plain(
        TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "Plain"));
    F << *Plain;
    std::unique_ptr<PPatternedTexture> Checks(
        TestSupport::CreateOptical<PPatternedTexture>(idPatternedTexture, "Checks"));
    F << *Checks;
    std::unique_ptr<PCamera> Eye(SceneFileTest::CreateModel<PCamera>(idCamera, "Eye"));
    F << *Eye;
  };
  // Each failing case breaks one reference and leaves the others empty or valid, so the expected
  // check can only come from that reference. Some use a name that exists but belongs to the wrong
  // kind of item: finding a name is not enough, the kind has to fit.
  const struct {
    const char *Label;
    std::vector<std::string> Media;
    std::string Camera;
    std::string Texture;
    const char *Check; // null: the chunk loads
  } Cases[] = {
      {"all resolve", {"Haze", "Fume"}, "Eye", "Plain", nullptr},
      {"unknown medium", {"Fume", "Smoke"}, "", "", "MyMedia != NULL"},
      {"a camera's name that is no medium", {"Eye"}, "", "", "MyMedia != NULL"},
      {"unknown camera", {}, "Nobody", "", "FRenderCamera != NULL"},
      {"a medium's name that is no camera", {}, "Fume", "", "FRenderCamera != NULL"},
      {"unknown texture", {}, "", "Wood", "DefaultTexture() != NULL"},
      {"a patterned texture", {}, "", "Checks", "DefaultTexture() != NULL"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Label);
    SceneParts Parts;
    Parts.Items = Named;
    Parts.Media = Case.Media;
    Parts.Camera = Case.Camera;
    Parts.Texture = Case.Texture;
    // Gives the camera a parent in every case. Without it the load would be refused for a model
    // without parent, even where all references resolve.
    Parts.TopLevel = {"Eye"};
    TestScene Scene;
    const std::string Failure = FailureText([&] { LoadChunk(SceneChunk(Parts), Scene, 10400); });
    if (Case.Check == nullptr) {
      EXPECT_EQ(Failure, "");
      ASSERT_EQ(Scene.MediaCount(), 2);
      // Index 1 holds Fume, as in the reference list. In the order of the stored items it would be
      // Haze.
      EXPECT_EQ(Scene.Media(1)->Name(), "Fume");
      ASSERT_NE(Scene.RenderCamera(), nullptr);
      EXPECT_EQ(Scene.RenderCamera()->Name(), "Eye");
      ASSERT_NE(Scene.DefaultTexture(), nullptr);
      EXPECT_EQ(Scene.DefaultTexture()->Name(), "Plain");
      EXPECT_EQ(Scene.Attributes.Textures.PatternedTextures().Count(), 1);
    } else {
      EXPECT_EQ(Failure.rfind(CheckPrefix(Case.Check, "RVLScene"), 0), 0u) << Failure;
    }
  }
}

// Models that a load makes but never places are owned by nothing: the load refuses them and,
// like any failed load, frees every model it made that has no parent.
TEST_F(SceneChunkTest, ModelsWithoutParentAreRefusedAndFreed) {
  // Both lights are complete and valid chunks. Only the top-level list, which names just one of
  // them, makes the other an orphan.
  auto TwoLights = [](PFiler &F) {
    std::unique_ptr<PLight> Placed(SceneFileTest::CreateModel<PLight>(idLight, "Placed"));
    std::unique_ptr<PLight> Lost(SceneFileTest::CreateModel<PLight>(idLight, "Lost"));
    F << *Placed << *Lost;
  };
  SceneParts Parts;
  Parts.Items = TwoLights;
  Parts.TopLevel = {"Placed"};
  TestScene Scene;
  try {
    LoadChunk(SceneChunk(Parts), Scene, ThisVersion);
    ADD_FAILURE() << "a model without parent was accepted";
  } catch (const PFilerException &e) {
    EXPECT_EQ(e.Message, "model without parent: Lost");
    EXPECT_EQ(e.ChunkRead, idLight);
    EXPECT_EQ(e.PersistentId, idScene);
  }
  // The light that was placed before the refusal stays in the scene with its name. Only the one
  // without a parent is gone, and its name is free again.
  EXPECT_EQ(SceneFileTest::TopLevelNames(Scene), std::vector<std::string>{"Placed"});
  EXPECT_EQ(Scene.Lights().Count(), 1);
  EXPECT_TRUE(Scene.IdentifiersList().IsIdentifierInUse("Placed"));
  EXPECT_FALSE(Scene.IdentifiersList().IsIdentifierInUse("Lost"));

  // A failure anywhere after the models were read frees them the same way: here a group that
  // took its member, and a light, when a top-level name resolves to nothing.
  SceneParts Broken;
  Broken.Items = [](PFiler &F) {
    SceneFileTest::FiledGroup Group("Group");
    auto *Member = new SceneFileTest::FiledMember("Member");
    Group.AddChild(Member);
    std::unique_ptr<PLight> Lamp(SceneFileTest::CreateModel<PLight>(idLight, "Lamp"));
    // The member is written before the group, since a model has to follow whatever it holds.
    F << *Member << Group << *Lamp;
  };
  Broken.TopLevel = {"Nowhere"};
  TestScene Other;
  EXPECT_EQ(FailureText([&] {
              LoadChunk(SceneChunk(Broken), Other, ThisVersion);
            }).rfind(CheckPrefix("IsMissingShapePluginItem( Name )", "RVLFiler"), 0),
            0u);
  // Freeing the group must take its member along: the member has a parent, so it is not among the
  // models freed for lack of one.
  EXPECT_EQ(Other.ChildCount(), 0);
  EXPECT_EQ(Other.Lights().Count(), 0);
  for (const char *Name : {"Group", "Member", "Lamp", "autonamed"})
    EXPECT_FALSE(Other.IdentifiersList().IsIdentifierInUse(Name)) << Name;
}

TEST_F(SceneChunkTest, AModelFailingItsOwnChunkIsFreed) {
  // The light's chunk is cut short inside the scene's body: its read fails after the light was
  // made, named and entered in the scene.
  std::unique_ptr<PLight> Lamp(SceneFileTest::CreateModel<PLight>(idLight, "Lamp"));
  const std::string LampChunk = Chunk(*Lamp);
  SceneParts Parts;
  Parts.Items = [&](PFiler &F) {
    // Keeps the 8 header bytes and 12 bytes of the body. The size word still states the full
    // length, so the reader runs on into the bytes of the scene that follow.
    const std::string Cut = LampChunk.substr(0, 20);
    F.Write(Cut.data(), Cut.size());
  };
  TestScene Scene;
  EXPECT_NE(FailureText([&] { LoadChunk(SceneChunk(Parts), Scene, ThisVersion); }), "");
  EXPECT_EQ(Scene.Lights().Count(), 0);
  // Both names are checked because the failure falls in the middle of the light's read. Whichever
  // name it bore at that moment must be released with it.
  EXPECT_FALSE(Scene.IdentifiersList().IsIdentifierInUse("autonamed"));
  EXPECT_FALSE(Scene.IdentifiersList().IsIdentifierInUse("Lamp"));
}

// The top-level models written before the default texture are saved after the models' names,
// only when there are any, and load back; a file without them (every older file) loads with none.
TEST_F(SceneChunkTest, ModelsBeforeTheDefaultTextureAreSavedLastAndLoadBack) {
  PSession Session;
  PScene &Scene = *Session.Scene();
  SceneFileTest::FillScene(Scene);
  // Saved before any model is marked, as the base against which the added bytes are measured.
  const std::string Without = Chunk(Scene);
  ASSERT_GE(Scene.ChildCount(), 2);
  PModel *Before = Scene.Children(1);
  Before->SetBeforeDefaultTexture(true);
  const std::string With = Chunk(Scene);
  const std::string Name = Before->Name();
  const std::string Listed = Le<std::int32_t>(1) +
                             Le<std::uint32_t>(static_cast<std::uint32_t>(Name.size())) + Name +
                             std::string(Name.size() % 2, '\0');
  // Marking a model changes nothing earlier in the body; the save only gains a count of 1 and the
  // name at the end.
  EXPECT_EQ(With.substr(8, With.size() - 12), Without.substr(8, Without.size() - 12) + Listed);

  TestScene Loaded;
  LoadChunk(With, Loaded, ThisVersion);
  ASSERT_EQ(Loaded.ChildCount(), Scene.ChildCount());
  // Compares the mark with the name for every child, so both a lost mark and one set on the wrong
  // model fail.
  for (int i = 0; i < Loaded.ChildCount(); ++i)
    EXPECT_EQ(Loaded.Children(i)->BeforeDefaultTexture(), Loaded.Children(i)->Name() == Name)
        << Loaded.Children(i)->Name();
  EXPECT_EQ(Chunk(Loaded), With);

  TestScene Older;
  LoadChunk(Without, Older, ThisVersion);
  for (int i = 0; i < Older.ChildCount(); ++i)
    EXPECT_FALSE(Older.Children(i)->BeforeDefaultTexture()) << Older.Children(i)->Name();
  EXPECT_EQ(Chunk(Older), Without);
}

// The top-level models made under an earlier default texture are saved after the list of those
// made before any default (then written also when it is empty), each with the texture's name,
// and load back; files without the pairs (older ones, scenes without them) load with none, and a
// texture name that the file does not hold is refused naming it.
TEST_F(SceneChunkTest, ModelsMadeUnderAnEarlierDefaultAreSavedLastAndLoadBack) {
  PSession Session;
  PScene &Scene = *Session.Scene();
  SceneFileTest::FillScene(Scene);
  auto *Earlier =
      TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "Earlier");
  Earlier->SetTextureBody(TestSupport::CreateOptical<PPlainTextureBody>(idPlainTextureBody));
  Scene.Attributes.Textures.Add(Earlier);
  // Taken after the texture was added, so the texture's own item is already part of Body and the
  // later differences lie in the closing lists alone.
  const std::string Without = Chunk(Scene);
  ASSERT_GE(Scene.ChildCount(), 3);
  PModel *Under = Scene.Children(0);
  PModel *Before = Scene.Children(2);
  Under->SetMadeUnderDefault(Earlier);
  auto Str = [](const std::string &Text) {
    return Le<std::uint32_t>(static_cast<std::uint32_t>(Text.size())) + Text +
           std::string(Text.size() % 2, '\0');
  };
  const std::string Body = Without.substr(8, Without.size() - 12);
  // One pair is the model's name followed by the texture's name, with the count of pairs in front.
  const std::string Pairs = Le<std::int32_t>(1) + Str(Under->Name()) + Str("Earlier");
  const std::string Alone = Chunk(Scene);
  // The zero is the count of the empty first list. It has to be written, since without it the
  // reader would take the count of pairs for the count of that list.
  EXPECT_EQ(Alone.substr(8, Alone.size() - 12), Body + Le<std::int32_t>(0) + Pairs);
  Before->SetBeforeDefaultTexture(true);
  const std::string With = Chunk(Scene);
  EXPECT_EQ(With.substr(8, With.size() - 12),
            Body + Le<std::int32_t>(1) + Str(Before->Name()) + Pairs);

  for (const std::string *Stored : {&Alone, &With}) {
    TestScene Loaded;
    LoadChunk(*Stored, Loaded, ThisVersion);
    ASSERT_EQ(Loaded.ChildCount(), Scene.ChildCount());
    for (int i = 0; i < Loaded.ChildCount(); ++i) {
      const PModel *Model = Loaded.Children(i);
      SCOPED_TRACE(Model->Name());
      if (Model->Name() == Under->Name()) {
        ASSERT_NE(Model->MadeUnderDefault(), nullptr);
        EXPECT_EQ(Model->MadeUnderDefault()->Name(), "Earlier");
        // The loaded model must point to the texture of its own scene, not to the one in the scene
        // that was saved.
        EXPECT_EQ(Model->MadeUnderDefault()->Scene(), &Loaded);
      } else {
        EXPECT_EQ(Model->MadeUnderDefault(), nullptr);
      }
      // Comparing the pointer tells which of the two layouts is being loaded: only With marks a
      // model as made before the default.
      EXPECT_EQ(Model->BeforeDefaultTexture(), Stored == &With && Model->Name() == Before->Name());
    }
    EXPECT_EQ(Chunk(Loaded), *Stored);
  }

  // The layout before the pairs: the list of models made before any default alone.
  Under->SetMadeUnderDefault(nullptr);
  const std::string BeforeOnly = Chunk(Scene);
  EXPECT_EQ(BeforeOnly.substr(8, BeforeOnly.size() - 12),
            Body + Le<std::int32_t>(1) + Str(Before->Name()));
  for (const std::string *Stored : {&Without, &BeforeOnly}) {
    TestScene Older;
    LoadChunk(*Stored, Older, ThisVersion);
    for (int i = 0; i < Older.ChildCount(); ++i)
      EXPECT_EQ(Older.Children(i)->MadeUnderDefault(), nullptr) << Older.Children(i)->Name();
    EXPECT_EQ(Chunk(Older), *Stored);
  }

  std::string Unknown = Alone;
  // rfind picks the last occurrence, which is the name in the pair and not the texture's own item.
  // The replacement also has 7 letters, so the length word, the padding and all the chunk sizes
  // stay valid and only the lookup can fail.
  Unknown.replace(Unknown.rfind("Earlier"), 7, "Elsewhe");
  TestScene Refused;
  const std::string Failure = FailureText([&] { LoadChunk(Unknown, Refused, ThisVersion); });
  EXPECT_NE(Failure.find("unknown default texture Elsewhe of model " + Under->Name()),
            std::string::npos)
      << Failure;
}

// The named attributes made before the default texture are saved after the models' two lists
// (then written also when they are empty) and load back; files without them (older ones, with
// or without the models' lists) load with none, and an attribute name that the file does not
// hold is refused naming it.
TEST_F(SceneChunkTest, AttributesMadeBeforeTheDefaultAreSavedLastAndLoadBack) {
  PSession Session;
  PScene &Scene = *Session.Scene();
  SceneFileTest::FillScene(Scene);
  auto *Kept = TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "Kept");
  Kept->SetTextureBody(TestSupport::CreateOptical<PPlainTextureBody>(idPlainTextureBody));
  Scene.Attributes.Textures.Add(Kept);
  // A second texture that is never marked, so that a load which marked every attribute would be
  // noticed.
  auto *Other = TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "Other");
  Other->SetTextureBody(TestSupport::CreateOptical<PPlainTextureBody>(idPlainTextureBody));
  Scene.Attributes.Textures.Add(Other);
  const std::string Without = Chunk(Scene);
  auto Str = [](const std::string &Text) {
    return Le<std::uint32_t>(static_cast<std::uint32_t>(Text.size())) + Text +
           std::string(Text.size() % 2, '\0');
  };
  const std::string Body = Without.substr(8, Without.size() - 12);
  Kept->SetBeforeDefaultTexture(true);
  const std::string Alone = Chunk(Scene);
  EXPECT_EQ(Alone.substr(8, Alone.size() - 12),
            Body + Le<std::int32_t>(0) + Le<std::int32_t>(0) + Le<std::int32_t>(1) + Str("Kept"));
  ASSERT_GE(Scene.ChildCount(), 1);
  PModel *Before = Scene.Children(0);
  Before->SetBeforeDefaultTexture(true);
  const std::string WithModels = Chunk(Scene);
  EXPECT_EQ(WithModels.substr(8, WithModels.size() - 12),
            Body + Le<std::int32_t>(1) + Str(Before->Name()) + Le<std::int32_t>(0) +
                Le<std::int32_t>(1) + Str("Kept"));

  for (const std::string *Stored : {&Alone, &WithModels}) {
    TestScene Loaded;
    LoadChunk(*Stored, Loaded, ThisVersion);
    const POpticalAttribute *LoadedKept = Loaded.Attributes["Kept"];
    const POpticalAttribute *LoadedOther = Loaded.Attributes["Other"];
    ASSERT_NE(LoadedKept, nullptr);
    ASSERT_NE(LoadedOther, nullptr);
    EXPECT_TRUE(LoadedKept->BeforeDefaultTexture());
    EXPECT_FALSE(LoadedOther->BeforeDefaultTexture());
    EXPECT_EQ(Chunk(Loaded), *Stored);
  }

  // Older layouts: nothing after the models, or the models' list of those made before the
  // default alone.
  Kept->SetBeforeDefaultTexture(false);
  const std::string ModelsOnly = Chunk(Scene);
  EXPECT_EQ(ModelsOnly.substr(8, ModelsOnly.size() - 12),
            Body + Le<std::int32_t>(1) + Str(Before->Name()));
  for (const std::string *Stored : {&Without, &ModelsOnly}) {
    TestScene Older;
    LoadChunk(*Stored, Older, ThisVersion);
    for (int i = 0; i < Older.Attributes.Count(); ++i)
      EXPECT_FALSE(Older.Attributes[i]->BeforeDefaultTexture()) << Older.Attributes[i]->Name();
    EXPECT_EQ(Chunk(Older), *Stored);
  }

  std::string Unknown = Alone;
  // As the last occurrence, this is the entry in the closing list. "Gone" has the same 4 letters,
  // so no length or size word needs to change.
  Unknown.replace(Unknown.rfind("Kept"), 4, "Gone");
  TestScene Refused;
  const std::string Failure = FailureText([&] { LoadChunk(Unknown, Refused, ThisVersion); });
  EXPECT_NE(Failure.find("unknown attribute Gone made before the default texture"),
            std::string::npos)
      << Failure;
}

// The language version a scene was made under is saved last, only when set (the lists before it
// then written also when they are empty), and loads back; files without it (older ones, scenes
// made in the modeler) load as the modeler's own version and save byte for byte as before, and
// a version no script can name is refused as damage.
TEST_F(SceneChunkTest, TheLanguageVersionIsSavedLastOnlyWhenSetAndLoadsBack) {
  PSession Session;
  PScene &Scene = *Session.Scene();
  SceneFileTest::FillScene(Scene);
  // 0.0 stands for "not set", and in that state nothing is written for the version.
  EXPECT_EQ(Scene.LanguageVersion(), 0.0);
  const std::string Without = Chunk(Scene);
  const std::string Body = Without.substr(8, Without.size() - 12);
  auto Str = [](const std::string &Text) {
    return Le<std::uint32_t>(static_cast<std::uint32_t>(Text.size())) + Text +
           std::string(Text.size() % 2, '\0');
  };
  Scene.SetLanguageVersion(3.7);
  const std::string Alone = Chunk(Scene);
  // Three zero counts hold the places of the lists, then the version follows as an 8-byte double.
  // The number is stored in binary, so the exact comparison with 3.7 after loading is sound.
  EXPECT_EQ(Alone.substr(8, Alone.size() - 12), Body + Le<std::int32_t>(0) + Le<std::int32_t>(0) +
                                                    Le<std::int32_t>(0) + Le<double>(3.7));
  ASSERT_GE(Scene.ChildCount(), 1);
  PModel *Before = Scene.Children(0);
  Before->SetBeforeDefaultTexture(true);
  const std::string WithList = Chunk(Scene);
  EXPECT_EQ(WithList.substr(8, WithList.size() - 12),
            Body + Le<std::int32_t>(1) + Str(Before->Name()) + Le<std::int32_t>(0) +
                Le<std::int32_t>(0) + Le<double>(3.7));
  for (const std::string *Stored : {&Alone, &WithList}) {
    TestScene Loaded;
    LoadChunk(*Stored, Loaded, ThisVersion);
    EXPECT_EQ(Loaded.LanguageVersion(), 3.7);
    EXPECT_EQ(Chunk(Loaded), *Stored);
  }

  Before->SetBeforeDefaultTexture(false);
  Scene.SetLanguageVersion(0.0);
  // Taking back both changes restores the first save exactly, with no empty counts left behind.
  EXPECT_EQ(Chunk(Scene), Without);
  TestScene Older;
  // Set beforehand, so that the load has to reset the version to 0.0. A load that merely skipped
  // the absent field would leave 3.7 standing.
  Older.SetLanguageVersion(3.7);
  LoadChunk(Without, Older, ThisVersion);
  EXPECT_EQ(Older.LanguageVersion(), 0.0);
  EXPECT_EQ(Chunk(Older), Without);

  // A negative number, one far too large and a NaN. The NaN needs its own case because every
  // ordering comparison with it is false, so a test for "too small or too large" alone would let
  // it through.
  for (const double Damaged : {-1.0, 1e300, std::nan("")}) {
    std::string Refused = Alone;
    // The double lies directly before the 4-byte end mark, so it starts 8 + 4 = 12 bytes from the
    // end.
    Refused.replace(Refused.size() - 12, 8, Le<double>(Damaged));
    TestScene Scene2;
    const std::string Failure = FailureText([&] { LoadChunk(Refused, Scene2, ThisVersion); });
    EXPECT_NE(Failure.find("invalid language version"), std::string::npos) << Failure;
  }
}

// Loads a complete saved scene and checks names, counts and settings one by one before the final
// byte comparison, so that a failure points to the part that went wrong.
TEST_F(SceneChunkTest, LoadedItemsKeepTheirStoredNames) {
  PSession Session;
  SceneFileTest::FillScene(*Session.Scene());
  TestScene Loaded;
  LoadChunk(Chunk(*Session.Scene()), Loaded, ThisVersion);
  EXPECT_EQ(SceneFileTest::TopLevelNames(Loaded), SceneFileTest::TopLevelNames(*Session.Scene()));
  // No item may be left under this name once its stored one has been read.
  EXPECT_FALSE(Loaded.IdentifiersList().IsIdentifierInUse("autonamed"));
  EXPECT_EQ(Loaded.Name(), "Test_Scene");
  EXPECT_EQ(Loaded.Handness(), PScene::shLeftHanded);
  EXPECT_EQ(Loaded.FrameCount(), 250);
  for (const char *Name : {"Bumps", "Zeta_Red", "Alpha_Blue", "Mist_Media", "Smoke_Media",
                           "Plain_Texture", "Checks", "Member_A", "Member_B", "Bulb"})
    EXPECT_TRUE(Loaded.IdentifiersList().IsIdentifierInUse(Name)) << Name;
  ASSERT_EQ(Loaded.Attributes.Pigments.Count(), 2);
  // The first pigment is still Zeta_Red: the collection keeps its stored order and is not sorted
  // by name.
  EXPECT_EQ(Loaded.Attributes.Pigments[0]->Name(), "Zeta_Red");
  EXPECT_EQ(Loaded.Attributes.Normals.Count(), 1);
  EXPECT_EQ(Loaded.Attributes.Textures.NonPatternedTextures().Count(), 1);
  EXPECT_EQ(Loaded.Attributes.Textures.PatternedTextures().Count(), 1);
  EXPECT_EQ(Loaded.Lights().Count(), 1);
  EXPECT_EQ(Loaded.Cameras().Count(), 2);
  EXPECT_EQ(Loaded.Fogs().Count(), 1);
  // Saving the loaded scene must give the same bytes, which also covers whatever the single checks
  // above do not look at.
  EXPECT_EQ(Chunk(Loaded), Chunk(*Session.Scene()));
}

} // namespace
} // namespace RVL
