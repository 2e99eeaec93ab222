// The material editor's preview panel: the choice of the optical to preview, what the panel
// shows, the render files, the render request through the main window's render manager, its
// progress, its end, cancelling, and the preview-scene controls.

#include "Tavrel_Material_Editor/Form_MaterialEditor.h"
#include "Tavrel_Material_Editor/Form_RenderThumbnails.h"

#include "Tavrel3D_Compression/RVLThumbnailQImage.h"
#include "Tavrel3D_Custom_Dialogs/RVLCustomManager.h"
#include "Tavrel3D_Custom_Dialogs/RVLPrompts.h"
#include "Tavrel3D_Managers/RVLSceneOwner.h"
#include "Tavrel3D_Options/RVLRegistry.h"
#include "Tavrel3D_POVRay_Communicator/RVLTavrelPovCommunicator.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Material_Editor/MaterialEditorCheck.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <fstream>
#include <set>

namespace RVL {

namespace {

// One size serves the placeholders, the labels and the render. The bitmap handed to the renderer
// starts as a copy of a placeholder, and the ini file is written with these constants, so both ask
// for 240 by 180.
constexpr int PreviewPanelWidth = 240;
constexpr int PreviewPanelHeight = 180;

// A placeholder of the panel: the words in large bold black letters with a grey shadow on white.
QImage MakePreviewPlaceholder(const QString &Words) {
  // Three bytes per pixel, blue first. The bitmaps copied from this picture inherit the format,
  // including the one the renderer fills. A row takes 240 * 3 = 720 bytes, a multiple of four, so
  // QImage adds no padding.
  QImage Picture(PreviewPanelWidth, PreviewPanelHeight, QImage::Format_BGR888);
  Picture.fill(Qt::white);
  QPainter Painter(&Picture);
  QFont Font = Painter.font();
  Font.setBold(true);
  Font.setPixelSize(26);
  Painter.setFont(Font);
  const QRect Area(0, 0, PreviewPanelWidth, PreviewPanelHeight);
  const int Flags = Qt::AlignCenter | Qt::TextWordWrap;
  // The shadow is drawn first, two pixels right and down, so that the black words cover it.
  Painter.setPen(Qt::gray);
  Painter.drawText(Area.translated(2, 2), Flags, Words);
  Painter.setPen(Qt::black);
  Painter.drawText(Area, Flags, Words);
  return Picture;
}

// The label gets a pixmap of its own, so Picture may be replaced or drawn into afterwards without
// changing what is shown.
void ShowPreviewPicture(QLabel *Image, const QImage &Picture) {
  Image->setPixmap(QPixmap::fromImage(Picture));
}

// Whether the stream wrote everything: closed, then asked.
bool ClosePreviewStream(PPovStream &S) {
  S.Close();
  return S.Good();
}

} // namespace

// Builds the controls and puts them in their idle state: no target, the render action disabled,
// the running picture hidden. LoadPreviewOptions uses these widgets and so has to come later.
void TForm_MaterialEditor::CreatePreviewPanel(QWidget *Preview) {
  auto *PreviewLayout = new QVBoxLayout(Preview);
  auto *Pictures = new QWidget(Preview);
  Pictures->setObjectName(QStringLiteral("Panel_Pictures"));
  Pictures->setFixedSize(PreviewPanelWidth, PreviewPanelHeight);
  // The picture being rendered lies over the stored one and is shown only while it renders.
  Image_Rendered = new QLabel(Pictures);
  Image_Rendered->setObjectName(QStringLiteral("Image_Rendered"));
  Image_Rendered->setGeometry(0, 0, PreviewPanelWidth, PreviewPanelHeight);
  Image_Rendered->setScaledContents(true);
  // Mind the names: Image_Preview shows PreviewBitmap, the render in progress, while
  // Image_Rendered shows RenderedBitmap, the stored thumbnail. This label is created second and
  // therefore stacks above the other.
  Image_Preview = new QLabel(Pictures);
  Image_Preview->setObjectName(QStringLiteral("Image_Preview"));
  Image_Preview->setGeometry(0, 0, PreviewPanelWidth, PreviewPanelHeight);
  Image_Preview->setScaledContents(true);
  Image_Preview->hide();
  PreviewLayout->addWidget(Pictures, 0, Qt::AlignHCenter);
  NotAvailablePicture = MakePreviewPlaceholder(QStringLiteral("Preview Not Available"));
  NotRenderedPicture = MakePreviewPlaceholder(QStringLiteral("Not Rendered"));
  // Deep copies, so that pixels written into a bitmap leave the placeholder intact for its next
  // use.
  RenderedBitmap = NotAvailablePicture.copy();
  PreviewBitmap = NotRenderedPicture.copy();
  ShowPreviewPicture(Image_Rendered, RenderedBitmap);

  auto *Render = new QToolButton(Preview);
  Render->setObjectName(QStringLiteral("SpeedButton_Preview"));
  QAction *RenderAction = Action("Action_Render");
  // Stays disabled until UpdateRenderAction finds a target that can be previewed.
  RenderAction->setEnabled(false);
  Render->setDefaultAction(RenderAction);
  connect(RenderAction, &QAction::triggered, this, [this] { Action_RenderExecute(); });
  PreviewLayout->addWidget(Render, 0, Qt::AlignHCenter);
  Label_PreviewTarget = new QLabel(QStringLiteral("Unpreviewable Selection"), Preview);
  Label_PreviewTarget->setObjectName(QStringLiteral("Label_PreviewTarget"));
  Label_PreviewTarget->setAlignment(Qt::AlignCenter);
  PreviewLayout->addWidget(Label_PreviewTarget);
  Label_RenderingTarget = new QLabel(Preview);
  Label_RenderingTarget->setObjectName(QStringLiteral("Label_RenderingTarget"));
  Label_RenderingTarget->setAlignment(Qt::AlignCenter);
  Label_RenderingTarget->hide();
  PreviewLayout->addWidget(Label_RenderingTarget);

  auto *Target = new QGroupBox(QStringLiteral("Preview Target"), Preview);
  Target->setObjectName(QStringLiteral("RadioGroup_Preview"));
  auto *TargetLayout = new QHBoxLayout(Target);
  RadioButton_TopParent = new QRadioButton(QStringLiteral("Top Parent"), Target);
  RadioButton_ImmediateParent = new QRadioButton(QStringLiteral("Immediate Parent"), Target);
  RadioButton_ImmediateParent->setChecked(true);
  TargetLayout->addWidget(RadioButton_TopParent);
  TargetLayout->addWidget(RadioButton_ImmediateParent);
  auto *TargetItems = new QButtonGroup(Target);
  // RadioGroup_PreviewClick compares against these ids: 0 for the top parent, 1 for the immediate
  // one. The signal comes from a click by the user, not from setChecked, so loading the options
  // doesn't trigger it.
  TargetItems->addButton(RadioButton_TopParent, 0);
  TargetItems->addButton(RadioButton_ImmediateParent, 1);
  connect(TargetItems, &QButtonGroup::idClicked, this,
          [this](int Item) { RadioGroup_PreviewClick(Item); });
  PreviewLayout->addWidget(Target);

  auto *SceneBox = new QGroupBox(QStringLiteral("Preview Scene"), Preview);
  SceneBox->setObjectName(QStringLiteral("GroupBox1"));
  // Two columns, so that the preview stays a narrow column beside the dialogs.
  auto *SceneLayout = new QGridLayout(SceneBox);
  auto MakeCheckBox = [this, SceneBox, SceneLayout](const char *Name, const char *Caption) {
    auto *Box = new QCheckBox(QString::fromLatin1(Caption), SceneBox);
    Box->setObjectName(QString::fromLatin1(Name));
    // The number of widgets already placed gives the next cell: 0 goes to row 0, column 0, then 1
    // to row 0, column 1, and 2 to row 1, column 0. The combo box takes the remaining cell (1, 1),
    // so a fourth check box would collide with it.
    const int At = SceneLayout->count();
    SceneLayout->addWidget(Box, At / 2, At % 2);
    connect(Box, &QCheckBox::clicked, this, [this, Box] { ComboBox_PreviewSceneChange(Box); });
    return Box;
  };
  CheckBox_Wall = MakeCheckBox("CheckBox_Wall", "Show Wall");
  CheckBox_Floor = MakeCheckBox("CheckBox_Floor", "Show Floor");
  CheckBox_Axis = MakeCheckBox("CheckBox_Axis", "Show Axis");
  ComboBox_PreviewScene = new QComboBox(SceneBox);
  ComboBox_PreviewScene->setObjectName(QStringLiteral("ComboBox_PreviewScene"));
  // The index of an entry is stored directly as the preview object and compared with constants
  // such as poUser. The order here must therefore follow the order of those constants.
  ComboBox_PreviewScene->addItems({QStringLiteral("Box"), QStringLiteral("Cone"),
                                   QStringLiteral("Cylinder"), QStringLiteral("Plane"),
                                   QStringLiteral("Sphere"), QStringLiteral("Stone"),
                                   QStringLiteral("Torus"), QStringLiteral("User Defined")});
  ComboBox_PreviewScene->setCurrentIndex(poStone);
  // activated is sent for a choice by the user only. Code that sets the index has to call the
  // handler itself, as LoadPreviewOptions does.
  connect(ComboBox_PreviewScene, QOverload<int>::of(&QComboBox::activated), this,
          [this] { ComboBox_PreviewSceneChange(ComboBox_PreviewScene); });
  SceneLayout->addWidget(ComboBox_PreviewScene, 1, 1);
  PreviewLayout->addWidget(SceneBox);
  PreviewLayout->addStretch(1);
}

// -----------------------------------------------------------------------------------------------
// Options

void TForm_MaterialEditor::LoadPreviewOptions() {
  // Reads the stored options and copies them to the controls. PreviewImmediateParent repeats the
  // stored target, and the two must stay equal, because UpdatePreview looks only at the flag.
  TRVLRegistry Registry;
  PreviewOptions.Load(&Registry);
  PreviewImmediateParent = PreviewOptions.Target() == ptImediateParent;
  (PreviewImmediateParent ? RadioButton_ImmediateParent : RadioButton_TopParent)->setChecked(true);
  ComboBox_PreviewScene->setCurrentIndex(PreviewOptions.Object());
  CheckBox_Floor->setChecked(PreviewOptions.ShowGround());
  CheckBox_Wall->setChecked(PreviewOptions.ShowWall());
  CheckBox_Axis->setChecked(PreviewOptions.ShowAxis());
  // Called by hand, since setting the index sends no activated signal. It enables or disables the
  // three check boxes to suit the loaded object.
  ComboBox_PreviewSceneChange(ComboBox_PreviewScene);
}

void TForm_MaterialEditor::SavePreviewOptions() {
  TRVLRegistry Registry;
  PreviewOptions.Save(&Registry);
}

void TForm_MaterialEditor::RadioGroup_PreviewClick(int Item) {
  // A click on the button already chosen matches neither branch: Item 1 with
  // PreviewImmediateParent set changes nothing and spares the update.
  if (Item == 0 && PreviewImmediateParent) {
    PreviewOptions.SetTarget(ptTopParent);
    PreviewImmediateParent = false;
    UpdatePreview(false);
  } else if (Item == 1 && !PreviewImmediateParent) {
    PreviewOptions.SetTarget(ptImediateParent);
    PreviewImmediateParent = true;
    UpdatePreview(false);
  }
}

// Shared handler of the four scene controls; Sender tells which option to store. A change affects
// the next render only, and a thumbnail already made stays as it is.
void TForm_MaterialEditor::ComboBox_PreviewSceneChange(QObject *Sender) {
  if (Sender == ComboBox_PreviewScene) {
    PreviewOptions.SetObject(ComboBox_PreviewScene->currentIndex());
    // Wall, floor and axis apply to the built-in scenes. For a user scene the boxes are disabled
    // but keep their ticks, which count again once a built-in object is chosen.
    const bool BuiltIn = PreviewOptions.Object() != poUser;
    for (QCheckBox *Box : {CheckBox_Floor, CheckBox_Wall, CheckBox_Axis})
      Box->setEnabled(BuiltIn);
  } else if (Sender == CheckBox_Floor) {
    PreviewOptions.SetShowGround(CheckBox_Floor->isChecked());
  } else if (Sender == CheckBox_Wall) {
    PreviewOptions.SetShowWall(CheckBox_Wall->isChecked());
  } else if (Sender == CheckBox_Axis) {
    PreviewOptions.SetShowAxis(CheckBox_Axis->isChecked());
  }
}

// -----------------------------------------------------------------------------------------------
// The preview target and what the panel shows

POptical *TForm_MaterialEditor::ImmediatePreviewableOptical(POptical *AOptical) {
  // Climbs from the optical itself to its parents and returns the first that can be previewed. A
  // null start skips the loop and gives null.
  for (POptical *At = AOptical; At != nullptr;) {
    if (At->Interface().CanPreview())
      return At;
    POptical *Up = At->Interface().Parent();
    // An optical that names itself as parent ends the climb; otherwise the loop would never
    // finish.
    if (Up == At)
      return nullptr;
    At = Up;
  }
  return nullptr;
}

POptical *TForm_MaterialEditor::TopPreviewableOptical(POptical *AOptical) {
  if (AOptical == nullptr)
    return nullptr;
  POptical *Top = AOptical->GetOpticalAttribute();
  // Only the top is considered. If it can't be previewed the answer is null, even when an optical
  // further down could be.
  return Top != nullptr && Top->Interface().CanPreview() ? Top : nullptr;
}

// Compares the optical the selection now asks for with the one on display and repaints only where
// needed. PreviewEvaluated holds the state last noted here, so an unchanged target is redrawn only
// when that state differs or Force is set. Force matters after a repeated render: the optical may
// count as evaluated before and after, yet its thumbnail is new.
void TForm_MaterialEditor::UpdatePreview(bool Force) {
  auto *Selected = static_cast<POptical *>(SelectionInfo.Optical());
  POptical *Candidate = PreviewImmediateParent ? ImmediatePreviewableOptical(Selected)
                                               : TopPreviewableOptical(Selected);
  // A damaged thumbnail shows as not rendered.
  const auto ShowThumbnail = [this] {
    RVL_EDITOR_CHECK(PreviewTarget->Interface().Thumbnail() != nullptr,
                     "PreviewTarget->Interface().Thumbnail() != NULL");
    if (!CopyThumbnailBufferToImage(PreviewTarget->Interface().Thumbnail(), RenderedBitmap))
      RenderedBitmap = NotRenderedPicture.copy();
  };
  if (Candidate == PreviewTarget && Candidate != nullptr) {
    const bool Evaluated = PreviewTarget->Interface().Evaluated();
    if (Force || Evaluated != PreviewEvaluated) {
      if (Evaluated)
        ShowThumbnail();
      else
        RenderedBitmap = NotRenderedPicture.copy();
      ShowPreviewPicture(Image_Rendered, RenderedBitmap);
      PreviewEvaluated = Evaluated;
    }
  } else if (Candidate == PreviewTarget) {
    PreviewEvaluated = false;
    RenderedBitmap = NotAvailablePicture.copy();
    ShowPreviewPicture(Image_Rendered, RenderedBitmap);
  } else if (Candidate != nullptr) {
    // Must be set before ShowThumbnail runs, because the lambda reads the thumbnail of
    // PreviewTarget.
    PreviewTarget = Candidate;
    PreviewEvaluated = PreviewTarget->Interface().Evaluated();
    if (PreviewEvaluated)
      ShowThumbnail();
    else
      RenderedBitmap = NotRenderedPicture.copy();
    ShowPreviewPicture(Image_Rendered, RenderedBitmap);
  } else {
    PreviewTarget = nullptr;
    PreviewEvaluated = false;
    RenderedBitmap = NotAvailablePicture.copy();
    ShowPreviewPicture(Image_Rendered, RenderedBitmap);
  }
  // Runs in every case, even when the picture stays, since the caption or the state of a render
  // may have changed.
  UpdateRenderAction(PreviewTarget);
  Label_PreviewTarget->setText(PreviewTarget == nullptr
                                   ? QStringLiteral("Unpreviewable Selection")
                                   : QString::fromStdString(PreviewTarget->Interface().Caption()));
}

// Gives the one render action its text, shortcut and state. The order of the tests counts: no
// optical comes first, then a running render, which turns the action into Cancel whatever the
// optical's own state is.
void TForm_MaterialEditor::UpdateRenderAction(POptical *AOptical) {
  QAction *Render = Action("Action_Render");
  const QKeySequence F9(Qt::Key_F9);
  if (AOptical == nullptr) {
    Render->setText(QStringLiteral("Preview (F9)"));
    Render->setShortcut(QKeySequence());
    Render->setEnabled(false);
  } else if (RenderingTarget != nullptr && OnRenderingByRequest && OnRenderingByRequest()) {
    Render->setText(QStringLiteral("Cancel"));
    // Cancel has no shortcut, so pressing F9 again during a render doesn't stop it.
    Render->setShortcut(QKeySequence());
    Render->setEnabled(true);
  } else if (!AOptical->Interface().CanPreview()) {
    Render->setText(QStringLiteral("Preview (F9)"));
    Render->setShortcut(QKeySequence());
    Render->setEnabled(false);
  } else {
    Render->setText(AOptical->Interface().Evaluated() ? QStringLiteral("Re-Render (F9)")
                                                      : QStringLiteral("Preview (F9)"));
    Render->setShortcut(F9);
    Render->setEnabled(true);
  }
}

// -----------------------------------------------------------------------------------------------
// Rendering

void TForm_MaterialEditor::DropRenderingTarget() {
  // Resets the panel's side only. It neither stops the renderer nor clears RenderRequested, which
  // is left to the callers. Once the target is null, late pixels are ignored and a finished
  // picture is not stored in any optical.
  RenderingTarget = nullptr;
  Image_Preview->hide();
  Label_RenderingTarget->hide();
}

// Stops the preview if it concerns the given optical, and does nothing for unrelated ones or when
// no render is shown. AOptical must not be null.
void TForm_MaterialEditor::CancelRenderingOf(POptical *AOptical) {
  RVL_EDITOR_CHECK(AOptical != nullptr, "AOptical != NULL");
  if (RenderingTarget == nullptr)
    return;
  // The preview shows the optical, lies inside it, or holds it.
  if (RenderingTarget != AOptical && !RenderingTarget->Interface().HasAsParent(AOptical) &&
      !AOptical->Interface().HasAsParent(RenderingTarget))
    return;
  // The target is dropped before the manager is asked to cancel, so a notification that follows
  // finds no optical to write a thumbnail into.
  DropRenderingTarget();
  // Only a request the manager accepted is the link's to cancel: anything else it renders is
  // someone else's.
  if (RenderRequested) {
    RenderRequested = false;
    if (RenderManager != nullptr)
      RenderManager->RequestCancelRender();
  }
}

// Marks an optical as changed since its last render and brings the panel into line: the stored
// picture falls back to "Not Rendered", and a render that has become outdated is cancelled.
void TForm_MaterialEditor::UnevaluateOptical(POptical *AOptical) {
  RVL_EDITOR_CHECK(AOptical != nullptr, "AOptical != NULL");
  // Taken before Unevaluate, because afterwards it could no longer be seen whether the target has
  // just lost its picture.
  const bool WasEvaluated = PreviewTarget != nullptr && PreviewEvaluated;
  AOptical->Interface().Unevaluate();
  if (WasEvaluated && !PreviewTarget->Interface().Evaluated()) {
    RenderedBitmap = NotRenderedPicture.copy();
    ShowPreviewPicture(Image_Rendered, RenderedBitmap);
  }
  // A render is outdated when the changed optical is the target or lies inside it. Narrower than
  // CancelRenderingOf: a change to an optical that holds the target lets the render go on.
  if (RenderingTarget != nullptr &&
      (AOptical == RenderingTarget || AOptical->Interface().HasAsParent(RenderingTarget))) {
    DropRenderingTarget();
    if (RenderRequested) {
      RenderRequested = false;
      if (RenderManager != nullptr)
        RenderManager->RequestCancelRender();
    }
  }
}

// Checks the optical, then writes the scene for its preview. An empty result means that it failed
// and that the user has already been told, so the caller just stops. The optical must be
// previewable.
std::string TForm_MaterialEditor::WriteMaterialPreviewFiles(POptical *AOptical) {
  RVL_EDITOR_CHECK(AOptical != nullptr, "AOptical != NULL");
  RVL_EDITOR_CHECK(AOptical->Interface().CanPreview() == true,
                   "AOptical->Interface().CanPreview() == true");
  // What the optical depends on is checked along with it, since a fault there would spoil the
  // render just as well. The set makes sure that each item is reported once.
  std::set<PItem *> Items;
  AOptical->LoadDependencyRecord(Items);
  PScriptSanityCheckReport Report;
  for (PItem *Item : Items)
    Item->Interface().LoadScriptReport(Report, true);
  AOptical->Interface().LoadScriptReport(Report, true);
  bool Failed = false;
  // Stops at the first error. Entries that are not errors don't hold up the preview.
  for (auto It = Report.begin(); It != Report.end() && !Failed; ++It) {
    RVL_EDITOR_CHECK((*It).Item != nullptr, "(*It).Item != NULL");
    Failed = (*It).IsError;
  }
  if (Failed) {
    ShowMessageBox("The preview target failed the sanity check.\n"
                   "Use the Scene Sanity Report Tool to find out what is missing.",
                   "Sanity Check", TRVLPromptIcon::Warning);
    return std::string();
  }
  RVL_EDITOR_CHECK(RenderManager != nullptr, "RenderManager != NULL");
  const std::string Folder = RenderManager->GetFullyQualifiedUserDataFolder("Temp") + "/";
  const bool User = PreviewOptions.Object() == poUser;
  // A file that could not be written completely must not be rendered: povray would render what
  // an earlier preview left there into this optical's thumbnail.
  const auto WriteFailed = [](const std::string &Path) {
    ShowMessageBox("The preview file \"" + Path + "\" could not be written.", "Preview",
                   TRVLPromptIcon::Error);
    return std::string();
  };
  // A user scene consists of two files. The .pov template is written only if it doesn't exist, so
  // that changes made to it survive, while the .inc file with the optical is rewritten for each
  // preview.
  if (User) {
    const std::string Template = Folder + "custom_thumbnail_preview.pov";
    if (!QFileInfo::exists(QString::fromStdString(Template))) {
      PPovStream S(Template);
      PreviewOptions.WriteCustomSceneTemplate(S);
      if (!ClosePreviewStream(S))
        return WriteFailed(Template);
    }
  }
  const std::string Scene = Folder + (User ? "custom_thumbnail_preview.inc" : "thumbnail.pov");
  {
    PPovStream S(Scene);
    // Without a callback to supply an identifier, the plain name "temp" is used.
    PreviewOptions.WritePreviewScene(
        AOptical, S, OnGetTemporaryIdentifier ? OnGetTemporaryIdentifier() : std::string("temp"));
    if (!ClosePreviewStream(S))
      return WriteFailed(Scene);
  }
  // For a user scene this is the template, not the .inc file just written, because the template is
  // what gets rendered.
  return Folder + (User ? "custom_thumbnail_preview.pov" : "thumbnail.pov");
}

// Writes the render settings and returns their path, or an empty string after telling the user of
// a failure. The choice between the two sets of names must match WriteMaterialPreviewFiles, or the
// settings would point at a scene that wasn't just written.
std::string TForm_MaterialEditor::WriteThumbnailIni(int Width, int Height) {
  RVL_EDITOR_CHECK(RenderManager != nullptr, "RenderManager != NULL");
  const std::string Folder = RenderManager->GetFullyQualifiedUserDataFolder("Temp") + "/";
  const bool User = PreviewOptions.Object() == poUser;
  const std::string Path = Folder + (User ? "custom_thumbnail_preview.ini" : "thumbnail.ini");
  PPovStream S(Path);
  S << "Width = " << Width << '\n';
  S << "Height = " << Height << '\n';
  S << "Input_File_Name = " << (User ? "custom_thumbnail_preview.pov" : "thumbnail.pov") << '\n';
  // No picture file is needed, as the pixels arrive in the bitmap passed with the render request.
  S << "Output_To_File = Off\n";
  S << "Test_Abort = On\n";
  S << "Test_Abort_Count = 100\n";
  S << "Antialias = Off\n";
  S << "Display = On\n";
  S << "Verbose = Off\n";
  if (!ClosePreviewStream(S)) {
    ShowMessageBox("The preview file \"" + Path + "\" could not be written.", "Preview",
                   TRVLPromptIcon::Error);
    return std::string();
  }
  return Path;
}

// Starts a render or, if one of its own is running, asks for its end. The cancel branch changes no
// state itself; the notification at the end of the render clears the target and the flag.
void TForm_MaterialEditor::Action_RenderExecute() {
  if (RenderingTarget != nullptr && RenderRequested) {
    if (RenderManager != nullptr)
      RenderManager->RequestCancelRender();
    return;
  }
  if (PreviewTarget == nullptr || RenderManager == nullptr)
    return;
  // A widget that takes over its text on losing focus does so now, before the optical is written
  // to the scene file.
  if (QWidget *Focused = focusWidget())
    Focused->clearFocus();
  if (WriteMaterialPreviewFiles(PreviewTarget).empty())
    return;
  const std::string Ini = WriteThumbnailIni(PreviewPanelWidth, PreviewPanelHeight);
  if (Ini.empty())
    return;
  // Kept apart from PreviewTarget because the selection may change during the render; the finished
  // picture still belongs to the optical it was started for. Set only after both files are
  // written, so a failure above leaves the panel as it was.
  RenderingTarget = PreviewTarget;
  PreviewBitmap = NotRenderedPicture.copy();
  ShowPreviewPicture(Image_Preview, PreviewBitmap);
  Image_Preview->show();
  Image_Preview->raise();
  Label_RenderingTarget->setText(QString::fromStdString(RenderingTarget->Interface().Caption()));
  Label_RenderingTarget->show();
  TRenderRequestInfo Info;
  // Taken from the bitmap that will receive the pixels. It is a copy of a placeholder, so this is
  // the same 240 by 180 that went into the ini file.
  Info.Width = PreviewBitmap.width();
  Info.Height = PreviewBitmap.height();
  Info.FileName = Ini;
  // The end puts the picture into an optical of the scene: it waits while a file operation has
  // the scene (a save would otherwise write a thumbnail being replaced or freed).
  Info.OnFinished = [this](TRVLTavrelPovCommunicator *Sender) {
    TRVLSceneOwner::Run(this, [this, Sender] { RenderDoneNotification(Sender); });
  };
  Info.OnFailed = [this](TRVLTavrelPovCommunicator *Sender, int Status) {
    TRVLSceneOwner::Run(this,
                        [this, Sender, Status] { RenderFailureNotification(Sender, Status); });
  };
  // Goes without the scene owner, unlike the two above: progress only stores a pointer and posts a
  // message, and touches no optical.
  Info.OnPixels = [this](TRVLTavrelPovCommunicator *Sender) { RenderProgressNotification(Sender); };
  // The renderer gets the address of the member itself, so this object has to outlive the render.
  Info.Bitmap = &PreviewBitmap;
  RenderRequested = RenderManager->RequestRender(Info);
  // A refused request leaves nothing running: the panel must not go on showing a render, and
  // a later cancel must not reach a render of someone else.
  if (!RenderRequested)
    DropRenderingTarget();
}

// Does no painting itself. It notes the source of the pixels and posts a message, which keeps the
// widget work out of the renderer's call; RefreshRenderingPicture does the rest.
void TForm_MaterialEditor::RenderProgressNotification(TRVLTavrelPovCommunicator *Sender) {
  PreviewPixels = Sender;
  PostMessage(WM_REFRESH_RENDERING_PICTURE);
}

void TForm_MaterialEditor::RefreshRenderingPicture() {
  // A posted message can arrive after the render was dropped; there is nothing left to show then.
  if (RenderingTarget == nullptr)
    return;
  QPixmap Picture;
  // The pixels are copied inside ReadPixels, which lets the communicator decide when the bitmap is
  // read. The label is updated afterwards from the copy. Without a communicator the bitmap is read
  // directly.
  const auto Read = [this, &Picture] { Picture = QPixmap::fromImage(PreviewBitmap); };
  if (PreviewPixels != nullptr)
    PreviewPixels->ReadPixels(Read);
  else
    Read();
  Image_Preview->setPixmap(Picture);
  // This is where the action turns into Cancel once pixels come in.
  UpdateRenderAction(PreviewTarget);
}

void TForm_MaterialEditor::RenderDoneNotification(TRVLTavrelPovCommunicator *) {
  if (RenderingTarget != nullptr) {
    RVL_EDITOR_CHECK(RenderingTarget->Interface().Thumbnail() != nullptr,
                     "RenderingTarget->Interface().Thumbnail() != NULL");
    // Fetched before the target is dropped, as RenderingTarget is null afterwards.
    PThumbnail *Thumbnail = RenderingTarget->Interface().Thumbnail();
    DropRenderingTarget();
    RenderRequested = false;
    CopyImageToThumbnailBuffer(PreviewBitmap, Thumbnail);
    // The thumbnail must be filled by now, because this reads it back for display. The update is
    // forced so that a repeated render replaces the old picture. With the target already dropped,
    // the action no longer reads Cancel.
    UpdatePreview(true);
    return;
  }
  // The target was dropped while the render ran, so the picture is discarded and just the action
  // is refreshed.
  DropRenderingTarget();
  RenderRequested = false;
  UpdateRenderAction(PreviewTarget);
}

void TForm_MaterialEditor::RenderFailureNotification(TRVLTavrelPovCommunicator *, int) {
  if (RenderingTarget != nullptr) {
    RVL_EDITOR_CHECK(RenderingTarget->Interface().Thumbnail() != nullptr,
                     "RenderingTarget->Interface().Thumbnail() != NULL");
    // Empties the thumbnail, so that neither an earlier picture nor part of the failed one is kept
    // for the optical.
    RenderingTarget->Interface().Thumbnail()->SetBuffer(nullptr, 0);
  }
  DropRenderingTarget();
  RenderRequested = false;
  UpdatePreview(false);
  UpdateRenderAction(PreviewTarget);
}

// Opens the thumbnail window modally. exec returns only when it is closed, so the window can live
// on the stack. Without a render manager the request is ignored.
void TForm_MaterialEditor::RVLPreviewableCollectionDialogRequestRenderOptical(
    QObject *, const PRenderRequestInfo &Info) {
  if (RenderManager == nullptr)
    return;
  TForm_RenderThumbnails Window(this, RenderManager, Info);
  Window.exec();
}

} // namespace RVL
