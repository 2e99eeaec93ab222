#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomTrackDialog.h"

#include <vector>

namespace RVL {

class PSequence;

// The track dialog of float tracks: paints a float track's value curve, extent labels and keys
// into the graph of an expanded time-line row, and finds the key under the mouse. Frame f's curve
// point and key lie at Rect.Left + 7 f + 3. Editing keys with the mouse and the track's verbs are
// not offered yet: the dialog never edits, lists no verbs and runs none.
class TRVLFloatTrackDialog : public TRVLCustomTrackDialog {
  Q_OBJECT

public:
  explicit TRVLFloatTrackDialog(QObject *Owner = nullptr);
  ~TRVLFloatTrackDialog() override;

  // The curve's extremes widened by 1.0 each way; both references come seeded with one value of
  // the curve. Fails "ASequence != NULL".
  void GetExtents(PSequence *ASequence, double &Max, double &Min);

  void Draw(QPainter *Canvas, QRect &Rect, PTrack *ATrack, int FrameCount, bool Selected,
            std::set<int> *SelectedKeys) override;
  void StartEditing(PObject *Object, PTrack *Track, int Frame, std::set<int> *Selected,
                    int StartFrame) override;
  void StartEditing(POptical *Optical, PTrack *Track, int Frame, std::set<int> *Selected,
                    int StartFrame) override;
  void DoOnEditing(const QPoint &P, const QRect &Rect) override;
  void FinishEditing(bool Apply) override;
  bool IsEditing() override;
  bool IsEditing(PTrack *ATrack) override;
  int GetKeyOnPoint(PTrack *ATrack, const QRect &Rect, const QPoint &Point, int FrameCount) override;
  void GetVerbs(TRVLTrackVerbs &Verbs, PTrack *Track, int Frame, std::set<int> &Selected,
                bool Focused) override;
  void ExecuteVerb(PObject *Object, PTrack *Track, std::string Name, int Frame,
                   std::set<int> &Selected) override;
  void ExecuteVerb(POptical *Optical, PTrack *Track, std::string Name, int Frame,
                   std::set<int> &Selected) override;

private:
  std::vector<double> FValuesVector;
  std::vector<int> FKeyFrames;
  PObject *FEditedObject = nullptr;
  POptical *FEditedOptical = nullptr;
  PTrack *FEditedTrack = nullptr;
  double FUpperExtent = 0;
  double FLowerExtent = 0;
};

} // namespace RVL
