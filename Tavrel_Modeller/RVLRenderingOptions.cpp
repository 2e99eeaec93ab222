/*
 * Bounds numeric render settings as they are stored and turns the stored values into the lines of
 * a renderer settings file. WriteIni trusts the fields as they are and checks nothing again. It
 * passes the file type and the quick-render level on to FileTypeLetter and PovQuality, whose
 * accepted ranges are the ones that SetOutputFileType and SetQuickRenderQuality enforce, so a new
 * file type or level has to be added on both sides.
 */
#include "Tavrel_Modeller/RVLRenderingOptions.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

namespace {

int ClampRenderingInt(int Value, int Low, int High) {
  return Value < Low ? Low : (Value > High ? High : Value);
}

float ClampRenderingFloat(float Value, float Low, float High) {
  return Value < Low ? Low : (Value > High ? High : Value);
}

} // namespace

void RVLRenderingOptions::SetWidth(int rhs) { FWidth = rhs < 1 ? 1 : rhs; }

void RVLRenderingOptions::SetHeight(int rhs) { FHeight = rhs < 1 ? 1 : rhs; }

void RVLRenderingOptions::SetJitterAmount(float rhs) {
  FJitterAmount = ClampRenderingFloat(rhs, 0.0f, 4.0f);
}

void RVLRenderingOptions::SetThreshold(float rhs) {
  FThreshold = ClampRenderingFloat(rhs, 0.0f, 3.0f);
}

void RVLRenderingOptions::SetDepth(int rhs) { FDepth = ClampRenderingInt(rhs, 2, 9); }

// The two frames are bounded separately and not compared with each other.
void RVLRenderingOptions::SetInitialFrame(int rhs) {
  FInitialFrame = ClampRenderingInt(rhs, 0, 10000);
}

void RVLRenderingOptions::SetFinalFrame(int rhs) { FFinalFrame = ClampRenderingInt(rhs, 0, 10000); }

void RVLRenderingOptions::SetOutputFileType(int rhs) {
  // Clamping comes before the narrowing cast: 256 is stored as 4, where casting first would wrap
  // it to 0.
  FOutputFileType = static_cast<std::int8_t>(ClampRenderingInt(rhs, 0, 4));
}

void RVLRenderingOptions::SetQuickRenderQuality(int rhs) {
  FQuickRenderQuality = ClampRenderingInt(rhs, 1, 7);
}

char RVLRenderingOptions::FileTypeLetter(int Type) {
  switch (Type) {
  case 0:
    // The system's own picture format, BMP on this platform, whose povray knows no S.
    return 'B';
  case 1:
    return 'C';
  case 2:
    return 'T';
  case 3:
    return 'P';
  case 4:
    return 'N';
  default:
    break;
  }
  RVL_ALL_CASES_HANDLED();
}

int RVLRenderingOptions::PovQuality(int Level) {
  // Levels count from 1, so level 1 reads the first entry and gives 1, level 4 gives 5 and level 7
  // gives 11.
  static const int Qualities[] = {1, 3, 4, 5, 7, 8, 11};
  if (Level < 1 || Level > 7)
    RVL_ALL_CASES_HANDLED();
  return Qualities[Level - 1];
}

void RVLRenderingOptions::WriteIni(PPovStream &Stream, bool Quick) const {
  Stream << "Width = " << FWidth << "\n";
  Stream << "Height = " << FHeight << "\n";
  if (!FUseAntiAlias || (Quick && !FQuickRenderAntiAlias)) {
    Stream << "Antialias = Off\n";
  } else {
    Stream << "Antialias = On\n";
    Stream << "Sampling_Method = " << static_cast<int>(FSamplingMethod) << "\n";
    Stream << "Antialias_Threshold = " << FThreshold << "\n";
    Stream << "Jitter = " << (FJitter ? "On" : "Off") << "\n";
    // The amount has a meaning only with jitter on, so it is left out otherwise.
    if (FJitter)
      Stream << "Jitter_Amount = " << FJitterAmount << "\n";
    Stream << "Antialias_Depth = " << FDepth << "\n";
  }
  if (!OutputToFile(Quick)) {
    Stream << "Output_To_File = Off\n";
  } else {
    Stream << "Output_To_File = On\n";
    Stream << "Output_File_Type = " << FileTypeLetter(FOutputFileType) << "\n";
    if (FOutputAlphaChannel)
      Stream << "Output_Alpha = " << true << "\n";
  }
  Stream << "Display = " << (FDisplay ? "On" : "Off") << "\n";
  Stream << "Verbose = Off\n";
  // A full render gets no quality line, which leaves the renderer's own default in force.
  if (Quick)
    Stream << "Quality = " << PovQuality(FQuickRenderQuality) << "\n";
}

} // namespace RVL
