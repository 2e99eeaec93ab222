#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialogForm.h"

namespace RVL {

class PObject;
class POptical;
class PTrack;
struct PRenderRequestInfo;

// The controller of a roll-up dialog on an optical (pigment, normal, finish, map, modifier), with
// the events through which the material editor or the main window hears of its changes.
class TAVREL3D_CONTROLS_API TRVLCustomOpticalDialog : public TRVLCustomDialog {
  Q_OBJECT

public:
  explicit TRVLCustomOpticalDialog(QObject *Owner = nullptr);
  ~TRVLCustomOpticalDialog() override;

  // The push path of the object dialog: deleted without manager, restored and deleted while the
  // manager is locked, else pushed.
  void PushCommand(TRVLCustomOpticalDialogForm::TRVLCommand *Command);
  void NotifyChange(POptical *Optical, ChangeTypes Types, bool RedrawNeeded);
  // Drops the optical's evaluated state, then NotifyChange; a null optical fails
  // "Optical != NULL".
  void UnevaluateAndNotifyChange(POptical *Optical, ChangeTypes Types, bool RedrawNeeded);
  void NotifyKeyChange(POptical *Optical, PTrack *Track);
  void NotifyKeyCountChange(POptical *Optical, PTrack *Track);
  void RequestOpticalSelection(POptical *Optical);
  void RequestObjectSelection(PObject *Object);
  // Asks the material editor to render a preview; the record is passed on unchanged.
  void RequestRender(const PRenderRequestInfo &AInfo);

  std::function<void(POptical *Optical, PTrack *Track)> OnKeyCountChange;
  std::function<void(POptical *Optical, PTrack *Track)> OnKeyChange;
  std::function<void(TRVLCustomDialog *Sender, POptical *Optical, ChangeTypes Types,
                     bool RedrawNeeded)>
      OnChange;
  std::function<void(POptical *Requester)> OnRequestOpticalSelection;
  std::function<void(PObject *Object)> OnRequestObjectSelection;
  std::function<void(QObject *Sender, const PRenderRequestInfo &AInfo)> OnRequestRenderOptical;
  // The images of the pattern kinds; forgotten when destroyed.
  QPointer<TRVLImageList> PatternImageList;
};

} // namespace RVL
