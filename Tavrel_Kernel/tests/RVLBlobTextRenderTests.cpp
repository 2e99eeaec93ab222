// The blob's evaluated mesh and the text's glyph meshes against POV-Ray's own inside() for the
// scripts that the two objects write; texts whose fonts povray alone finds in the scripts.

#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace RVL {
namespace {

using SceneFileTest::CreateModel;

using TestDoubles::HasPovray;

bool MeshInside(PFaces &Mesh, const Vector3D &At) {
  auto *Probe = new PTriangularFace;
  std::unique_ptr<PFace> Owned(Probe);
  Probe->Vertices[0] = At;
  Probe->Vertices[1] = At + Vector3D(1e-3, 0, 0);
  Probe->Vertices[2] = At + Vector3D(0, 1e-3, 0);
  Probe->Centre = At;
  Probe->Normal = Vector3D(0.3, 0.5, 0.8);
  return Mesh.IsFaceInsideMesh(Probe);
}

struct PProbe {
  std::string Object;
  Vector3D Point;
  bool Expected;
};

TEST(Render, BlobAndTextMeshesAgreeWithTheRenderer) {
  if (!HasPovray())
    GTEST_SKIP() << "povray is not installed (Debian package povray): renders skipped";
  std::string Face, FontPath;
  if (!InstalledFonts::FindFontFile("dejavusans.ttf", Face, FontPath))
    GTEST_SKIP() << "DejaVuSans.ttf is not installed (Debian package fonts-dejavu-core)";
  SceneFileTest::InstallFactories();

  std::unique_ptr<PBlob> Blob(CreateModel<PBlob>(idBlob, "Goo"));
  auto *A = CreateModel<PSphericalBlobComponent>(idSphericalBlobComponent, "A");
  auto *B = CreateModel<PCylindricalBlobComponent>(idCylindricalBlobComponent, "B");
  B->Transform().Translation().X()->SetValue(1.2, -1);
  B->Height().SetValue(1.5, -1);
  B->Radius().SetValue(0.8, -1);
  Blob->AddChild(A);
  Blob->AddChild(B);
  Blob->Threshold().SetValue(0.3, -1);
  Blob->SetGridResolution(1.0f);
  std::unique_ptr<PText> Text(CreateModel<PText>(idText, "Words"));
  Text->SetFont("DejaVuSans.ttf");
  Text->SetText("IO");
  ASSERT_EQ(Text->ModelStatus(), PText::msOk);

  const std::filesystem::path Folder =
      std::filesystem::temp_directory_path() / ("tavrel_blob_text_" + std::to_string(::getpid()));
  std::filesystem::create_directories(Folder);
  const std::string Base = (Folder / "inside").string();
  std::vector<PProbe> Probes;
  PProgressReporter Reporter;
  Blob->Evaluate(Reporter, 0);
  PFaces BlobMesh, TextMesh;
  Blob->LoadFaces(BlobMesh, Reporter, 0);
  Text->LoadFaces(TextMesh, Reporter, 0);
  for (PFaces *Mesh : {&BlobMesh, &TextMesh}) {
    Mesh->Initialize(Reporter);
    Mesh->Normalize();
  }
  for (double x = -1.05; x < 2.3; x += 0.1)
    // Off the planes of the cylinder's ends, where the renderer's end caps meet its side.
    for (double y = -1.22; y < 1.3; y += 0.1)
      for (double z : {-0.35, 0.0, 0.25}) {
        // Points where the field is close to the threshold lie on the surface within the grid.
        if (std::fabs(Blob->Eval(float(x), float(y), float(z)) - 0.3f) > 0.08f)
          Probes.push_back({"Goo", Vector3D(x, y, z), MeshInside(BlobMesh, Vector3D(x, y, z))});
      }
  const double Step = 0.015;
  for (double x = 0.01; x < 1.2; x += 0.04)
    for (double y = -0.05; y < 0.8; y += 0.04) {
      const Vector3D p(x, y, 0.125);
      const bool In = MeshInside(TextMesh, p);
      bool Stable = true;
      for (const Vector3D &d : {Vector3D(Step, 0, 0), Vector3D(-Step, 0, 0), Vector3D(0, Step, 0),
                                Vector3D(0, -Step, 0)})
        Stable = Stable && MeshInside(TextMesh, p + d) == In;
      if (Stable)
        Probes.push_back({"Words", p, In});
    }
  {
    std::ofstream Pov(Base + ".pov");
    Pov << "camera { location <0, 0, -5> look_at <0, 0, 0> }\n";
    PPovStream S;
    S.SetCommentOpeningBrace(false);
    S.SetCommentClosingBrace(false);
    S << "#declare Goo =\n";
    Blob->DoExportPov(S);
    S << "#declare Words =\n";
    Text->DoExportPov(S);
    Pov << S.Text();
    for (const PProbe &P : Probes)
      Pov << "#debug concat(\"inside \", str(inside(" << P.Object << ", <" << P.Point[0] << ", "
          << P.Point[1] << ", " << P.Point[2] << ">), 0, 0), \"\\n\")\n";
  }
  // The renderer finds fonts only on its library path: the folder of the installed font.
  const std::string FontFolder = std::filesystem::path(FontPath).parent_path().string();
  const std::string Command = "cd " + Folder.string() + " && timeout 120 povray +I" + Base +
                              ".pov +O" + Base + ".png +FN +W2 +H2 -D -V +L" + FontFolder +
                              " +GDinside.txt > " + Base + ".log 2>&1";
  ASSERT_EQ(Testing::RunPovRay(Command, Base + ".log"), 0) << "see " << Base << ".log";
  std::ifstream Debug(Base + ".txt");
  std::vector<bool> Rendered;
  std::string Word;
  while (Debug >> Word)
    if (Word == "inside" && Debug >> Word)
      Rendered.push_back(Word == "1");
  ASSERT_EQ(Rendered.size(), Probes.size());
  int Inside[2] = {0, 0};
  for (std::size_t i = 0; i < Probes.size(); ++i) {
    EXPECT_EQ(Probes[i].Expected, Rendered[i])
        << Probes[i].Object << " at " << Probes[i].Point[0] << ", " << Probes[i].Point[1] << ", "
        << Probes[i].Point[2];
    Inside[Probes[i].Object == "Words"] += Rendered[i];
  }
  EXPECT_GT(Inside[0], 50);
  EXPECT_GT(Inside[1], 20);
  if (!HasFailure())
    std::filesystem::remove_all(Folder);
}

// HOME for the life of the object, given back after.
class PTextRenderHome {
public:
  explicit PTextRenderHome(const std::string &Home) {
    if (const char *Was = std::getenv("HOME"))
      FWas = Was;
    ::setenv("HOME", Home.c_str(), 1);
  }
  ~PTextRenderHome() { ::setenv("HOME", FWas.c_str(), 1); }

private:
  std::string FWas;
};

// A scene whose texts name a font whose file name has capitals, as the font selector stores it
// and in the lower case of older scenes, renders in povray alone: nothing but the script, no
// library path of the program's, the renderer's settings those of a new account.
TEST(Render, TextFontsAreFoundByPovrayAlone) {
  if (!HasPovray())
    GTEST_SKIP() << "povray is not installed (Debian package povray): renders skipped";
  std::string Face, FontPath;
  if (!InstalledFonts::FindFontFile("DejaVuSans.ttf", Face, FontPath))
    GTEST_SKIP() << "DejaVuSans.ttf is not installed (Debian package fonts-dejavu-core)";
  SceneFileTest::InstallFactories();
  const std::filesystem::path Folder = Testing::FreshRenderFolder("tavrel_text_fonts");
  for (const char *Stored : {"DejaVuSans.ttf", "dejavusans.ttf"}) {
    SCOPED_TRACE(Stored);
    std::unique_ptr<PText> Text(CreateModel<PText>(idText, "Words"));
    Text->SetFont(Stored);
    Text->SetText("IO");
    ASSERT_EQ(Text->ModelStatus(), PText::msOk);
    PPovStream S;
    S.SetCommentOpeningBrace(false);
    S.SetCommentClosingBrace(false);
    {
      // The script is written for the account that renders it.
      const PTextRenderHome Home((Folder / "home").string());
      Text->DoExportPov(S);
    }
    const std::string Script = "camera { location <0.6, 0.35, -2.5> look_at <0.6, 0.35, 0> }\n"
                               "background { rgb 1 }\n" +
                               S.Text();
    const Testing::PPovRayPicture Picture = Testing::RenderScript(Folder, Script, 48, 32);
    ASSERT_EQ(Picture.Status, 0) << Picture.Log;
    // The letters, untextured, stand black on the white background.
    EXPECT_GT(Picture.Count([](const Testing::PPixel &P) { return P.R + P.G + P.B < 60; }), 50);
  }
  if (!HasFailure())
    std::filesystem::remove_all(Folder);
}

} // namespace
} // namespace RVL
