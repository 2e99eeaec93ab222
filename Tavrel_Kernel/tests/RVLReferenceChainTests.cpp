// Chains of references, as a script makes them that wraps a declared object again and again in a
// union with a reference to the one before: reading and checking them takes no walk along the
// chain per reference and no stack frame per link, and a cycle is still refused, in an edit as
// in a file.

#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using SceneFileTest::AddTopLevel;
using SceneFileTest::CreateModel;
using SceneFileTest::FileBytes;
using SceneFileTest::Read;

// Appends to the scene a sphere named Link0, then Links unions Link1, Link2, ..., each holding a
// reference to the one before (Refer1, Refer2, ...) and a sphere of its own (Ball1, Ball2, ...).
// Returns the last union.
PCSG &AddReferenceChain(PScene &Scene, int Links) {
  SceneFileTest::InstallFactories();
  PCustomShape *Previous = AddTopLevel(Scene, CreateModel<PSphere>(idSphere, "Link0"));
  PCSG *Union = nullptr;
  for (int Link = 1; Link <= Links; ++Link) {
    const std::string Number = std::to_string(Link);
    std::unique_ptr<PCSG> Made(CreateModel<PCSG>(idCSG, "Link" + Number));
    std::unique_ptr<PReference> Reference(CreateModel<PReference>(idReference, "Refer" + Number));
    Reference->SetTarget(Previous);
    Made->AddChild(Reference.release());
    Made->AddChild(CreateModel<PSphere>(idSphere, "Ball" + Number));
    Union = AddTopLevel(Scene, Made.release());
    Previous = Union;
  }
  return *Union;
}

// The reference that a union of the chain holds.
PReference &ChainReferenceOf(PCSG &Union) {
  auto *Reference = dynamic_cast<PReference *>(Union.Interface().Children(0));
  EXPECT_NE(Reference, nullptr);
  return *Reference;
}

// A model that has no parent and that nothing refers to can be in no dependency record, so what
// it refers to cannot close a cycle: taking a reference walks nothing. Every model a reader or the
// importer makes is such a model when it takes its references; walking the target's whole record
// each time made a chain of references cost the square of its length.
TEST(ReferenceChain, AModelThatNothingDependsOnRefersWithoutWalkingTheTarget) {
  using TestDoubles::TestModel;
  std::vector<std::unique_ptr<TestModel>> Chain;
  for (int Link = 0; Link < 50; ++Link) {
    Chain.push_back(std::make_unique<TestModel>("Link" + std::to_string(Link)));
    if (Link > 0)
      Chain[Link - 1]->Refer(Chain[Link].get());
  }
  auto Walked = [&Chain] {
    int Count = 0;
    for (const auto &Link : Chain)
      Count += Link->DependencyRecordCalls;
    return Count;
  };
  auto Forget = [&Chain] {
    for (const auto &Link : Chain)
      Link->DependencyRecordCalls = 0;
  };

  Forget();
  TestModel Fresh("Fresh");
  Fresh.Refer(Chain.front().get());
  EXPECT_EQ(Walked(), 0);

  // A model that something refers to, or that has a parent, is still checked along the chain,
  // and a reference that would close the cycle is refused.
  Forget();
  TestModel Observed("Observed");
  TestModel Observer("Observer");
  Observer.Refer(&Observed);
  Observed.Refer(Chain.front().get());
  EXPECT_EQ(Walked(), 50);
  TestModel Parent("Parent");
  TestModel Child("Child", &Parent);
  Forget();
  Child.Refer(Chain.front().get());
  EXPECT_EQ(Walked(), 50);
  EXPECT_EQ(AnimationTest::ExceptionMessage([&] { Chain.back()->Refer(&Fresh); }),
            "bad model subject - Dependency violation");
}

// A chain far longer than a stack of frames per link could hold, under the sanitizers without
// optimisation, opens; an edit that would close a cycle through the whole chain is refused and
// changes nothing, one that would not is taken.
TEST(ReferenceChain, ALongChainOpensAndAnEditStillRefusesACycle) {
  SceneFileTest::InstallFactories();
  const int Links = 20000;
  std::string Bytes;
  {
    PSession Session;
    AddReferenceChain(*Session.Scene(), Links);
    Bytes = FileBytes(Session);
  }
  PSceneFileRefusal Refusal;
  const std::unique_ptr<PSession> Opened = Read(Bytes, Refusal);
  ASSERT_NE(Opened, nullptr) << Refusal.Text;
  PScene &Scene = *Opened->Scene();

  auto *Last = dynamic_cast<PCSG *>(Scene.Model("Link" + std::to_string(Links)));
  ASSERT_NE(Last, nullptr);
  int Length = 0;
  for (PCustomShape *Link = Last; Link != nullptr && Link->Name() != "Link0"; ++Length)
    Link = ChainReferenceOf(*static_cast<PCSG *>(Link)).Target();
  EXPECT_EQ(Length, Links);

  auto *First = dynamic_cast<PCSG *>(Scene.Model("Link1"));
  ASSERT_NE(First, nullptr);
  PReference &Closing = ChainReferenceOf(*First);
  EXPECT_EQ(AnimationTest::ExceptionMessage([&] { Closing.SetTarget(Last); }),
            "bad model subject - Dependency violation");
  EXPECT_EQ(Closing.Target(), Scene.Model("Link0"));
  PReference &Top = ChainReferenceOf(*Last);
  Top.SetTarget(First);
  EXPECT_EQ(Top.Target(), First);
}

// A chain of references, each naming the one before, far longer than a stack of frames per link
// could hold under the sanitizers without optimisation: asking whether the last refers to the
// first, and putting the last into a union (which asks whether it refers to the union), walk the
// whole chain without a frame per link.
TEST(ReferenceChain, ALongChainOfReferencesIsWalkedWithoutAFramePerLink) {
  SceneFileTest::InstallFactories();
  const int Links = 100000;
  std::unique_ptr<PSphere> Base(CreateModel<PSphere>(idSphere, "Base"));
  std::vector<std::unique_ptr<PReference>> Chain;
  PCustomShape *Previous = Base.get();
  for (int Link = 1; Link <= Links; ++Link) {
    Chain.emplace_back(CreateModel<PReference>(idReference, "Refer" + std::to_string(Link)));
    Chain.back()->SetTarget(Previous);
    Previous = Chain.back().get();
  }
  EXPECT_TRUE(Chain.back()->RefersTo(Base.get()));
  EXPECT_TRUE(Chain.back()->RefersTo(Chain.front().get()));
  EXPECT_FALSE(Chain.front()->RefersTo(Chain.back().get()));
  EXPECT_FALSE(Base->RefersTo(Chain.front().get()));
  std::unique_ptr<PCSG> Union(CreateModel<PCSG>(idCSG, "Holder"));
  Union->AddChild(Chain.back().release());
  Chain.pop_back();
  EXPECT_EQ(Union->ChildCount(), 1);
  // Each reference goes before its target.
  Union.reset();
  while (!Chain.empty())
    Chain.pop_back();
}

// The writer stores every model after what it refers to, and the reader resolves a name only
// against the models read before: a file can close a cycle only by naming a model that comes
// later, and such a file is refused, with nothing of it kept.
TEST(ReferenceChain, AFileWhoseReferenceClosesACycleIsRefused) {
  SceneFileTest::InstallFactories();
  // Names of one length, so that one can stand for another in the file's bytes.
  std::string Bytes;
  {
    PSession Session;
    PScene &Scene = *Session.Scene();
    auto *Target = AddTopLevel(Scene, CreateModel<PSphere>(idSphere, "Target"));
    std::unique_ptr<PCSG> Union(CreateModel<PCSG>(idCSG, "Unions"));
    std::unique_ptr<PReference> Reference(CreateModel<PReference>(idReference, "Refers"));
    Reference->SetTarget(Target);
    Union->AddChild(Reference.release());
    AddTopLevel(Scene, Union.release());
    Bytes = FileBytes(Session);
  }
  PSceneFileRefusal Refusal;
  ASSERT_NE(Read(Bytes, Refusal), nullptr) << Refusal.Text;

  // The reference's chunk holds its own name, then its target's.
  const std::string::size_type Own = Bytes.find("Refers");
  ASSERT_NE(Own, std::string::npos);
  const std::string::size_type Named = Bytes.find("Target", Own);
  ASSERT_NE(Named, std::string::npos);
  for (const char *Closing : {"Unions", "Refers"}) {
    SCOPED_TRACE(Closing);
    std::string Cycle = Bytes;
    Cycle.replace(Named, 6, Closing);
    EXPECT_EQ(Read(Cycle, Refusal), nullptr);
    EXPECT_NE(Refusal.Caption, "");
    EXPECT_NE(Refusal.Text, "");
  }
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
