#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Opticals/RVLNonPatternedTextureBody.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RVL {

class PFinish;
class PNormal;
class PPigment;

// The body of a plain texture: at most one pigment, one normal and one finish, written in that
// order between the braces that the texture writes. Each part is owned and registered with the
// body; a setter never deletes the part it replaces.
class TAVREL3D_KERNEL_API PPlainTextureBody : public PNonPatternedTextureBody {
public:
  class TAVREL3D_KERNEL_API PInterface : public PNonPatternedTextureBody::PInterface {
  public:
    PInterface(PPlainTextureBody &AOwner, const POpticalInterfaceInfo &AInfo);
    PInterface(PPlainTextureBody &AOwner, const PInterface &rhs);
    ~PInterface() override;

    PPlainTextureBody *Owner() const override;
    // The pigment, the normal and the finish, skipping empty places.
    POptical *Children(int Index) const override;
    int ChildCount() const override;
    void InsertPigment(int Index, PPigment &rhs) override;
    InsertResult CanInsertPigment(int Index, PPigment &rhs) override;
    void InsertNormal(int Index, PNormal &rhs) override;
    InsertResult CanInsertNormal(int Index, PNormal &rhs) override;
    void InsertFinish(int Index, PFinish &rhs) override;
    InsertResult CanInsertFinish(int Index, PFinish &rhs) override;
    void LoadVerbs(POpticalVerbs &Verbs) const override;
    // "pigment", "normal" and "finish" while that place is empty.
    bool GetVerbStatus(const std::string &Verb) const override;
    POpticalAttribute *InvokeParser(PNonPatternedTexture *Parent, PAbstractParser &Parser) override;
    // The pigment's colour; false without a pigment.
    bool GetColor(PModelColor &Color) override;
    // The normal's and the pigment's reports (the warning "no pigment given" without a
    // pigment), then the finish's.
    void LoadScriptReport(PScriptSanityCheckReport &Report, bool CheckTexture) override;

  private:
    PPlainTextureBody &FOwner;
  };

  // An empty body.
  explicit PPlainTextureBody(const POpticalInterfaceInfo &AInfo);
  // A deep copy: every part is cloned.
  PPlainTextureBody(const PPlainTextureBody &rhs);
  ~PPlainTextureBody() noexcept(false) override;

  std::uint32_t Identifier() const override;
  // The base, then the pigment, the normal and the finish, each when held.
  void Save(PFiler &filer) const override;
  void Load(PFiler &filer) override;
  PInterface &Interface() override { return FInterface; }
  // The pigment, the normal and the finish blocks, none of them declared.
  void ExportPov(PPovStream &S) const override;
  void DoRemoveCustomAttribute(PCustomOpticalAttribute *rhs) override;
  PPlainTextureBody *Clone() const override;
  bool IsLayered() const override;
  // The blocks, then every inherited transform.
  void DoExportPov(PPovStream &S, std::vector<PPatternTransform *> &Inherited) const override;

  PPigment *Pigment() const { return FPigment; }
  void SetPigment(PPigment *rhs);
  PNormal *Normal() const { return FNormal; }
  void SetNormal(PNormal *rhs);
  PFinish *Finish() const { return FFinish; }
  void SetFinish(PFinish *rhs);

private:
  PPigment *FPigment;
  PFinish *FFinish;
  PNormal *FNormal;
  PInterface FInterface;
};

} // namespace RVL
