/*
 * Keeps a combo box and a sorted vector of attribute pointers in step, the item number being the
 * vector index plus one and item 0 standing for none. Fill rebuilds both sides together; the
 * lookups, pictures and hints then all go through the vector. A change to the attributes of the
 * scene therefore reaches the list only with the next Fill.
 */
#include "RVLAttributeCombo.h"

#include "Tavrel3D_Compression/RVLThumbnailCompressor.h"
#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalAttribute.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLThumbnail.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <QImage>
#include <QPainter>

namespace RVL {

TRVLAttributeCombo::TRVLAttributeCombo(QWidget *Form, TRVLCustomDialog *Dialog, const char *Name,
                                       const char *NoneCaption, int DropDownCount, const char *File)
    : FCombo(new TRVLComboBox(Form)), FNoneCaption(NoneCaption), FFile(File),
      FHintBitmap(240, 180, 24) {
  FCombo->setObjectName(QString::fromLatin1(Name));
  FCombo->SetDropDownCount(DropDownCount);
  FCombo->SetHintWidth(120);
  FCombo->SetHintHeight(90);
  if (Dialog != nullptr && Dialog->ImageList != nullptr)
    FCombo->SetImageList(Dialog->ImageList->Images);
}

void TRVLAttributeCombo::Fill(PScene *Scene, bool WithMaterials) {
  FCombo->SetItemIndex(-1);
  FCombo->clear();
  FCombo->addItem(QString::fromStdString(FNoneCaption));
  // Emptied before the test for a scene, so that without one no pointer to an attribute of the
  // previous scene remains.
  FAttributesVector.Clear();
  if (Scene == nullptr)
    return;
  const PTextureCollection &Textures = Scene->Attributes.Textures;
  for (int I = 0; I < Textures.Count(); ++I)
    FAttributesVector.Add(Textures[I]);
  if (WithMaterials) {
    const PMaterialCollection &Materials = Scene->Attributes.Materials;
    for (int I = 0; I < Materials.Count(); ++I)
      FAttributesVector.Add(Materials[I]);
  }
  // Sorting has to come before the items are added, because item I + 1 must name entry I.
  FAttributesVector.Sort();
  for (int I = 0; I < FAttributesVector.Count(); ++I)
    FCombo->addItem(QString::fromStdString(FAttributesVector[I]->Name()));
}

// Compares pointers, not names. The -1 for an unlisted attribute stays distinct from the 0 for no
// attribute.
int TRVLAttributeCombo::ItemOf(const POpticalAttribute *Attribute) const {
  if (Attribute == nullptr)
    return 0;
  for (int I = 0; I < FAttributesVector.Count(); ++I)
    if (FAttributesVector[I] == Attribute)
      return I + 1;
  return -1;
}

// With three attributes, items 1 to 3 give entries 0 to 2, while 0, -1 and 4 give null.
POpticalAttribute *TRVLAttributeCombo::AttributeOf(int Item) const {
  if (Item < 1 || Item > FAttributesVector.Count())
    return nullptr;
  return FAttributesVector[Item - 1];
}

void TRVLAttributeCombo::GetImageIndex(int Index, int &ImageIndex) const {
  if (Index == 0) {
    ImageIndex = -1;
    return;
  }
  --Index;
  if (!(Index < FAttributesVector.Count()))
    FailCheck("Index < FAttributesVector.Count()", FFile, __LINE__);
  ImageIndex = FAttributesVector[Index]->Interface().Info().ImageIndex;
}

bool DrawThumbnailHint(PThumbnail *Thumbnail, PBitmap &Bitmap, QPainter *Canvas) {
  if (Canvas == nullptr || Thumbnail == nullptr || Thumbnail->Buffer() == nullptr)
    return false;
  // A buffer read from a file may be damaged: the compressor refuses it and no hint is shown.
  if (!PThumbnailCompressor::ThumbnailCompressor().CopyThumbnailBufferToBitmap(Thumbnail, &Bitmap))
    return false;
  // The image uses the bitmap's memory without copying it, so Bitmap must stay unchanged until it
  // is drawn.
  const QImage Picture(Bitmap.ScanLine(0), Bitmap.Width(), Bitmap.Height(), Bitmap.BytesPerRow(),
                       QImage::Format_BGR888);
  // Smooth scaling matters because the picture is halved, from 240 x 180 to 120 x 90.
  Canvas->setRenderHint(QPainter::SmoothPixmapTransform);
  Canvas->drawImage(QRect(0, 0, 120, 90), Picture);
  return true;
}

void TRVLAttributeCombo::DrawHint(QPainter *Canvas, int Index, bool &ShowHint) {
  POpticalAttribute *Attribute = AttributeOf(Index);
  ShowHint = Attribute != nullptr &&
             DrawThumbnailHint(Attribute->Interface().Thumbnail(), FHintBitmap, Canvas);
}

} // namespace RVL
