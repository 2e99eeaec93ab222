/*
 * Connects optical forms to their host and converts colours between the kernel, Qt and the packed
 * integer that the forms hold. A form's call goes to its dialog, which raises the matching event
 * or pushes the command. The packed integer is the common format: both the kernel and the Qt
 * conversions start or end there, and ExecuteColorDialog uses the Qt pair on the way in and out.
 */
#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Custom_Dialogs/RVLPushCommand.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLColor.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOptical.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QColorDialog>

namespace RVL {

TRVLCustomOpticalDialog::TRVLCustomOpticalDialog(QObject *Owner) : TRVLCustomDialog(Owner) {}

TRVLCustomOpticalDialog::~TRVLCustomOpticalDialog() = default;

void TRVLCustomOpticalDialog::PushCommand(TRVLCustomOpticalDialogForm::TRVLCommand *Command) {
  PushDialogCommand(UndoRedoManager, Command, this);
}

void TRVLCustomOpticalDialog::NotifyChange(POptical *Optical, ChangeTypes Types,
                                           bool RedrawNeeded) {
  if (OnChange)
    OnChange(this, Optical, Types, RedrawNeeded);
}

// The evaluated state is dropped before the event is raised, so a handler that reads the optical
// does not meet results from before the change.
void TRVLCustomOpticalDialog::UnevaluateAndNotifyChange(POptical *Optical, ChangeTypes Types,
                                                        bool RedrawNeeded) {
  RVL_CHECK_TEXT(Optical != nullptr, "Optical != NULL");
  Optical->Interface().Unevaluate();
  NotifyChange(Optical, Types, RedrawNeeded);
}

void TRVLCustomOpticalDialog::NotifyKeyChange(POptical *Optical, PTrack *Track) {
  if (OnKeyChange)
    OnKeyChange(Optical, Track);
}

void TRVLCustomOpticalDialog::NotifyKeyCountChange(POptical *Optical, PTrack *Track) {
  if (OnKeyCountChange)
    OnKeyCountChange(Optical, Track);
}

void TRVLCustomOpticalDialog::RequestOpticalSelection(POptical *Optical) {
  if (OnRequestOpticalSelection)
    OnRequestOpticalSelection(Optical);
}

void TRVLCustomOpticalDialog::RequestObjectSelection(PObject *Object) {
  if (OnRequestObjectSelection)
    OnRequestObjectSelection(Object);
}

// Passes the dialog as sender, so the handler knows which one wants the preview.
void TRVLCustomOpticalDialog::RequestRender(const PRenderRequestInfo &AInfo) {
  if (OnRequestRenderOptical)
    OnRequestRenderOptical(this, AInfo);
}

TRVLCustomOpticalDialogForm::TRVLCommand::TRVLCommand(std::string Description)
    : TRVLCustomUndoRedoManager::TRVLCommand(std::move(Description)) {}

TRVLCustomOpticalDialogForm::TRVLCommand::~TRVLCommand() = default;

TRVLCustomOpticalDialogForm::TRVLCustomOpticalDialogForm(TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomDialogForm(Dialog) {}

TRVLCustomOpticalDialogForm::~TRVLCustomOpticalDialogForm() = default;

// The downcast relies on the constructor, which accepts only a TRVLCustomOpticalDialog.
TRVLCustomOpticalDialog *TRVLCustomOpticalDialogForm::Dialog() const {
  return static_cast<TRVLCustomOpticalDialog *>(TRVLCustomDialogForm::Dialog());
}

// Unlike the notifications below, a push without a dialog fails instead of being ignored.
void TRVLCustomOpticalDialogForm::PushCommand(TRVLCommand *ACommand) {
  RVL_CHECK_TEXT(Dialog() != nullptr, "FDialog != NULL");
  RVL_CHECK_TEXT(ACommand != nullptr, "ACommand != NULL");
  Dialog()->PushCommand(ACommand);
}

void TRVLCustomOpticalDialogForm::NotifyChange(POptical *Optical, ChangeTypes Types,
                                               bool RedrawNeeded) {
  if (Dialog() != nullptr)
    Dialog()->NotifyChange(Optical, Types, RedrawNeeded);
}

void TRVLCustomOpticalDialogForm::NotifyKeyCountChange(POptical *Optical, PTrack *Track) {
  if (Dialog() != nullptr)
    Dialog()->NotifyKeyCountChange(Optical, Track);
}

void TRVLCustomOpticalDialogForm::RequestOpticalSelection(POptical *Optical) {
  if (Dialog() != nullptr)
    Dialog()->RequestOpticalSelection(Optical);
}

void TRVLCustomOpticalDialogForm::RequestObjectSelection(PObject *Object) {
  if (Dialog() != nullptr)
    Dialog()->RequestObjectSelection(Object);
}

void TRVLCustomOpticalDialogForm::RequestRender(const PRenderRequestInfo &AInfo) {
  if (Dialog() != nullptr)
    Dialog()->RequestRender(AInfo);
}

// For example, 0x00FF80 has red 0x80, green 0xFF and blue 0, which gives about 0.502, 1.0 and 0.0.
void TRVLCustomOpticalDialogForm::TColorToPColor(TColor Color, PColor &Target) {
  const auto Rgb = static_cast<std::uint32_t>(Color);
  // This is 1/255, so byte 255 becomes 1.0 once the double product is narrowed to float.
  constexpr double Scale = 0.00392156862745098;
  Target.SetRed(static_cast<float>((Rgb & 0xFFu) * Scale));
  Target.SetGreen(static_cast<float>(((Rgb >> 8) & 0xFFu) * Scale));
  Target.SetBlue(static_cast<float>(((Rgb >> 16) & 0xFFu) * Scale));
}

// Truncation makes 0.5 into 127, since 0.5 * 255 is 127.5. Components outside 0 to 1 wrap instead
// of being clamped: 1.5 gives 382, whose low byte is 126.
TRVLCustomOpticalDialogForm::TColor
TRVLCustomOpticalDialogForm::PColorToTColor(const PColor &Color) {
  const auto Byte = [](float Component) {
    return static_cast<std::uint32_t>(static_cast<int>(Component * 255.0f)) & 0xFFu;
  };
  // Each component is already cut to one byte, so the shifted parts cannot overlap and the result
  // is never negative.
  return static_cast<TColor>(Byte(Color.Red()) | Byte(Color.Green()) << 8 |
                             Byte(Color.Blue()) << 16);
}

// Goes through the separate components because the byte orders differ: red is the lowest byte here
// but the highest colour byte in Qt's packed value. Pure red is 0x0000FF here and 0xFF0000 there.
QColor TRVLCustomOpticalDialogForm::TColorToQColor(TColor Color) {
  const auto Rgb = static_cast<std::uint32_t>(Color);
  return QColor(static_cast<int>(Rgb & 0xFFu), static_cast<int>((Rgb >> 8) & 0xFFu),
                static_cast<int>((Rgb >> 16) & 0xFFu));
}

// Alpha is not carried over, so the top byte of the result stays zero.
TRVLCustomOpticalDialogForm::TColor
TRVLCustomOpticalDialogForm::QColorToTColor(const QColor &Color) {
  return static_cast<TColor>(static_cast<std::uint32_t>(Color.red()) |
                             static_cast<std::uint32_t>(Color.green()) << 8 |
                             static_cast<std::uint32_t>(Color.blue()) << 16);
}

bool TRVLCustomOpticalDialogForm::ExecuteColorDialog(TColor &Color) {
  // The controller must be tested first, because the second operand dereferences it.
  if (Dialog() == nullptr || Dialog()->ColorDialog.isNull())
    return false;
  TRVLColorDialogRequest Request;
  // Qt's rgb() sets the top byte to opaque alpha; the mask removes it, so the request holds only
  // 0xRRGGBB.
  Request.Rgb = static_cast<unsigned>(TColorToQColor(Color).rgb() & 0xFFFFFFu);
  Request.Dialog = Dialog()->ColorDialog.data();
  // The RVL:: prefix is needed: inside this method the plain name finds the member function, which
  // hides the namespace one.
  if (!RVL::ExecuteColorDialog(Request))
    return false;
  const TColor Chosen = QColorToTColor(QColor::fromRgb(Request.Rgb));
  if (Chosen < 0)
    return false;
  // Color is written only after every early return, so a caller can pass its live value and keep
  // it on cancel.
  Color = Chosen;
  return true;
}

} // namespace RVL
