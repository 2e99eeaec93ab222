// The GUI extension's entry points: the one export the host looks up, the callbacks it fills
// into the pointer block, the menu and the "Enabled" switch.
#include "Tavrel3D_POVRay_Communicator/About.h"
#include "Tavrel3D_POVRay_Communicator/RVLPOVTavrelCommunicator.h"
#include "Tavrel3D_POVRay_Communicator/RVLPovGuiExtension.h"
#include "Tavrel3D_Options/RVLRegistry.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QWidget>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

// Gives a renderer host a table of callbacks through one C export, and turns those callbacks into
// calls on a per-process bridge to the modeler. PovGuiExtensionGetPointers must succeed first: it
// allocates the instance that the callbacks later find through the host's record. ExtensionInit
// then creates the bridge and the menu, and events and pixels are forwarded from there on.
// ExtensionCleanup drops only the bridge, while ExtensionDestroy also frees the menu and the
// instance. Failures reach the user through a replaceable message box function.
#define RVL_EXTENSION_EXPORT extern "C" __attribute__((visibility("default")))

namespace RVL {
namespace {

const char *const ExtensionName = "POV-Tavrel3D Communication";
const char *const AuthorName = "The Tavrel3D developers";
const char *const AuthorContact = "https://tavrel3d.org/contact";
// ReadEnabled and WriteEnabled share this key, so changing the text makes a stored switch setting
// unreachable and the extension starts enabled again.
const char *const SwitchSection = "Tavrel3D POV Communication";
const char *const Certification =
    "I certify that this GUI extension complied, at the time it was produced, with the "
    "requirements the POV-Team sets for GUI extensions of POV-Ray for Windows, and that it does "
    "not alter, hide or misrepresent POV-Ray itself. POV-Ray and POV-Ray for Windows are the "
    "property of the POV-Team; they are used with permission of the POV-Team and under its terms.";
const char *const TipEnabled = "Enables/Disables the POV-Tavrel3D Communication";
const char *const TipAbout = "About the POV-Tavrel3D Communication";
const char *const TipNone = "";

int DefaultMessageBox(void *owner, const char *text, const char *caption) {
  QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok,
                  static_cast<QWidget *>(owner));
  return box.exec();
}

// ErrorBox reports through this pointer, which is never null: SetExtensionMessageBox puts the
// default back when it is given null.
TPovExtensionMessageBox MessageBoxFunction = DefaultMessageBox;

// An error box of the extension: the failure, and whom to contact about it.
void ErrorBox(QWidget *owner, const std::string &failure) {
  const std::string text = failure +
                           "\n\nDo not contact the POV-Team about this error. Contact the author "
                           "of this extension - \n\n\t" +
                           AuthorName + " " + AuthorContact;
  // The text lives only until this call returns, so a replacement box that keeps it has to copy
  // it.
  MessageBoxFunction(owner, text.c_str(), ExtensionName);
}

InstanceData *InstanceOf(TPovHostRecord *record) {
  return record == nullptr ? nullptr : record->Instance;
}

// Null when the record or its instance is null, and also before ExtensionInit and after
// ExtensionCleanup. The callbacks below rely on that to do nothing outside the bridge's life.
TRVLPovTavrelCommunicator *BridgeOf(TPovHostRecord *record) {
  InstanceData *instance = InstanceOf(record);
  return instance == nullptr ? nullptr : instance->Communicator;
}

// A settings key that cannot be opened counts as enabled, so the link works without any stored
// setting.
bool ReadEnabled() {
  TRVLRegistry registry;
  if (!registry.OpenKey(SwitchSection))
    return true;
  const bool enabled = registry.ReadBool("Enabled", true);
  registry.CloseKey();
  return enabled;
}

// When the key cannot be opened the change is dropped silently; the instance's own Enabled still
// holds it for this session.
void WriteEnabled(bool enabled) {
  TRVLRegistry registry;
  if (registry.OpenKey(SwitchSection)) {
    registry.WriteBool("Enabled", enabled);
    registry.CloseKey();
  }
}

// Clearing the pointer makes a second call harmless, so ExtensionDestroy may follow
// ExtensionCleanup without deleting the bridge twice.
void DeleteBridge(InstanceData *instance) {
  if (instance != nullptr && instance->Communicator != nullptr) {
    delete instance->Communicator;
    instance->Communicator = nullptr;
  }
}

extern "C" {

int ExtensionInit(InstanceData *instance, int size, TPovInitStruct *init) {
  if (size != static_cast<int>(sizeof(TPovInitStruct)) || instance == nullptr || init == nullptr) {
    ErrorBox(nullptr, "InitStruct has invalid size ! (Probable version error)");
    return 0;
  }
  // Integer division accepts the whole 1.x range: 101 and 199 both give 1, while 99 gives 0 and
  // 200 gives 2, and both are refused.
  if (init->Version / 100 != 1) {
    ErrorBox(nullptr, "Version error - this GUI extension cannot be used with your version of "
                      "POV-Ray for Windows");
    return 0;
  }
  instance->MainWindow = init->MainWindow;
  instance->Request = init->Request;
  instance->Kept = init->Kept;
  instance->Version = init->Version;
  init->Name = ExtensionName;
  init->Author = AuthorName;
  init->Contact = AuthorContact;
  // A host of version 101 is answered with 101, a later one such as 103 with 102.
  init->ImplementedVersion = init->Version == 101 ? 101 : 102;
  // A repeated init keeps the bridge that exists.
  if (instance->Communicator == nullptr) {
    try {
      // Not a child of the host's window: the bridge goes with Cleanup or Destroy, never with
      // the window, so the instance never points to a bridge that Qt deleted.
      instance->Communicator = new TRVLPovTavrelCommunicator(instance);
    } catch (...) {
      // The exception must not leave a callback called through a C interface, so it ends here as a
      // 0. The instance stays allocated until ExtensionDestroy.
      instance->Communicator = nullptr;
      return 0;
    }
  }
  // Cuts the text to the host's buffer and always terminates it.
  std::snprintf(init->Certification, sizeof(init->Certification), "%s", Certification);
  QMenu *menu = new QMenu(QString::fromUtf8(ExtensionName));
  const bool enabled = ReadEnabled();
  instance->Enabled = enabled ? 1 : 0;
  QAction *item = menu->addAction("&Enabled");
  // The host's menu ids travel in the action data: with a FirstMenuId of 40, this item carries 40
  // and the About item 41. ExtensionMenuSelect finds the item again by that number.
  item->setData(static_cast<int>(init->FirstMenuId));
  item->setCheckable(true);
  item->setChecked(enabled);
  menu->addSeparator();
  item = menu->addAction("&About Tavrel3D");
  item->setData(static_cast<int>(init->FirstMenuId + 1));
  init->Menu = menu;
  return 1;
}

// The bridge goes first, while the instance that holds its pointer still exists. The menu was made
// without a parent, so nothing else in this code deletes it.
void ExtensionDestroy(TPovHostRecord *record) {
  InstanceData *instance = InstanceOf(record);
  DeleteBridge(instance);
  if (record != nullptr)
    delete static_cast<QMenu *>(record->Menu);
  // Matches the calloc in PovGuiExtensionGetPointers; free runs no destructor, so anything the
  // instance owns must be released before.
  std::free(instance);
}

void ExtensionCleanup(TPovHostRecord *record) { DeleteBridge(InstanceOf(record)); }

// Takes the item's position, not its menu id, and returns 0 when handled, 1 for an unknown index
// or a missing instance.
int ExtensionMenuSelect(TPovHostRecord *record, int index) {
  InstanceData *instance = InstanceOf(record);
  if (instance == nullptr)
    return 1;
  if (index == 0) {
    instance->Enabled = instance->Enabled != 0 ? 0 : 1;
    WriteEnabled(instance->Enabled != 0);
    // Sets the check mark from the instance, so it is right whether or not Qt already toggled the
    // item. A separator carries no data, which reads as 0, and would match a FirstMenuId of 0
    // without the separator test.
    if (QMenu *menu = static_cast<QMenu *>(record->Menu))
      for (QAction *action : menu->actions())
        if (action->data().toInt() == record->FirstMenuId && !action->isSeparator())
          action->setChecked(instance->Enabled != 0);
    return 0;
  }
  if (index == 1) {
    TAboutBox box(static_cast<QWidget *>(instance->MainWindow));
    if (instance->Communicator != nullptr) {
      const bool running = instance->Communicator->IsMonitorRunning();
      box.Label_Running->setVisible(running);
      box.Label_NotRunning->setVisible(!running);
    } else {
      // Without a bridge there is no monitor state to ask for, so the "not running" label is
      // reused for the reason.
      box.Label_NotRunning->setText("no client communicator!");
      box.Label_NotRunning->show();
      box.Label_Running->hide();
    }
    box.exec();
    return 0;
  }
  return 1;
}

const char *ExtensionMenuTip(TPovHostRecord *, int index) {
  if (index == 0)
    return TipEnabled;
  if (index == 1)
    return TipAbout;
  return TipNone;
}

// Answers 0 without a bridge. The Enabled switch is not looked at here or in the display
// callbacks; they forward regardless.
int ExtensionEvent(TPovHostRecord *record, int code, int parameter) {
  TRVLPovTavrelCommunicator *bridge = BridgeOf(record);
  return bridge == nullptr ? 0 : bridge->ExtensionEvent(code, parameter);
}

void ExtensionDisplayPixel(TPovHostRecord *record, int x, int y, int red, int green, int blue,
                           int) {
  if (TRVLPovTavrelCommunicator *bridge = BridgeOf(record))
    bridge->ExtensionDisplayPixel(x, y, red, green, blue);
}

void ExtensionDisplayRect(TPovHostRecord *record, int x1, int y1, int x2, int y2, int red,
                          int green, int blue, int) {
  if (TRVLPovTavrelCommunicator *bridge = BridgeOf(record))
    bridge->ExtensionDisplayRect(x1, y1, x2, y2, red, green, blue);
}

void ExtensionDisplayBlock(TPovHostRecord *record, int x1, int y1, int x2, int y2,
                           const std::uint8_t *pixels) {
  if (TRVLPovTavrelCommunicator *bridge = BridgeOf(record))
    bridge->ExtensionDisplayBlock(x1, y1, x2, y2, pixels);
}

} // extern "C"

} // namespace

// Sets count before it searches, so the caller can use it whatever the answer is. Opening the
// shared memory may throw, which the caller has to catch.
bool IsClientRegistered(int processId, int &count) {
  // Read without the directory mutex, as a look that may be stale by a moment.
  TSharedMem directory("TAVREL3D_POV_CLIENT_DIRECTORY", sizeof(TClientDirectoryRecord));
  const auto *record = static_cast<const TClientDirectoryRecord *>(directory.Buffer());
  int listed = record->Count;
  // The count comes from memory that other processes write: -5 becomes 0, and one above
  // IPCMaxClients becomes IPCMaxClients, so the loop stays inside the array.
  listed = listed < 0 ? 0 : (listed > IPCMaxClients ? IPCMaxClients : listed);
  count = listed;
  for (int i = 0; i < listed; ++i)
    if (record->Clients[i].ID == processId)
      return true;
  return false;
}

} // namespace RVL

using namespace RVL;

RVL_EXTENSION_EXPORT int PovGuiExtensionGetPointers(int size, TPovPointerBlock *block) {
  int count = 0;
  try {
    // The left side has to run first, as it fills count for the right side. A process already
    // listed, or a full directory, is turned away without a message box.
    if (IsClientRegistered(static_cast<int>(getpid()), count) || count >= IPCMaxClients)
      return 0;
  } catch (...) {
    return 0;
  }
  if (size != static_cast<int>(sizeof(TPovPointerBlock)) || block == nullptr) {
    ErrorBox(nullptr, "PointerBlock has invalid size ! (Probable version error)");
    return 0;
  }
  block->Signature = PovPointerBlockSignature;
  block->ExtensionInit = ExtensionInit;
  block->ExtensionDestroy = ExtensionDestroy;
  block->ExtensionMenuSelect = ExtensionMenuSelect;
  block->ExtensionMenuTip = ExtensionMenuTip;
  block->ExtensionEvent = ExtensionEvent;
  block->ExtensionDisplayPixel = ExtensionDisplayPixel;
  block->ExtensionDisplayRect = ExtensionDisplayRect;
  block->ExtensionCleanup = ExtensionCleanup;
  block->ExtensionDisplayBlock = ExtensionDisplayBlock;
  // Zeroed memory gives the fields not set below a defined start until ExtensionInit fills them
  // in.
  auto *instance = static_cast<InstanceData *>(std::calloc(1, sizeof(InstanceData)));
  if (instance == nullptr) {
    ErrorBox(nullptr, "Cannot allocate instance data");
    return 0;
  }
  // Holds only until ExtensionInit replaces it with the stored setting.
  instance->Enabled = 1;
  instance->Communicator = nullptr;
  block->Instance = instance;
  return 1;
}

// Returns the function used before, so a caller can install its own box and later put the old one
// back.
RVL_EXTENSION_EXPORT TPovExtensionMessageBox SetExtensionMessageBox(TPovExtensionMessageBox box) {
  const TPovExtensionMessageBox old = MessageBoxFunction;
  MessageBoxFunction = box != nullptr ? box : DefaultMessageBox;
  return old;
}
