// The document around the main window's scene: new, open, reopen, templates, save, save as, the
// save prompt and the first activation.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Controls/RVLStatusBar.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Session/RVLSceneFile.h"
#include "Tavrel_Text_Editor/Form_TextEditor.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QProgressBar>
#include <QEventLoop>
#include <QTimer>
#include <QTreeView>
#include <QToolButton>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace RVL {
namespace {

const char *const NewSceneTemplateName = "new_scene_template.rvl";
// The menus list this many recent files and templates.
constexpr int DocumentMenuItems = 10;

std::string LowerCaseOf(std::string Text) {
  std::transform(Text.begin(), Text.end(), Text.begin(),
                 [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
  return Text;
}

bool IsExistingFile(const std::string &Path) {
  return !Path.empty() && QFileInfo(QString::fromStdString(Path)).isFile();
}

// A path as a menu shows it: "&" would mark an accelerator.
QString MenuCaptionOf(const std::string &Text) {
  return QString::fromStdString(Text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Fills the ten items of a document submenu from the names, as the Reopen and the templates
// menus show them: one visible item per name, the rest hidden; "(empty)", disabled, for none.
void FillDocumentMenu(QWidget *Owner, const char *Prefix, const std::vector<std::string> &Names) {
  for (int I = 0; I < DocumentMenuItems; ++I) {
    QAction *Item = Owner->findChild<QAction *>(QString::fromLatin1(Prefix) + QString::number(I));
    if (Item == nullptr)
      continue;
    if (I < static_cast<int>(Names.size())) {
      Item->setText(MenuCaptionOf(Names[static_cast<std::size_t>(I)]));
      Item->setData(QString::fromStdString(Names[static_cast<std::size_t>(I)]));
      Item->setVisible(true);
      Item->setEnabled(true);
    } else if (I == 0) {
      Item->setText(QStringLiteral("(empty)"));
      Item->setData(QVariant());
      Item->setVisible(true);
      Item->setEnabled(false);
    } else {
      Item->setVisible(false);
    }
  }
}

// Adds the templates of Folder to the sorted list (case ignored, no duplicates) until it holds
// more than ten names.
void AddTemplatesOf(const std::string &Folder, std::vector<std::string> &Names) {
  if (Folder.empty())
    return;
  const QStringList Files =
      QDir(QString::fromStdString(Folder)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  for (const QString &File : Files) {
    if (Names.size() > static_cast<std::size_t>(DocumentMenuItems))
      return;
    const std::string Name = File.toStdString();
    if (Name.size() < 4 || Name.compare(Name.size() - 4, 4, ".rvl") != 0)
      continue;
    if (LowerCaseOf(Name) == NewSceneTemplateName)
      continue;
    const std::string Key = LowerCaseOf(Name);
    const auto At = std::lower_bound(Names.begin(), Names.end(), Key,
                                     [](const std::string &Entry, const std::string &Wanted) {
                                       return LowerCaseOf(Entry) < Wanted;
                                     });
    if (At != Names.end() && LowerCaseOf(*At) == Key)
      continue;
    Names.insert(At, Name);
  }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Wiring

void TForm_Main::CreateDocumentComponents() {
  ProgramFolder = QCoreApplication::applicationDirPath().toStdString();
  ProgressBar_FileOperations = new QProgressBar(RVLStatusBar_Main);
  ProgressBar_FileOperations->setObjectName(QStringLiteral("ProgressBar_FileOperations"));
  ProgressBar_FileOperations->setRange(0, 100);
  ProgressBar_FileOperations->setMaximumWidth(160);
  RVLStatusBar_Main->addPermanentWidget(ProgressBar_FileOperations);
  ProgressBar_FileOperations->hide();

  auto Item = [this](const char *Name) { return findChild<QAction *>(QString::fromLatin1(Name)); };
  auto Live = [this, &Item](const char *ItemName, const char *ButtonName,
                            const std::function<void()> &Handler) {
    if (QAction *MenuItem = Item(ItemName)) {
      MenuItem->setEnabled(true);
      connect(MenuItem, &QAction::triggered, this, Handler);
    }
    if (ButtonName != nullptr)
      if (QToolButton *Button = ToolButton(ButtonName)) {
        Button->setEnabled(true);
        connect(Button, &QToolButton::clicked, this, Handler);
      }
  };
  Live("MenuItem_MainMenu_New", "ToolButton_New", [this] { MenuItem_MainMenu_NewClick(); });
  Live("MenuItem_MainMenu_Open", "ToolButton_Open", [this] { MenuItem_MainMenu_OpenClick(); });
  Live("MenuItem_MainMenu_SaveAs", nullptr, [this] { MenuItem_MainMenu_SaveAsClick(); });
  Live("MenuItem_MainMenu_Merge", nullptr, [this] { MenuItem_MainMenu_MergeClick(); });
  connect(Action("Action_Save"), &QAction::triggered, this, [this] { Action_SaveExecute(); });
  if (auto *Reopen = findChild<QMenu *>(QStringLiteral("MenuItem_MainMenu_Reopen")))
    connect(Reopen, &QMenu::aboutToShow, this, [this] { MenuItem_MainMenu_ReopenClick(); });
  if (auto *Templates = findChild<QMenu *>(QStringLiteral("MenuItem_OpenSceneTemplate")))
    connect(Templates, &QMenu::aboutToShow, this, [this] { MenuItem_OpenSceneTemplateClick(); });
  for (int I = 0; I < DocumentMenuItems; ++I) {
    if (QAction *Reopen = Item(QStringLiteral("Reopen%1").arg(I).toLatin1().constData()))
      connect(Reopen, &QAction::triggered, this, [this, Reopen] { Reopen0Click(Reopen); });
    if (QAction *Template = Item(QStringLiteral("OpenTemplate%1").arg(I).toLatin1().constData()))
      connect(Template, &QAction::triggered, this,
              [this, Template] { OpenTemplate9Click(Template); });
  }

  // Undo, redo and the edit actions.
  CreateEditActions();
  CreateObjectsTimeLineActions();
  CreateRoutingComponents();
}

// ---------------------------------------------------------------------------------------------
// The document

PObject *TForm_Main::SelectedObject() const { return SelectionInfo.Object(); }

void TForm_Main::AddRecentFile(const std::string &Path) {
  FOptionsManager.ModelerOptions()->RecentFilesOptions()->AddRecentFile(Path);
}

void TForm_Main::SetModified() {
  File.ForcedModified = true;
  UndoRedoManagerModifiedChange();
}

void TForm_Main::SetFileName(const std::string &Name) {
  RVL_CHECK_TEXT(File.AutoNamed == true, "File.AutoNamed == true");
  File.FileName = Name;
  SetCaption();
}

std::string NotAFileKind(const std::string &Path) {
  const QString Target =
      Path.empty() ? QString() : QFileInfo(QString::fromStdString(Path)).canonicalFilePath();
  return Target.isEmpty() ? std::string() : UserFileSpecialKind(Target.toStdString());
}

bool TForm_Main::NewEmptyScene() {
  if (File.Modified) {
    bool Cancel = false;
    QuerySaveChanges(Cancel);
    if (Cancel)
      return false;
  }
  TViewsSuspension Suspended(*this);
  CloseScene();
  File = TRVLFile();
  SetCaption();
  RefreshAfterSessionChange();
  UndoRedoManager.Clear();
  UndoRedoManager.ResetModified();
  UndoRedoManagerModifiedChange();
  if (!RVLAnimationManager.Playing())
    TavrelViewer->InvalidateViews(nullptr);
  return true;
}

bool TForm_Main::FindNewSceneTemplate(std::string &Path) {
  std::string UserTemplates;
  try {
    UserTemplates = FRenderManager->GetFullyQualifiedUserDataFolder("Templates");
  } catch (const PException &) {
    // Without a data folder only the program's templates are looked for.
  }
  for (const std::string &Folder : {UserTemplates, ProgramFolder + "/Templates"}) {
    if (Folder.empty())
      continue;
    const std::string Candidate = QDir(QString::fromStdString(Folder))
                                      .filePath(QString::fromLatin1(NewSceneTemplateName))
                                      .toStdString();
    if (IsExistingFile(Candidate)) {
      Path = Candidate;
      return true;
    }
  }
  Path.clear();
  return false;
}

void TForm_Main::ListSceneTemplates(std::vector<std::string> *StringList) {
  RVL_CHECK_TEXT(StringList != nullptr, "StringList != NULL");
  StringList->clear();
  std::string UserTemplates;
  try {
    UserTemplates = FRenderManager->GetFullyQualifiedUserDataFolder("Templates");
  } catch (const PException &) {
  }
  AddTemplatesOf(UserTemplates, *StringList);
  if (StringList->size() <= static_cast<std::size_t>(DocumentMenuItems))
    AddTemplatesOf(ProgramFolder + "/Templates", *StringList);
}

void TForm_Main::OpenSceneFile(std::string Path) {
  try {
    while (!IsExistingFile(Path)) {
      // Something is there (a folder, a named pipe, a device), but no file to open: saying it is
      // missing would mislead.
      const std::string Kind = NotAFileKind(Path);
      if (ShowQuestionBox(Kind.empty() ? "Retry ?"
                                       : Path + " is " + Kind + ", not a scene file.\nRetry ?",
                          Kind.empty() ? "Could not Loacate File" : "Not a File") != mrYes)
        return;
      TRVLFileDialogRequest Request;
      Request.Kind = TRVLFileDialogRequest::TKind::Open;
      Request.Filter = "Tavrel3D files(*.rvl)|*.rvl|POV-Ray files(*.pov,*.inc)|*.pov;*.inc|"
                       "Text files(.txt)|*.txt|All files(*.*)|*.*";
      Request.FileName = Path;
      Request.PathMustExist = true;
      Request.FileMustExist = true;
      Request.Dialog = OpenDialog;
      if (!ExecuteFileDialog(Request))
        return;
      Path = Request.FileName;
    }
  } catch (...) {
    throw std::runtime_error("An error has occurred building the recent files list");
  }
  const std::string Extension =
      QFileInfo(QString::fromStdString(Path)).suffix().isEmpty()
          ? std::string()
          : "." + QFileInfo(QString::fromStdString(Path)).suffix().toStdString();
  // A scene file is read as a scene whatever its name (a backup, a renamed copy): its first bytes
  // say so. A ".rvl" file without them goes to the reader too, which tells the user what it is.
  if (Extension == ".rvl" || IsSignedSceneFile(Path)) {
    if (File.Modified) {
      bool Cancel = false;
      QuerySaveChanges(Cancel);
      if (Cancel)
        return;
    }
    // Taken before the read: a change made while it reads is one since it was opened.
    const PFileIdentity Opened = RVLFileIdentity(Path);
    // A file that is not read leaves the document as it was. One that is read names the window
    // at once: replacing the scene and drawing it take a while longer.
    bool Named = false;
    try {
      if (!LoadScene(Path, false, [this, &Path, &Named] {
            ShowCaptionNow(Path);
            Named = true;
          }))
        return;
    } catch (...) {
      if (Named)
        SetCaption();
      throw;
    }
    File.AutoNamed = false;
    File.FileName = Path;
    File.Identity = Opened;
    // The read scene is clean: the status bar and Save say so as the question at closing does.
    UndoRedoManagerModifiedChange();
    AddRecentFile(Path);
    SetCaption();
    return;
  }
  if (Extension == ".pov" || Extension == ".inc")
    AddRecentFile(Path);
  ShowTextEditor(Path);
}

void TForm_Main::MenuItem_MainMenu_NewClick() {
  // The empty scene and the template read into it: the views draw once, the template.
  TViewsSuspension Suspended(*this);
  if (!NewEmptyScene())
    return;
  std::string Template;
  if (FindNewSceneTemplate(Template))
    LoadScene(Template, false);
}

void TForm_Main::MenuItem_MainMenu_OpenClick() {
  TRVLFileDialogRequest Request;
  Request.Kind = TRVLFileDialogRequest::TKind::Open;
  Request.Filter = "Tavrel3D files(*.rvl)|*.rvl|POV-Ray files(*.pov,*.inc)|*.pov;*.inc|"
                   "Text files(.txt)|*.txt|All files(*.*)|*.*";
  Request.PathMustExist = true;
  Request.FileMustExist = true;
  Request.Dialog = OpenDialog;
  const TRVLRecentFilesOptions &Recent = *FOptionsManager.ModelerOptions()->RecentFilesOptions();
  for (int I = 0; I < Recent.Count(); ++I) {
    const QString Folder = QFileInfo(QString::fromStdString(Recent.Files(I))).absolutePath();
    Request.InitialDir = Folder.toStdString();
    if (QFileInfo(Folder).isDir())
      break;
  }
  if (ExecuteFileDialog(Request))
    OpenSceneFile(Request.FileName);
}

void TForm_Main::Action_SaveExecute() {
  if (File.AutoNamed)
    MenuItem_MainMenu_SaveAsClick();
  else
    SaveScene(File.FileName);
}

void TForm_Main::MenuItem_MainMenu_SaveAsClick() {
  TRVLFileDialogRequest Request;
  Request.Kind = TRVLFileDialogRequest::TKind::Save;
  Request.Filter = "Tavrel3D files(*.rvl)|*.rvl";
  Request.DefaultExt = "rvl";
  Request.FileName = File.FileName;
  Request.OverwritePrompt = true;
  Request.PathMustExist = true;
  Request.Dialog = SaveDialog;
  if (!ExecuteFileDialog(Request))
    return;
  if (SaveScene(Request.FileName))
    AddRecentFile(Request.FileName);
}

void TForm_Main::MenuItem_MainMenu_ReopenClick() {
  const TRVLRecentFilesOptions &Recent = *FOptionsManager.ModelerOptions()->RecentFilesOptions();
  std::vector<std::string> Names;
  for (int I = 0; I < Recent.Count() && I < DocumentMenuItems; ++I)
    Names.push_back(Recent.Files(I));
  FillDocumentMenu(this, "Reopen", Names);
}

void TForm_Main::Reopen0Click(QAction *Sender) {
  const auto *Menu = findChild<QMenu *>(QStringLiteral("MenuItem_MainMenu_Reopen"));
  if (Menu == nullptr || Sender == nullptr)
    return;
  const int Index = static_cast<int>(Menu->actions().indexOf(Sender));
  const TRVLRecentFilesOptions &Recent = *FOptionsManager.ModelerOptions()->RecentFilesOptions();
  if (Index < 0 || Index >= Recent.Count())
    return;
  OpenSceneFile(Recent.Files(Index));
}

void TForm_Main::MenuItem_OpenSceneTemplateClick() {
  std::vector<std::string> Names;
  ListSceneTemplates(&Names);
  if (Names.size() > static_cast<std::size_t>(DocumentMenuItems))
    Names.resize(DocumentMenuItems);
  FillDocumentMenu(this, "OpenTemplate", Names);
}

void TForm_Main::OpenTemplate9Click(QAction *Sender) {
  if (Sender == nullptr || !Sender->data().isValid())
    return;
  const std::string Name = Sender->data().toString().trimmed().toStdString();
  TViewsSuspension Suspended(*this);
  if (!NewEmptyScene())
    return;
  std::string Path;
  try {
    Path =
        QDir(QString::fromStdString(FRenderManager->GetFullyQualifiedUserDataFolder("Templates")))
            .filePath(QString::fromStdString(Name))
            .toStdString();
  } catch (const PException &) {
  }
  if (!IsExistingFile(Path))
    Path = ProgramFolder + "/Templates/" + Name;
  LoadScene(Path, false);
}

void TForm_Main::FormActivate() {
  FActionListSuspended = false;
  if (FFirstActivation) {
    // Cleared first: the pending messages processed here may activate the window again.
    FFirstActivation = false;
    FOpeningStartFile = true;
    struct TOpened {
      bool &Flag;
      ~TOpened() { Flag = false; }
    } Opened{FOpeningStartFile};
    QCoreApplication::processEvents();
    // The pause lets the window appear whole before a file is read; the window answers and
    // paints through it, and what the user presses meanwhile waits until the file is in.
    {
      QEventLoop Pause;
      QTimer::singleShot(300, &Pause, &QEventLoop::quit);
      Pause.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (FClosed)
      return;
    if (!CommandLine.empty()) {
      OpenSceneFile(CommandLine.front());
    } else {
      std::string Template;
      if (FindNewSceneTemplate(Template))
        LoadScene(Template, false);
    }
  }
  try {
    if (!FToolHintsInstalled) {
      FToolHintsInstalled = true;
      connect(qApp, &QApplication::focusChanged, this, [this](QWidget *Old, QWidget *New) {
        if (FClosed)
          return;
        if (InViewerPanel(Old) && !InViewerPanel(New))
          Panel2Exit();
        UpdateToolHints();
      });
      // The window opens with no control focused, so that the tools and their keys work at
      // once; the activation would otherwise hand the focus to the first control.
      DefocusControls();
      UpdateToolHints();
    }
    TavrelViewer->SetCustomToolEditionMode(false);
    QWidget *Active = FocusedControl();
    RouteEditActions(Active != nullptr && Active != qobject_cast<QWidget *>(VirtualDrawTree_Main) &&
                     Active != qobject_cast<QWidget *>(VirtualDrawTree_TimeLine));
  } catch (...) {
    throw std::runtime_error("An error has occurred on main form activation");
  }
}

bool TForm_Main::InViewerPanel(const QWidget *Widget) const {
  const QWidget *Panel = findChild<QWidget *>(QStringLiteral("Panel2"));
  return Widget != nullptr && Panel != nullptr && (Widget == Panel || Panel->isAncestorOf(Widget));
}

void TForm_Main::FormDeactivate() { FActionListSuspended = true; }

void TForm_Main::Panel2Exit() { TavrelViewer->SetCustomToolEditionMode(false); }

} // namespace RVL
