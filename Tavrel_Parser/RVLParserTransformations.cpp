/*
 * Reads the modifiers that may follow an object's geometry in a scene script and writes them into
 * the kernel object being built. Control works with one token of lookahead: a loop reads a token,
 * and one it does not know is put back with UngetToken for the caller, which ends the loop.
 * ParseShapeModifiers handles what shapes have in common, and KindModifierLoop alternates it with
 * the keywords of one kind of shape. Transformations are first composed in a Matrix4D;
 * SetTransformMatrix then writes the result to the kernel and turns a failed decomposition into a
 * parser exception.
 */
#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Math/RVLMatrix4D.h"
#include "Tavrel_Math/RVLVector3D.h"
#include "Tavrel_Parser/RVLParserCheck.h"
#include "Tavrel_Parser/RVLSymbolTable.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace RVL {

// ---- Runs of transformations

namespace {

// The composed matrix holds a value the kernel cannot decompose into numbers.
bool IsFinite(const Matrix4D &M) {
  // True only if all 16 entries are finite; a single NaN or infinity makes it false.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (!std::isfinite(M[i][j]))
        return false;
  return true;
}

const char NearlySingularText[] = "could not decode the transform - nearly singular matrix?";

// Whether every entry is 0 or of a magnitude whose squares and products neither overflow nor
// underflow: the decomposition of such a matrix gives finite parameters.
bool DecomposesSafely(const Matrix4D &M) {
  // The bounds leave room for products of three entries: 1e100 cubed is 1e300, below the double
  // maximum of about 1.8e308, and 1e-100 cubed is 1e-300, above the smallest normal double of
  // about 2.2e-308.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      const double Magnitude = std::fabs(M[i][j]);
      // The range test is negated so that a NaN, which fails both comparisons, is refused too; an
      // infinity fails the upper bound.
      if (Magnitude != 0.0 && !(Magnitude >= 1e-100 && Magnitude <= 1e100))
        return false;
    }
  return true;
}

} // namespace

// Reads transformations in a row and multiplies each onto m from the left, so a later one also
// acts on the result of the earlier ones: "translate" then "scale" gives S * T * m, and the
// translation is scaled as well. With block false, a bare transform identifier and "inverse" do
// not belong to the run and are left for the caller. If no transformation follows, m stays as it
// is.
void PPovParser::ParseTransformations(Matrix4D &m, bool block) {
  // The declared matrix of the transform identifier just read.
  auto DeclaredMatrix = [this]() -> const Matrix4D & {
    // Works on the symbol of the identifier read last, so it has to be called before the next
    // token is read.
    const PTransformSymbolData *MyData = PTransformSymbolData::Of(LastParsedSymbolData());
    RVL_PARSER_CHECK(MyData != nullptr, "MyData != NULL");
    return MyData->Value;
  };
  bool Invert = false;
  for (;;) {
    GetToken();
    const int Token = FTokenizer.FToken;
    if (Token == tkTranslate) {
      Vector3D V;
      ToVector3D(V, ParseExpression(true, true));
      m.PreMultiplyTranslate(V[0], V[1], V[2]);
    } else if (Token == tkRotate) {
      Vector3D V;
      ToVector3D(V, ParseExpression(true, true));
      // Each call puts its factor on the left, so these three lines give Rz * Ry * Rx * m: the
      // turn about X acts first, the one about Z last. Another order gives another result as soon
      // as two angles are not zero.
      m.PreMultiplyRotationX(V[0]);
      m.PreMultiplyRotationY(V[1]);
      m.PreMultiplyRotationZ(V[2]);
    } else if (Token == tkScale) {
      Vector3D V;
      ToVector3D(V, ParseExpression(true, true));
      bool Replaced = false;
      // A factor near zero would flatten the object and make the matrix singular, so it becomes 1:
      // scale <0, 2, -3> is applied as <1, 2, -3>. Negative factors are judged by magnitude and
      // kept.
      for (int i = 0; i < 3; ++i)
        // Written so that a NaN is replaced too.
        if (!(std::fabs(V[i]) >= 0.000001)) {
          V[i] = 1.0;
          Replaced = true;
        }
      // One warning for the statement, however many of its components were replaced.
      if (Replaced)
        Warning(pwAbsoluteScaleTooSmall);
      m.PreMultiplyScale(V[0], V[1], V[2]);
    } else if (Token == tkMatrix) {
      Matrix4D X(1.0);
      ParseMatrix(X);
      m = X * m;
    } else if (Token == tkTransform) {
      GetToken();
      // The short form "transform Id" has no braces, so the declared matrix is applied at once and
      // the loop goes on.
      if (FTokenizer.FToken == tkTransformId) {
        m = DeclaredMatrix() * m;
        continue;
      }
      UngetToken();
      PStatementNesting Nesting(*this);
      ExpectOpeningBrace("transform");
      // The nested block is composed from the identity in its own matrix, so an "inverse" inside
      // it inverts what its braces hold and not the transformations already in m.
      Matrix4D N(1.0);
      ParseTransformations(N, true);
      ExpectClosingBrace("transform");
      m = N * m;
    } else if (Token == tkTransformId && block) {
      m = DeclaredMatrix() * m;
    } else if (Token == tkInverse && block) {
      // Only noted here and carried out after the loop, so "inverse" acts on the whole block
      // wherever it stands in it, and writing it twice still inverts once.
      Invert = true;
    } else {
      UngetToken();
      break;
    }
  }
  if (Invert) {
    // Only a matrix whose scales have underflowed to zero is singular here.
    try {
      m.Invert();
    } catch (...) {
      RaiseError("singular matrix");
    }
  }
}

// Reads a complete "transform { ... }" statement from its keyword on. The matrix is reset first,
// so anything the caller had in m is lost.
void PPovParser::ParseTransform(Matrix4D &m) {
  PStatementNesting Nesting(*this);
  m.LoadIdentity();
  ExpectToken(tkTransform);
  ExpectOpeningBrace("transform");
  ParseTransformations(m, true);
  ExpectClosingBrace("transform");
}

void PPovParser::ApplyTransformations(PTransform *transform) {
  RVL_PARSER_CHECK(transform != nullptr, "Transform != NULL");
  // Transformations accumulate over whatever the builder or earlier modifiers put there.
  Matrix4D M(1.0);
  transform->LoadMatrix(M, -1);
  // Passing false matters: outside braces "inverse" is the shape flag that ParseShapeFlags reads,
  // and it must not be taken here as a matrix inversion.
  ParseTransformations(M, false);
  SetTransformMatrix(transform, M);
}

// Guards the kernel's decomposition at three points: m before it is handed over, an exception
// thrown while it is set, and the matrix read back afterwards. When the last check throws, the
// transform has already been overwritten.
void PPovParser::SetTransformMatrix(PTransform *transform, const Matrix4D &m) {
  RVL_PARSER_CHECK(transform != nullptr, "Transform != NULL");
  if (!IsFinite(m))
    throw PParserNumericException(NearlySingularText);
  try {
    transform->SetMatrix(m, -1);
  } catch (...) {
    throw PParserNumericException(NearlySingularText);
  }
  // A decomposition of huge values may end in values that are no numbers.
  Matrix4D Stored(1.0);
  transform->LoadMatrix(Stored, -1);
  if (!IsFinite(Stored))
    throw PParserNumericException(NearlySingularText);
}

// A matrix that is certain to decompose is handed over for later use. The others are set at once
// through SetTransformMatrix, so that a failure shows up while the statement is being parsed.
void PPovParser::SetPatternTransformMatrix(PPatternTransform *transform, const Matrix4D &m) {
  RVL_PARSER_CHECK(transform != nullptr, "Transform != NULL");
  if (DecomposesSafely(m))
    transform->SetMatrixWhenAsked(m);
  else
    SetTransformMatrix(&transform->Transform(), m);
}

// A result of false means that nothing was stored in shape, and the caller has to deal with m
// itself.
bool PPovParser::SetTextureAxisMatrixWhenSafe(PShape &shape, const Matrix4D &m) {
  if (!DecomposesSafely(m))
    return false;
  shape.SetTextureAxisMatrixWhenAsked(m);
  return true;
}

// ---- Shape modifiers

bool PPovParser::ParseOptionalBool() {
  // The keyword alone switches the option on: "sturm" gives true, "sturm off" reads the value and
  // gives false.
  if (!NextTokenStartsExpression())
    return true;
  return ParseExpression(true, true).ToBool();
}

// Takes the modifiers in any order and returns at the first token that is none of them, which is
// put back. The methods called from the loop read their own keyword, hence the UngetToken before
// each call.
void PPovParser::ParseShapeModifiers(PShape *shape) {
  RVL_PARSER_CHECK(shape != nullptr, "Shape != NULL");
  for (;;) {
    GetToken();
    if (IsTransformationToken()) {
      UngetToken();
      ApplyTransformations(&shape->Transform());
      continue;
    }
    if (IsShapeFlagToken()) {
      UngetToken();
      ParseShapeFlags(shape);
      continue;
    }
    if (IsShapeOpticalToken()) {
      UngetToken();
      ParseShapeOptical(shape);
      continue;
    }
    switch (FTokenizer.FToken) {
    case tkUvMapping:
      // The flag is set before the next token is checked. An accepted token is put back and
      // handled by the next pass of the loop, as in "uv_mapping pigment { ... }".
      shape->SetUVMapping(true);
      GetToken();
      if (FTokenizer.FToken == tkPigment || FTokenizer.FToken == tkTexture ||
          FTokenizer.FToken == tkNormal || FTokenizer.FToken == tkMaterial) {
        UngetToken();
        continue;
      }
      // No break follows, here or after the clipped_by error, so both cases rely on RaiseError not
      // returning; otherwise control would run on into the next case.
      RaiseError("in objects 'uv_mapping' keyword can only be used before normal, pigment, "
                 "texture or material");
    case tkPhotons:
      UngetToken();
      // The photons the shape already has are passed in, so a later block can build on an earlier
      // one.
      shape->SetPhotons(ParseShapePhotons(shape->Photons()));
      continue;
    case tkClippedBy:
      RaiseError("'clipped_by' keyword is not currently supported by Tavrel3D");
    case tkBoundedBy:
      // The shape is not passed along, so nothing of the bounding objects reaches it.
      SkipBoundedBy();
      continue;
    default:
      UngetToken();
      // Runs at the end of each run of modifiers, not once per shape: KindModifierLoop comes back
      // here after each keyword of its own, so this step must bear being repeated on the same
      // shape.
      MoveFinishInteriorValues(shape);
      return;
    }
  }
}

namespace {

// Whether the declared object that Shape names (or one that it names in turn) has Flag on.
bool TargetHasFlag(const PShape *Shape, bool (PShape::*Flag)() const) {
  // Shape's own flag is not looked at, only those of what it names. If C names B and B names A, B
  // is tested first and then A. A shape that is no reference gives a null cast, and so false.
  const PCustomReference *Reference = dynamic_cast<const PCustomReference *>(Shape);
  while (Reference != nullptr) {
    const PShape *Target = dynamic_cast<const PShape *>(Reference->Target());
    if (Target == nullptr)
      return false;
    if ((Target->*Flag)())
      return true;
    Reference = dynamic_cast<const PCustomReference *>(Target);
  }
  return false;
}

} // namespace

void PPovParser::ParseShapeFlags(PShape *shape) {
  RVL_PARSER_CHECK(shape != nullptr, "Shape != NULL");
  // povray reads a value after these as after hollow ("no_image off"), not after inverse and
  // no_shadow. A reference writes a flag only when it is on, so it cannot switch off what its
  // declared object has on.
  const auto Switch = [&](void (PShape::*Set)(bool), bool (PShape::*Get)() const,
                          const char *Keyword) {
    // The value is read before the check and the error is raised before the setter runs, so a
    // refused "off" leaves the flag untouched. Switching on needs no check, and for a shape that
    // is no reference "off" passes as well.
    const bool On = ParseOptionalBool();
    if (!On && TargetHasFlag(shape, Get))
      RaiseError(std::string("'") + Keyword + " off' on an object whose declared object has '" +
                 Keyword + "' is not currently supported by Tavrel3D");
    (shape->*Set)(On);
  };
  for (;;) {
    GetToken();
    switch (FTokenizer.FToken) {
    case tkDoubleIlluminate:
      Switch(&PShape::SetDoubleIlluminate, &PShape::DoubleIlluminate, "double_illuminate");
      break;
    case tkHollow:
      Switch(&PShape::SetHollow, &PShape::Hollow, "hollow");
      break;
    // Takes no value; two of them cancel out. Inside transform braces the same keyword is read by
    // ParseTransformations and inverts the matrix instead.
    case tkInverse:
      // Each inverse turns the object inside out once more.
      shape->SetInverse(!shape->Inverse());
      break;
    case tkNoImage:
      Switch(&PShape::SetNoImage, &PShape::NoImage, "no_image");
      break;
    case tkNoReflection:
      Switch(&PShape::SetNoReflection, &PShape::NoReflection, "no_reflection");
      break;
    case tkNoShadow:
      shape->SetNoShadow(true);
      break;
    default:
      UngetToken();
      return;
    }
  }
}

namespace {

// The shape modifier loop, each time followed by one keyword of the kind, until a token is
// neither; KindKeyword reads the keyword of the current token and says whether it was one.
template <class F> void KindModifierLoop(PPovParser &Parser, PShape *Shape, F KindKeyword) {
  // Shape modifiers come first in each pass, so both sorts may be mixed. For "sturm rotate 45
  // sturm off", pass one takes the first sturm, pass two the rotation and the second sturm, and
  // pass three finds nothing and returns. KindKeyword must read the value of a keyword it accepts,
  // and must read nothing when it returns false, because only one token is put back.
  for (;;) {
    Parser.ParseShapeModifiers(Shape);
    Parser.GetToken();
    if (!KindKeyword(Parser.FTokenizer.FToken)) {
      Parser.UngetToken();
      return;
    }
  }
}

} // namespace

// Returns the pointer it was given and takes no ownership, so freeing the sphere after a parse
// error stays with the caller. The other methods of this family work the same way.
PSphere *PPovParser::ParseSphereModifiers(PSphere *sphere) {
  RVL_PARSER_CHECK(sphere != nullptr, "Sphere != NULL");
  ParseShapeModifiers(sphere);
  return sphere;
}

PSphereSweep *PPovParser::ParseSphereSweepModifiers(PSphereSweep *sphereSweep) {
  RVL_PARSER_CHECK(sphereSweep != nullptr, "SphereSweep != NULL");
  ParseShapeModifiers(sphereSweep);
  return sphereSweep;
}

PTorus *PPovParser::ParseTorusModifiers(PTorus *torus) {
  RVL_PARSER_CHECK(torus != nullptr, "Torus != NULL");
  // When the keyword is repeated, the last value wins.
  KindModifierLoop(*this, torus, [&](int Token) {
    if (Token != tkSturm)
      return false;
    torus->SetSturm(ParseOptionalBool());
    return true;
  });
  return torus;
}

PHeightField *PPovParser::ParseHeightFieldModifiers(PHeightField *heightField) {
  RVL_PARSER_CHECK(heightField != nullptr, "HeightField != NULL");
  KindModifierLoop(*this, heightField, [&](int Token) {
    if (Token != tkHierarchy)
      return false;
    heightField->SetHierarchy(ParseOptionalBool());
    return true;
  });
  return heightField;
}

PText *PPovParser::ParseTextModifiers(PText *text) {
  RVL_PARSER_CHECK(text != nullptr, "Text != NULL");
  ParseShapeModifiers(text);
  return text;
}

PCSG *PPovParser::ParseCSGModifiers(PCSG *csg) {
  RVL_PARSER_CHECK(csg != nullptr, "CSG != NULL");
  // The operation must be set on csg before this runs, since both keywords are checked against it.
  KindModifierLoop(*this, csg, [&](int Token) {
    if (Token == tkSplitUnion) {
      if (csg->Operation() != PCSG::boUnion)
        RaiseError("split_union found in a non-union object");
      // The value is required here, unlike after the keywords read with ParseOptionalBool.
      csg->SetSplitUnion(ParseExpression(true, true).ToBool());
      return true;
    }
    if (Token == tkCutawayTextures) {
      if (csg->Operation() != PCSG::boDifference && csg->Operation() != PCSG::boIntersection)
        RaiseError("cutaway_textures can only be used with intersection and difference");
      // Takes no value, so the option can only be switched on.
      csg->SetCutawayTextures(true);
      return true;
    }
    return false;
  });
  return csg;
}

PCylinder *PPovParser::ParseCylinderModifiers(PCylinder *cylinder) {
  RVL_PARSER_CHECK(cylinder != nullptr, "Cylinder != NULL");
  ParseShapeModifiers(cylinder);
  return cylinder;
}

PPlane *PPovParser::ParsePlaneModifiers(PPlane *plane) {
  RVL_PARSER_CHECK(plane != nullptr, "Plane != NULL");
  ParseShapeModifiers(plane);
  return plane;
}

PDisc *PPovParser::ParseDiscModifiers(PDisc *disc) {
  RVL_PARSER_CHECK(disc != nullptr, "Disc != NULL");
  ParseShapeModifiers(disc);
  return disc;
}

PTriangle *PPovParser::ParseTriangleModifiers(PTriangle *triangle) {
  RVL_PARSER_CHECK(triangle != nullptr, "Triangle != NULL");
  ParseShapeModifiers(triangle);
  return triangle;
}

PSmoothTriangle *PPovParser::ParseSmoothTriangleModifiers(PSmoothTriangle *smoothTriangle) {
  RVL_PARSER_CHECK(smoothTriangle != nullptr, "SmoothTriangle != NULL");
  ParseShapeModifiers(smoothTriangle);
  return smoothTriangle;
}

PPolygon *PPovParser::ParsePolygonModifiers(PPolygon *polygon) {
  RVL_PARSER_CHECK(polygon != nullptr, "Polygon != NULL");
  ParseShapeModifiers(polygon);
  return polygon;
}

PBox *PPovParser::ParseBoxModifiers(PBox *box) {
  RVL_PARSER_CHECK(box != nullptr, "Box != NULL");
  ParseShapeModifiers(box);
  return box;
}

PBlob *PPovParser::ParseBlobModifiers(PBlob *blob) {
  RVL_PARSER_CHECK(blob != nullptr, "Blob != NULL");
  // Both keywords take an optional value and may come in any order, between shape modifiers too.
  KindModifierLoop(*this, blob, [&](int Token) {
    if (Token == tkSturm) {
      blob->SetSturm(ParseOptionalBool());
      return true;
    }
    if (Token == tkHierarchy) {
      blob->SetHierarchy(ParseOptionalBool());
      return true;
    }
    return false;
  });
  return blob;
}

PCone *PPovParser::ParseConeModifiers(PCone *cone) {
  RVL_PARSER_CHECK(cone != nullptr, "Cone != NULL");
  ParseShapeModifiers(cone);
  return cone;
}

PLathe *PPovParser::ParseLatheModifiers(PLathe *lathe) {
  RVL_PARSER_CHECK(lathe != nullptr, "Lathe != NULL");
  KindModifierLoop(*this, lathe, [&](int Token) {
    if (Token != tkSturm)
      return false;
    lathe->SetSturm(ParseOptionalBool());
    return true;
  });
  return lathe;
}

PSor *PPovParser::ParseSorModifiers(PSor *sor) {
  RVL_PARSER_CHECK(sor != nullptr, "Sor != NULL");
  KindModifierLoop(*this, sor, [&](int Token) {
    if (Token != tkSturm)
      return false;
    sor->SetSturm(ParseOptionalBool());
    return true;
  });
  return sor;
}

PPrism *PPovParser::ParsePrismModifiers(PPrism *prism) {
  RVL_PARSER_CHECK(prism != nullptr, "Prism != NULL");
  KindModifierLoop(*this, prism, [&](int Token) {
    if (Token != tkSturm)
      return false;
    prism->SetSturm(ParseOptionalBool());
    return true;
  });
  return prism;
}

PBicubicBezierPatch *PPovParser::ParseBicubicPatchModifiers(PBicubicBezierPatch *patch) {
  RVL_PARSER_CHECK(patch != nullptr, "BicubicBezierPatch != NULL");
  ParseShapeModifiers(patch);
  return patch;
}

PSuperEllipsoid *PPovParser::ParseSuperellipsoidModifiers(PSuperEllipsoid *superEllipsoid) {
  RVL_PARSER_CHECK(superEllipsoid != nullptr, "SuperEllipsoid != NULL");
  ParseShapeModifiers(superEllipsoid);
  return superEllipsoid;
}

PMeshTwo *PPovParser::ParseMesh2Modifiers(PMeshTwo *meshTwo) {
  RVL_PARSER_CHECK(meshTwo != nullptr, "MeshTwo != NULL");
  ParseShapeModifiers(meshTwo);
  // Only a mesh read from a "mesh" statement takes "hierarchy", which a mesh2 cannot keep.
  if (!meshTwo->Interface().ParseAsMesh())
    return meshTwo;
  // Each "hierarchy" is read together with its value and dropped with a warning, then the shape
  // modifiers are resumed. For a plain mesh2 the method has returned by now, leaving the keyword
  // to the caller.
  for (;;) {
    GetToken();
    if (FTokenizer.FToken != tkHierarchy) {
      UngetToken();
      return meshTwo;
    }
    ParseOptionalBool();
    Warning(pwMeshConvertedIgnoringHierarchy);
    ParseShapeModifiers(meshTwo);
  }
}

PLight *PPovParser::ParseLightSourceModifiers(PLight *light) {
  RVL_PARSER_CHECK(light != nullptr, "Light != NULL");
  for (;;) {
    // Tested by looking ahead, before GetToken takes the token, because ParseColour reads the
    // colour from its keyword on.
    if (NextTokenIsColourKeyword()) {
      const PPovVector Colour = ParseColour();
      float R = static_cast<float>(Colour[0]);
      float G = static_cast<float>(Colour[1]);
      float B = static_cast<float>(Colour[2]);
      // A colour brighter than 1 is kept as a colour within [0, 1] times a multiplier.
      const float M = std::max(std::max(R, G), B);
      // Dividing by the largest component keeps the hue: rgb <2, 1, 0.5> is stored as multiplier 2
      // and colour <1, 0.5, 0.25>.
      if (M > 1.0f) {
        R /= M;
        G /= M;
        B /= M;
        light->Multiplier().SetValue(M, -1);
      }
      light->LightColor().Red().SetValue(R, -1);
      light->LightColor().Green().SetValue(G, -1);
      light->LightColor().Blue().SetValue(B, -1);
      continue;
    }
    GetToken();
    if (IsTransformationToken()) {
      UngetToken();
      ApplyTransformations(&light->Transform());
      continue;
    }
    if (FTokenizer.FToken == tkPhotons) {
      UngetToken();
      light->SetPhotons(ParseLightPhotons(light->Photons()));
      continue;
    }
    UngetToken();
    return light;
  }
}

PLightGroup *PPovParser::ParseLightGroupModifiers(PLightGroup *lightGroup) {
  RVL_PARSER_CHECK(lightGroup != nullptr, "LightGroup != NULL");
  // A light group takes only transformations and photons here. Its photons are read with the
  // method for shapes, not the one for lights.
  for (;;) {
    GetToken();
    if (IsTransformationToken()) {
      UngetToken();
      ApplyTransformations(&lightGroup->Transform());
      continue;
    }
    if (FTokenizer.FToken == tkPhotons) {
      UngetToken();
      lightGroup->SetPhotons(ParseShapePhotons(lightGroup->Photons()));
      continue;
    }
    UngetToken();
    return lightGroup;
  }
}

PReference *PPovParser::ParseReferenceModifiers(PReference *reference) {
  RVL_PARSER_CHECK(reference != nullptr, "Reference != NULL");
  // What a reference cannot carry is read and left with a warning.
  KindModifierLoop(*this, reference, [&](int Token) {
    // A value has to be read even though it is not used: in "sturm off" the "off" would otherwise
    // be the next token and end the modifiers too early. The cutaway_textures keyword has no
    // value, as in ParseCSGModifiers.
    switch (Token) {
    case tkSturm:
      ParseOptionalBool();
      Warning(pwObjectSturmNotSupported);
      return true;
    case tkHierarchy:
      ParseOptionalBool();
      Warning(pwObjectHierarchyNotSupported);
      return true;
    case tkSplitUnion:
      ParseExpression(true, true);
      Warning(pwObjectSplitUnionNotSupported);
      return true;
    case tkCutawayTextures:
      Warning(pwObjectCutawayTexturesNotSupported);
      return true;
    default:
      return false;
    }
  });
  return reference;
}

// ---- What later parts read inside a shape

} // namespace RVL
