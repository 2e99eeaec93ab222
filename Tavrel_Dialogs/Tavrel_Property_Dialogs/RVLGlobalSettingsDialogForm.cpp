/*
 * Edits the scene's global settings live: the controls' handlers write straight into the object
 * while the popup is open. Edit therefore takes a snapshot command before it loads the controls,
 * and FormClose passes that snapshot to CloseWithSnapshot with the modal result. The two colours
 * have three channel edits and a swatch apiece; the edits repaint the swatch, and a click on the
 * swatch goes through PanelClick, which writes the colour and then the edits. Restore exchanges
 * the snapshot with the object's current values, so the same command can step back and forth.
 */
#include "RVLGlobalSettingsDialogForm.h"

#include "Tavrel3D_Controls/RVLColorPanel.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLGlobalSettings.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace RVL {

namespace {

// The swatch's byte of a channel shown in a spin edit: value × 255 + 0.5, truncated, low 8 bits.
int GlobalSettingsSwatchByte(double Value) { return static_cast<int>(Value * 255.0 + 0.5) & 0xFF; }

// Reads the spin edits rather than the settings object, so the swatch follows what the controls
// show. A channel at 0.5 gives 128 and one at 1.0 gives 255, as 255.5 is truncated.
QColor GlobalSettingsSwatch(TRVLSpinEdit *R, TRVLSpinEdit *G, TRVLSpinEdit *B) {
  return QColor(GlobalSettingsSwatchByte(R->GetValue()), GlobalSettingsSwatchByte(G->GetValue()),
                GlobalSettingsSwatchByte(B->GetValue()));
}

// Rounds to the nearest byte and clamps before the cast, so a channel outside 0 to 1 can't spill
// into its neighbours when the bytes are packed. For example 0.5 gives 128, 1.5 scales to 383 and
// is held at 255, and -0.2 gives 0.
int GlobalSettingsChannelByte(float Channel) {
  const double Scaled = std::floor(static_cast<double>(Channel) * 255.0 + 0.5);
  return Scaled <= 0.0 ? 0 : Scaled >= 255.0 ? 255 : static_cast<int>(Scaled);
}

} // namespace

// The initialiser list runs before the check in the body, so both colours test the pointer
// themselves; without that, a null object would be dereferenced before the check could report it.
TRVLGlobalSettingsDialogForm::TRVLCommand::TRVLCommand(PGlobalSettings *AGlobalSettings)
    : GlobalSettings(AGlobalSettings),
      IridWavelength(AGlobalSettings != nullptr ? AGlobalSettings->IridWavelength : PColor(0.0f)),
      AmbientLight(AGlobalSettings != nullptr ? AGlobalSettings->AmbientLight : PColor(0.0f)) {
  RVL_CHECK_TEXT(GlobalSettings != nullptr, "GlobalSettings != NULL");
  const PGlobalSettings &G = *GlobalSettings;
  HfGray16 = G.HfGray16();
  NoiseGenerator = G.NoiseGenerator();
  Charset = G.Charset();
  MaxIntersections = G.MaxIntersections();
  MaxTraceLevel = G.MaxTraceLevel();
  NumberOfWaves = G.NumberOfWaves();
  AdcBailout = G.AdcBailout();
  AssumedGamma = G.AssumedGamma();
}

TRVLGlobalSettingsDialogForm::TRVLCommand::~TRVLCommand() noexcept = default;

// Each value is exchanged, not just written: the object takes the stored one and the command keeps
// the one it replaced. A field added to the command needs the same exchange here, or a later step
// in the other direction would lose it.
void TRVLGlobalSettingsDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(GlobalSettings != nullptr, "GlobalSettings != NULL");
  PGlobalSettings &G = *GlobalSettings;
  PopupSwapValue(G, HfGray16, &PGlobalSettings::HfGray16, &PGlobalSettings::SetHfGray16);
  // The command holds this enumeration as an int while the setter is given the enumeration type,
  // so the exchange is written out with a cast instead of going through PopupSwapValue. The
  // current value has to be read before the setter overwrites it.
  const int Noise = G.NoiseGenerator();
  G.SetNoiseGenerator(static_cast<PGlobalSettings::Noise_Generator>(NoiseGenerator));
  NoiseGenerator = Noise;
  const int CurrentCharset = G.Charset();
  G.SetCharset(static_cast<PGlobalSettings::Global_Charset>(Charset));
  Charset = CurrentCharset;
  PopupSwapValue(G, MaxIntersections, &PGlobalSettings::MaxIntersections,
                 &PGlobalSettings::SetMaxIntersections);
  PopupSwapValue(G, MaxTraceLevel, &PGlobalSettings::MaxTraceLevel,
                 &PGlobalSettings::SetMaxTraceLevel);
  PopupSwapValue(G, NumberOfWaves, &PGlobalSettings::NumberOfWaves,
                 &PGlobalSettings::SetNumberOfWaves);
  PopupSwapValue(G, AdcBailout, &PGlobalSettings::AdcBailout, &PGlobalSettings::SetAdcBailout);
  PopupSwapValue(G, AssumedGamma, &PGlobalSettings::AssumedGamma,
                 &PGlobalSettings::SetAssumedGamma);
  // The colours are accessible members of the settings, so they are swapped directly without a
  // setter.
  std::swap(G.IridWavelength, IridWavelength);
  std::swap(G.AmbientLight, AmbientLight);
  // The notice goes out last, when the object holds the complete restored state. A command without
  // a dialog restores silently.
  if (Dialog != nullptr)
    Dialog->NotifyChange(GlobalSettings, false);
}

TRVLGlobalSettingsDialogForm::TRVLGlobalSettingsDialogForm(
    TRVLCustomObjectPropertyPopupDialog *Dialog)
    : TRVLPropertyPopupForm(Dialog) {
  setObjectName(QStringLiteral("RVLGlobalSettingsDialogForm"));
  setWindowTitle(QStringLiteral("Global Settings"));
  AdcBailoutSpinEdit = NewSpinEdit("AdcBailoutSpinEdit", 0, 100, 4);
  AssumedGammaSpinEdit = NewSpinEdit("AssumedGammaSpinEdit", 0, 10, 3);
  NumberOfWavesSpinEdit = NewSpinEdit("NumberOfWavesSpinEdit", 1, 50, 0);
  MaxIntersectionsSpinEdit = NewSpinEdit("MaxIntersectionsSpinEdit", 0, 1000, 0);
  MaxTraceLevelSpinEdit = NewSpinEdit("MaxTraceLevelSpinEdit", 0, 256, 0);
  CharsetComboBox = new QComboBox(this);
  CharsetComboBox->setObjectName(QStringLiteral("CharsetComboBox"));
  // The order of the items is part of the data mapping: the index is cast straight to
  // Global_Charset and back, so 0 is "ascii", 1 is "utf8" and 2 is "sys". Reordering or inserting
  // items would change what gets stored.
  CharsetComboBox->addItems(
      {QStringLiteral("ascii"), QStringLiteral("utf8"), QStringLiteral("sys")});
  NoiseGeneratorComboBox = new QComboBox(this);
  NoiseGeneratorComboBox->setObjectName(QStringLiteral("NoiseGeneratorComboBox"));
  // The order matters here too, but the stored value is the index plus one: "POV 3.1" is 1 and
  // "Perlin" is 3.
  NoiseGeneratorComboBox->addItems({QStringLiteral("POV 3.1"),
                                    QStringLiteral("POV 3.1 Modified Range"),
                                    QStringLiteral("Perlin")});
  HfGray16CheckBox = NewCheckBox("HfGray16CheckBox", QStringLiteral("HF_Gray_16"));
  IridRSpinEdit = NewSpinEdit("IridRSpinEdit", 0, 1, 3);
  IridGSpinEdit = NewSpinEdit("IridGSpinEdit", 0, 1, 3);
  IridBSpinEdit = NewSpinEdit("IridBSpinEdit", 0, 1, 3);
  IridPanel = new TRVLColorPanel(this);
  IridPanel->setObjectName(QStringLiteral("IridPanel"));
  AmbRSpinEdit = NewSpinEdit("AmbRSpinEdit", 0, 1, 3);
  AmbGSpinEdit = NewSpinEdit("AmbGSpinEdit", 0, 1, 3);
  AmbBSpinEdit = NewSpinEdit("AmbBSpinEdit", 0, 1, 3);
  AmbPanel = new TRVLColorPanel(this);
  AmbPanel->setObjectName(QStringLiteral("AmbPanel"));
  for (TRVLColorPanel *Panel : {IridPanel, AmbPanel})
    Panel->setMinimumSize(40, 22);

  auto *Grid = new QGridLayout;
  // A pair fills two neighbouring grid columns, the label in Column and the control to its right,
  // so callers pass 0 or 2 to get two pairs side by side.
  auto Place = [&](const char *Text, QWidget *Control, int Row, int Column) {
    Grid->addWidget(NewLabel(QString::fromLatin1(Text)), Row, Column);
    Grid->addWidget(Control, Row, Column + 1);
  };
  Place("ADC:", AdcBailoutSpinEdit, 0, 0);
  Place("Assumed Gamma:", AssumedGammaSpinEdit, 0, 2);
  Place("Number Of Waves:", NumberOfWavesSpinEdit, 1, 0);
  Place("Max Intersections:", MaxIntersectionsSpinEdit, 1, 2);
  Place("Max Trace Level:", MaxTraceLevelSpinEdit, 2, 0);
  Place("Charset:", CharsetComboBox, 2, 2);
  Place("Noise Generator:", NoiseGeneratorComboBox, 3, 0);
  Grid->addWidget(HfGray16CheckBox, 3, 2, 1, 2);
  // The three channel edits and the swatch share one nested layout that spans columns 1 to 3,
  // which keeps them from disturbing the column pairs above.
  auto ColourRow = [&](const char *Text, int Row, TRVLSpinEdit *R, TRVLSpinEdit *G, TRVLSpinEdit *B,
                       TRVLColorPanel *Panel) {
    auto *Channels = new QHBoxLayout;
    for (QWidget *W : {static_cast<QWidget *>(R), static_cast<QWidget *>(G),
                       static_cast<QWidget *>(B), static_cast<QWidget *>(Panel)})
      Channels->addWidget(W);
    Grid->addWidget(NewLabel(QString::fromLatin1(Text)), Row, 0);
    Grid->addLayout(Channels, Row, 1, 1, 3);
  };
  ColourRow("Irid.Wavelenght:", 4, IridRSpinEdit, IridGSpinEdit, IridBSpinEdit, IridPanel);
  ColourRow("Ambient Light:", 5, AmbRSpinEdit, AmbGSpinEdit, AmbBSpinEdit, AmbPanel);
  auto *Layout = new QVBoxLayout(this);
  Layout->addLayout(Grid);
  Layout->addStretch(1);
  Layout->addWidget(MakeButtons(TButtons::OkCancelHelp));
  setFixedSize(424, 304);

  // These controls share one handler that tells them apart by the sender, so a new spin edit needs
  // both an entry here and a branch in GlobalSettingsChanged.
  for (TRVLSpinEdit *Edit :
       {AdcBailoutSpinEdit, AssumedGammaSpinEdit, NumberOfWavesSpinEdit, MaxIntersectionsSpinEdit,
        MaxTraceLevelSpinEdit, IridRSpinEdit, IridGSpinEdit, IridBSpinEdit, AmbRSpinEdit,
        AmbGSpinEdit, AmbBSpinEdit})
    Edit->OnChanged = [this](QObject *Sender) { GlobalSettingsChanged(Sender); };
  // The colour channels carry a second, separate handler: OnChanged stores the value in the
  // settings, while OnChange repaints the swatch and leaves the settings alone.
  for (TRVLSpinEdit *Edit : {IridRSpinEdit, IridGSpinEdit, IridBSpinEdit})
    Edit->OnChange = [this](QObject *) { IridRSpinEditChange(); };
  for (TRVLSpinEdit *Edit : {AmbRSpinEdit, AmbGSpinEdit, AmbBSpinEdit})
    Edit->OnChange = [this](QObject *) { AmbRSpinEditChange(); };
  // Qt emits toggled for setChecked as well as for a click, so loading a set flag into the box
  // also runs this handler; it then writes back the value just read.
  connect(HfGray16CheckBox, &QCheckBox::toggled, this,
          [this](bool) { GlobalSettingsChanged(HfGray16CheckBox); });
  // Qt emits activated when the user picks an item, not when setCurrentIndex is called, so loading
  // the combo boxes doesn't write to the settings.
  connect(CharsetComboBox, qOverload<int>(&QComboBox::activated), this,
          [this](int) { CharsetComboBoxChange(); });
  connect(NoiseGeneratorComboBox, qOverload<int>(&QComboBox::activated), this,
          [this](int) { NoiseGeneratorComboBoxChange(); });
  IridPanel->OnClick = [this](QObject *) { IridPanelClick(); };
  AmbPanel->OnClick = [this](QObject *) { AmbPanelClick(); };
}

TRVLGlobalSettingsDialogForm::~TRVLGlobalSettingsDialogForm() = default;

// The snapshot must come before the controls are loaded and can be edited, since later changes go
// straight to the object. If the object is of another type the cast gives null, and the command's
// constructor reports it before SetGlobalSettings dereferences the pointer.
void TRVLGlobalSettingsDialogForm::Edit(PPersistent *APersistent) {
  FGlobalSettings = dynamic_cast<PGlobalSettings *>(APersistent);
  Command = std::make_unique<TRVLCommand>(FGlobalSettings);
  SetGlobalSettings();
}

void TRVLGlobalSettingsDialogForm::SetGlobalSettings() {
  const PGlobalSettings &G = *FGlobalSettings;
  CharsetComboBox->setCurrentIndex(G.Charset());
  // Noise generators count from 1 and combo box items from 0, so a stored 3 selects index 2,
  // "Perlin". NoiseGeneratorComboBoxChange adds the one back.
  NoiseGeneratorComboBox->setCurrentIndex(G.NoiseGenerator() - 1);
  NumberOfWavesSpinEdit->SetValue(G.NumberOfWaves());
  AdcBailoutSpinEdit->SetValue(G.AdcBailout());
  AssumedGammaSpinEdit->SetValue(G.AssumedGamma());
  MaxIntersectionsSpinEdit->SetValue(G.MaxIntersections());
  MaxTraceLevelSpinEdit->SetValue(G.MaxTraceLevel());
  AmbRSpinEdit->SetValue(G.AmbientLight.Red());
  AmbGSpinEdit->SetValue(G.AmbientLight.Green());
  AmbBSpinEdit->SetValue(G.AmbientLight.Blue());
  IridRSpinEdit->SetValue(G.IridWavelength.Red());
  IridGSpinEdit->SetValue(G.IridWavelength.Green());
  IridBSpinEdit->SetValue(G.IridWavelength.Blue());
  HfGray16CheckBox->setChecked(G.HfGray16());
}

// Stores the value of the one control that changed. The null test covers controls that report a
// change before Edit has bound an object.
void TRVLGlobalSettingsDialogForm::GlobalSettingsChanged(QObject *Sender) {
  if (FGlobalSettings == nullptr)
    return;
  PGlobalSettings &G = *FGlobalSettings;
  // The value is read inside the matching branch, not up front, because the sender may be the
  // check box, for which the cast to TRVLSpinEdit would be invalid.
  auto Value = [Sender] { return static_cast<TRVLSpinEdit *>(Sender)->GetValue(); };
  auto Int = [&Value] { return static_cast<int>(Value()); };
  auto Float = [&Value] { return static_cast<float>(Value()); };
  if (Sender == AdcBailoutSpinEdit)
    G.SetAdcBailout(Float());
  else if (Sender == AssumedGammaSpinEdit)
    G.SetAssumedGamma(Float());
  else if (Sender == NumberOfWavesSpinEdit)
    G.SetNumberOfWaves(Int());
  else if (Sender == MaxIntersectionsSpinEdit)
    G.SetMaxIntersections(Int());
  else if (Sender == MaxTraceLevelSpinEdit)
    G.SetMaxTraceLevel(Int());
  else if (Sender == IridRSpinEdit)
    G.IridWavelength.SetRed(Float());
  else if (Sender == IridGSpinEdit)
    G.IridWavelength.SetGreen(Float());
  else if (Sender == IridBSpinEdit)
    G.IridWavelength.SetBlue(Float());
  else if (Sender == AmbRSpinEdit)
    G.AmbientLight.SetRed(Float());
  else if (Sender == AmbGSpinEdit)
    G.AmbientLight.SetGreen(Float());
  else if (Sender == AmbBSpinEdit)
    G.AmbientLight.SetBlue(Float());
  else if (Sender == HfGray16CheckBox)
    G.SetHfGray16(HfGray16CheckBox->isChecked());
  else
    RVL_CHECK_TEXT(false, "false");
}

void TRVLGlobalSettingsDialogForm::CharsetComboBoxChange() {
  if (FGlobalSettings != nullptr)
    FGlobalSettings->SetCharset(
        static_cast<PGlobalSettings::Global_Charset>(CharsetComboBox->currentIndex()));
}

// Reverses the shift made when loading: the first item, index 0, is stored as 1.
void TRVLGlobalSettingsDialogForm::NoiseGeneratorComboBoxChange() {
  if (FGlobalSettings != nullptr)
    FGlobalSettings->SetNoiseGenerator(
        static_cast<PGlobalSettings::Noise_Generator>(NoiseGeneratorComboBox->currentIndex() + 1));
}

// Serves the green and blue edits as well as the red one; the swatch is rebuilt from the three
// together.
void TRVLGlobalSettingsDialogForm::IridRSpinEditChange() {
  IridPanel->SetColor(GlobalSettingsSwatch(IridRSpinEdit, IridGSpinEdit, IridBSpinEdit));
}

void TRVLGlobalSettingsDialogForm::AmbRSpinEditChange() {
  AmbPanel->SetColor(GlobalSettingsSwatch(AmbRSpinEdit, AmbGSpinEdit, AmbBSpinEdit));
}

// The factor is 1/255. For 0x0080FF the low byte 0xFF makes red 1.0, 0x80 makes green about 0.502,
// and the high byte makes blue 0.
void TRVLGlobalSettingsDialogForm::TColorToPColor(TPopupColor Color, PColor &Target) {
  Target.SetRed(static_cast<float>((Color & 0xFF) * 0.00392156862745098));
  Target.SetGreen(static_cast<float>(((Color >> 8) & 0xFF) * 0.00392156862745098));
  Target.SetBlue(static_cast<float>(((Color >> 16) & 0xFF) * 0.00392156862745098));
}

// Packs red lowest and blue highest, the reverse of TColorToPColor. A byte survives the round
// trip: 128 becomes 128/255, which scales and rounds back to 128.
TPopupColor TRVLGlobalSettingsDialogForm::PColorToTColor(const PColor &Color) {
  return static_cast<TPopupColor>(GlobalSettingsChannelByte(Color.Red()) |
                                  GlobalSettingsChannelByte(Color.Green()) << 8 |
                                  GlobalSettingsChannelByte(Color.Blue()) << 16);
}

// Color refers to the live settings, so a confirmed choice takes effect at once, before the popup
// closes. With no component, no colour dialog or a cancelled choice, nothing is changed.
void TRVLGlobalSettingsDialogForm::PanelClick(PColor &Color, TRVLColorPanel *Panel, TRVLSpinEdit *R,
                                              TRVLSpinEdit *G, TRVLSpinEdit *B) {
  TRVLCustomObjectPropertyPopupDialog *Component = Dialog();
  if (Component == nullptr || Component->ColorDialog == nullptr)
    return;
  const TPopupColor Start = PColorToTColor(Color);
  // Red and blue trade places on the way in and again on the way out, while green stays in the
  // middle byte: a Start of 0x0080FF is passed as 0xFF8000.
  TRVLColorDialogRequest Request;
  // The request speaks 0xRRGGBB.
  Request.Rgb = (Start & 0xFF) << 16 | (Start & 0xFF00) | (Start >> 16 & 0xFF);
  Request.Dialog = Component->ColorDialog.data();
  if (!ExecuteColorDialog(Request))
    return;
  // Back to red in the low byte. The masks keep 24 bits, so anything above them in the answer
  // can't upset the comparison with Start.
  const TPopupColor Chosen =
      (Request.Rgb >> 16 & 0xFF) | (Request.Rgb & 0xFF00) | (Request.Rgb & 0xFF) << 16;
  // An answer that keeps every byte keeps the colour as it is, unrounded.
  if (Chosen == Start)
    return;
  Panel->SetColor(QColor(Chosen & 0xFF, Chosen >> 8 & 0xFF, Chosen >> 16 & 0xFF));
  TColorToPColor(Chosen, Color);
  // The edits are filled from the stored colour, not from the chosen bytes, so they show the
  // channels the settings now hold.
  R->SetValue(Color.Red());
  G->SetValue(Color.Green());
  B->SetValue(Color.Blue());
}

void TRVLGlobalSettingsDialogForm::IridPanelClick() {
  if (FGlobalSettings != nullptr)
    PanelClick(FGlobalSettings->IridWavelength, IridPanel, IridRSpinEdit, IridGSpinEdit,
               IridBSpinEdit);
}

void TRVLGlobalSettingsDialogForm::AmbPanelClick() {
  if (FGlobalSettings != nullptr)
    PanelClick(FGlobalSettings->AmbientLight, AmbPanel, AmbRSpinEdit, AmbGSpinEdit, AmbBSpinEdit);
}

// The object already has the edited values by now, so the snapshot taken in Edit is what still
// knows the earlier ones.
void TRVLGlobalSettingsDialogForm::FormClose(int ModalResult) {
  CloseWithSnapshot(ModalResult, Command, FGlobalSettings,
                    "Edit Property global_settings for object ");
}

} // namespace RVL
