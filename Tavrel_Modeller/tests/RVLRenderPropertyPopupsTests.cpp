// The render settings popup opened from the scene tree, then the shell's render files rendered
// by Debian's povray: the picture has the size the popup set.

#include "Tavrel_Modeller/tests/RVLSceneDocumentsTestSupport.h"

#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Managers/RVLManager.h"
#include "Tavrel3D_POVRay_Communicator/RVLTavrelPovCommunicator.h"
#include "Tavrel_Dialogs/Tavrel_Property_Dialogs/RVLRenderSettingsDialogForm.h"
#include "Tavrel_Kernel/Tavrel_Cameras/RVLCamera.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLRenderSettings.h"
#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace RVL {
namespace {

using namespace DocumentsTest;

class RenderPropertyPopups : public TDocumentFixture {};

// The width and height words of a binary PPM's header, comments skipped.
std::pair<int, int> RenderedPopupPictureSize(const std::string &Path) {
  // A file that can't be opened makes every read below fail, so the result is 0 by 0 and the
  // caller's size check fails with a plain message.
  std::ifstream In(Path, std::ios::binary);
  std::string Word;
  std::vector<int> Numbers;
  // The first word is the format mark, not a number, so it is read and dropped.
  In >> Word;
  while (Numbers.size() < 2 && In >> Word) {
    // For "P6", "# note", "64 40", "255" the word "#" drops the rest of its line, then 64 and 40
    // are kept. The count is tested before the next read, so neither 255 nor the pixel bytes are
    // touched.
    if (Word[0] == '#') {
      std::getline(In, Word);
      continue;
    }
    Numbers.push_back(std::atoi(Word.c_str()));
  }
  return Numbers.size() == 2 ? std::make_pair(Numbers[0], Numbers[1]) : std::make_pair(0, 0);
}

TEST_F(RenderPropertyPopups, PreservedAspectWidth64GivesA64By40Picture) {
  if (std::system("command -v povray > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "povray is not installed";
  std::vector<std::string> Requests;
  Main->OnRenderRequest = [&Requests](const TRenderRequestInfo &Info) {
    Requests.push_back(Info.FileName);
    return true;
  };
  auto *Camera = static_cast<PCamera *>(AddCamera(*Main->Scene(), "Camera_Wide"));
  // The ratio sets the expected height: 64 / 1.6 = 40. A 4:3 ratio would give 48 and the square
  // start below 64, so a height taken from the wrong source shows.
  Camera->SetAspectRatio(1.6f);
  Main->Scene()->SetRenderCamera(Camera);
  std::unique_ptr<PObjectProperty> Made(
      PFactories::Factories().ObjectPropertyFactories().Create(idRenderSettings));
  auto *Settings = dynamic_cast<PRenderSettings *>(Made.get());
  ASSERT_NE(Settings, nullptr);
  Settings->Interface().InsertTo(Main->Scene()->Interface());
  // From InsertTo on the scene's interface holds the property, so the pointer lets go without
  // deleting it; Settings stays usable for the checks.
  Made.release();
  Settings->SetDeformingStrategy(PRenderSettings::dsAllowImageDeformation);
  Settings->SetWidth(320);
  Settings->SetHeight(320);

  // "Edit Property" on the scene's render settings.
  ASSERT_TRUE(Main->SelectItemNode(Main->Scene()));
  std::vector<PObjectProperty *> Properties;
  Main->Scene()->Interface().GetProperties(Properties);
  const auto Found = std::find(Properties.begin(), Properties.end(), Settings);
  ASSERT_NE(Found, Properties.end());
  // The edit command is triggered without a mouse, so the selection it works on is filled in by
  // hand: the property's place in the scene's own list.
  Main->SelectionInfo.SetPropertyIndex(static_cast<int>(Found - Properties.begin()));
  Main->SelectionInfo.ItemLabelHit = true;
  bool Ran = false;
  // The answer has to be in place before the trigger, because the dialog is modal. A dialog of
  // another class is rejected, which leaves Ran false and fails the test instead of hanging it.
  TestSupport::TModalAnswer Answer([&Ran](QDialog &Dialog) {
    auto *Form = dynamic_cast<TRVLRenderSettingsDialogForm *>(&Dialog);
    if (Form == nullptr) {
      Dialog.reject();
      return;
    }
    Ran = true;
    Form->RadioButton_AspectRatioStrategy1->click();
    Form->RVLEdit_Width->SetValue(64);
    Form->RVLEdit_Width->OnChanged(Form->RVLEdit_Width);
    // The system's own picture format is Windows's; Debian's renderer writes PPM.
    Form->ComboBox_FileType->setCurrentIndex(3);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is sent
    // by hand.
    emit Form->ComboBox_FileType->activated(3);
    Form->OkButton()->click();
  });
  Main->MenuItem_ItemsMenu_Edit->trigger();
  ASSERT_TRUE(Ran);
  EXPECT_EQ(Settings->Width(), 64);
  EXPECT_EQ(Settings->Height(), 40);
  EXPECT_EQ(Settings->OutputFileType(), PRenderSettings::oftPPM);

  // The shell's render files for the scene, named beside it, rendered as they are.
  Main->File.FileName = Path("wide.rvl");
  Main->File.AutoNamed = false;
  Main->Action("Action_RenderSelectedFrames")->trigger();
  ASSERT_EQ(Requests.size(), 1u);
  const std::filesystem::path Ini(Requests[0]);
  ASSERT_TRUE(std::filesystem::exists(Ini));
  const std::string Home = Path("home");
  std::filesystem::create_directories(Home);
  // No +W or +H is given: the picture's size can then come only from the render files. The
  // switches set just the output name, PPM format, and no display or console text.
  const std::string Command = "cd '" + Ini.parent_path().string() + "' && HOME='" + Home +
                              "' timeout 120 povray '" + Ini.filename().string() +
                              "' +Owide.ppm +FP -D -V -GA > povray.log 2>&1";
  ASSERT_EQ(Testing::RunPovRay(Command, Ini.parent_path() / "povray.log"), 0)
      << ReadBytes(Ini.string()) << ReadBytes((Ini.parent_path() / "povray.log").string());
  EXPECT_EQ(RenderedPopupPictureSize((Ini.parent_path() / "wide.ppm").string()),
            std::make_pair(64, 40));
  // The hook refers to the local Requests, and Main is the shared Form_Main, so it is removed
  // before the test returns.
  Main->OnRenderRequest = nullptr;
  Main->File.AutoNamed = true;
  Main->File.FileName = "untitled.rvl";
}

} // namespace
} // namespace RVL
