/*
 * Reads the settings blocks of a script into kernel property objects: global settings, the photon
 * map, radiosity and the photons of a single shape. The block readers share one scheme: take the
 * object handed in or make a new one, expect their own keyword and an opening brace, then handle
 * keywords until the closing brace returns the object. Photon map and radiosity blocks are written
 * inside the global settings but are stored on the scene, so they need one. SettleVersionSettings
 * must come after the scene's settings are read, because it fills in what they left unnamed.
 */
#include "Tavrel_Parser/RVLParser.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Parser/RVLParserCheck.h"

namespace RVL {

namespace {

// The property passed in, edited in place, or a new one that the holder owns until it is
// returned.
template <class T> T *SettingsPropertyFor(PAutoPointer<T> &Holder, T *Present, std::uint32_t Id) {
  // The second argument of Reset says whether the holder owns the object. A property passed in
  // stays its caller's, so an error halfway through a block does not delete it, though values read
  // before the error remain set.
  if (Present != nullptr) {
    Holder.Reset(Present, false);
  } else {
    // The cast gives null when the factory's product is not a T. That is not reported here, so
    // each caller checks the holder before using it.
    Holder.Reset(dynamic_cast<T *>(PFactories::Factories().ObjectPropertyFactories().Create(Id)),
                 true);
  }
  return Holder.get();
}

// Global settings as the renderer starts them: its own noise generator and irid wavelengths,
// which the kernel's defaults differ from, and no gamma named, which leaves the gamma to the
// version.
PGlobalSettings *NewGlobalSettings() {
  PAutoPointer<PGlobalSettings> Made;
  // The cast of nullptr is needed: a bare nullptr has no pointer type from which T could be
  // deduced.
  SettingsPropertyFor(Made, static_cast<PGlobalSettings *>(nullptr), idGlobalSettings);
  RVL_PARSER_CHECK(Made.get() != nullptr, "GlobalSettings.get() != NULL");
  Made->SetNoiseGenerator(PGlobalSettings::ngRangeCorrected);
  // Zero is the mark for "not named": SettleVersionSettings compares with exactly this value to
  // decide whether to put in a gamma of 1.
  Made->SetAssumedGamma(0.0f);
  Made->IridWavelength = PColor(0.70f, 0.52f, 0.48f, 0.0f, 0.0f);
  return Made.release();
}

} // namespace

// Reads a switch whose value may be left out. The keyword alone means true, so "collect" straight
// before the closing brace turns collecting on, while "collect 0" reads the 0 and turns it off.
bool PPovParser::ParseSettingsOptionalBool() {
  return NextTokenStartsExpression() ? ParseExpression(true, true).ToBool() : true;
}

// Settings passed in are changed keyword by keyword, so a second global_settings block adds to the
// first and resets nothing it does not name. Without any, the block starts from NewGlobalSettings.
PGlobalSettings *PPovParser::ParseGlobalSettings(PGlobalSettings *settings) {
  PAutoPointer<PGlobalSettings> GlobalSettings;
  if (settings != nullptr)
    GlobalSettings.Reset(settings, false);
  else
    GlobalSettings.Reset(NewGlobalSettings(), true);
  ExpectToken(tkGlobalSettings);
  ExpectOpeningBrace("global_settings");
  // The loop is left only by the closing brace or by an error. The end of the file matches no case
  // and so ends in the default branch as a missing brace.
  for (;;) {
    GetToken();
    switch (FTokenizer.FToken) {
    case tkRightCurly:
      return GlobalSettings.release();
    case tkAdcBailout:
      GlobalSettings->SetAdcBailout(static_cast<float>(ParseExpression(true, true).ToFloat()));
      continue;
    case tkAmbientLight:
      ToColour(GlobalSettings->AmbientLight, ParseColour());
      continue;
    case tkAssumedGamma:
      GlobalSettings->SetAssumedGamma(static_cast<float>(ParseExpression(true, true).ToFloat()));
      continue;
    case tkCharset:
      // ParseCharset returns 0, 1 or 2 for ascii, utf8 and sys, and the number is cast straight to
      // the enumeration, so the two must keep the same order.
      GlobalSettings->SetCharset(PGlobalSettings::Global_Charset(ParseCharset()));
      continue;
    case tkHfGray16:
      // Without a value povray turns it on.
      GlobalSettings->SetHfGray16(!NextTokenStartsExpression() ||
                                  ParseExpression(true, true).ToBool());
      continue;
    case tkIridWavelength:
      ToColour(GlobalSettings->IridWavelength, ParseColour());
      continue;
    case tkMaxIntersections:
      GlobalSettings->SetMaxIntersections(ParseExpression(true, true).ToInt());
      continue;
    case tkMaxTraceLevel:
      GlobalSettings->SetMaxTraceLevel(ParseExpression(true, true).ToInt());
      continue;
    case tkNumberOfWaves:
      GlobalSettings->SetNumberOfWaves(ParseExpression(true, true).ToInt());
      continue;
    case tkNoiseGenerator: {
      // The range is checked before the cast, so that 0 or 4 raises an error and never becomes an
      // enumeration value; the generator set before is then left as it was.
      const int Generator = ParseExpression(true, true).ToInt();
      if (Generator < 1 || Generator > 3)
        RaiseError("noise_generator choices are 1, 2 and 3");
      GlobalSettings->SetNoiseGenerator(PGlobalSettings::Noise_Generator(Generator));
      continue;
    }
    case tkPhotons:
      // The keyword is put back because ParsePhotonMap expects it itself. The scene check has to
      // come before the next line, which reads the scene's present map in order to edit it.
      UngetToken();
      RaiseUnlessSceneForDeclaration();
      Scene->SetPhotonMap(ParsePhotonMap(Scene->PhotonMap()));
      continue;
    case tkRadiosity:
      // Handled like photons: ParseRadiosity wants its keyword back, and the result belongs to the
      // scene.
      UngetToken();
      RaiseUnlessSceneForDeclaration();
      Scene->SetRadiosity(ParseRadiosity(Scene->Radiosity()));
      continue;
    default:
      RaiseNoClosingBrace("global_settings");
    }
  }
}

void PPovParser::SettleVersionSettings() {
  // Povray decides these by the version in force at the script's end. Before povray 3.7, and
  // without any #version, a script that names no assumed_gamma renders without gamma
  // correction, which the export keeps by naming none; from 3.7 on the renderer assumes 1. An
  // include file that restores the version it found sets povray's own 3.7.
  if (Scene == nullptr || !UnderLaterVersion())
    return;
  // Povray 3.7 also reads colours with filter and image files without gamma differently from
  // 3.7 on: the export names the version, so that the renderer keeps the script's rules.
  Scene->SetLanguageVersion(FVersion);
  // A script without a global_settings block still needs somewhere to keep its gamma, so the
  // settings are made here, before they are fetched below.
  if (Scene->GlobalSettings() == nullptr)
    Scene->SetGlobalSettings(NewGlobalSettings());
  PGlobalSettings *Settings = Scene->GlobalSettings();
  // A gamma the script named, such as 2.2, is kept; only the zero of NewGlobalSettings becomes 1.
  if (Settings->AssumedGamma() == 0.0f)
    Settings->SetAssumedGamma(1.0f);
  // With radiosity povray 3.7 ignores every ambient, which the export's older version adds
  // scaled by the ambient light.
  if (Scene->Radiosity() != nullptr && Scene->GlobalSettings() != nullptr) {
    // The reference edits the scene's settings in place. Red, green and blue go to zero while
    // filter and transmit are carried over.
    PColor &Ambient = Scene->GlobalSettings()->AmbientLight;
    Ambient = PColor(0.0f, 0.0f, 0.0f, Ambient.Filter(), Ambient.Transmit());
  }
}

// Edits the map passed in or makes a new one. Keywords that are absent leave their values alone,
// so a later photons block refines an earlier one.
PPhotonMap *PPovParser::ParsePhotonMap(PPhotonMap *present) {
  PAutoPointer<PPhotonMap> PhotonMap;
  SettingsPropertyFor(PhotonMap, present, idPhotonMap);
  RVL_PARSER_CHECK(PhotonMap.get() != nullptr, "PhotonMap.get() != NULL");
  ExpectToken(tkPhotons);
  ExpectOpeningBrace("photon_map");
  // Every call consumes an expression from the script, so calls must follow the order in which the
  // values are written.
  auto Float = [&] { return static_cast<float>(ParseExpression(true, true).ToFloat()); };
  for (;;) {
    GetToken();
    switch (FTokenizer.FToken) {
    case tkRightCurly:
      return PhotonMap.release();
    case tkSpacing:
      // Spacing and count share one flag that says which of them applies, so the later keyword
      // wins: "spacing 0.01 count 20000" ends with the count in use.
      PhotonMap->SetUseCountFlag(false);
      PhotonMap->SetSpacing(Float());
      continue;
    case tkCount:
      PhotonMap->SetUseCountFlag(true);
      PhotonMap->SetCount(ParseExpression(true, true).ToInt());
      continue;
    case tkJitter:
      PhotonMap->SetJitter(Float());
      continue;
    case tkMaxTraceLevel:
      // The flag marks the map as having its own limit. It is set together with the value, here
      // and for adc_bailout, since the number alone would not show that the script named one.
      PhotonMap->SetUseMaxTraceLevelFlag(true);
      PhotonMap->SetMaxTraceLevel(ParseExpression(true, true).ToInt());
      continue;
    case tkAdcBailout:
      PhotonMap->SetUseADCBailoutFlag(true);
      PhotonMap->SetAdcBailout(Float());
      continue;
    case tkAutostop:
      PhotonMap->SetAutoStop(Float());
      continue;
    case tkGather: {
      // Both numbers are read and compared before either is stored, so "gather 20, 10" raises an
      // error with the old pair intact. Equal numbers pass.
      const int Minimum = ParseExpression(true, true).ToInt();
      ParseOptionalComma();
      const int Maximum = ParseExpression(true, true).ToInt();
      if (Maximum < Minimum)
        RaiseError("min gather value cannot be greater then max gather value");
      PhotonMap->SetMinGather(Minimum);
      PhotonMap->SetMaxGather(Maximum);
      continue;
    }
    case tkMedia:
      // The step count is required, the factor is not. Only a comma announces the factor; any
      // other token is the next keyword or the closing brace and is put back for the loop.
      PhotonMap->SetMaxSteps(ParseExpression(true, true).ToInt());
      GetToken();
      if (FTokenizer.FToken == tkComma)
        PhotonMap->SetFactor(Float());
      else
        UngetToken();
      continue;
    case tkExpandThresholds:
      PhotonMap->SetPercentIncrease(Float());
      GetToken();
      if (FTokenizer.FToken == tkComma)
        PhotonMap->SetExpandMin(Float());
      else
        UngetToken();
      continue;
    case tkRadius: {
      // Up to four values, each of which may be left out.
      float Values[4] = {0, 1, 0, 1};
      // An omitted value keeps its default, but its comma is still consumed so that later values
      // land in their places: "radius 0.1, , 0.5" gives 0.1, 1, 0.5, 1. All four are then stored,
      // so a new radius also replaces values from an earlier one.
      for (int i = 0; i < 4; ++i) {
        if (NextTokenStartsExpression())
          Values[i] = Float();
        ParseOptionalComma();
      }
      PhotonMap->SetRadius(Values[0]);
      PhotonMap->SetRadiusMultiplier(Values[1]);
      PhotonMap->SetMediaRadius(Values[2]);
      PhotonMap->SetMediaRadiusMultiplier(Values[3]);
      continue;
    }
    case tkLoadFile:
      if (PhotonMap->SaveToFileFlag())
        Warning(pwLoadAndSaveFileUseLoad);
      PhotonMap->SetLoadFromFileFlag(true);
      PhotonMap->SetLoadFileName(ParseStringExpression(false));
      continue;
    case tkSaveFile:
      if (PhotonMap->LoadFromFileFlag())
        Warning(pwLoadAndSaveFileUseSave);
      PhotonMap->SetSaveToFileFlag(true);
      PhotonMap->SetSaveFileName(ParseStringExpression(false));
      continue;
    default:
      RaiseNoClosingBrace("photons");
    }
  }
}

PRadiosity *PPovParser::ParseRadiosity(PRadiosity *present) {
  PAutoPointer<PRadiosity> Radiosity;
  SettingsPropertyFor(Radiosity, present, idRadiosity);
  RVL_PARSER_CHECK(Radiosity.get() != nullptr, "Radiosity.get() != NULL");
  // The renderer's own defaults where the kernel's differ.
  if (present == nullptr) {
    // Set only on a new object: on one passed in, these lines would undo what an earlier radiosity
    // block had chosen.
    Radiosity->SetAlwaysSampleFlag(false);
    Radiosity->SetRecursionLimit(2);
  }
  ExpectToken(tkRadiosity);
  ExpectOpeningBrace("radiosity");
  auto Float = [&] { return static_cast<float>(ParseExpression(true, true).ToFloat()); };
  for (;;) {
    GetToken();
    switch (FTokenizer.FToken) {
    case tkRightCurly:
      return Radiosity.release();
    case tkAdcBailout:
      Radiosity->SetAdcBailout(Float());
      continue;
    case tkAlwaysSample:
      // The switches of this block read their value unconditionally, unlike those of
      // ParseShapePhotons, where the bare keyword is enough.
      Radiosity->SetAlwaysSampleFlag(ParseExpression(true, true).ToBool());
      continue;
    case tkBrightness:
      Radiosity->SetBrightness(Float());
      continue;
    case tkCount:
      Radiosity->SetCount(ParseExpression(true, true).ToInt());
      continue;
    case tkErrorBound:
      Radiosity->SetErrorBound(Float());
      continue;
    case tkGrayThreshold:
      Radiosity->SetGrayThreshold(Float());
      continue;
    case tkLowErrorFactor:
      Radiosity->SetLowErrorFactor(Float());
      continue;
    case tkMaxSample:
      Radiosity->SetMaxSample(static_cast<float>(ParseExpression(true, true).ToInt()));
      continue;
    case tkMedia:
      Radiosity->SetMediaFlag(ParseExpression(true, true).ToBool());
      continue;
    case tkMinimumReuse:
      Radiosity->SetMinimumReuse(Float());
      continue;
    case tkNearestCount:
      Radiosity->SetNearestCount(ParseExpression(true, true).ToInt());
      continue;
    case tkNormal:
      Radiosity->SetNormalFlag(ParseExpression(true, true).ToBool());
      continue;
    case tkPretraceStart:
      Radiosity->SetPretraceStart(Float());
      continue;
    case tkPretraceEnd:
      Radiosity->SetPretraceEnd(Float());
      continue;
    case tkRecursionLimit:
      Radiosity->SetRecursionLimit(ParseExpression(true, true).ToInt());
      continue;
    // The two files exclude each other: the later keyword wins, as in the photons block.
    case tkLoadFile:
      // The other flag is tested before it is cleared below, otherwise the warning could not
      // appear. A save_file followed by a load_file warns and ends with loading on and saving off.
      if (Radiosity->SaveToFileFlag())
        Warning(pwLoadAndSaveFileUseLoad);
      Radiosity->SetLoadFromFileFlag(true);
      Radiosity->SetSaveToFileFlag(false);
      Radiosity->SetLoadFileName(ParseStringExpression(false));
      continue;
    case tkSaveFile:
      if (Radiosity->LoadFromFileFlag())
        Warning(pwLoadAndSaveFileUseSave);
      Radiosity->SetSaveToFileFlag(true);
      Radiosity->SetLoadFromFileFlag(false);
      Radiosity->SetSaveFileName(ParseStringExpression(false));
      continue;
    default:
      RaiseNoClosingBrace("radiosity");
    }
  }
}

// Reads the photons block of one shape, which shares its keyword with the scene's photon map but
// has different contents. It does not touch the scene, so it also works without one.
PShapePhotons *PPovParser::ParseShapePhotons(PShapePhotons *present) {
  PAutoPointer<PShapePhotons> Photons;
  SettingsPropertyFor(Photons, present, idShapePhotons);
  RVL_PARSER_CHECK(Photons.get() != nullptr, "Photons.get() != NULL");
  ExpectToken(tkPhotons);
  ExpectOpeningBrace("photons");
  for (;;) {
    GetToken();
    switch (FTokenizer.FToken) {
    case tkRightCurly:
      return Photons.release();
    case tkTarget:
      Photons->SetTarget(true);
      // The number after target is the spacing multiplier, not a switch: "target 0.5" makes the
      // shape a target with multiplier 0.5, and a bare "target" leaves the multiplier unchanged.
      if (NextTokenStartsExpression())
        Photons->SetSpacingMultiplier(static_cast<float>(ParseExpression(true, true).ToFloat()));
      continue;
    case tkRefraction:
      Photons->SetRefraction(ParseSettingsOptionalBool());
      continue;
    case tkReflection:
      Photons->SetReflection(ParseSettingsOptionalBool());
      continue;
    case tkCollect:
      Photons->SetCollect(ParseSettingsOptionalBool());
      continue;
    case tkPassThrough:
      Photons->SetPassThrough(ParseSettingsOptionalBool());
      continue;
    default:
      RaiseNoClosingBrace("photons");
    }
  }
}

} // namespace RVL
