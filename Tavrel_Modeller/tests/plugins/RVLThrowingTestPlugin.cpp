// A plug-in that fails on purpose, for the tests of the program as a process: a shape whose
// factory, file reading, drawing and script export each throw the first time they run in a
// process, and an object property whose popup form throws from its Edit and FormShow handlers the
// first time, and a roll-up form of the shape whose button throws the first time it is clicked.
// The program must report each failure and go on. Built only with the tests, into a folder of its
// own that the tests point the program at.
#include "Tavrel_Custom_Dialogs/RVLAbstractPluginInitializer.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectDialogForm.h"
#include "Tavrel_Custom_Dialogs/RVLCustomObjectPropertyPopupDialog.h"
#include "Tavrel_Custom_Dialogs/RVLCustomTransformDialog.h"
#include "Tavrel_Custom_Dialogs/RVLPluginInterfaceVersionInfo.h"
#include "Tavrel_Kernel/Tavrel_Factories/RVLClassIds.h"
#include "Tavrel_Kernel/Tavrel_Filer/RVLFiler.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLObjectProperty.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLSphere.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLObjectPropertyPluginFactoryCollection.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLPluginInfo.h"
#include "Tavrel_Kernel/Tavrel_Plugins/RVLShapePluginFactoryCollection.h"

#include <QPushButton>
#include <QShowEvent>

#include <memory>
#include <stdexcept>
#include <string>

#define THROWING_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace RVL;

const char *const ShapeIdentifier = "test_throwing_shape_plugin";
const char *const PropertyIdentifier = "test_throwing_property_plugin";

// Which entry points already failed once in this process.
enum TFailure { fCreate, fLoad, fDraw, fExportPov, fEdit, fShow, fClick, fCount };
bool Failed[fCount] = {};

void FailOnce(TFailure Which, const char *Where) {
  if (Failed[Which])
    return;
  Failed[Which] = true;
  throw std::runtime_error(std::string("Throwing test plug-in: ") + Where);
}

// A sphere filed as a plug-in shape.
class TThrowingShape : public PSphere {
public:
  explicit TThrowingShape(const PObjectInterfaceInfo &Info) : PSphere(Info) {}
  TThrowingShape(const TThrowingShape &rhs) = default;
  std::uint32_t Identifier() const override { return idShapePluginItem; }
  void Save(PFiler &filer) const override {
    PShapePluginHeader Header;
    Header.SetPluginIdentifier(ShapeIdentifier);
    Header.SetObjectName(Name());
    Header.SetVersion(1001);
    Header.SetOldestCompatibleVersion(1000);
    filer << Header;
    PSphere::Save(filer);
  }
  void Load(PFiler &filer) override {
    FailOnce(fLoad, "Load");
    PShapePluginHeader Header;
    filer >> Header;
    PSphere::Load(filer);
  }
  void Draw(const PRenderInfo &Info, const PObject *Relative, int &Name) const override {
    FailOnce(fDraw, "Draw");
    PSphere::Draw(Info, Relative, Name);
  }
  void DoExportPov(PPovStream &S) const override {
    FailOnce(fExportPov, "ExportPov");
    PSphere::DoExportPov(S);
  }
  PModel *Clone() const override { return new TThrowingShape(*this); }
};

// The shape's roll-up form in the dialogs panel: its one button fails the first time it is
// clicked, inside the message loop.
class TThrowingShapeForm : public TRVLCustomObjectDialogForm {
public:
  explicit TThrowingShapeForm(TRVLCustomObjectDialog *Dialog) : TRVLCustomObjectDialogForm(Dialog) {
    auto *Button = new QPushButton(QStringLiteral("Fail"), this);
    Button->setObjectName(QStringLiteral("Button_Fail"));
    connect(Button, &QPushButton::clicked, this, [] { FailOnce(fClick, "Button_FailClick"); });
  }
  void Edit(PPersistent *) override {}
  void Reload() override {}
};

class TThrowingShapeDialog : public TRVLCustomObjectDialog {
public:
  TRVLCustomDialogForm *CreateDialogForm() override { return new TThrowingShapeForm(this); }
};

// The roll-up dialog goes with the factory.
class TThrowingShapeFactory : public PShapePluginFactory {
public:
  TThrowingShapeFactory(const PShapePluginInterfaceInfoInitStruct &Init,
                        std::unique_ptr<TThrowingShapeDialog> Dialog)
      : PShapePluginFactory(Init), FDialog(std::move(Dialog)) {}
  PModel *Create() const override {
    FailOnce(fCreate, "Create");
    return new TThrowingShape(Info());
  }

private:
  std::unique_ptr<TThrowingShapeDialog> FDialog;
};

// A property without data of its own, edited through the popup below.
class TThrowingProperty : public PObjectProperty {
public:
  class TInterface : public PObjectProperty::PInterface {
  public:
    TInterface(TThrowingProperty &AOwner, const PObjectPropertyInterfaceInfo &AInfo)
        : PObjectProperty::PInterface(AInfo), FOwner(AOwner) {}
    TInterface(TThrowingProperty &AOwner, const TInterface &rhs)
        : PObjectProperty::PInterface(rhs), FOwner(AOwner) {}
    TThrowingProperty *Owner() const override { return &FOwner; }
    void InsertTo(PObject::PInterface &Parent) override { Parent.InsertPropertyPlugin(FOwner); }
    Insert_Result CanInsertTo(PObject::PInterface &Parent) override {
      return Parent.CanInsertPropertyPlugin(FOwner);
    }

  private:
    TThrowingProperty &FOwner;
  };

  explicit TThrowingProperty(const PObjectPropertyInterfaceInfo &AInfo)
      : FInterface(*this, AInfo) {}
  TThrowingProperty(const TThrowingProperty &rhs)
      : PObjectProperty(rhs), FInterface(*this, rhs.FInterface) {}
  std::uint32_t Identifier() const override { return idObjectPropertyPluginItem; }
  void Save(PFiler &filer) const override {
    PObjectPropertyPluginHeader Header;
    Header.SetPluginIdentifier(PropertyIdentifier);
    Header.SetVersion(1000);
    Header.SetOldestCompatibleVersion(1000);
    filer << Header;
  }
  void Load(PFiler &filer) override {
    PObjectPropertyPluginHeader Header;
    filer >> Header;
  }
  TInterface &Interface() override { return FInterface; }
  PObjectProperty *Clone() const override { return new TThrowingProperty(*this); }

private:
  TInterface FInterface;
};

class TThrowingForm : public TRVLCustomObjectPropertyPopupDialogForm {
public:
  explicit TThrowingForm(TRVLCustomObjectPropertyPopupDialog *Dialog)
      : TRVLCustomObjectPropertyPopupDialogForm(nullptr, Dialog) {
    setWindowTitle(QStringLiteral("Throwing Property"));
  }
  void Edit(PPersistent *) override { FailOnce(fEdit, "Edit"); }

protected:
  // An event handler: its failure reaches the message loop.
  void showEvent(QShowEvent *Event) override {
    TRVLCustomObjectPropertyPopupDialogForm::showEvent(Event);
    FailOnce(fShow, "FormShow");
  }
};

class TThrowingDialog : public TRVLCustomObjectPropertyPopupDialog {
public:
  TRVLCustomPopupDialogForm *CreateDialogForm() override { return new TThrowingForm(this); }
};

// The popup goes with the factory, as the shipped plug-ins keep theirs.
class TThrowingPropertyFactory : public PObjectPropertyPluginFactory {
public:
  TThrowingPropertyFactory(const PObjectPropertyPluginInterfaceInfoInitStruct &Init,
                           std::unique_ptr<TThrowingDialog> Dialog)
      : PObjectPropertyPluginFactory(Init), FDialog(std::move(Dialog)) {}
  PObjectProperty *Create() const override { return new TThrowingProperty(Info()); }

private:
  std::unique_ptr<TThrowingDialog> FDialog;
};

} // namespace

THROWING_PLUGIN_EXPORT void
LoadPluginInterfaceVersionInfo(TRVLPluginInterfaceVersionInfo *Version) {
  Version->SetMajor(1);
  Version->SetMinor(0);
  Version->SetRelease(4);
}

THROWING_PLUGIN_EXPORT void InitPlugin(TRVLAbstractPluginInitializer *Initializer) {
  PShapePluginInterfaceInfoInitStruct Shape;
  Shape.ImageIndex = Initializer->RegisterObjectGlyph("OBJECT_GLYPH_IMAGE", "OBJECT_GLYPH_MASK");
  Shape.DefaultName = "ThrowingShape";
  Shape.PObjectInterfaceInfoInitStruct::Caption = "Throwing Shape";
  Shape.Name = "Throwing Plugin";
  Shape.Caption = "Throwing Plugin";
  Shape.Author = "Tavrel3D tests";
  Shape.Description = "A sphere that fails once in each of its entry points.";
  Shape.PluginIdentifier = ShapeIdentifier;
  Shape.Version = 1001;
  Shape.OldestCompatibleVersion = 1000;
  Shape.PluginGlyphImageIndex =
      Initializer->RegisterPluginGlyph("PLUGIN_GLYPH_IMAGE", "PLUGIN_GLYPH_MASK");
  auto ShapeDialog = std::make_unique<TThrowingShapeDialog>();
  ShapeDialog->setObjectName(QStringLiteral("test_throwing_shape_dialog"));
  ShapeDialog->Caption = QStringLiteral("Throwing Shape");
  if (TRVLCustomTransformDialog *Host = Initializer->GetTransformDialog()) {
    ShapeDialog->UndoRedoManager = Host->UndoRedoManager;
    ShapeDialog->SetDialogsManager(Host->DialogsManager());
  }
  ShapeDialog->SetExpanded(true);
  Shape.Dialogs[0] = ShapeDialog.get();
  Shape.DialogCount = 1;
  auto *ShapeFactory = new TThrowingShapeFactory(Shape, std::move(ShapeDialog));
  if (!Initializer->RegisterShapePluginFactory(ShapeFactory))
    delete ShapeFactory;

  auto Dialog = std::make_unique<TThrowingDialog>();
  Dialog->setObjectName(QString::fromLatin1(PropertyIdentifier));
  PObjectPropertyPluginInterfaceInfoInitStruct Property;
  Property.ImageIndex =
      Initializer->RegisterObjectPropertyGlyph("OBJECT_GLYPH_IMAGE", "OBJECT_GLYPH_MASK");
  Property.PObjectPropertyInterfaceInfoInitStruct::Caption = "throwing property";
  Property.PopupDialog = Dialog.get();
  Property.Name = "Throwing Property Plugin";
  Property.Caption = "throwing property";
  Property.Author = "Tavrel3D tests";
  Property.PluginIdentifier = PropertyIdentifier;
  Property.Version = 1000;
  Property.OldestCompatibleVersion = 1000;
  Property.PluginGlyphImageIndex = Shape.PluginGlyphImageIndex;
  auto *PropertyFactory = new TThrowingPropertyFactory(Property, std::move(Dialog));
  if (!Initializer->RegisterObjectPropertyPluginFactory(PropertyFactory))
    delete PropertyFactory;
}
