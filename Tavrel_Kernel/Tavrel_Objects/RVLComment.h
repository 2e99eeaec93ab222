#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectProperty.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RVL {

// A user's comment on an object (a shape, a light, a camera, the scene): lines of free text
// stored with the object and written into the script as line comments just above it. An object
// holds at most one, as its comment property; the export flag keeps a comment out of the script
// without losing it.
class TAVREL3D_KERNEL_API PComment : public PObjectProperty {
public:
  class TAVREL3D_KERNEL_API PInterface : public PObjectProperty::PInterface {
  public:
    PInterface(PComment &AOwner, const PObjectPropertyInterfaceInfo &AInfo);
    // Bound to AOwner, with rhs's class information.
    PInterface(PComment &AOwner, const PInterface &rhs);
    PInterface(const PInterface &) = delete;
    PInterface &operator=(const PInterface &) = delete;
    ~PInterface() override;

    PComment *Owner() const override;
    // Makes the comment the object's comment; the object throws "property overwrite attempt"
    // when it holds another.
    void InsertTo(PObject::PInterface &Parent) override;
    // irOk when the object has no comment or this one, irOccupied when it has another.
    Insert_Result CanInsertTo(PObject::PInterface &Parent) override;

  private:
    PComment &FOwner;
  };

  // No line, exported.
  explicit PComment(const PObjectPropertyInterfaceInfo &AInfo);
  // The lines and the flag; no parent.
  PComment(const PComment &rhs);
  PComment &operator=(const PComment &) = delete;
  ~PComment() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The flag (from version 10090 on), the number of lines, the lines.
  void Save(PFiler &filer) const override;
  // Appends the lines read to those held; files before version 10090 keep the flag as it is.
  void Load(PFiler &filer) override;
  PInterface &Interface() override;
  // Each line as "//" and the line verbatim at the stream's indentation; nothing when the flag
  // is cleared or there is no line.
  void ExportPov(PPovStream &S) const override;
  PObjectProperty *Clone() const override;

  bool Export() const { return FExport; }
  void SetExport(bool Value) { FExport = Value; }
  // The lines, without line breaks; the comment dialog edits them in place.
  std::vector<std::string> &Strings() { return FStrings; }
  const std::vector<std::string> &Strings() const { return FStrings; }

private:
  bool FExport;
  std::vector<std::string> FStrings;
  PInterface FInterface;
};

} // namespace RVL
