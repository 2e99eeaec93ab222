/*
 * Shows the twelve components of a texture axis transform as rows of label and edit field, and
 * turns each typed value into an undo command. A row number from 0 to 11 ties everything together:
 * it gives the triple and axis of the parameter as well as the index of its field and label. All
 * fields share one change handler and all labels one mouse handler, which find their row from the
 * sender. LoadTransform fills the rows from the model at the frame on edition, so Edit must have
 * set a model before the form is reloaded.
 */
#include "RVLTextureAxisTransformDialogForm.h"

#include "RVLFloatParameterEdit.h"
#include "RVLFloatParameterSteps.h"
#include "Tavrel3D_Controls/RVLAxisColors.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSolidTransform.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QMouseEvent>

#include <algorithm>

namespace RVL {

namespace {

const int TextureFormFirstRow = 19;
const int TextureFormRowStep = 23;
const int TextureFormEditLeft = 118;
const int TextureFormMargin = 4;

// Row 0 .. 11: RotateAxis, Scaling, Rotation, Translation, X, Y, Z each.
PFloatParameter *TextureFormComponent(PSolidTransform &T, int Row) {
  // The order of this array has to match Names and Captions in the constructor, or a label would
  // stand beside another triple's value. Row 7, for example, gives 7 / 3 = 2 and 7 % 3 = 1, the Y
  // of Rotation.
  PTransform::PCustomParameters *Triples[4] = {&T.RotateAxis(), &T.Scaling(), &T.Rotation(),
                                               &T.Translation()};
  PTransform::PCustomParameters &Triple = *Triples[Row / 3];
  switch (Row % 3) {
  case 0:
    return Triple.X();
  case 1:
    return Triple.Y();
  default:
    return Triple.Z();
  }
}

// Without a dialog the axis counts as shown, so the change is still reported with a redraw.
bool TextureAxisShown(TRVLCustomDialog *Dialog) {
  return Dialog == nullptr || Dialog->GetTextureAxisVisibility();
}

} // namespace

// The object is needed at once for the description, while Parameter is filled in later and must be
// set before Restore runs.
TRVLTextureAxisTransformDialogForm::TRVLCommand::TRVLCommand(PObject *AObject) : Object(AObject) {
  RVL_CHECK_TEXT(AObject != nullptr, "AObject != NULL");
  SetDescription("Edit Object " + AObject->Interface().Caption());
}

TRVLTextureAxisTransformDialogForm::TRVLCommand::~TRVLCommand() = default;

// Restores the parameter first and notifies afterwards, so that listeners read the restored value.
// Without a dialog only the value is put back.
void TRVLTextureAxisTransformDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(Parameter != nullptr, "Parameter != NULL");
  DoRestore(*Parameter);
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(Object, ChangeTypes(), TextureAxisShown(Dialog));
  // Key is set if the edit concerned an added key, in which case the number of keys on the track
  // changes and not just a value.
  if (Key != nullptr)
    Dialog->NotifyKeyCountChange(Object, Parameter->Track());
  else if (IsAnimatedParameter(*Parameter))
    Dialog->NotifyKeyChange(Object, Parameter->Track());
  // The form may be showing another object by now; reloading is useful only if it is still this
  // one.
  if (Dialog->EditionTarget() == Object)
    Dialog->Reload();
}

TRVLTextureAxisTransformDialogForm::TRVLTextureAxisTransformDialogForm(
    TRVLCustomObjectDialog *Dialog)
    : TRVLCustomObjectDialogForm(Dialog) {
  setObjectName(QStringLiteral("RVLTextureAxisTransformDialogForm"));
  resize(232, 300);
  static const char *const Names[4] = {"RotateScaleAxis", "Scale", "Rotate", "Translate"};
  static const char *const Captions[4] = {"Scale Axis Rot.", "Scale.", "Rotate.", "Translate."};
  const QColor Colors[3] = {Qt::red, RVLAxisYGreen, Qt::blue};
  for (int Row = 0; Row < 12; ++Row) {
    const char Letter = "xyz"[Row % 3];
    const QString Suffix = QString(QChar::fromLatin1(Letter)).toUpper();
    // Rows are 23 apart from 19 down: row 0 starts at 19 and row 11 at 19 + 11 * 23 = 272, so its
    // field of height 20 ends at 292, within the form's height of 300.
    const int Top = TextureFormFirstRow + Row * TextureFormRowStep;
    auto *Label = new TRVLParameterLabel(this);
    Label->setObjectName(QStringLiteral("ParameterLabel_") + QLatin1String(Names[Row / 3]) +
                         Suffix);
    Label->setText(QLatin1String(Captions[Row / 3]) + QChar::fromLatin1(Letter) +
                   QStringLiteral(":"));
    Label->setGeometry(TextureFormMargin, Top + 2, TextureFormEditLeft - TextureFormMargin - 2, 16);
    // Mouse releases on a label reach the form through eventFilter, which looks up the row by the
    // label's address.
    Label->installEventFilter(this);
    auto *Edit = new TRVLEdit(this);
    Edit->setObjectName(QStringLiteral("RVLEdit_") + QLatin1String(Names[Row / 3]) + Suffix);
    Edit->SetValue(1, 10000000);
    Edit->SetValue(2, -10000000);
    Edit->SetLimited(true);
    Edit->SetFormatStr("0.0#####");
    QPalette Palette = Edit->palette();
    Palette.setColor(QPalette::Text, Colors[Row % 3]);
    Edit->setPalette(Palette);
    Edit->setProperty("TabOrder", Row);
    Edit->setGeometry(TextureFormEditLeft, Top, width() - TextureFormEditLeft - TextureFormMargin,
                      20);
    // The same handler serves all twelve fields in spite of its name; it tells them apart by
    // Sender.
    Edit->OnChanged = [this](QObject *Sender) { RVLEdit_ScaleXChanged(Sender); };
    if (Row > 0)
      setTabOrder(FEdits[Row - 1], Edit);
    FEdits[Row] = Edit;
    FLabels[Row] = Label;
  }
  // The named members point to the same widgets as FLabels and FEdits. Both tables must follow the
  // row order, or a named member would refer to another component's control.
  TRVLParameterLabel **Labels[12] = {
      &ParameterLabel_RotateScaleAxisX, &ParameterLabel_RotateScaleAxisY,
      &ParameterLabel_RotateScaleAxisZ, &ParameterLabel_ScaleX,
      &ParameterLabel_ScaleY,           &ParameterLabel_ScaleZ,
      &ParameterLabel_RotateX,          &ParameterLabel_RotateY,
      &ParameterLabel_RotateZ,          &ParameterLabel_TranslateX,
      &ParameterLabel_TranslateY,       &ParameterLabel_TranslateZ};
  TRVLEdit **Edits[12] = {
      &RVLEdit_RotateScaleAxisX, &RVLEdit_RotateScaleAxisY, &RVLEdit_RotateScaleAxisZ,
      &RVLEdit_ScaleX,           &RVLEdit_ScaleY,           &RVLEdit_ScaleZ,
      &RVLEdit_RotateX,          &RVLEdit_RotateY,          &RVLEdit_RotateZ,
      &RVLEdit_TranslateX,       &RVLEdit_TranslateY,       &RVLEdit_TranslateZ};
  for (int Row = 0; Row < 12; ++Row) {
    *Labels[Row] = FLabels[Row];
    *Edits[Row] = FEdits[Row];
  }
}

TRVLTextureAxisTransformDialogForm::~TRVLTextureAxisTransformDialogForm() = default;

int TRVLTextureAxisTransformDialogForm::TextureAxisRow(QObject *Sender) const {
  for (int Row = 0; Row < 12; ++Row)
    if (Sender == FEdits[Row] || Sender == FLabels[Row])
      return Row;
  return -1;
}

// A missing model and a model without a texture axis transform fail the same check; Text is the
// message the caller wants for it.
PSolidTransform &TRVLTextureAxisTransformDialogForm::TextureAxis(const char *Text) const {
  PSolidTransform *T = FModel == nullptr ? nullptr : FModel->Interface().TextureAxisTransform();
  RVL_CHECK_TEXT(T != nullptr, Text);
  return *T;
}

void TRVLTextureAxisTransformDialogForm::resizeEvent(QResizeEvent *Event) {
  TRVLCustomObjectDialogForm::resizeEvent(Event);
  // Only the width follows the form: each field runs to the right margin but never gets narrower
  // than 20 pixels.
  for (TRVLEdit *Edit : FEdits)
    Edit->resize(std::max(20, width() - Edit->x() - TextureFormMargin), Edit->height());
}

// Consumes releases of any button on a row's control, although the handler acts only on the right
// one. Everything else goes to the base class.
bool TRVLTextureAxisTransformDialogForm::eventFilter(QObject *Watched, QEvent *Event) {
  if (Event->type() == QEvent::MouseButtonRelease && TextureAxisRow(Watched) >= 0) {
    auto *Mouse = static_cast<QMouseEvent *>(Event);
    const QPoint At = Mouse->position().toPoint();
    ParameterLabel_ScaleXMouseUp(Watched, Mouse->button(), Mouse->modifiers(), At.x(), At.y());
    return true;
  }
  return TRVLCustomObjectDialogForm::eventFilter(Watched, Event);
}

void TRVLTextureAxisTransformDialogForm::ReloadParameters() { Reload(); }

// An object of another type leaves FModel null, which then fails the check in LoadTransform.
void TRVLTextureAxisTransformDialogForm::Edit(PPersistent *Object) {
  FModel = dynamic_cast<PObject *>(Object);
  LoadTransform();
}

void TRVLTextureAxisTransformDialogForm::Reload() {
  RVL_CHECK_TEXT(FModel != nullptr, "FModel!=NULL");
  LoadTransform();
}

void TRVLTextureAxisTransformDialogForm::LoadTransform() {
  RVL_CHECK_TEXT(FModel != nullptr, "FModel != NULL");
  const int Frame = GetFrameOnEdition();
  PSolidTransform &T = TextureAxis("Transform!=NULL");
  for (int Row = 0; Row < 12; ++Row) {
    PFloatParameter &P = *TextureFormComponent(T, Row);
    FEdits[Row]->SetValue(P.Value(Frame));
    FLabels[Row]->SetCheckLabelState(GetParameterState(P, Frame));
  }
}

// Records and applies the value, hands over the command, then notifies. P has to be the command's
// Parameter, since undo works on that member.
void TRVLTextureAxisTransformDialogForm::SetTransformComponent(PFloatParameter *P,
                                                               TRVLCommand *Command, double Value) {
  const bool Created = RecordFloatParameterEdit(*P, *Command, Value, GetFrameOnEdition());
  PushCommand(Command);
  NotifyChange(FModel, ChangeTypes(), TextureAxisShown(Dialog()));
  // A value typed at a frame without a key on an animated parameter adds one, so the key count is
  // reported; otherwise an animated parameter reports a changed key.
  if (Created)
    NotifyKeyCountChange(FModel, P->Track());
  else if (IsAnimatedParameter(*P))
    NotifyKeyChange(FModel, P->Track());
}

void TRVLTextureAxisTransformDialogForm::RVLEdit_ScaleXChanged(QObject *Sender) {
  if (FModel == nullptr)
    return;
  const int Frame = GetFrameOnEdition();
  PSolidTransform &T = TextureAxis("Transform != NULL");
  auto *Command = new TRVLCommand(FModel);
  const int Row = TextureAxisRow(Sender);
  // The command has not been handed over yet, so it must be deleted here before the check fails.
  if (Row < 0) {
    delete Command;
    RVL_CHECK_TEXT(false, "false");
    return;
  }
  PFloatParameter *P = TextureFormComponent(T, Row);
  Command->Parameter = P;
  SetTransformComponent(P, Command, FEdits[Row]->Value());
  // Reads the value back from the parameter, so the field shows what was stored; the label is
  // refreshed because the edit may have added a key.
  FEdits[Row]->SetValue(P->Value(Frame));
  FLabels[Row]->SetCheckLabelState(GetParameterState(*P, Frame));
}

void TRVLTextureAxisTransformDialogForm::ParameterLabel_ScaleXMouseUp(QObject *Sender,
                                                                      Qt::MouseButton Button,
                                                                      Qt::KeyboardModifiers, int X,
                                                                      int Y) {
  if (Button != Qt::RightButton)
    return;
  auto *Label = qobject_cast<QWidget *>(Sender);
  // The popup needs screen coordinates, while X and Y are relative to the label.
  const QPoint Screen = Label == nullptr ? QPoint(X, Y) : Label->mapToGlobal(QPoint(X, Y));
  PSolidTransform &T = TextureAxis("Transform!=NULL");
  const int Row = TextureAxisRow(Sender);
  RVL_CHECK_TEXT(Row >= 0, "false && \"not here\"");
  RequestParameterPopupMenu(FModel, *TextureFormComponent(T, Row), Screen);
}

} // namespace RVL
