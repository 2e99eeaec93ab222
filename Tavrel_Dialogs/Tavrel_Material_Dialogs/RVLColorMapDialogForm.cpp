/*
 * Edits a colour map in place and draws it as bands of gradient. Edit takes the map, SetColorMap
 * sorts it and fills the list, SetEntry loads the focused entry into the controls, and
 * RepaintBitmap redraws the picture. Faders, drags and the colour dialog write to the map at once;
 * when the change ends, a command with the values from before it is pushed, and its Restore swaps
 * them with the map's. Entry holds the live values, WorkingColor and WorkingPosition the last
 * committed ones. Loading marks changes made by the form itself, so that the handlers do not take
 * them for the user's.
 */
#include "RVLColorMapDialogForm.h"

#include "RVLMapEditorSupport.h"

#include "Tavrel3D_Controls/RVLColorPanel.h"
#include "Tavrel3D_Controls/RVLFaderSpinEdit.h"
#include "Tavrel3D_Controls/RVLNumberText.h"
#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace RVL {
namespace {

// Checked twice: ColorMapEnableButtons disables the insert button at this count, and the insert
// handler tests it again before it touches the map.
constexpr int ColorMapMaxEntries = 255;

QString ColorMapFormat(double Value) { return QString::fromStdString(FormatFloat("0.0##", Value)); }

// The product is truncated, so 0.5 gives 127, and the mask keeps the result within 0 to 255 for
// QColor: 1.5 gives 382, which wraps to 126.
QColor ColorMapGrey(float Component) {
  const int V = static_cast<int>(Component * 255.0f) & 0xFF;
  return QColor(V, V, V);
}

// Rounds halves up for the non-negative coordinates of the bands: 92.5 becomes 93 and 92.4 becomes
// 92.
int ColorMapRound(double X) { return static_cast<int>(std::trunc(X + 0.5)); }

TRVLFaderSpinEdit *ColorMapFader(QWidget *Parent, const char *Name, int Left, int Top) {
  auto *Fader = new TRVLFaderSpinEdit(Parent);
  Fader->setObjectName(QString::fromLatin1(Name));
  Fader->SetLabels(false);
  Fader->SetFaderWidth(100);
  Fader->SetEditWidth(45);
  Fader->SetSeparation(0);
  Fader->SetMax(1);
  Fader->SetMin(0);
  Fader->move(Left, Top);
  return Fader;
}

QLabel *ColorMapLabel(QWidget *Parent, const char *Name, const char *Caption, int Left, int Top) {
  auto *Label = new QLabel(QString::fromLatin1(Caption), Parent);
  Label->setObjectName(QString::fromLatin1(Name));
  Label->move(Left, Top);
  Label->adjustSize();
  return Label;
}

} // namespace

// Only the map is set here; the caller fills in Code and Index, and for codes 0 and 2 also the
// colour and position, before pushing the command.
TRVLColorMapDialogForm::TRVLCommand::TRVLCommand(PColorMap *AColorMap)
    : TRVLCustomOpticalDialogForm::TRVLCommand("Edit ColorMap"), ColorMap(AColorMap) {
  RVL_CHECK_TEXT(ColorMap != nullptr, "ColorMap != NULL");
}

TRVLColorMapDialogForm::TRVLCommand::~TRVLCommand() noexcept = default;

// Each run leaves the command holding what is needed to reverse it, so the same method serves undo
// and redo: code 0 swaps values, while codes 1 (take out) and 2 (put in) turn into each other.
void TRVLColorMapDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(ColorMap != nullptr, "ColorMap != NULL");
  RVL_CHECK_TEXT(Index >= 0, "Index >= 0");
  PColorMap::PColorMapEntries &Entries = ColorMap->Entries;
  // A map left unsorted by another part of the program (or by a file) is put in order rather
  // than refused: the undo buffer must not fail on it.
  if (!Entries.Sorted())
    Entries.Sort();
  switch (Code) {
  // With 0.2 saved and 0.35 in the map, the map gets 0.2 and the command keeps 0.35 for the next
  // run. Index is not updated after the sort, so the swap relies on the entry keeping its place;
  // the fader's range and the drag limits hold it between its neighbours.
  case 0: {
    RVL_CHECK_TEXT(Index < Entries.Count(), "Index < ColorMap->Entries.Count()");
    const PColorMap::PColorMapEntry Stored(Position, Color);
    const PColorMap::PColorMapEntry Current = Entries.Entry(Index);
    Color = Current.Color;
    Position = Current.Position();
    Entries.SetColorMapEntry(Index, Stored);
    Entries.Sort();
    RVL_CHECK_TEXT(Entries.Sorted(), "ColorMap->Entries.Sorted() == true");
    break;
  }
  case 1: {
    RVL_CHECK_TEXT(Index < Entries.Count(), "Index < ColorMap->Entries.Count()");
    // The entry is copied before it is removed, because code 2 needs its colour and position to
    // put it back.
    const PColorMap::PColorMapEntry Current = Entries.Entry(Index);
    Color = Current.Color;
    Position = Current.Position();
    Entries.Remove(Index);
    Code = 2;
    break;
  }
  case 2:
    // Index may equal the count here, unlike in the other cases: taking entry 2 out of three
    // leaves two, and putting it back at 2 appends it.
    RVL_CHECK_TEXT(Index <= Entries.Count(), "Index <= ColorMap->Entries.Count()");
    Entries.Insert(Index, PColorMap::PColorMapEntry(Position, Color));
    // Inserting clears the sorted flag even in place; without this sort the next undo or redo
    // of this map would find it unsorted.
    Entries.Sort();
    Code = 1;
    break;
  default:
    RVL_CHECK_TEXT(false, "false");
  }
  if (Dialog != nullptr) {
    // The notification goes out whatever the dialog is editing, but the form is reloaded only
    // while it still shows this map. Without a dialog the map is changed silently.
    Dialog->NotifyChange(ColorMap, ChangeTypes(), true);
    if (Dialog->EditionTarget() == ColorMap)
      Dialog->Reload();
  }
}

TRVLColorMapDialogForm::TRVLColorMapDialogForm(TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomOpticalDialogForm(Dialog) {
  resize(392, 441);
  Image = new TRVLMapImage(this, 370, 145);
  Image->setObjectName("Image");
  Image->move(11, 22);
  // The picture has no knowledge of the map; it passes its mouse events on, and the form turns
  // them into focusing and dragging of entries.
  Image->OnMouseDown = [this](Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    ImageMouseDown(Button, Shift, X, Y);
  };
  Image->OnMouseMove = [this](Qt::MouseButton, Qt::KeyboardModifiers Shift, int X, int Y) {
    ImageMouseMove(Shift, X, Y);
  };
  Image->OnMouseUp = [this](Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    ImageMouseUp(Button, Shift, X, Y);
  };
  VirtualDrawTree_Entries = new TRVLMapEntriesView(
      this, [this](QPainter &Canvas, const QRect &Cell, int Row, bool Focused, bool ListFocused) {
        VirtualDrawTree_EntriesDrawNode(Canvas, Cell, Row, Focused, ListFocused);
      });
  VirtualDrawTree_Entries->setObjectName("VirtualDrawTree_Entries");
  VirtualDrawTree_Entries->setGeometry(11, 175, 118, 169);
  // The list reports the focused row here, and that row number is the entry's index in the sorted
  // map.
  VirtualDrawTree_Entries->OnFocusChanged = [this] { VirtualDrawTree_EntriesFocusChanged(); };

  auto *Label_EndtryPositon =
      ColorMapLabel(this, "Label_EndtryPositon", "Entry Position:", 11, 360);
  (void)Label_EndtryPositon;
  RVLFaderSpinEdit_Position = new TRVLFaderSpinEdit(this);
  RVLFaderSpinEdit_Position->setObjectName("RVLFaderSpinEdit_Position");
  RVLFaderSpinEdit_Position->SetLabels(true);
  RVLFaderSpinEdit_Position->SetLabel(1, "Min");
  RVLFaderSpinEdit_Position->SetLabel(2, "Max");
  RVLFaderSpinEdit_Position->SetFaderWidth(150);
  RVLFaderSpinEdit_Position->SetEditWidth(50);
  RVLFaderSpinEdit_Position->SetMax(1);
  RVLFaderSpinEdit_Position->SetMin(0);
  RVLFaderSpinEdit_Position->move(100, 352);

  // Three columns that meet without covering each other: the captions (wide enough for
  // "Transm."), the faders with their number boxes and spin buttons, and the swatches.
  constexpr int CaptionLeft = 136;
  // A fader of 100 and an edit box of 45 starting at 192 end at 337, which leaves 22 pixels for
  // the spin buttons before the swatches at 359.
  constexpr int FaderLeft = 192;
  constexpr int SwatchLeft = 359;
  ColorMapLabel(this, "Label_EntryColor", "Entry Color:", CaptionLeft, 175);
  ColorMapLabel(this, "Label_Red", "Red:", CaptionLeft, 195);
  ColorMapLabel(this, "Label_Green", "Green:", CaptionLeft, 222);
  ColorMapLabel(this, "Label_Blue", "Blue:", CaptionLeft, 249);
  ColorMapLabel(this, "Label_Filter", "Filter:", CaptionLeft, 283);
  ColorMapLabel(this, "Label_Transmit", "Transm.", CaptionLeft, 310);
  RVLFaderSpinEdit_Red = ColorMapFader(this, "RVLFaderSpinEdit_Red", FaderLeft, 190);
  RVLFaderSpinEdit_Green = ColorMapFader(this, "RVLFaderSpinEdit_Green", FaderLeft, 217);
  RVLFaderSpinEdit_Blue = ColorMapFader(this, "RVLFaderSpinEdit_Blue", FaderLeft, 244);
  RVLFaderSpinEdit_Filter = ColorMapFader(this, "RVLFaderSpinEdit_Filter", FaderLeft, 278);
  RVLFaderSpinEdit_Transmit = ColorMapFader(this, "RVLFaderSpinEdit_Transmit", FaderLeft, 305);
  Panel_Color = new TRVLColorPanel(this);
  Panel_Color->setObjectName("Panel_Color");
  Panel_Color->setGeometry(SwatchLeft, 190, 25, 79);
  Panel_Filter = new TRVLColorPanel(this);
  Panel_Filter->setObjectName("Panel_Filter");
  Panel_Filter->setGeometry(SwatchLeft, 278, 25, 22);
  Panel_Transmit = new TRVLColorPanel(this);
  Panel_Transmit->setObjectName("Panel_Transmit");
  Panel_Transmit->setGeometry(SwatchLeft, 305, 25, 22);
  for (TRVLColorPanel *Panel : {Panel_Color, Panel_Filter, Panel_Transmit})
    Panel->SetColor(Qt::black);

  SpeedButton_InsertEntry = new QToolButton(this);
  SpeedButton_InsertEntry->setObjectName("SpeedButton_InsertEntry");
  SpeedButton_InsertEntry->setText("+");
  SpeedButton_InsertEntry->setToolTip("Insert entry");
  SpeedButton_InsertEntry->setGeometry(11, 404, 25, 25);
  // Insertion depends on the Shift key and on where the mouse is released, which the clicked
  // signal does not carry, so the release event is watched instead. Deletion needs neither and
  // uses clicked.
  SpeedButton_InsertEntry->installEventFilter(this);
  SpeedButton_DeleteEntry = new QToolButton(this);
  SpeedButton_DeleteEntry->setObjectName("SpeedButton_DeleteEntry");
  SpeedButton_DeleteEntry->setText("-");
  SpeedButton_DeleteEntry->setToolTip("Delete entry");
  SpeedButton_DeleteEntry->setGeometry(40, 404, 25, 25);
  connect(SpeedButton_DeleteEntry, &QToolButton::clicked, this,
          [this] { SpeedButton_InsertDeleteClick(SpeedButton_DeleteEntry); });

  RVLFaderSpinEdit_Position->OnChange = [this](QObject *S) { RVLFaderSpinEdit_PositionChange(S); };
  RVLFaderSpinEdit_Red->OnChange = [this](QObject *S) { RVLFaderSpinEdit_RedChange(S); };
  RVLFaderSpinEdit_Green->OnChange = [this](QObject *S) { RVLFaderSpinEdit_GreenChange(S); };
  RVLFaderSpinEdit_Blue->OnChange = [this](QObject *S) { RVLFaderSpinEdit_BlueChange(S); };
  RVLFaderSpinEdit_Filter->OnChange = [this](QObject *S) { RVLFaderSpinEdit_FilterChange(S); };
  RVLFaderSpinEdit_Transmit->OnChange = [this](QObject *S) { RVLFaderSpinEdit_TransmitChange(S); };
  // One commit handler serves the six faders, since a code 0 command saves the whole entry, colour
  // and position together.
  for (TRVLFaderSpinEdit *Fader :
       {RVLFaderSpinEdit_Position, RVLFaderSpinEdit_Red, RVLFaderSpinEdit_Green,
        RVLFaderSpinEdit_Blue, RVLFaderSpinEdit_Filter, RVLFaderSpinEdit_Transmit})
    Fader->OnChanged = [this](QObject *S) { RVLFaderSpinEdit_PositionChanged(S); };
  Panel_Color->OnClick = [this](QObject *S) { Panel_ColorClick(S); };
}

TRVLColorMapDialogForm::~TRVLColorMapDialogForm() noexcept = default;

// The release is acted on but not consumed: it goes on to the base class, so that the button can
// still finish its own press. The enabled test is needed because a filter sees the event ahead of
// the button.
bool TRVLColorMapDialogForm::eventFilter(QObject *Watched, QEvent *Event) {
  if (Watched == SpeedButton_InsertEntry && Event->type() == QEvent::MouseButtonRelease &&
      SpeedButton_InsertEntry->isEnabled()) {
    auto *Mouse = static_cast<QMouseEvent *>(Event);
    const QPoint P = Mouse->position().toPoint();
    SpeedButton_InsertEntryMouseUp(Mouse->button(), Mouse->modifiers(), P.x(), P.y());
  }
  return TRVLCustomOpticalDialogForm::eventFilter(Watched, Event);
}

void TRVLColorMapDialogForm::Edit(PPersistent *Target) {
  // Raised before the rows are cleared, so that a focus change caused by the clearing does not
  // load an entry of the previous map.
  Loading = true;
  // Zero rows also make SetColorMap see a different count, so a new map of the same size as the
  // last one still starts at its first entry.
  VirtualDrawTree_Entries->Rows()->SetRowCount(0);
  ColorMap = dynamic_cast<PColorMap *>(Target);
  // Loading is lowered before the check fails, otherwise the form would go on ignoring its
  // controls after a null target or one of another class.
  if (ColorMap == nullptr)
    Loading = false;
  RVL_CHECK_TEXT(ColorMap != nullptr, "ColorMap != NULL");
  PColorMap::PColorMapEntries &Entries = ColorMap->Entries;
  // An empty map becomes a ramp from black at 0 to white at 1, because the form works with at
  // least two entries.
  if (Entries.Count() == 0) {
    Entries.Add(PColorMap::PColorMapEntry(0.0f, PColor(0, 0, 0, 0, 0)));
    Entries.Add(PColorMap::PColorMapEntry(1.0f, PColor(1, 1, 1, 0, 0)));
    Entries.Sort();
  }
  // A single entry gets a partner of the same colour at the far end: one at 0.7 is joined by one
  // at 0.0, one at 0.3 by one at 1.0. The new entry may be out of order until SetColorMap sorts.
  if (Entries.Count() == 1) {
    const PColorMap::PColorMapEntry Only = Entries.Entry(0);
    Entries.Add(PColorMap::PColorMapEntry(Only.Position() >= 0.5f ? 0.0f : 1.0f, Only.Color));
  }
  Loading = false;
  RVL_CHECK_TEXT(Entries.Count() > 1, "ColorMap->Entries.Count() > 1");
  SetColorMap();
}

void TRVLColorMapDialogForm::Reload() {
  RVL_CHECK_TEXT(ColorMap != nullptr, "ColorMap!=NULL");
  SetColorMap();
}

// Brings the list and controls in line with the map after a load, an undo or a redo. Sorting comes
// first because row numbers, EntryIndex and the limits taken from neighbours mean something only
// in an ordered map.
void TRVLColorMapDialogForm::SetColorMap() {
  RVL_CHECK_TEXT(ColorMap != nullptr, "ColorMap != NULL");
  Loading = true;
  ColorMap->Entries.Sort();
  const int Count = ColorMap->Entries.Count();
  TRVLMapEntriesModel *Rows = VirtualDrawTree_Entries->Rows();
  // With an unchanged number of entries the selection is kept, so undoing a colour change leaves
  // the user on the same entry.
  if (Rows->rowCount() == Count) {
    Rows->RepaintRows();
  } else {
    // The focus handler returns early while Loading is set, so EntryIndex is set by hand here. It
    // stays -1 if the list could not focus a row.
    EntryIndex = -1;
    Rows->SetRowCount(Count);
    VirtualDrawTree_Entries->FocusRow(0);
    if (VirtualDrawTree_Entries->FocusedRow() >= 0)
      EntryIndex = 0;
  }
  ColorMapEnableButtons();
  // Must be lowered before SetEntry, whose final RepaintBitmap would otherwise paint the picture
  // black.
  Loading = false;
  SetEntry();
}

void TRVLColorMapDialogForm::ColorMapEnableButtons() {
  SpeedButton_InsertEntry->setEnabled(ColorMap->Entries.Count() < ColorMapMaxEntries);
  // Deletion stops at two entries, the minimum that Edit establishes. The map must not be null
  // here.
  SpeedButton_DeleteEntry->setEnabled(ColorMap->Entries.Count() > 2);
}

// Loads the selected entry into the controls and takes its values as the committed state, which
// the next command will save as the old one. With no valid selection the controls keep their
// values and only the picture is redrawn.
void TRVLColorMapDialogForm::SetEntry() {
  if (EntryIndex >= 0 && ColorMap != nullptr && EntryIndex < ColorMap->Entries.Count()) {
    // Keeps the fader handlers from writing the values back into the map while they are being
    // shown.
    Loading = true;
    const PColorMap::PColorMapEntries &Entries = ColorMap->Entries;
    Entry = Entries.Entry(EntryIndex);
    WorkingColor = Entry.Color;
    WorkingPosition = Entry.Position();
    RVLFaderSpinEdit_Red->SetValue(Entry.Color.Red());
    RVLFaderSpinEdit_Green->SetValue(Entry.Color.Green());
    RVLFaderSpinEdit_Blue->SetValue(Entry.Color.Blue());
    RVLFaderSpinEdit_Filter->SetValue(Entry.Color.Filter());
    RVLFaderSpinEdit_Transmit->SetValue(Entry.Color.Transmit());
    // The neighbours' positions bound the entry, with 0 and 1 at the ends: among entries at 0, 0.3
    // and 0.8, the middle one may move from 0 to 0.8.
    const double Min = EntryIndex > 0 ? Entries.Entry(EntryIndex - 1).Position() : 0.0;
    const double Max =
        EntryIndex < Entries.Count() - 1 ? Entries.Entry(EntryIndex + 1).Position() : 1.0;
    // The limits are set in the order that keeps the minimum from passing the maximum. Going from
    // 0-0.3 to 0.3-0.6, the maximum is raised first; going from 0.6-1 to 0-0.3, the minimum is
    // lowered first.
    if (Min >= RVLFaderSpinEdit_Position->GetMax()) {
      RVLFaderSpinEdit_Position->SetMax(Max);
      RVLFaderSpinEdit_Position->SetMin(Min);
    } else {
      RVLFaderSpinEdit_Position->SetMin(Min);
      RVLFaderSpinEdit_Position->SetMax(Max);
    }
    RVLFaderSpinEdit_Position->SetValue(Entry.Position());
    RVLFaderSpinEdit_Position->SetLabel(1, ColorMapFormat(Min));
    RVLFaderSpinEdit_Position->SetLabel(2, ColorMapFormat(Max));
    Panel_Color->SetColor(TColorToQColor(PColorToTColor(Entry.Color)));
    Loading = false;
  }
  RepaintBitmap();
}

void TRVLColorMapDialogForm::VirtualDrawTree_EntriesFocusChanged() {
  if (ColorMap == nullptr || Loading)
    return;
  // May become -1 when no row has the focus; SetEntry then leaves the controls alone, and the
  // picture is drawn without a marker.
  EntryIndex = VirtualDrawTree_Entries->FocusedRow();
  SetEntry();
}

// Components 0 to 4 are red, green, blue, filter and transmit. The value goes into Entry and the
// map while the fader moves, but WorkingColor is left alone, so that the commit can still save the
// old colour.
void TRVLColorMapDialogForm::ColorMapComponentChange(int Component, double Value) {
  if (ColorMap == nullptr || Loading)
    return;
  if (EntryIndex >= 0) {
    Entry.Color.SetComponent(Component, static_cast<float>(Value));
    ColorMap->Entries.SetColorMapEntry(EntryIndex, Entry);
    ColorMap->Entries.Sort();
    // Filter and transmit are not part of the colour swatch; their own handlers paint their grey
    // swatches.
    if (Component < 3)
      Panel_Color->SetColor(TColorToQColor(PColorToTColor(Entry.Color)));
  }
  VirtualDrawTree_Entries->Rows()->RepaintRow(VirtualDrawTree_Entries->FocusedRow());
  RepaintBitmap();
}

void TRVLColorMapDialogForm::RVLFaderSpinEdit_RedChange(QObject *) {
  ColorMapComponentChange(0, RVLFaderSpinEdit_Red->GetValue());
}

void TRVLColorMapDialogForm::RVLFaderSpinEdit_GreenChange(QObject *) {
  ColorMapComponentChange(1, RVLFaderSpinEdit_Green->GetValue());
}

void TRVLColorMapDialogForm::RVLFaderSpinEdit_BlueChange(QObject *) {
  ColorMapComponentChange(2, RVLFaderSpinEdit_Blue->GetValue());
}

void TRVLColorMapDialogForm::RVLFaderSpinEdit_FilterChange(QObject *) {
  // Painted ahead of the Loading test in ColorMapComponentChange, so the swatch also follows a
  // value being loaded. SetEntry itself sets only Panel_Color.
  Panel_Filter->SetColor(ColorMapGrey(static_cast<float>(RVLFaderSpinEdit_Filter->GetValue())));
  ColorMapComponentChange(3, RVLFaderSpinEdit_Filter->GetValue());
}

void TRVLColorMapDialogForm::RVLFaderSpinEdit_TransmitChange(QObject *) {
  Panel_Transmit->SetColor(ColorMapGrey(static_cast<float>(RVLFaderSpinEdit_Transmit->GetValue())));
  ColorMapComponentChange(4, RVLFaderSpinEdit_Transmit->GetValue());
}

void TRVLColorMapDialogForm::RVLFaderSpinEdit_PositionChange(QObject *) {
  if (ColorMap == nullptr || Loading)
    return;
  if (EntryIndex >= 0) {
    // The fader's range, set by SetEntry to the neighbours' positions, is what lets EntryIndex go
    // on meaning this entry after the sort.
    Entry.SetPosition(static_cast<float>(RVLFaderSpinEdit_Position->GetValue()));
    ColorMap->Entries.SetColorMapEntry(EntryIndex, Entry);
    ColorMap->Entries.Sort();
  }
  VirtualDrawTree_Entries->Rows()->RepaintRow(VirtualDrawTree_Entries->FocusedRow());
  RepaintBitmap();
}

// Commits what the faders or a drag have already written. If a position went from 0.2 to 0.35, the
// map holds 0.35 and the command 0.2, and the first undo exchanges them.
void TRVLColorMapDialogForm::RVLFaderSpinEdit_PositionChanged(QObject *) {
  if (ColorMap == nullptr || Loading)
    return;
  // The map is held in a local because pushing may run the command at once and reload the form.
  PColorMap *Target = ColorMap;
  auto *Command = new TRVLCommand(Target);
  Command->Code = 0;
  Command->Color = WorkingColor;
  Command->Position = WorkingPosition;
  Command->Index = EntryIndex;
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
  // The entry is read back rather than assumed, since the push may have restored the old values;
  // what is found becomes the starting point of the next command.
  if (EntryIndex >= 0 && EntryIndex < Target->Entries.Count()) {
    Entry = Target->Entries.Entry(EntryIndex);
    WorkingColor = Entry.Color;
    WorkingPosition = Entry.Position();
  }
}

void TRVLColorMapDialogForm::Panel_ColorClick(QObject *) {
  if (ColorMap == nullptr || Loading || Dialog() == nullptr || Dialog()->ColorDialog.isNull())
    return;
  // The dialog opens on the committed colour. Cancelling it returns before the map or the swatch
  // is touched.
  TColor Chosen = PColorToTColor(WorkingColor);
  if (!ExecuteColorDialog(Chosen))
    return;
  PColorMap *Target = ColorMap;
  Panel_Color->SetColor(TColorToQColor(Chosen));
  if (EntryIndex >= 0) {
    TColorToPColor(Chosen, Entry.Color);
    Target->Entries.SetColorMapEntry(EntryIndex, Entry);
    Target->Entries.Sort();
  }
  // WorkingColor still holds the colour from before the choice, so the command gets the old value
  // although the map already has the new one.
  auto *Command = new TRVLCommand(Target);
  Command->Code = 0;
  Command->Color = WorkingColor;
  Command->Position = WorkingPosition;
  Command->Index = EntryIndex;
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
  if (EntryIndex >= 0 && EntryIndex < Target->Entries.Count()) {
    Entry = Target->Entries.Entry(EntryIndex);
    WorkingColor = Entry.Color;
    WorkingPosition = Entry.Position();
    // The three faders are moved under Loading so that their change handlers do not write the
    // colour into the map a second time.
    Loading = true;
    RVLFaderSpinEdit_Red->SetValue(Entry.Color.Red());
    RVLFaderSpinEdit_Green->SetValue(Entry.Color.Green());
    RVLFaderSpinEdit_Blue->SetValue(Entry.Color.Blue());
    Loading = false;
  }
  VirtualDrawTree_Entries->Rows()->RepaintRow(VirtualDrawTree_Entries->FocusedRow());
  RepaintBitmap();
}

void TRVLColorMapDialogForm::SpeedButton_InsertEntryMouseUp(Qt::MouseButton,
                                                            Qt::KeyboardModifiers Shift, int X,
                                                            int Y) {
  if (ColorMap == nullptr || Loading)
    return;
  // A release outside the button cancels the insertion, so the user can press, drag away and let
  // go.
  if (X < 0 || X > SpeedButton_InsertEntry->width() || Y < 0 ||
      Y > SpeedButton_InsertEntry->height())
    return;
  PColorMap *Target = ColorMap;
  PColorMap::PColorMapEntries &Entries = Target->Entries;
  if (Entries.Count() >= ColorMapMaxEntries)
    return;
  // The new entry goes halfway to the entry before: with the selected one at 0.6 and its neighbour
  // at 0.2, P is 0.4. With Shift, or on the first entry, it takes the selected entry's own
  // position.
  float P = EntryIndex >= 0 ? Entries.Entry(EntryIndex).Position() : 0.0f;
  if (EntryIndex > 0 && !Shift.testFlag(Qt::ShiftModifier))
    P = (Entries.Entry(EntryIndex - 1).Position() + P) * 0.5f;
  PColor Colour(0.0f);
  // The new entry takes the colour the map yields at P. It is asked for before the insertion, so
  // that the new entry has no part in the answer.
  Entries.GetColor(P, Colour);
  // Inserting at the selected index pushes the selected entry one place up, which fits the order
  // because P is not above its position. Without a selection the entry goes to the front.
  const int At = std::max(EntryIndex, 0);
  Entries.Insert(At, PColorMap::PColorMapEntry(P, Colour));
  Entries.Sort();
  // Counted after the insertion, so that a different count after the push shows that the command
  // has already run.
  const int Inserted = Entries.Count();
  auto *Command = new TRVLCommand(Target);
  // Code 1 takes the entry out on undo. No colour or position is saved, as Restore reads them from
  // the map before removing it.
  Command->Code = 1;
  Command->Index = At;
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
  // A locked buffer runs the command at once, which takes the entry out again and reloads.
  if (ColorMap != Target || Entries.Count() != Inserted)
    return;
  const int Focused = std::max(VirtualDrawTree_Entries->FocusedRow(), 0);
  // The row is added under Loading, so the focus handler ignores shifts caused by the insertion;
  // FocusRow is called after it is lowered, so that the handler can load the new entry.
  Loading = true;
  VirtualDrawTree_Entries->Rows()->InsertRow(Focused);
  Loading = false;
  VirtualDrawTree_Entries->FocusRow(Focused);
  ColorMapEnableButtons();
}

void TRVLColorMapDialogForm::SpeedButton_InsertDeleteClick(QObject *Sender) {
  if (Sender != SpeedButton_DeleteEntry)
    return;
  if (ColorMap == nullptr || Loading || EntryIndex < 0)
    return;
  PColorMap *Target = ColorMap;
  // With the last of four rows focused, 3 + 1 < 4 fails and row 2 is focused next; with row 1
  // focused, row 1 is used again and then shows the following entry.
  const int Focused = VirtualDrawTree_Entries->FocusedRow();
  const int Rows = VirtualDrawTree_Entries->Rows()->rowCount();
  // The next row takes the deleted row's place; without one, the row before it is focused.
  const int Next = Focused + 1 < Rows ? Focused : Focused - 1;
  auto *Command = new TRVLCommand(Target);
  // Code 2 puts the entry back on undo. Its values are copied here, while the entry is still in
  // the map.
  Command->Code = 2;
  const PColorMap::PColorMapEntry Current = Target->Entries.Entry(EntryIndex);
  Command->Color = Current.Color;
  Command->Position = Current.Position();
  Command->Index = EntryIndex;
  const int Before = Target->Entries.Count();
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
  // A locked buffer has run the command at once (and reloaded the form): nothing is removed.
  if (ColorMap != Target || Target->Entries.Count() != Before)
    return;
  Target->Entries.Remove(EntryIndex);
  Loading = true;
  // The focus is dropped first, so that focusing Next is a real change even when it has the
  // removed row's number. Loading keeps the handler from acting on the -1 in between.
  VirtualDrawTree_Entries->FocusRow(-1);
  VirtualDrawTree_Entries->Rows()->RemoveRow(Focused);
  Loading = false;
  VirtualDrawTree_Entries->FocusRow(Next);
  ColorMapEnableButtons();
}

// Finds the entry whose column lies less than 4 pixels from X. On a 370-pixel bitmap an entry at
// 0.5 is at column 185 and is hit from 182 to 188. The lowest index wins where entries overlap,
// and -1 means none.
int TRVLColorMapDialogForm::GetEntryIndex(int X, int) {
  if (ColorMap == nullptr || Loading)
    return -1;
  const float W = static_cast<float>(Image->Bitmap().width());
  for (int i = 0; i < ColorMap->Entries.Count(); ++i) {
    const float Column = ColorMap->Entries.Entry(i).Position() * W;
    if (std::abs(static_cast<int>(Column - static_cast<float>(X))) < 4)
      return i;
  }
  return -1;
}

void TRVLColorMapDialogForm::ImageMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers, int X,
                                            int Y) {
  if (Button != Qt::LeftButton || ColorMap == nullptr || Loading)
    return;
  const int i = GetEntryIndex(X, Y);
  if (i < 0)
    return;
  Dragging = true;
  // Set only by a real move, so a plain click selects an entry without pushing a command.
  Dragged = false;
  LastX = X;
  LastY = Y;
  // Focusing the row runs the focus handler, which sets EntryIndex and loads Entry; the drag that
  // follows works on those.
  VirtualDrawTree_Entries->FocusRow(i);
  VirtualDrawTree_Entries->ScrollToRow(i, true);
}

void TRVLColorMapDialogForm::ImageMouseMove(Qt::KeyboardModifiers, int X, int Y) {
  if (!Dragging || ColorMap == nullptr || EntryIndex < 0)
    return;
  const PColorMap::PColorMapEntries &Entries = ColorMap->Entries;
  // The move is measured from the last mouse point as a share of the width: 37 pixels on 370 add
  // 0.1. LastX advances even when the entry is held at a limit, so it moves back as soon as the
  // mouse turns.
  const float D = static_cast<float>(X - LastX) / static_cast<float>(Image->Bitmap().width());
  LastX = X;
  LastY = Y;
  // Stopping at the neighbours keeps the order, and with it EntryIndex, through the sort below.
  const float Lo = EntryIndex > 0 ? Entries.Entry(EntryIndex - 1).Position() : 0.0f;
  const float Hi =
      EntryIndex < Entries.Count() - 1 ? Entries.Entry(EntryIndex + 1).Position() : 1.0f;
  float Q = Entry.Position() + D;
  if (Q < Lo)
    Q = Lo;
  else if (Q > Hi)
    Q = Hi;
  Entry.SetPosition(Q);
  ColorMap->Entries.SetColorMapEntry(EntryIndex, Entry);
  ColorMap->Entries.Sort();
  Dragged = true;
  // The fader only has to show the new position; without Loading its handler would write it to the
  // map again. It is lowered before RepaintBitmap, which draws black while it is set.
  Loading = true;
  RVLFaderSpinEdit_Position->SetValue(Entry.Position());
  Loading = false;
  VirtualDrawTree_Entries->Rows()->RepaintRow(VirtualDrawTree_Entries->FocusedRow());
  RepaintBitmap();
}

void TRVLColorMapDialogForm::ImageMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
  Dragging = false;
  // The whole drag becomes one command, since WorkingPosition has not changed since the mouse went
  // down.
  if (Dragged)
    RVLFaderSpinEdit_PositionChanged(Image);
  Dragged = false;
  RepaintBitmap();
}

void TRVLColorMapDialogForm::VirtualDrawTree_EntriesDrawNode(QPainter &Canvas, const QRect &Cell,
                                                             int Row, bool Focused,
                                                             bool ListFocused) {
  if (ColorMap == nullptr || Row < 0 || Row >= ColorMap->Entries.Count())
    return;
  const QPalette &Palette = VirtualDrawTree_Entries->palette();
  QColor Back = Palette.color(QPalette::Base), Text = Palette.color(QPalette::Text);
  // The row keeps a highlight when the list loses the keyboard focus, but in the palette's
  // inactive colours.
  if (Focused && ListFocused) {
    Back = Palette.color(QPalette::Active, QPalette::Highlight);
    Text = Palette.color(QPalette::Active, QPalette::HighlightedText);
  } else if (Focused) {
    Back = Palette.color(QPalette::Inactive, QPalette::Highlight);
    Text = Palette.color(QPalette::Inactive, QPalette::HighlightedText);
  }
  // QRect's right and bottom are the last pixels inside, so one is added to make R and B the edges
  // just past the cell.
  const int L = Cell.left(), T = Cell.top(), R = Cell.right() + 1, B = Cell.bottom() + 1;
  Canvas.fillRect(Cell, Back);
  const PColorMap::PColorMapEntry Shown = ColorMap->Entries.Entry(Row);
  Canvas.setPen(Text);
  Canvas.drawText(QRect(L + 60, T + 2, std::max(0, R - L - 60), B - T - 2),
                  Qt::AlignLeft | Qt::AlignTop, ColorMapFormat(Shown.Position()));
  Canvas.setPen(Qt::black);
  const auto Swatch = [&](int Left, int Right, const QColor &Colour) {
    Canvas.setBrush(Colour);
    Canvas.drawRect(QRect(QPoint(Left, T + 2), QPoint(Right - 1, B - 5)));
  };
  // The swatches take columns 2-18, 20-38 and 40-58, and the position text starts at 60; moving
  // one means moving the others.
  Swatch(L + 2, L + 18, TColorToQColor(PColorToTColor(Shown.Color)));
  Swatch(L + 20, L + 38, ColorMapGrey(Shown.Color.Filter()));
  Swatch(L + 40, L + 58, ColorMapGrey(Shown.Color.Transmit()));
  if (Focused && ListFocused) {
    Canvas.setBrush(Qt::NoBrush);
    Canvas.setPen(QPen(Text, 1, Qt::DotLine));
    // An outline drawn with a one-pixel pen reaches one pixel past its rectangle at the right and
    // bottom, so the rectangle is shrunk to stay in the cell.
    Canvas.drawRect(Cell.adjusted(0, 0, -1, -1));
  }
}

// TColor has red in its low byte, while a vertex has 16-bit channels with the value in the high
// byte: 0xFF becomes 0xFF00.
void TRVLColorMapDialogForm::AssignRGBToV(TColor Color, TRIVERTEX &Vertex) {
  const auto Rgb = static_cast<std::uint32_t>(Color);
  Vertex.Red = static_cast<std::uint16_t>((Rgb & 0xFFu) << 8);
  Vertex.Green = static_cast<std::uint16_t>(((Rgb >> 8) & 0xFFu) << 8);
  Vertex.Blue = static_cast<std::uint16_t>(((Rgb >> 16) & 0xFFu) << 8);
}

// Lays out 2 * Count + 2 vertices, two for each entry and one at each end. Entries at 0.25 and
// 0.75 on a scale of 370 give x values 0, 93, 278 and 370: a flat piece, a gradient and another
// flat piece. FPaintEntries must not be empty and Vertices must already be large enough.
void TRVLColorMapDialogForm::ColorMapPlaceBand(int Top, int Bottom, int Scale, int Right,
                                               TColor (*Colour)(const TColorMapPaintEntry &, int),
                                               int Component) {
  const std::size_t Count = FPaintEntries.size();
  const auto Place = [&](std::size_t V, int X, int Y, TColor C) {
    Vertices[V].x = X;
    Vertices[V].y = Y;
    AssignRGBToV(C, Vertices[V]);
  };
  Place(0, 0, Top, Colour(FPaintEntries.front(), Component));
  for (std::size_t i = 0; i < Count; ++i) {
    const int X = ColorMapRound(static_cast<double>(FPaintEntries[i].Position) * Scale);
    const TColor C = Colour(FPaintEntries[i], Component);
    // The bottom vertex closes the rectangle coming from the left, and the top vertex opens the
    // next one, so both carry the same x and colour and the pieces join without a step.
    Place(2 * i + 1, X, Bottom, C);
    Place(2 * i + 2, X, Top, C);
  }
  Place(2 * Count + 1, Right, Bottom, Colour(FPaintEntries.back(), Component));
}

void TRVLColorMapDialogForm::RepaintBitmap() {
  QImage &Bitmap = Image->Bitmap();
  const int W = Bitmap.width(), H = Bitmap.height();
  const int N = ColorMap != nullptr ? ColorMap->Entries.Count() : 0;
  // While Loading is set the map and the selection may not match yet, so a black picture is shown
  // instead of reading them.
  if (N == 0 || Loading) {
    Bitmap.fill(Qt::black);
    Image->Refresh();
    return;
  }
  const PColorMap::PColorMapEntries &Entries = ColorMap->Entries;
  const auto Count = static_cast<std::size_t>(N);
  FPaintEntries.resize(Count);
  for (int i = 0; i < N; ++i) {
    const PColorMap::PColorMapEntry E = Entries.Entry(i);
    TColorMapPaintEntry &P = FPaintEntries[static_cast<std::size_t>(i)];
    P.Position = E.Position();
    for (int c = 0; c < 5; ++c)
      P.Components[c] = E.Color.Component(c);
  }
  // The buffers only grow and are reused between repaints, so the drawing calls pass the counts in
  // use rather than the vectors' sizes.
  if (Vertices.size() < 2 * Count + 2)
    Vertices.resize(2 * Count + 2);
  if (Rectangles.size() < Count + 1)
    Rectangles.resize(Count + 1);
  for (std::size_t k = 0; k <= Count; ++k) {
    // Rectangle k runs from vertex 2k, a top left corner, to 2k + 1, a bottom right one, matching
    // the order used by ColorMapPlaceBand. The indices are the same for the three bands.
    Rectangles[k].UpperLeft = static_cast<std::uint32_t>(2 * k);
    Rectangles[k].LowerRight = static_cast<std::uint32_t>(2 * k + 1);
  }
  // As PColorToTColor of the entry's colour.
  const auto Rgb = [](const TColorMapPaintEntry &E, int) {
    const auto Byte = [](float V) {
      return static_cast<std::uint32_t>(static_cast<int>(V * 255.0f)) & 0xFFu;
    };
    return static_cast<TColor>(Byte(E.Components[0]) | Byte(E.Components[1]) << 8 |
                               Byte(E.Components[2]) << 16);
  };
  // Rounds where the colour conversion truncates: 0.5 gives 128 here and 127 there.
  const auto Grey = [](const TColorMapPaintEntry &E, int Component) {
    const std::uint32_t G =
        static_cast<std::uint32_t>(static_cast<int>(E.Components[Component] * 255.0f + 0.5f)) &
        0xFFu;
    return static_cast<TColor>(G | G << 8 | G << 16);
  };
  Bitmap.fill(QApplication::palette().color(QPalette::Button));
  // The colour band, then a tick under each entry in its colour (the tick's end row is left
  // out, as the platform canvas's lines leave it).
  ColorMapPlaceBand(5, H - 60, W, W, Rgb, 0);
  GradientFill(Bitmap, Vertices.data(), static_cast<std::uint32_t>(2 * Count + 2),
               Rectangles.data(), static_cast<std::uint32_t>(Count + 1), GRADIENT_FILL_RECT_H);
  // The ticks are written straight into the bitmap, three bytes a pixel with red first, so the
  // code depends on that pixel format. The stride is taken from the image because lines are
  // padded: 370 pixels need 1110 bytes but occupy 1112.
  uchar *const Bits = Bitmap.bits();
  const auto Stride = static_cast<std::size_t>(Bitmap.bytesPerLine());
  for (const TColorMapPaintEntry &E : FPaintEntries) {
    const int X = ColorMapRound(static_cast<double>(E.Position) * W);
    // An entry at 1.0 falls on column W, just outside, and gets no tick; writing it would run past
    // the end of the line.
    if (X < 0 || X >= W)
      continue;
    const auto C = static_cast<std::uint32_t>(Rgb(E, 0));
    const uchar Pixel[3] = {static_cast<uchar>(C & 0xFFu), static_cast<uchar>((C >> 8) & 0xFFu),
                            static_cast<uchar>((C >> 16) & 0xFFu)};
    // In a bitmap 145 high the ticks cover rows 85 to 124. The filter band is drawn afterwards
    // over rows 95 to 114, so the ticks show above and below it.
    for (int y = std::max(0, H - 60); y < std::min(H, H - 20); ++y)
      std::copy(Pixel, Pixel + 3,
                Bits + Stride * static_cast<std::size_t>(y) + 3 * static_cast<std::size_t>(X));
  }
  // The filter and transmit bands, grey, scaled by W - 1.
  ColorMapPlaceBand(H - 50, H - 30, W - 1, W - 1, Grey, 3);
  GradientFill(Bitmap, Vertices.data(), static_cast<std::uint32_t>(2 * Count + 2),
               Rectangles.data(), static_cast<std::uint32_t>(Count + 1), GRADIENT_FILL_RECT_H);
  ColorMapPlaceBand(H - 20, H, W - 1, W - 1, Grey, 4);
  GradientFill(Bitmap, Vertices.data(), static_cast<std::uint32_t>(2 * Count + 2),
               Rectangles.data(), static_cast<std::uint32_t>(Count + 1), GRADIENT_FILL_RECT_H);
  {
    // The painter lives in its own block, so it has finished with the bitmap before Refresh is
    // called. It is opened after the gradients and the direct pixel writes, and so draws on top of
    // them.
    QPainter Canvas(&Bitmap);
    if (EntryIndex >= 0 && EntryIndex < N) {
      const TColorMapPaintEntry &Current = FPaintEntries[static_cast<std::size_t>(EntryIndex)];
      const int X = static_cast<int>(Current.Position * static_cast<float>(W));
      const QColor Colour = TColorToQColor(Rgb(Current, 0));
      Canvas.setPen(Colour);
      Canvas.setBrush(Colour);
      // The dot marks the selected entry in the strip above the colour band, which starts at row
      // 5.
      Canvas.drawEllipse(QRect(X - 2, 0, 4, 4));
    }
    // The filter and transmit values as dotted red curves over their bands.
    Canvas.setBrush(Qt::NoBrush);
    Canvas.setPen(QPen(Qt::red, 1, Qt::DotLine));
    // Two points more than the entries, because the curve runs level from the left edge to the
    // first entry and from the last entry to the right edge, as the bands do.
    FCurve.resize(Count + 2);
    const auto Curve = [&](int Component, int Top, int Bottom) {
      const int Left = 0, Right = W - 1;
      const double Height = Bottom - Top, Width = Right - Left;
      // A value of 0 lies at the bottom and 1 at the top: with the band from 95 to 115, a filter
      // of 0.25 is drawn at row 110.
      const auto Y = [&](float V) { return static_cast<int>(Bottom - Height * V); };
      FCurve[0] = QPoint(Left, Y(FPaintEntries.front().Components[Component]));
      for (std::size_t i = 0; i < Count; ++i)
        FCurve[i + 1] = QPoint(static_cast<int>(FPaintEntries[i].Position * Width + Left),
                               Y(FPaintEntries[i].Components[Component]));
      FCurve[Count + 1] = QPoint(Right, Y(FPaintEntries.back().Components[Component]));
      Canvas.drawPolyline(FCurve.data(), static_cast<int>(Count + 2));
    };
    Curve(3, H - 50, H - 30);
    // The bottom is H - 1 here, because row H is already outside the bitmap and a curve at 0 would
    // not be seen.
    Curve(4, H - 20, H - 1);
  }
  Image->Refresh();
}

} // namespace RVL
