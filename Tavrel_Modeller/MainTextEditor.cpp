// The script editor's commands in the main window and what its import commands use of it: the
// document, the views, the trees and the undo stack.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_OpenGL_Controls/RVLTavrelView.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Text_Editor/Form_TextEditor.h"
#include "Tavrel_Text_Editor/RVLTextEditorHost.h"

#include <QAction>
#include <QToolButton>

namespace RVL {
namespace {

// Lets the script editor act on the main window without knowing its class, each override reaching
// into the window through the one reference held here. ShowTextEditor makes a new host for each
// showing, hands it to a new editor and blocks in ShowModal, and both are gone when it returns.
// ConnectTextEditor leads the menu item and the tool button to the same call, with an empty file
// name.
class TMainTextEditorHost : public TRVLTextEditorHost {
public:
  explicit TMainTextEditorHost(TForm_Main &Main) : FMain(Main) {}
  // The window reports a cancel and the editor wants leave to go on, so the flag is inverted. An
  // unmodified file gives true without asking.
  bool QuerySaveChanges() override {
    if (!FMain.File.Modified)
      return true;
    bool Cancel = false;
    FMain.QuerySaveChanges(Cancel);
    return !Cancel;
  }
  std::unique_ptr<PSession> NewImportSession() override { return FMain.NewImportSession(); }
  // Taken by value, so the caller has given up the session whatever the result.
  bool InstallImportedSession(std::unique_ptr<PSession> Imported) override {
    return FMain.InstallImportedSession(std::move(Imported));
  }
  PScene *Scene() override { return FMain.Scene(); }
  void SetSceneLoading(bool Value) override { FMain.SetSceneLoading(Value); }
  void CheckRenderCameraChange() override { FMain.CheckRenderCameraChange(); }
  // False means there is no perspective view, and Aspect is then left untouched.
  bool PerspectiveViewAspectRatio(float &Aspect) override {
    TRVLTavrelView *View = FMain.TavrelViewer->PerspectiveView;
    if (View == nullptr)
      return false;
    Aspect = View->GetAspectRatio();
    // Written as a negated test so that NaN, which fails the comparison, also becomes 1, like zero
    // and negative ratios.
    if (!(Aspect > 0.0f))
      Aspect = 1.0f;
    return true;
  }
  void SetPerspectiveViewCamera(float FovyDegrees) override {
    TRVLTavrelView *View = FMain.TavrelViewer->PerspectiveView;
    if (View == nullptr)
      return;
    View->Projection().SetProjectionMode(pmPerspective);
    View->Camera().SetPosition(Vector3D(0, 0, 0));
    View->Camera().SetLookAt(Vector3D(0, 0, 1));
    View->Projection().SetFovy(FovyDegrees);
  }
  void SetViewerLeftHanded(bool Value) override { FMain.TavrelViewer->SetLeftHanded(Value); }
  void SetModified() override { FMain.SetModified(); }
  void SetFileName(const std::string &Name) override { FMain.SetFileName(Name); }
  void InvalidateViews() override { FMain.InvalidateViews(); }
  void ReloadObjectDialogs() override {
    if (FMain.SelectedObject() != nullptr)
      FMain.ReloadObjectDialogs();
  }
  void MergeImportedScene(PScene *Imported) override { FMain.MergeImportedScene(Imported); }
  void ReleaseImportSession(std::unique_ptr<PSession> &Discarded) override {
    FMain.ReleaseSession(std::move(Discarded));
  }
  void ApplyUserPreferences() override { FMain.ApplyUserPreferences(); }
  void About() override { FMain.Action_AboutExecute(nullptr); }

private:
  TForm_Main &FMain;
};

} // namespace

std::unique_ptr<TRVLTextEditorHost> TForm_Main::CreateTextEditorHost() {
  return std::make_unique<TMainTextEditorHost>(*this);
}

void TForm_Main::ShowTextEditor(const std::string &FileName) {
  // Declared before the editor and so destroyed after it: the editor keeps only a raw pointer to
  // the host.
  std::unique_ptr<TRVLTextEditorHost> Host = CreateTextEditorHost();
  std::unique_ptr<TForm_TextEditor> Editor =
      FileName.empty() ? std::make_unique<TForm_TextEditor>(FOptionsManager, this)
                       : std::make_unique<TForm_TextEditor>(FileName, FOptionsManager, this);
  Editor->Host = Host.get();
  // The hook runs once the host is attached but before the modal loop blocks.
  if (OnTextEditorShow)
    OnTextEditorShow(*Editor);
  Editor->ShowModal();
}

void TForm_Main::ConnectTextEditor() {
  // Looked up by object name; an absent item or button is skipped.
  if (QAction *Item = findChild<QAction *>(QStringLiteral("MenuItem_MainMenu_Text_Editor"))) {
    Item->setEnabled(true);
    connect(Item, &QAction::triggered, this, [this] { ShowTextEditor(std::string()); });
  }
  if (auto *Button = findChild<QToolButton *>(QStringLiteral("ToolButton_TextEditor"))) {
    Button->setEnabled(true);
    connect(Button, &QToolButton::clicked, this, [this] { ShowTextEditor(std::string()); });
  }
}

} // namespace RVL
