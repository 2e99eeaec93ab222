// The render settings popup: the explicit load steps, the aspect-ratio strategies, the enabling
// rules, the quality bar and the snapshot.

#include "RVLPropertyDialogsTestSupport.h"

#include "RVLRenderSettingsDialog.h"
#include "RVLRenderSettingsDialogForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <sstream>

namespace RVL {
namespace {

using namespace PropertyDialogsTest;

// Puts the settings into one string for comparing whole states. The camera's aspect ratio is
// included because opening the popup overwrites it, and Cancel has to restore it.
std::string RenderFields(const PRenderSettings &R) {
  std::ostringstream S;
  S << R.Width() << 'x' << R.Height() << ' ' << int(R.DeformingStrategy()) << ' '
    << R.CameraAspectRatio() << ' ' << R.UseAA() << R.OutputAlphaChannel() << ' '
    << int(R.SamplingMethod()) << ' ' << R.Jitter() << ' ' << R.JitterAmount() << ' '
    << R.Threshold() << ' ' << R.Depth() << ' ' << R.InitialFrame() << '-' << R.FinalFrame() << ' '
    << int(R.OutputFileType()) << ' ' << R.SaveImage() << ' ' << R.QuickRenderQuality() << ' '
    << R.QuickRenderAntiAlias() << R.QuickRenderSaveImage();
  return S.str();
}

using TRenderHost = TPopupHost<TRVLRenderSettingsDialog>;
using TRenderForm = TRVLRenderSettingsDialogForm;

// The popup takes its aspect ratio from the scene's render camera. A test that leaves this call
// out gets 4:3 instead, as the loading test shows.
PCamera *AddRenderCamera(TPopupScene &Scene, float Ratio) {
  PCamera *Camera = Scene.Add<PCamera>("Eye");
  Camera->SetAspectRatio(Ratio);
  Scene.Scene->SetRenderCamera(Camera);
  return Camera;
}

// Opens the popup on a prepared state without touching a control, so all differences come from
// loading. Just the ratio and, under the first strategy, the height may change; Cancel must then
// undo both.
TEST(RenderSettingsPopup, LoadingFollowsItsStepsAndOnlyTheRatioAndHeightChange) {
  struct Case {
    const char *Name;
    float CameraRatio; // 0: no render camera
    int Strategy;
    int Width, Height;
    int ShownHeight;
  };
  // Under strategy 0 the height is the width divided by the ratio, rounded: 640 / 2 is 320, 320 /
  // (4/3) is 240, and 101 / (4/3) is 75.75 and so 76. Strategies 1 and 2 keep the stored 100. The
  // strategy number also picks the expected radio button below.
  const Case Cases[] = {
      {"camera ratio 2, preserved", 2.0f, 0, 640, 100, 320},
      {"no camera, preserved", 0.0f, 0, 320, 100, 240},
      {"no camera, width 101", 0.0f, 0, 101, 7, 76},
      {"adjusted camera", 2.0f, 1, 640, 100, 100},
      {"deformed", 0.0f, 2, 640, 100, 100},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    TPopupScene Scene;
    if (C.CameraRatio > 0)
      AddRenderCamera(Scene, C.CameraRatio);
    PRenderSettings &R = *Scene.RenderSettings;
    R.SetDeformingStrategy(static_cast<PRenderSettings::Deforming_Strategy>(C.Strategy));
    R.SetWidth(C.Width);
    R.SetHeight(C.Height);
    R.SetUseAA(true);
    R.SetJitter(false);
    R.SetSamplingMethod(PRenderSettings::smAdaptiveRecursive);
    R.SetDepth(5);
    R.SetOutputFileType(PRenderSettings::oftPNG);
    R.SetSaveImage(false);
    R.SetQuickRenderQuality(3);
    R.SetQuickRenderAntiAlias(false);
    R.SetQuickRenderSaveImage(true);
    R.SetInitialFrame(4);
    R.SetFinalFrame(9);
    const std::string Before = RenderFields(R);
    // Copied before the popup opens, so it still has the start values; the two expected changes
    // are put into it further down.
    PRenderSettings Expected(R);
    TRenderHost Host(3600);
    Host.Open<TRenderForm>(&R, [&](TRenderForm &F) {
      EXPECT_EQ(F.windowTitle(), "Render Settings");
      EXPECT_EQ(F.PageControl1->tabText(0), "General");
      EXPECT_EQ(F.PageControl1->tabText(1), "Quick Render");
      EXPECT_FLOAT_EQ(R.CameraAspectRatio(), C.CameraRatio > 0 ? C.CameraRatio : 4.0f / 3.0f);
      EXPECT_EQ(R.Height(), C.ShownHeight);
      EXPECT_EQ(F.RVLEdit_Height->Value(), C.ShownHeight);
      EXPECT_EQ(F.RVLEdit_Width->Value(), C.Width);
      // The first strategy computes the height, so its edit is locked; under the others it can be
      // typed.
      EXPECT_EQ(F.RVLEdit_Height->isEnabled(), C.Strategy != 0);
      QRadioButton *Radios[] = {F.RadioButton_AspectRatioStrategy1,
                                F.RadioButton_AspectRatioStrategy2,
                                F.RadioButton_AspectRatioStrategy3};
      EXPECT_TRUE(Radios[C.Strategy]->isChecked());
      EXPECT_TRUE(F.CheckBox_AA->isChecked());
      EXPECT_TRUE(F.ComboBox_Method->isEnabled());
      // The list position is not the stored number: the adaptive method is item 1 here but is
      // stored as 2.
      EXPECT_EQ(F.ComboBox_Method->currentIndex(), 1);
      EXPECT_EQ(F.ComboBox_Sampling->currentText(), "5 x 5");
      EXPECT_TRUE(F.CheckBox_Jitter->isEnabled());
      // The jitter amount needs both antialiasing and jitter; here antialiasing is on but jitter
      // is off.
      EXPECT_FALSE(F.RVLSpinEdit_Jitter->Enabled());
      EXPECT_FALSE(F.CheckBox_Save->isChecked());
      // Without saving, the file type and the alpha channel cannot be edited, but the list still
      // shows the stored type.
      EXPECT_FALSE(F.ComboBox_FileType->isEnabled());
      EXPECT_FALSE(F.CheckBox_AlphaChannel->isEnabled());
      EXPECT_EQ(F.ComboBox_FileType->currentText(), "PNG");
      EXPECT_EQ(F.RVLEdit_InitialFrame->Value(), 4);
      EXPECT_EQ(F.RVLEdit_FinalFrame->Value(), 9);
      // The two quick render boxes show the opposite of the stored flags: antialiasing is stored
      // as false and its box is checked, while saving is stored as true and its box is clear.
      EXPECT_TRUE(F.CheckBox_QuickRenderAntiAlias->isChecked());
      EXPECT_FALSE(F.CheckBox_QuickRenderSaveImage->isChecked());
      // The bar runs against the quality, position being 8 minus quality, so 3 stands at 5. The
      // labels up to the quality are enabled and the higher ones greyed.
      EXPECT_EQ(F.TrackBar_Quality->value(), 5);
      EXPECT_TRUE(F.Label_Quality[3]->isEnabled());
      EXPECT_FALSE(F.Label_Quality[4]->isEnabled());
      // Apart from the ratio and the preserved height, loading wrote what it showed.
      Expected.SetCameraAspectRatio(C.CameraRatio > 0 ? C.CameraRatio : 4.0f / 3.0f);
      Expected.SetHeight(C.ShownHeight);
      EXPECT_EQ(RenderFields(R), RenderFields(Expected));
      EndPopup(&F, TPopupExit::Cancel);
    });
    EXPECT_EQ(RenderFields(R), Before);
  }
}

// Starts with free sizes and walks through all three strategies in one session, so each step
// begins with the sizes the last one left.
TEST(RenderSettingsPopup, TheStrategiesTieTheHeightToTheWidth) {
  TPopupScene Scene;
  AddRenderCamera(Scene, 1.6f);
  PRenderSettings &R = *Scene.RenderSettings;
  R.SetWidth(640);
  R.SetHeight(480);
  R.SetDeformingStrategy(PRenderSettings::dsAllowImageDeformation);
  TRenderHost Host;
  Host.Open<TRenderForm>(&R, [&](TRenderForm &F) {
    CommitEdit(F.RVLEdit_Width, 800);
    EXPECT_EQ(R.Width(), 800);
    EXPECT_EQ(R.Height(), 480);
    CommitEdit(F.RVLEdit_Height, 300);
    EXPECT_EQ(R.Height(), 300);
    EXPECT_EQ(R.Width(), 800);
    // Choosing the strategy recalculates the height at once from the current width: 800 / 1.6 is
    // 500, and the 300 just typed is lost.
    F.RadioButton_AspectRatioStrategy1->click();
    EXPECT_EQ(R.DeformingStrategy(), PRenderSettings::dsPreserveCameraAspectRatio);
    EXPECT_EQ(R.Height(), 500);
    EXPECT_EQ(F.RVLEdit_Height->Value(), 500);
    EXPECT_FALSE(F.RVLEdit_Height->isEnabled());
    // From now on each new width carries the height along: 64 / 1.6 is 40.
    CommitEdit(F.RVLEdit_Width, 64);
    EXPECT_EQ(R.Height(), 40);
    EXPECT_EQ(F.RVLEdit_Height->Value(), 40);
    F.RadioButton_AspectRatioStrategy2->click();
    EXPECT_EQ(R.DeformingStrategy(), PRenderSettings::dsAdjustCameraAspectRatio);
    EXPECT_TRUE(F.RVLEdit_Height->isEnabled());
    // The height stays at 40. If it were still tied to the width, it would have become 63.
    CommitEdit(F.RVLEdit_Width, 100);
    EXPECT_EQ(R.Height(), 40);
    F.RadioButton_AspectRatioStrategy3->click();
    EXPECT_EQ(R.DeformingStrategy(), PRenderSettings::dsAllowImageDeformation);
    F.reject();
  });
}

TEST(RenderSettingsPopup, ThePreservedHeightStaysWithinWhatTheRendererTakes) {
  struct Case {
    int Width;
    float Ratio;
    int Height;
  };
  // The result is rounded and kept between 1 and 262144. 1 / 2.5 is 0.4 and would round to 0, so
  // it becomes 1. A ratio of 0 cannot be divided by and gives the upper limit, and 32768 / 0.0001
  // is far above that limit and is cut to it.
  const Case Cases[] = {
      {320, 4.0f / 3.0f, 240}, {100, 4.0f / 3.0f, 75},   {101, 4.0f / 3.0f, 76}, {1, 2.5f, 1},
      {1, 0.0f, 262144},       {32768, 0.0001f, 262144}, {64, 1.6f, 40},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(std::to_string(C.Width) + " / " + std::to_string(C.Ratio));
    EXPECT_EQ(TRenderForm::PreservedHeight(C.Width, C.Ratio), C.Height);
  }
  // The way back has limits of its own: 262144 times 1000 is cut to 32768, and 1 times 0.1 is
  // raised to 1.
  EXPECT_EQ(TRenderForm::PreservedWidth(262144, 1000.0f), 32768);
  EXPECT_EQ(TRenderForm::PreservedWidth(1, 0.1f), 1);
  // Opened on a camera of ratio 2.5 with width 1, the popup stores and shows height 1.
  TPopupScene Scene;
  AddRenderCamera(Scene, 2.5f);
  PRenderSettings &R = *Scene.RenderSettings;
  R.SetWidth(1);
  R.SetDeformingStrategy(PRenderSettings::dsPreserveCameraAspectRatio);
  TRenderHost Host;
  Host.Open<TRenderForm>(&R, [&](TRenderForm &F) {
    EXPECT_EQ(R.Height(), 1);
    EXPECT_EQ(F.RVLEdit_Height->Value(), 1);
    // Closed with OK and no edit, so the height worked out on loading has to remain in the
    // property.
    F.accept();
  });
  EXPECT_EQ(R.Height(), 1);
}

// Follows one session from everything off, in an order that matters: a control must be enabled
// before it is clicked, because Qt ignores a click on a disabled button.
TEST(RenderSettingsPopup, EnablingRulesAndTheOtherWrites) {
  TPopupScene Scene;
  PRenderSettings &R = *Scene.RenderSettings;
  R.SetUseAA(false);
  R.SetSaveImage(true);
  R.SetInitialFrame(0);
  R.SetFinalFrame(20);
  R.SetQuickRenderAntiAlias(true);
  R.SetQuickRenderSaveImage(true);
  TRenderHost Host;
  Host.Open<TRenderForm>(&R, [&](TRenderForm &F) {
    // With antialiasing off, all that depends on it is greyed. The threshold edit is asked through
    // its own Enabled and so stands outside the loop.
    for (QWidget *W :
         {static_cast<QWidget *>(F.ComboBox_Method), static_cast<QWidget *>(F.ComboBox_Sampling),
          static_cast<QWidget *>(F.CheckBox_Jitter), static_cast<QWidget *>(F.Label_Threshold)})
      EXPECT_FALSE(W->isEnabled()) << W->objectName().toStdString();
    EXPECT_FALSE(F.RVLSpinEdit_Threshold->Enabled());
    F.CheckBox_AA->click();
    EXPECT_TRUE(R.UseAA());
    EXPECT_TRUE(F.ComboBox_Sampling->isEnabled());
    EXPECT_TRUE(F.RVLSpinEdit_Threshold->Enabled());
    // Antialiasing alone is not enough for the jitter amount; the jitter box has to be checked as
    // well.
    EXPECT_FALSE(F.RVLSpinEdit_Jitter->Enabled());
    F.CheckBox_Jitter->click();
    EXPECT_TRUE(R.Jitter());
    EXPECT_TRUE(F.RVLSpinEdit_Jitter->Enabled());
    // Switching antialiasing off greys the jitter controls even though the jitter box was just
    // checked; the click after these checks switches it on again for the edits that follow.
    F.CheckBox_AA->click();
    EXPECT_FALSE(F.RVLSpinEdit_Jitter->Enabled());
    EXPECT_FALSE(F.CheckBox_Jitter->isEnabled());
    F.CheckBox_AA->click();
    CommitSpin(F.RVLSpinEdit_Jitter, 2.5);
    EXPECT_FLOAT_EQ(R.JitterAmount(), 2.5f);
    CommitSpin(F.RVLSpinEdit_Threshold, 0.75);
    EXPECT_FLOAT_EQ(R.Threshold(), 0.75f);
    struct ComboCase {
      QComboBox *Combo;
      int Index;
      std::function<int()> Read;
      int Stored;
    };
    // Again the list position and the stored value are different things: method item 1 is stored
    // as 2 and sampling item 7 as depth 9, since the depths start at 2. The file type is stored as
    // its position.
    const ComboCase Combos[] = {
        {F.ComboBox_Method, 1, [&] { return int(R.SamplingMethod()); }, 2},
        {F.ComboBox_Sampling, 7, [&] { return R.Depth(); }, 9},
        {F.ComboBox_FileType, 1, [&] { return int(R.OutputFileType()); }, 1},
    };
    for (const ComboCase &C : Combos) {
      SCOPED_TRACE(C.Combo->objectName().toStdString());
      C.Combo->setCurrentIndex(C.Index);
      EXPECT_NE(C.Read(), C.Stored);
      emit C.Combo->activated(C.Index);
      EXPECT_EQ(C.Read(), C.Stored);
    }
    // Has to come before saving is switched off, which disables this box.
    F.CheckBox_AlphaChannel->click();
    EXPECT_TRUE(R.OutputAlphaChannel());
    F.CheckBox_Save->click();
    EXPECT_FALSE(R.SaveImage());
    EXPECT_FALSE(F.ComboBox_FileType->isEnabled());
    EXPECT_FALSE(F.CheckBox_AlphaChannel->isEnabled());
    // The frame range never ends before it starts.
    CommitEdit(F.RVLEdit_InitialFrame, 50);
    EXPECT_EQ(R.InitialFrame(), 50);
    EXPECT_EQ(R.FinalFrame(), 50);
    EXPECT_EQ(F.RVLEdit_FinalFrame->Value(), 50);
    // The limit works both ways: raising the start to 50 pulled the end up from 20, and lowering
    // the end to 10 now pulls the start down with it.
    CommitEdit(F.RVLEdit_FinalFrame, 10);
    EXPECT_EQ(R.InitialFrame(), 10);
    EXPECT_EQ(F.RVLEdit_InitialFrame->Value(), 10);
    // The quality bar: top is 7 with every label, bottom is 1 with the last alone.
    F.TrackBar_Quality->setValue(1);
    EXPECT_EQ(R.QuickRenderQuality(), 7);
    for (int N = 1; N <= 7; ++N)
      EXPECT_TRUE(F.Label_Quality[N]->isEnabled()) << N;
    F.TrackBar_Quality->setValue(7);
    EXPECT_EQ(R.QuickRenderQuality(), 1);
    EXPECT_TRUE(F.Label_Quality[1]->isEnabled());
    for (int N = 2; N <= 7; ++N)
      EXPECT_FALSE(F.Label_Quality[N]->isEnabled()) << N;
    EXPECT_EQ(F.Label_Quality[1]->text(), "Show quick colors and ambient lighting");
    // Both flags started as true, so one click on each box has to store false.
    F.CheckBox_QuickRenderAntiAlias->click();
    EXPECT_FALSE(R.QuickRenderAntiAlias());
    F.CheckBox_QuickRenderSaveImage->click();
    EXPECT_FALSE(R.QuickRenderSaveImage());
    F.reject();
  });
}

// Leaves the same edits by each of the four exits. Three of them must discard everything and leave
// no undo step; OK must leave one command that restores and repeats the whole state.
TEST(RenderSettingsPopup, CancelRestoresTheRatioAndOkIsOneCommand) {
  for (const TPopupExit Exit :
       {TPopupExit::Cancel, TPopupExit::Escape, TPopupExit::CloseBox, TPopupExit::Ok}) {
    SCOPED_TRACE(PopupExitName(Exit));
    TPopupScene Scene;
    AddRenderCamera(Scene, 2.0f);
    PRenderSettings &R = *Scene.RenderSettings;
    R.SetWidth(640);
    R.SetHeight(480);
    const std::string Before = RenderFields(R);
    std::string AtOk;
    TRenderHost Host(3600);
    Host.Open<TRenderForm>(&R, [&](TRenderForm &F) {
      // Loading has already replaced 480 by 640 / 2 = 320, so Cancel must also take back a change
      // the user never made.
      EXPECT_EQ(R.Height(), 320);
      CommitEdit(F.RVLEdit_Width, 300);
      F.TrackBar_Quality->setValue(2);
      F.CheckBox_Save->click();
      F.HelpButton()->click();
      // The form does not preview keys; F1 that no control takes still reaches it.
      PressF1(&F);
      // Read while the popup is still open, since a cancelling exit puts the old values back; it
      // is compared only after OK.
      AtOk = RenderFields(R);
      EndPopup(&F, Exit);
    });
    if (Exit != TPopupExit::Ok) {
      EXPECT_EQ(RenderFields(R), Before);
      EXPECT_EQ(Host.Manager.UndoCount(), 0);
      // Nothing is left to undo after a cancelling exit, so the checks below are for OK alone.
      continue;
    }
    EXPECT_EQ(Host.Manager.GetDescription(0),
              "Undo Edit property render settings for object Stage");
    Host.Manager.Undo(1);
    EXPECT_EQ(RenderFields(R), Before);
    Host.Manager.Redo(1);
    EXPECT_EQ(RenderFields(R), AtOk);
    // The help button and F1 add one entry each while the popup is open; Undo and Redo then add
    // one change each.
    EXPECT_EQ(Host.Log, TLog({"help '' 3600", "help '' 3600", "change", "change"}));
  }
}

} // namespace
} // namespace RVL
