/*
 * Builds a dockable bar of object-creation buttons from one static table. The constructor walks
 * the table in order and turns each entry into a separator or a tool button whose click passes the
 * entry's class id to OnCreateObject. The object names it gives the buttons are what Button later
 * searches by. Resize events lead to FormResize, which picks the tool bar's orientation. The
 * global pointer is only cleared here, by the destructor; the constructor does not set it.
 */
#include "Tavrel_Modeller/Form_ObjectCreationBar.h"

#include "Tavrel3D_Controls/RVLImageList.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>

namespace RVL {

TForm_ObjectCreationBar *Form_ObjectCreationBar = nullptr;

const std::vector<TRVLCreationBarButton> &TForm_ObjectCreationBar::Buttons() {
  // Built on the first call and shared by later ones, so the returned reference stays valid while
  // the program runs. A separator's -1 and 0 are placeholders that the constructor never reads.
  static const std::vector<TRVLCreationBarButton> Made = {
      {"ToolButton1", "Light Source|Create a New Light Souce Object", 24, 0x30070000},
      {"ToolButton6", nullptr, -1, 0},
      {"ToolButton2", "Light Group|Create a New Light Group Object", 25, 0x30150000},
      {"ToolButton13", nullptr, -1, 0},
      {"ToolButton3", "Box|Create a New Box Object", 16, 0x30250000},
      {"ToolButton4", "Cone|Create a New Cone Object", 14, 0x30030000},
      {"ToolButton5", "Cylinder|Create a New Cylinder Object", 17, 0x30010000},
      {"ToolButton7", "Height Field|Create a New Height Field Object", 21, 0x30370000},
      {"ToolButton8", "Lathe|Creates New Lathe Object", 23, 0x30330000},
      {"ToolButton9", "Prism|Create a New Prism Object", 32, 0x30350000},
      {"ToolButton10", "SOR|Creates New SOR Object", 38, 0x30340000},
      {"ToolButton11", "Sphere|Create a New Sphere Object", 39, 0x30000000},
      {"ToolButton12", "Sphere Sweep|Create a New Sphere Sweep Object", 40, 0x30100000},
      {"ToolButton14", "Superellipsoid|Create a New Superellipsoid Object", 42, 0x30260000},
      {"ToolButton15", "Text Object|Create new Text Object", 43, 0x30380000},
      {"ToolButton31", "Torus|Create a New Torus Object", 44, 0x30020000},
      {"ToolButton18", nullptr, -1, 0},
      {"ToolButton16", "Plane|Create a New Plane Object", 97, 0x30050000},
      {"ToolButton27", nullptr, -1, 0},
      {"ToolButton17", "CSG Object|Create a New CSG Object Object", 15, 0x30210000},
      {"ToolButton28", nullptr, -1, 0},
      {"ToolButton19", "Blob|Create a New Blob Object", 10, 0x30270000},
      {"ToolButton29", nullptr, -1, 0},
      {"ToolButton20", "Bezier Patch|Create a New Bicubib Bezier Patch Object", 8, 0x30360000},
      {"ToolButton21", "Disc|Create a New Disc Object", 19, 0x30060000},
      {"ToolButton22", "Polygon|Create a New Polygon Object", 31, 0x30440000},
      {"ToolButton23", "Smooth Triangle|Create a New Smooth Triangle Object", 37, 0x30430000},
      {"ToolButton24", "Triangle|Create a New Triangle Object", 45, 0x30420000},
      {"ToolButton30", nullptr, -1, 0},
      {"ToolButton26", "Object Reference|Create a New Object Reference", 35, 0x30460000},
      {"ToolButton25", "Object Array|Create a New Object Array", 7, 0x30470000},
  };
  return Made;
}

TForm_ObjectCreationBar::TForm_ObjectCreationBar(QWidget *Owner, TRVLImageList *Images)
    : QDockWidget(QStringLiteral("Objects"), Owner) {
  setObjectName(QStringLiteral("Form_ObjectCreationBar"));
  setAttribute(Qt::WA_DeleteOnClose);
  setMinimumWidth(22);
  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setIconSize(QSize(16, 16));
  ToolBar1->setMovable(false);
  for (const TRVLCreationBarButton &Place : Buttons()) {
    if (Place.Separator()) {
      ToolBar1->addSeparator()->setObjectName(QString::fromLatin1(Place.Name));
      continue;
    }
    const QString Hint = QString::fromLatin1(Place.Hint);
    // "Box|Create a New Box Object" gives the caption and tool tip "Box" and the status tip
    // "Create a New Box Object".
    QAction *Made = ToolBar1->addAction(Hint.section(QLatin1Char('|'), 0, 0));
    Made->setToolTip(Hint.section(QLatin1Char('|'), 0, 0));
    Made->setStatusTip(Hint.section(QLatin1Char('|'), 1));
    // Without an image list, or with one too short for the index, the button keeps its caption and
    // gets no icon.
    if (Images != nullptr && Place.ImageIndex < Images->Count())
      Made->setIcon(Images->Images[Place.ImageIndex]);
    Made->setProperty("ImageIndex", Place.ImageIndex);
    ToolBar1->widgetForAction(Made)->setObjectName(QString::fromLatin1(Place.Name));
    const std::uint32_t ClassId = Place.ClassId;
    // The class id is captured by value, but OnCreateObject is looked up at each click, so it may
    // be set after construction; while it is empty a click does nothing.
    connect(Made, &QAction::triggered, this, [this, ClassId] {
      if (OnCreateObject)
        OnCreateObject(ClassId);
    });
  }
  setWidget(ToolBar1);
}

TForm_ObjectCreationBar::~TForm_ObjectCreationBar() {
  // Destroying a bar that the global does not point at leaves the pointer alone.
  if (Form_ObjectCreationBar == this)
    Form_ObjectCreationBar = nullptr;
}

QToolButton *TForm_ObjectCreationBar::Button(const char *Name) const {
  // A separator's name belongs to an action, not to a tool button, so "ToolButton6" gives null, as
  // an unknown name does.
  return ToolBar1->findChild<QToolButton *>(QString::fromLatin1(Name));
}

void TForm_ObjectCreationBar::FormResize() {
  // A square window counts as a row: 22 by 400 gives a column, 300 by 300 a row.
  ToolBar1->setOrientation(width() < height() ? Qt::Vertical : Qt::Horizontal);
}

void TForm_ObjectCreationBar::resizeEvent(QResizeEvent *Event) {
  QDockWidget::resizeEvent(Event);
  FormResize();
}

} // namespace RVL
