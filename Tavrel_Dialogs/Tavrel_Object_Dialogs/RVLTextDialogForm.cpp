/*
 * Edits a text's font, string, extrusion and offset, and reports whether its glyphs could be
 * built. Number fields go through TRVLFloatParameterCommand, while font and string changes go
 * through TRVLCommand, which keeps the previous value and swaps it back on Restore. Both paths
 * compare the model status to decide on a redraw, since a text without glyphs has nothing to show.
 * Loading the controls raises FUpdating, which makes the font and string handlers return at once.
 */
#include "RVLTextDialogForm.h"

#include "RVLShapeFormSupport.h"
#include "RVLTextDialog.h"
#include "RVLTrueTypeFontSelectorForm.h"
#include "Tavrel3D_Controls/RVLAxisColors.h"
#include "Tavrel3D_Controls/RVLButtonEdit.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLStringEdit.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>

#include <memory>

namespace RVL {

namespace {

// The one test of whether the text has glyphs to draw; redraws and the unevaluation of the parent
// depend on it throughout this file.
bool TextDialogValid(const PText &Text) { return Text.ModelStatus() == PText::msOk; }

// The notices of a float edit of a text: a redraw only while its glyphs are built.
void NotifyTextFloatEdit(TRVLCustomObjectDialog *Dialog, PText *Text,
                         const TRVLFloatEditNotes &Notes) {
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(Text, ChangeTypes(), TextDialogValid(*Text));
  // At most one of the two key notices is sent: a changed key count takes precedence over a
  // changed key, and a parameter that is not animated sends neither unless its key count changed.
  if (Notes.KeyCountChanged)
    Dialog->NotifyKeyCountChange(Text, Notes.Track);
  else if (Notes.Animated)
    Dialog->NotifyKeyChange(Text, Notes.Track);
}

// Folds only the ASCII letters, independent of locale: "Arial.TTF" becomes "arial.ttf", and the
// bytes of other characters stay as they are.
std::string TextDialogLower(std::string Name) {
  for (char &C : Name)
    if (C >= 'A' && C <= 'Z')
      C = static_cast<char>(C - 'A' + 'a');
  return Name;
}

std::string TextDialogCommandCaption(const PText *AText) {
  // This runs in the command's initializer list, so the pointer has to be checked here, before the
  // name is read from it.
  RVL_CHECK_TEXT(AText != nullptr, "AText != NULL");
  return "Edit Object " + AText->Name();
}

} // namespace

TRVLTextDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(PText *AText)
    : TRVLShapeFloatParameterCommand<PText>(AText, "AText != NULL") {}

PFloatParameter &TRVLTextDialogForm::TRVLFloatParameterCommand::Parameter() {
  // These numbers must match those that ParameterOfControl gives out, because the change handler
  // copies its result into Kind.
  switch (Kind) {
  case 0:
    return EditedShape()->Extrude();
  case 1:
    return EditedShape()->Offset().X();
  case 2:
    return EditedShape()->Offset().Y();
  default:
    FailCheck("false && \"not here\"", __FILE__, __LINE__);
  }
}

void TRVLTextDialogForm::TRVLFloatParameterCommand::Restore() {
  PFloatParameter &P = Parameter();
  DoRestore(P);
  PText *Text = EditedShape();
  // Offsets and depth do not alter the model status here, so a single test after the restore is
  // enough, unlike in TRVLCommand::Restore.
  if (TextDialogValid(*Text))
    Text->Interface().UnevaluateParentAndObservers();
  if (Dialog == nullptr)
    return;
  NotifyTextFloatEdit(Dialog, Text, NoteFloatParameterEdit(P, Key != nullptr));
  // The dialog may have moved on to another object since the edit; its controls are reloaded only
  // if they show this text.
  if (Dialog->EditionTarget() == Text)
    Dialog->Reload();
}

TRVLTextDialogForm::TRVLCommand::TRVLCommand(PText *AText)
    : TRVLCustomObjectDialogForm::TRVLCommand(TextDialogCommandCaption(AText)), Text(AText) {}

// Swapping makes the method its own inverse, so it serves both undo and redo. If "AB" was changed
// to "ABC", Value holds "AB"; the first call puts "AB" back and keeps "ABC", and the second does
// the reverse.
void TRVLTextDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(Text != nullptr, "Text != NULL");
  // Must be read before the font or string is replaced, as the setter can change the status.
  const bool WasValid = TextDialogValid(*Text);
  if (Kind == 0) {
    const std::string Current = Text->Font();
    Text->SetFont(Value);
    Value = Current;
  } else if (Kind == 1) {
    const std::string Current = Text->Text();
    Text->SetText(Value);
    Value = Current;
  } else {
    FailCheck("false", __FILE__, __LINE__);
  }
  // A redraw is needed if there were glyphs before, so that they disappear, or if there are glyphs
  // now, so that they appear. Only a text that was and stays without glyphs needs none.
  const bool Redraw = WasValid || TextDialogValid(*Text);
  if (Redraw)
    Text->Interface().UnevaluateParentAndObservers();
  // The text is already restored by now; without a dialog only the notices and the reload are left
  // out.
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(Text, ChangeTypes(), Redraw);
  if (Dialog->EditionTarget() == Text)
    Dialog->Reload();
}

TRVLTextDialogForm::TRVLTextDialogForm(TRVLTextDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog) {
  resize(232, 194);
  Label2 = NewShapeFormLabel(this, "Label2", "Font:", 8, 26, 40);
  RVLButtonEdit_Font = new TRVLButtonEdit(this);
  RVLButtonEdit_Font->setObjectName(QStringLiteral("RVLButtonEdit_Font"));
  RVLButtonEdit_Font->setGeometry(56, 22, 168, 21);
  Label3 = NewShapeFormLabel(this, "Label3", "Text:", 8, 53, 40);
  RVLStringEdit_Text = new TRVLStringEdit(this);
  RVLStringEdit_Text->setObjectName(QStringLiteral("RVLStringEdit_Text"));
  RVLStringEdit_Text->setGeometry(56, 49, 168, 21);
  Label1 = NewShapeFormLabel(this, "Label1", "Status:", 8, 78, 40);
  // A placeholder until UpdateStatus replaces it with the status of the text being edited.
  Label_StatusDescription =
      NewShapeFormLabel(this, "Label_StatusDescription", "No File Specified", 56, 78, 168);
  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(7, 96, 224, 2);
  RVLParameterLabel_Extrude =
      NewShapeFormParameterLabel(this, "RVLParameterLabel_Extrude", "Extrude:", 36, 111, 53);
  RVLEdit_Extrude = NewShapeFormEdit(this, "RVLEdit_Extrude", 95, 108, 0, 10000000, "0.0#####");
  RVLParameterLabel_OffsetX =
      NewShapeFormParameterLabel(this, "RVLParameterLabel_OffsetX", "Offset X", 36, 138, 53);
  RVLEdit_OffsetX = NewShapeFormEdit(this, "RVLEdit_OffsetX", 95, 135, -10000000, 10000000,
                                     "0.0#####", QColor(Qt::red));
  RVLParameterLabel_OffsetY =
      NewShapeFormParameterLabel(this, "RVLParameterLabel_OffsetY", "Offset Y", 36, 165, 53);
  RVLEdit_OffsetY = NewShapeFormEdit(this, "RVLEdit_OffsetY", 95, 162, -10000000, 10000000,
                                     "0.0#####", QColor(RVLAxisYGreen));
  // The starting value is set before the handler is attached, so it cannot be taken for a user's
  // edit. All three fields share one handler, which identifies the field by Sender.
  for (TRVLEdit *Field : {RVLEdit_Extrude, RVLEdit_OffsetX, RVLEdit_OffsetY}) {
    Field->SetValue(0, 1);
    Field->OnChanged = [this](QObject *Sender) { RVLEdit_ExtrudeChanged(Sender); };
  }
  for (TRVLParameterLabel *Label :
       {RVLParameterLabel_Extrude, RVLParameterLabel_OffsetX, RVLParameterLabel_OffsetY})
    OnShapeFormLabelMouseUp(Label, [this](QObject *Sender, Qt::MouseButton Button, int X, int Y) {
      RVLParameterLabel_ExtrudeMouseUp(Sender, Button, X, Y);
    });
  RVLButtonEdit_Font->OnChanged = [this](QObject *Sender) { RVLButtonEdit_FontChanged(Sender); };
  RVLButtonEdit_Font->OnButtonClick = [this](QObject *Sender) {
    RVLButtonEdit_FontButtonClick(Sender);
  };
  RVLStringEdit_Text->OnChanged = [this](QObject *Sender) { RVLStringEdit_TextChanged(Sender); };
  // Each call links two neighbours, so together they make one chain from the font down to Offset
  // Y; a new field has to be linked in between its neighbours.
  setTabOrder(RVLButtonEdit_Font, RVLStringEdit_Text);
  setTabOrder(RVLStringEdit_Text, RVLEdit_Extrude);
  setTabOrder(RVLEdit_Extrude, RVLEdit_OffsetX);
  setTabOrder(RVLEdit_OffsetX, RVLEdit_OffsetY);
}

TRVLTextDialogForm::~TRVLTextDialogForm() = default;

const char *TRVLTextDialogForm::StatusText(std::uint8_t Status) {
  switch (Status) {
  case PText::msBlankText:
    return "No Text Given";
  case PText::msNoFont:
    return "No Font File Specified";
  case PText::msUnknownFontType:
    return "Unknow File type";
  case PText::msFontFileNotFound:
    return "font not instaled";
  case PText::msFontFaceNotFound:
    return "unresolved font face";
  // Covers msOk and also any status without a case above, so a new failure status needs its own
  // case or it will read as "ok".
  default:
    return "ok";
  }
}

// Refreshes only the three numbers, for example after a change of frame, and leaves font, string
// and status as they are, since those do not depend on the frame.
void TRVLTextDialogForm::ReloadParameters() {
  RVL_CHECK_TEXT(FText != nullptr, "FText != NULL");
  FUpdating = true;
  LoadTextParameters(GetFrameOnEdition());
  FUpdating = false;
}

void TRVLTextDialogForm::Edit(PPersistent *Target) {
  FText = static_cast<PText *>(Target);
  LoadText();
}

void TRVLTextDialogForm::Reload() {
  RVL_CHECK_TEXT(FText != nullptr, "FText!=NULL");
  LoadText();
}

void TRVLTextDialogForm::LoadTextParameters(int Frame) {
  ShowShapeFormParameter(RVLEdit_Extrude, RVLParameterLabel_Extrude, FText->Extrude(), Frame);
  ShowShapeFormParameter(RVLEdit_OffsetX, RVLParameterLabel_OffsetX, FText->Offset().X(), Frame);
  ShowShapeFormParameter(RVLEdit_OffsetY, RVLParameterLabel_OffsetY, FText->Offset().Y(), Frame);
}

void TRVLTextDialogForm::LoadText() {
  // Filling the font and string controls below must not count as editing. With the flag raised,
  // their handlers return before they push a command or write to the text.
  FUpdating = true;
  LoadTextParameters(GetFrameOnEdition());
  RVLButtonEdit_Font->SetCaption(QString::fromStdString(FText->Font()));
  RVLStringEdit_Text->SetValue(QString::fromStdString(FText->Text()));
  UpdateStatus();
  FUpdating = false;
}

void TRVLTextDialogForm::UpdateStatus() {
  if (FText == nullptr) {
    Label_StatusDescription->hide();
    return;
  }
  Label_StatusDescription->setText(QString::fromLatin1(StatusText(FText->ModelStatus())));
  // Needed because an earlier call without a text may have hidden the label.
  Label_StatusDescription->show();
}

// Accepts a field or its label, so callers that can handle only one of them must rule out the
// other themselves. Parameter and Kind are left untouched when it returns false, and FText must be
// set before the call.
bool TRVLTextDialogForm::ParameterOfControl(QObject *Control, PFloatParameter *&Parameter,
                                            std::uint8_t &Kind) {
  if (Control == RVLEdit_Extrude || Control == RVLParameterLabel_Extrude) {
    Parameter = &FText->Extrude();
    Kind = 0;
  } else if (Control == RVLEdit_OffsetX || Control == RVLParameterLabel_OffsetX) {
    Parameter = &FText->Offset().X();
    Kind = 1;
  } else if (Control == RVLEdit_OffsetY || Control == RVLParameterLabel_OffsetY) {
    Parameter = &FText->Offset().Y();
    Kind = 2;
  } else {
    return false;
  }
  return true;
}

void TRVLTextDialogForm::RVLEdit_ExtrudeChanged(QObject *Sender) {
  if (FText == nullptr)
    return;
  // Held by a unique_ptr until it is pushed, so it is freed if the method is left early.
  auto Command = std::make_unique<TRVLFloatParameterCommand>(FText);
  const int Frame = GetFrameOnEdition();
  PFloatParameter *P = nullptr;
  std::uint8_t Kind = 0;
  // ParameterOfControl also recognises labels, but Sender is cast to a number field below, so
  // labels are turned away here.
  if (!ParameterOfControl(Sender, P, Kind) || Sender == RVLParameterLabel_Extrude ||
      Sender == RVLParameterLabel_OffsetX || Sender == RVLParameterLabel_OffsetY) {
    Command.reset();
    FailCheck("false", __FILE__, __LINE__);
  }
  // Kind has to be in place before the command is recorded and pushed, because Restore finds its
  // parameter through it.
  Command->Kind = Kind;
  auto *Field = static_cast<TRVLEdit *>(Sender);
  const bool Created = RecordFloatParameterEdit(*P, *Command, Field->Value(), Frame);
  const TRVLFloatEditNotes Notes = NoteFloatParameterEdit(*P, Created);
  // Gives up ownership and leaves Command null. The code after this line therefore uses the local
  // Kind, P and Notes and not the command.
  PushCommand(Command.release());
  NotifyTextFloatEdit(static_cast<TRVLCustomObjectDialog *>(Dialog()), FText, Notes);
  TRVLParameterLabel *Label = Kind == 0   ? RVLParameterLabel_Extrude
                              : Kind == 1 ? RVLParameterLabel_OffsetX
                                          : RVLParameterLabel_OffsetY;
  ShowShapeFormParameter(Field, Label, *P, Frame);
  // A number edit leaves font and string alone, so the current status alone decides, with no need
  // for the one from before.
  if (TextDialogValid(*FText))
    FText->Interface().UnevaluateParentAndObservers();
}

void TRVLTextDialogForm::RVLParameterLabel_ExtrudeMouseUp(QObject *Sender, Qt::MouseButton Button,
                                                          int X, int Y) {
  if (Button != Qt::RightButton || FText == nullptr)
    return;
  PFloatParameter *P = nullptr;
  std::uint8_t Kind = 0;
  // The mirror image of the test in the change handler: here only the labels are let through, and
  // a number field fails the check.
  if (!ParameterOfControl(Sender, P, Kind) ||
      !(Sender == RVLParameterLabel_Extrude || Sender == RVLParameterLabel_OffsetX ||
        Sender == RVLParameterLabel_OffsetY))
    FailCheck("false && \"not here\"", __FILE__, __LINE__);
  RequestParameterPopupMenu(FText, *P, static_cast<QWidget *>(Sender)->mapToGlobal(QPoint(X, Y)));
}

void TRVLTextDialogForm::RVLButtonEdit_FontChanged(QObject *) {
  if (FText == nullptr || FUpdating)
    return;
  // Taken before SetFont, so that a text losing its glyphs through the new font is still redrawn
  // and vanishes from the views.
  const bool WasValid = TextDialogValid(*FText);
  auto *Command = new TRVLCommand(FText);
  Command->Kind = 0;
  // The old font is saved before SetFont replaces it; the other way round, undo would put back the
  // new one.
  Command->Value = FText->Font();
  PushCommand(Command);
  FText->SetFont(RVLButtonEdit_Font->Caption().toStdString());
  // Has to follow SetFont, as the label shows the status that results from the new font.
  UpdateStatus();
  const bool Redraw = WasValid || TextDialogValid(*FText);
  if (Redraw)
    FText->Interface().UnevaluateParentAndObservers();
  NotifyChange(FText, ChangeTypes(), Redraw);
}

// Works like the font handler with Kind 1: save the old string, push the command, set the new
// string, then refresh the status and redraw if there were or are glyphs.
void TRVLTextDialogForm::RVLStringEdit_TextChanged(QObject *) {
  if (FText == nullptr || FUpdating)
    return;
  const bool WasValid = TextDialogValid(*FText);
  auto *Command = new TRVLCommand(FText);
  Command->Kind = 1;
  Command->Value = FText->Text();
  PushCommand(Command);
  FText->SetText(RVLStringEdit_Text->Value().toStdString());
  UpdateStatus();
  const bool Redraw = WasValid || TextDialogValid(*FText);
  NotifyChange(FText, ChangeTypes(), Redraw);
  if (Redraw)
    FText->Interface().UnevaluateParentAndObservers();
}

void TRVLTextDialogForm::RVLButtonEdit_FontButtonClick(QObject *) {
  if (FText == nullptr || FUpdating)
    return;
  auto *Selector = new TRVLTrueTypeFontSelectorForm(QApplication::activeWindow());
  // Frees the selector on every way out, including an exception, although it also has a parent
  // window.
  std::unique_ptr<TRVLTrueTypeFontSelectorForm> Owned(Selector);
  const QString Preview = RVLStringEdit_Text->Value();
  // An empty string would leave nothing to preview, so the word "Text" takes its place; the edited
  // text itself is not changed.
  Selector->SetPreviewText(Preview.isEmpty() ? QStringLiteral("Text") : Preview);
  Selector->SelectFontFile(RVLButtonEdit_Font->Caption());
  const int Result = Selector->exec();
  // Copied out before the selector is destroyed by the reset on the next line.
  const std::string Chosen = Selector->FSelectedFileName.toStdString();
  Owned.reset();
  // The choice is compared with the lower-cased current name, so picking "arial.ttf" while
  // "Arial.ttf" is shown changes nothing and adds no undo step.
  if (Result != QDialog::Accepted || Chosen.empty() ||
      Chosen == TextDialogLower(RVLButtonEdit_Font->Caption().toStdString()))
    return;
  // The handler called next reads the new font from this caption, so the caption must be set
  // first.
  RVLButtonEdit_Font->SetCaption(QString::fromStdString(Chosen));
  RVLButtonEdit_FontChanged(RVLButtonEdit_Font);
}

} // namespace RVL
