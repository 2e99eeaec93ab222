/*
 * Joins a scene's fourteen attribute collections into one container by walking them in fixed
 * sequences. The flat order serves numbering, tree children, counting and teardown; the file order
 * serves saving, loading, export and the dependency walk; the lookup by name and the summary of
 * counts each have an order of their own. A further collection has to enter all four lists as well
 * as CollectionCount. The interface infos built at the top give each collection its caption and
 * are handed out by the constructor.
 */
#include "Tavrel_Kernel/Tavrel_Scene/RVLAttributesCollection.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"
#include "Tavrel_Math/RVLAssertion.h"

#include <array>

namespace RVL {

namespace {

// Sets only DefaultName, the field that Caption() reads back from the info; the other fields stay
// as the struct's default construction leaves them.
POpticalInterfaceInfoInitStruct Titled(const char *Title) {
  POpticalInterfaceInfoInitStruct Init;
  Init.DefaultName = Title;
  return Init;
}

} // namespace

PAttributesInterfaceInfoInitStruct PAttributesInterfaceInfo::StandardInit() {
  PAttributesInterfaceInfoInitStruct Init;
  Init.Attributes = Titled("Attributes");
  Init.ColorMaps = Titled("Color Maps");
  Init.Pigments = Titled("Pigments");
  Init.Finishes = Titled("Finishes");
  Init.Textures = Titled("Textures");
  Init.Interiors = Titled("Interiors");
  Init.Medias = Titled("Medias");
  Init.Densities = Titled("Densities");
  Init.Materials = Titled("Materials");
  Init.SlopeMaps = Titled("Slope Maps");
  Init.Normals = Titled("Normals");
  Init.NormalMaps = Titled("Normal Maps");
  Init.PigmentMaps = Titled("Pigment Maps");
  Init.DensityMaps = Titled("Density Maps");
  Init.TextureMaps = Titled("Texture Maps");
  return Init;
}

// Each info is matched to its record by name because the two declarations differ in order:
// PigmentMaps precedes DensityMaps in the init struct, but PigmentMapsInfo is declared last here.
// Initialising by position would swap captions.
PAttributesInterfaceInfo::PAttributesInterfaceInfo(const PAttributesInterfaceInfoInitStruct &Init)
    : AttributesInfo(Init.Attributes), ColorMapsInfo(Init.ColorMaps), PigmentsInfo(Init.Pigments),
      FinishesInfo(Init.Finishes), TexturesInfo(Init.Textures), InteriorsInfo(Init.Interiors),
      MediasInfo(Init.Medias), DensitiesInfo(Init.Densities), MaterialsInfo(Init.Materials),
      SlopeMapsInfo(Init.SlopeMaps), NormalsInfo(Init.Normals), NormalMapsInfo(Init.NormalMaps),
      DensityMapsInfo(Init.DensityMaps), TextureMapsInfo(Init.TextureMaps),
      PigmentMapsInfo(Init.PigmentMaps) {}

PAttributesInterfaceInfo::~PAttributesInterfaceInfo() {}

// The record is built at the first call and shared by later ones, so the reference stays valid
// until the program's static objects are destroyed.
const PAttributesInterfaceInfo &PAttributesInterfaceInfo::Standard() {
  static const PAttributesInterfaceInfo Info(StandardInit());
  return Info;
}

PAttributesCollection::PInterface::PInterface(PAttributesCollection &AOwner,
                                              const POpticalInterfaceInfo &AInfo)
    : POptical::PInterface(AInfo), FOwner(AOwner) {}

// Copies the base part of rhs but binds the new owner; taking over rhs.FOwner would make Owner(),
// Parent() and Children() answer for the source container.
PAttributesCollection::PInterface::PInterface(PAttributesCollection &AOwner, const PInterface &rhs)
    : POptical::PInterface(rhs), FOwner(AOwner) {}

PAttributesCollection::PInterface::~PInterface() {}

PItem *PAttributesCollection::PInterface::Owner() const { return &FOwner; }

std::string PAttributesCollection::PInterface::Caption() const { return Info().DefaultName; }

int PAttributesCollection::PInterface::ImageIndex() const { return Info().ImageIndex; }

std::string PAttributesCollection::PInterface::TopLevelCaption() const { return Caption(); }

int PAttributesCollection::PInterface::TopLevelImageIndex() const { return ImageIndex(); }

void PAttributesCollection::PInterface::DetachFromParent() { RVL_CHECK_TEXT(false, "false"); }

void PAttributesCollection::PInterface::InsertTo(int, POptical::PInterface &) {
  RVL_THROW("attempt reparent attributes collection");
}

// Refuses whatever the index and parent, in step with InsertTo, which throws for the same
// arguments.
InsertResult PAttributesCollection::PInterface::CanInsertTo(int, POptical::PInterface &) {
  return InsertResult(irNotAccepted, -1);
}

POptical *PAttributesCollection::PInterface::Children(int Index) const {
  // FlatOrder does not check its index, so the range is checked here: 0 gives ColorMaps, 13 gives
  // TextureMaps, 14 throws.
  if (Index < 0 || Index >= CollectionCount)
    RVL_THROW("index out of bounds");
  return const_cast<PAttributeCollection *>(FOwner.FlatOrder(Index));
}

int PAttributesCollection::PInterface::ChildCount() const { return CollectionCount; }

// Code that climbs the tree has to stop where an optical is its own parent, since it meets no null
// here.
POptical *PAttributesCollection::PInterface::Parent() const { return &FOwner; }

bool PAttributesCollection::PInterface::CanDelete() const { return false; }

bool PAttributesCollection::PInterface::CanClone() const { return false; }

POptical *PAttributesCollection::PInterface::Clone() const {
  RVL_THROW("attempt to clone an attribute collection");
}

// The list follows the declaration order, in which members are really built. FInterface therefore
// receives *this before any collection exists, and its constructor may keep the reference but not
// ask for children.
PAttributesCollection::PAttributesCollection(PScene &AScene, const PAttributesInterfaceInfo &AInfo)
    : FScene(AScene), FInterface(*this, AInfo.AttributesInfo),
      NormalMaps(AScene, AInfo.NormalMapsInfo), PigmentMaps(AScene, AInfo.PigmentMapsInfo),
      TextureMaps(AScene, AInfo.TextureMapsInfo), DensityMaps(AScene, AInfo.DensityMapsInfo),
      ColorMaps(AScene, AInfo.ColorMapsInfo), Finishes(AScene, AInfo.FinishesInfo),
      Materials(AScene, AInfo.MaterialsInfo), Interiors(AScene, AInfo.InteriorsInfo),
      Medias(AScene, AInfo.MediasInfo), Densities(AScene, AInfo.DensitiesInfo),
      Pigments(AScene, AInfo.PigmentsInfo), SlopeMaps(AScene, AInfo.SlopeMapsInfo),
      Normals(AScene, AInfo.NormalsInfo), Textures(AScene, AInfo.TexturesInfo) {}

PAttributesCollection::PAttributesCollection(PScene &AScene, const PAttributesCollection &rhs)
    : POptical(rhs), FScene(AScene), FInterface(*this, rhs.FInterface),
      NormalMaps(AScene, rhs.NormalMaps), PigmentMaps(AScene, rhs.PigmentMaps),
      TextureMaps(AScene, rhs.TextureMaps), DensityMaps(AScene, rhs.DensityMaps),
      ColorMaps(AScene, rhs.ColorMaps), Finishes(AScene, rhs.Finishes),
      Materials(AScene, rhs.Materials), Interiors(AScene, rhs.Interiors),
      Medias(AScene, rhs.Medias), Densities(AScene, rhs.Densities), Pigments(AScene, rhs.Pigments),
      SlopeMaps(AScene, rhs.SlopeMaps), Normals(AScene, rhs.Normals),
      Textures(AScene, rhs.Textures) {}

// The body runs before the destructors of the members, which is what keeps the collections
// standing during the loop.
PAttributesCollection::~PAttributesCollection() noexcept(false) {
  // A member's removal asks whether its parent is one of these collections, so every collection
  // is emptied while all of them still stand.
  for (int i = 0; i < CollectionCount; ++i)
    const_cast<PAttributeCollection *>(FlatOrder(i))->Clear();
}

// The index must lie in 0 to 13; the array access is unchecked. Reordering the entries renumbers
// the attributes seen through operator[](int) and ForEach. Raising CollectionCount without a new
// entry still compiles and leaves a null pointer in the last slot.
const PAttributeCollection *PAttributesCollection::FlatOrder(int Index) const {
  const std::array<const PAttributeCollection *, CollectionCount> Order{
      &ColorMaps, &Densities,  &DensityMaps, &Finishes,    &Interiors, &Materials, &Medias,
      &Normals,   &NormalMaps, &Pigments,    &PigmentMaps, &SlopeMaps, &Textures,  &TextureMaps};
  return Order[Index];
}

// Save and Load share this list, and Load picks the target by position alone: the second chunk
// goes into Finishes, although its flat index is 3. A change of order here changes the file
// layout. The const_cast lets one list serve the const Save and ExportPov as well as Load and
// PushSortSteps, which need mutable collections.
std::array<PAttributeCollection *, PAttributesCollection::CollectionCount>
PAttributesCollection::InFileOrder() const {
  auto *Self = const_cast<PAttributesCollection *>(this);
  return {&Self->ColorMaps,   &Self->Finishes,   &Self->Pigments,   &Self->SlopeMaps,
          &Self->Normals,     &Self->Interiors,  &Self->Textures,   &Self->Materials,
          &Self->Medias,      &Self->Densities,  &Self->NormalMaps, &Self->TextureMaps,
          &Self->PigmentMaps, &Self->DensityMaps};
}

std::uint32_t PAttributesCollection::Identifier() const { return idAttributesCollection; }

void PAttributesCollection::Save(PFiler &filer) const {
  for (PAttributeCollection *Collection : InFileOrder())
    filer << *Collection;
}

// Reads into the collections that already stand; none is created or replaced, so references to
// them stay valid.
void PAttributesCollection::Load(PFiler &filer) {
  for (PAttributeCollection *Collection : InFileOrder())
    filer >> *Collection;
}

void PAttributesCollection::PushSortSteps(PSortSteps &Steps) {
  for (PAttributeCollection *Collection : InFileOrder())
    Steps.Visit(Collection);
  // PItem's version is called by name, so POptical's walk does not add the children in another
  // order.
  PItem::PushSortSteps(Steps);
}

void PAttributesCollection::ExportPov(PPovStream &S) const {
  for (const PAttributeCollection *Collection : InFileOrder())
    Collection->ExportPov(S);
}

PScene *PAttributesCollection::Scene() const { return &FScene; }

// Adds up what the collections report below themselves, whereas Count() takes in their direct
// members only.
int PAttributesCollection::DescendantCount() const {
  int Sum = 0;
  for (int i = 0; i < CollectionCount; ++i)
    Sum += FlatOrder(i)->DescendantCount();
  return Sum;
}

POpticalAttribute *PAttributesCollection::GetOpticalAttribute() { return nullptr; }

void PAttributesCollection::AttributesInfo(PPovStream &S) const {
  // Both forms are stored in full because "finish" and "density" do not form their plural with a
  // plain s.
  struct Line {
    const PAttributeCollection *Collection;
    const char *Singular;
    const char *Plural;
  };
  const std::array<Line, CollectionCount> Lines{{
      {&ColorMaps, " color_map", " color_maps"},
      {&Finishes, " finish", " finishes"},
      {&Pigments, " pigment", " pigments"},
      {&Textures, " texture", " textures"},
      {&Interiors, " interior", " interiors"},
      {&Medias, " media", " medias"},
      {&Densities, " density", " densities"},
      {&Materials, " material", " materials"},
      {&SlopeMaps, " slope_map", " slope_maps"},
      {&Normals, " normal", " normals"},
      {&NormalMaps, " normal_map", " normal_maps"},
      {&TextureMaps, " texture_map", " texture_maps"},
      {&DensityMaps, " density_map", " density_maps"},
      {&PigmentMaps, " pigment_map", " pigment_maps"},
  }};
  for (const Line &L : Lines) {
    const int n = L.Collection->Count();
    if (n == 0)
      continue;
    S << "// ";
    // The label brings its own leading space: a count of 1 gives "1 finish", a count of 2 gives "2
    // finishes".
    S.Indent() << n << (n == 1 ? L.Singular : L.Plural) << "\n";
  }
}

// Compares addresses and does not dereference Optical, so null simply gives false.
bool PAttributesCollection::IsCollection(const POptical *Optical) const {
  for (int i = 0; i < CollectionCount; ++i)
    if (FlatOrder(i) == Optical)
      return true;
  return false;
}

// Nothing is cached: each call asks all the collections again, so the sum follows additions and
// removals at once.
int PAttributesCollection::Count() const {
  int Sum = 0;
  for (int i = 0; i < CollectionCount; ++i)
    Sum += FlatOrder(i)->Count();
  return Sum;
}

POpticalAttribute *PAttributesCollection::operator[](int Index) const {
  // A negative index must be refused before the loop: -1 is less than even an empty collection's
  // count and would be passed on to ColorMaps.
  if (Index < 0)
    RVL_THROW("index out of bounds");
  // Index is reduced by the size of each collection passed over. With 2 color maps, no densities
  // and 3 density maps, index 4 becomes 2, stays 2, and then selects DensityMaps[2]. An index
  // equal to Count() outlasts the loop and throws.
  for (int i = 0; i < CollectionCount; ++i) {
    const PAttributeCollection *Collection = FlatOrder(i);
    if (Index < Collection->Count())
      return (*Collection)[Index];
    Index -= Collection->Count();
  }
  RVL_THROW("index out of bounds");
}

POpticalAttribute *PAttributesCollection::operator[](const std::string &Name) const {
  // This order matters only when two kinds hold the same name: a pigment then wins over a finish,
  // though finishes come first in the flat numbering.
  const std::array<const PAttributeCollection *, CollectionCount> Order{
      &ColorMaps, &Pigments,  &Finishes, &Textures,   &Materials,   &Medias,      &Densities,
      &Interiors, &SlopeMaps, &Normals,  &NormalMaps, &PigmentMaps, &TextureMaps, &DensityMaps};
  for (const PAttributeCollection *Collection : Order)
    if (POpticalAttribute *Found = (*Collection)[Name])
      return Found;
  return nullptr;
}

} // namespace RVL
