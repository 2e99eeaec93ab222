#include "Tavrel_Shared_Units/Form_SceneReports.h"

#include "Tavrel_Kernel/Tavrel3DKernel.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace RVL {

TForm_SceneInspect *Form_SceneInspect = nullptr;
TForm_FileDependencies *Form_FileDependencies = nullptr;

namespace {

QTreeWidget *MakeSceneReportTree(QDialog *Owner, const QStringList &Headers) {
  auto *Layout = new QVBoxLayout(Owner);
  auto *Tree = new QTreeWidget(Owner);
  Tree->setObjectName(QStringLiteral("VirtualDrawTree_Report"));
  Tree->setHeaderLabels(Headers);
  Tree->setRootIsDecorated(false);
  Layout->addWidget(Tree);
  return Tree;
}

QString SceneReportCaption(PItem *Item) {
  return Item != nullptr ? QString::fromStdString(Item->Interface().Caption()) : QString();
}

} // namespace

TForm_SceneInspect::TForm_SceneInspect(QWidget *Owner) : QDialog(Owner) {
  setObjectName(QStringLiteral("Form_SceneInspect"));
  setWindowTitle(QStringLiteral("Scene Sanity Report"));
  VirtualDrawTree_Report =
      MakeSceneReportTree(this, {QStringLiteral("Item"), QStringLiteral("Problem")});
}

TForm_SceneInspect::~TForm_SceneInspect() {
  if (Form_SceneInspect == this)
    Form_SceneInspect = nullptr;
}

void TForm_SceneInspect::RebuildTree() {
  VirtualDrawTree_Report->clear();
  if (!OnLoadReport)
    return;
  PScriptSanityCheckReport Report;
  OnLoadReport(Report);
  for (const PScriptSanityCheckReportEntry &Entry : Report) {
    auto *Node = new QTreeWidgetItem(VirtualDrawTree_Report);
    Node->setText(0, SceneReportCaption(Entry.Item));
    Node->setText(1, QString::fromStdString(Entry.Message));
  }
}

TForm_FileDependencies::TForm_FileDependencies(QWidget *Owner) : QDialog(Owner) {
  setObjectName(QStringLiteral("Form_FileDependencies"));
  setWindowTitle(QStringLiteral("Necessary External Files Summary"));
  VirtualDrawTree_Report = MakeSceneReportTree(
      this, {QStringLiteral("File"), QStringLiteral("Kind"), QStringLiteral("Item")});
}

TForm_FileDependencies::~TForm_FileDependencies() {
  if (Form_FileDependencies == this)
    Form_FileDependencies = nullptr;
}

void TForm_FileDependencies::RebuildTree() {
  VirtualDrawTree_Report->clear();
  if (!OnLoadReport)
    return;
  PFileDependencyReport Report;
  OnLoadReport(Report);
  for (const PFileDependencyReportEntry &Entry : Report) {
    auto *Node = new QTreeWidgetItem(VirtualDrawTree_Report);
    Node->setText(0, QString::fromStdString(Entry.FileName));
    Node->setText(1, QString::fromStdString(Entry.FileKind));
    Node->setText(2, SceneReportCaption(Entry.Item));
  }
}

} // namespace RVL
