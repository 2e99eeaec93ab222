// Selection by picking: what the main window draws for the viewer's OpenGL selection passes,
// how it reads the hits, and the choice among overlapping hits, made after the paint.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Managers/RVLSceneOwner.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Custom_Dialogs/TavrelCustomDialogs.h"
#include "Tavrel_Modeller/Form_ObjectSelection.h"
#include "Tavrel_Modeller/MainCheck.h"
#include "Tavrel_Modeller/RVLSceneTreeModel.h"

#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QMetaObject>

#include <GL/gl.h>

#include <set>

namespace RVL {

namespace {

// Null covers both a missing object and a dialog of another class, so callers need a single test
// to learn that there are no control points to work with.
TRVLCustomInnerTransformDialog *InnerDialogOf(PObject *Object) {
  if (Object == nullptr)
    return nullptr;
  return dynamic_cast<TRVLCustomInnerTransformDialog *>(
      Object->Interface().Info().InnerTransformDialog());
}

TRVLCustomTransformDialog *TransformDialogOf(PObject *Object) {
  if (Object == nullptr)
    return nullptr;
  return dynamic_cast<TRVLCustomTransformDialog *>(Object->Interface().Info().TransformDialog());
}

// The handles of the selected object for the handles pass: its path keys in its parent's space,
// or its control points, which the object's dialog places in the object's own space itself (as
// in the drawing pass).
void DrawPickingHandles(PObject *Object, int Frame, int PathKeyFrame, bool PathKeys) {
  // The dialogs may multiply their own transforms into the matrix; the push and pop keep these
  // from reaching whatever is drawn next.
  glPushMatrix();
  if (PathKeys) {
    // The path lies in the parent's space, which the dialog multiplies in itself.
    if (TRVLCustomTransformDialog *Dialog = TransformDialogOf(Object))
      Dialog->DrawPathSpline(Frame, PathKeyFrame);
  } else {
    if (TRVLCustomInnerTransformDialog *Dialog = InnerDialogOf(Object))
      Dialog->DrawInnerObjectControls(Frame);
  }
  glPopMatrix();
}

} // namespace

void TForm_Main::FocusPickedNode(const TNode &Node) {
  VirtualDrawTree_Main->scrollTo(Node);
  VirtualDrawTree_Main->setCurrentIndex(Node);
}

// Each pick starts with the handles of the selected object. When they are not hit,
// TavrelViewerProcessHits clears this flag and sets Redo, so that the next pass draws the scene's
// objects instead.
void TForm_Main::TavrelViewerBeforeRenderForSelection(TRVLTavrelView *) { FPickingHandles = true; }

// Draws names and geometry for hit testing only. Selection mode reports primitives inside the pick
// volume whether or not others cover them, so colour, lighting and depth are switched off.
void TForm_Main::TavrelViewerRenderForSelection(TRVLTavrelView *Sender) {
  PScene *Current = Scene();
  if (Current == nullptr || FSceneChanging)
    return;
  GLint MaxDepth = 0;
  GLint Depth = 0;
  glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &MaxDepth);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &Depth);
  PRenderInfo Info;
  Info.SetDepth(Depth);
  Info.MaxDepth = MaxDepth;
  Info.SetPolygonWinding(TavrelViewer->FLeftHanded ? Winding_Clockwise : Winding_CounterClockwise);
  glDisable(GL_LIGHTING);
  glShadeModel(GL_FLAT);
  glDepthMask(GL_FALSE);
  glDisable(GL_DEPTH_TEST);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  Info.SetDrawInModelColor(false);
  const bool Wireframe = Sender != nullptr && Sender->FShadeModel == 2;
  Info.Filled = !Wireframe;
  glPolygonMode(GL_FRONT_AND_BACK, Wireframe ? GL_LINE : GL_FILL);
  Info.Smooth = false;
  PObject *Selected = SelectionInfo.Object();
  // While handles are being picked, the objects are never drawn, even if the mode has no handles
  // to offer. The pass then yields no hits from here, and TavrelViewerProcessHits moves on to the
  // objects.
  if (FPickingHandles && Selected != nullptr) {
    // In the perspective view the render camera is the viewpoint itself, so its own handles are
    // left out there.
    const bool ThroughCamera = Selected == RenderCamera && Sender == TavrelViewer->PerspectiveView;
    if (TavrelViewer->FObjectEditionMode == oemTranslate && !ThroughCamera)
      DrawPickingHandles(Selected, Current->Frame(), SelectionInfo.PathKeyFrame(), true);
    else if (TavrelViewer->FObjectEditionMode == oemSelect && !ThroughCamera)
      DrawPickingHandles(Selected, Current->Frame(), SelectionInfo.PathKeyFrame(), false);
  } else if (TavrelViewer->FPickObjectsOnly) {
    // Surfaces turned away from the viewer can be hit too.
    Info.CullBackFaces = false;
    Info.Frame = Current->Frame();
    Info.ViewCamera = Sender == TavrelViewer->PerspectiveView ? RenderCamera : nullptr;
    // Numbering starts at 0 in every pass. The names come back as hits and are turned into tree
    // nodes by NodeFromPickIndex, so both sides must count the objects in the same order.
    int Name = 0;
    Current->Draw(Info, Current, Name);
  }
  glEnable(GL_LIGHTING);
  glShadeModel(GL_SMOOTH);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void TForm_Main::TavrelViewerProcessHits(TRVLTavrelView *, std::uint32_t *HitBuffer, int HitCount,
                                         unsigned Shift, bool &Redo) {
  // Choices left over from an earlier pick must not open a window for the new hits.
  FPendingInnerControlChoice = false;
  FPendingObjectChoice = false;
  FHitRecord.clear();
  std::set<std::int32_t> Hits;
  std::size_t Word = 0;
  const std::size_t Words = TavrelViewer->FSelectBuffer.size();
  // Each record is a name count, the nearest and farthest depth, then the names. For the words 2,
  // near, far, 4, 9 the index goes from 0 to 3, the name read is word 3 + 2 - 1 = 4, which is 9,
  // and the next record starts at 5. A negative count, which OpenGL reports on overflow, reads
  // nothing.
  for (int I = 0; I < HitCount && Word + 3 <= Words; ++I) {
    const std::uint32_t Names = HitBuffer[Word];
    const std::uint32_t MinDepth = HitBuffer[Word + 1];
    Word += 3;
    if (Names == 0)
      continue;
    // A record whose names would run past the buffer ends the reading; the hits gathered so far
    // are kept.
    if (Word + Names > Words)
      break;
    // The groups push their members' names above their own, so a record holds the path of names
    // from the outermost group down: the innermost name is the model that was hit. A name met
    // again keeps its nearest depth.
    const auto Name = static_cast<std::int32_t>(HitBuffer[Word + Names - 1]);
    Word += Names;
    PHitRecord Record;
    Record.HitName = Name;
    Record.MinDepth = static_cast<std::int32_t>(MinDepth);
    if (Hits.count(Name) != 0) {
      for (auto It = FHitRecord.begin(); It != FHitRecord.end(); ++It)
        if (It->HitName == Name) {
          // Records are ordered by their content, so a nearer depth means taking the old one out
          // and inserting the new one. The erase invalidates It, which is why the loop must be
          // left right after.
          if (Record < *It) {
            FHitRecord.erase(It);
            FHitRecord.insert(Record);
          }
          break;
        }
      continue;
    }
    Hits.insert(Name);
    FHitRecord.insert(Record);
  }
  // Counts distinct names, not the raw records.
  Message_Label->setText(QString::number(Hits.size()) + QStringLiteral("Hits"));
  PObject *Selected = SelectionInfo.Object();
  const bool Ctrl = (Shift & ssCtrl) != 0;
  const bool Alt = (Shift & ssAlt) != 0;
  if (FPickingHandles && Selected != nullptr) {
    switch (TavrelViewer->FObjectEditionMode) {
    case oemTranslate:
      if (FHitRecord.empty()) {
        FPickingHandles = false;
        Redo = true;
        // -1 stands for no path key selected.
        SelectionInfo.SetPathKeyFrame(-1);
      } else {
        SelectionInfo.SetPathKeyFrame(FHitRecord.begin()->HitName);
        TavrelViewer->EditingPathSplineKey = true;
      }
      return;
    case oemSelect: {
      TRVLCustomInnerTransformDialog *D = InnerDialogOf(Selected);
      // A locked object is treated as if nothing had been hit, so its points cannot be picked and
      // the click goes through to the objects. Holding Ctrl keeps the points selected so far.
      if (FHitRecord.empty() || Selected->Interface().Locked()) {
        if (D != nullptr && !Ctrl)
          D->DeselectAll();
        FPickingHandles = false;
        Redo = true;
        return;
      }
      if (D == nullptr)
        return;
      if (D->GetMultiSelect() && Ctrl) {
        // With FPickObjectsOnly off, a hit on a selected point only remembers it as pressed. With
        // it on, selected points other than the pressed one are removed. If 3 and 5 are selected
        // and 3 was pressed, a later hit on both keeps 3 and drops 5. Unselected points are added
        // in either case.
        for (const PHitRecord &Hit : FHitRecord) {
          if (D->GetSelected(Hit.HitName) && !TavrelViewer->FPickObjectsOnly)
            FPressedControlPoint = Hit.HitName;
          else if (D->GetSelected(Hit.HitName) && Hit.HitName != FPressedControlPoint &&
                   TavrelViewer->FPickObjectsOnly)
            D->RemoveFromSelection(Hit.HitName);
          else if (!D->GetSelected(Hit.HitName))
            D->AddToSelection(Hit.HitName);
          TavrelViewer->EditingInnerControl = D->GetSelectionCount() != 0;
        }
      } else if (Alt && FHitRecord.size() > 1) {
        FPendingInnerControlChoice = true;
        TavrelViewer->EditingInnerControl = false;
      } else {
        // The nearest hit is the default, but the first one already selected wins, so a selected
        // point can be grabbed again from under another. With hits 4 and 7, 4 nearer and 7
        // selected, 7 is chosen.
        int Chosen = FHitRecord.begin()->HitName;
        for (const PHitRecord &Hit : FHitRecord)
          if (D->GetSelected(Hit.HitName)) {
            Chosen = Hit.HitName;
            break;
          }
        D->DeselectAll();
        D->Select(Chosen);
        TavrelViewer->EditingInnerControl = true;
      }
      return;
    }
    default:
      FPickingHandles = false;
      Redo = true;
      return;
    }
  }
  // A click on empty space leaves the current selection as it is.
  if (FHitRecord.empty())
    return;
  if (FHitRecord.size() > 1 && Alt) {
    FPendingObjectChoice = true;
    return;
  }
  const TNode Node = NodeFromPickIndex(FHitRecord.begin()->HitName);
  if (Node.isValid())
    FocusPickedNode(Node);
}

void TForm_Main::TavrelViewerAfterPaint(TRVLTavrelView *) {
  // Mesa lets go of what it took to draw a released scene at the views' next paint only.
  if (FReturnMemoryAfterPaint) {
    FReturnMemoryAfterPaint = false;
    ReturnFreedMemory();
  }
  // The choice windows are modal: they open once the paint is over, from the event loop.
  if (FPendingObjectChoice) {
    // The pending flag stays set until the choice runs, so several paints can queue several calls.
    // The first one clears the flag and the rest return at once.
    QMetaObject::invokeMethod(
        this, [this] { TRVLSceneOwner::Run(this, [this] { ChoosePickedObject(); }); },
        Qt::QueuedConnection);
  } else if (FPendingInnerControlChoice) {
    QMetaObject::invokeMethod(
        this, [this] { TRVLSceneOwner::Run(this, [this] { ChoosePickedInnerControl(); }); },
        Qt::QueuedConnection);
  }
}

void TForm_Main::ChoosePickedInnerControl() {
  if (!FPendingInnerControlChoice)
    return;
  // Cleared before exec(), whose own event loop can paint the views again and would otherwise
  // queue another choice.
  FPendingInnerControlChoice = false;
  TRVLCustomInnerTransformDialog *D = InnerDialogOf(SelectionInfo.Object());
  if (D != nullptr) {
    TForm_ObjectSelection Form(this);
    // Images, names and captions are filled in the same order, so the index picked in the list
    // also finds the hit name.
    for (const PHitRecord &Hit : FHitRecord) {
      Form.FImageIndexes.push_back(D->GetInnerObjectImageIndex(Hit.HitName));
      Form.FHitNames.push_back(Hit.HitName);
      Form.RVLComboBox_Objects->addItem(QString::fromStdString(D->GetInnerObjectName(Hit.HitName)));
    }
    Form.ApplyImages(PngImageList_Manager16);
    Form.RVLComboBox_Objects->setCurrentIndex(0);
    const QPoint Cursor = QCursor::pos();
    CenterFormAtPoint(&Form, Cursor.x(), Cursor.y());
    if (Form.exec() == QDialog::Accepted) {
      const int I = Form.RVLComboBox_Objects->currentIndex();
      RVL_MAIN_CHECK(I >= 0 && I < static_cast<int>(FHitRecord.size()),
                     "i >= 0 && i < (int) FHitRecord.size()");
      D->Select(Form.FHitNames[static_cast<std::size_t>(I)]);
      InvalidateViews();
    }
  }
  FHitRecord.clear();
}

void TForm_Main::ChoosePickedObject() {
  if (!FPendingObjectChoice)
    return;
  FPendingObjectChoice = false;
  TForm_ObjectSelection Form(this);
  for (const PHitRecord &Hit : FHitRecord) {
    const TNode MyNode = NodeFromPickIndex(Hit.HitName);
    // Unlike a plain click, which ignores a hit without a tree node, the list needs a caption and
    // an image for each hit.
    RVL_MAIN_CHECK(MyNode.isValid(), "MyNode != NULL");
    PObject *MyData = NodeItem(MyNode);
    RVL_MAIN_CHECK(MyData != nullptr, "MyData != NULL");
    Form.FImageIndexes.push_back(MyData->Interface().Info().ImageIndex);
    Form.FHitNames.push_back(Hit.HitName);
    Form.RVLComboBox_Objects->addItem(QString::fromStdString(MyData->Interface().Caption()));
  }
  Form.ApplyImages(PngImageList_Manager16);
  Form.RVLComboBox_Objects->setCurrentIndex(0);
  const QPoint Cursor = QCursor::pos();
  CenterFormAtPoint(&Form, Cursor.x(), Cursor.y());
  if (Form.exec() == QDialog::Accepted) {
    const int I = Form.RVLComboBox_Objects->currentIndex();
    RVL_MAIN_CHECK(I >= 0 && I < static_cast<int>(FHitRecord.size()),
                   "i >= 0 && i < (int) FHitRecord.size()");
    // The node is looked up again from the hit name after the window closes, rather than kept from
    // before it opened.
    const TNode MyNode = NodeFromPickIndex(Form.FHitNames[static_cast<std::size_t>(I)]);
    RVL_MAIN_CHECK(MyNode.isValid(), "MyNode != NULL");
    FocusPickedNode(MyNode);
  }
  FHitRecord.clear();
}

} // namespace RVL
