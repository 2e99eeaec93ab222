#pragma once

#include "Tavrel_Custom_Dialogs/RVLRenderRequestInfo.h"
#include "Tavrel3D_POVRay_Communicator/RVLTavrelPovCommunicator.h"

#include <QDialog>
#include <QImage>

#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace RVL {

class POptical;
class TForm_MaterialEditor;
class TRVLCustomManager;

// "Rendering Thumbnails with POV-Ray™": renders one optical, or every previewable child of a
// collection that has no thumbnail yet, one after another through the material editor's preview
// files and the render manager; stores each picture compressed in the optical's thumbnail, shows
// the progress, lets the user stop, and tells the asking dialog every step through its request.
//
// Run modally; it ends with OK when everything was rendered, with cancel when stopped (by the
// user or by the request's notifications) and with abort when there was nothing to render or a
// render could not be made.
class TForm_RenderThumbnails : public QDialog {
  Q_OBJECT

public:
  enum { mrAbort = 3 };

  // Fails its checks without a manager, an optical, a bitmap, or for an optical that cannot be
  // previewed and is no collection whose first child can.
  TForm_RenderThumbnails(TForm_MaterialEditor *Owner, TRVLCustomManager *AManager,
                         const PRenderRequestInfo &AInfo);
  ~TForm_RenderThumbnails() override;

  void FormActivate();
  // Writes the render files of the optical and asks for its render.
  void RenderOptical(POptical *AOptical);
  void RenderDoneNotification(TRVLTavrelPovCommunicator *Sender);
  void RenderFailureNotification(TRVLTavrelPovCommunicator *Sender, int Status);
  void RenderProgressNotification(TRVLTavrelPovCommunicator *Sender);

  // A stop by the user or the request asks the render manager to cancel what renders.
  void done(int Result) override;

  int TotalCount() const { return FTotalCount; }
  int RenderedCount() const { return FRenderedCount; }
  int NextIndex() const { return FNextIndex; }
  POptical *RenderingTarget() const { return FRenderingTarget; }

  QLabel *Label2;
  QProgressBar *ProgressBar1;
  QLabel *Label1;
  QPushButton *BitBtn2;

protected:
  void showEvent(QShowEvent *Event) override;

private:
  // The first child from Index on that can be previewed and has an empty thumbnail, or -1.
  int NextNotRendered(int Index) const;
  void PostClose(int Result);
  // The exception window, as the main window shows a kernel exception.
  void ShowThumbnailException(const std::string &Caption, const std::string &File, int Line,
                              const std::string &Message);
  void StartPendingOptical();
  // Copies the render's pixels into the asking dialog's bitmap, read under the link's lock
  // (Sender's; none: as they are).
  void ShowRenderedPixels(TRVLTavrelPovCommunicator *Sender);

  TForm_MaterialEditor *FEditor;
  TRVLCustomManager *FManager;
  PRenderRequestInfo FInfo;
  TRenderRequestInfo FRequest;
  // What the render writes into: the link's thread copies each message's pixels here while the
  // render runs, so the asking dialog's bitmap, which it paints whenever it repaints, is never
  // the link's target; its pixels reach that bitmap on the GUI thread alone.
  QImage FPicture;
  POptical *FRenderingTarget = nullptr;
  POptical *FPendingOptical = nullptr;
  int FNextIndex = -1;
  int FRenderedCount = 0;
  int FTotalCount = 0;
  bool FStartOnActivate = true;
  bool FEnding = false;
};

} // namespace RVL
