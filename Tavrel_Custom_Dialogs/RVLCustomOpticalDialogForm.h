#pragma once

#include "Tavrel_Custom_Dialogs/RVLCustomDialogForm.h"

#include <QColor>

#include <cstdint>

namespace RVL {

class PColor;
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

  // A colour as the colour panels and the colour dialog hold it: red in bits 0-7, green in 8-15,
  // blue in 16-23; negative values are system colours, which the forms never store.
  using TColor = std::int32_t;
  // Red, green and blue of Color, each byte times 1/255, into Target's own components; filter
  // and transmit stay.
  static void TColorToPColor(TColor Color, PColor &Target);
  // Each component times 255, truncated, of which the low 8 bits are kept.
  static TColor PColorToTColor(const PColor &Color);
  static QColor TColorToQColor(TColor Color);
  static TColor QColorToTColor(const QColor &Color);
  // Runs the common colour dialog through the prompt service, starting from Color. False, with
  // Color unchanged, when the form has no controller or the controller no colour dialog, when
  // the user cancels, or for a system colour.
  bool ExecuteColorDialog(TColor &Color);
};

} // namespace RVL
