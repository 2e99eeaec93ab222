// The height field and its mesh: image kinds, statuses, sampled heights of small images of each
// pixel format, normals, script, chunk, reports and drawing. The tests install an image loader
// of their own that delivers bitmaps made in memory for files that exist on disk.

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace RVL {
namespace {

using namespace AnimationTest;
namespace fs = std::filesystem;

// Installs a loader that answers every existing file with a bitmap made by Make (or none when
// Make is empty) and counts its calls; files are made in a folder of the test's own.
class HeightFieldTest : public ::testing::Test {
protected:
  // The test's name is part of the folder's name, so tests of one run do not see each other's
  // files.
  void SetUp() override {
    Folder = fs::temp_directory_path() /
             ("RVLHeightFieldTests-" +
              std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(Folder);
    // The hook ignores the file's name and contents. With Make empty it leaves Bitmap as the
    // caller passed it, which the field takes as a failed load (status 4). Reads counts such calls
    // too.
    PBitmapConverter::BitmapConverter().OnGetBitmap = [this](PBitmap *&Bitmap, const std::string &,
                                                             int &BitsPerSample, bool &) {
      ++Reads;
      if (Make)
        Bitmap = Make();
      if (Depth != -1)
        BitsPerSample = Depth;
    };
  }
  // The hook holds a pointer to this fixture, so it has to go before the fixture does; a later
  // image read would otherwise call into a destroyed object.
  void TearDown() override {
    PBitmapConverter::BitmapConverter().OnGetBitmap = nullptr;
    fs::remove_all(Folder);
  }

  // The text written is a placeholder that the hook does not look at; the file only has to exist,
  // since a missing one gives status 3. The temporary stream is closed at the end of its
  // statement, so the file is complete when the path is returned.
  std::string File(const std::string &Name) {
    const std::string Path = (Folder / Name).string();
    std::ofstream(Path) << "image";
    return Path;
  }

  static std::unique_ptr<PHeightField> MakeField() {
    auto Field = std::make_unique<PHeightField>(TestDoubles::ModelInfo());
    Field->SetName("Field");
    return Field;
  }

  fs::path Folder;
  // Called once for each read and expected to return a newly allocated bitmap, which is handed on
  // through the hook's reference.
  std::function<PBitmap *()> Make;
  // The bits per sample the hook reports; -1 leaves the caller's value alone.
  int Depth = -1;
  int Reads = 0;
};

// A w x h 8-bit bitmap whose pixel (x, y) is x + w y.
PBitmap *Indexed(int w, int h) {
  // Values wrap above 255. The largest image whose heights are compared is 11 x 11, with a last
  // pixel of 10 + 11 * 10 = 120, so there each pixel has a value of its own.
  auto *Bitmap = new PBitmap(w, h, 8);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      Bitmap->ScanLine(y)[x] = static_cast<std::uint8_t>(x + w * y);
  return Bitmap;
}

PBitmap *TrueColour(int w, int h, std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue) {
  auto *Bitmap = new PBitmap(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A pixel is three bytes in the order blue, green, red. Rows are reached through ScanLine,
      // so padding at the end of a row does not matter.
      Bitmap->ScanLine(y)[3 * x] = Blue;
      Bitmap->ScanLine(y)[3 * x + 1] = Green;
      Bitmap->ScanLine(y)[3 * x + 2] = Red;
    }
  return Bitmap;
}

std::string HeightFieldScript(const PShape &Shape) {
  PPovStream S;
  Shape.ExportPov(S);
  return S.Text();
}

// A field that was never given a name has status 2 and kind btSys, written as bmp. Setting an
// empty name later is a different state: status 5 and btUnknown. Without a mesh the bounding box
// still spans the unit cube's width and depth, from height 0.
TEST_F(HeightFieldTest, NewFieldWritesSysAndAnEmptyName) {
  auto Field = MakeField();
  EXPECT_EQ(Field->ModelStatus(), 2);
  EXPECT_EQ(Field->BitmapType(), PHeightField::btSys);
  EXPECT_EQ(HeightFieldScript(*Field), "height_field {  // Field\n"
                                       "  bmp \"\"\n"
                                       "  hierarchy\n"
                                       "}  // end Field\n\n");
  PBoundingBox Box;
  Field->GetUntransformedBoundingBox(Box, -1);
  EXPECT_EQ(Box.Min()[1], 0.0);
  EXPECT_EQ(Box.Max()[0], 1.0);
  EXPECT_EQ(Box.Max()[2], 1.0);
}

TEST_F(HeightFieldTest, ScriptItems) {
  Make = [] { return Indexed(2, 2); };
  auto Field = MakeField();
  Field->SetFileName(File("a\"b.png"));
  Field->SetSmooth(true);
  Field->SetHierarchy(false);
  // A level this close to zero is left out of the script: the text expected below has the closing
  // brace directly after smooth.
  Field->WaterLevel().SetValue(0.0005, -1);
  const std::string Text = HeightFieldScript(*Field);
  EXPECT_NE(Text.find("  png \"" + StringLiteral(Field->FileName()) + "\"\n  smooth\n}"),
            std::string::npos)
      << Text;
  // The quote in the file's name must be escaped, or it would end the string in the script early.
  EXPECT_NE(StringLiteral(Field->FileName()).find("a\\\"b.png"), std::string::npos);
  Field->WaterLevel().SetValue(0.5, -1);
  EXPECT_NE(HeightFieldScript(*Field).find("  water_level 0.500\n"), std::string::npos);
  // Levels above 1 are stored as 1.
  Field->WaterLevel().SetValue(3.0, -1);
  EXPECT_EQ(Field->WaterLevel().Value(-1), 1.0);
  // An unknown kind has no keyword, which leaves the two spaces of indentation and the separating
  // space before the quote.
  Field->SetBitmapType(PHeightField::btUnknown);
  EXPECT_NE(HeightFieldScript(*Field).find("{  // Field\n   \""), std::string::npos);
  // The setter checks the range before it stores, so the refused value 10 leaves btUnknown in
  // place. Only the first 70 characters of the message are compared.
  EXPECT_EQ(
      FailureText([&] {
        Field->SetBitmapType(static_cast<PHeightField::Bitmap_Type>(10));
      }).substr(0, 70),
      TestDoubles::CheckPrefix("rhs >= btGif && rhs <= btUnknown", "RVLHeightField").substr(0, 70));
  EXPECT_EQ(Field->BitmapType(), PHeightField::btUnknown);
}

// Every file here exists and the hook has a bitmap for each, so the differing statuses come from
// the extension alone. Case is ignored, as h.PNG shows. A pot file is a known kind without a
// preview (status 1); an unknown or absent extension gives status 5. Only status 0 comes with a
// mesh.
TEST_F(HeightFieldTest, KindsAndStatusesFollowTheExtension) {
  Make = [] { return Indexed(3, 3); };
  const struct {
    const char *Name;
    PHeightField::Bitmap_Type Type;
    int Status;
  } Cases[] = {
      {"h.PNG", PHeightField::btPng, 0},           {"h.tiff", PHeightField::btTiff, 0},
      {"h.tif", PHeightField::btTiff, 0},          {"h.jpg", PHeightField::btJpeg, 0},
      {"h.jpeg", PHeightField::btJpeg, 0},         {"h.bmp", PHeightField::btSys, 0},
      {"h.gif", PHeightField::btGif, 0},           {"h.tga", PHeightField::btTga, 0},
      {"h.ppm", PHeightField::btPpm, 0},           {"h.pgm", PHeightField::btPgm, 0},
      {"h.pot", PHeightField::btPot, 1},           {"h.xyz", PHeightField::btUnknown, 5},
      {"noextension", PHeightField::btUnknown, 5},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    auto Field = MakeField();
    Field->SetFileName(File(Case.Name));
    EXPECT_EQ(Field->BitmapType(), Case.Type);
    EXPECT_EQ(Field->ModelStatus(), Case.Status);
    EXPECT_EQ(Field->Mesh().ValidMesh(), Case.Status == 0);
  }
  auto Field = MakeField();
  Field->SetFileName((Folder / "missing.png").string());
  EXPECT_EQ(Field->ModelStatus(), 3);
  EXPECT_FALSE(Field->Mesh().ValidMesh());
  // From here the hook delivers nothing. The file exists, so the failure is status 4 and not the 3
  // of a missing file. A new name is needed, as an unchanged one is not read again.
  Make = nullptr;
  Field->SetFileName(File("broken.png"));
  EXPECT_EQ(Field->ModelStatus(), 4);
  Field->SetFileName("");
  EXPECT_EQ(Field->ModelStatus(), 5);
  EXPECT_EQ(Field->BitmapType(), PHeightField::btUnknown);
}

TEST_F(HeightFieldTest, ImageIsDecodedOnceUntilTheNameChanges) {
  Make = [] { return Indexed(11, 11); };
  auto Field = MakeField();
  const std::string Name = File("h.png");
  Field->SetFileName(Name);
  Field->SetFileName(Name);
  EXPECT_EQ(Reads, 1);
  // New divisions sample the image already decoded, so Reads stays at 1. The grid has one more
  // vertex than divisions in each direction: 5 give 6 columns, 20 give 21 rows.
  Field->SetXDivisions(5);
  Field->SetZDivisions(20);
  Field->SetXDivisions(5);
  EXPECT_EQ(Reads, 1);
  EXPECT_EQ(Field->Mesh().Columns(), 6);
  EXPECT_EQ(Field->Mesh().Rows(), 21);
  Field->SetFileName(File("other.png"));
  EXPECT_EQ(Reads, 2);
  // Divisions are clamped to 1..256 and not refused.
  const struct { int Set, Stored; } Limits[] = {{0, 1}, {1000, 256}};
  for (const auto &Limit : Limits) {
    Field->SetXDivisions(Limit.Set);
    EXPECT_EQ(Field->XDivisions(), Limit.Stored);
  }
}

// An image too large for the preview, or one without pixels, is kept by name without a mesh.
TEST_F(HeightFieldTest, ImagesBeyondTheBoundGetNoPreview) {
  // 5793 x 5793 is 33,558,849 pixels and is refused; 4096 x 4096 is 16,777,216 and loads. The
  // empty bitmap is delivered by the hook but counts as a failed load as well.
  const struct {
    int Width, Height;
    std::uint8_t Status;
  } Cases[] = {{5793, 5793, PHeightField::msLoadFailed},
               {0, 0, PHeightField::msLoadFailed},
               {4096, 4096, PHeightField::msLoaded}};
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Width);
    // Case may be captured by reference because the hook runs inside SetFileName, within the same
    // iteration.
    Make = [&] { return new PBitmap(Case.Width, Case.Height, 8); };
    auto Field = MakeField();
    const std::string Name = File("big" + std::to_string(Case.Width) + ".png");
    Field->SetFileName(Name);
    EXPECT_EQ(Field->FileName(), Name);
    EXPECT_EQ(Field->ModelStatus(), Case.Status);
  }
}

TEST_F(HeightFieldTest, SamplingRoundsPixelIndexesHalfUp) {
  Make = [] { return Indexed(11, 11); };
  const struct {
    int Divisions;
    std::vector<int> Columns;
  } Cases[] = {
      {10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {5, {0, 2, 4, 6, 8, 10}},
      {20, {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10}},
  };
  const std::string Name = File("h.png");
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Divisions);
    PHeightField::PMesh Mesh;
    ASSERT_EQ(Mesh.Load(Case.Divisions, Case.Divisions, Name), 0);
    ASSERT_EQ(Mesh.Columns(), Case.Divisions + 1);
    for (int j = 0; j < Mesh.Columns(); ++j) {
      // Row 0 is the image's top row, z = 1.
      EXPECT_NEAR(Mesh.Vertices()[j][1], Case.Columns[j] / 255.0, 1e-7);
      EXPECT_NEAR(Mesh.Vertices()[j][0], Case.Columns[j] / 10.0, 1e-12);
      EXPECT_EQ(Mesh.Vertices()[j][2], 1.0);
      // The last row is the image's bottom row (pixel values 110 ..).
      const int Last = (Mesh.Rows() - 1) * Mesh.Columns() + j;
      // The bottom row of the image begins at 11 * 10 = 110, so its last vertex has the height 120
      // / 255.
      EXPECT_NEAR(Mesh.Vertices()[Last][1], (110 + Case.Columns[j]) / 255.0, 1e-7);
      EXPECT_EQ(Mesh.Vertices()[Last][2], 0.0);
    }
  }
}

TEST_F(HeightFieldTest, HeightsOfEachPixelFormat) {
  const std::string Name = File("h.png");
  // With 16-bit grey, red is the high byte and green the low one: 128 and 0 give 128 * 256 / 65536
  // = 0.5. Pure red reported with depth 24 is weighted as a colour to 0.297; read as grey it would
  // be 65280 / 65536, about 0.996.
  const struct {
    const char *Label;
    std::function<PBitmap *()> Make;
    int Depth;
    double Height;
  } Cases[] = {
      {"16-bit grey in red and green", [] { return TrueColour(2, 2, 128, 0, 0); }, -1, 0.5},
      {"16-bit grey, largest", [] { return TrueColour(2, 2, 255, 255, 0); }, 8, 65535.0 / 65536.0},
      {"true colour white", [] { return TrueColour(2, 2, 255, 255, 255); }, 16, 1.0},
      {"true colour red", [] { return TrueColour(2, 2, 255, 0, 0); }, 24, 0.297},
      {"8-bit index 255",
       [] {
         auto *B = new PBitmap(2, 2, 8);
         for (int y = 0; y < 2; ++y)
           B->ScanLine(y)[0] = B->ScanLine(y)[1] = 255;
         return B;
       },
       -1, 1.0},
  };
  for (const auto &Case : Cases) {
    SCOPED_TRACE(Case.Label);
    // Both members must be set before Load, which calls the hook that reads them.
    Make = Case.Make;
    Depth = Case.Depth;
    PHeightField::PMesh Mesh;
    // One division each way gives four vertices. All pixels of an image are alike, so the four
    // heights must be equal.
    ASSERT_EQ(Mesh.Load(1, 1, Name), 0);
    for (int k = 0; k < 4; ++k)
      EXPECT_NEAR(Mesh.Vertices()[k][1], Case.Height, 1e-6);
  }
}

// Dividing a pixel index by width - 1 or height - 1 would be 0 / 0 here, so the coordinate has to
// be set to 0. Vertices then coincide, and the normals must stay finite although some edges have
// no length.
TEST_F(HeightFieldTest, ImageOnePixelWideOrHighUsesCoordinateZero) {
  const std::string Name = File("h.png");
  for (auto Size : {std::pair<int, int>{1, 4}, {4, 1}, {1, 1}}) {
    SCOPED_TRACE(Size.first * 10 + Size.second);
    Make = [Size] { return Indexed(Size.first, Size.second); };
    PHeightField::PMesh Mesh;
    ASSERT_EQ(Mesh.Load(3, 3, Name), 0);
    for (int k = 0; k < 16; ++k) {
      EXPECT_TRUE(std::isfinite(Mesh.Vertices()[k][0]));
      EXPECT_TRUE(std::isfinite(Mesh.Vertices()[k][2]));
      if (Size.first == 1) {
        EXPECT_EQ(Mesh.Vertices()[k][0], 0.0);
      }
      if (Size.second == 1) {
        EXPECT_EQ(Mesh.Vertices()[k][2], 0.0);
      }
      EXPECT_TRUE(std::isfinite(Mesh.Normals()[k][1]));
    }
  }
}

// Normals are not of unit length and point down, to negative y. On a flat image their length
// follows the number of grid cells meeting at the vertex: four inside give 0.7071, two at an edge
// half of that, one at a corner a quarter.
TEST_F(HeightFieldTest, NormalsOfAFlatImage) {
  Make = [] { return TrueColour(5, 5, 0, 0, 0); };
  PHeightField::PMesh Mesh;
  ASSERT_EQ(Mesh.Load(4, 4, File("flat.png")), 0);
  // Four divisions make rows of 5 vertices, so the centre (2, 2) is index 12, the one compared in
  // the copy below.
  auto Normal = [&](int r, int j) { return Mesh.Normals()[r * 5 + j]; };
  const double Half = std::sqrt(0.5);
  EXPECT_NEAR(Normal(2, 2)[1], -Half, 1e-12);
  EXPECT_NEAR(Normal(0, 2)[1], -Half / 2.0, 1e-12);
  EXPECT_NEAR(Normal(4, 4)[1], -Half / 4.0, 1e-12);
  EXPECT_NEAR(Normal(2, 2)[0], 0.0, 1e-12);
  EXPECT_NEAR(Normal(2, 2)[2], 0.0, 1e-12);

  // A copy has arrays of its own, so reloading or destroying one mesh leaves the other's vertices
  // alone. Copying a mesh without a grid gives another without one.
  PHeightField::PMesh Copy(Mesh);
  ASSERT_TRUE(Copy.ValidMesh());
  EXPECT_NE(Copy.Vertices(), Mesh.Vertices());
  EXPECT_EQ(Copy.Normals()[12][1], Mesh.Normals()[12][1]);
  PHeightField::PMesh Empty;
  PHeightField::PMesh EmptyCopy(Empty);
  EXPECT_FALSE(EmptyCopy.ValidMesh());
  EXPECT_EQ(FailureText([&] { Empty.GenerateNormals(); }).substr(0, 50),
            TestDoubles::CheckPrefix("ValidMesh() == true", "RVLHeightField").substr(0, 50));
  // A failed load drops the grid held before; the mesh does not go on showing the old image.
  EXPECT_EQ(Mesh.Load(4, 4, (Folder / "gone.png").string()), 3);
  EXPECT_FALSE(Mesh.ValidMesh());
}

TEST_F(HeightFieldTest, ChunkAndOldFiles) {
  Make = [] { return Indexed(3, 3); };
  auto Field = MakeField();
  Field->SetXDivisions(4);
  Field->SetZDivisions(7);
  Field->SetFileName(File("h.tga"));
  Field->SetSmooth(true);
  Field->WaterLevel().SetValue(0.25, -1);
  // The field's own values lie together in the body: the water level as a chunk, two flags (smooth
  // and hierarchy, both true here), then the x and z divisions as 32-bit integers.
  const std::string Own = SaveChunk(Field->WaterLevel()) + LeBool(true) + LeBool(true) +
                          Le<std::int32_t>(4) + Le<std::int32_t>(7);
  const std::string Body = SaveBody(*Field);
  EXPECT_NE(Body.find(Own), std::string::npos);
  PHeightField Loaded(TestDoubles::ModelInfo());
  // Loading reads the image again through the hook, which is why the file must still exist for
  // status 0. The kind is found from the name, and the 7 saved z divisions give 8 rows.
  LoadChunk(SaveChunk(*Field), Loaded, 10480);
  EXPECT_EQ(SaveBody(Loaded), Body);
  EXPECT_EQ(Loaded.ModelStatus(), 0);
  EXPECT_EQ(Loaded.BitmapType(), PHeightField::btTga);
  EXPECT_EQ(Loaded.Mesh().Rows(), 8);

  // Copies show the same grid without reading again.
  const int Before = Reads;
  std::unique_ptr<PHeightField> Copy(static_cast<PHeightField *>(Field->Clone()));
  EXPECT_EQ(Reads, Before);
  EXPECT_TRUE(Copy->Mesh().ValidMesh());
  EXPECT_EQ(Copy->FileName(), Field->FileName());
}

// A kind the name does not give, as a script names a file without its extension, which the
// renderer completes with the kind's: saved after the name and read back, so the script names
// it again. A kind the name gives is not saved, and those files keep their bytes.
TEST_F(HeightFieldTest, AKindTheNameDoesNotGiveIsSavedAfterIt) {
  auto Field = MakeField();
  Field->SetFileName((Folder / "hills").string());
  ASSERT_EQ(Field->BitmapType(), PHeightField::btUnknown);
  // The body with an unknown kind is the baseline: a kind set by hand must add exactly four bytes
  // at its end and change nothing before them.
  const std::string Plain = SaveBody(*Field);
  Field->SetBitmapType(PHeightField::btPng);
  const std::string Kept = SaveBody(*Field);
  EXPECT_EQ(Kept, Plain + Le<std::int32_t>(PHeightField::btPng));
  PHeightField Loaded(TestDoubles::ModelInfo());
  LoadChunk(SaveChunk(*Field), Loaded, 10480);
  EXPECT_EQ(Loaded.BitmapType(), PHeightField::btPng);
  EXPECT_EQ(SaveBody(Loaded), Kept);
  EXPECT_NE(HeightFieldScript(Loaded).find("  png \"" + Field->FileName() + "\"\n"),
            std::string::npos)
      << HeightFieldScript(Loaded);

  // A kind beyond the enumeration is refused as the file's fault.
  Field->SetBitmapType(PHeightField::btUnknown);
  const std::string Beyond = MakeChunk(idHeightField, [&](PFiler &Filer) {
    Field->Save(Filer);
    Filer << static_cast<int>(PHeightField::btUnknown) + 1;
  });
  PHeightField Refused(TestDoubles::ModelInfo());
  const std::string Refusal = FailureText([&] { LoadChunk(Beyond, Refused, 10480); });
  EXPECT_NE(Refusal.find("height field image kind out of range"), std::string::npos) << Refusal;
}

TEST_F(HeightFieldTest, Reports) {
  // Counts the entries about the field itself, leaving out the missing texture, which is not what
  // is tested here. Fatal and Message are reset first and then hold the last such entry, so they
  // describe the only one when the count is 1.
  auto Count = [](PHeightField &Field, bool &Fatal, std::string &Message) {
    PScriptSanityCheckReport Report;
    Field.Interface().LoadScriptReport(Report, true);
    Fatal = false;
    Message.clear();
    int Own = 0;
    for (const auto &Entry : Report)
      if (Entry.Item == &Field && Entry.Message != "No texture given") {
        ++Own;
        Fatal = Entry.IsError;
        Message = Entry.Message;
      }
    return Own;
  };
  auto Files = [](PHeightField &Field) {
    PFileDependencyReport Report;
    Field.Interface().LoadFileDependencyReport(Report);
    return Report.Entries();
  };
  Make = [] { return Indexed(3, 3); };
  bool Fatal = false;
  std::string Message;
  // The shape's own check of its texture needs a scene.
  SceneFileTest::InstallFactories();
  PSession Session;
  // The pointer is released to the scene, and Field is used only while Session lives.
  PHeightField *Field = SceneFileTest::AddTopLevel(*Session.Scene(), MakeField().release());
  EXPECT_EQ(Count(*Field, Fatal, Message), 1);
  EXPECT_TRUE(Fatal);
  EXPECT_EQ(Message, "no image type file given");
  EXPECT_TRUE(Files(*Field).empty());

  const std::string Missing = (Folder / "missing.png").string();
  // A missing image is a warning, while having no name at all is an error. The missing file is
  // still listed as a dependency, under the name as it was set.
  Field->SetFileName(Missing);
  EXPECT_EQ(Count(*Field, Fatal, Message), 1);
  EXPECT_FALSE(Fatal);
  EXPECT_EQ(Message, "could not locate image file");
  ASSERT_EQ(Files(*Field).size(), 1u);
  EXPECT_EQ(Files(*Field)[0].FileName, Missing);
  EXPECT_EQ(Files(*Field)[0].FileKind, "image file");

  Field->SetFileName(File("h.png"));
  EXPECT_EQ(Count(*Field, Fatal, Message), 0);
}

TEST_F(HeightFieldTest, DrawsTheMeshAndTheWaterQuad) {
  Make = [] { return Indexed(4, 4); };
  Testing::POffscreenContext Context;
  auto Field = MakeField();
  auto Triangles = [&] {
    PRenderInfo Info;
    // Feedback returns primitives after clipping. Scaling by a half keeps the unit-sized field
    // well inside the default view volume, so that no triangle is cut or lost from the count.
    const auto Primitives = Testing::POffscreenContext::Feedback([&] {
      glPushMatrix();
      glScalef(0.5f, 0.5f, 0.5f);
      int Name = 0;
      Field->Draw(Info, nullptr, Name);
      glPopMatrix();
    });
    int Count = 0;
    for (const auto &P : Primitives)
      Count += P.Token == GL_POLYGON_TOKEN;
    return Count;
  };
  // Without an image only the water quad is drawn, which counts as two triangles. With 2 x 3
  // divisions the mesh adds two for each of its 6 cells, 14 in all.
  EXPECT_EQ(Triangles(), 2);
  Field->SetXDivisions(2);
  Field->SetZDivisions(3);
  Field->SetFileName(File("h.png"));
  EXPECT_EQ(Triangles(), 2 + 2 * 2 * 3);
  EXPECT_EQ(Testing::POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
} // namespace RVL
