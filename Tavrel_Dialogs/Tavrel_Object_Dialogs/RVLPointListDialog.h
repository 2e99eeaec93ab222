#pragma once

#include "RVLFloatParameterEdit.h"
#include "Tavrel_Custom_Dialogs/RVLCustomInnerTransformDialog.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Math/RVLMatrix4D.h"
#include "Tavrel_Math/RVLVector3D.h"
#include "Tavrel_Math/RVLVector4D.h"

#include <GL/gl.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace RVL {

// Where a view click lands on an outline: the segment whose projection passes nearest to the
// click, in whole pixels, and the fraction along it. Segment is -1 when no segment lies within
// five pixels.
struct TRVLPointListHit {
  int Segment = -1;
  float T = 0.0f;
};

// The nearest segment of a projected outline to the pixel Click. Ends[i] is point i in window
// pixels (each coordinate truncated toward zero); segment i runs from point i to point i + 1,
// and, when Closed and there are three points or more, a last segment runs from the last point
// back to point 0. The distance of segment 0's first point seeds the search with t = 0; a
// segment whose ends fall on one pixel counts as that pixel; t is taken in single precision and
// only 0 <= t <= 1 counts; of two equally near segments the lower index wins. A squared distance
// of 25 or more finds nothing.
TRVLPointListHit NearestPointListSegment(const std::vector<QPoint> &Ends, bool Closed,
                                         const QPoint &Click);

// The window pixel of a point P of an item: P through Projection x Camera x Model, divided by w and
// mapped onto the viewport, each coordinate truncated toward zero. False when it has no finite
// place in the window.
bool PointListWindowPixel(const Matrix4D &M, const TRVLViewClickInfo::TViewport &Viewport,
                          const Vector3D &P, QPoint &Pixel);

// The index of the control-point glyph in a point editor's image list: Cached once it was added,
// else the glyph is added now and Cached takes its index. -1 while the editor has no image list.
int PointListControlPointGlyph(TRVLImageList *List, int &Cached);

// The point editors of shapes whose outline is a list of points (prisms, polygons, the revolution
// solids and sphere sweeps): a set of selected points, the three verbs, insertion by a
// click in a view, deletion, drags of the selected points, and the whole-list command that undoes
// them. Everything that tells one shape from another comes from Traits:
//
//   TShape, TPoint                 the kernel class and its point value
//   Unit                           the unit named by the checks ("RVLPrismDialog")
//   ShapeCheck, MinimumCheck, RemoveCheck,
//   CommandShapeCheck, CommandIndexCheck, CommandInsertCheck
//                                  the quoted conditions of the checks
//   PointName(Index)               the name of a point in the views' lists
//   Count, Get, Set, Insert, Remove, Minimum
//                                  the kernel's point list
//   Closed                         whether the outline runs back from the last point to the first
//   Dragged(Start, DX, DY, DZ, Snap)
//                                  the point moved by a drag's whole displacement, each coordinate
//                                  given as Snap(start value, delta)
//   Placed(Shape, Point, Frame)    where a point is drawn, in the shape's own coordinates
//   Between(A, B, T)               the point at T along A to B, in single precision
//   DrawOutline(Shape, Frame)      the outline, the colour already set
//   NewInsertionCommand(Shape, Index, Point)
//                                  the form's command that undoes a point inserted at Index
//
// The selection holds point indexes. The dialog's own insertions renumber it, its deletions clear
// it, and whenever the dialog or its form reloads, indexes at or beyond the point count (left by
// an undo or a redo) are dropped, so that a drag or a deletion never meets a stale index.
template <class Traits> class TRVLPointListDialog : public TRVLCustomInnerTransformDialog {
public:
  using TShape = typename Traits::TShape;
  using TPoint = typename Traits::TPoint;

  enum TCommandKind : std::uint8_t { pckMove = 0, pckRemove = 1, pckInsert = 2 };

  // One undo step over several points: a drag (pckMove, the positions to swap in), a deletion
  // (pckInsert while the points are absent, pckRemove while they exist). Records stand in
  // ascending index order, never two for one index.
  class TRVLCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
  public:
    struct Data {
      int Index = 0;
      TPoint Position;
    };

    explicit TRVLCommand(TShape *AShape)
        : TRVLCustomObjectDialogForm::TRVLCommand(EditObjectCaption(*AShape)), Shape(AShape) {}
    ~TRVLCommand() override = default;

    void Restore() override;

    std::uint8_t Kind = pckMove;
    TShape *Shape;
    std::vector<Data> Points;
  };

  explicit TRVLPointListDialog(QObject *Owner = nullptr) : TRVLCustomInnerTransformDialog(Owner) {}

  ~TRVLPointListDialog() override {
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

  bool GetSelected(int Index) override {
    Check(Index > -1 && Index < GetInnerControlsCount(),
          "Index > -1 && Index < InnerControlsCount");
    return FInnerObjectIndices.count(Index) != 0;
  }

  int GetInnerControlsCount() override { return Traits::Count(*CheckedShape()); }

  void Select(int Index) override {
    Check(Index > -1 && Index < GetInnerControlsCount(),
          "Index > -1 && Index < InnerControlsCount");
    FInnerObjectIndices.clear();
    FInnerObjectIndices.insert(Index);
    ReloadPoints();
  }

  void Deselect(int Index) override {
    Check(FInnerObjectIndices.find(Index) != FInnerObjectIndices.end(),
          "FInnerObjectIndices.find( Index ) != FInnerObjectIndices.end()");
    FInnerObjectIndices.erase(Index);
    ReloadPoints();
  }

  void DeselectAll() override {
    FInnerObjectIndices.clear();
    if (EditionTarget() != nullptr)
      ReloadPoints();
  }

  void AddToSelection(int Index) override {
    Check(Index > -1 && Index < GetInnerControlsCount(),
          "Index > -1 && Index < InnerControlsCount");
    Check(FInnerObjectIndices.find(Index) == FInnerObjectIndices.end(),
          "FInnerObjectIndices.find( Index ) == FInnerObjectIndices.end()");
    FInnerObjectIndices.insert(Index);
    ReloadPoints();
  }

  void RemoveFromSelection(int Index) override { Deselect(Index); }

  void ToggleSelection() override {
    const int Count = GetInnerControlsCount();
    for (int I = 0; I < Count; ++I)
      if (FInnerObjectIndices.erase(I) == 0)
        FInnerObjectIndices.insert(I);
    ReloadPoints();
  }

  void GetVerbs(TRVLVerbs &Verbs) override {
    TShape *Shape = CheckedShape();
    DropStaleSelection();
    const bool Locked = Shape->Interface().Locked();
    const int Selected = GetSelectionCount();
    TRVLVerb Verb;
    Verb.Caption = "Toggle Selection";
    Verb.Enabled = !Locked;
    Verbs.PushVerb(Verb);
    Verb.Caption = DeleteCaption();
    Verb.Enabled =
        !Locked && Selected != 0 && Traits::Count(*Shape) - Selected >= Traits::Minimum(*Shape);
    Verbs.PushVerb(Verb);
    Verb.Caption = InsertCaption();
    Verb.Enabled = !Locked;
    Verb.ViewTool = true;
    Verb.Cursor = -3;
    Verbs.PushVerb(Verb);
  }

  void ExecuteMenuClick(std::string &Caption) override {
    if (Caption == "Toggle Selection")
      ToggleSelection();
    else if (Caption == DeleteCaption())
      DeleteSelectedPoints();
  }

  // Inserts a point on the segment of the outline nearest to the click, when it lies within five
  // pixels. The outline is projected where the views draw it.
  void ExecuteViewClick(std::string &Caption, TRVLViewClickInfo &Info) override {
    Check(Caption == InsertCaption(), Traits::InsertCaptionCheck);
    TShape *Shape = CheckedShape();
    const int Frame = GetFrameOnEdition();
    Matrix4D Model(1.0);
    Shape->LoadModelViewMatrix(nullptr, Model, Frame);
    const Matrix4D M = Info.Projection * Info.Camera * Model;
    const int Count = Traits::Count(*Shape);
    std::vector<QPoint> Ends(static_cast<std::size_t>(Count));
    for (int I = 0; I < Count; ++I)
      if (!PointListWindowPixel(M, Info.Viewport,
                                Traits::Placed(*Shape, Traits::Get(*Shape, I), Frame),
                                Ends[static_cast<std::size_t>(I)]))
        return;
    const TRVLPointListHit Hit = NearestPointListSegment(Ends, Traits::Closed, Info.Point);
    if (Hit.Segment < 0)
      return;
    const int Next = Hit.Segment + 1 < Count ? Hit.Segment + 1 : 0;
    const TPoint New =
        Traits::Between(Traits::Get(*Shape, Hit.Segment), Traits::Get(*Shape, Next), Hit.T);
    const int At = Hit.Segment + 1;
    Traits::Insert(*Shape, At, New);
    // The points behind the new one moved up by one; the selection follows them.
    std::set<int> Renumbered;
    for (int Index : FInnerObjectIndices)
      Renumbered.insert(Index >= At ? Index + 1 : Index);
    FInnerObjectIndices.swap(Renumbered);
    PushCommand(Traits::NewInsertionCommand(Shape, At, New));
    Shape->Interface().UnevaluateParentAndObservers();
    ReloadPoints();
    NotifyChange(Shape, ChangeTypes(), true);
  }

  virtual void DeleteSelectedPoints() {
    if (FInnerObjectIndices.empty())
      return;
    TShape *Shape = CheckedShape();
    DropStaleSelection();
    const int SelectionCount = GetSelectionCount();
    Check(Traits::Count(*Shape) - SelectionCount >= Traits::Minimum(*Shape), Traits::MinimumCheck);
    if (SelectionCount == 0)
      return;
    Shape->Interface().UnevaluateParentAndObservers();
    auto *Command = new TRVLCommand(Shape);
    Command->Kind = pckInsert;
    for (int Index : FInnerObjectIndices)
      Command->Points.push_back({Index, Traits::Get(*Shape, Index)});
    PushCommand(Command);
    for (auto It = FInnerObjectIndices.rbegin(); It != FInnerObjectIndices.rend(); ++It) {
      Check((*It) < Traits::Count(*Shape), Traits::RemoveCheck);
      Traits::Remove(*Shape, *It);
    }
    FInnerObjectIndices.clear();
    ReloadPoints();
    NotifyChange(Shape, ChangeTypes(), true);
  }

  void DoOnStartMouseEdition(int) override {
    Check(Command == nullptr, "Command == NULL");
    if (EditionTarget() != nullptr)
      DropStaleSelection();
    if (FInnerObjectIndices.empty())
      return;
    FModified = false;
    TShape *Shape = CheckedShape();
    auto New = std::make_unique<TRVLCommand>(Shape);
    New->Kind = pckMove;
    for (int Index : FInnerObjectIndices)
      New->Points.push_back({Index, Traits::Get(*Shape, Index)});
    Command = std::move(New);
  }

  void DoOnMouseEdition(float DX, float DY, float DZ, int) override {
    TShape *Shape = CheckedShape();
    if (!FInnerObjectIndices.empty()) {
      Check(Command != nullptr, "Command != NULL");
      const TRVLCustomSnapper::PSnapType Kind = Command->Points.size() == 1
                                                    ? TRVLCustomSnapper::PSnapType(5)
                                                    : TRVLCustomSnapper::PSnapType(4);
      auto Snap = [this, Kind](double Value, double Delta) {
        SnapQuantize(Kind, Value, Delta);
        return Value;
      };
      for (const auto &Record : Command->Points) {
        Check(Record.Index >= 0, "(*It).Index >= 0");
        Check(Record.Index < Traits::Count(*Command->Shape), Traits::CommandIndexCheck);
        Traits::Set(*Shape, Record.Index, Traits::Dragged(Record.Position, DX, DY, DZ, Snap));
      }
    }
    Shape->Interface().UnevaluateParentAndObservers();
    FModified = true;
    NotifyChange(Shape, ChangeTypes(), true);
    ReloadPoints();
  }

  void DoOnFinishMouseEdition() override {
    if (Command == nullptr)
      return;
    if (!FModified)
      return AbandonDrag();
    FModified = false;
    PushCommand(Command.release());
  }

  void DrawInnerObjectControls(int Frame) override {
    TShape *Shape = CheckedShape();
    PScene *Scene = Shape->Scene();
    Check(Scene != nullptr, "MyScene != NULL");
    bool Inverted = false;
    Shape->LoadOpenGLModelViewMatrix(Scene, Inverted, Frame);
    glColor3f(1.0f, 0.5f, 0.0f);
    Traits::DrawOutline(*Shape, Frame);
    // A locked shape keeps its outline but offers nothing to pick.
    if (Shape->Interface().Locked())
      return;
    const int Count = Traits::Count(*Shape);
    for (int I = 0; I < Count; ++I) {
      const Vector3D P = Traits::Placed(*Shape, Traits::Get(*Shape, I), Frame);
      glPushName(static_cast<GLuint>(I));
      DrawPrettyPoint(static_cast<float>(P[0]), static_cast<float>(P[1]), static_cast<float>(P[2]),
                      FInnerObjectIndices.count(I) != 0, false);
      glPopName();
    }
  }

  void DoOnEditionTargetChanging() override {
    AbandonDrag();
    TRVLCustomInnerTransformDialog::DoOnEditionTargetChanging();
  }

  // Drops the selected indexes at or beyond the edited shape's point count.
  void DropStaleSelection() {
    auto *Shape = dynamic_cast<TShape *>(EditionTarget());
    if (Shape == nullptr)
      return;
    FInnerObjectIndices.erase(FInnerObjectIndices.lower_bound(Traits::Count(*Shape)),
                              FInnerObjectIndices.end());
  }

  // The selection without its stale indexes, then the form.
  void ReloadPoints() {
    DropStaleSelection();
    Reload();
  }

  // The indexes of the selected points, ascending.
  std::set<int> FInnerObjectIndices;
  // The command of the drag in progress, owned until pushed; null while idle.
  std::unique_ptr<TRVLCommand> Command;
  // Whether a move has changed the shape since the drag began.
  bool FModified = false;

protected:
  // The edited shape; fails the traits' check otherwise.
  TShape *CheckedShape() {
    auto *Shape = dynamic_cast<TShape *>(EditionTarget());
    Check(Shape != nullptr, Traits::ShapeCheck);
    return Shape;
  }

  static void Check(bool Condition, const char *Text) {
    if (!Condition)
      FailCheck(Text, Traits::Unit, __LINE__);
  }

  static std::string DeleteCaption() { return Traits::DeleteCaption; }
  static std::string InsertCaption() { return Traits::InsertCaption; }

private:
  // Takes back an open drag and frees its command.
  void AbandonDrag() {
    if (Command == nullptr)
      return;
    // Never pushed, the command has no dialog: its Restore writes the start back unnoticed.
    std::unique_ptr<TRVLCommand> Open = std::move(Command);
    FModified = false;
    Open->Restore();
  }
};

template <class Traits> void TRVLPointListDialog<Traits>::TRVLCommand::Restore() {
  Check(Shape != nullptr, Traits::CommandShapeCheck);
  int Processed = 0;
  switch (Kind) {
  case pckMove:
    for (auto It = Points.begin(); It != Points.end(); ++It) {
      Check((*It).Index >= 0, "(*It).Index >= 0");
      Check((*It).Index < Traits::Count(*Shape), Traits::CommandIndexCheck);
      const TPoint Current = Traits::Get(*Shape, (*It).Index);
      Traits::Set(*Shape, (*It).Index, (*It).Position);
      (*It).Position = Current;
      ++Processed;
    }
    break;
  case pckRemove:
    for (auto It = Points.rbegin(); It != Points.rend(); ++It) {
      Check((*It).Index >= 0, "(*It).Index >= 0");
      Check((*It).Index < Traits::Count(*Shape), Traits::CommandIndexCheck);
      (*It).Position = Traits::Get(*Shape, (*It).Index);
      Traits::Remove(*Shape, (*It).Index);
      ++Processed;
    }
    Kind = pckInsert;
    break;
  case pckInsert:
    for (auto It = Points.begin(); It != Points.end(); ++It) {
      Check((*It).Index >= 0, "(*It).Index >= 0");
      Check((*It).Index <= Traits::Count(*Shape), Traits::CommandInsertCheck);
      Traits::Insert(*Shape, (*It).Index, (*It).Position);
      ++Processed;
    }
    Kind = pckRemove;
    break;
  default:
    Check(false, "false");
  }
  Shape->Interface().UnevaluateParentAndObservers();
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(Shape, ChangeTypes(), Processed > 0);
  if (Dialog->EditionTarget() == Shape) {
    if (auto *Points = dynamic_cast<TRVLPointListDialog *>(Dialog))
      Points->DropStaleSelection();
    Dialog->Reload();
  }
}

} // namespace RVL
