/*
 * Builds four option pages with Qt and carries values between their controls and a matching set of
 * options. Each constructor only creates and places the controls; DoEdit later receives the set,
 * checks its type, keeps a pointer to it and fills the controls. From there the pages differ: the
 * action buffer and animation pages write to the set in their change handlers, while the time line
 * and dialogs pages write in DoCommit. The kept pointer is null until DoEdit has run, so the
 * handlers and DoCommit test it first.
 */
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerAnimationOptionsFrames.h"

#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerAnimationOptions.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace RVL {
namespace {

// The frame becomes the Qt parent, so the group is deleted together with the page. Left edge and
// width are the same for each group; callers stack groups by choosing Top and Height.
QGroupBox *AnimationFramesGroup(QWidget *Frame, const char *Caption, int Top, int Height) {
  auto *Group = new QGroupBox(QString::fromUtf8(Caption), Frame);
  Group->setGeometry(8, Top, 304, Height);
  return Group;
}

// The label is not returned, since the parent owns it and no page changes it later. Left and Top
// count from the corner of the parent group, not of the page.
void AnimationFramesLabel(QWidget *Parent, const char *Caption, int Left, int Top) {
  auto *Label = new QLabel(QString::fromUtf8(Caption), Parent);
  Label->setGeometry(Left, Top, 120, 20);
}

// The order of Items fixes the index of each entry. The pages convert that index to and from an
// enumeration by a plain cast, so the captions must stand in the order of the enumeration's
// values.
QComboBox *AnimationFramesList(QWidget *Parent, const char *Name,
                               std::initializer_list<const char *> Items) {
  auto *Box = new QComboBox(Parent);
  Box->setObjectName(QString::fromLatin1(Name));
  for (const char *Item : Items)
    Box->addItem(QString::fromUtf8(Item));
  // Both lists made here have three entries, so the whole list opens without scrolling.
  Box->setMaxVisibleItems(3);
  return Box;
}

} // namespace

// --- Action buffer

TRVLModelerActionBufferOptionsDialogFrame::TRVLModelerActionBufferOptionsDialogFrame(QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Group = AnimationFramesGroup(this, "Action buffer", 0, 56);
  AnimationFramesLabel(Group, "Count:", 12, 22);
  RVLNumEdit_Count = new TRVLNumEdit(Group);
  RVLNumEdit_Count->setObjectName(QStringLiteral("RVLNumEdit_Count"));
  RVLNumEdit_Count->setGeometry(140, 20, 80, 21);
  RVLNumEdit_Count->SetDecimalPlaces(0);
  RVLNumEdit_Count->SetMax(1024);
  RVLNumEdit_Count->SetMin(1);
  // Attached after the limits are set, so that setting them cannot reach the handler.
  RVLNumEdit_Count->OnChanged = [this](QObject *) { RVLNumEdit_CountChanged(); };
}

// A null pointer or a set of another type gives null in the cast and ends in FailCheck.
void TRVLModelerActionBufferOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FActionBufferOptions = dynamic_cast<TRVLModelerActionBufferOptions *>(Options);
  if (FActionBufferOptions == nullptr)
    FailCheck("FActionBufferOptions != NULL", __FILE__, __LINE__);
  RVLNumEdit_Count->SetValue(FActionBufferOptions->BufferSize());
}

void TRVLModelerActionBufferOptionsDialogFrame::RVLNumEdit_CountChanged() {
  // Nothing is written before DoEdit has supplied a set or while Editing() is true, so filling the
  // field does not write back to the set. The field's minimum of 1 keeps the number positive for
  // the conversion to unsigned.
  if (FActionBufferOptions != nullptr && !Editing())
    FActionBufferOptions->SetBufferSize(static_cast<unsigned int>(RVLNumEdit_Count->Value()));
}

// --- Time line

TRVLModelerTimeLineOptionsDialogFrame::TRVLModelerTimeLineOptionsDialogFrame(QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  // The three groups are stacked with a gap of 4: this one ends at 48 and the next starts at 52,
  // which ends at 108 and is followed by the one at 112.
  QGroupBox *Tracks = AnimationFramesGroup(this, "Tracks submenus", 0, 48);
  CheckBox_UseTracksSubmenus =
      new QCheckBox(QStringLiteral("Use tracks submenus for vectors and colors"), Tracks);
  CheckBox_UseTracksSubmenus->setObjectName(QStringLiteral("CheckBox_UseTracksSubmenus"));
  CheckBox_UseTracksSubmenus->setGeometry(12, 20, 280, 20);
  QGroupBox *Interpolation = AnimationFramesGroup(this, "New key interpolation", 52, 56);
  AnimationFramesLabel(Interpolation, "Interpolation:", 12, 22);
  // The entries follow Interpolation_Kind: clamp 0, linear 1, Catmull-Rom 2.
  ComboBox_Interpolation = AnimationFramesList(Interpolation, "ComboBox_Interpolation",
                                               {"Clamp", "Linear", "Catmull-Rom"});
  ComboBox_Interpolation->setGeometry(140, 20, 150, 22);
  GroupBox_ChannelsRange = AnimationFramesGroup(this, "Channels range", 112, 48);
  CheckBox_ChannelsRange =
      new QCheckBox(QStringLiteral("Show channels range"), GroupBox_ChannelsRange);
  CheckBox_ChannelsRange->setObjectName(QStringLiteral("CheckBox_ChannelsRange"));
  CheckBox_ChannelsRange->setGeometry(12, 20, 280, 20);
  // Hiding the group hides the check box in it as well. DoEdit still fills that box and DoCommit
  // still reads it, so the flag passes through the page unchanged.
  GroupBox_ChannelsRange->hide();
}

void TRVLModelerTimeLineOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FTimeLineOptions = dynamic_cast<TRVLModelerTimeLineOptions *>(Options);
  if (FTimeLineOptions == nullptr)
    FailCheck("FTimeLineOptions != NULL", __FILE__, __LINE__);
  CheckBox_UseTracksSubmenus->setChecked(FTimeLineOptions->UseTracksSubmenus());
  // The enumeration value serves as the list index: ikCatmullRom is 2 and selects the third entry.
  ComboBox_Interpolation->setCurrentIndex(FTimeLineOptions->DefaultInterpolation());
  CheckBox_ChannelsRange->setChecked(FTimeLineOptions->ShowChannelsRange());
}

void TRVLModelerTimeLineOptionsDialogFrame::DoCommit() {
  // A page that was never given a set has nothing to write.
  if (FTimeLineOptions == nullptr)
    return;
  FTimeLineOptions->SetUseTracksSubmenus(CheckBox_UseTracksSubmenus->isChecked());
  FTimeLineOptions->SetShowChannelsRange(CheckBox_ChannelsRange->isChecked());
  // With no entry selected the index is -1, which the setter turns into clamp.
  FTimeLineOptions->SetDefaultInterpolation(
      static_cast<TRVLModelerTimeLineOptions::Interpolation_Kind>(
          ComboBox_Interpolation->currentIndex()));
}

// --- Animation

TRVLModelerAnimationOptionsDialogFrame::TRVLModelerAnimationOptionsDialogFrame(QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Group = AnimationFramesGroup(this, "Animation", 0, 84);
  AnimationFramesLabel(Group, "Frames per second:", 12, 22);
  RVLSpinEdit_FramesPerSecond = new TRVLSpinEdit(Group);
  RVLSpinEdit_FramesPerSecond->setObjectName(QStringLiteral("RVLSpinEdit_FramesPerSecond"));
  RVLSpinEdit_FramesPerSecond->setGeometry(140, 20, 80, 21);
  RVLSpinEdit_FramesPerSecond->SetDecimalPlaces(0);
  RVLSpinEdit_FramesPerSecond->SetEditDecimalPlaces(0);
  // These limits are the ones SetFramesPerSecond keeps to, so a number the field accepts is stored
  // as it is.
  RVLSpinEdit_FramesPerSecond->SetMax(128);
  RVLSpinEdit_FramesPerSecond->SetMin(1);
  AnimationFramesLabel(Group, "Animation mode:", 12, 52);
  ComboBox_AnimationMode =
      AnimationFramesList(Group, "ComboBox_AnimationMode", {"Normal", "Cyclic", "Ping-pong"});
  ComboBox_AnimationMode->setGeometry(140, 50, 150, 22);
  RVLSpinEdit_FramesPerSecond->OnChange = [this](QObject *) {
    RVLSpinEdit_FramesPerSecondChanged();
  };
  // The signal has overloads in Qt 5, hence qOverload. It is connected after the entries are
  // added, because adding the first one already moves the index from -1 to 0.
  connect(ComboBox_AnimationMode, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this](int) { ComboBox_AnimationModeChange(); });
}

void TRVLModelerAnimationOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FAnimationOptions = dynamic_cast<TRVLModelerAnimationOptions *>(Options);
  if (FAnimationOptions == nullptr)
    FailCheck("FAnimationOptions != NULL", __FILE__, __LINE__);
  RVLSpinEdit_FramesPerSecond->SetValue(FAnimationOptions->FramesPerSecond());
  // setCurrentIndex emits the change signal just as a choice by the user does; the Editing() test
  // in the handler tells the two apart.
  ComboBox_AnimationMode->setCurrentIndex(FAnimationOptions->AnimationMode());
}

void TRVLModelerAnimationOptionsDialogFrame::RVLSpinEdit_FramesPerSecondChanged() {
  if (FAnimationOptions != nullptr && !Editing())
    FAnimationOptions->SetFramesPerSecond(
        static_cast<unsigned int>(RVLSpinEdit_FramesPerSecond->GetValue()));
}

void TRVLModelerAnimationOptionsDialogFrame::ComboBox_AnimationModeChange() {
  // The list index is the mode itself, for example 2 for ping-pong. An index of -1 would become
  // normal mode in the setter.
  if (FAnimationOptions != nullptr && !Editing())
    FAnimationOptions->SetAnimationMode(static_cast<TRVLModelerAnimationOptions::TRVLAnimationMode>(
        ComboBox_AnimationMode->currentIndex()));
}

// --- Dialogs

TRVLModelerDialogsOptionsDialogFrame::TRVLModelerDialogsOptionsDialogFrame(QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Group = AnimationFramesGroup(this, "State", 0, 48);
  // No signal is connected, so a click changes only the box until DoCommit copies its state.
  CheckBox_RememberState = new QCheckBox(QStringLiteral("Remember state between sessions"), Group);
  CheckBox_RememberState->setObjectName(QStringLiteral("CheckBox_RememberState"));
  CheckBox_RememberState->setGeometry(12, 20, 280, 20);
}

void TRVLModelerDialogsOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FDialogsOptions = dynamic_cast<TRVLModelerDialogsOptions *>(Options);
  if (FDialogsOptions == nullptr)
    FailCheck("FDialogsOptions != NULL", __FILE__, __LINE__);
  CheckBox_RememberState->setChecked(FDialogsOptions->RememberStateBetweenSessions());
}

void TRVLModelerDialogsOptionsDialogFrame::DoCommit() {
  if (FDialogsOptions != nullptr)
    FDialogsOptions->SetRememberStateBetweenSessions(CheckBox_RememberState->isChecked());
}

} // namespace RVL
