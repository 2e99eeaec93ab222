#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"
#include "Tavrel3D_Custom_Dialogs/RVLMessageBoxPrompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace RVL {
namespace {

// Answers the next message box that opens, after noting what it showed.
struct TBoxSeen {
  std::string Title, Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons Buttons;
  QVariant HelpContext;
  bool OpenAfterHelp = false;
  int Width = 0;
};

TBoxSeen AnswerNextBox(QMessageBox::StandardButton answer, const std::function<int()> &ask,
                       int &result) {
  TBoxSeen seen;
  QTimer::singleShot(0, [&] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen.Title = box->windowTitle().toStdString();
    seen.Text = box->text().toStdString();
    seen.Icon = box->icon();
    seen.Buttons = box->standardButtons();
    seen.HelpContext = box->property("helpContext");
    seen.Width = box->width();
    if (QAbstractButton *help = box->button(QMessageBox::Help)) {
      help->click(); // does not close the box
      seen.OpenAfterHelp = box->isVisible();
    }
    box->button(answer)->click();
  });
  result = ask();
  return seen;
}

TEST(PromptsTest, MessageBoxServiceShowsCaptionButtonsIconAndHelp) {
  TRVLMessageBoxPromptService service;
  TRVLPromptService *old = SetPromptService(&service);
  int result = 0;
  TBoxSeen seen = AnswerNextBox(
      QMessageBox::Yes, [] { return PromptYesNoQuestion("Enable?", 800); }, result);
  EXPECT_EQ(result, mrYes);
  EXPECT_EQ(seen.Title, "Tavrel3D");
  EXPECT_EQ(seen.Text, "Enable?");
  EXPECT_EQ(seen.Icon, QMessageBox::Question);
  EXPECT_EQ(seen.Buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Help);
  EXPECT_EQ(seen.HelpContext.toInt(), 800);

  seen = AnswerNextBox(
      QMessageBox::Ok,
      [] { return ShowMessageBox("POV-Ray is Busy Rendering.", "POV-Ray is Busy"); }, result);
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(seen.Title, "POV-Ray is Busy");
  EXPECT_EQ(seen.Icon, QMessageBox::Information);
  EXPECT_EQ(seen.Buttons, QMessageBox::Ok);
  EXPECT_FALSE(seen.HelpContext.isValid());

  seen = AnswerNextBox(
      QMessageBox::Cancel, [] { return PromptSave("Save?", -1); }, result);
  EXPECT_EQ(result, mrCancel);
  EXPECT_EQ(seen.Buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  SetPromptService(old);
}

// A message box tells a failure apart from a notice by its icon: a refused request warns, work
// that failed shows the error icon.
TEST(PromptsTest, MessageBoxesShowTheIconOfWhatTheyTell) {
  TRVLMessageBoxPromptService service;
  TRVLPromptService *old = SetPromptService(&service);
  const struct {
    TRVLPromptIcon Icon;
    QMessageBox::Icon Shown;
  } cases[] = {{TRVLPromptIcon::Information, QMessageBox::Information},
               {TRVLPromptIcon::Warning, QMessageBox::Warning},
               {TRVLPromptIcon::Error, QMessageBox::Critical}};
  for (const auto &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Icon));
    int result = 0;
    const TBoxSeen seen = AnswerNextBox(
        QMessageBox::Ok,
        [&c] {
          return ShowMessageBox("Cannot save file a.rvl. Disk full", "File Not Saved", c.Icon);
        },
        result);
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(seen.Icon, c.Shown);
    EXPECT_EQ(seen.Buttons, QMessageBox::Ok);
  }
  SetPromptService(old);
}

// A window manager writes a box's caption in its title bar beside the bar's icon and buttons: a
// box only as wide as a short text would show a longer caption cut short ("Plu... Use").
TEST(PromptsTest, MessageBoxesAreWideEnoughForTheirCaptionBesideTheTitleBarsButtons) {
  TRVLMessageBoxPromptService service;
  TRVLPromptService *old = SetPromptService(&service);
  const struct {
    const char *Caption;
    const char *Text;
  } cases[] = {{"Plugins in Use", "No plugin in use"},
               {"Necessary External Files Summary", "None"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Caption);
    int result = 0;
    const TBoxSeen seen = AnswerNextBox(
        QMessageBox::Ok, [&c] { return ShowMessageBox(c.Text, c.Caption); }, result);
    QFont Bold = QApplication::font();
    Bold.setBold(true);
    const QFontMetrics Title(Bold);
    // An icon and three buttons, each about as wide as a line is high, and room around them.
    EXPECT_GE(seen.Width - Title.horizontalAdvance(QString::fromLatin1(c.Caption)),
              6 * Title.height());
  }
  SetPromptService(old);
}

// Each of the four prompts as its real box shows it, answered with each of its buttons.
TEST(PromptsTest, TheFourPromptsShowTheirButtonsAndReturnTheProgramsCodes) {
  TRVLMessageBoxPromptService service;
  std::vector<int> helped;
  service.OnHelp = [&helped](int context) { helped.push_back(context); };
  TRVLPromptService *old = SetPromptService(&service);
  using Ask = int (*)(const std::string &, int);
  const struct {
    const char *Name;
    Ask Prompt;
    QMessageBox::StandardButtons Buttons;
    std::vector<std::pair<QMessageBox::StandardButton, int>> Answers;
  } cases[] = {
      {"PromptSave",
       PromptSave,
       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
       {{QMessageBox::Yes, mrYes}, {QMessageBox::No, mrNo}, {QMessageBox::Cancel, mrCancel}}},
      {"PromptSaveAll",
       PromptSaveAll,
       QMessageBox::Yes | QMessageBox::No | QMessageBox::YesToAll | QMessageBox::NoToAll |
           QMessageBox::Cancel,
       {{QMessageBox::YesToAll, mrYesToAll},
        {QMessageBox::NoToAll, mrNoToAll},
        {QMessageBox::Cancel, mrCancel}}},
      {"PromptYesNoQuestion",
       PromptYesNoQuestion,
       QMessageBox::Yes | QMessageBox::No,
       {{QMessageBox::Yes, mrYes}, {QMessageBox::No, mrNo}}},
      {"PromptOk", PromptOk, QMessageBox::Ok, {{QMessageBox::Ok, mrOk}}},
  };
  for (const auto &c : cases) {
    for (const auto &answer : c.Answers) {
      for (int context : {-1, 1600}) {
        SCOPED_TRACE(testing::Message() << c.Name << " " << answer.first << " " << context);
        helped.clear();
        int result = 0;
        const TBoxSeen seen = AnswerNextBox(
            answer.first, [&] { return c.Prompt("Question?", context); }, result);
        EXPECT_EQ(result, answer.second);
        EXPECT_EQ(seen.Title, "Tavrel3D");
        EXPECT_EQ(seen.Text, "Question?");
        // The question icon, also for the plain notice.
        EXPECT_EQ(seen.Icon, QMessageBox::Question);
        EXPECT_EQ(seen.Buttons, context >= 0 ? c.Buttons | QMessageBox::Help : c.Buttons);
        EXPECT_EQ(helped, context >= 0 ? std::vector<int>{1600} : std::vector<int>{});
        EXPECT_EQ(seen.OpenAfterHelp, context >= 0);
      }
    }
  }
  SetPromptService(old);
}

TEST(PromptsTest, WithoutAServiceQuestionsAreDeclined) {
  TRVLPromptService *old = SetPromptService(nullptr);
  EXPECT_EQ(PromptYesNoQuestion("?", 1), mrNo);
  EXPECT_EQ(PromptSave("?", 1), mrCancel);
  EXPECT_EQ(PromptOk("!", 1), mrOk);
  EXPECT_EQ(ShowQuestionBox("Retry ?", "Could not Loacate File"), mrNo);
  TRVLPrompt notice;
  EXPECT_EQ(ShowModalWindow(notice, nullptr), mrOk);
  notice.WithCancel = true;
  EXPECT_EQ(ShowModalWindow(notice, nullptr), mrCancel);
  TRVLFileDialogRequest request;
  request.FileName = "kept.rvl";
  EXPECT_FALSE(ExecuteFileDialog(request));
  EXPECT_EQ(request.FileName, "kept.rvl");
  SetPromptService(old);
}

// A question box of its own caption, and a notice with OK and Cancel.
TEST(PromptsTest, QuestionBoxesAndNoticesWithCancel) {
  TRVLMessageBoxPromptService service;
  TRVLPromptService *old = SetPromptService(&service);
  int result = 0;
  TBoxSeen seen = AnswerNextBox(
      QMessageBox::Yes, [] { return ShowQuestionBox("Retry ?", "Could not Loacate File"); },
      result);
  EXPECT_EQ(result, mrYes);
  EXPECT_EQ(seen.Title, "Could not Loacate File");
  EXPECT_EQ(seen.Icon, QMessageBox::Question);
  EXPECT_EQ(seen.Buttons, QMessageBox::Yes | QMessageBox::No);
  TRVLPrompt notice;
  notice.Caption = "Skip Missing Plugins?";
  notice.WithCancel = true;
  seen = AnswerNextBox(
      QMessageBox::Cancel, [&] { return service.Show(notice); }, result);
  EXPECT_EQ(result, mrCancel);
  EXPECT_EQ(seen.Buttons, QMessageBox::Ok | QMessageBox::Cancel);
  SetPromptService(old);
}

// The program's own windows are shown as they are: accepted is OK, anything else Cancel.
TEST(PromptsTest, WindowsAreShownModallyThemselves) {
  TRVLMessageBoxPromptService service;
  TRVLPromptService *old = SetPromptService(&service);
  for (bool accept : {true, false}) {
    QDialog window;
    QTimer::singleShot(0, [&] {
      EXPECT_EQ(QApplication::activeModalWidget(), &window);
      accept ? window.accept() : window.reject();
    });
    EXPECT_EQ(ShowModalWindow(TRVLPrompt(), &window), accept ? mrOk : mrCancel);
  }
  SetPromptService(old);
}

// The file dialog gets the request's filter, name and options, and hands back the full path.
TEST(PromptsTest, FileDialogsTakeTheRequestAndGiveTheChosenPath) {
  TRVLMessageBoxPromptService service;
  TRVLPromptService *old = SetPromptService(&service);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  TRVLFileDialogRequest request;
  request.Kind = TRVLFileDialogRequest::TKind::Save;
  request.Filter = "Tavrel3D files(*.rvl)|*.rvl|POV-Ray files(*.pov,*.inc)|*.pov;*.inc";
  request.DefaultExt = "rvl";
  request.FileName = (folder.path() + "/untitled.rvl").toStdString();
  request.OverwritePrompt = true;
  request.Dialog = &dialog;
  QStringList filters;
  QTimer::singleShot(0, [&] {
    filters = dialog.nameFilters();
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.defaultSuffix(), "rvl");
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    dialog.selectFile(folder.path() + "/chosen.rvl");
    static_cast<QDialog &>(dialog).accept();
  });
  ASSERT_TRUE(ExecuteFileDialog(request));
  EXPECT_EQ(request.FileName, (folder.path() + "/chosen.rvl").toStdString());
  EXPECT_EQ(filters, (QStringList{"Tavrel3D files(*.rvl) (*.rvl)",
                                  "POV-Ray files(*.pov,*.inc) (*.pov *.inc)"}));
  QTimer::singleShot(0, [&] { dialog.reject(); });
  EXPECT_FALSE(ExecuteFileDialog(request));
  SetPromptService(old);
}

// The program keeps its open and save dialogs between uses. A name typed into a folder whose
// listing has not come yet is completed once the listing comes, also after the dialog closed: the
// completion list it then opened stood alone on the screen and took every key, so that F9 after a
// save did nothing until a click somewhere closed it.
TEST(PromptsTest, AKeptFileDialogLeavesNoCompletionListOpen) {
  TRVLMessageBoxPromptService service;
  TRVLPromptService *old = SetPromptService(&service);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString scenes = folder.path() + "/scenes";
  ASSERT_TRUE(QDir().mkpath(scenes));
  for (const char *name : {"/ball.rvl", "/box.rvl"}) {
    QFile file(scenes + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  auto *model = dialog.findChild<QFileSystemModel *>();
  ASSERT_NE(model, nullptr);
  bool listed = false;
  QObject::connect(model, &QFileSystemModel::directoryLoaded,
                   [&](const QString &path) { listed = listed || path == scenes; });
  TRVLFileDialogRequest request;
  request.Kind = TRVLFileDialogRequest::TKind::Save;
  request.Filter = "Tavrel3D files(*.rvl)|*.rvl";
  request.DefaultExt = "rvl";
  request.FileName = (folder.path() + "/untitled.rvl").toStdString();
  request.Dialog = &dialog;
  QTimer::singleShot(0, [&] {
    // What a key typed into the name field does: the text, and a completion of it.
    auto *edit = dialog.findChild<QLineEdit *>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(edit->completer(), nullptr);
    edit->setText(scenes + "/b");
    edit->completer()->setCompletionPrefix(edit->text());
    edit->completer()->complete();
    static_cast<QDialog &>(dialog).accept();
  });
  ASSERT_TRUE(ExecuteFileDialog(request));
  EXPECT_EQ(request.FileName, (scenes + "/b.rvl").toStdString());
  // The listing comes from a thread of the model's; the completion follows it in the same turn.
  EXPECT_TRUE(TestSupport::WaitUntil([&] { return listed; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  SetPromptService(old);
}

// A double of the service: records each file dialog's request and confirms it with the next
// path given, or cancels it when none is left.
class TFileDialogs : public TRVLPromptService {
public:
  int Show(const TRVLPrompt &) override { return mrOk; }
  bool ExecuteFileDialog(TRVLFileDialogRequest &request) override {
    Requests.push_back(request);
    if (Chosen.empty())
      return false;
    request.FileName = Chosen.front();
    Chosen.erase(Chosen.begin());
    return true;
  }
  std::vector<TRVLFileDialogRequest> Requests;
  std::vector<std::string> Chosen;
};

// Sets an environment variable for the scope (unset for a null value), and puts back the old one.
class TEnvironment {
public:
  TEnvironment(const char *name, const QString &value) : FName(name) {
    if (const char *old = std::getenv(name))
      FOld = std::string(old), FHad = true;
    if (value.isNull())
      unsetenv(name);
    else
      setenv(name, value.toLocal8Bit().constData(), 1);
  }
  ~TEnvironment() {
    if (FHad)
      setenv(FName, FOld.c_str(), 1);
    else
      unsetenv(FName);
  }

private:
  const char *FName;
  std::string FOld;
  bool FHad = false;
};

// A file dialog told of no folder starts in the user's documents folder, never in the process's
// working folder, and later ones where the user last chose a file.
TEST(PromptsTest, FileDialogsStartInTheDocumentsFolderThenWhereTheUserLastWas) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  const QString config = home.path() + "/.config";
  ASSERT_TRUE(QDir().mkpath(config));
  ASSERT_TRUE(QDir().mkpath(home.path() + "/Dokumente"));
  ASSERT_TRUE(QDir().mkpath(home.path() + "/Elsewhere"));
  ASSERT_TRUE(QDir().mkpath(home.path() + "/Scenes"));
  TEnvironment homeVariable("HOME", home.path());
  TEnvironment configVariable("XDG_CONFIG_HOME", config);
  TFileDialogs dialogs;
  TRVLPromptService *old = SetPromptService(&dialogs);
  // A folder chosen earlier in this process that is gone no longer counts.
  {
    QTemporaryDir gone;
    dialogs.Chosen = {(gone.path() + "/chosen.rvl").toStdString()};
    TRVLFileDialogRequest request;
    ASSERT_TRUE(ExecuteFileDialog(request));
  }
  const auto writeDirs = [&](const char *line) {
    QFile file(config + "/user-dirs.dirs");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(line);
  };
  struct TCase {
    const char *name;
    const char *dirs; // user-dirs.dirs, none when null
    QString environment;
    QString expected;
  };
  const TCase cases[] = {
      {"nothing names one: the home folder", nullptr, QString(), home.path()},
      {"user-dirs.dirs names it",
       "# written by xdg-user-dirs-update\n"
       "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
       QString(), home.path() + "/Dokumente"},
      {"user-dirs.dirs before the environment", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
       home.path() + "/Elsewhere", home.path() + "/Dokumente"},
      {"the environment names it", nullptr, home.path() + "/Elsewhere", home.path() + "/Elsewhere"},
      {"a folder that does not exist: the home folder", "XDG_DOCUMENTS_DIR=\"$HOME/Missing\"\n",
       QString(), home.path()},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(config + "/user-dirs.dirs");
    if (c.dirs != nullptr)
      writeDirs(c.dirs);
    TEnvironment documents("XDG_DOCUMENTS_DIR", c.environment);
    for (auto kind : {TRVLFileDialogRequest::TKind::Open, TRVLFileDialogRequest::TKind::Save}) {
      TRVLFileDialogRequest request;
      request.Kind = kind;
      // As Save As proposes an untitled scene: a name without a folder.
      if (kind == TRVLFileDialogRequest::TKind::Save)
        request.FileName = "untitled.rvl";
      EXPECT_FALSE(ExecuteFileDialog(request));
      EXPECT_EQ(dialogs.Requests.back().InitialDir, c.expected.toStdString());
    }
  }
  // Once the user chose a file, the next dialog starts in its folder.
  dialogs.Chosen = {(home.path() + "/Scenes/first.rvl").toStdString()};
  TRVLFileDialogRequest save;
  save.Kind = TRVLFileDialogRequest::TKind::Save;
  save.FileName = "untitled.rvl";
  ASSERT_TRUE(ExecuteFileDialog(save));
  TRVLFileDialogRequest open;
  EXPECT_FALSE(ExecuteFileDialog(open));
  EXPECT_EQ(dialogs.Requests.back().InitialDir, (home.path() + "/Scenes").toStdString());
  // A request that names its own folder, or a full path, keeps it.
  TRVLFileDialogRequest own;
  own.InitialDir = (home.path() + "/Elsewhere").toStdString();
  EXPECT_FALSE(ExecuteFileDialog(own));
  EXPECT_EQ(dialogs.Requests.back().InitialDir, own.InitialDir);
  TRVLFileDialogRequest full;
  full.FileName = (home.path() + "/Elsewhere/scene.rvl").toStdString();
  EXPECT_FALSE(ExecuteFileDialog(full));
  EXPECT_EQ(dialogs.Requests.back().InitialDir, "");
  SetPromptService(old);
}

} // namespace
} // namespace RVL

int main(int argc, char **argv) {
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
