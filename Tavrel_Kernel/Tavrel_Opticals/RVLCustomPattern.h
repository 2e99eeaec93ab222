#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLItem.h"

#include <cstdint>
#include <string>

namespace RVL {

class PFiler;
class PPovStream;

// The record of every parameter that a POV-Ray pattern of any kind can take. One record serves
// all kinds: a typed pattern (pigment, normal, density, texture) adds the kind and writes the
// script of its kind from these parameters, and changing the kind keeps the parameters of every
// other kind. It is saved as a chunk of its own inside its blend-map body's chunk.
//
// Debt: the pattern modifiers of a pattern (transforms, turbulence, warps, wave form) belong to
// its body, which writes them after the pattern; none of them is part of this record.
class TAVREL3D_KERNEL_API PCustomPattern : public PPersistent {
public:
  // The image mapping; written as map_type 0, 1, 2, 5 and 8.
  enum Map_Type : std::int8_t {
    mtPlanar = 0,
    mtSpherical = 1,
    mtCylindrical = 2,
    mtToroidal = 3,
    mtParametric = 4
  };
  // The image file format, written as its keyword.
  enum Bitmap_Type : std::int8_t {
    btGif = 0,
    btTga = 1,
    btIff = 2,
    btPpm = 3,
    btPgm = 4,
    btPng = 5,
    btJpeg = 6,
    btTiff = 7,
    btSys = 8
  };
  // The image interpolation; written as nothing, 2 and 4.
  enum Interpolate_Type : std::int8_t { itNone = 0, itBilinear = 1, itNormalized = 2 };
  // The interpolation of a density file, written as its value.
  enum Density_Interpolation : std::int8_t { diNone = 0, diTriLinear = 1, diTriCubic = 2 };
  // Every value other than ftMandel writes a julia fractal.
  enum Fractal_Type : std::int8_t { ftMandel = 0, ftJulia = 1 };

  PCustomPattern();
  PCustomPattern(const PCustomPattern &rhs);
  PCustomPattern &operator=(const PCustomPattern &) = delete;
  ~PCustomPattern() noexcept(false) override;

  std::uint32_t Identifier() const override = 0;
  // The parameter block; the typed pattern's own fields follow it.
  void Save(PFiler &filer) const override;
  // Stores what the file holds, without the writers' clamping, range checks or non-zero rule,
  // and without taking the image type from the file name.
  void Load(PFiler &filer) override;
  virtual PCustomPattern *Clone() const = 0;

  bool UseAltitude() const { return FUseAltitude; }
  void SetUseAltitude(bool rhs) { FUseAltitude = rhs; }
  bool UseHiLoSlope() const { return FUseHiLoSlope; }
  void SetUseHiLoSlope(bool rhs) { FUseHiLoSlope = rhs; }
  bool UseHiLoAltitude() const { return FUseHiLoAltitude; }
  void SetUseHiLoAltitude(bool rhs) { FUseHiLoAltitude = rhs; }
  bool Once() const { return FOnce; }
  void SetOnce(bool rhs) { FOnce = rhs; }
  bool Solid() const { return FSolid; }
  void SetSolid(bool rhs) { FSolid = rhs; }
  bool Magnet() const { return FMagnet; }
  void SetMagnet(bool rhs) { FMagnet = rhs; }
  bool UseAlpha() const { return FUseAlpha; }
  void SetUseAlpha(bool rhs) { FUseAlpha = rhs; }
  Map_Type MapType() const { return FMapType; }
  // Fails the check "rhs >= mtPlanar && rhs <= mtParametric" outside the enumeration.
  void SetMapType(Map_Type rhs);
  Interpolate_Type InterpolateType() const { return FInterpolateType; }
  void SetInterpolateType(Interpolate_Type rhs) { FInterpolateType = rhs; }
  Bitmap_Type BitmapType() const { return FBitmapType; }
  // Fails the check "rhs >= btGif && rhs <= btSys" outside the enumeration.
  void SetBitmapType(Bitmap_Type rhs);
  Fractal_Type FractalType() const { return FFractalType; }
  void SetFractalType(Fractal_Type rhs) { FFractalType = rhs; }
  int NumberOfArms() const { return FNumberOfArms; }
  void SetNumberOfArms(int rhs) { FNumberOfArms = rhs; }
  int MagnetType() const { return FMagnetType; }
  // Clamped to 1..2.
  void SetMagnetType(int rhs);
  Density_Interpolation DensityInterpolation() const { return FDensityInterpolation; }
  void SetDensityInterpolation(Density_Interpolation rhs) { FDensityInterpolation = rhs; }
  int Iterations() const { return FIterations; }
  void SetIterations(int rhs) { FIterations = rhs; }
  int Exponent() const { return FExponent; }
  // Clamped to 2..33.
  void SetExponent(int rhs);
  int Exterior() const { return FExterior; }
  // Clamped to 0..6.
  void SetExterior(int rhs);
  int Interior() const { return FInterior; }
  // Clamped to 0..6.
  void SetInterior(int rhs);
  float AgateTurb() const { return FAgateTurb; }
  void SetAgateTurb(float rhs) { FAgateTurb = rhs; }
  float Metric() const { return FMetric; }
  void SetMetric(float rhs) { FMetric = rhs; }
  float Offset() const { return FOffset; }
  void SetOffset(float rhs) { FOffset = rhs; }
  float ExteriorFactor() const { return FExteriorFactor; }
  void SetExteriorFactor(float rhs) { FExteriorFactor = rhs; }
  float InteriorFactor() const { return FInteriorFactor; }
  void SetInteriorFactor(float rhs) { FInteriorFactor = rhs; }
  float Control0() const { return FControl0; }
  void SetControl0(float rhs) { FControl0 = rhs; }
  float Control1() const { return FControl1; }
  void SetControl1(float rhs) { FControl1 = rhs; }
  float JuliaImg() const { return FJuliaImg; }
  void SetJuliaImg(float rhs) { FJuliaImg = rhs; }
  float JuliaRe() const { return FJuliaRe; }
  void SetJuliaRe(float rhs) { FJuliaRe = rhs; }
  float AltitudeX() const { return FAltitude[0]; }
  void SetAltitudeX(float rhs) { FAltitude[0] = rhs; }
  float AltitudeY() const { return FAltitude[1]; }
  void SetAltitudeY(float rhs) { FAltitude[1] = rhs; }
  float AltitudeZ() const { return FAltitude[2]; }
  void SetAltitudeZ(float rhs) { FAltitude[2] = rhs; }
  // The direction, gradient and form triples can never become (near) zero through their
  // writers: a component that would leave all three within 0.001 of zero is stored as 0.001
  // with the sign of the new value.
  float DirectionX() const { return FDirection[0]; }
  void SetDirectionX(float rhs) { SetNonZeroComponent(FDirection, 0, rhs); }
  float DirectionY() const { return FDirection[1]; }
  void SetDirectionY(float rhs) { SetNonZeroComponent(FDirection, 1, rhs); }
  float DirectionZ() const { return FDirection[2]; }
  void SetDirectionZ(float rhs) { SetNonZeroComponent(FDirection, 2, rhs); }
  float LoSlope() const { return FLoSlope; }
  void SetLoSlope(float rhs) { FLoSlope = rhs; }
  float HiSlope() const { return FHiSlope; }
  void SetHiSlope(float rhs) { FHiSlope = rhs; }
  float LoAltitude() const { return FLoAltitude; }
  void SetLoAltitude(float rhs) { FLoAltitude = rhs; }
  float HiAltitude() const { return FHiAltitude; }
  void SetHiAltitude(float rhs) { FHiAltitude = rhs; }
  float GradientX() const { return FGradient[0]; }
  void SetGradientX(float rhs) { SetNonZeroComponent(FGradient, 0, rhs); }
  float GradientY() const { return FGradient[1]; }
  void SetGradientY(float rhs) { SetNonZeroComponent(FGradient, 1, rhs); }
  float GradientZ() const { return FGradient[2]; }
  void SetGradientZ(float rhs) { SetNonZeroComponent(FGradient, 2, rhs); }
  float FormX() const { return FForm[0]; }
  void SetFormX(float rhs) { SetNonZeroComponent(FForm, 0, rhs); }
  float FormY() const { return FForm[1]; }
  void SetFormY(float rhs) { SetNonZeroComponent(FForm, 1, rhs); }
  float FormZ() const { return FForm[2]; }
  void SetFormZ(float rhs) { SetNonZeroComponent(FForm, 2, rhs); }
  std::string DensityFileName() const { return FDensityFileName; }
  void SetDensityFileName(const std::string &rhs) { FDensityFileName = rhs; }
  std::string ImageFileName() const { return FImageFileName; }
  // Also sets BitmapType from the name's extension.
  void SetImageFileName(const std::string &rhs);

  // The image type that the image file name's last extension implies, compared without regard
  // to case; no extension, .bmp, .dib and every unknown extension give btSys. The last dot of
  // the whole name counts, even in a folder name.
  Bitmap_Type ExtractBitmapTypeFromImageFileName() const;

protected:
  // The kinds whose script the record writes, numbered as the pigment, density and texture
  // patterns number them (the normal pattern maps its own numbers onto these).
  enum Script_Kind {
    skAgate = 0,
    skAverage,
    skBoxed,
    skBozo,
    skBumps,
    skCells,
    skCrackle,
    skCylindrical,
    skDensityFile,
    skDents,
    skFractal,
    skGradient,
    skGranite,
    skImage,
    skLeopard,
    skMarble,
    skOnion,
    skPigmentPattern,
    skPlanar,
    skQuilted,
    skRadial,
    skRipples,
    skSlope,
    skSpherical,
    skSpiral1,
    skSpiral2,
    skSpotted,
    skWaves,
    skWood,
    skWrinkles,
    skCount
  };

  // Writes the lines of the kind at the stream's indentation. With BumpDepth given (normals),
  // the first line ends with ", " and the depth, or, for the image pattern and slope, the
  // closing brace does. The pigment pattern and kinds outside the enumeration write nothing. A
  // map type, image type or interpolation outside its enumeration (a damaged file) fails the
  // check 'false && "not here"' with what was written so far left in the stream.
  void ExportKind(PPovStream &S, int Kind, const float *BumpDepth) const;
  // Reads the kind a typed pattern stores as an int. Only its low byte is the kind, kept as it is
  // read (a kind outside the enumeration then writes nothing).
  static std::int8_t ReadKind(PFiler &filer);

private:
  static void SetNonZeroComponent(float (&Triple)[3], int Index, float Value);
  // ", " and the depth when one is given.
  static void WriteDepth(PPovStream &S, const float *BumpDepth);
  void ExportImagePattern(PPovStream &S, const float *BumpDepth) const;
  void ExportFractal(PPovStream &S, const float *BumpDepth) const;
  void ExportSlope(PPovStream &S, const float *BumpDepth) const;

  bool FUseAltitude;
  bool FUseHiLoSlope;
  bool FUseHiLoAltitude;
  bool FOnce;
  bool FSolid;
  bool FMagnet;
  bool FUseAlpha;
  Map_Type FMapType;
  Interpolate_Type FInterpolateType;
  Bitmap_Type FBitmapType;
  Fractal_Type FFractalType;
  int FNumberOfArms;
  int FMagnetType;
  Density_Interpolation FDensityInterpolation;
  int FIterations;
  int FExponent;
  int FExterior;
  int FInterior;
  float FAgateTurb;
  float FMetric;
  float FOffset;
  float FExteriorFactor;
  float FInteriorFactor;
  float FControl0;
  float FControl1;
  float FJuliaImg;
  float FJuliaRe;
  float FAltitude[3];
  float FDirection[3];
  float FLoSlope;
  float FHiSlope;
  float FLoAltitude;
  float FHiAltitude;
  float FGradient[3];
  float FForm[3];
  std::string FDensityFileName;
  std::string FImageFileName;
};

} // namespace RVL
