// Texture layering and the attach table: what a texture, material, interior, interior texture,
// pigment, normal or finish given on a shape or a blob component does to what the target
// already holds.
#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/RVLParserCheck.h"
#include "Tavrel_Parser/RVLParserOpticals.h"
#include "Tavrel_Parser/RVLSymbolTable.h"

#include <cmath>
#include <utility>
#include <vector>

namespace RVL {

namespace {

template <class T> T *NewAttachOptical(std::uint32_t Id) {
  PPovBuildCharge::Charge(PPovMemoryBudget::OpticalBytes);
  PPersistent *Made = PFactories::Factories().OpticalFactories().Create(Id);
  T *Result = dynamic_cast<T *>(Made);
  if (Result == nullptr)
    delete Made;
  return Result;
}

template <class T> T *CopyOfAttached(const T *Item) {
  PCustomOpticalAttribute *Copy = Item->Clone();
  auto *Result = dynamic_cast<T *>(Copy);
  if (Result == nullptr)
    delete Copy;
  RVL_PARSER_CHECK(Result != nullptr, "Copy != NULL");
  return Result;
}

// A new non-patterned texture with a plain body that holds Item (taken over).
template <class A>
PNonPatternedTexture *NewPlainTextureHolding(PAutoPointer<A> &Item,
                                             void (PPlainTextureBody::*Set)(A *)) {
  PAutoPointer<PNonPatternedTexture> Texture(NewAttachOptical<PNonPatternedTexture>(0x70220000));
  RVL_PARSER_CHECK(Texture.get() != nullptr, "MyTexture != NULL");
  PAutoPointer<PPlainTextureBody> Body(NewAttachOptical<PPlainTextureBody>(0x70010000));
  RVL_PARSER_CHECK(Body.get() != nullptr, "MyPlainTextureBody != NULL");
  Texture->SetTextureBody(Body.get());
  PPlainTextureBody *Held = Body.release();
  (Held->*Set)(Item.get());
  Item.release();
  return Texture.release();
}

// The naming rule of new top-level textures and materials: the kernel's default name gives way
// to the kind's name, any other name loses its trailing digits; insertion makes it unique.
bool IsUnnamedOptical(PCustomOpticalAttribute *Item) {
  const std::string &Name = Item->Name();
  return Name == "autonamed" || Name == Item->Interface().Info().DefaultName;
}

void NameTopLevelOptical(PCustomOpticalAttribute *Item, const char *KindName) {
  Item->SetName(IsUnnamedOptical(Item) ? std::string(KindName) : TrimTrailingDigits(Item->Name()));
}

} // namespace

// ---- Layering

PTexture *PPovParser::LayerTextures(PTexture *base, PTexture *top) {
  PAutoPointer<PTexture> Top(top);
  RVL_PARSER_CHECK(top != nullptr, "Texture != NULL");
  if (base == nullptr)
    return Top.release();
  // Layers pile up in one texture: each counts.
  PPovBuildCharge::Charge(PPovMemoryBudget::OpticalBytes);
  PAutoPointer<PTexture> Base(base);
  RVL_PARSER_CHECK(IsDeclaredItem(base) == false, "IsDeclaredItem( Base ) == false");
  RVL_PARSER_CHECK(IsDeclaredItem(top) == false, "IsDeclaredItem( Texture ) == false");
  RVL_PARSER_CHECK(base->ObserversCount() == 0, "Base->ObserversCount() == 0");
  RVL_PARSER_CHECK(top->ObserversCount() == 0, "Texture->ObserversCount() == 0");
  RVL_PARSER_CHECK(base->Parent() == nullptr, "Base->Parent() == NULL");
  RVL_PARSER_CHECK(top->Parent() == nullptr, "Texture->Parent() == NULL");
  auto *Bottom = dynamic_cast<PNonPatternedTexture *>(base);
  if (Bottom == nullptr || Bottom->UVMapping() != nullptr)
    RaiseError("cannot layer over a patterned texture");
  auto *Layer = dynamic_cast<PNonPatternedTexture *>(top);
  if (Layer == nullptr || Layer->UVMapping() != nullptr)
    RaiseError("cannot layer a patterned texture over another");
  if (auto *Layers = ParserOpticals::BodyAs<PLayeredTextureBody>(Bottom->TextureBody())) {
    MoveTransformationsIntoLayers(Bottom);
    Layers->AddNonPatternedTexture(Layer);
    Top.release();
    return Base.release();
  }
  PAutoPointer<PNonPatternedTexture> Layered(NewAttachOptical<PNonPatternedTexture>(0x70220000));
  RVL_PARSER_CHECK(Layered.get() != nullptr, "MyTexture != NULL");
  PAutoPointer<PLayeredTextureBody> Body(NewAttachOptical<PLayeredTextureBody>(0x70180000));
  RVL_PARSER_CHECK(Body.get() != nullptr, "MyLayeredTextureBody != NULL");
  Layered->SetTextureBody(Body.get());
  PLayeredTextureBody *Layers = Body.release();
  Layers->AddNonPatternedTexture(Bottom);
  Base.release();
  Layers->AddNonPatternedTexture(Layer);
  Top.release();
  return Layered.release();
}

namespace {

// The one procedure of the three Add...ToTexture operations: the item takes the place of the one
// the top plain layer holds, as the renderer changes that layer's pigment, normal or finish in
// place (the statement that made the item went on from the one it replaces).
template <class A>
PTexture *AddItemToTexture(PPovParser &Parser, PTexture *texture, A *item,
                           A *(PPlainTextureBody::*Get)() const,
                           void (PPlainTextureBody::*Set)(A *)) {
  PAutoPointer<PTexture> Texture(texture);
  PAutoPointer<A> Item(item);
  RVL_PARSER_CHECK(texture != nullptr, "Texture != NULL");
  RVL_PARSER_CHECK(item != nullptr, "Item != NULL");
  RVL_PARSER_CHECK(Parser.IsDeclaredItem(texture) == false, "IsDeclaredItem( Texture ) == false");
  RVL_PARSER_CHECK(Parser.IsDeclaredItem(item) == false, "IsDeclaredItem( Item ) == false");
  RVL_PARSER_CHECK(texture->ObserversCount() == 0, "Texture->ObserversCount() == 0");
  RVL_PARSER_CHECK(item->ObserversCount() == 0, "Item->ObserversCount() == 0");
  RVL_PARSER_CHECK(texture->Parent() == nullptr, "Texture->Parent() == NULL");
  RVL_PARSER_CHECK(item->Parent() == nullptr, "Item->Parent() == NULL");
  // The renderer takes a uv-mapped texture for a patterned one here: it refuses, as below.
  if (auto *Plain = dynamic_cast<PNonPatternedTexture *>(texture);
      Plain != nullptr && Plain->UVMapping() == nullptr) {
    PLayeredTextureBody *Empty = nullptr;
    PNonPatternedTexture *Top = PPovParser::TopPlainLayer(Plain, Empty);
    if (Empty != nullptr) {
      PAutoPointer<PNonPatternedTexture> Layer(NewPlainTextureHolding(Item, Set));
      Empty->AddNonPatternedTexture(Layer.get());
      Layer.release();
      return Texture.release();
    }
    if (Top->TextureBody() == nullptr) {
      PAutoPointer<PPlainTextureBody> Body(NewAttachOptical<PPlainTextureBody>(0x70010000));
      RVL_PARSER_CHECK(Body.get() != nullptr, "MyPlainTextureBody != NULL");
      (Body.get()->*Set)(Item.get());
      Item.release();
      Top->SetTextureBody(Body.get());
      Body.release();
      return Texture.release();
    }
    if (auto *Body = ParserOpticals::BodyAs<PPlainTextureBody>(Top->TextureBody())) {
      A *Old = (Body->*Get)();
      (Body->*Set)(Item.get());
      Item.release();
      delete Old;
      return Texture.release();
    }
  }
  PNonPatternedTexture *Layer = NewPlainTextureHolding(Item, Set);
  return Parser.LayerTextures(Texture.release(), Layer);
}

} // namespace

PTexture *PPovParser::AddPigmentToTexture(PTexture *texture, PPigment *pigment) {
  return AddItemToTexture(*this, texture, pigment, &PPlainTextureBody::Pigment,
                          &PPlainTextureBody::SetPigment);
}

PTexture *PPovParser::AddNormalToTexture(PTexture *texture, PNormal *normal) {
  return AddItemToTexture(*this, texture, normal, &PPlainTextureBody::Normal,
                          &PPlainTextureBody::SetNormal);
}

PTexture *PPovParser::AddFinishToTexture(PTexture *texture, PFinish *finish) {
  return AddItemToTexture(*this, texture, finish, &PPlainTextureBody::Finish,
                          &PPlainTextureBody::SetFinish);
}

PFinish *PPovParser::CopyTopLayerFinish(PTexture *texture) {
  auto *Plain = dynamic_cast<PNonPatternedTexture *>(texture);
  if (Plain == nullptr)
    return nullptr;
  PLayeredTextureBody *Empty = nullptr;
  PNonPatternedTexture *Top = TopPlainLayer(Plain, Empty);
  if (Empty != nullptr)
    return nullptr;
  auto *Body = ParserOpticals::BodyAs<PPlainTextureBody>(Top->TextureBody());
  if (Body == nullptr || Body->Finish() == nullptr)
    return nullptr;
  return Body->Finish()->Clone();
}

// ---- Where an object's pigment, normal or finish statement goes

namespace {

PMaterial *MaterialOf(PShape *Shape) { return dynamic_cast<PMaterial *>(Shape->Material()); }
PMaterial *MaterialOf(PBlobComponent *) { return nullptr; }

// A pigment, normal or finish statement on an object changes the texture the object already
// shows (its own, or its material's) in its top plain layer, as the renderer has it: a second
// statement goes on from what the first made, and one after a texture from what the texture
// holds. What that layer holds has been moved since it was made by its own transformations, by
// those of the textures it is a layer of and of the material, and by the target's
// transformations read since (its transform after its texture axis); the renderer moves it by
// them before the statement's own. Moves lists them in the order applied.
struct PStatementPlace {
  // The target holds a texture or a material: what the statement makes goes into it.
  bool Held = false;
  // The texture the statement changes; null when the target holds neither, or a material
  // without one (the statement then makes a new texture, which nothing has moved yet).
  PTexture *Texture = nullptr;
  // The plain body of that texture's top plain layer, when it has one.
  PPlainTextureBody *Body = nullptr;
  // The texture was made before a later #default (it or a texture on the way to its top layer
  // is marked so). What such a layer leaves to the default was povray's own where it was made:
  // only a #default gives the default texture a pigment, normal or finish, every texture
  // statement starts from a copy of it, and the textures objects' statements made hold what the
  // default gave them once a later one comes.
  bool Marked = false;
  std::vector<const PTransform *> Moves;
};

template <class Target> PStatementPlace StatementPlace(Target *target) {
  PStatementPlace Place;
  PMaterial *Material = nullptr;
  if (auto *Own = dynamic_cast<PTexture *>(target->Texture())) {
    Place.Texture = Own;
  } else {
    Material = MaterialOf(target);
    if (Material == nullptr)
      return Place;
    Place.Texture = Material->Texture();
  }
  Place.Held = true;
  Place.Marked = Place.Texture != nullptr && Place.Texture->BeforeDefaultTexture();
  if (auto *Plain = dynamic_cast<PNonPatternedTexture *>(Place.Texture)) {
    // From the texture down to its top plain layer, whose transformations apply first.
    std::vector<PNonPatternedTexture *> Path{Plain};
    while (auto *Layers = ParserOpticals::BodyAs<PLayeredTextureBody>(Path.back()->TextureBody())) {
      if (Layers->NonPatternedTextureCount() == 0)
        break;
      Path.push_back(Layers->NonPatternedTexture(Layers->NonPatternedTextureCount() - 1));
    }
    Place.Body = ParserOpticals::BodyAs<PPlainTextureBody>(Path.back()->TextureBody());
    for (PNonPatternedTexture *Level : Path)
      Place.Marked = Place.Marked || Level->BeforeDefaultTexture();
    for (auto Level = Path.rbegin(); Level != Path.rend(); ++Level)
      for (int i = 0; i < (*Level)->PatternTransformCount(); ++i)
        Place.Moves.push_back(&(*Level)->PatternTransform(i)->Transform());
  }
  if (Material != nullptr)
    for (int i = 0; i < Material->PatternTransformCount(); ++i)
      Place.Moves.push_back(&Material->PatternTransform(i)->Transform());
  Place.Moves.push_back(&std::as_const(*target).TextureAxisTransform());
  Place.Moves.push_back(&target->Transform());
  return Place;
}

bool IsIdentityMatrix(const Matrix4D &M) {
  for (int Row = 0; Row < 4; ++Row)
    for (int Column = 0; Column < 4; ++Column)
      if (std::fabs(M[Row][Column] - (Row == Column ? 1.0 : 0.0)) >= 0.00001)
        return false;
  return true;
}

// A new pattern transformation of M, or null when M does nothing.
PPatternTransform *NewPatternTransform(PPovParser &Parser, const Matrix4D &M) {
  if (IsIdentityMatrix(M))
    return nullptr;
  PPatternTransform *Made = NewAttachOptical<PPatternTransform>(0x70170000);
  RVL_PARSER_CHECK(Made != nullptr, "MyTransform.get() != NULL");
  PAutoPointer<PPatternTransform> Held(Made);
  Parser.SetPatternTransformMatrix(Made, M);
  return Held.release();
}

// Adds M to Item's pattern modifiers, unless it does nothing.
template <class A> void AddMatrixModifier(PPovParser &Parser, A *Item, const Matrix4D &M) {
  PAutoPointer<PPatternTransform> Made(NewPatternTransform(Parser, M));
  if (Made.get() == nullptr)
    return;
  Item->AddPatternModifier(Made.get());
  Made.release();
}

// What a pigment or normal statement at Place starts from: a copy of From, moved as the place
// moves what it holds.
template <class A> A *MovedStart(PPovParser &Parser, const A &From, const PStatementPlace &Place) {
  PAutoPointer<A> Start(CopyOfAttached(&From));
  // Applied first to last: M <- M * T from the last one down to the first.
  Matrix4D M(1.0);
  for (auto Move = Place.Moves.rbegin(); Move != Place.Moves.rend(); ++Move)
    (*Move)->LoadMatrix(M, -1);
  AddMatrixModifier(Parser, Start.get(), M);
  return Start.release();
}

// Undoes on Item, made for Place, the moves that the place applies to what it holds, so that
// Item stays where the statement put it.
template <class A> void MoveBack(PPovParser &Parser, A *Item, const PStatementPlace &Place) {
  Matrix4D M(1.0);
  for (const PTransform *Move : Place.Moves)
    Move->LoadInverseMatrix(M, -1);
  AddMatrixModifier(Parser, Item, M);
}

PPigment *ParseObjectPigment(PPovParser &Parser, const PStatementPlace &Place) {
  PAutoPointer<PPigment> Start;
  if (Place.Texture != nullptr) {
    // The layer holds the default's pigment when it holds none: the renderer starts every
    // texture from a copy of the default texture.
    const PPigment *Held = Place.Body != nullptr ? Place.Body->Pigment() : nullptr;
    PAutoPointer<PPigment> Own;
    if (Held == nullptr && Place.Marked) {
      // Povray's own pigment: a solid colour of the kernel's default values.
      PAutoPointer<PPigment> Made(NewAttachOptical<PPigment>(0x70020000));
      RVL_PARSER_CHECK(Made.get() != nullptr, "MyPigment != NULL");
      PSolidColorPigmentBody *Body = NewAttachOptical<PSolidColorPigmentBody>(0x70130000);
      RVL_PARSER_CHECK(Body != nullptr, "MyPigmentBody != NULL");
      Made->SetPigmentBody(Body);
      Own = Made;
      Held = Own.get();
    }
    PAutoPointer<PPigment> Moved(
        MovedStart(Parser, Held != nullptr ? *Held : *Parser.DefaultPigment, Place));
    Start = Moved;
  }
  return Parser.ParsePigment(true, false, Start.get());
}

PNormal *ParseObjectNormal(PPovParser &Parser, const PStatementPlace &Place) {
  PAutoPointer<PNormal> Start;
  if (Place.Texture != nullptr) {
    // A layer without a normal has the default's when the default holds one; otherwise it has
    // none, and the renderer makes a new one, which nothing has moved.
    const PNormal *Held = Place.Body != nullptr ? Place.Body->Normal() : nullptr;
    RVL_PARSER_CHECK(Parser.DefaultTexture != nullptr, "DefaultTexture != NULL");
    const auto *Default =
        ParserOpticals::BodyAs<const PPlainTextureBody>(Parser.DefaultTexture->TextureBody());
    if (Held == nullptr && !Place.Marked && Default != nullptr && Default->Normal() != nullptr)
      Held = Parser.DefaultNormal;
    if (Held != nullptr) {
      PAutoPointer<PNormal> Moved(MovedStart(Parser, *Held, Place));
      Start = Moved;
    }
  }
  return Parser.ParseNormal(true, Start.get());
}

// What a finish statement at Place starts from: the top plain layer's finish, else, in a
// texture made before a later #default, povray's own; null for the #default finish.
PFinish *FinishStart(PPovParser &Parser, const PStatementPlace &Place) {
  if (PFinish *Copy = Parser.CopyTopLayerFinish(Place.Texture))
    return Copy;
  if (Place.Texture == nullptr || !Place.Marked)
    return nullptr;
  PFinish *Made = NewAttachOptical<PFinish>(0x70120000);
  RVL_PARSER_CHECK(Made != nullptr, "Finish.get() != NULL");
  return Made;
}

// Adds to Item, a copy of Target's texture or material, the moves that Target applies to its
// own, so that the copy sits where Target's did.
template <class A> void MoveAsTheTargetMoves(PPovParser &Parser, A *Item, const PShape &Target) {
  for (const PTransform *Move : {&Target.TextureAxisTransform(), &Target.Transform()}) {
    Matrix4D M(1.0);
    Move->LoadMatrix(M, -1);
    PAutoPointer<PPatternTransform> Moved(NewPatternTransform(Parser, M));
    if (Moved.get() == nullptr)
      continue;
    Item->AddPatternTransform(Moved.get());
    Moved.release();
  }
}

// A reference that shows the texture of the declared object it refers to: the renderer's
// pigment, normal or finish statement on it changes (a copy of) that object's texture, not a new
// one. The reference wears a copy of its own, which takes the place of its target's when written,
// moved as the target moves its texture, so that it sits where the target's did; the reference's
// transformations, those read before the statement too, move it as they moved the target's. The
// statement then goes on from it. A target's material is worn whole: its interior stays with the
// texture the statement changes.
void WearTheReferencedTexture(PPovParser &Parser, PShape *Shape) {
  if (Shape->Texture() != nullptr || Shape->Material() != nullptr)
    return;
  // Only a reference has a target: asked first, most shapes are passed without a failing cast to
  // the reference kind.
  auto *Target = dynamic_cast<PShape *>(Shape->Interface().Target());
  if (Target == nullptr)
    return;
  if (auto *Material = dynamic_cast<PMaterial *>(Target->Material())) {
    if (Material->Texture() == nullptr)
      return;
    Parser.RaiseUnlessSceneForDeclaration();
    PAutoPointer<PMaterial> Copy(CopyOfAttached(Material));
    MoveAsTheTargetMoves(Parser, Copy.get(), *Target);
    NameTopLevelOptical(Copy.get(), "Material");
    Parser.InsertOpticalAttribute(&Parser.Scene->Attributes.Materials, Copy.get(), false);
    Shape->SetMaterial(Copy.release());
    return;
  }
  auto *Texture = dynamic_cast<PTexture *>(Target->Texture());
  if (Texture == nullptr)
    return;
  Parser.RaiseUnlessSceneForDeclaration();
  PAutoPointer<PTexture> Copy(CopyOfAttached(Texture));
  MoveAsTheTargetMoves(Parser, Copy.get(), *Target);
  NameTopLevelOptical(Copy.get(), "Texture");
  Parser.InsertOpticalAttribute(&Parser.Scene->Attributes.Textures, Copy.get(), false);
  Shape->SetTexture(Copy.release());
}

} // namespace

// ---- The dispatch

void PPovParser::ParseShapeOptical(PShape *shape) {
  RVL_PARSER_CHECK(shape != nullptr, "Shape != NULL");
  GetToken();
  UngetToken();
  const int Token = FTokenizer.FToken;
  // A texture or material statement layers over the referenced texture as the others change it.
  if (Token == tkPigment || Token == tkNormal || Token == tkFinish || Token == tkTexture ||
      Token == tkMaterial)
    WearTheReferencedTexture(*this, shape);
  switch (Token) {
  case tkTexture:
    AttachTextureToShape(shape, ParseTexture(false, true, false));
    break;
  case tkInteriorTexture:
    AttachInteriorTextureToShape(shape, ParseTexture(true, true, true));
    break;
  case tkMaterial:
    AttachMaterialToShape(shape, ParseMaterial(false));
    break;
  case tkInterior: {
    const auto *Worn = dynamic_cast<const PMaterial *>(shape->Material());
    AttachInteriorToShape(shape, ParseInterior(true, Worn != nullptr ? Worn->Interior() : nullptr));
    break;
  }
  case tkPigment:
    AttachPigmentToShape(shape, ParseObjectPigment(*this, StatementPlace(shape)));
    break;
  case tkNormal:
    AttachNormalToShape(shape, ParseObjectNormal(*this, StatementPlace(shape)));
    break;
  case tkFinish:
    AttachFinishToShape(shape, ParseFinishFrom(FinishStart(*this, StatementPlace(shape))));
    break;
  default:
    RVL_PARSER_CHECK(false, "false");
  }
}

void PPovParser::ParseBlobComponentOptical(PBlobComponent *blobComponent) {
  RVL_PARSER_CHECK(blobComponent != nullptr, "BlobComponent != NULL");
  GetToken();
  UngetToken();
  switch (FTokenizer.FToken) {
  case tkTexture:
    AttachTextureToBlobComponent(blobComponent, ParseTexture(false, true, false));
    break;
  case tkPigment:
    AttachPigmentToBlobComponent(blobComponent,
                                 ParseObjectPigment(*this, StatementPlace(blobComponent)));
    break;
  case tkNormal:
    AttachNormalToBlobComponent(blobComponent,
                                ParseObjectNormal(*this, StatementPlace(blobComponent)));
    break;
  case tkFinish:
    AttachFinishToBlobComponent(blobComponent,
                                ParseFinishFrom(FinishStart(*this, StatementPlace(blobComponent))));
    break;
  default:
    RVL_PARSER_CHECK(false, "false");
  }
}

// ---- Helpers of the attach operations

namespace {

// Shared: declared, or observed by another target too; never changed here.
bool IsSharedOptical(PPovParser &Parser, POpticalAttribute *Item) {
  return Parser.IsDeclaredItem(Item) || Item->ObserversCount() > 1;
}

// An incoming item that must be copied before it is merged or layered.
bool NeedsPrivateCopy(PPovParser &Parser, POpticalAttribute *Item) {
  return Parser.IsDeclaredItem(Item) || Item->ObserversCount() > 1 || Item->Parent() != nullptr;
}

// Holds a texture or material that a statement yielded: owned unless it is a declared item (or
// otherwise has a parent), which the holder only refers to.
template <class T> void HoldIncoming(PAutoPointer<T> &Holder, T *Item) {
  Holder.Reset(Item, Item->Parent() == nullptr);
}

// Replaces a held incoming item by a free copy of it when it is shared.
template <class T> void MakeIncomingPrivate(PPovParser &Parser, PAutoPointer<T> &Holder) {
  if (NeedsPrivateCopy(Parser, Holder.get())) {
    T *Copy = CopyOfAttached(Holder.get());
    Holder.Reset(Copy, true);
  }
}

} // namespace

// Takes the target's texture out for a change: a copy when it is shared, else the texture itself
// detached from its collection. The target holds no texture afterwards.
template <class Target> static PTexture *TakeTargetTexture(PPovParser &Parser, Target *target) {
  auto *Held = dynamic_cast<PTexture *>(target->Texture());
  RVL_PARSER_CHECK(Held != nullptr, "Texture != NULL");
  if (IsSharedOptical(Parser, Held)) {
    PTexture *Copy = CopyOfAttached(Held);
    target->SetTexture(nullptr);
    return Copy;
  }
  target->SetTexture(nullptr);
  Held->Interface().DetachFromParent();
  return Held;
}

void PPovParser::SetTextureAxisTransform(PTransform *axis, PTransform *model) {
  RVL_PARSER_CHECK(axis != nullptr, "Axis != NULL");
  RVL_PARSER_CHECK(model != nullptr, "Model != NULL");
  if (model->IsIdentity(-1))
    return;
  Matrix4D M(1.0);
  model->LoadInverseMatrix(M, -1);
  try {
    SetTransformMatrix(axis, M);
  } catch (...) {
    throw PParserNumericException(
        "could not decode the texture axis transform - nearly singular matrix?");
  }
}

void PPovParser::SetTextureAxisTransform(PShape &target) {
  if (target.Transform().IsIdentity(-1))
    return;
  // Every textured shape an import has moved gets an axis: kept as a matrix until asked for.
  Matrix4D M(1.0);
  target.Transform().LoadInverseMatrix(M, -1);
  if (!SetTextureAxisMatrixWhenSafe(target, M))
    SetTextureAxisTransform(&target.TextureAxisTransform(), &target.Transform());
}

void PPovParser::SetTextureAxisTransform(PBlobComponent &target) {
  SetTextureAxisTransform(&target.TextureAxisTransform(), &target.Transform());
}

// ---- Textures

namespace {

// A texture statement on a target that shows a texture already makes a layer over it. The
// renderer puts the layer where the statement stands, after the target's transformations read
// so far, while the texture it joins has been moved since it was made: by its own
// transformations when it is layered already (the layer joins its layers), by those of the
// material that holds it, and by the target's transformations read since (its transform after
// its texture axis). The matrix that undoes those moves, so that what the statement brings stays
// where the statement put it. A layer that a material statement brings is moved by that
// material's transformations (Incoming), which join the target's material and move what it held
// too, as the renderer's material statement goes on from what the object holds.
Matrix4D MovesUndone(const PTexture *Base, const PMaterial *Material, const PTransform &Axis,
                     const PTransform &Model, const PMaterial *Incoming) {
  std::vector<const PTransform *> Moves;
  auto *Plain = dynamic_cast<const PNonPatternedTexture *>(Base);
  if (Plain != nullptr &&
      ParserOpticals::BodyAs<PLayeredTextureBody>(Plain->TextureBody()) != nullptr)
    for (int i = 0; i < Plain->PatternTransformCount(); ++i)
      Moves.push_back(&Plain->PatternTransform(i)->Transform());
  std::vector<const PTransform *> Brought;
  if (Incoming != nullptr)
    for (int i = 0; i < Incoming->PatternTransformCount(); ++i)
      Brought.push_back(&Incoming->PatternTransform(i)->Transform());
  if (Material != nullptr)
    for (int i = 0; i < Material->PatternTransformCount(); ++i)
      Moves.push_back(&Material->PatternTransform(i)->Transform());
  Moves.insert(Moves.end(), Brought.begin(), Brought.end());
  Moves.push_back(&Axis);
  Moves.push_back(&Model);
  Matrix4D M(1.0);
  for (const PTransform *Move : Moves)
    Move->LoadInverseMatrix(M, -1);
  // Then the incoming material's own moves, first to last.
  for (auto Move = Brought.rbegin(); Move != Brought.rend(); ++Move)
    (*Move)->LoadMatrix(M, -1);
  return M;
}

// Undoes on Layer, joining Base, the moves above (MovesUndone).
void PlaceNewLayer(PPovParser &Parser, PTexture *Layer, PTexture *Base, PMaterial *Material,
                   const PTransform &Axis, const PTransform &Model,
                   const PMaterial *Incoming = nullptr) {
  const Matrix4D M = MovesUndone(Base, Material, Axis, Model, Incoming);
  if (IsIdentityMatrix(M))
    return;
  PAutoPointer<PPatternTransform> Back(NewAttachOptical<PPatternTransform>(0x70170000));
  RVL_PARSER_CHECK(Back.get() != nullptr, "MyTransform.get() != NULL");
  Parser.SetPatternTransformMatrix(Back.get(), M);
  Layer->AddPatternTransform(Back.get());
  Back.release();
}

// An interior statement, or a material statement's interior, on a target that already holds a
// material: the renderer moves an interior only by what is written after it (and by the
// material statement that brings it), while the target's material, texture axis and transform
// move all they hold. Undoes those moves on the interior's media, after their own, as
// PlaceNewLayer does for a texture.
void PlaceNewInterior(PPovParser &Parser, PInterior *Interior, PMaterial *Material,
                      const PTransform &Axis, const PTransform &Model,
                      const PMaterial *Incoming = nullptr) {
  const Matrix4D M = MovesUndone(nullptr, Material, Axis, Model, Incoming);
  for (int i = 0; i < Interior->MediaCount(); ++i) {
    PAutoPointer<PPatternTransform> Back(NewPatternTransform(Parser, M));
    if (Back.get() == nullptr)
      return;
    Interior->Media(i)->AddPatternTransform(Back.get());
    Back.release();
  }
}

// A material statement on a target that holds a texture or material already layers its
// texture and interior texture over those, where the statement stands. A declared material
// named alone (Declared) was moved by its own transformations where it was declared, what it
// holds alone: they go to its textures, unless an interior of its own needs them.
void PlaceNewMaterial(PPovParser &Parser, PMaterial *New, PMaterial *Target, PShape *Shape,
                      bool Declared) {
  PTexture *Inside =
      New->InteriorTexture() != nullptr ? New->InteriorTexture()->Texture() : nullptr;
  while (Declared && New->Interior() == nullptr && New->PatternTransformCount() > 0) {
    PAutoPointer<PPatternTransform> Move(New->PatternTransform(0));
    New->RemovePatternTransform(Move.get());
    for (PTexture *Moved : {New->Texture(), Inside}) {
      if (Moved == nullptr)
        continue;
      PAutoPointer<PPatternTransform> Copy(Move->Clone());
      Moved->AddPatternTransform(Copy.get());
      Copy.release();
    }
  }
  if (New->Texture() != nullptr)
    PlaceNewLayer(Parser, New->Texture(), Target->Texture(), Target, Shape->TextureAxisTransform(),
                  Shape->Transform(), New);
  if (Inside != nullptr) {
    PTexture *Under =
        Target->InteriorTexture() != nullptr ? Target->InteriorTexture()->Texture() : nullptr;
    PlaceNewLayer(Parser, Inside, Under, Target, Shape->TextureAxisTransform(), Shape->Transform(),
                  New);
  }
  if (New->Interior() != nullptr)
    PlaceNewInterior(Parser, New->Interior(), Target, Shape->TextureAxisTransform(),
                     Shape->Transform(), New);
}

} // namespace

void PPovParser::AttachTextureToShape(PShape *shape, PTexture *texture) {
  RVL_PARSER_CHECK(texture != nullptr, "Texture != NULL");
  PAutoPointer<PTexture> Texture;
  HoldIncoming(Texture, texture);
  RVL_PARSER_CHECK(shape != nullptr, "Shape != NULL");
  RaiseUnlessSceneForDeclaration();
  if (shape->Texture() != nullptr) {
    PAutoPointer<PTexture> Base(TakeTargetTexture(*this, shape));
    MakeIncomingPrivate(*this, Texture);
    PlaceNewLayer(*this, Texture.get(), Base.get(), nullptr, shape->TextureAxisTransform(),
                  shape->Transform());
    PAutoPointer<PTexture> Result(LayerTextures(Base.release(), Texture.release()));
    InsertOpticalAttribute(&Scene->Attributes.Textures, Result.get(), false);
    shape->SetTexture(Result.release());
  } else if (shape->Material() != nullptr) {
    PMaterial *Material = dynamic_cast<PMaterial *>(shape->Material());
    RVL_PARSER_CHECK(Material != nullptr, "Material != NULL");
    if (IsSharedOptical(*this, Material)) {
      PAutoPointer<PMaterial> Copy(CopyOfAttached(Material));
      InsertOpticalAttribute(&Scene->Attributes.Materials, Copy.get(), false);
      Material = Copy.release();
      shape->SetMaterial(Material);
    }
    PAutoPointer<PTexture> Base(Material->Texture());
    if (Base.get() != nullptr)
      Material->SetTexture(nullptr);
    RVL_PARSER_CHECK(Material->Texture() == nullptr, "Shape->Material()->Texture() == NULL");
    MakeIncomingPrivate(*this, Texture);
    PlaceNewLayer(*this, Texture.get(), Base.get(), Material, shape->TextureAxisTransform(),
                  shape->Transform());
    PTexture *Result = LayerTextures(Base.release(), Texture.release());
    PAutoPointer<PTexture> Held(Result);
    Material->SetTexture(Result);
    Held.release();
  } else {
    // Most shapes of an import bring a texture of their own, unnamed: it is named once, as it
    // joins the scene's textures.
    if (texture->Parent() == nullptr && IsUnnamedOptical(texture)) {
      InsertOpticalAttribute(&Scene->Attributes.Textures, texture, false, "Texture");
    } else if (texture->Parent() == nullptr) {
      NameTopLevelOptical(texture, "Texture");
      InsertOpticalAttribute(&Scene->Attributes.Textures, texture, false);
    }
    Texture.release();
    shape->SetTexture(texture);
    SetTextureAxisTransform(*shape);
  }
}

PTexture *PPovParser::ParseTextureListEntry() {
  PTexture *Texture = ParseTexture(false, false, false);
  if (IsDeclaredItem(Texture))
    return Texture;
  PAutoPointer<PTexture> Owned(Texture);
  RaiseUnlessSceneForDeclaration();
  NameTopLevelOptical(Texture, "Texture");
  InsertOpticalAttribute(&Scene->Attributes.Textures, Texture, false);
  return Owned.release();
}

void PPovParser::AttachTextureToBlobComponent(PBlobComponent *blobComponent, PTexture *texture) {
  RVL_PARSER_CHECK(texture != nullptr, "Texture != NULL");
  PAutoPointer<PTexture> Texture;
  HoldIncoming(Texture, texture);
  RVL_PARSER_CHECK(blobComponent != nullptr, "BlobComponent != NULL");
  RaiseUnlessSceneForDeclaration();
  if (blobComponent->Texture() != nullptr) {
    PAutoPointer<PTexture> Base(TakeTargetTexture(*this, blobComponent));
    MakeIncomingPrivate(*this, Texture);
    PlaceNewLayer(*this, Texture.get(), Base.get(), nullptr, blobComponent->TextureAxisTransform(),
                  blobComponent->Transform());
    PAutoPointer<PTexture> Result(LayerTextures(Base.release(), Texture.release()));
    InsertOpticalAttribute(&Scene->Attributes.Textures, Result.get(), false);
    blobComponent->SetTexture(Result.release());
  } else {
    if (texture->Parent() == nullptr) {
      NameTopLevelOptical(texture, "Texture");
      InsertOpticalAttribute(&Scene->Attributes.Textures, texture, false);
    }
    Texture.release();
    blobComponent->SetTexture(texture);
    SetTextureAxisTransform(*blobComponent);
  }
}

// ---- Materials, interiors and interior textures

void PPovParser::MoveShapeTextureIntoMaterial(PShape *shape) {
  RVL_PARSER_CHECK(shape != nullptr, "Shape != NULL");
  RVL_PARSER_CHECK(shape->Texture() != nullptr, "Shape->Texture() != NULL");
  RVL_PARSER_CHECK(Scene != nullptr, "Scene != NULL");
  PAutoPointer<PMaterial> MyMaterial(NewAttachOptical<PMaterial>(0x70000000));
  RVL_PARSER_CHECK(MyMaterial.get() != nullptr, "MyMaterial != NULL");
  MyMaterial->SetName("Material");
  InsertOpticalAttribute(&Scene->Attributes.Materials, MyMaterial.get(), false);
  PMaterial *Material = MyMaterial.release();
  auto *MyTexture = dynamic_cast<PTexture *>(shape->Texture());
  RVL_PARSER_CHECK(MyTexture != nullptr, "MyTexture != NULL");
  PAutoPointer<PTexture> Moved;
  if (!IsSharedOptical(*this, MyTexture)) {
    shape->SetTexture(nullptr);
    RVL_PARSER_CHECK(MyTexture->ObserversCount() == 0, "MyTexture->ObserversCount() == 0");
    MyTexture->Interface().DetachFromParent();
    RVL_PARSER_CHECK(MyTexture->Parent() == nullptr, "MyTexture->Parent() == NULL");
    Moved.Reset(MyTexture, true);
  } else {
    Moved.Reset(CopyOfAttached(MyTexture), true);
    shape->SetTexture(nullptr);
  }
  Material->SetTexture(Moved.get());
  Moved.release();
  shape->SetMaterial(Material);
}

namespace {

// The shape's material made private: a shared one is copied, optionally named by the rule,
// inserted and set on the shape in its place.
PMaterial *PrivateShapeMaterial(PPovParser &Parser, PShape *Shape, bool Named) {
  auto *Material = dynamic_cast<PMaterial *>(Shape->Material());
  RVL_PARSER_CHECK(Material != nullptr, "Material != NULL");
  if (!IsSharedOptical(Parser, Material))
    return Material;
  PAutoPointer<PMaterial> Copy(CopyOfAttached(Material));
  if (Named)
    NameTopLevelOptical(Copy.get(), "Material");
  Parser.InsertOpticalAttribute(&Parser.Scene->Attributes.Materials, Copy.get(), false);
  PMaterial *Result = Copy.release();
  Shape->SetMaterial(Result);
  return Result;
}

// povray keeps the caustics of an interior statement 45 times as written, and a finish's as
// written: the interior we write holds them as an interior statement does.
constexpr float InteriorCausticsScale = 45.0f;

PInteriorTexture *NewInteriorTexture() {
  PInteriorTexture *MyInteriorTexture = NewAttachOptical<PInteriorTexture>(0x70440000);
  RVL_PARSER_CHECK(MyInteriorTexture != nullptr, "MyInteriorTexture != NULL");
  return MyInteriorTexture;
}

} // namespace

void PPovParser::AttachMaterialToShape(PShape *shape, PMaterial *material) {
  RVL_PARSER_CHECK(material != nullptr, "Material != NULL");
  PAutoPointer<PMaterial> Material;
  HoldIncoming(Material, material);
  RVL_PARSER_CHECK(shape != nullptr, "Shape != NULL");
  RaiseUnlessSceneForDeclaration();
  const bool Declared = IsDeclaredItem(material);
  if (shape->Texture() != nullptr) {
    MoveShapeTextureIntoMaterial(shape);
    MakeIncomingPrivate(*this, Material);
    auto *Target = dynamic_cast<PMaterial *>(shape->Material());
    RVL_PARSER_CHECK(Target != nullptr, "Shape->Material() != NULL");
    PlaceNewMaterial(*this, Material.get(), Target, shape, Declared);
    MergeMaterial(Target, Material.release());
  } else if (shape->Material() != nullptr) {
    PMaterial *Target = PrivateShapeMaterial(*this, shape, true);
    MakeIncomingPrivate(*this, Material);
    PlaceNewMaterial(*this, Material.get(), Target, shape, Declared);
    MergeMaterial(Target, Material.release());
  } else {
    if (material->Parent() == nullptr) {
      NameTopLevelOptical(material, "Material");
      InsertOpticalAttribute(&Scene->Attributes.Materials, material, false);
    }
    Material.release();
    shape->SetMaterial(material);
    SetTextureAxisTransform(*shape);
  }
  auto *Held = dynamic_cast<PMaterial *>(shape->Material());
  RVL_PARSER_CHECK(Held != nullptr, "Shape->Material() != NULL");
  if (Held->Texture() == nullptr && Held->InteriorTexture() != nullptr &&
      Held->InteriorTexture()->Texture() != nullptr)
    RaiseError("Interior texture requires an exterior texture");
}

void PPovParser::AttachInteriorTextureToShape(PShape *shape, PTexture *texture) {
  PAutoPointer<PTexture> Texture(texture);
  RVL_PARSER_CHECK(shape != nullptr, "Shape != NULL");
  RVL_PARSER_CHECK(texture != nullptr, "Texture != NULL");
  RaiseUnlessSceneForDeclaration();
  if (shape->Texture() != nullptr) {
    MoveShapeTextureIntoMaterial(shape);
    auto *Material = dynamic_cast<PMaterial *>(shape->Material());
    PInteriorTexture *Interior = NewInteriorTexture();
    Material->SetInteriorTexture(Interior);
    Interior->SetTexture(texture);
    Texture.release();
  } else if (shape->Material() != nullptr) {
    PMaterial *Material = PrivateShapeMaterial(*this, shape, true);
    if (Material->InteriorTexture() == nullptr)
      Material->SetInteriorTexture(NewInteriorTexture());
    PInteriorTexture *Interior = Material->InteriorTexture();
    NameTopLevelOptical(texture, "Texture");
    PAutoPointer<PTexture> Base(Interior->Texture());
    if (Base.get() != nullptr)
      Interior->SetTexture(nullptr);
    PAutoPointer<PTexture> Result(LayerTextures(Base.release(), Texture.release()));
    Interior->SetTexture(Result.get());
    Result.release();
    if (Material->Texture() == nullptr)
      RaiseError("Interior texture requires an exterior texture");
  } else {
    RaiseError("Interior texture requires an exterior texture");
  }
}

void PPovParser::MoveFinishInteriorValues(PShape *shape) {
  PMaterial *Material = MaterialOf(shape);
  auto *Worn = dynamic_cast<PNonPatternedTexture *>(
      shape->Texture() != nullptr ? shape->Texture()
                                  : (Material != nullptr ? Material->Texture() : nullptr));
  if (Worn == nullptr || Worn->UVMapping() != nullptr)
    return;
  PLayeredTextureBody *Empty = nullptr;
  const PNonPatternedTexture *Top = TopPlainLayer(Worn, Empty);
  const auto *Body = Empty == nullptr
                         ? ParserOpticals::BodyAs<const PPlainTextureBody>(Top->TextureBody())
                         : nullptr;
  const PFinish *Finish = Body != nullptr ? Body->Finish() : nullptr;
  if (Finish == nullptr || (Finish->InteriorIor < 0 && Finish->InteriorCaustics < 0))
    return;
  const float Caustics = Finish->InteriorCaustics / InteriorCausticsScale;
  const PInterior *Present = Material != nullptr ? Material->Interior() : nullptr;
  if (Present != nullptr && (Finish->InteriorIor < 0 || Present->Ior() == Finish->InteriorIor) &&
      (Finish->InteriorCaustics < 0 || Present->Caustics() == Caustics))
    return;
  if (Present != nullptr) {
    // The shape's own interior, already placed where the shape stands, takes the values.
    PInterior *Own = PrivateShapeMaterial(*this, shape, true)->Interior();
    RVL_PARSER_CHECK(Own != nullptr, "Interior != NULL");
    if (Finish->InteriorIor >= 0)
      Own->SetIor(Finish->InteriorIor);
    if (Finish->InteriorCaustics >= 0)
      Own->SetCaustics(Caustics);
    return;
  }
  PAutoPointer<PInterior> Made(NewAttachOptical<PInterior>(0x70230000));
  RVL_PARSER_CHECK(Made.get() != nullptr, "MyInterior != NULL");
  if (Finish->InteriorIor >= 0)
    Made->SetIor(Finish->InteriorIor);
  if (Finish->InteriorCaustics >= 0)
    Made->SetCaustics(Caustics);
  AttachInteriorToShape(shape, Made.release());
}

void PPovParser::AttachInteriorToShape(PShape *shape, PInterior *interior) {
  PAutoPointer<PInterior> Interior(interior);
  RVL_PARSER_CHECK(shape != nullptr, "Shape != NULL");
  RVL_PARSER_CHECK(interior != nullptr, "Interior != NULL");
  RVL_PARSER_CHECK(interior->Parent() == nullptr, "Interior->Parent() == NULL");
  RaiseUnlessSceneForDeclaration();
  if (shape->Texture() != nullptr) {
    MoveShapeTextureIntoMaterial(shape);
    auto *Material = dynamic_cast<PMaterial *>(shape->Material());
    RVL_PARSER_CHECK(Material != nullptr && Material->Interior() == nullptr,
                     "Shape->Material()->Interior() == NULL");
    PlaceNewInterior(*this, interior, Material, shape->TextureAxisTransform(), shape->Transform());
    Material->SetInterior(Interior.release());
  } else if (shape->Material() != nullptr) {
    PMaterial *Material = PrivateShapeMaterial(*this, shape, true);
    if (PInterior *Old = Material->Interior()) {
      Material->SetInterior(nullptr);
      delete Old;
    }
    PlaceNewInterior(*this, interior, Material, shape->TextureAxisTransform(), shape->Transform());
    Material->SetInterior(Interior.release());
  } else {
    PAutoPointer<PMaterial> MyMaterial(NewAttachOptical<PMaterial>(0x70000000));
    RVL_PARSER_CHECK(MyMaterial.get() != nullptr, "MyMaterial != NULL");
    NameTopLevelOptical(MyMaterial.get(), "Material");
    InsertOpticalAttribute(&Scene->Attributes.Materials, MyMaterial.get(), false);
    PMaterial *Material = MyMaterial.release();
    shape->SetMaterial(Material);
    RVL_PARSER_CHECK(Material->Interior() == nullptr, "MyMaterial->Interior() == NULL");
    Material->SetInterior(Interior.release());
    SetTextureAxisTransform(*shape);
  }
}

// ---- Pigments, normals and finishes

namespace {

enum Texture_Item_Kind { tiPigment, tiNormal, tiFinish };

template <class A> struct PTextureItemTraits;
template <> struct PTextureItemTraits<PPigment> {
  static constexpr Texture_Item_Kind Kind = tiPigment;
  static constexpr auto Set = &PPlainTextureBody::SetPigment;
};
template <> struct PTextureItemTraits<PNormal> {
  static constexpr Texture_Item_Kind Kind = tiNormal;
  static constexpr auto Set = &PPlainTextureBody::SetNormal;
};
template <> struct PTextureItemTraits<PFinish> {
  static constexpr Texture_Item_Kind Kind = tiFinish;
  static constexpr auto Set = &PPlainTextureBody::SetFinish;
};

PTexture *AddTextureItem(PPovParser &Parser, PTexture *Texture, PPigment *Item) {
  return Parser.AddPigmentToTexture(Texture, Item);
}
PTexture *AddTextureItem(PPovParser &Parser, PTexture *Texture, PNormal *Item) {
  return Parser.AddNormalToTexture(Texture, Item);
}
PTexture *AddTextureItem(PPovParser &Parser, PTexture *Texture, PFinish *Item) {
  return Parser.AddFinishToTexture(Texture, Item);
}

template <class A> void CheckFreeTextureItem(PPovParser &Parser, A *Item) {
  RVL_PARSER_CHECK(Item != nullptr, "Item != NULL");
  RVL_PARSER_CHECK(Parser.IsDeclaredItem(Item) == false, "IsDeclaredItem( Item ) == false");
  RVL_PARSER_CHECK(Item->ObserversCount() == 0, "Item->ObserversCount() == 0");
  RVL_PARSER_CHECK(Item->Parent() == nullptr, "Item->Parent() == NULL");
}

// Step 1 (the target holds a texture) and step 3 (it holds nothing) of a pigment, normal or
// finish on a shape or blob component. The first texture made on a target takes the texture axis
// for every kind of item: a finish too makes the texture that later pigments go into.
template <class Target, class A>
bool AttachItemToTextureOrNothing(PPovParser &Parser, Target *target, PAutoPointer<A> &Item) {
  PScene *Scene = Parser.Scene;
  if (target->Texture() != nullptr) {
    PAutoPointer<PTexture> Base(TakeTargetTexture(Parser, target));
    PAutoPointer<PTexture> Result(AddTextureItem(Parser, Base.release(), Item.release()));
    Parser.InsertOpticalAttribute(&Scene->Attributes.Textures, Result.get(), false);
    target->SetTexture(Result.release());
    return true;
  }
  return false;
}

template <class Target, class A>
void AttachItemToNothing(PPovParser &Parser, Target *target, PAutoPointer<A> &Item) {
  PAutoPointer<PNonPatternedTexture> Texture(
      NewPlainTextureHolding(Item, PTextureItemTraits<A>::Set));
  NameTopLevelOptical(Texture.get(), "Texture");
  Parser.InsertOpticalAttribute(&Parser.Scene->Attributes.Textures, Texture.get(), false);
  target->SetTexture(Texture.release());
  Parser.SetTextureAxisTransform(*target);
}

// A pigment or normal going into a texture the target holds was made as the renderer has it where
// that texture's top plain layer is: the moves of the place are undone on it, so that the place
// moves it once.
template <class Target, class A>
void KeepWhereTheStatementPutIt(PPovParser &Parser, Target *target, A *Item) {
  if constexpr (PTextureItemTraits<A>::Kind != tiFinish) {
    const PStatementPlace Place = StatementPlace(target);
    if (Place.Held)
      MoveBack(Parser, Item, Place);
  }
}

template <class A> void AttachItemToShape(PPovParser &Parser, PShape *Shape, A *item) {
  PAutoPointer<A> Item(item);
  RVL_PARSER_CHECK(Shape != nullptr, "Shape != NULL");
  CheckFreeTextureItem(Parser, item);
  Parser.RaiseUnlessSceneForDeclaration();
  KeepWhereTheStatementPutIt(Parser, Shape, item);
  if (AttachItemToTextureOrNothing(Parser, Shape, Item))
    return;
  if (Shape->Material() != nullptr) {
    PMaterial *Material = PrivateShapeMaterial(Parser, Shape, false);
    if (PTexture *X = Material->Texture()) {
      Material->SetTexture(nullptr);
      RVL_PARSER_CHECK(Material->Texture() == nullptr, "Shape->Material()->Texture() == NULL");
      PAutoPointer<PTexture> Base(X);
      PAutoPointer<PTexture> Result(AddTextureItem(Parser, Base.release(), Item.release()));
      Material->SetTexture(Result.get());
      Result.release();
    } else {
      PAutoPointer<PNonPatternedTexture> Texture(
          NewPlainTextureHolding(Item, PTextureItemTraits<A>::Set));
      Material->SetTexture(Texture.get());
      Texture.release();
    }
    return;
  }
  AttachItemToNothing(Parser, Shape, Item);
}

template <class A>
void AttachItemToBlobComponent(PPovParser &Parser, PBlobComponent *BlobComponent, A *item) {
  PAutoPointer<A> Item(item);
  RVL_PARSER_CHECK(BlobComponent != nullptr, "BlobComponent != NULL");
  CheckFreeTextureItem(Parser, item);
  Parser.RaiseUnlessSceneForDeclaration();
  KeepWhereTheStatementPutIt(Parser, BlobComponent, item);
  if (!AttachItemToTextureOrNothing(Parser, BlobComponent, Item))
    AttachItemToNothing(Parser, BlobComponent, Item);
}

} // namespace

void PPovParser::AttachPigmentToShape(PShape *shape, PPigment *pigment) {
  AttachItemToShape(*this, shape, pigment);
}
void PPovParser::AttachNormalToShape(PShape *shape, PNormal *normal) {
  AttachItemToShape(*this, shape, normal);
}
void PPovParser::AttachFinishToShape(PShape *shape, PFinish *finish) {
  AttachItemToShape(*this, shape, finish);
}
void PPovParser::AttachPigmentToBlobComponent(PBlobComponent *blobComponent, PPigment *pigment) {
  AttachItemToBlobComponent(*this, blobComponent, pigment);
}
void PPovParser::AttachNormalToBlobComponent(PBlobComponent *blobComponent, PNormal *normal) {
  AttachItemToBlobComponent(*this, blobComponent, normal);
}
void PPovParser::AttachFinishToBlobComponent(PBlobComponent *blobComponent, PFinish *finish) {
  AttachItemToBlobComponent(*this, blobComponent, finish);
}

PFinish *PPovParser::ParseFinishFrom(PFinish *start) {
  PAutoPointer<PFinish> Start(start);
  if (start != nullptr) {
    RVL_PARSER_CHECK(start->ObserversCount() == 0, "AFinish->ObserversCount() == 0");
    RVL_PARSER_CHECK(start->Parent() == nullptr, "AFinish->Parent() == NULL");
    RVL_PARSER_CHECK(IsDeclaredItem(start) == false, "IsDeclaredItem( AFinish ) == false");
  }
  PStatementNesting Nesting(*this);
  ExpectToken(tkFinish);
  ExpectOpeningBrace("finish");
  GetToken();
  PAutoPointer<PFinish> Finish;
  if (FTokenizer.FToken == tkFinishId) {
    auto *MyData =
        dynamic_cast<PTemplateSymbolData<PFinish *, tkFinishId> *>(LastParsedSymbolData());
    RVL_PARSER_CHECK(MyData != nullptr, "MyData != NULL");
    RVL_PARSER_CHECK(MyData->Target != nullptr, "MyData->Target != NULL");
    PAutoPointer<PFinish> Copy(MyData->Target->Clone());
    Finish = Copy;
  } else {
    UngetToken();
    if (Start.get() != nullptr) {
      Finish = Start;
    } else {
      // A shape without a finish of its own has the default texture's, which the renderer
      // changes in place.
      RVL_PARSER_CHECK(DefaultFinish != nullptr, "DefaultFinish != NULL");
      PPovBuildCharge::Charge(PPovMemoryBudget::OpticalBytes);
      PAutoPointer<PFinish> Made(DefaultFinish->Clone());
      Finish = Made;
    }
  }
  ParseFinishItems(Finish.get());
  ExpectClosingBrace("finish");
  return Finish.release();
}

} // namespace RVL
