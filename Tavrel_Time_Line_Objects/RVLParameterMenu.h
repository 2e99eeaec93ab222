#pragma once

#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace RVL {

class PParameter;
class PTrackFactory;
template <class T> class PFactoryCollection;
class TRVLImageList;

// The click handler that the generated leaves of a parameter menu take.
using TRVLParameterMenuClick = std::function<void(QAction *Leaf)>;

// Deletes every sub-item of the menu, from the last to the first, submenus with their own.
void ClearMenu(QMenu *Item);

// Fills Item with one leaf per parameter, in the parameters' order. With UseSubmenus, parameters
// whose dotted captions ("scale.x") share the segments up to Depth and continue after it are
// grouped under a submenu captioned with segment Depth, filled the same way one level deeper;
// a leaf is captioned with the rest of its caption after the first Depth segments. Without
// UseSubmenus every leaf is captioned with the whole caption. A leaf runs Click, is enabled only
// while its parameter has no track, and shows the image (from Images, when given) that the track
// factories give its parameter's track kind. Without parameters Item is hidden, else shown.
void BuildParameterMenu(QMenu *Item, const std::vector<PParameter *> &Parameters,
                        const PFactoryCollection<PTrackFactory> &TrackFactories, bool UseSubmenus,
                        int Depth, const TRVLParameterMenuClick &Click,
                        const TRVLImageList *Images = nullptr);

// The parameter caption a generated leaf stands for: its own caption after those of its parent
// submenus up to (not including) Root, joined with ".", with every "&" removed.
std::string ParameterMenuCaption(QAction *Leaf, const QMenu *Root);

} // namespace RVL
