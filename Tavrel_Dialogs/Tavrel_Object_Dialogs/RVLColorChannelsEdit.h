#pragma once

#include "Tavrel3D_Controls/RVLColorPanel.h"
#include "Tavrel3D_Controls/RVLFaderSpinEdit.h"
#include "Tavrel3D_Controls/RVLParameterLabel.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"

#include <memory>

namespace RVL {

class PFloatParameter;
class PKey;
class PObject;

// How the light, background and fog colour roll-ups edit a colour of three animatable channels:
// a fader move only recolours the swatch, a committed number is one command on its channel, and
// the colour dialog's answer is one command over the channels it moved.

// The swatch's byte for a channel value: rounded and held within 0..255, so that a value shown
// as its own byte comes back unchanged from the colour dialog.
int ColorChannelByte(double Value);

// One colour chosen in the colour dialog, over the channels it moved.
class TRVLColorChannelsCommand : public TRVLCustomObjectDialogForm::TRVLCommand {
public:
  TRVLColorChannelsCommand(PObject *AObject, PFloatParameter &Red, PFloatParameter &Green,
                           PFloatParameter &Blue, bool ARedrawOnRestore);
  // Deletes the created keys that it owns.
  ~TRVLColorChannelsCommand() override;
  void Restore() override;

  bool OwnsKey[3] = {false, false, false};
  bool Changed[3] = {false, false, false};
  PKey *Key[3] = {nullptr, nullptr, nullptr};
  // Full width, so that undo gives back exactly the value the colour replaced.
  double OldValue[3] = {0, 0, 0};
  int Frame = -1;
  PObject *Object;
  PFloatParameter *Channels[3];
  bool RedrawOnRestore;
};

enum class TRVLColorDialogAnswer { Cancelled, Unchanged, Moved };

// Opens the colour dialog on the bytes shown and writes the answer, as byte / 255 at the frame on
// edition, to each channel whose byte differs from the one shown by a value of 0.001 or more
// (keys made where a channel is animated, each told to the host); Command, over those channels,
// is pushed when one moved and freed otherwise. The swatch shows the answer unless cancelled.
TRVLColorDialogAnswer ChooseColorChannels(TRVLCustomObjectDialogForm &Form, TRVLColorPanel &Panel,
                                          const int ShownBytes[3],
                                          std::unique_ptr<TRVLColorChannelsCommand> Command);

// The form of a colour of three channels with a swatch ("Color:") and three faders ("Red:",
// "Green:", "Blue:" from 0 to 1); the background and fog colour roll-ups build on it and state
// their target, channels, commands and redraw flags.
class TRVLColorChannelsForm : public TRVLCustomObjectDialogForm {
  Q_OBJECT

public:
  explicit TRVLColorChannelsForm(TRVLCustomObjectDialog *Dialog);
  ~TRVLColorChannelsForm() override;

  // The preview of a fader move: the swatch from the faders' bytes.
  virtual void RVLFaderSpinEdit_RedChange(QObject *Sender);
  // A committed number: one float command on its channel.
  void RVLFaderSpinEdit_RedChanged(QObject *Sender);
  void Panel_ColorClick(QObject *Sender);

  TRVLColorPanel *Panel_Color;
  TRVLParameterLabel *ParameterLabel_Red, *ParameterLabel_Green, *ParameterLabel_Blue;
  TRVLFaderSpinEdit *RVLFaderSpinEdit_Red, *RVLFaderSpinEdit_Green, *RVLFaderSpinEdit_Blue;

protected:
  // The edited object, null before Edit.
  virtual PObject *Target() const = 0;
  // The channel of a control or label (0 red, 1 green, 2 blue, then the form's own), or -1.
  virtual int KindOf(QObject *Sender) const;
  virtual PFloatParameter &Parameter(int Kind) = 0;
  virtual TRVLCustomObjectDialogForm::TRVLFloatParameterCommand *NewFloatCommand(int Kind) = 0;
  virtual TRVLColorChannelsCommand *NewColorCommand() = 0;
  // RedrawNeeded of a committed number and of the colour dialog's answer.
  virtual bool RedrawOnEdit() const = 0;
  // The control and label of a kind beyond the three faders.
  virtual QWidget *Control(int Kind) const;
  virtual TRVLParameterLabel *Label(int Kind) const;
  virtual int KindCount() const { return 3; }

  // Shows every channel at the frame on edition with its key state, then the swatch.
  void LoadChannels();
  bool eventFilter(QObject *Watched, QEvent *Event) override;
  // A label and a field in a row of their own below the last row, as the fog colour's filter and
  // transmit; the form grows to hold it.
  void MakeNumberRow(TRVLParameterLabel *&Label, const char *LabelName, const char *Caption,
                     TRVLSpinEdit *&Spin, const char *Name);

  bool FLoading = true;
  // The top of the next row: the form ends there.
  int FNextRowTop = 0;
  int FShownBytes[3] = {255, 255, 255};

private:
  void ShowChannel(int Kind, int Frame);
};

} // namespace RVL
