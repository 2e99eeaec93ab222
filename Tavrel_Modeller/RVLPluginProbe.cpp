/*
 * Runs one scripted step on the main window and reports what happened as log lines that begin with
 * "Probe:", so a missing line tells as much as a present one. RunPluginProbe logs the plug-ins
 * menu, splits the request and calls one of three steps, which share helpers for finding menu
 * actions, adding properties and listing the scene. Work that must go through the message loop is
 * posted with timers, and ProbeSettle then runs that loop so that it happens before the next
 * check. A timer that answers a modal form has to be started before the form opens.
 */
#include "Tavrel_Modeller/RVLPluginProbe.h"

#include "Tavrel_Custom_Dialogs/RVLCustomPopupDialog.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Modeller/Main.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>

#include <exception>

namespace RVL {

namespace {

// Lets the window handle its events for a while: repaints, queued reports.
void ProbeSettle(int Milliseconds) {
  // A handler that runs an event loop of its own, as a modal form does, holds this loop up until
  // it returns, so the wait can last longer than Milliseconds.
  QElapsedTimer Timer;
  Timer.start();
  while (Timer.elapsed() < Milliseconds)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The text must match exactly. The result is null when no entry has it, and the action still
// belongs to the menu.
QAction *ProbePluginAction(TForm_Main &Main, const QString &Text) {
  for (QAction *Action : Main.MenuItem_MainMenu_Plugins->actions())
    if (Action->text() == Text)
      return Action;
  return nullptr;
}

// Lists the direct children of the scene only, parted by blanks, each followed by "+" and the
// caption of each of its properties: objects A and B, where B carries P, give "A B+P".
std::string ProbeObjects(PObject *Scene) {
  std::string Listed;
  for (int I = 0; I < Scene->Interface().ChildCount(); ++I) {
    PObject *Child = Scene->Interface().Children(I);
    Listed += (Listed.empty() ? "" : " ") + Child->Interface().Caption();
    if (const auto *Plugins = Child->PropertyPlugins())
      for (const PObjectProperty *Property : *Plugins)
        Listed += "+" + const_cast<PObjectProperty *>(Property)->Interface().Caption();
  }
  return Listed;
}

// A new property of the plug-in on the object, as Add Property makes it.
PObjectProperty *ProbeAddProperty(TForm_Main &Main, PObject *Object, const std::string &Plugin) {
  PObjectPropertyPluginFactoryCollection &Factories =
      PFactories::Factories().ObjectPropertyPluginFactories();
  if (Object == nullptr || !Factories.IsFactoryInstalled(Plugin))
    return nullptr;
  PObjectProperty *Property = Factories.Create(Plugin);
  // Until InsertTo the property belongs to this function, so a refused one is deleted here.
  if (Property == nullptr || Property->Interface().CanInsertTo(Object->Interface()) != irOk) {
    delete Property;
    return nullptr;
  }
  Property->Interface().InsertTo(Object->Interface());
  Main.PushCreateObjectPropertyCommand(Property, false);
  return Property;
}

// Stands for the object just created, so it must be called before anything else is added to the
// scene. Null when the scene is empty.
PObject *ProbeLastChild(TForm_Main &Main) {
  PObject::PInterface &Scene = Main.Scene()->Interface();
  return Scene.ChildCount() == 0 ? nullptr : Scene.Children(Scene.ChildCount() - 1);
}

void ProbeBuild(TForm_Main &Main, const std::function<void(const std::string &)> &Log,
                const std::string &File) {
  QAction *Grass = ProbePluginAction(Main, QStringLiteral("GrassPatch plugin"));
  if (Grass == nullptr) {
    Log("Probe: no grass plug-in");
    return;
  }
  Grass->trigger();
  Main.CreateObject(idSphere, Main.Scene());
  PObject *Sphere = ProbeLastChild(Main);
  PObjectProperty *Script = ProbeAddProperty(Main, Sphere, "tavrelhub_raw_script_plugin");
  TRVLCustomPopupDialog *Editor =
      Script == nullptr ? nullptr : Script->Interface().Info().PopupDialog();
  if (Editor == nullptr) {
    Log("Probe: no raw script");
    return;
  }
  // Typed into the editor once it shows, then OK.
  QTimer::singleShot(300, &Main, [] {
    // Runs inside the event loop of the modal form, while SetEditionTarget below has not returned
    // yet.
    QWidget *Form = QApplication::activeModalWidget();
    QWidget *Text = Form == nullptr ? nullptr : Form->findChild<QWidget *>("SynEdit1");
    QWidget *Ok = Form == nullptr ? nullptr : Form->findChild<QWidget *>("BitBtn1");
    if (Text == nullptr || Ok == nullptr) {
      // A form left open would keep the probe waiting, so it is dismissed even when its widgets
      // are not found.
      if (Form != nullptr)
        QMetaObject::invokeMethod(Form, "reject");
      return;
    }
    // Both calls name their methods as text, so the widgets' classes are not needed here. They run
    // at once in this thread, so the text is in place before OK is clicked.
    QMetaObject::invokeMethod(
        Text, "setText",
        Q_ARG(QString, QStringLiteral("// raw script of the probe\n"
                                      "light_source { <-2, 4, -3> color rgb <0.3, 0.3, 0.6> }")));
    QMetaObject::invokeMethod(Ok, "click");
  });
  Editor->SetEditionTarget(Script);
  Log("Probe: built " + ProbeObjects(Main.Scene()));
  if (Main.SaveScene(File))
    Log("Probe: saved");
}

void ProbeResave(TForm_Main &Main, const std::function<void(const std::string &)> &Log,
                 const std::string &File) {
  // The command line's file is opened at the first activation.
  QElapsedTimer Timer;
  Timer.start();
  // After a minute the wait ends anyway, and the scene is listed and saved as it stands.
  while (Main.File.AutoNamed && Timer.elapsed() < 60000)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  Log("Probe: objects " + ProbeObjects(Main.Scene()));
  if (Main.SaveScene(File))
    Log("Probe: saved");
}

void ProbeThrowing(TForm_Main &Main, const std::function<void(const std::string &)> &Log,
                   const std::string &File) {
  QAction *Create = ProbePluginAction(Main, QStringLiteral("Throwing Plugin"));
  if (Create == nullptr) {
    Log("Probe: no throwing plug-in");
    return;
  }
  const int Before = Main.Scene()->Interface().ChildCount();
  // Through the message loop, as a click would: the first creation fails.
  QTimer::singleShot(0, Create, &QAction::trigger);
  ProbeSettle(300);
  QTimer::singleShot(0, Create, &QAction::trigger);
  ProbeSettle(1500);
  // Two creations were asked for and the first one fails, so 1 means that the failed one left no
  // object behind.
  Log("Probe: created " + std::to_string(Main.Scene()->Interface().ChildCount() - Before));
  PObject *Shape = ProbeLastChild(Main);
  // Its roll-up form in the dialogs panel, whose button is clicked through the message loop.
  Main.SelectItemNode(Shape);
  ProbeSettle(500);
  if (QWidget *Button = Main.findChild<QWidget *>(QStringLiteral("Button_Fail"))) {
    // Queued, so the button's handler runs from the message loop inside ProbeSettle and not from
    // this function.
    QMetaObject::invokeMethod(Button, "click", Qt::QueuedConnection);
    ProbeSettle(500);
    Log("Probe: clicked");
  }
  // Its property's editor, opened from the scene tree as a double click on the property does.
  if (PObjectProperty *Property = ProbeAddProperty(Main, Shape, "test_throwing_property_plugin")) {
    Main.SelectionInfo.SetObject(Shape);
    Main.SelectionInfo.SetPropertyIndex(0);
    // The double click works on SelectionInfo, so the new property's index is looked up in the
    // selection's own list and set first.
    int Index = 0;
    while (Index < static_cast<int>(Main.SelectionInfo.PropertiesVector.size()) &&
           Main.SelectionInfo.PropertiesVector[Index] != Property)
      ++Index;
    Main.SelectionInfo.SetPropertyIndex(Index);
    Main.SelectionInfo.ItemLabelHit = true;
    QTimer::singleShot(0, &Main, [&Main] { Main.VirtualDrawTree_MainDblClick(); });
    ProbeSettle(500);
    // Opened again: the form shows now, and is closed a moment later.
    QTimer::singleShot(0, &Main, [&Main] {
      // Started just before the form opens, so it fires while the form is up. The 1500 ms of
      // ProbeSettle outlast its 700.
      QTimer::singleShot(700, &Main, [] {
        if (QWidget *Form = QApplication::activeModalWidget())
          QMetaObject::invokeMethod(Form, "reject");
      });
      Main.VirtualDrawTree_MainDblClick();
    });
    ProbeSettle(1500);
    Log("Probe: property edited");
  }
  QTimer::singleShot(0, Main.Action("Action_RenderCurrentFrame"), &QAction::trigger);
  ProbeSettle(500);
  Log("Probe: rendered");
  if (Main.SaveScene(File))
    Log("Probe: saved");
  // File is copied into the lambda, so it does not depend on the caller's string when the message
  // loop runs it.
  QTimer::singleShot(0, &Main, [&Main, File] { Main.OpenSceneFile(File); });
  ProbeSettle(1000);
  Log("Probe: reopened " + ProbeObjects(Main.Scene()));
}

} // namespace

void RunPluginProbe(TForm_Main &Main, const std::function<void(const std::string &)> &Log,
                    const QString &Request) {
  std::string Entries;
  for (QAction *Action : Main.MenuItem_MainMenu_Plugins->actions())
    Entries += (Entries.empty() ? "" : "|") + Action->text().toStdString();
  Log("Probe: plugins " + Entries);
  const int Colon = Request.indexOf(QLatin1Char(':'));
  const QString Step = Request.left(Colon);
  // Only the first colon splits: "build:/tmp/a:b" gives the step "build" and the file "/tmp/a:b".
  // Without a colon, left(-1) returns the whole request and the file is empty.
  const std::string File = Colon < 0 ? std::string() : Request.mid(Colon + 1).toStdString();
  try {
    if (Step == QLatin1String("build"))
      ProbeBuild(Main, Log, File);
    else if (Step == QLatin1String("resave"))
      ProbeResave(Main, Log, File);
    else if (Step == QLatin1String("throwing"))
      ProbeThrowing(Main, Log, File);
  } catch (const std::exception &Error) {
    Log(std::string("Probe: failed: ") + Error.what());
  }
  // Logged after a failure and for an unknown step too, so it marks the end of the run and not its
  // success.
  Log("Probe: done");
}

} // namespace RVL
