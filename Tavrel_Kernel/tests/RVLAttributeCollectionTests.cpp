/*
 * Checks the rules a scene's attribute collections keep: admission by name, naming on insertion,
 * verbs, lookup by name, and the order saved to and loaded from a filer. Each test builds its own
 * TestScene, changes its collections, then compares the members, their parents and the scene's
 * identifier list, which all collections of one scene share. Failures are compared by a piece of
 * their text, taken from a thrown exception or from a failed check. Stored orders are built as raw
 * bytes by OrderBody and fed through LoadBody, so malformed ones can be tried too. Attributes that
 * were added are left to their collection, while refused or removed ones are deleted by the test.
 */
#include "Tavrel_Kernel/Tavrel_Scene/RVLAttributeCollection.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLOpticalTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLTestFactories.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace RVL {
namespace {

using TestDoubles::FailedCheckText;
using TestDoubles::TestModifier;
using TestDoubles::TestOpticalAttribute;
using TestDoubles::TestScene;

// Turns a thrown std::exception into its text. The marker returned when F finishes normally
// contains none of the expected messages, so a missing exception fails the comparison. An
// exception of another type passes through to the caller.
std::string AttributeCollectionThrownText(const std::function<void()> &F) {
  try {
    F();
  } catch (const std::exception &e) {
    return e.what();
  }
  return "<nothing thrown>";
}

// A partial match, since a message may carry more than the expected words, such as the unit it
// came from. An empty Part would match every text.
bool AttributeCollectionMentions(const std::string &Text, const std::string &Part) {
  return Text.find(Part) != std::string::npos;
}

// The body of a collection chunk: a count and the names.
std::string OrderBody(int Count, const std::vector<std::string> &Names) {
  // Count is given apart from Names so that a body can contradict itself: OrderBody(-1, {}) is
  // just the four bytes of the count. The numbers are copied as they lie in memory, so int must be
  // four bytes here.
  std::string Bytes(reinterpret_cast<const char *>(&Count), 4);
  for (const std::string &Name : Names) {
    const std::uint32_t Length = static_cast<std::uint32_t>(Name.size());
    Bytes.append(reinterpret_cast<const char *>(&Length), 4);
    Bytes += Name;
    // A name of odd length is followed by one zero byte that its length does not count: "C" takes
    // 4 + 1 + 1 = 6 bytes, "Plain0" takes 4 + 6 = 10 with no padding.
    if (Length % 2 != 0)
      Bytes += '\0';
  }
  return Bytes;
}

// Loads a collection from bytes in memory as if they came from a file of the given version.
// Version matters to the texture collection, which expects no order at all in files before 10141.
void LoadBody(PAttributeCollection &Collection, const std::string &Body,
              std::uint32_t Version = 10200) {
  std::istringstream In(Body, std::ios::binary);
  PFiler Filer;
  Filer.SetFileVersion(Version);
  Filer.SetInputStream(&In);
  try {
    Collection.Load(Filer);
  } catch (...) {
    // The stream is detached on the failing path as well. The bare throw passes the same exception
    // on with its type intact, which LoadingTheOrder needs when it catches PFilerException.
    Filer.SetInputStream(nullptr);
    throw;
  }
  Filer.SetInputStream(nullptr);
}

// Lists the names by index, so comparing the result checks the members and their order at once.
std::vector<std::string> Names(const PAttributeCollection &Collection) {
  std::vector<std::string> Result;
  for (int i = 0; i < Collection.Count(); ++i)
    Result.push_back(Collection[i]->Name());
  return Result;
}

TEST(AttributeCollectionTest, AdmissionChecksTheScenesIdentifiers) {
  TestScene Scene, Other;
  auto *Gold = TestSupport::CreateOptical<PPigment>(idPigment, "Gold");
  Scene.Attributes.Pigments.Add(Gold);
  EXPECT_EQ(Gold->Parent(), &Scene.Attributes.Pigments);
  EXPECT_TRUE(Scene.IdentifiersList().IsIdentifierInUse("Gold"));

  // A finish conflicts with a pigment of the same name, because the names are unique in the whole
  // scene and not just within one collection. The refused Twin has no parent and the collection
  // stays empty, so the unique_ptr can still delete it.
  std::unique_ptr<PFinish> Twin(TestSupport::CreateOptical<PFinish>(idFinish, "Gold"));
  EXPECT_TRUE(AttributeCollectionMentions(
      AttributeCollectionThrownText([&] { Scene.Attributes.Finishes.Add(Twin.get()); }),
      "registration failed - identifier conflict"));
  EXPECT_EQ(Twin->Parent(), nullptr);
  EXPECT_EQ(Scene.Attributes.Finishes.Count(), 0);

  // The same name is accepted in another scene, which has its own identifier list.
  auto *OtherGold = TestSupport::CreateOptical<PFinish>(idFinish, "Gold");
  Other.Attributes.Finishes.Add(OtherGold);
  EXPECT_EQ(Other.Attributes.Finishes[0], OtherGold);

  // A modifier is never a member.
  auto *Body = new TestModifier("Body");
  EXPECT_TRUE(AttributeCollectionMentions(
      FailedCheckText([&] { Scene.Attributes.Pigments.RegisterCustomAttribute(Body); }),
      "MyAttribute == rhs"));
  // The failed check leaves the modifier without a parent, so the test has to delete it itself.
  EXPECT_EQ(Body->Parent(), nullptr);
  delete Body;
}

// Copies share their source's name until one of them is renamed, and attributes made by a
// factory share its default name: a rename, its undoing (the old name given back), a member's
// rename in its scene and the source's deletion leave every other attribute's name as it was.
TEST(AttributeCollectionTest, CopiesKeepTheirNamesWhateverTheOthersBecome) {
  TestScene Scene;
  std::unique_ptr<PFinish> Source(TestSupport::CreateOptical<PFinish>(idFinish, "Gold"));
  std::unique_ptr<PCustomOpticalAttribute> Copy(Source->Clone());
  std::unique_ptr<PCustomOpticalAttribute> CopyOfCopy(Copy->Clone());
  // The one attribute here that belongs to a scene. The others stay outside it, which is why
  // several can be called "Gold" at once without a conflict.
  auto *Member = static_cast<PFinish *>(Source->Clone());
  Scene.Attributes.Finishes.Add(Member);
  std::unique_ptr<PFinish> Made(TestSupport::CreateOptical<PFinish>(idFinish));
  std::unique_ptr<PFinish> AlsoMade(TestSupport::CreateOptical<PFinish>(idFinish));
  // Copied before any rename, as Made gets another name later. The string lives to the end of the
  // test, so the pointer from Default.c_str() in the steps stays valid.
  const std::string Default = Made->Name();
  // Plain pointers in the order the steps index them: 0 is the source, 3 the scene's member, 4 and
  // 5 the two with the default name. Entry 0 dangles once the source is deleted.
  PCustomOpticalAttribute *const Attributes[] = {Source.get(), Copy.get(), CopyOfCopy.get(),
                                                 Member,       Made.get(), AlsoMade.get()};
  struct PStep {
    int Renamed; // into Attributes; -1 deletes the source
    const char *Name;
    // Of Attributes afterwards, the source's left out once gone; "=" stands for the default.
    std::vector<std::string> Names;
  };
  // The steps build on one another, so their order matters: the copy turned "Silver" in the first
  // row is still "Silver" in the second, and gets "Gold" back in the third. The fifth row gives an
  // attribute the name it already has.
  for (const PStep &Step :
       std::vector<PStep>{{1, "Silver", {"Gold", "Silver", "Gold", "Gold", "=", "="}},
                          {3, "Platinum", {"Gold", "Silver", "Gold", "Platinum", "=", "="}},
                          {1, "Gold", {"Gold", "Gold", "Gold", "Platinum", "=", "="}},
                          {3, "Gold", {"Gold", "Gold", "Gold", "Gold", "=", "="}},
                          {2, "Gold", {"Gold", "Gold", "Gold", "Gold", "=", "="}},
                          {4, "Brass", {"Gold", "Gold", "Gold", "Gold", "Brass", "="}},
                          {5, "Gold", {"Gold", "Gold", "Gold", "Gold", "Brass", "Gold"}},
                          {4, Default.c_str(), {"Gold", "Gold", "Gold", "Gold", "=", "Gold"}},
                          {0, "Copper", {"Copper", "Gold", "Gold", "Gold", "=", "Gold"}},
                          {-1, "", {"", "Gold", "Gold", "Gold", "=", "Gold"}},
                          {2, "Tin", {"", "Gold", "Tin", "Gold", "=", "Gold"}},
                          {1, "Tin", {"", "Tin", "Tin", "Gold", "=", "Gold"}}}) {
    SCOPED_TRACE(std::to_string(Step.Renamed) + " " + Step.Name);
    if (Step.Renamed < 0)
      Source.reset();
    else
      Attributes[Step.Renamed]->SetName(Step.Name);
    // Starts at 1 once the source is gone, so its dangling pointer is not touched and the "" in
    // those rows is never compared.
    for (int i = Source != nullptr ? 0 : 1; i < 6; ++i)
      EXPECT_EQ(Attributes[i]->Name(), Step.Names[i] == "=" ? Default : Step.Names[i]) << i;
    // Entry 3 is the member, so both the collection's lookup and the scene's list must follow its
    // name: "Platinum" after the second row, "Gold" again after the fourth.
    EXPECT_EQ(Scene.Attributes.Finishes[Step.Names[3]], Member);
    EXPECT_TRUE(Scene.IdentifiersList().IsIdentifierInUse(Step.Names[3]));
  }
  // The member gave this name up in the fourth row, and a name given up must leave the list.
  EXPECT_FALSE(Scene.IdentifiersList().IsIdentifierInUse("Platinum"));
}

// A name holding a NUL is refused before anything changes: the member keeps its name in the
// scene's list.
TEST(AttributeCollectionTest, NameHoldingANulChangesNothing) {
  TestScene Scene;
  auto *Gold = TestSupport::CreateOptical<PPigment>(idPigment, "Gold");
  Scene.Attributes.Pigments.Add(Gold);
  // The length is spelled out, 6 + 1 + 1 = 8. Without it the string would end at the NUL and be
  // plain "Silver", a name that is accepted below.
  const std::string Bad("Silver\0x", 8);
  EXPECT_TRUE(AttributeCollectionMentions(
      AttributeCollectionThrownText([&] { Gold->SetName(Bad); }), "identifier conflict: "));
  EXPECT_EQ(Gold->Name(), "Gold");
  EXPECT_TRUE(Scene.IdentifiersList().IsIdentifierInUse("Gold"));
  Gold->SetName("Silver");
  // Comparing the whole set shows that "Gold" was released and that the refused name left nothing
  // behind.
  EXPECT_EQ(Scene.IdentifiersList().Identifiers(), (std::set<std::string>{"Silver"}));
}

TEST(AttributeCollectionTest, NamingOnInsertion) {
  TestScene Scene;
  PColorMapCollection &Maps = Scene.Attributes.ColorMaps;
  // Inserts at the end through the interface, which renames a map whose name is taken, where Add
  // keeps the name or throws. The name the map ended up with is returned.
  auto Insert = [&](const std::string &Name) {
    auto *Map = TestSupport::CreateOptical<PColorMap>(idColorMap, Name);
    const InsertResult Where = Maps.Interface().CanInsertElement(Maps.Count());
    EXPECT_EQ(Where.Result, irOk);
    Maps.Interface().InsertElement(Where.Index, *Map);
    return Map->Name();
  };
  EXPECT_EQ(Insert("Red"), "Red");
  EXPECT_EQ(Insert("Red"), "Red0");
  // Add leaves the name as given, which puts a name with a number of its own into the collection
  // for the next step.
  Maps.Add(TestSupport::CreateOptical<PColorMap>(idColorMap, "Red7"));
  // The digit is dropped before numbering starts: "Red" and "Red0" are in use, so the first free
  // name is "Red1".
  EXPECT_EQ(Insert("Red7"), "Red1"); // numbered again from Red, not from Red7
  EXPECT_EQ(Names(Maps), (std::vector<std::string>{"Red", "Red0", "Red7", "Red1"}));
  EXPECT_TRUE(Scene.IdentifiersList().IsIdentifierInUse("Red1"));

  // The query clamps an index outside the range: -5 becomes 0, and with four maps 4 + 3 = 7
  // becomes 4. The insertions below do not clamp, so an index has to come from the query or be in
  // range already.
  EXPECT_EQ(Maps.Interface().CanInsertElement(-5).Index, 0);
  EXPECT_EQ(Maps.Interface().CanInsertElement(Maps.Count() + 3).Index, Maps.Count());

  // A bad index is caught by the check after the naming; the map stays free.
  std::unique_ptr<PColorMap> Late(TestSupport::CreateOptical<PColorMap>(idColorMap, "Red"));
  EXPECT_TRUE(AttributeCollectionMentions(
      FailedCheckText([&] { Maps.Interface().InsertElement(9, *Late); }),
      "index >= 0 && index <= FAttributes.Count()"));
  EXPECT_EQ(Late->Parent(), nullptr);
  EXPECT_TRUE(AttributeCollectionMentions(FailedCheckText([&] { Maps.Insert(-1, Late.get()); }),
                                          "index >= 0 && index <= FAttributes.Count()"));

  // One that already has a parent is refused before it is renamed.
  TestOpticalAttribute Holder;
  auto *Held = TestSupport::CreateOptical<PColorMap>(idColorMap, "Held");
  Holder.SetChild(Held);
  EXPECT_TRUE(AttributeCollectionMentions(
      FailedCheckText([&] { Maps.Interface().InsertElement(0, *Held); }), "rhs.Parent() == NULL"));
  EXPECT_EQ(Held->Name(), "Held");
}

TEST(AttributeCollectionTest, VerbsAndPlaceInTheTree) {
  TestScene Scene;
  struct Row {
    PAttributeCollection *Collection;
    const char *Verb;
    std::uint32_t Id;
    const char *Unit;
    const char *Caption;
  };
  PAttributesCollection &A = Scene.Attributes;
  // Thirteen collections with one verb each. Textures is left out because it offers three verbs,
  // and TextureCollectionTest covers it.
  const std::vector<Row> Rows{
      {&A.ColorMaps, "new color map", 0x70030000, "RVLColorMapCollection", "Color Maps"},
      {&A.DensityMaps, "new density map", 0x70320000, "RVLDensityMapCollection", "Density Maps"},
      {&A.Finishes, "new finish", 0x70120000, "RVLFinishCollection", "Finishes"},
      {&A.Normals, "new normal", 0x70270000, "RVLNormalCollection", "Normals"},
      {&A.NormalMaps, "new normal map", 0x70310000, "RVLNormalMapCollection", "Normal Maps"},
      {&A.Pigments, "new pigment", 0x70020000, "RVLPigmentCollection", "Pigments"},
      {&A.PigmentMaps, "new pigment map", 0x70090000, "RVLPigmentMapCollection", "Pigment Maps"},
      {&A.SlopeMaps, "new slope map", 0x70260000, "RVLSlopeMapCollection", "Slope Maps"},
      {&A.TextureMaps, "new texture map", 0x70290000, "RVLTextureMapCollection", "Texture Maps"},
      {&A.Densities, "new density", 0x70250000, "RVLDensityCollection", "Densities"},
      {&A.Interiors, "new interior", 0x70230000, "RVLInteriorCollection", "Interiors"},
      {&A.Materials, "new material", 0x70000000, "RVLMaterialCollection", "Materials"},
      {&A.Medias, "new media", 0x70240000, "RVLMediaCollection", "Medias"},
  };
  for (const Row &R : Rows) {
    SCOPED_TRACE(R.Verb);
    PAttributeCollection::PInterface &I = R.Collection->Interface();
    POpticalVerbs Verbs;
    I.LoadVerbs(Verbs);
    ASSERT_EQ(Verbs.CustomAttributeVerbs.size(), 1u);
    EXPECT_EQ(Verbs.GetCustomAttributeId(R.Verb), R.Id);
    EXPECT_TRUE(I.GetVerbStatus(R.Verb));
    EXPECT_TRUE(AttributeCollectionMentions(
        AttributeCollectionThrownText([&] { I.GetVerbStatus("new nothing"); }),
        "unknown verb new nothing"));
    const std::string Reparent =
        AttributeCollectionThrownText([&] { I.InsertTo(0, A.Interface()); });
    // The message also names the collection's unit. The dot closes that name, so a longer one with
    // the same beginning does not match.
    EXPECT_TRUE(AttributeCollectionMentions(Reparent, "attempt reparent an attribute collection"));
    EXPECT_TRUE(AttributeCollectionMentions(Reparent, std::string("File: ") + R.Unit + "."));
    // The query reports the refusal through its result, with -1 for the index, where InsertTo
    // throws.
    EXPECT_EQ(I.CanInsertTo(0, A.Interface()).Result, irNotAccepted);
    EXPECT_EQ(I.CanInsertTo(0, A.Interface()).Index, -1);
    EXPECT_EQ(I.Caption(), R.Caption);
    EXPECT_EQ(I.TopLevelCaption(), R.Caption);
    EXPECT_EQ(I.ImageIndex(), -1);
    EXPECT_EQ(I.Parent(), &A);
    EXPECT_FALSE(I.CanDelete());
    EXPECT_FALSE(I.CanClone());
    EXPECT_TRUE(AttributeCollectionMentions(AttributeCollectionThrownText([&] { I.Clone(); }),
                                            "attempt to clone an attribute collection"));
    EXPECT_TRUE(
        AttributeCollectionMentions(FailedCheckText([&] { I.DetachFromParent(); }), "'false'"));
    EXPECT_EQ(R.Collection->GetOpticalAttribute(), nullptr);
    EXPECT_EQ(R.Collection->Scene(), &Scene);
  }
}

TEST(AttributeCollectionTest, EvaluationAndCopies) {
  TestScene Scene, Copied;
  PPigmentCollection &Pigments = Scene.Attributes.Pigments;
  auto *Gold = TestSupport::CreateOptical<PPigment>(idPigment, "Gold");
  Pigments.Add(Gold);
  auto *Body = TestSupport::CreateOptical<PSolidColorPigmentBody>(idSolidColorPigmentBody);
  Gold->SetPigmentBody(Body);
  // Only a member of this very collection takes part: Gold does in Pigments but not in Finishes,
  // and its body, which hangs below Gold, does not.
  EXPECT_TRUE(Pigments.Interface().IsEvaluationParticipant(Gold));
  EXPECT_FALSE(Pigments.Interface().IsEvaluationParticipant(Body));
  EXPECT_FALSE(Scene.Attributes.Finishes.Interface().IsEvaluationParticipant(Gold));
  EXPECT_EQ(Pigments.Interface().Children(0), Gold);
  EXPECT_EQ(Pigments.Interface().ChildCount(), 1);
  EXPECT_TRUE(AttributeCollectionMentions(
      AttributeCollectionThrownText([&] { Pigments.Interface().Children(1); }),
      "index out of bounds"));

  EXPECT_FALSE(Pigments.Interface().Evaluated());
  Pigments.Interface().SetEvaluated(true);
  // Copying into another scene carries the evaluated flag over but no members, though the source
  // holds one. Copy is declared after Copied and so is destroyed before that scene.
  PPigmentCollection Copy(Copied, Pigments);
  EXPECT_EQ(Copy.Count(), 0);
  EXPECT_TRUE(Copy.Interface().Evaluated());
  EXPECT_EQ(Copy.Interface().Caption(), "Pigments");
  Pigments.Interface().Unevaluate();
  EXPECT_FALSE(Pigments.Interface().Evaluated());
  EXPECT_EQ(Scene.Attributes.Textures.Identifier(), 0u);
  EXPECT_EQ(Pigments.Identifier(), 0x70620000u);
}

TEST(AttributeCollectionTest, LoadingTheOrder) {
  TestScene Scene;
  PFinishCollection &Finishes = Scene.Attributes.Finishes;
  for (const char *Name : {"A", "B", "C"})
    Finishes.Add(TestSupport::CreateOptical<PFinish>(idFinish, Name));

  // A count of zero is accepted and keeps the present order, even with three members. Any other
  // count must match the number of members.
  LoadBody(Finishes, OrderBody(0, {}));
  EXPECT_EQ(Names(Finishes), (std::vector<std::string>{"A", "B", "C"}));
  LoadBody(Finishes, OrderBody(3, {"C", "A", "B"}));
  EXPECT_EQ(Names(Finishes), (std::vector<std::string>{"C", "A", "B"}));

  struct Case {
    const char *Name;
    std::string Body;
    std::string Failure;
  };
  // Each body breaks one rule. In the last, the count is right and every name is known, so only
  // the test for duplicates can catch it.
  const Case Cases[] = {
      {"an unknown name", OrderBody(3, {"C", "X", "B"}), "MyT != NULL"},
      {"too few names", OrderBody(2, {"C", "A"}), "Count() == (int) FAttributesVector.size()"},
      {"a negative count", OrderBody(-1, {}), "Count() == (int) FAttributesVector.size()"},
      {"one name twice", OrderBody(3, {"A", "A", "B"}), "named twice"},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_TRUE(AttributeCollectionMentions(
        AttributeCollectionThrownText([&] { LoadBody(Finishes, C.Body); }), C.Failure));
    // A failed load must keep the order of the last good one, which also lets the cases share one
    // collection.
    EXPECT_EQ(Names(Finishes), (std::vector<std::string>{"C", "A", "B"}));
  }
  // The loop above compares only the text; this checks the type, as an exception of another type
  // would not be caught here.
  bool FilerFault = false;
  try {
    LoadBody(Finishes, OrderBody(3, {"A", "A", "B"}));
  } catch (const PFilerException &) {
    FilerFault = true;
  }
  EXPECT_TRUE(FilerFault);

  // Saving writes the same body back.
  std::ostringstream Out(std::ios::binary);
  {
    PFiler Filer;
    Filer.SetOutputStream(&Out);
    Finishes.Save(Filer);
    Filer.SetOutputStream(nullptr);
  }
  // Compared byte for byte, padding included: 4 for the count and 6 for each one-letter name, 22
  // in all.
  EXPECT_EQ(Out.str(), OrderBody(3, {"C", "A", "B"}));

  // Emptying the collection frees every name.
  Finishes.Clear();
  EXPECT_EQ(Finishes.Count(), 0);
  EXPECT_FALSE(Scene.IdentifiersList().IsIdentifierInUse("A"));
  // Stranger was never added, so removing it has to fail the check instead of passing unnoticed.
  EXPECT_TRUE(AttributeCollectionMentions(FailedCheckText([&] {
                                            TestOpticalAttribute Stranger;
                                            Finishes.DoRemoveCustomAttribute(&Stranger);
                                          }),
                                          "FAttributes.IndexOf( rhs ) >= 0"));
}

TEST(AttributeCollectionTest, LookupByName) {
  TestScene Scene;
  PNormalCollection &Normals = Scene.Attributes.Normals;
  // An unknown name gives a null pointer, not an exception. Asking before anything is added also
  // shows that the later Add is noticed.
  EXPECT_EQ(Normals["oak"], nullptr);
  auto *Oak = TestSupport::CreateOptical<PNormal>(idNormal, "oak");
  Normals.Add(Oak);
  EXPECT_EQ(Normals["oak"], Oak);
  // Names are compared with their case.
  EXPECT_EQ(Normals["Oak"], nullptr);
}

// Once looked up, the names stay found through every later change: renames, an insertion in
// front, a removal, a rename to a freed name and the order a file restores.
TEST(AttributeCollectionTest, LookupByNameFollowsChanges) {
  TestScene Scene;
  PNormalCollection &Normals = Scene.Attributes.Normals;
  auto *Oak = TestSupport::CreateOptical<PNormal>(idNormal, "oak");
  auto *Elm = TestSupport::CreateOptical<PNormal>(idNormal, "elm");
  Normals.Add(Oak);
  Normals.Add(Elm);
  EXPECT_EQ(Normals["elm"], Elm);
  Oak->SetName("ash");
  EXPECT_EQ(Normals["oak"], nullptr);
  EXPECT_EQ(Normals["ash"], Oak);
  auto *Fir = TestSupport::CreateOptical<PNormal>(idNormal, "fir");
  Normals.Insert(0, Fir);
  EXPECT_EQ(Normals["fir"], Fir);
  Normals.RemoveCustomAttribute(Elm);
  EXPECT_EQ(Normals["elm"], nullptr);
  // From here the variables and the names are crossed: Oak is called "elm", and the removed Elm
  // becomes "oak" below.
  Oak->SetName("elm");
  EXPECT_EQ(Normals["elm"], Oak);
  // Renamed outside the collection, it is not found in it.
  Elm->SetName("oak");
  EXPECT_EQ(Normals["oak"], nullptr);
  delete Elm;
  // The members stand as "fir", "elm" before this, so the load swaps them, and lookups must still
  // give the right object.
  LoadBody(Normals, OrderBody(2, {"elm", "fir"}));
  EXPECT_EQ(Names(Normals), (std::vector<std::string>{"elm", "fir"}));
  EXPECT_EQ(Normals["fir"], Fir);
  EXPECT_EQ(Normals["elm"], Oak);

  PTextureCollection &Textures = Scene.Attributes.Textures;
  auto *Plain = TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "Plain");
  Textures.Add(Plain);
  EXPECT_EQ(Textures["Plain"], Plain);
  Plain->SetName("Matte");
  EXPECT_EQ(Textures["Plain"], nullptr);
  EXPECT_EQ(Textures["Matte"], Plain);
}

TEST(TextureCollectionTest, ViewsVerbsAndOrder) {
  TestScene Scene;
  PTextureCollection &Textures = Scene.Attributes.Textures;
  auto *Patterned = TestSupport::CreateOptical<PPatternedTexture>(idPatternedTexture, "Checks");
  auto *Plain = TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "Plain");
  Textures.Add(Patterned);
  Textures.Add(Plain);
  EXPECT_EQ(Textures.Interface().Children(0), Patterned);
  EXPECT_EQ(Textures.PatternedTextures().Count(), 1);
  EXPECT_EQ(Textures.NonPatternedTextures().Count(), 1);
  // A view counts its own kind only: Plain is at 1 in the collection but at 0 in this view.
  EXPECT_EQ(Textures.NonPatternedTextures()[0], Plain);
  EXPECT_EQ(Textures.NonPatternedTextures()["Plain"], Plain);
  EXPECT_EQ(Textures.PatternedTextures()["Plain"], nullptr);
  EXPECT_TRUE(AttributeCollectionMentions(FailedCheckText([&] { Textures.PatternedTextures()[1]; }),
                                          "index>=0 && index< (int) FTextures.size()"));

  // Naming on insertion, as for the other collections.
  auto *Second = TestSupport::CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "Plain");
  Textures.Interface().InsertNonPatternedTexture(0, *Second);
  EXPECT_EQ(Second->Name(), "Plain0");
  EXPECT_EQ(Textures[0], Second);
  EXPECT_EQ(Textures.NonPatternedTextures().Count(), 2);
  // Both patterned kinds come in through one pair and land in the patterned view.
  auto *Mapped = TestSupport::CreateOptical<PMaterialMapTexture>(idMaterialMapTexture, "Checks");
  // The index 9 is clamped to 3, the number of textures at this point.
  EXPECT_EQ(Textures.Interface().CanInsertCustomPatternedTexture(9, *Mapped).Index, 3);
  Mapped->Interface().InsertTo(3, Textures.Interface());
  EXPECT_EQ(Mapped->Name(), "Checks0");
  EXPECT_EQ(Textures.PatternedTextures()["Checks0"], Mapped);
  // Mapped has to go before the orders are loaded below, since those list three names and the
  // count must match. Once removed, it is the test's to delete.
  Textures.RemoveCustomAttribute(Mapped);
  delete Mapped;

  PTextureCollection::PInterface &I = Textures.Interface();
  POpticalVerbs Verbs;
  I.LoadVerbs(Verbs);
  ASSERT_EQ(Verbs.CustomAttributeVerbs.size(), 3u);
  EXPECT_EQ(Verbs.CustomAttributeVerbs[0].Name, "new non-patterned texture");
  EXPECT_EQ(Verbs.GetCustomAttributeId("new patterned texture"), 0x70210000u);
  EXPECT_EQ(Verbs.GetCustomAttributeId("new material_map"), 0x70510000u);
  EXPECT_TRUE(I.GetVerbStatus("new material_map"));
  EXPECT_TRUE(AttributeCollectionMentions(
      AttributeCollectionThrownText([&] { I.GetVerbStatus("new pigment"); }),
      "unknown verb new pigment"));
  EXPECT_TRUE(AttributeCollectionMentions(
      AttributeCollectionThrownText([&] { I.InsertTo(0, Scene.Attributes.Interface()); }),
      "attempt reparent an attribute collection"));

  // Files before 10141 hold no order; later ones reorder the textures but not the views.
  LoadBody(Textures, "", 10140);
  // The body is empty, so this load succeeds only if nothing is read for that version. The order
  // is still the one the insertion at 0 left.
  EXPECT_EQ(Names(Textures), (std::vector<std::string>{"Plain0", "Checks", "Plain"}));
  LoadBody(Textures, OrderBody(3, {"Plain", "Checks", "Plain0"}), 10141);
  EXPECT_EQ(Names(Textures), (std::vector<std::string>{"Plain", "Checks", "Plain0"}));
  EXPECT_TRUE(AttributeCollectionMentions(
      AttributeCollectionThrownText([&] {
        LoadBody(Textures, OrderBody(3, {"Plain", "Plain", "Checks"}), 10141);
      }),
      "named twice"));

  // Taking a texture out leaves it alive and out of its view and of the identifiers.
  Textures.RemoveCustomAttribute(Patterned);
  EXPECT_EQ(Textures.PatternedTextures().Count(), 0);
  EXPECT_FALSE(Scene.IdentifiersList().IsIdentifierInUse("Checks"));
  EXPECT_EQ(Patterned->Parent(), nullptr);
  delete Patterned;
}

} // namespace
} // namespace RVL
