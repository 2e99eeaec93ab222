// The property popups opened from the main window's scene tree on a real scene file: the edit is
// one undo step, saved with the scene and read back when it is opened again.

#include "Tavrel_Modeller/tests/RVLSceneDocumentsTestSupport.h"

#include "Tavrel_Custom_Dialogs/TavrelCustomDialogs.h"
#include "Tavrel_Dialogs/Tavrel_Property_Dialogs/RVLCommentDialogForm.h"
#include "Tavrel_Dialogs/Tavrel_Property_Dialogs/RVLRenderSettingsDialogForm.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLComment.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLRenderSettings.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace RVL {
namespace {

using namespace DocumentsTest;

class DocumentPopups : public TDocumentFixture {};

template <class T> T *NewDocumentProperty(std::uint32_t Id, PObject &Owner) {
  std::unique_ptr<PObjectProperty> Made(
      PFactories::Factories().ObjectPropertyFactories().Create(Id));
  T *Property = dynamic_cast<T *>(Made.get());
  EXPECT_NE(Property, nullptr);
  Property->Interface().InsertTo(Owner.Interface());
  Made.release();
  return Property;
}

// Runs Script on the popup form of type TForm once its modal run has started.
template <class TForm>
void WhenPopupOpen(const std::function<void(TForm &)> &Script, bool &Ran, int Tries = 200) {
  QTimer::singleShot(10, [Script, &Ran, Tries] {
    if (auto *Form = dynamic_cast<TForm *>(QApplication::activeModalWidget())) {
      Ran = true;
      Script(*Form);
    } else if (Tries > 0) {
      WhenPopupOpen<TForm>(Script, Ran, Tries - 1);
    }
  });
}

// Selects Owner's property Property in the scene tree, as a click on its label does.
void SelectDocumentProperty(TForm_Main &Main, PObject &Owner, PObjectProperty *Property) {
  ASSERT_TRUE(Main.SelectItemNode(&Owner));
  std::vector<PObjectProperty *> Properties;
  Owner.Interface().GetProperties(Properties);
  const auto Found = std::find(Properties.begin(), Properties.end(), Property);
  ASSERT_NE(Found, Properties.end());
  Main.SelectionInfo.SetPropertyIndex(static_cast<int>(Found - Properties.begin()));
  Main.SelectionInfo.ItemLabelHit = true;
  ASSERT_EQ(Main.SelectionInfo.Property(), Property);
}

TEST_F(DocumentPopups, TheWindowHoldsTheEightPopupsWithTheirHelpContexts) {
  const std::pair<const char *, int> Popups[] = {
      {"RVLGlobalSettingsDialog_Modeller", 8400}, {"RVLPhotonMapDialog_Modeller", 12000},
      {"RVLRadiosityDialog_Modeller", 3800},      {"RVLLightPhotonsDialog_Modeller", 400},
      {"RVLShapePhotonsDialog_Modeller", 7000},   {"RVLIkDialog_Modeller", 4800},
      {"RVLCommentDialog_Modeller", 6100},        {"RVLRenderSettingsDialog_Modeller", 3600},
  };
  for (const auto &[Name, Context] : Popups) {
    SCOPED_TRACE(Name);
    TRVLCustomPopupDialog *Popup = Main->PopupDialog(Name);
    ASSERT_NE(Popup, nullptr);
    EXPECT_EQ(Popup->HelpContext, Context);
    EXPECT_EQ(dynamic_cast<TRVLFormlessObjectPropertyPopupDialog *>(Popup), nullptr);
    EXPECT_EQ(Popup->UndoRedoManager, &Main->UndoRedoManager);
  }
}

TEST_F(DocumentPopups, EditPropertyOpensThePopupAndTheEditIsSavedAndReadBack) {
  // A scene file with a commented camera and the scene's render settings.
  const std::string File = Path("popups.rvl");
  {
    PSession Session;
    PModel *Camera = AddCamera(*Session.Scene(), "Camera_Commented");
    NewDocumentProperty<PComment>(idComment, *Camera)->Strings() = {"old line"};
    NewDocumentProperty<PRenderSettings>(idRenderSettings, *Session.Scene())->SetWidth(320);
    SaveSceneFile(File, Session, PSceneFileWriteOptions());
  }
  Main->OpenSceneFile(File);
  ASSERT_EQ(Caption(), "Tavrel3D 1.0 - " + File);
  PObject *Camera = Main->Scene()->Children(0);
  std::vector<PObjectProperty *> Properties;
  Camera->Interface().GetProperties(Properties);
  auto *Comment = dynamic_cast<PComment *>(Properties.empty() ? nullptr : Properties[0]);
  ASSERT_NE(Comment, nullptr);
  ASSERT_EQ(Comment->Interface().Info().PopupDialog(),
            Main->PopupDialog("RVLCommentDialog_Modeller"));

  // "Edit Property" on the comment: the popup opens on it, with its help context.
  SelectDocumentProperty(*Main, *Camera, Comment);
  bool Ran = false;
  WhenPopupOpen<TRVLCommentDialogForm>(
      [](TRVLCommentDialogForm &Form) {
        EXPECT_EQ(Form.SynEdit1->text(), "old line");
        Form.HelpClick();
        Form.SynEdit1->setText("first\nsecond  ");
        Form.OkButton()->click();
      },
      Ran);
  Main->MenuItem_ItemsMenu_Edit->trigger();
  ASSERT_TRUE(Ran);
  EXPECT_EQ(Main->LastPopupHelp().second, 6100);
  EXPECT_EQ(Comment->Strings(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(Main->UndoRedoManager.GetDescription(0), "Undo Edit comments object Camera_Commented");

  // A double click on the scene's render settings label opens their popup.
  auto *Settings = Main->Scene()->RenderSettings();
  ASSERT_NE(Settings, nullptr);
  SelectDocumentProperty(*Main, *Main->Scene(), Settings);
  Ran = false;
  WhenPopupOpen<TRVLRenderSettingsDialogForm>(
      [](TRVLRenderSettingsDialogForm &Form) {
        Form.RadioButton_AspectRatioStrategy3Click();
        Form.RVLEdit_Height->SetValue(90);
        Form.RVLEdit_Height->OnChanged(Form.RVLEdit_Height);
        Form.HelpButton()->click();
        Form.OkButton()->click();
      },
      Ran);
  Main->VirtualDrawTree_MainDblClick();
  ASSERT_TRUE(Ran);
  EXPECT_EQ(Main->LastPopupHelp().second, 3600);
  EXPECT_EQ(Settings->Height(), 90);
  EXPECT_EQ(Main->UndoRedoManager.UndoCount(), 2);

  // Saved, then opened again: both edits come back from the file.
  Main->Action_SaveExecute();
  EXPECT_FALSE(Main->File.Modified);
  ASSERT_TRUE(Main->NewEmptyScene());
  Main->OpenSceneFile(File);
  Properties.clear();
  Main->Scene()->Children(0)->Interface().GetProperties(Properties);
  ASSERT_FALSE(Properties.empty());
  EXPECT_EQ(static_cast<PComment *>(Properties[0])->Strings(),
            (std::vector<std::string>{"first", "second"}));
  ASSERT_NE(Main->Scene()->RenderSettings(), nullptr);
  EXPECT_EQ(Main->Scene()->RenderSettings()->Height(), 90);
  EXPECT_EQ(Main->Scene()->RenderSettings()->DeformingStrategy(),
            PRenderSettings::dsAllowImageDeformation);
}

} // namespace
} // namespace RVL
