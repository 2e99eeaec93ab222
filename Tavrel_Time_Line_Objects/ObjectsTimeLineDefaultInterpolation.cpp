// The default interpolation of new float keys as the objects time-line window sets it: the
// options value, which survives the session, and the kernel's class-wide value, which new keys
// take; the main window's own items go through the same setter.

#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerAnimationOptions.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLFloatKey.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QAction>

#include <algorithm>

namespace RVL {

void TForm_ObjectsTimeLine::SetDefaultInterpolation(TRVLModelerTimeLineOptions &Options, int Kind) {
  const int Clamped = std::clamp(Kind, 0, 2);
  Options.SetDefaultInterpolation(
      static_cast<TRVLModelerTimeLineOptions::Interpolation_Kind>(Clamped));
  switch (Options.DefaultInterpolation()) {
  case TRVLModelerTimeLineOptions::ikClamp:
    PFloatKey::DefaultInterpolation() = PFloatKey::ikClamp;
    break;
  case TRVLModelerTimeLineOptions::ikLinear:
    PFloatKey::DefaultInterpolation() = PFloatKey::ikLinear;
    break;
  case TRVLModelerTimeLineOptions::ikCatmullRom:
    PFloatKey::DefaultInterpolation() = PFloatKey::ikCatmullRom;
    break;
  }
}

const char *
TForm_ObjectsTimeLine::DefaultInterpolationItemName(const TRVLModelerTimeLineOptions &Options) {
  switch (Options.DefaultInterpolation()) {
  case TRVLModelerTimeLineOptions::ikClamp:
    return "Clamp1";
  case TRVLModelerTimeLineOptions::ikLinear:
    return "Linear1";
  case TRVLModelerTimeLineOptions::ikCatmullRom:
    return "CatmullRom1";
  }
  RVL_CHECK_TEXT(false, "false");
  return nullptr;
}

void TForm_ObjectsTimeLine::DefaultInterpolation1Click(QObject *) {
  RVL_CHECK_TEXT(TimeLineOptions != nullptr, "TimeLineOptions != NULL");
  if (auto *Item =
          findChild<QAction *>(QString::fromLatin1(DefaultInterpolationItemName(*TimeLineOptions))))
    Item->setChecked(true);
}

void TForm_ObjectsTimeLine::CatmullRom1Click(QObject *) {
  RVL_CHECK_TEXT(TimeLineOptions != nullptr, "TimeLineOptions != NULL");
  SetDefaultInterpolation(*TimeLineOptions, TRVLModelerTimeLineOptions::ikCatmullRom);
}

void TForm_ObjectsTimeLine::Clamp1Click(QObject *) {
  RVL_CHECK_TEXT(TimeLineOptions != nullptr, "TimeLineOptions != NULL");
  SetDefaultInterpolation(*TimeLineOptions, TRVLModelerTimeLineOptions::ikClamp);
}

void TForm_ObjectsTimeLine::Linear1Click(QObject *) {
  RVL_CHECK_TEXT(TimeLineOptions != nullptr, "TimeLineOptions != NULL");
  SetDefaultInterpolation(*TimeLineOptions, TRVLModelerTimeLineOptions::ikLinear);
}

} // namespace RVL
