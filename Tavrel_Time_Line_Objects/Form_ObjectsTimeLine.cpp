#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include "Tavrel_Custom_Dialogs/RVLFormlessDialogs.h"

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

} // namespace RVL
