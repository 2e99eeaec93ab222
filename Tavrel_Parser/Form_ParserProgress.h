#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>

class QFrame;
class QLabel;
class QPushButton;
class RVLTextEditorManager;

namespace RVL {
class PPovParser;
class PScene;
} // namespace RVL

// The modal window in which one import runs. The script editor sets the parser, the scene, the
// file name, its open files and its three message sinks, shows the window modally, and afterwards
// asks HasErrors. When the window is first activated it runs the whole import on the GUI thread,
// showing progress, counting errors and warnings, forwarding every message to the editor's sinks
// and letting the user cancel; then it shows how the run ended. Closing the window during the run
// acts as Cancel. A cancelled run closes the window by itself; otherwise "Ok" closes it.
class TForm_ParserProgress : public QDialog {
  Q_OBJECT

public:
  enum Modal_Result { mrNone = 0, mrOk = 1, mrCancel = 2 };
  using TMessageSink = std::function<void(int line, const char *text, const char *file)>;

  explicit TForm_ParserProgress(QWidget *owner = nullptr);
  ~TForm_ParserProgress() override;

  // ShowModal: exec() with the result mapped to Modal_Result.
  Modal_Result ShowModal();
  // Runs the import when the parser and the scene are set, once for the window's life.
  void FormActivate(QObject *sender);
  // Sets DoCancel, and asks a running parser to report at its next check, where the cancel is
  // answered.
  void BitBtn1Click(QObject *sender);
  bool HasErrors() const { return FErrorCount > 0; }
  // Whether the import ran to its end; false when the window closed before it ran (the program
  // was ending), which counts as a failed run.
  bool HasRun() const { return FActivated && !FRunning; }
  void RunParser();

  // The importer counts lines from 0; "Current Line" shows them as povray and the messages of
  // the script editor do, from 1 (ShownLine).
  void OnParserProgress(int line, int totalLines, int reserved, const char *file, bool &cancel);
  void OnParserError(int line, const char *text, const char *file);
  void OnParserWarning(int line, const char *text, const char *file);
  void OnParserDebug(int line, const char *text, const char *file);
  void OnParserCanceled();

  // The line of the importer's report (counted from 0) as a user reads it, counted from 1.
  static int ShownLine(int line);
  // hh:mm:ss of whole seconds; the hours are not wrapped (360000000 ms is 100:00:00).
  static QString ElapsedTimeText(std::uint32_t milliseconds);
  // The name shortened to fit Width pixels in Font by replacing its leading folders with "...",
  // always keeping the file name.
  static QString MinimizeName(const QString &name, const QFont &font, int width);
  static constexpr int FileLabelWidth = 210;

  RVL::PPovParser *FParser;
  RVL::PScene *FScene;
  std::string FileName;
  RVLTextEditorManager *EditorFiles;
  TMessageSink OnError;
  TMessageSink OnWarning;
  TMessageSink OnDebug;
  int FErrorCount;
  int FWarningCount;
  std::uint32_t FStartTick;
  bool DoCancel;
  // The file whose name the file label shows: the name is shortened again only for another file.
  QString FShownFile;

  QLabel *Label_ParsingFile;
  QLabel *Label_File;
  QFrame *Bevel_File;
  QLabel *Label7;
  QLabel *Label_CurrentLine;
  QLabel *Label2;
  QLabel *Label_TotalLines;
  QLabel *Label9;
  QLabel *Label_TotalTokens;
  QLabel *Label3;
  QLabel *Label_Errors;
  QLabel *Label4;
  QLabel *Label_Warnings;
  QLabel *Label6;
  QLabel *Label_Hints;
  QLabel *Label8;
  QLabel *Label_Time;
  QPushButton *BitBtn1;

public slots:
  void reject() override;

protected:
  void showEvent(QShowEvent *event) override;
  bool event(QEvent *event) override;

private:
  void Cancel();
  static std::uint32_t GetTickCount();
  void ShowOutcome(const QString &word, const QString &caption);
  void ProcessMessages();
  bool FActivated;
  bool FRunning;
};
