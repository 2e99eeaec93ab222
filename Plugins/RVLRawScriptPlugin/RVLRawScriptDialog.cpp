/*
 * Edits one raw script in a popup form and writes the result back as an undoable command. Edit
 * binds the form to a script, and Reload fills the editor and the export buttons from it. The
 * script itself stays untouched until done runs with Accepted, which encodes the lines, checks
 * their lengths, records the old state and only then replaces it. FLatin1 links both directions:
 * Reload decides how the stored bytes are read, and EditorLines writes them back the same way
 * unless a typed character does not fit.
 */
#include "Plugins/RVLRawScriptPlugin/RVLRawScriptDialog.h"

#include "Tavrel3D_Controls/RVLWindowSizing.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "highlighters/RVLEditorLines.h"
#include "highlighters/RVLSynEdit.h"
#include "highlighters/SynHighlighterPov.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStringDecoder>
#include <QVBoxLayout>

#include <utility>

namespace RVL {

namespace {

// Checks name this unit as the raw-script form's own.
void RawScriptCheck(bool Condition, const char *Text, int Line) {
  if (!Condition)
    FailCheck(Text, "RVLRawScriptDialogForm", Line);
}

// Accepts bytes only if they decode without error and encode back to exactly the same bytes. The
// second test catches input that decodes cleanly but loses something, such as a leading byte order
// mark that the decoder drops. An empty line passes.
bool RawScriptIsUtf8(const std::string &Bytes) {
  QStringDecoder Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString Decoded =
      Decoder(QByteArrayView(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
  return !Decoder.hasError() && Decoded.toUtf8() == QByteArray::fromStdString(Bytes);
}

} // namespace

TRVLRawScriptDialog::TRVLRawScriptDialog(QObject *Owner)
    : TRVLCustomObjectPropertyPopupDialog(Owner) {}

TRVLRawScriptDialog::~TRVLRawScriptDialog() = default;

TRVLCustomPopupDialogForm *TRVLRawScriptDialog::CreateDialogForm() {
  return new TRVLRawScriptDialogForm(this);
}

// Copies the script's lines and position as they are at this moment, so the command has to be
// built before the script is changed.
TRVLRawScriptDialogForm::TRVLCommand::TRVLCommand(PRawScript *ARawScript) : RawScript(ARawScript) {
  RawScriptCheck(RawScript != nullptr, "RawScript != NULL", __LINE__);
  Strings = RawScript->Strings();
  ExportPosition = RawScript->ExportPosition();
}

TRVLRawScriptDialogForm::TRVLCommand::~TRVLCommand() = default;

// Swaps the stored state with the script's instead of copying it, so one method serves both
// directions: the first call brings the old lines back and leaves the new ones in the command, and
// the next call reverses that.
void TRVLRawScriptDialogForm::TRVLCommand::Restore() {
  RawScriptCheck(RawScript != nullptr, "RawScript != NULL", __LINE__);
  RawScript->Strings().swap(Strings);
  const std::uint8_t Current = RawScript->ExportPosition();
  RawScript->SetExportPosition(static_cast<Export_Position>(ExportPosition));
  ExportPosition = Current;
}

TRVLRawScriptDialogForm::TRVLRawScriptDialogForm(TRVLCustomObjectPropertyPopupDialog *Dialog)
    : TRVLCustomObjectPropertyPopupDialogForm(nullptr, Dialog) {
  setObjectName(QStringLiteral("RVLRawScriptDialogForm"));
  setWindowTitle(QStringLiteral("Raw Script"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  SynPovSyn = new TSynPovSyn(this);
  SynPovSyn->setObjectName(QStringLiteral("SynPovSyn"));
  SynEdit1 = new QsciScintilla(this);
  SynEdit1->setObjectName(QStringLiteral("SynEdit1"));
  SynEdit1->setUtf8(true);
  SynEdit1->setEolMode(QsciScintilla::EolUnix);
  SynEdit1->setLexer(SynPovSyn);
  QFont Courier(QStringLiteral("Courier New"));
  Courier.setStyleHint(QFont::Monospace);
  Courier.setPixelSize(13);
  SynEdit1->setFont(Courier);
  QFont Gutter = Courier;
  Gutter.setPixelSize(11);
  SynEdit1->setMarginsFont(Gutter);
  SynEdit1->setAutoIndent(true);
  SynEdit1->setIndentationsUseTabs(false);
  SynEdit1->setTabIndents(true);
  SynEdit1->setBackspaceUnindents(true);
  // Lets eventFilter see the editor's keys before the editor acts on them.
  SynEdit1->installEventFilter(this);

  RadioGroup1 = new QGroupBox(QStringLiteral("Export"), this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  RadioGroup1Buttons = new QButtonGroup(this);
  auto *Choices = new QHBoxLayout(RadioGroup1);
  // The order fixes the button ids 0, 1 and 2, which are not the enum's values. PositionIndex and
  // IndexPosition translate between them and must change together with this list.
  const char *Items[] = {"After Object", "Before Object", "Do not Export"};
  for (int I = 0; I < 3; ++I) {
    auto *Choice = new QRadioButton(QString::fromLatin1(Items[I]), RadioGroup1);
    RadioGroup1Buttons->addButton(Choice, I);
    Choices->addWidget(Choice);
  }
  BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn3 = new QPushButton(QStringLiteral("Cancel"), this);
  BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
  BitBtn2 = new QPushButton(QStringLiteral("&Help"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  for (QPushButton *Button : {BitBtn1, BitBtn3, BitBtn2})
    Button->setAutoDefault(false);
  // accept and reject both end in done(), which is where the edited text is either stored or
  // dropped.
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  auto *Buttons = new QHBoxLayout;
  Buttons->addStretch(1);
  for (QPushButton *Button : {BitBtn1, BitBtn3, BitBtn2})
    Buttons->addWidget(Button);
  auto *Layout = new QVBoxLayout(this);
  Layout->addWidget(SynEdit1, 1);
  Layout->addWidget(RadioGroup1);
  Layout->addLayout(Buttons);
  setMinimumSize(400, 250);
  resize(392, 316);
}

// The form's child objects are deleted only after this body has run, and the lexer may go before
// the editor. Detaching it while both still exist leaves the editor with no lexer to reach for.
TRVLRawScriptDialogForm::~TRVLRawScriptDialogForm() { SynEdit1->setLexer(nullptr); }

int TRVLRawScriptDialogForm::PositionIndex(std::uint8_t Position) {
  switch (Position) {
  case epAfterObject:
    return 0;
  case epBeforeObject:
    return 1;
  default:
    return 2;
  }
}

// The inverse of PositionIndex: epAfterObject has the value 2, becomes button 0 and comes back as
// 2. The default also covers the -1 that a button group reports when nothing is checked, which
// then means no export.
std::uint8_t TRVLRawScriptDialogForm::IndexPosition(int Index) {
  switch (Index) {
  case 0:
    return epAfterObject;
  case 1:
    return epBeforeObject;
  default:
    return epDoNotExport;
  }
}

void TRVLRawScriptDialogForm::Edit(PPersistent *Target) {
  // A form is bound to a script only once. A target of another type makes the cast below yield
  // null, which the check in Reload then reports.
  RawScriptCheck(FRawScript == nullptr, "FRawScript == NULL", __LINE__);
  FRawScript = dynamic_cast<PRawScript *>(Target);
  Reload();
}

void TRVLRawScriptDialogForm::Reload() {
  RawScriptCheck(FRawScript != nullptr, "FRawScript != NULL", __LINE__);
  // A script stored by another program may not be UTF-8: it is read, and kept, as Latin-1.
  FLatin1 = false;
  for (const std::string &Line : FRawScript->Strings())
    FLatin1 = FLatin1 || !RawScriptIsUtf8(Line);
  QStringList Lines;
  for (const std::string &Line : FRawScript->Strings())
    Lines << (FLatin1 ? QString::fromLatin1(Line.data(), static_cast<qsizetype>(Line.size()))
                      : QString::fromStdString(Line));
  SynEdit1->setText(Lines.join(QLatin1Char('\n')));
  RadioGroup1Buttons->button(PositionIndex(FRawScript->ExportPosition()))->setChecked(true);
  // Opened, the form is as big as its script needs, within the screen; a size the user gave it
  // before is restored over this one.
  if (!isVisible()) {
    // A form not yet shown has not been laid out. Activating the layout gives the editor its
    // geometry before the missing room is worked out from it.
    layout()->activate();
    GrowWindow(*this, ScriptRoomMissing(*SynEdit1));
  }
}

std::vector<std::string> TRVLRawScriptDialogForm::EditorLines() const {
  const std::vector<QString> Texts = EditorTextLines(SynEdit1->text());
  // Latin-1 is kept only while every character fits in one byte. Typing a €, which is U+20AC,
  // switches all lines to UTF-8, since Latin-1 could not hold it; an é read from byte E9 is then
  // stored as C3 A9.
  bool Latin1 = FLatin1;
  for (const QString &Line : Texts)
    for (QChar Character : Line)
      Latin1 = Latin1 && Character.unicode() <= 0xFF;
  std::vector<std::string> Lines;
  for (const QString &Line : Texts)
    Lines.push_back(Latin1 ? Line.toLatin1().toStdString() : Line.toStdString());
  return Lines;
}

void TRVLRawScriptDialogForm::showEvent(QShowEvent *Event) {
  TRVLCustomObjectPropertyPopupDialogForm::showEvent(Event);
  SynEdit1->setFocus();
}

bool TRVLRawScriptDialogForm::eventFilter(QObject *Watched, QEvent *Event) {
  // F1 anywhere in the form is the help; the editor would otherwise take it.
  if (Event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(Event)->key() == Qt::Key_F1) {
    BitBtn2Click();
    return true;
  }
  // The editor keeps Tab for indenting, but, as Qt's own text boxes in a dialog, it lets go of
  // Ctrl+Tab (Ctrl+Shift+Tab backwards), which moves on to the next control, and of Escape,
  // which cancels the form unless it closes the editor's completion list or call tip first.
  if (Watched == SynEdit1 && Event->type() == QEvent::KeyPress) {
    const auto *Key = static_cast<QKeyEvent *>(Event);
    const bool Control = (Key->modifiers() & Qt::ControlModifier) != 0;
    if (Control && (Key->key() == Qt::Key_Tab || Key->key() == Qt::Key_Backtab)) {
      // The backward step may arrive as Backtab or as Tab with Shift held. Both make the argument
      // false, which moves the focus back.
      focusNextPrevChild(Key->key() == Qt::Key_Tab && (Key->modifiers() & Qt::ShiftModifier) == 0);
      return true;
    }
    if (Key->key() == Qt::Key_Escape && Key->modifiers() == Qt::NoModifier &&
        !SynEdit1->isListActive() && !SynEdit1->isCallTipActive()) {
      reject();
      return true;
    }
  }
  return TRVLCustomObjectPropertyPopupDialogForm::eventFilter(Watched, Event);
}

void TRVLRawScriptDialogForm::BitBtn2Click() {
  // Without a dialog or a help handler the button and F1 do nothing.
  if (Dialog() != nullptr && Dialog()->OnHelpContextCommand)
    Dialog()->OnHelpContextCommand(std::string(), Dialog()->HelpContext);
}

void TRVLRawScriptDialogForm::done(int Result) {
  RawScriptCheck(FRawScript != nullptr, "FRawScript != NULL", __LINE__);
  if (Result == QDialog::Accepted) {
    // Encoded first, because the limit below counts bytes and not characters: an é takes two in
    // UTF-8 and one in Latin-1.
    std::vector<std::string> Lines = EditorLines();
    for (std::size_t I = 0; I < Lines.size(); ++I)
      if (Lines[I].size() > MaxLineLength) {
        // The scene file stores a line of at most this length: a longer one would make every
        // later save of the scene fail.
        PromptOk("Line " + std::to_string(I + 1) + " of the script is " +
                     std::to_string(Lines[I].size()) + " bytes long; a line may hold at most " +
                     std::to_string(MaxLineLength) + " bytes. Split it into shorter lines.",
                 -1);
        // Returns before the base class's done, so the form stays open with the text as typed. No
        // command has been pushed and the script is unchanged.
        return;
      }
    // Built before the two assignments below, since its constructor copies the script's current
    // state. Built after them, it would hold the new lines and undo nothing.
    auto *Command = new TRVLCommand(FRawScript);
    Command->SetDescription("Edit raw script object " +
                            FRawScript->Parent()->Interface().TopLevelCaption());
    PushCommand(Command);
    FRawScript->Strings() = std::move(Lines);
    FRawScript->SetExportPosition(
        static_cast<Export_Position>(IndexPosition(RadioGroup1Buttons->checkedId())));
  }
  // Reached directly on Cancel, where the edited text is simply left behind in the editor.
  TRVLCustomObjectPropertyPopupDialogForm::done(Result);
}

} // namespace RVL
