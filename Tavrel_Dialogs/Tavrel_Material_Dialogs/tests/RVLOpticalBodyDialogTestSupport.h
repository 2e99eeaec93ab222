#pragma once

// The image-map, bump-map, material-map, colour list, list and solid colour body members as the
// tests drive them: a real scene holding two bodies of the member inside named attributes, a
// dialog bound to the host double that shows the first, helpers that act on a control as the
// user does, and a runner for tables of committed fields.

#include "RVLBumpMapNormalBodyDialog.h"
#include "RVLBumpMapNormalBodyDialogForm.h"
#include "RVLColorListPigmentBodyDialog.h"
#include "RVLColorListPigmentBodyDialogForm.h"
#include "RVLDensityListDensityBodyDialog.h"
#include "RVLDensityListDensityBodyDialogForm.h"
#include "RVLImageMapPigmentBodyDialog.h"
#include "RVLImageMapPigmentBodyDialogForm.h"
#include "RVLMaterialMapTextureBodyDialog.h"
#include "RVLMaterialMapTextureBodyDialogForm.h"
#include "RVLNormalListNormalBodyDialog.h"
#include "RVLNormalListNormalBodyDialogForm.h"
#include "RVLPigmentListPigmentBodyDialog.h"
#include "RVLPigmentListPigmentBodyDialogForm.h"
#include "RVLSolidColorDensityBodyDialog.h"
#include "RVLSolidColorDensityBodyDialogForm.h"
#include "RVLSolidColorPigmentBodyDialog.h"
#include "RVLSolidColorPigmentBodyDialogForm.h"
#include "RVLTextureListTextureBodyDialog.h"
#include "RVLTextureListTextureBodyDialogForm.h"

#include "RVLMaterialDialogsTestSupport.h"

#include "Tavrel3D_Controls/RVLButtonEdit.h"
#include "Tavrel3D_Controls/RVLComboBox.h"
#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLFaderSpinEdit.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Controls/RVLSpin.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace RVL {
namespace OpticalBodyTest {

using namespace MaterialDialogsTest;

template <class TBody> TBody *PigmentHeld(PScene &Scene, std::uint32_t Id, const char *Owner) {
  auto *Made = TestSupport::CreateOptical<TBody>(Id);
  auto *Attribute = TestSupport::CreateOptical<PPigment>(idPigment, Owner);
  Attribute->SetPigmentBody(Made);
  Scene.Attributes.Pigments.Add(Attribute);
  return Made;
}

template <class TBody> TBody *NormalHeld(PScene &Scene, std::uint32_t Id, const char *Owner) {
  auto *Made = TestSupport::CreateOptical<TBody>(Id);
  auto *Attribute = TestSupport::CreateOptical<PNormal>(idNormal, Owner);
  Attribute->SetNormalBody(Made);
  Scene.Attributes.Normals.Add(Attribute);
  return Made;
}

template <class TBody> TBody *DensityHeld(PScene &Scene, std::uint32_t Id, const char *Owner) {
  auto *Made = TestSupport::CreateOptical<TBody>(Id);
  auto *Attribute = TestSupport::CreateOptical<PDensity>(idDensity, Owner);
  Attribute->SetDensityBody(Made);
  Scene.Attributes.Densities.Add(Attribute);
  return Made;
}

#define RVL_BODY_MEMBER(MemberName, DialogClass, FormClass, BodyClass, Id, Holder, DialogName)     \
  struct MemberName {                                                                              \
    using Dialog = DialogClass;                                                                    \
    using Form = FormClass;                                                                        \
    using Body = BodyClass;                                                                        \
    static constexpr const char *Name = DialogName;                                                \
    static Body *Make(PScene &Scene, const char *Owner) { return Holder<Body>(Scene, Id, Owner); } \
  }

RVL_BODY_MEMBER(TImageMapMember, TRVLImageMapPigmentBodyDialog, TRVLImageMapPigmentBodyDialogForm,
                PImageMapPigmentBody, idImageMapPigmentBody, PigmentHeld,
                "RVLImageMapPigmentBodyDialog");
RVL_BODY_MEMBER(TBumpMapMember, TRVLBumpMapNormalBodyDialog, TRVLBumpMapNormalBodyDialogForm,
                PBumpMapNormalBody, idBumpMapNormalBody, NormalHeld, "RVLBumpMapNormalBodyDialog");
RVL_BODY_MEMBER(TColorListMember, TRVLColorListPigmentBodyDialog,
                TRVLColorListPigmentBodyDialogForm, PColorListPigmentBody, idColorListPigmentBody,
                PigmentHeld, "RVLColorListPigmentBodyDialog");
RVL_BODY_MEMBER(TPigmentListMember, TRVLPigmentListPigmentBodyDialog,
                TRVLPigmentListPigmentBodyDialogForm, PPigmentListPigmentBody,
                idPigmentListPigmentBody, PigmentHeld, "RVLPigmentListPigmentBodyDialog");
RVL_BODY_MEMBER(TNormalListMember, TRVLNormalListNormalBodyDialog,
                TRVLNormalListNormalBodyDialogForm, PNormalListNormalBody, idNormalListNormalBody,
                NormalHeld, "RVLNormalListNormalBodyDialog");
RVL_BODY_MEMBER(TDensityListMember, TRVLDensityListDensityBodyDialog,
                TRVLDensityListDensityBodyDialogForm, PDensityListDensityBody,
                idDensityListDensityBody, DensityHeld, "RVLDensityListDensityBodyDialog");
RVL_BODY_MEMBER(TSolidPigmentMember, TRVLSolidColorPigmentBodyDialog,
                TRVLSolidColorPigmentBodyDialogForm, PSolidColorPigmentBody,
                idSolidColorPigmentBody, PigmentHeld, "RVLSolidColorPigmentBodyDialog");
RVL_BODY_MEMBER(TSolidDensityMember, TRVLSolidColorDensityBodyDialog,
                TRVLSolidColorDensityBodyDialogForm, PSolidColorDensityBody,
                idSolidColorDensityBody, DensityHeld, "RVLSolidColorDensityBodyDialog");

#undef RVL_BODY_MEMBER

struct TMaterialMapMember {
  using Dialog = TRVLMaterialMapTextureBodyDialog;
  using Form = TRVLMaterialMapTextureBodyDialogForm;
  using Body = PMaterialMapTextureBody;
  static constexpr const char *Name = "RVLMaterialMapTextureBodyDialog";
  static Body *Make(PScene &Scene, const char *Owner) {
    auto *Made = TestSupport::CreateOptical<Body>(idMaterialMapTextureBody);
    auto *Attribute = TestSupport::CreateOptical<PMaterialMapTexture>(idMaterialMapTexture, Owner);
    Attribute->SetTextureBody(Made);
    Scene.Attributes.Textures.Add(Attribute);
    return Made;
  }
};

struct TTextureListMember {
  using Dialog = TRVLTextureListTextureBodyDialog;
  using Form = TRVLTextureListTextureBodyDialogForm;
  using Body = PTextureListTextureBody;
  static constexpr const char *Name = "RVLTextureListTextureBodyDialog";
  static Body *Make(PScene &Scene, const char *Owner) {
    auto *Made = TestSupport::CreateOptical<Body>(idTextureListTextureBody);
    auto *Attribute = TestSupport::CreateOptical<PPatternedTexture>(idPatternedTexture, Owner);
    Attribute->SetTextureBody(Made);
    Scene.Attributes.Textures.Add(Attribute);
    return Made;
  }
};

template <class M> struct TBodyFixture {
  TestDoubles::TestScene Scene;
  THost Host;
  typename M::Dialog Dialog;
  typename M::Body *Body;
  typename M::Body *Other;

  // The first body's attribute is named FirstName, the other's "Second".
  explicit TBodyFixture(const char *FirstName = "First") {
    TestSupport::RegisterOpticalFactories();
    Body = M::Make(Scene, FirstName);
    Other = M::Make(Scene, "Second");
    Dialog.setObjectName(M::Name);
    Host.Bind(Dialog);
    Dialog.SetEditionTarget(Body);
  }
  ~TBodyFixture() { Dialog.SetEditionTarget(nullptr); }

  typename M::Form &F() { return *static_cast<typename M::Form *>(Dialog.DialogForm()); }
  QWidget *Control(const char *Name) {
    QWidget *Found = F().template findChild<QWidget *>(Name);
    EXPECT_NE(Found, nullptr) << Name;
    return Found;
  }
  // The line edit that takes typing for a control.
  QLineEdit *Box(const char *Name) {
    QWidget *Found = Control(Name);
    if (auto *Fader = qobject_cast<TRVLFaderSpinEdit *>(Found))
      return Fader->EditPart();
    if (auto *Spin = qobject_cast<TRVLSpinEdit *>(Found))
      return Spin->EditPart();
    return qobject_cast<QLineEdit *>(Found);
  }
  void Type(const char *Name, const char *Text) {
    QLineEdit *Edit = Box(Name);
    Edit->setFocus();
    Edit->setText(QString::fromLatin1(Text));
    QTest::keyClick(Edit, Qt::Key_Return);
  }
  // Acts on a control as the user does: a check box is clicked, a combo's item Input (a number)
  // chosen, anything else typed into.
  void Act(const char *Name, const char *Input) {
    QWidget *Found = Control(Name);
    if (auto *Box = qobject_cast<QCheckBox *>(Found)) {
      Box->click();
    } else if (auto *Dialog = qobject_cast<TRVLComboBox *>(Found)) {
      Dialog->setCurrentIndex(std::atoi(Input));
      emit Dialog->activated(std::atoi(Input));
    } else if (auto *Combo = qobject_cast<QComboBox *>(Found)) {
      Combo->setCurrentIndex(std::atoi(Input));
    } else {
      Type(Name, Input);
    }
  }
  // What a control shows: a box's text, a check box's state, a combo's item text.
  QString Shown(const char *Name) {
    QWidget *Found = Control(Name);
    if (auto *Check = qobject_cast<QCheckBox *>(Found))
      return Check->isChecked() ? "on" : "off";
    if (auto *Combo = qobject_cast<QComboBox *>(Found))
      return Combo->currentText();
    return Box(Name)->text();
  }
  std::string Notice(typename M::Body *Of = nullptr) const {
    return (Of != nullptr ? Of : Body)->Interface().Caption() + " redraw";
  }
  // Spins an amount field through Values as one gesture: a change per step, one end.
  void Spin(TRVLSpinEdit *Edit, std::initializer_list<double> Values) {
    for (double Value : Values)
      Edit->SetValue(Value);
    Edit->SpinPart()->OnChanged(Edit->SpinPart());
  }
};

// One committed field: the control, what the user types or picks, what the body then holds, the
// command's field code.
template <class M> struct TBodyCase {
  const char *Control;
  const char *Input;
  std::function<double(typename M::Body &)> Stored;
  double Expected;
  int Code;
};

// Commits every case in a fresh fixture and checks the one command and its notice; undoes it
// while the form shows the body (the control shows the old value again) and redoes it while the
// form shows the other body (the control keeps the other body's value).
template <class M, class Command>
void RunBodyCases(const char *Description, const std::vector<TBodyCase<M>> &Cases,
                  const std::function<void(typename M::Body &)> &Prepare = nullptr) {
  for (const TBodyCase<M> &Case : Cases) {
    SCOPED_TRACE(std::string(Case.Control) + " <- " + Case.Input);
    TBodyFixture<M> Fx;
    if (Prepare) {
      Prepare(*Fx.Body);
      Prepare(*Fx.Other);
      Fx.Dialog.Reload();
    }
    const double Before = Case.Stored(*Fx.Body);
    const QString BeforeText = Fx.Shown(Case.Control);
    Fx.Act(Case.Control, Case.Input);
    EXPECT_DOUBLE_EQ(Case.Stored(*Fx.Body), Case.Expected);
    ASSERT_EQ(Fx.Host.Undo.UndoCount(), 1);
    EXPECT_EQ(Fx.Host.NextUndo(), Description);
    ASSERT_NE(Fx.Host.Undo.template Last<Command>(), nullptr);
    EXPECT_EQ(Fx.Host.Undo.template Last<Command>()->FieldCode, Case.Code);
    EXPECT_EQ(Fx.Host.TakeNotices(), std::vector<std::string>{Fx.Notice()});
    Fx.Host.Undo.Undo(1);
    EXPECT_DOUBLE_EQ(Case.Stored(*Fx.Body), Before);
    EXPECT_EQ(Fx.Shown(Case.Control), BeforeText);
    EXPECT_EQ(Fx.Host.TakeNotices(), std::vector<std::string>{Fx.Notice()});
    Fx.Dialog.SetEditionTarget(Fx.Other);
    const QString OtherText = Fx.Shown(Case.Control);
    Fx.Host.Undo.Redo(1);
    EXPECT_DOUBLE_EQ(Case.Stored(*Fx.Body), Case.Expected);
    EXPECT_EQ(Fx.Shown(Case.Control), OtherText);
    EXPECT_EQ(Fx.Host.TakeNotices(), std::vector<std::string>{Fx.Notice()});
  }
}

} // namespace OpticalBodyTest
} // namespace RVL
