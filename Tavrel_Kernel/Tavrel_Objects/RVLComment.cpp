/*
 * Keeps a list of text lines and an export flag, and carries both through the filer, the script
 * writer and cloning. Inserting goes by double dispatch: the interface hands its owner to the
 * parent's interface, which decides. Save and Load must agree on the order of flag, count and
 * lines.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLComment.h"

#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"

namespace RVL {

namespace {

// Files before this version hold no export flag.
constexpr std::uint32_t CommentExportFlagSinceVersion = 10090;

} // namespace

PComment::PInterface::PInterface(PComment &AOwner, const PObjectPropertyInterfaceInfo &AInfo)
    : PObjectProperty::PInterface(AInfo), FOwner(AOwner) {}

PComment::PInterface::PInterface(PComment &AOwner, const PInterface &rhs)
    : PObjectProperty::PInterface(rhs), FOwner(AOwner) {}

PComment::PInterface::~PInterface() = default;

PComment *PComment::PInterface::Owner() const { return &FOwner; }

void PComment::PInterface::InsertTo(PObject::PInterface &Parent) { Parent.InsertComment(FOwner); }

Insert_Result PComment::PInterface::CanInsertTo(PObject::PInterface &Parent) {
  return Parent.CanInsertComment(FOwner);
}

PComment::PComment(const PObjectPropertyInterfaceInfo &AInfo)
    : FExport(true), FInterface(*this, AInfo) {}

// The interface is built anew around this object, since its owner reference cannot be reseated
// after construction.
PComment::PComment(const PComment &rhs)
    : PObjectProperty(rhs), FExport(rhs.FExport), FStrings(rhs.FStrings),
      FInterface(*this, rhs.FInterface) {}

PComment::~PComment() noexcept(false) = default;

std::uint32_t PComment::Identifier() const { return idComment; }

void PComment::Save(PFiler &filer) const {
  PObjectProperty::Save(filer);
  // Written without a version test, as only Load has to deal with the older layout.
  filer << FExport;
  filer << static_cast<std::uint32_t>(FStrings.size());
  for (const std::string &Line : FStrings)
    filer << Line;
}

void PComment::Load(PFiler &filer) {
  PObjectProperty::Load(filer);
  // A newly constructed comment read from an older file stays exported, because the constructor
  // set the flag to true.
  if (filer.FileVersion() >= CommentExportFlagSinceVersion)
    filer >> FExport;
  std::uint32_t Count = 0;
  filer >> Count;
  // Lines are read one by one, never reserved from the count: a damaged count ends at the
  // chunk's end with a filer exception instead of a huge allocation.
  for (std::uint32_t i = 0; i < Count; ++i) {
    std::string Line;
    filer >> Line;
    FStrings.push_back(Line);
  }
}

PComment::PInterface &PComment::Interface() { return FInterface; }

void PComment::ExportPov(PPovStream &S) const {
  if (!FExport)
    return;
  // The prefix is written once per string, so the one-line-per-string rule keeps all the text
  // inside the script comment.
  for (const std::string &Line : FStrings)
    S.Indent() << "//" << Line << "\n";
}

PObjectProperty *PComment::Clone() const { return new PComment(*this); }

} // namespace RVL
