/*
 * Holds the saved look of one view and moves it to and from a filer. Save writes the values in one
 * fixed order, and Load must take them back in that order, leaving out what an older file did not
 * have. A field that Load leaves out keeps the value it had before, which in a new object is the
 * constructor's default. The enum setters check the range before they store, while Load maps the
 * stored numbers itself without going through the setters.
 */
#include "Tavrel_Kernel/Tavrel_Session/RVLViewPort.h"

#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

// The starting camera stands at (0, 0, 1), looks at the origin and has +Y as its sky vector.
// FCaption is not listed and starts empty.
PViewPort::PViewPort()
    : FProjectionMode(pmOrthogonal), FGridPlane(gpDefault), FShadeModel(smSmooth), FLookAtX(0),
      FLookAtY(0), FLookAtZ(0), FEyeX(0), FEyeY(0), FEyeZ(1), FSkyX(0), FSkyY(1), FSkyZ(0),
      FRollAngle(0), FFovY(35), FRadius(2), FLeft(0), FRight(0), FTop(0), FBottom(0),
      FMaximized(false), FHideWorldAxes(false), FWorldAxesSize(2.0f) {}

PViewPort::PViewPort(const PViewPort &rhs) = default;

PViewPort &PViewPort::operator=(const PViewPort &rhs) = default;

PViewPort::~PViewPort() noexcept(false) {}

std::uint32_t PViewPort::Identifier() const { return idViewPort; }

void PViewPort::SetProjectionMode(Projection_Mode rhs) {
  RVL_CHECK_TEXT(rhs >= pmPerspective, "rhs >= pmPerspective");
  RVL_CHECK_TEXT(rhs <= pmOrthogonal, "rhs <= pmOrthogonal");
  FProjectionMode = rhs;
}

void PViewPort::SetGridPlane(Grid_Plane rhs) {
  RVL_CHECK_TEXT(rhs >= gpNone, "rhs >= gpNone");
  RVL_CHECK_TEXT(rhs <= gpDefault, "rhs <= gpDefault");
  FGridPlane = rhs;
}

// smSmooth is 1, so a zero cast to the enum fails the first check here, whereas zero is a valid
// projection and grid plane.
void PViewPort::SetShadeModel(Shade_Model rhs) {
  RVL_CHECK_TEXT(rhs >= smSmooth, "rhs >= smSmooth");
  RVL_CHECK_TEXT(rhs <= smWireframe, "rhs <= smWireframe");
  FShadeModel = rhs;
}

void PViewPort::SetWorldAxesSize(float rhs) {
  // Written so that a NaN, which fails every comparison, also ends at the minimum.
  if (!(rhs >= MinWorldAxesSize))
    FWorldAxesSize = MinWorldAxesSize;
  else if (rhs > MaxWorldAxesSize)
    FWorldAxesSize = MaxWorldAxesSize;
  else
    FWorldAxesSize = rhs;
}

void PViewPort::Save(PFiler &filer) const {
  // Written as int because Load reads an int here; the enum itself is only one byte wide.
  filer << static_cast<int>(FProjectionMode);
  filer << FLookAtX << FLookAtY << FLookAtZ;
  filer << FEyeX << FEyeY << FEyeZ;
  filer << FSkyX << FSkyY << FSkyZ;
  filer << FRollAngle << FFovY << FRadius;
  filer << FCaption;
  filer << FLeft << FRight << FTop << FBottom;
  filer << FMaximized;
  filer << static_cast<int>(FGridPlane);
  filer << static_cast<int>(FShadeModel);
  filer << FHideWorldAxes << FWorldAxesSize;
}

void PViewPort::Load(PFiler &filer) {
  int projection = 0;
  filer >> projection;
  // Projection is the first value read, so a refused number is met before any field has changed.
  switch (projection) {
  case 0:
    FProjectionMode = pmPerspective;
    break;
  case 1:
    FProjectionMode = pmOrthogonal;
    break;
  default:
    RVL_UNREACHABLE();
  }
  filer >> FLookAtX >> FLookAtY >> FLookAtZ;
  filer >> FEyeX >> FEyeY >> FEyeZ;
  // Files up to 10120 kept no sky; the view keeps its own.
  if (filer.FileVersion() > 10120)
    filer >> FSkyX >> FSkyY >> FSkyZ;
  filer >> FRollAngle >> FFovY >> FRadius;
  filer >> FCaption;
  filer >> FLeft >> FRight >> FTop >> FBottom;
  filer >> FMaximized;
  // The grid was added without a version step: older chunks simply end here.
  if (filer.LookAheadNextChunkId() != PFiler::ChunkEndMarker) {
    int grid = 0;
    filer >> grid;
    switch (grid) {
    case 0:
      FGridPlane = gpNone;
      break;
    case 1:
      FGridPlane = gpXY;
      break;
    case 2:
      FGridPlane = gpYZ;
      break;
    case 3:
      FGridPlane = gpZX;
      break;
    default:
      FGridPlane = gpDefault;
      break;
    }
  }
  // A file of version 10080, for example, has the shading read here but neither the sky above nor
  // the world axes below.
  if (filer.FileVersion() > 10069) {
    int shade = 0;
    filer >> shade;
    switch (shade) {
    case 2:
      FShadeModel = smFlat;
      break;
    case 3:
      FShadeModel = smWireframe;
      break;
    default:
      FShadeModel = smSmooth;
      break;
    }
  }
  // Stored as written, without the setter's clamping.
  if (filer.FileVersion() >= 10090)
    filer >> FHideWorldAxes >> FWorldAxesSize;
}

} // namespace RVL
