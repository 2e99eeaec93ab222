/*
 * Turns the next object statement of a script into a wrapped model, choosing a builder by the
 * keyword. ParseObject peeks at the token, puts it back and calls the matching builder, or takes a
 * declared object from the symbol table. ParseObjectStatement handles the object { ... } form by
 * calling ParseObject again for the inner item, then decides whether the modifiers go to the model
 * itself, to a reference to it or to a copy. Two scope guards, one for nesting depth and one for
 * statement words, keep the parser's shared state in step with this recursion.
 */
#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/RVLObjectWrap.h"
#include "Tavrel_Parser/RVLParserCheck.h"

#include <memory>

namespace RVL {

// The check comes before the increment because a constructor that throws gets no destructor call,
// so a count already raised would stay raised. With a maximum of 256, a statement entered at depth
// 255 is accepted and one entered at depth 256 is refused.
PPovParser::PStatementNesting::PStatementNesting(PPovParser &parser) : FParser(parser) {
  if (FParser.FStatementDepth >= MaxStatementDepth)
    FParser.RaiseError("Too deeply nested statements (maximum is 256)");
  ++FParser.FStatementDepth;
}

namespace {

// Runs the builder of kind T and wraps what it returns; the builder expects its keyword, which
// the dispatch has only peeked at.
template <class T> PObjectWrap *BuildWrapped(PPovParser &Parser, T *(PPovParser::*Builder)()) {
  // The wrap exists before the builder runs, so a failed allocation cannot strand a finished
  // model, and an error in the builder frees the still empty wrap.
  std::unique_ptr<PTemplateObjectWrap<T *>> Wrap(new PTemplateObjectWrap<T *>());
  Wrap->Target = (Parser.*Builder)();
  return Wrap.release();
}

} // namespace

// The word stays on the stack for the scope of the guard, so the stack lists the enclosing
// statements from the outermost to the innermost.
PPovParser::PStatementWord::PStatementWord(PPovParser &parser, int token) : FParser(parser) {
  FParser.FStatementWords.push_back(FParser.TokenDisplayName(token));
}

PPovParser::PStatementWord::~PStatementWord() {
  // Calling pop_back on an empty vector is undefined, hence the test.
  if (!FParser.FStatementWords.empty())
    FParser.FStatementWords.pop_back();
}

// The clone flag matters only for a declared object's name; every other kind is built anew. Each
// level of object { object { sphere ... } } } comes through here, so that script counts three
// nesting levels from this function.
PObjectWrap *PPovParser::ParseObject(bool clone) {
  PStatementNesting Nesting(*this);
  GetToken();
  const int Token = FTokenizer.FToken;
  UngetToken();
  PStatementWord Word(*this, Token);
  switch (Token) {
  case tkBicubicPatch:
    return BuildWrapped(*this, &PPovParser::ParseBicubicPatch);
  case tkBlob:
    return BuildWrapped(*this, &PPovParser::ParseBlob);
  case tkBox:
    return BuildWrapped(*this, &PPovParser::ParseBox);
  case tkCone:
    return BuildWrapped(*this, &PPovParser::ParseCone);
  case tkCylinder:
    return BuildWrapped(*this, &PPovParser::ParseCylinder);
  case tkDisc:
    return BuildWrapped(*this, &PPovParser::ParseDisc);
  case tkHeightField:
    return BuildWrapped(*this, &PPovParser::ParseHeightField);
  case tkLathe:
    return BuildWrapped(*this, &PPovParser::ParseLathe);
  case tkLightGroup:
    return BuildWrapped(*this, &PPovParser::ParseLightGroup);
  case tkLightSource:
    return BuildWrapped(*this, &PPovParser::ParseLightSource);
  case tkMesh:
    return BuildWrapped(*this, &PPovParser::ParseMesh);
  case tkMesh2:
    return BuildWrapped(*this, &PPovParser::ParseMesh2);
  case tkPlane:
    return BuildWrapped(*this, &PPovParser::ParsePlane);
  case tkPolygon:
    return BuildWrapped(*this, &PPovParser::ParsePolygon);
  case tkPrism:
    return BuildWrapped(*this, &PPovParser::ParsePrism);
  case tkSmoothTriangle:
    return BuildWrapped(*this, &PPovParser::ParseSmoothTriangle);
  case tkSor:
    return BuildWrapped(*this, &PPovParser::ParseSor);
  case tkSphereSweep:
    return BuildWrapped(*this, &PPovParser::ParseSphereSweep);
  case tkSphere:
    return BuildWrapped(*this, &PPovParser::ParseSphere);
  case tkSuperellipsoid:
    return BuildWrapped(*this, &PPovParser::ParseSuperellipsoid);
  case tkText:
    return BuildWrapped(*this, &PPovParser::ParseText);
  case tkTorus:
    return BuildWrapped(*this, &PPovParser::ParseTorus);
  case tkTriangle:
    return BuildWrapped(*this, &PPovParser::ParseTriangle);
  case tkDifference:
  case tkIntersection:
  case tkMerge:
  case tkUnion:
    return BuildWrapped(*this, &PPovParser::ParseCSG);
  case tkObject:
    return ParseObjectStatement();
  case tkObjectId: {
    // No builder follows to consume the identifier, so it is read here, just before its symbol
    // data is fetched.
    GetToken();
    PObjectSymbolData *MyData = dynamic_cast<PObjectSymbolData *>(LastParsedSymbolData());
    RVL_PARSER_CHECK(MyData != nullptr, "MyData != NULL");
    RVL_PARSER_CHECK(MyData->GetTarget() != nullptr, "MyData->GetTarget() != NULL");
    // Without clone the wrap leads to the declared object itself, which ParseObjectStatement must
    // then recognise and leave unmodified.
    if (!clone)
      return MyData->MakeObjectWrap();
    PPovBuildCharge::Charge(PPovMemoryBudget::ModelBytes);
    return MyData->MakeClonedObjectWrap();
  }
  case tkCubic:
  case tkIsosurface:
  case tkJuliaFractal:
  case tkParametric:
  case tkPoly:
  case tkQuartic:
  case tkQuadric:
    // Read, so that the message carries the keyword's own line, not the line before it.
    GetToken();
    RaiseError("'" + TokenDisplayName(Token) + "' object is not currently supported by Tavrel3D");
  default:
    GetToken();
    RaiseExpected("object");
  }
}

PObjectWrap *PPovParser::ParseObjectStatement() {
  GetToken();
  RVL_PARSER_CHECK(FTokenizer.FToken == tkObject, "false");
  ExpectOpeningBrace("object");
  // Passing false avoids copying a declared model that a reference can stand for.
  std::unique_ptr<PObjectWrap> Inner(ParseObject(false));
  RVL_PARSER_CHECK(Inner != nullptr && Inner->GetTarget() != nullptr, "Wrap->GetTarget() != NULL");
  PModel *Target = Inner->GetTarget();

  // Both tests are needed: a missing parent alone does not prove that the model is free to change,
  // since a declared item is ruled out separately.
  if (Target->Parent() == nullptr && !IsDeclaredItem(Target)) {
    // Built inside this statement (or a reference an inner statement made): the modifiers go
    // into the model itself, which is ours until it is handed back.
    PAutoPointer<PModel> Owned(Target);
    // Until the closing brace has been read, Owned destroys the model if a modifier fails to
    // parse.
    ParseWrapModifiers(Inner.get());
    ExpectClosingBrace("object");
    Owned.release();
    return Inner.release();
  }

  // A model that has its place already, as every declared one has: it stays unchanged, the
  // statement yields a reference to it, whose own transform and opticals take the modifiers.
  PAutoPointer<PReference> Reference(Inner->MakeReference(*this));
  if (Reference.get() != nullptr) {
    // Inner is typed for the model's own kind, so the reference needs a wrap of its own; Inner
    // goes when the function returns.
    std::unique_ptr<PTemplateObjectWrap<PReference *>> Wrap(
        new PTemplateObjectWrap<PReference *>());
    Wrap->Target = Reference.get();
    ParseReferenceModifiers(Reference.get());
    ExpectClosingBrace("object");
    Reference.release();
    return Wrap.release();
  }

  // A light, which cannot be referenced: a copy of it takes the modifiers.
  PPovBuildCharge::Charge(PPovMemoryBudget::ModelBytes);
  // This must precede GetTarget below, which then yields the copy, while Target still points to
  // the original.
  Inner->CloneTarget();
  PAutoPointer<PModel> Copy(Inner->GetTarget());
  ParseWrapModifiers(Inner.get());
  ExpectClosingBrace("object");
  Copy.release();
  return Inner.release();
}

PReference *PPovParser::CreateReference(PCustomShape *target) {
  RVL_PARSER_CHECK(target != nullptr, "Target != NULL");
  RVL_PARSER_CHECK(target->Scene() != nullptr, "Target->Scene() != NULL");
  PPovBuildCharge::Charge(PPovMemoryBudget::ModelBytes);
  PModel *Made = PFactories::Factories().ModelFactories().Create(idReference);
  // A product of another class gives null here, and Made is then the only pointer left through
  // which to delete it.
  PAutoPointer<PReference> MyReference(dynamic_cast<PReference *>(Made));
  if (MyReference.get() == nullptr)
    delete Made;
  RVL_PARSER_CHECK(MyReference.get() != nullptr, "MyReference.get() != NULL");
  MyReference->SetTarget(target);
  return MyReference.release();
}

// Lights pass the same checks as shapes but yield null, the result that ParseObjectStatement
// answers by copying the model.
PReference *PPovParser::CreateReference(PLight *target) {
  RVL_PARSER_CHECK(target != nullptr, "Target != NULL");
  RVL_PARSER_CHECK(target->Scene() != nullptr, "Target->Scene() != NULL");
  return nullptr;
}

// The wrap knows the kind of its target, so it picks the modifiers to read; callers need no switch
// over kinds.
void PPovParser::ParseWrapModifiers(PObjectWrap *wrap) {
  RVL_PARSER_CHECK(wrap != nullptr, "Wrap != NULL");
  RVL_PARSER_CHECK(wrap->GetTarget() != nullptr, "Wrap->GetTarget() != NULL");
  wrap->ParseModifiers(*this);
}

// ---- Object kinds whose builders come later

} // namespace RVL
