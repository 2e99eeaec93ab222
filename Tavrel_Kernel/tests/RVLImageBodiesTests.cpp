// The image-map pigment body with its index lists and the bump-map normal body: script for a
// table of settings, the image type taken from the name, chunks, and the checks of the image
// file.

#include "Tavrel_Kernel/Tavrel_Opticals/RVLBumpMapNormalBody.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLImageMapPigmentBody.h"

#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/tests/RVLOpticalTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace RVL {
namespace {

using namespace OpticalTest;
using TestDoubles::FailedCheckText;
using Image = PImageMapPigmentBody;
using Bump = PBumpMapNormalBody;

// Flattens the report into strings such as "E no image file given", so that one vector comparison
// checks severity, wording, order and number of entries at once.
std::vector<std::string> ReportOf(POptical::PInterface &I) {
  PScriptSanityCheckReport Report;
  I.LoadScriptReport(Report, false);
  std::vector<std::string> Texts;
  for (const PScriptSanityCheckReportEntry &Entry : Report)
    Texts.push_back(std::string(Entry.IsError ? "E " : "W ") + Entry.Message);
  return Texts;
}

// A stream built without a file name keeps its text in memory, and S.Text() hands that back after
// the export.
std::string ScriptFor(const PItem &Item) {
  PPovStream S;
  Item.ExportPov(S);
  return S.Text();
}

// Compares the whole block, so the order of lines is fixed too: image type and name, interpolate,
// map_type, once, then filter and transmit. Settings at their defaults, such as no interpolation,
// write no line.
TEST(ImageMapPigmentBodyTest, ScriptForATableOfSettings) {
  struct Case {
    const char *Name;
    std::function<void(Image &)> Set;
    std::string Expected;
  };
  // A null Set leaves the body as built. The numbers in the script are not the enum values:
  // mtToroidal is written as 5 and mtParametric as 8, while interpolation goes out as 2 or 4.
  const Case Cases[] = {
      {"new body", nullptr, "image_map{\n  bmp \"\"\n  map_type 0\n}\n"},
      {"the system type named as the file's own", [](Image &B) { B.SetImageFileName("wall.bmp"); },
       "image_map{\n  bmp \"wall.bmp\"\n  map_type 0\n}\n"},
      {"png, toroidal, bilinear, once",
       [](Image &B) {
         // The ending is matched without regard to case, so .PNG gives png, and the path is
         // written with its backslashes single, just as it was set.
         B.SetImageFileName("C:\\maps\\wall.PNG");
         B.SetMapType(Image::mtToroidal);
         B.SetInterpolateType(Image::itBilinear);
         B.SetOnce(true);
       },
       "image_map{\n  png \"C:\\maps\\wall.PNG\"\n  interpolate 2 \n  map_type 5\n  once\n}\n"},
      {"type overridden, parametric, normalized",
       [](Image &B) {
         B.SetImageFileName("a.png");
         // Must come after SetImageFileName, which sets the type from the name and would turn
         // btGif back into png.
         B.SetBitmapType(Image::btGif);
         B.SetMapType(Image::mtParametric);
         B.SetInterpolateType(Image::itNormalized);
       },
       "image_map{\n  gif \"a.png\"\n  interpolate 4 \n  map_type 8\n}\n"},
      {"filter and transmit, all and by index",
       [](Image &B) {
         B.SetImageFileName("p.gif");
         B.SetMapType(Image::mtSpherical);
         B.SetFilterAll(true);
         B.SetFilterAmount(0.4f);
         B.FilterIndexList.SetEntry(1, 0.2f);
         // Entered as 7 then 2 but written as 2 then 7, because the list sorts by index.
         B.TransmitIndexList.SetEntry(7, 1);
         B.TransmitIndexList.SetEntry(2, 0.5f);
         // Writes nothing by itself: "transmit all" depends on its own switch, which is off here,
         // so the 0.9 does not show in the expected text.
         B.SetTransmitAmount(0.9f);
       },
       "image_map{\n  gif \"p.gif\"\n  map_type 1\n  filter all 0.400\n  filter 1, 0.200\n"
       "  transmit 2, 0.500\n  transmit 7, 1.000\n}\n"},
      {"transmit all, cylindrical",
       [](Image &B) {
         B.SetMapType(Image::mtCylindrical);
         B.SetTransmitAll(true);
         // The setter clamps to 1, hence "transmit all 1.000" in the script.
         B.SetTransmitAmount(2);
       },
       "image_map{\n  bmp \"\"\n  map_type 2\n  transmit all 1.000\n}\n"},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    // A new body for each row, so that no setting carries over from the row before.
    std::unique_ptr<Image> Body(Make<Image>(idImageMapPigmentBody, "I"));
    if (C.Set)
      C.Set(*Body);
    EXPECT_EQ(ScriptFor(*Body), C.Expected);
  }
  // The wave modifier follows the block.
  std::unique_ptr<Image> Body(Make<Image>(idImageMapPigmentBody, "I"));
  // The body takes ownership of the modifier, so the test does not delete it.
  Body->SetWaveModifier(Make<PWaveModifier>(idWaveModifier, "W"));
  EXPECT_EQ(Script(*Body),
            "image_map{\n  bmp \"\"\n  map_type 0\n}\n" + Script(*Body->WaveModifier()));
}

TEST(ImageBodiesTest, TypeFromTheFileName) {
  // The types are plain integers because each body class has its own enum, and one table serves
  // both. Only an ending of the last path component counts: "dir.png/file" has none and gets 8,
  // the same as "noextension" and the bmp names.
  const std::pair<const char *, int> Names[] = {
      {"/home/me/Bumps.JPG", 6},
      {"map.tiff", 7},
      {"map.tif", 7},
      {"a.jpeg", 6},
      {"a.jpe", 6},
      {"a.jfif", 6},
      {"a.png", 5},
      {"a.gif", 0},
      {"a.pgm", 4},
      {"a.ppm", 3},
      {"a.iff", 2},
      {"a.tga", 1},
      {"pic.bmp", 8},
      {"a.dib", 8},
      {"noextension", 8},
      {"dir.png/file", 8},
  };
  for (const auto &N : Names) {
    SCOPED_TRACE(N.first);
    std::unique_ptr<Image> Pigment(Make<Image>(idImageMapPigmentBody));
    std::unique_ptr<Bump> Normal(Make<Bump>(idBumpMapNormalBody));
    // Starts from a type that only one row expects, so a name without a known ending has to reset
    // the type to 8 and not merely leave it alone.
    Pigment->SetBitmapType(Image::btTga);
    Pigment->SetImageFileName(N.first);
    Normal->SetImageFileName(N.first);
    EXPECT_EQ(Pigment->BitmapType(), N.second);
    EXPECT_EQ(Normal->BitmapType(), N.second);
    // The extraction works on the stored name and has to agree with what the setter has already
    // put in the field.
    EXPECT_EQ(Pigment->ExtractBitmapTypeFromImageFileName(), N.second);
  }
}

TEST(ImageBodiesTest, RangeChecksKeepTheField) {
  std::unique_ptr<Image> Pigment(Make<Image>(idImageMapPigmentBody));
  std::unique_ptr<Bump> Normal(Make<Bump>(idBumpMapNormalBody));
  // 5 is a valid map_type number in the script but lies past the last enum value. The setter
  // checks the enum, so a script number must not be cast into it.
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { Pigment->SetMapType(static_cast<Image::Map_Type>(5)); }),
               "rhs >= mtPlanar && rhs <= mtParametric"));
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { Normal->SetBitmapType(static_cast<Bump::Bitmap_Type>(9)); }),
               "rhs >= btGif && rhs <= btSys"));
  EXPECT_TRUE(Mentions(
      FailedCheckText([&] { Normal->SetInterpolateType(static_cast<Bump::Interpolate_Type>(-1)); }),
      "rhs >= itNone && rhs <= itNormalized"));
  // The checks fail before anything is assigned, so the fields still hold the values of a new
  // body.
  EXPECT_EQ(Pigment->MapType(), Image::mtPlanar);
  EXPECT_EQ(Normal->BitmapType(), Bump::btSys);
  EXPECT_EQ(Normal->InterpolateType(), Bump::itNone);
  // Amounts follow another rule than the enums: no check fails, and -1 is quietly clamped to 0.
  Pigment->SetFilterAmount(-1);
  EXPECT_FLOAT_EQ(Pigment->FilterAmount(), 0);
}

TEST(ImageMapPigmentBodyTest, IndexList) {
  Image::PIndexList List;
  List.SetEntry(3, 0.5f);
  // Setting an index that is already there replaces its amount, so the count stays 1.
  List.SetEntry(3, 0.8f);
  EXPECT_EQ(List.Count(), 1);
  EXPECT_FLOAT_EQ(List.GetEntryFromIndex(3).Amount(), 0.8f);
  // Both values are clamped on the way in: index -2 becomes 0 and amount 1.5 becomes 1. The entry
  // is therefore found under 0, and asking for -2 finds nothing.
  List.SetEntry(-2, 1.5f);
  EXPECT_TRUE(List.IsEntry(0));
  EXPECT_FALSE(List.IsEntry(-2));
  EXPECT_FLOAT_EQ(List.GetEntryFromIndex(0).Amount(), 1.0f);
  List.SetEntry(Image::PIndexListEntry(7, 0.25f));
  // An amount of 0 still makes an entry. It is added after 7 but has to land in front of it.
  List.SetEntry(5, 0);
  std::vector<int> Order;
  for (int i = 0; i < List.Count(); ++i)
    Order.push_back(List.GetEntryFromPosition(i).Index());
  EXPECT_EQ(Order, (std::vector<int>{0, 3, 5, 7}));
  // Positions count through the sorted entries 0, 3, 5, 7, so index 5 is at position 2. Once 3 is
  // removed it moves to 1, which means a position must not be kept across a change to the list.
  EXPECT_EQ(List.GetPositionFromIndex(5), 2);
  List.RemoveEntryFromIndex(3);
  EXPECT_EQ(List.GetPositionFromIndex(5), 1);
  // Three entries are left, so position 3 is the first one past the end.
  EXPECT_TRUE(Mentions(FailedCheckText([&] { List.GetEntryFromPosition(3); }),
                       "Position < (int) FEntries.size()"));
  // Looking up or removing an absent index fails a check and gives no default back. Callers that
  // are not sure ask IsEntry first.
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { List.GetEntryFromIndex(3); }), "It != FEntries.end()"));
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { List.RemoveEntryFromIndex(4); }), "It != FEntries.end()"));
  EXPECT_TRUE(Mentions(FailedCheckText([&] { List.GetPositionFromIndex(4); }), "'false'"));
  Image::PIndexListEntry Entry;
  EXPECT_EQ(Entry.Index(), 0);
  Entry.SetAmount(3);
  EXPECT_FLOAT_EQ(Entry.Amount(), 1);
  // The copy holds its own entries: clearing the source leaves all three in it.
  Image::PIndexList Copy(List);
  List.Clear();
  EXPECT_EQ(List.Count(), 0);
  EXPECT_EQ(Copy.Count(), 3);
}

TEST(ImageMapPigmentBodyTest, ChunkByteForByteAndLoad) {
  std::unique_ptr<Image> Body(Make<Image>(idImageMapPigmentBody, "I"));
  Body->SetImageFileName("wall.png");
  Body->SetMapType(Image::mtCylindrical);
  Body->SetInterpolateType(Image::itNormalized);
  Body->SetTransmitAll(true);
  Body->SetFilterAmount(0.5f);
  Body->SetTransmitAmount(0.25f);
  Body->TransmitIndexList.SetEntry(9, 0.5f);
  Body->TransmitIndexList.SetEntry(4, 1);
  Body->FilterIndexList.SetEntry(1, 0.75f);
  Body->SetWaveModifier(Make<PWaveModifier>(idWaveModifier, "W"));
  const std::string Saved = Chunk(*Body);
  // After the name come map type 2, image type 5 and interpolation 2, then three flags with
  // "transmit all" in the middle, then the filter and transmit amounts. The lists come last, each
  // led by its count and sorted by index, with transmit before filter, the reverse of the script.
  // Changing this order breaks the reading of saved scenes.
  EXPECT_EQ(Saved, Framed(idImageMapPigmentBody,
                          Text("I") + Int(2) + Int(5) + Int(2) + Bool(false) + Bool(true) +
                              Bool(false) + Float(0.5f) + Float(0.25f) + Text("wall.png") +
                              Chunk(*Body->WaveModifier()) + Int(2) + Int(4) + Float(1) + Int(9) +
                              Float(0.5f) + Int(1) + Int(1) + Float(0.75f)));
  std::unique_ptr<Image> Loaded(Make<Image>(idImageMapPigmentBody));
  Load(*Loaded, Saved);
  EXPECT_EQ(Chunk(*Loaded), Saved);
  EXPECT_EQ(Script(*Loaded), Script(*Body));
  std::unique_ptr<Image> Copy(Body->Clone());
  EXPECT_EQ(Chunk(*Copy), Saved);
  // The clone has a wave modifier of its own; a shared one would have two owners.
  EXPECT_NE(Copy->WaveModifier(), Body->WaveModifier());

  // Stored as found: a type the name does not imply, unclamped amounts, one index twice.
  std::unique_ptr<Image> Odd(Make<Image>(idImageMapPigmentBody));
  // Loading goes round the setters. Type 1 stays although the name ends in .png, and the filter
  // amount stays 2 where SetFilterAmount would give 1. Of the two entries for index 3 the first
  // wins with 0.1, whereas a second SetEntry would replace it. The chunk holds no wave modifier,
  // and the lists are still read correctly after the gap.
  Load(*Odd, Framed(idImageMapPigmentBody, Text("I") + Int(0) + Int(1) + Int(0) + Bool(true) +
                                               Bool(false) + Bool(true) + Float(2) + Float(0) +
                                               Text("x.png") + Int(0) + Int(2) + Int(3) +
                                               Float(0.1f) + Int(3) + Float(0.9f)));
  EXPECT_EQ(Odd->BitmapType(), Image::btTga);
  EXPECT_FLOAT_EQ(Odd->FilterAmount(), 2);
  EXPECT_EQ(Odd->FilterIndexList.Count(), 1);
  EXPECT_FLOAT_EQ(Odd->FilterIndexList.GetEntryFromIndex(3).Amount(), 0.1f);
  EXPECT_EQ(Odd->WaveModifier(), nullptr);

  // A damaged map type reaches the export's impossible case.
  std::unique_ptr<Image> Damaged(Make<Image>(idImageMapPigmentBody));
  // The leading 9 is the map type. Loading accepts it without a check, so the failure shows only
  // when the script is written.
  Load(*Damaged, Framed(idImageMapPigmentBody, Text("I") + Int(9) + Int(8) + Int(0) + Bool(false) +
                                                   Bool(false) + Bool(false) + Float(0) + Float(0) +
                                                   Text("") + Int(0) + Int(0)));
  PPovStream S;
  EXPECT_TRUE(Mentions(FailedCheckText([&] { Damaged->ExportPov(S); }), "false && \"not here\""));
}

TEST(BumpMapNormalBodyTest, ScriptForATableOfSettings) {
  struct Case {
    const char *Name;
    std::function<void(Bump &)> Set;
    std::string Expected;
  };
  // The depth follows the closing brace without a line break after it. One of use_color and
  // use_index is always written, use_color being the default.
  const Case Cases[] = {
      {"new body", nullptr, "bump_map{\n  bmp \"\"\n  use_color\n  map_type 0\n}\n0.500"},
      {"the system type named as the file's own", [](Bump &B) { B.SetImageFileName("relief"); },
       "bump_map{\n  bmp \"relief\"\n  use_color\n  map_type 0\n}\n0.500"},
      {"toroidal, normalized, index, once",
       [](Bump &B) {
         B.SetImageFileName("r.ppm");
         B.SetMapType(Bump::mtToroidal);
         B.SetInterpolateType(Bump::itNormalized);
         B.SetUseIndex(true);
         B.SetOnce(true);
         // The depth is not clamped as the pigment's amounts are: it may be negative or greater
         // than 1.
         B.SetBumpDepth(-1.5f);
       },
       "bump_map{\n  ppm \"r.ppm\"\n  interpolate 4 \n  use_index\n  map_type 5\n  once\n}\n"
       "-1.500"},
      {"bilinear, parametric",
       [](Bump &B) {
         B.SetInterpolateType(Bump::itBilinear);
         B.SetMapType(Bump::mtParametric);
       },
       "bump_map{\n  bmp \"\"\n  interpolate 2 \n  use_color\n  map_type 8\n}\n0.500"},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    std::unique_ptr<Bump> Body(Make<Bump>(idBumpMapNormalBody, "B"));
    if (C.Set)
      C.Set(*Body);
    EXPECT_EQ(ScriptFor(*Body), C.Expected);
  }
  // The modifiers continue the line of the amount.
  std::unique_ptr<Bump> Body(Make<Bump>(idBumpMapNormalBody, "B"));
  // Set in the opposite order to the output: the script puts the normal modifier before the wave
  // modifier, whichever was set first.
  Body->SetWaveModifier(Make<PWaveModifier>(idWaveModifier, "W"));
  Body->SetNormalModifier(Make<PNormalModifier>(idNormalModifier, "X"));
  EXPECT_EQ(Script(*Body), "bump_map{\n  bmp \"\"\n  use_color\n  map_type 0\n}\n0.500" +
                               Script(*Body->NormalModifier()) + Script(*Body->WaveModifier()));
}

TEST(BumpMapNormalBodyTest, ChildrenChunkAndLoad) {
  std::unique_ptr<Bump> Body(Make<Bump>(idBumpMapNormalBody, "B"));
  Bump::PInterface &I = Body->Interface();
  POpticalVerbs Verbs;
  I.LoadVerbs(Verbs);
  // The verbs come in the order of the children, normal modifier first.
  ASSERT_EQ(Verbs.CustomAttributeVerbs.size(), 2u);
  EXPECT_EQ(Verbs.CustomAttributeVerbs[0].Name, "normal modifier");
  EXPECT_EQ(Verbs.CustomAttributeVerbs[1].Name, "wave modifier");
  auto *Wave = Make<PWaveModifier>(idWaveModifier, "W");
  EXPECT_EQ(I.CanInsertWaveModifier(0, *Wave).Index, 0);
  I.InsertWaveModifier(0, *Wave);
  auto *Modifier = Make<PNormalModifier>(idNormalModifier, "X");
  // The requested position 3 is ignored. Each modifier has a fixed place, and the normal
  // modifier's is 0.
  EXPECT_EQ(I.CanInsertNormalModifier(3, *Modifier).Index, 0);
  // Goes through the item's own interface, which has to end up in the slot for its kind.
  Modifier->Interface().InsertTo(3, I);
  // The wave modifier's place depends on its neighbour: 0 while it is alone, 1 as soon as a normal
  // modifier stands before it.
  EXPECT_EQ(I.CanInsertWaveModifier(0, *Wave).Index, 1);
  ASSERT_EQ(I.ChildCount(), 2);
  EXPECT_EQ(I.Children(0), Modifier);
  EXPECT_EQ(I.Children(1), Wave);
  EXPECT_TRUE(Mentions(ThrownText([&] { I.Children(2); }), "index out of bounds"));
  // Both verbs report false now that both slots are filled.
  EXPECT_FALSE(I.GetVerbStatus("normal modifier"));
  EXPECT_FALSE(I.GetVerbStatus("wave modifier"));
  // Held by the test, because the body refuses it and so never becomes its owner.
  std::unique_ptr<PWaveModifier> Other(Make<PWaveModifier>(idWaveModifier));
  EXPECT_EQ(I.CanInsertWaveModifier(0, *Other).Result, irOccupied);
  EXPECT_TRUE(
      Mentions(ThrownText([&] { I.InsertWaveModifier(0, *Other); }), "modifier overwrite attempt"));

  Body->SetImageFileName("hills.png");
  Body->SetUseIndex(true);
  Body->SetMapType(Bump::mtSpherical);
  Body->SetBumpDepth(2);
  const std::string Saved = Chunk(*Body);
  // The order differs from the pigment body's: image type 5, interpolation 0, then map type 1. Of
  // the two flags the second is the use of the index, and the modifiers close the chunk, normal
  // before wave.
  EXPECT_EQ(Saved, Framed(idBumpMapNormalBody, Text("B") + Int(5) + Int(0) + Int(1) + Bool(false) +
                                                   Bool(true) + Float(2) + Text("hills.png") +
                                                   Chunk(*Modifier) + Chunk(*Wave)));
  std::unique_ptr<Bump> Loaded(Make<Bump>(idBumpMapNormalBody));
  Load(*Loaded, Saved);
  EXPECT_EQ(Chunk(*Loaded), Saved);
  EXPECT_EQ(Script(*Loaded), Script(*Body));
  std::unique_ptr<Bump> Copy(Body->Clone());
  EXPECT_EQ(Chunk(*Copy), Saved);
  EXPECT_NE(Copy->WaveModifier(), Wave);

  // The stored type stands until the name is set again.
  std::unique_ptr<Bump> Odd(Make<Bump>(idBumpMapNormalBody));
  // A chunk that ends after the file name is complete: both modifiers may be absent.
  Load(*Odd, Framed(idBumpMapNormalBody, Text("B") + Int(1) + Int(0) + Int(0) + Bool(false) +
                                             Bool(false) + Float(0.5f) + Text("x.png")));
  EXPECT_EQ(Odd->BitmapType(), Bump::btTga);
  // Setting the very same name is enough to work out the type again, so the setter must not return
  // early when the name is unchanged.
  Odd->SetImageFileName(Odd->ImageFileName());
  EXPECT_EQ(Odd->BitmapType(), Bump::btPng);

  // Detaching makes the body give up the modifier without deleting it, so the test has to own it
  // from here on. The normal modifier stays with the body.
  std::unique_ptr<PWaveModifier> Taken(Wave);
  Wave->Interface().DetachFromParent();
  EXPECT_EQ(Body->WaveModifier(), nullptr);
}

// The report of both bodies on their image: missing name, missing file, and a relative name found
// in the working folder or beside the scene's file.
TEST(ImageBodiesTest, ImageFileChecksAndDependencies) {
  namespace fs = std::filesystem;
  // The process number keeps test runs at the same time out of each other's folder.
  const fs::path Folder =
      fs::temp_directory_path() / ("tavrel_image_check_" + std::to_string(::getpid()));
  fs::create_directories(Folder / "scene");
  std::ofstream(Folder / "scene" / "beside.png") << "x";
  std::ofstream(Folder / "here.png") << "x";
  // The working folder belongs to the whole process, so it is remembered here and put back at the
  // end for the tests that follow.
  const fs::path Previous = fs::current_path();
  fs::current_path(Folder);

  TestDoubles::TestScene Scene;
  auto *Pigment = Make<PPigment>(idPigment, "Painted");
  auto *PigmentBody = Make<Image>(idImageMapPigmentBody, "I");
  // The bodies are hung into a scene because a relative name is also looked up beside the scene's
  // file, and the body reaches that folder only through its parents.
  Pigment->SetPigmentBody(PigmentBody);
  Scene.Attributes.Pigments.Add(Pigment);
  auto *Normal = Make<PNormal>(idNormal, "Embossed");
  auto *NormalBody = Make<Bump>(idBumpMapNormalBody, "B");
  Normal->SetNormalBody(NormalBody);
  Scene.Attributes.Normals.Add(Normal);

  struct Case {
    const char *Name;
    std::string File;
    std::string SceneFolder;
    std::vector<std::string> Report;
  };
  // The working folder is the parent of "scene", so "beside.png" is found only when the scene's
  // folder is given or the path is absolute. An empty name gives its own message and not the one
  // about a missing file.
  const Case Cases[] = {
      {"no name", "", "", {"E no image file given"}},
      {"missing", "absent.png", (Folder / "scene").string(), {"E could not locate image file"}},
      {"in the working folder", "here.png", "", {}},
      {"beside the scene file", "beside.png", (Folder / "scene").string(), {}},
      {"beside, but the scene has no file", "beside.png", "", {"E could not locate image file"}},
      {"absolute", (Folder / "scene" / "beside.png").string(), "", {}},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    // Scene and bodies serve all rows, so each row sets the folder and both names anew.
    Scene.SetFileFolder(C.SceneFolder);
    PigmentBody->SetImageFileName(C.File);
    NormalBody->SetImageFileName(C.File);
    EXPECT_EQ(ReportOf(PigmentBody->Interface()), C.Report);
    EXPECT_EQ(ReportOf(NormalBody->Interface()), C.Report);
    PScriptSanityCheckReport Report;
    // Asked of the pigment this time, which passes the request on to its body. An entry names the
    // body as the item and the pigment as the attribute that holds it.
    Pigment->Interface().LoadScriptReport(Report, false);
    for (const PScriptSanityCheckReportEntry &Entry : Report) {
      EXPECT_EQ(Entry.Item, PigmentBody);
      EXPECT_EQ(Entry.Attribute, Pigment);
    }
    // Both bodies add to the same report, which is why the pigment's entry is at 0 and the
    // normal's at 1.
    PFileDependencyReport Files;
    PigmentBody->Interface().LoadFileDependencyReport(Files);
    NormalBody->Interface().LoadFileDependencyReport(Files);
    if (C.File.empty()) {
      EXPECT_EQ(Files.Count(), 0);
    } else {
      // A dependency is listed whether or not the file exists, and under the name as set, not the
      // path where it was found. Only an empty name adds none.
      ASSERT_EQ(Files.Count(), 2);
      for (const PFileDependencyReportEntry &Entry : Files) {
        EXPECT_EQ(Entry.FileName, C.File);
        EXPECT_EQ(Entry.FileKind, "image file");
      }
      EXPECT_EQ(Files.Entries()[0].Attribute, Pigment);
      EXPECT_EQ(Files.Entries()[1].Item, NormalBody);
    }
  }
  PModelColor Colour(0.5f);
  // An image has no single colour to offer: the call returns false and leaves the caller's colour
  // at 0.5.
  EXPECT_FALSE(PigmentBody->Interface().GetColor(Colour));
  EXPECT_FLOAT_EQ(Colour.Red(), 0.5f);
  // Leaves the folder before deleting it, or the process would be left with a working folder that
  // no longer exists.
  fs::current_path(Previous);
  fs::remove_all(Folder);
}

} // namespace
} // namespace RVL
