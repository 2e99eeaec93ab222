/*
 * Edits a slope map through its graph, its entry list and three faders, all working on the entry
 * at EntryIndex. A focus change in the list loads that entry into Entry, the faders and the
 * Working values. Fader moves and marker drags then write Entry straight into the map, and the
 * commit pushes a command holding the Working values, which are still those from before the edit.
 * Loading is raised while code moves the controls itself, so that their handlers return at once.
 * Repainting also draws no curve while it is set, so it must be lowered before the final repaint.
 */
#include "RVLSlopeMapDialogForm.h"

#include "RVLMapEditorSupport.h"

#include "Tavrel3D_Controls/RVLFaderSpinEdit.h"
#include "Tavrel3D_Controls/RVLNumberText.h"
#include "Tavrel_Custom_Dialogs/RVLCustomOpticalDialog.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace RVL {
namespace {

// Checked twice: the insert button is disabled at this count, and the click handler refuses to go
// past it.
constexpr int SlopeMapMaxEntries = 255;

QString SlopeMapFormat(double Value) { return QString::fromStdString(FormatFloat("0.0##", Value)); }

// Height and slope share this layout and the range -3 to 3. The position fader is built separately
// because its range follows the neighbouring entries.
TRVLFaderSpinEdit *SlopeMapFader(QWidget *Parent, const char *Name, int Top) {
  auto *Fader = new TRVLFaderSpinEdit(Parent);
  Fader->setObjectName(QString::fromLatin1(Name));
  Fader->SetLabels(true);
  Fader->SetFaderWidth(120);
  Fader->SetEditWidth(45);
  Fader->SetSeparation(0);
  Fader->SetMin(-3);
  Fader->SetMax(3);
  Fader->SetLabel(1, "-3.0");
  Fader->SetLabel(2, "3.0");
  Fader->move(150, Top);
  return Fader;
}

QLabel *SlopeMapLabel(QWidget *Parent, const char *Name, const char *Caption, int Left, int Top) {
  auto *Label = new QLabel(QString::fromLatin1(Caption), Parent);
  Label->setObjectName(QString::fromLatin1(Name));
  Label->move(Left, Top);
  return Label;
}

} // namespace

TRVLSlopeMapDialogForm::TRVLCommand::TRVLCommand(PSlopeMap *ASlopeMap)
    : TRVLCustomOpticalDialogForm::TRVLCommand("Edit SlopeMap"), SlopeMap(ASlopeMap) {
  RVL_CHECK_TEXT(SlopeMap != nullptr, "SlopeMap != NULL");
}

TRVLSlopeMapDialogForm::TRVLCommand::~TRVLCommand() = default;

// One call serves both undo and redo, since each run leaves the command holding the opposite step.
// With Code 1 and Index 2, the first run saves entry 2 and removes it, the second inserts it at 2
// again, and so on.
void TRVLSlopeMapDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(SlopeMap != nullptr, "SlopeMap != NULL");
  RVL_CHECK_TEXT(Index >= 0, "Index >= 0");
  PSlopeMap::PSlopeMapEntries &Entries = SlopeMap->Entries;
  // A map left unsorted elsewhere is put in order rather than refused inside the undo buffer.
  if (!Entries.Sorted())
    Entries.Sort();
  switch (Code) {
  case 0: {
    RVL_CHECK_TEXT(Index < Entries.Count(), "Index < SlopeMap->Entries.Count()");
    // The stored values are copied out first, because the fields are overwritten with the map's
    // current entry just below. After the swap the command holds what the next run has to put
    // back.
    PSlopeMap::PSlopeMapEntry Stored;
    Stored.SetSlope(Slope);
    Stored.SetHeight(Height);
    Stored.SetPosition(Position);
    const PSlopeMap::PSlopeMapEntry Current = Entries.Entry(Index);
    Position = Current.Position();
    Height = Current.Height();
    Slope = Current.Slope();
    Entries.SetSlopeMapEntry(Index, Stored);
    Entries.Sort();
    RVL_CHECK_TEXT(Entries.Sorted(), "SlopeMap->Entries.Sorted() == true");
    break;
  }
  case 1: {
    RVL_CHECK_TEXT(Index < Entries.Count(), "Index < SlopeMap->Entries.Count()");
    const PSlopeMap::PSlopeMapEntry Current = Entries.Entry(Index);
    Slope = Current.Slope();
    Height = Current.Height();
    Position = Current.Position();
    Entries.Remove(Index);
    Code = 2;
    break;
  }
  case 2:
    // Index may equal the count here, unlike in the other two cases: an entry removed from the end
    // of the list goes back behind the last one.
    RVL_CHECK_TEXT(Index <= Entries.Count(), "Index <= SlopeMap->Entries.Count()");
    Entries.Insert(Index, PSlopeMap::PSlopeMapEntry(Position, Height, Slope));
    // Inserting clears the sorted flag even in place.
    Entries.Sort();
    Code = 1;
    break;
  default:
    RVL_CHECK_TEXT(false, "false");
  }
  if (Dialog != nullptr) {
    // The change is reported for the command's own map even if the form has moved on to another
    // target. The form is reloaded only if it still shows this map.
    Dialog->NotifyChange(SlopeMap, ChangeTypes(), true);
    if (Dialog->EditionTarget() == SlopeMap)
      Dialog->Reload();
  }
}

TRVLSlopeMapDialogForm::TRVLSlopeMapDialogForm(TRVLCustomOpticalDialog *Dialog)
    : TRVLCustomOpticalDialogForm(Dialog) {
  resize(392, 292);
  Image = new TRVLMapImage(this, GraphWidth, 73);
  Image->setObjectName("Image");
  Image->move(11, 22);
  Image->Bitmap().fill(Qt::white);
  Image->OnMouseDown = [this](Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    ImageMouseDown(Button, Shift, X, Y);
  };
  Image->OnMouseMove = [this](Qt::MouseButton, Qt::KeyboardModifiers Shift, int X, int Y) {
    ImageMouseMove(Shift, X, Y);
  };
  Image->OnMouseUp = [this](Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y) {
    ImageMouseUp(Button, Shift, X, Y);
  };
  // The list's rows hold no entry data. Each one is drawn from the map through this callback, so
  // after a change of values a repaint is enough and only a change of count touches the rows.
  VirtualDrawTree_Entries = new TRVLMapEntriesView(
      this, [this](QPainter &Canvas, const QRect &Cell, int Row, bool Focused, bool ListFocused) {
        VirtualDrawTree_EntriesDrawNode(Canvas, Cell, Row, Focused, ListFocused);
      });
  VirtualDrawTree_Entries->setObjectName("VirtualDrawTree_Entries");
  VirtualDrawTree_Entries->setGeometry(11, 103, 132, 140);
  VirtualDrawTree_Entries->RightButtonFocuses = false;
  VirtualDrawTree_Entries->OnFocusChanged = [this] { VirtualDrawTree_EntriesFocusChanged(); };

  SlopeMapLabel(this, "Label_EndtryPositon", "Position:", 150, 100);
  RVLFaderSpinEdit_Position = new TRVLFaderSpinEdit(this);
  RVLFaderSpinEdit_Position->setObjectName("RVLFaderSpinEdit_Position");
  RVLFaderSpinEdit_Position->SetLabels(true);
  RVLFaderSpinEdit_Position->SetLabel(1, "Min");
  RVLFaderSpinEdit_Position->SetLabel(2, "Max");
  RVLFaderSpinEdit_Position->SetFaderWidth(120);
  RVLFaderSpinEdit_Position->SetEditWidth(50);
  RVLFaderSpinEdit_Position->SetMax(1);
  RVLFaderSpinEdit_Position->SetMin(0);
  RVLFaderSpinEdit_Position->move(150, 114);
  SlopeMapLabel(this, "Label_Height", "Height:", 150, 160);
  RVLFaderSpinEdit_Height = SlopeMapFader(this, "RVLFaderSpinEdit_Height", 174);
  SlopeMapLabel(this, "Label_Slope", "Slope:", 150, 220);
  RVLFaderSpinEdit_Slope = SlopeMapFader(this, "RVLFaderSpinEdit_Slope", 234);

  SpeedButton_InsertEntry = new QToolButton(this);
  SpeedButton_InsertEntry->setObjectName("SpeedButton_InsertEntry");
  SpeedButton_InsertEntry->setText("+");
  SpeedButton_InsertEntry->setToolTip("Insert entry");
  SpeedButton_InsertEntry->setGeometry(11, 255, 25, 25);
  SpeedButton_DeleteEntry = new QToolButton(this);
  SpeedButton_DeleteEntry->setObjectName("SpeedButton_DeleteEntry");
  SpeedButton_DeleteEntry->setText("-");
  SpeedButton_DeleteEntry->setToolTip("Delete entry");
  SpeedButton_DeleteEntry->setGeometry(40, 255, 25, 25);
  for (QToolButton *Button : {SpeedButton_InsertEntry, SpeedButton_DeleteEntry})
    connect(Button, &QToolButton::clicked, this,
            [this, Button] { SpeedButton_InsertEntryClick(Button); });

  // OnChange is the live step and writes into the map without a command. OnChanged, set below to
  // one handler for all three faders, is the commit that pushes the command.
  RVLFaderSpinEdit_Position->OnChange = [this](QObject *S) { RVLFaderSpinEdit_PositionChange(S); };
  RVLFaderSpinEdit_Height->OnChange = [this](QObject *S) { RVLFaderSpinEdit_HeightChange(S); };
  RVLFaderSpinEdit_Slope->OnChange = [this](QObject *S) { RVLFaderSpinEdit_SlopeChange(S); };
  for (TRVLFaderSpinEdit *Fader :
       {RVLFaderSpinEdit_Position, RVLFaderSpinEdit_Height, RVLFaderSpinEdit_Slope})
    Fader->OnChanged = [this](QObject *S) { RVLFaderSpinEdit_PositionChanged(S); };
}

TRVLSlopeMapDialogForm::~TRVLSlopeMapDialogForm() = default;

void TRVLSlopeMapDialogForm::Edit(PPersistent *Target) {
  // Raised before the rows are emptied, because SlopeMap still points to the previous map and a
  // focus change must not load an entry from it.
  Loading = true;
  VirtualDrawTree_Entries->Rows()->SetRowCount(0);
  SlopeMap = dynamic_cast<PSlopeMap *>(Target);
  // Lowered before the check, so that a target of another class does not leave the handlers
  // switched off.
  if (SlopeMap == nullptr)
    Loading = false;
  RVL_CHECK_TEXT(SlopeMap != nullptr, "SlopeMap != NULL");
  PSlopeMap::PSlopeMapEntries &Entries = SlopeMap->Entries;
  // An empty map becomes a flat line at height 0 from position 0 to 1. It then has two entries, so
  // the single-entry case below is passed over.
  if (Entries.Count() == 0) {
    Entries.Add(PSlopeMap::PSlopeMapEntry(0.0f, 0.0f, 0.0f));
    Entries.Add(PSlopeMap::PSlopeMapEntry(1.0f, 0.0f, 0.0f));
    Entries.Sort();
  }
  if (Entries.Count() == 1) {
    const PSlopeMap::PSlopeMapEntry Only = Entries.Entry(0);
    // The new entry goes to the end farther from the existing one. An entry at 0.25 with height 1
    // and slope 2 gets a partner at 1 with height 1 + 0.75 * 2 = 2.5. It may belong in front of
    // the old entry; SetSlopeMap sorts before anything is read by index.
    const float P = Only.Position(), Q = P >= 0.5f ? 0.0f : 1.0f;
    // On the kernel's line through the one entry, h + s * (x - p), so the curve stays as it was.
    PSlopeMap::PSlopeMapEntry Added;
    Added.SetPosition(Q);
    Added.SetSlope(Only.Slope());
    Added.SetHeight(Only.Height() + (Q - P) * Only.Slope());
    Entries.Add(Added);
  }
  Loading = false;
  RVL_CHECK_TEXT(Entries.Count() > 1, "SlopeMap->Entries.Count() > 1");
  SetSlopeMap();
}

void TRVLSlopeMapDialogForm::Reload() {
  RVL_CHECK_TEXT(SlopeMap != nullptr, "SlopeMap!=NULL");
  SetSlopeMap();
}

void TRVLSlopeMapDialogForm::SetSlopeMap() {
  RVL_CHECK_TEXT(SlopeMap != nullptr, "SlopeMap != NULL");
  Loading = true;
  SlopeMap->Entries.Sort();
  const int Count = SlopeMap->Entries.Count();
  TRVLMapEntriesModel *Rows = VirtualDrawTree_Entries->Rows();
  // With an unchanged count the focus and EntryIndex stay, so undoing a value change keeps the
  // user's entry selected. Edit empties the rows first, so a newly loaded map takes the other
  // branch and starts at its first entry.
  if (Rows->rowCount() == Count) {
    Rows->RepaintRows();
  } else {
    EntryIndex = -1;
    Rows->SetRowCount(Count);
    VirtualDrawTree_Entries->FocusRow(0);
    // The focus handler returns early under Loading, so the index is set here by hand.
    if (VirtualDrawTree_Entries->FocusedRow() >= 0)
      EntryIndex = 0;
  }
  SlopeMapEnableButtons();
  Loading = false;
  SetEntry();
}

void TRVLSlopeMapDialogForm::SlopeMapEnableButtons() {
  SpeedButton_InsertEntry->setEnabled(SlopeMap->Entries.Count() < SlopeMapMaxEntries);
  // Deleting needs a third entry, so that the two Edit insists on remain.
  SpeedButton_DeleteEntry->setEnabled(SlopeMap->Entries.Count() > 2);
}

// Makes the entry at EntryIndex the one being edited. Entry is the copy that live changes alter,
// while the Working values keep its state for the undo command. The repaint at the end runs even
// without a valid entry, so the graph still follows the map.
void TRVLSlopeMapDialogForm::SetEntry() {
  if (EntryIndex >= 0 && SlopeMap != nullptr && EntryIndex < SlopeMap->Entries.Count()) {
    Loading = true;
    const PSlopeMap::PSlopeMapEntries &Entries = SlopeMap->Entries;
    Entry = Entries.Entry(EntryIndex);
    WorkingSlope = Entry.Slope();
    WorkingHeight = Entry.Height();
    WorkingPosition = Entry.Position();
    RVLFaderSpinEdit_Height->SetValue(Entry.Height());
    RVLFaderSpinEdit_Slope->SetValue(Entry.Slope());
    // The position may move only between the neighbours, or to 0 and 1 at the ends. With entries
    // at 0, 0.4 and 1, the first gets the range 0 to 0.4 and the second 0 to 1.
    const double Min = EntryIndex > 0 ? Entries.Entry(EntryIndex - 1).Position() : 0.0;
    const double Max =
        EntryIndex < Entries.Count() - 1 ? Entries.Entry(EntryIndex + 1).Position() : 1.0;
    // The order keeps the minimum from passing the maximum in between. Going from 0..0.3 to
    // 0.5..1, the maximum has to rise first; going from 0.5..1 to 0..0.3, the minimum has to fall
    // first.
    if (Min >= RVLFaderSpinEdit_Position->GetMax()) {
      RVLFaderSpinEdit_Position->SetMax(Max);
      RVLFaderSpinEdit_Position->SetMin(Min);
    } else {
      RVLFaderSpinEdit_Position->SetMin(Min);
      RVLFaderSpinEdit_Position->SetMax(Max);
    }
    RVLFaderSpinEdit_Position->SetValue(Entry.Position());
    RVLFaderSpinEdit_Position->SetLabel(1, SlopeMapFormat(Min));
    RVLFaderSpinEdit_Position->SetLabel(2, SlopeMapFormat(Max));
    Loading = false;
  }
  RepaintBitmap();
}

void TRVLSlopeMapDialogForm::VirtualDrawTree_EntriesFocusChanged() {
  if (SlopeMap == nullptr || Loading)
    return;
  EntryIndex = VirtualDrawTree_Entries->FocusedRow();
  SetEntry();
}

// Apply changes only the copy in Entry, which is then written back to the map as a whole. The
// Working values stay untouched, so however many live steps follow each other, the commit still
// knows the state before the first.
template <class Change> void TRVLSlopeMapDialogForm::SlopeMapLiveChange(Change &&Apply) {
  if (SlopeMap == nullptr || Loading)
    return;
  if (EntryIndex >= 0) {
    Apply();
    SlopeMap->Entries.SetSlopeMapEntry(EntryIndex, Entry);
    SlopeMap->Entries.Sort();
  }
  VirtualDrawTree_Entries->Rows()->RepaintRow(VirtualDrawTree_Entries->FocusedRow());
  RepaintBitmap();
}

void TRVLSlopeMapDialogForm::RVLFaderSpinEdit_HeightChange(QObject *) {
  SlopeMapLiveChange(
      [this] { Entry.SetHeight(static_cast<float>(RVLFaderSpinEdit_Height->GetValue())); });
}

void TRVLSlopeMapDialogForm::RVLFaderSpinEdit_SlopeChange(QObject *) {
  SlopeMapLiveChange(
      [this] { Entry.SetSlope(static_cast<float>(RVLFaderSpinEdit_Slope->GetValue())); });
}

void TRVLSlopeMapDialogForm::RVLFaderSpinEdit_PositionChange(QObject *) {
  SlopeMapLiveChange(
      [this] { Entry.SetPosition(static_cast<float>(RVLFaderSpinEdit_Position->GetValue())); });
}

// Also called at the end of a marker drag. The map already has the new values, so the command
// receives the old ones: after a height change from 0.5 to 0.8 it holds 0.5, and its first Restore
// puts 0.5 back and keeps 0.8.
void TRVLSlopeMapDialogForm::RVLFaderSpinEdit_PositionChanged(QObject *) {
  if (SlopeMap == nullptr || Loading)
    return;
  PSlopeMap *Target = SlopeMap;
  auto *Command = new TRVLCommand(Target);
  Command->Code = 0;
  Command->Height = WorkingHeight;
  Command->Slope = WorkingSlope;
  Command->Position = WorkingPosition;
  Command->Index = EntryIndex;
  PushCommand(Command);
  NotifyChange(Target, ChangeTypes(), true);
  if (EntryIndex >= 0 && EntryIndex < Target->Entries.Count()) {
    // The committed state becomes the starting point of the next edit; otherwise the next command
    // would reach back past this one.
    Entry = Target->Entries.Entry(EntryIndex);
    WorkingHeight = Entry.Height();
    WorkingSlope = Entry.Slope();
    WorkingPosition = Entry.Position();
  }
}

void TRVLSlopeMapDialogForm::SpeedButton_InsertEntryClick(QObject *Sender) {
  if (SlopeMap == nullptr || Loading)
    return;
  PSlopeMap *Target = SlopeMap;
  PSlopeMap::PSlopeMapEntries &Entries = Target->Entries;
  if (Sender == SpeedButton_InsertEntry) {
    if (Entries.Count() >= SlopeMapMaxEntries)
      return;
    // The new entry goes halfway between the current entry and the one before it: at index 1 with
    // positions 0 and 0.4 it lands on 0.2. At index 0 it takes the current position itself, and
    // without a current entry it takes 0.
    float P = EntryIndex >= 0 ? Entries.Entry(EntryIndex).Position() : 0.0f;
    if (EntryIndex >= 1)
      P = (Entries.Entry(EntryIndex - 1).Position() + P) * 0.5f;
    PSlopeMap::PSlopeMapEntry Added;
    // Slope and height are read from the existing curve at P, so this has to happen before the
    // entry is inserted.
    Added.SetSlope(Entries.GetSlope(P));
    Added.SetHeight(Entries.GetHeight(P));
    Added.SetPosition(P);
    const int At = std::max(EntryIndex, 0);
    Entries.Insert(At, Added);
    Entries.Sort();
    const int Inserted = Entries.Count();
    auto *Command = new TRVLCommand(Target);
    Command->Code = 1;
    Command->Index = At;
    PushCommand(Command);
    NotifyChange(Target, ChangeTypes(), true);
    // The notification can lead to a reload or to another target. The rows then no longer match
    // what was counted here and must not be adjusted a second time.
    if (SlopeMap != Target || Entries.Count() != Inserted)
      return;
    const int Focused = std::max(VirtualDrawTree_Entries->FocusedRow(), 0);
    Loading = true;
    VirtualDrawTree_Entries->Rows()->InsertRow(Focused);
    Loading = false;
    // Called with Loading lowered, so that the focus handler can take up the new row and load its
    // entry.
    VirtualDrawTree_Entries->FocusRow(Focused);
    SlopeMapEnableButtons();
  } else if (Sender == SpeedButton_DeleteEntry) {
    if (EntryIndex < 0)
      return;
    const int Focused = VirtualDrawTree_Entries->FocusedRow();
    const int Rows = VirtualDrawTree_Entries->Rows()->rowCount();
    // The row that moves up into the gap is selected, or the one before it when the last row goes:
    // of 5 rows, removing row 2 selects 2 and removing row 4 selects 3.
    const int Next = Focused + 1 < Rows ? Focused : Focused - 1;
    auto *Command = new TRVLCommand(Target);
    Command->Code = 2;
    // The command takes its copy while the entry is still in the map, as undoing the deletion
    // inserts exactly these values at the same index.
    const PSlopeMap::PSlopeMapEntry Current = Entries.Entry(EntryIndex);
    Command->Slope = Current.Slope();
    Command->Height = Current.Height();
    Command->Position = Current.Position();
    Command->Index = EntryIndex;
    const int Before = Entries.Count();
    PushCommand(Command);
    NotifyChange(Target, ChangeTypes(), true);
    if (SlopeMap != Target || Entries.Count() != Before)
      return;
    Entries.Remove(EntryIndex);
    Loading = true;
    // The focus is dropped under Loading, so no entry is loaded while rows and map differ by one.
    // FocusRow(Next) below then loads the new current entry.
    VirtualDrawTree_Entries->FocusRow(-1);
    VirtualDrawTree_Entries->Rows()->RemoveRow(Focused);
    Loading = false;
    VirtualDrawTree_Entries->FocusRow(Next);
    SlopeMapEnableButtons();
  }
}

void TRVLSlopeMapDialogForm::SetVector() {
  if (SlopeMap == nullptr || SlopeMap->Entries.Count() == 0)
    return;
  const PSlopeMap::PSlopeMapEntries &Entries = SlopeMap->Entries;
  if (Entries.Count() == 1) {
    // No segment: the kernel's line through the one entry.
    const PSlopeMap::PSlopeMapEntry Only = Entries.Entry(0);
    for (int j = 0; j < GraphWidth; ++j) {
      const float X = static_cast<float>(j) / static_cast<float>(GraphWidth);
      Samples[j] = Only.Height() + Only.Slope() * (X - Only.Position());
    }
    return;
  }
  // These starting values make the first column load the first segment, since Xp = 1 lies beyond
  // X1 = 0. After that a column moves on by at most one segment, and the last segment serves up to
  // the right edge.
  float W = 1, Xp = 1, X1 = 0, X0 = 0, H0 = 0, S0 = 0, H1 = 0, S1 = 0;
  int K = 0;
  const int Last = Entries.Count() - 1;
  for (int j = 0; j < GraphWidth; ++j) {
    if (Xp > X1 && K < Last) {
      const PSlopeMap::PSlopeMapEntry A = Entries.Entry(K), B = Entries.Entry(K + 1);
      X0 = A.Position();
      H0 = A.Height();
      S0 = A.Slope();
      X1 = B.Position();
      H1 = B.Height();
      S1 = B.Slope();
      W = X1 - X0;
      ++K;
    }
    const float X = static_cast<float>(j) / static_cast<float>(GraphWidth);
    Xp = X;
    // A cubic Hermite curve: T runs from 0 to 1 across the segment, which starts at H0 with slope
    // S0 and ends at H1 with slope S1. With W = 1, both slopes 0 and heights 0 and 1, the middle
    // gives (3 - 1) * 1 * 0.25 = 0.5. Nearly coincident entries take H1 instead, as the division
    // by W would blow up.
    if (W >= 0.00001f) {
      const float T = (X - X0) / W;
      Samples[j] =
          H0 + ((T - 2) * W * S0 + (X - X1) * S1 + (3 - 2 * T) * (H1 - H0)) * T * T + (X - X0) * S0;
    } else {
      Samples[j] = H1;
    }
  }
}

float TRVLSlopeMapDialogForm::GraphRow(float Height) const {
  const float H = static_cast<float>(Image->Bitmap().height());
  // Equal limits would divide by zero, so the height goes to the middle row. Otherwise rows count
  // downward from GraphMax: on a scale of 0 to 2 and 73 rows, height 2 gives row 0 and height 1
  // gives 36.5.
  if (GraphMin == GraphMax)
    return H * 0.5f;
  return H * (1 - (Height - GraphMin) / (GraphMax - GraphMin));
}

void TRVLSlopeMapDialogForm::RepaintBitmap() {
  QImage &Bitmap = Image->Bitmap();
  Bitmap.fill(Qt::white);
  if (SlopeMap != nullptr && SlopeMap->Entries.Count() > 0 && !Loading) {
    const PSlopeMap::PSlopeMapEntries &Entries = SlopeMap->Entries;
    const float W = static_cast<float>(Bitmap.width());
    SetVector();
    // The scale is frozen during a drag, so that the marker keeps pace with the mouse and
    // ImageMouseMove converts with the limits on screen. GraphMax starts at 0, so the top of the
    // graph never lies below height 0: samples from -2 to -1 give a scale of -2 to 0.
    if (!Dragging) {
      GraphMin = static_cast<float>(Bitmap.height());
      GraphMax = 0;
      for (float Sample : Samples) {
        GraphMin = std::min(GraphMin, Sample);
        GraphMax = std::max(GraphMax, Sample);
      }
    }
    // From here on Samples holds pixel rows instead of heights, so SetVector has to fill it again
    // before each use of the scale.
    for (float &Sample : Samples)
      Sample = GraphRow(Sample);
    QPainter Canvas(&Bitmap);
    Canvas.setPen(Qt::black);
    QPoint Pen(0, static_cast<int>(Samples[0]));
    for (int j = 1; j < GraphWidth; ++j) {
      const QPoint To(j, static_cast<int>(Samples[j]));
      Canvas.drawLine(Pen, To);
      Pen = To;
    }
    if (EntryIndex > 0 && EntryIndex < Entries.Count()) {
      const PSlopeMap::PSlopeMapEntry Current = Entries.Entry(EntryIndex);
      const float P = Current.Position(), H = Current.Height(), S = Current.Slope();
      // The tangent reaches 20 columns to each side. One column is 1/W of the position range, so
      // at width 370 a slope of 1.85 changes the height by 1.85 * 20 / 370 = 0.1 on each side.
      const float Xl = P * GraphWidth - 20, Yl = GraphRow(H - S * 20 / W);
      const float Xr = P * GraphWidth + 20, Yr = GraphRow(H + S * 20 / W);
      Canvas.setPen(Qt::red);
      Canvas.drawLine(static_cast<int>(Xl), static_cast<int>(Yl), static_cast<int>(Xr),
                      static_cast<int>(Yr));
      Canvas.setBrush(Qt::white);
      Canvas.drawEllipse(QRect(static_cast<int>(Xr - 2), static_cast<int>(Yr - 2), 4, 4));
    }
    Canvas.setPen(Qt::black);
    Canvas.setBrush(Qt::black);
    for (int i = 0; i < Entries.Count(); ++i) {
      const PSlopeMap::PSlopeMapEntry E = Entries.Entry(i);
      const float X = E.Position() * W, Y = GraphRow(E.Height());
      // A QRect built from two points includes the second one, hence the -1: a centre at column
      // 100 gives 98 to 101.
      Canvas.drawRect(QRect(QPoint(static_cast<int>(X - 2), static_cast<int>(Y - 2)),
                            QPoint(static_cast<int>(X + 2) - 1, static_cast<int>(Y + 2) - 1)));
    }
  }
  Image->Refresh();
}

int TRVLSlopeMapDialogForm::GetEntryIndex(int X, int Y) {
  if (SlopeMap == nullptr || Loading)
    return -1;
  const float W = static_cast<float>(Image->Bitmap().width());
  for (int i = 0; i < SlopeMap->Entries.Count(); ++i) {
    const PSlopeMap::PSlopeMapEntry E = SlopeMap->Entries.Entry(i);
    const float Column = E.Position() * W;
    // The cast drops the fraction, so a marker 3.9 pixels away still counts as hit. Where markers
    // overlap, the lowest index wins. Rows come from GraphRow, so the test uses the scale of the
    // last repaint.
    if (std::abs(static_cast<int>(Column - static_cast<float>(X))) < 4 &&
        std::abs(static_cast<int>(GraphRow(E.Height()) - static_cast<float>(Y))) < 4)
      return i;
  }
  return -1;
}

void TRVLSlopeMapDialogForm::ImageMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers, int X,
                                            int Y) {
  if (Button != Qt::LeftButton || SlopeMap == nullptr || Loading)
    return;
  const int i = GetEntryIndex(X, Y);
  if (i < 0)
    return;
  // Set before the row is focused, because focusing can repaint the graph and the scale must
  // already be frozen by then.
  Dragging = true;
  Dragged = false;
  LastX = X;
  LastY = Y;
  VirtualDrawTree_Entries->FocusRow(i);
  VirtualDrawTree_Entries->ScrollToRow(i, true);
}

void TRVLSlopeMapDialogForm::ImageMouseMove(Qt::KeyboardModifiers, int X, int Y) {
  if (!Dragging || SlopeMap == nullptr || EntryIndex < 0)
    return;
  const PSlopeMap::PSlopeMapEntries &Entries = SlopeMap->Entries;
  const float W = static_cast<float>(Image->Bitmap().width());
  const float H = static_cast<float>(Image->Bitmap().height());
  // Each move adds only the step since the last mouse position. On a width of 370, 37 columns to
  // the right add 0.1 to the position. Y is subtracted from LastY because rows grow downward while
  // heights grow upward.
  const float Dx = static_cast<float>(X - LastX) / W;
  const float Dh = static_cast<float>(LastY - Y) * (GraphMax - GraphMin) / H;
  LastX = X;
  LastY = Y;
  const float Lo = EntryIndex > 0 ? Entries.Entry(EntryIndex - 1).Position() : 0.0f;
  const float Hi =
      EntryIndex < Entries.Count() - 1 ? Entries.Entry(EntryIndex + 1).Position() : 1.0f;
  float Q = Entry.Position() + Dx;
  // Stopping at the neighbours keeps the dragged entry from overtaking one of them, which would
  // make EntryIndex mean another entry after the sort. Between 0.2 and 0.6, a move to 0.65 ends at
  // 0.6.
  if (Q < Lo)
    Q = Lo;
  else if (Q > Hi)
    Q = Hi;
  Entry.SetHeight(Entry.Height() + Dh);
  Entry.SetPosition(Q);
  SlopeMap->Entries.SetSlopeMapEntry(EntryIndex, Entry);
  SlopeMap->Entries.Sort();
  Dragged = true;
  Loading = true;
  RVLFaderSpinEdit_Height->SetValue(Entry.Height());
  RVLFaderSpinEdit_Position->SetValue(Entry.Position());
  Loading = false;
  VirtualDrawTree_Entries->Rows()->RepaintRow(VirtualDrawTree_Entries->FocusedRow());
  RepaintBitmap();
}

void TRVLSlopeMapDialogForm::ImageMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
  // Lowered first, so that the repaint fits the scale to the new curve. A click without movement
  // leaves Dragged false and pushes no command.
  Dragging = false;
  if (Dragged)
    RVLFaderSpinEdit_PositionChanged(Image);
  Dragged = false;
  RepaintBitmap();
}

void TRVLSlopeMapDialogForm::VirtualDrawTree_EntriesDrawNode(QPainter &Canvas, const QRect &Cell,
                                                             int Row, bool Focused,
                                                             bool ListFocused) {
  // During a deletion the entry leaves the map before its row leaves the list, so a row can
  // briefly have no entry.
  if (SlopeMap == nullptr || Row < 0 || Row >= SlopeMap->Entries.Count())
    return;
  const QPalette &Palette = VirtualDrawTree_Entries->palette();
  QColor Back = Palette.color(QPalette::Base), Text = Palette.color(QPalette::Text);
  if (Focused && ListFocused) {
    Back = Palette.color(QPalette::Active, QPalette::Highlight);
    Text = Palette.color(QPalette::Active, QPalette::HighlightedText);
  } else if (Focused) {
    Back = Palette.color(QPalette::Inactive, QPalette::Highlight);
    Text = Palette.color(QPalette::Inactive, QPalette::HighlightedText);
  }
  Canvas.fillRect(Cell, Back);
  const PSlopeMap::PSlopeMapEntry Shown = SlopeMap->Entries.Entry(Row);
  Canvas.setPen(Text);
  Canvas.drawText(Cell.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                  SlopeMapFormat(Shown.Position()) + "  <" + SlopeMapFormat(Shown.Height()) + ", " +
                      SlopeMapFormat(Shown.Slope()) + " >");
  if (Focused && ListFocused) {
    Canvas.setPen(QPen(Text, 1, Qt::DotLine));
    // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and height, so it
    // is shrunk to stay inside the cell.
    Canvas.drawRect(Cell.adjusted(0, 0, -1, -1));
  }
}

} // namespace RVL
