// The "New Track" submenu of parameters: its grouping by dotted captions, the leaves' states and
// pictures, and the caption a clicked leaf maps back to.
#include "Tavrel_Time_Line_Objects/RVLParameterMenu.h"

#include "Tavrel3D_Controls/RVLImageList.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace {

// One line per item, indented by depth: "caption" for a leaf ("caption -" when disabled),
// "caption >" for a submenu.
void ParameterMenuOutline(const QMenu *Menu, int Depth, std::vector<std::string> &Lines) {
  for (QAction *Action : Menu->actions()) {
    const std::string Indent(static_cast<std::size_t>(Depth) * 2, ' ');
    if (QMenu *Sub = QMenu::menuInAction(Action)) {
      Lines.push_back(Indent + Sub->title().toStdString() + " >");
      ParameterMenuOutline(Sub, Depth + 1, Lines);
    } else {
      Lines.push_back(Indent + Action->text().toStdString() + (Action->isEnabled() ? "" : " -"));
    }
  }
}

// Walks depth first in the order shown, so the leaves come out in the order of the parameter list
// the menu was built from. The tests rely on this when they compare clicked captions one by one.
QList<QAction *> ParameterMenuLeaves(const QMenu *Menu) {
  QList<QAction *> Leaves;
  for (QAction *Action : Menu->actions()) {
    if (QMenu *Sub = QMenu::menuInAction(Action))
      Leaves += ParameterMenuLeaves(Sub);
    else
      Leaves.push_back(Action);
  }
  return Leaves;
}

class ParameterMenu : public testing::Test {
protected:
  // The 2 in the track info is the index of the picture the leaves are expected to show, so at
  // least three pictures have to be in the list.
  ParameterMenu() : Images(QSize(16, 16)) {
    PTrackInterfaceInfoInitStruct Init{2, nullptr, nullptr, nullptr};
    Factories.RegisterFactory(idFloatTrack, new PTemplateTrackFactory<PFloatTrack>(Init));
    for (int I = 0; I < 3; ++I) {
      QPixmap Picture(16, 16);
      Picture.fill(QColor(I * 80, 0, 0));
      Images.Images.push_back(QIcon(Picture));
    }
    Root.setTitle(QStringLiteral("New Track"));
  }
  // Each track is detached from its parameter and deleted here, while the parameters still exist:
  // the members are destroyed after this body has run. Parameters without a track need nothing.
  ~ParameterMenu() override {
    for (auto &Parameter : Parameters)
      if (Parameter->Track() != nullptr) {
        PTrack *Track = Parameter->Track();
        Track->Interface().DetachFromParent();
        delete Track;
      }
  }
  // Parameters made by earlier calls stay alive until the fixture ends, so a test can build the
  // menu several times. The returned pointers own nothing; they stay valid when Parameters grows,
  // because growth moves the unique_ptrs and not the parameters.
  std::vector<PParameter *> Make(const std::vector<std::string> &Captions) {
    std::vector<PParameter *> List;
    for (const std::string &Caption : Captions) {
      Parameters.push_back(
          std::make_unique<PFloatParameter>(PCaption(Caption), PParameter::PInterface::pkShape));
      List.push_back(Parameters.back().get());
    }
    return List;
  }
  // Fills Root and returns its outline as read back from the finished menu. A click on a leaf
  // appends to Clicked the caption that ParameterMenuCaption works out from the leaf and Root, so
  // building and mapping back are tested together.
  std::vector<std::string> Build(const std::vector<PParameter *> &List, bool UseSubmenus) {
    BuildParameterMenu(
        &Root, List, Factories, UseSubmenus, 0,
        [this](QAction *Leaf) { Clicked.push_back(ParameterMenuCaption(Leaf, &Root)); }, &Images);
    std::vector<std::string> Lines;
    ParameterMenuOutline(&Root, 0, Lines);
    return Lines;
  }

  PFactoryCollection<PTrackFactory> Factories;
  TRVLImageList Images;
  QMenu Root;
  std::vector<std::unique_ptr<PFloatParameter>> Parameters;
  std::vector<std::string> Clicked;
};

TEST_F(ParameterMenu, GroupsDottedCaptionsIntoSubmenusAndMapsEveryLeafBack) {
  struct TCase {
    const char *Name;
    std::vector<std::string> Captions;
    bool UseSubmenus;
    std::vector<std::string> Outline;
  };
  const std::vector<TCase> Cases = {
      {"vector and a plain parameter",
       {"scale.x", "scale.y", "scale.z", "radius"},
       true,
       {"scale >", "  x", "  y", "  z", "radius"}},
      {"flat without submenus",
       {"scale.x", "scale.y", "scale.z", "radius"},
       false,
       {"scale.x", "scale.y", "scale.z", "radius"}},
      // A dotted caption that no neighbour shares stays one leaf with its whole caption.
      {"lonely dotted caption",
       {"radius", "location.x", "angle"},
       true,
       {"radius", "location.x", "angle"}},
      {"two levels",
       {"texture.rotate.x", "texture.rotate.y", "texture.scale", "texture.turb"},
       true,
       {"texture >", "  rotate >", "    x", "    y", "  scale", "  turb"}},
      // Only neighbours group: the same prefix further down starts a submenu of its own.
      {"split prefixes",
       {"a.x", "a.y", "b", "a.z", "a.w"},
       true,
       {"a >", "  x", "  y", "b", "a >", "  z", "  w"}},
      // A plain caption equal to a group's prefix is no member of the group.
      {"prefix as a parameter",
       {"color", "color.red", "color.green"},
       true,
       {"color", "color >", "  red", "  green"}},
  };
  // Root is not emptied between the cases, so each Build also has to remove the items the case
  // before left in it.
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const std::vector<PParameter *> List = Make(Case.Captions);
    EXPECT_EQ(Build(List, Case.UseSubmenus), Case.Outline);
    EXPECT_TRUE(Root.menuAction()->isVisible());
    Clicked.clear();
    // Each click must give back the whole dotted caption: in the two-level case the leaf x, under
    // rotate under texture, has to yield texture.rotate.x.
    for (QAction *Leaf : ParameterMenuLeaves(&Root))
      Leaf->trigger();
    EXPECT_EQ(Clicked, Case.Captions);
  }
}

TEST_F(ParameterMenu, LeavesShowTheTrackPictureAndAreDisabledForAnimatedParameters) {
  const std::vector<PParameter *> List = Make({"size.x", "size.y", "angle"});
  auto *Track = new PFloatTrack(Factories.GetInfo(idFloatTrack));
  // The downcast holds because Make creates nothing but float parameters. List[1] is size.y, so
  // that leaf alone must come out disabled while its submenu stays enabled.
  static_cast<PFloatParameter *>(List[1])->SetTrack(Track);
  EXPECT_EQ(Build(List, true), (std::vector<std::string>{"size >", "  x", "  y -", "angle"}));
  for (QAction *Leaf : ParameterMenuLeaves(&Root))
    EXPECT_EQ(Leaf->icon().cacheKey(), Images.Images[2].cacheKey());
}

TEST_F(ParameterMenu, RebuildingReplacesTheItemsAndNoParametersHideTheItem) {
  Build(Make({"a.x", "a.y", "b"}), true);
  EXPECT_EQ(Build(Make({"c"}), true), std::vector<std::string>{"c"});
  // The first build made a submenu for a. It must be gone already, as no event loop runs here that
  // could carry out a deferred deletion.
  EXPECT_EQ(Root.findChildren<QMenu *>().size(), 0);
  EXPECT_TRUE(Build({}, true).empty());
  EXPECT_FALSE(Root.menuAction()->isVisible());
  // The leaves were deleted, not only taken out of the menu.
  const QMenu Fresh;
  // A menu owns an action of its own, the one that stands for it in a parent menu, so the count is
  // compared with a fresh menu's and not with zero.
  EXPECT_EQ(Root.findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly).size(),
            Fresh.findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly).size());
}

TEST_F(ParameterMenu, TheMappedCaptionDropsAcceleratorMarks) {
  Build(Make({"scale.x", "scale.y"}), true);
  QMenu *Sub = QMenu::menuInAction(Root.actions().at(0));
  ASSERT_NE(Sub, nullptr);
  // The menu may mark accelerators in the captions it shows.
  Sub->setTitle(QStringLiteral("&scale"));
  // The title supplies the prefix and the action's text the last part, so a mark left in either of
  // them would show up in the joined caption.
  Sub->actions().at(1)->setText(QStringLiteral("&y"));
  EXPECT_EQ(ParameterMenuCaption(Sub->actions().at(1), &Root), "scale.y");
}

} // namespace
} // namespace RVL
