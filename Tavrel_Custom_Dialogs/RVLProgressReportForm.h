#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLProgressReporter.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace RVL {

class PModel;
class PScene;

// The small modal window that evaluates preview meshes (of one model, or of every model of a
// scene) while it shows the progress and offers Stop. The caller creates it, runs exec(), ignores
// the result and deletes it.
//
// The evaluation starts once the modal loop runs and runs once: a further activation during the
// run (the progress processes events) never starts it again. While it runs, Escape and the close
// box leave the window open; when it returns, the button becomes OK and a queued close ends the
// modal loop with OK, whether the evaluation completed, was stopped or failed. A failure is shown
// through the prompt service; nothing escapes into the event loop.
class TAVREL3D_CONTROLS_API TRVLProgressReportForm : public QDialog {
  Q_OBJECT

public:
  // One model (fails "Model != NULL" for none).
  TRVLProgressReportForm(QWidget *Owner, int Frame, PModel *Model);
  // Every model of the scene (fails "Scene != NULL" for none); unions and merges are left
  // unevaluated when SkipUnionsAndMerges is set.
  TRVLProgressReportForm(QWidget *Owner, bool SkipUnionsAndMerges, int Frame, PScene *Scene);
  ~TRVLProgressReportForm() override;

  // Runs the evaluation on the first call and queues the window's close; later calls do nothing.
  void FormActivate(QObject *Sender);
  // Shows the reporter's description and steps, then lets pending events (Stop) through; a
  // notification that arrives while events are being let through does not nest another pass.
  void ProgressNotification(PProgressReporter &Reporter);
  // Asks the evaluation to stop.
  void BitBtn2Click(QObject *Sender);

  PProgressReporter &Reporter() { return FReporter; }
  bool Running() const { return FRunning; }

  QLabel *Label1;
  QProgressBar *ProgressBar1;
  QPushButton *BitBtn2;

public slots:
  void reject() override;

protected:
  void showEvent(QShowEvent *Event) override;
  void closeEvent(QCloseEvent *Event) override;

private:
  void CreateControls();
  void Evaluate();

  PProgressReporter FReporter;
  bool FStart = true;
  bool FRunning = false;
  bool FProcessingEvents = false;
  PModel *FModel = nullptr;
  PScene *FScene = nullptr;
  int FFrame;
  bool FSkipUnionsAndMerges = false;
};

} // namespace RVL
