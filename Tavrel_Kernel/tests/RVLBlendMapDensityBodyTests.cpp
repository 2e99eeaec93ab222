// The blend-map density body: the two maps that exclude each other, the average pattern that
// takes no colour map (also in a stored file), script, chunks, the named pigment, reports,
// insertion, verbs, copy and the importer's call.

#include "Tavrel_Kernel/Tavrel_Opticals/RVLBlendMapDensityBody.h"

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
using TestDoubles::TestScene;

PBlendMapDensityBody *NewBlend(const std::string &Name = "B") {
  return Make<PBlendMapDensityBody>(idBlendMapDensityBody, Name);
}

// Builds the full chain of density, body and colour, because a density map takes whole densities
// as entries. The density takes over the body, and the caller gets the density.
PDensity *Solid(float Value) {
  auto *Body = Make<PSolidColorDensityBody>(idSolidColorDensityBody, "S");
  Body->Color = PColor(Value);
  auto *Density = Make<PDensity>(idDensity, "D");
  Density->SetDensityBody(Body);
  return Density;
}

// The two entries differ in value, 0 and 1, so their contents can be told apart in scripts and
// chunks.
PDensityMap *NewDensityMap() {
  auto *Map = Make<PDensityMap>(idDensityMap, "M");
  Map->AddDensity(Solid(0));
  Map->AddDensity(Solid(1));
  return Map;
}

PColorMap *NewColorMap() { return Make<PColorMap>(idColorMap, "C"); }

// Both kinds of map share one slot. Setting one detaches the other without deleting it, so a
// caller that replaces a map must take over the old one or it is leaked.
TEST(BlendMapDensityBodyTest, MapsExcludeEachOther) {
  std::unique_ptr<PBlendMapDensityBody> Body(NewBlend());
  PDensityMap *Densities = NewDensityMap();
  Body->SetDensityMap(Densities);
  EXPECT_EQ(Body->Interface().ChildCount(), 1);
  // A colour map sends the density map back to the caller, undeleted.
  std::unique_ptr<PDensityMap> Returned(Densities);
  PColorMap *Colours = NewColorMap();
  Body->SetColorMap(Colours);
  EXPECT_EQ(Body->DensityMap(), nullptr);
  EXPECT_EQ(Returned->Parent(), nullptr);
  EXPECT_EQ(Body->ColorMap(), Colours);
  EXPECT_EQ(Body->Interface().ChildCount(), 1);
  EXPECT_EQ(Body->Interface().Children(0), Colours);
  // And back again.
  Body->SetDensityMap(Returned.release());
  // The body has let go of the colour map by now, so this pointer is its only owner and deletes it
  // at the end of the test.
  std::unique_ptr<PColorMap> Back(Colours);
  EXPECT_EQ(Back->Parent(), nullptr);
  EXPECT_EQ(Body->ColorMap(), nullptr);
  EXPECT_EQ(Body->Interface().Children(0), Body->DensityMap());
}

TEST(BlendMapDensityBodyTest, AveragePatternTakesNoColourMap) {
  std::unique_ptr<PBlendMapDensityBody> Body(NewBlend());
  PBlendMapDensityBody::PInterface &I = Body->Interface();
  // While a colour map is held the pattern does not become average.
  Body->SetColorMap(NewColorMap());
  // The request is ignored without an error, and the pattern stays at its default, agate. Only
  // average is refused; bozo is accepted while the colour map is still held.
  Body->Pattern().SetPattern(PDensityPattern::ptAverage);
  EXPECT_EQ(Body->Pattern().Pattern(), PDensityPattern::ptAgate);
  Body->Pattern().SetPattern(PDensityPattern::ptBozo);
  EXPECT_EQ(Body->Pattern().Pattern(), PDensityPattern::ptBozo);
  PColorMap *Held = Body->ColorMap();
  // Removing hands the map back undeleted, which is why it is put under a smart pointer below.
  // With the slot empty, the average pattern is accepted.
  Body->RemoveCustomAttribute(Held);
  Body->Pattern().SetPattern(PDensityPattern::ptAverage);
  EXPECT_EQ(Body->Pattern().Pattern(), PDensityPattern::ptAverage);

  std::unique_ptr<PColorMap> Colours(Held);
  // The rule also holds the other way round: once the pattern is average, colour maps are turned
  // away. The answer is not accepted, as opposed to occupied, because the slot itself is free.
  EXPECT_EQ(I.CanInsertColorMap(0, *Colours).Result, irNotAccepted);
  EXPECT_EQ(I.CanInsertColorMap(0, *Colours).Index, -1);
  EXPECT_FALSE(I.GetVerbStatus("color_map"));
  EXPECT_TRUE(I.GetVerbStatus("density_map"));
  // The setter leaves a refused map with its caller, so it is passed with get() and stays owned
  // here. Releasing it would leak it.
  Body->SetColorMap(Colours.get());
  EXPECT_EQ(Body->ColorMap(), nullptr);
  EXPECT_EQ(Colours->Parent(), nullptr);
  // Average without any map is reported as an error, while other gaps, such as a missing pigment,
  // give only a warning. A density map settles it.
  PScriptSanityCheckReport Report;
  I.LoadScriptReport(Report, true);
  ASSERT_EQ(Report.Count(), 1);
  EXPECT_EQ(Report.Entries()[0].Message, "average pattern must use a Density map");
  EXPECT_TRUE(Report.Entries()[0].IsError);
  Body->SetDensityMap(NewDensityMap());
  PScriptSanityCheckReport Quiet;
  I.LoadScriptReport(Quiet, true);
  EXPECT_EQ(Quiet.Count(), 0);
}

TEST(BlendMapDensityBodyTest, StoredColourMapOfAnAveragePatternIsPassedOver) {
  // A file whose average pattern is followed by a colour map: the map is skipped, the wave
  // modifier and the pigment name after it are still read in step.
  std::unique_ptr<PBlendMapDensityBody> Source(NewBlend("B"));
  Source->Pattern().SetPattern(PDensityPattern::ptAverage);
  std::unique_ptr<PColorMap> Colours(NewColorMap());
  std::unique_ptr<PWaveModifier> Wave(Make<PWaveModifier>(idWaveModifier, "W"));
  // The parts follow the stored order: name, pattern, map, wave modifier, pigment name. The file
  // carries no mark that the map is unwanted, so the reader has to consume its whole chunk to find
  // the wave modifier.
  const std::string Bytes =
      Framed(idBlendMapDensityBody,
             Text("B") + Chunk(Source->Pattern()) + Chunk(*Colours) + Chunk(*Wave) + Text(""));
  std::unique_ptr<PBlendMapDensityBody> Loaded(NewBlend("X"));
  Load(*Loaded, Bytes);
  EXPECT_EQ(Loaded->Pattern().Pattern(), PDensityPattern::ptAverage);
  EXPECT_EQ(Loaded->ColorMap(), nullptr);
  ASSERT_NE(Loaded->WaveModifier(), nullptr);
  EXPECT_EQ(Loaded->Interface().ChildCount(), 1);
  // Saving again leaves the colour map out, so a load and save turns such a file into one that
  // agrees with its pattern.
  EXPECT_EQ(Chunk(*Loaded), Framed(idBlendMapDensityBody,
                                   Text("B") + Chunk(Source->Pattern()) + Chunk(*Wave) + Text("")));
}

TEST(BlendMapDensityBodyTest, ScriptAndChunks) {
  // A body without map or modifier writes nothing in their place, neither in the script nor in the
  // chunk. A reader therefore has to tell from the next chunk what is present.
  std::unique_ptr<PBlendMapDensityBody> Empty(NewBlend("E"));
  EXPECT_EQ(Script(*Empty), "agate\n" + std::string("agate_turb 0.500\n"));
  EXPECT_EQ(Chunk(*Empty),
            Framed(idBlendMapDensityBody, Text("E") + Chunk(Empty->Pattern()) + Text("")));
  EXPECT_EQ(Chunk(Empty->Pattern()).substr(0, 4), Le<std::uint32_t>(0x70430000));

  const struct {
    const char *Name;
    bool DensityMap;
  } Cases[] = {{"density map", true}, {"colour map", false}};
  for (const auto &C : Cases) {
    SCOPED_TRACE(C.Name);
    std::unique_ptr<PBlendMapDensityBody> Body(NewBlend("F"));
    Body->Pattern().SetPattern(PDensityPattern::ptSpherical);
    if (C.DensityMap)
      Body->SetDensityMap(NewDensityMap());
    else
      Body->SetColorMap(NewColorMap());
    Body->SetWaveModifier(Make<PWaveModifier>(idWaveModifier, "W"));
    // The two maps have different classes, so both are cast to their common base to let the rest
    // of the loop treat them alike.
    const POpticalAttribute &Map = C.DensityMap
                                       ? static_cast<const POpticalAttribute &>(*Body->DensityMap())
                                       : static_cast<const POpticalAttribute &>(*Body->ColorMap());
    // The map's entries are never declarations; the flag comes back.
    PPovStream S;
    // The flag is set as it would be inside a declaration. The map is expected to print as it does
    // without the flag, and the body must restore the flag for whatever is written next.
    S.Declaring = true;
    Body->ExportPov(S);
    EXPECT_EQ(S.Text(), "spherical\n" + Script(Map) + Script(*Body->WaveModifier()));
    EXPECT_TRUE(S.Declaring);
    const std::string Expected =
        Framed(idBlendMapDensityBody, Text("F") + Chunk(Body->Pattern()) + Chunk(Map) +
                                          Chunk(*Body->WaveModifier()) + Text(""));
    EXPECT_EQ(Chunk(*Body), Expected);
    // The target starts with another name and the default pattern, so equal bytes after loading
    // show that both were replaced.
    std::unique_ptr<PBlendMapDensityBody> Loaded(NewBlend("X"));
    Load(*Loaded, Expected);
    EXPECT_EQ(Chunk(*Loaded), Expected);
    EXPECT_EQ(Loaded->DensityMap() != nullptr, C.DensityMap);
    EXPECT_EQ(Loaded->ColorMap() != nullptr, !C.DensityMap);
  }
}

TEST(BlendMapDensityBodyTest, PigmentPatternReportsAndFiles) {
  // The density and pigment sit in one scene because a pigment pattern stores only the pigment's
  // name, and loading looks that name up among the scene's pigments.
  TestScene Scene;
  auto *Pigment = Make<PPigment>(idPigment, "Cloud_Pigment");
  Pigment->SetPigmentBody(Make<PSolidColorPigmentBody>(idSolidColorPigmentBody, "S"));
  Scene.Attributes.Pigments.Add(Pigment);
  PDensity *Density = Make<PDensity>(idDensity, "Cloud");
  Scene.Attributes.Densities.Add(Density);
  PBlendMapDensityBody *Body = NewBlend();
  Density->SetDensityBody(Body);
  Body->Pattern().SetPattern(PDensityPattern::ptPigmentPattern);
  PScriptSanityCheckReport Warn;
  Body->Interface().LoadScriptReport(Warn, true);
  ASSERT_EQ(Warn.Count(), 1);
  EXPECT_EQ(Warn.Entries()[0].Message, "pigment pattern with no pigment given");
  EXPECT_FALSE(Warn.Entries()[0].IsError);
  // The report points to the enclosing density, not to the body, which sits inside it and is not
  // an element of the scene's collections.
  EXPECT_EQ(Warn.Entries()[0].Attribute, Density);
  Body->SetPigment(Pigment);
  Body->SetDensityMap(NewDensityMap());
  EXPECT_EQ(Script(*Body), "pigment_pattern { Cloud_Pigment }\n" + Script(*Body->DensityMap()));
  // The clone refers to the same pigment, since the body only points to it, but gets a density map
  // of its own, since that one it owns.
  std::unique_ptr<PBlendMapDensityBody> Copy(Body->Clone());
  EXPECT_EQ(Copy->Pigment(), Pigment);
  EXPECT_NE(Copy->DensityMap(), Body->DensityMap());
  Copy.reset();

  // Read back by name from the scene's pigments; a name the scene lacks fails its check.
  const std::string Saved = Chunk(*Body);
  EXPECT_TRUE(Mentions(Saved, Text("Cloud_Pigment")));
  PDensity *Other = Make<PDensity>(idDensity, "Other");
  Scene.Attributes.Densities.Add(Other);
  PBlendMapDensityBody *Reread = NewBlend("R");
  // The body is attached to a density in the scene before it is loaded. On its own it would have
  // no way to reach the pigments for the lookup by name.
  Other->SetDensityBody(Reread);
  Load(*Reread, Saved);
  EXPECT_EQ(Reread->Pigment(), Pigment);
  PBlendMapDensityBody *Lost = NewBlend("L");
  PDensity *Third = Make<PDensity>(idDensity, "Third");
  Scene.Attributes.Densities.Add(Third);
  Third->SetDensityBody(Lost);
  EXPECT_TRUE(Mentions(FailedCheckText([&] {
                         Load(*Lost, Framed(idBlendMapDensityBody,
                                            Text("L") + Chunk(Body->Pattern()) + Text("Gone")));
                       }),
                       "FPigment != NULL"));

  // The pigment is taken out of its collection first, so that it is not deleted a second time with
  // the scene. Its deletion clears the pointer in both bodies that refer to it.
  Scene.Attributes.Pigments.RemoveCustomAttribute(Pigment);
  delete Pigment;
  EXPECT_EQ(Body->Pigment(), nullptr);
  EXPECT_EQ(Reread->Pigment(), nullptr);
  // With the pigment gone, the pattern line is left out completely and only the map remains in the
  // script.
  EXPECT_EQ(Script(*Body), Script(*Body->DensityMap()));

  // The pattern checks run with a map too.
  const struct {
    // Each row gives a pattern, the two file names and what should be reported. A null message or
    // dependency means that report must stay empty. Two rows fill in only the file name the
    // pattern does not use, to show that it neither silences the warning nor counts as a
    // dependency.
    PDensityPattern::Pattern_Type Kind;
    const char *Image;
    const char *File;
    const char *Message;
    const char *Dependency;
    const char *DependencyKind;
  } Cases[] = {
      {PDensityPattern::ptPigmentPattern, "", "", "pigment pattern with no pigment given", nullptr,
       nullptr},
      {PDensityPattern::ptImage, "", "x.df3", "image pattern with no image file given", nullptr,
       nullptr},
      {PDensityPattern::ptImage, "smoke.png", "", nullptr, "smoke.png", "image file"},
      {PDensityPattern::ptDensityFile, "a.png", "", "density pattern with no density file given",
       nullptr, nullptr},
      {PDensityPattern::ptDensityFile, "", "smoke.df3", nullptr, "smoke.df3", "density data file"},
  };
  for (const auto &C : Cases) {
    SCOPED_TRACE(std::to_string(C.Kind));
    // The same body serves every row, so the pattern and both file names are set each time and
    // nothing carries over from the row before.
    Body->Pattern().SetPattern(C.Kind);
    Body->Pattern().SetImageFileName(C.Image);
    Body->Pattern().SetDensityFileName(C.File);
    PScriptSanityCheckReport Report;
    Body->Interface().LoadScriptReport(Report, true);
    if (C.Message == nullptr) {
      EXPECT_EQ(Report.Count(), 0);
    } else {
      ASSERT_EQ(Report.Count(), 1);
      EXPECT_EQ(Report.Entries()[0].Message, C.Message);
    }
    PFileDependencyReport Files;
    Body->Interface().LoadFileDependencyReport(Files);
    if (C.Dependency == nullptr) {
      EXPECT_EQ(Files.Count(), 0);
    } else {
      ASSERT_EQ(Files.Count(), 1);
      EXPECT_EQ(Files.Entries()[0].FileName, C.Dependency);
      EXPECT_EQ(Files.Entries()[0].FileKind, C.DependencyKind);
      // A dependency names both the body that uses the file and the density around it, unlike the
      // script report check above, which looks only at the density.
      EXPECT_EQ(Files.Entries()[0].Item, Body);
      EXPECT_EQ(Files.Entries()[0].Attribute, Density);
    }
  }
}

TEST(BlendMapDensityBodyTest, InsertionChildrenVerbsAndParser) {
  std::unique_ptr<PDensity> Owner(Make<PDensity>(idDensity, "O"));
  PBlendMapDensityBody *Body = NewBlend();
  Owner->SetDensityBody(Body);
  PBlendMapDensityBody::PInterface &I = Body->Interface();
  std::unique_ptr<PWaveModifier> Wave(Make<PWaveModifier>(idWaveModifier, "W"));
  // The requested position 3 is ignored. The place follows from what is held: the modifier goes to
  // 0 while there is no map and to 1 once there is one.
  EXPECT_EQ(I.CanInsertWaveModifier(3, *Wave).Index, 0);
  std::unique_ptr<PDensityMap> Map(NewDensityMap());
  std::unique_ptr<PColorMap> Colours(NewColorMap());
  EXPECT_EQ(I.CanInsertDensityMap(3, *Map).Index, 0);
  EXPECT_EQ(I.CanInsertColorMap(3, *Colours).Result, irOk);
  // Insertion is started from the map's side here and passes ownership to the body. The smart
  // pointer must then let go, or the map would be deleted twice.
  Map->Interface().InsertTo(3, I);
  PDensityMap *HeldMap = Map.release();
  // Inserting the map that is already held is allowed and changes nothing, so dropping an item
  // back on its own place does no harm.
  EXPECT_EQ(I.CanInsertDensityMap(0, *HeldMap).Result, irOk);
  I.InsertDensityMap(0, *HeldMap);
  // Insertion is stricter than the setters. SetColorMap would push the density map out, while the
  // interface reports the slot as occupied and throws if the insertion is tried anyway.
  EXPECT_EQ(I.CanInsertColorMap(0, *Colours).Result, irOccupied);
  EXPECT_TRUE(
      Mentions(ThrownText([&] { I.InsertColorMap(0, *Colours); }), "modifier overwrite attempt"));
  std::unique_ptr<PDensityMap> Second(NewDensityMap());
  EXPECT_EQ(I.CanInsertDensityMap(0, *Second).Result, irOccupied);
  EXPECT_TRUE(
      Mentions(ThrownText([&] { I.InsertDensityMap(0, *Second); }), "modifier overwrite attempt"));
  EXPECT_EQ(I.CanInsertWaveModifier(0, *Wave).Index, 1);
  I.InsertWaveModifier(0, *Wave);
  PWaveModifier *HeldWave = Wave.release();
  std::unique_ptr<PWaveModifier> OtherWave(Make<PWaveModifier>(idWaveModifier, "V"));
  EXPECT_TRUE(Mentions(ThrownText([&] { I.InsertWaveModifier(0, *OtherWave); }),
                       "modifier overwrite attempt"));
  // Children are numbered map first, then wave modifier, with no gaps for empty slots.
  ASSERT_EQ(I.ChildCount(), 2);
  EXPECT_EQ(I.Children(0), HeldMap);
  EXPECT_EQ(I.Children(1), HeldWave);
  EXPECT_TRUE(Mentions(ThrownText([&] { I.Children(2); }), "index out of bounds"));

  POpticalVerbs Verbs;
  I.LoadVerbs(Verbs);
  std::vector<std::string> Names;
  for (const PVerb &Verb : Verbs.CustomAttributeVerbs)
    Names.push_back(Verb.Name);
  EXPECT_EQ(Names, (std::vector<std::string>{"color_map", "density_map", "-", "wave modifier"}));
  EXPECT_EQ(Verbs.GetCustomAttributeId("density_map"), 0x70320000u);
  EXPECT_EQ(Verbs.GetCustomAttributeId("color_map"), 0x70030000u);
  // Both map verbs are off although only a density map is held, because the two kinds share one
  // slot. Removing it brings the colour map verb back, and the wave modifier moves from child 1 to
  // child 0.
  EXPECT_FALSE(I.GetVerbStatus("color_map"));
  EXPECT_FALSE(I.GetVerbStatus("density_map"));
  EXPECT_FALSE(I.GetVerbStatus("wave modifier"));
  Body->RemoveCustomAttribute(HeldMap);
  // The removed map belongs to the test again and has to be deleted by hand.
  delete HeldMap;
  EXPECT_TRUE(I.GetVerbStatus("color_map"));
  EXPECT_EQ(I.Children(0), HeldWave);

  // The parser double records each call and returns the prepared answer. This shows that the
  // density reaches the operation for its body's own class and passes the result back unchanged.
  RecordingParser Parser;
  Parser.Answer = Owner.get();
  EXPECT_EQ(Owner->Interface().InvokeParserOnDensityBody(Parser), Owner.get());
  ASSERT_EQ(Parser.Calls.size(), 1u);
  EXPECT_EQ(Parser.Calls[0].Operation, "ParseBlendMapDensityBody");
  EXPECT_EQ(Parser.Calls[0].Body, Body);
  // A body cannot be handed to a parser without the density it belongs to, so a null parent fails
  // a check before any operation is chosen.
  EXPECT_TRUE(
      Mentions(FailedCheckText([&] { I.InvokeParser(nullptr, Parser); }), "Parent != NULL"));
}

} // namespace
} // namespace RVL
