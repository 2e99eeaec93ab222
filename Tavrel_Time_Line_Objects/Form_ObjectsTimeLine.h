#pragma once

#include <QWidget>

#include <functional>

class QTreeView;

namespace RVL {

class PObject;
class POptical;
class TRVLCustomDialog;
class ChangeTypes;
class TRVLCustomKeyDialog;
class TRVLCustomKeysDialog;
class TRVLCustomTrackDialog;

// The objects time-line window. Only what the program's start-up needs exists so far: the window,
// created hidden at start-up, and the three dialogs of float tracks that the track factory names.
class TForm_ObjectsTimeLine : public QWidget {
  Q_OBJECT

public:
  explicit TForm_ObjectsTimeLine(QWidget *Owner = nullptr);
  ~TForm_ObjectsTimeLine() override;

  // Resets the selection and the tree to one expanded root.
  void ResetTree();
  int ResetCount() const { return FResetCount; }

  // The window's tree of the scene's objects: the main window makes it over the scene tree's
  // model, so it shows the same nodes, and hands it over here to be laid out.
  QTreeView *VirtualDrawTree_TimeLine_Objects = nullptr;
  void SetObjectsTree(QTreeView *Tree);
  // The window's part of the main window's change broadcast: the tree repaints.
  void ObjectChangeNotification(TRVLCustomDialog *Sender, PObject *Object, const ChangeTypes &Types,
                                bool RedrawNeeded);
  // The material editor's part of its change broadcast: the tracks are drawn again.
  void OpticalChangeNotification(TRVLCustomDialog *Sender, POptical *Optical,
                                 const ChangeTypes &Types, bool RedrawNeeded);
  int OpticalChangeCount() const { return FOpticalChangeCount; }
  // Refreshes the object's node.
  void SelectObjectNode(PObject *AObject);

  TRVLCustomTrackDialog *RVLFloatTrackDialog_TimeLine;
  TRVLCustomKeyDialog *RVLFloatKeyDialog_TimeLine;
  TRVLCustomKeysDialog *RVLFloatKeysDialog_TimeLine;

private:
  int FResetCount = 0;
  int FOpticalChangeCount = 0;
};

// The objects time-line window of the running program, created by the start-up sequence.
extern TForm_ObjectsTimeLine *Form_ObjectsTimeLine;

} // namespace RVL
