#pragma once

namespace RVL {

class TRVLOptionsManager;

// The reader of the settings layout that came before the options tree. It runs at start instead
// of the tree's own reading when the store holds no "Tavrel3D options" key yet, and writes
// nothing.
class TRVLOptionsLegacy {
public:
  // Fills the tree from the older layout; a value the layout lacks keeps the set's default.
  static void Load(TRVLOptionsManager &manager);
};

} // namespace RVL
