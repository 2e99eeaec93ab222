#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Controls/RVLGlyphs.h"
#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel3D_Controls/RVLStatusBar.h"
#include "Tavrel3D_Controls/RVLWindowPlacement.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_Managers/RVLSceneOwner.h"
#include "Tavrel3D_Managers/RVLSnapper.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel3D_Managers/RVLAnimationManagerFrame.h"
#include "Tavrel3D_Shared/RVLProductInfo.h"
#include "Tavrel3D_Platform/RVLPlatform.h"
#include "Tavrel3D_Platform/RVLPlatformX.h"
#include "Tavrel_Time_Line_Objects/RVLTimeLineTree.h"
#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel3D_POVRay_Communicator/IPCThrd.h"
#include "Tavrel3D_POVRay_Communicator/RVLTavrelPovCommunicator.h"
#include "Tavrel3D_Shared/RVLThreadCalls.h"
#include "Tavrel_Custom_Dialogs/TavrelCustomDialogs.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLModelDialogs.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLShapeDialogs.h"
#include "Tavrel_Commands/RVLCommandRelease.h"
#include "Tavrel_Commands/RVLCreateObjectCommand.h"
#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Modeller/RVLMainTimeLineMouse.h"
#include "Tavrel_Modeller/MainLargeEdits.h"
#include "Tavrel_Modeller/RVLPluginLoading.h"
#include "Tavrel_Modeller/RVLSceneTreeModel.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"
#include "highlighters/SynHighlighterIni.h"
#include "highlighters/SynHighlighterPov.h"
#include "highlighters/SynHighlighterPovNumExpression.h"
#include "Tavrel_Time_Line_Objects/RVLObjectsTimeLineTree.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QOpenGLContext>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSessionManager>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <exception>
#include <stdexcept>

namespace RVL {

TForm_Main *Form_Main = nullptr;

namespace {

// "Tavrel3D 1.0", before the document's name.
QString MainCaption() {
  return QStringLiteral("Tavrel3D ") + QLatin1String(RVLProductShortVersion);
}

// Runs one step of the construction: whatever it raises is replaced by a plain exception with the
// step's message.
void Step(const char *Message, const std::function<void()> &Body) {
  try {
    Body();
  } catch (...) {
    throw std::runtime_error(Message);
  }
}

// A command of the window: its caption, its shortcut, whether it is live from the start, and
// the hint of its tool button ("short|long").
struct TActionRow {
  const char *Name;
  const char *Caption;
  const char *Shortcut;
  bool Enabled;
  const char *Hint;
};

// Every action of ActionList_Main. Those whose handlers come with later parts of the program
// start disabled.
const TActionRow Actions[] = {
    {"Action_Save", "&Save", "Ctrl+S", false, "Save|Save the Current Scene"},
    {"Action_Undo", "Undo", "Ctrl+Z", false, "Undo|Nothing To Undo"},
    {"Action_Redo", "Redo", "Ctrl+Y", false, "Redo|Nothing To Redo"},
    {"Action_UndoMultiple", "Undo Multiple", "Ctrl+Shift+Z", false,
     "Undo Multiple|Undo Multiple Actions"},
    {"Action_RedoMultiple", "Redo Multiple", "Ctrl+Shift+Y", false,
     "Redo Multiple|Redo Multiple Undone Actions"},
    {"Action_Cut", "Cut", "Ctrl+X", true, "Cut|Cut Selected Item and Add It To Clipboard"},
    {"Action_Copy", "Copy", "Ctrl+C", true, "Copy|Copy Selected Item  To Clipboard"},
    {"Action_CopySpecial", "Copy Special", "Ctrl+Shift+C", true,
     "Copy Special|Copy Selected Item To Clipboard and Reassign Its Cross References"},
    {"Action_Paste", "Paste", "Ctrl+V", true, "Paste|Paste Clipboard Content"},
    {"Action_Delete", "Delete", "Del", true, "Delete|Delete Selected Item"},
    {"Action_FreeDependenciesAndDelete", "Free Dependencies And Delete", "Shift+Del", true,
     "Free Dependencies and Delete|Free Dependencies and Delete Selected Item"},
    {"Action_EditCut", "Cu&t", "", false, "Cut|Cuts the selection and puts it to the Clipboard"},
    {"Action_EditCopy", "&Copy", "", false,
     "Copy|Copies the selection and puts it on the Clipboard"},
    {"Action_EditPaste", "&Paste", "", false, "Paste|Inserts Clipboard contents"},
    {"Action_EditDelete", "&Delete", "", true, "Delete|Erases the selection"},
    {"Action_EditDelete_Workaround", "&Delete", "", false, "Delete|Erases the selection"},
    {"Action_Rename", "Rename", "F2", false, "Rename|Rename the Selected Item"},
    {"Action_DefocusAllControls", "Defocus All Controls", "Ctrl+Space", false, ""},
    {"Action_HelpContents", "&Contents", "F1", true, "Help Contents|Help Contents"},
    {"Action_About", "&About...", "", true, "About|About Tavrel3D"},
    {"Action_RenderCurrentFrame", "Render Current Frame", "F9", false,
     "Render Current Frame|Render Current Frame"},
    {"Action_RenderSelectedFrames", "Render Selected Frames", "Ctrl+F9", false,
     "Render Selected Frames|Render Selected Frames"},
    {"Action_QuickRenderCurrentFrame", "Quick Render Current Frame", "Shift+F9", false,
     "Quick Render Current Frame|Quick Render Current Frame"},
    {"Action_QuickRenderSelectedFrames", "Quick Render Selected Frames", "Ctrl+Shift+F9", false,
     "Quick Render Selected Frames|Quick Render Selected Frames"},
    {"Action_RenderWindow", "Render Window", "Ctrl+Shift+Alt+F9", false, ""},
};

// The tools with single-key shortcuts: action, tool button, plain hint, default key, and the
// words of the keyed hint (ApplyToolShortcuts). They are live only while no control has the
// focus, and start disabled.
struct TToolRow {
  char (TRVLModelerToolsShortcutsOptions::*Key)() const;
  const char *Action;
  const char *Button;
  const char *Hint;
  const char *DefaultKey;
  const char *KeyedHint; // the hint with the key: KeyedHint + key + ")|" + long part
  const char *LongHint;
};

const TToolRow Tools[] = {
    {&TRVLModelerToolsShortcutsOptions::ControlPoint, "Action_ControlPointsManipulator",
     "ToolButton_Select", "Control Point Manipulator", "C", "Control point manipulator (",
     "Control point manipulator"},
    {&TRVLModelerToolsShortcutsOptions::Translate, "Action_TranslateManipulator",
     "ToolButton_Translate", "Translation Manipulator", "T", "Translation manipulator (",
     "Translation manipulator"},
    {&TRVLModelerToolsShortcutsOptions::Rotate, "Action_RotationManipulator", "ToolButton_Rotate",
     "Rotation Manipulator", "R", "Rotation manipulator (", "Rotation manipulator"},
    {&TRVLModelerToolsShortcutsOptions::Scale, "Action_ScaleManipulator", "ToolButton_Scale",
     "Scaling Manipulator", "S", "Scaling manipulator (", "Scaling manipulator"},
    {&TRVLModelerToolsShortcutsOptions::RotateScaleAxis, "Action_ScaleAxisManipulator",
     "ToolButton_ScaleAxis", "Scaling Axis Manipulator", "A", "Scaling axis manipulator (",
     "Scaling axis manipulator"},
    {&TRVLModelerToolsShortcutsOptions::Ik, "Action_IkManipulator", "ToolButton_Ik",
     "IK Manipulator", "I", "IK manipulator (", "IK manipulator"},
    {&TRVLModelerToolsShortcutsOptions::ZoomDynamic, "Action_CameraZoomDynamic",
     "ToolButton_ZoomDynamic", "Zoom Dynamic", "Z", "Zoom dynamic (", "Zoom dynamic"},
    {&TRVLModelerToolsShortcutsOptions::ZoomTarget, "Action_CameraZoomTarget",
     "ToolButton_ZoomTarget", "Zoom To Target Window", "W", "Zoom to target window (",
     "Zoom to target window"},
    {&TRVLModelerToolsShortcutsOptions::Pan, "Action_CameraPan", "ToolButton_Pan", "Camera Pan",
     "P", "Camera pan (", "Camera pan"},
    {&TRVLModelerToolsShortcutsOptions::Dolly, "Action_CameraDolly", "ToolButton_Dolly",
     "Camera Dolly", "D", "Camera dolly (", "Camera dolly"},
    {&TRVLModelerToolsShortcutsOptions::Roll, "Action_CameraRoll", "ToolButton_Roll", "Camera Roll",
     "L", "Camera roll ( ", "Camera roll"},
    {&TRVLModelerToolsShortcutsOptions::Orbit, "Action_CameraOrbit", "ToolButton_Orbit",
     "Camera Orbit", "B", "Camera orbit (", "Camera orbit"},
    {&TRVLModelerToolsShortcutsOptions::CameraRotate, "Action_CameraRotate",
     "ToolButton_CameraRotate", "Camera Rotate", "E", "Camera rotate (", "Camera rotate"},
    {&TRVLModelerToolsShortcutsOptions::Toggle, "Action_Toggle", "ToolButton_TextureAxisObject",
     "Toggle texture axis tool/object tool", "Space", "Toggle texture axis tool/object tool (",
     "Toggle texture axis tool/object tool"},
};

// The roll-up editing dialogs of the window, as the factories name them.
const std::vector<const char *> ObjectDialogs = {
    "RVLModelColorDialog_Modeller",
    "RVLSolidTransformDialog_Modeller",
    "RVLShapeDialog_Modeller",
    "RVLTextureAxisTransformDialog_Modeller",
    "RVLShapeModifierDialog_Modeller",
    "RVLPointTransformDialog_Modeller",
    "RVLCameraDialog_Modeller",
    "RVLCameraNormalDialog_Modeller",
    "RVLSphereDialog_Modeller",
    "RVLHeightFieldDialog_Modeller",
    "RVLTextDialog_Modeller",
    "RVLCylinderDialog_Modeller",
    "RVLConeDialog_Modeller",
    "RVLTorusDialog_Modeller",
    "RVLSuperEllipsoidDialog_Modeller",
    "RVLBoxDialog_Modeller",
    "RVLSphereSweepDialog_Modeller",
    "RVLDiscDialog_Modeller",
    "RVLTriangleDialog_Modeller",
    "RVLSmoothTriangleDialog_Modeller",
    "RVLPolygonDialog_Modeller",
    "RVLBicubicBezierPatchDialog_Modeller",
    "RVLBlobDialog_Modeller",
    "RVLSphericalBlobComponentDialog_Modeller",
    "RVLBlobComponentDialog_Modeller",
    "RVLCylindricalBlobComponentDialog_Modeller",
    "RVLPlaneDialog_Modeller",
    "RVLMeshDialog_Modeller",
    "RVLMeshTwoDialog_Modeller",
    "RVLLightDialog_Modeller",
    "RVLLightGeometryDialog_Modeller",
    "RVLLightGroupDialog_Modeller",
    "RVLCSGDialog_Modeller",
    "RVLSkySphereDialog_Modeller",
    "RVLRainbowDialog_Modeller",
    "RVLRainbowColorMapDialog_Modeller",
    "RVLPrismDialog_Modeller",
    "RVLLatheDialog_Modeller",
    "RVLRevolutionSolidDialog_Modeller",
    "RVLSorDialog_Modeller",
    "RVLFogColorDialog_Modeller",
    "RVLFogDialog_Modeller",
    "RVLCustomReferenceDialog_Modeller",
    "RVLReferenceArrayDialog_Modeller",
    "RVLReferenceArrayOffsetsDialog_Modeller",
    "RVLSceneFrameCountDialog_Modeller",
    "RVLSceneHandnessDialog_Modeller",
    "RVLRenderCameraDialog_Modeller",
    "RVLBackgroundDialog_Modeller",
    "RVLDefaultTextureDialog_Modeller",
    "RVLSceneMediaDialog_Modeller",
};

// The popup dialogs of the object properties, with their help contexts.
struct TPopupRow {
  const char *Name;
  int HelpContext;
};

const TPopupRow Popups[] = {
    {"RVLPhotonMapDialog_Modeller", 12000},  {"RVLGlobalSettingsDialog_Modeller", 8400},
    {"RVLRadiosityDialog_Modeller", 3800},   {"RVLShapePhotonsDialog_Modeller", 7000},
    {"RVLLightPhotonsDialog_Modeller", 400}, {"RVLCommentDialog_Modeller", 6100},
    {"RVLIkDialog_Modeller", 4800},          {"RVLRenderSettingsDialog_Modeller", 3600},
};

// The shortcut of a tool key: the space bar or a letter, without modifiers.
QKeySequence ToolKey(const std::string &Key) {
  if (Key == " " || Key == "Space")
    return QKeySequence(Qt::Key_Space);
  return QKeySequence(QString::fromStdString(Key).toUpper());
}

QAction *MenuItem(QMenu *Menu, const char *Name, const QString &Text, bool Enabled) {
  QAction *Item = Menu->addAction(Text);
  Item->setObjectName(QString::fromLatin1(Name));
  Item->setEnabled(Enabled);
  return Item;
}

QMenu *SubMenu(QWidget *Parent, QMenu *Menu, const char *Name, const QString &Text) {
  auto *Sub = new QMenu(Text, Parent);
  Sub->setObjectName(QString::fromLatin1(Name));
  Sub->menuAction()->setObjectName(QString::fromLatin1(Name));
  Menu->addMenu(Sub);
  return Sub;
}

void SplitHint(QWidget *Button, QAction *Action, const QString &Hint) {
  const int Bar = Hint.indexOf(QLatin1Char('|'));
  const QString Short = Bar < 0 ? Hint : Hint.left(Bar);
  const QString Long = Bar < 0 ? Hint : Hint.mid(Bar + 1);
  if (Action != nullptr) {
    Action->setToolTip(Short);
    Action->setStatusTip(Long);
  }
  if (Button != nullptr) {
    Button->setToolTip(Short);
    Button->setStatusTip(Long);
  }
}

// Lays Window's tool bars out in as few rows as the screen's width allows, so that no button
// hides behind a bar's overflow button when the window fills the screen: each bar goes on the
// first row that has room for it (keeping their order within a row), a bar wider than any row on
// a row of its own. Measured once the buttons show their final captions and pictures.
void WrapToolBarRows(QMainWindow &Window, const std::vector<const char *> &Names) {
  int Available = Window.width();
  if (QScreen *Screen = QGuiApplication::primaryScreen())
    Available = Screen->availableGeometry().width();
  Available -= 2 * Window.style()->pixelMetric(QStyle::PM_ToolBarFrameWidth) + 8;
  std::vector<std::vector<QToolBar *>> Rows;
  std::vector<int> Used;
  for (const char *Name : Names) {
    auto *Bar = Window.findChild<QToolBar *>(QString::fromLatin1(Name), Qt::FindDirectChildrenOnly);
    if (Bar == nullptr)
      continue;
    Bar->ensurePolished();
    const int Width = Bar->sizeHint().width();
    std::size_t Row = 0;
    while (Row < Rows.size() && Used[Row] + Width > Available)
      ++Row;
    if (Row == Rows.size()) {
      Rows.emplace_back();
      Used.push_back(0);
    }
    Rows[Row].push_back(Bar);
    Used[Row] += Width;
  }
  if (Rows.size() < 2)
    return;
  for (const std::vector<QToolBar *> &Row : Rows)
    for (QToolBar *Bar : Row)
      Window.removeToolBar(Bar);
  for (const std::vector<QToolBar *> &Row : Rows) {
    if (&Row != &Rows.front())
      Window.addToolBarBreak();
    for (QToolBar *Bar : Row) {
      Window.addToolBar(Bar);
      Bar->show();
    }
  }
}

// The picture format normalized as the kernel expects it: 24 bits for pictures of 15 to 32 bits
// per pixel, 8 bits (with their palette) for the others.
PBitmap *ToBitmap(const QImage &Image, bool &Grey) {
  const int Depth = Image.depth();
  if (Depth >= 15) {
    const QImage Rgb = Image.convertToFormat(QImage::Format_RGB888);
    auto *Bitmap = new PBitmap(Rgb.width(), Rgb.height(), 24);
    for (int Y = 0; Y < Rgb.height(); ++Y) {
      const uchar *From = Rgb.constScanLine(Y);
      std::uint8_t *To = Bitmap->ScanLine(Y);
      for (int X = 0; X < Rgb.width(); ++X) {
        To[3 * X] = From[3 * X + 2];
        To[3 * X + 1] = From[3 * X + 1];
        To[3 * X + 2] = From[3 * X];
      }
    }
    return Bitmap;
  }
  Grey = false;
  const QImage Indexed = Image.convertToFormat(QImage::Format_Indexed8);
  auto *Bitmap = new PBitmap(Indexed.width(), Indexed.height(), 8);
  for (QRgb Entry : Indexed.colorTable())
    Bitmap->Palette.push_back(Entry & 0x00FFFFFFu);
  for (int Y = 0; Y < Indexed.height(); ++Y)
    std::memcpy(Bitmap->ScanLine(Y), Indexed.constScanLine(Y),
                static_cast<std::size_t>(Indexed.width()));
  return Bitmap;
}

// The folder a file dialog made now starts in: the one last visited, as Qt keeps it for the user,
// or else the working folder.
QString FileDialogsStartFolder() {
  const QSettings Settings(QSettings::UserScope, QStringLiteral("QtProject"));
  const QUrl Last = Settings.value(QStringLiteral("FileDialog/lastVisited")).toUrl();
  if (Last.isLocalFile() && QFileInfo(Last.toLocalFile()).isDir())
    return Last.toLocalFile();
  return QDir::currentPath();
}

} // namespace

TForm_Main::TForm_Main(QWidget *Owner) : QMainWindow(Owner) {
  Form_Main = this;
  // Mesa's software renderer compiles the views' programs on the window's thread as they first
  // paint; drawn aside now, they are compiled on another processor while the window is made.
  FFirstPictureAside = TRVLTavrelView::DrawFirstPictureAside(&TForm_Main::LoadViewState);
  // A large model the history lets go of (an undone paste's copy when a new edit is made, a
  // deletion's model when the history is cleared) is deleted as a file is read, the window
  // answering; from another thread, or during a file operation, it goes at once.
  SetObjectRelease([this](PObject *Object) {
    const auto Delete = [Object] { ReleaseOwned(Object, true, "", __FILE__, __LINE__); };
    const auto Release = [this, Object, &Delete] {
      if (IsLargeEdit(*Object))
        RunLargeEdit(*this, Delete);
      else
        Delete();
    };
    if (QThread::currentThread() != thread() ||
        !TRVLSceneOwner::Run(this, Release, TRVLSceneOwner::TWhileLent::Skip))
      Delete();
  });
  // 1. The window's design-time components.
  CreateComponents();
  // 3. The snapper.
  FSnapper = new TRVLSnapper;
  // 4. The render manager and what it is lent.
  FRenderManager = new TRVLManager(FOptionsManager, *RVLTavrelPovCommunicator);
  FRenderManager->ImageList = PngImageList_Manager16;
  FRenderManager->UndoRedoManager = &UndoRedoManager;
  FRenderManager->Snapper = FSnapper;
  FRenderManager->ColorDialog = ColorDialog;
  FRenderManager->OpenDialog = OpenDialog;
  FRenderManager->SaveDialog = SaveDialog;
  FRenderManager->OpenPictureDialog = OpenPictureDialog;
  FRenderManager->SavePictureDialog = SavePictureDialog;
  FRenderManager->FontDialog = FontDialog;
  FRenderManager->AnimationManager = &RVLAnimationManager;
  FRenderManager->OnFrameOnEditionChange = [this](int Frame) { FrameOnEditionChanged(Frame); };
  FRenderManager->OnFrameCountChange = [this](int Count) { FrameCountChanged(Count); };
  // 5. The animation manager and its suspended playback thread.
  RVLAnimationManager.FManager = FRenderManager;
  RVLAnimationManager.OnPlay = [this](TRVLAnimationManager *Sender) {
    AnimationStateChanged(Sender);
  };
  RVLAnimationManager.OnThreadExecution = [this](TRVLAnimationManager *Sender) {
    AnimationFrameStep(Sender);
  };
  // Each step runs on this window's thread, between its other events; none while a scene file is
  // read or written off this thread, which no step may change or draw meanwhile. A step that comes
  // then waits for the scenes: the playback thread waits for each step to end before it posts the
  // next, and one left undone would stop playback for good.
  RVLAnimationManager.OnPostStep = [this](std::function<void()> Step) {
    QueueCall(this, [this, Step = std::move(Step)] {
      TRVLSceneOwner::Run(this, Step, TRVLSceneOwner::TWhileLent::Hold);
    });
  };
  RVLAnimationManager.StartThread();
  // 7. The render link's monitor; another modeler owning it is no failure.
  FAnotherInstance = false;
  try {
    RVLTavrelPovCommunicator->StartMonitor();
  } catch (const EMonitorActive &) {
    FAnotherInstance = true;
  } catch (const EIPCAbort &Error) {
    // The link's folder cannot be used: the message says which and whose it is.
    throw std::runtime_error("An error has occurred starting Tavrel3D-POV-Ray communicator\n" +
                             std::string(Error.what()));
  } catch (...) {
    throw std::runtime_error("An error has occurred starting Tavrel3D-POV-Ray communicator");
  }
  // 8. to 12.
  FViewsSuspended = 0;
  FSession = nullptr;
  FFirstActivation = true;
  FPendingSelection = nullptr;
  Step("An error has occurred setting the scene node data size", [this] { CreateSceneEditing(); });
  PropertyClickPoint = QPoint(-1, -1);
  FTextureAxisMode = false;
  Step("An error has occurred loading cursors", [this] { CreateCursors(); });
  // 13. The caption with the automatic name.
  SetCaption();
  // 14. to 16. The highlighters exist before the options are read, which fill them.
  Step("An error has occurred initializing editor highlighters", [this] { InitHighlighters(); });
  Step("An error has occurred loading data from registry", [this] { LoadOptions(); });
  Step("An error setting user preferences", [this] { ApplyUserPreferences(); });
  // 17. and 18. Help: there is no help file, but its name and the contexts are kept.
  Step("An error has occurred setting application help file name", [this] {
    FHelpFile = (QCoreApplication::applicationDirPath() + QStringLiteral("/Help/Tavrel3D.chm"))
                    .toStdString();
  });
  Step("An error has setting Help Context for dialogs", [this] {
    for (const TPopupRow &Row : Popups)
      PopupDialog(Row.Name)->HelpContext = Row.HelpContext;
  });
  // 19. The kernel reads pictures through this window.
  Step("An error has occurred initializing Bitmap converters", [this] {
    PBitmapConverter::BitmapConverter().OnGetBitmap =
        [this](PBitmap *&Bitmap, const std::string &FileName, int &BitsPerSample, bool &Gray) {
          bool Grey = Gray;
          int Depth = BitsPerSample;
          LoadImageFile(Bitmap, FileName, Grey, Depth);
          Gray = Grey;
          if (Grey)
            BitsPerSample = Depth;
        };
    PBitmapConverter::BitmapConverter().OnCheckBitmap = &TForm_Main::WhyImageFileUnreadable;
  });
  // 21. Qt paints every widget double-buffered: nothing to switch on.
}

// What the close left (or everything, when the window never closed) goes without storing
// anything: a refused second instance leaves the first one's options alone.
TForm_Main::~TForm_Main() {
  SetObjectRelease(nullptr);
  // The time line's mouse hears no event once the window's members start to go.
  delete TRVLMainTimeLineMouse::Of(*this);
  // The focus leaves the window's widgets only once this part is gone; the application's focus
  // news would reach a window that is no longer one.
  QObject::disconnect(qApp, nullptr, this, nullptr);
  // Nor do the application's events (the deactivation as the window closes, among them).
  delete FApplicationEvents;
  FApplicationEvents = nullptr;
  RVLAnimationManager.TerminateThread();
  // The time control goes with the window's children, after the player.
  RVLAnimationManager.OnFaderChange = nullptr;
  if (Form_MaterialEditor != nullptr) {
    Form_MaterialEditor->ReleaseScene();
    // The render manager and the link go with this window.
    Form_MaterialEditor->RenderManager = nullptr;
    Form_MaterialEditor->OnRenderingByRequest = nullptr;
  }
  delete FSession;
  FSession = nullptr;
  DeleteReleasedSessionsUntil(std::chrono::steady_clock::time_point::max());
  if (PBitmapConverter::BitmapConverter().OnGetBitmap)
    PBitmapConverter::BitmapConverter().OnGetBitmap = nullptr;
  PBitmapConverter::BitmapConverter().OnCheckBitmap = nullptr;
  RVLAnimationManager.FManager = nullptr;
  if (FRenderManager != nullptr)
    FRenderManager->AnimationManager = nullptr;
  delete FRenderManager;
  delete FSnapper;
  delete RVLTavrelPovCommunicator;
  if (Form_Main == this)
    Form_Main = nullptr;
}

QFileDialog *TForm_Main::SharedFileDialog(int Index) {
  static const char *const Names[] = {"OpenDialog", "SaveDialog", "OpenPictureDialog",
                                      "SavePictureDialog"};
  QPointer<QFileDialog> &Dialog = FFileDialogs[Index];
  if (Dialog == nullptr) {
    Dialog = new QFileDialog(this, QString(), FFileDialogsFolder);
    Dialog->setObjectName(QString::fromLatin1(Names[Index]));
  }
  return Dialog;
}

QColorDialog *TForm_Main::SharedColorDialog() {
  if (FColorDialog == nullptr) {
    FColorDialog = new QColorDialog(this);
    FColorDialog->setObjectName(QStringLiteral("ColorDialog"));
  }
  return FColorDialog;
}

QFontDialog *TForm_Main::SharedFontDialog() {
  if (FFontDialog == nullptr) {
    FFontDialog = new QFontDialog(this);
    FFontDialog->setObjectName(QStringLiteral("FontDialog"));
  }
  return FFontDialog;
}

void TForm_Main::CreateComponents() {
  setObjectName(QStringLiteral("Form_Main"));
  RVLTavrelPovCommunicator = new TRVLTavrelPovCommunicator(this);
  PngImageList_Manager16 = new TRVLImageList(QSize(16, 16), this);
  PngImageList_Manager16->setObjectName(QStringLiteral("PngImageList_Manager16"));
  FillImageList(*PngImageList_Manager16, TRVLGlyphList::Objects);
  PngImageList_Plugins = new TRVLImageList(QSize(16, 16), this);
  PngImageList_Plugins->setObjectName(QStringLiteral("PngImageList_Plugins"));
  // Making a file dialog reads its folder, tens of milliseconds of a start that may open no file:
  // each is made when first asked for, where it would have started now.
  FFileDialogsFolder = FileDialogsStartFolder();
  const auto Lent = [Form = QPointer<TForm_Main>(this)](int Index) {
    return TRVLFileDialogLink(std::function<QFileDialog *()>([Form, Index]() -> QFileDialog * {
      return Form ? Form->SharedFileDialog(Index) : nullptr;
    }));
  };
  OpenDialog = Lent(0);
  SaveDialog = Lent(1);
  OpenPictureDialog = Lent(2);
  SavePictureDialog = Lent(3);
  // Nor are the colour and font dialogs made before a colour or a font is chosen: some 30 ms of
  // the window's thread as it starts, while the drawings aside that its first paint waits for
  // share the processors and the heap with it.
  ColorDialog = TRVLColorDialogLink(
      std::function<QColorDialog *()>([Form = QPointer<TForm_Main>(this)]() -> QColorDialog * {
        return Form ? Form->SharedColorDialog() : nullptr;
      }));
  FontDialog = TRVLFontDialogLink(
      std::function<QFontDialog *()>([Form = QPointer<TForm_Main>(this)]() -> QFontDialog * {
        return Form ? Form->SharedFontDialog() : nullptr;
      }));

  // The scene tree and the dialogs panel on the left, the viewer and the time line on the right.
  auto *Splitter = new QSplitter(Qt::Horizontal, this);
  Splitter->setObjectName(QStringLiteral("Splitter_EditTab"));
  auto *Left = new QSplitter(Qt::Vertical, Splitter);
  Left->setObjectName(QStringLiteral("Panel_Edit_Select"));
  VirtualDrawTree_Main = new TRVLSceneTreeView(Left);
  VirtualDrawTree_Main->setObjectName(QStringLiteral("VirtualDrawTree_Main"));
  RVLDialogsManager_Modeller = new TRVLDialogsManager(Left);
  RVLDialogsManager_Modeller->setObjectName(QStringLiteral("RVLDialogsManager_Modeller"));
  ScrollBox_Dialogs = new QScrollArea(Left);
  ScrollBox_Dialogs->setObjectName(QStringLiteral("ScrollBox_Dialogs"));
  ScrollBox_Dialogs->setFrameShape(QFrame::NoFrame);
  // The dialogs manager places the forms in the panel and sets its height; the panel follows the
  // box's width, and is no narrower than its widest form (see ConnectTransformDialogs).
  ScrollBox_Dialogs->setWidgetResizable(false);
  Panel_Dialogs = new QWidget();
  Panel_Dialogs->setObjectName(QStringLiteral("Panel_Dialogs"));
  ScrollBox_Dialogs->setWidget(Panel_Dialogs);
  RVLDialogsManager_Modeller->SetDialogsParent(Panel_Dialogs);
  // Height gained or lost by the column goes to the dialogs panel; the scene tree keeps its own.
  Left->setStretchFactor(0, 0);
  Left->setStretchFactor(2, 1);
  auto *Right = new QSplitter(Qt::Vertical, Splitter);
  Right->setObjectName(QStringLiteral("Panel2"));
  // A platform without OpenGL (the offscreen one of tests and headless runs) cannot compose
  // OpenGL views into a window: there the viewer keeps its views and their data outside the
  // window, never shown, instead of failing the window's every paint.
  if (QOpenGLContext().create()) {
    TavrelViewer = new TRVLTavrelViewer(Right);
  } else {
    TavrelViewer = new TRVLTavrelViewer;
    FDetachedViewer.reset(TavrelViewer);
    auto *NoViews = new QLabel(QStringLiteral("No OpenGL on this display"), Right);
    NoViews->setAlignment(Qt::AlignCenter);
  }
  // The grid's and the world axis's programs compiled aside too, now that there are a grid and
  // an axis to draw.
  TRVLTavrelView::DrawGridAndWorldAxisAside(*FFirstPictureAside, &TForm_Main::LoadViewState,
                                            TavrelViewer->Grid, TavrelViewer->WorldAxis,
                                            TavrelViewer->Colors);
  // And Qt's program that composes the window with its views, which the window's first
  // composition takes once the views have painted: drawn after the drawings that their first
  // paint waits for, so as not to hold those back.
  FWindowCompositionAside = TGLControl::DrawWindowCompositionAside(FFirstPictureAside->Ends());
  TavrelViewer->setObjectName(QStringLiteral("TavrelViewer"));
  TavrelViewer->LoadFormValues();
  TavrelViewer->Loaded();
  CreateTimeLinePanel(Right);
  Splitter->setStretchFactor(0, 1);
  Splitter->setStretchFactor(1, 3);
  setCentralWidget(Splitter);

  RVLStatusBar_Main = new TRVLStatusBar(this);
  RVLStatusBar_Main->setObjectName(QStringLiteral("RVLStatusBar_Main"));
  for (int I = 0; I < 3; ++I) {
    FStatusPanels[I] = new QLabel(RVLStatusBar_Main);
    FStatusPanels[I]->setObjectName(QStringLiteral("Panel%1").arg(I));
    FStatusPanels[I]->setMinimumWidth(120);
    RVLStatusBar_Main->addPermanentWidget(FStatusPanels[I]);
  }
  // The third panel shows the frame on edition.
  FStatusPanels[2]->setMinimumWidth(140);
  FStatusPanels[2]->setAlignment(Qt::AlignCenter);
  setStatusBar(RVLStatusBar_Main);

  CreateDialogs();
  CreateActions();
  CreateMenus();
  CreateToolBars();
  CreateManipulatorTools();
  WrapToolBarRows(*this, {"ToolBar_File", "ToolBar_Edit", "ToolBar_Tools", "ToolBar_Windows",
                          "ToolBar_Render"});
  CreateDebugPanel();
  ConnectHandleDialogs();
  ConnectShapeDialogs();
  ConnectModelDialogs();
  ConnectTransformDialogs();
  ConnectViewer();
  ConnectSystemClipboard();
  ConnectTextEditor();
  CreateTimeLineMenus();
  // Deletes and undone creations take items out of the scene without a dialog's notice. Every
  // edit, undo and redo may change what the views draw (a colour as much as a shape), and a view
  // keeps the picture it drew of a large scene until it learns of a change: each one tells it.
  UndoRedoManager.OnChange = [this](TRVLUndoRedoManager *) {
    MarkRemovedReportItems();
    if (TavrelViewer != nullptr)
      InvalidateViews();
  };
  UndoRedoManager.OnModifiedChange = [this](TRVLUndoRedoManager *) {
    UndoRedoManagerModifiedChange();
  };
  CreateDocumentComponents();
  CreateRenderComponents();
  InstallWindowPlacer();
  LoadWindowLayout();
}

void TForm_Main::CreateDialogs() {
  auto TopKey = [](QObject *, std::string &Key) { Key = ApplicationRegistryTopKey(); };
  auto Remember = [this](QObject *, bool &Value) { Value = RememberDialogsState(); };
  for (const char *Name : ObjectDialogs) {
    // The transform and shape dialogs are built; the others are stand-ins until their editors
    // land.
    TRVLCustomObjectDialog *Dialog = CreateTransformDialog(Name);
    if (Dialog == nullptr)
      Dialog = NewShapeHandleDialog(Name, this);
    if (Dialog == nullptr)
      Dialog = NewShapeAttributeDialog(Name, this);
    if (Dialog == nullptr)
      Dialog = CreatePropertyDialog(Name);
    if (Dialog == nullptr)
      Dialog = NewModelDialog(Name, this);
    if (Dialog == nullptr)
      Dialog = new TRVLFormlessObjectDialog(this);
    Dialog->setObjectName(QString::fromLatin1(Name));
    Dialog->UndoRedoManager = &UndoRedoManager;
    Dialog->ColorDialog = ColorDialog;
    Dialog->OpenDialog = OpenDialog;
    Dialog->SaveDialog = SaveDialog;
    Dialog->OpenPictureDialog = OpenPictureDialog;
    Dialog->SavePictureDialog = SavePictureDialog;
    Dialog->FontDialog = FontDialog;
    Dialog->ImageList = PngImageList_Manager16;
    Dialog->OnGetApplicationRegistryTopKey = TopKey;
    Dialog->OnGetRememberLastSessionState = Remember;
    Dialog->OnRequestObjectSelection = [this](PObject *Object) { ObjectSelectionRequest(Object); };
    // An attribute the dialog shows (a worn texture, a chosen pigment) opens in the material
    // editor.
    Dialog->OnRequestOpticalSelection = [](POptical *Optical) {
      if (Form_MaterialEditor == nullptr || Optical == nullptr)
        return;
      ShowInFront(Form_MaterialEditor);
      Form_MaterialEditor->OpticalSelectionRequest(Optical);
    };
    RVLDialogsManager_Modeller->AddCustomDialog(Dialog);
  }
  for (const TPopupRow &Row : Popups) {
    TRVLCustomObjectPropertyPopupDialog *Dialog = CreatePopupPropertyDialog(Row.Name);
    if (Dialog == nullptr)
      Dialog = new TRVLFormlessObjectPropertyPopupDialog(this);
    Dialog->setObjectName(QString::fromLatin1(Row.Name));
    Dialog->UndoRedoManager = &UndoRedoManager;
    Dialog->ColorDialog = ColorDialog;
    Dialog->FontDialog = FontDialog;
    Dialog->OpenDialog = OpenDialog;
    Dialog->SaveDialog = SaveDialog;
    Dialog->OpenPictureDialog = OpenPictureDialog;
    Dialog->SavePictureDialog = SavePictureDialog;
    Dialog->ImageList = PngImageList_Manager16;
    Dialog->OnGetApplicationRegistryTopKey = TopKey;
    Dialog->OnGetRememberLastSessionState = Remember;
  }
}

void TForm_Main::CreateActions() {
  ActionList_Main = new QObject(this);
  ActionList_Main->setObjectName(QStringLiteral("ActionList_Main"));
  auto Add = [this](const char *Name, const QString &Text, const QKeySequence &Key, bool Enabled) {
    auto *Action = new QAction(Text, ActionList_Main);
    Action->setObjectName(QString::fromLatin1(Name));
    Action->setShortcut(Key);
    Action->setShortcutContext(Qt::WindowShortcut);
    Action->setEnabled(Enabled);
    addAction(Action);
    return Action;
  };
  for (const TActionRow &Row : Actions) {
    QAction *Action = Add(Row.Name, QString::fromLatin1(Row.Caption),
                          QKeySequence(QString::fromLatin1(Row.Shortcut)), Row.Enabled);
    SplitHint(nullptr, Action, QString::fromLatin1(Row.Hint));
  }
  for (const TToolRow &Row : Tools) {
    QAction *Action =
        Add(Row.Action, QString::fromLatin1(Row.Hint), ToolKey(Row.DefaultKey), false);
    Action->setCheckable(true);
    SplitHint(nullptr, Action, QString::fromLatin1(Row.Hint));
  }
  Add("Action_ResetCameraTools", QStringLiteral("Reset Camera Tools"), QKeySequence(Qt::Key_Escape),
      false);
  SetEditActionGlyphs(ActionList_Main->findChildren<QAction *>());
  connect(Action("Action_DefocusAllControls"), &QAction::triggered, this,
          [this] { Action_DefocusAllControlsExecute(); });
  // Help: there is no help file, so the contents command does nothing.
  connect(Action("Action_HelpContents"), &QAction::triggered, this, [] {});
  connect(Action("Action_About"), &QAction::triggered, this,
          [this] { Action_AboutExecute(Action("Action_About")); });
}

void TForm_Main::CreateMenus() {
  QMenuBar *MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  auto TopMenu = [&](const char *Name, const QString &Text) {
    auto *Menu = new QMenu(Text, this);
    Menu->setObjectName(QString::fromLatin1(Name));
    Menu->menuAction()->setObjectName(QString::fromLatin1(Name));
    MainMenu1->addMenu(Menu);
    return Menu;
  };
  auto Carried = [&](QMenu *Menu, const char *Name, const char *ActionName) {
    QAction *Item = MenuItem(Menu, Name, QString(), false);
    CarryAction(Item, Action(ActionName));
    return Item;
  };

  QMenu *FileMenu = TopMenu("MenuItem_MainMenu_File", QStringLiteral("&File"));
  MenuItem(FileMenu, "MenuItem_MainMenu_New", QStringLiteral("&New"), false);
  MenuItem(FileMenu, "MenuItem_MainMenu_Open", QStringLiteral("&Open..."), false);
  QMenu *Reopen = SubMenu(this, FileMenu, "MenuItem_MainMenu_Reopen", QStringLiteral("&Reopen"));
  for (int I = 0; I < 10; ++I)
    MenuItem(Reopen, QStringLiteral("Reopen%1").arg(I).toLatin1().constData(),
             QStringLiteral("(empty)"), false)
        ->setVisible(I == 0);
  QMenu *Templates =
      SubMenu(this, FileMenu, "MenuItem_OpenSceneTemplate", QStringLiteral("Open Scene &Template"));
  for (int I = 0; I < 10; ++I)
    MenuItem(Templates, QStringLiteral("OpenTemplate%1").arg(I).toLatin1().constData(),
             QStringLiteral("(empty)"), false)
        ->setVisible(I == 0);
  Carried(FileMenu, "MenuItem_MainMenu_Save", "Action_Save");
  MenuItem(FileMenu, "MenuItem_MainMenu_SaveAs", QStringLiteral("Save &As..."), false);
  QAction *Merge = MenuItem(FileMenu, "MenuItem_MainMenu_Merge", QStringLiteral("Merge"), false);
  SplitHint(nullptr, Merge,
            QStringLiteral("Open a File and Merge its Contents With the Current "
                           "Scene"));
  FileMenu->addSeparator();
  QAction *Exit = MenuItem(FileMenu, "MenuItem_MainMenu_Exit", QStringLiteral("E&xit"), true);
  connect(Exit, &QAction::triggered, this, &QWidget::close);

  QMenu *EditMenu = TopMenu("MenuItem_MainMenu_Edit", QStringLiteral("&Edit"));
  Carried(EditMenu, "MenuItem_MainMenu_Undo", "Action_Undo");
  Carried(EditMenu, "MenuItem_MainMenu_Redo", "Action_Redo");
  EditMenu->addSeparator();
  Carried(EditMenu, "MenuItem_MainMenu_UndoMultiple", "Action_UndoMultiple");
  Carried(EditMenu, "MenuItem_MainMenu_RedoMultiple", "Action_RedoMultiple");
  EditMenu->addSeparator();
  Carried(EditMenu, "MenuItem_MainMenu_Cut", "Action_Cut");
  Carried(EditMenu, "MenuItem_MainMenu_Copy", "Action_Copy");
  Carried(EditMenu, "MenuItem_MainMenu_CopySpecial", "Action_CopySpecial");
  Carried(EditMenu, "MenuItem_MainMenu_Paste", "Action_Paste");
  Carried(EditMenu, "MenuItem_MainMenu_Delete", "Action_Delete");
  Carried(EditMenu, "MenuItem_MainMenu_FreeDependenciesAndDelete",
          "Action_FreeDependenciesAndDelete");
  EditMenu->addSeparator();
  Carried(EditMenu, "MenuItem_MainMenu_Rename", "Action_Rename");

  QMenu *ViewMenu = TopMenu("MenuItem_MainMenu_View", QStringLiteral("&View"));
  connect(
      MenuItem(ViewMenu, "MenuItem_MainMenu_ObjectsBar", QStringLiteral("Objects Tool Bar"), true),
      &QAction::triggered, this, [this] { MenuItem_MainMenu_ObjectsBarClick(); });
  QAction *TimeControl =
      MenuItem(ViewMenu, "MenuItem_MainMenu_TimeControl", QStringLiteral("Time Control"), true);
  TimeControl->setCheckable(true);
  TimeControl->setChecked(true);
  TimeControl->setStatusTip(QStringLiteral("Togle Time Control Visibility"));
  connect(TimeControl, &QAction::triggered, this, [this] { MenuItem_MainMenu_TimeControlClick(); });
  QAction *ObjectTracks =
      MenuItem(ViewMenu, "MenuItem_MainMenu_ObjectTracks", QStringLiteral("Object Tracks"), true);
  ObjectTracks->setCheckable(true);
  ObjectTracks->setStatusTip(QStringLiteral("Togle Object Tracks Panel Visibylity"));
  connect(ObjectTracks, &QAction::triggered, this,
          [this] { MenuItem_MainMenu_ObjectTracksClick(); });
  connect(
      MenuItem(ViewMenu, "MenuItem_MainMenu_LoadedPlugins", QStringLiteral("Loaded Plugins"), true),
      &QAction::triggered, this, [this] { MenuItem_MainMenu_LoadedPluginsClick(); });
  connect(
      MenuItem(ViewMenu, "MenuItem_MainMenu_PluginsInUse", QStringLiteral("Plugins in Use"), true),
      &QAction::triggered, this, [this] { MenuItem_MainMenu_PluginsInUseClick(); });
  QAction *Debug =
      MenuItem(ViewMenu, "MenuItem_MainMenu_DebugPanel", QStringLiteral("Debug Panel"), false);
  Debug->setVisible(false);

  QMenu *CreateMenu = TopMenu("MenuItem_MainMenu_Create", QStringLiteral("&Create"));
  CreateCreateMenu(CreateMenu);
  MenuItem_MainMenu_Plugins =
      SubMenu(this, CreateMenu, "MenuItem_MainMenu_Plugins", QStringLiteral("Plugins"));
  MenuItem_MainMenu_PluginsFirst = MenuItem(
      MenuItem_MainMenu_Plugins, "MenuItem_MainMenu_PluginsFirst", QStringLiteral("(Empty)"), true);
  connect(MenuItem_MainMenu_PluginsFirst, &QAction::triggered, this,
          [this] { MenuItem_MainMenu_PluginsFirstClick(MenuItem_MainMenu_PluginsFirst); });

  QMenu *ToolsMenu = TopMenu("MenuItem_MainMenu_Tools", QStringLiteral("&Tools"));
  MenuItem(ToolsMenu, "MenuItem_MainMenu_Text_Editor", QStringLiteral("Text Editor"), false);
  MenuItem(ToolsMenu, "MenuItem_MainMenu_LayersDialog", QStringLiteral("Layers Dialog"), false);
  MenuItem(ToolsMenu, "MenuItem_MainMenu_SceneSanity", QStringLiteral("Scene Sanity Report"),
           false);
  MenuItem(ToolsMenu, "MenuItem_MainMenu_ExternalFiles",
           QStringLiteral("Necessary External Files Summary"), false);

  QMenu *SearchMenu = TopMenu("MenuItem_MainMenu_Search", QStringLiteral("&Search"));
  QAction *Find = MenuItem(SearchMenu, "MenuItem_MainMenu_Find", QStringLiteral("Find"), true);
  Find->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
  connect(Find, &QAction::triggered, this, [this] { MenuItem_MainMenu_FindClick(); });

  QMenu *CommandsMenu = TopMenu("MenuItem_MainMenu_Commands", QStringLiteral("C&ommands"));
  QAction *EvaluateAll = MenuItem(CommandsMenu, "MenuItem_MainMenu_EvaluateAllSceneObjects",
                                  QStringLiteral("Evaluate All Scene Objects"), true);
  connect(EvaluateAll, &QAction::triggered, this,
          [this, EvaluateAll] { MenuItem_MainMenu_EvaluateAllSceneObjectsClick(EvaluateAll); });
  connect(MenuItem(CommandsMenu, "MenuItem_MainMenu_UnevaluateAllSceneObjects",
                   QStringLiteral("Unevaluate All Scene Objects"), true),
          &QAction::triggered, this,
          [this] { MenuItem_MainMenu_UnevaluateAllSceneObjectsClick(); });
  QAction *EvaluateSome =
      MenuItem(CommandsMenu, "MenuItem_MainMenu_EvaluateAllSceneObjectsButUnionsAndMerges",
               QStringLiteral("Evaluate All Scene Objects But Unions And Merges"), true);
  connect(EvaluateSome, &QAction::triggered, this, [this, EvaluateSome] {
    MenuItem_MainMenu_EvaluateAllSceneObjectsButUnionsAndMergesClick(EvaluateSome);
  });

  QMenu *RenderMenu = TopMenu("MenuItem_MainMenu_Render", QStringLiteral("&Render"));
  Carried(RenderMenu, "MenuItem_MainMenu_RenderCurrentFrame", "Action_RenderCurrentFrame");
  Carried(RenderMenu, "MenuItem_MainMenu_RenderSelectedFrames", "Action_RenderSelectedFrames");
  RenderMenu->addSeparator();
  Carried(RenderMenu, "MenuItem_MainMenu_QuickRenderCurrentFrame",
          "Action_QuickRenderCurrentFrame");
  Carried(RenderMenu, "MenuItem_MainMenu_QuickRenderSelectedFrames",
          "Action_QuickRenderSelectedFrames");

  QMenu *WindowMenu = TopMenu("MenuItem_MainMenu_Window", QStringLiteral("&Window"));
  QAction *MaterialEditor = MenuItem(WindowMenu, "MenuItem_MainMenu_MaterialEditor",
                                     QStringLiteral("Material Editor"), true);
  MaterialEditor->setShortcut(QKeySequence(Qt::Key_F12));
  connect(MaterialEditor, &QAction::triggered, this, [this] { ShowMaterialEditor(); });
  QAction *TimeLine =
      MenuItem(WindowMenu, "MenuItem_MainMenu_TimeLine", QStringLiteral("Time Line"), true);
  TimeLine->setShortcut(QKeySequence(Qt::Key_F11));
  connect(TimeLine, &QAction::triggered, this, [this] { ShowObjectsTimeLine(); });

  QMenu *SettingsMenu = TopMenu("MenuItem_MainMenu_Settings", QStringLiteral("Setti&ngs"));
  connect(MenuItem(SettingsMenu, "MenuItem_Options", QStringLiteral("Options..."), true),
          &QAction::triggered, this, [this] { MenuItem_OptionsClick(); });
  CreateAnimationMenus(SettingsMenu);

  QMenu *HelpMenu = TopMenu("MenuItem_MainMenu_Help", QStringLiteral("&Help"));
  Carried(HelpMenu, "MenuItem_MainMenu_HelpContents", "Action_HelpContents");
  MenuItem(HelpMenu, "MenuItem_MainMenu_HelpOnModeler", QStringLiteral("Help on Modeler"), false);
  Carried(HelpMenu, "MenuItem_MainMenu_About", "Action_About");
}

void TForm_Main::CreateToolBars() {
  auto Bar = [this](const char *Name, const QString &Title) {
    QToolBar *ToolBar = addToolBar(Title);
    ToolBar->setObjectName(QString::fromLatin1(Name));
    return ToolBar;
  };
  auto Button = [](QToolBar *ToolBar, const char *Name, const QString &Text, QAction *Target,
                   const QString &Hint) {
    auto *ToolButton = new QToolButton(ToolBar);
    ToolButton->setObjectName(QString::fromLatin1(Name));
    if (Target != nullptr)
      ToolButton->setDefaultAction(Target);
    else {
      ToolButton->setText(Text);
      ToolButton->setEnabled(false);
    }
    if (!Hint.isEmpty())
      SplitHint(ToolButton, nullptr, Hint);
    ToolBar->addWidget(ToolButton);
    return ToolButton;
  };
  QToolBar *File = Bar("ToolBar_File", QStringLiteral("File"));
  Button(File, "ToolButton_New", QStringLiteral("New"), nullptr, QStringLiteral("New"));
  Button(File, "ToolButton_Open", QStringLiteral("Open"), nullptr, QStringLiteral("Open"));
  Button(File, "ToolButtonSave", QString(), Action("Action_Save"), QString());
  QToolBar *Edit = Bar("ToolBar_Edit", QStringLiteral("Edit"));
  Button(Edit, "ToolButton_Cut", QString(), Action("Action_Cut"), QString());
  Button(Edit, "ToolButton_Copy", QString(), Action("Action_Copy"), QString());
  Button(Edit, "ToolButton_Paste", QString(), Action("Action_Paste"), QString());
  Button(Edit, "ToolButton_Delete", QString(), Action("Action_Delete"), QString());
  Button(Edit, "ToolButton_FreeDependenciesAndDelete", QString(),
         Action("Action_FreeDependenciesAndDelete"), QString());
  Edit->addSeparator();
  Button(Edit, "ToolButton_Undo", QString(), Action("Action_Undo"), QString());
  Button(Edit, "ToolButton_Redo", QString(), Action("Action_Redo"), QString());
  QToolBar *Tool = Bar("ToolBar_Tools", QStringLiteral("Tools"));
  for (const TToolRow &Row : Tools)
    Button(Tool, Row.Button, QString(), Action(Row.Action), QString());
  QToolBar *Windows = Bar("ToolBar_Windows", QStringLiteral("Windows"));
  Button(Windows, "ToolButton_TextEditor", QStringLiteral("Text Editor"), nullptr,
         QStringLiteral("Text Editor"));
  Button(Windows, "ToolButton_LayersDialog", QStringLiteral("Layers"), nullptr,
         QStringLiteral("Layers Dialog"));
  Button(Windows, "ToolButton_SanityReport", QStringLiteral("Sanity"), nullptr,
         QStringLiteral("Scene Sanity Report"));
  QToolButton *ViewScript = Button(Windows, "ToolButton1", QStringLiteral("View Script"), nullptr,
                                   QStringLiteral("View the generated POV script"));
  ViewScript->setEnabled(true);
  connect(ViewScript, &QToolButton::clicked, this, [this] { ToolButton1Click(this); });
  Button(Windows, "ToolButton_POV", QStringLiteral("POV-Ray"), nullptr,
         QStringLiteral("Start POV-Ray"));
  QToolButton *Material = Button(Windows, "ToolButton_MaterialEditor", QStringLiteral("Materials"),
                                 nullptr, QStringLiteral("Material Editor"));
  Material->setEnabled(true);
  connect(Material, &QToolButton::clicked, this, [this] { ShowMaterialEditor(); });
  QToolButton *TimeLine = Button(Windows, "ToolButton_TimeLine", QStringLiteral("Time Line"),
                                 nullptr, QStringLiteral("Time Line"));
  TimeLine->setEnabled(true);
  connect(TimeLine, &QToolButton::clicked, this, [this] { ShowObjectsTimeLine(); });
  QToolBar *Render = Bar("ToolBar_Render", QStringLiteral("Render"));
  Button(Render, "ToolButton_RenderCurrentFrame", QString(), Action("Action_RenderCurrentFrame"),
         QString());
  Button(Render, "ToolButton_QuickRenderCurrentFrame", QString(),
         Action("Action_QuickRenderCurrentFrame"), QString());
}

void TForm_Main::CreateCursors() {
  // The nine custom cursors of the views, as the platform draws them.
  const QCursor OpenHand(Qt::OpenHandCursor);
  const QCursor ZoomWindow(Qt::CrossCursor);
  const QCursor ZoomDynamic(Qt::SizeVerCursor);
  const QCursor ZoomTarget(Qt::CrossCursor);
  const QCursor Rotate(Qt::SizeAllCursor);
  const QCursor Dolly(Qt::SizeVerCursor);
  const QCursor Roll(Qt::SizeHorCursor);
  const QCursor Orbit(Qt::ClosedHandCursor);
  TRVLCameraCursors &Cursors = TavrelViewer->Cursors.CameraCursors;
  Cursors.TranslateCursor = OpenHand;
  Cursors.ZoomWindowCursor = ZoomWindow;
  Cursors.ZoomDynamicCursor = ZoomDynamic;
  Cursors.ZoomTargetCursor = ZoomTarget;
  Cursors.RotateCursor = Rotate;
  Cursors.DollyCursor = Dolly;
  Cursors.RollCursor = Roll;
  Cursors.OrbitCursor = Orbit;
}

void TForm_Main::SetCaption() {
  setWindowTitle(MainCaption() + QStringLiteral(" - ") + QString::fromStdString(File.FileName));
}

void TForm_Main::ShowCaptionNow(const std::string &FileName) {
  setWindowTitle(MainCaption() + QStringLiteral(" - ") + QString::fromStdString(FileName));
  if (auto *X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
    Platform::XFlush(X11->connection());
}

QAction *TForm_Main::Action(const char *Name) const {
  return ActionList_Main->findChild<QAction *>(QString::fromLatin1(Name),
                                               Qt::FindDirectChildrenOnly);
}

QToolButton *TForm_Main::ToolButton(const char *Name) const {
  return findChild<QToolButton *>(QString::fromLatin1(Name));
}

QString TForm_Main::StatusPanelText(int Index) const { return FStatusPanels[Index]->text(); }

TRVLCustomDialog *TForm_Main::ObjectDialog(const char *Name) const {
  return findChild<TRVLCustomDialog *>(QString::fromLatin1(Name), Qt::FindDirectChildrenOnly);
}

TRVLCustomPopupDialog *TForm_Main::PopupDialog(const char *Name) const {
  return findChild<TRVLCustomPopupDialog *>(QString::fromLatin1(Name), Qt::FindDirectChildrenOnly);
}

const std::vector<const char *> &TForm_Main::ObjectDialogNames() { return ObjectDialogs; }

const std::vector<const char *> &TForm_Main::PopupDialogNames() {
  static const std::vector<const char *> Names = [] {
    std::vector<const char *> Result;
    for (const TPopupRow &Row : Popups)
      Result.push_back(Row.Name);
    return Result;
  }();
  return Names;
}

// ---------------------------------------------------------------------------------------------
// Options

void TForm_Main::InitHighlighters() {
  FOptionsManager.TextEditorOptions()->SyntaxHighlightingOptions()->SetHighlighters(
      &FEditorHighlighters);
  auto *Pov = new TSynPovSyn;
  Pov->SetFilter(Pov->DefaultFilter());
  FEditorHighlighters.SetPovHighlighter(Pov);
  auto *PovNum = new TSynPovNumExpressionSyn(this);
  FEditorHighlighters.SetPovNumHighlighter(PovNum);
  PovNum->SetFilter(PovNum->DefaultFilter());
  auto *Ini = new TSynIniSyn;
  Ini->SetFilter(Ini->DefaultFilter());
  FEditorHighlighters.InsertHighlighter(Ini);
}

std::string TForm_Main::ApplicationRegistryTopKey() { return "Software\\Tavrel3D\\v1.0"; }

bool TForm_Main::RememberDialogsState() {
  return FOptionsManager.ModelerOptions()->DialogsOptions()->RememberStateBetweenSessions();
}

void TForm_Main::ApplyUserPreferences() {
  const TRVLModelerOptions &Modeler = *FOptionsManager.ModelerOptions();
  // 1. The undo buffer.
  UndoRedoManager.SetBufferLimit(Modeler.ActionBufferOptions()->BufferSize());
  // 2. and 3. The views' colours and grid.
  const TRVLModelerColorsOptions &Colors = *Modeler.ColorsOptions();
  TavrelViewer->Colors.SetPolygonOverlayColor(Colors.PolygonOverlayColor());
  TavrelViewer->Colors.SetBackgroundColor(Colors.BackgroundColor());
  TavrelViewer->Colors.SetMajorLinesColor(Colors.GridMajorLinesColor());
  TavrelViewer->Colors.SetMinorLinesColor(Colors.GridMinorLinesColor());
  const TRVLModelerGridsOptions &Grids = *Modeler.GridsOptions();
  TavrelViewer->Grid.MajorLinesCount = static_cast<int>(Grids.MajorLinesCount());
  TavrelViewer->Grid.MajorLinesSpacing = Grids.MajorLinesSpacing();
  TavrelViewer->Grid.MinorLines = static_cast<int>(Grids.MajorLinesDivisions()) - 1;
  // 4. The interpolation of new float keys.
  switch (Modeler.TimeLineOptions()->DefaultInterpolation()) {
  case TRVLModelerTimeLineOptions::ikClamp:
    PFloatKey::DefaultInterpolation() = PFloatKey::ikClamp;
    break;
  case TRVLModelerTimeLineOptions::ikLinear:
    PFloatKey::DefaultInterpolation() = PFloatKey::ikLinear;
    break;
  case TRVLModelerTimeLineOptions::ikCatmullRom:
    PFloatKey::DefaultInterpolation() = PFloatKey::ikCatmullRom;
    break;
  default:
    RVL_ALL_CASES_HANDLED();
  }
  // 5. The script writer's spelling.
  PPovSDL::PovSDL().SetUseBritishSpelling(
      FOptionsManager.ExporterOptions()->SpellingOptions()->UseBritishSpelling());
  // 6. The views' clipping planes.
  const TRVLModelerOpenGLOptions &OpenGL = *Modeler.OpenGLOptions();
  for (int I = 0; I < 4; ++I)
    if (TRVLTavrelView *View = TavrelViewer->GetViews(I)) {
      View->Projection().SetFar(static_cast<float>(OpenGL.Far()));
      View->Projection().SetNear(static_cast<float>(OpenGL.Near()));
    }
  // 7. The tools' keys.
  ApplyToolShortcuts();
  // 8. The snapper.
  FSnapper->Assign(*Modeler.SnapOptions());
  // 9. The time control.
  Step("An error has occurred initiating time control", [this, &Modeler] {
    if (Modeler.TimeControlVisible() == RVLAnimationManagerFrame->isHidden())
      MenuItem_MainMenu_TimeControlClick();
  });
  // 10. and 11. Playback.
  RVLAnimationManager.SetAnimationMode(static_cast<TRVLAnimationManager::TRVLAnimationMode>(
      Modeler.AnimationOptions()->AnimationMode()));
  RVLAnimationManager.SetFramesPerSecond(
      static_cast<int>(Modeler.AnimationOptions()->FramesPerSecond()));
}

void TForm_Main::ApplyToolShortcuts() {
  const TRVLModelerToolsShortcutsOptions &Keys =
      *FOptionsManager.ModelerOptions()->ToolsShortcutsOptions();
  for (const TToolRow &Row : Tools) {
    const char Key = (Keys.*Row.Key)();
    QAction *ToolAction = Action(Row.Action);
    ToolAction->setShortcut(ToolKey(std::string(1, Key)));
    const QString Description =
        QString::fromStdString(TRVLModelerToolsShortcutsOptions::Description(Key)).toUpper();
    const QString Hint = QString::fromLatin1(Row.KeyedHint) +
                         (Key == ' ' ? QStringLiteral("Space") : Description) +
                         QStringLiteral(")|") + QString::fromLatin1(Row.LongHint);
    SplitHint(ToolButton(Row.Button), ToolAction, Hint);
  }
}

void TForm_Main::ConnectFactoryDialogs(bool Restore) {
  const PFactories &Registry = PFactories::Factories();
  try {
    std::vector<TRVLCustomDialog *> Dialogs;
    auto Collect = [&Dialogs](const PInterfaceInfo &Info) {
      for (int I = 0; I < Info.DialogCount(); ++I) {
        TRVLCustomDialog *Dialog = Info.Dialogs(I);
        if (Dialog != nullptr && std::find(Dialogs.begin(), Dialogs.end(), Dialog) == Dialogs.end())
          Dialogs.push_back(Dialog);
      }
    };
    std::vector<PModelFactory *> Models;
    Registry.ModelFactories().LoadFactories(Models);
    for (PModelFactory *Factory : Models)
      Collect(Factory->Info());
    Collect(Registry.SceneFactory()->Info());
    std::vector<PShapePluginFactory *> Shapes;
    Registry.ShapePluginFactories().LoadFactories(Shapes);
    for (PShapePluginFactory *Factory : Shapes)
      Collect(Factory->Info());
    for (TRVLCustomDialog *Dialog : Dialogs)
      Restore ? Dialog->LoadPersistentData() : Dialog->SavePersistentData();
  } catch (...) {
    throw std::runtime_error("An error has occurred initializing object dialogs");
  }
  try {
    std::vector<TRVLCustomPopupDialog *> Dialogs;
    auto Collect = [&Dialogs](TRVLCustomPopupDialog *Dialog) {
      if (Dialog != nullptr && std::find(Dialogs.begin(), Dialogs.end(), Dialog) == Dialogs.end())
        Dialogs.push_back(Dialog);
    };
    std::vector<PObjectPropertyFactory *> Properties;
    Registry.ObjectPropertyFactories().LoadFactories(Properties);
    for (PObjectPropertyFactory *Factory : Properties)
      Collect(Factory->Info().PopupDialog());
    std::vector<PObjectPropertyPluginFactory *> PluginProperties;
    Registry.ObjectPropertyPluginFactories().LoadFactories(PluginProperties);
    for (PObjectPropertyPluginFactory *Factory : PluginProperties)
      Collect(Factory->Info().PopupDialog());
    for (TRVLCustomPopupDialog *Dialog : Dialogs)
      Restore ? Dialog->LoadPersistentData() : Dialog->SavePersistentData();
  } catch (...) {
    throw std::runtime_error("An error has occurred initializing object property dialogs");
  }
}

void TForm_Main::LoadImageFile(PBitmap *&Bitmap, const std::string &FileName, bool &Grey,
                               int &SampleDepth) {
  RVL_CHECK_TEXT(Bitmap == nullptr, "Bitmap == NULL");
  // Opened as every file a user names is: a named pipe or a device is never waited on.
  TUserFileFault Fault = TUserFileFault::None;
  int Error = 0;
  const int Descriptor = OpenUserFileForReading(FileName, Fault, Error);
  if (Descriptor < 0)
    return;
  QFile File;
  File.open(Descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
  // The name's suffix hints the format, as it does when the reader opens the name itself.
  QImageReader Reader(&File, QFileInfo(QString::fromStdString(FileName)).suffix().toLatin1());
  const QImage Image = Reader.read();
  if (Image.isNull())
    return;
  Grey =
      Image.isGrayscale() && Image.depth() >= 8 &&
      (Image.format() == QImage::Format_Grayscale8 || Image.format() == QImage::Format_Grayscale16);
  if (Grey)
    SampleDepth = Image.format() == QImage::Format_Grayscale16 ? 16 : 8;
  try {
    Bitmap = ToBitmap(Image, Grey);
  } catch (...) {
    Bitmap = nullptr;
  }
}

std::string TForm_Main::WhyImageFileUnreadable(const std::string &FileName) {
  TUserFileFault Fault = TUserFileFault::None;
  int Error = 0;
  const int Descriptor = OpenUserFileForReading(FileName, Fault, Error);
  if (Descriptor < 0)
    return "it cannot be opened (" + UserFileFaultText(Fault, Error) + ")";
  QFile File;
  File.open(Descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
  // The name's suffix hints the format, as it does when the reader opens the name itself.
  QImageReader Reader(&File, QFileInfo(QString::fromStdString(FileName)).suffix().toLatin1());
  if (!Reader.canRead())
    return "it is not a picture in a format Tavrel3D reads";
  const QSize Size = Reader.size();
  if (!Size.isValid() || Size.isEmpty())
    return "its header is damaged (" + Reader.errorString().toStdString() + ")";
  // What the loader would have to hold, at four bytes a pixel, against what Qt lets it.
  const int LimitMB = QImageReader::allocationLimit();
  const double Bytes = static_cast<double>(Size.width()) * Size.height() * 4.0;
  if (LimitMB > 0 && Bytes > static_cast<double>(LimitMB) * 1024.0 * 1024.0)
    return "it is " + std::to_string(Size.width()) + " x " + std::to_string(Size.height()) +
           " pixels, more than the " + std::to_string(LimitMB) + " MB a picture may take";
  return std::string();
}

// ---------------------------------------------------------------------------------------------
// The session

PScene *TForm_Main::Scene() const { return FSession == nullptr ? nullptr : FSession->Scene(); }

void TForm_Main::CreateSession() {
  RVL_CHECK_TEXT(FSession == nullptr, "FSession == NULL");
  UndoRedoManager.Clear();
  FSession = new PSession;
  Scene()->Interface().SetExpanded(true);
  InitNewSession();
}

void TForm_Main::InitNewSession() {
  RVL_CHECK_TEXT(Scene() != nullptr, "Scene != NULL");
  RenderCamera = nullptr;
  Scene()->SetName("Scene");
  FRenderManager->SetFrameCount(
      FOptionsManager.ModelerOptions()->FrameCountOptions()->FrameCount());
  Scene()->SetFrameCount(FRenderManager->GetFrameCount());
  TavrelViewer->ResetViewsCamerasAndProjections();
  TavrelViewer->ResetViewsBoundariesAndLabels();
}

bool TForm_Main::RefreshAfterSessionChange(const std::function<bool()> &Continue) {
  auto Stopped = [&Continue] { return Continue && !Continue(); };
  SelectionInfo.SetObject(nullptr);
  FRenderManager->SetFrameOnEdition(0);
  RefreshSceneTree();
  RenderCamera = Scene()->RenderCamera();
  if (Stopped())
    return false;
  if (Form_ObjectsTimeLine != nullptr)
    Form_ObjectsTimeLine->ResetTree();
  if (Stopped())
    return false;
  if (Form_MaterialEditor != nullptr)
    Form_MaterialEditor->ResetForScene();
  if (Stopped())
    return false;
  TavrelViewer->SetLeftHanded(Scene()->Handness() == PScene::shLeftHanded);
  if (FSession->LoadedViewPorts() &&
      FOptionsManager.ModelerOptions()->StreamingOptions()->LoadWorkspace())
    RestoreViewPortsFromSession();
  if (FTextureAxisMode)
    FTextureAxisMode = false;
  return true;
}

void TForm_Main::RefreshSceneTree() {
  // One root node, the scene, expanded and focused; its children are read when shown.
  FTreeEventsDetached = false;
  SceneTreeModel->SetScene(Scene());
  const QModelIndex Root = SceneTreeModel->RootNode();
  if (!Root.isValid())
    return;
  SceneTreeModel->InitChildren(Root);
  VirtualDrawTree_Main->expand(Root);
  VirtualDrawTree_Main->setCurrentIndex(Root);
  if (TRVLObjectsTimeLineTree *Other = TimeLineObjectsTree())
    Other->expand(Root);
}

void TForm_Main::DetachWindowsFromScene() {
  if (RVLAnimationManager.ThreadStarted())
    RVLAnimationManager.Stop();
  // The selection goes first: the views may paint while the roll-ups let go of it, and the
  // objects it names go with the session.
  SelectionInfo.SetObject(nullptr);
  RebuildTimeLineRows();
  FTreeEventsDetached = true;
  SceneTreeModel->SetScene(nullptr);
  UpdateDialogsPanel(nullptr, nullptr);
  RVLNavigator_Modeller.Clear();
  if (Form_MaterialEditor != nullptr)
    Form_MaterialEditor->ReleaseScene();
  FreeSceneReportWindows();
}

void TForm_Main::ReleaseSession(std::unique_ptr<PSession> Released) {
  if (Released == nullptr)
    return;
  FReleasedSessions.push_back(std::move(Released));
  if (FReleaseTimer == nullptr) {
    FReleaseTimer = new QTimer(this);
    FReleaseTimer->setInterval(0);
    // A closed scene shares meshes and the kernel's registries with the open ones: its release
    // waits while a file operation has them.
    connect(FReleaseTimer, &QTimer::timeout, this, [this] {
      TRVLSceneOwner::Run(
          FReleaseTimer, [this] { ReleaseSomeOfSessions(); },
          TRVLSceneOwner::TWhileLent::PauseTimer);
    });
  }
  FReleaseTimer->start();
}

void TForm_Main::ReleaseSomeOfSessions() {
  // Long enough that the slices cost nothing, short enough that a user never sees the window
  // stop answering.
  constexpr std::chrono::milliseconds Slice{40};
  if (!DeleteReleasedSessionsUntil(std::chrono::steady_clock::now() + Slice))
    return;
  FReleaseTimer->stop();
  ReturnFreedMemory();
  // The views' buffers of the released scene go at their next paint: asked again then.
  FReturnMemoryAfterPaint = true;
}

void TForm_Main::ReturnFreedMemory() {
  // The allocator keeps what a large scene freed unless asked: File > New after a scene of tens
  // of thousands of objects would keep the program at that scene's size.
  Platform::ReturnFreedMemory();
}

bool TForm_Main::DeleteReleasedSessionsUntil(std::chrono::steady_clock::time_point Deadline) {
  while (!FReleasedSessions.empty()) {
    std::unique_ptr<PSession> &Oldest = FReleasedSessions.front();
    try {
      if (!Oldest->Scene()->ClearUntil(Deadline))
        return false;
      Oldest.reset();
    } catch (const std::exception &Error) {
      // A teardown that failed half-way leaves objects that may no longer be whole: they are
      // left as they are rather than deleted again. The program goes on; the log keeps why.
      (void)Oldest.release();
      std::fprintf(stderr, "Tavrel3D: a closed scene could not be deleted: %s\n", Error.what());
    }
    FReleasedSessions.pop_front();
  }
  return true;
}

void TForm_Main::CloseScene() {
  DetachWindowsFromScene();
  PSession *Old = FSession;
  FSession = nullptr;
  std::unique_ptr<PSession> Release(Old);
  CreateSession();
  ReleaseSession(std::move(Release));
}

void TForm_Main::UndoRedoManagerModifiedChange() {
  File.Modified = UndoRedoManager.GetModified() || File.ForcedModified;
  FStatusPanels[1]->setText(File.Modified ? QStringLiteral("Modified") : QString());
  // The menu item and the tool button carry the action, so they follow it.
  Action("Action_Save")->setEnabled(File.Modified);
}

void TForm_Main::BuildPluginsMenu() {
  RVL::BuildPluginsMenu(MenuItem_MainMenu_Plugins, PngImageList_Manager16, FPluginMenuItems,
                        [this](QAction *Sender) { MenuItem_MainMenu_PluginsFirstClick(Sender); });
  // The placeholder is gone once a plug-in shape is listed.
  if (!MenuItem_MainMenu_Plugins->actions().contains(MenuItem_MainMenu_PluginsFirst))
    MenuItem_MainMenu_PluginsFirst = nullptr;
}

void TForm_Main::MenuItem_MainMenu_PluginsFirstClick(QObject *Sender) {
  const std::string Identifier = PluginMenuItemIdentifier(FPluginMenuItems, Sender);
  if (Identifier.empty() || Scene() == nullptr)
    return;
  // The factory is a plug-in's code: its failure is reported and the click ends there.
  try {
    CreatePluginObject(Identifier, Scene());
  } catch (const std::exception &Error) {
    ShowMessageBox(Error.what(), "Tavrel3D", TRVLPromptIcon::Error);
  }
}

void TForm_Main::MenuItem_MainMenu_LoadedPluginsClick() {
  ShowLoadedPlugins(this, PngImageList_Plugins);
}

void TForm_Main::MenuItem_MainMenu_PluginsInUseClick() {
  ShowPluginsInUse(this, Scene(), PngImageList_Plugins);
}

void TForm_Main::ShowMaterialEditor() { ShowInFront(Form_MaterialEditor); }

void TForm_Main::ShowObjectsTimeLine() {
  // Through ObjectsTimeLine, so that the window shown is wired to this one whichever way it is
  // asked for (the Window menu, F11, the tool button, Shift+F11).
  TForm_ObjectsTimeLine *TimeLine = ObjectsTimeLine();
  if (TimeLine == nullptr)
    return;
  TimeLineObjectsTree();
  TimeLine->FitToRows();
  ShowInFront(TimeLine);
}

// ---------------------------------------------------------------------------------------------
// Closing

void TForm_Main::QuerySaveChanges(bool &Cancel) {
  RVL_CHECK_TEXT(File.Modified == true, "File.Modified == true");
  const std::string Name =
      QFileInfo(QString::fromStdString(File.FileName)).fileName().toStdString();
  switch (PromptSave("Save changes to file " + Name + "?", -1)) {
  case mrCancel:
    Cancel = true;
    return;
  case mrYes:
    // A save that did not happen (Save As cancelled, or failed) counts as cancelled.
    Action_SaveExecute();
    Cancel = File.Modified;
    return;
  case mrNo:
    Cancel = false;
    return;
  default:
    RVL_ALL_CASES_HANDLED();
  }
}

bool TForm_Main::FormCloseQuery() {
  if (File.Modified) {
    bool Cancel = false;
    QuerySaveChanges(Cancel);
    if (Cancel)
      return false;
  }
  RVLTavrelPovCommunicator->RequestCancelRendering();
  if (Form_ObjectsTimeLine != nullptr)
    Form_ObjectsTimeLine->close();
  if (Form_MaterialEditor != nullptr)
    Form_MaterialEditor->close();
  // The views draw no more: the window is closing. A document operation that still comes ends
  // this suspension with its own.
  if (!FViewsClosing) {
    FViewsClosing = true;
    SuspendViews();
  }
  return true;
}

void TForm_Main::FormClose() {
  if (FClosed)
    return;
  FClosed = true;
  {
    // The state of every dialog and the options: one write of the settings file for all (one
    // write per dialog took most of the time the program needs to end).
    TRVLSettingsStore::TWriteBatch Batch;
    try {
      PFactories::Factories().SceneFactory();
      ConnectFactoryDialogs(false);
    } catch (const PException &) {
      // No factories were registered (start-up ended early): no dialog state to keep.
    }
    SaveWindowLayout();
    if (SaveOptions() && !Batch.End())
      ShowMessageBox("The options could not be saved: " + Batch.Error(), "Tavrel3D",
                     TRVLPromptIcon::Error);
  }
  UndoRedoManager.Clear();
  FTreeEventsDetached = true;
  SceneTreeModel->SetScene(nullptr);
  UpdateDialogsPanel(nullptr, nullptr);
  RVLNavigator_Modeller.Clear();
  if (Form_MaterialEditor != nullptr)
    Form_MaterialEditor->ReleaseScene();
  SelectionInfo.SetObject(nullptr);
  RVLAnimationManager.TerminateThread();
  RVLAnimationManager.FManager = nullptr;
  FRenderManager->AnimationManager = nullptr;
  // The window closes at once; the scene goes after it.
  std::unique_ptr<PSession> Release(FSession);
  FSession = nullptr;
  ReleaseSession(std::move(Release));
}

void TForm_Main::closeEvent(QCloseEvent *Event) {
  if (FClosed) {
    Event->accept();
    return;
  }
  if (!FormCloseQuery()) {
    Event->ignore();
    return;
  }
  FormClose();
  Event->accept();
}

void TForm_Main::EndSession() {
  if (FClosed)
    return;
  File.Modified = false;
  close();
  FormClose();
}

bool TForm_Main::SessionEndQuery() {
  if (!File.Modified)
    return true;
  bool Cancel = false;
  QuerySaveChanges(Cancel);
  return !Cancel;
}

void TForm_Main::CommitDataRequest(QSessionManager &Manager) {
  if (!File.Modified)
    return;
  // Without leave to ask, unsaved changes would be lost: refuse the end of the session.
  if (!Manager.allowsInteraction()) {
    Manager.cancel();
    return;
  }
  const bool MayEnd = SessionEndQuery();
  Manager.release();
  if (!MayEnd)
    Manager.cancel();
}

} // namespace RVL
