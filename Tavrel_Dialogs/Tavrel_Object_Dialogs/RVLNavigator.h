#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"

#include <deque>
#include <functional>

namespace RVL {

class PSceneItem;

// A back-and-forward history of the scene items the user has focused, as a browser keeps one. The
// window that owns it pushes each newly focused item, calls the moves from its Back and Forward
// buttons, enables those from GetCanMoveBackward and GetCanMoveForward in OnChange, focuses the
// item RequestSelection names, reports scene changes to SceneChangeNotification and clears the
// history when it turns to another scene.
//
// Entries refer to items without owning them: every item an entry names must stay alive as long
// as the entry, since SceneChangeNotification asks even an item that left the scene for its scene.
class TAVREL3D_CONTROLS_API TRVLNavigator {
public:
  using TNotifyEvent = std::function<void(TRVLNavigator *Sender)>;
  using TRequestSelectionEvent = std::function<void(PSceneItem *Sender)>;

  struct TEntry {
    bool Valid;
    PSceneItem *Item;
  };
  using THistory = std::deque<TEntry>;

  TRVLNavigator();
  // Clears the events first, so that emptying the histories notifies nobody.
  ~TRVLNavigator();
  TRVLNavigator(const TRVLNavigator &) = delete;
  TRVLNavigator &operator=(const TRVLNavigator &) = delete;

  // Records rhs as the current item; a null item fails "rhs != NULL". Ignored while a move runs
  // (the move's own focus change) and when rhs is the current item already.
  void PushNavigationalItem(PSceneItem *rhs);
  void MoveBackward();
  void MoveForward();
  bool GetCanMoveBackward() const;
  bool GetCanMoveForward() const;
  // Refreshes the valid flags of the entries of Item and of its descendants from whether they
  // still belong to a scene. A failure empties both histories and passes on.
  void SceneChangeNotification(PSceneItem *Item);
  void Clear();

  unsigned int BufferLimit() const { return FBufferLimit; }
  // Limits below 8 are raised to 8; both histories are trimmed, nobody is notified.
  void SetBufferLimit(unsigned int Value);

  // The back history (front: the most recent) and the forward history (front: the next).
  const THistory &BackHistory() const { return FBack; }
  const THistory &ForwardHistory() const { return FForward; }

  TNotifyEvent OnChange;
  TRequestSelectionEvent RequestSelection;

private:
  void Trim(THistory &History) const;
  void Change();
  // The item of the first valid entry of the back history, or null.
  PSceneItem *Current() const;

  THistory FBack;
  THistory FForward;
  bool FMoving = false;
  unsigned int FBufferLimit = 32;
};

} // namespace RVL
