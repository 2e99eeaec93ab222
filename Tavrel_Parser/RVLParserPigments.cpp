#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/RVLParserCheck.h"
#include "Tavrel_Parser/RVLParserOpticals.h"
#include "Tavrel_Parser/RVLSymbolTable.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace RVL {

namespace {

using ParserOpticals::CreatedOptical;
using ParserOpticals::KeepTheTriangleWave;
using ParserOpticals::StartFromTheTriangleWave;
using ParserOpticals::TriangleWaved;

// The declared item of the identifier just read.
template <class T, int Id> T *DeclaredTarget(PPovSymbolData *Data) {
  auto *MyData = dynamic_cast<PTemplateSymbolData<T *, Id> *>(Data);
  RVL_PARSER_CHECK(MyData != nullptr, "MyData != NULL");
  RVL_PARSER_CHECK(MyData->Target != nullptr, "MyData->Target != NULL");
  return MyData->Target;
}

void AttachUVMapping(PPigment *Pigment) {
  if (Pigment->UVMapping() != nullptr)
    return;
  PPovBuildCharge::Charge(PPovMemoryBudget::OpticalBytes);
  PPersistent *Made = PFactories::Factories().OpticalPropertyFactories().Create(0x70450000);
  PUVMapping *MyUVMapping = dynamic_cast<PUVMapping *>(Made);
  if (MyUVMapping == nullptr)
    delete Made;
  RVL_PARSER_CHECK(MyUVMapping != nullptr, "MyUVMapping != NULL");
  Pigment->SetUVMapping(MyUVMapping);
}

// Makes the pigment's body one of class T: the body stays when it has that class; otherwise a
// new one takes its place, with a copy of the old body's wave modifier, and the old one goes.
template <class T> T *ReplacePigmentBody(PPigment *Pigment, std::uint32_t Id) {
  PPigmentBody *Old = Pigment->PigmentBody();
  if (T *Same = dynamic_cast<T *>(Old))
    return Same;
  PAutoPointer<T> PigmentBody(CreatedOptical<T>(Id));
  RVL_PARSER_CHECK(PigmentBody.get() != nullptr, "PigmentBody != NULL");
  if (Old != nullptr && Old->WaveModifier() != nullptr)
    PigmentBody->SetWaveModifier(Old->WaveModifier()->Clone());
  T *Body = PigmentBody.release();
  Pigment->SetPigmentBody(Body);
  delete Old;
  return Body;
}

// Takes the body's map off and destroys it: its colour map if it has one, else its pigment map.
void DropMap(PBlendMapPigmentBody *Body) {
  if (PColorMap *Map = Body->ColorMap()) {
    Body->SetColorMap(nullptr);
    delete Map;
  } else if (PPigmentMap *PigmentMap = Body->PigmentMap()) {
    Body->SetPigmentMap(nullptr);
    delete PigmentMap;
  }
}

// The pigment the renderer blends W of the way from A to B: their average with weights 1 - W and
// W, a new pigment.
PPigment *AveragedPigment(const PPigment &A, const PPigment &B, double W) {
  PAutoPointer<PPigment> Made(CreatedOptical<PPigment>(0x70020000));
  RVL_PARSER_CHECK(Made.get() != nullptr, "Pigment.get() != NULL");
  PBlendMapPigmentBody *Body = ReplacePigmentBody<PBlendMapPigmentBody>(Made.get(), 0x70350000);
  Body->Pattern().SetPattern(PPigmentPattern::ptAverage);
  PAutoPointer<PPigmentMap> Map(CreatedOptical<PPigmentMap>(0x70090000));
  RVL_PARSER_CHECK(Map.get() != nullptr, "PigmentMap.get() != NULL");
  const std::pair<const PPigment *, double> Parts[] = {{&A, 1.0 - W}, {&B, W}};
  for (const auto &Part : Parts) {
    PAutoPointer<PPigment> Copy(Part.first->Clone());
    Map->AddPigment(Copy.get());
    PPigment *Added = Copy.release();
    Map->SetPosition(static_cast<float>(Part.second), Added);
  }
  Map->Sort();
  Body->SetPigmentMap(Map.get());
  Map.release();
  return Made.release();
}

// The renderer keeps a checker's, hexagon's or brick's colours or pigments as a map: the first at
// 0, the second at 1, a hexagon's third at 2. A pattern read in place of theirs blends the first
// two (no pattern reaches beyond 1). The map of Body's list goes to Map; a pigment it lacks is the
// default one, as the renderer fills it in where the list was read.
void ListColourMap(const PColorListPigmentBody &Body, PAutoPointer<PColorMap> &Map) {
  PAutoPointer<PColorMap> Made(CreatedOptical<PColorMap>(0x70030000));
  RVL_PARSER_CHECK(Made.get() != nullptr, "ColorMap.get() != NULL");
  Made->Entries.Add(PColorMap::PColorMapEntry(0, Body.Color1));
  Made->Entries.Add(PColorMap::PColorMapEntry(1, Body.Color2));
  Map = Made;
}

void ListPigmentMap(const PPigmentListPigmentBody &Body, const PPigment &Default,
                    PAutoPointer<PPigmentMap> &Map) {
  PAutoPointer<PPigmentMap> Made(CreatedOptical<PPigmentMap>(0x70090000));
  RVL_PARSER_CHECK(Made.get() != nullptr, "PigmentMap.get() != NULL");
  for (int i = 0; i < 2; ++i) {
    PAutoPointer<PPigment> Item;
    if (i < Body.PigmentCount()) {
      PAutoPointer<PPigment> Copy(Body.Pigment(i)->Clone());
      Item = Copy;
    } else {
      PAutoPointer<PPigment> Copy(Default.Clone());
      Item = Copy;
    }
    PPigment *Added = Item.release();
    Made->AddPigment(Added);
    Made->SetPosition(static_cast<float>(i), Added);
  }
  Map = Made;
}

// The colour T of the way from A to B on the line through them.
PColor ColourPart(const PColor &A, const PColor &B, double T) {
  PColor Result(0.0f);
  for (int i = 0; i < 5; ++i)
    Result.SetComponent(i,
                        static_cast<float>(A.Component(i) + (B.Component(i) - A.Component(i)) * T));
  return Result;
}

// The renderer looks a value up in a colour map in the order the script wrote it: the first
// entry at or beyond the value and the entry before it, or the last entry for a value at or
// beyond the last entry's position. The entry pair chosen for Thousandths, in that order.
std::pair<std::size_t, std::size_t>
EntriesAround(const std::vector<PColorMap::PColorMapEntry> &Entries, double Thousandths) {
  if (Thousandths >= Entries.back().Thousandths())
    return {Entries.size() - 1, Entries.size() - 1};
  std::size_t Next = 0;
  std::size_t Before = 0;
  while (Thousandths > Entries[Next].Thousandths())
    Before = Next++;
  return {Before, Next};
}

// The colour the pair gives at Thousandths, on the line through the pair's two entries.
PColor ColourBetween(const std::vector<PColorMap::PColorMapEntry> &Entries,
                     std::pair<std::size_t, std::size_t> Pair, double Thousandths) {
  const PColorMap::PColorMapEntry &A = Entries[Pair.first];
  const PColorMap::PColorMapEntry &B = Entries[Pair.second];
  if (Pair.first == Pair.second)
    return B.Color;
  return ColourPart(A.Color, B.Color,
                    (Thousandths - A.Thousandths()) / (B.Thousandths() - A.Thousandths()));
}

// A colour map's entries as the script wrote them, positions beyond 0 and 1 included.
using PWrittenColours = std::vector<std::pair<double, PColor>>;

// A map reaching beyond 0 or 1 fitted into the range (ParserOpticals::FittedEntries), with the
// colour the renderer gives at each entry. False, Written unchanged, for a map within the range
// or written out of order.
bool FitWrittenColours(PWrittenColours &Written) {
  std::vector<double> Positions;
  for (const auto &Entry : Written)
    Positions.push_back(Entry.first);
  const std::vector<ParserOpticals::PFittedEntry> Fitted =
      ParserOpticals::FittedEntries(Positions, false);
  if (Fitted.empty())
    return false;
  PWrittenColours Colours;
  for (const auto &Entry : Fitted)
    Colours.emplace_back(Entry.Position,
                         ColourPart(Written[Entry.From].second, Written[Entry.To].second, Entry.T));
  Written = std::move(Colours);
  return true;
}

bool SameColour(const PColor &A, const PColor &B) {
  for (int i = 0; i < 5; ++i)
    if (A.Component(i) != B.Component(i))
      return false;
  return true;
}

// Sorts the map's entries. The kernel keeps a map's entries in ascending order, so entries the
// script wrote out of order (woods.inc has such a map) are replaced first by the ascending map
// that gives every value the colour the script's order gives it: at each position the colour
// reached from below and, where it differs, the colour that leaves it upwards. A map that
// ascends keeps its entries.
void PutColourMapInOrder(PColorMap &Map) {
  std::vector<PColorMap::PColorMapEntry> Written;
  for (int i = 0; i < Map.Entries.Count(); ++i)
    Written.push_back(Map.Entries.Entry(i));
  const bool Ascending =
      std::is_sorted(Written.begin(), Written.end(),
                     [](const PColorMap::PColorMapEntry &A, const PColorMap::PColorMapEntry &B) {
                       return A.Thousandths() < B.Thousandths();
                     });
  if (!Ascending) {
    std::vector<int> Positions;
    for (const PColorMap::PColorMapEntry &Entry : Written)
      Positions.push_back(Entry.Thousandths());
    std::sort(Positions.begin(), Positions.end());
    Positions.erase(std::unique(Positions.begin(), Positions.end()), Positions.end());
    while (Map.Entries.Count() > 0)
      Map.Entries.Remove(Map.Entries.Count() - 1);
    for (std::size_t k = 0; k < Positions.size(); ++k) {
      const double At = Positions[k];
      const double Below = k == 0 ? At - 0.5 : (Positions[k - 1] + At) / 2;
      const double Above = k + 1 == Positions.size() ? At + 0.5 : (At + Positions[k + 1]) / 2;
      // No pattern value lies below 0 or above 1: there the colour at the position itself counts.
      const PColor Exact = ColourBetween(Written, EntriesAround(Written, At), At);
      const PColor FromBelow =
          At == 0 ? Exact : ColourBetween(Written, EntriesAround(Written, Below), At);
      const PColor Upwards =
          At == 1000 ? Exact : ColourBetween(Written, EntriesAround(Written, Above), At);
      const float Position = static_cast<float>(At / 1000);
      Map.Entries.Add(PColorMap::PColorMapEntry(Position, FromBelow));
      if (!SameColour(FromBelow, Upwards))
        Map.Entries.Add(PColorMap::PColorMapEntry(Position, Upwards));
    }
  }
  Map.Entries.Sort();
}

} // namespace

PPigment *PPovParser::ParsePigment(bool newItem, bool patternForm, const PPigment *start) {
  return ReadPigment(newItem, patternForm, start, nullptr);
}

PPigment *PPovParser::ParsePigmentFrom(PPigment *start) {
  return ReadPigment(true, false, nullptr, start);
}

PPigment *PPovParser::ReadPigment(bool newItem, bool patternForm, const PPigment *start,
                                  PPigment *own) {
  PAutoPointer<PPigment> Own(own);
  // Nested pigments and maps count as nested statements.
  PStatementNesting Nesting(*this);
  const char *Keyword = patternForm ? "pigment_pattern" : "pigment";
  ExpectToken(patternForm ? tkPigmentPattern : tkPigment);
  ExpectOpeningBrace(Keyword);
  bool UV = false;
  GetToken();
  while (FTokenizer.FToken == tkUvMapping) {
    UV = true;
    GetToken();
  }
  PAutoPointer<PPigment> Pigment;
  if (FTokenizer.FToken == tkPigmentId) {
    PPigment *Declared = DeclaredTarget<PPigment, tkPigmentId>(LastParsedSymbolData());
    GetToken();
    if (FTokenizer.FToken == tkRightCurly) {
      const bool NeedsUV = UV && Declared->UVMapping() == nullptr;
      if (!newItem && !NeedsUV)
        return Declared;
      PAutoPointer<PPigment> Copy(Declared->Clone());
      if (NeedsUV)
        AttachUVMapping(Copy.get());
      return Copy.release();
    }
    UngetToken();
    PAutoPointer<PPigment> Copy(Declared->Clone());
    Pigment = Copy;
  } else {
    UngetToken();
    RVL_PARSER_CHECK(DefaultPigment != nullptr, "DefaultPigment != NULL");
    RVL_PARSER_CHECK(DefaultPigment->PigmentBody() != nullptr,
                     "DefaultPigment->PigmentBody() != NULL");
    const PPigment *From = Own.get() != nullptr ? Own.get()
                           : start != nullptr   ? start
                                                : DefaultPigment;
    RVL_PARSER_CHECK(From->PigmentBody() != nullptr, "Start->PigmentBody() != NULL");
    if (Own.get() != nullptr) {
      Pigment = Own;
    } else {
      PAutoPointer<PPigment> Copy(From->Clone());
      Pigment = Copy;
    }
  }
  RVL_PARSER_CHECK(Pigment.get() != nullptr, "Pigment.get() != NULL");
  if (UV)
    AttachUVMapping(Pigment.get());
  ParsePigmentBody(Pigment.get());
  ExpectClosingBrace(Keyword);
  return Pigment.release();
}

PPigment *PPovParser::ParseUnbracedPigment() {
  PStatementNesting Nesting(*this);
  bool UV = false;
  GetToken();
  while (FTokenizer.FToken == tkUvMapping) {
    UV = true;
    GetToken();
  }
  PAutoPointer<PPigment> Pigment;
  if (FTokenizer.FToken == tkPigmentId) {
    PAutoPointer<PPigment> Copy(
        DeclaredTarget<PPigment, tkPigmentId>(LastParsedSymbolData())->Clone());
    Pigment = Copy;
  } else {
    UngetToken();
    RVL_PARSER_CHECK(DefaultPigment != nullptr, "DefaultPigment != NULL");
    PAutoPointer<PPigment> Copy(DefaultPigment->Clone());
    Pigment = Copy;
  }
  RVL_PARSER_CHECK(Pigment.get() != nullptr, "Pigment.get() != NULL");
  if (UV)
    AttachUVMapping(Pigment.get());
  ParsePigmentBody(Pigment.get());
  return Pigment.release();
}

PPigment *PPovParser::ParsePigmentBody(PPigment *Pigment) {
  RVL_PARSER_CHECK(Pigment != nullptr, "Pigment!= NULL");
  RVL_PARSER_CHECK(Pigment->PigmentBody() != nullptr, "Pigment->PigmentBody() != NULL");
  GetToken();
  const int Token = FTokenizer.FToken;
  if (Token >= tkAlpha && Token <= tkTransmit) {
    UngetToken();
    ParseSolidColorPigmentHead(Pigment);
  } else if (Token == tkColorMap || Token == tkPigmentMap ||
             (IsPatternToken() && Token != tkFacets && Token != tkFunction)) {
    UngetToken();
    ParseBlendMapPigmentHead(Pigment);
  } else if (Token == tkFunction) {
    RaiseError(TokenDisplayName(Token) + " pattern is not currently supported by Tavrel3D");
  } else if (Token == tkFacets) {
    UngetToken();
    RaiseError(TokenDisplayName(Token) + " pattern cannot be used with pigments");
  } else if (Token == tkObject) {
    RaiseError("object pattern is not currently supported by Tavrel3D");
  } else if (IsBrickCheckerHexagonToken()) {
    const int Kind = Token == tkBrick ? 0 : Token == tkChecker ? 1 : 2;
    GetToken();
    const bool Pigments = FTokenizer.FToken == tkPigment;
    UngetToken();
    if (Pigments)
      ParsePigmentListPigmentHead(Pigment, Kind);
    else
      ParseColorListPigmentHead(Pigment, Kind);
  } else if (Token == tkImageMap) {
    UngetToken();
    ParseImageMapPigmentHead(Pigment);
  } else {
    UngetToken();
    Pigment->Interface().InvokeParserOnPigmentBody(*this);
  }
  return Pigment;
}

PPigmentBody *PPovParser::ParseSolidColorPigmentHead(PPigment *Pigment) {
  PSolidColorPigmentBody *Body = ReplacePigmentBody<PSolidColorPigmentBody>(Pigment, 0x70130000);
  ToColour(Body->Color, ParseColour());
  ParseSolidColorPigmentBody(Pigment, Body);
  return Body;
}

PPigmentBody *PPovParser::ParseColorListPigmentHead(PPigment *Pigment, int kind) {
  RVL_PARSER_CHECK(kind >= 0 && kind <= 2, "false");
  PColorListPigmentBody *Body = ReplacePigmentBody<PColorListPigmentBody>(Pigment, 0x70370000);
  const int Maximum = kind == 2 ? 3 : 2;
  Body->SetPatternType(static_cast<PColorListPigmentBody::Pattern_Type>(kind));
  PColor *Colours[] = {&Body->Color1, &Body->Color2, &Body->Color3};
  // The keyword starts afresh from the renderer's own colours for the pattern (grey mortar and
  // brownish red bricks; blue and green squares; blue, green and red hexagons), whatever the
  // pigment held before; the colours given replace them in order.
  static const float Defaults[3][3][3] = {{{0.5f, 0.5f, 0.5f}, {0.6f, 0.15f, 0.15f}, {0, 0, 1}},
                                          {{0, 0, 1}, {0, 1, 0}, {0, 0, 1}},
                                          {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}}};
  for (int i = 0; i < Maximum; ++i)
    *Colours[i] = PColor(Defaults[kind][i][0], Defaults[kind][i][1], Defaults[kind][i][2], 0, 0);
  for (int Count = 0; Count < Maximum && NextTokenIsColourKeyword(); ++Count) {
    ToColour(*Colours[Count], ParseColour());
    ParseOptionalComma();
  }
  ParseColorListPigmentBody(Pigment, Body);
  return Body;
}

PPigmentBody *PPovParser::ParsePigmentListPigmentHead(PPigment *Pigment, int kind) {
  RVL_PARSER_CHECK(kind >= 0 && kind <= 2, "false");
  PPigmentListPigmentBody *Body = ReplacePigmentBody<PPigmentListPigmentBody>(Pigment, 0x70380000);
  const int Maximum = kind == 2 ? 3 : 2;
  Body->SetPatternType(static_cast<PPigmentListPigmentBody::Pattern_Type>(kind));
  GetToken();
  if (FTokenizer.FToken == tkPigment)
    while (Body->PigmentCount() > 0) {
      PPigment *Last = Body->Pigment(Body->PigmentCount() - 1);
      Body->RemovePigment(Last);
      delete Last;
    }
  for (int Count = 0; FTokenizer.FToken == tkPigment && Count < Maximum; ++Count) {
    UngetToken();
    PAutoPointer<PPigment> Item(ParsePigment(true, false));
    Body->AddPigment(Item.release());
    ParseOptionalComma();
    GetToken();
  }
  UngetToken();
  // The renderer gives a list of too few pigments the default pigment in force where it reads
  // the list; written out under a later #default, the list would take that one's.
  RVL_PARSER_CHECK(DefaultPigment != nullptr, "DefaultPigment != NULL");
  while (Body->PigmentCount() > 0 && Body->PigmentCount() < Maximum)
    Body->AddPigment(DefaultPigment->Clone());
  ParsePigmentListPigmentBody(Pigment, Body);
  return Body;
}

PPigmentBody *PPovParser::ParseBlendMapPigmentHead(PPigment *Pigment) {
  const bool Stayed = dynamic_cast<PBlendMapPigmentBody *>(Pigment->PigmentBody()) != nullptr;
  // A pattern keyword read over a list pattern takes over its colours (a map keyword drops them).
  PAutoPointer<PColorMap> ListColours;
  PAutoPointer<PPigmentMap> ListPigments;
  GetToken();
  if (FTokenizer.FToken != tkColorMap && FTokenizer.FToken != tkPigmentMap) {
    if (const auto *Colours = dynamic_cast<PColorListPigmentBody *>(Pigment->PigmentBody()))
      ListColourMap(*Colours, ListColours);
    else if (const auto *Pigments = dynamic_cast<PPigmentListPigmentBody *>(Pigment->PigmentBody()))
      ListPigmentMap(*Pigments, *DefaultPigment, ListPigments);
  }
  UngetToken();
  PBlendMapPigmentBody *Body = ReplacePigmentBody<PBlendMapPigmentBody>(Pigment, 0x70350000);
  PPigmentPattern &Pattern = Body->Pattern();
  GetToken();
  if (FTokenizer.FToken == tkColorMap || FTokenizer.FToken == tkPigmentMap) {
    while (FTokenizer.FToken == tkColorMap || FTokenizer.FToken == tkPigmentMap) {
      const bool ColourMap = FTokenizer.FToken == tkColorMap;
      // An inherited average pattern takes no colour map: the kernel would drop it unseen.
      if (ColourMap && Pattern.Pattern() == PPigmentPattern::ptAverage)
        RaiseError("cannot use color_map with this pattern");
      DropMap(Body);
      UngetToken();
      if (ColourMap)
        Body->SetColorMap(ParseColorMap(true));
      else
        Body->SetPigmentMap(ParsePigmentMap(true));
      GetToken();
    }
    UngetToken();
    if (!Stayed)
      Pattern.SetPattern(PPigmentPattern::ptBoxed);
  } else {
    RVL_PARSER_CHECK(IsPigmentPatternToken(), "false && \"not here\"");
    const PPigmentPattern::Pattern_Type Type = PigmentPatternKind();
    // The kernel keeps the old pattern while a colour map is held: the map goes first, so the
    // pattern read is the one the keyword names.
    if (Type == PPigmentPattern::ptAverage && Body->ColorMap() != nullptr)
      DropMap(Body);
    KeepTheTriangleWave(*Body, Stayed && TriangleWaved<PPigmentPattern>(Pattern.Pattern()),
                        TriangleWaved<PPigmentPattern>(Type));
    // An average of colours is no pattern the renderer can make: it asks for a pigment map below.
    if (ListColours.get() != nullptr && Type != PPigmentPattern::ptAverage)
      Body->SetColorMap(ListColours.release());
    else if (ListPigments.get() != nullptr)
      Body->SetPigmentMap(ListPigments.release());
    Pattern.SetPattern(Type);
    if (FTokenizer.FToken != tkPigmentPattern) {
      UngetToken();
      ParsePattern(&Pattern, ToPigmentPatternType(Pattern.Pattern()));
    } else {
      UngetToken();
      Pattern.SetPattern(PPigmentPattern::ptPigmentPattern);
      Body->SetPigment(ParsePatternPigment());
    }
  }
  ParseBlendMapPigmentBody(Pigment, Body);
  if (Pattern.Pattern() == PPigmentPattern::ptAverage && Body->PigmentMap() == nullptr)
    RaiseError("average must have a pigment_map");
  return Body;
}

int PPovParser::ParseBitmapTypeKeyword() {
  GetToken();
  switch (FTokenizer.FToken) {
  case tkGif:
    return 0;
  case tkTga:
    return 1;
  case tkIff:
    return 2;
  case tkPpm:
    return 3;
  case tkPgm:
    return 4;
  case tkPng:
    return 5;
  case tkJpeg:
    return 6;
  case tkTiff:
    return 7;
  case tkSys:
    return SystemBitmapType;
  default:
    if (!IsLaterImageTypeWord())
      UngetToken();
    return SystemBitmapType;
  }
}

bool PPovParser::IsLaterImageTypeWord() const {
  if (FTokenizer.FToken != tkIdentifier)
    return false;
  const std::string Word = FTokenizer.FText;
  return Word == "bmp" || Word == "exr" || Word == "hdr";
}

PPigmentBody *PPovParser::ParseImageMapPigmentHead(PPigment *Pigment) {
  RVL_PARSER_CHECK(Pigment != nullptr, "Pigment != NULL");
  PImageMapPigmentBody *Body = ReplacePigmentBody<PImageMapPigmentBody>(Pigment, 0x70490000);
  ExpectToken(tkImageMap);
  ExpectOpeningBrace("image_map");
  using Bitmap = PImageMapPigmentBody::Bitmap_Type;
  const int Type = ParseBitmapTypeKeyword();
  // The kernel takes the file's type from the name's extension; where that names none (a name
  // without one, which the renderer completes with the type's), the type the script names.
  Body->SetImageFileName(ParseImageFileName());
  if (Type != SystemBitmapType && Body->BitmapType() == PImageMapPigmentBody::btSys)
    Body->SetBitmapType(static_cast<Bitmap>(Type));
  // filter and transmit: "all" and an amount, or a palette index and its amount.
  auto ReadAmounts = [this](PImageMapPigmentBody::PIndexList &List, bool &All,
                            const std::function<void(float)> &SetAmount,
                            const std::function<float()> &Amount) {
    GetToken();
    if (FTokenizer.FToken == tkAll) {
      All = true;
      SetAmount(static_cast<float>(ParseExpression(true, true).ToFloat()));
      for (int i = 0; i < List.Count(); ++i)
        List.SetEntry(List.GetEntryFromPosition(i).Index(), Amount());
      return;
    }
    UngetToken();
    const int Index = ParseExpression(true, true).ToInt();
    ParseOptionalComma();
    List.SetEntry(Index, static_cast<float>(ParseExpression(true, true).ToFloat()));
  };
  for (;;) {
    GetToken();
    const int Token = FTokenizer.FToken;
    if (Token == tkInterpolate) {
      const int Kind = ParseExpression(true, true).ToInt();
      if (Kind != 0 && Kind != 2 && Kind != 4)
        RaiseError("invalid interpolate type");
      Body->SetInterpolateType(static_cast<PImageMapPigmentBody::Interpolate_Type>(Kind / 2));
    } else if (Token == tkMapType) {
      const int Kind = ParseExpression(true, true).ToInt();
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
      Body->SetMapType(static_cast<PImageMapPigmentBody::Map_Type>(Stored));
    } else if (Token == tkOnce) {
      Body->SetOnce(true);
    } else if (Token == tkFilter) {
      bool All = Body->FilterAll();
      ReadAmounts(
          Body->FilterIndexList, All, [Body](float A) { Body->SetFilterAmount(A); },
          [Body] { return Body->FilterAmount(); });
      Body->SetFilterAll(All);
    } else if (Token == tkTransmit) {
      bool All = Body->TransmitAll();
      ReadAmounts(
          Body->TransmitIndexList, All, [Body](float A) { Body->SetTransmitAmount(A); },
          [Body] { return Body->TransmitAmount(); });
      Body->SetTransmitAll(All);
    } else {
      UngetToken();
      break;
    }
  }
  ExpectClosingBrace("image_map");
  ParseImageMapPigmentBody(Pigment, Body);
  return Body;
}

POpticalAttribute *PPovParser::ParseImageMapPigmentBody(PPigment *Pigment,
                                                        PImageMapPigmentBody *PigmentBody) {
  RVL_PARSER_CHECK(Pigment != nullptr, "Pigment != NULL");
  RVL_PARSER_CHECK(PigmentBody != nullptr, "PigmentBody != NULL");
  RVL_PARSER_CHECK(Pigment->PigmentBody() == PigmentBody, "Pigment->PigmentBody() == PigmentBody");
  for (;;) {
    ParsePigmentModifiers(Pigment);
    GetToken();
    if (IsWaveModifierToken()) {
      UngetToken();
      PigmentBody->SetWaveModifier(ParseWaveModifier(PigmentBody->WaveModifier()));
      continue;
    }
    UngetToken();
    return Pigment;
  }
}

POpticalAttribute *PPovParser::ParseSolidColorPigmentBody(PPigment *Pigment,
                                                          PSolidColorPigmentBody *PigmentBody) {
  RVL_PARSER_CHECK(Pigment != nullptr, "Pigment != NULL");
  RVL_PARSER_CHECK(PigmentBody != nullptr, "PigmentBody != NULL");
  RVL_PARSER_CHECK(Pigment->PigmentBody() == PigmentBody, "Pigment->PigmentBody() == PigmentBody");
  for (;;) {
    ParsePigmentModifiers(Pigment);
    GetToken();
    if (IsWaveModifierToken()) {
      UngetToken();
      PigmentBody->SetWaveModifier(ParseWaveModifier(PigmentBody->WaveModifier()));
      continue;
    }
    UngetToken();
    return Pigment;
  }
}

namespace {

// brick_size and mortar of a colour or pigment list.
template <class Body> bool ParseBrickItem(PPovParser &P, Body *PigmentBody) {
  const int Token = P.FTokenizer.FToken;
  if (Token != tkBrickSize && Token != tkMortar)
    return false;
  const bool Brick = PigmentBody->PatternType() == Body::ptBrick;
  if (Token == tkBrickSize) {
    if (!Brick)
      P.RaiseError("brick _size can only be used with brick");
    Vector3D Size(0, 0, 0);
    P.ToVector3D(Size, P.ParseExpression(true, true));
    PigmentBody->SetBrickSizeX(static_cast<float>(Size[0]));
    PigmentBody->SetBrickSizeY(static_cast<float>(Size[1]));
    PigmentBody->SetBrickSizeZ(static_cast<float>(Size[2]));
  } else {
    if (!Brick)
      P.RaiseError("mortar can only be used with brick");
    PigmentBody->SetMortar(static_cast<float>(P.ParseExpression(true, true).ToFloat()));
  }
  return true;
}

// The items of a colour-list or pigment-list body: pigment modifiers, its wave modifier and the
// brick sizes, up to the first token that is none of them.
template <class Body>
POpticalAttribute *ParseListPigmentBodyItems(PPovParser &P, PPigment *Pigment, Body *PigmentBody) {
  for (;;) {
    P.ParsePigmentModifiers(Pigment);
    P.GetToken();
    if (P.IsWaveModifierToken()) {
      P.UngetToken();
      PigmentBody->SetWaveModifier(P.ParseWaveModifier(PigmentBody->WaveModifier()));
      continue;
    }
    if (ParseBrickItem(P, PigmentBody))
      continue;
    P.UngetToken();
    return Pigment;
  }
}

} // namespace

POpticalAttribute *PPovParser::ParseColorListPigmentBody(PPigment *Pigment,
                                                         PColorListPigmentBody *PigmentBody) {
  RVL_PARSER_CHECK(Pigment != nullptr, "Pigment != NULL");
  RVL_PARSER_CHECK(PigmentBody != nullptr, "PigmentBody != NULL");
  RVL_PARSER_CHECK(Pigment->PigmentBody() == PigmentBody, "Pigment->PigmentBody() == PigmentBody");
  return ParseListPigmentBodyItems(*this, Pigment, PigmentBody);
}

POpticalAttribute *PPovParser::ParsePigmentListPigmentBody(PPigment *Pigment,
                                                           PPigmentListPigmentBody *PigmentBody) {
  RVL_PARSER_CHECK(Pigment != nullptr, "Pigment != NULL");
  RVL_PARSER_CHECK(PigmentBody != nullptr, "PigmentBody != NULL");
  RVL_PARSER_CHECK(Pigment->PigmentBody() == PigmentBody, "Pigment->PigmentBody() == PigmentBody");
  return ParseListPigmentBodyItems(*this, Pigment, PigmentBody);
}

POpticalAttribute *PPovParser::ParseBlendMapPigmentBody(PPigment *Pigment,
                                                        PBlendMapPigmentBody *PigmentBody) {
  RVL_PARSER_CHECK(Pigment != nullptr, "Pigment != NULL");
  RVL_PARSER_CHECK(PigmentBody != nullptr, "PigmentBody != NULL");
  RVL_PARSER_CHECK(Pigment->PigmentBody() == PigmentBody, "Pigment->PigmentBody() == PigmentBody");
  PPigmentPattern &Pattern = PigmentBody->Pattern();
  for (;;) {
    ParsePigmentModifiers(Pigment);
    GetToken();
    if (IsWaveModifierToken()) {
      UngetToken();
      StartFromTheTriangleWave(*PigmentBody, TriangleWaved<PPigmentPattern>(Pattern.Pattern()));
      PigmentBody->SetWaveModifier(ParseWaveModifier(PigmentBody->WaveModifier()));
    } else if (IsPatternSpecificToken()) {
      // A pigment_pattern has no parameters of its own to set.
      if (Pattern.Pattern() == PPigmentPattern::ptPigmentPattern)
        RaiseError(std::string("keyword '") + FTokenizer.FText +
                   "' cannot be used with this pattern");
      UngetToken();
      ParsePatternSpecificKeywords(&Pattern, ToPigmentPatternType(Pattern.Pattern()));
    } else if (FTokenizer.FToken == tkColorMap) {
      if (Pattern.Pattern() == PPigmentPattern::ptAverage)
        RaiseError("cannot use color_map with this pattern");
      DropMap(PigmentBody);
      UngetToken();
      PigmentBody->SetColorMap(ParseColorMap(true));
    } else if (FTokenizer.FToken == tkPigmentMap) {
      DropMap(PigmentBody);
      UngetToken();
      FAverageMapWeights = Pattern.Pattern() == PPigmentPattern::ptAverage;
      PigmentBody->SetPigmentMap(ParsePigmentMap(true));
    } else {
      UngetToken();
      return Pigment;
    }
  }
}

bool PPovParser::ParsePigmentModifiers(PPigment *Pigment) {
  RVL_PARSER_CHECK(Pigment != nullptr, "Pigment != NULL");
  bool Read = false;
  for (;; Read = true) {
    if (ParseCommonPatternModifier(Pigment))
      continue;
    GetToken();
    if (FTokenizer.FToken == tkQuickColor) {
      UngetToken();
      Pigment->SetQuickColor(ParseQuickColor(Pigment->QuickColor()));
    } else {
      UngetToken();
      return Read;
    }
  }
}

// ---- Colour maps and pigment maps

PColorMap *PPovParser::ParseColorMap(bool newItem) {
  PStatementNesting Nesting(*this);
  ExpectToken(tkColorMap);
  ExpectOpeningBrace("color_map");
  GetToken();
  if (FTokenizer.FToken == tkColorMapId) {
    PColorMap *Declared = DeclaredTarget<PColorMap, tkColorMapId>(LastParsedSymbolData());
    GetToken();
    if (FTokenizer.FToken != tkRightCurly)
      RaiseNoClosingBrace("color_map");
    return newItem ? Declared->Clone() : Declared;
  }
  UngetToken();
  PAutoPointer<PColorMap> Map(CreatedOptical<PColorMap>(0x70030000));
  RVL_PARSER_CHECK(Map.get() != nullptr, "ColorMap.get() != NULL");
  auto Position = [this] { return static_cast<float>(ParseExpression(true, true).ToFloat()); };
  bool Warned = false;
  PWrittenColours Written;
  for (;;) {
    GetToken();
    if (FTokenizer.FToken == tkRightCurly)
      break;
    if (FTokenizer.FToken != tkLeftSquare)
      RaiseNoClosingBrace("color_map");
    PColorMap::PColorMapEntry Entry;
    const float First = Position();
    Entry.SetPosition(First);
    ParseOptionalComma();
    GetToken();
    // A number where the colour should start: the old form with two positions and two colours.
    const bool OldForm = FTokenizer.FToken < 78;
    UngetToken();
    float Second = 0;
    if (OldForm) {
      Second = Position();
      ParseOptionalComma();
    }
    ToColour(Entry.Color, ParseColour());
    Map->Entries.Add(Entry);
    Written.emplace_back(First, Entry.Color);
    if (OldForm) {
      if (!Warned)
        OldSyntaxWarning(pwOldColorMapSyntax);
      Warned = true;
      Entry.SetPosition(Second);
      ParseOptionalComma();
      ToColour(Entry.Color, ParseColour());
      Map->Entries.Add(Entry);
      Written.emplace_back(Second, Entry.Color);
    }
    ExpectToken(tkRightSquare);
  }
  // povray refuses a map without colours, which would leave the pattern nothing to show.
  if (Map->Entries.Count() == 0)
    RaiseError("Must have at least one color in color map");
  if (FitWrittenColours(Written)) {
    while (Map->Entries.Count() > 0)
      Map->Entries.Remove(Map->Entries.Count() - 1);
    for (const auto &Entry : Written)
      Map->Entries.Add(PColorMap::PColorMapEntry(static_cast<float>(Entry.first), Entry.second));
  }
  PutColourMapInOrder(*Map);
  return Map.release();
}

PPigmentMap *PPovParser::ParsePigmentMap(bool newItem) {
  PStatementNesting Nesting(*this);
  PAverageWeights Weights(*this);
  ExpectToken(tkPigmentMap);
  ExpectOpeningBrace("pigment_map");
  GetToken();
  if (FTokenizer.FToken == tkPigmentMapId) {
    PPigmentMap *Declared = DeclaredTarget<PPigmentMap, tkPigmentMapId>(LastParsedSymbolData());
    GetToken();
    if (FTokenizer.FToken != tkRightCurly)
      RaiseNoClosingBrace("pigment_map");
    PPigmentMap *Named = Weights.Named(Declared, newItem);
    if (newItem && Weights.LooksUp())
      ParserOpticals::FitNamedMap(FMapValues, *Named, &PPigmentMap::RemovePigment,
                                  &PPigmentMap::AddPigment, AveragedPigment);
    return Named;
  }
  UngetToken();
  PAutoPointer<PPigmentMap> PigmentMap(CreatedOptical<PPigmentMap>(0x70090000));
  RVL_PARSER_CHECK(PigmentMap.get() != nullptr, "PigmentMap.get() != NULL");
  for (;;) {
    GetToken();
    if (FTokenizer.FToken == tkRightCurly)
      break;
    if (FTokenizer.FToken != tkLeftSquare)
      RaiseNoClosingBrace("pigment_map");
    // The kernel's maps hold no more; a longer map is the script's fault, not a broken check.
    if (PigmentMap->PigmentCount() >= MaxPigmentMapEntries)
      RaiseError("too many entries in pigment_map (maximum is 256)");
    const float Value = Weights.AreWeights() && !NextTokenStartsExpression()
                            ? 1.0f
                            : static_cast<float>(ParseExpression(true, true).ToFloat());
    ParseOptionalComma();
    PAutoPointer<PPigment> Item(ParseUnbracedPigment());
    PPigment *Added = Item.release();
    PigmentMap->AddPigment(Added);
    PigmentMap->SetPosition(std::clamp(Value, 0.0f, 1.0f), Added);
    Weights.Add(Added, Value);
    ExpectToken(tkRightSquare);
  }
  if (Weights.LooksUp())
    ParserOpticals::FitWrittenPositions(*PigmentMap, Weights.Written(), &PPigmentMap::RemovePigment,
                                        &PPigmentMap::AddPigment, AveragedPigment);
  Weights.Finish(*PigmentMap);
  return PigmentMap.release();
}

} // namespace RVL
