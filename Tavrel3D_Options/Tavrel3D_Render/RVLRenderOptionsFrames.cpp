/*
 * Builds the option pages for rendering and moves values between their controls and the option
 * objects. Each page creates its controls in the constructor, takes its options object in DoEdit,
 * which fills the controls, and writes them back in DoCommit. The options pointer kept by DoEdit
 * is the state the handlers share; while it is null, DoCommit and the handlers that use it return
 * at once. Qt's clicked signal is not sent when code calls setChecked, so DoEdit calls the click
 * handlers itself to bring the enabled states in line.
 */
#include "Tavrel3D_Options/Tavrel3D_Render/RVLRenderOptionsFrames.h"

#include "Tavrel3D_Controls/RVLButtonEdit.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Options/Tavrel3D_Render/RVLRenderDefaultOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Render/RVLRenderIntegrationOptions.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

namespace RVL {
namespace {

// The Qt parent passed to each of these helpers owns the new widget, so the frames keep plain
// pointers and delete nothing.
QGroupBox *RenderFramesGroup(QWidget *Frame, const char *Caption, int Top, int Height) {
  auto *Group = new QGroupBox(QString::fromUtf8(Caption), Frame);
  Group->setGeometry(8, Top, 360, Height);
  return Group;
}

// A null Name leaves the object name unset; it is used for fixed captions that the frames keep no
// pointer to.
QLabel *RenderFramesLabel(QWidget *Parent, const char *Name, const char *Caption, int Left, int Top,
                          int Width = 110) {
  auto *Label = new QLabel(QString::fromUtf8(Caption), Parent);
  if (Name != nullptr)
    Label->setObjectName(QString::fromLatin1(Name));
  Label->setGeometry(Left, Top, Width, 20);
  return Label;
}

// Callers that store a whole number pass 0 decimals and a lower limit of 0 or more, and their
// integer casts on commit count on that.
TRVLNumEdit *RenderFramesNumber(QWidget *Parent, const char *Name, int Decimals, double Low,
                                double High, int Left, int Top) {
  auto *Edit = new TRVLNumEdit(Parent);
  Edit->setObjectName(QString::fromLatin1(Name));
  Edit->SetDecimalPlaces(Decimals);
  Edit->SetMax(High);
  Edit->SetMin(Low);
  Edit->setGeometry(Left, Top, 80, 21);
  return Edit;
}

QCheckBox *RenderFramesCheck(QWidget *Parent, const char *Name, const char *Caption, int Left,
                             int Top) {
  auto *Box = new QCheckBox(QString::fromUtf8(Caption), Parent);
  Box->setObjectName(QString::fromLatin1(Name));
  Box->setGeometry(Left, Top, 220, 20);
  return Box;
}

// The order of Items matters: the frames turn the list index into the stored value by position, so
// inserting or reordering an entry changes what is saved.
QComboBox *RenderFramesList(QWidget *Parent, const char *Name,
                            std::initializer_list<const char *> Items, int Left, int Top) {
  auto *Box = new QComboBox(Parent);
  Box->setObjectName(QString::fromLatin1(Name));
  for (const char *Item : Items)
    Box->addItem(QString::fromUtf8(Item));
  Box->setGeometry(Left, Top, 170, 22);
  return Box;
}

} // namespace

// --- Animation

TRVLRenderAnimationDefaultOptionsDialogFrame::TRVLRenderAnimationDefaultOptionsDialogFrame(
    QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Group = RenderFramesGroup(this, "Animation", 0, 84);
  RenderFramesLabel(Group, nullptr, "Initial frame:", 12, 22);
  RVLNumEdit_InitialFrame =
      RenderFramesNumber(Group, "RVLNumEdit_InitialFrame", 0, 0, 9999, 130, 20);
  RenderFramesLabel(Group, nullptr, "Final frame:", 12, 52);
  RVLNumEdit_FinalFrame = RenderFramesNumber(Group, "RVLNumEdit_FinalFrame", 0, 0, 9999, 130, 50);
  RVLNumEdit_InitialFrame->OnChanged = [this](QObject *) { RVLNumEdit_InitialFrameChanged(); };
  RVLNumEdit_FinalFrame->OnChanged = [this](QObject *) { RVLNumEdit_FinalFrameChanged(); };
}

// The cast gives null for an options object of another type as well as for a null argument, and
// both end in the check below.
void TRVLRenderAnimationDefaultOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FAnimationOptions = dynamic_cast<TRVLRenderAnimationDefaultOptions *>(Options);
  if (FAnimationOptions == nullptr)
    FailCheck("FAnimationOptions != NULL", "RVLRenderAnimationDefaultOptionsDialogFrame", 38);
  RVLNumEdit_InitialFrame->SetValue(FAnimationOptions->InitialFrame());
  RVLNumEdit_FinalFrame->SetValue(FAnimationOptions->FinalFrame());
}

void TRVLRenderAnimationDefaultOptionsDialogFrame::RVLNumEdit_InitialFrameChanged() {
  if (FAnimationOptions == nullptr)
    return;
  // The new value goes into the options first, so that the comparison below sees the stored pair.
  // With a range of 10 to 20, entering 50 as the initial frame moves the final frame to 50 too.
  FAnimationOptions->SetInitialFrame(static_cast<int>(RVLNumEdit_InitialFrame->Value()));
  if (FAnimationOptions->FinalFrame() < FAnimationOptions->InitialFrame()) {
    FAnimationOptions->SetFinalFrame(FAnimationOptions->InitialFrame());
    RVLNumEdit_FinalFrame->SetValue(FAnimationOptions->FinalFrame());
  }
}

// Mirror of the initial frame handler: with a range of 10 to 20, entering 5 as the final frame
// moves the initial frame down to 5.
void TRVLRenderAnimationDefaultOptionsDialogFrame::RVLNumEdit_FinalFrameChanged() {
  if (FAnimationOptions == nullptr)
    return;
  FAnimationOptions->SetFinalFrame(static_cast<int>(RVLNumEdit_FinalFrame->Value()));
  if (FAnimationOptions->FinalFrame() < FAnimationOptions->InitialFrame()) {
    FAnimationOptions->SetInitialFrame(FAnimationOptions->FinalFrame());
    RVLNumEdit_InitialFrame->SetValue(FAnimationOptions->InitialFrame());
  }
}

void TRVLRenderAnimationDefaultOptionsDialogFrame::DoCommit() {
  if (FAnimationOptions == nullptr)
    return;
  // Both edits are read as they stand; the pulling of one frame by the other belongs to the change
  // handlers and is not repeated here.
  FAnimationOptions->SetInitialFrame(static_cast<int>(RVLNumEdit_InitialFrame->Value()));
  FAnimationOptions->SetFinalFrame(static_cast<int>(RVLNumEdit_FinalFrame->Value()));
}

// --- Anti-aliasing

TRVLRenderAntiAliasDefaultOptionsDialogFrame::TRVLRenderAntiAliasDefaultOptionsDialogFrame(
    QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Group = RenderFramesGroup(this, "Anti aliasing", 0, 180);
  CheckBox_AA = RenderFramesCheck(Group, "CheckBox_AA", "Enable anti-aliasing", 12, 20);
  Label_Method = RenderFramesLabel(Group, "Label_Method", "Method:", 12, 50);
  ComboBox_Method = RenderFramesList(Group, "ComboBox_Method",
                                     {"Adaptive non-recursive", "Adaptive recursive"}, 130, 48);
  CheckBox_Jitter = RenderFramesCheck(Group, "CheckBox_Jitter", "Jitter", 12, 80);
  // The helper makes boxes 220 wide, which would reach under the jitter amount at 130; a width of
  // 110 ends this one at 122.
  CheckBox_Jitter->setGeometry(12, 80, 110, 20);
  RVLNumEdit_Jitter = RenderFramesNumber(Group, "RVLNumEdit_Jitter", 3, -1000000000.0, 4, 130, 80);
  Label_Threshold = RenderFramesLabel(Group, "Label_Threshold", "Threshold:", 12, 112);
  RVLNumEdit_Threshold = RenderFramesNumber(Group, "RVLNumEdit_Threshold", 3, 0, 3, 130, 110);
  Label_Sampling = RenderFramesLabel(Group, "Label_Sampling", "Sampling:", 12, 142);
  ComboBox_Sampling = RenderFramesList(
      Group, "ComboBox_Sampling",
      {"2 x 2", "3 x 3", "4 x 4", "5 x 5", "6 x 6", "7 x 7", "8 x 8", "9 x 9"}, 130, 140);
  // A new check box is unchecked, so the dependent controls start disabled to match it. A control
  // added to the page must join this list and the one in CheckBox_AAClick.
  for (QWidget *Control : std::initializer_list<QWidget *>{
           Label_Method, ComboBox_Method, CheckBox_Jitter, RVLNumEdit_Jitter, Label_Threshold,
           RVLNumEdit_Threshold, Label_Sampling, ComboBox_Sampling})
    Control->setEnabled(false);
  connect(CheckBox_AA, &QCheckBox::clicked, this, [this] { CheckBox_AAClick(); });
  connect(CheckBox_Jitter, &QCheckBox::clicked, this, [this] { CheckBox_JitterClick(); });
}

// Applies the main check box to its dependent controls. The jitter amount is left out of the list
// because it depends on two boxes, and the closing call settles it.
void TRVLRenderAntiAliasDefaultOptionsDialogFrame::CheckBox_AAClick() {
  const bool On = CheckBox_AA->isChecked();
  for (QWidget *Control : std::initializer_list<QWidget *>{
           Label_Method, ComboBox_Method, Label_Threshold, RVLNumEdit_Threshold, Label_Sampling,
           ComboBox_Sampling, CheckBox_Jitter})
    Control->setEnabled(On);
  CheckBox_JitterClick();
}

void TRVLRenderAntiAliasDefaultOptionsDialogFrame::CheckBox_JitterClick() {
  // Both boxes count: with jitter checked but anti-aliasing off, the amount stays disabled, and it
  // comes back when anti-aliasing is switched on again.
  RVLNumEdit_Jitter->setEnabled(CheckBox_AA->isChecked() && CheckBox_Jitter->isChecked());
}

void TRVLRenderAntiAliasDefaultOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FAntiAliasOptions = dynamic_cast<TRVLRenderAntiAliasDefaultOptions *>(Options);
  if (FAntiAliasOptions == nullptr)
    FailCheck("FAntiAliasOptions != NULL", "RVLRenderAntiAliasDefaultOptionsDialogFrame", 37);
  RVLNumEdit_Threshold->SetValue(FAntiAliasOptions->Threshold());
  RVLNumEdit_Jitter->SetValue(FAntiAliasOptions->JitterAmount());
  CheckBox_AA->setChecked(FAntiAliasOptions->EnableAntiAlias());
  CheckBox_Jitter->setChecked(FAntiAliasOptions->EnableJitter());
  // Methods are numbered from 1 and list entries from 0, so method 1 selects "Adaptive
  // non-recursive" and method 2 "Adaptive recursive".
  ComboBox_Method->setCurrentIndex(FAntiAliasOptions->SamplingMethod() - 1);
  // The list starts at "2 x 2", so the index is the depth less 2: depth 2 gives index 0 and depth
  // 9 gives index 7, the last entry.
  ComboBox_Sampling->setCurrentIndex(FAntiAliasOptions->Depth() - 2);
  // Has to come after both setChecked calls, since the enabled states are worked out from the
  // boxes.
  CheckBox_AAClick();
}

void TRVLRenderAntiAliasDefaultOptionsDialogFrame::DoCommit() {
  if (FAntiAliasOptions == nullptr)
    return;
  // Values are written even while their controls are disabled, so switching anti-aliasing off does
  // not lose the threshold, jitter, method or depth.
  FAntiAliasOptions->SetThreshold(static_cast<float>(RVLNumEdit_Threshold->Value()));
  FAntiAliasOptions->SetJitterAmount(static_cast<float>(RVLNumEdit_Jitter->Value()));
  FAntiAliasOptions->SetEnableAntiAlias(CheckBox_AA->isChecked());
  FAntiAliasOptions->SetEnableJitter(CheckBox_Jitter->isChecked());
  // Reverses the offset used in DoEdit: index 0 is stored as method 1. The two offsets must change
  // together.
  FAntiAliasOptions->SetSamplingMethod(
      static_cast<TRVLRenderAntiAliasDefaultOptions::Sampling_Method>(
          ComboBox_Method->currentIndex() + 1));
  // Same pairing for the depth: "5 x 5" is index 3 and is stored as 5.
  FAntiAliasOptions->SetDepth(static_cast<unsigned char>(ComboBox_Sampling->currentIndex() + 2));
}

// --- Output

TRVLRenderOutputDefaultOptionsDialogFrame::TRVLRenderOutputDefaultOptionsDialogFrame(QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Output = RenderFramesGroup(this, "Output", 0, 110);
  CheckBox_Save = RenderFramesCheck(Output, "CheckBox_Save", "Save Rendered Image", 12, 20);
  CheckBox_Save->setChecked(true);
  RenderFramesLabel(Output, nullptr, "File Type:", 12, 50);
  ComboBox_FileType = RenderFramesList(Output, "ComboBox_FileType",
                                       {"BMP", "TGA( RLE )", "TGA", "PPM", "PNG"}, 130, 48);
  CheckBox_AlphaChannel =
      RenderFramesCheck(Output, "CheckBox_AlphaChannel", "Output Alpha Channel", 12, 80);
  // Only a starting state; DoEdit calls CheckBox_SaveClick, which makes this box follow the save
  // box.
  CheckBox_AlphaChannel->setEnabled(false);
  QGroupBox *Dimensions = RenderFramesGroup(this, "Dimensions", 116, 170);
  RenderFramesLabel(Dimensions, nullptr, "Width:", 12, 22);
  RVLNumEdit_Width = RenderFramesNumber(Dimensions, "RVLNumEdit_Width", 0, 0, 16384, 130, 20);
  RenderFramesLabel(Dimensions, nullptr, "Height:", 12, 52);
  RVLNumEdit_Height = RenderFramesNumber(Dimensions, "RVLNumEdit_Height", 0, 0, 16384, 130, 50);
  // Each row holds the address of a member pointer, so the loop can create the button and store it
  // in the right member. The buttons land at 82, 108 and 134.
  const struct {
    QRadioButton **Button;
    const char *Name;
    const char *Caption;
  } Buttons[] = {
      {&RadioButton_PreserveAspectRatio, "RadioButton_PreserveAspectRatio",
       "Preserve Camera Aspect Ratio"},
      {&RadioButton_AdustAspectRatio, "RadioButton_AdustAspectRatio", "Adjust Camera Aspect Ratio"},
      {&RadioButton_AllowDeformation, "RadioButton_AllowDeformation", "Allow Image Deformation"},
  };
  int Top = 82;
  for (const auto &Row : Buttons) {
    *Row.Button = new QRadioButton(QString::fromUtf8(Row.Caption), Dimensions);
    (*Row.Button)->setObjectName(QString::fromLatin1(Row.Name));
    (*Row.Button)->setGeometry(12, Top, 300, 20);
    // The three buttons share one handler, which finds out for itself which is checked. As
    // children of the same group box they exclude one another, so a click leaves just one checked.
    connect(*Row.Button, &QRadioButton::clicked, this,
            [this] { RadioButton_PreserveAspectRatioClick(); });
    Top += 26;
  }
  RadioButton_PreserveAspectRatio->setChecked(true);
  connect(CheckBox_Save, &QCheckBox::clicked, this, [this] { CheckBox_SaveClick(); });
  RVLNumEdit_Width->OnChanged = [this](QObject *) { RVLNumEdit_WidthChanged(); };
}

// Disabling the two controls keeps their contents, and DoCommit still stores them when saving is
// off.
void TRVLRenderOutputDefaultOptionsDialogFrame::CheckBox_SaveClick() {
  ComboBox_FileType->setEnabled(CheckBox_Save->isChecked());
  CheckBox_AlphaChannel->setEnabled(CheckBox_Save->isChecked());
}

// Turns the checked button into its strategy value, returned as int and cast back by the callers.
// Line is only passed on to the failure report. No return follows that last call, so the function
// relies on it not coming back.
int TRVLRenderOutputDefaultOptionsDialogFrame::CheckedStrategy(int Line) const {
  if (RadioButton_PreserveAspectRatio->isChecked())
    return TRVLRenderOutputDefaultOptions::dsPreserveAspectRatio;
  if (RadioButton_AdustAspectRatio->isChecked())
    return TRVLRenderOutputDefaultOptions::dsAdjustAspectRatio;
  if (RadioButton_AllowDeformation->isChecked())
    return TRVLRenderOutputDefaultOptions::dsAllowDeformation;
  FailAllCasesHandled("RVLRenderOutputDefaultOptionsDialogFrame", Line);
}

// Sets the height edit for the stored strategy, not for the buttons, so callers must write the
// strategy to the options first. There are three outcomes: free entry, a height computed from the
// width, or an undetermined height.
void TRVLRenderOutputDefaultOptionsDialogFrame::RefreshHeight() {
  if (FOutputOptions == nullptr)
    return;
  if (FOutputOptions->DeformingStrategy() !=
      TRVLRenderOutputDefaultOptions::dsPreserveAspectRatio) {
    RVLNumEdit_Height->setEnabled(true);
    RVLNumEdit_Height->SetUndetermined(false);
    // The edit may still hold a height computed from the aspect ratio, so the one kept in the
    // options is put back when the strategy allows free entry.
    RVLNumEdit_Height->SetValue(FOutputOptions->Height());
    RVLNumEdit_Height->setText(QString::number(static_cast<int>(RVLNumEdit_Height->Value())));
  } else if (FOutputOptions->CameraAspectRatio() > 0) {
    // The condition above keeps a zero ratio out of the division. A width of 800 with a ratio of
    // 1.25 gives a height of 640.
    RVLNumEdit_Height->setEnabled(false);
    RVLNumEdit_Height->SetUndetermined(false);
    RVLNumEdit_Height->SetValue(RVLNumEdit_Width->Value() / FOutputOptions->CameraAspectRatio());
    // The cast drops any fraction, so the text shown is a whole number.
    RVLNumEdit_Height->setText(QString::number(static_cast<int>(RVLNumEdit_Height->Value())));
  } else {
    // With a ratio of 0 or less there is nothing to compute from, so the edit is locked and marked
    // undetermined.
    RVLNumEdit_Height->setEnabled(false);
    RVLNumEdit_Height->SetUndetermined(true);
  }
}

void TRVLRenderOutputDefaultOptionsDialogFrame::RadioButton_PreserveAspectRatioClick() {
  if (FOutputOptions == nullptr)
    return;
  // Despite its name this serves all three buttons. The strategy is stored before the refresh
  // because RefreshHeight reads it from the options.
  FOutputOptions->SetDeformingStrategy(
      static_cast<TRVLRenderOutputDefaultOptions::Deforming_Strategy>(CheckedStrategy(118)));
  RefreshHeight();
}

void TRVLRenderOutputDefaultOptionsDialogFrame::RVLNumEdit_WidthChanged() { RefreshHeight(); }

void TRVLRenderOutputDefaultOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FOutputOptions = dynamic_cast<TRVLRenderOutputDefaultOptions *>(Options);
  if (FOutputOptions == nullptr)
    FailCheck("FOutputOptions != NULL", "RVLRenderOutputDefaultOptionsDialogFrame", 61);
  CheckBox_Save->setChecked(FOutputOptions->SaveImage());
  CheckBox_AlphaChannel->setChecked(FOutputOptions->OutputAlphaChannel());
  // The file type serves directly as the list index, with no offset, so the entries must stay in
  // the order of the File_Type values.
  ComboBox_FileType->setCurrentIndex(FOutputOptions->FileType());
  // The width must be in its edit before the closing refresh, which under the preserve strategy
  // divides it by the camera's ratio.
  RVLNumEdit_Width->SetValue(FOutputOptions->Width());
  // Provisional under the preserve strategy: the refresh at the end replaces it with the computed
  // or undetermined height.
  RVLNumEdit_Height->SetValue(FOutputOptions->Height());
  switch (FOutputOptions->DeformingStrategy()) {
  case TRVLRenderOutputDefaultOptions::dsPreserveAspectRatio:
    RadioButton_PreserveAspectRatio->setChecked(true);
    break;
  case TRVLRenderOutputDefaultOptions::dsAdjustAspectRatio:
    RadioButton_AdustAspectRatio->setChecked(true);
    break;
  case TRVLRenderOutputDefaultOptions::dsAllowDeformation:
    RadioButton_AllowDeformation->setChecked(true);
    break;
  default:
    FailAllCasesHandled("RVLRenderOutputDefaultOptionsDialogFrame", 82);
  }
  CheckBox_SaveClick();
  // Reads back the button just checked, stores the same strategy again and refreshes the height
  // edit.
  RadioButton_PreserveAspectRatioClick();
}

void TRVLRenderOutputDefaultOptionsDialogFrame::DoCommit() {
  if (FOutputOptions == nullptr)
    return;
  FOutputOptions->SetSaveImage(CheckBox_Save->isChecked());
  FOutputOptions->SetOutputAlphaChannel(CheckBox_AlphaChannel->isChecked());
  FOutputOptions->SetFileType(
      static_cast<TRVLRenderOutputDefaultOptions::File_Type>(ComboBox_FileType->currentIndex()));
  // The lower limit of 0 set on both size edits keeps negative values away from the unsigned
  // casts.
  FOutputOptions->SetWidth(static_cast<unsigned int>(RVLNumEdit_Width->Value()));
  FOutputOptions->SetHeight(static_cast<unsigned int>(RVLNumEdit_Height->Value()));
  FOutputOptions->SetDeformingStrategy(
      static_cast<TRVLRenderOutputDefaultOptions::Deforming_Strategy>(CheckedStrategy(48)));
}

// --- Quick render

namespace {
// Indexed directly by quality level; entry 0 is null because levels start at 1.
const char *const QuickRenderLevelTexts[8] = {
    nullptr,
    "Show quick colors and ambient lighting",
    "Show diffuse lighting",
    "Render shadows, but no extended lights",
    "Render shadows, including extended lights",
    "Compute texture patterns, compute photons ",
    "Compute reflected, refracted, and transmitted rays",
    "Compute media and radiosity ",
};
} // namespace

// The slider runs from 1 at the top to 7 at the bottom while quality runs the other way, so
// conversions in both directions use 8 minus the value.
TRVLQuickRenderDefaultOptionsDialogFrame::TRVLQuickRenderDefaultOptionsDialogFrame(QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Group = RenderFramesGroup(this, "Quick Render", 0, 200);
  TrackBar_Quality = new QSlider(Qt::Vertical, Group);
  TrackBar_Quality->setObjectName(QStringLiteral("TrackBar_Quality"));
  TrackBar_Quality->setRange(1, 7);
  // Position 1 at the top.
  TrackBar_Quality->setInvertedAppearance(true);
  // Goes with the inverted appearance: without it, the up key and wheel would raise the value and
  // so move the handle down.
  TrackBar_Quality->setInvertedControls(true);
  TrackBar_Quality->setTickPosition(QSlider::TicksLeft);
  TrackBar_Quality->setGeometry(12, 20, 30, 170);
  Label_Quality[0] = nullptr;
  for (int Level = 7; Level >= 1; --Level) {
    const std::string Name = "Label_Quality" + std::to_string(Level);
    // Rows are 24 apart with the highest level first: level 7 sits at 22 and level 1 at 166,
    // beside the bar.
    Label_Quality[Level] = RenderFramesLabel(Group, Name.c_str(), QuickRenderLevelTexts[Level], 50,
                                             22 + (7 - Level) * 24, 300);
    // Matches the starting position set below: 8 - 7 is quality 1, so only the first label is lit.
    Label_Quality[Level]->setEnabled(Level == 1);
  }
  TrackBar_Quality->setValue(7);
  QGroupBox *Overrides = RenderFramesGroup(this, "Overrides", 206, 76);
  CheckBox_QuickRenderSaveImage = RenderFramesCheck(Overrides, "CheckBox_QuickRenderSaveImage",
                                                    "Do not save rendered image", 12, 20);
  CheckBox_QuickRenderAntiAlias = RenderFramesCheck(Overrides, "CheckBox_QuickRenderAntiAlias",
                                                    "Do not use anti-alias", 12, 46);
  // Connected after the starting value is set, so the change handler does not run during
  // construction.
  connect(TrackBar_Quality, &QSlider::valueChanged, this, [this] { TrackBar_QualityChange(); });
}

// Position 1 gives 7 and position 7 gives 1; the slider's range keeps the result within 1 to 7.
int TRVLQuickRenderDefaultOptionsDialogFrame::Quality() const {
  return 8 - TrackBar_Quality->value();
}

void TRVLQuickRenderDefaultOptionsDialogFrame::TrackBar_QualityChange() {
  // Starts at 2 because quality is at least 1, which leaves label 1 lit for good. At quality 4,
  // labels 2 to 4 are enabled and 5 to 7 disabled.
  for (int Level = 2; Level <= 7; ++Level)
    Label_Quality[Level]->setEnabled(Quality() >= Level);
}

void TRVLQuickRenderDefaultOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FQuickRenderOptions = dynamic_cast<TRVLQuickRenderDefaultOptions *>(Options);
  if (FQuickRenderOptions == nullptr)
    FailCheck("FQuickRenderOptions != NULL", "RVLQuickRenderDefaultOptionsDialogFrame", 37);
  // The slider clamps to its range, so a stored quality of 0 asks for position 8, lands on 7 and
  // reads back as 1.
  TrackBar_Quality->setValue(8 - FQuickRenderOptions->Quality());
  // QSlider signals only a real change of value, so a bar already at the wanted position would not
  // run the handler; the direct call covers that case.
  TrackBar_QualityChange();
  CheckBox_QuickRenderSaveImage->setChecked(FQuickRenderOptions->DoNotSaveImage());
  CheckBox_QuickRenderAntiAlias->setChecked(FQuickRenderOptions->DoNotUseAntiAlias());
}

void TRVLQuickRenderDefaultOptionsDialogFrame::DoCommit() {
  if (FQuickRenderOptions == nullptr)
    return;
  FQuickRenderOptions->SetQuality(Quality());
  // The boxes are worded as negatives, like the options they fill, so the checked state is stored
  // without inversion.
  FQuickRenderOptions->SetDoNotSaveImage(CheckBox_QuickRenderSaveImage->isChecked());
  FQuickRenderOptions->SetDoNotUseAntiAlias(CheckBox_QuickRenderAntiAlias->isChecked());
}

// --- POV-Ray integration

TRVLRenderIntegrationOptionsDialogFrame::TRVLRenderIntegrationOptionsDialogFrame(QWidget *Owner)
    : TRVLCustomOptionsDialogFrame(Owner) {
  QGroupBox *Executable = RenderFramesGroup(this, "pvengine", 0, 80);
  RenderFramesLabel(Executable, nullptr, "POV-Ray executable", 12, 20, 300);
  RVLButtonEdit_Pvengine = new TRVLButtonEdit(Executable);
  RVLButtonEdit_Pvengine->setObjectName(QStringLiteral("RVLButtonEdit_Pvengine"));
  RVLButtonEdit_Pvengine->setGeometry(12, 44, 336, 22);
  RVLButtonEdit_Pvengine->OnButtonClick = [this](QObject *) {
    RVLButtonEdit_PvengineButtonClick();
  };
  QGroupBox *Delay = RenderFramesGroup(this, "Startup delay", 86, 80);
  RenderFramesLabel(Delay, nullptr, "Maximum time interval to wait for POV-Ray start up (s):", 12,
                    20, 340);
  // The limits of 1 and 20 repeat those of SetMaxStartupDelay; keep them equal, or the setter will
  // alter values that the page accepts.
  RVLNumEdit_StartupDelay = RenderFramesNumber(Delay, "RVLNumEdit_StartupDelay", 0, 1, 20, 12, 46);
  RVLNumEdit_StartupDelay->SetValue(1);
}

void TRVLRenderIntegrationOptionsDialogFrame::DoEdit(TRVLCustomOptions *Options) {
  FRenderIntegrationOptions = dynamic_cast<TRVLRenderIntegrationOptions *>(Options);
  if (FRenderIntegrationOptions == nullptr)
    FailCheck("FRenderIntegrationOptions != NULL", "RVLRenderIntegrationOptionsDialogFrame", 39);
  RVLButtonEdit_Pvengine->SetCaption(
      QString::fromStdString(FRenderIntegrationOptions->PvenginePath()));
  RVLNumEdit_StartupDelay->SetValue(FRenderIntegrationOptions->MaxStartupDelay());
}

void TRVLRenderIntegrationOptionsDialogFrame::RVLButtonEdit_PvengineButtonClick() {
  TRVLFileDialogRequest Request;
  Request.Kind = TRVLFileDialogRequest::TKind::Open;
  // Our renderer host has no extension: the filter names it.
  Request.Filter = "Executable files (pvengine)|pvengine|All files (*)|*";
  // Starts from the text in the edit, not the stored path, so that a path typed but not yet
  // committed is where the dialog opens.
  const std::string Text = RVLButtonEdit_Pvengine->text().toStdString();
  Request.FileName = Text;
  const std::size_t Slash = Text.rfind('/');
  // The folder is everything before the last slash: "/usr/bin/pvengine" gives "/usr/bin", and a
  // bare "pvengine" gives an empty string.
  Request.InitialDir = Slash == std::string::npos ? std::string() : Text.substr(0, Slash);
  // If the dialog reports false, the edit keeps its text. A chosen file changes only the edit; the
  // options get it in DoCommit.
  if (ExecuteFileDialog(Request))
    RVLButtonEdit_Pvengine->setText(QString::fromStdString(Request.FileName));
}

void TRVLRenderIntegrationOptionsDialogFrame::DoCommit() {
  if (FRenderIntegrationOptions == nullptr)
    return;
  // The path is stored as typed, with no check that the file exists.
  FRenderIntegrationOptions->SetPvenginePath(RVLButtonEdit_Pvengine->text().toStdString());
  FRenderIntegrationOptions->SetMaxStartupDelay(static_cast<int>(RVLNumEdit_StartupDelay->Value()));
}

} // namespace RVL
