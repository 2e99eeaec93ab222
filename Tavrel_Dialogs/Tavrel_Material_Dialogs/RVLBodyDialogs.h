#pragma once

class QObject;

namespace RVL {

class TRVLCustomOpticalDialog;

// The body dialog of the given component name (the image map, bump map and material map bodies,
// the colour list, the four list bodies and the two solid colours), or null for another name.
TRVLCustomOpticalDialog *CreateBodyDialog(const char *Name, QObject *Owner);

} // namespace RVL
