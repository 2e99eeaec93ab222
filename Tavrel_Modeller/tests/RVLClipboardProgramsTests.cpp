// Two running programs on one display (scripts/run-under-xvfb.sh), each with its main window:
// an object tree copied in one (this test binary run again as the copier) is pasted in the other
// with the paste names, and survives a save and a reopen there. The copier keeps serving the
// clipboard until it is told to end, since the display has no clipboard manager.

#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel3D_Controls/testsupport/RVLWaitUntil.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLReference.h"
#include "Tavrel_Modeller/Main.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace RVL {
namespace {
namespace TAVREL_FILE_NAMESPACE {

constexpr std::uint32_t SphereId = 0x30000000;
constexpr std::uint32_t CsgId = 0x30210000;
constexpr std::uint32_t ReferenceId = 0x30460000;

PModel *Make(std::uint32_t ClassId, PObject *Parent, const std::string &Name) {
  Form_Main->CreateObject(ClassId, Parent);
  PModel *Made = Parent->Interface().Children(Parent->Interface().ChildCount() - 1);
  Made->Interface().SetCaption(Name);
  return Made;
}

// Each object's caption with its children in brackets, and where references point.
std::string Outline(PObject *Object) {
  std::string Text = Object->Interface().Caption();
  if (auto *Reference = dynamic_cast<PReference *>(Object))
    Text += "->" + (Reference->Target() != nullptr ? Reference->Target()->Interface().Caption()
                                                   : std::string("none"));
  if (Object->Interface().ChildCount() == 0)
    return Text;
  Text += "(";
  for (int I = 0; I < Object->Interface().ChildCount(); ++I)
    Text += (I ? " " : "") + Outline(Object->Interface().Children(I));
  return Text + ")";
}

// The copier: run by the test below as a process of its own. It copies a group specially and
// serves the clipboard until the file named by its environment exists.
TEST(ClipboardExchangeCopier, CopiesAGroupAndServesTheClipboard) {
  const char *Stop = std::getenv("TAVREL_CLIPBOARD_COPIER_STOP");
  if (Stop == nullptr)
    GTEST_SKIP() << "run by ClipboardExchange.ObjectTreeCopiedInOneProgramIsPastedInAnother";
  TestSupport::Shell();
  PScene *Scene = Form_Main->Scene();
  PModel *Holder = Make(CsgId, Scene, "Holder7");
  PModel *Ball = Make(SphereId, Holder, "Ball3");
  auto *Pointer = static_cast<PReference *>(Make(ReferenceId, Holder, "Pointer5"));
  Pointer->SetTarget(dynamic_cast<PCustomShape *>(Ball));
  Form_Main->SelectItemNode(Holder);
  Form_Main->Action_CopySpecialExecute(nullptr);
  std::printf("copied\n");
  std::fflush(stdout);
  TestSupport::WaitUntil([Stop] { return QFileInfo::exists(QString::fromLocal8Bit(Stop)); },
                         120000);
  EXPECT_TRUE(QFileInfo::exists(QString::fromLocal8Bit(Stop)));
}

TEST(ClipboardExchange, ObjectTreeCopiedInOneProgramIsPastedInAnother) {
  if (std::getenv("DISPLAY") == nullptr)
    GTEST_SKIP() << "needs an X server";
  TestSupport::Shell();
  PScene *Scene = Form_Main->Scene();
  Form_Main->UndoRedoManager.Clear();
  Form_Main->Clipboard.Clear();
  // A name the pasted tree uses is taken here already.
  Make(SphereId, Scene, "Ball3");
  QTemporaryDir Folder;
  ASSERT_TRUE(Folder.isValid());
  const QString StopFile = Folder.filePath(QStringLiteral("stop"));
  QProcess Copier;
  QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
  Environment.insert(QStringLiteral("TAVREL_CLIPBOARD_COPIER_STOP"), StopFile);
  Copier.setProcessEnvironment(Environment);
  Copier.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  Copier.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=ClipboardExchangeCopier.*"),
                QStringLiteral("--gtest_brief=1")});
  ASSERT_TRUE(Copier.waitForStarted(30000));
  bool Copied = false;
  TestSupport::WaitUntil(
      [&] {
        while (Copier.canReadLine())
          Copied = Copied || QString::fromUtf8(Copier.readLine()).trimmed() == "copied";
        return Copied || Copier.state() == QProcess::NotRunning;
      },
      120000);
  ASSERT_TRUE(Copied);
  // The content reaches this program's clipboard through the system clipboard.
  TestSupport::WaitUntil(
      [] {
        if (Form_Main->Clipboard.Object == nullptr)
          Form_Main->SystemClipboardChanged();
        return Form_Main->Clipboard.Object != nullptr;
      },
      60000);
  ASSERT_NE(nullptr, Form_Main->Clipboard.Object);
  EXPECT_TRUE(Form_Main->Clipboard.Special);
  Form_Main->SelectItemNode(Scene);
  ASSERT_TRUE(Form_Main->Action("Action_Paste")->isEnabled());
  Form_Main->Action_PasteExecute(nullptr);
  PObject *Pasted = Scene->Interface().Children(0);
  ASSERT_EQ(2, Pasted->Interface().ChildCount());
  EXPECT_EQ("Holder7", Pasted->Interface().Caption());
  const std::string Ball = Pasted->Interface().Children(0)->Interface().Caption();
  EXPECT_NE("Ball3", Ball);
  EXPECT_EQ("Ball", TrimTrailingDigits(Ball));
  const std::string Before = Outline(Scene);
  EXPECT_EQ("Scene(Holder7(" + Ball + " Pointer5->" + Ball + ") Ball3)", Before);
  // Saved and read again, the tree is the same.
  const std::string Path = Folder.filePath(QStringLiteral("pasted.rvl")).toStdString();
  ASSERT_TRUE(Form_Main->SaveScene(Path));
  ASSERT_TRUE(Form_Main->LoadScene(Path, false));
  EXPECT_EQ(Before, Outline(Form_Main->Scene()));
  // The copier ends once told.
  QFile Stop(StopFile);
  ASSERT_TRUE(Stop.open(QIODevice::WriteOnly));
  Stop.close();
  EXPECT_TRUE(Copier.waitForFinished(60000));
  EXPECT_EQ(0, Copier.exitCode());
}

} // namespace TAVREL_FILE_NAMESPACE
} // namespace
} // namespace RVL
