#pragma once

namespace RVL {

class TRVLCustomRegistry;
class TRVLOptionsManager;

// The reader of the flat settings layout that came before the options tree: sections directly
// under the program's key. It writes nothing; the imported values reach the tree's own layout
// when the tree is saved.
class TRVLOptionsLegacy {
public:
  // Whether the store holds any section of the older layout. On an account that has neither
  // layout there is nothing to import, and the tree reads its defaults instead.
  static bool HasOlderLayout();
  // Fills the tree from the older layout; a value the layout lacks leaves the property as it
  // was. A stored number that a setter would refuse leaves it as it was too, and is named to the
  // reporter, when there is one, as "<section>\<value name>".
  static void Load(TRVLOptionsManager &manager) { Load(manager, nullptr); }
  static void Load(TRVLOptionsManager &manager, const TRVLCustomRegistry *reporter);
};

} // namespace RVL
