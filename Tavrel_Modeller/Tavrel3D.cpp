// The modeler program: brings the application up behind a splash window, runs the start-up steps
// and the message loop. Every way out returns 0; failures end in a message box.

#include "Tavrel3D_Custom_Dialogs/RVLMessageBoxPrompts.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Managers/RVLSceneOwner.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel3D_Platform/RVLPlatform.h"
#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLDialogsManager.h"
#include "Tavrel_Modeller/Form_Splash.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Modeller/RVLObjectsTimeLineProbe.h"
#include "Tavrel_Modeller/RVLApplication.h"
#include "Tavrel_Modeller/RVLPlaybackProbe.h"
#include "Tavrel_Modeller/RVLPluginProbe.h"
#include "Tavrel_Parser/Form_ParserProgress.h"
#include "Tavrel_Text_Editor/Form_TextEditor.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineTree.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <atomic>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace RVL {
namespace {

// SIGTERM reaches the GUI thread through a socket pair: the handler only writes a byte.
int TermPipe[2] = {-1, -1};

// True until the message loop runs. Until then nothing of the user's is open, and the start may
// be waiting on something that never answers (a file, the X server, the renderer host) with no
// event handled: SIGTERM then ends the program at once, as it ends a program without a handler.
std::atomic<bool> Starting{true};
static_assert(std::atomic<bool>::is_always_lock_free, "read in a signal handler");

void OnTerminate(int Signal) {
  if (Starting.load()) {
    std::signal(Signal, SIG_DFL);
    std::raise(Signal);
    return;
  }
  const char Byte = 1;
  [[maybe_unused]] const ssize_t Written = ::write(TermPipe[0], &Byte, 1);
}

// Set once SIGTERM has asked the program to end.
bool TerminateRequested = false;

// SIGTERM ends the program at once, whatever it is doing, as the end of the desktop session
// does: no question waits for an answer, so unsaved changes of the scene and of the scripts are
// not saved (and never saved without being asked); the scene's are named on standard error. An
// import under way is cancelled at its next progress report, and every window waiting for the
// user (the script editor, a progress window, a question) gives up, each answering as its
// Cancel would.
void EndOnTerminate() {
  if (TerminateRequested)
    return;
  TerminateRequested = true;
  if (Form_Main != nullptr && Form_Main->File.Modified)
    std::fprintf(stderr, "Tavrel3D: ended by SIGTERM; the changes to %s were not saved\n",
                 Form_Main->File.FileName.c_str());
  for (QWidget *Window : QApplication::topLevelWidgets())
    if (auto *Progress = dynamic_cast<TForm_ParserProgress *>(Window))
      Progress->reject();
  // Leaves every event loop, the modal ones inside the main one included; the main window then
  // closes without asking (TForm_Main::EndSession).
  QCoreApplication::exit(0);
}

#ifdef TAVREL_TEST_HOOKS
// Test builds only: the prompts are answered from TAVREL_PROMPT_ANSWERS (modal results separated
// by commas, taken in order; without one, OK for notices and Cancel or No for questions) and
// logged, one "caption|text" line each, to the file TAVREL_PROMPT_LOG.
class TScriptedPrompts : public TRVLPromptService {
public:
  TScriptedPrompts(std::string Log, const std::string &Answers) : FLog(std::move(Log)) {
    std::stringstream Stream(Answers);
    std::string Answer;
    while (std::getline(Stream, Answer, ','))
      if (!Answer.empty())
        FAnswers.push_back(std::atoi(Answer.c_str()));
  }
  int Show(const TRVLPrompt &Prompt) override {
    if (!FLog.empty()) {
      std::ofstream Out(FLog, std::ios::app);
      Out << Prompt.Caption << '|' << Prompt.Text << '\n';
    }
    if (FNext < FAnswers.size())
      return FAnswers[FNext++];
    switch (Prompt.Buttons) {
    case TRVLPromptButtons::Ok:
      return mrOk;
    case TRVLPromptButtons::YesNo:
      return mrNo;
    case TRVLPromptButtons::YesNoCancel:
    case TRVLPromptButtons::YesNoAllCancel:
      return mrCancel;
    }
    return mrCancel;
  }

private:
  std::string FLog;
  std::vector<int> FAnswers;
  std::size_t FNext = 0;
};

// Test builds only: every splash text and the main window's caption once it is shown go, one a
// line, to the file TAVREL_STARTUP_LOG; TAVREL_SCREENSHOT_FILE receives a picture of the shown
// window.
void StartupLog(const std::string &Line) {
  if (const char *Path = std::getenv("TAVREL_STARTUP_LOG")) {
    std::ofstream Out(Path, std::ios::app);
    Out << Line << '\n';
  }
}

// Test builds only: a test that drives the program from outside, with the mouse and keyboard of
// the X server, asks with SIGUSR1 where things are; the answer goes to the file TAVREL_WIDGET_MAP
// (written whole, then renamed into place), one tab-separated line each, in screen coordinates:
//   window  <title> <class> <x> <y> <w> <h> <active 0|1>
//   widget  <objectName> <class> <x> <y> <w> <h> <text> <window's objectName>
//           (named visible widgets, and the views)
//   item    <window's objectName>/<view's objectName> <x> <y> <w> <h> <text>
//           (visible rows of item views, and the caption bars of the roll-up dialogs)
//   row     <window's objectName>/<view's objectName> <text>
//           (every laid-out row of an item view, also those scrolled out of sight)
//   action  <menu title> <x> <y> <w> <h> <text> <enabled 0|1>   (items of open menus)
// The map is written once as soon as the program can answer. SIGUSR2 asks for a picture of the
// whole screen, saved as PNG to the same path with ".png" appended (also written whole, then
// renamed).
int MapPipe[2] = {-1, -1};

void OnMapRequest(int Signal) {
  const char Byte = Signal == SIGUSR2 ? 2 : 1;
  [[maybe_unused]] const ssize_t Written = ::write(MapPipe[0], &Byte, 1);
}

void WriteScreenPicture(const QString &Path) {
  QScreen *Screen = QGuiApplication::primaryScreen();
  if (Screen == nullptr)
    return;
  const QString Part = Path + QStringLiteral(".part.png");
  if (Screen->grabWindow(0).save(Part, "PNG")) {
    QFile::remove(Path);
    QFile::rename(Part, Path);
  }
}

QString MapText(QString Text) {
  return Text.replace(QLatin1Char('\t'), QLatin1Char(' '))
      .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QString MapRect(const QRect &Rect) {
  return QStringLiteral("%1\t%2\t%3\t%4")
      .arg(Rect.x())
      .arg(Rect.y())
      .arg(Rect.width())
      .arg(Rect.height());
}

QString WidgetText(const QWidget *Widget) {
  if (const auto *Edit = qobject_cast<const QLineEdit *>(Widget))
    return Edit->text();
  if (const auto *Label = qobject_cast<const QLabel *>(Widget))
    return Label->text();
  if (const auto *Button = qobject_cast<const QAbstractButton *>(Widget))
    return Button->text();
  if (const auto *Combo = qobject_cast<const QComboBox *>(Widget))
    return Combo->currentText();
  return QString();
}

// The item views, and the objects time line's tree, which draws its rows itself.
template <typename TView>
void MapItems(QTextStream &Out, const QString &Path, const TView &View, const QModelIndex &Parent,
              int Depth) {
  const QAbstractItemModel *Model = View.model();
  if (Model == nullptr || Depth > 12)
    return;
  const QRect Shown = View.viewport()->rect();
  for (int Row = 0; Row < Model->rowCount(Parent); ++Row) {
    const QModelIndex Index = Model->index(Row, 0, Parent);
    const QRect Rect = View.visualRect(Index);
    if (Rect.isValid())
      Out << "row\t" << Path << '\t' << MapText(Index.data().toString()) << '\n';
    if (Rect.isValid() && Shown.intersects(Rect)) {
      const QRect Global(View.viewport()->mapToGlobal(Rect.topLeft()), Rect.size());
      Out << "item\t" << Path << '\t' << MapRect(Global) << '\t' << MapText(Index.data().toString())
          << '\n';
    }
    if (Model->hasChildren(Index))
      MapItems(Out, Path, View, Index, Depth + 1);
  }
}

void WriteWidgetMap(const QString &Path) {
  QFile File(Path + QStringLiteral(".part"));
  if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return;
  QTextStream Out(&File);
  for (QWidget *Top : QApplication::topLevelWidgets()) {
    if (!Top->isVisible())
      continue;
    const QRect Frame(Top->mapToGlobal(QPoint(0, 0)), Top->size());
    Out << "window\t" << MapText(Top->windowTitle()) << '\t' << Top->metaObject()->className()
        << '\t' << MapRect(Frame) << '\t' << (Top->isActiveWindow() ? 1 : 0) << '\n';
    if (const auto *Menu = qobject_cast<const QMenu *>(Top)) {
      for (QAction *Item : Menu->actions()) {
        if (!Item->isVisible() || Item->isSeparator())
          continue;
        const QRect Rect = Menu->actionGeometry(Item);
        Out << "action\t" << MapText(Menu->title()) << '\t'
            << MapRect(QRect(Menu->mapToGlobal(Rect.topLeft()), Rect.size())) << '\t'
            << MapText(Item->text()) << '\t' << (Item->isEnabled() ? 1 : 0) << '\n';
      }
    }
    QList<QWidget *> Children = Top->findChildren<QWidget *>();
    Children.prepend(Top);
    for (QWidget *Child : Children) {
      // A window of its own is listed as such.
      if (!Child->isVisible() || Child->window() != Top)
        continue;
      // The drawing views are unnamed: listed by their class.
      if (!Child->objectName().isEmpty() || Child->inherits("QOpenGLWidget")) {
        const QRect Rect(Child->mapToGlobal(QPoint(0, 0)), Child->size());
        Out << "widget\t" << Child->objectName() << '\t' << Child->metaObject()->className() << '\t'
            << MapRect(Rect) << '\t' << MapText(WidgetText(Child)) << '\t' << Top->objectName()
            << '\n';
      }
      if (const auto *Manager = qobject_cast<const TRVLDialogsManager *>(Child)) {
        const std::vector<QRect> &Bars = Manager->CaptionRectangles();
        const std::vector<TRVLCustomDialog *> &InUse = Manager->DialogsInUse();
        for (std::size_t I = 0; I < Bars.size() && I < InUse.size(); ++I)
          Out << "item\t" << Top->objectName() << '/' << Manager->objectName() << '\t'
              << MapRect(QRect(Manager->mapToGlobal(Bars[I].topLeft()), Bars[I].size())) << '\t'
              << MapText(InUse[I]->Caption) << '\n';
      }
      if (const auto *Tree = dynamic_cast<const TRVLObjectsTimeLineTree *>(Child))
        MapItems(Out, Top->objectName() + QLatin1Char('/') + Tree->objectName(), *Tree,
                 QModelIndex(), 0);
      if (const auto *View = qobject_cast<const QAbstractItemView *>(Child))
        MapItems(Out, Top->objectName() + QLatin1Char('/') + View->objectName(), *View,
                 View->rootIndex(), 0);
    }
  }
  Out.flush();
  File.close();
  QFile::remove(Path);
  File.rename(Path);
}
#endif

int WinMain(int argc, char **argv) {
  // Before Qt starts its threads: a scene read on the file thread is given back once deleted.
  Platform::ShareOneHeapAcrossThreads();
  // A SIGTERM blocked by whoever started the program (a mask is inherited) would never end it;
  // every thread started from here on inherits this one's mask.
  sigset_t Ending;
  sigemptyset(&Ending);
  sigaddset(&Ending, SIGTERM);
  pthread_sigmask(SIG_UNBLOCK, &Ending, nullptr);
  // 1. The application, titled "Tavrel3D"; numbers in the C locale whatever the user's.
  TRVLApplication Application(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("Tavrel3D"));
  TRVLMessageBoxPromptService Prompts;
  SetPromptService(&Prompts);
#ifdef TAVREL_TEST_HOOKS
  std::unique_ptr<TScriptedPrompts> Scripted;
  if (const char *Log = std::getenv("TAVREL_PROMPT_LOG")) {
    const char *Answers = std::getenv("TAVREL_PROMPT_ANSWERS");
    Scripted = std::make_unique<TScriptedPrompts>(Log, Answers == nullptr ? "" : Answers);
    SetPromptService(Scripted.get());
  }
#endif
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, TermPipe) == 0) {
    auto *Notifier = new QSocketNotifier(TermPipe[1], QSocketNotifier::Read, &Application);
    QObject::connect(Notifier, &QSocketNotifier::activated, &Application, [] {
      char Byte;
      [[maybe_unused]] const ssize_t Read = ::read(TermPipe[1], &Byte, 1);
      EndOnTerminate();
    });
    std::signal(SIGTERM, OnTerminate);
  }
#ifdef TAVREL_TEST_HOOKS
  if (const char *MapPath = std::getenv("TAVREL_WIDGET_MAP");
      MapPath != nullptr && ::socketpair(AF_UNIX, SOCK_STREAM, 0, MapPipe) == 0) {
    auto *Notifier = new QSocketNotifier(MapPipe[1], QSocketNotifier::Read, &Application);
    const QString Path = QString::fromLocal8Bit(MapPath);
    QObject::connect(Notifier, &QSocketNotifier::activated, &Application, [Path] {
      char Byte = 0;
      [[maybe_unused]] const ssize_t Read = ::read(MapPipe[1], &Byte, 1);
      if (Byte == 2)
        WriteScreenPicture(Path + QStringLiteral(".png"));
      else
        WriteWidgetMap(Path);
    });
    std::signal(SIGUSR1, OnMapRequest);
    std::signal(SIGUSR2, OnMapRequest);
    // The first map, with no window yet, tells the test that it may ask from now on.
    WriteWidgetMap(Path);
  }
#endif

  std::unique_ptr<TForm_Main> Main;
  std::unique_ptr<TForm_MaterialEditor> MaterialEditor;
  std::unique_ptr<TForm_ObjectsTimeLine> ObjectsTimeLine;
  try {
    try {
      // 2. The splash.
      auto Splash = std::make_unique<TForm_Splash>();
      Form_Splash = Splash.get();
#ifdef TAVREL_TEST_HOOKS
      Splash->OnStatusShown = [](const QString &Text, bool Detail) {
        StartupLog((Detail ? "  " : "") + Text.toStdString());
      };
#endif
#ifdef TAVREL_TEST_HOOKS
      // Another set of plug-ins than the program's own: TAVREL_PLUGIN_FOLDER names a folder whose
      // "plugins" folder is loaded instead.
      if (const char *Folder = std::getenv("TAVREL_PLUGIN_FOLDER"))
        Splash->PluginProgramFolder = Folder;
#endif
      Splash->show();
      Splash->repaint();
      InitSplashStatus(Splash.get());
      // 3. The main window, whose constructor reads the options and starts the render link.
      Main = std::make_unique<TForm_Main>();
      // The first argument names the file opened at the first activation.
      for (int I = 1; I < argc; ++I)
        Main->CommandLine.push_back(argv[I]);
      // 4. Another modeler owns the render link: refuse to run a second one. The splash goes
      // first: it stays on top, and the box under it would leave the start looking hung.
      if (Main->FAnotherInstance) {
        Splash.reset();
        Form_Splash = nullptr;
        ShowMessageBox("Another instance of Tavrel3D is already active",
                       "Application Already Active");
        return 0;
      }
      // 5. The two companion windows, before the factories take their dialogs.
      try {
        MaterialEditor = std::make_unique<TForm_MaterialEditor>();
        Form_MaterialEditor = MaterialEditor.get();
      } catch (...) {
        throw std::runtime_error("An error has occurred creating material editor form");
      }
      try {
        ObjectsTimeLine = std::make_unique<TForm_ObjectsTimeLine>();
        Form_ObjectsTimeLine = ObjectsTimeLine.get();
      } catch (...) {
        throw std::runtime_error("An error has occurred creating Objects time line form");
      }
      // 6. The start-up steps.
      RunStartupSteps(Splash.get());
      // 7. The splash goes.
      Splash->hide();
      Splash.reset();
      Form_Splash = nullptr;
      // 8. The message loop.
      QObject::connect(&Application, &QGuiApplication::commitDataRequest, Main.get(),
                       [&Main](QSessionManager &Manager) { Main->CommitDataRequest(Manager); });
      QObject::connect(&Application, &QCoreApplication::aboutToQuit, Main.get(),
                       [&Main] { Main->EndSession(); });
#ifdef TAVREL_TEST_HOOKS
      // Every later caption too (a file opened at the first activation names the document).
      QObject::connect(Main.get(), &QWidget::windowTitleChanged, Main.get(),
                       [](const QString &Title) { StartupLog("Caption: " + Title.toStdString()); });
      // With TAVREL_SCENE_PASS_LOG, each scene pass a view begins, with the view's caption and
      // the scene's number of top-level models.
      if (std::getenv("TAVREL_SCENE_PASS_LOG") != nullptr) {
        TRVLTavrelViewer &Viewer = *Main->TavrelViewer;
        Viewer.OnRenderScene = [Drawing = Viewer.OnRenderScene, &Main](TRVLTavrelView *Sender,
                                                                       TRVLScenePass &Pass) {
          if (Pass.Next == 0 && Pass.Inside.empty() && !Pass.Overlay && Main->Scene() != nullptr)
            StartupLog("Scene pass: " + Sender->GetLabel() + " " +
                       std::to_string(Main->Scene()->ChildCount()));
          return Drawing(Sender, Pass);
        };
      }
#endif
#ifdef TAVREL_TEST_HOOKS
      // The script editor, which the scripted prompts would not show: shown here for a moment,
      // its caption logged and, with TAVREL_EDITOR_SCREENSHOT_FILE, its picture saved with a
      // parser message gone to (its line painted yellow).
      Main->OnTextEditorShow = [](TForm_TextEditor &Editor) {
        if (PromptService() == nullptr || std::getenv("TAVREL_PROMPT_LOG") == nullptr)
          return;
        Editor.show();
        QElapsedTimer Timer;
        Timer.start();
        while (Timer.elapsed() < 500)
          QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        StartupLog("Editor caption: " + Editor.windowTitle().toStdString());
        if (const char *Path = std::getenv("TAVREL_EDITOR_SCREENSHOT_FILE")) {
          Editor.LogParserError(1, "Demonstration message", Editor.FileName().c_str());
          Editor.ListBox_MessageView->setCurrentRow(0);
          Editor.GotoMessage();
          Timer.restart();
          while (Timer.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
          Editor.grab().save(QString::fromLocal8Bit(Path));
          StartupLog("Editor pictured");
        }
        // With TAVREL_EDITOR_IMPORT the shown editor replaces the scene with its script, "Ok"
        // of the progress window pressed once the run ended, and then stays open until the
        // program ends.
        if (std::getenv("TAVREL_EDITOR_IMPORT") != nullptr) {
          QTimer Closer;
          QObject::connect(&Closer, &QTimer::timeout, &Editor, [&Editor] {
            for (TForm_ParserProgress *Progress : Editor.findChildren<TForm_ParserProgress *>())
              if (Progress->isVisible() && Progress->HasRun())
                Progress->accept();
          });
          Closer.start(50);
          StartupLog("Import started");
          Editor.ReplaceCurrentScene();
          StartupLog("Import ended");
          QEventLoop Open;
          Open.exec();
        }
        Editor.hide();
      };
#endif
      Main->show();
#ifdef TAVREL_TEST_HOOKS
      // The probes begin once the command line's file is in (the first activation pauses before
      // it reads the file): they act on the scene as a user would, and nothing a user does acts
      // while a file is read.
      std::function<void()> StartProbes;
      StartProbes = [&Main, &StartProbes] {
        if (Main->OpeningStartFile()) {
          QTimer::singleShot(50, Main.get(), StartProbes);
          return;
        }
        TRVLSceneOwner::Run(Main.get(), [&Main] {
          StartupLog("Caption: " + Main->windowTitle().toStdString());
          if (const char *Path = std::getenv("TAVREL_SCREENSHOT_FILE"))
            Main->grab().save(QString::fromLocal8Bit(Path));
          StartupLog("Shown");
          if (const char *Probe = std::getenv("TAVREL_PLAYBACK_PROBE"))
            RunPlaybackProbe(
                *Main, [](const std::string &Line) { StartupLog(Line); },
                QString::fromLocal8Bit(Probe));
          if (const char *Probe = std::getenv("TAVREL_OBJECTS_TIME_LINE_PROBE"))
            RunObjectsTimeLineProbe(
                *Main, [](const std::string &Line) { StartupLog(Line); },
                QString::fromLocal8Bit(Probe));
          if (const char *Probe = std::getenv("TAVREL_PLUGIN_PROBE"))
            RunPluginProbe(
                *Main, [](const std::string &Line) { StartupLog(Line); },
                QString::fromLocal8Bit(Probe));
        });
      };
      QTimer::singleShot(300, Main.get(), StartProbes);
#endif
      // From here on SIGTERM is an event of the loop, which ends the session without asking.
      Starting = false;
      Application.exec();
    } catch (const std::exception &) {
      throw;
    } catch (...) {
      throw std::runtime_error("");
    }
  } catch (const std::exception &Error) {
    Form_Splash = nullptr;
    ShowMessageBox(Error.what(), "Tavrel3D", TRVLPromptIcon::Error);
  }
  {
    // The windows keep their places and states as they go: one write of the settings file.
    TRVLSettingsStore::TWriteBatch Batch;
    Main.reset();
    ObjectsTimeLine.reset();
    Form_ObjectsTimeLine = nullptr;
    MaterialEditor.reset();
    Form_MaterialEditor = nullptr;
  }
  SetPromptService(nullptr);
  return 0;
}

} // namespace
} // namespace RVL

int main(int argc, char **argv) { return RVL::WinMain(argc, argv); }
