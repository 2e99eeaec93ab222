/*
 * Plays a user's edits on three pages of the options dialog, then checks that the main window's
 * snapper, viewer, action and tool button took them over. The edits go into the option objects the
 * main window itself owns, and ApplyUserPreferences carries them from there to the tools. Because
 * that state is shared, the test ends by emptying the recent files, resetting the options,
 * applying them again and saving.
 */
#include "Tavrel_Modeller/tests/RVLShellTestSupport.h"

#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Managers/RVLSnapper.h"
#include "Tavrel3D_OpenGL_Controls/RVLTavrelViewer.h"
#include "Tavrel3D_Options/RVLOptionsColorBox.h"
#include "Tavrel3D_Options/RVLOptionsManagerForm.h"
#include "Tavrel3D_Options/Tavrel3DOptions.h"
#include "Tavrel3D_Options/Tavrel3D_Modeler/RVLModelerOptionsFrames.h"
#include "Tavrel_Modeller/Main.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>

namespace RVL {
namespace {

using TestSupport::Shell;

// What the user sets on the snap, colour and shortcut pages reaches the snapper, the views and
// the tools once the dialog closes with OK; the reopen list follows the scenes used.
TEST(MainWindowOptionsPages, DialogEditsReachTheSnapperViewColoursToolsAndReopenList) {
  Shell();
  TRVLOptionsManager &Options = Form_Main->OptionsManager();
  TRVLModelerOptions &M = *Options.ModelerOptions();
  {
    // The form lives only in this block, so it is gone before the options are applied and checked
    // below.
    TRVLOptionsManagerForm Form(Form_Main, Options, M.SnapOptions());
    Form.show();
    auto *Snap = dynamic_cast<TRVLModelerSnapOptionsDialogFrame *>(Form.Frame());
    ASSERT_NE(Snap, nullptr);
    Snap->ListBox_Tools->setCurrentRow(5);
    // Ties row 5 to the Translate settings, so the grid size typed next is the one read back from
    // the snapper's Translate().
    ASSERT_EQ(Snap->ShownData(), &M.SnapOptions()->Translate());
    Snap->RVLNumEdit_GridSize->setText(QStringLiteral("0.5"));
    Snap->RVLNumEdit_GridSize->ValidateInput();
    Snap->CheckBox_Enabled->setChecked(false);

    Form.FocusOption(M.ColorsOptions());
    auto *Colors = dynamic_cast<TRVLModelerColorsOptionsDialogFrame *>(Form.Frame());
    ASSERT_NE(Colors, nullptr);
    Colors->ColorBox_Background->setCurrentText(QStringLiteral("Red"));
    // Qt emits activated only for a choice made by the user, not for setCurrentText, so the test
    // emits it itself.
    emit Colors->ColorBox_Background->activated(Colors->ColorBox_Background->currentIndex());

    Form.FocusOption(M.ToolsShortcutsOptions());
    auto *Keys = dynamic_cast<TRVLModelerToolsShortcutsOptionsDialogFrame *>(Form.Frame());
    ASSERT_NE(Keys, nullptr);
    Keys->ListBox_Tools->setCurrentRow(2); // "Camera Pan"
    // Letters sit at their place in the alphabet: 'Q' is 81, and 81 - 64 gives index 17, as 'A'
    // would give 1.
    Keys->RVLComboBox_Shortcuts->setCurrentIndex('Q' - 64);
    Keys->RVLComboBox_ShortcutsChanged();
    Form.BitBtn3->click();
  }
  Form_Main->ApplyUserPreferences();
  EXPECT_FALSE(Form_Main->Snapper()->Enabled());
  EXPECT_EQ(Form_Main->Snapper()->Translate().GridSize(), 0.5);
  // Red is in the lowest byte of the colour value, so "Red" reads 0x0000FF.
  EXPECT_EQ(Form_Main->TavrelViewer->Colors.BackgroundColor, 0x0000FF);
  EXPECT_EQ(QKeySequence(QStringLiteral("Q")), Form_Main->Action("Action_CameraPan")->shortcut());
  EXPECT_EQ(QStringLiteral("Camera pan (Q)"), Form_Main->ToolButton("ToolButton_Pan")->toolTip());

  // The reopen list: most recent first, a name used again moves up keeping its first spelling.
  for (const char *Name : {"/scenes/a.rvl", "/scenes/b.rvl", "/SCENES/A.RVL"})
    Form_Main->AddRecentFile(Name);
  Form_Main->MenuItem_MainMenu_ReopenClick();
  for (const auto &Entry :
       {std::make_pair(0, "/scenes/a.rvl"), std::make_pair(1, "/scenes/b.rvl")}) {
    QAction *Item = Form_Main->findChild<QAction *>(QStringLiteral("Reopen%1").arg(Entry.first));
    ASSERT_NE(Item, nullptr);
    EXPECT_EQ(Item->data().toString().toStdString(), Entry.second);
  }

  TRVLRecentFilesOptions &Recent = *M.RecentFilesOptions();
  // Entries move down as the first is deleted, so index 0 stays valid until the list is empty.
  while (Recent.Count() > 0)
    Recent.Delete(0);
  Options.Reset();
  // The colours have no reset of their own.
  M.ColorsOptions()->SetBackgroundColor(0x009F9F9F);
  Form_Main->ApplyUserPreferences();
  EXPECT_TRUE(Form_Main->Snapper()->Enabled());
  EXPECT_EQ(QStringLiteral("Camera pan (P)"), Form_Main->ToolButton("ToolButton_Pan")->toolTip());
  // Saving comes last, so the reset values are stored and not the test's edits.
  Form_Main->SaveOptions();
}

} // namespace
} // namespace RVL
