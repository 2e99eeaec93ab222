/*
 * Writes a model into the script declared, referenced or in place, with the plug-in text before
 * and after the body told apart by the stream's AfterItem flag.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLModelExportForms.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovSDL.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLComment.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLModel.h"

namespace RVL {

namespace {

void ExportPluginText(const PModel &Model, PPovStream &S, bool After) {
  const bool Saved = S.AfterItem;
  S.AfterItem = After;
  Model.ExportPluginProperty(S);
  S.AfterItem = Saved;
}

} // namespace

void ExportModelForms(const PModel &Model, PPovStream &S, const std::function<void()> &WriteBody,
                      const std::function<void()> &WriteReference) {
  // A Declaring stream skips this test, so a model that others refer to still writes its whole
  // body under #declare.
  if (!S.Declaring && (!Model.IsObserversRecordEmpty() || Model.ForceDeclaration())) {
    WriteReference();
    return;
  }
  if (PComment *Comment = Model.Comment())
    Comment->ExportPov(S);
  ExportPluginText(Model, S, false);
  if (S.Declaring)
    S.Indent() << "#" << kwDeclare << " " << Model.Name() << " ="
               << "\n";
  WriteBody();
  S << "\n";
  ExportPluginText(Model, S, true);
}

} // namespace RVL
