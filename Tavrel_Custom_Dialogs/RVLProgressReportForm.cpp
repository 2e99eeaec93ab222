/*
 * Runs a mesh evaluation on the GUI thread inside a modal dialog and keeps the window responsive
 * by processing events from the progress callback. Showing the window queues FormActivate, which
 * runs Evaluate; the evaluation reports through FReporter into ProgressNotification, and Stop goes
 * the other way as a cancel flag on the same reporter. FRunning, set around the run, decides what
 * the button, Escape and the close box do.
 */
#include "Tavrel_Custom_Dialogs/RVLProgressReportForm.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <exception>

namespace RVL {

// FScene keeps its null default here; Evaluate chooses between model and scene by testing FModel
// alone.
TRVLProgressReportForm::TRVLProgressReportForm(QWidget *Owner, int Frame, PModel *Model)
    : QDialog(Owner), FModel(Model), FFrame(Frame) {
  RVL_CHECK_TEXT(Model != nullptr, "Model != NULL");
  CreateControls();
}

TRVLProgressReportForm::TRVLProgressReportForm(QWidget *Owner, bool SkipUnionsAndMerges, int Frame,
                                               PScene *Scene)
    : QDialog(Owner), FScene(Scene), FFrame(Frame), FSkipUnionsAndMerges(SkipUnionsAndMerges) {
  RVL_CHECK_TEXT(Scene != nullptr, "Scene != NULL");
  CreateControls();
}

TRVLProgressReportForm::~TRVLProgressReportForm() = default;

void TRVLProgressReportForm::CreateControls() {
  setWindowTitle("Evaluating...");
  setModal(true);
  auto *Layout = new QVBoxLayout(this);
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->setMinimumWidth(260);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName("ProgressBar1");
  // A range of 0 to 0 would make QProgressBar show its busy animation before the first report,
  // hence 0 to 1.
  ProgressBar1->setRange(0, 1);
  ProgressBar1->setValue(0);
  BitBtn2 = new QPushButton("Stop", this);
  BitBtn2->setObjectName("BitBtn2");
  // Push buttons in a QDialog are auto-default, so without this a stray Enter would press Stop.
  BitBtn2->setAutoDefault(false);
  Layout->addWidget(Label1);
  Layout->addWidget(ProgressBar1);
  Layout->addWidget(BitBtn2, 0, Qt::AlignHCenter);
  // The role is chosen at the click, so a click between the end of the run and the queued close
  // already counts as OK.
  connect(BitBtn2, &QPushButton::clicked, this, [this] {
    if (FRunning)
      BitBtn2Click(BitBtn2);
    else
      done(mrOk);
  });
}

void TRVLProgressReportForm::showEvent(QShowEvent *Event) {
  QDialog::showEvent(Event);
  // Queued, so that the evaluation starts once the modal loop runs and the window is painted;
  // activation alone is not reliable across platforms.
  if (FStart)
    QMetaObject::invokeMethod(
        this, [this] { FormActivate(this); }, Qt::QueuedConnection);
}

void TRVLProgressReportForm::FormActivate(QObject *) {
  if (!FStart)
    return;
  // Cleared first: the progress lets events through, and a second activation must not start
  // the evaluation again inside the running one.
  FStart = false;
  FRunning = true;
  FReporter.OnProgress = [this](PProgressReporter &Reporter) { ProgressNotification(Reporter); };
  try {
    Evaluate();
  } catch (const std::exception &Error) {
    // Cleared before the message, so that events handled while it is up already see a finished
    // run.
    FRunning = false;
    ShowMessageBox(Error.what(), "Tavrel3D", TRVLPromptIcon::Error);
  } catch (...) {
    FRunning = false;
    ShowMessageBox("The evaluation failed.", "Tavrel3D", TRVLPromptIcon::Error);
  }
  FRunning = false;
  // Reporter() hands the reporter out, so a later report through it must not drive the finished
  // window.
  FReporter.OnProgress = nullptr;
  BitBtn2->setText("OK");
  setResult(mrOk);
  QMetaObject::invokeMethod(
      this, [this] { done(mrOk); }, Qt::QueuedConnection);
}

void TRVLProgressReportForm::Evaluate() {
  if (FModel != nullptr) {
    FModel->Evaluate(FReporter, FFrame);
    return;
  }
  // Every item is visited even after Stop: honouring the cancel flag is the evaluation's own
  // business.
  const auto EvaluateAll = [this](const auto &Collection) {
    for (int i = 0; i < Collection.Count(); ++i)
      Collection[i]->Interface().Evaluate(FReporter, FFrame, FSkipUnionsAndMerges);
  };
  EvaluateAll(FScene->Solids());
  EvaluateAll(FScene->CSGs());
  EvaluateAll(FScene->Lights());
  EvaluateAll(FScene->Splines());
  EvaluateAll(FScene->Patches());
  EvaluateAll(FScene->Cameras());
  EvaluateAll(FScene->Rainbows());
  EvaluateAll(FScene->SkySpheres());
}

void TRVLProgressReportForm::ProgressNotification(PProgressReporter &Reporter) {
  Label1->setText(QString::fromStdString(Reporter.Description()));
  // The maximum goes first because QProgressBar ignores a value outside its range: with 0 to 1
  // still set, step 3 of 8 would be dropped. A count of 0 turns the bar into the busy animation.
  ProgressBar1->setMaximum(Reporter.Count());
  ProgressBar1->setValue(Reporter.Done());
  if (FProcessingEvents)
    return;
  // A nested report still updates the label and the bar; just the event pass is skipped.
  FProcessingEvents = true;
  QCoreApplication::processEvents();
  FProcessingEvents = false;
}

void TRVLProgressReportForm::BitBtn2Click(QObject *) { FReporter.SetCancel(true); }

void TRVLProgressReportForm::reject() {
  // Escape during a run would leave the evaluation running behind a hidden window.
  if (FRunning)
    return;
  QDialog::reject();
}

void TRVLProgressReportForm::closeEvent(QCloseEvent *Event) {
  if (FRunning) {
    Event->ignore();
    return;
  }
  QDialog::closeEvent(Event);
}

} // namespace RVL
