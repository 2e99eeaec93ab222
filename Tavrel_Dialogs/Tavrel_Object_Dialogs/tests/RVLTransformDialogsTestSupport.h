#pragma once

// A scene of real kernel objects, the real undo/redo manager and a host that records what the
// transform dialogs tell it, shared by the transform dialogs' tests.

#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"

#include <QCoreApplication>

#include <cstring>
#include <string>
#include <vector>

namespace RVL {
namespace TransformTest {

using TLog = std::vector<std::string>;

// Gives P a track with a sequence; keys at the given frames with the given values.
inline PFloatSequence *AnimateParameter(PFloatParameter &P,
                                        std::initializer_list<std::pair<int, double>> Keys = {}) {
  AnimationTest::RegisterTrackFactories();
  auto *Track = new PFloatTrack(AnimationTest::TrackInfo());
  auto *Sequence = new PFloatSequence();
  Track->SetSequence(Sequence);
  P.SetTrack(Track);
  for (const auto &Key : Keys)
    P.SetValue(Key.second, Key.first);
  return Sequence;
}

inline bool SameBits(double A, double B) { return std::memcmp(&A, &B, sizeof A) == 0; }

// What the host hears and answers: frame on edition, lock, texture-axis visibility, snapping
// (recorded; without quantizing the offset is added).
struct TRecordingHost {
  explicit TRecordingHost(TRVLCustomObjectDialog &Dialog) {
    Dialog.OnChange = [this](TRVLCustomDialog *, PObject *Object, ChangeTypes, bool RedrawNeeded) {
      Log.push_back("change " + Name(Object) + (RedrawNeeded ? " redraw" : ""));
    };
    Dialog.OnKeyChange = [this](PObject *Object, PTrack *Track) {
      Log.push_back("key " + Name(Object) + " " + TrackName(Track));
    };
    Dialog.OnKeyCountChange = [this](PObject *Object, PTrack *Track) {
      Log.push_back("keycount " + Name(Object) + " " + TrackName(Track));
    };
    Dialog.OnGetFrameOnEdition = [this](TRVLCustomDialog *, int &Value) { Value = Frame; };
    Dialog.OnGetLocked = [this](TRVLCustomDialog *, PPersistent *, bool &Value) { Value = Locked; };
    Dialog.OnGetTextureAxisVisibility = [this](TRVLCustomDialog *, bool &Value) {
      Value = TextureAxisVisible;
    };
    Dialog.OnRequestParameterPopupMenu = [this](PObject *Object, PParameter &Parameter,
                                                const QPoint &P) {
      Log.push_back("menu " + Name(Object) + " " + Parameter.Interface().Caption());
      MenuPoint = P;
    };
  }
  static std::string Name(PObject *Object) {
    return Object == nullptr ? std::string("null") : Object->Name();
  }
  // Tracks are told apart by the parameter caption that the test gives them in TrackNames.
  std::string TrackName(PTrack *Track) const {
    if (Track == nullptr)
      return "null";
    for (const auto &Named : TrackNames)
      if (Named.first == Track)
        return Named.second;
    return "track";
  }
  void NameTrack(PFloatParameter &P, const std::string &Name) {
    TrackNames.emplace_back(P.Track(), Name);
  }

  TLog Log;
  int Frame = -1;
  bool Locked = false;
  bool TextureAxisVisible = true;
  QPoint MenuPoint;
  std::vector<std::pair<PTrack *, std::string>> TrackNames;
};

} // namespace TransformTest
} // namespace RVL
