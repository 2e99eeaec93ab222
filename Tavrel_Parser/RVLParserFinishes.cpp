#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/RVLParserCheck.h"
#include "Tavrel_Parser/RVLParserOpticals.h"
#include "Tavrel_Parser/RVLSymbolTable.h"

#include <string>

namespace RVL {

namespace {

using ParserOpticals::CreatedOptical;

// povray's warning for a value it reads in a finish but gives to the interior.
std::string InteriorValueWarning(const char *What) {
  return std::string(What) +
         " should be specified in 'interior{...}' statement. Use of this syntax may not be "
         "backwards compatible with earlier versions of POV-Ray. The #version directive or +MV "
         "switch will not help.";
}

} // namespace

PFinish *PPovParser::ParseFinish(bool newItem) {
  ExpectToken(tkFinish);
  ExpectOpeningBrace("finish");
  GetToken();
  PAutoPointer<PFinish> Finish;
  if (FTokenizer.FToken == tkFinishId) {
    auto *MyData =
        dynamic_cast<PTemplateSymbolData<PFinish *, tkFinishId> *>(LastParsedSymbolData());
    RVL_PARSER_CHECK(MyData != nullptr, "MyData != NULL");
    RVL_PARSER_CHECK(MyData->Target != nullptr, "MyData->Target != NULL");
    GetToken();
    if (FTokenizer.FToken == tkRightCurly && !newItem) {
      // The declared finish itself, which stays the scene's.
      PAutoPointer<PFinish> Declared(MyData->Target);
      Declared.release();
      Finish = Declared;
    } else {
      PAutoPointer<PFinish> Copy(MyData->Target->Clone());
      Finish = Copy;
    }
    UngetToken();
  } else {
    UngetToken();
    RVL_PARSER_CHECK(DefaultFinish != nullptr, "DefaultFinish != NULL");
    PAutoPointer<PFinish> Copy(DefaultFinish->Clone());
    Finish = Copy;
  }
  ParseFinishItems(Finish.get());
  ExpectClosingBrace("finish");
  return Finish.release();
}

PFinish *PPovParser::ParseFinishItems(PFinish *Finish) {
  RVL_PARSER_CHECK(Finish != nullptr, "Finish != NULL");
  auto Float = [this] { return static_cast<float>(ParseExpression(true, true).ToFloat()); };
  for (;;) {
    GetToken();
    switch (FTokenizer.FToken) {
    case tkAmbient:
      ToColour(Finish->Ambient, ParseColour());
      break;
    case tkEmission:
      // Apart from the ambient colour: the scene's ambient light, wherever its global settings
      // stand, scales the ambient colour alone.
      ToColour(Finish->Emission, ParseColour());
      break;
    case tkBrilliance:
      Finish->SetBrilliance(Float());
      break;
    case tkConserveEnergy:
      Finish->SetConserveEnergyFlag(true);
      break;
    case tkCrand:
      Finish->SetCrand(Float());
      break;
    case tkDiffuse:
      Finish->SetDiffuse(Float());
      break;
    case tkIrid:
      UngetToken();
      Finish->SetIridescence(ParseIridescence(Finish->Iridescence()));
      break;
    case tkMetallic:
      Finish->SetMetallic(NextTokenStartsExpression() ? Float() : 1.0f);
      break;
    case tkPhongSize:
      Finish->SetPhongSize(Float());
      break;
    case tkPhong:
      Finish->SetPhong(Float());
      break;
    case tkReflectionExponent: {
      const float Exponent = Float();
      if (Finish->Reflection() == nullptr) {
        PAutoPointer<PReflection> Reflection(CreatedOptical<PReflection>(0x70110000));
        RVL_PARSER_CHECK(Reflection.get() != nullptr, "Reflection != NULL");
        Reflection->SetFallOff(1.0f);
        Finish->SetReflection(Reflection.release());
      }
      Finish->Reflection()->SetExponent(Exponent);
      OldSyntaxWarning(pwOldReflectionSyntax);
      break;
    }
    case tkReflection:
      UngetToken();
      Finish->SetReflection(ParseReflection(Finish->Reflection()));
      break;
    case tkRoughness:
      Finish->SetRoughness(Float());
      break;
    // Old words of the finish that povray 3.7 still reads, each with its warning: the index of
    // refraction and the caustics go to the interior of the object that wears the finish; a
    // refraction of 1 is what the renderer does anyway, and the attenuation of another value has
    // no place here.
    case tkIor:
      Finish->InteriorIor = Float();
      TextWarning(InteriorValueWarning("Index of refraction value"));
      break;
    case tkCaustics:
      Finish->InteriorCaustics = Float();
      TextWarning(InteriorValueWarning("Caustics value"));
      break;
    case tkRefraction: {
      const float Refraction = Float();
      TextWarning(InteriorValueWarning("Refraction value unnecessary to turn on refraction. To "
                                       "attenuate, the fade_power and fade_distance keywords"));
      if (Refraction != 1.0f)
        TextWarning(
            "currently Tavrel3D does not support 'refraction' other than 1 in 'finish{...}' "
            "- ignoring");
      break;
    }
    case tkSpecular:
      Finish->SetSpecular(Float());
      break;
    default:
      UngetToken();
      return Finish;
    }
  }
}

PIridescence *PPovParser::ParseIridescence(PIridescence *present) {
  PAutoPointer<PIridescence> Irid(present);
  if (present != nullptr) {
    // The finish's own iridescence is updated in place; it stays the finish's.
    Irid.release();
  } else {
    PAutoPointer<PIridescence> Made(CreatedOptical<PIridescence>(0x70100000));
    Irid = Made;
  }
  RVL_PARSER_CHECK(Irid.get() != nullptr, "Irid.get() != NULL");
  auto Float = [this] { return static_cast<float>(ParseExpression(true, true).ToFloat()); };
  ExpectToken(tkIrid);
  ExpectOpeningBrace("irid");
  Irid->SetAmount(Float());
  for (;;) {
    GetToken();
    if (FTokenizer.FToken == tkRightCurly)
      break;
    if (FTokenizer.FToken == tkThickness) {
      Irid->SetThickness(Float());
    } else if (FTokenizer.FToken == tkTurbulence) {
      Vector3D Turbulence(0, 0, 0);
      ToVector3D(Turbulence, ParseExpression(true, true));
      Irid->SetTurbulence(static_cast<float>(Turbulence[0]));
    } else {
      RaiseNoClosingBrace("irid");
    }
  }
  return Irid.release();
}

} // namespace RVL
