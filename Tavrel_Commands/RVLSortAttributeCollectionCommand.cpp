#include "Tavrel_Commands/RVLSortAttributeCollectionCommand.h"

#include "Tavrel_Math/RVLAssertion.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace RVL {

int _stricmp(const std::string &a, const std::string &b) {
  auto Lower = [](char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u;
  };
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int d = Lower(a[i]) - Lower(b[i]);
    if (d != 0)
      return d;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

TRVLSortAttributeCollectionCommand::TRVLSortAttributeCollectionCommand(POptical *ACollection)
    : Collection(ACollection) {
  RVL_CHECK_TEXT(Collection != nullptr, "Collection != NULL");
  for (int i = 0; i < Collection->Interface().ChildCount(); ++i)
    OriginalOrderMap[Collection->Interface().Children(i)] = i;
}

TRVLSortAttributeCollectionCommand::~TRVLSortAttributeCollectionCommand() = default;

void TRVLSortAttributeCollectionCommand::Restore() {
  if (OnRestore)
    OnRestore(this);
}

void TRVLSortAttributeCollectionCommand::ReorderCollection() {
  RVL_CHECK_TEXT(Collection != nullptr, "Collection != NULL");
  POptical::PInterface &Parent = Collection->Interface();
  // Taken out from the last, where a removal moves no other child (taking the first of many
  // moved all the others each time), then put back in the order they stood.
  std::vector<POptical *> Children;
  while (Parent.ChildCount() > 0) {
    POptical *MyOptical = Parent.Children(Parent.ChildCount() - 1);
    MyOptical->Interface().DetachFromParent();
    RVL_CHECK_TEXT(MyOptical->Interface().Parent() == nullptr,
                   "MyOptical->Interface().Parent() == NULL");
    Children.push_back(MyOptical);
  }
  std::reverse(Children.begin(), Children.end());
  if (Sorted) {
    auto IndexOf = [this](POptical *Optical) {
      auto It = OriginalOrderMap.find(Optical);
      return It != OriginalOrderMap.end() ? It->second : INT_MAX;
    };
    std::stable_sort(Children.begin(), Children.end(),
                     [&](POptical *a, POptical *b) { return IndexOf(a) < IndexOf(b); });
  } else {
    // Stable in both directions: equal captions stay in the order they were taken out.
    const bool Up = Ascending;
    std::stable_sort(Children.begin(), Children.end(), [Up](POptical *a, POptical *b) {
      const int Order = _stricmp(a->Interface().Caption(), b->Interface().Caption());
      return Up ? Order < 0 : Order > 0;
    });
  }
  for (POptical *Child : Children)
    Child->Interface().InsertTo(Parent.ChildCount(), Parent);
  Parent.Unevaluate();
}

void TRVLSortAttributeCollectionCommand::CompareNodes(POptical::PInterface *Node1,
                                                      POptical::PInterface *Node2, int &Result) {
  RVL_CHECK_TEXT(Node1 != nullptr && Node1->Parent() != nullptr, "MyData1->Interface->Parent()");
  RVL_CHECK_TEXT(Node2 != nullptr && Node1->Parent() == Node2->Parent(),
                 "MyData1->Interface->Parent() == MyData2->Interface->Parent()");
  POptical *Optical1 = Node1->Optical();
  POptical *Optical2 = Node2->Optical();
  if (!Sorted) {
    Result = _stricmp(Optical1->Interface().Caption(), Optical2->Interface().Caption());
    return;
  }
  auto It1 = OriginalOrderMap.find(Optical1);
  auto It2 = OriginalOrderMap.find(Optical2);
  RVL_CHECK_TEXT(It1 != OriginalOrderMap.end(), "It1 != OriginalOrderMap.end()");
  RVL_CHECK_TEXT(It2 != OriginalOrderMap.end(), "It2 != OriginalOrderMap.end()");
  Result = It1->second - It2->second;
}

} // namespace RVL
