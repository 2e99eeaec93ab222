#include "Tavrel3D_Options/Tavrel3D_Importer/RVLImporterOptionsFrames.h"

#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Options/Tavrel3D_Importer/RVLImporterSearchPathsImport.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLUserFile.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Parser/RVLImporterOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace RVL {
namespace {

QGroupBox *ImporterFramesGroup(QWidget *Frame, const char *Caption, int Height) {
  auto *Group = new QGroupBox(QString::fromUtf8(Caption), Frame);
  Group->setObjectName(QString::fromUtf8(Caption));
  Group->setGeometry(8, 0, 360, Height);
  return Group;
}

template <class Control>
Control *ImporterFramesControl(QWidget *Parent, const char *Name, const char *Caption, int Left,
                               int Top, int Width) {
  auto *Result = new Control(QString::fromUtf8(Caption), Parent);
  Result->setObjectName(QString::fromLatin1(Name));
  Result->setGeometry(Left, Top, Width, 22);
  return Result;
}

QToolButton *ImporterFramesButton(QWidget *Parent, const char *Name, const char *Caption, int Left,
                                  int Top, int Width) {
  auto *Button = new QToolButton(Parent);
  Button->setObjectName(QString::fromLatin1(Name));
  Button->setText(QString::fromUtf8(Caption));
  Button->setGeometry(Left, Top, Width, 24);
  return Button;
}

TRVLNumEdit *ImporterFramesNumber(QWidget *Parent, const char *Name, const char *Caption,
                                  int Decimals, double Low, double High, int Top) {
  auto *Label = new QLabel(QString::fromUtf8(Caption), Parent);
  Label->setGeometry(12, Top + 2, 110, 20);
  auto *Edit = new TRVLNumEdit(Parent);
  Edit->setObjectName(QString::fromLatin1(Name));
  Edit->SetDecimalPlaces(Decimals);
  Edit->SetMax(High);
  Edit->SetMin(Low);
  Edit->setGeometry(130, Top, 110, 21);
  return Edit;
}

// Rows of folders that do not exist are drawn in the grey-text colour, selected or not; long
// paths lose their leading part to an ellipsis. The text starts 2 pixels in.
class TSearchPathsRowDelegate : public QStyledItemDelegate {
public:
  explicit TSearchPathsRowDelegate(QObject *Parent) : QStyledItemDelegate(Parent) {}
  void paint(QPainter *Painter, const QStyleOptionViewItem &Option,
             const QModelIndex &Index) const override {
    const QString Path = Index.data().toString();
    const bool Selected = Option.state & QStyle::State_Selected;
    const QPalette &Palette = Option.palette;
    Painter->fillRect(Option.rect, Selected ? Palette.highlight() : Palette.base());
    QColor Ink = Selected ? Palette.highlightedText().color() : Palette.text().color();
    if (!RVLImporterFolderExists(Path.toStdString()))
      Ink = Palette.color(QPalette::Disabled, QPalette::Text);
    Painter->setPen(Ink);
    const QRect Text = Option.rect.adjusted(2, 0, 0, 0);
    Painter->drawText(Text, Qt::AlignLeft | Qt::AlignVCenter,
                      Option.fontMetrics.elidedText(Path, Qt::ElideLeft, Text.width()));
  }
};

} // namespace

// --- Model colour

TRVLImporterModelColorOptionsDialogFrame::TRVLImporterModelColorOptionsDialogFrame(QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Group = ImporterFramesGroup(this, "Model color", 76);
  RadioButton_Default = ImporterFramesControl<QRadioButton>(Group, "RadioButton_Default",
                                                            "Use &default", 12, 20, 300);
  RadioButton_Texture = ImporterFramesControl<QRadioButton>(
      Group, "RadioButton_Texture", "Try to set from &texture", 12, 46, 300);
  for (QRadioButton *Button : {RadioButton_Default, RadioButton_Texture})
    connect(Button, &QRadioButton::clicked, this, [this] { RadioButton_DefaultClick(); });
}

void TRVLImporterModelColorOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FModelColorOptions = dynamic_cast<TRVLImporterModelColorOptions *>(Options);
  RVL_CHECK_TEXT(FModelColorOptions != nullptr, "FModelColorOptions != NULL");
  (FModelColorOptions->UseDefault() ? RadioButton_Default : RadioButton_Texture)->setChecked(true);
}

void TRVLImporterModelColorOptionsDialogFrame::RadioButton_DefaultClick() {
  if (FModelColorOptions == nullptr || Editing())
    return;
  if (RadioButton_Texture->isChecked())
    FModelColorOptions->SetUseDefault(false);
  else if (RadioButton_Default->isChecked())
    FModelColorOptions->SetUseDefault(true);
}

// --- File name

TRVLImporterFileNameOptionsDialogFrame::TRVLImporterFileNameOptionsDialogFrame(QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Group = ImporterFramesGroup(this, "Imported file name", 50);
  CheckBox_OriginalFileName = ImporterFramesControl<QCheckBox>(
      Group, "CheckBox_OriginalFileName", "Use &original file name", 12, 20, 300);
  connect(CheckBox_OriginalFileName, &QCheckBox::clicked, this,
          [this] { CheckBox_OriginalFileNameClick(); });
}

void TRVLImporterFileNameOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FFileNameOptions = dynamic_cast<TRVLImporterFileNameOptions *>(Options);
  RVL_CHECK_TEXT(FFileNameOptions != nullptr, "FFileNameOptions != NULL");
  CheckBox_OriginalFileName->setChecked(FFileNameOptions->UseOriginalFileName());
}

void TRVLImporterFileNameOptionsDialogFrame::CheckBox_OriginalFileNameClick() {
  if (FFileNameOptions != nullptr && !Editing())
    FFileNameOptions->SetUseOriginalFileName(CheckBox_OriginalFileName->isChecked());
}

// --- Declarations

TRVLImporterDeclarationsOptionsDialogFrame::TRVLImporterDeclarationsOptionsDialogFrame(
    QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Group = ImporterFramesGroup(this, "Contents", 76);
  CheckBox_Objects = ImporterFramesControl<QCheckBox>(Group, "CheckBox_Objects",
                                                      "Import object declarations", 12, 20, 300);
  CheckBox_Textures = ImporterFramesControl<QCheckBox>(Group, "CheckBox_Textures",
                                                       "Import non-used textures", 12, 46, 300);
}

void TRVLImporterDeclarationsOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FDeclarationsOptions = dynamic_cast<TRVLImporterDeclarationsOptions *>(Options);
  RVL_CHECK_TEXT(FDeclarationsOptions != nullptr, "FDeclarationsOptions != NULL");
  CheckBox_Objects->setChecked(FDeclarationsOptions->ImportObjectDeclarations());
  CheckBox_Textures->setChecked(FDeclarationsOptions->ImportNonUsedTextures());
}

void TRVLImporterDeclarationsOptionsDialogFrame::DoCommit() {
  if (FDeclarationsOptions == nullptr)
    return;
  FDeclarationsOptions->SetImportObjectDeclarations(CheckBox_Objects->isChecked());
  FDeclarationsOptions->SetImportNonUsedTextures(CheckBox_Textures->isChecked());
}

// --- POV-Ray presets

TRVLImporterPovRayPresetsOptionsDialogFrame::TRVLImporterPovRayPresetsOptionsDialogFrame(
    QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  // Each edit admits every value the set can hold and gives it back unchanged.
  const double Whole = 4294967295.0;
  QGroupBox *Image = ImporterFramesGroup(this, "Image size", 80);
  RVLNumEdit_ImageWidth =
      ImporterFramesNumber(Image, "RVLNumEdit_ImageWidth", "Image width:", 0, 0, Whole, 20);
  RVLNumEdit_ImageHeight =
      ImporterFramesNumber(Image, "RVLNumEdit_ImageHeight", "Image height:", 0, 0, Whole, 48);
  auto *Clock = new QGroupBox(QStringLiteral("Clock"), this);
  Clock->setGeometry(8, 86, 360, 166);
  CheckBox_ClockOn =
      ImporterFramesControl<QCheckBox>(Clock, "CheckBox_ClockOn", "Clock on", 12, 20, 200);
  const double Any = 3.0e38;
  RVLNumEdit_Clock = ImporterFramesNumber(Clock, "RVLNumEdit_Clock", "Clock:", 6, -Any, Any, 48);
  RVLNumEdit_ClockDelta =
      ImporterFramesNumber(Clock, "RVLNumEdit_ClockDelta", "Clock delta:", 6, -Any, Any, 76);
  RVLNumEdit_InitialClock =
      ImporterFramesNumber(Clock, "RVLNumEdit_InitialClock", "Initial clock:", 6, -Any, Any, 104);
  RVLNumEdit_FinalClock =
      ImporterFramesNumber(Clock, "RVLNumEdit_FinalClock", "Final clock:", 6, -Any, Any, 132);
  auto *Frames = new QGroupBox(QStringLiteral("Frames"), this);
  Frames->setGeometry(8, 258, 360, 110);
  RVLNumEdit_InitialFrame =
      ImporterFramesNumber(Frames, "RVLNumEdit_InitialFrame", "Initial frame:", 0, 0, Whole, 20);
  RVLNumEdit_FinalFrame =
      ImporterFramesNumber(Frames, "RVLNumEdit_FinalFrame", "Final frame:", 0, 0, Whole, 48);
  RVLNumEdit_FrameNumber =
      ImporterFramesNumber(Frames, "RVLNumEdit_FrameNumber", "Frame number:", 0, 0, Whole, 76);
}

void TRVLImporterPovRayPresetsOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FPovRayPresetsOptions = dynamic_cast<TRVLImporterPovRayPresetsOptions *>(Options);
  RVL_CHECK_TEXT(FPovRayPresetsOptions != nullptr, "FPovRayPresetsOptions != NULL");
  const TRVLImporterPovRayPresetsOptions &Set = *FPovRayPresetsOptions;
  CheckBox_ClockOn->setChecked(Set.ClockOn());
  RVLNumEdit_ImageWidth->SetValue(Set.ImageWidth());
  RVLNumEdit_ImageHeight->SetValue(Set.ImageHeight());
  RVLNumEdit_InitialFrame->SetValue(Set.InitialFrame());
  RVLNumEdit_FrameNumber->SetValue(Set.FrameNumber());
  RVLNumEdit_FinalFrame->SetValue(Set.FinalFrame());
  RVLNumEdit_Clock->SetValue(Set.Clock());
  RVLNumEdit_InitialClock->SetValue(Set.InitialClock());
  RVLNumEdit_ClockDelta->SetValue(Set.ClockDelta());
  RVLNumEdit_FinalClock->SetValue(Set.FinalClock());
}

void TRVLImporterPovRayPresetsOptionsDialogFrame::DoCommit() {
  if (FPovRayPresetsOptions == nullptr)
    return;
  TRVLImporterPovRayPresetsOptions &Set = *FPovRayPresetsOptions;
  const auto Whole = [](const TRVLNumEdit *Edit) {
    return static_cast<unsigned int>(Edit->Value());
  };
  Set.SetClockOn(CheckBox_ClockOn->isChecked());
  // A size the user changed is theirs from then on: imports read it rather than the size the
  // scene is rendered at.
  if (Whole(RVLNumEdit_ImageWidth) != Set.ImageWidth() ||
      Whole(RVLNumEdit_ImageHeight) != Set.ImageHeight())
    Set.SetImageSizeSetByUser(true);
  Set.SetImageWidth(Whole(RVLNumEdit_ImageWidth));
  Set.SetImageHeight(Whole(RVLNumEdit_ImageHeight));
  Set.SetInitialFrame(Whole(RVLNumEdit_InitialFrame));
  Set.SetFrameNumber(Whole(RVLNumEdit_FrameNumber));
  Set.SetFinalFrame(Whole(RVLNumEdit_FinalFrame));
  Set.SetClock(static_cast<float>(RVLNumEdit_Clock->Value()));
  Set.SetInitialClock(static_cast<float>(RVLNumEdit_InitialClock->Value()));
  Set.SetClockDelta(static_cast<float>(RVLNumEdit_ClockDelta->Value()));
  Set.SetFinalClock(static_cast<float>(RVLNumEdit_FinalClock->Value()));
}

// --- The warnings form

TRVLParserWarningsForm::TRVLParserWarningsForm(QWidget *Owner, TRVLImporterWarningsOptions &Options)
    : QDialog(Owner), FOptions(Options) {
  setObjectName(QStringLiteral("ParserWarningsForm"));
  setWindowTitle(QStringLiteral("Parser Warnings"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(565, 320);
  CheckListBox_Warnings = new QListWidget(this);
  CheckListBox_Warnings->setObjectName(QStringLiteral("CheckListBox_Warnings"));
  CheckListBox_Warnings->setGeometry(0, 0, 565, 281);
  BitBtn2 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn2->setDefault(true);
  BitBtn2->setGeometry(305, 289, 80, 25);
  BitBtn1 = new QPushButton(QStringLiteral("Cancel"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setGeometry(393, 289, 80, 25);
  BitBtn3 = new QPushButton(QStringLiteral("&Help"), this);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  BitBtn3->setGeometry(481, 289, 80, 25);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
  connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });

  FDisabledWarnings = FOptions.DisabledWarnings();
  CheckListBox_Warnings->clear();
  TRVLParserWarningMessages Messages;
  for (int Id = 0; Id < pwLast; ++Id)
    FWarningsMap[Messages[static_cast<Parser_Warning>(Id)]] = static_cast<Parser_Warning>(Id);
  for (const auto &Entry : FWarningsMap) {
    auto *Item = new QListWidgetItem(QString::fromStdString(Entry.first), CheckListBox_Warnings);
    Item->setFlags(Item->flags() | Qt::ItemIsUserCheckable);
    Item->setCheckState(FDisabledWarnings.count(Entry.second) != 0 ? Qt::Unchecked : Qt::Checked);
  }
}

void TRVLParserWarningsForm::showEvent(QShowEvent *Event) {
  QDialog::showEvent(Event);
  if (!FFirstActivation)
    return;
  FFirstActivation = false;
  // Centred on the owner, then kept inside the work area of its screen.
  if (parentWidget() != nullptr)
    move(parentWidget()->window()->frameGeometry().center() - rect().center());
  if (const QScreen *Screen = screen()) {
    const QRect Area = Screen->availableGeometry();
    QRect Bounds = frameGeometry();
    Bounds.moveRight(std::min(Bounds.right(), Area.right()));
    Bounds.moveBottom(std::min(Bounds.bottom(), Area.bottom()));
    Bounds.moveLeft(std::max(Bounds.left(), Area.left()));
    Bounds.moveTop(std::max(Bounds.top(), Area.top()));
    move(Bounds.topLeft());
  }
}

void TRVLParserWarningsForm::done(int Result) {
  FormClose(Result);
  QDialog::done(Result);
}

void TRVLParserWarningsForm::FormClose(int Result) {
  if (Result != QDialog::Accepted)
    return;
  FDisabledWarnings.clear();
  RVL_CHECK_TEXT(CheckListBox_Warnings->count() == static_cast<int>(pwLast),
                 "CheckListBox_Warnings->Count == (int) RVL::pwLast");
  for (int Row = 0; Row < CheckListBox_Warnings->count(); ++Row) {
    const QListWidgetItem *Item = CheckListBox_Warnings->item(Row);
    const auto It = FWarningsMap.find(Item->text().toStdString());
    RVL_CHECK_TEXT(It != FWarningsMap.end(), "It != FWarningsMap.end()");
    RVL_CHECK_TEXT((*It).second < pwLast, "(*It).second < RVL::pwLast");
    // A greyed item counts as ticked.
    if (Item->checkState() == Qt::Unchecked)
      FDisabledWarnings.insert(It->second);
  }
  FOptions.DisabledWarnings() = FDisabledWarnings;
}

void TRVLParserWarningsForm::BitBtn3Click() {
  if (OnHelp)
    OnHelp(87878);
}

// --- Warnings

TRVLImporterWarningsOptionsDialogFrame::TRVLImporterWarningsOptionsDialogFrame(QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  GroupBox1 = ImporterFramesGroup(this, "Warnings", 104);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  RadioButton_None =
      ImporterFramesControl<QRadioButton>(GroupBox1, "RadioButton_None", "None", 12, 20, 150);
  RadioButton_All =
      ImporterFramesControl<QRadioButton>(GroupBox1, "RadioButton_All", "All", 12, 46, 150);
  RadioButton_Selected = ImporterFramesControl<QRadioButton>(GroupBox1, "RadioButton_Selected",
                                                             "Selected", 12, 72, 150);
  BitBtn_SelectWarnings = ImporterFramesControl<QPushButton>(GroupBox1, "BitBtn_SelectWarnings",
                                                             "Select warnings", 170, 70, 150);
  BitBtn_SelectWarnings->setEnabled(false);
  connect(RadioButton_None, &QRadioButton::clicked, this, [this] { RadioButton_NoneClick(); });
  connect(RadioButton_All, &QRadioButton::clicked, this, [this] { RadioButton_AllClick(); });
  connect(RadioButton_Selected, &QRadioButton::clicked, this,
          [this] { RadioButton_SelectedClick(); });
  connect(BitBtn_SelectWarnings, &QPushButton::clicked, this,
          [this] { BitBtn_SelectWarningsClick(); });
}

void TRVLImporterWarningsOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FWarningsOptions = dynamic_cast<TRVLImporterWarningsOptions *>(Options);
  RVL_CHECK_TEXT(FWarningsOptions != nullptr, "FWarningsOptions != NULL");
  switch (FWarningsOptions->ParserWarnings()) {
  case TRVLImporterWarningsOptions::pwNone:
    RadioButton_None->setChecked(true);
    break;
  case TRVLImporterWarningsOptions::pwAll:
    RadioButton_All->setChecked(true);
    break;
  case TRVLImporterWarningsOptions::pwSelected:
    RadioButton_Selected->setChecked(true);
    break;
  default:
    RVL_ALL_CASES_HANDLED();
  }
  BitBtn_SelectWarnings->setEnabled(RadioButton_Selected->isChecked());
}

void TRVLImporterWarningsOptionsDialogFrame::RadioButton_NoneClick() {
  if (FWarningsOptions == nullptr || Editing())
    return;
  FWarningsOptions->SetParserWarnings(TRVLImporterWarningsOptions::pwNone);
  BitBtn_SelectWarnings->setEnabled(false);
}

void TRVLImporterWarningsOptionsDialogFrame::RadioButton_AllClick() {
  if (FWarningsOptions == nullptr || Editing())
    return;
  FWarningsOptions->SetParserWarnings(TRVLImporterWarningsOptions::pwAll);
  BitBtn_SelectWarnings->setEnabled(false);
}

void TRVLImporterWarningsOptionsDialogFrame::RadioButton_SelectedClick() {
  if (FWarningsOptions == nullptr || Editing())
    return;
  FWarningsOptions->SetParserWarnings(TRVLImporterWarningsOptions::pwSelected);
  BitBtn_SelectWarnings->setEnabled(true);
}

void TRVLImporterWarningsOptionsDialogFrame::BitBtn_SelectWarningsClick() {
  if (FWarningsOptions == nullptr)
    return;
  TRVLParserWarningsForm Form(window(), *FWarningsOptions);
  TRVLPrompt Prompt;
  Prompt.Caption = "Parser Warnings";
  Prompt.Text = "Parser Warnings";
  Prompt.HelpContext = 87878;
  Prompt.WithCancel = true;
  ShowModalWindow(Prompt, &Form);
}

// --- The list pages

TRVLImporterListOptionsDialogFrame::TRVLImporterListOptionsDialogFrame(QWidget *Owner,
                                                                       const char *Caption,
                                                                       const char *ListName,
                                                                       const char *EditName,
                                                                       TListChecks Checks)
    : TRVLCustomOptionsDialogFrame(Owner), FChecks(Checks) {
  FGroup = ImporterFramesGroup(this, Caption, 290);
  FList = new QListWidget(FGroup);
  FList->setObjectName(QString::fromLatin1(ListName));
  FList->setSelectionMode(QAbstractItemView::SingleSelection);
  FList->setGeometry(12, 48, 300, 150);
  PngSpeedButton_Up = ImporterFramesButton(FGroup, "PngSpeedButton_Up", "\u25B2", 318, 48, 30);
  PngSpeedButton_Up->setToolTip(QStringLiteral("Up"));
  PngSpeedButton_Down = ImporterFramesButton(FGroup, "PngSpeedButton_Down", "\u25BC", 318, 78, 30);
  PngSpeedButton_Down->setToolTip(QStringLiteral("Down"));
  FEdit = new QLineEdit(FGroup);
  FEdit->setObjectName(QString::fromLatin1(EditName));
  FEdit->setGeometry(12, 204, 300, 22);
  SpeedButton_Add = ImporterFramesButton(FGroup, "SpeedButton_Add", "Add", 12, 232, 70);
  SpeedButton_Replace = ImporterFramesButton(FGroup, "SpeedButton_Replace", "Replace", 88, 232, 70);
  SpeedButton_Delete = ImporterFramesButton(FGroup, "SpeedButton_Delete", "Delete", 164, 232, 70);
  for (QToolButton *Button : {SpeedButton_Add, SpeedButton_Replace, SpeedButton_Delete,
                              PngSpeedButton_Up, PngSpeedButton_Down})
    Button->setEnabled(false);
  connect(FList, &QListWidget::currentRowChanged, this, [this] { SyncSelection(); });
  connect(FEdit, &QLineEdit::textChanged, this, [this] { EditChange(); });
  connect(SpeedButton_Add, &QToolButton::clicked, this, [this] { SpeedButton_AddClick(); });
  connect(SpeedButton_Replace, &QToolButton::clicked, this, [this] { SpeedButton_ReplaceClick(); });
  connect(SpeedButton_Delete, &QToolButton::clicked, this, [this] { SpeedButton_DeleteClick(); });
  connect(PngSpeedButton_Up, &QToolButton::clicked, this, [this] { PngSpeedButton_UpClick(); });
  connect(PngSpeedButton_Down, &QToolButton::clicked, this, [this] { PngSpeedButton_DownClick(); });
}

void TRVLImporterListOptionsDialogFrame::Fill(const std::vector<std::string> &Entries) {
  FSelected = -1;
  FList->setUpdatesEnabled(false);
  for (const std::string &Entry : Entries)
    FList->addItem(QString::fromStdString(Entry));
  FList->setUpdatesEnabled(true);
  SyncSelection();
}

std::vector<std::string> TRVLImporterListOptionsDialogFrame::Entries() const {
  std::vector<std::string> Result;
  for (int Row = 0; Row < FList->count(); ++Row)
    Result.push_back(FList->item(Row)->text().toStdString());
  return Result;
}

bool TRVLImporterListOptionsDialogFrame::Listed(const QString &Text) const {
  for (int Row = 0; Row < FList->count(); ++Row)
    if (FList->item(Row)->text().compare(Text, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

void TRVLImporterListOptionsDialogFrame::SyncSelection() {
  const int Row = FList->currentRow();
  if (Row == FSelected)
    return;
  FSelected = Row;
  FEdit->setText(Row >= 0 ? FList->item(Row)->text() : QString());
  PngSpeedButton_Up->setEnabled(Row > 0);
  PngSpeedButton_Down->setEnabled(Row >= 0 && Row < FList->count() - 1);
  SpeedButton_Delete->setEnabled(Row >= 0);
}

bool TRVLImporterListOptionsDialogFrame::CanTake(const QString &Text) const {
  return !Listed(Text.trimmed());
}

QString TRVLImporterListOptionsDialogFrame::Taken(const QString &Text) const {
  return Text.endsWith(QLatin1Char('\\')) ? Text.left(Text.size() - 1) : Text;
}

void TRVLImporterListOptionsDialogFrame::EditChange() {
  const bool Take = CanTake(FEdit->text());
  SpeedButton_Add->setEnabled(Take);
  SpeedButton_Replace->setEnabled(Take && FList->currentRow() >= 0);
}

void TRVLImporterListOptionsDialogFrame::SpeedButton_AddClick() {
  FList->addItem(Taken(FEdit->text()));
  FList->setCurrentRow(FList->count() - 1);
  SyncSelection();
  SpeedButton_Add->setEnabled(false);
  SpeedButton_Replace->setEnabled(false);
}

void TRVLImporterListOptionsDialogFrame::SpeedButton_ReplaceClick() {
  RVL_CHECK_TEXT(FList->currentRow() >= 0, FChecks.Replace);
  FList->item(FList->currentRow())->setText(Taken(FEdit->text()));
  SpeedButton_Add->setEnabled(false);
  SpeedButton_Replace->setEnabled(false);
}

void TRVLImporterListOptionsDialogFrame::SpeedButton_DeleteClick() {
  const int temp = FList->currentRow();
  RVL_CHECK_TEXT(temp >= 0, FChecks.Delete);
  FList->setCurrentRow(temp - 1);
  delete FList->takeItem(temp);
  if (FList->count() > 0 && FList->currentRow() < 0)
    FList->setCurrentRow(0);
  // The row selected now may bear the number of the one before, with another entry.
  FSelected = -2;
  SyncSelection();
}

void TRVLImporterListOptionsDialogFrame::PngSpeedButton_UpClick() {
  const int Row = FList->currentRow();
  RVL_CHECK_TEXT(Row > 0, FChecks.Up);
  const QString Above = FList->item(Row - 1)->text();
  FList->item(Row - 1)->setText(FList->item(Row)->text());
  FList->item(Row)->setText(Above);
}

void TRVLImporterListOptionsDialogFrame::PngSpeedButton_DownClick() {
  const int Row = FList->currentRow();
  RVL_CHECK_TEXT(Row >= 0 && Row < FList->count() - 1, FChecks.Down);
  const QString Below = FList->item(Row + 1)->text();
  FList->item(Row + 1)->setText(FList->item(Row)->text());
  FList->item(Row)->setText(Below);
}

// --- Conditional defines

TRVLImporterConditionalDefinesOptionsDialogFrame::TRVLImporterConditionalDefinesOptionsDialogFrame(
    QWidget *Owner)
    : TRVLImporterListOptionsDialogFrame(
          Owner, "Defines", "ListBox_Defines", "Edit_Define",
          {"ListBox_Defines->ItemIndex >= 0", "temp >= 0", "ListBox_Defines->ItemIndex > 0",
           "ListBox_Defines->ItemIndex < ListBox_Defines->Items->Count - 1"}),
      ListBox_Defines(FList), Edit_Define(FEdit) {
  FList->setGeometry(12, 20, 300, 178);
  PngSpeedButton_Up->move(318, 20);
  PngSpeedButton_Down->move(318, 50);
}

void TRVLImporterConditionalDefinesOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FConditionalDefinesOptions = dynamic_cast<TRVLImporterConditionalDefinesOptions *>(Options);
  RVL_CHECK_TEXT(FConditionalDefinesOptions != nullptr, "FConditionalDefinesOptions != NULL");
  Fill(FConditionalDefinesOptions->DefinesList());
}

void TRVLImporterConditionalDefinesOptionsDialogFrame::DoCommit() {
  if (FConditionalDefinesOptions != nullptr)
    FConditionalDefinesOptions->AssignDefines(Entries());
}

// --- Search paths

TRVLImporterSearchPathsOptionsDialogFrame::TRVLImporterSearchPathsOptionsDialogFrame(QWidget *Owner)
    : TRVLImporterListOptionsDialogFrame(
          Owner, "Search paths", "ListBox_Paths", "Edit_Path",
          {"ListBox_Paths->ItemIndex >= 0", "temp >= 0", "ListBox_Paths->ItemIndex > 0",
           "ListBox_Paths->ItemIndex < ListBox_Paths->Items->Count - 1"}),
      ListBox_Paths(FList), Edit_Path(FEdit) {
  SpeedButton_Import = ImporterFramesButton(FGroup, "SpeedButton_Import",
                                            "Import paths from povray.ini", 12, 20, 200);
  SpeedButton_Search = ImporterFramesButton(FGroup, "SpeedButton_Search", "...", 318, 203, 30);
  SpeedButton_DeleteInvalidPaths = ImporterFramesButton(FGroup, "SpeedButton_DeleteInvalidPaths",
                                                        "Delete invalid paths", 12, 260, 150);
  SpeedButton_DeleteInvalidPaths->setEnabled(false);
  FList->setItemDelegate(new TSearchPathsRowDelegate(FList));
  connect(SpeedButton_Search, &QToolButton::clicked, this, [this] { SpeedButton_SearchClick(); });
  connect(SpeedButton_Import, &QToolButton::clicked, this, [this] { SpeedButton_ImportClick(); });
  connect(SpeedButton_DeleteInvalidPaths, &QToolButton::clicked, this,
          [this] { SpeedButton_DeleteInvalidPathsClick(); });
}

bool TRVLImporterSearchPathsOptionsDialogFrame::RowMissing(int Row) const {
  return !RVLImporterFolderExists(FList->item(Row)->text().toStdString());
}

void TRVLImporterSearchPathsOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FSearchPathsOptions = dynamic_cast<TRVLImporterSearchPathsOptions *>(Options);
  RVL_CHECK_TEXT(FSearchPathsOptions != nullptr, "FSearchPathsOptions != NULL");
  Fill(FSearchPathsOptions->SearchPathsList());
  for (int Row = 0; Row < FList->count(); ++Row)
    if (RowMissing(Row)) {
      SpeedButton_DeleteInvalidPaths->setEnabled(true);
      break;
    }
}

void TRVLImporterSearchPathsOptionsDialogFrame::DoCommit() {
  if (FSearchPathsOptions == nullptr)
    return;
  // A list the user changed is theirs from then on, an emptied one too: the renderer's paths
  // are no longer put into it.
  const std::vector<std::string> Before = FSearchPathsOptions->SearchPathsList();
  FSearchPathsOptions->AssignSearchPaths(Entries());
  if (FSearchPathsOptions->SearchPathsList() != Before)
    FSearchPathsOptions->SetSetByUser(true);
}

QString TRVLImporterSearchPathsOptionsDialogFrame::Taken(const QString &Text) const {
  return QString::fromStdString(
      TRVLImporterSearchPathsOptions::WithoutTrailingSeparator(Text.toStdString()));
}

bool TRVLImporterSearchPathsOptionsDialogFrame::CanTake(const QString &Text) const {
  const QString Path = Taken(Text);
  return RVLImporterFolderExists(Path.toStdString()) && !Listed(Path);
}

void TRVLImporterSearchPathsOptionsDialogFrame::SpeedButton_SearchClick() {
  TRVLFileDialogRequest Request;
  Request.Kind = TRVLFileDialogRequest::TKind::Folder;
  const std::string Typed = Taken(FEdit->text()).toStdString();
  if (RVLImporterFolderExists(Typed))
    Request.InitialDir = Typed;
  if (ExecuteFileDialog(Request))
    FEdit->setText(Taken(QString::fromStdString(Request.FileName)));
}

void TRVLImporterSearchPathsOptionsDialogFrame::SpeedButton_DeleteInvalidPathsClick() {
  for (int Row = FList->count() - 1; Row >= 0; --Row) {
    if (!RowMissing(Row))
      continue;
    if (FList->currentRow() == Row)
      FList->setCurrentRow(Row - 1);
    delete FList->takeItem(Row);
    if (FList->count() > 0 && FList->currentRow() < 0)
      FList->setCurrentRow(0);
  }
  FSelected = -2;
  SyncSelection();
  SpeedButton_DeleteInvalidPaths->setEnabled(false);
}

void TRVLImporterSearchPathsOptionsDialogFrame::SpeedButton_ImportClick() {
  const std::string Candidate = RVLImporterPovrayIni();
  // Never waits on a named pipe or a device in the file's place: no file to read is there.
  if (!PUserFileStream(Candidate).IsOpen()) {
    ShowMessageBox("Could not locate the file povray.ini", "File not found",
                   TRVLPromptIcon::Warning);
    return;
  }
  const std::vector<std::string> Added = RVLImporterLibraryPaths(Candidate, Entries());
  for (const std::string &Path : Added)
    FList->addItem(QString::fromStdString(Path));
  if (!Added.empty()) {
    ShowMessageBox(RVLImporterNewPathsMessage(static_cast<int>(Added.size())), "New paths found");
    FList->viewport()->update();
  } else {
    ShowMessageBox("No new paths found", "No new paths added");
  }
}

} // namespace RVL
