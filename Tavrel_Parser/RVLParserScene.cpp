#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/RVLObjectWrap.h"
#include "Tavrel_Parser/RVLParserCheck.h"

#include <algorithm>
#include <memory>
#include <string>

namespace RVL {

// ---- Scene insertion and unique names

void PPovParser::MakeVisibleRecursive(PModel *model) {
  RVL_PARSER_CHECK(model != nullptr, "AModel != NULL");
  model->SetVisibleInEditor(true);
  model->SetVisibleInRender(true);
  PModel::PInterface &I = model->Interface();
  for (int i = 0; i < I.ChildCount(); ++i)
    MakeVisibleRecursive(I.Children(i));
}

void PPovParser::DetachSceneRecursive(PModel *model) {
  RVL_PARSER_CHECK(model != nullptr, "AModel != NULL");
  PModel::PInterface &I = model->Interface();
  for (int i = 0; i < I.ChildCount(); ++i)
    DetachSceneRecursive(I.Children(i));
  I.SetScene(nullptr);
}

void PPovParser::AssignSceneRecursive(PModel *model, PScene *scene, bool numbered) {
  RVL_PARSER_CHECK(model != nullptr, "AModel != NULL");
  RVL_PARSER_CHECK(scene != nullptr, "AScene != NULL");
  if (model->Scene() != scene) {
    model->SetName(MakeUniqueIdentifier(scene, model->Name(), numbered, IsDeclaredItem(model)));
    model->Interface().SetScene(scene);
  }
  PModel::PInterface &I = model->Interface();
  for (int i = 0; i < I.ChildCount(); ++i)
    AssignSceneRecursive(I.Children(i), scene, numbered);
}

void PPovParser::InsertModel(PObject *parent, PModel *model, bool numbered) {
  RVL_PARSER_CHECK(parent != nullptr, "AParent != NULL");
  RVL_PARSER_CHECK(model != nullptr, "AModel != NULL");
  PObject::PInterface &Parent = parent->Interface();
  const InsertResult R = model->Interface().CanInsertTo(Parent.ChildCount(), Parent);
  RVL_PARSER_CHECK(R.Result == irOk, "R.Result == irOk");
  // The kernel joins a model to the scene as it enters the scene's top level and refuses a name
  // in use there: the model is named and joined first, so that the kernel finds it joined.
  if (Scene != nullptr)
    AssignSceneRecursive(model, Scene, numbered);
  model->Interface().InsertTo(Parent.ChildCount(), Parent);
  if (parent != Scene) {
    model->SetVisibleInEditor(true);
    model->SetVisibleInRender(true);
  }
  if (Scene != nullptr)
    AssignSceneRecursive(model, Scene, numbered);
}

void PPovParser::HandOverToScene(PScene &scene, PModel *model) { scene.DeleteWithScene(model); }

void PPovParser::InsertOpticalAttribute(POptical *parent, PCustomOpticalAttribute *attribute,
                                        bool numbered, const char *base) {
  RVL_PARSER_CHECK(parent != nullptr, "AParent != NULL");
  RVL_PARSER_CHECK(attribute != nullptr, "AOpticalAttribute != NULL");
  RVL_PARSER_CHECK(attribute->Parent() == nullptr, "AOpticalAttribute->Parent() == NULL");
  // Opticals the scene keeps count, however they were made (most are copies of declared ones or
  // of the defaults).
  PPovBuildCharge::Charge(PPovMemoryBudget::OpticalBytes);
  // Declarations that each take a copy of the one before nest maps in maps without end; a file
  // holding a tree deeper than this could not be opened again.
  if (attribute->NestingDepth() > POptical::MaxNestingDepth)
    RaiseError("too deeply nested maps (more than " + std::to_string(POptical::MaxNestingDepth) +
               " levels of pigments, normals, textures and their parts)");
  PScene *ParentScene = parent->Scene();
  if (ParentScene != nullptr && attribute->Scene() != ParentScene)
    attribute->SetName(MakeUniqueIdentifier(ParentScene,
                                            base != nullptr ? std::string(base) : attribute->Name(),
                                            numbered, IsDeclaredItem(attribute)));
  else if (base != nullptr)
    attribute->SetName(base);
  POptical::PInterface &Parent = parent->Interface();
  const InsertResult R = attribute->Interface().CanInsertTo(Parent.ChildCount(), Parent);
  RVL_PARSER_CHECK(R.Result == irOk, "R.Result == irOk");
  attribute->Interface().InsertTo(R.Index, Parent);
}

std::string PPovParser::MakeUniqueIdentifier(PScene *scene, const std::string &name, bool numbered,
                                             bool declared) {
  RVL_PARSER_CHECK(scene != nullptr, "Scene != NULL");
  const PIdentifiersList &Identifiers = scene->IdentifiersList();
  // A name in use is numbered from its part before the first digit; a name without digits is
  // that part itself, and is not looked up twice.
  const auto Digit =
      std::find_if(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (declared || Digit == name.end() || !Identifiers.IsIdentifierInUse(name))
    return Identifiers.MakeUniqueValidIdentifier(name, numbered);
  return Identifiers.MakeUniqueValidIdentifier(std::string(name.begin(), Digit), numbered);
}

// The item is recorded as declared before it is named, so that a declared name in use keeps its
// text and only gains a number (Wood2 becomes Wood20, not Wood0).
void PPovParser::InsertDeclaredAttribute(PCustomOpticalAttribute *attribute, Pov_Token kind) {
  RaiseUnlessSceneForDeclaration();
  RVL_PARSER_CHECK(attribute != nullptr, "Attribute != NULL");
  PAttributesCollection &A = Scene->Attributes;
  POptical *Collection = nullptr;
  switch (kind) {
  case tkFinishId:
    Collection = &A.Finishes;
    break;
  case tkColorMapId:
    Collection = &A.ColorMaps;
    break;
  case tkPigmentId:
    Collection = &A.Pigments;
    break;
  case tkTextureId:
    Collection = &A.Textures;
    break;
  case tkNormalId:
    Collection = &A.Normals;
    break;
  case tkPigmentMapId:
    Collection = &A.PigmentMaps;
    break;
  case tkNormalMapId:
    Collection = &A.NormalMaps;
    break;
  case tkSlopeMapId:
    Collection = &A.SlopeMaps;
    break;
  case tkTextureMapId:
    Collection = &A.TextureMaps;
    break;
  case tkMediaId:
    Collection = &A.Medias;
    break;
  case tkDensityId:
    Collection = &A.Densities;
    break;
  case tkInteriorId:
    Collection = &A.Interiors;
    break;
  case tkDensityMapId:
    Collection = &A.DensityMaps;
    break;
  case tkMaterialId:
    Collection = &A.Materials;
    break;
  default:
    RVL_PARSER_CHECK(false, "false");
  }
  AddDeclaredItem(attribute);
  InsertOpticalAttribute(Collection, attribute, false);
}

void PPovParser::RaiseUnlessSceneForDeclaration() {
  if (Scene == nullptr)
    RaiseError("declared objects and materials can only be imported into a scene");
}

void PPovParser::InsertDeclaredModel(PModel *model, Pov_Token kind) {
  RVL_PARSER_CHECK(kind == tkCameraId || kind == tkFogId || kind == tkObjectId ||
                       kind == tkRainbowId || kind == tkSkySphereId,
                   "Token == tkCameraId || Token == tkFogId || Token == tkObjectId || Token == "
                   "tkRainbowId || Token == tkSkySphereId");
  RVL_PARSER_CHECK(model != nullptr, "Model != NULL");
  RaiseUnlessSceneForDeclaration();
  AddDeclaredItem(model);
  InsertModel(Scene, model, false);
}

// ---- Scene statements

void PPovParser::NameTopLevelModel(PModel *model) {
  if (model->Name() == "autonamed")
    model->SetName(model->Interface().Info().DefaultName);
  else
    model->SetName(TrimTrailingDigits(model->Name()));
}

void PPovParser::ParseScene() {
  RVL_PARSER_CHECK(Scene != nullptr, "Scene != NULL");
  FProgressCounter = 0;
  FReportDue = false;
  FLastProgressReport = std::chrono::steady_clock::now();
  ReportProgress();
  for (;;) {
    // Messages about this statement carry the line of its first token.
    GetToken();
    FSavedLine = FTokenizer.FLine;
    UngetToken();

    if (NextTokenIsObjectKeyword()) {
      std::unique_ptr<PObjectWrap> Wrap(ParseObject(true));
      RVL_PARSER_CHECK(Wrap != nullptr, "MyObjectWrap != NULL");
      PAutoPointer<PModel> Model(Wrap->GetTarget());
      RVL_PARSER_CHECK(Model.get() != nullptr, "MyObjectWrap->GetTarget() != NULL");
      NameTopLevelModel(Model.get());
      MakeVisibleRecursive(Model.get());
      InsertModel(Scene, Model.release(), true);
      continue;
    }

    GetToken();
    const int Token = FTokenizer.FToken;
    if (Token == tkEndOfFile)
      break;
    // Each reader expects its own keyword.
    UngetToken();
    if (Token == tkDeclare) {
      // The renderer still reads a declaration without its '#', with two warnings.
      GetToken();
      TextWarning("Should have '#' before 'declare'.");
      TextWarning("'declare' should be changed to '#declare'. Future versions may not support "
                  "'declare' and may require '#declare'.");
      ParseDeclare();
      continue;
    }
    PStatementWord Word(*this, Token);
    switch (Token) {
    case tkCamera: {
      PAutoPointer<PCamera> Camera(ParseCamera(false));
      RVL_PARSER_CHECK(Camera.get() != nullptr, "MyCamera != NULL");
      if (Camera->Parent() != nullptr) {
        // A declared camera used unchanged is already in the scene.
        Camera.release();
      } else {
        NameTopLevelModel(Camera.get());
        InsertModel(Scene, Camera.release(), true);
      }
      Scene->SetRenderCamera(Camera.get());
      Scene->SetHandness(CameraHandedness(Camera.get()) ? PScene::Scene_Handness(1)
                                                        : PScene::Scene_Handness(0));
      break;
    }
    case tkGlobalSettings:
      Scene->SetGlobalSettings(ParseGlobalSettings(Scene->GlobalSettings()));
      break;
    case tkDefault:
      // povray reads the block of defaults without its '#' as well.
      GetToken();
      ParseDefault();
      break;
    case tkBackground:
      ParseBackground(Scene);
      break;
    case tkFog: {
      PAutoPointer<PFog> Fog(ParseFog(true));
      RVL_PARSER_CHECK(Fog.get() != nullptr, "MyFog != NULL");
      RVL_PARSER_CHECK(Fog->Parent() == nullptr, "MyFog->Parent() == NULL");
      NameTopLevelModel(Fog.get());
      Fog->SetVisibleInEditor(true);
      InsertModel(Scene, Fog.release(), true);
      break;
    }
    case tkRainbow: {
      PAutoPointer<PRainbow> Rainbow(ParseRainbow(true));
      RVL_PARSER_CHECK(Rainbow.get() != nullptr, "MyRainbow != NULL");
      RVL_PARSER_CHECK(Rainbow->Parent() == nullptr, "MyRainbow->Parent() == NULL");
      NameTopLevelModel(Rainbow.get());
      Rainbow->SetVisibleInEditor(true);
      InsertModel(Scene, Rainbow.release(), true);
      break;
    }
    case tkSkySphere: {
      PAutoPointer<PSkySphere> SkySphere(ParseSkySphere(true));
      RVL_PARSER_CHECK(SkySphere.get() != nullptr, "MySkySphere != NULL");
      RVL_PARSER_CHECK(SkySphere->Parent() == nullptr, "MySkySphere->Parent() == NULL");
      NameTopLevelModel(SkySphere.get());
      SkySphere->SetVisibleInEditor(true);
      InsertModel(Scene, SkySphere.release(), true);
      break;
    }
    case tkMedia: {
      // A declared media named alone is added itself; any other becomes a scene item.
      PMedia *Media = ParseMedia(false);
      if (Media->Parent() == nullptr) {
        PAutoPointer<PMedia> Owned(Media);
        Media->SetName("SceneMedia");
        InsertOpticalAttribute(&Scene->Attributes.Medias, Media, false);
        Owned.release();
      }
      Scene->AddMedia(Media);
      break;
    }
    default:
      GetToken();
      RaiseExpected("directive or object");
    }
  }
  ReportProgress();
}

void PPovParser::ParseBackground(PScene *scene) {
  RVL_PARSER_CHECK(scene != nullptr, "AScene != NULL");
  ExpectToken(tkBackground);
  ExpectOpeningBrace("background");
  const PPovVector Colour = ParseColour();
  // From povray 3.7 on a background's transmit lets the black behind it through, where older
  // versions, the export's among them, ignore it: the import keeps the colour that shows.
  const double Shown = UnderLaterVersion() ? 1.0 - Colour[4] : 1.0;
  scene->Background().Red().SetValue(Colour[0] * Shown, -1);
  scene->Background().Green().SetValue(Colour[1] * Shown, -1);
  scene->Background().Blue().SetValue(Colour[2] * Shown, -1);
  ExpectClosingBrace("background");
}

int PPovParser::ParseCharset() {
  GetToken();
  switch (FTokenizer.FToken) {
  case tkAscii:
    return 0;
  case tkUtf8:
    return 1;
  case tkSys:
    return 2;
  default:
    RaiseError("charset expected");
  }
}

} // namespace RVL
