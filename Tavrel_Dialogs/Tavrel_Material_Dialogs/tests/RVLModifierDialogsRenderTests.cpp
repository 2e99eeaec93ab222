// A scene file holding every kind of modifier, each edited through its dialog, saved, read back,
// exported and rendered by the real renderer.

#include "RVLModifierDialogs.h"
#include "RVLPatternTransformDialogForm.h"

#include "RVLModifierDialogsTestSupport.h"

#include "Tavrel_Kernel/testsupport/RVLPovRayRender.h"

#include <QCheckBox>

#include <sstream>

namespace RVL {
namespace ModifierDialogsRenderTests {

using namespace ModifierDialogsTest;

void RegisterModifierRenderSceneFactory() {
  PFactories &Registry = PFactories::Factories();
  // The lookup throws when no scene factory is registered, and only then is one made, so an
  // earlier registration by another test is kept.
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

// The result is a raw pointer without a name; each use below passes it straight to the optical
// that is to hold it.
template <class T> T *MadeModifier(std::uint32_t Id) { return TestSupport::CreateOptical<T>(Id); }

std::string ModifierSessionBytes(const PSession &Session) {
  std::ostringstream Out(std::ios::binary);
  SaveSceneFile(Out, Session, PSceneFileWriteOptions());
  return Out.str();
}

std::unique_ptr<PSession> ReadModifierSession(const std::string &Bytes) {
  std::istringstream In(Bytes, std::ios::binary);
  PSceneFileRefusal Refusal;
  std::unique_ptr<PSession> Read =
      OpenSceneFile(In, "modifiers.rvl", PSceneFileReadOptions(), Refusal);
  // On refusal the test is marked as failed and null is returned, so the caller must check before
  // going on.
  EXPECT_NE(Read, nullptr) << Refusal.Text;
  return Read;
}

// Shows Optical in the dialog of Name and types Text into the control. The dialogs live as long
// as the commands that they pushed may run.
void EditThrough(THost &Host, std::vector<std::unique_ptr<TRVLCustomOpticalDialog>> &Dialogs,
                 const char *Name, POptical *Optical, const char *Control, const char *Text) {
  // The dialog is stored before anything can fail, so the vector owns it on every early return.
  // The raw pointer taken next stays valid when the vector grows, as only the unique pointers
  // move.
  Dialogs.emplace_back(CreateModifierDialog(Name, nullptr));
  TRVLCustomOpticalDialog *Dialog = Dialogs.back().get();
  // A failed ASSERT leaves this function but not the test that called it. The remaining edits
  // still run, and the total number of commands checked at the end then falls short.
  ASSERT_NE(Dialog, nullptr) << Name;
  Dialog->setObjectName(Name);
  Host.Bind(*Dialog);
  Dialog->SetEditionTarget(Optical);
  QWidget *Form = Dialog->DialogForm();
  // The control is found by its object name, so renaming it in a form breaks the call that names
  // it here.
  QWidget *Found = Form->findChild<QWidget *>(Control);
  ASSERT_NE(Found, nullptr) << Control;
  // The control may be a plain line edit, a fader or a spin edit. The cast gives null for the last
  // two, and their inner edit part is taken instead; any other kind of widget leaves null and
  // fails below.
  QLineEdit *Edit = qobject_cast<QLineEdit *>(Found);
  if (auto *Fader = qobject_cast<TRVLFaderSpinEdit *>(Found))
    Edit = Fader->EditPart();
  else if (auto *Spin = qobject_cast<TRVLSpinEdit *>(Found))
    Edit = Spin->EditPart();
  ASSERT_NE(Edit, nullptr) << Control;
  // Counted after the target is set, so that the check below covers the typed edit alone: it must
  // push exactly one command.
  const int Before = Host.Undo.UndoCount();
  Edit->setFocus();
  Edit->setText(QString::fromLatin1(Text));
  // Return is what accepts the text; setText alone only fills the field.
  QTest::keyClick(Edit, Qt::Key_Return);
  EXPECT_EQ(Host.Undo.UndoCount(), Before + 1) << Name << " " << Control;
  // The dialog lets go of the optical, but its command stays in the host's undo buffer and can
  // still be undone later.
  Dialog->SetEditionTarget(nullptr);
}

TEST(Render, EditedModifiersAreSavedReadExportedAndRendered) {
  if (!Testing::PovRayInstalled())
    GTEST_SKIP() << Testing::PovRayMissing;
  TestSupport::RegisterOpticalFactories();
  RegisterModifierRenderSceneFactory();
  std::string Bytes;
  {
    // The session is gone at the end of the block. Every optical edited later comes from the
    // bytes, so the reading of each modifier is tested as well.
    PSession Written;
    PAttributesCollection &A = Written.Scene()->Attributes;
    auto *Shiny = TestSupport::CreateOptical<PFinish>(idFinish, "Shiny");
    Shiny->SetReflection(MadeModifier<PReflection>(idReflection));
    Shiny->SetIridescence(MadeModifier<PIridescence>(idIridescence));
    A.Finishes.Add(Shiny);
    auto *Marble = TestSupport::CreateOptical<PPigment>(idPigment, "Marble");
    auto *Body = TestSupport::CreateOptical<PSolidColorPigmentBody>(idSolidColorPigmentBody);
    Body->Color = PColor(0.8f, 0.3f, 0.1f, 0, 0);
    Marble->SetPigmentBody(Body);
    POptical::PInterface &Slots = Marble->Interface();
    // The index counts within a group and not over all children: the four warps and the pattern
    // transform share the run 0 to 4, while the turbulence and the quick colour each start at 0
    // again.
    Slots.InsertTurbulence(0, *MadeModifier<PTurbulence>(idTurbulence));
    Slots.InsertWarpTurbulence(0, *MadeModifier<PWarpTurbulence>(idWarpTurbulence));
    Slots.InsertWarpBlackHole(1, *MadeModifier<PWarpBlackHole>(idWarpBlackHole));
    Slots.InsertWarpRepeat(2, *MadeModifier<PWarpRepeat>(idWarpRepeat));
    Slots.InsertWarpMapping(3, *MadeModifier<PWarpMapping>(idWarpMapping));
    Slots.InsertPatternTransform(4, *MadeModifier<PPatternTransform>(idPatternTransform));
    Slots.InsertQuickColor(0, *MadeModifier<PQuickColor>(idQuickColor));
    A.Pigments.Add(Marble);
    auto *Bumpy = TestSupport::CreateOptical<PNormal>(idNormal, "Bumpy");
    auto *Bumps = TestSupport::CreateOptical<PBlendMapNormalBody>(idBlendMapNormalBody);
    Bumps->Pattern().SetPattern(PNormalPattern::ptWaves);
    Bumps->SetWaveModifier(MadeModifier<PWaveModifier>(idWaveModifier));
    Bumps->SetNormalModifier(MadeModifier<PNormalModifier>(idNormalModifier));
    Bumpy->SetNormalBody(Bumps);
    A.Normals.Add(Bumpy);
    auto *Glass = TestSupport::CreateOptical<PMaterial>(idMaterial, "Glass");
    // The scattering sits three levels down, in a media inside the interior of a material, so
    // saving and reading have to follow the whole chain.
    auto *Inside = MadeModifier<PInterior>(idInterior);
    auto *Fog = MadeModifier<PMedia>(idMedia);
    Fog->SetScattering(MadeModifier<PScattering>(idScattering));
    Inside->AddMedia(Fog);
    Glass->SetInterior(Inside);
    A.Materials.Add(Glass);
    Bytes = ModifierSessionBytes(Written);
  }
  std::unique_ptr<PSession> Session = ReadModifierSession(Bytes);
  ASSERT_NE(Session, nullptr);
  PAttributesCollection &A = Session->Scene()->Attributes;
  PFinish *Shiny = A.Finishes["Shiny"];
  PPigment *Marble = A.Pigments["Marble"];
  PNormal *Bumpy = A.Normals["Bumpy"];
  PMaterial *Glass = A.Materials["Glass"];
  ASSERT_TRUE(Shiny && Marble && Bumpy && Glass);
  // Eight is the pigment body plus the seven modifiers inserted above. A modifier lost in the file
  // is noticed here, before the loop below relies on the count.
  ASSERT_EQ(Marble->Interface().ChildCount(), 8);

  // One edit through each dialog; the first, then undone, leaves the default.
  THost Host;
  // Declared after the host, so the dialogs are destroyed first and the host's destructor finds
  // its guarded pointers to them already null.
  std::vector<std::unique_ptr<TRVLCustomOpticalDialog>> Dialogs;
  EditThrough(Host, Dialogs, "RVLReflectionDialog", Shiny->Reflection(), "RVLSpinEdit_Max_Red",
              "0.2");
  EditThrough(Host, Dialogs, "RVLIridescenceDialog", Shiny->Iridescence(),
              "RVLFaderSpinEdit_Iridescence_Amount", "0.3");
  // Child 0 is the pigment body, which has no dialog here, so the loop starts at 1. The type of
  // each child selects its dialog, so the order in which the modifiers are listed does not matter.
  for (int i = 1; i < 8; ++i) {
    POptical *Child = Marble->Interface().Children(i);
    if (auto *T = dynamic_cast<PTurbulence *>(Child))
      EditThrough(Host, Dialogs, "RVLTurbulenceDialog", T, "RVLEdit_Turbulence_X", "0.4");
    else if (auto *W = dynamic_cast<PWarpTurbulence *>(Child))
      EditThrough(Host, Dialogs, "RVLWarpTurbulenceDialog", W, "RVLSpinEdit_Octaves", "3");
    else if (auto *B = dynamic_cast<PWarpBlackHole *>(Child))
      EditThrough(Host, Dialogs, "RVLWarpBlackHoleDialog", B, "RVLEdit_Strength", "0.5");
    else if (auto *R = dynamic_cast<PWarpRepeat *>(Child))
      EditThrough(Host, Dialogs, "RVLWarpRepeatDialog", R, "RVLEdit_Width", "0.5");
    else if (auto *M = dynamic_cast<PWarpMapping *>(Child))
      EditThrough(Host, Dialogs, "RVLWarpMappingDialog", M, "RVLEdit_Distance", "0.5");
    else if (auto *P = dynamic_cast<PPatternTransform *>(Child))
      EditThrough(Host, Dialogs, "RVLPatternTransformDialog", P, "RVLEdit_ScaleX", "2");
    else if (auto *Q = dynamic_cast<PQuickColor *>(Child))
      EditThrough(Host, Dialogs, "RVLQuickColorDialog", Q, "RVLFaderSpinEdit_Green", "0.5");
  }
  // The wave and normal modifiers belong to the blend map body, not to the normal itself, so the
  // body is cast to its concrete type first.
  auto *Bumps = dynamic_cast<PBlendMapNormalBody *>(Bumpy->NormalBody());
  ASSERT_NE(Bumps, nullptr);
  EditThrough(Host, Dialogs, "RVLWaveModifierDialog", Bumps->WaveModifier(), "RVLEdit_Frequency",
              "2");
  EditThrough(Host, Dialogs, "RVLNormalModifierDialog", Bumps->NormalModifier(), "RVLEdit_BumpSize",
              "0.4");
  PMedia *Fog = Glass->Interior()->Media(0);
  EditThrough(Host, Dialogs, "RVLInteriorDialog", Glass->Interior(), "RVLEdit_RefractionIndex",
              "1.2");
  EditThrough(Host, Dialogs, "RVLMediaDialog", Fog, "RVLSpinEdit_Intervals", "2");
  EditThrough(Host, Dialogs, "RVLScatteringDialog", Fog->Scattering(), "RVLSpinEdit_Extinction",
              "0.5");
  // Two edits on the finish, seven on the pigment, two on the normal and three on the material's
  // interior make 14, one command each.
  EXPECT_EQ(Host.Undo.UndoCount(), 14);
  // This takes back the latest command, the extinction of the scattering. The other 13 edits stay,
  // among them the reflection of 0.2 checked below.
  Host.Undo.Undo(1);

  // Saved and read once more, so the values and the export below come from the file and not from
  // the objects that the dialogs changed.
  const std::unique_ptr<PSession> Reread = ReadModifierSession(ModifierSessionBytes(*Session));
  ASSERT_NE(Reread, nullptr);
  PAttributesCollection &R = Reread->Scene()->Attributes;
  // These samples come from different depths: a finish's modifier, an interior, and a media within
  // that interior.
  EXPECT_FLOAT_EQ(R.Finishes["Shiny"]->Reflection()->MaxColor.Red(), 0.2f);
  EXPECT_FLOAT_EQ(R.Materials["Glass"]->Interior()->Ior(), 1.2f);
  EXPECT_EQ(R.Materials["Glass"]->Interior()->Media(0)->Intervals(), 2);
  PPovStream Declarations;
  // With this set each optical is written as a named declaration, which lets the spheres in the
  // script refer to Marble, Bumpy, Shiny and Glass.
  Declarations.Declaring = true;
  R.Finishes["Shiny"]->ExportPov(Declarations);
  R.Pigments["Marble"]->ExportPov(Declarations);
  R.Normals["Bumpy"]->ExportPov(Declarations);
  R.Materials["Glass"]->ExportPov(Declarations);
  const std::string Text = Declarations.Text();
  // Only the presence of each keyword is checked, not its value; a missing one prints the whole
  // export.
  for (const char *Word : {"reflection", "irid", "turbulence", "black_hole", "repeat",
                           "quick_color", "frequency", "bump_size", "ior", "media", "scattering"})
    EXPECT_NE(Text.find(Word), std::string::npos) << Word << "\n" << Text;

  const std::filesystem::path Folder = Testing::FreshRenderFolder("tavrel_modifier_dialogs");
  // The exported declarations have to precede the spheres that use them. The left sphere carries
  // the pigment, normal and finish, and the right one the material; it is hollow because the
  // renderer shows media only inside hollow objects.
  const std::string Script =
      "camera { location <0,0,-4> look_at <0,0,0> }\n"
      "light_source { <3,5,-4> rgb 1 }\n" +
      Text +
      "sphere { <-1.1,0,0>, 1 texture { pigment { Marble } normal { Bumpy } finish { Shiny } } }\n"
      "sphere { <1.1,0,0>, 1 pigment { rgbf <1,1,1,0.9> } material { Glass } hollow }\n";
  const Testing::PPovRayPicture Picture = Testing::RenderScript(Folder, Script, 32, 16);
  // A status other than 0 means that the renderer did not accept the script, so the log and the
  // full script are printed.
  ASSERT_EQ(Picture.Status, 0) << Picture.Log << "\n" << Script;
  ASSERT_EQ(Picture.Pixels.size(), static_cast<std::size_t>(32 * 16 * 3));
  // The left sphere is lit.
  const auto Centre = Picture.At(8, 8);
  // With the renderer's default view angle, pixel (8, 8) looks at about x = -1.25 in the plane of
  // the centres, well within the left sphere, which reaches from -2.1 to -0.1. The limit of 30 out
  // of 765 only tells a lit surface from the black background.
  EXPECT_GT(Centre.R + Centre.G + Centre.B, 30) << Picture.Log;
}

} // namespace ModifierDialogsRenderTests
} // namespace RVL
