/*
 * Connects the object wraps to the parser: each ParseModifiers overload passes its target to the
 * parser method for that kernel class. PTemplateObjectWrap<T *> calls them with its typed Target,
 * so the compiler picks the overload from T and no run-time type test is needed. The wrap has
 * checked Target for null before the call, and it ignores the returned pointer. The bodies stand
 * here because they need the full PPovParser, which the wrap header only forward declares.
 */
#include "Tavrel_Parser/RVLObjectWrap.h"

#include "Tavrel_Parser/RVLParser.h"

namespace RVL {
namespace ObjectWrapDetail {

// A new kernel class needs an overload here and its declaration above the template in the header,
// where the qualified call is looked up. If the class derives from one already listed, leaving the
// overload out still compiles and picks the base's modifiers.
PSphere *ParseModifiers(PPovParser &Parser, PSphere *Target) {
  return Parser.ParseSphereModifiers(Target);
}
PSphereSweep *ParseModifiers(PPovParser &Parser, PSphereSweep *Target) {
  return Parser.ParseSphereSweepModifiers(Target);
}
PTorus *ParseModifiers(PPovParser &Parser, PTorus *Target) {
  return Parser.ParseTorusModifiers(Target);
}
PCone *ParseModifiers(PPovParser &Parser, PCone *Target) {
  return Parser.ParseConeModifiers(Target);
}
PCylinder *ParseModifiers(PPovParser &Parser, PCylinder *Target) {
  return Parser.ParseCylinderModifiers(Target);
}
PDisc *ParseModifiers(PPovParser &Parser, PDisc *Target) {
  return Parser.ParseDiscModifiers(Target);
}
PTriangle *ParseModifiers(PPovParser &Parser, PTriangle *Target) {
  return Parser.ParseTriangleModifiers(Target);
}
PSmoothTriangle *ParseModifiers(PPovParser &Parser, PSmoothTriangle *Target) {
  return Parser.ParseSmoothTriangleModifiers(Target);
}
PBox *ParseModifiers(PPovParser &Parser, PBox *Target) { return Parser.ParseBoxModifiers(Target); }
PPlane *ParseModifiers(PPovParser &Parser, PPlane *Target) {
  return Parser.ParsePlaneModifiers(Target);
}
PMeshTwo *ParseModifiers(PPovParser &Parser, PMeshTwo *Target) {
  return Parser.ParseMesh2Modifiers(Target);
}
PCSG *ParseModifiers(PPovParser &Parser, PCSG *Target) { return Parser.ParseCSGModifiers(Target); }
PSor *ParseModifiers(PPovParser &Parser, PSor *Target) { return Parser.ParseSorModifiers(Target); }
PLathe *ParseModifiers(PPovParser &Parser, PLathe *Target) {
  return Parser.ParseLatheModifiers(Target);
}
PBicubicBezierPatch *ParseModifiers(PPovParser &Parser, PBicubicBezierPatch *Target) {
  return Parser.ParseBicubicPatchModifiers(Target);
}
PSuperEllipsoid *ParseModifiers(PPovParser &Parser, PSuperEllipsoid *Target) {
  return Parser.ParseSuperellipsoidModifiers(Target);
}
PLight *ParseModifiers(PPovParser &Parser, PLight *Target) {
  return Parser.ParseLightSourceModifiers(Target);
}
PText *ParseModifiers(PPovParser &Parser, PText *Target) {
  return Parser.ParseTextModifiers(Target);
}
PHeightField *ParseModifiers(PPovParser &Parser, PHeightField *Target) {
  return Parser.ParseHeightFieldModifiers(Target);
}
PLightGroup *ParseModifiers(PPovParser &Parser, PLightGroup *Target) {
  return Parser.ParseLightGroupModifiers(Target);
}
PBlob *ParseModifiers(PPovParser &Parser, PBlob *Target) {
  return Parser.ParseBlobModifiers(Target);
}
PPolygon *ParseModifiers(PPovParser &Parser, PPolygon *Target) {
  return Parser.ParsePolygonModifiers(Target);
}
PPrism *ParseModifiers(PPovParser &Parser, PPrism *Target) {
  return Parser.ParsePrismModifiers(Target);
}
// Reads modifiers for a reference that already exists; creating one is the work of MakeReference
// below.
PReference *ParseModifiers(PPovParser &Parser, PReference *Target) {
  return Parser.ParseReferenceModifiers(Target);
}

// Serves the shape classes through conversion to PCustomShape. A wrapped class that converts to
// neither this nor PLight does not compile.
PReference *MakeReference(PPovParser &Parser, PCustomShape *Target) {
  return Parser.CreateReference(Target);
}
// The exact match on PLight sends lights to their own CreateReference overload, so callers of the
// wrap must be ready for a null result.
PReference *MakeReference(PPovParser &Parser, PLight *Target) {
  return Parser.CreateReference(Target);
}

} // namespace ObjectWrapDetail
} // namespace RVL
