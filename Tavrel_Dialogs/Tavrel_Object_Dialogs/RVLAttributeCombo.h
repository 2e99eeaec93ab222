#pragma once

#include "Tavrel3D_Controls/RVLControlsExport.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLBitmapConverter.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLTemplateSortVector.h"

#include <string>

class QAbstractButton;
class QPainter;
class QWidget;

namespace RVL {

class PScene;
class POpticalAttribute;
class PThumbnail;
class TRVLComboBox;
class TRVLCustomDialog;

// Decodes a stored thumbnail into Bitmap (240 x 180) and draws it stretched to the 120 x 90 of a
// list hint; false, drawing nothing, without a thumbnail or for one that does not decode.
TAVREL3D_CONTROLS_API bool DrawThumbnailHint(PThumbnail *Thumbnail, PBitmap &Bitmap,
                                             QPainter *Canvas);

// The list of a form that lets an object wear one of the scene's textures (or materials): item 0
// stands for none ("<<none>>", "<<default>>"), items 1.. are the attributes sorted by name, each
// with the picture of its class and, as the hint of its entry, its rendered thumbnail. Shape,
// blob component and mesh2 forms share it.
//
// Items map to attributes by position, never by name: a scene may hold names that differ in case
// only, or a texture and a material of one name.
class TAVREL3D_CONTROLS_API TRVLAttributeCombo {
public:
  // Makes the combo box on Form (drop-down DropDownCount, hints of 120 x 90, the dialog's
  // pictures). File is the unit that failed checks name.
  TRVLAttributeCombo(QWidget *Form, TRVLCustomDialog *Dialog, const char *Name,
                     const char *NoneCaption, int DropDownCount, const char *File);
  TRVLAttributeCombo(const TRVLAttributeCombo &) = delete;
  TRVLAttributeCombo &operator=(const TRVLAttributeCombo &) = delete;

  TRVLComboBox *Combo() const { return FCombo; }
  const PTemplateSortVector<POpticalAttribute> &Attributes() const { return FAttributesVector; }

  // No selection, no items but item 0, an empty vector; then, with a scene, its textures (and
  // its materials when asked) in collection order, sorted, one item each. Nothing is selected.
  void Fill(PScene *Scene, bool WithMaterials);
  // The item of an attribute: 0 for none, -1 when it is not listed.
  int ItemOf(const POpticalAttribute *Attribute) const;
  // The attribute of an item; null for item 0 and for an item outside the list.
  POpticalAttribute *AttributeOf(int Item) const;

  // Item 0 has no picture; item i > 0 the picture of its attribute's class. An item past the
  // list fails "Index < FAttributesVector.Count()".
  void GetImageIndex(int Index, int &ImageIndex) const;
  // Draws the thumbnail of item Index stretched to 120 x 90 and answers whether there is one;
  // item 0, an item past the list, a missing or unreadable thumbnail show none.
  void DrawHint(QPainter *Canvas, int Index, bool &ShowHint);
  // The thumbnail of the last hint, at its full 240 x 180.
  const PBitmap &HintBitmap() const { return FHintBitmap; }

private:
  TRVLComboBox *FCombo;
  std::string FNoneCaption;
  const char *FFile;
  PTemplateSortVector<POpticalAttribute> FAttributesVector;
  PBitmap FHintBitmap;
};

} // namespace RVL
