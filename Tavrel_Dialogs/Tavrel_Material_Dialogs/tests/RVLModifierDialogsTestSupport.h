#pragma once

// A fixture for the modifier dialogs: one controller bound to the host double, showing one of
// two opticals of its kind, with helpers that type into its number fields as the user does and
// a runner for tables of committed fields.

#include "RVLMaterialDialogsTestSupport.h"

#include "Tavrel3D_Controls/RVLEdit.h"
#include "Tavrel3D_Controls/RVLFaderSpinEdit.h"
#include "Tavrel3D_Controls/RVLNumEdit.h"
#include "Tavrel3D_Controls/RVLSpinEdit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RVL {
namespace ModifierDialogsTest {

using namespace MaterialDialogsTest;

template <class D, class K> struct TModifierFixture {
  THost Host;
  D Dialog;
  std::unique_ptr<K> Optical;
  std::unique_ptr<K> Other;

  TModifierFixture(std::uint32_t Id, const char *DialogName)
      : Optical(NewOptical<K>(Id, "First")), Other(NewOptical<K>(Id, "Second")) {
    Dialog.setObjectName(DialogName);
    Host.Bind(Dialog);
    Dialog.SetEditionTarget(Optical.get());
  }
  QWidget *Form() const { return Dialog.DialogForm(); }
  template <class F> F &As() const { return *static_cast<F *>(Dialog.DialogForm()); }
  // The line edit in which the user types the value of the named control.
  QLineEdit *Box(const char *Name) const {
    QWidget *Control = Form()->template findChild<QWidget *>(Name);
    EXPECT_NE(Control, nullptr) << Name;
    if (auto *Fader = qobject_cast<TRVLFaderSpinEdit *>(Control))
      return Fader->EditPart();
    if (auto *Spin = qobject_cast<TRVLSpinEdit *>(Control))
      return Spin->EditPart();
    return qobject_cast<QLineEdit *>(Control);
  }
  QString Shown(const char *Name) const { return Box(Name)->text(); }
  void Type(const char *Name, const char *Text) {
    QLineEdit *Edit = Box(Name);
    Edit->setFocus();
    Edit->setText(QString::fromLatin1(Text));
    QTest::keyClick(Edit, Qt::Key_Return);
  }
  // The user's choice of an item, which alone reports a change of a combo box.
  void Choose(const char *Name, int Index) {
    auto *Combo = Form()->template findChild<QComboBox *>(Name);
    ASSERT_NE(Combo, nullptr) << Name;
    Combo->setCurrentIndex(Index);
    emit Combo->activated(Index);
  }
  std::string Notice() const { return Optical->Interface().Caption() + " redraw"; }
};

// One committed field: what the user types into which control, what the optical then holds,
// what the control shows and the code of the one command pushed.
template <class K> struct TFieldCase {
  const char *Control;
  const char *Typed;
  std::function<double(K &)> Stored;
  double Expected;
  const char *Shown;
  int Code;
};

// Commits every case in a fresh fixture and checks the command, then undoes it while the form
// shows the optical and redoes it while the form shows the other one.
template <class D, class K, class Command>
void RunFieldCases(std::uint32_t Id, const char *DialogName, const char *Description,
                   const std::vector<TFieldCase<K>> &Cases,
                   const std::function<void(K &)> &Prepare = nullptr) {
  for (const TFieldCase<K> &Case : Cases) {
    SCOPED_TRACE(std::string(Case.Control) + " <- " + Case.Typed);
    TModifierFixture<D, K> Fx(Id, DialogName);
    // Both opticals set up so that the control is enabled.
    if (Prepare) {
      Prepare(*Fx.Optical);
      Prepare(*Fx.Other);
      Fx.Dialog.Reload();
    }
    const std::string Expected = Fx.Notice();
    const double Before = Case.Stored(*Fx.Optical);
    const QString BeforeText = Fx.Shown(Case.Control);
    Fx.Type(Case.Control, Case.Typed);
    EXPECT_DOUBLE_EQ(Case.Stored(*Fx.Optical), Case.Expected);
    EXPECT_EQ(Fx.Shown(Case.Control).toStdString(), Case.Shown);
    ASSERT_EQ(Fx.Host.Undo.UndoCount(), 1);
    EXPECT_EQ(Fx.Host.NextUndo(), Description);
    ASSERT_NE(Fx.Host.Undo.template Last<Command>(), nullptr);
    EXPECT_EQ(Fx.Host.Undo.template Last<Command>()->Code, Case.Code);
    EXPECT_EQ(Fx.Host.TakeNotices(), std::vector<std::string>{Expected});
    Fx.Host.Undo.Undo(1);
    EXPECT_DOUBLE_EQ(Case.Stored(*Fx.Optical), Before);
    EXPECT_EQ(Fx.Shown(Case.Control), BeforeText);
    EXPECT_EQ(Fx.Host.TakeNotices(), std::vector<std::string>{Expected});
    Fx.Dialog.SetEditionTarget(Fx.Other.get());
    const QString OtherText = Fx.Shown(Case.Control);
    Fx.Host.Undo.Redo(1);
    EXPECT_DOUBLE_EQ(Case.Stored(*Fx.Optical), Case.Expected);
    EXPECT_EQ(Fx.Shown(Case.Control), OtherText);
    EXPECT_EQ(Fx.Host.TakeNotices(), std::vector<std::string>{Expected});
    EXPECT_EQ(Fx.Host.Undo.UndoCount(), 1);
  }
}

// Commits from inside a running undo: nothing is recorded, and the optical keeps its value.
template <class D, class K>
void ExpectLockedBufferRecordsNothing(std::uint32_t Id, const char *DialogName, const char *Control,
                                      const char *Typed, const std::function<double(K &)> &Stored) {
  TModifierFixture<D, K> Fx(Id, DialogName);
  const double Before = Stored(*Fx.Optical);
  struct TReentrant : TRVLCustomUndoRedoManager::TRVLCommand {
    std::function<void()> Action;
    void Restore() override { Action(); }
  };
  auto *Outer = new TReentrant;
  Outer->Action = [&] { Fx.Type(Control, Typed); };
  Fx.Host.Undo.PushCommand(Outer);
  Fx.Host.Undo.Undo(1);
  EXPECT_DOUBLE_EQ(Stored(*Fx.Optical), Before);
  EXPECT_EQ(Fx.Host.Undo.UndoCount(), 0);
  EXPECT_EQ(Fx.Host.Undo.RedoCount(), 1);
}

} // namespace ModifierDialogsTest
} // namespace RVL
