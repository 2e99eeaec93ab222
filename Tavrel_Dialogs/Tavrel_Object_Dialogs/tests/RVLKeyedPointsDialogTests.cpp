// The point editors of the bicubic patch, the triangle and the smooth triangle in the views: the
// selection of their fixed points, the verb, and drags that write animatable coordinates at the
// drag's frame, creating keys there, as one undo step whose undo and redo take out and put back
// the same key objects.

#include "RVLObjectDialogsTestSupport.h"

#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLBicubicBezierPatchDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSmoothTriangleDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLTriangleDialog.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLLayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace ObjectDialogsTest;

void ExpectKeyedPointsCheck(const std::function<void()> &Call, const std::string &Text,
                            const std::string &Unit) {
  try {
    Call();
    ADD_FAILURE() << "no check failed, expected " << Text;
  } catch (const std::exception &Error) {
    const std::string What = Error.what();
    EXPECT_NE(What.find("'" + Text + "'"), std::string::npos) << What;
    EXPECT_NE(What.find("File: " + Unit + "."), std::string::npos) << What;
  }
}

// One of the three editors on a new shape named P1 in a scene, with its host at frame 5.
struct TKeyedPointsBench {
  TShapeScene Scene;
  PModel *Shape = nullptr;
  std::unique_ptr<TRVLCustomInnerTransformDialog> Dialog;
  std::unique_ptr<THost> Host;
  std::function<PVectorParameter &(int)> Point;
  std::string Unit;

  template <class Dialog, class Shape>
  static std::unique_ptr<TKeyedPointsBench> Make(const char *Unit) {
    auto Bench = std::make_unique<TKeyedPointsBench>();
    auto *S = Bench->Scene.Add<Shape>("P1");
    Bench->Shape = S;
    Bench->Dialog = std::make_unique<Dialog>();
    Bench->Dialog->SetEditionTarget(S);
    Bench->Host = std::make_unique<THost>(*Bench->Dialog);
    Bench->Host->Frame = 5;
    Bench->Point = [S](int Index) -> PVectorParameter & {
      return Dialog::TPointTraits::Point(*S, Index);
    };
    Bench->Unit = Unit;
    return Bench;
  }
  ~TKeyedPointsBench() {
    Dialog->SetEditionTarget(nullptr);
    // The commands go before the shapes they refer to.
    Host->Manager.Clear();
  }
};

struct TKeyedPointsKind {
  const char *Name;
  std::function<std::unique_ptr<TKeyedPointsBench>()> Make;
  int Count;
  // The points a drag of several takes.
  std::vector<int> Several;
};

const std::vector<TKeyedPointsKind> &KeyedPointsKinds() {
  static const std::vector<TKeyedPointsKind> Kinds = {
      {"patch",
       [] {
         return TKeyedPointsBench::Make<TRVLBicubicBezierPatchDialog, PBicubicBezierPatch>(
             "RVLBicubicBezierPatchDialog");
       },
       16,
       {5, 10}},
      {"triangle",
       [] { return TKeyedPointsBench::Make<TRVLTriangleDialog, PTriangle>("RVLTriangleDialog"); },
       3,
       {0, 2}},
      {"smooth triangle",
       [] {
         return TKeyedPointsBench::Make<TRVLSmoothTriangleDialog, PSmoothTriangle>(
             "RVLSmoothTriangleDialog");
       },
       3,
       {0, 2}},
  };
  return Kinds;
}

std::vector<std::string> KeyedPointsVerbs(TRVLCustomInnerTransformDialog &Dialog) {
  TRVLVerbs Verbs;
  Dialog.GetVerbs(Verbs);
  std::vector<std::string> Texts;
  for (int I = 0; I < Verbs.Count(); ++I) {
    const TRVLVerb &V = Verbs.Verb(I);
    Texts.push_back(V.Caption + (V.Enabled ? " on" : " off") + (V.ViewTool ? " view" : "") + " " +
                    std::to_string(V.Cursor) + " " + std::to_string(V.ImageIndex));
  }
  return Texts;
}

std::set<int> KeyedSelection(TRVLCustomInnerTransformDialog &Dialog) {
  std::set<int> Selected;
  for (int I = 0; I < Dialog.GetInnerControlsCount(); ++I)
    if (Dialog.GetSelected(I))
      Selected.insert(I);
  return Selected;
}

TEST(KeyedPoints, NamesSelectionVerbAndChecks) {
  for (const TKeyedPointsKind &Kind : KeyedPointsKinds()) {
    SCOPED_TRACE(Kind.Name);
    auto B = Kind.Make();
    TRVLCustomInnerTransformDialog &D = *B->Dialog;
    EXPECT_EQ(D.GetInnerControlsCount(), Kind.Count);
    EXPECT_TRUE(D.GetMultiSelect());
    EXPECT_EQ(D.GetInnerObjectImageIndex(1), -1);
    if (Kind.Count == 16) {
      EXPECT_EQ(D.GetInnerObjectName(0), "Control Point 0");
      EXPECT_EQ(D.GetInnerObjectName(15), "Control Point 15");
    } else {
      EXPECT_EQ(D.GetInnerObjectName(0), "vertice 0");
      EXPECT_EQ(D.GetInnerObjectName(2), "vertice 2");
      ExpectKeyedPointsCheck([&] { D.GetInnerObjectName(3); }, "false", B->Unit);
    }
    // Toggling with one point selected selects all the others.
    D.Select(1);
    D.ToggleSelection();
    std::set<int> Others;
    for (int I = 0; I < Kind.Count; ++I)
      if (I != 1)
        Others.insert(I);
    EXPECT_EQ(KeyedSelection(D), Others);
    std::string Other = "Insert Point";
    D.ExecuteMenuClick(Other);
    EXPECT_EQ(D.GetSelectionCount(), Kind.Count - 1);
    std::string Toggle = "Toggle Selection";
    D.ExecuteMenuClick(Toggle);
    EXPECT_EQ(KeyedSelection(D), (std::set<int>{1}));
    D.RemoveFromSelection(1);
    EXPECT_EQ(D.GetSelectionCount(), 0);
    ExpectKeyedPointsCheck([&] { D.GetSelected(Kind.Count); },
                           "Index > -1 && Index < InnerControlsCount", B->Unit);
    ExpectKeyedPointsCheck([&] { D.Select(-1); }, "Index > -1 && Index < InnerControlsCount",
                           B->Unit);
    D.Select(0);
    ExpectKeyedPointsCheck([&] { D.AddToSelection(0); },
                           "FInnerObjectIndices.find( Index ) == FInnerObjectIndices.end()",
                           B->Unit);
    ExpectKeyedPointsCheck([&] { D.Deselect(1); },
                           "FInnerObjectIndices.find( Index ) != FInnerObjectIndices.end()",
                           B->Unit);
    // One verb, off while the shape's layer is locked.
    EXPECT_EQ(KeyedPointsVerbs(D), (std::vector<std::string>{"Toggle Selection on 0 -1"}));
    PLayer Layer;
    Layer.SetLocked(true);
    B->Shape->SetLayer(&Layer);
    EXPECT_EQ(KeyedPointsVerbs(D), (std::vector<std::string>{"Toggle Selection off 0 -1"}));
    B->Shape->SetLayer(nullptr);
    // A new edition target starts with nothing selected.
    D.SetEditionTarget(nullptr);
    D.SetEditionTarget(B->Shape);
    EXPECT_EQ(D.GetSelectionCount(), 0);
  }
}

// How the coordinates of the dragged point stand at frame 5 before the drag.
enum TKeyedAnimation { kaPlain, kaKeyless, kaKeyed, kaXKeyedYKeyless };

struct TKeyedDragRow {
  const char *Case;
  TKeyedAnimation Animation;
  // The notices of the first move, of the second, and of the undo, after the change notice.
  TLog FirstMove, SecondMove, Undo;
};

void AnimateKeyedPoint(PVectorParameter &P, TKeyedAnimation Animation) {
  switch (Animation) {
  case kaPlain:
    break;
  case kaKeyless:
    Animate(P.Y(), {{0, -2.0}, {10, 8.0}});
    break;
  case kaKeyed:
    Animate(P.Y(), {{0, -2.0}, {5, 1.0}, {10, 8.0}});
    break;
  case kaXKeyedYKeyless:
    Animate(P.X(), {{0, 1.0}, {5, 2.0}});
    Animate(P.Y(), {{0, -2.0}, {10, 8.0}});
    break;
  }
}

PSequence *KeyedSequence(PFloatParameter &P) {
  return P.Track() != nullptr ? P.Track()->Sequence() : nullptr;
}

TEST(KeyedPoints, DragTablesOverPlainKeyedAndKeylessCoordinates) {
  const TLog Change = {"change P1 redraw"};
  const std::vector<TKeyedDragRow> Rows = {
      {"plain", kaPlain, {}, {}, {}},
      {"animated without a key at the frame",
       kaKeyless,
       {"key count P1"},
       {"key P1"},
       {"key count P1"}},
      {"animated with a key at the frame", kaKeyed, {"key P1"}, {"key P1"}, {"key P1"}},
      // The x coordinate, recorded first, is animated and keyed; the key that the drag creates on
      // y must still be announced as a new key.
      {"a new key behind a keyed coordinate",
       kaXKeyedYKeyless,
       {"key count P1"},
       {"key P1"},
       {"key count P1"}},
  };
  for (const TKeyedPointsKind &Kind : KeyedPointsKinds()) {
    for (const TKeyedDragRow &Row : Rows) {
      SCOPED_TRACE(std::string(Kind.Name) + ": " + Row.Case);
      auto B = Kind.Make();
      TRVLCustomInnerTransformDialog &D = *B->Dialog;
      const int Index = Kind.Several[0];
      PVectorParameter &P = B->Point(Index);
      AnimateKeyedPoint(P, Row.Animation);
      PFloatParameter *Axes[3] = {&P.X(), &P.Y(), &P.Z()};
      double Start[3];
      PKey *Before[3];
      for (int A = 0; A < 3; ++A) {
        Start[A] = Axes[A]->Value(5);
        PSequence *S = KeyedSequence(*Axes[A]);
        Before[A] = S != nullptr ? S->GetKey(5) : nullptr;
      }
      D.Select(Index);
      B->Host->Log.clear();
      D.DoOnStartMouseEdition(5);
      // Recording writes nothing visible, but keys exist from the start on.
      for (int A = 0; A < 3; ++A)
        EXPECT_DOUBLE_EQ(Axes[A]->Value(5), Start[A]);
      EXPECT_TRUE(B->Host->Log.empty());
      D.DoOnMouseEdition(1, 2, 3, 5);
      TLog Expected = Change;
      Expected.insert(Expected.end(), Row.FirstMove.begin(), Row.FirstMove.end());
      EXPECT_EQ(B->Host->Log, Expected);
      B->Host->Log.clear();
      // Every move starts from the values at the start of the drag.
      D.DoOnMouseEdition(1, 2, 3, 5);
      Expected = Change;
      Expected.insert(Expected.end(), Row.SecondMove.begin(), Row.SecondMove.end());
      EXPECT_EQ(B->Host->Log, Expected);
      D.DoOnFinishMouseEdition();
      const double Offsets[3] = {1, 2, 3};
      PKey *Dragged[3];
      for (int A = 0; A < 3; ++A) {
        EXPECT_DOUBLE_EQ(Axes[A]->Value(5), Start[A] + Offsets[A]);
        PSequence *S = KeyedSequence(*Axes[A]);
        Dragged[A] = S != nullptr ? S->GetKey(5) : nullptr;
        if (S != nullptr) {
          ASSERT_NE(Dragged[A], nullptr);
          if (Before[A] != nullptr) {
            EXPECT_EQ(Dragged[A], Before[A]);
          }
        }
      }
      EXPECT_EQ(B->Host->Undos(), (std::vector<std::string>{"Edit object P1"}));
      // Undo: created keys leave, values come back exactly.
      B->Host->Log.clear();
      B->Host->Manager.Undo(1);
      Expected = Change;
      Expected.insert(Expected.end(), Row.Undo.begin(), Row.Undo.end());
      EXPECT_EQ(B->Host->Log, Expected);
      for (int A = 0; A < 3; ++A) {
        EXPECT_DOUBLE_EQ(Axes[A]->Value(5), Start[A]);
        PSequence *S = KeyedSequence(*Axes[A]);
        if (S != nullptr) {
          EXPECT_EQ(S->GetKey(5), Before[A]);
        }
      }
      // Redo: the same key objects, holding the dragged values.
      B->Host->Manager.Redo(1);
      for (int A = 0; A < 3; ++A) {
        EXPECT_DOUBLE_EQ(Axes[A]->Value(5), Start[A] + Offsets[A]);
        PSequence *S = KeyedSequence(*Axes[A]);
        if (S != nullptr) {
          EXPECT_EQ(S->GetKey(5), Dragged[A]);
        }
      }
      // The undone drag is freed with its owned keys by the manager.
      B->Host->Manager.Undo(1);
    }
  }
}

TEST(KeyedPoints, SnapKindsAndSeveralPoints) {
  for (const TKeyedPointsKind &Kind : KeyedPointsKinds()) {
    SCOPED_TRACE(Kind.Name);
    for (const bool Several : {false, true}) {
      SCOPED_TRACE(Several ? "several" : "one");
      auto B = Kind.Make();
      TRVLCustomInnerTransformDialog &D = *B->Dialog;
      std::multiset<int> Kinds;
      B->Dialog->OnRequestSnapQuantize = [&Kinds](TRVLCustomSnapper::PSnapType Type, double &Value,
                                                  double Offset) {
        Kinds.insert(Type);
        Value += 2 * Offset;
      };
      const std::vector<int> Points = Several ? Kind.Several : std::vector<int>{Kind.Several[0]};
      std::vector<Vector3D> Starts;
      for (int Index : Points) {
        D.AddToSelection(Index);
        const PVectorParameter &P = B->Point(Index);
        Starts.emplace_back(P.X().Value(5), P.Y().Value(5), P.Z().Value(5));
      }
      D.DoOnStartMouseEdition(5);
      D.DoOnMouseEdition(0.5f, -1, 0.25f, 5);
      D.DoOnFinishMouseEdition();
      const int Expected = Several ? 4 : 5;
      const std::vector<int> ExpectedKinds(3 * Points.size(), Expected);
      EXPECT_EQ(Kinds, std::multiset<int>(ExpectedKinds.begin(), ExpectedKinds.end()));
      for (std::size_t I = 0; I < Points.size(); ++I) {
        const PVectorParameter &P = B->Point(Points[I]);
        EXPECT_DOUBLE_EQ(P.X().Value(5), Starts[I][0] + 1);
        EXPECT_DOUBLE_EQ(P.Y().Value(5), Starts[I][1] - 2);
        EXPECT_DOUBLE_EQ(P.Z().Value(5), Starts[I][2] + 0.5);
      }
      EXPECT_EQ(B->Host->Manager.UndoCount(), 1);
    }
  }
}

TEST(KeyedPoints, PressAndReleaseLeavesNothing) {
  for (const TKeyedPointsKind &Kind : KeyedPointsKinds()) {
    SCOPED_TRACE(Kind.Name);
    auto B = Kind.Make();
    TRVLCustomInnerTransformDialog &D = *B->Dialog;
    PVectorParameter &P = B->Point(Kind.Several[0]);
    AnimateKeyedPoint(P, kaKeyless);
    const double Start = P.Y().Value(5);
    D.Select(Kind.Several[0]);
    B->Host->Log.clear();
    D.DoOnStartMouseEdition(5);
    EXPECT_TRUE(KeyedSequence(P.Y())->HasKey(5));
    D.DoOnFinishMouseEdition();
    EXPECT_FALSE(KeyedSequence(P.Y())->HasKey(5));
    EXPECT_DOUBLE_EQ(P.Y().Value(5), Start);
    EXPECT_EQ(B->Host->Manager.UndoCount(), 0);
    // Taking the drag back is announced as its undo would be.
    EXPECT_EQ(B->Host->Log, (TLog{"change P1 redraw", "key count P1"}));
    // A second drag may start at once.
    D.DoOnStartMouseEdition(5);
    D.DoOnFinishMouseEdition();
    EXPECT_FALSE(KeyedSequence(P.Y())->HasKey(5));
  }
}

TEST(KeyedPoints, DragsWithoutSelection) {
  // The patch starts no drag without a selected point; its moves change nothing.
  auto Patch = KeyedPointsKinds()[0].Make();
  Patch->Dialog->DoOnStartMouseEdition(5);
  Patch->Dialog->DoOnMouseEdition(1, 1, 1, 5);
  Patch->Dialog->DoOnFinishMouseEdition();
  EXPECT_TRUE(Patch->Host->Log.empty());
  EXPECT_EQ(Patch->Host->Manager.UndoCount(), 0);
  // The triangle starts an empty drag, whose move fails; a second start fails while it is open.
  auto Triangle = KeyedPointsKinds()[1].Make();
  auto &D = static_cast<TRVLTriangleDialog &>(*Triangle->Dialog);
  D.DoOnStartMouseEdition(5);
  ASSERT_NE(D.Command, nullptr);
  EXPECT_TRUE(D.Command->CommandData.empty());
  ExpectKeyedPointsCheck([&] { D.DoOnMouseEdition(1, 1, 1, 5); }, "!Command->CommandData.empty()",
                         "RVLTriangleDialog");
  ExpectKeyedPointsCheck([&] { D.DoOnStartMouseEdition(5); }, "Command == NULL",
                         "RVLTriangleDialog");
  D.DoOnFinishMouseEdition();
  EXPECT_EQ(D.Command, nullptr);
  EXPECT_EQ(Triangle->Host->Manager.UndoCount(), 0);
}

TEST(KeyedPoints, RecordAndRestoreOfOneCoordinate) {
  TShapeScene Scene;
  auto *Triangle = Scene.Add<PTriangle>("T1");
  PFloatParameter &Y = Triangle->V1().Y();
  PFloatSequence *Sequence = Animate(Y, {{0, 0.0}, {10, 10.0}});
  const double Between = Y.Value(4);
  {
    TRVLKeyedCoordinate Data;
    Data.Record(Y, 1, 4);
    EXPECT_EQ(Data.Axis, 1);
    EXPECT_EQ(Data.Parameter, &Y);
    EXPECT_DOUBLE_EQ(Data.Value, Between);
    ASSERT_NE(Data.Key, nullptr);
    EXPECT_EQ(Sequence->GetKey(4), Data.Key);
    Y.SetValue(7.0, 4);
    Data.Restore(4, "RVLTriangleDialog");
    EXPECT_TRUE(Data.KeyOwned);
    EXPECT_FALSE(Sequence->HasKey(4));
    Data.Restore(4, "RVLTriangleDialog");
    EXPECT_FALSE(Data.KeyOwned);
    EXPECT_DOUBLE_EQ(Y.Value(4), 7.0);
    // Another key in the place of the created one is refused.
    Data.Restore(4, "RVLTriangleDialog");
    auto *Stranger = new PFloatKey();
    Sequence->InsertKey(Stranger, 4);
    ExpectKeyedPointsCheck([&] { Data.Restore(4, "RVLTriangleDialog"); }, "MyKey == Data->Key",
                           "RVLTriangleDialog");
    // The record leaves with the key it owns.
  }
  // A plain coordinate swaps values.
  TRVLKeyedCoordinate Plain;
  const double Old = Triangle->V2().Z().Value(4);
  Plain.Record(Triangle->V2().Z(), 2, 4);
  EXPECT_EQ(Plain.Key, nullptr);
  Triangle->V2().Z().SetValue(3.5, 4);
  Plain.Restore(4, "RVLTriangleDialog");
  EXPECT_DOUBLE_EQ(Triangle->V2().Z().Value(4), Old);
  EXPECT_DOUBLE_EQ(Plain.Value, 3.5);
  TRVLKeyedCoordinate Empty;
  ExpectKeyedPointsCheck([&] { Empty.Restore(4, "RVLTriangleDialog"); }, "Data->Parameter != NULL",
                         "RVLTriangleDialog");
}

TEST(KeyedPoints, PatchNetSegments) {
  const auto &Segments = BicubicBezierPatchNetSegments();
  EXPECT_EQ(Segments.size(), 30u);
  std::set<std::pair<int, int>> Distinct;
  for (auto [A, B] : Segments) {
    const auto Low = std::min(A, B), High = std::max(A, B);
    Distinct.insert({Low, High});
    // Grid neighbours only: along a row, or to the point below.
    const bool AlongRow = High == Low + 1 && Low / 4 == High / 4;
    EXPECT_TRUE(AlongRow || High == Low + 4) << A << "-" << B;
  }
  EXPECT_EQ(Distinct.size(), 24u);
}

} // namespace
} // namespace RVL
