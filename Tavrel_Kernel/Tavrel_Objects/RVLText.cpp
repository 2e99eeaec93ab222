/*
 * Turns a string and a TrueType font into one extruded triangle mesh per visible character, then
 * draws, measures, triangulates and exports the result as a text object. The setters and Load only
 * mark the meshes stale; the next caller that needs them rebuilds them through RefreshMesh and
 * CreateMesh, which also yields the status that the reports read. The meshes have unit-independent
 * depth: extrusion and the offset between characters are applied per frame by Draw, LoadFaces and
 * GetUntransformedBoundingBox, so animating them needs no rebuild. Those three must place
 * characters by the same rule, or picture, faces and box would disagree.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLText.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/Polygon_Triangulator/RVLPathExtruder.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLBoundingBox.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLInstalledFonts.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRenderInfo.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLShapeSupport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSharedTessellation.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <GL/gl.h>

#include <algorithm>
#include <exception>

namespace RVL {

namespace {

using Kind = PParameter::PInterface::Parameter_Kind;

// The extension of a file name with its dot ("" when it has none), and the file part.
std::string FileExtension(const std::string &Name) {
  const std::size_t Dot = Name.find_last_of('.');
  const std::size_t Slash = Name.find_last_of("/\\:");
  // A dot before the last separator belongs to a folder: in "fonts.v2/arial" the dot is at 5 and
  // the slash at 8, so there is no extension.
  if (Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash))
    return std::string();
  return Name.substr(Dot);
}

// The colon counts as a separator too, so "C:arial.ttf" and "C:\Fonts\arial.ttf" both give
// "arial.ttf".
std::string TextFilePart(const std::string &Name) {
  const std::size_t Slash = Name.find_last_of("/\\:");
  return Slash == std::string::npos ? Name : Name.substr(Slash + 1);
}

const char *StatusMessage(std::uint8_t Status) {
  switch (Status) {
  case PText::msBlankText:
    return "blank text string";
  case PText::msNoFont:
    return "no font file given";
  case PText::msUnknownFontType:
    return "unknow font file type";
  case PText::msFontFileNotFound:
  case PText::msFontFaceNotFound:
    return "Tavrel3D could not find the font file";
  case PText::msOutlineFailed:
    return "Tavrel3D could not read the outlines of the font";
  default:
    return "";
  }
}

} // namespace

PText::PCharMesh::PCharMesh() : Count(0), Vertices(nullptr), Normals(nullptr) {}

// The mesh owns both arrays. They start as null, so a mesh given up halfway through its allocation
// can still be deleted.
PText::PCharMesh::~PCharMesh() {
  delete[] Vertices;
  delete[] Normals;
  Vertices = nullptr;
  Normals = nullptr;
}

// ---------------------------------------------------------------------------------------------
// PText::PInterface

PText::PInterface::PInterface(PText &AOwner, const PObjectInterfaceInfo &AInfo)
    : PFiniteParametricSolid::PInterface(AOwner, AInfo), FOwner(AOwner) {}

// The copied interface is bound to the new owner, not to the owner of rhs, so its parameters are
// those of the copy.
PText::PInterface::PInterface(PText &AOwner, const PInterface &rhs)
    : PFiniteParametricSolid::PInterface(AOwner, rhs), FOwner(AOwner) {}

PText::PInterface::~PInterface() = default;

PText *PText::PInterface::Owner() const { return &FOwner; }

void PText::PInterface::GetParameters(std::vector<PParameter *> &Parameters) const {
  PShape::PInterface::GetParameters(Parameters);
  Parameters.push_back(&FOwner.FExtrude);
  Parameters.push_back(&FOwner.FOffset.X());
  Parameters.push_back(&FOwner.FOffset.Y());
  Parameters.push_back(&FOwner.FOffset.Z());
}

void PText::PInterface::LoadScriptReport(PScriptSanityCheckReport &Report, bool) {
  // The status is only current after a refresh; before the first one it still holds the
  // constructor's msNoFont.
  FOwner.RefreshMesh();
  if (FOwner.FModelStatus != msOk) {
    PScriptSanityCheckReportEntry Entry;
    Entry.Item = &FOwner;
    Entry.Model = &FOwner;
    Entry.Message = StatusMessage(FOwner.FModelStatus);
    // Only a missing font name counts as an error; the other statuses are reported with IsError
    // false.
    Entry.IsError = FOwner.FModelStatus == msNoFont;
    Report.Add(Entry);
  }
  // The length is taken after escaping, which can lengthen the text, so a string that SetText
  // accepted may still be reported here.
  if (StringLiteral(FOwner.FText).size() > MaxTextLength) {
    PScriptSanityCheckReportEntry Entry;
    Entry.Item = &FOwner;
    Entry.Model = &FOwner;
    Entry.Message = "text string exceeds 255 characters (counting scape sequences)";
    Entry.IsError = true;
    Report.Add(Entry);
  }
  PShape::PInterface::LoadScriptReport(Report, true);
}

void PText::PInterface::LoadFileDependencyReport(PFileDependencyReport &Report) {
  FOwner.RefreshMesh();
  // CreateMesh gives msNoFont only for an empty font name. With every other status, even a font
  // that was not found, there is a name to list as a dependency.
  if (FOwner.FModelStatus != msNoFont) {
    PFileDependencyReportEntry Entry;
    Entry.Model = &FOwner;
    Entry.Item = &FOwner;
    Entry.FileName = FOwner.FFont;
    Entry.FileKind = "font file";
    Report.Add(Entry);
  }
  PItem::PInterface::LoadFileDependencyReport(Report);
}

// ---------------------------------------------------------------------------------------------
// PText

PText::PText(const PObjectInterfaceInfo &Info)
    : FLeftBearing(0.0f), FOffset("offset", 0.0, 0.0, 0.0, Kind::pkShape),
      FExtrude("extrude", 0.000001, 0.25, Kind::pkShape), FModelStatus(msNoFont), FMeshStale(true),
      FLookupDone(false), FInterface(*this, Info) {}

// The copy takes the text, font and parameters but not the meshes: these are raw pointers owned by
// one object, and sharing them would delete them twice. It starts stale and builds its own on
// first use.
PText::PText(const PText &rhs)
    : PFiniteParametricSolid(rhs), FLeftBearing(0.0f), FOffset(rhs.FOffset), FExtrude(rhs.FExtrude),
      FText(rhs.FText), FFont(rhs.FFont), FModelStatus(msNoFont), FMeshStale(true),
      FLookupDone(false), FInterface(*this, rhs.FInterface) {}

PText::~PText() noexcept(false) { ClearMeshes(); }

std::uint32_t PText::Identifier() const { return idText; }

PModel *PText::Clone() const { return new PText(*this); }

void PText::ClearMeshes() const {
  for (PCharMesh *Mesh : FCharMeshes)
    delete Mesh;
  FCharMeshes.clear();
  // The drawings go with the meshes. Draw compares only the sizes of the two lists, so drawings
  // left behind would be taken for those of a new text of the same length.
  FCharDrawings.clear();
}

void PText::SetText(const std::string &s) {
  // The cut comes before the comparison, so a text that differs from the current one only past
  // MaxTextLength causes no rebuild.
  const std::string Cut = s.substr(0, std::min(s.size(), MaxTextLength));
  if (Cut == FText)
    return;
  FText = Cut;
  MarkMeshStale();
}

void PText::SetFont(const std::string &f) {
  if (f == FFont)
    return;
  FFont = f;
  MarkMeshStale();
}

// Rebuilds the meshes from nothing and returns the status without storing it; RefreshMesh does
// that. The checks run from cheapest to dearest, so the first one that fails decides the status,
// and an empty font name wins over an empty text.
std::uint8_t PText::CreateMesh() const {
  ClearMeshes();
  if (FFont.empty())
    return msNoFont;
  if (FText.empty())
    return msBlankText;
  if (FileExtension(FFont) != ".ttf")
    return msUnknownFontType;
  const std::string FilePart = TextFilePart(FFont);
  // The result of the font search is remembered by file part, failures included, so changing the
  // text or calling again with the same font does not search anew.
  if (!FLookupDone || FLookedUpName != FilePart) {
    std::string Face, Path;
    FFoundPath = InstalledFonts::FindFontFile(FilePart, Face, Path) ? Path : std::string();
    FLookedUpName = FilePart;
    FLookupDone = true;
  }
  if (FFoundPath.empty())
    return msFontFileNotFound;
  PFontOutlines Font(FFoundPath);
  if (!Font.Opened())
    return msFontFaceNotFound;
  RVL_CHECK_AT(Font.IsTrueType(), "dwType == TRUETYPE_FONTTYPE", 36);

  FLeftBearing = 0.0f;
  try {
    PDeviceContext Context;
    // The first character is outlined once beforehand just to measure its left edge. If its
    // smallest x is 12, the bearing is 0.12 and the users of the meshes shift the text by -0.12,
    // so that it starts at x = 0. A leading space has no outline and leaves the bearing at 0.
    if (FText[0] != ' ') {
      Context.BeginPath();
      // The cast keeps bytes above 127 positive where char is signed: 0xE9 is passed as 233, not
      // -23.
      Font.TextOut(&Context, static_cast<unsigned char>(FText[0]));
      Context.EndPath();
      const PathPolygon Polygon(&Context);
      const PathExtruder Extruder(Polygon);
      bool First = true;
      double MinX = 0.0;
      for (std::uint32_t Index : Extruder.Indices) {
        const double x = Extruder.Vertices.at(Index).X;
        // The first vertex sets the minimum; starting from 0 would miss a glyph that lies wholly
        // to the right of 0.
        MinX = First ? x : std::min(MinX, x);
        First = false;
      }
      FLeftBearing = static_cast<float>(MinX * 0.01);
    }
    // Undoes the pen movement of the measuring pass, so the first character is laid out from 0
    // again.
    Font.SetPenX(0.0);
    for (char c : FText) {
      Context.BeginPath();
      Font.TextOut(&Context, static_cast<unsigned char>(c));
      Context.EndPath();
      // A space goes through TextOut for its place in the line but gets no mesh. It therefore
      // takes no offset step either: in "A B" the B is moved by one step, not two.
      if (c == ' ')
        continue;
      const PathPolygon Polygon(&Context);
      const PathExtruder Extruder(Polygon);
      if (Extruder.Indices.empty())
        continue;
      // The unique_ptr holds the mesh until the list takes it, so an exception while the arrays
      // are filled frees it.
      auto Mesh = std::make_unique<PCharMesh>();
      const std::size_t Count = Extruder.Indices.size();
      Mesh->Vertices = new Vector3D[Count];
      Mesh->Normals = new Vector3D[Count];
      Mesh->Count = static_cast<int>(Count);
      // The indices are resolved here, so each three consecutive entries form a triangle with a
      // normal per corner. The 0.01 must match the one used for the left bearing.
      for (std::size_t l = 0; l < Count; ++l) {
        const Vertex &V = Extruder.Vertices.at(Extruder.Indices[l]);
        Mesh->Vertices[l] = Vector3D(V.X * 0.01, V.Y * 0.01, V.Z * 0.01);
        Mesh->Normals[l] = Vector3D(V.NormalX, V.NormalY, V.NormalZ);
      }
      FCharMeshes.push_back(Mesh.release());
    }
  } catch (const std::exception &) {
    // The characters built so far stay; the status tells that the preview is incomplete.
    return msOutlineFailed;
  }
  return msOk;
}

void PText::RefreshMesh() const {
  if (!FMeshStale)
    return;
  // The flag is cleared whatever the status turns out to be, so a failed build is not repeated
  // here until a setter or Load marks the meshes stale again.
  FMeshStale = false;
  FModelStatus = CreateMesh();
}

std::uint8_t PText::ModelStatus() const {
  RefreshMesh();
  return FModelStatus;
}

const std::vector<PText::PCharMesh *> &PText::CharMeshes() const {
  RefreshMesh();
  return FCharMeshes;
}

float PText::LeftBearing() const {
  RefreshMesh();
  return FLeftBearing;
}

// Used where geometry is needed: if the refresh leaves no mesh at all, one more build is tried.
// The list can still be empty afterwards, as for a text of spaces only, and callers must allow for
// that.
void PText::EnsureMeshes() const {
  RefreshMesh();
  if (FCharMeshes.empty())
    CreateMesh();
}

void PText::Save(PFiler &filer) const {
  PShape::Save(filer);
  filer << FOffset << FExtrude << FText << FFont;
}

void PText::Load(PFiler &filer) {
  // The read order must mirror Save, as the values follow each other in the stream.
  PShape::Load(filer);
  filer >> FOffset >> FExtrude >> FText >> FFont;
  // Reading writes the field directly and bypasses SetText, so the length limit is applied again
  // here.
  if (FText.size() > MaxTextLength)
    FText.resize(MaxTextLength);
  MarkMeshStale();
}

void PText::DoExportPov(PPovStream &S) const {
  ShapeSupport::BeginStatement(*this, S, kwText);
  // The name povray alone finds the font by: the installed file's own, with its folder where
  // povray's library path does not reach it.
  const std::string Font =
      InstalledFonts::ScriptFontName(FFont, InstalledFonts::PovrayLibraryPaths());
  S.Indent() << kwTtf << " "
             << "\"" << StringLiteral(Font) << "\""
             << ","
             << " ";
  // The precision is a state of the stream, so the former value is put back after the numbers for
  // whatever is written next.
  const unsigned int Previous = S.Precision(6);
  S << "\"" << StringLiteral(FText) << "\""
    << ","
    << " " << FExtrude.Value(S.Frame) << ","
    << " "
    << "<" << FOffset.X().Value(S.Frame) << "," << FOffset.Y().Value(S.Frame) << ">";
  S.Precision(Previous);
  S << "\n";
  ShapeSupport::EndStatement(*this, S);
}

void PText::Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const {
  PModel::Draw(Info, Relative, Name);
  EnsureMeshes();
  const double e = FExtrude.Value(Info.Frame);
  const double ox = FOffset.X().Value(Info.Frame), oy = FOffset.Y().Value(Info.Frame),
               oz = FOffset.Z().Value(Info.Frame);
  glTranslatef(-FLeftBearing, 0.0f, 0.0f);
  // The scale gives the meshes their depth at this frame. It also acts on the translations below,
  // which is why the z offset is divided by e: with e = 0.25 and oz = 0.5 the step is 2, scaled
  // back to 0.5.
  glScalef(1.0f, 1.0f, static_cast<float>(e));
  if (FCharDrawings.size() != FCharMeshes.size()) {
    FCharDrawings.clear();
    for (const PCharMesh *Mesh : FCharMeshes) {
      auto Made = std::make_shared<PSharedTessellation>();
      // An empty mesh still gets a drawing, so that both lists keep the same size and index.
      if (Mesh->Count != 0) {
        Made->Begin(GL_TRIANGLES);
        for (int i = 0; i < Mesh->Count; ++i) {
          Made->Normal(Mesh->Normals[i]);
          Made->Vertex(Mesh->Vertices[i]);
        }
        Made->End();
      }
      Made->Finish();
      FCharDrawings.push_back(std::move(Made));
    }
  }
  for (std::size_t c = 0; c < FCharMeshes.size(); ++c) {
    if (FCharMeshes[c]->Count == 0)
      continue;
    FCharDrawings[c]->Draw();
    // The translations add up, so the character with the third mesh stands two offsets from the
    // first.
    glTranslated(ox, oy, oz / e);
  }
}

void PText::LoadFaces(PFaces &Faces, PProgressReporter &, int Frame) {
  const double e = FExtrude.Value(Frame);
  const Vector3D Step(FOffset.X().Value(Frame), FOffset.Y().Value(Frame),
                      FOffset.Z().Value(Frame) / e);
  // The placement is given the depth scale, so the vertices and steps passed to it stay in
  // unscaled depth, as in Draw.
  const ShapeSupport::PMeshPlacement Placement(*this, Frame, Vector3D(1.0, 1.0, e));
  Vector3D D(-FLeftBearing, 0.0, 0.0);
  EnsureMeshes();
  for (const PCharMesh *Mesh : FCharMeshes) {
    if (Mesh->Count == 0)
      continue;
    for (int i = 0; i + 2 < Mesh->Count; i += 3) {
      const Vector3D V[3] = {Mesh->Vertices[i] + D, Mesh->Vertices[i + 1] + D,
                             Mesh->Vertices[i + 2] + D};
      const Vector3D N[3] = {Mesh->Normals[i], Mesh->Normals[i + 1], Mesh->Normals[i + 2]};
      Placement.AddTriangle(Faces, V, N);
    }
    D += Step;
  }
  Placement.Close(Faces);
}

void PText::GetUntransformedBoundingBox(PBoundingBox &Box, int Frame) const {
  EnsureMeshes();
  // Without meshes the caller's box is left as it came.
  if (FCharMeshes.empty())
    return;
  const double e = FExtrude.Value(Frame);
  const Vector3D Step(FOffset.X().Value(Frame), FOffset.Y().Value(Frame),
                      FOffset.Z().Value(Frame) / e);
  Vector3D D(-FLeftBearing, 0.0, 0.0);
  // Both corners start at the origin, so the box contains the origin even if no vertex reaches it.
  Vector3D Min(0.0, 0.0, 0.0), Max(0.0, 0.0, 0.0);
  for (const PCharMesh *Mesh : FCharMeshes) {
    for (int i = 0; i < Mesh->Count; ++i) {
      const Vector3D p = Mesh->Vertices[i] + D;
      // Depth is scaled here by hand, after the shift; the z step divided by e thus comes out as
      // the plain offset.
      const Vector3D q(p[0], p[1], e * p[2]);
      for (int k = 0; k < 3; ++k) {
        Min[k] = std::min(Min[k], q[k]);
        Max[k] = std::max(Max[k], q[k]);
      }
    }
    if (Mesh->Count != 0)
      D += Step;
  }
  Box.SetBounds(Min, Max);
}

} // namespace RVL
