#pragma once

namespace RVL {

class TRVLCustomOptions;

// Gives every set of the tree whose page exists the factory of its page. The program calls it
// once on its options tree, before the options dialog first opens. A set without a page shows
// its caption in the dialog. A new page plugs in with one row in the table of RVLOptionsFrames.cpp:
// the set's class and the page's class.
void RVLAttachOptionsFrames(TRVLCustomOptions &Root);

} // namespace RVL
