/*
 * Builds and runs the colour controls of the solid colour body forms: five faders and three
 * panels. While a fader moves, OnChange only repaints a panel; when the change ends, OnChanged
 * pushes a command with the whole old colour and writes one component to the body. A click on the
 * colour panel takes a new colour from the colour dialog instead. LoadColor goes the other way,
 * from body to controls, with Loading set. The derived class supplies the body, its colour and the
 * command.
 */
#include "RVLCustomSolidColorBodyDialogForm.h"

#include "Tavrel3D_Controls/RVLColorPanel.h"
#include "Tavrel3D_Controls/RVLFaderSpinEdit.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QLabel>

#include <memory>
#include <string>

namespace RVL {
namespace {

// The panels share left edge and width and start black until LoadColor or a fader's handler paints
// them.
TRVLColorPanel *SolidColorPanel(QWidget *Parent, const char *Name, int Top, int Height) {
  auto *Panel = new TRVLColorPanel(Parent);
  Panel->setObjectName(QString::fromLatin1(Name));
  Panel->setGeometry(8, Top, 85, Height);
  Panel->setFrameShape(QFrame::Panel);
  Panel->setFrameShadow(QFrame::Sunken);
  Panel->SetColor(Qt::black);
  return Panel;
}

QColor SolidQColor(TRVLCustomOpticalDialogForm::TColor Color) {
  return TRVLCustomOpticalDialogForm::TColorToQColor(Color);
}

} // namespace

TRVLCustomSolidColorBodyDialogForm::TRVLCustomSolidColorBodyDialogForm(
    TRVLCustomOpticalDialog *Dialog, int Width)
    : TRVLCustomOpticalDialogForm(Dialog) {
  resize(Width, 193);
  const char *Captions[] = {"Red: ", "Green:", "Blue:", "Filter:", "Transm."};
  // Addresses of the member pointers, so that the loop below fills the members themselves.
  // Captions, Labels, Names and Faders run in parallel and must keep the same order.
  QLabel **Labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5};
  const char *Names[] = {"RVLFaderSpinEdit_Red", "RVLFaderSpinEdit_Green", "RVLFaderSpinEdit_Blue",
                         "RVLFaderSpinEdit_Filter", "RVLFaderSpinEdit_Transmit"};
  TRVLFaderSpinEdit **Faders[] = {&RVLFaderSpinEdit_Red, &RVLFaderSpinEdit_Green,
                                  &RVLFaderSpinEdit_Blue, &RVLFaderSpinEdit_Filter,
                                  &RVLFaderSpinEdit_Transmit};
  for (int I = 0; I < 5; ++I) {
    // Rows are 32 apart: red (I = 0) at 24, transmit (I = 4) at 152.
    const int Top = 24 + 32 * I;
    *Labels[I] = new QLabel(QString::fromLatin1(Captions[I]), this);
    (*Labels[I])->setObjectName(QString::fromStdString("Label" + std::to_string(I + 1)));
    (*Labels[I])->setGeometry(100, Top + 3, 44, 16);
    auto *Fader = new TRVLFaderSpinEdit(this);
    Fader->setObjectName(QString::fromLatin1(Names[I]));
    Fader->SetDecimalPlaces(3);
    Fader->SetEditDecimalPlaces(3);
    Fader->SetMax(1);
    Fader->SetMin(0);
    Fader->SetFaderWidth(150);
    Fader->SetEditWidth(50);
    Fader->SetLabel(1, "Min");
    Fader->SetLabel(2, "Max");
    Fader->move(146, Top);
    *Faders[I] = Fader;
  }
  // The tall panel stands beside the red, green and blue rows; the two low ones start level with
  // the filter row (120) and the transmit row (152).
  Panel_Color = SolidColorPanel(this, "Panel_Color", 24, 97);
  Panel_Filter = SolidColorPanel(this, "Panel_Filter", 24 + 32 * 3, 19);
  Panel_Transmit = SolidColorPanel(this, "Panel_Transmit", 24 + 32 * 4, 19);

  // These three share one live handler, because the panel shows their joint colour.
  for (TRVLFaderSpinEdit *Fader :
       {RVLFaderSpinEdit_Red, RVLFaderSpinEdit_Green, RVLFaderSpinEdit_Blue})
    Fader->OnChange = [this](QObject *S) { RVLFaderSpinEdit_RedChange(S); };
  RVLFaderSpinEdit_Filter->OnChange = [this](QObject *S) { RVLFaderSpinEdit_FilterChange(S); };
  RVLFaderSpinEdit_Transmit->OnChange = [this](QObject *S) { RVLFaderSpinEdit_TransmitChange(S); };
  // One handler ends the change for all five faders; it tells them apart by Sender.
  for (TRVLFaderSpinEdit *Fader :
       {RVLFaderSpinEdit_Red, RVLFaderSpinEdit_Green, RVLFaderSpinEdit_Blue,
        RVLFaderSpinEdit_Filter, RVLFaderSpinEdit_Transmit})
    Fader->OnChanged = [this](QObject *S) { RVLFaderSpinEdit_RedChanged(S); };
  Panel_Color->OnClick = [this](QObject *S) { Panel_ColorClick(S); };
}

TRVLCustomSolidColorBodyDialogForm::~TRVLCustomSolidColorBodyDialogForm() = default;

void TRVLCustomSolidColorBodyDialogForm::LoadColor() {
  if (BodyOptical() == nullptr)
    return;
  // Mutes RVLFaderSpinEdit_RedChange, which would otherwise paint the panel from a mix of new and
  // old components while the faders are set one by one.
  TBodyLoadingScope Scope(Loading);
  const PColor &Colour = BodyColor();
  RVLFaderSpinEdit_Red->SetValue(Colour.Red());
  RVLFaderSpinEdit_Green->SetValue(Colour.Green());
  RVLFaderSpinEdit_Blue->SetValue(Colour.Blue());
  // Painted straight from the body's colour, since the live handler of the colour faders returns
  // while Loading is set.
  Panel_Color->SetColor(SolidQColor(PColorToTColor(Colour)));
  // Their live handlers paint the two grey panels, loading or not.
  RVLFaderSpinEdit_Filter->SetValue(Colour.Filter());
  RVLFaderSpinEdit_Transmit->SetValue(Colour.Transmit());
}

void TRVLCustomSolidColorBodyDialogForm::RVLFaderSpinEdit_RedChange(QObject *) {
  if (Loading)
    return;
  // Filter and transmit are passed as 0: they have panels of their own and do not affect this one.
  const PColor Shown(static_cast<float>(RVLFaderSpinEdit_Red->GetValue()),
                     static_cast<float>(RVLFaderSpinEdit_Green->GetValue()),
                     static_cast<float>(RVLFaderSpinEdit_Blue->GetValue()), 0, 0);
  Panel_Color->SetColor(SolidQColor(PColorToTColor(Shown)));
}

// Reads the fader and not the body, so the grey follows the movement before the body takes the
// value.
void TRVLCustomSolidColorBodyDialogForm::RVLFaderSpinEdit_FilterChange(QObject *) {
  Panel_Filter->SetColor(SolidQColor(BodyGreyOf(RVLFaderSpinEdit_Filter->GetValue())));
}

void TRVLCustomSolidColorBodyDialogForm::RVLFaderSpinEdit_TransmitChange(QObject *) {
  Panel_Transmit->SetColor(SolidQColor(BodyGreyOf(RVLFaderSpinEdit_Transmit->GetValue())));
}

void TRVLCustomSolidColorBodyDialogForm::RVLFaderSpinEdit_RedChanged(QObject *Sender) {
  // No loading guard: the faders raise OnChanged only when the user ends a change.
  POptical *Body = BodyOptical();
  if (Body == nullptr)
    return;
  // SaveColor copies the colour as it stands, so it has to come before the setters below. Restore
  // later swaps all five components, even though one fader changes only one.
  PushCommand(SaveColor());
  NotifyChange(Body, ChangeTypes(), true);
  PColor &Colour = BodyColor();
  // The cast relies on the constructor attaching this handler to faders only.
  const auto *Fader = static_cast<TRVLFaderSpinEdit *>(Sender);
  const auto Value = static_cast<float>(Fader->GetValue());
  if (Sender == RVLFaderSpinEdit_Red)
    Colour.SetRed(Value);
  else if (Sender == RVLFaderSpinEdit_Green)
    Colour.SetGreen(Value);
  else if (Sender == RVLFaderSpinEdit_Blue)
    Colour.SetBlue(Value);
  else if (Sender == RVLFaderSpinEdit_Filter)
    Colour.SetFilter(Value);
  else if (Sender == RVLFaderSpinEdit_Transmit)
    Colour.SetTransmit(Value);
  else
    RVL_CHECK_TEXT(false, "false");
}

void TRVLCustomSolidColorBodyDialogForm::Panel_ColorClick(QObject *) {
  POptical *Body = BodyOptical();
  if (Body == nullptr || Dialog() == nullptr || Dialog()->ColorDialog.isNull())
    return;
  // Chosen goes in as the panel's present colour and comes back as the user's choice. If the
  // dialog returns false, nothing has been recorded or changed.
  TColor Chosen = QColorToTColor(Panel_Color->Color());
  if (!ExecuteColorDialog(Chosen))
    return;
  PushCommand(SaveColor());
  NotifyChange(Body, ChangeTypes(), true);
  Panel_Color->SetColor(SolidQColor(Chosen));
  PColor &Colour = BodyColor();
  TColorToPColor(Chosen, Colour);
  // The faders now take the new components under Loading; otherwise setting red would repaint the
  // panel with the new red beside the old green and blue.
  TBodyLoadingScope Scope(Loading);
  RVLFaderSpinEdit_Red->SetValue(Colour.Red());
  RVLFaderSpinEdit_Green->SetValue(Colour.Green());
  RVLFaderSpinEdit_Blue->SetValue(Colour.Blue());
}

} // namespace RVL
