#pragma once

#include <type_traits>
#include <utility>

namespace RVL {

// The class of the elements that a scene collection holds, as its indexing gives them. Commands
// keep the attributes they carry in this type, so that a collection that comes to hold its own
// class needs no change of the commands.
template <class Collection>
using TRVLCollectionElement =
    std::remove_pointer_t<decltype(std::declval<const Collection &>()[0])>;

} // namespace RVL
