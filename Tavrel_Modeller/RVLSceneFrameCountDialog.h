#pragma once

#include <vector>

namespace RVL {

class PObject;
class PParameter;
class PScene;

// What the scene's frame-count editing needs to know about the scene's animation.
class TRVLSceneFrameCountDialog {
public:
  // The highest frame that holds a key in any track of the scene: the tracks of every object
  // of the scene tree and of every named attribute; 0 without keys or without a scene.
  static int GetSceneHighestFrame(PScene *Scene);
  // The highest key frame over the animated parameters of the object and all its descendants;
  // 0 without keys. Parameters is working storage.
  static int GetObjectHighestFrame(PObject *Object, std::vector<PParameter *> &Parameters);
};

} // namespace RVL
