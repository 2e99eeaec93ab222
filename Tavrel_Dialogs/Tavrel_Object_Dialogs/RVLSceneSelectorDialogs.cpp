/*
 * Configures one shared combo box editor to choose a single item for an object: a camera's normal,
 * a rainbow's colour map, a scene's default texture or a scene's render camera. Each choice has a
 * table of texts and functions that finds the object's scene, gathers the candidates, reads and
 * writes the current item, names it and opens it for editing. The form, the undo command and the
 * dialog's Detach of one choice share its table. Items pass through the editor as PItem pointers,
 * and each table casts them back to its own class.
 */
#include "RVLSceneSelectorDialogs.h"

#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLRainbow.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLColorMap.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTexture.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNormal.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLTextureBody.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"

namespace RVL {

namespace {

// Usable for items that are optical attributes. Cameras are not handled as such, so the render
// camera table brings its own name function.
std::string SelectorAttributeName(PItem *Item) {
  return static_cast<POpticalAttribute *>(Item)->Name();
}

// The edit button's action for normals, colour maps and textures: it asks the form to select the
// item as an optical. The render camera table asks for an object selection instead.
void SelectorRequestOptical(TRVLCustomObjectDialogForm &Form, PItem *Item) {
  Form.RequestOpticalSelection(static_cast<POptical *>(Item));
}

// Works for any collection with Count and an index operator whose elements convert to PItem
// pointers. It appends in collection order and leaves existing entries in place, and an empty
// collection adds nothing.
template <class Collection>
void SelectorAddItems(const Collection &Items, std::vector<PItem *> &Candidates) {
  for (int I = 0; I < Items.Count(); ++I)
    Candidates.push_back(Items[I]);
}

// For the two tables that edit the scene itself, the object and its scene are the same. The
// unchecked cast relies on SelectorAsScene having accepted the target.
PScene *SelectorSceneItself(PObject *Object) { return static_cast<PScene *>(Object); }

// Gives null for a target that is not a scene, which is how the editor can tell that the target
// does not fit.
PObject *SelectorAsScene(PPersistent *Target) { return dynamic_cast<PScene *>(Target); }

} // namespace

const TRVLItemSelectorTraits &CameraNormalSelectorTraits() {
  // One table for the whole run, created on first use, so references to it stay valid. Its entries
  // are matched by position with the fields of TRVLItemSelectorTraits; a new entry has to go into
  // all four tables at the same place.
  static const TRVLItemSelectorTraits Traits{
      "Camera != NULL",
      "Index < FAttributesVector.Count()",
      "Normal:",
      "RVLComboBox_Normal",
      "SpeedButton_EditAttribute",
      "",
      "edit camera normal",
      false,
      false,
      false,
      [](PPersistent *Target) -> PObject * { return dynamic_cast<PCamera *>(Target); },
      [](PObject *Object) { return static_cast<PCamera *>(Object)->Scene(); },
      [](PScene &Scene, std::vector<PItem *> &Candidates) {
        SelectorAddItems(Scene.Attributes.Normals, Candidates);
      },
      [](PObject *Object) -> PItem * { return static_cast<PCamera *>(Object)->Normal(); },
      [](PObject *Object, PItem *Item) {
        // The cast is unchecked, so Item has to be an optical attribute; the candidates come from
        // the scene's normals. A null Item stays null through the cast.
        static_cast<PCamera *>(Object)->SetNormal(static_cast<POpticalAttribute *>(Item));
      },
      SelectorAttributeName,
      nullptr,
      nullptr,
      SelectorRequestOptical};
  return Traits;
}

const TRVLItemSelectorTraits &RainbowColorMapSelectorTraits() {
  // Follows the camera normal table entry by entry, with the rainbow as the object and the scene's
  // colour maps as the candidates. The two null entries leave out the item filter and the
  // thumbnail that the default texture table supplies.
  static const TRVLItemSelectorTraits Traits{
      "Rainbow != NULL",
      "Index < FAttributesVector.Count()",
      "Color Map:",
      "RVLComboBox_ColorMap",
      "SpeedButton_EditAttribute",
      "Edit Color Map",
      "edit rainbow color map",
      false,
      false,
      false,
      [](PPersistent *Target) -> PObject * { return dynamic_cast<PRainbow *>(Target); },
      [](PObject *Object) { return static_cast<PRainbow *>(Object)->Scene(); },
      [](PScene &Scene, std::vector<PItem *> &Candidates) {
        SelectorAddItems(Scene.Attributes.ColorMaps, Candidates);
      },
      [](PObject *Object) -> PItem * { return static_cast<PRainbow *>(Object)->ColorMap(); },
      [](PObject *Object, PItem *Item) {
        // Needs a real PColorMap, which the candidates gathered above are.
        static_cast<PRainbow *>(Object)->SetColorMap(static_cast<PColorMap *>(Item));
      },
      SelectorAttributeName,
      nullptr,
      nullptr,
      SelectorRequestOptical};
  return Traits;
}

const TRVLItemSelectorTraits &DefaultTextureSelectorTraits() {
  static const TRVLItemSelectorTraits Traits{
      "Scene != NULL", "Index < FAttributesVector.Count()", "Texture:", "RVLComboBox_Texture",
      "SpeedButton_EditAttribute", "Edit Texture", "edit scene default texture", false, false, true,
      SelectorAsScene, SelectorSceneItself,
      [](PScene &Scene, std::vector<PItem *> &Candidates) {
        const PTextureCollection &Textures = Scene.Attributes.Textures;
        // The texture collection can hold other kinds of texture, so this loop tests each element
        // instead of using SelectorAddItems. Of a plain texture, a patterned one and another plain
        // one, the first and third become candidates, which is why an index into Candidates is not
        // an index into Textures.
        for (int I = 0; I < Textures.Count(); ++I)
          if (auto *Texture = dynamic_cast<PNonPatternedTexture *>(Textures[I]))
            Candidates.push_back(Texture);
      },
      [](PObject *Object) -> PItem * { return static_cast<PScene *>(Object)->DefaultTexture(); },
      [](PObject *Object, PItem *Item) {
        // The static_cast depends on the dynamic_cast in the candidate loop. Loosening that loop
        // would let a texture of the wrong class reach the scene.
        static_cast<PScene *>(Object)->SetDefaultTexture(static_cast<PNonPatternedTexture *>(Item));
      },
      SelectorAttributeName,
      // A scene's default texture can neither be mapped onto a shape's UV space nor layered.
      [](PItem *Item) {
        auto *Texture = static_cast<PNonPatternedTexture *>(Item);
        // Both conditions must hold. A texture without a body passes the second one, since there
        // is nothing that could be layered, and the null test must come first because IsLayered is
        // called through that pointer.
        return Texture->UVMapping() == nullptr &&
               (Texture->TextureBody() == nullptr || !Texture->TextureBody()->IsLayered());
      },
      [](PItem *Item) { return static_cast<POptical *>(Item)->Interface().Thumbnail(); },
      SelectorRequestOptical};
  return Traits;
}

const TRVLItemSelectorTraits &RenderCameraSelectorTraits() {
  // Differs from the other tables in that its items are scene objects and not attributes: the
  // candidates come from the scene's cameras, and the name and edit functions cast to PCamera.
  static const TRVLItemSelectorTraits Traits{
      "Scene != NULL",
      "Index < FCamerasVector.Count()",
      "Camera:",
      "RVLComboBox_Camera",
      "SpeedButton_EditRenderCamera",
      "Edit Camera",
      "Set render camera",
      true,
      true,
      false,
      SelectorAsScene,
      SelectorSceneItself,
      [](PScene &Scene, std::vector<PItem *> &Candidates) {
        SelectorAddItems(Scene.Cameras(), Candidates);
      },
      [](PObject *Object) -> PItem * { return static_cast<PScene *>(Object)->RenderCamera(); },
      [](PObject *Object, PItem *Item) {
        static_cast<PScene *>(Object)->SetRenderCamera(static_cast<PCamera *>(Item));
      },
      [](PItem *Item) { return static_cast<PCamera *>(Item)->Name(); },
      nullptr,
      nullptr,
      [](TRVLCustomObjectDialogForm &Form, PItem *Item) {
        // A camera is selected as an object, so SelectorRequestOptical, which casts to POptical,
        // must not be used here.
        Form.RequestObjectSelection(static_cast<PCamera *>(Item));
      }};
  return Traits;
}

// Camera normal.

TRVLCameraNormalDialog::TRVLCameraNormalDialog(QObject *Owner) : TRVLCustomObjectDialog(Owner) {}
TRVLCameraNormalDialog::~TRVLCameraNormalDialog() = default;
TRVLCustomDialogForm *TRVLCameraNormalDialog::CreateDialogForm() {
  return new TRVLCameraNormalDialogForm(this);
}
// Item is what is going away and Object is what refers to it. The table tells the shared routine
// how to read and replace the reference.
void TRVLCameraNormalDialog::Detach(PPersistent *Item, PPersistent *Object) {
  DetachSelectedItem(*this, CameraNormalSelectorTraits(), Item, Object);
}

// Uses the same table as the form, so undo writes the normal through the same setter as the user's
// choice does.
TRVLCameraNormalDialogForm::TRVLCommand::TRVLCommand(PCamera *Camera, POpticalAttribute *Normal)
    : TRVLItemSelectorCommand(CameraNormalSelectorTraits(), Camera, Normal) {}

// The named members point to the base form's combo box and edit button, which exist by now because
// the base is constructed first.
TRVLCameraNormalDialogForm::TRVLCameraNormalDialogForm(TRVLCustomObjectDialog *Dialog)
    : TRVLItemSelectorForm(Dialog, CameraNormalSelectorTraits()), RVLComboBox_Normal(Combo),
      SpeedButton_EditAttribute(EditButton) {
  setObjectName(QStringLiteral("RVLCameraNormalDialogForm"));
}

PCamera *TRVLCameraNormalDialogForm::Camera() const {
  return static_cast<PCamera *>(EditedObject());
}

// Rainbow colour map.

TRVLRainbowColorMapDialog::TRVLRainbowColorMapDialog(QObject *Owner)
    : TRVLCustomObjectDialog(Owner) {}
TRVLRainbowColorMapDialog::~TRVLRainbowColorMapDialog() = default;
TRVLCustomDialogForm *TRVLRainbowColorMapDialog::CreateDialogForm() {
  return new TRVLRainbowColorMapDialogForm(this);
}
void TRVLRainbowColorMapDialog::Detach(PPersistent *Item, PPersistent *Object) {
  DetachSelectedItem(*this, RainbowColorMapSelectorTraits(), Item, Object);
}

// The typed parameters make sure at compile time that a rainbow is paired with a colour map; the
// base command takes more general pointers and could not tell.
TRVLRainbowColorMapDialogForm::TRVLCommand::TRVLCommand(PRainbow *Rainbow, PColorMap *ColorMap)
    : TRVLItemSelectorCommand(RainbowColorMapSelectorTraits(), Rainbow, ColorMap) {}

TRVLRainbowColorMapDialogForm::TRVLRainbowColorMapDialogForm(TRVLCustomObjectDialog *Dialog)
    : TRVLItemSelectorForm(Dialog, RainbowColorMapSelectorTraits()), RVLComboBox_ColorMap(Combo),
      SpeedButton_EditAttribute(EditButton) {
  setObjectName(QStringLiteral("RVLRainbowColorMapDialogForm"));
}

// Valid because this form's table accepts no target but a PRainbow.
PRainbow *TRVLRainbowColorMapDialogForm::Rainbow() const {
  return static_cast<PRainbow *>(EditedObject());
}

// Default texture.

TRVLDefaultTextureDialog::TRVLDefaultTextureDialog(QObject *Owner)
    : TRVLCustomObjectDialog(Owner) {}
TRVLDefaultTextureDialog::~TRVLDefaultTextureDialog() = default;
TRVLCustomDialogForm *TRVLDefaultTextureDialog::CreateDialogForm() {
  return new TRVLDefaultTextureDialogForm(this);
}
void TRVLDefaultTextureDialog::Detach(PPersistent *Item, PPersistent *Object) {
  DetachSelectedItem(*this, DefaultTextureSelectorTraits(), Item, Object);
}

// Takes a PNonPatternedTexture and not just any texture, in line with the cast in the table's
// setter.
TRVLDefaultTextureDialogForm::TRVLCommand::TRVLCommand(PScene *Scene, PNonPatternedTexture *Texture)
    : TRVLItemSelectorCommand(DefaultTextureSelectorTraits(), Scene, Texture) {}

TRVLDefaultTextureDialogForm::TRVLDefaultTextureDialogForm(TRVLCustomObjectDialog *Dialog)
    : TRVLItemSelectorForm(Dialog, DefaultTextureSelectorTraits()), RVLComboBox_Texture(Combo),
      SpeedButton_EditAttribute(EditButton) {
  setObjectName(QStringLiteral("RVLDefaultTextureDialogForm"));
}

PScene *TRVLDefaultTextureDialogForm::Scene() const {
  return static_cast<PScene *>(EditedObject());
}

// Render camera.

TRVLRenderCameraDialog::TRVLRenderCameraDialog(QObject *Owner) : TRVLCustomObjectDialog(Owner) {}
TRVLRenderCameraDialog::~TRVLRenderCameraDialog() = default;
TRVLCustomDialogForm *TRVLRenderCameraDialog::CreateDialogForm() {
  return new TRVLRenderCameraDialogForm(this);
}
// Here Item is a camera and Object the scene that renders through it.
void TRVLRenderCameraDialog::Detach(PPersistent *Item, PPersistent *Object) {
  DetachSelectedItem(*this, RenderCameraSelectorTraits(), Item, Object);
}

TRVLRenderCameraDialogForm::TRVLCommand::TRVLCommand(PScene *Scene, PCamera *Camera)
    : TRVLItemSelectorCommand(RenderCameraSelectorTraits(), Scene, Camera) {}

// The edit button has its own member name in this form, SpeedButton_EditRenderCamera, matching the
// object name in the table; the other three forms call it SpeedButton_EditAttribute.
TRVLRenderCameraDialogForm::TRVLRenderCameraDialogForm(TRVLCustomObjectDialog *Dialog)
    : TRVLItemSelectorForm(Dialog, RenderCameraSelectorTraits()), RVLComboBox_Camera(Combo),
      SpeedButton_EditRenderCamera(EditButton) {
  setObjectName(QStringLiteral("RVLRenderCameraDialogForm"));
}

PScene *TRVLRenderCameraDialogForm::Scene() const { return static_cast<PScene *>(EditedObject()); }

} // namespace RVL
