/*
 * Tests the scene-wide set of fourteen attribute collections: flat numbering and name lookup
 * across them, the editing interface, the summary text, the stored order and the export order. The
 * tests reach the set through a TestScene, fill it with raw pointers they do not delete
 * themselves, and compare the outcome as indexes, script text or raw bytes. Expected bytes are
 * built by hand from 32-bit words, while real ones come from running PFiler over in-memory
 * streams. The order test fills its target before loading, because it uses the chunk to rearrange
 * elements that are already there.
 */
#include "Tavrel_Kernel/Tavrel_Scene/RVLAttributesCollection.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLOpticalTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLTestFactories.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <list>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace RVL {
namespace {

using TestDoubles::FailedCheckText;
using TestDoubles::TestOpticalAttribute;
using TestDoubles::TestScene;

// The marker returned when F throws nothing contains none of the texts the tests search for, so a
// missing exception makes the expectation fail. Anything not derived from std::exception passes
// through to the test framework.
std::string AttributesCollectionThrownText(const std::function<void()> &F) {
  try {
    F();
  } catch (const std::exception &e) {
    return e.what();
  }
  return "<nothing thrown>";
}

bool AttributesCollectionMentions(const std::string &Text, const std::string &Part) {
  return Text.find(Part) != std::string::npos;
}

// Copies the four bytes in the machine's own byte order. The length is passed explicitly because a
// value such as 8 contains zero bytes, which would otherwise end the string early.
std::string Word(std::uint32_t Value) { return std::string(reinterpret_cast<char *>(&Value), 4); }

std::string Saved(const PPersistent &Item) {
  std::ostringstream Out(std::ios::binary);
  PFiler Filer;
  Filer.SetOutputStream(&Out);
  Filer << Item;
  Filer.SetOutputStream(nullptr);
  return Out.str();
}

// Detaches the stream on both paths, so the filer holds no pointer to it when an exception travels
// on to the caller that checks its text. The file version is set before the first read.
void Loaded(PPersistent &Item, const std::string &Bytes) {
  std::istringstream In(Bytes, std::ios::binary);
  PFiler Filer;
  Filer.SetFileVersion(10200);
  Filer.SetInputStream(&In);
  try {
    Filer >> Item;
  } catch (...) {
    Filer.SetInputStream(nullptr);
    throw;
  }
  Filer.SetInputStream(nullptr);
}

// The chunk of one collection that holds no element.
std::string EmptyCollectionChunk(std::uint32_t Id) {
  // The length 8 counts the element count and the end marker but not the eight bytes of id and
  // length before them, so the whole chunk takes 16 bytes.
  return Word(Id) + Word(8) + Word(0) + Word(0xFFFFFFFF);
}

TEST(AttributesCollectionTest, EmptyScene) {
  TestScene Scene;
  const PAttributesCollection &A = Scene.Attributes;
  EXPECT_EQ(A.Count(), 0);
  EXPECT_TRUE(AttributesCollectionMentions(AttributesCollectionThrownText([&] { A[0]; }),
                                           "index out of bounds"));
  EXPECT_EQ(A["Gold"], nullptr);
  EXPECT_EQ(A.DescendantCount(), 0);
  PPovStream S;
  A.AttributesInfo(S);
  EXPECT_EQ(S.Text(), "");

  // The ids stand in stored order, which is not the order of the flat index. The byte comparison
  // below fails if two collections trade places in the file.
  std::string Body;
  for (std::uint32_t Id :
       {0x70560000u, 0x70570000u, 0x70620000u, 0x70630000u, 0x70640000u, 0x70590000u, 0x00000000u,
        0x70580000u, 0x70600000u, 0x70610000u, 0x70520000u, 0x70540000u, 0x70530000u, 0x70550000u})
    Body += EmptyCollectionChunk(Id);
  // The outer length includes the closing marker but not its own header: 14 * 16 + 4 = 228, which
  // gives 236 bytes in the file.
  const std::string Expected = Word(0x70670000) +
                               Word(static_cast<std::uint32_t>(Body.size()) + 4) + Body +
                               Word(0xFFFFFFFF);
  EXPECT_EQ(Saved(A), Expected);
  EXPECT_EQ(Expected.size(), 8u + 14 * 16 + 4);
}

TEST(AttributesCollectionTest, FlatNumberingAndLookup) {
  TestScene Scene;
  PAttributesCollection &A = Scene.Attributes;
  auto *ColorMap = TestSupport::CreateOptical<PColorMap>(idColorMap, "A");
  auto *TextureMap = TestSupport::CreateOptical<PTextureMap>(idTextureMap, "B");
  A.ColorMaps.Add(ColorMap);
  A.TextureMaps.Add(TextureMap);
  EXPECT_EQ(A[0], ColorMap);
  EXPECT_EQ(A[1], TextureMap);
  // Flat indexes follow the order of the collections, not the order of insertion. The density is
  // added last but takes index 1 and pushes the texture map from 1 to 2, so an index kept across
  // an Add can point to another element.
  auto *Density = new TestDoubles::SlotElement<PDensity>("D");
  A.Densities.Add(Density);
  EXPECT_EQ(A[1], Density);
  EXPECT_EQ(A[2], TextureMap);
  EXPECT_TRUE(AttributesCollectionMentions(AttributesCollectionThrownText([&] { A[3]; }),
                                           "index out of bounds"));
  EXPECT_TRUE(AttributesCollectionMentions(AttributesCollectionThrownText([&] { A[-1]; }),
                                           "RVLAttributesCollection"));
  EXPECT_EQ(A.Count(), 3);
  EXPECT_EQ(A["D"], Density);
  // Name lookup is case sensitive, and an unknown name gives null where a bad index throws.
  EXPECT_EQ(A["d"], nullptr);

  // Count stays with the three elements themselves, while the descendant count also takes in what
  // hangs below them: 3 + 1 = 4.
  auto *Body = new TestDoubles::TestModifier;
  Density->SetChild(Body);
  EXPECT_EQ(A.DescendantCount(), 4);

  // Membership is decided by the identity of the collection object. The same kind of collection in
  // another scene does not qualify, nor does an element held by one of the collections.
  EXPECT_TRUE(A.IsCollection(&A.Pigments));
  EXPECT_FALSE(A.IsCollection(&A));
  EXPECT_FALSE(A.IsCollection(Density));
  TestScene Other;
  EXPECT_FALSE(A.IsCollection(&Other.Attributes.Pigments));
}

TEST(AttributesCollectionTest, Interface) {
  TestScene Scene;
  PAttributesCollection &A = Scene.Attributes;
  PAttributesCollection::PInterface &I = A.Interface();
  // This order also drives the flat index. It differs from the stored order: pigments directly
  // follow finishes in the file, but here finishes are child 3 and pigments child 9.
  const std::vector<POptical *> Flat{&A.ColorMaps,  &A.Densities,  &A.DensityMaps, &A.Finishes,
                                     &A.Interiors,  &A.Materials,  &A.Medias,      &A.Normals,
                                     &A.NormalMaps, &A.Pigments,   &A.PigmentMaps, &A.SlopeMaps,
                                     &A.Textures,   &A.TextureMaps};
  ASSERT_EQ(I.ChildCount(), 14);
  for (int i = 0; i < 14; ++i)
    EXPECT_EQ(I.Children(i), Flat[i]) << i;
  EXPECT_TRUE(AttributesCollectionMentions(AttributesCollectionThrownText([&] { I.Children(14); }),
                                           "index out of bounds"));
  EXPECT_TRUE(AttributesCollectionMentions(AttributesCollectionThrownText([&] { I.Children(-1); }),
                                           "index out of bounds"));
  EXPECT_EQ(I.Parent(), &A);
  EXPECT_EQ(I.Owner(), &A);
  EXPECT_EQ(I.Caption(), "Attributes");
  // The set is a fixed part of its scene, so it can be neither deleted, cloned nor moved. Asking
  // whether it can be inserted gives a plain refusal, whereas trying to clone, insert or detach it
  // raises an error.
  EXPECT_FALSE(I.CanDelete());
  EXPECT_FALSE(I.CanClone());
  EXPECT_TRUE(AttributesCollectionMentions(AttributesCollectionThrownText([&] { I.Clone(); }),
                                           "attempt to clone an attribute collection"));
  EXPECT_TRUE(AttributesCollectionMentions(
      AttributesCollectionThrownText([&] { I.InsertTo(0, A.Pigments.Interface()); }),
      "attempt reparent attributes collection"));
  EXPECT_EQ(I.CanInsertTo(0, A.Pigments.Interface()).Result, irNotAccepted);
  EXPECT_TRUE(
      AttributesCollectionMentions(FailedCheckText([&] { I.DetachFromParent(); }), "'false'"));
  EXPECT_EQ(A.Identifier(), 0x70670000u);
  EXPECT_EQ(A.GetOpticalAttribute(), nullptr);

  // A copy of the scene's collections is empty, with the same captions.
  TestScene Copied;
  // The source gets a pigment first, so that a count of zero in the copy shows that elements are
  // left behind. The copy belongs to the scene passed to it, not to the source's scene.
  A.Pigments.Add(TestSupport::CreateOptical<PPigment>(idPigment, "Gold"));
  PAttributesCollection Copy(Copied, A);
  EXPECT_EQ(Copy.Count(), 0);
  EXPECT_EQ(Copy.Pigments.Interface().Caption(), "Pigments");
  EXPECT_EQ(Copy.Scene(), &Copied);
}

TEST(AttributesCollectionTest, AttributesInfo) {
  TestScene Scene;
  PAttributesCollection &A = Scene.Attributes;
  // Kinds without elements get no line, and the noun follows the number: one finish, but three
  // normals.
  A.Finishes.Add(TestSupport::CreateOptical<PFinish>(idFinish, "F"));
  for (const char *Name : {"N1", "N2", "N3"})
    A.Normals.Add(TestSupport::CreateOptical<PNormal>(idNormal, Name));
  PPovStream S;
  A.AttributesInfo(S);
  EXPECT_EQ(S.Text(), "// 1 finish\n// 3 normals\n");

  PPovStream Two;
  A.Finishes.Clear();
  A.Normals.Clear();
  A.Pigments.Add(TestSupport::CreateOptical<PPigment>(idPigment, "P1"));
  A.Pigments.Add(TestSupport::CreateOptical<PPigment>(idPigment, "P2"));
  // The indentation goes between the comment sign and the text, two extra spaces for one level, so
  // each line still starts with the comment sign.
  Two.IndentLevel = 1;
  A.AttributesInfo(Two);
  EXPECT_EQ(Two.Text(), "//   2 pigments\n");
}

TEST(AttributesCollectionTest, SavedAndLoadedOrder) {
  TestScene Source, Target;
  // The names are added against alphabetical order, so a load that sorted them or kept the
  // target's order would show up. The textures mix two classes in one collection to show that the
  // order spans both.
  for (const char *Name : {"B", "A"})
    Source.Attributes.Pigments.Add(TestSupport::CreateOptical<PPigment>(idPigment, Name));
  Source.Attributes.Textures.Add(
      TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "T2"));
  Source.Attributes.Textures.Add(
      TestSupport::CreateOptical<PPatternedTexture>(idPatternedTexture, "T1"));
  const std::string Chunk = Saved(Source.Attributes);

  // The scene adds the elements in the order of their own chunks before the order is read.
  for (const char *Name : {"A", "B"})
    Target.Attributes.Pigments.Add(TestSupport::CreateOptical<PPigment>(idPigment, Name));
  Target.Attributes.Textures.Add(
      TestSupport::CreateOptical<PPatternedTexture>(idPatternedTexture, "T1"));
  Target.Attributes.Textures.Add(
      TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "T2"));
  Loaded(Target.Attributes, Chunk);
  EXPECT_EQ(Target.Attributes.Pigments[0]->Name(), "B");
  EXPECT_EQ(Target.Attributes.Pigments[1]->Name(), "A");
  EXPECT_EQ(Target.Attributes.Textures[0]->Name(), "T2");

  // The finishes chunk where the pigments chunk belongs is refused.
  TestScene Empty;
  std::string Swapped = Saved(Empty.Attributes);
  const std::string Finishes = EmptyCollectionChunk(0x70570000);
  const std::string Pigments = EmptyCollectionChunk(0x70620000);
  // Both replacements are 16 bytes long, so the lengths still fit and only the ids are out of
  // place. The second chunk starts at 8 + 16 = 24 and the third at 8 + 32 = 40.
  Swapped.replace(8 + 16, 16, Pigments);
  Swapped.replace(8 + 32, 16, Finishes);
  EXPECT_TRUE(AttributesCollectionMentions(
      AttributesCollectionThrownText([&] { Loaded(Empty.Attributes, Swapped); }),
      "mismatched Identifier/id chunk"));
}

TEST(AttributesCollectionTest, DependencyOrderAndExport) {
  TestScene Scene;
  PAttributesCollection &A = Scene.Attributes;
  auto *Texture = new TestDoubles::SlotElement<PMaterial>("Wall");
  auto *Pigment = TestSupport::CreateOptical<PPigment>(idPigment, "Brick");
  A.Materials.Add(Texture);
  A.Pigments.Add(Pigment);
  // The material comes before the pigment in collection order but refers to it. The sorted list
  // must therefore turn the two round, since the script has to declare a name before using it.
  Texture->SetReference(Pigment);
  std::set<PItem *> InList;
  std::list<PItem *> Sorted;
  A.PushNamedItemsInSortedDependencyList(InList, Sorted);
  EXPECT_EQ(Sorted, (std::list<PItem *>{Pigment, Texture}));

  PPovStream S;
  S.Declaring = true;
  A.ExportPov(S);
  EXPECT_EQ(S.Text(), "#declare Brick =\npigment {\n}\n\n#declare Wall =\npigment { Wall }\n");
  // Drops the link while both elements still exist, so the teardown of the scene does not depend
  // on which of them goes first.
  Texture->SetReference(nullptr);
}

} // namespace
} // namespace RVL
