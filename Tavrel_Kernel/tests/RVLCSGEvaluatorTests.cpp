/*
 * Checks how PCSGEvaluator sorts, saves, loads, copies, bounds and draws its two face lists. A
 * saved record holds the triangles and then the quadrangles, each list as a total count followed
 * by runs of faces that share a model, and each run as its length, the model's name and the faces.
 * The Put functions build such records byte by byte without PFiler, so that saving and loading are
 * each compared with an independent encoding. Faces point to models that live in the test itself,
 * so the models are declared before the evaluators that hold the faces.
 */
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLCSGEvaluator.h"

#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/CSGEvaluator/RVLQuadrangularFace.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace RVL {
namespace {

using Bytes = std::vector<unsigned char>;
using TestDoubles::TestModel;

// The record's encodings, written out by hand.
void PutWord(Bytes &b, std::uint32_t v) {
  // The lowest byte goes first: 0x30210000 is stored as 00 00 21 30.
  for (int i = 0; i < 4; ++i)
    b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
// Copies the three doubles as they lie in memory, 24 bytes for a vector.
void PutVector(Bytes &b, const Vector3D &v) {
  for (int i = 0; i < 3; ++i) {
    unsigned char Raw[8];
    std::memcpy(Raw, &v[i], 8);
    b.insert(b.end(), Raw, Raw + 8);
  }
}
// A flag takes two bytes, of which the second is zero.
void PutBool(Bytes &b, bool v) {
  b.push_back(v ? 1 : 0);
  b.push_back(0);
}
// The length counts the characters only, not the zero that pads an odd string to an even size.
// "Box" takes 4 + 3 + 1 = 8 bytes and "Sphere" 4 + 6 = 10.
void PutString(Bytes &b, const std::string &s) {
  PutWord(b, static_cast<std::uint32_t>(s.size()));
  b.insert(b.end(), s.begin(), s.end());
  if (s.size() % 2 != 0)
    b.push_back(0);
}

// Makes a face that the caller must release or hand to an evaluator's list. The offset k moves it
// along x so that faces can be told apart, and one cleared edge flag shows whether flags keep
// their places. Normal is a plain test value and is not perpendicular to the corners.
PTriangularFace *Triangle(PModel *Model, double k) {
  auto *F = new PTriangularFace;
  F->Vertices[0] = Vector3D(k, 0, 0);
  F->Vertices[1] = Vector3D(k + 1, 0.5, -1);
  F->Vertices[2] = Vector3D(k, 2, 0.25);
  for (int i = 0; i < 3; ++i)
    F->VertexNormals[i] = Vector3D(0, i, 1);
  F->EdgeFlags[1] = false;
  F->Normal = Vector3D(0, 0, 1);
  F->Centre = Vector3D(k + 1.0 / 3, 2.5 / 3, -0.75 / 3);
  F->Model = Model;
  return F;
}

// The corners run round a unit square at z = -k: (k, 0), (k + 1, 0), (k + 1, 1), (k, 1). Centre is
// the mean of the first three corners, not of all four: x is (k + k + 1 + k + 1) / 3 = k + 2/3.
PQuadrangularFace *Quadrangle(PModel *Model, double k) {
  auto *F = new PQuadrangularFace;
  for (int i = 0; i < 4; ++i) {
    F->Vertices[i] = Vector3D(k + (i == 1 || i == 2), i >= 2, -k);
    F->VertexNormals[i] = Vector3D(i, 0, 1);
  }
  F->EdgeFlags[3] = false;
  F->Normal = Vector3D(0, 0, 1);
  F->Centre = Vector3D(k + 2.0 / 3, 1.0 / 3, -k);
  F->Model = Model;
  return F;
}

// Writes 3 * 24 + 3 * 24 + 3 * 2 + 24 + 24 = 198 bytes. The model is not among them, because the
// header of the run names it.
void PutTriangle(Bytes &b, const PTriangularFace &F) {
  for (const Vector3D &V : F.Vertices)
    PutVector(b, V);
  for (const Vector3D &N : F.VertexNormals)
    PutVector(b, N);
  for (bool E : F.EdgeFlags)
    PutBool(b, E);
  PutVector(b, F.Normal);
  PutVector(b, F.Centre);
}

// Has the same layout with four corners: 96 + 96 + 8 + 48 = 248 bytes.
void PutQuadrangle(Bytes &b, const PQuadrangularFace &F) {
  for (const Vector3D &V : F.Vertices)
    PutVector(b, V);
  for (const Vector3D &N : F.VertexNormals)
    PutVector(b, N);
  for (bool E : F.EdgeFlags)
    PutBool(b, E);
  PutVector(b, F.Normal);
  PutVector(b, F.Centre);
}

Bytes Saved(const PCSGEvaluator &Evaluator) {
  std::ostringstream Out(std::ios::binary);
  {
    PFiler Filer;
    Filer.SetOutputStream(&Out);
    Evaluator.SaveFaces(Filer);
    // The stream is detached and the filer destroyed before the text is read, so nothing the filer
    // writes can come after the copy.
    Filer.SetOutputStream(nullptr);
  }
  const std::string Text = Out.str();
  return Bytes(Text.begin(), Text.end());
}

// Reads a record with the given models known to the reader (and "Gone" a missing plug-in's).
void CSGEvaluatorLoad(PCSGEvaluator &Evaluator, const Bytes &Record, std::vector<PModel *> Models) {
  std::istringstream In(std::string(Record.begin(), Record.end()), std::ios::binary);
  PFiler Filer;
  Filer.SetInputStream(&In);
  // The record identifies models by name only, so they have to be known to the filer before
  // LoadFaces can turn the names back into pointers.
  for (PModel *M : Models)
    Filer.PushModel(M);
  Filer.PushMissingShapePluginItem("Gone");
  Evaluator.LoadFaces(Filer);
}

TEST(CSGEvaluatorTest, RecordHoldsOneRunPerModelAndListByteForByte) {
  TestModel Sphere("Sphere"), Box("Box");
  PCSGEvaluator Evaluator;
  // Interleaved before the sort: one run per model after it.
  Evaluator.TriangularFaces = {Triangle(&Sphere, 0), Triangle(&Box, 1), Triangle(&Sphere, 2)};
  Evaluator.QuadrangularFaces = {Quadrangle(&Box, 3)};
  // Without the sort the triangles would change model twice, Sphere, Box, Sphere, and one run per
  // model would not be possible.
  Evaluator.Sort();
  const PModel *FirstModel = Evaluator.TriangularFaces.front()->Model;

  Bytes Expected;
  PutWord(Expected, 3);
  auto It = Evaluator.TriangularFaces.begin();
  // Which model comes first is not assumed. The expected bytes follow the order of the sorted
  // list, and only the run lengths, 2 for Sphere and 1 for Box, are fixed.
  for (int Run = 0; Run < 2; ++Run) {
    const PModel *Model = (*It)->Model;
    const std::uint32_t n = Model == &Sphere ? 2 : 1;
    PutWord(Expected, n);
    PutString(Expected, Model->Name());
    for (std::uint32_t i = 0; i < n; ++i, ++It) {
      EXPECT_EQ((*It)->Model, Model);
      PutTriangle(Expected, **It);
    }
  }
  PutWord(Expected, 1);
  PutWord(Expected, 1);
  PutString(Expected, "Box");
  PutQuadrangle(Expected, *Evaluator.QuadrangularFaces.front());
  EXPECT_EQ(Saved(Evaluator), Expected);
  // Record sizes: 4 + (4 + 4 + 6 + 2 * 198) + (4 + 4 + 4 + 198) + 4 + (4 + 4 + 4 + 248).
  EXPECT_EQ(Expected.size(), 4u + 410 + 210 + 4 + 260);

  PCSGEvaluator Loaded;
  CSGEvaluatorLoad(Loaded, Expected, {&Sphere, &Box});
  ASSERT_EQ(Loaded.TriangularFaces.size(), 3u);
  ASSERT_EQ(Loaded.QuadrangularFaces.size(), 1u);
  EXPECT_EQ(Loaded.TriangularFaces.front()->Model, FirstModel);
  // Saving the loaded faces again must give the same bytes, which covers every stored field as
  // well as the order of the faces.
  EXPECT_EQ(Saved(Loaded), Expected);
  const PTriangularFace &F = *Loaded.TriangularFaces.back();
  EXPECT_FALSE(F.EdgeFlags[1]);
  EXPECT_TRUE(F.EdgeFlags[2]);
  // These two flags are not part of the record, so a loaded face has to start with both clear.
  EXPECT_FALSE(F.Taken);
  EXPECT_FALSE(F.MarkedForRemoval);
}

TEST(CSGEvaluatorTest, TrianglesOnlyAndMissingModels) {
  TestModel Sphere("Sphere"), Box("Box");
  PCSGEvaluator Evaluator;
  Evaluator.TriangularFaces = {Triangle(&Box, 0)};
  Bytes Record = Saved(Evaluator);
  Bytes Expected;
  PutWord(Expected, 1);
  PutWord(Expected, 1);
  PutString(Expected, "Box");
  PutTriangle(Expected, *Evaluator.TriangularFaces.front());
  // An empty list still writes its count, so the reader finds a zero where the quadrangles would
  // begin.
  PutWord(Expected, 0);
  EXPECT_EQ(Record, Expected);

  // A run of a shape whose plug-in is missing is read and dropped; the count still closes.
  Bytes WithGone;
  PutWord(WithGone, 3);
  PutWord(WithGone, 2);
  PutString(WithGone, "Gone");
  PutTriangle(WithGone, *Evaluator.TriangularFaces.front());
  PutTriangle(WithGone, *Evaluator.TriangularFaces.front());
  PutWord(WithGone, 1);
  PutString(WithGone, "Box");
  PutTriangle(WithGone, *Evaluator.TriangularFaces.front());
  PutWord(WithGone, 1);
  PutWord(WithGone, 1);
  PutString(WithGone, "Box");
  // The quadrangle is only read here, so a temporary owner deletes it at the end of the statement.
  PutQuadrangle(WithGone, *std::unique_ptr<PQuadrangularFace>(Quadrangle(&Box, 1)));
  PCSGEvaluator Loaded;
  CSGEvaluatorLoad(Loaded, WithGone, {&Box});
  EXPECT_EQ(Loaded.TriangularFaces.size(), 1u);
  EXPECT_EQ(Loaded.QuadrangularFaces.size(), 1u);
  // Loading into a filled evaluator fails its check.
  EXPECT_THROW(CSGEvaluatorLoad(Loaded, WithGone, {&Box}), EAssertionFailed);
}

TEST(CSGEvaluatorTest, DamagedRecordsThrow) {
  TestModel Sphere("Sphere"), Box("Box");
  const std::unique_ptr<PTriangularFace> F(Triangle(&Box, 0));
  // A run longer than the count has left: the count would fall below zero.
  Bytes TooLong;
  PutWord(TooLong, 1);
  PutWord(TooLong, 2);
  PutString(TooLong, "Box");
  PutTriangle(TooLong, *F);
  PutTriangle(TooLong, *F);
  PutWord(TooLong, 0);
  // A count the file cannot hold.
  Bytes Truncated;
  // The count and the run length agree, and there is no enclosing chunk to measure them against,
  // so the failure has to come from the input ending after the single triangle.
  PutWord(Truncated, 0x40000000);
  PutWord(Truncated, 0x40000000);
  PutString(Truncated, "Box");
  PutTriangle(Truncated, *F);
  const std::pair<const Bytes *, const char *> Cases[] = {{&TooLong, "longer than its count"},
                                                          {&Truncated, "unexpected end of file"}};
  for (const auto &c : Cases) {
    SCOPED_TRACE(c.second);
    // Each case needs a fresh evaluator, since loading requires empty lists and a failed load may
    // already have added faces.
    PCSGEvaluator Loaded;
    try {
      CSGEvaluatorLoad(Loaded, *c.first, {&Box});
      ADD_FAILURE() << "no exception";
    } catch (const PFilerException &e) {
      EXPECT_NE(std::string(e.what()).find(c.second), std::string::npos) << e.what();
    }
  }
  Bytes Empty;
  PutWord(Empty, 1);
  // A run of no faces would leave the count at 1 without any progress. It is refused by an
  // assertion, not by a filer exception, hence the different type caught below.
  PutWord(Empty, 0);
  PCSGEvaluator Loaded;
  try {
    CSGEvaluatorLoad(Loaded, Empty, {&Box});
    ADD_FAILURE() << "no check";
  } catch (const EAssertionFailed &e) {
    EXPECT_NE(std::string(e.what()).find("'n > 0'"), std::string::npos) << e.what();
  }
}

TEST(CSGEvaluatorTest, RunLongerThanItsChunkThrowsBeforeReading) {
  TestModel Sphere("Sphere"), Box("Box");
  const std::unique_ptr<PTriangularFace> F(Triangle(&Box, 0));
  Bytes Record;
  PutWord(Record, 1000);
  PutWord(Record, 1000);
  PutString(Record, "Box");
  PutTriangle(Record, *F);
  PutWord(Record, 0);
  // The record inside a chunk of the CSG's class, as the scene file holds it.
  Bytes Chunk;
  PutWord(Chunk, 0x30210000);
  // The length covers the record and the closing word but not the two words in front: 4 + 4 + 8 +
  // 198 + 4 = 218 bytes of record, plus 4, is 222. A run of 1000 triangles would need 198000.
  PutWord(Chunk, static_cast<std::uint32_t>(Record.size() + 4));
  Chunk.insert(Chunk.end(), Record.begin(), Record.end());
  PutWord(Chunk, 0xFFFFFFFF);
  std::istringstream In(std::string(Chunk.begin(), Chunk.end()), std::ios::binary);
  PFiler Filer;
  Filer.SetInputStream(&In);
  Filer.PushModel(&Box);
  PCSGEvaluator Loaded;
  // Lets the filer open the chunk as it does for any persistent object and then passes control to
  // LoadFaces. Identifier returns the word that starts the chunk, and Target must be set before
  // reading.
  struct PHolder : PPersistent {
    PCSGEvaluator *Target = nullptr;
    std::uint32_t Identifier() const override { return 0x30210000; }
    void Save(PFiler &) const override {}
    void Load(PFiler &AFiler) override { Target->LoadFaces(AFiler); }
  } Holder;
  Holder.Target = &Loaded;
  try {
    Filer >> Holder;
    ADD_FAILURE() << "no exception";
  } catch (const PFilerException &e) {
    EXPECT_NE(std::string(e.what()).find("larger than its chunk"), std::string::npos) << e.what();
  }
  // The empty list shows that the run was refused before its first face was stored, although one
  // complete triangle was there to read.
  EXPECT_TRUE(Loaded.TriangularFaces.empty());
}

TEST(CSGEvaluatorTest, CopyClearAndBoundingBox) {
  TestModel Sphere("Sphere"), Box("Box");
  PCSGEvaluator Evaluator;
  PBoundingBox Box_;
  Evaluator.GetBoundingBox(Box_, 0);
  EXPECT_FALSE(Box_.Initialized());
  Evaluator.TriangularFaces = {Triangle(&Sphere, 0)};
  Evaluator.QuadrangularFaces = {Quadrangle(&Box, 3)};
  Evaluator.Complemented = true;
  Evaluator.OpenMesh = true;
  Evaluator.GetBoundingBox(Box_, 17);
  EXPECT_TRUE(Box_.Initialized());
  // Both lists contribute: the triangle spans x 0..1, y 0..2 and z -1..0.25, and the quadrangle
  // adds x up to 4 and z = -3.
  EXPECT_EQ(Box_.Min(), Vector3D(0, 0, -3));
  EXPECT_EQ(Box_.Max(), Vector3D(4, 2, 0.25));
  {
    // Copying duplicates the faces but shares their models. The inner scope destroys the copy
    // before the original's face is read again below, so a copy that shared faces would show up
    // there.
    PCSGEvaluator Copy(Evaluator);
    EXPECT_NE(Copy.TriangularFaces.front(), Evaluator.TriangularFaces.front());
    EXPECT_EQ(Copy.TriangularFaces.front()->Model, &Sphere);
    EXPECT_TRUE(Copy.Complemented);
    EXPECT_TRUE(Copy.OpenMesh);
    // Clearing removes the faces and leaves the two mesh flags as they were.
    Copy.Clear();
    EXPECT_TRUE(Copy.TriangularFaces.empty());
    EXPECT_TRUE(Copy.Complemented);
  }
  EXPECT_EQ(Evaluator.TriangularFaces.front()->Vertices[1], Vector3D(1, 0.5, -1));
  // Faces without a model cannot be sorted or saved.
  Evaluator.TriangularFaces.push_back(Triangle(nullptr, 5));
  EXPECT_THROW(Evaluator.Sort(), EAssertionFailed);
  EXPECT_THROW(Saved(Evaluator), EAssertionFailed);
  EXPECT_THROW(FaceModelSortCompare(nullptr, Evaluator.TriangularFaces.front()), EAssertionFailed);
}

} // namespace
} // namespace RVL

namespace RVL {
namespace {

using Testing::POffscreenContext;

TEST(CSGEvaluatorTest, DrawsEachListInTheColourOfEachModel) {
  // The coloured models need a parent, because drawing in model colours asserts that there is one.
  TestModel Group("Group");
  TestModel Red("Red", &Group), Blue("Blue", &Group);
  for (int i = 0; i < 3; ++i) {
    Red.ModelColor().SetComponent(i, i == 0 ? 1.0f : 0.0f);
    Blue.ModelColor().SetComponent(i, i == 2 ? 1.0f : 0.0f);
  }
  PCSGEvaluator Evaluator;
  // Reuses Triangle for the normals and flags, then replaces the corners with a small triangle in
  // the plane z = 0.
  const auto Small = [](PModel *Model, double x, double y) {
    PTriangularFace *F = Triangle(Model, 0);
    F->Vertices[0] = Vector3D(x, y, 0);
    F->Vertices[1] = Vector3D(x + 0.2, y, 0);
    F->Vertices[2] = Vector3D(x, y + 0.2, 0);
    return F;
  };
  Evaluator.TriangularFaces = {Small(&Red, -0.5, -0.5), Small(&Blue, 0.1, 0.1)};
  PQuadrangularFace *Q = Quadrangle(&Blue, 0);
  for (Vector3D &V : Q->Vertices)
    V = V * 0.2;
  Evaluator.QuadrangularFaces = {Q};
  Evaluator.Sort();

  POffscreenContext Context;
  PRenderInfo Info;
  Info.Lighting = true;
  Info.Smooth = true;
  Info.SetDrawInModelColor(true);
  const auto Primitives = POffscreenContext::Feedback([&] { Evaluator.Draw(Info); });
  // Two triangles, then the quadrangle (which Mesa may feed back as two triangles).
  ASSERT_GE(Primitives.size(), 3u);
  EXPECT_EQ(Primitives[0].Vertices.size(), 3u);
  EXPECT_EQ(Primitives[1].Vertices.size(), 3u);
  EXPECT_EQ(POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
  // The colour last issued is that of the quadrangles' model.
  EXPECT_EQ(POffscreenContext::CurrentColor()[0], 0.0f);
  EXPECT_EQ(POffscreenContext::CurrentColor()[2], 1.0f);

  // A face whose model has no parent cannot be coloured; without model colours it is drawn.
  TestModel Orphan("Orphan");
  PCSGEvaluator Lonely;
  Lonely.TriangularFaces = {Small(&Orphan, 0, 0)};
  EXPECT_THROW(Lonely.Draw(Info), EAssertionFailed);
  Info.SetDrawInModelColor(false);
  // The same face is drawn once model colours are off, so the parent matters only for choosing the
  // colour.
  EXPECT_EQ(POffscreenContext::Feedback([&] { Lonely.Draw(Info); }).size(), 1u);

  // An exception between glBegin and glEnd would leave the context rejecting most calls, so errors
  // are checked again after the failed draw.
  EXPECT_EQ(POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
} // namespace RVL
