// The solid-colour density body: its colour line, chunk, wave modifier, colour and importer call.

#include "Tavrel_Kernel/Tavrel_Opticals/RVLSolidColorDensityBody.h"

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

// Returns a bare pointer that the caller must place: in a unique_ptr, or in a density that takes
// it over. The default name "S" reappears in the expected chunks.
PSolidColorDensityBody *NewSolid(const std::string &Name = "S") {
  return Make<PSolidColorDensityBody>(idSolidColorDensityBody, Name);
}

TEST(SolidColorDensityBodyTest, ScriptAndChunk) {
  std::unique_ptr<PSolidColorDensityBody> Body(NewSolid());
  EXPECT_EQ(Script(*Body), "color rgbft <0.000,0.000,0.000,0.000,0.000>\n");
  EXPECT_EQ(Chunk(*Body), Framed(idSolidColorDensityBody, Text("S") + ColorChunk(0, 0, 0, 0, 0)));
  Body->Color = PColor(1, 0, 0, 0, 0);
  PPovStream S;
  S.IndentLevel = 1;
  Body->ExportPov(S);
  EXPECT_EQ(S.Text(), "  color rgbft <1.000,0.000,0.000,0.000,0.000>\n");
  // The spelling is a setting shared by the whole program, so the text is stored and the setting
  // put back before anything is compared.
  PPovSDL::PovSDL().SetUseBritishSpelling(true);
  const std::string British = Script(*Body);
  PPovSDL::PovSDL().SetUseBritishSpelling(false);
  EXPECT_EQ(British, "colour rgbft <1.000,0.000,0.000,0.000,0.000>\n");

  Body->Color = PColor(0.25f, 0.5f, 0.75f, 0.1f, 0.2f);
  // The body takes the modifier over. Its script follows the colour line, and its chunk stands
  // inside the body's own frame, after the colour.
  Body->SetWaveModifier(Make<PWaveModifier>(idWaveModifier, "W"));
  EXPECT_EQ(Script(*Body),
            "color rgbft <0.250,0.500,0.750,0.100,0.200>\n" + Script(*Body->WaveModifier()));
  const std::string Expected =
      Framed(idSolidColorDensityBody,
             Text("S") + ColorChunk(0.25f, 0.5f, 0.75f, 0.1f, 0.2f) + Chunk(*Body->WaveModifier()));
  EXPECT_EQ(Chunk(*Body), Expected);
  // Starts with another name and no modifier, so equal chunks prove that loading replaced the name
  // and built the modifier.
  std::unique_ptr<PSolidColorDensityBody> Loaded(NewSolid("X"));
  Load(*Loaded, Expected);
  EXPECT_EQ(Chunk(*Loaded), Expected);
  EXPECT_EQ(Loaded->WaveModifier()->Parent(), Loaded.get());
}

TEST(SolidColorDensityBodyTest, InterfaceCopyAndParser) {
  std::unique_ptr<PDensity> Density(Make<PDensity>(idDensity, "D"));
  PSolidColorDensityBody *Body = NewSolid();
  Body->Color = PColor(0.5f, 0.25f, 1, 0, 0.75f);
  // The density holds the body from here on, which is why Body has no smart pointer of its own.
  Density->SetDensityBody(Body);
  PSolidColorDensityBody::PInterface &I = Body->Interface();
  EXPECT_EQ(I.ChildCount(), 0);
  PModelColor Colour(0.0f);
  EXPECT_TRUE(I.GetColor(Colour));
  EXPECT_EQ(Colour.Red(), 0.5f);
  EXPECT_EQ(Colour.Blue(), 1.0f);

  std::unique_ptr<PWaveModifier> Wave(Make<PWaveModifier>(idWaveModifier, "W"));
  // There is room for one modifier only, so whatever index is asked for, here 4, the answer is 0.
  EXPECT_EQ(I.CanInsertWaveModifier(4, *Wave).Index, 0);
  EXPECT_TRUE(I.GetVerbStatus("wave modifier"));
  Wave->Interface().InsertTo(4, I);
  // The body now holds the modifier, so the smart pointer has to give it up or it would be deleted
  // twice.
  PWaveModifier *Held = Wave.release();
  EXPECT_FALSE(I.GetVerbStatus("wave modifier"));
  EXPECT_EQ(I.Children(0), Held);
  EXPECT_TRUE(Mentions(ThrownText([&] { I.Children(1); }), "index out of bounds"));
  std::unique_ptr<PWaveModifier> Second(Make<PWaveModifier>(idWaveModifier, "V"));
  EXPECT_EQ(I.CanInsertWaveModifier(0, *Second).Result, irOccupied);
  // Inserting in spite of the refusal throws, so Second stays with its smart pointer and the first
  // modifier is not lost.
  EXPECT_TRUE(Mentions(ThrownText([&] { I.InsertWaveModifier(0, *Second); }),
                       "modifier overwrite attempt"));
  POpticalVerbs Verbs;
  I.LoadVerbs(Verbs);
  ASSERT_EQ(Verbs.CustomAttributeVerbs.size(), 1u);
  EXPECT_EQ(Verbs.CustomAttributeVerbs[0].Name, "wave modifier");

  std::unique_ptr<PSolidColorDensityBody> Copy(Body->Clone());
  EXPECT_EQ(Chunk(*Copy), Chunk(*Body));
  // The copy has a modifier of its own, which is why removing and deleting the original's leaves
  // it intact.
  EXPECT_NE(Copy->WaveModifier(), Held);
  Body->RemoveCustomAttribute(Held);
  delete Held;
  EXPECT_NE(Copy->WaveModifier(), nullptr);

  RecordingParser Parser;
  Parser.Answer = Density.get();
  // The density passes the call to its body, which picks the parser operation for its kind; the
  // parser's answer comes back unchanged.
  EXPECT_EQ(Density->Interface().InvokeParserOnDensityBody(Parser), Density.get());
  ASSERT_EQ(Parser.Calls.size(), 1u);
  EXPECT_EQ(Parser.Calls[0].Operation, "ParseSolidColorDensityBody");
  EXPECT_EQ(Parser.Calls[0].Body, Body);
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { I.InvokeParser(nullptr, Parser); }), "Parent != NULL"));
  // The copy was never put into this density, so naming it as the parent trips the check.
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { Copy->Interface().InvokeParser(Density.get(), Parser); }),
               "Owner().Parent() == Parent"));
}

} // namespace
} // namespace RVL
