/*
 * Builds the splash window and runs the program's start-up behind it. RunStartupSteps announces
 * each step through SetSplashStatus, then registers the factories, loads the plug-ins, connects
 * the dialogs and creates the first session; plug-in loading reports through the detail line.
 * Every text takes the same path: into its label, to the OnStatusShown listener, then onto the
 * screen by RepaintNow. The splash is passed along as a parameter, but the main window is reached
 * through the global Form_Main, which must be set before LoadPlugins runs.
 */
#include "Tavrel_Modeller/Form_Splash.h"

#include "Tavrel3D_Shared/RVLProductInfo.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Custom_Dialogs/TavrelCustomDialogs.h"
#include "Tavrel_Modeller/RVLKernelFactories.h"
#include "Tavrel_Modeller/RVLPluginInitializer.h"
#include "Tavrel_Modeller/RVLPluginLoading.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace RVL {

TForm_Splash *Form_Splash = nullptr;

namespace {

// The splash picture: the program's name on a dark blue gradient.
QPixmap SplashPicture() {
  // The same 480 x 270 is repeated in the window's fixed size and the image label's geometry;
  // change all three together.
  QPixmap Picture(480, 270);
  QPainter Painter(&Picture);
  QLinearGradient Gradient(0, 0, 0, 270);
  Gradient.setColorAt(0, QColor(0x1C, 0x2E, 0x5A));
  Gradient.setColorAt(1, QColor(0x06, 0x0B, 0x1A));
  // A new pixmap's content is undefined, so the gradient has to cover all of it before any text is
  // drawn.
  Painter.fillRect(Picture.rect(), Gradient);
  Painter.setPen(Qt::white);
  // Font is a copy: a change to it takes effect only after the next setFont.
  QFont Font = Painter.font();
  Font.setPixelSize(44);
  Font.setBold(true);
  Painter.setFont(Font);
  Painter.drawText(QRect(0, 60, 480, 70), Qt::AlignCenter, QStringLiteral("Tavrel3D"));
  Font.setPixelSize(14);
  Font.setBold(false);
  Painter.setFont(Font);
  Painter.drawText(QRect(0, 130, 480, 24), Qt::AlignCenter, QLatin1String(RVLProductShortVersion));
  return Picture;
}

// Paints without waiting for the message loop, which does not turn while start-up holds the
// thread. User input stays queued, so a click cannot start anything half-way through a step;
// timers and queued calls can still run here.
void RepaintNow(TForm_Splash *Splash) {
  Splash->repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

// The labels are children of the window and go with it. The image is made first, so that the two
// texts lie above it.
TForm_Splash::TForm_Splash(QWidget *Owner)
    : QWidget(Owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      Image_Splash(new QLabel(this)), Label_MajorDescription(new QLabel(this)),
      Label_MinorDescription(new QLabel(this)) {
  setObjectName(QStringLiteral("Form_Splash"));
  setFixedSize(480, 270);
  Image_Splash->setObjectName(QStringLiteral("Image_Splash"));
  Image_Splash->setGeometry(0, 0, 480, 270);
  Image_Splash->setPixmap(SplashPicture());
  const QString Style = QStringLiteral("color: white; background: transparent;");
  Label_MajorDescription->setObjectName(QStringLiteral("Label_MajorDescription"));
  Label_MajorDescription->setText(QStringLiteral("Creating Application Enviroment"));
  Label_MajorDescription->setGeometry(16, 212, 448, 20);
  Label_MajorDescription->setStyleSheet(Style);
  Label_MinorDescription->setObjectName(QStringLiteral("Label_MinorDescription"));
  Label_MinorDescription->setText(QStringLiteral("Creating Factories"));
  Label_MinorDescription->setGeometry(16, 236, 448, 20);
  Label_MinorDescription->setStyleSheet(Style);
  Label_MinorDescription->setVisible(false);
  // Without a screen the window keeps its default place. On a 1920 x 1080 screen at the origin the
  // centres are (959, 539) and (239, 134), so the window moves to (720, 405).
  if (const QScreen *Screen = QGuiApplication::primaryScreen())
    move(Screen->geometry().center() - rect().center());
}

TForm_Splash::~TForm_Splash() {}

void TForm_Splash::closeEvent(QCloseEvent *Event) {
  // Closing the splash during start-up only hides it.
  Event->ignore();
  // An ignored close event leaves the window showing, so it is hidden by hand.
  hide();
}

void InitSplashStatus(TForm_Splash *Splash) {
  Splash->Label_MajorDescription->setVisible(true);
  SetSplashStatus(Splash, QStringLiteral("Creating Application Enviroment"));
}

// The listener is called before the repaint, so it hears of a text before the user sees it.
void SetSplashStatus(TForm_Splash *Splash, const QString &Text) {
  Splash->Label_MajorDescription->setText(Text);
  if (Splash->OnStatusShown)
    Splash->OnStatusShown(Text, false);
  RepaintNow(Splash);
}

// The text is set and reported even while the detail label is hidden.
void SetSplashDetail(TForm_Splash *Splash, const QString &Text) {
  Splash->Label_MinorDescription->setText(Text);
  if (Splash->OnStatusShown)
    Splash->OnStatusShown(Text, true);
  RepaintNow(Splash);
}

// Does not repaint: the change shows with the next status or detail text.
void ShowSplashDetail(TForm_Splash *Splash, bool Visible) {
  Splash->Label_MinorDescription->setVisible(Visible);
}

void SetPluginHostDialogs(TRVLPluginInitializer &Initializer, TForm_Main &Main) {
  Initializer.SetColorLayerAndFlagsDialog(Main.ObjectDialog("RVLModelColorDialog_Modeller"));
  Initializer.SetModifiersDialog(Main.ObjectDialog("RVLShapeModifierDialog_Modeller"));
  Initializer.SetTextureDialog(Main.ObjectDialog("RVLShapeDialog_Modeller"));
  // The cast gives null when the dialog is missing or is of another class, and that null is handed
  // on.
  Initializer.SetTransformDialog(dynamic_cast<TRVLCustomTransformDialog *>(
      Main.ObjectDialog("RVLSolidTransformDialog_Modeller")));
  Initializer.SetTextureAxisDialog(dynamic_cast<TRVLCustomTextureAxisTransformDialog *>(
      Main.ObjectDialog("RVLTextureAxisTransformDialog_Modeller")));
  Initializer.SetObjectImages(Main.PngImageList_Manager16);
  Initializer.SetObjectPropertyImages(Main.PngImageList_Manager16);
  Initializer.SetPluginImages(Main.PngImageList_Plugins);
}

void LoadPlugins(TForm_Splash *Splash) {
  TRVLPluginInitializer Initializer;
  SetPluginHostDialogs(Initializer, *Form_Main);
  TRVLPluginLoadingSplash Shown;
  Shown.ShowDetail = [Splash](bool Visible) { ShowSplashDetail(Splash, Visible); };
  Shown.SetDetail = [Splash](const std::string &Text) {
    SetSplashDetail(Splash, QString::fromStdString(Text));
  };
  // Both branches end in a slash: "/opt/app" becomes "/opt/app/".
  const std::string Folder =
      Splash->PluginProgramFolder.empty()
          ? (QCoreApplication::applicationDirPath() + QStringLiteral("/")).toStdString()
          : Splash->PluginProgramFolder + "/";
  // The three arguments choose another overload, so this is no recursion.
  RVL::LoadPlugins(Folder, Initializer, Shown);
}

// Nothing is caught here: an exception ends start-up at that step and leaves its text on the
// splash.
void RunStartupSteps(TForm_Splash *Splash) {
  SetSplashStatus(Splash, QStringLiteral("Creating Factories"));
  RegisterKernelFactories(Splash);
  SetSplashStatus(Splash, QStringLiteral("Loading Plugins"));
  LoadPlugins(Splash);
  SetSplashStatus(Splash, QStringLiteral("Initiating Session"));
  // Collects its dialogs from the registered factories, so it comes after both registration and
  // plug-in loading; true restores their stored state instead of saving it.
  Form_Main->ConnectFactoryDialogs(true);
  Form_Main->ConnectMaterialEditor();
  // Wired before anything can show it, so that no way of showing it finds it unwired.
  Form_Main->ObjectsTimeLine();
  // Requires that no session exists yet. The refresh after it reads the new session's scene, so
  // the two cannot change places.
  Form_Main->CreateSession();
  Form_Main->RefreshAfterSessionChange();
  Form_Main->BuildPluginsMenu();
  SetSplashStatus(Splash, QStringLiteral("Done"));
}

} // namespace RVL
