#include "Tavrel3D_Managers/RVLAnimationManagerFrame.h"

#include "Tavrel3D_Controls/RVLFaderSpinEdit.h"
#include "Tavrel3D_Controls/RVLGlyphs.h"
#include "Tavrel3D_Managers/RVLAnimationManager.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace RVL {

TRVLAnimationManagerFrame::TRVLAnimationManagerFrame(TRVLAnimationManager &Player, QWidget *Parent)
    : QWidget(Parent), FPlayer(Player) {
  setObjectName(QStringLiteral("RVLAnimationManager"));
  setFixedHeight(30);
  setMinimumWidth(400);
  auto *Layout = new QHBoxLayout(this);
  Layout->setContentsMargins(4, 1, 2, 1);
  Label3 = new QLabel(QStringLiteral("Frame:"), this);
  Label3->setObjectName(QStringLiteral("Label3"));
  Layout->addWidget(Label3);
  RVLFaderSpinEdit_Frame = new TRVLFaderSpinEdit(this);
  RVLFaderSpinEdit_Frame->setObjectName(QStringLiteral("RVLFaderSpinEdit_Frame"));
  RVLFaderSpinEdit_Frame->SetMin(0);
  RVLFaderSpinEdit_Frame->SetMax(100);
  RVLFaderSpinEdit_Frame->SetDecimalPlaces(0);
  RVLFaderSpinEdit_Frame->SetEditDecimalPlaces(0);
  RVLFaderSpinEdit_Frame->SetFaderWidth(139);
  RVLFaderSpinEdit_Frame->SetEditWidth(50);
  RVLFaderSpinEdit_Frame->SetLabels(true);
  RVLFaderSpinEdit_Frame->SetLabel(1, QStringLiteral("Min"));
  RVLFaderSpinEdit_Frame->SetLabel(2, QStringLiteral("Max"));
  Layout->addWidget(RVLFaderSpinEdit_Frame, 1);
  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setIconSize(QSize(16, 16));
  Layout->addWidget(ToolBar1);

  struct TButtonRow {
    QToolButton *TRVLAnimationManagerFrame::*Button;
    const char *Name;
    const char *Hint;
    int Image;
    void (TRVLAnimationManager::*Click)();
  };
  static const TButtonRow Buttons[] = {
      {&TRVLAnimationManagerFrame::ToolButton_FirstFrame, "ToolButton_FirstFrame", "First frame", 0,
       &TRVLAnimationManager::ToolButton_FirstFrameClick},
      {&TRVLAnimationManagerFrame::ToolButton_PreviousFrame, "ToolButton_PreviousFrame",
       "Previous frame", 4, &TRVLAnimationManager::ToolButton_PreviousFrameClick},
      {&TRVLAnimationManagerFrame::ToolButton_Pause, "ToolButton_Pause", "Pause", 6,
       &TRVLAnimationManager::ToolButton_PauseClick},
      {&TRVLAnimationManagerFrame::ToolButton_Stop, "ToolButton_Stop", "Stop", 2,
       &TRVLAnimationManager::ToolButton_StopClick},
      {&TRVLAnimationManagerFrame::ToolButton_Play, "ToolButton_Play", "Play", 3,
       &TRVLAnimationManager::ToolButton_PlayClick},
      {&TRVLAnimationManagerFrame::ToolButton_NextFrame, "ToolButton_NextFrame", "Next frame", 5,
       &TRVLAnimationManager::ToolButton_NextFrameClick},
      {&TRVLAnimationManagerFrame::ToolButton_LastFrame, "ToolButton_LastFrame", "Last frame", 1,
       &TRVLAnimationManager::ToolButton_LastFrameClick},
  };
  for (const TButtonRow &Row : Buttons) {
    auto *Button = new QToolButton(ToolBar1);
    Button->setObjectName(QString::fromLatin1(Row.Name));
    Button->setToolTip(QString::fromLatin1(Row.Hint));
    SetGlyph(Button, TRVLGlyphList::Animation, Row.Image);
    Button->setAutoRaise(true);
    ToolBar1->addWidget(Button);
    this->*Row.Button = Button;
    const auto Click = Row.Click;
    connect(Button, &QToolButton::clicked, this, [this, Click] { (FPlayer.*Click)(); });
  }
  ToolButton_Pause->setCheckable(true);
  RVLFaderSpinEdit_Frame->OnChange = [this](QObject *) {
    if (!FUpdating)
      FPlayer.RVLFaderSpinEdit_FrameChange(RVLFaderSpinEdit_Frame->GetValue());
  };
  FPlayer.OnFaderChange = [this](bool AtOnce) { UpdateFromPlayer(AtOnce); };
  UpdateFromPlayer();
}

TRVLAnimationManagerFrame::~TRVLAnimationManagerFrame() = default;

void TRVLAnimationManagerFrame::UpdateFromPlayer(bool AtOnce) {
  FUpdating = true;
  RVLFaderSpinEdit_Frame->SetMax(FPlayer.FaderMaximum());
  RVLFaderSpinEdit_Frame->SetValue(FPlayer.FaderValue());
  FUpdating = false;
  ToolButton_Pause->setChecked(FPlayer.PauseButtonDown());
  if (AtOnce)
    RVLFaderSpinEdit_Frame->repaint();
}

} // namespace RVL
