#pragma once

// Small items for the tests of the dependency graph and of the containers of items: a plain scene
// item, a model and an optical attribute, each able to refer to models and attributes through
// the graph as a real item's setters do.

#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace RVL {
namespace TestDoubles {

// Stands for the scene: only its address is ever used.
inline PScene *FakeScene() {
  static int Scene;
  return reinterpret_cast<PScene *>(&Scene);
}

inline const PInterfaceInfo &FakeInfo() {
  static const PInterfaceInfo Info;
  return Info;
}

// Answers the interface questions that every item must answer, for an owner with a Name().
template <class Base, class OwnerType> class TestInterface : public Base {
public:
  explicit TestInterface(OwnerType &AOwner) : FOwner(AOwner) {}
  PItem *Owner() const override { return &FOwner; }
  const PInterfaceInfo &Info() const override { return FakeInfo(); }
  std::string Caption() const override { return FOwner.Name(); }
  int ImageIndex() const override { return 0; }
  std::string TopLevelCaption() const override { return FOwner.Name(); }
  int TopLevelImageIndex() const override { return 0; }
  void DetachFromParent() override {}
  Item_Kind ItemKind() const override { return itObject; }
  PScene *Scene() override { return FakeScene(); }
  bool HasAsParent(PItem *) override { return false; }

protected:
  OwnerType &FOwner;
};

// An item whose references live in a list of slots, set and cleared through the graph.
template <class Base> class Referring : public Base {
public:
  explicit Referring(std::string AName) : FName(std::move(AName)) {}
  Referring(const Referring &rhs) : Base(rhs), FName(rhs.FName) {}
  ~Referring() noexcept(false) override {
    if (!KeepReferencesOnDestroy)
      while (!FSlots.empty())
        Unrefer(FSlots.back());
  }

  std::uint32_t Identifier() const override { return 0x30000000; }
// Overrides the name only where Base has a virtual one.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winconsistent-missing-override"
#endif
  std::string Name() const { return FName; }
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

  void Refer(PModel *Subject) {
    this->RegisterSubject(Subject);
    FSlots.push_back(Subject);
  }
  void Refer(POpticalAttribute *Subject) {
    this->RegisterSubject(Subject);
    FSlots.push_back(Subject);
  }
  // Clears the last slot that holds Subject.
  void Unrefer(PItem *Subject) {
    auto It = std::find(FSlots.rbegin(), FSlots.rend(), Subject);
    FSlots.erase(std::next(It).base());
    if (auto *Model = dynamic_cast<PModel *>(Subject))
      this->UnregisterSubject(Model);
    else
      this->UnregisterSubject(dynamic_cast<POpticalAttribute *>(Subject));
  }
  int SlotCount() const { return static_cast<int>(FSlots.size()); }

  void DoRemoveSubject(PItem *Subject) override {
    RemovedSubjects.push_back(Subject);
    if (LeaveOneReferenceOnRemove)
      return;
    while (std::find(FSlots.begin(), FSlots.end(), Subject) != FSlots.end())
      Unrefer(Subject);
  }
  void Notification(PItem *Subject, PNotification Kind) override {
    Notifications.push_back(Subject);
    LastKind = Kind;
  }
  // Asked once each time a dependency record's walk expands the item.
  void PushDependencyParts(std::vector<PItem *> &Parts) const override {
    ++DependencyRecordCalls;
    Base::PushDependencyParts(Parts);
  }
  // Asked once each time a RefersTo walk expands the item.
  void PushReferringParts(std::vector<PItem *> &Referred,
                          std::vector<PItem *> &Carriers) const override {
    ++ReferringPartsCalls;
    Base::PushReferringParts(Referred, Carriers);
  }
  // Asked once each time a MustBeExported walk reaches the item.
  PExportAnswer OwnExportAnswer(int Frame, std::vector<const PItem *> &Deciders) const override {
    ++ExportAnswerCalls;
    return Base::OwnExportAnswer(Frame, Deciders);
  }
  void ExportPov(PPovStream &S) const override { S << FName; }

  std::vector<PItem *> RemovedSubjects;
  std::vector<PItem *> Notifications;
  PNotification LastKind = nfChanged;
  mutable int DependencyRecordCalls = 0;
  mutable int ReferringPartsCalls = 0;
  mutable int ExportAnswerCalls = 0;
  // Faulty behaviours for the checks of the graph.
  bool KeepReferencesOnDestroy = false;
  bool LeaveOneReferenceOnRemove = false;

private:
  std::string FName;
  std::vector<PItem *> FSlots;
};

class TestItem : public Referring<PSceneItem> {
public:
  explicit TestItem(std::string AName = "item")
      : Referring<PSceneItem>(std::move(AName)), FInterface(*this) {}
  TestItem(const TestItem &rhs) : Referring<PSceneItem>(rhs), FInterface(*this) {}
  PSceneItem::PInterface &Interface() override { return FInterface; }

  // Logs the destruction of every item, for the containers' tests.
  ~TestItem() noexcept(false) override {
    if (DeletionLog != nullptr)
      DeletionLog->push_back(Name());
  }
  std::vector<std::string> *DeletionLog = nullptr;

private:
  TestInterface<PSceneItem::PInterface, TestItem> FInterface;
};

inline const PObjectInterfaceInfo &ModelInfo() {
  static const PObjectInterfaceInfo Info{PObjectInterfaceInfoInitStruct()};
  return Info;
}

// The scene record of the tests: the standard attributes part and an empty object part.
inline const PSceneInterfaceInfo &SceneInfo() {
  static const PSceneInterfaceInfo Info{
      PSceneInterfaceInfoInitStruct{PAttributesInterfaceInfo::StandardInit(), {}}};
  return Info;
}

// A scene for the tests; declare it before the models that join it.
class TestScene : public PScene {
public:
  TestScene() : PScene(SceneInfo()) {}
};

// A model named as given (a valid identifier), in no scene until SetScene; a parent given at
// construction registers it as a child until the model is destroyed.
class TestModel : public Referring<PModel> {
public:
  class Interface_ : public PModel::PInterface {
  public:
    explicit Interface_(TestModel &AOwner) : PModel::PInterface(ModelInfo()), FOwner(AOwner) {}
    PItem *Owner() const override { return &FOwner; }
    void InsertTo(int, PObject::PInterface &) override {}
    InsertResult CanInsertTo(int, PObject::PInterface &) override {
      return InsertResult(irNotAccepted, -1);
    }
    PTransform *Transform() override { return nullptr; }
    bool UseTexture() override { return FOwner.TakesTexture; }
    bool HasTexture() override { return FOwner.Textured; }
    PModel *Children(int Index) const override { return FOwner.Children(Index); }
    int ChildCount() const override { return FOwner.ChildCount(); }

  private:
    TestModel &FOwner;
  };

  explicit TestModel(std::string AName, TestModel *AParent = nullptr)
      : Referring<PModel>(AName), FInterface(*this) {
    PModel::SetName(AName);
    if (AParent != nullptr)
      AParent->AddChild(this);
  }
  TestModel(const TestModel &rhs) : Referring<PModel>(rhs), FInterface(*this) {}
  ~TestModel() noexcept(false) override {
    if (Parent() != nullptr)
      Parent()->RemoveChild(this);
  }
  PModel::PInterface &Interface() override { return FInterface; }
  std::string Name() const override { return PModel::Name(); }
  PModel *Clone() const override { return new TestModel(*this); }
  void SetScene(PScene *AScene) override { DoSetScene(AScene); }

  // The children, in the order they were added.
  void AddChild(TestModel *Child) {
    RegisterChild(Child);
    FChildren.push_back(Child);
  }
  PModel *Children(int Index) const override {
    if (Index < 0 || Index >= ChildCount())
      return PModel::Children(Index);
    return FChildren[Index];
  }
  int ChildCount() const override { return static_cast<int>(FChildren.size()); }
  void DoRemoveChild(PModel *Child) override {
    UnregisterChild(Child);
    FChildren.erase(std::find(FChildren.begin(), FChildren.end(), Child));
  }

  bool TakesTexture = true;
  bool Textured = false;

private:
  Interface_ FInterface;
  std::vector<PModel *> FChildren;
};

inline const POpticalInterfaceInfo &AttributeInfo() {
  static const POpticalInterfaceInfo Info{POpticalInterfaceInfoInitStruct()};
  return Info;
}

// An attribute that is named (or not) and part of a top-level attribute (or not) as the test
// says, without a scene collection or a parent optical.
class TestAttribute : public Referring<POpticalAttribute> {
public:
  class Interface_ : public POpticalAttribute::PInterface {
  public:
    explicit Interface_(TestAttribute &AOwner)
        : POpticalAttribute::PInterface(AttributeInfo()), FOwner(AOwner) {}
    PItem *Owner() const override { return &FOwner; }
    void InsertTo(int, POptical::PInterface &) override {}
    InsertResult CanInsertTo(int, POptical::PInterface &) override {
      return InsertResult(irNotAccepted, -1);
    }

  private:
    TestAttribute &FOwner;
  };

  explicit TestAttribute(std::string AName, bool ANamed = true, TestAttribute *ATopLevel = nullptr)
      : Referring<POpticalAttribute>(AName), Named(ANamed), FTopLevel(ATopLevel),
        FInterface(*this) {
    SetName(AName);
  }
  TestAttribute(const TestAttribute &rhs)
      : Referring<POpticalAttribute>(rhs), Named(rhs.Named), FTopLevel(rhs.FTopLevel),
        FInterface(*this) {}
  POpticalAttribute::PInterface &Interface() override { return FInterface; }
  PCustomOpticalAttribute *Clone() const override { return new TestAttribute(*this); }
  std::string Name() const { return POpticalAttribute::Name(); }
  bool IsParentCollection() const override { return Named; }
  POpticalAttribute *GetOpticalAttribute() override {
    return FTopLevel != nullptr ? FTopLevel : this;
  }

  bool Named;

private:
  TestAttribute *FTopLevel;
  Interface_ FInterface;
};

} // namespace TestDoubles
} // namespace RVL

namespace RVL {
namespace TestDoubles {

// True when the povray command is on the path.
inline bool HasPovray() { return std::system("command -v povray > /dev/null 2>&1") == 0; }

// The text of the check that F fails, or a note that none failed.
template <class F> std::string FailedCheckText(F &&Action) {
  try {
    Action();
  } catch (const EAssertionFailed &e) {
    return e.what();
  }
  return "<no check failed>";
}

// The start of the text of a failed check, up to its line number.
using AnimationTest::CheckPrefix;

// The message of the PException that F throws, or a note that it threw none.
template <class F> std::string ExceptionMessage(F &&Action, std::string *Unit = nullptr) {
  try {
    Action();
  } catch (const PException &e) {
    if (Unit != nullptr)
      *Unit = UnitName(e.File.c_str());
    return e.Message;
  }
  return "<no exception>";
}

} // namespace TestDoubles
} // namespace RVL
