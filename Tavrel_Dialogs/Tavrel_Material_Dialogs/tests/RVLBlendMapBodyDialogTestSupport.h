/*
 * Lets one test body run against all four members. Each member struct names its dialog, form and
 * body types and knows how to put a body into a scene; TBlendFixture takes such a struct, builds
 * the scene and opens the dialog on the body. Tests then act by control name: Type, Pick and Click
 * drive the form, and Shown reads it back as text.
 */
#pragma once

// The four blend-map body members as the tests drive them: a real scene holding three pigments
// (named out of order) and the member's body inside a named attribute, and a dialog bound to the
// host double that shows the body.

#include "RVLBlendMapDensityBodyDialog.h"
#include "RVLBlendMapDensityBodyDialogForm.h"
#include "RVLBlendMapNormalBodyDialog.h"
#include "RVLBlendMapNormalBodyDialogForm.h"
#include "RVLBlendMapPigmentBodyDialog.h"
#include "RVLBlendMapPigmentBodyDialogForm.h"
#include "RVLBlendMapTextureBodyDialog.h"
#include "RVLBlendMapTextureBodyDialogForm.h"

#include "RVLMaterialDialogsTestSupport.h"

#include "Tavrel3D_Controls/RVLButtonEdit.h"
#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

namespace RVL {
namespace BlendMapBodyTest {

using namespace MaterialDialogsTest;

// The pigment is not yet in a scene; the caller has to add it, as the fixture does.
inline PPigment *SolidPigment(const char *Name, const PColor &Colour) {
  auto *Body = TestSupport::CreateOptical<PSolidColorPigmentBody>(idSolidColorPigmentBody);
  Body->Color = Colour;
  auto *Pigment = TestSupport::CreateOptical<PPigment>(idPigment, Name);
  Pigment->SetPigmentBody(Body);
  return Pigment;
}

// The four member structs share the same set of names, because TBlendFixture reaches them only
// through its template parameter. A new member needs all of these.
struct TDensityMember {
  using Dialog = TRVLBlendMapDensityBodyDialog;
  using Form = TRVLBlendMapDensityBodyDialogForm;
  using Body = PBlendMapDensityBody;
  static constexpr bool Normal = false;
  static constexpr const char *Name = "density";
  // Returns the body, not the attribute that holds it, since the body is what the dialog edits.
  // Owner becomes the attribute's name.
  static Body *Make(PScene &Scene, const char *Owner) {
    auto *Made = TestSupport::CreateOptical<Body>(idBlendMapDensityBody);
    auto *Attribute = TestSupport::CreateOptical<PDensity>(idDensity, Owner);
    Attribute->SetDensityBody(Made);
    Scene.Attributes.Densities.Add(Attribute);
    return Made;
  }
};

struct TNormalMember {
  using Dialog = TRVLBlendMapNormalBodyDialog;
  using Form = TRVLBlendMapNormalBodyDialogForm;
  using Body = PBlendMapNormalBody;
  // The only member with this set; it makes MemberKind shift the pattern numbers.
  static constexpr bool Normal = true;
  static constexpr const char *Name = "normal";
  static Body *Make(PScene &Scene, const char *Owner) {
    auto *Made = TestSupport::CreateOptical<Body>(idBlendMapNormalBody);
    auto *Attribute = TestSupport::CreateOptical<PNormal>(idNormal, Owner);
    Attribute->SetNormalBody(Made);
    Scene.Attributes.Normals.Add(Attribute);
    return Made;
  }
};

struct TPigmentMember {
  using Dialog = TRVLBlendMapPigmentBodyDialog;
  using Form = TRVLBlendMapPigmentBodyDialogForm;
  using Body = PBlendMapPigmentBody;
  static constexpr bool Normal = false;
  static constexpr const char *Name = "pigment";
  static Body *Make(PScene &Scene, const char *Owner) {
    auto *Made = TestSupport::CreateOptical<Body>(idBlendMapPigmentBody);
    auto *Attribute = TestSupport::CreateOptical<PPigment>(idPigment, Owner);
    Attribute->SetPigmentBody(Made);
    // The owner joins the same list as the fixture's three pigments, so for this member the scene
    // holds four.
    Scene.Attributes.Pigments.Add(Attribute);
    return Made;
  }
};

struct TTextureMember {
  using Dialog = TRVLBlendMapTextureBodyDialog;
  using Form = TRVLBlendMapTextureBodyDialogForm;
  using Body = PBlendMapTextureBody;
  static constexpr bool Normal = false;
  static constexpr const char *Name = "texture";
  static Body *Make(PScene &Scene, const char *Owner) {
    auto *Made = TestSupport::CreateOptical<Body>(idBlendMapTextureBody);
    // The body sits in a patterned texture, which is added to the scene's general texture list.
    auto *Attribute = TestSupport::CreateOptical<PPatternedTexture>(idPatternedTexture, Owner);
    Attribute->SetTextureBody(Made);
    Scene.Attributes.Textures.Add(Attribute);
    return Made;
  }
};

// The pattern kind of the density numbering in the member's own (the normal's "Facets" at 10).
inline int MemberKind(int DensityKind, bool Normal) {
  // For the normal, 9 stays 9 but 10 becomes 11, leaving 10 free for its extra kind. The other
  // members keep every number.
  return Normal && DensityKind >= 10 ? DensityKind + 1 : DensityKind;
}

// Dialog is declared after Scene and Host and is therefore destroyed before them.
template <class M> struct TBlendFixture {
  TestDoubles::TestScene Scene;
  THost Host;
  typename M::Dialog Dialog;
  typename M::Body *Body;
  PPigment *Zinc, *Amber, *Moss;

  TBlendFixture() {
    // Done before the first CreateOptical call, in SolidPigment below.
    TestSupport::RegisterOpticalFactories();
    Zinc = SolidPigment("Zinc", PColor(0.5f, 0.5f, 0.5f, 0, 0));
    Amber = SolidPigment("Amber", PColor(1, 0.6f, 0, 0, 0));
    Moss = SolidPigment("Moss", PColor(0.2f, 0.5f, 0.1f, 0, 0));
    for (PPigment *Pigment : {Zinc, Amber, Moss})
      Scene.Attributes.Pigments.Add(Pigment);
    Body = M::Make(Scene, "Owner");
    Dialog.setObjectName(QString("RVLBlendMap") + M::Name);
    Dialog.Caption = "Blend Map Body";
    Host.Bind(Dialog);
    // Comes last, when the pigments and the body are already in the scene for the dialog to find.
    Dialog.SetEditionTarget(Body);
  }
  // Takes the body away from the dialog while the scene still exists, as the members are destroyed
  // only after this runs.
  ~TBlendFixture() { Dialog.SetEditionTarget(nullptr); }

  // The cast is unchecked, so the dialog must already have its form, and M::Form must be the type
  // it creates.
  typename M::Form &F() { return *static_cast<typename M::Form *>(Dialog.DialogForm()); }
  // Gives null for a name that no child has. The word template is needed because the type of F()
  // depends on M.
  QWidget *Control(const char *Name) { return F().template findChild<QWidget *>(Name); }
  // The line edit that takes typing for a control.
  QLineEdit *Box(const char *Name) {
    QWidget *Found = Control(Name);
    if (auto *Spin = qobject_cast<TRVLSpinEdit *>(Found))
      return Spin->EditPart();
    return qobject_cast<QLineEdit *>(Found);
  }
  // Replaces the whole text and then sends Return, as a user ending an entry would. The name must
  // belong to a text or spin box, as a null from Box is not tested.
  void Type(const char *Name, const char *Text) {
    QLineEdit *Edit = Box(Name);
    Edit->setFocus();
    Edit->setText(Text);
    QTest::keyClick(Edit, Qt::Key_Return);
  }
  // Chooses an item as the user does: a plain combo by its index, a dialog combo by activation.
  void Pick(const char *Name, int Index) {
    if (auto *Combo = qobject_cast<TRVLComboBox *>(Control(Name))) {
      Combo->setCurrentIndex(Index);
      // Emitted by hand because setting the index of a Qt combo box does not emit activated.
      emit Combo->activated(Index);
    } else {
      // Picking the item that is already current emits no index change, so a test must choose a
      // different one to cause a commit.
      qobject_cast<QComboBox *>(Control(Name))->setCurrentIndex(Index);
    }
  }
  void Click(const char *Name) { qobject_cast<QCheckBox *>(Control(Name))->click(); }
  // What a control shows: a box's text, a check box's state, a combo's item text.
  QString Shown(const char *Name) {
    QWidget *Found = Control(Name);
    // This local Box hides the method of the same name only within the if statement; the last line
    // of Shown calls the method again.
    if (auto *Box = qobject_cast<QCheckBox *>(Found))
      return Box->isChecked() ? "on" : "off";
    if (auto *Combo = qobject_cast<QComboBox *>(Found))
      return Combo->currentText();
    return Box(Name)->text();
  }
};

} // namespace BlendMapBodyTest
} // namespace RVL
