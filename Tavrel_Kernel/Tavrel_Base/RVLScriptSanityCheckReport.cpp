/*
 * Gathers two ordered lists about a scene: the problems of its script and the outside files it
 * needs. Entries are copied in, appended at the end and removed only all together. The problem
 * list goes with a set of the models already named for a missing texture; copying, assigning and
 * clearing treat both alike, so that a copy stays as quiet about those models as its source.
 */
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"

#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

namespace RVL {

PScriptSanityCheckReport::PScriptSanityCheckReport() {}

PScriptSanityCheckReport::PScriptSanityCheckReport(const PScriptSanityCheckReport &rhs)
    : FEntries(rhs.FEntries), ReportedModels(rhs.ReportedModels) {}

PScriptSanityCheckReport &PScriptSanityCheckReport::operator=(const PScriptSanityCheckReport &rhs) {
  FEntries = rhs.FEntries;
  ReportedModels = rhs.ReportedModels;
  return *this;
}

PScriptSanityCheckReport::~PScriptSanityCheckReport() {}

void PScriptSanityCheckReport::Clear() {
  FEntries.clear();
  ReportedModels.clear();
}

void PScriptSanityCheckReport::Add(const PScriptSanityCheckReportEntry &Entry) {
  FEntries.push_back(Entry);
}

void PScriptSanityCheckReport::ReportUntexturedParentIfNeeded(PModel *AModel) {
  RVL_CHECK_TEXT(AModel != nullptr, "AModel != NULL");
  RVL_CHECK_TEXT(AModel->Scene() != nullptr, "AModel->Scene() != NULL");
  PModel::PInterface &ModelInterface = AModel->Interface();
  // A model that takes no texture ends the check here, before its ancestors are looked at.
  if (ModelInterface.HasTexture() || !ModelInterface.UseTexture())
    return;
  // The outermost ancestor that takes a texture carries it for everything inside; an ancestor
  // with a texture gives it to the model. The walk ends at the scene, which takes no texture.
  PModel *Candidate = AModel;
  for (PObject *Ancestor = ModelInterface.Parent();
       Ancestor != nullptr && Ancestor != AModel->Scene();) {
    PObject::PInterface &AncestorInterface = Ancestor->Interface();
    if (AncestorInterface.HasTexture()) {
      Candidate = nullptr;
      break;
    }
    // Each match replaces the one before, so the outermost wins: for a shape in A in B, both
    // taking textures, the candidate goes from the shape to A to B. The cast is unchecked and
    // relies on such an ancestor being a PModel.
    if (AncestorInterface.UseTexture())
      Candidate = static_cast<PModel *>(Ancestor);
    Ancestor = AncestorInterface.Parent();
  }
  // insert() gives false in second for a model already in the set, so ten bare shapes in one group
  // add one entry.
  if (Candidate == nullptr || !ReportedModels.insert(Candidate).second)
    return;
  PScriptSanityCheckReportEntry Entry;
  Entry.Model = Candidate;
  Entry.Item = Candidate;
  Entry.Message = "No texture given";
  Entry.IsError = false;
  FEntries.push_back(Entry);
}

PFileDependencyReport::PFileDependencyReport() {}

PFileDependencyReport::PFileDependencyReport(const PFileDependencyReport &rhs)
    : FEntries(rhs.FEntries) {}

PFileDependencyReport &PFileDependencyReport::operator=(const PFileDependencyReport &rhs) {
  FEntries = rhs.FEntries;
  return *this;
}

PFileDependencyReport::~PFileDependencyReport() {}

void PFileDependencyReport::Clear() { FEntries.clear(); }

void PFileDependencyReport::Add(const PFileDependencyReportEntry &Entry) {
  FEntries.push_back(Entry);
}

} // namespace RVL
