// A group of many children drawn in parts: the scene's drawing stops between two children of a
// group (also of a group inside a group) once its time is up, and the parts together draw what
// one drawing draws: the same pixels, the same selection names, the stacks as they were.

#include "Tavrel_Kernel/testsupport/RVLOffscreenContext.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

using SceneFileTest::AddTopLevel;
using SceneFileTest::CreateModel;

// A box of 0.6 at (X, Y) in its parent's frame, coloured by its number; mirrored in x on request.
PBox *PlacedBox(const std::string &Name, double X, double Y, int Number, bool Mirrored = false) {
  auto *Box = CreateModel<PBox>(idBox, Name);
  Box->Transform().Translation().X()->SetValue(X, -1);
  Box->Transform().Translation().Y()->SetValue(Y, -1);
  Box->Transform().Scaling().X()->SetValue(Mirrored ? -0.6 : 0.6, -1);
  Box->Transform().Scaling().Y()->SetValue(0.6, -1);
  Box->Transform().Scaling().Z()->SetValue(0.6, -1);
  Box->ModelColor().SetRed(static_cast<float>(Number % 4) / 3.0f);
  Box->ModelColor().SetGreen(static_cast<float>((Number / 4) % 4) / 3.0f);
  Box->ModelColor().SetBlue(static_cast<float>((Number / 16) % 4) / 3.0f);
  return Box;
}

template <class T> T *Adopt(PScene &Scene, PModel &Group, T *Child) {
  Child->SetScene(&Scene);
  Child->Interface().InsertTo(Group.Interface().ChildCount(), Group.Interface());
  return Child;
}

// The selection names of each hit, in the order hit.
std::vector<std::vector<GLuint>> NamesOf(const std::vector<Testing::PSelectionHit> &Hits) {
  std::vector<std::vector<GLuint>> Names;
  for (const auto &Hit : Hits)
    Names.push_back(Hit.Names);
  return Names;
}

// Where a part stopped: the index of the next top-level model and the place inside it.
struct PStop {
  int Next;
  PDrawPlace Inside;
};

class GroupDrawingParts : public ::testing::Test {
protected:
  void SetUp() override {
    SceneFileTest::InstallFactories();
    BuildScene();
  }

  // A fresh session whose scene holds the models below.
  void BuildScene() {
    Session.reset();
    Session = std::make_unique<PSession>();
    PScene &Scene = *Session->Scene();
    // A box, a union of many children, a box: the union holds boxes (one mirrored), a
    // difference of boxes, a light group of boxes and a reference to the first box.
    Lone = AddTopLevel(Scene, PlacedBox("Lone", 10, 0, 1));
    Big = AddTopLevel(Scene, CreateModel<PCSG>(idCSG, "Big"));
    int Number = 2;
    for (int i = 0; i < 24; ++i)
      Adopt(Scene, *Big, PlacedBox("Part" + std::to_string(i), i % 6, i / 6, Number++));
    Adopt(Scene, *Big, PlacedBox("Mirrored", 6, 0, Number++, true));
    auto *Inner = Adopt(Scene, *Big, CreateModel<PCSG>(idCSG, "Inner"));
    Inner->SetOperation(PCSG::boDifference);
    Inner->Transform().Translation().Y()->SetValue(4, -1);
    for (int i = 0; i < 5; ++i)
      Adopt(Scene, *Inner, PlacedBox("InnerPart" + std::to_string(i), i, 0, Number++));
    auto *Lamp = Adopt(Scene, *Big, CreateModel<PLightGroup>(idLightGroup, "Lamp"));
    for (int i = 0; i < 3; ++i)
      Adopt(Scene, *Lamp, PlacedBox("LampPart" + std::to_string(i), 6 + i, 5, Number++));
    auto *Echo = Adopt(Scene, *Big, CreateModel<PReference>(idReference, "Echo"));
    Echo->SetTarget(Lone);
    Echo->Transform().Translation().Y()->SetValue(6, -1);
    for (int i = 24; i < 30; ++i)
      Adopt(Scene, *Big, PlacedBox("Part" + std::to_string(i), i % 6, 3, Number++));
    AddTopLevel(Scene, PlacedBox("After", 10, 3, Number++));
  }

  // A view that holds every part; the model-view stack's depth.
  static GLint LoadView() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.0, 11.0, -1.0, 7.0, -2.0, 2.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    return Testing::POffscreenContext::ModelViewStackDepth();
  }

  // Draws the scene in parts, each given a deadline already passed, and returns where each part
  // stopped.
  std::vector<PStop> DrawInParts(PRenderInfo &Info, int &Name) {
    PScene &Scene = *Session->Scene();
    const GLint Depth = Testing::POffscreenContext::ModelViewStackDepth();
    std::vector<PStop> Stops;
    PDrawPlace Inside;
    for (int Next = 0; Next < Scene.ChildCount() && Stops.size() < 1000;) {
      Next = Scene.DrawModels(Info, Next, std::chrono::steady_clock::now(), Name, Inside);
      Stops.push_back({Next, Inside});
      EXPECT_EQ(Testing::POffscreenContext::ModelViewStackDepth(), Depth);
      EXPECT_EQ(Info.Winding(), Winding_Clockwise);
      EXPECT_TRUE(Info.DrawInModelColor());
    }
    return Stops;
  }

  // The selection names of the scene drawn in parts are those one drawing gives, the counter
  // ending where it ends and the name stack left empty; the number of hits.
  std::size_t ExpectTheNamesOfOneDrawing(PRenderInfo &Info) {
    PScene &Scene = *Session->Scene();
    int WholeName = 0;
    const auto WholeNames =
        NamesOf(Testing::POffscreenContext::Select([&] { Scene.Draw(Info, &Scene, WholeName); }));
    int PartsName = 0;
    const auto PartsNames =
        NamesOf(Testing::POffscreenContext::Select([&] { DrawInParts(Info, PartsName); }));
    EXPECT_EQ(PartsNames, WholeNames);
    EXPECT_EQ(PartsName, WholeName);
    EXPECT_EQ(Testing::POffscreenContext::NameStackDepth(), 0);
    return WholeNames.size();
  }

  std::unique_ptr<PSession> Session;
  PBox *Lone = nullptr;
  PCSG *Big = nullptr;
};

TEST_F(GroupDrawingParts, PartsStopInsideGroupsAndDrawWhatOneDrawingDraws) {
  Testing::POffscreenContext Context(96, 64);
  LoadView();
  PScene &Scene = *Session->Scene();
  PRenderInfo Info;
  Info.SetDepth(Testing::POffscreenContext::ModelViewStackDepth());
  Info.SetPolygonWinding(Winding_Clockwise);
  Info.SetDrawInModelColor(true);

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  int Name = -1;
  Scene.Draw(Info, &Scene, Name);
  const std::vector<unsigned char> Whole = Context.Pixels();
  // The picture shows the boxes: a part of it is not the black it was cleared to.
  std::size_t Lit = 0;
  for (std::size_t i = 0; i + 3 < Whole.size(); i += 4)
    Lit += Whole[i] != 0 || Whole[i + 1] != 0 || Whole[i + 2] != 0 ? 1 : 0;
  ASSERT_GT(Lit, Whole.size() / 4 / 20);

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const auto Stops = DrawInParts(Info, Name);
  EXPECT_EQ(Context.Pixels(), Whole);
  EXPECT_EQ(Testing::POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
  // One child a part inside the union, and inside the groups within it: the union alone takes
  // as many parts as it has children to draw, some of them stopping one group deeper.
  int InsideBig = 0;
  bool Deeper = false;
  for (const PStop &Stop : Stops) {
    if (Stop.Next == 1 && !Stop.Inside.empty())
      ++InsideBig;
    Deeper = Deeper || Stop.Inside.size() > 1;
  }
  EXPECT_GE(InsideBig, 30);
  EXPECT_TRUE(Deeper);
  EXPECT_EQ(Stops.back().Next, Scene.ChildCount());
  EXPECT_TRUE(Stops.back().Inside.empty());

  EXPECT_GE(ExpectTheNamesOfOneDrawing(Info), 40u);
}

// A place that no longer fits the group (its children went meanwhile) is dropped: the part goes
// on with the next model, the stacks as they were.
TEST_F(GroupDrawingParts, APlaceThatNoLongerFitsIsDropped) {
  Testing::POffscreenContext Context(96, 64);
  const GLint Depth = LoadView();
  PScene &Scene = *Session->Scene();
  PRenderInfo Info;
  Info.SetDepth(Depth);
  Info.SetPolygonWinding(Winding_Clockwise);
  for (const PDrawPlace &Stale :
       {PDrawPlace{{999, 2}}, PDrawPlace{{3, 2}, {1, 30}}, PDrawPlace{{26, 2}, {9, 30}}}) {
    SCOPED_TRACE(Stale.size());
    PDrawPlace Inside = Stale;
    int Name = 40;
    int Stops = 0;
    const auto Hits = Testing::POffscreenContext::Select([&] {
      int Next = 1;
      for (; Next < Scene.ChildCount() && Stops < 1000; ++Stops)
        Next = Scene.DrawModels(Info, Next, std::chrono::steady_clock::time_point::max(), Name,
                                Inside);
    });
    EXPECT_TRUE(Inside.empty());
    EXPECT_EQ(Stops, 1);
    EXPECT_EQ(Testing::POffscreenContext::ModelViewStackDepth(), Depth);
    EXPECT_EQ(Testing::POffscreenContext::NameStackDepth(), 0);
    EXPECT_EQ(Testing::POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
    ASSERT_FALSE(Hits.empty());
    EXPECT_EQ(Hits.back().Names, (std::vector<GLuint>{40}));
  }
}

// An unevaluated blob of many components is drawn in parts too, at the top level and among the
// children of groups at any depth, stopping between two of its components (one of them hidden):
// the parts draw the picture and the selection names of one drawing. Evaluated, its mesh is one
// drawing. A place in it that no longer fits is dropped: the part goes on with the next model,
// nothing more drawn of the one the place was in.
TEST_F(GroupDrawingParts, ABlobOfManyComponentsIsDrawnInParts) {
  constexpr int Components = 30;
  // Puts the blob into the scene; answers the index of the top-level model that is or holds it
  // and the index of each model below that on the way down to the blob, the blob's own last.
  using PSite = std::function<std::pair<int, std::vector<int>>(PScene &, PBlob &)>;
  const std::vector<std::pair<const char *, PSite>> Sites{
      {"at the top level",
       [](PScene &Scene, PBlob &Goo) {
         Goo.Interface().InsertTo(Scene.Interface().ChildCount() - 1, Scene.Interface());
         return std::make_pair(Scene.ChildCount() - 2, std::vector<int>{});
       }},
      {"inside a union",
       [this](PScene &, PBlob &Goo) {
         Goo.Interface().InsertTo(10, Big->Interface());
         return std::make_pair(1, std::vector<int>{10});
       }},
      {"inside a union inside a difference",
       [](PScene &Scene, PBlob &Goo) {
         // Each group moved, so that a part going on inside them draws in their frames.
         auto *Cut = CreateModel<PCSG>(idCSG, "Cut");
         Cut->SetOperation(PCSG::boDifference);
         Cut->Transform().Translation().Y()->SetValue(0.5, -1);
         Cut->SetScene(&Scene);
         Cut->Interface().InsertTo(Scene.Interface().ChildCount() - 1, Scene.Interface());
         Adopt(Scene, *Cut, PlacedBox("CutFirst", 9, 1, 60));
         auto *Held = Adopt(Scene, *Cut, CreateModel<PCSG>(idCSG, "Held"));
         Held->Transform().Translation().X()->SetValue(0.25, -1);
         Adopt(Scene, *Held, PlacedBox("HeldFirst", 9, 5, 61));
         Goo.SetScene(&Scene);
         Goo.Interface().InsertTo(1, Held->Interface());
         Adopt(Scene, *Held, PlacedBox("HeldLast", 7, 5, 62));
         Adopt(Scene, *Cut, PlacedBox("CutLast", 8, 5, 63));
         return std::make_pair(Scene.ChildCount() - 2, std::vector<int>{1, 1});
       }},
  };
  for (const auto &[Where, Site] : Sites) {
    SCOPED_TRACE(Where);
    BuildScene();
    Testing::POffscreenContext Context(96, 64);
    LoadView();
    PScene &Scene = *Session->Scene();
    auto *Goo = CreateModel<PBlob>(idBlob, "Goo");
    // Below each component's strength: the evaluated surface encloses every component.
    Goo->Threshold().SetValue(0.2, -1);
    for (int i = 0; i < Components; ++i) {
      auto *Field = CreateModel<PSphericalBlobComponent>(idSphericalBlobComponent,
                                                         "Field" + std::to_string(i));
      Field->Transform().Translation().X()->SetValue(i % 6 + 0.5, -1);
      Field->Transform().Translation().Y()->SetValue(i / 6 + 0.5, -1);
      Field->Radius().SetValue(0.3, -1);
      Field->SetVisibleInEditor(i != 7);
      Goo->AddChild(Field);
    }
    Goo->SetScene(&Scene);
    const auto Placed = Site(Scene, *Goo);
    const int Top = Placed.first;
    const std::vector<int> &Path = Placed.second;
    // The models on the way down to the blob.
    const PModel *Holder = Scene.Interface().Children(Top);
    for (const int Index : Path)
      Holder = Holder->Children(Index);
    ASSERT_EQ(Holder, Goo);
    // A stop inside the blob: the place leads through the groups on the way to it, then into it.
    const auto InsideBlob = [&](const PStop &Stop) {
      if (Stop.Next != Top || Stop.Inside.size() != Path.size() + 1)
        return false;
      for (std::size_t Level = 0; Level < Path.size(); ++Level)
        if (Stop.Inside[Level][0] != Path[Level] + 1)
          return false;
      return true;
    };
    PRenderInfo Info;
    Info.SetDepth(Testing::POffscreenContext::ModelViewStackDepth());
    Info.SetPolygonWinding(Winding_Clockwise);
    Info.SetDrawInModelColor(true);
    const auto DrawWhole = [&] {
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      int Name = -1;
      Scene.Draw(Info, &Scene, Name);
      return Context.Pixels();
    };
    Goo->SetVisibleInEditor(false);
    const std::vector<unsigned char> WithoutBlob = DrawWhole();
    Goo->SetVisibleInEditor(true);
    for (const bool Evaluated : {false, true}) {
      SCOPED_TRACE(Evaluated ? "evaluated" : "its components");
      if (Evaluated) {
        PProgressReporter Reporter;
        Goo->Evaluate(Reporter, 0);
        ASSERT_TRUE(Goo->Evaluated());
      }
      const std::vector<unsigned char> Whole = DrawWhole();
      // The blob shows in the picture.
      ASSERT_NE(Whole, WithoutBlob);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      int Name = -1;
      const auto Stops = DrawInParts(Info, Name);
      EXPECT_EQ(Context.Pixels(), Whole);
      EXPECT_EQ(Testing::POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
      // One component a part, the hidden one passed over: a stop before each but the first.
      EXPECT_EQ(std::count_if(Stops.begin(), Stops.end(), InsideBlob),
                Evaluated ? 0 : Components - 1);
      ExpectTheNamesOfOneDrawing(Info);
    }

    // Places in the blob that no longer fit: a component past those it has, the blob evaluated
    // meanwhile, and (inside a group) the child the place leads through no longer the blob. The
    // drawing goes on with the next top-level model as a drawing from there on does.
    std::vector<std::pair<const char *, PDrawPlace>> Stale;
    PDrawPlace Down;
    for (const int Index : Path)
      Down.push_back({Index + 1, 2});
    const auto Into = [&Down](int Component) {
      PDrawPlace Place = Down;
      Place.push_back({Component, 40});
      return Place;
    };
    Stale.emplace_back("past its components", Into(Components + 1));
    Stale.emplace_back("evaluated", Into(5));
    if (!Path.empty()) {
      PDrawPlace Elsewhere = Into(5);
      Elsewhere[Path.size() - 1][0] = Path.back();
      Stale.emplace_back("no blob", Elsewhere);
    }
    const GLint Depth = Testing::POffscreenContext::ModelViewStackDepth();
    int FromNextName = 100;
    const auto FromNext = NamesOf(Testing::POffscreenContext::Select([&] {
      Scene.DrawModels(Info, Top + 1, std::chrono::steady_clock::time_point::max(), FromNextName);
    }));
    ASSERT_FALSE(FromNext.empty());
    for (auto &Case : Stale) {
      SCOPED_TRACE(Case.first);
      PDrawPlace &Place = Case.second;
      if (std::string(Case.first) != "evaluated")
        Goo->Unevaluate();
      else if (!Goo->Evaluated()) {
        PProgressReporter Reporter;
        Goo->Evaluate(Reporter, 0);
      }
      int Name = 100;
      int Next = -1;
      const auto Names = NamesOf(Testing::POffscreenContext::Select([&] {
        Next =
            Scene.DrawModels(Info, Top, std::chrono::steady_clock::time_point::max(), Name, Place);
      }));
      EXPECT_TRUE(Place.empty());
      EXPECT_EQ(Next, Scene.ChildCount());
      EXPECT_EQ(Names, FromNext);
      EXPECT_EQ(Name, FromNextName);
      EXPECT_EQ(Testing::POffscreenContext::ModelViewStackDepth(), Depth);
      EXPECT_EQ(Testing::POffscreenContext::NameStackDepth(), 0);
      EXPECT_EQ(Testing::POffscreenContext::Error(), static_cast<GLenum>(GL_NO_ERROR));
    }
  }
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
