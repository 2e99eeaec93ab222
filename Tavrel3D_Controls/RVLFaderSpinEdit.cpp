/*
 * Joins a fader, a number box and spin buttons into one control with one value. A change in a part
 * arrives through its event, is read back from that part and passed to SetValue, which writes it
 * to all three parts and reports it once. The box is the reference: value and range are read from
 * it. Sizes flow both ways, from the parts to the composite in AdjustSize and from the composite
 * to the fader in Resize, and FAdjusting keeps the two from setting each other off.
 */
#include "Tavrel3D_Controls/RVLFaderSpinEdit.h"

#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Controls/RVLSpin.h"

#include "Tavrel_Math/RVLAssertion.h"

#include <QPalette>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace RVL {

namespace {

// Calls `Set` with the part's OnChange detached, so that the part does not call back.
template <class Part, class Setter> void Quietly(Part &Target, Setter Set) {
  TNotifyEvent Attached = std::move(Target.OnChange);
  // A moved-from handler is not guaranteed to test as empty, so it is cleared before the part is
  // changed.
  Target.OnChange = nullptr;
  Set();
  Target.OnChange = std::move(Attached);
}

} // namespace

TRVLFaderSpinEdit::TRVLFaderSpinEdit(QWidget *Parent)
    : QWidget(Parent), Fader(nullptr), Edit(nullptr), Spin(nullptr), FFaderWidth(0), FSeparation(5),
      FFaderVerticalOffset(0), FLabels(false), FEnabled(true), FAdjusting(false), FLoading(false),
      FFirstMax(1.0), FFirstMin(0.0), FFirstValue(0.0) {
  Fader = new TRVLFader(this);
  Fader->setObjectName("Fader");
  // Set up as a form would: the fader keeps the height given here rather than fitting its own.
  Fader->SetLoading(true);
  Fader->setGeometry(0, FFaderVerticalOffset, 50, 27);
  Fader->SetMin(0.0);
  Fader->SetMax(1000.0);
  Fader->SetValue(0.0);
  Fader->SetDblClkResets(false);
  Fader->SetEmptyXZone(0);
  Fader->SetTabStop(false);
  Fader->SetLoading(false);
  Edit = new TRVLNumEdit(this);
  Edit->setObjectName("Edit");
  Edit->setGeometry(Fader->width() + 5, 2, 50, Edit->height());
  Edit->setText("0.0");
  Spin = new TRVLSpin(this);
  Spin->setObjectName("Spin");
  // The buttons as high as the box beside them, so that they reach no further than the row.
  Spin->setFixedHeight(Edit->height());
  Spin->move(Edit->x() + Edit->width() - 1, Edit->y());
  Spin->SetMin(FFirstMin);
  Spin->SetMax(FFirstMax);
  Spin->SetValue(FFirstValue);
  Spin->SetTabStop(false);
  FSeparation = 5;
  // Replaces the provisional width of 50. The composite becomes 150 + 5 + 50 - 1 = 204 pixels plus
  // the spin's width.
  SetFaderWidth(150);
  SetValue(0.0);
  SetMax(1.0);
  SetMin(0.0);
  // The handlers are attached only after the values and ranges are set, so that the set-up does
  // not run back through SetValue. Of the box only the commit is listened to, not each keystroke.
  Fader->OnChange = [this](QObject *Sender) { FaderOrSpinChange(Sender); };
  Spin->OnChange = [this](QObject *Sender) { FaderOrSpinChange(Sender); };
  Fader->OnChanged = [this](QObject *Sender) { Changed(Sender); };
  Spin->OnChanged = [this](QObject *Sender) { Changed(Sender); };
  Edit->OnChanged = [this](QObject *Sender) { EditChanged(Sender); };
  resize(width(), 27);
  AdjustSize();
}

// QWidget deletes the children in its own destructor, when this class's members, OnChange and
// OnChanged among them, are already gone.
TRVLFaderSpinEdit::~TRVLFaderSpinEdit() {
  // The parts go with the composite; their events must not reach it on the way.
  if (Fader != nullptr)
    Fader->OnChange = Fader->OnChanged = nullptr;
  if (Spin != nullptr)
    Spin->OnChange = Spin->OnChanged = nullptr;
  if (Edit != nullptr)
    Edit->OnChanged = nullptr;
}

double TRVLFaderSpinEdit::GetMax() const {
  RVL_PRECONDITION(Edit != NULL);
  RVL_PRECONDITION(Spin != NULL);
  RVL_PRECONDITION(Fader != NULL);
  return Edit->Max();
}

// The fader takes a maximum only above its present minimum: at 0 to 1 it refuses -5 until the
// minimum has been lowered. The calls are not wrapped in Quietly, so a part that pulls its value
// in and reports it comes back through SetValue; the box is set first and has the new end by then.
void TRVLFaderSpinEdit::SetMax(double X) {
  RVL_PRECONDITION(Edit != NULL);
  RVL_PRECONDITION(Spin != NULL);
  RVL_PRECONDITION(Fader != NULL);
  Edit->SetMax(X);
  Spin->SetMax(X);
  Fader->SetMax(X);
}

double TRVLFaderSpinEdit::GetMin() const {
  RVL_PRECONDITION(Edit != NULL);
  RVL_PRECONDITION(Spin != NULL);
  RVL_PRECONDITION(Fader != NULL);
  return Edit->Min();
}

void TRVLFaderSpinEdit::SetMin(double X) {
  RVL_PRECONDITION(Edit != NULL);
  RVL_PRECONDITION(Spin != NULL);
  RVL_PRECONDITION(Fader != NULL);
  Edit->SetMin(X);
  Spin->SetMin(X);
  Fader->SetMin(X);
}

double TRVLFaderSpinEdit::GetValue() const {
  RVL_PRECONDITION(Edit != NULL);
  RVL_PRECONDITION(Spin != NULL);
  RVL_PRECONDITION(Fader != NULL);
  return Edit->Value();
}

void TRVLFaderSpinEdit::SetValue(double X) {
  RVL_PRECONDITION(Edit != NULL);
  RVL_PRECONDITION(Spin != NULL);
  RVL_PRECONDITION(Fader != NULL);
  if (!std::isfinite(X))
    return;
  Edit->SetValue(X);
  // Without Quietly a part would report its own rounding back: with the fader at 2 decimals, 0.127
  // would return as 0.13 and overwrite the more exact number in the box.
  Quietly(*Spin, [&] { Spin->SetValue(X); });
  Quietly(*Fader, [&] { Fader->SetValue(X); });
  // There is no comparison with the former value, so a handler that calls SetValue on the
  // composite must end the recursion itself.
  if (!FLoading && OnChange)
    OnChange(this);
}

int TRVLFaderSpinEdit::GetDecimalPlaces() const {
  RVL_PRECONDITION(Spin != NULL);
  return Spin->DecimalPlaces();
}

// The box has its own setting. With the fader at 2 decimals and the box at 4, a typed 0.2468 stays
// in the box, while a drag yields steps of 0.01.
void TRVLFaderSpinEdit::SetDecimalPlaces(int DecimalPlaces) {
  RVL_PRECONDITION(Spin != NULL);
  RVL_PRECONDITION(Fader != NULL);
  Spin->SetDecimalPlaces(DecimalPlaces);
  Fader->SetDecimalPlaces(DecimalPlaces);
}

int TRVLFaderSpinEdit::GetEditDecimalPlaces() const {
  RVL_PRECONDITION(Edit != NULL);
  return Edit->DecimalPlaces();
}

void TRVLFaderSpinEdit::SetEditDecimalPlaces(int DecimalPlaces) {
  RVL_PRECONDITION(Edit != NULL);
  Edit->SetDecimalPlaces(DecimalPlaces);
}

TFaderSize TRVLFaderSpinEdit::GetFaderSize() const {
  RVL_PRECONDITION(Fader != NULL);
  return Fader->FaderSize();
}

void TRVLFaderSpinEdit::SetFaderSize(TFaderSize FaderSize) {
  RVL_PRECONDITION(Fader != NULL);
  Fader->SetFaderSize(FaderSize);
}

TMarkType TRVLFaderSpinEdit::GetMarkType() const {
  RVL_PRECONDITION(Fader != NULL);
  return Fader->MarkType();
}

void TRVLFaderSpinEdit::SetMarkType(TMarkType MarkType) {
  RVL_PRECONDITION(Fader != NULL);
  Fader->SetMarkType(MarkType);
}

// Works from left to right, because the spin's place depends on the box's new one. Fader 150, gap
// 5 and box 50 put the box at 155 and the spin at 204, on the box's last column. Heights and tops
// stay as they are.
void TRVLFaderSpinEdit::PlaceParts() {
  Edit->move(Fader->width() + FSeparation, Edit->y());
  Spin->move(Edit->x() + Edit->width() - 1, Spin->y());
}

int TRVLFaderSpinEdit::SpinRight() const { return Spin->x() + Spin->width(); }

void TRVLFaderSpinEdit::SetFaderWidth(int Width) {
  // Held during the resize below, whose resize event would otherwise have Resize work out the
  // fader's width again.
  FAdjusting = true;
  Fader->resize(Width, Fader->height());
  PlaceParts();
  FFaderWidth = Width;
  resize(SpinRight(), height());
  FAdjusting = false;
  AdjustSize();
}

void TRVLFaderSpinEdit::SetSeparation(int Separation) {
  if (FSeparation == Separation)
    return;
  FSeparation = Separation;
  PlaceParts();
  // Resize may run from here unguarded: the new width was just taken from the parts, so it arrives
  // at the width the fader already has.
  resize(SpinRight(), height());
  AdjustSize();
}

int TRVLFaderSpinEdit::GetEditWidth() const { return Edit->width(); }

void TRVLFaderSpinEdit::SetEditWidth(int Width) {
  if (Width < 0)
    return;
  Edit->resize(Width, Edit->height());
  Spin->move(Edit->x() + Edit->width() - 1, Spin->y());
  resize(SpinRight(), height());
  AdjustSize();
}

void TRVLFaderSpinEdit::SetLabels(bool Labels) {
  if (FLabels == Labels)
    return;
  FLabels = Labels;
  Fader->SetLabels(Labels);
  // The labels make the fader taller: the composite takes its parts' size again.
  AdjustSize();
}

void TRVLFaderSpinEdit::SetLabel(int Index, const QString &Label) {
  if (Index == 1)
    Fader->SetLabelMin(Label);
  else if (Index == 2)
    Fader->SetLabelMax(Label);
}

QString TRVLFaderSpinEdit::ReadLabel(int Index) const {
  return Index == 1 ? Fader->LabelMin() : Fader->LabelMax();
}

QColor TRVLFaderSpinEdit::GetColor(int Index) const {
  switch (Index) {
  case 1:
    return Spin->ColorOff();
  case 2:
    return Spin->ColorOn();
  case 3:
    return Fader->LabelsFontColor();
  case 4:
    return Edit->palette().color(QPalette::Text);
  default:
    return Edit->DeterminedColor();
  }
}

void TRVLFaderSpinEdit::SetColor(int Index, const QColor &Color) {
  switch (Index) {
  case 0:
    Edit->SetDeterminedColor(Color);
    break;
  case 1:
    Spin->SetColorOff(Color);
    break;
  case 2:
    Spin->SetColorOn(Color);
    break;
  case 3:
    Fader->SetLabelsFontColor(Color);
    break;
  case 4: {
    // A widget gives out its palette read-only; changing a copy keeps the other roles.
    QPalette Palette = Edit->palette();
    Palette.setColor(QPalette::Text, Color);
    Edit->setPalette(Palette);
    break;
  }
  // Writing an unknown index does nothing, although GetColor answers one with the box's colour.
  default:
    break;
  }
}

QFont TRVLFaderSpinEdit::GetFont(int Index) const {
  return Index == 2 ? Fader->LabelsFont() : Edit->font();
}

void TRVLFaderSpinEdit::SetFont(int Index, const QFont &Font) {
  if (Index == 1)
    Edit->setFont(Font);
  else if (Index == 2)
    Fader->SetLabelsFont(Font);
  AdjustSize();
}

void TRVLFaderSpinEdit::SetEnabled(bool Enabled) {
  if (FEnabled == Enabled)
    return;
  FEnabled = Enabled;
  Spin->SetEnabled(Enabled);
  Fader->SetEnabled(Enabled);
  // Qt keeps a child that was disabled by itself disabled when its parent is enabled again, so the
  // box has to be switched in both directions here.
  Edit->setEnabled(Enabled);
  setEnabled(Enabled);
}

void TRVLFaderSpinEdit::SetFaderVerticalOffset(int Offset) {
  FFaderVerticalOffset = std::clamp(Offset, 0, 5);
  Fader->move(Fader->x(), FFaderVerticalOffset);
}

void TRVLFaderSpinEdit::AdjustSize() {
  if (FAdjusting)
    return;
  FAdjusting = true;
  int Bottom = 0;
  // Only direct children count, since the position of a deeper widget is relative to its own
  // parent.
  for (const QWidget *Child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
    Bottom = std::max(Bottom, Child->y() + Child->height());
  // The 1 is the column shared by box and spin. If the parts need 223 and the composite is 300
  // wide, the fader grows by 77, from 150 to 227.
  int Width = Fader->width() + FSeparation + Edit->width() + Spin->width() - 1;
  if (height() != Bottom || width() != Width) {
    if (width() != Width) {
      // The parts fill the present width: the fader takes the difference.
      Fader->resize(Fader->width() + width() - Width, Fader->height());
      PlaceParts();
      FFaderWidth = Fader->width();
      // Read back from the parts, as the fader's own size limits may keep it from taking the whole
      // difference.
      Width = SpinRight();
    }
    setGeometry(x(), y(), Width, Bottom);
  }
  FAdjusting = false;
}

void TRVLFaderSpinEdit::Resize() {
  if (FAdjusting)
    return;
  FAdjusting = true;
  // The reverse of the sum in AdjustSize: at width 300 with gap 5, box 50 and a spin of 19, the
  // fader gets 300 - 5 - 49 - 19 = 227.
  Fader->resize(width() - FSeparation - (Edit->width() - 1) - Spin->width(), Fader->height());
  PlaceParts();
  FAdjusting = false;
}

void TRVLFaderSpinEdit::resizeEvent(QResizeEvent *Event) {
  Resize();
  QWidget::resizeEvent(Event);
}

void TRVLFaderSpinEdit::FaderOrSpinChange(QObject *Sender) {
  if (Sender == Spin)
    SetValue(Spin->Value());
  else if (Sender == Fader)
    SetValue(Fader->GetValue());
}

// A commit gives OnChange, through SetValue, and then OnChanged.
void TRVLFaderSpinEdit::EditChanged(QObject *Sender) {
  SetValue(Edit->Value());
  Changed(Sender);
}

// The value needs no reading here, as OnChange or EditChanged has already passed it on. Listeners
// get the composite as sender, not the part.
void TRVLFaderSpinEdit::Changed(QObject *Sender) {
  (void)Sender;
  if (OnChanged && !FLoading)
    OnChanged(this);
}

} // namespace RVL
