// The pigment attribute and its solid-colour and colour-list bodies: children and insertion
// positions, chunks, script, display colour, verbs, reports and the hand-over to the importer.

#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"

#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/tests/RVLOpticalTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace OpticalTest;
using TestDoubles::FailedCheckText;

// The caller owns the returned body until it is handed to a pigment. The name is fixed to "S", and
// ChunkByteForByte builds its expected bytes on that. The last two channels, filter and transmit,
// stay 0.
PSolidColorPigmentBody *SolidBody(float R, float G, float B) {
  auto *Body = Make<PSolidColorPigmentBody>(idSolidColorPigmentBody, "S");
  Body->Color = PColor(R, G, B, 0, 0);
  return Body;
}

// A pigment holding a body, a turbulence, two warps and a quick colour, set in another order.
std::unique_ptr<PPigment> FullPigment() {
  std::unique_ptr<PPigment> Pigment(Make<PPigment>(idPigment, "P"));
  // The parts go in in an order that matches neither the display order nor the script order, so a
  // test on this pigment can't pass merely because insertion order was kept. Only the two warps
  // depend on it: "R" becomes modifier 0 and "W" modifier 1.
  Pigment->SetQuickColor(Make<PQuickColor>(idQuickColor, "Q"));
  Pigment->AddPatternModifier(Make<PWarpRepeat>(idWarpRepeat, "R"));
  Pigment->SetTurbulence(Make<PTurbulence>(idTurbulence, "T"));
  Pigment->AddPatternModifier(Make<PWarpTurbulence>(idWarpTurbulence, "W"));
  Pigment->SetPigmentBody(SolidBody(1, 0, 0));
  return Pigment;
}

// Goes through the property factory, so the factories have to be registered before Create is
// called. The cast gives null if the factory made something of another type. The caller owns the
// result until a pigment takes it.
PUVMapping *NewPigmentUVMapping() {
  TestSupport::RegisterOpticalFactories();
  auto *Made = PFactories::Factories().OpticalPropertyFactories().Create(idUVMapping);
  return dynamic_cast<PUVMapping *>(Made);
}

TEST(PigmentTest, EmptyPigment) {
  std::unique_ptr<PPigment> Pigment(Make<PPigment>(idPigment, "P"));
  EXPECT_EQ(Script(*Pigment), "pigment {\n}\n\n");
  EXPECT_EQ(Pigment->Interface().ChildCount(), 0);
  PScriptSanityCheckReport Report;
  Pigment->Interface().LoadScriptReport(Report, false);
  // A missing body is a warning, not an error, and the pigment names itself both as the item and
  // as the attribute concerned.
  ASSERT_EQ(Report.Count(), 1);
  EXPECT_EQ(Report.Entries()[0].Message, "no pigment given");
  EXPECT_FALSE(Report.Entries()[0].IsError);
  EXPECT_EQ(Report.Entries()[0].Item, Pigment.get());
  EXPECT_EQ(Report.Entries()[0].Attribute, Pigment.get());
  // The colour starts at 0.25 so that the check after the call can tell "left alone" from "set to
  // black": without a body or quick colour GetColor returns false and must not touch its argument.
  PModelColor Color(0.25f);
  EXPECT_FALSE(Pigment->Interface().GetColor(Color));
  EXPECT_FLOAT_EQ(Color.Red(), 0.25f);
  // With a body the body reports, and a solid colour has nothing to say.
  Pigment->SetPigmentBody(SolidBody(0, 0, 0));
  // A second report is needed because the first one still holds its entry.
  PScriptSanityCheckReport Quiet;
  Pigment->Interface().LoadScriptReport(Quiet, false);
  EXPECT_EQ(Quiet.Count(), 0);
}

TEST(PigmentTest, ChildrenInDisplayOrder) {
  std::unique_ptr<PPigment> Pigment = FullPigment();
  PPigment::PInterface &I = Pigment->Interface();
  // One body, one turbulence, two warps and one quick colour make 5. Display indices run through
  // all of them, while PatternModifier counts the warps alone, so child 2 is modifier 0 and child
  // 3 is modifier 1.
  ASSERT_EQ(I.ChildCount(), 5);
  EXPECT_EQ(I.Children(0), Pigment->PigmentBody());
  EXPECT_EQ(I.Children(1), Pigment->Turbulence());
  EXPECT_EQ(I.Children(2), Pigment->PatternModifier(0));
  EXPECT_EQ(I.Children(3), Pigment->PatternModifier(1));
  EXPECT_EQ(I.Children(4), Pigment->QuickColor());
  // Index 5 equals the child count and is the first one out of range; for the modifiers the same
  // limit is 2.
  EXPECT_TRUE(Mentions(ThrownText([&] { I.Children(5); }), "index out of bounds"));
  EXPECT_TRUE(Mentions(ThrownText([&] { Pigment->PatternModifier(2); }), "index out of bounds"));
  // The UV mapping is a property, not a child.
  PUVMapping *UV = NewPigmentUVMapping();
  // The pigment takes the mapping over here, so the raw pointer needs no clean-up. ChildCount
  // stays at 5, and code that walks only the children will miss the mapping.
  Pigment->SetUVMapping(UV);
  EXPECT_EQ(I.ChildCount(), 5);
  std::vector<POpticalProperty *> Properties;
  I.GetProperties(Properties);
  EXPECT_EQ(Properties, std::vector<POpticalProperty *>{UV});
}

// The position each question answers, for the parts present.
TEST(PigmentTest, InsertionPositions) {
  // Requested and Expected are display positions. The body and the turbulence, when present, come
  // before the warps, so a transform or warp may go anywhere from Body + Turbulence up to that sum
  // plus Warps, and a request outside this range is clamped to it.
  struct Case {
    bool Body, Turbulence;
    int Warps;
    int Requested;
    int Expected;
  };
  // With body, turbulence and two warps the range is 2 to 4: a request for 0 gives 2, 10 gives 4
  // and 3 stays 3. With a body alone the range is just 1, so -5 gives 1. With nothing present, 7
  // gives 0.
  const Case Cases[] = {
      {true, true, 2, 0, 2},   {true, true, 2, 10, 4},  {true, true, 2, 3, 3},
      {true, false, 0, -5, 1}, {false, false, 0, 7, 0}, {false, true, 1, 1, 1},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(::testing::Message()
                 << C.Body << C.Turbulence << C.Warps << " at " << C.Requested);
    // Each case needs a new pigment, because the insertion at the end of the loop changes the one
    // it works on.
    std::unique_ptr<PPigment> Pigment(Make<PPigment>(idPigment));
    if (C.Body)
      Pigment->SetPigmentBody(SolidBody(0, 0, 0));
    if (C.Turbulence)
      Pigment->SetTurbulence(Make<PTurbulence>(idTurbulence));
    for (int i = 0; i < C.Warps; ++i)
      Pigment->AddPatternModifier(Make<PWarpMapping>(idWarpMapping));
    PPigment::PInterface &I = Pigment->Interface();
    std::unique_ptr<PPatternTransform> Transform(Make<PPatternTransform>(idPatternTransform));
    std::unique_ptr<PWarpBlackHole> Hole(Make<PWarpBlackHole>(idWarpBlackHole));
    // Asking changes nothing, so the same transform can be asked about twice and inserted
    // afterwards.
    EXPECT_EQ(I.CanInsertPatternTransform(C.Requested, *Transform).Result, irOk);
    EXPECT_EQ(I.CanInsertPatternTransform(C.Requested, *Transform).Index, C.Expected);
    EXPECT_EQ(I.CanInsertWarpBlackHole(C.Requested, *Hole).Index, C.Expected);
    std::unique_ptr<PQuickColor> Quick(Make<PQuickColor>(idQuickColor));
    // The quick colour goes behind all modifiers, whatever position is asked for: a request for 0
    // with a body, a turbulence and two warps gives 4.
    const int Modifiers = (C.Body ? 1 : 0) + (C.Turbulence ? 1 : 0) + C.Warps;
    EXPECT_EQ(I.CanInsertQuickColor(0, *Quick).Index, Modifiers);
    std::unique_ptr<PTurbulence> Other(Make<PTurbulence>(idTurbulence));
    // The turbulence has one place, right after the body, so the requested 5 is ignored and the
    // answer is 1 with a body and 0 without. When the place is taken the index is -1 and must not
    // be used as a position.
    const InsertResult Turbulence = I.CanInsertTurbulence(5, *Other);
    EXPECT_EQ(Turbulence.Result, C.Turbulence ? irOccupied : irOk);
    EXPECT_EQ(Turbulence.Index, C.Turbulence ? -1 : (C.Body ? 1 : 0));

    // The insertion lands where the question said, also for a position the question clamped.
    I.InsertPatternTransform(C.Requested, *Transform);
    // Children takes a display position, so this also shows that the insertion turned it into the
    // right place in the modifier list.
    EXPECT_EQ(I.Children(C.Expected), Transform.get());
    // The pigment owns the transform from here on; leaving it in the unique_ptr as well would give
    // it two owners.
    Transform.release();
  }
}

TEST(PigmentTest, OccupiedPlaces) {
  std::unique_ptr<PPigment> Pigment = FullPigment();
  PPigment::PInterface &I = Pigment->Interface();
  PPigmentBody *Body = Pigment->PigmentBody();
  // Inserting the body that already holds the place is accepted and changes nothing. Only a
  // different body counts as an overwrite, and the same rule holds for the turbulence below.
  I.InsertPigmentBody(0, *Body);
  EXPECT_EQ(Pigment->PigmentBody(), Body);
  EXPECT_EQ(I.CanInsertPigmentBody(0, *Body).Result, irOk);
  // Refused parts stay in their unique_ptr, because an insertion that throws doesn't take them
  // over.
  std::unique_ptr<PColorListPigmentBody> Second(
      Make<PColorListPigmentBody>(idColorListPigmentBody));
  EXPECT_EQ(I.CanInsertPigmentBody(0, *Second).Result, irOccupied);
  EXPECT_EQ(I.CanInsertPigmentBody(0, *Second).Index, -1);
  EXPECT_TRUE(
      Mentions(ThrownText([&] { I.InsertPigmentBody(0, *Second); }), "modifier overwrite attempt"));
  std::unique_ptr<PTurbulence> Turbulence(Make<PTurbulence>(idTurbulence));
  EXPECT_TRUE(Mentions(ThrownText([&] { I.InsertTurbulence(0, *Turbulence); }),
                       "modifier overwrite attempt"));
  I.InsertTurbulence(0, *Pigment->Turbulence());
  // The quick colour's place is guarded like the others, but its exception has a text of its own,
  // so the messages can't be matched with one common string.
  std::unique_ptr<PQuickColor> Quick(Make<PQuickColor>(idQuickColor));
  EXPECT_EQ(I.CanInsertQuickColor(0, *Quick).Result, irOccupied);
  EXPECT_TRUE(Mentions(ThrownText([&] { I.InsertQuickColor(0, *Quick); }),
                       "attempt to overwrite attribute modifier"));
  // Both mappings start out owned by the test. First passes to the pigment at InsertTo but is
  // released only at the end, so nothing in between may leave the test early.
  std::unique_ptr<PUVMapping> First(NewPigmentUVMapping()), Other(NewPigmentUVMapping());
  EXPECT_EQ(First->Interface().CanInsertTo(I), irOk);
  First->Interface().InsertTo(I);
  EXPECT_EQ(Pigment->UVMapping(), First.get());
  EXPECT_EQ(I.CanInsertUVMapping(*Other), irOccupied);
  EXPECT_TRUE(
      Mentions(ThrownText([&] { I.InsertUVMapping(*Other); }), "property overwrite attempt"));
  // A refused part must not keep a parent pointer, since it goes on living apart from the pigment.
  EXPECT_EQ(Second->Parent(), nullptr);
  EXPECT_EQ(Other->Parent(), nullptr);
  First.release();
}

// On an empty pigment the only valid modifier index is 0, so both 1 and -1 fail. Unlike the
// interface's insertion, which clamps its position, InsertPatternModifier demands an exact index
// in the modifier list.
TEST(PigmentTest, InsertingAtAnUncheckedIndexFailsTheCheck) {
  std::unique_ptr<PPigment> Pigment(Make<PPigment>(idPigment));
  std::unique_ptr<PWarpRepeat> Warp(Make<PWarpRepeat>(idWarpRepeat));
  // The pointer is passed with get() and not release(), so the warp still has an owner when the
  // check fails.
  EXPECT_TRUE(Mentions(FailedCheckText([&] { Pigment->InsertPatternModifier(1, Warp.get()); }),
                       "index >= 0 && index <= FModifiers.Count()"));
  EXPECT_TRUE(Mentions(FailedCheckText([&] { Pigment->InsertPatternModifier(-1, Warp.get()); }),
                       "File: RVLPigment"));
  // The check comes before the warp is attached, so a failed call leaves the warp without a parent
  // and fit to be inserted again.
  EXPECT_EQ(Warp->Parent(), nullptr);
  // An index equal to the count is allowed and appends.
  Pigment->InsertPatternModifier(0, Warp.release());
  EXPECT_EQ(Pigment->PatternModifierCount(), 1);
}

TEST(PigmentTest, SettersAndRemovalNeverDelete) {
  std::unique_ptr<PPigment> Pigment = FullPigment();
  // Ownership has to be secured before the setter runs: SetPigmentBody unlinks the former body
  // without deleting it, and the pigment would no longer lead to it afterwards.
  std::unique_ptr<PPigmentBody> Old(Pigment->PigmentBody());
  Pigment->SetPigmentBody(SolidBody(0, 1, 0));
  EXPECT_EQ(Old->Parent(), nullptr);
  EXPECT_FALSE(Pigment->HasCustomAttribute(Old.get()));

  std::unique_ptr<PPatternModifier> Warp(Pigment->PatternModifier(0));
  // Removal goes by pointer, not by index. The list closes up, so the second warp becomes modifier
  // 0, which is where it is fetched further down.
  Pigment->RemovePatternModifier(Warp.get());
  EXPECT_EQ(Warp->Parent(), nullptr);
  EXPECT_EQ(Pigment->PatternModifierCount(), 1);
  // The warp is no longer in the list, so removing it again throws. A null pointer gets the same
  // message and is not quietly ignored.
  EXPECT_TRUE(
      Mentions(ThrownText([&] { Pigment->RemovePatternModifier(Warp.get()); }), "bad modifier"));
  EXPECT_TRUE(
      Mentions(ThrownText([&] { Pigment->RemovePatternModifier(nullptr); }), "bad modifier"));

  // Detaching through the interfaces hands each part back.
  std::unique_ptr<PQuickColor> Quick(Pigment->QuickColor());
  // While the unique_ptr is being set up the pigment still holds the part as well; the detach ends
  // that double ownership, so the two lines belong together. The same pairing is used for every
  // part below.
  Quick->Interface().DetachFromParent();
  EXPECT_EQ(Pigment->QuickColor(), nullptr);
  std::unique_ptr<PTurbulence> Turbulence(Pigment->Turbulence());
  Turbulence->Interface().DetachFromParent();
  EXPECT_EQ(Pigment->Turbulence(), nullptr);
  std::unique_ptr<PPatternModifier> Other(Pigment->PatternModifier(0));
  Other->Interface().DetachFromParent();
  EXPECT_EQ(Pigment->PatternModifierCount(), 0);
  std::unique_ptr<PUVMapping> UV(NewPigmentUVMapping());
  // The mapping is given with get(), so the test remains an owner and has to detach it before
  // either side is destroyed.
  Pigment->SetUVMapping(UV.get());
  UV->Interface().DetachFromParent();
  EXPECT_EQ(Pigment->UVMapping(), nullptr);
  EXPECT_EQ(UV->Parent(), nullptr);
  std::unique_ptr<PPigmentBody> Body(Pigment->PigmentBody());
  Body->Interface().DetachFromParent();
  EXPECT_EQ(Pigment->PigmentBody(), nullptr);
  // All parts were taken out one by one, so nothing may be left below the pigment.
  EXPECT_EQ(Pigment->DescendantCount(), 0);
}

TEST(PigmentTest, ScriptOrderIsFixed) {
  std::unique_ptr<PPigment> Pigment = FullPigment();
  Pigment->SetUVMapping(NewPigmentUVMapping());
  // The script order differs from the display order: the warps come before the plain turbulence
  // here, though the turbulence is child 1 and the warps are children 2 and 3. The two turbulences
  // print the same four lines, and only the enclosing warp block tells them apart.
  EXPECT_EQ(Script(*Pigment), "pigment {\n"
                              "  uv_mapping\n"
                              "  color rgbft <1.000,0.000,0.000,0.000,0.000>\n"
                              "  warp {\n"
                              "    repeat  1.000*x\n"
                              "  }\n"
                              "  warp {\n"
                              "    turbulence <0.000,0.000,0.000>\n"
                              "    octaves 6\n"
                              "    lambda 2.000\n"
                              "    omega 0.500\n"
                              "  }\n"
                              "  turbulence <0.000,0.000,0.000>\n"
                              "  octaves 6\n"
                              "  lambda 2.000\n"
                              "  omega 0.500\n"
                              "  quick_color rgbft <0.000,0.000,0.000,0.000,0.000>\n"
                              "}\n\n");
}

TEST(PigmentTest, NamedPigmentIsDeclared) {
  TestDoubles::TestScene Scene;
  PPigment *Pigment = Make<PPigment>(idPigment, "Red");
  Pigment->SetPigmentBody(SolidBody(1, 0, 0));
  // The collection takes the pigment over, which is why it is held by a plain pointer.
  Scene.Attributes.Pigments.Add(Pigment);
  PPovStream S;
  // Declaring puts the "#declare Red =" line ahead of the block; the name "Red" appears nowhere
  // else in the script.
  S.Declaring = true;
  Pigment->ExportPov(S);
  EXPECT_EQ(S.Text(),
            "#declare Red =\npigment {\n  color rgbft <1.000,0.000,0.000,0.000,0.000>\n}\n\n");
  // New pigments come in through the collection's interface, named anew when the name is taken.
  PPigment *Second = Make<PPigment>(idPigment, "Red");
  // The requested position 9 is clamped to the end of the collection, which is 1 because it holds
  // one pigment.
  EXPECT_EQ(Second->Interface().CanInsertTo(9, Scene.Attributes.Pigments.Interface()).Index, 1);
  // The name is changed during this insertion, so code that looks the pigment up afterwards has to
  // ask it for its name again.
  Second->Interface().InsertTo(1, Scene.Attributes.Pigments.Interface());
  EXPECT_EQ(Scene.Attributes.Pigments[1], Second);
  EXPECT_NE(Second->Name(), "Red");
  // A normal is refused because of its type, and the unique_ptr keeps it.
  std::unique_ptr<PNormal> Normal(Make<PNormal>(idNormal));
  EXPECT_EQ(Normal->Interface().CanInsertTo(0, Scene.Attributes.Pigments.Interface()).Result,
            irNotAccepted);
}

TEST(PigmentTest, ChunkByteForByte) {
  std::unique_ptr<PPigment> Pigment = FullPigment();
  Pigment->SetUVMapping(NewPigmentUVMapping());
  // The body's chunk holds its name and the five colour channels. Without a wave modifier nothing
  // follows them.
  const std::string Body = Framed(idSolidColorPigmentBody, Text("S") + ColorChunk(1, 0, 0, 0, 0));
  EXPECT_EQ(Chunk(*Pigment->PigmentBody()), Body);
  // The length 12 has to be given, because the bytes include zeros and a string built from the
  // literal alone would end at the first one.
  const std::string UV("\x00\x00\x45\x70\x04\x00\x00\x00\xFF\xFF\xFF\xFF", 12);
  // The order is name, UV mapping, body, modifier count, modifiers, turbulence, quick colour. The
  // count of 2 covers the warps only; the other parts are told apart by their own chunks.
  EXPECT_EQ(Chunk(*Pigment),
            Framed(idPigment, Text("P") + UV + Body + Int(2) + Chunk(*Pigment->PatternModifier(0)) +
                                  Chunk(*Pigment->PatternModifier(1)) +
                                  Chunk(*Pigment->Turbulence()) + Chunk(*Pigment->QuickColor())));
  // An absent part leaves no chunk; the modifier count is always there.
  std::unique_ptr<PPigment> Empty(Make<PPigment>(idPigment, "E"));
  EXPECT_EQ(Chunk(*Empty), Framed(idPigment, Text("E") + Int(0)));
}

TEST(PigmentTest, SavedAndLoadedAgain) {
  std::unique_ptr<PPigment> Pigment = FullPigment();
  Pigment->SetUVMapping(NewPigmentUVMapping());
  auto *Hole = Make<PWarpBlackHole>(idWarpBlackHole, "H");
  Hole->SetInverseFlag(true);
  // The index counts modifiers, not children, so the hole lands between "R" and "W". That makes
  // the loaded order worth checking, since a hole in first or last place would show less.
  Pigment->InsertPatternModifier(1, Hole);
  const std::string Saved = Chunk(*Pigment);
  std::unique_ptr<PPigment> Loaded(Make<PPigment>(idPigment));
  Load(*Loaded, Saved);
  // Saving the loaded pigment again and comparing bytes covers every stored field at once; a field
  // that was saved but not read back would show up here.
  EXPECT_EQ(Chunk(*Loaded), Saved);
  EXPECT_EQ(Script(*Loaded), Script(*Pigment));
  ASSERT_EQ(Loaded->PatternModifierCount(), 3);
  EXPECT_EQ(Loaded->PatternModifier(1)->Identifier(), idWarpBlackHole);
  // Loading has to set the parent of each part it creates, and the bytes don't show whether it
  // did, so this is checked apart.
  EXPECT_EQ(Loaded->PatternModifier(1)->Parent(), Loaded.get());
  EXPECT_EQ(Loaded->UVMapping()->Parent(), Loaded.get());
  // Body, turbulence, three warps and quick colour make 6; the UV mapping is not counted.
  EXPECT_EQ(Loaded->Interface().ChildCount(), 6);

  std::unique_ptr<PPigment> Empty(Make<PPigment>(idPigment, "E"));
  std::unique_ptr<PPigment> LoadedEmpty(Make<PPigment>(idPigment));
  Load(*LoadedEmpty, Chunk(*Empty));
  EXPECT_EQ(LoadedEmpty->Interface().ChildCount(), 0);
  EXPECT_EQ(LoadedEmpty->UVMapping(), nullptr);
}

// Three modifier chunks under a count of 2: all three are read, then the count check fails
// before the turbulence and the quick colour that follow are read.
TEST(PigmentTest, StoredCountMustMatchTheModifiers) {
  std::unique_ptr<PWarpRepeat> Warp(Make<PWarpRepeat>(idWarpRepeat, "R"));
  std::unique_ptr<PTurbulence> Turbulence(Make<PTurbulence>(idTurbulence, "T"));
  // The same warp can be written three times because only its bytes matter; loading makes a
  // separate modifier from each chunk.
  const std::string Bytes = Framed(idPigment, Text("P") + Int(2) + Chunk(*Warp) + Chunk(*Warp) +
                                                  Chunk(*Warp) + Chunk(*Turbulence));
  std::unique_ptr<PPigment> Loaded(Make<PPigment>(idPigment));
  EXPECT_TRUE(Mentions(FailedCheckText([&] { Load(*Loaded, Bytes); }), "FModifiers.Count() == c"));
  // A failed load is not rolled back: the three modifiers read so far stay in the pigment, which
  // still owns them.
  EXPECT_EQ(Loaded->PatternModifierCount(), 3);
  EXPECT_EQ(Loaded->Turbulence(), nullptr);
}

TEST(PigmentTest, DisplayColourAndEvaluation) {
  std::unique_ptr<PPigment> Pigment(Make<PPigment>(idPigment));
  Pigment->SetPigmentBody(SolidBody(0, 1, 0));
  auto *Quick = Make<PQuickColor>(idQuickColor);
  // Blue against the body's green shows which of the two GetColor picked, and the transmit value
  // of 0.75 has to reach the display colour as transparency level 1.
  Quick->Color = PColor(0, 0, 1, 0, 0.75f);
  Pigment->SetQuickColor(Quick);
  PModelColor Color(0);
  ASSERT_TRUE(Pigment->Interface().GetColor(Color));
  EXPECT_FLOAT_EQ(Color.Blue(), 1);
  EXPECT_EQ(Color.TransparencyLevel(), 1);
  // The quick colour is for display only, so it takes no part in evaluation although it is a
  // child. A turbulence that isn't in this pigment takes no part either, and null fails a check
  // instead of returning false.
  EXPECT_FALSE(Pigment->Interface().IsEvaluationParticipant(Quick));
  EXPECT_TRUE(Pigment->Interface().IsEvaluationParticipant(Pigment->PigmentBody()));
  std::unique_ptr<PTurbulence> Stranger(Make<PTurbulence>(idTurbulence));
  EXPECT_FALSE(Pigment->Interface().IsEvaluationParticipant(Stranger.get()));
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { Pigment->Interface().IsEvaluationParticipant(nullptr); }),
               "rhs != NULL"));

  // Removing only unlinks, so the quick colour has to be deleted by hand, and in this order:
  // deleting it first would leave the pigment with a dangling pointer.
  Pigment->RemoveCustomAttribute(Quick);
  delete Quick;
  ASSERT_TRUE(Pigment->Interface().GetColor(Color));
  EXPECT_FLOAT_EQ(Color.Green(), 1);
  // Color still holds the blue of the earlier call, so this also shows that GetColor overwrites
  // all channels and doesn't add to them.
  EXPECT_FLOAT_EQ(Color.Blue(), 0);

  // A colour list shows its first colour whatever its pattern.
  std::unique_ptr<PPigmentBody> Solid(Pigment->PigmentBody());
  // The slot is emptied before the list goes in; the green body lives on in its unique_ptr.
  Pigment->SetPigmentBody(nullptr);
  auto *List = Make<PColorListPigmentBody>(idColorListPigmentBody);
  List->SetPatternType(PColorListPigmentBody::ptHexagon);
  Pigment->SetPigmentBody(List);
  ASSERT_TRUE(Pigment->Interface().GetColor(Color));
  EXPECT_FLOAT_EQ(Color.Red(), 1);
  EXPECT_FLOAT_EQ(Color.Green(), 0);
}

TEST(PigmentTest, Verbs) {
  std::unique_ptr<PPigment> Pigment(Make<PPigment>(idPigment));
  POpticalVerbs Verbs;
  Pigment->Interface().LoadVerbs(Verbs);
  ASSERT_EQ(Verbs.PropertyVerbs.size(), 1u);
  EXPECT_EQ(Verbs.PropertyVerbs[0].Name, "uv_mapping");
  EXPECT_EQ(Verbs.PropertyVerbs[0].Id, idUVMapping);
  // Names and ids are copied into pairs so that the whole list, its order included, is compared in
  // one step.
  std::vector<std::pair<std::string, std::uint32_t>> Custom;
  for (const PVerb &Verb : Verbs.CustomAttributeVerbs)
    Custom.emplace_back(Verb.Name, Verb.Id);
  // The entries named "-" divide the verbs into bodies, turbulence, transform and warps, and quick
  // colour. They are part of the list, so adding or moving a verb changes this table as well.
  const std::vector<std::pair<std::string, std::uint32_t>> Expected{
      {"solid color pigment", 0x70130000},
      {"color list pigment", 0x70370000},
      {"pigment list pigment", 0x70380000},
      {"blend map pigment", 0x70350000},
      {"image map pigment", 0x70490000},
      {"-", 0xFFFFFFFF},
      {"classical turbulence", 0x70080000},
      {"-", 0xFFFFFFFF},
      {"transform", 0x70170000},
      {"warp black hole", 0x70050000},
      {"warp mapping", 0x70070000},
      {"warp repeat", 0x70040000},
      {"warp turbulence", 0x70060000},
      {"-", 0xFFFFFFFF},
      {"quick color", 0x70150000}};
  EXPECT_EQ(Custom, Expected);

  // A verb is enabled when its part could be inserted now, so on an empty pigment all of these
  // are.
  PPigment::PInterface &I = Pigment->Interface();
  for (const char *Verb : {"solid color pigment", "image map pigment", "classical turbulence",
                           "transform", "warp repeat", "quick color", "uv_mapping"})
    EXPECT_TRUE(I.GetVerbStatus(Verb)) << Verb;
  std::unique_ptr<PPigment> Full = FullPigment();
  Full->SetUVMapping(NewPigmentUVMapping());
  // Body, turbulence, quick colour and UV mapping have one place each. A single body disables the
  // verbs of the other body types too, since they share that place.
  for (const char *Verb : {"color list pigment", "blend map pigment", "classical turbulence",
                           "quick color", "uv_mapping"})
    EXPECT_FALSE(Full->Interface().GetVerbStatus(Verb)) << Verb;
  // Transforms and warps go into a list, so the two warps already there don't disable their verbs.
  for (const char *Verb : {"transform", "warp black hole", "warp mapping", "warp turbulence"})
    EXPECT_TRUE(Full->Interface().GetVerbStatus(Verb)) << Verb;
  // "wave modifier" is a verb of the pigment bodies, not of the pigment, so it is unknown here. An
  // unknown verb throws, naming the verb, and doesn't just count as disabled.
  EXPECT_TRUE(Mentions(ThrownText([&] { I.GetVerbStatus("wave modifier"); }),
                       "unknown verb wave modifier"));
}

TEST(PigmentTest, ClonesShareNothing) {
  std::unique_ptr<PPigment> Pigment = FullPigment();
  Pigment->SetUVMapping(NewPigmentUVMapping());
  std::unique_ptr<PPigment> Copy(Pigment->Clone());
  // Equal bytes show that the values were copied, the name included; the pointer checks below show
  // that the objects were not shared.
  EXPECT_EQ(Chunk(*Copy), Chunk(*Pigment));
  EXPECT_EQ(Copy->Parent(), nullptr);
  for (int i = 0; i < Copy->Interface().ChildCount(); ++i) {
    EXPECT_NE(Copy->Interface().Children(i), Pigment->Interface().Children(i));
    EXPECT_EQ(Copy->Interface().Children(i)->Interface().Parent(), Copy.get());
  }
  // The loop over the children doesn't reach the UV mapping, so it needs its own checks.
  EXPECT_NE(Copy->UVMapping(), Pigment->UVMapping());
  EXPECT_EQ(Copy->UVMapping()->Parent(), Copy.get());
}

TEST(PigmentTest, BodiesHandOverToTheParser) {
  std::unique_ptr<PPigment> Pigment(Make<PPigment>(idPigment));
  RecordingParser Parser;
  // The recording parser notes each call and returns Answer, so the test can tell that the
  // parser's result comes back unchanged.
  Parser.Answer = Pigment.get();
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { Pigment->Interface().InvokeParserOnPigmentBody(Parser); }),
               "Owner().PigmentBody() != NULL"));

  PSolidColorPigmentBody *Solid = SolidBody(0, 0, 0);
  Pigment->SetPigmentBody(Solid);
  EXPECT_EQ(Pigment->Interface().InvokeParserOnPigmentBody(Parser), Pigment.get());
  // Exactly one call is on record, so the failed attempt without a body never reached the parser.
  ASSERT_EQ(Parser.Calls.size(), 1u);
  // The pigment doesn't ask for the type of its body: the body itself picks the parser operation
  // and passes on its parent and itself.
  EXPECT_EQ(Parser.Calls[0].Operation, "ParseSolidColorPigmentBody");
  EXPECT_EQ(Parser.Calls[0].Parent, Pigment.get());
  EXPECT_EQ(Parser.Calls[0].Body, Solid);

  std::unique_ptr<PPigmentBody> Old(Solid);
  Pigment->SetPigmentBody(nullptr);
  auto *List = Make<PColorListPigmentBody>(idColorListPigmentBody);
  Pigment->SetPigmentBody(List);
  // A null answer from the parser is passed through as null and is not turned into a failed check.
  Parser.Answer = nullptr;
  EXPECT_EQ(Pigment->Interface().InvokeParserOnPigmentBody(Parser), nullptr);
  ASSERT_EQ(Parser.Calls.size(), 2u);
  EXPECT_EQ(Parser.Calls[1].Operation, "ParseColorListPigmentBody");
  EXPECT_EQ(Parser.Calls[1].Body, List);

  std::unique_ptr<PPigment> Foreign(Make<PPigment>(idPigment));
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { List->Interface().InvokeParser(Foreign.get(), Parser); }),
               "Owner().Parent() == Parent"));
  // Old was detached and has no parent, so comparing its parent with the null argument would
  // succeed. The separate check for null is what stops this call.
  EXPECT_TRUE(Mentions(FailedCheckText([&] { Old->Interface().InvokeParser(nullptr, Parser); }),
                       "Parent != NULL"));
  EXPECT_EQ(Parser.Calls.size(), 2u);
}

// A body's single wave modifier, for both bodies.
TEST(PigmentBodyTest, WaveModifierSlot) {
  for (std::uint32_t Id : {idSolidColorPigmentBody, idColorListPigmentBody}) {
    SCOPED_TRACE(Id);
    std::unique_ptr<PPigmentBody> Body(Make<PPigmentBody>(Id, "B"));
    PPigmentBody::PInterface &I = Body->Interface();
    POpticalVerbs Verbs;
    I.LoadVerbs(Verbs);
    ASSERT_EQ(Verbs.CustomAttributeVerbs.size(), 1u);
    EXPECT_EQ(Verbs.CustomAttributeVerbs[0].Name, "wave modifier");
    EXPECT_EQ(Verbs.CustomAttributeVerbs[0].Id, idWaveModifier);
    EXPECT_TRUE(I.GetVerbStatus("wave modifier"));
    EXPECT_TRUE(Mentions(ThrownText([&] { I.GetVerbStatus("quick color"); }), "unknown verb"));
    EXPECT_EQ(I.ChildCount(), 0);

    auto *Wave = Make<PWaveModifier>(idWaveModifier, "W");
    // There is only one place, so the requested position 3 becomes 0.
    EXPECT_EQ(Wave->Interface().CanInsertTo(3, I).Index, 0);
    Wave->Interface().InsertTo(3, I);
    EXPECT_EQ(Body->WaveModifier(), Wave);
    EXPECT_FALSE(I.GetVerbStatus("wave modifier"));
    ASSERT_EQ(I.ChildCount(), 1);
    EXPECT_EQ(I.Children(0), Wave);
    EXPECT_TRUE(Mentions(ThrownText([&] { I.Children(1); }), "index out of bounds"));
    // The modifier already in place may be inserted again without effect; only another one is
    // refused.
    I.InsertWaveModifier(0, *Wave);
    std::unique_ptr<PWaveModifier> Second(Make<PWaveModifier>(idWaveModifier));
    EXPECT_EQ(I.CanInsertWaveModifier(0, *Second).Result, irOccupied);
    EXPECT_TRUE(Mentions(ThrownText([&] { I.InsertWaveModifier(0, *Second); }),
                         "modifier overwrite attempt"));

    // Saved after the body's own fields, read back, and written after the body's lines.
    Wave->SetWaveForm(PWaveModifier::wfSineWave);
    const std::string Saved = Chunk(*Body);
    // The last 4 bytes of the body's chunk are its end mark, so the wave modifier's chunk has to
    // lie directly before them.
    EXPECT_EQ(Saved.substr(Saved.size() - 4 - Chunk(*Wave).size(), Chunk(*Wave).size()),
              Chunk(*Wave));
    std::unique_ptr<PPigmentBody> Loaded(Make<PPigmentBody>(Id));
    Load(*Loaded, Saved);
    ASSERT_NE(Loaded->WaveModifier(), nullptr);
    EXPECT_EQ(Loaded->WaveModifier()->WaveForm(), PWaveModifier::wfSineWave);
    EXPECT_EQ(Chunk(*Loaded), Saved);
    const std::string Text = Script(*Body);
    EXPECT_EQ(Text.substr(Text.size() - Script(*Wave).size()), Script(*Wave));

    // The cast is needed because Clone on the base class returns a more general type.
    std::unique_ptr<PPigmentBody> Copy(static_cast<PPigmentBody *>(Body->Clone()));
    EXPECT_NE(Copy->WaveModifier(), Wave);
    EXPECT_EQ(Chunk(*Copy), Saved);

    // The unique_ptr takes the modifier before the detach, since afterwards the body no longer
    // holds it and nothing else would delete it.
    std::unique_ptr<PWaveModifier> Taken(Wave);
    Wave->Interface().DetachFromParent();
    EXPECT_EQ(Body->WaveModifier(), nullptr);
    EXPECT_EQ(Wave->Parent(), nullptr);

    // A body goes into pigments only.
    std::unique_ptr<PNormal> Normal(Make<PNormal>(idNormal));
    EXPECT_EQ(I.CanInsertTo(0, Normal->Interface()).Result, irNotAccepted);
  }
}

struct PigmentListCase {
  const char *Name;
  PColorListPigmentBody::Pattern_Type Pattern;
  const char *Expected;
};

TEST(ColorListPigmentBodyTest, ScriptByPattern) {
  // Checker and brick write two colours and hexagon three, while the brick sizes and mortar are
  // written for brick alone. The value 3 matches no known pattern and has to give an empty script
  // instead of a failure.
  const PigmentListCase Cases[] = {
      {"checker", PColorListPigmentBody::ptChecker,
       "checker\ncolor rgbft <1.000,0.000,0.000,0.000,0.000>\n"
       "color rgbft <0.000,1.000,0.000,0.000,0.000>\n"},
      {"brick", PColorListPigmentBody::ptBrick,
       "brick\ncolor rgbft <1.000,0.000,0.000,0.000,0.000>\n"
       "color rgbft <0.000,1.000,0.000,0.000,0.000>\n"
       "brick_size < 8.000, 3.000, 4.500 >\nmortar 0.500\n"},
      {"hexagon", PColorListPigmentBody::ptHexagon,
       "hexagon\ncolor rgbft <1.000,0.000,0.000,0.000,0.000>\n"
       "color rgbft <0.000,1.000,0.000,0.000,0.000>\n"
       "color rgbft <0.000,0.000,1.000,0.000,0.000>\n"},
      {"damaged", static_cast<PColorListPigmentBody::Pattern_Type>(3), ""},
  };
  for (const PigmentListCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    std::unique_ptr<PColorListPigmentBody> Body(
        Make<PColorListPigmentBody>(idColorListPigmentBody));
    Body->SetPatternType(C.Pattern);
    EXPECT_EQ(Script(*Body), C.Expected);
  }
  std::unique_ptr<PSolidColorPigmentBody> Solid(
      Make<PSolidColorPigmentBody>(idSolidColorPigmentBody));
  EXPECT_EQ(Script(*Solid), "color rgbft <0.000,0.000,0.000,0.000,0.000>\n");
  // Starting at 0.5 makes sure that the zeros below come from the body's default black and not
  // from the initial value.
  PModelColor Color(0.5f);
  EXPECT_TRUE(Solid->Interface().GetColor(Color));
  EXPECT_FLOAT_EQ(Color.Red(), 0);
  EXPECT_FLOAT_EQ(Color.Green(), 0);
}

TEST(ColorListPigmentBodyTest, BoundsAndChunk) {
  std::unique_ptr<PColorListPigmentBody> Body(
      Make<PColorListPigmentBody>(idColorListPigmentBody, "L"));
  // The setters raise anything below 0.001 to 0.001, so 0 and -1 both end there. NaN does too,
  // which a plain "less than" test would miss because every such comparison with NaN is false. The
  // ordinary value 2 passes unchanged.
  Body->SetBrickSizeY(0);
  Body->SetMortar(-1);
  Body->SetBrickSizeZ(std::numeric_limits<float>::quiet_NaN());
  Body->SetBrickSizeX(2);
  EXPECT_FLOAT_EQ(Body->BrickSizeX(), 2);
  EXPECT_FLOAT_EQ(Body->BrickSizeY(), 0.001f);
  EXPECT_FLOAT_EQ(Body->BrickSizeZ(), 0.001f);
  EXPECT_FLOAT_EQ(Body->Mortar(), 0.001f);
  Body->Color3 = PColor(0.5f, 0.5f, 0.5f, 0.25f, 0);
  // All fields are stored whatever the pattern: name, pattern type, the sizes X, Y and Z, mortar,
  // then the three colours.
  EXPECT_EQ(Chunk(*Body),
            Framed(idColorListPigmentBody,
                   Text("L") + Int(1) + Float(2) + Float(0.001f) + Float(0.001f) + Float(0.001f) +
                       ColorChunk(1, 0, 0, 0, 0) + ColorChunk(0, 1, 0, 0, 0) +
                       ColorChunk(0.5f, 0.5f, 0.5f, 0.25f, 0)));

  // A file's values are taken as they are, the third colour of a checker included.
  std::unique_ptr<PColorListPigmentBody> Loaded(
      Make<PColorListPigmentBody>(idColorListPigmentBody));
  // Loading doesn't go through the bounds of the setters, so a stored mortar of 0 stays 0 where
  // SetMortar would have made it 0.001.
  Load(*Loaded, Framed(idColorListPigmentBody, Text("L") + Int(0) + Float(1) + Float(2) + Float(3) +
                                                   Float(0) + ColorChunk(1, 1, 0, 0, 0) +
                                                   ColorChunk(0, 1, 1, 0, 0) +
                                                   ColorChunk(0.5f, 0.5f, 0.5f, 0.25f, 0)));
  EXPECT_EQ(Loaded->PatternType(), PColorListPigmentBody::ptBrick);
  EXPECT_FLOAT_EQ(Loaded->Mortar(), 0);
  EXPECT_FLOAT_EQ(Loaded->BrickSizeZ(), 3);
  EXPECT_FLOAT_EQ(Loaded->Color3.Filter(), 0.25f);
  EXPECT_EQ(Loaded->WaveModifier(), nullptr);
  // The third colour was loaded but a brick doesn't write it.
  EXPECT_EQ(Script(*Loaded), "brick\ncolor rgbft <1.000,1.000,0.000,0.000,0.000>\n"
                             "color rgbft <0.000,1.000,1.000,0.000,0.000>\n"
                             "brick_size < 1.000, 2.000, 3.000 >\nmortar 0.000\n");
}

TEST(ColorListPigmentBodyTest, BritishSpelling) {
  std::unique_ptr<PSolidColorPigmentBody> Solid(
      Make<PSolidColorPigmentBody>(idSolidColorPigmentBody));
  // The spelling is a global setting. It is put back before the text is compared, because the
  // other script tests expect "color".
  PPovSDL::PovSDL().SetUseBritishSpelling(true);
  const std::string Text = Script(*Solid);
  PPovSDL::PovSDL().SetUseBritishSpelling(false);
  EXPECT_EQ(Text, "colour rgbft <0.000,0.000,0.000,0.000,0.000>\n");
}

} // namespace
} // namespace RVL
