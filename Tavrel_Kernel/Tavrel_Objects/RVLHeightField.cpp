/*
 * Turns an image into a preview grid of heights and exchanges the object's settings with project
 * files, the script and the reports. Setting a file name picks the image kind and, where the kind
 * allows, runs the mesh's loader, which decodes the image, samples it at the chosen divisions and
 * computes normals. The resulting status code is stored and is what the reports read later.
 * Decoded heights outlive the grid, so a change of divisions samples them again. Drawing compiles
 * the grid on first use and keeps that until the grid changes.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLHeightField.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLBitmapConverter.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapeSupport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSharedTessellation.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"

#include <GL/gl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace RVL {

namespace {

using Kind = PParameter::PInterface::Parameter_Kind;

// Files before this version hold neither the divisions nor the file name.
constexpr int FirstVersionWithImage = 10090;
// With 256 divisions on both axes the grid has 257 x 257 = 66049 points, so the int products of
// rows and columns cannot overflow.
constexpr int MostDivisions = 256;
// The largest image whose heights the preview keeps (128 MB of heights); a larger one, which a
// script can name as easily as a small one, is left without a preview.
constexpr long long MostImagePixels = 1LL << 25;

// Gives 1 for 0 and 256 for 300. The lower bound matters because the mesh divides by the number of
// divisions.
int ClampDivisions(int Value) { return std::min(std::max(Value, 1), MostDivisions); }

// Indexed by Bitmap_Type, so the order must follow that enum. btUnknown (9) has no entry here and
// has to be tested for before the lookup.
const Key_Word HeightFieldKeyWords[] = {kwGif,  kwTga,  kwPpm, kwPgm, kwPng,
                                        kwJpeg, kwTiff, kwPot, kwSys};

} // namespace

// ---------------------------------------------------------------------------------------------
// PHeightField::PMesh

PHeightField::PMesh::PMesh()
    : FVertices(nullptr), FNormals(nullptr), FRows(-1), FColumns(-1), FImageWidth(0),
      FImageHeight(0) {}

// The decoded heights are not copied: the new mesh starts with none, so its first Load reads the
// image file again, even for the same name.
PHeightField::PMesh::PMesh(const PMesh &rhs)
    : FVertices(nullptr), FNormals(nullptr), FRows(rhs.FRows), FColumns(rhs.FColumns),
      FImageWidth(0), FImageHeight(0) {
  // Minus one in either count marks an empty grid, which would fail the check below.
  if (FRows < 0 || FColumns < 0)
    return;
  RVL_CHECK_TEXT(rhs.ValidMesh(), "rhs.ValidMesh()");
  const int Count = FRows * FColumns;
  FVertices = new Vector3D[Count];
  FNormals = new Vector3D[Count];
  std::copy(rhs.FVertices, rhs.FVertices + Count, FVertices);
  std::copy(rhs.FNormals, rhs.FNormals + Count, FNormals);
  // The compiled drawing can be shared because it is held as const, and a mesh whose grid changes
  // drops its own pointer without touching the other's.
  FDrawing = rhs.FDrawing;
}

PHeightField::PMesh::~PMesh() { Delete(); }

// Leaves the decoded heights and their file name in place, which is what lets Load resample.
// Nulling the pointers makes a second call harmless, as when the destructor follows an explicit
// Delete.
void PHeightField::PMesh::Delete() {
  FDrawing.reset();
  delete[] FVertices;
  delete[] FNormals;
  FVertices = FNormals = nullptr;
  FRows = FColumns = -1;
}

bool PHeightField::PMesh::ValidMesh() const {
  return FVertices != nullptr && FNormals != nullptr && FRows > 0 && FColumns > 0;
}

// Fills the height cache that Load samples. The cache is emptied first, so after a failure it
// stays empty and the next Load tries the file again.
std::uint8_t PHeightField::PMesh::Decode(const std::string &FileName) {
  FDecodedFile.clear();
  FHeights.clear();
  PBitmap *Raw = nullptr;
  int Depth = -1;
  const Bitmap_Result Result =
      PBitmapConverter::BitmapConverter().GetBitmap(Raw, FileName, Depth, false);
  // Takes ownership before the status is looked at, so each early return below frees the bitmap.
  std::unique_ptr<PBitmap> Bitmap(Raw);
  switch (Result) {
  case brFileNotFound:
    return msFileNotFound;
  case brLoadFailed:
    return msLoadFailed;
  case brNoLoader:
    RVL_CHECK(false);
    break;
  case brOk:
    break;
  }
  RVL_CHECK_TEXT(Bitmap != nullptr, "Bitmap != NULL");
  const int Bits = Bitmap->BitsPerPixel();
  RVL_CHECK_TEXT(Bits == 24 || Bits == 8, "false");
  // Widened to long long before multiplying, because the product of two int sizes could overflow.
  // An image of 8192 x 4096 pixels is exactly at the limit and still accepted. Rejecting empty
  // images keeps the last row and column indices computed in Load from going negative.
  if (Bitmap->Width() <= 0 || Bitmap->Height() <= 0 ||
      static_cast<long long>(Bitmap->Width()) * Bitmap->Height() > MostImagePixels)
    return msLoadFailed;
  FImageWidth = Bitmap->Width();
  FImageHeight = Bitmap->Height();
  FHeights.resize(static_cast<std::size_t>(FImageWidth) * FImageHeight);
  float *Height = FHeights.data();
  for (int y = 0; y < FImageHeight; ++y) {
    const std::uint8_t *Line = Bitmap->ScanLine(y);
    for (int x = 0; x < FImageWidth; ++x) {
      // Eight-bit rows hold one byte per pixel, scaled so that 255 becomes 1.0.
      if (Bits == 8) {
        *Height++ = Line[x] / 255.0f;
        continue;
      }
      // Pixels of 24 bits are stored blue first. Bits describes these decoded rows, while Depth
      // decides what the colours mean. At a Depth of 8 or less, red 128 and green 64 give (128 +
      // 0.25) / 256, about 0.501, and blue is ignored. Above 8, the three weights add up to 1, so
      // white gives 1.0.
      const double Blue = Line[3 * x], Green = Line[3 * x + 1], Red = Line[3 * x + 2];
      // A true-colour image gives its grey value; otherwise red and green are the high and the
      // low byte of a 16-bit height.
      *Height++ =
          static_cast<float>(Depth > 8 ? (0.297 * Red + 0.589 * Green + 0.114 * Blue) / 255.0
                                       : (Red + Green / 256.0) / 256.0);
    }
  }
  // Recorded last, so that the name only ever stands for a completely filled cache.
  FDecodedFile = FileName;
  return msLoaded;
}

// The old grid goes first, so a failed decode leaves an empty grid that Draw skips, rather than
// one from another image. Both divisions must be at least 1, which the owner ensures by clamping.
std::uint8_t PHeightField::PMesh::Load(int XDivisions, int ZDivisions, std::string FileName) {
  Delete();
  if (FHeights.empty() || FDecodedFile != FileName) {
    const std::uint8_t Status = Decode(FileName);
    if (Status != msLoaded)
      return Status;
  }
  const int WM = FImageWidth - 1;
  const int HM = FImageHeight - 1;
  // Distance in pixels between neighbouring grid points. An image 641 pixels wide with 10
  // divisions gives 640 / 10 = 64, so the 11 columns read pixels 0, 64 and so on up to 640.
  const double StepX = static_cast<float>(static_cast<double>(WM) / XDivisions);
  const double StepZ = static_cast<float>(static_cast<double>(HM) / ZDivisions);
  FRows = ZDivisions + 1;
  FColumns = XDivisions + 1;
  FVertices = new Vector3D[FRows * FColumns];
  FNormals = new Vector3D[FRows * FColumns];
  for (int r = 0; r < FRows; ++r) {
    // Adding 0.5 rounds to the nearest row, and the minimum keeps rounding from stepping past the
    // last one. When the image has fewer pixels than the grid has points, neighbouring points read
    // the same pixel and coincide.
    const int py = std::min(static_cast<int>(r * StepZ + 0.5), HM);
    const float *Line = FHeights.data() + static_cast<std::size_t>(py) * FImageWidth;
    for (int j = 0; j < FColumns; ++j) {
      const int px = std::min(static_cast<int>(j * StepX + 0.5), WM);
      // An image one pixel wide or high has a single coordinate on that axis.
      const double x = WM > 0 ? static_cast<double>(px) / WM : 0.0;
      const double z = HM > 0 ? 1.0 - static_cast<double>(py) / HM : 0.0;
      FVertices[r * FColumns + j] = Vector3D(x, Line[px], z);
    }
  }
  GenerateNormals();
  return msLoaded;
}

// Each normal is the mean of the cross products of neighbouring directions around the point. It is
// not scaled to unit length: on flat ground with square cells an inner point gets a length of
// about 0.71, a corner about 0.18. Needs a filled grid, so Load calls it last.
void PHeightField::PMesh::GenerateNormals() {
  RVL_CHECK_TEXT(ValidMesh(), "ValidMesh() == true");
  // The compiled drawing holds the old normals and has to be made again.
  FDrawing.reset();
  // Row and column offsets in order around the point. Consecutive entries must stay adjacent,
  // since each is crossed with the next, the last with the first.
  static const int Steps[8][2] = {{1, 0},  {1, -1}, {0, -1}, {-1, -1},
                                  {-1, 0}, {-1, 1}, {0, 1},  {1, 1}};
  for (int r = 0; r < FRows; ++r)
    for (int j = 0; j < FColumns; ++j) {
      const Vector3D &q = FVertices[r * FColumns + j];
      Vector3D d[8];
      for (int k = 0; k < 8; ++k) {
        const int rr = r + Steps[k][0], jj = j + Steps[k][1];
        // A neighbour outside the grid keeps its default vector, which the sum relies on being
        // zero, so its two products add nothing.
        if (rr < 0 || rr >= FRows || jj < 0 || jj >= FColumns)
          continue;
        d[k] = FVertices[rr * FColumns + jj] - q;
        const double Length = d[k].Length();
        // Grid points that fell on the same pixel have a difference of zero, and dividing by that
        // length must be avoided.
        if (Length > 0.001)
          d[k] /= Length;
      }
      Vector3D Sum;
      for (int k = 0; k < 8; ++k)
        Sum += d[k] ^ d[(k + 1) % 8];
      FNormals[r * FColumns + j] = -(Sum / 8.0);
    }
}

// Although const, the first call fills the mutable FDrawing; later calls replay it.
void PHeightField::PMesh::Draw() const {
  if (!ValidMesh())
    return;
  if (FDrawing == nullptr) {
    auto Made = std::make_shared<PSharedTessellation>();
    // One strip joins each row to the next, so 11 rows of 11 points become 10 strips of 22
    // vertices.
    for (int r = 0; r + 1 < FRows; ++r) {
      Made->Begin(GL_TRIANGLE_STRIP);
      for (int j = 0; j < FColumns; ++j) {
        Made->Normal(FNormals[r * FColumns + j]);
        Made->Vertex(FVertices[r * FColumns + j]);
        Made->Normal(FNormals[(r + 1) * FColumns + j]);
        Made->Vertex(FVertices[(r + 1) * FColumns + j]);
      }
      Made->End();
    }
    Made->Finish();
    // Stored only once finished, so an exception while building leaves no half-made drawing
    // behind.
    FDrawing = std::move(Made);
  }
  FDrawing->Draw();
}

// ---------------------------------------------------------------------------------------------
// PHeightField::PInterface

PHeightField::PInterface::PInterface(PHeightField &AOwner, const PObjectInterfaceInfo &AInfo)
    : PFiniteParametricSolid::PInterface(AOwner, AInfo), FOwner(AOwner) {}

// Only the class information comes from rhs; the owner is the new object, or the copy would report
// on its source.
PHeightField::PInterface::PInterface(PHeightField &AOwner, const PInterface &rhs)
    : PFiniteParametricSolid::PInterface(AOwner, rhs), FOwner(AOwner) {}

PHeightField::PInterface::~PInterface() = default;

PHeightField *PHeightField::PInterface::Owner() const { return &FOwner; }

void PHeightField::PInterface::GetParameters(std::vector<PParameter *> &Parameters) const {
  PShape::PInterface::GetParameters(Parameters);
  Parameters.push_back(&FOwner.FWaterLevel);
}

void PHeightField::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report, bool) {
  // Only a missing file name sets IsError here; the other statuses leave the entry's default.
  if (FOwner.FStatus != msLoaded) {
    PScriptSanityCheckReportEntry Entry;
    Entry.Model = &FOwner;
    Entry.Item = &FOwner;
    switch (FOwner.FStatus) {
    case msNoFile:
      Entry.Message = "no image type file given";
      Entry.IsError = true;
      break;
    case msFileNotFound:
      Entry.Message = "could not locate image file";
      break;
    case msLoadFailed:
      Entry.Message = "Rodevad3U could not recognize the image file";
      break;
    case msUnknownType:
      Entry.Message = "unrecognized image file type";
      break;
    default:
      break;
    }
    Report.Add(Entry);
  }
  PShape::PInterface::LoadScriptReport(Report, true);
}

void PHeightField::PInterface::LoadFileDependencyReport(PFileDependencyReport &Report) {
  // A file that was not found or could not be read is still listed, as the scene depends on it all
  // the same.
  if (FOwner.FStatus != msNoFile) {
    PFileDependencyReportEntry Entry;
    Entry.Model = &FOwner;
    Entry.Item = &FOwner;
    Entry.FileName = FOwner.FFileName;
    Entry.FileKind = "image file";
    Report.Add(Entry);
  }
  PItem::PInterface::LoadFileDependencyReport(Report);
}

// ---------------------------------------------------------------------------------------------
// PHeightField

PHeightField::PHeightField(const PObjectInterfaceInfo &Info)
    : FWaterLevel("water_level", 1.0, 0.0, 0.0, Kind::pkShape), FStatus(msNoFile), FXDivisions(10),
      FZDivisions(10), FHierarchy(true), FSmooth(false), FBitmapType(btSys),
      FInterface(*this, Info) {}

PHeightField::PHeightField(const PHeightField &rhs)
    : PFiniteParametricSolid(rhs), FWaterLevel(rhs.FWaterLevel), FStatus(rhs.FStatus),
      FXDivisions(rhs.FXDivisions), FZDivisions(rhs.FZDivisions), FFileName(rhs.FFileName),
      FHierarchy(rhs.FHierarchy), FSmooth(rhs.FSmooth), FBitmapType(rhs.FBitmapType),
      FMesh(rhs.FMesh), FInterface(*this, rhs.FInterface) {}

PHeightField::~PHeightField() noexcept(false) = default;

std::uint32_t PHeightField::Identifier() const { return idHeightField; }

PModel *PHeightField::Clone() const { return new PHeightField(*this); }

void PHeightField::SetXDivisions(int rhs) {
  // Clamping comes before the comparison, so asking for 300 when 256 is set returns without a
  // rebuild.
  rhs = ClampDivisions(rhs);
  if (rhs == FXDivisions)
    return;
  FXDivisions = rhs;
  FStatus = FMesh.Load(FXDivisions, FZDivisions, FFileName);
}

void PHeightField::SetZDivisions(int rhs) {
  rhs = ClampDivisions(rhs);
  if (rhs == FZDivisions)
    return;
  FZDivisions = rhs;
  FStatus = FMesh.Load(FXDivisions, FZDivisions, FFileName);
}

// Setting the same name again does nothing, which also preserves a kind given through
// SetBitmapType.
void PHeightField::SetFileName(const std::string &rhs) {
  if (rhs == FFileName)
    return;
  FFileName = rhs;
  FBitmapType = ExtractBitmapTypeFromImageFileName();
  if (FBitmapType == btPot)
    FStatus = msPotFile;
  else if (FBitmapType == btUnknown)
    FStatus = msUnknownType;
  else
    FStatus = FMesh.Load(FXDivisions, FZDivisions, FFileName);
}

// Changes the kind alone; neither the mesh nor the status follows.
void PHeightField::SetBitmapType(Bitmap_Type rhs) {
  RVL_CHECK(rhs >= btGif && rhs <= btUnknown);
  FBitmapType = rhs;
}

PHeightField::Bitmap_Type PHeightField::ExtractBitmapTypeFromImageFileName() const {
  // Compares everything from the last dot on, in lower case: "land.old.PNG" yields ".png" and so
  // btPng. A name whose only dot is in a folder, such as "maps.v2/land", is unknown.
  const std::size_t Dot = FFileName.rfind('.');
  if (Dot == std::string::npos)
    return btUnknown;
  std::string Extension = FFileName.substr(Dot);
  for (char &c : Extension)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const struct {
    const char *Extension;
    Bitmap_Type Type;
  } Table[] = {{".gif", btGif},   {".tga", btTga},   {".ppm", btPpm},  {".pgm", btPgm},
               {".png", btPng},   {".jpeg", btJpeg}, {".jpg", btJpeg}, {".tif", btTiff},
               {".tiff", btTiff}, {".pot", btPot},   {".bmp", btSys}};
  for (const auto &Entry : Table)
    if (Extension == Entry.Extension)
      return Entry.Type;
  return btUnknown;
}

void PHeightField::Save(PFiler &filer) const {
  PShape::Save(filer);
  filer << FWaterLevel << FHierarchy << FSmooth << FXDivisions << FZDivisions << FFileName;
  // The kind, last and only where loading the name would not give it (a name without an
  // extension, which the renderer completes with the kind's): other files keep their bytes.
  const Bitmap_Type Given = FFileName.empty() ? btSys : ExtractBitmapTypeFromImageFileName();
  // An unnamed object counts as btSys because that is the constructor's kind, which loading an
  // empty name leaves alone. For "land" with btPng the name gives btUnknown, so 4 is written; for
  // "land.png" nothing is.
  if (FBitmapType != Given)
    filer << static_cast<int>(FBitmapType);
}

void PHeightField::Load(PFiler &filer) {
  PShape::Load(filer);
  filer >> FWaterLevel >> FHierarchy >> FSmooth;
  // The object keeps its present divisions, name and kind.
  if (filer.FileVersion() < FirstVersionWithImage)
    return;
  int X = 0, Z = 0;
  std::string Name;
  filer >> X >> Z >> Name;
  // Written straight to the fields, since the setters would each rebuild the mesh; SetFileName
  // then loads it once with both values in place.
  FXDivisions = ClampDivisions(X);
  FZDivisions = ClampDivisions(Z);
  SetFileName(Name);
  // Fewer than four bytes means no stored kind. It must be read after SetFileName, which would
  // otherwise overwrite it.
  if (filer.BytesLeftInChunk() < 4)
    return;
  int Kind = 0;
  filer >> Kind;
  // Checked before the cast because the kind later serves as an index into the keyword table.
  if (Kind < btGif || Kind > btUnknown)
    RVL_THROW_FILER("height field image kind out of range", static_cast<std::uint32_t>(Kind),
                    static_cast<std::uint32_t>(btUnknown), Identifier());
  FBitmapType = static_cast<Bitmap_Type>(Kind);
}

void PHeightField::DoExportPov(PPovStream &S) const {
  ShapeSupport::BeginStatement(*this, S, kwHeightField);
  S.Indent();
  // The renderer defines no sys type on this platform: the file's own type is named instead.
  if (FBitmapType == btSys)
    S << SystemImageTypeKeyword(FFileName);
  else if (FBitmapType != btUnknown)
    S << HeightFieldKeyWords[FBitmapType];
  S << " \"" << StringLiteral(FFileName) << "\"\n";
  // The level is taken at the frame being exported and left out when it is 0.001 or less.
  const double Water = FWaterLevel.Value(S.Frame);
  if (Water > 0.001)
    S.Indent() << kwWaterLevel << " " << Water << "\n";
  if (FSmooth)
    S.Indent() << kwSmooth << "\n";
  if (FHierarchy)
    S.Indent() << kwHierarchy << "\n";
  ShapeSupport::EndStatement(*this, S);
}

void PHeightField::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  PModel::Draw(Info, Relative, Name);
  FMesh.Draw();
  // The water is one flat quad across the unit square, drawn even without a mesh. It stays out of
  // the compiled drawing because its level can differ from frame to frame.
  const float w = static_cast<float>(FWaterLevel.Value(Info.Frame));
  glBegin(GL_QUADS);
  glNormal3f(0.0f, 1.0f, 0.0f);
  glVertex3f(0.0f, w, 0.0f);
  glVertex3f(0.0f, w, 1.0f);
  glVertex3f(1.0f, w, 1.0f);
  glVertex3f(1.0f, w, 0.0f);
  glEnd();
}

void PHeightField::GetUntransformedBoundingBox(PBoundingBox &Box, int) const {
  // Grid positions and heights all lie in 0 .. 1, so the box needs neither the mesh nor the frame.
  Box.SetBounds(Vector3D(0.0, 0.0, 0.0), Vector3D(1.0, 1.0, 1.0));
}

} // namespace RVL
