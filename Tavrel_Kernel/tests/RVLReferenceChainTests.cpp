// Chains of references, as a script makes them that wraps a declared object again and again in a
// union with a reference to the one before: reading and checking them takes no walk along the
// chain per reference and no stack frame per link, and a cycle is still refused, in an edit as
// in a file.

#include "Tavrel_Kernel/testsupport/RVLSceneFileSupport.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <functional>
#include <memory>
#include <set>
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

// Runs Body on a thread of its own whose stack is 1 MiB (or Bytes), whatever the build's
// optimisation and the shell's limit: a walk that takes a frame per link of a long chain
// overflows it. An exception comes back to the caller.
void OnSmallStack(const std::function<void()> &Body, std::size_t Bytes = 1 << 20) {
  struct PCall {
    const std::function<void()> *Body;
    std::exception_ptr Error;
  } Call{&Body, nullptr};
  pthread_attr_t Attributes;
  ASSERT_EQ(pthread_attr_init(&Attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&Attributes, Bytes), 0);
  pthread_t Thread;
  const int Started = pthread_create(
      &Thread, &Attributes,
      [](void *Argument) -> void * {
        auto *Call = static_cast<PCall *>(Argument);
        try {
          (*Call->Body)();
        } catch (...) {
          Call->Error = std::current_exception();
        }
        return nullptr;
      },
      &Call);
  pthread_attr_destroy(&Attributes);
  ASSERT_EQ(Started, 0);
  pthread_join(Thread, nullptr);
  if (Call.Error)
    std::rethrow_exception(Call.Error);
}

using Support::PChainKind;

// What the walks that place the target can be asked of a chain of the construct. Every chain is
// a list of links: its box and its scene information follow it. The drawing and the faces of a
// chain of arrays show 5 to the power of its length copies, so they are not asked of it.
struct PChainCase {
  const char *Name;
  PChainKind Kind;
  bool BoxAndCount;
  bool DrawingAndFaces;
};

// The reference of a link of the chain: the link itself, or the one its group holds first.
PCustomReference *LinkReference(PModel &Link) {
  if (auto *Reference = dynamic_cast<PCustomReference *>(&Link))
    return Reference;
  return dynamic_cast<PCustomReference *>(Link.Interface().Children(0));
}

// The number of links from Last back to Link0 along the targets.
int ChainLength(PModel &Last) {
  int Length = 0;
  for (PModel *Link = &Last; Link != nullptr && Link->Name() != "Link0"; ++Length) {
    PCustomReference *Reference = LinkReference(*Link);
    if (Reference == nullptr)
      return -1;
    Link = Reference->Target();
  }
  return Length;
}

std::size_t Occurrences(const std::string &Text, const std::string &Word) {
  std::size_t Count = 0;
  for (std::size_t At = Text.find(Word); At != std::string::npos; At = Text.find(Word, At + 1))
    ++Count;
  return Count;
}

class LongChain : public ::testing::TestWithParam<PChainCase> {};

// A chain of each construct, far longer than a stack of 1 MiB could hold with a frame per link
// under the sanitizers without optimisation, is made, asked about, exported, saved, opened and
// partly deleted on such a stack.
TEST_P(LongChain, IsMadeAskedExportedSavedOpenedAndDeletedOnASmallStack) {
  SceneFileTest::InstallFactories();
  const PChainKind Kind = GetParam().Kind;
  const int Links = 100000;
  const std::string LastName = "Link" + std::to_string(Links);
  OnSmallStack([&] {
    std::string Bytes;
    {
      PSession Session;
      PScene &Scene = *Session.Scene();
      PCustomShape &Last = Support::AddReferenceChainOf(Scene, Kind, Links);
      PModel *First = Scene.Model("Link0");
      ASSERT_NE(First, nullptr);
      // The last link first in the scene: the walks that follow the scene's order then start at
      // the far end of the chain.
      Last.Interface().DetachFromParent();
      Last.Interface().InsertTo(0, Scene.Interface());
      ASSERT_EQ(Scene.Children(0), &Last);

      // The queries that follow the chain to its end. What a group holds is not what the
      // group refers to: along a chain through groups a reference reaches the group it names.
      const bool Grouped = Kind == PChainKind::Union || Kind == PChainKind::LightGroup;
      PModel *Reached = Grouped ? Scene.Model("Link" + std::to_string(Links - 1)) : First;
      PCustomReference &LastReference = *LinkReference(Last);
      EXPECT_TRUE(LastReference.RefersTo(Reached));
      EXPECT_FALSE(First->RefersTo(&LastReference));
      EXPECT_TRUE(Reached->IsReferencedBy(&LastReference));
      EXPECT_FALSE(Last.IsTexturized());
      std::unique_ptr<PCSG> Holder(CreateModel<PCSG>(idCSG, "Holder"));
      EXPECT_EQ(LinkReference(Last)->Interface().IsActorOf(Holder.get()),
                LinkReference(*Scene.Model("Link1"))->Interface().IsActorOf(Holder.get()));
      // Only the last is in the render: the first is exported for it, through every link.
      EXPECT_TRUE(First->MustBeExported(0));
      // A reference that would close the cycle through the whole chain is refused.
      EXPECT_EQ(AnimationTest::ExceptionMessage(
                    [&] { LinkReference(*Scene.Model("Link1"))->SetTarget(&Last); }),
                "bad model subject - Dependency violation");

      // The script declares every link the next one names, each after the one it names.
      PPovStream S;
      Scene.ExportPov(S);
      const std::string Script = S.Text();
      EXPECT_GE(Occurrences(Script, "#declare Link"), static_cast<std::size_t>(Links));
      EXPECT_LT(Script.find("#declare Link1 ="), Script.find("#declare Link2 ="));

      if (GetParam().BoxAndCount) {
        // Each link of plain references shows the first link where it stands; each array
        // adds four steps of one unit along x; each group adds its ball, of radius 0.3 at
        // <Link,0,0>, so the box reaches the last ball.
        const bool Arrays = Kind == PChainKind::ReferenceArray;
        PBoundingBox FirstBox, LastBox;
        First->GetUntransformedBoundingBox(FirstBox, 0);
        Last.GetUntransformedBoundingBox(LastBox, 0);
        ASSERT_TRUE(LastBox.Initialized());
        EXPECT_EQ(LastBox.Min(), FirstBox.Min());
        if (Grouped)
          EXPECT_DOUBLE_EQ(LastBox.Max()[0], Links + 0.3);
        else
          EXPECT_EQ(LastBox.Max()[0], FirstBox.Max()[0] + (Arrays ? 4.0 * Links : 0.0));
        EXPECT_EQ(LastBox.Max()[1], FirstBox.Max()[1]);
        EXPECT_EQ(LastBox.Max()[2], FirstBox.Max()[2]);
        // The scene information counts the sphere once per copy, as unsigned counts wrap; a
        // chain through groups counts each link's group and ball besides.
        unsigned int Objects = Grouped ? 1u + 2u * Links : 1u;
        for (int Link = 0; Arrays && Link < Links; ++Link)
          Objects *= 5u;
        PPovStream Info;
        Scene.Interface().ExportSceneInfo(Info);
        EXPECT_NE(Info.Text().find("// " + std::to_string(Objects) +
                                   (Objects == 1 ? " object\n" : " objects\n")),
                  std::string::npos)
            << Info.Text();
      }
      if (GetParam().DrawingAndFaces) {
        // The last link draws what the first draws, in its place. Along a chain through groups
        // the first ball straddles the view's right face (x = 1) and the later ones lie wholly
        // beyond it, where the groups leave them out: the first link and the first ball are
        // drawn. The matrices and the colour flag are as they were after it.
        Testing::POffscreenContext Context;
        PRenderInfo Info;
        const GLint Depth = Testing::POffscreenContext::ModelViewStackDepth();
        Info.SetDepth(Depth);
        int Name = -1;
        const GLuint FirstSent =
            Testing::POffscreenContext::PrimitivesSent([&] { First->Draw(Info, First, Name); });
        EXPECT_GT(FirstSent, 0u);
        // The ball drawn alone moves the matrix to its place: put back afterwards.
        PModel *Ball = Scene.Model("Ball1");
        const GLuint BallSent = Grouped ? Testing::POffscreenContext::PrimitivesSent([&] {
          glPushMatrix();
          Ball->Draw(Info, &Scene, Name);
          glPopMatrix();
        })
                                        : 0u;
        EXPECT_EQ(
            Testing::POffscreenContext::PrimitivesSent([&] { Last.Draw(Info, &Scene, Name); }),
            FirstSent + BallSent);
        EXPECT_EQ(Testing::POffscreenContext::ModelViewStackDepth(), Depth);
        EXPECT_EQ(Info.Depth(), Depth);
        EXPECT_TRUE(Info.DrawInModelColor());
        EXPECT_EQ(Testing::POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));

        // The preview mesh of plain references is the first's, every face the last link's own.
        // Along a chain through groups each link keeps the mesh of all it holds, so that the
        // meshes grow as the square of the length: their faces are asked of an early link, on a
        // stack of 128 KiB that frames per link of it overflow under the sanitizers, and hold
        // the first link's and one ball's per link.
        PProgressReporter Reporter;
        PFaces FirstFaces, LastFaces;
        First->LoadFaces(FirstFaces, Reporter, 0);
        ASSERT_FALSE(FirstFaces.Faces.empty());
        if (Grouped) {
          const int Early = 60;
          PModel &EarlyLink = *Scene.Model("Link" + std::to_string(Early));
          PFaces BallFaces;
          Ball->LoadFaces(BallFaces, Reporter, 0);
          ASSERT_FALSE(BallFaces.Faces.empty());
          OnSmallStack([&] { EarlyLink.LoadFaces(LastFaces, Reporter, 0); }, 1 << 17);
          EXPECT_TRUE(EarlyLink.Interface().Evaluated());
          EXPECT_EQ(LastFaces.Faces.size(),
                    FirstFaces.Faces.size() + Early * BallFaces.Faces.size());
        } else {
          Last.LoadFaces(LastFaces, Reporter, 0);
          EXPECT_EQ(LastFaces.Faces.size(), FirstFaces.Faces.size());
          std::size_t Own = 0;
          for (const PFace *Face : LastFaces.Faces)
            Own += Face->Model == &Last ? 1 : 0;
          EXPECT_EQ(Own, LastFaces.Faces.size());
          EXPECT_EQ(LastFaces.Faces.front()->Centre, FirstFaces.Faces.front()->Centre);
        }
      }

      Bytes = FileBytes(Session);
    }
    PSceneFileRefusal Refusal;
    const std::unique_ptr<PSession> Opened = Read(Bytes, Refusal);
    ASSERT_NE(Opened, nullptr) << Refusal.Text;
    PScene &Scene = *Opened->Scene();
    PModel *Last = Scene.Model(LastName);
    ASSERT_NE(Last, nullptr);
    EXPECT_EQ(ChainLength(*Last), Links);

    // The first link is referred to and cannot go alone; the last can.
    std::set<PItem *> Record;
    PModel *First = Scene.Model("Link0");
    EXPECT_EQ(First->Interface().CanDelete(Record, First), drReferenced);
    Record.clear();
    EXPECT_EQ(Last->Interface().CanDelete(Record, Last), drOk);
    Last->Interface().DetachFromParent();
    delete Last;
    EXPECT_EQ(Scene.Model(LastName), nullptr);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Constructs, LongChain,
    ::testing::Values(PChainCase{"Plain", PChainKind::Plain, true, true},
                      PChainCase{"Union", PChainKind::Union, true, true},
                      PChainCase{"LightGroup", PChainKind::LightGroup, true, true},
                      PChainCase{"ReferenceArray", PChainKind::ReferenceArray, true, false}),
    [](const ::testing::TestParamInfo<PChainCase> &Info) { return std::string(Info.param.Name); });

class ShortGroupChain : public ::testing::TestWithParam<PChainKind> {};

// The centres of the faces, in one order whatever order they came in.
std::vector<std::array<double, 3>> SortedCentres(const PFaces &Faces) {
  std::vector<std::array<double, 3>> Centres;
  for (const PFace *Face : Faces.Faces)
    Centres.push_back({Face->Centre[0], Face->Centre[1], Face->Centre[2]});
  std::sort(Centres.begin(), Centres.end());
  return Centres;
}

// A short chain through groups shows what its parts show placed side by side in one group of
// the kind: the same box, the same primitives drawn in the same places and in the same order,
// and the same faces. The chain's walks pass group, reference, group, ... from link to link; the
// flat group's meet nothing but spheres.
TEST_P(ShortGroupChain, ShowsWhatItsPartsShowSideBySideInOneGroup) {
  SceneFileTest::InstallFactories();
  const PChainKind Kind = GetParam();
  const int Links = 4;
  PSession Session;
  PScene &Scene = *Session.Scene();
  PCustomShape &Last = Support::AddReferenceChainOf(Scene, Kind, Links);
  // The first link, a sphere of radius 1 at the origin, then each ball where the chain has it.
  auto *Flat = CreateModel<PCustomShape>(Kind == PChainKind::Union ? idCSG : idLightGroup, "Flat");
  for (int Part = 0; Part <= Links; ++Part) {
    auto *Sphere = CreateModel<PSphere>(idSphere, "Part" + std::to_string(Part));
    if (Part > 0) {
      Sphere->Radius().SetValue(0.3, -1);
      Sphere->Transform().Translation().X()->SetValue(static_cast<double>(Part), -1);
    }
    Sphere->SetScene(&Scene);
    Sphere->Interface().InsertTo(Part, Flat->Interface());
  }
  AddTopLevel(Scene, Flat);
  Flat->SetVisibleInRender(false);

  PBoundingBox ChainBox, FlatBox;
  Last.GetUntransformedBoundingBox(ChainBox, 0);
  Flat->GetUntransformedBoundingBox(FlatBox, 0);
  ASSERT_TRUE(ChainBox.Initialized());
  EXPECT_EQ(ChainBox.Min(), FlatBox.Min());
  EXPECT_EQ(ChainBox.Max(), FlatBox.Max());

  {
    // A view that holds every part.
    Testing::POffscreenContext Context;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-2.0, Links + 1.0, -2.0, 2.0, -2.0, 2.0);
    glMatrixMode(GL_MODELVIEW);
    PRenderInfo Info;
    const GLint Depth = Testing::POffscreenContext::ModelViewStackDepth();
    Info.SetDepth(Depth);
    int Name = -1;
    const auto FlatShown =
        Testing::POffscreenContext::Feedback([&] { Flat->Draw(Info, &Scene, Name); });
    const auto ChainShown =
        Testing::POffscreenContext::Feedback([&] { Last.Draw(Info, &Scene, Name); });
    ASSERT_FALSE(FlatShown.empty());
    ASSERT_EQ(ChainShown.size(), FlatShown.size());
    for (std::size_t i = 0; i < ChainShown.size(); ++i) {
      EXPECT_EQ(ChainShown[i].Token, FlatShown[i].Token) << i;
      EXPECT_EQ(ChainShown[i].Vertices, FlatShown[i].Vertices) << i;
    }
    EXPECT_EQ(Testing::POffscreenContext::PrimitivesSent([&] { Last.Draw(Info, &Scene, Name); }),
              Testing::POffscreenContext::PrimitivesSent([&] { Flat->Draw(Info, &Scene, Name); }));
    EXPECT_EQ(Testing::POffscreenContext::ModelViewStackDepth(), Depth);
    EXPECT_EQ(Info.Depth(), Depth);

    // Selection names number the scene's models depth first: Link0 0, then Link k 3k - 2, its
    // reference 3k - 1 and its ball 3k. What a reference shows is picked as the reference,
    // whatever it holds; the hidden flat group skips its own numbers and its parts'.
    Flat->SetVisibleInEditor(false);
    std::vector<std::vector<GLuint>> Expected{{0}};
    for (GLuint Link = 1; Link <= static_cast<GLuint>(Links); ++Link) {
      Expected.push_back({3 * Link - 1});
      Expected.push_back({3 * Link});
    }
    std::vector<std::vector<GLuint>> Picked;
    int Counter = 0;
    for (const auto &Hit :
         Testing::POffscreenContext::Select([&] { Scene.Draw(Info, &Scene, Counter); }))
      Picked.push_back(Hit.Names);
    EXPECT_EQ(Picked, Expected);
    EXPECT_EQ(Counter, 3 * Links + 1 + Links + 2);
    EXPECT_EQ(Testing::POffscreenContext::NameStackDepth(), 0);
    EXPECT_EQ(Testing::POffscreenContext::ModelViewStackDepth(), Depth);
    Flat->SetVisibleInEditor(true);
  }

  PProgressReporter Reporter;
  PFaces ChainFaces, FlatFaces;
  Last.LoadFaces(ChainFaces, Reporter, 0);
  Flat->LoadFaces(FlatFaces, Reporter, 0);
  ASSERT_FALSE(FlatFaces.Faces.empty());
  ASSERT_EQ(ChainFaces.Faces.size(), FlatFaces.Faces.size());
  const auto ChainCentres = SortedCentres(ChainFaces), FlatCentres = SortedCentres(FlatFaces);
  for (std::size_t i = 0; i < ChainCentres.size(); ++i)
    for (int Axis = 0; Axis < 3; ++Axis)
      EXPECT_NEAR(ChainCentres[i][Axis], FlatCentres[i][Axis], 1e-12) << i;
  for (int Link = 1; Link <= Links; ++Link)
    EXPECT_TRUE(Scene.Model("Link" + std::to_string(Link))->Interface().Evaluated()) << Link;

  // Evaluated, a union shows its mesh and a light group still its children: the chain as the
  // flat group.
  Testing::POffscreenContext Context;
  PRenderInfo Info;
  Info.SetDepth(Testing::POffscreenContext::ModelViewStackDepth());
  int Name = -1;
  EXPECT_EQ(Testing::POffscreenContext::PrimitivesSent([&] { Last.Draw(Info, &Scene, Name); }),
            Testing::POffscreenContext::PrimitivesSent([&] { Flat->Draw(Info, &Scene, Name); }));
}

INSTANTIATE_TEST_SUITE_P(Constructs, ShortGroupChain,
                         ::testing::Values(PChainKind::Union, PChainKind::LightGroup),
                         [](const ::testing::TestParamInfo<PChainKind> &Info) {
                           return std::string(Info.param == PChainKind::Union ? "Union"
                                                                              : "LightGroup");
                         });

// The work of the walks along a chain, counted in the items they expand: registering a part
// under an owner that nothing refers to expands nothing, and under one that something refers to,
// each link once; asking every link whether it must be exported, in one pass, asks each once.
TEST(ReferenceChain, WalksExpandEachLinkOncePerPass) {
  using TestDoubles::TestModel;
  using TestDoubles::TestScene;
  const int Links = 200;
  TestScene Scene;
  std::vector<std::unique_ptr<TestModel>> Chain;
  for (int Link = 0; Link < Links; ++Link) {
    Chain.push_back(std::make_unique<TestModel>("Link" + std::to_string(Link)));
    Chain.back()->SetScene(&Scene);
    if (Link > 0) {
      Chain[Link]->Refer(Chain[Link - 1].get());
      Chain[Link - 1]->SetVisibleInRender(false);
    }
  }
  auto Count = [&Chain](int TestModel::*Counter) {
    int Total = 0;
    for (const auto &Link : Chain)
      Total += (*Link).*Counter;
    return Total;
  };
  auto Forget = [&Chain] {
    for (const auto &Link : Chain)
      Link->ReferringPartsCalls = Link->ExportAnswerCalls = 0;
  };

  Forget();
  TestModel Fresh("Fresh");
  Fresh.AddChild(Chain.back().get());
  EXPECT_EQ(Count(&TestModel::ReferringPartsCalls), 0);
  Fresh.RemoveChild(Chain.back().get());

  // An owner that something refers to may close a cycle: the chain is walked, each link once,
  // and a part that refers to the owner through the whole chain is refused.
  TestModel Observed("Observed"), Observer("Observer");
  Observer.Refer(&Observed);
  Forget();
  Observed.AddChild(Chain.back().get());
  EXPECT_EQ(Count(&TestModel::ReferringPartsCalls), Links);
  Observed.RemoveChild(Chain.back().get());
  Chain.front()->Refer(&Observer);
  EXPECT_EQ(AnimationTest::ExceptionMessage([&] { Observer.AddChild(Chain.back().get()); }),
            "registration failed - dependency violation");
  Chain.front()->Unrefer(&Observer);

  // Only the last link is rendered: every other is exported for it, through the links after it.
  for (const bool Rendered : {true, false}) {
    SCOPED_TRACE(Rendered ? "the last rendered" : "none rendered");
    Chain.back()->SetVisibleInRender(Rendered);
    Forget();
    PExportAnswers Answers(0);
    int Exported = 0;
    for (const auto &Link : Chain)
      Exported += Link->MustBeExported(Answers) ? 1 : 0;
    EXPECT_EQ(Exported, Rendered ? Links : 0);
    EXPECT_EQ(Count(&TestModel::ExportAnswerCalls), Links);
  }
  Chain.back()->SetVisibleInRender(true);
  for (auto It = Chain.rbegin(); It != Chain.rend(); ++It)
    It->reset();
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

// A short chain whose links turn, move, mirror and invert what they show. Its box is boxed again
// at each link, each turned box of the one before, not the first box turned once by the product
// of the turns; its faces are the first link's moved by every link in turn, turned inside out by
// the inverse link (the mirror's turn-over is undone by its own normals), the mesh complemented
// once, every face the last link's.
TEST(ReferenceChain, AShortChainPlacesItsTargetLinkByLink) {
  SceneFileTest::InstallFactories();
  std::unique_ptr<PSphere> Base(CreateModel<PSphere>(idSphere, "Base"));
  auto Turned = [](double Tx, double Sx) {
    Matrix4D M(1.0);
    M.PreMultiplyTranslate(Tx, 0, 0);
    M.PostMultiplyRotationZ(45);
    M.PostMultiplyScale(Sx, 1, 1);
    return M;
  };
  Base->Transform().SetMatrix(Turned(0, 1), -1);
  std::vector<std::unique_ptr<PReference>> Chain;
  PCustomShape *Previous = Base.get();
  for (const Matrix4D &M : {Turned(1, 1), Turned(0, -1), Turned(0, 1)}) {
    Chain.emplace_back(
        CreateModel<PReference>(idReference, "Refer" + std::to_string(Chain.size())));
    Chain.back()->SetTarget(Previous);
    Chain.back()->Transform().SetMatrix(M, -1);
    Previous = Chain.back().get();
  }
  PReference &Last = *Chain.back();
  Last.SetInverse(true);

  // The unit sphere's box turned: half extents √2; then 2, moved one along x; then the mirror
  // and the turn of a box centred at (-1, 0) with half extents 2.
  PBoundingBox Box;
  Last.GetUntransformedBoundingBox(Box, 0);
  const double Half = 2 * std::sqrt(2.0), Centre = -std::sqrt(0.5);
  const Vector3D Min(Centre - Half, Centre - Half, -1), Max(Centre + Half, Centre + Half, 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(Box.Min()[i], Min[i], 1e-9) << i;
    EXPECT_NEAR(Box.Max()[i], Max[i], 1e-9) << i;
  }

  PProgressReporter Reporter;
  PFaces BaseFaces, Faces;
  Base->LoadFaces(BaseFaces, Reporter, 0);
  Last.LoadFaces(Faces, Reporter, 0);
  ASSERT_FALSE(BaseFaces.Faces.empty());
  ASSERT_EQ(Faces.Faces.size(), BaseFaces.Faces.size());
  EXPECT_TRUE(Faces.Complemented);
  auto Placed = [&Chain](Vector3D Point) {
    for (const auto &Link : Chain) {
      Matrix4D M(1.0);
      Link->Transform().LoadMatrix(M, 0);
      Point = Matrix3D(M) * Point + Vector3D(M[0][3], M[1][3], M[2][3]);
    }
    return Point;
  };
  const Vector3D SphereCentre = Placed(Vector3D(0, 0, 0));
  auto Expected = BaseFaces.Faces.begin();
  std::size_t Checked = 0;
  for (const PFace *Face : Faces.Faces) {
    const PFace &From = **Expected++;
    EXPECT_EQ(Face->Model, &Last);
    EXPECT_LT((Face->Centre - Placed(From.Centre)).Length(), 1e-9);
    // Each corner moved as the face's point, in the same order; inside out, the corner normals
    // point to the centre, where the first link's point away from it.
    auto Corners = [&](const auto *Moved, const auto *Original, int Count) {
      if (Moved == nullptr || Original == nullptr)
        return;
      for (int i = 0; i < Count; ++i) {
        EXPECT_LT((Moved->Vertices[i] - Placed(Original->Vertices[i])).Length(), 1e-9);
        EXPECT_LT(Moved->VertexNormals[i] * (Moved->Vertices[i] - SphereCentre), 0.0);
        EXPECT_GT(Original->VertexNormals[i] * Original->Vertices[i], 0.0);
      }
      ++Checked;
    };
    Corners(dynamic_cast<const PTriangularFace *>(Face),
            dynamic_cast<const PTriangularFace *>(&From), 3);
    Corners(dynamic_cast<const PQuadrangularFace *>(Face),
            dynamic_cast<const PQuadrangularFace *>(&From), 4);
  }
  EXPECT_EQ(Checked, Faces.Faces.size());
  while (!Chain.empty())
    Chain.pop_back();
}

// Named pigments, each the pigment pattern of the next one's blend, the last one's in the pigment
// of a previewed texture: a chain of opticals longer than a stack of frames per link could hold
// under the sanitizers without optimisation. A change of the first discards the texture's
// preview through every link, on a small stack.
TEST(ReferenceChain, ALongChainOfPigmentPatternsIsUnevaluatedWithoutAFramePerLink) {
  SceneFileTest::InstallFactories();
  using TestSupport::CreateOptical;
  // Registering each blend's pattern walks the chain before it (the build is quadratic), so the
  // chain is kept short enough to make; a frame per link still overflows the small stack.
  const int Links = 2000;
  OnSmallStack([&] {
    PSession Session;
    PScene &Scene = *Session.Scene();
    auto BlendOf = [](PPigment *Pattern, const std::string &Name) {
      auto *Pigment = CreateOptical<PPigment>(idPigment, Name);
      auto *Body = CreateOptical<PBlendMapPigmentBody>(idBlendMapPigmentBody);
      Pigment->SetPigmentBody(Body);
      Body->SetPigment(Pattern);
      return Pigment;
    };
    auto *First = CreateOptical<PPigment>(idPigment, "Link0");
    First->SetPigmentBody(CreateOptical<PSolidColorPigmentBody>(idSolidColorPigmentBody));
    Scene.Attributes.Pigments.Add(First);
    PPigment *Previous = First;
    for (int Link = 1; Link <= Links; ++Link) {
      PPigment *Next = BlendOf(Previous, "Link" + std::to_string(Link));
      Scene.Attributes.Pigments.Add(Next);
      Previous = Next;
    }
    auto *Shown = CreateOptical<PNonPatternedTexture>(idNonPatternedTexture, "Shown");
    auto *Plain = CreateOptical<PPlainTextureBody>(idPlainTextureBody);
    Shown->SetTextureBody(Plain);
    Plain->SetPigment(BlendOf(Previous, "Held"));
    Scene.Attributes.Textures.Add(Shown);
    const tagRGBTRIPLE Pixel{};
    Shown->Thumbnail().SetBuffer(&Pixel, sizeof Pixel);
    ASSERT_TRUE(Shown->Interface().Evaluated());

    First->Interface().Unevaluate();
    EXPECT_FALSE(Shown->Interface().Evaluated());
  });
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
