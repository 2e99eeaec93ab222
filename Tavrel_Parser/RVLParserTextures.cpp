// Texture statements: the start rule, uv_mapping, the choice of the body, layering of
// consecutive statements, the plain and layered bodies and the patterned and material-map
// bodies.
#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/RVLParserCheck.h"
#include "Tavrel_Parser/RVLParserOpticals.h"
#include "Tavrel_Parser/RVLSymbolTable.h"

namespace RVL {

namespace {

// The counterpart of a model factory for textures, bodies and transforms. The charge comes first,
// so that a charge that throws leaves no object behind, and a product of the wrong class is
// deleted and reported as null for the caller to check.
template <class T> T *NewTextureOptical(std::uint32_t Id) {
  PPovBuildCharge::Charge(PPovMemoryBudget::OpticalBytes);
  PPersistent *Made = PFactories::Factories().OpticalFactories().Create(Id);
  T *Result = dynamic_cast<T *>(Made);
  if (Result == nullptr)
    delete Made;
  return Result;
}

// Both the value type and the token Id must match the symbol's data. The pointer returned is the
// declared item itself, not a copy, so callers clone it before they change anything in it.
template <class T, int Id> T *DeclaredTextureItem(PPovSymbolData *Data) {
  auto *MyData = dynamic_cast<PTemplateSymbolData<T *, Id> *>(Data);
  RVL_PARSER_CHECK(MyData != nullptr, "MyData != NULL");
  RVL_PARSER_CHECK(MyData->Target != nullptr, "MyData->Target != NULL");
  return MyData->Target;
}

// Clone returns the general attribute type, so the copy is cast back and deleted if it turns out
// not to be a texture. The caller owns the result.
PTexture *CopyOfTexture(const PTexture *Texture) {
  PCustomOpticalAttribute *Copy = Texture->Clone();
  auto *Result = dynamic_cast<PTexture *>(Copy);
  if (Result == nullptr)
    delete Copy;
  RVL_PARSER_CHECK(Result != nullptr, "Texture != NULL");
  return Result;
}

// Makes Body the texture's body; the texture owns it from here.
template <class B, class T> B *InstallTextureBody(T *Texture, std::uint32_t Id) {
  // The auto pointer lets go only after the setter has returned, so a setter that throws does not
  // leak the body. The pointer returned is for filling in the body, not for deleting it.
  PAutoPointer<B> Body(NewTextureOptical<B>(Id));
  RVL_PARSER_CHECK(Body.get() != nullptr, "TextureBody != NULL");
  Texture->SetTextureBody(Body.get());
  return Body.release();
}

} // namespace

// ---- The statement

PTexture *PPovParser::ParseTexture(bool newItem, bool layering, bool interiorTexture) {
  // The result's ownership depends on newItem. With true, the caller gets a texture of its own;
  // with false, a bare reference to a declared texture may return the declared object itself,
  // which the caller must neither change nor delete. The layering flag says whether texture
  // statements that follow directly are further layers of this one. Lists and material maps pass
  // false, because there the next statement is a separate entry.
  PStatementNesting Nesting(*this);
  const Pov_Token Keyword = interiorTexture ? tkInteriorTexture : tkTexture;
  const char *KeywordText = interiorTexture ? "interior_texture" : "texture";
  auto NextIsKeyword = [&] {
    return interiorTexture ? IsNextToken_tkInteriorTexture() : IsNextToken_tkTexture();
  };
  ExpectToken(Keyword);
  ExpectOpeningBrace("texture");
  bool UV = false;
  GetToken();
  // uv_mapping is read before the body is chosen, since it may stand in front of either a declared
  // name or a pattern. Repeating it has no further effect.
  while (FTokenizer.FToken == tkUvMapping) {
    UV = true;
    GetToken();
  }
  PAutoPointer<PTexture> Texture;
  if (FTokenizer.FToken == tkTextureId) {
    PTexture *Declared = DeclaredTextureItem<PTexture, tkTextureId>(LastParsedSymbolData());
    GetToken();
    // The closing brace straight after the name means that nothing is added to the declared
    // texture. That brace is consumed here, so these paths return without ExpectClosingBrace.
    if (FTokenizer.FToken == tkRightCurly) {
      if (!(layering && NextIsKeyword())) {
        // A copy is needed only if the caller wants a new item or the mapping must be added. If
        // the declared texture already has a mapping, uv_mapping changes nothing and the original
        // can be returned.
        const bool NeedsUV = UV && Declared->UVMapping() == nullptr;
        if (!newItem && !NeedsUV)
          return Declared;
        PAutoPointer<PTexture> Copy(CopyOfTexture(Declared));
        if (NeedsUV)
          AddUVMapping(Copy.get());
        return Copy.release();
      }
      // Layering takes ownership of its first texture and may wrap it or alter its
      // transformations, so it must be given a copy and not the declared texture.
      PAutoPointer<PTexture> Copy(CopyOfTexture(Declared));
      if (UV)
        AddUVMapping(Copy.get());
      return ParseTextureLayers(Copy.release(), interiorTexture);
    }
    // More follows the name, so the first token of it goes back and the copy's own body kind
    // decides how the rest is read.
    UngetToken();
    PAutoPointer<PTexture> Copy(CopyOfTexture(Declared));
    Texture = Copy;
    // The mapping is set before the body is read here. A plain body that finds one takes
    // transformations and then stops.
    if (UV)
      AddUVMapping(Texture.get());
    Texture->Interface().InvokeParserOnTextureBody(*this);
  } else {
    UngetToken();
    PAutoPointer<PTexture> Read(ParseTextureBody(UV));
    Texture = Read;
  }
  ExpectClosingBrace(KeywordText);
  // The look ahead comes after the closing brace, and only when layering is asked for, so the next
  // texture keyword is left for the caller otherwise.
  if (layering && NextIsKeyword())
    return ParseTextureLayers(Texture.release(), interiorTexture);
  return Texture.release();
}

// Chooses the texture class from the first token, puts the token back for the reader of that kind,
// and returns a new texture that the caller owns. The closing brace is left unread, which lets
// both full statements and texture map entries use this method.
PTexture *PPovParser::ParseTextureBody(bool uv) {
  GetToken();
  // The token is kept in a local variable, because the choice of reader is made after it has been
  // put back.
  const int Token = FTokenizer.FToken;
  PAutoPointer<PTexture> Texture;
  if (Token == tkFacets) {
    UngetToken();
    RaiseError(TokenDisplayName(Token) + " pattern cannot be used with textures");
  } else if (Token == tkFunction || Token == tkObject) {
    RaiseError(TokenDisplayName(Token) + " pattern is not currently supported by Tavrel3D");
  } else if (IsPatternToken() || Token == tkTiles || IsBrickCheckerHexagonToken()) {
    UngetToken();
    PAutoPointer<PPatternedTexture> Patterned(NewTextureOptical<PPatternedTexture>(0x70210000));
    RVL_PARSER_CHECK(Patterned.get() != nullptr, "Texture.get() != NULL");
    // Texture owns the object from here, while Made keeps the derived type that the readers need.
    // An error in a reader therefore still destroys it.
    PPatternedTexture *Made = Patterned.release();
    Texture.Reset(Made, true);
    if (Token == tkTiles)
      ParseTilesTexture(Made);
    else if (IsBrickCheckerHexagonToken())
      ParseTextureListTexture(Made);
    else
      ParseBlendMapTexture(Made);
  } else if (Token == tkMaterialMap) {
    UngetToken();
    PAutoPointer<PMaterialMapTexture> Mapped(NewTextureOptical<PMaterialMapTexture>(0x70510000));
    RVL_PARSER_CHECK(Mapped.get() != nullptr, "Texture.get() != NULL");
    PMaterialMapTexture *Made = Mapped.release();
    Texture.Reset(Made, true);
    ParseMaterialMapTexture(Made);
  } else {
    // No pattern keyword: the texture starts as a copy of the default texture, so whatever the
    // statement leaves out keeps the default's value. The default itself is not touched.
    UngetToken();
    RVL_PARSER_CHECK(DefaultTexture != nullptr, "DefaultTexture != NULL");
    RVL_PARSER_CHECK(DefaultTexture->TextureBody() != nullptr,
                     "DefaultTexture->TextureBody() != NULL");
    PAutoPointer<PTexture> Copy(CopyOfTexture(DefaultTexture));
    Texture = Copy;
    Texture->Interface().InvokeParserOnTextureBody(*this);
  }
  RVL_PARSER_CHECK(Texture.get() != nullptr, "Texture.get() != NULL");
  // The mapping is added last on purpose. ParsePlainTextureBody stops after the transformations
  // once a texture has one, so adding it earlier would leave a pigment, normal or finish in this
  // statement unread.
  if (uv)
    AddUVMapping(Texture.get());
  return Texture.release();
}

// An entry has no texture keyword or braces of its own, so it is read up to the first token its
// body does not know. That token is left for the reader of the map.
PTexture *PPovParser::ParseTextureMapEntry() {
  PStatementNesting Nesting(*this);
  bool UV = false;
  GetToken();
  while (FTokenizer.FToken == tkUvMapping) {
    UV = true;
    GetToken();
  }
  if (FTokenizer.FToken != tkTextureId) {
    UngetToken();
    return ParseTextureBody(UV);
  }
  // A declared texture is always copied; what follows goes into the body kind it brought along.
  PAutoPointer<PTexture> Texture(
      CopyOfTexture(DeclaredTextureItem<PTexture, tkTextureId>(LastParsedSymbolData())));
  if (UV)
    AddUVMapping(Texture.get());
  Texture->Interface().InvokeParserOnTextureBody(*this);
  return Texture.release();
}

// Adds the mapping only where there is none and returns whether it did. An existing mapping is
// kept, so calling this twice does no harm.
bool PPovParser::AddUVMapping(PTexture *texture) {
  RVL_PARSER_CHECK(texture != nullptr, "Texture != NULL");
  if (texture->UVMapping() != nullptr)
    return false;
  PPovBuildCharge::Charge(PPovMemoryBudget::OpticalBytes);
  PPersistent *Made = PFactories::Factories().OpticalPropertyFactories().Create(0x70450000);
  PUVMapping *MyUVMapping = dynamic_cast<PUVMapping *>(Made);
  if (MyUVMapping == nullptr)
    delete Made;
  RVL_PARSER_CHECK(MyUVMapping != nullptr, "MyUVMapping != NULL");
  PAutoPointer<PUVMapping> Held(MyUVMapping);
  // Held guards the object while the setter runs; afterwards the texture owns it.
  texture->SetUVMapping(MyUVMapping);
  Held.release();
  return true;
}

// ---- Layering of consecutive statements

PTexture *PPovParser::ParseTextureLayers(PTexture *first, bool interiorTexture) {
  // Ownership of the first texture is taken at once, before any check, so that it is destroyed if
  // an error is raised below.
  PAutoPointer<PTexture> First(first);
  RVL_PARSER_CHECK(first != nullptr, "Texture != NULL");
  auto *Bottom = dynamic_cast<PNonPatternedTexture *>(first);
  // A patterned texture or one with a uv mapping cannot be the bottom layer, even if the
  // statements above it are plain.
  if (Bottom == nullptr || Bottom->UVMapping() != nullptr)
    RaiseError("cannot layer over patterned texture");
  PAutoPointer<PNonPatternedTexture> Result;
  auto *Layers = ParserOpticals::BodyAs<PLayeredTextureBody>(Bottom->TextureBody());
  // A plain first texture is wrapped: for texture{A} texture{B} texture{C} a new layered texture
  // receives A, then B and C, so index 0 is the bottom layer and the last index the top.
  if (Layers == nullptr) {
    PAutoPointer<PNonPatternedTexture> Layered(NewTextureOptical<PNonPatternedTexture>(0x70220000));
    RVL_PARSER_CHECK(Layered.get() != nullptr, "MyTexture != NULL");
    Layers = InstallTextureBody<PLayeredTextureBody>(Layered.get(), 0x70180000);
    Layers->AddNonPatternedTexture(Bottom);
    // The layered body has taken Bottom over, so First must let go or the texture would be deleted
    // twice.
    First.release();
    Result.Reset(Layered.release(), true);
  } else {
    // A first texture that is already layered is extended in place. Its own transformations are
    // pushed down into the layers it has now; left on the whole, they would also move the layers
    // added below.
    MoveTransformationsIntoLayers(Bottom);
    First.release();
    Result.Reset(Bottom, true);
  }
  // Callers come here only after seeing that another statement follows. The check holds them to
  // that, since layering a single texture would be pointless.
  const bool More = interiorTexture ? IsNextToken_tkInteriorTexture() : IsNextToken_tkTexture();
  RVL_PARSER_CHECK(More, "IsNextToken_tkTexture()");
  while (interiorTexture ? IsNextToken_tkInteriorTexture() : IsNextToken_tkTexture()) {
    // Layer keeps the texture until the body has accepted it, so a failed insertion does not leak
    // it.
    PAutoPointer<PNonPatternedTexture> Layer(ParseTextureLayer(interiorTexture));
    Layers->AddNonPatternedTexture(Layer.get());
    Layer.release();
  }
  return Result.release();
}

// Reads one complete statement above the bottom one. The result must be an unpatterned texture
// without uv mapping, and it is new even when the statement only names a declared texture, because
// the layered body takes ownership of it.
PNonPatternedTexture *PPovParser::ParseTextureLayer(bool interiorTexture) {
  PStatementNesting Nesting(*this);
  const char *KeywordText = interiorTexture ? "interior_texture" : "texture";
  ExpectToken(interiorTexture ? tkInteriorTexture : tkTexture);
  ExpectOpeningBrace(KeywordText);
  bool UV = false;
  GetToken();
  while (FTokenizer.FToken == tkUvMapping) {
    UV = true;
    GetToken();
  }
  if (UV)
    RaiseError("cannot layer a patterned texture over another");
  PAutoPointer<PTexture> Layer;
  if (FTokenizer.FToken == tkTextureId) {
    PTexture *Declared = DeclaredTextureItem<PTexture, tkTextureId>(LastParsedSymbolData());
    PAutoPointer<PTexture> Copy(CopyOfTexture(Declared));
    Layer = Copy;
    GetToken();
    // With only a name in the braces, the closing brace has just been consumed. Otherwise the
    // token goes back and the brace is still to be read after the body.
    if (FTokenizer.FToken != tkRightCurly) {
      UngetToken();
      Layer->Interface().InvokeParserOnTextureBody(*this);
      ExpectClosingBrace(KeywordText);
    }
  } else {
    UngetToken();
    PAutoPointer<PTexture> Read(ParseTextureBody(false));
    Layer = Read;
    ExpectClosingBrace(KeywordText);
  }
  // The kind is known only after reading: a pattern keyword or a declared texture may have
  // produced a patterned one. Layer still owns it at this test, so the error path frees it.
  auto *Plain = dynamic_cast<PNonPatternedTexture *>(Layer.get());
  if (Plain == nullptr || Plain->UVMapping() != nullptr)
    RaiseError("cannot layer a patterned texture over another");
  Layer.release();
  return Plain;
}

// Appends transformations in the order written, which is the order later composition relies on,
// and returns whether there were any. ParsePlainTextureBody uses that answer to decide whether a
// declared item may follow.
bool PPovParser::ParseTextureTransformations(PTexture *texture) {
  RVL_PARSER_CHECK(texture != nullptr, "Texture != NULL");
  bool Read = false;
  for (;;) {
    // The token is put back before the test, so ParsePatternTransform meets its own keyword, and
    // on return the first token that is no transformation is still waiting for the caller.
    GetToken();
    UngetToken();
    if (!IsTransformationToken())
      return Read;
    PAutoPointer<PPatternTransform> Transform(ParsePatternTransform());
    texture->AddPatternTransform(Transform.get());
    Transform.release();
    Read = true;
  }
}

// ---- Plain and layered bodies

namespace {

// A pigment or normal given after the texture's transformations is kept where the script put
// it: it takes the inverse of all of them, composed first to last so that transformations that
// do not commute are undone in the right order.
template <class A>
void CompensateTextureTransforms(PPovParser &Parser, PNonPatternedTexture *Texture, A *Item) {
  if (Texture->PatternTransformCount() == 0)
    return;
  Matrix4D M(1.0);
  // For a texture moved by 2 along x, the item gets a move of -2, and the texture's own +2 then
  // brings it back to where the script put it.
  for (int i = 0; i < Texture->PatternTransformCount(); ++i)
    Texture->PatternTransform(i)->Transform().LoadInverseMatrix(M, -1);
  PAutoPointer<PPatternTransform> MyTransform(NewTextureOptical<PPatternTransform>(0x70170000));
  RVL_PARSER_CHECK(MyTransform.get() != nullptr, "MyTransform.get() != NULL");
  Parser.SetPatternTransformMatrix(MyTransform.get(), M);
  Item->AddPatternModifier(MyTransform.get());
  MyTransform.release();
}

// A copy of From, of its own class.
template <class A> A *CopyOfItem(const A *From) {
  // Clone is declared on the general attribute class, so the result is cast back. A copy of
  // another class is deleted before the check fails.
  PCustomOpticalAttribute *Made = From->Clone();
  auto *Copy = dynamic_cast<A *>(Made);
  if (Copy == nullptr)
    delete Made;
  RVL_PARSER_CHECK(Copy != nullptr, "Start.get() != NULL");
  return Copy;
}

// The item the body holds through Get, for a statement that goes on from it and replaces it:
// taken out of the body, since the texture being read is a copy of its own whose parts nobody
// else holds, and a copy would be thrown away with the item it replaces; a copy only when
// something watches the held item. Null when the body holds none.
template <class A>
A *TakeBodyItem(PPlainTextureBody *Body, A *(PPlainTextureBody::*Get)() const,
                void (PPlainTextureBody::*Set)(A *)) {
  // After a take the slot is null, and the caller owns the item until ReplaceBodyItem puts a
  // successor in. After a copy the held item stays in its slot and is removed by that replacement.
  A *Held = (Body->*Get)();
  if (Held == nullptr || Held->ObserversCount() != 0)
    return Held != nullptr ? CopyOfItem(Held) : nullptr;
  (Body->*Set)(nullptr);
  return Held;
}

// What a pigment or normal statement of a texture starts from, unless it names a declared one:
// Start (owned from here), moved by the texture's transformations read so far. The renderer moves
// the pigment and normal that a texture holds by them, and a statement goes on from the one the
// texture holds, keeping what it does not change; the compensation below then keeps the
// texture's transformations from moving it twice.
template <class A>
A *TextureItemStart(PPovParser &Parser, PNonPatternedTexture *Texture, A *start) {
  PAutoPointer<A> Start(start);
  RVL_PARSER_CHECK(Start.get() != nullptr, "Start.get() != NULL");
  // Without transformations there is nothing to carry over, and the start is returned as it came.
  if (Texture->PatternTransformCount() == 0)
    return Start.release();
  // Applied first to last: M <- M * T from the last one down to the first.
  Matrix4D M(1.0);
  // Suppose the texture is moved by 2 along x. The start gets +2, the statement adds its changes,
  // the compensation adds -2, and the texture applies its +2 once more. The item ends at +2 with
  // the changes after it, not at +4.
  for (int i = Texture->PatternTransformCount() - 1; i >= 0; --i)
    Texture->PatternTransform(i)->Transform().LoadMatrix(M, -1);
  PAutoPointer<PPatternTransform> MyTransform(NewTextureOptical<PPatternTransform>(0x70170000));
  RVL_PARSER_CHECK(MyTransform.get() != nullptr, "MyTransform.get() != NULL");
  Parser.SetPatternTransformMatrix(MyTransform.get(), M);
  Start->AddPatternModifier(MyTransform.get());
  MyTransform.release();
  return Start.release();
}

// Puts Item into the body through Set and destroys what the slot held.
template <class A>
void ReplaceBodyItem(PPlainTextureBody *Body, PAutoPointer<A> &Item,
                     A *(PPlainTextureBody::*Get)() const, void (PPlainTextureBody::*Set)(A *)) {
  // The old item is fetched before the setter overwrites the slot and deleted only after the new
  // one is in place, so the body does not point at a destroyed object. If the slot was emptied
  // beforehand, the delete gets null and does nothing.
  A *Old = (Body->*Get)();
  (Body->*Set)(Item.get());
  Item.release();
  delete Old;
}

} // namespace

// Reads pigment, normal, finish and transformations in any order until a token fits none of them,
// and puts that token back. TextureBody must be the body of Texture, because the items go into the
// one and the transformations onto the other. The texture is returned for convenience; its
// ownership does not change.
POpticalAttribute *PPovParser::ParsePlainTextureBody(PNonPatternedTexture *Texture,
                                                     PPlainTextureBody *TextureBody) {
  RVL_PARSER_CHECK(Texture != nullptr, "Texture != NULL");
  RVL_PARSER_CHECK(TextureBody != nullptr, "TextureBody != NULL");
  RVL_PARSER_CHECK(Texture->TextureBody() == TextureBody, "Texture->TextureBody() == TextureBody");
  const bool UVMapped = Texture->UVMapping() != nullptr;
  for (;;) {
    // This tells only whether transformations came directly before the next token, not whether the
    // texture has any. CompensateTextureTransforms looks at the full list instead.
    const bool Transformed = ParseTextureTransformations(Texture);
    if (UVMapped)
      return Texture;
    GetToken();
    const int Token = FTokenizer.FToken;
    // A declared name is accepted only if no transformation came directly before it. After one,
    // the loop ends and the name is left to whoever reads next. The pigment keyword has no such
    // limit.
    if (Token == tkPigment || (Token == tkPigmentId && !Transformed)) {
      PAutoPointer<PPigment> Pigment;
      if (Token == tkPigment) {
        UngetToken();
        RVL_PARSER_CHECK(DefaultPigment != nullptr, "DefaultPigment != NULL");
        // The pigment the texture holds: one read before in this texture, or the one a declared
        // texture brought along, as the renderer has it.
        PPigment *From =
            TakeBodyItem(TextureBody, &PPlainTextureBody::Pigment, &PPlainTextureBody::SetPigment);
        // The start is handed over to ParsePigmentFrom. When the body holds no pigment, the
        // default is copied, so a partial pigment statement still has a complete base.
        PAutoPointer<PPigment> Read(ParsePigmentFrom(
            TextureItemStart(*this, Texture, From != nullptr ? From : CopyOfItem(DefaultPigment))));
        Pigment = Read;
      } else {
        // A declared pigment replaces the held one outright and does not continue from it. It is
        // cloned because the compensation below adds a modifier, which must not reach the
        // declaration.
        PAutoPointer<PPigment> Copy(
            DeclaredTextureItem<PPigment, tkPigmentId>(LastParsedSymbolData())->Clone());
        Pigment = Copy;
      }
      CompensateTextureTransforms(*this, Texture, Pigment.get());
      ReplaceBodyItem(TextureBody, Pigment, &PPlainTextureBody::Pigment,
                      &PPlainTextureBody::SetPigment);
    } else if (Token == tkNormal || (Token == tkNormalId && !Transformed)) {
      PAutoPointer<PNormal> Normal;
      if (Token == tkNormal) {
        UngetToken();
        // A second normal goes on from the first, moved like a pigment; without one the texture
        // has none (the default it started from had none) and the renderer makes a new one.
        PAutoPointer<PNormal> Start;
        if (PNormal *Held = TakeBodyItem(TextureBody, &PPlainTextureBody::Normal,
                                         &PPlainTextureBody::SetNormal)) {
          PAutoPointer<PNormal> Moved(TextureItemStart(*this, Texture, Held));
          Start = Moved;
        }
        // Start stays owned here, unlike the pigment's start, and is destroyed at the end of this
        // branch. It is null when the body held no normal.
        PAutoPointer<PNormal> Read(ParseNormal(true, Start.get()));
        Normal = Read;
      } else {
        PAutoPointer<PNormal> Copy(
            DeclaredTextureItem<PNormal, tkNormalId>(LastParsedSymbolData())->Clone());
        Normal = Copy;
      }
      CompensateTextureTransforms(*this, Texture, Normal.get());
      ReplaceBodyItem(TextureBody, Normal, &PPlainTextureBody::Normal,
                      &PPlainTextureBody::SetNormal);
    } else if (Token == tkFinish || (Token == tkFinishId && !Transformed)) {
      PAutoPointer<PFinish> Finish;
      if (Token == tkFinish) {
        UngetToken();
        // A second finish goes on from the first.
        PAutoPointer<PFinish> Read(ParseFinishFrom(
            TakeBodyItem(TextureBody, &PPlainTextureBody::Finish, &PPlainTextureBody::SetFinish)));
        Finish = Read;
      } else {
        PAutoPointer<PFinish> Copy(
            DeclaredTextureItem<PFinish, tkFinishId>(LastParsedSymbolData())->Clone());
        Finish = Copy;
      }
      ReplaceBodyItem(TextureBody, Finish, &PPlainTextureBody::Finish,
                      &PPlainTextureBody::SetFinish);
    } else {
      UngetToken();
      return Texture;
    }
  }
}

// Gives each layer its own copy of the transformations of the whole and removes them from the
// whole. A texture whose body is not layered is left unchanged.
void PPovParser::MoveTransformationsIntoLayers(PNonPatternedTexture *Texture) {
  auto *Layers = ParserOpticals::BodyAs<PLayeredTextureBody>(Texture->TextureBody());
  if (Layers == nullptr)
    return;
  while (Texture->PatternTransformCount() > 0) {
    // Taking the first one each time keeps the order: transformations S, T arrive behind those a
    // layer already has, as S and then T. The original is destroyed once the layers have their
    // clones.
    PPatternTransform *Moved = Texture->PatternTransform(0);
    Texture->RemovePatternTransform(Moved);
    PAutoPointer<PPatternTransform> Held(Moved);
    for (int i = 0; i < Layers->NonPatternedTextureCount(); ++i) {
      PAutoPointer<PPatternTransform> Copy(Moved->Clone());
      Layers->NonPatternedTexture(i)->AddPatternTransform(Copy.get());
      Copy.release();
    }
  }
}

// Follows the last layer downwards until a body that is not layered: for layers A and [B, C] the
// result is C. Empty is set only if a layered body without layers is met, in which case that
// texture is returned and has no plain body to write to.
PNonPatternedTexture *PPovParser::TopPlainLayer(PNonPatternedTexture *Texture,
                                                PLayeredTextureBody *&Empty) {
  Empty = nullptr;
  PNonPatternedTexture *N = Texture;
  while (auto *Layers = ParserOpticals::BodyAs<PLayeredTextureBody>(N->TextureBody())) {
    if (Layers->NonPatternedTextureCount() == 0) {
      Empty = Layers;
      return N;
    }
    N = Layers->NonPatternedTexture(Layers->NonPatternedTextureCount() - 1);
  }
  return N;
}

// Lets statements after a declared layered texture change its top layer, while transformations
// among them act on the whole. The items are read by ParsePlainTextureBody, which puts the
// transformations on the top layer first; they are moved to the outer texture afterwards.
POpticalAttribute *PPovParser::ParseLayeredTextureBody(PNonPatternedTexture *Texture,
                                                       PLayeredTextureBody *TextureBody) {
  RVL_PARSER_CHECK(Texture != nullptr, "Texture != NULL");
  RVL_PARSER_CHECK(TextureBody != nullptr, "TextureBody != NULL");
  RVL_PARSER_CHECK(Texture->TextureBody() == TextureBody, "Texture->TextureBody() == TextureBody");
  // A layer may itself be layered (a declared layered texture laid as one layer): the items go
  // to the top plain layer, however deep.
  PLayeredTextureBody *Empty = nullptr;
  PNonPatternedTexture *Top = TopPlainLayer(Texture, Empty);
  RVL_PARSER_CHECK(Empty == nullptr, "TextureBody->NonPatternedTextureCount() >= 2");
  auto *MyPlainTextureBody = ParserOpticals::BodyAs<PPlainTextureBody>(Top->TextureBody());
  RVL_PARSER_CHECK(MyPlainTextureBody != nullptr, "MyPlainTextureBody != NULL");
  // Transformations the layer already had must stay with it, so their number is noted before
  // reading.
  const int Before = Top->PatternTransformCount();
  ParsePlainTextureBody(Top, MyPlainTextureBody);
  // Transformations apply to the whole layered texture.
  while (Top->PatternTransformCount() > Before) {
    // If the layer had two and two more were read, index 2 is taken twice: removing the third
    // makes the fourth the new third. The order is thus kept on the outer texture.
    PPatternTransform *Moved = Top->PatternTransform(Before);
    Top->RemovePatternTransform(Moved);
    PAutoPointer<PPatternTransform> Held(Moved);
    // Unlike MoveTransformationsIntoLayers, this hands over the object itself, since only one
    // texture receives it.
    Texture->AddPatternTransform(Moved);
    Held.release();
  }
  return Texture;
}

POpticalAttribute *PPovParser::ParseTextureListTextureBody(PPatternedTexture *Texture,
                                                           PTextureListTextureBody *TextureBody) {
  RVL_PARSER_CHECK(Texture != nullptr, "Texture != NULL");
  RVL_PARSER_CHECK(TextureBody != nullptr, "TextureBody != NULL");
  RVL_PARSER_CHECK(Texture->TextureBody() == TextureBody, "Texture->TextureBody() == TextureBody");
  // The list and pattern of a declared texture are fixed by now, so only transformations may
  // follow its name.
  ParseTextureTransformations(Texture);
  return Texture;
}

POpticalAttribute *PPovParser::ParseBlendMapTextureBody(PPatternedTexture *Texture,
                                                        PBlendMapTextureBody *TextureBody) {
  RVL_PARSER_CHECK(Texture != nullptr, "Texture != NULL");
  RVL_PARSER_CHECK(TextureBody != nullptr, "TextureBody != NULL");
  RVL_PARSER_CHECK(Texture->TextureBody() == TextureBody, "Texture->TextureBody() == TextureBody");
  // As with a list, the map cannot be reopened from here. A texture_map after a declared patterned
  // texture is left unread for the caller.
  ParseTextureTransformations(Texture);
  return Texture;
}

POpticalAttribute *PPovParser::ParseMaterialMapTextureBody(PMaterialMapTexture *Texture,
                                                           PMaterialMapTextureBody *TextureBody) {
  RVL_PARSER_CHECK(Texture != nullptr, "Texture != NULL");
  RVL_PARSER_CHECK(TextureBody != nullptr, "TextureBody != NULL");
  RVL_PARSER_CHECK(Texture->TextureBody() == TextureBody, "Texture->TextureBody() == TextureBody");
  // Also called at the end of ParseMaterialMapTexture, for transformations behind the closing
  // brace of the map.
  ParseTextureTransformations(Texture);
  return Texture;
}

// ---- Patterned and material-map bodies

bool PPovParser::ParsePatternedTextureModifiers(PPatternedTexture *texture) {
  RVL_PARSER_CHECK(texture != nullptr, "Texture != NULL");
  bool Read = false;
  // Read turns true only after a first modifier was taken, so the result says whether there was at
  // least one.
  for (;; Read = true) {
    if (!ParseCommonPatternModifier(texture))
      return Read;
  }
}

// Reads a pattern with its map of textures into a texture that must not have a body yet. The
// pattern comes first; modifiers, waves, pattern keywords and the map may then follow in any
// order, but a map must have been read by the end.
void PPovParser::ParseBlendMapTexture(PPatternedTexture *texture) {
  RVL_PARSER_CHECK(texture != nullptr, "Texture != NULL");
  RVL_PARSER_CHECK(texture->TextureBody() == nullptr, "Texture->TextureBody() == NULL");
  PBlendMapTextureBody *Body = InstallTextureBody<PBlendMapTextureBody>(texture, 0x70200000);
  PTexturePattern &Pattern = Body->Pattern();
  GetToken();
  // The kind is taken from the current token, before that token is put back for ParsePattern to
  // read.
  Pattern.SetPattern(TexturePatternKind());
  if (IsPlainPatternToken()) {
    UngetToken();
    ParsePattern(&Pattern, ToTexturePatternType(Pattern.Pattern()));
  } else {
    RVL_PARSER_CHECK(FTokenizer.FToken == tkPigmentPattern, "false");
    UngetToken();
    PPigment *Read = ParsePigment(false, true);
    // A pigment without a parent is new and belongs to nobody, so it is placed among the scene's
    // pigments. One that has a parent is used where it is, without another insertion.
    if (Read->Parent() == nullptr) {
      PAutoPointer<PPigment> Owned(Read);
      if (Scene == nullptr)
        RaiseError("scene items cannot be made outside an import");
      const std::string &Name = Read->Name();
      // An unnamed pigment is called "PigmentForPattern"; a named one loses its trailing digits,
      // so "Clouds12" is inserted as "Clouds".
      const bool Unnamed = Name == "autonamed" || Name == Read->Interface().Info().DefaultName;
      Read->SetName(Unnamed ? std::string("PigmentForPattern") : TrimTrailingDigits(Name));
      InsertOpticalAttribute(&Scene->Attributes.Pigments, Read, false);
      // Owned lets go only after the scene has taken the pigment, so the error for a null scene
      // above still frees it.
      Owned.release();
    }
    Body->SetPigment(Read);
  }
  for (;;) {
    ParsePatternedTextureModifiers(texture);
    GetToken();
    if (IsWaveModifierToken()) {
      UngetToken();
      ParserOpticals::StartFromTheTriangleWave(
          *Body, ParserOpticals::TriangleWaved<PTexturePattern>(Pattern.Pattern()));
      Body->SetWaveModifier(ParseWaveModifier(Body->WaveModifier()));
    } else if (IsPatternSpecificToken()) {
      UngetToken();
      ParsePatternSpecificKeywords(&Pattern, ToTexturePatternType(Pattern.Pattern()));
    } else if (FTokenizer.FToken == tkTextureMap) {
      // A second texture_map replaces the first. The body is detached before the old map is
      // deleted, so it holds no dead pointer if reading the new one fails.
      if (PTextureMap *Old = Body->TextureMap()) {
        Body->SetTextureMap(nullptr);
        delete Old;
      }
      UngetToken();
      // This parser field must be set before the map is read, on every map, so that a value from
      // an earlier pattern does not carry over.
      FAverageMapWeights = Pattern.Pattern() == PTexturePattern::ptAverage;
      PAutoPointer<PTextureMap> Map(ParseTextureMap(true));
      Body->SetTextureMap(Map.get());
      Map.release();
    } else {
      UngetToken();
      break;
    }
  }
  if (Body->TextureMap() == nullptr)
    RaiseError("patterned textures must have a texture_map");
}

// Reads brick, checker or hexagon with its textures. The textures must come directly after the
// keyword, and the modifiers follow in any order until an unknown token, which is put back.
void PPovParser::ParseTextureListTexture(PPatternedTexture *texture) {
  RVL_PARSER_CHECK(texture != nullptr, "Texture != NULL");
  RVL_PARSER_CHECK(texture->TextureBody() == nullptr, "Texture->TextureBody() == NULL");
  PTextureListTextureBody *Body = InstallTextureBody<PTextureListTextureBody>(texture, 0x70190000);
  GetToken();
  const int Token = FTokenizer.FToken;
  Body->SetPatternType(Token == tkBrick     ? PTextureListTextureBody::ptBrick
                       : Token == tkChecker ? PTextureListTextureBody::ptChecker
                                            : PTextureListTextureBody::ptHexagon);
  // Hexagon takes three textures, brick and checker two. Further texture statements are not read
  // here.
  const int Maximum = Token == tkHexagon ? 3 : 2;
  GetToken();
  // The loop keeps one token read ahead. At its end that token, texture or not, goes back once.
  for (int Count = 0; FTokenizer.FToken == tkTexture && Count < Maximum; ++Count) {
    UngetToken();
    PAutoPointer<PTexture> Item(ParseTexture(true, false, false));
    Body->AddTexture(Item.get());
    Item.release();
    ParseOptionalComma();
    GetToken();
  }
  UngetToken();
  // The renderer gives a list of too few textures the default texture in force where it reads
  // the list, as it does a list of pigments.
  RVL_PARSER_CHECK(DefaultTexture != nullptr, "DefaultTexture != NULL");
  // A hexagon with one texture gets two copies of the default, a checker with one gets a single
  // copy. A list with no textures at all is left empty.
  while (Body->TextureCount() > 0 && Body->TextureCount() < Maximum) {
    PAutoPointer<PTexture> Missing(DefaultTexture->Clone());
    Missing->SetBeforeDefaultTexture(false);
    Body->AddTexture(Missing.get());
    Missing.release();
  }
  const bool Brick = Body->PatternType() == PTextureListTextureBody::ptBrick;
  for (;;) {
    ParsePatternedTextureModifiers(texture);
    GetToken();
    if (IsWaveModifierToken()) {
      UngetToken();
      Body->SetWaveModifier(ParseWaveModifier(Body->WaveModifier()));
    } else if (FTokenizer.FToken == tkBrickSize) {
      // The texture kind was fixed above, so a brick setting under checker or hexagon is refused
      // instead of being stored without effect.
      if (!Brick)
        RaiseError("brick _size can only be used with brick");
      Vector3D Size(0, 0, 0);
      ToVector3D(Size, ParseExpression(true, true));
      Body->SetBrickSizeX(static_cast<float>(Size[0]));
      Body->SetBrickSizeY(static_cast<float>(Size[1]));
      Body->SetBrickSizeZ(static_cast<float>(Size[2]));
    } else if (FTokenizer.FToken == tkMortar) {
      if (!Brick)
        RaiseError("mortar can only be used with brick");
      Body->SetMortar(static_cast<float>(ParseExpression(true, true).ToFloat()));
    } else {
      UngetToken();
      return;
    }
  }
}

// Stores tiles as a checker list of two textures. Both may be layered, as tile2 separates them and
// consecutive texture statements can only mean layers of the same tile.
void PPovParser::ParseTilesTexture(PPatternedTexture *texture) {
  RVL_PARSER_CHECK(texture != nullptr, "Texture != NULL");
  RVL_PARSER_CHECK(texture->TextureBody() == nullptr, "Texture->TextureBody() == NULL");
  PTextureListTextureBody *Body = InstallTextureBody<PTextureListTextureBody>(texture, 0x70190000);
  Body->SetPatternType(PTextureListTextureBody::ptChecker);
  ExpectToken(tkTiles);
  ExpectOpeningBrace("tiles");
  // Both textures are held here until the whole block has been read, because they are stored in
  // the opposite order to that of the script.
  PAutoPointer<PTexture> First(ParseTexture(true, true, false));
  ExpectToken(tkTile2);
  PAutoPointer<PTexture> Second(ParseTexture(true, true, false));
  ExpectClosingBrace("tiles");
  // The renderer lays the first texture of tiles where a checker lays its second.
  Body->AddTexture(Second.get());
  Second.release();
  Body->AddTexture(First.get());
  First.release();
  ParseTextureTransformations(texture);
}

// Reads the bitmap, its options and then the textures, in that fixed order, and returns the
// texture it was given. The texture must arrive without a body.
PMaterialMapTexture *PPovParser::ParseMaterialMapTexture(PMaterialMapTexture *texture) {
  RVL_PARSER_CHECK(texture != nullptr, "Texture != NULL");
  RVL_PARSER_CHECK(texture->TextureBody() == nullptr, "Texture->TextureBody() == NULL");
  PMaterialMapTextureBody *Body = InstallTextureBody<PMaterialMapTextureBody>(texture, 0x70500000);
  ExpectToken(tkMaterialMap);
  ExpectOpeningBrace("material_map");
  using Bitmap = PMaterialMapTextureBody::Bitmap_Type;
  // The type the script names where the name's extension names none (as for image maps).
  const int Type = ParseBitmapTypeKeyword();
  Body->SetImageFileName(ParseImageFileName());
  // The script's keyword counts only if the body still has the system type after the file name was
  // set, so a type found by then takes precedence.
  if (Type != SystemBitmapType && Body->BitmapType() == PMaterialMapTextureBody::btSys)
    Body->SetBitmapType(static_cast<Bitmap>(Type));
  for (;;) {
    GetToken();
    if (FTokenizer.FToken == tkInterpolate) {
      const int Kind = ParseExpression(true, true).ToInt();
      if (Kind != 0 && Kind != 2 && Kind != 4)
        RaiseError("invalid interpolate type");
      // The accepted numbers 0, 2 and 4 are stored as 0, 1 and 2.
      Body->SetInterpolateType(static_cast<PMaterialMapTextureBody::Interpolate_Type>(Kind / 2));
    } else if (FTokenizer.FToken == tkOnce) {
      Body->SetOnce(true);
    } else if (FTokenizer.FToken == tkMapType) {
      const int Kind = ParseExpression(true, true).ToInt();
      // The script's numbers have gaps that the stored type does not: 0, 1 and 2 stay, 5 becomes 3
      // and 8 becomes 4. Any other number raises an error, so -1 does not reach the setter.
      int Stored = -1;
      switch (Kind) {
      case 0:
      case 1:
      case 2:
        Stored = Kind;
        break;
      case 5:
        Stored = 3;
        break;
      case 8:
        Stored = 4;
        break;
      default:
        RaiseError("invalid map type");
      }
      Body->SetMapType(static_cast<PMaterialMapTextureBody::Map_Type>(Stored));
    } else {
      UngetToken();
      break;
    }
  }
  // Layering is off, so each statement becomes an entry of its own. The limit is tested before
  // parsing, so the texture that would exceed it is not built.
  while (IsNextToken_tkTexture()) {
    // The kernel's material maps hold no more; a longer one is the script's fault.
    if (Body->TextureCount() >= MaxMapEntries)
      RaiseError("too many textures in material_map (maximum is 256)");
    PAutoPointer<PTexture> Item(ParseTexture(true, false, false));
    Body->AddTexture(Item.get());
    Item.release();
  }
  ExpectClosingBrace("material_map");
  ParseMaterialMapTextureBody(texture, Body);
  return texture;
}

} // namespace RVL
