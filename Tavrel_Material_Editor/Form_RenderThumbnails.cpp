#include "Form_RenderThumbnails.h"

#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel3D_Compression/RVLThumbnailQImage.h"
#include "Tavrel3D_Custom_Dialogs/RVLCustomManager.h"
#include "Tavrel3D_Managers/RVLSceneOwner.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOptical.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLThumbnail.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Shared_Units/Form_Exception.h"

#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>

#include <cstddef>
#include <cstring>

namespace RVL {

namespace {

bool ThumbnailWanted(POptical *Optical) {
  if (Optical == nullptr || !Optical->Interface().CanPreview())
    return false;
  PThumbnail *Thumbnail = Optical->Interface().Thumbnail();
  return Thumbnail != nullptr && Thumbnail->Buffer() == nullptr;
}

// From's pixels into Into, which the constructor made as a copy of it or of what it copies: the
// asking dialog's bitmap keeps its size and format (it is never reallocated).
void CopyPicture(const QImage &From, QImage &Into) {
  RVL_CHECK_TEXT(From.size() == Into.size() && From.format() == Into.format() &&
                     From.bytesPerLine() == Into.bytesPerLine(),
                 "Info.Bitmap keeps its size and format");
  std::memcpy(Into.bits(), From.constBits(), static_cast<std::size_t>(Into.sizeInBytes()));
}

} // namespace

TForm_RenderThumbnails::TForm_RenderThumbnails(TForm_MaterialEditor *Owner,
                                               TRVLCustomManager *AManager,
                                               const PRenderRequestInfo &AInfo)
    : QDialog(Owner), FEditor(Owner), FManager(AManager), FInfo(AInfo) {
  RVL_CHECK_TEXT(FManager != nullptr, "Manager != NULL");
  RVL_CHECK_TEXT(FInfo.Optical != nullptr, "Info.Optical != NULL");
  POptical::PInterface &Target = FInfo.Optical->Interface();
  RVL_CHECK_TEXT(Target.CanPreview() ||
                     (Target.ChildCount() && Target.Children(0)->Interface().CanPreview()),
                 "Info.Optical->Interface().CanPreview() || "
                 "(Info.Optical->Interface().ChildCount() && "
                 "Info.Optical->Interface().Children(0)->Interface().CanPreview() )");
  RVL_CHECK_TEXT(FInfo.Bitmap != nullptr, "Info.Bitmap != NULL");

  setObjectName(QStringLiteral("Form_RenderThumbnails"));
  setWindowTitle(QString::fromUtf8("Rendering Thumbnails with POV-Ray\u2122"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(282, 85);
  Label2 = new QLabel(QStringLiteral("Please wait"), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setAlignment(Qt::AlignCenter);
  Label2->setGeometry(8, 8, 266, 17);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setGeometry(8, 8, 266, 17);
  Label1 = new QLabel(this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setGeometry(8, 30, 266, 17);
  BitBtn2 = new QPushButton(QStringLiteral("Stop"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  BitBtn2->setGeometry(103, 54, 75, 25);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

  // A copy of its own, shared with no other image: the link's thread never detaches it.
  FPicture = FInfo.Bitmap->copy();
  FRequest.Bitmap = &FPicture;
  FRequest.Width = FPicture.width();
  FRequest.Height = FPicture.height();
  // Each end puts a picture into an optical of the scene: it waits while a file operation has
  // the scene.
  FRequest.OnFinished = [this](TRVLTavrelPovCommunicator *Sender) {
    TRVLSceneOwner::Run(this, [this, Sender] { RenderDoneNotification(Sender); });
  };
  FRequest.OnFailed = [this](TRVLTavrelPovCommunicator *Sender, int Status) {
    TRVLSceneOwner::Run(this,
                        [this, Sender, Status] { RenderFailureNotification(Sender, Status); });
  };
  FRequest.OnPixels = [this](TRVLTavrelPovCommunicator *Sender) {
    RenderProgressNotification(Sender);
  };

  if (FInfo.RenderAll) {
    for (int I = 0; I < Target.ChildCount(); ++I)
      if (ThumbnailWanted(Target.Children(I))) {
        if (FTotalCount == 0)
          FNextIndex = I;
        ++FTotalCount;
      }
    ProgressBar1->setVisible(FTotalCount >= 2);
    if (FTotalCount >= 2) {
      ProgressBar1->setMaximum(FTotalCount);
      ProgressBar1->setValue(0);
    }
  } else {
    FTotalCount = 1;
    ProgressBar1->hide();
  }
}

TForm_RenderThumbnails::~TForm_RenderThumbnails() = default;

void TForm_RenderThumbnails::showEvent(QShowEvent *Event) {
  QDialog::showEvent(Event);
  // The start comes once the window runs its modal loop; a later showing starts nothing again,
  // since the render link would refuse the optical it is rendering.
  if (FStartOnActivate) {
    FStartOnActivate = false;
    QMetaObject::invokeMethod(
        this, [this] { FormActivate(); }, Qt::QueuedConnection);
  }
}

int TForm_RenderThumbnails::NextNotRendered(int Index) const {
  POptical::PInterface &Target = FInfo.Optical->Interface();
  for (int I = Index; I < Target.ChildCount(); ++I)
    if (ThumbnailWanted(Target.Children(I)))
      return I;
  return -1;
}

void TForm_RenderThumbnails::PostClose(int Result) {
  QMetaObject::invokeMethod(
      this, [this, Result] { done(Result); }, Qt::QueuedConnection);
}

void TForm_RenderThumbnails::FormActivate() {
  if (FTotalCount == 0) {
    PostClose(mrAbort);
    return;
  }
  bool Stop = false;
  if (FInfo.OnBeforeRenderThumbnail)
    FInfo.OnBeforeRenderThumbnail(this, FNextIndex, Stop);
  if (Stop) {
    PostClose(QDialog::Rejected);
    return;
  }
  RenderOptical(FNextIndex < 0 ? FInfo.Optical : FInfo.Optical->Interface().Children(FNextIndex));
}

void TForm_RenderThumbnails::RenderOptical(POptical *AOptical) {
  RVL_CHECK_TEXT(AOptical != nullptr, "AOptical != NULL");
  FRenderingTarget = AOptical;
  // A start runs from the window's own loop, where nothing may escape: a failure to write the
  // render files (the Temp folder cannot be made, say) is shown and ends the run, instead of
  // leaving a window that waits for a render nobody asked for.
  try {
    const std::string Scene = FEditor->WriteMaterialPreviewFiles(AOptical);
    if (!Scene.empty()) {
      // The render's rows arrive over what the dialog shows now; nothing renders into the
      // picture until the request below is sent.
      CopyPicture(*FInfo.Bitmap, FPicture);
      FRequest.FileName = FEditor->WriteThumbnailIni(FRequest.Width, FRequest.Height);
      if (!FRequest.FileName.empty() && FManager->RequestRender(FRequest)) {
        Label1->setText(
            QStringLiteral("Rendering %1 of %2").arg(FRenderedCount + 1).arg(FTotalCount));
        return;
      }
    }
  } catch (const PException &Error) {
    ShowThumbnailException("PException", Error.File, Error.Line, Error.Message);
  } catch (const std::exception &Error) {
    ShowThumbnailException("Exception", std::string(), -1, Error.what());
  }
  FRenderingTarget = nullptr;
  PostClose(mrAbort);
}

void TForm_RenderThumbnails::ShowThumbnailException(const std::string &Caption,
                                                    const std::string &File, int Line,
                                                    const std::string &Message) {
  TForm_Exception Window(this);
  Window.SetCaption(Caption);
  if (!File.empty()) {
    const std::string::size_type Slash = File.find_last_of('/');
    Window.AddLine("File: " + (Slash == std::string::npos ? File : File.substr(Slash + 1)));
    Window.AddLine("Line: " + std::to_string(Line));
  }
  Window.AddLine("Description: " + Message);
  Window.ShowModal();
}

void TForm_RenderThumbnails::RenderDoneNotification(TRVLTavrelPovCommunicator *Sender) {
  ++FRenderedCount;
  RVL_CHECK_TEXT(FRenderingTarget != nullptr, "RenderingTarget != NULL");
  RVL_CHECK_TEXT(FRenderingTarget->Interface().Thumbnail() != nullptr,
                 "RenderingTarget->Interface().Thumbnail() != NULL");
  ShowRenderedPixels(Sender);
  CopyImageToThumbnailBuffer(*FInfo.Bitmap, FRenderingTarget->Interface().Thumbnail());
  bool Stop = false;
  if (FInfo.OnAfterRenderThumbnail)
    FInfo.OnAfterRenderThumbnail(this, FNextIndex, Stop);
  if (Stop) {
    FRenderingTarget = nullptr;
    done(QDialog::Rejected);
    return;
  }
  // The children are looked at as they are now: one rendered meanwhile by the preview is skipped.
  if (FInfo.RenderAll)
    FNextIndex = NextNotRendered(FNextIndex + 1);
  FRenderingTarget = nullptr;
  if (FNextIndex < 0) {
    Label1->setText(QStringLiteral("done"));
    if (FInfo.OnConclusionNotification)
      FInfo.OnConclusionNotification(this);
    done(QDialog::Accepted);
    return;
  }
  if (FTotalCount > 1)
    ProgressBar1->setValue(FRenderedCount);
  Stop = false;
  if (FInfo.OnBeforeRenderThumbnail)
    FInfo.OnBeforeRenderThumbnail(this, FNextIndex, Stop);
  if (Stop) {
    done(QDialog::Rejected);
    return;
  }
  // The next render starts from the window's own loop, once the link has finished with this one.
  FPendingOptical = FInfo.Optical->Interface().Children(FNextIndex);
  QMetaObject::invokeMethod(
      this, [this] { StartPendingOptical(); }, Qt::QueuedConnection);
}

void TForm_RenderThumbnails::StartPendingOptical() {
  POptical *Pending = FPendingOptical;
  FPendingOptical = nullptr;
  if (Pending != nullptr && !FEnding)
    RenderOptical(Pending);
}

void TForm_RenderThumbnails::RenderFailureNotification(TRVLTavrelPovCommunicator *, int Status) {
  FRenderingTarget = nullptr;
  if (FInfo.OnFailureNotification)
    FInfo.OnFailureNotification(this, Status);
  // A failure that a stop caused keeps the stop's result.
  if (!FEnding)
    done(mrAbort);
}

void TForm_RenderThumbnails::RenderProgressNotification(TRVLTavrelPovCommunicator *Sender) {
  ShowRenderedPixels(Sender);
  if (FInfo.OnRenderProgress)
    FInfo.OnRenderProgress(this);
}

void TForm_RenderThumbnails::ShowRenderedPixels(TRVLTavrelPovCommunicator *Sender) {
  const auto Read = [this] { CopyPicture(FPicture, *FInfo.Bitmap); };
  if (Sender != nullptr)
    Sender->ReadPixels(Read);
  else
    Read();
}

void TForm_RenderThumbnails::done(int Result) {
  if (FEnding)
    return;
  FEnding = true;
  FPendingOptical = nullptr;
  if (Result == QDialog::Rejected)
    FManager->RequestCancelRender();
  QDialog::done(Result);
}

} // namespace RVL
