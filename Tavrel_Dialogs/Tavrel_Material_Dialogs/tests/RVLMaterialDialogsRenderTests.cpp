// A scene file written by the kernel, its maps edited through the dialogs and partly undone,
// saved, read back, exported and rendered by the real renderer.

#include "RVLColorMapDialog.h"
#include "RVLColorMapDialogForm.h"
#include "RVLMapEditorSupport.h"
#include "RVLPigmentMapDialog.h"
#include "RVLPigmentMapDialogForm.h"

#include "RVLMaterialDialogsTestSupport.h"

#include "Tavrel3D_Controls/RVLFaderSpinEdit.h"
#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"

#include <QTreeView>

#include <gtest/gtest.h>

#include <sstream>

namespace RVL {
namespace MaterialDialogsRenderTests {

using namespace MaterialDialogsTest;

// The body is handed to the pigment and the pigment is returned as a raw pointer, so the caller
// has to place it in a map; nothing here deletes it.
PPigment *SolidPigment(const char *Name, const PColor &Colour) {
  auto *Body = TestSupport::CreateOptical<PSolidColorPigmentBody>(idSolidColorPigmentBody);
  Body->Color = Colour;
  auto *Pigment = TestSupport::CreateOptical<PPigment>(idPigment, Name);
  Pigment->SetPigmentBody(Body);
  return Pigment;
}

// The scene's factory as the program registers it, unless one is there.
void RegisterMaterialDialogsSceneFactory() {
  PFactories &Registry = PFactories::Factories();
  // Asking for the factory is the test for its presence: the call throws when there is none, and
  // the handler then registers one. A factory that is already there stays as it is, so tests
  // sharing the process can call this in any order.
  try {
    Registry.SceneFactory();
  } catch (const PException &) {
    PSceneInterfaceInfoInitStruct Init;
    Init.Attributes = PAttributesInterfaceInfo::StandardInit();
    Init.Object.DefaultName = "Scene";
    Init.Object.Caption = "Scene";
    Registry.RegisterSceneFactory(new PSceneFactory(Init));
  }
}

std::string SessionBytes(const PSession &Session) {
  // Binary mode keeps the bytes as the writer made them; text mode would alter line ends on some
  // platforms.
  std::ostringstream Out(std::ios::binary);
  SaveSceneFile(Out, Session, PSceneFileWriteOptions());
  return Out.str();
}

std::unique_ptr<PSession> ReadSession(const std::string &Bytes) {
  std::istringstream In(Bytes, std::ios::binary);
  PSceneFileRefusal Refusal;
  std::unique_ptr<PSession> Read = OpenSceneFile(In, "maps.rvl", PSceneFileReadOptions(), Refusal);
  // A refused file fails the test with the reader's reason, but the function still returns null,
  // so each caller has to check the result before using it.
  EXPECT_NE(Read, nullptr) << Refusal.Text;
  return Read;
}

TEST(Render, EditedMapsAreSavedReadExportedAscendingAndRendered) {
  if (!Testing::PovRayInstalled())
    GTEST_SKIP() << Testing::PovRayMissing;
  TestSupport::RegisterOpticalFactories();
  RegisterMaterialDialogsSceneFactory();
  std::string Bytes;
  {
    // This session ends with the block, so nothing but Bytes carries over. The maps used later are
    // new objects and have to be looked up by name again.
    PSession Written;
    PAttributesCollection &A = Written.Scene()->Attributes;
    auto *Fire = TestSupport::CreateOptical<PColorMap>(idColorMap, "Fire");
    Fire->Entries.Add(PColorMap::PColorMapEntry(0.0f, PColor(0, 0, 0, 0, 0)));
    Fire->Entries.Add(PColorMap::PColorMapEntry(1.0f, PColor(1, 1, 1, 0, 0)));
    A.ColorMaps.Add(Fire);
    auto *Blend = TestSupport::CreateOptical<PPigmentMap>(idPigmentMap, "Blend");
    PPigment *Green = SolidPigment("Green", PColor(0, 1, 0, 0, 0));
    PPigment *Red = SolidPigment("Red", PColor(1, 0, 0, 0, 0));
    Blend->AddPigment(Green);
    Blend->AddPigment(Red);
    // An entry is addressed by its pigment, so each pigment is added first and positioned
    // afterwards. The gap up to 0.8 lets the later move to 0.9 change the order.
    Blend->SetPosition(0.2f, Green);
    Blend->SetPosition(0.8f, Red);
    A.PigmentMaps.Add(Blend);
    // An empty second map, there to be the shown one while the edit of Blend is undone.
    A.PigmentMaps.Add(TestSupport::CreateOptical<PPigmentMap>(idPigmentMap, "Spare"));
    Bytes = SessionBytes(Written);
  }
  std::unique_ptr<PSession> Session = ReadSession(Bytes);
  ASSERT_NE(Session, nullptr);
  PAttributesCollection &A = Session->Scene()->Attributes;
  PColorMap *Fire = A.ColorMaps["Fire"];
  PPigmentMap *Blend = A.PigmentMaps["Blend"];
  ASSERT_NE(Fire, nullptr);
  ASSERT_NE(Blend, nullptr);

  // Declared after Session and before the dialogs: the dialogs are destroyed first, then the host
  // with its undo buffer, and the edited maps last.
  THost Host;
  TRVLColorMapDialog ColorMapDialog;
  ColorMapDialog.setObjectName("RVLColorMapDialog");
  TRVLPigmentMapDialog PigmentMapDialog;
  PigmentMapDialog.setObjectName("RVLPigmentMapDialog");
  Host.Bind(ColorMapDialog);
  Host.Bind(PigmentMapDialog);
  // The white end of the colour map becomes yellow, one command.
  ColorMapDialog.SetEditionTarget(Fire);
  auto *ColourForm = static_cast<TRVLColorMapDialogForm *>(ColorMapDialog.DialogForm());
  // The focused row selects the entry that the faders write to; row 1 is the white entry at 1.0.
  ColourForm->VirtualDrawTree_Entries->FocusRow(1);
  ColourForm->RVLFaderSpinEdit_Blue->SetValue(0);
  // Setting the fader stands for the drag, and this direct call for its end, which commits the
  // value. Red and green stay at 1, so white without blue gives yellow.
  ColourForm->RVLFaderSpinEdit_PositionChanged(ColourForm->RVLFaderSpinEdit_Blue);
  // The green entry moves past the red one, then the move is undone while another map shows.
  PigmentMapDialog.SetEditionTarget(Blend);
  auto *MapForm = static_cast<TRVLPigmentMapDialogForm *>(PigmentMapDialog.DialogForm());
  QAbstractItemModel *Rows = MapForm->VirtualStringTree_Entries->model();
  MapForm->VirtualStringTree_Entries->setCurrentIndex(Rows->index(0, 0));
  // Writing through the model takes the place of typing into the cell. As 0.9 is beyond Red's 0.8,
  // Green goes from index 0 to index 1.
  Rows->setData(Rows->index(0, 0), "0.9", Qt::EditRole);
  ASSERT_EQ(Blend->Pigment(1)->Name(), "Green");
  PigmentMapDialog.SetEditionTarget(A.PigmentMaps["Spare"]);
  Host.Undo.Undo(1);
  // Two commands were pushed, the colour and then the move. Undoing one takes back the move and
  // leaves the colour edit in force.
  EXPECT_EQ(Host.Undo.UndoCount(), 1);
  EXPECT_EQ(Host.SortRequests.back(), "Blend");
  ColorMapDialog.SetEditionTarget(nullptr);
  PigmentMapDialog.SetEditionTarget(nullptr);

  // The edited session goes through the file format a second time, so the export below shows what
  // was saved and not what the dialogs left in memory.
  const std::unique_ptr<PSession> Reread = ReadSession(SessionBytes(*Session));
  ASSERT_NE(Reread, nullptr);
  PAttributesCollection &R = Reread->Scene()->Attributes;
  PPovStream Declarations;
  Declarations.Declaring = true;
  R.ColorMaps["Fire"]->ExportPov(Declarations);
  R.PigmentMaps["Blend"]->ExportPov(Declarations);
  const std::string Text = Declarations.Text();
  // The yellow end proves that the colour edit was saved. Green at 0.200 ahead of Red at 0.800
  // proves that the undo restored both the position and the order.
  EXPECT_EQ(Text, "#declare Fire =\n"
                  "color_map {\n"
                  "  [0.000 rgbft <0.000,0.000,0.000,0.000,0.000>]\n"
                  "  [1.000 rgbft <1.000,1.000,0.000,0.000,0.000>]\n"
                  "}\n\n"
                  "#declare Blend =\n"
                  "pigment_map {\n"
                  "  [0.200,\n"
                  "    color rgbft <0.000,1.000,0.000,0.000,0.000>\n"
                  "  ]\n"
                  "  [0.800,\n"
                  "    color rgbft <1.000,0.000,0.000,0.000,0.000>\n"
                  "  ]\n"
                  "}\n\n");

  const std::filesystem::path Folder = Testing::FreshRenderFolder("tavrel_material_dialogs");
  // The view is one unit wide and half a unit high, like the 32 by 16 picture, so its columns run
  // over x from 0 to 1, which is also the value of the gradient. Ambient 1 with diffuse 0 shows
  // the pigment's own colour without a light source.
  const std::string Script =
      "camera { orthographic location <0.5,0.5,-10> look_at <0.5,0.5,0> right <1,0,0> "
      "up <0,0.5,0> }\n" +
      Text +
      "box { <0,0,0>, <1,1,1> pigment { gradient x pigment_map { Blend } } "
      "finish { ambient 1 diffuse 0 } }\n";
  const Testing::PPovRayPicture Picture = Testing::RenderScript(Folder, Script, 32, 16);
  ASSERT_EQ(Picture.Status, 0) << Picture.Log;
  ASSERT_EQ(Picture.Pixels.size(), static_cast<std::size_t>(32 * 16 * 3));
  // Green below the first position, red above the last.
  EXPECT_GT(Picture.At(2, 8).G, 200) << Picture.Log;
  // Column 2 is at about 2.5/32 = 0.08, below 0.2, and column 30 at about 30.5/32 = 0.95, above
  // 0.8. Both are outside the blended range, so nearly pure colours can be expected.
  EXPECT_LT(Picture.At(2, 8).R, 30);
  EXPECT_GT(Picture.At(30, 8).R, 200);
  EXPECT_LT(Picture.At(30, 8).G, 30);
}

} // namespace MaterialDialogsRenderTests
} // namespace RVL
