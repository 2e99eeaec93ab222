/*
 * Edits fifteen per-element offsets, three axes on each of five pages, together with two flags per
 * offset. Two numberings tie everything together: an offset index, 3 * page + axis, shared by the
 * control arrays and OffsetParameter, and a flag kind, 6 * page + axis, with 3 added for Ignore
 * Wave. UpdateControls loads the controls from the array; the handlers find the sender's index,
 * change the array and push a command that can swap the old state back. On destruction the form
 * hands its open page to the dialog.
 */
#include "RVLReferenceArrayOffsetsDialogForm.h"

#include "RVLFloatParameterEdit.h"
#include "RVLShapeFormSupport.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLReferenceArray.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>
#include <QTabWidget>

#include <algorithm>
#include <string>

namespace RVL {

namespace {

// A row's position is its page number and also Kind / 6, so the rows must keep the order of the
// groups in OffsetParameter.
struct TOffsetsPageRow {
  const char *Word;        // the kind's word in the control names
  const char *Page;        // the page's caption
  const char *LabelPrefix; // the labels' captions before the axis
  // Also fixes the label's left edge at 111 minus this width, so the labels end at one x: 103
  // starts at 8, 81 starts at 30.
  int LabelWidth;
  // The X component; Y and Z must follow it directly in the enumeration, because the axis number
  // is added to it.
  PReferenceArray::Component FirstComponent;
};

const TOffsetsPageRow OffsetsPageRows[5] = {
    {"Translate", "Translate", "Translate Offset ", 103, PReferenceArray::cTranslateX},
    {"Rotate", "Rotate", "Rotate Offset ", 91, PReferenceArray::cRotateX},
    {"Scale", "Scale", "Scale Factor ", 88, PReferenceArray::cScaleX},
    {"RotateScaleAxis", "Rotate Scaling Axis", "Rot. Axis Offset ", 101,
     PReferenceArray::cRotateScaleAxisX},
    {"Orbit", "Orbit", "Orbit Offset ", 81, PReferenceArray::cOrbitX},
};

// Tops of the X, Y and Z blocks on a page. The Ignore Wave box sits 44 pixels below a top, so the
// next block has to start below that box.
const int OffsetsBlockTops[3] = {8, 83, 151};
const char OffsetsAxisNames[3] = {'X', 'Y', 'Z'};

// Kind runs from 0 to 29, and the check keeps the row index within the table. For example 10 gives
// row 10 / 6 = 1 and axis 10 % 3 = 1, the Y rotation. The flag's half of the six does not matter
// here, since 6 is a multiple of 3.
PReferenceArray::Component OffsetsComponentOfKind(int Kind) {
  if (Kind < 0 || Kind >= 30)
    FailCheck("false", __FILE__, __LINE__);
  return static_cast<PReferenceArray::Component>(OffsetsPageRows[Kind / 6].FirstComponent +
                                                 Kind % 3);
}

PReferenceArray *CheckedOffsetsArray(PReferenceArray *Array) {
  RVL_CHECK_TEXT(Array != nullptr, "AReferenceArray != NULL");
  return Array;
}

void FinishOffsetsRestore(TRVLCustomObjectDialog *Dialog, PReferenceArray *Array) {
  Array->Interface().UnevaluateParentAndObservers();
  if (Dialog == nullptr)
    return;
  Dialog->NotifyChange(Array, ChangeTypes(), true);
  if (Dialog->EditionTarget() == Array)
    Dialog->Reload();
}

} // namespace

// Offset is 3 * group + axis, from 0 to 14: 13 gives group 4 and axis 1, the orbit's Y. The first
// four groups come from the elements' transform and the last from their orbit. The result refers
// into the array, so editing it edits the array.
PFloatParameter &TRVLReferenceArrayOffsetsDialogForm::OffsetParameter(PReferenceArray &Array,
                                                                      int Offset) {
  PTransform::PCustomParameters *Group;
  switch (Offset / 3) {
  case 0:
    Group = &Array.ElementsTransform().Translation();
    break;
  case 1:
    Group = &Array.ElementsTransform().Rotation();
    break;
  case 2:
    Group = &Array.ElementsTransform().Scaling();
    break;
  case 3:
    Group = &Array.ElementsTransform().RotateAxis();
    break;
  case 4:
    Group = &Array.ElementsOrbit().Orbit();
    break;
  default:
    FailCheck("false", __FILE__, __LINE__);
  }
  switch (Offset % 3) {
  case 0:
    return *Group->X();
  case 1:
    return *Group->Y();
  default:
    return *Group->Z();
  }
}

// Within each six, the first three kinds are Global flags and the last three Ignore Wave flags.
// Kind 16 is 16 % 6 = 4, so it reads Ignore Wave for the Y scale.
bool TRVLReferenceArrayOffsetsDialogForm::KindFlag(const PReferenceArray &Array, int Kind) {
  const PReferenceArray::Component C = OffsetsComponentOfKind(Kind);
  return Kind % 6 < 3 ? Array.GlobalFlag(C) : Array.IgnoreWaveFlag(C);
}

// Must split the kinds exactly as KindFlag does, because Restore reads through one and writes
// through the other.
void TRVLReferenceArrayOffsetsDialogForm::SetKindFlag(PReferenceArray &Array, int Kind,
                                                      bool Value) {
  const PReferenceArray::Component C = OffsetsComponentOfKind(Kind);
  if (Kind % 6 < 3)
    Array.SetGlobalFlag(C, Value);
  else
    Array.SetIgnoreWaveFlag(C, Value);
}

// ---------------------------------------------------------------------------------------------

TRVLReferenceArrayOffsetsDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(
    PReferenceArray *AReferenceArray)
    : TRVLCustomObjectDialogForm::TRVLFloatParameterCommand(
          "Edit Object " + CheckedOffsetsArray(AReferenceArray)->Interface().Caption()),
      ReferenceArray(AReferenceArray) {}

// The constructor does not choose a parameter; DoOnEdition does. The check catches a command that
// never went through it. The pointer leads into the array, so the array has to outlive the
// command.
void TRVLReferenceArrayOffsetsDialogForm::TRVLFloatParameterCommand::Restore() {
  RVL_CHECK_TEXT(Parameter != nullptr, "Parameter != NULL");
  DoRestore(*Parameter);
  FinishFloatParameterRestore(Dialog, ReferenceArray, *Parameter, Key != nullptr);
}

// Kind and Flag are filled in by the click handler after construction.
TRVLReferenceArrayOffsetsDialogForm::TRVLCommand::TRVLCommand(PReferenceArray *AReferenceArray)
    : TRVLCustomObjectDialogForm::TRVLCommand("Edit ReferenceArray " + AReferenceArray->Name()),
      ReferenceArray(AReferenceArray) {}

// Swaps the saved flag with the array's, so the command works in both directions. After a box is
// ticked Flag is false; Restore writes false and keeps true, and the next Restore writes true
// again.
void TRVLReferenceArrayOffsetsDialogForm::TRVLCommand::Restore() {
  const bool Current = KindFlag(*ReferenceArray, Kind);
  SetKindFlag(*ReferenceArray, Kind, Flag);
  Flag = Current;
  FinishOffsetsRestore(Dialog, ReferenceArray);
}

// ---------------------------------------------------------------------------------------------

TRVLReferenceArrayOffsetsDialogForm::TRVLReferenceArrayOffsetsDialogForm(
    TRVLReferenceArrayOffsetsDialog *AOwner)
    : TRVLCustomObjectDialogForm(AOwner), FOffsetsDialog(AOwner) {
  RVL_CHECK_TEXT(AOwner != nullptr, "AOwner != NULL");
  resize(232, 296);
  PageControl_Offsets = new QTabWidget(this);
  PageControl_Offsets->setObjectName(QStringLiteral("PageControl_Offsets"));
  PageControl_Offsets->setGeometry(7, 24, 224, 265);
  PageControl_Offsets->setDocumentMode(true);
  // Five captions do not fit 224 pixels in one row of Qt tabs: scroll buttons reach the rest.
  PageControl_Offsets->setUsesScrollButtons(true);
  for (int K = 0; K < 5; ++K) {
    const TOffsetsPageRow &Row = OffsetsPageRows[K];
    auto *Page = new QWidget;
    Page->setObjectName(QStringLiteral("TabSheet_%1").arg(QLatin1String(Row.Word)));
    // The tab widget takes ownership of the page, which was created without a parent.
    PageControl_Offsets->addTab(Page, QString::fromLatin1(Row.Page));
    TabSheets[static_cast<std::size_t>(K)] = Page;
    // Reset for each page, so the tab chain links the nine controls of one page and never crosses
    // to another.
    QWidget *Previous = nullptr;
    for (int A = 0; A < 3; ++A) {
      // The offset index: page 3 with axis 2 gives 11. The handlers use a control's place in these
      // arrays as this index, so it must agree with OffsetParameter.
      const std::size_t O = static_cast<std::size_t>(3 * K + A);
      const std::string Suffix = std::string(Row.Word) + OffsetsAxisNames[A];
      const int Top = OffsetsBlockTops[A];
      // Captions use a lower-case axis letter, while the object names take the upper-case one from
      // Suffix.
      const std::string Caption = std::string(Row.LabelPrefix) + static_cast<char>('x' + A) + ":";
      Labels[O] =
          NewShapeFormParameterLabel(Page, ("RVLParameterLabel_" + Suffix).c_str(), Caption.c_str(),
                                     111 - Row.LabelWidth, Top + 3, Row.LabelWidth);
      Edits[O] = NewShapeFormEdit(Page, ("RVLEdit_" + Suffix).c_str(), 117, Top, -10000000,
                                  10000000, "0.0#####");
      Edits[O]->resize(81, 21);
      GlobalBoxes[O] = NewShapeFormCheckBox(Page, ("CheckBox_Global" + Suffix).c_str(), "Global",
                                            117, Top + 25, 61);
      IgnoreBoxes[O] = NewShapeFormCheckBox(Page, ("CheckBox_Ignore" + Suffix).c_str(),
                                            "Ignore Wave", 117, Top + 44, 85);
      for (QWidget *Next :
           {static_cast<QWidget *>(Edits[O]), static_cast<QWidget *>(GlobalBoxes[O]),
            static_cast<QWidget *>(IgnoreBoxes[O])}) {
        if (Previous != nullptr)
          setTabOrder(Previous, Next);
        Previous = Next;
      }
      Edits[O]->OnChanged = [this](QObject *Sender) { RVLSpinEdit_TranslateXChanged(Sender); };
      OnShapeFormLabelMouseUp(Labels[O],
                              [this](QObject *Sender, Qt::MouseButton Button, int X, int Y) {
                                RVLParameterLabel_TranslateXMouseUp(Sender, Button, X, Y);
                              });
      // Qt emits clicked on a user's action but not on setChecked, so loading the boxes does not
      // trigger the handler.
      for (QCheckBox *Box : {GlobalBoxes[O], IgnoreBoxes[O]})
        connect(Box, &QCheckBox::clicked, this,
                [this, Box] { CheckBox_GlobalTranslateXClick(Box); });
    }
  }
  PageControl_Offsets->setCurrentIndex(0);
}

// The body runs before QWidget deletes the child controls, so the page control can still be read.
TRVLReferenceArrayOffsetsDialogForm::~TRVLReferenceArrayOffsetsDialogForm() { FormDestroy(this); }

// The cast holds because Edit stores only the result of its dynamic_cast, which is an array or
// null.
PReferenceArray *TRVLReferenceArrayOffsetsDialogForm::Array() const {
  return static_cast<PReferenceArray *>(FReferenceArray);
}

void TRVLReferenceArrayOffsetsDialogForm::FormDestroy(QObject *) {
  // The form can outlive the derived part of its dialog, whose destructor calls
  // ReleaseOffsetsDialog first; the null test keeps the page from being written there after that.
  if (FOffsetsDialog != nullptr)
    FOffsetsDialog->FActivePageIndex = PageControl_Offsets->currentIndex();
}

void TRVLReferenceArrayOffsetsDialogForm::Edit(PPersistent *Target) {
  // Gives null for a null target or for another kind of object, and the check below then fails.
  PReferenceArray *Found = dynamic_cast<PReferenceArray *>(Target);
  FReferenceArray = Found;
  RVL_CHECK_TEXT(FReferenceArray != nullptr, "FReferenceArray != NULL");
  UpdateControls();
}

void TRVLReferenceArrayOffsetsDialogForm::Reload() {
  RVL_CHECK_TEXT(FReferenceArray != nullptr, "FReferenceArray!=NULL");
  UpdateControls();
}

// Does the full refresh, flags included, and so fails without an array.
void TRVLReferenceArrayOffsetsDialogForm::ReloadParameters() { Reload(); }

void TRVLReferenceArrayOffsetsDialogForm::UpdateControls() {
  FUpdating = true;
  // One frame serves all fifteen offsets, so the pages show the same moment.
  const int Frame = GetFrameOnEdition();
  PReferenceArray &A = *Array();
  for (int O = 0; O < OffsetCount; ++O) {
    const std::size_t I = static_cast<std::size_t>(O);
    ShowShapeFormParameter(Edits[I], Labels[I], OffsetParameter(A, O), Frame);
    // Turns an offset index into a flag kind: 7 is page 2, axis 1, giving 13 for Global and 16 for
    // Ignore Wave. The click handler uses the same formula.
    const int GlobalKind = 6 * (O / 3) + O % 3;
    GlobalBoxes[I]->setChecked(KindFlag(A, GlobalKind));
    IgnoreBoxes[I]->setChecked(KindFlag(A, GlobalKind + 3));
  }
  FUpdating = false;
}

void TRVLReferenceArrayOffsetsDialogForm::DoOnEdition(PFloatParameter &Parameter,
                                                      TRVLFloatParameterCommand *Command,
                                                      double Value) {
  // Restore depends on this pointer, so it is set before the command is recorded and pushed.
  Command->Parameter = &Parameter;
  const bool Created = RecordFloatParameterEdit(Parameter, *Command, Value, GetFrameOnEdition());
  const TRVLFloatEditNotes Notes = NoteFloatParameterEdit(Parameter, Created);
  PushCommand(Command);
  Array()->Interface().UnevaluateParentAndObservers();
  NotifyFloatParameterEdit(Dialog(), Array(), Notes);
}

void TRVLReferenceArrayOffsetsDialogForm::RVLSpinEdit_TranslateXChanged(QObject *Sender) {
  if (FReferenceArray == nullptr)
    return;
  auto *Command = new TRVLFloatParameterCommand(Array());
  const int Frame = GetFrameOnEdition();
  // Serves all the edit fields; the place found is the offset index, so the first orbit field
  // gives 12.
  const auto Found = std::find(Edits.begin(), Edits.end(), Sender);
  if (Found == Edits.end()) {
    // Not pushed yet, so the command is still this handler's to free.
    delete Command;
    FailCheck("false", __FILE__, __LINE__);
  }
  const std::size_t I = static_cast<std::size_t>(Found - Edits.begin());
  PFloatParameter &P = OffsetParameter(*Array(), static_cast<int>(I));
  DoOnEdition(P, Command, Edits[I]->Value());
  ShowShapeFormParameter(Edits[I], Labels[I], P, Frame);
}

void TRVLReferenceArrayOffsetsDialogForm::RVLParameterLabel_TranslateXMouseUp(
    QObject *Sender, Qt::MouseButton Button, int X, int Y) {
  if (Button != Qt::RightButton)
    return;
  const auto Found = std::find(Labels.begin(), Labels.end(), Sender);
  if (Found == Labels.end())
    FailCheck("false && \"not here\"", __FILE__, __LINE__);
  RequestParameterPopupMenu(Array(),
                            OffsetParameter(*Array(), static_cast<int>(Found - Labels.begin())),
                            (*Found)->mapToGlobal(QPoint(X, Y)));
}

void TRVLReferenceArrayOffsetsDialogForm::CheckBox_GlobalTranslateXClick(QObject *Sender) {
  if (FReferenceArray == nullptr || FUpdating)
    return;
  auto *Command = new TRVLCommand(Array());
  // Stays -1 until a box matches, which also ends the search.
  int Kind = -1;
  QCheckBox *Box = nullptr;
  for (int O = 0; O < OffsetCount && Kind < 0; ++O) {
    const std::size_t I = static_cast<std::size_t>(O);
    const int GlobalKind = 6 * (O / 3) + O % 3;
    if (Sender == GlobalBoxes[I]) {
      Kind = GlobalKind;
      Box = GlobalBoxes[I];
    } else if (Sender == IgnoreBoxes[I]) {
      Kind = GlobalKind + 3;
      Box = IgnoreBoxes[I];
    }
  }
  if (Box == nullptr) {
    delete Command;
    FailCheck("false", __FILE__, __LINE__);
  }
  Command->Kind = static_cast<std::uint8_t>(Kind);
  // Saves the array's flag before it is overwritten; this is the value the first Restore brings
  // back.
  Command->Flag = KindFlag(*Array(), Kind);
  // Qt has already toggled the box when clicked arrives, so isChecked is the new value while the
  // array still held the old one.
  SetKindFlag(*Array(), Kind, Box->isChecked());
  Array()->Interface().UnevaluateParentAndObservers();
  PushCommand(Command);
  NotifyChange(Array(), ChangeTypes(), true);
}

} // namespace RVL
