/*
 * Replaces the keys of a float track within a frame range by keys computed from an expression of
 * the frame number, as one undoable step. ExecuteOn loads the last used settings, binds the form
 * to a track and runs it modally. The OK handler evaluates the expression for each new key and
 * leaves the track alone until all of them have succeeded. The change itself is a command whose
 * Restore swaps two sets of keys; the form owns it until the undo buffer takes it. Closing with OK
 * stores the settings for the next run.
 */
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatTrackFunctionDialogForm.h"

#include "Tavrel3D_Controls/RVLBoxNumbers.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel3D_Options/RVLRegistryIniFile.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatTrackDialog.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLKeyFormSupport.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "highlighters/SynHighlighterPovNumExpression.h"

#include <Qsci/qsciscintilla.h>

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

namespace RVL {
namespace {

// The expression's lines have a section to themselves because saving erases that section as a
// whole; the numeric settings in the other one are simply overwritten.
const char *const FunctionLinesSection = "Float Function";
const char *const FunctionSettingsSection = "Float Function Dialog";
const char *const FunctionFrameIdentifier = "frame_number";
// The editor's marker that paints the error line's background.
constexpr int FunctionErrorMarker = 1;
// Colours of the highlighter as numbers of the store: 0x00BBGGRR.
constexpr std::uint32_t FunctionGreen = 0x008000, FunctionPurple = 0x800080,
                        FunctionTeal = 0x808000, FunctionRed = 0x0000FF;

// The expression's line i is stored under "Line" + i, so that equal lines stay apart and the
// order is the editor's.
std::string FunctionLineName(int Index) { return "Line" + std::to_string(Index); }

// Deletes the keys of a map that the command owns; a key's own checks must not escape a
// destructor.
void DeleteFunctionKeys(std::map<int, PKey *> &Keys) {
  for (auto &Entry : Keys) {
    try {
      delete Entry.second;
    } catch (const std::exception &Error) {
      std::fprintf(stderr, "Tavrel3D: a generated key could not be freed: %s\n", Error.what());
    }
    Entry.second = nullptr;
  }
  Keys.clear();
}

// Takes the keys of Out out of the track, then puts those of In in at their frames.
void SwapFunctionKeys(PTrack *Track, std::map<int, PKey *> &Out, std::map<int, PKey *> &In) {
  // All of Out leaves before any of In enters, since both sets can hold a key for the same frame:
  // with an old and a new key at frame 0, inserting first would fail the HasKey check.
  PSequence *Sequence = Track->Sequence();
  RVL_CHECK_TEXT(Sequence != nullptr, "Track->Sequence() != NULL");
  for (auto It = Out.begin(); It != Out.end(); ++It) {
    RVL_CHECK_TEXT((*It).first >= 0, "(*It).first >= 0");
    RVL_CHECK_TEXT((*It).second != nullptr, "(*It).second != NULL");
    // The track must hold the very key objects that the command recorded, not merely keys at the
    // same frames. Undo and redo therefore rely on every later change of these keys having been
    // taken back first.
    RVL_CHECK_TEXT((*It).second == Track->Sequence()->GetKey((*It).first),
                   "(*It).second == Track->Sequence()->GetKey( (*It).first )");
    Sequence->RemoveKey((*It).second);
  }
  for (auto It = In.begin(); It != In.end(); ++It) {
    RVL_CHECK_TEXT((*It).first >= 0, "(*It).first >= 0");
    RVL_CHECK_TEXT((*It).second != nullptr, "(*It).second != NULL");
    RVL_CHECK_TEXT(Track->Sequence()->HasKey((*It).first) == false,
                   "Track->Sequence()->HasKey( (*It).first ) == false");
    (*It).second->Interface()->InsertTo((*It).first, *Sequence->Interface());
  }
}

QLabel *FunctionLabel(QWidget *Parent, const char *Name, const char *Caption, int Left, int Top) {
  return PlaceDialogLabel(Parent, Name, Caption, Left, Top);
}

// The box gets no limits of its own: the setters of the form correct a typed value and write the
// result back into the box.
TRVLEdit *FunctionEdit(QWidget *Parent, const char *Name, int Left, double Value) {
  auto *Edit = new TRVLEdit(Parent);
  Edit->setObjectName(QString::fromLatin1(Name));
  Edit->setGeometry(Left, 8, 50, 21);
  Edit->SetLimited(false);
  Edit->SetFormatStr("0");
  Edit->SetValue(Value);
  return Edit;
}

// A field's value cut toward zero, kept within int.
int FunctionFieldValue(const TRVLEdit *Edit) {
  // 12.9 gives 12 and -3.7 gives -3. The clamp comes before the cast because converting a double
  // outside int's range is undefined.
  return static_cast<int>(std::clamp(std::trunc(Edit->Value()), -2147483647.0, 2147483647.0));
}

} // namespace

// ---- command

TRVLFloatTrackFunctionDialogForm::TRVLCommand::TRVLCommand() = default;

// The command owns whichever set is not in the track: the old keys while its change is in effect,
// the new ones before it is applied or after an undo. The keys in the track belong to the track
// and must not be deleted here.
TRVLFloatTrackFunctionDialogForm::TRVLCommand::~TRVLCommand() {
  DeleteFunctionKeys(Applied ? OldKeys : NewKeys);
}

// The first call applies the change, the next one undoes it, and so on in turn. Applied flips
// after the swap has come through, so that the destructor's choice of keys follows what the track
// holds; the notice goes out last, when track and flag agree.
void TRVLFloatTrackFunctionDialogForm::TRVLCommand::Restore() {
  RVL_CHECK_TEXT(Track != nullptr, "Track != NULL");
  if (!Applied)
    SwapFunctionKeys(Track, OldKeys, NewKeys);
  else
    SwapFunctionKeys(Track, NewKeys, OldKeys);
  Applied = !Applied;
  if (Dialog != nullptr)
    Dialog->NotifyKeyChange(Object, Track);
}

// ---- form

TRVLFloatTrackFunctionDialogForm::TRVLFloatTrackFunctionDialogForm(TRVLFloatTrackDialog *ADialog,
                                                                   QWidget *Parent)
    : QDialog(Parent) {
  RVL_CHECK_TEXT(ADialog != nullptr, "ADialog != NULL");
  setObjectName(QStringLiteral("RVLFloatTrackFunctionDialogForm"));
  setWindowTitle(QStringLiteral("Function"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setModal(true);
  resize(562, 257);
  // The smallest window, 570 x 260 with its frame, leaves this much client area.
  setMinimumSize(562, 226);
  move(330, 206);

  // The controls of this panel sit at fixed coordinates without a layout, which is why its height
  // is fixed and resizeEvent has to stretch the line below the fields.
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedHeight(69);
  Label1 = FunctionLabel(Panel1, "Label1", "First Frame:", 6, 11);
  RVLEdit_FirstFrame = FunctionEdit(Panel1, "RVLEdit_FirstFrame", 66, 0);
  Label3 = FunctionLabel(Panel1, "Label3", "Last Frame:", 129, 11);
  RVLEdit_LastFrame = FunctionEdit(Panel1, "RVLEdit_LastFrame", 190, 100);
  Label4 = FunctionLabel(Panel1, "Label4", "Key Count:", 259, 11);
  RVLEdit_KeyCount = FunctionEdit(Panel1, "RVLEdit_KeyCount", 317, 20);
  Label5 = FunctionLabel(Panel1, "Label5", "Interpolation:", 386, 11);
  ComboBox_Interpolation = new QComboBox(Panel1);
  ComboBox_Interpolation->setObjectName(QStringLiteral("ComboBox_Interpolation"));
  // The order of the items matters: SetInterpolationKind selects item kind - 1, and both the
  // combo's handler and the OK handler choose the kind by item index.
  ComboBox_Interpolation->addItems(
      {QStringLiteral("Catmull-Rom"), QStringLiteral("Clamp"), QStringLiteral("Linear")});
  ComboBox_Interpolation->setMaxVisibleItems(3);
  ComboBox_Interpolation->setCurrentIndex(0);
  ComboBox_Interpolation->setGeometry(453, 8, 101, 21);
  Bevel1 = new QFrame(Panel1);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(8, 40, 546, 2);
  Label2 = FunctionLabel(Panel1, "Label2", " f(frame_number) = ", 2, 48);
  QFont Bold = Label2->font();
  Bold.setBold(true);
  Label2->setFont(Bold);
  Label2->adjustSize();
  QWidget::setTabOrder(RVLEdit_FirstFrame, RVLEdit_LastFrame);
  QWidget::setTabOrder(RVLEdit_LastFrame, RVLEdit_KeyCount);
  QWidget::setTabOrder(RVLEdit_KeyCount, ComboBox_Interpolation);

  Panel2 = new QWidget(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  auto *Panel2Layout = new QVBoxLayout(Panel2);
  Panel2Layout->setContentsMargins(0, 0, 0, 0);
  Splitter1 = new QSplitter(Qt::Vertical, Panel2);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setHandleWidth(3);
  Panel2Layout->addWidget(Splitter1);
  SynEdit1 = new QsciScintilla(Splitter1);
  SynEdit1->setObjectName(QStringLiteral("SynEdit1"));
  QFont Courier(QStringLiteral("Courier New"));
  Courier.setStyleHint(QFont::Monospace);
  Courier.setPixelSize(13);
  SynEdit1->setFont(Courier);
  SynEdit1->setMarginWidth(0, 0);
  SynEdit1->setMarginWidth(1, 0);
  SynEdit1->setMarginWidth(2, 0);
  SynEdit1->setAutoIndent(true);
  SynEdit1->setIndentationsUseTabs(false);
  SynEdit1->setTabIndents(true);
  SynEdit1->setBackspaceUnindents(true);
  SynEdit1->setEolMode(QsciScintilla::EolUnix);
  // The editor never shrinks below 30 pixels: the window stops growing smaller first.
  SynEdit1->setMinimumHeight(30);
  SynEdit1->markerDefine(QsciScintilla::Background, FunctionErrorMarker);
  SynEdit1->setMarkerBackgroundColor(QColor(255, 255, 0), FunctionErrorMarker);
  SynPovNumExpressionSyn1 = new TSynPovNumExpressionSyn(this);
  SynPovNumExpressionSyn1->setObjectName(QStringLiteral("SynPovNumExpressionSyn1"));
  SynPovNumExpressionSyn1->CommentAttri()->SetForeground(FunctionGreen);
  SynPovNumExpressionSyn1->KeyAttri()->SetForeground(FunctionPurple);
  SynPovNumExpressionSyn1->KeyAttri()->SetStyle(SynPovNumExpressionSyn1->KeyAttri()->Style() &
                                                ~fsBold);
  SynPovNumExpressionSyn1->NumberAttri()->SetForeground(FunctionTeal);
  SynPovNumExpressionSyn1->StringAttri()->SetForeground(FunctionRed);
  SynPovNumExpressionSyn1->SymbolAttri()->SetForeground(FunctionRed);
  SynPovNumExpressionSyn1->SetFilter(QStringLiteral("POV-Ray files(*.pov,*.inc)|*.pov;*.inc"));
  SynPovNumExpressionSyn1->setFont(Courier);
  SynEdit1->setLexer(SynPovNumExpressionSyn1);
  // The start text, which stays when the store has no section of saved lines.
  // SetApplicationRegistryTopKey replaces it otherwise.
  SynEdit1->setText(QStringLiteral("exp(-frame_number/50)*cos(pi*frame_number/2)"));
  ListBox1 = new QListWidget(Splitter1);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setMinimumHeight(0);
  Splitter1->setCollapsible(0, false);
  Splitter1->setCollapsible(1, true);
  Splitter1->setStretchFactor(0, 1);
  Splitter1->setStretchFactor(1, 0);
  // The error list starts with no height and a hidden handle; MyEvaluatorError opens it when there
  // is something to show.
  Splitter1->setSizes({149, 0});
  Splitter1->handle(1)->setCursor(Qt::SizeVerCursor);
  Splitter1->handle(1)->hide();

  BitBtn1 = PlaceDialogButton(this, "BitBtn1", "OK", 317, 224);
  BitBtn2 = PlaceDialogButton(this, "BitBtn2", "Cancel", 398, 224);
  BitBtn3 = PlaceDialogButton(this, "BitBtn3", "&Help", 479, 224);
  auto *Buttons = new QHBoxLayout;
  Buttons->setContentsMargins(0, 6, 8, 8);
  Buttons->setSpacing(6);
  Buttons->addStretch(1);
  Buttons->addWidget(BitBtn1);
  Buttons->addWidget(BitBtn2);
  Buttons->addWidget(BitBtn3);
  for (QPushButton *Button : {BitBtn1, BitBtn2, BitBtn3})
    Button->setFixedSize(75, 25);
  auto *Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addWidget(Panel1);
  Layout->addWidget(Panel2, 1);
  Layout->addLayout(Buttons);
  QWidget::setTabOrder(ComboBox_Interpolation, SynEdit1);
  QWidget::setTabOrder(SynEdit1, BitBtn1);

  // Hooked up once every box exists and has its start value, because a handler reaches beyond its
  // own field: a new first or last frame also goes through SetKeyCount, which reads both frame
  // boxes and rewrites the key count.
  RVLEdit_FirstFrame->OnChanged = [this](QObject *) {
    RunDialogHandler([this] { RVLEdit_FirstFrameChanged(); });
  };
  RVLEdit_LastFrame->OnChanged = [this](QObject *) {
    RunDialogHandler([this] { RVLEdit_LastFrameChanged(); });
  };
  RVLEdit_KeyCount->OnChanged = [this](QObject *) {
    RunDialogHandler([this] { RVLEdit_KeyCountChanged(); });
  };
  // Only the user's choice: setting the item from the program raises nothing.
  connect(ComboBox_Interpolation, QOverload<int>::of(&QComboBox::activated), this,
          [this](int) { RunDialogHandler([this] { ComboBox_InterpolationChange(); }); });
  connect(ListBox1, &QListWidget::itemDoubleClicked, this,
          [this] { RunDialogHandler([this] { ListBox1DblClick(); }); });
  connect(BitBtn1, &QPushButton::clicked, this,
          [this] { RunDialogHandler([this] { BitBtn1Click(); }); });
  // Cancel takes the same way out as OK, through done(), but with a result for which FormClose
  // stores nothing.
  connect(BitBtn2, &QPushButton::clicked, this, [this] { reject(); });
  connect(BitBtn3, &QPushButton::clicked, this,
          [this] { RunDialogHandler([this] { BitBtn3Click(); }); });

  // Numbers in the expression are read as the number boxes read them.
  MyEvaluator.SetDecimalComma(UserWritesDecimalComma());
  // An error of the expression arrives here with a line counted from 0 and ends the key loop of
  // BitBtn1Click by setting FErrorLine.
  MyEvaluator.OnError = [this](int Line, const std::string &Description) {
    MyEvaluatorError(Line, Description);
  };

  // Made empty here; Execute fills in the track and the object, the OK handler the keys.
  FCommand = new TRVLCommand();
  FCommand->Dialog = ADialog;
}

// A command still held was never applied: deleting it frees the keys made by a failed OK.
TRVLFloatTrackFunctionDialogForm::~TRVLFloatTrackFunctionDialogForm() {
  delete FCommand;
  FCommand = nullptr;
  // The editor and the highlighter are both children of the form and are deleted after this body.
  // Detaching now keeps the editor from holding a highlighter that may go before it.
  SynEdit1->setLexer(nullptr);
}

// The order counts: the stored settings are loaded first, so that Execute can then fit them to the
// scene's frame count before the window shows. The form is gone on return, while a command taken
// by the undo buffer lives on there.
void TRVLFloatTrackFunctionDialogForm::ExecuteOn(TRVLFloatTrackDialog *ADialog, PObject *AObject,
                                                 PTrack *ATrack, int FocusedKey,
                                                 std::set<int> &SelectedKeys) {
  RVL_CHECK_TEXT(ADialog != nullptr, "ADialog != NULL");
  auto Form = std::make_unique<TRVLFloatTrackFunctionDialogForm>(ADialog);
  Form->SetApplicationRegistryTopKey(ADialog->ApplicationRegistryTopKey);
  Form->Execute(AObject, ATrack, FocusedKey, SelectedKeys);
  Form->exec();
}

// The first key that is not empty stays for the form's life and later calls do nothing. An empty
// key loads nothing, and FormClose then saves nothing either.
void TRVLFloatTrackFunctionDialogForm::SetApplicationRegistryTopKey(const std::string &Key) {
  if (!FApplicationRegistryTopKey.empty())
    return;
  FApplicationRegistryTopKey = Key;
  if (Key.empty())
    return;
  const TRVLRegistryIniFile Ini(Key);
  if (Ini.SectionExists(FunctionLinesSection)) {
    std::string Text;
    // Reading ends at the first missing number, so the names must run on from Line0 without a gap.
    // Line breaks go between lines and not after the last, which keeps the line count the same
    // from one run to the next.
    for (int I = 0; Ini.ValueExists(FunctionLinesSection, FunctionLineName(I)); ++I) {
      if (I > 0)
        Text += '\n';
      Text += Ini.ReadString(FunctionLinesSection, FunctionLineName(I), std::string());
    }
    SynEdit1->setText(QString::fromStdString(Text));
  }
  SetFirstFrame(Ini.ReadInteger(FunctionSettingsSection, "First Frame", 0));
  SetLastFrame(Ini.ReadInteger(FunctionSettingsSection, "Last Frame", 100));
  SetKeyCount(Ini.ReadInteger(FunctionSettingsSection, "Key Count", 20));
  SetInterpolationKind(Ini.ReadInteger(FunctionSettingsSection, "Interpolation", 1));
}

// Prepares the command and the ranges without touching the track or showing the window. The checks
// on FocusedKey and SelectedKeys hold because the verb is offered when no key is selected.
void TRVLFloatTrackFunctionDialogForm::Execute(PObject *AObject, PTrack *ATrack, int FocusedKey,
                                               std::set<int> &SelectedKeys) {
  RVL_CHECK_TEXT(ATrack != nullptr, "ATrack != NULL");
  RVL_CHECK_TEXT(AObject != nullptr, "AObject != NULL");
  RVL_CHECK_TEXT(ATrack->Sequence() != nullptr, "ATrack->Sequence() != NULL");
  RVL_CHECK_TEXT(FocusedKey == -1, "FocusedKey == -1");
  RVL_CHECK_TEXT(SelectedKeys.empty(), "SelectedKeys.empty()");
  RVL_CHECK_TEXT(FCommand != nullptr, "FCommand != NULL");
  PParameter *Parameter = ATrack->Interface().Parent();
  RVL_CHECK_TEXT(Parameter != nullptr, "ATrack->Interface().Parent() != NULL");
  FCommand->Track = ATrack;
  FCommand->Object = AObject;
  FCommand->SetDescription("Edit Keys for " + Parameter->Interface().Caption() +
                           " track of object " + AObject->Interface().Caption());
  PScene *Scene = AObject->Interface().Scene();
  RVL_CHECK_TEXT(Scene != nullptr, "AObject->Interface().Scene() != NULL");
  SetFrameCount(Scene->FrameCount());
}

// The last frame is fitted before the first, whose upper bound is FLastFrame - 1. With frames 80
// to 100 and 20 keys in a scene of 50 frames, the last becomes 49, the count passes through 49 -
// 80 + 1 = -30, the first becomes 48, and the second SetKeyCount lifts the count to 2.
void TRVLFloatTrackFunctionDialogForm::SetFrameCount(int Value) {
  FFrameCount = std::clamp(Value, 10, 10000);
  SetLastFrame(FLastFrame);
  SetFirstFrame(FFirstFrame);
}

// Keeps the first frame at least one below the last: with a last frame of 100, an entry of 150
// becomes 99. The box is written before SetKeyCount is called, because that method takes the range
// from the boxes.
void TRVLFloatTrackFunctionDialogForm::SetFirstFrame(int Value) {
  if (Value < 0)
    Value = 0;
  else if (Value > FLastFrame - 1)
    Value = FLastFrame - 1;
  FFirstFrame = Value;
  RVLEdit_FirstFrame->SetValue(Value);
  SetKeyCount(FKeyCount);
}

// The limit set by the scene is tested first, then the distance to the first frame: with 50 frames
// and a first frame of 10, 80 becomes 49 and 5 becomes 11.
void TRVLFloatTrackFunctionDialogForm::SetLastFrame(int Value) {
  if (Value > FFrameCount - 1)
    Value = FFrameCount - 1;
  else if (Value < FFirstFrame + 1)
    Value = FFirstFrame + 1;
  FLastFrame = Value;
  RVLEdit_LastFrame->SetValue(Value);
  SetKeyCount(FKeyCount);
}

void TRVLFloatTrackFunctionDialogForm::SetKeyCount(int Value) {
  // The number of frames with both ends counted, 101 for 0 to 100, is the most keys that fit at
  // one per frame. The lower limit of 2 keeps the divisor FKeyCount - 1 in BitBtn1Click from being
  // zero.
  const double Range = std::trunc(RVLEdit_LastFrame->Value() - RVLEdit_FirstFrame->Value() + 1.0);
  if (Value < 2)
    Value = 2;
  else if (Value > Range)
    Value = static_cast<int>(Range);
  FKeyCount = Value;
  RVLEdit_KeyCount->SetValue(Value);
}

// Kinds run from 1 to 3 and anything outside, such as a stored 0 or 7, goes to the nearer end. The
// combo's earlier signal state is put back rather than simply switched on, so a block set by a
// caller survives.
void TRVLFloatTrackFunctionDialogForm::SetInterpolationKind(int Value) {
  if (Value <= 0)
    Value = 1;
  else if (Value > 3)
    Value = 3;
  FInterpolationKind = static_cast<Interpolation_Kind>(Value);
  const bool Blocked = ComboBox_Interpolation->blockSignals(true);
  ComboBox_Interpolation->setCurrentIndex(Value - 1);
  ComboBox_Interpolation->blockSignals(Blocked);
}

void TRVLFloatTrackFunctionDialogForm::RVLEdit_FirstFrameChanged() {
  SetFirstFrame(FunctionFieldValue(RVLEdit_FirstFrame));
}

void TRVLFloatTrackFunctionDialogForm::RVLEdit_LastFrameChanged() {
  SetLastFrame(FunctionFieldValue(RVLEdit_LastFrame));
}

void TRVLFloatTrackFunctionDialogForm::RVLEdit_KeyCountChanged() {
  SetKeyCount(FunctionFieldValue(RVLEdit_KeyCount));
}

void TRVLFloatTrackFunctionDialogForm::ComboBox_InterpolationChange() {
  switch (ComboBox_Interpolation->currentIndex()) {
  case 0:
    return SetInterpolationKind(fiCatmullRom);
  case 1:
    return SetInterpolationKind(fiClamp);
  case 2:
    return SetInterpolationKind(fiLinear);
  default:
    RVL_CHECK_TEXT(false, "false");
  }
}

// Without a track from Execute there is nothing to do. Otherwise each press starts afresh, as an
// earlier one may have failed on the expression and left its keys in the command.
void TRVLFloatTrackFunctionDialogForm::BitBtn1Click() {
  if (FCommand == nullptr || FCommand->Track == nullptr)
    return;
  FErrorLine = -1;
  ListBox1->clear();
  PSequence *Sequence = FCommand->Track->Sequence();
  RVL_CHECK_TEXT(Sequence != nullptr, "Track->Sequence() != NULL");
  std::vector<int> Frames;
  Sequence->GetKeys(Frames);
  // Clearing this map drops pointers and deletes nothing, since the keys are still in the track.
  // The new keys of a failed press belong to the command and are really freed below.
  FCommand->OldKeys.clear();
  for (int Frame : Frames) {
    if (Frame < FFirstFrame || Frame > FLastFrame)
      continue;
    PKey *MyKey = Sequence->GetKey(Frame);
    RVL_CHECK_TEXT(MyKey != nullptr, "MyKey != NULL");
    FCommand->OldKeys.emplace(Frame, MyKey);
  }
  DeleteFunctionKeys(FCommand->NewKeys);
  // For frames 0 to 100 and 20 keys the step is 100 / 19, about 5.26, giving frames 0, 5, 10, 15
  // and so on. SetKeyCount allows no more keys than frames, so the step is at least 1 and no two
  // keys share a frame.
  const double Step =
      static_cast<double>(FLastFrame - FFirstFrame) / static_cast<double>(FKeyCount - 1);
  MyEvaluator.SetExpression(SynEdit1->text().toStdString());
  const int Item = ComboBox_Interpolation->currentIndex();
  for (int I = 0; I < FKeyCount && FErrorLine < 0; ++I) {
    // The last key is set on FLastFrame directly, because a rounding error in I * Step could cut
    // it down to the frame before.
    const int Frame = I == FKeyCount - 1 ? FLastFrame : static_cast<int>(FFirstFrame + I * Step);
    double Value = 0.0;
    // The frame number is handed over anew for each key, before Parse uses it. A thrown error's
    // line is raised to at least 0, since a negative FErrorLine means no error and would let the
    // loop go on.
    try {
      MyEvaluator.PushIdentifier(FunctionFrameIdentifier,
                                 TRVLExpressionEvaluator::TRVLOperand(static_cast<double>(Frame)));
      Value = MyEvaluator.Parse();
    } catch (const std::exception &Error) {
      // Whatever the evaluation throws is an error of the expression like any other.
      MyEvaluatorError(std::max(MyEvaluator.GetLastUsedTokenLine(), 0), Error.what());
    }
    auto Key = std::make_unique<PFloatKey>();
    Key->SetValue(Value);
    if (Item == 0)
      Key->SetInterpolationKind(PFloatKey::ikCatmullRom);
    else if (Item == 1)
      Key->SetInterpolationKind(PFloatKey::ikClamp);
    else if (Item == 2)
      Key->SetInterpolationKind(PFloatKey::ikLinear);
    // A key is stored even when its evaluation failed, with whatever Value holds. It never reaches
    // the track: the method returns below, and the command frees it on the next press or with the
    // form.
    FCommand->NewKeys.emplace(Frame, Key.release());
  }
  // The window stays open with the error listed, so the expression can be corrected and OK pressed
  // again.
  if (FErrorLine >= 0)
    return;
  TRVLFloatTrackDialog *Dialog = FCommand->Dialog;
  if (Dialog->UndoRedoManager == nullptr) {
    // Nothing can record the change: it is made and the command let go.
    std::unique_ptr<TRVLCommand> Unrecorded(FCommand);
    // The local pointer is now the sole owner. After Restore the command counts as applied, so its
    // deletion frees the replaced old keys and leaves the new ones in the track.
    FCommand = nullptr;
    Unrecorded->Restore();
  } else {
    try {
      Dialog->UndoRedoManager->PushCommand(FCommand);
    } catch (const std::exception &Error) {
      // Refused (the buffer is locked): the track is untouched and the form keeps the command.
      PromptOk(Error.what(), -1);
      return;
    }
    // The buffer owns the command from here on, so the form lets go of it before Restore;
    // otherwise its destructor would delete the command a second time. PushCommand comes before
    // Restore so that a refusal needs nothing undone.
    TRVLCommand *Pushed = FCommand;
    FCommand = nullptr;
    Pushed->Restore();
  }
  done(mrOk);
}

void TRVLFloatTrackFunctionDialogForm::BitBtn3Click() {
  if (FCommand == nullptr || FCommand->Dialog == nullptr)
    return;
  TRVLFloatTrackDialog *Dialog = FCommand->Dialog;
  if (Dialog->OnHelpContextCommand)
    Dialog->OnHelpContextCommand(std::string(), Dialog->HelpContext);
}

// Serves both the evaluator's callback and the exceptions caught by the OK handler; clearing the
// list first leaves the latest message alone in it. A list below 30 pixels is opened at the
// editor's cost: heights of 149 and 0 become 119 and 30.
void TRVLFloatTrackFunctionDialogForm::MyEvaluatorError(int Line, const std::string &Description) {
  ListBox1->clear();
  QList<int> Sizes = Splitter1->sizes();
  if (Sizes.size() == 2 && Sizes[1] < 30) {
    const int Total = Sizes[0] + Sizes[1];
    Splitter1->setSizes({std::max(Total - 30, 0), 30});
    Splitter1->handle(1)->show();
  }
  ListBox1->addItem(QString::fromStdString(Description));
  FErrorLine = Line;
}

int TRVLFloatTrackFunctionDialogForm::ErrorLineToMark() const {
  return std::min(FErrorLine + 1, std::max(SynEdit1->lines(), 1));
}

// Line counts from 1 and 0 just removes the mark, while the editor's own lines count from 0.
// Deleting first keeps at most one line marked.
void TRVLFloatTrackFunctionDialogForm::PaintMarkedLine(int Line) {
  SynEdit1->markerDeleteAll(FunctionErrorMarker);
  FMarkedLine = Line;
  if (Line > 0)
    SynEdit1->markerAdd(Line - 1, FunctionErrorMarker);
}

void TRVLFloatTrackFunctionDialogForm::ListBox1DblClick() {
  if (FErrorLine < 0)
    return;
  const int Line = ErrorLineToMark();
  // Connected while a mark stands and not again on a further double click, so a single edit calls
  // the handler once.
  if (!FChangeConnection)
    FChangeConnection = connect(SynEdit1, &QsciScintilla::textChanged, this,
                                [this] { RunDialogHandler([this] { SynEdit1Change(); }); });
  PaintMarkedLine(Line);
  const int Shown = SynEdit1->SendScintilla(QsciScintilla::SCI_LINESONSCREEN);
  SynEdit1->setFirstVisibleLine(std::max(Line - 1 - Shown / 2, 0));
}

// Answers for a line counted from 1 with the same yellow as the marker; for other lines both
// references keep what the caller put in.
void TRVLFloatTrackFunctionDialogForm::SynEdit1SpecialLineColors(int Line, bool &Special,
                                                                 QColor &Background) const {
  if (FMarkedLine > 0 && Line == FMarkedLine) {
    Special = true;
    Background = QColor(255, 255, 0);
  }
}

// The first edit after marking takes the mark away and ends the connection. FErrorLine stays, so a
// double click on the message can mark the line again until the next OK.
void TRVLFloatTrackFunctionDialogForm::SynEdit1Change() {
  disconnect(FChangeConnection);
  FChangeConnection = QMetaObject::Connection();
  PaintMarkedLine(0);
}

void TRVLFloatTrackFunctionDialogForm::FormClose() {
  if (result() != mrOk || FApplicationRegistryTopKey.empty())
    return;
  const TRVLRegistryIniFile Ini(FApplicationRegistryTopKey);
  // One replacement of the store for the whole set.
  TRVLSettingsStore::TWriteBatch Batch;
  // Without this, lines of a longer earlier text would come back on loading: after five lines,
  // saving three would leave Line3 and Line4 to be read on.
  Ini.EraseSection(FunctionLinesSection);
  const int Lines = SynEdit1->lines();
  for (int I = 0; I < Lines; ++I) {
    // The editor returns a line with its line end, which is cut off because loading puts the
    // breaks in itself.
    QString Text = SynEdit1->text(I);
    while (Text.endsWith(QLatin1Char('\n')) || Text.endsWith(QLatin1Char('\r')))
      Text.chop(1);
    Ini.WriteString(FunctionLinesSection, FunctionLineName(I), Text.toStdString());
  }
  Ini.WriteInteger(FunctionSettingsSection, "First Frame", FFirstFrame);
  Ini.WriteInteger(FunctionSettingsSection, "Last Frame", FLastFrame);
  Ini.WriteInteger(FunctionSettingsSection, "Key Count", FKeyCount);
  Ini.WriteInteger(FunctionSettingsSection, "Interpolation", FInterpolationKind);
  if (!Batch.End())
    PromptOk(Batch.Error(), -1);
}

// QDialog also calls this for Escape and for the window's close button, so those end like Cancel.
void TRVLFloatTrackFunctionDialogForm::reject() { done(mrCancel); }

// The base class goes first because it sets the result() that FormClose tests.
void TRVLFloatTrackFunctionDialogForm::done(int Result) {
  QDialog::done(Result);
  RunDialogHandler([this] { FormClose(); });
}

void TRVLFloatTrackFunctionDialogForm::resizeEvent(QResizeEvent *Event) {
  QDialog::resizeEvent(Event);
  // The line keeps 8 pixels free on each side: a width of 562 gives the 546 set in the
  // constructor.
  Bevel1->setGeometry(8, 40, std::max(width() - 16, 0), 2);
}

} // namespace RVL
