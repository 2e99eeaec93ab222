#pragma once

#include <vector>

namespace RVL {

class POpticalProperty;
class PSceneItem;

// The material editor's selection: the optical of the focused node and, optionally, one of its
// optical properties. PropertyIndex is -1 whenever no property is selected (always without an
// optical); a valid index points into PropertiesVector, the optical's properties as they were
// when the index was set.
class TRVLOpticalsSelectionInfo {
public:
  TRVLOpticalsSelectionInfo();

  PSceneItem *Optical() const { return FOptical; }
  // A new optical drops the property selection; the same optical changes nothing.
  void SetOptical(PSceneItem *rhs);
  int PropertyIndex() const { return FPropertyIndex; }
  // Needs an optical ("FOptical != NULL"); an index >= 0 refills PropertiesVector and must lie in
  // it ("rhs < (int) PropertiesVector.size()"). The current index changes nothing.
  void SetPropertyIndex(int rhs);
  // The property at PropertyIndex as listed when it was set, or null.
  POpticalProperty *SelectedProperty() const;

  std::vector<POpticalProperty *> PropertiesVector;
  // The last mouse press in the tree hit a node's label area.
  bool ClickedOnLabel = false;

private:
  PSceneItem *FOptical = nullptr;
  int FPropertyIndex = -1;
};

} // namespace RVL
