// The popups of the objects' own properties: light and shape photons, IK joint limits and the
// comment lines.

#include "RVLPropertyDialogsTestSupport.h"

#include "RVLCommentDialog.h"
#include "RVLCommentDialogForm.h"
#include "RVLIkDialog.h"
#include "RVLIkDialogForm.h"
#include "RVLLightPhotonsDialog.h"
#include "RVLLightPhotonsDialogForm.h"
#include "RVLShapePhotonsDialog.h"
#include "RVLShapePhotonsDialogForm.h"

#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <sstream>

namespace RVL {
namespace {

using namespace PropertyDialogsTest;

// The three flags become one digit each, in the order refraction, reflection, area light, because
// std::to_string promotes a bool to int. "101" therefore means refraction and area light on,
// reflection off.
std::string LightPhotonFields(const PLightPhotons &P) {
  return std::to_string(P.Refraction()) + std::to_string(P.Reflection()) +
         std::to_string(P.AreaLight());
}

// The three rows give each flag both starting values, so loading is checked for a ticked and an
// unticked box, and a click is checked in both directions.
TEST(LightPhotonsPopup, LoadsWithoutWritingAndEachBoxWritesItsFlag) {
  const bool Values[][3] = {{false, false, false}, {true, false, true}, {false, true, true}};
  for (const auto &V : Values) {
    TPopupScene Scene;
    PLightPhotons &P = *Scene.LightPhotons;
    P.SetRefraction(V[0]);
    P.SetReflection(V[1]);
    P.SetAreaLight(V[2]);
    const std::string Before = LightPhotonFields(P);
    SCOPED_TRACE(Before);
    TPopupHost<TRVLLightPhotonsDialog> Host(400);
    // Open blocks until the modal run has ended. The script may therefore capture locals by
    // reference, and the checks after the call see what the closing did to the property.
    Host.Open<TRVLLightPhotonsDialogForm>(&P, [&](TRVLLightPhotonsDialogForm &F) {
      EXPECT_EQ(F.windowTitle(), "Light Photons");
      EXPECT_EQ(F.CheckBox_Refraction->isChecked(), V[0]);
      EXPECT_EQ(F.CheckBox_Reflection->isChecked(), V[1]);
      EXPECT_EQ(F.CheckBox_AreaLight->isChecked(), V[2]);
      // Ticking the boxes during loading must not run back through their handlers into the
      // property, so the digits still have to match those taken before opening.
      EXPECT_EQ(LightPhotonFields(P), Before);
      F.CheckBox_Refraction->click();
      EXPECT_EQ(P.Refraction(), !V[0]);
      F.CheckBox_Reflection->click();
      EXPECT_EQ(P.Reflection(), !V[1]);
      F.CheckBox_AreaLight->click();
      EXPECT_EQ(P.AreaLight(), !V[2]);
      // The handler asserts on its sender: handed the form instead of its own check box, it throws
      // and does not toggle the flag.
      EXPECT_THROW(F.CheckBox_RefractionClick(&F), EAssertionFailed);
      EndPopup(&F, TPopupExit::Escape);
    });
    // The three clicks had already written the opposite values into P, so equality here means that
    // Escape put them back.
    EXPECT_EQ(LightPhotonFields(P), Before);
    EXPECT_EQ(Host.Manager.UndoCount(), 0);
  }
}

TEST(LightPhotonsPopup, UndoOfAnAreaLightEditTouchesOnlyThatFlag) {
  TPopupScene Scene;
  PLightPhotons &P = *Scene.LightPhotons;
  P.SetRefraction(true);
  TPopupHost<TRVLLightPhotonsDialog> Host(400);
  Host.Open<TRVLLightPhotonsDialogForm>(&P, [&](TRVLLightPhotonsDialogForm &F) {
    EXPECT_EQ(F.HelpButton()->objectName(), "BitBtn2");
    EXPECT_EQ(F.CancelButton()->objectName(), "BitBtn3");
    // F1 is sent to a check box, not to the form, so the key has to travel from the focused
    // control up to the popup's help request.
    PressF1(F.CheckBox_AreaLight);
    F.CheckBox_AreaLight->click();
    EndPopup(&F, TPopupExit::Ok);
  });
  EXPECT_EQ(Host.Manager.GetDescription(0), "Undo Edit Property photons for object Lamp");
  Host.Manager.Undo(1);
  // Refraction was set before the popup opened and was not edited, so its digit stays 1 through
  // undo and redo while the last digit goes from 1 to 0 and back.
  EXPECT_EQ(LightPhotonFields(P), "100");
  Host.Manager.Redo(1);
  EXPECT_EQ(LightPhotonFields(P), "101");
  // The two change notices belong to Undo and Redo. Pressing OK sends none, and the help request
  // carries an empty file name with the context given to the host.
  EXPECT_EQ(Host.Log, TLog({"help '' 400", "change", "change"}));
}

// Five flag digits, a blank, then the spacing multiplier. The fixed width of the first part lets a
// test cut out the flags with substr(0, 5).
std::string ShapePhotonFields(const PShapePhotons &P) {
  std::ostringstream S;
  S << P.Refraction() << P.Reflection() << P.Collect() << P.Target() << P.PassThrough() << ' '
    << P.SpacingMultiplier();
  return S.str();
}

TEST(ShapePhotonsPopup, TargetEnablesTheSpacingMultiplierAndEveryControlWrites) {
  for (const bool Target : {false, true}) {
    SCOPED_TRACE(Target);
    TPopupScene Scene;
    PShapePhotons &P = *Scene.ShapePhotons;
    P.SetTarget(Target);
    P.SetCollect(false);
    // 2.5 has an exact float representation, so the control's double can be compared with it
    // without a tolerance for the conversion.
    P.SetSpacingMultiplier(2.5f);
    const std::string Before = ShapePhotonFields(P);
    TPopupHost<TRVLShapePhotonsDialog> Host(7000);
    Host.Open<TRVLShapePhotonsDialogForm>(&P, [&](TRVLShapePhotonsDialogForm &F) {
      EXPECT_EQ(F.windowTitle(), "Object Photons");
      EXPECT_EQ(ShapePhotonFields(P), Before);
      EXPECT_EQ(F.CheckBox_Target->isChecked(), Target);
      EXPECT_EQ(F.RVLSpinEdit_SpacingMultiplier->Enabled(), Target);
      EXPECT_DOUBLE_EQ(F.RVLSpinEdit_SpacingMultiplier->GetValue(), 2.5);
      F.CheckBox_Target->click();
      EXPECT_EQ(P.Target(), !Target);
      // The multiplier follows the Target box at once, not at the next opening. In the run that
      // starts with Target on, the field is disabled from here, yet CommitSpin still reaches it
      // because it sets the value and fires OnChanged directly.
      EXPECT_EQ(F.RVLSpinEdit_SpacingMultiplier->Enabled(), !Target);
      for (QCheckBox *Box : {F.CheckBox_Refraction, F.CheckBox_Reflection, F.CheckBox_Collect,
                             F.CheckBox_PassThrough})
        Box->click();
      // Collect was set to false before opening, so its click has to give 1 in third place. The
      // fourth digit is the flipped Target: 0 when the run started with true.
      EXPECT_EQ(ShapePhotonFields(P).substr(0, 5),
                std::string(P.Refraction() ? "1" : "0") + (P.Reflection() ? "1" : "0") + "1" +
                    (Target ? "0" : "1") + (P.PassThrough() ? "1" : "0"));
      // The smallest multiplier the control takes.
      CommitSpin(F.RVLSpinEdit_SpacingMultiplier, 0.0001);
      // The typed 0.0001 is raised to 0.001, and the box shows the raised value. The property
      // keeps it as a float, hence the float comparison on the next line.
      EXPECT_DOUBLE_EQ(F.RVLSpinEdit_SpacingMultiplier->GetValue(), 0.001);
      EXPECT_FLOAT_EQ(P.SpacingMultiplier(), 0.001f);
      EndPopup(&F, TPopupExit::CloseBox);
    });
    EXPECT_EQ(ShapePhotonFields(P), Before);
    // A rejected run restores the property without sending a change notice, even though several
    // values were written and put back.
    EXPECT_TRUE(Host.Log.empty());
  }
}

TEST(ShapePhotonsPopup, OkUndoAndRedo) {
  TPopupScene Scene;
  PShapePhotons &P = *Scene.ShapePhotons;
  const std::string Before = ShapePhotonFields(P);
  std::string AtOk;
  TPopupHost<TRVLShapePhotonsDialog> Host(7000);
  Host.Open<TRVLShapePhotonsDialogForm>(&P, [&](TRVLShapePhotonsDialogForm &F) {
    F.CheckBox_Target->click();
    CommitSpin(F.RVLSpinEdit_SpacingMultiplier, 4);
    F.CheckBox_PassThrough->click();
    F.HelpButton()->click();
    // The state is taken after the last edit and before OK, so that Redo can be compared with
    // exactly what the user confirmed.
    AtOk = ShapePhotonFields(P);
    EndPopup(&F, TPopupExit::Ok);
  });
  EXPECT_EQ(Host.Manager.GetDescription(0), "Undo Edit Property photons for object Ball");
  Host.Manager.Undo(1);
  EXPECT_EQ(ShapePhotonFields(P), Before);
  Host.Manager.Redo(1);
  EXPECT_EQ(ShapePhotonFields(P), AtOk);
  // Help was asked for while the popup was open, so its entry precedes the notices that Undo and
  // Redo add later.
  EXPECT_EQ(Host.Log.front(), "help '' 7000");
}

// Six flag digits (constrained X, Y, Z, then locked X, Y, Z) and a blank come first, so the ranges
// begin at index 7. The three damping values close the string.
std::string IkFields(const PIk &K) {
  std::ostringstream S;
  S << K.ConstrainedX() << K.ConstrainedY() << K.ConstrainedZ() << K.LockedX() << K.LockedY()
    << K.LockedZ() << " [" << K.MinX() << ',' << K.MaxX() << "] [" << K.MinY() << ',' << K.MaxY()
    << "] [" << K.MinZ() << ',' << K.MaxZ() << "] " << K.DampingX() << ' ' << K.DampingY() << ' '
    << K.DampingZ();
  return S.str();
}

using TIkForm = TRVLIkDialogForm;

TEST(IkPopup, LoadsAndEnablesByLockAndLimit) {
  TPopupScene Scene;
  PIk &K = *Scene.Ik;
  K.SetMaxX(10);
  K.SetMinX(-10);
  K.SetConstrainedX(true);
  K.SetLockedY(true);
  K.SetConstrainedY(true);
  K.SetConstrainedZ(false);
  K.SetDampingZ(0.25);
  const std::string Before = IkFields(K);
  TPopupHost<TRVLIkDialog> Host(4800);
  Host.Open<TIkForm>(&K, [&](TIkForm &F) {
    EXPECT_EQ(F.windowTitle(), "Ik");
    EXPECT_EQ(IkFields(K), Before);
    EXPECT_EQ(F.RVLEdit_MaxX->Value(), 10);
    EXPECT_EQ(F.RVLEdit_MinX->Value(), -10);
    EXPECT_DOUBLE_EQ(F.RVLSpinEdit_DampingZ->GetValue(), 0.25);
    // LimitOn is the expected enabled state of the limit box and the damping field, LimitsOn that
    // of the two range fields. They differ for an axis that is neither locked nor limited.
    struct Axis {
      const char *Name;
      QCheckBox *Limit;
      TRVLSpinEdit *Damping;
      TRVLEdit *Max, *Min;
      bool LimitOn, LimitsOn;
    };
    // X is unlocked and constrained, so everything is enabled. Y is constrained too, but its lock
    // takes precedence and disables everything. Z is unlocked without a constraint, so its box and
    // damping work while its range fields stay disabled.
    const Axis Axes[] = {
        {"X", F.CheckBox_LimitX, F.RVLSpinEdit_DampingX, F.RVLEdit_MaxX, F.RVLEdit_MinX, true,
         true},
        {"Y locked", F.CheckBox_LimitY, F.RVLSpinEdit_DampingY, F.RVLEdit_MaxY, F.RVLEdit_MinY,
         false, false},
        {"Z free", F.CheckBox_LimitZ, F.RVLSpinEdit_DampingZ, F.RVLEdit_MaxZ, F.RVLEdit_MinZ, true,
         false},
    };
    for (const Axis &A : Axes) {
      SCOPED_TRACE(A.Name);
      EXPECT_EQ(A.Limit->isEnabled(), A.LimitOn);
      EXPECT_EQ(A.Damping->Enabled(), A.LimitOn);
      EXPECT_EQ(A.Max->isEnabled(), A.LimitsOn);
      EXPECT_EQ(A.Min->isEnabled(), A.LimitsOn);
    }
    // Locking X disables all of it; unlocking Y gives back the limits it has.
    F.CheckBox_LockedX->click();
    EXPECT_TRUE(K.LockedX());
    EXPECT_FALSE(F.CheckBox_LimitX->isEnabled());
    EXPECT_FALSE(F.RVLEdit_MaxX->isEnabled());
    // The constrained flag of Y was set before opening and the lock did not clear it, so the range
    // fields come back without a click on the limit box.
    F.CheckBox_LockedY->click();
    EXPECT_FALSE(K.LockedY());
    EXPECT_TRUE(F.RVLEdit_MinY->isEnabled());
    F.CheckBox_LimitZ->click();
    EXPECT_TRUE(K.ConstrainedZ());
    EXPECT_TRUE(F.RVLEdit_MaxZ->isEnabled());
    // As in the light photon popup, a sender that is not the handler's own check box raises the
    // assertion.
    EXPECT_THROW(F.CheckBox_LimitXClick(&F), EAssertionFailed);
    EndPopup(&F, TPopupExit::Cancel);
  });
  EXPECT_EQ(IkFields(K), Before);
}

TEST(IkPopup, LimitsAreOrderedAndShownAsStored) {
  TPopupScene Scene;
  PIk &K = *Scene.Ik;
  K.SetMaxY(10);
  K.SetMinY(0);
  K.SetConstrainedY(true);
  TPopupHost<TRVLIkDialog> Host;
  Host.Open<TIkForm>(&K, [&](TIkForm &F) {
    // On [0, 10] a maximum of -5 would fall below the minimum, so it stops at 0 and the field
    // shows 0 instead of the typed number. The range is then [0, 0], and a minimum of 5 is
    // likewise held at 0.
    CommitEdit(F.RVLEdit_MaxY, -5);
    EXPECT_EQ(K.MaxY(), 0);
    EXPECT_EQ(F.RVLEdit_MaxY->Value(), 0);
    CommitEdit(F.RVLEdit_MinY, 5);
    EXPECT_EQ(K.MinY(), 0);
    EXPECT_EQ(F.RVLEdit_MinY->Value(), 0);
    // The maximum is raised first to make room; both values then fit and are stored as typed.
    CommitEdit(F.RVLEdit_MaxY, 45);
    CommitEdit(F.RVLEdit_MinY, -45);
    // Skipping seven characters drops the flags and the blank. X and Z still show the range a new
    // property has, so the edits of Y did not spill over.
    EXPECT_EQ(IkFields(K).substr(7), "[-360,360] [-45,45] [-360,360] 0 0 0");
    CommitSpin(F.RVLSpinEdit_DampingX, 1.5);
    // Damping ends at 1: the typed 1.5 is cut to that bound, while 0.5 below is stored unchanged.
    EXPECT_EQ(K.DampingX(), 1);
    CommitSpin(F.RVLSpinEdit_DampingX, 0.5);
    EXPECT_EQ(K.DampingX(), 0.5);
    F.reject();
  });
}

// With limits that hold each other in order, no single order of writing back suits every case.
// Going from [20, 30] to [0, 10] the minimum has to move first, since a maximum of 10 would stop
// at 20; from [-30, -20] the maximum has to move first.
TEST(IkPopup, EveryWayBackRestoresTheRangesWhereverTheyMoved) {
  // Cancel after typing Max 30 then Min 20 on [0, 10], and the other ways a range can move.
  struct Case {
    const char *Name;
    double Max1, Min1;
  };
  const Case Cases[] = {
      {"moved above", 30, 20},
      {"moved below", -20, -30},
      {"widened", 50, -50},
      {"narrowed", 6, 4},
  };
  for (const Case &C : Cases) {
    for (const TPopupExit Exit : {TPopupExit::Cancel, TPopupExit::Ok}) {
      SCOPED_TRACE(std::string(C.Name) + " " + PopupExitName(Exit));
      TPopupScene Scene;
      PIk &K = *Scene.Ik;
      K.SetMaxX(10);
      K.SetMinX(0);
      K.SetConstrainedX(true);
      const std::string Before = IkFields(K);
      std::string AtOk;
      TPopupHost<TRVLIkDialog> Host;
      Host.Open<TIkForm>(&K, [&](TIkForm &F) {
        // The order of typing keeps each step valid on [0, 10]. For 20 to 30 the maximum goes up
        // before the minimum follows; for -30 to -20 the minimum goes down first. The other order
        // would be stopped at the opposite limit.
        if (C.Min1 > 0) {
          CommitEdit(F.RVLEdit_MaxX, C.Max1);
          CommitEdit(F.RVLEdit_MinX, C.Min1);
        } else {
          CommitEdit(F.RVLEdit_MinX, C.Min1);
          CommitEdit(F.RVLEdit_MaxX, C.Max1);
        }
        EXPECT_EQ(K.MaxX(), C.Max1);
        EXPECT_EQ(K.MinX(), C.Min1);
        // A lock and a damping on other axes change as well, so the way back has to cover more
        // than the range of X.
        F.CheckBox_LockedZ->click();
        CommitSpin(F.RVLSpinEdit_DampingY, 0.5);
        AtOk = IkFields(K);
        EndPopup(&F, Exit);
      });
      // Cancel leaves no command to undo, so the history checks below apply to the OK run alone.
      if (Exit == TPopupExit::Cancel) {
        EXPECT_EQ(IkFields(K), Before);
        continue;
      }
      EXPECT_EQ(Host.Manager.GetDescription(0), "Undo Edit Property IK for object Arm");
      Host.Manager.Undo(1);
      EXPECT_EQ(IkFields(K), Before);
      Host.Manager.Redo(1);
      EXPECT_EQ(IkFields(K), AtOk);
    }
  }
}

// The prefix shows the export flag and every line gets its own brackets, so an empty line appears
// as [] and differs from having no line at all.
std::string CommentText(const PComment &C) {
  std::string Text = C.Export() ? "export:" : "keep:";
  for (const std::string &Line : C.Strings())
    Text += "[" + Line + "]";
  return Text;
}

using TCommentForm = TRVLCommentDialogForm;

// Unlike the photon and IK popups, which write at once and restore on rejection, this one keeps
// text and flag in its controls until OK.
TEST(CommentPopup, ShowsTheLinesAndWritesNothingUntilOk) {
  for (const TPopupExit Exit : {TPopupExit::Cancel, TPopupExit::Escape, TPopupExit::CloseBox}) {
    SCOPED_TRACE(PopupExitName(Exit));
    TPopupScene Scene;
    PComment &C = *Scene.Comment;
    C.Strings() = {"first", "  second"};
    TPopupHost<TRVLCommentDialog> Host;
    Host.Open<TCommentForm>(&C, [&](TCommentForm &F) {
      EXPECT_EQ(F.windowTitle(), "Comments");
      // The lines are joined by a newline with none after the last, and leading blanks survive.
      EXPECT_EQ(F.SynEdit1->text(), "first\n  second");
      EXPECT_TRUE(F.CheckBox1->isChecked());
      EXPECT_TRUE(F.SynEdit1->autoIndent());
      EXPECT_FALSE(F.SynEdit1->indentationsUseTabs());
      F.SynEdit1->setText("typed");
      F.CheckBox1->click();
      // Checked while the popup is still open: the typed text and the toggled box have not reached
      // the property yet.
      EXPECT_EQ(CommentText(C), "export:[first][  second]");
      EndPopup(&F, Exit);
    });
    EXPECT_EQ(CommentText(C), "export:[first][  second]");
    EXPECT_EQ(Host.Manager.UndoCount(), 0);
  }
}

TEST(CommentPopup, OkReplacesTheLinesTrimmedAndUndoSwapsThem) {
  struct Case {
    const char *Name;
    const char *Text;
    const char *Stored;
  };
  // Blanks and tabs are cut from the end of a line only, so the tab before "two" stays. The empty
  // third line is kept, and the newline after "four" does not start a fifth line. An emptied
  // editor stores no lines, not one empty line.
  const Case Cases[] = {
      {"lines", "one  \n\ttwo\t\n\nfour\n", "keep:[one][\ttwo][][four]"},
      {"emptied", "", "keep:"},
  };
  for (const Case &K : Cases) {
    SCOPED_TRACE(K.Name);
    TPopupScene Scene;
    PComment &C = *Scene.Comment;
    C.Strings() = {"old"};
    TPopupHost<TRVLCommentDialog> Host(6100);
    Host.Open<TCommentForm>(&C, [&](TCommentForm &F) {
      F.SynEdit1->setText(QString::fromLatin1(K.Text));
      // A new comment is exported, so this click turns the flag off, which accounts for "keep:" in
      // the expected text.
      F.CheckBox1->click();
      PressF1(F.SynEdit1);
      EndPopup(&F, TPopupExit::Ok);
    });
    EXPECT_EQ(CommentText(C), K.Stored);
    EXPECT_EQ(Host.Manager.GetDescription(0), "Undo Edit comments object Ball");
    Host.Manager.Undo(1);
    // The command carries the export flag together with the lines, so both return in one step.
    EXPECT_EQ(CommentText(C), "export:[old]");
    Host.Manager.Redo(1);
    EXPECT_EQ(CommentText(C), K.Stored);
    // The comment's command tells nobody.
    EXPECT_EQ(Host.Log, TLog({"help '' 6100"}));
  }
}

// The comment stays stored when no command can be recorded, also with a locked manager. The photon
// map popup differs there: it reverts the edit.
TEST(CommentPopup, OkStoresTheTextWithoutManagerOrWithALockedOne) {
  for (const bool Locked : {false, true}) {
    SCOPED_TRACE(Locked);
    TPopupScene Scene;
    PComment &C = *Scene.Comment;
    TPopupHost<TRVLCommentDialog> Host;
    if (Locked)
      Host.Manager.Locked = true;
    else
      Host.Dialog.UndoRedoManager = nullptr;
    Host.Open<TCommentForm>(&C, [&](TCommentForm &F) {
      F.SynEdit1->setText("kept");
      EndPopup(&F, TPopupExit::Ok);
    });
    EXPECT_EQ(CommentText(C), "export:[kept]");
    EXPECT_EQ(Host.Manager.UndoCount(), 0);
  }
}

TEST(CommentPopup, IsSizeableAndRemembersItsSizeAndPlace) {
  TPopupScene Scene;
  TPopupHost<TRVLCommentDialog> Host;
  QSize Given;
  Host.Open<TCommentForm>(Scene.Comment, [&](TCommentForm &F) {
    EXPECT_TRUE(F.Sizeable());
    // At least 400 by 250 and the designed 422 by 304, and never so narrow that the check box's
    // caption runs into the buttons.
    const QSize Least = F.layout()->minimumSize().expandedTo(QSize(400, 250));
    EXPECT_EQ(F.minimumSize(), Least);
    EXPECT_EQ(F.size(), F.layout()->sizeHint().expandedTo(QSize(422, 304)));
    F.move(60, 70);
    F.resize(500, 350);
    // A request below the minimum is raised to the minimum in both directions, not refused, so the
    // earlier 500 by 350 does not remain.
    F.resize(100, 100);
    EXPECT_EQ(F.size(), Least);
    // The width is derived from the minimum, so the size asked for fits however wide the caption
    // makes the layout.
    Given = QSize(Least.width() + 72, 360);
    F.resize(Given);
    EndPopup(&F, TPopupExit::Cancel);
  });
  EXPECT_EQ(Host.Dialog.Placement().Width, Given.width());
  EXPECT_EQ(Host.Dialog.Placement().Height, 360);
  const int Left = Host.Dialog.Placement().Left;
  // The second run uses the same dialog component, which holds the placement between runs.
  // Cancelling the first run did not discard it.
  Host.Open<TCommentForm>(Scene.Comment, [&](TCommentForm &F) {
    EXPECT_EQ(F.size(), Given);
    EXPECT_EQ(F.pos().x(), Left);
    F.reject();
  });
}

} // namespace
} // namespace RVL
