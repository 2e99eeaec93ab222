// The radiosity and global settings popups: their loading, writes, file boxes, colour swatches
// and the snapshot they swap.

#include "RVLPropertyDialogsTestSupport.h"

#include "RVLGlobalSettingsDialog.h"
#include "RVLGlobalSettingsDialogForm.h"
#include "RVLRadiosityDialog.h"
#include "RVLRadiosityDialogForm.h"

#include "Tavrel3D_Controls/RVLColorPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include <sstream>

namespace RVL {
namespace {

using namespace PropertyDialogsTest;

// Joins the fields into one string, so a test can compare the whole property at once and a failure
// prints both states. The names are quoted to make empty ones and stray blanks visible. Numbers go
// through the stream's default six significant digits, so smaller differences do not show.
std::string RadiosityFields(const PRadiosity &R) {
  std::ostringstream S;
  S << "'" << R.SaveFileName() << "' '" << R.LoadFileName() << "' " << R.NormalFlag()
    << R.MediaFlag() << R.AlwaysSampleFlag() << R.SaveToFileFlag() << R.LoadFromFileFlag() << ' '
    << R.Count() << ' ' << R.RecursionLimit() << ' ' << R.NearestCount() << ' ' << R.AdcBailout()
    << ' ' << R.Brightness() << ' ' << R.ErrorBound() << ' ' << R.GrayThreshold() << ' '
    << R.LowErrorFactor() << ' ' << R.MaxSample() << ' ' << R.MinimumReuse() << ' '
    << R.PretraceEnd() << ' ' << R.PretraceStart();
  return S.str();
}

// The fractions are sums of powers of two, such as 0.0625 and 0.75, so they are exact in a float
// and can be compared as doubles without a tolerance.
void FillRadiosity(PRadiosity &R) {
  R.SetSaveFileName("a.rad");
  R.SetLoadFileName("b.rad");
  R.SetNormalFlag(true);
  R.SetMediaFlag(false);
  R.SetAlwaysSampleFlag(false);
  // The load flag is not set here although a load name is; the loading test needs that to find the
  // load edit disabled but filled.
  R.SetSaveToFileFlag(true);
  R.SetCount(60);
  R.SetRecursionLimit(4);
  R.SetNearestCount(8);
  R.SetAdcBailout(0.25f);
  R.SetBrightness(1.5f);
  R.SetErrorBound(2);
  R.SetGrayThreshold(0.5f);
  R.SetLowErrorFactor(0.75f);
  R.SetMaxSample(3);
  R.SetMinimumReuse(0.125f);
  R.SetPretraceEnd(0.0625f);
  R.SetPretraceStart(0.25f);
}

using TRadiosityHost = TPopupHost<TRVLRadiosityDialog>;
using TRadiosityForm = TRVLRadiosityDialogForm;

// Edits all the controls in one session and then cancels, so it also proves that Cancel takes back
// every one of these writes.
TEST(RadiosityPopup, LoadsEveryFieldAndWritesEveryControl) {
  TPopupScene Scene;
  PRadiosity &R = *Scene.Radiosity;
  FillRadiosity(R);
  const std::string Before = RadiosityFields(R);
  TRadiosityHost Host;
  Host.Open<TRadiosityForm>(&R, [&](TRadiosityForm &F) {
    // Opening alone must not alter a property whose values fit the decimals of the edits.
    EXPECT_EQ(RadiosityFields(R), Before);
    EXPECT_EQ(F.windowTitle(), "Radiosity");
    EXPECT_DOUBLE_EQ(F.BrightnessSpinEdit->GetValue(), 1.5);
    EXPECT_EQ(F.CountSpinEdit->GetValue(), 60);
    EXPECT_DOUBLE_EQ(F.PretraceStartSpinEdit->GetValue(), 0.25);
    EXPECT_TRUE(F.NormalCheckBox->isChecked());
    EXPECT_FALSE(F.AlwaysSampleCheckBox->isChecked());
    EXPECT_TRUE(F.CheckBox_Radiosity_SaveToFile->isChecked());
    EXPECT_TRUE(F.RVLButtonEdit_Radiosity_SaveToFile->isEnabled());
    EXPECT_FALSE(F.RVLButtonEdit_Radiosity_LoadFromFile->isEnabled());
    EXPECT_EQ(F.RVLButtonEdit_Radiosity_LoadFromFile->text(), "b.rad");
    struct Case {
      TRVLSpinEdit *Edit;
      double Value;
      std::function<double()> Read;
    };
    // Each value differs from the one FillRadiosity stored, for example 100 against 60 for the
    // count. Otherwise the check that nothing has been written yet would fail at once.
    const std::vector<Case> Cases = {
        {F.BrightnessSpinEdit, 2.5, [&] { return R.Brightness(); }},
        {F.CountSpinEdit, 100, [&] { return R.Count(); }},
        {F.GrayThresholdSpinEdit, 0.25, [&] { return R.GrayThreshold(); }},
        {F.MinimumReuseSpinEdit, 0.5, [&] { return R.MinimumReuse(); }},
        {F.AdcBailoutSpinEdit, 0.5, [&] { return R.AdcBailout(); }},
        {F.ErrorBoundSpinEdit, 1.25, [&] { return R.ErrorBound(); }},
        {F.LowErrorFactorSpinEdit, 0.5, [&] { return R.LowErrorFactor(); }},
        {F.NearestCountSpinEdit, 12, [&] { return R.NearestCount(); }},
        {F.RecursionLimitSpinEdit, 6, [&] { return R.RecursionLimit(); }},
        {F.MaxSampleSpinEdit, 5, [&] { return R.MaxSample(); }},
        {F.PretraceEndSpinEdit, 0.125, [&] { return R.PretraceEnd(); }},
    };
    for (const Case &C : Cases) {
      SCOPED_TRACE(C.Edit->objectName().toStdString());
      // Setting a value by code changes the edit alone; the property follows when CommitSpin
      // finishes the entry as a user would. The pair of checks tells the two apart.
      C.Edit->SetValue(C.Value);
      EXPECT_NE(C.Read(), C.Value);
      CommitSpin(C.Edit, C.Value);
      EXPECT_DOUBLE_EQ(C.Read(), C.Value);
    }
    // The pretrace start writes on every change, the one made by code included.
    F.PretraceStartSpinEdit->SetValue(0.75);
    EXPECT_FLOAT_EQ(R.PretraceStart(), 0.75f);
    F.MediaCheckBox->click();
    EXPECT_TRUE(R.MediaFlag());
    F.NormalCheckBox->click();
    EXPECT_FALSE(R.NormalFlag());
    // The file boxes are independent.
    F.CheckBox_Radiosity_LoadFromFile->click();
    EXPECT_TRUE(R.LoadFromFileFlag());
    EXPECT_TRUE(R.SaveToFileFlag());
    EXPECT_TRUE(F.RVLButtonEdit_Radiosity_LoadFromFile->isEnabled());
    EXPECT_TRUE(F.RVLButtonEdit_Radiosity_SaveToFile->ButtonEnabled());
    // The name is stored without the blanks around it.
    CommitText(F.RVLButtonEdit_Radiosity_LoadFromFile, " c.rad  ");
    EXPECT_EQ(R.LoadFileName(), "c.rad");
    F.reject();
  });
  // Compared after Open has returned, when the cancel has put the old values back; no undo step
  // may be left behind.
  EXPECT_EQ(RadiosityFields(R), Before);
  EXPECT_EQ(Host.Manager.UndoCount(), 0);
}

// The edit holds three decimals, so 0.12345 becomes 0.123 on loading, and because this edit writes
// even changes made by code, the property is rounded while the popup is open. Cancel must bring
// back 0.12345; OK keeps 0.123 as an undoable change, though the user typed nothing.
TEST(RadiosityPopup, APretraceStartOfMoreDecimalsIsRoundedOnlyByOk) {
  for (const TPopupExit Exit : {TPopupExit::Cancel, TPopupExit::Ok}) {
    SCOPED_TRACE(PopupExitName(Exit));
    TPopupScene Scene;
    PRadiosity &R = *Scene.Radiosity;
    R.SetPretraceStart(0.12345f);
    TRadiosityHost Host;
    Host.Open<TRadiosityForm>(&R, [&](TRadiosityForm &F) {
      EXPECT_FLOAT_EQ(R.PretraceStart(), 0.123f);
      EndPopup(&F, Exit);
    });
    EXPECT_FLOAT_EQ(R.PretraceStart(), Exit == TPopupExit::Ok ? 0.123f : 0.12345f);
    EXPECT_EQ(Host.Manager.UndoCount(), Exit == TPopupExit::Ok ? 1 : 0);
    if (Exit == TPopupExit::Ok) {
      // Undo returns the value from before the popup opened, not the rounded one the form worked
      // with.
      Host.Manager.Undo(1);
      EXPECT_FLOAT_EQ(R.PretraceStart(), 0.12345f);
    }
  }
}

TEST(RadiosityPopup, OkIsOneCommandThatRestoresEveryField) {
  TPopupScene Scene;
  PRadiosity &R = *Scene.Radiosity;
  const std::string Before = RadiosityFields(R);
  std::string AtOk;
  // The number given to the host comes back in the help entries of its log.
  TRadiosityHost Host(3800);
  TPopupPrompts Prompts;
  Host.Open<TRadiosityForm>(&R, [&](TRadiosityForm &F) {
    // Writes to the property behind the form's back. The controls do not matter here: the test is
    // about the snapshot, which must hold all fields however they were changed.
    FillRadiosity(R);
    F.CheckBox_Radiosity_SaveToFile->click();
    // The file name that the edit's button will get as the user's answer.
    Prompts.FileName = "chosen.rad";
    F.RVLButtonEdit_Radiosity_SaveToFile->Button()->click();
    EXPECT_EQ(R.SaveFileName(), "chosen.rad");
    F.HelpButton()->click();
    PressF1(F.CountSpinEdit->EditPart());
    // Taken after the last edit and before OK; this is the state that Redo has to bring back.
    AtOk = RadiosityFields(R);
    EndPopup(&F, TPopupExit::Ok);
  });
  // Help was asked for twice, by the button and by F1 inside an edit. Read before Undo, the log
  // also shows that OK itself adds no entry.
  EXPECT_EQ(Host.Log, TLog({"help '' 3800", "help '' 3800"}));
  EXPECT_EQ(Host.Manager.GetDescription(0), "Undo Edit Property radiosity for object Stage");
  Host.Manager.Undo(1);
  EXPECT_EQ(RadiosityFields(R), Before);
  Host.Manager.Redo(1);
  EXPECT_EQ(RadiosityFields(R), AtOk);
}

// Writes all five channels of both colours, so that a lost filter or transmit is noticed although
// the swatches deal in red, green and blue only. The enumerations are cast to int to print their
// stored values.
std::string GlobalFields(const PGlobalSettings &G) {
  std::ostringstream S;
  auto Colour = [&S](const PColor &C) {
    S << " <" << C.Red() << ',' << C.Green() << ',' << C.Blue() << ',' << C.Filter() << ','
      << C.Transmit() << '>';
  };
  S << G.HfGray16() << ' ' << int(G.NoiseGenerator()) << ' ' << int(G.Charset()) << ' '
    << G.MaxIntersections() << ' ' << G.MaxTraceLevel() << ' ' << G.NumberOfWaves() << ' '
    << G.AdcBailout() << ' ' << G.AssumedGamma();
  Colour(G.IridWavelength);
  Colour(G.AmbientLight);
  return S.str();
}

using TGlobalHost = TPopupHost<TRVLGlobalSettingsDialog>;
using TGlobalForm = TRVLGlobalSettingsDialogForm;

TEST(GlobalSettingsPopup, LoadsAndWritesEveryControl) {
  TPopupScene Scene;
  PGlobalSettings &G = *Scene.GlobalSettings;
  G.SetCharset(PGlobalSettings::gcUtf8);
  G.SetNoiseGenerator(PGlobalSettings::ngRangeCorrected);
  G.SetNumberOfWaves(7);
  G.SetHfGray16(true);
  // Blue is above 1 and the filter is not zero: the first tests the limit of the display, the
  // second that editing a channel leaves the filter alone.
  G.AmbientLight = PColor(0.5f, 0.25f, 1.5f, 0.1f, 0.2f);
  const std::string Before = GlobalFields(G);
  TGlobalHost Host;
  Host.Open<TGlobalForm>(&G, [&](TGlobalForm &F) {
    // Loading shows a blue of 1 but must leave the stored 1.5 as it is; the limited value is for
    // display until the edit is committed.
    EXPECT_EQ(GlobalFields(G), Before);
    EXPECT_EQ(F.windowTitle(), "Global Settings");
    EXPECT_EQ(F.CharsetComboBox->currentIndex(), 1);
    EXPECT_EQ(F.NoiseGeneratorComboBox->currentIndex(), 1);
    EXPECT_EQ(F.NumberOfWavesSpinEdit->GetValue(), 7);
    EXPECT_TRUE(F.HfGray16CheckBox->isChecked());
    // A channel above 1 shows as 1; the swatch follows the spin edits at once.
    EXPECT_DOUBLE_EQ(F.AmbBSpinEdit->GetValue(), 1);
    // Channels are scaled by 255 and rounded: 0.5 gives 127.5 and so 128, 0.25 gives 63.75 and so
    // 64, and 1.5 is first limited to 1, giving 255.
    EXPECT_EQ(F.AmbPanel->Color(), QColor(128, 64, 255));
    struct Case {
      TRVLSpinEdit *Edit;
      double Value;
      std::function<double()> Read;
    };
    const std::vector<Case> Cases = {
        {F.AdcBailoutSpinEdit, 0.0125, [&] { return G.AdcBailout(); }},
        {F.AssumedGammaSpinEdit, 2.2, [&] { return G.AssumedGamma(); }},
        {F.NumberOfWavesSpinEdit, 12, [&] { return G.NumberOfWaves(); }},
        {F.MaxIntersectionsSpinEdit, 128, [&] { return G.MaxIntersections(); }},
        {F.MaxTraceLevelSpinEdit, 9, [&] { return G.MaxTraceLevel(); }},
        {F.IridRSpinEdit, 0.3, [&] { return G.IridWavelength.Red(); }},
        {F.IridGSpinEdit, 0.6, [&] { return G.IridWavelength.Green(); }},
        {F.IridBSpinEdit, 0.9, [&] { return G.IridWavelength.Blue(); }},
        {F.AmbRSpinEdit, 0.125, [&] { return G.AmbientLight.Red(); }},
        {F.AmbGSpinEdit, 0.375, [&] { return G.AmbientLight.Green(); }},
        {F.AmbBSpinEdit, 0.625, [&] { return G.AmbientLight.Blue(); }},
    };
    for (const Case &C : Cases) {
      SCOPED_TRACE(C.Edit->objectName().toStdString());
      C.Edit->SetValue(C.Value);
      EXPECT_NE(C.Read(), C.Value);
      CommitSpin(C.Edit, C.Value);
      // Values such as 2.2 have no exact binary form, so both sides are brought to float before
      // they are compared.
      EXPECT_FLOAT_EQ(static_cast<float>(C.Read()), static_cast<float>(C.Value));
    }
    // The swatch has followed the three committed edits: 0.3 gives 76.5 and so 77, 0.6 gives 153,
    // and 0.9 gives 229.5 and so 230.
    EXPECT_EQ(F.IridPanel->Color(), QColor(77, 153, 230));
    EXPECT_FLOAT_EQ(G.AmbientLight.Filter(), 0.1f);
    F.HfGray16CheckBox->click();
    EXPECT_FALSE(G.HfGray16());
    struct ComboCase {
      QComboBox *Combo;
      int Index;
      std::function<int()> Read;
      int Stored;
    };
    // Index is the place in the list and Stored the number kept in the property. They can differ:
    // the noise generator's item 2 is stored as 3. The last row goes back to item 0, to show that
    // the first item is written as well.
    const ComboCase Combos[] = {
        {F.CharsetComboBox, 2, [&] { return int(G.Charset()); }, 2},
        {F.NoiseGeneratorComboBox, 2, [&] { return int(G.NoiseGenerator()); }, 3},
        {F.CharsetComboBox, 0, [&] { return int(G.Charset()); }, 0},
    };
    for (const ComboCase &C : Combos) {
      C.Combo->setCurrentIndex(C.Index);
      EXPECT_NE(C.Read(), C.Stored) << "a list set by code writes nothing";
      // Qt sends activated when a user picks an item but not for setCurrentIndex, so the test has
      // to send it itself to play the user.
      emit C.Combo->activated(C.Index);
      EXPECT_EQ(C.Read(), C.Stored);
    }
    F.reject();
  });
  EXPECT_EQ(GlobalFields(G), Before);
}

TEST(GlobalSettingsPopup, TheSwatchesOpenTheColourDialogRoundedAndWriteOnlyAChange) {
  struct Case {
    const char *Name;
    bool Confirm;
    unsigned Answer;
    float Red;
  };
  // Red is the value expected afterwards and also marks the case: it is below 1 only where the
  // answer differs from the offered colour. The checks below branch on that.
  const Case Cases[] = {
      {"cancelled", false, 0, 1.0f},
      {"unchanged", true, 0xFF4080, 1.0f},
      {"changed", true, 0x804080, 128 / 255.0f},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    TPopupScene Scene;
    PGlobalSettings &G = *Scene.GlobalSettings;
    // 0.2505 rounds up to 64 (cut, it would be 63) and 0.5 to 128.
    G.AmbientLight = PColor(1.0f, 0.2505f, 0.5f, 0.3f, 0.4f);
    const std::string Before = GlobalFields(G);
    TPopupPrompts Prompts;
    Prompts.ConfirmColor = C.Confirm;
    Prompts.Rgb = C.Answer;
    TGlobalHost Host;
    Host.Open<TGlobalForm>(&G, [&](TGlobalForm &F) {
      F.AmbPanelClick();
      // The offered colour has red in the highest byte: 1.0 becomes FF, 0.2505 becomes 64 or 40 in
      // hex, and 0.5 becomes 128 or 80 in hex.
      EXPECT_EQ(Prompts.OfferedRgb, 0xFF4080u);
      EXPECT_FLOAT_EQ(G.AmbientLight.Red(), C.Red);
      // Confirming the offered colour must keep 0.2505 and not turn it into 64/255, about 0.25098.
      // Once red has changed, green is rewritten from its byte too, though that byte is the one
      // offered.
      EXPECT_FLOAT_EQ(G.AmbientLight.Green(), C.Red < 1.0f ? 64 / 255.0f : 0.2505f);
      EXPECT_FLOAT_EQ(G.AmbientLight.Filter(), 0.3f);
      if (C.Red < 1.0f) {
        // 128/255 is about 0.50196, which the edit shows with three decimals as 0.502.
        EXPECT_DOUBLE_EQ(F.AmbRSpinEdit->GetValue(), 0.502);
        EXPECT_EQ(F.AmbPanel->Color(), QColor(128, 64, 128));
      }
      EndPopup(&F, TPopupExit::Cancel);
    });
    // Cancel takes back a colour chosen through the swatch too, with its unrounded channels.
    EXPECT_EQ(GlobalFields(G), Before);
  }
  // Without a linked colour dialog the swatch does nothing.
  TPopupScene Scene;
  TPopupPrompts Prompts;
  TGlobalHost Host;
  // The dialog holds a replaceable link to the colour dialog; with none set, the click must
  // neither crash nor count as a call.
  Host.Dialog.ColorDialog = nullptr;
  Host.Open<TGlobalForm>(Scene.GlobalSettings, [&](TGlobalForm &F) {
    F.IridPanelClick();
    F.reject();
  });
  EXPECT_EQ(Prompts.ColorCalls, 0);
}

// Here red is in the lowest byte and blue in the third, the reverse of the order the prompts use.
// Mixing the two up would swap red and blue without any error.
TEST(GlobalSettingsPopup, TheColourConversionsOfTheWindowSystem) {
  PColor C(0.0f);
  // Read from the low end, 01 is red, 80 is green (128) and FF is blue (255).
  TGlobalForm::TColorToPColor(0x00FF8001, C);
  EXPECT_FLOAT_EQ(C.Red(), 1 / 255.0f);
  EXPECT_FLOAT_EQ(C.Green(), 128 / 255.0f);
  EXPECT_FLOAT_EQ(C.Blue(), 1.0f);
  // Red 1.5 is limited to FF and green -0.2 to 00, while blue 0.2505 rounds to 64, or 40 in hex,
  // and lands in the highest used byte.
  EXPECT_EQ(TGlobalForm::PColorToTColor(PColor(1.5f, -0.2f, 0.2505f, 0, 0)), 0x4000FFu);
}

TEST(GlobalSettingsPopup, OkUndoAndRedoSwapTheWholeColours) {
  TPopupScene Scene;
  PGlobalSettings &G = *Scene.GlobalSettings;
  const std::string Before = GlobalFields(G);
  std::string AtOk;
  TPopupPrompts Prompts;
  Prompts.Rgb = 0x102030;
  TGlobalHost Host(8400);
  Host.Open<TGlobalForm>(&G, [&](TGlobalForm &F) {
    F.IridPanelClick();
    // Set on the property directly and not through a control, to show that undo and redo carry the
    // entire colour and not just the three channels of the swatch.
    G.AmbientLight.SetFilter(0.5f);
    CommitSpin(F.MaxTraceLevelSpinEdit, 3);
    F.NoiseGeneratorComboBox->setCurrentIndex(2);
    // The index alone writes nothing, so the signal has to follow before AtOk is read.
    emit F.NoiseGeneratorComboBox->activated(2);
    AtOk = GlobalFields(G);
    PressF1(F.CharsetComboBox);
    EndPopup(&F, TPopupExit::Ok);
  });
  EXPECT_EQ(Host.Manager.GetDescription(0), "Undo Edit Property global_settings for object Stage");
  Host.Manager.Undo(1);
  EXPECT_EQ(GlobalFields(G), Before);
  Host.Manager.Redo(1);
  EXPECT_EQ(GlobalFields(G), AtOk);
  // Help was asked for while the popup was open; the two changes come from Undo and Redo, one
  // each.
  EXPECT_EQ(Host.Log, TLog({"help '' 8400", "change", "change"}));
}

} // namespace
} // namespace RVL
