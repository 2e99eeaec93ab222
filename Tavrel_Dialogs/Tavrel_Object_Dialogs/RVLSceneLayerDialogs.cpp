/*
 * Supplies what the shared layer list editor needs to edit two kinds of list: the pigments of a
 * sky sphere and the media of a scene. Each kind has one table of texts and functions, and its
 * form, its undo command and its dialog's Detach are all given that same table. The functions take
 * general object and layer pointers and cast them back to the kind's own classes, so a table must
 * be used with objects that its own target function accepted.
 */
#include "RVLSceneLayerDialogs.h"

#include "Tavrel_Kernel/Tavrel_Objects/RVLSkySphere.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLMedia.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLPigment.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

namespace RVL {

namespace {

// The cast is unchecked. It relies on the object having passed the dynamic_cast in the same table,
// which yields null for a target of another class.
PSkySphere *LayerSkySphere(PObject *Object) { return static_cast<PSkySphere *>(Object); }
PScene *LayerScene(PObject *Object) { return static_cast<PScene *>(Object); }

} // namespace

const TRVLLayerListTraits &SkySpherePigmentsTraits() {
  // Built on the first call and kept until the program ends, so forms and commands may hold the
  // reference. The entries are matched by position: texts of the same type that trade places would
  // still compile, but show or report the wrong thing.
  static const TRVLLayerListTraits Traits{
      "SkySphere != NULL",
      "VirtualStringTree_Pigments->FocusedNode != NULL",
      "(int)Node->Index < SkySphere->PigmentCount()",
      "Index < FPigmentsVector.Count()",
      "PigmentIndex >= 0",
      "PigmentIndex < SkySphere->PigmentCount()",
      "PigmentIndex <= SkySphere->PigmentCount()",
      "Pigment != NULL",
      "Pigments != NULL",
      "Temp == Pigment",
      "edit sky sphere",
      "Pigments:",
      "Selected Pigments:",
      "VirtualStringTree_Pigments",
      "RVLComboBox_Pigment",
      "SpeedButton_EditPigment",
      "Edit Selected Pigment",
      true,
      [](PPersistent *Target) -> PObject * { return dynamic_cast<PSkySphere *>(Target); },
      [](PObject *Object) { return LayerSkySphere(Object)->Scene(); },
      [](PScene &Scene, std::vector<POpticalAttribute *> &Candidates) {
        // Offers the pigments of the scene's attribute collection, in collection order. Pointers
        // are appended and nothing is cleared, so entries already in Candidates stay.
        const PPigmentCollection &Pigments = Scene.Attributes.Pigments;
        for (int I = 0; I < Pigments.Count(); ++I)
          Candidates.push_back(Pigments[I]);
      },
      [](PObject *Object) { return LayerSkySphere(Object)->PigmentCount(); },
      [](PObject *Object, int Index) -> POpticalAttribute * {
        return LayerSkySphere(Object)->Pigment(Index);
      },
      [](PObject *Object, POpticalAttribute *Layer) {
        // Layer must really be a pigment, as the candidates gathered above are; the static_cast
        // would not notice another kind of attribute.
        LayerSkySphere(Object)->AddPigment(static_cast<PPigment *>(Layer));
      },
      [](PObject *Object, int Index, POpticalAttribute *Layer) {
        LayerSkySphere(Object)->InsertPigment(Index, static_cast<PPigment *>(Layer));
      },
      [](PObject *Object, int Index) { LayerSkySphere(Object)->RemovePigment(Index); },
      [](PObject *Object) {
        // The attribute space travels as a number, 1 for world and 0 for local, so that the shared
        // editor needs no knowledge of PSkySphere's enum.
        return LayerSkySphere(Object)->AttributeSpace() == PSkySphere::asWorld ? 1 : 0;
      },
      [](PObject *Object, int Space) {
        // The inverse of the getter above: 1 gives world, and every other number gives local.
        LayerSkySphere(Object)->SetAttributeSpace(Space == 1 ? PSkySphere::asWorld
                                                             : PSkySphere::asLocal);
      }};
  return Traits;
}

const TRVLLayerListTraits &SceneMediasTraits() {
  // Has the same layout as the sky sphere table, but the edited object is the scene itself. The
  // last two entries, which read and write the attribute space there, are null here because the
  // scene's media list offers no such setting.
  static const TRVLLayerListTraits Traits{
      "Scene != NULL",
      "VirtualStringTree_Medias->FocusedNode != NULL",
      "(int)Node->Index < Scene->MediaCount()",
      "Index < FMediasVector.Count()",
      "MediaIndex >= 0",
      "MediaIndex < Scene->MediaCount()",
      "MediaIndex <= Scene->MediaCount()",
      "Media != NULL",
      "Medias != NULL",
      "Temp == Media",
      "edit scene medias",
      "Medias:",
      "Selected Media:",
      "VirtualStringTree_Medias",
      "RVLComboBox_Media",
      "SpeedButton_EditMedia",
      "Edit Selected Media",
      false,
      [](PPersistent *Target) -> PObject * { return dynamic_cast<PScene *>(Target); },
      [](PObject *Object) { return LayerScene(Object); },
      [](PScene &Scene, std::vector<POpticalAttribute *> &Candidates) {
        const PMediaCollection &Medias = Scene.Attributes.Medias;
        for (int I = 0; I < Medias.Count(); ++I)
          Candidates.push_back(Medias[I]);
      },
      [](PObject *Object) { return LayerScene(Object)->MediaCount(); },
      [](PObject *Object, int Index) -> POpticalAttribute * {
        return LayerScene(Object)->Media(Index);
      },
      [](PObject *Object, POpticalAttribute *Layer) {
        LayerScene(Object)->AddMedia(static_cast<PMedia *>(Layer));
      },
      [](PObject *Object, int Index, POpticalAttribute *Layer) {
        LayerScene(Object)->InsertMedia(Index, static_cast<PMedia *>(Layer));
      },
      [](PObject *Object, int Index) { LayerScene(Object)->RemoveMedia(Index); },
      nullptr,
      nullptr};
  return Traits;
}

TRVLSkySphereDialog::TRVLSkySphereDialog(QObject *Owner) : TRVLCustomObjectDialog(Owner) {}
TRVLSkySphereDialog::~TRVLSkySphereDialog() = default;
TRVLCustomDialogForm *TRVLSkySphereDialog::CreateDialogForm() {
  return new TRVLSkySphereDialogForm(this);
}
// Hands the table to the shared routine, which can then take the deleted pigment out of the sky
// sphere without knowing either class.
void TRVLSkySphereDialog::Detach(PPersistent *Deleted, PPersistent *Dependent) {
  DetachLayer(*this, SkySpherePigmentsTraits(), Deleted, Dependent);
}

TRVLSkySphereDialogForm::TRVLCommand::TRVLCommand(PSkySphere *SkySphere)
    : TRVLLayerListCommand(SkySpherePigmentsTraits(), SkySphere) {}

// The three named members are further pointers to the widgets the base form holds, not widgets of
// their own. The base is constructed first, so List, Combo and EditButton can be read here.
TRVLSkySphereDialogForm::TRVLSkySphereDialogForm(TRVLCustomObjectDialog *Dialog)
    : TRVLLayerListForm(Dialog, SkySpherePigmentsTraits()), VirtualStringTree_Pigments(List),
      RVLComboBox_Pigment(Combo), SpeedButton_EditPigment(EditButton) {
  setObjectName(QStringLiteral("RVLSkySphereDialogForm"));
}

// The static_cast fits because the form was built with the sky sphere table, whose target function
// accepts nothing but a PSkySphere.
PSkySphere *TRVLSkySphereDialogForm::SkySphere() const {
  return static_cast<PSkySphere *>(EditedObject());
}

TRVLSceneMediaDialog::TRVLSceneMediaDialog(QObject *Owner) : TRVLCustomObjectDialog(Owner) {}
TRVLSceneMediaDialog::~TRVLSceneMediaDialog() = default;
TRVLCustomDialogForm *TRVLSceneMediaDialog::CreateDialogForm() {
  return new TRVLSceneMediaDialogForm(this);
}
void TRVLSceneMediaDialog::Detach(PPersistent *Deleted, PPersistent *Dependent) {
  DetachLayer(*this, SceneMediasTraits(), Deleted, Dependent);
}

TRVLSceneMediaDialogForm::TRVLCommand::TRVLCommand(PScene *Scene)
    : TRVLLayerListCommand(SceneMediasTraits(), Scene) {}

// As in the sky sphere form, the members are pointers to the base's widgets under this kind's
// names.
TRVLSceneMediaDialogForm::TRVLSceneMediaDialogForm(TRVLCustomObjectDialog *Dialog)
    : TRVLLayerListForm(Dialog, SceneMediasTraits()), VirtualStringTree_Medias(List),
      RVLComboBox_Media(Combo), SpeedButton_EditMedia(EditButton) {
  setObjectName(QStringLiteral("RVLSceneMediaDialogForm"));
  // The widget's object name differs from the member's name: a lookup such as findChild has to ask
  // for Label2, while code uses Label3.
  Label3->setObjectName(QStringLiteral("Label2"));
}

PScene *TRVLSceneMediaDialogForm::Scene() const { return static_cast<PScene *>(EditedObject()); }

} // namespace RVL
