#include "Tavrel_Material_Editor/Form_MaterialEditor.h"

#include "Tavrel3D_Custom_Dialogs/RVLFormUtils.h"
#include "Tavrel3D_Options/RVLRegistry.h"

#include "Tavrel3D_Controls/RVLGlyphs.h"
#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel_Custom_Dialogs/RVLFormlessDialogs.h"
#include "Tavrel_Dialogs/Tavrel_Material_Dialogs/RVLBlendMapDensityBodyDialog.h"
#include "Tavrel_Dialogs/Tavrel_Material_Dialogs/RVLBlendMapNormalBodyDialog.h"
#include "Tavrel_Dialogs/Tavrel_Material_Dialogs/RVLBlendMapPigmentBodyDialog.h"
#include "Tavrel_Dialogs/Tavrel_Material_Dialogs/RVLBlendMapTextureBodyDialog.h"
#include "Tavrel_Dialogs/Tavrel_Material_Dialogs/RVLBodyDialogs.h"
#include "Tavrel_Dialogs/Tavrel_Material_Dialogs/RVLColorMapDialog.h"
#include "Tavrel_Dialogs/Tavrel_Material_Dialogs/RVLDensityMapDialog.h"
#include "Tavrel_Dialogs/Tavrel_Material_Dialogs/RVLFinishDialog.h"
#include "Tavrel_Dialogs/Tavrel_Material_Dialogs/RVLModifierDialogs.h"
#include "Tavrel_Dialogs/Tavrel_Material_Dialogs/RVLNormalMapDialog.h"
#include "Tavrel_Dialogs/Tavrel_Material_Dialogs/RVLPatternPictures.h"
#include "Tavrel_Dialogs/Tavrel_Material_Dialogs/RVLPigmentMapDialog.h"
#include "Tavrel_Dialogs/Tavrel_Material_Dialogs/RVLSlopeMapDialog.h"
#include "Tavrel_Dialogs/Tavrel_Material_Dialogs/RVLTextureMapDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLDialogsManager.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Material_Editor/MaterialEditorCheck.h"
#include "Tavrel_Material_Editor/RVLMaterialTreeView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace RVL {

TForm_MaterialEditor *Form_MaterialEditor = nullptr;

namespace {

// The hosted optical dialogs: component name, caption, whether it gets the pattern images and
// whether it asks for its map's children to be re-sorted.
struct TEditorDialogRow {
  const char *Name;
  const char *Caption;
  bool Patterns;
  // Asks for its map's children to be re-sorted.
  bool Sorts;
};

const TEditorDialogRow EditorDialogRows[] = {
    {"RVLPigmentListPigmentBodyDialog", "Pigment List Pigment Body", true, false},
    {"RVLColorListPigmentBodyDialog", "Color List Pigment Body", true, false},
    {"RVLMediaDialog", "Media", true, false},
    {"RVLScatteringDialog", "Scattering", true, false},
    {"RVLWarpMappingDialog", "Warp Mapping", false, false},
    {"RVLWarpBlackHoleDialog", "Warp Black Hole", false, false},
    {"RVLSlopeMapDialog", "Slope Map", false, false},
    {"RVLTurbulenceDialog", "Classical Turbulence", false, false},
    {"RVLReflectionDialog", "Reflection", false, false},
    {"RVLColorMapDialog", "Color Map", false, false},
    {"RVLQuickColorDialog", "Quick Color", false, false},
    {"RVLWarpRepeatDialog", "Warp Repeat", false, false},
    {"RVLIridescenceDialog", "Iridescence", false, false},
    {"RVLPatternTransformDialog", "Transform", false, false},
    {"RVLTextureListTextureBodyDialog", "Texture List Texture Body", true, false},
    {"RVLDensityListDensityBodyDialog", "Density List Density Body", true, false},
    {"RVLNormalListNormalBodyDialog", "Normal List Normal Body", true, false},
    {"RVLBlendMapTextureBodyDialog", "Blend Map Texture Body", true, false},
    {"RVLBlendMapPigmentBodyDialog", "Blend Map Pigment Body", true, false},
    {"RVLBlendMapDensityBodyDialog", "Blend Map Density Body", true, false},
    {"RVLWarpTurbulenceDialog", "Warp Turbulence", false, false},
    {"RVLFinishDialog", "Finish", false, false},
    {"RVLInteriorDialog", "Interior", false, false},
    {"RVLSolidColorPigmentBodyDialog", "Solid Color Pigment Body", true, false},
    {"RVLBlendMapNormalBodyDialog", "Blend Map Normal Body", true, false},
    {"RVLWaveModifierDialog", "Wave Modifier", false, false},
    {"RVLTextureMapDialog", "Texture Map", true, true},
    {"RVLPigmentMapDialog", "Pigment Map", true, true},
    {"RVLDensityMapDialog", "Density Map", true, true},
    {"RVLNormalMapDialog", "Normal Map", true, true},
    {"RVLNormalModifierDialog", "Normal Modifier", true, false},
    {"RVLMaterialMapTextureBodyDialog", "Material Map Texture Body", true, false},
    {"RVLBumpMapNormalBodyDialog", "Bump Map Normal Body", true, false},
    {"RVLImageMapPigmentBodyDialog", "Image Map Pigment Body", true, false},
    {"RVLPreviewableCollectionDialog", "Collection Preview", true, false},
    {"RVLSolidColorDensityBodyDialog", "Solid Color Density Body", true, false},
};

// The dialog of the given name: its own class where its form is written, else a formless one
// that keeps the name and the caption.
TRVLCustomOpticalDialog *CreateEditorOpticalDialog(const char *Name, QObject *Owner) {
  const auto Is = [Name](const char *Other) { return std::strcmp(Name, Other) == 0; };
  if (Is("RVLColorMapDialog"))
    return new TRVLColorMapDialog(Owner);
  if (Is("RVLSlopeMapDialog"))
    return new TRVLSlopeMapDialog(Owner);
  if (Is("RVLFinishDialog"))
    return new TRVLFinishDialog(Owner);
  if (Is("RVLPigmentMapDialog"))
    return new TRVLPigmentMapDialog(Owner);
  if (Is("RVLNormalMapDialog"))
    return new TRVLNormalMapDialog(Owner);
  if (Is("RVLDensityMapDialog"))
    return new TRVLDensityMapDialog(Owner);
  if (Is("RVLTextureMapDialog"))
    return new TRVLTextureMapDialog(Owner);
  if (Is("RVLBlendMapDensityBodyDialog"))
    return new TRVLBlendMapDensityBodyDialog(Owner);
  if (Is("RVLBlendMapNormalBodyDialog"))
    return new TRVLBlendMapNormalBodyDialog(Owner);
  if (Is("RVLBlendMapPigmentBodyDialog"))
    return new TRVLBlendMapPigmentBodyDialog(Owner);
  if (Is("RVLBlendMapTextureBodyDialog"))
    return new TRVLBlendMapTextureBodyDialog(Owner);
  if (TRVLCustomOpticalDialog *Modifier = CreateModifierDialog(Name, Owner))
    return Modifier;
  if (TRVLCustomOpticalDialog *Body = CreateBodyDialog(Name, Owner))
    return Body;
  return new TRVLFormlessOpticalDialog(Owner);
}

const char *const *EditorDialogNameList() {
  static const char *Names[std::size(EditorDialogRows)];
  for (std::size_t I = 0; I < std::size(EditorDialogRows); ++I)
    Names[I] = EditorDialogRows[I].Name;
  return Names;
}

// An action of the window: caption, shortcut and hint ("short|long"), as the main window's
// action of the same name has them where the editor's are not its own.
struct TEditorActionRow {
  const char *Name;
  const char *Caption;
  const char *Shortcut;
  const char *Hint;
};

const TEditorActionRow EditorActionRows[] = {
    {"Action_Cut", "Cut", "Ctrl+X", "Cut|Cut Selected Item and Add It To Clipboard"},
    {"Action_Copy", "Copy", "Ctrl+C", "Copy|Copy Selected Item To Clipboard"},
    {"Action_Paste", "Paste", "Ctrl+V", "Paste|Paste Clipboard Content"},
    {"Action_Delete", "Delete", "Del", "Delete|Delete Selected Item"},
    {"Action_FreeDependenciesAndDelete", "Free Dependencies And Delete", "",
     "Free Dependencies and Delete|Free Dependencies and Delete Selected Item"},
    {"Action_EditCut", "Cu&t", "", "Cut|Cuts the selection and puts it on the Clipboard"},
    {"Action_EditCopy", "&Copy", "", "Copy|Copies the selection and puts it on the Clipboard"},
    {"Action_EditPaste", "&Paste", "", "Paste|Inserts Clipboard contents"},
    {"Action_EditDelete", "&Delete", "", "Delete|Erases the selection"},
    {"Action_EditDelete_Workaround", "&Delete", "", "Delete|Erases the selection"},
    {"Action_Undo", "Undo", "Ctrl+Z", "Undo|Nothing To Undo"},
    {"Action_Redo", "Redo", "Ctrl+Y", "Redo|Nothing No Redo"},
    {"Action_UndoMultiple", "Undo Multiple", "Ctrl+Shift+Z", "Undo Multiple|Undo Multiple Actions"},
    {"Action_RedoMultiple", "Redo Multiple", "Ctrl+Shift+Y",
     "Redo Multiple|Redo Multiple Undone Actions"},
    {"Action_Rename", "Rename", "F2", "Rename|Rename the Selected Item"},
    {"Action_HelpContents", "&Contents", "F1", "Help Contents|Help Contents"},
    {"Action_Render", "Preview", "", ""},
};

// A creation button: its name, hint, the class it creates and the root of its collection.
// Each creation button shows the glyph of the class it creates.
struct TCreationButtonRow {
  const char *Name;
  const char *Hint;
  void (TForm_MaterialEditor::*Click)();
  int Image;
};

const TCreationButtonRow CreationButtonRows[] = {
    {"ToolButton_NewColorMap", "Color Map|Create a New Color Map",
     &TForm_MaterialEditor::ToolButton_NewColorMapClick, 48},
    {"ToolButton_NewDensity", "Density|Create a New Density",
     &TForm_MaterialEditor::ToolButton_NewDensityClick, 84},
    {"ToolButton_NewDensityMap", "Density Map|Create a New Density Map",
     &TForm_MaterialEditor::ToolButton_NewDensityMapClick, 85},
    {"ToolButton_NewFinish", "Finish|Create a New Finish",
     &TForm_MaterialEditor::ToolButton_NewFinishClick, 52},
    {"ToolButton_NewInterior", "Interior|Create a New Interior",
     &TForm_MaterialEditor::ToolButton_NewInteriorClick, 86},
    {"ToolButton_NewMaterial", "Material|Create a New Material",
     &TForm_MaterialEditor::ToolButton_NewMaterialClick, 55},
    {"ToolButton_NewMedia", "Media|Create a New Media",
     &TForm_MaterialEditor::ToolButton_NewMediaClick, 90},
    {"ToolButton_NewNormal", "Normal|Create a New Normal",
     &TForm_MaterialEditor::ToolButton_NewNormalClick, 91},
    {"ToolButton_NewNormalMap", "Normal Map|Create a New Normal Map",
     &TForm_MaterialEditor::ToolButton_NewNormalMapClick, 92},
    {"ToolButton_NewPigment", "Pigment|Create a New Pigment",
     &TForm_MaterialEditor::ToolButton_NewPigmentClick, 51},
    {"ToolButton_NewPigmentMap", "Pigment Map|Create a New Pigment Map",
     &TForm_MaterialEditor::ToolButton_NewPigmentMapClick, 77},
    {"ToolButton_NewSlopeMap", "Slope Map|Create a New Slope Map",
     &TForm_MaterialEditor::ToolButton_NewSlopeMapClick, 73},
    {"ToolButton_NewNonPatternedTexture",
     "Non-Patterned Texture|Create a New Non-Patterned Texture",
     &TForm_MaterialEditor::ToolButton_NewNonPatternedTextureClick, 75},
    {"ToolButton_NewPatternedTexture", "Patterned Texture|Create a New Patterned Texture",
     &TForm_MaterialEditor::ToolButton_NewPatternedTextureClick, 76},
    {"ToolButton_NewMaterialMap", "Material Map Texture|Create a New Material Map Texture",
     &TForm_MaterialEditor::ToolButton_NewMaterialMapClick, 74},
    {"ToolButton_NewTextureMap", "Texture Map|Create a New Texture Map",
     &TForm_MaterialEditor::ToolButton_NewTextureMapClick, 78},
};

// The short part of a hint goes to the tool tip, the long part to the status bar.
void ApplyEditorHint(QAction *Target, const QString &Hint) {
  const int Bar = Hint.indexOf(QLatin1Char('|'));
  Target->setToolTip(Bar < 0 ? Hint : Hint.left(Bar));
  Target->setStatusTip(Bar < 0 ? Hint : Hint.mid(Bar + 1));
}

void ApplyEditorHint(QWidget *Target, const QString &Hint) {
  const int Bar = Hint.indexOf(QLatin1Char('|'));
  Target->setToolTip(Bar < 0 ? Hint : Hint.left(Bar));
  Target->setStatusTip(Bar < 0 ? Hint : Hint.mid(Bar + 1));
}

// The widest of the optical dialogs' forms (a colour map editor's).
constexpr int DialogsPaneWidth = 392;
// Where the window keeps its splitter's division.
const char *const LayoutKey = "\\Material Editor";

} // namespace

TForm_MaterialEditor::TForm_MaterialEditor(QWidget *Owner) : QMainWindow(Owner, Qt::Window) {
  setObjectName(QStringLiteral("Form_MaterialEditor"));
  setWindowTitle(QStringLiteral("Material Editor"));
  // High enough for the dialogs to show a whole colour map editor beside the preview; the
  // window placement keeps it within the screen's work area.
  resize(900, 680);
  CreateActions();
  CreateAreas();
  CreateMenus();
  CreateToolBars();
  CreateOpticalDialogs();
  CreatePopupMenu();
  ConnectTree();
  RVLNavigator_MaterialEditor.SetBufferLimit(32);
  CreateDependencyHandlers();
  CreateNavigationHandlers();
  LoadPreviewOptions();
  UpdateEditActions();
  UpdatePreview(false);
  // At least 750 pixels wide, and never narrower than its panes need: a minimum set by hand
  // stands in for the one the layout would set, and a window held to 750 only would squeeze the
  // dialogs' pane under its own minimum once the preview's captions are wider (another font, a
  // scaled screen).
  ensurePolished();
  setMinimumWidth(std::max(750, minimumSizeHint().width()));
}

TForm_MaterialEditor::~TForm_MaterialEditor() {
  // A render still requested would end by writing into this window.
  if (RenderingTarget != nullptr)
    CancelRenderingOf(RenderingTarget);
  SavePreviewOptions();
  SaveLayout();
  FFocusEventsDetached = true;
  // The children go after this body has run: focus moves among them reach no handler.
  disconnect(qApp, &QApplication::focusChanged, this, nullptr);
  qApp->removeEventFilter(this);
  RVLNavigator_MaterialEditor.OnChange = nullptr;
  RVLNavigator_MaterialEditor.RequestSelection = nullptr;
  // A window still shown closes here, while it is still this window: the focus and activation
  // news of its closing reach the handlers of its children, which read this window.
  hide();
}

PScene *TForm_MaterialEditor::Scene() const { return OnGetScene ? OnGetScene() : nullptr; }

TRVLCustomOpticalDialog *TForm_MaterialEditor::Dialog(const char *Name) const {
  return findChild<TRVLCustomOpticalDialog *>(QString::fromLatin1(Name),
                                              Qt::FindDirectChildrenOnly);
}

const char *const *TForm_MaterialEditor::DialogNames(int &Count) {
  Count = static_cast<int>(std::size(EditorDialogRows));
  return EditorDialogNameList();
}

QAction *TForm_MaterialEditor::Action(const char *Name) const {
  return findChild<QAction *>(QString::fromLatin1(Name));
}

void TForm_MaterialEditor::CreateActions() {
  auto *ActionList = new QObject(this);
  ActionList->setObjectName(QStringLiteral("ActionList_MaterialEditor"));
  for (const TEditorActionRow &Row : EditorActionRows) {
    auto *Made = new QAction(QString::fromLatin1(Row.Caption), ActionList);
    Made->setObjectName(QString::fromLatin1(Row.Name));
    if (*Row.Shortcut != '\0')
      Made->setShortcut(QKeySequence(QString::fromLatin1(Row.Shortcut)));
    Made->setShortcutContext(Qt::WindowShortcut);
    if (*Row.Hint != '\0')
      ApplyEditorHint(Made, QString::fromLatin1(Row.Hint));
    addAction(Made);
  }
  // The undo actions drive the main window's manager once the main window lends its handlers.
  for (const char *Name :
       {"Action_Undo", "Action_Redo", "Action_UndoMultiple", "Action_RedoMultiple"})
    Action(Name)->setEnabled(false);
}

void TForm_MaterialEditor::CreateMenus() {
  QMenuBar *Bar = menuBar();
  Bar->setObjectName(QStringLiteral("MainMenu1"));
  QMenu *Edit = Bar->addMenu(QStringLiteral("&Edit"));
  FEditMenu = Edit;
  Edit->addAction(Action("Action_Undo"));
  Edit->addAction(Action("Action_Redo"));
  Edit->addSeparator();
  Edit->addAction(Action("Action_UndoMultiple"));
  Edit->addAction(Action("Action_RedoMultiple"));
  Edit->addSeparator();
  for (const char *Name : {"Action_Cut", "Action_Copy", "Action_Paste", "Action_Delete",
                           "Action_FreeDependenciesAndDelete"})
    Edit->addAction(Action(Name));
  QMenu *Search = Bar->addMenu(QStringLiteral("Search"));
  QAction *Find = Search->addAction(QStringLiteral("Find"));
  Find->setObjectName(QStringLiteral("MenuItem_Find"));
  ApplyEditorHint(Find, QStringLiteral("Find and Select a Scene Item"));
  QMenu *View = Bar->addMenu(QStringLiteral("&View"));
  View->addAction(QStringLiteral("Debug panel"))->setObjectName(QStringLiteral("MenuItem_Debug"));
  QMenu *Window = Bar->addMenu(QStringLiteral("&Window"));
  QAction *TimeLine = Window->addAction(QStringLiteral("Time Line"));
  TimeLine->setObjectName(QStringLiteral("MenuItem_TimeLine"));
  ApplyEditorHint(TimeLine, QStringLiteral("Show The Time Line Window"));
  QMenu *Settings = Bar->addMenu(QStringLiteral("Settings"));
  Settings->addAction(QStringLiteral("Options"))->setObjectName(QStringLiteral("MenuItem_Options"));
  QMenu *Help = Bar->addMenu(QStringLiteral("&Help"));
  Help->addAction(Action("Action_HelpContents"));
  QAction *HelpOn = Help->addAction(QStringLiteral("Help on Material Editor"));
  HelpOn->setObjectName(QStringLiteral("MenuItem_HelpOnMaterialEditor"));
  ApplyEditorHint(HelpOn, QStringLiteral("Help on The Material Editor"));
  QAction *About = Help->addAction(QStringLiteral("About"));
  About->setObjectName(QStringLiteral("MenuItem_About"));
  ApplyEditorHint(About, QStringLiteral("About|About Tavrel3D"));
}

void TForm_MaterialEditor::CreateToolBars() {
  auto ActionButton = [this](const char *Name, const char *ActionName) {
    auto *Button = new QToolButton(this);
    Button->setObjectName(QString::fromLatin1(Name));
    Button->setDefaultAction(Action(ActionName));
    return Button;
  };
  auto HintButton = [](QToolBar *Bar, const char *Name, const char *Caption, const char *Hint) {
    auto *Button = new QToolButton(Bar);
    Button->setObjectName(QString::fromLatin1(Name));
    Button->setText(QString::fromLatin1(Caption));
    ApplyEditorHint(Button, QString::fromLatin1(Hint));
    Bar->addWidget(Button);
    return Button;
  };
  // The width of a row of bars: the window's, or the screen's when that is narrower, less a
  // bar's frame, handle, margins and overflow button.
  int Available = width();
  if (QScreen *Screen = QGuiApplication::primaryScreen())
    Available = std::min(Available, Screen->availableGeometry().width());
  const int RowWidth = Available - 2 * style()->pixelMetric(QStyle::PM_ToolBarHandleExtent) -
                       4 * style()->pixelMetric(QStyle::PM_ToolBarFrameWidth) -
                       2 * style()->pixelMetric(QStyle::PM_ToolBarItemMargin) -
                       style()->pixelMetric(QStyle::PM_ToolBarExtensionExtent) - 16;
  // Puts Buttons (a null one stands for a separator) on bars of their own, one below the other,
  // each as full as a row allows, so that none hides behind a bar's overflow button whatever
  // its caption and the font: the first bar is named Name, the next ones Name2, Name3, ….
  auto AddRows = [this, RowWidth](const QString &Title, const QString &Name,
                                  const std::vector<QToolButton *> &Buttons) {
    if (!findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly).isEmpty())
      addToolBarBreak();
    QToolBar *Bar = addToolBar(Title);
    Bar->setObjectName(Name);
    const int Spacing = Bar->style()->pixelMetric(QStyle::PM_ToolBarItemSpacing) + 2;
    const int Separator = Bar->style()->pixelMetric(QStyle::PM_ToolBarSeparatorExtent) + Spacing;
    int Used = 0;
    int Rows = 1;
    // A separator shows only between two buttons of one row.
    bool Separated = false;
    for (QToolButton *Button : Buttons) {
      if (Button == nullptr) {
        Separated = Used > 0;
        continue;
      }
      // Sized as the bar shows it: with the bar's style of buttons.
      Button->setAutoRaise(true);
      Button->setToolButtonStyle(Bar->toolButtonStyle());
      Button->setIconSize(Bar->iconSize());
      const int Width = Button->sizeHint().width() + Spacing;
      if (Used > 0 && Used + (Separated ? Separator : 0) + Width > RowWidth) {
        // The button starts the next row: a new bar below.
        addToolBarBreak();
        Bar = addToolBar(Title);
        Bar->setObjectName(Name + QString::number(++Rows));
        Used = 0;
        Separated = false;
      }
      if (Separated) {
        Bar->addSeparator();
        Used += Separator;
        Separated = false;
      }
      Bar->addWidget(Button);
      Used += Width;
    }
  };

  SetEditActionGlyphs(findChildren<QAction *>());
  auto *DeleteUnused = new QToolButton(this);
  DeleteUnused->setObjectName(QStringLiteral("ToolButton_DeleteUnusedItems"));
  DeleteUnused->setText(QStringLiteral("Delete Unused Items"));
  ApplyEditorHint(
      DeleteUnused,
      QStringLiteral("Delete Unused Items|Delete All Unused Items in the Material Tree"));
  AddRows(QStringLiteral("Edit"), QStringLiteral("ToolBar_Edit"),
          {ActionButton("ToolButton_Cut", "Action_Cut"),
           ActionButton("ToolButton_Copy", "Action_Copy"),
           ActionButton("ToolButton_Paste", "Action_Paste"),
           ActionButton("ToolButton_Delete", "Action_Delete"),
           ActionButton("ToolButton_FreeDependenciesAndDelete", "Action_FreeDependenciesAndDelete"),
           nullptr, ActionButton("ToolButton_Undo", "Action_Undo"),
           ActionButton("ToolButton_Redo", "Action_Redo"), nullptr, DeleteUnused});

  std::vector<QToolButton *> Creation;
  for (const TCreationButtonRow &Row : CreationButtonRows) {
    const QString Hint = QString::fromLatin1(Row.Hint);
    auto *Button = new QToolButton(this);
    Button->setObjectName(QString::fromLatin1(Row.Name));
    Button->setText(Hint.left(Hint.indexOf(QLatin1Char('|'))));
    SetGlyph(Button, TRVLGlyphList::Objects, Row.Image);
    ApplyEditorHint(Button, Hint);
    auto Click = Row.Click;
    connect(Button, &QToolButton::clicked, this, [this, Click] { (this->*Click)(); });
    Creation.push_back(Button);
  }
  AddRows(QStringLiteral("Items Creation"), QStringLiteral("ToolBar_ItemsCreation"), Creation);
  addToolBarBreak();

  auto *Navigator = addToolBar(QStringLiteral("Navigator"));
  Navigator->setObjectName(QStringLiteral("ToolBar_Navigator"));
  HintButton(Navigator, "ToolButton_Backward", "Back", "Back|Go Back");
  ToolButton_Upward = HintButton(Navigator, "ToolButton_Upward", "Up", "Up|Select Parent");
  HintButton(Navigator, "ToolButton_Forward", "Forward", "Forward|Go Forward");

  auto *Sanity = addToolBar(QStringLiteral("Sanity"));
  Sanity->setObjectName(QStringLiteral("ToolBar1"));
  HintButton(Sanity, "ToolButton_SanityReport", "Scene Sanity Report",
             "Scene Sanity Report|Show Scene Sanity Report");
  auto *Library = addToolBar(QStringLiteral("Library"));
  Library->setObjectName(QStringLiteral("ToolBar2"));
  QToolButton *LibraryButton = HintButton(Library, "ToolButton2", "Texture Library",
                                          "Texture Library|Show Texture Library Dialog");
  connect(LibraryButton, &QToolButton::clicked, this, [this] { ToolButton2Click(); });
}

void TForm_MaterialEditor::CreateAreas() {
  auto *Status = new QStatusBar(this);
  Status->setObjectName(QStringLiteral("StatusBar1"));
  setStatusBar(Status);

  auto *Splitter = new QSplitter(Qt::Horizontal, this);
  Splitter->setObjectName(QStringLiteral("Splitter_MaterialEditor"));
  Splitter->setChildrenCollapsible(false);
  Splitter_MaterialEditor = Splitter;
  setCentralWidget(Splitter);

  MaterialTreeModel = new TRVLMaterialTreeModel(this);
  MaterialTreeModel->setObjectName(QStringLiteral("MaterialTreeModel"));
  VirtualDrawTree_Main = new TRVLMaterialTreeView(Splitter);
  VirtualDrawTree_Main->setObjectName(QStringLiteral("VirtualDrawTree_Main"));
  VirtualDrawTree_Main->setHeaderHidden(true);
  VirtualDrawTree_Main->setUniformRowHeights(true);
  VirtualDrawTree_Main->setModel(MaterialTreeModel);
  NodeDelegate = new TRVLMaterialNodeDelegate(VirtualDrawTree_Main, MaterialTreeModel);
  VirtualDrawTree_Main->setItemDelegate(NodeDelegate);
  // The application's filter sees the tree's events too: a filter of the viewport's own would
  // hand each press and double click to the handlers a second time (two Rename dialogs).
  qApp->installEventFilter(this);

  auto *Back = new QWidget(Splitter);
  Back->setObjectName(QStringLiteral("Panel_Back"));
  // The dialogs take the whole height beside the preview's column, which keeps its width: a
  // colour map editor, the tallest of them, fits whole.
  auto *BackLayout = new QHBoxLayout(Back);
  BackLayout->setContentsMargins(0, 0, 0, 0);

  auto *Preview = new QWidget(Back);
  Preview->setObjectName(QStringLiteral("Panel_Preview"));
  CreatePreviewPanel(Preview);

  Panel1 = new QWidget(Back);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto *Panel1Layout = new QVBoxLayout(Panel1);
  Panel1Layout->setContentsMargins(0, 0, 0, 0);
  RVLDialogsManager_MaterialEditor = new TRVLDialogsManager(Panel1);
  RVLDialogsManager_MaterialEditor->setObjectName(
      QStringLiteral("RVLDialogsManager_MaterialEditor"));
  RVLDialogsManager_MaterialEditor->setAutoFillBackground(true);
  QPalette Grey = RVLDialogsManager_MaterialEditor->palette();
  Grey.setColor(QPalette::Window, Qt::gray);
  RVLDialogsManager_MaterialEditor->setPalette(Grey);
  Panel1Layout->addWidget(RVLDialogsManager_MaterialEditor);
  auto *Scroll = new QScrollArea(Panel1);
  Scroll->setObjectName(QStringLiteral("ScrollBox_Dialogs"));
  Scroll->setWidgetResizable(true);
  Panel_Dialogs = new QWidget;
  Panel_Dialogs->setObjectName(QStringLiteral("Panel_Dialogs"));
  Scroll->setWidget(Panel_Dialogs);
  Panel1Layout->addWidget(Scroll, 1);
  RVLDialogsManager_MaterialEditor->SetDialogsParent(Panel_Dialogs);
  // As wide as the widest dialog form with the scroll bar beside it.
  Scroll->setMinimumWidth(DialogsPaneWidth + Scroll->verticalScrollBar()->sizeHint().width() +
                          2 * Scroll->frameWidth());
  BackLayout->addWidget(Panel1, 1);
  BackLayout->addWidget(Preview, 0, Qt::AlignTop);
  // A larger window widens the tree and the dialogs alike.
  Splitter->setStretchFactor(0, 1);
  Splitter->setStretchFactor(1, 1);
}

void TForm_MaterialEditor::LoadLayout() {
  FLayoutLoaded = true;
  TRVLRegistry Registry;
  if (!Registry.KeyExists(LayoutKey) || !Registry.OpenKey(LayoutKey))
    return;
  const QByteArray State = QByteArray::fromBase64(
      QByteArray::fromStdString(Registry.ReadString("Splitter", std::string())));
  Registry.CloseKey();
  if (!State.isEmpty())
    Splitter_MaterialEditor->restoreState(State);
}

void TForm_MaterialEditor::SaveLayout() {
  if (!FLayoutLoaded)
    return;
  TRVLRegistry Registry;
  if (!Registry.OpenKey(LayoutKey))
    return;
  Registry.WriteString("Splitter", Splitter_MaterialEditor->saveState().toBase64().toStdString());
  Registry.CloseKey();
}

void TForm_MaterialEditor::showEvent(QShowEvent *Event) {
  QMainWindow::showEvent(Event);
  if (!FLayoutLoaded)
    LoadLayout();
}

void TForm_MaterialEditor::hideEvent(QHideEvent *Event) {
  SaveLayout();
  QMainWindow::hideEvent(Event);
}

void TForm_MaterialEditor::CreateOpticalDialogs() {
  ImageList_Patterns = new TRVLImageList(QSize(PatternPictureWidth, PatternPictureHeight), this);
  ImageList_Patterns->setObjectName(QStringLiteral("ImageList_Patterns"));
  LoadPatternPictures(*ImageList_Patterns);
  for (const TEditorDialogRow &Row : EditorDialogRows) {
    TRVLCustomOpticalDialog *Made = CreateEditorOpticalDialog(Row.Name, this);
    Made->setObjectName(QString::fromLatin1(Row.Name));
    Made->Caption = QString::fromLatin1(Row.Caption);
    Made->SetDialogsManager(RVLDialogsManager_MaterialEditor);
    // A new optical's dialogs open ready to edit; the user may fold them.
    Made->SetExpanded(true);
    Made->OnKeyCountChange = [this](POptical *Optical, PTrack *Track) {
      OpticalKeyCountChangeNotification(Optical, Track);
    };
    Made->OnChange = [this](TRVLCustomDialog *Sender, POptical *Optical, ChangeTypes Types,
                            bool RedrawNeeded) {
      OpticalChangeNotification(Sender, Optical, Types, RedrawNeeded);
    };
    Made->OnRequestOpticalSelection = [this](POptical *Requester) {
      OpticalSelectionRequest(Requester);
    };
    Made->OnRequestObjectSelection = [this](PObject *Object) { ObjectSelectionRequest(Object); };
    if (Row.Patterns)
      Made->PatternImageList = ImageList_Patterns;
    // The map lists' re-sort requests stay unbound until the tree has its handler for them.
    if (std::strcmp(Row.Name, "RVLPreviewableCollectionDialog") == 0)
      Made->OnRequestRenderOptical = [this](QObject *Sender, const PRenderRequestInfo &Info) {
        RVLPreviewableCollectionDialogRequestRenderOptical(Sender, Info);
      };
  }
}

void TForm_MaterialEditor::closeEvent(QCloseEvent *Event) {
  // Closing only hides the window; the main window shows it again.
  Event->ignore();
  hide();
}

void TForm_MaterialEditor::resizeEvent(QResizeEvent *Event) {
  QMainWindow::resizeEvent(Event);
  if (Event->size().width() < 750)
    resize(FormCanResize(Event->size().width()), Event->size().height());
}

void TForm_MaterialEditor::FormMouseWheel(Qt::KeyboardModifiers Shift, int WheelDelta,
                                          const QPoint &MousePos) {
  HandleMouseWheel(this, Shift, WheelDelta, MousePos);
}

bool TForm_MaterialEditor::eventFilter(QObject *Watched, QEvent *Event) {
  // The wheel over any part of the window scrolls what lies under the mouse, and goes no further.
  if (Event->type() == QEvent::Wheel && Watched->isWidgetType() &&
      static_cast<QWidget *>(Watched)->window() == this) {
    auto *Wheel = static_cast<QWheelEvent *>(Event);
    FormMouseWheel(Wheel->modifiers(), Wheel->angleDelta().y(), Wheel->position().toPoint());
    return true;
  }
  if (Watched == VirtualDrawTree_Main->viewport()) {
    if (Event->type() == QEvent::MouseButtonPress) {
      auto *Press = static_cast<QMouseEvent *>(Event);
      const QPoint At = Press->position().toPoint();
      VirtualDrawTree_MainMouseDown(Press->button(), Press->buttons(), At.x(), At.y());
    } else if (Event->type() == QEvent::MouseButtonDblClick) {
      QMetaObject::invokeMethod(
          this, [this] { VirtualDrawTree_MainDblClick(); }, Qt::QueuedConnection);
    }
  }
  return QMainWindow::eventFilter(Watched, Event);
}

} // namespace RVL
