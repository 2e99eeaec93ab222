/*
 * Walks a shown main window through expanding a track, playing, stopping and closing, and logs
 * each milestone. The setup runs straight through, but everything after the first click on Play
 * happens in timer callbacks once the function has returned, so the event loop must keep running.
 * The callbacks share one small state record that holds the phase, the repaint baseline and the
 * frames seen.
 */
#include "Tavrel_Modeller/RVLPlaybackProbe.h"

#include "Tavrel3D_Managers/RVLAnimationManagerFrame.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/Main.h"

#include <QApplication>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <set>

namespace RVL {

void RunPlaybackProbe(TForm_Main &Main, const std::function<void(const std::string &)> &Log,
                      const QString &Picture) {
  PScene *Scene = Main.Scene();
  if (Scene == nullptr || Scene->Interface().ChildCount() == 0) {
    Log("Probe: no object");
    return;
  }
  PObject *Object = Scene->Interface().Children(0);
  Main.SelectItemNode(Object);
  if (Main.Panel_ObjectTracksBackground->isHidden())
    Main.MenuItem_MainMenu_ObjectTracksClick();
  Main.SelectionInfo.SetObject(Object);
  Main.SelectionInfo.SetTrackIndex(0);
  if (!Main.SelectionInfo.TracksVector.empty() &&
      Main.SelectionInfo.TracksVector[0]->Sequence() != nullptr)
    Main.SelectionInfo.TracksVector[0]->Sequence()->Interface()->SetExpanded(true);
  Main.RebuildTimeLineRows();
  // Handles pending layout and paint events, so the picture shows the rebuilt rows.
  QApplication::processEvents();
  if (!Picture.isEmpty() && Main.Panel_ObjectTracksBackground->grab().save(Picture))
    Log("Probe: time line saved");

  struct TProbeState {
    int Ticks = 0;
    int Start = 0;
    int Phase = 0;
    int FrameOnEdition = 0;
    std::set<int> Frames;
  };
  // Shared ownership keeps the record alive for both timer callbacks after this function returns.
  auto State = std::make_shared<TProbeState>();
  auto *Ticker = new QTimer(&Main);
  Ticker->setInterval(0);
  QObject::connect(Ticker, &QTimer::timeout, &Main, [State] { ++State->Ticks; });
  Ticker->start();
  State->FrameOnEdition = Main.FrameOnEdition();
  // Baseline of the repaint counter: with 12 here, 20 repaints give 8 steps. It is taken again
  // before the second play.
  State->Start = Main.AnimationRepaints();
  Main.RVLAnimationManagerFrame->ToolButton_Play->click();
  auto *Watch = new QTimer(&Main);
  Watch->setInterval(20);
  QObject::connect(Watch, &QTimer::timeout, &Main, [&Main, State, Log, Watch] {
    State->Frames.insert(Main.Scene()->Frame());
    const int Steps = Main.AnimationRepaints() - State->Start;
    if (State->Phase == 0 && Steps >= 8 && State->Frames.size() >= 3 && State->Ticks >= 3) {
      Log("Probe: views changed while events ran");
      Main.RVLAnimationManagerFrame->ToolButton_Stop->click();
      Log(Main.Scene()->Frame() == State->FrameOnEdition ? "Probe: stopped at the frame on edition"
                                                         : "Probe: stopped elsewhere");
      State->Phase = 1;
      State->Start = Main.AnimationRepaints();
      Main.RVLAnimationManagerFrame->ToolButton_Play->click();
    } else if (State->Phase == 1 && Steps >= 2) {
      State->Phase = 2;
      // Stopped before closing, so no further tick polls a window that is closing.
      Watch->stop();
      Log("Probe: closing while playing");
      Main.close();
    }
  });
  Watch->start();
}

} // namespace RVL
