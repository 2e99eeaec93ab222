/*
 * Edits a scene's render settings live, on one page for the full render and one for the quick
 * render. Edit takes a snapshot and then loads the controls, whose handlers write each change
 * straight into the settings. Some handlers also change a second setting: width and height are
 * tied by the camera's aspect ratio, and the initial frame is kept at or below the final one.
 * Several controls show a stored value shifted or negated, so loading and handler must use the
 * same conversion. On closing, the snapshot is restored or pushed by the shared base code.
 */
#include "RVLRenderSettingsDialogForm.h"

#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLRenderSettings.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace RVL {

namespace {

// Rounds half up and limits the result to 1..Highest: 599.5 gives 600 and 0.3 gives 1. The upper
// limit is tested on the double, before the cast, because converting a double too large for int is
// undefined.
int RenderSettingsRounded(double Value, int Highest) {
  const double Rounded = std::floor(Value + 0.5);
  // Not-a-number, a ratio of 0 and a huge ratio all end inside the range.
  if (!(Rounded >= 1.0))
    return 1;
  return Rounded > Highest ? Highest : static_cast<int>(Rounded);
}

} // namespace

// Height that fits Width at the given width-to-height ratio: 800 at 4/3 gives 600. A ratio of 0
// makes the quotient infinite and gives the upper limit, 262144, the same limit the height field
// has.
int TRVLRenderSettingsDialogForm::PreservedHeight(int Width, float Ratio) {
  return RenderSettingsRounded(static_cast<double>(Width) / static_cast<double>(Ratio), 262144);
}

// The inverse of PreservedHeight: 600 at 4/3 gives 800. The limit is that of the width field, so
// 100000 at 4/3 gives 32768 and not 133333. Because of rounding and limits, going there and back
// need not return the starting number.
int TRVLRenderSettingsDialogForm::PreservedWidth(int Height, float Ratio) {
  return RenderSettingsRounded(static_cast<double>(Height) * static_cast<double>(Ratio), 32768);
}

// Reads the settings this form can change, including the camera ratio, which has no control of its
// own but is overwritten while the form loads.
TRVLRenderSettingsDialogForm::TRVLCommand::TRVLCommand(PRenderSettings *ARenderSettings)
    : RenderSettings(ARenderSettings) {
  RVL_CHECK_TEXT(RenderSettings != nullptr, "RenderSettings != NULL");
  const PRenderSettings &R = *RenderSettings;
  Width = R.Width();
  Height = R.Height();
  DeformingStrategy = R.DeformingStrategy();
  CameraAspectRatio = R.CameraAspectRatio();
  UseAA = R.UseAA();
  OutputAlphaChannel = R.OutputAlphaChannel();
  SamplingMethod = R.SamplingMethod();
  Jitter = R.Jitter();
  JitterAmount = R.JitterAmount();
  Threshold = R.Threshold();
  Depth = R.Depth();
  InitialFrame = R.InitialFrame();
  FinalFrame = R.FinalFrame();
  OutputFileType = R.OutputFileType();
  SaveImage = R.SaveImage();
  QuickRenderQuality = R.QuickRenderQuality();
  QuickRenderAntiAlias = R.QuickRenderAntiAlias();
  QuickRenderSaveImage = R.QuickRenderSaveImage();
}

TRVLRenderSettingsDialogForm::TRVLCommand::~TRVLCommand() = default;

// Exchanges the snapshot with the current settings, so a second call brings the edit back. Width
// and height are restored as stored, with no recalculation from the ratio.
void TRVLRenderSettingsDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(RenderSettings != nullptr, "RenderSettings != NULL");
  PRenderSettings &R = *RenderSettings;
  using P = PRenderSettings;
  PopupSwapValue(R, Width, &P::Width, &P::SetWidth);
  PopupSwapValue(R, Height, &P::Height, &P::SetHeight);
  // The three enum settings are kept as int and swapped by hand: PopupSwapValue would hand the int
  // straight to a setter that expects the enum, and C++ has no implicit conversion that way.
  const int Strategy = R.DeformingStrategy();
  R.SetDeformingStrategy(static_cast<P::Deforming_Strategy>(DeformingStrategy));
  DeformingStrategy = Strategy;
  PopupSwapValue(R, CameraAspectRatio, &P::CameraAspectRatio, &P::SetCameraAspectRatio);
  PopupSwapValue(R, UseAA, &P::UseAA, &P::SetUseAA);
  PopupSwapValue(R, OutputAlphaChannel, &P::OutputAlphaChannel, &P::SetOutputAlphaChannel);
  const int Method = R.SamplingMethod();
  R.SetSamplingMethod(static_cast<P::Sampling_Method>(SamplingMethod));
  SamplingMethod = Method;
  PopupSwapValue(R, Jitter, &P::Jitter, &P::SetJitter);
  PopupSwapValue(R, JitterAmount, &P::JitterAmount, &P::SetJitterAmount);
  PopupSwapValue(R, Threshold, &P::Threshold, &P::SetThreshold);
  PopupSwapValue(R, Depth, &P::Depth, &P::SetDepth);
  PopupSwapValue(R, InitialFrame, &P::InitialFrame, &P::SetInitialFrame);
  PopupSwapValue(R, FinalFrame, &P::FinalFrame, &P::SetFinalFrame);
  const int FileType = R.OutputFileType();
  R.SetOutputFileType(static_cast<P::Output_File_Type>(OutputFileType));
  OutputFileType = FileType;
  PopupSwapValue(R, SaveImage, &P::SaveImage, &P::SetSaveImage);
  PopupSwapValue(R, QuickRenderQuality, &P::QuickRenderQuality, &P::SetQuickRenderQuality);
  PopupSwapValue(R, QuickRenderAntiAlias, &P::QuickRenderAntiAlias, &P::SetQuickRenderAntiAlias);
  PopupSwapValue(R, QuickRenderSaveImage, &P::QuickRenderSaveImage, &P::SetQuickRenderSaveImage);
  // Comes after the last swap, so whoever is notified sees a consistent set of settings.
  if (Dialog != nullptr)
    Dialog->NotifyChange(RenderSettings, false);
}

// Builds both pages, then attaches the handlers. FRenderSettings is null until Edit, so the
// defaults set here are not written anywhere.
TRVLRenderSettingsDialogForm::TRVLRenderSettingsDialogForm(
    TRVLCustomObjectPropertyPopupDialog *Dialog)
    : TRVLPropertyPopupForm(Dialog) {
  setObjectName(QStringLiteral("RVLRenderSettingsDialogForm"));
  setWindowTitle(QStringLiteral("Render Settings"));
  SetKeyPreview(false);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  // The pages are created without a parent; addTab gives them to the tab widget.
  auto *General = new QWidget;
  General->setObjectName(QStringLiteral("TabSheet_General"));
  auto *Quick = new QWidget;
  Quick->setObjectName(QStringLiteral("TabSheet_QuickRender"));
  PageControl1->addTab(General, QStringLiteral("General"));
  PageControl1->addTab(Quick, QStringLiteral("Quick Render"));

  CheckBox_Save = NewCheckBox("CheckBox_Save", QStringLiteral("Save Rendered Image"));
  CheckBox_Save->setChecked(true);
  Label_FileType = NewLabel(QStringLiteral("File Type:"), "Label_FileType");
  ComboBox_FileType = new QComboBox(this);
  ComboBox_FileType->setObjectName(QStringLiteral("ComboBox_FileType"));
  // The item's position is the stored value: the index is cast directly to Output_File_Type.
  // Reordering or inserting items here would change the meaning of saved settings.
  ComboBox_FileType->addItems({QStringLiteral("BMP"), QStringLiteral("TGA( RLE )"),
                               QStringLiteral("TGA"), QStringLiteral("PPM"),
                               QStringLiteral("PNG")});
  CheckBox_AlphaChannel =
      NewCheckBox("CheckBox_AlphaChannel", QStringLiteral("Output Alpha Channel"));
  CheckBox_AlphaChannel->setEnabled(false);
  // These two limits match the ones used in PreservedWidth and PreservedHeight, so a calculated
  // size always fits its field.
  RVLEdit_Width = NewEdit("RVLEdit_Width", 1, 32768, "0");
  RVLEdit_Height = NewEdit("RVLEdit_Height", 1, 262144, "0");
  RadioButton_AspectRatioStrategy1 =
      new QRadioButton(QStringLiteral("Preserve Camera Aspect Ratio"), this);
  RadioButton_AspectRatioStrategy1->setObjectName(
      QStringLiteral("RadioButton_AspectRatioStrategy1"));
  RadioButton_AspectRatioStrategy1->setChecked(true);
  RadioButton_AspectRatioStrategy2 =
      new QRadioButton(QStringLiteral("Adjust Camera Aspect Ratio"), this);
  RadioButton_AspectRatioStrategy2->setObjectName(
      QStringLiteral("RadioButton_AspectRatioStrategy2"));
  RadioButton_AspectRatioStrategy3 =
      new QRadioButton(QStringLiteral("Allow Image Deformation"), this);
  RadioButton_AspectRatioStrategy3->setObjectName(
      QStringLiteral("RadioButton_AspectRatioStrategy3"));
  RVLEdit_InitialFrame = NewEdit("RVLEdit_InitialFrame", 0, 10000, "0");
  RVLEdit_FinalFrame = NewEdit("RVLEdit_FinalFrame", 0, 10000, "0");
  CheckBox_AA = NewCheckBox("CheckBox_AA", QStringLiteral("Enable Anti-Aliasing"));
  Label_Method = NewLabel(QStringLiteral("Method:"), "Label_Method");
  ComboBox_Method = new QComboBox(this);
  ComboBox_Method->setObjectName(QStringLiteral("ComboBox_Method"));
  // The index is one less than the stored sampling method: the first entry stands for 1 and the
  // second for 2.
  ComboBox_Method->addItems(
      {QStringLiteral("Adaptive Non-Recursive"), QStringLiteral("Adaptive Recursive")});
  CheckBox_Jitter = NewCheckBox("CheckBox_Jitter", QStringLiteral("Jitter"));
  RVLSpinEdit_Jitter = NewSpinEdit("RVLSpinEdit_Jitter", 0, 4, 3);
  Label_Threshold = NewLabel(QStringLiteral("Threshold:"), "Label_Threshold");
  RVLSpinEdit_Threshold = NewSpinEdit("RVLSpinEdit_Threshold", 0, 3, 3);
  Label_Sampling = NewLabel(QStringLiteral("Sampling:"), "Label_Sampling");
  ComboBox_Sampling = new QComboBox(this);
  ComboBox_Sampling->setObjectName(QStringLiteral("ComboBox_Sampling"));
  // Entry 0 is "2 x 2" and entry 7 is "9 x 9", so the stored depth is the index plus 2.
  for (int Depth = 2; Depth <= 9; ++Depth)
    ComboBox_Sampling->addItem(QStringLiteral("%1 x %1").arg(Depth));
  // The anti-aliasing controls start disabled because CheckBox_AA starts unticked. The casts give
  // the braced list a single element type, which the loop needs.
  for (QWidget *W :
       {static_cast<QWidget *>(Label_Method), static_cast<QWidget *>(ComboBox_Method),
        static_cast<QWidget *>(CheckBox_Jitter), static_cast<QWidget *>(Label_Threshold),
        static_cast<QWidget *>(Label_Sampling), static_cast<QWidget *>(ComboBox_Sampling)})
    W->setEnabled(false);
  // The spin edits are switched through their own SetEnabled, as they are in CheckBox_AAClick.
  RVLSpinEdit_Jitter->SetEnabled(false);
  RVLSpinEdit_Threshold->SetEnabled(false);

  auto Group = [](const char *Title, QWidget *Page) {
    auto *Box = new QGroupBox(QString::fromLatin1(Title), Page);
    return Box;
  };
  auto *GeneralLayout = new QGridLayout(General);
  QGroupBox *Output = Group("Output", General);
  auto *OutputLayout = new QGridLayout(Output);
  OutputLayout->addWidget(CheckBox_Save, 0, 0, 1, 2);
  OutputLayout->addWidget(Label_FileType, 1, 0);
  OutputLayout->addWidget(ComboBox_FileType, 1, 1);
  OutputLayout->addWidget(CheckBox_AlphaChannel, 2, 0, 1, 2);
  QGroupBox *Dimensions = Group("Dimensions", General);
  auto *DimensionsLayout = new QGridLayout(Dimensions);
  DimensionsLayout->addWidget(NewLabel(QStringLiteral("Width:")), 0, 0);
  DimensionsLayout->addWidget(RVLEdit_Width, 0, 1);
  DimensionsLayout->addWidget(NewLabel(QStringLiteral("Height")), 1, 0);
  DimensionsLayout->addWidget(RVLEdit_Height, 1, 1);
  DimensionsLayout->addWidget(RadioButton_AspectRatioStrategy1, 2, 0, 1, 2);
  DimensionsLayout->addWidget(RadioButton_AspectRatioStrategy2, 3, 0, 1, 2);
  DimensionsLayout->addWidget(RadioButton_AspectRatioStrategy3, 4, 0, 1, 2);
  QGroupBox *Animation = Group("Animation", General);
  auto *AnimationLayout = new QGridLayout(Animation);
  AnimationLayout->addWidget(NewLabel(QStringLiteral("Initial Frame:")), 0, 0);
  AnimationLayout->addWidget(RVLEdit_InitialFrame, 0, 1);
  AnimationLayout->addWidget(NewLabel(QStringLiteral("Final Frame:")), 1, 0);
  AnimationLayout->addWidget(RVLEdit_FinalFrame, 1, 1);
  QGroupBox *AntiAliasing = Group("Anti Aliasing", General);
  auto *AALayout = new QGridLayout(AntiAliasing);
  AALayout->addWidget(CheckBox_AA, 0, 0, 1, 2);
  AALayout->addWidget(Label_Method, 1, 0);
  AALayout->addWidget(ComboBox_Method, 1, 1);
  AALayout->addWidget(CheckBox_Jitter, 2, 0);
  AALayout->addWidget(RVLSpinEdit_Jitter, 2, 1);
  AALayout->addWidget(Label_Threshold, 3, 0);
  AALayout->addWidget(RVLSpinEdit_Threshold, 3, 1);
  AALayout->addWidget(Label_Sampling, 4, 0);
  AALayout->addWidget(ComboBox_Sampling, 4, 1);
  GeneralLayout->addWidget(Output, 0, 0);
  GeneralLayout->addWidget(Dimensions, 1, 0);
  GeneralLayout->addWidget(Animation, 0, 1);
  GeneralLayout->addWidget(AntiAliasing, 1, 1);

  TrackBar_Quality = new QSlider(Qt::Vertical, Quick);
  TrackBar_Quality->setObjectName(QStringLiteral("TrackBar_Quality"));
  // With the inverted appearance, position 1 is at the top and 7 at the bottom. The top stands for
  // the best quality, so position and quality run in opposite directions and always add up to 8.
  TrackBar_Quality->setRange(1, 7);
  TrackBar_Quality->setInvertedAppearance(true);
  TrackBar_Quality->setInvertedControls(true);
  TrackBar_Quality->setTickPosition(QSlider::TicksRight);
  TrackBar_Quality->setPageStep(1);
  const char *Qualities[] = {"Compute media and radiosity ",
                             "Compute reflected, refracted, and transmitted rays",
                             "Compute texture patterns, compute photons ",
                             "Render shadows, including extended lights",
                             "Render shadows, but no extended lights",
                             "Show diffuse lighting",
                             "Show quick colors and ambient lighting"};
  // Slot 0 is unused, which lets the quality number serve as the index.
  Label_Quality[0] = nullptr;
  auto *QuickLayout = new QVBoxLayout(Quick);
  QGroupBox *QuickGroup = Group("Quick Render", Quick);
  auto *QuickGrid = new QGridLayout(QuickGroup);
  QuickGrid->addWidget(TrackBar_Quality, 0, 0, 7, 1);
  for (int Row = 0; Row < 7; ++Row) {
    // The top row, 0, gets label 7 and the bottom row gets label 1, matching the slider beside
    // them.
    const int Number = 7 - Row;
    // The temporary byte array lives until the whole statement ends, and NewLabel copies the name
    // into a QString before that.
    Label_Quality[Number] =
        NewLabel(QString::fromLatin1(Qualities[Row]),
                 QStringLiteral("Label_Quality%1").arg(Number).toLatin1().constData());
    QuickGrid->addWidget(Label_Quality[Number], Row, 1);
  }
  QGroupBox *Overrides = Group("Overrides", Quick);
  auto *OverridesLayout = new QVBoxLayout(Overrides);
  // Both override captions are phrased in the negative, while the settings behind them are
  // positive; loading and handlers therefore negate.
  CheckBox_QuickRenderSaveImage =
      NewCheckBox("CheckBox_QuickRenderSaveImage", QStringLiteral("Do Not Save Rendered Image"));
  CheckBox_QuickRenderAntiAlias =
      NewCheckBox("CheckBox_QuickRenderAntiAlias", QStringLiteral("Do Not Use Anti Alias"));
  OverridesLayout->addWidget(CheckBox_QuickRenderSaveImage);
  OverridesLayout->addWidget(CheckBox_QuickRenderAntiAlias);
  QuickLayout->addWidget(QuickGroup);
  QuickLayout->addWidget(Overrides);

  auto *Layout = new QVBoxLayout(this);
  Layout->addWidget(PageControl1, 1);
  Layout->addWidget(MakeButtons(TButtons::OkCancelHelp));
  setFixedSize(434, 380);

  // FAADetached silences this box while the form loads, because CheckBox_AAClick also stores the
  // jitter box, which is not loaded yet at that moment.
  connect(CheckBox_AA, &QCheckBox::toggled, this, [this](bool) {
    if (!FAADetached)
      CheckBox_AAClick();
  });
  connect(CheckBox_Jitter, &QCheckBox::toggled, this, [this](bool) { CheckBox_AAClick(); });
  connect(CheckBox_Save, &QCheckBox::toggled, this, [this](bool) { CheckBox_SaveClick(); });
  connect(CheckBox_AlphaChannel, &QCheckBox::toggled, this,
          [this](bool) { CheckBox_AlphaChannelClick(); });
  // activated fires for a choice by the user but not for setCurrentIndex, so loading the combo
  // boxes does not run these handlers.
  connect(ComboBox_FileType, qOverload<int>(&QComboBox::activated), this,
          [this](int) { ComboBox_FileTypeChange(); });
  connect(ComboBox_Method, qOverload<int>(&QComboBox::activated), this,
          [this](int) { ComboBox_MethodChange(); });
  connect(ComboBox_Sampling, qOverload<int>(&QComboBox::activated), this,
          [this](int) { ComboBox_SamplingChange(); });
  RVLSpinEdit_Jitter->OnChanged = [this](QObject *) { RVLSpinEdit_JitterChanged(); };
  RVLSpinEdit_Threshold->OnChanged = [this](QObject *) { RVLSpinEdit_ThresholdChanged(); };
  RVLEdit_Width->OnChanged = [this](QObject *) { RVLEdit_WidthChanged(); };
  RVLEdit_Height->OnChanged = [this](QObject *) { RVLEdit_HeightChanged(); };
  RVLEdit_InitialFrame->OnChanged = [this](QObject *) { RVLEdit_InitialFrameChanged(); };
  RVLEdit_FinalFrame->OnChanged = [this](QObject *) { RVLEdit_FinalFrameChanged(); };
  // Choosing a radio button also toggles the previous one off. Testing On keeps that second signal
  // from storing the strategy being left.
  connect(RadioButton_AspectRatioStrategy1, &QRadioButton::toggled, this, [this](bool On) {
    if (On)
      RadioButton_AspectRatioStrategy1Click();
  });
  connect(RadioButton_AspectRatioStrategy2, &QRadioButton::toggled, this, [this](bool On) {
    if (On)
      RadioButton_AspectRatioStrategy2Click();
  });
  connect(RadioButton_AspectRatioStrategy3, &QRadioButton::toggled, this, [this](bool On) {
    if (On)
      RadioButton_AspectRatioStrategy3Click();
  });
  connect(CheckBox_QuickRenderAntiAlias, &QCheckBox::toggled, this,
          [this](bool) { CheckBox_QuickRenderAntiAliasClick(); });
  connect(CheckBox_QuickRenderSaveImage, &QCheckBox::toggled, this,
          [this](bool) { CheckBox_QuickRenderSaveImageClick(); });
  connect(TrackBar_Quality, &QSlider::valueChanged, this,
          [this](int) { TrackBar_QualityChange(); });
}

TRVLRenderSettingsDialogForm::~TRVLRenderSettingsDialogForm() = default;

// The snapshot comes before SetRenderSettings, which replaces the camera ratio and may recalculate
// the height; Cancel has to undo those changes as well. An object of another type becomes null in
// the cast and fails in the command's constructor.
void TRVLRenderSettingsDialogForm::Edit(PPersistent *APersistent) {
  FRenderSettings = dynamic_cast<PRenderSettings *>(APersistent);
  Command = std::make_unique<TRVLCommand>(FRenderSettings);
  SetRenderSettings();
}

// Loads the controls, and on the way updates the settings that depend on the camera. The order
// matters, since several controls write back as soon as they are set.
void TRVLRenderSettingsDialogForm::SetRenderSettings() {
  RVL_CHECK_TEXT(FRenderSettings != nullptr, "RenderSettings != NULL");
  PRenderSettings &R = *FRenderSettings;
  // 2. The render camera's ratio belongs to the edit: Cancel puts the previous one back.
  PScene *Scene = R.Interface().Scene();
  // Without a scene or a render camera the ratio falls back to 4:3.
  if (Scene != nullptr && Scene->RenderCamera() != nullptr)
    R.SetCameraAspectRatio(Scene->RenderCamera()->AspectRatio());
  else
    R.SetCameraAspectRatio(4.0f / 3.0f);
  // 3. to 5. The boxes show the flags; then both handlers apply them and their enabling rules.
  FAADetached = true;
  CheckBox_Save->setChecked(R.SaveImage());
  // If the handler ran here, it would store the jitter box in its old state. With both flags true,
  // Jitter would be written as false and the box would then be loaded from that lost value.
  CheckBox_AA->setChecked(R.UseAA());
  CheckBox_AlphaChannel->setChecked(R.OutputAlphaChannel());
  // This box is not silenced, so a toggle runs CheckBox_AAClick at once. That works because
  // CheckBox_AA already shows its flag; the two lines must keep this order.
  CheckBox_Jitter->setChecked(R.Jitter());
  RVLSpinEdit_Jitter->SetValue(R.JitterAmount());
  RVLSpinEdit_Threshold->SetValue(R.Threshold());
  RVLEdit_InitialFrame->SetValue(R.InitialFrame());
  RVLEdit_FinalFrame->SetValue(R.FinalFrame());
  // Shifts the stored method to the zero-based index; ComboBox_MethodChange adds the 1 back.
  ComboBox_Method->setCurrentIndex(R.SamplingMethod() - 1);
  ComboBox_Sampling->setCurrentIndex(R.Depth() - 2);
  FAADetached = false;
  // Called by hand because a box whose state did not change sends no signal, and the enabling of
  // the dependent controls would then be left as it was.
  CheckBox_AAClick();
  CheckBox_SaveClick();
  // 6. and 7. The strategy; keeping the camera's ratio sets the height from the width.
  if (R.DeformingStrategy() == PRenderSettings::dsPreserveCameraAspectRatio) {
    // The constructor has already ticked this button, so on a new form the call sends no toggle
    // and RadioButton_AspectRatioStrategy1Click does not run. That is why the height is calculated
    // here as well.
    RadioButton_AspectRatioStrategy1->setChecked(true);
    R.SetHeight(PreservedHeight(R.Width(), R.CameraAspectRatio()));
  } else if (R.DeformingStrategy() == PRenderSettings::dsAdjustCameraAspectRatio) {
    RadioButton_AspectRatioStrategy2->setChecked(true);
  } else {
    RadioButton_AspectRatioStrategy3->setChecked(true);
  }
  // Set explicitly for the same reason: with the first strategy no handler may have run to lock
  // the height field.
  RVLEdit_Height->setEnabled(!RadioButton_AspectRatioStrategy1->isChecked());
  // 8. to 11.
  RVLEdit_Width->SetValue(R.Width());
  RVLEdit_Height->SetValue(R.Height());
  ComboBox_FileType->setCurrentIndex(R.OutputFileType());
  // setCurrentIndex does not raise activated, so the handler is called directly to set the
  // enabling of the alpha box.
  ComboBox_FileTypeChange();
  // The boxes say "Do Not", so a stored true shows as an unticked box.
  CheckBox_QuickRenderAntiAlias->setChecked(!R.QuickRenderAntiAlias());
  CheckBox_QuickRenderSaveImage->setChecked(!R.QuickRenderSaveImage());
  // Quality 7 is position 1, where a new slider already stands, so no signal fires in that case.
  // The labels are then still all enabled, which is the right display for quality 7.
  TrackBar_Quality->setValue(8 - R.QuickRenderQuality());
}

// Serves both the anti-aliasing and the jitter box and stores both flags each time, so both boxes
// must be up to date when it runs. Switching anti-aliasing off disables the jitter box but keeps
// its flag.
void TRVLRenderSettingsDialogForm::CheckBox_AAClick() {
  if (FRenderSettings == nullptr)
    return;
  FRenderSettings->SetUseAA(CheckBox_AA->isChecked());
  FRenderSettings->SetJitter(CheckBox_Jitter->isChecked());
  const bool AA = CheckBox_AA->isChecked();
  for (QWidget *W :
       {static_cast<QWidget *>(Label_Method), static_cast<QWidget *>(ComboBox_Method),
        static_cast<QWidget *>(Label_Threshold), static_cast<QWidget *>(Label_Sampling),
        static_cast<QWidget *>(ComboBox_Sampling), static_cast<QWidget *>(CheckBox_Jitter)})
    W->setEnabled(AA);
  RVLSpinEdit_Threshold->SetEnabled(AA);
  // The jitter amount needs both boxes ticked; the other controls depend on anti-aliasing alone.
  RVLSpinEdit_Jitter->SetEnabled(AA && CheckBox_Jitter->isChecked());
}

// Stores the flag and lets the file type and alpha controls follow it; their values are kept while
// they are disabled.
void TRVLRenderSettingsDialogForm::CheckBox_SaveClick() {
  if (FRenderSettings == nullptr)
    return;
  const bool Save = CheckBox_Save->isChecked();
  Label_FileType->setEnabled(Save);
  ComboBox_FileType->setEnabled(Save);
  CheckBox_AlphaChannel->setEnabled(Save);
  FRenderSettings->SetSaveImage(Save);
}

void TRVLRenderSettingsDialogForm::ComboBox_FileTypeChange() {
  if (FRenderSettings == nullptr)
    return;
  // The alpha box depends on saving alone, whichever file type is chosen.
  CheckBox_AlphaChannel->setEnabled(CheckBox_Save->isChecked());
  FRenderSettings->SetOutputFileType(
      static_cast<PRenderSettings::Output_File_Type>(ComboBox_FileType->currentIndex()));
}

void TRVLRenderSettingsDialogForm::CheckBox_AlphaChannelClick() {
  if (FRenderSettings != nullptr)
    FRenderSettings->SetOutputAlphaChannel(CheckBox_AlphaChannel->isChecked());
}

// Index 1, "Adaptive Recursive", is stored as method 2.
void TRVLRenderSettingsDialogForm::ComboBox_MethodChange() {
  if (FRenderSettings != nullptr)
    FRenderSettings->SetSamplingMethod(
        static_cast<PRenderSettings::Sampling_Method>(ComboBox_Method->currentIndex() + 1));
}

// Index 3, shown as "5 x 5", is stored as depth 5.
void TRVLRenderSettingsDialogForm::ComboBox_SamplingChange() {
  if (FRenderSettings != nullptr)
    FRenderSettings->SetDepth(ComboBox_Sampling->currentIndex() + 2);
}

void TRVLRenderSettingsDialogForm::RVLSpinEdit_JitterChanged() {
  if (FRenderSettings != nullptr)
    FRenderSettings->SetJitterAmount(static_cast<float>(RVLSpinEdit_Jitter->GetValue()));
}

void TRVLRenderSettingsDialogForm::RVLSpinEdit_ThresholdChanged() {
  if (FRenderSettings != nullptr)
    FRenderSettings->SetThreshold(static_cast<float>(RVLSpinEdit_Threshold->GetValue()));
}

// While the camera's ratio is preserved, the height follows the width: typing 1024 at 4/3 sets the
// height to 768. With the other strategies the height stays as it is. The calculation reads the
// width back from the settings, so it uses the value the setter really stored.
void TRVLRenderSettingsDialogForm::RVLEdit_WidthChanged() {
  if (FRenderSettings == nullptr)
    return;
  PRenderSettings &R = *FRenderSettings;
  R.SetWidth(static_cast<int>(RVLEdit_Width->Value()));
  if (R.DeformingStrategy() == PRenderSettings::dsPreserveCameraAspectRatio) {
    R.SetHeight(PreservedHeight(R.Width(), R.CameraAspectRatio()));
    RVLEdit_Height->SetValue(R.Height());
  }
}

// The mirror image of the width handler: while the ratio is preserved, a height of 480 at 4/3 sets
// the width to 640.
void TRVLRenderSettingsDialogForm::RVLEdit_HeightChanged() {
  if (FRenderSettings == nullptr)
    return;
  PRenderSettings &R = *FRenderSettings;
  R.SetHeight(static_cast<int>(RVLEdit_Height->Value()));
  if (R.DeformingStrategy() == PRenderSettings::dsPreserveCameraAspectRatio) {
    R.SetWidth(PreservedWidth(R.Height(), R.CameraAspectRatio()));
    RVLEdit_Width->SetValue(R.Width());
  }
}

// Keeps the initial frame at or below the final one by moving the other end: with frames 0 to 20,
// entering 50 as the initial frame gives 50 to 50.
void TRVLRenderSettingsDialogForm::RVLEdit_InitialFrameChanged() {
  if (FRenderSettings == nullptr)
    return;
  PRenderSettings &R = *FRenderSettings;
  R.SetInitialFrame(static_cast<int>(RVLEdit_InitialFrame->Value()));
  if (R.FinalFrame() < R.InitialFrame()) {
    R.SetFinalFrame(R.InitialFrame());
    RVLEdit_FinalFrame->SetValue(R.FinalFrame());
  }
}

// The same rule from the other side: with frames 30 to 60, entering 10 as the final frame pulls
// the initial frame down to 10. The frame typed last wins.
void TRVLRenderSettingsDialogForm::RVLEdit_FinalFrameChanged() {
  if (FRenderSettings == nullptr)
    return;
  PRenderSettings &R = *FRenderSettings;
  R.SetFinalFrame(static_cast<int>(RVLEdit_FinalFrame->Value()));
  if (R.FinalFrame() < R.InitialFrame()) {
    R.SetInitialFrame(R.FinalFrame());
    RVLEdit_InitialFrame->SetValue(R.InitialFrame());
  }
}

// Locks the height field, since the height now follows from the width, and recalculates it at once
// so that the settings fit the ratio before the next change of width.
void TRVLRenderSettingsDialogForm::RadioButton_AspectRatioStrategy1Click() {
  if (FRenderSettings == nullptr)
    return;
  PRenderSettings &R = *FRenderSettings;
  RVLEdit_Height->setEnabled(false);
  R.SetDeformingStrategy(PRenderSettings::dsPreserveCameraAspectRatio);
  R.SetHeight(PreservedHeight(R.Width(), R.CameraAspectRatio()));
  RVLEdit_Height->SetValue(R.Height());
}

// Unlocks the height and records the strategy; width, height and the stored ratio are not touched
// here.
void TRVLRenderSettingsDialogForm::RadioButton_AspectRatioStrategy2Click() {
  if (FRenderSettings == nullptr)
    return;
  RVLEdit_Height->setEnabled(true);
  FRenderSettings->SetDeformingStrategy(PRenderSettings::dsAdjustCameraAspectRatio);
}

// Differs from the second strategy only in the value stored; from here on width and height are
// edited independently.
void TRVLRenderSettingsDialogForm::RadioButton_AspectRatioStrategy3Click() {
  if (FRenderSettings == nullptr)
    return;
  RVLEdit_Height->setEnabled(true);
  FRenderSettings->SetDeformingStrategy(PRenderSettings::dsAllowImageDeformation);
}

// Negated as in SetRenderSettings: ticking "Do Not Use Anti Alias" stores false.
void TRVLRenderSettingsDialogForm::CheckBox_QuickRenderAntiAliasClick() {
  if (FRenderSettings != nullptr)
    FRenderSettings->SetQuickRenderAntiAlias(!CheckBox_QuickRenderAntiAlias->isChecked());
}

// Ticking "Do Not Save Rendered Image" stores false in the same way.
void TRVLRenderSettingsDialogForm::CheckBox_QuickRenderSaveImageClick() {
  if (FRenderSettings != nullptr)
    FRenderSettings->SetQuickRenderSaveImage(!CheckBox_QuickRenderSaveImage->isChecked());
}

// Converts the position to a quality and enables the labels up to it, as each level includes those
// below: position 3 is quality 5, so labels 1 to 5 are enabled and 6 and 7 are greyed. The labels
// are updated even without settings attached; only the store is skipped.
void TRVLRenderSettingsDialogForm::TrackBar_QualityChange() {
  const int Quality = 8 - TrackBar_Quality->value();
  Label_Quality[1]->setEnabled(true);
  for (int Number = 2; Number <= 7; ++Number)
    Label_Quality[Number]->setEnabled(Quality >= Number);
  if (FRenderSettings != nullptr)
    FRenderSettings->SetQuickRenderQuality(Quality);
}

// On a cancel this also takes back the camera ratio and any height calculated while loading,
// because the snapshot is older than both.
void TRVLRenderSettingsDialogForm::FormClose(int ModalResult) {
  CloseWithSnapshot(ModalResult, Command, FRenderSettings,
                    "Edit property render settings for object ");
}

} // namespace RVL
