#pragma once

// What the pigment, normal and density bodies that blend through a map share inside the kernel
// library: the files their pattern needs, the named pigment of the pigment_pattern kind and the
// pair of maps of which a body holds at most one.

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOptical.h"

#include <string>

namespace RVL {

class PFiler;
class PItem;
class PPigment;
class PPovStream;
class PScene;

namespace BlendMapSupport {

// The pattern's image or density data file, when the kind reads one and it is named.
template <class TPattern>
void LoadPatternFiles(PFileDependencyReport &Report, POptical &Body, const TPattern &Pattern) {
  PFileDependencyReportEntry Entry;
  Entry.Attribute = Body.GetOpticalAttribute();
  Entry.Item = &Body;
  if (Pattern.Pattern() == TPattern::ptImage && !Pattern.ImageFileName().empty()) {
    Entry.FileName = Pattern.ImageFileName();
    Entry.FileKind = "image file";
    Report.Add(Entry);
  } else if (Pattern.Pattern() == TPattern::ptDensityFile && !Pattern.DensityFileName().empty()) {
    Entry.FileName = Pattern.DensityFileName();
    Entry.FileKind = "density data file";
    Report.Add(Entry);
  }
}

// An error in Entry's name when the kind reads a file and none is named. A map does not make up
// for a missing file: the renderer needs it all the same.
template <class TPattern>
void ReportMissingPatternFile(PScriptSanityCheckReport &Report, PScriptSanityCheckReportEntry Entry,
                              const TPattern &Pattern) {
  Entry.IsError = true;
  if (Pattern.Pattern() == TPattern::ptImage && Pattern.ImageFileName().empty()) {
    Entry.Message = "image pattern with no image file given";
    Report.Add(Entry);
  } else if (Pattern.Pattern() == TPattern::ptDensityFile && Pattern.DensityFileName().empty()) {
    Entry.Message = "density pattern with no density file given";
    Report.Add(Entry);
  }
}

// Makes rhs the body's named pigment, a subject it refers to but never owns: rhs is registered
// first (a refusal changes nothing), then Held is let go.
TAVREL3D_KERNEL_API void SetPigment(PItem &Body, PPigment *&Held, PPigment *rhs);
// The body's DoRemoveSubject part: the pigment going away clears the reference.
TAVREL3D_KERNEL_API void RemovePigment(PItem &Body, PPigment *&Held, PItem *Subject);
// The pigment's name, empty without one.
TAVREL3D_KERNEL_API void SavePigmentName(PFiler &filer, const PPigment *Held);
// Reads what SavePigmentName writes and refers to the pigment of that name in the body's scene
// (none without a scene, which is looked for only when a name was stored); returns whether a name
// was stored, for the body's check that it was found.
TAVREL3D_KERNEL_API bool LoadPigmentName(PFiler &filer, POptical &Body, PPigment *&Held);
// "pigment_pattern { <name> }" at the stream's indentation, without the line end, for the
// pigment_pattern kind with a pigment; returns whether it wrote it.
TAVREL3D_KERNEL_API bool ExportPigmentPattern(PPovStream &S, bool PigmentPatternKind,
                                              const PPigment *Held);

// The setters of a body's two maps, of which it holds at most one: the new map is registered
// first (a refusal changes nothing), then the old one and the other map are let go, not deleted.
template <class TMap, class TOther>
void SetMap(POptical &Body, TMap *&Slot, TMap *rhs, TOther *&Other) {
  if (rhs == Slot)
    return;
  if (rhs != nullptr)
    Body.RegisterCustomAttribute(rhs);
  if (Slot != nullptr)
    Body.UnregisterCustomAttribute(Slot);
  Slot = rhs;
  if (Other != nullptr) {
    Body.UnregisterCustomAttribute(Other);
    Other = nullptr;
  }
}

} // namespace BlendMapSupport
} // namespace RVL
