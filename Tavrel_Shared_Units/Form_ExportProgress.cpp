/*
 * Runs a multi-frame script export inside its own modal dialog. Showing the window queues
 * FormActivate, which walks the frame range, has the callbacks make and write the text of a frame,
 * and then closes the dialog. Stop, Esc and the close box share one flag with that loop, which
 * tests it between frames. The dialog result is Accepted however the export ended, so the outcome
 * has to be read from FCompleted, FFailedFile, FFailureTold and FError.
 */
#include "Tavrel_Shared_Units/Form_ExportProgress.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace RVL {

// Out-of-range arguments are raised, not refused: frames -3 to -5 become the single frame 0.
// FLastFrame is computed from FFirstFrame, so FFirstFrame must stay declared before it in the
// class.
TForm_ExportProgress::TForm_ExportProgress(QWidget *Owner, int FirstFrame, int LastFrame, int Width,
                                           int Height, const std::string &ScriptFileName,
                                           const std::string &Folder)
    : QDialog(Owner), FFirstFrame(std::max(FirstFrame, 0)),
      FLastFrame(std::max(LastFrame, FFirstFrame)), FWidth(std::max(Width, 8)),
      FHeight(std::max(Height, 8)), FScriptFileName(ScriptFileName), FFolder(Folder) {
  setObjectName(QStringLiteral("Form_ExportProgress"));
  setWindowTitle(QStringLiteral("Generating Script"));
  setModal(true);
  // A single border and only the system menu.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  auto *Layout = new QVBoxLayout(this);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setMinimum(0);
  // The maximum is the number of frames: 10 to 14 gives 5, and the loop sets 1 to 5. The bar is
  // therefore full while the last frame is still being written.
  ProgressBar1->setMaximum(FLastFrame - FFirstFrame + 1);
  ProgressBar1->setValue(0);
  Layout->addWidget(ProgressBar1);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setFixedWidth(200);
  Layout->addWidget(Label1, 0, Qt::AlignHCenter);
  BitBtn2 = new QPushButton(QStringLiteral("Stop"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  Layout->addWidget(BitBtn2, 0, Qt::AlignHCenter);
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// A dot counts as the start of an extension only after the last slash or backslash, so "a.b/ball"
// at frame 7 gives "a.b/ball0007.pov". Frame 12345 keeps its five digits.
std::string TForm_ExportProgress::FrameScriptName(const std::string &ScriptFileName, int Frame) {
  const std::size_t Dot = ScriptFileName.rfind('.');
  const std::size_t Slash = ScriptFileName.find_last_of("/\\");
  const bool HasExtension = Dot != std::string::npos && (Slash == std::string::npos || Dot > Slash);
  const std::string Base = HasExtension ? ScriptFileName.substr(0, Dot) : ScriptFileName;
  std::string Number = std::to_string(Frame);
  // The test also guards the subtraction, which is unsigned and would wrap for a longer number.
  if (Number.size() < 4)
    Number.insert(0, 4 - Number.size(), '0');
  return Base + Number + ".pov";
}

void TForm_ExportProgress::showEvent(QShowEvent *Event) {
  QDialog::showEvent(Event);
  // The export starts once the window is up, from the event loop of its modal showing.
  if (FFirstActivation)
    QMetaObject::invokeMethod(
        this, [this] { FormActivate(); }, Qt::QueuedConnection);
}

void TForm_ExportProgress::FormActivate() {
  if (!FFirstActivation)
    return;
  // Cleared here and not in showEvent: two showings before the event loop runs queue two calls,
  // and the second returns above.
  FFirstActivation = false;
  FRunning = true;
  const int Count = FLastFrame - FFirstFrame + 1;
  bool Failed = false;
  for (int Frame = FFirstFrame; Frame <= FLastFrame && !FStopRequested && !Failed; ++Frame) {
    const int Position = Frame - FFirstFrame + 1;
    ProgressBar1->setValue(Position);
    Label1->setText(
        QStringLiteral("Exporting Frame %1 (%2 of %3)").arg(Frame).arg(Position).arg(Count));
    // Repaints the label and delivers clicks. A stop that arrives here still lets this frame be
    // written, as the flag is tested at the head of the loop.
    QCoreApplication::processEvents();
    const std::string Name = FrameScriptName(FScriptFileName, Frame);
    const std::string Path = FFolder + Name;
    try {
      // A script that could not be written ends the export: a range with a frame missing
      // must not be rendered.
      if (OnWriteScriptFile && OnRunFrame) {
        // Starts false, so work that was never run counts as a failure. The work refers to locals
        // by reference and must have ended when OnRunFrame returns.
        bool Written = false;
        OnRunFrame([&] {
          PPovStream S;
          S.Frame = Frame;
          if (OnWritePovScript)
            OnWritePovScript(S, FWidth, FHeight);
          Written = OnWriteScriptFile(Name, S.Text());
        });
        if (!Written) {
          FFailedFile = Path;
          FFailureTold = true;
          Failed = true;
        }
      } else if (OnWriteScriptFile) {
        PPovStream S;
        S.Frame = Frame;
        if (OnWritePovScript)
          OnWritePovScript(S, FWidth, FHeight);
        QCoreApplication::processEvents();
        if (!OnWriteScriptFile(Name, S.Text())) {
          FFailedFile = Path;
          FFailureTold = true;
          Failed = true;
        }
      } else {
        PPovStream S(Path);
        S.Frame = Frame;
        if (OnWritePovScript)
          OnWritePovScript(S, FWidth, FHeight);
        QCoreApplication::processEvents();
        // The stream is closed before its state is asked. FFailureTold stays false on this path,
        // which leaves the report to the caller.
        S.Close();
        if (!S.Good()) {
          FFailedFile = Path;
          Failed = true;
        }
      }
    } catch (...) {
      // FormActivate is called from the event loop, which exceptions must not pass through, so the
      // exception is kept for the caller.
      FError = std::current_exception();
      FFailedFile = Path;
      Failed = true;
    }
  }
  FRunning = false;
  // A stop requested during the last frame also leaves this false.
  FCompleted = !FStopRequested && !Failed;
  done(QDialog::Accepted);
}

void TForm_ExportProgress::BitBtn2Click() { FStopRequested = true; }

void TForm_ExportProgress::reject() {
  // Esc and the close box while the export runs ask it to stop; it closes itself afterwards.
  if (FRunning) {
    FStopRequested = true;
    return;
  }
  QDialog::reject();
}

void TForm_ExportProgress::closeEvent(QCloseEvent *Event) {
  // The loop is still running in a member of this dialog, so the window has to stay until it
  // returns.
  if (FRunning) {
    FStopRequested = true;
    Event->ignore();
    return;
  }
  QDialog::closeEvent(Event);
}

} // namespace RVL
