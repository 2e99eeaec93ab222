#pragma once

#include "Tavrel3D_Custom_Dialogs/RVLCustomUndoRedoManager.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTrackDialog.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace RVL {

class PSequence;

// The track dialog of float tracks: paints a float track's value curve, extent labels and keys
// into the graph of an expanded time-line row, finds the key under the mouse, drags the selected
// keys in time and in value, and offers the track's context-menu verbs (the interpolation kind
// of the selected keys, or keys from a function of the frame when none is selected).
//
// Geometry: one frame is 7 pixels wide and frame 0 starts at Rect's left; frame f's curve point
// lies at Rect.Left + 7 f + 3 and its key is the 5 x 5 square from Rect.Left + 7 f + 1. A value v
// lies at trunc((Max - v) * Rect.height() / (Max - Min) + Rect.top()), Max at the top edge and Min
// at the bottom edge. Rectangles are taken as left + width and top + height: right and bottom
// excluded.
class TRVLFloatTrackDialog : public TRVLCustomTrackDialog {
  Q_OBJECT

public:
  // One drag of keys, undone and redone as a whole. The keys are found again by frame on every
  // Restore; the key objects stay the same, so their interpolation kinds travel with them.
  template <class T> class TRVLCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
  public:
    // Fails "ADialog != NULL", "ATarget != NULL".
    TRVLCommand(TRVLFloatTrackDialog *ADialog, T *ATarget);
    ~TRVLCommand() override;
    // Undoes the drag when it is in effect, redoes it after an undo; then tells the dialog's
    // key-change notice.
    void Restore() override;

    // False while the drag's result is in effect.
    bool Undone = false;
    // The frames the drag moved the keys by.
    int Shift = 0;
    T *Target = nullptr;
    PTrack *Track = nullptr;
    // Each moved key by its frame before the drag: the value the next Restore gives it.
    std::map<int, double> Values;
    TRVLFloatTrackDialog *Dialog = nullptr;
  };

  // Sets one interpolation kind on the selected keys of an object's track; Restore swaps between
  // the kinds the keys had and the new one.
  template <class T>
  class TRVLInterpolationCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
  public:
    // Records the present kinds; changes nothing.
    TRVLInterpolationCommand(TRVLFloatTrackDialog *ADialog, T *ATarget, PTrack *ATrack,
                             PFloatKey::Interpolation_Kind AKind, std::set<int> &SelectedKeys);
    ~TRVLInterpolationCommand() override;
    void Restore() override;

    // True while the next Restore applies Kind.
    bool ApplyNew = true;
    PFloatKey::Interpolation_Kind Kind;
    T *Target = nullptr;
    PTrack *Track = nullptr;
    std::map<int, PFloatKey::Interpolation_Kind> OldKinds;
    TRVLFloatTrackDialog *Dialog = nullptr;
  };

  explicit TRVLFloatTrackDialog(QObject *Owner = nullptr);
  // Does not end a running edit.
  ~TRVLFloatTrackDialog() override;

  // The curve's extremes widened by 1.0 each way; both references come seeded with one value of
  // the curve. Fails "ASequence != NULL".
  void GetExtents(PSequence *ASequence, double &Max, double &Min);

  // Paints ATrack into Rect: the curve over the visible frames (those of the painter's clip, else
  // of the whole device), the two extent labels and the keys at frames 0 .. FrameCount - 1, the
  // keys of SelectedKeys red when Selected. Leaves the painter with a black pen and brush.
  void Draw(QPainter *Canvas, QRect &Rect, PTrack *ATrack, int FrameCount, bool Selected,
            std::set<int> *SelectedKeys) override;
  // Begin a drag of the keys at the frames SelectedKeys, the key at Frame being the pressed one,
  // in a scene of TotalFrames frames. Nothing in the track changes yet.
  void StartEditing(PObject *AObject, PTrack *ATrack, int Frame, std::set<int> *SelectedKeys,
                    int TotalFrames) override;
  void StartEditing(POptical *AOptical, PTrack *ATrack, int Frame, std::set<int> *SelectedKeys,
                    int TotalFrames) override;
  // Moves the dragged keys to the mouse point, as far as the kernel lets them go, and sets their
  // values from its height. The frame under the point is the nearest one, as the hit test finds
  // it, so a key pressed anywhere the hit test grabs it stays on its frame until the mouse crosses
  // half a frame. Returns the frames the keys moved by in this step.
  int DoOnEditing(const QPoint &Point, const QRect &Rect) override;
  // Cancel puts every key back and returns the shift that does it; a commit records the drag as
  // one command in the undo buffer (without one the drag simply stays) and returns 0.
  int FinishEditing(bool Cancel) override;
  bool IsEditing() override;
  // Fails "ATrack != NULL".
  bool IsEditing(PTrack *ATrack) override;
  // The frame of the key whose square (with a pixel's margin above and below) holds Point, or -1.
  // Only the frame nearest to the point is tested.
  int GetKeyOnPoint(PTrack *ATrack, const QRect &Rect, const QPoint &Point,
                    int FrameCount) override;
  // Selected keys: the three interpolation kinds as radio items, the kind all of them share
  // checked; none selected: "Function". All disabled when Locked.
  void GetVerbs(TRVLTrackVerbs &Verbs, PTrack *ATrack, int FocusedKey, std::set<int> &SelectedKeys,
                bool Locked) override;
  void ExecuteVerb(PObject *AObject, PTrack *ATrack, std::string Verb, int FocusedKey,
                   std::set<int> &SelectedKeys) override;
  // Tracks of opticals get no verbs carried out.
  void ExecuteVerb(POptical *AOptical, PTrack *ATrack, std::string Verb, int FocusedKey,
                   std::set<int> &SelectedKeys) override;

  // The "Function" verb: runs the track function dialog on the track.
  void ExecuteFunctionVerb(PObject *AObject, PTrack *ATrack, std::string Verb, int FocusedKey,
                           std::set<int> &SelectedKeys);

  // Hands an executed command to the undo buffer, which owns it from then on; without a buffer
  // the command is deleted and its change stays. A buffer that refuses it (locked while it runs an
  // undo or redo) gets nothing: the command is restored once more, which takes its change back,
  // then deleted, and the refusal is shown through the prompt service. Nothing is thrown for a
  // refusal. Returns whether the buffer took the command. Fails "Command != NULL".
  bool PushCommand(TRVLCustomUndoRedoManager::TRVLCommand *Command);

private:
  void FillEditingRecord(int TotalFrames, std::set<int> *SelectedKeys);
  // Moves each key of FStartValues from its frame + From to its frame + To, walking so that no
  // key lands on a frame still held by one that has not moved yet; with SetValues, gives each key
  // its start value + Offset.
  void MoveEditedKeys(int From, int To, bool SetValues, double Offset);
  // The extents of ATrack as painting and the hit test use them: frozen for the edited track.
  void TrackExtents(PTrack *ATrack, PSequence *Sequence, double Seed, double &Max, double &Min);

  std::vector<double> FValuesVector;
  std::vector<int> FKeyFrames;
  // The curve's points of Draw, reused between calls.
  std::vector<QPoint> FCurvePoints;
  std::set<int> FSelectionAtStart;
  std::set<int> FSelectionNow;
  double FUpperExtent = 0;
  double FLowerExtent = 0;
  PObject *FEditedObject = nullptr;
  POptical *FEditedOptical = nullptr;
  PTrack *FEditedTrack = nullptr;
  int FTotalFrames = 0;
  int FStartFrame = 0;
  double FStartValue = 0;
  int FCurrentFrame = 0;
  std::map<int, double> FStartValues;
};

} // namespace RVL
