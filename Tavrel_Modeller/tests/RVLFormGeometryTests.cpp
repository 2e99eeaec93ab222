// Every form the program registers shows all of its controls: the roll-up forms of every model,
// plug-in shape and scene, and of every optical in the material editor; the popups of the object
// properties, the plug-ins' and the key dialogs of the tracks; and the companion and auxiliary
// windows with their lists. Each is laid out as the program lays it out and judged by
// GeometryFaults, and none shows a known misspelling. The same test runs at the default scale and
// at QT_SCALE_FACTOR=1.25, and under Xvfb on a 1366x768 screen, where it pictures every form into
// TAVREL_SCREENSHOT_DIR.

#include "Tavrel_Modeller/tests/RVLFormGeometry.h"
#include "Tavrel_Modeller/tests/RVLSceneDocumentsTestSupport.h"

#include "Tavrel3D_Controls/RVLTextFit.h"
#include "Tavrel3D_Managers/RVLUndoRedoMultipleActionsForm.h"
#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel_Custom_Dialogs/RVLFormlessDialogs.h"
#include "Tavrel_Custom_Dialogs/TavrelCustomDialogs.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLDialogsManager.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLPluginInfo.h"
#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Modeller/Main.h"
#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace RVL {
namespace {

using namespace DocumentsTest;
using TestSupport::GeometryFaults;

// An undo step that changes nothing, under a name of the test's choosing.
class TNamedEdit : public TRVLCustomUndoRedoManager::TRVLCommand {
public:
  explicit TNamedEdit(std::string Name) : TRVLCommand(std::move(Name)) {}
  void Restore() override {}
};

// The misspellings that users were shown once, each in a caption, a hint or a title.
const char *const KnownMisspellings[] = {"Texure",  "Imediate", "Redered",  "lightting",
                                         "Cliping", "Point_ ",  "Handness", "pvengine.exe"};

// What Form shows a user (its title, its controls' captions, hints and list items, its actions'
// texts and hints) that holds a known misspelling, or ends in a blank, one line each.
std::vector<std::string> Misspellings(QWidget *Form, const std::string &Name) {
  std::vector<std::string> Found;
  auto Judge = [&](const QString &Text, const QObject *Holder) {
    const std::string Where =
        Name + "/" + Holder->objectName().toStdString() + ": \"" + Text.toStdString() + "\"";
    for (const char *Wrong : KnownMisspellings)
      if (Text.contains(QLatin1String(Wrong)))
        Found.push_back(Where + " misspelt");
  };
  QList<QWidget *> Widgets = Form->findChildren<QWidget *>();
  Widgets.prepend(Form);
  for (QWidget *Widget : Widgets) {
    Judge(Widget->toolTip(), Widget);
    Judge(Widget->statusTip(), Widget);
    if (Widget->isWindow()) {
      Judge(Widget->windowTitle(), Widget);
      if (Widget->windowTitle().endsWith(QLatin1Char(' ')))
        Found.push_back(Name + ": the title \"" + Widget->windowTitle().toStdString() +
                        "\" ends in a blank");
    }
    if (auto *Label = qobject_cast<QLabel *>(Widget))
      Judge(Label->text(), Widget);
    if (auto *Button = qobject_cast<QAbstractButton *>(Widget))
      Judge(Button->text(), Widget);
    if (auto *Group = qobject_cast<QGroupBox *>(Widget))
      Judge(Group->title(), Widget);
    if (auto *Combo = qobject_cast<QComboBox *>(Widget))
      for (int I = 0; I < Combo->count(); ++I)
        Judge(Combo->itemText(I), Widget);
    for (QAction *Action : Widget->actions()) {
      Judge(Action->text(), Action);
      Judge(Action->toolTip(), Action);
      Judge(Action->statusTip(), Action);
    }
  }
  return Found;
}

class FormGeometry : public TDocumentFixture {
protected:
  // The windows shown, so that their panes and forms have their real sizes.
  void SetUp() override {
    TDocumentFixture::SetUp();
    Main->show();
    Form_MaterialEditor->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    Form_MaterialEditor->hide();
    Main->hide();
    for (const std::string &Fault : Faults)
      ADD_FAILURE() << Fault;
    Deselect();
    TDocumentFixture::TearDown();
  }

  void Deselect() {
    Main->File.ForcedModified = false;
    Main->UndoRedoManager.ResetModified();
    Main->SelectionInfo.SetObject(nullptr);
    if (Form_MaterialEditor != nullptr)
      Form_MaterialEditor->VirtualDrawTree_Main->setCurrentIndex(QModelIndex());
    Main->CloseScene();
    Main->RefreshAfterSessionChange();
    Main->UndoRedoManager.Clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(Main->NewEmptyScene());
  }

  // Judges Form and, under Xvfb with a picture folder, pictures it.
  void Look(QWidget *Form, const std::string &Name) {
    Seen.insert(Name);
    for (const std::string &Fault : GeometryFaults(Form, Name))
      Faults.push_back(Fault);
    for (const std::string &Fault : Misspellings(Form, Name))
      Faults.push_back(Fault);
    const char *Folder = std::getenv("TAVREL_SCREENSHOT_DIR");
    if (Folder == nullptr || QGuiApplication::platformName() != QLatin1String("xcb"))
      return;
    QDir().mkpath(QString::fromLocal8Bit(Folder));
    const QString Path =
        QString::fromLocal8Bit(Folder) + "/" + QString::fromStdString(Name) + ".png";
    if (!Form->grab().save(Path, "PNG"))
      ADD_FAILURE() << "cannot write " << Path.toStdString();
  }

  // Every dialog of the pane expanded, each form judged.
  void LookAtPane(TRVLDialogsManager &Manager) {
    const std::vector<TRVLCustomDialog *> InUse = Manager.DialogsInUse();
    for (TRVLCustomDialog *Dialog : InUse)
      Dialog->SetExpanded(true);
    QCoreApplication::processEvents();
    for (TRVLCustomDialog *Dialog : Manager.DialogsInUse()) {
      // The roll-up's caption, drawn on its title strip.
      for (const char *Wrong : KnownMisspellings)
        if (Dialog->Caption.contains(QLatin1String(Wrong)))
          Faults.push_back(Dialog->objectName().toStdString() + ": caption \"" +
                           Dialog->Caption.toStdString() + "\" misspelt");
      if (TRVLCustomDialogForm *Form = Dialog->DialogForm(); Form != nullptr && Form->isVisible())
        Look(Form, Dialog->objectName().toStdString());
    }
  }

  // Runs Open, which may run a modal window, and Act on the window that opens: the modal one once
  // its run has started (then closed), else the top-level window named Name (then hidden).
  void OnWindow(const std::string &Name, const std::function<void()> &Open,
                const std::function<void(QWidget *)> &Act) {
    bool Done = false;
    // Windows run through the prompt service are shown by its double.
    Prompts.OnWindow = [&](QDialog *Window) {
      Done = true;
      Window->show();
      QCoreApplication::processEvents();
      Act(Window);
      Window->hide();
    };
    QTimer Poll;
    QObject::connect(&Poll, &QTimer::timeout, [&] {
      QWidget *Modal = QApplication::activeModalWidget();
      if (Modal == nullptr || Done)
        return;
      Done = true;
      Poll.stop();
      Act(Modal);
      if (auto *Dialog = qobject_cast<QDialog *>(Modal))
        Dialog->reject();
      else
        Modal->close();
    });
    Poll.start(10);
    Open();
    Poll.stop();
    Prompts.OnWindow = nullptr;
    if (Done)
      return;
    for (QWidget *Window : QApplication::topLevelWidgets())
      if (Window->objectName().toStdString() == Name && Window->isVisible()) {
        QCoreApplication::processEvents();
        Act(Window);
        Window->close();
        // A window that goes with its closing is gone before the next opening, as the event
        // loop makes it between two clicks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return;
      }
    ADD_FAILURE() << Name << " did not open";
  }
  void LookAtWindow(const std::string &Name, const std::function<void()> &Open) {
    OnWindow(Name, Open, [this, &Name](QWidget *Window) { Look(Window, Name); });
  }

  // The companion and auxiliary windows with lists, as the program opens them, on a scene with
  // something to list: a dozen objects in it, as many layers, and undo steps with long names.
  void FillScene() {
    PScene *Scene = Main->Scene();
    for (int I = 0; I < 12; ++I)
      Main->CreateObject(0x30000000, Scene);
    for (int I = 0; I < 12; ++I) {
      auto *Layer = new PLayer;
      Layer->SetName("Layer with a descriptive name " + std::to_string(I));
      Scene->LayersManager().Add(Layer);
    }
    for (int I = 0; I < 4; ++I) {
      Main->UndoRedoManager.PushCommand(new TNamedEdit(
          "Edit the interior, media and density of Sphere number " + std::to_string(I)));
      Main->UndoRedoManager.IncCount();
    }
    ASSERT_TRUE(Main->SelectItemNode(Scene));
  }
  struct TWindow {
    const char *Name;
    std::function<void()> Open;
  };
  std::vector<TWindow> Windows() {
    return {{"Form_SceneInspect", [this] { Main->MenuItem_MainMenu_SceneSanityClick(); }},
            {"Form_LayersDialog", [this] { Main->EditLayers(nullptr); }},
            {"UndoRedoMultipleActionsForm", [this] { Main->Action_UndoMultipleExecute(nullptr); }},
            {"TRVLInspectScriptForm", [this] { Main->ToolButton1Click(nullptr); }},
            {"Form_ObjectsTimeLine", [this] { Main->ShowObjectsTimeLine(); }},
            {"Form_MaterialEditor", [this] { Main->ShowMaterialEditor(); }}};
  }

  std::vector<std::string> Faults;
  std::set<std::string> Seen;
};

int ChildCount(PObject *Object) { return Object->Interface().ChildCount(); }

// The roll-up forms of the scene, of every model and plug-in shape (each made in the scene, or
// inside an object made before that takes it), and of every optical in the material editor (the
// sixteen items of its creation buttons, then every optical class inside one that takes it).
TEST_F(FormGeometry, EveryRollUpFormShowsAllItsControls) {
  PScene *Scene = Main->Scene();
  ASSERT_TRUE(Main->SelectItemNode(Scene));
  LookAtPane(*Main->RVLDialogsManager_Modeller);

  std::vector<PObject *> Made{Scene};
  std::vector<std::function<void(PObject *)>> Creators;
  std::vector<std::string> Kinds;
  std::vector<PModelFactory *> Models;
  PFactories::Factories().ModelFactories().LoadFactories(Models);
  for (PModelFactory *Factory : Models) {
    std::unique_ptr<PPersistent> Probe(Factory->Create());
    const std::uint32_t Id = Probe->Identifier();
    Creators.push_back([this, Id](PObject *Parent) { Main->CreateObject(Id, Parent); });
    Kinds.push_back(Factory->Info().Caption);
  }
  for (const char *Plugin : {GrassPluginIdentifier, TubePluginIdentifier})
    if (PFactories::Factories().ShapePluginFactories().IsFactoryInstalled(Plugin)) {
      const std::string Identifier = Plugin;
      Creators.push_back(
          [this, Identifier](PObject *Parent) { Main->CreatePluginObject(Identifier, Parent); });
      Kinds.push_back(Identifier);
    }
  // Two passes: a model that needs a parent of a kind made later finds it the second time.
  std::vector<bool> Done(Creators.size(), false);
  for (int Pass = 0; Pass < 2; ++Pass)
    for (std::size_t I = 0; I < Creators.size(); ++I) {
      if (Done[I])
        continue;
      const std::vector<PObject *> Parents = Made;
      for (PObject *Parent : Parents) {
        const int Before = ChildCount(Parent);
        Creators[I](Parent);
        if (ChildCount(Parent) == Before)
          continue;
        PObject *New = Parent->Interface().Children(ChildCount(Parent) - 1);
        Made.push_back(New);
        Done[I] = true;
        ASSERT_TRUE(Main->SelectItemNode(New)) << Kinds[I];
        LookAtPane(*Main->RVLDialogsManager_Modeller);
        break;
      }
    }
  for (std::size_t I = 0; I < Creators.size(); ++I)
    EXPECT_TRUE(Done[I]) << Kinds[I] << " could not be made";

  TForm_MaterialEditor *Editor = Form_MaterialEditor;
  for (QToolButton *Button : Editor->findChildren<QToolButton *>()) {
    if (!Button->objectName().startsWith(QLatin1String("ToolButton_New")))
      continue;
    Button->click();
    LookAtPane(*Editor->RVLDialogsManager_MaterialEditor);
  }
  // The opticals of the scene's tree as it is now.
  const auto AllOpticals = [Scene] {
    std::vector<POptical *> Opticals;
    std::function<void(POptical *)> Walk = [&](POptical *Optical) {
      Opticals.push_back(Optical);
      for (int I = 0; I < Optical->Interface().ChildCount(); ++I)
        Walk(Optical->Interface().Children(I));
    };
    for (int I = 0; I < Scene->Attributes.Interface().ChildCount(); ++I)
      Walk(Scene->Attributes.Interface().Children(I));
    return Opticals;
  };
  // Makes an optical of the factory's class inside the first optical that takes it and judges
  // its dialogs.
  const auto MakeInside = [&](POpticalFactory &Factory) {
    std::unique_ptr<PPersistent> Probe(Factory.Create());
    auto *Optical = dynamic_cast<POptical *>(Probe.get());
    if (Optical == nullptr)
      return false;
    for (POptical *Parent : AllOpticals()) {
      POptical::PInterface &Into = Parent->Interface();
      const InsertResult Result = Optical->Interface().CanInsertTo(Into.ChildCount(), Into);
      if (Result.Result != irOk)
        continue;
      Editor->CreateNewOptical(Probe->Identifier(), Parent);
      POptical *New = Into.Children(Result.Index);
      Editor->FocusOpticalNode(New);
      LookAtPane(*Editor->RVLDialogsManager_MaterialEditor);
      return true;
    }
    return false;
  };
  std::vector<POpticalFactory *> OpticalFactories;
  PFactories::Factories().OpticalFactories().LoadFactories(OpticalFactories);
  const auto Unseen = [this](POpticalFactory &Factory) {
    return Factory.Info().DialogCount() != 0 &&
           Seen.count(Factory.Info().Dialogs(0)->objectName().toStdString()) == 0;
  };
  for (POpticalFactory *Factory : OpticalFactories)
    if (Unseen(*Factory))
      MakeInside(*Factory);
  // The previewable collections' dialog, on the textures and materials collections.
  for (POptical *Optical : AllOpticals())
    if (Optical->Interface().Parent() == &Scene->Attributes) {
      Editor->FocusOpticalNode(Optical);
      LookAtPane(*Editor->RVLDialogsManager_MaterialEditor);
    }

  // A dialog that no item made here shows (a body other than the one its optical starts with)
  // is judged on its form as it opens, at the pane's width.
  const auto LookAtForm = [this](TRVLCustomDialog *Dialog, QWidget *Panel) {
    std::unique_ptr<TRVLCustomDialogForm> Form(Dialog->CreateDialogForm());
    if (Form == nullptr)
      return;
    FitControlsToText(Form.get());
    Form->KeepDesignedLayout();
    Form->setParent(Panel);
    Form->setGeometry(0, 0, std::max(Panel->width(), Form->minimumWidth()), Form->height());
    Form->show();
    QCoreApplication::processEvents();
    Look(Form.get(), Dialog->objectName().toStdString());
  };
  for (const char *Name : TForm_Main::ObjectDialogNames()) {
    TRVLCustomDialog *Dialog = Main->ObjectDialog(Name);
    if (Dialog != nullptr && Seen.count(Name) == 0)
      LookAtForm(Dialog, Main->Panel_Dialogs);
  }
  int Count = 0;
  const char *const *Names = TForm_MaterialEditor::DialogNames(Count);
  for (int I = 0; I < Count; ++I)
    if (Seen.count(Names[I]) == 0)
      LookAtForm(Editor->Dialog(Names[I]), Editor->Panel_Dialogs);
  // Most forms were seen on their items, as the user meets them.
  EXPECT_GT(Seen.size(), 80u);
}

// The popup forms of the object properties (the plug-ins' too) and the key and keys forms of
// every track, at the size they open with.
TEST_F(FormGeometry, EveryPopupAndKeyFormShowsAllItsControls) {
  auto LookAtPopup = [this](TRVLCustomPopupDialog *Popup) {
    if (Popup == nullptr || dynamic_cast<TRVLFormlessObjectPropertyPopupDialog *>(Popup) != nullptr)
      return;
    std::unique_ptr<TRVLCustomPopupDialogForm> Form(Popup->CreateDialogForm());
    ASSERT_NE(Form, nullptr) << Popup->objectName().toStdString();
    FitControlsToText(Form.get());
    Form->show();
    QCoreApplication::processEvents();
    Look(Form.get(), Popup->objectName().toStdString());
  };
  for (const char *Name : TForm_Main::PopupDialogNames())
    LookAtPopup(Main->PopupDialog(Name));
  const PObjectPropertyPluginFactoryCollection &Plugins =
      PFactories::Factories().ObjectPropertyPluginFactories();
  for (const char *Plugin : {RawScriptPluginIdentifier})
    if (Plugins.IsFactoryInstalled(Plugin))
      LookAtPopup(Plugins.GetInfo(Plugin).PopupDialog());

  std::vector<PTrackFactory *> Tracks;
  PFactories::Factories().TrackFactories().LoadFactories(Tracks);
  ASSERT_FALSE(Tracks.empty());
  std::set<const QObject *> Done;
  // A key or keys dialog's form, once per dialog; formless ones have none.
  const auto LookAtKeyForm = [this, &Done](auto *Dialog, bool Formless) {
    if (Dialog == nullptr || Formless || !Done.insert(Dialog).second)
      return;
    std::unique_ptr<QDialog> Form(Dialog->CreateDialogForm());
    FitControlsToText(Form.get());
    Form->show();
    Look(Form.get(), Dialog->objectName().toStdString());
  };
  for (PTrackFactory *Factory : Tracks) {
    const PTrackInterfaceInfo &Info = Factory->Info();
    LookAtKeyForm(Info.KeyDialog(),
                  dynamic_cast<TRVLFormlessKeyDialog *>(Info.KeyDialog()) != nullptr);
    LookAtKeyForm(Info.KeysDialog(),
                  dynamic_cast<TRVLFormlessKeysDialog *>(Info.KeysDialog()) != nullptr);
  }
  EXPECT_FALSE(Done.empty());
}

// Each companion and auxiliary window opens, the first time, big enough for its lists.
TEST_F(FormGeometry, EveryWindowOpensBigEnoughForItsLists) {
  FillScene();
  // Each window's first size: none kept from before.
  for (const TWindow &Window : Windows())
    TRVLSettingsStore::DeleteKey("\\" + TForm_Main::ApplicationRegistryTopKey() + "\\Windows\\" +
                                 Window.Name);
  for (const TWindow &Window : Windows())
    LookAtWindow(Window.Name, Window.Open);
}

// ... and comes back at the size the user gave it.
TEST_F(FormGeometry, EveryWindowComesBackAtTheSizeTheUserGaveIt) {
  FillScene();
  for (const TWindow &Window : Windows()) {
    SCOPED_TRACE(Window.Name);
    QSize Given, First;
    OnWindow(Window.Name, Window.Open, [&Given, &First](QWidget *Shown) {
      First = Shown->size();
      Given = Shown->size() - QSize(23, 17);
      Shown->resize(Given);
      QCoreApplication::processEvents();
      Given = Shown->size();
    });
    QSize Again;
    OnWindow(Window.Name, Window.Open, [&Again](QWidget *Shown) { Again = Shown->size(); });
    EXPECT_EQ(Given, Again);
    // The windows live on with the process: the size they first had is given back, so that a test
    // after this one sees them as they first open.
    OnWindow(Window.Name, Window.Open, [&First](QWidget *Shown) {
      Shown->resize(First);
      QCoreApplication::processEvents();
    });
  }
}

} // namespace
} // namespace RVL
