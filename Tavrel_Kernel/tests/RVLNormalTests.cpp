// The normal attribute: children and insertion positions, chunks, script, verbs, reports and the
// hand-over of its body to the importer.

#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormal.h"

#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/tests/RVLOpticalTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace OpticalTest;
using TestDoubles::FailedCheckText;

// The factories must be registered before Create can find the mapping by its id. The raw pointer
// belongs to the caller, and the cast gives null if the factory builds some other type.
PUVMapping *NewUVMapping() {
  TestSupport::RegisterOpticalFactories();
  auto *Made = PFactories::Factories().OpticalPropertyFactories().Create(idUVMapping);
  return dynamic_cast<PUVMapping *>(Made);
}

// A normal holding a body, a turbulence and two warps, set in another order.
std::unique_ptr<PNormal> FullNormal() {
  // The first warp goes in before the turbulence and the body comes last, so the child order
  // checked later, body, turbulence, then modifiers, can't simply be the order of these calls.
  std::unique_ptr<PNormal> Normal(Make<PNormal>(idNormal, "N"));
  Normal->AddPatternModifier(Make<PWarpMapping>(idWarpMapping, "M"));
  Normal->SetTurbulence(Make<PTurbulence>(idTurbulence, "T"));
  Normal->AddPatternModifier(Make<PWarpBlackHole>(idWarpBlackHole, "H"));
  PNormalBody *Body = NewBody();
  Body->SetNormalModifier(Make<PNormalModifier>(idNormalModifier, "X"));
  Normal->SetNormalBody(Body);
  return Normal;
}

TEST(NormalTest, EmptyNormal) {
  std::unique_ptr<PNormal> Normal(Make<PNormal>(idNormal, "N"));
  // The renderer refuses a normal without a type: the block is left out.
  EXPECT_EQ(Script(*Normal), "\n");
  // Exactly one error is expected, and both its Item and its Attribute point at the normal itself,
  // since there is no child to blame.
  PScriptSanityCheckReport Report;
  Normal->Interface().LoadScriptReport(Report, false);
  ASSERT_EQ(Report.Count(), 1);
  EXPECT_EQ(Report.Entries()[0].Message, "no normal given");
  EXPECT_TRUE(Report.Entries()[0].IsError);
  EXPECT_EQ(Report.Entries()[0].Item, Normal.get());
  EXPECT_EQ(Report.Entries()[0].Attribute, Normal.get());
  // A missing body, turbulence or mapping leaves no placeholder in the chunk: only the name and a
  // modifier count of 0 are framed.
  EXPECT_EQ(Chunk(*Normal), Framed(idNormal, Text("N") + Int(0)));
}

TEST(NormalTest, ChildrenAndPositions) {
  std::unique_ptr<PNormal> Normal = FullNormal();
  PNormal::PInterface &I = Normal->Interface();
  // Modifiers follow the body and the turbulence in the order they were added, so with four
  // children index 4 is the first one that throws.
  ASSERT_EQ(I.ChildCount(), 4);
  EXPECT_EQ(I.Children(0), Normal->NormalBody());
  EXPECT_EQ(I.Children(1), Normal->Turbulence());
  EXPECT_EQ(I.Children(2), Normal->PatternModifier(0));
  EXPECT_EQ(I.Children(3), Normal->PatternModifier(1));
  EXPECT_TRUE(Mentions(ThrownText([&] { I.Children(4); }), "index out of bounds"));

  std::unique_ptr<PPatternTransform> Transform(Make<PPatternTransform>(idPatternTransform));
  // Body and turbulence take positions 0 and 1, so modifiers may go in at 2 to 4. A request for 0
  // is raised to 2, 10 is lowered to 4, and 3 stands as it is.
  EXPECT_EQ(I.CanInsertPatternTransform(0, *Transform).Index, 2);
  EXPECT_EQ(I.CanInsertPatternTransform(10, *Transform).Index, 4);
  std::unique_ptr<PWarpRepeat> Repeat(Make<PWarpRepeat>(idWarpRepeat));
  EXPECT_EQ(I.CanInsertWarpRepeat(3, *Repeat).Index, 3);

  // Dropped above the body, the transform goes first among the modifiers.
  I.InsertPatternTransform(0, *Transform);
  // The normal holds the transform from here on, so release() both yields the address to compare
  // and keeps the unique_ptr from deleting it a second time.
  EXPECT_EQ(Normal->PatternModifier(0), Transform.release());
  // With three modifiers present, 99 is pulled back to the end and the repeat becomes modifier 3.
  I.InsertWarpRepeat(99, *Repeat);
  EXPECT_EQ(Normal->PatternModifier(3), Repeat.release());

  std::unique_ptr<PNormal> Bare(Make<PNormal>(idNormal));
  std::unique_ptr<PTurbulence> Turbulence(Make<PTurbulence>(idTurbulence));
  // The turbulence position depends on the body alone: 0 while there is none, 1 once a body sits
  // in front of it.
  EXPECT_EQ(Bare->Interface().CanInsertTurbulence(0, *Turbulence).Index, 0);
  // The query reports a taken slot as a result, while the insertion itself throws. The refused
  // turbulence stays with the test, which gives it to Bare further down.
  EXPECT_EQ(I.CanInsertTurbulence(0, *Turbulence).Result, irOccupied);
  EXPECT_TRUE(Mentions(ThrownText([&] { I.InsertTurbulence(0, *Turbulence); }),
                       "modifier overwrite attempt"));
  Bare->SetNormalBody(NewBody());
  EXPECT_EQ(Bare->Interface().CanInsertTurbulence(0, *Turbulence).Index, 1);
  Turbulence->Interface().InsertTo(0, Bare->Interface());
  EXPECT_EQ(Bare->Turbulence(), Turbulence.release());

  PNormalBody *Body = Normal->NormalBody();
  // Putting in the body that is already there counts as no overwrite and is accepted; only a
  // different body meets irOccupied and the exception.
  I.InsertNormalBody(0, *Body);
  EXPECT_EQ(I.CanInsertNormalBody(0, *Body).Result, irOk);
  std::unique_ptr<PNormalBody> Second(NewBody());
  EXPECT_EQ(I.CanInsertNormalBody(0, *Second).Result, irOccupied);
  EXPECT_TRUE(
      Mentions(ThrownText([&] { I.InsertNormalBody(0, *Second); }), "modifier overwrite attempt"));
  std::unique_ptr<PPigment> Pigment(Make<PPigment>(idPigment));
  // Here the normal body is the one being inserted, and the pigment is the target that turns it
  // down.
  EXPECT_EQ(Second->Interface().CanInsertTo(0, Pigment->Interface()).Result, irNotAccepted);

  std::unique_ptr<PUVMapping> UV(NewUVMapping()), Other(NewUVMapping());
  // The mapping is a property, not a child: it has no position, and GetProperties lists it instead
  // of Children.
  EXPECT_EQ(I.CanInsertUVMapping(*UV), irOk);
  I.InsertUVMapping(*UV);
  EXPECT_EQ(I.CanInsertUVMapping(*Other), irOccupied);
  EXPECT_TRUE(
      Mentions(ThrownText([&] { I.InsertUVMapping(*Other); }), "property overwrite attempt"));
  std::vector<POpticalProperty *> Properties;
  I.GetProperties(Properties);
  EXPECT_EQ(Properties, std::vector<POpticalProperty *>{UV.release()});
  // One body, one turbulence and four modifiers make 6; the mapping just inserted is not counted.
  EXPECT_EQ(I.ChildCount(), 6);
}

TEST(NormalTest, ScriptChunkAndLoad) {
  std::unique_ptr<PNormal> Normal = FullNormal();
  Normal->SetUVMapping(NewUVMapping());
  // The script order differs from the child order: the mapping comes first, then the body, the
  // warps and, last, the turbulence, which as a child stands ahead of the warps.
  EXPECT_EQ(Script(*Normal), "normal {\n"
                             "  uv_mapping\n"
                             "  bumps, 0.500\n"
                             "  bump_size 0.500\n"
                             "  accuracy 0.020\n"
                             "  warp {\n"
                             "    cylindrical\n"
                             "    orientation <0.000,0.000,1.000>\n"
                             "    dist_exp 0.000\n"
                             "  }\n"
                             "  warp {\n"
                             "    black_hole  <0.000,0.000,0.000> ,1.000\n"
                             "    strength    1.000\n"
                             "    falloff     1.000\n"
                             "  }\n"
                             "  turbulence <0.000,0.000,0.000>\n"
                             "  octaves 6\n"
                             "  lambda 2.000\n"
                             "  omega 0.500\n"
                             "}\n\n");
  // The length has to be given, because the bytes begin with zeros and a string built from the
  // bare literal would end up empty.
  const std::string UV("\x00\x00\x45\x70\x04\x00\x00\x00\xFF\xFF\xFF\xFF", 12);
  const std::string Saved = Chunk(*Normal);
  // The count of 2 covers the pattern modifiers alone. The turbulence follows them outside that
  // count, and the mapping and body come before it.
  EXPECT_EQ(Saved, Framed(idNormal, Text("N") + UV + Chunk(*Normal->NormalBody()) + Int(2) +
                                        Chunk(*Normal->PatternModifier(0)) +
                                        Chunk(*Normal->PatternModifier(1)) +
                                        Chunk(*Normal->Turbulence())));
  std::unique_ptr<PNormal> Loaded(Make<PNormal>(idNormal));
  Load(*Loaded, Saved);
  EXPECT_EQ(Chunk(*Loaded), Saved);
  EXPECT_EQ(Script(*Loaded), Script(*Normal));
  // Equal chunks say nothing about parent links, so these are checked on two levels: the body
  // under the normal, and the modifier under the body.
  EXPECT_EQ(Loaded->NormalBody()->Parent(), Loaded.get());
  ASSERT_NE(Loaded->NormalBody()->NormalModifier(), nullptr);
  EXPECT_EQ(Loaded->NormalBody()->NormalModifier()->Parent(), Loaded->NormalBody());

  // Three modifier chunks under a count of 2 fail the count check after all are read.
  std::unique_ptr<PWarpRepeat> Warp(Make<PWarpRepeat>(idWarpRepeat, "R"));
  const std::string Bad =
      Framed(idNormal, Text("N") + Int(2) + Chunk(*Warp) + Chunk(*Warp) + Chunk(*Warp));
  std::unique_ptr<PNormal> Damaged(Make<PNormal>(idNormal));
  EXPECT_TRUE(Mentions(FailedCheckText([&] { Load(*Damaged, Bad); }), "FModifiers.Count() == c"));
  // The failed check undoes nothing: all three modifiers stay in the half-loaded normal.
  EXPECT_EQ(Damaged->PatternModifierCount(), 3);
}

TEST(NormalTest, SettersRemovalAndClones) {
  std::unique_ptr<PNormal> Normal = FullNormal();
  std::unique_ptr<PNormal> Copy(Normal->Clone());
  // Equal chunks show the same content, and the differing child addresses below show that the
  // clone made its own children instead of sharing them.
  EXPECT_EQ(Chunk(*Copy), Chunk(*Normal));
  for (int i = 0; i < Copy->Interface().ChildCount(); ++i)
    EXPECT_NE(Copy->Interface().Children(i), Normal->Interface().Children(i));

  // SetNormalBody(nullptr) detaches the old body without deleting it, so the pointer is taken over
  // first; otherwise nobody would free it.
  std::unique_ptr<PNormalBody> Old(Normal->NormalBody());
  Normal->SetNormalBody(nullptr);
  EXPECT_EQ(Old->Parent(), nullptr);
  std::unique_ptr<PPatternModifier> Warp(Normal->PatternModifier(1));
  // Removal also hands the modifier back with its parent cleared. A second removal no longer finds
  // it in the list and throws.
  Normal->RemovePatternModifier(Warp.get());
  EXPECT_EQ(Warp->Parent(), nullptr);
  EXPECT_TRUE(
      Mentions(ThrownText([&] { Normal->RemovePatternModifier(Warp.get()); }), "bad modifier"));
  std::unique_ptr<PTurbulence> Turbulence(Normal->Turbulence());
  // Detaching from the child's side must empty the normal's slot too, or the normal would keep a
  // pointer to a turbulence the test now deletes.
  Turbulence->Interface().DetachFromParent();
  EXPECT_EQ(Normal->Turbulence(), nullptr);
  // One modifier is left, so 0 and 1 are valid and 2 is the first index refused. Unlike the
  // interface's insertions, this method checks the index and doesn't clamp it.
  EXPECT_TRUE(Mentions(FailedCheckText([&] { Normal->InsertPatternModifier(2, Warp.get()); }),
                       "index >= 0 && index <= FModifiers.Count()"));
  EXPECT_TRUE(Mentions(FailedCheckText([&] { Normal->InsertPatternModifier(2, Warp.get()); }),
                       "File: RVLNormal"));
}

TEST(NormalTest, VerbsAndParser) {
  std::unique_ptr<PNormal> Normal(Make<PNormal>(idNormal));
  POpticalVerbs Verbs;
  Normal->Interface().LoadVerbs(Verbs);
  ASSERT_EQ(Verbs.PropertyVerbs.size(), 1u);
  EXPECT_EQ(Verbs.PropertyVerbs[0].Name, "uv_mapping");
  std::vector<std::pair<std::string, std::uint32_t>> Custom;
  for (const PVerb &Verb : Verbs.CustomAttributeVerbs)
    Custom.emplace_back(Verb.Name, Verb.Id);
  // Vectors are compared, so the order of the verbs counts as well as their ids. The "-" entries
  // carry 0xFFFFFFFF in place of an attribute id.
  const std::vector<std::pair<std::string, std::uint32_t>> Expected{
      {"list map normal", 0x70360000},
      {"blend map normal", 0x70340000},
      {"bump map normal", 0x70480000},
      {"-", 0xFFFFFFFF},
      {"classical turbulence", 0x70080000},
      {"-", 0xFFFFFFFF},
      {"transform", 0x70170000},
      {"warp black hole", 0x70050000},
      {"warp mapping", 0x70070000},
      {"warp repeat", 0x70040000},
      {"warp turbulence", 0x70060000}};
  EXPECT_EQ(Custom, Expected);
  // A verb is enabled while its slot is free. A caption outside the verb lists throws instead of
  // answering false.
  for (const char *Verb : {"list map normal", "classical turbulence", "uv_mapping", "transform"})
    EXPECT_TRUE(Normal->Interface().GetVerbStatus(Verb)) << Verb;
  EXPECT_TRUE(Mentions(ThrownText([&] { Normal->Interface().GetVerbStatus("quick color"); }),
                       "unknown verb quick color"));

  // The same parser serves both calls. The first fails its check on the missing body before
  // reaching the parser, which is why just one call is recorded at the end.
  RecordingParser Parser;
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { Normal->Interface().InvokeParserOnNormalBody(Parser); }),
               "Owner().NormalBody() != NULL"));
  std::unique_ptr<PNormal> Full = FullNormal();
  Full->SetUVMapping(NewUVMapping());
  // Verbs for single slots go off once the slot is filled, but "warp repeat" stays on, since the
  // modifier list can always take another.
  for (const char *Verb :
       {"bump map normal", "blend map normal", "classical turbulence", "uv_mapping"})
    EXPECT_FALSE(Full->Interface().GetVerbStatus(Verb)) << Verb;
  EXPECT_TRUE(Full->Interface().GetVerbStatus("warp repeat"));
  Parser.Answer = Full.get();
  EXPECT_EQ(Full->Interface().InvokeParserOnNormalBody(Parser), Full.get());
  ASSERT_EQ(Parser.Calls.size(), 1u);
  // The parser operation is chosen to suit the body that NewBody made, and the parent passed along
  // is the normal, not that body.
  EXPECT_EQ(Parser.Calls[0].Operation, "ParseBlendMapNormalBody");
  EXPECT_EQ(Parser.Calls[0].Parent, Full.get());
}

TEST(NormalTest, NamedNormalsLiveInTheirCollection) {
  TestDoubles::TestScene Scene;
  PNormal *Normal = Make<PNormal>(idNormal, "Bumpy");
  Scene.Attributes.Normals.Add(Normal);
  PPovStream S;
  // While declaring, even a normal without a body is written with an empty block, so the name has
  // something to stand for.
  S.Declaring = true;
  Normal->ExportPov(S);
  EXPECT_EQ(S.Text(), "#declare Bumpy =\nnormal {\n}\n\n");
  PNormal *Second = Make<PNormal>(idNormal, "Bumpy");
  // A negative position is raised to 0.
  EXPECT_EQ(Second->Interface().CanInsertTo(-3, Scene.Attributes.Normals.Interface()).Index, 0);
  Second->Interface().InsertTo(0, Scene.Attributes.Normals.Interface());
  EXPECT_EQ(Scene.Attributes.Normals[0], Second);
  // The collection already holds a "Bumpy", so the newcomer is renamed on insertion.
  EXPECT_NE(Second->Name(), "Bumpy");
  std::unique_ptr<PPigment> Pigment(Make<PPigment>(idPigment));
  // As with the slots of a normal, the query answers with a result where the insertion throws, and
  // the pigment remains with the test.
  EXPECT_EQ(Pigment->Interface().CanInsertTo(0, Scene.Attributes.Normals.Interface()).Result,
            irNotAccepted);
  EXPECT_TRUE(Mentions(
      ThrownText([&] { Pigment->Interface().InsertTo(0, Scene.Attributes.Normals.Interface()); }),
      "unknown rhs attribute"));
}

} // namespace
} // namespace RVL
