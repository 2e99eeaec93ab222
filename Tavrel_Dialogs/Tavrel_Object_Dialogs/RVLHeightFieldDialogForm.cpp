/*
 * Edits a height field through its form and records each edit as an undo step. Edit stores the
 * target and UpdateControls copies its values into the controls; from then on a changed control
 * runs its handler, which saves the old value in a command, writes the new one to the height field
 * and notifies the dialog. FUpdating is held while the controls are filled, so that the file name,
 * division and check box handlers do not take the form's own writes for edits. The water level
 * takes a separate path with a float parameter command, because it can be animated. Restore later
 * swaps the saved value with the current one, which serves both undo and redo.
 */
#include "RVLHeightFieldDialogForm.h"

#include "RVLHeightFieldDialog.h"
#include "RVLShapeFormSupport.h"
#include "Tavrel3D_Controls/RVLButtonEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QResizeEvent>

namespace RVL {

namespace {

// The width that the form was laid out for; the file field and the bevel follow its changes.
const int HeightFieldFormWidth = 232;

} // namespace

TRVLHeightFieldDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(
    PHeightField *AHeightField)
    : TRVLShapeFloatParameterCommand<PHeightField>(AHeightField, "AHeightField != NULL") {}

PFloatParameter &TRVLHeightFieldDialogForm::TRVLFloatParameterCommand::Parameter() {
  // The water level is the single parameter here, so an index other than 0 is a programming error
  // and fails before anything is handed out.
  if (ParameterIndex != 0)
    FailCheck("false", __FILE__, __LINE__);
  return EditedShape()->WaterLevel();
}

// The caption is taken from the height field at construction, so AHeightField must not be null,
// even though Restore checks the stored pointer again.
TRVLHeightFieldDialogForm::TRVLCommand::TRVLCommand(PHeightField *AHeightField)
    : TRVLCustomObjectDialogForm::TRVLCommand(EditObjectCaption(*AHeightField)),
      HeightField(AHeightField) {}

TRVLHeightFieldDialogForm::TRVLCommand::~TRVLCommand() = default;

// Exchanges the saved value with the height field's current one. With 16 saved and 32 x divisions
// in the shape, the first call leaves 16 in the shape and 32 in the command, and the next call
// turns that round. Kind decides which of Flag, Divisions and FileName is in use; the other two
// are left alone.
void TRVLHeightFieldDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(HeightField != nullptr, "HeightField != NULL");
  PHeightField *H = HeightField;
  switch (Kind) {
  case 0:
    SwapSavedValue(
        Flag, [H] { return H->Hierarchy(); }, [H](bool Value) { H->SetHierarchy(Value); });
    break;
  case 1:
    SwapSavedValue(
        Flag, [H] { return H->Smooth(); }, [H](bool Value) { H->SetSmooth(Value); });
    break;
  case 2:
    SwapSavedValue(
        Divisions, [H] { return H->XDivisions(); }, [H](int Value) { H->SetXDivisions(Value); });
    break;
  case 3:
    SwapSavedValue(
        Divisions, [H] { return H->ZDivisions(); }, [H](int Value) { H->SetZDivisions(Value); });
    break;
  case 4:
    // The kernel reads the restored file again.
    SwapSavedValue(
        FileName, [H] { return H->FileName(); },
        [H](const std::string &Value) { H->SetFileName(Value); });
    break;
  default:
    FailCheck("false", __FILE__, __LINE__);
  }
  // Hierarchy and Smooth (kinds 0 and 1) ask for no redraw, just as their click handlers pass
  // false; kinds 2 to 4 do.
  const bool RedrawNeeded = Kind >= 2;
  // The divisions and the file change the mesh that a parent (CSG, blob) and the references
  // observing the height field use.
  if (RedrawNeeded)
    H->Interface().UnevaluateParentAndObservers();
  FinishShapeCommandRestore(Dialog, H, RedrawNeeded);
}

// Status 0 and every value above 5 give "ok". The texts are shown to the user exactly as they
// stand here.
const char *TRVLHeightFieldDialogForm::StatusText(std::uint8_t Status) {
  switch (Status) {
  case 1:
    return "File format not suported";
  case 2:
    return "No File Specified";
  case 3:
    return "File not found";
  case 4:
    return "Could nor Open File";
  case 5:
    return "Unknow file type";
  default:
    return "ok";
  }
}

// Pairs of a description and its patterns, separated by bars; the patterns within a pair are
// separated by semicolons.
const char *TRVLHeightFieldDialogForm::PictureFilter() {
  return "All (*.bmp;*.gif;*.jpeg;*.jpg;*.pgm;*.png;*.pot;*.ppm;*.tga;*.tif;*.tiff)|"
         "*.bmp;*.gif;*.jpeg;*.jpg;*.pgm;*.png;*.ppm;*.tga;*.tif;*.tiff;|"
         "Windows bitmaps (*.bmp)|*.bmp;|"
         "CompuServe images (*.gif)|*.gif;|"
         "JPEG images (*.jpeg;*.jpg)|*.jpeg;*.jpg;|"
         "Portable gray map images (*.pgm)|*.pgm;|"
         "Portable network graphic images (*.png)|*.png;|"
         "Pot files (*.pot)|*.pot;|"
         "Portable pixel map images (*.ppm)|*.ppm;|"
         "Truevision images (*.tga)|*.tga;|"
         "PC TIF images (*.tif)|*.tif;|"
         "Macintosh TIFF images (*.tiff)|*.tiff;";
}

// Builds the controls at fixed positions and then connects their events. No height field is known
// yet: FUpdating starts out true and FHeightField null, so an event fired before the first Edit
// changes nothing.
TRVLHeightFieldDialogForm::TRVLHeightFieldDialogForm(TRVLHeightFieldDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog) {
  resize(HeightFieldFormWidth, 230);
  Label3 = NewShapeFormLabel(this, "Label3", "File Name:", 8, 18, 50);
  RVLButtonEdit_FileName = new TRVLButtonEdit(this);
  RVLButtonEdit_FileName->setObjectName(QStringLiteral("RVLButtonEdit_FileName"));
  RVLButtonEdit_FileName->setGeometry(8, 35, 213, 21);
  Label1 = NewShapeFormLabel(this, "Label1", "Status:", 9, 62, 33);
  Label_StatusDescription =
      NewShapeFormLabel(this, "Label_StatusDescription", "No File Specified", 48, 62, 80);
  // Stays hidden until ShowModelStatus has a height field whose status it can show.
  Label_StatusDescription->hide();
  Label2 = NewShapeFormLabel(this, "Label2", "Divisions:", 9, 92, 45);
  RVLSpinEdit_XDivisions =
      NewShapeFormSpinEdit(this, "RVLSpinEdit_XDivisions", 60, 86, 1, 256, 0, 0);
  Label4 = NewShapeFormLabel(this, "Label4", "x", 134, 92, 5);
  RVLSpinEdit_ZDivisions =
      NewShapeFormSpinEdit(this, "RVLSpinEdit_ZDivisions", 145, 86, 1, 256, 0, 0);
  // Both division fields get the same size, which leaves room for the "x" label between them.
  for (TRVLSpinEdit *Divisions : {RVLSpinEdit_XDivisions, RVLSpinEdit_ZDivisions}) {
    Divisions->SetEditWidth(50);
    Divisions->resize(68, 25);
  }
  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(7, 117, 224, 6);
  RVLParameterLabel_WaterLevel =
      NewShapeFormParameterLabel(this, "RVLParameterLabel_WaterLevel", "Water Level:", 4, 136, 78);
  RVLSpinEdit_WaterLevel =
      NewShapeFormSpinEdit(this, "RVLSpinEdit_WaterLevel", 88, 130, 0, 1, 3, 3);
  CheckBox_Hierarchy = NewShapeFormCheckBox(this, "CheckBox_Hierarchy", "Hierarchy", 9, 159, 69);
  CheckBox_Smooth = NewShapeFormCheckBox(this, "CheckBox_Smooth", "Smooth", 9, 187, 69);

  RVLSpinEdit_WaterLevel->OnChanged = [this](QObject *Sender) {
    RVLSpinEdit_WaterLevelChanged(Sender);
  };
  OnShapeFormLabelMouseUp(RVLParameterLabel_WaterLevel,
                          [this](QObject *Sender, Qt::MouseButton Button, int X, int Y) {
                            RVLParameterLabel_WaterLevelMouseUp(Sender, Button, X, Y);
                          });
  RVLButtonEdit_FileName->OnButtonClick = [this](QObject *Sender) {
    RVLButtonEdit_FileNameButtonClick(Sender);
  };
  RVLButtonEdit_FileName->OnChanged = [this](QObject *Sender) {
    RVLButtonEdit_FileNameChanged(Sender);
  };
  // The check boxes use clicked rather than toggled: Qt emits clicked for a user's action but not
  // for setChecked, so filling the form does not run these handlers.
  connect(CheckBox_Hierarchy, &QCheckBox::clicked, this,
          [this] { CheckBox_HierarchyClick(CheckBox_Hierarchy); });
  connect(CheckBox_Smooth, &QCheckBox::clicked, this,
          [this] { CheckBox_SmoothClick(CheckBox_Smooth); });
  RVLSpinEdit_XDivisions->OnChanged = [this](QObject *Sender) {
    RVLSpinEdit_XDivisionsChanged(Sender);
  };
  RVLSpinEdit_ZDivisions->OnChanged = [this](QObject *Sender) {
    RVLSpinEdit_ZDivisionsChanged(Sender);
  };
}

TRVLHeightFieldDialogForm::~TRVLHeightFieldDialogForm() = default;

// The file field and the bevel take up the whole change in width, while the other controls keep
// their size. At a width of 300 the form has grown by 68, so the field becomes 281 wide and the
// bevel 292. The sizes are computed from the layout widths and not from the current ones, so
// repeated resizing adds up no error.
void TRVLHeightFieldDialogForm::resizeEvent(QResizeEvent *Event) {
  TRVLCustomObjectDialogForm::resizeEvent(Event);
  const int Grown = width() - HeightFieldFormWidth;
  RVLButtonEdit_FileName->resize(213 + Grown, RVLButtonEdit_FileName->height());
  Bevel1->resize(224 + Grown, Bevel1->height());
}

void TRVLHeightFieldDialogForm::Edit(PPersistent *Target) {
  // The dialog hands this form height fields only.
  FHeightField = static_cast<PHeightField *>(Target);
  UpdateControls();
}

// Needs an earlier Edit with a height field; UpdateControls reads the target without a check of
// its own.
void TRVLHeightFieldDialogForm::Reload() {
  RVL_CHECK_TEXT(FHeightField != nullptr, "FHeightField!=NULL");
  UpdateControls();
}

// Refreshes just the water level, the one value here that depends on the frame, and leaves the
// file name and the divisions as they are in their fields.
void TRVLHeightFieldDialogForm::ReloadParameters() {
  RVL_CHECK_TEXT(FHeightField != nullptr, "FHeightField!=NULL");
  FUpdating = true;
  ShowWaterLevel();
  FUpdating = false;
}

// Shows the value at the frame on edition, so an animated level reads differently from frame to
// frame.
void TRVLHeightFieldDialogForm::ShowWaterLevel() {
  ShowShapeFormParameter(RVLSpinEdit_WaterLevel, RVLParameterLabel_WaterLevel,
                         FHeightField->WaterLevel(), GetFrameOnEdition());
}

// Copies the whole state of the height field into the controls. FUpdating must be set before the
// first write and cleared after the last; otherwise a field's change event could push an undo step
// for a value that nobody edited.
void TRVLHeightFieldDialogForm::UpdateControls() {
  FUpdating = true;
  ShowWaterLevel();
  RVLButtonEdit_FileName->SetCaption(QString::fromStdString(FHeightField->FileName()));
  RVLSpinEdit_XDivisions->SetValue(FHeightField->XDivisions());
  RVLSpinEdit_ZDivisions->SetValue(FHeightField->ZDivisions());
  CheckBox_Smooth->setChecked(FHeightField->Smooth());
  CheckBox_Hierarchy->setChecked(FHeightField->Hierarchy());
  ShowModelStatus();
  FUpdating = false;
}

void TRVLHeightFieldDialogForm::ShowModelStatus() {
  if (FHeightField == nullptr) {
    Label_StatusDescription->hide();
    return;
  }
  Label_StatusDescription->setText(QString::fromLatin1(StatusText(FHeightField->ModelStatus())));
  Label_StatusDescription->show();
}

// Changes the level through EditFloatParameter, which gets the prepared command together with the
// typed value. The field is then filled again from the parameter, so that it shows what is really
// stored.
void TRVLHeightFieldDialogForm::RVLSpinEdit_WaterLevelChanged(QObject *Sender) {
  if (FHeightField == nullptr)
    return;
  auto *Command = new TRVLFloatParameterCommand(FHeightField);
  if (Sender != RVLSpinEdit_WaterLevel) {
    // The command has not been handed to anyone yet, so it is freed here, ahead of the check that
    // reports the wrong sender.
    delete Command;
    RVL_CHECK_TEXT(false, "false");
    return;
  }
  Command->ParameterIndex = 0;
  EditFloatParameter(*this, FHeightField, FHeightField->WaterLevel(), Command,
                     RVLSpinEdit_WaterLevel->GetValue());
  ShowWaterLevel();
  // A parent or an observer may have been evaluated with the former water level, so their results
  // are dropped.
  FHeightField->Interface().UnevaluateParentAndObservers();
}

void TRVLHeightFieldDialogForm::RVLParameterLabel_WaterLevelMouseUp(QObject *Sender,
                                                                    Qt::MouseButton Button, int X,
                                                                    int Y) {
  if (Button != Qt::RightButton)
    return;
  if (Sender != RVLParameterLabel_WaterLevel)
    FailCheck("false && \"not here\"", __FILE__, __LINE__);
  // X and Y are relative to the label, while the menu needs a position on the screen.
  RequestParameterPopupMenu(FHeightField, FHeightField->WaterLevel(),
                            RVLParameterLabel_WaterLevel->mapToGlobal(QPoint(X, Y)));
}

// Lets the user pick a picture in the dialog's shared file dialog. Without such a dialog the
// button does nothing, and cancelling or picking the file already named changes nothing.
void TRVLHeightFieldDialogForm::RVLButtonEdit_FileNameButtonClick(QObject *) {
  QFileDialog *Picture = Dialog()->OpenPictureDialog;
  if (Picture == nullptr)
    return;
  // The dialog is shared: its options and filter are put back however the run ends.
  const QFileDialog::Options Options = Picture->options();
  const QStringList Filter = Picture->nameFilters();
  TRVLFileDialogRequest Request;
  Request.Kind = TRVLFileDialogRequest::TKind::Open;
  Request.Filter = PictureFilter();
  Request.FileName = RVLButtonEdit_FileName->Caption().toStdString();
  Request.PathMustExist = true;
  Request.FileMustExist = true;
  Request.Dialog = Picture;
  // The run starts from default options, whatever an earlier user of the shared dialog had set.
  Picture->setOptions(QFileDialog::Options());
  bool Confirmed = false;
  try {
    Confirmed = ExecuteFileDialog(Request);
  } catch (...) {
    Picture->setNameFilters(Filter);
    Picture->setOptions(Options);
    throw;
  }
  Picture->setNameFilters(Filter);
  Picture->setOptions(Options);
  const QString Chosen = QString::fromStdString(Request.FileName);
  if (Confirmed && Chosen != RVLButtonEdit_FileName->Caption()) {
    // The caption is set first because the change handler reads the new name from the field.
    // Calling OnChanged sends a picked file down the same path as a typed one, with one undo step
    // and a new status.
    RVLButtonEdit_FileName->SetCaption(Chosen);
    if (RVLButtonEdit_FileName->OnChanged)
      RVLButtonEdit_FileName->OnChanged(RVLButtonEdit_FileName);
  }
}

void TRVLHeightFieldDialogForm::RVLButtonEdit_FileNameChanged(QObject *) {
  if (FHeightField == nullptr || FUpdating)
    return;
  // The status has to be read before SetFileName, since the new file may change it and the redraw
  // decision needs both values.
  const std::uint8_t Old = FHeightField->ModelStatus();
  auto *Command = new TRVLCommand(FHeightField);
  Command->Kind = 4;
  // The old name goes into the command before the height field gets the new one; in the opposite
  // order undo would have nothing to return to.
  Command->FileName = FHeightField->FileName();
  PushCommand(Command);
  FHeightField->SetFileName(RVLButtonEdit_FileName->Caption().toStdString());
  ShowModelStatus();
  FHeightField->Interface().UnevaluateParentAndObservers();
  // A redraw is requested if the file was usable before or is usable now. Going from status 0 to 3
  // redraws, and so does 3 to 0, but 3 to 2 does not.
  const bool RedrawNeeded = Old == 0 || FHeightField->ModelStatus() == 0;
  NotifyChange(FHeightField, ChangeTypes(), RedrawNeeded);
}

void TRVLHeightFieldDialogForm::CheckBox_HierarchyClick(QObject *) {
  if (FHeightField == nullptr || FUpdating)
    return;
  auto *Command = new TRVLCommand(FHeightField);
  Command->Kind = 0;
  Command->Flag = FHeightField->Hierarchy();
  PushCommand(Command);
  FHeightField->SetHierarchy(CheckBox_Hierarchy->isChecked());
  // False: this option is changed without asking for a redraw, as in Restore for kind 0.
  NotifyChange(FHeightField, ChangeTypes(), false);
}

void TRVLHeightFieldDialogForm::CheckBox_SmoothClick(QObject *) {
  if (FHeightField == nullptr || FUpdating)
    return;
  auto *Command = new TRVLCommand(FHeightField);
  Command->Kind = 1;
  Command->Flag = FHeightField->Smooth();
  PushCommand(Command);
  FHeightField->SetSmooth(CheckBox_Smooth->isChecked());
  NotifyChange(FHeightField, ChangeTypes(), false);
}

// Shared by both division fields. Kind is 2 for x and 3 for z, the same numbers that Restore
// switches on, so the command puts back the count that was changed here. Field must be the spin
// edit belonging to that kind.
void TRVLHeightFieldDialogForm::EditDivisions(std::uint8_t Kind, TRVLSpinEdit *Field) {
  if (FHeightField == nullptr || FUpdating)
    return;
  auto *Command = new TRVLCommand(FHeightField);
  Command->Kind = Kind;
  Command->Divisions = Kind == 2 ? FHeightField->XDivisions() : FHeightField->ZDivisions();
  PushCommand(Command);
  // The field's value is cut to a whole number, as the divisions are integers.
  const int Count = static_cast<int>(Field->GetValue());
  if (Kind == 2)
    FHeightField->SetXDivisions(Count);
  else
    FHeightField->SetZDivisions(Count);
  FHeightField->Interface().UnevaluateParentAndObservers();
  // A new mesh density is worth a redraw only while the model status is 0.
  NotifyChange(FHeightField, ChangeTypes(), FHeightField->ModelStatus() == 0);
}

void TRVLHeightFieldDialogForm::RVLSpinEdit_XDivisionsChanged(QObject *) {
  EditDivisions(2, RVLSpinEdit_XDivisions);
}

void TRVLHeightFieldDialogForm::RVLSpinEdit_ZDivisionsChanged(QObject *) {
  EditDivisions(3, RVLSpinEdit_ZDivisions);
}

} // namespace RVL
