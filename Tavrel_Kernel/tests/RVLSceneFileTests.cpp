#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"

#include "Tavrel_Kernel/testsupport/RVLObjectTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace RVL {
namespace {

using AnimationTest::Le;
using AnimationTest::MakeChunk;
using SceneFileTest::Chunk;
using SceneFileTest::FileBytes;
using SceneFileTest::FileContents;
using SceneFileTest::KeepAsSeed;
using SceneFileTest::Read;
using SceneFileTest::TemporaryFolder;
using SceneFileTest::TopLevelNames;

const std::string Signature("\xD5RVLsdf\x1A", 8);

std::string VersionChunk(unsigned int Version, unsigned int Compatible) {
  return MakeChunk(idVersionInfo, [&](PFiler &F) { F << Version << Compatible; });
}

// A session chunk without viewports around the given scene chunk.
std::string SessionChunk(const std::string &SceneChunk) {
  return MakeChunk(idSession, [&](PFiler &F) {
    F << 0;
    F.Write(SceneChunk.data(), SceneChunk.size());
  });
}

std::uint32_t WordAt(const std::string &Bytes, std::size_t At) {
  std::uint32_t Word = 0;
  for (int i = 3; i >= 0; --i)
    Word = (Word << 8) | static_cast<unsigned char>(Bytes.at(At + i));
  return Word;
}

void WriteFile(const std::string &Path, const std::string &Bytes) {
  std::ofstream Out(Path, std::ios::binary);
  Out << Bytes;
}

const std::string CorruptedText =
    "Tavrel3D has encountered problems reading the file. The operation will be aborted. ";

class SceneFileTests : public ::testing::Test {
protected:
  void SetUp() override {
    SceneFileTest::InstallFactories();
    TestDoubles::InstallTestFactories();
  }
};

TEST_F(SceneFileTests, AFileStartsWithTheSignatureAndTheVersionRecord) {
  PSession Session;
  const std::string Bytes = FileBytes(Session);
  KeepAsSeed("empty_scene", Bytes);
  const std::string Start("\xD5\x52\x56\x4C\x73\x64\x66\x1A"
                          "\x00\x00\x01\x00\x0C\x00\x00\x00\xF0\x28\x00\x00\x8E\x28\x00\x00"
                          "\xFF\xFF\xFF\xFF",
                          28);
  EXPECT_EQ(Bytes.substr(0, 28), Start);
  // No plug-in is used: the session follows at once, and nothing follows it.
  EXPECT_EQ(Bytes.substr(28), Chunk(Session));
}

TEST_F(SceneFileTests, AFullSceneReadBackIsWrittenAgainByteForByte) {
  PSession Session;
  Session.SetSaveViewPorts(true);
  Session.ViewPort(1).SetCaption("Front");
  SceneFileTest::FillScene(*Session.Scene());
  const std::string Bytes = FileBytes(Session);
  KeepAsSeed("full_scene", Bytes);

  // The one plug-in used, by two shapes, has one record, between the version and the session.
  const PPluginInfo &Tube =
      *SceneFileTest::ShapePluginInfo(SceneFileTest::InstalledPlugin).PluginInfo();
  const std::string Record = Chunk(Tube);
  EXPECT_EQ(Bytes.substr(28, Record.size()), Record);
  EXPECT_EQ(WordAt(Bytes, 28 + Record.size()), idSession);

  PSceneFileRefusal Refusal;
  std::unique_ptr<PSession> Loaded = Read(Bytes, Refusal);
  ASSERT_NE(Loaded, nullptr) << Refusal.Text;
  EXPECT_EQ(Refusal.Text, "");
  EXPECT_EQ(FileBytes(*Loaded), Bytes);

  const PScene &Scene = *Loaded->Scene();
  EXPECT_TRUE(Loaded->LoadedViewPorts());
  EXPECT_EQ(Loaded->ViewPort(1).Caption(), "Front");
  EXPECT_EQ(TopLevelNames(Scene),
            (std::vector<std::string>{"Sun", "Group", "Crate", "Main_Camera", "Bulb", "Tube_One",
                                      "Ground", "Side_Camera", "Mist_Fog", "Goo", "Tube_Two"}));
  ASSERT_EQ(Scene.MediaCount(), 2);
  EXPECT_EQ(Scene.Media(0)->Name(), "Smoke_Media");
  EXPECT_EQ(Scene.Media(1)->Name(), "Mist_Media");
  ASSERT_NE(Scene.RenderCamera(), nullptr);
  EXPECT_EQ(Scene.RenderCamera()->Name(), "Side_Camera");
  ASSERT_NE(Scene.DefaultTexture(), nullptr);
  EXPECT_EQ(Scene.DefaultTexture()->Name(), "Plain_Texture");
  EXPECT_EQ(Scene.Frame(), 0);
  EXPECT_EQ(Scene.FrameCount(), 250);
  EXPECT_EQ(Scene.Background().Green().Value(40), 0.75);
  ASSERT_NE(Scene.Comment(), nullptr);
  EXPECT_EQ(Scene.Comment()->Strings().size(), 2u);
  auto *Sun = dynamic_cast<PLight *>(Scene.Children(0));
  ASSERT_NE(Sun, nullptr);
  EXPECT_EQ(Sun->LooksLike(), Scene.Children(4));
  EXPECT_NE(Sun->Photons(), nullptr);
  EXPECT_EQ(Scene.Children(1)->ChildCount(), 2);
  EXPECT_EQ(Scene.Children(9)->Layer(), Scene.LayersManager()[3]);
}

// The file holds the count of the scene's models and opticals before them. A save counts them
// while it writes them and puts the count in its place afterwards; one written to a stream that
// cannot go back counts them first. All give the same bytes, the count is the scene's, and one
// following the save's progress sees the same fractions either way. (Each scene is smaller than the
// filer's buffer, so that the stream that cannot go back takes it.)
TEST_F(SceneFileTests, TheCountBeforeTheModelsIsTheSameHoweverTheSaveGoesOn) {
  // Takes the bytes and cannot seek: the filer cannot rewrite what it has handed over.
  class POnlyForward : public std::streambuf {
  public:
    std::string Bytes;

  protected:
    int_type overflow(int_type Byte) override {
      if (!traits_type::eq_int_type(Byte, traits_type::eof()))
        Bytes.push_back(traits_type::to_char_type(Byte));
      return traits_type::not_eof(Byte);
    }
    std::streamsize xsputn(const char *From, std::streamsize Count) override {
      Bytes.append(From, static_cast<std::size_t>(Count));
      return Count;
    }
  };
  struct PCase {
    const char *Name;
    std::function<void(PScene &)> Fill;
  };
  const PCase Cases[] = {
      {"empty", [](PScene &) {}},
      {"one of every kind", [](PScene &Scene) { SceneFileTest::FillScene(Scene); }},
      {"nested groups", [](PScene &Scene) { Support::AddNestedGroups(Scene, 12); }},
      {"animated lights and cameras",
       [](PScene &Scene) { Support::AddAnimatedLightsAndCameras(Scene, 20); }},
  };
  for (const PCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    PSession Session;
    Session.SetSaveViewPorts(false);
    Case.Fill(*Session.Scene());
    const PScene &Scene = *Session.Scene();
    const int Count = Scene.DescendantCount() + Scene.Attributes.DescendantCount();

    const std::string Unfollowed = FileBytes(Session);
    // Each report as the one following it sees it: how far, out of how many.
    using PFractions = std::vector<std::pair<int, int>>;
    const auto Following = [](PFractions &Told) {
      PSceneFileWriteOptions Followed;
      Followed.OnProgress = [&Told](PProgressReporter &Reporter) {
        Told.emplace_back(Reporter.Done(), Reporter.Count());
      };
      return Followed;
    };
    PFractions Told, ToldCountedFirst;
    std::ostringstream Out(std::ios::binary);
    SaveSceneFile(Out, Session, Following(Told));
    EXPECT_EQ(Out.str(), Unfollowed);
    POnlyForward Forward;
    std::ostream ForwardOut(&Forward);
    SaveSceneFile(ForwardOut, Session, PSceneFileWriteOptions());
    EXPECT_EQ(Forward.Bytes, Unfollowed);
    POnlyForward FollowedForward;
    std::ostream FollowedForwardOut(&FollowedForward);
    SaveSceneFile(FollowedForwardOut, Session, Following(ToldCountedFirst));
    EXPECT_EQ(FollowedForward.Bytes, Unfollowed);
    // Counted beside the writing or first, the one following sees the same.
    EXPECT_EQ(Told, ToldCountedFirst);
    if (Count > 0) {
      ASSERT_FALSE(Told.empty());
      EXPECT_EQ(Told.back(), std::make_pair(Count, Count));
    }

    // The session's chunk follows the plug-ins' records; the count opens its body.
    std::size_t At = 28;
    while (WordAt(Unfollowed, At) != idSession)
      At += 8 + WordAt(Unfollowed, At + 4);
    EXPECT_EQ(static_cast<int>(WordAt(Unfollowed, At + 8)), Count);
  }
}

// A scene of many models has them encoded beside the writing, to a stream as to a named file:
// the bytes are those the models written one by one give, the frame count raised for a key past
// it wherever that key's model was encoded, and one following the progress is told the same.
TEST_F(SceneFileTests, ManyModelsEncodedBesideTheWritingGiveTheFileWrittenOneByOne) {
  PSession Session;
  Session.SetSaveViewPorts(false);
  PScene &Scene = *Session.Scene();
  Support::AddAnimatedLightsAndCameras(Scene, 700);
  const int Models = Scene.ChildCount();
  auto &Late = dynamic_cast<PLight &>(*Scene.Children(Models - 600));
  Support::Animate(Late.Position().Z(), 1.0, {0, Scene.FrameCount() + 40});
  ASSERT_GT(Scene.FrameCountHoldingKeys(), Scene.FrameCount());

  using PFractions = std::vector<std::pair<int, int>>;
  auto Written = [&Session](bool Beside, PFractions &Told) {
    std::ostringstream Out(std::ios::binary);
    PFiler filer;
    filer.Options().SetSaveThumbnails(PSceneFileWriteOptions().SaveThumbnails);
    filer.Options().SetEncodeItemsBeside(Beside);
    filer.Reporter().OnProgress = [&Told](PProgressReporter &Reporter) {
      Told.emplace_back(Reporter.Done(), Reporter.Count());
    };
    filer.SetOutputStream(&Out);
    filer.SignFile(PFiler::fsTavrelSceneDescriptionFile);
    filer << PVersionInfo();
    filer << Session;
    filer.SetOutputStream(nullptr);
    return Out.str();
  };
  PFractions OneByOne, Beside;
  const std::string Expected = Written(false, OneByOne);
  EXPECT_TRUE(Written(true, Beside) == Expected);
  EXPECT_EQ(Beside, OneByOne);
  EXPECT_TRUE(FileBytes(Session) == Expected);
  TemporaryFolder Folder;
  const std::string File = Folder / "many.rvl";
  SaveSceneFile(File, Session, PSceneFileWriteOptions());
  EXPECT_TRUE(FileContents(File) == Expected);

  PSceneFileRefusal Refusal;
  const std::unique_ptr<PSession> Again = Read(Expected, Refusal);
  ASSERT_NE(Again, nullptr) << Refusal.Text;
  EXPECT_EQ(Again->Scene()->ChildCount(), Models);
  EXPECT_EQ(Again->Scene()->FrameCount(), Scene.FrameCountHoldingKeys());
}

TEST_F(SceneFileTests, TheNamedFileIsWrittenAndRead) {
  TemporaryFolder Folder;
  PSession Session;
  SceneFileTest::FillScene(*Session.Scene());
  const std::string Path = Folder / "scene.rvl";
  WriteFile(Path, "an older file");
  SaveSceneFile(Path, Session, PSceneFileWriteOptions());
  EXPECT_EQ(FileContents(Path), FileBytes(Session));
  EXPECT_EQ(Folder.Files(), std::vector<std::string>{"scene.rvl"});
  // The form that refuses rather than throws (the program's) gathers the plug-ins' records
  // while it checks the scene and makes its temporary: the same bytes.
  PSceneFileRefusal Refusal;
  WriteFile(Path, "an older file");
  ASSERT_TRUE(SaveSceneFile(Path, Session, PSceneFileWriteOptions(), Refusal)) << Refusal.Text;
  EXPECT_EQ(FileContents(Path), FileBytes(Session));
  EXPECT_EQ(Folder.Files(), std::vector<std::string>{"scene.rvl"});

  std::unique_ptr<PSession> Loaded = OpenSceneFile(Path, PSceneFileReadOptions(), Refusal);
  ASSERT_NE(Loaded, nullptr) << Refusal.Text;
  EXPECT_EQ(FileBytes(*Loaded), FileBytes(Session));
}

// A scene file is known by its first bytes, not by its name: a backup under either name, or a
// scene renamed, is one; a text, a file cut inside the signature, a folder or no file is not.
TEST_F(SceneFileTests, ASceneFileIsKnownByItsSignatureWhateverItsName) {
  TemporaryFolder Folder;
  PSession Session;
  const std::string Bytes = FileBytes(Session);
  const struct {
    const char *Name;
    std::string Bytes; // none: no file is written
    bool Scene;
  } Cases[] = {
      {"scene.rvl", Bytes, true},
      {"scene.bak", Bytes, true},
      {"scene.rvl.bak", Bytes, true},
      {"renamed", Bytes, true},
      {"signature-only.txt", Signature, true},
      {"text.rvl", "sphere { 0, 1 }", false},
      {"cut.rvl", Signature.substr(0, 7), false},
      {"other-last-byte.rvl", Signature.substr(0, 7) + "\x1B" + Bytes.substr(8), false},
      {"empty.bak", "", false},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const std::string Path = Folder / Case.Name;
    WriteFile(Path, Case.Bytes);
    EXPECT_EQ(IsSignedSceneFile(Path), Case.Scene);
  }
  EXPECT_FALSE(IsSignedSceneFile(Folder / "missing.rvl"));
  std::filesystem::create_directory(Folder / "folder.rvl");
  EXPECT_FALSE(IsSignedSceneFile(Folder / "folder.rvl"));
}

TEST_F(SceneFileTests, FailedSavesThrowAndKeepThePreviousFile) {
  TemporaryFolder Folder;
  PSession Session;
  const std::string Path = Folder / "kept.rvl";
  SaveSceneFile(Path, Session, PSceneFileWriteOptions());
  const std::string Previous = FileContents(Path);

  // A comment line too long for the file stops the save half way.
  auto *Note = SceneFileTest::CreateProperty<PComment>(idComment);
  Note->Strings() = {std::string(2000, 'x')};
  Session.Scene()->SetComment(Note);
  try {
    SaveSceneFile(Path, Session, PSceneFileWriteOptions());
    ADD_FAILURE() << "the save did not fail";
  } catch (const PFilerException &e) {
    EXPECT_EQ(e.Message, "too long string");
  }
  EXPECT_EQ(FileContents(Path), Previous);
  EXPECT_EQ(Folder.Files(), std::vector<std::string>{"kept.rvl"});

  Note->Strings() = {"short"};
  try {
    SaveSceneFile(Folder / "no_such_folder/new.rvl", Session, PSceneFileWriteOptions());
    ADD_FAILURE() << "a file was written into a missing folder";
  } catch (const PFilerException &e) {
    EXPECT_EQ(e.Message, "cannot create file new.rvl");
  }

  std::ostringstream Broken(std::ios::binary);
  Broken.setstate(std::ios::badbit);
  try {
    SaveSceneFile(Broken, Session, PSceneFileWriteOptions());
    ADD_FAILURE() << "a write into a failed stream was taken for a save";
  } catch (const PFilerException &e) {
    EXPECT_EQ(e.Message, "write failure");
  }
}

TEST_F(SceneFileTests, RefusalsBeforeTheSessionIsRead) {
  TemporaryFolder Folder;
  PSession Session;
  const std::string Good = FileBytes(Session);
  std::string NotSigned = Good;
  NotSigned[0] = 'X';
  std::string Newer = Good;
  Newer.replace(20, 4, Le<std::uint32_t>(10383));
  std::string Compatible = Good;
  Compatible.replace(20, 4, Le<std::uint32_t>(10382));
  WriteFile(Folder / "bad.rvl", NotSigned);
  WriteFile(Folder / "short.rvl", Signature.substr(0, 7));
  WriteFile(Folder / "empty.rvl", "");
  WriteFile(Folder / "newer.rvl", Newer);
  WriteFile(Folder / "compatible.rvl", Compatible);
  WriteFile(Folder / "locked.rvl", Good);
  ::chmod((Folder / "locked.rvl").c_str(), 0);
  std::filesystem::create_directory(Folder / "folder.rvl");

  const struct {
    std::string Name;
    std::string Text; // empty: the file is read
    std::string Caption;
  } Cases[] = {
      {"absent.rvl", "Cannot locate file absent.rvl", "File Not Found"},
      {"folder.rvl", Folder / "folder.rvl" + " is a folder, not a scene file", "Not a File"},
      {"locked.rvl", "Cannot open file locked.rvl. Access denied", "Access Denied"},
      {"bad.rvl", "Cannot open file bad.rvl. It is not a Tavrel3D file", "Invalid File Signature"},
      {"short.rvl", "Cannot open file short.rvl. It is not a Tavrel3D file",
       "Invalid File Signature"},
      {"empty.rvl", "Cannot open file empty.rvl. It is not a Tavrel3D file",
       "Invalid File Signature"},
      {"newer.rvl",
       "The file newer.rvl was generated by Tavrel3D Version 1.0.4.8 Alpha.\n"
       "To load this file you'll need Tavrel3D Version 1.0.3.8 or newer.",
       "File Version incompatibility"},
      {"compatible.rvl", "", ""},
  };
  bool LockedUntested = false;
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    if (Case.Name == "locked.rvl" && ::geteuid() == 0) {
      LockedUntested = true; // the superuser reads any file
      continue;
    }
    PSceneFileRefusal Refusal{"stale", "stale", "stale", "stale", "stale", "stale", true, {}};
    std::unique_ptr<PSession> Loaded =
        OpenSceneFile(Folder / Case.Name, PSceneFileReadOptions(), Refusal);
    EXPECT_EQ(Refusal.Text, Case.Text);
    EXPECT_EQ(Refusal.Caption, Case.Caption);
    EXPECT_EQ(Loaded == nullptr, !Case.Text.empty());
  }
  if (LockedUntested)
    GTEST_SKIP() << "run as the superuser, who reads any file: the locked file was not tried";
}

// The records of the plug-ins a file needs: a shape plug-in's and an object-property plug-in's
// by their type, every record a shape plug-in's in files that stored no type.
TEST_F(SceneFileTests, PluginRecordsAreCheckedByType) {
  auto Record = [](const std::string &Identifier, std::uint32_t Type) {
    PPluginInfo Info;
    Info.SetName(Identifier + " name");
    Info.SetPluginIdentifier(Identifier);
    Info.SetVersion(7);
    Info.SetOldestCompatibleVersion(5);
    Info.SetPluginType(Type);
    return Chunk(Info);
  };
  PSession Empty;
  const std::string Session = Chunk(Empty);
  const struct {
    const char *Label;
    unsigned int Version;
    std::string Record;
    std::vector<std::string> Missing;
    bool Corrupted;
  } Cases[] = {
      {"installed shape plug-in",
       10480,
       Record(SceneFileTest::InstalledPlugin, 0x50100000),
       {},
       false},
      {"installed property plug-in", 10480, Record("test_A_plugin", 0x50300000), {}, false},
      {"missing shape plug-in",
       10480,
       Record("test_gone_plugin", 0x50100000),
       {"test_gone_plugin"},
       false},
      {"missing property plug-in",
       10211,
       Record("test_Z_plugin", 0x50300000),
       {"test_Z_plugin"},
       false},
      {"untyped record of an older file",
       10210,
       Record("test_A_plugin", 0x50300000),
       {"test_A_plugin"},
       false},
      {"unknown type", 10211, Record("test_A_plugin", 0x50200000), {}, true},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Label);
    const std::string Bytes =
        Signature + VersionChunk(Case.Version, 10000) + Case.Record + Case.Record + Session;
    std::vector<std::string> Reported;
    PSceneFileReadOptions Options;
    Options.ConfirmMissingPlugins = [&](const std::vector<const PPluginInfo *> &Missing) {
      for (const PPluginInfo *Info : Missing)
        Reported.push_back(Info->PluginIdentifier());
      return false;
    };
    PSceneFileRefusal Refusal;
    std::unique_ptr<PSession> Loaded = Read(Bytes, Refusal, Options);
    if (Case.Corrupted) {
      EXPECT_EQ(Refusal.Caption, "File Corrupted");
      // The record of an unknown type is refused once it is read.
      EXPECT_EQ(Refusal.Text,
                CorruptedText + "\nThe file scene.rvl is damaged: at byte " +
                    std::to_string(Signature.size() + VersionChunk(Case.Version, 10000).size() +
                                   Case.Record.size()) +
                    " it holds a value that cannot be right.");
      EXPECT_TRUE(Reported.empty());
      continue;
    }
    std::vector<std::string> Expected;
    for (const std::string &Name : Case.Missing)
      Expected.insert(Expected.end(), 2, Name); // the record is stored twice
    EXPECT_EQ(Reported, Expected);
    // Declining leaves nothing to tell; with nothing missing the file is read.
    EXPECT_EQ(Refusal.Text, "");
    EXPECT_EQ(Loaded == nullptr, !Case.Missing.empty());
  }
}

TEST_F(SceneFileTests, AMissingPluginShapeIsPassedOver) {
  PSession Session;
  PScene &Scene = *Session.Scene();
  SceneFileTest::InstallFactories();
  SceneFileTest::AddTopLevel(Scene, SceneFileTest::CreateModel<PBox>(idBox, "Crate"));
  SceneFileTest::AddTopLevel(
      Scene, new SceneFileTest::PluginShape(
                 "Gone", SceneFileTest::ShapePluginInfo(SceneFileTest::MissingPlugin)));
  SceneFileTest::AddTopLevel(Scene, SceneFileTest::CreateModel<PPlane>(idPlane, "Ground"));
  SceneFileTest::AddTopLevel(
      Scene, new SceneFileTest::PluginShape(
                 "Tube", SceneFileTest::ShapePluginInfo(SceneFileTest::InstalledPlugin)));
  const std::string Bytes = FileBytes(Session);
  KeepAsSeed("missing_plugin", Bytes);

  std::vector<const PPluginInfo *> Missing;
  PSceneFileReadOptions Options;
  Options.ConfirmMissingPlugins = [&](const std::vector<const PPluginInfo *> &Records) {
    EXPECT_TRUE(Missing.empty());
    Missing = Records;
    return true;
  };
  Options.LoadThumbnails = false;
  PSceneFileRefusal Refusal;
  std::unique_ptr<PSession> Loaded = Read(Bytes, Refusal, Options);
  ASSERT_NE(Loaded, nullptr) << Refusal.Text;
  EXPECT_EQ(TopLevelNames(*Loaded->Scene()), (std::vector<std::string>{"Crate", "Ground", "Tube"}));
  EXPECT_FALSE(Loaded->Scene()->IdentifiersList().IsIdentifierInUse("Gone"));
  // The records are read; only their pointers' lifetime ends with the call.
  ASSERT_EQ(Missing.size(), 1u);

  std::vector<std::string> Names;
  Options.ConfirmMissingPlugins = [&](const std::vector<const PPluginInfo *> &Records) {
    for (const PPluginInfo *Info : Records)
      Names.push_back(Info->PluginIdentifier() + "/" + Info->Name() + "/" + Info->Author());
    return true;
  };
  Read(Bytes, Refusal, Options);
  EXPECT_EQ(Names, std::vector<std::string>{"test_gone_plugin/test_gone_plugin name/The author"});

  // Without anyone to ask, the file is read without the missing plug-in's items.
  Loaded = Read(Bytes, Refusal);
  ASSERT_NE(Loaded, nullptr) << Refusal.Text;
  EXPECT_EQ(Loaded->Scene()->ChildCount(), 3);
}

// A failure while the session is read is shown as a corrupted file, saying in a user's words what
// is wrong and where; the exception's own text goes to the log.
TEST_F(SceneFileTests, FailuresWhileTheSessionIsRead) {
  const std::string Head = Signature + VersionChunk(10480, 10382);
  auto WithScene = [&](const SceneFileTest::SceneParts &Parts) {
    return Head + SessionChunk(SceneFileTest::SceneChunk(Parts));
  };
  SceneFileTest::SceneParts Unknown;
  // A transform's id counts as a model chunk id, yet no model factory answers it.
  Unknown.Items = [](PFiler &F) { F << SceneFileTest::FiledModel<idPointTransform>("Field"); };
  SceneFileTest::SceneParts Unresolved;
  Unresolved.TopLevel = {"Nobody"};
  SceneFileTest::SceneParts Fine;
  const std::string Whole = WithScene(Fine);

  const struct {
    const char *Label;
    std::string Bytes;
    std::string Text;
    std::string Log;
  } Cases[] = {
      {"a chunk cut short", Whole.substr(0, Whole.size() - 4),
       CorruptedText + "\nThe file scene.rvl is damaged: it ends at byte ",
       "PException: 'unexpected end of file'. File: RVLFiler. Line: "},
      {"a model without factory", WithScene(Unknown),
       CorruptedText + "\nThe file scene.rvl is damaged: at byte ",
       "PException: 'creation failure - no such factory'. File: RVLTemplateFactoryCollection. "
       "Line: 43"},
      {"an unresolvable name", WithScene(Unresolved),
       CorruptedText + "\nThe file scene.rvl is damaged: at byte ", "Debug Assertion Failed"},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Label);
    PSceneFileRefusal Refusal;
    EXPECT_EQ(Read(Case.Bytes, Refusal), nullptr);
    EXPECT_EQ(Refusal.Text.substr(0, Case.Text.size()), Case.Text);
    EXPECT_EQ(Refusal.Caption, "File Corrupted");
    EXPECT_NE(Refusal.Log.find(Case.Log), std::string::npos) << Refusal.Log;
  }
  PSceneFileRefusal Refusal;
  EXPECT_NE(Read(Whole, Refusal), nullptr) << Refusal.Text;
}

// Models nested deeper than the kernel can save, export and destroy are refused while the file
// is read, with a message that names it; a file at the limit reads and is written again as it was.
TEST_F(SceneFileTests, TooDeeplyNestedModelsAreRefused) {
  for (int Depth : {PScene::MaxNestingDepth, PScene::MaxNestingDepth + 1}) {
    SCOPED_TRACE(Depth);
    PSession Session;
    Support::AddNestedGroups(*Session.Scene(), Depth);
    const std::string Bytes = FileBytes(Session);
    KeepAsSeed("nested_" + std::to_string(Depth), Bytes);
    PSceneFileRefusal Refusal;
    const std::unique_ptr<PSession> Loaded = Read(Bytes, Refusal);
    if (Depth == PScene::MaxNestingDepth) {
      ASSERT_NE(Loaded, nullptr) << Refusal.Text;
      EXPECT_EQ(FileBytes(*Loaded), Bytes);
      continue;
    }
    EXPECT_TRUE(Loaded == nullptr);
    EXPECT_EQ(Refusal.Caption, "Too Deeply Nested");
    EXPECT_EQ(Refusal.Text, "Cannot open file scene.rvl. Its objects are too deeply nested (more "
                            "than 256 levels).");
  }
}

// Opticals nest their parts in the file's chunks: a tree deeper than the kernel can read, save,
// export and destroy on the stack is refused as it is read, with a message that names it; a file
// at the limit reads and is written again as it was.
TEST_F(SceneFileTests, TooDeeplyNestedOpticalsAreRefused) {
  const int AtLimit = static_cast<int>(PFiler::MaxChunkNesting);
  for (int Depth : {AtLimit, AtLimit + 1}) {
    SCOPED_TRACE(Depth);
    PSession Session;
    Support::AddChunkNestedPigment(*Session.Scene(), Depth, "Deep");
    const std::string Bytes = FileBytes(Session);
    KeepAsSeed("nested_pigment_" + std::to_string(Depth), Bytes);
    PSceneFileRefusal Refusal;
    const std::unique_ptr<PSession> Loaded = Read(Bytes, Refusal);
    if (Depth == AtLimit) {
      ASSERT_NE(Loaded, nullptr) << Refusal.Text;
      EXPECT_EQ(FileBytes(*Loaded), Bytes);
      continue;
    }
    EXPECT_TRUE(Loaded == nullptr);
    EXPECT_EQ(Refusal.Caption, "File Corrupted");
    EXPECT_NE(Refusal.Text.find("in a pigment, its parts are nested more than 1024 levels deep."),
              std::string::npos)
        << Refusal.Text;
    EXPECT_NE(Refusal.Log.find("too deeply nested opticals (more than 1024 levels)"),
              std::string::npos)
        << Refusal.Log;
  }
}

// What an edit asks before it places a tree of models somewhere is what the reader takes: a chain
// of Height levels put under the model at Level of a chain of Length levels (0: under the scene)
// fits exactly when the file that the scene makes then opens again.
TEST_F(SceneFileTests, NestingFitsWhatTheReaderTakes) {
  struct TCase {
    int Length, Level, Height;
  };
  const TCase Cases[] = {
      {150, 100, PScene::MaxNestingDepth - 100}, {150, 100, PScene::MaxNestingDepth - 99},
      {150, 149, PScene::MaxNestingDepth - 149}, {150, 149, PScene::MaxNestingDepth - 148},
      {0, 0, PScene::MaxNestingDepth},           {0, 0, PScene::MaxNestingDepth + 1},
      {PScene::MaxNestingDepth, 1, 2},           {3, 2, 1},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(std::to_string(Case.Length) + " levels, at " + std::to_string(Case.Level) + ", " +
                 std::to_string(Case.Height) + " more");
    PSession Session;
    PScene &Scene = *Session.Scene();
    PObject *Parent = &Scene;
    if (Case.Length > 0) {
      Parent = &Support::AddNestedGroups(Scene, Case.Length);
      for (int Level = 1; Level < Case.Level; ++Level)
        Parent = Parent->Interface().Children(0);
    }
    PModel &Branch = Support::AddNestedGroups(Scene, Case.Height, "Branch");
    const int Expected = std::max(Case.Length, Case.Level + Case.Height);
    const bool Fits = PScene::NestingFits(*Parent, Branch);
    EXPECT_EQ(PScene::ChildLevel(*Parent), Case.Level + 1);
    EXPECT_EQ(Fits, Case.Level + Case.Height <= PScene::MaxNestingDepth);
    Branch.Interface().DetachFromParent();
    Branch.Interface().InsertTo(Parent->Interface().ChildCount(), Parent->Interface());
    EXPECT_EQ(PScene::NestingLevels(Scene), Expected + 1);
    EXPECT_EQ(PScene::NestingLevels(Branch), Case.Height);
    PSceneFileRefusal Refusal;
    EXPECT_EQ(Read(FileBytes(Session), Refusal) != nullptr, Expected <= PScene::MaxNestingDepth)
        << Refusal.Text;
  }
}

// Whatever a damaged file holds, reading it ends in a session or in a refusal: no exception
// leaves the reader, nothing leaks, nothing crashes.
TEST_F(SceneFileTests, DamagedFilesAreRefused) {
  PSession Session;
  SceneFileTest::FillScene(*Session.Scene());
  const std::string Bytes = FileBytes(Session);
  for (std::size_t Length = 0; Length < Bytes.size(); ++Length) {
    PSceneFileRefusal Refusal;
    ASSERT_EQ(Read(Bytes.substr(0, Length), Refusal), nullptr) << Length;
    ASSERT_NE(Refusal.Caption, "") << Length;
  }
  // Every byte changed, in two patterns taken in turn.
  for (std::size_t At = 0; At < Bytes.size(); ++At) {
    std::string Damaged = Bytes;
    Damaged[At] = static_cast<char>(Damaged[At] ^ (At % 2 == 0 ? 0x5A : 0xFF));
    PSceneFileRefusal Refusal;
    std::unique_ptr<PSession> Loaded = Read(Damaged, Refusal);
    ASSERT_EQ(Loaded == nullptr, Refusal.Caption != "") << At;
  }
  // Words that claim huge sizes or counts.
  for (std::size_t At = 0; At + 4 <= Bytes.size(); At += 2) {
    std::string Damaged = Bytes;
    Damaged.replace(At, 4, Le<std::uint32_t>(0x7FFFFFF0));
    PSceneFileRefusal Refusal;
    std::unique_ptr<PSession> Loaded = Read(Damaged, Refusal);
    ASSERT_EQ(Loaded == nullptr, Refusal.Caption != "") << At;
  }
}

} // namespace
} // namespace RVL
