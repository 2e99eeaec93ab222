// The script editor's parser messages and its two import commands, Replace Current Scene and
// Merge With Current Scene, which run the importer on the current tab's text.

#include "Tavrel_Text_Editor/Form_TextEditor.h"

#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Managers/RVLSceneOwner.h"
#include "Tavrel3D_Platform/RVLPlatformX.h"
#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/Form_ParserProgress.h"
#include "Tavrel_Parser/Tavrel3DParser.h"
#include "Tavrel_Shared_Units/RVLSafeFileWriter.h"
#include "Tavrel_Text_Editor/RVLTextEditorHost.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractNativeEventFilter>
#include <QColor>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QTabBar>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <memory>

namespace RVL {
namespace {

// The marker painting a message's line yellow over the editor's whole width; the bookmarks use
// markers 0 to 9.
constexpr int EditorMessageMarker = 10;

// Deletes what an import built and nobody took, the session of a failed or cancelled run
// through the host when it takes it; a failure while tearing it down has been reported already
// by the run that built it.
void DiscardImportSession(std::unique_ptr<PSession> &Session, TRVLTextEditorHost *Host,
                          bool Failed) {
  if (Failed && Session != nullptr && Host != nullptr) {
    try {
      Host->ReleaseImportSession(Session);
    } catch (...) {
      // The host could not take it: it goes at once.
    }
  }
  PSession *Rest = Session.release();
  try {
    delete Rest;
  } catch (...) {
  }
}

// The size Scene is rendered at: its render settings', else the render options' default.
void RenderedImageSize(const PScene &Scene, const TRVLOptionsManager &Options, unsigned int &Width,
                       unsigned int &Height) {
  if (const PRenderSettings *Settings = Scene.RenderSettings()) {
    Width = static_cast<unsigned int>(std::max(Settings->Width(), 1));
    Height = static_cast<unsigned int>(std::max(Settings->Height(), 1));
    return;
  }
  const TRVLRenderOutputDefaultOptions &Output =
      *Options.RenderOptions()->DefaultOptions()->OutputDefaultOptions();
  Width = std::max(Output.Width(), 1u);
  Height = std::max(Output.Height(), 1u);
}

// Clears the views' loading flag however the import ends.
class TImportSceneLoading {
public:
  explicit TImportSceneLoading(TRVLTextEditorHost &Host) : FHost(Host) {}
  ~TImportSceneLoading() { FHost.SetSceneLoading(false); }
  TImportSceneLoading(const TImportSceneLoading &) = delete;
  TImportSceneLoading &operator=(const TImportSceneLoading &) = delete;

private:
  TRVLTextEditorHost &FHost;
};

// The window system's requests to close the editor while an import runs. The import's windows
// (its progress, then the installation's) are modal meanwhile, and so is a large edit's hold on
// input: a close request then never reaches the editor, Qt drops it without a word, and the user
// who closed the editor during a long import would find it open afterwards. Each is noted here
// (on X, where the window manager's close box sends one) and honoured once the import has ended.
class TCloseRequestsMeanwhile : public QAbstractNativeEventFilter {
public:
  explicit TCloseRequestsMeanwhile(QWidget &Editor) : FEditor(Editor) {
    auto *X11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    FConnection = X11 != nullptr ? X11->connection() : nullptr;
    if (FConnection != nullptr)
      QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~TCloseRequestsMeanwhile() override {
    if (FConnection != nullptr)
      QCoreApplication::instance()->removeNativeEventFilter(this);
  }
  TCloseRequestsMeanwhile(const TCloseRequestsMeanwhile &) = delete;
  TCloseRequestsMeanwhile &operator=(const TCloseRequestsMeanwhile &) = delete;

  bool nativeEventFilter(const QByteArray &Type, void *Message, qintptr *) override {
    QWindow *Window = FEditor.windowHandle();
    if (Type != "xcb_generic_event_t" || Window == nullptr || Window->handle() == nullptr)
      return false;
    // A request that reaches the editor closes it as any close does.
    QWindow *Modal = QGuiApplication::modalWindow();
    const bool Dropped = (Modal != nullptr && Modal != Window) || TRVLSceneOwner::Lent();
    if (Dropped && Platform::XIsCloseRequest(FConnection, Message,
                                             static_cast<std::uint32_t>(Window->winId())))
      FAsked = true;
    return false;
  }

  // Closes the editor, asking about unsaved files as any close does, when a request to close it
  // was dropped meanwhile.
  void Honour() {
    if (FAsked && FEditor.isVisible())
      FEditor.close();
  }

private:
  QWidget &FEditor;
  xcb_connection_t *FConnection = nullptr;
  bool FAsked = false;
};

} // namespace

int RVLErrorLog::FirstError() const {
  for (std::size_t Row = 0; Row < Entries.size(); ++Row)
    if (Entries[Row].Error)
      return static_cast<int>(Row);
  return -1;
}

void TForm_TextEditor::AddMessageLine(const std::string &Text, int Line, const std::string &File,
                                      bool Error) {
  const QString Shown = QString::fromStdString(Text);
  const int Width = QFontMetrics(ListBox_MessageView->font()).horizontalAdvance(Shown) + 5;
  if (Width > ListBox_MessageView->property("HorizontalExtent").toInt())
    ListBox_MessageView->setProperty("HorizontalExtent", Width);
  ListBox_MessageView->addItem(Shown);
  FErrorLog.AddEntry(Line, File, Error);
  if (MessageViewHeight() == 0)
    ToggleMessageView();
}

void TForm_TextEditor::ShowFirstError() {
  const int Row = FErrorLog.FirstError();
  if (Row < 0 || Row >= ListBox_MessageView->count())
    return;
  ListBox_MessageView->setCurrentRow(Row);
  ListBox_MessageView->scrollToItem(ListBox_MessageView->item(Row),
                                    QAbstractItemView::PositionAtCenter);
}

void TForm_TextEditor::LogParserError(int Line, const char *Text, const char *File) {
  const std::string FileName = File != nullptr ? File : "";
  const std::string Message = Text != nullptr ? Text : "";
  if (Line + 1 > 0)
    AddMessageLine("[Error: " + FileName + " Line: " + std::to_string(Line + 1) + "] " + Message,
                   Line + 1, FileName, true);
  else
    AddMessageLine("[Error] " + Message, Line + 1, FileName, true);
}

void TForm_TextEditor::LogParserWarning(int Line, const char *Text, const char *File) {
  const std::string FileName = File != nullptr ? File : "";
  const std::string Message = Text != nullptr ? Text : "";
  if (Line >= 0)
    AddMessageLine("[Warning: " + FileName + " Line: " + std::to_string(Line + 1) + "] " + Message,
                   Line + 1, FileName);
  else
    AddMessageLine("[Warning: " + FileName + "] " + Message, Line, FileName);
}

void TForm_TextEditor::LogParserDebug(int Line, const char *Text, const char *File) {
  const std::string FileName = File != nullptr ? File : "";
  AddMessageLine("[Debug: " + FileName + " Line: " + std::to_string(Line + 1) + "] " +
                     (Text != nullptr ? Text : ""),
                 Line + 1, FileName);
}

int TForm_TextEditor::HighlightedLine() const {
  if (!FSelectedMessage || FHighlightedEditor == nullptr)
    return -1;
  return FSelectedMessage->Line - 1;
}

void TForm_TextEditor::DropSelectedMessage() {
  if (FHighlightedEditor != nullptr)
    FHighlightedEditor->markerDeleteAll(EditorMessageMarker);
  FHighlightedEditor = nullptr;
  FSelectedMessage.reset();
}

void TForm_TextEditor::ClearMessages() {
  ListBox_MessageView->clear();
  ListBox_MessageView->setProperty("HorizontalExtent", 0);
  FErrorLog.Clear();
  DropSelectedMessage();
  CurrentEditorStatusChange(scAll);
}

void TForm_TextEditor::GotoMessage() {
  CurrentEditorStatusChange(scAll);
  DropSelectedMessage();
  const int Row = ListBox_MessageView->currentRow();
  if (Row < 0 || Row >= FErrorLog.Count())
    return;
  FSelectedMessage =
      std::make_unique<RVLErrorLogEntry>(FErrorLog.Entries[static_cast<std::size_t>(Row)]);
  if (FSelectedMessage->FileName.empty())
    return;
  int Index = TextEditorManager.IndexOf(FSelectedMessage->FileName);
  if (Index == -1) {
    const std::string Name =
        QString::fromStdString(FSelectedMessage->FileName).trimmed().toStdString();
    if (AddOpenedFile(Name) == nullptr) {
      FSelectedMessage.reset();
      return;
    }
    AddRecentFile(Name);
    Index = TextEditorManager.Count() - 1;
  }
  TabControl_Main->blockSignals(true);
  TabControl_Main->setCurrentIndex(Index);
  TabControl_Main->blockSignals(false);
  TabControl_MainChange();
  const int Line = FSelectedMessage->Line;
  if (Line < 1 || FEditor == nullptr)
    return;
  // A whole-line yellow background that keeps the text's own colours, across the whole width of
  // the editor and not only under the line's characters.
  FEditor->markerDefine(QsciScintilla::Background, EditorMessageMarker);
  FEditor->setMarkerBackgroundColor(QColor(255, 255, 0), EditorMessageMarker);
  FEditor->markerDeleteAll(EditorMessageMarker);
  FEditor->markerAdd(std::min(Line - 1, std::max(0, FEditor->lines() - 1)), EditorMessageMarker);
  FHighlightedEditor = FEditor;
  const int Visible =
      static_cast<int>(FEditor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
  FEditor->setFirstVisibleLine(std::max(0, Line - Visible / 2 - 1));
  FEditor->setCursorPosition(std::min(Line - 1, std::max(0, FEditor->lines() - 1)), 0);
}

void TForm_TextEditor::SaveMessages() {
  TRVLFileDialogRequest Request;
  Request.Kind = TRVLFileDialogRequest::TKind::Save;
  Request.Filter = "Text files(.txt)|*.txt|All files(*.*)|*.*";
  Request.DefaultExt = "txt";
  Request.FilterIndex = 1;
  Request.OverwritePrompt = true;
  Request.InitialDir = RecentFolder();
  if (!ExecuteFileDialog(Request))
    return;
  std::string Bytes;
  for (int I = 0; I < ListBox_MessageView->count(); ++I)
    Bytes += ListBox_MessageView->item(I)->text().toStdString() + "\n";
  std::string Error;
  if (!RVLSafeWriteFile(Request.FileName, Bytes, false, Error))
    ShowMessageBox(Error, "Information", TRVLPromptIcon::Error);
}

bool TForm_TextEditor::ImportGuardedRun(PScene &Target, const PScene &Rendered,
                                        const PNonPatternedTexture *StartingDefault) {
  ClearMessages();
  RVLEditorTextFile *File = CurrentFile();
  const std::string FileName = File->FileName();
  PPovParser Parser(FOptionsManager.ImporterOptions());
  Parser.StartingDefaultTexture = StartingDefault;
  // Target is a scene of the import's own, which goes whole when the run fails or is cancelled:
  // Cancel need not wait while the construct being built leaves it a model at a time.
  Parser.SceneDiscardedOnFailure = true;
  // The script's image_width and image_height are the size its scene will be rendered at, as
  // they are when povray renders the script itself.
  RenderedImageSize(Rendered, FOptionsManager, Parser.RenderImageWidth, Parser.RenderImageHeight);
  if (OnImportBudget)
    OnImportBudget(Parser.FMemoryBudget);
  TForm_ParserProgress Progress(this);
  Progress.FParser = &Parser;
  Progress.FScene = &Target;
  Progress.EditorFiles = &TextEditorManager;
  Progress.FileName = FileName;
  Progress.OnError = [this](int Line, const char *Text, const char *F) {
    LogParserError(Line, Text, F);
  };
  Progress.OnWarning = [this](int Line, const char *Text, const char *F) {
    LogParserWarning(Line, Text, F);
  };
  Progress.OnDebug = [this](int Line, const char *Text, const char *F) {
    LogParserDebug(Line, Text, F);
  };
  // Showing the window runs the whole import; its "Ok" closes it.
  Progress.ShowModal();
  ShowFirstError();
  // A cancel counts as an error of the run, and so does a window closed before the run (the
  // program is ending): a stopped import leaves nothing behind.
  return Progress.HasRun() && !Progress.HasErrors();
}

void TForm_TextEditor::InstallReplacingScene(std::unique_ptr<PSession> Imported) {
  const std::string FileName = CurrentFile()->FileName();
  TImportSceneLoading Loading(*Host);
  Host->SetSceneLoading(true);
  if (!Host->InstallImportedSession(std::move(Imported)))
    return;
  PScene *Scene = Host->Scene();
  Host->CheckRenderCameraChange();
  if (Scene->RenderCamera() == nullptr) {
    Scene->SetHandness(PScene::shLeftHanded);
    float Aspect = 1.0f;
    if (Host->PerspectiveViewAspectRatio(Aspect)) {
      Host->SetViewerLeftHanded(true);
      // POV-Ray's default camera: a horizontal angle of 67.38 degrees.
      const double Half = std::atan(std::tan(33.69 * M_PI / 180.0) / Aspect);
      Host->SetPerspectiveViewCamera(static_cast<float>(2.0 * Half * 180.0 / M_PI));
    }
  }
  Host->SetViewerLeftHanded(Scene->Handness() == PScene::shLeftHanded);
  Host->SetModified();
  if (FOptionsManager.ImporterOptions()->FileNameOptions()->UseOriginalFileName())
    Host->SetFileName(QFileInfo(QString::fromStdString(FileName)).completeBaseName().toStdString() +
                      ".rvl");
}

void TForm_TextEditor::ReplaceCurrentScene() {
  if (FEditor == nullptr || Host == nullptr)
    return;
  TCloseRequestsMeanwhile CloseRequests(*this);
  if (!Host->QuerySaveChanges())
    return;
  // The script is built into a scene of its own, which takes the document's place only when the
  // whole import succeeded: a failed or cancelled one leaves the document, its file name, its
  // undo history and the views as they were.
  std::unique_ptr<PSession> Imported;
  try {
    Imported = Host->NewImportSession();
    // None: the template could not be read, and the user was told.
    if (Imported != nullptr && ImportGuardedRun(*Imported->Scene(), *Imported->Scene()))
      InstallReplacingScene(std::move(Imported));
  } catch (...) {
    LogParserError(-1, "Internal Parser Error", nullptr);
    ShowFirstError();
  }
  // An installed session is the document's: one still here is that of a run that failed.
  DiscardImportSession(Imported, Host, true);
  Host->InvalidateViews();
  Host->ReloadObjectDialogs();
  CloseRequests.Honour();
}

void TForm_TextEditor::MergeWithCurrentScene() {
  if (FEditor == nullptr || Host == nullptr)
    return;
  TCloseRequestsMeanwhile CloseRequests(*this);
  std::unique_ptr<PSession> Imported;
  bool Merged = false;
  try {
    Imported = std::make_unique<PSession>();
    // The merged script renders as it does after what the current scene writes: its #defaults
    // start from the current default texture.
    const PNonPatternedTexture *Current = Host->Scene()->DefaultTexture();
    if (ImportGuardedRun(*Imported->Scene(), *Host->Scene(), Current)) {
      PPovParser::KeepDefaultsOfMergedModels(*Imported->Scene(), Current != nullptr);
      Host->MergeImportedScene(Imported->Scene());
      Merged = true;
    }
  } catch (...) {
    LogParserError(-1, "Internal Parser Error", nullptr);
    ShowFirstError();
  }
  DiscardImportSession(Imported, Host, !Merged);
  CloseRequests.Honour();
}

} // namespace RVL
