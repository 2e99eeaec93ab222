// The main window's object creation bar: made on first use, floating at the mouse, shown again
// while it exists; its buttons create as the Create menu does.

#include "Tavrel_Modeller/Main.h"

#include "Tavrel3D_Controls/RVLWindowPlacement.h"
#include "Tavrel_Modeller/Form_ObjectCreationBar.h"

#include <QCursor>

namespace RVL {

void TForm_Main::MenuItem_MainMenu_ObjectsBarClick() {
  if (Form_ObjectCreationBar == nullptr) {
    Form_ObjectCreationBar = new TForm_ObjectCreationBar(this, PngImageList_Manager16);
    Form_ObjectCreationBar->OnCreateObject = [this](std::uint32_t ClassId) {
      if (Scene() != nullptr)
        CreateObject(ClassId, Scene());
    };
    addDockWidget(Qt::TopDockWidgetArea, Form_ObjectCreationBar);
    Form_ObjectCreationBar->setFloating(true);
    Form_ObjectCreationBar->adjustSize();
    // Its corner at the mouse, kept on the screen and off the menu bar (a bar asked for from the
    // keyboard may find the mouse anywhere).
    PlaceWindow(Form_ObjectCreationBar, QRect(QCursor::pos(), Form_ObjectCreationBar->size()),
                this);
  }
  Form_ObjectCreationBar->show();
}

} // namespace RVL
