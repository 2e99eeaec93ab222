#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomDialogForm.h"

namespace RVL {

class PObject;
class POptical;
class PTrack;
struct PRenderRequestInfo;
class TRVLCustomOpticalDialog;

// The form of an optical dialog: offers its controller's operations to the concrete forms and
// forwards them (nothing happens once the form has no controller).
class TAVREL3D_CONTROLS_API TRVLCustomOpticalDialogForm : public TRVLCustomDialogForm {
  Q_OBJECT

public:
  // A command of an optical form; knows the dialog that pushed it.
  class TAVREL3D_CONTROLS_API TRVLCommand : public TRVLCustomUndoRedoManager::TRVLCommand {
  public:
    explicit TRVLCommand(std::string Description = std::string());
    ~TRVLCommand() override;
    TRVLCustomOpticalDialog *Dialog = nullptr;
  };

  explicit TRVLCustomOpticalDialogForm(TRVLCustomOpticalDialog *Dialog);
  ~TRVLCustomOpticalDialogForm() override;

  TRVLCustomOpticalDialog *Dialog() const;

  // Fails "FDialog != NULL", then "ACommand != NULL", before forwarding.
  void PushCommand(TRVLCommand *ACommand);
  void NotifyChange(POptical *Optical, ChangeTypes Types, bool RedrawNeeded);
  void NotifyKeyCountChange(POptical *Optical, PTrack *Track);
  void RequestOpticalSelection(POptical *Optical);
  void RequestObjectSelection(PObject *Object);
  void RequestRender(const PRenderRequestInfo &AInfo);
};

} // namespace RVL
