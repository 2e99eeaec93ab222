#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOptical.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLOpticalInterfaceInfo.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLTextureCollection.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLTypedAttributeCollections.h"

#include <array>
#include <list>
#include <set>
#include <string>

namespace RVL {

// What the program fills for the scene's attributes collection and its fourteen collections.
struct TAVREL3D_KERNEL_API PAttributesInterfaceInfoInitStruct {
  POpticalInterfaceInfoInitStruct Attributes, ColorMaps, Pigments, Finishes, Textures, Interiors,
      Medias, Densities, Materials, SlopeMaps, Normals, NormalMaps, PigmentMaps, DensityMaps,
      TextureMaps;
};

// The interface infos of the attributes collection and of its collections, each matched to its
// kind.
class TAVREL3D_KERNEL_API PAttributesInterfaceInfo {
public:
  explicit PAttributesInterfaceInfo(const PAttributesInterfaceInfoInitStruct &Init);
  virtual ~PAttributesInterfaceInfo();

  // The record that the program registers at start-up: the captions "Attributes", "Color Maps",
  // ..., "Texture Maps", no glyphs and no dialogs. Scenes built without the program's own record
  // use it.
  static const PAttributesInterfaceInfo &Standard();
  // The init record of Standard(), for the records that begin with it (the scene's).
  static PAttributesInterfaceInfoInitStruct StandardInit();

  POpticalInterfaceInfo AttributesInfo, ColorMapsInfo, PigmentsInfo, FinishesInfo, TexturesInfo,
      InteriorsInfo, MediasInfo, DensitiesInfo, MaterialsInfo, SlopeMapsInfo, NormalsInfo,
      NormalMapsInfo, DensityMapsInfo, TextureMapsInfo, PigmentMapsInfo;
};

// The scene's container of its fourteen collections of named attributes: the root of the optical
// tree, one flat numbering of all named attributes, the lookup by name across kinds, and one
// chunk of the scene file.
class TAVREL3D_KERNEL_API PAttributesCollection : public POptical {
public:
  class TAVREL3D_KERNEL_API PInterface : public POptical::PInterface {
  public:
    PInterface(PAttributesCollection &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PAttributesCollection &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PItem *Owner() const override;
    std::string Caption() const override;
    int ImageIndex() const override;
    std::string TopLevelCaption() const override;
    int TopLevelImageIndex() const override;
    // Fails the check "false".
    void DetachFromParent() override;
    // Throws PException "attempt reparent attributes collection".
    void InsertTo(int Index, POptical::PInterface &Parent) override;
    InsertResult CanInsertTo(int Index, POptical::PInterface &Parent) override;
    // The collection at Index of the flat order, 0 to 13.
    POptical *Children(int Index) const override;
    int ChildCount() const override;
    // The root of the optical tree is its own parent.
    POptical *Parent() const override;
    bool CanDelete() const override;
    bool CanClone() const override;
    // Throws PException "attempt to clone an attribute collection".
    POptical *Clone() const override;

  private:
    PAttributesCollection &FOwner;
  };

  PAttributesCollection(PScene &AScene, const PAttributesInterfaceInfo &AInfo);
  // Empty collections of AScene with copies of rhs's interfaces.
  PAttributesCollection(PScene &AScene, const PAttributesCollection &rhs);
  PAttributesCollection(const PAttributesCollection &) = delete;
  PAttributesCollection &operator=(const PAttributesCollection &) = delete;
  // Deletes every named attribute while all fourteen collections still stand.
  ~PAttributesCollection() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // Fourteen chunks, one per collection, in a fixed order.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  void PushSortSteps(PSortSteps &Steps) override;
  PInterface &Interface() override { return FInterface; }
  void ExportPov(PPovStream &S) const override;
  PScene *Scene() const override;
  int DescendantCount() const override;
  POpticalAttribute *GetOpticalAttribute() override;
  // One comment line per kind that has attributes: "// ", the indentation, the count and the
  // kind's label.
  virtual void AttributesInfo(PPovStream &S) const;

  // Whether Optical is one of the fourteen collections of this container.
  bool IsCollection(const POptical *Optical) const;
  // The number of named attributes of the scene.
  int Count() const;
  // The attribute at Index of the flat numbering; "index out of bounds" outside 0 .. Count() - 1.
  POpticalAttribute *operator[](int Index) const;
  // The first attribute of that name in lookup order, or null.
  POpticalAttribute *operator[](const std::string &Name) const;
  // Calls Use with every attribute in the order of the flat numbering, each collection walked
  // once: indexing them one by one walks the collections again for each of tens of thousands.
  template <class F> void ForEach(F Use) const {
    for (int i = 0; i < CollectionCount; ++i) {
      const PAttributeCollection &Collection = *FlatOrder(i);
      for (int j = 0; j < Collection.Count(); ++j)
        Use(Collection[j]);
    }
  }

private:
  static constexpr int CollectionCount = 14;

  // The collections in the order of the chunk, of the export and of the dependency walk.
  std::array<PAttributeCollection *, CollectionCount> InFileOrder() const;
  // The collections in the flat numbering order.
  const PAttributeCollection *FlatOrder(int Index) const;

  PScene &FScene;
  PInterface FInterface;

public:
  PNormalMapCollection NormalMaps;
  PPigmentMapCollection PigmentMaps;
  PTextureMapCollection TextureMaps;
  PDensityMapCollection DensityMaps;
  PColorMapCollection ColorMaps;
  PFinishCollection Finishes;
  PMaterialCollection Materials;
  PInteriorCollection Interiors;
  PMediaCollection Medias;
  PDensityCollection Densities;
  PPigmentCollection Pigments;
  PSlopeMapCollection SlopeMaps;
  PNormalCollection Normals;
  PTextureCollection Textures;
};

} // namespace RVL
