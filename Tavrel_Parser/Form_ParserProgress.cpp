/*
 * Builds a progress window and runs one script import inside it, on the GUI thread. Showing or
 * activating the window queues FormActivate, which calls RunParser once; that hooks the parser's
 * callbacks to the OnParser methods and stays in Parse until the import ends. Those methods update
 * the labels, pass messages to the sinks and pump the event queue, which lets a click through
 * meanwhile. A cancel travels as the DoCancel flag, handed to the parser in a progress report.
 * FActivated and FRunning guard against the re-entry that pumping allows.
 */
#include "Tavrel_Parser/Form_ParserProgress.h"

#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Parser/RVLParser.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <chrono>

// The do-while form makes the check a single statement, so it can stand in an if without braces.
#define RVL_FORM_CHECK(condition, text)                                                            \
  do {                                                                                             \
    if (!(condition))                                                                              \
      ::RVL::FailCheck(text, "Form_ParserProgress", __LINE__);                                     \
  } while (0)

namespace {

QLabel *MakeLabel(QWidget *Parent, const char *Name, const char *Caption) {
  auto *Label = new QLabel(QString::fromUtf8(Caption), Parent);
  Label->setObjectName(QString::fromUtf8(Name));
  return Label;
}

QFrame *MakeBevel(QWidget *Parent, const char *Name) {
  auto *Bevel = new QFrame(Parent);
  Bevel->setObjectName(QString::fromUtf8(Name));
  Bevel->setFrameShape(QFrame::HLine);
  Bevel->setFrameShadow(QFrame::Sunken);
  return Bevel;
}

// A null name becomes an empty string; the bytes are read in the system's local encoding.
QString Text(const char *File) { return QString::fromLocal8Bit(File != nullptr ? File : ""); }

} // namespace

TForm_ParserProgress::TForm_ParserProgress(QWidget *owner)
    : QDialog(owner), FParser(nullptr), FScene(nullptr), EditorFiles(nullptr), FErrorCount(0),
      FWarningCount(0), FStartTick(0), DoCancel(false), FActivated(false), FRunning(false) {
  setObjectName(QStringLiteral("Form_ParserProgress"));
  setWindowTitle(QStringLiteral("Progress"));
  setModal(true);

  auto *Grid = new QGridLayout(this);
  Label_ParsingFile = MakeLabel(this, "Label_ParsingFile", "Parsing File:");
  Label_File = MakeLabel(this, "Label_File", "Label_File");
  // The same width is given to MinimizeName, so a long path is shortened instead of widening the
  // window.
  Label_File->setFixedWidth(FileLabelWidth);
  // The file label lies on this frame, which carries the full name as its hint.
  Bevel_File = new QFrame(this);
  Bevel_File->setObjectName(QStringLiteral("Bevel_File"));
  Bevel_File->setFrameShape(QFrame::StyledPanel);
  auto *FileLayout = new QGridLayout(Bevel_File);
  FileLayout->addWidget(Label_File, 0, 0);
  Grid->addWidget(Label_ParsingFile, 0, 0);
  Grid->addWidget(Bevel_File, 0, 1);
  Grid->addWidget(MakeBevel(this, "Bevel1"), 1, 0, 1, 2);

  // A row holds the addresses of the label members, so the loop below both creates the labels and
  // stores them where the callbacks find them.
  struct Row {
    QLabel **Caption;
    const char *CaptionName;
    const char *CaptionText;
    QLabel **Value;
    const char *ValueName;
    const char *ValueText;
    const char *BevelName;
  };
  const Row Rows[] = {
      {&Label7, "Label7", "Current Line:", &Label_CurrentLine, "Label_CurrentLine", "0", "Bevel2"},
      {&Label2, "Label2", "Total Lines:", &Label_TotalLines, "Label_TotalLines", "0", "Bevel3"},
      {&Label9, "Label9", "Total Tokens:", &Label_TotalTokens, "Label_TotalTokens", "0", "Bevel4"},
      {&Label3, "Label3", "Errors:", &Label_Errors, "Label_Errors", "0", "Bevel6"},
      {&Label4, "Label4", "Warnings:", &Label_Warnings, "Label_Warnings", "0", "Bevel7"},
      {&Label6, "Label6", "Hints:", &Label_Hints, "Label_Hints", "0", "Bevel8"},
      {&Label8, "Label8", "Elapsed Time:", &Label_Time, "Label_Time", "00:00:00", "Bevel9"}};
  // Rows 0 and 1 hold the file name and its bevel. Each entry takes two rows, so the seven entries
  // fill rows 2 to 15 and the button lands on row 16.
  int GridRow = 2;
  for (const Row &R : Rows) {
    *R.Caption = MakeLabel(this, R.CaptionName, R.CaptionText);
    *R.Value = MakeLabel(this, R.ValueName, R.ValueText);
    Grid->addWidget(*R.Caption, GridRow, 0);
    Grid->addWidget(*R.Value, GridRow, 1);
    Grid->addWidget(MakeBevel(this, R.BevelName), GridRow + 1, 0, 1, 2);
    GridRow += 2;
  }
  BitBtn1 = new QPushButton(QStringLiteral("Cancel"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  // Push buttons in a dialog are auto-default unless told otherwise, and Return could then press
  // Cancel during the import.
  BitBtn1->setAutoDefault(false);
  Grid->addWidget(BitBtn1, GridRow, 0, 1, 2, Qt::AlignHCenter);
  // With this window as the context object, FormActivate can drop the connection through
  // disconnect(this).
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(BitBtn1); });
}

TForm_ParserProgress::~TForm_ParserProgress() = default;

// mrOk only says that the window was closed with Ok, which is also possible after a failed import;
// HasErrors tells how the import went.
TForm_ParserProgress::Modal_Result TForm_ParserProgress::ShowModal() {
  return exec() == QDialog::Accepted ? mrOk : mrCancel;
}

// The window is activated again whenever it regains the focus; the import runs on the first
// activation only.
void TForm_ParserProgress::FormActivate(QObject *) {
  if (FParser == nullptr || FScene == nullptr || FActivated)
    return;
  // Set before the run, because the run pumps events and a queued activation arriving then would
  // start a second import.
  FActivated = true;
  RunParser();
  // The Cancel connection must go first, or a click on Ok would set DoCancel as well.
  BitBtn1->disconnect(this);
  BitBtn1->setText(QStringLiteral("Ok"));
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  // The result is read and closed from the keyboard: Return and the keypad's Enter press Ok.
  BitBtn1->setDefault(true);
  BitBtn1->setFocus(Qt::OtherFocusReason);
}

void TForm_ParserProgress::BitBtn1Click(QObject *) { Cancel(); }

void TForm_ParserProgress::Cancel() {
  DoCancel = true;
  // The parser reports a few times a second: it is asked to report at once.
  if (FRunning && FParser != nullptr)
    FParser->ReportAtNextCheck();
}

// Escape and the window's close button both arrive here. Returning without the base call keeps the
// window open while Parse is still using it.
void TForm_ParserProgress::reject() {
  if (FRunning) {
    // Closing the window during the run is a cancel; the run closes it when it ends.
    Cancel();
    return;
  }
  QDialog::reject();
}

void TForm_ParserProgress::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Platforms without window activation (offscreen) still run the import once shown.
  QTimer::singleShot(0, this, [this] { FormActivate(this); });
}

bool TForm_ParserProgress::event(QEvent *event) {
  // The base class handles the event first; the import is only queued, so it does not run inside
  // the activation event.
  const bool Result = QDialog::event(event);
  if (event->type() == QEvent::WindowActivate)
    QTimer::singleShot(0, this, [this] { FormActivate(this); });
  return Result;
}

// The count wraps after about 49 days, but unsigned subtraction still gives the right span: from
// 4294967000 to 704 is 1000 ms.
std::uint32_t TForm_ParserProgress::GetTickCount() {
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

void TForm_ParserProgress::ProcessMessages() { QCoreApplication::processEvents(); }

void TForm_ParserProgress::RunParser() {
  RVL_FORM_CHECK(FParser != nullptr, "FParser != NULL");
  RVL_FORM_CHECK(FScene != nullptr, "FScene != NULL");
  FErrorCount = 0;
  FWarningCount = 0;
  DoCancel = false;
  // The callbacks capture this window, so they are cleared again as soon as Parse returns.
  FParser->OnProgress = [this](int Line, int Total, int Reserved, const char *File, bool &Cancel) {
    OnParserProgress(Line, Total, Reserved, File, Cancel);
  };
  FParser->OnError = [this](int Line, const char *Text, const char *File) {
    OnParserError(Line, Text, File);
  };
  FParser->OnWarning = [this](int Line, const char *Text, const char *File) {
    OnParserWarning(Line, Text, File);
  };
  FParser->OnDebug = [this](int Line, const char *Text, const char *File) {
    OnParserDebug(Line, Text, File);
  };
  FParser->OnCancel = [this] { OnParserCanceled(); };
  FStartTick = GetTickCount();
  // True only around Parse: in that time reject turns into a cancel, and Cancel may ask the parser
  // for an early report.
  FRunning = true;
  FParser->Parse(FScene, FileName.c_str(), EditorFiles);
  FRunning = false;
  FParser->OnProgress = nullptr;
  FParser->OnError = nullptr;
  FParser->OnWarning = nullptr;
  FParser->OnDebug = nullptr;
  FParser->OnCancel = nullptr;

  // Tested before the error count, so a cancelled run that also had errors shows as canceled. The
  // added error makes HasErrors true even if the parser reported none.
  if (DoCancel) {
    ++FErrorCount;
    ShowOutcome(QStringLiteral("Canceled"), QStringLiteral("There Are Errors"));
    // Queued, so the close comes after FormActivate has finished; FRunning is false by then and
    // reject really closes the window, giving mrCancel.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  } else if (FErrorCount > 0) {
    ShowOutcome(QStringLiteral("Error"), QStringLiteral("There Are Errors"));
  } else {
    ShowOutcome(QStringLiteral("Done"), FWarningCount > 0
                                            ? QStringLiteral("Done - There Are Warnings")
                                            : QStringLiteral("Done"));
  }
}

void TForm_ParserProgress::ShowOutcome(const QString &word, const QString &caption) {
  // The line the run ended at stays: the last one read, or the line of the error. The file's
  // frame goes with its name, so that no empty bar is left beside the outcome.
  if (FErrorCount == 0)
    Label_CurrentLine->setText(Label_TotalLines->text());
  Label_ParsingFile->setText(word);
  Label_File->hide();
  Bevel_File->hide();
  QFont Bold = Label_ParsingFile->font();
  Bold.setBold(true);
  Label_ParsingFile->setFont(Bold);
  Label_Time->setText(ElapsedTimeText(GetTickCount() - FStartTick));
  setWindowTitle(caption);
}

void TForm_ParserProgress::OnParserProgress(int line, int totalLines, int, const char *file,
                                            bool &cancel) {
  Label_CurrentLine->setText(QString::number(ShownLine(line)));
  Label_TotalLines->setText(QString::number(totalLines));
  Label_TotalTokens->setText(QString::number(FParser != nullptr ? FParser->FTokenCount : 0));
  const QString Full = Text(file);
  if (Full != FShownFile || Label_File->text().isEmpty()) {
    FShownFile = Full;
    Label_File->setText(MinimizeName(Full, Label_File->font(), FileLabelWidth));
    // The hint appears only when the label shows a shortened name.
    Bevel_File->setToolTip(Label_File->text() != Full ? Full : QString());
  }
  Label_Time->setText(ElapsedTimeText(GetTickCount() - FStartTick));
  ProcessMessages();
  // Read after the messages are processed, so a click handled just now is answered in this same
  // report.
  cancel = DoCancel;
}

int TForm_ParserProgress::ShownLine(int line) { return line + 1; }

void TForm_ParserProgress::OnParserError(int line, const char *text, const char *file) {
  // An error ends the run up to a thousand tokens after the last progress report: the counts
  // shown are those at the error. (A run that failed for want of memory has already dropped its
  // counts; the last report's stay.)
  if (FParser != nullptr && FParser->FTokenCount > 0) {
    Label_TotalLines->setText(QString::number(FParser->FTokenizer.FTotalLines));
    Label_TotalTokens->setText(QString::number(FParser->FTokenCount));
  }
  if (line >= 0 && FErrorCount == 0)
    Label_CurrentLine->setText(QString::number(ShownLine(line)));
  ++FErrorCount;
  Label_Errors->setText(QString::number(FErrorCount));
  if (OnError)
    OnError(line, text, file != nullptr ? file : "");
  ProcessMessages();
}

void TForm_ParserProgress::OnParserWarning(int line, const char *text, const char *file) {
  ++FWarningCount;
  Label_Warnings->setText(QString::number(FWarningCount));
  if (OnWarning)
    OnWarning(line, text, file != nullptr ? file : "");
  ProcessMessages();
}

void TForm_ParserProgress::OnParserDebug(int line, const char *text, const char *file) {
  if (OnDebug)
    OnDebug(line, text, file != nullptr ? file : "");
  ProcessMessages();
}

// Goes straight to the sink with line -1 and not through OnParserError, because RunParser counts
// the cancel itself and it would otherwise count twice.
void TForm_ParserProgress::OnParserCanceled() {
  RVL_FORM_CHECK(DoCancel == true, "DoCancel == true");
  if (OnError)
    OnError(-1, "Parser Canceled by User", "");
  ProcessMessages();
}

// Part seconds are dropped: 3725999 ms is 3725 s, shown as 01:02:05.
QString TForm_ParserProgress::ElapsedTimeText(std::uint32_t milliseconds) {
  const std::uint32_t Total = milliseconds / 1000;
  auto TwoDigits = [](std::uint32_t n) {
    return (n < 10 ? QStringLiteral("0") : QString()) + QString::number(n);
  };
  return TwoDigits(Total / 3600) + ":" + TwoDigits((Total / 60) % 60) + ":" + TwoDigits(Total % 60);
}

QString TForm_ParserProgress::MinimizeName(const QString &name, const QFont &font, int width) {
  const QFontMetrics Metrics(font);
  if (Metrics.horizontalAdvance(name) <= width)
    return name;
  // Folders are dropped from the front, after the root, one at a time.
  const QStringList Parts = name.split(QLatin1Char('/'));
  const QString Root = Parts.first();
  // For "/home/work/scenes/a.pov" the root is empty, and the tries are "/.../work/scenes/a.pov",
  // "/.../scenes/a.pov" and "/.../a.pov". The bound keeps the last part, the file name, from being
  // dropped.
  for (int First = 1; First < Parts.size() - 1; ++First) {
    const QString Candidate =
        Root + QStringLiteral("/.../") + QStringList(Parts.mid(First + 1)).join(QLatin1Char('/'));
    if (Metrics.horizontalAdvance(Candidate) <= width)
      return Candidate;
  }
  // Gives up the root too. A name with one folder, such as "scenes/a.pov", skips the loop and
  // comes straight here.
  const QString Short = QStringLiteral(".../") + Parts.last();
  if (Parts.size() > 1 && Metrics.horizontalAdvance(Short) <= width)
    return Short;
  // The bare file name is returned whole even when it is wider than the limit.
  return Parts.last();
}
