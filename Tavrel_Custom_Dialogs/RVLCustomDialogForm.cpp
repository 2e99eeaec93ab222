/*
 * Gives roll-up dialog forms their shared behaviour: a caption strip above the controls, locking
 * of the direct children, and undo of float parameter edits. The constructor builds the strip only
 * for a dialog that already has a caption, and later layout code treats a null FTitle as having no
 * strip. SetLocked asks two virtual hooks about each child, so a concrete form changes the policy
 * without repeating the loop. Undo and redo run the same restore routine, which turns the recorded
 * state around on each call.
 */
#include "Tavrel_Custom_Dialogs/RVLCustomDialogForm.h"

#include "Tavrel_Custom_Dialogs/RVLCustomDialog.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatParameter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLKey.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLSequence.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLTrack.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QLabel>
#include <QResizeEvent>

#include <algorithm>
#include <iostream>
#include <limits>

namespace RVL {

TRVLCustomDialogForm::TRVLFloatParameterCommand::TRVLFloatParameterCommand(std::string Description)
    : TRVLCommand(std::move(Description)) {}

// OwnsKey is true only while the key is out of its sequence, so a command dropped while its key is
// in place leaves that key to the sequence.
TRVLCustomDialogForm::TRVLFloatParameterCommand::~TRVLFloatParameterCommand() {
  if (OwnsKey && Key != nullptr) {
    // A command may be freed while an exception unwinds: a key that still has a sequence is
    // reported and left, never thrown about.
    if (Key->Parent() != nullptr)
      std::cerr << "TRVLFloatParameterCommand: an owned key is still in a sequence\n";
    else
      delete Key;
  }
}

namespace {

// Undo and redo are the same call, because each run leaves behind what the next one needs. With no
// key, a stored 2 and a current 5 become a parameter of 2 and a stored 5, and the next run swaps
// them back.
template <class TWidth>
void RestoreFloatParameterInWidth(PFloatParameter &P, int Frame, PKey *Key, TWidth &Value,
                                  bool &OwnsKey) {
  if (Key == nullptr) {
    // The current value must be read before SetValue overwrites it, or there would be nothing left
    // to store for the opposite step.
    const TWidth Current = static_cast<TWidth>(P.Value(Frame));
    P.SetValue(static_cast<double>(Value), Frame);
    Value = Current;
    return;
  }
  RVL_CHECK_TEXT(P.Track() != nullptr, "P.Track()!= NULL");
  PSequence *Sequence = P.Track()->Sequence();
  RVL_CHECK_TEXT(Sequence != nullptr, "P.Track()->Sequence() != NULL");
  // Whether a key stands at Frame decides the direction: an empty frame means the key was taken
  // out and goes back in, an occupied one means it has to come out.
  PKey *MyKey = Sequence->GetKey(Frame);
  if (MyKey == nullptr) {
    Key->Interface()->InsertTo(Frame, *Sequence->Interface());
    OwnsKey = false;
  } else {
    // Another key at this frame means the track was changed outside this command; detaching it
    // would take ownership of a key the command did not create.
    RVL_CHECK_TEXT(MyKey == Key, "MyKey == Key");
    Key->Interface()->DetachFromParent();
    // Ownership changes hands only after the detach has returned, so a failure before this point
    // leaves the key with its sequence.
    OwnsKey = true;
  }
}

} // namespace

void DoRestoreFloatParameter(PFloatParameter &P, int Frame, PKey *Key, double &Value,
                             bool &OwnsKey) {
  RestoreFloatParameterInWidth(P, Frame, Key, Value, OwnsKey);
}

void DoRestoreFloatParameter(PFloatParameter &P, int Frame, PKey *Key, float &Value,
                             bool &OwnsKey) {
  RestoreFloatParameterInWidth(P, Frame, Key, Value, OwnsKey);
}

void TRVLCustomDialogForm::TRVLFloatParameterCommand::DoRestore(PFloatParameter &Parameter) {
  DoRestoreFloatParameter(Parameter, Frame, Key, Value, OwnsKey);
}

namespace {

// The strip is 15 pixels high, or as high as its caption needs in its font.
int TitleHeight(const QLabel &Title) { return std::max(15, Title.sizeHint().height()); }

} // namespace

TRVLCustomDialogForm::TRVLCustomDialogForm(TRVLCustomDialog *Dialog)
    : QWidget(nullptr, Qt::Widget | Qt::FramelessWindowHint), FDialog(Dialog) {
  // The check has to come before the caption is read through the same pointer.
  RVL_CHECK_TEXT(FDialog != nullptr, "FDialog != NULL");
  setAutoFillBackground(true);
  if (!Dialog->Caption.isEmpty()) {
    FTitle = new QLabel(QStringLiteral(" ") + Dialog->Caption, this);
    FTitle->setObjectName(QStringLiteral("TitleStrip"));
    QFont Font = FTitle->font();
    Font.setBold(true);
    FTitle->setFont(Font);
    FTitle->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    FTitle->setLineWidth(1);
    FTitle->setAutoFillBackground(true);
    QPalette Palette = FTitle->palette();
    Palette.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    Palette.setColor(QPalette::WindowText, Qt::black);
    FTitle->setPalette(Palette);
    FTitle->setGeometry(0, 0, width(), TitleHeight(*FTitle));
  }
}

TRVLCustomDialogForm::~TRVLCustomDialogForm() = default;

void TRVLCustomDialogForm::resizeEvent(QResizeEvent *Event) {
  QWidget::resizeEvent(Event);
  // The strip keeps the top of the form, across its whole width.
  if (FTitle != nullptr)
    FTitle->setGeometry(0, 0, width(), TitleHeight(*FTitle));
}

// The least width is set even for a form without a strip; only the downward shift depends on
// FTitle.
void TRVLCustomDialogForm::KeepDesignedLayout() {
  // Only a width the form was given: an unsized widget's default width is no design.
  if (testAttribute(Qt::WA_Resized))
    setMinimumWidth(std::max(minimumWidth(), width()));
  if (FTitle == nullptr)
    return;
  constexpr int Gap = 2;
  const QList<QWidget *> Controls = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
  int Top = std::numeric_limits<int>::max();
  for (const QWidget *Control : Controls)
    if (Control != FTitle && !Control->isWindow())
      Top = std::min(Top, Control->y());
  // With a strip of 15 pixels and the highest control at y 4, Shift is 15 + 2 - 4 = 13 and that
  // control moves to 17. A second run then finds 15 + 2 - 17 = 0 and returns.
  const int Shift = TitleHeight(*FTitle) + Gap - Top;
  if (Top == std::numeric_limits<int>::max() || Shift <= 0)
    return;
  for (QWidget *Control : Controls)
    if (Control != FTitle && !Control->isWindow())
      Control->move(Control->x(), Control->y() + Shift);
  if (minimumHeight() > 0)
    setMinimumHeight(minimumHeight() + Shift);
  // QWIDGETSIZE_MAX is Qt's value for no limit and stays as it is. A real limit must rise before
  // resize(), which Qt keeps within the maximum.
  if (maximumHeight() < QWIDGETSIZE_MAX)
    setMaximumHeight(maximumHeight() + Shift);
  resize(width(), height() + Shift);
}

bool TRVLCustomDialogForm::DisabledControlIfLocked(QWidget *Control) {
  RVL_CHECK_TEXT(Control != nullptr, "rhs != NULL");
  return true;
}

bool TRVLCustomDialogForm::EnabledControlIfUnlocked(QWidget *Control) {
  RVL_CHECK_TEXT(Control != nullptr, "rhs != NULL");
  return true;
}

void TRVLCustomDialogForm::DoOnChangeNotification(ChangeTypes) {}

void TRVLCustomDialogForm::ReloadParameters() {}

TRVLParameterLabelState TRVLCustomDialogForm::GetParameterState(PParameter &Parameter, int Frame) {
  PTrack *Track = Parameter.Track();
  if (Track == nullptr || Track->Sequence() == nullptr)
    return tsClear;
  return Track->Sequence()->HasKey(Frame) ? tsKey : tsSequence;
}

// FDialog can be null once the dialog has let go of a form that still awaits deletion; this getter
// and the next two then answer with fixed defaults instead of following the pointer.
int TRVLCustomDialogForm::GetFrameOnEdition() const {
  return FDialog != nullptr ? FDialog->GetFrameOnEdition() : -1;
}

bool TRVLCustomDialogForm::GetTextureAxisVisibility() const {
  return FDialog != nullptr ? FDialog->GetTextureAxisVisibility() : true;
}

QString TRVLCustomDialogForm::GetSupportedImagesFilter() const {
  return FDialog != nullptr ? TRVLCustomDialog::GetSupportedImagesFilter() : QString();
}

// A call with the present state returns at once, so a child added while the form is locked is not
// disabled by locking again. FLocked is written last: if a hook fails midway, the old state stands
// and the same call can be repeated.
void TRVLCustomDialogForm::SetLocked(bool Value) {
  if (Value == FLocked)
    return;
  // Direct children only, in their order; nested controls follow their container.
  const QList<QWidget *> Controls = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
  for (QWidget *Control : Controls)
    Control->setEnabled(Value ? !DisabledControlIfLocked(Control)
                              : EnabledControlIfUnlocked(Control));
  FLocked = Value;
}

} // namespace RVL
