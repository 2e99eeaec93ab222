// The main window's transform dialogs: the "Transform" roll-ups of points (the camera) and of
// solids (every other object) and the "Texture Axis" roll-up, made under the names the classes
// register, and the host events they ask the window for.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLPointTransformDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLSolidTransformDialog.h"
#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLTextureAxisTransformDialog.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObject.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLDialogsManager.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QScrollArea>
#include <QTreeView>

#include <algorithm>
#include <cstring>

namespace RVL {

namespace {

const char *const PointTransformName = "RVLPointTransformDialog_Modeller";
const char *const SolidTransformName = "RVLSolidTransformDialog_Modeller";
const char *const TextureAxisName = "RVLTextureAxisTransformDialog_Modeller";

// Keeps the dialogs panel as wide as the scroll area's viewport; its height is the manager's.
class TRVLDialogsPanelWidthKeeper : public QObject {
public:
  TRVLDialogsPanelWidthKeeper(QScrollArea *Scroll, QWidget *Panel)
      : QObject(Scroll), FScroll(Scroll), FPanel(Panel) {
    Scroll->viewport()->installEventFilter(this);
  }
  bool eventFilter(QObject *Watched, QEvent *Event) override {
    if (Event->type() == QEvent::Resize) {
      // A form whose captions needed more room than designed keeps it as its minimum width.
      int Width = FScroll->viewport()->width();
      const auto Forms = FPanel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
      for (QWidget *Form : Forms)
        Width = std::max(Width, Form->minimumWidth());
      FPanel->resize(Width, FPanel->height());
      for (QWidget *Form : Forms)
        Form->resize(Width, Form->height());
    }
    return QObject::eventFilter(Watched, Event);
  }

private:
  QScrollArea *FScroll;
  QWidget *FPanel;
};

} // namespace

TRVLCustomObjectDialog *TForm_Main::CreateTransformDialog(const char *Name) {
  TRVLCustomObjectDialog *Dialog = nullptr;
  if (std::strcmp(Name, PointTransformName) == 0)
    Dialog = new TRVLPointTransformDialog(this);
  else if (std::strcmp(Name, SolidTransformName) == 0)
    Dialog = new TRVLSolidTransformDialog(this);
  else if (std::strcmp(Name, TextureAxisName) == 0)
    Dialog = new TRVLTextureAxisTransformDialog(this);
  if (Dialog != nullptr)
    Dialog->Caption = std::strcmp(Name, TextureAxisName) == 0 ? QStringLiteral("Texture Axis")
                                                              : QStringLiteral("Transform");
  return Dialog;
}

void TForm_Main::ConnectTransformDialogs() {
  // The forms of the expanded roll-ups keep the box's width; their height is the manager's.
  new TRVLDialogsPanelWidthKeeper(ScrollBox_Dialogs, Panel_Dialogs);
  for (const char *Name : {PointTransformName, SolidTransformName, TextureAxisName}) {
    auto *Dialog = dynamic_cast<TRVLCustomObjectDialog *>(ObjectDialog(Name));
    if (Dialog == nullptr)
      continue;
    Dialog->OnGetFrameOnEdition = [this](TRVLCustomDialog *, int &Frame) {
      Frame = Scene() == nullptr ? -1 : Scene()->FrameOnEdition();
    };
    Dialog->OnGetLocked = [](TRVLCustomDialog *, PPersistent *Target, bool &Locked) {
      if (auto *Object = dynamic_cast<PObject *>(Target))
        Locked = Object->Interface().Locked();
    };
    ConnectKeyNotices(*Dialog);
  }
}

} // namespace RVL
