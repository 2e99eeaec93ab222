#pragma once

#include "RVLKeyedCoordinates.h"
#include "Tavrel_Custom_Dialogs/RVLCustomInnerTransformDialog.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLVectorParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

#include <iostream>
#include <memory>
#include <set>
#include <string>

namespace RVL {

// The point editors of shapes with a fixed set of points whose coordinates are animatable floats
// (the bicubic patch's sixteen control points, the corners of triangles and smooth triangles): a
// selection of points, the one verb "Toggle Selection", the points drawn and picked in the views,
// and drags that write the selected points at the drag's frame, creating keys there, as one undo
// step. Everything that tells one shape from another comes from Traits:
//
//   TShape                   the kernel class
//   Unit                     the unit named by the checks ("RVLTriangleDialog")
//   Count                    the number of points
//   ShapeCheck, VerbShapeCheck, CommandShapeCheck
//                            the quoted conditions of the checks for the edited shape
//   EmptyDrags               whether a drag starts without a selected point (it records nothing,
//                            and a move of it fails "!Command->CommandData.empty()")
//   PointName(Index)         the name of a point in the views' lists; fails "false" out of range
//   Point(Shape, Index)      the point, a vector parameter of the shape
//   DrawNet(Shape, Frame)    what the views show besides the points, the colour already set
template <class Traits> class TRVLKeyedPointsDialog : public TRVLCustomInnerTransformDialog {
public:
  using TShape = typename Traits::TShape;
  using TPointTraits = Traits;
  using TRVLCommand = TRVLKeyedCoordinatesCommand;

  explicit TRVLKeyedPointsDialog(QObject *Owner = nullptr)
      : TRVLCustomInnerTransformDialog(Owner) {}

  ~TRVLKeyedPointsDialog() override {
    // Never throws out of the destructor: a drag cut short by the dialog's end is reported.
    try {
      AbandonDrag();
    } catch (const std::exception &Error) {
      std::cerr << Traits::Unit << ": an open drag could not be taken back: " << Error.what()
                << '\n';
    }
  }

  std::string GetInnerObjectName(int Index) override { return Traits::PointName(Index); }
  int GetInnerObjectImageIndex(int) override { return -1; }
  bool GetMultiSelect() override { return true; }
  int GetSelectionCount() override { return static_cast<int>(FInnerObjectIndices.size()); }
  int GetInnerControlsCount() override { return Traits::Count; }

  bool GetSelected(int Index) override {
    CheckIndex(Index);
    return FInnerObjectIndices.count(Index) != 0;
  }

  void Select(int Index) override {
    CheckIndex(Index);
    FInnerObjectIndices.clear();
    FInnerObjectIndices.insert(Index);
    Reload();
  }

  void Deselect(int Index) override {
    Check(FInnerObjectIndices.find(Index) != FInnerObjectIndices.end(),
          "FInnerObjectIndices.find( Index ) != FInnerObjectIndices.end()");
    FInnerObjectIndices.erase(Index);
    Reload();
  }

  void DeselectAll() override {
    FInnerObjectIndices.clear();
    if (EditionTarget() != nullptr)
      Reload();
  }

  void AddToSelection(int Index) override {
    CheckIndex(Index);
    Check(FInnerObjectIndices.find(Index) == FInnerObjectIndices.end(),
          "FInnerObjectIndices.find( Index ) == FInnerObjectIndices.end()");
    FInnerObjectIndices.insert(Index);
    Reload();
  }

  void RemoveFromSelection(int Index) override { Deselect(Index); }

  void ToggleSelection() override {
    for (int I = 0; I < Traits::Count; ++I)
      if (FInnerObjectIndices.erase(I) == 0)
        FInnerObjectIndices.insert(I);
    Reload();
  }

  void GetVerbs(TRVLVerbs &Verbs) override {
    TShape *Shape = CheckedShape(Traits::VerbShapeCheck);
    TRVLVerb Verb;
    Verb.Caption = "Toggle Selection";
    Verb.Enabled = !Shape->Interface().Locked();
    Verbs.PushVerb(Verb);
  }

  void ExecuteMenuClick(std::string &Caption) override {
    if (Caption == "Toggle Selection")
      ToggleSelection();
  }

  void DrawInnerObjectControls(int Frame) override {
    TShape *Shape = CheckedShape(Traits::ShapeCheck);
    PScene *Scene = Shape->Scene();
    Check(Scene != nullptr, "MyScene != NULL");
    bool Inverted = false;
    Shape->LoadOpenGLModelViewMatrix(Scene, Inverted, Frame);
    glColor3f(1.0f, 0.5f, 0.0f);
    Traits::DrawNet(*Shape, Frame);
    // A locked shape keeps its net but offers no point to pick.
    if (Shape->Interface().Locked())
      return;
    for (int I = 0; I < Traits::Count; ++I) {
      PVectorParameter &P = Traits::Point(*Shape, I);
      glPushName(static_cast<GLuint>(I));
      DrawPrettyPoint(static_cast<float>(P.X().Value(Frame)),
                      static_cast<float>(P.Y().Value(Frame)),
                      static_cast<float>(P.Z().Value(Frame)), GetSelected(I), false);
      glPopName();
    }
  }

  void DoOnStartMouseEdition(int Frame) override {
    Check(Command == nullptr, "Command == NULL");
    if (FInnerObjectIndices.empty() && !Traits::EmptyDrags)
      return;
    FModified = false;
    TShape *Shape = CheckedShape(Traits::ShapeCheck);
    auto New = std::make_unique<TRVLCommand>(Traits::Unit);
    InitCommand(New.get(), mecNone, Frame);
    for (int Index : FInnerObjectIndices)
      PushCommandData(New.get(), Traits::Point(*Shape, Index));
    New->SetDescription("Edit object " + Shape->Interface().Caption());
    Command = std::move(New);
  }

  void DoOnMouseEdition(float DX, float DY, float DZ, int) override {
    TShape *Shape = CheckedShape(Traits::ShapeCheck);
    if (Traits::EmptyDrags) {
      if (Command == nullptr)
        return;
      Check(!Command->CommandData.empty(), "!Command->CommandData.empty()");
    } else {
      if (FInnerObjectIndices.empty())
        return;
      Check(Command != nullptr, "Command != NULL");
    }
    Command->Move(*this, DX, DY, DZ);
    Shape->Interface().UnevaluateParentAndObservers();
    const bool First = !FModified;
    FModified = true;
    NotifyChange(Shape, ChangeTypes(), true);
    NotifyOnMouseEdition(Command.get(), First);
    Reload();
  }

  void DoOnFinishMouseEdition() override {
    if (Command == nullptr)
      return;
    if (!FModified)
      return AbandonDrag();
    FModified = false;
    PushCommand(Command.release());
  }

  void DoOnEditionTargetChanging() override {
    AbandonDrag();
    TRVLCustomInnerTransformDialog::DoOnEditionTargetChanging();
  }

  // Readies a drag command for the edited shape at Frame: the coordinates that Constraint
  // selects are those that PushCommandData records.
  void InitCommand(TRVLCommand *ACommand, MouseEditionConstraint Constraint, int Frame) {
    Check(ACommand != nullptr, "Command != NULL");
    ACommand->Shape = dynamic_cast<TShape *>(EditionTarget());
    Check(ACommand->Shape != nullptr, Traits::CommandShapeCheck);
    ACommand->SetCoordinates(Constraint);
    ACommand->Frame = Frame;
    ACommand->Dialog = this;
  }

  // Records the coordinates of one point, creating keys at the command's frame.
  void PushCommandData(TRVLCommand *ACommand, PVectorParameter &Point) {
    Check(ACommand != nullptr, "Command != NULL");
    Check(ACommand->Shape != nullptr, Traits::CommandShapeCheck);
    ACommand->PushPoint(Point);
  }

  // The key notice after a move; First for the first move of the drag.
  void NotifyOnMouseEdition(TRVLCommand *ACommand, bool First) {
    Check(ACommand != nullptr, "Command != NULL");
    ACommand->NotifyMove(*this, First);
  }

  // The indexes of the selected points, ascending.
  std::set<int> FInnerObjectIndices;
  // The drag under way, owned until pushed; null between drags.
  std::unique_ptr<TRVLCommand> Command;
  // Whether the drag under way has moved.
  bool FModified = false;

protected:
  TShape *CheckedShape(const char *Text) {
    auto *Shape = dynamic_cast<TShape *>(EditionTarget());
    Check(Shape != nullptr, Text);
    return Shape;
  }

  static void CheckIndex(int Index) {
    Check(Index > -1 && Index < Traits::Count, "Index > -1 && Index < InnerControlsCount");
  }

  static void Check(bool Condition, const char *Text) {
    if (!Condition)
      FailCheck(Text, Traits::Unit, __LINE__);
  }

private:
  // A drag that never moved (or is cut short) is taken back: its created keys leave their
  // sequences, with the notices of an undo, and the command is freed.
  void AbandonDrag() {
    if (Command == nullptr)
      return;
    std::unique_ptr<TRVLCommand> Open = std::move(Command);
    FModified = false;
    Open->Restore();
  }
};

} // namespace RVL
