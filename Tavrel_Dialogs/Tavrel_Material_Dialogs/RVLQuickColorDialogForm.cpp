#include "RVLQuickColorDialogForm.h"

#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLQuickColor.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QFrame>

namespace RVL {

using namespace ModifierDialogSupport;

namespace {

// The byte that a fader's value gives a colour: times 255, truncated, low 8 bits.
int QuickColorByte(double Value) { return static_cast<int>(Value * 255) & 0xFF; }

TRVLFaderSpinEdit *QuickColorFader(QWidget *Parent, const char *Name, int Top) {
  TRVLFaderSpinEdit *Control = Fader(Parent, Name, 0, 1, 120, Top);
  Control->SetFaderWidth(150);
  Control->SetEditWidth(50);
  Control->SetLabel(1, "Min");
  Control->SetLabel(2, "Max");
  Control->SetColor(1, QColor(0, 0, 128));
  Control->SetColor(2, Qt::blue);
  Control->SetColor(3, QColor(0, 0, 128));
  QFont Small(QStringLiteral("Small Fonts"), 6);
  Small.setBold(true);
  Control->SetFont(2, Small);
  return Control;
}

TRVLColorPanel *QuickColorPanel(QWidget *Parent, const char *Name, int Top, int Height) {
  TRVLColorPanel *Panel = ColorPanel(Parent, Name, 8, Top);
  Panel->resize(56, Height);
  Panel->setFrameShape(QFrame::Panel);
  Panel->setFrameShadow(QFrame::Sunken);
  return Panel;
}

} // namespace

TRVLQuickColorDialogForm::TRVLCommand::TRVLCommand(PQuickColor *AOptical)
    : TRVLCustomOpticalDialogForm::TRVLCommand("Edit QuickColor"), Optical(AOptical),
      Red(AOptical->Color.Red()), Green(AOptical->Color.Green()), Blue(AOptical->Color.Blue()),
      Filter(AOptical->Color.Filter()), Transmit(AOptical->Color.Transmit()) {}

TRVLQuickColorDialogForm::TRVLCommand::~TRVLCommand() = default;

void TRVLQuickColorDialogForm::TRVLCommand::Restore() {
  PColor &Colour = Optical->Color;
  const float Current[5] = {Colour.Red(), Colour.Green(), Colour.Blue(), Colour.Filter(),
                            Colour.Transmit()};
  Colour.SetRed(Red);
  Colour.SetGreen(Green);
  Colour.SetBlue(Blue);
  Colour.SetFilter(Filter);
  Colour.SetTransmit(Transmit);
  Red = Current[0];
  Green = Current[1];
  Blue = Current[2];
  Filter = Current[3];
  Transmit = Current[4];
  if (Dialog != nullptr) {
    Dialog->NotifyChange(Optical, ChangeTypes(), false);
    if (Dialog->EditionTarget() == Optical)
      Dialog->Reload();
  }
}

TRVLQuickColorDialogForm::TRVLQuickColorDialogForm(TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomOpticalDialogForm(Dialog) {
  resize(392, 170);
  const char *Captions[] = {"Red: ", "Green:", "Blue:", "Filter:", "Transm."};
  QLabel **Labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5};
  const char *Names[] = {"RVLFaderSpinEdit_Red", "RVLFaderSpinEdit_Green", "RVLFaderSpinEdit_Blue",
                         "RVLFaderSpinEdit_Filter", "RVLFaderSpinEdit_Transmit"};
  TRVLFaderSpinEdit **Faders[] = {&RVLFaderSpinEdit_Red, &RVLFaderSpinEdit_Green,
                                  &RVLFaderSpinEdit_Blue, &RVLFaderSpinEdit_Filter,
                                  &RVLFaderSpinEdit_Transmit};
  for (int i = 0; i < 5; ++i) {
    const int Top = 8 + 32 * i;
    const std::string LabelName = "Label" + std::to_string(i + 1);
    *Labels[i] = RowLabel(this, LabelName.c_str(), Captions[i], 70, Top, 48);
    *Faders[i] = QuickColorFader(this, Names[i], Top);
  }
  Panel_Color = QuickColorPanel(this, "Panel_Color", 8, 88);
  Panel_Filter = QuickColorPanel(this, "Panel_Filter", 104, 24);
  Panel_Transmit = QuickColorPanel(this, "Panel_Transmit", 136, 24);

  for (TRVLFaderSpinEdit *Control :
       {RVLFaderSpinEdit_Red, RVLFaderSpinEdit_Green, RVLFaderSpinEdit_Blue})
    Control->OnChange = [this](QObject *S) { RVLFaderSpinEdit_RedChange(S); };
  RVLFaderSpinEdit_Filter->OnChange = [this](QObject *S) { RVLFaderSpinEdit_FilterChange(S); };
  RVLFaderSpinEdit_Transmit->OnChange = [this](QObject *S) { RVLFaderSpinEdit_TransmitChange(S); };
  for (TRVLFaderSpinEdit *Control :
       {RVLFaderSpinEdit_Red, RVLFaderSpinEdit_Green, RVLFaderSpinEdit_Blue,
        RVLFaderSpinEdit_Filter, RVLFaderSpinEdit_Transmit})
    Control->OnChanged = [this](QObject *S) { RVLFaderSpinEdit_RedChanged(S); };
  Panel_Color->OnClick = [this](QObject *S) { Panel_ColorClick(S); };
}

TRVLQuickColorDialogForm::~TRVLQuickColorDialogForm() = default;

void TRVLQuickColorDialogForm::Edit(PPersistent *Target) {
  QuickColor = dynamic_cast<PQuickColor *>(Target);
  RVL_CHECK_TEXT(QuickColor != nullptr, "QuickColor != NULL");
  SetQuickColor();
}

void TRVLQuickColorDialogForm::Reload() {
  RVL_CHECK_TEXT(QuickColor != nullptr, "QuickColor!=NULL");
  SetQuickColor();
}

void TRVLQuickColorDialogForm::SetQuickColor() {
  if (QuickColor == nullptr)
    return;
  Loading = true;
  const PColor &Colour = QuickColor->Color;
  RVLFaderSpinEdit_Red->SetValue(Colour.Red());
  RVLFaderSpinEdit_Green->SetValue(Colour.Green());
  RVLFaderSpinEdit_Blue->SetValue(Colour.Blue());
  Panel_Color->SetColor(TColorToQColor(PColorToTColor(Colour)));
  // Their live handlers paint the two grey panels, Loading or not.
  RVLFaderSpinEdit_Filter->SetValue(Colour.Filter());
  RVLFaderSpinEdit_Transmit->SetValue(Colour.Transmit());
  Loading = false;
}

void TRVLQuickColorDialogForm::RVLFaderSpinEdit_RedChange(QObject *) {
  if (Loading)
    return;
  Panel_Color->SetColor(QColor(QuickColorByte(RVLFaderSpinEdit_Red->GetValue()),
                               QuickColorByte(RVLFaderSpinEdit_Green->GetValue()),
                               QuickColorByte(RVLFaderSpinEdit_Blue->GetValue())));
}

void TRVLQuickColorDialogForm::RVLFaderSpinEdit_FilterChange(QObject *) {
  const int Grey = QuickColorByte(RVLFaderSpinEdit_Filter->GetValue());
  Panel_Filter->SetColor(QColor(Grey, Grey, Grey));
}

void TRVLQuickColorDialogForm::RVLFaderSpinEdit_TransmitChange(QObject *) {
  const int Grey = QuickColorByte(RVLFaderSpinEdit_Transmit->GetValue());
  Panel_Transmit->SetColor(QColor(Grey, Grey, Grey));
}

void TRVLQuickColorDialogForm::RVLFaderSpinEdit_RedChanged(QObject *Sender) {
  // No Loading test: the faders raise OnChanged only on the user's commits.
  if (QuickColor == nullptr)
    return;
  PQuickColor *Target = QuickColor;
  PushCommand(new TRVLCommand(Target));
  NotifyChange(Target, ChangeTypes(), false);
  const float Value = static_cast<float>(static_cast<TRVLFaderSpinEdit *>(Sender)->GetValue());
  if (Sender == RVLFaderSpinEdit_Red)
    Target->Color.SetRed(Value);
  else if (Sender == RVLFaderSpinEdit_Green)
    Target->Color.SetGreen(Value);
  else if (Sender == RVLFaderSpinEdit_Blue)
    Target->Color.SetBlue(Value);
  else if (Sender == RVLFaderSpinEdit_Filter)
    Target->Color.SetFilter(Value);
  else if (Sender == RVLFaderSpinEdit_Transmit)
    Target->Color.SetTransmit(Value);
  else
    RVL_CHECK_TEXT(false, "false");
}

void TRVLQuickColorDialogForm::Panel_ColorClick(QObject *) {
  if (QuickColor == nullptr || Dialog() == nullptr || Dialog()->ColorDialog.isNull())
    return;
  TColor Chosen = QColorToTColor(Panel_Color->Color());
  if (!ExecuteColorDialog(Chosen))
    return;
  PQuickColor *Target = QuickColor;
  PushCommand(new TRVLCommand(Target));
  NotifyChange(Target, ChangeTypes(), false);
  Panel_Color->SetColor(TColorToQColor(Chosen));
  TColorToPColor(Chosen, Target->Color);
  Loading = true;
  RVLFaderSpinEdit_Red->SetValue(Target->Color.Red());
  RVLFaderSpinEdit_Green->SetValue(Target->Color.Green());
  RVLFaderSpinEdit_Blue->SetValue(Target->Color.Blue());
  Loading = false;
}

} // namespace RVL
