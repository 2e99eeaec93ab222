#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"
#include "Tavrel3D_Custom_Dialogs/RVLCustomSnapper.h"

#include <functional>
#include <set>

class QObject;

namespace RVL {

// What a drag in the views does.
enum MouseEditionMode {
  memRotation = 0,
  memIkTarget = 1,
  memScale = 2,
  memTranslation = 3,
  memScaleAxis = 4,
  // The names under which the concrete transform dialogs know two of them.
  memIkTargetPositioning = memIkTarget,
  memRotateScaleAxis = memScaleAxis
};

// The axis picked on the manipulator.
enum MouseEditionConstraint {
  mecNone = 0,
  mecAxisX = 1,
  mecAxisY = 2,
  mecAxisZ = 3,
  // The names under which the concrete transform dialogs know them.
  mecX = mecAxisX,
  mecY = mecAxisY,
  mecZ = mecAxisZ
};

// The modes a transform dialog handles; the host offers the manipulators of these.
using TMouseEditionModes = std::set<MouseEditionMode>;

// The snapping requests that the handle and transform dialog bases pass to their host, which
// connects them to its snapper. Written once, shared by the three bases.
class TAVREL3D_CONTROLS_API TRVLSnapRequests {
public:
  using TSnapEvent = std::function<void(TRVLCustomSnapper::PSnapType Type, double &InitialValue)>;
  using TSnapQuantizeEvent =
      std::function<void(TRVLCustomSnapper::PSnapType Type, double &InitialValue, double Offset)>;

  // Raises OnRequestSnap when assigned; otherwise the value stays.
  void Snap(TRVLCustomSnapper::PSnapType Type, double &InitialValue);
  // Raises OnRequestSnapQuantize when assigned; otherwise adds Offset without snapping.
  void SnapQuantize(TRVLCustomSnapper::PSnapType Type, double &InitialValue, double Offset);

  TSnapEvent OnRequestSnap;
  TSnapQuantizeEvent OnRequestSnapQuantize;
  // Raised by the concrete dialogs when their host should look at them again.
  std::function<void(QObject *Sender)> OnTransformDialogNotify;
};

// Draws one handle point with OpenGL points in the current state: a selected one as a 5-pixel
// orange (1, 0.5, 0) dot; any other as a 5-pixel white dot (black when Inverted) with a 3-pixel
// dot of the opposite shade over it.
TAVREL3D_CONTROLS_API void DrawPrettyPoint(float X, float Y, float Z, bool Selected, bool Inverted);

} // namespace RVL
