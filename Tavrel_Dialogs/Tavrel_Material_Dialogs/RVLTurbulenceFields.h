#pragma once

#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"

#include <cstdint>
#include <functional>

class QObject;
class QWidget;

namespace RVL {

// The classical turbulence's fields, shared by the turbulence of a pattern and the turbulence
// warp, whose kernel classes hold the same four settings under the same names: the vector, the
// octaves, lambda and omega. Codes: 0, 1, 2 the vector's x, y, z, 3 octaves, 4 lambda, 5 omega.
namespace TurbulenceFields {

struct TControls {
  TRVLEdit *X = nullptr, *Y = nullptr, *Z = nullptr;
  TRVLSpinEdit *Octaves = nullptr, *Omega = nullptr, *Lambda = nullptr;
};

// Lays the six fields out on Form and gives each the one commit handler.
TControls Build(QWidget *Form, const std::function<void(QObject *)> &Changed);

template <class TOptical> void Load(const TControls &C, TOptical &Optical) {
  C.X->SetValue(Optical.Turbulence[0]);
  C.Y->SetValue(Optical.Turbulence[1]);
  C.Z->SetValue(Optical.Turbulence[2]);
  C.Octaves->SetValue(Optical.Octaves());
  C.Omega->SetValue(Optical.Omega());
  C.Lambda->SetValue(Optical.Lambda());
}

// Swaps the stored setting of Code with the optical's (the vector's components kept as floats);
// any other code swaps nothing.
template <class TOptical>
void Swap(TOptical &Optical, std::uint8_t Code, float &Value, std::int32_t &Octaves) {
  if (Code <= 2) {
    const float Current = static_cast<float>(Optical.Turbulence[Code]);
    Optical.Turbulence[Code] = Value;
    Value = Current;
  } else if (Code == 3) {
    const std::int32_t Current = Optical.Octaves();
    Optical.SetOctaves(Octaves);
    Octaves = Current;
  } else if (Code == 4) {
    const float Current = Optical.Lambda();
    Optical.SetLambda(Value);
    Value = Current;
  } else if (Code == 5) {
    const float Current = Optical.Omega();
    Optical.SetOmega(Value);
    Value = Current;
  }
}

// A committed field: stores the optical's setting in the command (Code, Value, Octaves), then
// writes the field's value. False, writing nothing, for a sender that is none of the fields.
template <class TOptical, class TCommand>
bool Apply(const TControls &C, QObject *Sender, TOptical &Optical, TCommand &Command) {
  const QObject *Components[] = {C.X, C.Y, C.Z};
  for (int i = 0; i < 3; ++i)
    if (Sender == Components[i]) {
      Command.Code = static_cast<std::uint8_t>(i);
      Command.Value = static_cast<float>(Optical.Turbulence[i]);
      Optical.Turbulence[i] = static_cast<TRVLEdit *>(Sender)->Value();
      return true;
    }
  if (Sender == C.Octaves) {
    Command.Code = 3;
    Command.Octaves = Optical.Octaves();
    Optical.SetOctaves(static_cast<int>(C.Octaves->GetValue()));
  } else if (Sender == C.Omega) {
    Command.Code = 5;
    Command.Value = Optical.Omega();
    Optical.SetOmega(static_cast<float>(C.Omega->GetValue()));
  } else if (Sender == C.Lambda) {
    Command.Code = 4;
    Command.Value = Optical.Lambda();
    Optical.SetLambda(static_cast<float>(C.Lambda->GetValue()));
  } else {
    return false;
  }
  return true;
}

} // namespace TurbulenceFields

} // namespace RVL
