#include "Tavrel_Shared_Units/Form_ExportProgress.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

namespace RVL {

TForm_ExportProgress::TForm_ExportProgress(QWidget *Owner, const std::string &Folder,
                                           const std::string &ScriptName, int Width, int Height,
                                           int InitialFrame, int FinalFrame)
    : QDialog(Owner), FFolder(Folder), FScriptName(ScriptName), FWidth(Width), FHeight(Height),
      FInitialFrame(InitialFrame), FFinalFrame(FinalFrame) {
  setObjectName(QStringLiteral("Form_ExportProgress"));
  setWindowTitle(QStringLiteral("Exporting"));
  setModal(true);
  auto *Layout = new QVBoxLayout(this);
  Label_Progress = new QLabel(this);
  Label_Progress->setObjectName(QStringLiteral("Label_Progress"));
  Layout->addWidget(Label_Progress);
  Button_Stop = new QPushButton(QStringLiteral("Stop"), this);
  Button_Stop->setObjectName(QStringLiteral("Button_Stop"));
  Layout->addWidget(Button_Stop);
  connect(Button_Stop, &QPushButton::clicked, this, [this] { FStopped = true; });
}

std::string TForm_ExportProgress::FrameScriptName(const std::string &ScriptName, int Frame) {
  const std::size_t Dot = ScriptName.rfind('.');
  const std::string Base = Dot == std::string::npos ? ScriptName : ScriptName.substr(0, Dot);
  char Number[16];
  std::snprintf(Number, sizeof Number, "%04d", Frame);
  return Base + Number + ".pov";
}

bool TForm_ExportProgress::Run() {
  FSucceeded = false;
  FStopped = false;
  FRunning = true;
  show();
  const int Count = FFinalFrame - FInitialFrame + 1;
  bool Complete = true;
  for (int Frame = FInitialFrame; Frame <= FFinalFrame; ++Frame) {
    Label_Progress->setText(
        QStringLiteral("Exporting Frame %1 of %2").arg(Frame - FInitialFrame + 1).arg(Count));
    QCoreApplication::processEvents();
    if (FStopped) {
      Complete = false;
      break;
    }
    const std::string Name = FrameScriptName(FScriptName, Frame);
    if (!OnWriteFrame || !OnWriteFrame(FFolder + Name, Frame)) {
      FFailedFile = FFolder + Name;
      Complete = false;
      break;
    }
  }
  FRunning = false;
  FSucceeded = Complete;
  hide();
  return FSucceeded;
}

void TForm_ExportProgress::closeEvent(QCloseEvent *Event) {
  // Closing the window while it writes stops it like the Stop button.
  if (FRunning)
    FStopped = true;
  Event->accept();
}

} // namespace RVL
