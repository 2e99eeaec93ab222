/*
 * Builds the pages for colours, snapping and tool shortcuts and moves values between their
 * controls and the option sets. The colour page copies everything in DoEdit and back in DoCommit.
 * The other two show one row of a list at a time: selecting a row loads its values into shared
 * controls, and changes go straight into the set. On those pages the row number is the link
 * between caption and data, so captions, lookup and combo box entries must keep the same order.
 */
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerOptionsFrames.h"

#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Options/RVLOptionsColorBox.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerColorsOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerToolsShortcutsOptions.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace RVL {
namespace {

// The group belongs to the page, and its left edge and width are the same on the three pages, so
// only the vertical placement is passed in.
QGroupBox *ModelerFramesGroup(QWidget *Frame, const char *Caption, int Top, int Height) {
  auto *Group = new QGroupBox(QString::fromUtf8(Caption), Frame);
  Group->setGeometry(8, Top, 360, Height);
  return Group;
}

// Returns the label for the one caller that enables and disables it later; the others ignore the
// result.
QLabel *ModelerFramesLabel(QWidget *Parent, const char *Caption, int Left, int Top) {
  auto *Label = new QLabel(QString::fromUtf8(Caption), Parent);
  Label->setGeometry(Left, Top, 130, 20);
  return Label;
}

QCheckBox *ModelerFramesCheck(QWidget *Parent, const char *Name, const char *Caption, int Left,
                              int Top, int Width) {
  auto *Box = new QCheckBox(QString::fromUtf8(Caption), Parent);
  Box->setObjectName(QString::fromLatin1(Name));
  Box->setGeometry(Left, Top, Width, 20);
  return Box;
}

// The range runs from 0 to Max with three decimals, so the snap numbers cannot be entered as
// negative.
TRVLNumEdit *ModelerFramesNumber(QWidget *Parent, const char *Name, int Left, int Top, double Max) {
  auto *Edit = new TRVLNumEdit(Parent);
  Edit->setObjectName(QString::fromLatin1(Name));
  Edit->setGeometry(Left, Top, 80, 21);
  Edit->SetDecimalPlaces(3);
  Edit->SetMax(Max);
  Edit->SetMin(0);
  return Edit;
}

QPushButton *ModelerFramesButton(QWidget *Parent, const char *Name, int Left, int Top) {
  auto *Button = new QPushButton(QStringLiteral("Reset Defaults"), Parent);
  Button->setObjectName(QString::fromLatin1(Name));
  Button->setGeometry(Left, Top, 110, 24);
  return Button;
}

} // namespace

// --- Colours

TRVLModelerColorsOptionsDialogFrame::TRVLModelerColorsOptionsDialogFrame(QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Group = ModelerFramesGroup(this, "Colors", 0, 176);
  // Each row holds the address of a member pointer, so the loop can create the box and store it in
  // the right member. A new colour needs a row here and a line in both DoEdit and DoCommit.
  const struct {
    TRVLOptionsColorBox **Box;
    const char *Name;
    const char *Caption;
  } Rows[] = {{&ColorBox_DefaultModelColor, "ColorBox_DefaultModelColor", "Default model color:"},
              {&ColorBox_Background, "ColorBox_Background", "Background:"},
              {&ColorBox_MajorGridLines, "ColorBox_MajorGridLines", "Major grid lines:"},
              {&ColorBox_MinorGridLines, "ColorBox_MinorGridLines", "Minor grid lines:"},
              {&ColorBox_PolygonOverlay, "ColorBox_PolygonOverlay", "Polygon overlay:"}};
  // The rows start at 22, 52, 82, 112 and 142. A box sits 2 higher than its label, so the last one
  // covers 140 to 164 and fits the group's height of 176.
  int Top = 22;
  for (const auto &Row : Rows) {
    ModelerFramesLabel(Group, Row.Caption, 12, Top);
    *Row.Box = new TRVLOptionsColorBox(Group, TRVLOptionsColorBox::cbStandardColors |
                                                  TRVLOptionsColorBox::cbExtendedColors);
    (*Row.Box)->setObjectName(QString::fromLatin1(Row.Name));
    (*Row.Box)->setGeometry(150, Top - 2, 180, 24);
    Top += 30;
  }
}

// Fills the boxes from the set. No change handler is attached to them, so a new choice stays in
// its box until DoCommit.
void TRVLModelerColorsOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FColorsOptions = dynamic_cast<TRVLModelerColorsOptions *>(Options);
  if (FColorsOptions == nullptr)
    FailCheck("FColorsOptions != NULL", __FILE__, __LINE__);
  ColorBox_DefaultModelColor->SetSelected(FColorsOptions->DefaultModelColor());
  ColorBox_Background->SetSelected(FColorsOptions->BackgroundColor());
  ColorBox_MajorGridLines->SetSelected(FColorsOptions->GridMajorLinesColor());
  ColorBox_MinorGridLines->SetSelected(FColorsOptions->GridMinorLinesColor());
  ColorBox_PolygonOverlay->SetSelected(FColorsOptions->PolygonOverlayColor());
}

// Writes all five colours whether or not they were changed; an untouched box returns what DoEdit
// selected.
void TRVLModelerColorsOptionsDialogFrame::DoCommit() {
  if (FColorsOptions == nullptr)
    return;
  FColorsOptions->SetDefaultModelColor(ColorBox_DefaultModelColor->Selected());
  FColorsOptions->SetBackgroundColor(ColorBox_Background->Selected());
  FColorsOptions->SetGridMajorLinesColor(ColorBox_MajorGridLines->Selected());
  FColorsOptions->SetGridMinorLinesColor(ColorBox_MinorGridLines->Selected());
  FColorsOptions->SetPolygonOverlayColor(ColorBox_PolygonOverlay->Selected());
}

// --- Snap

TRVLModelerSnapOptionsDialogFrame::TRVLModelerSnapOptionsDialogFrame(QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Switch = ModelerFramesGroup(this, "Snap and quantize", 0, 48);
  CheckBox_Enabled = ModelerFramesCheck(Switch, "CheckBox_Enabled",
                                        "Enable grid snapping and quantization", 12, 20, 320);
  QGroupBox *Settings = ModelerFramesGroup(this, "Settings", 52, 190);
  ListBox_Tools = new QListWidget(Settings);
  ListBox_Tools->setObjectName(QStringLiteral("ListBox_Tools"));
  ListBox_Tools->setGeometry(12, 20, 170, 160);
  // The position of a caption is the row number that RowData translates, so the two lists must be
  // changed together.
  for (const char *Caption : {"Multi vector control point", "Scalar control point", "Scale",
                              "Single vector control point", "Rotate", "Translate"})
    ListBox_Tools->addItem(QString::fromUtf8(Caption));
  CheckBox_Snap = ModelerFramesCheck(Settings, "CheckBox_Snap", "Snap to Grid", 192, 20, 160);
  ModelerFramesLabel(Settings, "Grid Size:", 192, 46);
  RVLNumEdit_GridSize = ModelerFramesNumber(Settings, "RVLNumEdit_GridSize", 262, 44, 10);
  ModelerFramesLabel(Settings, "Radius:", 192, 72);
  RVLNumEdit_Radius = ModelerFramesNumber(Settings, "RVLNumEdit_Radius", 262, 70, 1);
  CheckBox_Quantize = ModelerFramesCheck(Settings, "CheckBox_Quantize", "Quantize", 192, 100, 160);
  // Kept in a member because it is greyed together with the step field when Quantize is off.
  Label_Step = ModelerFramesLabel(Settings, "Step:", 192, 126);
  Label_Step->setObjectName(QStringLiteral("Label_Step"));
  RVLNumEdit_Step = ModelerFramesNumber(Settings, "RVLNumEdit_Step", 262, 124, 10);
  SpeedButton_Reset = ModelerFramesButton(Settings, "SpeedButton_Reset", 236, 156);

  // Moving through the list with the keyboard gives no click, so the row change is connected as
  // well. A click on another row then runs the method twice; the second run stores the numbers
  // just shown into that same row and shows it again.
  connect(ListBox_Tools, &QListWidget::itemClicked, this, [this] { ListBox_ToolsClick(); });
  connect(ListBox_Tools, &QListWidget::currentRowChanged, this, [this] {
    // DoEdit selects the first row and then calls the method itself, so the signal is ignored
    // during that time.
    if (!Editing())
      ListBox_ToolsClick();
  });
  // The clicked signal comes from the user only. setChecked does not emit it, so showing another
  // row does not run these handlers.
  connect(CheckBox_Snap, &QCheckBox::clicked, this, [this] { CheckBox_SnapClick(); });
  connect(CheckBox_Quantize, &QCheckBox::clicked, this, [this] { CheckBox_QuantizeClick(); });
  connect(SpeedButton_Reset, &QPushButton::clicked, this, [this] { SpeedButton_ResetClick(); });
  // The three number handlers do not test Editing(). They write to whatever row FShownData points
  // to, which is why that pointer must be switched before the fields are filled.
  RVLNumEdit_GridSize->OnChanged = [this](QObject *) {
    if (FShownData != nullptr)
      FShownData->SetGridSize(RVLNumEdit_GridSize->Value());
  };
  RVLNumEdit_Radius->OnChanged = [this](QObject *) {
    if (FShownData != nullptr)
      FShownData->SetRadius(RVLNumEdit_Radius->Value());
  };
  RVLNumEdit_Step->OnChanged = [this](QObject *) {
    if (FShownData != nullptr)
      FShownData->SetStep(RVLNumEdit_Step->Value());
  };
}

// Translates a list row into the data inside the set, not a copy, so writing through the pointer
// changes the set at once. Without a set, or for a row outside 0 to 5 such as -1 for no selection,
// the result is null.
TRVLModelerSnapOptions::TRVLSnapperData *TRVLModelerSnapOptionsDialogFrame::RowData(int Row) const {
  if (FSnapOptions == nullptr)
    return nullptr;
  switch (Row) {
  case 0:
    return &FSnapOptions->MultiVectorControlPoints();
  case 1:
    return &FSnapOptions->ScalarControlPoint();
  case 2:
    return &FSnapOptions->Scale();
  case 3:
    return &FSnapOptions->SingleVectorControlPoint();
  case 4:
    return &FSnapOptions->Rotate();
  case 5:
    return &FSnapOptions->Translate();
  default:
    return nullptr;
  }
}

void TRVLModelerSnapOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FSnapOptions = dynamic_cast<TRVLModelerSnapOptions *>(Options);
  if (FSnapOptions == nullptr)
    FailCheck("FSnapOptions != NULL", __FILE__, __LINE__);
  CheckBox_Enabled->setChecked(FSnapOptions->Enabled());
  ListBox_Tools->setCurrentRow(0);
  // Called directly because setCurrentRow emits nothing when row 0 is already current, and its
  // signal is ignored while editing.
  ListBox_ToolsClick();
}

// Switches the shared controls from one tool to another: store the old numbers, move FShownData,
// then fill and enable the controls. The order matters, since after the move the fields would be
// stored under the wrong tool.
void TRVLModelerSnapOptionsDialogFrame::ListBox_ToolsClick() {
  // The numbers of the row left behind go into its data before the new row is shown.
  if (FSnapOptions != nullptr && FShownData != nullptr) {
    // Only the numbers are stored here; the two check boxes were written by their click handlers.
    FShownData->SetGridSize(RVLNumEdit_GridSize->Value());
    FShownData->SetRadius(RVLNumEdit_Radius->Value());
    FShownData->SetStep(RVLNumEdit_Step->Value());
  }
  // With no row selected this becomes null, which disables the controls below and turns the
  // handlers into no-ops.
  FShownData = RowData(ListBox_Tools->currentRow());
  const bool Shown = FShownData != nullptr;
  for (QWidget *Control :
       std::initializer_list<QWidget *>{CheckBox_Snap, CheckBox_Quantize, RVLNumEdit_GridSize,
                                        RVLNumEdit_Radius, RVLNumEdit_Step})
    Control->setEnabled(Shown);
  if (Shown) {
    // FShownData already points to the new row, so a change reported while the fields are filled
    // goes to the row whose values are being shown.
    CheckBox_Snap->setChecked(FShownData->Snap());
    CheckBox_Quantize->setChecked(FShownData->Quantize());
    RVLNumEdit_GridSize->SetValue(FShownData->GridSize());
    RVLNumEdit_Radius->SetValue(FShownData->Radius());
    RVLNumEdit_Step->SetValue(FShownData->Step());
  }
  // Comes after the check box has its new state. The step is usable only with a row shown and
  // Quantize ticked, which narrows what the loop above has enabled.
  Label_Step->setEnabled(Shown && CheckBox_Quantize->isChecked());
  RVLNumEdit_Step->setEnabled(Shown && CheckBox_Quantize->isChecked());
}

void TRVLModelerSnapOptionsDialogFrame::CheckBox_SnapClick() {
  if (FShownData != nullptr)
    FShownData->SetSnap(CheckBox_Snap->isChecked());
}

void TRVLModelerSnapOptionsDialogFrame::CheckBox_QuantizeClick() {
  if (FShownData != nullptr)
    FShownData->SetQuantize(CheckBox_Quantize->isChecked());
  // Unticking greys the step but leaves its number, which is there again when the box is ticked.
  Label_Step->setEnabled(CheckBox_Quantize->isChecked());
  RVLNumEdit_Step->setEnabled(CheckBox_Quantize->isChecked());
}

void TRVLModelerSnapOptionsDialogFrame::SpeedButton_ResetClick() {
  if (FSnapOptions == nullptr || Editing())
    return;
  // Resets the whole set, not just the tool shown, and the Enabled flag is shown anew with it.
  FSnapOptions->Reset();
  // Forget the row shown, so that its numbers are not written over the reset values.
  FShownData = nullptr;
  // Fills the page again from the reset set; DoEdit also moves the selection back to the first
  // tool.
  Edit(FSnapOptions);
}

void TRVLModelerSnapOptionsDialogFrame::DoCommit() {
  // Only this flag waits for the commit. The values of the tools have gone into the set through
  // the handlers and at each change of row.
  if (FSnapOptions != nullptr)
    FSnapOptions->SetEnabled(CheckBox_Enabled->isChecked());
}

// --- Tool shortcuts

namespace {

// Ties a caption to the getter and setter of one key through member function pointers, so one
// piece of code can serve all the tools.
struct TShortcutRow {
  const char *Caption;
  char (TRVLModelerToolsShortcutsOptions::*Key)() const;
  void (TRVLModelerToolsShortcutsOptions::*SetKey)(char);
};

// The index in this table is the row in the list box. A further tool needs only an entry here,
// since the list, the bounds checks and the search for used keys all follow the table.
const TShortcutRow ShortcutRows[] = {
    {"Camera Dolly", &TRVLModelerToolsShortcutsOptions::Dolly,
     &TRVLModelerToolsShortcutsOptions::SetDolly},
    {"Camera Orbit", &TRVLModelerToolsShortcutsOptions::Orbit,
     &TRVLModelerToolsShortcutsOptions::SetOrbit},
    {"Camera Pan", &TRVLModelerToolsShortcutsOptions::Pan,
     &TRVLModelerToolsShortcutsOptions::SetPan},
    {"Camera Roll", &TRVLModelerToolsShortcutsOptions::Roll,
     &TRVLModelerToolsShortcutsOptions::SetRoll},
    {"Camera Rotate", &TRVLModelerToolsShortcutsOptions::CameraRotate,
     &TRVLModelerToolsShortcutsOptions::SetCameraRotate},
    {"Camera Zoom Dynamic", &TRVLModelerToolsShortcutsOptions::ZoomDynamic,
     &TRVLModelerToolsShortcutsOptions::SetZoomDynamic},
    {"Camera Zoom to Target Window", &TRVLModelerToolsShortcutsOptions::ZoomTarget,
     &TRVLModelerToolsShortcutsOptions::SetZoomTarget},
    {"Control Point Manipulator", &TRVLModelerToolsShortcutsOptions::ControlPoint,
     &TRVLModelerToolsShortcutsOptions::SetControlPoint},
    {"Inverse Kinematics Manipulator", &TRVLModelerToolsShortcutsOptions::Ik,
     &TRVLModelerToolsShortcutsOptions::SetIk},
    {"Rotation Manipulator", &TRVLModelerToolsShortcutsOptions::Rotate,
     &TRVLModelerToolsShortcutsOptions::SetRotate},
    {"Scale Axis Rotation Manipulator", &TRVLModelerToolsShortcutsOptions::RotateScaleAxis,
     &TRVLModelerToolsShortcutsOptions::SetRotateScaleAxis},
    {"Scaling Manipulator", &TRVLModelerToolsShortcutsOptions::Scale,
     &TRVLModelerToolsShortcutsOptions::SetScale},
    {"Toogle Object/Texture Axis Mainipulator", &TRVLModelerToolsShortcutsOptions::Toggle,
     &TRVLModelerToolsShortcutsOptions::SetToggle},
    {"Translation Manipulator", &TRVLModelerToolsShortcutsOptions::Translate,
     &TRVLModelerToolsShortcutsOptions::SetTranslate}};

const int ShortcutRowCount = static_cast<int>(sizeof(ShortcutRows) / sizeof(ShortcutRows[0]));

} // namespace

TRVLModelerToolsShortcutsOptionsDialogFrame::TRVLModelerToolsShortcutsOptionsDialogFrame(
    QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Group = ModelerFramesGroup(this, "Shortcuts", 0, 250);
  ListBox_Tools = new QListWidget(Group);
  ListBox_Tools->setObjectName(QStringLiteral("ListBox_Tools"));
  ListBox_Tools->setGeometry(12, 20, 220, 220);
  // Added in table order, which makes the list's current row a valid index into ShortcutRows.
  for (const TShortcutRow &Row : ShortcutRows)
    ListBox_Tools->addItem(QString::fromUtf8(Row.Caption));
  ModelerFramesLabel(Group, "Shortcut:", 242, 20);
  RVLComboBox_Shortcuts = new TRVLComboBox(Group);
  RVLComboBox_Shortcuts->setObjectName(QStringLiteral("RVLComboBox_Shortcuts"));
  RVLComboBox_Shortcuts->setGeometry(242, 42, 100, 22);
  // Space takes entry 0 and the letters A to Z take 1 to 26. EntryKey and ListBox_ToolsClick
  // calculate with these positions, so nothing may be put before or between them.
  RVLComboBox_Shortcuts->addItem(QStringLiteral("Space"));
  for (char Letter = 'A'; Letter <= 'Z'; ++Letter)
    RVLComboBox_Shortcuts->addItem(QString(QChar(Letter)));
  SpeedButton_Defaults = ModelerFramesButton(Group, "SpeedButton_Defaults", 242, 74);

  // Lets the combo box ask which keys may be chosen, so the answer follows the current assignments
  // and need not be kept up to date.
  RVLComboBox_Shortcuts->OnGetEnabledItem = [this](QObject *, int Index, bool &ItemEnabled) {
    RVLComboBox_ShortcutsGetEnabledItem(Index, ItemEnabled);
  };
  RVLComboBox_Shortcuts->OnChanged = [this](QObject *) { RVLComboBox_ShortcutsChanged(); };
  connect(ListBox_Tools, &QListWidget::itemClicked, this, [this] { ListBox_ToolsClick(); });
  connect(ListBox_Tools, &QListWidget::currentRowChanged, this, [this] {
    if (!Editing())
      ListBox_ToolsClick();
  });
  connect(SpeedButton_Defaults, &QPushButton::clicked, this,
          [this] { SpeedButton_DefaultsClick(); });
}

// The reverse of the calculation in ListBox_ToolsClick: 'A' is 65, so entry 1 gives 'A' and entry
// 26 gives 'Z'. Meant for entries 0 to 26 only.
char TRVLModelerToolsShortcutsOptionsDialogFrame::EntryKey(int Index) {
  return Index == 0 ? ' ' : static_cast<char>(64 + Index);
}

// Zero stands for no key and also covers a missing set and a row outside the table, so callers may
// pass -1 from an empty selection.
char TRVLModelerToolsShortcutsOptionsDialogFrame::RowKey(int Row) const {
  if (FShortcutsOptions == nullptr || Row < 0 || Row >= ShortcutRowCount)
    return 0;
  return (FShortcutsOptions->*ShortcutRows[Row].Key)();
}

void TRVLModelerToolsShortcutsOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FShortcutsOptions = dynamic_cast<TRVLModelerToolsShortcutsOptions *>(Options);
  if (FShortcutsOptions == nullptr)
    FailCheck("FShortcutsOptions != NULL", __FILE__, __LINE__);
  ListBox_Tools->setCurrentRow(0);
  // Needed even though a row was just selected: the signal is ignored while editing and is not
  // sent at all if row 0 was already current.
  ListBox_ToolsClick();
}

// Shows the key of the selected tool in the combo box and remembers it in FSelectedShortcut, which
// RVLComboBox_ShortcutsGetEnabledItem consults.
void TRVLModelerToolsShortcutsOptionsDialogFrame::ListBox_ToolsClick() {
  if (FShortcutsOptions == nullptr)
    return;
  FSelectedShortcut = RowKey(ListBox_Tools->currentRow());
  // A tool without a key shows an empty selection instead of the entry of the tool before it.
  if (FSelectedShortcut == 0) {
    RVLComboBox_Shortcuts->SetItemIndex(-1);
    return;
  }
  if (FSelectedShortcut == ' ') {
    RVLComboBox_Shortcuts->SetItemIndex(0);
    return;
  }
  // The stored key must be an upper-case letter at this point; a digit or a lower-case letter ends
  // in FailCheck.
  if (!(FSelectedShortcut >= 'A' && FSelectedShortcut <= 'Z'))
    FailCheck("FSelectedShortcut >= 'A' && FSelectedShortcut <= 'Z'", __FILE__, __LINE__);
  // For 'C' this is 67 - 64 = 3, the fourth entry after Space, A and B.
  RVLComboBox_Shortcuts->SetItemIndex(FSelectedShortcut - 64);
}

// Offers a key only if no other tool holds it. If Rotate has 'R', the entry 'R' is disabled while
// any other tool is selected, unless that tool was showing 'R' too.
void TRVLModelerToolsShortcutsOptionsDialogFrame::RVLComboBox_ShortcutsGetEnabledItem(
    int Index, bool &ItemEnabled) const {
  const char Key = EntryKey(Index);
  // The key loaded for the selected tool stays available even if another row holds the same one.
  if (Key == FSelectedShortcut) {
    ItemEnabled = true;
    return;
  }
  const int Selected = ListBox_Tools->currentRow();
  ItemEnabled = true;
  for (int Row = 0; Row < ShortcutRowCount; ++Row)
    if (Row != Selected && RowKey(Row) == Key)
      ItemEnabled = false;
}

// Writes the chosen key straight to the set through the setter in the table. Duplicates are not
// looked for here; that rests on the disabled entries of the combo box.
void TRVLModelerToolsShortcutsOptionsDialogFrame::RVLComboBox_ShortcutsChanged() {
  const int Row = ListBox_Tools->currentRow();
  const int Entry = RVLComboBox_Shortcuts->ItemIndex();
  // An entry of -1 means that nothing is chosen and is ignored, so an empty selection does not
  // clear a tool's key.
  if (FShortcutsOptions == nullptr || Editing() || Row < 0 || Row >= ShortcutRowCount || Entry < 0)
    return;
  (FShortcutsOptions->*ShortcutRows[Row].SetKey)(EntryKey(Entry));
}

void TRVLModelerToolsShortcutsOptionsDialogFrame::SpeedButton_DefaultsClick() {
  if (FShortcutsOptions != nullptr)
    FShortcutsOptions->Reset();
}

} // namespace RVL
