#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <QObject>
#include <QPoint>
#include <QRect>

#include <functional>
#include <set>
#include <string>
#include <vector>

class QPainter;

namespace RVL {

class PObject;
class POptical;
class PTrack;
class TRVLCustomUndoRedoManager;

// One context-menu verb of a track. Its name is a menu path whose parts are separated by "."
// ("Interpolation.Linear" is the item "Linear" in the submenu "Interpolation").
class TAVREL3D_CONTROLS_API TRVLTrackVerb {
public:
  std::string Name;
  bool Enabled = false;
  bool RadioItem = false;
  bool Checked = false;
  int ImageIndex = -1;
};

// The verbs a track dialog offers for the selected keys, copied by value with the list.
class TAVREL3D_CONTROLS_API TRVLTrackVerbs {
public:
  int Count() const { return static_cast<int>(FVerbs.size()); }
  void Clear() { FVerbs.clear(); }
  // Fails "index>=0 && index < (int)FVerbs.size()" outside 0 .. Count() - 1.
  TRVLTrackVerb &Verb(int Index);
  // Appends a copy.
  void PushVerb(const TRVLTrackVerb &Verb) { FVerbs.push_back(Verb); }

  std::vector<TRVLTrackVerb> FVerbs;
};

// The painter and mouse editor of a track's curve in the time line, with the track's
// context-menu verbs. The base holds no drag state: a concrete dialog keeps what it needs between
// StartEditing and FinishEditing.
class TAVREL3D_CONTROLS_API TRVLCustomTrackDialog : public QObject {
  Q_OBJECT

public:
  explicit TRVLCustomTrackDialog(QObject *Owner = nullptr);
  ~TRVLCustomTrackDialog() override;

  // Paints the track's curve and keys into Rect; Selected holds the frames of the selected keys.
  virtual void Draw(QPainter *Canvas, QRect &Rect, PTrack *Track, int Frame, bool Focused,
                    std::set<int> *Selected) = 0;
  // Starts a mouse drag of the selected keys of an object's (optical's) track at StartFrame.
  virtual void StartEditing(PObject *Object, PTrack *Track, int Frame, std::set<int> *Selected,
                            int StartFrame) = 0;
  virtual void StartEditing(POptical *Optical, PTrack *Track, int Frame, std::set<int> *Selected,
                            int StartFrame) = 0;
  // Applies the mouse point to the drag; returns by how many frames the keys moved in this step.
  virtual int DoOnEditing(const QPoint &P, const QRect &Rect) = 0;
  // Ends the drag: true cancels it (the answer is the shift that takes the keys back), false
  // commits it (the answer is 0).
  virtual int FinishEditing(bool Cancel) = 0;
  virtual bool IsEditing() = 0;
  virtual bool IsEditing(PTrack *Track) = 0;
  // The frame of the key under P, or -1.
  virtual int GetKeyOnPoint(PTrack *Track, const QRect &Rect, const QPoint &P, int Frame) = 0;
  // Appends the verbs for the selected keys; Locked tells that the track's owner is locked.
  virtual void GetVerbs(TRVLTrackVerbs &Verbs, PTrack *Track, int Frame, std::set<int> &Selected,
                        bool Locked) = 0;
  // Runs the verb of that full name on the selected keys.
  virtual void ExecuteVerb(PObject *Object, PTrack *Track, std::string Name, int Frame,
                           std::set<int> &Selected) = 0;
  virtual void ExecuteVerb(POptical *Optical, PTrack *Track, std::string Name, int Frame,
                           std::set<int> &Selected) = 0;

  // Raise OnObjectKeyChange (OnOpticalKeyChange) when assigned.
  void NotifyKeyChange(PObject *Object, PTrack *Track);
  void NotifyKeyChange(POptical *Optical, PTrack *Track);

  std::string ApplicationRegistryTopKey;
  int HelpContext = 0;
  std::function<void(const std::string &HelpFile, int HelpContext)> OnHelpContextCommand;
  std::function<void(PObject *Object, PTrack *Track)> OnObjectKeyChange;
  std::function<void(POptical *Optical, PTrack *Track)> OnOpticalKeyChange;
  // Lent by the host, not owned.
  TRVLCustomUndoRedoManager *UndoRedoManager = nullptr;
};

} // namespace RVL
