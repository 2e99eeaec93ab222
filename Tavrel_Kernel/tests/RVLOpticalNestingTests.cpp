// How deep opticals nest in a scene file's chunks, and the rule that every edit nesting them asks:
// the reader's own, so that what an edit lets through is what a file opens with.

#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"

#include "Tavrel_Kernel/testsupport/RVLObjectTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLTestFactories.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace RVL {
namespace {

using SceneFileTest::Read;

class OpticalNesting : public ::testing::Test {
protected:
  void SetUp() override {
    SceneFileTest::InstallFactories();
    TestDoubles::InstallTestFactories();
    TestSupport::RegisterOpticalFactories();
  }
};

// The class ids of every registered factory of the collection, each made once to ask it.
template <class Collection> std::vector<std::uint32_t> NestingTestIds(const Collection &Factories) {
  std::vector<PFactory *> All;
  Factories.LoadFactories(All);
  std::vector<std::uint32_t> Ids;
  for (PFactory *Factory : All) {
    std::unique_ptr<PPersistent> Made(Factory->Create());
    Ids.push_back(Made->Identifier());
  }
  return Ids;
}

std::unique_ptr<POptical> NestingTestOptical(std::uint32_t Id) {
  std::unique_ptr<PPersistent> Made(PFactories::Factories().OpticalFactories().Create(Id));
  std::unique_ptr<POptical> Optical(dynamic_cast<POptical *>(Made.get()));
  if (Optical != nullptr)
    Made.release();
  return Optical;
}

// The deepest chunk of the session's file, as the reader will meet it.
int NestingTestFileLevels(const PSession &Session) {
  std::ostringstream Out(std::ios::binary);
  PFiler Filer;
  Filer.SetOutputStream(&Out);
  Filer << Session;
  const int Levels = static_cast<int>(Filer.DeepestChunkWritten());
  Filer.SetOutputStream(nullptr);
  return Levels;
}

// The innermost optical of a tree that holds one child at each level.
POptical &NestingTestInnermost(POptical &Top) {
  POptical *Optical = &Top;
  while (Optical->Interface().ChildCount() > 0)
    Optical = Optical->Interface().Children(0);
  return *Optical;
}

// Every optical and every optical property stands one chunk level within its parent's, whatever
// the kinds, so that the level of a place is its parent's plus one; below that, each kind's own
// parts may take further levels, which the measure counts. Taken over every pair of kinds that
// the kernel lets nest.
TEST_F(OpticalNesting, EveryPartTakesOneChunkLevelWithinItsParent) {
  const std::vector<std::uint32_t> Opticals =
      NestingTestIds(PFactories::Factories().OpticalFactories());
  const std::vector<std::uint32_t> Properties =
      NestingTestIds(PFactories::Factories().OpticalPropertyFactories());
  ASSERT_GT(Opticals.size(), 30u);
  ASSERT_FALSE(Properties.empty());
  int Pairs = 0;
  // The most levels that a kind's own parts take below its chunk.
  int Below = 0;
  for (std::uint32_t ParentId : Opticals) {
    for (std::uint32_t ChildId : Opticals) {
      std::unique_ptr<POptical> Parent = NestingTestOptical(ParentId);
      std::unique_ptr<POptical> Child = NestingTestOptical(ChildId);
      ASSERT_TRUE(Parent != nullptr && Child != nullptr);
      POptical::PInterface &Into = Parent->Interface();
      const InsertResult R = Child->Interface().CanInsertTo(Into.ChildCount(), Into);
      if (R.Result != irOk)
        continue;
      SCOPED_TRACE(Parent->Interface().Caption() + " holding " + Child->Interface().Caption());
      const int Alone = POptical::ChunkLevels(*Parent);
      const int ChildLevels = POptical::ChunkLevels(*Child);
      Below = std::max(Below, ChildLevels - Child->NestingDepth());
      Child->Interface().InsertTo(R.Index, Into);
      POptical &Held = *Child.release();
      EXPECT_EQ(POptical::ChunkLevels(*Parent), std::max(Alone, 1 + ChildLevels));
      EXPECT_EQ(POptical::ChildChunkLevel(*Parent), POptical::NamedChunkLevel + 1);
      EXPECT_EQ(POptical::ChunkLevelUnder(*Parent, Held), POptical::NamedChunkLevel + ChildLevels);
      ++Pairs;
    }
    for (std::uint32_t PropertyId : Properties) {
      std::unique_ptr<POptical> Owner = NestingTestOptical(ParentId);
      std::unique_ptr<PPersistent> Made(
          PFactories::Factories().OpticalPropertyFactories().Create(PropertyId));
      auto *Property = dynamic_cast<POpticalProperty *>(Made.get());
      ASSERT_NE(Property, nullptr);
      auto &Part = static_cast<POpticalProperty::PInterface &>(Property->Interface());
      if (Part.CanInsertTo(Owner->Interface()) != irOk)
        continue;
      SCOPED_TRACE(Owner->Interface().Caption() + " with " + Property->Interface().Caption());
      const int Alone = POptical::ChunkLevels(*Owner);
      const int PropertyLevels = POptical::ChunkLevels(*Property);
      Part.InsertTo(Owner->Interface());
      Made.release();
      EXPECT_EQ(POptical::ChunkLevels(*Owner), std::max(Alone, 1 + PropertyLevels));
      ++Pairs;
    }
  }
  EXPECT_GT(Pairs, 50);
  // Counting opticals alone falls short: a pattern transform's matrix takes two levels below it
  // (so the transform three), a solid colour body's colour and a blend-map body's pattern one.
  EXPECT_EQ(Below, 2);
  const std::unique_ptr<POptical> Transform = NestingTestOptical(idPatternTransform);
  EXPECT_EQ(POptical::ChunkLevels(*Transform), 3);
}

// The pigment that the importer makes of "#declare P = pigment { rgb <1,0,0> }" followed by
// Passes of "#declare P = pigment { gradient x pigment_map { [0 rgb <0,0,1>] [1 P] } }": three
// opticals a pass (pigment, blend-map body, map) over a pigment and its solid body.
// Innermost is the map of the first pass.
std::unique_ptr<PPigment> NestingTestImportedChain(int Passes, PPigmentMap *&Innermost) {
  Innermost = nullptr;
  std::unique_ptr<PPigment> Inner = Support::SolidPigment(PColor(1, 0, 0, 0, 0));
  for (int Pass = 0; Pass < Passes; ++Pass) {
    auto Map = Support::MadeOptical<PPigmentMap>(idPigmentMap);
    std::unique_ptr<PPigment> Blue = Support::SolidPigment(PColor(0, 0, 1, 0, 0));
    Map->AddPigment(Blue.get());
    Map->SetPosition(0.0f, Blue.release());
    Map->AddPigment(Inner.get());
    Map->SetPosition(1.0f, Inner.release());
    if (Innermost == nullptr)
      Innermost = Map.get();
    auto Body = Support::MadeOptical<PBlendMapPigmentBody>(idBlendMapPigmentBody);
    Body->Pattern().SetPattern(PPigmentPattern::ptGradient);
    Body->SetPigmentMap(Map.release());
    Inner = Support::MadeOptical<PPigment>(idPigment);
    Inner->SetPigmentBody(Body.release());
  }
  return Inner;
}

// The importer's chain takes a chunk per optical, one more below its innermost solid body for
// the body's colour, and the session's and the scene's around it as a named pigment: its file
// nests three levels deeper than its opticals. The 332 passes of 998 levels open (1001 levels);
// a copy of that pigment put into its own innermost map would reach 1,997 levels, which no edit
// lets through.
TEST_F(OpticalNesting, TheImportersPigmentChainNestsThreeLevelsDeeperInItsFile) {
  for (int Passes : {1, 10, 332}) {
    SCOPED_TRACE(Passes);
    PSession Session;
    PScene &Scene = *Session.Scene();
    PPigmentMap *Innermost = nullptr;
    std::unique_ptr<PPigment> Made = NestingTestImportedChain(Passes, Innermost);
    PPigment &Chain = *Made;
    Chain.SetName("P");
    Scene.Attributes.Pigments.Add(Made.release());
    EXPECT_EQ(Chain.NestingDepth(), 3 * Passes + 2);
    EXPECT_EQ(POptical::ChunkLevels(Chain), Chain.NestingDepth() + 1);
    const auto [Deepest, Levels] = POptical::DeepestNamed(Scene);
    EXPECT_EQ(Deepest, &Chain);
    EXPECT_EQ(Levels, Chain.NestingDepth() + 3);
    EXPECT_EQ(NestingTestFileLevels(Session), Levels);
    // Pasted into its own innermost map, at optical level 3 Passes.
    EXPECT_EQ(POptical::ChildChunkLevel(*Innermost), 3 * Passes + 3);
    EXPECT_EQ(POptical::ChunkLevelUnder(*Innermost, Chain), 6 * Passes + 5);
    EXPECT_EQ(POptical::NestingFits(*Innermost, Chain), Passes == 1 || Passes == 10);
  }
}

// What the material editor's paste does, at the kernel's level: a copy of the clipboard's
// pigment goes into the innermost map of a named pigment. NestingFits answers exactly whether the
// file the scene then makes opens again: at the limit it does, a level past it the reader
// refuses it, and the measure of the place and of the copy is the file's own.
TEST_F(OpticalNesting, APasteFitsExactlyWhenTheFileOpensAgain) {
  const int Limit = static_cast<int>(PFiler::MaxChunkNesting);
  // The named pigment's file nests 602 levels, its innermost optical an empty map.
  const int TargetFileLevels = 602;
  for (int Levels : {Limit - 1, Limit, Limit + 1}) {
    SCOPED_TRACE(Levels);
    PSession Session;
    PScene &Scene = *Session.Scene();
    PPigment &Target = Support::AddChunkNestedPigment(Scene, TargetFileLevels, "Target");
    POptical &Map = NestingTestInnermost(Target);
    ASSERT_NE(dynamic_cast<PPigmentMap *>(&Map), nullptr);
    EXPECT_EQ(POptical::ChildChunkLevel(Map), TargetFileLevels + 1);
    // The clipboard's pigment, copied from another scene as the editor's copy does.
    PSession Source;
    const int CopyLevels = Levels - TargetFileLevels;
    PPigment &Copied = Support::AddChunkNestedPigment(*Source.Scene(), CopyLevels + 2, "Copied");
    std::unique_ptr<POptical> Clipboard(Copied.Interface().Clone());
    ASSERT_EQ(POptical::ChunkLevels(*Clipboard), CopyLevels);
    std::unique_ptr<POptical> Copy(Clipboard->Interface().Clone());
    const InsertResult R = Copy->Interface().CanInsertTo(0, Map.Interface());
    ASSERT_EQ(R.Result, irOk);

    EXPECT_EQ(POptical::ChunkLevelUnder(Map, *Clipboard), Levels);
    const bool Fits = POptical::NestingFits(Map, *Clipboard);
    EXPECT_EQ(Fits, Levels <= Limit);
    // Placed anyway, the scene's file holds what the rule measured, and opens exactly when the
    // rule let the paste through.
    Copy->Interface().InsertTo(R.Index, Map.Interface());
    Copy.release();
    EXPECT_EQ(NestingTestFileLevels(Session), Levels);
    EXPECT_EQ(POptical::DeepestNamed(Scene).second, Levels);
    PSceneFileRefusal Refusal;
    const std::unique_ptr<PSession> Opened = Read(SceneFileTest::FileBytes(Session), Refusal);
    EXPECT_EQ(Opened != nullptr, Fits) << Refusal.Text;
    if (!Fits) {
      EXPECT_EQ(POptical::TooDeeplyNestedText(Copied, Levels),
                "Pigments, normals, textures and the other parts of materials cannot be nested "
                "more than 1024 levels deep: Copied would reach " +
                    std::to_string(Levels) +
                    " levels, and a scene file holding it could not be opened again.");
    }
  }
}

// A scene whose named optical would nest its file past the limit is found before it is saved;
// one at the limit is not, and its file opens again.
TEST_F(OpticalNesting, TheDeepestNamedOpticalIsWhatASaveAsks) {
  const int Limit = static_cast<int>(PFiler::MaxChunkNesting);
  for (int Levels : {Limit - 1, Limit, Limit + 1}) {
    SCOPED_TRACE(Levels);
    PSession Session;
    PScene &Scene = *Session.Scene();
    Support::AddDeclaredPigmentChain(Scene, 3);
    PPigment &Deep = Support::AddChunkNestedPigment(Scene, Levels, "Deep");
    const auto [Deepest, Found] = POptical::DeepestNamed(Scene);
    EXPECT_EQ(Deepest, &Deep);
    EXPECT_EQ(Found, Levels);
    EXPECT_EQ(PFiler::ChunkLevelFits(static_cast<std::size_t>(Found)), Levels <= Limit);
    PSceneFileRefusal Refusal;
    EXPECT_EQ(Read(SceneFileTest::FileBytes(Session), Refusal) != nullptr, Levels <= Limit)
        << Refusal.Text;
  }
  PSession Empty;
  EXPECT_EQ(POptical::DeepestNamed(*Empty.Scene()), (std::pair<const POptical *, int>{nullptr, 0}));
}

} // namespace
} // namespace RVL
