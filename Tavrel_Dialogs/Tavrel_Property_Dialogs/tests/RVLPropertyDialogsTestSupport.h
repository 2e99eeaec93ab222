#pragma once

// What the tests of the property popups share: a scene holding every kind of edited property
// under named owners, a host that wires a popup to a real undo/redo manager and records its
// help requests and change notices, a scripted prompt service, and the modal run driven from a
// zero-delay timer.

#include "Tavrel3D_Controls/RVLButtonEdit.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Managers/RVLUndoRedoManager.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectPropertyPopupDialog.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLSceneInterfaceInfo.h"

#include "RVLPropertyPopupForm.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace PropertyDialogsTest {

using TLog = std::vector<std::string>;

inline const PSceneInterfaceInfo &PopupSceneInfo() {
  static const PSceneInterfaceInfo Info{
      PSceneInterfaceInfoInitStruct{PAttributesInterfaceInfo::StandardInit(), {}}};
  return Info;
}

inline const PObjectInterfaceInfo &PopupObjectInfo() {
  static const PObjectInterfaceInfo Info = [] {
    PObjectInterfaceInfoInitStruct Init;
    Init.DefaultName = "Object";
    Init.Caption = "Object";
    return PObjectInterfaceInfo(Init);
  }();
  return Info;
}

inline const PObjectPropertyInterfaceInfo &PopupPropertyInfo() {
  static const PObjectPropertyInterfaceInfo Info(
      PObjectPropertyInterfaceInfoInitStruct{20, "property"});
  return Info;
}

// A scene "Stage" with its photon map, radiosity, global settings and render settings, a sphere
// "Ball" with photons and a comment, a light "Lamp" with photons and a CSG "Arm" with IK limits.
class TPopupScene {
public:
  TPopupScene() : Scene(std::make_unique<PScene>(PopupSceneInfo())) {
    Scene->SetName("Stage");
    Ball = Add<PSphere>("Ball");
    Lamp = Add<PLight>("Lamp");
    Arm = Add<PCSG>("Arm");
    PhotonMap = Insert<PPhotonMap>(Scene.get());
    Radiosity = Insert<PRadiosity>(Scene.get());
    GlobalSettings = Insert<PGlobalSettings>(Scene.get());
    RenderSettings = Insert<PRenderSettings>(Scene.get());
    ShapePhotons = Insert<PShapePhotons>(Ball);
    Comment = Insert<PComment>(Ball);
    LightPhotons = Insert<PLightPhotons>(Lamp);
    Ik = Insert<PIk>(Arm);
  }

  template <class T> T *Add(const std::string &Name) {
    auto Object = std::make_unique<T>(PopupObjectInfo());
    Object->SetName(Name);
    Object->Interface().SetScene(Scene.get());
    Object->Interface().InsertTo(Scene->ChildCount(), Scene->Interface());
    return Object.release();
  }

  template <class T> T *Insert(PObject *Owner) {
    auto Property = std::make_unique<T>(PopupPropertyInfo());
    Property->Interface().InsertTo(Owner->Interface());
    return Property.release();
  }

  std::unique_ptr<PScene> Scene;
  PSphere *Ball;
  PLight *Lamp;
  PCSG *Arm;
  PPhotonMap *PhotonMap;
  PRadiosity *Radiosity;
  PGlobalSettings *GlobalSettings;
  PRenderSettings *RenderSettings;
  PShapePhotons *ShapePhotons;
  PComment *Comment;
  PLightPhotons *LightPhotons;
  PIk *Ik;
};

// Answers the file and colour dialogs as scripted and records what they were offered.
class TPopupPrompts : public TRVLPromptService {
public:
  TPopupPrompts() : FPrevious(SetPromptService(this)) {}
  ~TPopupPrompts() override { SetPromptService(FPrevious); }
  int Show(const TRVLPrompt &) override { return mrOk; }
  bool ExecuteFileDialog(TRVLFileDialogRequest &Request) override {
    Offered.push_back((Request.Kind == TRVLFileDialogRequest::TKind::Save ? "save " : "open ") +
                      Request.FileName + " " + Request.Filter);
    if (FileName.empty())
      return false;
    Request.FileName = FileName;
    return true;
  }
  bool ExecuteColorDialog(TRVLColorDialogRequest &Request) override {
    OfferedRgb = Request.Rgb;
    ++ColorCalls;
    if (!ConfirmColor)
      return false;
    Request.Rgb = Rgb;
    return true;
  }

  std::string FileName;
  TLog Offered;
  bool ConfirmColor = true;
  unsigned Rgb = 0;
  unsigned OfferedRgb = 0;
  int ColorCalls = 0;

private:
  TRVLPromptService *FPrevious;
};

// The program's undo/redo manager, which a test can lock as undo and redo lock it while they run.
class TPopupManager : public TRVLUndoRedoManager {
public:
  bool GetLocked() const override { return Locked || TRVLUndoRedoManager::GetLocked(); }
  bool Locked = false;
};

// How a modal run ends.
enum class TPopupExit { Ok, Cancel, Escape, CloseBox };

inline const char *PopupExitName(TPopupExit Exit) {
  switch (Exit) {
  case TPopupExit::Ok:
    return "OK";
  case TPopupExit::Cancel:
    return "Cancel";
  case TPopupExit::Escape:
    return "Escape";
  case TPopupExit::CloseBox:
    return "close box";
  }
  return "";
}

// Ends the run of Form as the user would.
inline void EndPopup(TRVLPropertyPopupForm *Form, TPopupExit Exit) {
  switch (Exit) {
  case TPopupExit::Ok:
    Form->OkButton()->click();
    break;
  case TPopupExit::Cancel:
    Form->CancelButton()->click();
    break;
  case TPopupExit::Escape: {
    QKeyEvent Key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(Form, &Key);
    break;
  }
  case TPopupExit::CloseBox:
    Form->close();
    break;
  }
}

// A popup component wired as the main window wires it, with a log of its help requests and
// change notices.
template <class TDialog> class TPopupHost {
public:
  explicit TPopupHost(int HelpContext = 1234) {
    Dialog.setObjectName(QStringLiteral("PopupUnderTest"));
    Dialog.UndoRedoManager = &Manager;
    Dialog.HelpContext = HelpContext;
    Dialog.ColorDialog = &ColorDialog;
    Dialog.OpenDialog = &OpenDialog;
    Dialog.SaveDialog = &SaveDialog;
    Dialog.OnHelpContextCommand = [this](const std::string &File, int Context) {
      Log.push_back("help '" + File + "' " + std::to_string(Context));
    };
    Dialog.OnChange = [this](PObjectProperty *, bool Redraw) {
      Log.push_back(Redraw ? "change redraw" : "change");
    };
  }

  // Opens the popup on Property; Script runs on its form once the modal run has started, and
  // should end it.
  template <class TForm>
  void Open(PPersistent *Property, const std::function<void(TForm &)> &Script) {
    bool Ran = false;
    QTimer::singleShot(0, &Dialog, [this, &Script, &Ran] {
      auto *Form = dynamic_cast<TForm *>(Dialog.Form());
      if (Form == nullptr)
        return;
      Ran = true;
      Script(*Form);
      // A script that forgot to end the run must not hang the test.
      if (Form->isVisible())
        Form->reject();
    });
    Dialog.SetEditionTarget(Property);
    EXPECT_TRUE(Ran);
  }

  TPopupManager Manager;
  QColorDialog ColorDialog;
  QFileDialog OpenDialog;
  QFileDialog SaveDialog;
  TDialog Dialog;
  TLog Log;
};

// Commits Value to a spin edit as the user does: the box shows it, then the commit event fires.
inline void CommitSpin(TRVLSpinEdit *Edit, double Value) {
  Edit->SetValue(Value);
  if (Edit->OnChanged)
    Edit->OnChanged(Edit);
}

inline void CommitEdit(TRVLEdit *Edit, double Value) {
  Edit->SetValue(Value);
  if (Edit->OnChanged)
    Edit->OnChanged(Edit);
}

inline void CommitText(TRVLButtonEdit *Edit, const QString &Text) {
  Edit->setText(Text);
  if (Edit->OnChanged)
    Edit->OnChanged(Edit);
}

inline void PressF1(QWidget *Target) {
  QKeyEvent Key(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QCoreApplication::sendEvent(Target, &Key);
}

} // namespace PropertyDialogsTest
} // namespace RVL
