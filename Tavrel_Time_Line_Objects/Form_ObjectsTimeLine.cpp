#include "Tavrel_Time_Line_Objects/Form_ObjectsTimeLine.h"

#include "Tavrel_Commands/RVLCreateObjectKeyCommand.h"
#include "Tavrel_Commands/RVLCreateObjectSequenceCommand.h"
#include "Tavrel_Commands/RVLCreateObjectTrackCommand.h"
#include "Tavrel_Commands/RVLDeleteObjectKeyCommand.h"
#include "Tavrel_Commands/RVLDeleteObjectKeysCommand.h"
#include "Tavrel_Commands/RVLDeleteObjectSequenceCommand.h"
#include "Tavrel_Commands/RVLDeleteObjectTrackCommand.h"
#include "Tavrel_Commands/RVLKeyCommandSupport.h"
#include "Tavrel_Commands/RVLPasteObjectKeysCommand.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatKeyDialog.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatKeysDialog.h"
#include "Tavrel_Dialogs/Tavrel_Time_Line_Dialogs/RVLFloatTrackDialog.h"
#include "Tavrel_Custom_Dialogs/RVLFormlessDialogs.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/Tavrel_Scene/RVLScene.h"
#include "Tavrel_Math/RVLAssertion.h"
#include "Tavrel_Modeller/RVLObjectClipboard.h"

#include <QAction>
#include <QTreeView>
#include <QVBoxLayout>

#include <memory>
#include <string>

namespace RVL {

TForm_ObjectsTimeLine *Form_ObjectsTimeLine = nullptr;

TForm_ObjectsTimeLine::TForm_ObjectsTimeLine(QWidget *Owner)
    : QWidget(Owner, Qt::Window), RVLFloatTrackDialog_TimeLine(new TRVLFloatTrackDialog(this)),
      RVLFloatKeyDialog_TimeLine(new TRVLFloatKeyDialog(this)),
      RVLFloatKeysDialog_TimeLine(new TRVLFloatKeysDialog(this)) {
  setObjectName(QStringLiteral("Form_ObjectsTimeLine"));
  setWindowTitle(QStringLiteral("Objects Time Line"));
  RVLFloatTrackDialog_TimeLine->setObjectName(QStringLiteral("RVLFloatTrackDialog_TimeLine"));
  RVLFloatKeyDialog_TimeLine->setObjectName(QStringLiteral("RVLFloatKeyDialog_TimeLine"));
  RVLFloatKeysDialog_TimeLine->setObjectName(QStringLiteral("RVLFloatKeysDialog_TimeLine"));
  // The window's own undo, redo and edit actions, whose states the main window sets.
  for (const char *Name : {"Action_Undo", "Action_Redo", "Action_UndoMultiple", "Action_RedoMultiple",
                           "Action_Cut", "Action_Copy", "Action_CopySpecial", "Action_Paste",
                           "Action_Delete", "Action_FreeDependenciesAndDelete"}) {
    auto *Own = new QAction(this);
    Own->setObjectName(QString::fromLatin1(Name));
    Own->setEnabled(false);
  }
  for (const char *Name : {"Action_Undo", "Action_Redo"}) {
    QAction *Own = findChild<QAction *>(QString::fromLatin1(Name));
    const bool Undo = Name[7] == 'U';
    Own->setToolTip(Undo ? QStringLiteral("Undo") : QStringLiteral("Redo"));
    Own->setStatusTip(Undo ? QStringLiteral("Nothing To Undo") : QStringLiteral("Nothing To Redo"));
  }
}

TForm_ObjectsTimeLine::~TForm_ObjectsTimeLine() {}

void TForm_ObjectsTimeLine::ResetTree() { ++FResetCount; }

void TForm_ObjectsTimeLine::SetObjectsTree(QTreeView *Tree) {
  VirtualDrawTree_TimeLine_Objects = Tree;
  if (Tree == nullptr)
    return;
  Tree->setParent(this);
  Tree->setObjectName(QStringLiteral("VirtualDrawTree_TimeLine_Objects"));
  if (layout() == nullptr)
    new QVBoxLayout(this);
  layout()->addWidget(Tree);
}

void TForm_ObjectsTimeLine::ObjectChangeNotification(TRVLCustomDialog *, PObject *,
                                                     const ChangeTypes &, bool) {
  if (VirtualDrawTree_TimeLine_Objects != nullptr)
    VirtualDrawTree_TimeLine_Objects->viewport()->update();
}

void TForm_ObjectsTimeLine::OpticalChangeNotification(TRVLCustomDialog *, POptical *,
                                                      const ChangeTypes &, bool) {
  ++FOpticalChangeCount;
  if (VirtualDrawTree_TimeLine_Objects != nullptr)
    VirtualDrawTree_TimeLine_Objects->viewport()->update();
}

void TForm_ObjectsTimeLine::SelectObjectNode(PObject *AObject) {
  RVL_CHECK_TEXT(AObject != nullptr, "AObject != NULL");
  if (VirtualDrawTree_TimeLine_Objects != nullptr)
    VirtualDrawTree_TimeLine_Objects->viewport()->update();
}

} // namespace RVL

// ---------------------------------------------------------------------------------------------
// Recording the time line's removals and pastes

namespace RVL {
namespace {

std::string TimeLineParameterCaption(PTrack *ATrack) {
  return ATrack->Interface().Parent()->Interface().Caption();
}

} // namespace

PKey *TForm_ObjectsTimeLine::MakeBackupKey(PTrack *ATrack, int Frame) {
  RVL_CHECK_TEXT(ATrack->Interface().Parent() != nullptr, "ATrack->Interface().Parent() != NULL");
  PSequence *MySequence = ATrack->Sequence();
  if (MySequence == nullptr || MySequence->IsEmpty())
    return nullptr;
  PKey *Existing = MySequence->GetKey(Frame);
  PKey *Backup = nullptr;
  if (Existing != nullptr) {
    Backup = Existing->Clone();
    MySequence->RemoveKey(Existing);
    Backup->Interface()->InsertTo(Frame, *MySequence->Interface());
  } else {
    MySequence->Interface()->InsertInterpolatedKey(Frame);
    Backup = MySequence->GetKey(Frame);
  }
  ATrack->Interface().CopyParamValueToKey(Frame);
  MySequence->RemoveKey(Backup);
  if (Existing != nullptr)
    Existing->Interface()->InsertTo(Frame, *MySequence->Interface());
  return Backup;
}

void TForm_ObjectsTimeLine::Push(TRVLCustomUndoRedoManager::TRVLCommand *ACommand) {
  std::unique_ptr<TRVLCustomUndoRedoManager::TRVLCommand> Owned(ACommand);
  RVL_CHECK_TEXT(UndoRedoManager != nullptr, "UndoRedoManager != NULL");
  UndoRedoManager->PushCommand(ACommand);
  Owned.release();
}

void TForm_ObjectsTimeLine::TrackChanged(PObject *AObject, PTrack *ATrack) {
  if (OnObjectTrackChanged)
    OnObjectTrackChanged(AObject, ATrack);
}

void TForm_ObjectsTimeLine::Restored(PObject *AObject) {
  if (OnTracksRestored)
    OnTracksRestored(AObject);
  if (VirtualDrawTree_TimeLine_Objects != nullptr)
    VirtualDrawTree_TimeLine_Objects->viewport()->update();
}

void TForm_ObjectsTimeLine::RemoveTrack(PTrack *ATrack, PObject *AObject, bool Cut, int Frame) {
  RVL_CHECK_TEXT(ATrack != nullptr, "ATrack != NULL");
  RVL_CHECK_TEXT(AObject != nullptr, "AObject != NULL");
  RVL_CHECK_TEXT(ATrack->Interface().Parent() != nullptr, "ATrack->Interface().Parent() != NULL");
  const std::string Caption = TimeLineParameterCaption(ATrack);
  PKey *Backup = nullptr;
  if (!ATrack->IsEmpty()) {
    Backup = MakeBackupKey(ATrack, Frame);
    ATrack->Interface().CopyInterpolatedValueToParam(Frame);
  }
  ATrack->Interface().DetachFromParent();
  auto *Command = new TRVLDeleteObjectTrackCommand;
  Command->Object = AObject;
  Command->Track = ATrack;
  Command->BackupKey = Backup;
  Command->ParameterCaption = Caption;
  Command->Frame = Frame;
  Command->Detached = true;
  Command->SetDescription(std::string(Cut ? "Cut " : "Delete ") + Caption + " Track from Object " +
                          AObject->Interface().Caption());
  Command->OnRestore = [this](TRVLDeleteObjectTrackCommand *C) {
    RVL_CHECK_TEXT(C != nullptr, "ACommand != NULL");
    Restored(C->Object);
  };
  Push(Command);
}

void TForm_ObjectsTimeLine::RemoveSequence(PSequence *ASequence, PObject *AObject, bool Cut,
                                           int Frame) {
  RVL_CHECK_TEXT(ASequence != nullptr, "ASequence != NULL");
  PTrack *ATrack = ASequence->Parent();
  RVL_CHECK_TEXT(ATrack != nullptr, "ATrack != NULL");
  RVL_CHECK_TEXT(ATrack->Interface().Parent() != nullptr, "ATrack->Interface().Parent() != NULL");
  const std::string Caption = TimeLineParameterCaption(ATrack);
  PKey *Backup = nullptr;
  if (!ATrack->IsEmpty()) {
    Backup = MakeBackupKey(ATrack, Frame);
    ATrack->Interface().CopyInterpolatedValueToParam(Frame);
  }
  ASequence->Interface()->DetachFromParent();
  auto *Command = new TRVLDeleteObjectSequenceCommand;
  Command->Object = AObject;
  Command->Sequence = ASequence;
  Command->Track = ATrack;
  Command->BackupKey = Backup;
  Command->Frame = Frame;
  Command->Detached = true;
  Command->SetDescription(std::string(Cut ? "Cut " : "Delete ") + "sequence of " + Caption +
                          " Track from Object " + AObject->Interface().Caption());
  Command->OnRestore = [this](TRVLDeleteObjectSequenceCommand *C) {
    RVL_CHECK_TEXT(C != nullptr, "ACommand != NULL");
    Restored(C->Object);
  };
  Push(Command);
}

void TForm_ObjectsTimeLine::RemoveKey(PSequence *ASequence, PObject *AObject, bool Cut,
                                      int Frame) {
  RVL_CHECK_TEXT(AObject != nullptr, "AObject != NULL");
  RVL_CHECK_TEXT(ASequence != nullptr, "ASequence != NULL");
  RVL_CHECK_TEXT(ASequence->Parent() != nullptr, "ASequence->Parent() != NULL");
  PKey *MyKey = ASequence->GetKey(Frame);
  RVL_CHECK_TEXT(MyKey != nullptr, "MyKey != NULL");
  RVL_CHECK_TEXT(Frame >= 0, "Frame >=0");
  PTrack *ATrack = ASequence->Parent();
  RVL_CHECK_TEXT(ATrack->Interface().Parent() != nullptr,
                 "ASequence->Parent()->Interface().Parent() != NULL");
  PKey *Backup = nullptr;
  if (ASequence->Count() == 1) {
    Backup = MakeBackupKey(ATrack, Frame);
    ATrack->Interface().CopyInterpolatedValueToParam(Frame);
  }
  ASequence->RemoveKey(MyKey);
  auto *Command = new TRVLDeleteObjectKeyCommand;
  Command->Owner = AObject;
  Command->Sequence = ASequence;
  Command->BackupKey = Backup;
  Command->Key = MyKey;
  Command->Frame = Frame;
  Command->Detached = true;
  Command->SetDescription(std::string(Cut ? "Cut" : "Delete") + " Key of track " +
                          TimeLineParameterCaption(ATrack) + " of object " +
                          AObject->Interface().Caption());
  Command->OnRestore = [this](TRVLDeleteObjectKeyCommand *C) {
    RVL_CHECK_TEXT(C != nullptr, "ACommand != NULL");
    Restored(C->Owner);
  };
  Push(Command);
  if (!ASequence->IsEmpty())
    TrackChanged(AObject, ATrack);
}

void TForm_ObjectsTimeLine::RemoveKeys(PSequence *ASequence, PObject *AObject, bool Cut, int Frame,
                                       const std::set<int> &KeyIndices) {
  RVL_CHECK_TEXT(AObject != nullptr, "AObject != NULL");
  RVL_CHECK_TEXT(ASequence != nullptr, "ASequence != NULL");
  RVL_CHECK_TEXT(ASequence->Parent() != nullptr, "ASequence->Parent() != NULL");
  RVL_CHECK_TEXT(!KeyIndices.empty(), "!KeyIndices.empty()");
  for (int Index : KeyIndices) {
    RVL_CHECK_TEXT(Index >= 0, "(*It) >=0");
    RVL_CHECK_TEXT(ASequence->GetKey(Index) != nullptr, "MyKey != NULL");
  }
  PTrack *ATrack = ASequence->Parent();
  PKey *Backup = nullptr;
  if (static_cast<int>(KeyIndices.size()) == ASequence->Count()) {
    Backup = MakeBackupKey(ATrack, Frame);
    ATrack->Interface().CopyInterpolatedValueToParam(Frame);
  }
  auto *Command = new TRVLDeleteObjectKeysCommand;
  Command->Owner = AObject;
  Command->Sequence = ASequence;
  Command->BackupKey = Backup;
  Command->FrameOnEdition = Frame;
  Command->OwnsKeys = true;
  for (int Index : KeyIndices) {
    PKey *MyKey = ASequence->GetKey(Index);
    ASequence->RemoveKey(MyKey);
    Command->Keys.emplace_back(Index, MyKey);
  }
  Command->SetDescription(std::string(Cut ? "Cut" : "Delete") + " Keys of track " +
                          TimeLineParameterCaption(ATrack) + " of object " +
                          AObject->Interface().Caption());
  Command->OnRestore = [this](TRVLDeleteObjectKeysCommand *C) {
    RVL_CHECK_TEXT(C != nullptr, "ACommand != NULL");
    Restored(C->Owner);
  };
  Push(Command);
  if (!ASequence->IsEmpty())
    TrackChanged(AObject, ATrack);
}

void TForm_ObjectsTimeLine::InsertTrack(PTrack *ATrack, PObject *AObject, bool Paste) {
  RVL_CHECK_TEXT(ATrack != nullptr, "ATrack != NULL");
  RVL_CHECK_TEXT(AObject != nullptr, "AObject != NULL");
  if (ATrack->Interface().Parent() == nullptr)
    return;
  const std::string Caption = TimeLineParameterCaption(ATrack);
  auto *Command = new TRVLCreateObjectTrackCommand;
  Command->Object = AObject;
  Command->Track = ATrack;
  Command->ParameterCaption = Caption;
  Command->Pasted = Paste;
  Command->Detached = false;
  Command->SetDescription(Paste ? "Paste " + Caption + " Track onto Object " +
                                      AObject->Interface().Caption()
                                : "Create " + Caption + " Track for Object " +
                                      AObject->Interface().Caption());
  Command->OnRestore = [this](TRVLCreateObjectTrackCommand *C) { CreateTrackCommandDone(C); };
  Push(Command);
  if (Paste && !ATrack->IsEmpty())
    TrackChanged(AObject, ATrack);
}

void TForm_ObjectsTimeLine::InsertSequence(PSequence *ASequence, PObject *AObject, bool Paste) {
  RVL_CHECK_TEXT(ASequence != nullptr, "ASequence != NULL");
  RVL_CHECK_TEXT(AObject != nullptr, "AObject != NULL");
  PTrack *ATrack = ASequence->Parent();
  if (ATrack == nullptr || ATrack->Interface().Parent() == nullptr)
    return;
  const std::string Caption = TimeLineParameterCaption(ATrack);
  auto *Command = new TRVLCreateObjectSequenceCommand;
  Command->Object = AObject;
  Command->Sequence = ASequence;
  Command->Track = ATrack;
  Command->Pasted = Paste;
  Command->Detached = false;
  Command->SetDescription(Paste ? "Paste sequence onto " + Caption + " Track of Object " +
                                      AObject->Interface().Caption()
                                : "Create sequence for " + Caption + " Track of Object " +
                                      AObject->Interface().Caption());
  Command->OnRestore = [this](TRVLCreateObjectSequenceCommand *C) { CreateSequenceCommandDone(C); };
  Push(Command);
  if (Paste && !ASequence->IsEmpty())
    TrackChanged(AObject, ATrack);
}

void TForm_ObjectsTimeLine::InsertKey(PKey *AKey, PObject *AObject, bool Paste, int Frame) {
  RVL_CHECK_TEXT(AKey != nullptr, "AKey != NULL");
  RVL_CHECK_TEXT(AObject != nullptr, "AObject != NULL");
  RVL_CHECK_TEXT(Frame >= 0, "Frame >= 0");
  RVL_CHECK_TEXT(AKey->Parent() != nullptr && AKey->Parent()->Parent() != nullptr &&
                     AKey->Parent()->Parent()->Interface().Parent() != nullptr,
                 "AKey->Parent()->Parent()->Interface().Parent() != NULL");
  PSequence *MySequence = AKey->Parent();
  PTrack *ATrack = MySequence->Parent();
  auto *Command = new TRVLCreateObjectKeyCommand;
  Command->Sequence = MySequence;
  Command->Object = AObject;
  Command->Key = AKey;
  Command->Frame = Frame;
  Command->Pasted = Paste;
  Command->Detached = false;
  Command->SetDescription(std::string(Paste ? "Paste Key onto track " : "Create key for track ") +
                          TimeLineParameterCaption(ATrack) + " of object " +
                          AObject->Interface().Caption());
  Command->OnRestore = [this](TRVLCreateObjectKeyCommand *C) { CreateKeyCommandDone(C); };
  Push(Command);
  if (Paste)
    TrackChanged(AObject, ATrack);
}

bool TForm_ObjectsTimeLine::CanPasteKeys(const PObjectClipboard &Clipboard, PSequence *ASequence,
                                         int Frame, int FrameCount) {
  RVL_CHECK_TEXT(ASequence != nullptr, "ASequence != NULL");
  RVL_CHECK_TEXT(Clipboard.KeyCount() > 0, "Form_Main->Clipboard.KeyCount");
  const int First = Clipboard.KeyPairs(0).first;
  for (int I = 0; I < Clipboard.KeyCount(); ++I) {
    const std::pair<int, PKey *> Pair = Clipboard.KeyPairs(I);
    RVL_CHECK_TEXT(Pair.second != nullptr, "MyKey != NULL");
    const int At = Frame + Pair.first - First;
    if (At >= FrameCount)
      return false;
    if (Pair.second->Interface()->CanInsertTo(At, *ASequence->Interface()).Result != irOk)
      return false;
  }
  return true;
}

bool TForm_ObjectsTimeLine::CanPasteClipboardKeys(PSequence *ASequence, int Frame) {
  RVL_CHECK_TEXT(Clipboard != nullptr, "Clipboard != NULL");
  PScene *Scene = OnGetScene ? OnGetScene() : nullptr;
  RVL_CHECK_TEXT(Scene != nullptr, "Scene != NULL");
  return CanPasteKeys(*Clipboard, ASequence, Frame, Scene->FrameCount());
}

void TForm_ObjectsTimeLine::PasteKeys(PSequence *ASequence, PObject *AObject, int Frame) {
  RVL_CHECK_TEXT(AObject != nullptr, "AObject != NULL");
  RVL_CHECK_TEXT(CanPasteClipboardKeys(ASequence, Frame),
                 "CanPasteClipboardKeys(ASequence, SelectedFrame)");
  SelectedKeys.clear();
  auto *Command = new TRVLPasteObjectKeysCommand;
  std::unique_ptr<TRVLPasteObjectKeysCommand> Owned(Command);
  Command->Sequence = ASequence;
  Command->Owner = AObject;
  Command->OwnsKeys = false;
  const int First = Clipboard->KeyPairs(0).first;
  for (int I = 0; I < Clipboard->KeyCount(); ++I) {
    const std::pair<int, PKey *> Pair = Clipboard->KeyPairs(I);
    const int At = Frame + Pair.first - First;
    PKey *MyKey = Pair.second->Clone();
    RVL_CHECK_TEXT(MyKey != nullptr, "MyKey != NULL");
    MyKey->Interface()->InsertTo(At, *ASequence->Interface());
    Command->Keys.emplace_back(At, MyKey);
    SelectedKeys.insert(At);
  }
  PTrack *ATrack = ASequence->Parent();
  Command->SetDescription("Paste Keys onto track " + TimeLineParameterCaption(ATrack) +
                          " of object " + AObject->Interface().Caption());
  Command->OnRestore = [this](TRVLPasteObjectKeysCommand *C) {
    RVL_CHECK_TEXT(C != nullptr, "ACommand != NULL");
    Restored(C->Owner);
  };
  Owned.release();
  Push(Command);
  TrackChanged(AObject, ATrack);
}

void TForm_ObjectsTimeLine::CreateKeyCommandDone(TRVLCreateObjectKeyCommand *ACommand) {
  RVL_CHECK_TEXT(ACommand != nullptr, "ACommand != NULL");
  if (ACommand->Detached) {
    ACommand->Key->Interface()->InsertTo(ACommand->Frame, *ACommand->Sequence->Interface());
    ACommand->Detached = false;
  } else {
    ACommand->Sequence->RemoveKey(ACommand->Key);
    ACommand->Detached = true;
  }
  PTrack *ATrack = ACommand->Sequence->Parent();
  if (ACommand->Pasted && ATrack != nullptr && !ATrack->IsEmpty())
    TrackChanged(ACommand->Object, ATrack);
  Restored(ACommand->Object);
}

void TForm_ObjectsTimeLine::CreateTrackCommandDone(TRVLCreateObjectTrackCommand *ACommand) {
  RVL_CHECK_TEXT(ACommand != nullptr, "ACommand != NULL");
  if (ACommand->Detached) {
    PParameter *MyParameter =
        KeyCommands::FindParameter(*ACommand->Object, *ACommand->Track, ACommand->ParameterCaption);
    RVL_CHECK_TEXT(MyParameter != nullptr, "MyParameter != NULL");
    ACommand->Track->Interface().InsertTo(ACommand->ParameterCaption, MyParameter->Interface());
    ACommand->Detached = false;
  } else {
    ACommand->Track->Interface().DetachFromParent();
    ACommand->Detached = true;
  }
  if (ACommand->Pasted && !ACommand->Track->IsEmpty())
    TrackChanged(ACommand->Object, ACommand->Detached ? nullptr : ACommand->Track);
  Restored(ACommand->Object);
}

void TForm_ObjectsTimeLine::CreateSequenceCommandDone(TRVLCreateObjectSequenceCommand *ACommand) {
  RVL_CHECK_TEXT(ACommand != nullptr, "ACommand != NULL");
  if (ACommand->Detached) {
    ACommand->Sequence->Interface()->InsertTo(ACommand->Track->Interface());
    ACommand->Detached = false;
  } else {
    ACommand->Sequence->Interface()->DetachFromParent();
    ACommand->Detached = true;
  }
  if (ACommand->Pasted && !ACommand->Sequence->IsEmpty())
    TrackChanged(ACommand->Object, ACommand->Track);
  Restored(ACommand->Object);
}

} // namespace RVL
