/*
 * Runs a fixed editing session on the objects time line: it lists the tree, creates a key, moves a
 * track, deletes keys, saves the scene under its current file name and closes the main window. Its
 * results are the log lines, a step that fails by throwing being logged as well. The scene has to
 * contain objects captioned Outer, Inner and Free.
 */
#include "Tavrel_Modeller/RVLObjectsTimeLineProbe.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineTree.h"

#include <QApplication>

#include <exception>

namespace RVL {

namespace {

// Searches depth first, the node before its children, so the first of several equal captions wins.
// Root must not be null.
PObject *ProbeObjectNamed(PObject *Root, const std::string &Name) {
  if (Root->Interface().Caption() == Name)
    return Root;
  for (int I = 0; I < Root->Interface().ChildCount(); ++I)
    if (PObject *Found = ProbeObjectNamed(Root->Interface().Children(I), Name))
      return Found;
  return nullptr;
}

// Object must be null or a PSphere. A missing object and a sphere whose radius has no track both
// give null.
PTrack *ProbeRadiusTrack(PObject *Object) {
  return Object == nullptr ? nullptr : static_cast<PSphere *>(Object)->Radius().Track();
}

} // namespace

void RunObjectsTimeLineProbe(TForm_Main &Main, const std::function<void(const std::string &)> &Log,
                             const QString &Picture) {
  try {
    TForm_ObjectsTimeLine *Window = Main.ObjectsTimeLine();
    TRVLObjectsTimeLineTree *Tree = Main.TimeLineObjectsTree();
    if (Window == nullptr || Tree == nullptr || Main.Scene() == nullptr) {
      Log("Probe: no objects time line");
      Main.close();
      return;
    }
    Main.ShowObjectsTimeLine();
    Tree->expandAll();
    QApplication::processEvents();
    std::string Listed;
    QAbstractItemModel *Model = Tree->model();
    // Below the scene's own row, depth first.
    const std::function<void(const QModelIndex &)> Walk = [&](const QModelIndex &Node) {
      // The model may load children on demand, and rowCount would leave out those not yet fetched.
      if (Model->canFetchMore(Node))
        Model->fetchMore(Node);
      for (int Row = 0; Row < Model->rowCount(Node); ++Row) {
        const QModelIndex Child = Model->index(Row, 0, Node);
        // A row without an object adds no caption, but its children are still walked.
        if (PObject *Object = Window->NodeObject(Child))
          Listed += (Listed.empty() ? "" : " ") + Object->Interface().Caption();
        Walk(Child);
      }
    };
    Walk(Model->index(0, 0));
    Log("Probe: listed " + Listed);

    PObject *Outer = ProbeObjectNamed(Main.Scene(), "Outer");
    PObject *Inner = ProbeObjectNamed(Main.Scene(), "Inner");
    PObject *Free = ProbeObjectNamed(Main.Scene(), "Free");
    if (ProbeRadiusTrack(Outer) == nullptr || ProbeRadiusTrack(Inner) == nullptr ||
        Free == nullptr) {
      Log("Probe: objects missing");
      Main.close();
      return;
    }
    // A new key on Outer's row, as the window's New Key makes it.
    Window->SelectObjectNode(Outer);
    // The track index goes first: the sequence is chosen within the selected track.
    Window->SelectionInfo.SetTrackIndex(0);
    Window->SelectionInfo.SetSequenceIndex(0);
    Window->SetSelectedFrame(15);
    Window->MenuItem_TimeLine_NewKeyClick(nullptr);
    Log("Probe: key created");
    // Inner's radius track to Free, then two of its keys deleted there.
    PTrack *Moved = ProbeRadiusTrack(Inner);
    Window->MoveTrack(Moved, Inner, Free, TRVLFrame(Main.Scene()->Frame()));
    Window->RemoveKeys(Moved->Sequence(), Free, {0, 5}, TRVLFrame(Main.FrameOnEdition()), false);
    Log("Probe: track moved and keys deleted");
    QApplication::processEvents();
    // An empty path skips the picture, and a failed save shows only by the absence of its line.
    if (!Picture.isEmpty() && Window->grab().save(Picture))
      Log("Probe: window saved");
    if (Main.SaveScene(Main.File.FileName))
      Log("Probe: scene saved");
  } catch (const std::exception &Error) {
    Log(std::string("Probe: failed: ") + Error.what());
  }
  // Reached after success and after an exception alike, so the probe's edits are no longer marked
  // as modifications when the window closes.
  Main.File.ForcedModified = false;
  Main.UndoRedoManager.ResetModified();
  Main.close();
}

} // namespace RVL
