/*
 * Edits a pigment body made of a pattern and three colours. The list picks an entry, whose colour
 * is copied into WorkingColor and from there into the faders and panels. OnChange of a fader
 * alters only WorkingColor and the previews; OnChanged records a command and writes the entry in
 * the body. Loading holds the handlers back while controls are being filled, and SelectedEntry, -1
 * for none, tells which colour is meant. Undo and redo swap values in the body and then reload the
 * form if it still shows that body.
 */
#include "RVLColorListPigmentBodyDialogForm.h"

#include "Tavrel3D_Controls/RVLColorPanel.h"
#include "Tavrel3D_Controls/RVLFaderSpinEdit.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"

#include <QAbstractListModel>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <memory>

namespace RVL {

// The three entries of the list, drawn by the form.
class TRVLColorEntriesModel : public QAbstractListModel {
public:
  using QAbstractListModel::QAbstractListModel;
  int rowCount(const QModelIndex &Parent = QModelIndex()) const override {
    // The list is flat: a valid parent is an entry and has no children.
    return Parent.isValid() ? 0 : FRows;
  }
  QVariant data(const QModelIndex &Index, int Role) const override {
    // The delegate draws its own copy of this caption, so a new wording has to be changed in
    // VirtualDrawTree_EntriesDrawNode too. Rows count from 0, so "color 0" stands for Color1.
    if (Index.isValid() && Role == Qt::DisplayRole)
      return QStringLiteral("color %1").arg(Index.row());
    return QVariant();
  }
  void SetRows(int Rows) {
    // A reset makes the view drop its current index, so whoever calls this has to set the current
    // entry again afterwards.
    beginResetModel();
    FRows = Rows;
    endResetModel();
  }
  // Announces a single row as changed, which repaints it without the loss of focus that a reset
  // brings.
  void Repaint(int Row) { emit dataChanged(index(Row), index(Row)); }

private:
  int FRows = 0;
};

namespace {

// Leaves the painting to the form, because the swatches come from PigmentBody and WorkingColor and
// not from the model. The base paint is not called, so the form also draws the highlight and the
// focus frame.
class TColorEntryDelegate : public QStyledItemDelegate {
public:
  TColorEntryDelegate(TRVLColorListPigmentBodyDialogForm &Form, QObject *Parent)
      : QStyledItemDelegate(Parent), FForm(Form) {}
  void paint(QPainter *Painter, const QStyleOptionViewItem &Option,
             const QModelIndex &Index) const override {
    FForm.VirtualDrawTree_EntriesDrawNode(*Painter, Option.rect, Index.row());
  }
  QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override {
    // Every entry is 50 pixels wide.
    return QSize(50, 22);
  }

private:
  TRVLColorListPigmentBodyDialogForm &FForm;
};

QColor ColorListQColor(TRVLCustomOpticalDialogForm::TColor Color) {
  return TRVLCustomOpticalDialogForm::TColorToQColor(Color);
}

QLabel *ColorListLabel(QWidget *Parent, const char *Name, const char *Caption, int Left, int Top,
                       int Width = 42) {
  auto *Label = new QLabel(QString::fromLatin1(Caption), Parent);
  Label->setObjectName(QString::fromLatin1(Name));
  // The caption sits 3 pixels below the fader that is given the same Top: 118 puts the label at
  // 121.
  Label->setGeometry(Left, Top + 3, Width, 16);
  return Label;
}

// The range 0 to 1 is the one BodyGreyOf expects when the filter and transmit values become
// swatches.
TRVLFaderSpinEdit *ColorListFader(QWidget *Parent, const char *Name, int Left, int Top) {
  auto *Control = new TRVLFaderSpinEdit(Parent);
  Control->setObjectName(QString::fromLatin1(Name));
  Control->SetDecimalPlaces(3);
  Control->SetEditDecimalPlaces(3);
  Control->SetMax(1);
  Control->SetMin(0);
  Control->SetFaderWidth(120);
  Control->SetEditWidth(45);
  Control->SetSeparation(0);
  Control->SetLabel(1, "Min");
  Control->SetLabel(2, "Max");
  Control->move(Left, Top);
  return Control;
}

TRVLColorPanel *ColorListPanel(QWidget *Parent, const char *Name, int Left, int Top, int Width,
                               int Height) {
  auto *Panel = new TRVLColorPanel(Parent);
  Panel->setObjectName(QString::fromLatin1(Name));
  Panel->setGeometry(Left, Top, Width, Height);
  Panel->setFrameShape(QFrame::Panel);
  Panel->setFrameShadow(QFrame::Sunken);
  Panel->SetColor(Qt::black);
  return Panel;
}

} // namespace

// Starts without saved data: FieldCode and the matching saved value have to be filled in before
// the command is pushed.
TRVLColorListPigmentBodyDialogForm::TRVLCommand::TRVLCommand(PColorListPigmentBody *ABody)
    : TRVLCustomOpticalDialogForm::TRVLCommand("Edit PigmentBody"), Body(ABody) {}

TRVLColorListPigmentBodyDialogForm::TRVLCommand::~TRVLCommand() = default;

void TRVLColorListPigmentBodyDialogForm::TRVLCommand::Restore() {
  switch (FieldCode) {
  case 0: {
    const auto Current = static_cast<std::uint8_t>(Body->PatternType());
    Body->SetPatternType(static_cast<PColorListPigmentBody::Pattern_Type>(SavedPatternType));
    SavedPatternType = Current;
    break;
  }
  case 1:
  case 2:
  case 3:
  case 4: {
    const float Current = ReadListPatternField(*Body, FieldCode);
    WriteListPatternField(*Body, FieldCode, SavedValue);
    SavedValue = Current;
    break;
  }
  case 5: {
    // The entry comes from the index stored in the command, so undo reaches the right colour even
    // when another entry is selected by then.
    PColor &Colour = EntryColor(*Body, EntryIndex);
    // The slots run red, green, blue, transmit, filter. RVLFaderSpinEdit_RedChanged fills
    // SavedColor in the same order, and both must change together.
    const float Current[5] = {Colour.Red(), Colour.Green(), Colour.Blue(), Colour.Transmit(),
                              Colour.Filter()};
    Colour.SetRed(SavedColor[0]);
    Colour.SetGreen(SavedColor[1]);
    Colour.SetBlue(SavedColor[2]);
    Colour.SetTransmit(SavedColor[3]);
    Colour.SetFilter(SavedColor[4]);
    for (int I = 0; I < 5; ++I)
      SavedColor[I] = Current[I];
    break;
  }
  default:
    RVL_CHECK_TEXT(false, "false");
  }
  // This comes after the swap, because the reload reads the body again and has to find the
  // restored values.
  NotifyBodyRestored(Dialog, Body);
}

TRVLColorListPigmentBodyDialogForm::TRVLColorListPigmentBodyDialogForm(
    TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomListBodyDialogForm(Dialog, false, 303) {
  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(4, 88, 384, 4);

  VirtualDrawTree_Entries = new QTreeView(this);
  VirtualDrawTree_Entries->setObjectName(QStringLiteral("VirtualDrawTree_Entries"));
  FEntries = new TRVLColorEntriesModel(VirtualDrawTree_Entries);
  VirtualDrawTree_Entries->setModel(FEntries);
  VirtualDrawTree_Entries->setItemDelegate(new TColorEntryDelegate(*this, VirtualDrawTree_Entries));
  VirtualDrawTree_Entries->setHeaderHidden(true);
  VirtualDrawTree_Entries->setRootIsDecorated(false);
  VirtualDrawTree_Entries->setUniformRowHeights(true);
  // With selection switched off, the chosen entry is the view's current index alone, which is why
  // the code below follows currentRowChanged.
  VirtualDrawTree_Entries->setSelectionMode(QAbstractItemView::NoSelection);
  VirtualDrawTree_Entries->setGeometry(8, 98, 120, 113);

  Label_EntryColor = ColorListLabel(this, "Label_EntryColor", "Entry Color:", 136, 96, 80);
  Panel_Color = ColorListPanel(this, "Panel_Color", 132, 118, 30, 86);
  const int LabelLeft = 166;
  const int FaderLeft = 208;
  Label_Red = ColorListLabel(this, "Label_Red", "Red:", LabelLeft, 118);
  RVLFaderSpinEdit_Red = ColorListFader(this, "RVLFaderSpinEdit_Red", FaderLeft, 118);
  Label_Green = ColorListLabel(this, "Label_Green", "Green:", LabelLeft, 148);
  RVLFaderSpinEdit_Green = ColorListFader(this, "RVLFaderSpinEdit_Green", FaderLeft, 148);
  Label_Blue = ColorListLabel(this, "Label_Blue", "Blue:", LabelLeft, 178);
  RVLFaderSpinEdit_Blue = ColorListFader(this, "RVLFaderSpinEdit_Blue", FaderLeft, 178);
  Label_Filter = ColorListLabel(this, "Label_Filter", "Filter:", LabelLeft, 232);
  RVLFaderSpinEdit_Filter = ColorListFader(this, "RVLFaderSpinEdit_Filter", FaderLeft, 232);
  Label_Transmit = ColorListLabel(this, "Label_Transmit", "Transm.", LabelLeft, 266);
  RVLFaderSpinEdit_Transmit = ColorListFader(this, "RVLFaderSpinEdit_Transmit", FaderLeft, 266);
  Panel_Filter = ColorListPanel(this, "Panel_Filter", 8, 232, 120, 24);
  Panel_Transmit = ColorListPanel(this, "Panel_Transmit", 8, 266, 120, 24);

  // This has to follow setModel, which gives the view a new selection model; a connection made
  // earlier would stay with the old one.
  connect(VirtualDrawTree_Entries->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { VirtualDrawTree_EntriesFocusChanged(VirtualDrawTree_Entries); });
  for (TRVLFaderSpinEdit *Fader :
       {RVLFaderSpinEdit_Red, RVLFaderSpinEdit_Green, RVLFaderSpinEdit_Blue,
        RVLFaderSpinEdit_Filter, RVLFaderSpinEdit_Transmit}) {
    // OnChange previews the colour and OnChanged commits it. The faders share both handlers, which
    // therefore ignore the sender.
    Fader->OnChange = [this](QObject *S) { RVLFaderSpinEdit_BlueChange(S); };
    Fader->OnChanged = [this](QObject *S) { RVLFaderSpinEdit_RedChanged(S); };
  }
  Panel_Color->OnClick = [this](QObject *S) { Panel_ColorClick(S); };
}

TRVLColorListPigmentBodyDialogForm::~TRVLColorListPigmentBodyDialogForm() noexcept {}

// Maps the rows 0, 1 and 2 to Color1, Color2 and Color3. The result refers into Body, so writing
// through it changes the body itself. Callers have to sort out -1 (no entry) beforehand, since it
// fails the check.
PColor &TRVLColorListPigmentBodyDialogForm::EntryColor(PColorListPigmentBody &Body, int Index) {
  switch (Index) {
  case 0:
    return Body.Color1;
  case 1:
    return Body.Color2;
  case 2:
    return Body.Color3;
  default:
    break;
  }
  RVL_CHECK_TEXT(false, "false && \"not here\"");
  return Body.Color1;
}

// Fills only the slot that Restore reads for this code: the pattern type for 0, the number for the
// others. The caller takes ownership of the command.
TRVLCustomOpticalDialogForm::TRVLCommand *
TRVLColorListPigmentBodyDialogForm::SavePatternField(int Code) {
  auto Command = std::make_unique<TRVLCommand>(PigmentBody);
  Command->FieldCode = static_cast<signed char>(Code);
  if (Code == 0)
    Command->SavedPatternType = static_cast<std::uint8_t>(PigmentBody->PatternType());
  else
    Command->SavedValue = ReadListPatternField(*PigmentBody, Code);
  return Command.release();
}

// Writes without recording anything, so the command from SavePatternField has to be made first to
// hold the old value.
void TRVLColorListPigmentBodyDialogForm::WritePatternField(int Code, float Value) {
  WriteListPatternField(*PigmentBody, Code, Value);
}

void TRVLColorListPigmentBodyDialogForm::Edit(PPersistent *Target) {
  // Emptying the list first makes SetPigmentBody build it anew, and leaves it empty when the
  // target turns out to be of another class.
  FEntries->SetRows(0);
  PigmentBody = dynamic_cast<PColorListPigmentBody *>(Target);
  RVL_CHECK_TEXT(PigmentBody != nullptr, "PigmentBody != NULL");
  SetPigmentBody();
  SelectedEntry = -1;
  {
    // The signal is held back so that the focus handler runs once, through the direct call below,
    // whether or not the current row changed.
    const QSignalBlocker Quiet(VirtualDrawTree_Entries->selectionModel());
    VirtualDrawTree_Entries->setCurrentIndex(FEntries->index(0));
  }
  VirtualDrawTree_EntriesFocusChanged(VirtualDrawTree_Entries);
  SetSelectedColor();
}

// Unlike Edit, this keeps the selected entry and only fetches its colour again, so an undo does
// not move the user to the first entry.
void TRVLColorListPigmentBodyDialogForm::Reload() {
  RVL_CHECK_TEXT(PigmentBody != nullptr, "PigmentBody!=NULL");
  SetPigmentBody();
  SetSelectedColor();
  // The rows are painted from the body, and the model sends no signal when a colour there changes,
  // so the repaint is asked for here.
  VirtualDrawTree_Entries->viewport()->update();
}

void TRVLColorListPigmentBodyDialogForm::SetPigmentBody() {
  RVL_CHECK_TEXT(PigmentBody != nullptr, "PigmentBody != NULL");
  // While Loading is set, the colour handlers return at once, so filling the controls neither
  // alters WorkingColor nor records a command.
  TBodyLoadingScope Scope(Loading);
  // On a plain reload the three rows are already there, so the list and its focus are left alone.
  if (FEntries->rowCount() != 3) {
    const QSignalBlocker Quiet(VirtualDrawTree_Entries->selectionModel());
    FEntries->SetRows(3);
    // The reset loses the focus; the selected entry keeps it.
    if (SelectedEntry >= 0)
      VirtualDrawTree_Entries->setCurrentIndex(FEntries->index(SelectedEntry));
  }
  ShowListPattern(*PigmentBody);
}

// Copies the selected entry into WorkingColor and shows it in the faders and panels, dropping a
// preview that was not committed. Without a selected entry the controls keep what they show.
void TRVLColorListPigmentBodyDialogForm::SetSelectedColor() {
  if (SelectedEntry < 0)
    return;
  // Without this, setting the red fader could run RVLFaderSpinEdit_BlueChange, which reads all the
  // faders and would overwrite WorkingColor with values of the entry shown before.
  TBodyLoadingScope Scope(Loading);
  WorkingColor = EntryColor(*PigmentBody, SelectedEntry);
  RVLFaderSpinEdit_Red->SetValue(WorkingColor.Red());
  RVLFaderSpinEdit_Green->SetValue(WorkingColor.Green());
  RVLFaderSpinEdit_Blue->SetValue(WorkingColor.Blue());
  RVLFaderSpinEdit_Filter->SetValue(WorkingColor.Filter());
  RVLFaderSpinEdit_Transmit->SetValue(WorkingColor.Transmit());
  Panel_Color->SetColor(ColorListQColor(PColorToTColor(WorkingColor)));
  Panel_Filter->SetColor(ColorListQColor(BodyGreyOf(RVLFaderSpinEdit_Filter->GetValue())));
  Panel_Transmit->SetColor(ColorListQColor(BodyGreyOf(RVLFaderSpinEdit_Transmit->GetValue())));
}

void TRVLColorListPigmentBodyDialogForm::VirtualDrawTree_EntriesFocusChanged(QObject *) {
  const QModelIndex Focused = VirtualDrawTree_Entries->currentIndex();
  // An invalid index, as after the list is emptied, becomes -1, which the colour handlers take as
  // no entry.
  SelectedEntry = Focused.isValid() ? Focused.row() : -1;
  SetSelectedColor();
  VirtualDrawTree_Entries->viewport()->update();
}

// Draws one row: three swatches for the colour, its filter and its transmit, then the caption. The
// focused row is filled with the highlight colour while the list has the keyboard focus and with a
// pale blue otherwise, so the chosen entry stays visible while a fader is in use.
void TRVLColorListPigmentBodyDialogForm::VirtualDrawTree_EntriesDrawNode(QPainter &Canvas,
                                                                         const QRect &Rect,
                                                                         int Row) {
  if (PigmentBody == nullptr)
    return;
  const QModelIndex Focused = VirtualDrawTree_Entries->currentIndex();
  const bool IsFocused = Focused.isValid() && Focused.row() == Row;
  const bool HasFocus = VirtualDrawTree_Entries->hasFocus();
  const QPalette &Palette = VirtualDrawTree_Entries->palette();
  const QColor CaptionBrush = HasFocus ? Palette.color(QPalette::Highlight) : QColor(191, 205, 219);
  const QColor CaptionFont =
      HasFocus ? Palette.color(QPalette::HighlightedText) : QColor(Qt::black);
  const int L = Rect.left();
  const int T = Rect.top();
  // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge: a row at
  // 0 with height 22 gives B = 22.
  const int B = Rect.bottom() + 1;
  // The view uses the same painter for the other rows, so pen and brush are put back at the end.
  Canvas.save();
  Canvas.setPen(Qt::black);
  if (IsFocused)
    Canvas.fillRect(Rect, CaptionBrush);
  // The focused row shows WorkingColor, so a fader's movement appears in the list before it
  // reaches the body.
  const PColor &Shown = IsFocused ? WorkingColor : EntryColor(*PigmentBody, Row);
  const auto Swatch = [&](int Left, int Right, TColor Color) {
    Canvas.setBrush(ColorListQColor(Color));
    // A QRect made from two points includes both, and the outline of drawRect ends one pixel
    // further: Swatch(2, 18) spans L + 2 to L + 17 and its frame ends at L + 18.
    Canvas.drawRect(QRect(QPoint(L + Left, T + 2), QPoint(L + Right - 1, B - 5)));
  };
  Swatch(2, 18, PColorToTColor(Shown));
  Swatch(20, 38, BodyGreyOf(Shown.Filter()));
  Swatch(40, 58, BodyGreyOf(Shown.Transmit()));
  Canvas.setPen(IsFocused ? CaptionFont : Palette.color(QPalette::Text));
  Canvas.drawText(QRect(L + 60, T + 2, Rect.width() - 60, Rect.height() - 2),
                  Qt::AlignLeft | Qt::AlignTop, QStringLiteral("color %1").arg(Row));
  if (IsFocused && HasFocus) {
    Canvas.setBrush(Qt::NoBrush);
    Canvas.setPen(QPen(Palette.color(QPalette::HighlightedText), 1, Qt::DotLine));
    // The frame is drawn one pixel beyond the rectangle's width and height, so these are cut by 1
    // to keep it inside the row.
    Canvas.drawRect(Rect.adjusted(0, 0, -1, -1));
  }
  Canvas.restore();
}

void TRVLColorListPigmentBodyDialogForm::RepaintFocusedEntry() {
  const QModelIndex Focused = VirtualDrawTree_Entries->currentIndex();
  if (Focused.isValid())
    FEntries->Repaint(Focused.row());
}

// Takes all five values whichever fader moved, and refreshes the list row and the panels from
// them. The body stays untouched and no command is made until RVLFaderSpinEdit_RedChanged runs.
void TRVLColorListPigmentBodyDialogForm::RVLFaderSpinEdit_BlueChange(QObject *) {
  if (PigmentBody == nullptr || Loading)
    return;
  WorkingColor.SetRed(static_cast<float>(RVLFaderSpinEdit_Red->GetValue()));
  WorkingColor.SetGreen(static_cast<float>(RVLFaderSpinEdit_Green->GetValue()));
  WorkingColor.SetBlue(static_cast<float>(RVLFaderSpinEdit_Blue->GetValue()));
  WorkingColor.SetFilter(static_cast<float>(RVLFaderSpinEdit_Filter->GetValue()));
  WorkingColor.SetTransmit(static_cast<float>(RVLFaderSpinEdit_Transmit->GetValue()));
  RepaintFocusedEntry();
  Panel_Color->SetColor(ColorListQColor(PColorToTColor(WorkingColor)));
  Panel_Filter->SetColor(ColorListQColor(BodyGreyOf(RVLFaderSpinEdit_Filter->GetValue())));
  Panel_Transmit->SetColor(ColorListQColor(BodyGreyOf(RVLFaderSpinEdit_Transmit->GetValue())));
}

// Commits WorkingColor to the selected entry as one command for the whole colour, so a single undo
// brings back all five components.
void TRVLColorListPigmentBodyDialogForm::RVLFaderSpinEdit_RedChanged(QObject *) {
  if (PigmentBody == nullptr || Loading || SelectedEntry < 0)
    return;
  PColorListPigmentBody *Body = PigmentBody;
  PColor &Target = EntryColor(*Body, SelectedEntry);
  auto Command = std::make_unique<TRVLCommand>(Body);
  Command->FieldCode = 5;
  // The old components are copied before the entry is written below; Target refers into the body,
  // so afterwards they would be gone.
  Command->SavedColor[0] = Target.Red();
  Command->SavedColor[1] = Target.Green();
  Command->SavedColor[2] = Target.Blue();
  Command->SavedColor[3] = Target.Transmit();
  Command->SavedColor[4] = Target.Filter();
  Command->EntryIndex = SelectedEntry;
  // PushCommand takes ownership and may delete the command at once, so nothing after this line
  // uses it.
  PushCommand(Command.release());
  // The values come from WorkingColor and not from the faders, which lets Panel_ColorClick commit
  // a colour that the faders do not show yet.
  Target.SetRed(WorkingColor.Red());
  Target.SetGreen(WorkingColor.Green());
  Target.SetBlue(WorkingColor.Blue());
  Target.SetFilter(WorkingColor.Filter());
  Target.SetTransmit(WorkingColor.Transmit());
  NotifyChange(Body, ChangeTypes(), true);
}

void TRVLColorListPigmentBodyDialogForm::Panel_ColorClick(QObject *) {
  // The guarded pointer is tested as well, since the controller may have no colour dialog or may
  // have lost it.
  if (PigmentBody == nullptr || Dialog() == nullptr || Dialog()->ColorDialog.isNull() ||
      SelectedEntry < 0)
    return;
  TColor Chosen = QColorToTColor(Panel_Color->Color());
  if (!ExecuteColorDialog(Chosen))
    return;
  TColorToPColor(Chosen, WorkingColor);
  // The commit has to come before SetSelectedColor, which copies the entry back into WorkingColor
  // and would otherwise discard the chosen colour.
  RVLFaderSpinEdit_RedChanged(Panel_Color);
  SetSelectedColor();
  RepaintFocusedEntry();
}

} // namespace RVL
