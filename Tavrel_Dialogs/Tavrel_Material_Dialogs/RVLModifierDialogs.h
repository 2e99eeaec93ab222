#pragma once

class QObject;

namespace RVL {

class TRVLCustomOpticalDialog;

// The controller of the modifier dialog whose component name is Name (reflection, iridescence,
// interior, scattering, media, the turbulences and warps, the pattern transform, the wave and
// normal modifiers, the quick colour and the collection preview), owned by Owner; null for any
// other name.
TRVLCustomOpticalDialog *CreateModifierDialog(const char *Name, QObject *Owner);

} // namespace RVL
