#pragma once

// What every layer, the kernel's included, asks of the operating system beyond the standard
// library: the processors a process may run on, where its program lies, whether another process
// still lives, the machine's free memory and the heap's, and starting and collecting a child
// process. Each answer comes from one place, so the callers read alike and a port has one file to
// change. No Qt and no X here: what the X server is asked is in RVLPlatformX.h, a library of its
// own, so that the libraries that draw no window link no X library.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace RVL {
namespace Platform {

// The processors the calling thread may run on (its affinity); 0 when the system does not say.
int UsableProcessors();
// The processors the machine has online; 0 when the system does not say.
int MachineProcessors();

// The full path of the running program's file; empty when the system does not say.
std::string ExecutablePath();

// What tells a process apart from every other that had, or will have, its id: ids wrap (at
// 32768 by default), so a record that outlives its process may name another one. Its start is
// the moment it started, in clock ticks after the boot (field 22 of /proc/<pid>/stat); its boot
// the id of the boot it ran in (/proc/sys/kernel/random/boot_id), or the first characters of
// it, kept where the record outlives a boot (a file). A start of 0 and an empty boot are what a
// record does not say (one written before records said it, or of a process whose /proc entry
// could not be read): the process is then judged by its id alone.
struct PProcessMark {
  int Pid = 0;
  std::uint64_t Start = 0;
  std::string Boot;
};

// The mark of the process of that id as it runs now, with this boot's id; its start is 0 where
// it cannot be read (another user's process under hidepid, or none of that id).
PProcessMark ProcessMark(int Pid);

// This boot's id; empty when the system does not say.
std::string BootId();

// The mark's start and boot as a file name may hold them: "w<start>w<boot>", the boot's id cut
// to its first eight hexadecimal letters, in lower case; at most ProcessMarkNameRoom bytes, of
// digits and lower-case letters alone. A "w" is never one of a save's random letters (0-9, a-v).
constexpr std::size_t ProcessMarkNameRoom = 30;
std::string ProcessMarkName(const PProcessMark &Mark);
// Reads into Mark the start and boot of all of Text, written by ProcessMarkName; false (Mark
// unchanged) where Text is not such a mark.
bool ReadProcessMarkName(const std::string &Text, PProcessMark &Mark);

// Whether a process of that id exists and is not a zombie (one that has ended but whose parent
// has not collected it, and that will never answer again). A process of another user counts.
bool ProcessAlive(int Pid);
// Whether the process the mark names lives: one of its id lives, and, as far as the mark says
// and the process can be inspected, in this boot and started at the same moment. A process
// whose start cannot be read (another user's under hidepid) is judged by its id alone.
bool ProcessAlive(const PProcessMark &Mark);

// Whether every thread of the process of that id has ended: none is there, or a zombie whose
// threads have all ended too. Not alive is not yet that: a zombie's other threads may still be
// ending, and the children they started end only with them; until then, what they had in hand
// may still be written.
bool ProcessAllThreadsEnded(int Pid);
// The same of the process the mark names: another process under its id (another start, or the
// mark of an earlier boot) means it has wholly ended.
bool ProcessAllThreadsEnded(const PProcessMark &Mark);

// The memory the machine has available now: MemAvailable of /proc/meminfo, else the free pages;
// 0 when neither can be read.
std::int64_t AvailableMemory();

// The size of a page of memory, in bytes.
std::size_t PageSize();

// Gives the heap's freed memory back to the system, so that a process that let go of a large
// scene holds no more than an idle one.
void ReturnFreedMemory();
// Has every thread of the process allocate from the one heap that ReturnFreedMemory empties
// entirely, so that a scene read on another thread goes back to the system too once it is
// deleted. It takes effect only before a second thread has allocated: the program's first call.
void ShareOneHeapAcrossThreads();
// Has the heap serve blocks up to MapAbove bytes itself (larger ones are mappings of their own)
// and keep up to TrimAbove bytes of freed memory at its top before it gives them back. Setting
// either ends the allocator's own moving of both, so both are set.
void SetHeapThresholds(std::size_t MapAbove, std::size_t TrimAbove);

// The folder for temporary files: $TMPDIR when it names a folder from the root, else /tmp.
std::string TemporaryFolder();

// The user's folder of Tavrel3D's settings: $XDG_CONFIG_HOME/Tavrel3D, with $HOME/.config in
// place of a variable unset or not naming a folder from the root.
std::string SettingsFolder();

// Makes the folder and every missing folder on the way, each readable by its owner alone; false
// (errno says why) when one cannot be made or the name holds something else than a folder.
bool MakeFolders(const std::string &Folder);

// A user as a message names one: "user <name> (uid <n>)", or "uid <n>" when the system knows
// no name for it.
std::string UserText(unsigned Uid);

// A program to start as a child process. Everything is made before the child exists, so that
// the child of a threaded process runs nothing but calls that are safe there.
struct PSpawn {
  // The program's full path (no search of PATH) and its arguments, the first its own name.
  std::string Program;
  std::vector<std::string> Arguments;
  // Its whole environment, each entry NAME=value (EnvironmentWith builds one).
  std::vector<std::string> Environment;
  // The folder it starts in; empty: the caller's.
  std::string Folder;
  // Descriptors that become its standard input, output and error; -1 keeps the caller's.
  int Input = -1, Output = -1, Error = -1;
  // Descriptors it keeps open under their numbers, though they were opened close-on-exec (as
  // every descriptor the program opens should be, so that a child holds no other).
  std::vector<int> Kept;
  // It leads a session and process group of its own, so that a signal to the caller's group (a
  // Ctrl+C in its terminal) does not reach it.
  bool NewSession = false;
  // It is started through a child that ends at once, so that init adopts it and collects it: a
  // process that outlives the caller's interest leaves no zombie behind. Its id is not known.
  bool Detached = false;
  // It is killed when the caller's thread that started it ends, however that ends; a caller gone
  // before it could ask so means it never runs.
  bool EndsWithCaller = false;
};

// What Spawn did: the child's id (0 when Detached) and 0, or no child and the errno that says why
// it could not be started (the program's own exec among them).
struct PSpawned {
  int Pid = 0;
  int Error = 0;
  bool Started() const { return Error == 0; }
};

// Starts the program as the request says, with every signal's default handling and none blocked,
// whatever the caller's. A signal that comes as it starts waits until then, and then ends it as
// it would end the program, never running the caller's handler in the child. A child that could
// not start has been collected before Spawn returns.
PSpawned Spawn(const PSpawn &Request);

// This process's environment with Name set to Value (in place of any value it had), or without
// Name when Value is empty.
std::vector<std::string> EnvironmentWith(const std::string &Name, const std::string &Value);

// Collects a child that has ended: true, with its wait status (as waitpid gives it), once it has
// ended; false while it runs, or when it is no child of ours. Wait: waits for it to end.
bool CollectChild(int Pid, int &Status, bool Wait = false);

} // namespace Platform
} // namespace RVL
