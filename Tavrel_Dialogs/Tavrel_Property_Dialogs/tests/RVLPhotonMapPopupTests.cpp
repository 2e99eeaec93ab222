// The photon map popup and the frame that all popups share: loading, the writes of every
// control, the exclusive file boxes, the ways out, the one command and its undo and redo.

#include "RVLPropertyDialogsTestSupport.h"

#include "RVLPhotonMapDialog.h"
#include "RVLPhotonMapDialogForm.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <sstream>

namespace RVL {
namespace {

using namespace PropertyDialogsTest;

// Five flag digits, the numbers and the two quoted file names form one string, so a single
// comparison covers the whole property. The quotes make an empty name or stray blanks visible. The
// stream prints six significant digits, enough for values such as 0.125.
std::string PhotonFields(const PPhotonMap &P) {
  std::ostringstream S;
  S << P.SaveToFileFlag() << P.LoadFromFileFlag() << P.UseCountFlag() << P.UseADCBailoutFlag()
    << P.UseMaxTraceLevelFlag() << ' ' << P.Count() << ' ' << P.MaxTraceLevel() << ' '
    << P.MinGather() << ' ' << P.MaxGather() << ' ' << P.MaxSteps() << ' ' << P.Spacing() << ' '
    << P.Factor() << ' ' << P.Jitter() << ' ' << P.AdcBailout() << ' ' << P.AutoStop() << ' '
    << P.PercentIncrease() << ' ' << P.ExpandMin() << ' ' << P.Radius() << ' '
    << P.RadiusMultiplier() << ' ' << P.MediaRadius() << ' ' << P.MediaRadiusMultiplier() << " '"
    << P.SaveFileName() << "' '" << P.LoadFileName() << "'";
  return S.str();
}

// A photon map away from every default.
void FillPhotonMap(PPhotonMap &P) {
  // Count is filled although the map is in spacing mode, so a test can tell a value that is merely
  // unused from one that was lost.
  P.SetUseCountFlag(false);
  P.SetCount(250);
  // The fractions here are sums of powers of two, exact in float, so the tests can compare the
  // controls' doubles with them directly.
  P.SetSpacing(0.25f);
  P.SetMinGather(15);
  P.SetMaxGather(90);
  P.SetMaxSteps(7);
  P.SetFactor(2.5f);
  P.SetPercentIncrease(0.5f);
  P.SetExpandMin(30);
  P.SetJitter(0.75f);
  P.SetUseMaxTraceLevelFlag(true);
  P.SetMaxTraceLevel(12);
  P.SetAutoStop(0.25f);
  P.SetAdcBailout(0.125f);
  P.SetRadius(3);
  P.SetRadiusMultiplier(4);
  P.SetMediaRadius(5);
  P.SetMediaRadiusMultiplier(6);
  P.SetSaveFileName("out.ph");
  P.SetLoadFileName("in.ph");
  // Of the two file flags just this one is set, since the popup treats saving and loading as
  // exclusive. Both names are filled all the same.
  P.SetSaveToFileFlag(true);
}

using TPhotonHost = TPopupHost<TRVLPhotonMapDialog>;
using TPhotonForm = TRVLPhotonMapDialogForm;

TEST(PhotonMapPopup, LoadsEveryFieldAndItsEnablingWithoutWriting) {
  struct Case {
    const char *Name;
    bool UseCount, MaxTrace, Adc, Load, Save;
  };
  // Across the rows every flag occurs both on and off, and Load and Save are never on together.
  const Case Cases[] = {
      {"count, no file", true, false, false, false, false},
      {"spacing, both limits, saving", false, true, true, false, true},
      {"count, loading", true, false, true, true, false},
  };
  for (const Case &C : Cases) {
    SCOPED_TRACE(C.Name);
    TPopupScene Scene;
    PPhotonMap &P = *Scene.PhotonMap;
    FillPhotonMap(P);
    P.SetUseCountFlag(C.UseCount);
    P.SetUseMaxTraceLevelFlag(C.MaxTrace);
    P.SetUseADCBailoutFlag(C.Adc);
    P.SetSaveToFileFlag(C.Save);
    P.SetLoadFromFileFlag(C.Load);
    const std::string Before = PhotonFields(P);
    TPhotonHost Host;
    Host.Open<TPhotonForm>(&P, [&](TPhotonForm &F) {
      // Filling the controls must not fire their commits. A handler that ran during loading could
      // write back a rounded value or switch off one of the file flags.
      EXPECT_EQ(PhotonFields(P), Before);
      EXPECT_EQ(F.windowTitle(), "Photon Map");
      EXPECT_EQ(F.PcountRadioButton->isChecked(), C.UseCount);
      EXPECT_EQ(F.PspacingRadioButton->isChecked(), !C.UseCount);
      // Spacing can be typed only while its radio button is chosen; its value is loaded and shown
      // in either mode.
      EXPECT_EQ(F.PspacingSpinEdit->Enabled(), !C.UseCount);
      EXPECT_EQ(F.PcountSpinEdit->GetValue(), 250);
      EXPECT_DOUBLE_EQ(F.PspacingSpinEdit->GetValue(), 0.25);
      EXPECT_EQ(F.MinSpinEdit->GetValue(), 15);
      EXPECT_EQ(F.MaxSpinEdit->GetValue(), 90);
      EXPECT_EQ(F.MaxStepSpinEdit->GetValue(), 7);
      EXPECT_DOUBLE_EQ(F.FactorSpinEdit->GetValue(), 2.5);
      EXPECT_DOUBLE_EQ(F.PercSpinEdit->GetValue(), 0.5);
      EXPECT_DOUBLE_EQ(F.MinThresholdSpinEdit->GetValue(), 30);
      EXPECT_DOUBLE_EQ(F.JitterSpinEdit->GetValue(), 0.75);
      EXPECT_EQ(F.MaxTraceLevelSpinEdit->GetValue(), 12);
      EXPECT_DOUBLE_EQ(F.AutoStopSpinEdit->GetValue(), 0.25);
      EXPECT_DOUBLE_EQ(F.AdcBailoutSpinEdit->GetValue(), 0.125);
      EXPECT_DOUBLE_EQ(F.RadiusSpinEdit->GetValue(), 3);
      EXPECT_DOUBLE_EQ(F.RVLSpinEdit_RadiusMultiplier->GetValue(), 4);
      EXPECT_DOUBLE_EQ(F.RVLSpinEdit_MediaRadius->GetValue(), 5);
      EXPECT_DOUBLE_EQ(F.RVLSpinEdit_MediaRadiusMultiplier->GetValue(), 6);
      EXPECT_EQ(F.CheckBox_MaxTraceLevel->isChecked(), C.MaxTrace);
      EXPECT_EQ(F.MaxTraceLevelSpinEdit->Enabled(), C.MaxTrace);
      EXPECT_EQ(F.CheckBox_ADCBailout->isChecked(), C.Adc);
      EXPECT_EQ(F.AdcBailoutSpinEdit->Enabled(), C.Adc);
      // A file name is shown even when its box is off and the field is disabled, so switching a
      // box off does not hide what is stored.
      EXPECT_EQ(F.RVLButtonEdit_Photons_SaveToFile->text(), "out.ph");
      EXPECT_EQ(F.RVLButtonEdit_Photons_LoadFromFile->text(), "in.ph");
      EXPECT_EQ(F.CheckBox_Photons_LoadFromFile->isChecked(), C.Load);
      EXPECT_EQ(F.CheckBox_Photons_SaveToFile->isChecked(), C.Save);
      EXPECT_EQ(F.RVLButtonEdit_Photons_LoadFromFile->isEnabled(), C.Load);
      // The browse button inside the field has an enabled state of its own, which must follow the
      // box together with the field.
      EXPECT_EQ(F.RVLButtonEdit_Photons_LoadFromFile->ButtonEnabled(), C.Load);
      EXPECT_EQ(F.RVLButtonEdit_Photons_SaveToFile->isEnabled(), C.Save);
      F.reject();
    });
  }
}

TEST(PhotonMapPopup, EveryControlWritesItsValueAtOnce) {
  TPopupScene Scene;
  PPhotonMap &P = *Scene.PhotonMap;
  TPhotonHost Host;
  Host.Open<TPhotonForm>(&P, [&](TPhotonForm &F) {
    struct Case {
      TRVLSpinEdit *Edit;
      double Value;
      // Read fetches the property's current value through the captured reference, and returning
      // double lets integer and float fields share one loop.
      std::function<double()> Read;
    };
    const std::vector<Case> Cases = {
        {F.PcountSpinEdit, 5000, [&] { return P.Count(); }},
        {F.MinSpinEdit, 33, [&] { return P.MinGather(); }},
        {F.MaxSpinEdit, 444, [&] { return P.MaxGather(); }},
        {F.MaxStepSpinEdit, 9, [&] { return P.MaxSteps(); }},
        {F.FactorSpinEdit, 1.5, [&] { return P.Factor(); }},
        {F.PercSpinEdit, 0.375, [&] { return P.PercentIncrease(); }},
        {F.MinThresholdSpinEdit, 12.5, [&] { return P.ExpandMin(); }},
        {F.JitterSpinEdit, 0.625, [&] { return P.Jitter(); }},
        {F.MaxTraceLevelSpinEdit, 20, [&] { return P.MaxTraceLevel(); }},
        {F.AutoStopSpinEdit, 0.875, [&] { return P.AutoStop(); }},
        {F.AdcBailoutSpinEdit, 0.5, [&] { return P.AdcBailout(); }},
        {F.RadiusSpinEdit, 2.25, [&] { return P.Radius(); }},
        {F.RVLSpinEdit_RadiusMultiplier, 3.5, [&] { return P.RadiusMultiplier(); }},
        {F.RVLSpinEdit_MediaRadius, 4.75, [&] { return P.MediaRadius(); }},
        {F.RVLSpinEdit_MediaRadiusMultiplier, 5.5, [&] { return P.MediaRadiusMultiplier(); }},
    };
    for (const Case &C : Cases) {
      SCOPED_TRACE(C.Edit->objectName().toStdString());
      // SetValue alone only displays the number. The check that follows also needs each value in
      // the table to differ from what a new photon map holds, for example 5000 against a count of
      // 100.
      C.Edit->SetValue(C.Value);
      EXPECT_NE(C.Read(), C.Value) << "a value shown by code is no commit";
      // This also reaches the trace level and bailout fields while they are disabled, because
      // their flags are switched on further down and the helper fires the commit without asking
      // for the enabled state.
      CommitSpin(C.Edit, C.Value);
      EXPECT_DOUBLE_EQ(C.Read(), C.Value);
    }
    // Spacing is typed after its radio button is chosen.
    F.PspacingRadioButton->click();
    EXPECT_FALSE(P.UseCountFlag());
    EXPECT_TRUE(F.PspacingSpinEdit->Enabled());
    EXPECT_FALSE(F.PcountSpinEdit->Enabled());
    CommitSpin(F.PspacingSpinEdit, 0.05);
    // 0.05 has no exact binary form, so the stored float is compared as a float; a double
    // comparison with 0.05 would fail.
    EXPECT_FLOAT_EQ(P.Spacing(), 0.05f);
    F.PcountRadioButton->click();
    EXPECT_TRUE(P.UseCountFlag());
    EXPECT_FALSE(F.PspacingSpinEdit->Enabled());
    // The use flags and their fields.
    F.CheckBox_MaxTraceLevel->click();
    EXPECT_TRUE(P.UseMaxTraceLevelFlag());
    EXPECT_TRUE(F.MaxTraceLevelSpinEdit->Enabled());
    F.CheckBox_ADCBailout->click();
    EXPECT_TRUE(P.UseADCBailoutFlag());
    EXPECT_TRUE(F.AdcBailoutSpinEdit->Enabled());
    // The second click takes the way back, showing that the field is disabled again with its flag.
    F.CheckBox_ADCBailout->click();
    EXPECT_FALSE(P.UseADCBailoutFlag());
    EXPECT_FALSE(F.AdcBailoutSpinEdit->Enabled());
    // File names lose their surrounding blanks.
    CommitText(F.RVLButtonEdit_Photons_SaveToFile, "  caustics.ph \t");
    // Blanks and tabs at both ends are removed before the name is stored.
    EXPECT_EQ(P.SaveFileName(), "caustics.ph");
    CommitText(F.RVLButtonEdit_Photons_LoadFromFile, " earlier.ph");
    EXPECT_EQ(P.LoadFileName(), "earlier.ph");
    F.reject();
  });
}

TEST(PhotonMapPopup, TheFileBoxesExcludeEachOther) {
  TPopupScene Scene;
  PPhotonMap &P = *Scene.PhotonMap;
  TPhotonHost Host;
  Host.Open<TPhotonForm>(&P, [&](TPhotonForm &F) {
    F.CheckBox_Photons_LoadFromFile->click();
    EXPECT_TRUE(P.LoadFromFileFlag());
    EXPECT_TRUE(F.RVLButtonEdit_Photons_LoadFromFile->isEnabled());
    EXPECT_TRUE(F.RVLButtonEdit_Photons_LoadFromFile->ButtonEnabled());
    // Ticking Save while Load is on has to clear Load in three places: the flag in the property,
    // the tick in the box and the enabled state of its field and button.
    F.CheckBox_Photons_SaveToFile->click();
    EXPECT_TRUE(P.SaveToFileFlag());
    EXPECT_FALSE(P.LoadFromFileFlag());
    EXPECT_FALSE(F.CheckBox_Photons_LoadFromFile->isChecked());
    EXPECT_FALSE(F.RVLButtonEdit_Photons_LoadFromFile->isEnabled());
    EXPECT_FALSE(F.RVLButtonEdit_Photons_LoadFromFile->ButtonEnabled());
    EXPECT_TRUE(F.RVLButtonEdit_Photons_SaveToFile->isEnabled());
    // Unticking Save does not bring Load back. Having neither on is a valid state, and both fields
    // are then disabled.
    F.CheckBox_Photons_SaveToFile->click();
    EXPECT_FALSE(P.SaveToFileFlag());
    EXPECT_FALSE(F.RVLButtonEdit_Photons_SaveToFile->isEnabled());
    EXPECT_FALSE(F.RVLButtonEdit_Photons_LoadFromFile->isEnabled());
    F.reject();
  });
}

TEST(PhotonMapPopup, TheBrowseButtonsRunTheLinkedDialogsOnTheFieldsText) {
  TPopupScene Scene;
  PPhotonMap &P = *Scene.PhotonMap;
  P.SetSaveFileName("old.ph");
  // The object installs itself as the prompt service while it lives and puts the previous one back
  // when destroyed, so it has to exist before a browse button is clicked.
  TPopupPrompts Prompts;
  TPhotonHost Host;
  Host.Open<TPhotonForm>(&P, [&](TPhotonForm &F) {
    // The box has to be ticked first: a disabled button ignores click(), and the dialog would
    // never be asked for.
    F.CheckBox_Photons_SaveToFile->click();
    Prompts.FileName = "/tmp/new.ph";
    F.RVLButtonEdit_Photons_SaveToFile->Button()->click();
    EXPECT_EQ(P.SaveFileName(), "/tmp/new.ph");
    EXPECT_EQ(F.RVLButtonEdit_Photons_SaveToFile->text(), "/tmp/new.ph");
    // With an empty name the scripted service answers as if the user had cancelled, so the load
    // name has to stay as it was, which is empty.
    Prompts.FileName.clear();
    F.CheckBox_Photons_LoadFromFile->click();
    F.RVLButtonEdit_Photons_LoadFromFile->Button()->click();
    EXPECT_EQ(P.LoadFileName(), "");
    F.reject();
  });
  // Each entry holds the kind, the name offered and the filter. The save dialog starts from the
  // field's "old.ph"; the load field was empty, which leaves two blanks after "open".
  EXPECT_EQ(Prompts.Offered, TLog({"save old.ph All files(*.*)|*.*", "open  All files(*.*)|*.*"}));
  // Without a linked dialog the button does nothing.
  Host.Dialog.OpenDialog = nullptr;
  Prompts.Offered.clear();
  Host.Open<TPhotonForm>(&P, [&](TPhotonForm &F) {
    F.CheckBox_Photons_LoadFromFile->click();
    // A name is ready, so a request that did reach the service would be confirmed and recorded.
    // The empty record below shows that none was made.
    Prompts.FileName = "x.ph";
    F.OpenDialogClick();
    F.reject();
  });
  EXPECT_TRUE(Prompts.Offered.empty());
}

TEST(PhotonMapPopup, EveryRejectionPutsEveryFieldBackWithoutHistory) {
  for (const TPopupExit Exit : {TPopupExit::Cancel, TPopupExit::Escape, TPopupExit::CloseBox}) {
    SCOPED_TRACE(PopupExitName(Exit));
    TPopupScene Scene;
    PPhotonMap &P = *Scene.PhotonMap;
    FillPhotonMap(P);
    const std::string Before = PhotonFields(P);
    TPhotonHost Host;
    Host.Open<TPhotonForm>(&P, [&](TPhotonForm &F) {
      // The filled map is in spacing mode, so this click really changes the flag.
      F.PcountRadioButton->click();
      CommitSpin(F.PcountSpinEdit, 9);
      CommitSpin(F.RadiusSpinEdit, 8);
      // Ticking Load also clears the Save flag that the filled map had, so the rejection has to
      // restore both halves of the exclusive pair.
      F.CheckBox_Photons_LoadFromFile->click();
      F.CheckBox_MaxTraceLevel->click();
      CommitText(F.RVLButtonEdit_Photons_LoadFromFile, "other.ph");
      // Confirms that the edits reached the property before the exit; without it, the equality
      // after the run would also hold if nothing had been written.
      EXPECT_NE(PhotonFields(P), Before);
      EndPopup(&F, Exit);
    });
    EXPECT_EQ(PhotonFields(P), Before);
    EXPECT_EQ(Host.Manager.UndoCount(), 0);
    EXPECT_TRUE(Host.Log.empty());
  }
}

TEST(PhotonMapPopup, OkLeavesOneCommandThatUndoAndRedoSwap) {
  TPopupScene Scene;
  PPhotonMap &P = *Scene.PhotonMap;
  FillPhotonMap(P);
  const std::string Before = PhotonFields(P);
  std::string AtOk;
  TPhotonHost Host;
  Host.Open<TPhotonForm>(&P, [&](TPhotonForm &F) {
    CommitSpin(F.RadiusSpinEdit, 7);
    CommitSpin(F.RVLSpinEdit_RadiusMultiplier, 9);
    F.PcountRadioButton->click();
    F.CheckBox_Photons_LoadFromFile->click();
    CommitText(F.RVLButtonEdit_Photons_SaveToFile, "other.ph");
    // Recorded before OK, with Load on and Save off, as the state that Redo must bring back.
    AtOk = PhotonFields(P);
    EndPopup(&F, TPopupExit::Ok);
  });
  // An assertion that ends the test, because the description and the undo below need an entry in
  // the history.
  ASSERT_EQ(Host.Manager.UndoCount(), 1);
  EXPECT_EQ(Host.Manager.GetDescription(0), "Undo Edit Property photon map for object Stage");
  Host.Manager.Undo(1);
  EXPECT_EQ(PhotonFields(P), Before);
  // One notice after OK and one undo: it comes from the undo, as OK itself sends none.
  EXPECT_EQ(Host.Log, TLog({"change"}));
  // The load flag that OK left survives undo and redo.
  Host.Manager.Redo(1);
  EXPECT_EQ(PhotonFields(P), AtOk);
  EXPECT_TRUE(P.LoadFromFileFlag());
  EXPECT_FALSE(P.SaveToFileFlag());
  // The pair is swapped as a whole: Save returns as Load goes. Restoring one flag without the
  // other would leave both on or both off.
  Host.Manager.Undo(1);
  EXPECT_TRUE(P.SaveToFileFlag());
  EXPECT_FALSE(P.LoadFromFileFlag());
  // A second opening shows what the first one stored.
  Host.Manager.Redo(1);
  Host.Open<TPhotonForm>(&P, [&](TPhotonForm &F) {
    EXPECT_DOUBLE_EQ(F.RadiusSpinEdit->GetValue(), 7);
    EXPECT_TRUE(F.CheckBox_Photons_LoadFromFile->isChecked());
    EndPopup(&F, TPopupExit::Ok);
  });
  // Redo put the first command back, and the second OK adds another even though nothing was edited
  // in that run.
  EXPECT_EQ(Host.Manager.UndoCount(), 2);
}

TEST(PhotonMapPopup, WithoutManagerTheEditStaysAndALockedOneRevertsIt) {
  for (const bool Locked : {false, true}) {
    SCOPED_TRACE(Locked ? "locked" : "no manager");
    TPopupScene Scene;
    PPhotonMap &P = *Scene.PhotonMap;
    TPhotonHost Host;
    if (Locked)
      Host.Manager.Locked = true;
    else
      Host.Dialog.UndoRedoManager = nullptr;
    Host.Open<TPhotonForm>(&P, [&](TPhotonForm &F) {
      CommitSpin(F.PcountSpinEdit, 4321);
      EndPopup(&F, TPopupExit::Ok);
    });
    // 100 is the count of a new photon map. With a locked manager OK takes the edit back, so no
    // change remains that undo could not reach; without a manager 4321 stays. Neither case records
    // a command.
    EXPECT_EQ(P.Count(), Locked ? 100 : 4321);
    EXPECT_EQ(Host.Manager.UndoCount(), 0);
  }
}

TEST(PhotonMapPopup, HelpButtonAndF1GiveTheHelpContext) {
  TPopupScene Scene;
  TPhotonHost Host(12000);
  Host.Open<TPhotonForm>(Scene.PhotonMap, [&](TPhotonForm &F) {
    EXPECT_EQ(F.HelpButton()->objectName(), "BitBtn3");
    EXPECT_EQ(F.HelpButton()->text(), "&Help");
    F.HelpButton()->click();
    // F1 goes to the inner edit of a composite control, the place where the keyboard focus would
    // be while typing.
    PressF1(F.RadiusSpinEdit->EditPart());
    // The key is passed by reference. One that is not the help key must come back unchanged and
    // add no entry, so the log below holds just the button's request and that of F1.
    int Key = 65;
    F.FormKeyDown(Key);
    EXPECT_EQ(Key, 65);
    F.reject();
  });
  EXPECT_EQ(Host.Log, TLog({"help '' 12000", "help '' 12000"}));
  // Without a help event nothing happens.
  Host.Dialog.OnHelpContextCommand = nullptr;
  Host.Open<TPhotonForm>(Scene.PhotonMap, [&](TPhotonForm &F) {
    // The handler is called directly with the callback empty. It has to test for that first, since
    // calling an empty std::function throws.
    F.HelpClick();
    F.reject();
  });
}

} // namespace
} // namespace RVL
