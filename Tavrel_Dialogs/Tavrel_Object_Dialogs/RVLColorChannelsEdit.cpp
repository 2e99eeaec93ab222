/*
 * Edits a colour held as three float parameters, through three faders, a clickable swatch and the
 * colour dialog. A fader move ends in the swatch and its stored bytes, and writes nothing to the
 * object. A committed number becomes a float command on one channel, while a colour dialog answer
 * becomes one command that covers up to three. The derived form supplies the target, the
 * parameters and the commands through virtual methods, and the code here joins them by a kind
 * index. FLoading holds off the swatch preview while fields are filled from the object.
 */
#include "RVLColorChannelsEdit.h"

#include "RVLFloatParameterEdit.h"
#include "RVLFloatParameterSteps.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QColorDialog>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace RVL {

namespace {

const int ColorFormLabelLeft = 8;
const int ColorFormEditLeft = 80;
const int ColorFormWidth = 232;

// A created key alters the number of keys on the track, and an edit of an animated channel alters
// a key already there; the host is told one or the other. A channel without animation has no key
// to report, so nothing is sent.
void NotifyColorChannel(TRVLCustomObjectDialog *Dialog, PObject *Object, PFloatParameter &P,
                        bool Created) {
  if (Created)
    Dialog->NotifyKeyCountChange(Object, P.Track());
  else if (IsAnimatedParameter(P))
    Dialog->NotifyKeyChange(Object, P.Track());
}

} // namespace

int ColorChannelByte(double Value) {
  if (!(Value > 0))
    return 0;
  return static_cast<int>(std::lround(std::min(Value, 1.0) * 255.0));
}

// Keeps pointers to the three parameters, so these must outlive the command. The command starts
// with no channel marked as changed; ChooseColorChannels fills in the frame, the dialog, the old
// values and the keys.
TRVLColorChannelsCommand::TRVLColorChannelsCommand(PObject *AObject, PFloatParameter &Red,
                                                   PFloatParameter &Green, PFloatParameter &Blue,
                                                   bool ARedrawOnRestore)
    : Object(AObject), Channels{&Red, &Green, &Blue}, RedrawOnRestore(ARedrawOnRestore) {}

TRVLColorChannelsCommand::~TRVLColorChannelsCommand() {
  for (int I = 0; I < 3; ++I)
    FreeOwnedKey(Key[I], OwnsKey[I]);
}

// Works on the channels marked in Changed, so a channel that the dialog left alone keeps any value
// it has by now.
void TRVLColorChannelsCommand::Restore() {
  for (int I = 0; I < 3; ++I)
    if (Changed[I])
      DoRestoreFloatParameter(*Channels[I], Frame, Key[I], OldValue[I], OwnsKey[I]);
  // The values are already back at this point; without a dialog there is just nobody to tell.
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(Object, ChangeTypes(), RedrawOnRestore);
  for (int I = 0; I < 3; ++I)
    if (Changed[I])
      NotifyColorChannel(Dialog, Object, *Channels[I], Key[I] != nullptr);
  // The form is refreshed just when it shows this very object, since the user may have moved on to
  // another one before the undo.
  if (Dialog->EditionTarget() == Object)
    Dialog->Reload();
}

TRVLColorDialogAnswer ChooseColorChannels(TRVLCustomObjectDialogForm &Form, TRVLColorPanel &Panel,
                                          const int ShownBytes[3],
                                          std::unique_ptr<TRVLColorChannelsCommand> Command) {
  if (Form.Dialog() == nullptr)
    return TRVLColorDialogAnswer::Cancelled;
  TRVLColorDialogRequest Request;
  // Packs the bytes as 0xRRGGBB: 255, 128, 0 becomes 0xFF8000. The same field carries the answer
  // back, and the shifts below unpack it in the same order.
  Request.Rgb = static_cast<unsigned>(ShownBytes[0] << 16 | ShownBytes[1] << 8 | ShownBytes[2]);
  Request.Dialog = Form.Dialog()->ColorDialog.data();
  if (!ExecuteColorDialog(Request))
    return TRVLColorDialogAnswer::Cancelled;
  const int Chosen[3] = {static_cast<int>(Request.Rgb >> 16 & 0xFF),
                         static_cast<int>(Request.Rgb >> 8 & 0xFF),
                         static_cast<int>(Request.Rgb & 0xFF)};
  Panel.SetColor(QColor(Chosen[0], Chosen[1], Chosen[2]));
  const int Frame = Form.GetFrameOnEdition();
  Command->Frame = Frame;
  Command->Dialog = Form.Dialog();
  bool Moved = false;
  for (int I = 0; I < 3; ++I) {
    PFloatParameter &P = *Command->Channels[I];
    // Example for the byte test below: a channel at 0.5 is shown as byte 128, and 128 / 255 is
    // about 0.50196. The gap of 0.00196 is over the 0.001 limit, so without that test an untouched
    // channel would drift whenever another one is changed.
    const float Old = static_cast<float>(P.Value(Frame));
    const float New = static_cast<float>(Chosen[I] * (1.0L / 255.0L));
    // A byte equal to the one shown keeps the channel: the swatch only rounds it.
    if (Chosen[I] == ShownBytes[I] || std::fabs(Old - New) < 0.001f)
      continue;
    Moved = true;
    Command->Changed[I] = true;
    // Must be asked before SetValue, because afterwards the frame has its key and a new key can't
    // be told from an old one.
    const bool Create = IsAnimatedParameter(P) && !P.Track()->Sequence()->HasKey(Frame);
    // Read again as a double instead of taken from Old, which has been narrowed to float for the
    // comparison.
    Command->OldValue[I] = P.Value(Frame);
    P.SetValue(New, Frame);
    if (Create) {
      // The key exists only after SetValue. OwnsKey stays false, as the key now sits in the
      // track's sequence and the command must not delete it.
      Command->Key[I] = P.Track()->Sequence()->GetKey(Frame);
      Form.NotifyKeyCountChange(Command->Object, P.Track());
    } else if (IsAnimatedParameter(P)) {
      Form.NotifyKeyChange(Command->Object, P.Track());
    }
  }
  // The swatch already shows the chosen colour here, though no channel was written.
  if (!Moved)
    return TRVLColorDialogAnswer::Unchanged;
  // The command is complete before it is handed over: frame, old values and new keys are all
  // recorded. After release it must not be touched here.
  Form.PushCommand(Command.release());
  return TRVLColorDialogAnswer::Moved;
}

// ---------------------------------------------------------------------------------------------
// The form

TRVLColorChannelsForm::TRVLColorChannelsForm(TRVLCustomObjectDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog) {
  auto *Label6 = new QLabel(QStringLiteral("Color:"), this);
  Label6->setObjectName(QStringLiteral("Label6"));
  Label6->setGeometry(ColorFormLabelLeft, 10, 70, 16);
  Panel_Color = new TRVLColorPanel(this);
  Panel_Color->setObjectName(QStringLiteral("Panel_Color"));
  Panel_Color->setFrameShadow(QFrame::Sunken);
  Panel_Color->setGeometry(ColorFormEditLeft, 8, ColorFormWidth - ColorFormEditLeft - 4, 20);
  Panel_Color->OnClick = [this](QObject *Sender) { Panel_ColorClick(Sender); };
  // One row of the table ties the members to be filled to their names and caption, so that a
  // single loop builds the three channels alike.
  struct TRow {
    TRVLParameterLabel **Label;
    const char *LabelName, *Caption;
    TRVLFaderSpinEdit **Fader;
    const char *Name;
  };
  const TRow Rows[3] = {{&ParameterLabel_Red, "ParameterLabel_Red", "Red:", &RVLFaderSpinEdit_Red,
                         "RVLFaderSpinEdit_Red"},
                        {&ParameterLabel_Green, "ParameterLabel_Green",
                         "Green:", &RVLFaderSpinEdit_Green, "RVLFaderSpinEdit_Green"},
                        {&ParameterLabel_Blue, "ParameterLabel_Blue",
                         "Blue:", &RVLFaderSpinEdit_Blue, "RVLFaderSpinEdit_Blue"}};
  int Top = 34;
  for (const TRow &Row : Rows) {
    auto *Label = new TRVLParameterLabel(this);
    Label->setObjectName(QString::fromLatin1(Row.LabelName));
    Label->setText(QString::fromLatin1(Row.Caption));
    Label->setGeometry(ColorFormLabelLeft, Top + 2, ColorFormEditLeft - ColorFormLabelLeft - 2, 16);
    // Routes the label's mouse events through eventFilter, which opens the parameter menu on a
    // right click.
    Label->installEventFilter(this);
    *Row.Label = Label;
    auto *Fader = new TRVLFaderSpinEdit(this);
    Fader->setObjectName(QString::fromLatin1(Row.Name));
    Fader->SetMin(0);
    Fader->SetMax(1);
    // The range and the value are set before the handlers are attached. The handlers call
    // Target(), which is pure virtual in this class and must not be reached while this constructor
    // runs.
    Fader->SetValue(1);
    Fader->SetLabel(1, QStringLiteral("Min"));
    Fader->SetLabel(2, QStringLiteral("Max"));
    Fader->setGeometry(ColorFormEditLeft, Top, ColorFormWidth - ColorFormEditLeft - 4, 40);
    Fader->OnChange = [this](QObject *Sender) { RVLFaderSpinEdit_RedChange(Sender); };
    Fader->OnChanged = [this](QObject *Sender) { RVLFaderSpinEdit_RedChanged(Sender); };
    *Row.Fader = Fader;
    // With faders 40 high the rows start at 34, 78 and 122, and the form ends at 166.
    Top += Fader->height() + 4;
  }
  // The form ends below its last row: every fader can be seen and reached.
  FNextRowTop = Top;
  resize(ColorFormWidth, FNextRowTop);
}

TRVLColorChannelsForm::~TRVLColorChannelsForm() = default;

// Starts at FNextRowTop and moves it on, so calls stack rows in calling order. A derived form that
// adds rows must also extend KindCount, Control, Label and Parameter, or KindOf won't find the new
// field and its edits are dropped.
void TRVLColorChannelsForm::MakeNumberRow(TRVLParameterLabel *&Label, const char *LabelName,
                                          const char *Caption, TRVLSpinEdit *&Spin,
                                          const char *Name) {
  const int Top = FNextRowTop;
  Label = new TRVLParameterLabel(this);
  Label->setObjectName(QString::fromLatin1(LabelName));
  Label->setText(QString::fromLatin1(Caption));
  Label->setGeometry(ColorFormLabelLeft, Top + 2, ColorFormEditLeft - ColorFormLabelLeft - 2, 16);
  Label->installEventFilter(this);
  Spin = new TRVLSpinEdit(this);
  Spin->setObjectName(QString::fromLatin1(Name));
  Spin->SetMin(0);
  Spin->SetMax(1);
  Spin->SetDecimalPlaces(3);
  Spin->SetEditDecimalPlaces(3);
  Spin->move(ColorFormEditLeft, Top);
  // Only the committed value is handled: there is no OnChange here, since these fields have no
  // part in the swatch colour.
  Spin->OnChanged = [this](QObject *Sender) { RVLFaderSpinEdit_RedChanged(Sender); };
  FNextRowTop = Top + Spin->height() + 4;
  resize(width(), FNextRowTop);
}

QWidget *TRVLColorChannelsForm::Control(int Kind) const {
  QWidget *const Faders[3] = {RVLFaderSpinEdit_Red, RVLFaderSpinEdit_Green, RVLFaderSpinEdit_Blue};
  return Kind >= 0 && Kind < 3 ? Faders[Kind] : nullptr;
}

TRVLParameterLabel *TRVLColorChannelsForm::Label(int Kind) const {
  TRVLParameterLabel *const Labels[3] = {ParameterLabel_Red, ParameterLabel_Green,
                                         ParameterLabel_Blue};
  return Kind >= 0 && Kind < 3 ? Labels[Kind] : nullptr;
}

// Searches by pointer, for the field as well as its label, through the virtual Control and Label,
// so added kinds are found without an override here.
int TRVLColorChannelsForm::KindOf(QObject *Sender) const {
  for (int Kind = 0; Kind < KindCount(); ++Kind)
    if (Sender == Control(Kind) || Sender == Label(Kind))
      return Kind;
  return -1;
}

// Control must give a fader or a TRVLSpinEdit for each kind below KindCount: whatever is not a
// fader is cast without a check. The label state comes from the same frame as the value, so the
// two agree.
void TRVLColorChannelsForm::ShowChannel(int Kind, int Frame) {
  PFloatParameter &P = Parameter(Kind);
  QWidget *Field = Control(Kind);
  if (auto *Fader = dynamic_cast<TRVLFaderSpinEdit *>(Field))
    Fader->SetValue(P.Value(Frame));
  else
    static_cast<TRVLSpinEdit *>(Field)->SetValue(P.Value(Frame));
  Label(Kind)->SetCheckLabelState(GetParameterState(P, Frame));
}

void TRVLColorChannelsForm::LoadChannels() {
  // With the flag up, a change event from a fader returns at once, so the swatch is never mixed
  // from new and old channels. It must be down again before the call at the end, which would
  // otherwise do nothing.
  FLoading = true;
  const int Frame = GetFrameOnEdition();
  for (int Kind = 0; Kind < KindCount(); ++Kind)
    ShowChannel(Kind, Frame);
  FLoading = false;
  RVLFaderSpinEdit_RedChange(RVLFaderSpinEdit_Red);
}

void TRVLColorChannelsForm::RVLFaderSpinEdit_RedChange(QObject *) {
  if (Target() == nullptr || FLoading)
    return;
  // These bytes are what ChooseColorChannels later compares the answer with, so they are stored
  // together with the colour given to the swatch.
  FShownBytes[0] = ColorChannelByte(RVLFaderSpinEdit_Red->GetValue());
  FShownBytes[1] = ColorChannelByte(RVLFaderSpinEdit_Green->GetValue());
  FShownBytes[2] = ColorChannelByte(RVLFaderSpinEdit_Blue->GetValue());
  Panel_Color->SetColor(QColor(FShownBytes[0], FShownBytes[1], FShownBytes[2]));
}

// Serves the faders and the number rows alike; the sender decides the channel, and an unknown
// sender is ignored.
void TRVLColorChannelsForm::RVLFaderSpinEdit_RedChanged(QObject *Sender) {
  PObject *Object = Target();
  if (Object == nullptr)
    return;
  const int Kind = KindOf(Sender);
  if (Kind < 0)
    return;
  QWidget *Field = Control(Kind);
  auto *Fader = dynamic_cast<TRVLFaderSpinEdit *>(Field);
  const double Value =
      Fader != nullptr ? Fader->GetValue() : static_cast<TRVLSpinEdit *>(Field)->GetValue();
  PFloatParameter &P = Parameter(Kind);
  auto *Command = NewFloatCommand(Kind);
  // The edit fills the command, so it comes before PushCommand. The notes are also taken right
  // after it and kept for the key notices, which go out after the general change notice, as in
  // Restore.
  const bool Created = RecordFloatParameterEdit(P, *Command, Value, GetFrameOnEdition());
  const TRVLFloatEditNotes Notes = NoteFloatParameterEdit(P, Created);
  PushCommand(Command);
  NotifyChange(Object, ChangeTypes(), RedrawOnEdit());
  if (Notes.KeyCountChanged)
    NotifyKeyCountChange(Object, Notes.Track);
  else if (Notes.Animated)
    NotifyKeyChange(Object, Notes.Track);
  // Shows what the parameter now holds, and updates the label in case the edit made a key.
  ShowChannel(Kind, GetFrameOnEdition());
}

void TRVLColorChannelsForm::Panel_ColorClick(QObject *) {
  PObject *Object = Target();
  if (Object == nullptr)
    return;
  const TRVLColorDialogAnswer Answer =
      ChooseColorChannels(*this, *Panel_Color, FShownBytes,
                          std::unique_ptr<TRVLColorChannelsCommand>(NewColorCommand()));
  if (Answer == TRVLColorDialogAnswer::Cancelled)
    return;
  // The swatch already has the answer, so the preview is held off while the faders catch up. The
  // loop stops at 3 because the colour command covers no further kinds.
  if (Answer == TRVLColorDialogAnswer::Moved) {
    FLoading = true;
    const int Frame = GetFrameOnEdition();
    for (int Kind = 0; Kind < 3; ++Kind)
      ShowChannel(Kind, Frame);
    FLoading = false;
  }
  NotifyChange(Object, ChangeTypes(), RedrawOnEdit());
}

bool TRVLColorChannelsForm::eventFilter(QObject *Watched, QEvent *Event) {
  if (Event->type() == QEvent::MouseButtonRelease && Target() != nullptr) {
    const int Kind = KindOf(Watched);
    // KindOf also matches the fields, so this test lets their mouse releases through to normal
    // handling.
    if (Kind >= 0 && Watched == Label(Kind)) {
      auto *Mouse = static_cast<QMouseEvent *>(Event);
      if (Mouse->button() == Qt::RightButton)
        RequestParameterPopupMenu(Target(), Parameter(Kind),
                                  Label(Kind)->mapToGlobal(Mouse->position().toPoint()));
      // A release of any button on a label ends here, not only the right one.
      return true;
    }
  }
  return TRVLCustomObjectDialogForm::eventFilter(Watched, Event);
}

} // namespace RVL
