/*
 * Drives the animation frame's buttons and number field against a real player and a small render
 * manager, and checks that the player, the manager and the field agree after each action. Changes
 * to the frame count or the edited frame come back from the manager through the player to the
 * field. The test runs from start to stop in one sequence, each check building on the state left
 * by the one before.
 */
#include "Tavrel3D_Controls/RVLFaderSpinEdit.h"
#include "Tavrel3D_Custom_Dialogs/RVLCustomManager.h"
#include "Tavrel3D_Managers/RVLAnimationManager.h"
#include "Tavrel3D_Managers/RVLAnimationManagerFrame.h"

#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace RVL {
namespace {

class TFrameRenderManager : public TRVLCustomManager {
public:
  int GetMaxFrameCount() const override { return 10000; }
  // There is no options manager to return a reference to, so a call ends in an exception.
  TRVLOptionsManager &OptionsManager() override { throw std::logic_error("not used"); }
  void NotifyFrameOnEditionChange(int frame) override {
    Player->DoOnFrameOnEditionChangeNotification(frame);
  }
  void NotifyFrameCountChange(int count) override {
    Player->DoOnFrameCountChangeNotification(count);
  }
  bool RequestRender(const TRenderRequestInfo &) override { return false; }
  void RequestCancelRender() override {}
  bool LaunchRenderer(bool) override { return false; }
  std::string GetFullyQualifiedUserDataFolder(const std::string &) override { return {}; }
  // Not owned, and used by both notifications without a null check, so it must be set before the
  // frame count or the edited frame changes.
  TRVLAnimationManager *Player = nullptr;
};

TEST(AnimationManagerFrame, ButtonsAndFieldDriveThePlayerAndFollowIt) {
  TRVLAnimationManager Player;
  TFrameRenderManager Render;
  Render.Player = &Player;
  Player.FManager = &Render;
  // Steps are never handed over here: the frame is tested between steps.
  Player.OnPostStep = [](std::function<void()>) {};
  Player.StartThread();
  TRVLAnimationManagerFrame Frame(Player);
  EXPECT_EQ(30, Frame.height());
  EXPECT_EQ(QStringLiteral("Frame:"), Frame.Label3->text());
  EXPECT_EQ(100, Frame.RVLFaderSpinEdit_Frame->GetMax());
  // Frames count from 0, so 40 frames make 39 the highest one the field accepts.
  Render.SetFrameCount(40);
  EXPECT_EQ(39, Frame.RVLFaderSpinEdit_Frame->GetMax());

  // Typed frames become the frame on edition, truncated; the field follows the manager.
  Frame.RVLFaderSpinEdit_Frame->SetValue(12);
  EXPECT_EQ(12, Render.GetFrameOnEdition());
  Frame.ToolButton_NextFrame->click();
  EXPECT_EQ(13, Render.GetFrameOnEdition());
  EXPECT_EQ(13, Frame.RVLFaderSpinEdit_Frame->GetValue());
  Frame.ToolButton_LastFrame->click();
  EXPECT_EQ(39, Frame.RVLFaderSpinEdit_Frame->GetValue());
  Frame.ToolButton_FirstFrame->click();
  EXPECT_EQ(0, Render.GetFrameOnEdition());

  // Play, then Pause holds the button down; Pause again plays on and releases it.
  Frame.ToolButton_Play->click();
  EXPECT_EQ(asPlaying, Player.State());
  Frame.ToolButton_Pause->click();
  EXPECT_EQ(asPaused, Player.State());
  EXPECT_TRUE(Frame.ToolButton_Pause->isChecked());
  Frame.ToolButton_Pause->click();
  EXPECT_EQ(asPlaying, Player.State());
  EXPECT_FALSE(Frame.ToolButton_Pause->isChecked());
  Frame.ToolButton_Stop->click();
  EXPECT_EQ(asStopped, Player.State());
  // Ends the player's thread while Render still exists: Render is declared after Player and so is
  // destroyed before it, while FManager still points to it.
  Player.TerminateThread();
}

} // namespace
} // namespace RVL
