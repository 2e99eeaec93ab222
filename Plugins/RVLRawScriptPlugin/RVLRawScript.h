#pragma once

#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectProperty.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLObjectPropertyPluginFactoryCollection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RVL {

// Where a raw script goes in the exported scene, relative to the object that carries it.
enum Export_Position : std::uint8_t { epDoNotExport = 0, epBeforeObject = 1, epAfterObject = 2 };

// Lines of POV-Ray script that the user types and that the scene's export copies verbatim just
// before or just after the object carrying them. Nothing checks the script: whatever the lines
// hold reaches the renderer unchanged. An object carries at most one.
class PRawScript : public PObjectProperty {
public:
  class PInterface : public PObjectProperty::PInterface {
  public:
    PInterface(PRawScript &AOwner, const PObjectPropertyInterfaceInfo &AInfo);
    // Bound to AOwner, with rhs's class information.
    PInterface(PRawScript &AOwner, const PInterface &rhs);
    PInterface(const PInterface &) = delete;
    PInterface &operator=(const PInterface &) = delete;
    ~PInterface() override;

    PRawScript *Owner() const override;
    // The object refuses a second raw script with the kernel's "plugin property overwrite
    // attempt".
    void InsertTo(PObject::PInterface &Parent) override;
    Insert_Result CanInsertTo(PObject::PInterface &Parent) override;

  private:
    PRawScript &FOwner;
  };

  // No line, written after the object.
  explicit PRawScript(const PObjectPropertyInterfaceInfo &AInfo);
  // The lines and the position; no parent.
  PRawScript(const PRawScript &rhs);
  PRawScript &operator=(const PRawScript &) = delete;
  ~PRawScript() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The plug-in header, the position, the number of lines, the lines.
  void Save(PFiler &filer) const override;
  // Appends the lines read; a stored position outside 0..2 reads as "do not export".
  void Load(PFiler &filer) override;
  PInterface &Interface() override;
  // The lines between a begin and an end comment naming the object, in the half of the
  // object's export that the position names (PPovStream::AfterItem); nothing without lines.
  void ExportPov(PPovStream &S) const override;
  PObjectProperty *Clone() const override;

  Export_Position ExportPosition() const { return FExportPosition; }
  void SetExportPosition(Export_Position Value) { FExportPosition = Value; }
  // The lines, without line ends; the editor changes them in place.
  std::vector<std::string> &Strings() { return FStrings; }
  const std::vector<std::string> &Strings() const { return FStrings; }

private:
  Export_Position FExportPosition;
  std::vector<std::string> FStrings;
  PInterface FInterface;
};

// The raw-script plug-in's factory: properties bound to its interface information.
class PRawScriptPluginFactory : public PObjectPropertyPluginFactory {
public:
  explicit PRawScriptPluginFactory(const PObjectPropertyPluginInterfaceInfoInitStruct &Init);
  ~PRawScriptPluginFactory() noexcept override;

  // A new property owned by the caller.
  PObjectProperty *Create() const override;
};

// The plug-in's versions, written in every raw-script record.
constexpr unsigned int RawScriptPluginVersion = 1000;
constexpr unsigned int RawScriptPluginOldestCompatibleVersion = 1000;

} // namespace RVL
