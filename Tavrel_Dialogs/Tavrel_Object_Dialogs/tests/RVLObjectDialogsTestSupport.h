#pragma once

// What the tests of the shape dialogs share: shapes in a scene made without the program, animated
// parameters, and a host that wires a dialog to a real undo/redo manager and records its notices.

#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatTrack.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLSceneInterfaceInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace ObjectDialogsTest {

using TLog = std::vector<std::string>;

inline const PSceneInterfaceInfo &SceneInfo() {
  static const PSceneInterfaceInfo Info{
      PSceneInterfaceInfoInitStruct{PAttributesInterfaceInfo::StandardInit(), {}}};
  return Info;
}

inline const PObjectInterfaceInfo &ShapeInfo() {
  static const PObjectInterfaceInfo Info = [] {
    PObjectInterfaceInfoInitStruct Init;
    Init.ImageIndex = 16;
    Init.DefaultName = "Shape";
    Init.Caption = "Shape";
    return PObjectInterfaceInfo(Init);
  }();
  return Info;
}

inline const PTrackInterfaceInfo &TrackInfo() {
  static const PTrackInterfaceInfo Info(
      PTrackInterfaceInfoInitStruct{100, nullptr, nullptr, nullptr});
  return Info;
}

// A scene that owns the shapes put into it.
class TShapeScene {
public:
  TShapeScene() : Scene(std::make_unique<PScene>(SceneInfo())) {}

  // A new shape named Name at the end of Parent (the scene when null).
  template <class T> T *Add(const std::string &Name, PObject *Parent = nullptr) {
    auto Shape = std::make_unique<T>(ShapeInfo());
    Shape->SetName(Name);
    Shape->Interface().SetScene(Scene.get());
    PObject::PInterface &Into = Parent != nullptr ? Parent->Interface() : Scene->Interface();
    Shape->Interface().InsertTo(Parent != nullptr ? Parent->ChildCount() : Scene->ChildCount(),
                                Into);
    return Shape.release();
  }

  std::unique_ptr<PScene> Scene;
};

// Gives a parameter a track and an empty sequence, then keys with the values at the frames.
inline PFloatSequence *Animate(PFloatParameter &P, std::vector<std::pair<int, double>> Keys = {}) {
  auto *Track = new PFloatTrack(TrackInfo());
  P.SetTrack(Track);
  auto *Sequence = new PFloatSequence();
  Track->SetSequence(Sequence);
  for (const auto &[Frame, Value] : Keys) {
    auto *Key = new PFloatKey();
    Key->SetValue(Value);
    Sequence->InsertKey(Key, Frame);
  }
  return Sequence;
}

// A dialog's host: the undo/redo manager, the frame on edition, the lock, and a log of the
// notices in the order they come ("change <object> redraw|quiet", "key count <object>",
// "key <object>", "menu <parameter>").
class THost {
public:
  explicit THost(TRVLCustomObjectDialog &Dialog) {
    Dialog.UndoRedoManager = &Manager;
    Dialog.OnGetFrameOnEdition = [this](TRVLCustomDialog *, int &F) { F = Frame; };
    Dialog.OnGetLocked = [this](TRVLCustomDialog *, PPersistent *, bool &L) { L = Locked; };
    Dialog.OnChange = [this](TRVLCustomDialog *, PObject *Object, ChangeTypes Types,
                             bool RedrawNeeded) {
      Log.push_back("change " + Object->Interface().Caption() +
                    (Types == ChangeTypes() ? "" : " types") +
                    (RedrawNeeded ? " redraw" : " quiet"));
    };
    Dialog.OnKeyCountChange = [this](PObject *Object, PTrack *) {
      Log.push_back("key count " + Object->Interface().Caption());
    };
    Dialog.OnKeyChange = [this](PObject *Object, PTrack *) {
      Log.push_back("key " + Object->Interface().Caption());
    };
    Dialog.OnRequestParameterPopupMenu = [this](PObject *, PParameter &Parameter, const QPoint &P) {
      Log.push_back("menu " + Parameter.Interface().Caption());
      MenuPoint = P;
    };
  }

  std::vector<std::string> Undos() const {
    std::vector<std::string> List;
    Manager.LoadUndoList(&List);
    return List;
  }

  TRVLUndoRedoManager Manager;
  int Frame = 0;
  bool Locked = false;
  TLog Log;
  QPoint MenuPoint;
};

} // namespace ObjectDialogsTest
} // namespace RVL
