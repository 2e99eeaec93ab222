/*
 * Moves a spline model between scenes through the shared move routine, whose lambda tells it which
 * collection of a scene holds splines.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLSpline.h"

#include "Tavrel_Kernel/Tavrel_Scene/RVLModelCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

namespace RVL {

PSpline::PSpline() = default;

PSpline::PSpline(const PSpline &rhs) : PModel(rhs) {}

PSpline::~PSpline() noexcept(false) {}

void PSpline::SetScene(PScene *NewScene) {
  MoveModelBetweenScenes(*this, NewScene, [](PScene &Scene) -> PModelCollection<PSpline> & {
    return Scene.Splines();
  });
}

} // namespace RVL
