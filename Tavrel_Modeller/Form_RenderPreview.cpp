/*
 * Shows a render in progress and gives the user its controls: two render buttons, Stop, a scrolled
 * picture and a status bar. Decisions belong to FControl, which receives the clicks and is given
 * this window as its site; the site methods fetch scene data and write streams through the main
 * window, or change the widgets. The picture lives in FBitmap and reaches the label through
 * RefreshImage alone. SetRenderingOptions gives FBitmap its size, so it comes before a render.
 */
#include "Tavrel_Modeller/Form_RenderPreview.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Managers/RVLSceneOwner.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel3D_POVRay_Communicator/RVLTavrelPovCommunicator.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/Main.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace RVL {

namespace {

// The window's own pictures: a lit ball for a render, a flash over it for a quick render, a
// small disc in the corner when the image is saved, and a red octagon for Stop.
QPixmap RenderPreviewPicture(int Index, bool Greyed) {
  QImage Picture(32, 32, QImage::Format_ARGB32_Premultiplied);
  Picture.fill(Qt::transparent);
  QPainter Painter(&Picture);
  Painter.setRenderHint(QPainter::Antialiasing);
  // Index 2 is the octagon. The others share the ball: 3 is the ball alone, 4 adds the flash, 0
  // adds the corner mark, and 1 has both.
  if (Index == 2) {
    QPolygonF Octagon;
    for (const QPointF &Corner : {QPointF(11, 3), QPointF(21, 3), QPointF(29, 11), QPointF(29, 21),
                                  QPointF(21, 29), QPointF(11, 29), QPointF(3, 21), QPointF(3, 11)})
      Octagon << Corner;
    Painter.setPen(QPen(QColor(120, 0, 0), 1.5));
    Painter.setBrush(QColor(210, 30, 30));
    Painter.drawPolygon(Octagon);
    Painter.setPen(QPen(Qt::white, 3));
    Painter.drawLine(QPointF(10, 16), QPointF(22, 16));
  } else {
    QRadialGradient Light(QPointF(12, 11), 16);
    Light.setColorAt(0, QColor(235, 245, 255));
    Light.setColorAt(1, QColor(30, 80, 170));
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(Light);
    Painter.drawEllipse(QPointF(15, 15), 12, 12);
    if (Index == 1 || Index == 4) {
      QPolygonF Flash;
      for (const QPointF &Corner : {QPointF(19, 2), QPointF(11, 16), QPointF(16, 16),
                                    QPointF(12, 30), QPointF(22, 13), QPointF(17, 13)})
        Flash << Corner;
      Painter.setPen(QPen(QColor(150, 100, 0), 1));
      Painter.setBrush(QColor(255, 210, 40));
      Painter.drawPolygon(Flash);
    }
    if (Index == 0 || Index == 1) {
      Painter.setPen(QPen(QColor(20, 20, 20), 1));
      Painter.setBrush(QColor(60, 60, 60));
      Painter.drawRect(QRectF(21.5, 21.5, 9, 9));
      Painter.setBrush(QColor(230, 230, 230));
      Painter.drawRect(QRectF(23.5, 21.5, 5, 3));
    }
  }
  // The painter has to let go of the image before its pixels are rewritten below.
  Painter.end();
  if (Greyed) {
    for (int Y = 0; Y < Picture.height(); ++Y)
      for (int X = 0; X < Picture.width(); ++X) {
        const QColor Colour = Picture.pixelColor(X, Y);
        // Squeezes the brightness into 128 to 213: black gives 128 + 0, white gives 128 + 255 / 3
        // = 213. Alpha is kept, so the transparent surround stays transparent and the edges stay
        // smooth.
        const int Grey = 128 + qGray(Colour.rgb()) / 3;
        Picture.setPixelColor(X, Y, QColor(Grey, Grey, Grey, Colour.alpha()));
      }
  }
  return QPixmap::fromImage(Picture);
}

} // namespace

// FDecorateFileNames is initialised through FControl, so FControl must stay declared before it in
// the class: members are initialised in declaration order, whatever the order written here.
TForm_RenderPreview::TForm_RenderPreview(QWidget *Owner, TRVLManager *Manager)
    : QDialog(Owner), FControl(std::make_unique<TRVLRenderPreviewControl>(
                          Manager, static_cast<TRVLRenderPreviewSite &>(*this))),
      FDecorateFileNames(FControl->FDecorateFileNames) {
  setObjectName(QStringLiteral("Form_RenderPreview"));
  setWindowTitle(QStringLiteral("Render"));
  setModal(true);
  // The position in ImageList_Render is the picture index that MakeButton and SetButtonPicture
  // use, so all five icons must be in place, in this order, before the first button is made.
  // Supplying a Disabled pixmap keeps Qt from generating its own greyed version.
  for (int Index = 0; Index < 5; ++Index) {
    QIcon Icon;
    Icon.addPixmap(RenderPreviewPicture(Index, false), QIcon::Normal);
    Icon.addPixmap(RenderPreviewPicture(Index, true), QIcon::Disabled);
    ImageList_Render.push_back(Icon);
  }

  auto *Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setIconSize(QSize(32, 32));
  auto MakeButton = [this](const char *Name, const char *Hint, const char *Tip, int Picture) {
    auto *Button = new QToolButton(ToolBar1);
    Button->setObjectName(QString::fromLatin1(Name));
    Button->setFixedSize(39, 38);
    Button->setIconSize(QSize(32, 32));
    Button->setToolTip(QString::fromLatin1(Hint));
    // The tip is read as UTF-8 because the trademark sign in it lies outside Latin-1; names and
    // hints are plain ASCII. It comes back as a StatusTip event, which event() puts in the status
    // bar.
    Button->setStatusTip(QString::fromUtf8(Tip));
    Button->setIcon(ImageList_Render[static_cast<std::size_t>(Picture)]);
    ToolBar1->addWidget(Button);
    return Button;
  };
  ToolButton_Render =
      MakeButton("ToolButton_Render", "Render", "Render the Scene with POV-Ray\u2122", 0);
  ToolButton_QuickRender = MakeButton("ToolButton_QuickRender", "Quick Render",
                                      "Quick Render the Scene with POV-Ray\u2122", 1);
  ToolButton_Cancel = MakeButton("ToolButton_Cancel", "Stop", "Stop the Render", 2);
  ToolButton_Cancel->setEnabled(false);
  // Both render buttons share one handler, which tells them apart by the pointer passed as Sender.
  connect(ToolButton_Render, &QToolButton::clicked, this,
          [this] { ToolButton_RenderClick(ToolButton_Render); });
  connect(ToolButton_QuickRender, &QToolButton::clicked, this,
          [this] { ToolButton_RenderClick(ToolButton_QuickRender); });
  connect(ToolButton_Cancel, &QToolButton::clicked, this, [this] { ToolButton_CancelClick(); });
  Layout->addWidget(ToolBar1);

  ScrollBox = new QScrollArea(this);
  ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
  ScrollBox->setFrameShape(QFrame::NoFrame);
  // The scroll area leaves Panel's size alone, so SetRenderingOptions has to set it whenever the
  // picture's size changes.
  ScrollBox->setWidgetResizable(false);
  ScrollBox->setAlignment(Qt::AlignCenter);
  Panel = new QWidget;
  Panel->setObjectName(QStringLiteral("Panel"));
  Panel->setAutoFillBackground(true);
  Panel->setBackgroundRole(QPalette::Base);
  Image = new QLabel(Panel);
  Image->setObjectName(QStringLiteral("Image"));
  // Without tracking, moves would arrive only while a button is held, and the position panel would
  // not follow a hovering mouse.
  Image->setMouseTracking(true);
  Image->installEventFilter(this);
  // Panel was made without a parent; the scroll area takes ownership of it here.
  ScrollBox->setWidget(Panel);
  ScrollBox->viewport()->installEventFilter(this);
  Layout->addWidget(ScrollBox, 1);

  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setSizeGripEnabled(false);
  // The last panel takes what is left, so that the window can be as narrow as its rules allow.
  const int Widths[3] = {200, 80, 500};
  for (int Index = 0; Index < 3; ++Index) {
    FStatusPanels[Index] = new QLabel(StatusBar);
    FStatusPanels[Index]->setObjectName(QStringLiteral("StatusPanel%1").arg(Index));
    // The first two panels have fixed widths. The third ignores its size hint and takes the
    // stretch, so a long frame range text cannot force the window wider.
    if (Index < 2)
      FStatusPanels[Index]->setFixedWidth(Widths[Index]);
    else
      FStatusPanels[Index]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    StatusBar->addWidget(FStatusPanels[Index], Index < 2 ? 0 : 1);
  }
  Layout->addWidget(StatusBar);
}

TForm_RenderPreview::~TForm_RenderPreview() { FormDestroy(); }

TForm_Main *TForm_RenderPreview::Main() const { return Form_Main; }

// Makes a white picture of the chosen size and fits label, panel and window to it. The bars
// contribute their size hints rather than their current heights, so the sum does not depend on the
// window having been laid out already. FormCanResize may alter both numbers before resize uses
// them.
void TForm_RenderPreview::SetRenderingOptions(const RVLRenderingOptions &Options) {
  FControl->SetRenderingOptions(Options);
  FBitmap = QImage(Options.Width(), Options.Height(), QImage::Format_BGR888);
  FBitmap.fill(Qt::white);
  RefreshImage();
  Image->resize(FBitmap.size());
  Panel->resize(FBitmap.size());
  int Width = ScrollBox->x() + Panel->width();
  int Height = ToolBar1->sizeHint().height() + Panel->height() + StatusBar->sizeHint().height();
  FormCanResize(Width, Height);
  resize(Width, Height);
  FStatusPanels[0]->setText(QString::fromStdString(
      TRVLRenderPreviewControl::ResolutionText(Options.Width(), Options.Height())));
  FStatusPanels[2]->setText(QString::fromStdString(
      TRVLRenderPreviewControl::FrameRangeText(Options.InitialFrame(), Options.FinalFrame())));
  // -1 means "leave the button's icon as it is": SetButtonPicture returns early on a negative
  // index, so a button for which ButtonPictures sets nothing keeps its picture.
  int RenderPicture = -1, QuickPicture = -1;
  TRVLRenderPreviewControl::ButtonPictures(Options, RenderPicture, QuickPicture);
  SetButtonPicture(ToolButton_Render, RenderPicture);
  SetButtonPicture(ToolButton_QuickRender, QuickPicture);
}

void TForm_RenderPreview::SetButtonPicture(QToolButton *Button, int Index) {
  if (Index < 0)
    return;
  Button->setIcon(ImageList_Render[static_cast<std::size_t>(Index)]);
  // A QIcon does not tell which list entry it came from, so the index is kept beside it as a
  // property.
  Button->setProperty("ImageIndex", Index);
}

// An index outside 0 to 2 gives an empty string instead of reading past the array.
QString TForm_RenderPreview::StatusPanelText(int Index) const {
  return Index >= 0 && Index < 3 ? FStatusPanels[Index]->text() : QString();
}

void TForm_RenderPreview::ToolButton_RenderClick(QObject *Sender) {
  FControl->Render(true, Sender == ToolButton_QuickRender);
}

void TForm_RenderPreview::ToolButton_CancelClick() { FControl->Stop(); }

// Tells the control to abandon its work, once. The destructor calls this too, so the flag makes an
// earlier explicit call harmless.
void TForm_RenderPreview::FormDestroy() {
  if (FDestroyed)
    return;
  FDestroyed = true;
  FControl->Abandon();
}

bool TForm_RenderPreview::FormCanResize(int &NewWidth, int &NewHeight) {
  return TRVLRenderPreviewControl::CanResize(NewWidth, NewHeight);
}

// Runs when the viewport changes size. Each axis is worked out separately from the viewport's
// extent, the panel's extent and the current scroll value, so a scrolled picture is placed with
// its offset taken into account.
void TForm_RenderPreview::ScrollBoxResize() {
  const QWidget *Client = ScrollBox->viewport();
  Panel->move(TRVLRenderPreviewControl::CentredPosition(Client->width(), Panel->width(),
                                                        ScrollBox->horizontalScrollBar()->value()),
              TRVLRenderPreviewControl::CentredPosition(Client->height(), Panel->height(),
                                                        ScrollBox->verticalScrollBar()->value()));
}

// X and Y are label coordinates. They serve directly as picture pixels because the label is given
// exactly FBitmap's size and shows it unscaled.
void TForm_RenderPreview::ImageMouseMove(int X, int Y) {
  FStatusPanels[1]->setText(QString::fromStdString(
      TRVLRenderPreviewControl::MousePositionText(X, Y, FBitmap.width(), FBitmap.height())));
}

void TForm_RenderPreview::ImageMouseDown() { Image->releaseMouse(); }

void TForm_RenderPreview::RefreshImage() {
  // While a render runs the link's own thread copies pixels into the picture as they come: it is
  // read under the link's lock.
  QPixmap Picture;
  // Picture is captured by reference and used right after the call, so ReadPixels has to run this
  // before it returns. Only the conversion happens in there; the label is updated afterwards.
  const auto Read = [this, &Picture] { Picture = QPixmap::fromImage(FBitmap); };
  if (Main() != nullptr && Main()->RVLTavrelPovCommunicator != nullptr)
    Main()->RVLTavrelPovCommunicator->ReadPixels(Read);
  else
    Read();
  Image->setPixmap(Picture);
}

// Watches two objects: the image label, for the mouse position panel, and the scroll area's
// viewport, for re-centring. Events are observed, not consumed: each one still goes on to QDialog.
bool TForm_RenderPreview::eventFilter(QObject *Watched, QEvent *Event) {
  if (Watched == Image) {
    switch (Event->type()) {
    case QEvent::MouseMove: {
      const QPoint At = static_cast<QMouseEvent *>(Event)->position().toPoint();
      ImageMouseMove(At.x(), At.y());
      break;
    }
    case QEvent::MouseButtonPress:
      ImageMouseDown();
      break;
    case QEvent::Leave:
      FStatusPanels[1]->clear();
      break;
    default:
      break;
    }
  } else if (Watched == ScrollBox->viewport() && Event->type() == QEvent::Resize) {
    ScrollBoxResize();
  }
  return QDialog::eventFilter(Watched, Event);
}

bool TForm_RenderPreview::event(QEvent *Event) {
  // The buttons' long hints show in the status bar while the mouse is over them.
  if (Event->type() == QEvent::StatusTip) {
    const QString Tip = static_cast<QStatusTipEvent *>(Event)->tip();
    if (Tip.isEmpty())
      StatusBar->clearMessage();
    else
      StatusBar->showMessage(Tip);
    // Reports the tip as handled, so it is not passed on to a parent window's status bar as well.
    return true;
  }
  return QDialog::event(Event);
}

// Applies the size limits after the fact, by resizing again when FormCanResize changed a number.
// The comparison is what ends the cycle: the second resize event brings the corrected size, and
// nothing more happens once the limits leave it as it is.
void TForm_RenderPreview::resizeEvent(QResizeEvent *Event) {
  QDialog::resizeEvent(Event);
  int Width = Event->size().width(), Height = Event->size().height();
  FormCanResize(Width, Height);
  if (Width != Event->size().width() || Height != Event->size().height())
    resize(Width, Height);
}

PScene *TForm_RenderPreview::Scene() { return Main() != nullptr ? Main()->Scene() : nullptr; }

// Without a main window the file counts as auto-named, in keeping with the empty string that
// FileName then returns.
bool TForm_RenderPreview::FileAutoNamed() { return Main() == nullptr || Main()->FileAutoNamed(); }

std::string TForm_RenderPreview::FileName() {
  return Main() != nullptr ? Main()->FileName() : std::string();
}

void TForm_RenderPreview::WriteIniHead(PPovStream &S, int Frame) {
  if (Main() == nullptr)
    return;
  Main()->WriteScriptHeader(S, true);
  Main()->WriteFontLibraryPaths(S, Frame);
}

void TForm_RenderPreview::WriteScript(PPovStream &S, int Width, int Height) {
  if (Main() == nullptr)
    return;
  // The renderer's own adjustments of the exporter's writer; the frame stays the window's.
  const int Frame = S.Frame;
  Main()->PrepareRenderStream(S);
  // PrepareRenderStream may change the stream's frame, so the saved number is put back before the
  // script is written; otherwise an animation frame could be written for the wrong moment.
  S.Frame = Frame;
  Main()->WritePovScript(S, Width, Height);
}

// Replaces the picture with the perspective view's own drawing of the scene. The view is asked for
// FBitmap's present size, so label and panel need no resizing, and the result is converted back to
// BGR888, the format SetRenderingOptions chose. With no main window, view or bitmap it does
// nothing.
void TForm_RenderPreview::DrawPreview() {
  if (Main() == nullptr || Main()->TavrelViewer == nullptr ||
      Main()->TavrelViewer->PerspectiveView == nullptr || FBitmap.isNull())
    return;
  QImage Picture;
  try {
    Picture =
        Main()->TavrelViewer->PerspectiveView->RenderToBitmap(FBitmap.width(), FBitmap.height());
  } catch (const std::exception &) {
    // The picture between frames is only a preview: without an OpenGL context for it the
    // image keeps what it shows and the frames render all the same.
    return;
  }
  if (Picture.isNull())
    return;
  // The object stays the same, so a request that holds it still finds it.
  FBitmap = Picture.convertToFormat(QImage::Format_BGR888);
  RefreshImage();
}

void TForm_RenderPreview::AbandonRenderJob() {
  if (Main() != nullptr && Main()->RVLTavrelPovCommunicator != nullptr)
    Main()->RVLTavrelPovCommunicator->AbandonRenderJob();
}

void TForm_RenderPreview::ReportException(const std::exception &Error) {
  // Kernel exceptions go to the main window's own display. Everything else, including a kernel
  // exception when there is no main window, is shown as a plain message box with its what() text.
  if (const auto *Kernel = dynamic_cast<const PException *>(&Error); Kernel && Main() != nullptr)
    Main()->ShowKernelException(*Kernel);
  else
    ShowMessageBox(Error.what(), "Tavrel3D", TRVLPromptIcon::Error);
}

void TForm_RenderPreview::SetCaption(const std::string &Caption) {
  setWindowTitle(QString::fromStdString(Caption));
}

// The two render buttons share one state; Stop is set independently of them.
void TForm_RenderPreview::SetButtons(bool RenderEnabled, bool StopEnabled) {
  ToolButton_Render->setEnabled(RenderEnabled);
  ToolButton_QuickRender->setEnabled(RenderEnabled);
  ToolButton_Cancel->setEnabled(StopEnabled);
}

// Widgets may be touched only on the window's own thread, and the queued call moves the refresh
// there. It returns at once, so the label still shows the old picture when the caller continues.
void TForm_RenderPreview::PostRefreshImage() {
  // Queued with the window as context: dropped if the window is gone when it would run.
  QMetaObject::invokeMethod(
      this, [this] { RefreshImage(); }, Qt::QueuedConnection);
}

// Being queued, the next frame starts from the event loop and not inside the call that asked for
// it, so a long animation does not nest one frame's work within another's.
void TForm_RenderPreview::PostNextFrame() {
  // The next frame's files are written from the scene: they wait while a file operation has it.
  QMetaObject::invokeMethod(
      this, [this] { TRVLSceneOwner::Run(this, [this] { FControl->RenderNextFrame(); }); },
      Qt::QueuedConnection);
}

} // namespace RVL
