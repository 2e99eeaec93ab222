// The navigator's history over real scene models: pushes, moves over valid and invalid entries,
// scene changes of items and of groups, the buffer limit, and both failure paths.

#include "Tavrel_Dialogs/Tavrel_Object_Dialogs/RVLNavigator.h"
#include "Tavrel_Kernel/testsupport/RVLSceneFileTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace RVL {
namespace {

using SceneFileTest::AddTopLevel;
using SceneFileTest::CreateModel;

// A box whose ancestry question fails on demand.
class TTroubledBox : public PBox {
public:
  TTroubledBox() : PBox(TestDoubles::ModelInfo()) { SetName("Troubled"); }
  bool HasAsParent(const PItem *Item) const override {
    if (Fails)
      throw std::runtime_error("lost ancestry");
    return PBox::HasAsParent(Item);
  }
  bool Fails = false;
};

// A scene of named boxes K, L, M, N, X, a CSG group G holding the boxes In1 and In2, a navigator
// that logs its requests and changes, and the histories written as item names ("x" after the
// name of an invalid entry).
class Navigator : public testing::Test {
protected:
  static std::unique_ptr<PSession> NewSession() {
    SceneFileTest::InstallFactories();
    return std::make_unique<PSession>();
  }

  Navigator() {
    PScene &Scene = *FSession->Scene();
    for (const char *Name : {"K", "L", "M", "N", "X"})
      Items[Name] = AddTopLevel(Scene, CreateModel<PBox>(idBox, Name));
    auto *Group = AddTopLevel(Scene, CreateModel<PCSG>(idCSG, "G"));
    Items["G"] = Group;
    for (const char *Name : {"In1", "In2"}) {
      auto *Box = CreateModel<PBox>(idBox, Name);
      Box->SetScene(&Scene);
      Group->AddChild(Box);
      Items[Name] = Box;
    }
    Nav.OnChange = [this](TRVLNavigator *Sender) {
      EXPECT_EQ(Sender, &Nav);
      ++Changes;
    };
    Nav.RequestSelection = [this](PSceneItem *Item) {
      Requests.push_back(static_cast<PModel *>(Item)->Name());
      // The window focuses the item, which pushes it: ignored during the move.
      Nav.PushNavigationalItem(Item);
    };
  }

  // Every model goes back into the scene, which frees it.
  ~Navigator() override {
    for (const auto &Item : Items)
      if (Item.second->Scene() == nullptr)
        Return(Item.first);
  }

  void Focus(const std::string &Names) {
    for (char Name : Names)
      Nav.PushNavigationalItem(Items.at(std::string(1, Name)));
  }
  void Leave(const std::string &Name) { Items.at(Name)->SetScene(nullptr); }
  void Return(const std::string &Name) { Items.at(Name)->SetScene(FSession->Scene()); }

  static std::string Text(const TRVLNavigator::THistory &History) {
    std::string Result;
    for (const auto &Entry : History)
      Result += (Result.empty() ? "" : " ") + static_cast<PModel *>(Entry.Item)->Name() +
                (Entry.Valid ? "" : "x");
    return Result;
  }
  std::string Back() const { return Text(Nav.BackHistory()); }
  std::string Forward() const { return Text(Nav.ForwardHistory()); }

  std::unique_ptr<PSession> FSession = NewSession();
  std::map<std::string, PModel *> Items;
  TRVLNavigator Nav;
  int Changes = 0;
  std::vector<std::string> Requests;
};

TEST_F(Navigator, FocusingRecordsEachNewItemOnceAndEmptiesTheForwardHistory) {
  EXPECT_EQ(Nav.BufferLimit(), 32u);
  EXPECT_FALSE(Nav.GetCanMoveBackward());
  Focus("KLMM");
  EXPECT_EQ(Back(), "M L K");
  EXPECT_EQ(Changes, 3);
  EXPECT_TRUE(Nav.GetCanMoveBackward());
  EXPECT_FALSE(Nav.GetCanMoveForward());

  Nav.MoveBackward();
  EXPECT_EQ(Requests, std::vector<std::string>{"L"});
  EXPECT_EQ(Back(), "L K");
  EXPECT_EQ(Forward(), "M");
  EXPECT_TRUE(Nav.GetCanMoveForward());
  Nav.MoveForward();
  EXPECT_EQ(Requests, (std::vector<std::string>{"L", "M"}));
  EXPECT_EQ(Back(), "M L K");
  EXPECT_EQ(Forward(), "");

  Nav.MoveBackward();
  Focus("N");
  EXPECT_EQ(Back(), "N L K");
  EXPECT_EQ(Forward(), "");
  EXPECT_FALSE(Nav.GetCanMoveForward());
}

TEST_F(Navigator, MovesSkipInvalidEntriesAndRepeatsOfTheCurrentItem) {
  struct TCase {
    const char *Focus;
    const char *Deleted;
    const char *Requested; // by MoveBackward, "" for none
    const char *BackAfter;
    const char *ForwardAfter;
  };
  const TCase Cases[] = {
      // K current, X deleted: the first K goes forward, X and the second K are dropped.
      {"LKXK", "X", "L", "L", "K"},
      {"KLM", "L", "K", "K", "M"},
      // Nothing else valid: no move at all.
      {"LM", "L", "", "M Lx", ""},
      {"M", "", "", "M", ""},
  };
  for (const TCase &Case : Cases) {
    SCOPED_TRACE(Case.Focus);
    Nav.Clear();
    Requests.clear();
    for (const auto &Item : Items)
      if (Item.second->Scene() == nullptr)
        Return(Item.first);
    Focus(Case.Focus);
    if (*Case.Deleted != '\0') {
      Leave(Case.Deleted);
      Nav.SceneChangeNotification(Items.at(Case.Deleted));
    }
    Nav.MoveBackward();
    EXPECT_EQ(Requests.empty() ? "" : Requests.front(), Case.Requested);
    EXPECT_EQ(Back(), Case.BackAfter);
    EXPECT_EQ(Forward(), Case.ForwardAfter);
  }
}

TEST_F(Navigator, ADeletedItemIsSkippedUntilItsDeletionIsUndone) {
  Focus("KLM");
  Nav.MoveBackward();
  Nav.MoveBackward();
  EXPECT_EQ(Forward(), "L M");
  Leave("L");
  const int Before = Changes;
  Nav.SceneChangeNotification(Items["L"]);
  EXPECT_EQ(Changes, Before + 1);
  EXPECT_EQ(Forward(), "Lx M");
  Nav.MoveForward();
  EXPECT_EQ(Requests.back(), "M");
  EXPECT_EQ(Back(), "M K");

  Focus("L");
  Nav.MoveBackward();
  EXPECT_EQ(Back(), "M K");
  Focus("L");
  Leave("L");
  Nav.SceneChangeNotification(Items["L"]);
  EXPECT_EQ(Back(), "Lx M K");
  Return("L");
  Nav.SceneChangeNotification(Items["L"]);
  EXPECT_EQ(Back(), "L M K");
}

TEST_F(Navigator, DeletingAGroupInvalidatesItsMembersButUndoRevivesOnlyTheGroup) {
  Focus("K");
  Nav.PushNavigationalItem(Items["In1"]);
  Nav.PushNavigationalItem(Items["G"]);
  Nav.PushNavigationalItem(Items["In2"]);
  // Deleting the group takes its whole subtree out of the scene.
  for (const char *Name : {"G", "In1", "In2"})
    Leave(Name);
  Nav.SceneChangeNotification(Items["G"]);
  EXPECT_EQ(Back(), "In2x Gx In1x K");
  EXPECT_FALSE(Nav.GetCanMoveBackward());
  EXPECT_FALSE(Nav.GetCanMoveForward());
  // Undoing it brings the subtree back, but only the group itself is asked again.
  for (const char *Name : {"G", "In1", "In2"})
    Return(Name);
  Nav.SceneChangeNotification(Items["G"]);
  EXPECT_EQ(Back(), "In2x G In1x K");
}

TEST_F(Navigator, TheBufferLimitTrimsTheOldestEntries) {
  Nav.SetBufferLimit(3);
  EXPECT_EQ(Nav.BufferLimit(), 8u);
  // Nine focuses over alternating items: the oldest drops out.
  Focus("KLKLKLKLM");
  EXPECT_EQ(Back(), "M L K L K L K L");
  const int Before = Changes;
  Focus("N");
  Nav.MoveBackward();
  Nav.SetBufferLimit(8);
  EXPECT_EQ(Changes, Before + 2);
}

TEST_F(Navigator, ANullItemFailsItsCheck) {
  try {
    Nav.PushNavigationalItem(nullptr);
    FAIL();
  } catch (const EAssertionFailed &Error) {
    EXPECT_NE(std::string(Error.what()).find("'rhs != NULL'"), std::string::npos);
  }
}

TEST_F(Navigator, AFailingSceneChangeEmptiesBothHistoriesAndPassesOn) {
  auto *Troubled = AddTopLevel(*FSession->Scene(), new TTroubledBox);
  Focus("KL");
  Nav.PushNavigationalItem(Troubled);
  Nav.MoveBackward();
  Troubled->Fails = true;
  const int Before = Changes;
  EXPECT_THROW(Nav.SceneChangeNotification(Items["K"]), std::runtime_error);
  EXPECT_EQ(Back(), "");
  EXPECT_EQ(Forward(), "");
  EXPECT_EQ(Changes, Before + 1);
}

TEST_F(Navigator, AFailingRequestClearsTheMovingFlagWithoutNotifying) {
  Focus("KL");
  Nav.RequestSelection = [](PSceneItem *) { throw std::runtime_error("no focus"); };
  const int Before = Changes;
  EXPECT_THROW(Nav.MoveBackward(), std::runtime_error);
  EXPECT_EQ(Changes, Before);
  // Not moving any more: a new focus is recorded.
  Focus("M");
  EXPECT_EQ(Back(), "M K");
}

TEST(NavigatorLifetime, DestructionNotifiesNobody) {
  int Changes = 0;
  {
    SceneFileTest::InstallFactories();
    PSession Session;
    auto *K = AddTopLevel(*Session.Scene(), CreateModel<PBox>(idBox, "K"));
    TRVLNavigator Nav;
    Nav.PushNavigationalItem(K);
    Nav.OnChange = [&Changes](TRVLNavigator *) { ++Changes; };
  }
  EXPECT_EQ(Changes, 0);
}

} // namespace
} // namespace RVL
