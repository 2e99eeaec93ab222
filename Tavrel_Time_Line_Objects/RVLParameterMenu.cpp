/*
 * Builds a parameter menu from dotted captions and turns an entry back into its caption.
 * BuildParameterMenu walks the list once, adds a leaf for a lone parameter and hands a run of
 * neighbours with a common prefix to itself one level deeper. Grouping compares neighbours, so
 * equal prefixes that stand apart in the list give separate submenus. Leaves and submenus are made
 * children of the menu that shows them: ClearMenu decides by that parent what to delete, and
 * ParameterMenuCaption climbs the same parents to rebuild the caption.
 */
#include "Tavrel_Time_Line_Objects/RVLParameterMenu.h"

#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLParameter.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLTemplateFactoryCollection.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLTrackFactory.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLException.h"

#include <QAction>
#include <QMenu>

#include <cstddef>

namespace RVL {

namespace {

// The length of the caption's first Count segments (without the dot that ends the last), or
// std::string::npos when the caption has no more than Count segments.
std::size_t ParameterMenuPrefixLength(const std::string &Caption, int Count) {
  // For "a.b.c" and Count 2 the first search stops at 1, the second starts at 2 and stops at 3,
  // the length of "a.b".
  std::size_t End = 0;
  for (int I = 0; I < Count; ++I) {
    End = Caption.find('.', I == 0 ? 0 : End + 1);
    if (End == std::string::npos)
      return std::string::npos;
  }
  return End;
}

// The caption after its first Count segments and their dots.
std::string ParameterMenuRest(const std::string &Caption, int Count) {
  if (Count <= 0)
    return Caption;
  // "scale.x" with Count 1 gives End 5 and the rest "x"; a caption with too few segments comes
  // back whole.
  const std::size_t End = ParameterMenuPrefixLength(Caption, Count);
  return End == std::string::npos ? Caption : Caption.substr(End + 1);
}

// The segment Index of a dotted caption.
std::string ParameterMenuSegment(const std::string &Caption, int Index) {
  const std::size_t Start = Index == 0 ? 0 : ParameterMenuPrefixLength(Caption, Index);
  if (Start == std::string::npos)
    return std::string();
  const std::size_t From = Index == 0 ? 0 : Start + 1;
  const std::size_t End = Caption.find('.', From);
  return Caption.substr(From, End == std::string::npos ? std::string::npos : End - From);
}

// Whether Caption lies in the group whose common text (the first Depth + 1 segments) is Prefix:
// it shares that text and continues after it.
bool ParameterMenuInGroup(const std::string &Caption, const std::string &Prefix) {
  // The size test asks for at least one character after the dot and keeps the index below in
  // range: "scale." is not in the group "scale", nor is "scaleX.y".
  return Caption.size() > Prefix.size() + 1 && Caption.compare(0, Prefix.size(), Prefix) == 0 &&
         Caption[Prefix.size()] == '.';
}

void AddParameterMenuLeaf(QMenu *Item, PParameter *Parameter, const std::string &Caption,
                          const PFactoryCollection<PTrackFactory> &TrackFactories,
                          const TRVLParameterMenuClick &Click, const TRVLImageList *Images) {
  auto *Leaf = new QAction(QString::fromStdString(Caption), Item);
  Leaf->setEnabled(Parameter->Track() == nullptr);
  if (Images != nullptr) {
    int Index = -1;
    try {
      Index = TrackFactories.GetImageIndex(Parameter->Interface().TrackId());
    } catch (const PException &) {
      // A parameter whose track kind has no factory is listed without a picture.
      Index = -1;
    }
    if (Index >= 0 && Index < Images->Count())
      Leaf->setIcon(Images->Images[Index]);
  }
  // The handler is copied into the connection, which ends with the leaf; an empty handler is not
  // connected, because calling it would throw.
  if (Click)
    QObject::connect(Leaf, &QAction::triggered, Leaf, [Leaf, Click] { Click(Leaf); });
  Item->addAction(Leaf);
}

} // namespace

void ClearMenu(QMenu *Item) {
  // A copy of the list, so deleting actions does not disturb the walk.
  const QList<QAction *> Items = Item->actions();
  for (auto It = Items.rbegin(); It != Items.rend(); ++It) {
    QAction *Action = *It;
    if (QMenu *Sub = QMenu::menuInAction(Action); Sub != nullptr && Sub->parent() == Item) {
      ClearMenu(Sub);
      delete Sub;
    } else if (Action->parent() == Item) {
      delete Action;
    } else {
      // An action or submenu with another parent is taken out of the menu but left to its owner.
      Item->removeAction(Action);
    }
  }
}

void BuildParameterMenu(QMenu *Item, const std::vector<PParameter *> &Parameters,
                        const PFactoryCollection<PTrackFactory> &TrackFactories, bool UseSubmenus,
                        int Depth, const TRVLParameterMenuClick &Click,
                        const TRVLImageList *Images) {
  ClearMenu(Item);
  Item->menuAction()->setVisible(!Parameters.empty());
  std::size_t I = 0;
  while (I < Parameters.size()) {
    PParameter *Current = Parameters[I];
    const std::string &Caption = Current->Interface().Caption();
    if (UseSubmenus && I + 1 < Parameters.size()) {
      const std::size_t PrefixLength = ParameterMenuPrefixLength(Caption, Depth + 1);
      if (PrefixLength != std::string::npos) {
        const std::string Prefix = Caption.substr(0, PrefixLength);
        // For "pos.x", "pos.y", "color" the run from 0 ends at 2 and becomes a submenu; a run of
        // one stays a leaf.
        std::size_t End = I + 1;
        while (End < Parameters.size() &&
               ParameterMenuInGroup(Parameters[End]->Interface().Caption(), Prefix))
          ++End;
        if (End > I + 1) {
          auto *Sub = new QMenu(QString::fromStdString(ParameterMenuSegment(Caption, Depth)), Item);
          Item->addMenu(Sub);
          const std::vector<PParameter *> Group(Parameters.begin() + static_cast<long>(I),
                                                Parameters.begin() + static_cast<long>(End));
          // The captions are passed on uncut; the greater Depth makes "pos.x" a leaf "x".
          BuildParameterMenu(Sub, Group, TrackFactories, true, Depth + 1, Click, Images);
          I = End;
          continue;
        }
      }
    }
    AddParameterMenuLeaf(Item, Current, UseSubmenus ? ParameterMenuRest(Caption, Depth) : Caption,
                         TrackFactories, Click, Images);
    ++I;
  }
}

std::string ParameterMenuCaption(QAction *Leaf, const QMenu *Root) {
  QString Caption = Leaf->text();
  // Titles go in front while climbing, so a leaf "x" under "scale" becomes "scale.x".
  for (auto *Menu = qobject_cast<QMenu *>(Leaf->parent()); Menu != nullptr && Menu != Root;
       Menu = qobject_cast<QMenu *>(Menu->parent()))
    Caption = Menu->title() + QLatin1Char('.') + Caption;
  return Caption.remove(QLatin1Char('&')).toStdString();
}

} // namespace RVL
