#include "Tavrel_Material_Editor/Form_MaterialEditor.h"

#include "Tavrel_Custom_Dialogs/RVLFormlessDialogs.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <iterator>

namespace RVL {

TForm_MaterialEditor *Form_MaterialEditor = nullptr;

namespace {

const char *const OpticalDialogNames[] = {
    "RVLFinishDialog",
    "RVLInteriorDialog",
    "RVLMediaDialog",
    "RVLColorMapDialog",
    "RVLSlopeMapDialog",
    "RVLPigmentMapDialog",
    "RVLNormalMapDialog",
    "RVLDensityMapDialog",
    "RVLTextureMapDialog",
    "RVLSolidColorPigmentBodyDialog",
    "RVLColorListPigmentBodyDialog",
    "RVLPigmentListPigmentBodyDialog",
    "RVLBlendMapPigmentBodyDialog",
    "RVLImageMapPigmentBodyDialog",
    "RVLBlendMapNormalBodyDialog",
    "RVLBumpMapNormalBodyDialog",
    "RVLNormalListNormalBodyDialog",
    "RVLSolidColorDensityBodyDialog",
    "RVLDensityListDensityBodyDialog",
    "RVLBlendMapDensityBodyDialog",
    "RVLBlendMapTextureBodyDialog",
    "RVLTextureListTextureBodyDialog",
    "RVLMaterialMapTextureBodyDialog",
    "RVLQuickColorDialog",
    "RVLReflectionDialog",
    "RVLIridescenceDialog",
    "RVLScatteringDialog",
    "RVLTurbulenceDialog",
    "RVLWarpTurbulenceDialog",
    "RVLWarpBlackHoleDialog",
    "RVLWarpMappingDialog",
    "RVLWarpRepeatDialog",
    "RVLPatternTransformDialog",
    "RVLWaveModifierDialog",
    "RVLNormalModifierDialog",
    "RVLPreviewableCollectionDialog",
};

} // namespace

TForm_MaterialEditor::TForm_MaterialEditor(QWidget *Owner) : QWidget(Owner, Qt::Window) {
  setObjectName(QStringLiteral("Form_MaterialEditor"));
  setWindowTitle(QStringLiteral("Material Editor"));
  for (const char *Name : OpticalDialogNames) {
    auto *Dialog = new TRVLFormlessOpticalDialog(this);
    Dialog->setObjectName(QString::fromLatin1(Name));
  }
}

TForm_MaterialEditor::~TForm_MaterialEditor() {}

TRVLCustomOpticalDialog *TForm_MaterialEditor::Dialog(const char *Name) const {
  return findChild<TRVLCustomOpticalDialog *>(QString::fromLatin1(Name),
                                              Qt::FindDirectChildrenOnly);
}

const char *const *TForm_MaterialEditor::DialogNames(int &Count) {
  Count = static_cast<int>(std::size(OpticalDialogNames));
  return OpticalDialogNames;
}

void TForm_MaterialEditor::ResetForScene() { ++FResetCount; }

void TForm_MaterialEditor::DeleteItemNode(PItem *) {}

void TForm_MaterialEditor::InsertItemNode(PItem *AParent, int Index, bool) {
  RVL_CHECK(AParent != NULL);
  RVL_CHECK(Index >= 0);
}

} // namespace RVL
