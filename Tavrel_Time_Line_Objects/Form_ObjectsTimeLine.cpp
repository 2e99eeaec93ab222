#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include "Tavrel_Custom_Dialogs/RVLFormlessDialogs.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QTreeView>
#include <QVBoxLayout>

namespace RVL {

TForm_ObjectsTimeLine *Form_ObjectsTimeLine = nullptr;

TForm_ObjectsTimeLine::TForm_ObjectsTimeLine(QWidget *Owner)
    : QWidget(Owner, Qt::Window), RVLFloatTrackDialog_TimeLine(new TRVLFormlessTrackDialog(this)),
      RVLFloatKeyDialog_TimeLine(new TRVLFormlessKeyDialog(this)),
      RVLFloatKeysDialog_TimeLine(new TRVLFormlessKeysDialog(this)) {
  setObjectName(QStringLiteral("Form_ObjectsTimeLine"));
  setWindowTitle(QStringLiteral("Objects Time Line"));
  RVLFloatTrackDialog_TimeLine->setObjectName(QStringLiteral("RVLFloatTrackDialog_TimeLine"));
  RVLFloatKeyDialog_TimeLine->setObjectName(QStringLiteral("RVLFloatKeyDialog_TimeLine"));
  RVLFloatKeysDialog_TimeLine->setObjectName(QStringLiteral("RVLFloatKeysDialog_TimeLine"));
}

TForm_ObjectsTimeLine::~TForm_ObjectsTimeLine() {}

void TForm_ObjectsTimeLine::ResetTree() { ++FResetCount; }

void TForm_ObjectsTimeLine::SetObjectsTree(QTreeView *Tree) {
  VirtualDrawTree_TimeLine_Objects = Tree;
  if (Tree == nullptr)
    return;
  Tree->setParent(this);
  Tree->setObjectName(QStringLiteral("VirtualDrawTree_TimeLine_Objects"));
  if (layout() == nullptr)
    new QVBoxLayout(this);
  layout()->addWidget(Tree);
}

void TForm_ObjectsTimeLine::ObjectChangeNotification(TRVLCustomDialog *, PObject *,
                                                     const ChangeTypes &, bool) {
  if (VirtualDrawTree_TimeLine_Objects != nullptr)
    VirtualDrawTree_TimeLine_Objects->viewport()->update();
}

void TForm_ObjectsTimeLine::OpticalChangeNotification(TRVLCustomDialog *, POptical *,
                                                      const ChangeTypes &, bool) {
  ++FOpticalChangeCount;
  if (VirtualDrawTree_TimeLine_Objects != nullptr)
    VirtualDrawTree_TimeLine_Objects->viewport()->update();
}

void TForm_ObjectsTimeLine::SelectObjectNode(PObject *AObject) {
  RVL_CHECK_TEXT(AObject != nullptr, "AObject != NULL");
  if (VirtualDrawTree_TimeLine_Objects != nullptr)
    VirtualDrawTree_TimeLine_Objects->viewport()->update();
}

} // namespace RVL
