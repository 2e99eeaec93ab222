/*
 * Lays out the controls for an image file body and turns a user's change in one of them into a
 * recorded command. A handler passes its field code to FieldEdit, which asks the derived form's
 * SaveField for a command holding the old value and its WriteField to copy the control into the
 * body. The Show methods carry values from body to controls and the Shown methods carry them back,
 * so the class template members in the header can stay free of control types. The two directions
 * are kept apart by Loading, which must be set while the Show methods run.
 */
#include "RVLCustomImageFileBodyDialogForm.h"

#include "Tavrel3D_Controls/RVLButtonEdit.h"
#include "Tavrel3D_Controls/RVLEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include <iterator>

namespace RVL {
namespace {

// The label is 16 high in a row 22 high, so 3 is added to centre it: for Top 24 it covers 27 to 43
// within 24 to 46. The parent owns and deletes it.
QLabel *ImageFileLabel(QWidget *Parent, const char *Name, const char *Caption, int Top) {
  auto *Label = new QLabel(QString::fromLatin1(Caption), Parent);
  Label->setObjectName(QString::fromLatin1(Name));
  Label->setGeometry(8, Top + 3, 90, 16);
  return Label;
}

// The position in Items becomes the combo index, which is later cast to and from the body's
// enumeration, so the order of the items carries meaning. Adding the first item moves the index
// from -1 to 0 and emits a change signal, so handlers are connected after this returns.
QComboBox *ImageFileCombo(QWidget *Parent, const char *Name,
                          std::initializer_list<const char *> Items, int Top) {
  auto *Combo = new QComboBox(Parent);
  Combo->setObjectName(QString::fromLatin1(Name));
  for (const char *Item : Items)
    Combo->addItem(QString::fromLatin1(Item));
  Combo->setGeometry(104, Top, 150, 22);
  return Combo;
}

QCheckBox *ImageFileCheck(QWidget *Parent, const char *Name, const char *Caption, int Left,
                          int Top) {
  auto *Box = new QCheckBox(QString::fromLatin1(Caption), Parent);
  Box->setObjectName(QString::fromLatin1(Name));
  Box->setGeometry(Left, Top, 120, 22);
  return Box;
}

} // namespace

TRVLCustomImageFileBodyDialogForm::TRVLCustomImageFileBodyDialogForm(
    TRVLCustomOpticalDialog *Dialog, bool Bump)
    : TRVLCustomOpticalDialogForm(Dialog) {
  // The last row starts at 154 on the bump form and at 76 on the other; with a height of 22 they
  // end at 176 and 98, inside 184 and 110.
  resize(392, Bump ? 184 : 110);
  int Top = 24;
  Label1 = ImageFileLabel(this, "Label1", "Image File:", Top);
  RVLButtonEdit_ImageFile = new TRVLButtonEdit(this);
  RVLButtonEdit_ImageFile->setObjectName(QStringLiteral("RVLButtonEdit_ImageFile"));
  RVLButtonEdit_ImageFile->setGeometry(104, Top, 280, 22);
  RVLButtonEdit_ImageFile->Button()->setText(QStringLiteral("..."));
  Top += 26;
  Label2 = ImageFileLabel(this, "Label2", "Interpolation:", Top);
  ComboBox_Interpolation =
      ImageFileCombo(this, "ComboBox_Interpolation", {"none", "Bilinear", "Normalized"}, Top);
  Top += 26;
  Label3 = ImageFileLabel(this, "Label3", "Mapping:", Top);
  ComboBox_Mapping =
      ImageFileCombo(this, "ComboBox_Mapping",
                     {"Planar", "Spherical", "Cylindrical", "Toroidal", "Parametric"}, Top);
  if (Bump) {
    Top += 26;
    Label4 = ImageFileLabel(this, "Label4", "Bump Depth:", Top);
    RVLEdit_BumpDepth = new TRVLEdit(this);
    RVLEdit_BumpDepth->setObjectName(QStringLiteral("RVLEdit_BumpDepth"));
    RVLEdit_BumpDepth->SetFormatStr("0.0##");
    // A minimum above the present maximum is refused, so the maximum goes first.
    RVLEdit_BumpDepth->SetValue(1, 1000000);
    RVLEdit_BumpDepth->SetValue(2, -100000);
    // With one argument SetValue sets the number itself, not a limit.
    RVLEdit_BumpDepth->SetValue(0.001);
    RVLEdit_BumpDepth->setGeometry(104, Top, 80, 22);
    Top += 26;
    CheckBox_UseIndex = ImageFileCheck(this, "CheckBox_UseIndex", "Use index", 104, Top);
    Top += 26;
    CheckBox_Once = ImageFileCheck(this, "CheckBox_Once", "Once", 104, Top);
    QWidget *Order[] = {RVLButtonEdit_ImageFile, ComboBox_Interpolation, ComboBox_Mapping,
                        RVLEdit_BumpDepth,       CheckBox_UseIndex,      CheckBox_Once};
    // setTabOrder links one pair at a time, so the chain is built front to back, starting with the
    // file name followed by the interpolation.
    for (std::size_t I = 1; I < std::size(Order); ++I)
      QWidget::setTabOrder(Order[I - 1], Order[I]);
  } else {
    // Shares the mapping row: the combo ends at 104 + 150 = 254, and the box starts at 268.
    CheckBox_Once = ImageFileCheck(this, "CheckBox_Once", "Once", 268, Top);
    QWidget *Order[] = {RVLButtonEdit_ImageFile, ComboBox_Interpolation, ComboBox_Mapping,
                        CheckBox_Once};
    for (std::size_t I = 1; I < std::size(Order); ++I)
      QWidget::setTabOrder(Order[I - 1], Order[I]);
  }

  // Handlers are bound last, once the controls have their starting values. They reach the pure
  // virtual BodyOptical, which must not be called while this base constructor runs.
  RVLButtonEdit_ImageFile->OnChanged = [this](QObject *S) { RVLButtonEdit_ImageFileChanged(S); };
  RVLButtonEdit_ImageFile->OnButtonClick = [this](QObject *S) {
    RVLButtonEdit_ImageFileButtonClick(S);
  };
  connect(ComboBox_Interpolation, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          [this] { ComboBox_InterpolationChange(ComboBox_Interpolation); });
  connect(ComboBox_Mapping, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          [this] { ComboBox_MappingChange(ComboBox_Mapping); });
  // toggled, like currentIndexChanged, also fires when code changes the control, so loading a body
  // reaches these handlers too and relies on the Loading test in FieldEdit.
  connect(CheckBox_Once, &QCheckBox::toggled, this, [this] { CheckBox_OnceClick(CheckBox_Once); });
  if (Bump) {
    RVLEdit_BumpDepth->OnChanged = [this](QObject *S) { RVLEdit_BumpDepthChanged(S); };
    connect(CheckBox_UseIndex, &QCheckBox::toggled, this,
            [this] { CheckBox_UseIndexClick(CheckBox_UseIndex); });
  }
}

TRVLCustomImageFileBodyDialogForm::~TRVLCustomImageFileBodyDialogForm() = default;

void TRVLCustomImageFileBodyDialogForm::FieldEdit(std::uint8_t Code, bool PushFirst) {
  POptical *Body = BodyOptical();
  if (Body == nullptr || Loading)
    return;
  // The command must take the old value before WriteField runs, since undo swaps it back; saved
  // later, it would hold the new value. The unique_ptr frees the command if WriteField throws
  // before the push.
  std::unique_ptr<TRVLCustomOpticalDialogForm::TRVLCommand> Command(SaveField(Code));
  if (!PushFirst)
    WriteField(Code);
  // release gives up ownership here, so the command must not be used afterwards.
  PushCommand(Command.release());
  NotifyChange(Body, ChangeTypes(), true);
  if (PushFirst)
    WriteField(Code);
}

void TRVLCustomImageFileBodyDialogForm::CheckBox_OnceClick(QObject *) { FieldEdit(0, true); }

void TRVLCustomImageFileBodyDialogForm::ComboBox_InterpolationChange(QObject *) {
  FieldEdit(1, true);
}

void TRVLCustomImageFileBodyDialogForm::RVLButtonEdit_ImageFileChanged(QObject *) {
  FieldEdit(2, false);
}

void TRVLCustomImageFileBodyDialogForm::ComboBox_MappingChange(QObject *) { FieldEdit(3, false); }

// Codes 4 and 5 are handled only for the bump-map body type; for another type they end in the
// failing check of WriteImageFileField. The constructor therefore binds these two handlers on the
// bump form alone.
void TRVLCustomImageFileBodyDialogForm::RVLEdit_BumpDepthChanged(QObject *) { FieldEdit(4, false); }

void TRVLCustomImageFileBodyDialogForm::CheckBox_UseIndexClick(QObject *) { FieldEdit(5, true); }

void TRVLCustomImageFileBodyDialogForm::RVLButtonEdit_ImageFileButtonClick(QObject *) {
  PickBodyFile(Dialog(), RVLButtonEdit_ImageFile, true);
}

// Setting these controls fires their change handlers, so the caller holds Loading set; otherwise
// showing a body would record commands for it.
void TRVLCustomImageFileBodyDialogForm::ShowShared(int Interpolation, int Mapping,
                                                   const std::string &File, bool Once) {
  ComboBox_Interpolation->setCurrentIndex(Interpolation);
  ComboBox_Mapping->setCurrentIndex(Mapping);
  RVLButtonEdit_ImageFile->SetCaption(QString::fromStdString(File));
  CheckBox_Once->setChecked(Once);
}

// Needs the form built with Bump true, as both controls stay null otherwise. Loading must be set
// here as well.
void TRVLCustomImageFileBodyDialogForm::ShowBump(bool UseIndex, float BumpDepth) {
  CheckBox_UseIndex->setChecked(UseIndex);
  RVLEdit_BumpDepth->SetValue(BumpDepth);
}

bool TRVLCustomImageFileBodyDialogForm::OnceShown() const { return CheckBox_Once->isChecked(); }

int TRVLCustomImageFileBodyDialogForm::InterpolationShown() const {
  return ComboBox_Interpolation->currentIndex();
}

// toStdString yields UTF-8 and fromStdString in ShowShared reads UTF-8, so a name with non-ASCII
// letters survives the round trip.
std::string TRVLCustomImageFileBodyDialogForm::FileShown() const {
  return RVLButtonEdit_ImageFile->Caption().toStdString();
}

int TRVLCustomImageFileBodyDialogForm::MappingShown() const {
  return ComboBox_Mapping->currentIndex();
}

float TRVLCustomImageFileBodyDialogForm::BumpDepthShown() const {
  return static_cast<float>(RVLEdit_BumpDepth->Value());
}

bool TRVLCustomImageFileBodyDialogForm::UseIndexShown() const {
  return CheckBox_UseIndex->isChecked();
}

} // namespace RVL
