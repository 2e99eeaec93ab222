#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/RVLObjectWrap.h"
#include "Tavrel_Parser/RVLParserCheck.h"

#include <cctype>
#include <filesystem>
#include <memory>

namespace RVL {

namespace {

// Whether the kernel reads the image of a height field of this name for its preview: an existing
// file of an image type it knows, other than a POV-Ray pot file.
bool HeightFieldImageIsRead(const std::string &Name) {
  std::error_code Error;
  if (!std::filesystem::is_regular_file(Name, Error))
    return false;
  const std::string::size_type Dot = Name.rfind('.');
  if (Dot == std::string::npos)
    return false;
  std::string Extension = Name.substr(Dot);
  for (char &c : Extension)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char *Read :
       {".gif", ".tga", ".ppm", ".pgm", ".png", ".jpeg", ".jpg", ".tif", ".tiff", ".bmp"})
    if (Extension == Read)
      return true;
  return false;
}

} // namespace

namespace {

// A new model of the class registered under the id, or null when the factory gives another
// class.
template <class T> T *CreateCompositeModel(std::uint32_t Id) {
  PPovBuildCharge::Charge(PPovMemoryBudget::ModelBytes);
  PModel *Made = PFactories::Factories().ModelFactories().Create(Id);
  T *Result = dynamic_cast<T *>(Made);
  if (Result == nullptr)
    delete Made;
  return Result;
}

} // namespace

PCSG *PPovParser::ParseCSG() {
  PAutoPointer<PCSG> CSG(CreateCompositeModel<PCSG>(idCSG));
  PAbandonedConstruct<PCSG> Abandoned(*this, CSG);
  RVL_PARSER_CHECK(CSG.get() != nullptr, "CSG.get() != NULL");
  GetToken();
  const char *Keyword = nullptr;
  switch (FTokenizer.FToken) {
  case tkDifference:
    Keyword = "difference";
    CSG->SetOperation(PCSG::boDifference);
    break;
  case tkIntersection:
    Keyword = "intersection";
    CSG->SetOperation(PCSG::boIntersection);
    break;
  case tkMerge:
    Keyword = "merge";
    CSG->SetOperation(PCSG::boMerge);
    break;
  case tkUnion:
    Keyword = "union";
    CSG->SetOperation(PCSG::boUnion);
    break;
  default:
    RVL_PARSER_CHECK(false, "false");
  }
  ExpectOpeningBrace(Keyword);
  ParseChildObjects(CSG.get());
  ParseCSGModifiers(CSG.get());
  ExpectClosingBrace(Keyword);
  return CSG.release();
}

void PPovParser::ParseChildObjects(PModel *parent) {
  RVL_PARSER_CHECK(parent != nullptr, "Parent != NULL");
  while (NextTokenIsObjectKeyword()) {
    // A declared object named here is copied, never moved out of its declaration.
    std::unique_ptr<PObjectWrap> Wrap(ParseObject(true));
    RVL_PARSER_CHECK(Wrap != nullptr && Wrap->GetTarget() != nullptr,
                     "MyObjectWrap->GetTarget() != NULL");
    PAutoPointer<PModel> Child(Wrap->GetTarget());
    NameTopLevelModel(Child.get());
    InsertModel(parent, Child.release(), true);
  }
}

PHeightField *PPovParser::ParseHeightField() {
  PAutoPointer<PHeightField> HeightField(CreateCompositeModel<PHeightField>(idHeightField));
  RVL_PARSER_CHECK(HeightField.get() != nullptr, "HeightField.get() != NULL");
  ExpectToken(tkHeightField);
  ExpectOpeningBrace("height_field");

  bool Typed = true;
  GetToken();
  switch (FTokenizer.FToken) {
  case tkGif:
    HeightField->SetBitmapType(PHeightField::btGif);
    break;
  case tkTga:
    HeightField->SetBitmapType(PHeightField::btTga);
    break;
  case tkPpm:
    HeightField->SetBitmapType(PHeightField::btPpm);
    break;
  case tkPgm:
    HeightField->SetBitmapType(PHeightField::btPgm);
    break;
  case tkPng:
    HeightField->SetBitmapType(PHeightField::btPng);
    break;
  case tkJpeg:
    HeightField->SetBitmapType(PHeightField::btJpeg);
    break;
  case tkTiff:
    HeightField->SetBitmapType(PHeightField::btTiff);
    break;
  case tkPot:
    HeightField->SetBitmapType(PHeightField::btPot);
    break;
  case tkSys:
    HeightField->SetBitmapType(PHeightField::btSys);
    break;
  case tkFunction:
    RaiseError("function height field is not currently supported by Tavrel3D");
  default:
    Typed = IsLaterImageTypeWord();
    if (Typed)
      HeightField->SetBitmapType(PHeightField::btSys);
    else
      UngetToken();
    break;
  }
  const PHeightField::Bitmap_Type Named = HeightField->BitmapType();
  // A new name makes the kernel take the type from the file's extension and read the preview,
  // which needs the image loader that the program installs: without one (an import run apart
  // from the program) an image the kernel would read is refused by name here.
  const std::string ImageName = ParseImageFileName();
  if (!PBitmapConverter::BitmapConverter().OnGetBitmap && HeightFieldImageIsRead(ImageName))
    RaiseError("height field image cannot be read: no image loader is installed: '" + ImageName +
               "'");
  HeightField->SetFileName(ImageName);
  // The kernel takes the type from the name's extension; where that names none (a name without
  // one, which povray completes with the type's), the type the script names.
  if (Typed && HeightField->BitmapType() == PHeightField::btUnknown)
    HeightField->SetBitmapType(Named);

  bool Hierarchy = false;
  for (bool Reading = true; Reading;) {
    GetToken();
    switch (FTokenizer.FToken) {
    case tkSmooth:
      if (Hierarchy) {
        UngetToken();
        Reading = false;
      } else {
        HeightField->SetSmooth(true);
      }
      break;
    case tkWaterLevel:
      if (Hierarchy) {
        UngetToken();
        Reading = false;
      } else {
        HeightField->WaterLevel().SetValue(ParseExpression(true, true).ToFloat(), -1);
      }
      break;
    case tkHierarchy:
      // povray reads a value after it here too ("hierarchy off").
      HeightField->SetHierarchy(ParseOptionalBool());
      Hierarchy = true;
      break;
    default:
      UngetToken();
      Reading = false;
      break;
    }
  }
  ParseHeightFieldModifiers(HeightField.get());
  ExpectClosingBrace("height_field");
  return HeightField.release();
}

PText *PPovParser::ParseText() {
  PAutoPointer<PText> Text(CreateCompositeModel<PText>(idText));
  RVL_PARSER_CHECK(Text.get() != nullptr, "Text.get() != NULL");
  ExpectToken(tkText);
  ExpectOpeningBrace("text");
  ExpectToken(tkTtf);
  Text->SetFont(ParseStringExpression(true));
  // A font named without an extension (no dot in its file name) is a TrueType file.
  if (std::filesystem::path(Text->Font()).filename().string().find('.') == std::string::npos)
    Text->SetFont(Text->Font() + ".ttf");
  WarnUnlessFileFound(Text->Font(), true);

  ParseOptionalComma();
  const std::string String = ParseStringExpression(false);
  if (String.size() > 255)
    Warning(pwTextStringTooLong);
  Text->SetText(String);

  ParseOptionalComma();
  Text->Extrude().SetValue(ParseExpression(true, false).ToFloat(), -1);
  ParseOptionalComma();
  Vector3D Offset;
  ToVector3D(Offset, ParseExpression(true, true));
  Text->Offset().X().SetValue(Offset[0], -1);
  Text->Offset().Y().SetValue(Offset[1], -1);
  Text->Offset().Z().SetValue(Offset[2], -1);

  ParseTextModifiers(Text.get());
  ExpectClosingBrace("text");
  return Text.release();
}

} // namespace RVL
