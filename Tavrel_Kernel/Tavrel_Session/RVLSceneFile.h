#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"
#include "Tavrel_Kernel/Tavrel_Utils/RVLFileReplacement.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace RVL {

class PPluginInfo;
class PProgressReporter;
class PSession;

// Why a scene file was not read or written: the text and caption of the message box that tells
// the user; for a file that failed while it was read, the technical detail for the program's log
// and, in Damage, what is wrong and where in the user's words (the file-corrupted window's line).
// For a damaged file, Previous names (with its folders) the complete version that saves left
// beside it, if any, for the program to offer. A save that succeeded may leave in Notice what the
// status bar tells of its backup, and leaves in Identity the saved file's identity. Changed tells
// a save refused because the file is not the one expected (PSceneFileWriteOptions::Expected):
// the program asks the user, and saves again without the expectation at a Yes.
struct TAVREL3D_KERNEL_API PSceneFileRefusal {
  std::string Text;
  std::string Caption;
  std::string Log;
  std::string Damage;
  std::string Previous;
  std::string Notice;
  bool Changed = false;
  PFileIdentity Identity;
};

// How a scene file is written: whether thumbnails are stored, and whether the previous file is
// kept under its backup name. The session's own flag says whether its viewports are stored; the
// program copies its views into them first. OnProgress, when set, is told as the writing goes
// on, on the thread that writes; OnWaiting while the save waits for another save of the file,
// with who holds it. Expected, where known, is the identity the file had when the user opened or
// last saved it.
struct TAVREL3D_KERNEL_API PSceneFileWriteOptions {
  bool SaveThumbnails = true;
  bool CreateBackup = false;
  std::function<void(PProgressReporter &)> OnProgress;
  std::function<void(const std::string &Holder)> OnWaiting;
  PFileIdentity Expected;
};

// How a scene file is read. ConfirmMissingPlugins is shown the records of the plug-ins that the
// file uses and that are not installed; reading goes on only when it answers true. Without it,
// such a file is read without the missing plug-ins' items. OnProgress, when set, is told as the
// reading goes on. Both are called on the thread that reads.
struct TAVREL3D_KERNEL_API PSceneFileReadOptions {
  bool LoadThumbnails = true;
  std::function<bool(const std::vector<const PPluginInfo *> &)> ConfirmMissingPlugins;
  std::function<void(PProgressReporter &)> OnProgress;
};

// Writes a whole scene file: the signature, the version record, one record per plug-in that the
// scene uses, then the session. Throws PFilerException when the file cannot be written. The named
// file is replaced as PFileReplacement does it (without a backup): written beside the target,
// synced, and renamed over it once complete, so a failed or killed save leaves the previous file
// as it was; a symbolic link stays and its file is written; the file's mode, owner and group are
// kept where the system allows (where the group cannot be, without the group's permissions); a
// read-only file is refused ("cannot replace read-only file <name>"); one save of a file at a
// time, a link followed only by the kernel's rule, the expected identity checked.
TAVREL3D_KERNEL_API void SaveSceneFile(const std::string &FileName, const PSession &Session,
                                       const PSceneFileWriteOptions &Options);
TAVREL3D_KERNEL_API void SaveSceneFile(std::ostream &Stream, const PSession &Session,
                                       const PSceneFileWriteOptions &Options);

// The program's save: refuses a scene that could not be read again, before anything is written
// (models nested deeper than PScene::MaxNestingDepth levels, PScene::TooDeeplyNestedText, or
// opticals deeper than a file's chunks can hold, POptical::TooDeeplyNestedText, both with the
// caption PScene::TooDeeplyNestedCaption), then writes the file as above, keeping the previous
// one as its backup when the options ask (a file that is not complete never goes over a complete
// backup; where the backup cannot be replaced, Refusal.Notice says where it went or that there is
// none, and the save goes on). Returns false with the refusal: for a failed write
// "Cannot save file <name>. <reason>" (the system's words where it gives them; "The file is
// read-only", "It is not a regular file"; where what refused is not the file, what it is: the
// folder, the other saver, the link, "<name> was changed on disk since you opened it", this last
// with Changed set), caption "File Not Saved"; the previous file and its
// backup are then as they were, and no temporary file is left. No exception leaves it.
TAVREL3D_KERNEL_API bool SaveSceneFile(const std::string &FileName, const PSession &Session,
                                       const PSceneFileWriteOptions &Options,
                                       PSceneFileRefusal &Refusal);

// What tells the user that the file Name holds models nested deeper than PScene::MaxNestingDepth
// levels, which the readers refuse (PNestingTooDeep).
TAVREL3D_KERNEL_API PSceneFileRefusal TooDeeplyNestedRefusal(const std::string &Name);

// Whether the scene file open for reading as Descriptor is complete, judged cheaply and without
// moving its position: it begins with the signature, and its records, chunk after chunk, each
// closed by its end marker, reach exactly its end. A save that writes a file in place clears the
// signature first and writes it last, so a save stopped meanwhile leaves a file that is not.
TAVREL3D_KERNEL_API bool IsCompleteSceneFile(int Descriptor);

// Whether the file begins with the scene files' signature, whatever its name: a backup is a scene
// file too. False for a file that cannot be read, is shorter than the signature, or is a folder.
TAVREL3D_KERNEL_API bool IsSignedSceneFile(const std::string &FileName);

// Reads a whole scene file into a new session. A file that is refused, or that fails while its
// session is read, gives null and the message for the user in Refusal; nothing of it is kept.
// Name is the file name shown in the messages (without folders). A missing file is refused as
// "Cannot locate file <name>" ("File Not Found"), a folder as "<path> is a folder, not a scene
// file" ("Not a File"), one that cannot be opened as "Cannot open file <name>. Access denied"
// ("Access Denied"), and anything else that is not a regular file (a named pipe, a socket, a
// device) as "Cannot open file <name>. It is not a regular file" ("Not a File"), without
// waiting on it. The frame count is held to the keys: where the file's frame count does not
// exceed its highest keyed frame, whatever its version, it is raised to the highest keyed
// frame + 1 (within PScene's frame counts). Models nested too deeply are
// refused with TooDeeplyNestedRefusal; any other failure while reading (a damaged file, a kernel
// exception) with DamagedFileRefusal, which says in a user's words what is wrong and where, and
// names in Previous the newest complete version beside the file (RVLCompleteVersionBeside).
// When ConfirmMissingPlugins declines, the result is null with an empty refusal: there is
// nothing to tell the user. No exception leaves either form.
TAVREL3D_KERNEL_API std::unique_ptr<PSession> OpenSceneFile(const std::string &FileName,
                                                            const PSceneFileReadOptions &Options,
                                                            PSceneFileRefusal &Refusal);
TAVREL3D_KERNEL_API std::unique_ptr<PSession> OpenSceneFile(std::istream &Stream,
                                                            const std::string &Name,
                                                            const PSceneFileReadOptions &Options,
                                                            PSceneFileRefusal &Refusal);

} // namespace RVL
